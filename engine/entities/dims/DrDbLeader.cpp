// The leader: landing and attachment, drawing, record and property rows.
#include "entities/dims/DrDbLeader.h"

#include <cmath>
#include <vector>

#include "base/CWvStream.h"
#include "database/entity/CDispBuffer.h"
#include "database/entity/DrDbBlock.h"
#include "database/styles/DrDbDimStyle.h"
#include "database/styles/DrDbTextStyle.h"
#include "database/drawing/DrDrawing.h"
#include "database/props/DrPropRowDef.h"
#include "database/props/DrPropValue.h"
#include "database/entity/DrSelSet.h"
#include "database/undo/DrUndoList.h"
#include "base/CWvLangTable.h"
#include "entities/basic/DrBasicCreate.h"
#include "database/undo/DrEntReport.h"
#include "entities/basic/DrPropText.h"
#include "entities/dims/DimSupport.h"
#include "entities/curves/CurveSupport.h"
#include "entities/fonts/CWvFont.h"
#include "entities/fonts/CWvTextParams.h"
#include "geometry/CGePolyline.h"
#include "geometry/CGeVertex.h"
#include "geometry/GeAngle.h"
#include "geometry/GeSnapshot.h"
#include "database/entity/DrEntPropIds.h"
#include "database/drawing/DrDrawingFileFormat.h"
#include "database/drawing/DrDrawingSettings.h"
#include "database/undo/DrRecordedChange.h"

namespace {

constexpr uint8_t kArrowFilledKind = 22;
// Taken off the frame's growth in Tessellate, so the frame lies a hair inside the full text
// offset.
constexpr double kFrameInset = 0.0001;
constexpr int kLeaderMinPixels = 8;


bool Same(const CGePoint& a, const CGePoint& b) { return SameDouble(a.x, b.x) && SameDouble(a.y, b.y); }

}  // namespace

DrDbLeader::DrDbLeader(DrDbBlock* block, uint64_t id) : DrDbDim(kEntLeader, block, id) {}

void DrDbLeader::Register() {
    RegisterEntityClass(kEntLeader, [](DrDbBlock* b) -> DrDbEntity* { return DrDbLeader::Create(b); });
}

// ---- Setters ----

bool DrDbLeader::SetText(const char16_t* text) {
    // A null text counts as empty, and one longer than kMaxContents is cut, not refused.
    std::u16string cut = text ? std::u16string(text) : std::u16string();
    if (cut.size() > kMaxContents) cut.resize(kMaxContents);
    // A copy, because the next call overwrites the stored text. The comparison uses the text as
    // stored, so a change beyond the cut counts as no change and is neither marked nor reported.
    const std::u16string old = m_text.GetText();
    m_text.SetText(cut.c_str());
    if (m_text.GetText() == old) return true;
    MarkRegen();
    ReportPropText(*this, kIdText, old, m_text.GetText());
    return true;
}

// Returns false when the point is the same already, which here means nothing to do and not bad
// input. A real move records the two origin coordinates alone, through a list of its own instead
// of kRecorded.
bool DrDbLeader::SetOriginPoint(const CGePoint& p) {
    if (Same(p, m_origin)) return false;
    static constexpr DrRecordedFields<DrDbLeader> kOrigin{{
        {kIdOriginX, [](const DrDbLeader& l) { return l.m_origin.x; }},
        {kIdOriginY, [](const DrDbLeader& l) { return l.m_origin.y; }},
    }};
    // Marked for regeneration also in a preview, before the reports.
    DrRecordedChange change(*this, kOrigin);
    m_origin = p;
    MarkRegen();
    return true;
}

bool DrDbLeader::SetTextPoint(const CGePoint& p) {
    if (Same(p, m_tp)) return false;
    static constexpr DrRecordedFields<DrDbLeader> kTextPoint{{
        {kIdTpX, [](const DrDbLeader& l) { return l.m_tp.x; }},
        {kIdTpY, [](const DrDbLeader& l) { return l.m_tp.y; }},
    }};
    // Has to exist before m_tp is written, since the getters in kTextPoint read the member's
    // current value.
    DrRecordedChange change(*this, kTextPoint);
    m_tp = p;
    MarkRegen();
    return true;
}

bool DrDbLeader::SetLandingDist(double distance) {
    // The negated comparison also refuses NaN, for which every comparison is false; isfinite then
    // refuses infinity. An unchanged distance counts as success but leaves no record.
    if (!(distance >= 0.0) || !std::isfinite(distance)) return false;
    if (SameDouble(distance, m_landingDist)) return true;
    static constexpr DrRecordedFields<DrDbLeader> kLanding{
        {{kIdLandingDist, [](const DrDbLeader& l) { return l.m_landingDist; }}}};
    DrRecordedChange change(*this, kLanding);
    m_landingDist = distance;
    MarkRegen();
    return true;
}

// 0 is centred, 1 left and 2 right, the order of the choice texts in GetPropRow and of the cases
// in Place.
bool DrDbLeader::SetJustify(int32_t justify) {
    if (justify < 0 || justify > 2) return false;
    if (justify == m_justify) return true;
    const int32_t old = m_justify;
    m_justify = justify;
    MarkRegen();
    if (!EntRecordsNothing(*this)) ReportPropInt(*this, kIdJustify, old, justify);
    return true;
}

// The common path of both flag setters: an unchanged flag leaves neither a mark nor a report. The
// report carries the property id, so undo can find the setter again through kProps.
void DrDbLeader::SetFlagReported(int32_t bit, int propId, bool on) {
    const bool old = (GetDimFlags() & bit) != 0;
    if (old == on) return;
    SetDimFlags(on ? GetDimFlags() | bit : GetDimFlags() & ~bit);
    MarkRegen();
    if (!EntRecordsNothing(*this)) ReportPropBool(*this, propId, old, on);
}

void DrDbLeader::SetLandingVertical(bool on) { SetFlagReported(kFlagLandingVertical, kIdLandingDir, on); }
void DrDbLeader::SetCornerAttach(bool on) { SetFlagReported(kFlagCornerAttach, kIdAttachment, on); }

// Bit 1 makes the landing vertical and bit 2 attaches it at the corner: 3 sets both, 0 clears
// both. Each flag that changes is reported separately.
void DrDbLeader::SetLandingOptions(int32_t bits) {
    SetLandingVertical((bits & 1) != 0);
    SetCornerAttach((bits & 2) != 0);
}

// Turns a dragged position into a landing length, measured from the attachment point towards the
// origin's side. With the origin to the right and m_attach.x 10, p.x 14 gives 4, while 8 gives -2
// and is held at 0. It relies on m_attach from the last Place, so a regeneration that is still due
// should run first.
bool DrDbLeader::SetLandingDistTo(const CGePoint& p) {
    double d;
    if (IsLandingVertical()) d = m_origin.y > m_tp.y ? p.y - m_attach.y : m_attach.y - p.y;
    else d = m_origin.x > m_tp.x ? p.x - m_attach.x : m_attach.x - p.x;
    return SetLandingDist(d < 0.0 ? 0.0 : d);
}

// Fills 80 bytes: four points of 16 each, then the landing length and the leader angle. The
// landing end, the attachment point and the angle are derived by Place but stored too, so that a
// restore brings them back without a layout. SetGeometry depends on these offsets.
void DrDbLeader::GetGeometry(uint8_t* b) const {
    SnapSetPointAt(b, m_origin);
    SnapSetPointAt(b + 16, m_landingEnd);
    SnapSetPointAt(b + 32, m_attach);
    SnapSetPointAt(b + 48, m_tp);
    SnapSetDoubleAt(b + 64, m_landingDist);
    SnapSetDoubleAt(b + 72, m_leaderAngle);
}

void DrDbLeader::SetGeometry(const uint8_t* b) {
    m_origin = SnapPointAt(b);
    m_landingEnd = SnapPointAt(b + 16);
    m_attach = SnapPointAt(b + 32);
    m_tp = SnapPointAt(b + 48);
    m_landingDist = SnapDoubleAt(b + 64);
    m_leaderAngle = SnapDoubleAt(b + 72);
}

// The list for changes that touch both points, such as Move. The landing length is not in it; its
// setter records it with its own list.
const DrRecordedFields<DrDbLeader> DrDbLeader::kRecorded{{
    {kIdOriginX, [](const DrDbLeader& e) { return e.m_origin.x; }},
    {kIdOriginY, [](const DrDbLeader& e) { return e.m_origin.y; }},
    {kIdTpX, [](const DrDbLeader& e) { return e.m_tp.x; }},
    {kIdTpY, [](const DrDbLeader& e) { return e.m_tp.y; }},
}};

// ---- Layout ----

void DrDbLeader::Place() {
    const DrDbDimStyle* style = GetDimStyle();
    // Without text or without a style there is no gap. Otherwise the sign is dropped, since a
    // negative offset only asks Tessellate for a frame.
    const double g = m_text.GetText().empty() || !style ? 0.0 : std::fabs(style->GetTextOffset());
    const double w = m_text.width, h = m_text.height;
    // Both points start on the text point, so the branches below change only the coordinates that
    // differ from it.
    m_attach = m_landingEnd = m_tp;
    // The side of the text that faces the origin. An origin exactly level with the text point
    // counts as left or below.
    const double sx = m_origin.x > m_tp.x ? 1.0 : -1.0;
    const double sy = m_origin.y > m_tp.y ? 1.0 : -1.0;
    if (!IsLandingVertical()) {
        // Example with the text point (0, 0), the origin (20, 10), a block of 8 by 2, gap 1 and
        // landing 3: m_attach.x is 4 + 1 = 5 and m_landingEnd.x is 8, both at y 0. Attached at the
        // corner, both move up to y 1 + 1 = 2. The vertical landing does the same with the axes
        // exchanged.
        m_attach.x = m_tp.x + sx * (w / 2 + g);
        m_landingEnd.x = m_attach.x + sx * m_landingDist;
        if (IsCornerAttach()) m_attach.y = m_landingEnd.y = m_tp.y + sy * (h / 2 + g);
    } else {
        m_attach.y = m_tp.y + sy * (h / 2 + g);
        m_landingEnd.y = m_attach.y + sy * m_landingDist;
        if (IsCornerAttach()) m_attach.x = m_landingEnd.x = m_tp.x + sx * (w / 2 + g);
    }
    // Measured to the landing end and not to the text, so it must follow the placement above.
    // Tessellate uses it for both the arrowhead and the start of the line.
    m_leaderAngle = GetAngle(m_origin, m_landingEnd);

    m_cos = std::cos(m_text.rotation);
    m_sin = std::sin(m_text.rotation);
    m_text.charHeight = style ? style->GetTextHeight() : m_text.charHeight;
    m_textOrigin = m_tp;
    // The text is anchored at the edge it is justified to, but the block stays centred on m_tp.
    // With m_tp.x 10 and width 6, left-justified text starts at 7 and right-justified text ends at
    // 13.
    switch (m_justify) {
        case 1:
            m_text.align = DrLeaderText::kAlignMiddleLeft;
            m_textOrigin.x -= w / 2;
            break;
        case 2:
            m_text.align = DrLeaderText::kAlignMiddleRight;
            m_textOrigin.x += w / 2;
            break;
        default: m_text.align = DrLeaderText::kAlignMiddleCentre; break;
    }
    m_text.textStyle = GetTextStyle();
    // Comes last because it needs the height, alignment and style set above. The block size read
    // at the top of this method is therefore that of the previous layout.
    m_text.Layout();
}

double DrDbLeader::Regen() {
    ClearRegenMark();
    // Kept to see whether the layout changes the width. If it grows from 8 to 12 with a horizontal
    // landing, the second Place moves the attachment point 2 further out.
    const double before = m_text.width;
    Place();
    // The attachment follows a block whose width the layout just changed.
    if (m_text.width != before) Place();
    // The extents are taken from what is really drawn, arrowhead and frame included, so Place must
    // have finished before this.
    CDispBuffer& b = DimScratchBuffer();
    Tessellate(b);
    CGeRect r;
    b.GetExtents(r);
    return SetExtents(r);
}

// Draws from the layout that Place left behind: text origin, rotation terms, leader angle and
// landing points. It computes none of them itself, so Regen has to come first after a change.
void DrDbLeader::Tessellate(CDispBuffer& buffer) {
    const DrDbDimStyle* style = GetDimStyle();
    const int64_t firstPoint = buffer.m_pointCount;
    const double offset = style ? style->GetTextOffset() : 0.0;
    const double overall = style ? style->GetOverallScale() : 1.0;
    const double h = style ? style->GetTextHeight() : m_text.charHeight;
    const int q = ChooseTextQuality(h, buffer.m_chain, buffer.m_viewScale, buffer.m_curveResolution, kLeaderMinPixels);

    // Glyphs of the laid-out characters, turned by the text direction.
    // Each character's contours are strokes or, in an outline font of a
    // solid style, one filled area of their own.
    const DrDbTextStyle* ts = GetTextStyle();
    std::vector<std::vector<CGePoint>> glyphs;
    std::vector<uint8_t> kinds;
    CGePolyline contour;
    for (const DrLeaderChar& ch : m_text.chars) {
        // Blanks and characters without a font or a glyph draw nothing; their room is already part
        // of the other characters' positions.
        if (ch.code == u' ' || !ch.font) continue;
        const CWvGlyph* glyph = ch.font->GetGlyph(uint16_t(ch.code), true);
        if (!glyph) continue;
        const size_t first = glyphs.size();
        CWvTextParams params;
        // The character's position is relative to the text origin and turns with the text: at a
        // rotation of 90 degrees, position (3, 0) ends up 3 above the origin.
        params.baseX = m_textOrigin.x + ch.position.x * m_cos - ch.position.y * m_sin;
        params.baseY = m_textOrigin.y + ch.position.x * m_sin + ch.position.y * m_cos;
        params.height = ch.height;
        params.widthFactor = ch.widthFactor;
        params.obliquing = ch.oblique;
        params.rotation = m_text.rotation;
        // Runs until the glyph has no contour k left. The points are copied out each time because
        // contour is reused. At quality 0 the first contour is enough, and it is drawn as a closed
        // outline.
        for (uint32_t k = 0; CWvFont::TextToPolylines(*glyph, params, k, contour, q); ++k) {
            std::vector<CGePoint> pts;
            for (const CGeVertex* v = contour.GetFirst(); v; v = v->Next()) pts.push_back(v->GetPoint());
            if (!pts.empty()) glyphs.push_back(std::move(pts));
            if (q == 0) break;
        }
        const size_t n = glyphs.size() - first;
        const bool fill = q > 0 && DimTextFills(ts, *ch.font);
        // Kinds are assigned only now because DimGlyphKind needs the number of contours of the
        // whole character. The two vectors must stay equally long, as the drawing loop below reads
        // them by one index.
        for (size_t i = 0; i < n; ++i) kinds.push_back(q == 0 ? kDispPartClosed : DimGlyphKind(fill, i, n));
    }

    // The frame round the block, centred on the text point.
    const double grow = std::fabs(offset * overall) - kFrameInset;
    const double w = m_text.width, hb = m_text.height;
    // Undoes the shift Place gave the text origin, so that each justification yields the same left
    // edge. With the text point at 10 and width 6, left gives 7 + 0, right 13 - 6 and centred 10 -
    // 3, which is 7 each time.
    const double fx = m_justify == 1 ? 0.0 : (m_justify == 2 ? -w : -w / 2);
    const CGePoint o{m_textOrigin.x + fx, m_textOrigin.y - hb / 2};
    const CGePoint frame[4] = {
        {o.x - grow, o.y - grow}, {o.x - grow, o.y + hb + grow}, {o.x + w + grow, o.y + hb + grow}, {o.x + w + grow, o.y - grow}};

    // The leader line from the arrowhead's base over the landing.
    double trim = 0.0, length = 0.0;
    GetArrowExtent(2, trim, length);
    // The line starts one arrow length away from the origin, so it does not run through the
    // arrowhead. The vector thus holds a point from the beginning, which append needs for its call
    // to back.
    std::vector<CGePoint> line{GetPolarPoint(m_origin, m_leaderAngle, length)};
    auto append = [&](const CGePoint& p) {
        if (!PointsCoincide(line.back(), p)) line.push_back(p);
    };
    append(m_landingEnd);
    // With no landing length the landing end is the attachment point itself.
    if (m_landingDist > 0.0) append(m_attach);
    DimAddPart(buffer, line.data(), line.size(), 0);

    CGePoint arrow[DrDbDimStyle::kArrowMaxPoints];
    int count = 0;
    bool filled = false;
    if (GetArrowShape(2, m_origin, m_leaderAngle, arrow, count, filled))
        DimAddPart(buffer, arrow, size_t(count), filled ? kArrowFilledKind : 0);
    // A negative text offset in the style is the sign for a framed text.
    if (offset < 0.0) DimAddPart(buffer, frame, 4, kDispPartClosed);
    for (size_t i = 0; i < glyphs.size(); ++i) DimAddPart(buffer, glyphs[i].data(), glyphs[i].size(), kinds[i]);
    // Covers the points added since firstPoint, so it has to follow the last part.
    DimApplyChain(buffer, firstPoint);
    buffer.m_outlineParts = buffer.m_partCount;
}

// Extents wholly inside the rectangle are a hit in either mode. Otherwise only a crossing
// selection can still hit: disjoint extents end the test cheaply, and only then is the leader
// tessellated, at curve resolution 1, and tested against the rectangle.
bool DrDbLeader::HitRect(const CGeRect& rect, bool crossing, bool) {
    const CGeRect& e = GetExtents();
    if (e.xmin >= rect.xmin && e.xmax <= rect.xmax && e.ymin >= rect.ymin && e.ymax <= rect.ymax) return true;
    if (!crossing || !e.Overlaps(rect)) return false;
    CDispBuffer& b = DimScratchBuffer();
    b.m_curveResolution = 1;
    Tessellate(b);
    return b.IntersectsRect(rect);
}

// ---- Grips and transforms ----

bool DrDbLeader::GetGripPoint(int index, DrGrip& grip) {
    // The order MoveGrip expects: arrow point, landing end, text point.
    const CGePoint pts[3] = {m_origin, m_landingEnd, m_tp};
    if (index < 0 || index > 2) return false;
    grip.point = grip.refPoint = pts[index];
    grip.kind = kGripSquare;
    return true;
}

bool DrDbLeader::MoveGrip(int index, const CGePoint& p, uint32_t) {
    switch (index) {
        case 0: SetOriginPoint(p); break;
        // The landing end cannot be placed freely. Only the landing length follows the drag, and
        // Place puts the end back on the landing's axis.
        case 1: SetLandingDistTo(p); break;
        case 2: SetTextPoint(p); break;
        default: return false;
    }
    // Regenerates at once, so the next drag step finds a current m_attach. The result is true for
    // a known grip even if the setter had nothing to change.
    Regen();
    return true;
}

// Only the two defining points move; the landing points, the text origin and the angle follow when
// Place runs.
void DrDbLeader::Move(double dx, double dy) {
    DrRecordedChange change(*this);
    DimMovePoints({&m_origin, &m_tp}, dx, dy);
    MarkRegen();
}

void DrDbLeader::Scale(const CGePoint* base, double sx, double sy) {
    DimScalePoints({&m_origin, &m_tp}, base, sx, sy);
    // A mirroring scale keeps the landing length, not its sign.
    m_landingDist *= std::fabs(sx);
    MarkRegen();
}

// The landing does not turn: Place lays it out along x or y again, as the flag says.
double DrDbLeader::Rotate(const CGePoint* base, double angle) {
    DimRotatePoints({&m_origin, &m_tp}, base, angle);
    MarkRegen();
    return angle;
}

// ---- Record ----

bool DrDbLeader::WriteToStream(CWvStream& s) {
    if (!WriteBase(s)) return false;
    WriteDimHead(s);
    // The order is the file format, and ReadFromStream must take the values in the same one:
    // origin, text point, landing length, contents, justification.
    for (double v : {m_origin.x, m_origin.y, m_tp.x, m_tp.y, m_landingDist}) s.WriteDouble(v);
    s.WriteString(m_text.GetText());
    s.WriteByte(uint8_t(m_justify));
    return !s.HasError();
}

bool DrDbLeader::ReadFromStream(CWvStream& s) {
    if (!ReadBase(s) || !ReadDimHead(s)) return false;
    m_origin.x = s.ReadDouble();
    m_origin.y = s.ReadDouble();
    m_tp.x = s.ReadDouble();
    m_tp.y = s.ReadDouble();
    m_landingDist = s.ReadDouble();
    // Records before this version hold the elevation between the landing length and the contents.
    // It has to be taken here, or the string would be read from the wrong position.
    if (s.m_fileVersion < kVersionEntElevation) SetElevation(s.ReadDouble());
    // One more than the longest contents SetText lets through, for the terminating zero.
    std::vector<char16_t> contents(kMaxContents + 1);
    s.ReadString(contents.data(), contents.size());
    m_justify = s.ReadByte();
    // Checked before the contents are used. The points, the length and the justification have been
    // overwritten by then, so after false the entity should not be used further.
    if (s.HasError()) return false;
    m_text.SetText(contents.data());
    m_text.textStyle = GetTextStyle();
    SetFlag(kEntFlagDimension, true);
    MarkRegen();
    return true;
}

DrDbEntity* DrDbLeader::CloneInto(const DrCreateContext& at) {
    // Without a block there is nowhere to put the copy; a refused AddEntity also ends in null.
    if (!at.block) return nullptr;
    auto* c = static_cast<DrDbLeader*>(at.block->AddEntity(Create(at.block)));
    if (!c) return nullptr;
    c->CopyDimFrom(*this);
    c->m_justify = m_justify;
    c->m_text = m_text;
    c->m_origin = m_origin;
    c->m_tp = m_tp;
    c->m_landingDist = m_landingDist;
    // The derived points are copied too, which gives the copy the positions of the source before
    // its first Place. The text block still refers to the source's text style, which ResolveRefs
    // exchanges in another drawing.
    c->m_landingEnd = m_landingEnd;
    c->m_attach = m_attach;
    c->m_textOrigin = m_textOrigin;
    c->m_leaderAngle = m_leaderAngle;
    return c;
}

void DrDbLeader::ResolveRefs(const DrDbEntity* source, DrDrawing* target) {
    // With a source of the same type its style is the one imported; without one, or with another
    // type, the leader's own style is.
    const auto* dim = source && source->GetType() == GetType() ? static_cast<const DrDbDim*>(source) : this;
    ImportDimStyle(*dim, target);
    // A text style of the target drawing is kept. One from elsewhere is replaced by the record
    // imported into the target, so that no pointer into the other drawing remains here.
    if (m_text.textStyle && target && m_text.textStyle->GetDrawing() != target)
        m_text.textStyle = static_cast<DrDbTextStyle*>(target->ImportRecord(m_text.textStyle));
    MarkRegen();
}

// ---- Properties ----

bool DrDbLeader::GetPropRow(int row, DrPropRowDef& def) {
    const CWvLangTable& lang = LangTable();
    switch (row) {
        case 0: CurveHeadingRow(def, u"PROP_LEADER"); return true;
        case 1: def.Set(kIdText, DrPropRowDef::kMultiline, u"PROP_LDR_TEXT", 0); return true;
        case 2: return GetDimPropRow(kIdLeaderStyle, def);
        case 3:
            def.Set(kIdJustify, DrPropRowDef::kChoice, u"PROP_LDR_ALIGN", 0);
            // The position of each text is the stored value, 0 to 2, so the order must match
            // SetJustify. The two choices of the flag rows below likewise stand for off and on.
            def.SetChoiceTexts(lang.GetText(u"PROP_CENTER"), lang.GetText(u"PROP_LEFT"), lang.GetText(u"PROP_RIGHT"));
            return true;
        case 4: def.Set(kIdOriginX, DrPropRowDef::kEdit, u"PROP_LDR_P0X", 0); return true;
        case 5: def.Set(kIdOriginY, DrPropRowDef::kEdit, u"PROP_LDR_P0Y", 0); return true;
        case 6: def.Set(kIdTpX, DrPropRowDef::kEdit, u"PROP_DIM_TPX", 0); return true;
        case 7: def.Set(kIdTpY, DrPropRowDef::kEdit, u"PROP_DIM_TPY", 0); return true;
        case 8: def.Set(kIdLandingDist, DrPropRowDef::kEdit, u"PROP_LDR_LDIST", 0); return true;
        case 9:
            def.Set(kIdLandingDir, DrPropRowDef::kChoice, u"PROP_LDR_LDIR", 0);
            def.SetChoiceTexts(lang.GetText(u"PROP_LDR_HOR"), lang.GetText(u"PROP_LDR_VERT"), u"");
            return true;
        case 10:
            def.Set(kIdAttachment, DrPropRowDef::kChoice, u"PROP_LDR_LATT", 0);
            def.SetChoiceTexts(lang.GetText(u"PROP_LDR_CENTER"), lang.GetText(u"PROP_LDR_CORNER"), u"");
            return true;
        default: return false;
    }
}

// The numeric rows; the contents are a text of their own. The landing and
// attachment points and the text block's size are values only.
const DrPropEntry<DrDbLeader> DrDbLeader::kProps[] = {
    {kIdJustify, DrPropForm::kInt, [](DrDbLeader& l) { return double(l.m_justify); },
     [](DrDbLeader& l, double v) { return l.SetJustify(int32_t(v)) ? 1 : 0; }},
    {kIdTpX, DrPropForm::kLength, [](DrDbLeader& l) { return l.m_tp.x; },
     [](DrDbLeader& l, double v) { return l.SetTextPointX(v), 1; }},
    {kIdTpY, DrPropForm::kLength, [](DrDbLeader& l) { return l.m_tp.y; },
     [](DrDbLeader& l, double v) { return l.SetTextPointY(v), 1; }},
    {kIdOriginX, DrPropForm::kLength, [](DrDbLeader& l) { return l.m_origin.x; },
     [](DrDbLeader& l, double v) { return l.SetOriginPointX(v), 1; }},
    {kIdOriginY, DrPropForm::kLength, [](DrDbLeader& l) { return l.m_origin.y; },
     [](DrDbLeader& l, double v) { return l.SetOriginPointY(v), 1; }},
    {kIdLandingX, DrPropForm::kNumber, [](DrDbLeader& l) { return l.m_landingEnd.x; }, nullptr},
    {kIdLandingY, DrPropForm::kNumber, [](DrDbLeader& l) { return l.m_landingEnd.y; }, nullptr},
    {kIdAttachX, DrPropForm::kNumber, [](DrDbLeader& l) { return l.m_attach.x; }, nullptr},
    {kIdAttachY, DrPropForm::kNumber, [](DrDbLeader& l) { return l.m_attach.y; }, nullptr},
    {kIdLandingDist, DrPropForm::kLength, [](DrDbLeader& l) { return l.m_landingDist; },
     [](DrDbLeader& l, double v) { return l.SetLandingDist(v) ? 1 : 0; }},
    {kIdLandingDir, DrPropForm::kFlag, [](DrDbLeader& l) { return l.IsLandingVertical() ? 1.0 : 0.0; },
     [](DrDbLeader& l, double v) { return l.SetLandingVertical(v != 0.0), 1; }},
    {kIdAttachment, DrPropForm::kFlag, [](DrDbLeader& l) { return l.IsCornerAttach() ? 1.0 : 0.0; },
     [](DrDbLeader& l, double v) { return l.SetCornerAttach(v != 0.0), 1; }},
    {kIdBlockWidth, DrPropForm::kNumber, [](DrDbLeader& l) { return l.m_text.width; }, nullptr},
    {kIdBlockHeight, DrPropForm::kNumber, [](DrDbLeader& l) { return l.m_text.height; }, nullptr},
};

bool DrDbLeader::GetPropText(int id, char16_t* out, size_t capacity) {
    if (!out || capacity == 0) return false;
    if (id == kIdText) {
        const std::u16string& t = m_text.GetText();
        // The capacity check above keeps capacity - 1 from wrapping round. A buffer of 4 receives
        // three characters of a longer text and the zero.
        size_t n = std::min(t.size(), std::min(kPropTextMax, capacity - 1));
        std::copy(t.begin(), t.begin() + std::ptrdiff_t(n), out);
        out[n] = 0;
        return true;
    }
    return DimTableText(*this, kProps, id, out, capacity);
}

bool DrDbLeader::SetPropText(int id, const char16_t* text) {
    if (!text) return false;
    if (id == kIdText) return SetText(text);
    return DimTableParse(*this, kProps, id, text);
}

// The contents come back cut to kPropTextMax, so writing the value back may shorten a longer text.
bool DrDbLeader::GetPropValue(int id, DrPropValue& sl) {
    if (id == kIdText) {
        sl.SetString(std::u16string_view(m_text.GetText()).substr(0, kPropTextMax));
        return true;
    }
    return DimTableGetValue(*this, kProps, id, sl);
}

int DrDbLeader::SetPropValue(int id, const DrPropValue& sl) {
    if (id == kIdText) return SetText(sl.Text()) ? 1 : 0;
    return DimTableSetValue(*this, kProps, id, sl);
}

bool DrDbLeader::RestoreUndoProp(int32_t propId, const DrUndoValue& v, int32_t index) {
    // Goes through SetText, which also marks the leader for regeneration. The other ids are tried
    // in the table first and then left to the base class.
    if (propId == kIdText) return SetText(v.text.c_str());
    return PropTableRestore(*this, kProps, propId, v) || DrDbDim::RestoreUndoProp(propId, v, index);
}
