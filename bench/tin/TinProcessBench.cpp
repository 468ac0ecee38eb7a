// Terrain through the flat API as a host runs it: a process that starts the
// engine, adds the points of a set one by one (drTIN_AddPoint), makes the
// automatic boundary and triangulates (drTIN_BndAuto, drTIN_Triangulate).
// Every run is a fresh process of this program; its CPU time (user +
// system) and peak resident memory are the figures. Built with CGAL, each
// run is paired with a process that makes CGAL's Delaunay triangulation of
// the same points, the two alternately; the counters are medians and their
// ratios. Both children make the set the same way and drop it once their
// input is made (the engine's points, CGAL's point array).
//
// BM_TinRoute is a host's whole route from a points text file: the set
// written once as "name,x,y,z" lines, then each child reads it (the engine
// through drTIN_LoadPoints, CGAL's host with its own line reader), makes the
// triangulation and walks every triangle (drTIN_GetFirstTrian and
// drTIN_GetNextTrian; CGAL's finite faces and their corners).
#include <benchmark/benchmark.h>

#include <charconv>
#include <climits>
#include <cstdio>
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

// The model written as the model stream (path) and as LandXML (path +
// ".xml"), after a host's run: two builds' files of the same set compare
// byte for byte.
int SaveModel(const std::string& path) {
    for (const std::string& name : {path, path + ".xml"}) {
        const std::u16string wide(name.begin(), name.end());
        if (drTIN_FileSave(wide.c_str(), nullptr) != 1) return 7;
    }
    return 0;
}

int SaveEngine(int set, int64_t n, const std::string& path) {
    if (const int failed = RunEngine(set, n)) return failed;
    return SaveModel(path);
}

// The set as a points text file: one "name,x,y,z" line a point, the name
// its number from 1 (named) or empty, the coordinates written so that they
// read back exactly.
bool WritePointsFile(int set, int64_t n, bool named, const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    int64_t number = 0;
    for (const TinBenchPoint& p : TinBenchSet(set, n)) {
        ++number;
        if (named) std::fprintf(f, "%lld", static_cast<long long>(number));
        std::fprintf(f, ",%.17g,%.17g,%.17g\n", p.x, p.y, p.z);
    }
    return std::fclose(f) == 0;
}

// The route's walk: every triangle's handle through the flat API.
int64_t WalkTriangles() {
    int64_t count = 0;
    for (void* t = drTIN_GetFirstTrian(); t; t = drTIN_GetNextTrian(t)) ++count;
    return count;
}

// The host's route from the file: 0 when the walk met every triangle of a
// triangulation of all the file's points.
int RunEngineRoute(const std::string& file) {
    if (!drInitialize()) return 2;
    const std::u16string wide(file.begin(), file.end());
    const int32_t points = drTIN_LoadPoints(wide.c_str(), nullptr);
    if (points < 3) return 3;
    if (drTIN_BndAuto(0.0, nullptr) != 1) return 4;
    if (drTIN_Triangulate() != 1) return 5;
    const int64_t count = WalkTriangles();
    return count > points && count < 2 * int64_t(points) ? 0 : 6;
}

int SaveEngineRoute(const std::string& file, const std::string& path) {
    if (const int failed = RunEngineRoute(file)) return failed;
    return SaveModel(path);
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

// CGAL's host reads the same lines (name, x, y, z; the name and z unused by
// the triangulation) into its point array, triangulates and walks the finite
// faces' corners.
int RunCgalRoute(const std::string& file) {
    using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
    std::vector<Kernel::Point_2> input;
    FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return 3;
    char line[256];
    while (std::fgets(line, sizeof line, f)) {
        double xyz[3] = {};
        const char* p = std::strchr(line, ',');
        const char* end = line + std::strlen(line);
        int k = 0;
        for (; p && k < 3; ++k) {
            const auto r = std::from_chars(p + 1, end, xyz[k]);
            if (r.ec != std::errc()) break;
            p = r.ptr < end && *r.ptr == ',' ? r.ptr : nullptr;
        }
        if (k == 3) input.emplace_back(xyz[0], xyz[1]);
    }
    std::fclose(f);
    if (input.size() < 3) return 3;
    CGAL::Delaunay_triangulation_2<Kernel> dt;
    dt.insert(input.begin(), input.end());
    double sum = 0.0;
    int64_t count = 0;
    for (auto face = dt.finite_faces_begin(); face != dt.finite_faces_end(); ++face) {
        for (int i = 0; i < 3; ++i) {
            const Kernel::Point_2& q = face->vertex(i)->point();
            sum += q.x() + q.y();
        }
        ++count;
    }
    return count > 0 && sum == sum ? 0 : 6;
}
#endif

// Runs the two children in turn, state's iterations times, and sets the
// counters.
void PairedRuns(benchmark::State& state, const std::vector<std::string>& engineArgs,
                const std::vector<std::string>& cgalArgs) {
    const std::vector<std::string> env = bench::EnvironmentWith({"QT_QPA_PLATFORM=offscreen"});
    std::vector<double> cpu, peak, otherCpu, otherPeak;
    int round = 0;
    for (auto _ : state) {
        bench::RunFigures ours, other;
        // Alternate which program runs first.
        for (int k = 0; k < 2; ++k) {
            if ((k == 0) == (round % 2 == 0)) {
                ours = bench::RunToEnd(engineArgs, env);
            } else {
#ifdef FERRO_TIN_CGAL
                other = bench::RunToEnd(cgalArgs, env);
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

void BM_TinProcess(benchmark::State& state) {
    const std::string set = std::to_string(state.range(0));
    const std::string n = std::to_string(state.range(1));
    PairedRuns(state, {SelfPath(), "--engine", set, n}, {SelfPath(), "--cgal", set, n});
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

void BM_TinRoute(benchmark::State& state) {
    bench::ScratchFolder folder("tin-route");
    const std::string file = folder.path() + "/points.txt";
    if (folder.path().empty() || !WritePointsFile(int(state.range(0)), state.range(1), state.range(2) != 0, file)) {
        state.SkipWithError("the points file could not be written");
        return;
    }
    PairedRuns(state, {SelfPath(), "--route", file}, {SelfPath(), "--cgal-route", file});
}
BENCHMARK(BM_TinRoute)
    ->ArgNames({"set", "n", "named"})
    ->Args({0, 100000, 1})
    ->Args({0, 1000000, 0})
    ->Args({0, 1000000, 1})
    ->Args({1, 1000000, 1})
    ->Args({2, 1000000, 1})
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

// "--engine set n" and "--cgal set n" are the child processes' work,
// "--route file" and "--cgal-route file" the route's children, "--save set
// n path" and "--save-route file path" the engine's runs with their files
// written, "--points set n named file" writes a set's points file; anything
// else runs the benchmarks.
int main(int argc, char** argv) {
    char self[PATH_MAX] = {};
    const ssize_t len = readlink("/proc/self/exe", self, sizeof self - 1);
    SelfPath() = len > 0 ? std::string(self, size_t(len)) : std::string(argv[0]);
    if (argc == 4 && std::strcmp(argv[1], "--engine") == 0) return RunEngine(std::atoi(argv[2]), std::atoll(argv[3]));
    if (argc == 5 && std::strcmp(argv[1], "--save") == 0)
        return SaveEngine(std::atoi(argv[2]), std::atoll(argv[3]), argv[4]);
    if (argc == 3 && std::strcmp(argv[1], "--route") == 0) return RunEngineRoute(argv[2]);
    if (argc == 4 && std::strcmp(argv[1], "--save-route") == 0) return SaveEngineRoute(argv[2], argv[3]);
    if (argc == 6 && std::strcmp(argv[1], "--points") == 0)
        return WritePointsFile(std::atoi(argv[2]), std::atoll(argv[3]), std::atoi(argv[4]) != 0, argv[5]) ? 0 : 1;
#ifdef FERRO_TIN_CGAL
    if (argc == 4 && std::strcmp(argv[1], "--cgal") == 0) return RunCgal(std::atoi(argv[2]), std::atoll(argv[3]));
    if (argc == 3 && std::strcmp(argv[1], "--cgal-route") == 0) return RunCgalRoute(argv[2]);
#endif
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
