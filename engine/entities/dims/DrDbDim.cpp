// The dimension base: style, texts, text layout, record prefix and the
// shared property rows. See DrDbDim.h.
#include "entities/dims/DrDbDim.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "base/CWvStream.h"
#include "base/ObjectId.h"
#include "base/TextHelpers.h"
#include "database/tables/DrDbSymbolTable.h"
#include "database/entity/CDispBuffer.h"
#include "database/entity/DrDbBlock.h"
#include "database/styles/DrDbDimStyle.h"
#include "database/styles/DrDbDimStyleTable.h"
#include "database/styles/DrDbTextStyle.h"
#include "database/drawing/DrDrawing.h"
#include "database/drawing/DrDrawingSettings.h"
#include "database/styles/DrFontLink.h"
#include "database/props/DrPropRowDef.h"
#include "database/props/DrPropValue.h"
#include "database/tables/DrTableType.h"
#include "database/undo/DrUndoList.h"
#include "entities/basic/DrBasicCreate.h"
#include "database/undo/DrEntReport.h"
#include "entities/basic/DrPropText.h"
#include "entities/dims/DrDimText.h"
#include "entities/dims/DrLeaderText.h"
#include "entities/curves/CurveSupport.h"
#include "entities/dims/DimSupport.h"
#include "geometry/CGeLine.h"
#include "database/drawing/DrDrawingFileFormat.h"
#include "entities/fonts/CWvFont.h"
#include "entities/fonts/CWvTextParams.h"
#include "geometry/CGeInsXform.h"
#include "geometry/CGePolyline.h"
#include "geometry/CGeRect.h"
#include "geometry/CGeVertex.h"
#include "geometry/GeAngle.h"

namespace {

// Stands in for "%%c" in a text override.
constexpr char16_t kDiameterSign = 0x2205;

// The settings a dimension without a style formats with.
const DrDbDimStyle& DefaultStyle() {
    // Created on first use without a block or drawing behind it and shared by every dimension that
    // has no style, so it must stay const.
    static const DrDbDimStyle style(nullptr);
    return style;
}

// Copies at most limit characters and always terminates. The capacity must be at least 1, as
// capacity - 1 would wrap at 0. Ten characters into a capacity of 5 leave four and the terminator.
void CopyOut(const std::u16string& text, size_t limit, char16_t* out, size_t capacity) {
    size_t n = std::min(text.size(), limit);
    if (n + 1 > capacity) n = capacity - 1;
    std::copy(text.begin(), text.begin() + std::ptrdiff_t(n), out);
    out[n] = 0;
}

}  // namespace

// One buffer is allocated on the first call and shared by all callers. Each call empties it, so a
// caller must finish reading before anything else asks for it, and a Tessellate implementation
// must not take it while filling it.
CDispBuffer& DimScratchBuffer() {
    static CDispBuffer* buffer = [] {
        auto* b = new CDispBuffer;
        b->Alloc(CDispBuffer::kPointCapacity, CDispBuffer::kPartCapacity);
        return b;
    }();
    buffer->Reset();
    // Set back by hand on each call, so that settings such as the curve resolution of 1 from
    // DimHitRect do not carry over to the next user. A view scale of 0 with resolution -1 makes
    // the text use the drawing's own curve setting.
    buffer->m_chain = nullptr;
    buffer->m_viewScale = 0.0;
    buffer->m_curveResolution = -1;
    buffer->m_resolutionMode = 0;
    return *buffer;
}

bool DimAddPart(CDispBuffer& buffer, const CGePoint* points, size_t n, uint8_t kind) {
    if (n == 0) return false;
    return buffer.AddPoints(points, n, kind);
}

// Only points from firstPoint on are transformed, in place. Earlier ones were put there by someone
// else, and a second pass over the same points would apply the chain twice.
void DimApplyChain(CDispBuffer& buffer, int64_t firstPoint) {
    if (!buffer.m_chain) return;
    for (int64_t i = firstPoint; i < buffer.m_pointCount; ++i) ApplyInsXform(buffer.m_points[size_t(i)], buffer.m_chain);
}

DrDbDim::DrDbDim(int16_t type, DrDbBlock* block, uint64_t id) : DrDbBoundedEntity(block, id, type) {
    SetFlag(kEntFlagDimension, true);
}

DrDbDim::~DrDbDim() = default;

// ---- Style ----

void DrDbDim::SetDimStyle(DrDbDimStyle* style) {
    // Null is ignored, so a style can be replaced here but not removed.
    if (!style || style == m_style) return;
    MarkRegen();
    const uint64_t oldId = m_style ? m_style->m_id : 0;
    m_style = style;
    // The undo entry holds record ids, not pointers, with 0 for no style; RestoreUndoProp looks
    // the id up again.
    if (!EntRecordsNothing(*this)) ReportPropRef(*this, StyleRowId(), oldId, style->m_id);
}

// The key is the record's serial, the same number that GetDimPropRow puts in the list and
// GetDimPropText prints. True means the record was found, even if it was the current style
// already.
bool DrDbDim::SetDimStyleByKey(int64_t key) {
    DrDrawing* d = GetDrawing();
    DrDbSymbolTable* table = d ? d->GetTable(kTableDimStyle) : nullptr;
    if (!table) return false;
    for (DrDbTableRecord* r = table->GetFirstRecord(); r; r = DrDbSymbolTable::NextRecord(r)) {
        if (r->GetSerial() != key) continue;
        SetDimStyle(static_cast<DrDbDimStyle*>(r));
        return true;
    }
    return false;
}

bool DrDbDim::SetDimStyleByName(const char16_t* name) {
    DrDrawing* d = GetDrawing();
    DrDbSymbolTable* table = d ? d->GetTable(kTableDimStyle) : nullptr;
    DrDbTableRecord* r = table ? table->FindByName(name) : nullptr;
    if (!r) return false;
    SetDimStyle(static_cast<DrDbDimStyle*>(r));
    return true;
}

// Sets m_style directly, so neither event nor undo is reported. When the import yields nothing,
// the dimension keeps the style it had; without a source style or a target table nothing changes
// at all.
void DrDbDim::ImportDimStyle(const DrDbDim& source, DrDrawing* target) {
    const DrDbDimStyle* style = source.GetDimStyle();
    auto* table = target ? static_cast<DrDbDimStyleTable*>(target->GetTable(kTableDimStyle)) : nullptr;
    if (!style || !table) return;
    if (style->GetDrawing() == target) {
        m_style = const_cast<DrDbDimStyle*>(style);
    } else if (DrDbDimStyle* imported = table->ImportStyle(style)) {
        m_style = imported;
    }
    MarkRegen();
}

// ---- Texts ----

std::u16string DrDbDim::ConvertOverride(const char16_t* text) {
    std::u16string out;
    if (!text) return out;
    for (const char16_t* p = text; *p;) {
        // The tests run left to right and stop at the first mismatch, so a text ending in "%" is
        // not read past its terminator. "%%c20" becomes the diameter sign followed by 20.
        if (p[0] == u'%' && p[1] == u'%' && (p[2] == u'c' || p[2] == u'C')) {
            out += kDiameterSign;
            p += 3;
        } else {
            out += *p++;
        }
    }
    return out;
}

void DrDbDim::SetTextOverride(const char16_t* text) {
    std::u16string converted = ConvertOverride(text);
    // Kept to what the record reader takes back.
    if (converted.size() > kOverrideMax) converted.resize(kOverrideMax);
    // Stands before the comparison on purpose of order: even an unchanged text marks the dimension
    // for regeneration, but only a changed one is reported.
    MarkRegen();
    if (converted == m_override) return;
    const std::u16string old = m_override;
    m_override = converted;
    ReportPropText(*this, kIdOverride, old, m_override);
}

void DrDbDim::UpdateMeasurementText() {
    const DrDbDimStyle& s = m_style ? *m_style : DefaultStyle();
    // Scaling comes before rounding, so the rounding step applies to the number shown: 12.34 at a
    // scale of 2 is rounded as 24.68. m_measurement itself stays unscaled.
    const double value = RoundDimValue(m_measurement * s.GetMeasurementScale(), s.GetRounding());
    const std::u16string number =
        FormatDimLength(value, s.GetLinearFormat(), s.GetLinearPrecision(), (s.GetLinearFlags() & kDimLinearTrimZeros) != 0,
                        char16_t(s.GetDecimalSeparator()));
    std::u16string prefix, suffix;
    SplitDimTemplate(s.GetTextTemplate(), prefix, suffix);
    // The override and the class's default prefix are merged here, so m_displayText goes stale
    // when the measurement, style or override changes, until this runs again.
    m_displayText = ComposeDimText(prefix, number, suffix, m_override, DefaultPrefix());
}

// Unlike a length, an angle is neither scaled nor rounded to the style's step, and no default
// prefix is passed.
void DrDbDim::UpdateAngleText() {
    const DrDbDimStyle& s = m_style ? *m_style : DefaultStyle();
    const std::u16string number =
        FormatDimAngle(m_measurement, s.GetAngularFormat(), s.GetAngularPrecision(),
                       (s.GetAngularFlags() & kDimAngularTrimZeros) != 0, char16_t(s.GetDecimalSeparator()));
    std::u16string prefix, suffix;
    SplitDimTemplate(s.GetTextTemplate(), prefix, suffix);
    m_displayText = ComposeDimText(prefix, number, suffix, m_override, nullptr);
}

// ---- Arrowheads ----

bool DrDbDim::GetArrowShape(int which, const CGePoint& tip, double direction, CGePoint* points, int& count,
                            bool& filled) const {
    const DrDbDimStyle& s = m_style ? *m_style : DefaultStyle();
    return s.GetArrowShape(which, tip, direction, points, count, filled);
}

void DrDbDim::GetArrowExtent(int which, double& trim, double& length) const {
    const DrDbDimStyle& s = m_style ? *m_style : DefaultStyle();
    s.GetArrowExtent(which, trim, length);
}

// ---- Text layout ----

DrDbTextStyle* DrDbDim::GetTextStyle() const {
    // Null without a dimension style; DimTextStyleFont and DimTextFills both receive that null.
    return m_style ? static_cast<DrDbTextStyle*>(m_style->GetTextStyle()) : nullptr;
}

CWvFont& DrDbDim::GetTextFont() const { return DimTextStyleFont(GetTextStyle()); }

// Turns text that would stand on its head by half a turn: 2.5 becomes about 5.64. The first limit
// is pi/2 plus 0.001, so a vertical line with a small rounding error keeps its direction; 3pi/2
// exactly lies below the second range and is turned to read like pi/2. The sum is not brought back
// below 2pi.
double DrDbDim::ReadableAngle(double a) {
    if (a == 0.0) return 0.0;
    if ((a > 0.0 && a < 1.5717963267948964) || (a > 4.71338898038469 && a < 6.282185307179586)) return a;
    return a + kGePi;
}

// Gives the curve level for the glyphs, where 0 means a plain box instead of outlines. A positive
// quality is taken as it is, a quality or pixel size of 0 selects the drawing's setting, and only
// a negative quality with a pixel size is worked out from the size on screen.
int DrDbDim::ChooseTextQuality(double h, const CGeInsXform* chain, double pixelSize, int quality,
                               int minPixels) const {
    const int fallback = SettingsOf(*this).textCurveResolution;
    if (quality > 0) return quality;
    if (quality == 0 || pixelSize == 0.0) return fallback;
    // Boxes by the height itself, not its rounded pixel count.
    if (GetPixelLength(std::fabs(h), chain, std::fabs(pixelSize)) <= minPixels) return 0;
    const uint64_t n = GetSegmentCount(std::fabs(h), chain, std::fabs(pixelSize));
    // Glyphs without curves look the same at every level from 1 on.
    const CWvFont& font = GetTextFont();
    if (!font.m_winFont && !font.m_pointFlags) return 1;
    // Capped while still 64 bits wide, so the conversion to int cannot overflow.
    return TextQualityForPixels(int(std::min<uint64_t>(n, 1000000)), 0);
}

// Lays the text out along a baseline from the origin, then shifts it to its place relative to the
// origin, turns it and moves it to position. The chain only serves to choose the quality; the
// points stay in the dimension's own coordinates and the caller applies the chain later.
void DrDbDim::TessellateText(const std::u16string& text, const CGePoint& position, double angle,
                             const CGeInsXform* chain, double pixelSize, int quality, DrDimTextLayout& out,
                             int minPixels) const {
    const DrDbDimStyle& s = m_style ? *m_style : DefaultStyle();
    const double h = s.GetTextHeight();
    const double offset = s.GetTextOffset();
    // The margin between text and frame, made positive because the sign of the offset has a
    // meaning of its own: negative asks for a frame.
    const double d = std::fabs(s.GetOverallScale() * offset);
    out = DrDimTextLayout{};
    CWvFont& font = GetTextFont();
    out.filled = DimTextFills(GetTextStyle(), font);
    const int q = ChooseTextQuality(h, chain, pixelSize, quality, minPixels);

    double pen = 0.0;
    double width = 0.0;
    CGePolyline contour;
    for (char16_t c : text) {
        const CWvGlyph* glyph = font.GetGlyph(uint16_t(c), true);
        // A character without a glyph is dropped and does not advance the pen.
        if (!glyph) continue;
        // A space moves the pen but not the width, so trailing spaces do not push the text off
        // centre.
        if (c != u' ') {
            if (q > 0) {
                CWvTextParams params;
                params.baseX = pen;
                params.height = h;
                // Each k fetches one contour of the glyph into the reused polyline, until there
                // are no more.
                for (uint32_t k = 0; CWvFont::TextToPolylines(*glyph, params, k, contour, q); ++k) {
                    std::vector<CGePoint> pts;
                    for (const CGeVertex* v = contour.GetFirst(); v; v = v->Next()) pts.push_back(v->GetPoint());
                    // Empty contours are left out, so the first and last entries of glyphs are
                    // real parts. The group flags from DimGlyphKind depend on that.
                    if (!pts.empty()) out.glyphs.push_back(std::move(pts));
                }
            }
            // The last glyph counts with its ink, not its advance. With height 2, advance 0.6 and
            // ink width 0.5, two glyphs are 1.2 + 1.0 = 2.2 wide.
            width = pen + h * glyph->m_inkWidth;
        }
        pen += h * glyph->m_advance;
    }
    // Ordered by min and max so that a negative height still gives left below right and bottom
    // below top.
    double left = std::min(0.0, width), right = std::max(0.0, width);
    double bottom = std::min(0.0, h), top = std::max(0.0, h);
    if (q == 0) {
        out.glyphs.clear();
        out.glyphs.push_back({{left, bottom}, {left, top}, {right, top}, {right, bottom}});
        out.boxOnly = true;
    }
    const double dx = -(left + right) / 2.0;
    double dy;
    // Text above the line has its lower edge d over the point, or 1.5 d with a frame. With d = 1
    // and a frame the text starts at 1.5 and the frame at 0.5, so the frame stays clear of the
    // line. Otherwise the text is centred on the point vertically.
    if (s.GetVerticalPlacement() != 0) dy = (offset < 0.0 ? 1.5 * d : d) - bottom;
    else dy = -(bottom + top) / 2.0;
    left += dx;
    right += dx;
    bottom += dy;
    top += dy;
    // The corners run round the box, each next to its neighbours; DimGrowBox and the edge loops
    // rely on this order.
    out.box[0] = {left - d, bottom - d};
    out.box[1] = {left - d, top + d};
    out.box[2] = {right + d, top + d};
    out.box[3] = {right + d, bottom - d};
    // Includes the margin on both sides, since TessellateDimLine extends the line under the text
    // by this width.
    out.boxWidth = right - left + 2.0 * d;

    const double a = ReadableAngle(angle);
    out.angle = a;
    // The turn is about the origin, so it must come before the move to position.
    auto turn = [&](CGePoint& p) {
        if (a != 0.0) RotatePoint(p, CGePoint{}, a);
        p.x += position.x;
        p.y += position.y;
    };
    for (auto& g : out.glyphs) {
        for (CGePoint& p : g) {
            // The glyphs still lie where the pen put them; the bounds were shifted above, and the
            // box was built from the shifted bounds, so it is only turned.
            p.x += dx;
            p.y += dy;
            turn(p);
        }
    }
    for (CGePoint& p : out.box) turn(p);
}

void DrDbDim::EmitText(CDispBuffer& buffer, const DrDimTextLayout& text) const {
    const DrDbDimStyle& s = m_style ? *m_style : DefaultStyle();
    // A negative text offset is the style's way of asking for a frame round the text.
    if (s.GetTextOffset() < 0.0) DimAddPart(buffer, text.box, 4, kDispPartClosed);
    if (text.boxOnly) {
        // At quality 0 the single entry in glyphs is the rectangle that replaces the text, drawn
        // as an outline even if the style is solid.
        if (!text.glyphs.empty()) DimAddPart(buffer, text.glyphs[0].data(), text.glyphs[0].size(), kDispPartClosed);
        return;
    }
    // The glyph contours of a filled text fill as one region with holes.
    const size_t n = text.glyphs.size();
    for (size_t i = 0; i < n; ++i) {
        const auto& g = text.glyphs[i];
        DimAddPart(buffer, g.data(), g.size(), DimGlyphKind(text.filled, i, n));
    }
}

// Both conditions are needed: the text style must be solid and the font must have outlines to
// fill. Without a text style the text is not filled.
bool DimTextFills(const DrDbTextStyle* style, const CWvFont& font) {
    return style && style->IsSolid() && (font.m_winFont != 0 || font.m_outline != 0);
}

// Marks the contours of one text as a single group: of three, the first is closed and opens the
// group, the second is only closed, the third closes the group and carries the solid flag. A
// single contour gets all the flags at once.
uint8_t DimGlyphKind(bool filled, size_t i, size_t n) {
    if (!filled) return 0;
    uint8_t kind = kDispPartClosed;
    if (i == 0) kind |= kDispPartGroupFirst;
    if (i + 1 == n) kind |= kDispPartGroupLast | kDispPartSolid;
    return kind;
}

// ---- Stream record ----

void DrDbDim::WriteDimHead(CWvStream& s) const {
    // The id and then the flags, in the order ReadDimHead expects them.
    WriteObjectId(s, RecordIdForWrite(GetDrawing(), kTableDimStyle, m_style));
    s.WriteInt32(m_dimFlags);
}

bool DrDbDim::ReadDimHead(CWvStream& s) {
    const uint64_t id = ReadObjectId(s);
    const int32_t flags = s.ReadInt32();
    if (s.HasError()) return false;
    // Both values are read before the lookup and the members are set only after it succeeds. An id
    // with no matching style puts the stream in error, so a dimension is not loaded without a
    // style.
    DrDbDimStyle* style = FindDimStyleById(GetDrawing(), id);
    if (!style) {
        s.SetError();
        return false;
    }
    m_style = style;
    m_dimFlags = flags;
    return true;
}

void DrDbDim::WriteOverride(CWvStream& s) const { s.WriteString(m_override); }

bool DrDbDim::ReadOverride(CWvStream& s) {
    char16_t buffer[kOverrideMax + 1] = {};
    if (!s.ReadString(buffer, kOverrideMax + 1) || s.HasError()) {
        s.SetError();
        return false;
    }
    // The converted text never grows, as "%%c" shrinks from three characters to one, so it needs
    // no second cut. Set directly, so loading reports nothing.
    m_override = ConvertOverride(buffer);
    MarkRegen();
    return true;
}

// The record is base, head, points, values, override. The lists must name the fields in the same
// order as the class's ReadDimRecord call, because nothing in the record identifies them.
bool DrDbDim::WriteDimRecord(CWvStream& s, std::initializer_list<CGePoint> points,
                             std::initializer_list<double> values) {
    if (!WriteBase(s)) return false;
    WriteDimHead(s);
    for (const CGePoint& p : points) DimWritePoint(s, p);
    for (double v : values) s.WriteDouble(v);
    WriteOverride(s);
    return !s.HasError();
}

bool DrDbDim::ReadDimRecord(CWvStream& s, std::initializer_list<CGePoint*> points,
                            std::initializer_list<double*> values) {
    if (!ReadBase(s) || !ReadDimHead(s)) return false;
    for (CGePoint* p : points) *p = DimReadPoint(s);
    // Files before this version keep the elevation between the points and the values. It must be
    // read at this place or every later field would shift by one double.
    if (s.m_fileVersion < kVersionEntElevation) SetElevation(s.ReadDouble());
    for (double* v : values) *v = s.ReadDouble();
    // By now the points and values have already been overwritten, so after a false return the
    // entity holds a partly read record.
    if (!ReadOverride(s) || s.HasError()) return false;
    SetFlag(kEntFlagDimension, true);
    return true;
}

// The style pointer is taken over as it is, which only fits within one drawing; ResolveRefs
// exchanges it when the copy goes to another. The measurement is not copied here.
void DrDbDim::CopyDimFrom(const DrDbDim& source) {
    m_dimFlags = source.m_dimFlags;
    m_style = source.m_style;
    // The source's override is converted and cut already; a copy reports
    // nothing.
    m_override = source.m_override;
    MarkRegen();
}

// ---- Shared property rows ----

bool DrDbDim::GetDimRow(int id, const char16_t* key, bool heading, DrPropRowDef& def) {
    // A heading needs only its key. Below, a null key asks for one of the shared rows, and any
    // other key makes an editable row under the class's own id.
    if (heading) {
        CurveHeadingRow(def, key);
        return true;
    }
    if (!key) return GetDimPropRow(id, def);
    def.Set(id, DrPropRowDef::kEdit, key, 0);
    return true;
}

bool DrDbDim::GetDimPropRow(int id, DrPropRowDef& def) {
    if (id == StyleRowId()) {
        def.Set(id, DrPropRowDef::kList, u"PROP_DIMSTYLE", 0);
        DrDrawing* d = GetDrawing();
        DrDbSymbolTable* table = d ? d->GetTable(kTableDimStyle) : nullptr;
        int n = 0;
        // The list stops at kStyleListMax entries. Items are serials, which SetDimStyleByKey takes
        // back.
        for (DrDbTableRecord* r = table ? table->GetFirstRecord() : nullptr; r && n < kStyleListMax;
             r = DrDbSymbolTable::NextRecord(r), ++n)
            def.AddItem(r->GetSerial());
        if (GetStyleRowRules().sorted) def.SortList(d);
        return true;
    }
    // The measurement can be read through the text and value getters, but neither setter has a
    // branch for it.
    if (id == kIdMeasurement) {
        def.Set(id, DrPropRowDef::kEdit, u"PROP_DIM_MEAS", 1);
        return true;
    }
    if (id == kIdOverride) {
        def.Set(id, DrPropRowDef::kEdit, u"PROP_DIM_TEXT", 0);
        return true;
    }
    return false;
}

bool DrDbDim::GetDimPropText(int id, char16_t* out, size_t capacity) {
    // CopyOut needs room for at least the terminator.
    if (!out || capacity == 0) return false;
    if (id == StyleRowId()) {
        PropIntText(m_style ? m_style->GetSerial() : 0, out, capacity);
        return true;
    }
    if (id == kIdMeasurement) {
        PropLengthText(SettingsOf(*this), m_measurement, out, capacity);
        return true;
    }
    if (id == kIdOverride) {
        CopyOut(m_override, kPropTextMax, out, capacity);
        return true;
    }
    return false;
}

bool DrDbDim::SetDimPropText(int id, const char16_t* text) {
    if (!text) return false;
    if (id == StyleRowId()) {
        // The result of the lookup is not passed on: true says that the row belongs here, even
        // when no style has this serial.
        SetDimStyleByKey(PropParseInt64(text));
        return true;
    }
    if (id == kIdOverride) {
        SetTextOverride(text);
        return true;
    }
    return false;
}

bool DrDbDim::GetDimPropValue(int id, DrPropValue& sl) {
    if (id == StyleRowId()) {
        sl.handleValue = m_style;
        sl.SetString(m_style ? m_style->GetName() : u"");
        return true;
    }
    if (id == kIdMeasurement) {
        sl.doubleValue = m_measurement;
        char16_t text[64];
        // Uses the drawing's linear precision and a fixed point as separator, not the format of
        // the dimension style, so this text can differ from the one drawn.
        FormatDouble(m_measurement, text, 64, SettingsOf(*this).linearPrecision, true, false, u'.', 'f');
        sl.SetString(text);
        return true;
    }
    if (id == kIdOverride) {
        // Cut to the same length as in GetDimPropText.
        sl.SetString(std::u16string_view(m_override).substr(0, kPropTextMax));
        return true;
    }
    return false;
}

// Returns 1 for accepted, 0 for refused and -1 for a row that is not handled here;
// DimTableSetValue turns the -1 into 0. The class's strict rule decides whether an unusable style
// value counts as refused or is passed over with 1.
int DrDbDim::SetDimPropValue(int id, const DrPropValue& sl) {
    const StyleRowRules rules = GetStyleRowRules();
    if (id == rules.id) {
        const bool strict = rules.strict;
        if (sl.kind == kPropHandle) {
            const auto* o = static_cast<const CWvObject*>(sl.handleValue);
            // The handle may refer to any kind of object, so the record type and then the table
            // type are checked before the cast to a style.
            const bool isStyle = DrDbTableRecord::IsTableRecord(o) &&
                                 static_cast<const DrDbTableRecord*>(o)->GetTableType() == kTableDimStyle;
            if (isStyle) SetDimStyle(static_cast<DrDbDimStyle*>(const_cast<CWvObject*>(o)));
            return isStyle || !strict ? 1 : 0;
        }
        if (sl.kind == kPropString) return SetDimStyleByName(sl.Text()) || !strict ? 1 : 0;
        return strict ? 0 : 1;
    }
    if (id == kIdOverride) {
        SetTextOverride(sl.Text());
        return 1;
    }
    return -1;
}

// ---- Rules shared by the dimension lines ----

bool DrDbDim::ArrowsOutside(double length, double factor) const {
    double t1, l1, t2, l2;
    GetArrowExtent(0, t1, l1);
    GetArrowExtent(1, t2, l2);
    // The factor adds room between the heads: two arrows of 2.5 need 5 * 1.15 = 5.75, so on a line
    // of length 5 they go outside, on one of 6 they stay inside.
    return (l1 + l2) * factor > length;
}

// Half the scaled text height: 2.5 at an overall scale of 2 gives 2.5.
double DrDbDim::DefaultSnapDistance() const {
    const DrDbDimStyle& s = m_style ? *m_style : DefaultStyle();
    return s.GetTextHeight() * s.GetOverallScale() / 2.0;
}

double DrDbDim::RegenExtents() {
    // The scratch buffer comes without a chain, so the extents are in the dimension's own
    // coordinates.
    CDispBuffer& b = DimScratchBuffer();
    Tessellate(b);
    CGeRect r;
    b.GetExtents(r);
    return SetExtents(r);
}

// Takes the style from the source if it is the same type of entity; otherwise the dimension's
// current style is brought into the target.
void DrDbDim::ResolveRefs(const DrDbEntity* source, DrDrawing* target) {
    const auto* dim = source && source->GetType() == GetType() ? static_cast<const DrDbDim*>(source) : this;
    ImportDimStyle(*dim, target);
}

bool DrDbDim::DimHitRect(const CGeRect& rect, bool crossing) {
    const CGeRect& e = GetExtents();
    // Full containment is settled by the extents alone. A window selection ends there; a crossing
    // one goes on to the drawn parts, because overlapping extents do not yet mean that a line is
    // touched.
    if (e.xmin >= rect.xmin && e.xmax <= rect.xmax && e.ymin >= rect.ymin && e.ymax <= rect.ymax) return true;
    if (!crossing || !e.Overlaps(rect)) return false;
    CDispBuffer& b = DimScratchBuffer();
    // A positive resolution is used directly by ChooseTextQuality, so the lowest outline level is
    // tested instead of the drawing's setting.
    b.m_curveResolution = 1;
    Tessellate(b);
    return b.m_partCount > 0 && b.IntersectsRect(rect);
}

namespace {

// Coincident points give the zero vector instead of a division by zero; callers that need a
// direction must test for it.
CGePoint UnitVector(const CGePoint& from, const CGePoint& to) {
    const double dx = to.x - from.x, dy = to.y - from.y, len = std::hypot(dx, dy);
    return len > 0.0 ? CGePoint{dx / len, dy / len} : CGePoint{0.0, 0.0};
}

}  // namespace

bool DimPointInBox(const CGePoint* poly, size_t n, const CGePoint& p) {
    bool inside = false;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const CGePoint& a = poly[j];
        const CGePoint& b = poly[i];
        // On the edge within the tolerance: inside.
        const double len = std::hypot(b.x - a.x, b.y - a.y);
        if (len > 0.0) {
            // Position of the foot of p along the edge, 0 at a and 1 at b. Clamped below, so that
            // beyond the ends the distance to the corner counts.
            const double t = ((p.x - a.x) * (b.x - a.x) + (p.y - a.y) * (b.y - a.y)) / (len * len);
            const double cx = a.x + std::clamp(t, 0.0, 1.0) * (b.x - a.x);
            const double cy = a.y + std::clamp(t, 0.0, 1.0) * (b.y - a.y);
            if (IsPointNear(p, {cx, cy}, kGeTolerance)) return true;
        } else if (IsPointNear(p, a, kGeTolerance)) {
            return true;
        }
        // Even-odd rule with a ray towards positive x. The uneven comparison counts a corner
        // shared by two edges once and skips horizontal edges, so the division is never by zero.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

// Pushes each corner outwards along both sides that meet there, which also works for a turned box.
// With g = 0.5, the corner (4, 2) of a box from (0, 0) to (4, 2) moves to (4.5, 2.5). A side
// without length adds nothing.
void DimGrowBox(const CGePoint* box, double g, CGePoint* out) {
    for (int i = 0; i < 4; ++i) {
        const CGePoint u = UnitVector(box[(i + 3) % 4], box[i]);
        const CGePoint v = UnitVector(box[(i + 1) % 4], box[i]);
        out[i] = {box[i].x + g * (u.x + v.x), box[i].y + g * (u.y + v.y)};
    }
}

// The cuts come in the order of the outline's edges, not along the segment, and stop at
// kDimMaxCuts.
std::vector<CGePoint> DimBoxCrossings(const CGePoint& a, const CGePoint& b, const CGePoint* outline, size_t n) {
    std::vector<CGePoint> cuts;
    for (size_t i = 0; i < n && int(cuts.size()) < kDimMaxCuts; ++i) {
        const CGePoint& p = outline[i];
        const CGePoint& q = outline[(i + 1) % n];
        const double rx = b.x - a.x, ry = b.y - a.y, ex = q.x - p.x, ey = q.y - p.y;
        const double d = rx * ey - ry * ex;
        // Parallel to this edge, so there is no single crossing; the adjoining edges supply the
        // cuts.
        if (d == 0.0) continue;
        const double wx = p.x - a.x, wy = p.y - a.y;
        // t runs along the segment and u along the edge. For (0, 0) to (10, 0) and the edge (4,
        // -1) to (4, 1), d is 20, t = 8 / 20 = 0.4 and u = 10 / 20 = 0.5, giving the cut (4, 0).
        const double t = (wx * ey - wy * ex) / d, u = (wx * ry - wy * rx) / d;
        if (t < 0.0 || t > 1.0 || u < 0.0 || u > 1.0) continue;
        const CGePoint c{a.x + t * rx, a.y + t * ry};
        // A segment through a corner meets two edges in the same point; the second is dropped so
        // that it does not count as a further cut.
        if (!cuts.empty() && IsPointNear(cuts.back(), c, kGeTolerance)) continue;
        cuts.push_back(c);
    }
    return cuts;
}

void DimAddClippedSegment(CDispBuffer& buffer, const CGePoint& a, const CGePoint& b, const CGePoint* cutBox,
                          const CGePoint* textBox) {
    const std::vector<CGePoint> cuts = DimBoxCrossings(a, b, cutBox, 4);
    if (cuts.empty()) {
        buffer.AddSegment(a, b);
    } else if (cuts.size() == 1) {
        // With one cut, an end inside the text box tells which half to leave out.
        if (DimPointInBox(textBox, 4, a)) buffer.AddSegment(cuts[0], b);
        else buffer.AddSegment(a, cuts[0]);
    } else {
        // Sorted by distance from a, since the cuts follow the outline. On a line from 0 to 10
        // with cuts at 6 and 4, the pieces are 0 to 4 and 6 to 10.
        const double d0 = PointDistance(a, cuts[0]);
        const double d1 = PointDistance(a, cuts[1]);
        const CGePoint& nearer = d0 < d1 ? cuts[0] : cuts[1];
        const CGePoint& farther = d0 < d1 ? cuts[1] : cuts[0];
        buffer.AddSegment(a, nearer);
        buffer.AddSegment(farther, b);
    }
}

// Pulls a text point onto the dimension line or to its middle, working in a frame turned so that
// the line is horizontal. From (0, 0) to (10, 0) with snap 1, (5.3, 0.2) becomes (5, 0) and
// centred, while (8, 0.2) becomes (8, 0). With centreOnly the height is kept: (5.3, 4) becomes (5,
// 4).
CGePoint DimSnapTextPoint(const CGePoint& s, const CGePoint& e, const CGePoint& p, double snap, bool centreOnly,
                          bool& centred) {
    centred = false;
    const double phi = ::GetAngle(s, e);
    const double xm = s.x + PointDistance(s, e) / 2.0;
    CGePoint q = p;
    RotatePoint(q, s, -phi);
    if (centreOnly) {
        if (q.x > xm - snap && q.x < xm + snap) {
            q.x = xm;
            centred = true;
        } else {
            // Returns the original point, not the turned one, so a text that does not snap picks
            // up no rounding error.
            return p;
        }
    } else if (std::fabs(q.y - s.y) < snap) {
        // The middle is tried only after the point is near enough to the line.
        q.y = s.y;
        if (std::fabs(q.x - xm) < snap) {
            q.x = xm;
            centred = true;
        }
    } else {
        return p;
    }
    RotatePoint(q, s, phi);
    return q;
}

// Draws everything in the dimension's own coordinates and applies the chain once at the end.
// m_measurement serves as the length of the line, so it must match the distance from lineStart to
// lineEnd before this is called.
void DrDbDim::TessellateDimLine(CDispBuffer& buffer, const LineGeometry& g) {
    const DrDbDimStyle& st = m_style ? *m_style : DefaultStyle();
    const bool horizontal = st.GetTextAlignment() != 0;
    const double overall = st.GetOverallScale();
    const double gap = std::fabs(st.GetTextOffset() * overall);
    const int64_t firstPoint = buffer.m_pointCount;

    DrDimTextLayout text;
    TessellateText(m_displayText, g.textPoint, horizontal ? 0.0 : g.textAngle, buffer.m_chain, buffer.m_viewScale,
                   buffer.m_curveResolution, text);
    // Horizontal text gets no line drawn under its width; aligned text does when it lies beyond an
    // end.
    const double w = horizontal ? 0.0 : text.boxWidth;
    double r1, l1, r2, l2;
    GetArrowExtent(0, r1, l1);
    GetArrowExtent(1, r2, l2);
    const double m = m_measurement;
    const bool outside = ArrowsOutside(m, 1.15);

    // Positions along the dimension line, measured from its start.
    const CGePoint s = g.lineStart, e = g.lineEnd;
    const CGePoint u{std::cos(g.lineAngle), std::sin(g.lineAngle)};
    // The text point projected onto the line: negative before the start, above m past the end.
    const double xT = (g.textPoint.x - s.x) * u.x + (g.textPoint.y - s.y) * u.y;
    const double xS = 0.0, xE = m;
    auto at = [&](double x) { return CGePoint{s.x + x * u.x, s.y + x * u.y}; };
    struct Piece { double from, to; };
    std::vector<Piece> pieces;
    if (outside) {
        // Outside arrows get a tail of twice their length, or one that reaches the far edge of the
        // text if that lies further out. With l1 = 3 the tail starts at -6; with text at -10 and w
        // = 4 it starts at -12. The trims r1 and r2 keep the line out of the heads.
        pieces.push_back({xT < xS - 2 * l1 ? xT - w / 2 : xS - 2 * l1, xS - r1});
        pieces.push_back({xS, xE});
        pieces.push_back({xE + r2, xT > xE + 2 * l2 ? xT + w / 2 : xE + 2 * l2});
    } else {
        if (xT < xS) pieces.push_back({xT - w / 2, xS});
        pieces.push_back({xS + r1, xE - r2});
        if (xT > xE) pieces.push_back({xE, xT + w / 2});
    }
    CGePoint cutBox[4];
    DimGrowBox(text.box, kDimCutGrowth * gap, cutBox);
    // Each piece is broken where the text stands, against the slightly larger box so that the line
    // ends short of the frame.
    for (const Piece& p : pieces) DimAddClippedSegment(buffer, at(p.from), at(p.to), cutBox, text.box);

    // Extension lines from near the definition points to beyond the line.
    const double o = overall * st.GetExtensionOffset();
    const double beyond = overall * st.GetExtensionBeyond();
    for (int k = 0; k < 2; ++k) {
        const CGePoint dp = k == 0 ? g.dp1 : g.dp2;
        const CGePoint end = k == 0 ? s : e;
        CGePoint dir = UnitVector(dp, end);
        // A definition point lying on the line's end gives no direction, so the x axis is taken
        // instead.
        if (dir.x == 0.0 && dir.y == 0.0) dir = {1.0, 0.0};
        buffer.AddPoint(dp);
        // Starts o away from the definition point and passes the line by beyond. From (0, 0) to an
        // end at (0, 10) with 1 and 2, it runs from (0, 1) to (0, 12).
        buffer.AddSegment({dp.x + o * dir.x, dp.y + o * dir.y}, {end.x + beyond * dir.x, end.y + beyond * dir.y});
    }

    // Arrowheads, turned round when they sit outside the extension lines.
    const double turn = outside ? kGePi : 0.0;
    for (int k = 0; k < 2; ++k) {
        CGePoint pts[DrDbDimStyle::kArrowMaxPoints];
        int count = 0;
        bool filled = false;
        // The two heads face opposite ways, hence half a turn for the second; outside, both get
        // another half turn.
        const double dir = g.lineAngle + (k == 0 ? 0.0 : kGePi) + turn;
        if (GetArrowShape(k, k == 0 ? s : e, dir, pts, count, filled))
            DimAddPart(buffer, pts, size_t(count), filled ? kDimArrowFilledKind : 0);
    }
    EmitText(buffer, text);
    // Must follow the last part, the text included, or that part would stay untransformed.
    DimApplyChain(buffer, firstPoint);
    buffer.m_outlineParts = buffer.m_partCount;
}

bool DrDbDim::RestoreUndoProp(int32_t propId, const DrUndoValue& v, int32_t) {
    if (propId == StyleRowId()) {
        // The style is found by id, as it may be gone by now; then nothing changes and false is
        // returned.
        DrDbDimStyle* style = FindDimStyleById(GetDrawing(), uint64_t(v.i));
        if (!style) return false;
        SetDimStyle(style);
        return true;
    }
    if (propId == kIdOverride) {
        SetTextOverride(v.text.c_str());
        return true;
    }
    return false;
}

// Writes the field without the class setter, reporting the old value in turn. NaN is refused, and
// an equal value succeeds without regeneration or report.
bool DrDbDim::RestoreDimCoord(double& field, int propId, double value) {
    if (std::isnan(value)) return false;
    if (field == value) return true;
    const double old = field;
    field = value;
    MarkRegen();
    if (!EntRecordsNothing(*this)) ReportPropDouble(*this, propId, old, value);
    return true;
}

void DimMovePoints(std::initializer_list<CGePoint*> points, double dx, double dy) {
    for (CGePoint* p : points) *p = {p->x + dx, p->y + dy};
}

void DimScalePoints(std::initializer_list<CGePoint*> points, const CGePoint* base, double sx, double sy) {
    // Copied first, so base may point at one of the points being changed. About (1, 1) with
    // factors 2 and 3, (3, 2) goes to (5, 4).
    const CGePoint b = base ? *base : CGePoint{};
    for (CGePoint* p : points) *p = {b.x + (p->x - b.x) * sx, b.y + (p->y - b.y) * sy};
}

void DimRotatePoints(std::initializer_list<CGePoint*> points, const CGePoint* base, double angle) {
    // A copy for the same reason: turning the base point itself must not shift the centre for the
    // rest.
    const CGePoint b = base ? *base : CGePoint{};
    for (CGePoint* p : points) RotatePoint(*p, b, angle);
}

void DimMirrorPoints(std::initializer_list<CGePoint*> points, const CGeLine& line) {
    for (CGePoint* p : points) MirrorPoint(*p, line);
}
