#include <cmath>

#include <gtest/gtest.h>

#include "entities/civil/DrTransitionCurve.h"
#include "geometry/GeAngle.h"

namespace {


double Dist(const CGePoint& a, const CGePoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }

double AngleDiff(double a, double b) {
    double d = std::fmod(a - b, 2.0 * kGePi);
    if (d > kGePi) d -= 2.0 * kGePi;
    if (d < -kGePi) d += 2.0 * kGePi;
    return std::fabs(d);
}

class TransitionCurveTest : public ::testing::Test {
protected:
    void SetUp() override { ResetSinCosCache(); }
};

TEST_F(TransitionCurveTest, ClothoidSeriesAtTheFullLength) {
    DrTransitionCurve c;
    c.radius = 100.0;
    const CGePoint p = GetClothoidPoint(c, 50.0, 50.0);
    EXPECT_NEAR(p.x, 49.68840, 5e-6);
    EXPECT_NEAR(p.y, 4.14810, 5e-6);
    // Past the end and negative lengths count as the full length.
    const CGePoint q = GetClothoidPoint(c, 50.0, 80.0);
    const CGePoint r = GetClothoidPoint(c, 50.0, -3.0);
    EXPECT_EQ(q.x, p.x);
    EXPECT_EQ(r.y, p.y);
    const CGePoint z = GetClothoidPoint(c, 0.0, 10.0);
    EXPECT_EQ(z.x, 0.0);
    EXPECT_EQ(z.y, 0.0);
}

TEST_F(TransitionCurveTest, CircularQuarterTurn) {
    DrTransitionCurve c;
    ASSERT_TRUE(ComputeTransitionCurve(c, true, kGePi / 2, 100.0, 0.0, 0.0));
    EXPECT_NEAR(c.t1, 100.0, 1e-9);
    EXPECT_NEAR(c.t2, 100.0, 1e-9);
    EXPECT_NEAR(c.ts.x, -100.0, 1e-9);
    EXPECT_NEAR(c.ts.y, 0.0, 1e-9);
    EXPECT_NEAR(c.st.x, 0.0, 1e-9);
    EXPECT_NEAR(c.st.y, 100.0, 1e-9);
    EXPECT_EQ(c.sc.x, c.ts.x);
    EXPECT_EQ(c.cs.y, c.st.y);
    EXPECT_NEAR(c.centre.x, -100.0, 1e-9);
    EXPECT_NEAR(c.centre.y, 100.0, 1e-9);
    EXPECT_NEAR(c.curveLength, 50.0 * kGePi, 1e-9);
    EXPECT_NEAR(c.curveLength, 157.0796, 5e-5);
    EXPECT_NEAR(c.external, 41.4214, 5e-5);
    EXPECT_NEAR(c.tangentExcess, 200.0 - 50.0 * kGePi, 1e-9);

    // Exactly half the length is measured back from ST and lands on the
    // bisector at the external distance.
    CGePoint mid;
    double dir = 0.0;
    ASSERT_TRUE(GetTransitionPointAt(c, {0, 0}, 0.0, c.curveLength / 2, mid, &dir));
    EXPECT_NEAR(mid.x, -c.external / std::sqrt(2.0), 1e-6);
    EXPECT_NEAR(mid.y, c.external / std::sqrt(2.0), 1e-6);
    EXPECT_NEAR(dir, kGePi / 4, 1e-4);
}

TEST_F(TransitionCurveTest, ClothoidsThatExceedTheDeflectionAreRefused) {
    DrTransitionCurve c;
    ASSERT_TRUE(ComputeTransitionCurve(c, true, kGePi / 2, 100.0, 0.0, 0.0));
    EXPECT_FALSE(ComputeTransitionCurve(c, false, 0.3, 100.0, 40.0, 40.0));
    // The derived values stay those of the last good computation.
    EXPECT_NEAR(c.t1, 100.0, 1e-9);
    EXPECT_NEAR(c.curveLength, 50.0 * kGePi, 1e-9);
}

TEST_F(TransitionCurveTest, NoDeflectionOrNoRadiusGivesZeros) {
    for (const auto& in : {std::pair{0.0, 100.0}, std::pair{0.5, 0.0}}) {
        DrTransitionCurve c;
        ASSERT_TRUE(ComputeTransitionCurve(c, true, kGePi / 2, 100.0, 20.0, 20.0));
        ASSERT_TRUE(ComputeTransitionCurve(c, true, in.first, in.second, 20.0, 20.0));
        EXPECT_EQ(c.deflection, 0.0);
        EXPECT_EQ(c.radius, 0.0);
        EXPECT_EQ(c.entryLength, 0.0);
        EXPECT_EQ(c.t1, 0.0);
        EXPECT_EQ(c.curveLength, 0.0);
        EXPECT_EQ(c.ts.x, 0.0);
        EXPECT_EQ(c.centre.y, 0.0);
        CGePoint p;
        double dir = 1.0;
        EXPECT_FALSE(GetTransitionPointAt(c, {5, 6}, 0.0, 0.0, p, &dir));
        EXPECT_EQ(p.x, 5.0);
        EXPECT_EQ(p.y, 6.0);
        EXPECT_EQ(dir, 0.0);
    }
}

// A curve with clothoids of different lengths, placed in the world, joins
// its tangents, its clothoids and its arc without gaps, both ways round.
TEST_F(TransitionCurveTest, PlacedCurveIsContinuousAndTangent) {
    const CGePoint pi{10.0, 20.0};
    const double in = 0.5;
    const double delta = 1.2, R = 80.0, L1 = 30.0, L2 = 60.0;
    for (bool left : {true, false}) {
        SCOPED_TRACE(left);
        DrTransitionCurve c;
        ASSERT_TRUE(ComputeTransitionCurve(c, left, delta, R, L1, L2));
        EXPECT_NEAR(c.entryAngle, L1 / (2 * R), 1e-12);
        EXPECT_NEAR(c.arcLength, (delta - c.entryAngle - c.exitAngle) * R, 1e-9);
        EXPECT_NEAR(c.curveLength, L1 + L2 + c.arcLength, 1e-9);
        const double out = in + (left ? delta : -delta);

        CGePoint p;
        double d = 0.0;
        ASSERT_TRUE(GetTransitionPointAt(c, pi, in, 0.0, p, &d));
        EXPECT_NEAR(Dist(p, GetPolarPoint(pi, in, -c.t1)), 0.0, 1e-9);
        EXPECT_LT(AngleDiff(d, in), 1e-5);
        ASSERT_TRUE(GetTransitionPointAt(c, pi, in, -1.0, p, &d));
        EXPECT_NEAR(Dist(p, GetPolarPoint(pi, out, c.t2)), 0.0, 1e-9);
        EXPECT_LT(AngleDiff(d, out), 1e-5);
        ASSERT_TRUE(GetTransitionPointAt(c, pi, in, c.curveLength, p, nullptr));
        EXPECT_NEAR(Dist(p, GetPolarPoint(pi, out, c.t2)), 0.0, 1e-9);

        // SC and CS of the record, carried into the world, are the curve's
        // points at L1 and at curve length - L2, each at R from the centre.
        const CGePoint sc = RotatePointTo(c.sc, {}, in), cs = RotatePointTo(c.cs, {}, in);
        const CGePoint centre = RotatePointTo(c.centre, {}, in);
        ASSERT_TRUE(GetTransitionPointAt(c, pi, in, L1, p, nullptr));
        EXPECT_NEAR(Dist(p, {pi.x + sc.x, pi.y + sc.y}), 0.0, 1e-7);
        EXPECT_NEAR(Dist(p, {pi.x + centre.x, pi.y + centre.y}), R, 1e-7);
        ASSERT_TRUE(GetTransitionPointAt(c, pi, in, c.curveLength - L2, p, nullptr));
        EXPECT_NEAR(Dist(p, {pi.x + cs.x, pi.y + cs.y}), 0.0, 1e-7);
        EXPECT_NEAR(Dist(p, {pi.x + centre.x, pi.y + centre.y}), R, 1e-7);

        // Walking the whole curve in small steps never jumps, also where the
        // measure switches from TS to ST at half the length.
        CGePoint prev;
        ASSERT_TRUE(GetTransitionPointAt(c, pi, in, 0.0, prev, nullptr));
        const int n = 2000;
        for (int i = 1; i <= n; ++i) {
            const double s = c.curveLength * i / n;
            ASSERT_TRUE(GetTransitionPointAt(c, pi, in, s, p, nullptr)) << s;
            EXPECT_NEAR(Dist(p, prev), c.curveLength / n, 1e-3) << s;
            prev = p;
        }
        EXPECT_FALSE(GetTransitionPointAt(c, pi, in, c.curveLength + 1e-3, p, nullptr));
        EXPECT_FALSE(GetTransitionPointAt(c, pi, in, -0.5, p, nullptr));
    }
}

}  // namespace
