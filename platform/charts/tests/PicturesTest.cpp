// What mark-up, contour layers, surfaces and multi charts draw, checked at
// sampled pixels, and the pinned random series.
#include <gtest/gtest.h>

#include <cmath>

#include "TestPictures.h"
#include "charts/RanSeries.h"
#include "charts/SurfaceChart.h"
#include "charts/XYChart.h"

namespace charts {
namespace {

// Rounds both coordinates to the nearest pixel and reads a row-by-row picture whose top row comes
// first, so At(px, 400, 22, 22) is element 22 * 400 + 22 = 8822. Nothing checks the range: w has
// to be the width of the chart that gave px, and the point has to lie inside the picture.
std::uint32_t At(const std::vector<std::uint32_t>& px, int w, double x, double y) {
    return px[std::size_t(std::lround(y)) * std::size_t(w) + std::size_t(std::lround(x))];
}

TEST(MarkupTest, SpansBlocksAndColoursDrawWhereTheyStand) {
    XYChart c(400, 200, 0xFFFFFF);
    // The block starts at (20, 20) and its margin of 6 puts the glyph at (26, 26). U+2588 is a
    // solid block, so a point inside it shows the text colour and not a gap between strokes.
    c.addText(20, 20, "<*block,bgColor=FF0000,margin=6*><*color=0000FF,size=30*>\u2588<*/*>", "arial.ttf", 10);
    TextBox* t = c.addText(200, 40, "plain <*font,bgColor=00FF00*>   green   <*/font*> plain", "arialbd.ttf", 10);
    c.addText(20, 120,
              "<*font=timesbi.ttf,size=16,color=AA00AA*>Serif<*/font*> E = mc<*super*>2<*/super*>\nsecond line",
              "arial.ttf", 12);
    c.makeChart();
    const auto px = c.makePixels();
    // The block's margin is red, the full-block glyph blue.
    EXPECT_EQ(At(px, 400, 22, 22), 0xFF0000u);
    // The point (36, 48) is 10 pixels right of and 22 below the glyph's corner, well inside a
    // glyph of size 30.
    EXPECT_EQ(At(px, 400, 20 + 6 + 10, 20 + 6 + 22), 0x0000FFu);
    // The green background of the middle span lies inside the second text.
    int green = 0;
    // Row 45 is five pixels below the top of the text at y 40. Each comparison adds 0 or 1, so
    // green ends up as the number of pure green pixels across the box.
    for (int x = t->getLeftX(); x < t->getLeftX() + t->getWidth(); ++x) green += At(px, 400, x, 45) == 0x00FF00u;
    EXPECT_GT(green, 20);
    // At least 40 pixels of the width must stay free of green: the plain words on both sides must
    // not take over the span's background.
    EXPECT_LT(green, t->getWidth() - 40);
    // Two lines: the text box is taller than one line of 12 points.
    EXPECT_GT(c.addText(0, 0, "a\nb", "arial.ttf", 12)->getHeight(), 2 * 12 * 4 / 3 - 2);
    testing::SavePicture(c, "markup");
}

TEST(MarkupTest, BrokenMarkupIsDrawnAsText) {
    XYChart c(300, 100, 0xFFFFFF);
    // The cases are a tag cut off at its start and in its attribute, closing tags with nothing
    // open, blocks left open, a picture that does not exist, a huge size with a colour that is no
    // hex number, bytes that cannot occur in UTF-8, and an attribute without a value.
    for (const char* text : {"<*", "<*font=", "<*/*><*/*>", "<*block*><*block*>", "<*img=/no/such.png*>x",
                             "<*size=1e9,color=ZZZ*>big", "\xff\xfe<*super*><*sub*>", "<*font,bgColor=*>"})
        c.addText(10, 10, text, "arial.ttf", 10);
    std::string deep;
    // One hundred blocks are opened inside each other and none is closed, which tries the nesting
    // depth as well as the missing ends.
    for (int i = 0; i < 100; ++i) deep += "<*block*>";
    c.addText(10, 50, deep + "deep", "arial.ttf", 10);
    // 300 * 100 = 30000 pixels. The check is that layout and drawing come to an end with a whole
    // picture; how the broken text looks is left open.
    EXPECT_EQ(c.makePixels().size(), 30000u);
}

// z = x on a 9 x 3 grid from -1 to 1 under the eight-stop colour scale.
TEST(ContourTest, ColourScaleGivesEachBandItsColour) {
    XYChart c(600, 450, 0xFFFFFF);
    c.setPlotArea(50, 50, 500, 350, DefaultColor, DefaultColor, DefaultColor, Transparent, Transparent);
    std::vector<double> x, y = {0, 1, 2}, z;
    // Steps of 0.25 are exact in binary, so the nine columns fall precisely on the limits of the
    // colour scale set below.
    for (int i = 0; i <= 8; ++i) x.push_back(-1 + i * 0.25);
    for (double yy : y)
        for (double xx : x) z.push_back(xx), (void)yy;
    // z was filled row by row with x running fastest, so the value at column i and row j is z[j *
    // 9 + i]. Swapping the two loops would turn the bands from upright to level.
    ContourLayer* layer = c.addContourLayer(x, y, z);
    ColorAxis* axis = layer->setColorAxis(560, 50, TopLeft, 300, Right);
    // The list alternates limit and colour and ends with a limit: nine limits enclose eight
    // colours. The value -0.6, for example, lies between -0.75 and -0.5 and takes 0x66BD63.
    axis->setColorScale({-1, 0x1A9850, -0.75, 0x66BD63, -0.5, 0xA6D96A, -0.25, 0xD9EF8B, 0, 0xFEE08B, 0.25, 0xFDAE61,
                         0.5, 0xF46D43, 0.75, 0xD73027, 1});
    c.makeChart();
    const auto px = c.makePixels();
    const struct {
        double value;
        std::uint32_t colour;
    } bands[] = {{-0.875, 0x1A9850}, {-0.6, 0x66BD63}, {-0.4, 0xA6D96A},
                 {0.125, 0xFEE08B},  {0.6, 0xF46D43},  {0.9, 0xD73027}};
    // Because z equals x, the x coordinate of a value is also where that value is drawn. The
    // samples keep away from the limits, where two colours meet, and row 200 lies inside the plot
    // area, which runs from 50 to 400.
    for (const auto& b : bands) EXPECT_EQ(At(px, 600, c.getXCoor(b.value), 200), b.colour) << b.value;
    // Values beyond either end of the scale take the colour of the nearest band instead of having
    // none.
    EXPECT_EQ(axis->colorOf(-2), 0x1A9850u);
    EXPECT_EQ(axis->colorOf(2), 0xD73027u);
    testing::SavePicture(c, "contour_scale");
}

TEST(ContourTest, SteppedGradientAndScatteredData) {
    XYChart c(600, 500, 0xFFFFFF);
    c.addTitle("z = x * sin(y) + y * sin(x)", "arialbi.ttf", 15);
    c.setPlotArea(50, 50, 420, 400, DefaultColor, DefaultColor, DefaultColor, c.dashLineColor(0x80000000, 0x0202));
    c.getPlotArea()->moveGridBefore();
    std::vector<double> xs, z;
    // The same 21 positions serve as columns and rows, so z gets 21 * 21 = 441 values.
    for (int i = -10; i <= 10; ++i) xs.push_back(i);
    for (double y : xs)
        for (double x : xs) z.push_back(x * std::sin(y) + y * std::sin(x));
    ContourLayer* layer = c.addContourLayer(xs, xs, z);
    layer->setColorAxis(505, 40, TopLeft, 400, Right)->setTitle("Color Legend", "arialbi.ttf", 12);
    // White is the middle one of the three colours, so on a scale that is symmetric about 0 it
    // marks the values around 0.
    layer->colorAxis()->setColorGradient(false, {0x0044CC, 0xFFFFFF, 0x00AA00});
    c.xAxis()->setTitle("X-Axis Title Place Holder", "arialbi.ttf", 12);
    c.yAxis()->setTitle("Y-Axis Title Place Holder", "arialbi.ttf", 12);
    c.makeChart();
    // The axis takes exactly the range of the grid's positions; a margin or a rounded-up end would
    // leave an empty strip beside the contours.
    EXPECT_EQ(c.xAxis()->getMinValue(), -10);
    EXPECT_EQ(c.xAxis()->getMaxValue(), 10);
    // z(0, 0) = 0 lies in the middle band of a symmetric scale: white.
    const auto px = c.makePixels();
    // The colour the axis gives for the interpolated height must be the colour really drawn there.
    // The point is about 4 pixels off the origin (420 pixels for 20 units), clear of a grid line
    // through 0, and its height of about 0.08 is still close to 0.
    EXPECT_EQ(layer->colorAxis()->colorOf(layer->zAt(0.2, 0.2)), At(px, 600, c.getXCoor(0.2), c.getYCoor(0.2)));
    testing::SavePicture(c, "contour_function");

    XYChart s(500, 500, 0xFFFFFF);
    s.setPlotArea(50, 50, 400, 400);
    // Six x, six y and six z values describe six scattered points; a grid over the same positions
    // would need 36 heights.
    ContourLayer* scattered =
        s.addContourLayer({0.5, 1.9, 4.9, 1, 8.9, 9.8}, {3.3, 3, 0.7, 1, 9.3, 4.5}, {6.6, 12.5, 7.4, 6.2, 9.6, 13.6});
    // At a data point the interpolation must return that point's own height, here the second of
    // the six.
    EXPECT_DOUBLE_EQ(scattered->zAt(1.9, 3), 12.5);
    const double between = scattered->zAt(5, 5);
    // (5, 5) is no data point. Its height must lie strictly between the lowest and the highest
    // given one, so the interpolation may not overshoot the data here.
    EXPECT_GT(between, 6.2);
    EXPECT_LT(between, 13.6);
}

// Replaces *x with the five positions used for both directions, and returns the 25 heights sqrt(15
// - x * x - y * y) row by row with x fastest. The root is always defined: at the corners it is
// sqrt(15 - 4 - 4) = sqrt(7), about 2.65, and in the middle sqrt(15), about 3.87. The pointer must
// not be null.
std::vector<double> SphereCap(std::vector<double>* x) {
    *x = {-2, -1, 0, 1, 2};
    std::vector<double> z;
    for (double y : *x)
        for (double xx : *x) z.push_back(std::sqrt(15 - xx * xx - y * y));
    return z;
}

TEST(SurfaceTest, SeenFromAboveEachCellHasItsColour) {
    std::vector<double> x;
    const std::vector<double> z = SphereCap(&x);
    SurfaceChart c(400, 400, 0xFFFFFF, 0x888888);
    c.setPlotRegion(200, 200, 300, 300, 200);
    // Looking straight down, each cell stands over its own piece of the floor, which is why the
    // points below can be projected at z = 0.
    c.setViewAngle(90, 0, 0);
    c.setData(x, x, z);
    // Two bands with their common limit at 3.5: blue from 2 to 3.5 and red from 3.5 to 4.
    c.colorAxis()->setColorScale({2, 0x3366CC, 3.5, 0xCC3333, 4});
    c.makeChart();
    // Without interpolation the surface goes through the data itself, hence the very small
    // tolerance.
    EXPECT_NEAR(c.surfaceZ(2, 2), std::sqrt(7.0), 1e-12);
    EXPECT_NEAR(c.surfaceZ(0, 0), std::sqrt(15.0), 1e-12);
    const auto px = c.makePixels();
    // A corner cell averages below 3.5, the centre cells above it.
    const PointD corner = c.project(-1.5, -1.5, 0), centre = c.project(0.5, 0.5, 0);
    EXPECT_EQ(At(px, 400, corner.x, corner.y), 0x3366CCu);
    EXPECT_EQ(At(px, 400, centre.x, centre.y), 0xCC3333u);
    EXPECT_EQ(At(px, 400, 10, 10), 0xFFFFFFu);
}

TEST(SurfaceTest, InterpolatedShadedSurfaceAndWireframe) {
    std::vector<double> x;
    const std::vector<double> z = SphereCap(&x);
    SurfaceChart c(600, 500, 0xFFFFFF, 0x888888);
    c.addTitle("5 x 5 Points - Spline Fitted to 40 x 40\nStandard Shading", "arialbd.ttf", 12);
    c.setPlotRegion(300, 250, 300, 250, 250);
    c.setWallThickness(5);
    c.setViewAngle(20, 30, 0);
    c.setData(x, x, z);
    // The 5 x 5 heights are refined to 40 x 40 samples, 4 / 39 apart. The data position 1 would be
    // sample 29.25 and 0 would be sample 19.5, so neither is hit exactly and the checks below
    // allow 0.01.
    c.setInterpolation(40, 40, true);
    c.setContourColor(0x80FFFFFF);
    c.setColorAxis(560, 250, Left, 200, Right);
    c.xAxis()->setTitle("X", "arialbd.ttf", 12);
    c.zAxis()->setTitle("Z", "arialbd.ttf", 12);
    c.makeChart();
    // The spline passes close to the data points (between its 40 x 40 samples).
    EXPECT_NEAR(c.surfaceZ(1, 1), std::sqrt(13.0), 1e-2);
    EXPECT_NEAR(c.surfaceZ(0, 0), std::sqrt(15.0), 1e-2);
    testing::SavePicture(c, "surface_spline");
    // The pixels are copied before the shading mode changes, as the same chart is drawn again for
    // the wireframe. Nothing but the mode differs between the two pictures, so one projection
    // serves for both.
    const auto shaded = c.makePixels();
    c.setShadingMode(4, 1);
    const auto wire = c.makePixels();
    testing::SavePicture(c, "surface_wireframe");
    // The middles of the 39 x 39 cells between the 40 samples from -2 to 2:
    // the shading fills every one, the wireframe leaves a third of them to
    // the background (seen at 20 degrees, many cells are only a few pixels
    // high and their lines cover their middles).
    int whiteShaded = 0, whiteWire = 0;
    for (int j = 0; j < 39; ++j)
        for (int i = 0; i < 39; ++i) {
            // The half step moves from a sample to the middle of its cell: i = 0 gives about -1.95
            // and i = 38 about 1.95, so the points stay off the surface's edge.
            const double u = -2 + (i + 0.5) * 4 / 39, v = -2 + (j + 0.5) * 4 / 39;
            // The view is slanted, so the point needs its real height on the surface; at z = 0 it
            // would be projected to a different place in the picture.
            const PointD middle = c.project(u, v, c.surfaceZ(u, v));
            // White is the chart's background, so a white pixel means that nothing covers the
            // middle of this cell.
            whiteShaded += At(shaded, 600, middle.x, middle.y) == 0xFFFFFFu;
            whiteWire += At(wire, 600, middle.x, middle.y) == 0xFFFFFFu;
        }
    EXPECT_EQ(whiteShaded, 0);
    // The limit is 1521 / 4 = 380 cells, below the third expected, so small changes in how lines
    // are drawn do not fail the test.
    EXPECT_GT(whiteWire, 39 * 39 / 4);
}

// Walls 5 pixels thick show a light grey rim beyond the walls' edges: every
// pixel that differs from the walls of no thickness lies within those 5
// pixels of what the thin walls draw.
TEST(SurfaceTest, WallThicknessDrawsARimOutsideTheWalls) {
    std::vector<double> x;
    const std::vector<double> z = SphereCap(&x);
    // Builds a new chart on every call, so that the two pictures differ by the wall thickness
    // alone. makePixels draws without an earlier makeChart.
    const auto draw = [&](int thickness) {
        SurfaceChart c(600, 500, 0xFFFFFF, 0x888888);
        c.setPlotRegion(300, 250, 300, 250, 250);
        c.setWallThickness(thickness);
        c.setViewAngle(20, 30, 0);
        c.setData(x, x, z);
        return c.makePixels();
    };
    const auto thin = draw(0), thick = draw(5);
    // Tells whether the thin picture has a pixel that is not white in the square of the given
    // reach around (px, py). The loops are cut off at the edges of the 600 x 500 picture, so
    // points near the border do not read outside it.
    const auto nearThin = [&](int px, int py, int reach) {
        for (int y = std::max(0, py - reach); y <= std::min(499, py + reach); ++y)
            for (int x = std::max(0, px - reach); x <= std::min(599, px + reach); ++x)
                if (thin[std::size_t(y) * 600 + x] != 0xFFFFFFu) return true;
        return false;
    };
    int rim = 0, far = 0;
    for (int y = 0; y < 500; ++y)
        for (int x = 0; x < 600; ++x) {
            const std::size_t i = std::size_t(y) * 600 + x;
            // Only changed pixels count, which also keeps the costly search around a pixel to the
            // few places that need it.
            if (thick[i] == thin[i]) continue;
            rim += thick[i] == 0xE0E0E0u;
            // The reach of 6 is one pixel more than the thickness, which leaves room for rounding
            // and blended edges.
            far += !nearThin(x, y, 6);
        }
    // Without this lower limit the test would also pass if the thickness changed nothing, since no
    // pixel would then be far from the walls.
    EXPECT_GT(rim, 500);
    EXPECT_EQ(far, 0);
}

TEST(SurfaceTest, ScatteredDatesAndLabelRows) {
    SurfaceChart c(720, 600, BaseChart::metalColor(0xDDDDDD), 0x888888);
    c.setRoundedFrame(0xFFFFFF, 20, 0, 20, 0);
    c.addTitle("Surface Created Using Scattered Data Points", "timesi.ttf", 20);
    c.setPlotRegion(360, 300, 360, 300, 300);
    c.setViewAngle(45, -45, 0);
    c.setPerspective(30);
    // Ten x, ten y and ten z values are scattered points, not a grid, which would need 100
    // heights.
    c.setData({0.5, 1.9, 4.9, 1.0, 8.9, 9.8, 5.9, 2.9, 6.8, 9.0}, {3.3, 3.0, 0.7, 1.0, 9.3, 4.5, 8.4, 0.1, 0.8, 0.1},
              {6.6, 12.5, 7.4, 6.2, 9.6, 13.6, 19.9, 2.2, 6.9, 3.4});
    c.setColorAxis(660, 80, TopRight, 200, Right)->setTitle("Z Title Placeholder", "arialbd.ttf", 12);
    c.setWallColor(0x000000);
    c.setWallGrid(0xFFFFFF, 0xFFFFFF, 0xFFFFFF);
    c.setWallVisibility(true, false, false);
    c.setSurfaceAxisGrid(0xCC000000);
    c.setContourColor(0x80FFFFFF);
    // This chart has no checks of its own; saving it draws it, which runs the scattered data
    // through perspective, hidden walls and surface grid together.
    testing::SavePicture(c, "surface_scattered");

    SurfaceChart d(600, 500, 0xFFFFFF);
    std::vector<double> days;
    for (int k = 1; k <= 6; ++k) days.push_back(chartTime(2008, 9, k));
    d.setPlotRegion(300, 250, 300, 250, 250);
    d.setViewAngle(30, -10, 0);
    // With no y positions the rows are numbered 0, 1 and 2. The three lists joined by insert make
    // 18 heights for 6 days x 3 rows, so row 1 starts with 49 and row 2 ends with 42.
    d.setData(
        days, {},
        ArrayMath({24, 38, 33, 25, 28, 36}).insert({49, 42, 34, 47, 53, 50}).insert({44, 51, 38, 33, 47, 42}).result());
    // One label for each of the three rows, in row order from 0.
    d.yAxis()->setLabels({"Low", "Medium", "High"});
    d.setInterpolation(80, 40, true);
    d.makeChart();
    // The spline comes only close to the data: row 1 lies halfway between two of the 40 samples in
    // y (39 / 2 = 19.5), hence the tolerance of 0.3.
    EXPECT_NEAR(d.surfaceZ(days[0], 1), 49, 0.3);
    EXPECT_NEAR(d.surfaceZ(days[5], 2), 42, 0.3);
    testing::SavePicture(d, "surface_axis_types");
}

TEST(MultiChartTest, SubChartsStandWhereTheyArePlaced) {
    MultiChart m(900, 700);
    m.addTitle("Dual XYChart", "arialbi.ttf", 12);
    XYChart a(410, 310, 0xFF0000), b(410, 310, BackgroundColor);
    b.setPlotArea(70, 65, 310, 200, 0x00FF00);
    m.addChart(20, 20, &a);
    m.addChart(470, 370, &b);
    const auto px = m.makePixels();
    // Each sub chart is placed by its top left corner, so (30, 30) is a's own pixel (10, 10).
    EXPECT_EQ(At(px, 900, 30, 30), 0xFF0000u);
    // b's own pixel (100, 100) lies in its plot area, which covers x 70 to 380 and y 65 to 265.
    EXPECT_EQ(At(px, 900, 470 + 100, 370 + 100), 0x00FF00u);
    // b's background is the multi chart's: it shows through.
    EXPECT_EQ(At(px, 900, 472, 372), 0xFFFFFFu);
    // a ends at x 430 and y 330 and b starts at x 470 and y 370, so (450, 350) lies in the gap
    // between them.
    EXPECT_EQ(At(px, 900, 450, 350), 0xFFFFFFu);
}

TEST(RanSeriesTest, SeedsGiveTheirPinnedNumbers) {
    RanSeries walk(127);
    // The walk starts at 100 and each step adds between -15 and 15: the second value is about 6.8
    // lower. Limits of 1e308 are far too wide to bend a walk of this length.
    const std::vector<double> w = walk.getSeries(100, 100, -15, 15, -1e308, 1e308);
    const double pinned127[] = {100,
                                93.203537487599633,
                                84.554623867223555,
                                87.877617878208568,
                                81.48398035228108,
                                95.558276395874131,
                                93.973467735111925,
                                91.014994281084839,
                                100.39828611505003,
                                114.54396673453458};
    // A failed ASSERT ends the test here, before the loop could index a series that is too short.
    ASSERT_EQ(w.size(), 100u);
    // Charts drawn from a seed stay the same only while these numbers do. Any change to the
    // generator, or to how many numbers it draws for a value, shows up here.
    for (int i = 0; i < 10; ++i) EXPECT_DOUBLE_EQ(w[std::size_t(i)], pinned127[i]) << i;
    RanSeries grid(99);
    const std::vector<double> g = grid.get2DSeries(9, 9, -0.9, 0.9);
    const double pinned99[] = {-0.11781987401773208, 0.86601867609469341,   0.30617648657116614, -0.64932455521659116,
                               0.2576843501596916,   -0.039753815538798309, 0.48219186083049326, -0.41719043337651579,
                               -0.49997013273503882, -0.21600910973947118};
    ASSERT_EQ(g.size(), 81u);
    for (int i = 0; i < 10; ++i) EXPECT_DOUBLE_EQ(g[std::size_t(i)], pinned99[i]) << i;
    // The range is half open: -0.9 may occur, 0.9 may not.
    for (double v : g) EXPECT_TRUE(v >= -0.9 && v < 0.9);
    // The step is in seconds, 86400 to a day, so the first and third date are two days apart.
    const std::vector<double> dates = RanSeries(1).getDateSeries(3, chartTime(2011, 1, 1), 86400);
    EXPECT_EQ(dates[2] - dates[0], 2 * 86400);
    // A negative count gives an empty series.
    EXPECT_TRUE(RanSeries(1).getSeries(-5, 0, 1).empty());
}

}  // namespace
}  // namespace charts

namespace charts {
namespace {

TEST(TableTest, RowStylesOverTheTableStyleAndCellsLineUp) {
    XYChart c(500, 400, 0xFFFFFF);
    // Four columns and twelve rows; the calls below name the column first and then the row.
    CDMLTable* t = c.addTable(20, 60, TopLeft, 4, 12);
    t->getStyle()->setMargin2(5, 5, 4, 3);
    t->getStyle()->setFontSize(8);
    TextBox* header = t->getRowStyle(0);
    header->setFontStyle("arialbd.ttf");
    header->setBackground(0xFFC0CB, 0x8B008B);
    header->setFontColor(0x008000);
    const char* titles[] = {"Af:VBA", "Mf:VBA", "Af:Cpp", "Mf:Cpp"};
    for (int col = 0; col < 4; ++col) t->setText(col, 0, titles[col]);
    for (int row = 1; row < 12; ++row) {
        t->getRowStyle(row)->setBackground(0xFAEBD7, 0xFF1493, 0);
        t->getRowStyle(row)->setFontColor(0x4682B4);
        // The numbers run from 11559 down to 11659 - 11 * 400 = 7259, so texts of four and five
        // digits meet in one table and the cells must line up in spite of it.
        for (int col = 0; col < 4; ++col) t->setText(col, row, std::to_string(11659 - row * 100 * (col + 1)));
    }
    c.makeChart();
    const TextBox* first = t->getCell(0, 0);
    const TextBox* below = t->getCell(0, 5);
    EXPECT_EQ(first->getLeftX(), 20);
    EXPECT_EQ(first->getTopY(), 60);
    EXPECT_EQ(below->getLeftX(), 20);
    // The header and the numbers differ in text and font, yet cells of one column share one width,
    // and the next column starts exactly where this one ends.
    EXPECT_EQ(below->getWidth(), first->getWidth());
    EXPECT_EQ(t->getCell(1, 5)->getLeftX(), 20 + first->getWidth());
    const auto px = c.makePixels();
    // Two pixels in from the corner is past the border line and still inside the margins, the
    // smallest of which is 3, so the sample shows the bare background.
    EXPECT_EQ(px[std::size_t(first->getTopY() + 2) * 500 + std::size_t(first->getLeftX() + 2)], 0xFFC0CBu);
    EXPECT_EQ(px[std::size_t(below->getTopY() + 2) * 500 + std::size_t(below->getLeftX() + 2)], 0xFAEBD7u);
    // The cell's top row is its border, sampled 10 pixels along to stay clear of the corner.
    EXPECT_EQ(px[std::size_t(first->getTopY()) * 500 + std::size_t(first->getLeftX() + 10)], 0x8B008Bu);
    testing::SavePicture(c, "table");
    // Cells outside the table answer with the table's style box.
    EXPECT_EQ(t->getCell(9, 99), t->getStyle());
}

}  // namespace
}  // namespace charts

namespace charts {
namespace {

// The demonstration charts' shapes: a revenue line chart on a date axis and
// inter-line charts on a multi chart, saved for people to look at.
TEST(DemoChartsTest, DateAxisAndInterLineCharts) {
    RanSeries r(127);
    const std::vector<double> dates = r.getDateSeries(100, chartTime(2011, 1, 1), 86400);
    XYChart revenue(600, 450);
    revenue.addTitle("    Product Line Global Revenue", "timesbi.ttf", 18);
    revenue.setPlotArea(50, 50, 500, 350, revenue.linearGradientColor(0, 55, 0, 415, 0xF0F6FF, 0xA0C0FF), DefaultColor,
                        Transparent, 0xFFFFFF, 0xFFFFFF);
    revenue.addLegend(50, 25, false, "arialbd.ttf", 10)->setBackground(Transparent);
    revenue.xAxis()->setDateLabels("mm/yyyy", "mm");
    revenue.yAxis()->setTitle("USD millions", "arialbi.ttf", 10);
    LineLayer* layer = revenue.addLineLayer();
    layer->setLineWidth(2);
    layer->setXData(dates);
    // The three sets come from one generator in turn, so their order decides their numbers: moving
    // or adding a call changes every series after it.
    layer->addDataSet(r.getSeries(100, 100, -15, 15, -1e308, 1e308), 0xFF3333, "Alpha");
    layer->addDataSet(r.getSeries(100, 150, -15, 15, -1e308, 1e308), 0x008800, "Beta");
    layer->addDataSet(r.getSeries(100, 200, -15, 15, -1e308, 1e308), 0x3333CC, "Gamma");
    revenue.makeChart();
    EXPECT_EQ(revenue.xAxis()->getMinValue(), dates.front());
    // dates[31] is 31 days after 1 January, that is 1 February. A day is about 5 pixels wide (500
    // pixels for 99 days), so one pixel to the right still finds the same date.
    EXPECT_EQ(revenue.formatValue(revenue.getNearestXValue(revenue.getXCoor(dates[31]) + 1), "{value|dd.mm}"), "01.02");
    testing::SavePicture(revenue, "demo_revenue");

    const std::vector<std::string> months = {"2008-01", "2008-02", "2008-03", "2008-04", "2008-05", "2008-06",
                                             "2008-07", "2008-08", "2008-09", "2008-10", "2008-11", "2008-12"};
    // Builds one complete chart and hands it to the caller. The layout at its end depends on
    // everything added before: labels, titles and legend must be in place before the plot area is
    // packed around them.
    auto interLine = [&](int w, int h) {
        auto c = std::make_unique<XYChart>(w, h);
        TextBox* title = c->addTitle("Inter-line Coloring", "ariali.ttf", 15);
        c->setPlotArea(70, 65, w - 100, h - 110, DefaultColor, DefaultColor, 0xC0C0C0, 0xC0C0C0, DefaultColor);
        c->xAxis()->setLabels(months);
        c->xAxis()->setLabelStyle("arial.ttf", 8, TextColor, 90);
        SplineLayer* d0 =
            c->addSplineLayer({70, 73, 80, 90, 95, 93, 82, 77, 82, 101, 111, 115}, 0xFF0000, "Data Set 0");
        LineLayer* d1 = c->addLineLayer({90, 96, 89, 77, 82, 96, 109, 109, 99, 108, 96, 91}, 0x008800, "Data Set 1");
        d0->setLineWidth(2), d1->setLineWidth(2);
        c->addInterLineLayer(d0->getLine(), d1->getLine(), 0x80FF0000, 0x80008800);
        LineLayer* d2 = c->addLineLayer({58, 34, 25, 49, 64, 10, 16, 40, 25, 49, 40, 22}, 0x0000FF, "Data Set 2");
        d2->setLineWidth(2);
        d2->setDataLabelFormat("{value|0}%");
        Mark* mark = c->yAxis()->addMark(40, c->dashLineColor(0x880088, 0x0505), "Threshold");
        mark->setLineWidth(2);
        mark->setBackground(0x880088);
        mark->setFontColor(0xFFFFFF);
        // The second border of this band is the mark at 40 instead of a data line, so the LineRef
        // has no layer and names the mark. The first colour fills where data set 2 is above 40,
        // the second where it is below.
        c->addInterLineLayer(d2->getLine(), LineRef{nullptr, 0, mark}, 0x800000FF, 0x80880088);
        c->xAxis()->setTitle("Axis Title Placeholder", "arialbi.ttf", 12);
        c->yAxis()->setTitle("Axis Title Placeholder", "arialbi.ttf", 12);
        LegendBox* legend = c->addLegend(w / 2, title->getHeight(), false, "arialbi.ttf", 10);
        legend->setAlignment(TopCenter);
        // The legend is laid out first because its lower edge is the upper limit for packing the
        // plot area on the next line.
        c->layoutLegend();
        c->packPlotArea(10, legend->getTopY() + legend->getHeight(), w - 25, h - 10);
        return c;
    };
    MultiChart multi(900, 700);
    multi.addTitle("Dual XYChart_KW28112020", "arialbi.ttf", 12);
    multi.addTitle2(BottomCenter, "Force & Moment Diagrams ", "arialbi.ttf", 10);
    auto a = interLine(410, 310), b = interLine(410, 310);
    // The multi chart gets plain pointers while a and b keep the ownership, so both have to live
    // until the picture has been drawn.
    multi.addChart(20, 20, a.get());
    multi.addChart(470, 370, b.get());
    // The packed plot area keeps the rotated labels and the title inside the chart.
    const PlotArea* pa = a->getPlotArea();
    EXPECT_GE(pa->getLeftX(), 10 + 20);
    EXPECT_LE(pa->getRightX(), 410 - 25);
    // Below the plot area 40 pixels are kept for the rotated labels and 16 for the axis title, so
    // its bottom may lie at 244 at most.
    EXPECT_LE(pa->getBottomY() + 40 + 16, 310 - 10);
    const auto px = multi.makePixels();
    // Data 2 below the threshold in September: the band is a half-transparent purple over white.
    const int x = 20 + a->getXCoor(8), y = 20 + a->getYCoor(38);
    // Each channel is halfway between 0x880088 and white: (0x88 + 0xFF) / 2 rounds to 0xC4 and (0
    // + 0xFF) / 2 to 0x80.
    EXPECT_EQ(px[std::size_t(y) * 900 + std::size_t(x)], 0xC480C4u);
    testing::SavePicture(multi, "demo_multi");
}

}  // namespace
}  // namespace charts

namespace charts {
namespace {

TEST(BackgroundTest, PatternsWallpaperGradientsAndMissingPictures) {
    // A 4 x 4 picture: red left half, blue right half.
    std::vector<std::uint32_t> tile(16);
    // i % 4 is the column, so all four rows are alike and the wallpaper checks depend on x alone.
    for (int i = 0; i < 16; ++i) tile[std::size_t(i)] = (i % 4) < 2 ? 0xFF0000 : 0x0000FF;
    testing::SavePixels(tile, 4, 4, "tile4");
    // This has to be the path that SavePixels builds from the same folder and name, as the
    // wallpaper and the pattern are read back from that file.
    const std::string path = std::string(FERRO_CHARTS_PICTURE_DIR) + "/tile4.png";

    XYChart c(200, 100, 0xFFFFFF);
    c.setWallpaper(path);
    // Two colours at a pattern height of 2 make a single column, so the title's rows alternate
    // between the two greens.
    TextBox* title = c.addTitle("Striped", "arialbd.ttf", 10, TextColor, c.patternColor({0x004000, 0x008000}, 2));
    c.addText(150, 50, "<*block,bgColor=FF00FF*>    <*/*>", "arial.ttf", 20)->setBackground(c.patternColor(path));
    c.addText(10, 60, "   ", "arial.ttf", 20)->setBackground(c.linearGradientColor(10, 0, 40, 0, 0x000000, 0xFFFFFF));
    // A picture that cannot be read gives Transparent, so whatever uses the colour draws nothing.
    EXPECT_EQ(c.patternColor("/no/such/picture.png"), Transparent);
    c.makeChart();
    const auto px = c.makePixels();
    EXPECT_EQ(px[std::size_t(title->getTopY()) * 200 + 3], 0x004000u);
    EXPECT_EQ(px[std::size_t(title->getTopY() + 1) * 200 + 3], 0x008000u);
    // The tiles start at x 0: 5 % 4 = 1 falls into the red half and 6 % 4 = 2 into the blue one.
    // The row lies below the title, which would cover the wallpaper.
    EXPECT_EQ(px[std::size_t(title->getHeight() + 6) * 200 + 5], 0xFF0000u);  // wallpaper, left half of a tile
    EXPECT_EQ(px[std::size_t(title->getHeight() + 6) * 200 + 6], 0x0000FFu);
    // The gradient runs from black at x 10 to white at x 40.
    const std::uint32_t mid = px[std::size_t(70) * 200 + 25];
    // x 25 is halfway, so the grey should be 255 * 15 / 30 = 127.5, and one channel is enough to
    // read it. The colour changes by 8.5 a pixel, so the tolerance is little more than one pixel.
    EXPECT_NEAR(double(mid & 0xFF), 127.5, 10);
    testing::SavePicture(c, "backgrounds");
}

}  // namespace
}  // namespace charts
