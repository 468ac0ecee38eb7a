// A property table: one row per numeric property id says how its value
// travels in a property value and in undo records, how its text is shown and
// typed, how the value is read and how it is set. One list then serves the
// value routes and undo restore of whatever owns it; what an owner does
// differently for an id stays in its own code before it asks the table. The
// text forms are the entities' (entities/basic/DrPropTable.h).
#pragma once

#include <cstddef>
#include <cstdint>

struct DrPropValue;
struct DrUndoValue;

// The value's slot and its text forms.
enum class DrPropForm : uint8_t {
    kLength,     // double slot; PropLengthText, typed as a number
    kAngle,      // double slot; PropAngleText, typed as a direction
    kAngleRaw,   // double slot; PropAngleTextRaw, typed as a direction
    kAngleNorm,  // double slot; PropAngleText, typed as a direction normalised into [0, 2 pi)
    kNumber,     // double slot; no text form (shown and typed elsewhere)
    kInt,        // int slot and undo integer; PropIntText, typed as an integer
    kFlag,       // bool slot and undo integer; "0" or "1", typed as an integer
};

// Row flags.
constexpr uint8_t kPropRowNoText = 1;   // the row has no text form: GetPropText and SetPropText pass it by
constexpr uint8_t kPropRowNoUndo = 2;   // undo does not restore through the row
constexpr uint8_t kPropRowNoParse = 4;  // shown, but SetPropText does not take it
constexpr uint8_t kPropRowNoShow = 8;   // typed, but GetPropText does not show it

template <class E>
struct DrPropEntry {
    int id;
    DrPropForm form;
    // The value (an integer or yes/no as a double); null for a row that
    // names its field.
    double (*get)(E&);
    // Null for a read-only row; otherwise what SetPropValue answers (1
    // taken, 0 refused).
    int (*set)(E&, double);
    uint8_t flags = 0;
    // The field that holds the value, for an owner whose undo stores the
    // value there without the setter (PropTableField); null for none.
    double& (*field)(E&) = nullptr;
};

// The setter of a row for a member setter whose answer (changed or not) is
// not the row's: the value is always taken.
template <class E, auto Setter>
int PropSetTaken(E& e, double v) {
    (e.*Setter)(v);
    return 1;
}
// The same for a yes/no setter.
template <class E, auto Setter>
int PropSetFlagTaken(E& e, double v) {
    (e.*Setter)(v != 0.0);
    return 1;
}

// The value of a row: its getter's, or else its field's.
template <class E>
double PropRowValue(const DrPropEntry<E>& row, E& e) {
    return row.get ? row.get(e) : row.field(e);
}

// The value kinds of a form, moved between property values and undo records.
void PropFormToValue(DrPropForm form, double value, DrPropValue& out);
double PropFormFromValue(DrPropForm form, const DrPropValue& value);
double PropFormFromUndo(DrPropForm form, const DrUndoValue& value);

template <class E, size_t N>
const DrPropEntry<E>* FindPropEntry(const DrPropEntry<E> (&table)[N], int id) {
    for (const DrPropEntry<E>& row : table)
        if (row.id == id) return &row;
    return nullptr;
}

// GetPropValue through the table: false when the id has no row.
template <class E, size_t N>
bool PropTableGet(E& e, const DrPropEntry<E> (&table)[N], int id, DrPropValue& value) {
    const DrPropEntry<E>* row = FindPropEntry(table, id);
    if (!row) return false;
    PropFormToValue(row->form, PropRowValue(*row, e), value);
    return true;
}

// SetPropValue through the table: -1 when the id has no row, 0 for a
// read-only row, otherwise the setter's answer.
template <class E, size_t N>
int PropTableSet(E& e, const DrPropEntry<E> (&table)[N], int id, const DrPropValue& value) {
    const DrPropEntry<E>* row = FindPropEntry(table, id);
    if (!row) return -1;
    return row->set ? row->set(e, PropFormFromValue(row->form, value)) : 0;
}

// Undo restore through the table: false when the id has no row undo
// restores through, otherwise whether the setter took the value.
template <class E, size_t N>
bool PropTableRestore(E& e, const DrPropEntry<E> (&table)[N], int id, const DrUndoValue& value) {
    const DrPropEntry<E>* row = FindPropEntry(table, id);
    if (!row || !row->set || (row->flags & kPropRowNoUndo)) return false;
    return row->set(e, PropFormFromUndo(row->form, value)) != 0;
}

// The field of the row of id, or null when the id has no row or its row
// names no field.
template <class E, size_t N>
double* PropTableField(E& e, const DrPropEntry<E> (&table)[N], int id) {
    const DrPropEntry<E>* row = FindPropEntry(table, id);
    return row && row->field ? &row->field(e) : nullptr;
}
