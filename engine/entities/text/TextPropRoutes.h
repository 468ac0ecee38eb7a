// The property routes the text classes share over their tables (declared in
// DrDbTextEntity.h).
#pragma once

#include <algorithm>
#include <span>

#include "database/drawing/DrDrawingSettings.h"
#include "database/entity/DrEntPropIds.h"
#include "entities/basic/DrPropTable.h"
#include "entities/text/DrDbTextEntity.h"
#include "entities/text/TextKit.h"

// Ids below kEntPropClassFirst belong to the base properties alone, so a false from there is final
// and the table is not tried. For other ids the class's own row handler goes first and hides a
// table entry with the same id.
template <class T, size_t N>
bool DrDbTextEntity::TextTableValue(T& t, const DrPropEntry<T> (&table)[N], int id, DrPropValue& value) {
    if (id < kEntPropClassFirst) return t.GetBaseProp(id, value);
    return t.GetTextRowValue(id, value) || PropTableGet(t, table, id, value);
}

template <class T, size_t N>
int DrDbTextEntity::TextTableSet(T& t, const DrPropEntry<T> (&table)[N], int id, const DrPropValue& value) {
    if (id < kEntPropClassFirst) return t.SetBaseProp(id, value);
    int done = 0;
    // A claimed row ends the search even when its result is 0, which is why the result travels in
    // done, apart from the return value.
    if (t.SetTextRowValue(id, value, done)) return done;
    // A negative table result becomes 0, so it counts as nothing done.
    return std::max(PropTableSet(t, table, id, value), 0);
}

template <class T, size_t N>
bool DrDbTextEntity::TextTableText(T& t, const DrPropEntry<T> (&table)[N], int id, std::span<const ScaleRow> scaleRows,
                                   char16_t* out, size_t capacity) {
    if (!out || capacity == 0) return false;
    if (t.GetTextRowText(id, out, capacity)) return true;
    const DrDrawingSettings& st = SettingsOf(t);
    // An id listed in scaleRows never reaches the table's own formatting.
    for (const ScaleRow& row : scaleRows)
        if (row.id == id) {
            TextLengthOrByStyle(st, row.byStyle, row.value, out, capacity);
            return true;
        }
    return PropTableText(t, table, id, st, out, capacity);
}

template <class T, size_t N>
bool DrDbTextEntity::TextTableParse(T& t, const DrPropEntry<T> (&table)[N], int id, const char16_t* text) {
    if (!text) return false;
    // A table result of 0 still counts as accepted here; only a negative one gives false.
    return t.SetTextRowText(id, text) || PropTableParse(t, table, id, SettingsOf(t), text) >= 0;
}

template <class T, size_t N>
bool DrDbTextEntity::TextTableRestore(T& t, const DrPropEntry<T> (&table)[N], int id, const DrUndoValue& value) {
    bool done = false;
    // For a claimed row done is the answer, even when it is false.
    return t.RestoreTextRow(id, value, done) ? done : PropTableRestore(t, table, id, value);
}
