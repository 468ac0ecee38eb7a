/*
 * Implements the construction line, whole or half, as a base point, an angle and a ray flag.
 * Setters for a single value report that one property, while edits that may touch several fields
 * hold a DrRecordedChange across their writes, with kRecorded naming the fields concerned.
 * Snapping turns the problem into a frame where the line is horizontal, and window picking cuts
 * the line to a finite segment whose length comes from one pick scale shared by all xlines. Stream
 * and snapshot code write and read the same fields in the same order, so both halves of a pair
 * must change together.
 */
#include "entities/curves/DrDbXline.h"

#include <algorithm>
#include <cmath>

#include "base/CWvStream.h"
#include "database/entity/DrDbBlock.h"
#include "database/props/DrPropRowDef.h"
#include "database/props/DrPropValue.h"
#include "database/entity/DrSelSet.h"
#include "database/undo/DrUndoList.h"
#include "entities/basic/DrPropTable.h"
#include "entities/basic/DrPropText.h"
#include "entities/curves/CurveSupport.h"
#include "geometry/CGeRect.h"
#include "geometry/GeAngle.h"
#include "base/SnapshotBytes.h"
#include "database/entity/DrEntPropIds.h"
#include "database/drawing/DrDrawingFileFormat.h"
#include "database/entity/DrEntityCreate.h"
#include "database/undo/DrRecordedChange.h"

namespace {

constexpr int32_t kVersionRay = 38;

double g_unitsPerPixel = 0.0;

// Into the line's frame (the line becomes the horizontal through the base
// point) and back.
CGePoint ToFrame(const CGePoint& p, const CGePoint& base, double angle) { return RotatePointTo(p, base, -angle); }
// Undoes ToFrame exactly because both turn about the same base with opposite angles; the base
// point itself stays fixed in either direction.
CGePoint FromFrame(const CGePoint& p, const CGePoint& base, double angle) { return RotatePointTo(p, base, angle); }

}  // namespace

void SetXlinePickUnitsPerPixel(double unitsPerPixel) { g_unitsPerPixel = unitsPerPixel; }
double GetXlinePickUnitsPerPixel() { return g_unitsPerPixel; }

DrDbXline::DrDbXline(DrDbBlock* block, uint64_t id) : DrTableEntity(block, id, kEntXLine) {}

void DrDbXline::Register() {
    RegisterEntityClass(kEntXLine, [](DrDbBlock* b) -> DrDbEntity* { return DrDbXline::Create(b); });
}

// The result has length 1. HitRect relies on that to scale it by a distance, and Mirror to get a
// second point on the line.
CGePoint DrDbXline::GetDirection() const {
    double c, s;
    GetCachedSinCos(angle, c, s);
    return {c, s};
}

bool DrDbXline::SetBaseX(double v) { return StoreReported(*this, x, v, kIdBx); }

bool DrDbXline::SetBaseY(double v) { return StoreReported(*this, y, v, kIdBy); }

// The normalized value is stored before the comparison, so an input that normalizes to the current
// angle returns false and reports nothing. The report carries the old angle and the stored one,
// not the raw argument.
bool DrDbXline::SetAngle(double a) {
    const double old = angle;
    angle = NormalizeAngle(a);
    if (SameDouble(old, angle)) return false;
    if (!EntRecordsNothing(*this)) ReportPropDouble(*this, kIdAngle, old, angle);
    return true;
}

bool DrDbXline::SetRay(bool on) { return StoreReported(*this, ray, on, kIdRay); }

void DrDbXline::SetBasePoint(const CGePoint& p) {
    // Declared ahead of the first write and alive until the end of the scope, so x and y change as
    // one operation instead of two property reports.
    DrRecordedChange change(*this);
    x = p.x;
    y = p.y;
}

void DrDbXline::GetGeometry(uint8_t* b) const {
    uint8_t* p = b;
    SnapPutDoubles(p, {x, y, angle});
    *p = ray ? 1 : 0;
}

// The read order must match GetGeometry: x, y, angle, then the flag byte. Values go straight into
// the fields without normalizing or reporting.
void DrDbXline::SetGeometry(const uint8_t* b) {
    const uint8_t* p = b;
    SnapGetDoubles(p, {&x, &y, &angle});
    ray = *p != 0;
}

const DrRecordedFields<DrDbXline> DrDbXline::kRecorded{{
    {kIdBx, [](const DrDbXline& e) { return e.x; }},
    {kIdBy, [](const DrDbXline& e) { return e.y; }},
    {kIdAngle, [](const DrDbXline& e) { return e.angle; }},
    {kIdRay, [](const DrDbXline& e) { return e.ray ? 1.0 : 0.0; }, true},
}};

DrDbXline* AddXlineTo(DrDbBlock* block, const CGePoint& base, double angle, bool ray) {
    // The fields are written directly rather than through the setters, which is what keeps the
    // creation unreported. A failed add gives null, so callers must test the result.
    auto* l = static_cast<DrDbXline*>(AddEntityToBlock(block, DrDbXline::Create(block)));
    if (l) {
        l->x = base.x;
        l->y = base.y;
        l->angle = NormalizeAngle(angle);
        l->ray = ray;
    }
    return l;
}

// Field order is the file format: base part, x, y, angle, ray byte. ReadFromStream takes this same
// order for current versions.
bool DrDbXline::WriteToStream(CWvStream& s) {
    if (!WriteBase(s)) return false;
    s.WriteDouble(x);
    s.WriteDouble(y);
    s.WriteDouble(angle);
    s.WriteByte(ray ? 1 : 0);
    return !s.HasError();
}

bool DrDbXline::ReadFromStream(CWvStream& s) {
    if (!ReadBase(s)) return false;
    const int32_t v = s.m_fileVersion;
    x = s.ReadDouble();
    y = s.ReadDouble();
    // Files from before this version hold an elevation and a three-part direction vector where the
    // angle now stands. All four doubles must be consumed, even the unused last one, or the
    // following reads would start at the wrong place. Only the direction survives: a vector of (0,
    // 2) becomes a quarter turn and its length is dropped.
    if (v >= kVersionEntElevation) {
        angle = s.ReadDouble();
    } else {
        SetElevation(s.ReadDouble());
        const double dx = s.ReadDouble();
        const double dy = s.ReadDouble();
        s.ReadDouble();
        angle = GetVectorAngle({dx, dy});
    }
    // Files older than kVersionRay have no flag byte, so nothing is read for them and the line
    // counts as unbounded both ways.
    ray = v >= kVersionRay ? s.ReadByte() != 0 : false;
    return !s.HasError();
}

DrDbEntity* DrDbXline::CloneInto(const DrCreateContext& at) {
    auto* l = static_cast<DrDbXline*>(AddEntityToBlock(at.block, Create(at.block)));
    if (!l) return nullptr;
    // Direct copies suffice, since the source angle is already in stored form. Only the line's own
    // geometry is copied here.
    l->x = x;
    l->y = y;
    l->angle = angle;
    l->ray = ray;
    return l;
}

double DrDbXline::Regen() {
    ClearRegenMark();
    // The box has no width or height, so it says nothing about where the line runs; HitRect
    // therefore tests a segment of the line itself.
    SetExtents(CGeRect{x, y, x, y});
    return 0.0;
}

bool DrDbXline::HitRect(const CGeRect& rect, bool, bool) {
    if (x >= rect.xmin && x <= rect.xmax && y >= rect.ymin && y <= rect.ymax) return true;
    // A base point inside the rectangle has already hit, so this handles the line passing through.
    // The reach follows the zoom: at 0.01 units per pixel it is 1e6 * 0.01 = 10000 units. A ray
    // starts its segment at the base point, a full line the same reach behind it.
    const double d = g_unitsPerPixel > 0.0 ? 1e6 * g_unitsPerPixel : kReach;
    const CGePoint u = GetDirection();
    const CGeLine seg{ray ? x : x - d * u.x, ray ? y : y - d * u.y, x + d * u.x, y + d * u.y};
    return rect.IntersectsSegment(seg);
}

bool DrDbXline::GetSnap(DrSnapRequest& q) {
    const CGePoint base{x, y};
    double best = 1e15;
    int mode = 0;
    CGePoint point;
    // Strictly smaller distances win, so on a tie the mode offered first stays: nearest, then end,
    // then perpendicular.
    auto offer = [&](int m, const CGePoint& p, double d) {
        if (d < best) { best = d; mode = m; point = p; }
    };
    bool haveNearest = false;
    CGePoint nearest;
    double nearestDist = 0.0;
    if (q.modes & kSnapNearest) {
        CGePoint f = ToFrame(q.cursor, base, angle);
        // In the frame the line is y = base y, so dropping the cursor onto it only replaces y. For
        // a ray, a cursor behind the start is clamped to the base point.
        f.y = y;
        if (ray && f.x < x) f.x = x;
        nearest = FromFrame(f, base, angle);
        nearestDist = std::hypot(nearest.x - q.cursor.x, nearest.y - q.cursor.y);
        haveNearest = true;
    }
    bool haveEnd = false;
    double endDist = 0.0;
    if ((q.modes & kSnapEnd) && ray) {
        endDist = std::hypot(x - q.cursor.x, y - q.cursor.y);
        haveEnd = true;
        // Nearest is never farther than the end point, so it would hide the end snap. Inside the
        // aperture it is pushed back to 1e9. Take a ray from (0, 0) along x, cursor (3, 4),
        // aperture 10: nearest is at 4 and the end at 5, yet the end wins.
        if (haveNearest && endDist < q.aperture) nearestDist = 1e9;
    }
    bool havePerp = false;
    CGePoint foot;
    double footDist = 0.0;
    if ((q.modes & kSnapPerpendicular) && q.hasBase) {
        const CGePoint f = ToFrame(q.base, base, angle);
        // A start point on the line, within 1e-4, has no usable perpendicular, so the mode is not
        // offered.
        if (std::fabs(f.y - y) > 1e-4) {
            foot = FromFrame({f.x, y}, base, angle);
            footDist = std::hypot(foot.x - q.cursor.x, foot.y - q.cursor.y);
            havePerp = true;
            if (haveNearest && footDist < q.aperture) nearestDist = 1e9;
        }
    }
    if (haveNearest) offer(kSnapNearest, nearest, nearestDist);
    if (haveEnd) offer(kSnapEnd, base, endDist);
    if (havePerp) offer(kSnapPerpendicular, foot, footDist);
    // No mode produced a candidate; the request's result fields stay untouched. Otherwise the
    // distance is passed back without a check against the aperture.
    if (mode == 0) return false;
    q.resultMode = mode;
    q.resultPoint = point;
    q.resultDistance = best;
    q.resultEntity = this;
    return true;
}

// Both grips sit on the base point and differ by kind: index 0 moves the line, index 1 turns it
// and also carries the current angle.
bool DrDbXline::GetGripPoint(int i, DrGrip& grip) {
    if (i < 0 || i > 1) return false;
    grip.point = grip.refPoint = {x, y};
    grip.kind = i == 0 ? 0 : 1;
    if (i == 1) grip.angle = angle;
    return true;
}

bool DrDbXline::MoveGrip(int i, const CGePoint& p, uint32_t) {
    if (i == 0) {
        SetBasePoint(p);
        return true;
    }
    if (i == 1) {
        // The direction of the drag from the base point.
        const double old = angle;
        angle = NormalizeAngle(GetAngle({x, y}, p));
        // Reports as SetAngle does, but the grip counts as handled even when the angle stays the
        // same.
        if (!SameDouble(old, angle) && !EntRecordsNothing(*this)) ReportPropDouble(*this, kIdAngle, old, angle);
        return true;
    }
    return false;
}

void DrDbXline::Move(double dx, double dy) {
    if (dx == 0.0 && dy == 0.0) return;
    DrRecordedChange change(*this);
    x += dx;
    y += dy;
}

// A zero factor would collapse the base point onto an axis of the scaling, so it is refused before
// anything is recorded. A null base means the origin. With base x 1, factor 2 and x 4, the result
// is 1 + 3 * 2 = 7.
void DrDbXline::Scale(const CGePoint* base, double sx, double sy) {
    if (sx == 0.0 || sy == 0.0) return;
    DrRecordedChange change(*this);
    const CGePoint b = base ? *base : CGePoint{};
    x = b.x + (x - b.x) * sx;
    y = b.y + (y - b.y) * sy;
}

double DrDbXline::Rotate(const CGePoint* base, double a) {
    DrRecordedChange change(*this);
    CGePoint p{x, y};
    RotatePoint(p, base ? *base : CGePoint{}, a);
    x = p.x;
    y = p.y;
    // Position and direction must turn by the same amount. A base point (2, 0) with angle 0,
    // turned a quarter about the origin, ends at (0, 2) pointing up.
    angle = NormalizeAngle(angle + a);
    return a;
}

void DrDbXline::Mirror(const CGeLine& line) {
    DrRecordedChange change(*this);
    CGePoint p{x, y};
    const CGePoint u = GetDirection();
    // A second point one unit along the line is mirrored too, and the new angle runs from the
    // first image to the second. This keeps a ray on its proper side: pointing up, mirrored in the
    // x axis, it points down. Both points must be taken before x and y are overwritten.
    CGePoint q{x + u.x, y + u.y};
    MirrorPoint(p, line);
    MirrorPoint(q, line);
    x = p.x;
    y = p.y;
    angle = GetAngle(p, q);
}

bool DrDbXline::Offset(double distance, int& count, DrDbEntity*& made) {
    count = 0;
    made = nullptr;
    // Like every other offset: no copies from a read-only drawing or a locked layer.
    if (IsLocked()) return false;
    // A positive distance goes to the right of the direction: base (0, 0), angle 0 and distance 5
    // give (0, -5). The copy keeps the angle and the ray flag.
    const CGePoint base = GetPolarPoint({x, y}, angle - kGeHalfPi, distance);
    DrDbXline* l = AddXlineTo(GetBlock(), base, angle, ray);
    if (!l) return false;
    CurveFinishDerived(*l, *this);
    count = 1;
    made = l;
    return true;
}

bool DrDbXline::GetPropRow(int row, DrPropRowDef& def) {
    // Row 0 is the heading. The rows flagged 1 are the derived direction components, which have no
    // setter in kProps. The row limit below, the choice row index 6 and GetPropCount all depend on
    // this table's length and order.
    static const struct { int id; const char16_t* key; uint32_t flags; } rows[] = {
        {0, u"PROP_XLINE", 0},         {kIdBx, u"PROP_XBASE", 0},      {kIdBy, u"PROP_YBASE", 0},
        {kIdAngle, u"PROP_ANGLE", 0},  {kIdDirX, u"PROP_XLINE_DIRX", 1}, {kIdDirY, u"PROP_XLINE_DIRY", 1},
        {kIdRay, u"PROP_XLINE_RAY", 0},
    };
    if (row < 0 || row >= 7) return false;
    if (row == 0) {
        CurveHeadingRow(def, rows[0].key);
        return true;
    }
    const int kind = (row == 6 ? DrPropRowDef::kChoice : DrPropRowDef::kEdit);
    def.Set(rows[row].id, kind, rows[row].key, rows[row].flags);
    if (row == 6) CurveYesNoChoices(def);
    return true;
}

// Edits go through the reporting setters, and each setter entry returns 1 even if the value was
// already the same.
const DrPropEntry<DrDbXline> DrDbXline::kProps[] = {
    {kIdBx, DrPropForm::kLength, [](DrDbXline& l) { return l.x; },
     [](DrDbXline& l, double v) { l.SetBaseX(v); return 1; }},
    {kIdBy, DrPropForm::kLength, [](DrDbXline& l) { return l.y; },
     [](DrDbXline& l, double v) { l.SetBaseY(v); return 1; }},
    {kIdAngle, DrPropForm::kAngle, [](DrDbXline& l) { return l.angle; },
     [](DrDbXline& l, double v) { l.SetAngle(v); return 1; }},
    {kIdDirX, DrPropForm::kLength, [](DrDbXline& l) { return l.GetDirection().x; }, nullptr},
    {kIdDirY, DrPropForm::kLength, [](DrDbXline& l) { return l.GetDirection().y; }, nullptr},
    {kIdRay, DrPropForm::kFlag, [](DrDbXline& l) { return l.ray ? 1.0 : 0.0; },
     [](DrDbXline& l, double v) { l.SetRay(v != 0.0); return 1; }},
};

// Matches the extern template declaration in the header, so the base class code is generated here,
// where the kProps definition is visible.
template class DrTableEntity<DrDbXline>;
