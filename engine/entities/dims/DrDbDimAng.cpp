// The angular dimension: the arc from three points or two lines, the text
// along the arc or beyond it, drawing, record and property rows.
#include "entities/dims/DrDbDimAng.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/CWvStream.h"
#include "database/entity/CDispBuffer.h"
#include "database/entity/DrDbBlock.h"
#include "database/styles/DrDbDimStyle.h"
#include "database/props/DrPropRowDef.h"
#include "database/props/DrPropValue.h"
#include "database/entity/DrSelSet.h"
#include "database/undo/DrUndoList.h"
#include "entities/basic/DrBasicCreate.h"
#include "database/undo/DrEntReport.h"
#include "entities/basic/DrPropText.h"
#include "entities/curves/CurveSupport.h"
#include "entities/dims/DimSupport.h"
#include "geometry/CGeLine.h"
#include "geometry/GeAngle.h"
#include "geometry/GeSnapshot.h"
#include "database/entity/DrEntPropIds.h"
#include "database/drawing/DrDrawingFileFormat.h"
#include "database/drawing/DrDrawingSettings.h"
#include "database/undo/DrRecordedChange.h"

namespace {

// Measures the angle between two directions and draws it as an arc with arrowheads, extension
// lines and a text on the arc or beyond its ends. The directions come from a centre and two points
// or from two lines, and the arc point picks the sector and the radius. Regen calls BuildArc, then
// derives the measurement, text point and arrowhead bases, which Tessellate reads. Setters only
// store input and mark the dimension, so derived values are stale until the next Regen. The
// points, the text position and the flag word are what the record keeps of the geometry.
constexpr double kMinSweep = 1e-4;
// The arrowheads go outside when their joint length times this exceeds the arc length. Two heads
// of 2.5 need 12.5, so an arc of 12 puts them outside and one of 13 keeps them inside.
constexpr double kArrowFactor = 2.5;

// Counter-clockwise turn from direction a to direction b, in [0, 2 pi).
double Ccw(double a, double b) {
    // fmod keeps the sign of its first operand, so a negative turn is lifted by a full one. From
    // 350 to 10 degrees the difference is -340, which becomes 20.
    double d = std::fmod(b - a, kGeTwoPi);
    if (d < 0.0) d += kGeTwoPi;
    // A tiny negative turn plus a full one can round to exactly 2 pi; folding it to 0 keeps the
    // range half open.
    if (d >= kGeTwoPi) d = 0.0;
    return d;
}

CGePoint Unit(const CGePoint& from, const CGePoint& to) {
    const double len = PointDistance(from, to);
    // Coinciding points have no direction and give the zero vector instead of a division by zero.
    return len > 0.0 ? CGePoint{(to.x - from.x) / len, (to.y - from.y) / len} : CGePoint{0.0, 0.0};
}

}  // namespace

DrDbDimAng::DrDbDimAng(DrDbBlock* block, uint64_t id) : DrDbDim(kEntDimAngular, block, id) {}

void DrDbDimAng::Register() {
    RegisterEntityClass(kEntDimAngular, [](DrDbBlock* b) -> DrDbEntity* { return DrDbDimAng::Create(b); });
}

// ---- Snapshot and setters ----

void DrDbDimAng::GetGeometry(uint8_t* b) const {
    // Nine points of 16 bytes fill offsets 0 to 143 and the two doubles end the block at 160
    // bytes. SetGeometry reads the same order, so both lists must change together.
    const CGePoint pts[9] = {m_centre, m_dp1, m_dp2, m_line1End, m_line2End, m_arcStart, m_arcEnd, m_arcPoint,
                             m_textPoint};
    for (int i = 0; i < 9; ++i) SnapSetPointAt(b + 16 * i, pts[i]);
    SnapSetDoubleAt(b + 144, m_radius);
    SnapSetDoubleAt(b + 152, m_textPos);
}

// Writes the fields directly, past the setters and their recorded changes. The extension origins
// and arrowhead bases are not in the block, hence the mark for Regen to derive them.
void DrDbDimAng::SetGeometry(const uint8_t* b) {
    CGePoint* pts[9] = {&m_centre, &m_dp1, &m_dp2, &m_line1End, &m_line2End, &m_arcStart, &m_arcEnd, &m_arcPoint,
                        &m_textPoint};
    for (int i = 0; i < 9; ++i) *pts[i] = SnapPointAt(b + 16 * i);
    m_radius = SnapDoubleAt(b + 144);
    m_textPos = SnapDoubleAt(b + 152);
    MarkRegen();
}

// Holds the inputs and no derived arc ends or radius. Both modes record the definition points
// under the same ids, whatever the rows call them.
const DrRecordedFields<DrDbDimAng> DrDbDimAng::kRecorded{{
    {kIdCpX, [](const DrDbDimAng& e) { return e.m_centre.x; }},
    {kIdCpY, [](const DrDbDimAng& e) { return e.m_centre.y; }},
    {kIdDp1X, [](const DrDbDimAng& e) { return e.m_dp1.x; }},
    {kIdDp1Y, [](const DrDbDimAng& e) { return e.m_dp1.y; }},
    {kIdDp2X, [](const DrDbDimAng& e) { return e.m_dp2.x; }},
    {kIdDp2Y, [](const DrDbDimAng& e) { return e.m_dp2.y; }},
    {kIdV12X, [](const DrDbDimAng& e) { return e.m_line1End.x; }},
    {kIdV12Y, [](const DrDbDimAng& e) { return e.m_line1End.y; }},
    {kIdV22X, [](const DrDbDimAng& e) { return e.m_line2End.x; }},
    {kIdV22Y, [](const DrDbDimAng& e) { return e.m_line2End.y; }},
    {kIdApX, [](const DrDbDimAng& e) { return e.m_arcPoint.x; }},
    {kIdApY, [](const DrDbDimAng& e) { return e.m_arcPoint.y; }},
    {kIdTextPos, [](const DrDbDimAng& e) { return e.m_textPos; }},
}};

// The common path of the point setters and of the grips. The field must be a member of this
// object, since the recorded change is taken on this object and not on the point.
void DrDbDimAng::SetPoint(CGePoint& field, const CGePoint& p) {
    DrRecordedChange change(*this);
    field = p;
    MarkRegen();
}

void DrDbDimAng::SetCenter(const CGePoint& p) {
    // With two lines the centre is their intersection, which BuildArcTwoLines would overwrite, so
    // a given centre is ignored.
    if (!IsTwoLineMode()) SetPoint(m_centre, p);
}
void DrDbDimAng::SetDefPoint1(const CGePoint& p) { SetPoint(m_dp1, p); }
void DrDbDimAng::SetDefPoint2(const CGePoint& p) { SetPoint(m_dp2, p); }
void DrDbDimAng::SetLine1End(const CGePoint& p) { SetPoint(m_line1End, p); }
void DrDbDimAng::SetLine2End(const CGePoint& p) { SetPoint(m_line2End, p); }
void DrDbDimAng::SetArcPoint(const CGePoint& p) { SetPoint(m_arcPoint, p); }

void DrDbDimAng::SetThreePointMode(bool on) {
    // The bit stands for two lines, so switching three-point mode on clears it. The points stay as
    // they are and are read in their other role.
    SetDimFlags(on ? GetDimFlags() & ~kFlagTwoLines : GetDimFlags() | kFlagTwoLines);
}

void DrDbDimAng::SetTextPosition(double value) {
    // Written as a negated range test so that NaN, for which both comparisons fail, is refused
    // too. ReadFromStream applies the same open range.
    if (!(value > -10.0 && value < 10.0)) return;
    DrRecordedChange change(*this);
    m_textPos = value;
    MarkRegen();
}

// Turns a picked point into a text position, using the arc, radius and measurement of the last
// Regen. A point within the sweep gives its share of the angle: 30 degrees into a 90 degree arc is
// one third.
void DrDbDimAng::SetTextPositionFromPoint(const CGePoint& p, double snap) {
    const double m = GetMeasurement();
    const double start = ::GetAngle(m_centre, m_arcStart);
    const double c = Ccw(start, ::GetAngle(m_centre, p));
    const CGePoint middle = GetPolarPoint(m_centre, start + m / 2.0, m_radius);
    if (c <= m && m > 0.0) {
        m_textPos = c / m;
        // A negative snap asks for the default distance, and 0 turns snapping off. Near enough to
        // the middle of the arc, the position becomes exactly 0.5.
        if (snap < 0.0) snap = DefaultSnapDistance();
        if (snap != 0.0 && IsPointNear(middle, p, snap)) m_textPos = 0.5;
    } else if (m_arcLength > 0.0) {
        const CGeLine toMiddle{m_centre.x, m_centre.y, middle.x, middle.y};
        // Beyond the arc, the side of the line from the centre to the arc's middle tells which end
        // is meant. With an arc length of 10, a point 5 away from the start gives -0.5 and one 5
        // away from the end gives 1.5. Regen turns these back into distances along the tangent.
        if (toMiddle.SignedDistance(p) > 0.0) m_textPos = -PointDistance(m_arcStart, p) / m_arcLength;
        else m_textPos = 1.0 + PointDistance(m_arcEnd, p) / m_arcLength;
    }
    MarkRegen();
}

void DrDbDimAng::SetExtLine1Visible(bool on) {
    if (on == IsExtLine1Visible()) return;
    // The flag word stores hidden, not visible, so a word without these bits shows both extension
    // lines.
    SetDimFlags(on ? GetDimFlags() & ~kFlagExt1Hidden : GetDimFlags() | kFlagExt1Hidden);
    MarkRegen();
    // The early return has shown that the state differs, so the old value is simply the opposite
    // of the new one.
    if (!EntRecordsNothing(*this)) ReportPropBool(*this, kIdExt1, !on, on);
}

void DrDbDimAng::SetExtLine2Visible(bool on) {
    if (on == IsExtLine2Visible()) return;
    SetDimFlags(on ? GetDimFlags() & ~kFlagExt2Hidden : GetDimFlags() | kFlagExt2Hidden);
    MarkRegen();
    if (!EntRecordsNothing(*this)) ReportPropBool(*this, kIdExt2, !on, on);
}

// ---- The arc ----

bool DrDbDimAng::BuildArc() { return IsTwoLineMode() ? BuildArcTwoLines() : BuildArcThreePoints(); }

// The arc runs counter-clockwise from the first point's direction to the second's if the arc point
// lies in that sweep, else over the rest of the circle. With the points at 0 and 90 degrees, an
// arc point at 45 gives 90 degrees, and one at 200 gives the 270 from 90 round to 0.
bool DrDbDimAng::BuildArcThreePoints() {
    const double a1 = ::GetAngle(m_centre, m_dp1), a2 = ::GetAngle(m_centre, m_dp2);
    const double r = PointDistance(m_centre, m_arcPoint);
    m_radius = r;
    const double sweep = Ccw(a1, a2);
    // Equal directions, a radius of zero or a first point on the centre leave no arc. The radius
    // is already stored by then, while the arc ends and extension origins keep their former
    // values.
    if (a1 == a2 || r == 0.0 || PointsCoincide(m_dp1, m_centre) || sweep <= kMinSweep) return false;
    const double ap = ::GetAngle(m_centre, m_arcPoint);
    if (Ccw(a1, ap) <= sweep) {
        m_ext1 = m_dp1;
        m_ext2 = m_dp2;
        m_arcStart = GetPolarPoint(m_centre, a1, r);
        m_arcEnd = GetPolarPoint(m_centre, a2, r);
        m_sectorSweep = sweep;
    } else {
        // The origins swap together with the arc ends, so m_ext1 still belongs to m_arcStart.
        // Tessellate relies on this pairing, and so do the flags that hide an extension line.
        m_ext1 = m_dp2;
        m_ext2 = m_dp1;
        m_arcStart = GetPolarPoint(m_centre, a2, r);
        m_arcEnd = GetPolarPoint(m_centre, a1, r);
        m_sectorSweep = kGeTwoPi - sweep;
    }
    return true;
}

// Finds the vertex of the two lines, taken as endless: a shared end, else their intersection.
// Returns false without touching centre when there is no usable vertex.
bool DrDbDimAng::TwoLineCentre(CGePoint& centre) const {
    const CGePoint d1{m_line1End.x - m_dp1.x, m_line1End.y - m_dp1.y};
    const CGePoint d2{m_line2End.x - m_dp2.x, m_line2End.y - m_dp2.y};
    const double cross = d1.x * d2.y - d1.y * d2.x;
    // The cross product is the product of both lengths and the sine of the angle, so the limit
    // applies to that product and not to the angle alone.
    const bool parallel = std::fabs(cross) <= 1e-7;
    if (parallel) {
        const CGeLine second{m_dp2.x, m_dp2.y, m_line2End.x, m_line2End.y};
        const int c = ClassifyPointToSegment(second, m_dp1, kGeTolerance);
        // Parallel lines that lie apart never meet; those that pass this test are collinear.
        if (c == kGeLeft || c == kGeRight) return false;
    }
    // A shared end is the vertex; collinear lines only at a straight angle.
    for (const CGePoint* shared : {&m_dp2, &m_line2End}) {
        if (!PointsCoincide(m_line1End, *shared)) continue;
        const CGePoint& other = shared == &m_dp2 ? m_line2End : m_dp2;
        if (parallel) {
            const double a = GetSweepAngle(m_dp1, *shared, other);
            // Collinear lines count as a straight angle within 0.01 radians of pi; lines folded
            // back on each other are refused.
            if (!(a >= 3.1315926535897933 && a <= 3.151592653589793)) return false;
        }
        centre = *shared;
        return true;
    }
    if (parallel) return false;
    const double t = ((m_dp2.x - m_dp1.x) * d2.y - (m_dp2.y - m_dp1.y) * d2.x) / cross;
    centre = {m_dp1.x + t * d1.x, m_dp1.y + t * d1.y};
    return true;
}

// Two crossing lines make four rays and four sectors round the centre; the sector that holds the
// arc point becomes the arc.
bool DrDbDimAng::BuildArcTwoLines() {
    CGePoint c;
    if (!TwoLineCentre(c)) {
        m_centre = {};
        return false;
    }
    m_centre = c;
    const double r = PointDistance(c, m_arcPoint);
    m_radius = r;
    if (r == 0.0) return false;
    // The + rays point from the centre to the line starts (to the ends when
    // a start is the centre itself).
    const double a1 = ::GetAngle(c, PointsCoincide(c, m_dp1) ? m_line1End : m_dp1);
    const double a2 = ::GetAngle(c, PointsCoincide(c, m_dp2) ? m_line2End : m_dp2);
    auto along = [&](const CGePoint& p, double a) { return GetSignedDistanceAlong(c, p, a); };
    // Signed distances of both line ends from the centre along the + ray; a negative one lies on
    // the opposite ray.
    const double k1 = along(m_dp1, a1), m1 = along(m_line1End, a1);
    const double k2 = along(m_dp2, a2), m2 = along(m_line2End, a2);
    // Rays: 1 and 2 the + rays, -1 and -2 the opposite ones.
    auto dir = [&](int ray) { return NormalizeAngle((std::abs(ray) == 1 ? a1 : a2) + (ray < 0 ? kGePi : 0.0)); };
    const double s = Ccw(a1, a2);
    static const int low[4][2] = {{1, 2}, {2, -1}, {-1, -2}, {-2, 1}};
    static const int high[4][2] = {{2, 1}, {1, -2}, {-2, -1}, {-1, 2}};
    // Both tables list the sectors in counter-clockwise order. With ray 1 at 0 and ray 2 at 60
    // degrees the order is 1, 2, -1, -2. With the two exchanged the turn is 300 degrees and the
    // order is 2, 1, -2, -1.
    const int (*sectors)[2] = (s < kGePi || s <= kMinSweep) ? low : high;
    const double ap = ::GetAngle(c, m_arcPoint);
    // The last sector stands if rounding at a border lets none of the tests below succeed.
    int chosen = 3;
    for (int i = 0; i < 4; ++i) {
        const double sweep = Ccw(dir(sectors[i][0]), dir(sectors[i][1]));
        // Two rays in the same direction, as at a straight angle, enclose no sector that could
        // hold an arc.
        if (sweep <= kMinSweep) continue;
        if (Ccw(dir(sectors[i][0]), ap) <= sweep) {
            chosen = i;
            break;
        }
    }
    const int x = sectors[chosen][0], y = sectors[chosen][1];
    m_sectorSweep = Ccw(dir(x), dir(y));
    m_arcStart = GetPolarPoint(c, dir(x), r);
    m_arcEnd = GetPolarPoint(c, dir(y), r);
    auto origin = [&](int ray) {
        const bool first = std::abs(ray) == 1;
        const double k = first ? k1 : k2, m = first ? m1 : m2;
        // The extension line starts at the line end farthest out along the ray. With ends at 2 and
        // 6, the + ray starts at 6, while the opposite ray takes 2, the end nearest to it. The
        // distance is signed, so the + direction serves both rays.
        return GetPolarPoint(c, first ? a1 : a2, ray > 0 ? std::max(k, m) : std::min(k, m));
    };
    m_ext1 = origin(x);
    m_ext2 = origin(y);
    return true;
}

// ---- Regeneration and drawing ----

double DrDbDimAng::Regen() {
    ClearRegenMark();
    SetDimFlags(GetDimFlags() & ~kFlagNoArc);
    // Taken before BuildArc, which moves the centre in two-line mode; it stands in below if the
    // arc start falls on the centre.
    const double oldRadius = PointDistance(m_centre, m_arcPoint);
    if (!BuildArc()) {
        // Without an arc the flag records it, and the measurement, text and extents of the last
        // good regeneration stay. The answer is the diagonal of those old extents.
        SetDimFlags(GetDimFlags() | kFlagNoArc);
        const CGeRect& e = GetExtents();
        return std::hypot(e.xmax - e.xmin, e.ymax - e.ymin);
    }
    const double c = ::GetAngle(m_centre, m_arcStart), o = ::GetAngle(m_centre, m_arcEnd);
    const double r = PointDistance(m_centre, m_arcStart);
    double f = Ccw(c, o);
    // If the arc ends give no usable radius or sweep, the sweep of the chosen sector is used for
    // the length.
    if (!(r > 0.0 && f > kMinSweep)) f = m_sectorSweep;
    m_arcLength = std::fabs(f) * (r > 0.0 ? r : m_radius);
    SetMeasurement(Ccw(c, o));
    const double m = GetMeasurement();
    const double R = r > 0.0 ? r : oldRadius;
    // The arc point is put at a quarter of the arc, at the same radius. It stays inside the chosen
    // sector, so the next BuildArc picks that sector again. On a 90 degree arc it lies 22.5
    // degrees from the start.
    m_arcPoint = GetPolarPoint(m_centre, c + m / 4.0, R);

    // The text on the arc, or along the tangent beyond an end.
    const double p = m_textPos;
    double h;
    // From 0 to 1 the position is a share of the arc: 0.25 of 90 degrees is 22.5 from the start.
    // Outside that it is a distance along the tangent in arc lengths: 1.2 with a length of 10 puts
    // the text 2 beyond the end.
    if (p >= 0.0 && p <= 1.0) {
        SetDimFlags(GetDimFlags() | kFlagTextOnArc);
        h = c + m * p;
        m_textPoint = GetPolarPoint(m_centre, h, R);
    } else {
        SetDimFlags(GetDimFlags() & ~kFlagTextOnArc);
        if (p < 0.0) {
            h = c;
            m_textPoint = GetPolarPoint(m_arcStart, c - kGeHalfPi, -p * m_arcLength);
        } else {
            h = o;
            m_textPoint = GetPolarPoint(m_arcEnd, o + kGeHalfPi, (p - 1.0) * m_arcLength);
        }
    }
    // The tangent direction at the text, stored before h may be turned; TessellateText does its
    // own turn for reading.
    m_textAngle = NormalizeAngle(h + kGeHalfPi);
    const bool readable = (m_textAngle > 0.0 && m_textAngle < kGeHalfPi + 0.001) ||
                          (m_textAngle > 1.5 * kGePi + 0.001 && m_textAngle < kGeTwoPi - 0.001);
    // From here on h serves only the flag below, so the half turn does not move the text.
    if (h != 0.0 && !readable) h += kGePi;
    // Steps half a radius from the text point against h and looks whether that lands inside the
    // circle. For text on the arc an unturned h leads inwards to R/2 and sets the flag; a turned
    // one leads out to 1.5 R and clears it.
    const bool kept = PointDistance(m_centre, GetPolarPoint(m_textPoint, h + kGePi, R / 2.0)) < R;
    SetDimFlags(kept ? GetDimFlags() | kFlagRadialKept : GetDimFlags() & ~kFlagRadialKept);

    // Arrowheads outside when the arc is short for them.
    double r1, l1, r2, l2;
    // Only the lengths are used here; the trims are taken because the call returns both.
    GetArrowExtent(0, r1, l1);
    GetArrowExtent(1, r2, l2);
    m_outside = (l1 + l2) * kArrowFactor > m_arcLength ? 1 : 0;
    if (m_outside) {
        // Outside, the bases lie on the tangents beyond the arc ends, so the heads point back at
        // the arc.
        m_arrow1 = GetPolarPoint(m_arcStart, c - kGeHalfPi, l1);
        m_arrow2 = GetPolarPoint(m_arcEnd, o + kGeHalfPi, l2);
    } else {
        // Inside, the bases lie on the arc itself. A length divided by the radius is the angle it
        // covers: a head of 2.5 on a radius of 25 takes 0.1 radians.
        m_arrow1 = GetPolarPoint(m_centre, c + l1 / R, R);
        m_arrow2 = GetPolarPoint(m_centre, c + (m_arcLength - l2) / R, R);
    }
    UpdateAngleText();
    // Last because it tessellates with the text, arc ends and arrowhead bases set above.
    return RegenExtents();
}

void DrDbDimAng::Tessellate(CDispBuffer& buffer) {
    const DrDbDimStyle* st = GetDimStyle();
    const double s = st ? st->GetOverallScale() : 1.0;
    // A negative text offset asks for a frame, so only its size is taken as the gap. Without a
    // style, fixed values stand in here and for the extension lines.
    const double gap = std::fabs((st ? st->GetTextOffset() : 0.625) * s);
    const bool horizontal = st && st->GetTextAlignment() != 0;
    // Remembered so that DimApplyChain at the end carries only the points of this dimension and
    // leaves earlier content of the buffer alone.
    const int64_t firstPoint = buffer.m_pointCount;

    DrDimTextLayout text;
    // Laid out before anything is drawn, because the arc has to be cut at the text's box.
    TessellateText(GetDisplayText(), m_textPoint, horizontal ? 0.0 : m_textAngle, buffer.m_chain, buffer.m_viewScale,
                   buffer.m_curveResolution, text);

    // The arc, whole with tangent pieces beyond the ends when the arrowheads
    // sit outside, else between the arrowheads' bases.
    CGePoint from = m_arcStart, to = m_arcEnd;
    if (m_outside) {
        // The tail runs from the arrowhead base on by one more head length: with the arc start at
        // (0,0) and the base at (-3,0) it ends at (-6,0).
        buffer.AddSegment(m_arrow1, {2 * m_arrow1.x - m_arcStart.x, 2 * m_arrow1.y - m_arcStart.y});
        buffer.AddSegment(m_arrow2, {2 * m_arrow2.x - m_arcEnd.x, 2 * m_arrow2.y - m_arcEnd.y});
    } else {
        from = m_arrow1;
        to = m_arrow2;
    }
    const double a0 = ::GetAngle(m_centre, from);
    const double sweep = Ccw(a0, ::GetAngle(m_centre, to));
    const double r = PointDistance(m_centre, m_arcStart);
    // About one point per three degrees and at least five: 100 degrees gives 33 points, 10 degrees
    // gives 5. The minimum also keeps the division by n - 1 valid.
    const int n = std::max(5, int(GetMeasurement() * 180.0 / kGePi / 3.0));
    std::vector<CGePoint> arc(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) arc[size_t(i)] = GetPolarPoint(m_centre, a0 + sweep * i / (n - 1), r);

    // The arc less what runs through the text box.
    CGePoint cutBox[4];
    // The pieces end at this slightly larger box, while the inside tests use the text box itself.
    DimGrowBox(text.box, kDimCutGrowth * gap, cutBox);
    std::vector<CGePoint> piece;
    auto flush = [&] {
        // A piece needs two points to be a polyline; a lone point is dropped.
        if (piece.size() >= 2) DimAddPart(buffer, piece.data(), piece.size(), 0);
        piece.clear();
    };
    bool drawing = !DimPointInBox(text.box, 4, arc[0]);
    if (drawing) piece.push_back(arc[0]);
    // While drawing is true, piece ends with the point the next segment starts from; otherwise it
    // is empty. Each branch must keep this, or the arc gains or loses a segment.
    for (size_t i = 0; i + 1 < arc.size(); ++i) {
        const CGePoint& a = arc[i];
        const CGePoint& b = arc[i + 1];
        const bool ina = DimPointInBox(text.box, 4, a);
        if (ina && DimPointInBox(text.box, 4, b)) {
            flush();
            drawing = false;
            continue;
        }
        const std::vector<CGePoint> cuts = DimBoxCrossings(a, b, cutBox, 4);
        // Two crossings mean that the segment runs through the box with both ends clear of it, so
        // the current piece ends at one and a new piece starts from the other.
        if (cuts.size() >= 2) {
            if (drawing) piece.push_back(cuts[0]);
            flush();
            piece = {cuts[1], b};
            drawing = true;
        } else if (cuts.size() == 1 && !ina) {
            if (!drawing) piece = {a};
            piece.push_back(cuts[0]);
            flush();
            drawing = false;
        } else if (cuts.size() == 1) {
            flush();
            piece = {cuts[0], b};
            drawing = true;
        } else {
            if (!drawing) piece = {a};
            piece.push_back(b);
            drawing = true;
        }
    }
    flush();

    // Extension lines from the measured objects to the arc.
    const double offset = (st ? st->GetExtensionOffset() : 0.625) * s;
    const double beyond = (st ? st->GetExtensionBeyond() : 1.25) * s;
    for (int k = 0; k < 2; ++k) {
        const bool hidden = (GetDimFlags() & (k == 0 ? kFlagExt1Hidden : kFlagExt2Hidden)) != 0;
        const CGePoint& origin = k == 0 ? m_ext1 : m_ext2;
        const CGePoint& end = k == 0 ? m_arcStart : m_arcEnd;
        // An origin practically on the arc end has no usable direction and needs no line; the
        // small sweep limit serves as a distance here.
        if (hidden || IsPointNear(origin, end, kMinSweep)) continue;
        const CGePoint d = Unit(origin, end);
        buffer.AddPoint(origin);
        // The line starts a little off the origin and runs past the arc. With 10 between origin
        // and arc, an offset of 0.625 and 1.25 beyond, it covers 0.625 to 11.25. The direction is
        // taken towards the arc, so an origin outside the circle works as well.
        buffer.AddSegment({origin.x + offset * d.x, origin.y + offset * d.y}, {end.x + beyond * d.x, end.y + beyond * d.y});
    }

    for (int k = 0; k < 2; ++k) {
        CGePoint pts[DrDbDimStyle::kArrowMaxPoints];
        int count = 0;
        bool filled = false;
        const CGePoint& tip = k == 0 ? m_arcStart : m_arcEnd;
        const CGePoint& base = k == 0 ? m_arrow1 : m_arrow2;
        // The direction goes from the tip to the base, so one call serves heads inside and outside
        // the arc.
        if (GetArrowShape(k, tip, ::GetAngle(tip, base), pts, count, filled))
            DimAddPart(buffer, pts, size_t(count), filled ? kDimArrowFilledKind : 0);
    }
    EmitText(buffer, text);
    // Everything above was added in the entity's own coordinates, so the chain is applied once,
    // after the last part.
    DimApplyChain(buffer, firstPoint);
    buffer.m_outlineParts = buffer.m_partCount;
}

// ---- Grips and transforms ----

bool DrDbDimAng::GetGripPoint(int index, DrGrip& grip) {
    CGePoint p;
    // MoveGrip uses the same order per mode, with the text grip last; an index added here needs
    // its counterpart there.
    if (IsTwoLineMode()) {
        const CGePoint pts[6] = {m_dp1, m_line1End, m_dp2, m_line2End, m_arcPoint, m_textPoint};
        if (index < 0 || index > 5) return false;
        p = pts[index];
    } else {
        const CGePoint pts[5] = {m_centre, m_dp1, m_dp2, m_arcPoint, m_textPoint};
        if (index < 0 || index > 4) return false;
        p = pts[index];
    }
    grip.point = grip.refPoint = p;
    grip.kind = kGripSquare;
    return true;
}

bool DrDbDimAng::MoveGrip(int index, const CGePoint& p, uint32_t) {
    CGePoint* field = nullptr;
    // The text grip has no field of its own to store into: its point is derived, so the drop is
    // turned into a text position instead.
    const int textGrip = IsTwoLineMode() ? 5 : 4;
    if (IsTwoLineMode()) {
        CGePoint* fields[5] = {&m_dp1, &m_line1End, &m_dp2, &m_line2End, &m_arcPoint};
        if (index >= 0 && index < 5) field = fields[index];
    } else {
        CGePoint* fields[4] = {&m_centre, &m_dp1, &m_dp2, &m_arcPoint};
        if (index >= 0 && index < 4) field = fields[index];
    }
    if (field) {
        SetPoint(*field, p);
    } else if (index == textGrip) {
        SetTextPositionFromPoint(p, -1.0);
    } else {
        return false;
    }
    // Regenerates at once, which also moves a dropped arc point to a quarter of the arc; of the
    // drop, its radius and its choice of sector remain.
    Regen();
    return true;
}

// Visits the derived points along with the inputs, so arc, arrowheads and text stay together with
// the definition points until Regen derives them again.
template <class F>
void DrDbDimAng::ForEachPoint(F f) {
    for (CGePoint* p : {&m_dp1, &m_dp2, &m_arcPoint, &m_centre, &m_line1End, &m_line2End, &m_ext1, &m_ext2,
                        &m_arcStart, &m_arcEnd, &m_arrow1, &m_arrow2, &m_textPoint})
        f(*p);
}

void DrDbDimAng::Move(double dx, double dy) {
    DrRecordedChange change(*this);
    ForEachPoint([&](CGePoint& p) {
        p.x += dx;
        p.y += dy;
    });
    MarkRegen();
}

void DrDbDimAng::Scale(const CGePoint* base, double sx, double sy) {
    DrRecordedChange change(*this);
    // Without a base the scaling is about the default point. Unequal factors change the angle,
    // which the next Regen measures from the scaled inputs.
    const CGePoint b = base ? *base : CGePoint{};
    ForEachPoint([&](CGePoint& p) { p = {b.x + (p.x - b.x) * sx, b.y + (p.y - b.y) * sy}; });
    MarkRegen();
}

double DrDbDimAng::Rotate(const CGePoint* base, double angle) {
    DrRecordedChange change(*this);
    const CGePoint b = base ? *base : CGePoint{};
    ForEachPoint([&](CGePoint& p) { RotatePoint(p, b, angle); });
    MarkRegen();
    return angle;
}

void DrDbDimAng::Mirror(const CGeLine& line) {
    // A mirror image runs the other way round: the extension lines swap.
    const bool first = IsExtLine1Visible(), second = IsExtLine2Visible();
    // Both states were read beforehand, as the first setter would otherwise change what the second
    // is to receive. Equal states make both calls return early.
    SetExtLine1Visible(second);
    SetExtLine2Visible(first);
    DrRecordedChange change(*this);
    ForEachPoint([&](CGePoint& p) { MirrorPoint(p, line); });
    MarkRegen();
}

// ---- Record ----

bool DrDbDimAng::WriteToStream(CWvStream& s) {
    if (!WriteBase(s)) return false;
    // The head carries the flag word with the two-line bit, so it must precede the points, whose
    // number and meaning depend on that bit.
    WriteDimHead(s);
    if (IsTwoLineMode()) {
        for (const CGePoint& p : {m_dp1, m_dp2, m_line1End, m_line2End}) DimWritePoint(s, p);
    } else {
        for (const CGePoint& p : {m_centre, m_dp1, m_dp2}) DimWritePoint(s, p);
    }
    DimWritePoint(s, m_arcPoint);
    // The radius, measurement and arc ends are not written; Regen gets them from the points and
    // this position.
    s.WriteDouble(m_textPos);
    WriteOverride(s);
    return !s.HasError();
}

bool DrDbDimAng::ReadFromStream(CWvStream& s) {
    // The head has to be read first: IsTwoLineMode below answers from the flags it brings.
    if (!ReadBase(s) || !ReadDimHead(s)) return false;
    // Older records hold four points in both modes, a byte choosing the arc and a radius in place
    // of the arc point, which is worked out here.
    if (s.m_fileVersion < kVersionArcPoint) {
        CGePoint p[4];
        for (CGePoint& q : p) q = DimReadPoint(s);
        const uint8_t choice = s.ReadByte();
        const double radius = s.ReadDouble();
        // Two values that are not kept, read so that the stream stands at the text position.
        s.ReadDouble();
        s.ReadDouble();
        if (s.HasError()) return false;
        if (IsTwoLineMode()) {
            m_line1End = p[0];
            m_dp1 = p[1];
            m_line2End = p[2];
            m_dp2 = p[3];
            // The arc point lies at the radius in direction 0 from the
            // lines' intersection.
            CGePoint c;
            // Works on the four line points just stored, so it must follow them; lines without a
            // vertex fall back to the default point.
            if (!TwoLineCentre(c)) c = {};
            m_centre = c;
            m_arcPoint = {c.x + radius, c.y};
        } else {
            m_centre = p[0];
            m_dp1 = p[1];
            m_dp2 = p[3];
            // On the bisector of the chosen counter-clockwise arc.
            double a = ::GetAngle(m_centre, m_dp1), b = ::GetAngle(m_centre, m_dp2);
            // With the points at 0 and 90 degrees, choice 0 puts the arc point at 45 degrees. Any
            // other choice swaps them, and the 270 degree arc from 90 has its middle at 225.
            if (choice != 0) std::swap(a, b);
            m_arcPoint = GetPolarPoint(m_centre, a + Ccw(a, b) / 2.0, radius);
        }
    } else {
        if (IsTwoLineMode()) {
            m_dp1 = DimReadPoint(s);
            m_dp2 = DimReadPoint(s);
            m_line1End = DimReadPoint(s);
            m_line2End = DimReadPoint(s);
        } else {
            m_centre = DimReadPoint(s);
            m_dp1 = DimReadPoint(s);
            m_dp2 = DimReadPoint(s);
        }
        m_arcPoint = DimReadPoint(s);
    }
    const double pos = s.ReadDouble();
    // The elevation of older files stands between the text position and the override, so it must
    // be read at this place.
    if (s.m_fileVersion < kVersionEntElevation) SetElevation(s.ReadDouble());
    if (!ReadOverride(s) || s.HasError()) return false;
    // A position out of range does not fail the record; the former value stays.
    if (pos > -10.0 && pos < 10.0) m_textPos = pos;
    SetFlag(kEntFlagDimension, true);
    MarkRegen();
    return true;
}

DrDbEntity* DrDbDimAng::CloneInto(const DrCreateContext& at) {
    if (!at.block) return nullptr;
    auto* c = static_cast<DrDbDimAng*>(at.block->AddEntity(Create(at.block)));
    if (!c) return nullptr;
    c->CopyDimFrom(*this);
    c->m_dp1 = m_dp1;
    c->m_dp2 = m_dp2;
    c->m_arcPoint = m_arcPoint;
    c->m_centre = m_centre;
    c->m_line1End = m_line1End;
    c->m_line2End = m_line2End;
    // The arc ends go along so the clone has them before its first Regen; the radius, arc length
    // and arrowhead bases are left for that Regen to derive.
    c->m_arcStart = m_arcStart;
    c->m_arcEnd = m_arcEnd;
    c->m_textPos = m_textPos;
    return c;
}

// ---- Properties ----

bool DrDbDimAng::GetPropRow(int row, DrPropRowDef& def) {
    struct Row { int id; const char16_t* key; };
    static const Row three[16] = {
        {0, u"PROP_DIM"},           {kIdStyle, nullptr},        {kIdCpX, u"PROP_DIM_CPX"},
        {kIdCpY, u"PROP_DIM_CPY"},  {kIdDp1X, u"PROP_DIM_DP1X"}, {kIdDp1Y, u"PROP_DIM_DP1Y"},
        {kIdDp2X, u"PROP_DIM_DP2X"}, {kIdDp2Y, u"PROP_DIM_DP2Y"}, {kIdApX, u"PROP_DIM_APX"},
        {kIdApY, u"PROP_DIM_APY"},  {kIdExt1, u"PROP_DIM_EXT1"}, {kIdExt2, u"PROP_DIM_EXT2"},
        {kIdRadius, u"PROP_DIM_RAD"}, {kIdTextPos, u"PROP_DIM_TPOS"}, {kIdMeasurement, nullptr},
        {kIdOverride, nullptr},
    };
    // The two-line rows reuse the ids of the definition points under other keys, so both modes
    // edit the same fields.
    static const Row two[18] = {
        {0, u"PROP_DIM"},            {kIdStyle, nullptr},         {kIdDp1X, u"PROP_DIM_V11X"},
        {kIdDp1Y, u"PROP_DIM_V11Y"}, {kIdV12X, u"PROP_DIM_V12X"}, {kIdV12Y, u"PROP_DIM_V12Y"},
        {kIdDp2X, u"PROP_DIM_V21X"}, {kIdDp2Y, u"PROP_DIM_V21Y"}, {kIdV22X, u"PROP_DIM_V22X"},
        {kIdV22Y, u"PROP_DIM_V22Y"}, {kIdApX, u"PROP_DIM_APX"},   {kIdApY, u"PROP_DIM_APY"},
        {kIdExt1, u"PROP_DIM_EXT1"}, {kIdExt2, u"PROP_DIM_EXT2"}, {kIdRadius, u"PROP_DIM_RAD"},
        {kIdTextPos, u"PROP_DIM_TPOS"}, {kIdMeasurement, nullptr}, {kIdOverride, nullptr},
    };
    const Row* rows = IsTwoLineMode() ? two : three;
    // The count bounds the table that was chosen, so it must be 18 for two lines and at most 16
    // for three points.
    if (row < 0 || row >= GetPropCount()) return false;
    const Row& r = rows[row];
    if (row == 0) {
        CurveHeadingRow(def, r.key);
        return true;
    }
    if (!r.key) return GetDimPropRow(r.id, def);
    if (r.id == kIdExt1 || r.id == kIdExt2) {
        def.Set(r.id, DrPropRowDef::kChoice, r.key, 0);
        def.SetChoiceTexts(u"PROP_NO", u"PROP_YES", u"");
        return true;
    }
    // The radius row alone is set with 1; its entry in kProps has no setter, as the radius follows
    // from the arc point.
    def.Set(r.id, DrPropRowDef::kEdit, r.key, r.id == kIdRadius ? 1 : 0);
    return true;
}

// The points (the two-line ids share the fields of the definition points), the
// radius, the text position, the mode and the extension lines. Undo stores the
// points and the text position into their fields.
const DrPropEntry<DrDbDimAng> DrDbDimAng::kProps[] = {
    {kIdCpX, DrPropForm::kLength, nullptr, [](DrDbDimAng& d, double v) { return d.SetCenterX(v), 1; }, kPropRowNoUndo,
     [](DrDbDimAng& d) -> double& { return d.m_centre.x; }},
    {kIdCpY, DrPropForm::kLength, nullptr, [](DrDbDimAng& d, double v) { return d.SetCenterY(v), 1; }, kPropRowNoUndo,
     [](DrDbDimAng& d) -> double& { return d.m_centre.y; }},
    {kIdDp1X, DrPropForm::kLength, nullptr, [](DrDbDimAng& d, double v) { return d.SetDefPoint1X(v), 1; },
     kPropRowNoUndo, [](DrDbDimAng& d) -> double& { return d.m_dp1.x; }},
    {kIdV11X, DrPropForm::kLength, nullptr, [](DrDbDimAng& d, double v) { return d.SetDefPoint1X(v), 1; },
     kPropRowNoUndo, [](DrDbDimAng& d) -> double& { return d.m_dp1.x; }},
    {kIdDp1Y, DrPropForm::kLength, nullptr, [](DrDbDimAng& d, double v) { return d.SetDefPoint1Y(v), 1; },
     kPropRowNoUndo, [](DrDbDimAng& d) -> double& { return d.m_dp1.y; }},
    {kIdV11Y, DrPropForm::kLength, nullptr, [](DrDbDimAng& d, double v) { return d.SetDefPoint1Y(v), 1; },
     kPropRowNoUndo, [](DrDbDimAng& d) -> double& { return d.m_dp1.y; }},
    {kIdDp2X, DrPropForm::kLength, nullptr, [](DrDbDimAng& d, double v) { return d.SetDefPoint2X(v), 1; },
     kPropRowNoUndo, [](DrDbDimAng& d) -> double& { return d.m_dp2.x; }},
    {kIdV21X, DrPropForm::kLength, nullptr, [](DrDbDimAng& d, double v) { return d.SetDefPoint2X(v), 1; },
     kPropRowNoUndo, [](DrDbDimAng& d) -> double& { return d.m_dp2.x; }},
    {kIdDp2Y, DrPropForm::kLength, nullptr, [](DrDbDimAng& d, double v) { return d.SetDefPoint2Y(v), 1; },
     kPropRowNoUndo, [](DrDbDimAng& d) -> double& { return d.m_dp2.y; }},
    {kIdV21Y, DrPropForm::kLength, nullptr, [](DrDbDimAng& d, double v) { return d.SetDefPoint2Y(v), 1; },
     kPropRowNoUndo, [](DrDbDimAng& d) -> double& { return d.m_dp2.y; }},
    {kIdV12X, DrPropForm::kLength, nullptr, [](DrDbDimAng& d, double v) { return d.SetLine1EndX(v), 1; },
     kPropRowNoUndo, [](DrDbDimAng& d) -> double& { return d.m_line1End.x; }},
    {kIdV12Y, DrPropForm::kLength, nullptr, [](DrDbDimAng& d, double v) { return d.SetLine1EndY(v), 1; },
     kPropRowNoUndo, [](DrDbDimAng& d) -> double& { return d.m_line1End.y; }},
    {kIdV22X, DrPropForm::kLength, nullptr, [](DrDbDimAng& d, double v) { return d.SetLine2EndX(v), 1; },
     kPropRowNoUndo, [](DrDbDimAng& d) -> double& { return d.m_line2End.x; }},
    {kIdV22Y, DrPropForm::kLength, nullptr, [](DrDbDimAng& d, double v) { return d.SetLine2EndY(v), 1; },
     kPropRowNoUndo, [](DrDbDimAng& d) -> double& { return d.m_line2End.y; }},
    {kIdApX, DrPropForm::kLength, nullptr, [](DrDbDimAng& d, double v) { return d.SetArcPointX(v), 1; }, kPropRowNoUndo,
     [](DrDbDimAng& d) -> double& { return d.m_arcPoint.x; }},
    {kIdApY, DrPropForm::kLength, nullptr, [](DrDbDimAng& d, double v) { return d.SetArcPointY(v), 1; }, kPropRowNoUndo,
     [](DrDbDimAng& d) -> double& { return d.m_arcPoint.y; }},
    {kIdTextPos, DrPropForm::kLength, nullptr, [](DrDbDimAng& d, double v) { return d.SetTextPosition(v), 1; },
     kPropRowNoUndo, [](DrDbDimAng& d) -> double& { return d.m_textPos; }},
    {kIdRadius, DrPropForm::kLength, [](DrDbDimAng& d) { return d.m_radius; }, nullptr},
    {kIdThreePoint, DrPropForm::kFlag, [](DrDbDimAng& d) { return d.IsTwoLineMode() ? 0.0 : 1.0; }, nullptr,
     kPropRowNoText},
    {kIdTwoLines, DrPropForm::kFlag, [](DrDbDimAng& d) { return d.IsTwoLineMode() ? 1.0 : 0.0; }, nullptr,
     kPropRowNoText},
    {kIdExt1, DrPropForm::kFlag, [](DrDbDimAng& d) { return d.IsExtLine1Visible() ? 1.0 : 0.0; },
     [](DrDbDimAng& d, double v) { return d.SetExtLine1Visible(v != 0.0), 1; }},
    {kIdExt2, DrPropForm::kFlag, [](DrDbDimAng& d) { return d.IsExtLine2Visible() ? 1.0 : 0.0; },
     [](DrDbDimAng& d, double v) { return d.SetExtLine2Visible(v != 0.0), 1; }},
};

// Tells which coordinates have no text in the current mode: the centre with two lines, the line
// ends with three points. The V11 and V21 ids are hidden in both, since the rows show those points
// under the definition point ids.
bool DrDbDimAng::IsHiddenCoordinate(int id) const {
    switch (id) {
    case kIdCpX:
    case kIdCpY: return IsTwoLineMode();
    case kIdV12X:
    case kIdV12Y:
    case kIdV22X:
    case kIdV22Y: return !IsTwoLineMode();
    case kIdV11X:
    case kIdV11Y:
    case kIdV21X:
    case kIdV21Y: return true;
    default: return false;
    }
}

bool DrDbDimAng::GetPropText(int id, char16_t* out, size_t capacity) {
    if (!out || capacity == 0 || IsHiddenCoordinate(id)) return false;
    if (id == kIdMeasurement) {
        const std::u16string& t = GetDisplayText();
        // Cuts the text to the buffer with one place left for the closing zero: a capacity of 4
        // takes 3 characters of a longer text.
        const size_t n = std::min({t.size(), kPropTextMax, capacity - 1});
        std::copy(t.begin(), t.begin() + std::ptrdiff_t(n), out);
        out[n] = 0;
        return true;
    }
    return DimTableText(*this, kProps, id, out, capacity);
}

bool DrDbDimAng::SetPropText(int id, const char16_t* text) {
    // Text for a hidden coordinate is refused before the table sees it, so a parse cannot change a
    // point the current mode does not show.
    return text && !IsHiddenCoordinate(id) && DimTableParse(*this, kProps, id, text);
}

// Unlike the text calls, the value calls apply no mode filter of their own and go straight to the
// table.
bool DrDbDimAng::GetPropValue(int id, DrPropValue& v) { return DimTableGetValue(*this, kProps, id, v); }
int DrDbDimAng::SetPropValue(int id, const DrPropValue& v) { return DimTableSetValue(*this, kProps, id, v); }

bool DrDbDimAng::RestoreUndoProp(int32_t propId, const DrUndoValue& v, int32_t index) {
    // Ids with a field are the points and the text position, stored directly and not through the
    // setters. The other table entries are tried next, and the base comes last for the style and
    // the override.
    if (double* field = PropTableField(*this, kProps, propId)) return RestoreDimCoord(*field, propId, v.d);
    return PropTableRestore(*this, kProps, propId, v) || DrDbDim::RestoreUndoProp(propId, v, index);
}
