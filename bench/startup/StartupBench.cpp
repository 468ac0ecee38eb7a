// A host's start-up: loading libDraftelCore.so and its first drInitialize,
// each iteration in a fresh process, as a host starts. The time is that of
// drInitialize; the counters are the process's memory after the load, its
// peak inside drInitialize and what it holds after it, in MiB.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "DraftelCore.h"

namespace {

struct Figures {
    double loadSeconds = 0, initSeconds = 0;
    double loadedMiB = 0, peakMiB = 0, afterMiB = 0;
    int ok = 0;
};

// A field of /proc/self/status in MiB ("VmRSS", "VmHWM").
double StatusMiB(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(in, line))
        if (line.compare(0, key.size(), key) == 0) return std::strtod(line.c_str() + key.size(), nullptr) / 1024.0;
    return 0;
}

// The peak resident size starts again from the current one.
void ResetPeak() {
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

double Since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

Figures RunChild() {
    Figures f;
    const auto loadStart = std::chrono::steady_clock::now();
    void* library = dlopen(DRAFTELCORE_FILE, RTLD_NOW | RTLD_LOCAL);
    if (!library) return f;
    auto initialize = reinterpret_cast<int32_t (*)()>(dlsym(library, "drInitialize"));
    if (!initialize) return f;
    f.loadSeconds = Since(loadStart);
    f.loadedMiB = StatusMiB("VmRSS");
    ResetPeak();
    const auto initStart = std::chrono::steady_clock::now();
    f.ok = initialize();
    f.initSeconds = Since(initStart);
    f.peakMiB = StatusMiB("VmHWM");
    f.afterMiB = StatusMiB("VmRSS");
    return f;
}

// Runs the start-up in a child process and reads its figures from a pipe.
bool StartInChild(Figures& out) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const Figures f = RunChild();
        const ssize_t written = write(fds[1], &f, sizeof f);
        _exit(written == ssize_t(sizeof f) ? 0 : 1);
    }
    close(fds[1]);
    const bool read_ = pid > 0 && read(fds[0], &out, sizeof out) == ssize_t(sizeof out);
    close(fds[0]);
    int status = 0;
    if (pid > 0) waitpid(pid, &status, 0);
    return read_ && out.ok == 1;
}

void BM_HostStartUp(benchmark::State& state) {
    Figures sum;
    for (auto _ : state) {
        Figures f;
        if (!StartInChild(f)) {
            state.SkipWithError("the engine did not start in the child process");
            return;
        }
        state.SetIterationTime(f.initSeconds);
        sum.loadSeconds += f.loadSeconds;
        sum.loadedMiB += f.loadedMiB;
        sum.peakMiB += f.peakMiB;
        sum.afterMiB += f.afterMiB;
    }
    const double n = double(state.iterations());
    state.counters["load_ms"] = 1000.0 * sum.loadSeconds / n;
    state.counters["loaded_MiB"] = sum.loadedMiB / n;
    state.counters["init_peak_MiB"] = sum.peakMiB / n;
    state.counters["after_init_MiB"] = sum.afterMiB / n;
}
BENCHMARK(BM_HostStartUp)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
