// The view-port manager and image maps: moves and zooms within the limits,
// metrics texts of any content, axes following the view port, hot spots.
#include <gtest/gtest.h>

#include <cmath>

#include "charts/ImageMapHandler.h"
#include "charts/ViewPortManager.h"
#include "charts/XYChart.h"

namespace charts {
namespace {

// The plot area given here covers x from 80 to 552 and y from 64 to 354; the tests below count on
// these numbers.
ViewPortManager WithPlot() {
    ViewPortManager m;
    m.setChartMetrics("chart 600 450\nplot 80 64 472 290\n");
    return m;
}

TEST(ViewPortTest, MetricsGiveThePlotAreaWhateverTheyHold) {
    ViewPortManager m = WithPlot();
    EXPECT_TRUE(m.inPlotArea(80, 64));
    // (552, 354) is the corner 80 + 472, 64 + 290. The plain area leaves out its far edges, the
    // extended one takes them in but still ends at the left edge.
    EXPECT_FALSE(m.inPlotArea(552, 354));
    EXPECT_TRUE(m.inExtendedPlotArea(552, 354));
    EXPECT_FALSE(m.inExtendedPlotArea(79, 100));
    for (const char* bad : std::initializer_list<const char*>{"", "plot", "plot 1 2 3", "plot 1 2 -3 4",
                                                              "chart 1 1\nplot x y z w", nullptr}) {
        // The same manager is used again and again, so a text without a usable plot line must also
        // clear the area that the valid text had set.
        m.setChartMetrics(bad);
        EXPECT_FALSE(m.inExtendedPlotArea(100, 100)) << (bad ? bad : "none");
        EXPECT_EQ(m.getPlotAreaWidth(), 0);
    }
}

TEST(ViewPortTest, DragsAndZoomsStayInsideTheUnitSquareAndTheLimits) {
    ViewPortManager m = WithPlot();
    EXPECT_FALSE(m.canZoomOut(2));
    EXPECT_TRUE(m.canZoomIn(0));
    // Zooming four times at the plot area's left edge keeps that edge in place: the width becomes
    // 1 / 4 and the left stays 0. Direction 0 is horizontal, so the height does not change.
    EXPECT_TRUE(m.zoomAt(0, 80, 100, 4));
    EXPECT_DOUBLE_EQ(m.getViewPortWidth(), 0.25);
    EXPECT_EQ(m.getViewPortLeft(), 0);
    EXPECT_EQ(m.getViewPortHeight(), 1);
    m.startDrag();
    EXPECT_TRUE(m.dragTo(0, -472, 0));  // one plot width to the left: a view-port width on
    EXPECT_DOUBLE_EQ(m.getViewPortLeft(), 0.25);
    // Both drags are measured from startDrag, not from each other. The far one stops where the
    // view port meets the right edge, at 1 - 0.25 = 0.75.
    EXPECT_TRUE(m.dragTo(0, -100000, 0));
    EXPECT_DOUBLE_EQ(m.getViewPortLeft(), 0.75);
    EXPECT_FALSE(m.dragTo(1, -100000, 0));  // vertical only: nothing to move
    m.setZoomInWidthLimit(0.2);
    // A factor of 100 would give a width of 0.0025; the limit holds it at 0.2.
    EXPECT_TRUE(m.zoomAt(0, 300, 100, 100));
    EXPECT_DOUBLE_EQ(m.getViewPortWidth(), 0.2);
    EXPECT_FALSE(m.canZoomIn(0));
    // A rectangle narrower than the limit centres the view port on it at the limit.
    m.zoomTo(0, 300, 100, 301, 100);
    EXPECT_DOUBLE_EQ(m.getViewPortWidth(), 0.2);
    m.setViewPortLeft(NAN);
    m.validateViewPort();
    EXPECT_EQ(m.getViewPortLeft(), 0);
    // A zoom factor of 0 is refused.
    EXPECT_FALSE(WithPlot().zoomAround(100, 100, 0, 1));
}

TEST(ViewPortTest, AxesFollowTheViewPort) {
    ViewPortManager m = WithPlot();
    XYChart pending(600, 450);
    pending.setPlotArea(80, 64, 472, 290);
    pending.addLineLayer({1, 2, 3})->setXData({0, 50, 100});
    m.syncLinearAxisWithViewPort("x", pending.xAxis());
    // The axis is handed over before its chart has been laid out; the commit takes its full range
    // of 0 to 100. The view port from 0.5 to 0.75 then gives the next chart's axis 50 to 75.
    m.commitPendingSyncAxis(&pending);
    m.setViewPortLeft(0.5);
    m.setViewPortWidth(0.25);
    XYChart next(600, 450);
    next.setPlotArea(80, 64, 472, 290);
    next.addLineLayer({1, 2, 3})->setXData({0, 50, 100});
    m.syncLinearAxisWithViewPort("x", next.xAxis());
    next.makeChart();
    EXPECT_DOUBLE_EQ(next.xAxis()->getMinValue(), 50);
    EXPECT_DOUBLE_EQ(next.xAxis()->getMaxValue(), 75);
    // A pending axis of another chart is never read.
    XYChart other(10, 10);
    m.syncLinearAxisWithViewPort("y", other.yAxis());
    m.commitPendingSyncAxis(&next);
}

TEST(ImageMapTest, HotSpotsAndTheirAttributes) {
    ImageMapHandler map(
        "<area shape=\"rect\" coords=\"10,10,50,30\" path=\"a.png\" title=\"first\">"
        "<area shape=\"circle\" coords=\"0,0,5\">"
        "<area shape=\"rect\" coords=\"40,20,90,60\" title=\"second\">"
        "<area shape=\"rect\" coords=\"1,2\"><area shape=\"rect\" coords=\"1,2,3,4\"");
    // Only complete rectangles count: the circle, the one with two coordinates and the one whose
    // tag is not closed are left out.
    EXPECT_EQ(map.count(), 2);
    // (45, 25) lies in both rectangles, and the one that comes first in the text wins. Hot spots
    // are numbered from 1.
    EXPECT_EQ(map.getHotSpot(45, 25), 1);
    EXPECT_EQ(map.getValue("path"), "a.png");
    EXPECT_EQ(map.getHotSpot(60, 50), 2);
    // getValue answers for the spot found last; an attribute it does not have gives an empty text.
    EXPECT_EQ(map.getValue("path"), "");
    EXPECT_EQ(map.getValue("title"), "second");
    // A miss returns 0 and also forgets the spot found before, so its title is gone.
    EXPECT_EQ(map.getHotSpot(0, 0), 0);
    EXPECT_EQ(map.getValue("title"), "");
}

}  // namespace
}  // namespace charts
