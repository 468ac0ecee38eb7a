// CGeRect: the axis-aligned rectangle of the whole engine (extents, views,
// hit rectangles) and the value tests on it. Operations expect
// xmin <= xmax and ymin <= ymax.
#pragma once

#include "geometry/CGePoint.h"

struct CGeInsXform;
struct CGeLine;
class CGePolyline;

struct CGeRect {
    double xmin = 0.0;
    double ymin = 0.0;
    double xmax = 0.0;
    double ymax = 0.0;

    // Sets the rectangle spanned by two corners given in any order.
    void SetFromCorners(double x1, double y1, double x2, double y2);

    // True when all four values are exactly 0 (a rectangle that was never set).
    bool IsZero() const { return xmin == 0.0 && ymin == 0.0 && xmax == 0.0 && ymax == 0.0; }
    bool IsNonZero() const { return !IsZero(); }

    // Touching rectangles overlap.
    bool Overlaps(const CGeRect& other) const {
        return xmax >= other.xmin && other.xmax >= xmin && ymax >= other.ymin && other.ymax >= ymin;
    }

    // Grown to hold the other rectangle too.
    void Include(const CGeRect& other) {
        xmin = other.xmin < xmin ? other.xmin : xmin;
        ymin = other.ymin < ymin ? other.ymin : ymin;
        xmax = other.xmax > xmax ? other.xmax : xmax;
        ymax = other.ymax > ymax ? other.ymax : ymax;
    }

    CGePoint GetCenter() const { return {(xmin + xmax) / 2.0, (ymin + ymax) / 2.0}; }
    double GetWidth() const { return xmax - xmin; }
    double GetHeight() const { return ymax - ymin; }

    // True when the segment meets the rectangle's boundary. Horizontal and
    // vertical segments also count when they lie inside; an oblique segment
    // wholly inside meets no edge and gives false.
    bool IntersectsSegment(const CGeLine& segment) const;

    // True when any segment of the vertex list, or the closing segment of a
    // closed list, meets the rectangle; false below two vertices.
    bool IntersectsPolyline(const CGePolyline& list) const;

    // Scales about the centre by k; nothing for k <= 0.
    void Scale(double k);

    // The bounding rectangle of this rectangle's corners carried through an
    // insertion transform chain.
    void GetTransformedExtents(const CGeInsXform* chain, CGeRect& out) const;
};
