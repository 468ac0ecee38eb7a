// The chart library's hot paths: a 900 x 700 XY chart of three 1001-point
// curves made into a BMP image, and the 21 x 21 surface interpolated to
// 80 x 80 and drawn.
#include <benchmark/benchmark.h>

#include <cmath>

#include "charts/SurfaceChart.h"
#include "charts/XYChart.h"

namespace {

void BM_ThreeCurvesToBmp(benchmark::State& state) {
    std::vector<double> x(1001), a(1001), b(1001), c(1001);
    for (int i = 0; i <= 1000; ++i) {
        x[std::size_t(i)] = i * 0.01;
        a[std::size_t(i)] = std::sin(i * 0.01);
        b[std::size_t(i)] = std::cos(i * 0.013);
        c[std::size_t(i)] = 0.5 * std::sin(i * 0.03);
    }
    for (auto _ : state) {
        charts::XYChart chart(900, 700, 0xE0E0FF, 0xCCCCFF, 1);
        chart.addTitle("Curve Title", "timesi.ttf", 14);
        chart.setPlotArea(80, 64, 900 - 128, 700 - 160, 0xFFFFFF, charts::DefaultColor, charts::DefaultColor,
                          0xCCCCCC, 0xCCCCCC);
        chart.addLegend(466, 684, false, "arialbd.ttf", 8)->setAlignment(charts::BottomCenter);
        chart.xAxis()->setTitle("X-Axis Title", "arialbi.ttf", 12);
        chart.yAxis()->setTitle("Y-Axis Title", "arialbi.ttf", 12);
        for (const auto* y : {&a, &b, &c}) chart.addLineLayer(*y, 0xFF3333, "VBA Results")->setXData(x);
        benchmark::DoNotOptimize(chart.makeChart(charts::BMP));
    }
}
BENCHMARK(BM_ThreeCurvesToBmp)->Unit(benchmark::kMillisecond);

void BM_InterpolatedSurface(benchmark::State& state) {
    std::vector<double> xy, z;
    for (int i = -10; i <= 10; ++i) xy.push_back(i);
    for (double y : xy)
        for (double x : xy) z.push_back(std::cos(x / 4 + 1 - std::exp(y / 8)) * std::sin(x * x / 128 - y * y / 256 + 3));
    for (auto _ : state) {
        charts::SurfaceChart chart(720, 600);
        chart.addTitle("Surface Energy Density", "timesi.ttf", 20);
        chart.setPlotRegion(360, 300, 360, 300, 300);
        chart.setViewAngle(30, 210, 0);
        chart.setPerspective(60);
        chart.setData(xy, xy, z);
        chart.setInterpolation(80, 80, true);
        chart.setContourColor(0x80FFFFFF);
        chart.setColorAxis(665, 280, charts::Left, 200, charts::Right);
        benchmark::DoNotOptimize(chart.makeChart(charts::BMP));
    }
}
BENCHMARK(BM_InterpolatedSurface)->Unit(benchmark::kMillisecond);

}  // namespace
