// Circle and arc points stepped through the stored unit-circle table.
#include "geometry/GeUnitCircle.h"

#include <cmath>

#include "geometry/GeAngle.h"
#include "geometry/UnitCircleTable.h"

namespace {

// Collects points on the unit circle first, then turns them by start, scales them to the two
// semi-axes, shifts them to the centre and turns them by rotation. The order matters: with unequal
// semi-axes, a turn before scaling moves points along the ellipse, while one after it tilts the
// ellipse.
constexpr double kFullTurnLimit = 6.283;
constexpr double kRatioLimit = 1000.0;

}  // namespace

const CGeUnitCircleEntry& UnitCircleEntry(int k) { return kUnitCircleTable[k]; }

uint64_t GetUnitCirclePoints(const CGeArcPoints& r, CGePoint* out) {
    const CGeUnitCircleEntry* table = kUnitCircleTable;
    // Each of these steps divides 512, so a full circle stays evenly spaced: level 3 gives step 8,
    // 64 points and the closing one.
    const int step = r.level >= 0 && r.level <= 6 ? 1 << r.level : 1;
    const double sign = r.clockwise ? -1.0 : 1.0;
    uint64_t n = 0;
    if (r.sweep == 0.0 || r.sweep < 0.0 || r.sweep > kFullTurnLimit) {
        for (int k = 0; k < kUnitCircleEntries; k += step) out[n++] = {table[k].cosine, sign * table[k].sine};
        out[n++] = {1.0, 0.0};
    } else {
        bool endsOnEntry = false;
        for (int k = 0; k < kUnitCircleEntries; k += step) {
            if (table[k].angle < r.sweep) {
                out[n++] = {table[k].cosine, sign * table[k].sine};
                continue;
            }
            if (table[k].angle == r.sweep) {
                out[n++] = {table[k].cosine, sign * table[k].sine};
                endsOnEntry = true;
            }
            break;
        }
        // A sweep of 0.02 at step 1 takes the entries at 0 and 0.01227, stops at 0.02454 and adds
        // the exact end, three points in all.
        if (!endsOnEntry) out[n++] = {std::cos(r.sweep), sign * std::sin(r.sweep)};
    }

    const CGePoint origin{0.0, 0.0};
    if (r.start != 0.0) {
        for (uint64_t i = 0; i < n; ++i) RotatePoint(out[i], origin, r.start);
    }
    const double ry = r.ratio > 0.0 && r.ratio < kRatioLimit ? r.ratio * r.radius : r.radius;
    for (uint64_t i = 0; i < n; ++i) out[i] = {r.radius * out[i].x + r.cx, ry * out[i].y + r.cy};
    if (r.rotation != 0.0) {
        const CGePoint centre{r.cx, r.cy};
        for (uint64_t i = 0; i < n; ++i) RotatePoint(out[i], centre, r.rotation);
    }
    return n;
}
