// Points arrays of 1,000,000 survey points: reading the points text file with
// its grid index, and painting the whole cloud thinned to one point in eleven
// and one in a hundred and one, and a zoomed-in view with z texts.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <random>
#include <string>

#include "entities/civil/DrDbPtArray.h"

namespace {

constexpr int kPoints = 1000000;

// The points file, written once per run: x in 0-10000, y in 0-5000.
const std::u16string& PointsFile() {
    static const std::u16string path = [] {
        const std::string name = "/tmp/civil_bench_" + std::to_string(::getpid()) + ".xyz";
        FILE* f = std::fopen(name.c_str(), "w");
        std::mt19937 random(304);
        std::uniform_real_distribution<double> x(0.0, 10000.0), y(0.0, 5000.0), z(100.0, 400.0);
        for (int i = 0; f && i < kPoints; ++i) std::fprintf(f, "%.3f %.3f %.3f\n", x(random), y(random), z(random));
        if (f) std::fclose(f);
        std::atexit([] { std::remove(("/tmp/civil_bench_" + std::to_string(::getpid()) + ".xyz").c_str()); });
        return std::u16string(name.begin(), name.end());
    }();
    return path;
}

class CountingPainter : public DrPtArrayPainter {
public:
    void BeginPoints(const DrDbPtArray&) override {}
    void DrawPointMarker(const CGePoint& p, int32_t, double) override { sum += p.x; }
    void DrawValueText(const CGePoint&, const char16_t* text) override { sum += text[0]; }
    double sum = 0.0;
};

DrDbPtArray& LoadedArray() {
    static DrDbPtArray* array = [] {
        auto* a = new DrDbPtArray(nullptr, 0);
        a->LoadPoints(PointsFile().c_str(), nullptr);
        a->SetLimit10(0.5);
        a->SetLimit100(5.0);
        a->SetTextViewLimit(0.1);
        return a;
    }();
    return *array;
}

void BM_LoadPoints(benchmark::State& state) {
    const std::u16string& path = PointsFile();
    DrDbPtArray array(nullptr, 0);
    for (auto _ : state) benchmark::DoNotOptimize(array.LoadPoints(path.c_str(), nullptr));
    state.counters["points"] = double(array.GetPointCount());
    state.counters["cells"] = double(array.GetPoints().m_cellCount);
}
BENCHMARK(BM_LoadPoints)->Unit(benchmark::kMillisecond)->Iterations(3);

// Whole cloud in view at 1 unit per pixel (one in eleven drawn) and at 10
// (one in a hundred and one).
void BM_PaintThinned(benchmark::State& state) {
    DrDbPtArray& array = LoadedArray();
    CountingPainter painter;
    const double unitsPerPixel = double(state.range(0));
    for (auto _ : state) {
        array.Paint(painter, {-1.0, -1.0, 10001.0, 5001.0}, unitsPerPixel, false);
        benchmark::DoNotOptimize(painter.sum);
    }
    state.counters["drawn"] = double(array.GetVisibleCount());
}
BENCHMARK(BM_PaintThinned)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

// A view of 100 x 50 units at 0.05 units per pixel: every point with its z.
void BM_PaintZoomedIn(benchmark::State& state) {
    DrDbPtArray& array = LoadedArray();
    CountingPainter painter;
    for (auto _ : state) {
        array.Paint(painter, {5000.0, 2500.0, 5100.0, 2550.0}, 0.05, false);
        benchmark::DoNotOptimize(painter.sum);
    }
    state.counters["drawn"] = double(array.GetVisibleCount());
}
BENCHMARK(BM_PaintZoomedIn)->Unit(benchmark::kMicrosecond);

// Inside picks over the cloud: only the cell under the centre is searched.
void BM_PickInside(benchmark::State& state) {
    DrDbPtArray& array = LoadedArray();
    std::mt19937 random(7);
    std::uniform_real_distribution<double> x(0.0, 10000.0), y(0.0, 5000.0);
    int hits = 0;
    for (auto _ : state) {
        const double cx = x(random), cy = y(random);
        hits += array.HitRect({cx - 1.0, cy - 1.0, cx + 1.0, cy + 1.0}, false, true) ? 1 : 0;
    }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_PickInside);

}  // namespace
