/*
 * Lays one line of text along a circular arc and draws, picks, edits, explodes, copies and stores
 * it. Regen turns the stored text into display text and then measures it; the drawing, extents and
 * explode code takes its glyph placements from PlaceCharacters, which works from GetBand and
 * GetTextLength. Those two are recomputed on each call, so no layout is cached except the display
 * string, and that string must be rebuilt after the text changes. Edits from the property table
 * pass through the setters, which check ranges and report changes, while snapshots, copies and
 * stream reads write the fields directly. A height or width factor of 0 means the value comes from
 * the text style.
 */
#include "entities/text/DrDbArcText.h"
#include "entities/text/TextPropRoutes.h"

#include <algorithm>
#include <cmath>

#include "base/CWvLangTable.h"
#include "base/CWvStream.h"
#include "base/ObjectId.h"
#include "database/tables/DrTableType.h"
#include "database/tables/DrDbSymbolTable.h"
#include "database/entity/CDispBuffer.h"
#include "database/entity/DrDbBlock.h"
#include "database/styles/DrDbTextStyle.h"
#include "database/drawing/DrDrawing.h"
#include "database/drawing/DrDrawingFileFormat.h"
#include "database/drawing/DrDrawingSettings.h"
#include "database/props/DrPropRowDef.h"
#include "database/props/DrPropValue.h"
#include "database/entity/DrSelSet.h"
#include "database/undo/DrUndoList.h"
#include "entities/basic/DrBasicCreate.h"
#include "database/undo/DrEntReport.h"
#include "entities/basic/DrPropTable.h"
#include "entities/basic/DrPropText.h"
#include "entities/fonts/CWvFont.h"
#include "entities/text/TextKit.h"
#include "geometry/CGeCircle.h"
#include "geometry/CGeLine.h"
#include "geometry/CGePolyline.h"
#include "geometry/CGeRect.h"
#include "geometry/GeAngle.h"
#include "base/SnapshotBytes.h"
#include "database/entity/DrEntPropIds.h"
#include "database/undo/DrRecordedChange.h"

namespace {

enum : int {
    kIdStyle = 5481, kIdText = 5482, kIdDisplay = 5483, kIdCount = 5484, kIdCx = 5485, kIdCy = 5486,
    kIdRadius = 5487, kIdAngle = 5488, kIdStart = 5489, kIdEnd = 5490, kIdClockwise = 5491,
    kIdHeight = 5492, kIdWidth = 5493, kIdSpacing = 5494, kIdAlign = 5495,
};

// The plain text's ids answer for the same properties.
int Canonical(int id) {
    // An id not listed passes through unchanged, so the class's own ids can be given here too. For
    // example 5407 becomes kIdCx, while 5487 stays kIdRadius.
    switch (id) {
        case 5401: return kIdStyle;
        case 5402: return kIdText;
        case 5404: return kIdCount;
        case 5405: return kIdAlign;
        case 5406: return kIdHeight;
        case 5407: return kIdCx;
        case 5408: return kIdCy;
        case 5412: return kIdWidth;
        case 5413: return kIdAngle;
        case 5415: return kIdSpacing;
        default: return id;
    }
}


// Number of points used for the guide circle that Tessellate adds during a grip drag.
constexpr int kGuidePoints = 32;

}  // namespace

DrDbArcText::DrDbArcText(DrDbBlock* block, uint64_t id) : DrDbTextEntity(block, id, kEntArcText) {}

void DrDbArcText::Register() {
    RegisterEntityClass(kEntArcText, [](DrDbBlock* b) -> DrDbEntity* { return DrDbArcText::Create(b); });
}

// The stored height may be 0 for "by style", so layout code calls this instead of reading
// m_height. The raw flag is handed on to the fallback helper.
double DrDbArcText::GetHeight(bool raw) const {
    return TextStyleFallback(m_height, m_style, &DrDbTextStyle::GetHeight, raw);
}

double DrDbArcText::GetWidthFactor(bool raw) const {
    return TextStyleFallback(m_widthFactor, m_style, &DrDbTextStyle::GetWidthFactor, raw);
}

// The point on the radius circle at the anchor angle. With centre (10, 5), radius 2 and angle pi/2
// it is (10, 7). Grips and Mirror use this point.
CGePoint DrDbArcText::GetAnchorPoint() const {
    return {m_center.x + m_radius * std::cos(m_angle), m_center.y + m_radius * std::sin(m_angle)};
}

// ---- Setters ----

bool DrDbArcText::SetText(const char16_t* text) {
    // The old text is copied first because the report needs both values. The comparison uses the
    // filtered text, so input that differs only in characters TextPrintable drops makes no report.
    const std::u16string old = m_text;
    m_text = TextPrintable(text, kMaxContents);
    if (old != m_text) ReportPropText(*this, kIdText, old, m_text);
    return true;
}

bool DrDbArcText::SetTextStyle(DrDbTextStyle* style) { return StoreStyle(m_style, style, kIdStyle); }

bool DrDbArcText::SetCenter(const CGePoint& p) {
    StorePoint(m_center, p, kIdCx, kIdCy);
    return true;
}

bool DrDbArcText::SetRadius(double r) {
    // Written as a negated comparison so that NaN is refused along with zero, negative and tiny
    // radii. A refused value leaves the field alone and reports nothing.
    if (!(r > 0.000001)) return false;
    StoreReported(*this, m_radius, r, kIdRadius);
    return true;
}

// The angle is normalized before it is stored, so the report holds the same value as the field.
bool DrDbArcText::SetAngle(double a) {
    StoreReported(*this, m_angle, NormalizeAngle(a), kIdAngle);
    return true;
}

bool DrDbArcText::SetClockwise(bool on) {
    if (IsClockwise() == on) return true;
    m_clockwise = on ? 1 : 0;
    ReportPropBool(*this, kIdClockwise, !on, on);
    return true;
}

bool DrDbArcText::SetHeight(double h) {
    // Zero is accepted and means the style's height applies. NaN fails the comparison and is
    // refused.
    if (!(h >= 0.0)) return false;
    StoreReported(*this, m_height, h, kIdHeight);
    return true;
}

bool DrDbArcText::SetWidthFactor(double w) {
    // Either 0, for the style's factor, or a factor from 0.05 to 20.
    if (!(w == 0.0 || (w >= 0.05 && w <= 20.0))) return false;
    StoreReported(*this, m_widthFactor, w, kIdWidth);
    return true;
}

bool DrDbArcText::SetCharSpacing(double s) {
    // Spacing is an extra share of each advance, not a distance: 0.5 makes an advance of 2 into 3.
    if (!(s >= 0.0 && s <= 10.0)) return false;
    StoreReported(*this, m_spacing, s, kIdSpacing);
    return true;
}

bool DrDbArcText::SetAlign(int a) {
    // 0 starts the text at the anchor angle, 1 centres it there and 2 ends it there.
    if (a < 0 || a > 2) return false;
    if (a == m_alignCode) return true;
    const int old = m_alignCode;
    m_alignCode = a;
    ReportPropInt(*this, kIdAlign, old, a);
    return true;
}

// ---- Layout along the arc ----

DrDbArcText::Band DrDbArcText::GetBand() const {
    // Works out the circle the baselines stand on. Clockwise text has its tops outward, so its
    // baseline is the radius itself. Counter-clockwise text has its tops toward the centre, so its
    // baseline lies one height further out and the glyphs still fill the band from r to r + H. The
    // factor t stretches advances to match: with radius 10 and height 2, R is 12 and t is 1.2, so
    // an advance of 1 turns by 1.2 / 12 = 0.1, the same as 1 / 10.
    Band b;
    const double H = GetHeight();
    b.A = m_angle;
    if (IsClockwise()) {
        b.R = m_radius;
        b.t = 1.0;
        b.s = -1.0;
    } else {
        b.R = m_radius + H;
        b.t = m_radius != 0.0 ? (m_radius + H) / m_radius : 1.0;
        b.s = 1.0;
    }
    // Stream reads and snapshots set the radius without SetRadius's check. The fallback keeps
    // later divisions by R away from zero and also catches NaN.
    if (!(b.R > 0.0)) {
        b.R = 1.0;
        b.A = 0.0;
        b.s = 1.0;
    }
    return b;
}

// Measures at the nominal radius, without the stretch t that PlaceCharacters applies. The last
// character counts its ink width instead of its advance, so trailing side space does not shift
// centred or end-aligned text. With height times width 2, two characters of advance 0.6 and ink
// 0.5, and spacing 0.5, the length is 2 * 0.6 * 1.5 + 2 * 0.5 * 1.5 = 3.3.
double DrDbArcText::GetTextLength() const {
    CWvFont* font = TextStyleFont(m_style);
    if (!font) return 0.0;
    const double HW = GetHeight() * GetWidthFactor();
    const double k = m_spacing > 0.0 ? 1.0 + m_spacing : 1.0;
    double L = 0.0;
    for (size_t i = 0; i < m_display.size(); ++i) {
        const CWvGlyph* g = font->GetGlyph(m_display[i], true);
        // Characters without a glyph add no length, just as PlaceCharacters gives them no advance.
        // The two loops must agree or the alignment drifts.
        if (!g) continue;
        L += HW * (i + 1 == m_display.size() ? g->m_inkWidth : g->m_advance) * k;
    }
    return L;
}

// Brings an angle back to one turn by going through a point on the circle. At radius 0 there is no
// direction, so the result is 0.
static double AngleOnCircle(double a, double R) {
    const CGePoint p{R * std::cos(a), R * std::sin(a)};
    if (p.x == 0.0 && p.y == 0.0) return 0.0;
    return GetAngle(CGePoint{}, p);
}

double DrDbArcText::GetStartAngle() const {
    const Band b = GetBand();
    const double S = m_radius != 0.0 ? GetTextLength() / m_radius : 0.0;
    const double f = m_alignCode == 0 ? 0.0 : (m_alignCode == 1 ? 0.5 : 1.0);
    return AngleOnCircle(b.A - b.s * S * f, b.R);
}

double DrDbArcText::GetEndAngle() const {
    const Band b = GetBand();
    const double S = m_radius != 0.0 ? GetTextLength() / m_radius : 0.0;
    // The share after the anchor, which together with the share used in GetStartAngle makes one
    // full sweep.
    const double f = m_alignCode == 0 ? 1.0 : (m_alignCode == 1 ? 0.5 : 0.0);
    return AngleOnCircle(b.A + b.s * S * f, b.R);
}

// Walks a pen along the baseline and turns its distance into an angle. Entries come out in rising
// display index, which Tessellate relies on to stop early. Without a font the list is empty.
std::vector<std::pair<size_t, DrDbArcText::Placed>> DrDbArcText::PlaceCharacters() const {
    std::vector<std::pair<size_t, Placed>> out;
    CWvFont* font = TextStyleFont(m_style);
    if (!font) return out;
    const Band b = GetBand();
    const double H = GetHeight(), W = GetWidthFactor(), L = GetTextLength();
    // Distance from the text start to the anchor, in the same stretched units as the pen.
    const double m = m_alignCode == 0 ? 0.0 : (m_alignCode == 1 ? b.t * L / 2.0 : b.t * L);
    double pen = 0.0;
    for (size_t i = 0; i < m_display.size(); ++i) {
        const char16_t ch = m_display[i];
        const CWvGlyph* g = font->GetGlyph(ch, true);
        if (!g) continue;
        const double u = pen - m;
        // A blank gets no entry but still moves the pen below, so the returned indexes can have
        // gaps.
        if (ch != u' ') {
            const double as = b.A + b.s * u / b.R;
            // A glyph is straight while the baseline is curved. It is turned to suit the angle at
            // the middle of its ink, which makes its base a chord of the circle, and then pushed
            // outward by the chord's sag so that its middle touches the circle. With ink width 2
            // and R = 10 the half angle is 0.1 and the sag is about 0.05.
            const double gw = H * W * g->m_inkWidth;
            const double am = NormalizeAngle(b.A + b.s * (gw / 2.0 + u) / b.R);
            const double sag = (1.0 - std::cos(gw / (2.0 * b.R))) * b.R;
            Placed p;
            p.code = ch;
            // A quarter turn back from the radial direction points the glyph's top outward; a
            // quarter turn forward points it at the centre.
            p.rotation = IsClockwise() ? am - kGePi / 2.0 : am + kGePi / 2.0;
            p.position = {m_center.x + b.R * std::cos(as) + sag * std::cos(am),
                          m_center.y + b.R * std::sin(as) + sag * std::sin(am)};
            out.emplace_back(i, p);
        }
        // The same advance GetTextLength adds, times t. Changing the spacing rule here means
        // changing it there as well.
        double step = b.t * H * W * g->m_advance;
        if (m_spacing > 0.0) step += step * m_spacing;
        pen += step;
    }
    return out;
}

CWvTextParams DrDbArcText::GlyphParams(const Placed& p) const {
    CWvTextParams params;
    params.baseX = p.position.x;
    params.baseY = p.position.y;
    params.height = GetHeight();
    params.widthFactor = GetWidthFactor();
    params.rotation = p.rotation;
    return params;
}

// Placement indexes, the drawn sub-buffers and the character filter count in this string, not in
// the stored text.
void DrDbArcText::BuildDisplayText() { m_display = TextDisplayOf(m_text); }

// Joins the boxes of the placed glyphs, using the same placement as the drawing code.
void DrDbArcText::ComputeExtents() {
    CGeRect r;
    bool found = false;
    CWvFont* font = TextStyleFont(m_style);
    if (font) {
        std::vector<CGePoint> box;
        for (const auto& [i, p] : PlaceCharacters()) {
            const CWvGlyph* g = font->GetGlyph(p.code, true);
            if (g && CWvFont::BuildTextStrokes(*g, GlyphParams(p), 0, box, 0)) AddToBounds(r, found, box);
        }
    }
    // Text with nothing to show takes the box of its whole circle, so it still has extents to find
    // and zoom to.
    if (!found || r.IsZero())
        r = {m_center.x - m_radius, m_center.y - m_radius, m_center.x + m_radius, m_center.y + m_radius};
    SetExtents(r);
}

// The display string has to be built before the extents, because PlaceCharacters reads it. Changes
// to the text do not show in the layout until this has run.
double DrDbArcText::Regen() {
    ClearRegenMark();
    BuildDisplayText();
    SetFlag(kEntFlagClosed, TextLookOf(m_style).Filled());
    ComputeExtents();
    return GetSize();
}

// ---- Drawing and picking ----

void DrDbArcText::Tessellate(CDispBuffer& buffer) {
    const DrTextLook look = TextLookOf(m_style);
    // One sub-buffer serves one display character, so the count is held to the buffers available
    // as well as to kMaxDrawnChars.
    const int count = std::min<int>(int(m_display.size()), std::min(kMaxDrawnChars, buffer.SubBufferCount()));
    int64_t parts = 0;
    if (look.font && count > 0) {
        const DrTextQuality q = TextQualityFor(buffer, GetHeight(), look.detailLevels, SettingsOf(*this));
        const uint32_t request = TextPartRequest(*this, look);
        // All the buffers are reset first, since blanks, filtered characters and characters
        // without a glyph are not touched by the next loop and would keep old parts.
        for (int i = 0; i < count; ++i) {
            buffer.SubBuffer(i).Reset();
            buffer.SubBuffer(i).m_noPattern = 1;
        }
        for (const auto& [i, p] : PlaceCharacters()) {
            if (int(i) >= count) break;
            // A negative filter draws all characters; otherwise just the one at that display
            // index.
            if (buffer.m_charFilter >= 0 && buffer.m_charFilter != int64_t(i)) continue;
            const CWvGlyph* g = look.font->GetGlyph(p.code, true);
            if (g) TextAddGlyph(buffer.SubBuffer(int(i)), *g, GlyphParams(p), request, q.quality);
        }
        for (int i = 0; i < count; ++i) {
            TextMapItem(buffer, buffer.SubBuffer(i));
            parts += buffer.SubBuffer(i).m_partCount;
        }
    }
    int items = std::max(count, 0);
    // While a grip is dragged the full circle is shown as a guide in the next free sub-buffer.
    // When the characters have used them all, the guide is left out.
    if (TextGripDragActive() && items < buffer.SubBufferCount()) {
        CDispPartBuffer& guide = buffer.SubBuffer(items);
        guide.Reset();
        CGeCircle circle;
        circle.cx = m_center.x;
        circle.cy = m_center.y;
        circle.radius = m_radius > 0.0 ? m_radius : 1.0;
        // The array has one spare place beyond the points asked for, and the count passed on is
        // capped again at kGuidePoints.
        CGePoint pts[kGuidePoints + 1];
        const uint64_t n = circle.GetPoints(pts, kGuidePoints, 0.0, false);
        guide.AddPoints(pts, std::min<uint64_t>(n, kGuidePoints), 1);
        TextMapItem(buffer, guide);
        parts += guide.m_partCount;
        ++items;
    }
    buffer.m_itemCount = items;
    buffer.m_subBuffersUsed = items;
    buffer.m_outlineParts = parts;
}

bool DrDbArcText::HitRect(const CGeRect& rect, bool crossing, bool pointPick) {
    return HitGlyphItems(rect, crossing, pointPick);
}

// ---- Snapshots, grips and transforms ----

void DrDbArcText::GetGeometry(uint8_t* buffer) const {
    // Five doubles make the 40 bytes of kGeometrySize. SetGeometry must read them in the same
    // order.
    uint8_t* p = buffer;
    SnapPutDoubles(p, {m_center.x, m_center.y, m_radius, m_angle, m_height});
}

void DrDbArcText::SetGeometry(const uint8_t* buffer) {
    // Writes the fields directly, with no range checks and no property reports.
    const uint8_t* p = buffer;
    SnapGetDoubles(p, {&m_center.x, &m_center.y, &m_radius, &m_angle, &m_height});
}

// The values a DrRecordedChange reads by property id, followed by a function that marks the entity
// for regeneration.
const DrRecordedFields<DrDbArcText> DrDbArcText::kRecorded{
    {
        {kIdCx, [](const DrDbArcText& e) { return e.m_center.x; }},
        {kIdCy, [](const DrDbArcText& e) { return e.m_center.y; }},
        {kIdRadius, [](const DrDbArcText& e) { return e.m_radius; }},
    },
    [](DrDbArcText& e) { e.MarkRegen(); }};

// Grip 0 is the centre, 1 the radius, 2 the angle and 3 the height. Grips 1 and 2 share the anchor
// point; grip 2 also carries the centre as its reference and the current angle.
bool DrDbArcText::GetGripPoint(int i, DrGrip& grip) {
    const CGePoint anchor = GetAnchorPoint();
    grip.kind = kGripSquare;
    grip.angle = 0.0;
    switch (i) {
        case 0: grip.point = grip.refPoint = m_center; return true;
        case 1: grip.point = grip.refPoint = anchor; return true;
        case 2:
            grip.point = anchor;
            grip.refPoint = m_center;
            grip.kind = 2;
            grip.angle = m_angle;
            return true;
        case 3: grip.point = grip.refPoint = GetPolarPoint(anchor, m_angle, m_height); return true;
        default: return false;
    }
}

// The result tells whether the grip exists, not whether the value was taken. Dragging grip 1 onto
// the centre gives a distance of 0, SetRadius refuses it and the old radius stays.
bool DrDbArcText::MoveGrip(int i, const CGePoint& point, uint32_t) {
    switch (i) {
        case 0: SetCenter(point); return true;
        case 1: SetRadius(std::hypot(point.x - m_center.x, point.y - m_center.y)); return true;
        // No angle comes with the drag: the direction from the centre.
        case 2: SetAngle(::GetAngle(m_center, point)); return true;
        case 3: {
            const CGePoint a = GetAnchorPoint();
            SetHeight(std::hypot(point.x - a.x, point.y - a.y));
            return true;
        }
        default: return false;
    }
}

void DrDbArcText::Move(double dx, double dy) { MovePoint(m_center, dx, dy, kIdCx, kIdCy); }

void DrDbArcText::Scale(const CGePoint* base, double sx, double sy) {
    // A zero factor would collapse the arc, so nothing is changed.
    if (sx == 0.0 || sy == 0.0) return;
    // Created before the fields are touched, so that it can see their old values. Rotate and
    // Mirror follow the same order.
    DrRecordedChange change(*this);
    const CGePoint o = base ? *base : CGePoint{};
    m_center = {o.x + (m_center.x - o.x) * sx, o.y + (m_center.y - o.y) * sy};
    // Unequal factors would make an ellipse, so radius and height take the smaller magnitude while
    // the centre follows both. Factors 2 and -3 double a radius of 5 to 10.
    const double k = std::min(std::fabs(sx), std::fabs(sy));
    m_radius *= k;
    m_height = ScaledHeight(m_height, m_style, k);
}

double DrDbArcText::Rotate(const CGePoint* base, double angle) {
    DrRecordedChange change(*this);
    // The centre turns about the base, or about the origin without one. The anchor angle turns by
    // the same amount, so the text moves as a rigid body.
    RotatePoint(m_center, base ? *base : CGePoint{}, angle);
    m_angle = NormalizeAngle(angle + m_angle);
    return angle;
}

void DrDbArcText::Mirror(const CGeLine& line) {
    DrRecordedChange change(*this);
    // Both points are taken before m_center is overwritten, because the anchor is derived from it.
    // The new angle is the direction between the mirrored points, and a reflection reverses the
    // reading sense, hence the flipped flag.
    CGePoint c = m_center, a = GetAnchorPoint();
    MirrorPoint(c, line);
    MirrorPoint(a, line);
    m_center = c;
    m_angle = ::GetAngle(c, a);
    m_clockwise = m_clockwise ? 0 : 1;
}

// ---- Explode ----

bool DrDbArcText::ExplodeToPolylines(int& count, DrDbEntity*& first) {
    count = 0;
    first = nullptr;
    const DrTextLook look = TextLookOf(m_style);
    // Locked text and Windows fonts are refused. Past this test the result is true even if no
    // polyline was made, so callers look at count.
    if (IsLocked() || !look.font || look.windowsFont) return false;
    const double H = GetHeight(), W = GetWidthFactor();
    const bool closed = look.font->m_outline != 0;
    CGePolyline list;
    for (const auto& [i, p] : PlaceCharacters()) {
        const CWvGlyph* g = look.font->GetGlyph(p.code, true);
        if (!g || g->GetPointCount() < 2) continue;
        list.Clear();
        const double c = std::cos(p.rotation), s = std::sin(p.rotation);
        for (size_t k = 0; k < g->m_points.size(); ++k) {
            // Glyph points are in units of the text height: x also takes the width factor, and the
            // rotation comes after the scaling.
            const double x = g->m_points[k].x * H * W, y = g->m_points[k].y * H;
            // A glyph without flags has its points all given kind 1.
            const int32_t kind = g->HasFlags() ? g->m_flags[k] : 1;
            list.AddVertex({p.position.x + x * c - y * s, p.position.y + x * s + y * c}, kind, 0.0, nullptr);
        }
        DrDbEntity* made = TextMakePolyline(*this, list, 102, true, closed);
        if (!made) continue;
        if (!first) first = made;
        ++count;
    }
    return true;
}

// ---- Copies ----

DrDbEntity* DrDbArcText::CloneInto(const DrCreateContext& at) {
    // The new entity joins the block first and is then filled field by field, without reports. The
    // display string is not copied, as the regeneration mark has it rebuilt. The style pointer is
    // still the source's until ResolveRefs imports it into the target drawing.
    if (!at.block) return nullptr;
    auto* t = static_cast<DrDbArcText*>(at.block->AddEntity(Create(at.block)));
    if (!t) return nullptr;
    t->m_center = m_center;
    t->m_radius = m_radius;
    t->m_angle = m_angle;
    t->m_clockwise = m_clockwise;
    t->m_style = m_style;
    t->m_height = m_height;
    t->m_widthFactor = m_widthFactor;
    t->m_spacing = m_spacing;
    t->m_alignCode = m_alignCode;
    t->m_text = m_text;
    t->MarkRegen();
    return t;
}

void DrDbArcText::ResolveRefs(const DrDbEntity*, DrDrawing* target) { ImportStyle(m_style, target); }

// ---- Stream record ----

bool DrDbArcText::WriteToStream(CWvStream& s) {
    // The field order is the file format and has to match ReadFromStream.
    if (!WriteBase(s)) return false;
    s.WriteDouble(m_center.x);
    s.WriteDouble(m_center.y);
    s.WriteDouble(m_radius);
    s.WriteDouble(m_angle);
    s.WriteByte(m_clockwise);
    WriteStyleRef(s, m_style);
    s.WriteDouble(m_height);
    s.WriteDouble(m_widthFactor);
    s.WriteDouble(m_spacing);
    s.WriteByte(uint8_t(m_alignCode));
    s.WriteString(m_text);
    return !s.HasError();
}

bool DrDbArcText::ReadFromStream(CWvStream& s) {
    if (!ReadBase(s)) return false;
    const int32_t v = s.m_fileVersion;
    // Older records begin with doubles that are no longer used. They must be read past, or the
    // fields after them would be misaligned.
    if (HasLegacyLeadingDoubles(v))
        for (int i = 0; i < kLegacyLeadingDoubles; ++i) s.ReadDouble();
    m_center.x = s.ReadDouble();
    m_center.y = s.ReadDouble();
    // The old elevation sits between the centre and the radius. It is held back and applied once
    // the rest of the record has been read.
    double z = 0.0;
    if (HasClassElevation(v)) z = s.ReadDouble();
    m_radius = s.ReadDouble();
    m_angle = s.ReadDouble();
    m_clockwise = s.ReadByte() ? 1 : 0;
    const uint64_t styleId = ReadObjectId(s);
    m_height = s.ReadDouble();
    m_widthFactor = s.ReadDouble();
    m_spacing = s.ReadDouble();
    m_alignCode = s.ReadByte();
    // The id was read in its place in the record and is looked up here. A record whose style can't
    // be found fails as a whole.
    DrDbTextStyle* style = StyleOfRecord(s, styleId);
    if (!style) return false;
    m_style = style;
    std::u16string contents;
    if (!ReadContents(s, kMaxContents, contents)) return false;
    // The same filter and limit as in SetText, so loaded and typed text obey one rule.
    m_text = TextPrintable(contents.c_str(), kMaxContents);
    if (HasClassElevation(v)) SetElevation(z);
    MarkRegen();
    return true;
}

// ---- Property rows ----

bool DrDbArcText::GetPropRow(int row, DrPropRowDef& def) {
    // The first row is a heading without an id. The two rows with 1 in the last column are
    // computed angles, which have no setter in kProps. The number of rows has to agree with
    // GetPropCount.
    static const TextRow rows[] = {
        {0, 0, u"PROP_ATEXT", 0},
        {kIdText, DrPropRowDef::kMultiline, u"PROP_TEXT_TEXT", 0},
        {kIdStyle, DrPropRowDef::kList, u"PROP_TEXTSTYLE", 0},
        {kIdCx, DrPropRowDef::kEdit, u"PROP_XCEN", 0},
        {kIdCy, DrPropRowDef::kEdit, u"PROP_YCEN", 0},
        {kIdHeight, DrPropRowDef::kEdit, u"PROP_HEIGHT", 0},
        {kIdRadius, DrPropRowDef::kEdit, u"PROP_RADIUS", 0},
        {kIdAngle, DrPropRowDef::kEdit, u"PROP_ANGLE", 0},
        {kIdAlign, DrPropRowDef::kChoice, u"PROP_TEXT_ALIGN", 0},
        {kIdClockwise, DrPropRowDef::kChoice, u"PROP_CLOCKWISE", 0},
        {kIdSpacing, DrPropRowDef::kEdit, u"PROP_TEXT_CSPACE", 0},
        {kIdWidth, DrPropRowDef::kEdit, u"PROP_TEXT_W", 0},
        {kIdStart, DrPropRowDef::kEdit, u"PROP_ANGSTA", 1},
        {kIdEnd, DrPropRowDef::kEdit, u"PROP_ANGEND", 1},
    };
    const TextRow* r = FillTextRow(rows, row, 0, def);
    if (!r) return false;
    const auto& lang = LangTable();
    // The texts stand in the order of the alignment codes 0, 1 and 2.
    if (r->id == kIdAlign)
        def.SetChoiceTexts(lang.GetText(u"PROP_LEFT"), lang.GetText(u"PROP_CENTER"), lang.GetText(u"PROP_RIGHT"));
    if (r->id == kIdClockwise) SetYesNoTexts(def);
    return true;
}

// Links each property id to its form, getter and setter. Setters that can refuse a number return
// their result as 0 or 1. Entries with a null setter are read only, and the style and text are
// handled through GetTextRowIds instead.
const DrPropEntry<DrDbArcText> DrDbArcText::kProps[] = {
    {kIdCx, DrPropForm::kLength, [](DrDbArcText& t) { return t.m_center.x; },
     [](DrDbArcText& t, double v) { t.SetCenterX(v); return 1; }},
    {kIdCy, DrPropForm::kLength, [](DrDbArcText& t) { return t.m_center.y; },
     [](DrDbArcText& t, double v) { t.SetCenterY(v); return 1; }},
    {kIdRadius, DrPropForm::kLength, [](DrDbArcText& t) { return t.m_radius; },
     [](DrDbArcText& t, double v) { return int(t.SetRadius(v)); }},
    {kIdAngle, DrPropForm::kAngle, [](DrDbArcText& t) { return t.m_angle; },
     [](DrDbArcText& t, double v) { t.SetAngle(v); return 1; }},
    {kIdStart, DrPropForm::kAngle, [](DrDbArcText& t) { return t.GetStartAngle(); }, nullptr},
    {kIdEnd, DrPropForm::kAngle, [](DrDbArcText& t) { return t.GetEndAngle(); }, nullptr},
    {kIdClockwise, DrPropForm::kFlag, [](DrDbArcText& t) { return t.IsClockwise() ? 1.0 : 0.0; },
     [](DrDbArcText& t, double v) { t.SetClockwise(v != 0.0); return 1; }},
    // Shown as "by style" unless positive (GetPropText).
    {kIdHeight, DrPropForm::kLength, [](DrDbArcText& t) { return t.m_height; },
     [](DrDbArcText& t, double v) { return int(t.SetHeight(v)); }},
    {kIdWidth, DrPropForm::kLength, [](DrDbArcText& t) { return t.m_widthFactor; },
     [](DrDbArcText& t, double v) { return int(t.SetWidthFactor(v)); }},
    {kIdSpacing, DrPropForm::kLength, [](DrDbArcText& t) { return t.m_spacing; },
     [](DrDbArcText& t, double v) { return int(t.SetCharSpacing(v)); }},
    {kIdAlign, DrPropForm::kInt, [](DrDbArcText& t) { return double(t.m_alignCode); },
     [](DrDbArcText& t, double v) { t.SetAlign(int(v)); return 1; }},
    {kIdCount, DrPropForm::kInt, [](DrDbArcText& t) { return double(t.m_text.size()); }, nullptr, kPropRowNoText},
};

DrDbTextEntity::TextRowIds DrDbArcText::GetTextRowIds() const { return {kIdStyle, kIdText}; }

// The class's ids and the older ones Canonical maps to them.
bool DrDbArcText::GetPropValue(int id, DrPropValue& sl) {
    id = Canonical(id);
    // The display string has no table entry. When it is empty the value is left as it was, yet the
    // call still succeeds.
    if (id != kIdDisplay) return TextTableValue(*this, kProps, id, sl);
    if (!m_display.empty()) sl.SetString(m_display);
    return true;
}

int DrDbArcText::SetPropValue(int id, const DrPropValue& sl) { return TextTableSet(*this, kProps, Canonical(id), sl); }

bool DrDbArcText::GetPropText(int id, char16_t* out, size_t capacity) {
    // The third field selects the "by style" wording, here for a height or width factor that is
    // not positive.
    const ScaleRow scale[] = {{kIdHeight, m_height, !(m_height > 0.0)},
                              {kIdWidth, m_widthFactor, !(m_widthFactor > 0.0)}};
    return TextTableText(*this, kProps, Canonical(id), scale, out, capacity);
}

bool DrDbArcText::SetPropText(int id, const char16_t* text) {
    return TextTableParse(*this, kProps, Canonical(id), text);
}

bool DrDbArcText::RestoreUndoProp(int32_t id, const DrUndoValue& v, int32_t) {
    // No mapping of older ids is needed, because the setters report under the class's own ids.
    return TextTableRestore(*this, kProps, id, v);
}

