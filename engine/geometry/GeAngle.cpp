// Angle operations and the shared sine/cosine cache.
#include "geometry/GeAngle.h"

#include <algorithm>
#include <cmath>

#include "geometry/CGeRect.h"

namespace {

struct SinCosEntry {
    double angle = 0.0;
    double cosine = 1.0;
    double sine = 0.0;
};

SinCosEntry& SinCosCache() {
    static SinCosEntry entry;
    return entry;
}

constexpr double kNormalizeLimit = 1e6;
constexpr double kNormalizeSnap = 1e-6;
// Rounding room at the ends of a sweep: an extreme this close past an end
// lies within rounding of the end point anyway.
constexpr double kSweepSlack = 1e-12;

}  // namespace

void GetCachedSinCos(double angle, double& cosine, double& sine) {
    SinCosEntry& cache = SinCosCache();
    if (cache.angle != angle) {
        cache.angle = angle;
        cache.cosine = std::cos(angle);
        cache.sine = std::sin(angle);
    }
    cosine = cache.cosine;
    sine = cache.sine;
}

void ResetSinCosCache() { SinCosCache() = SinCosEntry{}; }

double GetVectorAngle(const CGePoint& v) {
    const double dx = v.x;
    const double dy = v.y;
    if (dx == 0.0) {
        if (dy > 0.0) return kGeHalfPi;
        if (dy < 0.0) return 3.0 * kGeHalfPi;
        return 0.0;
    }
    if (dy == 0.0) return dx > 0.0 ? 0.0 : kGePi;
    const double t = std::atan(dy / dx);
    if (dx > 0.0) return dy > 0.0 ? t : t + kGeTwoPi;
    return t + kGePi;
}

double GetAngle(const CGePoint& p, const CGePoint& q) {
    return GetVectorAngle({q.x - p.x, q.y - p.y});
}

double GetSweepAngle(const CGePoint& first, const CGePoint& centre, const CGePoint& second) {
    double d = GetAngle(centre, second) - GetAngle(centre, first);
    if (d < 0.0) d += kGeTwoPi;
    return d;
}

double GetClockwiseAngle(const CGePoint& first, const CGePoint& centre, const CGePoint& second) {
    return GetSweepAngle(second, centre, first);
}

double GetTurnAngle(const CGePoint& a, const CGePoint& vertex, const CGePoint& b) {
    const double x = GetSweepAngle(b, vertex, a);
    return x <= kGePi ? kGePi - x : -(x - kGePi);
}

void RotatePoint(CGePoint& p, const CGePoint& centre, double angle) {
    p = RotatePointTo(p, centre, angle);
}

CGePoint RotatePointTo(const CGePoint& p, const CGePoint& centre, double angle) {
    double c = 1.0;
    double s = 0.0;
    GetCachedSinCos(angle, c, s);
    const double dx = p.x - centre.x;
    const double dy = p.y - centre.y;
    return {centre.x + dx * c - dy * s, centre.y + dx * s + dy * c};
}

void MovePolar(CGePoint& p, double angle, double distance) {
    p = GetPolarPoint(p, angle, distance);
}

CGePoint GetPolarPoint(const CGePoint& base, double angle, double distance) {
    double c = 1.0;
    double s = 0.0;
    GetCachedSinCos(angle, c, s);
    return {base.x + distance * c, base.y + distance * s};
}

double GetSignedDistanceAlong(const CGePoint& p, const CGePoint& q, double angle) {
    const double d = PointDistance(p, q);
    const CGePoint turned = RotatePointTo({q.x - p.x, q.y - p.y}, {0.0, 0.0}, -angle);
    return turned.x < 0.0 ? -d : d;
}

double NormalizeAngle(double angle) {
    if (angle < -kNormalizeLimit || angle > kNormalizeLimit) return 0.0;
    while (angle < 0.0) angle += kGeTwoPi;
    while (angle > kGeTwoPi) angle -= kGeTwoPi;
    if (angle < kNormalizeSnap || angle > kGeTwoPi - kNormalizeSnap) return 0.0;
    return angle;
}

bool SweepHolds(double start, double sweep, double angle) {
    const double m = std::fabs(sweep);
    if (!(m < kGeTwoPi)) return true;
    double d = std::fmod(sweep >= 0.0 ? angle - start : start - angle, kGeTwoPi);
    if (d < 0.0) d += kGeTwoPi;
    return d <= m + kSweepSlack || d >= kGeTwoPi - kSweepSlack;
}

void IncludeArcExtremes(CGeRect& box, const CGePoint& centre, double a, double b, double rotation, double start,
                        double sweep) {
    // x(t) = cx + ax cos(t - tx) and y(t) = cy + ay cos(t - ty): each
    // reaches its largest value at tx (ty) and its smallest half a turn on.
    const double c = rotation == 0.0 ? 1.0 : std::cos(rotation);
    const double s = rotation == 0.0 ? 0.0 : std::sin(rotation);
    const double ax = std::hypot(a * c, b * s), tx = std::atan2(-b * s, a * c);
    const double ay = std::hypot(a * s, b * c), ty = std::atan2(b * c, a * s);
    if (SweepHolds(start, sweep, tx)) box.xmax = std::max(box.xmax, centre.x + ax);
    if (SweepHolds(start, sweep, tx + kGePi)) box.xmin = std::min(box.xmin, centre.x - ax);
    if (SweepHolds(start, sweep, ty)) box.ymax = std::max(box.ymax, centre.y + ay);
    if (SweepHolds(start, sweep, ty + kGePi)) box.ymin = std::min(box.ymin, centre.y - ay);
}
