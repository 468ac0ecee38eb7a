// DrDbMlineStyleTable: a drawing's table of multiline styles with its
// current style, the standard style, default names, imports and the
// dialog's backups.
#pragma once

#include "database/tables/DrDbStyleTable.h"

class DrDbMlineStyle;

class DrDbMlineStyleTable : public DrDbStyleTable {
public:
    explicit DrDbMlineStyleTable(DrDrawing* drawing);

    // A new style with the lines +1 and -1 (by layer, Continuous), named
    // name or the first free "Style%d"; null for a name in use or when no
    // default name is free.
    DrDbMlineStyle* AddStyle(const char16_t* name);
    DrDbMlineStyle* CreateStandardStyle() { return AddStyle(u"Standard"); }
    // A style made by the constructor, without name or id (for readers).
    DrDbMlineStyle* AddBlankStyle();
    // This table's style of the source's name; else a new one with the
    // source's flags, values and lines, their linetypes mapped to this
    // drawing.
    DrDbMlineStyle* ImportStyle(const DrDbMlineStyle* source);
    bool RenameStyle(DrDbMlineStyle* style, const char16_t* name);

    void SortAllLines();
    void SaveAllBackups(bool keep);
    void RestoreAllBackups();

    DrDbMlineStyle* GetCurrentStyle() const;
};
