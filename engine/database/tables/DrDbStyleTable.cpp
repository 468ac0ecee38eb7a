// DrDbStyleTable: shared operations of the style and image tables.
#include "database/tables/DrDbStyleTable.h"

#include "database/tables/DrDbTableRecord.h"
#include "database/tables/DrTableNames.h"
#include "database/tables/RecordCompare.h"

DrDbTableRecord* DrDbStyleTable::SetCurrent(DrDbTableRecord* record) {
    // A record of another table must not become current here: RemoveCurrentFirst replaces the
    // current record only when it is deleted through this table.
    if (!record || !Contains(record)) return nullptr;
    SetCurrentRecord(record);
    return record;
}

bool DrDbStyleTable::SetCurrentByName(const char16_t* name) {
    DrDbTableRecord* record = FindByName(name);
    if (!record) return false;
    SetCurrentRecord(record);
    return true;
}

bool DrDbStyleTable::SetCurrentById(uint64_t id) {
    // Id 0 stands for no record and is refused without a search.
    CWvObject* record = id ? FindById(id) : nullptr;
    if (!record) return false;
    SetCurrentRecord(static_cast<DrDbTableRecord*>(record));
    return true;
}

bool DrDbStyleTable::SetCurrentBySerial(int64_t serial) {
    DrDbTableRecord* record = FindBySerial(serial);
    if (!record) return false;
    SetCurrentRecord(record);
    return true;
}

DrDbTableRecord* DrDbStyleTable::FindStandard() const {
    for (DrDbTableRecord* r = GetFirstRecord(); r; r = NextRecord(r))
        if (r->IsStandard()) return r;
    return nullptr;
}

void DrDbStyleTable::ClearAll() {
    // The current record is cleared before the records go. The sorted index holds bare pointers,
    // so it is rebuilt at once and stops naming deleted records.
    SetCurrentRecord(nullptr);
    RemoveAll();
    BuildSortedIndex();
}

void DrDbStyleTable::AppendRecord(DrDbTableRecord* record) {
    Add(record);
    if (!GetCurrentRecord()) SetCurrentRecord(record);
}

bool DrDbStyleTable::ChooseStyleName(const char16_t* name, char16_t* out) const {
    if (!name || !name[0]) return MakeDefaultStyleName(*this, out);
    // The copy comes first because the cut name is the one that must be free: a name of 300
    // characters is checked by its first 255.
    CopyRecordText(out, DrDbTableRecord::kNameCapacity, name);
    return !TableHasName(*this, out);
}

bool DrDbStyleTable::RenameRecord(DrDbTableRecord* record, const char16_t* name) {
    if (!record || !name || record->IsStandard()) return false;
    if (!name[0]) return true;
    // The record's own name counts as taken, so a rename that only changes the case of letters is
    // refused.
    if (TableHasName(*this, name) || NamesEqualNoCase(record->GetName(), name)) return false;
    record->SetName(name);
    return true;
}
