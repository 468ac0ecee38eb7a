// Random series and array joins for demonstration data.
#include "charts/RanSeries.h"

#include <algorithm>

namespace charts {

namespace {
// Series longer than this are cut: the callers draw them.
constexpr int kMaxSeries = 1 << 22;
int Count(int n) { return std::clamp(n, 0, kMaxSeries); }
}  // namespace

double RanSeries::next(double lo, double hi) {
    const double unit = double(engine_() >> 11) * 0x1.0p-53;
    return lo + (hi - lo) * unit;
}

std::vector<double> RanSeries::getSeries(int n, double lo, double hi) {
    std::vector<double> out(std::size_t(Count(n)));
    for (double& v : out) v = next(lo, hi);
    return out;
}

std::vector<double> RanSeries::getSeries(int n, double start, double minStep, double maxStep, double lo, double hi) {
    std::vector<double> out(std::size_t(Count(n)));
    double v = start;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (i > 0) v = std::clamp(v + next(minStep, maxStep), lo, hi);
        out[i] = v;
    }
    return out;
}

std::vector<double> RanSeries::get2DSeries(int nx, int ny, double lo, double hi) {
    const long long n = (long long)Count(nx) * Count(ny);
    return getSeries(int(std::min<long long>(n, kMaxSeries)), lo, hi);
}

std::vector<double> RanSeries::getDateSeries(int n, double start, double step) {
    std::vector<double> out(std::size_t(Count(n)));
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = start + step * double(i);
    return out;
}

ArrayMath& ArrayMath::insert(const std::vector<double>& values, int at) {
    const std::size_t pos = at < 0 || std::size_t(at) > values_.size() ? values_.size() : std::size_t(at);
    values_.insert(values_.begin() + std::ptrdiff_t(pos), values.begin(), values.end());
    return *this;
}

}  // namespace charts
