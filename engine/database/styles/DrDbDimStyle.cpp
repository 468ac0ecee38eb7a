// DrDbDimStyle: fields, arrowhead names, record bytes and properties of a
// dimension style.
#include "database/styles/DrDbDimStyle.h"

#include <cstring>

#include "base/CWvLangTable.h"
#include "base/CWvStream.h"
#include "base/ObjectId.h"
#include "base/TextHelpers.h"
#include "database/tables/DrDbStyleTable.h"
#include "database/drawing/DrDrawing.h"
#include "database/props/DrPropValue.h"
#include "database/tables/DrTableNames.h"
#include "database/tables/DrTableType.h"
#include "database/tables/RecordCompare.h"

namespace {

// Keeps the values of a dimension style in one struct, m_v, and serves them through setters, by
// property id and as record bytes. Property calls first treat ids that need a rule, then search
// two tables of member pointers, and pass remaining ids below 4100 to the base record. Writing
// mirrors reading, and a read fills a separate copy that replaces m_v only after the text style is
// resolved. The text style is a pointer outside m_v, so defaults and plain value copies do not
// touch it. The style being edited by the dialog is one pointer shared by the whole process.
struct ArrowKind {
    const char16_t* name;
    // Looked up in the language table by ArrowKindText; the text below is used when the key has no
    // entry there.
    const char16_t* key;
    const char16_t* text;
};

// The row index is the arrow kind, and kinds are written to drawing files as numbers, so rows must
// keep their places. Row 0 has an empty name, which is why an empty name and kind 0 stand for each
// other.
constexpr ArrowKind kArrowKinds[DrDbDimStyle::kArrowKindCount] = {
    {u"", u"DIMS_ARR_0", u"Closed filled"},
    {u"_CLOSEDBLANK", u"DIMS_ARR_1", u"Closed blank"},
    {u"_CLOSED", u"DIMS_ARR_2", u"Closed"},
    {u"_DOT", u"DIMS_ARR_3", u"Dot"},
    {u"_ARCHTICK", u"DIMS_ARR_4", u"Architectural tick"},
    {u"_OBLIQUE", u"DIMS_ARR_5", u"Oblique"},
    {u"_OPEN", u"DIMS_ARR_6", u"Open"},
    {u"_ORIGIN", u"DIMS_ARR_7", u"Origin indicator"},
    {u"_ORIGIN2", u"DIMS_ARR_8", u"Origin indicator 2"},
    {u"_OPEN90", u"DIMS_ARR_9", u"Right angle"},
    {u"_OPEN30", u"DIMS_ARR_10", u"Open 30"},
    {u"_DOTSMALL", u"DIMS_ARR_11", u"Dot small"},
    {u"_DOTBLANK", u"DIMS_ARR_12", u"Dot blank"},
    {u"_SMALL", u"DIMS_ARR_13", u"Dot small blank"},
    {u"_BOXBLANK", u"DIMS_ARR_14", u"Box"},
    {u"_BOXFILLED", u"DIMS_ARR_15", u"Box filled"},
    {u"_DATUMBLANK", u"DIMS_ARR_16", u"Datum triangle"},
    {u"_DATUMFILLED", u"DIMS_ARR_17", u"Datum triangle filled"},
    {u"_INTEGRAL", u"DIMS_ARR_18", u"Integral"},
    {u"_NONE", u"DIMS_ARR_19", u"None"},
};

constexpr char16_t kStandardName[] = u"Standard";

// One pointer for the whole process, created empty on first use. It does not own the style; the
// destructor of the style clears it.
DrDbDimStyle*& DialogStyle() {
    static DrDbDimStyle* style = nullptr;
    return style;
}

// Arrow kinds travel as 8-byte object ids; the int32 kind is sign-extended
// so that every stored value comes back.
void WriteKind(CWvStream& stream, int32_t kind) { WriteObjectId(stream, uint64_t(int64_t(kind))); }
// Keeps the low 32 bits of the id, which undoes the sign extension: -1 is written as eight 0xFF
// bytes and comes back as -1.
int32_t ReadKind(CWvStream& stream) { return int32_t(ReadObjectId(stream)); }

// Reads and discards in chunks of at most 16 bytes, so 34 bytes go as 16, 16 and 2. Errors are
// left in the stream for the caller to check.
void Skip(CWvStream& stream, int bytes) {
    uint8_t scratch[16];
    while (bytes > 0) {
        const int n = bytes < int(sizeof scratch) ? bytes : int(sizeof scratch);
        stream.Read(scratch, uint64_t(n));
        bytes -= n;
    }
}

// A text style of this drawing: a table record of type 3 that its table
// holds.
bool IsTextStyleOf(const DrDrawing* drawing, const void* handle) {
    const auto* object = static_cast<const CWvObject*>(handle);
    // The order matters: null is ruled out before the object is examined, and the record check and
    // type come before the downcast below.
    if (!object || !DrDbTableRecord::IsTableRecord(object) || object->m_type != kTableTextStyle) return false;
    const auto* record = static_cast<const DrDbTableRecord*>(object);
    return record->GetDrawing() == drawing;
}

}  // namespace

DrDbDimStyle::DrDbDimStyle(DrDrawing* drawing) : DrDbTableRecord(drawing, kTableDimStyle) {}

DrDbDimStyle::~DrDbDimStyle() {
    // Without this, GetDialogStyle would hand out a dangling pointer after the edited style is
    // deleted.
    if (DialogStyle() == this) DialogStyle() = nullptr;
}

void DrDbDimStyle::OnRename(const char16_t* name) {
    // The bit is only ever added here, for any letter case of the name; taking another name does
    // not clear it.
    if (NamesEqualNoCase(name, kStandardName)) SetFlags(GetFlags() | kFlagStandard);
}

void DrDbDimStyle::ResetDefaults() { m_v = Values{}; }

void DrDbDimStyle::CopyFrom(const DrDbDimStyle& other) {
    // Copies values only, arrowheads included. The text style is resolved separately below because
    // a pointer into another drawing must not be kept.
    m_v = other.m_v;
    if (!other.m_textStyle) {
        m_textStyle = nullptr;
        return;
    }
    // Within one drawing the same text style record can be shared, so no lookup or import is
    // needed.
    if (other.GetDrawing() == GetDrawing()) {
        m_textStyle = other.m_textStyle;
        return;
    }
    DrDrawing* drawing = GetDrawing();
    DrDbSymbolTable* table = drawing ? drawing->GetTable(kTableTextStyle) : nullptr;
    DrDbTableRecord* same = table ? table->FindByName(other.m_textStyle->GetName()) : nullptr;
    // A style of the same name already in this drawing wins, even if its settings differ, and
    // import is the fallback. Without a drawing there is nowhere to import to and the pointer
    // becomes null.
    m_textStyle = same ? same : (drawing ? drawing->ImportRecord(other.m_textStyle) : nullptr);
}

bool DrDbDimStyle::SetTextStyleByName(const char16_t* name) {
    DrDrawing* drawing = GetDrawing();
    DrDbSymbolTable* table = drawing ? drawing->GetTable(kTableTextStyle) : nullptr;
    DrDbTableRecord* style = table ? table->FindByName(name) : nullptr;
    // The old text style stays in place when the drawing, its table or the name is missing.
    if (!style) return false;
    m_textStyle = style;
    return true;
}

bool DrDbDimStyle::ArrowKindFromName(const char16_t* name, int32_t& kind) {
    // A null or empty name is a valid spelling of kind 0, so the search below can start at row 1.
    // For an unknown name kind is left untouched.
    if (!name || !name[0]) {
        kind = 0;
        return true;
    }
    for (int32_t i = 1; i < kArrowKindCount; ++i)
        if (NamesEqualNoCase(name, kArrowKinds[i].name)) {
            kind = i;
            return true;
        }
    return false;
}

bool DrDbDimStyle::ArrowKindName(int32_t kind, const char16_t*& name) {
    // Leaves name untouched when the kind is out of range; NameOrEmpty relies on this to keep its
    // preset empty string.
    if (kind < 0 || kind >= kArrowKindCount) return false;
    name = kArrowKinds[kind].name;
    return true;
}

const char16_t* DrDbDimStyle::ArrowKindText(int32_t kind) {
    const ArrowKind& arrow = kArrowKinds[(kind >= 0 && kind < kArrowKindCount) ? kind : 0];
    bool found = false;
    // The found flag, not the returned text, decides whether the built-in English text is used.
    const char16_t* text = LangTable().GetText(arrow.key, &found);
    return found ? text : arrow.text;
}

const char16_t* DrDbDimStyle::NameOrEmpty(int32_t kind) {
    const char16_t* name = u"";
    ArrowKindName(kind, name);
    return name;
}

bool DrDbDimStyle::SetArrowByName(int32_t& arrow, const char16_t* name) {
    int32_t kind = 0;
    if (!ArrowKindFromName(name, kind)) return false;
    arrow = kind;
    return true;
}

bool DrDbDimStyle::Set4218(int32_t v) {
    m_v.value4218 = v;
    return true;
}
bool DrDbDimStyle::Set4219(int32_t v) {
    m_v.value4219 = v;
    return true;
}
bool DrDbDimStyle::Set4220(int32_t v) {
    m_v.value4220 = v;
    return true;
}
bool DrDbDimStyle::Set4228(int32_t v) {
    m_v.value4228 = v;
    return true;
}
bool DrDbDimStyle::Set4229(int32_t v) {
    m_v.value4229 = v;
    return true;
}

bool DrDbDimStyle::SetTextTemplate(const char16_t* text) {
    CopyRecordText(m_v.textTemplate, kTemplateCapacity, text);
    return true;
}

bool DrDbDimStyle::SetPrefixSuffixAnsi(const char* text) {
    // Emptied first so that a null text clears the template instead of leaving the old one.
    m_v.textTemplate[0] = 0;
    if (text) MultiByteToWideCodePage(text, m_v.textTemplate, kTemplateCapacity, 0);
    return true;
}

int DrDbDimStyle::SplitTextTemplate(char16_t* prefix, char16_t* suffix) const {
    // Example: "R<>mm" gives prefix "R" and suffix "mm" and answers 2. Anything between the two
    // marks is dropped. Without "<" the whole template is the prefix, and without a ">" after it
    // the suffix stays empty.
    const char16_t* t = m_v.textTemplate;
    size_t i = 0;
    size_t p = 0;
    for (; t[i] && t[i] != u'<'; ++i) prefix[p++] = t[i];
    prefix[p] = 0;
    size_t s = 0;
    if (t[i] == u'<') {
        while (t[i] && t[i] != u'>') ++i;
        // The loop above may also have stopped at the terminator; stepping past it would read
        // beyond the text.
        if (t[i] == u'>')
            for (++i; t[i]; ++i) suffix[s++] = t[i];
    }
    suffix[s] = 0;
    return int(s);
}

bool DrDbDimStyle::Rename(const char16_t* name) {
    DrDrawing* drawing = GetDrawing();
    auto* table = dynamic_cast<DrDbStyleTable*>(drawing ? drawing->GetTable(kTableDimStyle) : nullptr);
    // A style held by a table leaves the decision to that table, which can compare the name with
    // the other styles.
    if (table) return table->RenameRecord(this, name);
    // A style outside any table only has its own name to avoid.
    if (!name || IsStandard()) return false;
    // Tested after the standard check, so an empty name answers true for an ordinary style but
    // false for the standard one.
    if (!name[0]) return true;
    // The comparison ignores case, so changing only the letter case of the current name is refused
    // too.
    if (NamesEqualNoCase(GetName(), name)) return false;
    SetName(name);
    return true;
}

// Serves reading and writing by id alike, so a new integer field needs one row here to become a
// property. The arrowheads are listed for GetValue; the property methods catch their ids earlier.
const DrDbDimStyle::IntField DrDbDimStyle::kIntFields[] = {
    {kIdAngularPrecision, &Values::angularPrecision},
    {kIdAngularFormat, &Values::angularFormat},
    {kIdAngularFlags, &Values::angularFlags},
    {kIdFirstArrow, &Values::firstArrow},
    {kIdSecondArrow, &Values::secondArrow},
    {kIdValue4218, &Values::value4218},
    {kIdValue4219, &Values::value4219},
    {kIdValue4220, &Values::value4220},
    {kIdLinearPrecision, &Values::linearPrecision},
    {kIdDecimalSeparator, &Values::decimalSeparator},
    {kIdLeaderArrow, &Values::leaderArrow},
    {kIdValue4228, &Values::value4228},
    {kIdValue4229, &Values::value4229},
    {kIdVerticalPlacement, &Values::verticalPlacement},
    {kIdTextAlignment, &Values::textAlignment},
    {kIdLinearFormat, &Values::linearFormat},
    {kIdLinearFlags, &Values::linearFlags},
};

// An id belongs in only one of the two tables: the integer table is searched first and would hide
// a second entry here.
const DrDbDimStyle::DoubleField DrDbDimStyle::kDoubleFields[] = {
    {kIdArrowSize, &Values::arrowSize},
    {kIdCenterMark, &Values::centerMark},
    {kIdExtensionBeyond, &Values::extensionBeyond},
    {kIdExtensionOffset, &Values::extensionOffset},
    {kIdTextOffset, &Values::textOffset},
    {kIdMeasurementScale, &Values::measurementScale},
    {kIdRounding, &Values::rounding},
    {kIdOverallScale, &Values::overallScale},
    {kIdTextHeight, &Values::textHeight},
};

const int32_t* DrDbDimStyle::IntFieldOf(int id) const {
    for (const IntField& f : kIntFields)
        if (f.id == id) return &(m_v.*f.field);
    // Null means the id is not an integer field, which lets callers go on to the double table or
    // the base record.
    return nullptr;
}

int32_t* DrDbDimStyle::IntFieldOf(int id) {
    // Reuses the const search; casting const away is valid because this overload runs on a
    // non-const object.
    return const_cast<int32_t*>(static_cast<const DrDbDimStyle&>(*this).IntFieldOf(id));
}

double* DrDbDimStyle::DoubleFieldOf(int id) {
    for (const DoubleField& f : kDoubleFields)
        if (f.id == id) return &(m_v.*f.field);
    return nullptr;
}

int32_t DrDbDimStyle::GetValue(int id) const {
    const int32_t* field = IntFieldOf(id);
    // An unknown id and the id of a double field both answer 0, the same as a stored 0.
    return field ? *field : 0;
}

// ---- Record bytes ----

bool DrDbDimStyle::WriteToStream(CWvStream& stream) {
    // ReadFromStream starts with ReadBase, so the base part must come first. The fields that
    // follow must keep the order and widths of ReadCurrentLayout; a field added on one side only
    // shifts everything after it.
    WriteBase(stream);
    // Integers are narrowed to 16 bits, and some below to one byte, so a value comes back
    // unchanged only if it fits the width used here.
    stream.WriteInt16(int16_t(m_v.angularPrecision));
    stream.WriteDouble(m_v.arrowSize);
    stream.WriteInt16(int16_t(m_v.angularFormat));
    stream.WriteInt16(int16_t(m_v.angularFlags));
    stream.WriteDouble(m_v.centerMark);
    stream.WriteInt16(int16_t(m_v.value4218));
    stream.WriteInt16(int16_t(m_v.value4219));
    stream.WriteInt16(int16_t(m_v.value4220));
    stream.WriteInt16(int16_t(m_v.linearPrecision));
    stream.WriteInt16(int16_t(m_v.decimalSeparator));
    stream.WriteDouble(m_v.extensionBeyond);
    stream.WriteDouble(m_v.extensionOffset);
    stream.WriteDouble(m_v.textOffset);
    stream.WriteDouble(m_v.measurementScale);
    stream.WriteInt16(int16_t(m_v.value4228));
    stream.WriteInt16(int16_t(m_v.value4229));
    stream.WriteString(m_v.textTemplate);
    stream.WriteDouble(m_v.rounding);
    stream.WriteDouble(m_v.overallScale);
    stream.WriteByte(uint8_t(m_v.verticalPlacement));
    stream.WriteByte(uint8_t(m_v.textAlignment));
    stream.WriteDouble(m_v.textHeight);
    stream.WriteInt16(int16_t(m_v.linearFormat));
    stream.WriteByte(uint8_t(m_v.linearFlags));
    // The three arrow kinds and the text style id close the record after the layout's own fields,
    // because ReadFromStream reads them for both layouts.
    WriteKind(stream, m_v.firstArrow);
    WriteKind(stream, m_v.secondArrow);
    WriteKind(stream, m_v.leaderArrow);
    // Id 0 stands for no text style; on reading it resolves to the first record of the text style
    // table.
    WriteObjectId(stream, m_textStyle ? m_textStyle->m_id : 0);
    return !stream.HasError();
}

void DrDbDimStyle::ReadCurrentLayout(CWvStream& stream, Values& v) {
    // Reads into the caller's copy without checking for errors; ReadFromStream tests the stream
    // once after the whole record.
    v.angularPrecision = stream.ReadInt16();
    v.arrowSize = stream.ReadDouble();
    v.angularFormat = stream.ReadInt16();
    v.angularFlags = stream.ReadInt16();
    v.centerMark = stream.ReadDouble();
    v.value4218 = stream.ReadInt16();
    v.value4219 = stream.ReadInt16();
    v.value4220 = stream.ReadInt16();
    v.linearPrecision = stream.ReadInt16();
    v.decimalSeparator = stream.ReadInt16();
    v.extensionBeyond = stream.ReadDouble();
    v.extensionOffset = stream.ReadDouble();
    v.textOffset = stream.ReadDouble();
    v.measurementScale = stream.ReadDouble();
    v.value4228 = stream.ReadInt16();
    v.value4229 = stream.ReadInt16();
    // The template holds 15 characters, which is all the writer ever puts
    // out; a longer count is damage and fails the stream like any string
    // that does not fit its reader.
    stream.ReadString(v.textTemplate, kTemplateCapacity);
    v.rounding = stream.ReadDouble();
    v.overallScale = stream.ReadDouble();
    v.verticalPlacement = stream.ReadByte();
    v.textAlignment = stream.ReadByte();
    v.textHeight = stream.ReadDouble();
    v.linearFormat = stream.ReadInt16();
    v.linearFlags = stream.ReadByte();
}

void DrDbDimStyle::ReadOlderLayout(CWvStream& stream, Values& v) {
    // Fills the same fields as the current layout, but in the older order. Each Skip passes over
    // bytes that have no field here, written as a sum of item sizes; the first is 1+1+8+8+16 = 34
    // bytes. A wrong sum would misplace every later read.
    v.angularPrecision = stream.ReadInt16();
    Skip(stream, 1 + 1 + 8 + 8 + 16);
    v.arrowSize = stream.ReadDouble();
    v.angularFlags = stream.ReadInt16();
    v.centerMark = stream.ReadDouble();
    v.value4218 = stream.ReadInt16();
    v.value4219 = stream.ReadInt16();
    v.value4220 = stream.ReadInt16();
    Skip(stream, 8 + 8);
    v.extensionBeyond = stream.ReadDouble();
    v.extensionOffset = stream.ReadDouble();
    v.textOffset = stream.ReadDouble();
    v.measurementScale = stream.ReadDouble();
    Skip(stream, 1);
    // One byte longer than what is read and zeroed, so text that fills all 16 bytes still ends in
    // a terminator.
    char ansi[kTemplateCapacity + 1] = {};
    stream.Read(ansi, kTemplateCapacity);
    v.textTemplate[0] = 0;
    // After a failed read the buffer is not converted and the template stays empty.
    if (!stream.HasError()) MultiByteToWideCodePage(ansi, v.textTemplate, kTemplateCapacity, 0);
    v.rounding = stream.ReadDouble();
    Skip(stream, 1);
    v.overallScale = stream.ReadDouble();
    Skip(stream, 1 + 1 + 8);
    v.textAlignment = stream.ReadByte();
    Skip(stream, 8 + 1 + 1 + 1 + 8 + 8);
    v.textHeight = stream.ReadDouble();
    Skip(stream, 8 + 1);
    v.verticalPlacement = stream.ReadByte();
    Skip(stream, 1);
    v.linearFlags = stream.ReadByte();
    Skip(stream, 2 + 1 + 2 + 1);
    v.angularFormat = stream.ReadInt16();
    v.linearPrecision = stream.ReadInt16();
    Skip(stream, 4 + 2 + 1 + 1);
    v.linearFormat = stream.ReadInt16();
    Skip(stream, 1 + 2);
    v.decimalSeparator = stream.ReadInt16();
    Skip(stream, 2);
    v.value4228 = stream.ReadInt16();
    v.value4229 = stream.ReadInt16();
}

bool DrDbDimStyle::ReadFromStream(CWvStream& stream) {
    if (!ReadBase(stream)) return false;
    // Everything is read into a copy first: a record that fails keeps its
    // fields and reports no id to the drawing.
    Values v;
    const int32_t version = stream.m_fileVersion;
    // Versions 42 to 59 take the older layout; 60 and up, and also anything below 42, take the
    // current one.
    if (version >= kVersionFirstDimStyles && version < kVersionCurrentLayout)
        ReadOlderLayout(stream, v);
    else
        ReadCurrentLayout(stream, v);
    v.firstArrow = ReadKind(stream);
    v.secondArrow = ReadKind(stream);
    v.leaderArrow = ReadKind(stream);
    const uint64_t textStyleId = ReadObjectId(stream);
    // Tested before the id is used, so a truncated record does not start a lookup with a
    // meaningless id.
    if (stream.HasError()) return false;

    DrDrawing* drawing = GetDrawing();
    // The id is resolved at once, so the text styles must already be loaded when dimension styles
    // are read.
    DrDbSymbolTable* table = drawing ? drawing->GetTable(kTableTextStyle) : nullptr;
    DrDbTableRecord* textStyle = nullptr;
    if (textStyleId == 0) {
        // A record without a text style gets the table's first one, or null when there is no
        // table.
        textStyle = table ? table->GetFirstRecord() : nullptr;
    } else {
        CWvObject* found = table ? table->FindById(textStyleId) : nullptr;
        // A nonzero id that cannot be resolved fails the record and marks the stream, so the
        // caller sees the error there as well. This includes a style without a drawing.
        if (!found) {
            stream.SetError();
            return false;
        }
        textStyle = static_cast<DrDbTableRecord*>(found);
    }
    // No failure is possible from here on, so values, text style and the reported id change
    // together.
    m_v = v;
    m_textStyle = textStyle;
    if (drawing) drawing->RaiseMaxIdRead(m_id);
    return true;
}

// ---- Properties ----

bool DrDbDimStyle::GetPropValue(int id, DrPropValue& value) {
    // The ids handled here need more than a plain field: a flag, a name beside the number, or
    // text. They must be caught before the table search, which would return an arrowhead without
    // its name.
    switch (id) {
    case kIdStandard: value.boolValue = IsStandard(); return true;
    case kIdFirstArrow:
    case kIdSecondArrow:
    case kIdLeaderArrow:
        value.intValue = GetValue(id);
        // Both forms are filled, so a caller can use the number or the name. A kind outside 0 to
        // 19 keeps its number and gets an empty name.
        value.SetString(NameOrEmpty(value.intValue));
        return true;
    case kIdTextTemplate: value.SetString(m_v.textTemplate); return true;
    case kIdTextStyle:
        value.handleValue = m_textStyle;
        value.SetString(m_textStyle ? m_textStyle->GetName() : u"");
        return true;
    default: break;
    }
    if (const int32_t* field = IntFieldOf(id)) {
        value.intValue = *field;
        return true;
    }
    if (const double* field = DoubleFieldOf(id)) {
        value.doubleValue = *field;
        return true;
    }
    // Ids from 4100 up that matched nothing are refused without asking the base; the name, 4002,
    // is read through it.
    return id < 4100 && GetBaseProp(id, value);
}

bool DrDbDimStyle::SetArrowProp(int32_t& arrow, const DrPropValue& value) {
    // A number is stored as given, even outside 0 to 19, and ArrowKindText shows such a kind as
    // kind 0. A string must be a known name, otherwise the arrowhead keeps its kind.
    if (value.kind == kPropInt) {
        arrow = value.intValue;
        return true;
    }
    if (value.kind == kPropString) return SetArrowByName(arrow, value.Text());
    return false;
}

bool DrDbDimStyle::SetTextStyleProp(const DrPropValue& value) {
    if (value.kind == kPropHandle) {
        // The check precedes the cast and also refuses null and styles of other drawings, so a
        // text style cannot be cleared through this property.
        if (!IsTextStyleOf(GetDrawing(), value.handleValue)) return false;
        m_textStyle = static_cast<DrDbTableRecord*>(static_cast<CWvObject*>(value.handleValue));
        return true;
    }
    if (value.kind == kPropString) return SetTextStyleByName(value.Text());
    return false;
}

bool DrDbDimStyle::SetPropValue(int id, const DrPropValue& value) {
    // Arrow ids are also in the integer table, so they must be taken here; otherwise a value given
    // as a name would be stored from its integer member. The standard flag has no case and no
    // table row, and its id 4205 is above the base range, so setting it answers false.
    switch (id) {
    case kIdName: return Rename(value.Text());
    case kIdFirstArrow: return SetArrowProp(m_v.firstArrow, value);
    case kIdSecondArrow: return SetArrowProp(m_v.secondArrow, value);
    case kIdLeaderArrow: return SetArrowProp(m_v.leaderArrow, value);
    case kIdTextTemplate: return SetTextTemplate(value.Text());
    case kIdTextStyle: return SetTextStyleProp(value);
    default: break;
    }
    // Takes the integer member without looking at the value's kind, as the double branch does with
    // its own member; the caller must fill the one that suits the id.
    if (int32_t* field = IntFieldOf(id)) {
        *field = value.intValue;
        return true;
    }
    if (double* field = DoubleFieldOf(id)) {
        *field = value.doubleValue;
        return true;
    }
    return id < 4100 && SetBaseProp(id, value);
}

// ---- The dialog's style ----

void DrDbDimStyle::SetDialogStyle(DrDbDimStyle* style) { DialogStyle() = style; }
DrDbDimStyle* DrDbDimStyle::GetDialogStyle() { return DialogStyle(); }

bool DrDbDimStyle::IsDialogStyleCurrent() {
    DrDbDimStyle* style = DialogStyle();
    DrDrawing* drawing = style ? style->GetDrawing() : nullptr;
    DrDbSymbolTable* table = drawing ? drawing->GetTable(kTableDimStyle) : nullptr;
    // Without a dialog style or a drawing the table is null, so the answer is false and two null
    // pointers are never compared as equal.
    return table && table->GetCurrentRecord() == style;
}

bool DrDbDimStyle::SetDialogTextStyle(DrDbTableRecord* textStyle) {
    // With no dialog style set nothing is stored and the answer is still true, so the result does
    // not tell whether a style changed.
    if (DrDbDimStyle* style = DialogStyle()) style->SetTextStyle(textStyle);
    return true;
}
