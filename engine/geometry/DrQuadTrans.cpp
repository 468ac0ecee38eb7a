// Quadrilateral transforms.
#include "geometry/DrQuadTrans.h"

#include <cmath>
#include <utility>

#include "geometry/CGeLine.h"
#include "geometry/GeAngle.h"

namespace {

constexpr double kParallelCross = 1e-7;
constexpr double kNudge = 1e-5;
constexpr double kProbeLength = 100.0;
// The general inversion nudges degenerate copies of the corners; a few
// rounds always suffice for a convex quadrilateral.
constexpr int kMaxNudges = 64;

double Cross(const CGePoint& p, const CGePoint& q) { return p.x * q.y - p.y * q.x; }
CGePoint Sub(const CGePoint& a, const CGePoint& b) { return {a.x - b.x, a.y - b.y}; }

// Signed distance of p from the line through x and y.
double LineDistance(const CGePoint& x, const CGePoint& y, const CGePoint& p) {
    const double length = PointDistance(x, y);
    if (length == 0.0) return PointDistance(p, x);
    return ((x.y - p.y) * (y.x - x.x) - (x.x - p.x) * (y.y - x.y)) / length;
}

bool StrictlyOffLine(const CGePoint& p, const CGePoint& from, const CGePoint& to) {
    const int side = ClassifyPointToSegment({from.x, from.y, to.x, to.y}, p, 0.0);
    return side == kGeLeft || side == kGeRight;
}

// Position of p along the line from q1 to q2 as a fraction of |q1 q2|,
// negative before q1.
double FractionAlong(const CGePoint& p, const CGePoint& q1, const CGePoint& q2) {
    const double span = PointDistance(q1, q2);
    const double d = PointDistance(p, q1) / span;
    const double dot = (p.x - q1.x) * (q2.x - q1.x) + (p.y - q1.y) * (q2.y - q1.y);
    return dot < 0.0 ? -d : d;
}

// Fraction of p between two lines crossed by the line through p along angle.
double FractionBetweenLines(const CGePoint& p, double angle, const CGePoint& a1, const CGePoint& a2,
                            const CGePoint& b1, const CGePoint& b2) {
    const CGePoint far = GetPolarPoint(p, angle, kProbeLength);
    const CGeLine probe{p.x, p.y, far.x, far.y};
    CGePoint q1;
    CGePoint q2;
    IntersectSegments(probe, {a1.x, a1.y, a2.x, a2.y}, q1, kGeBothUnlimited);
    IntersectSegments(probe, {b1.x, b1.y, b2.x, b2.y}, q2, kGeBothUnlimited);
    return FractionAlong(p, q1, q2);
}

}  // namespace

DrQuadTrans::DrQuadTrans() {
    m_corner[0] = {0.0, 0.0};
    m_corner[1] = {100.0, 0.0};
    m_corner[2] = {100.0, 100.0};
    m_corner[3] = {0.0, 100.0};
    m_lengthLeft = m_lengthRight = m_lengthBottom = m_lengthTop = 100.0;
    m_angleLeft = m_angleRight = kGeHalfPi;
    m_angleBottom = m_angleTop = 0.0;
    m_bottomParallelTop = m_leftParallelRight = true;
}

bool DrQuadTrans::Set(const CGePoint& p1, const CGePoint& p2, const CGePoint& p3, const CGePoint& p4) {
    m_bottomParallelTop = false;
    m_leftParallelRight = false;
    CGePoint c1 = p1;
    CGePoint c2 = p2;
    CGePoint c3 = p3;
    CGePoint c4 = p4;
    const double k1 = Cross(Sub(c4, c2), Sub(c1, c2));
    const double k2 = Cross(Sub(c1, c3), Sub(c2, c3));
    const double k3 = Cross(Sub(c2, c4), Sub(c3, c4));
    const double k4 = Cross(Sub(c3, c1), Sub(c4, c1));
    if (k1 > 0.0 && k2 > 0.0 && k3 > 0.0 && k4 > 0.0) {
        // counter-clockwise as given
    } else if (k1 < 0.0 && k2 < 0.0 && k3 < 0.0 && k4 < 0.0) {
        std::swap(c2, c4);
    } else {
        return false;
    }

    m_lengthLeft = PointDistance(c1, c4);
    m_lengthRight = PointDistance(c2, c3);
    m_lengthBottom = PointDistance(c1, c2);
    m_lengthTop = PointDistance(c4, c3);
    if (!(m_lengthLeft > kGeTolerance && m_lengthRight > kGeTolerance && m_lengthBottom > kGeTolerance &&
          m_lengthTop > kGeTolerance)) {
        return false;
    }
    m_angleLeft = GetAngle(c1, c4);
    m_angleRight = GetAngle(c2, c3);
    m_angleBottom = GetAngle(c1, c2);
    m_angleTop = GetAngle(c4, c3);
    m_corner[0] = c1;
    m_corner[1] = c2;
    m_corner[2] = c3;
    m_corner[3] = c4;

    m_bottomParallelTop = std::fabs(Cross(Sub(c2, c1), Sub(c3, c4))) <= kParallelCross && StrictlyOffLine(c1, c4, c3);
    m_leftParallelRight = std::fabs(Cross(Sub(c4, c1), Sub(c3, c2))) <= kParallelCross && StrictlyOffLine(c1, c2, c3);
    return true;
}

CGePoint DrQuadTrans::UVtoXY(double u, double v) const {
    const CGePoint l = GetPolarPoint(m_corner[0], m_angleLeft, v * m_lengthLeft);
    const CGePoint r = GetPolarPoint(m_corner[1], m_angleRight, v * m_lengthRight);
    const CGePoint s = GetPolarPoint(m_corner[0], m_angleBottom, u * m_lengthBottom);
    const CGePoint t = GetPolarPoint(m_corner[3], m_angleTop, u * m_lengthTop);
    const CGePoint e = Sub(r, l);
    const CGePoint f = Sub(t, s);
    const double k = -Cross(f, Sub(l, s)) / Cross(f, e);
    return {l.x + k * e.x, l.y + k * e.y};
}

CGePoint DrQuadTrans::XYtoUV(double x, double y) const {
    const CGePoint p{x, y};
    const CGePoint& c1 = m_corner[0];
    const CGePoint& c2 = m_corner[1];
    const CGePoint& c3 = m_corner[2];
    const CGePoint& c4 = m_corner[3];
    auto uFromDistances = [&] {
        const double dl = LineDistance(c1, c4, p);
        const double dr = LineDistance(c2, c3, p);
        return dl / (dl - dr);
    };
    auto vFromDistances = [&] {
        const double db = LineDistance(c1, c2, p);
        const double dt = LineDistance(c4, c3, p);
        return -db / (dt - db);
    };
    if (m_bottomParallelTop && m_leftParallelRight) return {uFromDistances(), vFromDistances()};
    if (m_bottomParallelTop) return {FractionBetweenLines(p, m_angleBottom, c1, c4, c2, c3), vFromDistances()};
    if (m_leftParallelRight) return {uFromDistances(), FractionBetweenLines(p, m_angleLeft, c1, c2, c4, c3)};

    CGePoint q1 = c1;
    CGePoint q2 = c2;
    CGePoint q3 = c3;
    CGePoint q4 = c4;
    double r = 0.0;
    double xb = 0.0;
    double xt = 0.0;
    for (int round = 0; round < kMaxNudges; ++round) {
        double a = (q2.y - q1.y) * (q3.x - q4.x) - (q2.x - q1.x) * (q3.y - q4.y);
        for (int i = 0; a == 0.0 && i < kMaxNudges; ++i) {
            q3.x += kNudge;
            q3.y += kNudge;
            a = (q2.y - q1.y) * (q3.x - q4.x) - (q2.x - q1.x) * (q3.y - q4.y);
        }
        const double b = (q4.x - x) * (q2.y - q1.y) + (q1.y - y) * (q3.x - q4.x) - (q1.x - x) * (q3.y - q4.y) -
                         (q4.y - y) * (q2.x - q1.x);
        const double c = (q4.x - x) * (q1.y - y) - (q4.y - y) * (q1.x - x);
        r = (-b - std::sqrt(b * b - 4.0 * a * c)) / (2.0 * a);
        xb = q1.x + r * (q2.x - q1.x);
        xt = q4.x + r * (q3.x - q4.x);
        if (xb != xt) break;
        if (q2.x - q1.x == q3.x - q4.x) {
            q1.x -= kNudge;
            q2.x += kNudge;
        } else {
            q4.x -= kNudge;
        }
    }
    return {r, (x - xb) / (xt - xb)};
}

bool DrQuadTrans::Contains(double x, double y) const {
    const CGePoint p{x, y};
    for (int i = 0; i < 4; ++i) {
        if (Cross(Sub(m_corner[i], p), Sub(m_corner[(i + 1) % 4], p)) < 0.0) return false;
    }
    return true;
}
