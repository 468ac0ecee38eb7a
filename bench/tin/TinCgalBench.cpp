// Reference rows: CGAL's Delaunay triangulation of the benchmark's point
// sets, for the engine's rows to be compared with in the same run.
#include <benchmark/benchmark.h>

#include <CGAL/Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>

#include "TinBenchSets.h"

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Delaunay = CGAL::Delaunay_triangulation_2<Kernel>;

// Only x and y reach CGAL, as the triangulation is planar. The figures for memory and triangles
// are those of the last iteration, since each one resets the peak.
void BM_CgalDelaunay(benchmark::State& state) {
    const std::vector<TinBenchPoint> set = TinBenchSet(static_cast<int>(state.range(0)), state.range(1));
    std::vector<Kernel::Point_2> pts;
    pts.reserve(set.size());
    // Converted before the loop, so the points belong to the starting size and added_MiB leaves
    // them out.
    for (const TinBenchPoint& p : set) pts.emplace_back(p.x, p.y);
    int64_t faces = 0, peak = 0, start = 0;
    for (auto _ : state) {
        start = TinResetPeak();
        // Built and destroyed within each iteration, so its destruction is timed too.
        Delaunay dt;
        dt.insert(pts.begin(), pts.end());
        faces = static_cast<int64_t>(dt.number_of_faces());
        // Read while the triangulation is still alive; the memory counters themselves are also
        // inside the timed part.
        peak = TinPeakBytes();
        benchmark::DoNotOptimize(faces);
    }
    state.counters["triangles"] = static_cast<double>(faces);
    state.counters["peak_MiB"] = static_cast<double>(peak) / (1 << 20);
    state.counters["added_MiB"] = static_cast<double>(peak - start) / (1 << 20);
}
BENCHMARK(BM_CgalDelaunay)
    ->ArgNames({"set", "n"})
    ->Args({0, 100000})
    ->Args({0, 1000000})
    ->Args({1, 1000000})
    ->Args({2, 1000000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
