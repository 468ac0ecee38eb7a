// CGeXline: a construction line (unbounded both ways) or a ray (bounded at
// its base point), as the intersection functions take it: the segment from
// the base point (ray) or from 1e9 behind it (line) to 1e9 ahead of it.
#pragma once

#include <cmath>

#include "geometry/CGeLine.h"
#include "geometry/CGePoint.h"

struct CGeXline {
    double x = 0.0;      // base point
    double y = 0.0;
    double angle = 0.0;  // direction, radians
    bool ray = false;    // bounded at the base point

    // How far the segment form reaches from the base point.
    static constexpr double kReach = 1e9;

    CGeLine GetSegment() const {
        const double dx = std::cos(angle) * kReach;
        const double dy = std::sin(angle) * kReach;
        CGeLine segment{x, y, x + dx, y + dy};
        if (!ray) {
            segment.x1 = x - dx;
            segment.y1 = y - dy;
        }
        return segment;
    }
};
