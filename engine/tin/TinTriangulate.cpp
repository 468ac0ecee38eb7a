// The terrain model's triangulation runs: the preparation shared by the run
// at once and the step mode, and the commit of the triangles made. Nothing
// of the model changes before a run commits: a refused, failed or cancelled
// run leaves points, marks and triangles as they were.
#include <algorithm>
#include <cmath>
#include <new>
#include <unordered_map>
#include <utility>

#include "geometry/CGePolyline.h"
#include "tin/CTinModel.h"
#include "tin/TinPolygon.h"
#include "tin/TinPredicates.h"

namespace {

double SignedArea(const std::vector<CGePoint>& v) {
    double s = 0.0;
    const size_t n = v.size();
    for (size_t i = 0; i < n; ++i) {
        const CGePoint& a = v[i];
        const CGePoint& b = v[(i + 1) % n];
        s += a.x * b.y - b.x * a.y;
    }
    return 0.5 * s;
}

// Twice the signed area of the first front.
double FrontArea(const CTinTriangulator& tri) {
    double s = 0.0;
    for (int64_t e = tri.FrontFirst(); e >= 0; e = tri.FrontNext(e)) {
        const CTinPoint& a = *tri.GetPoint(tri.FrontFrom(e));
        const CTinPoint& b = *tri.GetPoint(tri.FrontTo(e));
        s += a.x * b.y - b.x * a.y;
    }
    return s;
}

// A searched run over a boundary of some area covers it only with 2 n - b - 2
// triangles (n distinct points, b of them on the boundary); fewer or more
// mean holes or overlaps, which the run must not report as done.
bool SearchCovered(const CTinTriangulator& tri, int64_t boundaryEdges) {
    std::vector<std::pair<double, double>> xy;
    xy.reserve(static_cast<size_t>(tri.PointCount()));
    for (int64_t i = 0; i < tri.PointCount(); ++i) xy.push_back({tri.GetPoint(i)->x, tri.GetPoint(i)->y});
    std::sort(xy.begin(), xy.end());
    const int64_t distinct = static_cast<int64_t>(std::unique(xy.begin(), xy.end()) - xy.begin());
    return tri.TriangleCount() == 2 * distinct - boundaryEdges - 2;
}

// Every turn of the polygon a strict right turn (clockwise with y up), and
// winding once: x turns back twice, where a star would turn more often.
bool ConvexClockwise(const std::vector<CGePoint>& v) {
    const size_t n = v.size();
    if (n < 3) return false;
    int turnsBack = 0;
    double lastDx = 0.0;
    for (size_t i = 0; i < 2 * n; ++i) {
        const CGePoint& a = v[i % n];
        const CGePoint& b = v[(i + 1) % n];
        const CGePoint& c = v[(i + 2) % n];
        if (i < n && TinOrient(a.x, a.y, b.x, b.y, c.x, c.y) >= 0) return false;
        const double dx = b.x - a.x;
        if (dx == 0.0) continue;
        if (lastDx != 0.0 && (dx > 0.0) != (lastDx > 0.0) && i >= n) ++turnsBack;
        lastDx = dx;
    }
    return turnsBack == 2;
}

}  // namespace

void CTinModel::RestoreMarks() {
    for (CTinPoint* p = FirstPoint(); p; p = p->Next()) p->m_triMark = p->m_savedTriMark;
}

bool CTinModel::Prepare(CTinTriangulator& tri, bool withReach, int64_t& used) {
    used = 0;
    if (m_bnd.size() < 3) return false;
    CGePolyline outline;
    BuildBndPolygon(outline);
    std::vector<CGePoint> poly;
    for (CGeVertex* v = outline.GetFirst(); v; v = v->Next()) poly.push_back(v->GetPoint());
    bool finite = true;
    for (const CGePoint& v : poly) finite = finite && std::isfinite(v.x) && std::isfinite(v.y);
    if (!finite) return false;  // nothing marked yet
    // The boundary vertices keep their own marks aside (once a point) and are
    // marked before the one walk of the list below, which saves every mark
    // in its point and marks the other points.
    struct Held {
        CTinPoint* point;
        int8_t mark;
    };
    std::vector<Held> held;
    held.reserve(m_bnd.size());
    for (CTinPoint* p : m_bnd) held.push_back({p, p->m_triMark});
    std::stable_sort(held.begin(), held.end(), [](const Held& a, const Held& b) { return a.point < b.point; });
    held.erase(std::unique(held.begin(), held.end(), [](const Held& a, const Held& b) { return a.point == b.point; }),
               held.end());
    auto heldMark = [&held](const CTinPoint* p, int8_t& mark) {
        const auto it = std::lower_bound(held.begin(), held.end(), p,
                                         [](const Held& h, const CTinPoint* q) { return h.point < q; });
        if (it == held.end() || it->point != p) return false;
        mark = it->mark;
        return true;
    };
    if (poly.size() < 3 || SignedArea(poly) >= 0.0) std::reverse(poly.begin(), poly.end());
    TinPolygon inside;
    inside.Assign(poly);
    const double tol = VertexListSettings().pointTolerance;
    // A convex boundary (the automatic one is the hull) decides exactly: a
    // point near an edge that lies strictly inside every edge is an inner
    // point, however small the model; only the tolerance's band would make it
    // a boundary point of a model far smaller than the tolerance's unit.
    const bool convex = ConvexClockwise(poly);
    auto strictlyInside = [&poly](double x, double y) {
        const size_t n = poly.size();
        for (size_t i = 0; i < n; ++i) {
            const CGePoint& a = poly[i];
            const CGePoint& b = poly[(i + 1) % n];
            if (TinOrient(a.x, a.y, b.x, b.y, x, y) >= 0) return false;
        }
        return true;
    };
    // A box well inside a convex boundary: its corners strictly inside and
    // farther than twice the tolerance (and far more than rounding) from
    // every edge. The distance to the edges of a convex polygon is least at
    // a corner of such a box, so a point inside it is an inner point, as the
    // edge and inside tests below would find, without them.
    double boxX0 = 0.0, boxX1 = 0.0, boxY0 = 0.0, boxY1 = 0.0;
    if (convex) {
        double x0 = poly[0].x, x1 = x0, y0 = poly[0].y, y1 = y0, mx = 0.0, my = 0.0, size = 0.0;
        for (const CGePoint& v : poly) {
            x0 = std::min(x0, v.x), x1 = std::max(x1, v.x), y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
            mx += v.x / static_cast<double>(poly.size());
            my += v.y / static_cast<double>(poly.size());
            size = std::max({size, std::fabs(v.x), std::fabs(v.y)});
        }
        const double margin = std::max(2.0 * tol, 1e-9 * size);
        // Centred on the vertices' extent (nearly the whole of a hull of
        // many points), else on their mean.
        bool found = false;
        for (const auto& [cx, cy] : {std::pair(0.5 * (x0 + x1), 0.5 * (y0 + y1)), std::pair(mx, my)}) {
            for (const double f : {0.98, 0.95, 0.9, 0.7, 0.5, 0.3}) {
                const double hx = 0.5 * f * (x1 - x0), hy = 0.5 * f * (y1 - y0);
                bool fits = !found && hx > 0.0 && hy > 0.0;
                for (const double qx : {cx - hx, cx + hx}) {
                    for (const double qy : {cy - hy, cy + hy}) {
                        fits = fits && strictlyInside(qx, qy) && inside.EdgeNear(qx, qy, margin) < 0;
                    }
                }
                if (fits) {
                    boxX0 = cx - hx, boxX1 = cx + hx, boxY0 = cy - hy, boxY1 = cy + hy;
                    found = true;
                }
            }
        }
    }
    // A point on a boundary edge (within the tolerance, not at its ends) is
    // part of the boundary: the edge is split there. Equal points on an edge
    // after the first stay unused.
    struct OnEdge {
        int64_t edge;
        double t;
        int64_t order;
        CTinPoint* point;
    };
    std::vector<OnEdge> onEdge;
    int64_t marked = 0;
    int64_t order = 0;
    for (const Held& h : held) h.point->m_triMark = kTinBoundaryVertex;
    for (CTinPoint* p = FirstPoint(); p; p = p->Next(), ++order) {
        int8_t own = p->m_triMark;
        if (own == kTinBoundaryVertex && heldMark(p, own)) {
            p->m_savedTriMark = own;
            ++marked;
            continue;
        }
        p->m_savedTriMark = own;
        p->m_triMark = kTinUnused;
        if (p->x > boxX0 && p->x < boxX1 && p->y > boxY0 && p->y < boxY1) {
            p->m_triMark = kTinInside;
            ++marked;
            continue;
        }
        if (std::isfinite(p->x) && std::isfinite(p->y)) {
            // On an edge first: the even-odd test counts a point on an upper
            // horizontal edge as inside.
            const int64_t e = inside.EdgeNear(p->x, p->y, tol);
            if (e < 0) {
                if (inside.Inside(p->x, p->y, tol)) {
                    p->m_triMark = kTinInside;
                    ++marked;
                }
                continue;
            }
            if (convex && strictlyInside(p->x, p->y)) {
                p->m_triMark = kTinInside;
                ++marked;
                continue;
            }
            const size_t n = poly.size();
            const CGePoint& a = poly[e == 0 ? n - 1 : static_cast<size_t>(e) - 1];
            const CGePoint& b = poly[static_cast<size_t>(e)];
            if ((p->x == a.x && p->y == a.y) || (p->x == b.x && p->y == b.y)) continue;
            const double dx = b.x - a.x, dy = b.y - a.y;
            const double t = ((p->x - a.x) * dx + (p->y - a.y) * dy) / (dx * dx + dy * dy);
            if (!(t > 0.0 && t < 1.0)) continue;
            try {
                onEdge.push_back({e, t, order, p});
            } catch (...) {
                // No room: the marks of the points walked and of the
                // boundary vertices are put back.
                for (CTinPoint* q = FirstPoint(); q != p; q = q->Next()) q->m_triMark = q->m_savedTriMark;
                p->m_triMark = p->m_savedTriMark;
                for (const Held& h : held) h.point->m_triMark = h.mark;
                throw;
            }
        }
    }
    // From here every point holds its mark before: any failure puts them back.
    struct Restore {
        CTinModel& model;
        bool armed = true;
        ~Restore() {
            if (armed) model.RestoreMarks();
        }
    } restore{*this};
    std::sort(onEdge.begin(), onEdge.end(), [](const OnEdge& l, const OnEdge& r) {
        if (l.edge != r.edge) return l.edge < r.edge;
        if (l.t != r.t) return l.t < r.t;
        if (l.point->x != r.point->x) return l.point->x < r.point->x;
        if (l.point->y != r.point->y) return l.point->y < r.point->y;
        return l.order < r.order;
    });
    {
        size_t kept = 0;
        for (size_t i = 0; i < onEdge.size(); ++i) {
            const CTinPoint* p = onEdge[i].point;
            if (kept > 0 && onEdge[kept - 1].edge == onEdge[i].edge && onEdge[kept - 1].point->x == p->x &&
                onEdge[kept - 1].point->y == p->y) {
                continue;
            }
            onEdge[kept++] = onEdge[i];
        }
        onEdge.resize(kept);
    }
    for (OnEdge& o : onEdge) {
        o.point->m_triMark = kTinBoundaryVertex;
        ++marked;
    }
    bool ok = tri.Init(marked);
    std::unordered_map<const CTinPoint*, int64_t> entryOf;
    for (CTinPoint* p = FirstPoint(); p && ok; p = p->Next()) {
        if (p->m_triMark == kTinUnused) continue;
        if (!onEdge.empty() && p->m_triMark == kTinBoundaryVertex) entryOf.emplace(p, tri.PointCount());
        ok = tri.AddPoint(p);
    }
    if (ok) {
        std::vector<double> xy;
        xy.reserve(poly.size() * 2);
        for (const CGePoint& v : poly) {
            xy.push_back(v.x);
            xy.push_back(v.y);
        }
        std::vector<int64_t> entry(poly.size());
        tri.FindPoints(xy.data(), static_cast<int64_t>(poly.size()), 1e-5, entry.data());
        // The boundary cycle: each vertex, then the points on the edge that
        // leaves it (edge i + 1 runs from vertex i to vertex i + 1).
        std::vector<int64_t> cycle;
        cycle.reserve(poly.size() + onEdge.size());
        const size_t n = poly.size();
        std::vector<std::vector<int64_t>> along(onEdge.empty() ? 0 : n);
        for (const OnEdge& o : onEdge) along[static_cast<size_t>(o.edge)].push_back(entryOf[o.point]);
        for (size_t i = 0; i < n && ok; ++i) {
            if (entry[i] < 0) ok = false;
            cycle.push_back(entry[i]);
            if (!along.empty()) {
                for (int64_t q : along[(i + 1) % n]) cycle.push_back(q);
            }
        }
        for (size_t i = 0; i < cycle.size() && ok; ++i) {
            const int64_t a = cycle[i];
            const int64_t b = cycle[(i + 1) % cycle.size()];
            if (a != b) tri.AddFrontEdge(a, b);
        }
    }
    if (ok) {
        tri.SetReach2(withReach && 3.0 * m_bndDistance >= 0.0 ? 9.0 * m_bndDistance * m_bndDistance : 0.0);
        ok = tri.Start();
    }
    if (!ok) {
        tri.Free();
        return false;
    }
    restore.armed = false;
    used = marked;
    return true;
}

void CTinModel::CommitTriangles(const CTinTriangulator& tri, int64_t* made) {
    // Room first, so that nothing fails once the old triangles are gone. The
    // triangles name the points by position, in front order: far apart in
    // the triangulator's compact array of them.
    ReserveTrians(tri.TriangleCount());
    TinPopulate(m_tris.data(), m_tris.capacity() * sizeof(TinTriangle));
    CTinPoint* const* points = tri.Points();
    DelTriansInBnd();
    int64_t n = 0;
    const int64_t count = tri.TriangleCount();
    for (int64_t i = 0; i < count; ++i) {
        // The corners lie anywhere among the points: asked for ahead.
        constexpr int64_t kAhead = 16;
        if (i + kAhead < count) {
            const CTinTriangulator::Triangle& ahead = tri.GetTriangle(i + kAhead);
            for (const int32_t q : {ahead.a, ahead.b, ahead.c}) __builtin_prefetch(&points[static_cast<size_t>(q)]);
        }
        const CTinTriangulator::Triangle& t = tri.GetTriangle(i);
        CTinPoint* a = points[static_cast<size_t>(t.a)];
        CTinPoint* b = points[static_cast<size_t>(t.b)];
        CTinPoint* c = points[static_cast<size_t>(t.c)];
        // The records as AppendTrian makes them, numbered on from the model's
        // next number, without a call each.
        if (a && b && c && a != b && b != c && a != c) m_tris.push_back(TinTriangle{{a, b, c}, m_nextTrian + n++});
    }
    m_nextTrian += n;
    m_trianCount += n;
    DropDerived();
    m_switches[kTinShowTrians] = 1;
    if (made) *made = n;
}

bool CTinModel::Triangulate(int64_t* pointsUsed, int64_t* trianglesMade, CTinTriangulator::Callback progress,
                            uint64_t user) {
    if (pointsUsed) *pointsUsed = 0;
    if (trianglesMade) *trianglesMade = 0;
    bool prepared = false;
    try {
        CTinTriangulator tri;
        int64_t used = 0;
        if (!Prepare(tri, true, used)) return false;
        prepared = true;
        if (pointsUsed) *pointsUsed = used;
        tri.SetCallback(progress, user);
        const int64_t boundaryEdges = tri.FrontCount();
        const bool checkCover = !tri.Replays() && !(m_bndDistance > 0.0) && FrontArea(tri) != 0.0;
        if (!tri.Run(-1.0, nullptr) || (checkCover && !SearchCovered(tri, boundaryEdges))) {
            RestoreMarks();
            return false;
        }
        // The commit's records take the pages of the Delaunay records (and
        // no block freed before waits for them).
        const TinBigReuse reuse;
        tri.ReleaseWork();
        CommitTriangles(tri, trianglesMade);
        return true;
    } catch (const std::bad_alloc&) {
        if (prepared) RestoreMarks();  // the commit finds its room before it changes anything
        return false;
    }
}

bool CTinModel::StepStart() {
    AbortStep();
    try {
        int64_t used = 0;
        if (!Prepare(m_stepTri, false, used)) return false;
        m_stepMode = 1;
        m_stepUsed = used;
        m_stepMade = 0;
        m_stepStart = 1;
        m_switches[kTinShowTrians] = 1;
        return true;
    } catch (const std::bad_alloc&) {
        m_stepTri.Free();
        return false;
    }
}

bool CTinModel::StepNext() {
    if (!m_stepMode) return false;
    try {
        return m_stepTri.Step();
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool CTinModel::StepFinish() {
    if (!m_stepMode) return false;
    m_stepTri.ReleaseWork();
    CommitTriangles(m_stepTri, &m_stepMade);
    m_stepTri.Free();
    m_stepMode = 0;
    return true;
}
