// The influence-area solver's core on random columns in a rectangle: sites,
// diagram, edge samples, closed cells, clipping and areas (the whole run
// after the input is read). The run must stay well within a second for
// 10,000 columns.
#include <benchmark/benchmark.h>

#include <random>

#include "inflarea/InflAreaSolver.h"

namespace {

InflAreaInput RandomColumns(int count, int walls) {
    std::mt19937 rng(2024);
    std::uniform_real_distribution<double> x(0, 60000), y(0, 40000);
    InflAreaInput in;
    for (int i = 0; i < count; ++i) in.columns.push_back({x(rng), y(rng)});
    for (int i = 0; i < walls; ++i) {
        const double x0 = x(rng), y0 = y(rng);
        in.walls.push_back({x0, y0, x0 + 800, y0 + 300});
    }
    in.boundaryVertices = {{{-10, -10}, {60010, -10}, {60010, 40010}, {-10, 40010}}};
    in.boundaryVertexCounts = {4};
    in.numCol = uint32_t(in.columns.size());
    in.numWall = uint32_t(in.walls.size());
    in.numBound = 1;
    return in;
}

void BM_InflAreaRandomColumns(benchmark::State& state) {
    InflAreaInput in = RandomColumns(int(state.range(0)), int(state.range(1)));
    InflAreaSolver solver;
    solver.SetInput(&in);
    for (auto _ : state) {
        solver.Run();
        benchmark::DoNotOptimize(solver.cellAreas.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_InflAreaRandomColumns)->Args({1000, 0})->Args({10000, 0})->Args({10000, 200})->Unit(benchmark::kMillisecond);

}  // namespace
