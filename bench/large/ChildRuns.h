// Programs run from outside, as a user starts them: each run is a process
// of its own, measured by what the system counts for it (CPU time, peak
// resident memory). A comparison program runs beside ours, the two
// alternately, and each figure is the median of the runs.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace bench {

struct RunFigures {
    double cpuSeconds = 0;  // user + system
    double peakMiB = 0;     // peak resident set
    double wallSeconds = 0;
    bool ok = false;
};

inline double Seconds(const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; }

// The median of the values (the mean of the middle two for an even count).
inline double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// argv[0] looked up on PATH when it names no folder; empty when absent.
inline std::string FindProgram(const std::string& name) {
    if (name.find('/') != std::string::npos) return access(name.c_str(), X_OK) == 0 ? name : std::string();
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= folders.size()) {
        const size_t end = std::min(folders.find(':', start), folders.size());
        const std::string candidate = folders.substr(start, end - start) + "/" + name;
        if (end > start && access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return {};
}

// The environment of this process with the given variables replaced.
inline std::vector<std::string> EnvironmentWith(const std::vector<std::string>& set) {
    std::vector<std::string> out;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string key = entry.substr(0, entry.find('=') + 1);
        bool replaced = false;
        for (const std::string& s : set) replaced = replaced || s.compare(0, key.size(), key) == 0;
        if (!replaced) out.push_back(entry);
    }
    out.insert(out.end(), set.begin(), set.end());
    return out;
}

inline pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env, bool quiet) {
    std::vector<char*> argv, envp;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (quiet) {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Runs a program to its end: its CPU time and peak memory; ok when it
// exited with 0.
inline RunFigures RunToEnd(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    RunFigures f;
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = Spawn(args, env, true);
    if (pid <= 0) return f;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return f;
    f.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    f.cpuSeconds = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
    f.peakMiB = double(usage.ru_maxrss) / 1024.0;
    f.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return f;
}

// A field of /proc/<pid>/status in MiB ("VmHWM", "VmRSS").
inline double StatusMiB(pid_t pid, const char* field) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(in, line))
        if (line.compare(0, key.size(), key) == 0) return std::strtod(line.c_str() + key.size(), nullptr) / 1024.0;
    return 0;
}

// User + system CPU seconds of a running process.
inline double CpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    if (close == std::string::npos) return -1;
    // Fields after the command name: state is field 3, utime 14, stime 15.
    std::vector<std::string> fields;
    size_t at = close + 2;
    while (at < text.size() && fields.size() < 13) {
        const size_t end = std::min(text.find(' ', at), text.size());
        fields.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    if (fields.size() < 13) return -1;
    const double tick = double(sysconf(_SC_CLK_TCK));
    return (std::strtod(fields[11].c_str(), nullptr) + std::strtod(fields[12].c_str(), nullptr)) / tick;
}

// Starts a program and waits for its first idle: no CPU time spent for
// `quiet` seconds on end (polled every 50 ms). The figures are taken then:
// wall time from the start to the last CPU time spent, the CPU time, the
// peak resident memory (VmHWM) and the resident memory at rest (VmRSS,
// returned in rest). The program is then ended.
inline RunFigures RunToIdle(const std::vector<std::string>& args, const std::vector<std::string>& env, double quiet,
                            double& restMiB) {
    RunFigures f;
    restMiB = 0;
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = Spawn(args, env, true);
    if (pid <= 0) return f;
    auto since = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    double lastCpu = -1, lastChange = 0;
    while (since() < 120.0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return f;  // it ended by itself
        const double cpu = CpuSeconds(pid);
        if (cpu != lastCpu) {
            lastCpu = cpu;
            lastChange = since();
        } else if (since() - lastChange >= quiet && lastCpu > 0) {
            f.wallSeconds = lastChange;
            f.cpuSeconds = cpu;
            f.peakMiB = StatusMiB(pid, "VmHWM");
            restMiB = StatusMiB(pid, "VmRSS");
            f.ok = true;
            break;
        }
    }
    kill(pid, SIGTERM);
    for (int i = 0; i < 40; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) return f;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return f;
}

// A fresh empty folder under the system's temporary folder, removed with
// everything in it when the object goes.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& tag) {
        std::string pattern = (std::filesystem::temp_directory_path() / ("ferro-bench-" + tag + "-XXXXXX")).string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace bench
