// The engine-wide tessellation buffer: curve tessellators write their points
// here and callers copy them out at once. Fixed capacity, filled without
// allocation. GUI thread only.
//
// Also the Bezier samplers that append to it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "geometry/CGePoint.h"

struct CGeTessBuffer {
    static constexpr size_t kCapacity = 64016;
    CGePoint points[kCapacity];
    uint64_t count = 0;
};

CGeTessBuffer& TessBuffer();

// Samplers refuse a curve piece that would take the buffer past this many
// points.
constexpr uint64_t kBezierSampleLimit = 63989;

// Appends the inner samples B(i/n), i = 1 .. n-1, of a cubic (quadratic)
// Bezier segment at position count of the tessellation buffer and advances
// count. The end points are the caller's. False, with nothing appended,
// when count + n would pass the sample limit.
bool AppendCubicBezierPoints(const CGePoint& p0, const CGePoint& p1, const CGePoint& p2, const CGePoint& p3,
                             uint64_t n, uint64_t& count);
bool AppendQuadraticBezierPoints(const CGePoint& p0, const CGePoint& p1, const CGePoint& p2, uint64_t n,
                                 uint64_t& count);
