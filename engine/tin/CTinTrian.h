// CTinTrian: one triangle of the terrain model over three of its points, with
// the plane through them, its normal, bounding box, elevation range and
// centroid, recomputed whenever the triangle is made or changed.
#pragma once

#include <cstdint>

#include "base/CWvObject.h"
#include "tin/CTinPoint.h"

struct CGeLine;
class CTinModel;

class CTinTrian : public CWvObject {
public:
    CTinTrian(CTinPoint* a, CTinPoint* b, CTinPoint* c);

    CTinTrian* Next() const { return static_cast<CTinTrian*>(m_next); }

    // Plane, normal, box, elevation range, centroid and flat mark from the
    // three points.
    void Update();
    // Exchanges the second and third point (geometry recomputed).
    void Flip();

    bool HasPoint(const CTinPoint* p) const { return p && (m_p[0] == p || m_p[1] == p || m_p[2] == p); }
    bool HasEdge(const CTinPoint* p, const CTinPoint* q) const { return p != q && HasPoint(p) && HasPoint(q); }
    // Elevation of the plane at (x, y).
    double ZAt(double x, double y) const { return z0 + A * (y - y0) - B * (x - x0); }
    // Strictly inside: a position on an edge line is not.
    bool Contains(double x, double y) const;
    // Inclusive bounding-box test.
    bool BoxContains(double x, double y) const { return x >= xmin && x <= xmax && y >= ymin && y <= ymax; }
    // The segment along which the level cuts the triangle; false, segment
    // zeroed, when it does not.
    bool CutAtLevel(double level, CGeLine& segment) const;
    // Signed area, positive for counter-clockwise points (y up).
    double SignedArea() const;

    double x0 = 0.0, y0 = 0.0, z0 = 0.0;
    double A = 0.0, B = 0.0;      // z(x, y) = z0 + A (y - y0) - B (x - x0)
    double nx = 0.0, ny = 0.0, nz = 0.0;
    double xmin = 0.0, ymin = 0.0, xmax = 0.0, ymax = 0.0;
    double zmin = 0.0, zmax = 0.0;
    double cx = 0.0, cy = 0.0, cz = 0.0;
    uint8_t m_flat = 1;
    int64_t m_index = 0;
    uint8_t m_marks = 0;          // bit 0: selected or visible, deletion passes
    CTinPoint* m_p[3] = {};
    void* m_drawFlags = nullptr;  // written by the window's terrain drawing
    uint8_t m_gridMark = 0;
    const CTinModel* m_owner = nullptr;  // the model whose list holds the triangle
};
