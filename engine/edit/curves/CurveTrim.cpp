// Trim of lines, polylines, circles, arcs, ellipses and rectangles.
#include "edit/curves/CurveTrim.h"

#include <cmath>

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
#include "geometry/GeAngle.h"

using namespace curve_edit;

namespace {

// Arc pieces reach this far (arc length) past their ends.
constexpr double kArcOvershoot = 1e-4;
// Elliptic pieces reach this far past their ends.
constexpr double kEllipseOvershoot = 0.01;
// Elliptic pieces below this would read as a full ellipse.
constexpr double kMinEllipsePiece = 0.001;

// Where the pick lies among the sorted cut keys.
struct Located {
    // kNone stays when the pick's key equals a cut's key, or when a key is not a number. Callers
    // then return false without touching the entity.
    enum Kind { kNone, kBeforeFirst, kAfterLast, kBetween } kind = kNone;
    int j = 0;  // kBetween: the stretch between cut j-1 and cut j goes
};

// Needs at least one cut and ascending keys, so callers check the count first and CollectCutPoints
// does the sorting. With keys 2, 5 and 9, a pick at 6 gives kBetween with j = 2, a pick at 1 gives
// kBeforeFirst, and a pick at exactly 5 gives kNone.
Located Locate(const CutPointList& cuts, double pick) {
    const int n = cuts.count;
    Located at;
    if (pick < cuts.points[0].key) {
        at.kind = Located::kBeforeFirst;
    } else if (pick > cuts.points[n - 1].key) {
        at.kind = Located::kAfterLast;
    } else {
        // Both comparisons are strict, so two cuts with equal keys enclose nothing and are passed
        // over. The search goes on to the next pair that really has a stretch between its cuts.
        for (int j = 1; j < n; ++j)
            if (cuts.points[j - 1].key < pick && pick < cuts.points[j].key) {
                at.kind = Located::kBetween;
                at.j = j;
                break;
            }
    }
    return at;
}

CGePoint PointOf(const CutPoint& p) { return {p.x, p.y}; }

// Trim asks for points on the entity itself (extend 0), so no key needs to be filtered out.
bool AcceptAll(double) { return true; }

// With no pieces made, the return comes before Commit, so the worked entity is not erased and
// nothing is recorded.
bool Finish(DrReplacement& swap) {
    if (swap.GetPieces().empty()) return false;
    swap.Commit();
    return true;
}

bool TrimLine(DrDbBlock& block, DrDbLine& line, const CGePoint& pick) {
    // Built before any piece, because the constructor settles whether the swap will be recorded.
    DrReplacement swap(line);
    const CGePoint s = line.Start(), e = line.End();
    CutPointList cuts;
    // The key is the distance from the start point. It grows steadily along a segment, so sorted
    // keys follow the line from start to end.
    CollectCutPoints(block, line, 0, [&](const CGePoint& p) { return PointDistance(s, p); }, AcceptAll, cuts);
    if (cuts.count < 1) return false;
    // The pick is measured the same way, straight from the start and without projection onto the
    // line. From a start at (0, 0), a pick at (3, 4) has key 5.
    const Located at = Locate(cuts, PointDistance(s, pick));
    if (at.kind == Located::kNone) return false;

    const double length = line.GetLength();
    const double z0 = line.GetStartZ(), z1 = line.GetEndZ();
    // Interpolates z at a cut by its share of the length. With z0 = 0, z1 = 10, a length of 20 and
    // a key of 5, the result is 2.5. A line of no length takes z0, which avoids the division by
    // zero.
    auto zAt = [&](const CutPoint& c) { return length > 0.0 ? z0 + (z1 - z0) * c.key / length : z0; };
    // One piece: from the start (or a cut) to a cut (or the end).
    auto piece = [&](const CutPoint* from, const CutPoint* to) {
        // A null from stands for the line's own start and a null to for its own end.
        DrDbLine* made = AddPlainLine(block, from ? PointOf(*from) : s, to ? PointOf(*to) : e);
        if (!made) return;
        // Both z values are set before AddPiece, because that call regenerates the piece from its
        // geometry.
        made->SetStartZ(from ? zAt(*from) : z0);
        made->SetEndZ(to ? zAt(*to) : z1);
        swap.AddPiece(*made);
    };
    const int n = cuts.count;
    if (at.kind == Located::kBeforeFirst) {
        piece(&cuts.points[0], nullptr);
    } else if (at.kind == Located::kAfterLast) {
        piece(nullptr, &cuts.points[n - 1]);
    } else {
        // The cuts on either side of the pick become the new inner ends. Other cuts lie inside the
        // kept pieces and do not split them.
        piece(nullptr, &cuts.points[at.j - 1]);
        piece(&cuts.points[at.j], nullptr);
    }
    return Finish(swap);
}

// An arc piece with the overshoot at both ends. The creator refuses a piece
// of 1e-4 rad or less; such a piece is left out.
void AddArcPiece(DrDbBlock& block, DrReplacement& swap, const CGePoint& c, double r, double start, double sweep) {
    DrDbArc* made = AddArc(&block, c, r, start, sweep);
    if (!made) return;
    // Extended before AddPiece, so that the regeneration there sees the final sweep.
    made->Extend(kArcOvershoot);
    swap.AddPiece(*made);
}

// A circle has no ends, so what is left after trimming is one arc between two cuts.
bool TrimCircle(DrDbBlock& block, DrDbCircle& circle, const CGePoint& pick) {
    DrReplacement swap(circle);
    const CGePoint c = circle.GetCenter();
    CutPointList cuts;
    CollectCutPoints(block, circle, 0, [&](const CGePoint& p) { return GetAngle(c, p); }, AcceptAll, cuts);
    // A single cut would bound no stretch of a closed curve.
    if (cuts.count < 2) return false;
    const Located at = Locate(cuts, GetAngle(c, pick));
    if (at.kind == Located::kNone) return false;
    // The kept arc starts at the cut after the pick and runs on round to the cut before it. With
    // cuts at 1, 2 and 4 rad and a pick at 3, it runs from 4 through the full turn to 2, a sweep
    // of about 4.283. A pick below the first or above the last key lies on the stretch where the
    // angles wrap, so the arc from first to last cut is kept.
    const CutPoint& from = at.kind == Located::kBetween ? cuts.points[at.j] : cuts.points[0];
    const CutPoint& to = at.kind == Located::kBetween ? cuts.points[at.j - 1] : cuts.points[cuts.count - 1];
    AddArcPiece(block, swap, c, circle.radius, from.key, AngleUp(from.key, to.key));
    return Finish(swap);
}

bool TrimArc(DrDbBlock& block, DrDbArc& arc, const CGePoint& pick) {
    DrReplacement swap(arc);
    CutPointList cuts;
    // Keys are lengths along the arc from its start, so their order follows the arc in either
    // direction of travel.
    CollectCutPoints(block, arc, 0, [&](const CGePoint& p) { return arc.GetLengthTo(p, nullptr); }, AcceptAll, cuts);
    if (cuts.count < 1) return false;
    const Located at = Locate(cuts, arc.GetLengthTo(pick, nullptr));
    if (at.kind == Located::kNone) return false;

    const CGePoint c = arc.GetCenter();
    const bool cw = arc.included < 0.0;
    const CGePoint s = arc.GetStartPoint(), e = arc.GetEndPoint();
    // The sweep passed on carries the same sign as included, negative for a clockwise arc, so the
    // pieces run the way the original did.
    const double sign = cw ? -1.0 : 1.0;
    auto startToCut = [&](const CutPoint& cut) {
        AddArcPiece(block, swap, c, arc.radius, arc.start, sign * SweepFrom(s, c, PointOf(cut), cw));
    };
    auto cutToEnd = [&](const CutPoint& cut) {
        // The start angle is taken from the cut's coordinates, since its key is a length and not
        // an angle.
        AddArcPiece(block, swap, c, arc.radius, GetAngle(c, PointOf(cut)), sign * SweepFrom(PointOf(cut), c, e, cw));
    };
    const int n = cuts.count;
    if (at.kind == Located::kBeforeFirst) {
        cutToEnd(cuts.points[0]);
    } else if (at.kind == Located::kAfterLast) {
        startToCut(cuts.points[n - 1]);
    } else {
        startToCut(cuts.points[at.j - 1]);
        cutToEnd(cuts.points[at.j]);
    }
    return Finish(swap);
}

bool TrimEllipse(DrDbBlock& block, DrDbEllipse& ellipse, const CGePoint& pick) {
    DrReplacement swap(ellipse);
    const CGePoint c = ellipse.GetCenter();
    const bool full = ellipse.IsFull();
    CutPointList cuts;
    // A full ellipse has no start to measure from and is keyed by angle about the centre, while a
    // partial one is keyed from its own start. Cuts and pick must share this one measure.
    auto key = [&](const CGePoint& p) { return full ? GetAngle(c, p) : ellipse.GetAngleLengthTo(p); };
    CollectCutPoints(block, ellipse, 0, key, AcceptAll, cuts);
    if (cuts.count < (full ? 2 : 1)) return false;
    const Located at = Locate(cuts, key(pick));
    if (at.kind == Located::kNone) return false;

    // A full ellipse is handled as counter-clockwise whatever the sign of included, which matches
    // its angle keys.
    const bool cw = !full && ellipse.included < 0.0;
    // A piece between two points of the ellipse, in its direction.
    auto piece = [&](const CGePoint& a, const CGePoint& b) {
        const double da = GetAngle(c, a), db = GetAngle(c, b);
        // For a clockwise piece the arguments are exchanged and the result negated. From 3 rad to
        // 1 rad clockwise, AngleUp(1, 3) gives 2 and the sweep is -2.
        const double sweep = cw ? -AngleUp(db, da) : AngleUp(da, db);
        // Written as a negated test so that a sweep that is not a number is dropped too.
        if (!(std::fabs(sweep) >= kMinEllipsePiece)) return;
        // The angles were measured in drawing axes, but the start is counted from the rotated
        // axis, so the rotation is subtracted. A piece beginning at 1.2 on an ellipse rotated by
        // 0.5 starts at 0.7.
        DrDbEllipse* made = AddEllipse(&block, c, ellipse.a, ellipse.b, ellipse.rotation,
                                             NormalizeAngle(da - ellipse.rotation), sweep);
        if (!made) return;
        made->Extend(kEllipseOvershoot);
        swap.AddPiece(*made);
    };
    const int n = cuts.count;
    if (full) {
        // The same choice of ends as in TrimCircle, including the wrap.
        const CutPoint& from = at.kind == Located::kBetween ? cuts.points[at.j] : cuts.points[0];
        const CutPoint& to = at.kind == Located::kBetween ? cuts.points[at.j - 1] : cuts.points[n - 1];
        piece(PointOf(from), PointOf(to));
        return Finish(swap);
    }
    const CGePoint s = ellipse.GetPointAt(ellipse.start);
    const CGePoint e = ellipse.GetPointAt(ellipse.start + ellipse.included);
    if (at.kind == Located::kBeforeFirst) {
        piece(PointOf(cuts.points[0]), e);
    } else if (at.kind == Located::kAfterLast) {
        piece(s, PointOf(cuts.points[n - 1]));
    } else {
        piece(s, PointOf(cuts.points[at.j - 1]));
        piece(PointOf(cuts.points[at.j]), e);
    }
    return Finish(swap);
}

// Trim of a path: an open polyline's, or the closed outline of a polyline or
// rectangle (first point repeated at the end). Vertex z of the pieces is z.
bool TrimPath(DrDbBlock& block, DrDbEntity& entity, CGePolyline& path, bool closed, double z, const CGePoint& pick) {
    DrReplacement swap(entity);
    // With the flag cleared, a closed outline is handled as an open chain whose last point repeats
    // the first.
    path.m_closed = false;
    if (path.m_count < 2) return false;
    // Must precede the reading of total below, which takes the last vertex's distance.
    FillPathDistances(path);
    CutPointList cuts;
    CollectCutPoints(block, entity, 0, [&](const CGePoint& p) { return PathKey(path, p, nullptr); }, AcceptAll, cuts);
    if (cuts.count < (closed ? 2 : 1)) return false;
    const Located at = Locate(cuts, PathKey(path, pick, nullptr));
    if (at.kind == Located::kNone) return false;

    const double total = path.GetLast()->distance;
    const int n = cuts.count;
    auto piece = [&](double a, double b) {
        CGePolyline part;
        // A part that cannot be formed is left out; the other part, if there is one, may still
        // complete the trim.
        if (!PathPart(path, a, b, part)) return;
        if (DrDbPolyline* made = AddPlainPolyline(block, part, z)) swap.AddPiece(*made);
    };
    if (closed) {
        if (at.kind != Located::kBetween) {
            // The pick lies on the stretch that crosses the path's first point, so everything
            // between the first and last cut stays as one piece.
            piece(cuts.points[0].key, cuts.points[n - 1].key);
        } else {
            // From cut j to the path's end, then from its start to cut j-1.
            CGePolyline wrap, head;
            // Joined into a single polyline across the first point. With a total of 40, cuts at 5,
            // 12 and 30 and a pick at 20, the piece covers 30 to 40 and then 0 to 12.
            PathPart(path, cuts.points[at.j].key, total, wrap);
            if (PathPart(path, 0.0, cuts.points[at.j - 1].key, head)) wrap.AddVertices(head);
            if (DrDbPolyline* made = AddPlainPolyline(block, wrap, z)) swap.AddPiece(*made);
        }
        return Finish(swap);
    }
    if (at.kind == Located::kBeforeFirst) {
        piece(cuts.points[0].key, total);
    } else if (at.kind == Located::kAfterLast) {
        piece(0.0, cuts.points[n - 1].key);
    } else {
        piece(0.0, cuts.points[at.j - 1].key);
        piece(cuts.points[at.j].key, total);
    }
    return Finish(swap);
}

// The type code must match as well as the class, so an entity of a derived class with another code
// is not taken.
template <class T>
T* As(DrDbEntity& e, int16_t type) {
    return e.GetType() == type ? dynamic_cast<T*>(&e) : nullptr;
}

}  // namespace

bool TrimEntity(DrDbBlock& block, DrDbEntity& entity, const CGePoint& pick) {
    // Opened before any DrReplacement exists, because its constructor asks the undo list whether
    // records are wanted. The scope ends on every return path.
    UndoGroupScope group(entity);
    if (auto* line = As<DrDbLine>(entity, kEntLine)) return TrimLine(block, *line, pick);
    if (auto* pline = As<DrDbPolyline>(entity, kEntPolyline)) {
        CGePolyline path;
        pline->GetVertexList(path, true);
        const bool closed = pline->IsClosed();
        return TrimPath(block, entity, path, closed, closed ? 0.0 : pline->GetElevation(), pick);
    }
    if (auto* circle = As<DrDbCircle>(entity, kEntCircle)) return TrimCircle(block, *circle, pick);
    if (auto* arc = As<DrDbArc>(entity, kEntArc)) return TrimArc(block, *arc, pick);
    if (auto* ellipse = As<DrDbEllipse>(entity, kEntEllipse)) return TrimEllipse(block, *ellipse, pick);
    if (auto* rect = As<DrDbRect>(entity, kEntRectangle)) {
        CGePolyline path;
        if (!rect->GetOutline(path, kIsectRectCornerPoints)) return false;
        return TrimPath(block, entity, path, true, 0.0, pick);
    }
    return false;
}
