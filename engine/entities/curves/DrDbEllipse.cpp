/*
 * Stores, edits, draws and picks an ellipse, an elliptic arc or a sector, held as a centre, two
 * radii, the rotation of the first axis, a start angle measured from that axis and a signed sweep.
 * A sweep of 0 means the full ellipse, and a negative one runs clockwise. Single-value edits go
 * through StoreDouble, while Scale, Rotate and Mirror write the fields directly under a
 * DrRecordedChange. The closed flag is derived from the sweep and the sector flag, so it has to
 * follow when either changes. Regen stores the extents that HitRect tests first.
 */
#include "entities/curves/DrDbEllipse.h"

#include <algorithm>
#include <cmath>

#include "base/CWvStream.h"
#include "database/entity/CDispBuffer.h"
#include "database/entity/DrDbBlock.h"
#include "database/drawing/DrDrawingSettings.h"
#include "database/props/DrPropRowDef.h"
#include "database/props/DrPropValue.h"
#include "database/entity/DrSelSet.h"
#include "database/aids/DrSelSettings.h"
#include "database/undo/DrUndoList.h"
#include "entities/basic/DrPropTable.h"
#include "entities/basic/DrPropText.h"
#include "entities/curves/CurveSupport.h"
#include "geometry/CGePolyline.h"
#include "geometry/CGeRect.h"
#include "geometry/GeAngle.h"
#include "geometry/PolyOffset.h"
#include "base/SnapshotBytes.h"
#include "database/entity/DrEntPropIds.h"
#include "database/drawing/DrDrawingFileFormat.h"
#include "database/entity/DrEntityCreate.h"
#include "database/undo/DrRecordedChange.h"

namespace {

// The geometry block in unpacked form: seven doubles in bytes 0 to 55 and the sector flag in byte
// 56, 57 bytes in all, which is what GetGeometrySize reports.
struct Snapshot {
    double cx, cy, a, b, rotation, start, included;
    bool sector;
};

// The order of the pointers in f is the byte order of the block, so it must match the list in
// GetGeometry.
Snapshot ReadSnapshot(const uint8_t* p) {
    Snapshot s;
    double* f[7] = {&s.cx, &s.cy, &s.a, &s.b, &s.rotation, &s.start, &s.included};
    for (int i = 0; i < 7; ++i) *f[i] = SnapDoubleAt(p + 8 * i);
    s.sector = p[56] != 0;
    return s;
}

// Signed sweep between two directions in the given sense. From 350 to 10 degrees,
// counter-clockwise gives -340 + 360 = 20 and clockwise gives -340. One added turn is enough only
// while the two angles lie less than two turns apart. Equal angles give 0, the value that stands
// for a full ellipse.
double SenseSweep(double from, double to, bool ccw) {
    double w = ccw ? to - from : from - to;
    if (w < 0) w += kGeTwoPi;
    return ccw ? w : -w;
}

}  // namespace

DrDbEllipse::DrDbEllipse(DrDbBlock* block, uint64_t id) : DrCentredCurve(block, id, kEntEllipse) {
    a = b = 1.0;
    SetFlag(kEntFlagClosed, true);
}

void DrDbEllipse::Register() {
    RegisterEntityClass(kEntEllipse, [](DrDbBlock* bl) -> DrDbEntity* { return DrDbEllipse::Create(bl); });
}

// Single path for the setters of one double: StoreReported gets the field, its property id and
// AfterChange as the follow-up.
bool DrDbEllipse::StoreDouble(double& field, double value, int32_t propId) {
    return StoreReported(*this, field, value, propId, [this] { AfterChange(); });
}

// The test r > 0.0 refuses zero, negative and NaN values. The other radius stays, so the ratio
// between the two changes.
bool DrDbEllipse::SetRadius1(double r) { return r > 0.0 && StoreDouble(a, r, kIdR1); }
bool DrDbEllipse::SetRadius2(double r) { return r > 0.0 && StoreDouble(b, r, kIdR2); }

// The ratio is not stored: it sets the second radius and is reported under that radius's id. With
// a = 10, a ratio of 0.5 gives b = 5. A ratio of 0 is taken as 1 and makes both radii equal;
// negative and NaN ratios are refused.
bool DrDbEllipse::SetRatio(double k) {
    if (!(k >= 0.0)) return false;
    return StoreDouble(b, (k == 0.0 || k == 1.0) ? a : k * a, kIdR2);
}

bool DrDbEllipse::SetRotation(double angle) { return StoreDouble(rotation, NormalizeAngle(angle), kIdRotation); }
// The sweep is relative to the start, so turning the start angle alone carries the end point along
// with it.
bool DrDbEllipse::SetStartAngle(double angle) { return StoreDouble(start, NormalizeAngle(angle), kIdStart); }

bool DrDbEllipse::SetArcAngle(double angle) {
    // SetSweep decides what is really stored, so the old value is compared with the field
    // afterwards and not with the argument.
    const double old = included;
    SetSweep(angle);
    if (SameDouble(old, included)) return false;
    if (EntRecordsNothing(*this)) return true;
    UpdateClosed();
    ReportPropDouble(*this, kIdSweep, old, included);
    AfterChange();
    return true;
}

bool DrDbEllipse::SetSector(bool on) {
    if (on == sector) return false;
    sector = on;
    // Done before the early return below, so the closed flag is right even for an entity that
    // records nothing.
    UpdateClosed();
    if (EntRecordsNothing(*this)) return true;
    ReportPropBool(*this, kIdSector, !on, on);
    AfterChange();
    return true;
}

// Writes the 57-byte block that ReadSnapshot unpacks. SnapPutDouble moves q forward, so after
// seven doubles it points at byte 56, the place of the sector flag.
void DrDbEllipse::GetGeometry(uint8_t* p) const {
    uint8_t* q = p;
    for (double v : {cx, cy, a, b, rotation, start, included}) SnapPutDouble(q, v);
    *q = sector ? 1 : 0;
}

// Puts back the raw values without going through the setters, so nothing is normalised or reported
// here.
void DrDbEllipse::SetGeometry(const uint8_t* p) {
    const Snapshot s = ReadSnapshot(p);
    cx = s.cx;
    cy = s.cy;
    a = s.a;
    b = s.b;
    rotation = s.rotation;
    start = s.start;
    included = s.included;
    sector = s.sector;
}

// The ratio is missing from the list because it follows from the two radii. The sector flag is
// given as 1.0 or 0.0 so that it fits the same getter type as the doubles.
const DrRecordedFields<DrDbEllipse> DrDbEllipse::kRecorded{
    {
        {kIdCx, [](const DrDbEllipse& e) { return e.cx; }},
        {kIdCy, [](const DrDbEllipse& e) { return e.cy; }},
        {kIdRotation, [](const DrDbEllipse& e) { return e.rotation; }},
        {kIdR1, [](const DrDbEllipse& e) { return e.a; }},
        {kIdR2, [](const DrDbEllipse& e) { return e.b; }},
        {kIdStart, [](const DrDbEllipse& e) { return e.start; }},
        {kIdSweep, [](const DrDbEllipse& e) { return e.included; }},
        {kIdSector, [](const DrDbEllipse& e) { return e.sector ? 1.0 : 0.0; }, true},
    },
    [](DrDbEllipse& e) { e.AfterChange(); }};

DrDbEllipse* AddEllipseTo(DrDbBlock* block, const CGePoint& c, double r1, double r2, double rot, double s,
                          double sweep) {
    auto* e = static_cast<DrDbEllipse*>(AddEntityToBlock(block, DrDbEllipse::Create(block)));
    if (!e) return nullptr;
    e->cx = c.x;
    e->cy = c.y;
    // If either radius is not above 0, both keep the 1.0 set by the constructor, so a bad pair
    // never mixes with a good default.
    if (r1 > 0.0 && r2 > 0.0) {
        e->a = r1;
        e->b = r2;
    }
    e->rotation = NormalizeAngle(rot);
    e->start = NormalizeAngle(s);
    e->SetSweep(sweep);
    // Same rule as UpdateClosed, written out because that method is private and this is a free
    // function.
    e->SetFlag(kEntFlagClosed, e->included == 0.0 || e->sector);
    return e;
}

// The field order is the file layout and must stay in step with ReadFromStream: base data, seven
// doubles, then one byte for the sector flag.
bool DrDbEllipse::WriteToStream(CWvStream& s) {
    if (!WriteBase(s)) return false;
    for (double v : {cx, cy, a, b, rotation, start, included}) s.WriteDouble(v);
    s.WriteByte(sector ? 1 : 0);
    return !s.HasError();
}

bool DrDbEllipse::ReadFromStream(CWvStream& s) {
    if (!ReadBase(s)) return false;
    const CGePoint first = ReadFirstPoint(s);
    cx = first.x;
    cy = first.y;
    const double r1 = s.ReadDouble();
    const double r2 = s.ReadDouble();
    // The pair is taken or left as a whole; both values have already been read, so the stream
    // position is the same either way.
    if (r1 > 0.0 && r2 > 0.0) {
        a = r1;
        b = r2;
    }
    rotation = NormalizeAngle(s.ReadDouble());
    start = NormalizeAngle(s.ReadDouble());
    SetSweep(s.ReadDouble());
    sector = s.ReadByte() != 0;
    // A full ellipse has no sides to close through the centre, so a sector flag stored with a
    // sweep of 0 is dropped. This has to come before UpdateClosed reads both values.
    if (included == 0.0) sector = false;
    UpdateClosed();
    return !s.HasError();
}

DrDbEntity* DrDbEllipse::CloneInto(const DrCreateContext& at) {
    auto* e = static_cast<DrDbEllipse*>(PlaceClone(at, Create(at.block)));
    if (!e) return nullptr;
    // Assigning only the CGeEllipse part copies the geometry and leaves the entity data that
    // PlaceClone set up untouched. The closed flag lives in that entity data, hence the update
    // that follows.
    static_cast<CGeEllipse&>(*e) = *this;
    e->UpdateClosed();
    return e;
}

// The larger radius decides the number of points, so the flatter direction is never drawn coarser
// than it needs. The array has a fixed size, so the count chosen must stay within
// kEllipseMaxPoints. Only a full ellipse or a sector is emitted with a closed kind; an arc gets 0.
void DrDbEllipse::Tessellate(CDispBuffer& buffer) {
    const int n = CurvePointCount(buffer, std::fmax(a, b), SettingsOf(*this).circleResolution, kEllipseThresholds);
    CGePoint pts[kEllipseMaxPoints];
    const uint64_t m = GetPoints(pts, n);
    CurveEmitPart(buffer, pts, m, (included == 0.0 || sector) ? CurveClosedKind(*this) : 0);
}

// Both base classes have a GetExtents: this takes the one computed from the curve and stores it in
// the entity, where HitRect reads it back.
double DrDbEllipse::Regen() {
    ClearRegenMark();
    CGeRect r;
    CGeEllipse::GetExtents(r);
    return SetExtents(r);
}

// Three ways to hit, cheapest first: the stored extents lie wholly inside the rectangle, the curve
// crosses it, or the middle of the rectangle lies inside a full ellipse. The last needs the
// pickInPolygon setting, and with pickInFilledPolygonOnly also the filled flag. Arcs and sectors
// are never picked by their inside.
bool DrDbEllipse::HitRect(const CGeRect& rect, bool crossing, bool pickInside) {
    const CGeRect& e = DrDbBoundedEntity::GetExtents();
    if (e.xmin >= rect.xmin && e.xmax <= rect.xmax && e.ymin >= rect.ymin && e.ymax <= rect.ymax) return true;
    if (crossing && e.Overlaps(rect) && CGeEllipse::HitRect(rect)) return true;
    if (pickInside && included == 0.0 && SelSettings().pickInPolygon) {
        const CGePoint m{(rect.xmin + rect.xmax) / 2, (rect.ymin + rect.ymax) / 2};
        if (m.x > e.xmin && m.x < e.xmax && m.y > e.ymin && m.y < e.ymax && ContainsPoint(m))
            return !(SelSettings().pickInFilledPolygonOnly && !HasFlag(kEntFlagFilled));
    }
    return false;
}

bool DrDbEllipse::GetSnap(DrSnapRequest& q) {
    const CGePoint c = GetCenter();
    double best = 1e15;
    int mode = 0;
    CGePoint point;
    // Keeps the candidate closest to the cursor. The comparison is strict, so on a tie the earlier
    // offer wins: ends, then centre, quadrants, nearest and perpendicular.
    auto offer = [&](int m, const CGePoint& p) {
        const double d = std::hypot(p.x - q.cursor.x, p.y - q.cursor.y);
        if (d < best) { best = d; mode = m; point = p; }
    };
    const bool arc = included != 0.0;
    const CGePoint s = GetPointAt(start), e = GetPointAt(start + included);
    if ((q.modes & kSnapEnd) && arc) {
        offer(kSnapEnd, s);
        offer(kSnapEnd, e);
    }
    if (q.modes & kSnapCentre) offer(kSnapCentre, c);
    if (q.modes & kSnapQuadrant) {
        for (int i = 0; i < 4; ++i) {
            // Even steps lie on the first axis and use a, odd steps lie on the second and use b.
            // On an arc, only quadrants within the sweep count.
            const CGePoint p = GetPolarPoint(c, rotation + i * kGeHalfPi, (i % 2) ? b : a);
            if (!arc || ContainsAngle(p)) offer(kSnapQuadrant, p);
        }
    }
    if (q.modes & kSnapNearest) {
        if (!arc || ContainsAngle(q.cursor)) {
            // This is the curve point in the cursor's direction from the centre, not the true
            // closest point. GetPointAt measures from the first axis, so the rotation is taken
            // off.
            offer(kSnapNearest, GetPointAt(GetAngle(c, q.cursor) - rotation));
        } else {
            // With the cursor outside the sweep, only an end point within the aperture can serve
            // as the nearest point.
            for (const CGePoint& p : {s, e})
                if (std::hypot(p.x - q.cursor.x, p.y - q.cursor.y) <= q.aperture) offer(kSnapNearest, p);
        }
    }
    if ((q.modes & kSnapPerpendicular) && q.hasBase) {
        // The foot is searched on a vertex list made from the curve, so it is as exact as that
        // list.
        CGePolyline list;
        ToVertexList(list, 256);
        CGePoint foot;
        if (GetPolylinePerpendicularFoot(list, q.base, q.cursor, q.aperture / 2, &foot)) offer(kSnapPerpendicular, foot);
    }
    if (mode == 0) return false;
    q.resultMode = mode;
    q.resultPoint = point;
    q.resultDistance = best;
    q.resultEntity = this;
    return true;
}

// Grips 0 and 1 share the centre and differ in kind: 0 moves, 1 rotates. Grips 2 and 3 end the
// first axis, 4 and 5 the second, where a negative radius gives the opposite side. Grips 6 and 7
// are the start and end of the sweep and refer back to the centre.
bool DrDbEllipse::GetGripPoint(int i, DrGrip& grip) {
    const CGePoint c = GetCenter();
    grip.kind = 0;
    switch (i) {
        case 0: grip.point = c; break;
        case 1: grip.point = c; grip.kind = 1; grip.angle = rotation; break;
        case 2: grip.point = GetPolarPoint(c, rotation, a); break;
        case 3: grip.point = GetPolarPoint(c, rotation, -a); break;
        case 4: grip.point = GetPolarPoint(c, rotation + kGeHalfPi, b); break;
        case 5: grip.point = GetPolarPoint(c, rotation + kGeHalfPi, -b); break;
        case 6: grip.point = GetPointAt(start); grip.kind = 2; grip.angle = start + rotation; break;
        case 7: grip.point = GetPointAt(start + included); grip.kind = 3; grip.angle = GetEndAngle() + rotation; break;
        default: return false;
    }
    grip.refPoint = i >= 6 ? c : grip.point;
    return true;
}

// Uses the same indices as GetGripPoint. The answer says whether the index is known, not whether
// the setter took the value.
bool DrDbEllipse::MoveGrip(int i, const CGePoint& p, uint32_t) {
    const CGePoint c = GetCenter();
    const double d = std::hypot(p.x - c.x, p.y - c.y);
    const bool ccw = included >= 0;
    switch (i) {
        case 0: SetCenter(p); return true;
        case 1: SetRotation(GetAngle(c, p)); return true;
        case 2: case 3: SetRadius1(d); return true;
        case 4: case 5: SetRadius2(d); return true;
        case 6: {
            // The end point is taken before the start moves, since the end would move along. The
            // sweep is then measured again to that fixed end: with start 0 and sweep 90 degrees,
            // dragging the start to 30 leaves a sweep of 60.
            const CGePoint e = GetPointAt(start + included);
            SetStartAngle(GetAngle(c, p) - rotation);
            SetArcAngle(SenseSweep(GetAngle(c, p), GetAngle(c, e), ccw));
            return true;
        }
        case 7: SetArcAngle(SenseSweep(GetAngle(c, GetPointAt(start)), GetAngle(c, p), ccw)); return true;
        default: return false;
    }
}

void DrDbEllipse::Move(double dx, double dy) { CurveMoveCentre(*this, cx, cy, dx, dy, {kIdCx, kIdCy}); }

// The centre is scaled per axis, but both radii take one factor, the smaller magnitude when the
// two differ, so the ratio stays. With factors 2 and 3, a 10 by 5 ellipse becomes 20 by 10. A zero
// factor would collapse it and is ignored.
void DrDbEllipse::Scale(const CGePoint* base, double sx, double sy) {
    if (sx == 0.0 || sy == 0.0) return;
    DrRecordedChange change(*this);
    const CGePoint o = base ? *base : CGePoint{};
    cx = o.x + (cx - o.x) * sx;
    cy = o.y + (cy - o.y) * sy;
    const double k = sx != sy ? std::fmin(std::fabs(sx), std::fabs(sy)) : std::fabs(sx);
    a *= k;
    b *= k;
}

double DrDbEllipse::Rotate(const CGePoint* base, double angle) {
    // Built before the first field is written, so that it can take the old values of kRecorded.
    DrRecordedChange change(*this);
    CGePoint c = GetCenter();
    RotatePoint(c, base ? *base : CGePoint{}, angle);
    cx = c.x;
    cy = c.y;
    rotation = NormalizeAngle(rotation + angle);
    return angle;
}

void DrDbEllipse::Mirror(const CGeLine& line) {
    DrRecordedChange change(*this);
    CGePoint c = GetCenter();
    // The axis end and the start point are taken while the centre, rotation and start still hold
    // their old values; the new angles are read from their mirror images.
    CGePoint axis = GetPolarPoint(c, rotation, a);
    CGePoint s = GetPointAt(start);
    MirrorPoint(c, line);
    MirrorPoint(axis, line);
    MirrorPoint(s, line);
    cx = c.x;
    cy = c.y;
    rotation = GetAngle(c, axis);
    // A reflection reverses the sense, so the sweep changes sign. Mirrored in its own first axis,
    // an arc starting at 30 degrees with sweep 60 starts at 330 with sweep -60. The rotation must
    // already be the new one, because the start is measured from it.
    if (included != 0.0) {
        double st = GetAngle(c, s) - rotation;
        if (st < 0) st += kGeTwoPi;
        start = NormalizeAngle(st);
        included = -included;
    }
}

bool DrDbEllipse::Offset(double distance, int& count, DrDbEntity*& made) {
    count = 0;
    made = nullptr;
    const double r1 = a + distance;
    // An offset that collapses the first axis makes no ellipse.
    if (!(r1 > 0.0) || !(a > 0.0)) return false;
    // The second radius grows in proportion, so the ratio is kept and the gap is not the same all
    // round: a 10 by 5 ellipse offset by 2 becomes 12 by 6.
    DrDbEllipse* e = AddEllipseTo(GetBlock(), GetCenter(), r1, b * r1 / a, rotation, start, included);
    if (!e) return false;
    e->sector = sector && e->included != 0.0;
    e->UpdateClosed();
    CurveFinishDerived(*e, *this);
    count = 1;
    made = e;
    return true;
}

// The row numbers are positions in this table, and its length must agree with the 17 of
// GetPropCount. Flag 1 stands on the rows whose kProps entry has no setter. The sector row, 16,
// gets it too while the ellipse is full.
bool DrDbEllipse::GetPropRow(int row, DrPropRowDef& def) {
    static const struct { int id; const char16_t* key; uint32_t flags; } rows[] = {
        {0, u"PROP_ELLIPSE", 0},       {kIdCx, u"PROP_XCEN", 0},      {kIdCy, u"PROP_YCEN", 0},
        {kIdSx, u"PROP_XSTA", 1},      {kIdSy, u"PROP_YSTA", 1},      {kIdEx, u"PROP_XEND", 1},
        {kIdEy, u"PROP_YEND", 1},      {kIdR1, u"PROP_ELL_R1", 0},    {kIdR2, u"PROP_ELL_R2", 0},
        {kIdRatio, u"PROP_ELL_RATIO", 0}, {kIdRotation, u"PROP_ROTATION", 0}, {kIdStart, u"PROP_ANGSTA", 0},
        {kIdSweep, u"PROP_ANGARC", 0}, {kIdEnd, u"PROP_ANGEND", 1},   {kIdLength, u"PROP_LENGTH", 1},
        {kIdArea, u"PROP_AREA", 1},    {kIdSector, u"PROP_SECTOR", 0},
    };
    if (row < 0 || row >= 17) return false;
    if (row == 0) {
        CurveHeadingRow(def, rows[0].key);
        return true;
    }
    uint32_t flags = rows[row].flags;
    if (row == 16 && included == 0.0) flags = 1;
    const int kind = (row == 16 ? DrPropRowDef::kChoice : DrPropRowDef::kEdit);
    def.Set(rows[row].id, kind, rows[row].key, flags);
    if (row == 16) CurveYesNoChoices(def);
    return true;
}

// Getter and setter for each property id. A null setter marks a value worked out from the others.
// kIdFull and kIdCcw are in this table but have no row in GetPropRow.
const DrPropEntry<DrDbEllipse> DrDbEllipse::kProps[] = {
    {kIdCx, DrPropForm::kLength, [](DrDbEllipse& e) { return e.cx; },
     [](DrDbEllipse& e, double v) { return int(e.SetCenterX(v)); }},
    {kIdCy, DrPropForm::kLength, [](DrDbEllipse& e) { return e.cy; },
     [](DrDbEllipse& e, double v) { return int(e.SetCenterY(v)); }},
    {kIdR1, DrPropForm::kLength, [](DrDbEllipse& e) { return e.a; },
     [](DrDbEllipse& e, double v) { return int(e.SetRadius1(v)); }},
    {kIdR2, DrPropForm::kLength, [](DrDbEllipse& e) { return e.b; },
     [](DrDbEllipse& e, double v) { return int(e.SetRadius2(v)); }},
    // Set through the second radius, which undo restores.
    {kIdRatio, DrPropForm::kLength, [](DrDbEllipse& e) { return e.b / e.a; },
     [](DrDbEllipse& e, double v) { return int(e.SetRatio(v)); }, kPropRowNoUndo},
    {kIdRotation, DrPropForm::kAngle, [](DrDbEllipse& e) { return e.rotation; },
     [](DrDbEllipse& e, double v) { return int(e.SetRotation(v)); }},
    {kIdStart, DrPropForm::kAngle, [](DrDbEllipse& e) { return e.start; },
     [](DrDbEllipse& e, double v) { return int(e.SetStartAngle(v)); }},
    {kIdSweep, DrPropForm::kAngleRaw, [](DrDbEllipse& e) { return e.included; },
     [](DrDbEllipse& e, double v) { return int(e.SetArcAngle(v)); }},
    {kIdEnd, DrPropForm::kAngle, [](DrDbEllipse& e) { return e.GetEndAngle(); }, nullptr},
    {kIdSx, DrPropForm::kLength, [](DrDbEllipse& e) { return e.GetPointAt(e.start).x; }, nullptr},
    {kIdSy, DrPropForm::kLength, [](DrDbEllipse& e) { return e.GetPointAt(e.start).y; }, nullptr},
    {kIdEx, DrPropForm::kLength, [](DrDbEllipse& e) { return e.GetPointAt(e.start + e.included).x; }, nullptr},
    {kIdEy, DrPropForm::kLength, [](DrDbEllipse& e) { return e.GetPointAt(e.start + e.included).y; }, nullptr},
    {kIdLength, DrPropForm::kLength, [](DrDbEllipse& e) { return e.GetLength(); }, nullptr},
    {kIdArea, DrPropForm::kLength, [](DrDbEllipse& e) { return e.GetArea(); }, nullptr},
    {kIdSector, DrPropForm::kFlag, [](DrDbEllipse& e) { return e.sector ? 1.0 : 0.0; },
     [](DrDbEllipse& e, double v) { return int(e.SetSector(v != 0.0)); }},
    {kIdFull, DrPropForm::kFlag, [](DrDbEllipse& e) { return e.included == 0.0 ? 1.0 : 0.0; }, nullptr, kPropRowNoText},
    {kIdCcw, DrPropForm::kFlag, [](DrDbEllipse& e) { return e.included >= 0.0 ? 1.0 : 0.0; }, nullptr, kPropRowNoText},
};

template class DrTableEntity<DrDbEllipse>;
