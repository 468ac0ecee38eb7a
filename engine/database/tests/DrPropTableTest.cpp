// The property table: which slot and undo field each form travels in, what
// read-only and not-undone rows refuse, and the setter's answer.
#include <gtest/gtest.h>

#include "database/props/DrPropTable.h"
#include "database/props/DrPropValue.h"
#include "database/tests/PropTableProbe.h"
#include "database/undo/DrUndoList.h"

using namespace prop_table_probe;

// A row uses just the slot of its own form, so one DrPropValue can serve several rows and keep
// older values in its other slots. PropTableSet answers 1 when the value was taken, 0 when it was
// refused and -1 when the table has no such row.
TEST(DrPropTable, EachFormTravelsInItsSlot) {
    Probe p{1.5, 0.25, 7.0, 42, true};
    DrPropValue slots;
    ASSERT_TRUE(PropTableGet(p, kTable, kLen, slots));
    EXPECT_EQ(slots.doubleValue, 1.5);
    ASSERT_TRUE(PropTableGet(p, kTable, kTag, slots));
    EXPECT_EQ(slots.intValue, 42);
    ASSERT_TRUE(PropTableGet(p, kTable, kFlag, slots));
    EXPECT_TRUE(slots.boolValue);
    // The probe is given no 3.0 at the start; this row's value is computed when read, and so it
    // has nothing to write to.
    ASSERT_TRUE(PropTableGet(p, kTable, kDerived, slots));
    EXPECT_EQ(slots.doubleValue, 3.0);
    EXPECT_FALSE(PropTableGet(p, kTable, kAbsent, slots));

    slots.Clear();
    slots.intValue = -5;
    EXPECT_EQ(PropTableSet(p, kTable, kTag, slots), 1);
    EXPECT_EQ(p.tag, -5);
    slots.boolValue = false;
    EXPECT_EQ(PropTableSet(p, kTable, kFlag, slots), 1);
    EXPECT_FALSE(p.flag);
    slots.doubleValue = -1.0;
    EXPECT_EQ(PropTableSet(p, kTable, kLen, slots), 0) << "the setter's refusal is the answer";
    EXPECT_EQ(p.length, 1.5);
    EXPECT_EQ(PropTableSet(p, kTable, kDerived, slots), 0) << "read-only";
    EXPECT_EQ(PropTableSet(p, kTable, kAbsent, slots), -1);
}

// Restoring answers only true or false, so a refused value, a row closed to undo and a missing row
// all look alike to the caller.
TEST(DrPropTable, UndoRestoresThroughTheSetterFromItsField) {
    Probe p;
    EXPECT_TRUE(PropTableRestore(p, kTable, kLen, DrUndoValue::Double(2.5)));
    EXPECT_EQ(p.length, 2.5);
    EXPECT_TRUE(PropTableRestore(p, kTable, kTag, DrUndoValue::Int(9)));
    EXPECT_EQ(p.tag, 9);
    // Undo values have no boolean form here: a flag travels as an integer, and 1 restores true.
    EXPECT_TRUE(PropTableRestore(p, kTable, kFlag, DrUndoValue::Int(1)));
    EXPECT_TRUE(p.flag);
    EXPECT_FALSE(PropTableRestore(p, kTable, kLen, DrUndoValue::Double(-1.0)));
    EXPECT_FALSE(PropTableRestore(p, kTable, kHidden, DrUndoValue::Double(3.0)));
    EXPECT_EQ(p.hidden, 0.0) << "rows undo does not restore through stay";
    EXPECT_FALSE(PropTableRestore(p, kTable, kDerived, DrUndoValue::Double(3.0)));
    EXPECT_FALSE(PropTableRestore(p, kTable, kAbsent, DrUndoValue::Double(3.0)));
}

TEST(DrPropTable, ARowThatNamesItsFieldIsReadThroughIt) {
    Probe p;
    p.stored = 2.5;
    DrPropValue slots;
    ASSERT_TRUE(PropTableGet(p, kTable, kStored, slots));
    EXPECT_EQ(slots.doubleValue, 2.5);
    slots.doubleValue = 3.75;
    // The setter turns 3.75 into 3.0. Reading may take the field directly, but writing to it
    // directly would skip that adjustment.
    EXPECT_EQ(PropTableSet(p, kTable, kStored, slots), 1);
    EXPECT_EQ(p.stored, 3.0) << "a value goes through the setter";
    ASSERT_EQ(PropTableField(p, kTable, kStored), &p.stored);
    // Null means either that the row names no field or that there is no such row, so a caller must
    // test the pointer before using it.
    EXPECT_EQ(PropTableField(p, kTable, kLen), nullptr);
    EXPECT_EQ(PropTableField(p, kTable, kAbsent), nullptr);
}
