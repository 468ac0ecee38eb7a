// DrDbPolyline: see DrDbPolyline.h.
#include "entities/basic/DrDbPolyline.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/CWvStream.h"
#include "database/entity/CDispBuffer.h"
#include "database/entity/DrDbBlock.h"
#include "database/drawing/DrDrawing.h"
#include "database/drawing/DrDrawingSettings.h"
#include "database/entity/DrSelSet.h"
#include "database/aids/DrSelSettings.h"
#include "database/undo/DrUndoList.h"
#include "entities/DrEntitiesHooks.h"
#include "entities/basic/DrBasicCreate.h"
#include "entities/basic/DrDbLine.h"
#include "database/undo/DrEntReport.h"
#include "geometry/CGeArc.h"
#include "geometry/CGeInsXform.h"
#include "geometry/CGeLine.h"
#include "geometry/CGeRect.h"
#include "geometry/GeAngle.h"
#include "geometry/GeFillet.h"
#include "geometry/CGePolyline.h"
#include "geometry/PolyOffset.h"
#include "geometry/PolygonProbe.h"
#include "geometry/TessBuffer.h"
#include "geometry/Tessellation.h"
#include "base/SnapshotBytes.h"
#include "database/drawing/DrDrawingFileFormat.h"
#include "database/entity/DrEntityCreate.h"

namespace {

// Resolutions handed to TessellateWith, in pairs: the ArcPoints value is used for the fit kinds
// kPlineFitBulge and kPlineFitRound, the CurveSteps value for the rest. Regen, ContainsPoint and
// the interior pick of HitRect each have a pair of their own, while painting uses the resolution
// its buffer carries.
constexpr int32_t kRegenArcPoints = 64;
constexpr int32_t kRegenCurveSteps = 30;
constexpr int32_t kContainsArcPoints = 128;
constexpr int32_t kContainsCurveSteps = 25;
constexpr int32_t kInsideArcPoints = 32;
constexpr int32_t kInsideCurveSteps = 10;
// The fill colour that marks a mask: SetMask(true) stores it, IsMask looks for it, and
// SetMask(false) trades it for the foreground colour.
constexpr int32_t kBackgroundColor = int32_t(0x80000103u);
constexpr int32_t kForegroundColor = int32_t(0x80000007u);
// In drawing units: a reference point this close to the line through a segment gets no
// perpendicular snap on it, since the foot would be the reference point itself.
constexpr double kPerpendicularTolerance = 1e-4;
// Range of bulges a dragged middle grip may give; outside it the segment becomes straight. The
// height of an arc is its bulge times half its chord, so on a chord of 10 a drag of less than
// 0.005 from the chord straightens it.
constexpr double kMinGripBulge = 0.001;
constexpr double kMaxGripBulge = 1000.0;
// Distance between the two points that Mirror reflects to carry a tangent angle over. Just their
// direction is read back, so the length has no effect on the result beyond rounding.
constexpr double kVectorProbe = 100.0;
// Bytes per vertex in the geometry snapshot, and the fit spline's angles.
constexpr int kSnapshotVertexBytes = 24;
constexpr int kSnapshotVectorBytes = 16;

// Callback through which the tessellator reads m_vertices. The cast holds because that list
// contains DrVertex objects; the temporary CGePolyline lists of TessellatePieces need ReadGeVertex
// instead.
CGeTessVertex ReadDrVertex(const CWvObject& item) {
    const auto& v = static_cast<const DrVertex&>(item);
    return {v.x, v.y, v.arc};
}

// Scratch buffer of the polyline's own measurements (regen, picks).
CDispBuffer& ScratchBuffer() {
    // One buffer shared by all polylines, made on the first call and kept from then on. A second
    // call wipes what the first one tessellated, so a caller must finish reading its result before
    // anything else measures a polyline.
    static CDispBuffer* buffer = [] {
        auto* b = new CDispBuffer;
        // The parts of a painted buffer: a wide outline takes one a segment.
        b->Alloc(CDispBuffer::kPointCapacity, CDispBuffer::kPartCapacity);
        return b;
    }();
    // With no insert chain and no view scale the measurements come out in the polyline's own
    // coordinates, whatever the previous user of the buffer had set.
    buffer->Reset();
    buffer->m_chain = nullptr;
    buffer->m_viewScale = 0.0;
    return *buffer;
}

// When b is a unit vector this is the signed distance of a from the line through the origin along
// b, which is how the perpendicular snap uses it.
double Cross(const CGePoint& a, const CGePoint& b) { return a.x * b.y - a.y * b.x; }

// The arc of a bulge segment, or false when none can be built.
bool BulgeArc(const DrVertex& a, const DrVertex& b, CGeArc& arc) {
    // A bulge at or below the straight limit would need a huge radius, so the segment counts as a
    // line. The arc is left untouched then, and callers must not read it after false.
    if (std::fabs(a.arc) <= DrDbPolyline::kStraightBulge) return false;
    return arc.SetStartEndBulge(a.GetPoint(), a.arc, b.GetPoint());
}

// True when the direction of p from the arc's centre lies within its sweep.
bool InSweep(const CGeArc& arc, const CGePoint& p) {
    // The angle is measured from the arc's start in the direction of its turn, so a clockwise arc
    // swaps the operands. Adding 4 pi before fmod keeps the remainder from being negative: start
    // 4.71, included 3.14 and direction 0.1 give -4.61, then 7.95, then 1.67, which is inside the
    // sweep.
    const double dir = GetAngle({arc.cx, arc.cy}, p);
    double rel = arc.included >= 0 ? dir - arc.start : arc.start - dir;
    rel = std::fmod(rel + 4 * kGePi, 2 * kGePi);
    // The small allowance keeps the arc's own end point inside despite rounding.
    return rel <= std::fabs(arc.included) + 1e-12;
}

// The fillet of the corner at v (neighbours a and b) with v's radius.
struct CornerFillet {
    CGePoint t1, t2;
    double bulge = 0.0;
    bool degenerate = false;
};
// For the round fit kind the arc field of a vertex holds a radius, not a bulge, and is passed as
// such here. False means that no fillet fits, and callers then treat the vertex as a sharp corner.
bool FilletAt(const DrVertex& a, const DrVertex& v, const DrVertex& b, CornerFillet& f) {
    CGePoint mid;
    if (!ComputeCornerFillet(a.GetPoint(), v.GetPoint(), b.GetPoint(), v.arc, f.t1, f.t2, &f.bulge, &mid)) return false;
    // Tangent points that coincide, or a bulge too flat for an arc, still count as a fillet, but
    // callers must join t1 and t2 by a straight line instead of building an arc.
    f.degenerate = (f.t1.x == f.t2.x && f.t1.y == f.t2.y) || std::fabs(f.bulge) <= DrDbPolyline::kStraightBulge;
    return true;
}

}  // namespace

// Projects p onto the line through a and b, with t as the fraction of the way from a. For a (0,0),
// b (2,0) and p (3,4), t is 6 / 4 = 1.5: clamped that gives (2,0), unclamped (3,0). A segment of
// no length answers a.
CGePoint SegmentFoot(const CGePoint& p, const CGePoint& a, const CGePoint& b, bool clamp) {
    const CGePoint d{b.x - a.x, b.y - a.y};
    const double l2 = d.x * d.x + d.y * d.y;
    double t = l2 > 0 ? ((p.x - a.x) * d.x + (p.y - a.y) * d.y) / l2 : 0.0;
    if (clamp) t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return {a.x + d.x * t, a.y + d.y * t};
}

// ---- DrVertex ----

DrVertex::DrVertex(const DrDbEntity* owner, const CGePoint& p, double arcValue, double w0, double w1)
    : CWvObject(uint64_t(reinterpret_cast<uintptr_t>(owner)), 0, kVertexTag),
      arc(arcValue), x(p.x), y(p.y), startWidth(w0), endWidth(w1) {}

// The base is built anew from the id and the tag rather than copied. The id is the address of the
// owning entity, so the copy still names the source's owner until AppendVertexCopy replaces it.
DrVertex::DrVertex(const DrVertex& other)
    : CWvObject(other.m_id, 0, kVertexTag),
      arc(other.arc), flags(other.flags), x(other.x), y(other.y), z(other.z),
      startWidth(other.startWidth), endWidth(other.endWidth) {}

// ---- Construction ----

DrDbPolyline::DrDbPolyline(DrDbBlock* block, uint64_t id) : DrDbBoundedEntity(block, id, kEntPolyline) {}

DrDbPolyline::~DrDbPolyline() { ClearVertices(); }

DrDbEntity* DrDbPolyline::Create(DrDbBlock* block) { return new DrDbPolyline(block, 0); }

void DrDbPolyline::Register() { RegisterEntityClass(kEntPolyline, &DrDbPolyline::Create); }

// The kinds SetFitType accepts; a request for another value leaves the polyline as it was.
bool DrDbPolyline::IsFitKind(int32_t kind) {
    return kind == 0 || kind == 5 || kind == 6 || kind == 7 || kind == 99 || kind == 101 || kind == 102;
}

// ---- Vertex list ----

DrVertex* DrDbPolyline::GetVertex(int32_t index) const {
    // Walks from the head of the list, so the cost grows with the index; loops over all vertices
    // should follow Next instead. Null for a negative index or one past the end, which
    // InsertVertexBefore relies on to append.
    if (index < 0) return nullptr;
    DrVertex* v = GetFirstVertex();
    for (int32_t i = 0; v && i < index; ++i) v = v->Next();
    return v;
}

DrUndoVertex DrVertex::GetUndoData() const { return {arc, startWidth, endWidth, z}; }

// Compares addresses, not positions. A null pointer or a vertex of another polyline gives -1, and
// Link and DeleteVertex use that as their membership test.
int32_t DrDbPolyline::IndexOf(const DrVertex* v) const {
    int32_t i = 0;
    for (DrVertex* p = GetFirstVertex(); p; p = p->Next(), ++i)
        if (p == v) return i;
    return -1;
}

// Takes ownership of v: if the list refuses it, v is deleted and null comes back, so a caller must
// continue with the returned pointer. A neighbour that is not in this list is dropped and v goes
// to the end.
DrVertex* DrDbPolyline::Link(DrVertex* v, DrVertex* before) {
    if (before && IndexOf(before) < 0) before = nullptr;
    if (before ? !m_vertices.InsertBefore(before, v) : !m_vertices.Add(v)) {
        delete v;
        return nullptr;
    }
    ++m_count;
    m_current = v;
    // The stored length and area no longer fit the vertices; they stay 0 until the next Regen
    // computes them.
    m_length = 0.0;
    m_area = 0.0;
    MarkRegen();
    return v;
}

// Must run after Link, because the recorded index is looked up in the list. Without a drawing, or
// while its undo list wants no records, nothing is stored.
void DrDbPolyline::RecordAdded(DrVertex* v) {
    DrDrawing* d = GetDrawing();
    DrUndoList* undo = d ? d->GetUndoList() : nullptr;
    if (undo && undo->WantsRecords()) undo->RecordPlineVertex(this, IndexOf(v), v->GetPoint(), v->GetUndoData());
}

// Keeps the width flags in step with an added vertex. With a constant width of 2, a vertex of 2
// and 2 keeps kPlineConstWidth while 2 and 1 clears it. A vertex without a positive width leaves
// both flags as they are.
void DrDbPolyline::NoteVertexWidths(double w0, double w1) {
    if (!(w0 > 0.0 || w1 > 0.0)) return;
    m_plineFlags |= kPlineWidths;
    if (!(w0 == m_constWidth && w1 == m_constWidth)) m_plineFlags &= ~kPlineConstWidth;
}

DrVertex* DrDbPolyline::AddVertex(const CGePoint& p, double arcValue, double w0, double w1) {
    // While a common radius is in force it replaces the value passed in, so a new corner is
    // rounded like the others.
    if (m_fitKind == kPlineFitRound && (m_plineFlags & kPlineCommonRadius)) arcValue = m_commonRadius;
    DrVertex* v = Link(new DrVertex(this, p, arcValue, w0, w1), nullptr);
    if (!v) return nullptr;
    NoteVertexWidths(w0, w1);
    // Bulk builders such as ReadFromStream and Explode set m_building, so that their vertices do
    // not each become an undo step.
    if (!m_building) RecordAdded(v);
    return v;
}

// Unlike AddVertex this stores the arc value as given, leaves the width flags alone and records
// the vertex whatever m_building says. A null neighbour appends.
DrVertex* DrDbPolyline::InsertVertex(DrVertex* before, const CGePoint& p, double arcValue, double w0, double w1) {
    DrVertex* v = Link(new DrVertex(this, p, arcValue, w0, w1), before);
    if (v) RecordAdded(v);
    return v;
}

DrVertex* DrDbPolyline::AppendVertexCopy(const DrVertex& source) {
    auto* copy = new DrVertex(source);
    // The constructor takes the owner as a DrDbEntity pointer, so the same cast is made here: the
    // address of a base subobject can differ from that of the whole object, and the ids must
    // agree.
    copy->m_id = uint64_t(reinterpret_cast<uintptr_t>(static_cast<DrDbEntity*>(this)));
    DrVertex* v = Link(copy, nullptr);
    if (!v) return nullptr;
    // A copied width is drawn like an added one.
    NoteVertexWidths(v->startWidth, v->endWidth);
    RecordAdded(v);
    return v;
}

bool DrDbPolyline::DeleteVertex(DrVertex* v) {
    const int32_t index = IndexOf(v);
    if (index < 0) return false;
    // The current vertex moves to the previous neighbour, or the next one at the head, before the
    // deletion, as m_current would otherwise point at freed memory. If it is the sole vertex the
    // deletion is refused; DeleteVertexAt handles that case.
    if (v == m_current) {
        DrVertex* replacement = v->Prev() ? v->Prev() : v->Next();
        if (!replacement) return false;
        m_current = replacement;
    }
    DrDrawing* d = GetDrawing();
    DrUndoList* undo = d ? d->GetUndoList() : nullptr;
    // Recorded while v still exists, since its position and data are read from it.
    if (undo && undo->WantsRecords()) undo->RecordPlineVertexDeleted(this, index, v->GetPoint(), v->GetUndoData());
    m_vertices.Delete(v);
    --m_count;
    m_length = 0.0;
    m_area = 0.0;
    // One vertex has no segment to close with, so the closed state goes too.
    if (m_count == 1) SetClosed(false);
    MarkRegen();
    return true;
}

// Drops the vertices and the arc-value flag. The closed state and the width flags stay and no
// regeneration is marked, so a caller that keeps the polyline must see to those itself.
void DrDbPolyline::ClearVertices() {
    m_vertices.RemoveAll();
    m_count = 0;
    m_current = nullptr;
    m_plineFlags &= ~kPlineArcValues;
}

// An empty source changes nothing. The source must be another polyline, because this list is
// emptied before the source is walked.
bool DrDbPolyline::CopyVerticesFrom(const DrDbPolyline& other) {
    if (!other.GetFirstVertex()) return false;
    ClearVertices();
    for (DrVertex* v = other.GetFirstVertex(); v; v = v->Next()) AppendVertexCopy(*v);
    // Closing comes after the vertices are in place: for a spline SetClosed compares the first and
    // last vertex and may add one.
    SetClosed(other.IsClosed());
    MarkRegen();
    return true;
}

// An index without a vertex yields a null neighbour, so the point is appended instead of refused.
bool DrDbPolyline::InsertVertexBefore(int32_t index, const CGePoint& position) {
    return InsertVertex(GetVertex(index), position, 0.0, 0.0, 0.0) != nullptr;
}

bool DrDbPolyline::DeleteVertexAt(int32_t index) {
    // Undo takes back additions down to an empty list, so even the only
    // vertex goes here; index -1 is the last vertex.
    DrVertex* v = index == -1 ? GetLastVertex() : GetVertex(index);
    if (!v) return false;
    // With a neighbour left the ordinary path serves, including its undo record. The last vertex
    // is removed directly below, without a record, and m_current must be cleared because no vertex
    // remains for it.
    if (v->Prev() || v->Next()) return DeleteVertex(v);
    m_vertices.Delete(v);
    m_count = 0;
    m_current = nullptr;
    MarkRegen();
    return true;
}

bool DrDbPolyline::RestoreUndoProp(int32_t propId, const DrUndoValue& value, int32_t index) {
    // Property 5302: the closed state.
    if (propId == 5302) {
        // As in the other cases, false tells the caller that the value was already there and
        // nothing was changed.
        if ((value.i != 0) == IsClosed()) return false;
        SetClosed(value.i != 0);
        return true;
    }
    // The undo list gives a vertex back through these ids.
    static_assert(int(kUndoVertexZ) == int(kPropVertexZ) && int(kUndoVertexArc) == int(kPropVertexBulge));
    DrVertex* v = GetVertex(index);
    if (!v) return false;
    switch (propId) {
    case kPropVertexX: return SetVertexX(v, value.d, index);
    case kPropVertexY: return SetVertexY(v, value.d, index);
    case kPropVertexZ: return SetVertexZ(v, value.d, index);
    case kPropVertexBulge: {
        // Bulges have no setter of their own: stored directly and reported.
        if (SameDouble(v->arc, value.d)) return false;
        const double old = v->arc;
        v->arc = value.d;
        ReportPropDouble(*this, kPropVertexBulge, old, value.d, index);
        MarkRegen();
        return true;
    }
    case kUndoVertexStartWidth:
    case kUndoVertexEndWidth: {
        // A vertex given back by undo: its widths, and the width flags as
        // the property window sets them.
        double& width = propId == kUndoVertexStartWidth ? v->startWidth : v->endWidth;
        // Negative and NaN widths become 0 before the comparison, so restoring one over a zero
        // width counts as no change.
        const double w = value.d > 0.0 ? value.d : 0.0;
        if (SameDouble(width, w)) return false;
        const double old = width;
        width = w;
        if (w > 0.0) m_plineFlags |= kPlineWidths;
        if (w != m_constWidth) m_plineFlags &= ~kPlineConstWidth;
        ReportPropDouble(*this, propId, old, w, index);
        MarkRegen();
        return true;
    }
    default: return false;
    }
}

bool DrDbPolyline::ReverseVertices() {
    if (m_count < 2) return false;
    ReverseList();
    return true;
}

// ---- Setters ----

void DrDbPolyline::SetPlineFlag(uint32_t bit, bool on) {
    m_plineFlags = on ? (m_plineFlags | bit) : (m_plineFlags & ~bit);
    MarkRegen();
}

void DrDbPolyline::SetClosed(bool closed) {
    // The closed state is kept both as a common entity flag and as kPlineClosed. The entity flag
    // is set ahead of the early return, so it is brought into line even when the polyline already
    // has the requested state.
    SetFlag(kEntFlagClosed, closed);
    if (IsClosed() == closed) return;
    SetPlineFlag(kPlineClosed, closed);
    // A closed spline must end on its starting point. Unless the last vertex is within
    // kCloseTolerance of the first in both x and y, a copy of the first is appended, and the end
    // takes over the start tangent so that the curve joins smoothly.
    if (closed && m_fitKind == kPlineFitSpline && GetFirstVertex()) {
        const DrVertex* first = GetFirstVertex();
        const DrVertex* last = GetLastVertex();
        if (!(std::fabs(last->x - first->x) <= kCloseTolerance && std::fabs(last->y - first->y) <= kCloseTolerance))
            AddVertex(first->GetPoint(), 0.0, 0.0, 0.0);
        m_endVector = m_startVector;
    }
    // The last vertex's bulge described the segment back to the first one, which an open polyline
    // no longer has.
    if (!closed && m_fitKind == kPlineFitBulge && GetLastVertex()) GetLastVertex()->arc = 0.0;
    MarkRegen();
}

void DrDbPolyline::SetFitType(int32_t kind) {
    if (!IsFitKind(kind) || kind == m_fitKind) return;
    m_fitKind = kind;
    // The arc field holds a bulge or a radius depending on the kind, so values left from the old
    // kind would be misread; these kinds start from 0.
    if (kind == 0 || kind == 99 || kind == 101 || kind == 102)
        for (DrVertex* v = GetFirstVertex(); v; v = v->Next()) v->arc = 0.0;
    // SetClosed returns early for a polyline that is already closed. Clearing the flag first makes
    // it run in full and give the spline its closing vertex and shared tangent.
    if (kind == kPlineFitSpline && IsClosed()) {
        m_plineFlags &= ~kPlineClosed;
        SetClosed(true);
    }
    MarkRegen();
}

void DrDbPolyline::SetStartVectorAngle(double angle) {
    m_startVector = angle;
    // The two ends of a closed spline meet in one point and share a tangent, so the end vector and
    // its flag follow the start.
    if (m_fitKind == kPlineFitSpline && IsClosed()) {
        m_endVector = angle;
        const bool s = m_plineFlags & kPlineStartVector, e = m_plineFlags & kPlineEndVector;
        if (s != e) SetPlineFlag(kPlineEndVector, s);
    }
    MarkRegen();
}

void DrDbPolyline::SetEndVectorAngle(double angle) {
    m_endVector = angle;
    MarkRegen();
}

void DrDbPolyline::SetConstantWidth(double width) {
    // Written as a negated comparison so that NaN is turned into 0 along with negative widths.
    if (!(width > 0.0)) width = 0.0;
    m_constWidth = width;
    // The width goes into each vertex as well as m_constWidth, so code that reads widths per
    // vertex sees the same band. Width 0 clears both width flags.
    for (DrVertex* v = GetFirstVertex(); v; v = v->Next()) v->startWidth = v->endWidth = width;
    const uint32_t bits = kPlineConstWidth | kPlineWidths;
    m_plineFlags = width != 0.0 ? (m_plineFlags | bits) : (m_plineFlags & ~bits);
    MarkRegen();
}

// Applies to the round fit kind alone, where the arc field is a radius. The flag
// kPlineCommonRadius is not touched here, and AddVertex and the file format go by that flag.
void DrDbPolyline::SetCommonRadius(double radius) {
    if (m_fitKind != kPlineFitRound) return;
    m_commonRadius = radius;
    for (DrVertex* v = GetFirstVertex(); v; v = v->Next()) v->arc = radius;
    MarkRegen();
}

// Both setters run before the results are combined; joining the calls with || would skip y
// whenever x had changed.
bool DrDbPolyline::SetVertexPoint(DrVertex* v, const CGePoint& p, int32_t index) {
    const bool x = SetVertexX(v, p.x, index);
    const bool y = SetVertexY(v, p.y, index);
    return x || y;
}

namespace {
// The value is stored before EntRecordsNothing is asked, so false can also mean that the change
// was made but not reported. No regeneration is marked here, which is why MoveGrip marks it after
// its call.
bool SetVertexField(DrDbPolyline& pl, double& field, double value, int id, int32_t index) {
    if (SameDouble(field, value)) return false;
    const double old = field;
    field = value;
    if (EntRecordsNothing(pl)) return false;
    ReportPropDouble(pl, id, old, value, index);
    return true;
}
}  // namespace

bool DrDbPolyline::SetVertexX(DrVertex* v, double x, int32_t index) {
    return v && SetVertexField(*this, v->x, x, kPropVertexX, index);
}
bool DrDbPolyline::SetVertexY(DrVertex* v, double y, int32_t index) {
    return v && SetVertexField(*this, v->y, y, kPropVertexY, index);
}
bool DrDbPolyline::SetVertexZ(DrVertex* v, double z, int32_t index) {
    return v && SetVertexField(*this, v->z, z, kPropVertexZ, index);
}

void DrDbPolyline::SetMask(bool on) {
    if (on) {
        SetClosed(true);
        SetFlag(kEntFlagFilled, true);
        SetFillColor(kBackgroundColor);
    } else if (GetFillColor() == kBackgroundColor) {
        SetFillColor(kForegroundColor);
    }
    MarkRegen();
}

bool DrDbPolyline::IsMask() const {
    return IsClosed() && HasFlag(kEntFlagFilled) && GetFillColor() == kBackgroundColor;
}

// Sums twice the signed area with the ends joined, whether or not the polyline is closed. The
// order prev minus next makes a clockwise turn positive: (0,0), (0,1), (1,1), (1,0) gives 0 + 0 +
// 1 + 1 = 2.
bool DrDbPolyline::IsClockwise() const {
    if (!GetFirstVertex()) return false;
    double s = 0.0;
    for (DrVertex* v = GetFirstVertex(); v; v = v->Next()) {
        const DrVertex* prev = v->Prev() ? v->Prev() : GetLastVertex();
        const DrVertex* next = v->Next() ? v->Next() : GetFirstVertex();
        s += v->x * (prev->y - next->y);
    }
    return s > 0.0;
}

bool DrDbPolyline::HasArcValues() const {
    for (DrVertex* v = GetFirstVertex(); v; v = v->Next())
        if (v->arc != 0.0) return true;
    return false;
}

// Selects the outline of varying width, which takes one pair of widths per vertex; that suits
// straight segments, so curved kinds and vertices with arc values are excluded.
bool DrDbPolyline::IsWideStraight() const {
    if (m_fitKind != 0 && m_fitKind != 101 && m_fitKind != 102) return false;
    if (HasArcValues()) return false;
    for (DrVertex* v = GetFirstVertex(); v; v = v->Next())
        if (v->startWidth > 0.0 || v->endWidth > 0.0) return true;
    return false;
}

// ---- Drawing ----

bool DrDbPolyline::TessellateWith(CDispBuffer& buffer, int32_t resolution, CGeRect* pieceExtents) {
    // The tessellator reads m_vertices and leaves its points in the shared TessBuffer, from which
    // they go into the buffer as a band or a plain part. The result is not a success mark: true
    // says that TessellatePieces did the work and filled pieceExtents, false covers the ordinary
    // path and the case of nothing to draw.
    const DrDrawingSettings& s = SettingsOf(*this);
    CGeTessPolyline pl;
    pl.vertices = &m_vertices;
    pl.read = &ReadDrVertex;
    pl.fitKind = m_fitKind;
    pl.flags = m_plineFlags;
    pl.startTangent = m_startVector;
    pl.endTangent = m_endVector;
    pl.circleResolution = uint32_t(s.circleResolution);
    pl.splineResolution = uint32_t(s.splineResolution);
    const CGeInsXform* chain = buffer.m_chain;
    const double step = buffer.m_viewScale;
    const CGeRect* view = buffer.m_viewRect ? &*buffer.m_viewRect : nullptr;
    if (!TessellatePolyline(pl, m_fitKind == kPlineFitSpline ? nullptr : chain, resolution, step, view)) return false;
    const CGeTessBuffer& tb = TessBuffer();
    if (tb.count < 2) return false;
    // At the limit the shared buffer may hold just part of the curve, so the work is redone in
    // runs. Where TessellatePieces declines, the points that did fit are drawn.
    if (tb.count >= kTessVertexLimit) {
        CGeRect extents;
        if (TessellatePieces(buffer, resolution, extents)) {
            if (pieceExtents) *pieceExtents = extents;
            return true;
        }
    }
    // A constant width or a wide straight polyline becomes an outline. Varying widths along a
    // curve fall through to the plain centre line, added as an open part.
    if (m_plineFlags & kPlineWidths) {
        if (m_plineFlags & kPlineConstWidth) {
            AddConstantWidthOutline(buffer, IsClosed(), m_constWidth, chain, step);
        } else if (IsWideStraight()) {
            std::vector<CGeSegmentWidth> widths;
            for (DrVertex* v = GetFirstVertex(); v; v = v->Next()) widths.push_back({v->startWidth, v->endWidth});
            AddVariableWidthOutline(buffer, IsClosed(), widths.data(), widths.size(), chain, step);
        } else {
            buffer.AddPoints(tb.points, tb.count, 0);
        }
    } else {
        uint8_t kind = 0;
        // Part kinds: 0 open, 1 closed, 7 closed and filled without width, 15 closed and filled
        // with width. The lowest bit marks a closed part, which GetSnap tests. An open polyline
        // stays 0 even with the filled flag set.
        if (IsClosed()) kind = !HasFlag(kEntFlagFilled) ? 1 : (GetWidth() == 0 ? 7 : 15);
        buffer.AddPoints(tb.points, tb.count, kind);
    }
    // Mapping works on what the buffer holds, so it must follow the last points added.
    if (chain) buffer.ApplyInsXform(chain);
    buffer.m_outlineParts = buffer.m_partCount;
    return false;
}

// Rebuilds a bulge polyline without widths from runs of vertices that each stay under the
// tessellator's limit, joined into one part. Other polylines are refused, and the caller keeps its
// first result.
bool DrDbPolyline::TessellatePieces(CDispBuffer& buffer, int32_t resolution, CGeRect& extents) {
    if (m_fitKind != kPlineFitBulge || (m_plineFlags & kPlineWidths) || m_count < 2) return false;
    const DrDrawingSettings& s = SettingsOf(*this);
    const CGeInsXform* chain = buffer.m_chain;
    const double step = buffer.m_viewScale;
    const CGeRect* view = buffer.m_viewRect ? &*buffer.m_viewRect : nullptr;
    // The vertices in order, the first again at the end of a closed one:
    // each segment's points depend on its two ends alone.
    std::vector<const DrVertex*> order;
    order.reserve(size_t(m_count) + 1);
    for (DrVertex* v = GetFirstVertex(); v; v = v->Next()) order.push_back(v);
    if (IsClosed()) order.push_back(GetFirstVertex());
    std::vector<CGePoint> points;
    bool found = false;
    // The run is the number of segments tried at once. Neighbouring runs share a vertex: 10001
    // entries give 0 to 4096, 4096 to 8192 and 8192 to 10000. Once halved it stays smaller for the
    // runs that follow.
    size_t run = 4096;
    for (size_t first = 0; first + 1 < order.size();) {
        const size_t last = std::min(order.size() - 1, first + run);
        CGePolyline piece;
        // The last vertex of a run gets arc 0, since its bulge belongs to the segment that opens
        // the next run.
        for (size_t i = first; i <= last; ++i)
            piece.AddPoint(order[i]->x, order[i]->y, i == last ? 0.0 : order[i]->arc);
        CGeTessPolyline pl;
        pl.vertices = &piece;
        pl.read = &ReadGeVertex;
        pl.fitKind = kPlineFitBulge;
        pl.circleResolution = uint32_t(s.circleResolution);
        pl.splineResolution = uint32_t(s.splineResolution);
        TessellatePolyline(pl, chain, resolution, step, view);
        // This refers to the shared buffer, which the next run overwrites, so the points are
        // copied out within the same pass.
        const CGeTessBuffer& tb = TessBuffer();
        // Retries from the same vertex with half the segments. A single segment cannot be divided
        // further and is taken as it stands, which keeps the loop from repeating forever.
        if (tb.count >= kTessVertexLimit && run > 1) {
            run /= 2;  // the run's arcs take too many points: fewer vertices
            continue;
        }
        for (uint64_t i = 0; i < tb.count; ++i) {
            const CGePoint& p = tb.points[i];
            // The box grows with each point, even those past the cap on stored points, so the
            // extents cover the whole curve when the drawn part does not.
            if (!found) extents = CGeRect{p.x, p.y, p.x, p.y}, found = true;
            extents.xmin = std::min(extents.xmin, p.x), extents.ymin = std::min(extents.ymin, p.y);
            extents.xmax = std::max(extents.xmax, p.x), extents.ymax = std::max(extents.ymax, p.y);
            // Each run starts where the one before it ended.
            if (i == 0 && first > 0) continue;
            if (int64_t(points.size()) < CDispBuffer::kMaxReservedPoints) points.push_back(p);
        }
        first = last;
    }
    uint8_t kind = 0;
    if (IsClosed()) kind = !HasFlag(kEntFlagFilled) ? 1 : (GetWidth() == 0 ? 7 : 15);
    const int64_t room = buffer.m_pointCount + int64_t(points.size()) + 1;
    // When the room cannot be reserved no points are added, but the extents are still valid and
    // true is returned.
    if (points.size() >= 2 && buffer.ReservePoints(room)) buffer.AddPoints(points.data(), points.size(), kind);
    if (chain) buffer.ApplyInsXform(chain);
    buffer.m_outlineParts = buffer.m_partCount;
    return true;
}

void DrDbPolyline::Tessellate(CDispBuffer& buffer) { TessellateWith(buffer, buffer.m_curveResolution); }

double DrDbPolyline::Regen() {
    ClearRegenMark();
    CDispBuffer& b = ScratchBuffer();
    // Arcs can be measured exactly, so for these kinds length and area come from the geometry and
    // the tessellation serves for the extents. Other curves are measured on their tessellated
    // points.
    const bool arcKind = m_fitKind == kPlineFitBulge || m_fitKind == kPlineFitRound;
    CGeRect r;
    const bool pieces = TessellateWith(b, arcKind ? kRegenArcPoints : kRegenCurveSteps, &r);
    if (arcKind) {
        m_length = ComputeLength();
        // ComputeArea also sets m_clockwise, which is why the other branch has to set it by
        // itself.
        m_area = ComputeArea();
    } else {
        m_length = b.GetLength();
        m_area = b.GetArea();
        m_clockwise = IsClockwise() ? 1 : 0;
    }
    // In the piecewise case r already holds the extents of all points, while the buffer may lack
    // some.
    if (!pieces) b.GetExtents(r);
    // Tessellated chords stay inside the true arc, so the extents would be slightly too small
    // without the exact boxes of the bulges.
    IncludeArcBoxes(r);
    return SetExtents(r);
}

void DrDbPolyline::IncludeArcBoxes(CGeRect& box) const {
    // A rounded corner's arc lies within the triangle of its corner, so only
    // bulges reach past the vertices.
    if (m_fitKind != kPlineFitBulge || m_count < 2) return;
    CGeArc arc;
    CGeRect arcBox;
    for (DrVertex* v = GetFirstVertex(); v; v = v->Next()) {
        // The last vertex has a following segment just when the polyline is closed; its bulge is
        // ignored otherwise.
        const DrVertex* next = v->Next() ? v->Next() : (IsClosed() ? GetFirstVertex() : nullptr);
        if (!next || v->arc == 0.0 || !BulgeArc(*v, *next, arc)) continue;
        arc.GetExtents(arcBox);
        box.Include(arcBox);
    }
}

double DrDbPolyline::ComputeLength() const {
    if (m_count < 2) return 0.0;
    double length = 0.0;
    if (m_fitKind == kPlineFitRound) {
        const bool closed = IsClosed();
        const bool chamfer = m_plineFlags & kPlineChamfer;
        // Finds the fillet at a vertex. The ends of an open polyline lack a neighbour on one side
        // and therefore count as sharp.
        auto corner = [&](const DrVertex& v, CornerFillet& f) {
            const DrVertex* a = v.Prev() ? v.Prev() : (closed ? GetLastVertex() : nullptr);
            const DrVertex* b = v.Next() ? v.Next() : (closed ? GetFirstVertex() : nullptr);
            return a && b && FilletAt(*a, v, *b, f);
        };
        CornerFillet f;
        // A closed outline is measured from the first corner's incoming tangent point, so the
        // first step adds 0 and the closing step returns to the same point. With the first corner
        // sharp, the vertex itself serves.
        const CGePoint start = closed && corner(*GetFirstVertex(), f) ? f.t1 : GetFirstVertex()->GetPoint();
        CGePoint prevEnd = start;
        for (DrVertex* v = GetFirstVertex(); v; v = v->Next()) {
            if (!corner(*v, f)) {
                length += PointDistance(prevEnd, v->GetPoint());
                prevEnd = v->GetPoint();
                continue;
            }
            // Each corner adds the straight run up to t1, then the arc or chamfer from t1 to t2.
            // An open path (0,0), (10,0), (10,10) with radius 2 gives 8 + 3.14 + 8 = 19.14.
            length += PointDistance(prevEnd, f.t1);
            CGeArc arc;
            if (chamfer || f.degenerate || !arc.SetStartEndBulge(f.t1, f.bulge, f.t2))
                length += PointDistance(f.t1, f.t2);
            else
                length += std::fabs(arc.included) * arc.radius;
            prevEnd = f.t2;
        }
        if (closed) length += PointDistance(prevEnd, start);
        return length;
    }
    for (DrVertex* v = GetFirstVertex(); v; v = v->Next()) {
        const DrVertex* next = v->Next() ? v->Next() : (IsClosed() ? GetFirstVertex() : nullptr);
        if (!next) break;
        CGeArc arc;
        // Arc length is the swept angle times the radius: bulge 1 over a chord of 2 is a half
        // circle of radius 1 and adds 3.14. Segments too flat for an arc add their chord.
        if (v->arc != 0.0 && BulgeArc(*v, *next, arc))
            length += std::fabs(arc.included) * arc.radius;
        else
            length += PointDistance(v->GetPoint(), next->GetPoint());
    }
    return length;
}

// Measures the polygon through the vertices, with the ends joined even when open, then corrects it
// for each rounded corner or bulge. As a by-product it stores the orientation in m_clockwise.
double DrDbPolyline::ComputeArea() {
    if (m_count < 2) return 0.0;
    std::vector<CGePoint> poly;
    double s = 0.0;
    for (DrVertex* v = GetFirstVertex(); v; v = v->Next()) {
        const DrVertex* prev = v->Prev() ? v->Prev() : GetLastVertex();
        const DrVertex* next = v->Next() ? v->Next() : GetFirstVertex();
        s += v->x * (prev->y - next->y);
        poly.push_back(v->GetPoint());
    }
    m_clockwise = s > 0.0 ? 1 : 0;
    double area = std::fabs(s) / 2.0;
    if (m_fitKind == kPlineFitRound) {
        const bool chamfer = m_plineFlags & kPlineChamfer;
        for (DrVertex* v = GetFirstVertex(); v; v = v->Next()) {
            const DrVertex* a = v->Prev() ? v->Prev() : GetLastVertex();
            const DrVertex* b = v->Next() ? v->Next() : GetFirstVertex();
            CornerFillet f;
            if (a == v || b == v || !FilletAt(*a, *v, *b, f)) continue;
            const CGePoint m{(f.t1.x + f.t2.x) / 2, (f.t1.y + f.t2.y) / 2};
            // Cuts off the triangle t1, vertex, t2. Both tangent points are equally far from the
            // vertex, so the line from the chord's middle is its height. For a right angle with
            // radius 2 this removes 2, and the arc's segment below gives back 1.14.
            area -= PointDistance(f.t1, f.t2) / 2.0 * PointDistance(m, v->GetPoint());
            CGeArc arc;
            if (!chamfer && !f.degenerate && arc.SetStartEndBulge(f.t1, f.bulge, f.t2)) area += arc.GetSegmentArea();
        }
        return area;
    }
    // Each bulge's probe against the straight polygon, in about constant
    // time, so that polylines of many arcs are measured in linear time.
    PolygonProbe probes(poly, 1e-7);
    for (DrVertex* v = GetFirstVertex(); v; v = v->Next()) {
        if (v->arc == 0.0) continue;
        const DrVertex* next = v->Next() ? v->Next() : GetFirstVertex();
        CGeArc arc;
        if (!BulgeArc(*v, *next, arc)) continue;
        const double f = arc.GetSegmentArea();
        // Two vertices enclose no polygon, so there is no inside to test and each arc simply adds
        // its segment.
        if (m_count == 2) {
            area += f;
            continue;
        }
        const CGePoint a = v->GetPoint(), b = next->GetPoint();
        const double len = PointDistance(a, b);
        // Right of the chord direction for a positive bulge.
        const double side = v->arc > 0 ? -1.0 : 1.0;
        // A point just off the middle of the chord on the arc's side, at a thousandth of its
        // length. For (0,0) to (10,0) with a positive bulge it is (5, -0.01).
        const CGePoint probe{(a.x + b.x) / 2 + side * -(b.y - a.y) / len * 0.001 * len,
                             (a.y + b.y) / 2 + side * (b.x - a.x) / len * 0.001 * len};
        // A probe inside the polygon means that the arc cuts into it and its segment is
        // subtracted; outside, the arc bulges out and adds area.
        area += probes.InsideOrOnEdge(probe) ? -f : f;
    }
    return area;
}

// The test runs on chords, so close to an arc the answer is as exact as the tessellation. The
// count of arc points is twice that of Regen for this reason.
int DrDbPolyline::ContainsPoint(const CGePoint& p) {
    CDispBuffer& b = ScratchBuffer();
    const bool arcKind = m_fitKind == kPlineFitBulge || m_fitKind == kPlineFitRound;
    TessellateWith(b, arcKind ? kContainsArcPoints : kContainsCurveSteps);
    return b.ContainsPoint(p, true, true);
}

// ---- Picks, snaps and grips ----

bool DrDbPolyline::HitRect(const CGeRect& rect, bool crossing, bool insideFill) {
    const CGeRect& e = GetExtents();
    // A polyline wholly within the rectangle is hit in either selection mode, and one whose
    // extents miss it cannot be, so most picks end here without tessellating.
    if (e.xmin >= rect.xmin && e.xmax <= rect.xmax && e.ymin >= rect.ymin && e.ymax <= rect.ymax) return true;
    if (!e.Overlaps(rect)) return false;
    const CGePoint c = rect.GetCenter();
    const bool arcKind = m_fitKind == kPlineFitBulge || m_fitKind == kPlineFitRound;
    const DrSelSettings& sel = SelSettings();
    bool filled = false;
    // Picking by the interior looks at the rectangle's centre. The strict comparison with the
    // extents is a cheap filter before the tessellation.
    if (insideFill && IsClosed() && sel.pickInPolygon && c.x > e.xmin && c.x < e.xmax && c.y > e.ymin &&
        c.y < e.ymax && (!sel.pickInFilledPolygonOnly || HasFlag(kEntFlagFilled))) {
        CDispBuffer& b = ScratchBuffer();
        TessellateWith(b, arcKind ? kInsideArcPoints : kInsideCurveSteps);
        filled = true;
        if (b.ContainsPoint(c, true, true) != 0) return true;
        if (crossing && b.IntersectsRect(rect)) return true;
    }
    // A window selection requires full containment, which the extents have already denied.
    if (!crossing) return false;
    CDispBuffer& b = ScratchBuffer();
    TessellateWith(b, 0);
    (void)filled;
    return b.IntersectsRect(rect);
}

// Each requested mode adds its candidates, and the one closest to the cursor wins at the end. New
// modes need only call add, but their place matters: on equal distance the earlier candidate is
// kept.
bool DrDbPolyline::GetSnap(DrSnapRequest& q) {
    struct Candidate { int32_t kind; CGePoint point; double distance; };
    std::vector<Candidate> c;
    const CGePoint cur = q.cursor;
    auto add = [&](int32_t kind, const CGePoint& p) { c.push_back({kind, p, PointDistance(cur, p)}); };
    if (!GetFirstVertex()) return false;
    if (q.modes & kSnapEnd) {
        // Bulge polylines and splines offer their nearest vertex. Other kinds offer the two outer
        // ends, and none when closed.
        if (m_fitKind == kPlineFitBulge || m_fitKind == kPlineFitSpline) {
            DrVertex* best = GetFirstVertex();
            for (DrVertex* v = best->Next(); v; v = v->Next())
                if (PointDistance(cur, v->GetPoint()) < PointDistance(cur, best->GetPoint())) best = v;
            add(kSnapEnd, best->GetPoint());
        } else if (!IsClosed()) {
            add(kSnapEnd, GetFirstVertex()->GetPoint());
            add(kSnapEnd, GetLastVertex()->GetPoint());
        }
    }
    auto forSegments = [&](auto visit) {
        for (DrVertex* v = GetFirstVertex(); v; v = v->Next()) {
            // The closing segment is visited for a closed polyline of more than one vertex; a
            // single vertex would otherwise be paired with itself.
            const DrVertex* next = v->Next() ? v->Next() : (IsClosed() && m_count > 1 ? GetFirstVertex() : nullptr);
            if (!next) break;
            visit(*v, *next);
        }
    };
    if ((q.modes & kSnapMiddle) && m_fitKind == kPlineFitBulge) {
        bool any = false;
        CGePoint best;
        forSegments([&](const DrVertex& a, const DrVertex& b) {
            CGeArc arc;
            CGePoint m{(a.x + b.x) / 2, (a.y + b.y) / 2};
            if (BulgeArc(a, b, arc)) {
                // The included angle is signed, so adding half of it reaches the arc's middle for
                // either direction of turn.
                const double dir = arc.start + arc.included / 2;
                m = {arc.cx + arc.radius * std::cos(dir), arc.cy + arc.radius * std::sin(dir)};
            }
            if (!any || PointDistance(cur, m) < PointDistance(cur, best)) best = m;
            any = true;
        });
        if (any) add(kSnapMiddle, best);
    }
    if (q.modes & kSnapNearest) {
        bool any = false;
        CGePoint best;
        auto consider = [&](const CGePoint& p) {
            if (!any || PointDistance(cur, p) < PointDistance(cur, best)) best = p;
            any = true;
        };
        if (m_fitKind == kPlineFitBulge) {
            forSegments([&](const DrVertex& a, const DrVertex& b) {
                CGeArc arc;
                if (BulgeArc(a, b, arc)) {
                    // The nearest point of a circle lies in the cursor's direction from the
                    // centre. If that direction is outside the sweep, the arc offers no candidate.
                    if (InSweep(arc, cur)) {
                        const double dir = GetAngle({arc.cx, arc.cy}, cur);
                        consider({arc.cx + arc.radius * std::cos(dir), arc.cy + arc.radius * std::sin(dir)});
                    }
                } else {
                    consider(SegmentFoot(cur, a.GetPoint(), b.GetPoint(), true));
                }
            });
        } else {
            CDispBuffer& b = ScratchBuffer();
            TessellateWith(b, 0);
            const CGePartsView parts = b.GetParts();
            uint64_t first = 0;
            for (uint64_t k = 0; k < parts.partCount; ++k) {
                const uint64_t n = parts.partSizes[k];
                const bool closed = parts.partKinds[k] & 0x1;
                // A closed part has one more edge, from its last point to its first: with 4
                // points, i runs to 3 and the modulo leads back to 0. With 2 points that edge
                // would repeat the first.
                for (uint64_t i = 0; i + 1 < n || (closed && i < n && n > 2); ++i)
                    consider(SegmentFoot(cur, parts.points[first + i], parts.points[first + (i + 1) % n], true));
                first += n;
            }
        }
        if (any) add(kSnapNearest, best);
    }
    if ((q.modes & kSnapPerpendicular) && q.hasBase && m_fitKind == kPlineFitBulge) {
        const CGeRect square{cur.x - q.aperture, cur.y - q.aperture, cur.x + q.aperture, cur.y + q.aperture};
        const double width = 2.0 * q.aperture;
        bool found = false;
        forSegments([&](const DrVertex& a, const DrVertex& b) {
            // The first segment in list order that yields a foot ends the search, so at most one
            // perpendicular candidate comes from the bulge kind.
            if (found) return;
            CGeArc arc;
            if (BulgeArc(a, b, arc)) {
                // An arc near the square: its circle's point towards the
                // reference point, or the opposite one, within the sweep.
                const CGePoint centre{arc.cx, arc.cy};
                const bool nearCircle = std::fabs(arc.radius - PointDistance(centre, cur)) <= 0.6 * width &&
                                        InSweep(arc, cur);
                const CGePoint s = arc.GetStartPoint(), e = arc.GetEndPoint();
                if (!nearCircle && !square.IntersectsSegment(CGeLine{centre.x, centre.y, s.x, s.y}) &&
                    !square.IntersectsSegment(CGeLine{centre.x, centre.y, e.x, e.y}))
                    return;
                const double dir = GetAngle(centre, q.base);
                const CGePoint p{centre.x + arc.radius * std::cos(dir), centre.y + arc.radius * std::sin(dir)};
                const CGePoint o{centre.x - arc.radius * std::cos(dir), centre.y - arc.radius * std::sin(dir)};
                // When the reference point lies on the arc, the near point is that very point and
                // of no use, so the opposite one is tried.
                if (InSweep(arc, p) && PointDistance(p, q.base) > 1e-7) {
                    add(kSnapPerpendicular, p);
                    found = true;
                } else if (InSweep(arc, o)) {
                    add(kSnapPerpendicular, o);
                    found = true;
                }
                return;
            }
            const CGeLine seg{a.x, a.y, b.x, b.y};
            if (!square.IntersectsSegment(seg) || seg.GetLength() <= 0) return;
            const CGePoint d{(b.x - a.x) / seg.GetLength(), (b.y - a.y) / seg.GetLength()};
            // The direction d has length 1, so the product is the distance of the reference point
            // from the segment's line.
            if (std::fabs(Cross({q.base.x - a.x, q.base.y - a.y}, d)) <= kPerpendicularTolerance) return;
            // Not clamped: the foot may lie on the extension of the segment, provided the segment
            // itself passes through the aperture square.
            add(kSnapPerpendicular, SegmentFoot(q.base, a.GetPoint(), b.GetPoint(), false));
            found = true;
        });
    } else if ((q.modes & kSnapPerpendicular) && q.hasBase) {
        // Other fit kinds: the foot on the drawn outline within the aperture.
        CGePolyline list;
        GetVertexList(list, true);
        CGePoint foot;
        if (GetPolylinePerpendicularFoot(list, q.base, cur, q.aperture, &foot) &&
            std::fabs(foot.x - cur.x) <= q.aperture && std::fabs(foot.y - cur.y) <= q.aperture)
            add(kSnapPerpendicular, foot);
    }
    if (c.empty()) return false;
    size_t best = 0;
    for (size_t i = 1; i < c.size(); ++i)
        if (c[i].distance < c[best].distance) best = i;
    q.resultMode = c[best].kind;
    q.resultPoint = c[best].point;
    q.resultDistance = c[best].distance;
    return true;
}

// The vertex of bulge grip index (beyond the vertex grips), or -1.
int DrDbPolyline::BulgeGripVertex(int index) const {
    // Grips after the vertices count the bulged segments in order. With 4 vertices and bulges at
    // vertices 0 and 2, index 4 gives 0, index 5 gives 2 and index 6 gives -1. The last vertex of
    // an open polyline has no segment and is passed over.
    int k = index - int(m_count);
    int i = 0;
    for (DrVertex* v = GetFirstVertex(); v; v = v->Next(), ++i) {
        if (v->arc == 0.0 || (!v->Next() && !IsClosed())) continue;
        if (k-- == 0) return i;
    }
    return -1;
}

bool DrDbPolyline::GetStraightVertices(std::vector<CGePoint>& points) const {
    // Only the vertices have grips: no fit kind with handles or vectors, and
    // no kind-0 segment with a bulge grip at its arc's middle.
    if (m_fitKind != kPlineFitBulge && m_fitKind != kPlineFitRound && m_fitKind != kPlineFitLinQuad) return false;
    points.clear();
    points.reserve(m_count);
    for (const DrVertex* v = GetFirstVertex(); v; v = v->Next()) {
        // The points gathered so far stay in the vector on this return, so it may be used after
        // true alone.
        if (m_fitKind == kPlineFitBulge && v->arc != 0.0 && (v->Next() || IsClosed())) return false;
        points.push_back(v->GetPoint());
    }
    return true;
}

bool DrDbPolyline::GetGripPoint(int index, DrGrip& grip) {
    if (index < 0) return false;
    grip.angle = 0.0;
    grip.kind = kGripSquare;
    if (uint32_t(index) < m_count) {
        grip.point = GetVertex(index)->GetPoint();
        grip.refPoint = grip.point;
        // In a chain of cubic curves each third point, 0, 3, 6 and so on, lies on the curve; those
        // between are handles and get a grip kind of their own.
        if (m_fitKind == kPlineFitBezier && index % 3 != 0) grip.kind = 4;
        return true;
    }
    if (m_fitKind == kPlineFitBulge) {
        const int i = BulgeGripVertex(index);
        if (i < 0) return false;
        const DrVertex* v = GetVertex(i);
        const DrVertex* next = v->Next() ? v->Next() : GetFirstVertex();
        CGeArc arc;
        CGePoint m{(v->x + next->x) / 2, (v->y + next->y) / 2};
        if (arc.SetStartEndBulge(v->GetPoint(), v->arc, next->GetPoint())) {
            const double dir = arc.start + arc.included / 2;
            m = {arc.cx + arc.radius * std::cos(dir), arc.cy + arc.radius * std::sin(dir)};
        }
        grip.point = grip.refPoint = m;
        return true;
    }
    if (m_fitKind == kPlineFitSpline && m_count > 0) {
        // The vector grips follow the vertices, and the end grip's number depends on the start
        // grip being there. With 5 vertices and both vectors they are 5 and 6; without a start
        // vector the end grip is 5. MoveGrip must count the same way.
        int k = index - int(m_count);
        if (m_plineFlags & kPlineStartVector) {
            if (k-- == 0) {
                grip.point = grip.refPoint = GetFirstVertex()->GetPoint();
                grip.kind = 3;
                // The start vector points into the curve, but its grip points away from it, hence
                // the half turn. MoveGrip adds it back when the grip is dragged.
                grip.angle = m_startVector - kGePi;
                return true;
            }
        }
        // A closed spline has no separate end grip, because its end tangent is that of the start.
        if (!IsClosed() && (m_plineFlags & kPlineEndVector) && k == 0) {
            grip.point = grip.refPoint = GetLastVertex()->GetPoint();
            grip.kind = 3;
            grip.angle = m_endVector;
            return true;
        }
    }
    return false;
}

bool DrDbPolyline::MoveGrip(int index, const CGePoint& point, uint32_t keys) {
    (void)keys;
    if (index < 0) return false;
    if (uint32_t(index) < m_count) {
        SetVertexPoint(GetVertex(index), point, index);
        MarkRegen();
        // While a preview drags a Bezier control point, the window shows its
        // handle.
        CGeLine handle;
        DrDbBlock* block = GetBlock();
        if (block && block->GetEventsSuppressed() && GetBezierHandle(index, handle)) {
            DrDbBlock::RubberBand& band = block->GetRubberBand();
            band.from = index % 3 == 1 ? handle.Start() : handle.End();
            band.to = point;
            band.shown = true;
        }
        return true;
    }
    if (m_fitKind == kPlineFitBulge) {
        const int i = BulgeGripVertex(index);
        if (i < 0) return false;
        DrVertex* v = GetVertex(i);
        const DrVertex* next = v->Next() ? v->Next() : GetFirstVertex();
        CGeArc arc;
        double bulge = 0.0;
        if (arc.Set3Points(v->GetPoint(), point, next->GetPoint())) bulge = arc.GetBulge();
        // A drag onto the chord, or so far that the arc is nearly a full circle, makes the segment
        // straight, as does a NaN. Since BulgeGripVertex skips zero arcs, the segment then has no
        // middle grip and later bulge grips move down by one.
        if (!(std::fabs(bulge) >= kMinGripBulge && std::fabs(bulge) <= kMaxGripBulge)) bulge = 0.0;
        if (!SameDouble(bulge, v->arc)) {
            const double old = v->arc;
            v->arc = bulge;
            ReportPropDouble(*this, kPropVertexBulge, old, bulge, i);
        }
        return true;
    }
    if (m_fitKind == kPlineFitSpline && m_count > 0) {
        int k = index - int(m_count);
        if (m_plineFlags & kPlineStartVector) {
            if (k-- == 0) {
                const double angle = GetAngle(GetFirstVertex()->GetPoint(), point);
                m_startVector = NormalizeAngle(angle + kGePi);
                // Keeps the shared tangent of a closed spline in step, including the flag that
                // says the end vector is in use.
                if (IsClosed()) {
                    m_endVector = m_startVector;
                    if (!(m_plineFlags & kPlineEndVector)) m_plineFlags |= kPlineEndVector;
                }
                MarkRegen();
                return true;
            }
        }
        if (!IsClosed() && (m_plineFlags & kPlineEndVector) && k == 0) {
            m_endVector = GetAngle(GetLastVertex()->GetPoint(), point);
            MarkRegen();
            return true;
        }
    }
    return false;
}

// ---- Transforms ----

struct DrDbPolyline::Snapshot {
    // The values before a transform, one entry per vertex in list order. Each transform stores
    // them before it changes the vertex.
    std::vector<CGePoint> points;
    std::vector<double> arcs;
};

// Transforms write the vertex fields directly and call this once at the end, so each changed
// coordinate or bulge is reported with its old and new value and its index. If nothing is to be
// recorded it returns before the hatches are updated and the regeneration is marked.
void DrDbPolyline::ReportTransform(const Snapshot& before) {
    if (EntRecordsNothing(*this)) return;
    int32_t i = 0;
    for (DrVertex* v = GetFirstVertex(); v && size_t(i) < before.points.size(); v = v->Next(), ++i) {
        if (!SameDouble(before.points[size_t(i)].x, v->x))
            ReportPropDouble(*this, kPropVertexX, before.points[size_t(i)].x, v->x, i);
        if (!SameDouble(before.points[size_t(i)].y, v->y))
            ReportPropDouble(*this, kPropVertexY, before.points[size_t(i)].y, v->y, i);
        if (!SameDouble(before.arcs[size_t(i)], v->arc))
            ReportPropDouble(*this, kPropVertexBulge, before.arcs[size_t(i)], v->arc, i);
    }
    UpdateHatchesBoundedBy(this);
    MarkRegen();
}

namespace {
template <class Change>
void TransformVertices(DrDbPolyline& pl, Change change) {
    for (DrVertex* v = pl.GetFirstVertex(); v; v = v->Next()) change(*v);
}
}  // namespace

void DrDbPolyline::Move(double dx, double dy) {
    Snapshot s;
    TransformVertices(*this, [&](DrVertex& v) {
        s.points.push_back(v.GetPoint());
        s.arcs.push_back(v.arc);
        v.x += dx;
        v.y += dy;
    });
    ReportTransform(s);
}

void DrDbPolyline::Scale(const CGePoint* base, double sx, double sy) {
    const CGePoint b = base ? *base : CGePoint{};
    // A scale with one negative factor mirrors the shape and reverses the turn of its arcs. Two
    // negative factors amount to a half turn and keep it, which the sign of the product tells
    // apart. Radii of the round kind carry no direction.
    const bool flip = m_fitKind == kPlineFitBulge && sx * sy < 0;
    Snapshot s;
    TransformVertices(*this, [&](DrVertex& v) {
        s.points.push_back(v.GetPoint());
        s.arcs.push_back(v.arc);
        v.x = b.x + (v.x - b.x) * sx;
        v.y = b.y + (v.y - b.y) * sy;
        if (flip && v.arc != 0.0) v.arc = -v.arc;
    });
    ReportTransform(s);
}

double DrDbPolyline::Rotate(const CGePoint* base, double angle) {
    const CGePoint b = base ? *base : CGePoint{};
    Snapshot s;
    TransformVertices(*this, [&](DrVertex& v) {
        s.points.push_back(v.GetPoint());
        s.arcs.push_back(v.arc);
        CGePoint p = v.GetPoint();
        RotatePoint(p, b, angle);
        v.x = p.x;
        v.y = p.y;
    });
    // Bulges are relative to their chords and survive a rotation, but the spline's vectors are
    // absolute angles and must turn along.
    if (m_fitKind == kPlineFitSpline) {
        if (m_plineFlags & kPlineStartVector) m_startVector = NormalizeAngle(m_startVector + angle);
        if (m_plineFlags & kPlineEndVector) m_endVector = NormalizeAngle(m_endVector + angle);
    }
    ReportTransform(s);
    return angle;
}

void DrDbPolyline::Mirror(const CGeLine& axis) {
    // The old end points are kept because the tangents start from them and the vertices are
    // already reflected when the tangents are handled.
    const CGePoint oldFirst = GetFirstVertex() ? GetFirstVertex()->GetPoint() : CGePoint{};
    const CGePoint oldLast = GetLastVertex() ? GetLastVertex()->GetPoint() : CGePoint{};
    Snapshot s;
    TransformVertices(*this, [&](DrVertex& v) {
        s.points.push_back(v.GetPoint());
        s.arcs.push_back(v.arc);
        CGePoint p = v.GetPoint();
        MirrorPoint(p, axis);
        v.x = p.x;
        v.y = p.y;
        if (m_fitKind == kPlineFitBulge && v.arc != 0.0) v.arc = -v.arc;
    });
    // A reflection reverses the orientation, so the stored one is flipped without computing the
    // area again.
    m_clockwise = m_clockwise ? 0 : 1;
    auto mirrorVector = [&](const CGePoint& from, double angle) {
        // Reflects the vertex and a probe point along the tangent, then measures the new direction
        // between them. About the x axis a tangent of 30 degrees becomes 330.
        CGePoint a = from, b = GetPolarPoint(from, angle, kVectorProbe);
        MirrorPoint(a, axis);
        MirrorPoint(b, axis);
        return GetAngle(a, b);
    };
    if (m_fitKind == kPlineFitSpline && GetFirstVertex()) {
        if (m_plineFlags & kPlineStartVector) m_startVector = mirrorVector(oldFirst, m_startVector);
        if (m_plineFlags & kPlineEndVector) m_endVector = mirrorVector(oldLast, m_endVector);
    }
    ReportTransform(s);
}

// Last step for a piece already in the block. Its geometry must be set before, since Regen derives
// from it, and the report comes last so that listeners see the finished entity. Null passes
// through, so a failed creation is simply not counted.
DrDbEntity* DrDbPolyline::FinishPiece(DrDbEntity* piece) const {
    if (!piece) return nullptr;
    piece->CopyBaseFrom(*this, true, true);
    piece->Regen();
    ReportEntityAdded(*piece);
    return piece;
}

// Makes one line or arc per segment and returns how many were made; fit kinds without exact pieces
// give 0. The polyline itself is not removed here.
int DrDbPolyline::ExplodeRange(DrDbBlock* block) {
    if (!block) return 0;
    if (m_fitKind == kPlineFitRound) return ExplodeRounded(block);
    if (m_fitKind != kPlineFitBulge) return 0;
    int made = 0;
    for (DrVertex* v = GetFirstVertex(); v; v = v->Next()) {
        const DrVertex* next = v->Next() ? v->Next() : (IsClosed() && m_count > 1 ? GetFirstVertex() : nullptr);
        if (!next) break;
        CGeArc arc;
        DrDbEntity* piece = nullptr;
        if (v->arc != 0.0 && BulgeArc(*v, *next, arc)) {
            piece = AddArcPiece(block, {arc.cx, arc.cy}, arc.radius, arc.start, arc.included);
        } else {
            auto* line = static_cast<DrDbLine*>(AddEntityToBlock(block, new DrDbLine(block, 0)));
            if (line) {
                // The coordinates are assigned directly instead of through the setters, because
                // the piece is reported as a whole by FinishPiece.
                line->x1 = v->x;
                line->y1 = v->y;
                line->x2 = next->x;
                line->y2 = next->y;
            }
            piece = line;
        }
        if (FinishPiece(piece)) ++made;
    }
    return made;
}

int DrDbPolyline::ExplodeRounded(DrDbBlock* block) {
    if (m_count < 2) return 0;
    // A closed polyline of two vertices would go back over its own line, so it is treated as open.
    const bool closed = IsClosed() && m_count > 2;
    const bool chamfer = (m_plineFlags & kPlineChamfer) != 0;
    int made = 0;
    auto addLine = [&](const CGePoint& a, const CGePoint& b) {
        // Where two fillets use up the whole side between them, the straight part has no length
        // and is left out.
        if (a.x == b.x && a.y == b.y) return;
        auto* line = static_cast<DrDbLine*>(AddEntityToBlock(block, new DrDbLine(block, 0)));
        if (!line) return;
        line->x1 = a.x;
        line->y1 = a.y;
        line->x2 = b.x;
        line->y2 = b.y;
        if (FinishPiece(line)) ++made;
    };
    // Each vertex gives the two ends of its corner: the tangent points of
    // its fillet, or the vertex itself where no fillet fits.
    struct Corner {
        CGePoint in, out;
        bool rounded = false;
        double bulge = 0.0;
    };
    std::vector<Corner> corners;
    for (DrVertex* v = GetFirstVertex(); v; v = v->Next()) {
        Corner c;
        c.in = c.out = v->GetPoint();
        const DrVertex* a = v->Prev() ? v->Prev() : (closed ? GetLastVertex() : nullptr);
        const DrVertex* b = v->Next() ? v->Next() : (closed ? GetFirstVertex() : nullptr);
        CornerFillet f;
        // A radius of 0 or less leaves the corner sharp: in and out stay on the vertex, and the
        // loop below makes no piece for it.
        if (a && b && v->arc > 0.0 && FilletAt(*a, *v, *b, f)) {
            c.in = f.t1;
            c.out = f.t2;
            c.rounded = !f.degenerate;
            c.bulge = f.bulge;
        }
        corners.push_back(c);
    }
    const size_t n = corners.size();
    // Alternates the straight part from the previous corner with the piece of the corner itself. A
    // closed square of side 10 with radius 2 gives four arcs and four lines of length 6, the last
    // line coming from the step after the loop; with chamfers it gives eight lines.
    for (size_t i = 0; i < n; ++i) {
        if (i > 0) addLine(corners[i - 1].out, corners[i].in);
        const Corner& c = corners[i];
        if (c.in.x == c.out.x && c.in.y == c.out.y) continue;
        CGeArc arc;
        if (!chamfer && c.rounded && arc.SetStartEndBulge(c.in, c.bulge, c.out)) {
            if (FinishPiece(AddArcPiece(block, {arc.cx, arc.cy}, arc.radius, arc.start, arc.included))) ++made;
        } else {
            addLine(c.in, c.out);
        }
    }
    if (closed) addLine(corners[n - 1].out, corners[0].in);
    return made;
}

bool DrDbPolyline::Explode() {
    const DrDrawingSettings& s = SettingsOf(*this);
    if (IsStraight() && !s.explodeSimplePolylines) return false;
    DrDbBlock* block = GetBlock();
    if (!block) return false;
    // With this setting bulges and rounded corners become true arcs and lines. Otherwise the
    // polyline is turned into a single new one that runs through its tessellated points.
    if (s.explodeBulgePolylines && (m_fitKind == kPlineFitBulge || m_fitKind == kPlineFitRound))
        return ExplodeRange(block) > 0;
    CDispBuffer& b = ScratchBuffer();
    TessellateWith(b, 0);
    // These are the points the call above left in the shared buffer, so no other tessellation may
    // run until the copying loop is done.
    const CGeTessBuffer& tb = TessBuffer();
    if (b.m_pointCount == 0 || tb.count == 0) return false;
    block->SetFlags(block->GetFlags() | kBlockFlagChanged);
    auto* pl = static_cast<DrDbPolyline*>(AddEntityToBlock(block, new DrDbPolyline(block, 0)));
    if (!pl) return false;
    pl->CopyBaseFrom(*this, true, true);
    if (tb.count >= 2) {
        // Suppresses the record of each vertex, because the new entity is reported as a whole
        // below.
        pl->m_building = 1;
        for (uint64_t i = 0; i < tb.count; ++i) pl->AddVertex(tb.points[i], 0.0, 0.0, 0.0);
        pl->m_building = 0;
        pl->SetClosed(IsClosed());
    }
    pl->Regen();
    ReportEntityAdded(*pl);
    return true;
}

bool DrDbPolyline::Offset(double distance, int& count, DrDbEntity*& made) {
    count = 0;
    made = nullptr;
    // Built by the editing layer (EntitiesHooks().polylineOffset).
    DrPolylineOffsetter offsetter = EntitiesHooks().polylineOffset;
    // Without an installed hook the result is false, with a count of 0 and no entity.
    return offsetter && offsetter(*this, distance, count, made);
}

// ---- Geometry snapshots ----

int DrDbPolyline::GetGeometrySize() const {
    // Three doubles for each vertex, plus the two tangents of a spline: 3 vertices of a spline
    // take 3 * 24 + 16 = 88 bytes. Elevations and widths are not part of the snapshot.
    return int(m_count) * kSnapshotVertexBytes + (m_fitKind == kPlineFitSpline ? kSnapshotVectorBytes : 0);
}

void DrDbPolyline::GetGeometry(uint8_t* buffer) const {
    uint8_t* p = buffer;
    for (DrVertex* v = GetFirstVertex(); v; v = v->Next()) {
        SnapPutDouble(p, v->x);
        SnapPutDouble(p, v->y);
        SnapPutDouble(p, v->arc);
    }
    if (m_fitKind == kPlineFitSpline) {
        SnapPutDouble(p, m_startVector);
        SnapPutDouble(p, m_endVector);
    }
}

// Reads in the order GetGeometry wrote. The buffer must come from a polyline of the same vertex
// count and fit kind, since its size is not passed and cannot be checked. Nothing is reported and
// no regeneration is marked.
void DrDbPolyline::SetGeometry(const uint8_t* buffer) {
    const uint8_t* p = buffer;
    for (DrVertex* v = GetFirstVertex(); v; v = v->Next()) {
        v->x = SnapGetDouble(p);
        v->y = SnapGetDouble(p);
        v->arc = SnapGetDouble(p);
    }
    if (m_fitKind == kPlineFitSpline) {
        m_startVector = SnapGetDouble(p);
        m_endVector = SnapGetDouble(p);
    }
}

// ---- Records ----

const char16_t* DrDbPolyline::GetTypeName() const { return u"Polyline"; }

bool DrDbPolyline::WriteToStream(CWvStream& stream) {
    if (!WriteBase(stream)) return false;
    // The arc flag is derived from the vertices at the time of writing and goes into the record
    // alone. It has to be right, because the reader decides by the written flags which fields
    // follow.
    const uint32_t flags = HasArcValues() ? (m_plineFlags | kPlineArcValues) : (m_plineFlags & ~kPlineArcValues);
    stream.WriteInt32(int32_t(flags));
    stream.WriteByte(uint8_t(m_fitKind));
    if (flags & kPlineConstWidth) stream.WriteDouble(m_constWidth);
    if (m_fitKind == kPlineFitSpline && (flags & kPlineStartVector)) stream.WriteDouble(m_startVector);
    if (m_fitKind == kPlineFitSpline && (flags & kPlineEndVector)) stream.WriteDouble(m_endVector);
    if (m_fitKind == kPlineFitRound && (flags & kPlineCommonRadius)) stream.WriteDouble(m_commonRadius);
    stream.WriteInt32(int32_t(m_count));
    // A constant width is stored once in the head of the record, so pairs per vertex are written
    // just for varying widths.
    const bool widths = (flags & kPlineWidths) && !(flags & kPlineConstWidth);
    for (DrVertex* v = GetFirstVertex(); v; v = v->Next()) {
        stream.WriteDouble(v->x);
        stream.WriteDouble(v->y);
        stream.WriteDouble(v->z);
        if (flags & kPlineArcValues) stream.WriteDouble(v->arc);
        if (widths) {
            stream.WriteDouble(v->startWidth);
            stream.WriteDouble(v->endWidth);
        }
    }
    return !stream.HasError();
}

bool DrDbPolyline::ReadFromStream(CWvStream& stream) {
    if (!ReadBase(stream)) return false;
    ClearVertices();
    const int32_t version = stream.m_fileVersion;
    m_plineFlags = uint32_t(stream.ReadInt32());
    m_fitKind = int32_t(int8_t(stream.ReadByte()));
    // Files before this version hold three more doubles here; they are read and dropped to keep
    // the stream in position.
    if (version < kVersionNoSpareDoubles) {
        stream.ReadDouble();
        stream.ReadDouble();
        stream.ReadDouble();
    }
    // Older records have one elevation for the whole polyline, newer ones a z with each vertex, so
    // exactly one of the two is read.
    if (version < kVersionEntElevation) SetElevation(stream.ReadDouble());
    m_constWidth = m_startVector = m_endVector = m_commonRadius = 0.0;
    if (m_plineFlags & kPlineConstWidth) m_constWidth = stream.ReadDouble();
    if (m_fitKind == kPlineFitSpline && (m_plineFlags & kPlineStartVector)) m_startVector = stream.ReadDouble();
    if (m_fitKind == kPlineFitSpline && (m_plineFlags & kPlineEndVector)) m_endVector = stream.ReadDouble();
    if (m_fitKind == kPlineFitRound && (m_plineFlags & kPlineCommonRadius)) m_commonRadius = stream.ReadDouble();
    const int32_t n = stream.ReadInt32();
    if (stream.HasError()) return false;
    // Fewer than two vertices make no drawable polyline. It is marked erased, but reading goes on
    // so that the stream ends up at the end of the record.
    if (n < 2) SetErased(true);
    const bool arcs = m_plineFlags & kPlineArcValues;
    const bool widths = (m_plineFlags & kPlineWidths) && !(m_plineFlags & kPlineConstWidth);
    const bool vertexFlags = version < kVersionNoVertexFlags && (m_plineFlags & kPlineVertexFlags);
    // AddVertex adjusts the width flags as vertices arrive. The flags of the file are put back
    // after the loop, since they describe the record as it was stored.
    const uint32_t savedFlags = m_plineFlags;
    const uint8_t building = m_building;
    m_building = 1;  // vertices read from a file are not undo steps
    // Each vertex is read before it is built, so a damaged count ends with
    // the bytes the stream holds instead of allocating by the count.
    for (int32_t i = 0; i < n && !stream.HasError(); ++i) {
        DrVertex v;
        v.x = stream.ReadDouble();
        v.y = stream.ReadDouble();
        if (version >= kVersionEntElevation) v.z = stream.ReadDouble();
        if (arcs) {
            v.arc = stream.ReadDouble();
            if ((m_fitKind == kPlineFitBulge || m_fitKind == kPlineFitRound) && std::fabs(v.arc) < kArcReadTolerance)
                v.arc = 0.0;
        }
        if (widths) {
            v.startWidth = stream.ReadDouble();
            v.endWidth = stream.ReadDouble();
        } else if (m_plineFlags & kPlineConstWidth) {
            v.startWidth = v.endWidth = m_constWidth;
        }
        if (vertexFlags) v.flags = stream.ReadByte() != 0 ? 1 : 0;
        if (stream.HasError()) break;
        DrVertex* added = AddVertex(v.GetPoint(), v.arc, v.startWidth, v.endWidth);
        if (!added) break;
        // AddVertex takes just the position, the arc value and the widths, so the elevation and
        // the flag are set on the vertex it returns.
        added->z = v.z;
        added->flags = v.flags;
    }
    m_building = building;
    m_plineFlags = savedFlags;
    if (m_fitKind == kPlineFitRound && (m_plineFlags & kPlineCommonRadius))
        for (DrVertex* v = GetFirstVertex(); v; v = v->Next()) v->arc = m_commonRadius;
    // A negative count, or a list shorter than the count promised, marks the stream as failed
    // instead of passing on a partial polyline.
    if (n < 0 || m_count != uint32_t(n)) {
        stream.SetError();
        return false;
    }
    SetFlag(kEntFlagClosed, IsClosed());
    // For closed splines of older files both closed flags are cleared first, so that SetClosed
    // does not return early and adds the closing vertex and tangent where needed.
    if (version < kVersionSplineClosedFlag && m_fitKind == kPlineFitSpline && IsClosed()) {
        SetFlag(kEntFlagClosed, false);
        m_plineFlags &= ~kPlineClosed;
        SetClosed(true);
    }
    // Two vertices without arcs would be closed by going back over the same line, so the polyline
    // is opened.
    if (m_fitKind == kPlineFitBulge && IsClosed() && m_count == 2 && !arcs) {
        SetFlag(kEntFlagClosed, false);
        m_plineFlags &= ~kPlineClosed;
        if (GetLastVertex()) GetLastVertex()->arc = 0.0;
    }
    MarkRegen();
    return !stream.HasError();
}

DrDbEntity* DrDbPolyline::CloneInto(const DrCreateContext& at) {
    auto* pl = static_cast<DrDbPolyline*>(AddEntityToBlock(at.block, new DrDbPolyline(at.block, 0)));
    if (!pl) return nullptr;
    for (DrVertex* v = GetFirstVertex(); v; v = v->Next()) pl->AppendVertexCopy(*v);
    // These fields follow the vertices because linking a vertex resets the length and area and can
    // alter the width flags. They are assigned directly: SetFitType could clear the arc values,
    // and SetClosed could add a vertex the source does not have.
    pl->m_plineFlags = m_plineFlags;
    pl->m_constWidth = m_constWidth;
    pl->m_fitKind = m_fitKind;
    pl->m_startVector = m_startVector;
    pl->m_endVector = m_endVector;
    pl->m_commonRadius = m_commonRadius;
    pl->m_length = m_length;
    pl->m_area = m_area;
    pl->m_clockwise = m_clockwise;
    // Not reported: the caller of a clone reports it, as for every class.
    return pl;
}
