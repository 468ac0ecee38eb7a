// DrQuadTrans: maps the unit square of parameters (u, v) onto a strictly
// convex quadrilateral and back, by bilinear interpolation of its corners.
// C1 is (0, 0), C2 (1, 0), C3 (1, 1), C4 (0, 1); corners are kept
// counter-clockwise. An engine handle: the tag is its first word.
#pragma once

#include <cstdint>

#include "geometry/CGePoint.h"

class DrQuadTrans {
public:
    static constexpr int32_t kTag = 0x2E0D7A69;

    // The square (0, 0), (100, 0), (100, 100), (0, 100).
    DrQuadTrans();

    // Takes four corners in order round the quadrilateral (either way
    // round). False for a quadrilateral that is not strictly convex (a
    // bow-tie included) or has an edge of 1e-7 or less; the corners stay.
    bool Set(const CGePoint& c1, const CGePoint& c2, const CGePoint& c3, const CGePoint& c4);
    // The drawing point of (u, v); u and v need not lie in [0, 1].
    CGePoint UVtoXY(double u, double v) const;
    // The parameters of a drawing point, which need not lie inside.
    CGePoint XYtoUV(double x, double y) const;
    // True inside or on the quadrilateral.
    bool Contains(double x, double y) const;

    bool IsValid() const { return m_tag == kTag; }
    void Invalidate() { m_tag = 0; }

    const CGePoint& GetCorner(int i) const { return m_corner[i]; }
    bool IsBottomParallelTop() const { return m_bottomParallelTop; }
    bool IsLeftParallelRight() const { return m_leftParallelRight; }

private:
    int32_t m_tag = kTag;
    CGePoint m_corner[4];
    double m_lengthLeft = 0.0;
    double m_angleLeft = 0.0;
    double m_lengthRight = 0.0;
    double m_angleRight = 0.0;
    double m_lengthBottom = 0.0;
    double m_angleBottom = 0.0;
    double m_lengthTop = 0.0;
    double m_angleTop = 0.0;
    bool m_bottomParallelTop = false;
    bool m_leftParallelRight = false;
};
