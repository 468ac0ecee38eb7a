// DrTableType: the kind of a symbol table and of its records, kept in the
// type code of every table record.
#pragma once

#include <cstdint>

enum DrTableType : int32_t {
    kTableLayer = 1,
    kTableLinetype = 2,
    kTableTextStyle = 3,
    kTableDimStyle = 4,
    kTablePntStyle = 5,
    kTableImage = 6,
    kTableMlineStyle = 8,
    kTableFilling = 9,
    kTableBlock = 10,
};

// Class tag of every table record; the API recognises a record handle by it.
constexpr uint16_t kTableRecordTag = 2009;
