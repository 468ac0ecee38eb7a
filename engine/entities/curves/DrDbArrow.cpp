/*
 * Implements a block arrow stored as two points, three size factors, a tag and a start style. The
 * outline is not kept: GetOutline derives it from those values on each call, and drawing, extents,
 * crossing hits and exploding go through it. Setters of a single value report the change, and
 * those that alter the shape also mark the arrow for regeneration. Move, Scale, Rotate and Mirror
 * instead put a DrRecordedChange around a direct write of the points. HitRect reads the extents
 * that Regen stored, so a changed arrow needs its Regen before it is picked.
 */
#include "entities/curves/DrDbArrow.h"

#include <algorithm>
#include <cmath>

#include "base/CWvStream.h"
#include "database/entity/CDispBuffer.h"
#include "database/entity/DrDbBlock.h"
#include "database/props/DrPropRowDef.h"
#include "database/props/DrPropValue.h"
#include "database/entity/DrSelSet.h"
#include "database/undo/DrUndoList.h"
#include "entities/basic/DrPropTable.h"
#include "entities/basic/DrPropText.h"
#include "entities/curves/CurveSupport.h"
#include "geometry/CGeRect.h"
#include "geometry/GeAngle.h"
#include "geometry/CGePoint.h"
#include "geometry/GeSnapshot.h"
#include "database/entity/DrEntPropIds.h"
#include "database/entity/DrEntityCreate.h"
#include "database/drawing/DrDrawingSettings.h"
#include "database/undo/DrRecordedChange.h"

namespace {

// Files older than this have no sharp-start byte, and ReadFromStream gives their arrows a blunt
// start.
constexpr int32_t kVersionSharpStart = 114;
constexpr int32_t kVersionWidths = 126;  // width, spike width and spike length

enum : int {
    kIdSx = 5801, kIdSy = 5802, kIdEx = 5803, kIdEy = 5804, kIdAngle = 5805, kIdLength = 5806, kIdWidth = 5807,
    kIdSpikeWidth = 5808, kIdSpikeLength = 5809, kIdTag = 5810, kIdSharp = 5811,
};

// Hands out one buffer, built on first use and shared by Regen and HitRect, which avoids an
// allocation per call. Each call empties it, so a caller must be done with its contents before
// anything else here asks for the buffer.
CDispBuffer& ScratchBuffer() {
    static CDispBuffer* b = [] {
        auto* buf = new CDispBuffer;
        buf->Alloc(64, 4);
        return buf;
    }();
    b->Reset();
    b->m_chain = nullptr;
    return *b;
}

}  // namespace

DrDbArrow::DrDbArrow(DrDbBlock* block, uint64_t id) : DrTableEntity(block, id, kEntArrow) {
    SetFlag(kEntFlagClosed, true);
}

// Ties the type code to a factory, so code that knows only kEntArrow can make an arrow. It has to
// run before such a creation is tried.
void DrDbArrow::Register() {
    RegisterEntityClass(kEntArrow, [](DrDbBlock* b) -> DrDbEntity* { return DrDbArrow::Create(b); });
}

double DrDbArrow::GetLength() const { return std::hypot(m_end.x - m_start.x, m_end.y - m_start.y); }
double DrDbArrow::GetDirection() const { return GetAngle(m_start, m_end); }

// Passes on the result of StoreReported; the callback marks the arrow because moving either point
// changes the whole outline.
bool DrDbArrow::StoreCoord(double& field, double v, int32_t propId) {
    return StoreReported(*this, field, v, propId, [this] { MarkRegen(); });
}

// Returns whether the value is in range, not whether it changed: setting the present value again
// still gives true. Both limits are allowed.
bool DrDbArrow::StoreFactor(double& field, double v, double lo, double hi, int32_t propId) {
    // Written as a negated range test so that NaN, which fails every comparison, is refused too.
    if (!(v >= lo && v <= hi)) return false;
    StoreReported(*this, field, v, propId, [this] { MarkRegen(); });
    return true;
}

bool DrDbArrow::SetStartX(double v) { return StoreCoord(m_start.x, v, kIdSx); }
bool DrDbArrow::SetStartY(double v) { return StoreCoord(m_start.y, v, kIdSy); }
bool DrDbArrow::SetEndX(double v) { return StoreCoord(m_end.x, v, kIdEx); }
bool DrDbArrow::SetEndY(double v) { return StoreCoord(m_end.y, v, kIdEy); }

bool DrDbArrow::SetStart(const CGePoint& p) {
    // Both coordinates are stored before the results are combined; calling the setters inside the
    // || would skip y whenever x had changed.
    const bool a = SetStartX(p.x);
    const bool b = SetStartY(p.y);
    return a || b;
}

bool DrDbArrow::SetEnd(const CGePoint& p) {
    const bool a = SetEndX(p.x);
    const bool b = SetEndY(p.y);
    return a || b;
}

// Swings the end point about the start and keeps the length; no angle is stored, since
// GetDirection works it out from the two points.
bool DrDbArrow::SetAngle(double angle) { return SetEnd(GetPolarPoint(m_start, angle, GetLength())); }

bool DrDbArrow::SetLength(double length) {
    // A zero length would put the end on the start, and the direction could no longer be derived
    // from the points.
    if (length == 0.0) return false;
    return SetEnd(GetPolarPoint(m_start, GetDirection(), length));
}

bool DrDbArrow::SetWidth(double f) { return StoreFactor(m_width, f, 0.01, 0.5, kIdWidth); }
bool DrDbArrow::SetSpikeWidth(double f) { return StoreFactor(m_spikeWidth, f, 0.01, 1.0, kIdSpikeWidth); }
bool DrDbArrow::SetSpikeLength(double f) { return StoreFactor(m_spikeLength, f, 0.05, 0.5, kIdSpikeLength); }

// Refuses negative tags and reports false for an unchanged one. The outline does not depend on the
// tag, so no regeneration is marked.
bool DrDbArrow::SetTag(int32_t tag) {
    if (tag < 0 || tag == m_tag) return false;
    const int32_t old = m_tag;
    m_tag = tag;
    if (!EntRecordsNothing(*this)) ReportPropInt(*this, kIdTag, old, tag);
    return true;
}

bool DrDbArrow::SetSharpStart(bool on) {
    if (on == m_sharpStart) return false;
    m_sharpStart = on;
    // The early return above guarantees a real change, so the old value is simply the opposite of
    // the new one.
    if (!EntRecordsNothing(*this)) ReportPropBool(*this, kIdSharp, !on, on);
    // Hatches that use this arrow as a boundary follow its outline, which gains or loses a corner
    // here.
    UpdateHatchesBoundedBy(this);
    MarkRegen();
    return true;
}

// Packs the points, tag and start style in the order SetGeometry unpacks them; change both
// together. The three size factors are not included, so restoring a snapshot leaves them as they
// are.
void DrDbArrow::GetGeometry(uint8_t* b) const {
    uint8_t* p = b;
    SnapPutPoint(p, m_start);
    SnapPutPoint(p, m_end);
    SnapPutInt32(p, m_tag);
    *p = m_sharpStart ? 1 : 0;
}

void DrDbArrow::SetGeometry(const uint8_t* b) {
    const uint8_t* p = b;
    m_start = SnapGetPoint(p);
    m_end = SnapGetPoint(p);
    m_tag = SnapGetInt32(p);
    m_sharpStart = *p != 0;
}

// The ids count up from kIdSx: 5801 + 1 is kIdSy, + 2 is kIdEx and + 3 is kIdEy. Renumbering the
// enum would break this link. The final callback marks the arrow for regeneration.
const DrRecordedFields<DrDbArrow> DrDbArrow::kRecorded{{
                                                           {kIdSx, [](const DrDbArrow& e) { return e.m_start.x; }},
                                                           {kIdSx + 1, [](const DrDbArrow& e) { return e.m_start.y; }},
                                                           {kIdSx + 2, [](const DrDbArrow& e) { return e.m_end.x; }},
                                                           {kIdSx + 3, [](const DrDbArrow& e) { return e.m_end.y; }},
                                                       },
                                                       [](DrDbArrow& e) { e.MarkRegen(); }};

// Walks round the outline from the start on one side, over the tip and back on the other. With
// default factors, an arrow from (0,0) to (10,0) gives (0,0.572), (8.85,0.572), (8.85,1.168),
// (10,0), (8.85,-1.168), (8.85,-0.572) and (0,-0.572). The first point is not repeated at the end.
int DrDbArrow::GetOutline(CGePoint out[7]) const {
    const double len = GetLength();
    const double d = GetDirection();
    // Unit vector a quarter turn counter-clockwise from the direction; positive offsets go to that
    // side.
    const CGePoint n{std::cos(d + kGeHalfPi), std::sin(d + kGeHalfPi)};
    // These are half widths, as each is applied to both sides of the axis: a factor of 0.0572 on
    // length 10 makes a shaft 1.144 wide.
    const double w = len * m_width, s = len * m_spikeWidth;
    const CGePoint neck = GetPolarPoint(m_start, d, (1.0 - m_spikeLength) * len);
    auto off = [&](const CGePoint& p, double k) { return CGePoint{p.x + k * n.x, p.y + k * n.y}; };
    int i = 0;
    // A sharp start narrows the shaft to the start point itself, so one point replaces the two
    // corners and the count falls from 7 to 6.
    out[i++] = m_sharpStart ? m_start : off(m_start, w);
    out[i++] = off(neck, w);
    out[i++] = off(neck, s);
    out[i++] = m_end;
    out[i++] = off(neck, -s);
    out[i++] = off(neck, -w);
    if (!m_sharpStart) out[i++] = off(m_start, -w);
    return i;
}

// Writes the newest layout, with the sharp-start byte and the factors included. The order must
// match ReadFromStream, which has no field markers to go by.
bool DrDbArrow::WriteToStream(CWvStream& s) {
    if (!WriteBase(s)) return false;
    for (double v : {m_start.x, m_start.y, m_end.x, m_end.y}) s.WriteDouble(v);
    s.WriteInt32(m_tag);
    s.WriteByte(m_sharpStart ? 1 : 0);
    for (double v : {m_width, m_spikeWidth, m_spikeLength}) s.WriteDouble(v);
    return !s.HasError();
}

bool DrDbArrow::ReadFromStream(CWvStream& s) {
    if (!ReadBase(s)) return false;
    const int32_t v = s.m_fileVersion;
    m_start.x = s.ReadDouble();
    m_start.y = s.ReadDouble();
    m_end.x = s.ReadDouble();
    m_end.y = s.ReadDouble();
    m_tag = s.ReadInt32();
    // The conditional also decides whether a byte is consumed: reading one from an older file
    // would shift every later value.
    m_sharpStart = v >= kVersionSharpStart ? s.ReadByte() != 0 : false;
    // A file of version 120, for example, has the sharp-start byte but no factors, so its arrows
    // take the defaults.
    if (v >= kVersionWidths) {
        m_width = s.ReadDouble();
        m_spikeWidth = s.ReadDouble();
        m_spikeLength = s.ReadDouble();
    } else {
        m_width = kDefaultWidth;
        m_spikeWidth = kDefaultSpikeWidth;
        m_spikeLength = kDefaultSpikeLength;
    }
    return !s.HasError();
}

// Copies the fields directly into the new arrow, without going through the reporting setters. A
// field added to the class must be added here as well, or clones will lose it.
DrDbEntity* DrDbArrow::CloneInto(const DrCreateContext& at) {
    auto* a = static_cast<DrDbArrow*>(AddEntityToBlock(at.block, Create(at.block)));
    if (!a) return nullptr;
    a->m_start = m_start;
    a->m_end = m_end;
    a->m_width = m_width;
    a->m_spikeWidth = m_spikeWidth;
    a->m_spikeLength = m_spikeLength;
    a->m_tag = m_tag;
    a->m_sharpStart = m_sharpStart;
    return a;
}

void DrDbArrow::Tessellate(CDispBuffer& buffer) {
    CGePoint pts[7];
    const int n = GetOutline(pts);
    CurveEmitPart(buffer, pts, uint64_t(n), CurveClosedKind(*this));
}

// Takes the extents from the tessellated outline, not the two points, because the head and shaft
// reach out sideways from the axis.
double DrDbArrow::Regen() {
    ClearRegenMark();
    CDispBuffer& b = ScratchBuffer();
    Tessellate(b);
    CGeRect r;
    b.GetExtents(r);
    return SetExtents(r);
}

bool DrDbArrow::HitRect(const CGeRect& rect, bool crossing, bool) {
    const CGeRect& e = GetExtents();
    // Extents wholly within the rectangle are a hit in either mode, with touching edges allowed,
    // and need no outline.
    if (e.xmin >= rect.xmin && e.xmax <= rect.xmax && e.ymin >= rect.ymin && e.ymax <= rect.ymax) return true;
    // Without crossing, partial overlap is not enough. With it, the overlap test spares the
    // tessellation for arrows that are clear of the rectangle.
    if (!crossing || !e.Overlaps(rect)) return false;
    CDispBuffer& b = ScratchBuffer();
    Tessellate(b);
    return b.IntersectsRect(rect);
}

// Grips 2 and 3 share the midpoint: 2 moves the arrow, while 3 has kind 1 and carries the
// direction for turning it.
bool DrDbArrow::GetGripPoint(int i, DrGrip& grip) {
    const CGePoint mid{(m_start.x + m_end.x) / 2, (m_start.y + m_end.y) / 2};
    grip.kind = 0;
    switch (i) {
        case 0: grip.point = m_start; break;
        case 1: grip.point = m_end; break;
        case 2: grip.point = mid; break;
        case 3: grip.point = mid; grip.kind = 1; grip.angle = GetDirection(); break;
        default: return false;
    }
    grip.refPoint = grip.point;
    return true;
}

// Returns true for a known grip even if the point did not move, so the result tells only whether
// the index was valid.
bool DrDbArrow::MoveGrip(int i, const CGePoint& p, uint32_t) {
    const CGePoint mid{(m_start.x + m_end.x) / 2, (m_start.y + m_end.y) / 2};
    switch (i) {
        case 0: SetStart(p); return true;
        case 1: SetEnd(p); return true;
        case 2: Move(p.x - mid.x, p.y - mid.y); return true;
        case 3: {
            const double half = GetLength() / 2;
            const double a = GetAngle(mid, p);
            // The midpoint and length stay fixed while the end swings towards p; the start goes
            // the same distance the opposite way.
            m_start = GetPolarPoint(mid, a, -half);
            m_end = GetPolarPoint(mid, a, half);
            MarkRegen();
            return true;
        }
        default: return false;
    }
}

void DrDbArrow::Move(double dx, double dy) {
    if (dx == 0.0 && dy == 0.0) return;
    // Constructed before the points change and alive until the function returns, so it spans the
    // whole edit. The early return above comes first so that a zero move makes no record.
    DrRecordedChange change(*this);
    m_start = {m_start.x + dx, m_start.y + dy};
    m_end = {m_end.x + dx, m_end.y + dy};
}

// Scales each point's offset from the base: with base x 2 and sx 3, a start x of 4 becomes 2 + 2 *
// 3 = 8. Shaft and head need no work, being fractions of the new length.
void DrDbArrow::Scale(const CGePoint* base, double sx, double sy) {
    if (sx == 1.0 && sy == 1.0) return;
    DrRecordedChange change(*this);
    const CGePoint b = base ? *base : CGePoint{};
    m_start = {b.x + (m_start.x - b.x) * sx, b.y + (m_start.y - b.y) * sy};
    m_end = {b.x + (m_end.x - b.x) * sx, b.y + (m_end.y - b.y) * sy};
}

double DrDbArrow::Rotate(const CGePoint* base, double angle) {
    if (angle == 0.0) return 0.0;
    DrRecordedChange change(*this);
    const CGePoint b = base ? *base : CGePoint{};
    RotatePoint(m_start, b, angle);
    RotatePoint(m_end, b, angle);
    return angle;
}

// Mirroring the two points is enough, because the outline is symmetric about the line between
// them.
void DrDbArrow::Mirror(const CGeLine& line) {
    DrRecordedChange change(*this);
    MirrorPoint(m_start, line);
    MirrorPoint(m_end, line);
}

// Makes a new arrow lengthened at both ends along its axis: distance 1 turns a length of 10 into
// 12. The outputs are cleared first, so a failure leaves count 0 and a null pointer.
bool DrDbArrow::Offset(double distance, int& count, DrDbEntity*& made) {
    count = 0;
    made = nullptr;
    auto* a = static_cast<DrDbArrow*>(AddEntityToBlock(GetBlock(), Create(GetBlock())));
    if (!a) return false;
    const double d = GetDirection();
    a->m_start = GetPolarPoint(m_start, d, -distance);
    a->m_end = GetPolarPoint(m_end, d, distance);
    a->m_sharpStart = m_sharpStart;
    a->m_tag = m_tag;
    CurveFinishDerived(*a, *this);
    count = 1;
    made = a;
    return true;
}

bool DrDbArrow::GetPropRow(int row, DrPropRowDef& def) {
    static const struct { int id; const char16_t* key; } rows[] = {
        {0, u"PROP_ARROW"},          {kIdSx, u"PROP_XSTA"},         {kIdSy, u"PROP_YSTA"},
        {kIdEx, u"PROP_XEND"},       {kIdEy, u"PROP_YEND"},         {kIdAngle, u"PROP_ANGLE"},
        {kIdLength, u"PROP_LENGTH"}, {kIdWidth, u"PROP_ARR_W"},     {kIdSpikeWidth, u"PROP_ARR_SW"},
        {kIdSpikeLength, u"PROP_ARR_SL"}, {kIdSharp, u"PROP_ARR_SHARP"},
    };
    // The limit equals both the size of rows and GetPropCount; all three change together. Row 10,
    // the sharp start, is the one offered as a yes/no choice.
    if (row < 0 || row >= 11) return false;
    if (row == 0) {
        CurveHeadingRow(def, rows[0].key);
        return true;
    }
    const int kind = (row == 10 ? DrPropRowDef::kChoice : DrPropRowDef::kEdit);
    def.Set(rows[row].id, kind, rows[row].key, 0);
    if (row == 10) CurveYesNoChoices(def);
    return true;
}

// Links each property id to a getter and setter. The coordinate, angle, length, tag and
// sharp-start setters answer 1 even when nothing changed, while the three factor setters answer 0
// for a value out of range.
const DrPropEntry<DrDbArrow> DrDbArrow::kProps[] = {
    {kIdSx, DrPropForm::kLength, [](DrDbArrow& a) { return a.m_start.x; },
     [](DrDbArrow& a, double v) { a.SetStartX(v); return 1; }},
    {kIdSy, DrPropForm::kLength, [](DrDbArrow& a) { return a.m_start.y; },
     [](DrDbArrow& a, double v) { a.SetStartY(v); return 1; }},
    {kIdEx, DrPropForm::kLength, [](DrDbArrow& a) { return a.m_end.x; },
     [](DrDbArrow& a, double v) { a.SetEndX(v); return 1; }},
    {kIdEy, DrPropForm::kLength, [](DrDbArrow& a) { return a.m_end.y; },
     [](DrDbArrow& a, double v) { a.SetEndY(v); return 1; }},
    // Set through the end point, which undo restores.
    {kIdAngle, DrPropForm::kAngle, [](DrDbArrow& a) { return a.GetDirection(); },
     [](DrDbArrow& a, double v) { a.SetAngle(v); return 1; }, kPropRowNoUndo},
    {kIdLength, DrPropForm::kLength, [](DrDbArrow& a) { return a.GetLength(); },
     [](DrDbArrow& a, double v) { a.SetLength(v); return 1; }, kPropRowNoUndo},
    {kIdWidth, DrPropForm::kLength, [](DrDbArrow& a) { return a.m_width; },
     [](DrDbArrow& a, double v) { return int(a.SetWidth(v)); }},
    {kIdSpikeWidth, DrPropForm::kLength, [](DrDbArrow& a) { return a.m_spikeWidth; },
     [](DrDbArrow& a, double v) { return int(a.SetSpikeWidth(v)); }},
    {kIdSpikeLength, DrPropForm::kLength, [](DrDbArrow& a) { return a.m_spikeLength; },
     [](DrDbArrow& a, double v) { return int(a.SetSpikeLength(v)); }},
    {kIdTag, DrPropForm::kInt, [](DrDbArrow& a) { return double(a.m_tag); },
     [](DrDbArrow& a, double v) { a.SetTag(int32_t(v)); return 1; }},
    {kIdSharp, DrPropForm::kFlag, [](DrDbArrow& a) { return a.m_sharpStart ? 1.0 : 0.0; },
     [](DrDbArrow& a, double v) { a.SetSharpStart(v != 0.0); return 1; }},
};

// The header declares this instantiation extern, so other units that include it rely on the code
// generated here.
template class DrTableEntity<DrDbArrow>;

bool DrDbArrow::SetPropText(int id, const char16_t* text) {
    if (text && id == kIdTag) {
        // The row path stores a tag directly, without a report.
        const int32_t tag = PropParseInt(text);
        // A negative number is dropped, yet the call still returns true because the id has been
        // dealt with.
        if (tag >= 0) m_tag = tag;
        return true;
    }
    return DrTableEntity::SetPropText(id, text);
}

bool DrDbArrow::Explode() {
    int count = 0;
    DrDbEntity* made = nullptr;
    return ExplodeToPolyline(count, made);
}

// Turns the current outline of 6 or 7 points into a polyline; made is null when none could be
// created.
bool DrDbArrow::ExplodeToPolyline(int& count, DrDbEntity*& made) {
    count = 0;
    CGePoint pts[7];
    const int n = GetOutline(pts);
    made = CurveMakePolyline(*this, pts, uint64_t(n), true);
    if (!made) return false;
    count = 1;
    return true;
}

