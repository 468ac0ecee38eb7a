// The coordinate space: transforms, fitting, zoom limits, the limit
// rectangle, the view history and the saved copy.
#include <gtest/gtest.h>

#include "view/CCoordSpace.h"

namespace {

// Checks a coordinate space by its numbers alone, with no window behind it. The default view shows
// 0 to 100 both ways on 500 x 500 pixels, so a pixel is 0.2 units, and world y grows upwards while
// pixel rows grow downwards. A test sets or moves the view and then compares the rectangle, the
// scale or the history it leaves. The hook counts view changes, so a test can see that a request
// made one change or, when refused, none.
struct Counting : CCoordSpace {
    int changes = 0;
    void OnViewChanged() override { ++changes; }
};

void ExpectRect(const CGeRect& r, double x0, double y0, double x1, double y1) {
    EXPECT_NEAR(r.xmin, x0, 1e-9);
    EXPECT_NEAR(r.ymin, y0, 1e-9);
    EXPECT_NEAR(r.xmax, x1, 1e-9);
    EXPECT_NEAR(r.ymax, y1, 1e-9);
}

}  // namespace

TEST(CoordSpace, PixelsOfTheDefaultViewTruncateAfterAddingAHalf) {
    Counting cs;
    cs.Recalc();
    struct Case {
        double x, y;
        int px, py;
    };
    // 49.9 is 249.5 pixels from the left and the added half makes it 250; -0.16 is -0.8 pixels, or
    // -0.3 with the half.
    const Case cases[] = {{0, 100, 0, 0}, {100, 0, 500, 500}, {50.0009, 50, 250, 250}, {49.9, 50, 250, 250},
                          // -0.3 pixels truncates toward zero, not down.
                          {-0.16, 100.16, 0, 0}};
    for (const Case& c : cases) {
        os::Point p = cs.ToPixel(c.x, c.y);
        EXPECT_EQ(p.x, c.px) << c.x;
        EXPECT_EQ(p.y, c.py) << c.y;
    }
    double x, y;
    cs.ToWorld(250, 125, x, y);
    EXPECT_DOUBLE_EQ(x, 50.0);
    EXPECT_DOUBLE_EQ(y, 75.0);
}

TEST(CoordSpace, FarPointsAreClampedBeforeTheyBecomePixels) {
    Counting cs;
    cs.Recalc();
    // The default minimum scale of 0.0001 would stop the tiny view below, so it has to be lowered
    // first.
    ASSERT_TRUE(cs.SetMinScale(1e-10));
    cs.SetView({0, 0, 1e-6, 1e-6}, true);
    // A pixel is 2e-9 units here, so 1e9 units are about 5e17 pixels, far beyond an int.
    os::Point p = cs.ToPixel(1e9, -1e9);
    EXPECT_EQ(p.x, 1 << 30);
    EXPECT_EQ(p.y, 1 << 30);
    p = cs.ToPixel(-1e300, 1e300);
    EXPECT_EQ(p.x, -(1 << 30));
    EXPECT_EQ(p.y, -(1 << 30));
}

TEST(CoordSpace, AWideRequestIsFittedByWidthAroundItsCentre) {
    Counting cs;
    cs.SetView({0, 0, 200, 50}, true);
    // 200 units on 500 pixels give 0.4; the height then covers 200 units about the centre y 25, so
    // -75 to 125.
    EXPECT_DOUBLE_EQ(cs.ScaleX(), 0.4);
    ExpectRect(cs.VisibleRect(), 0, -75, 200, 125);
    EXPECT_DOUBLE_EQ(cs.Left(), 0);
    EXPECT_DOUBLE_EQ(cs.Top(), 125);
    EXPECT_EQ(cs.changes, 1);
}

TEST(CoordSpace, AnEmptyRequestShowsTheExtentsOrIsRefused) {
    Counting cs;
    cs.SetExtents({10, 10, 20, 20});
    EXPECT_TRUE(cs.SetView({}, true));
    // The extents fill the square window exactly, without the margin that ZoomExtents adds.
    ExpectRect(cs.VisibleRect(), 10, 10, 20, 20);
    cs.SetExtents({});
    EXPECT_FALSE(cs.SetView({}, true));
    ExpectRect(cs.ViewRect(), 10, 10, 20, 20);
}

TEST(CoordSpace, ZoomKeepsThePointAndStopsAtTheLimits) {
    Counting cs;
    cs.Recalc();
    const os::Point before = cs.ToPixel(20, 30);
    cs.ZoomAt(2.0, true, 20, 30);
    EXPECT_DOUBLE_EQ(cs.ScaleX(), 0.1);
    EXPECT_EQ(cs.ToPixel(20, 30), before);
    // Forty more halvings of 0.1 would end far below the minimum.
    for (int i = 0; i < 40; ++i) cs.ZoomAt(2.0, true, 20, 30);
    EXPECT_NEAR(cs.ScaleX(), cs.MinScale(), 1e-15);
    for (int i = 0; i < 80; ++i) cs.ZoomAt(0.5, false, 0, 0);
    EXPECT_NEAR(cs.ScaleX(), cs.MaxScale(), 1e-12);
}

TEST(CoordSpace, ARequestBelowTheMinimumScaleIsShownAtItAndPannedFromItsCentre) {
    Counting cs;
    cs.SetView({10, 10, 10.00001, 10.00001}, true);
    EXPECT_DOUBLE_EQ(cs.ScaleX(), 0.0001);
    // At the minimum scale 500 pixels show 0.05 units, 0.025 to each side of the requested centre.
    ExpectRect(cs.ViewRect(), 10.000005 - 0.025, 10.000005 - 0.025, 10.000005 + 0.025, 10.000005 + 0.025);
    cs.Pan(1, 0);
    EXPECT_NEAR(cs.VisibleRect().GetCenter().x, 11.000005, 1e-9);
}

TEST(CoordSpace, TheLimitRectangleHoldsTheViewButNotZoomExtents) {
    Counting cs;
    const CGeRect limit{0, 0, 100, 100};
    cs.SetView({0, 0, 50, 50}, true);
    cs.SetLimitRect(&limit);
    EXPECT_DOUBLE_EQ(cs.LimitScale(), 0.2);
    cs.Pan(-30, 0);  // past the left edge: snapped back
    ExpectRect(cs.VisibleRect(), 0, 0, 50, 50);
    cs.SetExtents({0, 0, 400, 400});
    cs.ZoomExtents();
    // 400 units and a margin of one percent: the scale becomes 404 / 500 = 0.808, past the limit
    // scale of 100 / 500 = 0.2.
    EXPECT_NEAR(cs.VisibleRect().GetWidth(), 404, 1e-9);
    EXPECT_DOUBLE_EQ(cs.LimitScale(), 0.2);
    cs.ZoomAt(0.5, false, 0, 0);  // zooming out stops at the limit scale
    EXPECT_NEAR(cs.ScaleX(), 0.2, 1e-12);
}

TEST(CoordSpace, ALockedViewStays) {
    Counting cs;
    cs.Recalc();
    cs.PushViewHistory(kHistoryViewCommand);
    cs.SetViewLock(true);
    cs.Pan(5, 5);
    cs.ZoomAt(2, false, 0, 0);
    cs.ZoomExtents();
    cs.ViewPrevious();
    EXPECT_FALSE(cs.SetView({0, 0, 1, 1}, true));
    ExpectRect(cs.ViewRect(), 0, 0, 100, 100);
    // The entry pushed before the lock is gone although the view has not moved.
    EXPECT_EQ(cs.ViewHistoryCount(), 0);
}

TEST(CoordSpace, HistoryDropsTheOldestAndRunsOfOneTagCountOnce) {
    Counting cs;
    cs.Recalc();
    for (int i = 0; i < 51; ++i) {
        cs.Pan(1, 0);
        cs.PushViewHistory(kHistoryViewCommand);
    }
    EXPECT_EQ(cs.ViewHistoryCount(), 50);
    // The pushed views start at xmin 1 to 51; the first is dropped, which leaves 2 as the oldest.
    EXPECT_DOUBLE_EQ(cs.ViewHistoryAt(0).xmin, 2.0);
    cs.PushViewHistory(kHistoryViewCommand);  // the same view again
    EXPECT_EQ(cs.ViewHistoryCount(), 50);

    cs.ClearViewHistory();
    cs.PushViewHistory(kHistoryViewCommand);
    for (int i = 0; i < 3; ++i) {
        cs.Pan(1, 0);
        cs.PushViewHistory(kHistoryWheel);
    }
    // One entry for the view command and one for the three wheel steps together.
    EXPECT_EQ(cs.ViewHistoryCount(), 2);
    cs.Pan(1, 0);
    cs.PushViewHistory(kHistoryViewCommand);
    cs.Pan(1, 0);
    cs.PushViewHistory(kHistoryWheel);
    EXPECT_EQ(cs.ViewHistoryCount(), 4);
    cs.Pan(10, 0);
    cs.ViewPrevious();
    EXPECT_EQ(cs.ViewHistoryCount(), 3);
    // The last wheel entry was pushed at 51 + 3 + 1 + 1 = 56, and going back uses it up.
    EXPECT_DOUBLE_EQ(cs.VisibleRect().xmin, 56.0);
}

TEST(CoordSpace, QuickZoomComesBackAndIgnoresHistory) {
    Counting cs;
    cs.Recalc();
    EXPECT_FALSE(cs.BeginQuickZoom(1.5, nullptr));
    const double at[2] = {10, 10};
    ASSERT_TRUE(cs.BeginQuickZoom(10, at));
    EXPECT_FALSE(cs.BeginQuickZoom(10, at));
    // A tenth of the width with the point in the centre; ZoomAt would have kept the point on its
    // pixel instead.
    ExpectRect(cs.VisibleRect(), 5, 5, 15, 15);
    cs.PushViewHistory(kHistoryViewCommand);
    EXPECT_EQ(cs.ViewHistoryCount(), 0);
    EXPECT_TRUE(cs.EndQuickZoom());
    ExpectRect(cs.VisibleRect(), 0, 0, 100, 100);
    EXPECT_FALSE(cs.EndQuickZoom());
}

TEST(CoordSpace, SaveAndRestoreKeepOneCopy) {
    Counting cs;
    cs.Recalc();
    cs.PushViewHistory(kHistoryViewCommand);
    ASSERT_TRUE(cs.SaveState());
    // A second save is refused until RestoreState has used up the first.
    EXPECT_FALSE(cs.SaveState());
    cs.SetPixelSize(2000, 1000, false);
    cs.SetView({-5, -5, 5, 5}, true);
    cs.ClearViewHistory();
    cs.SetViewLock(true);
    ASSERT_TRUE(cs.RestoreState());
    EXPECT_FALSE(cs.RestoreState());
    EXPECT_EQ(cs.PixelWidth(), 500u);
    ExpectRect(cs.VisibleRect(), 0, 0, 100, 100);
    EXPECT_EQ(cs.ViewHistoryCount(), 1);
    EXPECT_FALSE(cs.IsViewLocked());
}

TEST(CoordSpace, RefusedInput) {
    Counting cs;
    EXPECT_FALSE(cs.SetPixelSize(9, 100, true));
    EXPECT_FALSE(cs.SetPixelSize(100, -1, true));
    EXPECT_FALSE(cs.SetPixelSize(100, 1000000001, true));
    EXPECT_FALSE(cs.SetMinScale(1e-11));
    EXPECT_FALSE(cs.SetScale(0));
    EXPECT_FALSE(cs.SetViewWidth(-1));
    EXPECT_EQ(cs.changes, 0);
    cs.PanThird(2);
    // The step is 0.333 of the width; the tolerance tells 33.3 from an exact third.
    EXPECT_NEAR(cs.VisibleRect().xmin, 33.3, 1e-9);
}
