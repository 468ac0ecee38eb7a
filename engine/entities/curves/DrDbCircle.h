// DrDbCircle: the full circle entity (type 103). Besides centre and radius
// it keeps a start angle and a clockwise flag that fix where its outline,
// its explode vertices and its split pieces begin and which way they run.
#pragma once

#include "database/entity/DrDbEntity.h"
#include "entities/curves/DrCentredCurve.h"
#include "geometry/CGeCircle.h"
#include "geometry/GeAngle.h"

template <class E>
struct DrPropEntry;
template <class E>
struct DrRecordedFields;

class DrDbCircle : public DrCentredCurve<DrDbCircle>, public CGeCircle {
public:
    // Property ids.
    enum : int {
        kIdCx = 5201,
        kIdCy = 5202,
        kIdRadius = 5204,
        kIdDiameter = 5205,
        kIdLength = 5206,
        kIdArea = 5207,
        kIdStart = 5208,
        kIdClockwise = 5209,
    };

    DrDbCircle(DrDbBlock* block, uint64_t id);
    static DrDbCircle* Create(DrDbBlock* block) { return new DrDbCircle(block, 0); }
    static void Register();

    bool SetRadius(double r);
    bool SetLength(double length);
    bool SetArea(double area);
    double GetStartAngle() const { return m_startAngle; }
    bool IsClockwise() const { return m_clockwise; }
    // The drawing order (no report), marked for regeneration.
    void SetClockwise(bool on) {
        m_clockwise = on;
        MarkRegen();
    }

    // The centre and radius an operation records (DrRecordedChange).
    static const DrRecordedFields<DrDbCircle> kRecorded;
    // n arcs (2 to 1000) from the start angle in the circle's sense.
    bool Split(int n, int& count, DrDbEntity*& first) override;

    // The polyline the entity explodes into; count 1 and the polyline, or
    // false with nothing made.
    bool ExplodeToPolyline(int& count, DrDbEntity*& made);

    const char16_t* GetTypeName() const override { return u"Circle"; }
    bool WriteToStream(CWvStream& stream) override;
    bool ReadFromStream(CWvStream& stream) override;
    DrDbEntity* CloneInto(const DrCreateContext& at) override;
    void ResolveRefs(const DrDbEntity*, DrDrawing*) override {}
    void Tessellate(CDispBuffer& buffer) override;
    double Regen() override;
    double GetCurveLength() const override { return 2.0 * kGePi * radius; }
    double MeasureDistance(const CGePoint& p, CGePoint& nearest, double& along) const override;
    bool PointAtLength(double s, CGePoint& point, double& angle) const override;
    bool ReverseDirection() override {
        SetClockwise(!IsClockwise());
        return true;
    }
    bool HitRect(const CGeRect& rect, bool crossing, bool pointPick) override;
    bool GetSnap(DrSnapRequest& request) override;
    int GetGeometrySize() const override { return 24; }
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
    bool Offset(double distance, int& count, DrDbEntity*& made) override;
    void MoveUnused(double dx, double dy) override { Move(dx, dy); }
    int GetPropCount() override { return 7; }
    bool GetPropRow(int row, DrPropRowDef& def) override;

private:
    friend class DrTableEntity<DrDbCircle>;
    static const DrPropEntry<DrDbCircle> kProps[];
    double m_startAngle = 0.0;
    bool m_clockwise = false;
};

extern template class DrTableEntity<DrDbCircle>;

// A new circle added to block with centre and radius, not reported.
DrDbCircle* AddCircleTo(DrDbBlock* block, const CGePoint& c, double r);
