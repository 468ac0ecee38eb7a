// The length-weighted centre of an outline's edges.
#include "support/OutlineCentroid.h"

#include <cmath>
#include <vector>

// Averages the midpoints of the edges weighted by edge length, so closely spaced vertices on one
// side do not pull the point towards them. Corners (0,0), (4,0), (4,3) have edges 4, 3 and 5,
// which gives (30/12, 12/12) = (2.5, 1).
void OutlineCentroid(const double* x, const double* y, size_t n, double& cx, double& cy) {
    if (n == 0) return;
    std::vector<size_t> kept{0};
    for (size_t i = 1; i < n; ++i) {
        const size_t last = kept.back();
        // The comparison is with the last kept point, so many tiny steps still add a point once
        // together they pass the tolerance.
        if (std::fabs(x[i] - x[last]) > kOutlinePointTolerance || std::fabs(y[i] - y[last]) > kOutlinePointTolerance)
            kept.push_back(i);
    }
    cx = x[0];
    cy = y[0];
    if (kept.size() < 3) return;
    double total = 0.0, sx = 0.0, sy = 0.0;
    for (size_t k = 0; k < kept.size(); ++k) {
        const size_t i = kept[k], next = kept[k + 1 < kept.size() ? k + 1 : 0];
        const double length = std::hypot(x[next] - x[i], y[next] - y[i]);
        total += length;
        sx += length * (x[i] + x[next]) / 2.0;
        sy += length * (y[i] + y[next]) / 2.0;
    }
    // Coincident vertices have no length to weigh by: keep the first point.
    if (total > 0.0) {
        cx = sx / total;
        cy = sy / total;
    }
}
