// Terrain through the flat API as a host runs it: a process that starts the
// engine, adds the points of a set one by one (drTIN_AddPoint), makes the
// automatic boundary and triangulates (drTIN_BndAuto, drTIN_Triangulate).
// Every run is a fresh process of this program; its CPU time (user +
// system) and peak resident memory are the figures. Built with CGAL, each
// run is paired with a process that makes CGAL's Delaunay triangulation of
// the same points, the two alternately; the counters are medians and their
// ratios. Both children make the set the same way and drop it once their
// input is made (the engine's points, CGAL's point array).
#include <benchmark/benchmark.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "../large/ChildRuns.h"
#include "DraftelCore.h"
#include "TinBenchSets.h"

#ifdef FERRO_TIN_CGAL
#include <CGAL/Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#endif

namespace {

std::string& SelfPath() {
    static std::string path;
    return path;
}

// The host: 0 when the triangulation covers the points' hull.
int RunEngine(int set, int64_t n) {
    if (!drInitialize()) return 2;
    {
        std::vector<TinBenchPoint> pts = TinBenchSet(set, n);
        for (const TinBenchPoint& p : pts)
            if (!drTIN_AddPoint(p.x, p.y, p.z)) return 3;
    }
    if (drTIN_BndAuto(0.0, nullptr) != 1) return 4;
    if (drTIN_Triangulate() != 1) return 5;
    return drTIN_GetFirstTrian() ? 0 : 6;
}

// The host's run, then the model written as the model stream (path) and as
// LandXML (path + ".xml"): two builds' files of the same set compare byte
// for byte.
int SaveEngine(int set, int64_t n, const std::string& path) {
    if (const int failed = RunEngine(set, n)) return failed;
    for (const std::string& name : {path, path + ".xml"}) {
        const std::u16string wide(name.begin(), name.end());
        if (drTIN_FileSave(wide.c_str(), nullptr) != 1) return 7;
    }
    return 0;
}

#ifdef FERRO_TIN_CGAL
int RunCgal(int set, int64_t n) {
    using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
    std::vector<Kernel::Point_2> input;
    {
        std::vector<TinBenchPoint> pts = TinBenchSet(set, n);
        input.reserve(pts.size());
        for (const TinBenchPoint& p : pts) input.emplace_back(p.x, p.y);
    }
    CGAL::Delaunay_triangulation_2<Kernel> dt;
    dt.insert(input.begin(), input.end());
    return dt.number_of_faces() > 0 ? 0 : 6;
}
#endif

void BM_TinProcess(benchmark::State& state) {
    const std::string set = std::to_string(state.range(0));
    const std::string n = std::to_string(state.range(1));
    const std::vector<std::string> env = bench::EnvironmentWith({"QT_QPA_PLATFORM=offscreen"});
    std::vector<double> cpu, peak, otherCpu, otherPeak;
    int round = 0;
    for (auto _ : state) {
        bench::RunFigures ours, other;
        // Alternate which program runs first.
        for (int k = 0; k < 2; ++k) {
            if ((k == 0) == (round % 2 == 0)) {
                ours = bench::RunToEnd({SelfPath(), "--engine", set, n}, env);
            } else {
#ifdef FERRO_TIN_CGAL
                other = bench::RunToEnd({SelfPath(), "--cgal", set, n}, env);
#endif
            }
        }
        ++round;
        if (!ours.ok) {
            state.SkipWithError("the engine's run failed");
            return;
        }
        state.SetIterationTime(ours.cpuSeconds);
        cpu.push_back(ours.cpuSeconds);
        peak.push_back(ours.peakMiB);
        if (other.ok) {
            otherCpu.push_back(other.cpuSeconds);
            otherPeak.push_back(other.peakMiB);
        }
    }
    state.counters["cpu_s"] = bench::Median(cpu);
    state.counters["peak_MiB"] = bench::Median(peak);
    if (!otherCpu.empty()) {
        state.counters["cgal_cpu_s"] = bench::Median(otherCpu);
        state.counters["cgal_peak_MiB"] = bench::Median(otherPeak);
        state.counters["cpu_ratio"] = bench::Median(cpu) / bench::Median(otherCpu);
        state.counters["mem_ratio"] = bench::Median(peak) / bench::Median(otherPeak);
    }
}
BENCHMARK(BM_TinProcess)
    ->ArgNames({"set", "n"})
    ->Args({0, 100000})
    ->Args({0, 1000000})
    ->Args({1, 1000000})
    ->Args({2, 1000000})
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

// "--engine set n" and "--cgal set n" are the child processes' work,
// "--save set n path" the engine's run with its files written; anything
// else runs the benchmarks.
int main(int argc, char** argv) {
    char self[PATH_MAX] = {};
    const ssize_t len = readlink("/proc/self/exe", self, sizeof self - 1);
    SelfPath() = len > 0 ? std::string(self, size_t(len)) : std::string(argv[0]);
    if (argc == 4 && std::strcmp(argv[1], "--engine") == 0) return RunEngine(std::atoi(argv[2]), std::atoll(argv[3]));
    if (argc == 5 && std::strcmp(argv[1], "--save") == 0)
        return SaveEngine(std::atoi(argv[2]), std::atoll(argv[3]), argv[4]);
#ifdef FERRO_TIN_CGAL
    if (argc == 4 && std::strcmp(argv[1], "--cgal") == 0) return RunCgal(std::atoi(argv[2]), std::atoll(argv[3]));
#endif
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
