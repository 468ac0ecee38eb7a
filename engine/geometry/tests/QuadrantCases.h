// Circular arcs whose sweeps start or end on quadrant angles, 0 and 360
// degrees (also from negative and over-360 starts), and their boxes worked
// out apart from the kernel: for the tests of every box built from angles.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "geometry/CGePoint.h"
#include "geometry/CGeRect.h"
#include "geometry/GeAngle.h"

// Angles in tenths of a degree, so that QuadrantBox decides which quadrant
// points an arc passes in exact integer steps.
struct QuadrantCase {
    double cx, cy, radius;
    int start, sweep;  // sweep signed, 3600 a full turn
    double StartAngle() const { return start * kGePi / 1800.0; }
    double SweepAngle() const { return sweep * kGePi / 1800.0; }
    bool IsFull() const { return std::abs(sweep) >= 3600; }
};

inline constexpr QuadrantCase kQuadrantCases[] = {
    {70, 0, 10, 1350, 2250},
    {70, 70, 31.62, 1350, 2250},
    {0, 0, 10, 1350, 2250},
    {70, 0, 10, 1350, 2249},
    {70, 0, 10, 2700, 900},
    {70, 0, 10, 450, 3150},
    {1e5, -1e5, 0.5, 1800, 1800},
    {5, -3, 2, 0, 3600},
    {5, -3, 2, 900, 1800},
    {-40, 25, 7, -900, 900},
    {-40, 25, 7, 4500, 1800},
    {3, 4, 5, 3600, 900},
    {12.5, 1e3, 4, 2700, -1800},
    {12.5, 1e3, 4, 0, -900},
    {-8, -8, 3, -2700, -3600},
    {250, -0.5, 1.25, 7200, -2700},
    {0.001, 70, 1e-3, 1800, 900},
    {70, 0, 10, 900, -900},
    // Starts off the quadrants, so that no run of points from the start
    // passes the quadrant points.
    {70, 0, 10, 137, 3463},
    {70, 0, 10, 130, 2270},
    {-20, 5, 3, -333, 1233},
    {20, 20, 4, 4123, -1123},
    {-7, 60, 12, 2011, -2011},
    {70, 70, 31.62, 1351, 2249},
};

// The analytic box: the end points, and each quadrant point k * 90 degrees
// that the sweep reaches, where the circle's x or y is extreme.
inline CGeRect QuadrantBox(const QuadrantCase& c) {
    auto at = [&](int tenths) {
        const double a = tenths * kGePi / 1800.0;
        return CGePoint{c.cx + c.radius * std::cos(a), c.cy + c.radius * std::sin(a)};
    };
    const CGePoint s = at(c.start), e = at(c.start + c.sweep);
    CGeRect box;
    box.SetFromCorners(s.x, s.y, e.x, e.y);
    const CGePoint quadrant[4] = {
        {c.cx + c.radius, c.cy}, {c.cx, c.cy + c.radius}, {c.cx - c.radius, c.cy}, {c.cx, c.cy - c.radius}};
    for (int k = 0; k < 4; ++k) {
        const int from = ((c.sweep >= 0 ? k * 900 - c.start : c.start - k * 900) % 3600 + 3600) % 3600;
        if (from > std::abs(c.sweep)) continue;
        box.xmin = std::min(box.xmin, quadrant[k].x);
        box.ymin = std::min(box.ymin, quadrant[k].y);
        box.xmax = std::max(box.xmax, quadrant[k].x);
        box.ymax = std::max(box.ymax, quadrant[k].y);
    }
    return box;
}

inline void ExpectBox(const CGeRect& got, const CGeRect& want, double tol, const std::string& what) {
    EXPECT_NEAR(got.xmin, want.xmin, tol) << what;
    EXPECT_NEAR(got.ymin, want.ymin, tol) << what;
    EXPECT_NEAR(got.xmax, want.xmax, tol) << what;
    EXPECT_NEAR(got.ymax, want.ymax, tol) << what;
}

inline std::string CaseName(const QuadrantCase& c) {
    return "centre (" + std::to_string(c.cx) + ", " + std::to_string(c.cy) + ") r " + std::to_string(c.radius) +
           " from " + std::to_string(c.start / 10.0) + " over " + std::to_string(c.sweep / 10.0);
}
