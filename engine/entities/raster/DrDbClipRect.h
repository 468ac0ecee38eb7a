// DrDbClipRect: a numbered, named, turnable rectangle that a drawing keeps
// among its entities for its hosts: identifier, name, centre, width, height
// and angle. It draws nothing and stays out of block extents; it is saved
// and read, edited through properties, transforms and grips, and offers its
// corners, edge middles and edges to object snap.
#pragma once

#include <cstdint>

#include "database/entity/DrDbEntity.h"

template <class E>
struct DrPropEntry;
template <class E>
struct DrRecordedFields;

class DrDbClipRect : public DrDbBoundedEntity {
public:
    // The placement an operation records (DrRecordedChange).
    static const DrRecordedFields<DrDbClipRect> kRecorded;
    static constexpr int kGeometrySize = 56;
    static constexpr double kMinSide = 0.00001;
    static constexpr size_t kNameLength = 15;
    // First file version with the identifier and the name.
    static constexpr int32_t kVersionNamed = 107;

    DrDbClipRect(DrDbBlock* block, uint64_t id);
    static DrDbClipRect* Create(DrDbBlock* block) { return new DrDbClipRect(block, 0); }

    const char16_t* GetName() const { return m_name; }
    // The first 15 characters; nothing reported.
    void SetName(const char16_t* name);
    int32_t GetIdentifier() const { return m_identifier; }
    void SetIdentifier(int32_t id) { m_identifier = id; }
    CGePoint GetCentre() const { return m_centre; }
    double GetWidth() const { return m_width; }
    double GetHeight() const { return m_height; }
    double GetAngle() const { return m_angle; }
    double GetPerimeter() const { return 2.0 * (m_width + m_height); }
    double GetArea() const { return m_width * m_height; }

    bool SetCentre(const CGePoint& p);
    bool SetX(double x);
    bool SetY(double y);
    // Refused unless above 0.00001.
    bool SetWidth(double w);
    bool SetHeight(double h);
    // False when unchanged.
    bool SetAngle(double a);

    // P0-P7: left bottom, left middle, left top, top middle, right top,
    // right middle, right bottom, bottom middle.
    void GetGripPoints(CGePoint out[8]) const;

    const char16_t* GetTypeName() const override { return u"ClipRect"; }
    bool WriteToStream(CWvStream& stream) override;
    bool ReadFromStream(CWvStream& stream) override;
    DrDbEntity* CloneInto(const DrCreateContext& at) override;
    void ResolveRefs(const DrDbEntity*, DrDrawing*) override {}
    void Tessellate(CDispBuffer& buffer) override;
    double Regen() override;
    bool HitRect(const CGeRect& rect, bool crossing, bool insideFill) override;
    bool GetSnap(DrSnapRequest& request) override;
    int GetGeometrySize() const override { return kGeometrySize; }
    void GetGeometry(uint8_t* buffer) const override;
    void SetGeometry(const uint8_t* buffer) override;
    bool GetGripPoint(int index, DrGrip& grip) override;
    bool MoveGrip(int index, const CGePoint& point, uint32_t keys) override;
    void Move(double dx, double dy) override;
    void Scale(const CGePoint* base, double sx, double sy) override;
    double Rotate(const CGePoint* base, double angle) override;
    void Mirror(const CGeLine& line) override;
    bool Explode() override { return false; }
    bool Offset(double, int& count, DrDbEntity*& made) override {
        count = 0;
        made = nullptr;
        return false;
    }
    void MoveUnused(double, double) override {}
    int GetPropCount() override { return 8; }
    bool GetPropRow(int row, DrPropRowDef& def) override;
    bool GetPropText(int id, char16_t* out, size_t capacity) override;
    bool SetPropText(int id, const char16_t* text) override;
    bool GetPropValue(int id, DrPropValue& value) override;
    int SetPropValue(int id, const DrPropValue& value) override;
    bool RestoreUndoProp(int32_t propId, const DrUndoValue& value, int32_t index) override;

private:
    static const DrPropEntry<DrDbClipRect> kProps[];

    char16_t m_name[kNameLength + 1] = {};
    int32_t m_identifier = 0;
    CGePoint m_centre;
    double m_width = 1.0;
    double m_height = 1.0;
    double m_angle = 0.0;
};

void RegisterClipRectClass();
