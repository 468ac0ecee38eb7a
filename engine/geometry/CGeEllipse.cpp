// Ellipses and elliptic arcs.
#include "geometry/CGeEllipse.h"

#include <algorithm>
#include <cmath>

#include "geometry/CGeLine.h"
#include "geometry/CGePolyline.h"
#include "geometry/CGeRect.h"
#include "geometry/GeAngle.h"
#include "geometry/GeUnitCircle.h"

namespace {

// Computes points, length, extents and hit tests of an ellipse or elliptic arc. Angles are stored
// as polar angles, but the point table and the extents need the parameter t of (a cos t, b sin t),
// so GetPoints and GetExtents convert before use. SetSweep decides between arc and full ellipse,
// and an included angle of 0 then selects the full case in the other methods. HitRect,
// ContainsPoint and ToVertexList all work on the outline from GetPoints, so their precision is
// that of its chords.
constexpr double kMinSweep = 0.001;
constexpr double kMaxSweep = 6.282185307179586;  // a full turn less 0.001
constexpr double kLengthStep = 0.008726646259971648;  // half a degree
constexpr int kOutlinePoints = 64;
constexpr int kMinListCount = 16;
constexpr int kMaxListCount = 512;

// Adds a single turn, so d must not be below -2pi; differences of two directions taken from the
// same turn meet this.
double Mod2Pi(double d) { return d < 0.0 ? d + kGeTwoPi : d; }

// Shifts by one turn at most, enough for a start in [0, 2pi] plus a sweep of less than a turn.
// Exactly 2pi stays 2pi.
double NormalizeOnce(double a) {
    if (a < 0.0) return a + kGeTwoPi;
    if (a > kGeTwoPi) return a - kGeTwoPi;
    return a;
}

int LevelForCount(int n) {
    switch (n) {
        case 16: return 5;
        case 32: return 4;
        case 128: return 2;
        case 256: return 1;
        case 512: return 0;
        default: return 3;
    }
}

}  // namespace

CGePoint CGeEllipse::GetPointAt(double t) const {
    const double e2 = 1.0 - (b * b) / (a * a);
    const double c = std::cos(t);
    // Polar radius of the ellipse: with a = 2 and b = 1, e2 is 0.75, so rho is 2 at t = 0 and 1 at
    // a right angle. It also holds for b > a, where e2 is negative; a must not be 0.
    const double rho = std::sqrt(b * b / (1.0 - e2 * c * c));
    return RotatePointTo({cx + rho * c, cy + rho * std::sin(t)}, GetCenter(), rotation);
}

void CGeEllipse::SetSweep(double x) {
    double m = std::fabs(x);
    if (std::isfinite(x) && m >= kMinSweep) {
        if (m > kGeTwoPi) {
            // Drops whole turns and keeps the sign for later: -7 is stored as about -0.717.
            m = std::fmod(m, kGeTwoPi);
            if (m == 0.0) m = kGeTwoPi;
        }
        if (m >= kMinSweep && m <= kMaxSweep) {
            included = x < 0.0 ? -m : m;
            return;
        }
    }
    // Reached for tiny, nearly full, infinite and NaN sweeps alike. Start and sector are reset
    // because neither has a meaning on a full ellipse.
    included = 0.0;
    sector = false;
    start = 0.0;
}

bool CGeEllipse::Set(const CGePoint& centre, double semiA, double semiB, double rot, double startAngle,
                     double includedAngle) {
    cx = centre.x;
    cy = centre.y;
    rotation = rot;
    start = startAngle;
    // Must follow the assignment of start, which SetSweep resets to 0 for a full ellipse.
    SetSweep(includedAngle);
    sector = false;
    if (!(semiA > 0.0) || !(semiB > 0.0)) return false;
    a = semiA;
    // With axisOrder a larger b is cut down to a, not swapped with it: 3 and 5 give a circle of
    // radius 3.
    b = axisOrder ? std::min(semiB, semiA) : semiB;
    return true;
}

double CGeEllipse::GetEndAngle() const { return NormalizeOnce(start + included); }

double CGeEllipse::GetArea() const { return IsFull() ? kGePi * a * b : 0.0; }

double CGeEllipse::GetLength() const {
    // Ramanujan's approximation of the perimeter; for a = b = r it gives exactly 2 pi r.
    if (IsFull()) return kGePi * (3.0 * (a + b) - std::sqrt((3.0 * a + b) * (a + 3.0 * b)));
    // Length does not depend on place or rotation, so an unrotated copy at the origin serves for
    // the sampling.
    const CGeEllipse plain{a, b, 0.0, 0.0, 0.0, 0.0, 0.0, false, false};
    const double total = std::fabs(included);
    const double dir = included < 0.0 ? -1.0 : 1.0;
    double length = 0.0;
    double done = 0.0;
    CGePoint from = plain.GetPointAt(start);
    while (done < total) {
        // The last step is cut to end exactly at the sweep: 1 radian takes 114 full steps and a
        // shorter one. Summed chords come out slightly below the true length.
        done = std::min(done + kLengthStep, total);
        const CGePoint to = plain.GetPointAt(start + dir * done);
        length += PointDistance(from, to);
        from = to;
    }
    return length;
}

double CGeEllipse::GetAngleLengthTo(const CGePoint& p) const {
    const CGePoint s = GetPointAt(start);
    const CGePoint centre = GetCenter();
    const double angle = included > 0.0 ? GetSweepAngle(s, centre, p) : GetClockwiseAngle(s, centre, p);
    // Equals the arc length only when a = b.
    return angle * a;
}

void CGeEllipse::Extend(double length) {
    if (IsFull()) return;
    // Turns the length into an angle by the mean semi-axis: a = 3, b = 1 and length 0.2 give 0.1
    // at each end, so a sweep of 1 becomes 1.2. An extension that would reach a full turn is
    // refused.
    const double x = length / ((a + b) / 2.0);
    const double magnitude = std::fabs(included);
    if (!(magnitude + 2.0 * x < kGeTwoPi)) return;
    const bool clockwise = included < 0.0;
    start = NormalizeAngle(clockwise ? start + x : start - x);
    SetSweep(clockwise ? -(magnitude + 2.0 * x) : magnitude + 2.0 * x);
}

bool CGeEllipse::ContainsAngle(const CGePoint& p) const {
    if (IsFull()) return true;
    const CGePoint centre = GetCenter();
    const double toPoint = GetAngle(centre, p);
    const double toStart = GetAngle(centre, GetPointAt(start));
    // The strict comparison counts the start direction but not the end. With the start at 6, the
    // point at 0.2 and a sweep of 1, -5.8 wraps to about 0.48, which is inside.
    if (included > 0.0) return included > Mod2Pi(toPoint - toStart);
    return -included > Mod2Pi(toStart - toPoint);
}

uint64_t CGeEllipse::GetPoints(CGePoint* out, int n) const {
    const double ratio = b / a;
    // Gives tan t = (a / b) tan polar in the right quadrant: for a = 2 and b = 1 a polar angle of
    // 45 degrees becomes about 63.4.
    auto parameter = [&](double polar) { return GetVectorAngle({std::cos(polar), std::sin(polar) / ratio}); };
    const double startParam = parameter(start);
    const double endParam = parameter(NormalizeOnce(start + included));
    CGeArcPoints request;
    request.cx = cx;
    request.cy = cy;
    request.radius = a;
    request.ratio = ratio;
    request.start = startParam;
    request.rotation = rotation;
    request.level = LevelForCount(n);
    if (included >= 0.0) {
        // Equal parameters have to give a whole turn here, as a full ellipse starts and ends at
        // the same one.
        request.sweep = (endParam <= startParam ? endParam + kGeTwoPi : endParam) - startParam;
    } else {
        request.clockwise = true;
        // The sweep stays positive, as the clockwise flag carries the direction: from 1 to 5 it is
        // 1 - 5 + 2pi, about 2.28.
        request.sweep = startParam - endParam + (startParam < endParam ? kGeTwoPi : 0.0);
    }
    uint64_t count = GetUnitCirclePoints(request, out);
    if (sector) out[count++] = GetCenter();
    return count;
}

void CGeEllipse::GetExtents(CGeRect& out) const {
    const CGePoint s = GetPointAt(IsFull() ? 0.0 : start);
    const CGePoint e = IsFull() ? s : GetPointAt(start + included);
    // The end points alone bound the arc only if it passes no extreme; those within the sweep are
    // added below.
    out.SetFromCorners(s.x, s.y, e.x, e.y);
    if (!(a > 0.0) || !(b > 0.0)) return;
    // The extremes lie at parameters of the ellipse's own form
    // (a cos t, b sin t), which a polar angle gives through tan t = (a / b) tan polar.
    auto parameter = [&](double polar) { return std::atan2(a * std::sin(polar), b * std::cos(polar)); };
    const double from = IsFull() ? 0.0 : parameter(start);
    double sweep = kGeTwoPi;
    if (!IsFull()) {
        const double to = parameter(start + included);
        // Both parameters come from atan2, so one added turn is enough: from 3 to -3 gives about
        // 0.28.
        sweep = included > 0.0 ? Mod2Pi(to - from) : -Mod2Pi(from - to);
    }
    IncludeArcExtremes(out, GetCenter(), a, b, rotation, from, sweep);
    if (sector) {
        out.xmin = std::min(out.xmin, cx);
        out.ymin = std::min(out.ymin, cy);
        out.xmax = std::max(out.xmax, cx);
        out.ymax = std::max(out.ymax, cy);
    }
}

bool CGeEllipse::HitRect(const CGeRect& rect) const {
    CGePoint points[kEllipseMaxPoints];
    const uint64_t n = GetPoints(points, kOutlinePoints);
    for (uint64_t i = 1; i < n; ++i) {
        if (rect.IntersectsSegment({points[i - 1].x, points[i - 1].y, points[i].x, points[i].y})) return true;
    }
    // The last point of a sector is the centre, so this is the edge back to the start; the edge
    // from the end to the centre was covered in the loop.
    return sector && rect.IntersectsSegment({points[n - 1].x, points[n - 1].y, points[0].x, points[0].y});
}

bool CGeEllipse::ContainsPoint(const CGePoint& p) const {
    CGePoint points[kEllipseMaxPoints];
    const uint64_t n = GetPoints(points, kOutlinePoints);
    return PointInPolygon(points, n, p) == 1;
}

uint64_t CGeEllipse::ToVertexList(CGePolyline& list, int n) const {
    CGePoint points[kEllipseMaxPoints];
    const uint64_t count = GetPoints(points, std::clamp(n, kMinListCount, kMaxListCount));
    list.Clear();
    // The list has already been cleared, so it stays empty here.
    if (count <= 1) return count;
    for (uint64_t i = 0; i < count; ++i) list.AddVertex(points[i], 0, 0.0, nullptr);
    if (count > 2) list.m_closed = IsFull() || sector;
    return count;
}
