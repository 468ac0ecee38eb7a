// DrDbArrow: the block arrow entity (type 301): one closed outline of a
// straight shaft from the start point and a triangular head whose tip is the
// end point. Shaft and head sizes are fractions of the arrow's length.
#pragma once

#include "database/entity/DrDbEntity.h"
#include "entities/basic/DrTableEntity.h"

template <class E>
struct DrPropEntry;
template <class E>
struct DrRecordedFields;

class DrDbArrow : public DrTableEntity<DrDbArrow> {
public:
    static constexpr double kDefaultWidth = 0.0572;
    static constexpr double kDefaultSpikeWidth = 0.1168;
    static constexpr double kDefaultSpikeLength = 0.115;

    DrDbArrow(DrDbBlock* block, uint64_t id);
    static DrDbArrow* Create(DrDbBlock* block) { return new DrDbArrow(block, 0); }
    static void Register();

    bool SetStartX(double v);
    bool SetStartY(double v);
    bool SetEndX(double v);
    bool SetEndY(double v);
    bool SetStart(const CGePoint& p);
    bool SetEnd(const CGePoint& p);
    bool SetAngle(double angle);
    bool SetLength(double length);
    bool SetWidth(double f);
    bool SetSpikeWidth(double f);
    bool SetSpikeLength(double f);
    bool SetTag(int32_t tag);
    bool SetSharpStart(bool on);
    // What an operation records (DrRecordedChange).
    static const DrRecordedFields<DrDbArrow> kRecorded;

    CGePoint GetStart() const { return m_start; }
    CGePoint GetEnd() const { return m_end; }
    double GetLength() const;
    double GetDirection() const;
    double GetWidth() const { return m_width; }
    double GetSpikeWidth() const { return m_spikeWidth; }
    double GetSpikeLength() const { return m_spikeLength; }
    int32_t GetTag() const { return m_tag; }
    bool IsSharpStart() const { return m_sharpStart; }
    // The outline: 7 points, or 6 with a sharp start; returns the count.
    int GetOutline(CGePoint out[7]) const;

    // The polyline the entity explodes into; count 1 and the polyline, or
    // false with nothing made.
    bool ExplodeToPolyline(int& count, DrDbEntity*& made);

    const char16_t* GetTypeName() const override { return u"Arrow"; }
    bool WriteToStream(CWvStream& stream) override;
    bool ReadFromStream(CWvStream& stream) override;
    DrDbEntity* CloneInto(const DrCreateContext& at) override;
    void ResolveRefs(const DrDbEntity*, DrDrawing*) override {}
    void Tessellate(CDispBuffer& buffer) override;
    double Regen() override;
    bool HitRect(const CGeRect& rect, bool crossing, bool insideFill) override;
    bool GetSnap(DrSnapRequest&) override { return false; }
    int GetGeometrySize() const override { return 45; }
    void GetGeometry(uint8_t* buffer) const override;
    void SetGeometry(const uint8_t* buffer) override;
    bool GetGripPoint(int index, DrGrip& grip) override;
    // Grip 3 turns the arrow about its midpoint to the drag's direction.
    bool MoveGrip(int index, const CGePoint& point, uint32_t keys) override;
    void Move(double dx, double dy) override;
    void Scale(const CGePoint* base, double sx, double sy) override;
    double Rotate(const CGePoint* base, double angle) override;
    void Mirror(const CGeLine& line) override;
    // Explodes into one polyline (ExplodeToPolyline without its outputs).
    bool Explode() override;
    bool Offset(double distance, int& count, DrDbEntity*& made) override;
    void MoveUnused(double, double) override {}
    int GetPropCount() override { return 11; }
    bool GetPropRow(int row, DrPropRowDef& def) override;
    bool SetPropText(int id, const char16_t* text) override;

private:
    friend class DrTableEntity<DrDbArrow>;
    static const DrPropEntry<DrDbArrow> kProps[];
    bool StoreCoord(double& field, double v, int32_t propId);
    bool StoreFactor(double& field, double v, double lo, double hi, int32_t propId);

    CGePoint m_start;
    CGePoint m_end;
    double m_width = kDefaultWidth;
    double m_spikeWidth = kDefaultSpikeWidth;
    double m_spikeLength = kDefaultSpikeLength;
    int32_t m_tag = 0;
    bool m_sharpStart = false;
};

extern template class DrTableEntity<DrDbArrow>;
