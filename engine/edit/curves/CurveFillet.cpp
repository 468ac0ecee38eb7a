// Fillets between lines, open polylines, circles and arcs.
#include "edit/curves/CurveFillet.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

#include "database/entity/DrDbBlock.h"
#include "database/entity/DrDbEntity.h"
#include "database/drawing/DrDrawing.h"
#include "edit/intersect/CutPoints.h"
#include "edit/intersect/EntityEdit.h"
#include "entities/basic/DrDbLine.h"
#include "entities/create/DrBlockCreate.h"
#include "entities/basic/DrDbPolyline.h"
#include "entities/curves/DrDbArc.h"
#include "entities/curves/DrDbCircle.h"
#include "geometry/GeAngle.h"
#include "geometry/GeFillet.h"
#include "geometry/IntersectBuffer.h"
#include "database/undo/DrEntReport.h"
#include "database/undo/DrRecordedChange.h"

namespace {

// The smallest sum of pick distances starts above any real one.
constexpr double kFarSum = 1e13;
// A tangent point counts as on an arc this close to its radius.
constexpr double kOnArcTolerance = 1e-4;
// A polyline's end segment is lengthened by this many times its length.
constexpr double kSegmentReach = 10.0;
// Fraction of each line's length at which the pick-less fillet picks.
constexpr double kCornerPickFraction = 0.1;

// The arc was added through the unreported block, so this is the only report it ever gets. It must
// run after the arc is finished and the block's earlier reporting is back.
void ReportArc(DrDbArc* arc) { ReportEntityAdded(*arc, {.ownGroup = true}); }

// The two entities of one fillet: their geometry is kept on construction and
// every change is made with the block's reports off. Commit reports each
// entity's change from the kept geometry once; without Commit the kept
// geometry is put back, so a fillet that fails changes nothing.
class FilletEdit {
public:
    // Both entities are kept before anything moves, so the object must be built before the first
    // setter call of a fillet. The recorders inside the snaps also start from this unchanged
    // state.
    FilletEdit(DrDbBlock& block, DrDbEntity& a, DrDbEntity& b) : m_block(block) {
        Keep(m_snaps[0], a);
        Keep(m_snaps[1], b);
        // The earlier setting is remembered rather than assumed to be off, so a caller that
        // already suppressed the block's reports still finds them suppressed afterwards.
        m_suppressedWas = block.GetEventsSuppressed();
        block.SetEventsSuppressed(true);
    }
    // Every early return of a fillet routine ends here, which is why those routines simply return
    // false. The geometry goes back while reports are still off, and the block's own setting is
    // restored last.
    ~FilletEdit() {
        if (!m_done) {
            for (Snap& s : m_snaps) {
                s.Drop();
                s.entity->SetGeometry(s.bytes.data());
                s.entity->Regen();
            }
        }
        m_block.SetEventsSuppressed(m_suppressedWas);
    }
    // A copy would put the same geometry back a second time and restore the report setting twice,
    // so there is exactly one owner per fillet.
    FilletEdit(const FilletEdit&) = delete;
    FilletEdit& operator=(const FilletEdit&) = delete;

    // Reports the changes and the fillet arcs made, then recomputes the
    // block's extents, after every report, so one walk holds them all.
    void Commit(const std::vector<DrDbArc*>& arcs = {}) {
        // Set first, so that the destructor leaves the new geometry alone from here on.
        m_done = true;
        // Reports must be back before the calls below, or the changes and the new arcs would go
        // out while the block is still silenced by this object.
        m_block.SetEventsSuppressed(m_suppressedWas);
        for (Snap& s : m_snaps) Report(s);
        for (DrDbArc* arc : arcs) ReportArc(arc);
        m_block.UpdateExtents(nullptr);
    }

private:
    // What one entity looked like before the fillet. The bytes serve every kind, for comparing and
    // restoring. The recorders are filled only for lines and arcs, and the vertices only for
    // polylines. A circle has the bytes alone, since no fillet routine here moves one.
    struct Snap {
        DrDbEntity* entity = nullptr;
        std::vector<uint8_t> bytes;
        std::optional<DrRecordedChange<DrDbLine>> line;
        std::optional<DrRecordedChange<DrDbArc>> arc;
        std::vector<CGePoint> vertices;

        void Drop() {
            if (line) line->Cancel();
            if (arc) arc->Cancel();
        }
    };

    // Fills the snap according to the entity's actual class. At most one of the three special
    // parts is filled; Report later relies on that to choose its way of recording.
    static void Keep(Snap& s, DrDbEntity& e) {
        s.entity = &e;
        s.bytes.resize(size_t(e.GetGeometrySize()));
        e.GetGeometry(s.bytes.data());
        if (auto* line = dynamic_cast<DrDbLine*>(&e)) s.line.emplace(*line);
        if (auto* arc = dynamic_cast<DrDbArc*>(&e)) s.arc.emplace(*arc);
        if (auto* pline = dynamic_cast<DrDbPolyline*>(&e))
            for (DrVertex* v = pline->GetFirstVertex(); v; v = v->Next()) s.vertices.push_back(v->GetPoint());
    }

    static void Report(Snap& s) {
        // The buffer has the size measured at construction, so a fillet may move points but must
        // not add or remove vertices between Keep and Report.
        std::vector<uint8_t> now(s.bytes.size());
        s.entity->GetGeometry(now.data());
        // An entity that ended up exactly where it began gets no record. That covers circles, and
        // curves whose end already lay on the spot it was moved to.
        if (now == s.bytes) {
            s.Drop();
            return;
        }
        if (s.line) {
            s.line->Record();
        } else if (s.arc) {
            s.arc->Record();
        } else if (auto* pline = dynamic_cast<DrDbPolyline*>(s.entity)) {
            // Each moved vertex goes back, then onto its new place through
            // the setter.
            int32_t index = 0;
            // Old and new vertices are matched by position in the list, which holds because
            // vertices are only moved and never inserted or reordered.
            for (DrVertex* v = pline->GetFirstVertex(); v && size_t(index) < s.vertices.size(); v = v->Next(), ++index) {
                // This has to be a copy, because the vertex itself is overwritten with its old
                // place a few lines below.
                const CGePoint moved = v->GetPoint();
                const CGePoint old = s.vertices[size_t(index)];
                // The exact comparison is enough: a vertex nobody touched still has the very same
                // numbers, and in a fillet only one end vertex moves.
                if (moved.x == old.x && moved.y == old.y) continue;
                // Written straight into the vertex, bypassing the setter, so that the setter below
                // starts from the true old place. With an end moved from (9,0) to (8,0), the
                // vertex returns to (9,0) and the setter then carries it to (8,0).
                v->x = old.x;
                v->y = old.y;
                pline->SetVertexPoint(v, moved, index);
            }
        }
        s.entity->Regen();
    }

    DrDbBlock& m_block;
    Snap m_snaps[2];
    bool m_suppressedWas = false;
    bool m_done = false;
};

CGePoint StartOf(const CGeArc& c) { return c.GetStartPoint(); }
CGePoint EndOf(const CGeArc& c) { return c.GetEndPoint(); }

// Direction of travel leaving the candidate at its start.
double LeaveStart(const CGeArc& c) {
    // Travel leaves the arc backwards at its start, so a counterclockwise arc (included of zero or
    // more) turns its start angle by minus 90 degrees. Start 0 gives -90, brought to 270: straight
    // down from the rightmost point. A clockwise arc starting at 300 gives 390, brought to 30. One
    // turn of correction is enough for a start angle within a full turn.
    double a = c.included >= 0.0 ? c.start - kGeHalfPi : c.start + kGeHalfPi;
    if (a < 0.0) a += kGeTwoPi;
    if (a >= kGeTwoPi) a -= kGeTwoPi;
    return a;
}

CGeCircle CircleOf(const CGeArc& arc) {
    CGeCircle c;
    c.cx = arc.cx;
    c.cy = arc.cy;
    // A radius of zero or less is replaced by 1, so the intersection and fillet calculations that
    // use this circle always get a positive radius.
    c.radius = arc.radius > 0.0 ? arc.radius : 1.0;
    return c;
}

CGeCircle CircleOf(const DrDbCircle& circle) {
    CGeCircle c;
    c.cx = circle.cx;
    c.cy = circle.cy;
    c.radius = circle.radius;
    return c;
}

CGeLine SegmentOf(const DrDbLine& line) { return CGeLine{line.x1, line.y1, line.x2, line.y2}; }

// ---- Moving the entities onto the arc ----

void LineRule(DrDbLine& line, const CGeArc& c) {
    // A candidate arc does not say which of its ends belongs to which curve. The line therefore
    // gets both ends, each with its tangent direction, and not one point chosen here.
    line.SetEndByDirection(StartOf(c), LeaveStart(c), EndOf(c), c.GetEndTangentAngle());
}

// As with a line, both arc ends are offered, because the candidate does not tell which one belongs
// to this arc.
void ArcRule(DrDbArc& arc, const CGeArc& c) {
    arc.MoveClosestEndOfTwo(StartOf(c), EndOf(c));
    arc.Regen();
}

// The chosen end of a polyline: its end vertex, the inner one and the end
// segment from the inner vertex through the end, lengthened.
struct PlineEnd {
    // Both vertex pointers belong to the polyline and stay valid only while its vertex list is
    // unchanged. The segment is a working copy that runs from inner to end, so x2 and y2 are
    // always the movable end; the fillet routines write the corner point there.
    DrVertex* end = nullptr;
    DrVertex* inner = nullptr;
    int32_t index = 0;
    CGeLine segment;
};

// Distance from a point to the segment itself, not to its endless line. For inner (0,0) and end
// (10,0), the point (5,4) has t 0.5 and gives 4, while (13,4) has t 1.3 and gives 5, its distance
// to the end. A segment without length counts as a point.
double PickToSegment(const CGePoint& inner, const CGePoint& end, const CGePoint& p) {
    const double dx = end.x - inner.x, dy = end.y - inner.y;
    const double len2 = dx * dx + dy * dy;
    if (!(len2 > 0.0)) return PointDistance(p, inner);
    const double t = ((p.x - inner.x) * dx + (p.y - inner.y) * dy) / len2;
    if (t < 0.0) return PointDistance(p, inner);
    if (t > 1.0) return PointDistance(p, end);
    return DistPointToLine(p, CGeLine{inner.x, inner.y, end.x, end.y});
}

// Each end segment is rated by whichever pick is nearer to it. Both picks are tried because Fillet
// may swap the entities without swapping the picks, so p1 need not belong to this polyline. A tie
// goes to the last end.
bool ChooseEnd(DrDbPolyline& pline, const CGePoint& p1, const CGePoint& p2, PlineEnd& out) {
    DrVertex* first = pline.GetFirstVertex();
    // At least two vertices are needed; this also guarantees that the last vertex has a previous
    // one.
    if (!first || !first->Next()) return false;
    DrVertex* last = pline.GetLastVertex();
    auto nearest = [&](const DrVertex* inner, const DrVertex* end) {
        return std::min(PickToSegment(inner->GetPoint(), end->GetPoint(), p1),
                        PickToSegment(inner->GetPoint(), end->GetPoint(), p2));
    };
    if (nearest(first->Next(), first) < nearest(last->Prev(), last)) {
        out.end = first;
        out.inner = first->Next();
        out.index = 0;
    } else {
        out.end = last;
        out.inner = last->Prev();
        out.index = int32_t(pline.GetVertexCount()) - 1;
    }
    out.segment = CGeLine{out.inner->x, out.inner->y, out.end->x, out.end->y};
    const double length = out.segment.GetLength();
    // Only the copy grows, and only beyond the end. A segment from (0,0) to (2,0) reaches to x 22,
    // so a crossing up to ten lengths past the end is still found. Without length there is no
    // direction to extend in.
    if (length > 0.0) out.segment.Extend(0.0, kSegmentReach * length);
    return true;
}

void MoveEnd(DrDbPolyline& pline, const PlineEnd& e, const CGePoint& p) {
    pline.SetVertexPoint(e.end, p, e.index);
    pline.Regen();
}

// Chooses the arc end that lies on the polyline's own end segment, read from the vertices and not
// from the lengthened copy. For a segment along the x axis and arc ends (8,0) and (10,2) the
// distances are 0 and 2, so the end vertex goes to (8,0). The vertices must therefore still be
// unmoved on that segment's line when this is called.
void PlineRule(DrDbPolyline& pline, const PlineEnd& e, const CGeArc& c) {
    const CGePoint inner = e.inner->GetPoint(), end = e.end->GetPoint();
    const CGeLine segment{inner.x, inner.y, end.x, end.y};
    auto distance = [&](const CGePoint& p) {
        return segment.GetLength() > 0.0 ? DistPointToLine(p, segment) : PointDistance(p, inner);
    };
    const CGePoint s = StartOf(c), t = EndOf(c);
    MoveEnd(pline, e, distance(s) < distance(t) ? s : t);
}

// ---- The shared course after the corner step ----

using Candidates = CGeArc[kMaxCurveCircleFillets];
using Keep = std::function<bool(const CGeArc&)>;
using Move = std::function<void(const CGeArc&)>;

// The source lends the new arc its properties. A null result means no arc was added, and the
// callers treat that candidate as failed.
DrDbArc* MakeArc(DrDbBlock& block, const CGeArc& c, const DrDbEntity& source) {
    // Reported once, finished, when the fillet is done.
    DrDbArc* arc = AddArcGeom(Unreported(&block), c);
    if (arc) TransferPieceProps(*arc, source);
    return arc;
}

// Final step of every routine that needs an arc: filter the candidates, pick one, add it, move the
// curves onto its ends and commit. Each false return comes before Commit, so the caller's
// FilletEdit then undoes the corner step as well. An empty keep accepts every candidate; an empty
// move leaves that curve alone, as for circles.
bool Complete(DrDbBlock& block, FilletEdit& edit, const Candidates& found, int n, const Keep& keep,
              const CGePoint& p1, const CGePoint& p2, const DrDbEntity& source, const Move& moveA, const Move& moveB,
              DrDbArc** out) {
    int kept[kMaxCurveCircleFillets];
    int m = 0;
    // The second limit protects both arrays should n exceed their size. Candidates without a
    // positive radius are dropped here, before the keep test sees them.
    for (int i = 0; i < n && i < kMaxCurveCircleFillets; ++i)
        if (found[i].radius > 0.0 && (!keep || keep(found[i]))) kept[m++] = i;
    if (m == 0) return false;

    // A single remaining candidate needs no choice and takes the normal way below, even with
    // identical picks. In this branch the curves are not moved to any arc's ends, but the corner
    // step made earlier is committed. The out pointer is not written; Fillet has already set it to
    // null.
    if (p1.x == p2.x && p1.y == p2.y && m > 1) {
        // No way to choose: every candidate becomes an arc.
        std::vector<DrDbArc*> made;
        for (int k = 0; k < m; ++k)
            if (DrDbArc* arc = MakeArc(block, found[kept[k]], source)) made.push_back(arc);
        if (made.empty()) return false;
        edit.Commit(made);
        return true;
    }

    // The first kept candidate stands in case no sum is below the starting value.
    int best = kept[0];
    double bestSum = kFarSum;
    for (int k = 0; k < m; ++k) {
        const CGeArc& c = found[kept[k]];
        const CGePoint s = StartOf(c), e = EndOf(c);
        // Each pick is measured to the nearer end of the arc, so the order of the picks does not
        // matter. With picks (5,0) and (10,5), ends (8,0) and (10,2) give 3 + 3 = 6, while ends
        // (12,0) and (10,-2) give about 10.8, and the first arc wins.
        const double sum = std::min(PointDistance(p1, s), PointDistance(p1, e)) +
                           std::min(PointDistance(p2, s), PointDistance(p2, e));
        // Strictly smaller, so of equal sums the earlier candidate stays.
        if (sum < bestSum) {
            bestSum = sum;
            best = kept[k];
        }
    }
    DrDbArc* arc = MakeArc(block, found[best], source);
    if (!arc) return false;
    if (moveA) moveA(found[best]);
    if (moveB) moveB(found[best]);
    edit.Commit({arc});
    if (out) *out = arc;
    return true;
}

// Both conditions are needed: the angle alone would accept points at any distance from the centre,
// the distance alone any point on the rest of the full circle.
bool OnArc(const CGeArc& arc, const CGePoint& p) {
    return arc.ContainsAngle(p) && std::fabs(PointDistance(p, arc.GetCenter()) - arc.radius) <= kOnArcTolerance;
}

// One end on the arc is enough; the other end belongs to the other curve. The arc is held by
// reference, so the test must be used while the arc lives. Complete runs it before the move rules,
// so it sees the arc as the corner step left it.
Keep TouchesArc(const CGeArc& arc) {
    return [&arc](const CGeArc& c) { return OnArc(arc, StartOf(c)) || OnArc(arc, EndOf(c)); };
}

// Line against a circle as an infinite line: the line's end nearest to a
// crossing moves there; the point it went to, false without a crossing.
bool LineToCircle(DrDbLine& line, const CGeCircle& circle, CGePoint& moved) {
    // The moved point is written only on success. Callers with an arc use it to bring the arc's
    // end to the same spot.
    const CGeLine segment = SegmentOf(line);
    CGePoint points[2];
    const int n = segment.IntersectCircle(circle, 1, points);
    if (n == 1) {
        line.MoveClosestEnd(points[0]);
        moved = points[0];
        return true;
    }
    if (n == 2) {
        int which = 0;
        // The line decides which of the two crossings it takes; the index it returns tells which
        // one that was.
        line.MoveClosestEndOfTwo(points[0], points[1], which);
        moved = points[which];
        return true;
    }
    return false;
}

// A polyline's end segment (limited) against a circle: the crossing nearest
// to the segment's inner vertex.
bool SegmentToCircle(const PlineEnd& e, const CGeCircle& circle, CGePoint& point) {
    CGePoint points[2];
    const int n = e.segment.IntersectCircle(circle, 0, points);
    if (n <= 0) return false;
    const CGePoint inner = e.inner->GetPoint();
    point = points[0];
    // The crossing met first when travelling from the inner vertex wins. For a segment from (0,0)
    // that reaches to x 22 and a circle around (10,0) with radius 3, the crossings are at x 7 and
    // 13, and 7 is taken.
    if (n == 2 && PointDistance(points[1], inner) < PointDistance(points[0], inner)) point = points[1];
    return true;
}

// Crossing of two circles: the only one, or of two the one nearer to the
// picks in sum (the second on a tie).
bool CirclesCrossing(const CGeCircle& a, const CGeCircle& b, const CGePoint& p1, const CGePoint& p2, CGePoint& out) {
    const int n = a.IntersectCircle(b);
    // The crossing points arrive in a shared buffer, not in a result of the call, so they must be
    // read before another intersection is computed.
    const CGeIntersectBuffer& buffer = IntersectBuffer();
    if (n <= 0 || buffer.count == 0) return false;
    out = buffer.points[0];
    if (n >= 2 && buffer.count >= 2) {
        const CGePoint q0 = buffer.points[0], q1 = buffer.points[1];
        const double s0 = PointDistance(p1, q0) + PointDistance(p2, q0);
        const double s1 = PointDistance(p1, q1) + PointDistance(p2, q1);
        out = s0 < s1 ? q0 : q1;
    }
    return true;
}

}  // namespace

// The type tag and the actual class must agree, because Fillet goes on to dispatch by class alone.
// Closed polylines are refused since they have no free end to move.
bool IsFilletable(const DrDbEntity& entity) {
    switch (entity.GetType()) {
        case kEntLine:
            return dynamic_cast<const DrDbLine*>(&entity) != nullptr;
        case kEntCircle:
            return dynamic_cast<const DrDbCircle*>(&entity) != nullptr;
        case kEntPolyline: {
            const auto* p = dynamic_cast<const DrDbPolyline*>(&entity);
            return p && !p->IsClosed();
        }
        case kEntArc: {
            const auto* a = dynamic_cast<const DrDbArc*>(&entity);
            return a && !a->sector;
        }
        default:
            return false;
    }
}

bool FilletLineLine(DrDbBlock& block, DrDbLine& a, DrDbLine& b, const CGePoint& pick1, const CGePoint& pick2,
                    double radius, DrDbArc** arc) {
    FilletEdit edit(block, a, b);
    CGePoint p;
    // Corner step: both lines count as endless, so they may be lengthened or cut to meet. Lines
    // (0,0)-(9,0) and (10,1)-(10,8) both get an end at (10,0); with radius 2 the chosen arc then
    // takes them back to (8,0) and (10,2). Lines without a crossing go on unmoved.
    if (IntersectSegments(SegmentOf(a), SegmentOf(b), p, kGeBothUnlimited)) {
        a.MoveClosestEnd(p);
        b.MoveClosestEnd(p);
        if (radius == 0.0) {
            edit.Commit();
            return true;
        }
    }
    Candidates found{};
    const int n = ComputeFilletLineLine(SegmentOf(a), SegmentOf(b), radius, found);
    return Complete(block, edit, found, n, nullptr, pick1, pick2, a, [&](const CGeArc& c) { LineRule(a, c); },
                    [&](const CGeArc& c) { LineRule(b, c); }, arc);
}

bool FilletLinePolyline(DrDbBlock& block, DrDbLine& a, DrDbPolyline& b, const CGePoint& pick1, const CGePoint& pick2,
                        double radius, DrDbArc** arc) {
    PlineEnd end;
    // The end is chosen before anything is kept or changed, so a polyline with too few vertices is
    // refused with nothing to undo.
    if (!ChooseEnd(b, pick1, pick2, end)) return false;
    FilletEdit edit(block, a, b);
    CGePoint p;
    // The line counts as endless, but the polyline's end only reaches as far as its lengthened
    // segment.
    if (IntersectSegments(SegmentOf(a), end.segment, p, kGeOnlySecondLimited)) {
        a.MoveClosestEnd(p);
        if (radius == 0.0) {
            MoveEnd(b, end, p);
            edit.Commit();
            return true;
        }
        // With an arc still to come, only the segment copy ends at the corner. The vertex itself
        // stays put, because PlineRule compares the arc's ends with the polyline's original
        // segment and then moves the vertex once.
        end.segment.x2 = p.x;
        end.segment.y2 = p.y;
    }
    Candidates found{};
    const int n = ComputeFilletLineLine(SegmentOf(a), end.segment, radius, found);
    // Here the second entity, the polyline, lends the arc its properties.
    return Complete(block, edit, found, n, nullptr, pick1, pick2, b, [&](const CGeArc& c) { LineRule(a, c); },
                    [&](const CGeArc& c) { PlineRule(b, end, c); }, arc);
}

bool FilletPolylinePolyline(DrDbBlock& block, DrDbPolyline& a, DrDbPolyline& b, const CGePoint& pick1,
                            const CGePoint& pick2, double radius, DrDbArc** arc) {
    PlineEnd endA, endB;
    if (!ChooseEnd(a, pick1, pick2, endA) || !ChooseEnd(b, pick1, pick2, endB)) return false;
    FilletEdit edit(block, a, b);
    CGePoint p;
    // Both segments are limited, so the ends must meet within the reach of each. If they do not,
    // the candidates are computed from the lengthened segments as they are.
    if (IntersectSegments(endA.segment, endB.segment, p, kGeBothLimited)) {
        if (radius == 0.0) {
            MoveEnd(a, endA, p);
            MoveEnd(b, endB, p);
            edit.Commit();
            return true;
        }
        endA.segment.x2 = endB.segment.x2 = p.x;
        endA.segment.y2 = endB.segment.y2 = p.y;
    }
    Candidates found{};
    const int n = ComputeFilletLineLine(endA.segment, endB.segment, radius, found);
    return Complete(block, edit, found, n, nullptr, pick1, pick2, a, [&](const CGeArc& c) { PlineRule(a, endA, c); },
                    [&](const CGeArc& c) { PlineRule(b, endB, c); }, arc);
}

bool FilletLineCircle(DrDbBlock& block, DrDbLine& a, DrDbCircle& b, const CGePoint& pick1, const CGePoint& pick2,
                      double radius, DrDbArc** arc) {
    FilletEdit edit(block, a, b);
    CGePoint moved;
    // The crossing is looked for first and moves the line whatever the radius is; only a radius of
    // 0 ends the work here. The circle always stays whole.
    if (LineToCircle(a, CircleOf(b), moved) && radius == 0.0) {
        edit.Commit();
        return true;
    }
    Candidates found{};
    const int n = ComputeFilletLineCircle(SegmentOf(a), CircleOf(b), radius, found);
    return Complete(block, edit, found, n, nullptr, pick1, pick2, a, [&](const CGeArc& c) { LineRule(a, c); },
                    nullptr, arc);
}

bool FilletLineArc(DrDbBlock& block, DrDbLine& a, DrDbArc& b, const CGePoint& pick1, const CGePoint& pick2,
                   double radius, DrDbArc** arc) {
    FilletEdit edit(block, a, b);
    CGePoint moved;
    if (LineToCircle(a, CircleOf(b), moved)) {
        // The crossing was found on the arc's full circle and may lie outside its sweep, so the
        // arc's nearest end is brought to the same point to close the corner.
        b.MoveClosestEnd(moved);
        b.Regen();
        if (radius == 0.0) {
            edit.Commit();
            return true;
        }
    }
    Candidates found{};
    const int n = ComputeFilletLineCircle(SegmentOf(a), CircleOf(b), radius, found);
    return Complete(block, edit, found, n, TouchesArc(b), pick1, pick2, a, [&](const CGeArc& c) { LineRule(a, c); },
                    [&](const CGeArc& c) { ArcRule(b, c); }, arc);
}

bool FilletPolylineCircle(DrDbBlock& block, DrDbPolyline& a, DrDbCircle& b, const CGePoint& pick1,
                          const CGePoint& pick2, double radius, DrDbArc** arc) {
    PlineEnd end;
    if (!ChooseEnd(a, pick1, pick2, end)) return false;
    FilletEdit edit(block, a, b);
    CGePoint p;
    // For a radius other than 0 the crossing only shortens the segment copy; the polyline's vertex
    // moves later, in PlineRule.
    if (SegmentToCircle(end, CircleOf(b), p)) {
        if (radius == 0.0) {
            MoveEnd(a, end, p);
            edit.Commit();
            return true;
        }
        end.segment.x2 = p.x;
        end.segment.y2 = p.y;
    }
    Candidates found{};
    const int n = ComputeFilletLineCircle(end.segment, CircleOf(b), radius, found);
    return Complete(block, edit, found, n, nullptr, pick1, pick2, a,
                    [&](const CGeArc& c) { PlineRule(a, end, c); }, nullptr, arc);
}

bool FilletPolylineArc(DrDbBlock& block, DrDbPolyline& a, DrDbArc& b, const CGePoint& pick1, const CGePoint& pick2,
                       double radius, DrDbArc** arc) {
    PlineEnd end;
    if (!ChooseEnd(a, pick1, pick2, end)) return false;
    FilletEdit edit(block, a, b);
    CGePoint p;
    if (SegmentToCircle(end, CircleOf(b), p)) {
        // The arc is moved at once, unlike the polyline, because the TouchesArc test below has to
        // judge the candidates against the arc as it reaches the corner.
        b.MoveClosestEnd(p);
        b.Regen();
        if (radius == 0.0) {
            MoveEnd(a, end, p);
            edit.Commit();
            return true;
        }
        end.segment.x2 = p.x;
        end.segment.y2 = p.y;
    }
    Candidates found{};
    const int n = ComputeFilletLineCircle(end.segment, CircleOf(b), radius, found);
    return Complete(block, edit, found, n, TouchesArc(b), pick1, pick2, a,
                    [&](const CGeArc& c) { PlineRule(a, end, c); }, [&](const CGeArc& c) { ArcRule(b, c); }, arc);
}

bool FilletCircleCircle(DrDbBlock& block, DrDbCircle& a, DrDbCircle& b, const CGePoint& pick1, const CGePoint& pick2,
                        double radius, DrDbArc** arc) {
    // Neither circle can be cut or lengthened, so there is no corner to make without an arc.
    if (radius == 0.0) return false;
    FilletEdit edit(block, a, b);
    Candidates found{};
    const int n = ComputeFilletCircleCircle(CircleOf(a), CircleOf(b), radius, found);
    // No move rules: both circles stay as they are, and Commit has only the new arc to report.
    return Complete(block, edit, found, n, nullptr, pick1, pick2, a, nullptr, nullptr, arc);
}

bool FilletArcCircle(DrDbBlock& block, DrDbArc& a, DrDbCircle& b, const CGePoint& pick1, const CGePoint& pick2,
                     double radius, DrDbArc** arc) {
    FilletEdit edit(block, a, b);
    CGePoint p;
    // Both curves are compared as full circles and the picks choose the crossing; only the arc is
    // then brought to it.
    if (CirclesCrossing(CircleOf(a), CircleOf(b), pick1, pick2, p)) {
        a.MoveClosestEnd(p);
        a.Regen();
        if (radius == 0.0) {
            edit.Commit();
            return true;
        }
    }
    Candidates found{};
    const int n = ComputeFilletCircleCircle(CircleOf(a), CircleOf(b), radius, found);
    return Complete(block, edit, found, n, TouchesArc(a), pick1, pick2, a, [&](const CGeArc& c) { ArcRule(a, c); },
                    nullptr, arc);
}

bool FilletArcArc(DrDbBlock& block, DrDbArc& a, DrDbArc& b, const CGePoint& pick1, const CGePoint& pick2,
                  double radius, DrDbArc** arc) {
    FilletEdit edit(block, a, b);
    CGePoint p;
    if (CirclesCrossing(CircleOf(a), CircleOf(b), pick1, pick2, p)) {
        a.MoveClosestEnd(p);
        a.Regen();
        b.MoveClosestEnd(p);
        b.Regen();
        if (radius == 0.0) {
            edit.Commit();
            return true;
        }
    }
    Candidates found{};
    const int n = ComputeFilletCircleCircle(CircleOf(a), CircleOf(b), radius, found);
    // Each arc must hold one end of the candidate within its sweep, whichever way round. Only
    // angles are tested, and the arcs are captured by reference, so the sweeps are those after the
    // corner step.
    const Keep sweeps = [&](const CGeArc& c) {
        const CGePoint s = StartOf(c), e = EndOf(c);
        return (a.ContainsAngle(s) && b.ContainsAngle(e)) || (a.ContainsAngle(e) && b.ContainsAngle(s));
    };
    return Complete(block, edit, found, n, sweeps, pick1, pick2, a, [&](const CGeArc& c) { ArcRule(a, c); },
                    [&](const CGeArc& c) { ArcRule(b, c); }, arc);
}

// Finds the routine for the pair of kinds. Each mixed pair has a routine for one order only, so
// for the other order the entities are swapped. The picks are not swapped with them, which is
// harmless because ChooseEnd, CirclesCrossing and Complete treat both picks alike; a new use of
// the picks must do the same.
bool Fillet(DrDbBlock& block, DrDbEntity& first, DrDbEntity& second, const CGePoint& pick1, const CGePoint& pick2,
            double radius, DrDbArc** arc) {
    if (arc) *arc = nullptr;
    // One entity cannot be both sides: it would be kept twice and moved by both rules.
    if (&first == &second || !IsFilletable(first) || !IsFilletable(second)) return false;
    const CGePoint& p1 = pick1;
    const CGePoint& p2 = pick2;
    auto* l1 = dynamic_cast<DrDbLine*>(&first);
    auto* l2 = dynamic_cast<DrDbLine*>(&second);
    auto* q1 = dynamic_cast<DrDbPolyline*>(&first);
    auto* q2 = dynamic_cast<DrDbPolyline*>(&second);
    auto* c1 = dynamic_cast<DrDbCircle*>(&first);
    auto* c2 = dynamic_cast<DrDbCircle*>(&second);
    auto* a1 = dynamic_cast<DrDbArc*>(&first);
    auto* a2 = dynamic_cast<DrDbArc*>(&second);
    if (l1) {
        if (l2) return FilletLineLine(block, *l1, *l2, p1, p2, radius, arc);
        if (q2) return FilletLinePolyline(block, *l1, *q2, p1, p2, radius, arc);
        if (c2) return FilletLineCircle(block, *l1, *c2, p1, p2, radius, arc);
        if (a2) return FilletLineArc(block, *l1, *a2, p1, p2, radius, arc);
    } else if (q1) {
        if (l2) return FilletLinePolyline(block, *l2, *q1, p1, p2, radius, arc);
        if (q2) return FilletPolylinePolyline(block, *q1, *q2, p1, p2, radius, arc);
        if (c2) return FilletPolylineCircle(block, *q1, *c2, p1, p2, radius, arc);
        if (a2) return FilletPolylineArc(block, *q1, *a2, p1, p2, radius, arc);
    } else if (c1) {
        if (l2) return FilletLineCircle(block, *l2, *c1, p1, p2, radius, arc);
        if (q2) return FilletPolylineCircle(block, *q2, *c1, p1, p2, radius, arc);
        if (c2) return FilletCircleCircle(block, *c1, *c2, p1, p2, radius, arc);
        if (a2) return FilletArcCircle(block, *a2, *c1, p1, p2, radius, arc);
    } else if (a1) {
        if (l2) return FilletLineArc(block, *l2, *a1, p1, p2, radius, arc);
        if (q2) return FilletPolylineArc(block, *q2, *a1, p1, p2, radius, arc);
        if (c2) return FilletArcCircle(block, *a1, *c2, p1, p2, radius, arc);
        if (a2) return FilletArcArc(block, *a1, *a2, p1, p2, radius, arc);
    }
    return false;
}

bool FilletWithoutPicks(DrDbBlock& block, DrDbEntity& first, DrDbEntity& second, double radius, DrDbArc** arc) {
    if (arc) *arc = nullptr;
    if (&first == &second || !IsFilletable(first) || !IsFilletable(second)) return false;
    auto* a = dynamic_cast<DrDbLine*>(&first);
    auto* b = dynamic_cast<DrDbLine*>(&second);
    if (!a || !b) return false;
    CGePoint onA, onB;
    // The made-up picks lie a tenth of the way along each line. A line of length 50 is picked 5
    // from its near end, so the candidate in the corner between the two lines has the smallest sum
    // in Complete.
    if (!GetLineCornerPoints(*a, *b, kCornerPickFraction, kCornerPickFraction, onA, onB)) return false;
    return FilletLineLine(block, *a, *b, onA, onB, radius, arc);
}
