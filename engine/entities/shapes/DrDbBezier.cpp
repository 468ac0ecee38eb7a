/*
 * Implements a curve entity made of a list of vertices, each with an incoming and an outgoing
 * handle stored as length and angle. GetPoints turns the spans into points in the shared
 * tessellation buffer, and TessellateWith passes them on to a display buffer for drawing,
 * measuring and hit tests. Changes to the vertex list clear the stored length and area, which
 * Regen computes again together with the extents and the turning sense. The stream, snapshot and
 * undo functions address vertices by their order in the list, so that order and m_count must stay
 * in step.
 */
#include "entities/shapes/DrDbBezier.h"

#include <algorithm>
#include <cmath>

#include "base/CWvStream.h"
#include "database/entity/CDispBuffer.h"
#include "database/entity/DrDbBlock.h"
#include "database/drawing/DrDrawing.h"
#include "database/drawing/DrDrawingSettings.h"
#include "database/props/DrPropRowDef.h"
#include "database/props/DrPropValue.h"
#include "database/entity/DrSelSet.h"
#include "database/undo/DrUndoList.h"
#include "database/aids/DrSelSettings.h"
#include "entities/basic/DrPropTable.h"
#include "entities/shapes/ShapeEntityKit.h"
#include "geometry/CGeInsXform.h"
#include "geometry/GeAngle.h"
#include "geometry/TessBuffer.h"
#include "geometry/Tessellation.h"
#include "base/SnapshotBytes.h"
#include "database/entity/DrEntPropIds.h"
#include "database/entity/DrEntityCreate.h"

namespace {
DrDbEntity* CreateBezier(DrDbBlock* block) { return new DrDbBezier(block, 0); }
}  // namespace

void RegisterBezierClass() { RegisterEntityClass(kEntBezier, &CreateBezier); }

// 0 sets the incoming handle and 1 the outgoing one; another value changes nothing.
void DrBezVertex::SetHandle(int which, double length, double angle) {
    if (which == 0) {
        inLength = length;
        inAngle = angle;
    } else if (which == 1) {
        outLength = length;
        outAngle = angle;
    }
}
// Both handle angles are measured at the vertex towards its control point, not along the curve. A
// vertex at (1,1) with length 2 and angle 0 has its control at (3,1); with length 0 the control is
// the vertex itself.
CGePoint DrBezVertex::InControl() const {
    return {point.x + inLength * std::cos(inAngle), point.y + inLength * std::sin(inAngle)};
}
CGePoint DrBezVertex::OutControl() const {
    return {point.x + outLength * std::cos(outAngle), point.y + outLength * std::sin(outAngle)};
}

DrDbBezier::DrDbBezier(DrDbBlock* block, uint64_t id) : DrTableEntity(block, id, kEntBezier) {}
DrDbBezier::~DrDbBezier() = default;

// Length and area drop to 0 until the next Regen. A null v leaves the current vertex as it is.
void DrDbBezier::VerticesChanged(DrBezVertex* v) {
    MarkRegen();
    m_length = 0.0;
    m_area = 0.0;
    if (v) m_current = v;
}

DrBezVertex* DrDbBezier::AddVertex(const CGePoint& p, double inLength, double inAngle, double outLength,
                                   double outAngle) {
    auto* v = new DrBezVertex();
    v->point = p;
    v->inLength = inLength;
    v->inAngle = inAngle;
    v->outLength = outLength;
    v->outAngle = outAngle;
    // The list takes the vertex over when Add succeeds; on refusal it is still ours to delete, and
    // m_count is not raised.
    if (!m_vertices.Add(v)) {
        delete v;
        return nullptr;
    }
    ++m_count;
    VerticesChanged(v);
    return v;
}

DrBezVertex* DrDbBezier::InsertVertex(DrBezVertex* before, const CGePoint& p, double inLength, double inAngle,
                                      double outLength, double outAngle) {
    auto* v = new DrBezVertex();
    v->point = p;
    v->inLength = inLength;
    v->inAngle = inAngle;
    v->outLength = outLength;
    v->outAngle = outAngle;
    if (!m_vertices.InsertBefore(before, v)) {
        delete v;
        return nullptr;
    }
    ++m_count;
    VerticesChanged(v);
    return v;
}

// The list is searched for v before v is read, so a pointer that is not one of this curve's
// vertices is refused without being followed.
bool DrDbBezier::DeleteVertex(DrBezVertex* v) {
    if (!v) return false;
    bool inList = false;
    for (DrBezVertex* w = GetFirstVertex(); w; w = w->Next()) inList |= (w == v);
    if (!inList) return false;
    if (v == m_current) {
        // The current vertex moves to the previous one, or to the next when the first is deleted,
        // before v is freed. When there is neither, the deletion is refused.
        DrBezVertex* other = v->Prev() ? v->Prev() : v->Next();
        if (!other) return false;
        m_current = other;
    }
    if (!m_vertices.Delete(v)) return false;
    --m_count;
    m_length = 0.0;
    m_area = 0.0;
    // A single vertex encloses nothing, so the closed state is taken back in both places that hold
    // it.
    if (m_count == 1) {
        SetFlag(kEntFlagClosed, false);
        m_curveFlags &= ~1;
    }
    MarkRegen();
    return true;
}

// Null for a negative index and for one at or past the end.
DrBezVertex* DrDbBezier::GetVertex(int32_t index) const {
    if (index < 0) return nullptr;
    DrBezVertex* v = GetFirstVertex();
    for (int32_t i = 0; v && i < index; ++i) v = v->Next();
    return v;
}

bool DrDbBezier::InsertVertexBefore(int32_t index, const CGePoint& position) {
    return InsertVertex(GetVertex(index), position, 0.0, 0.0, 0.0, 0.0) != nullptr;
}

bool DrDbBezier::DeleteVertexAt(int32_t index) { return DeleteVertex(GetVertex(index)); }

void DrDbBezier::SetClosed(bool on) {
    // The closed state is held in the entity flag and in bit 0 of m_curveFlags. The second is
    // changed, and a regeneration asked for, just when IsClosed still disagrees after the flag is
    // set.
    SetFlag(kEntFlagClosed, on);
    if (IsClosed() != on) {
        m_curveFlags = on ? (m_curveFlags | 1) : (m_curveFlags & ~1);
        MarkRegen();
    }
}

// Fills the shared tessellation buffer in the curve's own coordinates; the points last until the
// next user of that buffer. chain serves here to choose the segment count and does not move the
// points. No span is built from the last vertex back to the first, even for a closed curve;
// TessellateWith passes closure on through the part's kind.
uint64_t DrDbBezier::GetPoints(const CGeInsXform* chain, int32_t countRequest, double step) const {
    CGeTessBuffer& tb = TessBuffer();
    uint64_t count = 0;
    const DrDrawing* drawing = GetDrawing();
    const int32_t splineDefault = drawing ? std::clamp(drawing->GetSettings().splineResolution, 3, 50) : 20;
    for (DrBezVertex* v = GetFirstVertex(); v && count < CGeTessBuffer::kCapacity; v = v->Next()) {
        tb.points[count++] = v->point;
        DrBezVertex* w = v->Next();
        if (!w) break;
        CGePoint cp[4];
        int n = 0;
        cp[n++] = v->point;
        // A handle of length 0 adds no control point, so n picks the span's form: 2 is straight, 3
        // quadratic and 4 cubic. With an outgoing length of 5 and an incoming length of 0, n is 3.
        if (v->outLength > 0.0) cp[n++] = v->OutControl();
        if (w->inLength > 0.0) cp[n++] = w->InControl();
        cp[n++] = w->point;
        if (n == 2) continue;
        const uint64_t segments = GetCurveSegmentCount(n, cp[0], cp[1], cp[2], cp[3], chain, countRequest, step,
                                                       splineDefault);
        // A span of fewer than two segments needs no points in between: its start is already
        // stored and its end is added by the next round.
        if (segments < 2) continue;
        // A span that would overflow the buffer is drawn straight.
        if (n == 3) AppendQuadraticBezierPoints(cp[0], cp[1], cp[2], segments, count);
        else AppendCubicBezierPoints(cp[0], cp[1], cp[2], cp[3], segments, count);
    }
    tb.count = count;
    return count;
}

void DrDbBezier::TessellateWith(CDispBuffer& buffer, int32_t countRequest, double step, const CGeInsXform* chain) {
    const uint64_t n = GetPoints(chain, countRequest, step);
    if (n < 2) return;
    // Room for all the points and one more part is checked before anything is added, so a curve
    // that does not fit is left out whole.
    if (!buffer.m_points || buffer.m_pointCount + int64_t(n) > buffer.m_pointCapacity ||
        buffer.m_partCount + 1 > buffer.m_partCapacity)
        return;
    uint8_t kind = 0;
    if (IsClosed()) {
        kind = 1;
        // The fill flag has an effect just on a closed curve; whether it has a width then picks
        // between the two filled kinds.
        if (HasFlag(kEntFlagFilled)) kind = GetWidth() == 0 ? 7 : 15;
    }
    const int64_t first = buffer.m_pointCount;
    if (!buffer.AddPoints(TessBuffer().points, n, kind)) return;
    if (chain) {
        // Just the points added by this call are transformed; those before first belong to parts
        // already in the buffer.
        for (int64_t i = first; i < buffer.m_pointCount; ++i) ApplyInsXform(buffer.m_points[i], chain);
    }
}

void DrDbBezier::Tessellate(CDispBuffer& buffer) {
    TessellateWith(buffer, buffer.m_curveResolution, buffer.m_viewScale, buffer.m_chain);
}

double DrDbBezier::Regen() {
    ClearRegenMark();
    CDispBuffer& b = ShpScratchBuffer();
    b.Clear();
    // Measured without a chain, so length, area and extents are in the curve's own coordinates and
    // do not depend on the view.
    TessellateWith(b, 30, 0.0, nullptr);
    m_length = b.GetLength();
    m_area = b.GetArea();
    // The sum is minus twice the signed area of the polygon through the vertices, with the ends
    // joined and the handles ignored. The square (0,0), (1,0), (1,1), (0,1) runs counterclockwise:
    // its terms are 0, -1, -1 and 0, so the sum is -2 and m_clockwise becomes 0.
    double sum = 0.0;
    for (DrBezVertex* v = GetFirstVertex(); v; v = v->Next()) {
        const DrBezVertex* prev = v->Prev() ? v->Prev() : static_cast<DrBezVertex*>(m_vertices.GetTail());
        const DrBezVertex* next = v->Next() ? v->Next() : GetFirstVertex();
        sum += v->point.x * (prev->point.y - next->point.y);
    }
    m_clockwise = sum > 0.0 ? 1 : 0;
    CGeRect r;
    // With fewer than two vertices the buffer stays empty and the default rectangle goes to
    // SetExtents.
    if (b.m_pointCount > 0) b.GetExtents(r);
    return SetExtents(r);
}

bool DrDbBezier::HitRect(const CGeRect& rect, bool crossing, bool insideFill) {
    const CGeRect& e = GetExtents();
    // A curve whose extents lie wholly in the rectangle is hit in either mode, without
    // tessellating.
    if (e.xmin >= rect.xmin && e.xmax <= rect.xmax && e.ymin >= rect.ymin && e.ymax <= rect.ymax) return true;
    if (!e.Overlaps(rect)) return false;
    CDispBuffer& b = ShpScratchBuffer();
    b.Clear();
    const DrSelSettings& sel = SelSettings();
    if (insideFill && IsClosed() && sel.pickInPolygon) {
        const CGePoint c = rect.GetCenter();
        // The centre of the rectangle is the picked point; checking it against the extents first
        // spares the tessellation for points that can't be inside.
        if (c.x > e.xmin && c.x < e.xmax && c.y > e.ymin && c.y < e.ymax &&
            (!sel.pickInFilledPolygonOnly || HasFlag(kEntFlagFilled))) {
            TessellateWith(b, 10, 0.0, nullptr);
            if (b.ContainsPoint(c, true, true) != 0) return true;
        }
    }
    // Without crossing the whole curve has to lie inside, and that was already ruled out above.
    if (!crossing) return false;
    // The coarse outline of the fill test, when one was made, is tried first. A miss there does
    // not settle the matter, so the outline is built again at the other resolution below.
    if (b.m_partCount > 0 && b.IntersectsRect(rect)) return true;
    b.Clear();
    // No pick step size is kept yet: the drawing's spline resolution.
    TessellateWith(b, 0, 0.0, nullptr);
    return b.IntersectsRect(rect);
}

// Writes six doubles, 48 bytes, per vertex and no count: three vertices need a buffer of 144
// bytes, which the caller must provide.
void DrDbBezier::GetGeometry(uint8_t* buffer) const {
    if (!buffer) return;
    uint8_t* p = buffer;
    for (DrBezVertex* v = GetFirstVertex(); v; v = v->Next()) {
        SnapPutDoubles(p, {v->point.x, v->point.y, v->inLength, v->inAngle, v->outLength, v->outAngle});
    }
}

// The number of vertices is taken from the list, not the buffer, so it must be the same as when
// GetGeometry wrote the snapshot. The order of the six values must match too.
void DrDbBezier::SetGeometry(const uint8_t* buffer) {
    if (!buffer) return;
    const uint8_t* p = buffer;
    for (DrBezVertex* v = GetFirstVertex(); v; v = v->Next()) {
        SnapGetDoubles(p, {&v->point.x, &v->point.y, &v->inLength, &v->inAngle, &v->outLength, &v->outAngle});
    }
}

// Grip i is vertex i; the handles have no grips of their own.
bool DrDbBezier::GetGripPoint(int index, DrGrip& grip) {
    int i = 0;
    for (DrBezVertex* v = GetFirstVertex(); v; v = v->Next(), ++i) {
        if (i == index) {
            grip.kind = kGripSquare;
            grip.point = v->point;
            grip.refPoint = v->point;
            return true;
        }
    }
    return false;
}

bool DrDbBezier::MoveGrip(int index, const CGePoint& point, uint32_t) {
    if (index < 0 || uint32_t(index) >= m_count) return false;
    DrBezVertex* v = GetFirstVertex();
    for (int i = 0; i < index && v; ++i) v = v->Next();
    if (!v) return false;
    if (point.x != v->point.x || point.y != v->point.y) {
        const CGePoint old = v->point;
        v->point = point;
        if (!EntRecordsNothing(this)) {
            // Each changed coordinate is reported on its own with the vertex index, under the ids
            // that RestoreUndoProp accepts.
            if (old.x != point.x) ReportPropDouble(*this, 10001, old.x, point.x, index);
            if (old.y != point.y) ReportPropDouble(*this, 10002, old.y, point.y, index);
            MarkRegen();
        }
    }
    // A grip drag always ends here.
    MarkRegen();
    UpdateHatchesBoundedBy(this);
    return true;
}

void DrDbBezier::Move(double dx, double dy) {
    for (DrBezVertex* v = GetFirstVertex(); v; v = v->Next()) {
        v->point.x += dx;
        v->point.y += dy;
    }
    if (!EntRecordsNothing(this)) UpdateHatchesBoundedBy(this);
}

void DrDbBezier::Scale(const CGePoint* base, double sx, double sy) {
    const CGePoint b = base ? *base : CGePoint{};
    // Handles keep their angles, so one factor has to serve for their lengths: the smaller
    // magnitude when the two differ. With sx = 2 and sy = 3, a handle of length 5 becomes 10.
    const double k = sx == sy ? std::fabs(sx) : std::min(std::fabs(sx), std::fabs(sy));
    for (DrBezVertex* v = GetFirstVertex(); v; v = v->Next()) {
        v->point = {b.x + (v->point.x - b.x) * sx, b.y + (v->point.y - b.y) * sy};
        v->inLength *= k;
        v->outLength *= k;
    }
    if (!EntRecordsNothing(this)) UpdateHatchesBoundedBy(this);
}

double DrDbBezier::Rotate(const CGePoint* base, double angle) {
    const CGePoint b = base ? *base : CGePoint{};
    for (DrBezVertex* v = GetFirstVertex(); v; v = v->Next()) {
        RotatePoint(v->point, b, angle);
        // Handle angles are absolute, not relative to the curve, so they have to turn along with
        // the points.
        v->inAngle = NormalizeAngle(v->inAngle + angle);
        v->outAngle = NormalizeAngle(v->outAngle + angle);
    }
    if (!EntRecordsNothing(this)) UpdateHatchesBoundedBy(this);
    return angle;
}

void DrDbBezier::Mirror(const CGeLine& line) {
    // Points are reflected; a handle direction a becomes 2 * axis - a.
    const double axis = ::GetAngle(line.Start(), line.End());
    // With the axis at 90 degrees, a handle at 30 becomes 2 * 90 - 30 = 150. Lengths stay, as a
    // reflection keeps distances.
    for (DrBezVertex* v = GetFirstVertex(); v; v = v->Next()) {
        MirrorPoint(v->point, line);
        v->inAngle = NormalizeAngle(2.0 * axis - v->inAngle);
        v->outAngle = NormalizeAngle(2.0 * axis - v->outAngle);
    }
    MarkRegen();
    if (!EntRecordsNothing(this)) UpdateHatchesBoundedBy(this);
}

// ReadFromStream relies on this order: the base part, the curve flags, the vertex count, then six
// doubles per vertex.
bool DrDbBezier::WriteToStream(CWvStream& s) {
    if (!WriteBase(s)) return false;
    s.WriteInt32(m_curveFlags);
    s.WriteInt32(int32_t(m_count));
    for (DrBezVertex* v = GetFirstVertex(); v; v = v->Next()) {
        s.WriteDouble(v->point.x);
        s.WriteDouble(v->point.y);
        s.WriteDouble(v->inLength);
        s.WriteDouble(v->inAngle);
        s.WriteDouble(v->outLength);
        s.WriteDouble(v->outAngle);
    }
    return !s.HasError();
}

bool DrDbBezier::ReadFromStream(CWvStream& s) {
    if (!ReadBase(s)) return false;
    m_curveFlags = s.ReadInt32();
    const int32_t n = s.ReadInt32();
    if (s.HasError()) return false;
    // A negative count names no vertices: the record is damaged.
    if (n < 0) {
        s.SetError();
        return false;
    }
    // A curve of no or one vertex has nothing to draw and is marked erased, but its vertex is
    // still read so that the stream ends up behind the record.
    if (n <= 1) SetErased(true);
    for (int32_t i = 0; i < n; ++i) {
        CGePoint p;
        p.x = s.ReadDouble();
        p.y = s.ReadDouble();
        const double inLength = s.ReadDouble(), inAngle = s.ReadDouble();
        const double outLength = s.ReadDouble(), outAngle = s.ReadDouble();
        // Stop at the end of the bytes: no vertices beyond what the stream holds.
        if (s.HasError()) break;
        AddVertex(p, inLength, inAngle, outLength, outAngle);
    }
    // Fewer vertices than announced, because the stream ended or the list refused one, fail the
    // read. The comparison expects the entity to have had no vertices before.
    if (m_count != uint32_t(n)) {
        s.SetError();
        return false;
    }
    return !s.HasError();
}

DrDbEntity* DrDbBezier::CloneInto(const DrCreateContext& at) {
    // A shape's reader takes no curves of this class, so a clone never goes
    // into a shape being assembled: it is added to the block.
    auto* copy = new DrDbBezier(at.block, 0);
    for (DrBezVertex* v = GetFirstVertex(); v; v = v->Next())
        copy->AddVertex(v->point, v->inLength, v->inAngle, v->outLength, v->outAngle);
    // Set directly after the vertices, as AddVertex does not touch these flags.
    copy->m_curveFlags = m_curveFlags;
    if (!AddEntityToBlock(at.block, copy)) return nullptr;
    // Not reported: the caller of a clone reports it, as for every class.
    copy->MarkRegen();
    return copy;
}

bool DrDbBezier::GetPropRow(int row, DrPropRowDef& def) {
    if (row == 0) {
        def.SetHeading(u"PROP_BEZIER", 0);
        return true;
    }
    if (row == 1) {
        // The id 5302 is also the key of the entry in kProps, so the two must be changed together.
        def.Set(5302, 8, u"PROP_PLINE_CLOSED", 0);
        def.SetChoiceTexts(u"PROP_NO", u"PROP_YES", u"");
        return true;
    }
    return false;
}

const DrPropEntry<DrDbBezier> DrDbBezier::kProps[] = {
    {5302, DrPropForm::kFlag, [](DrDbBezier& b) { return b.IsClosed() ? 1.0 : 0.0; }, nullptr, kPropRowNoText},
};

// Generates the base class's members for this type in this file, where kProps is defined.
template class DrTableEntity<DrDbBezier>;

bool DrDbBezier::RestoreUndoProp(int32_t propId, const DrUndoValue& v, int32_t index) {
    // Just the two coordinates that MoveGrip reports can be restored; other ids are left
    // unhandled.
    if (propId != 10001 && propId != 10002) return false;
    if (index < 0 || uint32_t(index) >= m_count) return false;
    DrBezVertex* vertex = GetFirstVertex();
    for (int32_t i = 0; i < index && vertex; ++i) vertex = vertex->Next();
    if (!vertex) return false;
    // The coordinate not named by propId keeps its present value, so x and y are undone
    // independently. Going through MoveGrip reports the change again with old and new exchanged,
    // unless nothing is being recorded, and also updates the hatches.
    CGePoint p = vertex->point;
    (propId == 10001 ? p.x : p.y) = v.d;
    // The vertex grips are numbered as the vertices.
    return MoveGrip(index, p, 0);
}
