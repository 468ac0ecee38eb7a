// CGeEllipse: an ellipse or elliptic arc, the geometric base of the ellipse
// entity. Start and included angles are polar angles measured about the
// centre on the unrotated ellipse; an included angle of 0 is a full ellipse.
#pragma once

#include <cstdint>

#include "geometry/CGePoint.h"

class CGePolyline;
struct CGeRect;

struct CGeEllipse {
    double a = 0.0;          // semi-axis along the ellipse's own x axis
    double b = 0.0;          // the other semi-axis
    double rotation = 0.0;   // direction of the ellipse's own x axis
    double start = 0.0;      // polar start angle on the unrotated ellipse
    double included = 0.0;   // signed; 0 = full ellipse
    double cx = 0.0;
    double cy = 0.0;
    bool sector = false;     // closed through the centre
    bool axisOrder = false;  // keep a as the major semi-axis (a >= b)

    CGePoint GetCenter() const { return {cx, cy}; }
    bool IsFull() const { return included == 0.0; }

    // The point at polar angle t (on the unrotated ellipse), rotated and
    // placed at the centre.
    CGePoint GetPointAt(double t) const;
    // Stores the included angle; magnitudes below 0.001 or within 0.001 of a
    // full turn make a full ellipse (start 0, no sector).
    void SetSweep(double includedAngle);
    // Sets the whole ellipse; false when a semi-axis is not above 0 (the
    // centre, rotation and angles are stored all the same).
    bool Set(const CGePoint& centre, double semiA, double semiB, double rot, double startAngle,
             double includedAngle);
    double GetEndAngle() const;
    // pi a b for a full ellipse, 0 for an elliptic arc.
    double GetArea() const;
    double GetLength() const;
    // Angle at the centre from the start point to p, in the arc's direction,
    // times a.
    double GetAngleLengthTo(const CGePoint& p) const;
    void Extend(double length);
    bool ContainsAngle(const CGePoint& p) const;
    void GetExtents(CGeRect& out) const;
    bool HitRect(const CGeRect& rect) const;
    // True when p lies inside the ellipse's 64-point outline.
    bool ContainsPoint(const CGePoint& p) const;

    // Points of the ellipse or arc from the unit-circle table: n = 16, 32,
    // 64, 128, 256 or 512 points per full turn (other counts mean 64), plus
    // the end point and, for a sector, the centre. out needs room for
    // kEllipseMaxPoints. Returns the count.
    uint64_t GetPoints(CGePoint* out, int n) const;
    // Replaces list by the ellipse's points (n clamped to 16..512); closed
    // for a full ellipse or a sector of more than 2 points. Returns the
    // point count.
    uint64_t ToVertexList(CGePolyline& list, int n) const;
};

constexpr uint64_t kEllipseMaxPoints = 514;
