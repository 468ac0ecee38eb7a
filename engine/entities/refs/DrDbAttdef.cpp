/*
 * Keeps an attribute definition's text and settings, lays the text out with the glyphs of its
 * style's font, and draws, picks, edits, copies, saves and loads it. Setters store their value and
 * mark the entity; Regen then runs Layout for the start point and TextBox for the extents, and
 * Tessellate draws from that start. While SetSubstitution holds a matching attribute value, the
 * same path shows that value's text and writes the results into the value, leaving the
 * definition's own layout and extents alone. Numeric properties go through one table, with the
 * text, style and by-style cases handled before it.
 */
#include "entities/refs/DrDbAttdef.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/CWvLangTable.h"
#include "base/CWvStream.h"
#include "base/ObjectId.h"
#include "database/entity/CDispBuffer.h"
#include "database/entity/DrDbBlock.h"
#include "database/tables/DrDbSymbolTable.h"
#include "database/styles/DrDbTextStyle.h"
#include "database/styles/DrDbTextStyleTable.h"
#include "database/drawing/DrDrawing.h"
#include "database/drawing/DrDrawingSettings.h"
#include "database/styles/DrFontLink.h"
#include "database/aids/DrOsnap.h"
#include "database/props/DrPropRowDef.h"
#include "database/props/DrPropValue.h"
#include "database/entity/DrSelSet.h"
#include "database/tables/DrTableType.h"
#include "database/tables/RecordCompare.h"
#include "entities/basic/DrBasicCreate.h"
#include "entities/basic/DrPropTable.h"
#include "entities/basic/DrPropText.h"
#include "entities/fonts/CWvFont.h"
#include "entities/refs/DrAttrib.h"
#include "entities/refs/RefKit.h"
#include "geometry/CGeInsXform.h"
#include "geometry/GeAngle.h"
#include "geometry/CGeLine.h"
#include "base/SnapshotBytes.h"
#include "database/entity/DrEntPropIds.h"
#include "database/drawing/DrDrawingFileFormat.h"
#include "database/entity/DrEntityCreate.h"
#include "database/entity/DrEntityTraits.h"

namespace {

// Texts up to this height on the screen are drawn as their boxes.
constexpr double kBoxPixels = 8.0;

// A factor of 0 means the style's own factor, as Layout reads it, so it passes beside the range
// 0.05 to 20. For example 0.01 and 25 are refused, and so is NaN, since it fails each of these
// comparisons.
bool WidthFactorAccepted(double w) { return w == 0.0 || (w >= 0.05 && w <= 20.0); }
// Codes 0 to 8 form a grid that Layout splits into column and row; 11 and 12 stand outside it, and
// 9 and 10 are refused. The alignment list in GetPropRow repeats these codes, so both must change
// together.
bool AlignAccepted(int code) { return (code >= 0 && code <= 8) || code == 11 || code == 12; }

// The capacity counts the closing zero, so a buffer of 4 turns HELLO into HEL. The text is also
// held to what a DrPropValue string can take.
void CopyText(const std::u16string& s, char16_t* out, size_t capacity) {
    if (!out || capacity == 0) return;
    const size_t n = std::min(s.size(), std::min(capacity - 1, DrPropValue::kStringCapacity - 1));
    std::copy_n(s.data(), n, out);
    out[n] = 0;
}

void CopyKeyText(const char16_t* key, char16_t* out, size_t capacity) {
    CopyText(LangTable().GetText(key), out, capacity);
}

// The first point sets all four sides, so the rectangle's earlier contents do not matter; any then
// tells the caller whether the rectangle holds something.
void Grow(CGeRect& r, const CGePoint& p, bool& any) {
    if (!any) {
        r = {p.x, p.y, p.x, p.y};
        any = true;
        return;
    }
    r.xmin = std::min(r.xmin, p.x);
    r.ymin = std::min(r.ymin, p.y);
    r.xmax = std::max(r.xmax, p.x);
    r.ymax = std::max(r.ymax, p.y);
}

// The glyph placement of the definition's text from the pen start.
CWvTextParams TextParamsAt(const DrDbAttdef& d, const CGePoint& start) {
    CWvTextParams params;
    params.baseX = start.x;
    params.baseY = start.y;
    params.height = d.GetHeight();
    params.widthFactor = d.GetWidthFactor();
    params.rotation = d.GetAngle();
    params.obliquing = d.GetOblique();
    params.upsideDown = d.IsUpsideDown() ? 1 : 0;
    params.backward = d.IsBackward() ? 1 : 0;
    return params;
}

// The cast relies on the text style table holding style records. The result is null without a
// drawing or without that table, and the callers test for it.
DrDbTextStyle* FindStyleById(DrDrawing* drawing, uint64_t id) {
    DrDbSymbolTable* styles = drawing ? drawing->GetTable(kTableTextStyle) : nullptr;
    if (!styles) return nullptr;
    return static_cast<DrDbTextStyle*>(styles->FindById(id));
}

}  // namespace

DrDbEntity* DrDbAttdef::Create(DrDbBlock* block) { return new DrDbAttdef(block, 0); }
void RegisterAttdefClass() { RegisterEntityClass(kEntAttDef, &DrDbAttdef::Create); }

// A new definition has no layout yet, so it starts out marked for Regen.
DrDbAttdef::DrDbAttdef(DrDbBlock* block, uint64_t id) : DrDbBoundedEntity(block, id, kEntAttDef) { MarkRegen(); }

// ---- Setters ----

void DrDbAttdef::SetTag(const char16_t* text) {
    // The same normalizing as in DrAttrib, which lets SetSubstitution compare tags by plain
    // equality.
    m_tag = RefNormalizeTag(text);
    MarkRegen();
}

void DrDbAttdef::SetPrompt(const char16_t* text) {
    m_prompt = RefCutText(text);
    MarkRegen();
}

bool DrDbAttdef::SetValue(const char16_t* text) {
    // A null text is refused and the old default value kept.
    if (!text) return false;
    m_value = RefCutText(text);
    MarkRegen();
    return true;
}

bool DrDbAttdef::SetAlign(int code) {
    if (!AlignAccepted(code)) return false;
    m_align = uint8_t(code);
    MarkRegen();
    return true;
}

void DrDbAttdef::SetPosition(const CGePoint& p) {
    // The last layout start moves by the same step as the position, so the two still fit together
    // before the next Regen. Moving from (0, 0) to (5, 2) turns a start of (-3, 0) into (2, 2).
    const double dx = p.x - m_position.x, dy = p.y - m_position.y;
    m_position = p;
    m_layoutStart.x += dx;
    m_layoutStart.y += dy;
    MarkRegen();
}

// With alignment codes 0 to 8 this point is a result: the next Layout of the definition's own text
// overwrites it with the text's end. It is an input just for aligned and fit text.
void DrDbAttdef::SetAlignPoint(const CGePoint& p) {
    m_alignPoint = p;
    MarkRegen();
}

bool DrDbAttdef::SetHeight(double h) {
    // Written as a negated test so that NaN is refused along with negative heights. Height 0 is
    // accepted and makes Layout measure with the style's height.
    if (!(h >= 0.0)) return false;
    m_height = h;
    MarkRegen();
    return true;
}

bool DrDbAttdef::SetWidthFactor(double w) {
    if (!WidthFactorAccepted(w)) return false;
    m_widthFactor = w;
    MarkRegen();
    return true;
}

bool DrDbAttdef::SetOblique(double o) {
    // A slant of either sign is accepted up to kMaxOblique; the negated test also turns NaN away.
    if (!(std::fabs(o) <= kMaxOblique)) return false;
    m_oblique = o;
    MarkRegen();
    return true;
}

// For aligned or fit text the angle set here lasts until the next Layout of the definition's own
// text, which replaces it with the direction from the position to the alignment point.
void DrDbAttdef::SetAngle(double a) {
    m_angle = NormalizeAngle(a);
    MarkRegen();
}

void DrDbAttdef::SetBackward(bool on) {
    m_textFlags = on ? (m_textFlags | kAttTextBackward) : (m_textFlags & ~kAttTextBackward);
    MarkRegen();
}

void DrDbAttdef::SetUpsideDown(bool on) {
    m_textFlags = on ? (m_textFlags | kAttTextUpsideDown) : (m_textFlags & ~kAttTextUpsideDown);
    MarkRegen();
}

void DrDbAttdef::SetModeFlags(int32_t flags) {
    m_mode = flags;
    MarkRegen();
}

void DrDbAttdef::SetTextStyle(DrDbTextStyle* style) {
    m_style = style;
    // Assigning a style with a Windows font drops both text flags.
    if (style && style->IsWindowsFont()) m_textFlags &= ~(kAttTextBackward | kAttTextUpsideDown);
    MarkRegen();
}

// Height, width factor, slant and alignment pass the same limits as in their setters, and one
// outside them leaves the current value in place. The text flags are rebuilt from zero, so earlier
// backward or upside-down settings do not survive. Null changes nothing.
void DrDbAttdef::TakeStyleDefaults(DrDbTextStyle* style) {
    if (!style) return;
    m_style = style;
    if (style->GetHeight() >= 0.0) m_height = style->GetHeight();
    if (WidthFactorAccepted(style->GetWidthFactor())) m_widthFactor = style->GetWidthFactor();
    if (std::fabs(style->GetOblique()) <= kMaxOblique) m_oblique = style->GetOblique();
    m_angle = NormalizeAngle(style->GetRotation());
    if (AlignAccepted(style->GetAlign())) m_align = uint8_t(style->GetAlign());
    m_textFlags = 0;
    if (style->GetFlags() & kTextStyleBackward) m_textFlags |= kAttTextBackward;
    if (style->GetFlags() & kTextStyleUpsideDown) m_textFlags |= kAttTextUpsideDown;
    MarkRegen();
}

// ---- Substitution ----

void DrDbAttdef::SetSubstitution(DrAttrib* value, DrDbBlockRef* reference) {
    // Substitution is a temporary state: set it, run Regen, draw, then call ClearSubstitution.
    // Meanwhile GetShownText, Layout, Regen and Tessellate all work from the value.
    m_curRef = reference;
    // A value with a different tag is ignored, and the definition goes on showing its own tag.
    m_curValue = value && value->GetTag() == m_tag ? value : nullptr;
    // The reference goes with the value, so m_curRef can be set only while m_curValue is.
    if (!m_curValue) m_curRef = nullptr;
    MarkRegen();
}

void DrDbAttdef::ClearSubstitution() {
    m_curValue = nullptr;
    m_curRef = nullptr;
    // The next Regen has to return to the tag's own layout, which may differ from the value's in
    // start and length.
    MarkRegen();
}

// Without a value the tag itself is shown, not the default value in m_value.
const std::u16string& DrDbAttdef::GetShownText() const { return m_curValue ? m_curValue->GetValue() : m_tag; }

// ---- Layout, box and drawing ----

CWvFont* DrDbAttdef::StyleFont() const {
    if (!m_style) return nullptr;
    auto* font = static_cast<CWvFont*>(m_style->GetFont().GetHandle());
    if (!font) return nullptr;
    // A font with no glyph index and no Windows font behind it counts as none. Layout, TextBox and
    // Tessellate each stop on null, so the last layout stays in place and nothing is drawn.
    return font->Index().empty() && !font->m_winFont ? nullptr : font;
}

// Finds where the text starts and ends. Codes 0 to 8 shift the start by the text's length and
// height around the position; aligned and fit text runs from the position to the alignment point
// instead. Results go to the substituted value if there is one, otherwise to the definition, and
// Regen reads them from there.
void DrDbAttdef::Layout() {
    CWvFont* font = StyleFont();
    if (!font) return;
    const std::u16string& text = GetShownText();
    // A stored 0 means by style, so measuring takes the style's number instead.
    const double h = m_height != 0.0 ? m_height : m_style->GetHeight();
    const double w = m_widthFactor != 0.0 ? m_widthFactor : m_style->GetWidthFactor();
    // The value's text starts from the definition's position moved by the
    // value's offset, so its layout, box and drawing agree.
    CGePoint origin = m_position;
    if (m_curValue) {
        origin.x += m_curValue->GetOffset().x;
        origin.y += m_curValue->GetOffset().y;
    }
    // Sums the pen advances at a given height and width factor; characters without a glyph add
    // nothing. Advances of 0.5 and 0.75 at height 4 and width 1 give 2 + 3 = 5. The sum grows in
    // proportion to both arguments, which the solving for fit and aligned text relies on.
    auto advanceSum = [&](double height, double width) {
        double sum = 0.0;
        for (char16_t c : text) {
            if (const CWvGlyph* g = font->GetGlyph(uint16_t(c), true)) sum += height * width * g->m_advance;
        }
        return sum;
    };
    if (IsAlignedOrFit()) {
        CGePoint second = m_alignPoint;
        if (m_curValue) {
            // Both ends shift by the same offset, so the length and direction stay those of the
            // definition.
            second.x += m_curValue->GetOffset().x;
            second.y += m_curValue->GetOffset().y;
        }
        const double angle = ::GetAngle(origin, second);
        const double length = PointDistance(origin, second);
        double height = m_height, width = m_widthFactor;
        // Fit keeps the height and solves for the width factor: the sum is taken at factor 1, so
        // length / sum is the factor wanted. A length of 30 over a sum of 20 gives 1.5.
        if (m_align == kAttAlignFit) {
            const double sum = advanceSum(h, 1.0);
            if (sum > 0.0) width = length / sum;
        } else {
            // Aligned keeps the width factor and solves for the height the same way: 30 over a sum
            // of 6 at height 1 gives height 5. A sum of 0, as with an empty text, leaves the
            // height as it was.
            const double sum = advanceSum(1.0, w);
            if (sum > 0.0) height = length / sum;
        }
        // The text starts at the position and ends at the alignment point.
        if (m_curValue) {
            // For a value just the length and the two ends are kept. Height, width factor and
            // angle belong to the definition and stay untouched by one reference's text.
            m_curValue->fittedLength = length;
            m_curValue->layoutStart = origin;
            m_curValue->layoutEnd = second;
        } else {
            // The solved size and direction become the definition's own fields, so drawing and the
            // property rows see them.
            m_fittedLength = length;
            m_angle = angle;
            if (height > 0.0) m_height = height;
            // A factor outside the accepted range is dropped and the old one kept. Zero is
            // excluded too, because storing it would mean by style.
            if (WidthFactorAccepted(width) && width > 0.0) m_widthFactor = width;
            m_layoutStart = origin;
        }
        return;
    }
    const double L = text.empty() ? 0.0 : advanceSum(h, w);
    // Codes 0 to 8 number the grid row by row. Code 5 gives column 5 % 3 = 2 and row 5 / 3 = 1, so
    // the start moves back by the whole length and down by half the height.
    const int column = m_align % 3, row = m_align / 3;
    CGePoint start = origin;
    // Backward text runs toward smaller x and upside-down text hangs below its base line, so for
    // them the shifts change sign.
    if (column == 1) start.x += IsBackward() ? L / 2.0 : -L / 2.0;
    if (column == 2) start.x += IsBackward() ? L : -L;
    if (row == 1) start.y += IsUpsideDown() ? m_height / 2.0 : -m_height / 2.0;
    if (row == 2) start.y += IsUpsideDown() ? m_height : -m_height;
    CGePoint advance{L, 0.0};
    // The shifts were made along unrotated axes. The start therefore turns about the position,
    // while the advance is a vector and turns about zero.
    if (m_angle != 0.0) {
        RotatePoint(start, origin, m_angle);
        RotatePoint(advance, CGePoint{}, m_angle);
    }
    const CGePoint end{start.x + advance.x, start.y + advance.y};
    if (m_curValue) {
        m_curValue->layoutStart = start;
        m_curValue->layoutEnd = end;
    } else {
        m_layoutStart = start;
        // Here m_alignPoint is just the computed end of the text, which is why WriteToStream,
        // Scale, Rotate and Mirror handle it for aligned and fit text alone.
        m_alignPoint = end;
    }
}

// Walks the glyphs as Tessellate does and grows the box over the corners of their strokes. It
// answers false when there was nothing to measure, such as a missing font or a text of spaces, and
// box is then unchanged.
bool DrDbAttdef::TextBox(const CGePoint& start, CGeRect& box) const {
    CWvFont* font = StyleFont();
    if (!font) return false;
    CWvTextParams params = TextParamsAt(*this, start);
    bool any = false;
    std::vector<CGePoint> corners;
    for (char16_t c : GetShownText()) {
        const CWvGlyph* g = font->GetGlyph(uint16_t(c), true);
        if (!g) continue;
        // A space has nothing to measure but must still advance the pen below, or the letters
        // after it would be boxed in the wrong place.
        if (c != u' ' && CWvFont::BuildTextStrokes(*g, params, 0, corners, 0)) {
            for (const CGePoint& p : corners) Grow(box, p, any);
        }
        CWvFont::AdvanceBase(*g, params);
    }
    return any;
}

double DrDbAttdef::Regen() {
    // The mark is cleared first, so a definition without a style does not stay marked; it keeps
    // its old extents.
    ClearRegenMark();
    if (!m_style) return GetSize();
    Layout();
    CWvFont* font = StyleFont();
    // Outline glyphs of a style that is not solid make the entity closed; Tessellate then looks at
    // its filled flag.
    SetFlag(kEntFlagClosed, font && font->m_outline && !m_style->IsSolid());
    const CGePoint start = m_curValue ? m_curValue->layoutStart : m_layoutStart;
    CGeRect box;
    if (!TextBox(start, box)) {
        // Text with nothing to measure still gets a box, a square of one text height around the
        // position: height 4 at (10, 10) gives 8 to 12 on both axes.
        const double half = m_height / 2.0;
        box = {m_position.x - half, m_position.y - half, m_position.x + half, m_position.y + half};
    }
    if (m_curValue) {
        // The value keeps its own box. The definition's extents go on describing its tag text, so
        // SetExtents is not reached.
        m_curValue->box = box;
        return GetSize();
    }
    return SetExtents(box);
}

// Picks the detail level from 0 to 7 that is handed to the font. A positive resolution in the
// buffer wins, 0 there means the drawing's setting, and a negative one asks for a choice by the
// text's size on the screen.
int DrDbAttdef::ChooseQuality(const CDispBuffer& buffer) const {
    const DrDrawingSettings& settings = SettingsOf(*this);
    // Held to at least 1, so the drawing's setting cannot select level 0, the level for texts
    // drawn as boxes.
    const int drawingDefault = std::clamp(settings.textCurveResolution, 1, 7);
    if (buffer.m_curveResolution > 0) return std::min(buffer.m_curveResolution, 7);
    // Without a usable view scale the size on the screen cannot be computed; the negated test
    // catches zero, negative and NaN scales.
    if (buffer.m_curveResolution == 0 || !(buffer.m_viewScale > 0.0)) return drawingDefault;
    // Boxes by the height itself, not its rounded pixel count.
    if (GetPixelLength(m_height, buffer.m_chain, buffer.m_viewScale) <= kBoxPixels) return 0;
    const uint64_t px = GetSegmentCount(m_height, buffer.m_chain, buffer.m_viewScale);
    CWvFont* font = StyleFont();
    // Fonts without outlines stay at level 1 at any size above the box limit. For outline fonts
    // the level climbs with the count: 20 gives 1, 21 gives 2 and 200 gives 4.
    if (!(font && font->m_outline) || px <= 20) return 1;
    if (px <= 50) return 2;
    if (px <= 150) return 3;
    if (px <= 450) return 4;
    if (px <= 1000) return 5;
    if (px <= 1500) return 6;
    return 7;
}

void DrDbAttdef::Tessellate(CDispBuffer& buffer) {
    CWvFont* font = StyleFont();
    if (!font || !buffer.m_points || !buffer.m_partKinds) return;
    const int quality = ChooseQuality(buffer);
    uint32_t kindFlags = 0;
    // Fonts without outlines keep kind flags 0. For the others a solid style decides first, and
    // the entity's filled flag matters just when the style is not solid.
    if (font->m_outline) {
        if (m_style->IsSolid()) {
            kindFlags = 17;
            buffer.m_content |= 1;
        } else if (HasFlag(kEntFlagFilled)) {
            kindFlags = GetFillColor() != int32_t(0x80000000) ? 15 : 7;
        } else {
            kindFlags = 1;
        }
    }
    // Marks where this text's points begin, since the buffer may already hold those of other
    // entities.
    const int64_t firstPoint = buffer.m_pointCount;
    CWvTextParams params = TextParamsAt(*this, m_curValue ? m_curValue->layoutStart : m_layoutStart);
    // The parts of one glyph land in these small arrays first, because the font writes 32-bit
    // sizes while the buffer keeps 64-bit ones.
    int32_t sizes[kDispItemParts];
    uint8_t kinds[kDispItemParts];
    const std::u16string& text = GetShownText();
    // Drawing stops after kMaxDrawnChars characters, though Layout and TextBox still measure the
    // whole text.
    const size_t count = std::min(text.size(), size_t(kMaxDrawnChars));
    for (size_t i = 0; i < count; ++i) {
        const char16_t c = text[i];
        const CWvGlyph* g = font->GetGlyph(uint16_t(c), true);
        if (!g) continue;
        if (c != u' ') {
            CWvDispTarget target;
            target.points = buffer.m_points.get() + buffer.m_pointCount;
            // The room left is worked out again for each glyph and held at 0 or above. Parts are
            // further limited to the size of the local arrays, whatever the buffer could still
            // take.
            target.pointCapacity = int32_t(std::max<int64_t>(0, buffer.m_pointCapacity - buffer.m_pointCount));
            target.partSizes = sizes;
            target.partKinds = kinds;
            target.partCapacity =
                int32_t(std::clamp<int64_t>(buffer.m_partCapacity - buffer.m_partCount, 0, kDispItemParts));
            CWvFont::AddTextToDispBuffer(*g, params, target, kindFlags, quality);
            // The points already stand in the buffer; the part records are copied over here. Both
            // counts must move on before the next glyph, which is written right behind them.
            for (int32_t k = 0; k < target.partCount; ++k) {
                buffer.m_partSizes[buffer.m_partCount] = uint64_t(sizes[k]);
                buffer.m_partKinds[buffer.m_partCount] = kinds[k];
                ++buffer.m_partCount;
            }
            buffer.m_pointCount += target.pointCount;
        }
        CWvFont::AdvanceBase(*g, params);
    }
    if (buffer.m_chain) {
        // The insert transforms apply once the glyphs are built, and to this text's points alone.
        // Starting from 0 would transform the points of earlier entities again.
        for (int64_t i = firstPoint; i < buffer.m_pointCount; ++i) ApplyInsXform(buffer.m_points[i], buffer.m_chain);
    }
}

bool DrDbAttdef::HitRect(const CGeRect& rect, bool crossing, bool) {
    const CGeRect& e = GetExtents();
    // A text whose box lies wholly inside the rectangle is hit in both modes. If the box merely
    // overlaps, a crossing pick goes on to test the strokes, so touching an empty corner of the
    // box is no hit.
    if (e.xmin >= rect.xmin && e.xmax <= rect.xmax && e.ymin >= rect.ymin && e.ymax <= rect.ymax) return true;
    if (!e.Overlaps(rect) || !crossing) return false;
    CDispBuffer& b = RefScratchBuffer();
    b.Clear();
    // A positive resolution makes ChooseQuality return 3 at once, so picking does not depend on
    // the view scale.
    b.m_curveResolution = 3;
    Tessellate(b);
    return b.m_partCount > 0 && b.IntersectsRect(rect);
}

bool DrDbAttdef::GetSnap(DrSnapRequest& q) {
    // The insertion point is the one snap offered. Its distance is reported without a limit, so
    // whether it is near enough is left to the caller.
    if (!(q.modes & DrOsnap::kInsert)) return false;
    q.resultMode = DrOsnap::kInsert;
    q.resultPoint = m_position;
    q.resultDistance = PointDistance(m_position, q.cursor);
    q.resultEntity = this;
    return true;
}

// ---- File record ----

bool DrDbAttdef::WriteToStream(CWvStream& s) {
    if (!WriteBase(s)) return false;
    // ReadFromStream takes the fields in this same order and with the same widths, so both must
    // change together. The mode flags are stored in 16 bits.
    s.WriteInt16(int16_t(m_mode));
    WriteObjectId(s, RecordIdForWrite(GetDrawing(), kTableTextStyle, m_style));
    s.WriteDouble(m_position.x);
    s.WriteDouble(m_position.y);
    s.WriteDouble(m_height);
    s.WriteDouble(m_widthFactor);
    s.WriteDouble(m_angle);
    s.WriteDouble(m_oblique);
    s.WriteByte(m_align);
    // The alignment byte goes out before this point because the reader needs it to know whether
    // the point follows. For the other codes Layout computes the point again.
    if (IsAlignedOrFit()) {
        s.WriteDouble(m_alignPoint.x);
        s.WriteDouble(m_alignPoint.y);
    }
    s.WriteByte(m_textFlags);
    s.WriteString(m_tag);
    s.WriteString(m_prompt);
    s.WriteString(m_value);
    return !s.HasError();
}

bool DrDbAttdef::ReadFromStream(CWvStream& s) {
    if (!ReadBase(s)) return false;
    m_mode = s.ReadInt16();
    const uint64_t styleId = ReadObjectId(s);
    DrDrawing* drawing = GetDrawing();
    m_style = FindStyleById(drawing, styleId);
    // A style id that the drawing does not have falls back to the first style of its table.
    // Without a table m_style stays null, which Regen and StyleFont allow for.
    if (!m_style) {
        DrDbSymbolTable* styles = drawing ? drawing->GetTable(kTableTextStyle) : nullptr;
        m_style = styles ? static_cast<DrDbTextStyle*>(styles->GetFirstRecord()) : nullptr;
    }
    m_position = ReadFirstPoint(s);
    m_height = s.ReadDouble();
    m_widthFactor = s.ReadDouble();
    m_angle = s.ReadDouble();
    m_oblique = s.ReadDouble();
    m_align = s.ReadByte();
    if (IsAlignedOrFit()) {
        m_alignPoint.x = s.ReadDouble();
        m_alignPoint.y = s.ReadDouble();
    }
    m_textFlags = s.ReadByte();
    char16_t text[kReadCapacity];
    // Emptied before each read, so a read that stores nothing yields an empty text and not the one
    // before it.
    text[0] = 0;
    s.ReadString(text, kReadCapacity);
    m_tag = RefNormalizeTag(text);
    text[0] = 0;
    s.ReadString(text, kReadCapacity);
    m_prompt = RefCutText(text);
    text[0] = 0;
    s.ReadString(text, kReadCapacity);
    m_value = RefCutText(text);
    // Tested before the repairs below, which are meant for a record that was read to its end.
    if (s.HasError()) return false;
    // Values of a damaged record that the setters would refuse.
    if (!AlignAccepted(m_align)) m_align = 0;
    // A bad height becomes 0, which means by style, while a bad width factor becomes a plain 1.
    // The negated tests also catch NaN.
    if (!(m_height >= 0.0)) m_height = 0.0;
    if (!WidthFactorAccepted(m_widthFactor)) m_widthFactor = 1.0;
    if (!(std::fabs(m_oblique) <= kMaxOblique)) m_oblique = 0.0;
    m_angle = NormalizeAngle(m_angle);
    // Until Regen lays the text out, it starts at the position.
    m_layoutStart = m_position;
    MarkRegen();
    return true;
}

// ---- Copies ----

void DrDbAttdef::NextCopyTag(DrDbBlock* block) {
    // Collect the tags in use (at most kMaxCopyTagNumber definitions).
    std::vector<const std::u16string*> used;
    // The copy is already in the block and must skip itself. Pointers to the tags are enough, as
    // no other definition changes before the choice is made.
    for (DrDbEntity* e = block->GetFirstEntity(); e && used.size() < size_t(kMaxCopyTagNumber); e = e->Next()) {
        if (EntityTypeHas(e->GetType(), kTraitAttDef) && e != this) used.push_back(&static_cast<DrDbAttdef*>(e)->m_tag);
    }
    // Takes the lowest free number, ignoring case: with TAG1 and tag3 in use the copy becomes
    // TAG2.
    for (int n = 1; n <= kMaxCopyTagNumber; ++n) {
        const std::string digits = std::to_string(n);
        const std::u16string candidate = u"TAG" + std::u16string(digits.begin(), digits.end());
        const bool taken = std::any_of(used.begin(), used.end(),
                                       [&](const std::u16string* t) { return NamesEqualNoCase(t->c_str(), candidate.c_str()); });
        if (!taken) {
            m_tag = candidate;
            return;
        }
    }
    // With no number free the copy ends up with an empty tag.
    m_tag.clear();
}

// Copies the settings and the last layout, but not a running substitution. The style pointer is
// taken over as it is, so a copy into another drawing needs ResolveRefs afterwards.
DrDbEntity* DrDbAttdef::CloneInto(const DrCreateContext& at) {
    auto* copy = new DrDbAttdef(at.block, 0);
    if (!AddEntityToBlock(at.block, copy)) return nullptr;
    copy->CopyBaseFrom(*this, true, true);
    copy->m_mode = m_mode;
    copy->m_style = m_style;
    copy->m_position = m_position;
    copy->m_layoutStart = m_layoutStart;
    copy->m_alignPoint = m_alignPoint;
    copy->m_height = m_height;
    copy->m_angle = m_angle;
    copy->m_widthFactor = m_widthFactor;
    copy->m_oblique = m_oblique;
    copy->m_align = m_align;
    copy->m_textFlags = m_textFlags;
    copy->m_prompt = m_prompt;
    copy->m_value = m_value;
    copy->m_fittedLength = m_fittedLength;
    // Values find their definition by tag, so a copy within the same block needs a new one. A copy
    // into another block keeps the tag.
    if (at.block == GetBlock()) {
        copy->NextCopyTag(at.block);
    } else {
        copy->m_tag = m_tag;
    }
    copy->MarkRegen();
    return copy;
}

void DrDbAttdef::ResolveRefs(const DrDbEntity* source, DrDrawing* target) {
    if (!source || !EntityTypeHas(source->GetType(), kTraitAttDef) || !target) return;
    const auto* from = static_cast<const DrDbAttdef*>(source);
    auto* styles = static_cast<DrDbTextStyleTable*>(target->GetTable(kTableTextStyle));
    // Works from the source's style and puts the one ImportStyle returns from the target's table
    // in place of the copied pointer. Without a source style or a style table m_style stays as it
    // is.
    if (!from->m_style || !styles) return;
    m_style = styles->ImportStyle(*from->m_style);
    MarkRegen();
}

// ---- Snapshots, grips and transforms ----

void DrDbAttdef::GetGeometry(uint8_t* buffer) const {
    uint8_t* p = buffer;
    // Nine doubles whose order SetGeometry repeats; a field added here must be added there at the
    // same place.
    SnapPutDoubles(p, {m_position.x, m_position.y, m_angle, m_height, m_widthFactor, m_layoutStart.x, m_layoutStart.y,
                       m_alignPoint.x, m_alignPoint.y});
}

void DrDbAttdef::SetGeometry(const uint8_t* buffer) {
    const uint8_t* p = buffer;
    SnapGetDoubles(p, {&m_position.x, &m_position.y, &m_angle, &m_height, &m_widthFactor, &m_layoutStart.x,
                       &m_layoutStart.y, &m_alignPoint.x, &m_alignPoint.y});
    // The extents are not in the snapshot, so they have to be computed again.
    MarkRegen();
}

// Grip 0 is the position. Grip 1 depends on the alignment: for aligned and fit text it is the
// second end of the base line, otherwise a rotation grip lying on the position itself.
bool DrDbAttdef::GetGripPoint(int index, DrGrip& grip) {
    if (index == 0) {
        grip.kind = kGripSquare;
        grip.point = m_position;
    } else if (index == 1) {
        if (IsAlignedOrFit()) {
            grip.kind = kGripSquare;
            grip.point = m_alignPoint;
        } else {
            grip.kind = kGripRotation;
            grip.point = m_position;
            grip.angle = m_angle;
        }
    } else {
        return false;
    }
    grip.refPoint = grip.point;
    return true;
}

bool DrDbAttdef::MoveGrip(int index, const CGePoint& point, uint32_t) {
    if (index == 0) {
        SetPosition(point);
    } else if (index == 1) {
        // The rotation grip takes the direction from the position to the cursor.
        if (IsAlignedOrFit()) m_alignPoint = point;
        else m_angle = NormalizeAngle(::GetAngle(m_position, point));
    } else {
        return false;
    }
    MarkRegen();
    // Regen runs at once, so layout and extents are current on return. For aligned and fit text
    // this also turns the moved point into a new angle and size.
    Regen();
    return true;
}

// All three points shift together, so the last layout still fits the text in its new place.
void DrDbAttdef::Move(double dx, double dy) {
    m_position.x += dx;
    m_position.y += dy;
    m_layoutStart.x += dx;
    m_layoutStart.y += dy;
    m_alignPoint.x += dx;
    m_alignPoint.y += dy;
    MarkRegen();
}

void DrDbAttdef::Scale(const CGePoint* base, double sx, double sy) {
    // Without a base the origin stays fixed. The width factor does not follow sx, and the height
    // follows sy without its sign: base (0, 0), sx 2 and sy -3 take (1, 1) with height 5 to (2,
    // -3) with height 15.
    const CGePoint b = base ? *base : CGePoint{};
    auto scale = [&](CGePoint& p) { p = {b.x + (p.x - b.x) * sx, b.y + (p.y - b.y) * sy}; };
    scale(m_position);
    if (IsAlignedOrFit()) scale(m_alignPoint);
    m_height *= std::fabs(sy);
    MarkRegen();
}

double DrDbAttdef::Rotate(const CGePoint* base, double angle) {
    const CGePoint b = base ? *base : CGePoint{};
    // The layout start is not turned here; the next Layout finds it from the new position and
    // angle.
    RotatePoint(m_position, b, angle);
    if (IsAlignedOrFit()) RotatePoint(m_alignPoint, b, angle);
    m_angle = NormalizeAngle(m_angle + angle);
    MarkRegen();
    return m_angle;
}

void DrDbAttdef::Mirror(const CGeLine& line) {
    // A second point 100 units along the text is mirrored with the position, and the new angle is
    // read between the two. It must be taken before the position moves. In the line x = 0, text at
    // (10, 0) with angle 0 goes to (-10, 0) and its far point to (-110, 0), so the text now runs
    // to the left.
    CGePoint far = GetPolarPoint(m_position, m_angle, 100.0);
    MirrorPoint(m_position, line);
    MirrorPoint(far, line);
    if (IsAlignedOrFit()) MirrorPoint(m_alignPoint, line);
    m_angle = ::GetAngle(m_position, far);
    // The new angle alone would give a turned text; flipping it upside down as well makes it a
    // mirror image.
    m_textFlags ^= kAttTextUpsideDown;
    MarkRegen();
}

// ---- Properties ----

namespace {

// Property ids: the rows' texts and the values.
enum : int {
    // The names count up from each given number, so inserting one shifts those after it. DrAttrib
    // relies on these numbers: it answers 5503 and 5505 itself and passes the rest of 5501 to 5519
    // on to the definition.
    kTextTag = 3731, kTextPrompt, kTextValue, kTextStyle, kTextAlign, kTextHeight, kTextRotation, kTextWidth,
    kTextOblique, kTextX, kTextY,
    kTextAlignX = 3743, kTextAlignY, kTextUpsideDown, kTextBackward, kTextInvisible, kTextConstant, kTextVerify,
    kTextPreset, kTextLock, kTextMultiline,
    kValueMode = 5501, kValueStyle, kValueTag, kValuePrompt, kValueDefault, kValueAlign, kValueX, kValueY,
    kValueHeight = 5510, kValueWidth, kValueAngle, kValueOblique, kValueStartX, kValueStartY, kValueAlignX,
    kValueAlignY, kValueUpsideDown, kValueBackward,
};

using Row = DrPropEntry<DrDbAttdef>;

// A yes/no row of one mode flag.
template <int32_t Bit>
constexpr Row ModeRow(int id) {
    // Bit is a template argument, so both functions do without a capture. The setter changes its
    // own bit and keeps the others: flags 5 with bit 1 cleared become 4.
    return {id, DrPropForm::kFlag, [](DrDbAttdef& d) { return (d.GetModeFlags() & Bit) ? 1.0 : 0.0; },
            [](DrDbAttdef& d, double v) {
                d.SetModeFlags(v != 0.0 ? (d.GetModeFlags() | Bit) : (d.GetModeFlags() & ~Bit));
                return 1;
            }};
}

// The numeric properties by their rows' ids, and the values no row shows.
// Tag, prompt, value and style are the class's own; height and width show
// "by style" at 0, the alignment point shows empty unless aligned or fit,
// and the obliquing is shown and typed as an angle (GetPropText,
// SetPropText).
const Row kProps[] = {
    {kTextAlign, DrPropForm::kInt, [](DrDbAttdef& d) { return double(d.GetAlign()); },
     [](DrDbAttdef& d, double v) { return int(d.SetAlign(int(v))); }},
    {kTextHeight, DrPropForm::kLength, [](DrDbAttdef& d) { return d.GetHeight(); },
     [](DrDbAttdef& d, double v) { return int(d.SetHeight(v)); }},
    {kTextRotation, DrPropForm::kAngle, [](DrDbAttdef& d) { return d.GetAngle(); },
     [](DrDbAttdef& d, double v) { return d.SetAngle(v), 1; }},
    {kTextWidth, DrPropForm::kLength, [](DrDbAttdef& d) { return d.GetWidthFactor(); },
     [](DrDbAttdef& d, double v) { return int(d.SetWidthFactor(v)); }},
    {kTextOblique, DrPropForm::kNumber, [](DrDbAttdef& d) { return d.GetOblique(); },
     [](DrDbAttdef& d, double v) { return int(d.SetOblique(v)); }},
    {kTextX, DrPropForm::kLength, [](DrDbAttdef& d) { return d.GetPosition().x; },
     [](DrDbAttdef& d, double v) { return d.SetPosition({v, d.GetPosition().y}), 1; }},
    {kTextY, DrPropForm::kLength, [](DrDbAttdef& d) { return d.GetPosition().y; },
     [](DrDbAttdef& d, double v) { return d.SetPosition({d.GetPosition().x, v}), 1; }},
    {kTextAlignX, DrPropForm::kLength, [](DrDbAttdef& d) { return d.GetAlignPoint().x; },
     [](DrDbAttdef& d, double v) { return d.SetAlignPoint({v, d.GetAlignPoint().y}), 1; }},
    {kTextAlignY, DrPropForm::kLength, [](DrDbAttdef& d) { return d.GetAlignPoint().y; },
     [](DrDbAttdef& d, double v) { return d.SetAlignPoint({d.GetAlignPoint().x, v}), 1; }},
    {kTextUpsideDown, DrPropForm::kFlag, [](DrDbAttdef& d) { return d.IsUpsideDown() ? 1.0 : 0.0; },
     [](DrDbAttdef& d, double v) { return d.SetUpsideDown(v != 0.0), 1; }},
    {kTextBackward, DrPropForm::kFlag, [](DrDbAttdef& d) { return d.IsBackward() ? 1.0 : 0.0; },
     [](DrDbAttdef& d, double v) { return d.SetBackward(v != 0.0), 1; }},
    ModeRow<kAttModeInvisible>(kTextInvisible),
    ModeRow<kAttModeConstant>(kTextConstant),
    ModeRow<kAttModeVerify>(kTextVerify),
    ModeRow<kAttModePreset>(kTextPreset),
    ModeRow<kAttModeLockPosition>(kTextLock),
    ModeRow<kAttModeMultiline>(kTextMultiline),
    {kEntPropElevation, DrPropForm::kLength, [](DrDbAttdef& d) { return d.GetElevation(); },
     [](DrDbAttdef& d, double v) { return d.SetElevation(v), 1; }},
    {kValueMode, DrPropForm::kInt, [](DrDbAttdef& d) { return double(d.GetModeFlags()); },
     [](DrDbAttdef& d, double v) { return d.SetModeFlags(int32_t(v)), 1; }, kPropRowNoText},
    {kValueStartX, DrPropForm::kNumber, [](DrDbAttdef& d) { return d.GetLayoutStart().x; }, nullptr, kPropRowNoText},
    {kValueStartY, DrPropForm::kNumber, [](DrDbAttdef& d) { return d.GetLayoutStart().y; }, nullptr, kPropRowNoText},
};

// The value ids of the properties a row shows: the row's id in the table.
int RowOfValue(int id) {
    // A property can be asked for by value id or by row id, while kProps lists these under the row
    // id alone. The alignment's 5506, for example, becomes 3735.
    static constexpr int kPairs[][2] = {
        {kValueAlign, kTextAlign}, {kValueX, kTextX}, {kValueY, kTextY}, {kValueHeight, kTextHeight},
        {kValueWidth, kTextWidth}, {kValueAngle, kTextRotation}, {kValueOblique, kTextOblique},
        {kValueAlignX, kTextAlignX}, {kValueAlignY, kTextAlignY}, {kValueUpsideDown, kTextUpsideDown},
        {kValueBackward, kTextBackward},
    };
    for (const auto& p : kPairs)
        if (p[0] == id) return p[1];
    // Ids with a table entry of their own, such as kValueMode, pass unchanged, and so do unknown
    // ones.
    return id;
}

}  // namespace

bool DrDbAttdef::GetPropRow(int row, DrPropRowDef& def) {
    // Rows run from 0 to 22, with headings at 0 and 14; false past them tells the caller that
    // there are no more.
    const bool alignedOrFit = IsAlignedOrFit();
    auto yesNo = [&](int32_t id, const char16_t* key, uint32_t flags) {
        // No comes before yes, in step with the 0 and 1 that the flag entries of kProps give.
        def.Set(id, DrPropRowDef::kChoice, key, flags);
        def.SetChoiceTexts(LangTable().GetText(u"PROP_NO"), LangTable().GetText(u"PROP_YES"), u"");
    };
    switch (row) {
    case 0: def.SetHeading(LangTable().GetText(u"PROP_ATT"), 0); return true;
    case 1: def.Set(kTextTag, DrPropRowDef::kEdit, u"PROP_ATT_TAG", 0); return true;
    case 2: def.Set(kTextPrompt, DrPropRowDef::kEdit, u"PROP_ATT_PROMPT", 0); return true;
    case 3: def.Set(kTextValue, DrPropRowDef::kEdit, u"PROP_ATT_VALUE", 0); return true;
    case 4: {
        def.Set(kTextStyle, DrPropRowDef::kList, u"PROP_TEXTSTYLE", 0);
        DrDrawing* d = GetDrawing();
        if (DrDbSymbolTable* styles = d ? d->GetTable(kTableTextStyle) : nullptr) {
            // The items are record ids, the same numbers GetPropText writes and SetPropText parses
            // for this row. Styles past kMaxItems are left out.
            for (DrDbTableRecord* r = styles->GetFirstRecord(); r && def.itemCount < DrPropRowDef::kMaxItems;
                 r = DrDbSymbolTable::NextRecord(r))
                def.AddItem(int64_t(r->m_id));
        }
        return true;
    }
    case 5:
        def.Set(kTextAlign, DrPropRowDef::kList, u"PROP_TEXT_ALIGN", 0);
        for (int code : {0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 12}) def.AddItem(code);
        return true;
    // Layout computes the height of aligned text, the width factor of fit text and the rotation of
    // both, so in those cases the rows get a different flag.
    case 6: def.Set(kTextHeight, DrPropRowDef::kEdit, u"PROP_HEIGHT", m_align == kAttAlignAligned ? 1 : 0); return true;
    case 7: def.Set(kTextRotation, DrPropRowDef::kEdit, u"PROP_ROTATION", alignedOrFit ? 1 : 0); return true;
    case 8: def.Set(kTextWidth, DrPropRowDef::kEdit, u"PROP_TEXT_W", m_align == kAttAlignFit ? 1 : 0); return true;
    case 9: def.Set(kTextOblique, DrPropRowDef::kEdit, u"PROP_TEXT_OBL", 0); return true;
    case 10: def.Set(kTextX, DrPropRowDef::kEdit, u"PROP_POSX", 0); return true;
    case 11: def.Set(kTextY, DrPropRowDef::kEdit, u"PROP_POSY", 0); return true;
    case 12: def.Set(kTextAlignX, DrPropRowDef::kEdit, u"PROP_TEXT_ADX", alignedOrFit ? 0 : 4); return true;
    case 13: def.Set(kTextAlignY, DrPropRowDef::kEdit, u"PROP_TEXT_ADY", alignedOrFit ? 0 : 4); return true;
    case 14: def.SetHeading(LangTable().GetText(u"PROP_ATTMISC"), 14); return true;
    case 15: yesNo(kTextUpsideDown, u"PROP_TEXT_UPDOWN", 0); return true;
    case 16: yesNo(kTextBackward, u"PROP_TEXT_BACKWARD", alignedOrFit ? 4 : 0); return true;
    case 17: yesNo(kTextInvisible, u"PROP_ATT_INVIS", 0); return true;
    case 18: yesNo(kTextConstant, u"PROP_ATT_CONST", 0); return true;
    case 19: yesNo(kTextVerify, u"PROP_ATT_VERIFY", 0); return true;
    case 20: yesNo(kTextPreset, u"PROP_ATT_PRESET", 0); return true;
    case 21: yesNo(kTextMultiline, u"PROP_ATT_MTEXT", 0); return true;
    case 22: yesNo(kTextLock, u"PROP_ATT_LOCK", 0); return true;
    default: return false;
    }
}

bool DrDbAttdef::GetPropText(int id, char16_t* out, size_t capacity) {
    if (!out || capacity == 0) return false;
    const DrDrawingSettings& s = SettingsOf(*this);
    // Special cases come first, and a break hands the id on to kProps. A height of 0 thus shows
    // the by-style text, while 2.5 is formatted by the table as a length.
    switch (id) {
    case kTextTag: CopyText(m_tag, out, capacity); return true;
    case kTextPrompt: CopyText(m_prompt, out, capacity); return true;
    case kTextValue: CopyText(m_value, out, capacity); return true;
    case kTextStyle: PropIntText(int64_t(m_style ? m_style->m_id : 0), out, capacity); return true;
    case kTextHeight:
        if (!(m_height <= 0.0)) break;
        CopyKeyText(u"PROP_BYSTYLE", out, capacity);
        return true;
    case kTextWidth:
        if (!(m_widthFactor <= 0.0)) break;
        CopyKeyText(u"PROP_BYSTYLE", out, capacity);
        return true;
    case kTextOblique:
        // A slant is no direction: no base angle applies.
        if (m_oblique == 0.0) CopyKeyText(u"PROP_BYSTYLE", out, capacity);
        else PropAngleRender(s, m_oblique, out, capacity);
        return true;
    case kTextAlignX:
    case kTextAlignY:
        // For the other alignments the point is just the computed end of the text, so the row
        // shows nothing.
        if (IsAlignedOrFit()) break;
        out[0] = 0;
        return true;
    default: break;
    }
    return PropTableText(*this, kProps, id, s, out, capacity);
}

bool DrDbAttdef::SetPropText(int id, const char16_t* text) {
    // Null counts as an empty text, so SetValue cannot refuse it here and the default value is
    // cleared.
    if (!text) text = u"";
    switch (id) {
    case kTextTag: SetTag(text); break;
    case kTextPrompt: SetPrompt(text); break;
    case kTextValue: SetValue(text); break;
    case kTextStyle:
        // The text is a record id, not a name; without a matching style the current one stays.
        if (DrDbTextStyle* style = FindStyleById(GetDrawing(), uint64_t(PropParseInt64(text)))) SetTextStyle(style);
        break;
    case kTextOblique: SetOblique(PropParseAngle(SettingsOf(*this), text)); break;
    default:
        // Just a negative result from the table gives false. A slant refused by SetOblique leaves
        // the old one and still returns true.
        if (PropTableParse(*this, kProps, id, SettingsOf(*this), text) < 0) return false;
        break;
    }
    MarkRegen();
    return true;
}

bool DrDbAttdef::GetPropValue(int id, DrPropValue& s) {
    if (id < kEntPropClassFirst) return GetBaseProp(id, s);
    switch (id) {
    case kValueStyle:
        // The style is given both as a handle and by name, and SetPropValue accepts either.
        s.handleValue = m_style;
        s.SetString(m_style ? m_style->GetName() : u"");
        return true;
    case kValueTag: s.SetString(m_tag); return true;
    case kValuePrompt: s.SetString(m_prompt); return true;
    case kValueDefault: s.SetString(m_value); return true;
    default: return PropTableGet(*this, kProps, RowOfValue(id), s);
    }
}

int DrDbAttdef::SetPropValue(int id, const DrPropValue& s) {
    if (id < kEntPropClassFirst) return SetBaseProp(id, s);
    switch (id) {
    case kValueStyle: {
        DrDbTextStyle* style = nullptr;
        DrDrawing* d = GetDrawing();
        DrDbSymbolTable* styles = d ? d->GetTable(kTableTextStyle) : nullptr;
        if (s.kind == kPropHandle) {
            auto* record = static_cast<DrDbTableRecord*>(s.handleValue);
            // A handle must be a text style record of this very drawing; otherwise the definition
            // would point at a record of another kind or into another drawing.
            if (DrDbTableRecord::IsTableRecord(record) && record->GetTableType() == kTableTextStyle &&
                record->GetDrawing() == d)
                style = static_cast<DrDbTextStyle*>(record);
        } else if (styles) {
            style = static_cast<DrDbTextStyle*>(styles->FindByName(s.Text()));
        }
        if (!style) return 0;
        SetTextStyle(style);
        return 1;
    }
    case kValueDefault: return SetValue(s.Text()) ? 1 : 0;
    // A negative result from the table becomes 0, the same answer as for a refused style or value.
    default: return std::max(PropTableSet(*this, kProps, RowOfValue(id), s), 0);
    }
}
