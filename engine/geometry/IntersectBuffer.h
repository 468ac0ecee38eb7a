// The engine-wide intersection buffer: the curve intersection functions
// reset it and leave their points in it for the caller to read at once.
// Fixed capacity; nothing is written past it. GUI thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "geometry/CGePoint.h"

struct CGeIntersectBuffer {
    static constexpr size_t kCapacity = 1000;
    CGePoint points[kCapacity];
    uint64_t count = 0;
};

CGeIntersectBuffer& IntersectBuffer();
