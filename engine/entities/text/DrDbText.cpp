/*
 * Draws one string as a run of glyphs along a single baseline and carries its editing, storage and
 * undo. Regen is the hub: it turns m_text into m_display, Layout then derives m_align, the pen
 * start, and m_length from the font, and ComputeExtents walks the same glyphs for the bounds.
 * Drawing, box grips and explode read those derived members, so they rely on a Regen after a
 * change. Aligned and fit text runs between m_ins and m_second and has its angle and one scale
 * computed; for other alignments m_second is itself derived. Property edits and undo go through
 * one table keyed by id, whose setters are the ordinary ones with their range checks.
 */
#include "entities/text/DrDbText.h"
#include "entities/text/TextPropRoutes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/CWvLangTable.h"
#include "base/CWvStream.h"
#include "base/ObjectId.h"
#include "database/tables/DrTableType.h"
#include "database/tables/DrDbSymbolTable.h"
#include "database/entity/CDispBuffer.h"
#include "database/entity/DrDbBlock.h"
#include "database/styles/DrDbTextStyle.h"
#include "database/drawing/DrDrawing.h"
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
#include "geometry/CGeLine.h"
#include "geometry/CGePolyline.h"
#include "geometry/CGeRect.h"
#include "geometry/GeAngle.h"
#include "base/SnapshotBytes.h"
#include "database/entity/DrEntPropIds.h"
#include "database/drawing/DrDrawingFileFormat.h"
#include "database/undo/DrRecordedChange.h"

namespace {

// Streams below this version carry no character spacing; ReadFromStream then takes 0.
constexpr int32_t kVersionSpacing = 35;

// A setter reports its change under one of these ids, and RestoreUndoProp looks the same id up in
// kProps. An id used for a report therefore has to match the row whose setter writes that field.
enum : int {
    kIdStyle = 5401, kIdText = 5402, kIdDisplay = 5403, kIdCount = 5404, kIdAlign = 5405, kIdHeight = 5406,
    kIdX = 5407, kIdY = 5408, kIdPixX = 5409, kIdPixY = 5410, kIdWidth = 5412, kIdRotation = 5413,
    kIdOblique = 5414, kIdSpacing = 5415, kIdLength = 5416, kIdAlignX = 5417, kIdAlignY = 5418,
    kIdSecondX = 5419, kIdSecondY = 5420, kIdUpsideDown = 5421, kIdBackward = 5422,
};

// Unpacked form of the buffer that GetGeometry fills. Contents, style and pixel offsets are not
// part of it.
struct Snapshot {
    CGePoint ins, align, second;
    double height, rotation, width, oblique, spacing;
    uint8_t alignCode, flags;
    double length;
};

// Reads in exactly the order GetGeometry writes: eleven doubles (bytes 0 to 87), the two bytes at
// 88 and 89 padded to eight, then the length at 96. A field added in one place must be added at
// the same position in the other.
Snapshot ReadSnapshot(const uint8_t* buffer) {
    Snapshot s;
    const uint8_t* p = buffer;
    SnapGetDoubles(p, {&s.ins.x, &s.ins.y, &s.align.x, &s.align.y, &s.second.x, &s.second.y, &s.height, &s.rotation,
                       &s.width, &s.oblique, &s.spacing});
    s.alignCode = p[0];
    s.flags = p[1];
    p += 8;
    s.length = SnapGetDouble(p);
    return s;
}

// Distance of p from the line through o in direction a.
double AxisDistance(const CGePoint& p, const CGePoint& o, double a) {
    // Size of the cross product with the unit direction. With a = 0 this is |p.y - o.y|, with a =
    // 90 degrees |p.x - o.x|; so MoveGrip passes the text angle to measure across the baseline and
    // the angle plus 90 degrees to measure along it.
    return std::fabs((p.x - o.x) * std::sin(a) - (p.y - o.y) * std::cos(a));
}

}  // namespace

DrDbText::DrDbText(DrDbBlock* block, uint64_t id) : DrDbTextEntity(block, id, kEntText) {}

void DrDbText::Register() {
    RegisterEntityClass(kEntText, [](DrDbBlock* b) -> DrDbEntity* { return DrDbText::Create(b); });
}

// ---- Values ----

double DrDbText::GetHeight(bool raw) const {
    // Callers that need a usable size take the default form, which can fall back to the style. The
    // stream, the snapshot and the property table use m_height itself, so a height left to the
    // style is still left to it after saving or undo.
    return TextStyleFallback(m_height, m_style, &DrDbTextStyle::GetHeight, raw);
}

double DrDbText::GetWidthFactor(bool raw) const {
    return TextStyleFallback(m_widthFactor, m_style, &DrDbTextStyle::GetWidthFactor, raw);
}

double DrDbText::GetOblique(bool raw) const {
    return TextStyleFallback(m_oblique, m_style, &DrDbTextStyle::GetOblique, raw);
}

// ---- Setters ----

bool DrDbText::SetTextStyle(DrDbTextStyle* style) {
    // Setting the current style again counts as refused, so nothing is reported and the flags
    // below stay untouched.
    if (!style || style == m_style) return false;
    if (style->IsWindowsFont()) {
        // TrueType labels are drawn neither mirrored nor upside down.
        SetFlagBit(kFlagUpsideDown, kIdUpsideDown, false);
        SetFlagBit(kFlagBackward, kIdBackward, false);
    }
    // Stored after the flags are cleared; SetFlagBit reports a flag only if it was really set, so
    // an unmirrored label adds no extra change records.
    return StoreStyle(m_style, style, kIdStyle);
}

// The comparison is made after filtering, so input that differs only in dropped characters
// produces no report. The regen mark is set in either case, and m_display keeps the former string
// until Regen runs.
bool DrDbText::SetText(const char16_t* text) {
    const std::u16string old = m_text;
    m_text = TextPrintable(text, kMaxContents);
    if (old != m_text) ReportPropText(*this, kIdText, old, m_text);
    MarkRegen();
    return true;
}

bool DrDbText::SetAlign(int code) {
    // Codes 0 to 8 form a grid that Layout reads: 0, 1, 2 are left, centre, right on the baseline,
    // 3 to 5 the same at half height, 6 to 8 at full height.
    if (!((code >= 0 && code <= 8) || code == kTextAligned || code == kTextFit)) return false;
    const int old = m_alignCode;
    m_alignCode = uint8_t(code);
    if (old != code) ReportPropInt(*this, kIdAlign, old, code);
    return true;
}

bool DrDbText::SetHeight(double h) {
    // NaN needs its own test because NaN < -50 is false. Zero and negative heights are valid: 0
    // leaves the height to the style, and a negative one makes Regen, Tessellate and HitRect skip
    // the glyphs.
    if (std::isnan(h) || h < -50.0) return false;
    StoreReported(*this, m_height, h, kIdHeight);
    return true;
}

bool DrDbText::SetPosition(const CGePoint& p) {
    if (SameDouble(p.x, m_ins.x) && SameDouble(p.y, m_ins.y)) return true;
    // The pen start follows by the same step, and it has to be computed before StorePoint
    // overwrites m_ins. With m_ins (10,0) and m_align (8,0), a move to (15,0) puts m_align at
    // (13,0). m_second stays, so aligned or fit text keeps its far end.
    m_align.x += p.x - m_ins.x;
    m_align.y += p.y - m_ins.y;
    StorePoint(m_ins, p, kIdX, kIdY);
    return true;
}

bool DrDbText::SetWidthFactor(double w) {
    // Written as a negated range so that NaN is refused too. Zero is let through as the value that
    // leaves the factor to the style.
    if (!(w == 0.0 || (w >= 0.05 && w <= 20.0))) return false;
    StoreReported(*this, m_widthFactor, w, kIdWidth);
    return true;
}

bool DrDbText::SetRotation(double a) {
    static constexpr DrRecordedFields<DrDbText> kRotation{
        {{kIdRotation, [](const DrDbText& t) { return t.m_rotation; }}}};
    // Built before the assignment so that it sees the old angle; the local field list limits the
    // record to the rotation instead of all of kRecorded.
    DrRecordedChange change(*this, kRotation);
    m_rotation = NormalizeAngle(a);
    return true;
}

bool DrDbText::SetOblique(double a) {
    // The NaN test is separate because fabs(NaN) > kMaxOblique is false and would let it in.
    if (std::isnan(a) || std::fabs(a) > kMaxOblique) return false;
    StoreReported(*this, m_oblique, a, kIdOblique);
    return true;
}

bool DrDbText::SetCharSpacing(double s) {
    if (!(s >= 0.0 && s <= 3.0)) return false;
    StoreReported(*this, m_spacing, s, kIdSpacing);
    return true;
}

bool DrDbText::SetAlignOffset(const CGePoint& p) {
    StorePoint(m_second, p, kIdSecondX, kIdSecondY);
    return true;
}

bool DrDbText::SetFlagBit(uint8_t bit, int id, bool on) {
    const bool was = (m_textFlags & bit) != 0;
    // Asking for the state already set succeeds without a report. The id must belong to the bit,
    // as undo uses it to choose the setter.
    if (was == on) return true;
    m_textFlags = on ? uint8_t(m_textFlags | bit) : uint8_t(m_textFlags & ~bit);
    ReportPropBool(*this, id, was, on);
    return true;
}

bool DrDbText::SetUpsideDown(bool on) { return SetFlagBit(kFlagUpsideDown, kIdUpsideDown, on); }
bool DrDbText::SetBackward(bool on) { return SetFlagBit(kFlagBackward, kIdBackward, on); }

bool DrDbText::SetPixelOffsetX(int v) {
    // Whole pixels from -50 to 50, both ends included. The change is not reported for undo, which
    // matches the kPropRowNoUndo mark on the two pixel rows in kProps.
    if (v < -50 || v > 50) return false;
    m_pixelX = v;
    MarkRegen();
    return true;
}

bool DrDbText::SetPixelOffsetY(int v) {
    if (v < -50 || v > 50) return false;
    m_pixelY = v;
    MarkRegen();
    return true;
}

// ---- Derived geometry ----

void DrDbText::BuildDisplayText() { m_display = TextDisplayOf(m_text); }

// Bundles the resolved values for the glyph functions. Callers pass m_align rather than m_ins,
// then let AdvanceBase move the base from glyph to glyph, so one parameter set serves the whole
// string.
CWvTextParams DrDbText::PlacementAt(const CGePoint& pen) const {
    CWvTextParams p;
    p.baseX = pen.x;
    p.baseY = pen.y;
    p.height = GetHeight();
    p.widthFactor = GetWidthFactor();
    p.rotation = m_rotation;
    p.obliquing = GetOblique();
    p.upsideDown = IsUpsideDown() ? 1 : 0;
    p.backward = IsBackward() ? 1 : 0;
    p.charSpacing = m_spacing;
    return p;
}

void DrDbText::Layout() {
    // With nothing to show or no style, the derived members keep their last values.
    if (m_display.empty() || !m_style) return;
    CWvFont* font = TextStyleFont(m_style);
    if (!font) {
        m_align = m_ins;
        return;
    }
    const double H = GetHeight(), W = GetWidthFactor(), C = m_spacing;
    if (IsAlignedOrFit()) {
        const bool fit = m_alignCode == kTextFit;
        // Aligned and fit text starts at the insertion point and points at m_second, so the angle
        // is overwritten here at each layout. These are derived values and are stored directly,
        // without a change report.
        m_align = m_ins;
        m_rotation = GetAngle(m_ins, m_second);
        const double D = std::hypot(m_second.x - m_ins.x, m_second.y - m_ins.y);
        // The scale leaves out the unknown factor: fit knows the height and solves for the width
        // factor, aligned knows the width factor and solves for the height. Example for fit: H =
        // 2, no spacing, two glyphs with ink 0.5 and advance 0.6 give N = 1.2 + 1.0 = 2.2; over a
        // distance D = 4.4 the width factor becomes 2.
        const double s = fit ? H : W;
        double pen = 0.0, N = 0.0;
        for (char16_t ch : m_display) {
            const CWvGlyph* g = font->GetGlyph(ch, true);
            if (!g) continue;
            // N ends at the ink of the last glyph, not at its advance, so the visible text and not
            // the trailing gap reaches the second point.
            N = pen + s * g->m_inkWidth;
            pen += s * (g->m_advance + C);
        }
        m_length = D;
        // Glyphs without ink (or only dropped codes) give no natural length:
        // the height or width factor then stays as it was.
        if (N > 0.0 && std::isfinite(N)) {
            if (fit) m_widthFactor = D / N;
            else m_height = D / N;
        }
        return;
    }
    const double s = H * W;
    double pen = 0.0, inkEnd = 0.0;
    for (char16_t ch : m_display) {
        const CWvGlyph* g = font->GetGlyph(ch, true);
        if (!g) continue;
        inkEnd = pen + s * g->m_inkWidth;
        pen += s * (g->m_advance + C);
    }
    // A fixed-advance font counts the full cell of the last character; other fonts end at its ink,
    // so right-aligned text touches its point.
    const double L = font->m_fixedAdvance > 0.0 ? pen : inkEnd;
    CGePoint a = m_ins;
    const int c = m_alignCode;
    // The shift normally goes left and down from the insertion point. Backward or upside-down text
    // extends the other way, so the sign flips. Example: code 4 with L = 10, H = 2 at (0,0) gives
    // a = (-5,-1), or (5,-1) when backward.
    const double hs = IsBackward() ? 1.0 : -1.0, vs = IsUpsideDown() ? 1.0 : -1.0;
    if (c == 1 || c == 4 || c == 7) a.x += hs * L / 2.0;
    if (c == 2 || c == 5 || c == 8) a.x += hs * L;
    if (c == 3 || c == 4 || c == 5) a.y += vs * H / 2.0;
    if (c == 6 || c == 7 || c == 8) a.y += vs * H;
    CGePoint v{L, 0.0};
    // The shift above is worked out for unrotated text and then turned about the insertion point.
    // v is a direction, not a position, so it turns about the origin.
    if (m_rotation != 0.0) {
        RotatePoint(a, m_ins, m_rotation);
        RotatePoint(v, CGePoint{}, m_rotation);
    }
    m_align = a;
    // Here m_second is only a result, which is why the transforms and the stream handle it for
    // aligned and fit text alone.
    m_second = {a.x + v.x, a.y + v.y};
    m_length = L;
}

void DrDbText::ComputeExtents() {
    CGeRect r;
    bool found = false;
    CWvFont* font = TextStyleFont(m_style);
    const double H = GetHeight();
    if (font) {
        CWvTextParams params = PlacementAt(m_align);
        std::vector<CGePoint> box;
        for (char16_t ch : m_display) {
            const CWvGlyph* g = font->GetGlyph(ch, true);
            if (!g) continue;
            // A space adds nothing to the bounds, but AdvanceBase still has to run for it or the
            // following glyphs would be measured too far back.
            if (ch != u' ' && CWvFont::BuildTextStrokes(*g, params, 0, box, 0)) AddToBounds(r, found, box);
            CWvFont::AdvanceBase(*g, params);
        }
    }
    // Text without any ink still gets a box that can be found: a square of side H centred on the
    // insertion point, such as 4 to 6 on both axes for H = 2 at (5,5).
    if (!found) r = {m_ins.x - H / 2.0, m_ins.y - H / 2.0, m_ins.x + H / 2.0, m_ins.y + H / 2.0};
    SetExtents(r);
}

double DrDbText::Regen() {
    ClearRegenMark();
    BuildDisplayText();
    // A negative height has no size in drawing units, so the extents shrink to the insertion point
    // and no layout is done. HitRect relies on this.
    if (m_height < 0.0) {
        ClearRegenMark();
        return SetExtents({m_ins.x, m_ins.y, m_ins.x, m_ins.y});
    }
    // Must come before ComputeExtents, which starts at m_align and may use the height or width
    // factor that Layout has just solved.
    Layout();
    SetFlag(kEntFlagClosed, TextLookOf(m_style).Filled());
    ComputeExtents();
    return GetSize();
}

void DrDbText::GetBoxPoints(CGePoint out[4]) const {
    // Negative height or length mirrors the box, so out[1] is always on the side the glyphs grow
    // to and out[3] at the far end of the baseline. The points run around the box from m_align:
    // for plain text lower left, upper left, upper right, lower right.
    const double h = IsUpsideDown() ? -GetHeight() : GetHeight();
    const double l = IsBackward() ? -m_length : m_length;
    out[0] = m_align;
    out[1] = GetPolarPoint(out[0], m_rotation + kGePi / 2.0, h);
    out[2] = GetPolarPoint(out[1], m_rotation, l);
    out[3] = GetPolarPoint(out[0], m_rotation, l);
}

// ---- Drawing ----

void DrDbText::Tessellate(CDispBuffer& buffer) {
    if (m_height < 0.0 || m_display.empty()) return;
    const DrTextLook look = TextLookOf(m_style);
    if (!look.font) return;
    const double H = GetHeight();
    const DrTextQuality q = TextQualityFor(buffer, H, look.detailLevels, SettingsOf(*this));
    uint32_t request = TextPartRequest(*this, look);
    // Below 15 pixels these three parts are dropped from the request, whatever the style asks for.
    if (q.pixels < 15) request &= ~uint32_t(0x02 | 0x04 | 0x10);
    // Sub-buffer i holds character i, so the count is bounded by the string, the fixed limit and
    // the buffers at hand; characters beyond it are not drawn.
    const int count = std::min<int>(int(m_display.size()), std::min(kMaxDrawnChars, buffer.SubBufferCount()));
    buffer.m_itemCount = count;
    buffer.m_subBuffersUsed = count;
    CWvTextParams params = PlacementAt(m_align);
    int64_t parts = 0;
    for (int i = 0; i < count; ++i) {
        CDispPartBuffer& item = buffer.SubBuffer(i);
        // Reset comes before the glyph test, so a character without a glyph leaves an empty item
        // and not the contents of an earlier drawing.
        item.Reset();
        item.m_noPattern = 1;
        const char16_t ch = m_display[size_t(i)];
        const CWvGlyph* g = look.font->GetGlyph(ch, true);
        if (!g) continue;
        // A filter of 0 or more draws just that character, but the others still advance the base,
        // which keeps it in its proper place.
        if (ch != u' ' && (buffer.m_charFilter < 0 || buffer.m_charFilter == i))
            TextAddGlyph(item, *g, params, request, q.quality);
        CWvFont::AdvanceBase(*g, params);
        TextMapItem(buffer, item);
        parts += item.m_partCount;
    }
    buffer.m_outlineParts = parts;
}

bool DrDbText::HitRect(const CGeRect& rect, bool crossing, bool pointPick) {
    if (m_height < 0.0) {
        // The extents are a single point after Regen, so this asks whether the insertion point
        // lies in the rectangle; crossing and pointPick make no difference.
        const CGeRect& e = GetExtents();
        return e.xmin >= rect.xmin && e.xmax <= rect.xmax && e.ymin >= rect.ymin && e.ymax <= rect.ymax;
    }
    return HitGlyphItems(rect, crossing, pointPick);
}

bool DrDbText::GetSnap(DrSnapRequest& q) { return SnapInsertion(q, m_ins); }

// ---- Snapshots and grips ----

void DrDbText::GetGeometry(uint8_t* buffer) const {
    // Clears the six unused bytes after the two flag bytes, so equal states give equal buffers.
    std::memset(buffer, 0, kGeometrySize);
    uint8_t* p = buffer;
    SnapPutDoubles(p, {m_ins.x, m_ins.y, m_align.x, m_align.y, m_second.x, m_second.y, m_height, m_rotation,
                       m_widthFactor, m_oblique, m_spacing});
    p[0] = m_alignCode;
    p[1] = m_textFlags;
    p += 8;
    SnapPutDouble(p, m_length);
}

void DrDbText::SetGeometry(const uint8_t* buffer) {
    // Puts back the derived m_align and m_length along with the inputs, so the placement is
    // complete without a new layout. Nothing is reported or marked from here.
    const Snapshot s = ReadSnapshot(buffer);
    m_ins = s.ins;
    m_align = s.align;
    m_second = s.second;
    m_height = s.height;
    m_rotation = s.rotation;
    m_widthFactor = s.width;
    m_oblique = s.oblique;
    m_spacing = s.spacing;
    m_alignCode = s.alignCode;
    m_textFlags = s.flags;
    m_length = s.length;
}

// The fields that Move, Scale, Rotate and Mirror may change, each read through its id, followed by
// the step that marks the text for regen. The text flags are not listed, so Mirror reports its
// toggle itself.
const DrRecordedFields<DrDbText> DrDbText::kRecorded{{
                                                         {kIdX, [](const DrDbText& t) { return t.m_ins.x; }},
                                                         {kIdY, [](const DrDbText& t) { return t.m_ins.y; }},
                                                         {kIdSecondX, [](const DrDbText& t) { return t.m_second.x; }},
                                                         {kIdSecondY, [](const DrDbText& t) { return t.m_second.y; }},
                                                         {kIdHeight, [](const DrDbText& t) { return t.m_height; }},
                                                         {kIdWidth, [](const DrDbText& t) { return t.m_widthFactor; }},
                                                         {kIdRotation, [](const DrDbText& t) { return t.m_rotation; }},
                                                     },
                                                     [](DrDbText& t) { t.MarkRegen(); }};

bool DrDbText::GetGripPoint(int i, DrGrip& grip) {
    grip.kind = kGripSquare;
    grip.angle = 0.0;
    // Grip 0 is the insertion point and 1 the second point or the rotation handle; 2 to 9 go
    // around the box with corners on even and edge middles on odd numbers. Aligned and fit text
    // has only 0 and 1, since its size follows from its two points.
    if (i == 0) {
        grip.point = grip.refPoint = m_ins;
        return true;
    }
    if (IsPixelHeight() || i < 0) return false;
    if (i == 1) {
        if (IsAlignedOrFit()) {
            grip.point = grip.refPoint = m_second;
        } else {
            grip.point = grip.refPoint = m_ins;
            grip.kind = kGripRotation;
            grip.angle = m_rotation;
        }
        return true;
    }
    if (i > 9 || IsAlignedOrFit()) return false;
    CGePoint b[4];
    GetBoxPoints(b);
    auto mid = [](const CGePoint& p, const CGePoint& q) { return CGePoint{(p.x + q.x) / 2, (p.y + q.y) / 2}; };
    const CGePoint pts[8] = {b[0], mid(b[0], b[1]), b[1], mid(b[1], b[2]), b[2], mid(b[2], b[3]), b[3], mid(b[3], b[0])};
    // Index 2 maps to pts[0]; grip 5, for example, is pts[3], the middle of the edge opposite the
    // baseline.
    grip.point = grip.refPoint = pts[i - 2];
    return true;
}

bool DrDbText::MoveGrip(int i, const CGePoint& point, uint32_t) {
    if (i == 0) {
        SetPosition(point);
        Regen();
        return true;
    }
    if (i == 1) {
        if (IsAlignedOrFit()) {
            SetAlignOffset(point);
        } else {
            // No angle comes with the drag: the direction from the insertion
            // point to the dragged point turns the text.
            SetRotation(GetAngle(m_ins, point));
        }
        Regen();
        return true;
    }
    if (i < 2 || i > 9 || IsAlignedOrFit() || IsPixelHeight()) return false;
    DrGrip g;
    // Fetches the grip's position before the drag; the scales below compare its distance from the
    // insertion point with that of the dragged point.
    GetGripPoint(i, g);
    const CGePoint P = g.point;
    const double L = m_length, Hh = GetHeight(), Ww = GetWidthFactor();
    const double A = m_rotation, B = m_rotation + kGePi / 2.0;
    if (i == 2 || i == 4 || i == 6 || i == 8) {
        double dA = AxisDistance(P, m_ins, A), dB = AxisDistance(P, m_ins, B);
        // A corner that practically coincides with the insertion point has no distance to scale
        // by, so the drag is accepted without effect.
        if (dB <= L / 10.0 && dA <= Hh / 10.0) return true;
        // If the corner is close on one axis only, its distance is blown up a thousandfold. The
        // ratio on that axis then becomes tiny and the other axis decides.
        if (dB <= L / 10.0) dB = 1000.0 * L;
        if (dA <= Hh / 10.0) dA = 1000.0 * Hh;
        const double nA = AxisDistance(point, m_ins, A), nB = AxisDistance(point, m_ins, B);
        if (!(nA > 0.0) || !(nB > 0.0)) return true;
        // Takes the larger of the two ratios. Corner at dB = 10, dA = 2, dragged to nB = 15, nA =
        // 4: the ratios are 1.5 and 2, so k = 2 and the height doubles. The width factor stays, so
        // the text grows in proportion.
        const double k = (nB / nA > dB / dA) ? nB / dB : nA / dA;
        SetHeight(Hh * k);
        Regen();
        return true;
    }
    // The two end edges stretch along the baseline only. With the edge at d = 10 dragged to n =
    // 15, a factor of 1 becomes 1.5. An edge within a tenth of the length from the insertion point
    // cannot serve as a measure and is refused, as is a drag that close.
    if (i == 3 || i == 7) {
        const double d = AxisDistance(P, m_ins, B);
        if (d <= L / 10.0) return false;
        const double n = AxisDistance(point, m_ins, B);
        if (n <= L / 10.0) return false;
        SetWidthFactor(Ww * n / d);
        Regen();
        return true;
    }
    const double d = AxisDistance(P, m_ins, A);
    if (d <= Hh / 10.0) return false;
    const double n = AxisDistance(point, m_ins, A);
    if (n <= Hh / 10.0) return false;
    // The top and bottom edges change the height and divide the width factor by the same k. Layout
    // scales by H * W, so the length holds: height 2 to 3 gives k = 1.5, and 1 / 1.5 keeps the
    // product at 2.
    const double k = n / d;
    SetHeight(Hh * k);
    SetWidthFactor(GetWidthFactor() / k);
    Regen();
    return true;
}

// ---- Transforms ----

void DrDbText::Move(double dx, double dy) {
    if (dx == 0.0 && dy == 0.0) return;
    DrRecordedChange change(*this);
    m_ins = {m_ins.x + dx, m_ins.y + dy};
    // For other alignments Layout rebuilds m_second from m_ins, so moving it here would have no
    // lasting effect.
    if (IsAlignedOrFit()) m_second = {m_second.x + dx, m_second.y + dy};
}

void DrDbText::Scale(const CGePoint* base, double sx, double sy) {
    if (sx == 1.0 && sy == 1.0) return;
    DrRecordedChange change(*this);
    const CGePoint o = base ? *base : CGePoint{};
    m_ins = {o.x + (m_ins.x - o.x) * sx, o.y + (m_ins.y - o.y) * sy};
    if (IsAlignedOrFit()) m_second = {o.x + (m_second.x - o.x) * sx, o.y + (m_second.y - o.y) * sy};
    // Zero (by style) and negative heights are no lengths to scale and stay. With unequal factors
    // the smaller size wins: 2 and 3 double the height. The absolute value keeps it positive when
    // a factor is negative.
    if (m_height > 0.0) m_height *= sx == sy ? std::fabs(sx) : std::min(std::fabs(sx), std::fabs(sy));
}

double DrDbText::Rotate(const CGePoint* base, double angle) {
    if (angle == 0.0) return 0.0;
    DrRecordedChange change(*this);
    // Without a base point the turn is about the origin.
    const CGePoint o = base ? *base : CGePoint{};
    RotatePoint(m_ins, o, angle);
    if (IsAlignedOrFit()) RotatePoint(m_second, o, angle);
    m_rotation = NormalizeAngle(m_rotation + angle);
    return angle;
}

void DrDbText::Mirror(const CGeLine& line) {
    DrRecordedChange change(*this);
    // MirrorBaseline gets m_ins as well and returns the new angle. The reflection is completed by
    // toggling the upside-down flag, as a turned baseline alone cannot mirror the glyphs.
    m_rotation = MirrorBaseline(m_ins, m_rotation, line);
    if (IsAlignedOrFit()) MirrorPoint(m_second, line);
    const bool was = IsUpsideDown();
    m_textFlags ^= kFlagUpsideDown;
    // A preview mirrors silently; only a real mirror reports its toggle.
    if (EntRecordsNothing(*this)) return;
    ReportPropBool(*this, kIdUpsideDown, was, !was);
}

// ---- Explode ----

bool DrDbText::ExplodeToPolylines(int& count, DrDbEntity*& first) {
    count = 0;
    first = nullptr;
    if (m_display.empty()) return false;
    const DrTextLook look = TextLookOf(m_style);
    if (!look.font) return false;
    const DrDrawingSettings& st = SettingsOf(*this);
    const int Q = st.textCurveResolution;
    // Raw contours are used only if the look has detail levels and the setting asks for it;
    // otherwise the curves are split with resolution Q. With Q at 0 or below no character yields a
    // polyline in either mode.
    const bool raw = look.detailLevels && st.explodeTrueTypeText;
    CWvTextParams params = PlacementAt(m_align);
    CGePolyline list;
    for (char16_t ch : m_display) {
        const CWvGlyph* g = look.font->GetGlyph(ch, true);
        if (!g) continue;
        if (ch != u' ' && Q > 0) {
            // A glyph can have several contours; k counts up until the font has no more. A contour
            // that yields no entity is skipped without ending the loop, and first keeps the
            // earliest one made.
            for (uint32_t k = 0;; ++k) {
                const bool got = raw ? CWvFont::ContourToRawPolyline(*g, params, k, list)
                                     : CWvFont::TextToPolylines(*g, params, k, list, Q);
                if (!got) break;
                DrDbEntity* made = TextMakePolyline(*this, list, raw ? 102 : 0, raw, list.m_closed);
                if (!made) continue;
                if (!first) first = made;
                ++count;
            }
        }
        CWvFont::AdvanceBase(*g, params);
    }
    return count > 0;
}

// ---- Copies ----

DrDbEntity* DrDbText::CloneInto(const DrCreateContext& at) {
    if (!at.block) return nullptr;
    auto* t = static_cast<DrDbText*>(at.block->AddEntity(Create(at.block)));
    if (!t) return nullptr;
    t->m_style = m_style;
    t->m_ins = m_ins;
    t->m_align = m_align;
    t->m_second = m_second;
    t->m_height = m_height;
    t->m_rotation = m_rotation;
    t->m_widthFactor = m_widthFactor;
    t->m_oblique = m_oblique;
    t->m_spacing = m_spacing;
    t->m_alignCode = m_alignCode;
    t->m_textFlags = m_textFlags;
    t->m_text = m_text;
    // m_display and m_length are not copied; the mark has the copy rebuild them from the contents
    // and style.
    t->MarkRegen();
    return t;
}

// CloneInto copies the style pointer unchanged, so it is matched to the target drawing here.
void DrDbText::ResolveRefs(const DrDbEntity*, DrDrawing* target) { ImportStyle(m_style, target); }

// ---- Stream record ----

bool DrDbText::WriteToStream(CWvStream& s) {
    // The record keeps the stored values, including 0 for by style. Their order has to match the
    // reads in ReadFromStream.
    if (!WriteTextHead(s, m_style, {m_ins.x, m_ins.y, m_height, m_widthFactor, m_rotation, m_oblique, m_spacing}))
        return false;
    s.WriteByte(m_alignCode);
    // Written only when it is real input. The alignment code must precede it, because the reader
    // decides from that code whether two more doubles follow.
    if (IsAlignedOrFit()) {
        s.WriteDouble(m_second.x);
        s.WriteDouble(m_second.y);
    }
    s.WriteByte(m_textFlags);
    WritePixelOffsets(s, m_height, m_pixelX, m_pixelY);
    s.WriteString(m_text);
    return !s.HasError();
}

bool DrDbText::ReadFromStream(CWvStream& s) {
    m_pixelX = m_pixelY = 0;
    if (!ReadTextHead(s, m_style)) return false;
    const int32_t v = s.m_fileVersion;
    m_ins = ReadFirstPoint(s);
    m_height = s.ReadDouble();
    m_widthFactor = s.ReadDouble();
    m_rotation = s.ReadDouble();
    m_oblique = s.ReadDouble();
    m_spacing = v >= kVersionSpacing ? s.ReadDouble() : 0.0;
    m_alignCode = s.ReadByte();
    if (IsAlignedOrFit()) {
        m_second.x = s.ReadDouble();
        m_second.y = s.ReadDouble();
    }
    m_textFlags = s.ReadByte();
    // Depends on m_height, so it can only run after the height has been read.
    ReadPixelOffsets(s, m_height, m_pixelX, m_pixelY);
    std::u16string contents;
    if (!ReadContents(s, kMaxContents, contents)) return false;
    // Filtered as in SetText, so loaded contents obey the same rule and length limit as typed
    // ones.
    m_text = TextPrintable(contents.c_str(), kMaxContents);
    MarkRegen();
    return true;
}

// ---- Property rows ----

bool DrDbText::GetPropRow(int row, DrPropRowDef& def) {
    static const TextRow rows[] = {
        {0, 0, u"PROP_TEXT"},
        {kIdText, DrPropRowDef::kMultiline, u"PROP_TEXT_TEXT"},
        {kIdStyle, DrPropRowDef::kList, u"PROP_TEXTSTYLE"},
        {kIdX, DrPropRowDef::kEdit, u"PROP_POSX"},
        {kIdY, DrPropRowDef::kEdit, u"PROP_POSY"},
        {kIdAlign, DrPropRowDef::kList, u"PROP_TEXT_ALIGN"},
        {kIdSecondX, DrPropRowDef::kEdit, u"PROP_TEXT_ADX"},
        {kIdSecondY, DrPropRowDef::kEdit, u"PROP_TEXT_ADY"},
        {kIdHeight, DrPropRowDef::kEdit, u"PROP_HEIGHT"},
        {kIdWidth, DrPropRowDef::kEdit, u"PROP_TEXT_W"},
        {kIdRotation, DrPropRowDef::kEdit, u"PROP_ROTATION"},
        {kIdOblique, DrPropRowDef::kEdit, u"PROP_TEXT_OBL"},
        {kIdUpsideDown, DrPropRowDef::kChoice, u"PROP_TEXT_UPDOWN"},
        {kIdBackward, DrPropRowDef::kChoice, u"PROP_TEXT_BACKWARD"},
        {kIdSpacing, DrPropRowDef::kEdit, u"PROP_TEXT_CSPACE"},
    };
    // Rows that do not apply to the alignment are disabled (4) or read-only (1).
    const bool af = IsAlignedOrFit();
    uint32_t flags = 0;
    // The range test comes before the array access; the heading and any row out of range count as
    // id 0 and get no flags.
    switch (row > 0 && row < int(std::size(rows)) ? rows[row].id : 0) {
    case kIdSecondX:
    case kIdSecondY: flags = af ? 0 : 4; break;
    case kIdBackward: flags = af ? 4 : 0; break;
    // A value that Layout computes is shown but not editable: the height for aligned, the width
    // factor for fit, the rotation for both. An edit would be overwritten at the next layout.
    case kIdHeight: flags = m_alignCode == kTextAligned ? 1 : 0; break;
    case kIdWidth: flags = m_alignCode == kTextFit ? 1 : 0; break;
    case kIdRotation: flags = af ? 1 : 0; break;
    default: break;
    }
    const TextRow* r = FillTextRow(rows, row, 14, def, flags);
    if (!r) return false;
    if (r->id == kIdAlign)
        for (int c : {0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 12}) def.AddItem(c);
    if (r->kind == DrPropRowDef::kChoice) SetYesNoTexts(def);
    return true;
}

// Getters give the stored value, not the style's, and setters go through the checked SetX methods,
// so edits and undo obey the same limits. A null setter marks a derived value. Style and contents
// have no row here; GetTextRowIds names their ids.
const DrPropEntry<DrDbText> DrDbText::kProps[] = {
    {kIdAlign, DrPropForm::kInt, [](DrDbText& t) { return double(t.m_alignCode); },
     [](DrDbText& t, double v) { return int(t.SetAlign(int(v))); }},
    // Shown as "by style" at 0 (GetPropText).
    {kIdHeight, DrPropForm::kLength, [](DrDbText& t) { return t.m_height; },
     [](DrDbText& t, double v) { return int(t.SetHeight(v)); }},
    {kIdX, DrPropForm::kLength, [](DrDbText& t) { return t.m_ins.x; }, [](DrDbText& t, double v) { t.SetPosX(v); return 1; }},
    {kIdY, DrPropForm::kLength, [](DrDbText& t) { return t.m_ins.y; }, [](DrDbText& t, double v) { t.SetPosY(v); return 1; }},
    {kIdPixX, DrPropForm::kInt, [](DrDbText& t) { return double(t.m_pixelX); },
     [](DrDbText& t, double v) { return int(t.SetPixelOffsetX(int(v))); }, kPropRowNoText | kPropRowNoUndo},
    {kIdPixY, DrPropForm::kInt, [](DrDbText& t) { return double(t.m_pixelY); },
     [](DrDbText& t, double v) { return int(t.SetPixelOffsetY(int(v))); }, kPropRowNoText | kPropRowNoUndo},
    {kIdWidth, DrPropForm::kLength, [](DrDbText& t) { return t.m_widthFactor; },
     [](DrDbText& t, double v) { return int(t.SetWidthFactor(v)); }},
    {kIdRotation, DrPropForm::kAngle, [](DrDbText& t) { return t.m_rotation; },
     [](DrDbText& t, double v) { t.SetRotation(v); return 1; }},
    // Shown and typed in degrees (GetPropText, SetPropText).
    {kIdOblique, DrPropForm::kNumber, [](DrDbText& t) { return t.m_oblique; },
     [](DrDbText& t, double v) { return int(t.SetOblique(v)); }},
    {kIdSpacing, DrPropForm::kLength, [](DrDbText& t) { return t.m_spacing; },
     [](DrDbText& t, double v) { return int(t.SetCharSpacing(v)); }},
    // Shown empty unless aligned or fit (GetPropText).
    {kIdSecondX, DrPropForm::kLength, [](DrDbText& t) { return t.m_second.x; },
     [](DrDbText& t, double v) { t.SetAlignOffsetX(v); return 1; }},
    {kIdSecondY, DrPropForm::kLength, [](DrDbText& t) { return t.m_second.y; },
     [](DrDbText& t, double v) { t.SetAlignOffsetY(v); return 1; }},
    {kIdUpsideDown, DrPropForm::kFlag, [](DrDbText& t) { return t.IsUpsideDown() ? 1.0 : 0.0; },
     [](DrDbText& t, double v) { t.SetUpsideDown(v != 0.0); return 1; }},
    {kIdBackward, DrPropForm::kFlag, [](DrDbText& t) { return t.IsBackward() ? 1.0 : 0.0; },
     [](DrDbText& t, double v) { t.SetBackward(v != 0.0); return 1; }},
    // Values only.
    {kIdCount, DrPropForm::kInt, [](DrDbText& t) { return double(t.m_text.size()); }, nullptr, kPropRowNoText},
    {kIdLength, DrPropForm::kNumber, [](DrDbText& t) { return t.m_length; }, nullptr, kPropRowNoText},
    {kIdAlignX, DrPropForm::kNumber, [](DrDbText& t) { return t.m_align.x; }, nullptr, kPropRowNoText},
    {kIdAlignY, DrPropForm::kNumber, [](DrDbText& t) { return t.m_align.y; }, nullptr, kPropRowNoText},
};

DrDbTextEntity::TextRowIds DrDbText::GetTextRowIds() const { return {kIdStyle, kIdText}; }

bool DrDbText::GetPropValue(int id, DrPropValue& sl) {
    // The display string is no number and so has no table row. When it is empty the value is left
    // as passed in, yet the call still succeeds.
    if (id != kIdDisplay) return TextTableValue(*this, kProps, id, sl);
    if (!m_display.empty()) sl.SetString(m_display);
    return true;
}

int DrDbText::SetPropValue(int id, const DrPropValue& sl) { return TextTableSet(*this, kProps, id, sl); }

bool DrDbText::GetPropText(int id, char16_t* out, size_t capacity) {
    if (!out || capacity == 0) return false;
    switch (id) {
        case kIdOblique:
            // Zero is shown as by style; any other value is turned from radians to degrees, so
            // 0.2618 appears as 15.
            if (m_oblique == 0.0)
                TextLengthOrByStyle(SettingsOf(*this), true, 0.0, out, capacity);
            else PropNumberText(m_oblique * 180.0 / kGePi, 2, out, capacity);
            return true;
        case kIdSecondX:
        case kIdSecondY:
            if (!IsAlignedOrFit()) TextPropCopy(u"", out, capacity);
            else
                PropLengthText(SettingsOf(*this), id == kIdSecondX ? m_second.x : m_second.y, out, capacity);
            return true;
        default: {
            // The two sizes that can come from the style, each with the condition for it: exactly
            // 0 for the height, since negative heights mean something else, and anything not
            // positive for the width factor.
            const ScaleRow scale[] = {{kIdHeight, m_height, m_height == 0.0},
                                      {kIdWidth, m_widthFactor, !(m_widthFactor > 0.0)}};
            return TextTableText(*this, kProps, id, scale, out, capacity);
        }
    }
}

bool DrDbText::SetPropText(int id, const char16_t* text) {
    // Only the slant needs its own path: it is typed in degrees but stored in radians, so 15
    // becomes 0.2618. Through the table the number would be taken as radians.
    if (!text || id != kIdOblique) return TextTableParse(*this, kProps, id, text);
    SetOblique(PropParseNumber(text) * kGePi / 180.0);
    return true;
}

bool DrDbText::RestoreUndoProp(int32_t id, const DrUndoValue& v, int32_t) {
    return TextTableRestore(*this, kProps, id, v);
}

