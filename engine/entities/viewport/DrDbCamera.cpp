/*
 * Holds a camera view's rectangle and turns it into what the rest of the engine needs: outline
 * points, extents, hit tests, grips, property rows and file records. The single piece of state is
 * m_frame, whose corners may be stored reversed, so code that compares edges first goes through
 * Normalized. Edits either open a DrRecordedChange before touching the frame or report one value
 * afterwards, which gives undo the old numbers. RestoreUndoProp, SetGeometry and ReadFromStream
 * write the frame directly and report nothing. Grip drags, scaling and rotation compute a new
 * rectangle and hand it to SetFrame.
 */
#include "entities/viewport/DrDbCamera.h"

#include <algorithm>
#include <cmath>

#include "base/CWvLangTable.h"
#include "base/CWvStream.h"
#include "base/TextHelpers.h"
#include "database/entity/CDispBuffer.h"
#include "database/entity/DrDbBlock.h"
#include "database/drawing/DrDrawingSettings.h"
#include "database/props/DrPropRowDef.h"
#include "database/props/DrPropValue.h"
#include "database/entity/DrSelSet.h"
#include "database/aids/DrSelSettings.h"
#include "database/undo/DrUndoList.h"
#include "entities/basic/DrBasicCreate.h"
#include "entities/basic/DrPropTable.h"
#include "database/undo/DrEntReport.h"
#include "entities/basic/DrPropText.h"
#include "geometry/CGeInsXform.h"
#include "geometry/CGeLine.h"
#include "geometry/CGePolyline.h"
#include "geometry/GeAngle.h"
#include "base/SnapshotBytes.h"
#include "database/entity/DrEntPropIds.h"
#include "database/entity/DrEntityCreate.h"
#include "database/undo/DrRecordedChange.h"

namespace {

// One set of ids serves the recorded fields, the property table and RestoreUndoProp, so a value
// reported under an id can be put back under the same id.
enum : int {
    kPropLeft = 5601,
    kPropBottom = 5602,
    kPropWidth = 5603,
    kPropHeight = 5604,
};

// Works on a copy, so the stored frame keeps the corner order it was given.
CGeRect Normalized(const CGeRect& r) {
    CGeRect n;
    n.SetFromCorners(r.xmin, r.ymin, r.xmax, r.ymax);
    return n;
}

DrDbEntity* CreateCamera(DrDbBlock* block) { return new DrDbCamera(block, 0); }

// The frame's corner alone (SetLeft, SetBottom, Move); the frame keeps its
// size, which is not reported.
constexpr DrRecordedFields<DrDbCamera> kCornerRecorded{{
    {kPropLeft, [](const DrDbCamera& e) { return e.GetLeft(); }},
    {kPropBottom, [](const DrDbCamera& e) { return e.GetBottom(); }},
}};

}  // namespace

// Called from RegisterViewportEntities, which registers both entity kinds of this folder.
void RegisterCameraClass() { RegisterEntityClass(kEntCameraView, &CreateCamera); }

DrDbCamera::DrDbCamera(DrDbBlock* block, uint64_t id) : DrDbBoundedEntity(block, id, kEntCameraView) {
    SetFlag(kEntFlagClosed, false);
}

// ---- Setters ----

void DrDbCamera::SetFrame(const CGeRect& frame) {
    // Tested before the change object exists, so an ignored rectangle leaves no trace in undo.
    if (frame.IsZero()) return;
    DrRecordedChange change(*this);
    m_frame = frame;
}

// Size is recorded as width and height, not as right and top edges, because RestoreUndoProp
// rebuilds the far edges from the corner plus the size.
const DrRecordedFields<DrDbCamera> DrDbCamera::kRecorded{{
    {kPropLeft, [](const DrDbCamera& e) { return e.GetLeft(); }},
    {kPropBottom, [](const DrDbCamera& e) { return e.GetBottom(); }},
    {kPropWidth, [](const DrDbCamera& e) { return e.GetWidth(); }},
    {kPropHeight, [](const DrDbCamera& e) { return e.GetHeight(); }},
}};

// Shifts the frame without resizing it.
void DrDbCamera::SetLeft(double x) {
    if (SameDouble(x, m_frame.xmin)) return;
    DrRecordedChange change(*this, kCornerRecorded);
    // The far edge goes first, since the shift is measured from the old xmin. With a frame from 0
    // to 100 and x = 30, xmax becomes 130 and then xmin 30; in the other order the shift would be
    // 0 and the width would shrink to 70.
    m_frame.xmax += x - m_frame.xmin;
    m_frame.xmin = x;
}

void DrDbCamera::SetBottom(double y) {
    if (SameDouble(y, m_frame.ymin)) return;
    DrRecordedChange change(*this, kCornerRecorded);
    m_frame.ymax += y - m_frame.ymin;
    m_frame.ymin = y;
}

// The left edge stays and the right one moves. One value changes, so it is reported directly
// instead of through a change object.
bool DrDbCamera::SetWidth(double w) {
    const double old = GetWidth();
    // Written as a negated comparison so that a NaN is refused too.
    if (!(w > 0.0) || SameDouble(w, old)) return false;
    m_frame.xmax = m_frame.xmin + w;
    ReportPropDouble(*this, kPropWidth, old, w);
    return true;
}

bool DrDbCamera::SetHeight(double h) {
    const double old = GetHeight();
    if (!(h > 0.0) || SameDouble(h, old)) return false;
    m_frame.ymax = m_frame.ymin + h;
    ReportPropDouble(*this, kPropHeight, old, h);
    return true;
}

// Widens the ordered frame by the point tolerance on each side. With reversed corners and no
// reordering, no point could pass both comparisons of an axis.
bool DrDbCamera::ContainsPoint(const CGePoint& p) const {
    const CGeRect f = Normalized(m_frame);
    const double t = VertexListSettings().pointTolerance;
    return p.x >= f.xmin - t && p.x <= f.xmax + t && p.y >= f.ymin - t && p.y <= f.ymax + t;
}

// ---- File record ----

bool DrDbCamera::WriteToStream(CWvStream& s) {
    if (!WriteBase(s)) return false;
    s.WriteDouble(m_frame.xmin);
    s.WriteDouble(m_frame.ymin);
    s.WriteDouble(m_frame.xmax);
    s.WriteDouble(m_frame.ymax);
    return !s.HasError();
}

// Reads the four values in the order WriteToStream put them. They go into locals first, so a
// stream error leaves the current frame as it was.
bool DrDbCamera::ReadFromStream(CWvStream& s) {
    if (!ReadBase(s)) return false;
    const double x1 = s.ReadDouble(), y1 = s.ReadDouble(), x2 = s.ReadDouble(), y2 = s.ReadDouble();
    if (s.HasError()) return false;
    m_frame.SetFromCorners(x1, y1, x2, y2);
    // Repeats the constructor's setting after ReadBase has loaded the base part.
    SetFlag(kEntFlagClosed, false);
    return true;
}

DrDbEntity* DrDbCamera::CloneInto(const DrCreateContext& at) {
    auto* copy = Create(at.block);
    copy->m_frame = m_frame;
    return AddEntityToBlock(at.block, copy);
}

// ---- Display and picking ----

void DrDbCamera::Tessellate(CDispBuffer& buffer) {
    buffer.m_pointCount = 0;
    buffer.m_partCount = 0;
    if (!buffer.m_points || buffer.m_pointCapacity < 4 || buffer.m_partCapacity < 1) return;
    CGePoint* p = buffer.m_points.get();
    p[0] = {m_frame.xmin, m_frame.ymin};
    p[1] = {m_frame.xmin, m_frame.ymax};
    p[2] = {m_frame.xmax, m_frame.ymax};
    p[3] = {m_frame.xmax, m_frame.ymin};
    // Corners are computed in the block's own coordinates; the chain, if there is one, carries
    // them through the enclosing inserts.
    if (buffer.m_chain)
        for (int i = 0; i < 4; ++i) ApplyInsXform(p[i], buffer.m_chain);
    buffer.m_pointCount = 4;
    buffer.m_partSizes[0] = 4;
    buffer.m_partKinds[0] = kDispPartClosed;
    buffer.m_partCount = 1;
}

double DrDbCamera::Regen() {
    ClearRegenMark();
    // A frame set with its corners reversed still has proper extents.
    return SetExtents(Normalized(m_frame));
}

// Three tests in turn: the extents lie wholly in the rectangle, the pick lands inside the picture,
// or a crossing rectangle touches an edge.
bool DrDbCamera::HitRect(const CGeRect& rect, bool crossing, bool pickInside) {
    const CGeRect& e = GetExtents();
    if (e.xmin >= rect.xmin && e.xmax <= rect.xmax && e.ymin >= rect.ymin && e.ymax <= rect.ymax) return true;
    // A pick inside counts only if the caller allows it and the selection setting is on; the
    // centre of the pick rectangle stands for the clicked point.
    if (pickInside && SelSettings().pickInImage && ContainsPoint(rect.GetCenter())) return true;
    if (!crossing || !e.Overlaps(rect)) return false;
    const CGePoint p[4] = {{m_frame.xmin, m_frame.ymin},
                           {m_frame.xmin, m_frame.ymax},
                           {m_frame.xmax, m_frame.ymax},
                           {m_frame.xmax, m_frame.ymin}};
    // Tests the edges one by one, because overlapping extents are not enough: a rectangle lying
    // wholly within the frame overlaps it but touches no edge, and is no hit.
    for (int i = 0; i < 4; ++i) {
        const CGePoint& a = p[i];
        const CGePoint& b = p[(i + 1) % 4];
        if (rect.IntersectsSegment(CGeLine{a.x, a.y, b.x, b.y})) return true;
    }
    return false;
}

// ---- Snapshots, grips and transforms ----

void DrDbCamera::GetGeometry(uint8_t* buffer) const {
    uint8_t* p = buffer;
    SnapPutDoubles(p, {m_frame.xmin, m_frame.ymin, m_frame.xmax, m_frame.ymax});
}

void DrDbCamera::SetGeometry(const uint8_t* buffer) {
    const uint8_t* p = buffer;
    SnapGetDoubles(p, {&m_frame.xmin, &m_frame.ymin, &m_frame.xmax, &m_frame.ymax});
}

bool DrDbCamera::GetGripPoint(int index, DrGrip& grip) {
    CGePoint p;
    switch (index) {
        case 0: p = {m_frame.xmin, m_frame.ymin}; break;
        case 1: p = {m_frame.xmin, m_frame.ymax}; break;
        case 2: p = {m_frame.xmax, m_frame.ymax}; break;
        case 3: p = {m_frame.xmax, m_frame.ymin}; break;
        case 4: p = m_frame.GetCenter(); break;
        default: return false;
    }
    grip.point = p;
    grip.refPoint = p;
    grip.kind = kGripSquare;
    return true;
}

// Grips 0 to 3 resize from a corner and keep the aspect ratio; grip 4 moves the whole frame so
// that its centre lies at the point.
bool DrDbCamera::MoveGrip(int index, const CGePoint& point, uint32_t) {
    if (index < 0 || index > 4) return false;
    const CGeRect f = Normalized(m_frame);
    if (index == 4) {
        const CGePoint c = f.GetCenter();
        SetFrame({f.xmin + point.x - c.x, f.ymin + point.y - c.y, f.xmax + point.x - c.x, f.ymax + point.y - c.y});
        return true;
    }
    // The opposite corner stays; sx, sy point from it towards the dragged one.
    const bool right = index == 2 || index == 3, top = index == 1 || index == 2;
    const CGePoint o{right ? f.xmin : f.xmax, top ? f.ymin : f.ymax};
    const double sx = right ? 1.0 : -1.0, sy = top ? 1.0 : -1.0;
    const double dx = (point.x - o.x) * sx, dy = (point.y - o.y) * sy;
    // A drag onto or past the opposite corner would give no positive size. The grip counts as
    // handled but the frame stays.
    if (!(dx > 0.0) || !(dy > 0.0)) return true;
    const double k = f.GetHeight() > 0.0 ? f.GetWidth() / f.GetHeight() : kFlatAspect;
    double w = dx, h = dy;
    // Picks the smallest rectangle of the old proportions that still reaches the dragged point.
    // For a 100 by 70 frame k is about 1.43; dragging the top right corner to 200 by 100 gives a
    // ratio of 2, so the width 200 rules and the height becomes 140.
    if (dx / dy > k) h = dx / k;
    else w = dy * k;
    CGeRect r;
    r.SetFromCorners(o.x, o.y, o.x + sx * w, o.y + sy * h);
    SetFrame(r);
    return true;
}

void DrDbCamera::Move(double dx, double dy) {
    DrRecordedChange change(*this, kCornerRecorded);
    m_frame.xmin += dx;
    m_frame.xmax += dx;
    m_frame.ymin += dy;
    m_frame.ymax += dy;
}

// Scales the centre about the base, or about the origin without one, and then the half sizes. The
// default frame scaled by 2 about the origin gets centre (100, 70) and half sizes 100 and 70,
// hence (0, 0)-(200, 140).
void DrDbCamera::Scale(const CGePoint* base, double sx, double sy) {
    if (sx == 0.0 || sy == 0.0) return;
    const CGePoint b = base ? *base : CGePoint{};
    const CGePoint c = m_frame.GetCenter();
    const CGePoint nc{b.x + (c.x - b.x) * sx, b.y + (c.y - b.y) * sy};
    const double hw = GetWidth() / 2.0 * sx, hh = GetHeight() / 2.0 * sy;
    CGeRect r;
    // A negative factor makes a half size negative; SetFromCorners puts the edges back in order.
    r.SetFromCorners(nc.x - hw, nc.y - hh, nc.x + hw, nc.y + hh);
    SetFrame(r);
}

// Carries only the centre round the base. The frame keeps its size and stays parallel to the axes,
// so the angle returned is 0.
double DrDbCamera::Rotate(const CGePoint* base, double angle) {
    if (angle == 0.0) return 0.0;
    const CGePoint c = m_frame.GetCenter();
    const CGePoint nc = RotatePointTo(c, base ? *base : CGePoint{}, angle);
    SetFrame({m_frame.xmin + nc.x - c.x, m_frame.ymin + nc.y - c.y, m_frame.xmax + nc.x - c.x, m_frame.ymax + nc.y - c.y});
    return 0.0;
}

// ---- Properties ----

bool DrDbCamera::GetPropRow(int row, DrPropRowDef& def) {
    switch (row) {
        case 0: def.SetHeading(LangTable().GetText(u"PROP_CAMERA"), 0); return true;
        case 1: def.Set(kPropLeft, DrPropRowDef::kEdit, u"PROP_LEFT", 0); return true;
        case 2: def.Set(kPropBottom, DrPropRowDef::kEdit, u"PROP_BOTTOM", 0); return true;
        case 3: def.Set(kPropWidth, DrPropRowDef::kEdit, u"PROP_WIDTH", 0); return true;
        case 4: def.Set(kPropHeight, DrPropRowDef::kEdit, u"PROP_HEIGHT", 0); return true;
        default: return false;
    }
}

namespace {

// The frame as values; their texts are numbers at the drawing's linear
// precision (below), and undo stores the frame itself.
const DrPropEntry<DrDbCamera> kCameraProps[] = {
    {kPropLeft, DrPropForm::kNumber, [](DrDbCamera& c) { return c.GetLeft(); },
     [](DrDbCamera& c, double v) {
         // SetLeft gives no result, so 1 is returned even for an unchanged value, whereas the
         // width and height rows pass a refusal on as 0.
         c.SetLeft(v);
         return 1;
     },
     kPropRowNoText | kPropRowNoUndo},
    {kPropBottom, DrPropForm::kNumber, [](DrDbCamera& c) { return c.GetBottom(); },
     [](DrDbCamera& c, double v) {
         c.SetBottom(v);
         return 1;
     },
     kPropRowNoText | kPropRowNoUndo},
    {kPropWidth, DrPropForm::kNumber, [](DrDbCamera& c) { return c.GetWidth(); },
     [](DrDbCamera& c, double v) { return c.SetWidth(v) ? 1 : 0; }, kPropRowNoText | kPropRowNoUndo},
    {kPropHeight, DrPropForm::kNumber, [](DrDbCamera& c) { return c.GetHeight(); },
     [](DrDbCamera& c, double v) { return c.SetHeight(v) ? 1 : 0; }, kPropRowNoText | kPropRowNoUndo},
};

}  // namespace

bool DrDbCamera::GetPropText(int id, char16_t* out, size_t capacity) {
    if (!out || capacity == 0) return false;
    const DrPropEntry<DrDbCamera>* row = FindPropEntry(kCameraProps, id);
    if (!row) return false;
    FormatNumber(row->get(*this), out, capacity, SettingsOf(*this).linearPrecision, false);
    return true;
}

// The table's setters do the work, so a typed value is checked and reported just as one set
// through SetPropValue.
bool DrDbCamera::SetPropText(int id, const char16_t* text) {
    const double v = PropParseNumber(text);
    const DrPropEntry<DrDbCamera>* row = FindPropEntry(kCameraProps, id);
    if (!row) return false;
    row->set(*this, v);
    return true;
}

bool DrDbCamera::GetPropValue(int id, DrPropValue& v) { return EntTableGetValue(*this, kCameraProps, id, v); }
int DrDbCamera::SetPropValue(int id, const DrPropValue& v) { return EntTableSetValue(*this, kCameraProps, id, v); }

// Assigns the frame directly, since going through the setters would report the undo step as a new
// change. Left and bottom shift both edges while width and height keep the corner, so the values
// can come back in any order. From 10-60 to left 0 and width 100, either order ends at 0-100.
bool DrDbCamera::RestoreUndoProp(int32_t propId, const DrUndoValue& value, int32_t) {
    const double v = value.d;
    switch (propId) {
        case kPropLeft: m_frame.xmax += v - m_frame.xmin; m_frame.xmin = v; return true;
        case kPropBottom: m_frame.ymax += v - m_frame.ymin; m_frame.ymin = v; return true;
        case kPropWidth: m_frame.xmax = m_frame.xmin + v; return true;
        case kPropHeight: m_frame.ymax = m_frame.ymin + v; return true;
        default: return false;
    }
}
