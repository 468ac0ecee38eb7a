// CTinTriangulator: boundary-constrained advancing-front triangulation with
// the empty-circle point choice. The boundary edges form the first front;
// the first front edge A->B is closed by the point P right of it whose
// circle through A and B lies furthest back (smallest t, earlier entry on
// ties), and A->P, P->B replace it in the front (or close front edges they
// meet). A candidate is taken only when the new triangle is free: its new
// edges cross no front edge and no open point lies in it, so fronts of
// concave regions stay valid.
//
// Start makes the Delaunay triangulation of the points (TinDelaunay); when
// every front edge is one of its edges and, with a reach, no triangle of the
// region has a longer edge, the steps replay the front over it: the
// triangle right of a front edge is the one the search would choose. Else
// the steps search: points sit in a uniform grid and the front edges in a
// grid of the same cells; the candidate search walks cell rows outward from
// the edge and stops where no better point can lie, and front edges are
// found by a hash of their two positions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "tin/TinDelaunay.h"
#include "tin/TinMemory.h"

class CTinPoint;
class TinDelaunay;

class CTinTriangulator {
public:
    using Callback = int (*)(CTinTriangulator* tri, uint64_t user);

    using Triangle = TinTriple;  // edge start, edge end, chosen point

    CTinTriangulator();
    ~CTinTriangulator();
    CTinTriangulator(const CTinTriangulator&) = delete;
    CTinTriangulator& operator=(const CTinTriangulator&) = delete;

    // Empties everything and makes room for capacity points.
    bool Init(int64_t capacity);
    // Refused at capacity and for coordinates that are not finite. The
    // triangulator reads the point's position now and while it runs.
    bool AddPoint(CTinPoint* point);
    // First entry with |dx| < tolerance and |dy| < tolerance, or -1.
    int64_t FindPoint(double x, double y, double tolerance) const;
    // FindPoint for n positions at once (out[i] = -1 when none), except that
    // an entry equal to a position comes before the first within tolerance.
    void FindPoints(const double* xy, int64_t n, double tolerance, int64_t* out) const;
    // Refused when from = to, a position is not below the point count or the
    // same directed edge is in the front already.
    bool AddFrontEdge(int64_t from, int64_t to);
    // Makes the Delaunay triangulation of the points (or the search grid
    // when the front does not follow its edges); refused below 3 points.
    // Running from then on.
    bool Start();
    // The steps replay the front over the Delaunay triangulation.
    bool Replays() const { return m_dt != nullptr; }
    // One front edge; true while the run goes on (front not empty, triangle
    // capacity not reached).
    bool Step();
    // Steps until the run ends; the callback is asked after every 101 steps
    // that leave work; a zero answer cancels (false). reach >= 0 sets the
    // squared reach limit first. out receives the triangles made.
    bool Run(double reach, int64_t* out);
    void SetCallback(Callback callback, uint64_t user) {
        m_callback = callback;
        m_user = user;
    }
    void SetReach2(double reach2) { m_reach2 = reach2; }
    // The best candidate for the edge a->b, or -1.
    int64_t FindBest(int64_t a, int64_t b);
    void Free();
    // Frees what only the steps need (the Delaunay triangulation, the front,
    // the search grid), keeping the points and the triangles made; the run
    // is over.
    void ReleaseWork();

    bool IsRunning() const { return m_running; }
    int64_t PointCount() const { return static_cast<int64_t>(m_points.size()); }
    CTinPoint* GetPoint(int64_t i) const { return m_points[static_cast<size_t>(i)]; }
    CTinPoint* const* Points() const { return m_points.data(); }
    int64_t TriangleCount() const { return static_cast<int64_t>(m_tris.size()); }
    int64_t TriangleCapacity() const { return m_triCapacity; }
    const Triangle& GetTriangle(int64_t i) const { return m_tris[static_cast<size_t>(i)]; }
    int64_t FrontCount() const;
    // Front edges in queue order: the first, then each next (-1 at the end).
    int64_t FrontFirst() const;
    int64_t FrontNext(int64_t e) const;
    int64_t FrontFrom(int64_t e) const;
    int64_t FrontTo(int64_t e) const;

private:
    struct Edge {
        int64_t from, to;
        int64_t prev, next;
        uint64_t seq;
        uint32_t stamp;
        bool alive;
    };
    struct CellNode {
        int64_t edge;
        int64_t next;
    };

    static uint64_t Key(int64_t from, int64_t to) {
        return (static_cast<uint64_t>(from) << 32) ^ static_cast<uint64_t>(to);
    }
    int64_t FindEdge(int64_t from, int64_t to) const;
    int64_t AppendEdge(int64_t from, int64_t to);
    void RemoveEdge(int64_t e);
    void CloseOrAppend(int64_t from, int64_t to);
    bool IsClosed(int64_t i) const { return m_used[static_cast<size_t>(i)] && m_degree[static_cast<size_t>(i)] == 0; }

    void BuildGrid();
    int64_t ColOf(double x) const;
    int64_t RowOf(double y) const;
    template <class F>
    void ForCellsOfConvex(const double* xy, int n, F&& f) const;
    void RegisterEdge(int64_t e);
    int64_t Search(int64_t a, int64_t b, bool admitEach, const std::vector<int64_t>& refused);
    bool Admissible(int64_t a, int64_t b, int64_t p);
    bool Conflicts(int64_t s1, int64_t s2, int64_t u, int64_t v) const;

    // The points by position, and their coordinates for the search, copied
    // once it starts (the Delaunay build copies them in its own order).
    TinBigVector<CTinPoint*> m_points;
    struct XY {
        double x, y;
    };
    TinBigVector<XY> m_xy;
    void CopyCoordinates();
    int64_t m_capacity = 0;
    TinBigVector<Triangle> m_tris;
    int64_t m_triCapacity = 0;

    std::vector<Edge> m_edges;
    // Open-addressing hash of the front edges: key -> edge, with tombstones.
    struct Slot {
        uint64_t key;
        int64_t edge;  // -1 empty, -2 removed
    };
    void IndexInsert(uint64_t key, int64_t edge);
    void IndexErase(uint64_t key);
    void IndexRehash(size_t capacity);
    std::vector<Slot> m_slots;
    size_t m_slotsUsed = 0;  // live and removed slots
    int64_t m_head = -1;
    int64_t m_tail = -1;
    int64_t m_frontCount = 0;
    uint64_t m_seq = 0;
    TinBigVector<int32_t> m_degree;
    std::vector<uint8_t> m_used;

    // Search grid: points by cell (m_cellStart / m_cellRecs) and front
    // edges by cell (singly linked nodes, dead edges unlinked when met).
    double m_x0 = 0.0, m_y0 = 0.0, m_x1 = 0.0, m_y1 = 0.0;
    double m_cell = 1.0;
    double m_pad = 0.0;
    int64_t m_cols = 0;
    int64_t m_rows = 0;
    std::vector<int64_t> m_cellStart;
    struct CellRec {
        double x, y;
        int64_t q;
        uint8_t closed;
    };
    std::vector<CellRec> m_cellRecs;  // points in cell order, positions kept
    std::vector<int64_t> m_recOf;     // position -> its record
    std::vector<int64_t> m_cellHead;
    std::vector<CellNode> m_nodes;
    int64_t m_freeNode = -1;
    uint32_t m_stamp = 0;

    // The replay: the Delaunay triangulation over the points' coordinates.
    bool StartReplay();
    std::unique_ptr<TinDelaunay> m_dt;

    Callback m_callback = nullptr;
    uint64_t m_user = 0;
    bool m_running = false;
    double m_reach2 = 0.0;
};

// The parameter t of the circumcentre of a, b, p on the bisector
// M + (t - 1/2) (dy, -dx) of a->b; cross is (p - a) x (b - a) (> 0 for p
// right of a->b).
double TinCircleParam(double ax, double ay, double bx, double by, double px, double py, double cross);
