// The property table's texts: how each form is shown and typed, and what
// read-only and value-only rows refuse.
#include <gtest/gtest.h>

#include <string>

#include "database/drawing/DrDrawingSettings.h"
#include "database/tests/PropTableProbe.h"
#include "entities/basic/DrPropTable.h"
#include "entities/basic/DrPropText.h"

using namespace prop_table_probe;

namespace {

std::u16string Text(Probe& p, int id, const DrDrawingSettings& s, bool* found = nullptr) {
    char16_t buf[64] = {};
    const bool ok = PropTableText(p, kTable, id, s, buf, 64);
    if (found) *found = ok;
    return buf;
}

}  // namespace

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
