// PolygonProbe: many points tested against one straight closed polygon,
// each in about constant time: inside by the even-odd rule (an edge crosses
// when the point's coordinate lies in its half-open range), or within a
// tolerance of an edge. A grid of cells over the polygon's extents holds
// each edge in the cells its box (grown by the tolerance) meets; a point
// looks at the edges of its own cell and at those of the cells its ray
// passes on the shortest way out of the extents. The parity of the crossings
// is the same along any ray from a point off the edges.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/CGePoint.h"

class PolygonProbe {
public:
    PolygonProbe(const std::vector<CGePoint>& polygon, double tolerance);

    // True when p lies inside the polygon or within the tolerance of an edge.
    bool InsideOrOnEdge(const CGePoint& p);

private:
    // The whole polygon, edge by edge: for small polygons and for those
    // whose edges would fill too many cells.
    bool Scan(const CGePoint& p) const;
    bool OnEdge(const CGePoint& p, uint32_t edge) const;
    // The edge from vertex edge - 1 (the last for 0) to vertex edge crosses
    // the ray from p along the axis (0 +x, 1 -x, 2 +y, 3 -y).
    bool Crosses(const CGePoint& p, uint32_t edge, int direction) const;

    const std::vector<CGePoint>& m_poly;
    double m_tolerance;
    bool m_grid = false;
    double m_x0 = 0, m_y0 = 0, m_cellW = 1, m_cellH = 1;
    int64_t m_cols = 0, m_rows = 0;
    std::vector<uint32_t> m_first;  // per cell, the start of its edges in m_edges; one more at the end
    std::vector<uint32_t> m_edges;
    std::vector<uint32_t> m_seen;  // per edge, the last query that counted it
    uint32_t m_query = 0;
};
