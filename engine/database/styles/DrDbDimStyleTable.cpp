// DrDbDimStyleTable: adders, import and rename of dimension styles.
#include "database/styles/DrDbDimStyleTable.h"

#include "database/styles/DrDbDimStyle.h"
#include "database/drawing/DrDrawing.h"
#include "database/tables/DrTableType.h"

namespace {

// Gives null without a drawing, without a text style table, or when that table is empty.
DrDbTableRecord* FirstTextStyle(DrDrawing* drawing) {
    DrDbSymbolTable* table = drawing ? drawing->GetTable(kTableTextStyle) : nullptr;
    return table ? table->GetFirstRecord() : nullptr;
}

}  // namespace

DrDbDimStyleTable::DrDbDimStyleTable(DrDrawing* drawing) : DrDbStyleTable(drawing, kTableDimStyle) {}

// The name is settled before anything is allocated, so a refused name leaves the table as it was.
// A table without a drawing still gets its style, but with no new id and a null text style.
DrDbDimStyle* DrDbDimStyleTable::AddStyle(const char16_t* name) {
    char16_t chosen[DrDbTableRecord::kNameCapacity];
    if (!ChooseStyleName(name, chosen)) return nullptr;
    auto* style = new DrDbDimStyle(GetDrawing());
    AppendRecord(style);
    if (GetDrawing()) style->SetId(GetDrawing()->NewId());
    style->SetName(chosen);
    style->SetTextStyle(FirstTextStyle(GetDrawing()));
    return style;
}

DrDbDimStyle* DrDbDimStyleTable::CreateStandardStyle() {
    if (FindByName(u"Standard")) return nullptr;
    return AddStyle(u"Standard");
}

// Skips the name choice, the id and the text style that AddStyle sets, so the caller has to fill
// these in.
DrDbDimStyle* DrDbDimStyleTable::AddBlankStyle() {
    auto* style = new DrDbDimStyle(GetDrawing());
    Add(style);
    return style;
}

// A style already here under the source's name is returned as it stands; the source's values are
// not copied over it.
DrDbDimStyle* DrDbDimStyleTable::ImportStyle(const DrDbDimStyle* source) {
    if (!source) return nullptr;
    if (DrDbTableRecord* same = FindByName(source->GetName())) return static_cast<DrDbDimStyle*>(same);
    DrDbDimStyle* style = AddStyle(source->GetName());
    if (style) style->CopyFrom(*source);
    return style;
}

// Membership is tested first, so a style of another table is turned down before RenameRecord is
// reached.
bool DrDbDimStyleTable::RenameStyle(DrDbDimStyle* style, const char16_t* name) {
    return Contains(style) && RenameRecord(style, name);
}

bool DrDbDimStyleTable::DeleteStyle(DrDbDimStyle* style) { return DeleteRecord(style); }

// The downcast relies on this table holding nothing but DrDbDimStyle records; a null record stays
// null.
DrDbDimStyle* DrDbDimStyleTable::GetCurrentStyle() const {
    return static_cast<DrDbDimStyle*>(GetCurrentRecord());
}

DrDbDimStyle* DrDbDimStyleTable::FirstStyle() const { return static_cast<DrDbDimStyle*>(GetFirstRecord()); }
