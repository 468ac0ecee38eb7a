// Polar and rectangular copy arrays: number and step of the polar copies,
// their placement and turning, the rectangular order, and undo through the
// copies' own add records.
#include <gtest/gtest.h>

#include <cmath>

#include "SelectionTestSupport.h"
#include "edit/selection/DrCopyArray.h"
#include "geometry/GeAngle.h"

namespace {


// Checks the polar and rectangular copy arrays from the arithmetic up to the entities made. A
// table first fixes how many copies each polar mode gives and the signed angle between them; the
// other tests select a line, run an array on the model block and read the block's entities in
// order, the source first and the copies after it as they were created. Counts of copies leave out
// the source, and calls wrapped in an undo group are also checked through their records.
struct PolarCase {
    const char* name;
    int32_t mode;
    int32_t count;
    double fill;
    double step;
    bool clockwise;
    int copies;
    double stepOut;
};

class PolarStepsTable : public ::testing::TestWithParam<PolarCase> {};

TEST_P(PolarStepsTable, CountsCopiesAndStep) {
    const PolarCase& c = GetParam();
    DrArrayParams p;
    p.polarMode = c.mode;
    p.count = c.count;
    p.fillAngle = c.fill;
    p.stepAngle = c.step;
    p.clockwise = c.clockwise ? 1 : 0;
    // Starting values that no case expects, so an output left unwritten shows up.
    int n = -1;
    double s = -1;
    PolarSteps(p, n, s);
    EXPECT_EQ(n, c.copies);
    if (c.copies > 0) {
        EXPECT_NEAR(s, c.stepOut, 1e-12);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, PolarStepsTable,
    ::testing::Values(PolarCase{"FullCircleByCount", 0, 4, 2 * kGePi, 0, false, 3, kGePi / 2},
                      PolarCase{"HalfCircleByCount", 0, 4, kGePi, 0, false, 3, kGePi / 3},
                      PolarCase{"JustBelowFullCircle", 0, 4, 6.27, 0, false, 3, 6.27 / 3},
                      PolarCase{"NegativeFullCircle", 0, 4, -2 * kGePi, 0, false, 3, kGePi / 2},
                      PolarCase{"Clockwise", 0, 4, 2 * kGePi, 0, true, 3, -kGePi / 2},
                      PolarCase{"CountBelowTwo", 0, 1, kGePi, 0, false, 0, 0},
                      PolarCase{"CountAndStep", 1, 3, 0, 0.5, false, 2, 0.5},
                      PolarCase{"CountAndStepPastAFullTurn", 1, 6, 0, kGePi / 2, false, 3, kGePi / 2},
                      PolarCase{"ZeroStep", 1, 4, 0, 0, false, 0, 0},
                      PolarCase{"StepAndFill", 2, 0, kGePi, kGePi / 4, false, 4, kGePi / 4},
                      PolarCase{"StepAndFillWithinMargin", 2, 0, kGePi - 0.0005, kGePi / 4, false, 4, kGePi / 4},
                      PolarCase{"StepAndFullCircle", 2, 0, 2 * kGePi, kGePi / 2, false, 3, kGePi / 2},
                      PolarCase{"StepAboveFill", 2, 0, 1, 2, false, 0, 0},
                      PolarCase{"StepOfZero", 2, 0, kGePi, 0, false, 0, 0},
                      PolarCase{"UnknownMode", 3, 4, kGePi, kGePi / 4, false, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

using CopyArray = SelectionFixture;

TEST_F(CopyArray, PolarCopiesTravelAroundTheCentreAndTurn) {
    DrDbLine* l = Line(1, 0, 2, 0);
    Select({l});
    DrArrayParams p;
    // The other parameters keep their defaults, which give four items over a full circle about the
    // origin: three copies, each a further 90 degrees on.
    p.basePoint = {1, 0};
    Undo().BeginGroup();
    CopyPolarArray(model, p);
    Undo().EndGroup();

    const auto all = Entities();
    ASSERT_EQ(all.size(), 4u);
    const CGePoint starts[3] = {{0, 1}, {-1, 0}, {0, -1}};
    const CGePoint ends[3] = {{0, 2}, {-2, 0}, {0, -2}};
    for (int i = 0; i < 3; ++i) {
        auto* copy = static_cast<DrDbLine*>(all[size_t(i) + 1]);
        ExpectNear(copy->Start(), starts[i].x, starts[i].y, 1e-12);
        ExpectNear(copy->End(), ends[i].x, ends[i].y, 1e-12);
    }
    ExpectNear(l->Start(), 1, 0);
    EXPECT_EQ(Events(132).size(), 3u);
    EXPECT_EQ(Selected(), std::vector<DrDbEntity*>{l});
    size_t adds = 0;
    // Each copy brings its own add record, yet one undo of the group erases all three.
    for (CUndoRecord* r : LastGroup()) adds += r->Kind() == kUndoAddEntity;
    EXPECT_EQ(adds, 3u);

    ASSERT_TRUE(Undo().Undo(&model));
    for (size_t i = 1; i < 4; ++i) EXPECT_TRUE(all[i]->IsErased());
}

TEST_F(CopyArray, PolarClockwiseWithoutTurningKeepsTheOrientation) {
    DrDbLine* l = Line(1, 0, 2, 0);
    Select({l});
    DrArrayParams p;
    p.basePoint = {1, 0};
    p.count = 2;
    p.fillAngle = kGePi / 2;
    p.clockwise = 1;
    p.rotateItems = 0;
    // Two items over 90 degrees clockwise make one copy at -90 degrees. The base point goes from
    // (1, 0) to (0, -1), and the line is only shifted by that (-1, -1), so it still points along
    // x.
    CopyPolarArray(model, p);
    const auto all = Entities();
    ASSERT_EQ(all.size(), 2u);
    ExpectNear(static_cast<DrDbLine*>(all[1])->Start(), 0, -1, 1e-12);
    ExpectNear(static_cast<DrDbLine*>(all[1])->End(), 1, -1, 1e-12);
}

struct OrderCase {
    const char* name;
    int32_t order;
    std::vector<CGePoint> starts;  // of the copies of a line starting at (0, 0)
};

class RectOrderTable : public SelectionFixture, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(RectOrderTable, CreatesTheCopiesInOrder) {
    DrDbLine* l = Line(0, 0, 1, 0);
    Select({l});
    DrArrayParams p;
    p.columns = 3;
    p.rows = 2;
    p.columnSpacing = 10;
    p.rowSpacing = 20;
    p.orderMode = GetParam().order;
    CopyRectArray(model, p);
    const auto all = Entities();
    // Three columns by two rows are six cells, and the source fills one, which leaves five copies.
    ASSERT_EQ(all.size(), GetParam().starts.size() + 1);
    for (size_t i = 0; i < GetParam().starts.size(); ++i)
        ExpectNear(static_cast<DrDbLine*>(all[i + 1])->Start(), GetParam().starts[i].x, GetParam().starts[i].y);
    EXPECT_EQ(Events(132).size(), GetParam().starts.size());
}

// The alternating orders run back and forth: by rows, the second row starts at x = 20 and returns
// to 0; by columns, the second column starts at y = 20 and comes down. The plain orders begin each
// row or column at its low end. An unknown order makes no copies at all.
INSTANTIATE_TEST_SUITE_P(
    Orders, RectOrderTable,
    ::testing::Values(OrderCase{"RowsAlternating", 0, {{10, 0}, {20, 0}, {20, 20}, {10, 20}, {0, 20}}},
                      OrderCase{"Rows", 1, {{10, 0}, {20, 0}, {0, 20}, {10, 20}, {20, 20}}},
                      OrderCase{"ColumnsAlternating", 2, {{0, 20}, {10, 20}, {10, 0}, {20, 0}, {20, 20}}},
                      OrderCase{"Columns", 3, {{0, 20}, {10, 0}, {10, 20}, {20, 0}, {20, 20}}},
                      OrderCase{"Unknown", 4, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CopyArray, RotatedGridTurnsTheCopiesAndFinallyTheSelection) {
    DrDbLine* l = Line(0, 0, 2, 0);
    Select({l});
    DrArrayParams p;
    p.columns = 2;
    p.rows = 1;
    p.columnSpacing = 10;
    p.gridAngle = kGePi / 6;
    Undo().BeginGroup();
    CopyRectArray(model, p);
    Undo().EndGroup();

    // The selection's centre (1, 0) carried 10 along 30 degrees, turned there.
    const auto all = Entities();
    ASSERT_EQ(all.size(), 2u);
    auto* copy = static_cast<DrDbLine*>(all[1]);
    const double c = std::cos(kGePi / 6), s = std::sin(kGePi / 6);
    const CGePoint mid{1 + 10 * c, 10 * s};
    // The line is 2 long, so its ends lie one unit to either side of the centre along the 30
    // degree direction.
    ExpectNear(copy->Start(), mid.x - c, mid.y - s);
    ExpectNear(copy->End(), mid.x + c, mid.y + s);
    // The source turns about its own centre and does not travel.
    ExpectNear(l->Start(), 1 - c, -s);
    ExpectNear(l->End(), 1 + c, s);

    // The copy's add record, then the line's own records of its rotation,
    // which are what undo turns it back with.
    std::vector<int> lineProps;
    for (CUndoRecord* r : LastGroup()) {
        if (r->Kind() != kUndoEntProp) continue;
        auto* prop = static_cast<CUndoEntPropVar*>(r);
        if (prop->entity == l) lineProps.push_back(prop->propId);
    }
    EXPECT_EQ(lineProps, (std::vector<int>{kPropLineStartX, kPropLineStartY, kPropLineEndX, kPropLineEndY}));
    // The rotation must come after the copying: a source turned first would hand its new direction
    // on to the copies.
    EXPECT_EQ(LastGroup().back()->Kind(), kUndoEntProp);

    ASSERT_TRUE(Undo().Undo(&model));
    EXPECT_TRUE(copy->IsErased());
}

TEST_F(CopyArray, NothingToCopy) {
    DrArrayParams p;
    // Nothing is selected yet, so even the default parameters, which ask for copies, make none.
    CopyPolarArray(model, p);
    CopyRectArray(model, p);
    Select({Line(0, 0, 1, 0)});
    // A grid of one cell holds just the source.
    p.columns = 1;
    p.rows = 1;
    CopyRectArray(model, p);
    // The product of the two negative counts is 4, so a test of the product alone would not stop
    // them.
    p.columns = -2;
    p.rows = -2;
    CopyRectArray(model, p);
    EXPECT_EQ(Entities().size(), 1u);
}

}  // namespace
