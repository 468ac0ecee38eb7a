// DrDbMlineStyle: element lines, sorting, backups, record bytes and
// properties of a multiline style.
#include "database/styles/DrDbMlineStyle.h"

#include <algorithm>

#include "base/CWvStream.h"
#include "base/ObjectId.h"
#include "database/props/Color.h"
#include "database/tables/DrDbStyleTable.h"
#include "database/drawing/DrDrawing.h"
#include "database/props/DrPropValue.h"
#include "database/tables/DrTableType.h"
#include "database/tables/RecordCompare.h"
#include "database/tables/DrRecordPropIds.h"

namespace {

// The multiline style's own property ids.
enum : int {
    kIdStandard = 4281,
    kIdJoints = 4282,
    kIdStartLine = 4283,
    kIdStartArc = 4284,
    kIdEndLine = 4285,
    kIdEndArc = 4286,
    kIdLineCount = 4287,
    // The three ids that follow read and write the line selected through this one.
    kIdSelectedLine = 4288,
    kIdLineOffset = 4289,
    kIdLineLinetype = 4290,
    kIdLineColor = 4291,
};

constexpr char16_t kStandardName[] = u"Standard";

DrDbSymbolTable* LinetypeTable(DrDrawing* drawing) {
    return drawing ? drawing->GetTable(kTableLinetype) : nullptr;
}

// The handle comes untyped from a property value, so it must point to a CWvObject or be null. The
// type is tested before the cast to a table record, and the drawing last.
bool IsLinetypeOf(const DrDrawing* drawing, const void* handle) {
    const auto* object = static_cast<const CWvObject*>(handle);
    return object && DrDbTableRecord::IsTableRecord(object) && object->m_type == kTableLinetype &&
           static_cast<const DrDbTableRecord*>(object)->GetDrawing() == drawing;
}

}  // namespace

DrDbMlineStyle::DrDbMlineStyle(DrDrawing* drawing) : DrDbTableRecord(drawing, kTableMlineStyle) {}

DrDbMlineStyle::~DrDbMlineStyle() = default;

void DrDbMlineStyle::OnRename(const char16_t* name) {
    // The name is compared without regard to case. The bit is only added here, never cleared.
    if (NamesEqualNoCase(name, kStandardName)) SetFlags(GetFlags() | kFlagStandard);
}

DrDbTableRecord* DrDbMlineStyle::FindContinuous(DrDrawing* drawing) {
    DrDbSymbolTable* table = LinetypeTable(drawing);
    // Without a drawing or a linetype table the answer is null, so callers can end up with a line
    // that has no linetype.
    if (!table) return nullptr;
    for (DrDbTableRecord* r = table->GetFirstRecord(); r; r = DrDbSymbolTable::NextRecord(r))
        if ((r->GetFlags() & 3) == 1) return r;
    return nullptr;
}

// ---- Lines ----

DrDbMlineStyle::Line* DrDbMlineStyle::LineAt(int index) {
    // The lookup lives in the const overload; casting const away is valid because this object is
    // not const here.
    return const_cast<Line*>(static_cast<const DrDbMlineStyle*>(this)->LineAt(index));
}

const DrDbMlineStyle::Line* DrDbMlineStyle::LineAt(int index) const {
    if (index >= kSelectedIndex) index = m_selected;
    if (index < 0 || index >= m_v.count) return nullptr;
    return &m_v.lines[index];
}

bool DrDbMlineStyle::AddLine(double offset, std::optional<int32_t> color, DrDbTableRecord* linetype) {
    if (m_v.count >= kMaxLines) return false;
    Line& line = m_v.lines[m_v.count++];
    line.offset = offset;
    // The optional tells a colour that was not given from colour value 0.
    line.color = color ? *color : kColorByLayer;
    line.linetype = linetype ? linetype : FindContinuous(GetDrawing());
    m_selected = 0;
    // The line goes to the end whatever its offset. The order and the lowest and highest offsets
    // are brought up to date by the next SortLines.
    m_v.needsSorting = 1;
    return true;
}

bool DrDbMlineStyle::AddLineLikeLast() {
    if (m_v.count == 0 || m_v.count >= kMaxLines) return false;
    // The last line is the one with the lowest offset if the lines are sorted, otherwise the one
    // added last.
    const Line last = m_v.lines[m_v.count - 1];
    m_v.lines[m_v.count++] = Line{0.0, last.color, last.linetype};
    m_selected = 0;
    m_v.needsSorting = 1;
    return true;
}

void DrDbMlineStyle::ResetToDefaultLines() {
    ResetLines();
    AddLine(-1.0);
    AddLine(1.0);
    // The lines were added as -1, +1; sorting turns them into +1, -1 and sets the lowest offset to
    // -1 and the highest to 1.
    SortLines();
}

bool DrDbMlineStyle::DelLine(int index) {
    m_selected = 0;
    // Unlike in LineAt, an index from 100 on does not mean the selected line here but a full
    // reset.
    if (index < kSelectedIndex) {
        if (m_v.count <= 2 || index < 0 || index >= m_v.count) return false;
        std::copy(m_v.lines + index + 1, m_v.lines + m_v.count, m_v.lines + index);
        m_v.lines[--m_v.count] = Line{};
        return true;
    }
    ResetToDefaultLines();
    return true;
}

int DrDbMlineStyle::SortLines() {
    // The sort is stable, so lines with equal offsets keep their relative order. m_selected is an
    // index and does not follow its line, so it may name a different line afterwards.
    std::stable_sort(m_v.lines, m_v.lines + m_v.count,
                     [](const Line& a, const Line& b) { return a.offset > b.offset; });
    m_v.needsSorting = 0;
    // Both limits start from a real line and not from zero: offsets 5 and 3 give a lowest of 3.
    // Zero is used only for a style without lines.
    m_v.lowest = m_v.highest = m_v.count > 0 ? m_v.lines[0].offset : 0.0;
    for (int i = 1; i < m_v.count; ++i) {
        m_v.lowest = std::min(m_v.lowest, m_v.lines[i].offset);
        m_v.highest = std::max(m_v.highest, m_v.lines[i].offset);
    }
    return m_v.count;
}

double DrDbMlineStyle::GetLineOffset(int index) const {
    const Line* line = LineAt(index);
    return line ? line->offset : 0.0;
}

int32_t DrDbMlineStyle::GetLineColor(int index) const {
    const Line* line = LineAt(index);
    // An index that names no line gives the by-block colour, whereas new lines default to by
    // layer.
    return line ? line->color : kColorByBlock;
}

DrDbTableRecord* DrDbMlineStyle::GetLineLinetype(int index) const {
    const Line* line = LineAt(index);
    return line ? line->linetype : nullptr;
}

bool DrDbMlineStyle::SetLineOffset(int index, double offset) {
    Line* line = LineAt(index);
    if (!line) return false;
    line->offset = offset;
    // The line is not moved here, so indices held by the caller stay valid until SortLines runs.
    m_v.needsSorting = 1;
    return true;
}

bool DrDbMlineStyle::SetLineColor(int index, int32_t color) {
    Line* line = LineAt(index);
    if (!line) return false;
    line->color = color;
    return true;
}

bool DrDbMlineStyle::SetLineLinetype(int index, DrDbTableRecord* linetype) {
    Line* line = LineAt(index);
    if (!line) return false;
    // The pointer is stored unchecked and may be null or belong to another drawing; SetPropValue
    // checks it before calling, and MapLinetypesToDrawing replaces foreign ones.
    line->linetype = linetype;
    return true;
}

bool DrDbMlineStyle::SetSelectedLine(int32_t index) {
    if (index >= 0 && index < m_v.count) {
        m_selected = index;
        return true;
    }
    m_selected = 0;
    return false;
}

bool DrDbMlineStyle::SetSelectedColorFromText(const char16_t* text) {
    Line* line = LineAt(kSelectedIndex);
    if (!line) return false;
    line->color = ParseColorOrForeground(text, true);
    return true;
}

void DrDbMlineStyle::ResetLines() {
    // The whole array is reset, including slots past the count, with the by-layer colour instead
    // of the 0 a plain Line starts with.
    for (Line& line : m_v.lines) line = Line{0.0, kColorByLayer, nullptr};
    m_v.count = 0;
}

void DrDbMlineStyle::Clear() {
    // The flags, the selection and the backup lie outside Values and are kept.
    m_v = Values{};
}

void DrDbMlineStyle::CopyFrom(const DrDbMlineStyle& other) {
    SetFlags(other.GetFlags());
    const double lowest = m_v.lowest;
    const double highest = m_v.highest;
    // The linetype pointers are copied as they are. When the other style belongs to another
    // drawing, MapLinetypesToDrawing has to follow, or the lines keep pointing to that drawing's
    // records.
    m_v = other.m_v;
    // The limits held before the copy are put back; SortLines computes them for the new lines.
    m_v.lowest = lowest;
    m_v.highest = highest;
}

void DrDbMlineStyle::MapLinetypesToDrawing() {
    DrDrawing* drawing = GetDrawing();
    DrDbSymbolTable* table = LinetypeTable(drawing);
    for (int i = 0; i < m_v.count; ++i) {
        // A reference to the stored pointer, so the assignment at the end of the loop changes the
        // line itself.
        DrDbTableRecord*& linetype = m_v.lines[i].linetype;
        // Lines without a linetype stay that way, and linetypes already in this drawing are not
        // looked up again.
        if (!linetype || linetype->GetDrawing() == drawing) continue;
        DrDbTableRecord* same = table ? table->FindByName(linetype->GetName()) : nullptr;
        if (!same && drawing) same = drawing->ImportRecord(linetype);
        linetype = same ? same : FindContinuous(drawing);
    }
}

// ---- Backups ----

void DrDbMlineStyle::SaveBackup(bool keep) {
    // The base part has its own snapshot; both are saved or dropped together, so that
    // RestoreBackup can bring them back as a pair.
    SaveSnapshot(keep);
    if (keep)
        m_backup = std::make_unique<Values>(m_v);
    else
        m_backup.reset();
}

void DrDbMlineStyle::RestoreBackup() {
    if (!m_backup) return;
    RestoreSnapshot();
    m_v = *m_backup;
    // A backup serves one restore; a second call finds none and does nothing.
    m_backup.reset();
}

// ---- Record bytes ----

bool DrDbMlineStyle::WriteToStream(CWvStream& stream) {
    // The order and width of these fields must match ReadFromStream. The lowest and highest
    // offsets and the sorting mark are not written, since reading ends with a sort that sets them
    // again.
    WriteBase(stream);
    stream.WriteInt32(m_v.styleColor);
    stream.WriteDouble(m_v.value1);
    stream.WriteDouble(m_v.value2);
    // The count is at most 16, so it fits in one byte.
    stream.WriteByte(uint8_t(m_v.count));
    for (int i = 0; i < m_v.count; ++i) {
        const Line& line = m_v.lines[i];
        stream.WriteInt32(line.color);
        WriteObjectId(stream, line.linetype ? line.linetype->m_id : 0);
        stream.WriteDouble(line.offset);
    }
    return !stream.HasError();
}

bool DrDbMlineStyle::ReadFromStream(CWvStream& stream) {
    m_selected = 0;
    if (!ReadBase(stream)) return false;
    // Read into a copy: a record that fails keeps its lines.
    Values v;
    v.styleColor = stream.ReadInt32();
    v.value1 = stream.ReadDouble();
    v.value2 = stream.ReadDouble();
    const int count = stream.ReadByte();
    // The writer never puts out more lines than a style holds.
    if (count > kMaxLines) stream.SetError();
    // Checked before the loop, so that a count from a failed read or one above 16 never indexes
    // the 16 lines.
    if (stream.HasError()) return false;
    DrDbSymbolTable* linetypes = LinetypeTable(GetDrawing());
    for (int i = 0; i < count; ++i) {
        Line& line = v.lines[i];
        line.color = stream.ReadInt32();
        const uint64_t id = ReadObjectId(stream);
        line.offset = stream.ReadDouble();
        if (stream.HasError()) return false;
        // Id 0 is a line without a linetype, as the writer puts it out.
        if (id != 0) {
            // Ids are resolved at once, so the linetype table must be filled before the styles are
            // read; an id it does not know fails the record.
            CWvObject* found = linetypes ? linetypes->FindById(id) : nullptr;
            if (!found) {
                stream.SetError();
                return false;
            }
            line.linetype = static_cast<DrDbTableRecord*>(found);
        }
    }
    v.count = count;
    m_v = v;
    // Restores the order and computes the limits, whatever order the lines had in the stream.
    SortLines();
    // Reached only by a record that was read completely.
    if (GetDrawing()) GetDrawing()->RaiseMaxIdRead(m_id);
    return true;
}

// ---- Properties ----

bool DrDbMlineStyle::GetPropValue(int id, DrPropValue& value) {
    const uint32_t flags = GetFlags();
    switch (id) {
    case kIdStandard: value.boolValue = (flags & kFlagStandard) != 0; return true;
    case kIdJoints: value.boolValue = (flags & kFlagJoints) != 0; return true;
    case kIdStartLine: value.boolValue = (flags & kFlagStartLine) != 0; return true;
    case kIdStartArc: value.boolValue = (flags & kFlagStartArc) != 0; return true;
    case kIdEndLine: value.boolValue = (flags & kFlagEndLine) != 0; return true;
    case kIdEndArc: value.boolValue = (flags & kFlagEndArc) != 0; return true;
    case kIdLineCount: value.intValue = m_v.count; return true;
    case kIdSelectedLine: value.intValue = m_selected; return true;
    // Without a selected line the three line properties give offset 0, a null linetype and the
    // by-block colour.
    case kIdLineOffset: value.doubleValue = GetLineOffset(kSelectedIndex); return true;
    case kIdLineLinetype: value.handleValue = GetLineLinetype(kSelectedIndex); return true;
    case kIdLineColor: {
        char16_t text[kColorTextCapacity];
        ColorToString(GetLineColor(kSelectedIndex), text, kColorTextCapacity);
        value.SetString(text);
        return true;
    }
    // Ids from kRecPropClassFirst on that have no case above are answered with false and not
    // passed to the base.
    default: return id < kRecPropClassFirst && GetBaseProp(id, value);
    }
}

bool DrDbMlineStyle::SetPropValue(int id, const DrPropValue& value) {
    switch (id) {
    case kIdJoints: SetJoints(value.boolValue); return true;
    case kIdStartLine: SetStartLine(value.boolValue); return true;
    case kIdStartArc: SetStartArc(value.boolValue); return true;
    case kIdEndLine: SetEndLine(value.boolValue); return true;
    case kIdEndArc: SetEndArc(value.boolValue); return true;
    case kIdSelectedLine: return SetSelectedLine(value.intValue);
    // This also marks the style for sorting, while the selection stays on the same index.
    case kIdLineOffset: return SetLineOffset(kSelectedIndex, value.doubleValue);
    case kIdLineLinetype:
        // A linetype of another drawing is refused here, so a property change cannot tie the style
        // to a foreign record.
        if (!IsLinetypeOf(GetDrawing(), value.handleValue)) return false;
        return SetLineLinetype(kSelectedIndex,
                               static_cast<DrDbTableRecord*>(static_cast<CWvObject*>(value.handleValue)));
    case kIdLineColor: return SetSelectedColorFromText(value.Text());
    case kRecPropName: {
        DrDrawing* drawing = GetDrawing();
        // A new name goes through the style table and not straight to the record. The dynamic_cast
        // turns a missing drawing or table into null, and the change is then refused.
        auto* table = dynamic_cast<DrDbStyleTable*>(drawing ? drawing->GetTable(kTableMlineStyle) : nullptr);
        return table && table->RenameRecord(this, value.Text());
    }
    default: return id < kRecPropClassFirst && SetBaseProp(id, value);
    }
}
