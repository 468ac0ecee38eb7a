// The program at rest: ferrolux started on the X server named by DISPLAY
// with empty settings (a fresh HOME and XDG folders), measured when it first
// goes idle (no CPU time spent for 2 s): the time to that point, the CPU
// time, the peak resident memory (VmHWM) and what it holds at rest (VmRSS).
// With LibreCAD on PATH (or FERRO_LIBRECAD naming it), each run is paired
// with LibreCAD's start on the same display, the two alternately; the
// counters are medians.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ChildRuns.h"

namespace {

constexpr double kQuietSeconds = 2.0;

struct AtRest {
    std::vector<double> wall, cpu, peak, rest;
    void Add(const bench::RunFigures& f, double restMiB) {
        wall.push_back(f.wallSeconds);
        cpu.push_back(f.cpuSeconds);
        peak.push_back(f.peakMiB);
        rest.push_back(restMiB);
    }
    void Report(benchmark::State& state, const std::string& prefix) const {
        state.counters[prefix + "idle_s"] = bench::Median(wall);
        state.counters[prefix + "cpu_s"] = bench::Median(cpu);
        state.counters[prefix + "VmHWM_MiB"] = bench::Median(peak);
        state.counters[prefix + "VmRSS_MiB"] = bench::Median(rest);
    }
};

bench::RunFigures StartToIdle(const std::string& program, double& restMiB) {
    const bench::ScratchFolder home("home");
    const std::vector<std::string> env = bench::EnvironmentWith(
        {"HOME=" + home.path(), "XDG_CONFIG_HOME=" + home.path() + "/.config",
         "XDG_DATA_HOME=" + home.path() + "/.local/share", "XDG_CACHE_HOME=" + home.path() + "/.cache"});
    return bench::RunToIdle({program}, env, kQuietSeconds, restMiB);
}

void BM_StartToIdle(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        state.SkipWithError("no DISPLAY: start an X server (Xvfb) first");
        return;
    }
    const char* named = std::getenv("FERRO_LIBRECAD");
    const std::string librecad = bench::FindProgram(named && *named ? named : "librecad");
    AtRest ours, other;
    int round = 0;
    for (auto _ : state) {
        for (int k = 0; k < 2; ++k) {
            double restMiB = 0;
            if ((k == 0) == (round % 2 == 0)) {
                const bench::RunFigures f = StartToIdle(FERROLUX_FILE, restMiB);
                if (!f.ok) {
                    state.SkipWithError("ferrolux did not come to rest");
                    return;
                }
                state.SetIterationTime(f.wallSeconds);
                ours.Add(f, restMiB);
            } else if (!librecad.empty()) {
                const bench::RunFigures f = StartToIdle(librecad, restMiB);
                if (f.ok) other.Add(f, restMiB);
            }
        }
        ++round;
    }
    ours.Report(state, "");
    if (!other.cpu.empty()) {
        other.Report(state, "librecad_");
        state.counters["hwm_ratio"] = bench::Median(ours.peak) / bench::Median(other.peak);
        state.counters["rss_ratio"] = bench::Median(ours.rest) / bench::Median(other.rest);
    }
}
BENCHMARK(BM_StartToIdle)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
