// DrDbBarcode: setters with their change reports, regeneration (box, text
// band, encoding, extents, text anchors), drawing of the bars and of the
// human-readable text, hit test, grips, transforms, explode, copies and the
// stored record. The property rows are in DrDbBarcodeProps.cpp.
#include "entities/barcode/DrDbBarcode.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/CWvStream.h"
#include "base/ObjectId.h"
#include "database/DrDatabaseHooks.h"
#include "database/tables/DrTableType.h"
#include "database/tables/DrDbSymbolTable.h"
#include "database/entity/CDispBuffer.h"
#include "database/entity/DrDbBlock.h"
#include "database/styles/DrDbTextStyle.h"
#include "database/drawing/DrDrawing.h"
#include "database/drawing/DrDrawingLinks.h"
#include "database/drawing/DrDrawingSettings.h"
#include "database/entity/DrSelSet.h"
#include "entities/barcode/DrBarcodeTypeTable.h"
#include "entities/basic/DrBasicCreate.h"
#include "database/undo/DrEntReport.h"
#include "entities/fonts/CWvFont.h"
#include "entities/text/TextKit.h"
#include "geometry/CGeInsXform.h"
#include "geometry/CGePolyline.h"
#include "geometry/CGeRect.h"
#include "geometry/CItemPline.h"
#include "geometry/GeAngle.h"
#include "base/SnapshotBytes.h"
#include "database/undo/DrRecordedChange.h"

namespace {

// Human-readable texts up to this height on the screen are drawn as boxes.
constexpr double kTextBoxPixels = 8.0;

CGePoint Add(const CGePoint& p, const CGePoint& v, double k) { return {p.x + k * v.x, p.y + k * v.y}; }
// Signed distance from q to p along axis; it is a true length because the axis passed in is a unit
// vector of GetBoxAxes.
double Dot(const CGePoint& p, const CGePoint& q, const CGePoint& axis) {
    return (p.x - q.x) * axis.x + (p.y - q.y) * axis.y;
}


// Same five doubles in the same order as GetGeometry writes them, 40 bytes or kGeometrySize in
// all.
struct Snapshot {
    double x, y, w, h, a;
};

Snapshot ReadSnapshot(const uint8_t* buffer) {
    const uint8_t* p = buffer;
    Snapshot s;
    // Separate statements fix the order of the reads, which must match the order of the writes.
    s.x = SnapGetDouble(p); s.y = SnapGetDouble(p); s.w = SnapGetDouble(p); s.h = SnapGetDouble(p); s.a = SnapGetDouble(p);
    return s;
}

// Part kinds of the generated polylines: first, middle, last, single.
struct BarKinds {
    uint8_t first, middle, last, single;
};

// The drawing's solid setting wins over the entity's filled flag. In each row single is first
// combined with last, for example 3 | 21 = 23, so a lone polyline both opens and closes its group.
BarKinds BarKindsOf(const DrDbEntity& e) {
    const DrDrawing* d = e.GetDrawing();
    if (d && d->GetSolidBarcodes()) return {3, 1, 21, 23};
    if (e.HasFlag(kEntFlagFilled)) return e.GetWidth() == 0 ? BarKinds{3, 1, 5, 7} : BarKinds{3, 1, 13, 15};
    return {1, 1, 1, 1};
}

// One character of the human-readable text, laid out at the origin.
struct TextChar {
    std::vector<std::vector<CGePoint>> lines;
    // Distance the pen moves to the next character, spacing included.
    double advance = 0.0;
    // Largest x of the ink, 0 for a character without any.
    double right = 0.0;

    // Has to run before Turn: it stretches x about the origin, which is the writing direction only
    // while the character is unrotated. advance and right are scaled too, so they still describe
    // the points.
    void ScaleX(double k) {
        for (auto& line : lines)
            for (CGePoint& p : line) p.x *= k;
        advance *= k;
        right *= k;
    }
    // Turns the points alone; advance and right stay lengths along the baseline, which the caller
    // applies along the box axis d.
    void Turn(double a) {
        if (a == 0.0) return;
        for (auto& line : lines)
            for (CGePoint& p : line) RotatePoint(p, CGePoint{}, a);
    }
    void Shift(const CGePoint& v) {
        for (auto& line : lines)
            for (CGePoint& p : line) p = {p.x + v.x, p.y + v.y};
    }
};

}  // namespace

// One flag shared by all barcodes, handed out by reference so that the caller sets it. A Regen
// while it is true clears the regen mark without generating, so the bars catch up at a Regen after
// it is false again.
bool& BarcodeDragActive() {
    static bool active = false;
    return active;
}

DrDbBarcode::DrDbBarcode(DrDbBlock* block, uint64_t id) : DrDbBoundedEntity(block, id, kEntBarcode) {
    SetFlag(kEntFlagClosed, false);
    SetFlag(kEntFlagTemporary, true);
}

void DrDbBarcode::Register() {
    RegisterEntityClass(kEntBarcode, [](DrDbBlock* b) -> DrDbEntity* { return DrDbBarcode::Create(b); });
}

namespace {

// Reports the text style as the one record a barcode uses and returns the number written, 0
// without a style or without room. The static_cast relies on this function being registered for
// kEntBarcode alone.
int BarcodeRecords(const DrDbEntity& e, DrDbTableRecord** out, int capacity) {
    DrDbTextStyle* style = static_cast<const DrDbBarcode&>(e).GetTextStyle();
    if (!style || capacity < 1) return 0;
    out[0] = style;
    return 1;
}

}  // namespace

void RegisterBarcodeEntities() {
    DrDbBarcode::Register();
    DrEntityLinks links;
    links.usedRecords = &BarcodeRecords;
    RegisterEntityLinks(kEntBarcode, links);
    DatabaseHooks().isBarcodeKind = &IsBarcodeTableType;
}

// ---- Setters ----

namespace {

// The box's values that a setter changes alone (the centre, one side, the
// rotation); nothing follows their reports.
using B = DrDbBarcode;
constexpr DrRecordedFields<B> kCentreRecorded{{
    {B::kIdCenterX, [](const B& b) { return b.GetCenter().x; }},
    {B::kIdCenterY, [](const B& b) { return b.GetCenter().y; }},
}};
constexpr DrRecordedFields<B> kWidthRecorded{{{B::kIdWidth, [](const B& b) { return b.GetBoxWidth(); }}}};
constexpr DrRecordedFields<B> kHeightRecorded{{{B::kIdHeight, [](const B& b) { return b.GetBoxHeight(); }}}};
constexpr DrRecordedFields<B> kRotationRecorded{{{B::kIdRotation, [](const B& b) { return b.GetRotation(); }}}};

}  // namespace

// Returns true even when the value is unchanged: the result means accepted, so a setter can return
// it directly after its range check.
bool DrDbBarcode::SetReportedDouble(double& field, int id, double value) {
    StoreReported(*this, field, value, id);
    return true;
}

bool DrDbBarcode::SetReportedBool(uint8_t& field, int id, bool on) {
    // Compared as truth values, so a stored byte other than 0 or 1 still counts as on and causes
    // no report of its own.
    const bool was = field != 0;
    if (was == on) return true;
    field = on ? 1 : 0;
    ReportPropBool(*this, id, was, on);
    return true;
}

bool DrDbBarcode::SetCenter(const CGePoint& p) {
    // Constructed ahead of the assignment so that the old centre can still be read for the report.
    DrRecordedChange change(*this, kCentreRecorded);
    m_centre = p;
    return true;
}

bool DrDbBarcode::SetWidth(double w) {
    // Written as a negated comparison so that a NaN is refused too; infinity needs the second
    // test.
    if (!(w > kMinSize) || !std::isfinite(w)) return false;
    if (SameDouble(w, m_width)) return true;
    // A two-dimensional symbol keeps its proportions; only the side set is
    // reported.
    DrRecordedChange change(*this, kWidthRecorded);
    // Uses the old width, so it must come before the assignment below. A box of 18 x 8 set to
    // width 36 gets height 8 * 36 / 18 = 16.
    if (IsTwoDimensional()) m_height *= w / m_width;
    m_width = w;
    return true;
}

bool DrDbBarcode::SetHeight(double h) {
    if (!(h > kMinSize) || !std::isfinite(h)) return false;
    if (SameDouble(h, m_height)) return true;
    DrRecordedChange change(*this, kHeightRecorded);
    // Needed for the height to last: Regen derives the height of a two-dimensional symbol from its
    // width, so a height stored alone would be overwritten.
    if (IsTwoDimensional()) m_width *= h / m_height;
    m_height = h;
    return true;
}

bool DrDbBarcode::SetRotation(double a) {
    DrRecordedChange change(*this, kRotationRecorded);
    // The qualified call reaches the generator's setter; unqualified, the method would call
    // itself. Box and bars share this one angle.
    CGeBarcode::SetRotation(a);
    return true;
}

bool DrDbBarcode::SetType(int64_t code) {
    const int64_t old = type;
    // Leaves the box as it is; proportions are settled at the next Regen. A 40 x 20 Code 39
    // switched to a QR code then becomes 40 x 40 about the same centre.
    if (!CGeBarcode::SetType(code)) return false;
    if (old != type) ReportPropInt(*this, kIdType, old, type);
    return true;
}

bool DrDbBarcode::SetCode(const char16_t* text) {
    const std::u16string old = code;
    code = TextPrintable(text, kMaxCode);
    // codeLength counts UTF-16 units and has to follow code whenever that changes.
    codeLength = int64_t(code.size());
    // Compares the filtered text, so input that differs only in dropped characters reports
    // nothing.
    if (old != code) ReportPropText(*this, kIdCode, old, code);
    return true;
}

bool DrDbBarcode::SetWideRatio(double r) {
    // The negated range test refuses a NaN as well; the other ratio setters use the same form.
    if (!(r >= 2.0 && r <= 3.0)) return false;
    return SetReportedDouble(wideRatio, kIdWideRatio, r);
}

bool DrDbBarcode::SetQuietZone(double q) {
    // The range has no upper end, so infinity would pass the first test and is caught by the
    // second.
    if (!(q >= 0.0) || !std::isfinite(q)) return false;
    return SetReportedDouble(quietZone, kIdQuietZone, q);
}

bool DrDbBarcode::SetBarReduction(double r) {
    if (!(r >= 0.0) || !std::isfinite(r)) return false;
    return SetReportedDouble(barReduction, kIdBarReduction, r);
}

bool DrDbBarcode::SetInvert(bool on) { return SetReportedBool(invert, kIdInvert, on); }
bool DrDbBarcode::SetHideText(bool on) { return SetReportedBool(m_hideText, kIdHideText, on); }

bool DrDbBarcode::SetTextStyle(DrDbTextStyle* style) {
    // Null is refused, so a barcode that has a style cannot lose it here. The pointer is borrowed:
    // clones share it, and the report carries record ids, with 0 standing for no earlier style.
    if (!style) return false;
    if (style == m_style) return true;
    DrDbTextStyle* old = m_style;
    m_style = style;
    ReportPropRef(*this, kIdTextStyle, old ? old->m_id : 0, style->m_id);
    return true;
}

bool DrDbBarcode::SetTextHeight(double ratio) {
    // A fraction of the box height. At the upper limit a box 20 high gives the text 10 and the gap
    // 1.5, which still leaves 8.5 for the bars.
    if (!(ratio >= 0.1 && ratio <= 0.5)) return false;
    return SetReportedDouble(m_textRatio, kIdTextHeight, ratio);
}

bool DrDbBarcode::SetTextWidthFactor(double f) {
    if (!(f >= 0.2 && f <= 3.0)) return false;
    return SetReportedDouble(m_textWidth, kIdTextWidth, f);
}

bool DrDbBarcode::SetCharSpacing(double s) {
    if (!(s >= 0.0 && s <= 2.0)) return false;
    return SetReportedDouble(m_charSpacing, kIdCharSpacing, s);
}

bool DrDbBarcode::SetTextAlign(int align) {
    // 0 starts the text at the first anchor, 1 centres it between the first two, 2 ends it at the
    // second. EAN digits in slots ignore it.
    if (align < 0 || align > 2) return false;
    const int old = m_textAlign;
    m_textAlign = align;
    if (old != align) ReportPropInt(*this, kIdTextAlign, old, align);
    return true;
}

bool DrDbBarcode::SetEcLevel(int64_t level) {
    const int64_t old = ecLevel;
    ecLevel = level;
    if (old != level) ReportPropInt(*this, kIdEcLevel, old, level);
    return true;
}

// Covers the whole box for an operation such as Scale that changes centre and sides together; its
// callback sets the regen mark, so the operation needs no MarkRegen.
const DrRecordedFields<DrDbBarcode> DrDbBarcode::kRecorded{
    {
        {kIdCenterX, [](const DrDbBarcode& e) { return e.m_centre.x; }},
        {kIdCenterY, [](const DrDbBarcode& e) { return e.m_centre.y; }},
        {kIdWidth, [](const DrDbBarcode& e) { return e.m_width; }},
        {kIdHeight, [](const DrDbBarcode& e) { return e.m_height; }},
        {kIdRotation, [](const DrDbBarcode& e) { return e.rotation; }},
    },
    [](DrDbBarcode& e) { e.MarkRegen(); },
    true};

// ---- Box ----

void DrDbBarcode::GetBoxAxes(CGePoint& d, CGePoint& n) const {
    // Without rotation the trigonometry is skipped and the axes are exact. n is d turned a quarter
    // counter-clockwise.
    double c = 1.0, s = 0.0;
    if (rotation != 0.0) GetCachedSinCos(rotation, c, s);
    d = {c, s};
    n = {-s, c};
}

// The corner in the box's own frame, not on the page: a 40 x 20 box centred at the origin and
// turned a quarter counter-clockwise has it at (10, -20), the lower right on the page.
CGePoint DrDbBarcode::BoxLowerLeft() const {
    CGePoint d, n;
    GetBoxAxes(d, n);
    return Add(Add(m_centre, d, -m_width / 2.0), n, -m_height / 2.0);
}

void DrDbBarcode::GetFramePoints(CGePoint out[8]) const {
    CGePoint d, n;
    GetBoxAxes(d, n);
    const double hw = m_width / 2.0, hh = m_height / 2.0;
    // Even entries are corners, odd ones side middles. Regen and Tessellate pick the corners by
    // these indices, and grips 2 to 9 map onto the entries in order.
    const double frame[8][2] = {{-hw, -hh}, {-hw, 0}, {-hw, hh}, {0, hh}, {hw, hh}, {hw, 0}, {hw, -hh}, {0, -hh}};
    for (int i = 0; i < 8; ++i) out[i] = Add(Add(m_centre, d, frame[i][0]), n, frame[i][1]);
}

// ---- Regeneration ----

double DrDbBarcode::Regen() {
    ClearRegenMark();
    const bool drag = BarcodeDragActive();
    const double w = m_width;
    // The generator keeps its previous width when the box is narrower than this.
    if (w > 1e-4) CGeBarcode::SetWidth(w);
    CGePoint d, n;
    GetBoxAxes(d, n);
    if (!IsTwoDimensional()) {
        const CGePoint bl = BoxLowerLeft();
        const double h = m_height;
        if (m_hideText) {
            // Without a text band the bars fill the box, and the guard bars have no band to reach
            // into.
            position = bl;
            CGeBarcode::SetHeight(h);
            guardExtension = 0.0;
        } else {
            // Text band and gap come off the bottom of the box. With h = 20 and a ratio of 0.2, t
            // = 4 and g = 0.6: the bars are 15.4 high, start 4.6 above the lower edge, and the
            // guard extension is 2.6, which is the gap plus half the text height.
            const double t = h * m_textRatio;
            const double g = 0.15 * t;
            CGeBarcode::SetHeight(h - t - g);
            position = Add(bl, n, t + g);
            SetGuardExtension(t / 2.0 + g);
        }
    } else {
        // Every two-dimensional type but the rectangular Data Matrix is square, so the width
        // decides. The rectangular one depends on the symbol size chosen, hence the measuring run.
        if (type != kBarcodeDataMatrixRect) {
            m_height = w;
            CGeBarcode::SetHeight(w);
        } else {
            // Measuring writes into a list of its own, so the polylines of
            // the last encoding stay (they are drawn again during drags).
            CWvList measured;
            const bool ok = Generate(type, &measured, kBarcodeModeMeasure);
            // Generate was given the local list, which is destroyed at the end of this block; the
            // generator must point at its own list again before anything else uses it.
            outList = &ownList;
            listMark = nullptr;
            // On success the box takes the measured height; on failure the box keeps its height
            // and the generator gets it back.
            if (ok) m_height = height;
            else CGeBarcode::SetHeight(m_height);
        }
        // Taken after the height is settled, because the corner lies half the height away from the
        // centre.
        position = BoxLowerLeft();
        guardExtension = 0.0;
    }
    // Runs after position, bar height and guard extension are set, and before the anchors are
    // asked for, which depend on the encoding.
    if (!drag) Generate(type, nullptr, kBarcodeModeDraw);

    CGePoint frame[8];
    GetFramePoints(frame);
    CGeRect r{frame[0].x, frame[0].y, frame[0].x, frame[0].y};
    // Corner 0 seeds the rectangle and the other three widen it; side middles lie between corners
    // and cannot add anything. The extents are those of the box, so they hold during a drag too.
    for (int i : {2, 4, 6}) {
        r.xmin = std::min(r.xmin, frame[i].x);
        r.ymin = std::min(r.ymin, frame[i].y);
        r.xmax = std::max(r.xmax, frame[i].x);
        r.ymax = std::max(r.ymax, frame[i].y);
    }
    SetExtents(r);
    // The anchors keep their earlier values during a drag, when Tessellate draws no text.
    if (drag) return GetSize();

    const CGePoint bl = BoxLowerLeft();
    double s[5];
    if (GetTextAnchors(s)) {
        // The generator gives offsets along the baseline from the lower-left corner; adding them
        // along d turns them into drawing points.
        for (int i = 0; i < 5; ++i) m_anchors[i] = Add(bl, d, s[i]);
    } else {
        for (CGePoint& p : m_anchors) p = {};
        // Fallback when the generator offers no anchors: text runs between the quiet zones. A
        // width of 40 with a quiet zone of 2 puts the two anchors 2 and 38 along the lower edge;
        // the other three stay zero.
        m_anchors[0] = Add(bl, d, quietZone);
        m_anchors[1] = Add(bl, d, m_width - quietZone);
    }
    return GetSize();
}

// ---- Drawing ----

void DrDbBarcode::Tessellate(CDispBuffer& buffer) {
    if (BarcodeDragActive()) {
        CGePoint frame[8];
        GetFramePoints(frame);
        const CGePoint outline[4] = {frame[0], frame[2], frame[4], frame[6]};
        buffer.AddPoints(outline, 4, kDispPartClosed);
        buffer.ApplyInsXform(buffer.m_chain);
        return;
    }
    const BarKinds kinds = BarKindsOf(*this);
    const CWvObject* head = ownList.GetHead();
    for (const CWvObject* obj = head; obj; obj = obj->m_next) {
        uint8_t kind = kinds.middle;
        // Tested first because a lone polyline is head and tail at once. In a solid drawing three
        // polylines get 3, 1, 21 and a lone one 23.
        if (obj == head && !obj->m_next) kind = kinds.single;
        else if (obj == head) kind = kinds.first;
        else if (!obj->m_next) kind = kinds.last;
        // The cast relies on ownList holding nothing but CItemPline objects.
        buffer.AddVertexList(static_cast<const CItemPline*>(obj)->m_pline, kind);
    }
    if (!IsTwoDimensional() && !m_hideText) TessellateText(buffer);
    buffer.ApplyInsXform(buffer.m_chain);
}

int DrDbBarcode::TextQuality(const CDispBuffer& buffer, double t, bool detailLevels) const {
    const int r = buffer.m_curveResolution;
    // A positive resolution of the buffer is final; zero, or a buffer without view scale, falls
    // back to the drawing's setting. A negative one selects the steps by size on the screen below.
    if (r > 0) return r;
    const double step = buffer.m_resolutionMode == 1 ? 0.0 : buffer.m_viewScale;
    if (r == 0 || step == 0.0) return SettingsOf(*this).textCurveResolution;
    // Boxes by the height itself, not its rounded pixel count.
    if (GetPixelLength(std::fabs(t), buffer.m_chain, step) <= kTextBoxPixels) return 0;
    const uint64_t p = GetSegmentCount(std::fabs(t), buffer.m_chain, step);
    // Larger text gets finer curves: a count of 120 gives level 3. Fonts without detail levels
    // stay at 1.
    if (!detailLevels || p <= 20) return 1;
    if (p <= 50) return 2;
    if (p <= 150) return 3;
    if (p <= 450) return 4;
    if (p <= 1000) return 5;
    if (p <= 1500) return 6;
    return 7;
}

// Works in stages: characters are laid out unrotated at the origin, measured, then stretched for
// EAN slots, turned, and shifted to the anchors. The anchors come from the last Regen, so that
// must have run for the current box and code.
void DrDbBarcode::TessellateText(CDispBuffer& buffer) {
    const DrTextLook look = TextLookOf(m_style);
    if (!look.font || code.empty()) return;
    const bool ean13 = type == kBarcodeEan13, ean8 = type == kBarcodeEan8;
    const double t = m_textRatio * m_height;
    const int quality = TextQuality(buffer, t, look.detailLevels);

    CWvTextParams params;
    params.height = t;
    // EAN types ignore the user's width factor, as complete numbers are stretched to their slots
    // further down.
    params.widthFactor = (ean13 || ean8) ? 1.0 : m_textWidth;
    params.charSpacing = m_charSpacing;
    std::vector<TextChar> chars(code.size());
    CGePolyline line;
    for (size_t i = 0; i < code.size(); ++i) {
        const char16_t ch = code[i];
        const CWvGlyph* g = look.font->GetGlyph(ch, true);
        // A missing glyph leaves an empty entry with zero advance, so indices still match code and
        // the following digits keep their slots.
        if (!g) continue;
        TextChar& c = chars[i];
        // Glyph advance and spacing are both in units of the text height: with t = 4, factor 1,
        // advance 0.6 and spacing 0.1 the pen moves 2.8.
        c.advance = t * params.widthFactor * (g->m_advance + m_charSpacing);
        if (ch == u' ') continue;
        for (uint32_t k = 0; CWvFont::TextToPolylines(*g, params, k, line, quality); ++k) {
            std::vector<CGePoint> points;
            for (const CGeVertex* v = line.GetFirst(); v; v = v->Next()) {
                points.push_back(v->GetPoint());
                c.right = std::max(c.right, v->x);
            }
            c.lines.push_back(std::move(points));
            // At quality 0 the first polyline stands for the whole character.
            if (quality <= 0) break;
        }
    }
    double natural = 0.0;
    // The last character counts with its ink instead of its advance, so trailing spacing does not
    // push centred or right-aligned text off. Three characters of advance 2.8 and ink 2.4 give 2.8
    // * 2 + 2.4 = 8.
    for (size_t i = 0; i + 1 < chars.size(); ++i) natural += chars[i].advance;
    if (!chars.empty()) natural += chars.back().right;

    CGePoint d, n;
    GetBoxAxes(d, n);
    const double a = rotation;
    const CGePoint* p = m_anchors;
    // Digits in slots of the two groups: slot i of a group is centred at
    // start + (s/2 + i s) d, the character's ink centred on it.
    auto placeInSlots = [&](size_t from, size_t count, const CGePoint& start, double slot) {
        for (size_t i = 0; i < count; ++i) {
            TextChar& c = chars[from + i];
            const CGePoint centre = Add(start, d, slot / 2.0 + double(i) * slot);
            c.Shift(Add(centre, d, -c.right / 2.0));
        }
    };
    // Slots need the complete number; an EAN text of another length is laid out like that of the
    // other types.
    const bool slots = (ean13 && chars.size() == 13) || (ean8 && chars.size() == 8);
    if (slots) {
        const double group = std::hypot(p[2].x - p[1].x, p[2].y - p[1].y);
        // The first group sets the slot width for both. An EAN 13 group 24 wide has slots of 4,
        // with digit centres at 2, 6, 10 and so on.
        const double slot = group / (ean13 ? 6.0 : 4.0);
        // One factor for all digits makes the natural width equal to the sum of the slots: 13
        // slots of 4 over a natural width of 40 give 1.3. Without any width the digits stay
        // unscaled, which avoids dividing by zero.
        const double k = natural > 0.0 ? double(chars.size()) * slot / natural : 1.0;
        for (TextChar& c : chars) {
            c.ScaleX(k);
            c.Turn(a);
        }
        if (ean13) {
            // The leading digit stands outside the groups, its ink ending at the first anchor.
            chars[0].Shift(Add(p[0], d, -chars[0].right));
            placeInSlots(1, 6, p[1], slot);
            placeInSlots(7, 6, p[3], slot);
        } else {
            placeInSlots(0, 4, p[1], slot);
            placeInSlots(4, 4, p[3], slot);
        }
    } else {
        // Text is not shrunk to fit. With anchors at 2 and 38 and a natural width of 8, it starts
        // at 2, 16 or 30 for the three alignments.
        CGePoint pen = p[0];
        if (m_textAlign == 1) pen = Add({(p[0].x + p[1].x) / 2.0, (p[0].y + p[1].y) / 2.0}, d, -natural / 2.0);
        else if (m_textAlign == 2) pen = Add(p[1], d, -natural);
        for (TextChar& c : chars) {
            c.Turn(a);
            c.Shift(pen);
            pen = Add(pen, d, c.advance);
        }
    }

    const bool solid = GetDrawing() && GetDrawing()->GetSolidBarcodes();
    for (const TextChar& c : chars) {
        for (size_t k = 0; k < c.lines.size(); ++k) {
            uint8_t kind = 0;
            if (look.outline) {
                kind = 1;
                if (solid) {
                    // Each character's contours form a group of their own; a character with a
                    // single contour gets both the first and the last flag.
                    kind = kDispSolidGroupKind;
                    if (k == 0) kind |= kDispPartGroupFirst;
                    if (k + 1 == c.lines.size()) kind |= kDispPartGroupLast;
                }
            }
            buffer.AddPoints(c.lines[k].data(), c.lines[k].size(), kind);
        }
    }
    buffer.m_content = 1;
}

bool DrDbBarcode::HitRect(const CGeRect& rect, bool crossing, bool) {
    const CGeRect& e = GetExtents();
    // A box wholly inside the rectangle is hit in either mode. Otherwise only a crossing selection
    // goes on, and overlapping extents are tested before the costlier drawing.
    if (e.xmin >= rect.xmin && e.xmax <= rect.xmax && e.ymin >= rect.ymin && e.ymax <= rect.ymax) return true;
    if (!crossing || !e.Overlaps(rect)) return false;
    CDispBuffer& b = TextScratchBuffer();
    b.Clear();
    // A fixed positive resolution makes TextQuality return 1, so the hit does not depend on the
    // view scale or turn text into boxes.
    b.m_curveResolution = 1;
    Tessellate(b);
    const bool hit = b.m_pointCount > 0 && b.IntersectsRect(rect);
    // The scratch buffer is shared, so it is emptied before and after use.
    b.Clear();
    return hit;
}

// ---- Snapshots and grips ----

void DrDbBarcode::GetGeometry(uint8_t* buffer) const {
    uint8_t* p = buffer;
    SnapPutDoubles(p, {m_centre.x, m_centre.y, m_width, m_height, rotation});
}

void DrDbBarcode::SetGeometry(const uint8_t* buffer) {
    // Stores the values directly instead of through the setters: nothing is reported, and a
    // two-dimensional width does not rescale the height just restored.
    const Snapshot s = ReadSnapshot(buffer);
    m_centre = {s.x, s.y};
    m_width = s.w;
    m_height = s.h;
    CGeBarcode::SetRotation(s.a);
}

bool DrDbBarcode::GetGripPoint(int index, DrGrip& grip) {
    if (index < 0 || index > 9) return false;
    grip.kind = kGripSquare;
    grip.angle = 0.0;
    // Grips 0 and 1 both sit on the centre; the second turns the barcode.
    if (index <= 1) {
        grip.point = grip.refPoint = m_centre;
        if (index == 1) {
            grip.kind = kGripRotation;
            grip.angle = rotation;
        }
        return true;
    }
    CGePoint frame[8];
    GetFramePoints(frame);
    grip.point = grip.refPoint = frame[index - 2];
    return true;
}

// Resizing keeps the point opposite the dragged grip in place: the new size is measured from there
// along the box axes, and the centre is put half that size away from it.
bool DrDbBarcode::MoveGrip(int index, const CGePoint& point, uint32_t keys) {
    if (index < 0 || index > 9) return false;
    if (index == 0) {
        SetCenter(point);
    } else if (index == 1) {
        // No angle comes with the drag: the direction from the centre to the
        // dragged point turns the barcode.
        SetRotation(GetAngle(m_centre, point));
    } else {
        CGePoint f[8];
        GetFramePoints(f);
        // Names the entries of GetFramePoints in their order; a grip index is the entry plus 2, so
        // grip 2 is LL and grip 9 is BM.
        enum { LL, LM, UL, TM, UR, RM, LR, BM };
        CGePoint d, n;
        GetBoxAxes(d, n);
        const bool corner = index == 2 || index == 4 || index == 6 || index == 8;
        const bool changesWidth = index != 5 && index != 9;
        const bool changesHeight = index != 3 && index != 7;
        double w = m_width, h = m_height;
        // Measured along one axis, so sideways movement of the pointer does not count; the
        // absolute value keeps the size positive when the grip is dragged past the opposite side.
        if (index == 2 || index == 3 || index == 4) w = std::fabs(Dot(point, f[RM], d));
        if (index == 6 || index == 7 || index == 8) w = std::fabs(Dot(point, f[LM], d));
        if (index == 2 || index == 8 || index == 9) h = std::fabs(Dot(point, f[TM], n));
        if (index == 4 || index == 6 || index == 5) h = std::fabs(Dot(point, f[BM], n));
        // A side that would vanish changes nothing: the box stays whole.
        if ((changesWidth && !(w > kMinSize)) || (changesHeight && !(h > kMinSize))) return true;
        if (corner && (IsTwoDimensional() || (keys & kGripKeyCtrl))) {
            // The side that grew more decides, so the box covers the dragged point. A 40 x 20 box
            // pulled to 50 x 30 becomes 60 x 30; pulled to 60 x 20 it becomes 60 x 30 as well.
            const double r = m_height / m_width;
            if (r > h / w) h = r * w;
            else w = h / r;
        }
        CGePoint c;
        switch (index) {
            case 2: c = Add(Add(f[UR], d, -w / 2.0), n, -h / 2.0); break;
            case 3: c = Add(f[RM], d, -w / 2.0); break;
            case 4: c = Add(Add(f[LR], d, -w / 2.0), n, h / 2.0); break;
            case 5: c = Add(f[BM], n, h / 2.0); break;
            case 6: c = Add(Add(f[LL], d, w / 2.0), n, h / 2.0); break;
            case 7: c = Add(f[LM], d, w / 2.0); break;
            case 8: c = Add(Add(f[UL], d, w / 2.0), n, -h / 2.0); break;
            default: c = Add(f[TM], n, -h / 2.0); break;
        }
        SetCenter(c);
        if (changesWidth) SetWidth(w);
        // For a two-dimensional corner SetWidth has already scaled the height to h.
        if ((corner && !IsTwoDimensional()) || index == 5 || index == 9) SetHeight(h);
    }
    // The setters used above do not mark the barcode, so it is regenerated here.
    Regen();
    return true;
}

// ---- Transforms ----

void DrDbBarcode::Move(double dx, double dy) {
    SetCenter({m_centre.x + dx, m_centre.y + dy});
    // SetCenter stores and reports without a regen mark, yet bars, extents and anchors all follow
    // the centre.
    MarkRegen();
}

void DrDbBarcode::Scale(const CGePoint* base, double sx, double sy) {
    // A zero factor would collapse the box, so nothing is changed.
    if (sx == 0.0 || sy == 0.0) return;
    DrRecordedChange change(*this);
    const CGePoint o = base ? *base : CGePoint{};
    m_centre = {o.x + (m_centre.x - o.x) * sx, o.y + (m_centre.y - o.y) * sy};
    // The box cannot be skewed, so unequal factors scale both sides by the smaller. About the
    // origin, factors 2 and 3 move a centre (10, 10) to (20, 30) but double both sides. Negative
    // factors mirror the centre while the sides stay positive.
    const double f = sx == sy ? std::fabs(sx) : std::min(std::fabs(sx), std::fabs(sy));
    m_width *= f;
    m_height *= f;
}

double DrDbBarcode::Rotate(const CGePoint* base, double angle) {
    // Works on a copy so that m_centre still holds the old value when SetCenter records the
    // change.
    CGePoint c = m_centre;
    RotatePoint(c, base ? *base : CGePoint{}, angle);
    // The new centre is reported, so undoing a rotation puts it back too.
    SetCenter(c);
    SetRotation(rotation + angle);
    return angle;
}

// ---- Explode ----

bool DrDbBarcode::Explode() {
    int count = 0;
    DrDbEntity* first = nullptr;
    return ExplodeToPolylines(count, first);
}

bool DrDbBarcode::ExplodeToPolylines(int& count, DrDbEntity*& first) {
    count = 0;
    first = nullptr;
    // Uses the polylines of the last generation, so the human-readable text is not part of the
    // result. The barcode itself is not removed here.
    for (const CWvObject* obj = ownList.GetHead(); obj; obj = obj->m_next) {
        DrDbEntity* made = TextMakePolyline(*this, static_cast<const CItemPline*>(obj)->m_pline, 0, false, true);
        // A polyline that could not be made is passed over and not counted; the result is false
        // when none was made.
        if (!made) continue;
        if (!first) first = made;
        ++count;
    }
    return count > 0;
}

// ---- Copies ----

DrDbEntity* DrDbBarcode::CloneInto(const DrCreateContext& at) {
    if (!at.block) return nullptr;
    auto* b = static_cast<DrDbBarcode*>(at.block->AddEntity(Create(at.block)));
    if (!b) return nullptr;
    b->CopyFrom(*this);
    b->m_centre = m_centre;
    b->m_width = m_width;
    b->m_height = m_height;
    b->m_hideText = m_hideText;
    // The clone shares the style pointer; ResolveRefs replaces it with the target drawing's
    // record.
    b->m_style = m_style;
    b->m_textRatio = m_textRatio;
    b->m_textWidth = m_textWidth;
    b->m_charSpacing = m_charSpacing;
    b->m_textAlign = m_textAlign;
    std::copy(std::begin(m_anchors), std::end(m_anchors), b->m_anchors);
    b->MarkRegen();
    return b;
}

void DrDbBarcode::ResolveRefs(const DrDbEntity*, DrDrawing* target) {
    if (!target || !m_style) return;
    // dynamic_cast yields null for a failed import or another kind of record, and the style then
    // stays as it was.
    if (auto* s = dynamic_cast<DrDbTextStyle*>(target->ImportRecord(m_style))) m_style = s;
    MarkRegen();
}

// ---- Stored record ----

bool DrDbBarcode::WriteToStream(CWvStream& s) {
    // The order and widths of the fields must match ReadFromStream. Anchors and polylines are not
    // stored, since Regen derives them.
    if (!WriteBase(s)) return false;
    CGeBarcode::WriteToStream(s);
    s.WriteDouble(m_centre.x);
    s.WriteDouble(m_centre.y);
    s.WriteDouble(m_width);
    s.WriteDouble(m_height);
    s.WriteByte(m_hideText ? 1 : 0);
    WriteObjectId(s, RecordIdForWrite(GetDrawing(), kTableTextStyle, m_style));
    s.WriteDouble(m_textRatio);
    s.WriteDouble(m_textWidth);
    s.WriteDouble(m_charSpacing);
    s.WriteByte(uint8_t(m_textAlign));
    return !s.HasError();
}

bool DrDbBarcode::ReadFromStream(CWvStream& s) {
    if (!ReadBase(s)) return false;
    if (!CGeBarcode::ReadFromStream(s)) return false;
    m_centre.x = s.ReadDouble();
    m_centre.y = s.ReadDouble();
    m_width = s.ReadDouble();
    m_height = s.ReadDouble();
    m_hideText = s.ReadByte() ? 1 : 0;
    const uint64_t styleId = ReadObjectId(s);
    m_textRatio = s.ReadDouble();
    m_textWidth = s.ReadDouble();
    m_charSpacing = s.ReadDouble();
    m_textAlign = s.ReadByte();
    // One check after all reads covers each of them, before the style id is used.
    if (s.HasError()) return false;
    DrDbTextStyle* style = TextStyleById(GetDrawing(), styleId);
    if (!style) {
        // A record without a resolvable style counts as damaged: the stream is put in error and
        // the current m_style is left alone.
        s.SetError();
        return false;
    }
    m_style = style;
    // Repeats the constructor's flags after ReadBase, so they hold whatever the base record
    // contained.
    SetFlag(kEntFlagClosed, false);
    SetFlag(kEntFlagTemporary, true);
    MarkRegen();
    return true;
}
