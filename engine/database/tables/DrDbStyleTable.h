// DrDbStyleTable: the operations that the dimension-, multiline- and
// point-style tables and the image table share: choosing the current record
// by record, name, id or serial number, finding the standard record,
// deleting one record and clearing the table.
#pragma once

#include <cstdint>

#include "database/tables/DrDbSymbolTable.h"

class DrDbStyleTable : public DrDbSymbolTable {
public:
    using DrDbSymbolTable::DrDbSymbolTable;

    // Makes a record of this table current; answers it, or null (nothing
    // changes) for null or a record of another table.
    DrDbTableRecord* SetCurrent(DrDbTableRecord* record);
    // The first record bearing the name, ignoring case.
    bool SetCurrentByName(const char16_t* name);
    bool SetCurrentById(uint64_t id);
    bool SetCurrentBySerial(int64_t serial);
    // The first record whose IsStandard answers true.
    DrDbTableRecord* FindStandard() const;
    // Deletes the record; the first record becomes current when it was.
    bool DeleteRecord(DrDbTableRecord* record) { return RemoveCurrentFirst(record); }
    // Deletes every record; no current record.
    void ClearAll();
    // The rename rules of the style tables: refused for null, the standard
    // record and a name that a record bears (its own included); an empty
    // name changes nothing and answers true.
    bool RenameRecord(DrDbTableRecord* record, const char16_t* name);

protected:
    // Appends a new record, current when the table has none.
    void AppendRecord(DrDbTableRecord* record);
    // The name check of the adders: a given name is cut to 255 characters
    // and must be free; without one the first free "Style%d" is taken.
    // False when no name can be had. out holds 256 units.
    bool ChooseStyleName(const char16_t* name, char16_t* out) const;
};
