// TinDelaunay: the Delaunay triangulation of the triangulator's points, built
// incrementally (points in Hilbert-curve order, or a sample of them and then
// the rest, each along the curve; a walk from the last
// triangle made to the triangle that holds the next point, the cavity of the
// triangles whose circles hold it replaced by a fan) on one flat array of
// triangle records (vertex and neighbour triples). The outside is covered by triangles through
// one vertex at infinity, so the hull needs no special case. Exactly equal
// points after the first are left out.
//
// Over it the triangulator's front is replayed: the front edge A->B takes
// the triangle right of it, whose apex is the point of the furthest-back
// circle; on ties (points on one circle) the edges from the edge's ends to
// the earliest point of that cell are made by flips inside it. The triangles come
// out in the order and orientation an advancing front makes them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "tin/TinMemory.h"

class CTinPoint;

// A triangle made: the front edge's start and end and the apex, as the
// caller's point positions.
struct TinTriple {
    int32_t a, b, c;
};

class TinDelaunay {
public:
    // Takes the coordinates of n points, copied in Hilbert order, so that
    // the work on neighbouring points touches neighbouring memory (positions
    // in and out are the caller's); the points are not read again. False for more points than the
    // arrays can index or coordinates the predicates cannot take. Spread: a
    // sample of the points goes in first (MarkSpread), else all go along the
    // curve.
    bool Load(const CTinPoint* const* points, int64_t n, bool spread = false);
    // Triangulates the points loaded; false when fewer than three points are
    // not on one line.
    bool Build();
    bool Spread() const { return m_spread; }

    // Makes the front from the directed edges (clockwise, the region on
    // their right); once a triangulation. An edge the triangulation lacks is made by flipping the
    // edges it crosses, and the triangles around it are flipped back to the
    // empty-circle rule, the edges kept (a constrained Delaunay
    // triangulation). False when an edge cannot be made (it passes through
    // a point or crosses another edge) or the region is not closed by them.
    bool SetFront(const std::vector<std::pair<int64_t, int64_t>>& edges);
    // Every triangle of the region has all edges within the reach.
    bool RegionWithin(double reach2) const;

    // One front edge: false when the front is empty (or the structure
    // proved inconsistent: Failed). A triangle closes it as (edge start,
    // edge end, apex).
    bool Step(int64_t& a, int64_t& b, int64_t& c);
    // Up to count steps, their triangles added to out (which has the room),
    // ending early where Step would answer false or the front empties;
    // the number made.
    int64_t Steps(int64_t count, TinBigVector<TinTriple>& out);
    bool Failed() const { return m_failed; }
    int64_t FrontCount() const { return m_frontCount; }
    // Live front edges in queue order (-1 at the end).
    int64_t FrontFirst() const { return NextLive(m_head); }
    int64_t FrontNext(int64_t e) const { return NextLive(e + 1); }
    int64_t FrontFrom(int64_t e) const { return m_orig[static_cast<size_t>(m_queue[static_cast<size_t>(e)].a)]; }
    int64_t FrontTo(int64_t e) const { return m_orig[static_cast<size_t>(m_queue[static_cast<size_t>(e)].b)]; }

    // Finite triangles of the whole triangulation.
    int64_t TriangleCount() const;

private:
    struct Tri;
    static constexpr int32_t kInf = -1;
    static constexpr uint8_t kApart = 4;
    struct QueueEdge {
        int32_t a, b;
        int32_t t, k;  // the triangle right of a -> b when pushed (flips may move it)
    };

    // The side and circle tests of this triangulation: the plain
    // determinant's sign where every coordinate is a small multiple of one
    // unit (GridExact), else the filtered exact predicates.
    int Orient(double ax, double ay, double bx, double by, double cx, double cy) const;
    int InCircle(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy) const;
    double X(int32_t v) const { return m_xy[2 * static_cast<size_t>(v)]; }
    double Y(int32_t v) const { return m_xy[2 * static_cast<size_t>(v) + 1]; }
    int32_t& V(int32_t t, int k) { return m_tri[static_cast<size_t>(t)].v[k]; }
    int32_t V(int32_t t, int k) const { return m_tri[static_cast<size_t>(t)].v[k]; }
    int32_t& N(int32_t t, int k) { return m_tri[static_cast<size_t>(t)].n[k]; }
    int32_t N(int32_t t, int k) const { return m_tri[static_cast<size_t>(t)].n[k]; }
    uint8_t& BitsRef(int32_t t, int k) { return m_tri[static_cast<size_t>(t)].bits[k]; }
    int32_t& Stamp(int32_t t) { return m_tri[static_cast<size_t>(t)].stamp; }
    uint8_t& Made(int32_t t) { return m_tri[static_cast<size_t>(t)].made; }
    bool IsMade(int32_t t) const { return m_tri[static_cast<size_t>(t)].made != 0; }
    size_t Slots() const { return m_tri.size(); }
    bool IsGhost(int32_t t) const { return V(t, 0) == kInf || V(t, 1) == kInf || V(t, 2) == kInf; }
    int IndexOf(int32_t t, int32_t v) const { return V(t, 0) == v ? 0 : V(t, 1) == v ? 1 : 2; }
    int EdgeTo(int32_t t, int32_t u) const { return N(t, 0) == u ? 0 : N(t, 1) == u ? 1 : 2; }

    // Marks the insertion sequence of the two rounds in m_vt from the
    // vertices in curve order (order: their curve positions in the high
    // words): the sample, the rest, and exactly equal points after the first
    // left out.
    void MarkSpread(const TinRawVector<uint64_t>& order);
    // The next vertex of the insertion sequence, or -1 at its end.
    struct Cursor {
        int round = 0;
        int32_t v = 0;
    };
    int32_t NextInSequence(Cursor& c) const;
    int32_t NewTriangle();
    // For a finite triangle the sign of p against its circle; for an outside
    // triangle 1 when p lies beyond its hull edge, else 0.
    int Conflict(const Tri& r, const double* xy, double px, double py) const;
    int32_t Locate(double px, double py, int32_t start) const;
    int32_t LocateByScan(double px, double py) const;
    void Insert(int32_t p, int32_t start);
    // The triangle holding the counter-clockwise edge u -> w and that edge's
    // index (opposite vertex), or -1.
    int32_t FindEdge(int32_t u, int32_t w, int& k) const;
    void Flip(int32_t t, int k);
    // Makes the edge a - b by flipping the edges it crosses; the edges made
    // on the way are added to made. Constrain also marks it a boundary edge.
    bool MakeEdge(int32_t a, int32_t b, std::vector<std::pair<int32_t, int32_t>>& made);
    bool Constrain(int32_t a, int32_t b, std::vector<std::pair<int32_t, int32_t>>& made);
    void MarkBoundary(int32_t t, int k);
    // Flips the edges made (and those around the flips) until every edge
    // that is not a boundary edge has an empty circle.
    void RestoreDelaunay(std::vector<std::pair<int32_t, int32_t>>& edges);
    uint8_t Bits(int32_t t, int k) const { return m_tri[static_cast<size_t>(t)].bits[k]; }
    void SetBits(int32_t t, int k, uint8_t bits) { BitsRef(t, k) = bits; }
    int64_t NextLive(int64_t from) const;
    void PrefetchAhead();
    bool StepOne(int32_t& a, int32_t& b, int32_t& c);
    void Push(int32_t a, int32_t b, int32_t t, int k);
    // The triangle right of the queued edge, from the queue or found again.
    int32_t TriangleOf(const QueueEdge& e, int& k) const;

    const double* m_xy = nullptr;
    int32_t m_points = 0;
    TinRawVector<double> m_sxy;    // coordinates in Hilbert order
    TinRawVector<int32_t> m_orig;  // the caller's position of each vertex
    // One record per triangle (32 bytes, so a triangle is one memory access):
    // vertices counter-clockwise, the neighbour across the edge opposite each
    // vertex, a work stamp, and the front bits per edge: bit 0 "a live front
    // edge has this triangle on its right", bit 1 "a boundary edge", bit 2
    // (kApart) "the two triangles of this edge are known not to lie on one
    // circle"; made.
    struct Tri {
        int32_t v[3];
        int32_t n[3];
        int32_t stamp;
        uint8_t bits[3];
        uint8_t made;
    };
    TinBigVector<Tri> m_tri;
    TinBigVector<int32_t> m_vt;  // a triangle at each vertex (-1 for left-out points); the sequence's marks before
    std::vector<int32_t> m_freeTris;
    int32_t m_last = 0;

    TinBigVector<int32_t> m_region;  // the region's triangles, unless all finite ones
    bool m_regionAll = false;
    // The outside triangles around the hull from the outside triangle start
    // (-1 when the ring is broken).
    int64_t HullEdges(int32_t start) const;
    TinBigVector<QueueEdge> m_queue;
    int64_t m_head = 0;
    size_t m_ahead = 0;  // the next queued edge PrefetchAhead asks for
    int64_t m_frontCount = 0;
    bool m_failed = false;
    bool m_spread = false;
    // Every coordinate a whole multiple of one power of two u and every
    // difference below 2^12 u: every product and sum of the determinants is
    // then exact in doubles (an integer grid of up to 4096 x 4096 units).
    bool m_gridExact = false;
    // The error bounds of the side and circle tests over the whole set (0
    // where the plain values are exact, infinite where no bound holds).
    static constexpr double kNoBound = std::numeric_limits<double>::infinity();
    double m_orientBound = kNoBound, m_circleBound = kNoBound;
    void SetBounds(double w, double h);

    // Insertion scratch.
    int32_t m_stampNow = 0;
    std::vector<int32_t> m_cavity;
    // A rim edge a -> b: the triangle beyond it and that triangle's edge,
    // with kApart << 8 where p lies strictly outside its circle.
    struct Rim {
        int32_t a, b, out, edge;
    };
    std::vector<Rim> m_rim;
    TinBigVector<int32_t> m_fanOf;  // new triangle by its first vertex (+1)
    // Step and edge-making scratch.
    std::vector<int32_t> m_cell;
    std::vector<std::pair<int32_t, int32_t>> m_crossing, m_flipped;
};
