// The point sets of the terrain benchmark and the peak-memory counter its
// rows share with the reference rows.
#pragma once

#include <cstdint>
#include <vector>

struct TinBenchPoint {
    double x, y, z;
};

// Set 0: n uniform random points in a square of side 1000; set 1: the
// integer grid of side sqrt(n) (n = 1,000,000: 1000 x 1000); set 2: that
// grid with each point moved by up to a quarter unit on each axis.
std::vector<TinBenchPoint> TinBenchSet(int set, int64_t n);

// Resets the process's peak resident size (Linux clear_refs) and returns
// the resident size now, in bytes; TinPeakBytes() is the peak since.
int64_t TinResetPeak();
int64_t TinPeakBytes();
