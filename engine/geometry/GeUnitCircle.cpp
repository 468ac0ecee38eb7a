// The unit-circle table and the point generator over it.
#include "geometry/GeUnitCircle.h"

#include <array>
#include <cmath>

#include "geometry/GeAngle.h"

namespace {

// The table keeps angles to 13 decimals and cosines and sines to 14, as the
// engine has always stored them; the extended-precision pi makes the
// near-zero entries carry the sign they always had (cosine of entry 128 and
// sine of entry 256 are -0.0).
std::array<CGeUnitCircleEntry, kUnitCircleEntries> BuildTable() {
    std::array<CGeUnitCircleEntry, kUnitCircleEntries> table{};
    const long double pi = 3.141592653589793238462643383279502884L;
    for (int k = 0; k < kUnitCircleEntries; ++k) {
        const long double a = 2.0L * pi * k / kUnitCircleEntries;
        table[k].angle = static_cast<double>(std::round(a * 1e13L)) / 1e13;
        table[k].cosine = static_cast<double>(std::round(std::cos(a) * 1e14L)) / 1e14;
        table[k].sine = static_cast<double>(std::round(std::sin(a) * 1e14L)) / 1e14;
    }
    return table;
}

const std::array<CGeUnitCircleEntry, kUnitCircleEntries>& Table() {
    static const std::array<CGeUnitCircleEntry, kUnitCircleEntries> table = BuildTable();
    return table;
}

constexpr double kFullTurnLimit = 6.283;
constexpr double kRatioLimit = 1000.0;

}  // namespace

const CGeUnitCircleEntry& UnitCircleEntry(int k) { return Table()[static_cast<size_t>(k)]; }

uint64_t GetUnitCirclePoints(const CGeArcPoints& r, CGePoint* out) {
    const auto& table = Table();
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
