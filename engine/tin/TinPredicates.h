// Exact orientation and in-circle signs for the terrain model's geometry.
// A floating-point evaluation answers when its error bound allows; otherwise
// the determinant is evaluated exactly in expansion arithmetic (sums of
// non-overlapping doubles), so the sign is right for any doubles, at any
// scale or offset of the coordinates.
#pragma once

#include <cmath>

// The filters are inline (they decide nearly every call); what they leave is
// settled out of line.
constexpr double kTinEps = 0x1p-53;  // half an ulp of 1
int TinOrientRest(double ax, double ay, double bx, double by, double cx, double cy, double det);
int TinInCircleRest(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy, double det,
                    double permanent);

// +1 when c lies left of the directed line a -> b (a, b, c counter-clockwise
// with y up), -1 right, 0 on the line.
inline int TinOrient(double ax, double ay, double bx, double by, double cx, double cy) {
    const double left = (ax - cx) * (by - cy);
    const double right = (ay - cy) * (bx - cx);
    const double det = left - right;
    double sum;
    if (left > 0.0) {
        if (right <= 0.0) return (det > 0.0) - (det < 0.0);
        sum = left + right;
    } else if (left < 0.0) {
        if (right >= 0.0) return (det > 0.0) - (det < 0.0);
        sum = -left - right;
    } else {
        return (det > 0.0) - (det < 0.0);
    }
    const double bound = (3.0 + 16.0 * kTinEps) * kTinEps * sum;
    if (det > bound) return 1;
    if (-det > bound) return -1;
    return TinOrientRest(ax, ay, bx, by, cx, cy, det);
}

// For a, b, c counter-clockwise: +1 when d lies inside their circle, -1
// outside, 0 on it (the sign flips for a clockwise a, b, c).
inline int TinInCircle(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy) {
    const double adx = ax - dx, bdx = bx - dx, cdx = cx - dx;
    const double ady = ay - dy, bdy = by - dy, cdy = cy - dy;
    const double bdxcdy = bdx * cdy, cdxbdy = cdx * bdy;
    const double alift = adx * adx + ady * ady;
    const double cdxady = cdx * ady, adxcdy = adx * cdy;
    const double blift = bdx * bdx + bdy * bdy;
    const double adxbdy = adx * bdy, bdxady = bdx * ady;
    const double clift = cdx * cdx + cdy * cdy;
    const double det = alift * (bdxcdy - cdxbdy) + blift * (cdxady - adxcdy) + clift * (adxbdy - bdxady);
    const double permanent = (std::fabs(bdxcdy) + std::fabs(cdxbdy)) * alift +
                             (std::fabs(cdxady) + std::fabs(adxcdy)) * blift +
                             (std::fabs(adxbdy) + std::fabs(bdxady)) * clift;
    const double bound = (10.0 + 96.0 * kTinEps) * kTinEps * permanent;
    if (det > bound) return 1;
    if (-det > bound) return -1;
    return TinInCircleRest(ax, ay, bx, by, cx, cy, dx, dy, det, permanent);
}
