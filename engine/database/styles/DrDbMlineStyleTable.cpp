// DrDbMlineStyleTable: adders, import and the table-wide walks.
#include "database/styles/DrDbMlineStyleTable.h"

#include "database/styles/DrDbMlineStyle.h"
#include "database/drawing/DrDrawing.h"
#include "database/tables/DrTableType.h"

namespace {

// The loop steps to the next record only after fn returns, so fn must not delete or unlink the
// style it is given. The cast is unchecked and relies on the table holding multiline styles only.
template <class Fn>
void ForEachStyle(const DrDbSymbolTable& table, Fn fn) {
    for (DrDbTableRecord* r = table.GetFirstRecord(); r; r = DrDbSymbolTable::NextRecord(r))
        fn(*static_cast<DrDbMlineStyle*>(r));
}

}  // namespace

DrDbMlineStyleTable::DrDbMlineStyleTable(DrDrawing* drawing) : DrDbStyleTable(drawing, kTableMlineStyle) {}

DrDbMlineStyle* DrDbMlineStyleTable::AddStyle(const char16_t* name) {
    char16_t chosen[DrDbTableRecord::kNameCapacity];
    // The name is settled before the style is allocated, so a refused name leaves nothing to undo.
    if (!ChooseStyleName(name, chosen)) return nullptr;
    auto* style = new DrDbMlineStyle(GetDrawing());
    AppendRecord(style);
    if (GetDrawing()) style->SetId(GetDrawing()->NewId());
    style->ResetToDefaultLines();
    style->SetName(chosen);
    return style;
}

DrDbMlineStyle* DrDbMlineStyleTable::AddBlankStyle() {
    auto* style = new DrDbMlineStyle(GetDrawing());
    Add(style);
    return style;
}

DrDbMlineStyle* DrDbMlineStyleTable::ImportStyle(const DrDbMlineStyle* source) {
    if (!source) return nullptr;
    // A style already here under that name is returned as it stands, so its lines can differ from
    // the source's.
    if (DrDbTableRecord* same = FindByName(source->GetName())) return static_cast<DrDbMlineStyle*>(same);
    DrDbMlineStyle* style = AddStyle(source->GetName());
    if (!style) return nullptr;
    style->CopyFrom(*source);
    // Mapping and sorting work on the copied lines, so both must follow CopyFrom.
    style->MapLinetypesToDrawing();
    style->SortLines();
    return style;
}

bool DrDbMlineStyleTable::RenameStyle(DrDbMlineStyle* style, const char16_t* name) {
    // The membership test comes first, so a style of another table is never passed on to
    // RenameRecord.
    return Contains(style) && RenameRecord(style, name);
}

void DrDbMlineStyleTable::SortAllLines() {
    ForEachStyle(*this, [](DrDbMlineStyle& s) { s.SortLines(); });
}

void DrDbMlineStyleTable::SaveAllBackups(bool keep) {
    ForEachStyle(*this, [keep](DrDbMlineStyle& s) { s.SaveBackup(keep); });
}

void DrDbMlineStyleTable::RestoreAllBackups() {
    ForEachStyle(*this, [](DrDbMlineStyle& s) { s.RestoreBackup(); });
}

DrDbMlineStyle* DrDbMlineStyleTable::GetCurrentStyle() const {
    return static_cast<DrDbMlineStyle*>(GetCurrentRecord());
}
