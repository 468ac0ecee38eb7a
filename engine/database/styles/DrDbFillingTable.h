// DrDbFillingTable: the drawing's filling table.
#pragma once

#include <cstdint>

#include "database/tables/DrDbSymbolTable.h"

class DrDbFilling;

class DrDbFillingTable : public DrDbSymbolTable {
public:
    static constexpr int kMaxDefaultNames = 99;

    explicit DrDbFillingTable(DrDrawing* drawing);
    ~DrDbFillingTable() override;

    // A new filling, or null for a name in use or when "HatchStyle1" to
    // "HatchStyle99" are all taken (for an empty name).
    DrDbFilling* AddFilling(const char16_t* name, int32_t kind);
    // The default filling of a new drawing (UI text "FILL_DEFAULT", kind 0).
    DrDbFilling* AddDefaultFilling();
    // This table's filling of the source's name, added when missing (base
    // part and kind copied); the first filling when the add fails.
    DrDbFilling* ImportFilling(const DrDbFilling& source);
    bool RenameFilling(DrDbFilling* filling, const char16_t* name);
    DrDbFilling* SetCurrent(DrDbFilling* filling);
};
