// PolygonProbe through its grid answers as a scan of every edge along the
// +x ray does: for a comb along x, a star of long edges and a polygon with
// points on its edges, vertices and their lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/CGePoint.h"
#include "geometry/PolygonProbe.h"

namespace {

// The even-odd rule along +x, or within the tolerance of an edge.
bool Scanned(const std::vector<CGePoint>& poly, const CGePoint& p, double tolerance) {
    bool inside = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const double dx = poly[i].x - poly[j].x, dy = poly[i].y - poly[j].y, l2 = dx * dx + dy * dy;
        double t = l2 > 0 ? ((p.x - poly[j].x) * dx + (p.y - poly[j].y) * dy) / l2 : 0;
        t = t < 0 ? 0 : t > 1 ? 1 : t;
        if (std::hypot(p.x - poly[j].x - dx * t, p.y - poly[j].y - dy * t) <= tolerance) return true;
        if ((poly[i].y > p.y) != (poly[j].y > p.y)) {
            const double x = poly[i].x + (p.y - poly[i].y) * (poly[j].x - poly[i].x) / (poly[j].y - poly[i].y);
            if (x > p.x) inside = !inside;
        }
    }
    return inside;
}

TEST(PolygonProbe, AnswersAsAScanOfEveryEdge) {
    std::vector<std::vector<CGePoint>> polygons(3);
    // A comb: teeth along x, closed below.
    for (int i = 0; i < 600; ++i) polygons[0].push_back({double(i), i % 2 ? 3.0 : 1.0});
    polygons[0].push_back({599, 0});
    polygons[0].push_back({0, 0});
    // A star of long crossing edges (not simple).
    for (int i = 0; i < 401; ++i) {
        const double a = i * 2.0 * 3.14159265358979 * 197 / 401;
        polygons[1].push_back({100 * std::cos(a), 100 * std::sin(a)});
    }
    // A square of many vertices on a unit grid.
    for (int i = 0; i < 100; ++i) polygons[2].push_back({double(i), 0});
    for (int i = 0; i < 100; ++i) polygons[2].push_back({100, double(i)});
    for (int i = 0; i < 100; ++i) polygons[2].push_back({100.0 - i, 100});
    for (int i = 0; i < 100; ++i) polygons[2].push_back({0, 100.0 - i});
    for (const auto& poly : polygons) {
        PolygonProbe probe(poly, 1e-7);
        double x1 = 1e300, y1 = 1e300, x2 = -1e300, y2 = -1e300;
        for (const CGePoint& p : poly)
            x1 = std::min(x1, p.x), y1 = std::min(y1, p.y), x2 = std::max(x2, p.x), y2 = std::max(y2, p.y);
        int inside = 0, outside = 0;
        for (int i = 0; i <= 80; ++i) {
            for (int j = 0; j <= 80; ++j) {
                // Points on the grid of the vertices and between them.
                const CGePoint p{x1 - 2 + (x2 - x1 + 4) * i / 80.0, y1 - 2 + (y2 - y1 + 4) * j / 80.0};
                const bool want = Scanned(poly, p, 1e-7);
                ASSERT_EQ(probe.InsideOrOnEdge(p), want) << p.x << " " << p.y;
                (want ? inside : outside)++;
            }
        }
        EXPECT_GT(inside, 0);
        EXPECT_GT(outside, 0);
    }
}

}  // namespace
