// Extend of lines, open polylines, arcs and elliptic arcs.
#include "edit/curves/CurveExtend.h"

#include <cmath>

#include "database/entity/DrDbBlock.h"
#include "database/entity/DrDbEntity.h"
#include "database/entity/DrSelSet.h"
#include "edit/curves/CurveEditSupport.h"
#include "edit/intersect/CutPoints.h"
#include "edit/intersect/EntityIntersect.h"
#include "entities/basic/DrDbLine.h"
#include "entities/create/DrBlockCreate.h"
#include "entities/basic/DrDbPolyline.h"
#include "entities/curves/DrDbArc.h"
#include "entities/curves/DrDbEllipse.h"
#include "geometry/CGeLine.h"
#include "geometry/GeAngle.h"
#include "geometry/IntersectBuffer.h"

using namespace curve_edit;

namespace {

// The new arc or elliptic arc reaches this far past both its ends.
constexpr double kOvershoot = 1e-4;

CGePoint PointOf(const CutPoint& p) { return {p.x, p.y}; }

// Signed distance of p along the direction a -> b, from a (0 when a and b
// coincide).
double Along(const CGePoint& a, const CGePoint& b, const CGePoint& p) {
    const double len = PointDistance(a, b);
    if (!(len > 0.0)) return 0.0;
    return ((p.x - a.x) * (b.x - a.x) + (p.y - a.y) * (b.y - a.y)) / len;
}

// The last cut with a negative key (the one met first going back from the
// start), or null.
const CutPoint* LastBelow(const CutPointList& cuts, double limit) {
    // Relies on the cuts being in ascending key order: the scan runs to the end and the last match
    // is the one nearest to the limit. Keys -30, -5 and 12 with limit 0 give -5.
    const CutPoint* found = nullptr;
    for (int i = 0; i < cuts.count; ++i)
        if (cuts.points[i].key < limit) found = &cuts.points[i];
    return found;
}

// The first cut with a key above the limit, or null.
const CutPoint* FirstAbove(const CutPointList& cuts, double limit) {
    // With ascending keys the first match is the nearest one beyond the limit, so the scan can
    // stop there.
    for (int i = 0; i < cuts.count; ++i)
        if (cuts.points[i].key > limit) return &cuts.points[i];
    return nullptr;
}

// Replaces the line by a new one that runs to the nearest cut beyond the end closer to the pick.
// Cuts are keyed by signed distance from the start: on a line from (0,0) to (10,0), cuts at x = -4
// and x = 15 have the keys -4 and 15, and both lie outside the line.
bool ExtendLine(DrDbBlock& block, DrDbLine& line, const CGePoint& pick) {
    DrReplacement swap(line);
    const CGePoint s = line.Start(), e = line.End();
    const double length = line.GetLength();
    if (!(length > 0.0)) return false;
    CutPointList cuts;
    CollectCutPoints(block, line, 1, [&](const CGePoint& p) { return Along(s, e, p); },
                     [&](double k) { return k < 0.0 || k > length; }, cuts);
    if (cuts.count == 0) return false;
    // A pick equally far from both ends extends the end point. There is no fallback to the other
    // end when the chosen side has no cut.
    const bool atStart = PointDistance(pick, s) < PointDistance(pick, e);
    const CutPoint* to = atStart ? LastBelow(cuts, 0.0) : FirstAbove(cuts, length);
    if (!to) return false;
    // The start stays the start and the end stays the end, so the new line keeps the direction of
    // the old one.
    DrDbLine* made = AddPlainLine(block, atStart ? PointOf(*to) : s, atStart ? e : PointOf(*to));
    if (!made) return false;
    swap.AddPiece(*made);
    swap.Commit();
    return true;
}

// The pick lies within aperture of the segment's line and projects strictly
// between its ends.
bool PickedOnSegment(const CGePoint& a, const CGePoint& b, const CGePoint& pick, double aperture) {
    // Along gives 0 for a segment of no length, so such a segment is never picked. The comparisons
    // are strict: a pick that projects exactly onto an end point does not count.
    const double along = Along(a, b, pick);
    return DistPointToLine(pick, CGeLine{a.x, a.y, b.x, b.y}) < aperture && along > 0.0 &&
           along < PointDistance(a, b);
}

// Collects cuts for both end segments in one list, lets the pick choose the end, then builds a
// copy of the polyline with that end vertex moved.
bool ExtendPolyline(DrDbBlock& block, DrDbPolyline& pline, const CGePoint& pick, double aperture) {
    DrReplacement swap(pline);
    const int32_t kind = pline.GetFitKind();
    // At least two vertices are required because the code below follows Next of the first vertex
    // and Prev of the last without testing them.
    if (pline.IsClosed() || (kind != kPlineFitBulge && kind != kPlineFitRound) || pline.GetVertexCount() < 2)
        return false;
    // Must come after the replacement is constructed, since that settles whether the replacement
    // is recorded. Locals are destroyed in reverse order, so recording is back on before the undo
    // group of ExtendEntity closes.
    RecordingOffScope quiet(pline);

    const DrVertex* v0 = pline.GetFirstVertex();
    const DrVertex* vl = pline.GetLastVertex();
    const CGePoint a0 = v0->GetPoint(), a1 = v0->Next()->GetPoint();
    const CGePoint b0 = vl->Prev()->GetPoint(), b1 = vl->GetPoint();
    const double lastLength = PointDistance(b0, b1);

    // The two end segments as temporary lines, continued by the
    // intersection's extension, against every other selected entity.
    DrDbLine first(&block, 0), last(&block, 0);
    first.x1 = a0.x, first.y1 = a0.y, first.x2 = a1.x, first.y2 = a1.y;
    last.x1 = b0.x, last.y1 = b0.y, last.x2 = b1.x, last.y2 = b1.y;
    CutPointList cuts;
    // Start cuts are measured along a0 to a1 and kept when negative; end cuts are measured along
    // b0 to b1 and kept when past lastLength. The sign of a key therefore tells which end it
    // belongs to, and one list can hold both.
    auto take = [&](const DrDbLine& segment, const DrDbEntity& edge, bool startSide) {
        const int n = segment.Intersect(edge, kIsectExtendFirst);
        const CGeIntersectBuffer& buffer = IntersectBuffer();
        // The test n > 0 comes before the cast, which would turn a negative result into a huge
        // count. The points are copied out here because the next intersection uses the same
        // buffer.
        for (uint64_t i = 0; n > 0 && i < uint64_t(n) && i < buffer.count && !cuts.IsFull(); ++i) {
            const CGePoint& p = buffer.points[i];
            const double key = startSide ? Along(a0, a1, p) : Along(b0, b1, p);
            if (startSide ? key < 0.0 : key > lastLength) cuts.Add({p.x, p.y, key});
        }
    };
    for (DrEntPtr* item = block.GetSelSet().GetFirst(); item && !cuts.IsFull(); item = item->Next()) {
        const DrDbEntity* edge = item->entity;
        // The polyline may be selected itself; its own segments must not serve as boundaries.
        if (!edge || edge == &pline) continue;
        take(first, *edge, true);
        take(last, *edge, false);
    }
    // The cuts arrive entity by entity, start and end mixed; LastBelow and FirstAbove need them in
    // ascending order.
    cuts.SortByKey();
    if (cuts.count == 0) return false;

    const CutPoint* to = nullptr;
    bool atStart = false;
    if (PickedOnSegment(a0, a1, pick, aperture)) {
        to = LastBelow(cuts, 0.0);
        atStart = to != nullptr;
        // With three or more vertices, a pick on the first segment without a cut before the start
        // ends the attempt. With two vertices the first segment is also the last, so the far end
        // is still tried below.
        if (!to && pline.GetVertexCount() >= 3) return false;
    }
    if (!to) {
        if (!PickedOnSegment(b0, b1, pick, aperture)) return false;
        // A limit of 0 is enough: positive keys in the list come from the end side and already
        // exceed lastLength.
        to = FirstAbove(cuts, 0.0);
        if (!to) return false;
    }

    auto* made = static_cast<DrDbPolyline*>(block.AddEntity(new DrDbPolyline(&block, 0)));
    if (!made) return false;
    made->SetFitType(kind);
    made->SetBuilding(true);
    // The vertices are copied with their bulges, widths, flags and z, in building mode so that
    // adding them makes no undo steps.
    for (const DrVertex* v = pline.GetFirstVertex(); v; v = v->Next()) {
        DrVertex* copy = made->AddVertex(v->GetPoint(), v->arc, v->startWidth, v->endWidth);
        if (!copy) continue;
        copy->arc = v->arc;
        copy->flags = v->flags;
        copy->z = v->z;
    }
    // Only x and y of the end vertex change; its bulge, widths, flags and z stay as copied.
    DrVertex* moved = atStart ? made->GetFirstVertex() : made->GetLastVertex();
    moved->x = to->x;
    moved->y = to->y;
    made->SetBuilding(false);
    swap.AddPiece(*made);
    swap.Commit();
    return true;
}

// Cuts are keyed by arc length from the start in the arc's own direction, and those beyond its
// length lie in the gap between end and start. The cut is reached from whichever end the pick is
// nearer to along the arc.
bool ExtendArc(DrDbBlock& block, DrDbArc& arc, const CGePoint& pick) {
    DrReplacement swap(arc);
    const double length = arc.radius * std::fabs(arc.included);
    CutPointList cuts;
    CollectCutPoints(block, arc, 1, [&](const CGePoint& p) { return arc.GetLengthTo(p, nullptr); },
                     [&](double k) { return k > length; }, cuts);
    if (cuts.count == 0 || !(arc.radius > 0.0)) return false;
    const bool atFar = arc.GetLengthTo(pick, nullptr) > length / 2.0;
    // Going on from the far end, the smallest key is met first; going back from the start, the
    // largest. With radius 10 and a quarter turn the length is about 15.7: of cuts at 20 and 50, a
    // far pick takes 20 and a near pick takes 50, about 12.8 behind the start.
    const CutPoint& to = atFar ? cuts.points[0] : cuts.points[cuts.count - 1];
    const CGePoint c = arc.GetCenter();
    const bool cw = arc.included < 0.0;
    // SweepFrom returns a sweep without sign, while a clockwise arc has a negative included angle,
    // so the sign is put back here.
    const double sign = cw ? -1.0 : 1.0;
    DrDbArc* made = nullptr;
    if (atFar)
        made = AddArc(&block, c, arc.radius, arc.start, sign * SweepFrom(arc.GetStartPoint(), c, PointOf(to), cw));
    else
        made = AddArc(&block, c, arc.radius, GetAngle(c, PointOf(to)),
                            sign * SweepFrom(PointOf(to), c, arc.GetEndPoint(), cw));
    if (!made) return false;
    // Applied after the sweep is final, so the new arc passes slightly beyond the cut instead of
    // ending on it.
    made->Extend(kOvershoot);
    swap.AddPiece(*made);
    swap.Commit();
    return true;
}

// Works like ExtendArc, but the keys are swept angle times the half axis a, not true length;
// dividing by a gives the angle back. A full ellipse has no ends and is refused.
bool ExtendEllipse(DrDbBlock& block, DrDbEllipse& ellipse, const CGePoint& pick) {
    if (ellipse.IsFull()) return false;
    DrReplacement swap(ellipse);
    const double sweepAll = std::fabs(ellipse.included);
    CutPointList cuts;
    CollectCutPoints(block, ellipse, 1, [&](const CGePoint& p) { return ellipse.GetAngleLengthTo(p); },
                     [&](double k) { return k > ellipse.a * sweepAll; }, cuts);
    if (cuts.count == 0 || !(ellipse.a > 0.0)) return false;
    const bool atFar = ellipse.GetAngleLengthTo(pick) / ellipse.a > sweepAll / 2.0;
    const CutPoint& to = atFar ? cuts.points[0] : cuts.points[cuts.count - 1];
    const CGePoint c = ellipse.GetCenter();
    const bool cw = ellipse.included < 0.0;
    // Both ends seen from the centre, in the arc's direction.
    auto sweep = [&](const CGePoint& from, const CGePoint& toPoint) {
        // In degrees, going clockwise from 30 to 350 gives AngleUp(350, 30) = 40, returned as -40.
        const double a = GetAngle(c, from), b = GetAngle(c, toPoint);
        return cw ? -AngleUp(b, a) : AngleUp(a, b);
    };
    // The end that stays is taken from the ellipse as a point, so that both sweeps are measured
    // between directions from the centre, like the cut.
    const CGePoint s = ellipse.GetPointAt(ellipse.start);
    const CGePoint e = ellipse.GetPointAt(ellipse.start + ellipse.included);
    DrDbEllipse* made = nullptr;
    if (atFar)
        made = AddEllipse(&block, c, ellipse.a, ellipse.b, ellipse.rotation, ellipse.start, sweep(s, PointOf(to)));
    else
        made = AddEllipse(&block, c, ellipse.a, ellipse.b, ellipse.rotation,
                                NormalizeAngle(GetAngle(c, PointOf(to)) - ellipse.rotation), sweep(PointOf(to), e));
    if (!made) return false;
    made->Extend(kOvershoot);
    swap.AddPiece(*made);
    swap.Commit();
    return true;
}

// The segment from `from` through `to`, going on past `to` by distance.
CGeLine ExtendedPast(const CGePoint& from, const CGePoint& to, double distance) {
    // For points 10 apart and a distance of 1000, f is 101, so a segment from (0,0) through (10,0)
    // ends at (1010,0). Coincident points give no direction and come back unextended.
    const double length = PointDistance(from, to);
    if (!(length > 0.0)) return CGeLine{from.x, from.y, to.x, to.y};
    const double f = (length + distance) / length;
    return CGeLine{from.x, from.y, from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f};
}

// The end of the line that reaches the boundary first moves onto it.
bool ExtendLineTo(DrDbLine& line, const CGeLine& boundary, int mode, CGePoint& hit) {
    // The end is tried first, and the start moves only when that finds nothing. Each probe covers
    // the line itself as well as its continuation by 100 times its length. The line is changed in
    // place, not replaced.
    const CGePoint s = line.Start(), e = line.End();
    const double distance = 100.0 * line.GetLength();
    if (IntersectSegments(ExtendedPast(s, e, distance), boundary, hit, mode)) {
        line.SetEnd(hit);
        return true;
    }
    if (IntersectSegments(ExtendedPast(e, s, distance), boundary, hit, mode)) {
        line.SetStart(hit);
        return true;
    }
    return false;
}

// The end segment of the polyline that reaches the boundary first ends on it.
bool ExtendPolylineTo(DrDbPolyline& pline, const CGeLine& boundary, int mode, CGePoint& hit) {
    // Here the first vertex is tried before the last. The reach is 100 times the length of the
    // whole polyline, not of its end segment.
    if (!(pline.GetLength() > 0.0)) return false;
    DrVertex* first = pline.GetFirstVertex();
    DrVertex* last = pline.GetLastVertex();
    // A second vertex also guarantees that the last one has a predecessor, which the second probe
    // uses.
    if (!first || !first->Next()) return false;
    const double distance = 100.0 * pline.GetLength();
    if (IntersectSegments(ExtendedPast(first->Next()->GetPoint(), first->GetPoint(), distance), boundary, hit, mode)) {
        pline.SetEndVertexPoint(false, hit);
        return true;
    }
    if (IntersectSegments(ExtendedPast(last->Prev()->GetPoint(), last->GetPoint(), distance), boundary, hit, mode)) {
        pline.SetEndVertexPoint(true, hit);
        return true;
    }
    return false;
}

template <class T>
T* As(DrDbEntity& e, int16_t type) {
    // Both the type number and the C++ class must match; a derived class that reports another
    // number gives null.
    return e.GetType() == type ? dynamic_cast<T*>(&e) : nullptr;
}

}  // namespace

// The group is opened before the kind is known, so it is also opened and closed when nothing is
// extended. It encloses the worker's replacement, making the new entity and the erased source one
// undo step.
bool ExtendEntity(DrDbBlock& block, DrDbEntity& entity, const CGePoint& pick, double aperture) {
    UndoGroupScope group(entity);
    if (auto* line = As<DrDbLine>(entity, kEntLine)) return ExtendLine(block, *line, pick);
    if (auto* pline = As<DrDbPolyline>(entity, kEntPolyline)) return ExtendPolyline(block, *pline, pick, aperture);
    if (auto* arc = As<DrDbArc>(entity, kEntArc)) return ExtendArc(block, *arc, pick);
    if (auto* ellipse = As<DrDbEllipse>(entity, kEntEllipse)) return ExtendEllipse(block, *ellipse, pick);
    return false;
}

// Moves an end of the existing entity onto a given boundary, without the selection set or a pick,
// and opens no undo group of its own. Arcs and ellipses give false.
bool ExtendToLine(DrDbEntity& entity, const CGeLine& boundary, int mode, CGePoint& hit) {
    if (auto* line = As<DrDbLine>(entity, kEntLine)) return ExtendLineTo(*line, boundary, mode, hit);
    if (auto* pline = As<DrDbPolyline>(entity, kEntPolyline)) return ExtendPolylineTo(*pline, boundary, mode, hit);
    return false;
}
