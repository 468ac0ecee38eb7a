// TinPolygon: a closed polygon with a band index over y for the terrain
// model's inside test (even-odd, a position within the tolerance of an edge
// crossing is on the boundary and not inside). The bands only pick the edges
// a horizontal ray at py can meet; the answer is that of the plain test over
// all edges.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/CGePoint.h"

class CGePolyline;

class TinPolygon {
public:
    TinPolygon() = default;
    explicit TinPolygon(const CGePolyline& outline) { Assign(outline); }
    void Assign(const CGePolyline& outline);
    void Assign(std::vector<CGePoint> points);

    // Strictly inside; false for polygons of fewer than 3 vertices.
    bool Inside(double px, double py, double tolerance) const;
    // Within the tolerance of an edge (vertices included).
    bool OnEdge(double px, double py, double tolerance) const { return EdgeNear(px, py, tolerance) >= 0; }
    // The first edge (edge i runs from vertex i - 1 to vertex i) within the
    // tolerance of the position, or -1.
    int64_t EdgeNear(double px, double py, double tolerance) const;
    // Strictly inside the polygon's extents.
    bool InsideExtents(double px, double py) const {
        return px > m_xmin && px < m_xmax && py > m_ymin && py < m_ymax;
    }
    const std::vector<CGePoint>& Points() const { return m_points; }

private:
    void BuildBands();
    int64_t BandOf(double y) const;

    std::vector<CGePoint> m_points;
    double m_xmin = 0.0, m_ymin = 0.0, m_xmax = 0.0, m_ymax = 0.0;
    double m_band = 1.0;
    int64_t m_bands = 0;
    std::vector<int64_t> m_bandStart;  // edge lists per band
    std::vector<int64_t> m_bandEdges;  // edge i runs from vertex i - 1 to vertex i
};

// The plain test over all edges, from the last vertex to the first onward.
bool TinInsidePolygon(const std::vector<CGePoint>& points, double px, double py, double tolerance);
