/*
 * Covers an area with triangles by advancing a front of directed edges: a step takes the oldest
 * edge, joins it to a point on its right, and closes or adds the two new edges. Init, AddPoint and
 * AddFrontEdge set up the input, Start chooses the method, and Run or Step makes triangles of
 * point indexes. Where a Delaunay structure can be built and accepts the front, the steps are
 * replayed from it. Otherwise each point is searched for in a uniform grid, where the candidate
 * must also clear the front and the open points. The front is a linked list inside m_edges, with a
 * hash index by direction.
 */
#include "tin/CTinTriangulator.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>

#include "tin/CTinPoint.h"
#include "tin/TinDelaunay.h"
#include "tin/TinMemory.h"
#include "tin/TinPredicates.h"

namespace {

// Side of c against the directed line a -> b: positive left, negative right.
double Orient(double ax, double ay, double bx, double by, double cx, double cy) {
    return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
}

int Sign(double v) { return (v > 0.0) - (v < 0.0); }

// c lies on the closed segment a-b, given that it lies on its line.
bool WithinBox(double ax, double ay, double bx, double by, double cx, double cy) {
    return cx >= std::min(ax, bx) && cx <= std::max(ax, bx) && cy >= std::min(ay, by) && cy <= std::max(ay, by);
}

// Point indexes are stored in triangles as int32_t, so the count is held to 2^31 - 1.
constexpr int64_t kMaxPoints = INT64_C(0x7FFFFFFF);

}  // namespace

// Places the centre of the circle through a, b and p on the bisector of a-b: centre = middle + (t
// - 0.5) * (dy, -dx), so t grows as the centre moves to the right of a->b. For a (0,0), b (2,0), p
// (1,-2), cross is 4 and t = (4 - 1) / 8 + 0.5 = 0.875, which puts the centre at (1, -0.75). cross
// must not be zero.
double TinCircleParam(double ax, double ay, double bx, double by, double px, double py, double cross) {
    const double mx = 0.5 * (ax + bx);
    const double my = 0.5 * (ay + by);
    const double dx = bx - ax;
    const double dy = by - ay;
    const double pm2 = (px - mx) * (px - mx) + (py - my) * (py - my);
    return (pm2 - 0.25 * (dx * dx + dy * dy)) / (2.0 * cross) + 0.5;
}

CTinTriangulator::CTinTriangulator() = default;
CTinTriangulator::~CTinTriangulator() = default;

void CTinTriangulator::Free() {
    ReleaseWork();
    TinRelease(m_points);
    TinRelease(m_xy);
    TinRelease(m_tris);
    m_capacity = 0;
    m_triCapacity = 0;
    m_seq = 0;
    m_stamp = 0;
    m_cols = m_rows = 0;
    m_reach2 = 0.0;
}

// The points, their copied coordinates and the finished triangles stay, so a result can still be
// read after this. With m_running false, Step makes nothing more.
void CTinTriangulator::ReleaseWork() {
    m_dt.reset();
    TinRelease(m_edges);
    TinRelease(m_slots);
    m_slotsUsed = 0;
    TinRelease(m_degree);
    TinRelease(m_used);
    TinRelease(m_cellStart);
    TinRelease(m_cellRecs);
    TinRelease(m_recOf);
    TinRelease(m_cellHead);
    TinRelease(m_nodes);
    m_head = m_tail = -1;
    m_frontCount = 0;
    m_freeNode = -1;
    m_running = false;
}

// Drops the earlier points, front and triangles first. A refused capacity leaves m_capacity at 0,
// so AddPoint then refuses as well.
bool CTinTriangulator::Init(int64_t capacity) {
    Free();
    if (capacity < 0 || capacity > kMaxPoints) return false;
    m_points.reserve(static_cast<size_t>(capacity));
    TinPopulate(m_points.data(), m_points.capacity() * sizeof(CTinPoint*));
    m_capacity = capacity;
    return true;
}

// Keeps the pointer, so the point must outlive its use here. The order of adding gives the index
// that front edges and triangles use. Non-finite coordinates are refused because extents and
// comparisons would fail on them.
bool CTinTriangulator::AddPoint(CTinPoint* point) {
    if (static_cast<int64_t>(m_points.size()) >= m_capacity) return false;
    if (!std::isfinite(point->x) || !std::isfinite(point->y)) return false;
    m_points.push_back(point);
    return true;
}

void CTinTriangulator::CopyCoordinates() {
    // Equal counts are taken as up to date, so a point must not move once its coordinates are
    // copied.
    if (m_xy.size() == m_points.size()) return;
    m_xy.clear();
    m_xy.reserve(m_points.size());
    for (const CTinPoint* p : m_points) m_xy.push_back({p->x, p->y});
}

// Takes the first entry in list order inside an open square around the position, not the nearest
// one. A tolerance of 0 finds nothing, since the comparison is strict.
int64_t CTinTriangulator::FindPoint(double x, double y, double tolerance) const {
    for (size_t i = 0; i < m_points.size(); ++i) {
        const CTinPoint& e = *m_points[i];
        if (std::fabs(e.x - x) < tolerance && std::fabs(e.y - y) < tolerance) return static_cast<int64_t>(i);
    }
    return -1;
}

// Answers n positions, given as x, y pairs, in two walks over the points: first for equal
// coordinates, then within the tolerance. The positions are sorted by x, so each point looks only
// at those in its x range. Unlike in FindPoint, an equal entry wins over an earlier one that is
// merely close.
void CTinTriangulator::FindPoints(const double* xy, int64_t n, double tolerance, int64_t* out) const {
    std::vector<int64_t> order;
    order.reserve(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i) {
        out[i] = -1;
        // Non-finite positions keep -1 and stay out of the sort, where a NaN would break the
        // ordering.
        if (std::isfinite(xy[2 * i]) && std::isfinite(xy[2 * i + 1])) order.push_back(i);
    }
    std::stable_sort(order.begin(), order.end(), [&](int64_t a, int64_t b) { return xy[2 * a] < xy[2 * b]; });
    // An entry equal to the position first: in a dense set another point
    // may lie within the tolerance of it, and earlier in the list. A filter
    // of the positions' x (by the bits of x + 0, so that -0 meets 0) passes
    // over the entries that equal none of them.
    constexpr int kFilterBits = 16;
    auto filterBit = [](double x) {
        const double key = x + 0.0;
        uint64_t bits = 0;
        std::memcpy(&bits, &key, sizeof bits);
        return static_cast<size_t>((bits * 0x9E3779B97F4A7C15ull) >> (64 - kFilterBits));
    };
    // 65536 bits in 1024 words. Different x values may share a bit, so a set bit proves nothing
    // and the entry is still compared; a clear bit rules it out.
    std::vector<uint64_t> filter((size_t(1) << kFilterBits) / 64);
    for (const int64_t v : order) {
        const size_t b = filterBit(xy[2 * v]);
        filter[b / 64] |= uint64_t(1) << (b % 64);
    }
    // Positions still without an answer; at 0 both walks end early.
    int64_t left = static_cast<int64_t>(order.size());
    for (const double reach : {0.0, tolerance}) {
        for (size_t i = 0; i < m_points.size() && left > 0; ++i) {
            const CTinPoint& e = *m_points[i];
            if (reach == 0.0) {
                const size_t b = filterBit(e.x);
                if (!((filter[b / 64] >> (b % 64)) & 1)) continue;
            }
            // The x range includes both ends and the strict test below decides. With tolerance
            // 0.01, an entry at x = 5.004 reaches a position at 5.0 in the second walk only.
            auto it = std::lower_bound(order.begin(), order.end(), e.x - reach,
                                       [&](int64_t v, double key) { return xy[2 * v] < key; });
            for (; it != order.end() && xy[2 * *it] <= e.x + reach; ++it) {
                const int64_t v = *it;
                // The first match stands, so the lowest index wins within a walk.
                if (out[v] >= 0) continue;
                const bool match = reach == 0.0
                                       ? e.x == xy[2 * v] && e.y == xy[2 * v + 1]
                                       : std::fabs(e.x - xy[2 * v]) < reach && std::fabs(e.y - xy[2 * v + 1]) < reach;
                if (match) {
                    out[v] = static_cast<int64_t>(i);
                    --left;
                }
            }
        }
    }
}

// ---- front ----

namespace {
// The mask works only for a table size that is a power of two, which IndexInsert keeps by doubling
// from 64.
size_t SlotOf(uint64_t key, size_t mask) { return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 17) & mask; }
}  // namespace

// Linear probing: -1 marks a slot never used and ends the search, -2 an erased one and is passed
// over. The loop ends because IndexInsert keeps at least half of the table at -1.
int64_t CTinTriangulator::FindEdge(int64_t from, int64_t to) const {
    if (m_slots.empty()) return -1;
    const uint64_t key = Key(from, to);
    const size_t mask = m_slots.size() - 1;
    for (size_t i = SlotOf(key, mask);; i = (i + 1) & mask) {
        const Slot& s = m_slots[i];
        if (s.edge == -1) return -1;
        if (s.edge >= 0 && s.key == key) return s.edge;
    }
}

// Drops the erased marks by entering only live edges. The capacity must leave the table at most
// half full, or IndexInsert would start another rehash from within this one.
void CTinTriangulator::IndexRehash(size_t capacity) {
    std::vector<Slot> old = std::move(m_slots);
    m_slots.assign(capacity, Slot{0, -1});
    m_slotsUsed = 0;
    for (const Slot& s : old) {
        if (s.edge >= 0) IndexInsert(s.key, s.edge);
    }
}

// m_slotsUsed counts erased slots too, since they lengthen the probes like live ones. A table of
// 64 is rebuilt at the 33rd slot: with 10 live edges it stays at 64 (4 * 11 = 44), with 32 it
// grows to 256 (4 * 33 = 132). The empty table takes the same path and starts at 64.
void CTinTriangulator::IndexInsert(uint64_t key, int64_t edge) {
    if ((m_slotsUsed + 1) * 2 > m_slots.size()) {
        size_t live = 0;
        for (const Slot& s : m_slots) live += s.edge >= 0;
        size_t cap = 64;
        while (cap < 4 * (live + 1)) cap *= 2;
        IndexRehash(cap);
    }
    const size_t mask = m_slots.size() - 1;
    size_t i = SlotOf(key, mask);
    while (m_slots[i].edge >= 0) i = (i + 1) & mask;
    // A reused erased slot is already in the count.
    if (m_slots[i].edge == -1) ++m_slotsUsed;
    m_slots[i] = {key, edge};
}

void CTinTriangulator::IndexErase(uint64_t key) {
    if (m_slots.empty()) return;
    const size_t mask = m_slots.size() - 1;
    for (size_t i = SlotOf(key, mask);; i = (i + 1) & mask) {
        Slot& s = m_slots[i];
        if (s.edge == -1) return;
        if (s.edge >= 0 && s.key == key) {
            // Marked rather than emptied: a -1 here would cut off keys that were placed further
            // along the same probe.
            s.edge = -2;
            return;
        }
    }
}

// Adds at the tail, so Step, which takes the head, works through the edges in order of age.
// Entries of m_edges are never moved or reused during a run, which keeps edge numbers valid in the
// index and the grid lists.
int64_t CTinTriangulator::AppendEdge(int64_t from, int64_t to) {
    const int64_t e = static_cast<int64_t>(m_edges.size());
    m_edges.push_back({from, to, m_tail, -1, m_seq++, 0, true});
    if (m_tail >= 0) m_edges[static_cast<size_t>(m_tail)].next = e;
    else m_head = e;
    m_tail = e;
    ++m_frontCount;
    IndexInsert(Key(from, to), e);
    // Before BuildGrid there are no degrees and no grid; it counts and registers the edges present
    // by then, and from there on this is done here.
    if (!m_degree.empty()) {
        for (int64_t v : {from, to}) {
            ++m_degree[static_cast<size_t>(v)];
            m_used[static_cast<size_t>(v)] = 1;
        }
    }
    if (m_cols > 0) RegisterEdge(e);
    return e;
}

// Unlinks the edge but leaves its grid nodes, which Admissible drops when it next meets them. A
// second removal changes nothing.
void CTinTriangulator::RemoveEdge(int64_t e) {
    Edge& edge = m_edges[static_cast<size_t>(e)];
    if (!edge.alive) return;
    edge.alive = false;
    if (edge.prev >= 0) m_edges[static_cast<size_t>(edge.prev)].next = edge.next;
    else m_head = edge.next;
    if (edge.next >= 0) m_edges[static_cast<size_t>(edge.next)].prev = edge.prev;
    else m_tail = edge.prev;
    --m_frontCount;
    IndexErase(Key(edge.from, edge.to));
    for (int64_t v : {edge.from, edge.to}) {
        if (m_degree.empty()) break;
        // A point whose last front edge goes is surrounded and leaves the search. Nothing in
        // AppendEdge opens it again, so the order of removals and additions matters.
        if (--m_degree[static_cast<size_t>(v)] == 0 && !m_recOf.empty()) {
            m_cellRecs[static_cast<size_t>(m_recOf[static_cast<size_t>(v)])].closed = 1;
        }
    }
}

// Direction counts: triangles grow on the right of from->to. The same edge the other way round is
// accepted, a repeat is not. The points must have been added before, as the indexes are checked
// against them.
bool CTinTriangulator::AddFrontEdge(int64_t from, int64_t to) {
    const int64_t n = static_cast<int64_t>(m_points.size());
    if (from == to || from < 0 || to < 0 || from >= n || to >= n) return false;
    if (FindEdge(from, to) >= 0) return false;
    AppendEdge(from, to);
    return true;
}

// Enters one side of a new triangle. If the front holds it in the opposite direction, two
// triangles meet there and that edge goes; if the front holds neither direction, it is appended.
// For triangle 3, 4, 5 the side 3->5 removes a waiting 5->3, or else joins the front itself.
void CTinTriangulator::CloseOrAppend(int64_t from, int64_t to) {
    const int64_t back = FindEdge(to, from);
    const int64_t same = FindEdge(from, to);
    if (back >= 0 && same >= 0) {
        // With both directions present only the older one goes; the lower seq tells which.
        RemoveEdge(m_edges[static_cast<size_t>(back)].seq < m_edges[static_cast<size_t>(same)].seq ? back : same);
    } else if (back >= 0) {
        RemoveEdge(back);
    } else if (same >= 0) {
        // Removed instead of entered twice, so the front holds a directed edge at most once.
        RemoveEdge(same);
    } else {
        AppendEdge(from, to);
    }
}

// ---- search grid ----

int64_t CTinTriangulator::ColOf(double x) const {
    const double c = std::floor((x - m_x0) / m_cell);
    // Clamped while still a double, because converting an out-of-range value to an integer is
    // undefined. With m_x0 = 0, m_cell = 10 and 5 columns, x = -3 gives 0, 37 gives 3 and 80 gives
    // 4. The negated test also sends NaN to column 0.
    if (!(c >= 0.0)) return 0;
    if (c >= static_cast<double>(m_cols - 1)) return m_cols - 1;
    return static_cast<int64_t>(c);
}

int64_t CTinTriangulator::RowOf(double y) const {
    const double r = std::floor((y - m_y0) / m_cell);
    if (!(r >= 0.0)) return 0;
    if (r >= static_cast<double>(m_rows - 1)) return m_rows - 1;
    return static_cast<int64_t>(r);
}

void CTinTriangulator::BuildGrid() {
    CopyCoordinates();
    // The front's degrees and marks, kept from here as the front changes (no
    // front edge has closed yet).
    m_degree.assign(m_points.size(), 0);
    m_used.assign(m_points.size(), 0);
    for (int64_t e = m_head; e >= 0; e = m_edges[static_cast<size_t>(e)].next) {
        for (const int64_t v : {m_edges[static_cast<size_t>(e)].from, m_edges[static_cast<size_t>(e)].to}) {
            ++m_degree[static_cast<size_t>(v)];
            m_used[static_cast<size_t>(v)] = 1;
        }
    }
    m_x0 = m_y0 = std::numeric_limits<double>::infinity();
    m_x1 = m_y1 = -std::numeric_limits<double>::infinity();
    for (const XY& e : m_xy) {
        m_x0 = std::min(m_x0, e.x);
        m_y0 = std::min(m_y0, e.y);
        m_x1 = std::max(m_x1, e.x);
        m_y1 = std::max(m_y1, e.y);
    }
    const double n = static_cast<double>(m_xy.size());
    // Aims at two points a cell on average.
    const double target = std::max(1.0, n / 2.0);
    const double w = m_x1 - m_x0;
    const double h = m_y1 - m_y0;
    const double ext = std::max(w, h);
    m_cols = m_rows = 1;
    m_cell = 1.0;
    if (std::isfinite(ext) && ext > 0.0) {
        // 1000 points over 100 x 50 give a target of 500, a cell of 3.16 and 32 x 16 cells. The
        // second term serves narrow sets: points on a line of length 100 have no area, but get a
        // cell of 0.2 and 500 columns.
        m_cell = std::max(std::sqrt(w * h / target), ext / target);
        m_cols = std::max<int64_t>(1, static_cast<int64_t>(std::ceil(w / m_cell)));
        m_rows = std::max<int64_t>(1, static_cast<int64_t>(std::ceil(h / m_cell)));
    } else if (!std::isfinite(ext)) {
        // With an extent that overflows, an infinite cell size puts the whole set into the single
        // cell.
        m_cell = std::numeric_limits<double>::infinity();
    }
    const double mag = std::max({std::fabs(m_x0), std::fabs(m_x1), std::fabs(m_y0), std::fabs(m_y1)});
    // Slack for rounding, scaled to the coordinates: at 500000 with an extent of 1000 it is about
    // 0.0005. It errs towards visiting a cell too many rather than missing one. The last term
    // keeps it above zero when the points all lie at the origin.
    m_pad = 1e-9 * (mag + (std::isfinite(ext) ? ext : 0.0)) + 1e-200;

    const int64_t cells = m_cols * m_rows;
    m_cellStart.assign(static_cast<size_t>(cells + 1), 0);
    std::vector<int64_t> cellOf(m_xy.size());
    for (size_t i = 0; i < m_xy.size(); ++i) {
        cellOf[i] = RowOf(m_xy[i].y) * m_cols + ColOf(m_xy[i].x);
        // Counted one cell ahead, so that the running sum turns counts into starts: 2, 0, 3 become
        // 0, 2, 2, 5, and cell k holds records start[k] up to start[k + 1].
        ++m_cellStart[static_cast<size_t>(cellOf[i] + 1)];
    }
    std::partial_sum(m_cellStart.begin(), m_cellStart.end(), m_cellStart.begin());
    m_cellRecs.assign(m_xy.size(), CellRec{});
    m_recOf.assign(m_xy.size(), 0);
    std::vector<int64_t> fill(m_cellStart.begin(), m_cellStart.end() - 1);
    for (size_t i = 0; i < m_xy.size(); ++i) {
        const int64_t k = fill[static_cast<size_t>(cellOf[i])]++;
        const int64_t q = static_cast<int64_t>(i);
        m_cellRecs[static_cast<size_t>(k)] = {m_xy[i].x, m_xy[i].y, q, static_cast<uint8_t>(IsClosed(q))};
        // The way back from a point to its record, by which RemoveEdge closes it in place.
        m_recOf[i] = k;
    }
    m_cellHead.assign(static_cast<size_t>(cells), -1);
    m_nodes.clear();
    m_nodes.reserve(4 * m_xy.size() + 64);
    m_freeNode = -1;
    // Enters the edges added before the grid existed.
    for (int64_t e = m_head; e >= 0; e = m_edges[static_cast<size_t>(e)].next) RegisterEdge(e);
}

// Calls f(cell) for every cell a convex polygon of n points (n = 2: a
// segment) meets, row by row; f returns false to stop.
template <class F>
void CTinTriangulator::ForCellsOfConvex(const double* xy, int n, F&& f) const {
    double ylo = xy[1], yhi = xy[1];
    for (int i = 1; i < n; ++i) {
        ylo = std::min(ylo, xy[2 * i + 1]);
        yhi = std::max(yhi, xy[2 * i + 1]);
    }
    const int64_t r0 = RowOf(ylo - m_pad);
    const int64_t r1 = RowOf(yhi + m_pad);
    for (int64_t r = r0; r <= r1; ++r) {
        double ya = m_y0 + static_cast<double>(r) * m_cell - m_pad;
        double yb = m_y0 + static_cast<double>(r + 1) * m_cell + m_pad;
        // The outer rows reach to infinity because RowOf clamps positions outside the grid into
        // them.
        if (r == 0) ya = -std::numeric_limits<double>::infinity();
        if (r == m_rows - 1) yb = std::numeric_limits<double>::infinity();
        // The x range of the polygon within the row's band follows from its edges alone, as the
        // shape is convex.
        double xlo = std::numeric_limits<double>::infinity();
        double xhi = -xlo;
        for (int i = 0; i < n; ++i) {
            const double x1 = xy[2 * i], y1 = xy[2 * i + 1];
            const double x2 = xy[2 * ((i + 1) % n)], y2 = xy[2 * ((i + 1) % n) + 1];
            if (y1 == y2) {
                if (y1 >= ya && y1 <= yb) {
                    xlo = std::min({xlo, x1, x2});
                    xhi = std::max({xhi, x1, x2});
                }
                continue;
            }
            // Part of the edge inside the band: for y from 0 to 10 and a band of 2 to 4, ta = 0.2
            // and tb = 0.4. Horizontal edges are handled above, since they would divide by zero
            // here.
            double ta = (ya - y1) / (y2 - y1);
            double tb = (yb - y1) / (y2 - y1);
            if (ta > tb) std::swap(ta, tb);
            ta = std::max(ta, 0.0);
            tb = std::min(tb, 1.0);
            if (!(ta <= tb)) continue;
            const double xa = x1 + ta * (x2 - x1);
            const double xb = x1 + tb * (x2 - x1);
            xlo = std::min({xlo, xa, xb});
            xhi = std::max({xhi, xa, xb});
        }
        if (!(xlo <= xhi)) continue;
        const int64_t c0 = ColOf(xlo - m_pad);
        const int64_t c1 = ColOf(xhi + m_pad);
        for (int64_t c = c0; c <= c1; ++c) {
            if (!f(r * m_cols + c)) return;
        }
    }
}

// Puts the edge at the front of the list of each cell it passes, so one edge may have many nodes.
// Nodes freed by Admissible are used again before the array grows.
void CTinTriangulator::RegisterEdge(int64_t e) {
    const Edge& edge = m_edges[static_cast<size_t>(e)];
    const XY& a = m_xy[static_cast<size_t>(edge.from)];
    const XY& b = m_xy[static_cast<size_t>(edge.to)];
    const double xy[4] = {a.x, a.y, b.x, b.y};
    ForCellsOfConvex(xy, 2, [&](int64_t cell) {
        int64_t node;
        if (m_freeNode >= 0) {
            node = m_freeNode;
            m_freeNode = m_nodes[static_cast<size_t>(node)].next;
            m_nodes[static_cast<size_t>(node)] = {e, m_cellHead[static_cast<size_t>(cell)]};
        } else {
            node = static_cast<int64_t>(m_nodes.size());
            m_nodes.push_back({e, m_cellHead[static_cast<size_t>(cell)]});
        }
        m_cellHead[static_cast<size_t>(cell)] = node;
        return true;
    });
}

// ---- admission ----

// The new edge s1-s2 and the front edge u-v meet anywhere but in shared end
// points.
bool CTinTriangulator::Conflicts(int64_t s1, int64_t s2, int64_t u, int64_t v) const {
    // The same edge in either direction is no conflict; CloseOrAppend settles it.
    if ((u == s1 && v == s2) || (u == s2 && v == s1)) return false;
    const XY& S1 = m_xy[static_cast<size_t>(s1)];
    const XY& S2 = m_xy[static_cast<size_t>(s2)];
    const XY& U = m_xy[static_cast<size_t>(u)];
    const XY& V = m_xy[static_cast<size_t>(v)];
    const bool shared = u == s1 || u == s2 || v == s1 || v == s2;
    if (shared) {
        const XY& X = (u == s1 || u == s2) ? U : V;
        // X is the shared end, Y and Z the far ends of the two edges. Comparing addresses tells
        // them apart, as all four references point into m_xy.
        const XY& Y = (&X == &S1) ? S2 : S1;
        const XY& Z = (&X == &U) ? V : U;
        if (Orient(X.x, X.y, Y.x, Y.y, Z.x, Z.y) != 0.0) return false;
        // On one line the edges overlap only when they leave X in the same direction: from 0, ends
        // at 2 and 5 give 10 and conflict, ends at 2 and -3 give -6 and do not.
        return (Y.x - X.x) * (Z.x - X.x) + (Y.y - X.y) * (Z.y - X.y) > 0.0;
    }
    const int o1 = Sign(Orient(S1.x, S1.y, S2.x, S2.y, U.x, U.y));
    const int o2 = Sign(Orient(S1.x, S1.y, S2.x, S2.y, V.x, V.y));
    const int o3 = Sign(Orient(U.x, U.y, V.x, V.y, S1.x, S1.y));
    const int o4 = Sign(Orient(U.x, U.y, V.x, V.y, S2.x, S2.y));
    if (o1 * o2 < 0 && o3 * o4 < 0) return true;
    // An end lying on the other edge, which includes overlap along a line, is missed by the strict
    // crossing test above.
    if (o1 == 0 && WithinBox(S1.x, S1.y, S2.x, S2.y, U.x, U.y)) return true;
    if (o2 == 0 && WithinBox(S1.x, S1.y, S2.x, S2.y, V.x, V.y)) return true;
    if (o3 == 0 && WithinBox(U.x, U.y, V.x, V.y, S1.x, S1.y)) return true;
    if (o4 == 0 && WithinBox(U.x, U.y, V.x, V.y, S2.x, S2.y)) return true;
    return false;
}

// Tells whether triangle a, b, p may be made, with p on the right of a->b: neither new edge may
// meet the front, and no open point may lie in it. Only the grid cells that the edges and the
// triangle touch are looked at. Not const in effect either, since it cleans dead edges out of the
// cell lists.
bool CTinTriangulator::Admissible(int64_t a, int64_t b, int64_t p) {
    const XY& A = m_xy[static_cast<size_t>(a)];
    const XY& B = m_xy[static_cast<size_t>(b)];
    const XY& P = m_xy[static_cast<size_t>(p)];
    // An edge carrying the current stamp was already tested in this call. When the counter wraps
    // to 0 the old stamps are cleared, or one could pass for the new value.
    if (++m_stamp == 0) {
        for (Edge& e : m_edges) e.stamp = 0;
        m_stamp = 1;
    }
    bool ok = true;
    auto edgesOf = [&](int64_t cell) {
        // Points at the link that leads to the current node, so a dead edge is cut out without a
        // special case for the head. No node is added during the walk, so the pointer holds.
        int64_t* link = &m_cellHead[static_cast<size_t>(cell)];
        while (*link >= 0) {
            const int64_t node = *link;
            const int64_t e = m_nodes[static_cast<size_t>(node)].edge;
            Edge& edge = m_edges[static_cast<size_t>(e)];
            if (!edge.alive) {
                *link = m_nodes[static_cast<size_t>(node)].next;
                m_nodes[static_cast<size_t>(node)].next = m_freeNode;
                m_freeNode = node;
                continue;
            }
            link = &m_nodes[static_cast<size_t>(node)].next;
            if (edge.stamp == m_stamp) continue;
            edge.stamp = m_stamp;
            // Both new edges are tested at once. That is why the walk along p-b may skip edges
            // stamped on the walk along a-p.
            if (Conflicts(a, p, edge.from, edge.to) || Conflicts(p, b, edge.from, edge.to)) {
                ok = false;
                return false;
            }
        }
        return true;
    };
    const double ap[4] = {A.x, A.y, P.x, P.y};
    ForCellsOfConvex(ap, 2, edgesOf);
    if (!ok) return false;
    const double pb[4] = {P.x, P.y, B.x, B.y};
    ForCellsOfConvex(pb, 2, edgesOf);
    if (!ok) return false;

    // No open point inside the triangle or on its new edges.
    auto same = [](const XY& q, const XY& r) { return q.x == r.x && q.y == r.y; };
    const double abp[6] = {A.x, A.y, B.x, B.y, P.x, P.y};
    ForCellsOfConvex(abp, 3, [&](int64_t cell) {
        for (int64_t k = m_cellStart[static_cast<size_t>(cell)]; k < m_cellStart[static_cast<size_t>(cell + 1)]; ++k) {
            const CellRec& rec = m_cellRecs[static_cast<size_t>(k)];
            const int64_t q = rec.q;
            if (q == a || q == b || q == p || rec.closed) continue;
            const XY& Q = m_xy[static_cast<size_t>(q)];
            // Another point at the position of a corner does not block the triangle.
            if (same(Q, A) || same(Q, B) || same(Q, P)) continue;
            // Strict for a->b and not for the new edges: a point on the old edge does not block,
            // one on a new edge does.
            if (!(Orient(A.x, A.y, B.x, B.y, Q.x, Q.y) < 0.0)) continue;
            if (Orient(B.x, B.y, P.x, P.y, Q.x, Q.y) <= 0.0 && Orient(P.x, P.y, A.x, A.y, Q.x, Q.y) <= 0.0) {
                ok = false;
                return false;
            }
        }
        return true;
    });
    return ok;
}

// ---- candidate search ----

int64_t CTinTriangulator::FindBest(int64_t ia, int64_t ib) {
    // Covers a search begun without a grid.
    if (m_cols <= 0) BuildGrid();
    // The point of smallest t is nearly always free; look for it first and
    // test only it. A refused point is left out of the next search; after a
    // few refusals every better point is tested as it is met.
    std::vector<int64_t> refused;
    for (int round = 0; round < 16; ++round) {
        const int64_t best = Search(ia, ib, false, refused);
        // The front does not change between rounds, so a refused point stays refused and -1 means
        // that nothing else is left.
        if (best < 0 || Admissible(ia, ib, best)) return best;
        refused.push_back(best);
    }
    return Search(ia, ib, true, refused);
}

// Returns the point strictly right of a->b with the smallest circle parameter, or -1. Each better
// point shrinks the region worth scanning, so far cells are normally never read. With admitEach a
// point must also pass Admissible before it can become the best.
int64_t CTinTriangulator::Search(int64_t ia, int64_t ib, bool admitEach, const std::vector<int64_t>& refused) {
    const XY& A = m_xy[static_cast<size_t>(ia)];
    const XY& B = m_xy[static_cast<size_t>(ib)];
    const double dx = B.x - A.x;
    const double dy = B.y - A.y;
    const double mx = 0.5 * (A.x + B.x);
    const double my = 0.5 * (A.y + B.y);
    const bool reach = m_reach2 > 0.0;
    // No point can lie within reach of both ends when half the edge is longer: reach 10 rules out
    // an edge of length 21.
    if (reach && 0.25 * (dx * dx + dy * dy) > m_reach2) return -1;
    const double reachR = reach ? std::sqrt(m_reach2) + m_pad : 0.0;

    int64_t best = -1;
    double bestT = std::numeric_limits<double>::infinity();
    double cx = 0.0, cy = 0.0, radius = 0.0;
    uint64_t version = 0;

    auto consider = [&](const CellRec& P) {
        const int64_t q = P.q;
        if (q == ia || q == ib || P.closed) return;
        if (TinOrient(A.x, A.y, B.x, B.y, P.x, P.y) >= 0) return;  // strictly right of a->b
        const double cross = (P.x - A.x) * dy - (P.y - A.y) * dx;
        // Tested on its own because TinCircleParam divides by it.
        if (!(cross > 0.0)) return;
        if (reach) {
            const double da = (P.x - A.x) * (P.x - A.x) + (P.y - A.y) * (P.y - A.y);
            const double db = (P.x - B.x) * (P.x - B.x) + (P.y - B.y) * (P.y - B.y);
            if (da > m_reach2 || db > m_reach2) return;
        }
        const double t = TinCircleParam(A.x, A.y, B.x, B.y, P.x, P.y, cross);
        // Equal parameters go to the lower index, so the result does not depend on the order in
        // which cells are scanned.
        if (!(t < bestT || (t == bestT && q < best))) return;
        if (std::find(refused.begin(), refused.end(), q) != refused.end()) return;
        // The costly test comes last, for points that would otherwise win.
        if (admitEach && !Admissible(ia, ib, q)) return;
        best = q;
        bestT = t;
        // A point on the right with a smaller t lies inside this circle, so only its cells still
        // matter. The radius is widened a little against rounding.
        cx = mx + (t - 0.5) * dy;
        cy = my - (t - 0.5) * dx;
        radius = std::hypot(A.x - cx, A.y - cy) * (1.0 + 1e-9) + m_pad;
        // Tells scanRow that its column range can be narrowed.
        ++version;
    };

    // Columns of row r that can still hold a better point.
    auto rowRange = [&](int64_t r, int64_t& c0, int64_t& c1) {
        // Intersects the row's band with the reach circles of A and B, the circle of the best
        // point and the right side of a->b; false when nothing remains.
        double ya = m_y0 + static_cast<double>(r) * m_cell - m_pad;
        double yb = m_y0 + static_cast<double>(r + 1) * m_cell + m_pad;
        if (r == 0) ya = -std::numeric_limits<double>::infinity();
        if (r == m_rows - 1) yb = std::numeric_limits<double>::infinity();
        double lo = -std::numeric_limits<double>::infinity();
        double hi = std::numeric_limits<double>::infinity();
        auto disk = [&](double ccx, double ccy, double rad) {
            double d = 0.0;
            if (ccy < ya) d = ya - ccy;
            else if (ccy > yb) d = ccy - yb;
            if (d > rad) return false;
            // Half width of the circle where the band comes nearest to its centre: radius 5 and a
            // band 3 away give 4.
            const double h = std::sqrt(rad * rad - d * d) + m_pad;
            lo = std::max(lo, ccx - h);
            hi = std::min(hi, ccx + h);
            return lo <= hi;
        };
        if (reach && (!disk(A.x, A.y, reachR) || !disk(B.x, B.y, reachR))) return false;
        if (best >= 0 && !disk(cx, cy, radius)) return false;
        if (dy != 0.0) {
            // The right side of a->b is bounded on the left when dy > 0 and on the right when dy <
            // 0. The weaker bound of the two band borders is used, and an infinite one in an outer
            // row may set no limit.
            const double k = dx / dy;
            const double b1 = A.x + (ya - A.y) * k;
            const double b2 = A.x + (yb - A.y) * k;
            if (dy > 0.0) {
                const double m = std::min(b1, b2) - m_pad;
                if (std::isfinite(m)) lo = std::max(lo, m);
                else if (m > 0.0) return false;
            } else {
                const double m = std::max(b1, b2) + m_pad;
                if (std::isfinite(m)) hi = std::min(hi, m);
                else if (m < 0.0) return false;
            }
        } else if ((dx > 0.0 && ya > A.y + m_pad) || (dx < 0.0 && yb < A.y - m_pad)) {
            // For a horizontal edge the right side is below when dx > 0 and above when dx < 0.
            return false;
        }
        if (!(lo <= hi)) return false;
        // ColOf would clamp such a range into an outer column and scan it for nothing.
        if (hi < m_x0 - m_pad || lo > m_x1 + m_pad) return false;
        c0 = ColOf(lo);
        c1 = ColOf(hi);
        return true;
    };

    auto scanCell = [&](int64_t r, int64_t c) {
        const int64_t cell = r * m_cols + c;
        for (int64_t k = m_cellStart[static_cast<size_t>(cell)]; k < m_cellStart[static_cast<size_t>(cell + 1)]; ++k) {
            consider(m_cellRecs[static_cast<size_t>(k)]);
        }
    };

    const int64_t cm = ColOf(mx);
    auto scanRow = [&](int64_t r) {
        int64_t lo = 0, hi = 0;
        if (!rowRange(r, lo, hi)) return false;
        // Starts near the middle of the edge, where a good point found early narrows the rest
        // most.
        const int64_t start = std::clamp(cm, lo, hi);
        uint64_t seen = version;
        for (int64_t c = start; c <= hi; ++c) {
            scanCell(r, c);
            if (version != seen) {
                seen = version;
                int64_t l2, h2;
                // Nothing better is left in this row, but its neighbours are still judged by their
                // own ranges, hence true.
                if (!rowRange(r, l2, h2)) return true;
                lo = std::max(lo, l2);
                hi = std::min(hi, h2);
            }
        }
        for (int64_t c = start - 1; c >= lo; --c) {
            scanCell(r, c);
            if (version != seen) {
                seen = version;
                int64_t l2, h2;
                if (!rowRange(r, l2, h2)) return true;
                lo = std::max(lo, l2);
            }
        }
        return true;
    };

    // Rows are taken outwards from the middle of the edge. The open region is convex and reaches
    // this row, so once a row misses it, the rows beyond do too and that direction ends.
    const int64_t r0 = RowOf(my);
    if (!scanRow(r0)) return best;
    bool up = true, down = true;
    for (int64_t k = 1; up || down; ++k) {
        if (up && (r0 + k >= m_rows || !scanRow(r0 + k))) up = false;
        if (down && (r0 - k < 0 || !scanRow(r0 - k))) down = false;
    }
    return best;
}

// ---- run ----

bool CTinTriangulator::Start() {
    if (m_points.size() < 3) return false;
    // Triangles over n points that do not overlap number at most 2n - 5, so this room does not cut
    // a proper cover short.
    m_triCapacity = 2 * static_cast<int64_t>(m_points.size());
    m_tris.clear();
    m_tris.reserve(static_cast<size_t>(m_triCapacity));
    m_running = true;
    // The replay is tried first; the grid is built only when it is refused.
    if (StartReplay()) return true;
    m_edges.reserve(m_edges.size() + 3 * m_points.size() + 16);
    BuildGrid();
    return true;
}

// Reads the front without changing m_edges, so a search can still start from the same front after
// a failure. An empty front is refused.
bool CTinTriangulator::StartReplay() {
    m_dt.reset();
    std::vector<std::pair<int64_t, int64_t>> front;
    front.reserve(static_cast<size_t>(m_frontCount));
    for (int64_t e = m_head; e >= 0; e = m_edges[static_cast<size_t>(e)].next) {
        front.push_back({m_edges[static_cast<size_t>(e)].from, m_edges[static_cast<size_t>(e)].to});
    }
    auto dt = std::make_unique<TinDelaunay>();
    // Without a reach the points may go in in any order: the replay's
    // triangles follow from the Delaunay cells alone (points on one circle
    // are settled by their order in the entries, not by how the cell was
    // split). A reach is tested on the triangles themselves, so a run with one
    // inserts along the curve, as the search's check was made.
    if (front.empty() || !dt->Load(m_points.data(), static_cast<int64_t>(m_points.size()), m_reach2 <= 0.0)) {
        return false;
    }
    if (dt->Build() && dt->SetFront(front) && (m_reach2 <= 0.0 || dt->RegionWithin(m_reach2))) {
        m_dt = std::move(dt);
        return true;
    }
    return false;
}

// While m_dt is set, edge numbers belong to the replay, otherwise they index m_edges. A walk
// through the front must therefore not go on across a Run that changes the method.
int64_t CTinTriangulator::FrontCount() const { return m_dt ? m_dt->FrontCount() : m_frontCount; }
int64_t CTinTriangulator::FrontFirst() const { return m_dt ? m_dt->FrontFirst() : m_head; }
int64_t CTinTriangulator::FrontNext(int64_t e) const {
    return m_dt ? m_dt->FrontNext(e) : m_edges[static_cast<size_t>(e)].next;
}
int64_t CTinTriangulator::FrontFrom(int64_t e) const {
    return m_dt ? m_dt->FrontFrom(e) : m_edges[static_cast<size_t>(e)].from;
}
int64_t CTinTriangulator::FrontTo(int64_t e) const { return m_dt ? m_dt->FrontTo(e) : m_edges[static_cast<size_t>(e)].to; }

// True means that there is more to do, not that a triangle was made: the call that makes the last
// triangle returns false.
bool CTinTriangulator::Step() {
    if (m_dt) {
        if (!m_running || static_cast<int64_t>(m_tris.size()) >= m_triCapacity) return false;
        int64_t a = 0, b = 0, c = 0;
        if (!m_dt->Step(a, b, c)) return false;
        m_tris.push_back({static_cast<int32_t>(a), static_cast<int32_t>(b), static_cast<int32_t>(c)});
        return m_dt->FrontCount() > 0 && static_cast<int64_t>(m_tris.size()) < m_triCapacity;
    }
    if (!m_running || m_head < 0 || static_cast<int64_t>(m_tris.size()) >= m_triCapacity) return false;
    const int64_t e = m_head;
    const int64_t a = m_edges[static_cast<size_t>(e)].from;
    const int64_t b = m_edges[static_cast<size_t>(e)].to;
    const int64_t p = FindBest(a, b);
    // Without a point the edge just leaves the front and becomes part of the border.
    if (p >= 0) {
        CloseOrAppend(a, p);
        CloseOrAppend(p, b);
        m_tris.push_back({static_cast<int32_t>(a), static_cast<int32_t>(b), static_cast<int32_t>(p)});
    }
    // Comes last so that a and b keep a front edge while the new sides are entered; removed first,
    // the edge could mark them closed.
    RemoveEdge(e);
    return m_head >= 0 && static_cast<int64_t>(m_tris.size()) < m_triCapacity;
}

// A negative reach keeps the present setting, 0 lifts the limit. Returns false when the callback
// stopped the run or the replay failed; out receives the number of triangles in either case.
bool CTinTriangulator::Run(double reach, int64_t* out) {
    if (reach >= 0.0) {
        m_reach2 = reach * reach;
        // A reach the replay's triangles exceed: search instead, while
        // nothing is made yet.
        if (m_dt && m_reach2 > 0.0 && m_tris.empty()) {
            // When Spread() holds, the replay is loaded again, now with the reach set; otherwise
            // its region is only checked. If that fails, the search starts from the front still
            // held in m_edges.
            if (m_dt->Spread() ? !StartReplay() : !m_dt->RegionWithin(m_reach2)) {
                m_dt.reset();
                m_edges.reserve(m_edges.size() + 3 * m_points.size() + 16);
                BuildGrid();
            }
        }
    }
    // The run makes about as many triangles as there is room for.
    if (m_tris.empty()) TinPopulate(m_tris.data(), m_tris.capacity() * sizeof(Triangle));
    int64_t steps = 0;
    bool finished = true;
    auto stop = [&] {
        // The callback comes at every 101st step, and 0 from it ends the run.
        if (++steps % 101 != 0 || !m_callback || m_callback(this, m_user) != 0) return false;
        finished = false;
        return true;
    };
    if (m_dt) {
        // The replay in runs of steps up to the next progress call: the
        // steps and calls Step would make, without a call a step.
        while (m_running && static_cast<int64_t>(m_tris.size()) < m_triCapacity) {
            const int64_t room = m_triCapacity - static_cast<int64_t>(m_tris.size());
            // Steps left until the next progress call.
            const int64_t run = std::min(room, 101 - steps % 101);
            const int64_t made = m_dt->Steps(run, m_tris);
            if (made < run || m_dt->FrontCount() == 0 || made == room) break;
            // stop() adds the last step itself: from 0, a run of 101 sets 100, and stop() reaches
            // 101 and calls back. The exits above skip that call, as the loop over Step does after
            // its last triangle.
            steps += made - 1;
            if (stop()) break;
        }
    } else {
        while (Step()) {
            if (stop()) break;
        }
    }
    // A finished or stopped run cannot be resumed; Step returns false until Start is called again.
    m_running = false;
    if (m_dt && m_dt->Failed()) finished = false;  // never a partial cover reported as done
    if (out) *out = static_cast<int64_t>(m_tris.size());
    return finished;
}
