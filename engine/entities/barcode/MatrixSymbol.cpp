// Module grid tracing and chaining. The edges are indexed by their start
// point, so chaining a large symbol stays linear in the number of edges.
#include "entities/barcode/MatrixSymbol.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "base/CWvList.h"
#include "base/TextHelpers.h"
#include "geometry/CItemPline.h"

namespace {

void TraceGrid(const uint8_t* grid, int columns, int rows, std::vector<ModuleEdge>& edges) {
    auto dark = [&](int r, int c) {
        return r >= 0 && r < rows && c >= 0 && c < columns &&
               (grid[size_t(r) * size_t(columns) + size_t(c)] & kModuleDark) != 0;
    };
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            if (!dark(r, c)) continue;
            const int64_t m = int64_t(r) * columns + c;
            if (!dark(r, c - 1)) edges.push_back({c, -r - 1, c, -r, m});
            if (!dark(r - 1, c)) edges.push_back({c, -r, c + 1, -r, m});
            if (!dark(r, c + 1)) edges.push_back({c + 1, -r, c + 1, -r - 1, m});
            if (!dark(r + 1, c)) edges.push_back({c + 1, -r - 1, c, -r - 1, m});
        }
    }
}

// Edges grouped by start point over the bounding box of all edge points;
// each group keeps list order, and a cursor per point skips used edges.
class EdgeIndex {
public:
    explicit EdgeIndex(const std::vector<ModuleEdge>& edges) {
        m_minX = m_maxX = edges[0].x0;
        m_minY = m_maxY = edges[0].y0;
        for (const ModuleEdge& e : edges) {
            m_minX = std::min({m_minX, e.x0, e.x1});
            m_maxX = std::max({m_maxX, e.x0, e.x1});
            m_minY = std::min({m_minY, e.y0, e.y1});
            m_maxY = std::max({m_maxY, e.y0, e.y1});
        }
        m_width = size_t(m_maxX - m_minX) + 1;
        const size_t points = m_width * (size_t(m_maxY - m_minY) + 1);
        m_begin.assign(points + 1, 0);
        for (const ModuleEdge& e : edges) ++m_begin[Point(e.x0, e.y0) + 1];
        for (size_t p = 0; p < points; ++p) m_begin[p + 1] += m_begin[p];
        m_cursor.assign(m_begin.begin(), m_begin.end() - 1);
        m_order.resize(edges.size());
        std::vector<size_t> fill = m_cursor;
        for (size_t i = 0; i < edges.size(); ++i) m_order[fill[Point(edges[i].x0, edges[i].y0)]++] = i;
    }

    // First unused edge in list order starting at (x, y), or -1.
    int64_t FirstUnusedAt(int32_t x, int32_t y, const std::vector<uint8_t>& used) {
        const size_t p = Point(x, y);
        size_t& k = m_cursor[p];
        while (k < m_begin[p + 1] && used[m_order[k]]) ++k;
        return k < m_begin[p + 1] ? int64_t(m_order[k]) : -1;
    }

private:
    size_t Point(int32_t x, int32_t y) const {
        return size_t(y - m_minY) * m_width + size_t(x - m_minX);
    }

    int32_t m_minX, m_maxX, m_minY, m_maxY;
    size_t m_width;
    std::vector<size_t> m_begin;
    std::vector<size_t> m_cursor;
    std::vector<size_t> m_order;
};

}  // namespace

size_t TraceModuleOutlines(const uint8_t* grid, int columns, int rows, bool invert,
                           std::vector<ModuleEdge>& edges) {
    edges.clear();
    if (!grid || columns <= 0 || rows <= 0) return 0;
    if (!invert) {
        TraceGrid(grid, columns, rows, edges);
        return edges.size();
    }
    // Light modules become dark in a grid one module larger on every side.
    const int wide = columns + 2;
    const int high = rows + 2;
    std::vector<uint8_t> inverse(size_t(wide) * size_t(high), kModuleDark);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            if (grid[size_t(r) * size_t(columns) + size_t(c)] & kModuleDark)
                inverse[size_t(r + 1) * size_t(wide) + size_t(c + 1)] = 0;
    TraceGrid(inverse.data(), wide, high, edges);
    for (ModuleEdge& e : edges) {
        e.x0 -= 1;
        e.x1 -= 1;
        e.y0 += 1;
        e.y1 += 1;
    }
    return edges.size();
}

bool ChainOutlines(const std::vector<ModuleEdge>& edges, CWvList& out) {
    if (edges.empty()) return true;
    EdgeIndex index(edges);
    std::vector<uint8_t> used(edges.size(), 0);
    size_t first = 0;
    while (true) {
        while (first < edges.size() && used[first]) ++first;
        if (first == edges.size()) return true;

        auto item = std::make_unique<CItemPline>();
        CGePolyline& pline = item->m_pline;
        size_t current = first;
        used[current] = 1;
        const ModuleEdge& start = edges[current];
        pline.AddPoint(start.x0, start.y0, 0.0);
        pline.AddPoint(start.x1, start.y1, 0.0);
        while (true) {
            const ModuleEdge& e = edges[current];
            int64_t next = -1;
            const size_t following = current + 1;
            if (following < edges.size() && !used[following] && edges[following].module == e.module &&
                edges[following].x0 == e.x1 && edges[following].y0 == e.y1)
                next = int64_t(following);
            else
                next = index.FirstUnusedAt(e.x1, e.y1, used);
            if (next < 0) return false;
            current = size_t(next);
            used[current] = 1;
            const ModuleEdge& n = edges[current];
            if (n.x1 == start.x0 && n.y1 == start.y0) break;
            pline.AddPoint(n.x1, n.y1, 0.0);
        }
        pline.m_closed = true;
        out.Add(item.release());
    }
}

void RemoveCollinear(CWvList& list, const CWvObject* mark) {
    CWvObject* obj = mark ? mark->m_next : list.GetHead();
    std::vector<CGePoint> points;
    std::vector<CGePoint> kept;
    for (; obj; obj = obj->m_next) {
        CGePolyline& pline = static_cast<CItemPline*>(obj)->m_pline;
        points.clear();
        for (const CGeVertex* v = pline.GetFirst(); v; v = v->Next()) points.push_back(v->GetPoint());
        const size_t n = points.size();
        if (n < 3) continue;
        kept.clear();
        for (size_t i = 0; i < n; ++i) {
            const CGePoint& p = points[(i + n - 1) % n];
            const CGePoint& q = points[i];
            const CGePoint& s = points[(i + 1) % n];
            const double cross = (q.y - s.y) * (p.x - s.x) - (p.y - s.y) * (q.x - s.x);
            if (std::fabs(cross) >= 1e-4) kept.push_back(q);
        }
        if (kept.size() == n) continue;
        const bool closed = pline.m_closed;
        pline.Clear();
        for (const CGePoint& q : kept) pline.AddPoint(q.x, q.y, 0.0);
        pline.m_closed = closed;
    }
}

int WideToUtf8Units(const char16_t* text, char16_t* out, size_t limit) {
    if (!out || limit == 0) return 0;
    out[0] = 0;
    if (!text || !text[0]) return 0;
    constexpr size_t kFixedBytes = 1023;
    char fixed[kFixedBytes + 1];
    std::unique_ptr<char[]> heap;
    char* bytes = fixed;
    if (limit > kFixedBytes) {
        heap.reset(new char[limit]);
        bytes = heap.get();
    }
    const int n = WideToUtf8(text, bytes, limit);
    for (int i = 0; i < n; ++i) out[i] = char16_t(static_cast<unsigned char>(bytes[i]));
    out[n] = 0;
    return n;
}
