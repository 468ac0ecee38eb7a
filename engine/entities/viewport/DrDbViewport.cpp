/*
 * Describes a rectangle on paper through which a scaled and rotated piece of the model is seen,
 * with optional layer settings that hold in this viewport alone. Edits open a DrRecordedChange,
 * alter the fields and finish in Apply, which records the differences and, where asked, lets the
 * attached DrActVport recompute itself. The view is a model centre, a scale in model units per
 * paper unit and an angle; the conversions and the model frame are derived from these and the
 * paper rectangle. Layer queries look in the viewport's own list first and fall back to the layer.
 * Reading converts older view layouts to centre and scale.
 */
#include "entities/viewport/DrDbViewport.h"

#include <algorithm>
#include <cmath>

#include "base/CWvStream.h"
#include "base/ObjectId.h"
#include "database/entity/CDispBuffer.h"
#include "database/entity/DrDbBlock.h"
#include "database/tables/DrDbLayer.h"
#include "database/drawing/DrDrawing.h"
#include "database/drawing/DrDrawingFileFormat.h"
#include "database/entity/DrSelSet.h"
#include "database/undo/DrUndoList.h"
#include "entities/basic/DrBasicCreate.h"
#include "database/undo/DrEntReport.h"
#include "entities/viewport/DrActVport.h"
#include "entities/viewport/DrDbCamera.h"
#include "entities/viewport/DrVportCmd.h"
#include "entities/viewport/DrVpLayer.h"
#include "geometry/CGeInsXform.h"
#include "geometry/CGeLine.h"
#include "geometry/CGePolyline.h"
#include "geometry/GeAngle.h"
#include "base/SnapshotBytes.h"
#include "database/entity/DrEntityCreate.h"
#include "database/undo/DrRecordedChange.h"

namespace {

// Files of the first readable version give the view as centre and height.
constexpr int32_t kLastVersionViewHeight = kMinReadVersion;

DrDbEntity* CreateViewport(DrDbBlock* block) { return new DrDbViewport(block, 0); }

}  // namespace

// Single entry point for this folder: the camera class is registered along with the viewport.
void RegisterViewportEntities() {
    RegisterEntityClass(kEntViewport, &CreateViewport);
    RegisterCameraClass();
}

DrDbViewport::DrDbViewport(DrDbBlock* block, uint64_t id) : DrDbBoundedEntity(block, id, kEntViewport) {}

DrDbViewport::~DrDbViewport() {
    // The layer redirect and the model-space record must never outlive the
    // viewport (its drawing may be going away with it).
    EndLayerRedirectFor(this);
    // The member is cleared before the calls, so any code they lead back into this viewport finds
    // no record to update. Detach comes before Remove to cut the record's tie to this object
    // first.
    if (m_actVport) {
        DrActVport* record = m_actVport;
        m_actVport = nullptr;
        record->Detach();
        record->Remove();
    }
}

// ---- Change reports ----

const DrRecordedFields<DrDbViewport> DrDbViewport::kRecorded{{
    {kPropLeft, [](const DrDbViewport& v) { return v.m_left; }},
    {kPropBottom, [](const DrDbViewport& v) { return v.m_bottom; }},
    {kPropRight, [](const DrDbViewport& v) { return v.m_right; }},
    {kPropTop, [](const DrDbViewport& v) { return v.m_top; }},
    {kPropCenterX, [](const DrDbViewport& v) { return v.m_center.x; }},
    {kPropCenterY, [](const DrDbViewport& v) { return v.m_center.y; }},
    {kPropScale, [](const DrDbViewport& v) { return v.m_scale; }},
    {kPropAngle, [](const DrDbViewport& v) { return v.m_angle; }},
}};

// Keeps left <= right and bottom <= top after an edit that may cross them. If the right edge of a
// 0-100 rectangle is set to -10, the result is -10 to 0 and not a negative width.
void DrDbViewport::Normalize() {
    if (m_left > m_right) std::swap(m_left, m_right);
    if (m_bottom > m_top) std::swap(m_bottom, m_top);
}

// Call it once the fields hold their final values, after Normalize, since Record takes what is
// there at that moment. With update false the attached record keeps its last computed state.
void DrDbViewport::Apply(DrRecordedChange<DrDbViewport>& change, bool update) {
    change.Record();
    if (update) UpdateActVport();
}

// A viewport without an attached record needs no update, so null is an ordinary case here.
void DrDbViewport::UpdateActVport() {
    if (m_actVport) m_actVport->Compute();
}

// ---- Rectangle ----

void DrDbViewport::SetLeft(double x) {
    DrRecordedChange change(*this);
    // The width is taken before the left edge is overwritten, so the rectangle moves whole.
    // SetRight, by contrast, moves one edge and so changes the width.
    const double w = m_right - m_left;
    m_left = x;
    m_right = x + w;
    Normalize();
    Apply(change, true);
}

void DrDbViewport::SetBottom(double y) {
    DrRecordedChange change(*this);
    const double h = m_top - m_bottom;
    m_bottom = y;
    m_top = y + h;
    Normalize();
    Apply(change, true);
}

void DrDbViewport::SetRight(double x) {
    DrRecordedChange change(*this);
    m_right = x;
    Normalize();
    Apply(change, true);
}

void DrDbViewport::SetTop(double y) {
    DrRecordedChange change(*this);
    m_top = y;
    Normalize();
    Apply(change, true);
}

void DrDbViewport::SetWidth(double w) {
    DrRecordedChange change(*this);
    // A width that is not above 0, or a NaN, leaves the rectangle as it is, though Apply still
    // runs and recomputes the attached record.
    if (w > 0.0) m_right = m_left + w;
    Apply(change, true);
}

void DrDbViewport::SetHeight(double h) {
    DrRecordedChange change(*this);
    if (h > 0.0) m_top = m_bottom + h;
    Apply(change, true);
}

void DrDbViewport::SetRect(const CGePoint& a, const CGePoint& b) {
    DrRecordedChange change(*this);
    m_left = a.x;
    m_bottom = a.y;
    m_right = b.x;
    m_top = b.y;
    Apply(change, true);
}

// ---- View ----

void DrDbViewport::SetView(const CGePoint& centre, double scale, double angle) {
    DrRecordedChange change(*this);
    m_center = centre;
    if (scale > 0.0) m_scale = scale;
    m_angle = NormalizeAngle(angle);
    Apply(change, true);
}

void DrDbViewport::SetViewCenterX(double x) {
    DrRecordedChange change(*this);
    m_center.x = x;
    Apply(change, true);
}

void DrDbViewport::SetViewCenterY(double y) {
    DrRecordedChange change(*this);
    m_center.y = y;
    Apply(change, true);
}

// Unlike SetViewCenterX and SetViewCenterY, this leaves the attached record alone; a caller that
// needs it current has to update it.
void DrDbViewport::SetViewCenter(const CGePoint& centre) {
    DrRecordedChange change(*this);
    m_center = centre;
    Apply(change, false);
}

void DrDbViewport::SetViewScale(double scale, bool update) {
    // ModelToPaper divides by the scale, so zero, negative and NaN values are turned away before
    // anything is recorded.
    if (!(scale > 0.0)) return;
    DrRecordedChange change(*this);
    m_scale = scale;
    Apply(change, update);
}

void DrDbViewport::SetViewAngle(double angle, bool update) {
    DrRecordedChange change(*this);
    m_angle = angle;
    Apply(change, update);
}

// Takes the offset from the paper centre, scales it, turns it back by the view angle and adds the
// model centre. With paper centre (50, 35), model centre (1000, 500), scale 10 and angle 0, paper
// point (60, 35) gives (1100, 500).
CGePoint DrDbViewport::PaperToModel(const CGePoint& paper) const {
    const CGePoint pc = GetPaperCenter();
    CGePoint d{(paper.x - pc.x) * m_scale, (paper.y - pc.y) * m_scale};
    RotatePoint(d, CGePoint{}, -m_angle);
    return {m_center.x + d.x, m_center.y + d.y};
}

// Exact reverse of PaperToModel: divides by the scale and turns by the positive angle. A change to
// one must be mirrored in the other, or points will not come back to where they started.
CGePoint DrDbViewport::ModelToPaper(const CGePoint& model) const {
    const CGePoint pc = GetPaperCenter();
    CGePoint d{(model.x - m_center.x) / m_scale, (model.y - m_center.y) / m_scale};
    RotatePoint(d, CGePoint{}, m_angle);
    return {pc.x + d.x, pc.y + d.y};
}

// Corners of the visible model area, in the order lower left, upper left, upper right, lower right
// before turning. A 100 by 70 rectangle at scale 10 reaches 500 and 350 model units from the
// centre; the turn by the negative angle matches PaperToModel.
void DrDbViewport::GetFrameCorners(CGePoint out[4]) const {
    const double w = (m_right - m_left) * m_scale / 2.0, h = (m_top - m_bottom) * m_scale / 2.0;
    const double c = m_center.x, d = m_center.y;
    out[0] = {c - w, d - h};
    out[1] = {c - w, d + h};
    out[2] = {c + w, d + h};
    out[3] = {c + w, d - h};
    for (int i = 0; i < 4; ++i) RotatePoint(out[i], m_center, -m_angle);
}

// Upright box around the turned corners, so for a turned view it covers more than is visible. With
// half sizes 500 and 350 at 45 degrees, it reaches about 601 units each way.
void DrDbViewport::GetFrame(CGeRect& out) const {
    CGePoint p[4];
    GetFrameCorners(p);
    out = {p[0].x, p[0].y, p[0].x, p[0].y};
    for (int i = 1; i < 4; ++i) {
        out.xmin = std::min(out.xmin, p[i].x);
        out.ymin = std::min(out.ymin, p[i].y);
        out.xmax = std::max(out.xmax, p[i].x);
        out.ymax = std::max(out.ymax, p[i].y);
    }
}

// Gives the turned outline itself, where GetFrame gives its bounding box. The polyline is cleared
// first, so the caller may reuse one.
void DrDbViewport::GetModelFrame(CGePolyline& out) const {
    CGePoint p[4];
    GetFrameCorners(p);
    out.Clear();
    for (const CGePoint& q : p) out.AddVertex(q, 0, 0.0, nullptr);
    out.m_closed = true;
}

void DrDbViewport::SetFixedScale(bool on) {
    // Leaving early when nothing changes also makes !on the true old value for the report below.
    if (on == IsFixedScale()) return;
    SetFlag(kVportFlagFixedScale, on);
    ReportPropBool(*this, kPropFixedScale, !on, on);
}

// ---- Layer states ----

DrVpLayer* DrDbViewport::FindVpLayer(const DrDbLayer* layer) const {
    if (!layer) return nullptr;
    for (CWvObject* o = m_layers.GetHead(); o; o = o->m_next) {
        auto* state = static_cast<DrVpLayer*>(o);
        if (state->GetLayer() == layer) return state;
    }
    return nullptr;
}

// Starts a separate state for the layer. Returns null if the layer is null or the list already has
// an entry with its id, which keeps to one state per layer.
DrVpLayer* DrDbViewport::AddVpLayer(DrDbLayer* layer) {
    if (!layer || m_layers.FindById(layer->m_id)) return nullptr;
    return static_cast<DrVpLayer*>(m_layers.Add(new DrVpLayer(*layer)));
}

bool DrDbViewport::RemoveVpLayer(DrVpLayer* state) { return state && m_layers.Delete(state); }

// For a layer without a state the search gives null and the result is false. Once a state is gone,
// the getters answer with the layer's own values again.
bool DrDbViewport::RemoveLayerState(const DrDbLayer* layer) { return RemoveVpLayer(FindVpLayer(layer)); }

// The new state joins the list before it is read, so each failure path has to delete it from
// there.
bool DrDbViewport::ReadVpLayer(CWvStream& stream) {
    auto* state = new DrVpLayer();
    m_layers.Add(state);
    if (!state->Read(stream, GetDrawing())) {
        m_layers.Delete(state);
        return false;
    }
    // A second state of one layer (a damaged file) is dropped: a viewport
    // keeps at most one per layer.
    for (CWvObject* o = m_layers.GetHead(); o != state; o = o->m_next) {
        if (static_cast<DrVpLayer*>(o)->GetLayer() == state->GetLayer()) {
            // The state is gone after this, and the loop condition and step depend on it, so the
            // loop must be left at once. The result is still true, because the record was read in
            // full and the stream stands at the next one.
            m_layers.Delete(state);
            break;
        }
    }
    return true;
}

// The viewport's own state wins over the layer, even when it says the opposite. A null layer
// counts as off; the getters below answer 0 or null for it.
bool DrDbViewport::IsLayerOn(DrDbLayer* layer) const {
    if (const DrVpLayer* s = FindVpLayer(layer)) return s->IsOn();
    return layer && layer->IsOn();
}

int32_t DrDbViewport::GetLayerColor(DrDbLayer* layer) const {
    if (const DrVpLayer* s = FindVpLayer(layer)) return s->GetColor();
    return layer ? layer->GetColor() : 0;
}

int32_t DrDbViewport::GetLayerFillColor(DrDbLayer* layer) const {
    if (const DrVpLayer* s = FindVpLayer(layer)) return s->GetFillColor();
    return layer ? layer->GetFillColor() : 0;
}

DrDbTableRecord* DrDbViewport::GetLayerLinetype(DrDbLayer* layer) const {
    if (const DrVpLayer* s = FindVpLayer(layer)) return s->GetLinetype();
    return layer ? layer->GetLinetype() : nullptr;
}

// The same quantity goes by different names: width in the viewport's state, line weight in the
// layer.
int32_t DrDbViewport::GetLayerWidth(DrDbLayer* layer) const {
    if (const DrVpLayer* s = FindVpLayer(layer)) return s->GetWidth();
    return layer ? layer->GetLineWeight() : 0;
}

// Changes the viewport's state if there is one; otherwise the layer itself changes, and with it
// whatever else relies on that layer. No state is created here, so a setting meant for this
// viewport alone needs AddVpLayer first.
void DrDbViewport::SetLayerOn(DrDbLayer* layer, bool on) {
    if (DrVpLayer* s = FindVpLayer(layer)) s->SetOn(on);
    else if (layer) layer->SetOn(on);
}

void DrDbViewport::SetLayerColor(DrDbLayer* layer, int32_t color) {
    if (DrVpLayer* s = FindVpLayer(layer)) s->SetColor(color);
    else if (layer) layer->SetColor(color);
}

void DrDbViewport::SetLayerFillColor(DrDbLayer* layer, int32_t color) {
    if (DrVpLayer* s = FindVpLayer(layer)) s->SetFillColor(color);
    else if (layer) layer->SetFillColor(color);
}

void DrDbViewport::SetLayerLinetype(DrDbLayer* layer, DrDbTableRecord* linetype) {
    if (DrVpLayer* s = FindVpLayer(layer)) s->SetLinetype(linetype);
    else if (layer) layer->SetLinetype(linetype);
}

void DrDbViewport::SetLayerWidth(DrDbLayer* layer, int32_t width) {
    if (DrVpLayer* s = FindVpLayer(layer)) s->SetWidth(width);
    else if (layer) layer->SetLineWeight(width);
}

// ---- File record ----

bool DrDbViewport::WriteToStream(CWvStream& s) {
    if (!WriteBase(s)) return false;
    s.WriteDouble(m_left);
    s.WriteDouble(m_bottom);
    s.WriteDouble(m_right);
    s.WriteDouble(m_top);
    s.WriteDouble(m_center.x);
    s.WriteDouble(m_center.y);
    s.WriteDouble(m_scale);
    s.WriteDouble(m_angle);
    s.WriteInt32(m_layers.GetCount());
    for (CWvObject* o = m_layers.GetHead(); o; o = o->m_next) static_cast<DrVpLayer*>(o)->Write(s);
    return !s.HasError();
}

bool DrDbViewport::ReadFromStream(CWvStream& s) {
    if (!ReadBase(s)) return false;
    const int32_t v = s.m_fileVersion;
    const double x1 = s.ReadDouble(), y1 = s.ReadDouble(), x2 = s.ReadDouble(), y2 = s.ReadDouble();
    // Edges are sorted on reading, so a file with swapped corners still gives an ordered
    // rectangle.
    m_left = std::min(x1, x2);
    m_right = std::max(x1, x2);
    m_bottom = std::min(y1, y2);
    m_top = std::max(y1, y2);
    if (v >= kVersionView) {
        m_center.x = s.ReadDouble();
        m_center.y = s.ReadDouble();
        m_scale = s.ReadDouble();
    } else {
        // Older records hold an object id at this place. It is not used, but has to be read so
        // that the following values line up.
        ReadObjectId(s);
        double height = 0.0;
        if (v <= kLastVersionViewHeight) {
            m_center.x = s.ReadDouble();
            m_center.y = s.ReadDouble();
            height = s.ReadDouble();
        } else {
            // Files between the two layouts give the view as two model corners. The corners (0, 0)
            // and (1000, 700) yield centre (500, 350) and height 700; with a paper height of 70
            // the scale becomes 10.
            const double mx1 = s.ReadDouble(), my1 = s.ReadDouble(), mx2 = s.ReadDouble(), my2 = s.ReadDouble();
            m_center = {(mx1 + mx2) / 2.0, (my1 + my2) / 2.0};
            height = std::fabs(my2 - my1);
        }
        // A paper rectangle without height gives no scale; the default stays.
        const double paperHeight = m_top - m_bottom;
        m_scale = paperHeight > 0.0 ? height / paperHeight : 1.0;
    }
    m_angle = s.ReadDouble();
    const int32_t count = s.ReadInt32();
    if (s.HasError()) return false;
    // The loop below would pass over a negative count without a word, so it is marked as a stream
    // error here.
    if (count < 0) {
        s.SetError();
        return false;
    }
    // States from before the read must go, or those in the file would be added to them.
    ClearVpLayers();
    // One state at a time: a damaged count ends at the bytes the stream holds.
    for (int32_t i = 0; i < count && !s.HasError(); ++i) {
        // Before layer states were stored, each entry was just an object id; it is read past to
        // keep the stream in step.
        if (v >= kVersionLayerStates) ReadVpLayer(s);
        else ReadObjectId(s);
    }
    return !s.HasError();
}

// Copies the rectangle, the view and m_frame. The attached record stays with the source, whose
// destructor detaches and removes it; two viewports holding the same one would both do so.
DrDbEntity* DrDbViewport::CloneInto(const DrCreateContext& at) {
    auto* copy = Create(at.block);
    copy->m_left = m_left;
    copy->m_bottom = m_bottom;
    copy->m_right = m_right;
    copy->m_top = m_top;
    copy->m_center = m_center;
    copy->m_scale = m_scale;
    copy->m_angle = m_angle;
    copy->m_frame = m_frame;
    return AddEntityToBlock(at.block, copy);
}

// ---- Display and picking ----

void DrDbViewport::Tessellate(CDispBuffer& buffer) {
    buffer.m_pointCount = 0;
    buffer.m_partCount = 0;
    if (!buffer.m_points || buffer.m_pointCapacity < 4 || buffer.m_partCapacity < 1) return;
    CGePoint* p = buffer.m_points.get();
    p[0] = {m_left, m_bottom};
    p[1] = {m_left, m_top};
    p[2] = {m_right, m_top};
    p[3] = {m_right, m_bottom};
    if (buffer.m_chain)
        for (int i = 0; i < 4; ++i) ApplyInsXform(p[i], buffer.m_chain);
    buffer.m_pointCount = 4;
    buffer.m_partSizes[0] = 4;
    buffer.m_partKinds[0] = kDispPartClosed;
    buffer.m_partCount = 1;
    buffer.m_outlineParts = 1;
}

// Extents cover the rectangle on paper, not the model area seen through it.
double DrDbViewport::Regen() {
    ClearRegenMark();
    CGeRect r;
    r.SetFromCorners(m_left, m_bottom, m_right, m_top);
    return SetExtents(r);
}

// Hit when the extents lie wholly within the rectangle or, for a crossing one, when an edge is
// touched. The last argument is ignored, so a pick in the middle of the viewport does not select
// it, unlike a camera.
bool DrDbViewport::HitRect(const CGeRect& rect, bool crossing, bool) {
    const CGeRect& e = GetExtents();
    if (e.xmin >= rect.xmin && e.xmax <= rect.xmax && e.ymin >= rect.ymin && e.ymax <= rect.ymax) return true;
    if (!crossing || !e.Overlaps(rect)) return false;
    const CGePoint p[4] = {{m_left, m_bottom}, {m_left, m_top}, {m_right, m_top}, {m_right, m_bottom}};
    for (int i = 0; i < 4; ++i) {
        const CGePoint& a = p[i];
        const CGePoint& b = p[(i + 1) % 4];
        if (rect.IntersectsSegment(CGeLine{a.x, a.y, b.x, b.y})) return true;
    }
    return false;
}

// ---- Snapshots, grips and transforms ----

void DrDbViewport::GetGeometry(uint8_t* buffer) const {
    uint8_t* p = buffer;
    SnapPutDoubles(p, {m_left, m_bottom, m_right, m_top});
}

// Fills the edges directly: no change is reported and the attached record is not recomputed.
void DrDbViewport::SetGeometry(const uint8_t* buffer) {
    const uint8_t* p = buffer;
    SnapGetDoubles(p, {&m_left, &m_bottom, &m_right, &m_top});
}

// Grip 0 is the centre and 1 to 4 are the corners, whereas a camera has its centre at 4. MoveGrip
// relies on this numbering.
bool DrDbViewport::GetGripPoint(int index, DrGrip& grip) {
    CGePoint p;
    switch (index) {
        case 0: p = GetPaperCenter(); break;
        case 1: p = {m_left, m_bottom}; break;
        case 2: p = {m_left, m_top}; break;
        case 3: p = {m_right, m_top}; break;
        case 4: p = {m_right, m_bottom}; break;
        default: return false;
    }
    grip.point = p;
    grip.refPoint = p;
    grip.kind = kGripSquare;
    return true;
}

bool DrDbViewport::MoveGrip(int index, const CGePoint& point, uint32_t) {
    if (index < 0 || index > 4) return false;
    DrRecordedChange change(*this);
    if (index == 0) {
        const CGePoint c = GetPaperCenter();
        const double dx = point.x - c.x, dy = point.y - c.y;
        m_left += dx;
        m_right += dx;
        m_bottom += dy;
        m_top += dy;
    } else {
        // The corner opposite the dragged one stays.
        const CGePoint opposite[5] = {{}, {m_right, m_top}, {m_right, m_bottom}, {m_left, m_bottom}, {m_left, m_top}};
        // Taking the smaller and larger coordinate keeps the edges ordered even when the drag
        // passes the fixed corner. Dragging grip 1 of (0, 0)-(100, 70) to (120, 20) gives (100,
        // 20)-(120, 70).
        const CGePoint o = opposite[index];
        m_left = std::min(o.x, point.x);
        m_right = std::max(o.x, point.x);
        m_bottom = std::min(o.y, point.y);
        m_top = std::max(o.y, point.y);
    }
    Apply(change, true);
    return true;
}

void DrDbViewport::Move(double dx, double dy) {
    if (dx == 0.0 && dy == 0.0) return;
    DrRecordedChange change(*this);
    m_left += dx;
    m_right += dx;
    m_bottom += dy;
    m_top += dy;
    // Shifting the paper rectangle changes neither its size nor the view, so GetFrameCorners gives
    // the same model area and the attached record is not recomputed.
    Apply(change, false);
}

// Scales the paper rectangle about the base, or about the origin without one. The view scale
// stays, so a rectangle twice as large shows twice the model width and height.
void DrDbViewport::Scale(const CGePoint* base, double sx, double sy) {
    DrRecordedChange change(*this);
    const CGePoint b = base ? *base : CGePoint{};
    const CGePoint c = GetPaperCenter();
    const CGePoint nc{b.x + (c.x - b.x) * sx, b.y + (c.y - b.y) * sy};
    const double hw = (m_right - m_left) / 2.0 * sx, hh = (m_top - m_bottom) / 2.0 * sy;
    m_left = nc.x - hw;
    m_right = nc.x + hw;
    m_bottom = nc.y - hh;
    m_top = nc.y + hh;
    // A negative factor swaps left with right or bottom with top; this puts them back in order.
    Normalize();
    Apply(change, true);
}

// Moves the centre round the base and leaves the rectangle upright. The view angle is not altered,
// and that unchanged value is returned.
double DrDbViewport::Rotate(const CGePoint* base, double angle) {
    DrRecordedChange change(*this);
    const CGePoint c = GetPaperCenter();
    const CGePoint nc = RotatePointTo(c, base ? *base : CGePoint{}, angle);
    m_left += nc.x - c.x;
    m_right += nc.x - c.x;
    m_bottom += nc.y - c.y;
    m_top += nc.y - c.y;
    Apply(change, true);
    return m_angle;
}

// Sets one field per call and does not put edges in order, since they may cross until the last one
// is back. Going from 200-300 back to 0-100 with the right edge first gives 200 and 100 for a
// moment; swapping then would end at 0-200.
bool DrDbViewport::RestoreUndoProp(int32_t propId, const DrUndoValue& value, int32_t) {
    const double d = value.d;
    switch (propId) {
        case kPropLeft: m_left = d; break;
        case kPropBottom: m_bottom = d; break;
        case kPropRight: m_right = d; break;
        case kPropTop: m_top = d; break;
        case kPropCenterX: m_center.x = d; break;
        case kPropCenterY: m_center.y = d; break;
        case kPropScale: m_scale = d; break;
        case kPropAngle: m_angle = d; break;
        // Returns at once, because the flag takes no part in the view and the attached record
        // needs no recomputing.
        case kPropFixedScale: SetFlag(kVportFlagFixedScale, value.i != 0); return true;
        default: return false;
    }
    UpdateActVport();
    return true;
}
