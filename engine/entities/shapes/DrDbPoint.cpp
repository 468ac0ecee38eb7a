/*
 * Implements a point entity that has a position and, when a point style is set, a text label and a
 * block angle. The setters compare or normalise the new value, store it and pass it to undo
 * recording, and RestoreUndoProp sends recorded values back through those setters and the property
 * table. Tessellate hands the label to a replaceable painter; Regen and HitRect run it into one
 * shared scratch buffer to get extents and crossing hits. Whether a style is set decides which
 * property rows exist, which text edits are accepted and which of two layouts the file record
 * takes, so these places have to change together.
 */
#include "entities/shapes/DrDbPoint.h"

#include <algorithm>
#include <cmath>

#include "base/CWvLangTable.h"
#include "base/CWvStream.h"
#include "database/entity/CDispBuffer.h"
#include "database/entity/DrDbBlock.h"
#include "database/styles/DrDbPntStyle.h"
#include "database/tables/DrDbSymbolTable.h"
#include "database/drawing/DrDrawing.h"
#include "database/drawing/DrDrawingSettings.h"
#include "database/props/DrPropRowDef.h"
#include "database/props/DrPropValue.h"
#include "database/entity/DrSelSet.h"
#include "database/undo/DrUndoList.h"
#include "database/tables/DrTableType.h"
#include "database/tables/RecordCompare.h"
#include "entities/basic/DrPropTable.h"
#include "entities/shapes/ShapeEntityKit.h"
#include "geometry/CGeInsXform.h"
#include "geometry/GeAngle.h"
#include "base/SnapshotBytes.h"
#include "database/entity/DrEntPropIds.h"
#include "database/drawing/DrDrawingFileFormat.h"
#include "database/entity/DrEntityCreate.h"
#include "database/undo/DrRecordedChange.h"

namespace {

// The point's property ids: the enclosure rows (1-4) and its own.
enum : int {
    // Ids 1 to 4 are computed as well as named: GetPropRow derives them from the row number and
    // EnclosureBit maps them to mode bits, so renumbering them breaks both.
    kIdCircle = 1,
    kIdSquare = 2,
    kIdRhomb = 3,
    kIdFilled = 4,
    kIdStyle = 5101,
    kIdX = 5102,
    kIdY = 5103,
    kIdSize = 5104,
    kIdMode = 5105,
    kIdBlockAngle = 5106,
    kIdTextDx = 5107,
    kIdTextDy = 5108,
    kIdTextAngle = 5109,
    kIdText = 5110,
};

// From this version a point stores its position and style record; before, a
// label and the older point fields.
constexpr int32_t kVersionStyleRecord = 74;

// The position (the setters and the transforms) and the label's offset, each
// followed by the regeneration mark.
void PointAfter(DrDbPoint& p) { p.MarkRegen(); }
// The ids match those in kPointProps, the table that RestoreUndoProp falls back to, so a recorded
// coordinate finds its way back to SetX or SetY.
constexpr DrRecordedFields<DrDbPoint> kPositionRecorded{
    {
        {kIdX, [](const DrDbPoint& p) { return p.GetPosition().x; }},
        {kIdY, [](const DrDbPoint& p) { return p.GetPosition().y; }},
    },
    PointAfter};
constexpr DrRecordedFields<DrDbPoint> kLabelRecorded{
    {
        {kIdTextDx, [](const DrDbPoint& p) { return p.GetLabelOffset().x; }},
        {kIdTextDy, [](const DrDbPoint& p) { return p.GetLabelOffset().y; }},
    },
    PointAfter};

// A local static exists from the first call on, so the painter can be set at any moment of
// start-up. It stays null until SetPointLabelPainter runs, and Tessellate draws nothing until
// then. The pointer is not owned here.
DrPointLabelPainter*& Painter() {
    static DrPointLabelPainter* painter = nullptr;
    return painter;
}
DrDbEntity* CreatePoint(DrDbBlock* block) { return new DrDbPoint(block, 0); }
// Null when the entity has no drawing, so callers test the result before searching it.
DrDbSymbolTable* StyleTable(const DrDbEntity* e) {
    DrDrawing* drawing = e->GetDrawing();
    return drawing ? drawing->GetTable(kTablePntStyle) : nullptr;
}
// Guards the downcasts to DrDbPntStyle. Null gives false, so the result of a failed lookup can be
// passed straight in.
bool IsPntStyle(const DrDbTableRecord* r) { return r && r->GetTableType() == kTablePntStyle; }
}  // namespace

void SetPointLabelPainter(DrPointLabelPainter* painter) { Painter() = painter; }
void RegisterPointClass() { RegisterEntityClass(kEntPoint, &CreatePoint); }

// A new point starts with the drawing's current mode and size. Without a drawing the members keep
// their own defaults.
DrDbPoint::DrDbPoint(DrDbBlock* block, uint64_t id) : DrDbBoundedEntity(block, id, kEntPoint) {
    if (const DrDrawing* drawing = GetDrawing()) {
        m_mode = drawing->GetSettings().pointDisplayMode;
        m_size = drawing->GetSettings().pointSize;
    }
}

// ---- Setters ----

bool DrDbPoint::SetPosition(const CGePoint& p) {
    // An unchanged position counts as success and leaves no undo entry and no regeneration mark.
    if (SameDouble(p.x, m_pos.x) && SameDouble(p.y, m_pos.y)) return true;
    // Declared before the assignment because the listed getters read the live fields: the old
    // coordinates can only be had at this moment, and the object lives on past the change to the
    // end of the scope.
    DrRecordedChange change(*this, kPositionRecorded);
    m_pos = p;
    return true;
}
bool DrDbPoint::SetX(double x) { return SetPosition({x, m_pos.y}); }
bool DrDbPoint::SetY(double y) { return SetPosition({m_pos.x, y}); }

// Styles are reported by record id, with 0 for none, which is the form RestoreUndoProp expects.
// The pointer is stored first, so it takes effect even when EntRecordsNothing ends the method
// before the report and the mark.
bool DrDbPoint::SetStyle(DrDbPntStyle* style) {
    if (style == m_style) return true;
    DrDbPntStyle* old = m_style;
    m_style = style;
    if (EntRecordsNothing(this)) return true;
    ReportPropRef(*this, kIdStyle, old ? old->m_id : 0, style ? style->m_id : 0);
    MarkRegen();
    return true;
}

// The angle is normalised before it is stored, so the field and the report hold the same value.
bool DrDbPoint::SetBlockAngle(double a) {
    StoreReported(*this, m_blockAngle, NormalizeAngle(a), kIdBlockAngle, [this] { MarkRegen(); });
    return true;
}

bool DrDbPoint::SetTextAngle(double a) {
    StoreReported(*this, m_textAngle, NormalizeAngle(a), kIdTextAngle, [this] { MarkRegen(); });
    return true;
}

// The offset is relative to the position, which is why moving the point carries its label along
// without touching this field.
bool DrDbPoint::SetLabelOffset(const CGePoint& d) {
    if (SameDouble(d.x, m_labelOffset.x) && SameDouble(d.y, m_labelOffset.y)) return true;
    DrRecordedChange change(*this, kLabelRecorded);
    m_labelOffset = d;
    return true;
}
bool DrDbPoint::SetLabelDX(double dx) { return SetLabelOffset({dx, m_labelOffset.y}); }
bool DrDbPoint::SetLabelDY(double dy) { return SetLabelOffset({m_labelOffset.x, dy}); }

bool DrDbPoint::SetText(const char16_t* text) {
    std::u16string now = text ? std::u16string(text) : std::u16string();
    // Kept only as long as the file record holds, so every label reads back.
    if (now.size() > kMaxFileLabel) now.resize(kMaxFileLabel);
    // Compared after the cut, so a text that differs from the stored one only beyond the limit
    // counts as unchanged.
    if (now == m_text) return true;
    // After the swap the local holds the old text and the member the new one, which gives the
    // report below both without another copy.
    m_text.swap(now);
    if (EntRecordsNothing(this)) return true;
    ReportPropText(*this, kIdText, now, m_text);
    MarkRegen();
    return true;
}

// ---- Label ----

bool DrDbPoint::HasLabel() const { return m_style && m_style->GetTextStyle() && !m_text.empty(); }
// A block in the style adds a rotation grip at index 1 and shifts the label's grips up by one.
bool DrDbPoint::HasBlockGrip() const { return m_style && m_style->GetBlock(); }

// Adds the label only; a point without one leaves the buffer as it was. The quality passed to the
// painter runs from coarse 0 upwards and comes from the buffer, the drawing or the size on screen,
// in that order.
void DrDbPoint::Tessellate(CDispBuffer& buffer) {
    if (!HasLabel() || !Painter()) return;
    const double h = m_style->GetTextHeight();
    int quality = 0;
    const DrDrawing* drawing = GetDrawing();
    const int drawingQuality = drawing ? std::clamp(drawing->GetSettings().textCurveResolution, 0, 7) : 3;
    // Resolution mode 1 keeps quality 0, which Regen uses to measure the label independently of
    // any view.
    if (buffer.m_resolutionMode != 1) {
        // A positive resolution is used as it stands, zero asks for the drawing's setting, and a
        // negative one derives the quality from the view scale. A view scale of zero also falls
        // back to the drawing's setting.
        const int32_t r = buffer.m_curveResolution;
        if (r > 0) {
            quality = r;
        } else if (r == 0 || buffer.m_viewScale == 0.0) {
            quality = drawingQuality;
        } else {
            const uint64_t n = GetSegmentCount(h, buffer.m_chain, buffer.m_viewScale);
            // Turns the segment count for the text height into a step from 0 to 7. A count of 100
            // is over 50 but within 150 and gives 3; a count of 2000 passes every limit and gives
            // 7.
            quality = n <= 7 ? 0 : n <= 20 ? 1 : n <= 50 ? 2 : n <= 150 ? 3 : n <= 450 ? 4 : n <= 1000 ? 5
                    : n <= 1500 ? 6 : 7;
        }
    }
    DrPointLabel label;
    label.text = m_text.c_str();
    label.length = m_text.size();
    label.start = {m_pos.x + m_labelOffset.x, m_pos.y + m_labelOffset.y};
    label.height = h;
    label.widthFactor = m_style->GetWidthFactor();
    label.angle = m_textAngle;
    label.textStyle = m_style->GetTextStyle();
    label.quality = quality;
    // Remembers where this label's points begin, so that points already in the buffer are not
    // transformed a second time.
    const int64_t first = buffer.m_pointCount;
    Painter()->AddLabel(buffer, label);
    // The label is built in the point's own coordinates and taken through the insert chain
    // afterwards, so position, offset, height and angle all follow the insert.
    if (buffer.m_chain) {
        for (int64_t i = first; i < buffer.m_pointCount; ++i) ApplyInsXform(buffer.m_points[i], buffer.m_chain);
    }
}

double DrDbPoint::Regen() {
    ClearRegenMark();
    // Starts as an empty box at the position, so a point without a label still has extents. With
    // the point at (10,10) and a label box from (12,11) to (20,13), the result runs from (10,10)
    // to (20,13).
    CGeRect r{m_pos.x, m_pos.y, m_pos.x, m_pos.y};
    if (HasLabel()) {
        CDispBuffer& b = ShpScratchBuffer();
        b.Clear();
        b.m_resolutionMode = 1;
        Tessellate(b);
        if (b.m_pointCount > 0) {
            CGeRect t;
            b.GetExtents(t);
            r.xmin = std::min(r.xmin, t.xmin);
            r.ymin = std::min(r.ymin, t.ymin);
            r.xmax = std::max(r.xmax, t.xmax);
            r.ymax = std::max(r.ymax, t.ymax);
        }
        // The scratch buffer is shared with HitRect, so the label's points are not left behind in
        // it.
        b.Clear();
    }
    return SetExtents(r);
}

// Tries the cheap tests first and tessellates only for a crossing selection whose rectangle
// overlaps the extents.
bool DrDbPoint::HitRect(const CGeRect& rect, bool crossing, bool) {
    const CGeRect& e = GetExtents();
    if (e.xmin >= rect.xmin && e.xmax <= rect.xmax && e.ymin >= rect.ymin && e.ymax <= rect.ymax) return true;
    // The position alone is enough, even for a window selection. With a rectangle from 0 to 10
    // both ways, a point at (5,5) whose label reaches x = 14 fails the extents test but is hit
    // here.
    if (m_pos.x > rect.xmin && m_pos.x < rect.xmax && m_pos.y > rect.ymin && m_pos.y < rect.ymax) return true;
    if (crossing && e.Overlaps(rect)) {
        CDispBuffer& b = ShpScratchBuffer();
        b.Clear();
        Tessellate(b);
        // Without a label there are no parts, so the crossing test fails and the position test
        // above has already decided.
        return b.m_partCount > 0 && b.IntersectsRect(rect);
    }
    return false;
}

bool DrDbPoint::GetSnap(DrSnapRequest& q) {
    // Only snap bit 0x1 is answered, with the position; the label offers no snap. The distance is
    // reported but not limited here.
    if (!(q.modes & 0x1)) return false;
    q.resultMode = 0x1;
    q.resultPoint = m_pos;
    q.resultDistance = PointDistance(m_pos, q.cursor);
    q.resultEntity = this;
    return true;
}

// ---- Snapshots and grips ----

void DrDbPoint::GetGeometry(uint8_t* buffer) const {
    uint8_t* p = buffer;
    // Six doubles, 48 bytes. SetGeometry reads them back in this same order, so a field added to
    // one must be added to the other. Style, text, size and mode are not part of the snapshot.
    SnapPutDoubles(p, {m_pos.x, m_pos.y, m_labelOffset.x, m_labelOffset.y, m_blockAngle, m_textAngle});
}

// Writes the fields directly, past the setters, so nothing is reported and no regeneration mark is
// set here.
void DrDbPoint::SetGeometry(const uint8_t* buffer) {
    const uint8_t* p = buffer;
    SnapGetDoubles(p, {&m_pos.x, &m_pos.y, &m_labelOffset.x, &m_labelOffset.y, &m_blockAngle, &m_textAngle});
}

// Grip numbers are dense: 0 is the position, then the block rotation if there is a block, then the
// label's place and its rotation. With a block, index 3 becomes 2 after the decrement and is the
// text rotation; without one, index 2 is.
bool DrDbPoint::GetGripPoint(int index, DrGrip& grip) {
    const bool block = HasBlockGrip(), label = HasLabel();
    const CGePoint labelAt{m_pos.x + m_labelOffset.x, m_pos.y + m_labelOffset.y};
    grip.kind = kGripSquare;
    int i = index;
    if (i == 0) {
        grip.point = grip.refPoint = m_pos;
        return true;
    }
    if (block) {
        if (i == 1) {
            grip.point = grip.refPoint = m_pos;
            grip.kind = kGripRotation;
            grip.angle = m_blockAngle;
            return true;
        }
        --i;
    }
    if (label && (i == 1 || i == 2)) {
        grip.point = grip.refPoint = labelAt;
        if (i == 2) {
            grip.kind = kGripRotation;
            grip.angle = m_textAngle;
        }
        return true;
    }
    return false;
}

// Must number the grips as GetGripPoint does, or a drag would change a different field from the
// one shown.
bool DrDbPoint::MoveGrip(int index, const CGePoint& point, uint32_t) {
    if (index == 0) return SetPosition(point);
    if (!m_style) return false;
    const bool block = HasBlockGrip(), label = m_style->GetTextStyle() != nullptr;
    int i = index;
    if (block) {
        // The block turns about the position, so its angle is the direction from there to the
        // dragged point.
        if (i == 1) return SetBlockAngle(::GetAngle(m_pos, point));
        --i;
    }
    // Stored relative to the position: with the point at (10,10), a drag to (14,9) gives the
    // offset (4,-1).
    if (label && i == 1) return SetLabelOffset({point.x - m_pos.x, point.y - m_pos.y});
    if (label && i == 2) {
        const CGePoint labelAt{m_pos.x + m_labelOffset.x, m_pos.y + m_labelOffset.y};
        return SetTextAngle(::GetAngle(labelAt, point));
    }
    return false;
}

// ---- Transforms ----

void DrDbPoint::Move(double dx, double dy) {
    DrRecordedChange change(*this, kPositionRecorded);
    m_pos.x += dx;
    m_pos.y += dy;
}

void DrDbPoint::Scale(const CGePoint* base, double sx, double sy) {
    // A zero factor would collapse the coordinate onto the base for good, so the call is dropped
    // before anything is recorded.
    if (sx == 0.0 || sy == 0.0) return;
    const CGePoint b = base ? *base : CGePoint{};
    DrRecordedChange change(*this, kPositionRecorded);
    // With base (2,2), factors 2 and 3, the point (5,4) goes to (8,8). Label offset and point size
    // keep their values. A null base means the origin.
    m_pos = {b.x + (m_pos.x - b.x) * sx, b.y + (m_pos.y - b.y) * sy};
}

// Turns the position only; block and text angles stay as they are. The angle is returned
// unchanged.
double DrDbPoint::Rotate(const CGePoint* base, double angle) {
    DrRecordedChange change(*this, kPositionRecorded);
    RotatePoint(m_pos, base ? *base : CGePoint{}, angle);
    return angle;
}

void DrDbPoint::Mirror(const CGeLine& line) {
    DrRecordedChange change(*this, kPositionRecorded);
    MirrorPoint(m_pos, line);
}

// ---- File record ----

bool DrDbPoint::WriteToStream(CWvStream& s) {
    if (!WriteBase(s)) return false;
    s.WriteDouble(m_pos.x);
    s.WriteDouble(m_pos.y);
    // The id also tells the reader which fields follow: 0 means size and mode, any other value
    // means angles, offset and label.
    s.WriteInt64(int64_t(m_style ? m_style->m_id : 0));
    if (m_style) {
        s.WriteDouble(m_blockAngle);
        s.WriteDouble(m_labelOffset.x);
        s.WriteDouble(m_labelOffset.y);
        s.WriteDouble(m_textAngle);
        // The record holds at most 254 units of the label.
        s.WriteString(std::u16string_view(m_text).substr(0, kMaxFileLabel));
    } else {
        s.WriteDouble(m_size);
        s.WriteInt16(int16_t(m_mode));
    }
    return !s.HasError();
}

DrDbPntStyle* DrDbPoint::FirstStyle() const {
    DrDbSymbolTable* table = StyleTable(this);
    return table ? static_cast<DrDbPntStyle*>(table->GetFirstRecord()) : nullptr;
}

// Three layouts are told apart by the file version. Values the point no longer keeps are still
// read, because skipping one would shift every later field in the stream.
bool DrDbPoint::ReadFromStream(CWvStream& s) {
    if (!ReadBase(s)) return false;
    const int32_t v = s.m_fileVersion;
    char16_t label[kMaxFileLabel + 1];
    m_style = nullptr;
    if (v >= kVersionStyleRecord) {
        m_pos.x = s.ReadDouble();
        m_pos.y = s.ReadDouble();
        const uint64_t id = uint64_t(s.ReadInt64());
        if (id != 0) {
            DrDbSymbolTable* table = StyleTable(this);
            DrDbTableRecord* r = table ? static_cast<DrDbTableRecord*>(table->FindById(id)) : nullptr;
            // An unknown id takes the first style instead of none. The styled fields below are
            // read either way, since the writer stored them for every nonzero id.
            m_style = IsPntStyle(r) ? static_cast<DrDbPntStyle*>(r) : FirstStyle();
            m_blockAngle = s.ReadDouble();
            m_labelOffset.x = s.ReadDouble();
            m_labelOffset.y = s.ReadDouble();
            m_textAngle = s.ReadDouble();
            if (!s.ReadString(label, kMaxFileLabel + 1)) return false;
            m_text = label;
        } else {
            m_size = s.ReadDouble();
            m_mode = s.ReadInt16();
        }
    } else if (!HasLegacyLeadingDoubles(v)) {
        m_pos.x = s.ReadDouble();
        m_pos.y = s.ReadDouble();
        if (HasClassElevation(v)) SetElevation(s.ReadDouble());
        // This flag announces a double and a 16-bit value, which are read past and dropped.
        if (GetFlags() & 0x01000000u) {
            s.ReadDouble();
            s.ReadInt16();
        }
    } else {
        // The oldest layout keeps only the position and, in early versions, the elevation; the
        // leading integer, four doubles and the label are discarded.
        s.ReadInt64();
        m_pos.x = s.ReadDouble();
        m_pos.y = s.ReadDouble();
        if (v < kVersionEntElevation) SetElevation(s.ReadDouble());
        for (int i = 0; i < 4; ++i) s.ReadDouble();
        if (!s.ReadString(label, kMaxFileLabel + 1)) return false;
    }
    return !s.HasError();
}

DrDbEntity* DrDbPoint::CloneInto(const DrCreateContext& at) {
    auto* copy = new DrDbPoint(at.Owner(), 0);
    // The copy joins the block before its fields are filled, and a refusal returns null.
    if (!AddEntityToBlock(at.block, copy)) return nullptr;
    copy->m_pos = m_pos;
    copy->m_mode = m_mode;
    copy->m_size = m_size;
    // Still the source's style pointer. For a copy into another drawing, ResolveRefs replaces it
    // with that drawing's own record.
    copy->m_style = m_style;
    copy->m_blockAngle = m_blockAngle;
    copy->m_labelOffset = m_labelOffset;
    copy->m_textAngle = m_textAngle;
    copy->m_text = m_text;
    return copy;
}

void DrDbPoint::ResolveRefs(const DrDbEntity* source, DrDrawing* target) {
    const auto* src = static_cast<const DrDbPoint*>(source);
    if (!src || !src->m_style || !target) {
        m_style = nullptr;
        return;
    }
    // Matched by name, because record pointers and ids belong to the source's drawing.
    DrDbSymbolTable* table = target->GetTable(kTablePntStyle);
    DrDbTableRecord* found = table ? table->FindByName(src->m_style->GetName()) : nullptr;
    // Missing: the drawing recreates it with its block and text style.
    if (!found) found = target->ImportRecord(src->m_style);
    // A record of another type, or a failed import, leaves the point without a style.
    m_style = IsPntStyle(found) ? static_cast<DrDbPntStyle*>(found) : nullptr;
}

// ---- Properties ----

bool DrDbPoint::GetPropRow(int row, DrPropRowDef& def) {
    if (row == 0) {
        def.SetHeading(LangTable().GetText(u"PROP_PNT"), 0);
        return true;
    }
    if (row == 1) {
        def.Set(kIdX, 1, u"PROP_POSX", 0);
        return true;
    }
    if (row == 2) {
        def.Set(kIdY, 1, u"PROP_POSY", 0);
        return true;
    }
    if (row == 3) { def.Set(kEntPropElevation, 1, u"PROP_Z", 0); return true; }
    // Rows 0 to 3 are common to all points. From row 4 on, the same numbers mean label and block
    // rows with a style, and size, mode and enclosure rows without one.
    if (m_style) {
        switch (row) {
        case 4: {
            def.Set(kIdStyle, 2, u"PROP_PNTSTYLE", 0);
            if (DrDbSymbolTable* table = StyleTable(this)) {
                // Items are style serials, the same numbers GetPropText shows and SetPropText
                // looks up. The list stops at 2000.
                for (DrDbTableRecord* r = table->GetFirstRecord(); r && def.itemCount < 2000;
                     r = DrDbSymbolTable::NextRecord(r))
                    def.AddItem(r->GetSerial());
            }
            def.SortList(GetDrawing());
            return true;
        }
        case 5: def.Set(kIdBlockAngle, 1, u"PROP_PNT_BLKANG", 0); return true;
        case 6: def.Set(kIdTextDx, 1, u"PROP_PNT_TDX", 0); return true;
        case 7: def.Set(kIdTextDy, 1, u"PROP_PNT_TDY", 0); return true;
        case 8: def.Set(kIdTextAngle, 1, u"PROP_PNT_TANG", 0); return true;
        case 9: def.Set(kIdText, 1, u"PROP_PNT_TEXT", 0); return true;
        default: return false;
        }
    }
    switch (row) {
    case 4: def.Set(kIdSize, 1, u"PROP_PNT_SIZE", 0); return true;
    case 5:
        def.Set(kIdMode, 2, u"PROP_PNT_MODE", 0);
        for (int i = 0; i <= 4; ++i) def.AddItem(i);
        return true;
    case 6: case 7: case 8: case 9: {
        static const char16_t* const keys[4] = {u"PROP_PNT_CIRCLE", u"PROP_PNT_SQUARE", u"PROP_PNT_RHOMB",
                                                u"PROP_PNT_FILLED"};
        // Rows 6 to 9 become ids 1 to 4 and keys 0 to 3: row 7 gives id 2 and the square's text.
        def.Set(row - 5, 8, keys[row - 6], 0);
        def.SetChoiceTexts(u"PROP_NO", u"PROP_YES", u"");
        return true;
    }
    default: return false;
    }
}

namespace {

// Each enclosure is one bit of the mode, separate from the shape. Any id other than 1 to 3 gives
// the filled bit, so callers pass only the four enclosure ids.
int32_t EnclosureBit(int id) { return id == 1 ? 0x20 : id == 2 ? 0x40 : id == 3 ? 0x80 : 0x100; }

// The point's numeric properties. The size is typed only without a point
// style, the block angle, label offset and text angle only with one.
const DrPropEntry<DrDbPoint> kPointProps[] = {
    {kIdX, DrPropForm::kLength, [](DrDbPoint& p) { return p.GetPosition().x; },
     PropSetTaken<DrDbPoint, &DrDbPoint::SetX>},
    {kIdY, DrPropForm::kLength, [](DrDbPoint& p) { return p.GetPosition().y; },
     PropSetTaken<DrDbPoint, &DrDbPoint::SetY>},
    {kIdSize, DrPropForm::kLength, [](DrDbPoint& p) { return p.GetPointSize(); },
     PropSetTaken<DrDbPoint, &DrDbPoint::SetPointSizeRaw>, kPropRowNoUndo},
    {kIdBlockAngle, DrPropForm::kAngleNorm, [](DrDbPoint& p) { return p.GetBlockAngle(); },
     PropSetTaken<DrDbPoint, &DrDbPoint::SetBlockAngle>},
    {kIdTextDx, DrPropForm::kLength, [](DrDbPoint& p) { return p.GetLabelOffset().x; },
     PropSetTaken<DrDbPoint, &DrDbPoint::SetLabelDX>},
    {kIdTextDy, DrPropForm::kLength, [](DrDbPoint& p) { return p.GetLabelOffset().y; },
     PropSetTaken<DrDbPoint, &DrDbPoint::SetLabelDY>},
    {kIdTextAngle, DrPropForm::kAngleNorm, [](DrDbPoint& p) { return p.GetTextAngle(); },
     PropSetTaken<DrDbPoint, &DrDbPoint::SetTextAngle>},
};

}  // namespace

bool DrDbPoint::GetPropText(int id, char16_t* out, size_t capacity) {
    if (!out || capacity == 0) return false;
    switch (id) {
    case kIdCircle:
    case kIdSquare:
    case kIdRhomb:
    case kIdFilled:
        if (m_style) return false;
        ShpIntText((m_mode & EnclosureBit(id)) ? 1 : 0, out, capacity);
        return true;
    case kEntPropElevation: ShpLengthText(this, GetElevation(), out, capacity); return true;
    case kIdStyle: ShpIntText(m_style ? m_style->GetSerial() : 0, out, capacity); return true;
    case kIdMode: ShpIntText(m_mode & kModeShapeMask, out, capacity); return true;
    case kIdText: {
        // One unit is kept for the terminator: a 20-unit text in a buffer of 10 gives 9 units and
        // the zero, and a capacity of 1 gives an empty string.
        const size_t n = std::min({m_text.size(), capacity - 1, size_t(7999)});
        std::copy_n(m_text.data(), n, out);
        out[n] = 0;
        return true;
    }
    default: return PropTableText(*this, kPointProps, id, SettingsOf(*this), out, capacity);
    }
}

bool DrDbPoint::SetPropText(int id, const char16_t* text) {
    switch (id) {
    case kIdCircle:
    case kIdSquare:
    case kIdRhomb:
    case kIdFilled:
        if (m_style) return false;
        if (ShpParseInt(text) != 0) m_mode |= EnclosureBit(id);
        else m_mode &= ~EnclosureBit(id);
        MarkRegen();
        return true;
    case kEntPropElevation: SetElevation(ShpParseNumber(text)); return true;
    // Position is editable with or without a style, so these ids leave the switch before the
    // default case can demand one.
    case kIdX:
    case kIdY: break;
    case kIdSize:
        if (m_style) return false;
        break;
    case kIdMode:
        if (m_style) return false;
        // Replaces the shape and keeps the enclosure bits, which have rows of their own.
        SetModeRaw((m_mode & ~kModeShapeMask) | (ShpParseInt(text) & kModeShapeMask));
        return true;
    case kIdStyle: {
        // This row exists only for a styled point, so it can exchange one style for another but
        // not give a first one. A serial that is not found changes nothing and still returns true.
        if (!m_style) return false;
        const int64_t key = int64_t(ShpParseNumber(text));
        if (DrDbSymbolTable* table = StyleTable(this)) {
            for (DrDbTableRecord* r = table->GetFirstRecord(); r; r = DrDbSymbolTable::NextRecord(r))
                if (r->GetSerial() == key && IsPntStyle(r)) {
                    SetStyle(static_cast<DrDbPntStyle*>(r));
                    break;
                }
        }
        return true;
    }
    case kIdText:
        if (!m_style) return false;
        SetText(text);
        return true;
    default:
        // What remains are the block angle, label offset and text angle, which have a meaning only
        // with a style.
        if (!m_style) return false;
        break;
    }
    return PropTableParse(*this, kPointProps, id, SettingsOf(*this), text) >= 0;
}

bool DrDbPoint::GetPropValue(int id, DrPropValue& s) {
    switch (id) {
    case kIdStyle:
        s.handleValue = m_style;
        if (m_style) s.SetString(m_style->GetName());
        return true;
    // The whole mode word, enclosure bits included, whereas the text form shows the shape alone.
    case kIdMode: s.intValue = m_mode; return true;
    case kIdText: s.SetString(std::u16string_view(m_text)); return true;
    default: return EntTableGetValue(*this, kPointProps, id, s);
    }
}

int DrDbPoint::SetPropValue(int id, const DrPropValue& s) {
    switch (id) {
    case kIdStyle: {
        if (s.kind == kPropHandle) {
            auto* r = static_cast<DrDbTableRecord*>(s.handleValue);
            // A null handle passes and removes the style; a handle to anything but a point style
            // is refused. The string form below needs an existing name, so it cannot remove one.
            if (r && !(DrDbTableRecord::IsTableRecord(r) && IsPntStyle(r))) return 0;
            SetStyle(static_cast<DrDbPntStyle*>(r));
            return 1;
        }
        if (s.kind == kPropString) {
            DrDbSymbolTable* table = StyleTable(this);
            DrDbTableRecord* r = table ? table->FindByName(s.Text()) : nullptr;
            if (!IsPntStyle(r)) return 0;
            SetStyle(static_cast<DrDbPntStyle*>(r));
            return 1;
        }
        return 0;
    }
    case kIdMode: SetModeRaw(s.intValue); return 1;
    case kIdText: SetText(s.Text()); return 1;
    default: return EntTableSetValue(*this, kPointProps, id, s);
    }
}

bool DrDbPoint::RestoreUndoProp(int32_t propId, const DrUndoValue& v, int32_t) {
    switch (propId) {
    case kIdStyle: {
        // Id 0 stands for no point style; an id the drawing lacks changes nothing.
        DrDbSymbolTable* table = StyleTable(this);
        auto* r = static_cast<DrDbTableRecord*>(v.i && table ? table->FindById(uint64_t(v.i)) : nullptr);
        // A nonzero id that finds no point style is refused here; otherwise the null record would
        // reach SetStyle and silently remove the current style.
        if (v.i && !IsPntStyle(r)) return false;
        return SetStyle(static_cast<DrDbPntStyle*>(r));
    }
    case kIdText: return SetText(v.text.c_str());
    default: return PropTableRestore(*this, kPointProps, propId, v);
    }
}
