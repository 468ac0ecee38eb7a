// Corner arcs, fillets, segment counts, point-array transforms and the
// Bezier samplers.
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/CGeInsXform.h"
#include "geometry/GeAngle.h"
#include "geometry/GeFillet.h"
#include "geometry/GeTransform.h"
#include "geometry/TessBuffer.h"

namespace {

constexpr double kEps = 1e-9;

class FilletCorner : public ::testing::Test {
protected:
    void SetUp() override { ResetSinCosCache(); }
};

void ExpectPoint(const CGePoint& p, double x, double y, double tol = kEps) {
    EXPECT_NEAR(p.x, x, tol);
    EXPECT_NEAR(p.y, y, tol);
}

TEST_F(FilletCorner, RightAngleCorner) {
    CGePoint t1;
    CGePoint t2;
    CGePoint mid;
    double bulge = 0;
    ASSERT_TRUE(ComputeCornerFillet({0, 0}, {10, 0}, {10, 10}, 2, t1, t2, &bulge, &mid));
    ExpectPoint(t1, 8, 0);
    ExpectPoint(t2, 10, 2);
    EXPECT_NEAR(bulge, std::tan(kGePi / 8), kEps);
    ExpectPoint(mid, 8 + std::sqrt(2.0), 2 - std::sqrt(2.0));

    CGeArc arc;
    ASSERT_TRUE(ComputeCornerArc({0, 0}, {10, 0}, {10, 10}, 2, arc));
    ExpectPoint(arc.GetCenter(), 8, 2);
    EXPECT_NEAR(arc.radius, 2, kEps);
    EXPECT_NEAR(arc.included, kGeHalfPi, kEps);
    ExpectPoint(arc.GetStartPoint(), 8, 0);
    ExpectPoint(arc.GetEndPoint(), 10, 2);

    // A right turn puts the centre on the right and runs clockwise.
    ASSERT_TRUE(ComputeCornerArc({0, 0}, {10, 0}, {10, -10}, 2, arc));
    ExpectPoint(arc.GetCenter(), 8, -2);
    EXPECT_NEAR(arc.included, -kGeHalfPi, kEps);
    ASSERT_TRUE(ComputeCornerFillet({0, 0}, {10, 0}, {10, -10}, 2, t1, t2, &bulge, nullptr));
    EXPECT_NEAR(bulge, -std::tan(kGePi / 8), kEps);
}

TEST_F(FilletCorner, CornerRadiiThatShrinkOrFail) {
    CGeArc arc;
    // Radius 0: the largest arc, leaving 5% of the shorter leg.
    ASSERT_TRUE(ComputeCornerArc({0, 0}, {10, 0}, {10, 10}, 0, arc));
    EXPECT_NEAR(arc.radius, 9.5, kEps);
    ExpectPoint(arc.GetStartPoint(), 0.5, 0);

    CGePoint t1;
    CGePoint t2;
    // Just too large: brought back in 1e-4 steps until it fits.
    ASSERT_TRUE(ComputeCornerFillet({0, 0}, {10, 0}, {10, 10}, 10.00005, t1, t2, nullptr, nullptr));
    ExpectPoint(t1, 10 - 9.99995, 0, 1e-9);
    ExpectPoint(t2, 10, 9.99995, 1e-9);
    EXPECT_FALSE(ComputeCornerFillet({0, 0}, {10, 0}, {10, 10}, 10.5, t1, t2, nullptr, nullptr));
    EXPECT_FALSE(ComputeCornerArc({0, 0}, {10, 0}, {10, 10}, 9.6, arc));  // 95% of the leg: 9.5

    EXPECT_FALSE(ComputeCornerFillet({0, 0}, {10, 0}, {10, 10}, 0, t1, t2, nullptr, nullptr));
    EXPECT_FALSE(ComputeCornerFillet({0, 0}, {10, 0}, {20, 0}, 1, t1, t2, nullptr, nullptr));  // straight
    EXPECT_FALSE(ComputeCornerFillet({0, 0}, {10, 0}, {10, 0.00005}, 1, t1, t2, nullptr, nullptr));
    EXPECT_FALSE(ComputeCornerArc({0, 0}, {10, 0}, {20, 0}, 1, arc));

    // A deflection of 1e-4 or less succeeds but leaves the arc alone.
    CGeArc untouched;
    untouched.radius = 123;
    ASSERT_TRUE(ComputeCornerArc({0, 0}, {10, 0}, {20, 0.0005}, 1, untouched));
    EXPECT_EQ(untouched.radius, 123);

    // A nearly straight corner whose tangent length overshoots the leg by
    // less than a step is brought back at once, not in 1e-4 radius steps
    // (here about 5e8 of them).
    const double f = 2e-9;
    const double r = (10 + 5e-5) / std::tan(f / 2);
    ASSERT_TRUE(ComputeCornerFillet({0, 0}, {10, 0}, {10 + 10 * std::cos(f), 10 * std::sin(f)}, r, t1, t2,
                                    nullptr, nullptr));
    ExpectPoint(t1, 0, 0, 1e-3);
}

TEST_F(FilletCorner, RadiusFromTangentOrGap) {
    EXPECT_NEAR(GetFilletRadiusFromTangent({0, 0}, {10, 0}, {10, 10}, 3), 3, kEps);
    EXPECT_NEAR(GetFilletRadiusFromGap({0, 0}, {10, 0}, {10, 10}, 1), 1 / (std::sqrt(2.0) - 1), 1e-9);
    EXPECT_EQ(GetFilletRadiusFromTangent({0, 0}, {10, 0}, {10, 10}, 0), 0);
    EXPECT_EQ(GetFilletRadiusFromGap({0, 0}, {10, 0}, {10, 10}, -1), 0);
    // A 60 degree turn: r = t / tan(30 degrees).
    EXPECT_NEAR(GetFilletRadiusFromTangent({0, 0}, {1, 0}, {1 + std::cos(kGePi / 3), std::sin(kGePi / 3)}, 1),
                std::sqrt(3.0), 1e-9);
    EXPECT_EQ(GetFilletRadiusFromTangent({0, 0}, {10, 0}, {20, 0}, 1), 0);  // no corner
}

TEST_F(FilletCorner, LineLineFillets) {
    CGeArc out[kMaxLineLineFillets] = {};
    ASSERT_EQ(ComputeFilletLineLine({0, 0, 10, 0}, {10, 0, 10, 10}, 2, out), 1);
    ExpectPoint(out[0].GetCenter(), 8, 2);
    EXPECT_NEAR(out[0].radius, 2, kEps);
    ExpectPoint(out[0].GetStartPoint(), 8, 0);
    ExpectPoint(out[0].GetEndPoint(), 10, 2);

    // Crossing segments: one fillet in each quadrant, each the short way.
    CGeArc cross[kMaxLineLineFillets] = {};
    ASSERT_EQ(ComputeFilletLineLine({-10, 0, 10, 0}, {0, -10, 0, 10}, 1, cross), 4);
    for (const CGeArc& arc : cross) {
        EXPECT_NEAR(arc.radius, 1, kEps);
        EXPECT_NEAR(std::fabs(arc.included), kGeHalfPi, kEps);
        EXPECT_NEAR(std::fabs(arc.cx), 1, kEps);
        EXPECT_NEAR(std::fabs(arc.cy), 1, kEps);
        EXPECT_NEAR(std::fabs(arc.GetStartPoint().y), 0, kEps);  // starts on the first segment
    }

    // Parallel segments 2r apart: a candidate only where the bounded offsets
    // meet, end to end.
    CGeArc parallel[kMaxLineLineFillets] = {};
    ASSERT_EQ(ComputeFilletLineLine({0, 0, 10, 0}, {10, 2, 20, 2}, 1, parallel), 1);
    ExpectPoint(parallel[0].GetCenter(), 10, 1);
    EXPECT_NEAR(parallel[0].included, kGePi, kEps);
    EXPECT_EQ(ComputeFilletLineLine({0, 0, 10, 0}, {0, 2, 10, 2}, 1, parallel), 0);
    EXPECT_EQ(ComputeFilletLineLine({0, 0, 10, 0}, {0, 50, 10, 50}, 1, parallel), 0);
}

TEST_F(FilletCorner, LineCircleFillets) {
    CGeArc out[kMaxCurveCircleFillets] = {};
    ASSERT_EQ(ComputeFilletLineCircle({-10, 0, 10, 0}, {2, 0, 3}, 1, out), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(out[i].radius, 1, kEps);
        EXPECT_NEAR(out[i].cy, 1, kEps);
        EXPECT_NEAR(std::fabs(out[i].cx), std::sqrt(5.0), kEps);
        // The arc ends where it touches the circle.
        EXPECT_NEAR(PointDistance(out[i].GetEndPoint(), {0, 3}), 2, 1e-9);
    }

    // A circle smaller than the fillet radius is offset inwards to radius 1,
    // not skipped: both offsets give candidates.
    CGeArc small[kMaxCurveCircleFillets] = {};
    ASSERT_EQ(ComputeFilletLineCircle({-10, 0, 10, 0}, {0.5, 0, 1.5}, 2, small), 4);
    EXPECT_NEAR(std::fabs(small[0].cx), std::sqrt(0.75), kEps);
    EXPECT_NEAR(small[0].cy, 2, kEps);
}

TEST_F(FilletCorner, CircleCircleFillets) {
    CGeArc out[kMaxCurveCircleFillets] = {};
    ASSERT_EQ(ComputeFilletCircleCircle({2, 0, 0}, {2, 5, 0}, 1, out), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(out[i].radius, 1, kEps);
        EXPECT_NEAR(PointDistance(out[i].GetStartPoint(), {0, 0}), 2, 1e-9);
        EXPECT_NEAR(PointDistance(out[i].GetEndPoint(), {5, 0}), 2, 1e-9);
    }
    EXPECT_EQ(ComputeFilletCircleCircle({1, 0, 0}, {1, 50, 0}, 1, out), 0);
}

TEST_F(FilletCorner, SegmentCounts) {
    EXPECT_EQ(GetSegmentCount(10, nullptr, 3), 3u);
    EXPECT_EQ(GetSegmentCount(10, nullptr, 4), 3u);  // 2.5 rounds up
    EXPECT_EQ(GetSegmentCount(10, nullptr, 0), 0u);
    CGeInsXform level;
    level.sx = 2;
    level.sy = 1;
    level.cosA = 0;
    level.sinA = 1;
    EXPECT_EQ(GetSegmentCount(10, &level, 4), 5u);
    EXPECT_EQ(GetSegmentCount(1e300, nullptr, 1e-300), UINT64_MAX);
}

TEST_F(FilletCorner, PointArraysAndTransformChains) {
    CGePoint pts[2] = {{1, 0}, {2, 0}};
    RotatePoints(pts, 2, {0, 0}, kGeHalfPi);
    ExpectPoint(pts[1], 0, 2);
    TranslatePoints(pts, 2, 1, -1);
    ExpectPoint(pts[0], 1, 0);

    // The last item acts first: scale by 2, then shift by (10, 0).
    CWvList chain;
    chain.Add(new CGeAffineItem(1, 0, 0, 1, 10, 0));
    chain.Add(new CGeAffineItem(2, 0, 0, 2, 0, 0));
    CGePoint p{1, 1};
    ApplyTransformChain(chain, p);
    ExpectPoint(p, 12, 2);
    CWvList empty;
    ApplyTransformChain(empty, p);
    ExpectPoint(p, 12, 2);
}

TEST_F(FilletCorner, BezierSamplers) {
    CGeTessBuffer& buffer = TessBuffer();
    uint64_t count = 5;
    ASSERT_TRUE(AppendCubicBezierPoints({0, 0}, {0, 1}, {1, 1}, {1, 0}, 4, count));
    EXPECT_EQ(count, 8u);
    ExpectPoint(buffer.points[6], 0.5, 0.75);  // t = 1/2
    ASSERT_TRUE(AppendQuadraticBezierPoints({0, 0}, {1, 2}, {2, 0}, 2, count));
    EXPECT_EQ(count, 9u);
    ExpectPoint(buffer.points[8], 1, 1);
    ASSERT_TRUE(AppendQuadraticBezierPoints({0, 0}, {1, 2}, {2, 0}, 1, count));
    EXPECT_EQ(count, 9u);

    count = kBezierSampleLimit - 2;
    EXPECT_FALSE(AppendCubicBezierPoints({0, 0}, {0, 1}, {1, 1}, {1, 0}, 3, count));
    EXPECT_EQ(count, kBezierSampleLimit - 2);
    EXPECT_TRUE(AppendQuadraticBezierPoints({0, 0}, {1, 2}, {2, 0}, 2, count));
}

}  // namespace
