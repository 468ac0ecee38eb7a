// XY charts: layout, coordinate queries, formats, the BMP image and what the
// layers draw.
#include <gtest/gtest.h>

#include <cmath>

#include "TestPictures.h"
#include "charts/XYChart.h"

namespace charts {
namespace {

using testing::BmpPixel;
using testing::Read32;

// The result-curve chart's layout at 600 x 450: plot area (80, 64) 472 x 290.
std::shared_ptr<XYChart> CurveChart(const std::vector<double>& x, const std::vector<double>& y,
                                    Color color = 0xFF3333) {
    auto c = std::make_shared<XYChart>(600, 450, 0xE0E0FF, 0xCCCCFF, 1);
    c->setBackground(c->linearGradientColor(0, 0, 0, 225, 0xE8F0F8, 0xAACCFF), 0x88AAEE, 0);
    c->addTitle("Curve Title", "timesi.ttf", 14)->setBackground(0x85C1E9, DefaultColor, 0);
    // The margins come to 128 across and 160 down, which leaves the 472 x 290 that the tests below
    // use as plain numbers.
    c->setPlotArea(80, 64, 600 - 128, 450 - 160, 0xFFFFFF, DefaultColor, DefaultColor, 0xCCCCCC, 0xCCCCCC);
    // The anchor is the middle of the plot area, 472 / 2 + 80 = 316, and with BottomCenter the
    // legend grows upwards from y 434.
    LegendBox* legend = c->addLegend(472 / 2 + 80, 450 - 16, false, "arialbd.ttf", 8);
    legend->setAlignment(BottomCenter);
    legend->setBackground(0xE8F0F8, 0x445566);
    legend->setRoundedCorners(5);
    c->yAxis()->setTitle("Y-Axis Title", "arialbi.ttf", 12);
    c->xAxis()->setTitle("X-Axis Title", "arialbi.ttf", 12);
    LineLayer* layer = c->addLineLayer(y, color, "VBA Results");
    layer->setXData(x);
    layer->getDataSet(0)->setDataSymbol(7, 8, 0xFFFACD, 0x00CED1);
    return c;
}

TEST(XYChartTest, PlotAreaAndAxisCoordinatesRoundTrip) {
    auto c = CurveChart({0, 1, 2, 3, 4}, {0, 1, 4, 9, 16});
    c->makeChart();
    PlotArea* pa = c->getPlotArea();
    EXPECT_EQ(pa->getLeftX(), 80);
    EXPECT_EQ(pa->getTopY(), 64);
    EXPECT_EQ(pa->getWidth(), 472);
    EXPECT_EQ(pa->getHeight(), 290);
    const double lo = c->xAxis()->getMinValue(), hi = c->xAxis()->getMaxValue();
    EXPECT_EQ(c->getXCoor(lo), 80);
    // The ends of the axis fall on the edges of the plot area: 80 + 472 = 552. The y axis runs
    // upwards, so its minimum is at the bottom, 64 + 290 = 354.
    EXPECT_EQ(c->getXCoor(hi), 552);
    EXPECT_NEAR(c->getXValue(80), lo, 1e-9);
    EXPECT_NEAR(c->getXValue(552), hi, 1e-9);
    EXPECT_EQ(c->getYCoor(c->yAxis()->getMinValue()), 354);
    EXPECT_EQ(c->getYCoor(c->yAxis()->getMaxValue()), 64);
}

TEST(XYChartTest, AxisLabelsOfHugeAndTinyRangesStayShortAndDistinct) {
    auto c = CurveChart({0, 1}, {0, 1});
    struct Case {
        double lo, hi;
        std::vector<std::string> first;
    };
    const Case cases[] = {
        {0, 1e300, {"0", "2e+299", "4e+299"}},
        {0, 3e-7, {"0", "5e-08", "1e-07"}},
        {1e8, 1.00000005e8, {"1e+08", "1.00000001e+08"}},
        {0, 4, {"0.0", "0.5", "1.0"}},
    };
    for (const Case& k : cases) {
        // The axis is scaled directly over 290 pixels, without drawing the chart, and is used
        // again for each range, so nothing of an earlier range may remain in its labels.
        c->yAxis()->scale(k.lo, k.hi, 290, false, *c);
        const std::vector<std::string>& labels = c->yAxis()->getTickLabels();
        // The ASSERT guards the next line, which would run past the end of a shorter list of
        // labels.
        ASSERT_GE(labels.size(), k.first.size()) << k.hi;
        EXPECT_EQ(std::vector<std::string>(labels.begin(), labels.begin() + k.first.size()), k.first);
        for (std::size_t i = 0; i < labels.size(); ++i) EXPECT_LE(labels[i].size(), 14u) << labels[i];
        // Neighbours that read the same would make the axis useless. From 1e8 to 1.00000005e8 this
        // takes nine digits, while the length check above keeps a label to 14 characters.
        for (std::size_t i = 1; i < labels.size(); ++i) EXPECT_NE(labels[i], labels[i - 1]);
    }
}

TEST(XYChartTest, NearestDataXAndIndexes) {
    auto c = CurveChart({0, 1, 2, 3, 4}, {0, 1, 4, 9, 16});
    c->makeChart();
    const int at2 = c->getXCoor(2), at3 = c->getXCoor(3);
    // The points are 118 pixels apart (472 / 4), so three pixels to either side still find the
    // same point, and a position far to the left finds the first one.
    EXPECT_EQ(c->getNearestXValue(at2 + 3), 2);
    EXPECT_EQ(c->getNearestXValue(at3 - 3), 3);
    EXPECT_EQ(c->getNearestXValue(-500), 0);
    Layer* layer = c->getLayerByZ(0);
    EXPECT_EQ(layer->getXIndexOf(3, 0), 3);
    // With a tolerance of 0 only an x value that is in the data has an index; any other gives -1.
    EXPECT_EQ(layer->getXIndexOf(3.5, 0), -1);
    EXPECT_EQ(layer->getDataSetByZ(0)->getValue(3), 9);
    EXPECT_EQ(layer->getDataSetByZ(0)->getPosition(3), 9);
    // The set has five values, and an index past its end gives NoValue.
    EXPECT_EQ(layer->getDataSetByZ(0)->getValue(7), NoValue);
}

TEST(XYChartTest, FormatsNumbersAndDates) {
    XYChart c(10, 10);
    struct Case {
        double value;
        const char* format;
        const char* text;
    } cases[] = {
        {2.538472, "{value|P4}", "2.538"},
        {0.000123456, "{value|P4}", "0.0001235"},
        {1234567, "{value|P4}", "1235000"},
        {3.14159, "{value|2}", "3.14"},
        {96, "{value|1}%", "96.0%"},
        {49.6, "{value|0}%", "50%"},
        {chartTime(2011, 3, 1), "{value|mm/yyyy}", "03/2011"},
        {chartTime(2008, 9, 6, 13, 5, 9), "{value|dd.mm.yy hh:nn:ss}", "06.09.08 13:05:09"},
        {2.5, "x = {value} m", "x = 2.5 m"},
        {1, "{value", "{value"},
    };
    // P4 keeps four significant digits, so 1234567 becomes 1235000, while a plain number sets the
    // decimals. In dates mm is the month and nn the minutes. A placeholder without its closing
    // brace is returned as it stands.
    for (const Case& k : cases) EXPECT_EQ(c.formatValue(k.value, k.format), k.text) << k.format;
    // Times count in seconds, and the first days of year 1 follow the same rule as those of 2011.
    EXPECT_EQ(chartTime(1, 1, 2) - chartTime(1, 1, 1), 86400);
    EXPECT_EQ(chartTime(2011, 1, 2) - chartTime(2011, 1, 1), 86400);
}

TEST(XYChartTest, BmpImageHasItsHeadersAndThePixelsDrawn) {
    auto c = CurveChart({0, 1, 2, 3, 4}, {0, 1, 4, 9, 16});
    const std::vector<std::uint8_t> bmp = c->makeChart(BMP);
    ASSERT_GE(bmp.size(), 54u);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    EXPECT_EQ(Read32(bmp, 2), bmp.size());
    EXPECT_EQ(Read32(bmp, 10), 54u);  // bfOffBits
    EXPECT_EQ(Read32(bmp, 14), 40u);  // the BITMAPINFOHEADER follows the file header
    EXPECT_EQ(Read32(bmp, 18), 600u);
    EXPECT_EQ(Read32(bmp, 22), 450u);
    EXPECT_EQ(bmp[28], 24);
    // The headers take 14 + 40 = 54 bytes. A row is 600 * 3 = 1800 bytes, already a multiple of 4,
    // so no padding is added.
    EXPECT_EQ(bmp.size(), 54u + 1800u * 450u);
    const std::vector<std::uint32_t> px = c->makePixels();
    // The image stores its bottom row first and px its top row. The two opposite corners are among
    // the points, so a flipped or shifted image has a chance to show.
    for (auto [x, y] : {std::pair{0, 0}, {300, 200}, {85, 350}, {599, 449}, {c->getXCoor(2), c->getYCoor(4)}})
        EXPECT_EQ(BmpPixel(bmp, x, y), px[std::size_t(y) * 600 + std::size_t(x)]) << x << "," << y;
    // The plot area is white away from grid lines and the curve; the symbol
    // at (2, 4) has its fill colour in the middle.
    EXPECT_EQ(BmpPixel(bmp, 540, 70), 0xFFFFFFu);
    EXPECT_EQ(BmpPixel(bmp, c->getXCoor(2) - 2, c->getYCoor(4) - 2), 0xFFFACDu);
    testing::SavePicture(*c, "xy_curve");
}

TEST(XYChartTest, TransparentDataSetDrawsNothing) {
    auto shown = CurveChart({0, 1, 2, 3, 4}, {0, 1, 4, 9, 16});
    auto hidden = CurveChart({0, 1, 2, 3, 4}, {0, 1, 4, 9, 16}, Transparent);
    // The symbol has colours of its own and would still be drawn at each point, so it is switched
    // off as well as the line.
    hidden->getLayerByZ(0)->getDataSet(0)->setDataSymbol(NoSymbol);
    auto empty = CurveChart({0, 1, 2, 3, 4}, {0, 1, 4, 9, 16});
    // Here the colour is taken away after the layer was made, where the other chart was made
    // without one; both ways must give the same picture.
    empty->getLayerByZ(0)->getDataSet(0)->setDataColor(Transparent);
    empty->getLayerByZ(0)->getDataSet(0)->setDataSymbol(NoSymbol);
    const auto a = hidden->makePixels(), b = empty->makePixels(), s = shown->makePixels();
    // The two transparent charts agree everywhere; inside the plot area they
    // show only the background and the grid.
    EXPECT_EQ(a, b);
    int differ = 0, red = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        differ += a[i] != s[i];
        red += (a[i] == 0xFF3333u);
    }
    // The visible chart must differ from the hidden one, otherwise the missing red would prove
    // nothing.
    EXPECT_GT(differ, 100);
    EXPECT_EQ(red, 0);
}

TEST(XYChartTest, LabelAxisSplineScatterAndLegendDraw) {
    XYChart c(500, 360, 0xFFFFFF, Transparent, 0);
    c.setPlotArea(60, 40, 400, 260, 0xFFFFFF, 0xF0F0F0, 0x000000, 0xC0C0C0, DefaultColor);
    c.addLegend(60, 8, false, "arialbd.ttf", 8)->setBackground(Transparent, Transparent);
    c.xAxis()->setLabels({"A", "B", "C", "D", "E", "F"});
    c.xAxis()->setLabelStyle("arial.ttf", 8, TextColor, 90);
    c.addSplineLayer({3, 7, 2, 8, 4, 6}, 0xFF0000, "Spline")->setLineWidth(2);
    // On a label axis the x values count the labels from 0, so these six points stand over A to F.
    c.addScatterLayer({0, 1, 2, 3, 4, 5}, {1, 2, 3, 4, 5, 6}, "Points", 3, 9, 0x0000FF, 0x000000);
    c.yAxis()->addMark(5, 0x880088, "Threshold")->setBackground(0x880088);
    c.makeChart();
    // Six labels sit at 0 to 5, and the axis reaches half a step beyond the first and the last.
    EXPECT_EQ(c.xAxis()->getMinValue(), -0.5);
    EXPECT_EQ(c.xAxis()->getMaxValue(), 5.5);
    const auto px = c.makePixels();
    // The scatter triangle's middle is blue, the mark's line purple.
    EXPECT_EQ(px[std::size_t(c.getYCoor(4) + 1) * 500 + std::size_t(c.getXCoor(3))], 0x0000FFu);
    EXPECT_EQ(px[std::size_t(c.getYCoor(5)) * 500 + 300], 0x880088u);
    testing::SavePicture(c, "xy_spline_scatter");
}

TEST(XYChartTest, ALineHasAGapWhereADataPointHasNoValue) {
    // All four count as a missing value: the marker itself, not-a-number and both infinities. The
    // trace names the one that failed.
    for (const double missing : {NoValue, double(NAN), double(INFINITY), -double(INFINITY)}) {
        SCOPED_TRACE(missing);
        auto c = CurveChart({0, 1, 2, 3, 4}, {1, 1, missing, 1, 1});
        c->getLayerByZ(0)->getDataSet(0)->setDataSymbol(NoSymbol);
        // The fixed scale puts the line at 1 in the middle of the plot area for every case, so the
        // missing value has no say in the range.
        c->yAxis()->setLinearScale(0, 2, 1);
        c->makeChart();
        const auto px = c->makePixels();
        // Looks in three rows around the line for a clearly reddish pixel. The line's 0xFF3333
        // half blended with white is 0xFF9999 and passes; white has too much green, and a grid
        // line of 0xCCCCCC too little red.
        const auto red = [&](double x) {
            const int X = c->getXCoor(x), Y = c->getYCoor(1);
            // The line's colour, blended with the white plot area by its edges.
            for (int y = Y - 1; y <= Y + 1; ++y) {
                const std::uint32_t p = px[std::size_t(y) * 600 + std::size_t(X)];
                if (((p >> 16) & 0xFF) > 0xE0 && ((p >> 8) & 0xFF) < 0xB0 && (p & 0xFF) < 0xB0) return true;
            }
            return false;
        };
        EXPECT_TRUE(red(0.5));
        EXPECT_TRUE(red(3.5));
        // The missing point is at x 2, so both the piece from 1 to 2 and the one from 2 to 3 must
        // be gone.
        EXPECT_FALSE(red(1.5)) << "no line across the missing point";
        EXPECT_FALSE(red(2.5));
    }
}

TEST(XYChartTest, InterLineLayerFillsBetweenTheLines) {
    XYChart c(400, 300);
    c.setPlotArea(50, 30, 300, 220, 0xFFFFFF, DefaultColor, DefaultColor, Transparent, Transparent);
    c.yAxis()->setLinearScale(0, 10, 2);
    LineLayer* a = c.addLineLayer({8, 8, 2, 2}, 0xFF0000);
    LineLayer* b = c.addLineLayer({4, 4, 6, 6}, 0x00AA00);
    c.addInterLineLayer(a->getLine(), b->getLine(), 0x0000FF, 0xFFFF00);
    c.makeChart();
    const auto px = c.makePixels();
    // Left: a above b (blue between 4 and 8); right: b above a (yellow).
    EXPECT_EQ(px[std::size_t(c.getYCoor(6)) * 400 + std::size_t(c.getXCoor(0.3))], 0x0000FFu);
    EXPECT_EQ(px[std::size_t(c.getYCoor(4)) * 400 + std::size_t(c.getXCoor(2.7))], 0xFFFF00u);
    EXPECT_EQ(px[std::size_t(c.getYCoor(9)) * 400 + std::size_t(c.getXCoor(0.3))], 0xFFFFFFu);
}

TEST(XYChartTest, DynamicLayerDrawsOverThePictureAndGoesAway) {
    auto c = CurveChart({0, 1, 2, 3, 4}, {0, 1, 4, 9, 16});
    const auto before = c->makePixels();
    DrawArea* d = c->initDynamicLayer();
    // The dash pattern is one pixel on and one off, so the 20 rows counted below hold 10 black
    // ones. Those rows, 70 to 89, are clear of the circle around y 200.
    d->vline(64, 354, 300, d->dashLineColor(0x000000, 0x0101));
    d->circle(300, 200, 4, 4, 0x00FF00, 0x00FF00);
    auto label = d->text3("<*font,bgColor=2980B9*> 2.538 <*/font*>", "arialbd.ttf", 8);
    EXPECT_GT(label->getWidth(), 20);
    EXPECT_GT(label->getHeight(), 8);
    label->draw(320, 100, 0xFFFFFF, TopLeft);
    const auto with = c->makePixels();
    EXPECT_EQ(with[200 * 600 + 300], 0x00FF00u);
    // x 321 is one pixel inside the label, where its leading space shows nothing but the span's
    // background.
    EXPECT_EQ(with[std::size_t(100 + label->getHeight() / 2) * 600 + 321], 0x2980B9u);
    // Dashed: every second pixel of the line is black.
    int black = 0;
    for (int y = 70; y < 90; ++y) black += with[std::size_t(y) * 600 + 300] == 0;
    EXPECT_EQ(black, 10);
    testing::SavePicture(*c, "xy_dynamic");
    c->removeDynamicLayer();
    // The layer is drawn over the chart and not into it: with the layer removed, every pixel must
    // be as it was.
    EXPECT_EQ(c->makePixels(), before);
}

TEST(XYChartTest, MetricsDescribeTheLayout) {
    auto c = CurveChart({0, 1, 2, 3, 4}, {0, 1, 4, 9, 16});
    const std::string m = c->getChartMetrics();
    EXPECT_NE(m.find("chart 600 450\n"), std::string::npos);
    // The view-port manager reads the plot area from a line of this form, so the two have to
    // change together.
    EXPECT_NE(m.find("plot 80 64 472 290\n"), std::string::npos);
    EXPECT_NE(m.find("axis x 0 4\n"), std::string::npos);
}

TEST(XYChartTest, BadSizesAndDataDoNotBreakTheChart) {
    XYChart tiny(0, 0);
    // A chart without any pixels is still a valid image of the 54 header bytes alone.
    EXPECT_EQ(tiny.makeChart(BMP).size(), 54u);
    XYChart huge(100000, 5);
    EXPECT_EQ(huge.getWidth(), 16384);
    XYChart c(200, 100);
    c.setPlotArea(-50, -50, 400, 300);
    // Three entries are no values and the other two are nearly as far apart as doubles allow;
    // their difference is already beyond the largest double.
    c.addLineLayer({NAN, INFINITY, NoValue, 1e308, -1e308});
    // Two columns and one row with no heights at all.
    c.addContourLayer({1, 2}, {1}, {});
    EXPECT_EQ(c.makePixels().size(), 20000u);
    // A format number that is not known gives an empty result.
    EXPECT_TRUE(c.makeChart(99).empty());
}

}  // namespace
}  // namespace charts
