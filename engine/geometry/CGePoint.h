// CGePoint: the kernel's plain 2D point, and CItemPoint, a point that can sit
// in a CWvList (point sets, point arrays). Also the engine-wide coordinate
// tolerance under which two points count as one.
#pragma once

#include <cmath>
#include <cstdint>

#include "base/CWvObject.h"

// Two coordinates closer than this (in both x and y) are the same point.
constexpr double kGeTolerance = 1e-7;

struct CGePoint {
    double x = 0.0;
    double y = 0.0;
};

// True when q lies in the square of half-size tol around p (bounds included).
inline bool IsPointNear(const CGePoint& p, const CGePoint& q, double tol) {
    return q.x >= p.x - tol && q.x <= p.x + tol && q.y >= p.y - tol && q.y <= p.y + tol;
}

// True when both coordinate differences are within the kernel tolerance.
inline bool PointsCoincide(const CGePoint& a, const CGePoint& b) {
    return IsPointNear(a, b, kGeTolerance);
}

inline double PointDistance(const CGePoint& a, const CGePoint& b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

// A point as a list item: x, y, a word the point set leaves 0, and a value z
// (the points array keeps the elevation there).
class CItemPoint : public CWvObject {
public:
    CItemPoint(double px, double py, double pz) : CWvObject(0, 0, 0), x(px), y(py), z(pz) {}

    CItemPoint* Next() const { return static_cast<CItemPoint*>(m_next); }
    CGePoint GetPoint() const { return {x, y}; }

    double x = 0.0;
    double y = 0.0;
    int32_t word = 0;
    double z = 0.0;
};
