// Corner arcs and fillets.
#include "geometry/GeFillet.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>

#include "geometry/GeAngle.h"
#include "geometry/IntersectBuffer.h"

namespace {

// Builds tangent arcs by two routes. At a polyline corner, MeasureCorner gives the leg directions
// and the deflection f, FitRadius checks the tangent length k r with k = tan(|f| / 2), and polar
// steps from the corner place the points. Between two curves, each is offset by r to both sides,
// crossings of the offsets become candidate centres, and BuildFillets drops those without a
// tangent point on both curves. The shared sine/cosine cache behind the polar points keeps all
// this on the GUI thread.
constexpr double kMinLeg = 1e-4;
constexpr double kRadiusStep = 1e-4;
constexpr double kCornerLegShare = 0.95;
constexpr double kMinFilletSweep = 1e-4;
constexpr double kProbeRadii = 3.0;
constexpr double kSubstituteRadius = 1.0;

struct Corner {
    double a1 = 0.0;    // direction of the first leg
    double a2 = 0.0;    // direction of the second leg
    double leg = 0.0;   // the shorter leg
    double f = 0.0;     // deflection in [-pi, pi]
};

// One correction is enough, since f is the difference of two angles in [0, 2pi): 5.8 becomes 5.8 -
// 6.283 = -0.483, a right turn.
double BringIntoHalfTurn(double f) {
    if (f > kGePi) return f - kGeTwoPi;
    if (f < -kGePi) return f + kGeTwoPi;
    return f;
}

// Legs and deflection of a corner; nothing for a short leg or no turn.
std::optional<Corner> MeasureCorner(const CGePoint& p1, const CGePoint& p2, const CGePoint& p3) {
    Corner c;
    c.a1 = GetAngle(p1, p2);
    c.a2 = GetAngle(p2, p3);
    c.leg = std::min(PointDistance(p1, p2), PointDistance(p2, p3));
    if (c.leg < kMinLeg) return std::nullopt;
    c.f = c.a2 - c.a1;
    if (c.f == 0.0) return std::nullopt;
    c.f = BringIntoHalfTurn(c.f);
    return c;
}

// Fits radius r (tangent length k r) into a leg of length leg: a tangent
// length over the leg by less than one radius step is brought back in whole
// radius steps; more than that does not fit.
bool FitRadius(double leg, double k, double& r, double& m) {
    m = k * r;
    if (leg >= m) return true;
    if (m - leg >= kRadiusStep) return false;
    // With leg 1, k 0.5 and r 2.00015, m is 1.000075; the excess 0.000075 is 1.5 steps of 0.00005,
    // so two steps bring r to 1.99995 and m to 0.999975.
    const double steps = std::ceil((m - leg) / (k * kRadiusStep));
    r -= steps * kRadiusStep;
    m = k * r;
    // Rounding may leave the tangent length a hair over the leg.
    if (leg < m) {
        r -= kRadiusStep;
        m = k * r;
    }
    return true;
}

double TurnRadius(const std::optional<Corner>& corner, double length, bool fromGap) {
    if (!corner) return 0.0;
    const double t = std::tan(std::fabs(corner->f) / 2.0);
    if (!fromGap) return t == 0.0 ? 0.0 : length / t;
    const double sec = std::sqrt(1.0 + t * t);
    // For a tiny deflection sec rounds to exactly 1, and the division would be by zero.
    return sec == 1.0 ? 0.0 : length / (sec - 1.0);
}

CGeLine OffsetSegment(const CGeLine& s, double r, bool left) {
    const double a = GetAngle(s.Start(), s.End());
    const double dir = left ? a + kGeHalfPi : a - kGeHalfPi;
    const CGePoint p = GetPolarPoint(s.Start(), dir, r);
    const CGePoint q = GetPolarPoint(s.End(), dir, r);
    return {p.x, p.y, q.x, q.y};
}

CGeCircle OffsetCircle(const CGeCircle& c, double r, bool outer) {
    double radius = outer ? c.radius + r : c.radius - r;
    if (!(radius > 0.0)) radius = kSubstituteRadius;
    return {radius, c.cx, c.cy};
}

std::optional<CGePoint> TangentOnSegment(const CGeLine& s, const CGePoint& c, double r) {
    const double n = GetAngle(s.Start(), s.End()) + kGeHalfPi;
    // The probe through c is at right angles to s, so it meets s at the foot of the perpendicular,
    // r away for an offset centre; reaching 3r keeps that point clear of the probe's end.
    const CGePoint from = GetPolarPoint(c, n, -kProbeRadii * r);
    const CGePoint to = GetPolarPoint(c, n, kProbeRadii * r);
    CGePoint t;
    if (!IntersectSegments({from.x, from.y, to.x, to.y}, s, t, kGeBothLimited)) return std::nullopt;
    return t;
}

std::optional<CGePoint> TangentOnCircle(const CGeCircle& circle, const CGePoint& c, double r) {
    const CGePoint m = circle.GetCenter();
    // The probe starts at the circle's centre and so leaves the circle once. For radius 5 and r =
    // 1, an inner centre at 4 gives a probe to 7 and an outer one at 6 a probe to 9; both cross at
    // 5.
    const CGePoint beyond = GetPolarPoint(c, GetAngle(m, c), kProbeRadii * r);
    CGePoint points[2];
    if (CGeLine{m.x, m.y, beyond.x, beyond.y}.IntersectCircle(circle, 0, points) != 1) return std::nullopt;
    return points[0];
}

// A curve operand of a fillet: its tangent point for a candidate centre.
struct FilletSide {
    // Exactly one pointer must be set, since Tangent uses circle whenever segment is null.
    const CGeLine* segment = nullptr;
    const CGeCircle* circle = nullptr;

    std::optional<CGePoint> Tangent(const CGePoint& c, double r) const {
        return segment ? TangentOnSegment(*segment, c, r) : TangentOnCircle(*circle, c, r);
    }
};

// Turns candidate centres into fillet arcs, one slot per candidate that has
// both tangent points.
int BuildFillets(const CGePoint* centres, int n, const FilletSide& first, const FilletSide& second, double r,
                 CGeArc* out) {
    int taken = 0;
    for (int i = 0; i < n; ++i) {
        const CGePoint c = centres[i];
        const std::optional<CGePoint> t1 = first.Tangent(c, r);
        if (!t1) continue;
        const std::optional<CGePoint> t2 = second.Tangent(c, r);
        if (!t2) continue;
        CGeArc& slot = out[taken++];
        const double radius = PointDistance(c, *t1);
        if (radius > 0.0) {
            double sweep = GetAngle(c, *t2) - GetAngle(c, *t1);
            if (sweep < 0.0) sweep += kGeTwoPi;
            if (sweep > kMinFilletSweep) {
                slot.radius = radius;
                slot.start = GetAngle(c, *t1);
                slot.included = sweep;
                slot.cx = c.x;
                slot.cy = c.y;
            }
        }
        // Takes the short way round: tangent points at 0 and 3pi/2 give a sweep of 4.712, which
        // becomes -1.571, a clockwise arc.
        if (std::fabs(slot.included) > kGePi) {
            slot.included = slot.included > 0.0 ? slot.included - kGeTwoPi : slot.included + kGeTwoPi;
        }
    }
    return taken;
}

}  // namespace

bool ComputeCornerArc(const CGePoint& p1, const CGePoint& p2, const CGePoint& p3, double r, CGeArc& arc) {
    const std::optional<Corner> corner = MeasureCorner(p1, p2, p3);
    if (!corner) return false;
    // The share limits a given radius too: at a right angle with a shorter leg of 10, a radius of
    // 9.6 is refused here, while ComputeCornerFillet, which uses the whole leg, takes it.
    const double leg = kCornerLegShare * corner->leg;
    const double k = std::tan(std::fabs(corner->f) / 2.0);
    double m = 0.0;
    if (r <= 0.0) {
        m = leg;
        r = leg / k;
    } else if (!FitRadius(leg, k, r, m)) {
        return false;
    }
    // a1 - pi points from p2 back to p1. For (0, 0), (10, 0), (10, 10) and r = 2, m is 2, t1 is
    // (8, 0), the centre (8, 2), and the arc runs pi/2 from 3pi/2.
    const CGePoint t1 = GetPolarPoint(p2, corner->a1 - kGePi, m);
    const double towardCentre = corner->f > 0.0 ? corner->a1 + kGeHalfPi : corner->a1 - kGeHalfPi;
    const CGePoint c = GetPolarPoint(t1, towardCentre, r);
    if (r > 0.0 && std::fabs(corner->f) > kMinFilletSweep) {
        arc.radius = r;
        arc.start = GetAngle(c, t1);
        arc.cx = c.x;
        arc.cy = c.y;
        arc.SetSweep(corner->f);
        arc.sector = false;
    }
    return true;
}

bool ComputeCornerFillet(const CGePoint& p1, const CGePoint& p2, const CGePoint& p3, double r, CGePoint& t1,
                         CGePoint& t2, double* bulge, CGePoint* mid) {
    if (r <= 0.0) return false;
    const std::optional<Corner> corner = MeasureCorner(p1, p2, p3);
    if (!corner) return false;
    const double half = std::fabs(corner->f) / 2.0;
    double m = 0.0;
    if (!FitRadius(corner->leg, std::tan(half), r, m)) return false;
    t1 = GetPolarPoint(p2, corner->a1 - kGePi, m);
    t2 = GetPolarPoint(p2, corner->a2, m);
    double sagitta = (1.0 - std::cos(half)) * r;
    if (corner->f < 0.0) sagitta = -sagitta;
    // Sagitta over half the chord equals tan(f / 4): for a left turn of pi/2 with r = 2, 0.586 /
    // 1.414 = 0.414.
    if (bulge) *bulge = sagitta / (PointDistance(t1, t2) / 2.0);
    if (mid) {
        // The arc bows towards the corner, which lies right of the chord from t1 to t2 on a left
        // turn; the negative sagitta of a right turn flips the side.
        const CGePoint centre{(t1.x + t2.x) / 2.0, (t1.y + t2.y) / 2.0};
        *mid = GetPolarPoint(centre, GetAngle(t1, t2) - kGeHalfPi, sagitta);
    }
    return true;
}

double GetFilletRadiusFromTangent(const CGePoint& p1, const CGePoint& p2, const CGePoint& p3, double tangent) {
    if (tangent <= 0.0) return 0.0;
    return TurnRadius(MeasureCorner(p1, p2, p3), tangent, false);
}

double GetFilletRadiusFromGap(const CGePoint& p1, const CGePoint& p2, const CGePoint& p3, double gap) {
    if (gap <= 0.0) return 0.0;
    return TurnRadius(MeasureCorner(p1, p2, p3), gap, true);
}

int ComputeFilletLineLine(const CGeLine& a, const CGeLine& b, double r, CGeArc out[kMaxLineLineFillets]) {
    CGePoint centres[kMaxLineLineFillets];
    int n = 0;
    for (bool aLeft : {true, false}) {
        for (bool bLeft : {true, false}) {
            CGePoint c;
            if (IntersectSegments(OffsetSegment(a, r, aLeft), OffsetSegment(b, r, bLeft), c, kGeBothLimited)) {
                centres[n++] = c;
            }
        }
    }
    return BuildFillets(centres, n, {&a, nullptr}, {&b, nullptr}, r, out);
}

int ComputeFilletLineCircle(const CGeLine& a, const CGeCircle& b, double r, CGeArc out[kMaxCurveCircleFillets]) {
    CGePoint centres[kMaxCurveCircleFillets];
    int n = 0;
    for (bool aLeft : {true, false}) {
        const CGeLine offset = OffsetSegment(a, r, aLeft);
        // Two sides, two offset radii and up to two crossings each make the eight slots of
        // centres.
        for (bool bOuter : {false, true}) {
            CGePoint points[2];
            const int found = offset.IntersectCircle(OffsetCircle(b, r, bOuter), 0, points);
            for (int i = 0; i < found; ++i) centres[n++] = points[i];
        }
    }
    return BuildFillets(centres, n, {&a, nullptr}, {nullptr, &b}, r, out);
}

int ComputeFilletCircleCircle(const CGeCircle& a, const CGeCircle& b, double r,
                              CGeArc out[kMaxCurveCircleFillets]) {
    CGePoint centres[kMaxCurveCircleFillets];
    int n = 0;
    const CGeIntersectBuffer& buffer = IntersectBuffer();
    for (bool aOuter : {false, true}) {
        const CGeCircle offsetA = OffsetCircle(a, r, aOuter);
        for (bool bOuter : {false, true}) {
            const int found = offsetA.IntersectCircle(OffsetCircle(b, r, bOuter));
            // The buffer is shared, so the points are copied out before the next crossing is
            // computed.
            for (int i = 0; i < found; ++i) centres[n++] = buffer.points[i];
        }
    }
    return BuildFillets(centres, n, {nullptr, &a}, {nullptr, &b}, r, out);
}
