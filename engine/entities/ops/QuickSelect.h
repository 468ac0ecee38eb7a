// Quick select: marks the entities of a block that satisfy one condition on
// one property (entity type, property id, operator, value), and turns the
// marks into the selection.
#pragma once

#include <cstdint>

class DrDbBlock;

enum DrQuickOp : int {
    kQuickEqual = 0,
    kQuickNotEqual = 1,
    kQuickGreater = 2,
    kQuickLess = 3,
    kQuickAll = 4,
};

// The angle units of the window angles are typed in (arc angles): kind 0 or 4
// decimal degrees, 1 degrees/minutes/seconds, 2 grads, 3 radians; the base
// angle is added (subtracted from for a clockwise window).
struct DrQuickAngleUnits {
    int32_t kind = 0;
    double base = 0.0;
    bool clockwise = false;
    char16_t degreeSeparator = u'd';
    char16_t minuteSeparator = u'\'';
};

// Clears the mark 0x4 of every candidate (the block's entities, or with
// selectionOnly those of its selection set), then marks each entity that is
// not erased, is of entityType (0 any) and whose value of propId compares
// with the given value by op (entity value first). Texts are read as numbers
// where the property is typed; list choices come as number. The answer is
// the number of entities marked.
int QuickSelect(DrDbBlock* block, bool selectionOnly, int32_t entityType, int32_t propId, int op,
                const char16_t* valueText, double valueNumber, const DrQuickAngleUnits& units = {});

// Every entity with the mark 0x4 gets the selected flag 0x8 (include) or
// loses it (exclude).
void ApplyQuickSelection(DrDbBlock* block, bool include);

bool CompareInt(int op, int64_t a, int64_t b);
bool CompareUnsigned(int op, uint64_t a, uint64_t b);
bool CompareDouble(int op, double a, double b);

// The number a value text stands for in arc-angle fields, in radians.
double QuickParseAngle(const char16_t* text, const DrQuickAngleUnits& units);
