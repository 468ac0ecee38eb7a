// DrDbLinetypeTable: the drawing's linetype table, with the three standard
// records "Continuous", "ByBlock" and "ByLayer" and the reader of linetype
// files (*.lin).
#pragma once

#include <cstdint>

#include "database/tables/DrDbSymbolTable.h"

class DrDbLinetype;

class DrDbLinetypeTable : public DrDbSymbolTable {
public:
    explicit DrDbLinetypeTable(DrDrawing* drawing);
    ~DrDbLinetypeTable() override;

    // Creates the missing standard records; answers the new "ByLayer", or
    // null when it existed.
    DrDbLinetype* CreateStandard();
    // Null when a record of the name exists.
    DrDbLinetype* AddLinetype(const char16_t* name, const char16_t* definition, const char16_t* description);
    // The linetype named nameInFile of a linetype file, added as name.
    DrDbLinetype* LoadFromFile(const char16_t* name, const char16_t* fileName, const char16_t* nameInFile);
    DrDbLinetype* ImportLinetype(const DrDbLinetype& other);
    bool Rename(DrDbLinetype* record, const char16_t* name);
    // False when the record is not in the table.
    bool Delete(DrDbLinetype* record);
    void PurgeDeleted();
    DrDbLinetype* FindContinuous() const { return FindStandardKind(1); }
    DrDbLinetype* FindByBlock() const { return FindStandardKind(2); }
    DrDbLinetype* FindByLayer() const { return FindStandardKind(3); }
    void SetCurrent(DrDbLinetype* record);
    bool SetCurrentById(uint64_t id);
    bool SetCurrentBySerial(int64_t serial);
    // The linetype of the name.
    bool SetCurrentByName(const char16_t* name);
    DrDbLinetype* AddEmpty();
    void Clear();

private:
    DrDbLinetype* FindStandardKind(uint32_t kind) const;
};
