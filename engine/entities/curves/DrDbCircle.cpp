/*
 * Implements a circle held as centre, radius, start angle and drawing direction. The last two do
 * not alter the shape, but they decide where point lists, splits and measured lengths begin and
 * which way they run. SetRadius reports a single value, while the other edits of size and position
 * wrap direct writes in a DrRecordedChange. Regen stores a box computed from centre and radius,
 * and HitRect depends on that box being current. Split, Offset and ExplodeToPolyline leave this
 * circle's fields alone and build new entities from them.
 */
#include "entities/curves/DrDbCircle.h"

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
#include "database/aids/DrSelSettings.h"
#include "database/undo/DrUndoList.h"
#include "entities/basic/DrPropTable.h"
#include "entities/basic/DrPropText.h"
#include "entities/curves/CurveSupport.h"
#include "entities/curves/DrDbArc.h"
#include "geometry/CGePolyline.h"
#include "geometry/CGeRect.h"
#include "geometry/CGeVertex.h"
#include "geometry/GeAngle.h"
#include "base/SnapshotBytes.h"
#include "database/entity/DrEntPropIds.h"
#include "database/drawing/DrDrawingFileFormat.h"
#include "database/entity/DrEntityCreate.h"
#include "database/undo/DrRecordedChange.h"

namespace {

// Edges that touch count as inside.
bool Inside(const CGeRect& e, const CGeRect& r) {
    return e.xmin >= r.xmin && e.xmax <= r.xmax && e.ymin >= r.ymin && e.ymax <= r.ymax;
}

}  // namespace

// The radius starts at 1, a valid size that stays in place wherever later code declines to store a
// bad one, as AddCircleTo and ReadFromStream do.
DrDbCircle::DrDbCircle(DrDbBlock* block, uint64_t id) : DrCentredCurve(block, id, kEntCircle) {
    radius = 1.0;
    SetFlag(kEntFlagClosed, true);
}

void DrDbCircle::Register() {
    RegisterEntityClass(kEntCircle, [](DrDbBlock* b) -> DrDbEntity* { return DrDbCircle::Create(b); });
}

bool DrDbCircle::SetRadius(double r) {
    // The negated test turns away NaN along with zero, negative and tiny radii. An unchanged
    // radius also returns false, so false does not always mean a bad value.
    if (!(r > 1e-6) || SameDouble(r, radius)) return false;
    const double old = radius;
    radius = r;
    // An entity that records nothing gets the bare value: no hatch update, no report and no
    // regeneration mark.
    if (EntRecordsNothing(*this)) return true;
    UpdateHatchesBoundedBy(this);
    ReportPropDouble(*this, kIdRadius, old, r);
    MarkRegen();
    return true;
}

// Treats the length as the circumference and solves for the radius, so a length of 6.2832 gives a
// radius of about 1.
bool DrDbCircle::SetLength(double length) {
    if (!(length > 1e-6)) return false;
    DrRecordedChange change(*this);
    radius = length / (2 * kGePi);
    return true;
}

// Solves area = pi * r * r for the radius; an area of 12.566 gives about 2.
bool DrDbCircle::SetArea(double area) {
    if (!(area > 1e-6)) return false;
    DrRecordedChange change(*this);
    radius = std::sqrt(area / kGePi);
    return true;
}

// Uses fixed offsets 0, 8 and 16, 24 bytes in all, which SetGeometry must mirror. Start angle and
// direction are not part of the snapshot, so restoring one keeps the current values.
void DrDbCircle::GetGeometry(uint8_t* b) const {
    SnapSetDoubleAt(b, cx);
    SnapSetDoubleAt(b + 8, cy);
    SnapSetDoubleAt(b + 16, radius);
}

void DrDbCircle::SetGeometry(const uint8_t* b) {
    cx = SnapDoubleAt(b);
    cy = SnapDoubleAt(b + 8);
    radius = SnapDoubleAt(b + 16);
}

// Lists the values an operation records; AfterChange is the callback that goes with them.
const DrRecordedFields<DrDbCircle> DrDbCircle::kRecorded{{
                                                             {kIdCx, [](const DrDbCircle& c) { return c.cx; }},
                                                             {kIdCy, [](const DrDbCircle& c) { return c.cy; }},
                                                             {kIdRadius, [](const DrDbCircle& c) { return c.radius; }},
                                                         },
                                                         [](DrDbCircle& c) { c.AfterChange(); }};

// Adds a circle to the block and fills it by direct writes. A radius of 1e-6 or less is ignored
// and leaves the constructor's 1. The result is null if the circle could not be added.
DrDbCircle* AddCircleTo(DrDbBlock* block, const CGePoint& c, double r) {
    auto* circle = static_cast<DrDbCircle*>(AddEntityToBlock(block, DrDbCircle::Create(block)));
    if (circle) {
        circle->cx = c.x;
        circle->cy = c.y;
        if (r > 1e-6) circle->radius = r;
    }
    return circle;
}

// Divides the circle into n equal arcs, starting at the start angle and following the drawing
// direction. An arc that cannot be made is skipped, so count may be lower than n, and first is the
// earliest one that was made.
bool DrDbCircle::Split(int n, int& count, DrDbEntity*& first) {
    count = 0;
    first = nullptr;
    if (n < 2 || n > 1000) return false;
    const CGePoint c = GetCenter();
    const double step = (m_clockwise ? -2.0 : 2.0) * kGePi / n;
    std::vector<CGePoint> pts(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) pts[size_t(k)] = GetPolarPoint(c, m_startAngle + k * step, radius);
    for (int i = 1; i <= n; ++i) {
        const CGePoint& a = pts[size_t(i - 1)];
        // The modulo wraps the last piece back to the first point: with n = 4, piece 4 runs from
        // point 3 to point 0.
        const CGePoint& b = pts[size_t(i % n)];
        const double da = GetAngle(c, a), db = GetAngle(c, b);
        double w = m_clockwise ? da - db : db - da;
        // A piece that passes angle zero comes out negative: from 270 to 0 degrees gives -270, and
        // a full turn added makes the right 90.
        if (w < 0) w += 2 * kGePi;
        // AddArcTo takes a signed sweep, so w, positive up to here, is negated for a clockwise
        // circle.
        DrDbArc* piece = AddArcTo(GetBlock(), c, std::hypot(a.x - c.x, a.y - c.y), da, m_clockwise ? -w : w);
        if (!piece) continue;
        CurveFinishDerived(*piece, *this);
        if (!first) first = piece;
        ++count;
    }
    return count > 0;
}

// The length along runs the other way round from the one PointAtLength
// walks: counter-clockwise for a clockwise circle.
double DrDbCircle::MeasureDistance(const CGePoint& p, CGePoint& nearest, double& along) const {
    const CGePoint centre = GetCenter();
    // A point exactly at the centre has no direction, so the start angle stands in and the nearest
    // point becomes the start of the outline.
    const double toP = PointDistance(centre, p) > 0.0 ? ::GetAngle(centre, p) : GetStartAngle();
    nearest = GetPolarPoint(centre, toP, radius);
    double swept = IsClockwise() ? toP - GetStartAngle() : GetStartAngle() - toP;
    // The remainder keeps the sign of swept, hence the extra turn for negative values.
    // Counter-clockwise from angle 0 with radius 2, a point at 90 degrees gives -90, then 270, so
    // along is about 9.42.
    swept = std::fmod(swept, kGeTwoPi);
    if (swept < 0.0) swept += kGeTwoPi;
    along = radius * swept;
    return PointDistance(p, nearest);
}

// Converts a length to an angle by dividing by the radius, and returns the direction of travel
// there. Counter-clockwise from 0 with radius 2, a length of 3.1416 arrives at 90 degrees, heading
// 180. Lengths beyond one full circumference are refused; negative ones walk backwards from the
// start.
bool DrDbCircle::PointAtLength(double s, CGePoint& point, double& angle) const {
    if (s > kGeTwoPi * radius || !(radius > 0.0)) return false;
    const double sign = IsClockwise() ? -1.0 : 1.0;
    const double a = GetStartAngle() + sign * s / radius;
    point = GetPolarPoint(GetCenter(), a, radius);
    angle = a + sign * kGeHalfPi;
    return true;
}

// Start angle and direction come last because ReadFromStream expects them only from kMinNewVersion
// on; the order of the two methods must agree.
bool DrDbCircle::WriteToStream(CWvStream& s) {
    if (!WriteBase(s)) return false;
    s.WriteDouble(cx);
    s.WriteDouble(cy);
    s.WriteDouble(radius);
    s.WriteDouble(m_startAngle);
    s.WriteByte(m_clockwise ? 1 : 0);
    return !s.HasError();
}

bool DrDbCircle::ReadFromStream(CWvStream& s) {
    if (!ReadBase(s)) return false;
    const int32_t v = s.m_fileVersion;
    const CGePoint first = ReadFirstPoint(s);
    cx = first.x;
    cy = first.y;
    const double r = s.ReadDouble();
    // A radius that is not positive is passed over and the one already held stays, but the value
    // has still been consumed, so the stream remains in step.
    if (r > 0.0) radius = r;
    // Reset before the version test, so an older file gives a counter-clockwise circle from angle
    // zero whatever the object held before.
    m_startAngle = 0.0;
    m_clockwise = false;
    if (v >= kMinNewVersion) {
        m_startAngle = s.ReadDouble();
        m_clockwise = s.ReadByte() != 0;
    }
    // Set after ReadBase, so the circle ends up closed whatever the base part did to its flags.
    SetFlag(kEntFlagClosed, true);
    return !s.HasError();
}

DrDbEntity* DrDbCircle::CloneInto(const DrCreateContext& at) {
    auto* c = static_cast<DrDbCircle*>(PlaceClone(at, Create(at.block)));
    if (!c) return nullptr;
    c->cx = cx;
    c->cy = cy;
    // A source radius that is not positive is not copied, and the clone keeps the constructor's 1.
    if (radius > 0.0) c->radius = radius;
    c->m_startAngle = m_startAngle;
    c->m_clockwise = m_clockwise;
    return c;
}

void DrDbCircle::Tessellate(CDispBuffer& buffer) {
    // A non-zero count selects the fine path, whose points go in a heap array because their number
    // is not tied to the fixed table size. The extra slot takes the repeated first point.
    if (const int fine = CurveFinePointCount(buffer, radius)) {
        std::vector<CGePoint> pts(size_t(fine) + 1);
        const uint64_t m = CGeCircle::GetPoints(pts.data(), fine, m_startAngle, m_clockwise);
        CurveEmitPart(buffer, pts.data(), m, CurveClosedKind(*this));
        return;
    }
    // The ordinary path picks its count from the radius, the drawing's resolution setting and the
    // thresholds. The stack array has a fixed size, so those thresholds must keep the points
    // within kCircleMaxPoints.
    const int n = CurvePointCount(buffer, radius, SettingsOf(*this).circleResolution, kCircleThresholds);
    CGePoint pts[kCircleMaxPoints];
    uint64_t m = CGeCircle::GetPoints(pts, n, m_startAngle, m_clockwise);
    // The repeated first point closes the table outline; a closed part needs it not.
    if (m == uint64_t(n) + 1) m = uint64_t(n);
    CurveEmitPart(buffer, pts, m, CurveClosedKind(*this));
}

// The box comes straight from centre and radius, so it is exact and does not vary with how finely
// the circle is drawn.
double DrDbCircle::Regen() {
    ClearRegenMark();
    CGeRect r{cx - radius, cy - radius, cx + radius, cy + radius};
    return SetExtents(r);
}

// Tries the cheapest test first: box within the rectangle, then the curve itself for crossing
// picks, then the interior for point picks.
bool DrDbCircle::HitRect(const CGeRect& rect, bool crossing, bool pointPick) {
    const CGeRect& e = GetExtents();
    if (Inside(e, rect)) return true;
    if (crossing && e.Overlaps(rect) && CGeCircle::HitRect(rect, pointPick)) return true;
    // With this setting on, a pick inside the circle counts although it misses the curve. The
    // middle of the rectangle stands for the picked point, and the box comparison spares most far
    // points the distance calculation. If only filled shapes qualify, an unfilled circle is still
    // refused.
    if (pointPick && SelSettings().pickInPolygon) {
        const CGePoint m{(rect.xmin + rect.xmax) / 2, (rect.ymin + rect.ymax) / 2};
        if (m.x > e.xmin && m.x < e.xmax && m.y > e.ymin && m.y < e.ymax && std::hypot(m.x - cx, m.y - cy) < radius)
            return !(SelSettings().pickInFilledPolygonOnly && !HasFlag(kEntFlagFilled));
    }
    return false;
}

// Gathers candidate points for the requested modes and keeps the one nearest the cursor.
// Perpendicular and tangent need a base point; without one they only mark this circle in the
// request.
bool DrDbCircle::GetSnap(DrSnapRequest& q) {
    const CGePoint c = GetCenter();
    const double r = radius;
    double best = 1e15;
    int mode = 0;
    CGePoint point;
    auto offer = [&](int m, const CGePoint& p) {
        const double d = std::hypot(p.x - q.cursor.x, p.y - q.cursor.y);
        // The strict comparison lets the earlier offer win a tie, so the order of the blocks below
        // sets the priority.
        if (d < best) { best = d; mode = m; point = p; }
    };
    bool marked = false;
    if (q.modes & kSnapCentre) offer(kSnapCentre, c);
    if (q.modes & kSnapQuadrant) {
        offer(kSnapQuadrant, {c.x + r, c.y});
        offer(kSnapQuadrant, {c.x - r, c.y});
        offer(kSnapQuadrant, {c.x, c.y + r});
        offer(kSnapQuadrant, {c.x, c.y - r});
    }
    if (q.modes & kSnapNearest) offer(kSnapNearest, GetPolarPoint(c, GetAngle(c, q.cursor), r));
    // The line from the base through the centre meets the circle twice, and the negative radius
    // gives the second point. For radius 2 about the origin and base (5,0), the candidates are
    // (2,0) and (-2,0). The second is left out when the base already lies on it.
    if (q.modes & kSnapPerpendicular) {
        if (q.hasBase) {
            const double a = GetAngle(c, q.base);
            if (std::hypot(q.base.x - c.x, q.base.y - c.y) > 1e-7) offer(kSnapPerpendicular, GetPolarPoint(c, a, r));
            const CGePoint far = GetPolarPoint(c, a, -r);
            if (std::hypot(q.base.x - far.x, q.base.y - far.y) > 1e-7) offer(kSnapPerpendicular, far);
        } else {
            q.resultMode = kSnapPerpendicular;
            marked = true;
        }
    }
    if (q.modes & kSnapTangent) {
        if (q.hasBase) {
            const double d = std::hypot(c.x - q.base.x, c.y - q.base.y);
            // No tangent is offered from a base inside or on the circle. Otherwise base, centre
            // and touch point form a right triangle: at distance 5 with radius 3, the tangent
            // length t is 4 and phi about 36.87 degrees to either side of the line to the centre.
            if (d > r) {
                const double t = std::sqrt(d * d - r * r);
                const double phi = std::atan(r / t);
                const double th = GetAngle(q.base, c);
                offer(kSnapTangent, GetPolarPoint(q.base, th + phi, t));
                offer(kSnapTangent, GetPolarPoint(q.base, th - phi, t));
            }
        } else {
            q.resultMode = kSnapTangent;
            marked = true;
        }
    }
    // The mark uses the cursor as its point. If another mode made an offer, the assignments below
    // replace it; if not, the method returns false but the request keeps the mode, entity and
    // point set here.
    if (marked) {
        q.resultEntity = this;
        q.resultPoint = q.cursor;
    }
    if (mode == 0) return false;
    q.resultMode = mode;
    q.resultPoint = point;
    q.resultDistance = best;
    q.resultEntity = this;
    return true;
}

// Grip 0 is the centre; 1 to 4 lie at +x, -x, +y and -y, the same numbering MoveGrip expects.
bool DrDbCircle::GetGripPoint(int i, DrGrip& grip) {
    const CGePoint pts[5] = {{cx, cy}, {cx + radius, cy}, {cx - radius, cy}, {cx, cy + radius}, {cx, cy - radius}};
    if (i < 0 || i > 4) return false;
    grip.point = grip.refPoint = pts[i];
    grip.kind = 0;
    return true;
}

bool DrDbCircle::MoveGrip(int i, const CGePoint& p, uint32_t) {
    if (i == 0) SetCenter(p);
    else if (i >= 1 && i <= 4) SetRadius(std::hypot(p.x - cx, p.y - cy));
    else return false;
    return true;
}

void DrDbCircle::Move(double dx, double dy) {
    if (dx == 0.0 && dy == 0.0) return;
    DrRecordedChange change(*this);
    cx += dx;
    cy += dy;
}

void DrDbCircle::Scale(const CGePoint* base, double sx, double sy) {
    if (sx == 1.0 && sy == 1.0) return;
    if (sx == 0.0 || sy == 0.0) return;
    DrRecordedChange change(*this);
    const CGePoint b = base ? *base : CGePoint{};
    cx = b.x + (cx - b.x) * sx;
    cy = b.y + (cy - b.y) * sy;
    radius *= sx != sy ? std::fmin(std::fabs(sx), std::fabs(sy)) : std::fabs(sx);
}

double DrDbCircle::Rotate(const CGePoint* base, double angle) {
    if (angle == 0.0) return 0.0;
    DrRecordedChange change(*this);
    CGePoint c = GetCenter();
    RotatePoint(c, base ? *base : CGePoint{}, angle);
    cx = c.x;
    cy = c.y;
    return angle;
}

void DrDbCircle::Mirror(const CGeLine& line) {
    DrRecordedChange change(*this);
    CGePoint c = GetCenter();
    MirrorPoint(c, line);
    cx = c.x;
    cy = c.y;
}

bool DrDbCircle::Offset(double distance, int& count, DrDbEntity*& made) {
    count = 0;
    made = nullptr;
    if (IsLocked()) return false;
    if (!(radius + distance > 0.0)) return false;
    DrDbCircle* c = AddCircleTo(GetBlock(), GetCenter(), radius + distance);
    if (!c) return false;
    CurveFinishDerived(*c, *this);
    count = 1;
    made = c;
    return true;
}

bool DrDbCircle::GetPropRow(int row, DrPropRowDef& def) {
    static const struct { int id; const char16_t* key; } rows[] = {
        {0, u"PROP_CIRCLE"}, {kIdCx, u"PROP_XCEN"}, {kIdCy, u"PROP_YCEN"}, {kIdRadius, u"PROP_RADIUS"},
        {kIdDiameter, u"PROP_DIAM"}, {kIdLength, u"PROP_LENGTH"}, {kIdArea, u"PROP_AREA"},
    };
    if (row < 0 || row >= 7) return false;
    if (row == 0) {
        CurveHeadingRow(def, rows[0].key);
        return true;
    }
    def.Set(rows[row].id, DrPropRowDef::kEdit, rows[row].key, 0);
    return true;
}

const DrPropEntry<DrDbCircle> DrDbCircle::kProps[] = {
    {kIdCx, DrPropForm::kLength, [](DrDbCircle& c) { return c.cx; },
     [](DrDbCircle& c, double v) { c.SetCenterX(v); return 1; }},
    {kIdCy, DrPropForm::kLength, [](DrDbCircle& c) { return c.cy; },
     [](DrDbCircle& c, double v) { c.SetCenterY(v); return 1; }},
    {kIdRadius, DrPropForm::kLength, [](DrDbCircle& c) { return c.radius; },
     [](DrDbCircle& c, double v) { return c.SetRadius(v) ? 1 : 0; }},
    // Derived sizes: set through the radius, which undo restores.
    {kIdDiameter, DrPropForm::kLength, [](DrDbCircle& c) { return 2 * c.radius; },
     [](DrDbCircle& c, double v) { return c.SetRadius(v / 2) ? 1 : 0; }, kPropRowNoUndo},
    {kIdLength, DrPropForm::kLength, [](DrDbCircle& c) { return 2 * kGePi * c.radius; },
     [](DrDbCircle& c, double v) { return c.SetLength(v) ? 1 : 0; }, kPropRowNoUndo},
    {kIdArea, DrPropForm::kLength, [](DrDbCircle& c) { return kGePi * c.radius * c.radius; },
     [](DrDbCircle& c, double v) { return c.SetArea(v) ? 1 : 0; }, kPropRowNoUndo},
    // Values only, not reported: where the outline starts and its drawing order.
    {kIdStart, DrPropForm::kNumber, [](DrDbCircle& c) { return c.m_startAngle; },
     [](DrDbCircle& c, double v) { c.m_startAngle = NormalizeAngle(v); return 1; }, kPropRowNoText | kPropRowNoUndo},
    {kIdClockwise, DrPropForm::kFlag, [](DrDbCircle& c) { return c.m_clockwise ? 1.0 : 0.0; },
     [](DrDbCircle& c, double v) { c.SetClockwise(v != 0.0); return 1; }, kPropRowNoText | kPropRowNoUndo},
};

template class DrTableEntity<DrDbCircle>;

bool DrDbCircle::Explode() {
    int count = 0;
    DrDbEntity* made = nullptr;
    return ExplodeToPolyline(count, made);
}

bool DrDbCircle::ExplodeToPolyline(int& count, DrDbEntity*& made) {
    count = 0;
    made = nullptr;
    const DrDrawingSettings& st = SettingsOf(*this);
    if (!st.explodeArcs) return false;
    CGePolyline list;
    CGeCircle::ToVertexList(list, std::clamp(st.circleResolution, 8, 512), m_startAngle, m_clockwise);
    std::vector<CGePoint> pts;
    for (const CGeVertex* v = list.GetFirst(); v; v = v->Next()) pts.push_back(v->GetPoint());
    made = CurveMakePolyline(*this, pts.data(), pts.size(), true);
    if (!made) return false;
    count = 1;
    return true;
}

