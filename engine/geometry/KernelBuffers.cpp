// The shared intersection and tessellation buffers, and the Bezier samplers
// that fill the latter.
#include "geometry/IntersectBuffer.h"
#include "geometry/TessBuffer.h"

#include <memory>

// Both buffers are allocated on first use and live until the engine unloads.
CGeIntersectBuffer& IntersectBuffer() {
    // Each call hands back the same object, so a reference kept across another fill sees the new
    // contents.
    static const std::unique_ptr<CGeIntersectBuffer> buffer = std::make_unique<CGeIntersectBuffer>();
    return *buffer;
}

CGeTessBuffer& TessBuffer() {
    static const std::unique_ptr<CGeTessBuffer> buffer = std::make_unique<CGeTessBuffer>();
    return *buffer;
}

namespace {

// The count is checked first because the subtraction is unsigned and would wrap to a huge value if
// count were past the limit. Subtracting instead of adding count and n also avoids overflow for a
// huge n.
bool SampleRoomLeft(uint64_t count, uint64_t n) {
    return count <= kBezierSampleLimit && n <= kBezierSampleLimit - count;
}

}  // namespace

bool AppendCubicBezierPoints(const CGePoint& p0, const CGePoint& p1, const CGePoint& p2, const CGePoint& p3,
                             uint64_t n, uint64_t& count) {
    // A refused call leaves count and the buffer as they were.
    if (!SampleRoomLeft(count, n)) return false;
    CGePoint* out = TessBuffer().points;
    // Writes interior points only, so the caller supplies both ends: n = 4 appends t = 0.25, 0.5
    // and 0.75, while n = 0 or 1 appends nothing and still returns true.
    for (uint64_t i = 1; i < n; ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(n);
        const double s = 1.0 - t;
        // The weights sum to 1; at t = 0.5 they are 0.125, 0.375, 0.375 and 0.125.
        const double w0 = s * s * s;
        const double w1 = 3.0 * t * s * s;
        const double w2 = 3.0 * t * t * s;
        const double w3 = t * t * t;
        out[count++] = {w0 * p0.x + w1 * p1.x + w2 * p2.x + w3 * p3.x, w0 * p0.y + w1 * p1.y + w2 * p2.y + w3 * p3.y};
    }
    return true;
}

bool AppendQuadraticBezierPoints(const CGePoint& p0, const CGePoint& p1, const CGePoint& p2, uint64_t n,
                                 uint64_t& count) {
    if (!SampleRoomLeft(count, n)) return false;
    CGePoint* out = TessBuffer().points;
    // As in the cubic sampler, n - 1 interior points are added and the ends are left out.
    for (uint64_t i = 1; i < n; ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(n);
        const double s = 1.0 - t;
        const double w0 = s * s;
        const double w1 = 2.0 * t * s;
        const double w2 = t * t;
        out[count++] = {w0 * p0.x + w1 * p1.x + w2 * p2.x, w0 * p0.y + w1 * p1.y + w2 * p2.y};
    }
    return true;
}
