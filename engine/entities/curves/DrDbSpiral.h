// DrDbSpiral: the Archimedean spiral entity (type 302): from its centre it
// winds outwards a number of turns until it reaches its radius, optionally
// followed by one full turn at that radius. A ratio stretches the second
// axis and a rotation turns the whole curve.
#pragma once

#include "database/entity/DrDbEntity.h"
#include "entities/basic/DrTableEntity.h"

class CGePolyline;

template <class E>
struct DrPropEntry;
template <class E>
struct DrRecordedFields;

class DrDbSpiral : public DrTableEntity<DrDbSpiral> {
public:
    static constexpr double kMaxTurns = 100.0;

    DrDbSpiral(DrDbBlock* block, uint64_t id);
    static DrDbSpiral* Create(DrDbBlock* block) { return new DrDbSpiral(block, 0); }
    static void Register();

    bool SetCenterX(double x);
    bool SetCenterY(double y);
    bool SetCenter(const CGePoint& p);
    bool SetRadius(double r);
    bool SetRadius2(double r);
    bool SetRatio(double k);
    bool SetRotation(double a);
    bool SetTurns(double n);
    bool SetClockwise(bool on);
    bool SetOuterCircle(bool on);
    // What an operation records (DrRecordedChange).
    static const DrRecordedFields<DrDbSpiral> kRecorded;

    CGePoint GetCenter() const { return m_center; }
    CGePoint GetEndPoint() const { return m_endPoint; }
    double GetRadius() const { return m_radius; }
    double GetRatio() const { return m_ratio; }
    double GetRotation() const { return m_rotation; }
    double GetTurns() const { return m_turns; }
    bool IsClockwise() const { return m_clockwise; }
    bool HasOuterCircle() const { return m_outerCircle; }

    // Points of the outline at perTurn points per turn (above 0).
    uint64_t GetPointCount(int perTurn) const;
    // Writes the outline into points, never more than capacity points;
    // returns the count written.
    uint64_t GetPoints(CGePoint* points, int perTurn, uint64_t capacity) const;
    // The outline at 128 points per turn, replacing the list's vertices.
    void ToVertexList(CGePolyline& list) const;

    // The polyline the entity explodes into; count 1 and the polyline, or
    // false with nothing made.
    bool ExplodeToPolyline(int& count, DrDbEntity*& made);

    const char16_t* GetTypeName() const override { return u"Spiral"; }
    bool WriteToStream(CWvStream& stream) override;
    bool ReadFromStream(CWvStream& stream) override;
    DrDbEntity* CloneInto(const DrCreateContext& at) override;
    void ResolveRefs(const DrDbEntity*, DrDrawing*) override {}
    void Tessellate(CDispBuffer& buffer) override;
    double Regen() override;
    bool HitRect(const CGeRect& rect, bool crossing, bool insideFill) override;
    bool GetSnap(DrSnapRequest& request) override;
    int GetGeometrySize() const override { return 40; }
    void GetGeometry(uint8_t* buffer) const override;
    void SetGeometry(const uint8_t* buffer) override;
    bool GetGripPoint(int index, DrGrip& grip) override;
    bool MoveGrip(int index, const CGePoint& point, uint32_t keys) override;
    void Move(double dx, double dy) override;
    void Scale(const CGePoint* base, double sx, double sy) override;
    double Rotate(const CGePoint* base, double angle) override;
    void Mirror(const CGeLine& line) override;
    // Explodes into one polyline (ExplodeToPolyline without its outputs).
    bool Explode() override;
    bool Offset(double, int& count, DrDbEntity*& made) override { count = 0; made = nullptr; return false; }
    void MoveUnused(double, double) override {}
    int GetPropCount() override { return 11; }
    bool GetPropRow(int row, DrPropRowDef& def) override;
    bool GetPropText(int id, char16_t* out, size_t capacity) override;
    bool SetPropText(int id, const char16_t* text) override;
    int SetPropValue(int id, const DrPropValue& value) override;

private:
    friend class DrTableEntity<DrDbSpiral>;
    static const DrPropEntry<DrDbSpiral> kProps[];
    bool StoreDouble(double& field, double value, int32_t propId);
    bool StoreBool(bool& field, bool value, int32_t propId);

    CGePoint m_center;
    CGePoint m_endPoint;
    double m_radius = 1.0;
    double m_ratio = 1.0;
    double m_rotation = 0.0;
    double m_turns = 3.0;
    bool m_clockwise = false;
    bool m_outerCircle = true;
};

extern template class DrTableEntity<DrDbSpiral>;
