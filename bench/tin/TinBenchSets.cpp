/*
 * Makes the terrain benchmark's points and reads the process's memory figures from Linux's /proc.
 * Fixed seeds give each caller the same points for the same set and n, which makes rows of
 * different programs comparable. For memory, a caller resets the peak, keeps the returned size as
 * its start, does its work and then reads the peak.
 */
#include "TinBenchSets.h"

#include <malloc.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>

namespace {

constexpr double kSide = 1000.0;

double Height(double x, double y) { return 50.0 * std::sin(x / 97.0) * std::cos(y / 131.0) + 0.01 * x; }

// The key includes the colon. The figure is in kB, and stoll skips the blanks before it and stops
// at the unit: 2048 kB gives 2,097,152. The result is 0 if no line matches.
int64_t StatusBytes(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string k = key;
    while (std::getline(in, line)) {
        if (line.compare(0, k.size(), k) == 0) return std::stoll(line.substr(k.size())) * 1024;
    }
    return 0;
}

}  // namespace

std::vector<TinBenchPoint> TinBenchSet(int set, int64_t n) {
    std::vector<TinBenchPoint> pts;
    pts.reserve(static_cast<size_t>(n));
    if (set == 1 || set == 2) {
        // An n that is not a square is rounded to the nearest side: 100,000 gives 316 x 316 =
        // 99,856 points.
        const int64_t side = static_cast<int64_t>(std::llround(std::sqrt(static_cast<double>(n))));
        std::mt19937_64 rng(7);
        std::uniform_real_distribution<double> jitter(-0.25, 0.25);
        for (int64_t i = 0; i < side; ++i) {
            for (int64_t j = 0; j < side; ++j) {
                double x = static_cast<double>(i), y = static_cast<double>(j);
                if (set == 2) {
                    // Moves of at most a quarter keep grid neighbours at least half a unit apart
                    // along their axis, so no points coincide.
                    x += jitter(rng);
                    y += jitter(rng);
                }
                pts.push_back({x, y, Height(x, y)});
            }
        }
        return pts;
    }
    std::mt19937_64 rng(42);
    std::uniform_real_distribution<double> u(0.0, kSide);
    for (int64_t i = 0; i < n; ++i) {
        const double x = u(rng), y = u(rng);
        pts.push_back({x, y, Height(x, y)});
    }
    return pts;
}

int64_t TinResetPeak() {
    // Hands freed heap pages back to the system first, so that leftovers of earlier work do not
    // raise the starting size.
    malloc_trim(0);
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
    return StatusBytes("VmRSS:");
}

int64_t TinPeakBytes() { return StatusBytes("VmHWM:"); }
