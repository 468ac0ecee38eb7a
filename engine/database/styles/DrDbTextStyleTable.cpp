/*
 * Creates, finds, renames and removes the text styles of one drawing on top of the record list and
 * current record kept by DrDbSymbolTable. AddStyle and CreateStandardStyle share one order of
 * steps: link the style in, make it current if nothing is, give it an id when there is a drawing,
 * and set its name last. ImportStyle builds on AddStyle and then copies the settings over, while
 * the walks go through the list from the first record.
 */
#include "database/styles/DrDbTextStyleTable.h"

#include "database/styles/DrDbTextStyle.h"
#include "database/drawing/DrDrawing.h"
#include "database/tables/DrTableNames.h"
#include "database/tables/DrTableType.h"

namespace {

// The cast is unchecked and holds only while nothing but text styles is put into this table.
DrDbTextStyle* AsStyle(CWvObject* o) { return static_cast<DrDbTextStyle*>(o); }

}  // namespace

DrDbTextStyleTable::DrDbTextStyleTable(DrDrawing* drawing) : DrDbSymbolTable(drawing, kTableTextStyle) {}

DrDbTextStyleTable::~DrDbTextStyleTable() = default;

DrDbTextStyle* DrDbTextStyleTable::AddStyle(const char16_t* name, const char16_t* fontName, bool windowsFont) {
    char16_t text[DrDbTableRecord::kNameCapacity];
    // The name is settled before the style is allocated, so a refused name leaves the table
    // untouched.
    if (!ChooseNewRecordName(*this, name, u"Style", kMaxDefaultNames, text)) return nullptr;
    auto* style = new DrDbTextStyle(GetDrawing(), fontName, windowsFont);
    Add(style);
    if (!GetCurrentRecord()) SetCurrentRecord(style);
    if (DrDrawing* d = GetDrawing()) style->SetId(d->NewId());
    style->SetName(text);
    return style;
}

DrDbTextStyle* DrDbTextStyleTable::CreateStandardStyle() {
    if (FindByName(u"Standard")) return nullptr;
    auto* style = new DrDbTextStyle(GetDrawing());
    Add(style);
    if (!GetCurrentRecord()) SetCurrentRecord(style);
    if (DrDrawing* d = GetDrawing()) style->SetId(d->NewId());
    style->SetName(u"Standard");
    return style;
}

// Sets no id or name and leaves the current record alone, unlike the other two creators.
DrDbTextStyle* DrDbTextStyleTable::AddBlankStyle() {
    auto* style = new DrDbTextStyle(GetDrawing());
    Add(style);
    return style;
}

DrDbTextStyle* DrDbTextStyleTable::ImportStyle(const DrDbTextStyle& source) {
    // A style of the same name wins: it is returned unchanged, and the source's settings are not
    // merged into it.
    if (DrDbTableRecord* r = FindByName(source.GetName())) return AsStyle(r);
    DrDbTextStyle* style = AddStyle(source.GetName(), source.GetFontName(), source.IsWindowsFont());
    if (!style) return nullptr;
    style->CopyFrom(source);  // the name is not copied; CopyFrom reloads the font
    return style;
}

bool DrDbTextStyleTable::RenameStyle(DrDbTextStyle* style, const char16_t* name) {
    if (!style || !name || style->IsStandard() || FindByName(name)) return false;
    if (name[0]) style->SetName(name);
    return true;
}

bool DrDbTextStyleTable::DeleteStyle(DrDbTextStyle* style) { return RemoveCurrentFirst(style); }

void DrDbTextStyleTable::PurgeDeleted() {
    for (DrDbTableRecord* r = GetFirstRecord(); r;) {
        // The successor is fetched first because r may no longer be linked after the removal.
        DrDbTableRecord* next = NextRecord(r);
        if (r->IsDeleted()) RemoveCurrentFirst(r);
        r = next;
    }
}

void DrDbTextStyleTable::ClearAll() {
    RemoveAll();
    SetCurrentRecord(nullptr);
    BuildSortedIndex();
}

void DrDbTextStyleTable::UpdateAllFonts() {
    // All fonts are reloaded before the first face is measured, and the second pass measures only
    // TrueType styles.
    for (DrDbTableRecord* r = GetFirstRecord(); r; r = NextRecord(r)) AsStyle(r)->UpdateFont();
    for (DrDbTableRecord* r = GetFirstRecord(); r; r = NextRecord(r))
        if (AsStyle(r)->IsWindowsFont()) AsStyle(r)->UpdateWinFontMetrics();
}

DrDbTextStyle* DrDbTextStyleTable::SetCurrent(DrDbTextStyle* style) {
    if (style) SetCurrentRecord(style);
    return style;
}

bool DrDbTextStyleTable::SetCurrentByName(const char16_t* name) {
    DrDbTableRecord* r = FindByName(name);
    if (r) SetCurrentRecord(r);
    return r != nullptr;
}

bool DrDbTextStyleTable::SetCurrentById(uint64_t id) {
    CWvObject* o = FindById(id);
    if (o) SetCurrentRecord(AsStyle(o));
    return o != nullptr;
}

bool DrDbTextStyleTable::SetCurrentBySerial(int64_t serial) {
    DrDbTableRecord* r = FindBySerial(serial);
    if (r) SetCurrentRecord(r);
    return r != nullptr;
}

// Goes by the flag and not by the name; with several flagged styles the first in list order is
// returned.
DrDbTextStyle* DrDbTextStyleTable::FindStandard() const {
    for (DrDbTableRecord* r = GetFirstRecord(); r; r = NextRecord(r))
        if (r->GetFlags() & kTextStyleStandard) return AsStyle(r);
    return nullptr;
}
