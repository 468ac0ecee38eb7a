// Probing a polygon through a grid of its edges.
#include "geometry/PolygonProbe.h"

#include <algorithm>
#include <cmath>

namespace {

// Below this many vertices a scan of every edge is as quick.
constexpr size_t kGridVertices = 256;
// Edges may fill at most this many cells a vertex; more falls back to scans.
constexpr int64_t kCellsPerVertex = 64;

}  // namespace

PolygonProbe::PolygonProbe(const std::vector<CGePoint>& polygon, double tolerance)
    : m_poly(polygon), m_tolerance(tolerance) {
    const size_t n = polygon.size();
    if (n < kGridVertices || n > UINT32_MAX / 2) return;
    double x1 = polygon[0].x, y1 = polygon[0].y, x2 = x1, y2 = y1;
    for (const CGePoint& p : polygon) {
        x1 = std::min(x1, p.x), x2 = std::max(x2, p.x);
        y1 = std::min(y1, p.y), y2 = std::max(y2, p.y);
    }
    const double w = x2 - x1 + 2 * tolerance, h = y2 - y1 + 2 * tolerance;
    if (!std::isfinite(w) || !std::isfinite(h) || !(w > 0) || !(h > 0)) return;
    // About one cell a vertex, square where the extents allow.
    const double side = std::sqrt(w * h / double(n));
    m_cols = std::clamp<int64_t>(int64_t(std::ceil(w / side)), 1, int64_t(n));
    m_rows = std::clamp<int64_t>(int64_t(std::ceil(h / side)), 1, int64_t(n));
    m_x0 = x1 - tolerance, m_y0 = y1 - tolerance;
    m_cellW = w / double(m_cols), m_cellH = h / double(m_rows);
    const auto cellX = [&](double x) { return std::clamp<int64_t>(int64_t((x - m_x0) / m_cellW), 0, m_cols - 1); };
    const auto cellY = [&](double y) { return std::clamp<int64_t>(int64_t((y - m_y0) / m_cellH), 0, m_rows - 1); };
    // Two passes over the edges: count the cells' edges, then fill them.
    std::vector<uint32_t> count(size_t(m_cols * m_rows) + 1, 0);
    int64_t total = 0;
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < n; ++i) {
            const CGePoint& a = polygon[i == 0 ? n - 1 : i - 1];
            const CGePoint& b = polygon[i];
            const int64_t c1 = cellX(std::min(a.x, b.x) - tolerance), c2 = cellX(std::max(a.x, b.x) + tolerance);
            const int64_t r1 = cellY(std::min(a.y, b.y) - tolerance), r2 = cellY(std::max(a.y, b.y) + tolerance);
            if (pass == 0) {
                total += (c2 - c1 + 1) * (r2 - r1 + 1);
                if (total > kCellsPerVertex * int64_t(n)) return;
            }
            for (int64_t r = r1; r <= r2; ++r)
                for (int64_t c = c1; c <= c2; ++c) {
                    const size_t cell = size_t(r * m_cols + c);
                    if (pass == 0)
                        ++count[cell];
                    else
                        m_edges[m_first[cell] + --count[cell]] = uint32_t(i);
                }
        }
        if (pass == 0) {
            m_first.assign(count.size(), 0);
            uint32_t at = 0;
            for (size_t cell = 0; cell < count.size(); ++cell) {
                m_first[cell] = at;
                at += count[cell];
            }
            m_edges.assign(at, 0);
            // Fill each cell from its end back to its start.
            for (size_t cell = 0; cell + 1 < count.size(); ++cell) count[cell] = m_first[cell + 1] - m_first[cell];
        }
    }
    m_seen.assign(n, 0);
    m_grid = true;
}

bool PolygonProbe::OnEdge(const CGePoint& p, uint32_t edge) const {
    const CGePoint& a = m_poly[edge == 0 ? m_poly.size() - 1 : edge - 1];
    const CGePoint& b = m_poly[edge];
    const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
    const double t = l2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l2, 0.0, 1.0) : 0.0;
    return PointDistance(p, CGePoint{a.x + dx * t, a.y + dy * t}) <= m_tolerance;
}

bool PolygonProbe::Crosses(const CGePoint& p, uint32_t edge, int direction) const {
    const CGePoint& j = m_poly[edge == 0 ? m_poly.size() - 1 : edge - 1];
    const CGePoint& i = m_poly[edge];
    if (direction < 2) {
        if ((i.y > p.y) == (j.y > p.y)) return false;
        const double x = i.x + (p.y - i.y) * (j.x - i.x) / (j.y - i.y);
        return direction == 0 ? x > p.x : x < p.x;
    }
    if ((i.x > p.x) == (j.x > p.x)) return false;
    const double y = i.y + (p.x - i.x) * (j.y - i.y) / (j.x - i.x);
    return direction == 2 ? y > p.y : y < p.y;
}

bool PolygonProbe::Scan(const CGePoint& p) const {
    bool inside = false;
    for (uint32_t e = 0; e < m_poly.size(); ++e) {
        if (OnEdge(p, e)) return true;
        if (Crosses(p, e, 0)) inside = !inside;
    }
    return inside;
}

bool PolygonProbe::InsideOrOnEdge(const CGePoint& p) {
    if (m_poly.size() < 2) return false;
    if (!m_grid) return Scan(p);
    const double fx = (p.x - m_x0) / m_cellW, fy = (p.y - m_y0) / m_cellH;
    // Outside the grid is outside the polygon and farther than the tolerance.
    if (!(fx >= 0 && fy >= 0 && fx < double(m_cols) && fy < double(m_rows))) return false;
    const int64_t c = int64_t(fx), r = int64_t(fy);
    const size_t own = size_t(r * m_cols + c);
    for (uint32_t k = m_first[own]; k < m_first[own + 1]; ++k)
        if (OnEdge(p, m_edges[k])) return true;
    // The ray along the fewest cells to the edge of the grid.
    const int64_t ways[4] = {m_cols - c, c + 1, m_rows - r, r + 1};
    const int direction = int(std::min_element(ways, ways + 4) - ways);
    if (++m_query == 0) {
        std::fill(m_seen.begin(), m_seen.end(), 0);
        m_query = 1;
    }
    bool inside = false;
    for (int64_t step = 0; step < ways[direction]; ++step) {
        const int64_t cc = direction == 0 ? c + step : direction == 1 ? c - step : c;
        const int64_t rr = direction == 2 ? r + step : direction == 3 ? r - step : r;
        const size_t cell = size_t(rr * m_cols + cc);
        for (uint32_t k = m_first[cell]; k < m_first[cell + 1]; ++k) {
            const uint32_t e = m_edges[k];
            if (m_seen[e] == m_query) continue;
            m_seen[e] = m_query;
            if (Crosses(p, e, direction)) inside = !inside;
        }
    }
    return inside;
}
