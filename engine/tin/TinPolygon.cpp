/*
 * Decides whether a position lies inside a closed polygon and which of its edges is near it.
 * Assign replaces the vertices and slices their y range into equal bands, kept as one flat list of
 * edge numbers with a start offset per band. Inside counts the edges crossed to the right of the
 * position within one band, while EdgeNear searches the bands its tolerance reaches. With m_bands
 * at 0 both walk all the edges instead. The bands hold indices into m_points, so the two have to
 * change together.
 */
#include "tin/TinPolygon.h"

#include <algorithm>
#include <cmath>

#include "geometry/CGePolyline.h"

namespace {

// One edge of the test: 0 not counted, 1 toggles, 2 on the boundary.
int EdgeTest(const CGePoint& a, const CGePoint& b, double px, double py, double tolerance) {
    const double x1 = a.x, y1 = a.y, x2 = b.x, y2 = b.y;
    if (!(px <= x1 || px <= x2)) return 0;
    // A horizontal edge satisfies neither range, so y2 - y1 is never zero in the division below.
    if (!((py >= y1 && py < y2) || (py > y2 && py <= y1))) return 0;
    // From (0, 0) to (10, 20) with py = 4 the crossing is 0 + 4 * 10 / 20 = 2. A vertical edge
    // takes x1 as it is, free of rounding.
    const double xi = x1 == x2 ? x1 : x1 + (py - y1) * (x2 - x1) / (y2 - y1);
    if (std::fabs(xi - px) < tolerance) return 2;
    return px < xi ? 1 : 0;
}

// Distance from (px, py) to the segment a-b.
double SegmentDistance(const CGePoint& a, const CGePoint& b, double px, double py) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0.0 ? ((px - a.x) * dx + (py - a.y) * dy) / length2 : 0.0;
    // Holds the nearest point on the segment: for (0, 0) to (10, 0) and the position (13, 4), t
    // drops from 1.3 to 1 and the distance is hypot(3, 4) = 5.
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(px - (a.x + t * dx), py - (a.y + t * dy));
}

}  // namespace

bool TinInsidePolygon(const std::vector<CGePoint>& points, double px, double py, double tolerance) {
    const size_t n = points.size();
    if (n < 3) return false;
    bool inside = false;
    for (size_t i = 0; i < n; ++i) {
        const int r = EdgeTest(points[i == 0 ? n - 1 : i - 1], points[i], px, py, tolerance);
        if (r == 2) return false;
        if (r == 1) inside = !inside;
    }
    return inside;
}

void TinPolygon::Assign(const CGePolyline& outline) {
    std::vector<CGePoint> pts;
    for (CGeVertex* v = outline.GetFirst(); v; v = v->Next()) pts.push_back(v->GetPoint());
    Assign(std::move(pts));
}

void TinPolygon::Assign(std::vector<CGePoint> points) {
    m_points = std::move(points);
    BuildBands();
}

void TinPolygon::BuildBands() {
    m_bands = 0;
    m_bandStart.clear();
    m_bandEdges.clear();
    const size_t n = m_points.size();
    if (n == 0) return;
    m_xmin = m_xmax = m_points[0].x;
    m_ymin = m_ymax = m_points[0].y;
    for (const CGePoint& p : m_points) {
        m_xmin = std::min(m_xmin, p.x);
        m_xmax = std::max(m_xmax, p.x);
        m_ymin = std::min(m_ymin, p.y);
        m_ymax = std::max(m_ymax, p.y);
    }
    const double h = m_ymax - m_ymin;
    if (n < 3 || !std::isfinite(h) || !(h > 0.0)) return;  // plain test
    m_bands = static_cast<int64_t>(std::min<size_t>(n, 1024));
    m_band = h / static_cast<double>(m_bands);
    std::vector<std::pair<int64_t, int64_t>> spans(n);
    m_bandStart.assign(static_cast<size_t>(m_bands + 1), 0);
    for (size_t i = 0; i < n; ++i) {
        const CGePoint& a = m_points[i == 0 ? n - 1 : i - 1];
        const CGePoint& b = m_points[i];
        // Only a NaN can arrive here: an infinite y has made h non-finite above, while min and max
        // pass over a NaN after the first vertex. Such an edge has no y range, so every band lists
        // it.
        if (!std::isfinite(a.y) || !std::isfinite(b.y)) {
            spans[i] = {0, m_bands - 1};
        } else {
            spans[i] = {BandOf(std::min(a.y, b.y)), BandOf(std::max(a.y, b.y))};
        }
        // Counts go in one place late so that the running sum turns them into starts: bands of 2,
        // 1 and 3 edges give 0, 2, 1, 3 and then 0, 2, 3, 6.
        for (int64_t k = spans[i].first; k <= spans[i].second; ++k) ++m_bandStart[static_cast<size_t>(k + 1)];
    }
    for (size_t k = 1; k < m_bandStart.size(); ++k) m_bandStart[k] += m_bandStart[k - 1];
    m_bandEdges.assign(static_cast<size_t>(m_bandStart.back()), 0);
    std::vector<int64_t> fill(m_bandStart.begin(), m_bandStart.end() - 1);
    for (size_t i = 0; i < n; ++i) {
        for (int64_t k = spans[i].first; k <= spans[i].second; ++k) {
            m_bandEdges[static_cast<size_t>(fill[static_cast<size_t>(k)]++)] = static_cast<int64_t>(i);
        }
    }
}

// Needs m_bands above 0. With m_ymin = 0 and four bands of height 2, y = 5 falls in band 2, and
// the top y = 8 computes 4 and is held to 3.
int64_t TinPolygon::BandOf(double y) const {
    const double b = std::floor((y - m_ymin) / m_band);
    if (!(b >= 0.0)) return 0;
    return std::min<int64_t>(m_bands - 1, static_cast<int64_t>(b));
}

bool TinPolygon::Inside(double px, double py, double tolerance) const {
    const size_t n = m_points.size();
    if (n < 3) return false;
    if (m_bands == 0) return TinInsidePolygon(m_points, px, py, tolerance);
    if (!(py >= m_ymin && py <= m_ymax)) return false;
    // One band is enough: BandOf never decreases with y, so an edge whose y range holds py is
    // listed in this band too.
    const int64_t band = BandOf(py);
    bool inside = false;
    for (int64_t k = m_bandStart[static_cast<size_t>(band)]; k < m_bandStart[static_cast<size_t>(band + 1)]; ++k) {
        const size_t i = static_cast<size_t>(m_bandEdges[static_cast<size_t>(k)]);
        const int r = EdgeTest(m_points[i == 0 ? n - 1 : i - 1], m_points[i], px, py, tolerance);
        if (r == 2) return false;
        if (r == 1) inside = !inside;
    }
    return inside;
}

int64_t TinPolygon::EdgeNear(double px, double py, double tolerance) const {
    const size_t n = m_points.size();
    auto near = [&](size_t i) {
        const CGePoint& a = m_points[i == 0 ? n - 1 : i - 1];
        const CGePoint& b = m_points[i];
        // Outside the edge's box widened by the tolerance: not near.
        if (px < std::min(a.x, b.x) - tolerance || px > std::max(a.x, b.x) + tolerance ||
            py < std::min(a.y, b.y) - tolerance || py > std::max(a.y, b.y) + tolerance) {
            return false;
        }
        return SegmentDistance(a, b, px, py) < tolerance;
    };
    if (m_bands == 0) {
        for (size_t i = 0; i < n; ++i)
            if (near(i)) return static_cast<int64_t>(i);
        return -1;
    }
    if (!(py > m_ymin - tolerance && py < m_ymax + tolerance)) return -1;
    // An edge within the tolerance spans a band the tolerance reaches; the
    // lowest such edge is the first.
    int64_t first = -1;
    for (int64_t band = BandOf(py - tolerance); band <= BandOf(py + tolerance); ++band) {
        for (int64_t k = m_bandStart[static_cast<size_t>(band)]; k < m_bandStart[static_cast<size_t>(band + 1)]; ++k) {
            const int64_t e = m_bandEdges[static_cast<size_t>(k)];
            // Bands follow y and not edge number, so a later band may hold a lower edge and the
            // scan goes on after a hit.
            if ((first < 0 || e < first) && near(static_cast<size_t>(e))) first = e;
        }
    }
    return first;
}
