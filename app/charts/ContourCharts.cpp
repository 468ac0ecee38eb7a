// The contour charts (codes 31, 41-45) and the revenue demonstration chart
// (code 0), all of fixed or seeded generated data.
#include <cmath>

#include "charts/CTracklabel.h"
#include "charts/ChartData.h"
#include "charts/RanSeries.h"
#include "charts/SurfaceChart.h"
#include "charts/XYChart.h"

namespace {

// z = x sin(y) + y sin(x) on -10..10.
std::vector<double> FunctionGrid() {
    return GridValues(-10, 10, [](double x, double y) { return x * std::sin(y) + y * std::sin(x); });
}

// The scattered points of code 42: five fixed, the rest spread over the
// same ranges.
struct Scattered {
    std::vector<double> x, y, z;
};
Scattered ScatteredData() {
    Scattered s{{0.5, 1.9, 4.9, 1, 8.9}, {3.3, 3, 0.7, 1, 9.3}, {6.6, 12.5, 7.4, 6.2, 9.6}};
    charts::RanSeries r(42);
    for (int i = 5; i < 50; ++i) {
        s.x.push_back(std::round(r.next(0, 10) * 10) / 10);
        s.y.push_back(std::round(r.next(0.1, 9.8) * 10) / 10);
        s.z.push_back(std::round(r.next(2.2, 19.9) * 10) / 10);
    }
    return s;
}

void AxisTexts(charts::XYChart* c, double titleSize) {
    c->xAxis()->setTitle("X-Axis Title Place Holder", "arialbi.ttf", titleSize, charts::TextColor);
    c->yAxis()->setTitle("Y-Axis Title Place Holder", "arialbi.ttf", titleSize, charts::TextColor);
    c->xAxis()->setLabelStyle("arialbd.ttf", 8, charts::TextColor);
    c->yAxis()->setLabelStyle("arialbd.ttf", 8, charts::TextColor);
}

charts::ContourLayer* AddContour(charts::XYChart* c, const std::vector<double>& x, const std::vector<double>& y,
                                 const std::vector<double>& z) {
    charts::ContourLayer* layer = c->addContourLayer(x, y, z);
    c->getPlotArea()->moveGridBefore(layer);
    return layer;
}

}  // namespace

void CTracklabel::DrawContourChart(int w, int h, int x0, int y0) {
    auto c = std::make_shared<charts::XYChart>(w, h, charts::BackgroundColor, charts::Transparent, 0);
    c->addTitle("z = x * sin(y) + y * sin(x)      ", "arialbi.ttf", 15, charts::TextColor, charts::Transparent,
                charts::Transparent);
    c->setPlotArea(x0, y0, w - 2 * x0, h - 2 * y0, charts::DefaultColor, charts::DefaultColor, charts::DefaultColor,
                   c->dashLineColor(0x80000000, 0x0202), charts::DefaultColor);
    AxisTexts(c.get(), 12);
    c->xAxis()->setTickDensity(40);
    c->yAxis()->setTickDensity(40);
    charts::ColorAxis* axis = AddContour(c.get(), IntegerRange(-10, 10), IntegerRange(-10, 10), FunctionGrid())
                                  ->setColorAxis(505, 40, charts::TopLeft, 400, charts::Right);
    axis->setTitle("Color Legend Title Place Holder", "arialbi.ttf", 12);
    axis->setLabelStyle("arialbd.ttf", 8);
    Show(c.get());
    xyChart = std::move(c);
}

void CTracklabel::DrawTitledContourChart() {
    const int w = chartWidth, h = chartHeight;
    auto c = std::make_shared<charts::XYChart>(w, h, 0xE0E0FF, 0xCCCCFF, 1);
    c->setBackground(c->linearGradientColor(0, 0, 0, h / 2, 0xE8F0F8, 0xAACCFF, false), 0x88AAEE, 0);
    c->addTitle(chartTitle, "timesi.ttf", 14)->setBackground(0x85C1E9, charts::DefaultColor, 0);
    c->setPlotArea(64, 64, w - 174, h - 128, 0xFFFFFF, charts::DefaultColor, charts::DefaultColor, 0xCCCCCC, 0xCCCCCC);
    AxisTexts(c.get(), 12);
    c->xAxis()->setTickDensity(40);
    c->yAxis()->setTickDensity(40);
    charts::ColorAxis* axis = AddContour(c.get(), IntegerRange(-10, 10), IntegerRange(-10, 10), FunctionGrid())
                                  ->setColorAxis(w - 84, 64, charts::TopLeft, h - 128, charts::Right);
    axis->setTitle("Color Legend Title Place Holder", "arialbi.ttf", 12);
    axis->setLabelStyle("arialbd.ttf", 8);
    Show(c.get());
    surfaceChart.reset();
    xyChart = std::move(c);
}

void CTracklabel::DrawContourChartVariant(int w, int h, int x0, int y0) {
    auto c = std::make_shared<charts::XYChart>(w, h, charts::BackgroundColor, charts::Transparent, 0);
    c->addTitle("      Contour Chart with Scattered Data", "ariali.ttf", 15, charts::TextColor, charts::Transparent,
                charts::Transparent);
    c->setPlotArea(x0, y0, w - 2 * x0, h - 2 * y0, charts::DefaultColor, charts::DefaultColor, charts::DefaultColor,
                   0xC0000000, charts::DefaultColor);
    AxisTexts(c.get(), 10);
    for (charts::Axis* a : {c->xAxis(), c->yAxis()})
        a->setColors(charts::Transparent, charts::TextColor, charts::DefaultColor, charts::DefaultColor);
    const Scattered s = ScatteredData();
    // Our layers paint in the order added: the contour first, so that the
    // points stay visible over it.
    charts::ColorAxis* axis =
        AddContour(c.get(), s.x, s.y, s.z)->setColorAxis(245, 455, charts::TopCenter, 330, charts::TopCenter);
    c->addScatterLayer(s.x, s.y, "", 3354633, 7, 0x000000, charts::DefaultColor);
    axis->setBoundingBox(charts::Transparent, charts::LineColor, 0);
    axis->setTitle("Color Legend Title Place Holder", "arialbi.ttf", 10);
    axis->setLabelStyle("arialbd.ttf", 8);
    axis->setLinearScale(0, 20, 2);
    Show(c.get());
    xyChart = std::move(c);
}

void CTracklabel::DrawRandomContourChart(int scheme, int w, int h, int x0, int y0) {
    auto c = std::make_shared<charts::XYChart>(w, h, charts::BackgroundColor, charts::Transparent, 0);
    c->setPlotArea(x0, y0, w - 2 * x0, h - 2 * y0, charts::DefaultColor, charts::DefaultColor, charts::DefaultColor,
                   0xDD000000, charts::DefaultColor);
    c->xAxis()->setLinearScale(-4, 4, 1);
    c->yAxis()->setLinearScale(-4, 4, 1);
    charts::RanSeries r(99);
    const std::vector<double> z = r.get2DSeries(9, 9, -0.9, 0.9);
    charts::ColorAxis* axis = AddContour(c.get(), IntegerRange(-4, 4), IntegerRange(-4, 4), z)
                                  ->setColorAxis(350, 25, charts::TopLeft, 300, charts::Right);
    if (scheme == 1) {
        axis->setColorGradient(false, {0x0044CC, 0xFFFFFF, 0x00AA00}, charts::DefaultColor, charts::DefaultColor);
    } else if (scheme == 2) {
        axis->setColorScale({-1, 0x1A9850, -0.75, 0x66BD63, -0.5, 0xA6D96A, -0.25, 0xD9EF8B, 0, 0xFEE08B, 0.25,
                             0xFDAE61, 0.5, 0xF46D43, 0.75, 0xD73027, 1},
                            charts::DefaultColor, charts::DefaultColor);
    } else if (scheme == 3) {
        axis->setColorScale({0, 0xFFFF99, 0.2, 0x80CDC1, 0.4, 0x35978F, 0.6, 0x01665E, 0.8, 0x003C30, 1}, 0x66CCFF,
                            charts::DefaultColor);
    }
    Show(c.get());
    xyChart = std::move(c);
}

void CTracklabel::DrawRevenueDemoChart(CChartViewer*) {
    const int w = chartWidth, h = chartHeight, x0 = plotInsetX, y0 = plotInsetY;
    charts::RanSeries r(127);
    const std::vector<double> a = r.getSeries(100, 100, -15, 15, -1e308, 1e308);
    const std::vector<double> b = r.getSeries(100, 150, -15, 15, -1e308, 1e308);
    const std::vector<double> g = r.getSeries(100, 200, -15, 15, -1e308, 1e308);
    const std::vector<double> dates = r.getDateSeries(100, charts::chartTime(2011, 1, 1), 86400);

    auto c = std::make_shared<charts::XYChart>(w, h, charts::BackgroundColor, charts::Transparent, 0);
    c->addTitle("    Product Line Global Revenue", "timesbi.ttf", 18, charts::TextColor, charts::Transparent,
                charts::Transparent);
    c->setPlotArea(x0, y0, w - 2 * x0, h - 2 * y0, c->linearGradientColor(0, 55, 0, h - 35, 0xF0F6FF, 0xA0C0FF),
                   charts::DefaultColor, charts::Transparent, 0xFFFFFF, 0xFFFFFF);
    charts::LegendBox* legend = c->addLegend(50, 25, false, "arialbd.ttf", 10);
    legend->setBackground(charts::Transparent, charts::DefaultColor);
    for (charts::Axis* ax : {c->xAxis(), c->yAxis()}) {
        ax->setLabelStyle("arialbd.ttf", 8, charts::TextColor);
        ax->setColors(charts::Transparent, charts::TextColor, charts::DefaultColor, charts::DefaultColor);
    }
    // Start of year as mm/yyyy, start of month as mm.
    c->xAxis()->setDateLabels("mm/yyyy", "mm");
    c->yAxis()->setTitle("USD millions", "arialbi.ttf", 10);
    charts::LineLayer* layer = c->addLineLayer();
    layer->setLineWidth(2);
    layer->setXData(dates);
    layer->addDataSet(a, 0xFF3333, "Alpha");
    layer->addDataSet(b, 0x008800, "Beta");
    layer->addDataSet(g, 0x3333CC, "Gamma");
    Show(c.get());
    xyChart = std::move(c);
}
