// Terrain model hot paths on uniform random points and the integer grid:
// the automatic boundary with the triangulation, isolines over the result,
// and the boundary walk with a search distance. Each row reports the peak
// resident size while it ran (peak_MiB) and what it added to the size at its
// start (added_MiB); TinCgalBench.cpp has CGAL's rows on the same points.
#include <benchmark/benchmark.h>

#include <cmath>

#include "TinBenchSets.h"
#include "tin/CTinModel.h"
#include "tin/CTinTriangulator.h"

namespace {

constexpr double kSide = 1000.0;

void Load(int set, int64_t n) {
    ResetTinModel();
    CTinModel& m = TinModel();
    for (const TinBenchPoint& p : TinBenchSet(set, n)) m.AddPoint(p.x, p.y, p.z);
    m.UpdateExtents();
}

void Counters(benchmark::State& state, int64_t start, int64_t peak) {
    state.counters["peak_MiB"] = static_cast<double>(peak) / (1 << 20);
    state.counters["added_MiB"] = static_cast<double>(peak - start) / (1 << 20);
}

// The automatic boundary (the hull) and the triangulation inside it.
void BM_BoundaryTriangulate(benchmark::State& state) {
    const int set = static_cast<int>(state.range(0));
    int64_t made = 0, start = 0, peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Load(set, state.range(1));
        start = TinResetPeak();
        state.ResumeTiming();
        if (!TinModel().BndAuto(0.0)) state.SkipWithError("no boundary");
        if (!TinModel().Triangulate(nullptr, &made, nullptr, 0)) state.SkipWithError("no triangulation");
        peak = TinPeakBytes();
        benchmark::DoNotOptimize(made);
    }
    state.counters["triangles"] = static_cast<double>(made);
    Counters(state, start, peak);
}
BENCHMARK(BM_BoundaryTriangulate)
    ->ArgNames({"set", "n"})
    ->Args({0, 100000})
    ->Args({0, 1000000})
    ->Args({1, 1000000})
    ->Args({2, 1000000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The triangulation alone, as CGAL's rows measure it: the triangulator
// over the points with the hull as its front, no model triangles made.
void BM_TriangulatorCore(benchmark::State& state) {
    Load(static_cast<int>(state.range(0)), state.range(1));
    CTinModel& m = TinModel();
    m.BndAuto(0.0);
    int64_t made = 0, start = 0, peak = 0;
    bool replayed = false;
    for (auto _ : state) {
        start = TinResetPeak();
        CTinTriangulator tri;
        tri.Init(m.PointCount());
        for (CTinPoint* p = m.FirstPoint(); p; p = p->Next()) tri.AddPoint(p);
        std::vector<int64_t> pos;
        for (int64_t i = 0; i < m.BndCount(); ++i) pos.push_back(m.GetBndPoint(i)->m_index);
        for (size_t i = 0; i < pos.size(); ++i) tri.AddFrontEdge(pos[i], pos[(i + 1) % pos.size()]);
        tri.Start();
        replayed = tri.Replays();
        tri.Run(-1.0, &made);
        peak = TinPeakBytes();
        benchmark::DoNotOptimize(made);
    }
    if (!replayed) state.SkipWithError("the triangulator searched");
    state.counters["triangles"] = static_cast<double>(made);
    Counters(state, start, peak);
}
BENCHMARK(BM_TriangulatorCore)
    ->ArgNames({"set", "n"})
    ->Args({0, 100000})
    ->Args({0, 1000000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Isolines at 5 and 100 levels over the model's z range.
void BM_Isolines(benchmark::State& state) {
    Load(static_cast<int>(state.range(0)), state.range(1));
    CTinModel& m = TinModel();
    m.BndAuto(0.0);
    m.Triangulate(nullptr, nullptr, nullptr, 0);
    m.SetBoldStep(5);
    m.SetIsoStep((m.m_zmax - m.m_zmin) / static_cast<double>(state.range(2)));
    int64_t made = 0, start = 0, peak = 0;
    for (auto _ : state) {
        start = TinResetPeak();
        made = m.GenIsolines(nullptr, 0);
        peak = TinPeakBytes();
        benchmark::DoNotOptimize(made);
    }
    state.counters["isolines"] = static_cast<double>(made);
    Counters(state, start, peak);
}
BENCHMARK(BM_Isolines)
    ->ArgNames({"set", "n", "levels"})
    ->Args({0, 100000, 5})
    ->Args({0, 100000, 100})
    ->Args({0, 1000000, 5})
    ->Args({0, 1000000, 100})
    ->Args({1, 1000000, 100})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The automatic boundary of a cloud with a search distance of a few point
// spacings: the walk follows the cloud's edge in short steps.
void BM_BndAuto(benchmark::State& state) {
    Load(0, state.range(0));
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
