// DrDbPntStyleTable: a drawing's table of point styles with its current
// style; the standard style "Standard" must exist before others are added.
#pragma once

#include <cstdint>

#include "database/tables/DrDbStyleTable.h"

class DrDbPntStyle;

class DrDbPntStyleTable : public DrDbStyleTable {
public:
    // Property ids of a text style's height and width factor.
    static constexpr int kTextStyleHeightProp = 4177;
    static constexpr int kTextStyleWidthFactorProp = 4178;

    explicit DrDbPntStyleTable(DrDrawing* drawing);

    // Only on an empty table: "Standard" with no block, the standard text
    // style and its height and width factor; current; null otherwise.
    DrDbPntStyle* CreateStandard();
    // Null on an empty table, for a name in use or when no "Style%d" is free.
    DrDbPntStyle* AddStyle(const char16_t* name, DrDbTableRecord* block, double blockScale,
                           DrDbTableRecord* textStyle, double textHeight, double widthFactor);
    // AddStyle with no block, the standard text style, height 2.5 and width
    // factor 1, then the kind and size (0 stored as -1).
    DrDbPntStyle* AddSimple(const char16_t* name, int32_t kind, double size);
    // This table's style of the source's name; else a new one whose block
    // and text style are brought over from the source's drawing.
    DrDbPntStyle* ImportStyle(const DrDbPntStyle* source);
    bool Rename(DrDbPntStyle* style, const char16_t* name);
    bool Delete(DrDbPntStyle* style);
    // Deletes every record marked deleted; the first remaining record
    // becomes current when the current one went.
    void PurgeDeleted();
    DrDbPntStyle* First() const;
    // A nameless record without id (for readers).
    DrDbPntStyle* AddEmpty();
    void Clear() { ClearAll(); }

    // The first text style with the standard flag, or null.
    DrDbTableRecord* FindStandardTextStyle() const;
};
