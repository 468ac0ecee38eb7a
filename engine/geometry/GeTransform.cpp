// Point-array transforms and affine transform chains.
#include "geometry/GeTransform.h"

#include "geometry/CGeLine.h"
#include "geometry/GeAngle.h"

// Turns, mirrors and shifts points in place, and runs a point through a chain of affine items.
void RotatePoints(CGePoint* points, uint64_t n, const CGePoint& centre, double angle) {
    for (uint64_t i = 0; i < n; ++i) RotatePoint(points[i], centre, angle);
}

void RotatePlacement(CGePoint& at, double& direction, const CGePoint* base, double angle) {
    RotatePoint(at, base ? *base : CGePoint{}, angle);
    direction = NormalizeAngle(direction + angle);
}

void MirrorPlacement(CGePoint& at, double& direction, const CGeLine& line, double reach) {
    // far must be taken before at is mirrored, as it is measured from the old position. A reach of
    // 0 would make both images coincide and the direction 0.
    CGePoint far = GetPolarPoint(at, direction, reach);
    MirrorPoint(at, line);
    MirrorPoint(far, line);
    direction = NormalizeAngle(::GetAngle(at, far));
}

void TranslatePoints(CGePoint* points, uint64_t n, double dx, double dy) {
    for (uint64_t i = 0; i < n; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
}

void ApplyTransformChain(const CWvList& chain, CGePoint& p) {
    // With a shift by (1, 0) first in the list and a doubling last, (1, 1) becomes (2, 2), then
    // (3, 2).
    for (const CWvObject* item = chain.GetTail(); item; item = item->m_prev) {
        p = static_cast<const CGeAffineItem*>(item)->Apply(p);
    }
}
