// Angles, the sine/cosine cache, arcs, circles and ellipses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "geometry/CGeArc.h"
#include "geometry/CGeCircle.h"
#include "geometry/CGeEllipse.h"
#include "geometry/CGeLine.h"
#include "geometry/CGePolyline.h"
#include "geometry/CGeRect.h"
#include "geometry/GeAngle.h"
#include "geometry/GeUnitCircle.h"
#include "geometry/IntersectBuffer.h"
#include "geometry/tests/QuadrantCases.h"

namespace {

// Absolute tolerance, fitting the near-unit coordinates of most cases here; tests with large radii
// scale their own. Exact comparisons are kept for values that must be stored, snapped or refused
// without rounding.
constexpr double kEps = 1e-9;

class ArcGeometry : public ::testing::Test {
protected:
    // The sine/cosine cache lives outside the fixture, so without this reset an angle left by one
    // test could still be held when the next one starts.
    void SetUp() override { ResetSinCosCache(); }
};

// The tolerance applies to x and y separately. Both checks are non-fatal, so one wrong coordinate
// does not hide the other.
void ExpectPoint(const CGePoint& p, double x, double y, double tol = kEps) {
    EXPECT_NEAR(p.x, x, tol);
    EXPECT_NEAR(p.y, y, tol);
}

// Runs counterclockwise from (2, 0) to (0, 2) about the origin; the centre is left at its default.
// Its length is 2 * pi/2 = pi, which the length checks below rely on.
CGeArc QuarterArc() {
    CGeArc arc;
    arc.radius = 2;
    arc.start = 0;
    arc.included = kGeHalfPi;
    return arc;
}

TEST_F(ArcGeometry, AngleRules) {
    // Coincident points have no direction, and the agreed answer is exactly 0. The other results
    // lie in 0 to 2pi, so straight down is 3pi/2 and not -pi/2.
    EXPECT_EQ(GetAngle({0, 0}, {0, 0}), 0.0);
    EXPECT_DOUBLE_EQ(GetAngle({0, 0}, {0, -1}), 3 * kGeHalfPi);
    EXPECT_DOUBLE_EQ(GetAngle({0, 0}, {-1, -1}), 5 * kGePi / 4);
    EXPECT_DOUBLE_EQ(GetAngle({0, 0}, {-1, 0}), kGePi);
    EXPECT_DOUBLE_EQ(GetAngle({0, 0}, {1, -1}), 7 * kGePi / 4);
    // The middle argument is the centre. Counterclockwise from (1, 0) to (0, -1) is 3pi/2; the
    // clockwise angle is the rest of the turn, 2pi - 3pi/2 = pi/2.
    EXPECT_DOUBLE_EQ(GetSweepAngle({1, 0}, {0, 0}, {0, -1}), 3 * kGeHalfPi);
    EXPECT_DOUBLE_EQ(GetClockwiseAngle({1, 0}, {0, 0}, {0, -1}), kGeHalfPi);
    EXPECT_NEAR(GetTurnAngle({0, 0}, {1, 0}, {2, 1}), kGePi / 4, kEps);   // left turn
    EXPECT_NEAR(GetTurnAngle({0, 0}, {1, 0}, {2, -1}), -kGePi / 4, kEps); // right turn
    EXPECT_NEAR(GetTurnAngle({0, 0}, {1, 0}, {2, 0}), 0, kEps);
    // The size is the full distance, 5, and not the projection, 3. The direction angle only
    // decides the sign: (-3, 4) lies behind direction 0, so it gives -5.
    EXPECT_DOUBLE_EQ(GetSignedDistanceAlong({0, 0}, {-3, 4}, 0), -5.0);
    EXPECT_DOUBLE_EQ(GetSignedDistanceAlong({0, 0}, {3, 4}, 0), 5.0);

    EXPECT_DOUBLE_EQ(NormalizeAngle(-kGeHalfPi), 3 * kGeHalfPi);
    EXPECT_EQ(NormalizeAngle(kGeTwoPi), 0.0);
    // Angles this close to zero snap to exactly 0. The next check shows the other limit: 2e6 is no
    // multiple of a full turn, yet it gives 0, so angles that large are not reduced.
    EXPECT_EQ(NormalizeAngle(1e-7), 0.0);
    EXPECT_EQ(NormalizeAngle(2e6), 0.0);
    EXPECT_NEAR(NormalizeAngle(5 * kGePi), kGePi, 1e-12);
}

TEST_F(ArcGeometry, SinCosCacheHoldsTheLastAngle) {
    CGePoint p{1, 0};
    RotatePoint(p, {0, 0}, kGeHalfPi);
    ExpectPoint(p, 0, 1);
    double c = 0;
    double s = 0;
    GetCachedSinCos(kGeHalfPi, c, s);
    // The cosine of the rounded half pi is a tiny non-zero number, so the cached value is compared
    // with std::cos and not with 0.
    EXPECT_EQ(c, std::cos(kGeHalfPi));
    EXPECT_EQ(s, 1.0);
    // A new angle has to replace the cached one: with the quarter turn still held, the point would
    // land at (1, 3). The move along angle 0 below forces another replacement.
    ExpectPoint(GetPolarPoint({1, 1}, kGePi, 2), -1, 1);
    MovePolar(p, 0, 3);
    ExpectPoint(p, 3, 1);
}

TEST_F(ArcGeometry, UnitCircleTable) {
    // Entry 128 is a quarter turn and entry 256 a half turn. The table's angle is a rounded
    // decimal that differs from kGeHalfPi in its last digits, so the literal is compared.
    EXPECT_EQ(UnitCircleEntry(128).angle, 1.5707963267949);
    // The sign bit is tested because an equality check cannot tell -0.0 from 0.0, and a tiny
    // negative value would be just as easy to miss.
    EXPECT_TRUE(std::signbit(UnitCircleEntry(128).cosine));
    EXPECT_TRUE(std::signbit(UnitCircleEntry(256).sine));
    EXPECT_EQ(UnitCircleEntry(256).cosine, -1.0);

    // A quarter arc at 64 points per turn: 16 table points and the exact end.
    CGeArcPoints quarter;
    quarter.radius = 2;
    quarter.sweep = kGeHalfPi;
    quarter.level = 3;
    CGePoint points[kUnitCircleMaxPoints];
    ASSERT_EQ(GetUnitCirclePoints(quarter, points), 17u);
    ExpectPoint(points[1], 2 * std::cos(kGeTwoPi / 64), 2 * std::sin(kGeTwoPi / 64), 1e-13);
    ExpectPoint(points[16], 0, 2, 1e-15);

    CGeArcPoints full;
    full.radius = 1;
    full.cx = 5;
    full.level = 3;
    full.clockwise = true;
    // The sweep is left at its default, which means a full turn. The 65th point repeats the first,
    // at x = 5 + 1 = 6.
    ASSERT_EQ(GetUnitCirclePoints(full, points), 65u);
    ExpectPoint(points[64], 6, 0);
    EXPECT_LT(points[1].y, 0);  // clockwise
}

TEST_F(ArcGeometry, ArcCircleAndEllipsePoints) {
    CGePoint points[kArcMaxPoints];
    CGeArc quarter = QuarterArc();
    ASSERT_EQ(quarter.GetPoints(points, 64, false), 17u);
    ExpectPoint(points[16], 0, 2, 1e-15);
    EXPECT_EQ(quarter.GetPoints(points, 3, false), 17u);  // other counts mean 64
    quarter.sector = true;
    // A sector adds its centre after the arc's own points: 17 + 1 = 18.
    ASSERT_EQ(quarter.GetPoints(points, 64, false), 18u);
    ExpectPoint(points[17], 0, 0);

    CGeArc small;
    small.radius = 1;
    small.included = -1.0;  // 16 / 2pi * 1 < 5: exactly five points
    ASSERT_EQ(small.GetPoints(points, 16, true), 5u);
    ExpectPoint(points[4], std::cos(1.0), -std::sin(1.0));
    CGePolyline list;
    // The minimum of five points holds for the vertex list too, although only 4 were asked for.
    EXPECT_EQ(small.ToVertexList(list, 4), 5u);
    EXPECT_EQ(list.m_count, 5u);
    EXPECT_FALSE(list.m_closed);

    const CGeCircle circle{2, 1, 1};
    CGePoint ring[kCircleMaxPoints];
    ASSERT_EQ(circle.GetPoints(ring, 64, 0, false), 65u);
    ExpectPoint(ring[64], ring[0].x, ring[0].y);
    // A count of 100 returns 100 points, without the repeated first point that a count of 64 adds.
    // Code that draws the ring must go by the returned count and not assume that the last point
    // closes it.
    ASSERT_EQ(circle.GetPoints(ring, 100, 0, true), 100u);
    ExpectPoint(ring[1], 1 + 2 * std::cos(-kGeTwoPi / 100), 1 + 2 * std::sin(-kGeTwoPi / 100));
    // Too small a count is raised to 8, and here no closing point is added. Asking for 8 itself,
    // as below, gives 9.
    EXPECT_EQ(circle.GetPoints(ring, 5, 0, false), 8u);
    ASSERT_EQ(circle.GetPoints(ring, 8, kGeHalfPi, false), 9u);  // turned to start at the top
    ExpectPoint(ring[0], 1, 3, 1e-12);
    circle.ToVertexList(list, 64, 0, false);
    // The list still held five arc vertices, so a count of 64 shows that it is emptied first. The
    // closed flag takes the place of the repeated first point.
    EXPECT_EQ(list.m_count, 64u);
    EXPECT_TRUE(list.m_closed);

    CGeEllipse e;
    ASSERT_TRUE(e.Set({0, 0}, 2, 1, 0, 0, kGePi));
    EXPECT_EQ(e.ToVertexList(list, 64), 33u);  // half of the 64 table points, then the end
    EXPECT_FALSE(list.m_closed);
    // As a sector the outline returns through the centre, so the same half ellipse now gives a
    // closed list.
    e.sector = true;
    e.ToVertexList(list, 64);
    EXPECT_TRUE(list.m_closed);
}

TEST_F(ArcGeometry, ArcMeasures) {
    CGeArc arc = QuarterArc();
    EXPECT_NEAR(arc.GetChordLength(), 2 * std::sqrt(2.0), kEps);
    // The bulge is the tangent of a quarter of the sweep: tan(pi/8) = 0.4142. It takes the sign of
    // the sweep, as the reversed sweep below shows.
    EXPECT_NEAR(arc.GetBulge(), 0.41421356237309503, kEps);
    // Area between arc and chord, r^2/2 * (sweep - sin(sweep)) = 2 * (pi/2 - 1) = pi - 2. For the
    // 3pi/2 sweep below the sine is -1, which adds the triangle: 3pi + 2.
    EXPECT_NEAR(arc.GetSegmentArea(), kGePi - 2, kEps);
    EXPECT_NEAR(arc.GetEndTangentAngle(), kGePi, kEps);
    arc.included = -kGeHalfPi;
    EXPECT_NEAR(arc.GetBulge(), -0.41421356237309503, kEps);
    arc.included = 3 * kGeHalfPi;  // more than a half turn
    EXPECT_NEAR(arc.GetSegmentArea(), 4 * (3 * kGePi / 4 + 0.5), kEps);
    EXPECT_NEAR(arc.GetChordLength(), 2 * std::sqrt(2.0), kEps);
    arc.included = kGePi;
    EXPECT_EQ(arc.GetChordLength(), 4.0);

    // A sweep this small is refused and the old one stays. Beyond a full turn, whole turns are
    // dropped and the sign is kept, so 7 becomes about 0.717 and -7 about -0.717.
    EXPECT_FALSE(arc.SetSweep(1e-4));
    EXPECT_EQ(arc.included, kGePi);
    ASSERT_TRUE(arc.SetSweep(7));
    EXPECT_NEAR(arc.included, 7 - kGeTwoPi, 1e-12);
    ASSERT_TRUE(arc.SetSweep(-7));
    EXPECT_NEAR(arc.included, -(7 - kGeTwoPi), 1e-12);
    EXPECT_TRUE(arc.SetSweep(1e300));  // reduced without looping forever
    EXPECT_LE(std::fabs(arc.included), kGeTwoPi);
}

TEST_F(ArcGeometry, ArcPointQueries) {
    const CGeArc arc = QuarterArc();
    // The start direction counts, the end direction does not.
    EXPECT_TRUE(arc.ContainsAngle({5, 0}));
    // Only the direction from the centre matters: this point lies inside the radius and the one
    // before it well outside, yet both count.
    EXPECT_TRUE(arc.ContainsAngle({1, 1}));
    EXPECT_FALSE(arc.ContainsAngle({-1, 3}));
    CGeArc clockwise = arc;
    // Reversing swaps the ends and negates the sweep, so the arc covers the same curve from pi/2
    // down to 0.
    clockwise.Reverse();
    EXPECT_NEAR(clockwise.start, kGeHalfPi, kEps);
    EXPECT_TRUE(clockwise.ContainsAngle({0.1, 3}));
    EXPECT_TRUE(clockwise.ContainsAngle({1, 1}));
    EXPECT_FALSE(clockwise.ContainsAngle({1, -1}));

    CGePoint projected;
    // The point is first carried along its direction onto the arc: 45 degrees at radius 2 is pi/4
    // * 2 = pi/2 along, at (sqrt 2, sqrt 2).
    EXPECT_NEAR(arc.GetLengthTo({1, 1}, &projected), kGePi / 2, kEps);
    ExpectPoint(projected, std::sqrt(2.0), std::sqrt(2.0));

    CGePoint nearest;
    double length = 0;
    EXPECT_NEAR(arc.GetNearestPoint({3, 3}, &nearest, &length), 3 * std::sqrt(2.0) - 2, kEps);
    EXPECT_NEAR(length, kGePi / 2, kEps);
    // The direction of (-1, 5) is outside the sweep, so the nearest point is an end of the arc:
    // from (0, 2) the offsets are 1 and 3.
    EXPECT_NEAR(arc.GetNearestPoint({-1, 5}, &nearest, &length), std::sqrt(1.0 + 9.0), kEps);
    ExpectPoint(nearest, 0, 2);
    EXPECT_NEAR(length, kGePi, kEps);  // the end, |included| r along
    arc.GetNearestPoint({3, -1}, &nearest, &length);
    ExpectPoint(nearest, 2, 0);
    EXPECT_EQ(length, 0);

    EXPECT_NEAR(arc.SignedDistance({3, 3}), 3 * std::sqrt(2.0) - 2, kEps);
    // Negative inside the circle, positive outside: 0.707 - 2 = -1.293. Outside the sweep the
    // distance to the nearer end is used instead.
    EXPECT_NEAR(arc.SignedDistance({0.5, 0.5}), std::sqrt(0.5) - 2, kEps);
    EXPECT_NEAR(arc.SignedDistance({3, -1}), std::sqrt(2.0), kEps);  // nearer end, outside
}

TEST_F(ArcGeometry, ArcExtentsAndHits) {
    CGeArc arc;
    arc.radius = 1;
    arc.start = kGePi / 4;
    arc.included = kGePi;  // over the top
    CGeRect box;
    arc.GetExtents(box);
    EXPECT_NEAR(box.ymax, 1, kEps);   // passes the top
    EXPECT_NEAR(box.xmin, -1, kEps);  // and the leftmost point
    EXPECT_NEAR(box.xmax, std::sqrt(0.5), kEps);
    EXPECT_NEAR(box.ymin, -std::sqrt(0.5), kEps);
    arc.start = kGePi / 6;
    arc.included = kGePi / 6;
    // The box still holds the earlier extents with xmin -1, so this shows that it is overwritten
    // and not grown. From 30 to 60 degrees no quadrant point is passed, and the ends alone set it.
    arc.GetExtents(box);
    EXPECT_NEAR(box.xmin, 0.5, kEps);
    arc.sector = true;
    arc.GetExtents(box);
    EXPECT_EQ(box.xmin, 0.0);  // the centre is part of a sector
    EXPECT_EQ(box.ymin, 0.0);

    arc.start = 0;
    arc.included = kGeHalfPi;
    arc.sector = false;
    EXPECT_TRUE(arc.HitRect({0.6, 0.6, 0.8, 0.8}, false));
    EXPECT_FALSE(arc.HitRect({0.1, 0.1, 0.3, 0.3}, false));
    // This rectangle crosses the full circle, but at 225 degrees, outside the quarter sweep.
    EXPECT_FALSE(arc.HitRect({-0.8, -0.8, -0.6, -0.6}, false));
    EXPECT_TRUE(arc.HitRect({0.6, 0.6, 0.8, 0.8}, true));
    arc.sector = true;
    EXPECT_TRUE(arc.HitRect({0.1, -0.1, 0.3, 0.1}, false));  // the radius line to the start
    EXPECT_TRUE(arc.HitRect({0.1, -0.1, 0.3, 0.1}, true));
}

TEST_F(ArcGeometry, ArcExtentsReachEveryQuadrantPointTheSweepPasses) {
    for (const QuadrantCase& c : kQuadrantCases) {
        CGeArc arc;
        arc.cx = c.cx;
        arc.cy = c.cy;
        arc.radius = c.radius;
        arc.start = c.StartAngle();
        arc.included = c.SweepAngle();
        CGeRect box;
        arc.GetExtents(box);
        // The tolerance grows with the radius because rounding errors do; the added 1 keeps it
        // from vanishing for small arcs.
        ExpectBox(box, QuadrantBox(c), 1e-9 * (1 + c.radius), "arc " + CaseName(c));
    }
}

// Elliptic arcs, turned or not, against the box of a dense run of their
// points (which reaches the extremes to within a[1 - cos(pi / n)]).
TEST_F(ArcGeometry, EllipseExtentsAreTheExtremesOfTheArc) {
    struct Case {
        double cx, cy, a, b, rotation, start, included;  // degrees
    };
    // The cases include a full ellipse (sweep 0), a clockwise sweep, a sweep through angle zero
    // (350 plus 20) and a centre far from the origin.
    const Case cases[] = {
        {70, 0, 10, 4, 0, 135, 225}, {70, 70, 20, 5, 0, 90, 270},   {-30, 12, 6, 2, 30, 10, 300},
        {5, -5, 3, 1, 90, 0, 0},     {5, -5, 3, 1, 45, 200, -160},  {1e4, 0, 8, 7.5, -20, -45, 180},
        {0, 0, 4, 1, 0, 0, 90},      {40, -40, 9, 3, 170, 350, 20},
    };
    for (const Case& c : cases) {
        CGeEllipse e;
        ASSERT_TRUE(
            e.Set({c.cx, c.cy}, c.a, c.b, c.rotation * kGeDegToRad, c.start * kGeDegToRad, c.included * kGeDegToRad));
        CGeRect box;
        e.GetExtents(box);
        // The arc's points by their polar angle about the centre.
        const double sweep = e.IsFull() ? kGeTwoPi : e.included;
        // With this many samples the bound given above is about 1.2e-10 * a, far below the 1e-7 *
        // a allowed, so sampling error cannot fail the test.
        constexpr int kSamples = 200000;
        CGeRect want;
        for (int i = 0; i <= kSamples; ++i) {
            const CGePoint p = e.GetPointAt(e.start + sweep * i / kSamples);
            // Seeding from the first point keeps the rectangle's starting values out of the
            // expected box.
            if (i == 0) want = {p.x, p.y, p.x, p.y};
            want.xmin = std::min(want.xmin, p.x);
            want.ymin = std::min(want.ymin, p.y);
            want.xmax = std::max(want.xmax, p.x);
            want.ymax = std::max(want.ymax, p.y);
        }
        ExpectBox(box, want, 1e-7 * c.a,
                  "ellipse at (" + std::to_string(c.cx) + ", " + std::to_string(c.cy) + ") rotated " +
                      std::to_string(c.rotation) + " from " + std::to_string(c.start) + " over " +
                      std::to_string(c.included));
    }
}

TEST_F(ArcGeometry, ArcEditing) {
    CGeArc arc = QuarterArc();
    // Extend takes a length along the arc and adds it at both ends: 0.2 / radius 2 = 0.1 rad each.
    // The start passes below zero and is normalized to 2pi - 0.1.
    arc.Extend(2 * 0.1);  // 0.1 rad at each end
    EXPECT_NEAR(arc.start, kGeTwoPi - 0.1, kEps);
    EXPECT_NEAR(arc.included, kGeHalfPi + 0.2, kEps);
    arc.Extend(100);  // past a full turn: no change
    EXPECT_NEAR(arc.included, kGeHalfPi + 0.2, kEps);

    CGeArc scaled = QuarterArc();
    // An arc stays circular under unequal factors; here the x factor sets the radius, 2 * 2 = 4.
    scaled.Scale({0, 0}, 2, 3);
    EXPECT_EQ(scaled.radius, 4.0);
    CGeArc mirrored = QuarterArc();
    // Mirroring in x turns the start to pi and reverses the sweep, so the end is still at pi -
    // pi/2 = pi/2, the point (0, 2).
    mirrored.Scale({0, 0}, -1, 1);
    EXPECT_NEAR(mirrored.radius, 2, kEps);
    EXPECT_NEAR(mirrored.start, kGePi, kEps);
    EXPECT_NEAR(mirrored.included, -kGeHalfPi, kEps);
    ExpectPoint(mirrored.GetEndPoint(), 0, 2);
    CGeArc untouched = QuarterArc();
    // A zero factor would collapse the arc, so the call leaves it unchanged.
    untouched.Scale({0, 0}, 0, 1);
    EXPECT_EQ(untouched.radius, 2.0);
}

TEST_F(ArcGeometry, ArcConstructions) {
    CGeArc arc;
    ASSERT_TRUE(arc.SetStartEndAngle({0, 0}, {2, 0}, kGePi));
    ExpectPoint(arc.GetCenter(), 1, 0);
    EXPECT_NEAR(arc.radius, 1, kEps);
    EXPECT_NEAR(arc.start, kGePi, kEps);
    EXPECT_EQ(arc.included, kGePi);
    // A chord of 2 under a quarter turn needs radius sqrt 2, which puts the centre one unit to the
    // left of the chord.
    ASSERT_TRUE(arc.SetStartEndAngle({0, 0}, {2, 0}, kGeHalfPi));
    ExpectPoint(arc.GetCenter(), 1, 1);
    ExpectPoint(arc.GetEndPoint(), 2, 0);
    ASSERT_TRUE(arc.SetStartEndAngle({0, 0}, {2, 0}, -3 * kGeHalfPi));
    ExpectPoint(arc.GetEndPoint(), 2, 0);
    // A full turn would bring the end back to the start, which two distinct points rule out.
    EXPECT_FALSE(arc.SetStartEndAngle({0, 0}, {2, 0}, kGeTwoPi));

    // Radius 0.5 cannot span a chord of 2, so it is raised to half the chord and gives a half
    // circle.
    ASSERT_TRUE(arc.SetStartEndRadius({0, 0}, {2, 0}, 0.5, false, false));
    EXPECT_EQ(arc.radius, 1.0);
    EXPECT_EQ(arc.included, kGePi);
    ASSERT_TRUE(arc.SetStartEndRadius({0, 0}, {2, 0}, std::sqrt(2.0), false, false));
    ExpectPoint(arc.GetCenter(), 1, 1);
    EXPECT_NEAR(arc.included, kGeHalfPi, kEps);
    ASSERT_TRUE(arc.SetStartEndRadius({0, 0}, {2, 0}, std::sqrt(2.0), true, true));
    ExpectPoint(arc.GetCenter(), 1, 1);
    EXPECT_NEAR(arc.included, -3 * kGeHalfPi, kEps);

    EXPECT_FALSE(arc.Set3Points({0, 0}, {1, 0}, {2, 0}));
    ASSERT_TRUE(arc.Set3Points({1, 0}, {0, 1}, {-1, 0}));
    ExpectPoint(arc.GetCenter(), 0, 0);
    EXPECT_NEAR(arc.radius, 1, kEps);
    EXPECT_NEAR(arc.start, 0, kEps);
    EXPECT_NEAR(arc.included, kGePi, kEps);
    // The same three points in reverse order give the same curve with a negative sweep: the middle
    // point decides the direction.
    ASSERT_TRUE(arc.Set3Points({-1, 0}, {0, 1}, {1, 0}));
    EXPECT_NEAR(arc.included, -kGePi, kEps);

    ASSERT_TRUE(arc.SetStartEndBulge({0, 0}, std::tan(kGePi / 8), {2, 0}));
    ExpectPoint(arc.GetCenter(), 1, 1);
    EXPECT_NEAR(arc.included, kGeHalfPi, 1e-9);
    // A bulge of 0.001 means a sweep of about 0.004 rad, which is treated as straight and refused.
    EXPECT_FALSE(arc.SetStartEndBulge({0, 0}, 0.001, {2, 0}));

    ASSERT_TRUE(arc.SetStartDirEnd({0, 0}, kGeHalfPi, {2, 0}));  // leaving upwards, clockwise
    ExpectPoint(arc.GetCenter(), 1, 0);
    EXPECT_NEAR(arc.included, -kGePi, kEps);
    EXPECT_FALSE(arc.SetStartDirEnd({0, 0}, 0.0005, {2, 0}));

    ASSERT_TRUE(arc.SetCenterStartEnd({0, 0}, {1, 0}, {0, 1}, true));
    EXPECT_NEAR(arc.included, -3 * kGeHalfPi, kEps);
    EXPECT_FALSE(arc.SetCenterStartEnd({0, 0}, {1, 0}, {1, 0}, false));
    // At radius 1 a chord of sqrt 2 spans a quarter turn; the flag below selects the remaining
    // three quarters.
    ASSERT_TRUE(arc.SetCenterStartChord({0, 0}, {1, 0}, std::sqrt(2.0), false));
    EXPECT_NEAR(arc.included, kGeHalfPi, kEps);
    ASSERT_TRUE(arc.SetCenterStartChord({0, 0}, {1, 0}, std::sqrt(2.0), true));
    EXPECT_NEAR(arc.included, 3 * kGeHalfPi, kEps);
    ASSERT_TRUE(arc.SetCenterStartChord({0, 0}, {1, 0}, 0, true));
    EXPECT_EQ(arc.included, -kGePi);

    // Only the distance of the third point from the chord's line counts. The centre must lie on
    // the perpendicular bisector x = 1, so (5, -1) gives (1, -1).
    ASSERT_TRUE(arc.SetStartEndOffset({0, 0}, {2, 0}, {5, -1}, false));
    ExpectPoint(arc.GetCenter(), 1, -1);

    // A wanted length over a chord: the arc through both ends of that length.
    ASSERT_TRUE(arc.SetStartEndLength({0, 0}, {2, 0}, kGePi, false));
    EXPECT_NEAR(std::fabs(arc.included) * arc.radius, kGePi, 1e-5);
    ExpectPoint(arc.GetEndPoint(), 2, 0, 1e-9);
    EXPECT_GT(arc.included, 0);
    ASSERT_TRUE(arc.SetStartEndLength({0, 0}, {2, 0}, 2.5, true));
    EXPECT_NEAR(std::fabs(arc.included) * arc.radius, 2.5, 1e-5);
    EXPECT_LT(arc.included, 0);
    // A length equal to the chord is a straight line, so no arc exists.
    EXPECT_FALSE(arc.SetStartEndLength({0, 0}, {2, 0}, 2.0, false));
    EXPECT_FALSE(arc.SetStartEndLength({0, 0}, {2, 0}, 1e6, false));  // beyond any reachable arc
}

TEST_F(ArcGeometry, CircleTangentLines) {
    const CGeCircle a{1, 0, 0};
    CGePoint pts[8];
    int count = 0;
    // Separate circles have two outer and two inner tangents, each stored as a pair of points,
    // hence 8. Once the circles overlap, as at distance 1.5 below, only the outer two remain, and
    // with one circle inside the other there are none.
    ASSERT_TRUE(a.GetTangentLines({1, 3, 0}, pts, count));
    EXPECT_EQ(count, 8);
    ASSERT_TRUE(a.GetTangentLines({1, 1.5, 0}, pts, count));
    EXPECT_EQ(count, 4);
    EXPECT_FALSE(a.GetTangentLines({0.2, 0.1, 0}, pts, count));

    // Every line touches both circles: each touching point lies on its
    // circle and the line is square to the radius there. Unequal radii and
    // a turned centre line check the outer tangents too.
    const CGeCircle big{2, 1, 1};
    const CGeCircle small{0.5, 7, 9};
    ASSERT_TRUE(big.GetTangentLines(small, pts, count));
    ASSERT_EQ(count, 8);
    for (int i = 0; i < count; i += 2) {
        const CGePoint p = pts[i];
        const CGePoint q = pts[i + 1];
        EXPECT_NEAR(PointDistance(p, big.GetCenter()), big.radius, 1e-9) << i;
        EXPECT_NEAR(PointDistance(q, small.GetCenter()), small.radius, 1e-9) << i;
        const double dirX = q.x - p.x;
        const double dirY = q.y - p.y;
        // A zero dot product means the line is square to the radius at the touching point.
        EXPECT_NEAR(dirX * (p.x - big.cx) + dirY * (p.y - big.cy), 0, 1e-9) << i;
        EXPECT_NEAR(dirX * (q.x - small.cx) + dirY * (q.y - small.cy), 0, 1e-9) << i;
    }
}

TEST_F(ArcGeometry, CircleThreePointsHitsAndCrossings) {
    CGeCircle c;
    ASSERT_TRUE(c.Set3Points({1, 0}, {0, 1}, {-1, 0}));
    EXPECT_NEAR(c.radius, 1, kEps);
    ExpectPoint(c.GetCenter(), 0, 0);
    EXPECT_FALSE(c.Set3Points({1, 0}, {1, 0}, {-1, 0}));
    EXPECT_FALSE(c.Set3Points({0, 0}, {1, 1}, {2, 2}));

    const CGeCircle unit{1, 0, 0};
    EXPECT_TRUE(unit.HitRect({0.9, -0.1, 1.1, 0.1}, false));   // corners on both sides
    EXPECT_FALSE(unit.HitRect({-0.2, -0.2, 0.2, 0.2}, false)); // wholly inside
    EXPECT_FALSE(unit.HitRect({-2, -2, 2, 2}, false));         // wholly around it
    EXPECT_TRUE(unit.HitRect({-0.1, 0.99, 0.1, 1.5}, false));  // a cap through the top
    EXPECT_TRUE(unit.HitRect({0.9, -0.1, 1.1, 0.1}, true));
    EXPECT_FALSE(unit.HitRect({3, 3, 4, 4}, true));

    // The reference shows whatever the last call left in the shared buffer, so the points must be
    // checked before the next intersection overwrites them.
    const CGeIntersectBuffer& buffer = IntersectBuffer();
    // With equal radii the crossings lie midway, at x = 4, and y = sqrt(25 - 16) = 3 on either
    // side.
    ASSERT_EQ(CGeCircle({5, 0, 0}).IntersectCircle({5, 8, 0}), 2);
    ExpectPoint(buffer.points[0], 4, 3);
    ExpectPoint(buffer.points[1], 4, -3);
    ASSERT_EQ(CGeCircle({5, 0, 0}).IntersectCircle({5, 10, 0}), 1);
    ExpectPoint(buffer.points[0], 5, 0);
    ASSERT_EQ(CGeCircle({5, 0, 0}).IntersectCircle({2, 3, 0}), 1);
    ExpectPoint(buffer.points[0], 5, 0);
    // Identical circles meet everywhere, but a single point stands for them. Concentric circles of
    // different radii give none, and the count left from before is cleared.
    ASSERT_EQ(CGeCircle({5, 0, 0}).IntersectCircle({5, 0, 0}), 1);
    ExpectPoint(buffer.points[0], 5, 0);
    EXPECT_EQ(CGeCircle({5, 0, 0}).IntersectCircle({3, 0, 0}), 0);
    EXPECT_EQ(buffer.count, 0u);

    const CGeLine seg{0, 0, 10, 0};
    CGePoint pts[2];
    ASSERT_EQ(seg.IntersectCircle({5, 5, 0}, 0, pts), 2);
    ExpectPoint(pts[0], 0, 0);
    ExpectPoint(pts[1], 10, 0);
    // The centre is 5e-8 farther from the line than the radius, and that still counts as touching,
    // with one point.
    ASSERT_EQ(seg.IntersectCircle({5, 5, 5.00000005}, 0, pts), 1);
    ExpectPoint(pts[0], 5, 0);
    EXPECT_EQ(seg.IntersectCircle({1, 20, 0}, 0, pts), 0);
    // With 0 the segment's own ends limit the result, so a circle around x = 20 is missed. With 1
    // the crossings beyond its end at x = 10 count too.
    ASSERT_EQ(seg.IntersectCircle({1, 20, 0}, 1), 2);  // into the shared buffer
    ExpectPoint(buffer.points[0], 19, 0);
    ExpectPoint(buffer.points[1], 21, 0);
}

TEST_F(ArcGeometry, EllipseMeasures) {
    CGeEllipse e;
    // A sweep of 0 stands for the full ellipse, so the length is a whole turn and not zero.
    ASSERT_TRUE(e.Set({0, 0}, 1, 1, 0, 0, 0));
    EXPECT_EQ(e.GetLength(), kGeTwoPi);
    EXPECT_DOUBLE_EQ(e.GetArea(), kGePi);
    EXPECT_FALSE(e.Set({3, 4}, 0, 1, 0.5, 1, 0));
    EXPECT_EQ(e.cx, 3.0);  // stored before the radii are checked

    ASSERT_TRUE(e.Set({0, 0}, 2, 1, 0, 0, kGeHalfPi));
    EXPECT_EQ(e.GetArea(), 0.0);
    // A quarter of an ellipse a = 2, b = 1 is about 2.4221.
    EXPECT_NEAR(e.GetLength(), 2.42211, 1e-4);
    ExpectPoint(e.GetPointAt(0), 2, 0);
    ExpectPoint(e.GetPointAt(kGeHalfPi), 0, 1);
    e.included = -kGeHalfPi;
    EXPECT_NEAR(e.GetLength(), 2.42211, 1e-4);

    // Sweeps close to a full turn or to zero both become the full ellipse, stored as sweep 0 with
    // the start reset to 0. Here 6.2825 is about 0.0007 short of 2pi.
    e.SetSweep(6.2825);
    EXPECT_EQ(e.included, 0.0);
    EXPECT_EQ(e.start, 0.0);
    e.start = 1;
    e.SetSweep(0.0005);
    EXPECT_EQ(e.start, 0.0);
    e.SetSweep(-7);
    EXPECT_NEAR(e.included, -(7 - kGeTwoPi), 1e-12);

    CGeEllipse ordered;
    ordered.axisOrder = true;
    // With axisOrder set, b may not exceed a: the 3 is cut down to 1 and the radii are not
    // swapped.
    ASSERT_TRUE(ordered.Set({0, 0}, 1, 3, 0, 0, 0));
    EXPECT_EQ(ordered.a, 1.0);
    EXPECT_EQ(ordered.b, 1.0);
}

TEST_F(ArcGeometry, EllipsePointsExtentsAndContainment) {
    CGeEllipse e;
    ASSERT_TRUE(e.Set({0, 0}, 2, 1, 0, 0, 0));
    CGePoint points[kEllipseMaxPoints];
    const uint64_t n = e.GetPoints(points, 64);
    ASSERT_EQ(n, 65u);
    for (uint64_t i = 0; i < n; ++i) {
        EXPECT_NEAR(points[i].x * points[i].x / 4 + points[i].y * points[i].y, 1, 1e-12) << i;
    }

    // The quarter turn stands the long axis upright, so the box reaches 1 to each side and 2 up
    // and down from the centre (10, 5).
    ASSERT_TRUE(e.Set({10, 5}, 2, 1, kGeHalfPi, 0, 0));
    CGeRect box;
    e.GetExtents(box);
    EXPECT_NEAR(box.xmin, 9, 1e-9);
    EXPECT_NEAR(box.xmax, 11, 1e-9);
    EXPECT_NEAR(box.ymin, 3, 1e-9);
    EXPECT_NEAR(box.ymax, 7, 1e-9);
    EXPECT_TRUE(e.ContainsPoint({10, 6.5}));
    EXPECT_FALSE(e.ContainsPoint({11.5, 5}));
    EXPECT_TRUE(e.HitRect({10.9, 4.9, 11.1, 5.1}));
    // A rectangle wholly inside touches no part of the outline, so it is no hit even though it
    // holds the centre.
    EXPECT_FALSE(e.HitRect({9.9, 4.9, 10.1, 5.1}));

    // An elliptic arc: the upper half, with its sector closing it.
    ASSERT_TRUE(e.Set({0, 0}, 2, 1, 0, 0, kGePi));
    EXPECT_TRUE(e.ContainsAngle({0, 1}));
    EXPECT_FALSE(e.ContainsAngle({0, -1}));
    // This is an angle times the long radius, pi/2 * 2, and not the true length along the ellipse.
    EXPECT_NEAR(e.GetAngleLengthTo({0, 1}), kGeHalfPi * 2, kEps);
    e.GetExtents(box);
    EXPECT_NEAR(box.ymin, 0, 1e-12);
    EXPECT_FALSE(e.HitRect({-0.1, -0.1, 0.1, 0.1}));
    e.sector = true;
    EXPECT_TRUE(e.HitRect({-0.1, -0.1, 0.1, 0.1}));

    // The length is turned into an angle by the mean radius (2 + 1) / 2 = 1.5, so 0.3 gives 0.2
    // rad at each end.
    e.Extend(1.5 * 0.2);  // 0.2 rad at each end
    EXPECT_NEAR(e.start, kGeTwoPi - 0.2, kEps);
    EXPECT_NEAR(e.included, kGePi + 0.4, kEps);
}

}  // namespace
