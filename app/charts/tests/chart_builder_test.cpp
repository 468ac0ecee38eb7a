// The chart builder headless: the settings records and lookups, the curve
// data, the chart switch by code, the track line, the dimension arrow, the
// result curve chart, the interaction diagram and its header, the multi
// chart, the contour and surface charts and the pier interaction charts,
// read through the chart layer's queries and sampled pixels of the BMP image.
#include <gtest/gtest.h>

#include <cmath>

#include "TestPane.h"
#include "charts/CChartViewer.h"
#include "charts/CTracklabel.h"
#include "charts/ChartSettings.h"
#include "charts/PierInteractionChart.h"
#include "charts/SurfaceChart.h"
#include "charts/ViewPortManager.h"
#include "charts/XYChart.h"
#include "core/headless.h"
#include "core/os.h"
#include "testing/recorder.h"

std::vector<double> SplineSurfaceZ();

namespace {

// A pixel of a 24-bit bottom-up BMP image as 0xRRGGBB.
std::uint32_t BmpPixel(const std::vector<std::uint8_t>& bmp, int x, int y) {
    const int w = int(bmp[18] | bmp[19] << 8 | bmp[20] << 16 | bmp[21] << 24);
    const int h = int(bmp[22] | bmp[23] << 8 | bmp[24] << 16 | bmp[25] << 24);
    const int stride = (w * 3 + 3) & ~3;
    const std::size_t at = 54 + std::size_t(h - 1 - y) * stride + std::size_t(x) * 3;
    return std::uint32_t(bmp[at + 2]) << 16 | std::uint32_t(bmp[at + 1]) << 8 | bmp[at];
}

// Pixels of the chart as a BMP image, dynamic layer included.
struct Picture {
    explicit Picture(charts::BaseChart* chart) : bmp(chart->makeChart(charts::BMP)) {}
    std::uint32_t at(int x, int y) const { return BmpPixel(bmp, x, y); }
    std::vector<std::uint8_t> bmp;
};

bool Near(std::uint32_t a, std::uint32_t b, int tol = 40) {
    for (int s = 0; s < 24; s += 8)
        if (std::abs(int(a >> s & 0xFF) - int(b >> s & 0xFF)) > tol) return false;
    return true;
}

// Blue clearly above red: the label backgrounds and the dimension lines,
// also where their edges are blended with white.
bool Bluish(std::uint32_t c) { return int(c & 0xFF) - int(c >> 16 & 0xFF) > 50; }

ChartCurveSet Curves(int count, int made) {
    ChartCurveSet set;
    set.curveCount = count;
    for (int c = 0; c < made; ++c) {
        ChartCurve curve;
        for (int i = 0; i <= 10; ++i) curve.push_back({double(i), double(i * (c + 1)), double(c)});
        set.curves.push_back(curve);
    }
    set.xAxisTitle = "X-Axis Title";
    set.yAxisTitle = "Y-Axis Title";
    set.chartTitle = "Curve Title";
    return set;
}

class BuilderTest : public ::testing::Test {
protected:
    void SetUp() override {
        parent_ = MakeTestPane(1000, 800);
        viewer_.Create(nullptr, parent_, 0, 0, 600, 450);
        ASSERT_TRUE(viewer_.GetWindow());
        SetDesignHeaderDefaults(header_);
        SetChartStyleDefaults(style_);
        builder_.designHeader = &header_;
        builder_.chartStyle = &style_;
        builder_.AttachViewer(&viewer_, 0);
        os::headless::AdvanceClock(1000);
    }
    void TearDown() override {
        viewer_.SetChart(nullptr);
        os::DestroyWindow(parent_);
    }
    charts::XYChart* Xy() { return dynamic_cast<charts::XYChart*>(viewer_.GetChart()); }
    void MoveMouse(int x, int y) {
        os::headless::AdvanceClock(20);
        os::headless::MouseMove(viewer_.GetWindow(), x, y);
        os::headless::PumpMessages();
    }

    os::HWND parent_ = nullptr;
    DesignHeaderSettings header_;
    ChartStyleSettings style_;
    CChartViewer viewer_;
    CTracklabel builder_;
};

TEST(ChartSettings, DefaultsColoursAndLookups) {
    const DesignHeaderSettings empty;
    EXPECT_TRUE(empty.pierId.empty());
    EXPECT_EQ(empty.pierWidth, 0.0);
    EXPECT_FALSE(empty.showSet2);

    DesignHeaderSettings d;
    SetDesignHeaderDefaults(d);
    EXPECT_EQ(d.designCode, "ACI");
    EXPECT_EQ(d.pierWidth, 3303.71);
    EXPECT_EQ(d.pierCounts[9], 2);
    EXPECT_EQ(d.colours[7], 0x6400C8);
    EXPECT_EQ(d.imagePaths[2], "Image_Resource\\Quorvant\\Logo_Name_QV_V0TS_120x50.png");
    EXPECT_TRUE(d.showSymbols1 && d.showSymbols2 && d.showSet2 && !d.showSet1 && !d.showComboPoints);
    ChartStyleSettings s;
    SetChartStyleDefaults(s);
    EXPECT_EQ(s.chartWidth, 900);
    EXPECT_EQ(s.rightMargin, 40);
    EXPECT_EQ(s.plotBackground, 0x00C814);
    EXPECT_EQ(s.fonts[5].name, "timesi.ttf");
    EXPECT_EQ(s.set2LineStyle, "AltDashLine");
    EXPECT_EQ(s.comboSymbol, "Triangle");

    SetDesignHeaderDefaults();
    EXPECT_EQ(AppDesignHeaderSettings().floorLevel, "FlrXXX");

    EXPECT_EQ(ChartColourOf(0x28C800), 0x00C828u);
    EXPECT_EQ(ChartColourOf(0x00C814), 0x14C800u);

    EXPECT_STREQ(FontFileOf("Times New Roman bold Italic"), "timesbi.ttf");
    EXPECT_STREQ(FontFileOf("Arial Italic"), "ariali.ttf");
    EXPECT_STREQ(FontFileOf("arial"), "arialbd.ttf");  // case counts
    EXPECT_STREQ(FontFileOf("timesi.ttf"), "arialbd.ttf");
    const std::pair<const char*, int> symbols[] = {{"Square", 1}, {"Cross", 8}, {"Star", 13},
                                                   {"Arrow", 18}, {"cross", 0}, {"", 0}};
    for (auto [name, code] : symbols) EXPECT_EQ(SymbolCodeOf(name), code) << name;
    EXPECT_EQ(DashPatternOf("DotDashLine"), 0x05050205u);
    EXPECT_EQ(DashPatternOf("AltDashLine"), 0x0A050505u);
    EXPECT_EQ(DashPatternOf("Solid"), 0u);
}

TEST(ChartBuilder, CurveDataTakesNoMoreCurvesThanItIsGiven) {
    CTracklabel b;
    EXPECT_EQ(b.curveCount, 1);
    EXPECT_EQ(b.xValues.at(0).size(), 100u);
    b.SetCurveData(Curves(2, 2));
    ASSERT_EQ(b.curveCount, 2);
    EXPECT_EQ(b.pointsPerCurve, (std::vector<int>{11, 11}));
    EXPECT_EQ(b.yValues[1][3], 6.0);
    EXPECT_EQ(b.zValues[1][3], 1.0);
    EXPECT_EQ(b.chartTitle, "Curve Title");
    // A count above the curves handed over reads no further than they go.
    b.SetCurveData(Curves(5, 3));
    EXPECT_EQ(b.curveCount, 3);
    EXPECT_EQ(b.xValues.size(), 3u);
    // A point short of z gives 0.
    ChartCurveSet shortPoints = Curves(1, 1);
    shortPoints.curves[0][0] = {4.0};
    b.SetCurveData(shortPoints);
    EXPECT_EQ(b.xValues[0][0], 4.0);
    EXPECT_EQ(b.yValues[0][0], 0.0);
    b.SetCurveData(Curves(0, 2));
    EXPECT_EQ(b.curveCount, 0);
    EXPECT_TRUE(b.pointsPerCurve.empty() && b.xValues.empty() && b.yValues.empty() && b.zValues.empty());
    b.SetCurveData(Curves(-3, 2));
    EXPECT_EQ(b.curveCount, 0);
}

TEST_F(BuilderTest, TheSwitchBuildsEachCodeWithItsInsetAtTheViewersSize) {
    struct Case {
        int code, insetX, insetY;
    };
    for (Case c : {Case{2, 288, 150}, Case{3, 280, 200}, Case{11, 200, 200}, Case{41, 50, 50}}) {
        SelectChart(builder_, viewer_, c.code);
        EXPECT_EQ(builder_.chartCode, c.code);
        EXPECT_EQ(builder_.plotInsetX, c.insetX) << c.code;
        EXPECT_EQ(builder_.plotInsetY, c.insetY) << c.code;
        EXPECT_EQ(builder_.chartWidth, 600);
        EXPECT_EQ(builder_.chartHeight, 450);
        ASSERT_TRUE(builder_.xyChart) << c.code;
        EXPECT_EQ(viewer_.GetChart(), builder_.xyChart.get());
        EXPECT_EQ(builder_.xyChart->getWidth(), 600);
    }
    // Code 2 and 3 place the plot area at the inset.
    SelectChart(builder_, viewer_, 2);
    builder_.xyChart->makeChart();
    EXPECT_EQ(builder_.xyChart->getPlotArea()->getLeftX(), 288);
    EXPECT_EQ(builder_.xyChart->getPlotArea()->getWidth(), 600 - 288 - 40);
    // A viewer moved to another size builds at that size.
    viewer_.Move(0, 0, 700, 500);
    SelectChart(builder_, viewer_, 11);
    EXPECT_EQ(builder_.xyChart->getWidth(), 700);
    EXPECT_EQ(builder_.xyChart->getHeight(), 500);

    // Code 0 builds nothing and leaves the chart shown; so does a code
    // without a builder, after re-attaching.
    charts::BaseChart* shown = viewer_.GetChart();
    SelectChart(builder_, viewer_, 0);
    EXPECT_EQ(viewer_.GetChart(), shown);
    EXPECT_EQ(builder_.chartCode, 11);
    SelectChart(builder_, viewer_, -4);
    EXPECT_EQ(viewer_.GetChart(), shown);
    SelectChart(builder_, viewer_, 7);
    EXPECT_EQ(builder_.chartCode, 7);
    EXPECT_EQ(viewer_.GetChart(), shown);
    EXPECT_EQ(builder_.DrawChart(1, 1, 10, 10), 1);
}

TEST_F(BuilderTest, AViewerOfNoSizeOrTinySizeBuildsEveryCode) {
    builder_.SetCurveData(Curves(3, 3));
    int built = 0;
    for (auto [w, h] : {std::pair{0, 0}, std::pair{1, 1}, std::pair{40, 30}}) {
        viewer_.Move(0, 0, w, h);
        for (int code : {1, 2, 3, 11, 31, 41, 42, 43, 44, 45, 51, 61, 62, 63, 64, 69}) {
            SelectChart(builder_, viewer_, code);
            charts::BaseChart* c = viewer_.GetChart();
            if (!c) continue;
            // A whole BMP of the chart's size: headers, then rows padded to
            // four bytes.
            const std::vector<std::uint8_t> bmp = c->makeChart(charts::BMP);
            const int cw = c->getWidth(), ch = c->getHeight();
            ASSERT_GE(bmp.size(), 54u) << code;
            EXPECT_EQ(bmp.size(), 54u + std::size_t((cw * 3 + 3) & ~3) * std::size_t(ch)) << code;
            EXPECT_EQ(int(bmp[18] | bmp[19] << 8), cw) << code;
            EXPECT_EQ(int(bmp[22] | bmp[23] << 8), ch) << code;
            ++built;
        }
        MoveMouse(1, 1);
    }
    EXPECT_GT(built, 16);
}

TEST_F(BuilderTest, TrackLineFollowsTheMouseOnXYChartsOnly) {
    SelectChart(builder_, viewer_, 11);
    builder_.SetCurveData(Curves(1, 1));
    SelectChart(builder_, viewer_, 11);
    MoveMouse(300, 200);
    ASSERT_TRUE(Xy()->hasDynamicLayer());

    // Codes above 30 draw no track line.
    SelectChart(builder_, viewer_, 41);
    MoveMouse(310, 210);
    EXPECT_FALSE(Xy()->hasDynamicLayer());

    // A code whose builder draws nothing keeps the surface chart shown; the
    // handler leaves it alone.
    SelectChart(builder_, viewer_, 64);
    SelectChart(builder_, viewer_, 5);
    ASSERT_EQ(viewer_.GetChart(), builder_.surfaceChart.get());
    MoveMouse(300, 220);
    EXPECT_FALSE(builder_.surfaceChart->hasDynamicLayer());
    EXPECT_EQ(builder_.OnMouseMovePlotArea(0, 0), 1);
    EXPECT_FALSE(builder_.surfaceChart->hasDynamicLayer());

    // Code 1: the multi chart with handlers that do nothing.
    SelectChart(builder_, viewer_, 1);
    ASSERT_TRUE(builder_.multiChart.chart);
    EXPECT_EQ(viewer_.GetChart(), builder_.multiChart.chart.get());
    EXPECT_EQ(builder_.chartCode, 5);  // the builder's own code stays
    MoveMouse(200, 200);
    EXPECT_FALSE(builder_.multiChart.chart->hasDynamicLayer());
    for (auto& part : builder_.multiChart.parts) EXPECT_FALSE(part->hasDynamicLayer());
    // The next chart replaces the multi chart, which goes.
    std::weak_ptr<charts::MultiChart> multi = builder_.multiChart.chart;
    SelectChart(builder_, viewer_, 11);
    EXPECT_TRUE(multi.expired());
}

// A chart of four data sets at one x: one shown, one unnamed, one
// transparent, one above the plot area.
std::shared_ptr<charts::XYChart> TrackChart() {
    auto c = std::make_shared<charts::XYChart>(400, 300, 0xFFFFFF, charts::Transparent, 0);
    c->setPlotArea(50, 30, 300, 200, 0xFFFFFF, charts::DefaultColor, charts::Transparent, charts::Transparent,
                   charts::Transparent);
    c->yAxis()->setLinearScale(0, 10, 2);
    c->xAxis()->setLinearScale(0, 10, 2);
    auto add = [&](double y, charts::Color colour, const char* name) {
        charts::LineLayer* l = c->addLineLayer();
        l->addDataSet({y, y, y, y, y, y}, colour, name);
        l->setXData({0, 2, 4, 6, 8, 10});
    };
    add(2, 0xFF0000, "Shown");
    add(4, 0x00AA00, "");
    add(6, charts::Transparent, "Clear");
    add(20, 0x0000FF, "Above");
    c->makeChart();
    return c;
}

TEST(TrackLine, CirclesOnlyForNamedVisibleSetsInsideThePlotArea) {
    auto c = TrackChart();
    const int x = c->getXCoor(4);
    DrawTrackLine(c.get(), x + 3);  // the line snaps to the nearest data x
    const Picture p(c.get());
    const int y2 = c->getYCoor(2), y4 = c->getYCoor(4), y6 = c->getYCoor(6);
    EXPECT_TRUE(Near(p.at(x + 2, y2 - 2), 0xFF0000));  // inside the circle, off both lines
    EXPECT_TRUE(Near(p.at(x + 2, y4 - 2), 0xFFFFFF));
    EXPECT_TRUE(Near(p.at(x + 2, y6 - 2), 0xFFFFFF));
    // The value label of the shown set stands right of the line (left half).
    int blue = 0;
    for (int i = x + 6; i < x + 60; ++i) blue += Near(p.at(i, y2), 0xFF0000, 60);
    EXPECT_GT(blue, 10);
    // Nothing at the top edge, where the set above would be clamped to.
    for (int i = x + 2; i < x + 60; ++i) ASSERT_TRUE(Near(p.at(i, 32), 0xFFFFFF)) << i;
    // The vertical dashed line spans the plot area.
    int dark = 0;
    for (int y = 30; y <= 230; ++y) dark += p.at(x, y) == 0x000000;
    EXPECT_GT(dark, 60);

    // Right of the middle the label stands left of the line.
    const int xr = c->getXCoor(8);
    DrawTrackLine(c.get(), xr);
    const Picture q(c.get());
    int left = 0, right = 0;
    for (int i = xr - 60; i < xr - 6; ++i) left += Near(q.at(i, y2), 0xFF0000, 60);
    for (int i = xr + 6; i < xr + 40; ++i) right += Near(q.at(i, y2), 0xFF0000, 60);
    EXPECT_GT(left, 10);
    EXPECT_EQ(right, 0);
}

TEST(TrackLine, XLabelStaysInsideTheChart) {
    EXPECT_EQ(TrackLabelLeft(200, 40, 400), 180);
    EXPECT_EQ(TrackLabelLeft(390, 40, 400), 360);
    EXPECT_EQ(TrackLabelLeft(380, 40, 400), 360);  // not below the limit: moved to it
    // Three curves meeting in one pixel row keep their value labels apart;
    // labels already apart stay where they are.
    EXPECT_EQ(SpreadTrackLabels({100, 100, 100}, 14), (std::vector<int>{100, 114, 128}));
    EXPECT_EQ(SpreadTrackLabels({130, 100, 105}, 14), (std::vector<int>{130, 100, 114}));
    EXPECT_EQ(SpreadTrackLabels({10, 50, 90}, 14), (std::vector<int>{10, 50, 90}));
    EXPECT_EQ(TrackLabelLeft(5, 40, 400), 0);
    EXPECT_EQ(TrackLabelLeft(5, 500, 400), 0);

    // In the picture: the label's background reaches the last column at the
    // right edge and the first at the left.
    auto c = std::make_shared<charts::XYChart>(300, 200, 0xFFFFFF, charts::Transparent, 0);
    c->setPlotArea(0, 20, 300, 150, 0xFFFFFF, charts::DefaultColor, charts::Transparent, charts::Transparent,
                   charts::Transparent);
    c->addLineLayer({1, 2, 3})->setXData({0, 5, 10});
    c->makeChart();
    auto labelColumns = [&](int mouseX, int column) {
        DrawTrackLine(c.get(), mouseX);
        const Picture p(c.get());
        int n = 0;
        for (int y = 176; y < 200; ++y) n += Bluish(p.at(column, y));
        return n;
    };
    EXPECT_GT(labelColumns(299, 299), 3);
    EXPECT_GT(labelColumns(0, 0), 3);
    EXPECT_EQ(labelColumns(150, 0), 0);
}

TEST(DimensionArrow, LinesFourteenPixelsOffWithSixteenPixelTicks) {
    charts::XYChart c(300, 300, 0xFFFFFF, charts::Transparent, 0);
    DrawDimensionArrow(c.getDrawArea(), 50, 100, 250, 100, 0, 1, "3304");
    DrawDimensionArrow(c.getDrawArea(), 100, 150, 100, 280, -1, 0, "350");
    const Picture p(&c);
    // Thin lines on whole pixels cover two half pixels: blue, lighter.
    auto blue = [&](int x, int y) { return Bluish(p.at(x, y)); };
    // Horizontal: the line at y 86, ticks at x 50 and 250 from 78 to 94.
    EXPECT_TRUE(blue(120, 86));
    EXPECT_FALSE(blue(120, 100));
    EXPECT_TRUE(blue(250, 79) && blue(250, 93) && blue(50, 79) && blue(50, 93));
    EXPECT_FALSE(blue(250, 75) || blue(250, 97));
    // The arrowheads, filled, at both ends.
    EXPECT_TRUE(Near(p.at(60, 86), 0xFFE4C4, 60) || Near(p.at(60, 86), 0x008000, 60));
    // Vertical: the line at x 86, ticks at y 150 and 280.
    EXPECT_TRUE(blue(86, 200));
    EXPECT_TRUE(blue(79, 280) && blue(93, 280) && blue(79, 150));
    EXPECT_FALSE(blue(75, 280));
    // The labels in their colour.
    int label = 0;
    for (int y = 60; y < 90; ++y)
        for (int x = 120; x < 170; ++x) label += Near(p.at(x, y), 0xC71585, 70);
    EXPECT_GT(label, 5);
}

TEST_F(BuilderTest, CurveChartLayersLegendAndPlotArea) {
    builder_.SetCurveData(Curves(1, 1));
    SelectChart(builder_, viewer_, 11);
    charts::XYChart* c = builder_.xyChart.get();
    c->makeChart();
    EXPECT_EQ(c->getPlotArea()->getLeftX(), 80);
    EXPECT_EQ(c->getPlotArea()->getTopY(), 64);
    EXPECT_EQ(c->getPlotArea()->getWidth(), 472);
    EXPECT_EQ(c->getPlotArea()->getHeight(), 290);
    ASSERT_EQ(c->getLayerCount(), 1);
    charts::DataSet* ds = c->getLayerByZ(0)->getDataSetByZ(0);
    EXPECT_EQ(ds->getDataName(), "VBA Results");
    EXPECT_EQ(ds->getDataColor(), 0xFF3333u);
    EXPECT_EQ(ds->getDataSymbol(), 7);
    Picture one(c);
    int red = 0;
    for (int x = 80; x < 552; ++x)
        for (int y = 64; y < 354; ++y) red += Near(one.at(x, y), 0xFF3333, 30);
    EXPECT_GT(red, 100);

    builder_.SetCurveData(Curves(4, 4));
    SelectChart(builder_, viewer_, 11);
    c = builder_.xyChart.get();
    ASSERT_EQ(c->getLayerCount(), 3);  // the fourth curve is not drawn
    EXPECT_EQ(c->getLayerByZ(1)->getDataSetByZ(0)->getDataName(), "VBA Results");
    EXPECT_EQ(c->getLayerByZ(2)->getDataSetByZ(0)->getDataName(), "Combo AF & BM");
    EXPECT_EQ(c->getLayerByZ(2)->getDataSetByZ(0)->getDataSymbol(), 3);
    Picture three(c);
    int orange = 0;
    for (int x = 80; x < 552; ++x)
        for (int y = 64; y < 354; ++y) orange += Near(three.at(x, y), 0xFF9933, 30);
    EXPECT_GT(orange, 50);

    // An empty set draws the frame, titles and legend box without data.
    builder_.SetCurveData(ChartCurveSet{});
    SelectChart(builder_, viewer_, 11);
    EXPECT_EQ(builder_.xyChart->getLayerCount(), 0);
    EXPECT_FALSE(builder_.xyChart->makeChart(charts::BMP).empty());
}

TEST_F(BuilderTest, InteractionDiagramFollowsTheRecords) {
    viewer_.Move(0, 0, 900, 800);
    SelectChart(builder_, viewer_, 3);
    charts::XYChart* c = builder_.xyChart.get();
    c->makeChart();
    ASSERT_EQ(c->getLayerCount(), 1);
    charts::DataSet* ds = c->getLayerByZ(0)->getDataSetByZ(0);
    EXPECT_EQ(ds->getDataName(), "Cpp Results");
    EXPECT_EQ(ds->getDataSymbol(), 8);
    EXPECT_GE(ds->getDataColor(), 0xFFFE0000u);  // a dash colour of the chart
    EXPECT_EQ(ds->size(), 110);
    EXPECT_EQ(c->xAxis()->getLabelFont(), "arialbd.ttf");
    EXPECT_EQ(c->yAxis()->getLabelFont(), "arialbd.ttf");
    const Picture p(c);
    EXPECT_EQ(p.at(900 - 20, 400), 0x00C828u);  // the chart background, red and blue exchanged

    // Every set, named fonts, a solid line.
    header_.showSet1 = header_.showComboPoints = true;
    style_.fonts[3].name = "Times New Roman";
    style_.set1LineStyle = "Solid";
    SelectChart(builder_, viewer_, 3);
    c = builder_.xyChart.get();
    ASSERT_EQ(c->getLayerCount(), 3);
    EXPECT_EQ(c->getLayerByZ(0)->getDataSetByZ(0)->getDataColor(), 0xFF3333u);
    EXPECT_EQ(c->getLayerByZ(0)->getDataSetByZ(0)->getDataSymbol(), 13);
    EXPECT_EQ(c->getLayerByZ(2)->getDataSetByZ(0)->getDataSymbol(), 3);
    EXPECT_EQ(c->xAxis()->getLabelFont(), "times.ttf");

    // Code 2: the fixed layout.
    SelectChart(builder_, viewer_, 2);
    c = builder_.xyChart.get();
    ASSERT_EQ(c->getLayerCount(), 3);
    EXPECT_EQ(c->getLayerByZ(1)->getDataSetByZ(0)->getDataName(), "Cpp Results");
    EXPECT_EQ(c->getLayerByZ(1)->getDataSetByZ(0)->getDataColor(), 0x33FF33u);
}

TEST(DesignHeader, ZonesAndSpacingOfThePier) {
    const DesignHeaderLayout l = DesignHeaderLayoutOf(3303.71, 900, 280, 40, 200);
    EXPECT_DOUBLE_EQ(l.scale, std::min(64 / 350.0, 580 / 3303.71));
    EXPECT_EQ(l.middleCount, 10);
    EXPECT_NEAR(l.middleSpacing, 180.371, 1e-9);
    EXPECT_NE(DesignHeaderLegend(l.middleSpacing).find("\n180.4 mm<*/*>"), std::string::npos);
    EXPECT_NE(DesignHeaderLegend(l.middleSpacing).find("600.0 mm\n900.0 mm\n 300.0 mm"), std::string::npos);
    // A pier of 1500 mm or less has no middle zone and shows its spacing as 0.
    for (double w : {1500.0, 1000.0, 0.0, -5.0}) {
        const DesignHeaderLayout s = DesignHeaderLayoutOf(w, 900, 280, 40, 200);
        EXPECT_EQ(s.middleCount, 0) << w;
        EXPECT_EQ(s.middleSpacing, 0.0) << w;
    }
    EXPECT_NE(DesignHeaderLegend(NAN).find("\n0.0 mm<*/*>"), std::string::npos);
    EXPECT_EQ(DesignHeaderLayoutOf(1500.5, 900, 280, 40, 200).middleCount, 1);
}

TEST_F(BuilderTest, DesignHeaderDrawsNineMiddleColumns) {
    viewer_.Move(0, 0, 900, 800);
    SelectChart(builder_, viewer_, 3);
    const Picture p(builder_.xyChart.get());
    const DesignHeaderLayout l = DesignHeaderLayoutOf(3303.71, 900, 280, 40, 200);
    const double s = l.scale;
    int columns = 0;
    for (int i = 0; i < 12; ++i) {
        const int x = int(280 + 600 * s + (i + 1) * l.middleSpacing * s);
        columns += Near(p.at(x, int(72 + 62.5 * s)), 0xFFA500, 40);
    }
    EXPECT_EQ(columns, 9);
    // The pier's fill: the record's colour 0x6400C8 as 0xC80064.
    EXPECT_TRUE(Near(p.at(int(280 + 300 * s), int(72 + 175 * s)), 0xC80064, 10));

    // A short pier draws without a middle zone.
    for (double w : {1500.0, 800.0, 0.0}) {
        header_.pierWidth = w;
        SelectChart(builder_, viewer_, 3);
        EXPECT_FALSE(builder_.xyChart->makeChart(charts::BMP).empty());
    }
    // Long texts are composed whole.
    header_.pierId = std::string(5000, 'P');
    SelectChart(builder_, viewer_, 3);
    EXPECT_FALSE(builder_.xyChart->makeChart(charts::BMP).empty());
}

TEST(MultiChart, FourSubChartsInAGrid) {
    ForceMomentMultiChart m = DrawForceMomentMultiChart(nullptr, 900, 700);
    ASSERT_EQ(m.parts.size(), 4u);
    for (auto& part : m.parts) {
        EXPECT_EQ(part->getWidth(), 410);
        EXPECT_EQ(part->getHeight(), 310);
    }
    // Each sub-chart appears in the multi chart at its place.
    const Picture whole(m.chart.get());
    const int at[4][2] = {{20, 20}, {470, 370}, {20, 370}, {470, 20}};
    for (int i = 0; i < 4; ++i) {
        const std::vector<std::uint32_t> own = m.parts[i]->makePixels();
        int same = 0, total = 0;
        for (int y = 40; y < 300; y += 7)
            for (int x = 10; x < 400; x += 7, ++total) same += whole.at(at[i][0] + x, at[i][1] + y) == own[y * 410 + x];
        EXPECT_GT(same, total * 95 / 100) << i;
    }
    // The marked sub-charts carry symbols, the plain ones none.
    EXPECT_EQ(m.parts[0]->getLayerByZ(0)->getDataSetByZ(0)->getDataSymbol(), 1);
    EXPECT_EQ(m.parts[2]->getLayerByZ(0)->getDataSetByZ(0)->getDataSymbol(), 0);
}

// The sub-chart's title and legend stand centred over its plot area, not
// over the chart: the plot area sits right of the chart's middle, past the
// y axis' labels and title.
TEST(MultiChart, TitleAndLegendAreCentredOverThePlotArea) {
    for (bool marked : {false, true}) {
        SCOPED_TRACE(marked);
        std::shared_ptr<charts::XYChart> c = BuildInterLineChart(410, 310, marked);
        const Picture picture(c.get());
        const charts::PlotArea* plot = c->getPlotArea();
        const double plotMiddle = plot->getLeftX() + plot->getWidth() / 2.0;
        ASSERT_GT(plotMiddle, 205 + 10);
        // The dark ink of the title's and the legend's rows: the title's
        // letters (black), the legend's texts (black) and keys (red, green, blue
        // lines), right of the y axis' title (turned, at the left edge).
        const charts::LegendBox* legend = c->getLegend();
        const auto inkMiddle = [&](int top, int bottom) {
            int left = 410, right = -1;
            for (int y = top; y < bottom; ++y)
                for (int x = 30; x < 410; ++x) {
                    const std::uint32_t p = picture.at(x, y);
                    const int r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
                    if (std::max({r, g, b}) < 60 || (std::max({r, g, b}) > 120 && std::min({r, g, b}) < 40)) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                    }
                }
            return (left + right) / 2.0;
        };
        // The title's box spans the chart's width from the top row down to the
        // legend, which keeps its top under it.
        const int titleHeight = legend->getTopY();
        ASSERT_GT(titleHeight, 15);
        // (The legend's box ends in a 10-pixel gap after its last text.)
        EXPECT_NEAR(inkMiddle(titleHeight, titleHeight + legend->getHeight()) + 5, plotMiddle, 3);
        if (!marked) {
            EXPECT_NEAR(inkMiddle(2, titleHeight - 2), plotMiddle, 4);
        } else {
            // The marked title's striped background moved right with its box:
            // the chart's background left of it, the stripes from there on.
            const int shift = int(plotMiddle) - 205;
            const int row = 1;  // a row of the darker stripe
            EXPECT_EQ(picture.at(shift - 3, row), 0xFFFFFFu);
            EXPECT_EQ(picture.at(shift + 3, row) & 0xFF00FF, 0u) << std::hex << picture.at(shift + 3, row);
            EXPECT_EQ(picture.at(409, row) & 0xFF00FF, 0u);
        }
    }
}

TEST_F(BuilderTest, RandomContoursShowOneDataSetInThreeColourings) {
    std::vector<std::vector<std::uint32_t>> pictures;
    std::vector<double> z;
    for (int code : {43, 44, 45}) {
        SelectChart(builder_, viewer_, code);
        auto* layer = builder_.xyChart->getLayerByZ(0);
        ASSERT_TRUE(layer && layer->kind() == charts::Layer::Kind::Contour);
        auto* contour = static_cast<charts::ContourLayer*>(layer);
        std::vector<double> here;
        for (double v : {-4.0, -1.0, 0.0, 2.0, 4.0}) here.push_back(contour->zAt(v, -v));
        if (z.empty()) z = here;
        EXPECT_EQ(here, z) << code;
        EXPECT_EQ(contour->colorAxis()->getAnchorX(), 350);
        EXPECT_EQ(contour->colorAxis()->getAnchorY(), 25);
        pictures.push_back(builder_.xyChart->makePixels());
    }
    EXPECT_NE(pictures[0], pictures[1]);
    EXPECT_NE(pictures[1], pictures[2]);
    // The same seed every time: the same picture again.
    SelectChart(builder_, viewer_, 43);
    EXPECT_EQ(builder_.xyChart->makePixels(), pictures[0]);
}

TEST_F(BuilderTest, ContourAndDemoChartsBuild) {
    builder_.SetCurveData(Curves(1, 1));
    SelectChart(builder_, viewer_, 31);
    EXPECT_EQ(builder_.xyChart->getLayerByZ(0)->kind(), charts::Layer::Kind::Contour);
    SelectChart(builder_, viewer_, 42);
    ASSERT_EQ(builder_.xyChart->getLayerCount(), 2);
    EXPECT_EQ(builder_.xyChart->getLayerByZ(1)->getDataSetByZ(0)->size(), 50);
    // Code 0 through the builder itself (the switch never draws it).
    builder_.AttachViewer(&viewer_, 0);
    builder_.DrawChart(50, 40, 600, 450);
    ASSERT_EQ(builder_.xyChart->getLayerCount(), 1);
    EXPECT_EQ(builder_.xyChart->getLayerByZ(0)->getDataSetCount(), 3);
    EXPECT_EQ(builder_.xyChart->getLayerByZ(0)->getDataSetByZ(2)->getDataName(), "Gamma");
}

TEST_F(BuilderTest, SurfaceChartsAndTheirOwnership) {
    EXPECT_NEAR(SplineSurfaceZ()[0], std::sqrt(7.0), 1e-12);
    EXPECT_NEAR(SplineSurfaceZ()[4], std::sqrt(7.0), 1e-12);
    EXPECT_NEAR(SplineSurfaceZ()[20], std::sqrt(7.0), 1e-12);
    EXPECT_NEAR(SplineSurfaceZ()[24], std::sqrt(7.0), 1e-12);
    EXPECT_NEAR(SplineSurfaceZ()[12], std::sqrt(15.0), 1e-12);
    SelectChart(builder_, viewer_, 64);
    EXPECT_NEAR(builder_.surfaceChart->surfaceZ(0, 0), std::sqrt(15.0), 1e-9);

    // Codes 61-69 leave an XY chart in place; code 51 deletes it.
    SelectChart(builder_, viewer_, 41);
    std::weak_ptr<charts::XYChart> xy = builder_.xyChart;
    for (int code : {61, 62, 63, 65, 66, 67, 68, 69}) {
        SelectChart(builder_, viewer_, code);
        ASSERT_TRUE(builder_.surfaceChart) << code;
        EXPECT_EQ(viewer_.GetChart(), builder_.surfaceChart.get());
        EXPECT_FALSE(builder_.surfaceChart->makeChart(charts::BMP).empty()) << code;
    }
    EXPECT_FALSE(xy.expired());
    builder_.SetCurveData(Curves(1, 1));
    SelectChart(builder_, viewer_, 51);
    EXPECT_TRUE(xy.expired());
    EXPECT_EQ(builder_.surfaceChart->colorAxis()->getAnchorX(), 600 - 72);
    EXPECT_EQ(builder_.surfaceChart->colorAxis()->getAnchorY(), 225);
    viewer_.Move(0, 0, 800, 600);
    SelectChart(builder_, viewer_, 51);
    EXPECT_EQ(builder_.surfaceChart->colorAxis()->getAnchorX(), 800 - 72);
    EXPECT_EQ(builder_.surfaceChart->colorAxis()->getAnchorY(), 300);
}

TEST_F(BuilderTest, TheEquationSurfacesTickLabelsStandApart) {
    // The display pane's viewer at the program's size and maximised: no two
    // tick labels cover each other (the z axis's lowest and the y axis's end
    // met at the lower left corner), each inside the chart, and every axis
    // keeps its labels but where two met.
    builder_.SetCurveData(Curves(1, 1));
    for (const auto& [w, h] : {std::pair{853, 738}, std::pair{1333, 989}}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        viewer_.Move(0, 0, w, h);
        SelectChart(builder_, viewer_, 51);
        ASSERT_TRUE(builder_.surfaceChart);
        ASSERT_FALSE(builder_.surfaceChart->makeChart(charts::BMP).empty());
        const auto& labels = builder_.surfaceChart->tickLabels();
        int perAxis[3] = {};
        for (std::size_t i = 0; i < labels.size(); ++i) {
            const auto& a = labels[i];
            ++perAxis[a.axis];
            EXPECT_TRUE(a.left >= 0 && a.top >= 0 && a.right <= w && a.bottom <= h) << a.text;
            for (std::size_t j = 0; j < i; ++j) {
                const auto& b = labels[j];
                EXPECT_FALSE(a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom)
                    << "\"" << a.text << "\" of axis " << a.axis << " on \"" << b.text << "\" of axis " << b.axis;
            }
        }
        for (int axis = 0; axis < 3; ++axis) EXPECT_GE(perAxis[axis], 4) << "axis " << axis;
    }
}

TEST_F(BuilderTest, PierInteractionChartKeepsOneChart) {
    PierInteractionChart pier;
    pier.Draw();  // no viewer: nothing
    EXPECT_FALSE(pier.chart);
    pier.viewer = &viewer_;
    SetDesignHeaderDefaults(pier.designHeader);
    SetChartStyleDefaults(pier.chartStyle);
    pier.Draw();
    std::weak_ptr<charts::XYChart> first = pier.chart;
    pier.Draw();
    EXPECT_TRUE(first.expired());
    ASSERT_TRUE(pier.chart);
    EXPECT_EQ(viewer_.GetChart(), pier.chart.get());
    EXPECT_EQ(pier.chart->getWidth(), 800);
    EXPECT_EQ(pier.chart->getHeight(), 840);
    pier.chart->makeChart();
    EXPECT_EQ(pier.chart->getPlotArea()->getLeftX(), 280);
    EXPECT_EQ(pier.chart->getPlotArea()->getHeight(), 544);
    EXPECT_EQ(pier.OnTimer(0, 0, 0), 1);
    viewer_.SetChart(nullptr);
}

TEST_F(BuilderTest, PierChartShowsTheTrackLineAtOnceAndKeepsIt) {
    PierInteractionChart pier;
    pier.viewer = &viewer_;
    SetDesignHeaderDefaults(pier.designHeader);
    SetChartStyleDefaults(pier.chartStyle);
    viewer_.SetMouseMovePlotAreaHandler([&](int a, int b) { return pier.OnMouseMovePlotArea(a, b); });
    viewer_.SetViewPortChangedHandler([&](int a, int b) { return pier.OnViewPortChanged(a, b); });
    viewer_.Move(0, 0, 800, 840);
    pier.Draw();
    MoveMouse(500, 400);
    ASSERT_TRUE(viewer_.IsMouseOnPlotArea());
    EXPECT_TRUE(pier.chart->hasDynamicLayer());
    pier.Draw();  // a new chart, the track line drawn on it at once
    EXPECT_TRUE(pier.chart->hasDynamicLayer());
    // Leaving the plot area leaves the line.
    MoveMouse(100, 820);
    os::headless::AdvanceClock(100);
    os::headless::PumpMessages();
    EXPECT_TRUE(pier.chart->hasDynamicLayer());
    viewer_.SetMouseMovePlotAreaHandler(nullptr);
    viewer_.SetViewPortChangedHandler(nullptr);
    viewer_.SetChart(nullptr);
}

TEST_F(BuilderTest, StandalonePierChartNeedsAViewerAndSpansTheMoments) {
    DrawStandalonePierChart();  // no viewer yet: nothing
    EXPECT_FALSE(StandalonePierInitialised());
    EXPECT_EQ(StandalonePierChart(), nullptr);
    SetStandalonePierViewer(&viewer_);
    DrawStandalonePierChart();
    EXPECT_TRUE(StandalonePierInitialised());
    EXPECT_EQ(AppChartStyleSettings().chartWidth, 900);  // defaults applied
    EXPECT_EQ(viewer_.GetMouseUsage(), 1);
    EXPECT_NEAR(viewer_.GetViewPortManager()->getZoomInWidthLimit(), 10.0 / 110, 1e-12);
    DrawStandalonePierChart();
    charts::XYChart* c = StandalonePierChart();
    ASSERT_TRUE(c);
    EXPECT_EQ(viewer_.GetChart(), c);
    c->makeChart();
    EXPECT_DOUBLE_EQ(c->xAxis()->getMinValue(), 0.0);
    EXPECT_DOUBLE_EQ(c->xAxis()->getMaxValue(), 7348.05);
    viewer_.SetChart(nullptr);
    SetStandalonePierViewer(nullptr);
}

}  // namespace
