// Seeded random series for demonstration data: the raw 64-bit words of
// std::mt19937_64 mapped to numbers by our own arithmetic, so every library
// and machine gives the same series for a seed.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

namespace charts {

class RanSeries {
public:
    explicit RanSeries(std::uint64_t seed) : engine_(seed) {}
    // The next number in [lo, hi): the word's top 53 bits as a fraction.
    double next(double lo, double hi);
    // n numbers in [lo, hi).
    std::vector<double> getSeries(int n, double lo, double hi);
    // A random walk of n values from start, each step in [minStep, maxStep),
    // kept within [lo, hi].
    std::vector<double> getSeries(int n, double start, double minStep, double maxStep, double lo, double hi);
    // nx by ny numbers in [lo, hi), row by row.
    std::vector<double> get2DSeries(int nx, int ny, double lo, double hi);
    // n times from start, step seconds apart.
    std::vector<double> getDateSeries(int n, double start, double step);

private:
    std::mt19937_64 engine_;
};

// Joins arrays: a working copy that values are inserted into.
class ArrayMath {
public:
    explicit ArrayMath(std::vector<double> values) : values_(std::move(values)) {}
    // Inserts the values before position `at`; -1 (or past the end) appends.
    ArrayMath& insert(const std::vector<double>& values, int at = -1);
    const std::vector<double>& result() const { return values_; }

private:
    std::vector<double> values_;
};

}  // namespace charts
