// Values between the points of a grid: z row by row for each y, x fastest.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace charts {

// Bilinear interpolation of z at (x, y); points outside take the nearest
// edge's value. xs and ys hold at least two values each, ascending or
// descending, and zs holds xs.size() * ys.size() values.
inline double GridBilinear(const std::vector<double>& xs, const std::vector<double>& ys, const std::vector<double>& zs,
                           double x, double y) {
    auto locate = [](const std::vector<double>& a, double v, std::size_t* i, double* t) {
        const bool up = a.back() >= a.front();
        std::size_t k = 0;
        while (k + 2 < a.size() && (up ? v > a[k + 1] : v < a[k + 1])) ++k;
        const double d = a[k + 1] - a[k];
        *i = k;
        *t = d != 0 ? std::clamp((v - a[k]) / d, 0.0, 1.0) : 0;
    };
    std::size_t i, j;
    double tx, ty;
    locate(xs, x, &i, &tx);
    locate(ys, y, &j, &ty);
    const std::size_t nx = xs.size();
    return (zs[j * nx + i] * (1 - tx) + zs[j * nx + i + 1] * tx) * (1 - ty) +
           (zs[(j + 1) * nx + i] * (1 - tx) + zs[(j + 1) * nx + i + 1] * tx) * ty;
}

}  // namespace charts
