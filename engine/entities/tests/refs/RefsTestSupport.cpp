/*
 * Computes where two line segments meet and leaves the point in the shared intersection buffer,
 * whose count is reset first so that a failed pair leaves no old result.
 */
#include "RefsTestSupport.h"

#include "geometry/IntersectBuffer.h"

int LinePairIntersector::Intersect(const DrDbEntity& a, const DrDbEntity& b, int) {
    CGeLine la, lb;
    CGeIntersectBuffer& buffer = IntersectBuffer();
    buffer.count = 0;
    if (!a.GetSegment(la) || !b.GetSegment(lb)) return 0;
    CGePoint p;
    if (!IntersectSegments(la, lb, p, 0)) return 0;
    buffer.points[0] = p;
    buffer.count = 1;
    return 1;
}
