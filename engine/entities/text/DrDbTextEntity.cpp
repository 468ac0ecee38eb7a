/*
 * Shared base behaviour for text entities: style assignment, the style and contents rows of the
 * property list, stream records, undo of those two rows, and placement helpers. The row methods
 * ask the subclass for its ids through GetTextRowIds and return false for an id that is neither,
 * leaving that row to the caller. Changes go through the virtual SetTextStyle and SetText, while
 * StoreStyle and StorePoint write the field and report its old and new value. Readers mirror their
 * writers, so the order of the fields in a record must stay the same on both sides.
 */
#include "entities/text/DrDbTextEntity.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/CWvLangTable.h"
#include "base/CWvStream.h"
#include "base/ObjectId.h"
#include "database/drawing/DrDrawing.h"
#include "database/props/DrPropRowDef.h"
#include "database/props/DrPropValue.h"
#include "database/styles/DrDbTextStyle.h"
#include "database/tables/DrDbSymbolTable.h"
#include "database/tables/DrTableType.h"
#include "database/undo/DrEntReport.h"
#include "database/undo/DrUndoList.h"
#include "entities/basic/DrPropText.h"
#include "entities/text/TextKit.h"
#include "geometry/CGeLine.h"
#include "geometry/CGeRect.h"
#include "geometry/GeAngle.h"

namespace {

constexpr int32_t kSnapInsertion = 512;

}  // namespace

// The style is looked up in the entity's own drawing; an unknown name returns false and leaves the
// current style in place.
bool DrDbTextEntity::SetTextStyleByName(const char16_t* name) {
    DrDbTextStyle* s = TextStyleByName(GetDrawing(), name);
    if (!s) return false;
    SetTextStyle(s);
    return true;
}

bool DrDbTextEntity::SetTextStyleBySerial(int64_t key) {
    DrDbTextStyle* s = TextStyleBySerial(GetDrawing(), key);
    if (!s) return false;
    SetTextStyle(s);
    return true;
}

bool DrDbTextEntity::IsBlank() const { return TextIsBlank(GetText()); }

// Default for texts that cannot be exploded: both outputs are cleared before refusing, so callers
// never read stale values.
bool DrDbTextEntity::ExplodeToPolylines(int& count, DrDbEntity*& first) {
    count = 0;
    first = nullptr;
    return false;
}

// Goes through the virtual ExplodeToPolylines, so a subclass only has to override that one to
// support both calls.
bool DrDbTextEntity::Explode() {
    int count = 0;
    DrDbEntity* first = nullptr;
    return ExplodeToPolylines(count, first);
}

// ---- Property rows ----

const DrDbTextEntity::TextRow* DrDbTextEntity::FillTextRow(std::span<const TextRow> rows, int row, int headingIndex,
                                                           DrPropRowDef& def, uint32_t extraFlags) {
    // The sign is tested first because a negative row cast to size_t would become a huge index.
    if (row < 0 || size_t(row) >= rows.size()) return nullptr;
    const TextRow& r = rows[size_t(row)];
    // Row 0 is the heading and has no property id; extraFlags apply only to the rows after it.
    if (row == 0) {
        def.SetHeading(LangTable().GetText(r.key), headingIndex);
        return &r;
    }
    def.Set(r.id, r.kind, r.key, r.flags | extraFlags);
    if (r.id == GetTextRowIds().style) TextStyleListItems(def, GetDrawing());
    return &r;
}

void DrDbTextEntity::SetYesNoTexts(DrPropRowDef& def) {
    def.SetChoiceTexts(LangTable().GetText(u"PROP_NO"), LangTable().GetText(u"PROP_YES"), u"");
}

bool DrDbTextEntity::GetTextRowValue(int id, DrPropValue& value) const {
    const TextRowIds ids = GetTextRowIds();
    if (id == ids.style)
        TextStyleToValue(GetTextStyle(), value);
    else if (id == ids.text)
        value.SetString(GetText());
    else
        return false;
    return true;
}

// The return value says whether the id is one of the two text rows, and done carries the outcome.
// A style value that matches nothing therefore gives true with done 0.
bool DrDbTextEntity::SetTextRowValue(int id, const DrPropValue& value, int& done) {
    const TextRowIds ids = GetTextRowIds();
    if (id == ids.style) {
        DrDbTextStyle* s = TextStyleFromValue(GetDrawing(), value);
        if (s) SetTextStyle(s);
        done = s ? 1 : 0;
    } else if (id == ids.text) {
        SetText(value.Text());
        done = 1;
    } else {
        return false;
    }
    return true;
}

// The style is shown as its serial number, 0 when there is none; SetTextRowText parses the same
// number back.
bool DrDbTextEntity::GetTextRowText(int id, char16_t* out, size_t capacity) const {
    const TextRowIds ids = GetTextRowIds();
    if (id == ids.style) {
        const DrDbTextStyle* s = GetTextStyle();
        PropIntText(s ? s->GetSerial() : 0, out, capacity);
    } else if (id == ids.text) {
        // At most 7999 units are offered to the output; cutting a view avoids copying the whole
        // string first.
        TextPropCopy(std::u16string_view(GetText()).substr(0, 7999), out, capacity);
    } else {
        return false;
    }
    return true;
}

bool DrDbTextEntity::SetTextRowText(int id, const char16_t* text) {
    const TextRowIds ids = GetTextRowIds();
    if (id == ids.style)
        SetTextStyleBySerial(PropParseInt64(text));
    else if (id == ids.text)
        SetText(text);
    else
        return false;
    return true;
}

// Undo finds the style by object id, not by serial, because StoreStyle reports m_id. If no style
// has that id, done is false and the current one stays.
bool DrDbTextEntity::RestoreTextRow(int id, const DrUndoValue& value, bool& done) {
    const TextRowIds ids = GetTextRowIds();
    if (id == ids.style) {
        DrDbTextStyle* s = TextStyleById(GetDrawing(), uint64_t(value.i));
        done = s && SetTextStyle(s);
    } else if (id == ids.text) {
        done = SetText(value.text.c_str());
    } else {
        return false;
    }
    return true;
}

// ---- Stream records and copies ----

DrDbTextStyle* DrDbTextEntity::StyleOfRecord(CWvStream& stream, uint64_t styleId) {
    DrDbTextStyle* style = TextStyleById(GetDrawing(), styleId);
    // A record whose style cannot be found fails the whole stream, so ReadTextHead stops and no
    // entity is left without a style.
    if (!style) stream.SetError();
    return style;
}

void DrDbTextEntity::WriteStyleRef(CWvStream& stream, const DrDbTextStyle* style) {
    WriteObjectId(stream, RecordIdForWrite(GetDrawing(), kTableTextStyle, style));
}

// Order in the record: base data, style reference, then the given doubles. ReadTextHead takes back
// only the first two, so the caller must read the doubles itself, in the same order.
bool DrDbTextEntity::WriteTextHead(CWvStream& s, const DrDbTextStyle* style, std::initializer_list<double> values) {
    if (!WriteBase(s)) return false;
    WriteStyleRef(s, style);
    for (double v : values) s.WriteDouble(v);
    return true;
}

bool DrDbTextEntity::ReadTextHead(CWvStream& s, DrDbTextStyle*& style) {
    if (!ReadBase(s)) return false;
    // Read into a local so that the caller's style is unchanged when the lookup fails.
    DrDbTextStyle* named = StyleOfRecord(s, ReadObjectId(s));
    if (!named) return false;
    style = named;
    return true;
}

bool DrDbTextEntity::ReadContents(CWvStream& stream, size_t maxUnits, std::u16string& out) {
    // One unit more than the limit, for the terminator: a maximum of 4089 needs a buffer of 4090.
    std::vector<char16_t> buffer(maxUnits + 1);
    if (!stream.ReadString(buffer.data(), buffer.size())) stream.SetError();
    if (stream.HasError()) return false;
    out = buffer.data();
    return true;
}

// Swaps a style of another drawing for its counterpart in target. When the import yields no text
// style the old pointer stays, but the entity is still marked for regen.
void DrDbTextEntity::ImportStyle(DrDbTextStyle*& style, DrDrawing* target) {
    if (!target || !style) return;
    if (auto* s = dynamic_cast<DrDbTextStyle*>(target->ImportRecord(style))) style = s;
    MarkRegen();
}

bool DrDbTextEntity::StoreStyle(DrDbTextStyle*& field, DrDbTextStyle* style, int32_t id) {
    if (!style) return false;
    // Setting the same style again succeeds without a report, so no empty change is recorded.
    if (style == field) return true;
    // The old id must be taken before the field is overwritten; 0 stands for no previous style.
    const uint64_t old = field ? field->m_id : 0;
    field = style;
    ReportPropRef(*this, id, old, style->m_id);
    return true;
}

// Offsets are stored only for a negative (pixel) height, so the reader must already know the
// height to tell whether they follow.
void DrDbTextEntity::WritePixelOffsets(CWvStream& stream, double height, int32_t x, int32_t y) {
    if (!(height < 0.0)) return;
    stream.WriteInt16(int16_t(x));
    stream.WriteInt16(int16_t(y));
}

void DrDbTextEntity::ReadPixelOffsets(CWvStream& stream, double height, int32_t& x, int32_t& y) {
    // Files older than kVersionTextPixelOffset hold no offsets; x and y then keep the values they
    // came with.
    if (!(height < 0.0 && stream.m_fileVersion >= kVersionTextPixelOffset)) return;
    x = stream.ReadInt16();
    y = stream.ReadInt16();
}

// An own height above 0 is scaled, otherwise the style's height is, or 1.0 without a style. With k
// = 2, an own height of 2.5 gives 5, and an own height of 0 with a style height of 3 gives 6.
double DrDbTextEntity::ScaledHeight(double own, const DrDbTextStyle* style, double k) {
    return own > 0.0 ? own * k : k * (style ? style->GetHeight() : 1.0);
}

bool DrDbTextEntity::HitGlyphItems(const CGeRect& rect, bool crossing, bool pointPick) {
    return TextHitItems(
        GetExtents(), rect, crossing, pointPick,
        [](void* self, CDispBuffer& b) { static_cast<DrDbTextEntity*>(self)->Tessellate(b); }, this);
}

// ---- Placement ----

void DrDbTextEntity::StorePoint(CGePoint& point, const CGePoint& p, int32_t idX, int32_t idY) {
    // Copied first because the reports below need the old coordinates after the point is
    // overwritten.
    const CGePoint old = point;
    point = p;
    if (!SameDouble(old.x, p.x)) ReportPropDouble(*this, idX, old.x, p.x);
    if (!SameDouble(old.y, p.y)) ReportPropDouble(*this, idY, old.y, p.y);
}

// A zero move neither reports nor marks. Moving (5, 7) by (3, 0) reports only X, from 5 to 8,
// since StorePoint skips an unchanged coordinate.
void DrDbTextEntity::MovePoint(CGePoint& point, double dx, double dy, int32_t idX, int32_t idY) {
    if (dx == 0.0 && dy == 0.0) return;
    StorePoint(point, {point.x + dx, point.y + dy}, idX, idY);
    if (!EntRecordsNothing(*this)) MarkRegen();
}

// Answers only when the insertion mode bit is set, and otherwise leaves the request untouched. The
// point is offered at any distance from the cursor; the distance is returned with it.
bool DrDbTextEntity::SnapInsertion(DrSnapRequest& q, const CGePoint& point) {
    if (!(q.modes & kSnapInsertion)) return false;
    q.resultMode = kSnapInsertion;
    q.resultPoint = point;
    q.resultDistance = std::hypot(point.x - q.cursor.x, point.y - q.cursor.y);
    q.resultEntity = this;
    return true;
}

double DrDbTextEntity::MirrorBaseline(CGePoint& insertion, double rotation, const CGeLine& line) {
    // The second baseline point must be taken before the insertion is mirrored. For an insertion
    // at (0, 0), rotation 0 and the Y axis as mirror line, q goes from (100, 0) to (-100, 0), so
    // the new baseline points the opposite way. The length 100 only fixes a direction.
    CGePoint q = GetPolarPoint(insertion, rotation, 100.0);
    MirrorPoint(insertion, line);
    MirrorPoint(q, line);
    return GetAngle(insertion, q);
}

// Found carries over between calls, so several point sets can grow one box. The first point
// replaces whatever bounds held: (2, 3) then (5, 1) give 2..5 in x and 1..3 in y. An empty span
// changes nothing.
void DrDbTextEntity::AddToBounds(CGeRect& bounds, bool& found, std::span<const CGePoint> points) {
    for (const CGePoint& p : points) {
        if (!found) {
            bounds = {p.x, p.y, p.x, p.y};
            found = true;
        }
        bounds.xmin = std::min(bounds.xmin, p.x);
        bounds.ymin = std::min(bounds.ymin, p.y);
        bounds.xmax = std::max(bounds.xmax, p.x);
        bounds.ymax = std::max(bounds.ymax, p.y);
    }
}
