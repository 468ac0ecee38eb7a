// CGeCircle: a full circle (radius, centre), the geometric base of the
// circle entity: hit test, tangent lines between two circles, the circle
// through three points, and the crossings of two circles.
#pragma once

#include <cstdint>

#include "geometry/CGePoint.h"

class CGePolyline;
struct CGeRect;

struct CGeCircle {
    double radius = 0.0;
    double cx = 0.0;
    double cy = 0.0;

    CGePoint GetCenter() const { return {cx, cy}; }

    // Quick: a distance test against the rectangle's centre. Full: corners on
    // both sides of the circle, else the circle at 256 points per turn.
    bool HitRect(const CGeRect& rect, bool quick) const;

    // The common tangents of this circle and other as point pairs (each
    // pair: the touching point on this circle, then on the other): 4 points
    // for the two outer tangents, 8 when the inner tangents exist too. False
    // when one circle lies inside the other.
    bool GetTangentLines(const CGeCircle& other, CGePoint out[8], int& count) const;

    // The circle through three distinct points; false when two coincide or
    // the points are collinear.
    bool Set3Points(const CGePoint& first, const CGePoint& second, const CGePoint& third);

    // Crossings with other into the shared intersection buffer (0, 1 or 2
    // points; a pair that misses or overlaps by no more than tangency
    // touches in one); returns the count.
    int IntersectCircle(const CGeCircle& other, double tangency = kGeTolerance) const;

    // Points of the circle from the start angle, clockwise when asked: for
    // n = 8, 16, ..., 512 the table's n points and the first point again;
    // for other counts max(n, 8) points without the closing one. out needs
    // room for kCircleMaxPoints. Returns the count.
    uint64_t GetPoints(CGePoint* out, int n, double startAngle, bool clockwise) const;
    // Replaces list by n points of the circle (n clamped to 8..512), closed.
    void ToVertexList(CGePolyline& list, int n, double startAngle, bool clockwise) const;
};

constexpr uint64_t kCircleMaxPoints = 513;
