// Boundary and region operations of the terrain model: setting the boundary
// from a polyline or by the automatic hull walk, the inside test and the
// operations on what lies inside, cut or outside it.
#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "geometry/CGeLine.h"
#include "geometry/CGePolyline.h"
#include "tin/CTinModel.h"
#include "tin/TinMemory.h"
#include "tin/TinPolygon.h"
#include "geometry/GeAngle.h"
#include "tin/TinPredicates.h"

namespace {

double EngineTolerance() { return VertexListSettings().pointTolerance; }

bool SameXY(double ax, double ay, double bx, double by) {
    return std::fabs(ax - bx) <= 1e-7 && std::fabs(ay - by) <= 1e-7;
}

// Angle difference a - b brought into [0, 2 pi).
double Wrap(double a) {
    a = std::fmod(a, kGeTwoPi);
    if (a < 0.0) a += kGeTwoPi;
    return a;
}

struct PointsBox {
    double xmin, ymin, xmax, ymax;
};

// The box of a non-empty list of points.
PointsBox BoxOf(const TinBigVector<CTinPoint*>& pts) {
    PointsBox b{pts[0]->x, pts[0]->y, pts[0]->x, pts[0]->y};
    for (const CTinPoint* p : pts) {
        b.xmin = std::min(b.xmin, p->x);
        b.xmax = std::max(b.xmax, p->x);
        b.ymin = std::min(b.ymin, p->y);
        b.ymax = std::max(b.ymax, p->y);
    }
    return b;
}

// The points of the automatic boundary walk, with a grid of square cells over
// them so that a search within a distance looks at the nearby cells only.
// Without a distance (0 or less) every point is a candidate.
class BndCandidates {
public:
    BndCandidates(TinBigVector<CTinPoint*> points, double distance) : m_pts(std::move(points)) {
        if (!(distance > 0.0) || m_pts.empty()) return;
        const auto [xmin, ymin, xmax, ymax] = BoxOf(m_pts);
        // Cells of the search distance, but never many more cells than points.
        const double w = xmax - xmin, h = ymax - ymin;
        const double most = 2.0 * static_cast<double>(m_pts.size()) + 16.0;
        double cell = distance;
        if ((w / cell + 1.0) * (h / cell + 1.0) > most) cell = std::max(std::sqrt(w * h / most), std::max(w, h) / most);
        if (!(cell > 0.0) || !std::isfinite(cell) || !std::isfinite(w) || !std::isfinite(h)) return;
        m_x0 = xmin;
        m_y0 = ymin;
        m_cell = cell;
        m_nx = static_cast<int64_t>(w / cell) + 1;
        m_ny = static_cast<int64_t>(h / cell) + 1;
        // Points by cell, in list order within a cell (a counting sort).
        std::vector<int64_t> cellOf(m_pts.size());
        m_start.assign(static_cast<size_t>(m_nx * m_ny + 1), 0);
        for (size_t i = 0; i < m_pts.size(); ++i) {
            cellOf[i] = Column(m_pts[i]->x) + Row(m_pts[i]->y) * m_nx;
            ++m_start[static_cast<size_t>(cellOf[i]) + 1];
        }
        for (size_t c = 1; c < m_start.size(); ++c) m_start[c] += m_start[c - 1];
        m_order.resize(m_pts.size());
        std::vector<int64_t> next(m_start.begin(), m_start.end() - 1);
        for (size_t i = 0; i < m_pts.size(); ++i) m_order[static_cast<size_t>(next[cellOf[i]]++)] = i;
    }

    const TinBigVector<CTinPoint*>& Points() const { return m_pts; }

    // Calls f(index, point) for every point that may lie within distance of
    // c: the points of the cells the square around c touches, or all.
    template <class F>
    void ForEachNear(const CTinPoint* c, double distance, F f) const {
        if (m_cell <= 0.0 || !(distance > 0.0)) {
            for (size_t i = 0; i < m_pts.size(); ++i) f(i, m_pts[i]);
            return;
        }
        // One cell more on each side: rounding never drops a point.
        const int64_t c0 = std::max<int64_t>(0, Column(c->x - distance) - 1);
        const int64_t c1 = std::min<int64_t>(m_nx - 1, Column(c->x + distance) + 1);
        const int64_t r0 = std::max<int64_t>(0, Row(c->y - distance) - 1);
        const int64_t r1 = std::min<int64_t>(m_ny - 1, Row(c->y + distance) + 1);
        for (int64_t r = r0; r <= r1; ++r) {
            const size_t from = static_cast<size_t>(m_start[static_cast<size_t>(r * m_nx + c0)]);
            const size_t to = static_cast<size_t>(m_start[static_cast<size_t>(r * m_nx + c1) + 1]);
            for (size_t k = from; k < to; ++k) f(m_order[k], m_pts[m_order[k]]);
        }
    }

private:
    int64_t Column(double x) const { return Clamp((x - m_x0) / m_cell, m_nx); }
    int64_t Row(double y) const { return Clamp((y - m_y0) / m_cell, m_ny); }
    static int64_t Clamp(double v, int64_t n) {
        if (!(v > 0.0)) return 0;
        if (v >= static_cast<double>(n - 1)) return n - 1;
        return static_cast<int64_t>(v);
    }

    TinBigVector<CTinPoint*> m_pts;
    double m_x0 = 0.0, m_y0 = 0.0, m_cell = 0.0;
    int64_t m_nx = 0, m_ny = 0;
    std::vector<int64_t> m_start;  // per cell, where its points begin in m_order
    std::vector<size_t> m_order;   // point indices by cell
};

// The corners of the convex hull by a monotone chain, clockwise from the
// lowest of the leftmost points (the first such in list order); of equal
// points the first in list order. Points on a hull edge are left to the
// triangulation, which splits the edge there. False when the points are not
// finite or lie on one line.
bool HullCorners(CTinPoint* first, int64_t count, std::vector<CTinPoint*>& hull) {
    hull.clear();
    // Sorted by value (x, y, list position): no pointer is followed while
    // sorting.
    struct Key {
        double x, y;
        size_t i;
        CTinPoint* p;
    };
    // Points strictly inside the polygon of the points extreme in eight
    // directions (counter-clockwise from the leftmost) are neither corners
    // nor on the hull's edges: they are left out, so a million uniform
    // points leave a few hundred keys. A point strictly left of every edge
    // of a closed polygon over input points lies strictly inside their hull
    // whichever points the rounded sums picked, and the side tests are exact.
    std::vector<Key> ring;
    if (count > 64) {
        Key ext[8] = {};
        auto better = [](size_t dir, const CTinPoint* k, const Key& e) {
            switch (dir) {
            case 0: return k->x < e.x;
            case 1: return k->x + k->y < e.x + e.y;
            case 2: return k->y < e.y;
            case 3: return k->x - k->y > e.x - e.y;
            case 4: return k->x > e.x;
            case 5: return k->x + k->y > e.x + e.y;
            case 6: return k->y > e.y;
            default: return k->x - k->y < e.x - e.y;
            }
        };
        size_t i = 0;
        for (CTinPoint* p = first; p; p = p->Next(), ++i) {
            if (!std::isfinite(p->x) || !std::isfinite(p->y)) return false;
            for (size_t dir = 0; dir < 8; ++dir) {
                if (i == 0 || better(dir, p, ext[dir])) ext[dir] = {p->x, p->y, i, p};
            }
        }
        for (const Key& k : ext) {
            if (ring.empty() || k.x != ring.back().x || k.y != ring.back().y) ring.push_back(k);
        }
        while (ring.size() > 1 && ring.front().x == ring.back().x && ring.front().y == ring.back().y) ring.pop_back();
        if (ring.size() < 3) ring.clear();
    }
    auto strictlyInside = [&](double x, double y) {
        for (size_t j = 0; j < ring.size(); ++j) {
            const Key& a = ring[j];
            const Key& b = ring[(j + 1) % ring.size()];
            if (TinOrient(a.x, a.y, b.x, b.y, x, y) <= 0) return false;
        }
        return !ring.empty();
    };
    // A box whose corners are strictly inside the polygon is so whole (the
    // points strictly left of every edge are an intersection of open half
    // planes): a point inside it needs no side test.
    double boxX0 = 0.0, boxX1 = 0.0, boxY0 = 0.0, boxY1 = 0.0;
    if (!ring.empty()) {
        double x0 = ring[0].x, x1 = x0, y0 = ring[0].y, y1 = y0;
        for (const Key& k : ring) {
            x0 = std::min(x0, k.x), x1 = std::max(x1, k.x), y0 = std::min(y0, k.y), y1 = std::max(y1, k.y);
        }
        const double cx = 0.5 * (x0 + x1), cy = 0.5 * (y0 + y1);
        for (const double f : {0.98, 0.95, 0.9, 0.7, 0.5, 0.3}) {
            const double hx = 0.5 * f * (x1 - x0), hy = 0.5 * f * (y1 - y0);
            bool fits = hx > 0.0 && hy > 0.0;
            for (const double qx : {cx - hx, cx + hx}) {
                for (const double qy : {cy - hy, cy + hy}) {
                    fits = fits && strictlyInside(qx, qy);
                }
            }
            if (fits) {
                boxX0 = cx - hx, boxX1 = cx + hx, boxY0 = cy - hy, boxY1 = cy + hy;
                break;
            }
        }
    }
    std::vector<Key> keys;
    size_t pos = 0;
    for (CTinPoint* p = first; p; p = p->Next(), ++pos) {
        if (p->x > boxX0 && p->x < boxX1 && p->y > boxY0 && p->y < boxY1) continue;
        if (!std::isfinite(p->x) || !std::isfinite(p->y)) return false;
        if (!strictlyInside(p->x, p->y)) keys.push_back({p->x, p->y, pos, p});
    }
    std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        if (a.x != b.x) return a.x < b.x;
        if (a.y != b.y) return a.y < b.y;
        return a.i < b.i;
    });
    std::vector<CTinPoint*> sorted;
    sorted.reserve(keys.size());
    for (size_t k = 0; k < keys.size(); ++k) {
        if (k > 0 && keys[k].x == keys[k - 1].x && keys[k].y == keys[k - 1].y) continue;
        sorted.push_back(keys[k].p);
    }
    TinRelease(keys);
    if (sorted.size() < 3) return false;
    auto rightTurn = [](const CTinPoint* a, const CTinPoint* b, const CTinPoint* c) {
        return TinOrient(a->x, a->y, b->x, b->y, c->x, c->y) < 0;
    };
    // The upper chain left to right, then the lower one back: right turns only.
    for (CTinPoint* p : sorted) {
        while (hull.size() >= 2 && !rightTurn(hull[hull.size() - 2], hull.back(), p)) hull.pop_back();
        hull.push_back(p);
    }
    const size_t upper = hull.size();
    for (size_t i = sorted.size() - 1; i-- > 0;) {
        CTinPoint* p = sorted[i];
        while (hull.size() > upper && !rightTurn(hull[hull.size() - 2], hull.back(), p)) hull.pop_back();
        hull.push_back(p);
    }
    hull.pop_back();  // the start again
    return hull.size() >= 3;
}

}  // namespace

bool CTinModel::BuildBndPolygon(CGePolyline& out) const {
    out.Clear();
    if (m_bnd.size() < 3) return false;
    for (const CTinPoint* p : m_bnd) out.AddPoint(p->x, p->y, 0.0);
    out.m_closed = true;
    return true;
}

void CTinModel::BndClear() {
    m_bnd.clear();
    m_bndDefined = 0;
}

bool CTinModel::BndSetFromPline(const CGePolyline& pline) {
    m_bnd.clear();
    if (pline.m_count < 3 || pline.m_count > 2999 || !pline.IsClockwise()) return false;
    std::unordered_map<int64_t, CTinPoint*> byIndex;
    for (CTinPoint* p = FirstPoint(); p; p = p->Next()) byIndex.emplace(p->m_index, p);
    for (CGeVertex* v = pline.GetFirst(); v; v = v->Next()) {
        auto it = byIndex.find(v->kind);
        if (it != byIndex.end()) m_bnd.push_back(it->second);
    }
    m_bndDefined = 1;
    return true;
}

CTinPoint* CTinModel::GetBndPoint(int64_t i) const {
    if (m_bnd.empty()) return nullptr;
    if (i < 0) return m_bnd.back();
    if (i < static_cast<int64_t>(m_bnd.size())) return m_bnd[static_cast<size_t>(i)];
    return nullptr;
}

bool CTinModel::IsBndPoint(const CTinPoint* point) const {
    return point && std::find(m_bnd.begin(), m_bnd.end(), point) != m_bnd.end();
}

bool CTinModel::IsInsideBnd(double x, double y) const {
    if (!m_bndDefined) return false;
    CGePolyline poly;
    if (!BuildBndPolygon(poly) || poly.m_count < 3) return false;
    return TinPolygon(poly).Inside(x, y, EngineTolerance());
}

bool CTinModel::BndAuto(double d) {
    m_bnd.clear();
    m_bndDefined = 0;
    m_bndDistance = d;
    for (CTinPoint* p = FirstPoint(); p; p = p->Next()) p->m_mark = 0;
    if (!FirstPoint()) return false;
    // Without a distance, or with one that reaches every point, the walk
    // wraps the convex hull: a monotone chain makes it.
    bool unlimited = !(d > 0.0);
    TinBigVector<CTinPoint*> list;
    auto makeList = [&] {
        list.reserve(static_cast<size_t>(std::max<int64_t>(0, m_pointCount)));
        for (CTinPoint* p = FirstPoint(); p; p = p->Next()) list.push_back(p);
    };
    if (!unlimited) {
        makeList();
        const PointsBox box = BoxOf(list);
        unlimited = d > std::hypot(box.xmax - box.xmin, box.ymax - box.ymin) * (1.0 + 1e-9);
    }
    std::vector<CTinPoint*> hull;
    if (unlimited && HullCorners(FirstPoint(), m_pointCount, hull)) {
        for (CTinPoint* p : hull) p->m_mark = 2;
        hull[0]->m_mark = 1;
        if (hull.size() > static_cast<size_t>(kMaxBoundary)) {
            m_bnd.assign(hull.begin(), hull.begin() + kMaxBoundary);
            return false;
        }
        m_bnd = std::move(hull);
        m_bndDefined = 1;
        return true;
    }
    if (list.empty()) makeList();
    const BndCandidates near(std::move(list), d);
    const TinBigVector<CTinPoint*>& pts = near.Points();
    size_t s = 0;
    for (size_t i = 1; i < pts.size(); ++i) {
        if (pts[i]->x < pts[s]->x || (pts[i]->x == pts[s]->x && pts[i]->y < pts[s]->y)) s = i;
    }
    CTinPoint* S = pts[s];
    S->m_mark = 1;
    auto within = [](const CTinPoint* a, const CTinPoint* b, double dist) {
        return dist <= 0.0 || std::hypot(b->x - a->x, b->y - a->y) <= dist;
    };

    // Second point: largest direction from S, later point on equal angles.
    CTinPoint* second = nullptr;
    for (int pass = 0; pass < 2 && !second; ++pass) {
        const double dist = pass == 0 ? d : 2.0 * d;
        double bestA = 0.0;
        size_t bestI = 0;
        near.ForEachNear(S, dist, [&](size_t i, CTinPoint* p) {
            if (p == S || p->m_mark != 0 || !within(S, p, dist)) return;
            const double a = std::atan2(p->y - S->y, p->x - S->x);
            if (!(a >= -0.75 * kGePi)) return;
            if (!second || a > bestA || (a == bestA && i > bestI)) {
                second = p;
                bestA = a;
                bestI = i;
            }
        });
    }
    if (!second) return false;
    second->m_mark = 2;
    m_bnd.push_back(S);
    m_bnd.push_back(second);

    CTinPoint* B = S;
    CTinPoint* C = second;
    for (;;) {
        CTinPoint* cand = nullptr;
        for (int pass = 0; pass < 2 && !cand; ++pass) {
            const double dist = pass == 0 ? d : 2.0 * d;
            const double back = std::atan2(B->y - C->y, B->x - C->x);
            double best = 6.284;
            size_t bestI = 0;
            near.ForEachNear(C, dist, [&](size_t i, CTinPoint* p) {
                if (p->m_mark >= 2 || p == B || p == C || !within(C, p, dist)) return;
                const double turn = Wrap(back - std::atan2(p->y - C->y, p->x - C->x));
                if (turn > 0.25 * kGePi && (turn < best || (turn == best && i < bestI))) {
                    best = turn;
                    cand = p;
                    bestI = i;
                }
            });
        }
        if (!cand) return false;
        cand->m_mark = 2;
        if (m_bnd.size() >= 3) {
            // The new segment C -> cand against the boundary found so far,
            // the edge ending at C excepted.
            bool crosses = false;
            const size_t count = m_bnd.size();
            for (size_t i = count - 2; i >= 1 && !crosses; --i) {
                const CTinPoint* v0 = m_bnd[i - 1];
                const CTinPoint* v1 = m_bnd[i];
                double ex0 = v0->x, ey0 = v0->y;
                const double ex1 = v1->x, ey1 = v1->y;
                if (i == 1) {
                    ex0 += 0.001 * (ex1 - ex0);
                    ey0 += 0.001 * (ey1 - ey0);
                }
                const double sx = cand->x - C->x, sy = cand->y - C->y;
                const double fx = ex1 - ex0, fy = ey1 - ey0;
                const double cr = sx * fy - sy * fx;
                const bool atEnd0 = SameXY(cand->x, cand->y, ex0, ey0);
                const bool atEnd1 = SameXY(cand->x, cand->y, ex1, ey1);
                if (std::fabs(cr) <= 1e-7) {
                    const int side = ClassifyPointToSegment(CGeLine{ex0, ey0, ex1, ey1}, CGePoint{C->x, C->y}, kGeTolerance);
                    if (side == kGeLeft || side == kGeRight) continue;
                    if (atEnd0 || atEnd1) {
                        const double ox = atEnd0 ? ex1 : ex0, oy = atEnd0 ? ey1 : ey0;
                        const double diff = std::fabs(Wrap(std::atan2(oy - cand->y, ox - cand->x) -
                                                           std::atan2(C->y - cand->y, C->x - cand->x)) -
                                                      kGePi);
                        crosses = diff <= 0.01;
                    }
                    continue;
                }
                if (atEnd0 || atEnd1) {
                    crosses = true;
                    continue;
                }
                const double gx = ex0 - C->x, gy = ey0 - C->y;
                const double t = (gx * fy - gy * fx) / cr;   // along C -> cand
                const double u = (gx * sy - gy * sx) / cr;   // along the edge
                crosses = t >= 0.0 && t <= 1.0 && u >= 0.0 && u <= 1.0;
            }
            if (crosses) {
                cand->m_mark = 3;
                continue;
            }
        }
        if (cand == S) {
            m_bndDefined = 1;
            return true;
        }
        if (m_bnd.size() >= static_cast<size_t>(kMaxBoundary)) return false;
        m_bnd.push_back(cand);
        B = C;
        C = cand;
    }
}

int64_t CTinModel::DelPointsInBnd() {
    CGePolyline outline;
    if (!BuildBndPolygon(outline)) return 0;
    const TinPolygon poly(outline);
    const double tol = EngineTolerance();
    int64_t n = 0;
    for (CTinPoint* p = FirstPoint(); p; p = p->Next()) {
        if (!IsBndPoint(p) && poly.Inside(p->x, p->y, tol)) {
            p->m_dropMark = kTinDeleteMark;
            ++n;
        } else if (p->m_dropMark == kTinDeleteMark) {
            p->m_dropMark = 0;
        }
    }
    if (n == 0) return 0;
    AbortStep();
    return RemoveMarkedPoints(kTinDeleteMark);
}

int64_t CTinModel::DelTriansInBnd() {
    CGePolyline outline;
    if (!BuildBndPolygon(outline)) return 0;
    const TinPolygon poly(outline);
    const double tol = EngineTolerance();
    return DeleteTriansWhere([&](const TinTriangle& t) {
        const double cx = (t.p[0]->x + t.p[1]->x + t.p[2]->x) / 3.0;
        const double cy = (t.p[0]->y + t.p[1]->y + t.p[2]->y) / 3.0;
        return poly.Inside(cx, cy, tol);
    });
}

int64_t CTinModel::DelTriansByPline(const CGePolyline& pline) {
    std::vector<CGeLine> segs;
    for (CGeVertex* v = pline.GetFirst(); v && v->Next(); v = v->Next()) {
        segs.push_back({v->x, v->y, v->Next()->x, v->Next()->y});
    }
    if (pline.m_closed && segs.size() >= 2) {
        segs.push_back({pline.GetLast()->x, pline.GetLast()->y, pline.GetFirst()->x, pline.GetFirst()->y});
    }
    if (segs.empty()) return 0;
    auto crossesProperly = [](const CGeLine& e, const CGeLine& s) {
        const double ex = e.x2 - e.x1, ey = e.y2 - e.y1;
        const double sx = s.x2 - s.x1, sy = s.y2 - s.y1;
        const double det = ex * sy - ey * sx;
        if (!(std::fabs(det) > 1e-7)) return false;
        const double gx = s.x1 - e.x1, gy = s.y1 - e.y1;
        const double t = (gx * sy - gy * sx) / det;
        const double u = (gx * ey - gy * ex) / det;
        return t > 0.0 && t < 1.0 && u > 0.0 && u < 1.0;
    };
    return DeleteTriansWhere([&](const TinTriangle& t) {
        for (int i = 0; i < 3; ++i) {
            const CTinPoint* a = t.p[i];
            const CTinPoint* b = t.p[(i + 1) % 3];
            const CGeLine edge{a->x, a->y, b->x, b->y};
            for (const CGeLine& s : segs) {
                if (crossesProperly(edge, s)) return true;
            }
        }
        return false;
    });
}

int64_t CTinModel::BndOffset(double dx, double dy, double dz) {
    if (!m_bndDefined) return 0;
    CGePolyline outline;
    if (!BuildBndPolygon(outline)) return 0;
    const TinPolygon poly(outline);
    const double tol = EngineTolerance();
    std::unordered_set<const CTinPoint*> bnd(m_bnd.begin(), m_bnd.end());
    std::vector<CTinPoint*> moving;
    for (CTinPoint* p = FirstPoint(); p; p = p->Next()) {
        if (bnd.count(p) || poly.Inside(p->x, p->y, tol)) moving.push_back(p);
    }
    for (CTinPoint* p : moving) {
        p->x += dx;
        p->y += dy;
        p->z += dz;
    }
    if (moving.empty()) return 0;
    UpdateExtents();
    DropDerived();
    return static_cast<int64_t>(moving.size());
}

bool CTinModel::CopyTo(CTinModel& target, bool insideOnly) {
    if (&target == this) return false;
    CGePolyline outline;
    TinPolygon poly;
    if (insideOnly) {
        if (!m_bndDefined || m_bnd.size() < 3 || !BuildBndPolygon(outline)) return false;
        poly.Assign(outline);
    }
    target.Clear();
    const double tol = EngineTolerance();
    std::unordered_set<const CTinPoint*> bnd(m_bnd.begin(), m_bnd.end());
    for (CTinPoint* p = FirstPoint(); p; p = p->Next()) {
        if (insideOnly) {
            p->m_mark = 0;
            // Points on the boundary's edges belong to the part saved, as its
            // vertices do: the triangles along the boundary keep their points.
            const bool inside = poly.InsideExtents(p->x, p->y) && poly.Inside(p->x, p->y, tol);
            if (!bnd.count(p) && !inside && !poly.OnEdge(p->x, p->y, tol)) continue;
            p->m_mark = 1;
        }
        CTinPoint* q = target.AddPoint(p->x, p->y, p->z);
        q->CopyFrom(*p);
    }
    target.m_nextPoint = m_nextPoint;
    std::unordered_map<int64_t, CTinPoint*> byIndex;
    for (CTinPoint* q = target.FirstPoint(); q; q = q->Next()) byIndex.emplace(q->m_index, q);
    for (const TinTriangle& t : Trians()) {
        if (insideOnly && !(t.p[0]->m_mark && t.p[1]->m_mark && t.p[2]->m_mark)) continue;
        CTinPoint* a = byIndex[t.p[0]->m_index];
        CTinPoint* b = byIndex[t.p[1]->m_index];
        CTinPoint* c = byIndex[t.p[2]->m_index];
        if (a && b && c) target.AppendTrian(a, b, c);
    }
    target.UpdateExtents();
    target.DropDerived();

    std::copy(m_switches, m_switches + kTinStoredSwitchCount, target.m_switches);
    target.m_storedSetting = m_storedSetting;
    target.m_waterflowScale = m_waterflowScale;
    target.m_isoStep = m_isoStep;
    for (int i : {kTinColTrian, kTinColStepFill, kTinColTrianIndex, kTinColTrianVector, kTinColIsoline,
                  kTinColBoundary, kTinColBndMarks}) {
        target.m_colours[i] = m_colours[i];
    }
    if (m_bndDefined) {
        target.m_bndDistance = m_bndDistance;
        target.m_bndDefined = 1;
        for (CTinPoint* p : m_bnd) {
            auto it = byIndex.find(p->m_index);
            if (it != byIndex.end()) target.m_bnd.push_back(it->second);
        }
    }
    return true;
}
