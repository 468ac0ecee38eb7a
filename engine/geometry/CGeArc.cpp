// Circular arcs: measures, hit tests, transforms and constructions.
#include "geometry/CGeArc.h"

#include <algorithm>
#include <cmath>

#include "geometry/CGeLine.h"
#include "geometry/CGePolyline.h"
#include "geometry/CGeRect.h"
#include "geometry/GeAngle.h"
#include "geometry/GeUnitCircle.h"

namespace {

// Computes measures, hit tests, transforms and point lists for a circular arc, and builds arcs
// from various givens. The state is a centre, a radius, a start angle and a signed sweep in
// radians, positive for counter-clockwise; the sector flag adds the centre to outlines, boxes and
// hit tests. The constructions work in local values and write the fields only once their checks
// have passed, so a false result leaves the arc as it was. Several end in a shared one, such as
// Set3Points or SetCenterStartSweep.
constexpr double kMinSweep = 1e-4;
constexpr double kRadiusMatch = 1e-5;
constexpr double kMinBulge = 0.001;
constexpr double kMinTangentTurn = 0.001;
// The two limits are pi minus and plus 0.01, the range in which Set3Points accepts two bisector
// halves as one straight line.
constexpr double kStraightMin = 3.1315926535897933;
constexpr double kStraightMax = 3.151592653589793;
constexpr double kParallelDet = 1e-7;
constexpr double kHitRectShare = 0.6;
constexpr int kHitLevel = 1;  // 256 points per full turn

// Arc-length search of SetStartEndLength.
constexpr double kLengthSearchStep = 0.1;
constexpr double kLengthTolerance = 1e-6;
constexpr int kLengthSearchLimit = 10000;

// Table level for a count of points per full turn; 0 when the count has none.
int TableLevel(int n) {
    switch (n) {
        case 16: return 5;
        case 32: return 4;
        case 64: return 3;
        case 128: return 2;
        case 256: return 1;
        case 512: return 0;
        // No table matches; GetPoints tests for this negative value and falls back to its default
        // count. Level 0 is the densest table, and each level up halves the points.
        default: return -1;
    }
}

constexpr int kDefaultCount = 64;
constexpr int kAdaptiveMinPoints = 5;
constexpr int kMinListCount = 16;
constexpr int kMaxListCount = 512;

// Adds 2pi once to a negative difference of two direction angles.
double Mod2Pi(double d) { return d < 0.0 ? d + kGeTwoPi : d; }

// Adds or subtracts 2pi once to bring an angle into [0, 2pi].
double NormalizeOnce(double a) {
    if (a < 0.0) return a + kGeTwoPi;
    if (a > kGeTwoPi) return a - kGeTwoPi;
    return a;
}

// Reduces a magnitude above 2pi by whole turns to at most 2pi, keeping sign.
double ReduceTurns(double a) {
    const double m = std::fabs(a);
    if (m <= kGeTwoPi) return a;
    double r = std::fmod(m, kGeTwoPi);
    // A whole number of turns leaves no remainder, which would turn a full circle into an empty
    // arc. So 4pi becomes 2pi, while -5pi becomes -pi.
    if (r == 0.0) r = kGeTwoPi;
    return a < 0.0 ? -r : r;
}

CGePoint Midpoint(const CGePoint& a, const CGePoint& b) { return {(a.x + b.x) / 2.0, (a.y + b.y) / 2.0}; }

void AddToBox(CGeRect& r, const CGePoint& p) {
    r.xmin = std::min(r.xmin, p.x);
    r.ymin = std::min(r.ymin, p.y);
    r.xmax = std::max(r.xmax, p.x);
    r.ymax = std::max(r.ymax, p.y);
}

// Positive when the way from o over a to b turns left, negative when it turns right, zero when the
// three are in line.
double Cross(const CGePoint& o, const CGePoint& a, const CGePoint& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

}  // namespace

CGePoint CGeArc::GetStartPoint() const { return GetPolarPoint(GetCenter(), start, radius); }

CGePoint CGeArc::GetEndPoint() const { return GetPolarPoint(GetCenter(), GetEndAngle(), radius); }

bool CGeArc::SetSweep(double includedAngle) {
    // Refuses NaN and infinities as well as sweeps of at most 1e-4 either way, leaving the old
    // sweep in place.
    if (!std::isfinite(includedAngle) || std::fabs(includedAngle) <= kMinSweep) return false;
    included = ReduceTurns(includedAngle);
    return true;
}

// With the start in [0, 2pi] and at most one turn of sweep, a single correction is enough: 3pi/2
// plus pi gives 5pi/2, returned as pi/2.
double CGeArc::GetEndAngle() const { return NormalizeOnce(start + included); }

double CGeArc::GetEndTangentAngle() const {
    // The direction of travel is square to the radius, a quarter turn ahead for counter-clockwise
    // and a quarter turn back for clockwise.
    return NormalizeOnce(GetEndAngle() + (included >= 0.0 ? kGeHalfPi : -kGeHalfPi));
}

double CGeArc::GetBulge() const {
    const double half = included / 2.0;
    // The radius cancels out, leaving the tangent of a quarter of the sweep: 1 for a half circle,
    // about 0.414 for a quarter circle. The value grows steeply as the sweep nears a full turn.
    const double bulge = std::fabs((1.0 - std::cos(half)) * radius / (std::sin(half) * radius));
    return included < 0.0 ? -bulge : bulge;
}

double CGeArc::GetChordLength() const {
    double t = std::fabs(included);
    if (t > kGeTwoPi) t = NormalizeAngle(t);
    if (t == 0.0) return 0.0;
    if (t == kGePi) return 2.0 * radius;
    // A sweep beyond pi has the same chord as the rest of the circle, so 3pi/2 is measured as pi/2
    // and gives about 1.414 times the radius.
    if (t > kGePi) t = kGeTwoPi - t;
    const double c = std::cos(t / 2.0);
    return 2.0 * radius * std::sqrt(1.0 - c * c);
}

double CGeArc::GetSegmentArea() const {
    const double r2 = radius * radius;
    const double c = std::fabs(included) / 2.0;
    // Up to a half circle the area is the sector less the triangle at the centre. Beyond it the
    // triangle is added: radius 1 and sweep 3pi/2 give 2.356 + 0.5 = 2.856.
    if (c < kGeHalfPi) return r2 * c - r2 * std::sin(c) * std::cos(c);
    const double d = (kGeTwoPi - std::fabs(included)) / 2.0;
    return r2 * c + r2 * std::sin(d) * std::cos(d);
}

double CGeArc::GetLengthTo(const CGePoint& p, CGePoint* projected) const {
    const CGePoint centre = GetCenter();
    const CGePoint s = GetStartPoint();
    // The angle runs in the arc's own direction and is not limited to its sweep. A point past the
    // end therefore gives more than the arc's length: on a quarter arc of radius 2, a point half a
    // turn from the start gives 2pi.
    const double angle = included > 0.0 ? GetSweepAngle(s, centre, p) : GetClockwiseAngle(s, centre, p);
    if (projected) *projected = GetPolarPoint(centre, GetAngle(centre, p), radius);
    return radius * angle;
}

double CGeArc::GetNearestPoint(const CGePoint& p, CGePoint* nearest, double* length) const {
    const CGePoint centre = GetCenter();
    const CGePoint s = GetStartPoint();
    const double fromStart = included > 0.0 ? GetSweepAngle(s, centre, p) : GetClockwiseAngle(s, centre, p);
    CGePoint best;
    double along = 0.0;
    // Inside the sweep the nearest point lies on the ray from the centre through p. Otherwise one
    // of the ends is nearest, and a tie goes to the end point.
    if (fromStart > 0.0 && fromStart < std::fabs(included)) {
        best = GetPolarPoint(centre, GetAngle(centre, p), radius);
        along = radius * fromStart;
    } else {
        const CGePoint e = GetEndPoint();
        if (PointDistance(p, e) <= PointDistance(p, s)) {
            best = e;
            along = std::fabs(included) * radius;
        } else {
            best = s;
        }
    }
    if (nearest) *nearest = best;
    if (length) *length = along;
    return PointDistance(p, best);
}

bool CGeArc::ContainsAngle(const CGePoint& p) const {
    const CGePoint centre = GetCenter();
    const double toPoint = GetAngle(centre, p);
    const double toStart = GetAngle(centre, GetStartPoint());
    // Only the direction from the centre counts, not the distance. The start is inside and the end
    // is not, as the comparison is strict. With start 3pi/2 and sweep pi, a point at pi/4 differs
    // by -5pi/4, wrapped to 3pi/4, and is inside.
    if (included > 0.0) return included > Mod2Pi(toPoint - toStart);
    return -included > Mod2Pi(toStart - toPoint);
}

double CGeArc::SignedDistance(const CGePoint& p) const {
    const double fromCentre = PointDistance(p, GetCenter());
    // Positive is the right-hand side of travel: outside a counter-clockwise arc, inside a
    // clockwise one. Beyond the sweep, the distance to the nearer end takes over but keeps this
    // sign.
    const double d = included >= 0.0 ? fromCentre - radius : radius - fromCentre;
    if (ContainsAngle(p)) return d;
    const double toEnds = std::min(PointDistance(p, GetStartPoint()), PointDistance(p, GetEndPoint()));
    return d < 0.0 ? -toEnds : toEnds;
}

void CGeArc::GetExtents(CGeRect& out) const {
    const CGePoint s = GetStartPoint();
    const CGePoint e = GetEndPoint();
    out.SetFromCorners(s.x, s.y, e.x, e.y);
    IncludeArcExtremes(out, GetCenter(), radius, radius, 0.0, start, included);
    // From a half turn on, the box of the arc already holds the centre, so only smaller sectors
    // need it added.
    if (sector && std::fabs(included) < kGePi) AddToBox(out, GetCenter());
}

bool CGeArc::HitRect(const CGeRect& rect, bool quick) const {
    const CGePoint centre = GetCenter();
    // The quick test looks only at the rectangle's centre, which must lie within 0.6 of the
    // rectangle's height from the circle and within the sweep. For a height of 10 that is 6 units
    // to either side.
    if (quick) {
        const CGePoint rc = rect.GetCenter();
        const double d = PointDistance(centre, rc);
        const double band = kHitRectShare * rect.GetHeight();
        if (d > radius - band && d < radius + band && ContainsAngle(rc)) return true;
        if (!sector) return false;
        const CGePoint s = GetStartPoint();
        const CGePoint e = GetEndPoint();
        return rect.IntersectsSegment({cx, cy, s.x, s.y}) || rect.IntersectsSegment({cx, cy, e.x, e.y});
    }
    CGeArcPoints request;
    request.cx = cx;
    request.cy = cy;
    request.radius = radius;
    request.start = start;
    // The table walk takes the size of the sweep and its direction separately, so the sign is
    // split off here.
    request.sweep = std::fabs(included);
    request.clockwise = included < 0.0;
    request.level = kHitLevel;
    CGePoint points[kUnitCircleMaxPoints];
    const uint64_t n = GetUnitCirclePoints(request, points);
    for (uint64_t i = 1; i < n; ++i) {
        if (rect.IntersectsSegment({points[i - 1].x, points[i - 1].y, points[i].x, points[i].y})) return true;
    }
    // The two straight sides of a sector are not among the arc points, so they are tested on their
    // own.
    if (sector && n > 0) {
        const CGePoint last = points[n - 1];
        if (rect.IntersectsSegment({last.x, last.y, cx, cy})) return true;
        if (rect.IntersectsSegment({cx, cy, points[0].x, points[0].y})) return true;
    }
    return false;
}

void CGeArc::Extend(double length) {
    const double x = length / radius;
    const double magnitude = std::fabs(included);
    // Both ends grow by the length, so the sweep gains twice the angle. An arc that would reach a
    // full turn stays unchanged, and the negated test also turns away the NaN or infinity that a
    // zero radius can give.
    if (!(magnitude + 2.0 * x < kGeTwoPi)) return;
    const bool clockwise = included < 0.0;
    const double savedStart = start;
    start = NormalizeAngle(clockwise ? start + x : start - x);
    // The start has already moved, so it must be put back if SetSweep refuses. A sweep of 1
    // shortened by 0.5 at each end leaves 0 and is refused.
    if (!SetSweep(clockwise ? -(magnitude + 2.0 * x) : magnitude + 2.0 * x)) start = savedStart;
}

void CGeArc::Reverse() {
    // Must come before the sign change, since the end angle is computed from the old sweep.
    start = GetEndAngle();
    included = -included;
}

void CGeArc::Scale(const CGePoint& base, double sx, double sy) {
    if (sx == 0.0 || sy == 0.0) return;
    auto scaled = [&](const CGePoint& p) {
        return CGePoint{base.x + (p.x - base.x) * sx, base.y + (p.y - base.y) * sy};
    };
    if (sx > 0.0 && sy > 0.0) {
        const CGePoint c = scaled(GetCenter());
        cx = c.x;
        cy = c.y;
        // Uneven factors would make an ellipse; the smaller one is used so the arc stays circular.
        // Factors 3 and 2 double the radius.
        radius *= std::min(sx, sy);
        return;
    }
    // A negative factor may mirror the arc and reverse its direction, so it is rebuilt from scaled
    // points. All of them are taken before the centre and radius are overwritten.
    const CGePoint s = scaled(GetStartPoint());
    const CGePoint m = scaled(GetPolarPoint(GetCenter(), start + included / 2.0, radius));
    const CGePoint e = scaled(GetEndPoint());
    const CGePoint c = scaled(GetCenter());
    cx = c.x;
    cy = c.y;
    radius = PointDistance(c, s);
    start = GetAngle(c, s);
    // The scaled middle point shows which way the arc now turns, which the two ends alone cannot
    // tell.
    included = Cross(s, m, e) > 0.0 ? GetSweepAngle(s, c, e) : -GetClockwiseAngle(s, c, e);
}

bool CGeArc::SetCenterStartSweep(const CGePoint& centre, const CGePoint& s, double includedAngle) {
    const double r = PointDistance(s, centre);
    if (!(r > 0.0) || includedAngle == 0.0) return false;
    radius = r;
    start = GetAngle(centre, s);
    // Stored as given, without the minimum or the reduction of SetSweep, so a caller needing those
    // limits must apply them first, as SetStartEndAngle does.
    included = includedAngle;
    cx = centre.x;
    cy = centre.y;
    return true;
}

bool CGeArc::SetCenterStartEnd(const CGePoint& centre, const CGePoint& s, const CGePoint& e, bool clockwise) {
    const double r = PointDistance(s, centre);
    if (!(r > 0.0)) return false;
    // The end point gives only a direction. The radius comes from the start, so the arc ends on
    // the ray towards e, not necessarily at e itself.
    const double c = clockwise ? GetClockwiseAngle(s, centre, e) : GetSweepAngle(s, centre, e);
    if (!(c > kMinSweep)) return false;
    radius = r;
    start = GetAngle(centre, s);
    included = clockwise ? -c : c;
    cx = centre.x;
    cy = centre.y;
    return true;
}

bool CGeArc::SetCenterStartChord(const CGePoint& centre, const CGePoint& s, double chord, bool large) {
    const double r = PointDistance(s, centre);
    if (!(r > 0.0)) return false;
    // A chord of zero, or one longer than the diameter, is taken as the diameter.
    if (chord == 0.0 || chord > 2.0 * r) chord = 2.0 * r;
    double angle = 0.0;
    if (chord == 2.0 * r) {
        // Both arcs over a diameter are half circles, so here the large flag picks the clockwise
        // one instead.
        angle = large ? -kGePi : kGePi;
    } else {
        const double q = chord / (2.0 * r);
        // Radius 1 and chord 1 give a ratio of 0.5 and a sweep of pi/3, or 5pi/3 for the large
        // arc. Both run counter-clockwise.
        angle = 2.0 * std::acos(std::sqrt(1.0 - q * q));
        if (large) angle = kGeTwoPi - angle;
    }
    radius = r;
    start = GetAngle(centre, s);
    included = angle;
    cx = centre.x;
    cy = centre.y;
    return true;
}

bool CGeArc::SetStartEndAngle(const CGePoint& s, const CGePoint& e, double x) {
    const double m = std::fabs(x);
    if (x == 0.0 || m >= kGeTwoPi) return false;
    const CGePoint mid = Midpoint(s, e);
    const double halfChord = PointDistance(s, e) / 2.0;
    if (m == kGePi) {
        if (!(halfChord > 0.0)) return false;
        return SetCenterStartSweep(mid, s, x);
    }
    double h = 0.0;
    if (m < kGePi) {
        // This is the distance from the chord's middle to the centre. Positive lies to the right
        // of the chord, so a counter-clockwise arc below a half turn needs a negative one. From
        // (0, 0) to (2, 0) with pi/2 it is -1, and the centre is (1, 1).
        h = halfChord * std::tan(kGeHalfPi - m / 2.0);
        if (x > 0.0) h = -h;
    } else {
        h = halfChord * std::tan(kGeHalfPi - (kGeTwoPi - m) / 2.0);
        if (x < 0.0) h = -h;
    }
    const CGePoint centre = GetPolarPoint(mid, GetAngle(s, e) - kGeHalfPi, h);
    return SetCenterStartSweep(centre, s, x);
}

bool CGeArc::SetStartEndRadius(const CGePoint& s, const CGePoint& e, double r, bool clockwise, bool large) {
    const double l = PointDistance(s, e) / 2.0;
    if (!(l > 0.0)) return false;
    // No circle with a smaller radius reaches both points, so the radius is raised to half the
    // chord, which gives a half circle.
    if (r < l) r = l;
    const CGePoint mid = Midpoint(s, e);
    CGePoint centre = mid;
    double angle = 0.0;
    if (std::fabs(r - l) <= kRadiusMatch) {
        angle = clockwise ? -kGePi : kGePi;
    } else {
        // Half chord, centre distance and radius form a right triangle: 3 and 5 give 4. From (0,
        // 0) to (6, 0) counter-clockwise, the centre is (3, 4) for the small arc and (3, -4) for
        // the large one.
        const double u = std::sqrt(r * r - l * l);
        const double chordDir = GetAngle(s, e);
        if (!clockwise) {
            centre = GetPolarPoint(mid, chordDir + (large ? -kGeHalfPi : kGeHalfPi), u);
            angle = GetSweepAngle(s, centre, e);
        } else {
            centre = GetPolarPoint(mid, chordDir + (large ? kGeHalfPi : -kGeHalfPi), u);
            angle = -GetClockwiseAngle(s, centre, e);
        }
    }
    radius = r;
    start = GetAngle(centre, s);
    included = angle;
    cx = centre.x;
    cy = centre.y;
    return true;
}

bool CGeArc::SetStartEndBulge(const CGePoint& s, double bulge, const CGePoint& e) {
    const double chord = PointDistance(s, e);
    if (chord == 0.0 || std::fabs(bulge) <= kMinBulge) return false;
    // The middle of the arc lies half a chord times the bulge to the right of the chord, or to the
    // left for a negative bulge. Three points then fix the circle.
    const CGePoint middle = GetPolarPoint(Midpoint(s, e), GetAngle(s, e) - kGeHalfPi, chord / 2.0 * bulge);
    return Set3Points(s, middle, e);
}

bool CGeArc::SetStartDirEnd(const CGePoint& s, double dir, const CGePoint& e) {
    const double chord = PointDistance(s, e);
    if (chord == 0.0) return false;
    double c = GetAngle(s, e);
    // From here c is the turn from the start tangent to the chord, brought into (-pi, pi] so that
    // its sign tells left from right.
    if (c > kGePi) c -= kGeTwoPi;
    c -= dir;
    if (c > kGePi) {
        c -= kGeTwoPi;
    } else if (c <= -kGePi) {
        c += kGeTwoPi;
    }
    const double m = std::fabs(c);
    // With almost no turn the arc would be straight, and near pi it would need nearly the whole
    // circle; both are refused.
    if (!(m > kMinTangentTurn && m < kGePi - kMinTangentTurn)) return false;
    const double r = chord / 2.0 / std::sin(m);
    const CGePoint centre = GetPolarPoint(s, c > 0.0 ? dir + kGeHalfPi : dir - kGeHalfPi, r);
    radius = r;
    start = GetAngle(centre, s);
    // An arc sweeps twice the angle between its tangent and its chord. From (0, 0) with direction
    // 0 to (1, 1) the turn is pi/4, so the radius is 1, the centre (0, 1) and the sweep pi/2.
    included = 2.0 * c;
    cx = centre.x;
    cy = centre.y;
    return true;
}

bool CGeArc::SetStartEndLength(const CGePoint& s, const CGePoint& e, double length, bool clockwise) {
    const double a = PointDistance(s, e);
    if (a == 0.0 || length <= a) return false;
    // Search the tangent angle at the start of an arc over a reference chord
    // (0, 0)-(a, 0): longer arcs need steeper tangents. Past pi - 0.001 no arc
    // is left to try, and the request is refused.
    const CGePoint origin{0.0, 0.0};
    const CGePoint chordEnd{a, 0.0};
    double good = 0.0;
    double step = kLengthSearchStep;
    double c = kLengthSearchStep;
    CGeArc probe;
    bool found = false;
    for (int i = 0; i < kLengthSearchLimit && !found; ++i) {
        if (!probe.SetStartDirEnd(origin, c, chordEnd)) return false;
        const double f = std::fabs(probe.included) * probe.radius - length;
        if (f > 0.0 && f < kLengthTolerance) {
            found = true;
            break;
        }
        double next = 0.0;
        // Too long: go back to the last angle that was too short and continue with a fifth of the
        // step. For chord 1 and length pi/2, 1.5 is short and 1.6 long, so the next try is 1.52.
        if (f > 0.0) {
            step /= 5.0;
            next = good + step;
        } else {
            good = c;
            next = c + step;
        }
        // No step is left between neighbouring doubles: this arc is as close
        // as the search can get.
        if (next == c || next == good) found = true;
        c = next;
    }
    if (!found) return false;
    const double half = probe.included / 2.0;
    // The bulge does not depend on position or direction, so it carries the probe's shape over to
    // the real chord.
    double bulge = std::fabs((1.0 - std::cos(half)) * probe.radius / (std::sin(half) * probe.radius));
    if (clockwise) bulge = -bulge;
    return SetStartEndBulge(s, bulge, e);
}

bool CGeArc::SetStartEndOffset(const CGePoint& s, const CGePoint& e, const CGePoint& p, bool clockwise) {
    const double f = CGeLine{s.x, s.y, e.x, e.y}.SignedDistance(p);
    if (f == 0.0) return false;
    // Only the distance of p from the chord's line and its side matter; the centre goes on the
    // chord's perpendicular bisector. A point on the line itself is refused above.
    const CGePoint centre = GetPolarPoint(Midpoint(s, e), GetAngle(s, e) - kGeHalfPi, f);
    return SetCenterStartEnd(centre, s, e, clockwise);
}

bool CGeArc::Set3Points(const CGePoint& p1, const CGePoint& p2, const CGePoint& p3) {
    const CGePoint m = Midpoint(p1, p2);
    const CGePoint h{p2.x - m.x, p2.y - m.y};
    // The points a and b lie on the perpendicular bisector of p1 and p2, c and d on that of p2 and
    // p3. The centre is where the two lines cross.
    const CGePoint a{m.x + h.y, m.y - h.x};
    const CGePoint b{m.x - h.y, m.y + h.x};
    const CGePoint n = Midpoint(p2, p3);
    const CGePoint k{p3.x - n.x, p3.y - n.y};
    const CGePoint c{n.x + k.y, n.y - k.x};
    const CGePoint d{n.x - k.y, n.y + k.x};

    const double det = (b.x - a.x) * (d.y - c.y) - (b.y - a.y) * (d.x - c.x);
    const bool meetsAtB = PointsCoincide(c, b) || PointsCoincide(d, b);
    CGePoint centre;
    if (std::fabs(det) > kParallelDet) {
        // If the bisectors already share b, it is the centre and needs no division. For (1, 0),
        // (0, 1), (-1, 0), both b and d are (0, 0).
        if (meetsAtB) {
            centre = b;
        } else {
            const double t = -((a.y - c.y) * (c.x - d.x) + (a.x - c.x) * (d.y - c.y)) / det;
            centre = {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
        }
    } else {
        // Parallel bisectors normally mean three points in line, which have no circle. They pass
        // only if they meet at b and run nearly straight through it.
        if (ClassifyPointToSegment({c.x, c.y, d.x, d.y}, a, 0.0) < kGeBehindStart || !meetsAtB) return false;
        const CGePoint other = PointsCoincide(c, b) ? d : c;
        const double turn = GetSweepAngle(a, b, other);
        if (!(turn > kStraightMin && turn < kStraightMax)) return false;
        centre = b;
    }

    const double r = PointDistance(centre, p1);
    // Twice the signed area of the triangle of the three points; its sign gives the direction in
    // which they follow each other.
    const double z = (p3.y - p1.y) * p2.x + (p2.y - p3.y) * p1.x + (p1.y - p2.y) * p3.x;
    const double toFirst = GetAngle(centre, p1);
    const double toLast = GetAngle(centre, p3);
    radius = r;
    start = toFirst;
    included = z >= 0.0 ? Mod2Pi(toLast - toFirst) : -Mod2Pi(toFirst - toLast);
    cx = centre.x;
    cy = centre.y;
    return true;
}

uint64_t CGeArc::GetPoints(CGePoint* out, int n, bool adaptive) const {
    int level = TableLevel(n);
    if (level < 0) {
        n = kDefaultCount;
        level = TableLevel(n);
    }
    const double sweep = std::fabs(included);
    uint64_t count = 0;
    // Short arcs would get too few table points, so they get five evenly spaced ones, both ends
    // included. With 64 per turn, a sweep of 0.4 yields about 4.07 and takes this way, in steps of
    // 0.1.
    if (adaptive && n / kGeTwoPi * sweep < kAdaptiveMinPoints) {
        for (int j = 0; j < kAdaptiveMinPoints; ++j) {
            const double a = start + j * included / (kAdaptiveMinPoints - 1);
            out[count++] = {cx + radius * std::cos(a), cy + radius * std::sin(a)};
        }
    } else {
        CGeArcPoints request;
        request.cx = cx;
        request.cy = cy;
        request.radius = radius;
        request.start = start;
        request.sweep = sweep;
        request.clockwise = included < 0.0;
        request.level = level;
        count = GetUnitCirclePoints(request, out);
    }
    // The centre comes last, so the buffer needs room for one point more than the arc itself
    // takes.
    if (sector) out[count++] = GetCenter();
    return count;
}

uint64_t CGeArc::ToVertexList(CGePolyline& list, int n) const {
    CGePoint points[kArcMaxPoints];
    // Clamping comes first, then GetPoints replaces a count without a table by 64: 10 becomes 16,
    // 100 becomes 64 and 1000 becomes 512.
    const uint64_t count = GetPoints(points, std::clamp(n, kMinListCount, kMaxListCount), true);
    list.Clear();
    if (count <= 1) return count;
    for (uint64_t i = 0; i < count; ++i) list.AddVertex(points[i], 0, 0.0, nullptr);
    // Closing joins the centre, which is the last vertex of a sector, back to the arc's start.
    if (count > 2) list.m_closed = sector;
    return count;
}
