// Polyline tessellators, segment counts and the drawn vertex list.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "CurveTestSupport.h"
#include "geometry/CGeRect.h"
#include "geometry/TessBuffer.h"
#include "geometry/Tessellation.h"

namespace {

class Tessellation : public CurveKernelTest {
protected:
    CGeTessPolyline View(const CGePolyline& list, int32_t kind, uint32_t flags = 0) const {
        CGeTessPolyline pl;
        pl.vertices = &list;
        pl.read = ReadGeVertex;
        pl.fitKind = kind;
        pl.flags = flags | (list.m_closed ? kGePlineClosed : 0);
        pl.circleResolution = 64;
        pl.splineResolution = 10;
        return pl;
    }
};

bool OnCircle(const std::vector<CGePoint>& points, const CGePoint& centre, double r) {
    for (const CGePoint& p : points) {
        if (std::fabs(PointDistance(p, centre) - r) > 1e-9) return false;
    }
    return true;
}

TEST_F(Tessellation, CurveSegmentCountFollowsCountStepAndScreenSize) {
    const CGePoint a{0, 0}, b{15, 0}, c30{30, 0}, c31{31, 0};
    EXPECT_EQ(GetCurveSegmentCount(3, a, b, c30, c30, nullptr, -1, 0.0, 7), 7u);
    EXPECT_EQ(LastBezierCount(), 7u);
    LastBezierCount() = 9;
    EXPECT_EQ(GetCurveSegmentCount(3, a, b, c30, c30, nullptr, -1, -1.0, 7), 9u);
    EXPECT_EQ(LastBezierCount(), 9u);
    EXPECT_EQ(GetCurveSegmentCount(3, a, b, c30, c30, nullptr, -1, 1.0, 7), 3u);
    EXPECT_EQ(GetCurveSegmentCount(3, a, b, c31, c31, nullptr, -1, 1.0, 7), 5u);
    EXPECT_EQ(LastBezierCount(), 5u);
    // The fourth control point adds its leg: 30 + 1000 pixels.
    EXPECT_EQ(GetCurveSegmentCount(4, a, b, c30, {30, 1000}, nullptr, -1, 1.0, 7), 50u);
    EXPECT_EQ(GetCurveSegmentCount(3, a, b, c30, c30, nullptr, 12, 1.0, 7), 12u);
    EXPECT_EQ(GetCurveSegmentCount(3, a, b, c30, c30, nullptr, 0, 1.0, 7), 7u);
}

TEST_F(Tessellation, BulgeArcsGetTheirCountFromResolutionOrScreenSize) {
    const double quarter = std::tan(kGePi / 8.0);
    struct Case {
        const char* name;
        ValuedPoint start;
        CGePoint end;
        int32_t count;
        double step;
        uint64_t points;
    };
    const Case cases[] = {
        {"tiny bulge stays straight", {0, 0, 0.0005}, {10, 0}, 512, -1.0, 2},
        {"quarter arc at 64 per turn", {1, 0, quarter}, {0, 1}, 64, -1.0, 17},
        {"count 2 means 64 per turn", {1, 0, quarter}, {0, 1}, 2, -1.0, 17},
        {"count 3 means 64 per turn", {1, 0, quarter}, {0, 1}, 3, -1.0, 17},
        {"small arc at 16 gets 5 points", {1, 0, quarter}, {0, 1}, 16, -1.0, 5},
        {"circle resolution for count 0", {1, 0, quarter}, {0, 1}, 0, -1.0, 17},
        {"fine: 512 per turn", {1, 0, quarter}, {0, 1}, -1, -1.0, 129},
        {"radius of 1 pixel: chord", {0, 0, 1.0}, {6, 0}, -1, 3.0, 2},
        {"radius of 3 pixels: middle point", {0, 0, 1.0}, {6, 0}, -1, 1.0, 3},
        {"radius of 100 pixels: 64 per turn", {0, 0, 1.0}, {200, 0}, -1, 1.0, 33},
    };
    for (const Case& c : cases) {
        CGePolyline list;
        FillValued(list, {c.start, {c.end.x, c.end.y, 0.0}});
        TessellateBulgePolyline(View(list, kGeFitBulge), nullptr, c.count, c.step);
        const std::vector<CGePoint> points = TessPoints();
        ASSERT_EQ(points.size(), c.points) << c.name;
        EXPECT_TRUE(Near(points.front(), {c.start.x, c.start.y})) << c.name;
        EXPECT_TRUE(Near(points.back(), c.end)) << c.name;
    }
}

TEST_F(Tessellation, ArcOfThreePixelsGetsItsMiddlePoint) {
    CGePolyline list;
    FillValued(list, {{0, 0, 1.0}, {6, 0, 0.0}});
    TessellateBulgePolyline(View(list, kGeFitBulge), nullptr, -1, 1.0);
    // A positive bulge puts the arc to the right of the chord.
    ExpectPoints(TessPoints(), {{0, 0}, {3, -3}, {6, 0}});
}

TEST_F(Tessellation, ArcsOutsideThePaintedViewAreChordsOnlyWhilePainting) {
    // A closed polyline whose closing segment is a half circle.
    CGePolyline list;
    FillValued(list, {{0, 0, 0.0}, {10, 0, 0.0}, {10, 10, 1.0}}, true);
    const CGeRect away{100, 100, 200, 200}, around{-20, -20, 20, 20};
    TessellateBulgePolyline(View(list, kGeFitBulge), nullptr, -1, 0.01, &away);
    ExpectPoints(TessPoints(), {{0, 0}, {10, 0}, {10, 10}});

    TessellateBulgePolyline(View(list, kGeFitBulge), nullptr, -1, 0.01, &around);
    EXPECT_GT(TessBuffer().count, 3u);
    TessellatePolyline(View(list, kGeFitBulge), nullptr, -1, 0.01, &away);
    EXPECT_EQ(TessBuffer().count, 3u);

    // Without a view (vertex lists, explode, extents) every arc is tessellated.
    TessellateBulgePolyline(View(list, kGeFitBulge), nullptr, -1, 0.01);
    EXPECT_GT(TessBuffer().count, 3u);
    CGePolyline drawn;
    GetTessellatedVertexList(View(list, kGeFitBulge), drawn, true, false);
    EXPECT_EQ(drawn.m_count, 3u + 255u);
    const std::vector<CGePoint> points = ListPoints(drawn);
    EXPECT_TRUE(OnCircle({points.begin() + 2, points.end()}, {5, 5}, std::sqrt(50.0)));
    TessellateBulgePolyline(View(list, kGeFitBulge), nullptr, 0, -1.0);
    EXPECT_GT(TessBuffer().count, 3u);
}

TEST_F(Tessellation, VertexListOfAClosedSquareIsClosedOrRepeatsItsStart) {
    CGePolyline square;
    FillValued(square, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, true);
    CGePolyline drawn;
    GetTessellatedVertexList(View(square, kGeFitBulge), drawn, true, true);
    EXPECT_EQ(drawn.m_count, 5u);
    EXPECT_FALSE(drawn.m_closed);
    EXPECT_TRUE(Near(drawn.GetLast()->GetPoint(), {0, 0}));
    GetTessellatedVertexList(View(square, kGeFitBulge), drawn, false, false);
    EXPECT_EQ(drawn.m_count, 4u);
    EXPECT_TRUE(drawn.m_closed);

    // An unknown fit kind leaves the target as it was.
    GetTessellatedVertexList(View(square, 42), drawn, false, false);
    EXPECT_EQ(drawn.m_count, 4u);
    EXPECT_EQ(TessBuffer().count, 0u);
}

TEST_F(Tessellation, QuadraticBSplineRunsFromFirstToLastVertex) {
    CGePolyline three;
    FillList(three, {{0, 0}, {10, 0}, {10, 10}});
    TessellateQuadBSpline(View(three, kGeFitQuadBSpline), nullptr, 2, -1.0);
    ExpectPoints(TessPoints(), {{0, 0}, {7.5, 2.5}, {10, 10}});

    CGePolyline one;
    FillList(one, {{3, 4}});
    TessellateQuadBSpline(View(one, kGeFitQuadBSpline), nullptr, 2, -1.0);
    ExpectPoints(TessPoints(), {{3, 4}});

    // Two open vertices give only the last one, so no vertex list.
    CGePolyline two;
    FillList(two, {{0, 0}, {10, 0}});
    TessellateQuadBSpline(View(two, kGeFitQuadBSpline), nullptr, 2, -1.0);
    ExpectPoints(TessPoints(), {{10, 0}});
    CGePolyline drawn;
    GetTessellatedVertexList(View(two, kGeFitQuadBSpline), drawn, true, false);
    EXPECT_EQ(drawn.m_count, 0u);
}

TEST_F(Tessellation, CubicBSplineOfAClosedSquareStaysInside) {
    CGePolyline two;
    FillList(two, {{0, 0}, {10, 0}});
    TessellateCubicBSpline(View(two, kGeFitCubicBSpline), nullptr, 4, -1.0);
    ExpectPoints(TessPoints(), {{0, 0}, {10, 0}});

    CGePolyline square;
    FillList(square, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
    TessellateCubicBSpline(View(square, kGeFitCubicBSpline), nullptr, 4, -1.0);
    const std::vector<CGePoint> points = TessPoints();
    ASSERT_EQ(points.size(), 16u);
    // The piece of vertex 0 starts at (V3 + 4 V0 + V1) / 6.
    EXPECT_TRUE(Near(points[0], {10.0 / 6.0, 10.0 / 6.0}));
    for (const CGePoint& p : points) EXPECT_TRUE(p.x > 0 && p.x < 10 && p.y > 0 && p.y < 10);
}

TEST_F(Tessellation, BezierChainKeepsItsAnchorsAndTheLastCount) {
    CGePolyline cubic;
    FillList(cubic, {{0, 0}, {0, 10}, {10, 10}, {10, 0}});
    TessellateBezierPolyline(View(cubic, kGeFitBezier), nullptr, 4, -1.0);
    std::vector<CGePoint> points = TessPoints();
    ASSERT_EQ(points.size(), 5u);
    EXPECT_TRUE(Near(points[2], {5, 7.5}));
    EXPECT_TRUE(Near(points.back(), {10, 0}));
    EXPECT_EQ(LastBezierCount(), 4u);
    // A negative step takes the last count again.
    TessellateBezierPolyline(View(cubic, kGeFitBezier), nullptr, -1, -1.0);
    EXPECT_EQ(TessBuffer().count, 5u);

    CGePolyline quad;
    FillList(quad, {{0, 0}, {5, 10}, {10, 0}});
    TessellateBezierPolyline(View(quad, kGeFitBezier), nullptr, 4, -1.0);
    points = TessPoints();
    ASSERT_EQ(points.size(), 5u);
    EXPECT_TRUE(Near(points[2], {5, 5}));
}

TEST_F(Tessellation, FitSplineNeedsThreeVerticesAndHonoursTangentGuides) {
    CGePolyline line;
    FillList(line, {{0, 0}, {1, 1}, {3, 3}});
    TessellateFitSpline(View(line, kGeFitSpline), 4, -1.0);
    const std::vector<CGePoint> points = TessPoints();
    ASSERT_EQ(points.size(), 9u);
    for (const CGePoint& p : points) EXPECT_NEAR(p.x, p.y, 1e-12);

    CGeTessPolyline guided = View(line, kGeFitSpline, kGePlineStartTangent | kGePlineEndTangent);
    TessellateFitSpline(guided, 4, -1.0);
    EXPECT_EQ(TessBuffer().count, 1u + 4u * 4u);

    CGePolyline two;
    FillList(two, {{0, 0}, {1, 1}});
    TessellateFitSpline(View(two, kGeFitSpline), 4, -1.0);
    EXPECT_EQ(TessBuffer().count, 0u);
}

TEST_F(Tessellation, RoundedCornersAreArcsOrChamfers) {
    CGePolyline square;
    FillValued(square, {{0, 0, 1}, {10, 0, 1}, {10, 10, 1}, {0, 10, 1}}, true);
    TessellateRoundedPolyline(View(square, kGeFitRounded), nullptr, 64, -1.0);
    std::vector<CGePoint> points = TessPoints();
    ASSERT_EQ(points.size(), 4u * 17u);
    EXPECT_TRUE(Near(points[0], {0, 1}));
    EXPECT_TRUE(Near(points[16], {1, 0}));
    EXPECT_TRUE(OnCircle({points.begin(), points.begin() + 17}, {1, 1}, 1.0));

    TessellateRoundedPolyline(View(square, kGeFitRounded, kGePlineChamfer), nullptr, 64, -1.0);
    ExpectPoints(TessPoints(), {{0, 1}, {1, 0}, {9, 0}, {10, 1}, {10, 9}, {9, 10}, {1, 10}, {0, 9}});

    CGePolyline sharp;
    FillValued(sharp, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
    TessellateRoundedPolyline(View(sharp, kGeFitRounded), nullptr, 64, -1.0);
    ExpectPoints(TessPoints(), {{0, 0}, {10, 0}, {10, 10}});
}

TEST_F(Tessellation, LinQuadPiecesOfTooManyStepsAreLeftOut) {
    CGePolyline list;
    FillValued(list, {{0, 0, 0}, {5, 10, 1}, {10, 0, 0}});
    TessellateLinQuadCurve(View(list, kGeFitLinQuad), nullptr, 4, -1.0);
    std::vector<CGePoint> points = TessPoints();
    ASSERT_EQ(points.size(), 5u);  // the piece start repeats the corner and is dropped
    EXPECT_TRUE(Near(points[2], {5, 5}));
    TessellateLinQuadCurve(View(list, kGeFitLinQuad), nullptr, 150, -1.0);
    ExpectPoints(TessPoints(), {{0, 0}, {10, 0}});
}

// Polylines that would fill the buffer many times over: each kind stops at
// the buffer's end instead of writing past it.
TEST_F(Tessellation, FixedBufferDropsWhatDoesNotFit) {
    struct Case {
        const char* name;
        int32_t kind;
        int32_t count;
        uint64_t atLeast;
        uint64_t atMost;
    };
    const Case cases[] = {
        {"bulge arcs", kGeFitBulge, -1, 60000, kTessVertexLimit},
        {"rounded corners", kGeFitRounded, 512, 60000, CGeTessBuffer::kCapacity},
        {"lines and quadratic pieces", kGeFitLinQuad, 149, 60000, CGeTessBuffer::kCapacity},
        {"quadratic B-spline", kGeFitQuadBSpline, 50, 60000, kBezierSampleLimit + 1},
        {"cubic B-spline", kGeFitCubicBSpline, 50, 60000, 63990},
        {"Bezier chain", kGeFitBezier, 50, 60000, CGeTessBuffer::kCapacity},
        {"fit spline", kGeFitSpline, 50, 0, 0},
    };
    CGePolyline zigzag;
    for (int i = 0; i < 4000; ++i) {
        const double value = i % 2 ? 1.0 : 2.0;  // bulge, corner radius or control-point mark
        zigzag.AddVertex({10.0 * i, i % 2 ? 10.0 : 0.0}, 0, value, nullptr);
    }
    for (const Case& c : cases) {
        CGeTessPolyline pl = View(zigzag, c.kind);
        TessellatePolyline(pl, nullptr, c.count, -1.0);
        const uint64_t count = TessBuffer().count;
        EXPECT_GE(count, c.atLeast) << c.name;
        EXPECT_LE(count, c.atMost) << c.name;
        const std::vector<CGePoint> points = TessPoints();
        for (const CGePoint& p : points) {
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << c.name;
        }
    }
}

}  // namespace
