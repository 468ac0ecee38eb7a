// Arrowhead outlines of dimension styles: placement, filling, trims and lengths.
#include <gtest/gtest.h>

#include <cmath>

#include "BasicTestSupport.h"
#include "geometry/GeAngle.h"

namespace {


struct ArrowheadTest : public BasicFixture {
    // Created for each test, so changes to its arrows don't carry over.
    DrDbDimStyle* style = AddDimStyle(u"Arrows");
};

TEST_F(ArrowheadTest, ClosedFilledPlacedScaledAndTurned) {
    // The size of 2.5 times the overall scale of 2 draws the arrow 5 long.
    style->SetArrowSize(2.5);
    style->SetOverallScale(2);
    CGePoint pts[DrDbDimStyle::kArrowMaxPoints];
    int count = 0;
    bool filled = false;
    ASSERT_TRUE(style->GetArrowShape(0, {10, 0}, 0.0, pts, count, filled));
    ASSERT_EQ(count, 4);
    EXPECT_TRUE(filled);
    // The tip lies on the given point and the body extends along the angle: the base is at x = 10
    // + 5, and the half width is 0.33 x 5 = 1.65. The last point repeats the tip to close the
    // outline.
    const CGePoint straight[] = {{10, 0}, {15, 1.65}, {15, -1.65}, {10, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(pts[i].x, straight[i].x, 1e-9);
        EXPECT_NEAR(pts[i].y, straight[i].y, 1e-9);
    }
    ASSERT_TRUE(style->GetArrowShape(1, {10, 0}, kGePi / 2, pts, count, filled));
    // A quarter turn about the tip takes the offset (5, 1.65) to (-1.65, 5), hence (8.35, 5).
    const CGePoint up[] = {{10, 0}, {8.35, 5}, {11.65, 5}, {10, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(pts[i].x, up[i].x, 1e-9);
        EXPECT_NEAR(pts[i].y, up[i].y, 1e-9);
    }
    // Slots 0 to 2 are the first, second and leader arrows; slot 3 is refused and the count is set
    // to 0.
    EXPECT_FALSE(style->GetArrowShape(3, {0, 0}, 0.0, pts, count, filled));
    EXPECT_EQ(count, 0);
}

TEST_F(ArrowheadTest, OutlineTableOfEveryKind) {
    struct Case { int kind; int count; bool filled; double trim; double length; };
    // Arrow size 1, overall scale 1.
    const Case cases[] = {
        {0, 4, true, 1, 1},      {1, 4, false, 1, 1},     {2, 4, false, 0, 1},
        {3, 17, true, 0.5, 0.5}, {4, 5, true, 0, 1 / 3.}, {5, 2, false, 0, 1 / 3.},
        {6, 3, false, 0, 0.5},   {7, 17, false, 0, 0.5},  {8, 34, false, 0.5, 0.5},
        {9, 3, false, 0, 1},     {10, 3, false, 0, 1},    {11, 17, true, 0, 1 / 3.},
        {12, 17, false, 0.5, 0.5}, {13, 17, false, 0, 0.25}, {14, 5, false, 0.5, 0.5},
        {15, 5, true, 0.5, 0.5}, {16, 4, false, 1, 1},    {17, 4, true, 1, 1},
        {18, 9, false, 0, 1 / 3.}, {19, 0, false, 0, 0},  {25, 4, true, 0, 0},
    };
    style->SetArrowSize(1);
    CGePoint pts[DrDbDimStyle::kArrowMaxPoints];
    for (const Case& c : cases) {
        style->SetFirstArrowKind(c.kind);
        // Starting at -1 proves that the call writes the count even when there is no outline.
        int count = -1;
        bool filled = false;
        EXPECT_EQ(style->GetArrowShape(0, {0, 0}, 0.0, pts, count, filled), c.count > 0) << c.kind;
        EXPECT_EQ(count, c.count) << c.kind;
        EXPECT_EQ(filled, c.filled) << c.kind;
        double trim = -1, length = -1;
        style->GetArrowExtent(0, trim, length);
        EXPECT_DOUBLE_EQ(trim, c.trim) << c.kind;
        EXPECT_DOUBLE_EQ(length, c.length) << c.kind;
    }
    // An unknown slot gives zeros instead of leaving the -1 values.
    double trim = -1, length = -1;
    style->GetArrowExtent(5, trim, length);
    EXPECT_EQ(trim, 0.0);
    EXPECT_EQ(length, 0.0);
}

TEST_F(ArrowheadTest, CirclesAreClockwiseSixteenGons) {
    const CGePoint* pts = nullptr;
    bool filled = false;
    // Kind 8 is two circles of 17 points each, the 17th closing the circle at its first point.
    ASSERT_EQ(DrDbDimStyle::ArrowUnitOutline(8, pts, filled), 34);
    EXPECT_EQ(pts[0].x, 0.5);
    EXPECT_EQ(pts[1].x, 0.46195);
    EXPECT_EQ(pts[1].y, -0.19135);
    // A quarter of the way round y is at its lowest, so the circle runs clockwise from the
    // positive x axis.
    EXPECT_EQ(pts[4].y, -0.5);
    EXPECT_EQ(pts[16].x, 0.5);
    // Point 17 starts the inner circle, whose coordinates are half those of the outer one: 0.46195
    // / 2 = 0.230975.
    EXPECT_EQ(pts[17].x, 0.25);
    EXPECT_EQ(pts[18].x, 0.230975);
    EXPECT_EQ(pts[18].y, -0.095675);
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(std::hypot(pts[i].x, pts[i].y), 0.5, 5e-5);  // stored coordinates are rounded
        // A negative cross product of neighbouring radii means a clockwise step.
        const double cross = pts[i].x * pts[i + 1].y - pts[i].y * pts[i + 1].x;
        EXPECT_LT(cross, 0.0) << i;
    }
}

TEST_F(ArrowheadTest, LeaderArrowAndNamesIgnoringCase) {
    int32_t kind = -1;
    ASSERT_TRUE(DrDbDimStyle::ArrowKindFromName(u"_dot", kind));
    EXPECT_EQ(kind, 3);
    // Slot 2 takes its kind from the leader setting, and kind 19 is the one without an outline.
    // The count and the flag start at other values to show that both are reset.
    style->SetLeaderArrowKind(19);
    CGePoint pts[DrDbDimStyle::kArrowMaxPoints];
    int count = -1;
    bool filled = true;
    EXPECT_FALSE(style->GetArrowShape(2, {0, 0}, 0.0, pts, count, filled));
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(filled);
}

}  // namespace
