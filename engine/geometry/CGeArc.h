// CGeArc: a circular arc (radius, start direction, signed included angle,
// centre, sector flag) with its measures, hit tests and constructions. It is
// the geometric base of the arc entity. Constructions write the arc only
// when they succeed and leave the sector flag as it was.
#pragma once

#include <cstdint>

#include "geometry/CGePoint.h"

class CGePolyline;
struct CGeRect;

struct CGeArc {
    double radius = 0.0;
    double start = 0.0;     // direction from the centre to the start point
    double included = 0.0;  // signed: positive counter-clockwise
    double cx = 0.0;
    double cy = 0.0;
    bool sector = false;    // closed through the centre (a pie slice)

    CGePoint GetCenter() const { return {cx, cy}; }
    CGePoint GetStartPoint() const;
    CGePoint GetEndPoint() const;

    // Stores the included angle, reducing magnitudes above 2pi by whole
    // turns; false (nothing stored) for a magnitude of 1e-4 or less.
    bool SetSweep(double includedAngle);
    // Direction of the end point in [0, 2pi].
    double GetEndAngle() const;
    // Direction of travel at the end point.
    double GetEndTangentAngle() const;
    // tan(|included| / 4) with the sign of the included angle.
    double GetBulge() const;
    double GetChordLength() const;
    // Area between the arc and its chord.
    double GetSegmentArea() const;
    // Arc length from the start to the direction of p; the point at that
    // direction on the arc goes to projected when given.
    double GetLengthTo(const CGePoint& p, CGePoint* projected) const;
    // Distance from p to the nearest point of the arc; the point and the arc
    // length up to it go to the outputs that are given.
    double GetNearestPoint(const CGePoint& p, CGePoint* nearest, double* length) const;
    // True when p's direction from the centre lies in the sweep (the start
    // direction counts, the end direction does not).
    bool ContainsAngle(const CGePoint& p) const;
    // Distance from the arc, positive outside a counter-clockwise arc.
    double SignedDistance(const CGePoint& p) const;
    void GetExtents(CGeRect& out) const;
    // Quick: a distance test against the rectangle's centre. Full: the arc's
    // boundary, at 256 points per turn, against the rectangle.
    bool HitRect(const CGeRect& rect, bool quick) const;
    // Lengthens (shortens for negative length) the arc at both ends.
    void Extend(double length);
    // Runs the arc the other way.
    void Reverse();
    // Scales about base; negative factors mirror the arc.
    void Scale(const CGePoint& base, double sx, double sy);

    bool SetCenterStartEnd(const CGePoint& centre, const CGePoint& s, const CGePoint& e, bool clockwise);
    bool SetCenterStartSweep(const CGePoint& centre, const CGePoint& s, double includedAngle);
    bool SetCenterStartChord(const CGePoint& centre, const CGePoint& s, double chord, bool large);
    bool SetStartEndAngle(const CGePoint& s, const CGePoint& e, double includedAngle);
    // Arc of the given length over the chord s-e; false when the length is
    // not above the chord or is beyond what a tangent search can reach.
    bool SetStartEndLength(const CGePoint& s, const CGePoint& e, double length, bool clockwise);
    bool SetStartEndRadius(const CGePoint& s, const CGePoint& e, double r, bool clockwise, bool large);
    bool SetStartEndBulge(const CGePoint& s, double bulge, const CGePoint& e);
    // Arc from s to e leaving s along the tangent direction dir.
    bool SetStartDirEnd(const CGePoint& s, double dir, const CGePoint& e);
    // Arc from s to e whose centre lies on the side of p at p's distance
    // from the chord.
    bool SetStartEndOffset(const CGePoint& s, const CGePoint& e, const CGePoint& p, bool clockwise);
    bool Set3Points(const CGePoint& first, const CGePoint& middle, const CGePoint& last);

    // Points of the arc from the unit-circle table at n = 16, 32, 64, 128,
    // 256 or 512 points per full turn (other counts mean 64), ending exactly
    // at the end point, plus the centre for a sector. Adaptive: an arc that
    // would get fewer than 5 points gets exactly 5. out needs room for
    // kArcMaxPoints. Returns the count.
    uint64_t GetPoints(CGePoint* out, int n, bool adaptive) const;
    // Replaces list by the arc's adaptive points (n clamped to 16..512);
    // closed for a sector of more than 2 points. Returns the point count.
    uint64_t ToVertexList(CGePolyline& list, int n) const;
};

constexpr uint64_t kArcMaxPoints = 514;
