// Break of lines, polylines, circles, arcs, ellipses and rectangles.
#include "edit/curves/CurveBreak.h"

#include <cmath>
#include <vector>

#include "database/entity/DrDbBlock.h"
#include "database/entity/DrDbEntity.h"
#include "edit/curves/CurveEditSupport.h"
#include "edit/intersect/CutPoints.h"
#include "edit/intersect/EntityIntersect.h"
#include "entities/basic/DrDbLine.h"
#include "entities/create/DrBlockCreate.h"
#include "entities/basic/DrDbPolyline.h"
#include "entities/curves/DrDbArc.h"
#include "entities/curves/DrDbCircle.h"
#include "entities/curves/DrDbEllipse.h"
#include "entities/shapes/DrDbRect.h"
#include "geometry/CGeRect.h"
#include "geometry/GeAngle.h"

using namespace curve_edit;

namespace {

// Pieces of an arc or circle at or below this included angle are not made.
constexpr double kMinArcPiece = 1e-4;
// Elliptic pieces below this would read as a full ellipse.
constexpr double kMinEllipsePiece = 0.001;
// Points of the tessellated ellipse.
constexpr int kEllipsePathPoints = 512;

// The stations of one break: start, break points, end; sorted stably by key,
// equal keys merged.
struct Stations {
    static constexpr int kCapacity = kMaxBreakPoints + 2;
    CutPoint items[kCapacity];
    int count = 0;

    void Add(const CGePoint& p, double key) {
        if (count < kCapacity) items[count++] = {p.x, p.y, key};
    }
    CGePoint Point(int i) const { return {items[i].x, items[i].y}; }
    double Key(int i) const { return items[i].key; }

    // Stable insertion sort, then every station whose key equals that of
    // the last one kept is dropped.
    void SortAndMerge() {
        for (int i = 1; i < count; ++i) {
            const CutPoint p = items[i];
            int j = i;
            for (; j > 0 && items[j - 1].key > p.key; --j) items[j] = items[j - 1];
            items[j] = p;
        }
        int kept = 0;
        for (int i = 0; i < count; ++i) {
            if (kept > 0 && items[i].key == items[kept - 1].key) continue;
            items[kept++] = items[i];
        }
        count = kept;
    }
};

bool BreakLine(DrDbBlock& block, DrDbLine& line, const CGePoint* points, int n) {
    DrReplacement swap(line);
    const CGePoint s = line.Start(), e = line.End();
    const double length = line.GetLength();
    Stations st;
    st.Add(s, 0.0);
    for (int i = 0; i < n; ++i) {
        double t = 0.0;
        if (length > 0.0) t = ((points[i].x - s.x) * (e.x - s.x) + (points[i].y - s.y) * (e.y - s.y)) / length;
        CGePoint foot;
        if (t <= 0.0) {
            foot = s;
        } else if (t >= length) {
            foot = e;
        } else {
            foot = {s.x + (e.x - s.x) * t / length, s.y + (e.y - s.y) * t / length};
        }
        st.Add(foot, t <= 0.0 ? 0.0 : t >= length ? length : PointDistance(s, foot));
    }
    st.Add(e, length);
    st.SortAndMerge();
    if (st.count < 3) return false;
    for (int i = 0; i + 1 < st.count; ++i)
        if (DrDbLine* piece = AddPlainLine(block, st.Point(i), st.Point(i + 1))) swap.AddPiece(*piece);
    if (swap.GetPieces().empty()) return false;
    swap.Commit();
    return true;
}

// Arc pieces between consecutive stations on a circle of the centre, keyed
// by arc length in the direction given.
bool MakeArcPieces(DrDbBlock& block, DrReplacement& swap, const Stations& st, const CGePoint& c, bool clockwise) {
    for (int i = 0; i + 1 < st.count; ++i) {
        const CGePoint a = st.Point(i);
        const double r = PointDistance(a, c);
        if (!(r > 0.0)) continue;
        // The keys already hold the sweep; taking it from them keeps two
        // stations close together from wrapping to a full turn.
        const double sweep = (st.Key(i + 1) - st.Key(i)) / r;
        if (!(sweep > kMinArcPiece)) continue;
        // A tiny piece may still be refused by the creator: it is left out.
        if (DrDbArc* piece = AddArc(&block, c, r, GetAngle(c, a), clockwise ? -sweep : sweep)) swap.AddPiece(*piece);
    }
    return !swap.GetPieces().empty();
}

bool BreakArc(DrDbBlock& block, DrDbArc& arc, const CGePoint* points, int n) {
    DrReplacement swap(arc);
    const CGePoint c = arc.GetCenter();
    const bool cw = arc.included < 0.0;
    const double sweepAll = std::fabs(arc.included);
    const double length = arc.radius * sweepAll;
    const CGePoint s = arc.GetStartPoint(), e = arc.GetEndPoint();
    Stations st;
    st.Add(s, 0.0);
    for (int i = 0; i < n; ++i) {
        const double sweep = SweepFrom(s, c, points[i], cw);
        if (sweep > sweepAll) {
            // Touching the arc within the aperture but beyond an end: the
            // point counts as the nearer end, so no piece leaves the arc.
            if (sweep - sweepAll <= kGeTwoPi - sweep)
                st.Add(e, length);
            else
                st.Add(s, 0.0);
            continue;
        }
        st.Add(GetPolarPoint(c, GetAngle(c, points[i]), arc.radius), arc.radius * sweep);
    }
    st.Add(e, length);
    st.SortAndMerge();
    if (st.count < 3) return false;
    if (!MakeArcPieces(block, swap, st, c, cw)) return false;
    swap.Commit();
    return true;
}

bool BreakCircle(DrDbBlock& block, DrDbCircle& circle, const CGePoint* points, int n) {
    DrReplacement swap(circle);
    const CGePoint c = circle.GetCenter();
    const bool cw = circle.IsClockwise();
    const double r = circle.radius;
    const double dir0 = GetAngle(c, points[0]);
    const CGePoint s = GetPolarPoint(c, dir0, r);
    Stations st;
    st.Add(s, 0.0);
    for (int i = 0; i < n; ++i) {
        const double dir = GetAngle(c, points[i]);
        const double sweep = cw ? AngleUp(dir, dir0) : AngleUp(dir0, dir);
        st.Add(GetPolarPoint(c, dir, r), r * sweep);
    }
    st.Add(s, kGeTwoPi * r);
    st.SortAndMerge();
    if (st.count < 3) return false;
    if (!MakeArcPieces(block, swap, st, c, cw)) return false;
    swap.Commit();
    return true;
}

bool Same(const CGePoint& a, const CGePoint& b) { return a.x == b.x && a.y == b.y; }

// The full ellipse's ring re-started at the ring point nearest to p, run
// once around back to it.
void RestartRing(CGePolyline& path, const CGePoint& p) {
    std::vector<CGePoint> ring;
    for (const CGeVertex* v = path.GetFirst(); v; v = v->Next()) ring.push_back(v->GetPoint());
    if (ring.size() > 1 && PointsCoincide(ring.back(), ring.front())) ring.pop_back();
    if (ring.size() < 2) return;
    size_t best = 0;
    double bestDist = 0.0;
    CGePoint bestFoot = ring[0];
    for (size_t i = 0; i < ring.size(); ++i) {
        const CGePoint a = ring[i], b = ring[(i + 1) % ring.size()];
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double len2 = dx * dx + dy * dy;
        double t = len2 > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0;
        t = t < 0.0 ? 0.0 : t > 1.0 ? 1.0 : t;
        const CGePoint foot{a.x + t * dx, a.y + t * dy};
        const double d = PointDistance(p, foot);
        if (i == 0 || d < bestDist) {
            best = i;
            bestDist = d;
            bestFoot = foot;
        }
    }
    size_t first = best;
    if (Same(bestFoot, ring[(best + 1) % ring.size()])) {
        first = (best + 1) % ring.size();
    } else if (!Same(bestFoot, ring[best])) {
        ring.insert(ring.begin() + long(best) + 1, bestFoot);
        first = best + 1;
    }
    path.Clear();
    for (size_t k = 0; k <= ring.size(); ++k) path.AddVertex(ring[(first + k) % ring.size()], 0, 0.0, nullptr);
    path.m_closed = false;
}

bool BreakEllipse(DrDbBlock& block, DrDbEllipse& ellipse, const CGePoint* points, int n) {
    DrReplacement swap(ellipse);
    CGePolyline path;
    ellipse.ToVertexList(path, kEllipsePathPoints);
    const bool full = ellipse.IsFull();
    if (full) RestartRing(path, points[0]);
    path.m_closed = false;
    if (path.m_count < 2) return false;
    FillPathDistances(path);
    Stations st;
    st.Add(path.GetFirst()->GetPoint(), 0.0);
    for (int i = 0; i < n; ++i) {
        CGePoint at;
        const double key = PathKey(path, points[i], &at);
        st.Add(at, key);
    }
    st.Add(path.GetLast()->GetPoint(), path.GetLast()->distance);
    st.SortAndMerge();
    if (st.count < 3) return false;
    const CGePoint c = ellipse.GetCenter();
    const bool cw = !full && ellipse.included < 0.0;
    for (int i = 0; i + 1 < st.count; ++i) {
        const double da = GetAngle(c, st.Point(i)), db = GetAngle(c, st.Point(i + 1));
        const double sweep = cw ? -AngleUp(db, da) : AngleUp(da, db);
        if (!(std::fabs(sweep) >= kMinEllipsePiece)) continue;
        if (DrDbEllipse* piece = AddEllipse(&block, c, ellipse.a, ellipse.b, ellipse.rotation,
                                                  NormalizeAngle(da - ellipse.rotation), sweep))
            swap.AddPiece(*piece);
    }
    if (swap.GetPieces().empty()) return false;
    swap.Commit();
    return true;
}

// Break of a path: an open polyline's, or the closed outline of a polyline
// or rectangle (first point repeated at the end).
bool BreakPath(DrDbBlock& block, DrDbEntity& entity, CGePolyline& path, bool closed, const CGePoint* points, int n) {
    DrReplacement swap(entity);
    path.m_closed = false;
    if (path.m_count < 2) return false;
    FillPathDistances(path);
    const double total = path.GetLast()->distance;
    Stations st;
    if (!closed) st.Add(path.GetFirst()->GetPoint(), 0.0);
    for (int i = 0; i < n; ++i) {
        CGePoint at;
        double key = PathKey(path, points[i], &at);
        // On a closed outline the path's end is its start again.
        if (closed && key >= total) {
            key = 0.0;
            at = path.GetFirst()->GetPoint();
        }
        st.Add(at, key);
    }
    if (!closed) st.Add(path.GetLast()->GetPoint(), total);
    st.SortAndMerge();
    if (st.count < (closed ? 1 : 3)) return false;
    // With one place to break at, a closed outline stays as it is.
    if (closed && st.count == 1) return true;

    // The pieces' vertices are not undo steps; the replacement record still
    // follows the decision taken above.
    RecordingOffScope quiet(entity);
    CGePolyline part;
    for (int i = 0; i + 1 < st.count; ++i)
        if (PathPart(path, st.Key(i), st.Key(i + 1), part))
            if (DrDbPolyline* piece = AddPlainPolyline(block, part, 0.0)) swap.AddPiece(*piece);
    if (closed && !swap.GetPieces().empty()) {
        CGePolyline wrap, head;
        PathPart(path, st.Key(st.count - 1), total, wrap);
        if (PathPart(path, 0.0, st.Key(0), head)) wrap.AddVertices(head);
        if (DrDbPolyline* piece = AddPlainPolyline(block, wrap, 0.0)) swap.AddPiece(*piece);
    }
    if (swap.GetPieces().empty()) return false;
    swap.Commit();
    return true;
}

template <class T>
T* As(DrDbEntity& e, int16_t type) {
    return e.GetType() == type ? dynamic_cast<T*>(&e) : nullptr;
}

// The worker of the entity's kind; false for another kind.
bool BreakByKind(DrDbBlock& block, DrDbEntity& entity, const CGePoint* kept, int n) {
    if (auto* line = As<DrDbLine>(entity, kEntLine)) return BreakLine(block, *line, kept, n);
    if (auto* pline = As<DrDbPolyline>(entity, kEntPolyline)) {
        CGePolyline path;
        pline->GetVertexList(path, true);
        return BreakPath(block, entity, path, pline->IsClosed(), kept, n);
    }
    if (auto* circle = As<DrDbCircle>(entity, kEntCircle)) return BreakCircle(block, *circle, kept, n);
    if (auto* arc = As<DrDbArc>(entity, kEntArc)) return BreakArc(block, *arc, kept, n);
    if (auto* ellipse = As<DrDbEllipse>(entity, kEntEllipse)) return BreakEllipse(block, *ellipse, kept, n);
    if (auto* rect = As<DrDbRect>(entity, kEntRectangle)) {
        CGePolyline path;
        if (!rect->GetOutline(path, kIsectRectCornerPoints)) return false;
        return BreakPath(block, entity, path, true, kept, n);
    }
    return false;
}

}  // namespace

bool BreakEntity(DrDbBlock& block, DrDbEntity& entity, const CGePoint* points, int count, double aperture,
                 bool keepSource) {
    if (!points || count <= 0) return false;
    if (count > kMaxBreakPoints) count = kMaxBreakPoints;
    CGePoint kept[kMaxBreakPoints];
    int n = 0;
    for (int i = 0; i < count; ++i) {
        const CGePoint& p = points[i];
        const CGeRect square{p.x - aperture, p.y - aperture, p.x + aperture, p.y + aperture};
        if (entity.HitRect(square, true, false)) kept[n++] = p;
    }
    if (n == 0) return false;

    UndoGroupScope group(entity);
    const bool wasErased = entity.IsErased();
    if (!BreakByKind(block, entity, kept, n)) return false;
    // Put back inside the same group: one undo takes the pieces away and
    // leaves the source as it was.
    if (keepSource && !wasErased && entity.IsErased()) entity.SetErased(false);
    return true;
}
