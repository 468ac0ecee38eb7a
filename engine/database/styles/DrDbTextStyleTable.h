// DrDbTextStyleTable: the drawing's text-style table, with the standard
// style "Standard".
#pragma once

#include <cstdint>

#include "database/tables/DrDbSymbolTable.h"

class DrDbTextStyle;

class DrDbTextStyleTable : public DrDbSymbolTable {
public:
    static constexpr int kMaxDefaultNames = 99;

    explicit DrDbTextStyleTable(DrDrawing* drawing);
    ~DrDbTextStyleTable() override;

    // A new style, or null for a name in use or when "Style1" to "Style99"
    // are all taken (for an empty name).
    DrDbTextStyle* AddStyle(const char16_t* name, const char16_t* fontName, bool windowsFont);
    DrDbTextStyle* CreateStandardStyle();
    DrDbTextStyle* AddBlankStyle();
    DrDbTextStyle* ImportStyle(const DrDbTextStyle& source);
    // False for a null name, a standard style or a name in use (its own name
    // included); an empty name changes nothing and answers true.
    bool RenameStyle(DrDbTextStyle* style, const char16_t* name);
    bool DeleteStyle(DrDbTextStyle* style) ;
    void PurgeDeleted();
    void ClearAll();
    void UpdateAllFonts();

    DrDbTextStyle* SetCurrent(DrDbTextStyle* style);
    // The text style of the name.
    bool SetCurrentByName(const char16_t* name);
    bool SetCurrentById(uint64_t id);
    bool SetCurrentBySerial(int64_t serial);
    DrDbTextStyle* FindStandard() const;
};
