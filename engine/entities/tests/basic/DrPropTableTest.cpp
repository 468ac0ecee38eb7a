// The property table: which slot and undo field each form travels in, what
// read-only, value-only and not-undone rows refuse, and the setter's answer.
#include <gtest/gtest.h>

#include <string>

#include "database/drawing/DrDrawingSettings.h"
#include "database/props/DrPropValue.h"
#include "database/undo/DrUndoList.h"
#include "entities/basic/DrPropTable.h"
#include "entities/basic/DrPropText.h"
#include "geometry/GeAngle.h"

namespace {

struct Probe {
    double length = 0.0, angle = 0.0, hidden = 0.0;
    int tag = 0;
    bool flag = false;
};

enum { kLen = 1, kAng, kTag, kFlag, kDerived, kHidden, kAbsent = 99 };

const DrPropEntry<Probe> kTable[] = {
    // The length setter refuses negative values.
    {kLen, DrPropForm::kLength, [](Probe& p) { return p.length; },
     [](Probe& p, double v) { return v < 0 ? 0 : (p.length = v, 1); }},
    {kAng, DrPropForm::kAngle, [](Probe& p) { return p.angle; }, [](Probe& p, double v) { return p.angle = v, 1; }},
    {kTag, DrPropForm::kInt, [](Probe& p) { return double(p.tag); }, [](Probe& p, double v) { return p.tag = int(v), 1; }},
    {kFlag, DrPropForm::kFlag, [](Probe& p) { return p.flag ? 1.0 : 0.0; },
     [](Probe& p, double v) { return p.flag = v != 0.0, 1; }},
    {kDerived, DrPropForm::kLength, [](Probe& p) { return 2 * p.length; }, nullptr},
    {kHidden, DrPropForm::kNumber, [](Probe& p) { return p.hidden; }, [](Probe& p, double v) { return p.hidden = v, 1; },
     kPropRowNoText | kPropRowNoUndo},
};

std::u16string Text(Probe& p, int id, const DrDrawingSettings& s, bool* found = nullptr) {
    char16_t buf[64] = {};
    const bool ok = PropTableText(p, kTable, id, s, buf, 64);
    if (found) *found = ok;
    return buf;
}

}  // namespace

TEST(DrPropTable, EachFormTravelsInItsSlot) {
    Probe p{1.5, 0.25, 7.0, 42, true};
    DrPropValue slots;
    ASSERT_TRUE(PropTableGet(p, kTable, kLen, slots));
    EXPECT_EQ(slots.doubleValue, 1.5);
    ASSERT_TRUE(PropTableGet(p, kTable, kTag, slots));
    EXPECT_EQ(slots.intValue, 42);
    ASSERT_TRUE(PropTableGet(p, kTable, kFlag, slots));
    EXPECT_TRUE(slots.boolValue);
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

TEST(DrPropTable, TextsShowAndParseByForm) {
    DrDrawingSettings s;
    Probe p{1.5, 0.25, 7.0, 42, true};
    char16_t want[64];
    PropLengthText(s, 1.5, want, 64);
    EXPECT_EQ(Text(p, kLen, s), std::u16string(want));
    PropAngleText(s, 0.25, want, 64);
    EXPECT_EQ(Text(p, kAng, s), std::u16string(want));
    EXPECT_EQ(Text(p, kTag, s), u"42");
    EXPECT_EQ(Text(p, kFlag, s), u"1");
    bool found = true;
    Text(p, kHidden, s, &found);
    EXPECT_FALSE(found) << "value-only rows have no text";
    Text(p, kAbsent, s, &found);
    EXPECT_FALSE(found);

    EXPECT_EQ(PropTableParse(p, kTable, kTag, s, u"17abc"), 1);
    EXPECT_EQ(p.tag, 17);
    EXPECT_EQ(PropTableParse(p, kTable, kFlag, s, u"0"), 1);
    EXPECT_FALSE(p.flag);
    EXPECT_EQ(PropTableParse(p, kTable, kAng, s, u"90"), 1);
    EXPECT_NEAR(p.angle, PropParseDirection(s, u"90"), 1e-12);
    EXPECT_EQ(PropTableParse(p, kTable, kLen, s, u"-2"), 0);
    EXPECT_EQ(PropTableParse(p, kTable, kDerived, s, u"2"), -1) << "read-only";
    EXPECT_EQ(PropTableParse(p, kTable, kHidden, s, u"2"), -1) << "value-only";
    EXPECT_EQ(p.hidden, 7.0);
}

TEST(DrPropTable, UndoRestoresThroughTheSetterFromItsField) {
    Probe p;
    EXPECT_TRUE(PropTableRestore(p, kTable, kLen, DrUndoValue::Double(2.5)));
    EXPECT_EQ(p.length, 2.5);
    EXPECT_TRUE(PropTableRestore(p, kTable, kTag, DrUndoValue::Int(9)));
    EXPECT_EQ(p.tag, 9);
    EXPECT_TRUE(PropTableRestore(p, kTable, kFlag, DrUndoValue::Int(1)));
    EXPECT_TRUE(p.flag);
    EXPECT_FALSE(PropTableRestore(p, kTable, kLen, DrUndoValue::Double(-1.0)));
    EXPECT_FALSE(PropTableRestore(p, kTable, kHidden, DrUndoValue::Double(3.0)));
    EXPECT_EQ(p.hidden, 0.0) << "rows undo does not restore through stay";
    EXPECT_FALSE(PropTableRestore(p, kTable, kDerived, DrUndoValue::Double(3.0)));
    EXPECT_FALSE(PropTableRestore(p, kTable, kAbsent, DrUndoValue::Double(3.0)));
}
