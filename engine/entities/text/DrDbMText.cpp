/*
 * Places, draws, picks, edits and stores a block of multi-line text. The layout itself is done by
 * DrMText: Format, called from Regen, yields one record per placed item, and extents, drawing,
 * picking and exploding then walk those records. PlaceRecord moves a record from text coordinates
 * to the drawing with a cached cosine and sine, which have to be refreshed whenever the rotation
 * changes. Setters check and report values; snapshots, copies and stream reads set fields
 * directly. A height, width factor or oblique angle of 0 is shown as taken from the style.
 */
#include "entities/text/DrDbMText.h"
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
#include "geometry/CGeInsXform.h"
#include "geometry/CGeLine.h"
#include "geometry/CGePolyline.h"
#include "geometry/CGeRect.h"
#include "geometry/GeAngle.h"
#include "geometry/GeTransform.h"
#include "base/SnapshotBytes.h"
#include "database/entity/DrEntPropIds.h"
#include "database/drawing/DrDrawingFileFormat.h"
#include "database/undo/DrRecordedChange.h"

namespace {

// First file version that stores these two values. Older records get a factor of 1 and an angle of
// 0.
constexpr int32_t kVersionWidthOblique = 55;  // width factor and obliquing angle

enum : int {
    // These two small ids belong to values derived from the layout, the record count and the line
    // distance. They have no entry in kProps and are handled in the text calls.
    kIdRecords = 1, kIdLineDistance = 2,
    kIdStyle = 5451, kIdText = 5452, kIdLength = 5453, kIdAlign = 5454, kIdX = 5455, kIdY = 5456,
    kIdHeight = 5458, kIdWidth = 5459, kIdRotation = 5460, kIdOblique = 5461, kIdActualWidth = 5462,
    kIdTotalHeight = 5463, kIdWrap = 5464, kIdLineSpace = 5465, kIdSpacing = 5466, kIdMirror = 5467,
};

// The single-line text's ids answer for the same properties.
int Canonical(int id) {
    // Ids not listed pass through unchanged. For example 5413 becomes kIdRotation.
    switch (id) {
        case 5401: return kIdStyle;
        case 5402: return kIdText;
        case 5404: return kIdLength;
        case 5405: return kIdAlign;
        case 5406: return kIdHeight;
        case 5407: return kIdX;
        case 5408: return kIdY;
        case 5412: return kIdWidth;
        case 5413: return kIdRotation;
        case 5414: return kIdOblique;
        case 5415: return kIdSpacing;
        default: return id;
    }
}


// Built once on first use and kept for the life of the program, so references to it stay valid.
const CWvGlyph& BoxGlyph() {
    static const CWvGlyph glyph = [] {
        CWvGlyph g;
        g.SetMissingBox(true);
        return g;
    }();
    return glyph;
}

// Falls back to the box when the record has no font or the font has no such glyph. Callers
// therefore get a usable glyph for any record and need no null test.
const CWvGlyph& GlyphOf(const DrMTextChar& r) {
    const CWvGlyph* g = r.font ? r.font->GetGlyph(r.code, true) : nullptr;
    return g ? *g : BoxGlyph();
}

}  // namespace

DrDbMText::DrDbMText(DrDbBlock* block, uint64_t id) : DrDbTextEntity(block, id, kEntMText) {}

void DrDbMText::Register() {
    RegisterEntityClass(kEntMText, [](DrDbBlock* b) -> DrDbEntity* { return DrDbMText::Create(b); });
}

// Must follow each change of m_rotation. GetFrame, PlaceRecord and DrawChar read the cached pair,
// so a stale one would leave the text at its old angle.
void DrDbMText::UpdateSinCos() {
    m_cos = std::cos(m_rotation);
    m_sin = std::sin(m_rotation);
}

// ---- Setters ----

bool DrDbMText::ReportDouble(int id, double& field, double value) {
    // Returns true even if the value did not change, so a setter can join its range test and this
    // call with &&.
    StoreReported(*this, field, value, id);
    return true;
}

bool DrDbMText::SetText(const char16_t* text) {
    const std::u16string old = m_contents;
    // The base class may store something other than the input, so the comparison is made with what
    // it kept. The regeneration mark is set even when the text is the same.
    DrMText::SetText(text);
    if (old != m_contents) ReportPropText(*this, kIdText, old, m_contents);
    MarkRegen();
    return true;
}

bool DrDbMText::SetTextStyle(DrDbTextStyle* style) { return StoreStyle(m_style, style, kIdStyle); }

bool DrDbMText::SetPosition(const CGePoint& p) {
    StorePoint(m_ins, p, kIdX, kIdY);
    return true;
}

// Zero is allowed and means the style's height. NaN fails the comparison and is refused.
bool DrDbMText::SetCharHeight(double h) { return h >= 0.0 && ReportDouble(kIdHeight, m_height, h); }

bool DrDbMText::SetRotation(double a) {
    // Tested first, since a NaN would spread into the cached cosine and sine.
    if (std::isnan(a)) return false;
    a = NormalizeAngle(a);
    if (SameDouble(a, m_rotation)) return true;
    static constexpr DrRecordedFields<DrDbMText> kRotation{
        {{kIdRotation, [](const DrDbMText& t) { return t.m_rotation; }}}};
    // Records the rotation alone. It is created before the field is written, and the cosine and
    // sine are brought up to date before it goes out of scope.
    DrRecordedChange change(*this, kRotation);
    m_rotation = a;
    UpdateSinCos();
    return true;
}

bool DrDbMText::SetWidthFactor(double w) {
    // 0 leaves the factor to the style; otherwise it must lie between 0.05 and 20.
    return (w == 0.0 || (w >= 0.05 && w <= 20.0)) && ReportDouble(kIdWidth, m_widthFactor, w);
}

bool DrDbMText::SetOblique(double a) {
    // The angle is in radians and may lean either way, up to kMaxOblique.
    return !std::isnan(a) && std::fabs(a) <= kMaxOblique && ReportDouble(kIdOblique, m_oblique, a);
}

bool DrDbMText::SetAlign(int code) {
    // The remainder of the code by 3 gives left, centre or right. Codes 0 to 2 put the insertion
    // point at the bottom of the frame, 3 to 5 at its middle and 6 to 8 at its top, so 7 is top
    // centre.
    if (code < 0 || code > 8) return false;
    if (code == m_align) return true;
    const int old = m_align;
    m_align = uint8_t(code);
    ReportPropInt(*this, kIdAlign, old, code);
    return true;
}

// With a width of 0 GetFrame reports no frame, and the corner grips disappear with it.
bool DrDbMText::SetWrapWidth(double w) { return w >= 0.0 && ReportDouble(kIdWrap, m_wrapWidth, w); }

bool DrDbMText::SetLineSpacing(double f) {
    return f >= 0.25 && f <= 4.0 && ReportDouble(kIdLineSpace, m_lineSpacing, f);
}

bool DrDbMText::SetCharSpacing(double s) {
    return s >= 0.0 && s <= 3.0 && ReportDouble(kIdSpacing, m_charSpacing, s);
}

bool DrDbMText::SetMirror(bool on) {
    // Stops here when nothing changes, so no report is made.
    if (GetMirror() == on) return true;
    m_mirror = on ? 1 : 0;
    ReportPropBool(*this, kIdMirror, !on, on);
    return true;
}

// ---- Frame and placement ----

bool DrDbMText::GetFrame(CGePoint out[4]) const {
    // Corners are built around the insertion point in text coordinates, in the order lower left,
    // upper left, upper right, lower right. A middle-centre text (code 4) of width 10 and height 4
    // starts from (-5, -2). The grips depend on this order.
    const double W = m_wrapWidth;
    if (!(W > 0.0)) return false;
    // Text that has not been measured yet gets a frame of no height rather than one built from the
    // marker value.
    const double H = GetTotalHeight() == kNoMeasure ? 0.0 : GetTotalHeight();
    const int a = m_align;
    const double x0 = (a == 1 || a == 4 || a == 7) ? -W / 2.0 : ((a == 2 || a == 5 || a == 8) ? -W : 0.0);
    const double y0 = a <= 2 ? 0.0 : (a <= 5 ? -H / 2.0 : -H);
    const CGePoint local[4] = {{x0, y0}, {x0, y0 + H}, {x0 + W, y0 + H}, {x0 + W, y0}};
    for (int i = 0; i < 4; ++i) {
        // Mirroring is done before the rotation, so it flips along the text's own direction. The
        // first two corners then lie on the right.
        const double x = m_mirror ? -local[i].x : local[i].x, y = local[i].y;
        out[i] = {m_ins.x + x * m_cos - y * m_sin, m_ins.y + x * m_sin + y * m_cos};
    }
    return true;
}

// Turns a record's position about the insertion point. Extents, drawing and exploding share this
// step, so they agree on where a character stands.
CWvTextParams DrDbMText::PlaceRecord(const DrMTextChar& r) const {
    CWvTextParams p;
    const double y = r.y + r.offset;
    p.baseX = m_ins.x + r.x * m_cos - y * m_sin;
    p.baseY = m_ins.y + r.x * m_sin + y * m_cos;
    p.height = r.height;
    p.widthFactor = r.widthFactor;
    p.obliquing = r.obliquing;
    p.rotation = m_rotation;
    p.backward = m_mirror;
    return p;
}

void DrDbMText::GetCharExtents(CGeRect& out) const {
    bool found = false;
    std::vector<CGePoint> box;
    for (const DrMTextChar& r : Records()) {
        // Blanks and control codes have no ink and must not widen the extents.
        if (r.code <= 32) continue;
        if (CWvFont::BuildTextStrokes(GlyphOf(r), PlaceRecord(r), 0, box, 0)) AddToBounds(out, found, box);
    }
    // Text without visible characters shrinks to its insertion point.
    if (!found) out = {m_ins.x, m_ins.y, m_ins.x, m_ins.y};
}

// Format has to run before the extents are taken, because they are read from the records it makes.
double DrDbMText::Regen() {
    ClearRegenMark();
    Format();
    SetFlag(kEntFlagClosed, TextLookOf(m_style).outlinesOnly);
    CGeRect r;
    GetCharExtents(r);
    return SetExtents(r);
}

// ---- Drawing one record ----

bool DrDbMText::DrawChar(size_t index, CDispBuffer& buffer, int& colour) {
    // False means just that the index is past the end. A record that draws nothing still gives
    // true, so a caller can go on to the next one.
    if (index >= Records().size()) return false;
    const DrMTextChar& r = Records()[index];
    colour = r.colour;
    const bool outline = r.font && (r.font->m_winFont || r.font->m_pointFlags);
    // A record without a font is drawn as a box and takes the height of the whole text.
    const double h = r.font ? double(r.height) : GetCharHeight();
    // A record of no height draws nothing; the characters after it still do.
    if (r.font && !(h > 0.0)) return true;
    // Remembers where this character's points begin, so the transform at the end leaves earlier
    // ones alone.
    const int64_t firstPoint = buffer.m_pointCount;
    const DrDrawingSettings& st = SettingsOf(*this);
    // Picks the level of detail; 0 means the box alone. Mode 1 forces the box. A negative curve
    // resolution with a known view scale judges by size on screen: too small gives the box, plain
    // stroke fonts get 1 and outline fonts a level by their pixels. A positive resolution is used
    // as it is, and in the remaining cases the drawing's setting decides.
    int quality = 0, pixels = 10;
    if (buffer.m_resolutionMode == 1) {
        quality = 0;
    } else {
        const double step = buffer.m_viewScale;
        // The count is capped before it is narrowed to int, so an extreme zoom can't overflow it.
        pixels = step > 0.0 ? int(std::min<uint64_t>(GetSegmentCount(h, buffer.m_chain, step), 1u << 30)) : 0;
        if (buffer.m_curveResolution < 0 && step > 0.0) {
            if (GetPixelLength(h, buffer.m_chain, step) < TextMinimumSize()) quality = 0;
            else if (!outline) quality = 1;
            else quality = TextQualityForPixels(pixels, TextMinimumSize());
        } else if (buffer.m_curveResolution <= 0) {
            quality = st.textCurveResolution;
        } else {
            quality = buffer.m_curveResolution;
        }
    }
    // Outline glyphs ask for more from a count of 15 on; stroke glyphs ask for nothing extra.
    const uint32_t kinds = outline ? (pixels >= 15 ? 0x11 : 0x01) : 0;
    const CWvTextParams place = PlaceRecord(r);
    const double sign = m_mirror ? -1.0 : 1.0;
    // Gives a point at an offset along and across the text direction, measured from the
    // character's base point.
    auto along = [&](double dx, double dy) {
        return CGePoint{place.baseX + dx * m_cos - dy * m_sin, place.baseY + dx * m_sin + dy * m_cos};
    };
    // A record of code 7 is not a glyph but a straight line as long as its ink width.
    if (r.code == 7) {
        buffer.AddSegment(along(0, 0), along(sign * r.inkWidth, 0));
    } else if (r.code >= 32) {
        const CWvGlyph& g = GlyphOf(r);
        if (quality >= 1) {
            TextAddGlyph(buffer, g, place, kinds, quality);
            // The lines run the full advance, not just the ink width, and backward when the text
            // is mirrored. At height 10 the overline is 12 above the base point and the underline
            // 2 below it. The box level draws neither.
            const double len = sign * h * r.widthFactor * g.m_advance;
            if (r.flags & kOverline) buffer.AddSegment(along(0, 1.2 * h), along(len, 1.2 * h));
            if (r.flags & kUnderline) buffer.AddSegment(along(0, -0.2 * h), along(len, -0.2 * h));
        } else {
            CGePolyline box;
            if (CWvFont::TextToPolylines(g, place, 0, box, 0)) buffer.AddVertexList(box, 1);
        }
    }
    // Text inside inserted blocks is carried through the chain of insert transforms. Points before
    // firstPoint belong to earlier characters and must not be transformed twice.
    if (buffer.m_chain)
        for (int64_t i = firstPoint; i < buffer.m_pointCount; ++i) ApplyInsXform(buffer.m_points[size_t(i)], buffer.m_chain);
    buffer.m_outlineParts = buffer.m_partCount;
    return true;
}

bool DrDbMText::HitRect(const CGeRect& rect, bool crossing, bool pointPick) {
    const CGeRect& e = GetExtents();
    // Extents wholly inside the rectangle settle the hit without looking at characters. If they
    // don't meet it, or the selection isn't a crossing one, there is no hit.
    if (e.xmin >= rect.xmin && e.xmax <= rect.xmax && e.ymin >= rect.ymin && e.ymax <= rect.ymax) return true;
    if (!e.Overlaps(rect) || !crossing) return false;
    CDispBuffer& b = TextScratchBuffer();
    const CGePoint centre = rect.GetCenter();
    int colour = 0;
    bool hit = false;
    for (size_t i = 0; i < Records().size() && !hit; ++i) {
        // A point pick works in two steps. The box of the character is tried first, and just those
        // at or around the point are drawn again in detail, which spares the costly drawing for
        // the rest of the text.
        if (pointPick) {
            b.Clear();
            b.m_resolutionMode = 1;
            if (!DrawChar(i, b, colour) || b.m_partCount == 0) continue;
            if (b.ContainsPoint(centre, false, true) == 0 && !b.IntersectsRect(rect)) continue;
            b.Clear();
            // With a known pixel size the detail follows the screen, so the pick matches what is
            // seen; otherwise a fixed level is used.
            if (TextPickPixelSize() > 0.0) {
                b.m_curveResolution = -1;
                b.m_viewScale = TextPickPixelSize();
            } else {
                b.m_curveResolution = 3;
            }
        } else {
            b.Clear();
            b.m_curveResolution = 1;
        }
        if (DrawChar(i, b, colour) && b.IntersectsRect(rect)) hit = true;
    }
    // The scratch buffer is shared, so it is handed back empty.
    b.Clear();
    return hit;
}

// ---- Snapshots, grips and transforms ----

void DrDbMText::GetGeometry(uint8_t* buffer) const {
    // The two flag bytes take up a slot of eight. Clearing the buffer first gives the unused six a
    // fixed value, so equal geometry yields equal bytes.
    std::memset(buffer, 0, kGeometrySize);
    uint8_t* p = buffer;
    SnapPutDoubles(p, {m_ins.x, m_ins.y, m_height, m_rotation, m_widthFactor, m_oblique});
    p[0] = m_align;
    p[1] = m_mirror;
    p += 8;
    SnapPutDoubles(p, {m_wrapWidth, m_lineSpacing, m_charSpacing, m_cos, m_sin});
}

void DrDbMText::SetGeometry(const uint8_t* buffer) {
    // Mirrors GetGeometry slot for slot. The cosine and sine come back with the rotation, so they
    // need no refresh here.
    const uint8_t* p = buffer;
    SnapGetDoubles(p, {&m_ins.x, &m_ins.y, &m_height, &m_rotation, &m_widthFactor, &m_oblique});
    m_align = p[0];
    m_mirror = p[1];
    p += 8;
    SnapGetDoubles(p, {&m_wrapWidth, &m_lineSpacing, &m_charSpacing, &m_cos, &m_sin});
}

// Values a DrRecordedChange reads by id when no other list is given. The mirror flag is not among
// them, so Mirror reports it itself.
const DrRecordedFields<DrDbMText> DrDbMText::kRecorded{{
    {kIdX, [](const DrDbMText& e) { return e.m_ins.x; }},
    {kIdY, [](const DrDbMText& e) { return e.m_ins.y; }},
    {kIdHeight, [](const DrDbMText& e) { return e.m_height; }},
    {kIdWrap, [](const DrDbMText& e) { return e.m_wrapWidth; }},
    {kIdRotation, [](const DrDbMText& e) { return e.m_rotation; }},
}};

bool DrDbMText::GetGripPoint(int i, DrGrip& grip) {
    grip.kind = kGripSquare;
    grip.angle = 0.0;
    // Grips 0 and 1 both sit on the insertion point, one to move the text and one to turn it.
    // Grips 2 to 5 are the frame corners in GetFrame's order and exist just while there is a wrap
    // width.
    if (i == 0 || i == 1) {
        grip.point = grip.refPoint = m_ins;
        if (i == 1) {
            grip.kind = kGripRotation;
            grip.angle = m_rotation;
        }
        return true;
    }
    CGePoint frame[4];
    if (i < 2 || i > 5 || !GetFrame(frame)) return false;
    grip.point = grip.refPoint = frame[i - 2];
    return true;
}

bool DrDbMText::MoveGrip(int i, const CGePoint& point, uint32_t) {
    if (i == 0) return SetPosition(point);
    // No angle comes with the drag: the direction from the insertion point.
    if (i == 1) return SetRotation(::GetAngle(m_ins, point));
    if (i < 2 || i > 5 || !(m_wrapWidth > 0.0)) return false;
    CGePoint local = point;
    // Turning the point back by the rotation makes its x distance the width along the text,
    // whatever the angle.
    RotatePoint(local, m_ins, -m_rotation);
    const double d = std::fabs(local.x - m_ins.x);
    const int a = m_align;
    const bool left = a == 0 || a == 3 || a == 6, centred = a == 1 || a == 4 || a == 7;
    const bool leftGrip = i == 2 || i == 3;
    // The edge at the insertion point can't move, so dragging its corners does nothing but still
    // counts as handled. That is the left edge for left-aligned text and the right edge for
    // right-aligned text.
    if (leftGrip ? left : !left && !centred) return true;
    // Centred text grows on both sides: a corner dragged 6 away from the insertion point gives a
    // width of 12, while left-aligned text gets 6.
    SetWrapWidth(centred ? 2.0 * d : d);
    return true;
}

void DrDbMText::Move(double dx, double dy) { MovePoint(m_ins, dx, dy, kIdX, kIdY); }

void DrDbMText::Scale(const CGePoint* base, double sx, double sy) {
    if (sx == 1.0 && sy == 1.0) return;
    DrRecordedChange change(*this);
    const CGePoint o = base ? *base : CGePoint{};
    m_ins = {o.x + (m_ins.x - o.x) * sx, o.y + (m_ins.y - o.y) * sy};
    // Letters keep their proportions, so wrap width and height take the smaller magnitude while
    // the insertion point follows both factors. Factors 2 and 3 turn a wrap width of 10 into 20.
    const double k = std::min(std::fabs(sx), std::fabs(sy));
    m_wrapWidth *= k;
    m_height = ScaledHeight(m_height, m_style, k);
    MarkRegen();
}

double DrDbMText::Rotate(const CGePoint* base, double angle) {
    if (angle == 0.0) return 0.0;
    DrRecordedChange change(*this);
    // Changes both the insertion point and the rotation, so the cached pair has to be refreshed
    // right after.
    RotatePlacement(m_ins, m_rotation, base, angle);
    UpdateSinCos();
    return angle;
}

void DrDbMText::Mirror(const CGeLine& line) {
    DrRecordedChange change(*this);
    // Mirrored text runs along its negative x direction. When the flag becomes set, the added half
    // turn cancels that, and the text follows the reflected baseline.
    m_rotation = NormalizeAngle(MirrorBaseline(m_ins, m_rotation, line) + kGePi);
    UpdateSinCos();
    MarkRegen();
    const bool was = GetMirror();
    m_mirror = was ? 0 : 1;
    // A preview mirrors silently; only a real mirror reports its changes.
    if (EntRecordsNothing(*this)) return;
    ReportPropBool(*this, kIdMirror, was, !was);
}

// ---- Explode ----

bool DrDbMText::ExplodeToPolylines(int& count, DrDbEntity*& first) {
    count = 0;
    first = nullptr;
    CGePolyline list, contour;
    for (const DrMTextChar& r : Records()) {
        if (r.code <= 32) continue;
        const CWvGlyph& g = GlyphOf(r);
        // At least two points are needed for a line, so smaller glyphs are left out.
        if (g.GetPointCount() <= 1) continue;
        list.Clear();
        const CWvTextParams place = PlaceRecord(r);
        // Gathers the contours of one glyph into a single list, with their vertex kinds, until
        // there is no further contour. Each character thus becomes one polyline.
        for (uint32_t k = 0; CWvFont::ContourToRawPolyline(g, place, k, contour); ++k)
            for (const CGeVertex* v = contour.GetFirst(); v; v = v->Next()) list.AddVertex(v->GetPoint(), v->kind, 0.0, nullptr);
        DrDbEntity* made = TextMakePolyline(*this, list, 102, true, r.font && r.font->m_outline);
        if (!made) continue;
        if (!first) first = made;
        ++count;
    }
    // False when nothing was made, as with text of blanks alone.
    return count > 0;
}

// ---- Copies ----

DrDbEntity* DrDbMText::CloneInto(const DrCreateContext& at) {
    if (!at.block) return nullptr;
    auto* t = static_cast<DrDbMText*>(at.block->AddEntity(Create(at.block)));
    if (!t) return nullptr;
    // Fields are set directly, so a copy makes no property reports. The cosine and sine are copied
    // along with the rotation they belong to.
    t->m_style = m_style;
    t->m_ins = m_ins;
    t->m_height = m_height;
    t->m_rotation = m_rotation;
    t->m_widthFactor = m_widthFactor;
    t->m_oblique = m_oblique;
    t->m_align = m_align;
    t->m_mirror = m_mirror;
    t->m_wrapWidth = m_wrapWidth;
    t->m_lineSpacing = m_lineSpacing;
    t->m_charSpacing = m_charSpacing;
    t->m_cos = m_cos;
    t->m_sin = m_sin;
    // Calls the base class's version, as the one in this class would report a change. The records
    // are not copied; the regeneration mark has them laid out again.
    t->DrMText::SetText(m_contents.c_str());
    t->MarkRegen();
    return t;
}

void DrDbMText::ResolveRefs(const DrDbEntity*, DrDrawing* target) { ImportStyle(m_style, target); }

// ---- Stream record ----

bool DrDbMText::WriteToStream(CWvStream& s) {
    if (!WriteTextHead(s, m_style, {m_ins.x, m_ins.y, m_height, m_rotation})) return false;
    // This order is the file format. The width factor and oblique angle come after the spacings,
    // where the reader takes them depending on the version.
    s.WriteByte(m_align);
    s.WriteByte(m_mirror);
    s.WriteDouble(m_wrapWidth);
    s.WriteDouble(m_lineSpacing);
    s.WriteDouble(m_charSpacing);
    s.WriteDouble(m_widthFactor);
    s.WriteDouble(m_oblique);
    s.WriteString(m_contents);
    return !s.HasError();
}

bool DrDbMText::ReadFromStream(CWvStream& s) {
    if (!ReadBase(s)) return false;
    const int32_t v = s.m_fileVersion;
    m_height = m_rotation = m_wrapWidth = m_lineSpacing = m_charSpacing = 0.0;
    m_align = m_mirror = 0;
    DrDbTextStyle* style = StyleOfRecord(s, ReadObjectId(s));
    // Text can't be laid out without its style, so the record fails before the rest is read.
    if (!style) return false;
    m_style = style;
    m_ins = ReadFirstPoint(s);
    m_height = s.ReadDouble();
    m_rotation = s.ReadDouble();
    m_align = s.ReadByte();
    m_mirror = s.ReadByte();
    m_wrapWidth = s.ReadDouble();
    m_lineSpacing = s.ReadDouble();
    m_charSpacing = s.ReadDouble();
    // An older record does not hold these values, and reading them would eat into the contents
    // that follow.
    m_widthFactor = v >= kVersionWidthOblique ? s.ReadDouble() : 1.0;
    m_oblique = v >= kVersionWidthOblique ? s.ReadDouble() : 0.0;
    // Only the rotation is stored in the file, so the cached pair is derived from it here.
    UpdateSinCos();
    std::u16string contents;
    if (!ReadContents(s, kMaxContents, contents)) return false;
    DrMText::SetText(contents.c_str());
    MarkRegen();
    return true;
}

// ---- Property rows ----

bool DrDbMText::GetPropRow(int row, DrPropRowDef& def) {
    // The first row is a heading without an id. Rows with 1 in the last column show values
    // computed from the layout, which can't be set.
    static const TextRow rows[] = {
        {0, 0, u"PROP_MTEXT", 0},
        {kIdText, DrPropRowDef::kMultiline, u"PROP_TEXT_TEXT", 0},
        {kIdRecords, DrPropRowDef::kEdit, u"PROP_TEXT_NCHARS", 1},
        {kIdStyle, DrPropRowDef::kList, u"PROP_TEXTSTYLE", 0},
        {kIdX, DrPropRowDef::kEdit, u"PROP_POSX", 0},
        {kIdY, DrPropRowDef::kEdit, u"PROP_POSY", 0},
        {kIdAlign, DrPropRowDef::kList, u"PROP_TEXT_ALIGN", 0},
        {kIdWrap, DrPropRowDef::kEdit, u"PROP_MTEXT_WW", 0},
        {kIdHeight, DrPropRowDef::kEdit, u"PROP_MTEXT_CH", 0},
        {kIdRotation, DrPropRowDef::kEdit, u"PROP_ROTATION", 0},
        {kIdLineSpace, DrPropRowDef::kEdit, u"PROP_MTEXT_LINESPACE", 0},
        {kIdLineDistance, DrPropRowDef::kEdit, u"PROP_MTEXT_LSDIST", 0},
        {kIdSpacing, DrPropRowDef::kEdit, u"PROP_TEXT_CSPACE", 0},
        {kIdWidth, DrPropRowDef::kEdit, u"PROP_TEXT_W", 0},
        {kIdOblique, DrPropRowDef::kEdit, u"PROP_TEXT_OBL", 0},
        {kIdTotalHeight, DrPropRowDef::kEdit, u"PROP_MTEXT_AH", 1},
        {kIdActualWidth, DrPropRowDef::kEdit, u"PROP_MTEXT_AW", 1},
        {kIdMirror, DrPropRowDef::kChoice, u"PROP_MTEXT_MIRROR", 0},
    };
    const TextRow* r = FillTextRow(rows, row, 0, def);
    if (!r) return false;
    if (r->id == kIdAlign)
        for (int c = 0; c <= 8; ++c) def.AddItem(c);
    if (r->id == kIdMirror) SetYesNoTexts(def);
    return true;
}

// Setters hand back 0 when the value is out of range and 1 otherwise. The measured width and
// height and the text length have no setter.
const DrPropEntry<DrDbMText> DrDbMText::kProps[] = {
    {kIdAlign, DrPropForm::kInt, [](DrDbMText& t) { return double(t.m_align); },
     [](DrDbMText& t, double v) { return int(t.SetAlign(int(v))); }},
    {kIdX, DrPropForm::kLength, [](DrDbMText& t) { return t.m_ins.x; }, [](DrDbMText& t, double v) { return int(t.SetPosX(v)); }},
    {kIdY, DrPropForm::kLength, [](DrDbMText& t) { return t.m_ins.y; }, [](DrDbMText& t, double v) { return int(t.SetPosY(v)); }},
    // Height, width and oblique are shown as "by style" at 0 (GetPropText).
    {kIdHeight, DrPropForm::kLength, [](DrDbMText& t) { return t.m_height; },
     [](DrDbMText& t, double v) { return int(t.SetCharHeight(v)); }},
    {kIdWidth, DrPropForm::kLength, [](DrDbMText& t) { return t.m_widthFactor; },
     [](DrDbMText& t, double v) { return int(t.SetWidthFactor(v)); }},
    {kIdRotation, DrPropForm::kAngle, [](DrDbMText& t) { return t.m_rotation; },
     [](DrDbMText& t, double v) { return int(t.SetRotation(v)); }},
    {kIdOblique, DrPropForm::kNumber, [](DrDbMText& t) { return t.m_oblique; },
     [](DrDbMText& t, double v) { return int(t.SetOblique(v)); }},
    {kIdSpacing, DrPropForm::kLength, [](DrDbMText& t) { return t.m_charSpacing; },
     [](DrDbMText& t, double v) { return int(t.SetCharSpacing(v)); }},
    {kIdActualWidth, DrPropForm::kLength, [](DrDbMText& t) { return t.GetActualWidth(); }, nullptr},
    {kIdTotalHeight, DrPropForm::kLength, [](DrDbMText& t) { return t.GetTotalHeight(); }, nullptr},
    {kIdWrap, DrPropForm::kLength, [](DrDbMText& t) { return t.m_wrapWidth; },
     [](DrDbMText& t, double v) { return int(t.SetWrapWidth(v)); }},
    {kIdLineSpace, DrPropForm::kLength, [](DrDbMText& t) { return t.m_lineSpacing; },
     [](DrDbMText& t, double v) { return int(t.SetLineSpacing(v)); }},
    // Shown as the stored byte (GetPropText).
    {kIdMirror, DrPropForm::kFlag, [](DrDbMText& t) { return t.GetMirror() ? 1.0 : 0.0; },
     [](DrDbMText& t, double v) { return int(t.SetMirror(v != 0.0)); }},
    {kIdLength, DrPropForm::kInt, [](DrDbMText& t) { return double(t.m_contents.size()); }, nullptr, kPropRowNoText},
};

DrDbTextEntity::TextRowIds DrDbMText::GetTextRowIds() const { return {kIdStyle, kIdText}; }

// The class's ids and the older ones Canonical maps to them.
bool DrDbMText::GetPropValue(int id, DrPropValue& sl) { return TextTableValue(*this, kProps, Canonical(id), sl); }

int DrDbMText::SetPropValue(int id, const DrPropValue& sl) { return TextTableSet(*this, kProps, Canonical(id), sl); }

bool DrDbMText::GetPropText(int id, char16_t* out, size_t capacity) {
    if (!out || capacity == 0) return false;
    const DrDrawingSettings& st = SettingsOf(*this);
    // Handles first the rows whose text differs from the plain table form: derived values, the
    // style id and values that can be "by style". The rest go to the shared style and text rows,
    // then to the table.
    switch (id) {
        case kIdRecords: PropIntText(int64_t(GetRecordCount()), out, capacity); return true;
        case kIdLineDistance: PropLengthText(st, GetLineSpaceDistance(), out, capacity); return true;
        // The style by record id, not list key as the other texts show it.
        case kIdStyle: PropIntText(m_style ? int64_t(m_style->m_id) : 0, out, capacity); return true;
        case kIdHeight: TextLengthOrByStyle(st, m_height == 0.0, m_height, out, capacity); return true;
        case kIdWidth: TextLengthOrByStyle(st, m_widthFactor == 0.0, m_widthFactor, out, capacity); return true;
        case kIdOblique:
            if (m_oblique == 0.0) TextLengthOrByStyle(st, true, 0.0, out, capacity);
            else PropDegreesText(m_oblique, 2, out, capacity);
            return true;
        case kIdMirror: PropIntText(m_mirror, out, capacity); return true;
        default: return GetTextRowText(id, out, capacity) || PropTableText(*this, kProps, id, st, out, capacity);
    }
}

bool DrDbMText::SetPropText(int id, const char16_t* text) {
    if (!text) return false;
    switch (id) {
        case kIdLineDistance: {
            const double d = PropParseNumber(text);
            if (m_height > 0.0) {
                // Turns a typed line distance into the spacing factor: at height 3 a distance of 5
                // gives 5 / 3 * 0.6 = 1. This works just with a height of the text's own. A factor
                // out of range is dropped, yet the input still counts as handled.
                const double f = d / m_height * 0.6;
                if (f >= 0.25 && f <= 4.0) SetLineSpacing(f);
            }
            return true;
        }
        case kIdStyle: {
            // Reads the record id that GetPropText shows. An id that matches no style leaves the
            // current one in place.
            DrDbTextStyle* s = TextStyleById(GetDrawing(), uint64_t(PropParseInt64(text)));
            if (s) SetTextStyle(s);
            return true;
        }
        // Typed in degrees: 15 becomes about 0.262 radians.
        case kIdOblique: SetOblique(PropParseNumber(text) * kGePi / 180.0); return true;
        default: return TextTableParse(*this, kProps, id, text);
    }
}

bool DrDbMText::RestoreUndoProp(int32_t id, const DrUndoValue& v, int32_t) {
    return TextTableRestore(*this, kProps, id, v);
}

