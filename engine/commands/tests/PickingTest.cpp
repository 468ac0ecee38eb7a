// Picking at a point and by rectangle in a window, the host's say without a
// block, the selection rectangle's overlay and the transformed preview.
#include "CommandTestSupport.h"

#include "commands/input/DrPicking.h"
#include "commands/input/DrSelTransform.h"
#include "commands/input/DrWindowInput.h"
#include "database/aids/DrSelSettings.h"
#include "edit/selection/DrSelection.h"
#include "entities/basic/DrDbPolyline.h"
#include "entities/create/DrBlockCreate.h"
#include "entities/basic/DrDbLine.h"
#include "gdi/tests/canvas.h"

namespace {

// Gives each test a window over two crossing lines, of which the later one wins a pick at the
// crossing. The selection settings live outside the fixture, so they are put back to defaults both
// before and after a test; otherwise a pickAdd left on would change the next test's picks.
class PickingTest : public CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        SelSettings() = DrSelSettings{};
        // Two lines crossing at (50, 50); the second lies on top.
        below = AddLine(model, {0, 0}, {100, 100});
        above = AddLine(model, {0, 100}, {100, 0});
        ASSERT_TRUE(below && above);
        below->Regen();
        above->Regen();
    }
    void TearDown() override {
        SelSettings() = DrSelSettings{};
        CommandTest::TearDown();
    }
    bool Selected(DrDbEntity* e) const { return e->HasFlag(kEntFlagSelected); }
    // Takes drawing coordinates and sends the button message straight to the window, so the press
    // has been handled when this returns.
    void Press(double x, double y) {
        const os::Point p = PixelOf(x, y);
        os::SendMessage(window->Frame().hwnd, os::WM_LBUTTONDOWN, 0, os::MAKELPARAM(p.x, p.y));
    }

    // Runs from (0, 0) to (100, 100): a pick at (10, 10) meets only this line.
    DrDbEntity* below = nullptr;
    // Runs from (0, 100) to (100, 0): a pick at (90, 10) meets only this line.
    DrDbEntity* above = nullptr;
};

}  // namespace

TEST_F(PickingTest, TheTopmostEntityIsPickedAndTheKeysFollowThePickAddSetting) {
    EXPECT_EQ(SelectAtPoint(*window, {50, 50}, false, false), kPickHit);
    EXPECT_TRUE(Selected(above));
    EXPECT_FALSE(Selected(below));
    // The centre of the picked line's extents, 0 to 100 in both directions.
    EXPECT_NEAR(InputOf(*window).selectionCentre.x, 50.0, 1e-9);

    // Picks replace; Shift adds, and on a selected entity takes it away.
    EXPECT_EQ(SelectAtPoint(*window, {10, 10}, false, false), kPickHit);
    EXPECT_TRUE(Selected(below));
    EXPECT_FALSE(Selected(above));
    SelectAtPoint(*window, {90, 10}, true, false);
    EXPECT_TRUE(Selected(below) && Selected(above));
    SelectAtPoint(*window, {90, 10}, true, false);
    EXPECT_FALSE(Selected(above));

    // With pick-add a plain pick keeps a selected entity and Shift removes.
    SelSettings().pickAdd = true;
    // Only below is selected at this point, so this picks an entity that is already selected.
    SelectAtPoint(*window, {10, 10}, false, false);
    EXPECT_TRUE(Selected(below));
    SelectAtPoint(*window, {90, 10}, false, false);
    EXPECT_TRUE(Selected(below) && Selected(above));
    SelectAtPoint(*window, {10, 10}, true, false);
    EXPECT_FALSE(Selected(below));
    EXPECT_TRUE(Selected(above));

    // At x = 50 both lines pass through y = 50, so (50, 90) meets neither. With pick-add on, the
    // miss leaves the selection as it was.
    EXPECT_EQ(SelectAtPoint(*window, {50, 90}, false, false), kPickNothing);
    EXPECT_TRUE(Selected(above));
}

TEST_F(PickingTest, ARefusedPickChangesNothingAndStartsNoRectangle) {
    Listen({kEventPickFilter});
    // A nonzero answer from the host refuses the entity offered.
    Answers()[kEventPickFilter] = 1;
    EXPECT_EQ(SelectAtPoint(*window, {50, 50}, false, false), kPickRefused);
    // The filter named the window and the entity on top, and it refused
    // that one: the one below is not offered.
    ASSERT_EQ(Count(kEventPickFilter), 1);
    EXPECT_EQ(Log().back().data.window, window);
    EXPECT_EQ(Log().back().data.entity, above);
    EXPECT_FALSE(Selected(above) || Selected(below));
    // The tolerance holds only during a pick and must be back at zero even when the pick was
    // refused.
    EXPECT_EQ(GetPickTolerance(), 0.0);

    Press(50, 50);
    EXPECT_EQ(window->Commands().pickMode, 1);
    // A press on empty space starts the rectangle, mode 2, while the refused press before it
    // stayed in mode 1.
    Press(50, 90);
    EXPECT_EQ(window->Commands().pickMode, 2);
}

TEST_F(PickingTest, WithoutABlockTheHostDecides) {
    window->SetBlock(nullptr, true);
    Listen({kEventPickPoint, kEventPickRect});
    // The host has given no answer yet, which counts as nothing hit. The event is raised all the
    // same, hence the count of 2 below.
    EXPECT_EQ(SelectAtPoint(*window, {20, 30}, true, false), kPickNothing);
    Answers()[kEventPickPoint] = 1;
    EXPECT_EQ(SelectAtPoint(*window, {20, 30}, false, true), kPickHit);
    ASSERT_EQ(Count(kEventPickPoint), 2);
    const DrEventRecord::Data& d = Log().back().data;
    EXPECT_EQ(d.window, window);
    // The host gets a box around the point, 4 to each side: 20 - 4 = 16, 30 - 4 = 26, 20 + 4 = 24,
    // 30 + 4 = 34.
    EXPECT_EQ((std::vector<double>{d.doubles[1], d.doubles[2], d.doubles[3], d.doubles[4]}),
              (std::vector<double>{16, 26, 24, 34}));
    // The two flags of the call arrive in their order, false as 0 and true as 1.
    EXPECT_EQ(d.ints[1], 0);
    EXPECT_EQ(d.ints[2], 1);

    SelectByRect(*window, {1, 2, 3, 4}, true, false, false);
    ASSERT_EQ(Count(kEventPickRect), 1);
    // The crossing flag of the call.
    EXPECT_EQ(Log().back().data.ints[3], 1);
    EXPECT_EQ(Log().back().data.doubles[3], 3.0);
}

TEST_F(PickingTest, WindowAndCrossingRectangles) {
    // A window catches what lies inside; a crossing rectangle what touches.
    SelectByRect(*window, {-1, -1, 101, 60}, false, false, false);
    EXPECT_FALSE(Selected(above) || Selected(below));
    SelectByRect(*window, {-1, -1, 101, 101}, false, false, false);
    EXPECT_TRUE(Selected(above) && Selected(below));
    // Above is at y = 80 where x = 20, so it stays clear of this corner, while below starts in it.
    SelectByRect(*window, {0, 0, 20, 20}, true, false, false);
    EXPECT_TRUE(Selected(below));
    EXPECT_FALSE(Selected(above));
    EXPECT_NEAR(InputOf(*window).selectionCentre.x, 50.0, 1e-9);
    // The picked flag is a mark used during the search. One left behind on any entity would
    // outlive the selection it was meant for.
    for (DrDbEntity* e = model->GetFirstEntity(); e; e = e->Next()) EXPECT_FALSE(e->HasFlag(kEntFlagPicked));

    // Shift adds without pick-add; an empty rectangle clears only then.
    SelectByRect(*window, {80, 0, 100, 20}, true, true, false);
    EXPECT_TRUE(Selected(above) && Selected(below));
    SelSettings().pickAdd = true;
    SelectByRect(*window, {200, 200, 210, 210}, true, false, false);
    EXPECT_TRUE(Selected(above) && Selected(below));
    // With pick-add on, Shift takes the caught entities away, as it does for a pick at a point.
    SelectByRect(*window, {80, 0, 100, 20}, true, true, false);
    EXPECT_FALSE(Selected(above));
    SelSettings().pickAdd = false;
    SelectByRect(*window, {200, 200, 210, 210}, true, false, false);
    EXPECT_FALSE(Selected(below));
}

TEST_F(PickingTest, TheSelectionRectangleTintsItsInside) {
    struct Case {
        bool crossing;
        int blue, green;
    };
    auto channel = [](uint32_t v, int shift) { return int((v >> shift) & 0xFF); };
    // Mixes 61 parts of the tint with 194 parts of white. For example 0x3F, which is 63, gives (61
    // * 63 + 194 * 255) / 255, about 209, and 0 gives 194.
    auto blended = [](int c) { return (61 * c + 194 * 255) / 255.0; };
    for (const Case& c : {Case{true, 0x3F, 0xFF}, Case{false, 0xFF, 0x7F}}) {
        SCOPED_TRACE(c.crossing);
        os::testing::Canvas canvas(kWidth, kHeight);
        // Pixels (10, 270) to (30, 290); the tint starts one pixel inside.
        DrawSelectionRect(*window, canvas.dc, {10, 10, 30, 30}, c.crossing, os::RGB(255, 0, 0));
        const uint32_t inside = canvas.Raw(11, 271);
        EXPECT_NEAR(channel(inside, 0), blended(c.blue), 1.0);
        EXPECT_NEAR(channel(inside, 8), blended(c.green), 1.0);
        // The frame is pure red, yet the inside has the red of a tint without any, 194, so the
        // frame's colour does not enter the tint.
        EXPECT_NEAR(channel(inside, 16), blended(0), 1.0);
        // One pixel right of the frame's edge at 30 the paper is still white.
        EXPECT_EQ(canvas.Raw(31, 280), canvas.Bgrx(os::RGB(255, 255, 255)));
        // An inside of 2 pixels stays untinted.
        os::testing::Canvas small(kWidth, kHeight);
        DrawSelectionRect(*window, small.dc, {10, 10, 13, 13}, c.crossing, os::RGB(255, 0, 0));
        EXPECT_EQ(small.Raw(11, 288), small.Bgrx(os::RGB(255, 255, 255)));
    }
}

TEST_F(PickingTest, ThePreviewDrawsTheSelectionMovedAndPutsEveryEntityBack) {
    // A polyline whose geometry is far larger than any fixed scratch buffer.
    DrDbPolyline* big = NewPolyline(model, 0, false, nullptr);
    ASSERT_NE(big, nullptr);
    // A grid walked row by row, 100 points wide and 50 high: vertex 4999 is at (99, 49).
    for (int i = 0; i < 5000; ++i) big->AddVertex({double(i % 100), double(i / 100)}, 0.0, 0.0, 0.0);
    big->Regen();
    // Without this size the test would prove nothing about large geometry.
    ASSERT_GT(big->GetGeometrySize(), 32584);
    SelectEntity(*model, big, true);
    SelectEntity(*model, above, true);
    std::vector<uint8_t> before(size_t(big->GetGeometrySize()));
    big->GetGeometry(before.data());
    const CGeRect extents = big->GetExtents();
    // Listens only from here on, so the count at the end belongs to the preview.
    Listen({kEventEntPropChanged});

    os::testing::Canvas canvas(kWidth, kHeight);
    DrSelTransform t;
    t.kind = DrSelTransform::kMove;
    t.offset = {200, 100};
    window->Pens().ResetPenCache();
    PreviewSelectionTransform(*window, canvas.dc, t);

    // Drawn where the move puts it ...
    int lit = 0;
    // The first row of vertices, y = 0 and x = 0 to 99, lands at y = 100 and x = 200 to 299. Pixel
    // rows count from the top, hence kHeight - 100.
    for (int x = 200; x < 300; ++x) lit += canvas.Raw(x, kHeight - 100) != canvas.Bgrx(os::RGB(255, 255, 255));
    EXPECT_GT(lit, 50);
    // ... and put back unchanged, with nothing recorded.
    std::vector<uint8_t> after(size_t(big->GetGeometrySize()));
    // Comparing the raw geometry byte for byte would also show a rounding error left by moving
    // there and back.
    big->GetGeometry(after.data());
    EXPECT_EQ(before, after);
    EXPECT_EQ(big->GetExtents().xmax, extents.xmax);
    EXPECT_EQ(above->GetExtents().xmin, 0.0);
    EXPECT_EQ(Count(kEventEntPropChanged), 0);
    // A model left with its events suppressed would stay silent for every later edit.
    EXPECT_FALSE(model->GetEventsSuppressed());
}
