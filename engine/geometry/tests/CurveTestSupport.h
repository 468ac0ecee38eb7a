// Shared helpers of the tessellation, fitting, intersection, hatching and
// offset tests: a fixture that puts the engine-wide kernel state back to its
// start, vertex-list builders and point comparisons.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

#include "geometry/CGePoint.h"
#include "geometry/CGePolyline.h"
#include "geometry/GeAngle.h"
#include "geometry/IntersectBuffer.h"
#include "geometry/TessBuffer.h"
#include "geometry/Tessellation.h"

// Gives the kernel tests a known starting state and short ways to build input and compare output.
// A test fills a CGePolyline, calls the kernel, then copies points out of a list or a shared
// buffer and checks them with Near or ExpectPoints. The sine cache, vertex settings, tessellation
// state and intersection buffer outlive a test, so they are reset both before and after it.
class CurveKernelTest : public ::testing::Test {
protected:
    void SetUp() override { ResetKernel(); }
    void TearDown() override { ResetKernel(); }

    static void ResetKernel() {
        ResetSinCosCache();
        VertexListSettings() = GeVertexSettings{};
        ResetTessellationState();
        // Clearing the count is enough, since readers go no further than it; old points may remain
        // in the array.
        IntersectBuffer().count = 0;
    }
};

struct ValuedPoint {
    double x;
    double y;
    double value;
};

// Appends without clearing, so a list that is filled twice keeps both sets of vertices.
inline CGePolyline& FillList(CGePolyline& list, std::initializer_list<CGePoint> points, bool closed = false) {
    for (const CGePoint& p : points) list.AddVertex(p, 0, 0.0, nullptr);
    list.m_closed = closed;
    return list;
}

inline CGePolyline& FillValued(CGePolyline& list, std::initializer_list<ValuedPoint> points, bool closed = false) {
    for (const ValuedPoint& p : points) list.AddVertex({p.x, p.y}, 0, p.value, nullptr);
    list.m_closed = closed;
    return list;
}

inline std::vector<CGePoint> ListPoints(const CGePolyline& list) {
    std::vector<CGePoint> points;
    for (const CGeVertex* v = list.GetFirst(); v; v = v->Next()) points.push_back(v->GetPoint());
    return points;
}

inline std::vector<CGePoint> TessPoints() {
    const CGeTessBuffer& buffer = TessBuffer();
    return {buffer.points, buffer.points + buffer.count};
}

// Returns a copy, so the points outlast the next call that overwrites the buffer.
inline std::vector<CGePoint> IntersectPoints() {
    const CGeIntersectBuffer& buffer = IntersectBuffer();
    return {buffer.points, buffer.points + buffer.count};
}

inline ::testing::AssertionResult Near(const CGePoint& actual, const CGePoint& expected, double tol = 1e-9) {
    // The tolerance applies to x and y separately, not to the distance. A NaN coordinate fails, as
    // its comparison is false.
    if (std::fabs(actual.x - expected.x) <= tol && std::fabs(actual.y - expected.y) <= tol) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ") is not (" << expected.x << ", "
                                         << expected.y << ") within " << tol;
}

inline void ExpectPoints(const std::vector<CGePoint>& actual, std::initializer_list<CGePoint> expected,
                         double tol = 1e-9) {
    // A size mismatch leaves this helper before actual is indexed, but the calling test carries
    // on.
    ASSERT_EQ(actual.size(), expected.size());
    size_t i = 0;
    for (const CGePoint& e : expected) {
        EXPECT_TRUE(Near(actual[i], e, tol)) << "point " << i;
        ++i;
    }
}
