// The raster export of a drawing through the flat API, as a host runs it:
// a process that starts the engine, loads the native file of 1,000,
// 100,000 or 1,000,000 random lines and writes the model space to a
// 2000 x 1500 BMP file with drBlockRasterize. Every run is a fresh process
// of this program ("export" mode); its CPU time and peak memory are the
// figures. With LibreCAD on PATH (or FERRO_LIBRECAD naming it), each run is
// paired with LibreCAD's load of the same lines as DXF and its PDF export
// (dxf2pdf), the two alternately; the counters are medians.
#include <benchmark/benchmark.h>

#include <climits>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "ChildRuns.h"
#include "DraftelCore.h"

namespace {

constexpr int32_t kWidth = 2000;
constexpr int32_t kHeight = 1500;

std::u16string Utf16(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// The lines of a drawing: random short lines in a 10,000 unit square.
template <typename Out>
void ForEachLine(int count, Out out) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> d(0.0, 10000.0);
    for (int i = 0; i < count; ++i) {
        const double x = d(rng), y = d(rng);
        out(x, y, x + d(rng) * 0.01, y + d(rng) * 0.01);
    }
}

bool WriteNative(int count, const std::string& file) {
    if (!drInitialize()) return false;
    DrHandle drawing = drCreateDrawing();
    DrHandle model = drDrwGetObjectByName(drawing, DR_TABLE_BLOCK, u"*Model_Space");
    if (!model) return false;
    ForEachLine(count, [&](double x1, double y1, double x2, double y2) { drBlockAddLine(model, x1, y1, x2, y2); });
    return drDrwSave(drawing, Utf16(file).c_str(), 0, nullptr) == 1;
}

// The same lines as an ASCII DXF file (entities section only), for LibreCAD.
bool WriteDxf(int count, const std::string& file) {
    FILE* f = std::fopen(file.c_str(), "w");
    if (!f) return false;
    std::fputs("0\nSECTION\n2\nENTITIES\n", f);
    ForEachLine(count, [&](double x1, double y1, double x2, double y2) {
        std::fprintf(f, "0\nLINE\n8\n0\n10\n%.9g\n20\n%.9g\n30\n0\n11\n%.9g\n21\n%.9g\n31\n0\n", x1, y1, x2, y2);
    });
    std::fputs("0\nENDSEC\n0\nEOF\n", f);
    return std::fclose(f) == 0;
}

// The host: load the file and export the model space whole.
int Export(const std::string& native, const std::string& bmp) {
    if (!drInitialize()) return 2;
    DrHandle drawing = drCreateDrawing();
    if (!drDrwLoad(drawing, Utf16(native).c_str(), nullptr)) return 3;
    DrHandle model = drDrwGetObjectByName(drawing, DR_TABLE_BLOCK, u"*Model_Space");
    if (!model) return 4;
    return drBlockRasterize(model, Utf16(bmp).c_str(), 0, 0, 0, 0, kWidth, kHeight) == 1 ? 0 : 5;
}

std::string& SelfPath() {
    static std::string path;
    return path;
}

// The files of one drawing size, written once by a child of this program.
struct Drawing {
    bench::ScratchFolder folder{"export"};
    std::string native, dxf;
    bool ok = false;
    explicit Drawing(int count) {
        native = folder.path() + "/lines.qdt";
        dxf = folder.path() + "/lines.dxf";
        const std::vector<std::string> env = bench::EnvironmentWith({"QT_QPA_PLATFORM=offscreen"});
        ok = bench::RunToEnd({SelfPath(), "--write", std::to_string(count), native}, env).ok && WriteDxf(count, dxf);
    }
};

const Drawing& DrawingOf(int count) {
    static std::vector<std::pair<int, std::unique_ptr<Drawing>>> made;
    for (auto& [n, d] : made)
        if (n == count) return *d;
    made.emplace_back(count, std::make_unique<Drawing>(count));
    return *made.back().second;
}

void BM_RasterExport(benchmark::State& state) {
    const int count = int(state.range(0));
    const Drawing& drawing = DrawingOf(count);
    if (!drawing.ok) {
        state.SkipWithError("writing the drawing failed");
        return;
    }
    const std::string bmp = drawing.folder.path() + "/lines.bmp";
    const std::string pdf = drawing.folder.path() + "/lines.pdf";
    const char* named = std::getenv("FERRO_LIBRECAD");
    const std::string librecad = bench::FindProgram(named && *named ? named : "librecad");
    const std::vector<std::string> env = bench::EnvironmentWith({"QT_QPA_PLATFORM=offscreen"});
    std::vector<double> cpu, peak, otherCpu, otherPeak;
    int round = 0;
    for (auto _ : state) {
        bench::RunFigures ours, other;
        // Alternate which program runs first.
        for (int k = 0; k < 2; ++k) {
            if ((k == 0) == (round % 2 == 0)) {
                ours = bench::RunToEnd({SelfPath(), "--export", drawing.native, bmp}, env);
            } else if (!librecad.empty()) {
                other = bench::RunToEnd({librecad, "dxf2pdf", "-o", pdf, drawing.dxf}, env);
            }
        }
        ++round;
        if (!ours.ok) {
            state.SkipWithError("the export failed");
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
        state.counters["librecad_cpu_s"] = bench::Median(otherCpu);
        state.counters["librecad_peak_MiB"] = bench::Median(otherPeak);
        state.counters["cpu_ratio"] = bench::Median(cpu) / bench::Median(otherCpu);
        state.counters["mem_ratio"] = bench::Median(peak) / bench::Median(otherPeak);
    }
}
BENCHMARK(BM_RasterExport)->Arg(1000)->Arg(100000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RasterExport)->Arg(1000000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

// "--write N file" and "--export native bmp" are the child processes' work;
// anything else runs the benchmarks.
int main(int argc, char** argv) {
    char self[PATH_MAX] = {};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    SelfPath() = n > 0 ? std::string(self, size_t(n)) : std::string(argv[0]);
    if (argc == 4 && std::strcmp(argv[1], "--write") == 0) return WriteNative(std::atoi(argv[2]), argv[3]) ? 0 : 1;
    if (argc == 4 && std::strcmp(argv[1], "--export") == 0) return Export(argv[2], argv[3]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
