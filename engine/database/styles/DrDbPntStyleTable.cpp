// DrDbPntStyleTable: adders, import, rename and purge of point styles.
#include "database/styles/DrDbPntStyleTable.h"

#include "database/styles/DrDbPntStyle.h"
#include "database/drawing/DrDrawing.h"
#include "database/props/DrPropValue.h"
#include "database/tables/DrTableType.h"

namespace {

// Tested on the flags of text-style records, which this code handles only as DrDbTableRecord.
constexpr uint32_t kTextStyleStandardFlag = 0x80;

// A number property of the record, or fallback.
double DoubleProp(DrDbTableRecord* record, int id, double fallback) {
    DrPropValue value;
    // Reading through the property interface spares this code the text-style class. A null record
    // or an id the record does not know gives the fallback.
    if (!record || !record->GetPropValue(id, value)) return fallback;
    return value.doubleValue;
}

}  // namespace

DrDbPntStyleTable::DrDbPntStyleTable(DrDrawing* drawing) : DrDbStyleTable(drawing, kTablePntStyle) {}

// The flag decides, not the name. Without a drawing or a text-style table the result is null,
// which the callers pass on as no text style.
DrDbTableRecord* DrDbPntStyleTable::FindStandardTextStyle() const {
    DrDbSymbolTable* styles = GetDrawing() ? GetDrawing()->GetTable(kTableTextStyle) : nullptr;
    if (!styles) return nullptr;
    for (DrDbTableRecord* r = styles->GetFirstRecord(); r; r = NextRecord(r))
        if (r->GetFlags() & kTextStyleStandardFlag) return r;
    return nullptr;
}

DrDbPntStyle* DrDbPntStyleTable::CreateStandard() {
    // AddStyle refuses to work on an empty table, so this call has to come before AddStyle,
    // AddSimple or an import that needs a new style.
    if (!IsEmpty()) return nullptr;
    DrDbTableRecord* textStyle = FindStandardTextStyle();
    const double height = DoubleProp(textStyle, kTextStyleHeightProp, 2.5);
    // The point style's own limits still apply to what is found: a text style's width factor of 15
    // exceeds the limit of 10, so the new style keeps 1.0.
    const double widthFactor = DoubleProp(textStyle, kTextStyleWidthFactorProp, 1.0);
    auto* style = new DrDbPntStyle(GetDrawing(), nullptr, 1.0, textStyle, height, widthFactor);
    AppendRecord(style);
    if (GetDrawing()) style->SetId(GetDrawing()->NewId());
    style->SetName(u"Standard");
    return style;
}

DrDbPntStyle* DrDbPntStyleTable::AddStyle(const char16_t* name, DrDbTableRecord* block, double blockScale,
                                          DrDbTableRecord* textStyle, double textHeight, double widthFactor) {
    if (IsEmpty()) return nullptr;
    char16_t chosen[DrDbTableRecord::kNameCapacity];
    if (!ChooseStyleName(name, chosen)) return nullptr;
    auto* style = new DrDbPntStyle(GetDrawing(), block, blockScale, textStyle, textHeight, widthFactor);
    AppendRecord(style);
    if (GetDrawing()) style->SetId(GetDrawing()->NewId());
    style->SetName(chosen);
    return style;
}

DrDbPntStyle* DrDbPntStyleTable::AddSimple(const char16_t* name, int32_t kind, double size) {
    DrDbPntStyle* style = AddStyle(name, nullptr, 1.0, FindStandardTextStyle(), 2.5, 1.0);
    if (!style) return nullptr;
    // The constructor took the kind and size from the drawing's settings; the caller's values
    // replace them here.
    style->SetKind(kind);
    style->SetSize(size);
    return style;
}

DrDbPntStyle* DrDbPntStyleTable::ImportStyle(const DrDbPntStyle* source) {
    if (!source) return nullptr;
    if (DrDbTableRecord* same = FindByName(source->GetName())) return static_cast<DrDbPntStyle*>(same);
    DrDrawing* drawing = GetDrawing();
    // A record that already belongs to this drawing is used directly, and one from elsewhere is
    // imported. Null stays null, so the new style simply has no such reference.
    auto bring = [drawing](DrDbTableRecord* record) -> DrDbTableRecord* {
        if (!record || !drawing) return nullptr;
        return record->GetDrawing() == drawing ? record : drawing->ImportRecord(record);
    };
    DrDbTableRecord* block = bring(source->GetBlock());
    DrDbTableRecord* textStyle = bring(source->GetTextStyle());
    DrDbPntStyle* style = AddStyle(source->GetName(), block, source->GetBlockScale(), textStyle,
                                   source->GetTextHeight(), source->GetWidthFactor());
    if (!style) return nullptr;
    // The has-bits follow the references actually held.
    const uint32_t refBits = DrDbPntStyle::kFlagHasBlock | DrDbPntStyle::kFlagHasTextStyle;
    // For example, source flags 0x3001 hold snap, block and text style. If only the block could be
    // brought over, the new style has 0x1000 of the two bits, and the result is 0x0001 | 0x1000 =
    // 0x1001.
    style->SetFlags((source->GetFlags() & ~refBits) | (style->GetFlags() & refBits));
    style->SetBlockScale(source->GetBlockScale());
    style->SetTextHeight(source->GetTextHeight());
    style->SetKind(source->GetKind());
    style->SetSize(source->GetSize());
    return style;
}

bool DrDbPntStyleTable::Rename(DrDbPntStyle* style, const char16_t* name) {
    return style && Contains(style) && RenameRecord(style, name);
}

void DrDbPntStyleTable::PurgeDeleted() {
    for (DrDbTableRecord* r = GetFirstRecord(); r;) {
        // The next record is fetched first, because r may no longer be usable once it has been
        // removed.
        DrDbTableRecord* next = NextRecord(r);
        if (r->IsDeleted()) RemoveCurrentFirst(r);
        r = next;
    }
}

DrDbPntStyle* DrDbPntStyleTable::First() const { return static_cast<DrDbPntStyle*>(GetFirstRecord()); }

DrDbPntStyle* DrDbPntStyleTable::AddEmpty() {
    // These values are placeholders: ReadFromStream resets or reads the scale, height and width
    // factor.
    auto* style = new DrDbPntStyle(GetDrawing(), nullptr, 1.0, nullptr, 1.0, 1.0);
    Add(style);
    return style;
}

bool DrDbPntStyleTable::Delete(DrDbPntStyle* style) { return DeleteRecord(style); }
