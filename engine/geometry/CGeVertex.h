// CGeVertex: one vertex of a vertex list (CGePolyline). Besides the point it
// carries what producers attach: a small kind code, a value (bulge, width or
// curve parameter), an opaque user pointer, and the length along the list
// from its first vertex (filled only by code that needs it).
#pragma once

#include <cstdint>

#include "base/CWvObject.h"
#include "geometry/CGePoint.h"

class CGeVertex : public CWvObject {
public:
    CGeVertex() : CWvObject(0, 0, 0) {}
    CGeVertex(const CGePoint& p, int32_t k, double v, void* u)
        : CWvObject(0, 0, 0), x(p.x), y(p.y), kind(k), value(v), user(u) {}

    CGeVertex* Next() const { return static_cast<CGeVertex*>(m_next); }
    CGeVertex* Prev() const { return static_cast<CGeVertex*>(m_prev); }
    CGePoint GetPoint() const { return {x, y}; }
    void SetPoint(const CGePoint& p) {
        x = p.x;
        y = p.y;
    }

    double x = 0.0;
    double y = 0.0;
    int32_t kind = 0;        // producer's code, 0 by default
    double value = 0.0;      // bulge, width or parameter, 0 by default
    void* user = nullptr;    // opaque to the kernel
    double distance = 0.0;   // length along the list up to this vertex
};
