// Vertex editing of DrDbPolyline: reversing, a new start vertex, regular
// polygons, removal of duplicate and excess vertices, inserting beside a
// vertex and rebuilding from points. Edits that rebuild the list switch the
// undo recording off meanwhile and put it back as it was; they record the
// removal and re-addition of the vertices so that undo can put the
// polyline's positions back.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "database/drawing/DrDrawing.h"
#include "database/undo/DrUndoList.h"
#include "database/entity/DrDbBlock.h"
#include "database/drawing/DrDrawingSettings.h"
#include "entities/basic/DrBasicCreate.h"
#include "entities/basic/DrDbPolyline.h"
#include "database/undo/DrEntReport.h"
#include "geometry/CGeArc.h"
#include "geometry/CGePolyline.h"
#include "geometry/GeFillet.h"
#include "geometry/GeAngle.h"
#include "geometry/PolyOffset.h"
#include "geometry/Tessellation.h"
#include "database/entity/DrEntityCreate.h"

namespace {

constexpr int kMinPolygonSides = 3;
constexpr int kMaxPolygonSides = 100;
constexpr double kInsertDistance = 50.0;
constexpr int kMaxSplitPieces = 1000;
constexpr double kCollinearTolerance = 0.01;  // radians
// In radians, and applied to the difference between corner angles rather than to their distance
// from a right angle.
constexpr double kRightAngleTolerance = 0.01;
// Compared with the cross product of two edge vectors that are not normalised, so it scales with
// the edge lengths and is not an angle.
constexpr double kParallelTolerance = 1e-7;

// Lets the tessellator read a list item without knowing DrVertex. The cast is unchecked, so the
// list handed over with this reader may hold nothing but DrVertex items.
CGeTessVertex ReadVertexForTess(const CWvObject& item) {
    const auto& v = static_cast<const DrVertex&>(item);
    return {v.x, v.y, v.arc};
}

// Running lengths of a point list.
std::vector<double> RunningLengths(const std::vector<CGePoint>& pts) {
    // Entry i is the length from the start to point i, so run[0] is 0 and run.back() is the total.
    // An empty list gives an empty result, so callers test for points before they use run.back().
    std::vector<double> run(pts.size(), 0.0);
    for (size_t i = 1; i < pts.size(); ++i) run[i] = run[i - 1] + PointDistance(pts[i - 1], pts[i]);
    return run;
}

// Interpolates on the piece from point i to point i + 1, so i + 1 must be a valid index. A piece
// of no length yields its first point instead of dividing by zero.
CGePoint Along(const std::vector<CGePoint>& pts, const std::vector<double>& run, size_t i, double s) {
    const double seg = run[i + 1] - run[i];
    const double t = seg > 0 ? (s - run[i]) / seg : 0.0;
    return {pts[i].x + (pts[i + 1].x - pts[i].x) * t, pts[i].y + (pts[i + 1].y - pts[i].y) * t};
}

using RecordingPause = DrRecordingPause;

// Null without a drawing, without an undo list, or while the list takes no records. Callers read
// null as "record nothing" and carry on with the edit.
DrUndoList* RecordingList(DrDbEntity& e) {
    DrDrawing* d = e.GetDrawing();
    DrUndoList* undo = d ? d->GetUndoList() : nullptr;
    return undo && undo->WantsRecords() ? undo : nullptr;
}

// Holds values, not pointers, because the rebuilds empty the vertex list before they add from
// these copies.
struct VertexCopy {
    CGePoint p;
    double z, arc, w0, w1;
    uint8_t flags;
};

std::vector<VertexCopy> CopyAll(const DrDbPolyline& pl) {
    std::vector<VertexCopy> out;
    for (DrVertex* v = pl.GetFirstVertex(); v; v = v->Next())
        out.push_back({v->GetPoint(), v->z, v->arc, v->startWidth, v->endWidth, v->flags});
    return out;
}

// Distance of p from the line through a and b (from a when they coincide).
double ChordDistance(const CGePoint& p, const CGePoint& a, const CGePoint& b) {
    const double len = PointDistance(a, b);
    if (len == 0.0) return PointDistance(p, a);
    // The cross product is twice the area of the triangle a, b, p; divided by the base it leaves
    // the height. The line is taken as endless, not cut off at a and b.
    return std::fabs((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) / len;
}

// Tests each axis on its own, a square rather than a circle: with t = 1 an offset of (0.9, 0.9)
// passes although it is about 1.27 away.
bool Within(const DrVertex& v, const CGePoint& r, double t) {
    return std::fabs(v.x - r.x) <= t && std::fabs(v.y - r.y) <= t;
}

}  // namespace

// Must run while the old vertices are still in the list and recording is on, so before the pause
// and ClearVertices. Three vertices are recorded with the indexes 2, 1, 0; undone in the opposite
// order they go back in at 0, 1, 2, each at a position that exists by then.
void DrDbPolyline::RecordRemovalOfAll() {
    DrUndoList* undo = RecordingList(*this);
    if (!undo) return;
    int32_t i = int32_t(m_count) - 1;
    for (DrVertex* v = GetLastVertex(); v; v = v->Prev(), --i)
        undo->RecordPlineVertexDeleted(this, i, v->GetPoint(), v->GetUndoData());
}

// The counterpart for the rebuilt list, in ascending order. It belongs after the block of the
// recording pause has ended, because RecordingList gives null while recording is off and nothing
// would be noted.
void DrDbPolyline::RecordAdditionOfAll() {
    DrUndoList* undo = RecordingList(*this);
    if (!undo) return;
    int32_t i = 0;
    for (DrVertex* v = GetFirstVertex(); v; v = v->Next(), ++i)
        undo->RecordPlineVertex(this, i, v->GetPoint(), v->GetUndoData());
}

// Rebuilds the chain from value copies. A vertex holds the data of the segment that starts at it,
// and after reversing that is the segment which used to end there, so segment data comes from the
// old predecessor while position, z and flags stay with the vertex.
void DrDbPolyline::ReverseList() {
    const std::vector<VertexCopy> old = CopyAll(*this);
    const size_t n = old.size();
    const bool closed = IsClosed();
    RecordingPause pause(GetDrawing());
    // AddVertex can change the width flags as vertices come in, so the flag word is kept here and
    // put back whole after the loop.
    const uint32_t flags = m_plineFlags;
    ClearVertices();
    DrVertex* newCurrent = nullptr;
    for (size_t j = 0; j < n; ++j) {
        const size_t k = n - 1 - j;
        const VertexCopy& v = old[k];
        // The old first vertex has a predecessor only in a closed chain, where the closing segment
        // leads from the last vertex to it. In an open chain it becomes the last vertex and starts
        // no segment.
        const bool hasPrev = k > 0 || closed;
        const VertexCopy& prev = k > 0 ? old[k - 1] : old[n - 1];
        double arc = 0.0;
        // Travelling an arc the other way flips the sign of its bulge. Open bulges 0.5, 0.2, 0
        // become -0.2, -0.5, 0: the old last vertex takes the middle one's value, and the old
        // first ends with 0.
        if (m_fitKind == kPlineFitBulge) arc = hasPrev ? -prev.arc : 0.0;
        else if (m_fitKind == kPlineFitRound || m_fitKind == kPlineFitLinQuad) arc = v.arc;
        // The segment's end width becomes its start width and the other way round, so a taper
        // keeps its place in the drawing.
        const double w0 = hasPrev ? prev.w1 : v.w1;
        const double w1 = hasPrev ? prev.w0 : v.w0;
        DrVertex* added = AddVertex(v.p, arc, w0, w1);
        if (!added) continue;
        added->arc = arc;
        added->z = v.z;
        added->flags = v.flags;
        // The old first vertex is now the last one, and it becomes the current vertex.
        if (k == 0) newCurrent = added;
    }
    m_plineFlags = flags;
    if (newCurrent) m_current = newCurrent;
    MarkRegen();
}

// ReverseList works with recording paused, so the whole reversal goes into the undo list as one
// record of its own, written once the pause has ended.
void DrDbPolyline::Reverse() {
    if (m_count == 0) return;
    ReverseList();
    DrDrawing* d = GetDrawing();
    if (DrUndoList* undo = d ? d->GetUndoList() : nullptr; undo && undo->WantsRecords()) undo->RecordPlineReverse(this);
}

bool DrDbPolyline::SetStartVertex(DrVertex* start) {
    if (!IsClosed() || IndexOf(start) < 0) return false;
    // The index is taken before the rebuild, because start points into the list that ClearVertices
    // empties.
    const int32_t index = IndexOf(start);
    const std::vector<VertexCopy> old = CopyAll(*this);
    RecordRemovalOfAll();
    {
        RecordingPause pause(GetDrawing());
        const uint32_t flags = m_plineFlags;
        ClearVertices();
        const size_t n = old.size();
        DrVertex* beforeStart = nullptr;
        for (size_t j = 0; j < n; ++j) {
            // Walks the old order from the chosen vertex and wraps round: with 4 vertices and
            // index 2 the order is 2, 3, 0, 1. Each vertex brings its own arc and widths, and
            // since the chain is closed the segment after it is still the same one.
            const size_t k = (size_t(index) + j) % n;
            const VertexCopy& v = old[k];
            DrVertex* added = AddVertex(v.p, v.arc, v.w0, v.w1);
            if (!added) continue;
            added->arc = v.arc;
            added->z = v.z;
            added->flags = v.flags;
            // The last vertex added is the old predecessor of the new start, and it becomes the
            // current one. With a single vertex that is the start itself.
            if (j + 1 == n) beforeStart = added;
        }
        m_plineFlags = flags;
        if (beforeStart) m_current = beforeStart;
    }
    RecordAdditionOfAll();
    MarkRegen();
    return true;
}

bool DrDbPolyline::MakeRegularPolygon(const CGePoint& centre, int sides, double radius, double startAngle,
                                      bool onCorners) {
    // Written as a negated comparison so that a radius that is not a number is refused too. The
    // test comes before ClearVertices, so a refused call leaves the old vertices alone.
    if (sides < kMinPolygonSides || sides > kMaxPolygonSides || !(radius > 0.0)) return false;
    ClearVertices();
    // Here the radius reaches to the middle of the sides, so it is enlarged to the corner radius:
    // 4 sides with radius 10 give about 14.14. The half-sector turn puts the middle of a side, not
    // a corner, at the start angle.
    if (!onCorners) {
        radius /= std::cos(kGePi / sides);
        startAngle += kGePi / sides;
    }
    for (int i = 0; i < sides; ++i) {
        const double a = startAngle + 2.0 * kGePi * i / sides;
        AddVertex({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)}, 0.0, 0.0, 0.0);
    }
    SetClosed(true);
    return true;
}

// Marks first and deletes afterwards, so the neighbour comparisons see the chain as it was. The
// first vertex is not marked by either pass, which means a chain that had vertices keeps at least
// one.
int DrDbPolyline::DeleteDuplicateVertices(double t) {
    std::vector<DrVertex*> list;
    for (DrVertex* v = GetFirstVertex(); v; v = v->Next()) list.push_back(v);
    const size_t n = list.size();
    if (n == 0) return 0;
    std::vector<bool> marked(n, false);
    int marks = 0;
    // The reference moves on only when a vertex lies outside the tolerance, so a slow drift is not
    // swallowed whole. With t = 1 and x values 0, 0.6, 1.2 on one line, 0.6 is marked, but 1.2 is
    // measured from 0 and stays.
    CGePoint ref = list[0]->GetPoint();
    auto equalities = [](const DrVertex& v, const DrVertex& a, const DrVertex& b) {
        return int(v.x == a.x) + int(v.y == a.y) + int(v.x == b.x) + int(v.y == b.y);
    };
    for (size_t i = 0; i + 1 < n; ++i) {
        const DrVertex& v = *list[i];
        const DrVertex& next = *list[i + 1];
        if (!Within(next, ref, t)) {
            ref = next.GetPoint();
            continue;
        }
        size_t mark = i + 1;
        if (i > 0 && i + 2 < n) {
            const DrVertex& a = *list[i - 1];
            const DrVertex& b = *list[i + 2];
            // Of the close pair, the vertex sharing more exact coordinates with its outer
            // neighbours stays, which keeps level and upright edges true. Between (0, 0) and (10,
            // 5), the vertex (10, 0) scores 2 and (10.001, 0.001) scores 0, so the second goes. On
            // a tie the later one goes.
            if (equalities(v, a, b) < equalities(next, a, b)) mark = i;
        }
        marked[mark] = true;
        ++marks;
    }
    // In a closed chain the end also meets the start, so trailing vertices close to the first are
    // marked, going backwards until one lies outside the tolerance.
    if (IsClosed())
        for (size_t i = n - 1; i > 0 && Within(*list[i], list[0]->GetPoint(), t); --i) {
            marked[i] = true;
            ++marks;
        }
    // Removed one by one with their removal recorded, so undo can put
    // them back.
    DrUndoList* undo = RecordingList(*this);
    // Counts the vertices kept so far, which is the position in the list as already shortened.
    // With B and C marked in A, B, C, D both are recorded at index 1; undoing C and then B
    // restores the order.
    int32_t index = 0;
    for (size_t i = 0; i < n; ++i) {
        if (!marked[i]) {
            ++index;
            continue;
        }
        if (undo) undo->RecordPlineVertexDeleted(this, index, list[i]->GetPoint(), list[i]->GetUndoData());
        m_vertices.Delete(list[i]);
        --m_count;
    }
    // The old current vertex may be among those deleted, so the pointer is set to the first
    // vertex, which was kept.
    m_current = GetFirstVertex();
    m_length = m_area = 0.0;
    return marks;
}

// A greedy pass: from the kept point k it stretches a chord as far as the points passed over stay
// within t, then keeps the point before the chord that failed. The new vertices are plain, so
// bulges and widths are not carried over. Fewer than 2 vertices return 0 with nothing changed.
int DrDbPolyline::ReduceVertices(double t) {
    std::vector<CGePoint> src;
    for (DrVertex* v = GetFirstVertex(); v; v = v->Next()) src.push_back(v->GetPoint());
    if (src.size() < 2) return 0;
    RecordRemovalOfAll();
    {
        RecordingPause pause(GetDrawing());
        ClearVertices();
        size_t k = 0;
        AddVertex(src[0], 0.0, 0.0, 0.0);
        // For (0, 0), (1, 0), (2, 0), (2, 5) with t = 0.1, the chord to (2, 0) holds. The chord to
        // (2, 5) misses (1, 0) by about 0.93, so (2, 0) is kept, and the end point follows after
        // the loop: 3 vertices remain.
        for (size_t end = k + 2; end < src.size(); ++end) {
            bool within = true;
            for (size_t i = k + 1; i < end && within; ++i) within = ChordDistance(src[i], src[k], src[end]) <= t;
            if (!within) {
                // After the loop's increment, end is again k + 2, so the next chord starts out
                // with exactly one point to check.
                k = end - 1;
                AddVertex(src[k], 0.0, 0.0, 0.0);
            }
        }
        AddVertex(src.back(), 0.0, 0.0, 0.0);
    }
    RecordAdditionOfAll();
    if (DrUndoList* undo = RecordingList(*this)) undo->RecordPlineReduce(this);
    MarkRegen();
    return int(m_count);
}

DrVertex* DrDbPolyline::InsertVertexNear(DrVertex* v, double unit, bool after) {
    if (IndexOf(v) < 0) return nullptr;
    const double d = kInsertDistance * unit;
    // A step into an existing segment is limited to half its length, so the new vertex does not
    // pass the middle. With unit 1, a segment of 400 gives a step of 50 and one of 30 a step of
    // 15.
    auto toward = [&](const DrVertex& a, const CGePoint& b, double limit) {
        const double len = PointDistance(a.GetPoint(), b);
        const double s = std::min(d, limit);
        return len > 0 ? CGePoint{a.x + (b.x - a.x) / len * s, a.y + (b.y - a.y) / len * s} : a.GetPoint();
    };
    // At an open end there is no segment to step into, so the chain is extended straight on from
    // its neighbour. If the two coincide there is no direction, and the step goes along x.
    auto beyond = [&](const CGePoint& from, const DrVertex& a) {
        const double len = PointDistance(from, a.GetPoint());
        return len > 0 ? CGePoint{a.x + (a.x - from.x) / len * d, a.y + (a.y - from.y) / len * d}
                       : CGePoint{a.x + d, a.y};
    };
    if (after) {
        if (DrVertex* n = v->Next())
            return InsertVertex(n, toward(*v, n->GetPoint(), PointDistance(v->GetPoint(), n->GetPoint()) / 2), 0, 0, 0);
        const DrVertex* first = GetFirstVertex();
        // After the last vertex of a closed chain the new one lies on the closing segment, and is
        // appended to the list rather than put before the first.
        if (IsClosed())
            return InsertVertex(nullptr, toward(*v, first->GetPoint(), PointDistance(v->GetPoint(), first->GetPoint()) / 2),
                                0, 0, 0);
        return InsertVertex(nullptr, v->Prev() ? beyond(v->Prev()->GetPoint(), *v) : CGePoint{v->x + d, v->y}, 0, 0, 0);
    }
    if (DrVertex* q = v->Prev())
        return InsertVertex(v, toward(*v, q->GetPoint(), PointDistance(v->GetPoint(), q->GetPoint()) / 2), 0, 0, 0);
    const DrVertex* last = GetLastVertex();
    if (IsClosed())
        return InsertVertex(v, toward(*v, last->GetPoint(), PointDistance(v->GetPoint(), last->GetPoint()) / 2), 0, 0, 0);
    if (DrVertex* n = v->Next()) return InsertVertex(v, beyond(n->GetPoint(), *v), 0, 0, 0);
    return InsertVertex(nullptr, {v->x + d, v->y}, 0, 0, 0);
}

bool DrDbPolyline::SetFromPointArray(const CGePoint* points, int n, bool closed) {
    if (!points || n < 2) return false;
    ClearVertices();
    for (int i = 0; i < n; ++i) AddVertex(points[i], 0.0, 0.0, 0.0);
    SetClosed(closed);
    return true;
}

void DrDbPolyline::SetZ(double z) {
    for (DrVertex* v = GetFirstVertex(); v; v = v->Next()) v->z = z;
    // The entity's elevation is set together with the vertices, because HasUniformZ compares each
    // vertex with it for exact equality.
    SetElevation(z);
    MarkRegen();
}

bool DrDbPolyline::HasUniformZ() const {
    for (DrVertex* v = GetFirstVertex(); v; v = v->Next())
        if (v->z != GetElevation()) return false;
    return true;
}

// With these three kinds the chain is straight when no arc values are present; the spline and
// Bezier kinds are not counted as straight, whatever their vertices.
bool DrDbPolyline::IsStraight() const {
    return (m_fitKind == kPlineFitBulge || m_fitKind == kPlineFitRound || m_fitKind == kPlineFitLinQuad) &&
           !HasArcValues();
}

// The common basis for measuring, splitting and probing. Because they use the same points, a
// length found by GetDistanceTo can be passed to GetPointAtDistance and lands on the same outline.
std::vector<CGePoint> DrDbPolyline::FineOutline() const {
    const DrDrawingSettings& s = SettingsOf(*this);
    CGeTessPolyline pl;
    pl.vertices = &m_vertices;
    pl.read = &ReadVertexForTess;
    pl.fitKind = m_fitKind;
    pl.flags = m_plineFlags;
    pl.startTangent = m_startVector;
    pl.endTangent = m_endVector;
    pl.circleResolution = uint32_t(s.circleResolution);
    pl.splineResolution = uint32_t(s.splineResolution);
    CGePolyline list;
    // Unlike GetVertexList, this asks for full precision and has the first point repeated for a
    // closed polyline, so the running lengths include the closing segment.
    GetTessellatedVertexList(pl, list, true, true);
    std::vector<CGePoint> out;
    for (CGeVertex* v = list.GetFirst(); v; v = v->Next()) out.push_back(v->GetPoint());
    return out;
}

void DrDbPolyline::GetVertexList(CGePolyline& list, bool repeatFirst) const {
    const DrDrawingSettings& s = SettingsOf(*this);
    CGeTessPolyline pl;
    pl.vertices = &m_vertices;
    pl.read = &ReadVertexForTess;
    pl.fitKind = m_fitKind;
    pl.flags = m_plineFlags;
    pl.startTangent = m_startVector;
    pl.endTangent = m_endVector;
    pl.circleResolution = uint32_t(s.circleResolution);
    pl.splineResolution = uint32_t(s.splineResolution);
    list.Clear();
    GetTessellatedVertexList(pl, list, false, repeatFirst);
}

bool DrDbPolyline::GetPointAtDistance(double distance, CGePoint& point, double& angle) const {
    const std::vector<CGePoint> pts = FineOutline();
    angle = 0.0;
    if (pts.empty()) return false;
    const std::vector<double> run = RunningLengths(pts);
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        // Both ends count, so a distance exactly at a joint belongs to the piece that ends there.
        // On (0, 0), (10, 0), (10, 10) the distance 10 gives the point (10, 0) with the direction
        // of the first piece.
        if (run[i] <= distance && distance <= run[i + 1]) {
            point = Along(pts, run, i, distance);
            angle = GetAngle(pts[i], pts[i + 1]);
            return true;
        }
    }
    point = distance <= 0 ? pts.front() : pts.back();
    return false;
}

// Cuts the fine outline at equal lengths and builds each piece as a new polyline; this entity
// itself stays as it is. The index i only moves forward from piece to piece, as the cut lengths
// grow.
bool DrDbPolyline::Split(int n, int& count, DrDbEntity*& first) {
    count = 0;
    first = nullptr;
    if (n < 2 || n > kMaxSplitPieces || !GetBlock()) return false;
    const std::vector<CGePoint> pts = FineOutline();
    if (pts.size() < 2) return false;
    const std::vector<double> run = RunningLengths(pts);
    const double total = run.back();
    size_t i = 0;
    for (int k = 0; k < n; ++k) {
        const double a = total * k / n;
        // The last piece ends at the total itself and takes the outline's own last point, so
        // rounding cannot leave a gap there.
        const double b = k + 1 == n ? total : total * (k + 1) / n;
        std::vector<CGePoint> piece;
        while (i + 2 < pts.size() && run[i + 1] < a) ++i;
        piece.push_back(Along(pts, run, i, a));
        size_t j = i + 1;
        // Copies only outline points strictly between the cuts, as the cut points are added
        // separately. For (0, 0), (10, 0), (10, 10) and n = 2 the cut falls on the corner: it ends
        // the first piece and starts the second, without appearing twice in either. Afterwards j -
        // 1 is the piece holding b.
        for (; j + 1 < pts.size() && run[j] < b; ++j)
            if (run[j] > a) piece.push_back(pts[j]);
        piece.push_back(k + 1 == n ? pts.back() : Along(pts, run, j - 1, b));
        if (piece.size() < 2) continue;
        GetBlock()->SetFlags(GetBlock()->GetFlags() | kBlockFlagChanged);
        auto* pl = static_cast<DrDbPolyline*>(AddEntityToBlock(GetBlock(), new DrDbPolyline(GetBlock(), 0)));
        // Stops at the first piece that cannot be added. Earlier pieces stay in the block, so
        // count can be less than n while the result is still true.
        if (!pl) break;
        pl->CopyBaseFrom(*this, true, true);
        pl->m_building = 1;
        for (const CGePoint& p : piece) pl->AddVertex(p, 0.0, 0.0, 0.0);
        pl->m_building = 0;
        // The pieces are open even when the source is closed, whatever the copied properties say.
        pl->SetFlag(kEntFlagClosed, false);
        pl->Regen();
        ReportEntityAdded(*pl);
        if (!first) first = pl;
        ++count;
    }
    return count > 0;
}

bool DrDbPolyline::MakeArrow(double w, double h) {
    if (m_count != 3) return false;
    const CGePoint p = GetVertex(0)->GetPoint(), q = GetVertex(1)->GetPoint(), r = GetVertex(2)->GetPoint();
    double diff = std::fabs(GetAngle(q, p) - GetAngle(q, r));
    // Seen from q, the directions to p and r must be half a turn apart, so q has to lie between
    // them on a nearly straight line.
    if (std::fabs(diff - kGePi) > kCollinearTolerance) return false;
    const double a = GetAngle(p, r) + kGePi / 2;
    const CGePoint n{std::cos(a), std::sin(a)};
    auto at = [&](const CGePoint& o, double k) { return CGePoint{o.x + n.x * k, o.y + n.y * k}; };
    // Goes down one side and back up the other. With p (0, 0), q (10, 0), r (40, 0), w = 2 and h =
    // 6 the points are (0, 0), (10, 3), (10, 1), (40, 1), (40, -1), (10, -1), (10, -3).
    const CGePoint outline[] = {p, at(q, h / 2), at(q, w / 2), at(r, w / 2), at(r, -w / 2), at(q, -w / 2), at(q, -h / 2)};
    ClearVertices();
    for (const CGePoint& o : outline) AddVertex(o, 0.0, 0.0, 0.0);
    SetClosed(true);
    return true;
}

bool DrDbPolyline::GetRectangle(CGePoint& centre, double& width, double& height, double& angle) const {
    if (!IsClosed() || m_count != 4) return false;
    const CGePoint v[4] = {GetVertex(0)->GetPoint(), GetVertex(1)->GetPoint(), GetVertex(2)->GetPoint(),
                           GetVertex(3)->GetPoint()};
    // Only equality of the corner angles is tested: in a simple four-sided outline they add up to
    // a full turn, so four equal ones are right angles.
    const double a0 = GetSweepAngle(v[3], v[0], v[1]);
    for (int i = 1; i < 4; ++i)
        if (!(std::fabs(GetSweepAngle(v[i - 1], v[i], v[(i + 1) % 4]) - a0) < kRightAngleTolerance)) return false;
    centre = {(v[0].x + v[2].x) / 2, (v[0].y + v[2].y) / 2};
    // Width runs from the first vertex to the last and height from the first to the second. For
    // (0, 0), (0, 5), (20, 5), (20, 0) that gives width 20, height 5, angle 0 and centre (10,
    // 2.5).
    width = PointDistance(v[0], v[3]);
    height = PointDistance(v[0], v[1]);
    angle = GetAngle(v[0], v[3]);
    return true;
}

bool DrDbPolyline::FilletVertex(DrVertex* v, double radius) {
    if (IndexOf(v) < 0) return false;
    DrVertex* q = v->Prev() ? v->Prev() : (IsClosed() ? GetLastVertex() : nullptr);
    DrVertex* n = v->GetSegmentEnd();
    // The value at q describes the segment into the corner and the one at v the segment out of it;
    // both must be straight.
    if (!q || !n || q == v || n == v || q->arc != 0.0 || v->arc != 0.0) return false;
    const CGePoint d1{v->x - q->x, v->y - q->y}, d2{n->x - v->x, n->y - v->y};
    if (std::fabs(d1.x * d2.y - d1.y * d2.x) <= kParallelTolerance) return false;
    CGePoint t1, t2, mid;
    double bulge = 0.0;
    if (!ComputeCornerFillet(q->GetPoint(), v->GetPoint(), n->GetPoint(), radius, t1, t2, &bulge, &mid)) return false;
    CGeArc arc;
    if (!arc.Set3Points(t1, mid, t2)) return false;
    // The new vertex's arc value and the corner's move to the second tangent
    // point are reported after the insertion, so undo and redo take the
    // whole fillet back and forth.
    DrVertex* added = InsertVertex(v, t1, 0.0, q->endWidth, v->startWidth);
    if (!added) return false;
    added->arc = arc.GetBulge();
    if (!EntRecordsNothing(*this)) ReportPropDouble(*this, kPropVertexBulge, 0.0, added->arc, IndexOf(added));
    SetVertexPoint(v, t2, IndexOf(v));
    MarkRegen();
    return true;
}

// ---- Queries and end-vertex edits ----

bool DrDbPolyline::GetMaxFilletRadius(DrVertex* v, double& radius) const {
    radius = 0.0;
    if (IndexOf(v) < 0) return false;
    DrVertex* q = v->Prev() ? v->Prev() : (IsClosed() ? GetLastVertex() : nullptr);
    DrVertex* n = v->Next() ? v->Next() : (IsClosed() ? GetFirstVertex() : nullptr);
    // In a closed chain of two vertices both neighbours are the same vertex, so there is no corner
    // to round.
    if (!q || !n || q == v || n == v || q == n) return false;
    CGeArc arc;
    arc.radius = 0.0;
    if (!ComputeCornerArc(q->GetPoint(), v->GetPoint(), n->GetPoint(), 0.0, arc) || !(arc.radius > 0.0))
        return false;
    radius = arc.radius;
    return true;
}

bool DrDbPolyline::GetOppositePoint(double distance, double reach, CGePoint& point, CGePoint& start,
                                    std::vector<CGePoint>* hits) const {
    if (hits) hits->clear();
    const std::vector<CGePoint> pts = FineOutline();
    if (pts.size() < 2) return false;
    const std::vector<double> run = RunningLengths(pts);
    size_t piece = pts.size();
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        if (run[i] <= distance && distance <= run[i + 1]) {
            piece = i;
            break;
        }
    }
    if (piece == pts.size()) return false;
    const CGePoint p = Along(pts, run, piece, distance);
    const double theta = GetAngle(pts[piece], pts[piece + 1]);
    // Probe into the outline: to the right of travel for clockwise order.
    double shoelace = 0.0;
    for (size_t i = 0; i < pts.size(); ++i) {
        const CGePoint& a = pts[i];
        const CGePoint& b = pts[(i + 1) % pts.size()];
        shoelace += a.x * b.y - b.x * a.y;
    }
    const double dir = pts.size() >= 3 && shoelace < 0.0 ? theta - kGePi / 2 : theta + kGePi / 2;
    if (reach <= 0.0) {
        double xmin = pts[0].x, xmax = pts[0].x, ymin = pts[0].y, ymax = pts[0].y;
        for (const CGePoint& q : pts) {
            xmin = std::min(xmin, q.x);
            xmax = std::max(xmax, q.x);
            ymin = std::min(ymin, q.y);
            ymax = std::max(ymax, q.y);
        }
        // Twice the diagonal of the bounding box is longer than the outline is wide in any
        // direction, so the probe passes right through it.
        reach = 2.0 * std::hypot(xmax - xmin, ymax - ymin);
    }
    start = p;
    const CGeLine probe{p.x, p.y, p.x + reach * std::cos(dir), p.y + reach * std::sin(dir)};
    std::vector<CGePoint> found;
    for (size_t i = 0; i < pts.size() && found.size() < 1000; ++i) {
        const CGePoint& a = pts[i];
        const CGePoint& b = pts[(i + 1) % pts.size()];
        // The wrap from last to first point gives a piece of no length when the outline already
        // repeats its first point; it has no direction to intersect.
        if (a.x == b.x && a.y == b.y) continue;
        CGePoint x;
        if (!IntersectSegments(probe, CGeLine{a.x, a.y, b.x, b.y}, x, 0)) continue;
        // A probe through a joint meets both adjoining pieces at the same place, so a hit equal to
        // the previous one is dropped.
        if (!found.empty() && std::fabs(found.back().x - x.x) <= 1e-7 && std::fabs(found.back().y - x.y) <= 1e-7)
            continue;
        found.push_back(x);
    }
    double best = reach;
    bool any = false;
    for (const CGePoint& h : found) {
        const double d = PointDistance(p, h);
        // A hit at distance 0 is the starting point itself. As best starts at reach, a hit exactly
        // at the probe's end does not count either.
        if (d > 0.0 && d < best) {
            best = d;
            point = h;
            any = true;
        }
    }
    if (hits) *hits = std::move(found);
    return any;
}

double DrDbPolyline::GetDistanceTo(const CGePoint& p, CGePoint* nearest, double* along) const {
    const std::vector<CGePoint> pts = FineOutline();
    if (pts.empty()) return -1.0;
    if (pts.size() == 1) {
        if (nearest) *nearest = pts[0];
        if (along) *along = 0.0;
        return PointDistance(p, pts[0]);
    }
    CGePolyline list;
    for (const CGePoint& q : pts) list.AddPoint(q.x, q.y, 0.0);
    return GetPolylineDistance(list, p, nearest, along);
}

// Returns the first segment in chain order that touches the square, not the nearest one.
bool DrDbPolyline::FindSegment(const CGePoint& p, double halfSize, DrVertex*& vertex) const {
    vertex = nullptr;
    if (m_count == 0) return false;
    const CGeRect square{p.x - halfSize, p.y - halfSize, p.x + halfSize, p.y + halfSize};
    const bool closed = IsClosed();
    auto touches = [&](const std::vector<CGePoint>& pts, bool wrap) {
        for (size_t i = 0; i + 1 < pts.size(); ++i)
            if (square.IntersectsSegment(CGeLine{pts[i].x, pts[i].y, pts[i + 1].x, pts[i + 1].y})) return true;
        if (wrap && pts.size() > 2)
            return square.IntersectsSegment(CGeLine{pts.back().x, pts.back().y, pts[0].x, pts[0].y});
        return false;
    };
    if (m_fitKind == kPlineFitBulge) {
        // Each segment on its own: a chord or its arc at 64 points a turn.
        for (DrVertex* v = GetFirstVertex(); v; v = v->Next()) {
            // The last vertex has a segment only when the chain is closed and has more than one
            // vertex. A lone vertex is tested as a segment from the point to itself.
            const DrVertex* n = v->Next() ? v->Next() : (closed && m_count > 1 ? GetFirstVertex() : nullptr);
            std::vector<CGePoint> seg;
            if (!n) {
                if (m_count == 1) seg = {v->GetPoint(), v->GetPoint()};
                else break;
            } else {
                seg.push_back(v->GetPoint());
                CGeArc arc;
                if (std::fabs(v->arc) > kStraightBulge && arc.SetStartEndBulge(v->GetPoint(), v->arc, n->GetPoint())) {
                    // The number of chords follows the share of a full turn, with at least 2: a
                    // third of a turn gives 21.33, rounded up to 22.
                    const int steps = std::max(2, int(std::ceil(std::fabs(arc.included) / (2 * kGePi) * 64)));
                    for (int k = 1; k < steps; ++k) {
                        const double a = arc.start + arc.included * k / steps;
                        seg.push_back({arc.cx + arc.radius * std::cos(a), arc.cy + arc.radius * std::sin(a)});
                    }
                }
                seg.push_back(n->GetPoint());
            }
            if (touches(seg, false)) {
                vertex = v;
                return true;
            }
        }
        return false;
    }
    // Curve kinds: the outline at 64 points a turn and 15 steps a span, its
    // pieces shared out over the segments in order.
    DrDrawingSettings s = SettingsOf(*this);
    CGeTessPolyline pl;
    pl.vertices = &m_vertices;
    pl.read = &ReadVertexForTess;
    pl.fitKind = m_fitKind;
    pl.flags = m_plineFlags;
    pl.startTangent = m_startVector;
    pl.endTangent = m_endVector;
    pl.circleResolution = 64;
    pl.splineResolution = 15;
    (void)s;
    CGePolyline list;
    GetTessellatedVertexList(pl, list, false, true);
    std::vector<CGePoint> pts;
    for (CGeVertex* v = list.GetFirst(); v; v = v->Next()) pts.push_back(v->GetPoint());
    if (pts.size() < 2) return false;
    const size_t segments = closed ? m_count : (m_count > 1 ? m_count - 1 : 1);
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        if (!square.IntersectsSegment(CGeLine{pts[i].x, pts[i].y, pts[i + 1].x, pts[i + 1].y})) continue;
        // Assumes about the same number of pieces for each segment. A closed polyline of 4
        // vertices drawn with 60 pieces gives 30 * 4 / 60 = 2 for piece 30, so vertex 2 is the
        // answer.
        size_t k = i * segments / (pts.size() - 1);
        if (k >= m_count) k = m_count - 1;
        vertex = GetVertex(int32_t(k));
        return vertex != nullptr;
    }
    return false;
}

bool DrDbPolyline::SetFromPointList(const CGePolyline& list) {
    if (list.m_count == 0) return false;
    ClearVertices();
    for (CGeVertex* v = list.GetFirst(); v; v = v->Next()) AddVertex(v->GetPoint(), 0.0, 0.0, 0.0);
    SetClosed(list.m_closed);
    MarkRegen();
    return true;
}

int DrDbPolyline::AppendPoints(const CGePolyline& list) {
    int n = 0;
    for (CGeVertex* v = list.GetFirst(); v; v = v->Next()) {
        AddVertex(v->GetPoint(), 0.0, 0.0, 0.0);
        ++n;
    }
    MarkRegen();
    return n;
}

// Unlike SetFromPointList, an empty list is not refused: the polyline is left without vertices and
// the result is 0.
int DrDbPolyline::ReplaceVertices(const CGePolyline& list) {
    RecordRemovalOfAll();
    int n = 0;
    {
        RecordingPause pause(GetDrawing());
        ClearVertices();
        n = AppendPoints(list);
    }
    RecordAdditionOfAll();
    return n;
}

bool DrDbPolyline::DeleteLastVertex() {
    if (m_count < 2) return false;
    DrVertex* last = GetLastVertex();
    // Moved back before the deletion, since the pointer would otherwise refer to a vertex that is
    // gone.
    if (m_current == last) m_current = last->Prev();
    m_vertices.Delete(last);
    --m_count;
    if (m_count == 1) SetPlineFlag(kPlineClosed, false);
    MarkRegen();
    return true;
}

void DrDbPolyline::SetEndVertexPoint(bool last, const CGePoint& p) {
    DrVertex* v = last ? GetLastVertex() : GetFirstVertex();
    if (!v) return;
    SetVertexPoint(v, p, IndexOf(v));
    Regen();
}

void DrDbPolyline::MoveEndToNearer(bool last, const CGePoint& p1, const CGePoint& p2) {
    DrVertex* v = last ? GetLastVertex() : GetFirstVertex();
    DrVertex* other = last ? (v ? v->Prev() : nullptr) : (v ? v->Next() : nullptr);
    if (!v) return;
    CGePoint target = p1;
    if (other) {
        const CGePoint a = other->GetPoint(), b = v->GetPoint();
        // The foot is not clamped, so the distance is to the endless line. For the end segment (0,
        // 0) to (10, 0), (50, 1) wins over (12, 3) with 1 against 3, though it lies farther from
        // the end. A tie, or a lone vertex, takes p1.
        const double d1 = PointDistance(p1, SegmentFoot(p1, a, b, false));
        const double d2 = PointDistance(p2, SegmentFoot(p2, a, b, false));
        if (d2 < d1) target = p2;
    }
    SetVertexPoint(v, target, IndexOf(v));
    Regen();
}

bool DrDbPolyline::GetBezierHandle(int32_t index, CGeLine& segment) const {
    if (m_fitKind != kPlineFitBezier || index < 0 || uint32_t(index) >= m_count) return false;
    // Vertices come in threes: an anchor, the control point after it, and the control point before
    // the next anchor. Anchors at 0, 3, 6 and so on have no handle of their own.
    const int32_t role = index % 3;
    if (role == 0) return false;
    const DrVertex* v = GetVertex(index);
    if (role == 1) {
        const DrVertex* a = GetVertex(index - 1);
        if (!a) return false;
        segment = CGeLine{a->x, a->y, v->x, v->y};
        return true;
    }
    // The last second control point of a closed chain belongs to the first anchor: with 6
    // vertices, index 5 pairs with vertex 0. In an open chain there is no such anchor and the
    // result is false.
    const DrVertex* b = uint32_t(index + 1) < m_count ? GetVertex(index + 1) : (IsClosed() ? GetFirstVertex() : nullptr);
    if (!b) return false;
    segment = CGeLine{v->x, v->y, b->x, b->y};
    return true;
}
