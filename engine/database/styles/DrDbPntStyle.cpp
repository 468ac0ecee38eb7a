// DrDbPntStyle: references, setters, record bytes and properties of a point
// style.
#include "database/styles/DrDbPntStyle.h"

#include "base/CWvStream.h"
#include "base/ObjectId.h"
#include "database/tables/DrDbStyleTable.h"
#include "database/drawing/DrDrawing.h"
#include "database/drawing/DrDrawingSettings.h"
#include "database/props/DrPropValue.h"
#include "database/tables/DrTableType.h"
#include "database/tables/RecordCompare.h"
#include "database/tables/DrRecordPropIds.h"

namespace {

// The point style's own property ids.
enum : int {
    kIdStandard = 4265,
    kIdBlock = 4266,
    kIdBlockScale = 4267,
    kIdTextStyle = 4268,
    kIdTextHeight = 4269,
    kIdWidthFactor = 4270,
    kIdKind = 4271,
    kIdSize = 4272,
    kIdSnap = 4273,
    kIdFixed = 4274,
};

constexpr char16_t kStandardName[] = u"Standard";

DrDbSymbolTable* TableOf(DrDrawing* drawing, int32_t type) { return drawing ? drawing->GetTable(type) : nullptr; }

// A record of the type from this drawing's table, or null.
DrDbTableRecord* RecordOfDrawing(DrDrawing* drawing, int32_t type, void* handle) {
    // The handle carries no type, so each test prepares the next: null, then whether it is a table
    // record at all, then its type, and only then the cast and the drawing. A record of the right
    // type from another drawing is refused, since a style must not point into a foreign table.
    auto* object = static_cast<CWvObject*>(handle);
    if (!object || !DrDbTableRecord::IsTableRecord(object) || object->m_type != type) return nullptr;
    auto* record = static_cast<DrDbTableRecord*>(object);
    return record->GetDrawing() == drawing ? record : nullptr;
}

}  // namespace

DrDbPntStyle::DrDbPntStyle(DrDrawing* drawing, DrDbTableRecord* block, double blockScale,
                           DrDbTableRecord* textStyle, double textHeight, double widthFactor)
    : DrDbTableRecord(drawing, kTablePntStyle) {
    // The setters are used so that ids and has-bits follow the references and bad numbers leave
    // the member defaults: a text height of -1 leaves 2.5, a width factor of 20 leaves 1.0.
    SetBlock(block);
    SetBlockScale(blockScale);
    SetTextStyle(textStyle);
    SetTextHeight(textHeight);
    SetWidthFactor(widthFactor);
    // Without a drawing the kind stays 3 and the size -0.5.
    if (drawing) {
        m_kind = drawing->GetSettings().pointDisplayMode;
        m_size = drawing->GetSettings().pointSize;
    }
}

DrDbPntStyle::~DrDbPntStyle() = default;

void DrDbPntStyle::OnRename(const char16_t* name) {
    // The bit is only added here; a later rename to some other name does not take it away.
    if (NamesEqualNoCase(name, kStandardName)) SetFlags(GetFlags() | kFlagStandard);
}

void DrDbPntStyle::SetBlock(DrDbTableRecord* block) {
    // Pointer, id and has-bit change together. The has-bit decides whether the block part is
    // written to and read from a stream, so setting the pointer alone would lose the block on
    // saving.
    m_block = block;
    m_blockId = block ? block->m_id : 0;
    SetFlag(kFlagHasBlock, block != nullptr);
}

void DrDbPntStyle::SetTextStyle(DrDbTableRecord* textStyle) {
    m_textStyle = textStyle;
    m_textStyleId = textStyle ? textStyle->m_id : 0;
    SetFlag(kFlagHasTextStyle, textStyle != nullptr);
}

void DrDbPntStyle::SetBlockScale(double value) {
    // A negative scale is ignored and the old one stays; NaN fails the comparison and is ignored
    // too.
    if (value >= 0.0) m_blockScale = value;
}

void DrDbPntStyle::SetTextHeight(double value) {
    if (value >= 0.0) m_textHeight = value;
}

void DrDbPntStyle::SetWidthFactor(double value) {
    // Both limits are included: 0.1 and 10 are stored, while 10.5 leaves the former factor.
    if (value >= kMinWidthFactor && value <= kMaxWidthFactor) m_widthFactor = value;
}

bool DrDbPntStyle::SetBlockByName(const char16_t* name) {
    if (!name || !name[0]) {
        SetBlock(nullptr);
        return true;
    }
    DrDbSymbolTable* table = TableOf(GetDrawing(), kTableBlock);
    DrDbTableRecord* block = table ? table->FindByName(name) : nullptr;
    // An unknown name leaves the present block untouched; only an empty or null name clears it.
    if (!block) return false;
    SetBlock(block);
    return true;
}

bool DrDbPntStyle::SetTextStyleByName(const char16_t* name) {
    if (!name || !name[0]) {
        SetTextStyle(nullptr);
        return true;
    }
    DrDbSymbolTable* table = TableOf(GetDrawing(), kTableTextStyle);
    DrDbTableRecord* style = table ? table->FindByName(name) : nullptr;
    if (!style) return false;
    SetTextStyle(style);
    return true;
}

// Reading leaves just the ids, so this must run once the block and text-style tables are filled.
// Run too early, it finds nothing, and the setters then wipe the id and has-bit, so a second call
// cannot recover the reference.
void DrDbPntStyle::ResolveRefs() {
    auto find = [this](int32_t type, uint64_t id) -> DrDbTableRecord* {
        DrDbSymbolTable* table = TableOf(GetDrawing(), type);
        // Id 0 stands for no reference and is not looked up.
        CWvObject* found = (table && id) ? table->FindById(id) : nullptr;
        return static_cast<DrDbTableRecord*>(found);
    };
    SetBlock((GetFlags() & kFlagHasBlock) ? find(kTableBlock, m_blockId) : nullptr);
    SetTextStyle((GetFlags() & kFlagHasTextStyle) ? find(kTableTextStyle, m_textStyleId) : nullptr);
}

bool DrDbPntStyle::MakeCurrent() {
    if (DrDbSymbolTable* table = TableOf(GetDrawing(), kTablePntStyle))
        if (table->Contains(this)) table->SetCurrentRecord(this);
    return true;
}

bool DrDbPntStyle::IsCurrent() const {
    DrDbSymbolTable* table = TableOf(GetDrawing(), kTablePntStyle);
    return table && table->GetCurrentRecord() == this;
}

// ---- Record bytes ----

bool DrDbPntStyle::WriteToStream(CWvStream& stream) {
    WriteBase(stream);
    // ReadFromStream tests the same bits to know which parts follow, so the conditions and the
    // order of the fields here must stay in step with it.
    if (GetFlags() & kFlagHasBlock) {
        // The live record's id comes first, because it may have been given after SetBlock took its
        // copy. The stored id serves a style that was read but not yet resolved, whose pointer is
        // still null.
        WriteObjectId(stream, m_block ? m_block->m_id : m_blockId);
        stream.WriteDouble(m_blockScale);
    }
    if (GetFlags() & kFlagHasTextStyle) {
        WriteObjectId(stream, m_textStyle ? m_textStyle->m_id : m_textStyleId);
        stream.WriteDouble(m_textHeight);
        stream.WriteDouble(m_widthFactor);
    }
    // The kind takes 16 bits in the stream, so only values from -32768 to 32767 come back
    // unchanged.
    stream.WriteInt16(int16_t(m_kind));
    stream.WriteDouble(m_size);
    return !stream.HasError();
}

bool DrDbPntStyle::ReadFromStream(CWvStream& stream) {
    // The optional parts are skipped when their has-bits are clear, so the defaults are restored
    // first; otherwise an object read a second time would keep its old references and numbers.
    m_block = nullptr;
    m_blockId = 0;
    m_blockScale = 1.0;
    m_textStyle = nullptr;
    m_textStyleId = 0;
    m_textHeight = 2.5;
    m_widthFactor = 1.0;
    if (!ReadBase(stream)) return false;
    if (GetFlags() & kFlagHasBlock) {
        // Only the id is known at this point; m_block stays null until ResolveRefs.
        m_blockId = ReadObjectId(stream);
        m_blockScale = stream.ReadDouble();
    }
    if (GetFlags() & kFlagHasTextStyle) {
        m_textStyleId = ReadObjectId(stream);
        m_textHeight = stream.ReadDouble();
        m_widthFactor = stream.ReadDouble();
    }
    m_kind = stream.ReadInt16();
    m_size = stream.ReadDouble();
    // A failed read returns before its id is reported to the drawing.
    if (stream.HasError()) return false;
    if (GetDrawing()) GetDrawing()->RaiseMaxIdRead(m_id);
    return true;
}

// ---- Properties ----

bool DrDbPntStyle::GetPropValue(int id, DrPropValue& value) {
    switch (id) {
    case kIdStandard: value.boolValue = IsStandard(); return true;
    case kIdBlock:
        // The name and the pointer are both filled in, so a caller can use either; no block gives
        // an empty text and a null handle.
        value.SetString(m_block ? m_block->GetName() : u"");
        value.handleValue = m_block;
        return true;
    case kIdBlockScale: value.doubleValue = m_blockScale; return true;
    case kIdTextStyle:
        value.SetString(m_textStyle ? m_textStyle->GetName() : u"");
        value.handleValue = m_textStyle;
        return true;
    case kIdTextHeight: value.doubleValue = m_textHeight; return true;
    case kIdWidthFactor: value.doubleValue = m_widthFactor; return true;
    case kIdKind: value.intValue = m_kind; return true;
    case kIdSize: value.doubleValue = m_size; return true;
    case kIdSnap: value.boolValue = IsSnap(); return true;
    case kIdFixed: value.boolValue = IsFixed(); return true;
    // Ids from kRecPropClassFirst up that have no case above fail here and are not offered to the
    // base record.
    default: return id < kRecPropClassFirst && GetBaseProp(id, value);
    }
}

// Shared by the block and the text style; the two member pointers say which reference is meant. A
// text value is looked up by name, a handle is checked and set directly, and a value of another
// kind is refused with nothing changed.
bool DrDbPntStyle::SetRefProp(const DrPropValue& value, int32_t tableType,
                              bool (DrDbPntStyle::*byName)(const char16_t*),
                              void (DrDbPntStyle::*set)(DrDbTableRecord*)) {
    if (value.kind == kPropString) return (this->*byName)(value.Text());
    if (value.kind != kPropHandle) return false;
    void* handle = value.handleValue;
    if (!handle) {
        (this->*set)(nullptr);
        return true;
    }
    DrDbTableRecord* record = RecordOfDrawing(GetDrawing(), tableType, handle);
    // A null handle has already cleared the reference above; a handle that fails the checks leaves
    // it as it was.
    if (!record) return false;
    (this->*set)(record);
    return true;
}

bool DrDbPntStyle::SetPropValue(int id, const DrPropValue& value) {
    switch (id) {
    case kRecPropName: {
        // GetTable hands back the general table type, while renaming goes through DrDbStyleTable,
        // hence the cast. A style without a drawing has no table and cannot be renamed this way.
        auto* table = dynamic_cast<DrDbStyleTable*>(TableOf(GetDrawing(), kTablePntStyle));
        return table && table->RenameRecord(this, value.Text());
    }
    case kIdBlock: return SetRefProp(value, kTableBlock, &DrDbPntStyle::SetBlockByName, &DrDbPntStyle::SetBlock);
    // True says that the id was handled; a scale below 0 is still ignored by the setter.
    case kIdBlockScale: SetBlockScale(value.doubleValue); return true;
    case kIdTextStyle:
        return SetRefProp(value, kTableTextStyle, &DrDbPntStyle::SetTextStyleByName, &DrDbPntStyle::SetTextStyle);
    case kIdTextHeight: SetTextHeight(value.doubleValue); return true;
    case kIdWidthFactor: SetWidthFactor(value.doubleValue); return true;
    case kIdKind: SetKind(value.intValue); return true;
    case kIdSize: SetSize(value.doubleValue); return true;
    case kIdSnap: SetSnap(value.boolValue); return true;
    case kIdFixed: SetFixed(value.boolValue); return true;
    default: return id < kRecPropClassFirst && SetBaseProp(id, value);
    }
}
