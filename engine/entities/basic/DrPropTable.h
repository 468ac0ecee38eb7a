// An entity class's property table (the rows: database/props/DrPropTable.h):
// the text forms of the rows, and the entity routes. One list then serves the
// class's GetPropValue, SetPropValue, GetPropText, SetPropText and undo
// restore; what a class does differently for an id stays in its own code
// before it asks the table.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "database/entity/DrEntPropIds.h"
#include "database/props/DrPropTable.h"
#include "database/props/DrPropValue.h"
#include "entities/basic/DrBasicCreate.h"
#include "database/drawing/DrDrawingSettings.h"
#include "entities/basic/DrTableEntity.h"

struct DrDrawingSettings;

// The text of a value by its form; false for a form without a text.
bool PropFormText(const DrDrawingSettings& s, DrPropForm form, double value, char16_t* out, size_t capacity);
double PropFormParse(const DrDrawingSettings& s, DrPropForm form, const char16_t* text);

// GetPropText through the table: false when the id has no shown row.
template <class E, size_t N>
bool PropTableText(E& e, const DrPropEntry<E> (&table)[N], int id, const DrDrawingSettings& s, char16_t* out,
                   size_t capacity) {
    const DrPropEntry<E>* row = FindPropEntry(table, id);
    if (!row || (row->flags & (kPropRowNoText | kPropRowNoShow))) return false;
    return PropFormText(s, row->form, PropRowValue(*row, e), out, capacity);
}

// SetPropText through the table: -1 when the id has no row that takes
// text, otherwise the setter's answer.
template <class E, size_t N>
int PropTableParse(E& e, const DrPropEntry<E> (&table)[N], int id, const DrDrawingSettings& s,
                   const char16_t* text) {
    const DrPropEntry<E>* row = FindPropEntry(table, id);
    if (!row || !row->set || (row->flags & (kPropRowNoText | kPropRowNoParse))) return -1;
    return row->set(e, PropFormParse(s, row->form, text));
}

// The entity routes of a class whose numeric properties are its table: ids
// below the class range are the common entity properties, texts follow the
// drawing's unit settings.
template <class E, size_t N>
bool EntTableGetValue(E& e, const DrPropEntry<E> (&table)[N], int id, DrPropValue& value) {
    return id < kEntPropClassFirst ? e.GetBaseProp(id, value) : PropTableGet(e, table, id, value);
}
template <class E, size_t N>
int EntTableSetValue(E& e, const DrPropEntry<E> (&table)[N], int id, const DrPropValue& value) {
    return id < kEntPropClassFirst ? e.SetBaseProp(id, value) : std::max(PropTableSet(e, table, id, value), 0);
}
template <class E, size_t N>
bool EntTableText(E& e, const DrPropEntry<E> (&table)[N], int id, char16_t* out, size_t capacity) {
    return out && capacity && PropTableText(e, table, id, SettingsOf(e), out, capacity);
}
template <class E, size_t N>
bool EntTableParse(E& e, const DrPropEntry<E> (&table)[N], int id, const char16_t* text) {
    return text && PropTableParse(e, table, id, SettingsOf(e), text) >= 0;
}

// The routes of a class on a table (entities/basic/DrTableEntity.h).
template <class E>
bool DrTableEntity<E>::GetPropValue(int id, DrPropValue& value) {
    return EntTableGetValue(static_cast<E&>(*this), E::kProps, id, value);
}
template <class E>
int DrTableEntity<E>::SetPropValue(int id, const DrPropValue& value) {
    return EntTableSetValue(static_cast<E&>(*this), E::kProps, id, value);
}
template <class E>
bool DrTableEntity<E>::GetPropText(int id, char16_t* out, size_t capacity) {
    return EntTableText(static_cast<E&>(*this), E::kProps, id, out, capacity);
}
template <class E>
bool DrTableEntity<E>::SetPropText(int id, const char16_t* text) {
    return EntTableParse(static_cast<E&>(*this), E::kProps, id, text);
}
template <class E>
bool DrTableEntity<E>::RestoreUndoProp(int32_t propId, const DrUndoValue& value, int32_t) {
    return PropTableRestore(static_cast<E&>(*this), E::kProps, propId, value);
}
