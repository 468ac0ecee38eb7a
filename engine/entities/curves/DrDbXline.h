// DrDbXline: the construction line entity (type 108): an unbounded line, or
// with its ray flag a half line, through a base point in a direction. It
// draws nothing into display buffers (the renderer draws it), adds only its
// base point to extents and cannot be exploded.
#pragma once

#include "database/entity/DrDbEntity.h"
#include "entities/basic/DrTableEntity.h"
#include "geometry/CGeXline.h"

// World units per pixel of the window that picks; 0 while no window has set
// it (picking then tests the kernel's 1e9 reach).
void SetXlinePickUnitsPerPixel(double unitsPerPixel);
double GetXlinePickUnitsPerPixel();

template <class E>
struct DrPropEntry;
template <class E>
struct DrRecordedFields;

class DrDbXline : public DrTableEntity<DrDbXline>, public CGeXline {
public:
    // Property ids.
    enum : int { kIdBx = 5151, kIdBy = 5152, kIdAngle = 5154, kIdDirX = 5155, kIdDirY = 5156, kIdRay = 5157 };

    DrDbXline(DrDbBlock* block, uint64_t id);
    static DrDbXline* Create(DrDbBlock* block) { return new DrDbXline(block, 0); }
    static void Register();

    bool SetBaseX(double v);
    bool SetBaseY(double v);
    bool SetAngle(double a);
    bool SetRay(bool on);
    void SetBasePoint(const CGePoint& p);
    CGePoint GetBasePoint() const { return {x, y}; }
    CGePoint GetDirection() const;
    // What an operation records (DrRecordedChange).
    static const DrRecordedFields<DrDbXline> kRecorded;

    const char16_t* GetTypeName() const override { return u"Xline"; }
    bool WriteToStream(CWvStream& stream) override;
    bool ReadFromStream(CWvStream& stream) override;
    DrDbEntity* CloneInto(const DrCreateContext& at) override;
    void ResolveRefs(const DrDbEntity*, DrDrawing*) override {}
    void Tessellate(CDispBuffer&) override {}
    double Regen() override;
    bool HitRect(const CGeRect& rect, bool crossing, bool insideFill) override;
    bool GetSnap(DrSnapRequest& request) override;
    int GetGeometrySize() const override { return 49; }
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
    int GetPropCount() override { return 7; }
    bool GetPropRow(int row, DrPropRowDef& def) override;

private:
    friend class DrTableEntity<DrDbXline>;
    static const DrPropEntry<DrDbXline> kProps[];
};

extern template class DrTableEntity<DrDbXline>;

// A new construction line added to block, not reported.
DrDbXline* AddXlineTo(DrDbBlock* block, const CGePoint& base, double angle, bool ray);
