// Curve intersections into the shared buffer: order, extension flags and
// the buffer's limit.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "CurveTestSupport.h"
#include "geometry/CGeArc.h"
#include "geometry/CGeCircle.h"
#include "geometry/CGeEllipse.h"
#include "geometry/CGeLine.h"
#include "geometry/CGeXline.h"
#include "geometry/CurveIntersect.h"

namespace {

using CurveIntersect = CurveKernelTest;

// Intersects pairs of curves and compares both the returned number of crossings and the points
// left in the shared buffer, which IntersectPoints copies out. A call that uses the buffer starts
// it afresh, so its points must be read before the next call. The flags argument lets the first or
// second curve run past its ends, and several cases repeat one pair with and without it to show
// what the flag adds. Ellipses are handled as chords, so their results are held to looser
// tolerances.
CGeArc MakeArc(double cx, double cy, double r, double start, double included) {
    CGeArc arc;
    arc.cx = cx;
    arc.cy = cy;
    arc.radius = r;
    arc.start = start;
    arc.included = included;
    return arc;
}

// The defaults of 0 for start and included give the full ellipse, centred on the origin; a nonzero
// included angle gives an elliptic arc.
CGeEllipse MakeEllipse(double a, double b, double rotation, double start = 0.0, double included = 0.0) {
    CGeEllipse e;
    e.Set({0, 0}, a, b, rotation, start, included);
    return e;
}

TEST_F(CurveIntersect, SquareAndCircleCrossInEdgeOrder) {
    CGePolyline square;
    FillList(square, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
    // The circle's centre is 5 from each edge, so radius 6 cuts a half chord of sqrt(36 - 25) =
    // sqrt(11) on either side of the edge's middle.
    const double lo = 5.0 - std::sqrt(11.0);
    const double hi = 5.0 + std::sqrt(11.0);
    // CGeCircle lists its radius first, then its centre. Crossings come edge by edge and, within
    // an edge, in its direction, which is why hi precedes lo on the last two edges.
    EXPECT_EQ(IntersectPolylineCircle(square, {6, 5, 5}, 0), 8);
    ExpectPoints(IntersectPoints(),
                 {{lo, 0}, {hi, 0}, {10, lo}, {10, hi}, {hi, 10}, {lo, 10}, {0, hi}, {0, lo}}, 1e-12);
    EXPECT_NEAR(lo, 1.683, 5e-4);
    // Radius 4 does not reach edges 5 away. The 8 points of the previous call must be gone even
    // though nothing was found.
    EXPECT_EQ(IntersectPolylineCircle(square, {4, 5, 5}, 0), 0);
    EXPECT_EQ(IntersectBuffer().count, 0u);
}

TEST_F(CurveIntersect, OpenListsReachCurvesWithTheirExtendedEnds) {
    CGePolyline stub;
    FillList(stub, {{0, 0}, {5, 0}});
    const CGeCircle circle{1, 10, 0};
    EXPECT_EQ(IntersectPolylineCircle(stub, circle, 0), 0);
    EXPECT_EQ(IntersectPolylineCircle(stub, circle, kGeExtendFirst), 2);
    ExpectPoints(IntersectPoints(), {{9, 0}, {11, 0}}, 1e-9);

    CGePolyline other;
    FillList(other, {{8, -5}, {8, -1}});
    EXPECT_EQ(IntersectPolylines(stub, other, 0), 0);
    // The lines meet at (8, 0), beyond the end of both lists: the stub stops at x = 5 and the
    // other at y = -1. Extending one alone is not enough.
    EXPECT_EQ(IntersectPolylines(stub, other, kGeExtendFirst), 0);
    EXPECT_EQ(IntersectPolylines(stub, other, kGeExtendFirst | kGeExtendSecond), 1);
    ExpectPoints(IntersectPoints(), {{8, 0}});

    // The arc's own extension makes it its circle; the list's segments keep
    // their ends.
    CGePolyline cross;
    FillList(cross, {{-10, 0}, {10, 0}, {10, 20}});
    // The arc covers 0.5 to 2.5 radians, so it misses the x axis, which its circle crosses at
    // angles 0 and pi.
    const CGeArc upper = MakeArc(0, 0, 5, 0.5, 2.0);
    EXPECT_EQ(IntersectPolylineArc(cross, upper, 0), 0);
    EXPECT_EQ(IntersectPolylineArc(cross, upper, kGeExtendSecond), 2);
    ExpectPoints(IntersectPoints(), {{-5, 0}, {5, 0}}, 1e-9);
}

TEST_F(CurveIntersect, ArcsKeepOnlyPointsWithinTheirSweep) {
    // The circle meets the arc's circle at (4, 3) and (4, -3), both outside
    // the quarter arc that runs from (13, 0) to (8, 5).
    const CGeCircle circle{5, 0, 0};
    const CGeArc quarter = MakeArc(8, 0, 5, 0.0, kGeHalfPi);
    EXPECT_EQ(IntersectCircleArc(circle, quarter, 0), 0);
    EXPECT_EQ(IntersectCircleArc(circle, quarter, kGeExtendSecond), 2);
    ExpectPoints(IntersectPoints(), {{4, 3}, {4, -3}}, 1e-12);

    const CGeArc upperLeft = MakeArc(0, 0, 5, kGeHalfPi, kGeHalfPi);
    const CGeArc facing = MakeArc(8, 0, 5, kGeHalfPi, kGeHalfPi);
    // Both circles pass through (4, 3) and (4, -3), but this arc covers only the quarter from (0,
    // 5) to (-5, 0), which holds neither.
    EXPECT_EQ(IntersectArcs(upperLeft, facing, 0), 0);
    // This sweep runs from 270 to 450 degrees, past the zero direction, so (4, 3) at about 37
    // degrees counts only if angles wrap. The facing arc then rules out (4, -3).
    const CGeArc right = MakeArc(0, 0, 5, 3.0 * kGeHalfPi, kGePi);
    EXPECT_EQ(IntersectArcs(right, facing, 0), 1);
    ExpectPoints(IntersectPoints(), {{4, 3}}, 1e-12);
    EXPECT_EQ(IntersectArcs(upperLeft, facing, kGeExtendFirst), 2);
    EXPECT_EQ(IntersectArcs(right, facing, 4), 0);

    // The start direction of an arc counts, its end direction does not.
    const CGeLine segment{0, 0, 10, 0};
    // The half circle starts at (10, 0) and ends at (0, 0), both on the segment; only the start is
    // reported.
    const CGeArc upperHalf = MakeArc(5, 0, 5, 0.0, kGePi);
    EXPECT_EQ(IntersectSegmentArc(segment, upperHalf, 0), 1);
    ExpectPoints(IntersectPoints(), {{10, 0}});
    CGePoint out[2];
    // The count of 7 is a marker: when the caller passes its own array, the results go there and
    // the shared buffer must stay untouched.
    IntersectBuffer().count = 7;
    EXPECT_EQ(IntersectSegmentArc({-20, 0, -10, 0}, upperHalf, 1, out), 2);
    EXPECT_TRUE(Near(out[0], {0, 0}));
    EXPECT_EQ(IntersectBuffer().count, 7u);
}

TEST_F(CurveIntersect, ConstructionLinesAndRays) {
    const CGeCircle ahead{1, 5, 0};
    const CGeCircle behind{1, -5, 0};
    // The last field makes it a ray, which starts at its point and keeps only what lies ahead;
    // with false it runs both ways and finds the circle at x = -5 too.
    const CGeXline ray{0, 0, 0.0, true};
    const CGeXline line{0, 0, 0.0, false};
    EXPECT_EQ(IntersectXlineCircle(ray, ahead), 2);
    ExpectPoints(IntersectPoints(), {{4, 0}, {6, 0}}, 1e-6);
    EXPECT_EQ(IntersectXlineCircle(ray, behind), 0);
    EXPECT_EQ(IntersectXlineCircle(line, behind), 2);

    const CGeXline horizontal{0, 5, 0.0, false};
    const CGeLine post{0, -1, 0, 1};
    EXPECT_EQ(IntersectSegmentXline(post, horizontal, 0), 0);
    EXPECT_EQ(IntersectSegmentXline(post, horizontal, kGeExtendFirst), 1);
    ExpectPoints(IntersectPoints(), {{0, 5}}, 1e-6);

    const CGeEllipse ellipse = MakeEllipse(4, 2, 0.0);
    EXPECT_EQ(IntersectXlineEllipse(line, ellipse, 0), 2);
}

TEST_F(CurveIntersect, EllipsesAreIntersectedAsTheirChords) {
    const CGeEllipse ellipse = MakeEllipse(4, 2, 0.0);
    // The crossings fall on tessellation points: reported once each.
    EXPECT_EQ(IntersectSegmentEllipse({-10, 0, 10, 0}, ellipse, 0), 2);
    // The order follows the ellipse from its start at (4, 0), not the segment, which would meet
    // (-4, 0) first.
    ExpectPoints(IntersectPoints(), {{4, 0}, {-4, 0}}, 1e-9);
    EXPECT_EQ(IntersectSegmentEllipse({-10, 0, -5, 0}, ellipse, 0), 0);
    EXPECT_EQ(IntersectSegmentEllipse({-10, 0, -5, 0}, ellipse, kGeExtendFirst), 2);

    // An elliptic arc over the upper half reaches the axis below only when
    // its end chords are extended.
    const CGeEllipse arc = MakeEllipse(4, 2, 0.0, 0.3, 2.5);
    const CGeLine below{-10, -1, 10, -1};
    EXPECT_EQ(IntersectSegmentEllipse(below, arc, 0), 0);
    EXPECT_EQ(IntersectSegmentEllipse(below, arc, kGeExtendSecond), 2);

    // Radius 3 lies between the half axes 2 and 4, so the circle crosses once in each quadrant.
    EXPECT_EQ(IntersectCircleEllipse({3, 0, 0}, ellipse), 4);
    for (const CGePoint& p : IntersectPoints()) {
        EXPECT_NEAR(std::hypot(p.x, p.y), 3.0, 1e-9);
        // The points lie exactly on the circle but on chords of the ellipse, so the ellipse
        // equation holds only roughly.
        EXPECT_NEAR(p.x * p.x / 16 + p.y * p.y / 4, 1.0, 2e-3);
    }
    EXPECT_EQ(IntersectEllipses(ellipse, MakeEllipse(4, 2, kGeHalfPi)), 4);
    // The two ellipses mirror each other in the diagonals, so their crossings must fall there.
    for (const CGePoint& p : IntersectPoints()) EXPECT_NEAR(std::fabs(p.x), std::fabs(p.y), 1e-6);
    EXPECT_EQ(IntersectArcEllipse(MakeArc(0, 0, 3, 0.0, kGeHalfPi), ellipse, 0), 1);
    CGePolyline diagonal;
    FillList(diagonal, {{0, 0}, {10, 10}});
    EXPECT_EQ(IntersectPolylineEllipse(diagonal, ellipse, 0), 1);
}

TEST_F(CurveIntersect, BufferHoldsTheFirstThousandCrossings) {
    CGePolyline zigzag, axis;
    // Its 1500 segments each cross the axis halfway, at x = i + 0.5. The buffer keeps the first
    // 1000, so the last one stored is at 999.5.
    for (int i = 0; i <= 1500; ++i) zigzag.AddVertex({static_cast<double>(i), i % 2 ? 1.0 : -1.0}, 0, 0.0, nullptr);
    FillList(axis, {{-1, 0}, {2000, 0}});
    EXPECT_EQ(IntersectPolylines(zigzag, axis, 0), 1000);
    EXPECT_TRUE(Near(IntersectBuffer().points[999], {999.5, 0}));
    EXPECT_EQ(IntersectPolylineEllipse(zigzag, MakeEllipse(3000, 0.5, 0.0), 0), 1000);
}

}  // namespace
