// Circles: hit test, tangents, three-point construction, circle crossings.
#include "geometry/CGeCircle.h"

#include <algorithm>
#include <cmath>

#include "geometry/CGeLine.h"
#include "geometry/CGePolyline.h"
#include "geometry/CGeRect.h"
#include "geometry/GeAngle.h"
#include "geometry/GeUnitCircle.h"
#include "geometry/IntersectBuffer.h"

namespace {

// Tests a full circle against a rectangle, finds its common tangents and crossings with another
// circle, fits it through three points and turns it into outline points. Outlines come from the
// shared unit-circle table when the point count has a level there, and from direct trigonometry
// otherwise. Crossings go into the shared intersection buffer, so a caller has to read them before
// the next call that refills it. Set3Points alone changes the circle, and only once a centre has
// been found.
constexpr double kHitRectShare = 0.6;
constexpr int kHitLevel = 1;  // 256 points per full turn
// Compared with a squared half chord, so two crossings are reported only when the half chord
// exceeds 0.001.
constexpr double kMinHalfChordSquared = 1e-6;
constexpr int kMinPoints = 8;
constexpr int kMaxPoints = 512;

// Table level for a count of points per full turn; -1 when the count has none.
int TableLevel(int n) {
    // Each level halves the count: 512 is level 0, 64 is level 3 and 8 is level 6.
    for (int level = 0, count = kMaxPoints; level <= 6; ++level, count /= 2) {
        if (n == count) return level;
    }
    return -1;
}

}  // namespace

bool CGeCircle::HitRect(const CGeRect& rect, bool quick) const {
    const CGePoint centre = GetCenter();
    if (quick) {
        const double d = PointDistance(centre, rect.GetCenter());
        // The height alone sets the band: height 10 gives 6, so a circle of radius 20 is hit while
        // the centres are more than 14 and less than 26 apart.
        const double band = kHitRectShare * rect.GetHeight();
        return d > radius - band && d < radius + band;
    }
    const CGePoint corners[4] = {{rect.xmin, rect.ymin}, {rect.xmin, rect.ymax}, {rect.xmax, rect.ymax},
                                 {rect.xmax, rect.ymin}};
    int outside = 0;
    for (const CGePoint& c : corners) {
        // A corner exactly on the circle counts as outside. Mixed corners prove a crossing; four
        // outside corners do not rule one out, since the circle may cut a single edge, so the
        // outline is tested then.
        if (radius <= PointDistance(c, centre)) ++outside;
    }
    if (outside >= 1 && outside <= 3) return true;
    CGeArcPoints request;
    request.cx = cx;
    request.cy = cy;
    request.radius = radius;
    request.level = kHitLevel;
    CGePoint points[kUnitCircleMaxPoints];
    const uint64_t n = GetUnitCirclePoints(request, points);
    for (uint64_t i = 1; i < n; ++i) {
        if (rect.IntersectsSegment({points[i - 1].x, points[i - 1].y, points[i].x, points[i].y})) return true;
    }
    return false;
}

bool CGeCircle::GetTangentLines(const CGeCircle& other, CGePoint out[8], int& count) const {
    const double r1 = radius;
    const double r2 = other.radius;
    const double d = PointDistance(GetCenter(), other.GetCenter());
    count = 0;
    // Past this test d is above 0 and |r1 - r2| is below d, which keeps the division and the acos
    // defined. Circles that touch from inside are refused too.
    if (!(std::max(r1, r2) < std::min(r1, r2) + d)) return false;

    // In a frame with this centre at the origin and the other on +x, the
    // outer tangents touch at the direction h with cos h = (r1 - r2) / d.
    const double h = std::acos((r1 - r2) / d);
    const double ch = std::cos(h);
    const double sh = std::sin(h);
    CGePoint local[8] = {{r1 * ch, r1 * sh}, {d + r2 * ch, r2 * sh}, {r1 * ch, -r1 * sh}, {d + r2 * ch, -r2 * sh}};
    count = 4;
    // Inner tangents pass between the circles, so their two touching points lie in opposite
    // directions from the centres. With r1 = 5, r2 = 2 and d = 10, 7 < 10 gives 8 points; circles
    // that just touch get 4.
    if (r1 + r2 < d) {
        const double v = std::acos((r1 + r2) / d);
        const double cv = std::cos(v);
        const double sv = std::sin(v);
        local[4] = {r1 * cv, r1 * sv};
        local[5] = {d - r2 * cv, -r2 * sv};
        local[6] = {r1 * cv, -r1 * sv};
        local[7] = {d - r2 * cv, r2 * sv};
        count = 8;
    }
    const double turn = GetAngle(GetCenter(), other.GetCenter());
    const CGePoint origin{0.0, 0.0};
    for (int i = 0; i < count; ++i) {
        // The turn is about the local origin, so it has to come before the shift to this circle's
        // centre.
        const CGePoint p = RotatePointTo(local[i], origin, turn);
        out[i] = {p.x + cx, p.y + cy};
    }
    return true;
}

bool CGeCircle::Set3Points(const CGePoint& p1, const CGePoint& p2, const CGePoint& p3) {
    if (PointsCoincide(p1, p2) || PointsCoincide(p2, p3) || PointsCoincide(p1, p3)) return false;
    const CGePoint m{(p1.x + p2.x) / 2.0, (p1.y + p2.y) / 2.0};
    const CGePoint h{p2.x - m.x, p2.y - m.y};
    const CGePoint n{(p2.x + p3.x) / 2.0, (p2.y + p3.y) / 2.0};
    const CGePoint k{p3.x - n.x, p3.y - n.y};
    // Both lines are perpendicular bisectors, made by turning the half chord a right angle at its
    // midpoint. For (0,0), (2,0), (2,2) they are x = 1 and y = 1, which gives the centre (1,1).
    const CGeLine first{m.x + h.y, m.y - h.x, m.x - h.y, m.y + h.x};
    const CGeLine second{n.x + k.y, n.y - k.x, n.x - k.y, n.y + k.x};
    CGePoint centre;
    if (!IntersectSegments(first, second, centre, kGeBothUnlimited)) return false;
    radius = PointDistance(centre, p1);
    cx = centre.x;
    cy = centre.y;
    return true;
}

int CGeCircle::IntersectCircle(const CGeCircle& other, double tangency) const {
    CGeIntersectBuffer& buffer = IntersectBuffer();
    buffer.count = 0;
    const double r1 = radius > 0.0 ? radius : 0.0;
    const double r2 = other.radius > 0.0 ? other.radius : 0.0;
    const CGePoint c1 = GetCenter();
    const CGePoint c2 = other.GetCenter();
    const double g = PointDistance(c1, c2);
    const double t = tangency;
    auto put = [&](const CGePoint& p) { buffer.points[buffer.count++] = p; };
    auto toward = [](const CGePoint& from, const CGePoint& to, double dist, double length) {
        // Coinciding centres give no direction, so the point is put on the +x side instead of
        // dividing by 0.
        if (length == 0.0) return CGePoint{from.x + dist, from.y};
        return CGePoint{from.x + dist * (to.x - from.x) / length, from.y + dist * (to.y - from.y) / length};
    };

    if (g - t >= r1 + r2) return 0;
    if (g - t < r1 + r2 && r1 + r2 < g + t) {
        put(toward(c1, c2, r1, g));
    } else if (std::fabs(r2 - (g + r1)) <= t) {
        put(toward(c2, c1, r2, g));
    } else if (std::fabs(r1 - (g + r2)) <= t) {
        put(toward(c1, c2, r1, g));
    } else {
        // k is the distance from c1 to the common chord along the centre line, s the squared half
        // chord. Radii 5 and 5 with g = 6 give k = 3 and s = 16, so the points lie 4 to either
        // side.
        const double k = (r1 * r1 + g * g - r2 * r2) / (2.0 * g);
        const double s = r1 * r1 - k * k;
        // Also rejects a circle lying wholly inside the other, where s is negative, and unequal
        // concentric circles, where g = 0 makes k infinite.
        if (!(s > kMinHalfChordSquared)) return 0;
        const double u = GetAngle(c1, c2);
        const CGePoint mid = GetPolarPoint(c1, u, k);
        const double hc = std::sqrt(s);
        put(GetPolarPoint(mid, u + kGeHalfPi, hc));
        put(GetPolarPoint(mid, u - kGeHalfPi, hc));
    }
    return static_cast<int>(buffer.count);
}

uint64_t CGeCircle::GetPoints(CGePoint* out, int n, double startAngle, bool clockwise) const {
    const int level = TableLevel(n);
    if (level >= 0) {
        CGeArcPoints request;
        request.cx = cx;
        request.cy = cy;
        request.radius = radius;
        request.clockwise = clockwise;
        request.rotation = startAngle;
        request.level = level;
        return GetUnitCirclePoints(request, out);
    }
    const int m = std::max(n, kMinPoints);
    const double step = (clockwise ? -kGeTwoPi : kGeTwoPi) / m;
    for (int j = 0; j < m; ++j) {
        const double a = startAngle + j * step;
        out[j] = {cx + radius * std::cos(a), cy + radius * std::sin(a)};
    }
    return static_cast<uint64_t>(m);
}

void CGeCircle::ToVertexList(CGePolyline& list, int n, double startAngle, bool clockwise) const {
    // At 512 points the table adds the closing point, which makes 513 and just fills the array.
    n = std::clamp(n, kMinPoints, kMaxPoints);
    CGePoint points[kCircleMaxPoints];
    GetPoints(points, n, startAngle, clockwise);
    list.Clear();
    // Takes n points whatever GetPoints returned, which drops the table's repeated first point;
    // the closed flag supplies the last edge.
    for (int i = 0; i < n; ++i) list.AddVertex(points[i], 0, 0.0, nullptr);
    list.m_closed = true;
}
