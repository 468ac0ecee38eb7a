/*
 * Implements a rotatable rectangle entity held as centre, width, height and angle, with an
 * identifier and a name beside them. GetGripPoints derives the eight outline points from those
 * values, and extents, picking, snapping and grip dragging work from them. Geometry edits from
 * grips and property rows pass through the setters, which refuse too small sides and report
 * changes; scaling, rotating and mirroring change the fields inside a recorded change instead.
 * RestoreUndoProp, SetGeometry and ReadFromStream store directly. The stream record and the
 * geometry snapshot each depend on their reader and writer keeping the same field order.
 */
#include "entities/raster/DrDbClipRect.h"
#include "entities/raster/RasterEntities.h"

#include <algorithm>
#include <cmath>

#include "base/CWvLangTable.h"
#include "base/CWvStream.h"
#include "database/entity/CDispBuffer.h"
#include "database/entity/DrDbBlock.h"
#include "database/props/DrPropRowDef.h"
#include "database/props/DrPropValue.h"
#include "database/entity/DrSelSet.h"
#include "database/undo/DrEntReport.h"
#include "database/undo/DrUndoList.h"
#include "entities/basic/DrBasicCreate.h"
#include "entities/basic/DrPropTable.h"
#include "database/entity/DrEntityCreate.h"
#include "geometry/CGePolyline.h"
#include "geometry/GeAngle.h"
#include "geometry/GeTransform.h"
#include "geometry/PolyOffset.h"
#include "base/SnapshotBytes.h"
#include "entities/basic/DrSnapNearest.h"
#include "database/entity/DrEntPropIds.h"
#include "database/drawing/DrDrawingSettings.h"
#include "database/undo/DrRecordedChange.h"

namespace {

// The setters below pass some of these ids as plain numbers, and RestoreUndoProp switches on the
// names, so the two must stay equal.
enum : int {
    kIdIdentifier = 5390, kIdName = 5391, kIdCx = 5392, kIdCy = 5393, kIdWidth = 5394,
    kIdHeight = 5395, kIdAngle = 5396, kIdPerimeter = 5398, kIdArea = 5399,
};


void CopyText(const char16_t* text, char16_t* out, size_t capacity) {
    if (!out || capacity == 0) return;
    size_t n = 0;
    for (; text && text[n] && n + 1 < capacity; ++n) out[n] = text[n];
    out[n] = 0;
}

// The leading whole number of a text (blanks and a sign allowed).
int32_t LeadingNumber(const char16_t* t) {
    while (*t == u' ') ++t;
    bool negative = false;
    if (*t == u'-' || *t == u'+') negative = *t++ == u'-';
    // Counted in 64 bits and stopped once the 32-bit limit is reached, so a long run of digits is
    // clamped, not wrapped. -12ab gives -12, and a text without digits gives 0.
    int64_t n = 0;
    while (*t >= u'0' && *t <= u'9' && n < 0x7FFFFFFF) n = n * 10 + (*t++ - u'0');
    n = std::min<int64_t>(n, 0x7FFFFFFF);
    return int32_t(negative ? -n : n);
}

// The centre set alone; nothing follows its reports.
constexpr DrRecordedFields<DrDbClipRect> kCentreRecorded{{
    {5392, [](const DrDbClipRect& r) { return r.GetCentre().x; }},
    {5393, [](const DrDbClipRect& r) { return r.GetCentre().y; }},
}};

}  // namespace

static DrDbEntity* CreateClipRect(DrDbBlock* block) { return new DrDbClipRect(block, 0); }
void RegisterClipRectClass() { RegisterEntityClass(kEntClipRect, &CreateClipRect); }

DrDbClipRect::DrDbClipRect(DrDbBlock* block, uint64_t id) : DrDbBoundedEntity(block, id, kEntClipRect) {
    SetFlag(kEntFlagClosed, false);
}

void DrDbClipRect::SetName(const char16_t* name) { CopyText(name, m_name, kNameLength + 1); }

// ---- Setters ----

bool DrDbClipRect::SetCentre(const CGePoint& p) {
    if (m_centre.x == p.x && m_centre.y == p.y) return true;
    // Spans the assignment: built while the old centre is still in place and closed when the
    // function returns. An unchanged centre has already left above, so it records nothing.
    DrRecordedChange change(*this, kCentreRecorded);
    m_centre = p;
    return true;
}
bool DrDbClipRect::SetX(double x) { return SetCentre({x, m_centre.y}); }
bool DrDbClipRect::SetY(double y) { return SetCentre({m_centre.x, y}); }

bool DrDbClipRect::SetWidth(double w) {
    // Written as a negated comparison so that a NaN is refused as well.
    if (!(w > kMinSide)) return false;
    StoreReported(*this, m_width, w, 5394);
    return true;
}

bool DrDbClipRect::SetHeight(double h) {
    if (!(h > kMinSide)) return false;
    StoreReported(*this, m_height, h, 5395);
    return true;
}

bool DrDbClipRect::SetAngle(double a) {
    return StoreReported(*this, m_angle, NormalizeAngle(a), 5396);
}

// The order is fixed and other methods index into it: clockwise from the lower-left corner in the
// unrotated frame, even indices for corners and odd ones for side middles. A 4 x 2 rectangle
// centred on (10, 5) at angle 0 has point 0 at (8, 4) and point 4 at (12, 6).
void DrDbClipRect::GetGripPoints(CGePoint out[8]) const {
    const double W = m_width / 2.0, H = m_height / 2.0;
    const double own[8][2] = {{-W, -H}, {-W, 0}, {-W, H}, {0, H}, {W, H}, {W, 0}, {W, -H}, {0, -H}};
    for (int i = 0; i < 8; ++i) {
        CGePoint p{own[i][0], own[i][1]};
        if (m_angle != 0.0) RotatePoint(p, CGePoint{}, m_angle);
        out[i] = {p.x + m_centre.x, p.y + m_centre.y};
    }
}

// ---- File record ----

bool DrDbClipRect::WriteToStream(CWvStream& s) {
    if (!WriteBase(s)) return false;
    // ReadFromStream takes these fields in exactly this order; a change here needs a file version
    // branch there.
    s.WriteInt32(m_identifier);
    s.WriteString(m_name);
    s.WriteDouble(m_centre.x);
    s.WriteDouble(m_centre.y);
    s.WriteDouble(m_width);
    s.WriteDouble(m_height);
    s.WriteDouble(m_angle);
    return !s.HasError();
}

bool DrDbClipRect::ReadFromStream(CWvStream& s) {
    if (!ReadBase(s)) return false;
    m_name[0] = 0;
    if (s.m_fileVersion >= kVersionNamed) {
        m_identifier = s.ReadInt32();
        char16_t name[64] = {};
        if (!s.ReadString(name, 64)) return false;
        SetName(name);
    } else {
        // Files before kVersionNamed hold a text of up to 16 characters here instead of number and
        // name; its leading number becomes the identifier and the name stays empty.
        char16_t text[17] = {};
        if (!s.ReadString(text, 17)) return false;
        m_identifier = LeadingNumber(text);
    }
    m_centre.x = s.ReadDouble();
    m_centre.y = s.ReadDouble();
    m_width = s.ReadDouble();
    m_height = s.ReadDouble();
    m_angle = s.ReadDouble();
    // The fields were stored without the setters, so the mark is what gets the extents recomputed
    // by Regen.
    MarkRegen();
    return !s.HasError();
}

DrDbEntity* DrDbClipRect::CloneInto(const DrCreateContext& at) {
    auto* copy = new DrDbClipRect(at.Owner(), 0);
    copy->m_centre = m_centre;
    copy->m_width = m_width;
    copy->m_height = m_height;
    copy->m_angle = m_angle;
    return PlaceClone(at, copy);
}

// ---- Display, picking and snaps ----

void DrDbClipRect::Tessellate(CDispBuffer& buffer) {
    buffer.m_pointCount = 0;
    buffer.m_partCount = 0;
}

double DrDbClipRect::Regen() {
    ClearRegenMark();
    CGePoint g[8];
    GetGripPoints(g);
    CGeRect r{g[0].x, g[0].y, g[0].x, g[0].y};
    // Corners alone bound the rectangle at any angle, so the side middles are skipped. A 2 x 2
    // square turned by 45 degrees extends about 1.414 to each side of its centre.
    for (int i = 2; i < 8; i += 2) {
        r.xmin = std::min(r.xmin, g[i].x);
        r.ymin = std::min(r.ymin, g[i].y);
        r.xmax = std::max(r.xmax, g[i].x);
        r.ymax = std::max(r.ymax, g[i].y);
    }
    return SetExtents(r);
}

// Picked by its outline: with the pick-inside flag a click inside it, else
// its extents inside the selection or, crossing, one of its edges.
bool DrDbClipRect::HitRect(const CGeRect& rect, bool crossing, bool insideFill) {
    CGePoint g[8];
    GetGripPoints(g);
    const CGePoint frame[4] = {g[0], g[2], g[4], g[6]};
    // Only the centre of the selection rectangle counts here, so the flag decides the result on
    // its own.
    if (insideFill) return PointInPolygon(frame, 4, rect.GetCenter()) == 1;
    const CGeRect& e = GetExtents();
    if (e.xmin >= rect.xmin && e.xmax <= rect.xmax && e.ymin >= rect.ymin && e.ymax <= rect.ymax) return true;
    // Overlapping extents are just a cheap first test: a turned rectangle leaves the corners of
    // its extents empty, and a selection lying wholly inside touches no edge, so the edges decide.
    if (!crossing || !e.Overlaps(rect)) return false;
    for (int i = 0; i < 4; ++i) {
        const CGePoint& a = frame[i];
        const CGePoint& b = frame[(i + 1) % 4];
        if (rect.IntersectsSegment(CGeLine{a.x, a.y, b.x, b.y})) return true;
    }
    return false;
}

bool DrDbClipRect::GetSnap(DrSnapRequest& q) {
    DrSnapNearest snap(q, this);
    CGePoint g[8];
    GetGripPoints(g);
    snap.OfferFrame(m_centre, g);
    if (q.modes & (kSnapNearest | kSnapPerpendicular)) {
        CGePolyline frame;
        for (int i : {0, 2, 4, 6, 0}) frame.AddVertex(g[i], 0, 0.0, nullptr);
        snap.OfferOutline(frame);
    }
    return snap.Found();
}

// ---- Snapshots, grips and transforms ----

void DrDbClipRect::GetGeometry(uint8_t* buffer) const {
    uint8_t* p = buffer;
    SnapPutDoubles(p, {m_centre.x, m_centre.y, m_width, m_height, m_angle});
}

void DrDbClipRect::SetGeometry(const uint8_t* buffer) {
    const uint8_t* p = buffer;
    SnapGetDoubles(p, {&m_centre.x, &m_centre.y, &m_width, &m_height, &m_angle});
}

const DrRecordedFields<DrDbClipRect> DrDbClipRect::kRecorded{{
    {kIdCx, [](const DrDbClipRect& e) { return e.m_centre.x; }},
    {kIdCy, [](const DrDbClipRect& e) { return e.m_centre.y; }},
    {kIdWidth, [](const DrDbClipRect& e) { return e.m_width; }},
    {kIdHeight, [](const DrDbClipRect& e) { return e.m_height; }},
    {kIdAngle, [](const DrDbClipRect& e) { return e.m_angle; }},
}};

bool DrDbClipRect::GetGripPoint(int index, DrGrip& grip) {
    auto side = [this](int i) {
        CGePoint g[8];
        GetGripPoints(g);
        return g[i];
    };
    return PlacementGrip(index, m_centre, m_angle, side, grip);
}

// Index 0 moves the centre, 1 turns the rectangle, and 2 to 9 stand for GetGripPoints entries 0 to
// 7. Dragging a side or corner keeps the opposite one in place.
bool DrDbClipRect::MoveGrip(int index, const CGePoint& t, uint32_t keys) {
    if (index < 0 || index > 9) return false;
    if (index == 0) return SetCentre(t);
    if (index == 1) {
        SetAngle(::GetAngle(m_centre, t));
        return true;
    }
    CGePoint P[8];
    GetGripPoints(P);
    const double a = m_angle, up = m_angle + kGePi / 2;
    auto dist = [&](const CGePoint& p, const CGePoint& q) { return DistPointToLine(t, CGeLine{p.x, p.y, q.x, q.y}); };
    switch (index) {
        case 3: {
            // The new width is the distance from the right side, which stays. With width 10 about
            // (0, 0), angle 0 and the grip dragged to x = -8, w is 13 and the centre goes to x =
            // -1.5, leaving the right side at 5.
            const double w = dist(P[4], P[6]);
            // Tested before SetCentre, since a size refused afterwards would leave the centre
            // already moved.
            if (!(w > kMinSide)) return false;
            SetCentre(GetPolarPoint(P[5], a, -w / 2));
            return SetWidth(w);
        }
        case 7: {
            const double w = dist(P[0], P[2]);
            if (!(w > kMinSide)) return false;
            SetCentre(GetPolarPoint(P[1], a, w / 2));
            return SetWidth(w);
        }
        case 5: {
            const double h = dist(P[6], P[0]);
            if (!(h > kMinSide)) return false;
            SetCentre(GetPolarPoint(P[7], up, h / 2));
            return SetHeight(h);
        }
        case 9: {
            const double h = dist(P[2], P[4]);
            if (!(h > kMinSide)) return false;
            SetCentre(GetPolarPoint(P[3], up, -h / 2));
            return SetHeight(h);
        }
        default: break;
    }
    CGePoint K;
    // K is the corner that stays; sw and sh give the directions from it to the new centre along
    // the width and height axes.
    double w = 0.0, h = 0.0, sw = 1.0, sh = 1.0;
    switch (index) {
        case 2: K = P[4]; w = dist(P[4], P[6]); h = dist(P[4], P[2]); sw = -1; sh = -1; break;
        case 4: K = P[6]; w = dist(P[6], P[4]); h = dist(P[6], P[0]); sw = -1; sh = 1; break;
        case 6: K = P[0]; w = dist(P[0], P[2]); h = dist(P[0], P[6]); sw = 1; sh = 1; break;
        default: K = P[2]; w = dist(P[2], P[0]); h = dist(P[2], P[4]); sw = 1; sh = -1; break;
    }
    // Ctrl keeps the old proportions by enlarging the side that lags. For a 4 x 2 rectangle the
    // ratio is 0.5: a drag to 10 x 3 gives 10 x 5, one to 10 x 8 gives 16 x 8.
    if ((keys & kGripKeyCtrl) && w > 0.0 && m_width > 0.0) {
        const double r = m_height / m_width;
        if (r > h / w)
            h = w * r;
        else
            w = h / r;
    }
    // A side the setters refuse moves nothing.
    if (!(w > kMinSide) || !(h > kMinSide)) return false;
    SetCentre(GetPolarPoint(GetPolarPoint(K, a, sw * w / 2), up, sh * h / 2));
    SetWidth(w);
    SetHeight(h);
    return true;
}

void DrDbClipRect::Move(double dx, double dy) {
    SetCentre({m_centre.x + dx, m_centre.y + dy});
}

void DrDbClipRect::Scale(const CGePoint* base, double sx, double sy) {
    if (sx == 0.0 || sy == 0.0) return;
    DrRecordedChange change(*this);
    const CGePoint b = base ? *base : CGePoint{};
    m_centre = {b.x + (m_centre.x - b.x) * sx, b.y + (m_centre.y - b.y) * sy};
    // Sides keep their proportions, so unequal factors use the smaller magnitude, while the centre
    // follows both. Factors 2 and -3 turn 4 x 2 into 8 x 4; the sign affects only the centre.
    const double k = sx == sy ? std::fabs(sx) : std::min(std::fabs(sx), std::fabs(sy));
    m_width *= k;
    m_height *= k;
}

double DrDbClipRect::Rotate(const CGePoint* base, double angle) {
    DrRecordedChange change(*this);
    RotatePlacement(m_centre, m_angle, base, angle);
    return m_angle;
}

void DrDbClipRect::Mirror(const CGeLine& line) {
    DrRecordedChange change(*this);
    MirrorPlacement(m_centre, m_angle, line, 100.0);
}

// Stores the fields directly, so undoing does not go through the setters and their reports. A side
// that is too small is ignored yet counts as handled; false means an id this entity does not
// restore.
bool DrDbClipRect::RestoreUndoProp(int32_t propId, const DrUndoValue& value, int32_t) {
    switch (propId) {
        case kIdCx: m_centre.x = value.d; return true;
        case kIdCy: m_centre.y = value.d; return true;
        case kIdWidth: if (value.d > kMinSide) m_width = value.d; return true;
        case kIdHeight: if (value.d > kMinSide) m_height = value.d; return true;
        case kIdAngle: m_angle = NormalizeAngle(value.d); return true;
        default: return false;
    }
}

// ---- Properties ----

bool DrDbClipRect::GetPropRow(int row, DrPropRowDef& def) {
    // Perimeter and area have table entries and answer by id, but have no row here.
    switch (row) {
    case 0: def.SetHeading(LangTable().GetText(u"PROP_RECT"), 0); return true;
    case 1: def.Set(kIdIdentifier, 1, u"PROP_RECT_ID", 1); return true;
    case 2: def.Set(kIdName, 1, u"PROP_RECT_NAME", 0); return true;
    case 3: def.Set(kIdCx, 1, u"PROP_XCEN", 0); return true;
    case 4: def.Set(kIdCy, 1, u"PROP_YCEN", 0); return true;
    case 5: def.Set(kIdWidth, 1, u"PROP_WIDTH", 0); return true;
    case 6: def.Set(kIdHeight, 1, u"PROP_HEIGHT", 0); return true;
    case 7: def.Set(kIdAngle, 1, u"PROP_ANGLE", 0); return true;
    default: return false;
    }
}

// The table's rows are not undone through: undo stores the fields directly
// (RestoreUndoProp).
const DrPropEntry<DrDbClipRect> DrDbClipRect::kProps[] = {
    {kIdIdentifier, DrPropForm::kInt, [](DrDbClipRect& r) { return double(r.m_identifier); },
     [](DrDbClipRect& r, double v) { r.m_identifier = int32_t(v); return 1; }, kPropRowNoParse | kPropRowNoUndo},
    {kIdCx, DrPropForm::kLength, [](DrDbClipRect& r) { return r.m_centre.x; },
     [](DrDbClipRect& r, double v) { r.SetX(v); return 1; }, kPropRowNoUndo},
    {kIdCy, DrPropForm::kLength, [](DrDbClipRect& r) { return r.m_centre.y; },
     [](DrDbClipRect& r, double v) { r.SetY(v); return 1; }, kPropRowNoUndo},
    {kIdWidth, DrPropForm::kLength, [](DrDbClipRect& r) { return r.m_width; },
     [](DrDbClipRect& r, double v) { return int(r.SetWidth(v)); }, kPropRowNoUndo},
    {kIdHeight, DrPropForm::kLength, [](DrDbClipRect& r) { return r.m_height; },
     [](DrDbClipRect& r, double v) { return int(r.SetHeight(v)); }, kPropRowNoUndo},
    {kIdAngle, DrPropForm::kAngleNorm, [](DrDbClipRect& r) { return r.m_angle; },
     [](DrDbClipRect& r, double v) { r.SetAngle(v); return 1; }, kPropRowNoUndo},
    {kIdPerimeter, DrPropForm::kNumber, [](DrDbClipRect& r) { return r.GetPerimeter(); }, nullptr, kPropRowNoText},
    {kIdArea, DrPropForm::kNumber, [](DrDbClipRect& r) { return r.GetArea(); }, nullptr, kPropRowNoText},
};

bool DrDbClipRect::GetPropText(int id, char16_t* out, size_t capacity) {
    if (!out || capacity == 0) return false;
    // The name is handled apart in all four accessors because the table's getters and setters deal
    // in numbers.
    if (id == kIdName) return CopyText(m_name, out, capacity), true;
    return PropTableText(*this, kProps, id, SettingsOf(*this), out, capacity);
}

bool DrDbClipRect::SetPropText(int id, const char16_t* text) {
    if (!text) return false;
    if (id == kIdName) return SetName(text), true;
    return PropTableParse(*this, kProps, id, SettingsOf(*this), text) >= 0;
}

bool DrDbClipRect::GetPropValue(int id, DrPropValue& v) {
    if (id < kEntPropClassFirst) return GetBaseProp(id, v);
    if (id == kIdName) return v.SetString(m_name), true;
    return PropTableGet(*this, kProps, id, v);
}

int DrDbClipRect::SetPropValue(int id, const DrPropValue& v) {
    if (id < kEntPropClassFirst) return SetBaseProp(id, v);
    if (id == kIdName) return SetName(v.Text()), 1;
    // A negative table result is turned into 0, so callers see 0 for a value that was not set.
    return std::max(PropTableSet(*this, kProps, id, v), 0);
}
