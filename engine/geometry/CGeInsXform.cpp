// Block-insertion transform chains.
#include "geometry/CGeInsXform.h"

#include <algorithm>
#include <limits>

// Carries points from block coordinates outwards through nested insertions and measures how long a
// length becomes on the way. Each level subtracts the base, scales, rotates and then adds the
// insertion point, an order that cannot be changed without moving the result. GetPixelLength sends
// the ends of an axis-aligned length through the chain, so the shifts cancel out, and
// GetSegmentCount rounds its result.
void ApplyInsXform(CGePoint& p, const CGeInsXform* chain) {
    for (const CGeInsXform* level = chain; level; level = level->outer) {
        const double u = (p.x - level->base.x) * level->sx;
        const double v = (p.y - level->base.y) * level->sy;
        p = {u * level->cosA - v * level->sinA + level->insertion.x,
             u * level->sinA + v * level->cosA + level->insertion.y};
    }
}

double GetPixelLength(double length, const CGeInsXform* chain, double step) {
    if (step <= 0.0) return 0.0;
    double scaled = length;
    if (chain) {
        CGePoint origin{0.0, 0.0};
        CGePoint alongX{length, 0.0};
        ApplyInsXform(origin, chain);
        ApplyInsXform(alongX, chain);
        scaled = PointDistance(origin, alongX);
        // Lengths 10 along x and y under scales 1 and 3 become 10 and 30; with step 0.5 the result
        // is 60.
        if (chain->sx != chain->sy) {
            CGePoint alongY{0.0, length};
            ApplyInsXform(alongY, chain);
            scaled = std::max(scaled, PointDistance(origin, alongY));
        }
    }
    return scaled / step;
}

uint64_t GetSegmentCount(double length, const CGeInsXform* chain, double step) {
    if (step <= 0.0) return 0;
    const double count = GetPixelLength(length, chain, step) + 0.5;
    // Also stops NaN, which must not reach the integer conversion.
    if (!(count > 0.0)) return 0;
    if (count >= static_cast<double>(std::numeric_limits<uint64_t>::max())) {
        return std::numeric_limits<uint64_t>::max();
    }
    return static_cast<uint64_t>(count);
}
