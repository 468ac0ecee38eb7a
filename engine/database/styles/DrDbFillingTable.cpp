/*
 * Creates, imports and renames the fillings of a drawing. New fillings go through AddFilling,
 * which settles the name before it allocates, then adds the record and gives it an id and name.
 * ImportFilling and AddDefaultFilling build on it and so share its refusal of a name in use.
 */
#include "database/styles/DrDbFillingTable.h"

#include "base/CWvLangTable.h"
#include "database/styles/DrDbFilling.h"
#include "database/drawing/DrDrawing.h"
#include "database/tables/DrTableNames.h"
#include "database/tables/DrTableType.h"

DrDbFillingTable::DrDbFillingTable(DrDrawing* drawing) : DrDbSymbolTable(drawing, kTableFilling) {}

DrDbFillingTable::~DrDbFillingTable() = default;

DrDbFilling* DrDbFillingTable::AddFilling(const char16_t* name, int32_t kind) {
    char16_t text[DrDbTableRecord::kNameCapacity];
    if (!ChooseNewRecordName(*this, name, u"HatchStyle", kMaxDefaultNames, text)) return nullptr;
    auto* filling = new DrDbFilling(GetDrawing(), kind);
    Add(filling);
    // The first filling added becomes the current one, while later ones leave the choice alone.
    if (!GetCurrentRecord()) SetCurrentRecord(filling);
    if (DrDrawing* d = GetDrawing()) filling->SetId(d->NewId());
    if (!filling->IsStandard()) filling->SetName(text);
    return filling;
}

DrDbFilling* DrDbFillingTable::AddDefaultFilling() {
    bool found = false;
    const char16_t* text = LangTable().GetText(u"FILL_DEFAULT", &found);
    // A missing or empty UI text falls back to "First".
    return AddFilling(found && text && text[0] ? text : u"First", 0);
}

DrDbFilling* DrDbFillingTable::ImportFilling(const DrDbFilling& source) {
    // An existing filling of that name is returned unchanged, even if its kind differs from the
    // source's.
    if (DrDbTableRecord* r = FindByName(source.GetName())) return static_cast<DrDbFilling*>(r);
    DrDbFilling* filling = AddFilling(source.GetName(), source.GetKind());
    // The fallback is itself null when the table is empty.
    if (!filling) return static_cast<DrDbFilling*>(GetFirstRecord());
    filling->CopyFrom(source);
    return filling;
}

// An empty name that matches no record returns true and changes nothing. For a filling of this
// table, its own present name is refused, because the lookup finds the filling itself.
bool DrDbFillingTable::RenameFilling(DrDbFilling* filling, const char16_t* name) {
    if (!filling || !name || filling->IsStandard() || FindByName(name)) return false;
    if (name[0]) filling->SetName(name);
    return true;
}

DrDbFilling* DrDbFillingTable::SetCurrent(DrDbFilling* filling) {
    if (filling) SetCurrentRecord(filling);
    return filling;
}
