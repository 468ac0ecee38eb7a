// Curve pieces, the natural spline and the fits of a vertex list.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "CurveTestSupport.h"
#include "geometry/CurveFit.h"
#include "geometry/TessBuffer.h"

namespace {

using CurveFit = CurveKernelTest;

using FitFunction = bool (*)(const CGePolyline&, CGePolyline&, bool, int);

// Checks curve pieces, the natural spline and the vertex-list fits against points and counts
// worked out by hand. Input lists come from FillList, FillValued or AddVertex, and results are
// read back through ListPoints, a caller's array or the shared tessellation buffer. Point counts
// carry much of the proof: a Bezier piece of n steps has n - 1 interior points, and its ends are
// added separately. Functions that append take a running count, which must stay unchanged when
// they refuse.
TEST_F(CurveFit, PiecesAddTheirInteriorPoints) {
    CGePolyline list;
    AddQuadBezierInterior({0, 0}, {4, 8}, {8, 0}, 2, list);
    ExpectPoints(ListPoints(list), {{4, 4}});

    list.Clear();
    // One step runs straight from start to end, so neither piece has an interior point to add.
    AddQuadBezierInterior({0, 0}, {4, 8}, {8, 0}, 1, list);
    AddCubicBezierInterior({0, 0}, {0, 8}, {8, 8}, {8, 0}, 1, list);
    EXPECT_EQ(list.m_count, 0u);

    // A weight of 0 counts as 1: the plain cubic piece, with its start.
    CGePolyline plain, weighted;
    AddCubicBezierInterior({0, 0}, {0, 8}, {8, 8}, {8, 0}, 4, plain);
    AddRationalCubicPiece({0, 0}, 0.0, {0, 8}, 1.0, {8, 8}, 0.0, {8, 0}, 1.0, 4, weighted);
    ASSERT_EQ(weighted.m_count, plain.m_count + 1);
    EXPECT_TRUE(Near(weighted.GetFirst()->GetPoint(), {0, 0}));
    // The weighted piece adds its start but not its end, so its last point is the plain piece's
    // last interior point, at t = 3/4.
    EXPECT_TRUE(Near(weighted.GetLast()->GetPoint(), plain.GetLast()->GetPoint()));
    // A heavy control point pulls the curve towards it.
    CGePolyline pulled;
    AddRationalCubicPiece({0, 0}, 1.0, {0, 8}, 5.0, {8, 8}, 1.0, {8, 0}, 1.0, 4, pulled);
    // Both points are at t = 1/4; Next() skips the start that only the rational piece adds. Plain
    // x is 1.25; weight 5 on (0, 8) raises the divisor from 1 to 2.6875, giving about 0.465.
    EXPECT_LT(pulled.GetFirst()->Next()->x, plain.GetFirst()->x);
}

TEST_F(CurveFit, BSplinePieceToArrayRefusesWhatReachesTheCapacity) {
    CGePoint array[8];
    uint64_t count = 3;
    // 3 + 5 = 8 only equals the capacity, yet it is refused; 3 + 4 = 7 passes. The count must not
    // move on refusal.
    EXPECT_FALSE(CubicBSplinePieceToArray({0, 0}, {0, 6}, {6, 6}, {6, 0}, 5, array, count, 8));
    EXPECT_EQ(count, 3u);
    EXPECT_TRUE(CubicBSplinePieceToArray({0, 0}, {0, 6}, {6, 6}, {6, 0}, 4, array, count, 8));
    EXPECT_EQ(count, 7u);
    EXPECT_TRUE(Near(array[3], {1, 5}));  // B(0) = (P0 + 4 P1 + P2) / 6
}

TEST_F(CurveFit, NaturalSplinePassesThroughItsPoints) {
    CGePolyline line, out;
    FillList(line, {{0, 0}, {1, 1}, {3, 3}});
    EXPECT_TRUE(FitNaturalSpline(line, out, 4));
    std::vector<CGePoint> points = ListPoints(out);
    // Two intervals of 4 steps plus the first point: 2 * 4 + 1 = 9. Input on the line y = x must
    // give a spline that never leaves it.
    ASSERT_EQ(points.size(), 9u);
    for (const CGePoint& p : points) EXPECT_NEAR(p.x, p.y, 1e-12);

    CGePolyline bent;
    FillList(bent, {{0, 0}, {2, 3}, {5, 1}, {7, 4}});
    EXPECT_TRUE(FitNaturalSpline(bent, out, 5));
    points = ListPoints(out);
    ASSERT_EQ(points.size(), 16u);
    // With 5 steps per interval, input vertex k lands at index 5k, so 3 intervals give 3 * 5 + 1 =
    // 16 points.
    EXPECT_TRUE(Near(points[5], {2, 3}));
    EXPECT_TRUE(Near(points[10], {5, 1}));
    EXPECT_TRUE(Near(points[15], {7, 4}));

    CGePolyline two;
    FillList(two, {{0, 0}, {1, 1}});
    // Two points are too few for the spline: the call reports false, but out still receives both,
    // replacing the earlier 16.
    EXPECT_FALSE(FitNaturalSpline(two, out, 4));
    EXPECT_EQ(out.m_count, 2u);
}

TEST_F(CurveFit, SplineToBufferRefusesStepsAndCurvesThatDoNotFit) {
    CGePolyline line;
    FillList(line, {{0, 0}, {1, 1}, {3, 3}});
    // The curve needs 1 + 2 * 10 = 21 points, which would bring the count to 64001.
    uint64_t count = 63980;
    EXPECT_FALSE(NaturalSplineToBuffer(line, 10, count));
    EXPECT_EQ(count, 63980u);
    count = 10;
    EXPECT_TRUE(NaturalSplineToBuffer(line, 10, count));
    EXPECT_EQ(count, 10u + 21u);
    // Points are written from the incoming count onwards, so the curve fills indices 10 to 30.
    EXPECT_TRUE(Near(TessBuffer().points[10], {0, 0}));
    EXPECT_TRUE(Near(TessBuffer().points[30], {3, 3}));

    // The whole curve must fit, not only one interval's steps.
    std::vector<CGePoint> many;
    // One interval's 50 steps would fit, but the whole curve needs 1 + 1999 * 50 = 99951 points.
    for (int i = 0; i < 2000; ++i) many.push_back({static_cast<double>(i), (i % 3) * 1.0});
    count = 0;
    EXPECT_FALSE(NaturalSplinePointsToBuffer(many.data(), many.size(), 50, count));
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(NaturalSplinePointCount(2000, 50), 1u + 1999u * 50u);
    // Zero steps gives the same count as one step per interval: 1 + 2 * 1 = 3.
    EXPECT_EQ(NaturalSplinePointCount(3, 0), 3u);
}

TEST_F(CurveFit, TwoVerticesOrTooFewStepsCopyTheInput) {
    // The fits share one signature, so a table can drive them. stepsMatter marks those that refuse
    // a step count of 1; the others still succeed with it.
    struct Case {
        const char* name;
        FitFunction fit;
        bool stepsMatter;
    };
    const Case cases[] = {
        {"bulge arcs", FitBulgeArcs, false},          {"quadratic B-spline", FitQuadBSpline, true},
        {"cubic B-spline", FitCubicBSpline, true},    {"Bezier chain", FitBezierChain, true},
        {"rounded corners", FitRoundedCorners, false}, {"lines and quadratic pieces", FitLinQuadCurve, true},
    };
    CGePolyline two, three, out;
    FillValued(two, {{0, 0, 1.0}, {10, 0, 0}});
    FillValued(three, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
    for (const Case& c : cases) {
        // The return value tells whether a curve was made, not whether out is usable: on false it
        // holds the input vertices. Even the bulge of 1.0 on the first vertex is not turned into
        // an arc here.
        EXPECT_FALSE(c.fit(two, out, false, 8)) << c.name;
        ExpectPoints(ListPoints(out), {{0, 0}, {10, 0}});
        EXPECT_EQ(c.fit(three, out, false, 1), !c.stepsMatter) << c.name;
        if (c.stepsMatter) {
            EXPECT_EQ(out.m_count, 3u) << c.name;
        }
    }
}

TEST_F(CurveFit, QuadraticBSplineAndBezierChainFollowTheirControlPoints) {
    CGePolyline three, out;
    FillList(three, {{0, 0}, {10, 0}, {10, 10}});
    EXPECT_TRUE(FitQuadBSpline(three, out, false, 2));
    // With three open vertices the spline is a single quadratic Bezier; at t = 1/2, x = 0.5 * 10 +
    // 0.25 * 10 = 7.5 and y = 0.25 * 10 = 2.5.
    ExpectPoints(ListPoints(out), {{0, 0}, {7.5, 2.5}, {10, 10}});

    EXPECT_TRUE(FitBezierChain(three, out, false, 4));
    ExpectPoints(ListPoints(out), {{0, 0}, {4.375, 0.625}, {7.5, 2.5}, {9.375, 5.625}, {10, 10}});

    // Closed: the last piece returns to the first vertex.
    CGePolyline closedThree;
    FillList(closedThree, {{0, 0}, {0, 10}, {10, 10}});
    EXPECT_TRUE(FitBezierChain(closedThree, out, true, 4));
    std::vector<CGePoint> points = ListPoints(out);
    ASSERT_EQ(points.size(), 4u);  // A, then the interior of the cubic back to A
    // Index 2 is t = 1/2 of the cubic A, B, C, A: x = 3/8 * 10 and y = 3/8 * (10 + 10).
    EXPECT_TRUE(Near(points[2], {3.75, 7.5}));
    CGePolyline four;
    FillList(four, {{0, 0}, {0, 10}, {10, 10}, {10, 0}});
    EXPECT_TRUE(FitBezierChain(four, out, true, 4));
    points = ListPoints(out);
    ASSERT_EQ(points.size(), 6u);  // one cubic, its end anchor, and the first vertex again
    EXPECT_TRUE(Near(points[2], {5, 7.5}));
    EXPECT_TRUE(Near(points[5], {0, 0}));

    // Pieces of too many steps are left out; the ends stay.
    EXPECT_TRUE(FitCubicBSpline(four, out, false, 120));
    ExpectPoints(ListPoints(out), {{0, 0}, {10, 0}});
    EXPECT_TRUE(FitCubicBSpline(four, out, false, 4));
    // Three pieces of 4 points each, between the first and last vertices.
    EXPECT_EQ(out.m_count, 2u + 3u * 4u);
}

TEST_F(CurveFit, BulgeArcsAndRoundedCorners) {
    CGePolyline arcs, out;
    FillValued(arcs, {{0, 0, 1.0}, {2, 0, 0}, {2, 2, 0}});
    EXPECT_TRUE(FitBulgeArcs(arcs, out, false, 16));
    std::vector<CGePoint> points = ListPoints(out);
    // Bulge is the tangent of a quarter of the included angle, so 1.0 means a half circle, here
    // around (1, 0). It gets 8 of the 16 steps and thus 7 inner points.
    ASSERT_EQ(points.size(), 3u + 7u);  // half circle at 16 per turn: 7 inner points
    for (int i = 1; i <= 7; ++i) EXPECT_NEAR(PointDistance(points[i], {1, 0}), 1.0, 1e-12);
    // A positive bulge runs counterclockwise, so going from (0, 0) to (2, 0) the arc dips below
    // the chord.
    EXPECT_LT(points[4].y, 0.0);

    CGePolyline corner;
    FillValued(corner, {{0, 0, 0}, {10, 0, 2}, {10, 10, 0}});
    EXPECT_TRUE(FitRoundedCorners(corner, out, false, 8));
    // The middle vertex's value is its corner radius. At a right angle the tangent points lie one
    // radius from the corner; at 8 steps they are the only points added.
    ExpectPoints(ListPoints(out), {{0, 0}, {8, 0}, {10, 2}, {10, 10}});
    EXPECT_TRUE(FitRoundedCorners(corner, out, false, 64));
    points = ListPoints(out);
    // A quarter of 64 steps is 16 chords, hence 17 points including both tangent points, plus the
    // two list ends.
    ASSERT_EQ(points.size(), 2u + 17u);
    for (size_t i = 1; i + 1 < points.size(); ++i) EXPECT_NEAR(PointDistance(points[i], {8, 2}), 2.0, 1e-9);
}

TEST_F(CurveFit, LinQuadCurveKeepsCornersAndLeavesTheInputAlone) {
    CGePolyline list, out;
    list.AddVertex({0, 0}, 0, 0.0, nullptr);
    list.AddVertex({5, 10}, 0, 0.0, nullptr);   // kind 0: a curve control point
    list.AddVertex({10, 0}, 1, 0.0, nullptr);   // a plain corner
    list.AddVertex({15, 10}, 0, 0.0, nullptr);
    list.AddVertex({20, 0}, 0, 0.0, nullptr);
    EXPECT_TRUE(FitLinQuadCurve(list, out, false, 4));
    const std::vector<CGePoint> points = ListPoints(out);
    // Start, 3 interior points, the corner, 3 interior points, end. The end vertices are of kind 0
    // too, yet they serve as end points, not as control points.
    ASSERT_EQ(points.size(), 1u + 3u + 1u + 3u + 1u);
    EXPECT_TRUE(Near(points[2], {5, 5}));
    EXPECT_TRUE(Near(points[4], {10, 0}));
    EXPECT_TRUE(Near(points[8], {20, 0}));
    // Treating the ends as anchors must not show in the caller's list.
    EXPECT_EQ(list.GetFirst()->kind, 0);
    EXPECT_EQ(list.GetLast()->kind, 0);
    EXPECT_TRUE(FitLinQuadCurve(list, out, false, 100));
    // At 100 steps both curve pieces are left out, while the start, corner and end remain and the
    // call still succeeds.
    EXPECT_EQ(out.m_count, 3u);
}

TEST_F(CurveFit, SmoothPointRunStaysWithinItsLimitAndTheArray) {
    std::vector<CGePoint> run;
    for (int i = 0; i < 200; ++i) run.push_back({static_cast<double>(i), (i % 2) * 1.0});
    std::vector<CGePoint> out(300);
    uint64_t count = 5;
    SmoothPointRun(run.data(), run.size(), 1, out.data(), count, out.size());
    // The array has room for 295 more, so the stop at 140 is the limit on one run, not the
    // capacity.
    EXPECT_EQ(count, 5u + 140u);

    count = 0;
    SmoothPointRun(run.data(), 4, 3, out.data(), count, out.size());
    ASSERT_EQ(count, 2u * 3u + 1u);
    EXPECT_TRUE(Near(out[0], run[0]));
    // A run of n points gives (n - 2) * steps + 1 points. Pieces join halfway between inner
    // points: (1, 1) and (2, 0) meet at (1.5, 0.5).
    EXPECT_TRUE(Near(out[3], {1.5, 0.5}));
    EXPECT_TRUE(Near(out[6], run[3]));

    count = 0;
    // 69 pieces of 2 steps plus 1 stay under 140; one more input point passes it and nothing is
    // added.
    SmoothPointRun(run.data(), 71, 2, out.data(), count, out.size());  // 139 points
    EXPECT_EQ(count, 139u);
    count = 0;
    SmoothPointRun(run.data(), 72, 2, out.data(), count, out.size());  // would be 141
    EXPECT_EQ(count, 0u);
    count = 295;
    // Here the array is the limit: 295 + 7 = 302 exceeds 300, so the count stays.
    SmoothPointRun(run.data(), 4, 3, out.data(), count, out.size());
    EXPECT_EQ(count, 295u);
}

}  // namespace
