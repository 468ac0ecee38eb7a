// Hatch pattern line generation over a large boundary: a wavy outer loop of
// several thousand points with a grid of round holes, hatched with a dashed
// pattern of two line families.
#include <cmath>

#include <benchmark/benchmark.h>

#include "entities/hatch/DrDbHatch.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

void BuildBoundary(DrDbHatch& h, int outerPoints, int holesPerSide) {
    h.BeginBoundary();
    for (int i = 0; i < outerPoints; ++i) {
        const double a = 2 * kPi * i / outerPoints;
        const double r = 500.0 + 20.0 * std::sin(37 * a);
        h.AddBoundaryPoint({r * std::cos(a), r * std::sin(a)});
    }
    h.EndBoundaryLoop();
    const double step = 600.0 / holesPerSide;
    for (int gx = 0; gx < holesPerSide; ++gx) {
        for (int gy = 0; gy < holesPerSide; ++gy) {
            const double cx = -300 + step * (gx + 0.5), cy = -300 + step * (gy + 0.5);
            for (int k = 0; k < 32; ++k) {
                const double a = 2 * kPi * k / 32;
                h.AddBoundaryPoint({cx + step * 0.3 * std::cos(a), cy + step * 0.3 * std::sin(a)});
            }
            h.EndBoundaryLoop();
        }
    }
    h.EndBoundary();
}

void BM_HatchGenerateLines(benchmark::State& state) {
    DrDbHatch h(nullptr, 0);
    BuildBoundary(h, int(state.range(0)), 6);
    h.ParsePattern(u"45, 0,0, 0,2,  3,-1,0,-1\n135, 0,0, 0,2,  3,-1");
    h.SetScale(1.0);
    for (auto _ : state) {
        h.GenerateLines();
        benchmark::DoNotOptimize(h.GetDashCount());
    }
    state.counters["dashes"] = h.GetDashCount();
}
BENCHMARK(BM_HatchGenerateLines)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

void BM_HatchContinuousRows(benchmark::State& state) {
    DrDbHatch h(nullptr, 0);
    BuildBoundary(h, 4000, int(state.range(0)));
    h.ParsePattern(u"30, 0,0, 0,1");
    for (auto _ : state) {
        h.GenerateLines();
        benchmark::DoNotOptimize(h.GetDashCount());
    }
    state.counters["dashes"] = h.GetDashCount();
}
BENCHMARK(BM_HatchContinuousRows)->Arg(2)->Arg(8)->Unit(benchmark::kMillisecond);

}  // namespace
