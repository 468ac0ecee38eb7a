// Terrain model hot paths: triangulating random points inside a square
// boundary, isolines over the result, and the automatic boundary around such
// a cloud of points.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "geometry/CGePolyline.h"
#include "tin/CTinModel.h"

namespace {

constexpr double kSide = 1000.0;

// n random points strictly inside the square of kSide.
void AddRandomPoints(int64_t n) {
    CTinModel& m = TinModel();
    std::mt19937_64 rng(42);
    std::uniform_real_distribution<double> u(1e-3, kSide - 1e-3);
    for (int64_t i = 0; i < n; ++i) {
        const double x = u(rng), y = u(rng);
        m.AddPoint(x, y, 50.0 * std::sin(x / 97.0) * std::cos(y / 131.0) + 0.01 * x);
    }
    m.UpdateExtents();
}

void FillSquare(int64_t n) {
    ResetTinModel();
    CTinModel& m = TinModel();
    CGePolyline pl;
    const CGePoint corners[4] = {{0, 0}, {0, kSide}, {kSide, kSide}, {kSide, 0}};  // clockwise
    for (const CGePoint& c : corners) {
        CTinPoint* p = m.AddPoint(c.x, c.y, 0.0);
        pl.AddVertex(c, static_cast<int32_t>(p->m_index), 0.0, nullptr);
    }
    m.BndSetFromPline(pl);
    AddRandomPoints(n);
}

void BM_Triangulate(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        FillSquare(state.range(0));
        state.ResumeTiming();
        int64_t made = 0;
        TinModel().Triangulate(nullptr, &made, nullptr, 0);
        benchmark::DoNotOptimize(made);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Triangulate)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_Isolines(benchmark::State& state) {
    FillSquare(state.range(0));
    TinModel().Triangulate(nullptr, nullptr, nullptr, 0);
    TinModel().SetIsoStep(5.0);
    for (auto _ : state) benchmark::DoNotOptimize(TinModel().GenIsolines(nullptr, 0));
}
BENCHMARK(BM_Isolines)->Arg(100000)->Unit(benchmark::kMillisecond);

// The automatic boundary of a cloud with a search distance of a few point
// spacings: the walk follows the cloud's edge in short steps. On a million
// points it should take about as long as BM_Triangulate.
void BM_BndAuto(benchmark::State& state) {
    ResetTinModel();
    AddRandomPoints(state.range(0));
    const double spacing = kSide / std::sqrt(static_cast<double>(state.range(0)));
    bool closed = false;
    for (auto _ : state) {
        closed = TinModel().BndAuto(5.0 * spacing);
        benchmark::DoNotOptimize(closed);
    }
    state.counters["boundary"] = static_cast<double>(TinModel().BndCount());
    if (!closed) state.SkipWithError("the boundary did not close");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BndAuto)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
