/*
 * Checks how entities of a block are filtered by type, property and operator, and how the matches
 * become a selection. SetUp places four live entities and one erased line with easily computed
 * measurements. Count runs a query over the whole block; the query returns the number of matches
 * and also marks them with the highlight flag. ApplyQuickSelection works from those marks, so a
 * query has to run before it. Angle parsing and the comparison functions are also called directly.
 */
#include <cmath>

#include "OpsTestSupport.h"
#include "entities/create/DrBlockCreate.h"
#include "database/props/Color.h"
#include "entities/basic/DrDbLine.h"
#include "entities/curves/DrDbArc.h"
#include "entities/curves/DrDbCircle.h"
#include "entities/ops/QuickSelect.h"
#include "entities/shapes/DrDbRect.h"

namespace {

class QuickSelectTest : public OpsFixture {
protected:
    void SetUp() override {
        OpsFixture::SetUp();
        circle = AddCircle(block.get(), {0, 0}, 2.0);
        // The offsets 3 and 4 give a length of exactly 5, which the cases compare without a
        // tolerance.
        line = AddLine(block.get(), {0, 0}, {3, 4});
        rect = AddRect(block.get(), {0, 0}, 10.0, 5.0, 0.0, 1.0, false);
        arc = AddArc(block.get(), {0, 0}, 5.0, M_PI / 2, M_PI / 4);
        erased = AddLine(block.get(), {0, 0}, {1, 0});
        ASSERT_TRUE(circle && line && rect && arc && erased);
        // Flagged rather than taken out of the block, so the query itself has to pass over it: the
        // first case expects 4 of the 5 entities.
        erased->SetFlag(kEntFlagErased, true);
    }
    int Count(int32_t type, int32_t id, int op, const char16_t* text, double number = 0.0,
              const DrQuickAngleUnits& units = {}) {
        return QuickSelect(block.get(), false, type, id, op, text, number, units);
    }

    DrDbCircle* circle = nullptr;
    DrDbLine* line = nullptr;
    DrDbRect* rect = nullptr;
    DrDbArc* arc = nullptr;
    DrDbLine* erased = nullptr;
};

TEST_F(QuickSelectTest, FiltersByTypePropertyAndOperator) {
    struct Case {
        int32_t type, id;
        int op;
        const char16_t* text;
        double number;
        int expected;
    };
    // Type 0 lets entities of every type through. For the line of length 5, "abc" means 5 < 0, no
    // match, and 5 != 0, one match. The area 2 * 2 * pi is 12.56637, so the text 12.566 does not
    // equal it: the value is not rounded to the digits given.
    const Case cases[] = {
        {0, 5001, kQuickAll, nullptr, 0, 4},              // every entity not erased
        {kEntCircle, 5205, kQuickEqual, u"4", 0, 1},      // diameter
        {kEntCircle, 5207, kQuickGreater, u"12.5", 0, 1},  // area 12.566...
        {kEntCircle, 5207, kQuickEqual, u"12.566", 0, 0},
        {kEntCircle, 5141, kQuickEqual, u"0", 0, 0},      // a line property on circles
        {kEntLine, 5141, kQuickEqual, u"5", 0, 1},
        {kEntLine, 5141, kQuickLess, u"abc", 0, 0},       // no number reads 0
        {kEntLine, 5141, kQuickNotEqual, u"abc", 0, 1},
        {kEntRectangle, 5382, kQuickGreater, u"49.1415", 0, 1},
        {kEntRectangle, 5382, kQuickLess, u"49.1417", 0, 1},
        {0, 5003, kQuickEqual, nullptr, double(0xFFFFFF), 4},  // by layer counts as the default colour
        {kEntArc, 5235, kQuickEqual, u"90", 0, 1},
        {kEntArc, 5246, kQuickEqual, nullptr, 0, 0},
        {0, 5002, kQuickEqual, u"0", 0, 4},
        {0, 5001, 7, u"1", 0, 0},                         // unknown operator
    };
    for (const auto& c : cases)
        EXPECT_EQ(Count(c.type, c.id, c.op, c.text, c.number), c.expected) << c.id << " op " << c.op;
}

TEST_F(QuickSelectTest, RectangleAreaLessCornersAndArcAngleUnits) {
    // 10 x 5 with arc corners of radius 1: 50 - (4 - pi).
    EXPECT_NEAR(rect->GetWidth() * rect->GetHeight() - (4 - M_PI), 49.14159265, 1e-8);
    DrQuickAngleUnits dms;
    dms.kind = 1;
    // 30 minutes are 0.5 and 36 seconds 0.01 of a degree, so the text means 90.51 degrees.
    EXPECT_NEAR(QuickParseAngle(u"90d30'36", dms), (90 + 30 / 60.0 + 36 / 3600.0) * M_PI / 180, 1e-12);
    EXPECT_NEAR(QuickParseAngle(u"45_30", dms), 45.5 * M_PI / 180, 1e-12);
    DrQuickAngleUnits grads;
    grads.kind = 2;
    grads.base = 1.0;
    // 100 grads are a quarter turn, added to the base of 1.0 radian; with clockwise set the turn
    // is subtracted from the base.
    EXPECT_NEAR(QuickParseAngle(u"100", grads), 1.0 + M_PI / 2, 1e-12);
    grads.clockwise = true;
    EXPECT_NEAR(QuickParseAngle(u"100", grads), 1.0 - M_PI / 2, 1e-12);
    DrQuickAngleUnits radians;
    radians.kind = 3;
    // The limits lie on either side of pi / 4 = 0.7854, so the text must be read as radians to
    // give 1 and then 0.
    EXPECT_EQ(Count(kEntArc, 5236, kQuickGreater, u"0.78", 0, radians), 1);
    EXPECT_EQ(Count(kEntArc, 5236, kQuickGreater, u"0.79", 0, radians), 0);
}

TEST_F(QuickSelectTest, MarksBecomeTheSelectionAndAreRecomputed) {
    EXPECT_EQ(Count(kEntLine, 5001, kQuickAll, nullptr), 1);
    EXPECT_TRUE(line->HasFlag(kEntFlagHighlight));
    EXPECT_FALSE(erased->HasFlag(kEntFlagHighlight));
    ApplyQuickSelection(block.get(), true);
    EXPECT_TRUE(line->IsSelected());
    EXPECT_FALSE(circle->IsSelected());
    ApplyQuickSelection(block.get(), false);
    EXPECT_FALSE(line->IsSelected());

    // A new evaluation clears the earlier marks first.
    EXPECT_EQ(Count(kEntCircle, 5001, kQuickAll, nullptr), 1);
    EXPECT_FALSE(line->HasFlag(kEntFlagHighlight));
    EXPECT_TRUE(circle->HasFlag(kEntFlagHighlight));

    // Selection-only looks at the selection set alone.
    block->GetSelSet().SetSelected(rect, true);
    // The circle is still marked by the query before but not selected, and the line was deselected
    // above, so the rectangle alone counts.
    EXPECT_EQ(QuickSelect(block.get(), true, 0, 5001, kQuickAll, nullptr, 0), 1);
    EXPECT_TRUE(rect->HasFlag(kEntFlagHighlight));
}

TEST(QuickCompare, OperatorsCompareEntityValueFirst) {
    EXPECT_TRUE(CompareInt(kQuickGreater, 5, 3));
    EXPECT_FALSE(CompareInt(kQuickLess, 5, 3));
    // Read as signed, ~0ull would be -1 and the comparison would fail.
    EXPECT_TRUE(CompareUnsigned(kQuickLess, 1, ~0ull));
    EXPECT_FALSE(CompareDouble(kQuickEqual, NAN, NAN));
    EXPECT_TRUE(CompareDouble(kQuickNotEqual, NAN, 1.0));
    EXPECT_FALSE(CompareDouble(4, 1.0, 1.0));
}

}  // namespace
