// DrDbEllipse: the ellipse entity (type 109): a full ellipse, an elliptic
// arc or an elliptic sector. Start and end angles are polar angles seen from
// the centre and measured from the first axis.
#pragma once

#include "database/entity/DrDbEntity.h"
#include "entities/curves/DrCentredCurve.h"
#include "geometry/CGeEllipse.h"

template <class E>
struct DrPropEntry;
template <class E>
struct DrRecordedFields;

class DrDbEllipse : public DrCentredCurve<DrDbEllipse>, public CGeEllipse {
public:
    // Property ids.
    enum : int {
        kIdCx = 5261,
        kIdCy = 5262,
        kIdR1 = 5264,
        kIdR2 = 5265,
        kIdRatio = 5266,
        kIdRotation = 5267,
        kIdStart = 5268,
        kIdSweep = 5269,
        kIdEnd = 5270,
        kIdSx = 5271,
        kIdSy = 5272,
        kIdEx = 5273,
        kIdEy = 5274,
        kIdLength = 5276,
        kIdArea = 5277,
        kIdFull = 5278,
        kIdCcw = 5279,
        kIdSector = 5282,
    };

    DrDbEllipse(DrDbBlock* block, uint64_t id);
    static DrDbEllipse* Create(DrDbBlock* block) { return new DrDbEllipse(block, 0); }
    static void Register();

    bool SetRadius1(double r);
    bool SetRadius2(double r);
    bool SetRatio(double k);
    bool SetRotation(double angle);
    bool SetStartAngle(double angle);
    bool SetArcAngle(double angle);
    bool SetSector(bool on);
    // The defining values an operation records (DrRecordedChange); then the
    // bounded hatches are regenerated and the ellipse marked for regen.
    static const DrRecordedFields<DrDbEllipse> kRecorded;

    const char16_t* GetTypeName() const override { return u"Ellipse"; }
    bool WriteToStream(CWvStream& stream) override;
    bool ReadFromStream(CWvStream& stream) override;
    DrDbEntity* CloneInto(const DrCreateContext& at) override;
    void ResolveRefs(const DrDbEntity*, DrDrawing*) override {}
    void Tessellate(CDispBuffer& buffer) override;
    double Regen() override;
    using CGeEllipse::GetLength;
    double GetCurveLength() const override { return CGeEllipse::GetLength(); }
    bool HitRect(const CGeRect& rect, bool crossing, bool pickInside) override;
    bool GetSnap(DrSnapRequest& request) override;
    int GetGeometrySize() const override { return 57; }
    void GetGeometry(uint8_t* buffer) const override;
    void SetGeometry(const uint8_t* buffer) override;
    bool GetGripPoint(int index, DrGrip& grip) override;
    bool MoveGrip(int index, const CGePoint& point, uint32_t keys) override;
    void Move(double dx, double dy) override;
    void Scale(const CGePoint* base, double sx, double sy) override;
    double Rotate(const CGePoint* base, double angle) override;
    void Mirror(const CGeLine& line) override;
    bool Explode() override { return false; }
    bool Offset(double distance, int& count, DrDbEntity*& made) override;
    void MoveUnused(double dx, double dy) override { Move(dx, dy); }
    int GetPropCount() override { return 17; }
    bool GetPropRow(int row, DrPropRowDef& def) override;

private:
    friend class DrTableEntity<DrDbEllipse>;
    static const DrPropEntry<DrDbEllipse> kProps[];
    void UpdateClosed() { SetFlag(kEntFlagClosed, included == 0.0 || sector); }
    bool StoreDouble(double& field, double value, int32_t propId);
};

extern template class DrTableEntity<DrDbEllipse>;

// A new ellipse added to block; both radii taken only when both are above 0.
// Not reported.
DrDbEllipse* AddEllipseTo(DrDbBlock* block, const CGePoint& c, double r1, double r2, double rotation, double start,
                          double sweep);
