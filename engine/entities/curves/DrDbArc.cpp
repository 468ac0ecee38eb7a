/*
 * Keeps a circular arc as centre, radius, start angle and signed included angle, positive for
 * counter-clockwise, and derives end points, snaps, grips and display points from these.
 * Single-value setters store the value and, unless the block records nothing, report it and call
 * AfterChange. Edits of several values open a DrRecordedChange before touching a field, and cancel
 * it if the geometry is refused. New arcs from Split and Offset are made by AddArcTo, which
 * reports nothing, and then completed by CurveFinishDerived. The stream functions and the geometry
 * snapshot each depend on a fixed field order shared by their writer and reader.
 */
#include "entities/curves/DrDbArc.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/CWvStream.h"
#include "database/entity/CDispBuffer.h"
#include "database/entity/DrDbBlock.h"
#include "database/drawing/DrDrawingSettings.h"
#include "database/props/DrPropRowDef.h"
#include "database/props/DrPropValue.h"
#include "database/entity/DrSelSet.h"
#include "database/undo/DrUndoList.h"
#include "entities/basic/DrBasicCreate.h"
#include "entities/basic/DrPropTable.h"
#include "entities/basic/DrPropText.h"
#include "entities/curves/CurveSupport.h"
#include "geometry/CGeRect.h"
#include "geometry/GeAngle.h"
#include "base/SnapshotBytes.h"
#include "database/undo/DrRecordedChange.h"
#include "database/entity/DrEntPropIds.h"
#include "database/drawing/DrDrawingFileFormat.h"
#include "database/entity/DrEntityCreate.h"

namespace {

// First file version that holds the sector byte; arcs from earlier files are read as open.
constexpr int32_t kVersionSector = 39;

struct ArcSnap {
    double cx, cy, r, s, a;
    uint8_t sector;
};

// Sweep measured from the direction of `from` to `to` in the arc's sense,
// brought into [0, 2pi) and given the sense's sign.
double SenseSweep(double from, double to, bool ccw) {
    // Counter-clockwise from 3pi/2 to pi/2 gives -pi, which becomes pi; clockwise between the same
    // directions gives pi, returned as -pi. Equal directions give 0, not a full turn.
    double w = ccw ? to - from : from - to;
    if (w < 0) w += kGeTwoPi;
    return ccw ? w : -w;
}

// Keeps the offered point closest to the cursor. Mode 0 means that nothing was accepted. The
// comparison is strict, so at equal distance the earlier offer stays and the order of the offers
// sets the priority.
struct Candidate {
    double best = 1e15;
    int mode = 0;
    CGePoint point;
    void Offer(int m, const CGePoint& p, const CGePoint& cursor) {
        const double d = std::hypot(p.x - cursor.x, p.y - cursor.y);
        if (d < best) { best = d; mode = m; point = p; }
    }
};

}  // namespace

DrDbArc::DrDbArc(DrDbBlock* block, uint64_t id) : DrCentredCurve(block, id, kEntArc) {
    radius = 1.0;
    start = 0.0;
    included = 1.0;
}

void DrDbArc::Register() {
    RegisterEntityClass(kEntArc, [](DrDbBlock* b) -> DrDbEntity* { return DrDbArc::Create(b); });
}

bool DrDbArc::SetRadius(double r) {
    // Written as a negation so that NaN is refused along with radii up to 1e-6.
    if (!(r > 1e-6)) return false;
    // An equal radius is stored again but not reported as a change; the
    // after-effects still run.
    static constexpr DrRecordedFields<DrDbArc> kRadius{{{kIdRadius, [](const DrDbArc& a) { return a.radius; }}},
                                                       [](DrDbArc& a) { a.AfterChange(); }};
    DrRecordedChange change(*this, kRadius);
    radius = r;
    return true;
}

// The report carries the normalised angle that was stored, not the argument. The included angle is
// untouched, so the end point turns with the start.
bool DrDbArc::SetStartAngle(double a) {
    if (SameDouble(a, start)) return false;
    const double old = start;
    start = NormalizeAngle(a);
    if (EntRecordsNothing(*this)) return true;
    ReportPropDouble(*this, kIdStart, old, start);
    AfterChange();
    return true;
}

// False when the angle is unchanged or SetSweep refuses it; in both cases nothing is reported. The
// start stays and the end point moves.
bool DrDbArc::SetArcAngle(double a) {
    if (SameDouble(a, included)) return false;
    const double old = included;
    if (!SetSweep(a)) return false;
    if (EntRecordsNothing(*this)) return true;
    ReportPropDouble(*this, kIdIncluded, old, included);
    AfterChange();
    return true;
}

bool DrDbArc::SetSector(bool on) {
    if (on == sector) return false;
    sector = on;
    // The closed flag mirrors the sector state and is set before the early return, so unrecorded
    // arcs keep the two in step as well.
    SetFlag(kEntFlagClosed, on);
    // A preview's change stays unreported like every other setter's.
    if (EntRecordsNothing(*this)) return true;
    ReportPropBool(*this, kIdSector, !on, on);
    AfterChange();
    return true;
}

// Five doubles and one byte make the 41 bytes of GetGeometrySize. SetGeometry reads the same
// order, so a new field must be added in all three places. The elevations are not part of it.
void DrDbArc::GetGeometry(uint8_t* buffer) const {
    uint8_t* p = buffer;
    SnapPutDoubles(p, {cx, cy, radius, start, included});
    *p = sector ? 1 : 0;
}

void DrDbArc::SetGeometry(const uint8_t* buffer) {
    const uint8_t* p = buffer;
    SnapGetDoubles(p, {&cx, &cy, &radius, &start, &included});
    sector = *p != 0;
}

// The values an undoable edit of the whole arc compares and reports. Each getter yields a double,
// so the sector is given as 1.0 or 0.0.
const DrRecordedFields<DrDbArc> DrDbArc::kRecorded{
    {
        {kIdCx, [](const DrDbArc& a) { return a.cx; }},
        {kIdCy, [](const DrDbArc& a) { return a.cy; }},
        {kIdRadius, [](const DrDbArc& a) { return a.radius; }},
        {kIdStart, [](const DrDbArc& a) { return a.start; }},
        {kIdIncluded, [](const DrDbArc& a) { return a.included; }},
        {kIdSector, [](const DrDbArc& a) { return a.sector ? 1.0 : 0.0; }, true},
    },
    [](DrDbArc& a) { a.AfterChange(); }};

// The change is opened first because it must see the old values; when the points define no arc it
// is cancelled, and the caller gets false. The next two setters follow the same pattern.
bool DrDbArc::SetByCenterStartEnd(const CGePoint& c, const CGePoint& s, const CGePoint& e, bool clockwise) {
    DrRecordedChange change(*this);
    if (!SetCenterStartEnd(c, s, e, clockwise)) {
        change.Cancel();
        return false;
    }
    return true;
}

bool DrDbArc::SetByStartDirEnd(const CGePoint& s, const CGePoint& e, double dir) {
    DrRecordedChange change(*this);
    // The direction comes last in this method's parameters but second in SetStartDirEnd.
    if (!SetStartDirEnd(s, dir, e)) {
        change.Cancel();
        return false;
    }
    return true;
}

bool DrDbArc::SetBy3Points(const CGePoint& s, const CGePoint& m, const CGePoint& e) {
    DrRecordedChange change(*this);
    if (!Set3Points(s, m, e)) {
        change.Cancel();
        return false;
    }
    return true;
}

// Turns the end nearer to p towards p about the fixed centre, keeping the arc's sense; at equal
// distance the end point is taken. The radius follows p only when the start moves. With centre (0,
// 0), radius 10 and a sweep from 0 to pi/2, p = (12, 0) gives radius 12, while p = (-12, 0) keeps
// radius 10 and widens the sweep to pi.
void DrDbArc::MoveClosestEnd(const CGePoint& p) {
    const CGePoint c = GetCenter(), s = GetStartPoint(), e = GetEndPoint();
    const bool ccw = included >= 0;
    const bool moveStart = std::hypot(s.x - p.x, s.y - p.y) < std::hypot(e.x - p.x, e.y - p.y);
    const CGePoint& fixed = moveStart ? e : s;
    const double rho = std::hypot(c.x - (moveStart ? p : s).x, c.y - (moveStart ? p : s).y);
    const double w = moveStart ? std::fabs(SenseSweep(GetAngle(c, p), GetAngle(c, fixed), ccw))
                               : std::fabs(SenseSweep(GetAngle(c, fixed), GetAngle(c, p), ccw));
    // A point on the centre has no direction, and a sweep up to 1e-4 would leave almost no arc.
    // Leaving before the change is opened means there is nothing to cancel.
    if (!(rho > 0.0) || !(w > 1e-4)) return;
    DrRecordedChange change(*this);
    radius = rho;
    start = moveStart ? GetAngle(c, p) : GetAngle(c, s);
    included = ccw ? w : -w;
}

// Uses the point that lies closer to the curve, on either side of it; p2 when both are equally
// close.
void DrDbArc::MoveClosestEndOfTwo(const CGePoint& p1, const CGePoint& p2) {
    MoveClosestEnd(std::fabs(SignedDistance(p1)) < std::fabs(SignedDistance(p2)) ? p1 : p2);
}

void DrDbArc::SetQuiet(const CGePoint& c, double r, double s, double a) {
    cx = c.x;
    cy = c.y;
    radius = r;
    start = NormalizeAngle(s);
    SetSweep(a);
}

// The arc joins the block with the constructor's values, and the geometry is then written straight
// to the fields, so no setter reports it. A radius up to 1e-6 is ignored and leaves 1.0. Callers
// regenerate and report the arc themselves, as Split and Offset do through CurveFinishDerived.
DrDbArc* AddArcTo(DrDbBlock* block, const CGePoint& c, double r, double s, double a) {
    auto* arc = static_cast<DrDbArc*>(AddEntityToBlock(block, DrDbArc::Create(block)));
    if (arc) {
        arc->cx = c.x;
        arc->cy = c.y;
        if (r > 1e-6) arc->radius = r;
        arc->start = NormalizeAngle(s);
        arc->SetSweep(a);
    }
    return arc;
}

DrDbEntity* AddArcPiece(DrDbBlock* block, const CGePoint& center, double radius, double start, double included) {
    return AddArcTo(block, center, radius, start, included);
}

// Adds the pieces beside this arc, which is left unchanged. A piece that cannot be added is
// skipped, so count may be below n; the result is true once at least one was made.
bool DrDbArc::Split(int n, int& count, DrDbEntity*& first) {
    count = 0;
    first = nullptr;
    if (n < 2 || n > 1000) return false;
    const CGePoint c = GetCenter();
    // Arc length of one piece; divided by the radius it is the angle step. Radius 10, included
    // -pi/2 and n = 3 give about 5.236, so steps of 30 degrees clockwise.
    const double g = std::fabs(included) * radius / n;
    const double sign = included >= 0 ? 1.0 : -1.0;
    std::vector<CGePoint> pts(size_t(n) + 1);
    pts[0] = GetStartPoint();
    for (int k = 1; k < n; ++k) pts[size_t(k)] = GetPolarPoint(c, start + sign * k * g / radius, radius);
    // The last point is the arc's own end point rather than a computed step, so rounding does not
    // shift the end of the chain.
    pts[size_t(n)] = GetEndPoint();
    for (int i = 1; i <= n; ++i) {
        const CGePoint& a = pts[size_t(i - 1)];
        const CGePoint& b = pts[size_t(i)];
        // With at least two pieces none spans more than half a turn, so a full circle's pieces do
        // not collapse to a sweep of 0.
        const double w = SenseSweep(GetAngle(c, a), GetAngle(c, b), sign > 0);
        DrDbArc* piece = AddArcTo(GetBlock(), c, std::hypot(a.x - c.x, a.y - c.y), GetAngle(c, a), w);
        if (!piece) continue;
        CurveFinishDerived(*piece, *this);
        if (!first) first = piece;
        ++count;
    }
    return count > 0;
}

// The length runs from the start in the arc's sense, and the angle is the direction of travel
// there. Radius 10, start 0, included -pi/2 and s = 5 give the point at -0.5 and a direction of
// -0.5 - pi/2 before normalising. A length beyond the arc's end is refused.
bool DrDbArc::PointAtLength(double s, CGePoint& point, double& angle) const {
    if (s > std::fabs(included) * radius || !(radius > 0.0)) return false;
    const double sign = included < 0.0 ? -1.0 : 1.0;
    const double a = start + sign * s / radius;
    point = GetPolarPoint(GetCenter(), a, radius);
    angle = NormalizeAngle(a + sign * kGeHalfPi);
    return true;
}

// ReadFromStream must follow this order exactly. The elevations are written only when their flag
// is set, and the reader tests the same flag to know whether they are there.
bool DrDbArc::WriteToStream(CWvStream& s) {
    if (!WriteBase(s)) return false;
    s.WriteDouble(cx);
    s.WriteDouble(cy);
    s.WriteDouble(radius);
    s.WriteDouble(start);
    s.WriteDouble(included);
    s.WriteByte(sector ? 1 : 0);
    if (HasFlag(kEntFlagArcElevation)) {
        s.WriteDouble(m_startZ);
        s.WriteDouble(m_endZ);
    }
    return !s.HasError();
}

bool DrDbArc::ReadFromStream(CWvStream& s) {
    if (!ReadBase(s)) return false;
    const int32_t v = s.m_fileVersion;
    const CGePoint first = ReadFirstPoint(s);
    cx = first.x;
    cy = first.y;
    radius = s.ReadDouble();
    start = NormalizeAngle(s.ReadDouble());
    SetSweep(s.ReadDouble());
    // Older files have no such byte; reading one would shift all that follows.
    sector = v >= kVersionSector ? s.ReadByte() != 0 : false;
    m_startZ = m_endZ = 0.0f;
    if (HasFlag(kEntFlagArcElevation)) {
        m_startZ = float(s.ReadDouble());
        m_endZ = float(s.ReadDouble());
    }
    // Set again from the sector just read, so the flag agrees with the geometry whatever the base
    // data held.
    SetFlag(kEntFlagClosed, sector);
    return !s.HasError();
}

// The geometry is copied field by field without setters, so the copy itself reports nothing. Null
// when the clone cannot be placed.
DrDbEntity* DrDbArc::CloneInto(const DrCreateContext& at) {
    auto* arc = static_cast<DrDbArc*>(PlaceClone(at, Create(at.block)));
    if (!arc) return nullptr;
    arc->cx = cx;
    arc->cy = cy;
    arc->radius = radius;
    arc->start = start;
    arc->included = included;
    arc->sector = sector;
    return arc;
}

void DrDbArc::Tessellate(CDispBuffer& buffer) {
    // A nonzero count means that the finest table would show visible chords. The points then go
    // into a vector, since a full turn may need up to 16384 of them.
    if (const int fine = CurveFinePointCount(buffer, radius)) {
        // The arc's share of the full-turn count: 629 points and a sweep of pi/2 give 157.25, so
        // 158 steps and 159 points. At least two steps keep a short arc from becoming a single
        // chord.
        const int steps = std::max(2, int(std::ceil(fine * std::fabs(included) / kGeTwoPi)));
        std::vector<CGePoint> pts;
        pts.reserve(size_t(steps) + 2);
        for (int j = 0; j <= steps; ++j) {
            const double a = start + j * included / steps;
            pts.push_back({cx + radius * std::cos(a), cy + radius * std::sin(a)});
        }
        // Adding the centre makes the closed outline a pie slice; the reserve above leaves room
        // for it.
        if (sector) pts.push_back(GetCenter());
        CurveEmitPart(buffer, pts.data(), pts.size(), sector ? CurveClosedKind(*this) : 0);
        return;
    }
    const int n = CurvePointCount(buffer, radius, SettingsOf(*this).circleResolution, kArcThresholds);
    CGePoint pts[kArcMaxPoints];
    const uint64_t m = GetPoints(pts, n, true);
    CurveEmitPart(buffer, pts, m, sector ? CurveClosedKind(*this) : 0);
}

// The extents call is qualified because the entity base has a GetExtents of its own, which HitRect
// uses to get the entity's box.
double DrDbArc::Regen() {
    ClearRegenMark();
    CGeRect r;
    CGeArc::GetExtents(r);
    return SetExtents(r);
}

// A box wholly inside the rectangle is a hit in both modes. Otherwise only a crossing selection
// can succeed, and the cheap box overlap is tested before the exact curve test.
bool DrDbArc::HitRect(const CGeRect& rect, bool crossing, bool) {
    const CGeRect& e = DrDbBoundedEntity::GetExtents();
    if (e.xmin >= rect.xmin && e.xmax <= rect.xmax && e.ymin >= rect.ymin && e.ymax <= rect.ymax) return true;
    return crossing && e.Overlaps(rect) && CGeArc::HitRect(rect, false);
}

// Each requested mode offers its points and the closest to the cursor wins. The order of the
// blocks decides ties: an end point that is also a quadrant is returned as an end snap.
bool DrDbArc::GetSnap(DrSnapRequest& q) {
    CGeArc g = *this;
    // Too small a radius or sweep gives no usable angle range, so the copy g is replaced by an arc
    // of one radian. Only the range tests use g; the points come from the real centre and radius.
    if (!(g.radius > 0.0) || !(std::fabs(g.included) > 1e-4)) {
        g = CGeArc{};
        g.radius = 1.0;
        g.included = 1.0;
    }
    const CGePoint c = GetCenter();
    const double r = radius;
    Candidate best;
    if (q.modes & kSnapEnd) {
        best.Offer(kSnapEnd, GetStartPoint(), q.cursor);
        best.Offer(kSnapEnd, GetEndPoint(), q.cursor);
    }
    if (q.modes & kSnapMiddle) best.Offer(kSnapMiddle, GetPolarPoint(c, start + included / 2, r), q.cursor);
    if (q.modes & kSnapCentre) best.Offer(kSnapCentre, c, q.cursor);
    if (q.modes & kSnapQuadrant) {
        const CGePoint quads[4] = {{c.x + r, c.y}, {c.x, c.y + r}, {c.x - r, c.y}, {c.x, c.y - r}};
        for (const CGePoint& p : quads)
            if (g.ContainsAngle(p)) best.Offer(kSnapQuadrant, p, q.cursor);
    }
    if (q.modes & kSnapNearest) {
        // Within the arc's range the cursor is projected along the radius onto the curve. Outside
        // it the nearest point is an end, which counts only if it lies within the aperture.
        if (g.ContainsAngle(q.cursor)) {
            best.Offer(kSnapNearest, GetPolarPoint(c, GetAngle(c, q.cursor), r), q.cursor);
        } else {
            for (const CGePoint& p : {GetStartPoint(), GetEndPoint()})
                if (std::hypot(p.x - q.cursor.x, p.y - q.cursor.y) <= q.aperture) best.Offer(kSnapNearest, p, q.cursor);
        }
    }
    if (q.modes & kSnapPerpendicular) {
        if (q.hasBase) {
            // The line from the base through the centre meets the circle at right angles twice;
            // the radius -r gives the far side. A foot on the base itself is dropped, as it would
            // define no line.
            const double th = GetAngle(c, q.base);
            for (const CGePoint& p : {GetPolarPoint(c, th, r), GetPolarPoint(c, th, -r)})
                if (std::hypot(p.x - q.base.x, p.y - q.base.y) > 1e-7 && g.ContainsAngle(p))
                    best.Offer(kSnapPerpendicular, p, q.cursor);
        } else if (best.mode == 0) {
            // Without a base point no foot can be found yet, so the request gets the mode with the
            // cursor as its point. This happens only if no other snap was found; best stays empty,
            // so the return value is still false.
            q.resultMode = kSnapPerpendicular;
            q.resultEntity = this;
            q.resultPoint = q.cursor;
        }
    }
    if (q.modes & kSnapTangent) {
        if (q.hasBase) {
            const double d = std::hypot(c.x - q.base.x, c.y - q.base.y);
            // No tangent exists from inside the circle. For radius 3 and distance 5 the tangent
            // length t is about 4 and phi about 0.6435, turned to both sides of the direction to
            // the centre.
            if (d > r) {
                const double rho = 0.9999 * r;
                const double t = std::sqrt(d * d - rho * rho);
                const double phi = std::atan(rho / t);
                const double th = GetAngle(q.base, c);
                for (const CGePoint& p : {GetPolarPoint(q.base, th + phi, t), GetPolarPoint(q.base, th - phi, t)})
                    if (g.ContainsAngle(p)) best.Offer(kSnapTangent, p, q.cursor);
            }
        } else if (best.mode == 0) {
            q.resultMode = kSnapTangent;
            q.resultEntity = this;
            q.resultPoint = q.cursor;
        }
    }
    if (best.mode == 0) return false;
    q.resultMode = best.mode;
    q.resultPoint = best.point;
    q.resultDistance = best.best;
    q.resultEntity = this;
    return true;
}

// The indices are shared with MoveGrip: 0 to 2 are start, middle and end, 3 the centre, 4 the
// rotation, 5 and 6 stretch an end along the circle, and 7 sets the radius.
bool DrDbArc::GetGripPoint(int i, DrGrip& grip) {
    const CGePoint c = GetCenter();
    grip.kind = 0;
    switch (i) {
        case 0: grip.point = GetStartPoint(); break;
        case 1: grip.point = GetPolarPoint(c, start + included / 2, radius); break;
        case 2: grip.point = GetEndPoint(); break;
        case 3: grip.point = c; break;
        case 4: grip.point = c; grip.kind = 1; grip.angle = start; break;
        case 5: grip.point = GetStartPoint(); grip.kind = 2; grip.angle = start; break;
        case 6: grip.point = GetEndPoint(); grip.kind = 2; grip.angle = GetEndAngle(); break;
        case 7:
            // At a third of the sweep this grip stays clear of the middle grip at one half.
            grip.point = GetPolarPoint(c, start + 0.33 * included, radius);
            grip.kind = 6;
            grip.angle = start + 0.33 * included;
            grip.value = radius;
            break;
        default: return false;
    }
    // The grips from 5 on are measured from the centre; the others refer to their own point.
    grip.refPoint = (i >= 5) ? c : grip.point;
    return true;
}

// The points are taken before any setter runs, because each setter changes what they are derived
// from. Grips 0 to 2 refit the arc through three points, so centre and radius may change; the
// others keep the radius or the centre.
bool DrDbArc::MoveGrip(int i, const CGePoint& p, uint32_t) {
    const CGePoint c = GetCenter(), s = GetStartPoint(), e = GetEndPoint();
    const CGePoint m = GetPolarPoint(c, start + included / 2, radius);
    const bool ccw = included >= 0;
    switch (i) {
        case 0: return SetBy3Points(p, m, e);
        case 1: return SetBy3Points(s, p, e);
        case 2: return SetBy3Points(s, m, p);
        case 3: SetCenter(p); return true;
        // The rotation grip turns the start to the drag's direction from the centre.
        case 4: SetStartAngle(GetAngle(c, p)); return true;
        // Turning the start carries the end along, so the sweep is then measured again to the
        // end's former direction. Start 0 and included pi/2 dragged to pi/6 become start pi/6 and
        // included pi/3.
        case 5: {
            const double dp = GetAngle(c, p);
            SetStartAngle(dp);
            SetArcAngle(SenseSweep(dp, GetAngle(c, e), ccw));
            return true;
        }
        // The sweep keeps its sense: a counter-clockwise arc from 0 dragged to 3pi/2 gets 3pi/2,
        // not -pi/2.
        case 6: SetArcAngle(SenseSweep(GetAngle(c, s), GetAngle(c, p), ccw)); return true;
        case 7: SetRadius(std::hypot(p.x - c.x, p.y - c.y)); return true;
        default: return false;
    }
}

void DrDbArc::Move(double dx, double dy) { CurveMoveCentre(*this, cx, cy, dx, dy, {kIdCx, kIdCy}); }

// A factor of 0 would collapse the arc, so the call does nothing. A null base stands for a default
// CGePoint, as in Rotate.
void DrDbArc::Scale(const CGePoint* base, double sx, double sy) {
    if (sx == 0.0 || sy == 0.0) return;
    DrRecordedChange change(*this);
    CGeArc::Scale(base ? *base : CGePoint{}, sx, sy);
}

// Turns the centre about the base and adds the angle to the start; the included angle is relative
// to the start and stays. Returns the angle applied.
double DrDbArc::Rotate(const CGePoint* base, double angle) {
    if (angle == 0.0) return 0.0;
    DrRecordedChange change(*this);
    CGePoint c = GetCenter();
    RotatePoint(c, base ? *base : CGePoint{}, angle);
    cx = c.x;
    cy = c.y;
    start = NormalizeAngle(start + angle);
    return angle;
}

// A reflection reverses the sense, so the included angle changes sign, and the start is measured
// again from the mirrored points. Start 0 and included pi/2, mirrored in a vertical line through
// the centre, become start pi and included -pi/2.
void DrDbArc::Mirror(const CGeLine& line) {
    DrRecordedChange change(*this);
    CGePoint s = GetStartPoint(), c = GetCenter();
    MirrorPoint(s, line);
    MirrorPoint(c, line);
    cx = c.x;
    cy = c.y;
    start = GetAngle(c, s);
    included = -included;
}

// A positive distance enlarges the radius whatever the arc's sense. Radius 5 with distance -5
// leaves no arc and returns false, as does a locked arc.
bool DrDbArc::Offset(double distance, int& count, DrDbEntity*& made) {
    count = 0;
    made = nullptr;
    if (IsLocked()) return false;
    if (!(radius + distance > 0.0)) return false;
    DrDbArc* arc = AddArcTo(GetBlock(), GetCenter(), radius + distance, start, included);
    if (!arc) return false;
    CurveFinishDerived(*arc, *this);
    count = 1;
    made = arc;
    return true;
}

// The row order is the order shown. The bound 15 must match GetPropCount, and 14 is the sector
// row, the one with choices instead of an edit field. Rows with flag 1 are derived values that
// have no setter in kProps.
bool DrDbArc::GetPropRow(int row, DrPropRowDef& def) {
    struct Row { int id; const char16_t* key; uint32_t flags; };
    static const Row rows[] = {
        {0, u"PROP_ARC", 0},           {kIdCx, u"PROP_XCEN", 0},       {kIdCy, u"PROP_YCEN", 0},
        {kIdSx, u"PROP_XSTA", 1},      {kIdSy, u"PROP_YSTA", 1},       {kIdEx, u"PROP_XEND", 1},
        {kIdEy, u"PROP_YEND", 1},      {kIdRadius, u"PROP_RADIUS", 0}, {kIdStart, u"PROP_ANGSTA", 0},
        {kIdIncluded, u"PROP_ANGARC", 0}, {kIdEndAngle, u"PROP_ANGEND", 1}, {kIdLength, u"PROP_ARC_LEN", 1},
        {kIdChord, u"PROP_ARC_CHLEN", 1}, {kIdArea, u"PROP_AREA", 1},   {kIdSector, u"PROP_SECTOR", 0},
    };
    if (row < 0 || row >= 15) return false;
    if (row == 0) {
        CurveHeadingRow(def, rows[0].key);
        return true;
    }
    def.Set(rows[row].id, row == 14 ? DrPropRowDef::kChoice : DrPropRowDef::kEdit, rows[row].key, rows[row].flags);
    if (row == 14) CurveYesNoChoices(def);
    return true;
}

// Reads and writes the properties by id. A null setter marks a value derived from the geometry.
// Setters return 1 even when the value is unchanged; only the radius returns 0, when SetRadius
// refuses it.
const DrPropEntry<DrDbArc> DrDbArc::kProps[] = {
    {kIdCx, DrPropForm::kLength, [](DrDbArc& a) { return a.cx; },
     [](DrDbArc& a, double v) { a.SetCenterX(v); return 1; }},
    {kIdCy, DrPropForm::kLength, [](DrDbArc& a) { return a.cy; },
     [](DrDbArc& a, double v) { a.SetCenterY(v); return 1; }},
    {kIdRadius, DrPropForm::kLength, [](DrDbArc& a) { return a.radius; },
     [](DrDbArc& a, double v) { return a.SetRadius(v) ? 1 : 0; }},
    {kIdStart, DrPropForm::kAngle, [](DrDbArc& a) { return a.start; },
     [](DrDbArc& a, double v) { a.SetStartAngle(v); return 1; }},
    {kIdIncluded, DrPropForm::kAngleRaw, [](DrDbArc& a) { return a.included; },
     [](DrDbArc& a, double v) { a.SetArcAngle(v); return 1; }},
    {kIdEndAngle, DrPropForm::kAngle, [](DrDbArc& a) { return a.GetEndAngle(); }, nullptr},
    {kIdSx, DrPropForm::kLength, [](DrDbArc& a) { return a.GetStartPoint().x; }, nullptr},
    {kIdSy, DrPropForm::kLength, [](DrDbArc& a) { return a.GetStartPoint().y; }, nullptr},
    {kIdEx, DrPropForm::kLength, [](DrDbArc& a) { return a.GetEndPoint().x; }, nullptr},
    {kIdEy, DrPropForm::kLength, [](DrDbArc& a) { return a.GetEndPoint().y; }, nullptr},
    {kIdLength, DrPropForm::kLength, [](DrDbArc& a) { return std::fabs(a.included) * a.radius; }, nullptr},
    {kIdChord, DrPropForm::kLength, [](DrDbArc& a) { return a.GetChordLength(); }, nullptr},
    {kIdArea, DrPropForm::kLength, [](DrDbArc& a) { return a.GetSegmentArea(); }, nullptr},
    {kIdSector, DrPropForm::kFlag, [](DrDbArc& a) { return a.sector ? 1.0 : 0.0; },
     [](DrDbArc& a, double v) { a.SetSector(v != 0.0); return 1; }},
    // Values only: the elevations (kept, not reported), the middle point and the direction.
    {kIdStartZ, DrPropForm::kNumber, [](DrDbArc& a) { return double(a.m_startZ); },
     [](DrDbArc& a, double v) { a.StoreElevation(a.m_startZ, v); return 1; }, kPropRowNoText | kPropRowNoUndo},
    {kIdEndZ, DrPropForm::kNumber, [](DrDbArc& a) { return double(a.m_endZ); },
     [](DrDbArc& a, double v) { a.StoreElevation(a.m_endZ, v); return 1; }, kPropRowNoText | kPropRowNoUndo},
    {kIdMx, DrPropForm::kNumber, [](DrDbArc& a) { return a.GetMidPoint().x; }, nullptr, kPropRowNoText},
    {kIdMy, DrPropForm::kNumber, [](DrDbArc& a) { return a.GetMidPoint().y; }, nullptr, kPropRowNoText},
    {kIdCcw, DrPropForm::kFlag, [](DrDbArc& a) { return a.included >= 0 ? 1.0 : 0.0; }, nullptr, kPropRowNoText},
};

// The single instantiation behind the header's extern template declaration, placed after kProps is
// defined.
template class DrTableEntity<DrDbArc>;

CGePoint DrDbArc::GetMidPoint() const { return GetPolarPoint(GetCenter(), start + included / 2, radius); }

// field is one of the two elevations, so it must be stored before the flag is worked out. Once
// both are 0 the flag is cleared and WriteToStream leaves them out.
void DrDbArc::StoreElevation(float& field, double z) {
    field = float(z);
    SetFlag(kEntFlagArcElevation, m_startZ != 0.0f || m_endZ != 0.0f);
}

bool DrDbArc::Explode() {
    int count = 0;
    DrDbEntity* made = nullptr;
    return ExplodeToPolyline(count, made);
}

// Works only while the drawing's explodeArcs setting is on. The points follow the drawing's circle
// resolution, not the view, so the result does not depend on the zoom. A sector gives a closed
// polyline, and this arc itself is left in place.
bool DrDbArc::ExplodeToPolyline(int& count, DrDbEntity*& made) {
    count = 0;
    made = nullptr;
    const DrDrawingSettings& st = SettingsOf(*this);
    if (!st.explodeArcs) return false;
    CGePoint pts[kArcMaxPoints];
    const uint64_t n = GetPoints(pts, st.circleResolution, true);
    made = CurveMakePolyline(*this, pts, n, sector);
    if (!made) return false;
    count = 1;
    return true;
}
