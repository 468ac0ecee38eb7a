// DrDbDimStyleTable: a drawing's table of dimension styles with its current
// style, the standard style "Standard", default names and imports.
#pragma once

#include "database/tables/DrDbStyleTable.h"

class DrDbDimStyle;

class DrDbDimStyleTable : public DrDbStyleTable {
public:
    explicit DrDbDimStyleTable(DrDrawing* drawing);

    // A new style named name (or the first free "Style%d"), given the next
    // object id and the drawing's first text style; null for a name in use
    // or when no default name is free.
    DrDbDimStyle* AddStyle(const char16_t* name);
    // "Standard" with every default; null when a style bears that name.
    DrDbDimStyle* CreateStandardStyle();
    // A style made by the constructor, without name or id (for readers).
    DrDbDimStyle* AddBlankStyle();
    // This table's style of the source's name, made and copied when missing.
    DrDbDimStyle* ImportStyle(const DrDbDimStyle* source);
    bool RenameStyle(DrDbDimStyle* style, const char16_t* name);
    bool DeleteStyle(DrDbDimStyle* style);

    DrDbDimStyle* GetCurrentStyle() const;
    DrDbDimStyle* FirstStyle() const;
};
