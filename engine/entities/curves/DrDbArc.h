// DrDbArc: the circular arc entity (type 104): centre, radius, start angle,
// signed included angle and an optional sector (pie slice) closure, plus a
// start and end elevation kept as values only.
#pragma once

#include "database/entity/DrDbEntity.h"
#include "entities/curves/DrCentredCurve.h"
#include "geometry/CGeArc.h"

constexpr uint32_t kEntFlagArcElevation = 0x1000000;

template <class E>
struct DrPropEntry;
template <class E>
struct DrRecordedFields;

class DrDbArc : public DrCentredCurve<DrDbArc>, public CGeArc {
public:
    // Property ids.
    enum : int {
        kIdCx = 5231,
        kIdCy = 5232,
        kIdRadius = 5234,
        kIdStart = 5235,
        kIdIncluded = 5236,
        kIdEndAngle = 5237,
        kIdSx = 5238,
        kIdSy = 5239,
        kIdStartZ = 5240,
        kIdMx = 5241,
        kIdMy = 5242,
        kIdEx = 5243,
        kIdEy = 5244,
        kIdEndZ = 5245,
        kIdLength = 5246,
        kIdChord = 5247,
        kIdArea = 5248,
        kIdCcw = 5249,
        kIdSector = 5250,
    };

    DrDbArc(DrDbBlock* block, uint64_t id);
    static DrDbArc* Create(DrDbBlock* block) { return new DrDbArc(block, 0); }
    static void Register();

    bool SetRadius(double r);
    bool SetStartAngle(double a);
    bool SetArcAngle(double a);
    bool SetSector(bool on);
    float GetStartZ() const { return m_startZ; }
    float GetEndZ() const { return m_endZ; }

    // The defining values an operation records (DrRecordedChange); then the
    // bounded hatches are regenerated and the arc is marked for regen.
    static const DrRecordedFields<DrDbArc> kRecorded;

    bool SetByCenterStartEnd(const CGePoint& c, const CGePoint& s, const CGePoint& e, bool clockwise);
    bool SetByStartDirEnd(const CGePoint& s, const CGePoint& e, double dir);
    bool SetBy3Points(const CGePoint& s, const CGePoint& m, const CGePoint& e);
    void MoveClosestEnd(const CGePoint& p);
    void MoveClosestEndOfTwo(const CGePoint& p1, const CGePoint& p2);
    // n equal pieces (2 to 1000); count and first piece out.
    bool Split(int n, int& count, DrDbEntity*& first) override;

    // The polyline the entity explodes into; count 1 and the polyline, or
    // false with nothing made.
    bool ExplodeToPolyline(int& count, DrDbEntity*& made);

    const char16_t* GetTypeName() const override { return u"Arc"; }
    bool WriteToStream(CWvStream& stream) override;
    bool ReadFromStream(CWvStream& stream) override;
    DrDbEntity* CloneInto(const DrCreateContext& at) override;
    void ResolveRefs(const DrDbEntity*, DrDrawing*) override {}
    void Tessellate(CDispBuffer& buffer) override;
    double Regen() override;
    double GetCurveLength() const override { return radius * (included < 0.0 ? -included : included); }
    double MeasureDistance(const CGePoint& p, CGePoint& nearest, double& along) const override {
        return GetNearestPoint(p, &nearest, &along);
    }
    bool PointAtLength(double s, CGePoint& point, double& angle) const override;
    bool ReverseDirection() override {
        CGeArc::Reverse();
        NoteChange();
        return true;
    }
    bool HitRect(const CGeRect& rect, bool crossing, bool insideFill) override;
    bool GetSnap(DrSnapRequest& request) override;
    int GetGeometrySize() const override { return 41; }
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
    void MoveUnused(double, double) override {}
    int GetPropCount() override { return 15; }
    bool GetPropRow(int row, DrPropRowDef& def) override;

private:
    friend class DrTableEntity<DrDbArc>;
    static const DrPropEntry<DrDbArc> kProps[];
    CGePoint GetMidPoint() const;
    // An elevation stored (not reported); the elevation flag follows.
    void StoreElevation(float& field, double z);
    // Stores the arc's fields with events off (split pieces, offsets).
    void SetQuiet(const CGePoint& c, double r, double s, double a);
    float m_startZ = 0.0f;
    float m_endZ = 0.0f;
};

extern template class DrTableEntity<DrDbArc>;

// A new arc added to block with the given geometry, not reported.
DrDbArc* AddArcTo(DrDbBlock* block, const CGePoint& c, double r, double start, double included);
