// The surface charts (codes 51, 61-69).
#include <cmath>

#include "charts/CTracklabel.h"
#include "charts/ChartData.h"
#include "charts/RanSeries.h"
#include "charts/SurfaceChart.h"
#include "charts/XYChart.h"

namespace {

std::vector<double> EnergySurface() {
    return GridValues(-10, 10, [](double x, double y) {
        return std::cos(x / 4 + 1 - std::exp(y / 8)) * std::sin(x * x / 128 - y * y / 256 + 3);
    });
}

constexpr double kScattered[50][3] = {
    {0.5, 3.3, 6.6},  {1.9, 3.0, 12.5}, {4.9, 0.7, 7.4},  {1.0, 1.0, 6.2},  {8.9, 9.3, 9.6},  {9.8, 4.5, 13.6},
    {5.9, 8.4, 19.9}, {2.9, 0.1, 2.2},  {6.8, 0.8, 6.9},  {9.0, 0.1, 3.4},  {0.0, 9.3, 8.7},  {8.9, 1.8, 8.4},
    {1.9, 4.3, 7.8},  {4.8, 1.3, 8.0},  {2.4, 2.3, 9.4},  {3.4, 5.4, 11.9}, {7.9, 6.9, 9.6},  {7.5, 9.0, 15.7},
    {4.8, 9.8, 12.0}, {7.5, 7.5, 13.3}, {9.5, 1.8, 9.6},  {0.4, 1.4, 6.4},  {8.9, 4.5, 9.0},  {0.9, 7.8, 6.9},
    {5.4, 3.8, 4.6},  {9.4, 4.0, 9.7},  {2.9, 2.9, 10.6}, {8.9, 2.4, 9.2},  {0.9, 3.9, 7.0},  {8.9, 2.9, 6.9},
    {10.0, 2.3, 9.7}, {1.0, 9.3, 8.6},  {6.8, 2.0, 8.0},  {3.8, 3.4, 13.6}, {9.0, 4.8, 13.2}, {5.3, 2.3, 5.9},
    {6.4, 3.4, 9.0},  {4.9, 2.3, 3.2},  {4.5, 1.5, 8.3},  {2.0, 7.8, 9.7},  {5.4, 4.5, 8.2},  {0.0, 0.9, 6.1},
    {10.0, 6.3, 8.7}, {3.9, 2.4, 5.6},  {5.4, 6.9, 14.9}, {5.9, 2.8, 9.8},  {5.8, 1.3, 9.3},  {0.3, 2.9, 5.1},
    {4.4, 6.4, 10.8}, {8.3, 6.3, 9.8},
};

void EnergyAxisTitles(charts::SurfaceChart* c) {
    c->xAxis()->setTitle("X Title\nPlaceholder", "arialbd.ttf", 12, charts::TextColor);
    c->yAxis()->setTitle("Y Title\nPlaceholder", "arialbd.ttf", 12, charts::TextColor);
    c->zAxis()->setTitle("Z Title Placeholder", "arialbd.ttf", 12, charts::TextColor);
}

void EnergyData(charts::SurfaceChart* c) {
    c->setData(IntegerRange(-10, 10), IntegerRange(-10, 10), EnergySurface());
    c->setInterpolation(80, 80, true);
    const charts::Color dash = c->dashLineColor(0xC0000000, 514);
    c->setSurfaceAxisGrid(0xC0000000, 0xC0000000, dash, dash);
    c->setContourColor(0x80FFFFFF, charts::DefaultColor);
}

}  // namespace

std::vector<double> SplineSurfaceZ() {
    return GridValues(-2, 2, [](double x, double y) { return std::sqrt(15 - x * x - y * y); });
}

void CTracklabel::DrawSplineSurfaceChart(int v, int w, int h) {
    auto c = std::make_shared<charts::SurfaceChart>(w, h, 0xFFFFFF, 0x888888, 0);
    struct Variant {
        const char* title;
        const char* font;
        int shading;
        bool interpolate;
    };
    static constexpr Variant kVariants[6] = {
        {"5 x 5 Data Points\nStandard Shading", "arialbd.ttf", -1, false},
        {"5 x 5 Points - Spline Fitted to 40 x 40\nStandard Shading", "arialbd.ttf", -1, true},
        {"5 x 5 Data Points\nRectangular Wireframe", nullptr, 4, false},
        {"5 x 5 Points - Spline Fitted to 40 x 40\nRectangular Wireframe", nullptr, 4, true},
        {"5 x 5 Data Points\nTriangular Wireframe", nullptr, 3, false},
        {"5 x 5 Points - Spline Fitted to 40 x 40\nTriangular Wireframe", nullptr, 3, true},
    };
    if (v >= 0 && v < 6) {
        const Variant& k = kVariants[v];
        if (k.font)
            c->addTitle(k.title, k.font, 12, charts::TextColor, charts::Transparent, charts::Transparent);
        else
            c->addTitle(k.title, "arialbd.ttf", 12, charts::TextColor, charts::Transparent, charts::Transparent);
        if (k.interpolate) c->setInterpolation(40, 40, true);
        if (k.shading >= 0)
            c->setShadingMode(k.shading, 1);
        else
            c->setContourColor(0x80FFFFFF, charts::DefaultColor);
    }
    c->setPlotRegion(w / 2, h / 2, w / 2, h / 2, h / 2);
    c->setWallThickness(5, -1, -1);
    c->setViewAngle(20, 30, 0);
    c->setData({-2, -1, 0, 1, 2}, {-2, -1, 0, 1, 2}, SplineSurfaceZ());
    Show(c.get());
    surfaceChart = std::move(c);
}

void CTracklabel::DrawSurfaceAxisTypesChart(int w, int h) {
    std::vector<double> x;
    for (int day = 1; day <= 6; ++day) x.push_back(charts::chartTime(2008, 9, day, 0, 0, 0));
    charts::ArrayMath joined({24, 38, 33, 25, 28, 36});
    joined.insert({49, 42, 34, 47, 53, 50}, -1).insert({44, 51, 38, 33, 47, 42}, -1);

    auto c = std::make_shared<charts::SurfaceChart>(w, h, charts::BackgroundColor, charts::Transparent, 0);
    c->addTitle("Surface Chart Axis Types", "arial.ttf", 18, charts::TextColor, charts::Transparent,
                charts::Transparent);
    c->setPlotRegion(w / 2, h / 2, w / 2, h / 2, h / 2);
    c->setViewAngle(30, -10, 0);
    c->setData(x, {}, joined.result());
    c->yAxis()->setLabels({"Low", "Medium", "High"});
    c->xAxis()->setTickDensity(75, -1);
    c->setInterpolation(80, 40, true);
    c->setSurfaceAxisGrid(0xCC000000, charts::DefaultColor, charts::DefaultColor, charts::DefaultColor);
    c->setContourColor(0xFFFF0007, charts::DefaultColor);
    charts::ColorAxis* axis = c->setColorAxis(95, 100, 9, 160, 4);
    axis->setBoundingBox(0xEEEEEE, 0x888888, 0);
    for (charts::Axis* a : {c->xAxis(), c->yAxis(), c->zAxis(), static_cast<charts::Axis*>(axis)})
        a->setLabelStyle("arialbd.ttf", 8, charts::TextColor, 0);
    c->xAxis()->setTitle("Date/Time Axis", "ariali.ttf", 15, 0x000088);
    c->yAxis()->setTitle("Label\nBased\nAxis", "ariali.ttf", 15, 0x000088);
    c->zAxis()->setTitle("Numeric Axis", "ariali.ttf", 15, 0x000088);
    Show(c.get());
    surfaceChart = std::move(c);
}

void CTracklabel::DrawSurfaceChartVariant(int w, int h) {
    std::vector<double> x, y, z;
    for (const auto& p : kScattered) x.push_back(p[0]), y.push_back(p[1]), z.push_back(p[2]);
    auto c = std::make_shared<charts::SurfaceChart>(w, h, charts::BaseChart::metalColor(0xDDDDDD, 90) | 0x80000,
                                                    0x888888, 0);
    c->setRoundedFrame(0xFFFFFF, 20, 0, 20, 0);
    charts::TextBox* title = c->addTitle("Surface Created Using Scattered Data Points", "timesi.ttf", 20,
                                         charts::TextColor, charts::Transparent, charts::Transparent);
    title->setMargin2(0, 0, 8, 8);
    title->measure(c->colors());
    const int t = title->getHeight();
    c->addLine(10, t, c->getWidth() - 10, t, 0x000000, 2);
    c->setPlotRegion(w / 2, h / 2, w / 2, h / 2, h / 2);
    c->setViewAngle(45, -45, 0);
    c->setPerspective(30);
    c->setData(x, y, z);
    charts::ColorAxis* axis = c->setColorAxis(660, 80, 9, 200, 6);
    axis->setTitle("Z Title Placeholder", "arialbd.ttf", 12, charts::TextColor);
    axis->setBoundingBox(0xEEEEEE, 0x888888, 0);
    axis->setRoundedCorners(10, 0, 10, 0);
    c->setSurfaceAxisGrid(0xCC000000, charts::DefaultColor, charts::DefaultColor, charts::DefaultColor);
    c->setContourColor(0x80FFFFFF, charts::DefaultColor);
    c->setWallColor(0x000000, charts::DefaultColor, charts::DefaultColor, charts::DefaultColor);
    c->setWallGrid(0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0x888888, 0x888888, 0x888888);
    c->setWallThickness(0, 0, 0);
    c->setWallVisibility(true, false, false);
    c->xAxis()->setTitle("X Title\nPlaceholder", "arialbd.ttf", 12, charts::TextColor);
    c->yAxis()->setTitle("Y Title\nPlaceholder", "arialbd.ttf", 12, charts::TextColor);
    Show(c.get());
    surfaceChart = std::move(c);
}

void CTracklabel::DrawSurfaceEnergyChart(int w, int h) {
    auto c = std::make_shared<charts::SurfaceChart>(w, h, charts::BackgroundColor, charts::Transparent, 0);
    c->addTitle("Surface Energy Density       ", "timesi.ttf", 20, charts::TextColor, charts::Transparent,
                charts::Transparent);
    c->setPlotRegion(w / 2, h / 2, w / 2, h / 2, h / 2);
    c->setViewAngle(30, 210, 0);
    c->setPerspective(60);
    EnergyData(c.get());
    c->setColorAxis(665, 280, 4, 200, 6);
    EnergyAxisTitles(c.get());
    Show(c.get());
    surfaceChart = std::move(c);
}

void CTracklabel::DrawSurfaceChart(int w, int h) {
    (void)w, (void)h;
    const int cw = chartWidth, ch = chartHeight;
    auto c = std::make_shared<charts::SurfaceChart>(cw, ch, 0xE0E0FF, 0xCCCCFF, 1);
    c->setBackground(c->linearGradientColor(0, 0, 0, c->getHeight() / 2, 0xE8F0F8, 0xAACCFF, false), 0x88AAEE, 0);
    c->addTitle(chartTitle, "timesi.ttf", 14, charts::TextColor, charts::Transparent, charts::Transparent)
        ->setBackground(0x85C1E9, charts::DefaultColor, 0);
    c->setPlotRegion(cw / 2, ch / 2 - 24, cw / 2, ch / 2, int(ch * 0.9 * 0.5));
    c->setViewAngle(30, 210, 0);
    c->setPerspective(60);
    EnergyData(c.get());
    c->setColorAxis(cw - 72, ch / 2, 4, ch / 2, 6);
    EnergyAxisTitles(c.get());
    Show(c.get());
    xyChart.reset();
    surfaceChart = std::move(c);
}
