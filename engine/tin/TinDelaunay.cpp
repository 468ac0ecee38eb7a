#include "tin/TinDelaunay.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <utility>

#include "tin/CTinPoint.h"
#include "tin/TinMemory.h"
#include "tin/TinPredicates.h"

namespace {

constexpr int32_t kDead = -2;
// The marks of the insertion sequence in a vertex's triangle slot before it
// goes in: the rest, or the sample that goes first.
constexpr int32_t kRest = -1;
constexpr int32_t kSample = -3;
constexpr int64_t kMaxPoints = INT64_C(1) << 29;  // triangle slots stay within int32
// Coordinates whose in-circle products neither overflow nor underflow, so
// the expansion arithmetic stays exact.
constexpr double kLargest = 1e60;
constexpr double kSmallest = 1e-60;

int Next(int k) { return k == 2 ? 0 : k + 1; }
int Prev(int k) { return k == 0 ? 2 : k - 1; }

// Position along the Hilbert curve of a cell of a 2^16 x 2^16 grid, four
// levels a step: the curve's state (coordinates swapped, complemented) and
// four bits of each coordinate give the next eight bits of the position and
// the next state, by table instead of branches the bits make unpredictable.
struct HilbertStep {
    uint8_t digits, state;
};
constexpr int kHilbertLevels = 4;
constexpr std::array<HilbertStep, 1024> MakeHilbertTable() {
    std::array<HilbertStep, 1024> table{};
    for (unsigned i = 0; i < 1024; ++i) {
        unsigned state = i >> 8;  // bit 0 complemented, bit 1 swapped
        unsigned digits = 0;
        for (int level = kHilbertLevels - 1; level >= 0; --level) {
            const unsigned ox = (i >> (kHilbertLevels + level)) & 1u, oy = (i >> level) & 1u;
            const unsigned flip = state & 1u, swap = state >> 1;
            const unsigned cx = (swap ? oy : ox) ^ flip, cy = (swap ? ox : oy) ^ flip;
            digits = digits << 2 | ((3u * cx) ^ cy);
            if (cy == 0) state ^= (cx == 1 ? 1u : 0u) | 2u;
        }
        table[i] = {static_cast<uint8_t>(digits), static_cast<uint8_t>(state)};
    }
    return table;
}
constexpr std::array<HilbertStep, 1024> kHilbert = MakeHilbertTable();

uint64_t HilbertKey(uint32_t x, uint32_t y) {
    uint64_t d = 0;
    unsigned state = 0;
    for (int shift = 16 - kHilbertLevels; shift >= 0; shift -= kHilbertLevels) {
        const HilbertStep step = kHilbert[state << 8 | ((x >> shift) & 15u) << 4 | ((y >> shift) & 15u)];
        d = d << 8 | step.digits;
        state = step.state;
    }
    return d;
}

// Sorts words whose high 32 bits are a curve position and whose low 32 bits
// are the point positions in ascending order: a stable radix sort on the
// high half (four passes of a byte) gives what sorting the whole words would,
// at a fraction of a comparison sort's cost for a million points.
void SortByCurve(TinRawVector<uint64_t>& v) {
    const size_t n = v.size();
    if (n < 2) return;
    size_t counts[4][256] = {};
    for (const uint64_t w : v) {
        for (int pass = 0; pass < 4; ++pass) ++counts[pass][(w >> (32 + 8 * pass)) & 0xFF];
    }
    TinRawVector<uint64_t> other(n);
    uint64_t* from = v.data();
    uint64_t* to = other.data();
    for (int pass = 0; pass < 4; ++pass) {
        size_t* c = counts[pass];
        if (c[(from[0] >> (32 + 8 * pass)) & 0xFF] == n) continue;  // one byte value: order unchanged
        size_t sum = 0;
        for (size_t b = 0; b < 256; ++b) {
            const size_t k = c[b];
            c[b] = sum;
            sum += k;
        }
        for (size_t i = 0; i < n; ++i) {
            const uint64_t w = from[i];
            to[c[(w >> (32 + 8 * pass)) & 0xFF]++] = w;
        }
        std::swap(from, to);
    }
    if (from != v.data()) std::copy(from, from + n, v.data());
}

// The plain determinants. Their signs are final where every product and
// sum is exact (GridExact) or where the value exceeds the error bound the
// coordinates' extent gives.
inline double PlainOrient(double ax, double ay, double bx, double by, double cx, double cy) {
    return (ax - cx) * (by - cy) - (ay - cy) * (bx - cx);
}

inline double PlainInCircle(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy) {
    const double adx = ax - dx, bdx = bx - dx, cdx = cx - dx;
    const double ady = ay - dy, bdy = by - dy, cdy = cy - dy;
    const double alift = adx * adx + ady * ady;
    const double blift = bdx * bdx + bdy * bdy;
    const double clift = cdx * cdx + cdy * cdy;
    return alift * (bdx * cdy - cdx * bdy) + blift * (cdx * ady - adx * cdy) + clift * (adx * bdy - bdx * ady);
}

// Every coordinate a whole multiple of the smallest power of two u with the
// larger extent below 2^12 u. Then every difference is below 2^12 units
// and exact, the lifts and cross terms below 2^25, the three products below
// 2^50 and the circle determinant below 2^52 units of u^4: all of it exact
// in doubles, the side determinant too, so the plain signs are final.
bool GridExact(const CTinPoint* const* points, size_t n, double w, double h) {
    const double extent = std::max(w, h);
    if (!(extent > 0.0) || !std::isfinite(extent)) return false;
    const int s = std::ilogb(extent) - 11;  // extent < 2^(s + 12)
    if (s < -200 || s > 200) return false;
    const double inv = std::ldexp(1.0, -s);
    if (!(w * inv < 4096.0 && h * inv < 4096.0)) return false;
    auto whole = [inv](double v) {
        const double q = v * inv;
        return q == std::trunc(q) && (q != 0.0 || v == 0.0);
    };
    for (size_t i = 0; i < n; ++i) {
        if (!whole(points[i]->x) || !whole(points[i]->y)) return false;
    }
    return true;
}

// A short list in an array of its own, moved into the vector given once it
// outgrows that (a cavity of a few triangles, its rim).
template <class T, size_t N>
struct Scratch {
    explicit Scratch(std::vector<T>& spill) : spill(spill) {}
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    void Push(const T& v) {
        if (size == room) Grow();
        data[size++] = v;
    }
    [[gnu::noinline]] void Grow() {
        spill.resize(2 * room);
        if (data == local) std::copy(local, local + size, spill.data());
        data = spill.data();
        room = spill.size();
    }
    T local[N];
    T* data = local;
    size_t size = 0, room = N;
    std::vector<T>& spill;
};

}  // namespace

// Every difference of two coordinates is at most the extent (w, h), so the
// error bounds of the filtered predicates (a multiple of the sum of the
// products' sizes) are at most these, fixed for the whole set: a value
// beyond them has its sign without the per-call bound; a value within them
// goes to the filtered predicate, or is zero where the plain determinants
// are exact.
inline int TinDelaunay::Orient(double ax, double ay, double bx, double by, double cx, double cy) const {
    const double det = PlainOrient(ax, ay, bx, by, cx, cy);
    if (det > m_orientBound) return 1;
    if (det < -m_orientBound) return -1;
    return m_gridExact ? 0 : TinOrient(ax, ay, bx, by, cx, cy);
}

inline int TinDelaunay::InCircle(double ax, double ay, double bx, double by, double cx, double cy, double dx,
                                 double dy) const {
    const double det = PlainInCircle(ax, ay, bx, by, cx, cy, dx, dy);
    if (det > m_circleBound) return 1;
    if (det < -m_circleBound) return -1;
    return m_gridExact ? 0 : TinInCircle(ax, ay, bx, by, cx, cy, dx, dy);
}

void TinDelaunay::SetBounds(double w, double h) {
    m_orientBound = m_circleBound = kNoBound;
    if (m_gridExact) {
        m_orientBound = m_circleBound = 0.0;
        return;
    }
    if (!(w > 0.0 && h > 0.0)) return;
    // The side test's products are each at most w h, the circle test's sum
    // of sizes at most 3 (2 w h) (w^2 + h^2); the margin covers the rounding
    // of these bounds themselves.
    constexpr double kMargin = 1.0 + 0x1p-30;
    const double orient = (3.0 + 16.0 * kTinEps) * kTinEps * (2.0 * w * h) * kMargin;
    const double circle = (10.0 + 96.0 * kTinEps) * kTinEps * (6.0 * w * h * (w * w + h * h)) * kMargin;
    // Far from the exponent limits only, where nothing underflows.
    if (orient > 0x1p-900 && orient < 0x1p900) m_orientBound = orient;
    if (circle > 0x1p-900 && circle < 0x1p900) m_circleBound = circle;
}

void TinDelaunay::MarkSpread(const TinRawVector<uint64_t>& order) {
    const size_t n = order.size();
    // Exactly equal points share a curve position: of each such group only
    // the first point (the earliest vertex, the caller's earliest) is
    // inserted, as the plain curve order would keep it.
    std::vector<int32_t> group;
    for (size_t i = 0; i < n;) {
        size_t j = i + 1;
        while (j < n && order[j] >> 32 == order[i] >> 32) ++j;
        if (j - i > 1) {
            group.clear();
            for (size_t v = i; v < j; ++v) group.push_back(static_cast<int32_t>(v));
            std::stable_sort(group.begin(), group.end(),
                             [this](int32_t l, int32_t r) { return X(l) != X(r) ? X(l) < X(r) : Y(l) < Y(r); });
            for (size_t g = 1; g < group.size(); ++g) {
                const int32_t l = group[g - 1], r = group[g];
                if (X(l) == X(r) && Y(l) == Y(r)) m_vt[static_cast<size_t>(r)] = kDead;
            }
        }
        i = j;
    }
    // Two rounds, each along the curve: a sample of about one point in 32,
    // then the rest. The rest goes into a triangulation that already spans
    // the whole set, so its cavities stay small (in curve order alone each
    // point lands at the edge of what is made, among long thin triangles out
    // to the hull), while the sample's few triangles stay in the cache.
    auto sampled = [](uint64_t v) {
        v += 0x9E3779B97F4A7C15ull;
        v = (v ^ (v >> 30)) * 0xBF58476D1CE4E5B9ull;
        v = (v ^ (v >> 27)) * 0x94D049BB133111EBull;
        v ^= v >> 31;
        return (v & 31u) == 0;
    };
    for (size_t v = 0; v < n; ++v) {
        if (m_vt[v] != kDead && sampled(v)) m_vt[v] = kSample;
    }
}

int32_t TinDelaunay::NextInSequence(Cursor& c) const {
    while (true) {
        if (c.v >= m_points) {
            if (!m_spread || c.round == 1) return -1;
            c.round = 1;
            c.v = 0;
        }
        const int32_t v = c.v++;
        if (!m_spread || m_vt[static_cast<size_t>(v)] == (c.round == 0 ? kSample : kRest)) return v;
    }
}

[[gnu::always_inline]] inline int32_t TinDelaunay::NewTriangle() {
    if (!m_freeTris.empty()) {
        const int32_t t = m_freeTris.back();
        m_freeTris.pop_back();
        return t;
    }
    const size_t t = m_tri.size();
    m_tri.push_back(Tri{{kDead, kDead, kDead}, {-1, -1, -1}, 0, {0, 0, 0}, 0});
    return static_cast<int32_t>(t);
}

[[gnu::always_inline]] inline int TinDelaunay::Conflict(const Tri& r, const double* xy, double px, double py) const {
    auto x = [xy](int32_t v) { return xy[2 * static_cast<size_t>(v)]; };
    auto y = [xy](int32_t v) { return xy[2 * static_cast<size_t>(v) + 1]; };
    // A live triangle's vertices are points (0 or more) or the one at infinity.
    const int32_t a = r.v[0], b = r.v[1], c = r.v[2];
    if ((a | b | c) >= 0) return InCircle(x(a), y(a), x(b), y(b), x(c), y(c), px, py);
    const int i = a == kInf ? 0 : b == kInf ? 1 : 2;
    // The outside of the hull edge u -> w: left of it, or on its open segment.
    const int32_t u = r.v[Next(i)], w = r.v[Prev(i)];
    const int o = Orient(x(u), y(u), x(w), y(w), px, py);
    if (o != 0) return o > 0 ? 1 : 0;
    if (x(u) != x(w)) return px > std::min(x(u), x(w)) && px < std::max(x(u), x(w)) ? 1 : 0;
    return py > std::min(y(u), y(w)) && py < std::max(y(u), y(w)) ? 1 : 0;
}

int32_t TinDelaunay::LocateByScan(double px, double py) const {
    const int32_t count = static_cast<int32_t>(Slots());
    int32_t ghost = -1;
    for (int32_t t = 0; t < count; ++t) {
        if (V(t, 0) == kDead) continue;
        if (IsGhost(t)) {
            if (ghost < 0 && Conflict(m_tri[static_cast<size_t>(t)], m_xy, px, py) > 0) ghost = t;
            continue;
        }
        bool inside = true;
        for (int k = 0; k < 3 && inside; ++k) {
            const int32_t u = V(t, Next(k)), w = V(t, Prev(k));
            inside = Orient(X(u), Y(u), X(w), Y(w), px, py) >= 0;
        }
        if (inside) return t;
    }
    return ghost;
}

int32_t TinDelaunay::Locate(double px, double py, int32_t t) const {
    if (IsGhost(t)) t = N(t, IndexOf(t, kInf));
    const int64_t cap = 4 * static_cast<int64_t>(Slots()) + 64;
    // The edge entered by is not tested again: p lies on its inner side.
    int32_t from = -1;
    int r = 0;
    for (int64_t step = 0; step < cap; ++step) {
        if (IsGhost(t)) return t;  // entered across a hull edge p lies outside of
        int32_t next = -1;
        for (int kk = 0; kk < 3; ++kk) {
            const int k = r + kk < 3 ? r + kk : r + kk - 3;
            const int32_t u = N(t, k);
            if (u == from) continue;
            const int32_t a = V(t, Next(k)), b = V(t, Prev(k));
            if (Orient(X(a), Y(a), X(b), Y(b), px, py) < 0) {
                next = u;
                break;
            }
        }
        if (next < 0) return t;
        from = t;
        t = next;
        r = r == 2 ? 0 : r + 1;
    }
    return LocateByScan(px, py);
}

void TinDelaunay::Insert(int32_t p, int32_t start) {
    const double px = X(p), py = Y(p);
    const int32_t t0 = Locate(px, py, start);
    if (t0 < 0) return;
    if (!IsGhost(t0)) {
        for (int k = 0; k < 3; ++k) {
            if (X(V(t0, k)) == px && Y(V(t0, k)) == py) return;  // an equal point is in already
        }
    }
    // Stamps: in the cavity, outside its circle, on it (or a hull triangle).
    m_stampNow += 3;
    const int32_t in = m_stampNow - 2, out = m_stampNow - 1, on = m_stampNow;
    Scratch<int32_t, 32> cavity(m_cavity);
    Scratch<Rim, 32> rim(m_rim);
    // The records and coordinates by pointers held here: the byte stores
    // below would make the compiler read the vectors' pointers anew after
    // each. The records do not move (their room is reserved).
    Tri* const tri = m_tri.data();
    const double* const xy = m_xy;
    cavity.Push(t0);
    tri[t0].stamp = in;
    for (size_t i = 0; i < cavity.size; ++i) {
        const int32_t t = cavity.data[i];
        const Tri& r = tri[t];
        for (int k = 0; k < 3; ++k) {
            const int32_t u = r.n[k];
            Tri& ru = tri[u];
            int32_t& s = ru.stamp;
            if (s == in) continue;
            if (s != out && s != on) {
                const int c = Conflict(ru, xy, px, py);
                if (c > 0) {
                    s = in;
                    cavity.Push(u);
                    continue;
                }
                s = c < 0 ? out : on;
            }
            // The rim edge's two triangles are then not on one circle when p
            // lies strictly outside u's.
            const int back = ru.n[0] == t ? 0 : ru.n[1] == t ? 1 : 2;
            rim.Push({r.v[Next(k)], r.v[Prev(k)], u, back | (s == out ? kApart << 8 : 0)});
        }
    }
    // The fan: one triangle (a, b, p) per rim edge a -> b.
    int32_t* fanOf = m_fanOf.data();
    for (size_t j = 0; j < rim.size; ++j) {
        Rim& r = rim.data[j];
        const int32_t t = j < cavity.size ? cavity.data[j] : NewTriangle();
        const auto apart = static_cast<uint8_t>(r.edge >> 8);
        const int edge = r.edge & 3;
        Tri& f = tri[t];
        f.v[0] = r.a;
        f.v[1] = r.b;
        f.v[2] = p;
        f.n[2] = r.out;
        f.stamp = 0;
        f.bits[0] = f.bits[1] = 0;
        f.bits[2] = apart;
        Tri& o = tri[r.out];
        o.n[edge] = t;
        o.bits[edge] = apart;
        fanOf[static_cast<size_t>(r.a + 1)] = t;
        r.out = t;  // the new triangle from here on
    }
    for (size_t j = rim.size; j < cavity.size; ++j) {
        const int32_t t = cavity.data[j];
        tri[t].v[0] = tri[t].v[1] = tri[t].v[2] = kDead;
        m_freeTris.push_back(t);
    }
    int32_t last = m_last;
    for (size_t j = 0; j < rim.size; ++j) {
        const Rim& r = rim.data[j];
        const int32_t t = r.out;
        const int32_t next = fanOf[static_cast<size_t>(r.b + 1)];
        tri[t].n[0] = next;
        tri[next].n[1] = t;
        if (r.a != kInf && r.b != kInf) last = t;
    }
    m_last = last;
}

bool TinDelaunay::Load(const CTinPoint* const* points, int64_t n, bool spread) {
    m_xy = nullptr;
    m_points = 0;
    m_failed = false;
    m_spread = spread;
    m_gridExact = false;
    m_orientBound = m_circleBound = kNoBound;
    m_tri.clear();
    m_freeTris.clear();
    m_stampNow = 0;
    m_queue.clear();
    m_head = m_frontCount = 0;
    m_ahead = 0;
    if (n < 3 || n > kMaxPoints) return false;
    auto xAt = [points](size_t i) { return points[i]->x; };
    auto yAt = [points](size_t i) { return points[i]->y; };
    auto usable = [](double v) {
        v = std::fabs(v);
        return v <= kLargest && (v == 0.0 || v >= kSmallest);
    };
    m_points = static_cast<int32_t>(n);
    double x0 = xAt(0), x1 = xAt(0), y0 = yAt(0), y1 = yAt(0);
    for (size_t i = 0; i < static_cast<size_t>(n); ++i) {
        const double x = xAt(i), y = yAt(i);
        if (!usable(x) || !usable(y)) {
            m_points = 0;
            return false;
        }
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
    }
    const double w = x1 - x0, h = y1 - y0;
    m_gridExact = GridExact(points, static_cast<size_t>(n), w, h);
    SetBounds(w, h);
    const double sx = w > 0.0 && std::isfinite(w) ? 65535.0 / w : 0.0;
    const double sy = h > 0.0 && std::isfinite(h) ? 65535.0 / h : 0.0;
    // Curve position (below 2^32) and point position in one word: sorted
    // by position along the curve, then by point.
    TinRawVector<uint64_t> order(static_cast<size_t>(n));
    for (size_t i = 0; i < static_cast<size_t>(n); ++i) {
        const double qx = std::clamp((xAt(i) - x0) * sx, 0.0, 65535.0);
        const double qy = std::clamp((yAt(i) - y0) * sy, 0.0, 65535.0);
        order[i] = HilbertKey(static_cast<uint32_t>(qx), static_cast<uint32_t>(qy)) << 32 | i;
    }
    SortByCurve(order);
    m_sxy.resize(2 * static_cast<size_t>(n));
    m_orig.resize(static_cast<size_t>(n));
    for (size_t i = 0; i < order.size(); ++i) {
        // The points along the curve lie anywhere among the caller's: their
        // pointers are asked for ahead, and then the records they name.
        constexpr size_t kFar = 32, kNear = 16;
        if (i + kFar < order.size()) __builtin_prefetch(&points[order[i + kFar] & 0xFFFFFFFFu]);
        if (i + kNear < order.size()) __builtin_prefetch(points[order[i + kNear] & 0xFFFFFFFFu]);
        const int32_t q = static_cast<int32_t>(order[i] & 0xFFFFFFFFu);
        m_orig[i] = q;
        m_sxy[2 * i] = xAt(static_cast<size_t>(q));
        m_sxy[2 * i + 1] = yAt(static_cast<size_t>(q));
    }
    m_xy = m_sxy.data();
    m_vt.reserve(static_cast<size_t>(n));
    TinPopulate(m_vt.data(), m_vt.capacity() * sizeof(int32_t));
    m_vt.assign(static_cast<size_t>(n), kRest);
    if (spread) MarkSpread(order);
    return true;
}

bool TinDelaunay::Build() {
    if (m_points < 3) return false;
    const int64_t n = m_points;
    // The first triangle: the first point, the next one apart from it and
    // the next one off their line.
    Cursor rest;
    const int32_t p0 = NextInSequence(rest);
    if (p0 < 0) return false;
    int32_t p1 = -1, p2 = -1;
    Cursor ahead = rest;
    while (p1 < 0) {
        const int32_t v = NextInSequence(ahead);
        if (v < 0) return false;
        if (X(v) != X(p0) || Y(v) != Y(p0)) p1 = v;
    }
    while (p2 < 0) {
        const int32_t v = NextInSequence(ahead);
        if (v < 0) return false;
        if (Orient(X(p0), Y(p0), X(p1), Y(p1), X(v), Y(v)) != 0) p2 = v;
    }
    const size_t slots = 3 * static_cast<size_t>(2 * n + 8);
    m_tri.reserve(slots / 3);
    TinPopulate(m_tri.data(), m_tri.capacity() * sizeof(Tri));
    m_fanOf.reserve(static_cast<size_t>(n) + 1);
    TinPopulate(m_fanOf.data(), m_fanOf.capacity() * sizeof(int32_t));
    m_fanOf.assign(static_cast<size_t>(n) + 1, -1);
    int32_t a = p0, b = p1, c = p2;
    if (Orient(X(a), Y(a), X(b), Y(b), X(c), Y(c)) < 0) std::swap(b, c);
    int32_t t[4];
    for (int32_t& s : t) s = NewTriangle();
    const int32_t tri[4][3] = {{a, b, c}, {b, a, kInf}, {c, b, kInf}, {a, c, kInf}};
    for (int i = 0; i < 4; ++i) {
        for (int k = 0; k < 3; ++k) V(t[i], k) = tri[i][k];
    }
    // Neighbours by matching reversed edges.
    for (int i = 0; i < 4; ++i) {
        for (int k = 0; k < 3; ++k) {
            const int32_t u = V(t[i], Next(k)), w = V(t[i], Prev(k));
            for (int j = 0; j < 4; ++j) {
                for (int m = 0; m < 3 && j != i; ++m) {
                    if (V(t[j], Next(m)) == w && V(t[j], Prev(m)) == u) N(t[i], k) = t[j];
                }
            }
        }
    }
    m_last = t[0];
    for (int32_t v = NextInSequence(rest); v >= 0; v = NextInSequence(rest)) {
        if (v != p1 && v != p2) Insert(v, m_last);
    }
    // A triangle at each vertex, once the points are in (Insert keeps none;
    // a point left out keeps -1).
    std::fill(m_vt.begin(), m_vt.end(), -1);
    for (size_t x = 0; x < Slots(); ++x) {
        const Tri& r = m_tri[x];
        if (r.v[0] == kDead) continue;
        for (const int32_t v : r.v) {
            if (v >= 0) m_vt[static_cast<size_t>(v)] = static_cast<int32_t>(x);
        }
    }
    TinRelease(m_fanOf);
    TinRelease(m_cavity);
    TinRelease(m_rim);
    return true;
}

int32_t TinDelaunay::FindEdge(int32_t u, int32_t w, int& k) const {
    if (u < 0 || u >= m_points || w < 0 || w >= m_points) return -1;
    const int32_t start = m_vt[static_cast<size_t>(u)];
    if (start < 0) return -1;
    int32_t t = start;
    const size_t cap = Slots() + 8;
    for (size_t steps = 0; steps < cap; ++steps) {
        const int i = IndexOf(t, u);
        if (V(t, i) != u) return -1;
        if (V(t, Next(i)) == w) {
            k = Prev(i);
            return t;
        }
        t = N(t, Prev(i));
        if (t == start || t < 0) return -1;
    }
    return -1;
}

void TinDelaunay::Flip(int32_t t, int k) {
    const int32_t a = V(t, k), b = V(t, Next(k)), c = V(t, Prev(k));
    const int32_t u = N(t, k);
    const int i = EdgeTo(u, t);
    const int32_t d = V(u, i);
    const int32_t nab = N(t, Prev(k)), nca = N(t, Next(k));
    const int32_t nbd = N(u, Next(i)), ndc = N(u, Prev(i));
    // The four outer edges each change one of their triangles, so what was
    // known of their circles goes (on both sides); the new diagonal has the
    // same four points as the old one.
    constexpr auto kKeep = static_cast<uint8_t>(~kApart);
    const uint8_t bab = Bits(t, Prev(k)) & kKeep, bca = Bits(t, Next(k)) & kKeep;
    const uint8_t bbd = Bits(u, Next(i)) & kKeep, bdc = Bits(u, Prev(i)) & kKeep;
    const uint8_t diagonal = Bits(t, k) & kApart;
    const int ebd = EdgeTo(nbd, u), eca = EdgeTo(nca, t);
    BitsRef(nab, EdgeTo(nab, t)) &= kKeep;
    BitsRef(ndc, EdgeTo(ndc, u)) &= kKeep;
    BitsRef(nbd, ebd) &= kKeep;
    BitsRef(nca, eca) &= kKeep;
    V(t, 0) = a, V(t, 1) = b, V(t, 2) = d;
    N(t, 0) = nbd, N(t, 1) = u, N(t, 2) = nab;
    SetBits(t, 0, bbd), SetBits(t, 1, diagonal), SetBits(t, 2, bab);
    V(u, 0) = a, V(u, 1) = d, V(u, 2) = c;
    N(u, 0) = ndc, N(u, 1) = nca, N(u, 2) = t;
    SetBits(u, 0, bdc), SetBits(u, 1, bca), SetBits(u, 2, diagonal);
    N(nbd, ebd) = t;
    N(nca, eca) = u;
    m_vt[static_cast<size_t>(a)] = t;
    m_vt[static_cast<size_t>(b)] = t;
    m_vt[static_cast<size_t>(d)] = t;
    m_vt[static_cast<size_t>(c)] = u;
}

[[gnu::always_inline]] inline void TinDelaunay::Push(int32_t a, int32_t b, int32_t t, int k) {
    BitsRef(t, k) |= 1;
    m_queue.push_back({a, b, t, k});
    ++m_frontCount;
}

void TinDelaunay::MarkBoundary(int32_t t, int k) {
    const int32_t u = N(t, k);
    BitsRef(t, k) |= 2;
    BitsRef(u, EdgeTo(u, t)) |= 2;
}

bool TinDelaunay::Constrain(int32_t a, int32_t b, std::vector<std::pair<int32_t, int32_t>>& made) {
    if (!MakeEdge(a, b, made)) return false;
    int k = 0;
    const int32_t x = FindEdge(a, b, k);
    if (x < 0) return false;
    MarkBoundary(x, k);
    return true;
}

bool TinDelaunay::MakeEdge(int32_t a, int32_t b, std::vector<std::pair<int32_t, int32_t>>& made) {
    if (a < 0 || a >= m_points || b < 0 || b >= m_points || a == b || m_vt[static_cast<size_t>(a)] < 0 ||
        m_vt[static_cast<size_t>(b)] < 0) {
        return false;
    }
    int have = 0;
    if (FindEdge(a, b, have) >= 0 || FindEdge(b, a, have) >= 0) return true;
    const double ax = X(a), ay = Y(a), bx = X(b), by = Y(b);
    auto side = [&](int32_t v) { return Orient(ax, ay, bx, by, X(v), Y(v)); };
    // The triangle at a whose far edge the segment crosses.
    const int32_t start = m_vt[static_cast<size_t>(a)];
    int32_t t = start;
    int32_t left = -1, right = -1;
    size_t turns = 0;
    do {
        if (++turns > Slots() + 8) return false;
        const int i = IndexOf(t, a);
        const int32_t u = V(t, Next(i)), w = V(t, Prev(i));
        if (u != kInf && w != kInf) {
            const int su = side(u), sw = side(w);
            // A point on the segment (a neighbour in its direction) splits it:
            // not made here.
            for (const int32_t v : {u, w}) {
                if (side(v) == 0 && (X(v) - ax) * (bx - ax) + (Y(v) - ay) * (by - ay) > 0.0) return false;
            }
            if (su < 0 && sw > 0) {
                right = u;
                left = w;
                break;
            }
        }
        t = N(t, Prev(i));
    } while (t != start);
    if (left < 0) return false;
    // Walk along the segment, collecting the edges it crosses (left, right).
    std::vector<std::pair<int32_t, int32_t>>& crossing = m_crossing;
    crossing.clear();
    const int64_t cap = 3 * static_cast<int64_t>(Slots());
    for (int64_t steps = 0;; ++steps) {
        if (steps > cap) return false;
        int k = 0;
        const int32_t x = FindEdge(left, right, k);  // beyond the edge: a's side runs right -> left
        if (x < 0 || IsGhost(x) || (Bits(x, k) & 2)) return false;
        crossing.push_back({left, right});
        const int32_t q = V(x, k);
        if (q == b) break;
        const int s = side(q);
        if (s == 0) return false;
        if (s > 0) left = q;
        else right = q;
    }
    // Flip the crossed edges away (edges of non-convex quads wait their turn).
    size_t head = 0;
    const size_t limit = 64 * crossing.size() * crossing.size() + 1024;
    for (size_t rounds = 0; head < crossing.size(); ++rounds) {
        if (rounds > limit) return false;
        const auto [u, w] = crossing[head++];
        int k = 0;
        const int32_t x = FindEdge(u, w, k);
        if (x < 0) return false;
        const int32_t n = N(x, k);
        const int32_t c = V(x, k), d = V(n, EdgeTo(n, x));
        if (c == kInf || d == kInf) return false;
        const int ou = Orient(X(c), Y(c), X(d), Y(d), X(u), Y(u));
        const int ow = Orient(X(c), Y(c), X(d), Y(d), X(w), Y(w));
        if (!(ou * ow < 0)) {
            crossing.push_back({u, w});
            continue;
        }
        Flip(x, k);
        const int sc = side(c), sd = side(d);
        if (c != a && c != b && d != a && d != b && sc * sd < 0) {
            crossing.push_back(sc > 0 ? std::make_pair(c, d) : std::make_pair(d, c));
        } else {
            made.push_back({c, d});
        }
    }
    int k = 0;
    return FindEdge(a, b, k) >= 0;
}

void TinDelaunay::RestoreDelaunay(std::vector<std::pair<int32_t, int32_t>>& edges) {
    const size_t limit = 192 * Slots() + 1024;
    for (size_t rounds = 0; !edges.empty() && rounds < limit; ++rounds) {
        const auto [u, w] = edges.back();
        edges.pop_back();
        int k = 0;
        const int32_t t = FindEdge(u, w, k);
        if (t < 0 || (Bits(t, k) & 2) || IsGhost(t)) continue;
        const int32_t n = N(t, k);
        if (IsGhost(n)) continue;
        const int32_t q = V(n, EdgeTo(n, t));
        const int32_t p0 = V(t, 0), p1 = V(t, 1), p2 = V(t, 2);
        if (InCircle(X(p0), Y(p0), X(p1), Y(p1), X(p2), Y(p2), X(q), Y(q)) <= 0) continue;
        const int32_t c = V(t, k), b = V(t, Next(k)), d = q, e = V(t, Prev(k));
        Flip(t, k);
        edges.push_back({c, b});
        edges.push_back({b, d});
        edges.push_back({d, e});
        edges.push_back({e, c});
    }
}

bool TinDelaunay::SetFront(const std::vector<std::pair<int64_t, int64_t>>& edges) {
    m_queue.clear();
    m_queue.reserve(2 * edges.size() + 1024);
    m_head = m_frontCount = 0;
    m_ahead = 0;
    // The vertices of the edges' ends: one pass over the caller's positions
    // of the vertices finds the few asked for.
    std::vector<int32_t> asked;
    asked.reserve(2 * edges.size());
    for (const auto& [a, b] : edges) {
        if (a < 0 || a >= m_points || b < 0 || b >= m_points) return false;
        asked.push_back(static_cast<int32_t>(a));
        asked.push_back(static_cast<int32_t>(b));
    }
    std::sort(asked.begin(), asked.end());
    asked.erase(std::unique(asked.begin(), asked.end()), asked.end());
    std::vector<uint64_t> isAsked((static_cast<size_t>(m_points) + 63) / 64);
    for (const int32_t q : asked) isAsked[static_cast<size_t>(q) >> 6] |= uint64_t(1) << (q & 63);
    std::vector<int32_t> vertexOf(asked.size(), -1);
    for (int32_t v = 0; v < m_points; ++v) {
        const int32_t q = m_orig[static_cast<size_t>(v)];
        if ((isAsked[static_cast<size_t>(q) >> 6] >> (q & 63)) & 1) {
            vertexOf[static_cast<size_t>(std::lower_bound(asked.begin(), asked.end(), q) - asked.begin())] = v;
        }
    }
    auto vertex = [&](int64_t q) {
        return vertexOf[static_cast<size_t>(std::lower_bound(asked.begin(), asked.end(), q) - asked.begin())];
    };
    std::vector<std::pair<int32_t, int32_t>> front;
    front.reserve(edges.size());
    for (const auto& [a, b] : edges) front.push_back({vertex(a), vertex(b)});
    // Boundary edges first: those the triangulation has, then the others made.
    std::vector<std::pair<int32_t, int32_t>> missing, made;
    for (const auto& [a, b] : front) {
        int k = 0;
        const int32_t t = FindEdge(b, a, k);
        if (t >= 0) MarkBoundary(t, k);
        else missing.push_back({a, b});
    }
    for (const auto& [a, b] : missing) {
        if (!Constrain(a, b, made)) return false;
    }
    RestoreDelaunay(made);
    std::vector<std::pair<int32_t, int>> slots;
    slots.reserve(front.size());
    for (const auto& [a, b] : front) {
        int k = 0;
        const int32_t t = FindEdge(b, a, k);
        if (t < 0 || IsGhost(t)) return false;
        slots.push_back({t, k});
    }
    for (size_t i = 0; i < front.size(); ++i) Push(front[i].first, front[i].second, slots[i].first, slots[i].second);
    m_region.clear();
    m_regionAll = false;
    // The front as the whole hull (every edge with the outside on its left,
    // as many edges as the hull has): the region is every finite triangle.
    bool hull = missing.empty() && !slots.empty();
    for (const auto& [t, k] : slots) hull = hull && IsGhost(N(t, k));
    if (hull && HullEdges(N(slots[0].first, slots[0].second)) == static_cast<int64_t>(front.size())) {
        m_regionAll = true;
        return true;
    }
    // Else the region right of the edges, up to them, must not reach the
    // outside.
    m_region.reserve(Slots());
    m_stampNow += 2;
    const int32_t seen = m_stampNow;
    for (const auto& [t, k] : slots) {
        if (Stamp(t) == seen) continue;
        Stamp(t) = seen;
        m_region.push_back(t);
    }
    for (size_t i = 0; i < m_region.size(); ++i) {
        const int32_t t = m_region[i];
        for (int k = 0; k < 3; ++k) {
            if (Bits(t, k) & 2) continue;
            const int32_t u = N(t, k);
            if (IsGhost(u)) return false;
            if (Stamp(u) == seen) continue;
            Stamp(u) = seen;
            m_region.push_back(u);
        }
    }
    return true;
}

int64_t TinDelaunay::HullEdges(int32_t start) const {
    // Around the ring of outside triangles (u, w, infinity), each next one
    // across the edge from w to infinity.
    int64_t count = 0;
    int32_t g = start;
    do {
        if (!IsGhost(g) || ++count > static_cast<int64_t>(Slots())) return -1;
        g = N(g, Next(IndexOf(g, kInf)));
    } while (g != start);
    return count;
}

bool TinDelaunay::RegionWithin(double reach2) const {
    auto within = [&](int32_t t) {
        for (int k = 0; k < 3; ++k) {
            const int32_t u = V(t, k), w = V(t, Next(k));
            const double dx = X(w) - X(u), dy = Y(w) - Y(u);
            if (!(dx * dx + dy * dy <= reach2)) return false;
        }
        return true;
    };
    if (m_regionAll) {
        for (int32_t t = 0; t < static_cast<int32_t>(Slots()); ++t) {
            if (V(t, 0) != kDead && !IsGhost(t) && !within(t)) return false;
        }
        return true;
    }
    for (int32_t t : m_region) {
        if (!within(t)) return false;
    }
    return true;
}

int32_t TinDelaunay::TriangleOf(const QueueEdge& e, int& k) const {
    if (V(e.t, Next(e.k)) == e.b && V(e.t, Prev(e.k)) == e.a) {
        k = e.k;
        return e.t;
    }
    return FindEdge(e.b, e.a, k);
}

int64_t TinDelaunay::NextLive(int64_t from) const {
    for (int64_t e = from; e < static_cast<int64_t>(m_queue.size()); ++e) {
        int k = 0;
        const int32_t t = TriangleOf(m_queue[static_cast<size_t>(e)], k);
        if (t >= 0 && (Bits(t, k) & 1)) return e;
    }
    return -1;
}

[[gnu::always_inline]] inline void TinDelaunay::PrefetchAhead() {
    // The front runs around the whole region, so the records of its next
    // edges lie far apart: each queued edge's record is asked for some steps
    // before its turn, and what it points to (the triangles beyond its other
    // two edges, then its apex's coordinates) a few steps later, once it has
    // come in. The far points of those triangles are left to the step:
    // fetching them meant reading the neighbours' records early, which cost
    // more than it saved. Every edge is asked for once at each distance, also
    // those that are closed by their turn (a third of them), which the step
    // reads too.
    constexpr size_t kFar = 64, kMid = 24, kNear = 8;
    const size_t size = m_queue.size();
    const size_t slots = Slots();
    for (; m_ahead < size && m_ahead <= static_cast<size_t>(m_head) + kFar; ++m_ahead) {
        __builtin_prefetch(&m_tri[static_cast<size_t>(m_queue[m_ahead].t)]);
        if (m_ahead >= kFar - kMid) {
            const QueueEdge& e = m_queue[m_ahead - (kFar - kMid)];
            const Tri& r = m_tri[static_cast<size_t>(e.t)];
            for (const int j : {Next(e.k), Prev(e.k)}) {
                const auto u = static_cast<size_t>(static_cast<uint32_t>(r.n[j]));
                if (u < slots) __builtin_prefetch(&m_tri[u]);
            }
        }
        if (m_ahead >= kFar - kNear) {
            const QueueEdge& e = m_queue[m_ahead - (kFar - kNear)];
            const Tri& r = m_tri[static_cast<size_t>(e.t)];
            const int32_t apex = r.v[e.k];
            if (apex >= 0 && apex < m_points) __builtin_prefetch(&m_xy[2 * static_cast<size_t>(apex)]);
        }
    }
}

[[gnu::always_inline]] inline bool TinDelaunay::StepOne(int32_t& ra, int32_t& rb, int32_t& rc) {
    PrefetchAhead();
    int32_t t = -1;
    int k = 0;
    while (m_head < static_cast<int64_t>(m_queue.size())) {
        t = TriangleOf(m_queue[static_cast<size_t>(m_head)], k);
        if (t >= 0 && (Bits(t, k) & 1)) break;
        ++m_head;
        t = -1;
    }
    if (t < 0) return false;
    const int32_t A = m_queue[static_cast<size_t>(m_head)].a, B = m_queue[static_cast<size_t>(m_head)].b;

    // Points on the circle of A, B, P beyond the two other edges: the cell
    // of such triangles (within the open region) is flipped so that its
    // earliest point closes A -> B.
    auto cocircular = [&](int32_t x, int j) {
        if (Bits(x, j) & (1 | 2 | kApart)) return -1;
        const int32_t y = N(x, j);
        if (IsGhost(y) || Made(y)) return -1;
        const int32_t q = V(y, EdgeTo(y, x));
        const int32_t P = V(t, k);
        return InCircle(X(B), Y(B), X(A), Y(A), X(P), Y(P), X(q), Y(q)) == 0 ? static_cast<int>(y) : -1;
    };
    if (cocircular(t, Next(k)) >= 0 || cocircular(t, Prev(k)) >= 0) {
        m_stampNow += 2;
        const int32_t seen = m_stampNow;
        std::vector<int32_t>& cell = m_cell;
        cell.assign(1, t);
        Stamp(t) = seen;
        int32_t best = V(t, k);
        for (size_t i = 0; i < cell.size(); ++i) {
            const int32_t x = cell[i];
            for (int j = 0; j < 3; ++j) {
                const int y = cocircular(x, j);
                if (y < 0 || Stamp(y) == seen) continue;
                Stamp(y) = seen;
                cell.push_back(y);
                const int32_t q = V(y, EdgeTo(y, x));
                if (q != A && q != B && m_orig[static_cast<size_t>(q)] < m_orig[static_cast<size_t>(best)]) best = q;
            }
        }
        if (V(t, k) != best) {
            // The edges A - best and B - best cross only edges inside the
            // cell; flipped away, A, B and best make a triangle. In a cell
            // of two triangles (the squares of a grid) that is the one flip
            // of the edge between them, as making the edges would do it.
            if (cell.size() == 2) {
                Flip(cell[1], EdgeTo(cell[1], t));
            } else {
                m_flipped.clear();
                if (!MakeEdge(A, best, m_flipped) || !MakeEdge(B, best, m_flipped)) {
                    m_failed = true;
                    return false;
                }
            }
            t = FindEdge(B, A, k);
            if (t < 0 || V(t, k) != best) {
                m_failed = true;
                return false;
            }
        }
    }

    const int32_t P = V(t, k);
    Made(t) = 1;
    // A -> P: closes the front edge P -> A, or joins the front.
    // t runs B, A at edge k's ends: the edge opposite B (A -> P), then the
    // one opposite A (P -> B).
    for (int side = 0; side < 2; ++side) {
        const int j = side == 0 ? Next(k) : Prev(k);
        const int32_t from = side == 0 ? A : P;
        const int32_t to = side == 0 ? P : B;
        uint8_t& bits = BitsRef(t, j);
        if (bits & 1) {
            bits &= static_cast<uint8_t>(~1u);
            --m_frontCount;
            continue;
        }
        const int32_t u = N(t, j);
        if (IsGhost(u) || Made(u)) continue;
        Push(from, to, u, EdgeTo(u, t));
    }
    BitsRef(t, k) &= static_cast<uint8_t>(~1u);
    --m_frontCount;
    ++m_head;
    // The queue keeps what lies behind its head only while that is less than
    // what follows: the front, not every edge it ever held, stays in memory.
    if (m_head >= 4096 && 2 * m_head >= static_cast<int64_t>(m_queue.size())) {
        m_queue.erase(m_queue.begin(), m_queue.begin() + static_cast<std::ptrdiff_t>(m_head));
        m_ahead = m_ahead > static_cast<size_t>(m_head) ? m_ahead - static_cast<size_t>(m_head) : 0;
        m_head = 0;
    }
    ra = m_orig[static_cast<size_t>(A)];
    rb = m_orig[static_cast<size_t>(B)];
    rc = m_orig[static_cast<size_t>(P)];
    return true;
}

bool TinDelaunay::Step(int64_t& a, int64_t& b, int64_t& c) {
    int32_t x = 0, y = 0, z = 0;
    if (!StepOne(x, y, z)) return false;
    a = x, b = y, c = z;
    return true;
}

int64_t TinDelaunay::Steps(int64_t count, TinBigVector<TinTriple>& out) {
    int64_t made = 0;
    for (; made < count && m_frontCount > 0; ++made) {
        TinTriple t{};
        if (!StepOne(t.a, t.b, t.c)) break;
        out.push_back(t);
    }
    return made;
}

int64_t TinDelaunay::TriangleCount() const {
    int64_t n = 0;
    for (size_t t = 0; t < Slots(); ++t) {
        if (V(static_cast<int32_t>(t), 0) != kDead && !IsGhost(static_cast<int32_t>(t))) ++n;
    }
    return n;
}
