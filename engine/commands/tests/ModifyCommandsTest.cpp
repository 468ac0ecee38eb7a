// The modify commands run through ExecuteCommand with the event script:
// the selection's geometry, undo through the drawing's list, refusals and
// the array dialogs answered through their entry points.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "CommandTestSupport.h"
#include "commands/input/DrWindowInput.h"
#include "commands/modify/CCmd_COPY.h"
#include "commands/modify/CCmd_ERASE.h"
#include "commands/modify/CCmd_EXPLODE.h"
#include "commands/modify/CCmd_MOVE.h"
#include "commands/modify/CCmd_ROTATE.h"
#include "commands/modify/DrArrayPreview.h"
#include "database/tables/DrDbLayer.h"
#include "database/tables/DrDbLayerTable.h"
#include "database/undo/DrUndoList.h"
#include "edit/selection/DrSelection.h"
#include "entities/basic/DrDbLine.h"
#include "entities/basic/DrDbPolyline.h"
#include "entities/create/DrBlockCreate.h"
#include "view/DrEntityPainter.h"
#include "gdi/recorder.h"
#include "gdi/tests/canvas.h"
#include "sys/clipboard.h"
#include "ui/menu.h"
#include "commands/framework/DrCommandsHooks.h"

namespace {

constexpr double kPi = std::numbers::pi;

// Input is queued first and played back later: Click, Type, Hold and Check fill the event script,
// and the ExecuteCommand further down consumes it. A Check lambda therefore runs in the middle of
// the command, between the events queued before and after it, which is how the tests see the
// running command's step. What stands after ExecuteCommand sees the finished result. The last
// argument of ExecuteCommand selects the mode that a command starts in.
class ModifyCommandsTest : public CommandTest {
public:
    // Lines are selected unless told otherwise, because the modify commands work on the selection
    // that exists when they start.
    DrDbLine* Line(CGePoint a, CGePoint b, bool select = true) {
        DrDbLine* line = AddLine(model, a, b);
        line->Regen();
        model->UpdateExtents(line);
        if (select) SelectEntity(*model, line, true);
        return line;
    }
    // Follows the block's list order, so originals come before the copies made from them and
    // lines[1] is the first copy. An erased line can still be in the list, hence the filter;
    // without it the counts after an erase or a join would be wrong.
    std::vector<DrDbLine*> Lines() {
        std::vector<DrDbLine*> out;
        for (DrDbEntity* e = model->GetFirstEntity(); e; e = e->Next())
            if (auto* line = dynamic_cast<DrDbLine*>(e); line && !e->IsErased()) out.push_back(line);
        return out;
    }
    DrDbLayer* LockedLayer() {
        DrDbLayer* layer = drawing.GetLayerTable()->AddLayer(u"Locked", 7, nullptr, 0);
        layer->SetLocked(true);
        return layer;
    }
    bool Undo() { return drawing.GetUndoList()->Undo(model); }
    int64_t Selected() const { return model->GetSelSet().GetCount(); }
    // The message box of a refused start (captioned with the command's title).
    void ExpectMessage(const char16_t* caption, std::u16string* text) {
        // To be called before ExecuteCommand, since the box opens inside that call. The handler
        // keeps only the pointer, so the string must still be alive when the box is shown; if no
        // box appears, the string stays empty and the script entry unused.
        os::script::on(caption).run([text](os::HWND box) { *text = os::GetDlgItemTextString(box, os::kMessageBoxText); })
            .click(os::IDOK);
    }
    // The choice is armed from a Check just ahead of the right click, so that it meets the menu
    // which that click opens. The id depends on the command: the tests leave ROTATE and ORDER with
    // 1 and COPY with 11.
    CommandTest& ExitByMenu(uint32_t id, double x, double y) {
        Check([id] { os::script::ChooseFromNextMenu(id); });
        return RightClick(x, y);
    }
};

// Compares with a tolerance because rotated coordinates are not exact: 10 * cos(90 degrees) comes
// out near 6e-16, not 0.
void ExpectPoint(const CGePoint& p, double x, double y) {
    EXPECT_NEAR(p.x, x, 1e-9);
    EXPECT_NEAR(p.y, y, 1e-9);
}

TEST_F(ModifyCommandsTest, EveryMemberRefusesAnEmptySelection) {
    const struct {
        int32_t id;
        const char16_t* caption;
    } cases[] = {{CCmd_MOVE::kId, u"CMD_MOVE"},       {CCmd_COPY::kId, u"CMD_COPY"},
                 {CCmd_ROTATE::kId, u"CMD_ROTATE"},   {CCmd_SCALE::kId, u"CMD_SCALE"},
                 {CCmd_MIRROR::kId, u"CMD_MIRROR"},   {CCmd_ALIGN::kId, u"CMD_ALIGN"},
                 {CCmd_ERASE::kId, u"CMD_ERASE"},     {CCmd_EXPLODE::kId, u"CMD_EXPLODE"},
                 {CCmd_JOIN::kId, u"CMD_JOIN"}};
    // Left unselected on purpose: the drawing is not empty, so the refusal can come only from the
    // empty selection.
    Line({0, 0}, {10, 0}, false);
    for (const auto& c : cases) {
        std::u16string text;
        ExpectMessage(c.caption, &text);
        ExecuteCommand(*window, c.id, 0);
        EXPECT_EQ(text, u"NOSELENTS") << int(c.id);
        EXPECT_EQ(window->Commands().current, nullptr);
    }
    EXPECT_EQ(Lines().size(), 1u);
    // With nothing left over in the script, each of the nine expected boxes was really shown and
    // answered.
    EXPECT_TRUE(os::script::Unused().empty());
}

TEST_F(ModifyCommandsTest, MoveWithCtrlCopiesAndWaitsForAnotherPoint) {
    DrDbLine* line = Line({0, 0}, {10, 0});
    // With Ctrl held, the target point leaves a copy at (20, 5) and the command stays at step 2
    // for another target. The later click without Ctrl moves the original itself and ends the run.
    Click(0, 0).Hold(os::VK_CONTROL).Click(20, 5).Release(os::VK_CONTROL).Check([&] {
        EXPECT_EQ(GetRunningCommand(*window)->CurrentStep(), 2);
        EXPECT_EQ(Lines().size(), 2u);
    });
    Click(0, 30);
    ExecuteCommand(*window, CCmd_MOVE::kId, 0);
    // The selected line is moved by the last point; the copy stays.
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    ExpectPoint(line->Start(), 0, 30);
    ExpectPoint(lines[1]->Start(), 20, 5);
    EXPECT_TRUE(line->IsSelected());
    EXPECT_FALSE(lines[1]->IsSelected());
    // The final move and the Ctrl copy are separate undo steps, the newest first: this one takes
    // the line back to (0, 0), the next one removes the copy.
    ASSERT_TRUE(Undo());
    ExpectPoint(line->Start(), 0, 0);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Lines().size(), 1u);
}

TEST_F(ModifyCommandsTest, MoveByARelativePointTypedFirst) {
    DrDbLine* line = Line({0, 0}, {10, 0});
    // A relative point typed as the very first input is the whole displacement, so no second point
    // is queued. With no last point set, the line goes from (0, 0) to (10, 5).
    Type(u"@10,5");
    ExecuteCommand(*window, CCmd_MOVE::kId, 0);
    ExpectPoint(line->Start(), 10, 5);
    // Relative to the last point when one is set.
    const CGePoint last{100, 100};
    SetLastPoint(*window, &last);
    Type(u"@10,5");
    ExecuteCommand(*window, CCmd_MOVE::kId, 0);
    // The typed point resolves to (100, 100) + (10, 5) = (110, 105), and that is the displacement.
    // Added to the (10, 5) where the first run left the line, it gives (120, 110).
    ExpectPoint(line->Start(), 120, 110);
}

TEST_F(ModifyCommandsTest, RotateByCentreAndTwoPoints) {
    DrDbLine* line = Line({10, 0}, {20, 0});
    auto* rotate = dynamic_cast<CCmd_ROTATE*>(window->FindCommand(CCmd_ROTATE::kId));
    // Centre, then a reference point, then targets. Ctrl on (0, 10) makes a copy turned by 90
    // degrees and keeps the command at step 4.
    Click(0, 0).Click(10, 0).Hold(os::VK_CONTROL).Click(0, 10).Release(os::VK_CONTROL).Check([&] {
        EXPECT_EQ(rotate->CurrentStep(), 4);
        EXPECT_EQ(Lines().size(), 2u);
        ExpectPoint(Lines()[1]->Start(), 0, 10);
    });
    // The angle is measured from the reference point (10, 0), not from the copy's target, so the
    // original turns by 180 degrees: (10, 0) goes to (-10, 0) and (20, 0) to (-20, 0).
    Click(-10, 0);
    ExecuteCommand(*window, CCmd_ROTATE::kId, 2);
    EXPECT_EQ(rotate->rotateMode, CCmd_ROTATE::kCentrePoints);
    ExpectPoint(line->Start(), -10, 0);
    ExpectPoint(line->End(), -20, 0);
}

TEST_F(ModifyCommandsTest, RotateByATypedAngleMadeInternal) {
    DrDbLine* line = Line({10, 0}, {20, 0});
    drawing.Settings().angleBase = kPi / 2;
    Click(0, 0).Type(u"30");
    ExecuteCommand(*window, CCmd_ROTATE::kId, 1);
    // The typed 30 degrees count from the drawing's base angle of 90, which makes 120.
    const double a = 120.0 * kPi / 180.0;
    ExpectPoint(line->Start(), 10 * std::cos(a), 10 * std::sin(a));
    // A text without a number is the angle 0: the base angle.
    Click(0, 0).Type(u"x");
    // The line already stands at 120 degrees; the base angle alone turns it by another 90, to 210.
    ExecuteCommand(*window, CCmd_ROTATE::kId, 0);
    ExpectPoint(line->Start(), 10 * std::cos(a + kPi / 2), 10 * std::sin(a + kPi / 2));
}

TEST_F(ModifyCommandsTest, RotateMenuLeavesTheSwallowFlagAlone) {
    Line({10, 0}, {20, 0});
    auto* rotate = dynamic_cast<CCmd_ROTATE*>(window->FindCommand(CCmd_ROTATE::kId));
    // The run starts in mode 1, and menu entry 7 switches it to kCentrePoints while it stays at
    // step 1. A second menu is needed afterwards to end the command, as no points follow.
    Check([] { os::script::ChooseFromNextMenu(7); }).RightClick(50, 50).Check([&] {
        EXPECT_FALSE(InputOf(*window).swallowClick);
        EXPECT_EQ(rotate->rotateMode, CCmd_ROTATE::kCentrePoints);
        EXPECT_EQ(rotate->CurrentStep(), 1);
    });
    ExitByMenu(1, 50, 50);
    ExecuteCommand(*window, CCmd_ROTATE::kId, 1);
}

TEST_F(ModifyCommandsTest, ScaleByReferenceAndTypedFactor) {
    DrDbLine* line = Line({60, 50}, {62, 50});
    Click(50, 50).Check([&] {
        // A reference point on the base point is ignored.
        GetRunningCommand(*window)->SimulatePoint({50, 50});
        EXPECT_EQ(GetRunningCommand(*window)->CurrentStep(), 2);
    });
    // The factor is the ratio of the two distances from the base point: the reference is 2 units
    // away and the target 5, so 2.5. The start at distance 10 lands on 50 + 25 = 75, the end at
    // distance 12 on 50 + 30 = 80.
    Click(52, 50).Click(55, 50);
    ExecuteCommand(*window, CCmd_SCALE::kId, 0);
    ExpectPoint(line->Start(), 75, 50);
    ExpectPoint(line->End(), 80, 50);
    // The typed 0 is not accepted as a factor and the command goes on waiting, so 0.5 is the one
    // applied: the end at 80 comes back to 50 + 30 * 0.5 = 65.
    Click(50, 50).Type(u"0").Type(u"0.5");
    ExecuteCommand(*window, CCmd_SCALE::kId, 0);
    ExpectPoint(line->End(), 65, 50);
}

TEST_F(ModifyCommandsTest, MirrorAboutTheYAxis) {
    DrDbLine* line = Line({62, 21}, {64, 23});
    // The axis runs through both points, here the vertical x = 50. A start 12 to its right lands
    // 12 to its left, at 38, and y is unchanged.
    Click(50, 20).Click(50, 100);
    ExecuteCommand(*window, CCmd_MIRROR::kId, 0);
    ExpectPoint(line->Start(), 38, 21);
    ExpectPoint(line->End(), 36, 23);
}

TEST_F(ModifyCommandsTest, AlignLeftInOneUndoStepAndEmptiesTheSelection) {
    DrDbLine* a = Line({0, 0}, {10, 0});
    DrDbLine* b = Line({3, 5}, {8, 5});
    // ALIGN moves an entity on a locked layer like the others, whereas ERASE below passes over it.
    b->SetLayer(LockedLayer());
    // Only the x of the picked point counts for a left alignment: both left ends go to x = 5 and
    // each line keeps its own y.
    Click(5, 20);
    ExecuteCommand(*window, CCmd_ALIGN::kId, 1);
    ExpectPoint(a->Start(), 5, 0);
    ExpectPoint(b->Start(), 5, 5);
    EXPECT_EQ(Selected(), 0);
    ASSERT_TRUE(Undo());
    ExpectPoint(a->Start(), 0, 0);
    ExpectPoint(b->Start(), 3, 5);
}

TEST_F(ModifyCommandsTest, EraseKeepsLockedEntitiesAndUndoesInOneStep) {
    DrDbLine* a = Line({0, 0}, {10, 0});
    DrDbLine* b = Line({0, 5}, {10, 5});
    DrDbLine* c = Line({0, 9}, {10, 9});
    b->SetLayer(LockedLayer());
    ExecuteCommand(*window, CCmd_ERASE::kId, 0);
    EXPECT_TRUE(a->IsErased());
    EXPECT_FALSE(b->IsErased());
    EXPECT_TRUE(c->IsErased());
    // The locked line survives but is dropped from the selection too. That is why the second ERASE
    // is refused for want of a selection.
    EXPECT_EQ(Selected(), 0);
    std::u16string text;
    ExpectMessage(u"CMD_ERASE", &text);
    ExecuteCommand(*window, CCmd_ERASE::kId, 0);
    EXPECT_EQ(text, u"NOSELENTS");
    // This single step brings both lines back, which also shows that the refused run in between
    // added no undo step of its own.
    ASSERT_TRUE(Undo());
    EXPECT_FALSE(a->IsErased());
    EXPECT_FALSE(c->IsErased());
}

TEST_F(ModifyCommandsTest, PasteWithoutEngineDataDoesNotStart) {
    UseEngineCaption();
    ASSERT_TRUE(os::OpenClipboard(nullptr));
    // Emptied so that nothing copied earlier can be found and pasted.
    os::EmptyClipboard();
    os::CloseClipboard();
    AnswerMessageBox();
    ExecuteCommand(*window, CCmd_PASTE::kId, 0);
    EXPECT_EQ(lastMessage, u"PASTE_NODATA");
    EXPECT_EQ(window->Commands().current, nullptr);
}

TEST_F(ModifyCommandsTest, CopyRotatedByTypedAnglesStaysForMore) {
    Line({10, 0}, {20, 0});
    // Each typed angle turns the original, not the copy before it: 90 puts the start at (0, 10)
    // and 180 at (-10, 0). Turning the first copy by 180 would have given (0, -10).
    Click(0, 0).Type(u"90").Type(u"180").Check([&] {
        EXPECT_EQ(GetRunningCommand(*window)->CurrentStep(), 12);
        EXPECT_EQ(Lines().size(), 3u);
    });
    ExitByMenu(11, 50, 50);
    ExecuteCommand(*window, CCmd_COPY::kId, 2);
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    ExpectPoint(lines[1]->Start(), 0, 10);
    ExpectPoint(lines[2]->Start(), -10, 0);
    EXPECT_EQ(Selected(), 1);
    // One undo step per set of copies.
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Lines().size(), 2u);
}

TEST_F(ModifyCommandsTest, CopyMirroredAboutATypedAngleAndScaledIgnoringAZeroReference) {
    Line({62, 50}, {64, 50});
    auto* copy = dynamic_cast<CCmd_COPY*>(window->FindCommand(CCmd_COPY::kId));
    // In mode 4 the typed angle is that of the mirror axis through the base point. 90 degrees
    // gives the vertical x = 50, so 62 becomes 38 and 64 becomes 36.
    Click(50, 50).Type(u"90");
    ExitByMenu(11, 300, 200);
    ExecuteCommand(*window, CCmd_COPY::kId, 4);
    ASSERT_EQ(Lines().size(), 2u);
    ExpectPoint(Lines()[1]->Start(), 38, 50);
    ExpectPoint(Lines()[1]->End(), 36, 50);
    // Scale mode: the reference point on the base point is no reference.
    Click(20, 50).Check([&] {
        copy->SimulatePoint({20, 50});
        EXPECT_EQ(copy->CurrentStep(), 22);
    });
    // The reference is 10 units from the base point and the target 20, a factor of 2: the start
    // goes to 20 + 42 * 2 = 104. Only the original is still selected, so the mirrored copy is not
    // scaled along with it and the count rises by one.
    Click(30, 50).Click(40, 50);
    ExitByMenu(11, 300, 200);
    ExecuteCommand(*window, CCmd_COPY::kId, 3);
    ASSERT_EQ(Lines().size(), 3u);
    ExpectPoint(Lines()[2]->Start(), 104, 50);
}

// The array dialogs answered through their entry points: a queue of answers,
// each with what it does to the record.
struct ArrayAnswers {
    // One queue shared by all tests through the function's static. The tests assign it as a whole,
    // so answers left by an earlier test cannot leak into the next one.
    static std::vector<std::function<int32_t(DrArrayParams&)>>& queue() {
        static std::vector<std::function<int32_t(DrArrayParams&)>> q;
        return q;
    }
    // Stands in for both dialogs and returns the dialog's result: 1 accepts, 2 cancels, and 101
    // leaves for a spacing pick after which the dialog is asked again. An empty queue cancels, so
    // an unexpected extra dialog cannot repeat without end. The answer is copied before the erase,
    // which destroys the queued one.
    static int32_t Next(DrWindow*, DrArrayParams* params) {
        if (queue().empty()) return 2;
        auto answer = queue().front();
        queue().erase(queue().begin());
        return answer(*params);
    }
    // Must run before the command that opens the dialog. It replaces the whole set of entries, so
    // those other than the two array dialogs go back to their defaults.
    static void Install() {
        DrDialogEntries entries;
        entries.RunRectArrayDialog = &Next;
        entries.RunPolarArrayDialog = &Next;
        CommandsHooks().dialogEntries = entries;
    }
};

TEST_F(ModifyCommandsTest, RectangularArrayWithASpacingPick) {
    Line({49, 50}, {51, 50});
    ArrayAnswers::Install();
    ArrayAnswers::queue() = {
        [](DrArrayParams& p) {
            p.columns = 3;
            p.rows = 2;
            p.orderMode = kRectRows;
            return 101;
        },
        // The spacings picked relative to the object point (the frame's centre).
        [](DrArrayParams& p) {
            EXPECT_NEAR(p.columnSpacing, 10, 1e-9);
            EXPECT_NEAR(p.rowSpacing, 5, 1e-9);
            return 1;
        }};
    // Used up between the two dialog answers. The line's frame has its centre at (50, 50), so the
    // pick at (60, 55) gives the spacings 10 and 5 that the second answer checks.
    Click(60, 55);
    ExecuteCommand(*window, CCmd_COPY::kId, 5);
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 6u);
    // Offsets in creation order, row by row. Cell (0, 0) is the original and gets no copy, so 3 by
    // 2 makes five new lines.
    const CGePoint expected[] = {{10, 0}, {20, 0}, {0, 5}, {10, 5}, {20, 5}};
    for (int i = 0; i < 5; ++i) ExpectPoint(lines[i + 1]->Start(), 49 + expected[i].x, 50 + expected[i].y);
    EXPECT_TRUE(ArrayAnswers::queue().empty());
    // The array mode is not remembered.
    EXPECT_EQ(dynamic_cast<CCmd_COPY*>(window->FindCommand(CCmd_COPY::kId))->copyMode, CCmd_COPY::kMove);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Lines().size(), 1u);
}

// Copies sit at multiples of the step up to the fill angle. Half a circle by 45 degrees gives 4,
// the last one on the end; a full circle by 90 gives 3, because the fourth would fall on the
// original. A zero or negative step makes none.
TEST_F(ModifyCommandsTest, CircularArrayByStepAndFill) {
    const struct {
        double fill;
        double step;
        size_t copies;
    } cases[] = {{kPi, kPi / 4, 4}, {2 * kPi, kPi / 2, 3}, {kPi, 0.0, 0}, {kPi, -1.0, 0}};
    for (const auto& c : cases) {
        // Each case starts from an empty drawing. The model pointer and the window's block are
        // taken again after the reset, before a line is added.
        drawing.Reset();
        model = drawing.GetModelSpace();
        window->SetBlock(model, true);
        Line({10, 0}, {10, 1});
        ArrayAnswers::Install();
        ArrayAnswers::queue() = {[c](DrArrayParams& p) {
            p.centre = {0, 0};
            p.polarMode = kPolarStepFill;
            p.fillAngle = c.fill;
            p.stepAngle = c.step;
            return 1;
        }};
        ExecuteCommand(*window, CCmd_COPY::kId, 6);
        EXPECT_EQ(Lines().size(), c.copies + 1) << c.fill << " " << c.step;
        // The bool adds 1 for the first line, so the original passes although it still starts at
        // (10, 0). A copy must lie away from that point.
        for (DrDbLine* line : Lines()) EXPECT_GT(PointDistance(line->Start(), {10, 0}) + (line == Lines()[0]), 1e-6);
    }
}

// Two of the three values are given and the third is derived. Over a full circle the items share
// the whole turn, 2 pi / 4 = pi / 2; over a part both ends are occupied, so 3 items across pi have
// 2 gaps of pi / 2. Likewise 3 items with step 0.5 fill 1.0, while 4 with step pi / 2 count as a
// full circle.
TEST_F(ModifyCommandsTest, NormalizePolarArrayByMethod) {
    const struct {
        int32_t method;
        int32_t items;
        double fill;
        double step;
        int32_t wantItems;
        double wantFill;
        double wantStep;
    } cases[] = {
        {kPolarCountFill, 4, 2 * kPi, 1.0, 4, 2 * kPi, kPi / 2},
        {kPolarCountFill, 3, kPi, 1.0, 3, kPi, kPi / 2},
        {kPolarCountStep, 4, 1.0, kPi / 2, 4, 2 * kPi, kPi / 2},
        {kPolarCountStep, 3, 1.0, 0.5, 3, 1.0, 0.5},
        {kPolarStepFill, 9, kPi, kPi / 4, 5, kPi, kPi / 4},
        {kPolarStepFill, 9, 7.0, 4.0, 2, 2 * kPi, kPi},
        {kPolarStepFill, 9, kPi, 0.0, 9, kPi, 0.0},
    };
    for (const auto& c : cases) {
        DrArrayParams p;
        p.polarMode = c.method;
        p.count = c.items;
        p.fillAngle = c.fill;
        p.stepAngle = c.step;
        // For step and fill the given count of 9 is overwritten: pi / (pi / 4) + 1 = 5. A fill of
        // 7.0 is cut to 2 pi and a step of 4.0 to pi, which leaves 2 items on the full circle. A
        // step of 0 cannot be divided by, so that record comes back unchanged.
        NormalizePolarArray(p);
        EXPECT_EQ(p.count, c.wantItems) << c.method;
        EXPECT_NEAR(p.fillAngle, c.wantFill, 1e-12) << c.method;
        EXPECT_NEAR(p.stepAngle, c.wantStep, 1e-12) << c.method;
    }
}

TEST_F(ModifyCommandsTest, CancelledArrayFromThePopupLeavesMoveModeNext) {
    Line({0, 0}, {1, 0});
    auto* copy = dynamic_cast<CCmd_COPY*>(window->FindCommand(CCmd_COPY::kId));
    ArrayAnswers::Install();
    ArrayAnswers::queue() = {[](DrArrayParams&) { return 2; }};
    // The run starts in mode 2, and menu entry 6 switches it to an array, whose dialog is then
    // cancelled. The mode left behind is kMove, neither the array nor the mode it started in.
    Check([] { os::script::ChooseFromNextMenu(6); }).RightClick(50, 50);
    ExecuteCommand(*window, CCmd_COPY::kId, 2);
    EXPECT_EQ(copy->copyMode, CCmd_COPY::kMove);
    EXPECT_EQ(Lines().size(), 1u);
}

TEST_F(ModifyCommandsTest, OrderAboveAndUnderWithUndo) {
    DrDbLine* a = Line({0, 20}, {100, 20}, false);
    DrDbLine* b = Line({0, 60}, {100, 60}, false);
    DrDbLine* c = Line({0, 100}, {100, 100}, false);
    // The list runs from the bottom to the top of the drawing order, so "a above b" means that a
    // comes directly after b.
    auto order = [&] {
        std::vector<DrDbEntity*> out;
        for (DrDbEntity* e = model->GetFirstEntity(); e; e = e->Next()) out.push_back(e);
        return out;
    };
    // A above B, then C above B; the same entity twice does nothing.
    Click(10, 20).Click(10, 60).Check([&] { EXPECT_EQ(order(), (std::vector<DrDbEntity*>{b, a, c})); });
    // The first pick is the entity to move, the second the one it is placed against. Picking c as
    // its own reference is ignored and the command still waits, so the click on b then gives b, c,
    // a.
    Click(10, 100).Check([&] { GetRunningCommand(*window)->SimulatePoint({10, 100}); }).Click(10, 60);
    ExitByMenu(1, 300, 200);
    ExecuteCommand(*window, CCmd_ORDER::kId, 3);
    EXPECT_EQ(order(), (std::vector<DrDbEntity*>{b, c, a}));
    // The two placements of the one run are two undo steps.
    ASSERT_TRUE(Undo());
    EXPECT_EQ(order(), (std::vector<DrDbEntity*>{b, a, c}));
    ASSERT_TRUE(Undo());
    EXPECT_EQ(order(), (std::vector<DrDbEntity*>{a, b, c}));
    ASSERT_TRUE(drawing.GetUndoList()->Redo(model));
    EXPECT_EQ(order(), (std::vector<DrDbEntity*>{b, a, c}));
    // Swap and, with a selection, front at once.
    Click(30, 20).Check([&] { EXPECT_EQ(GetRunningCommand(*window)->CurrentStep(), 52); }).Click(30, 100);
    ExitByMenu(1, 300, 200);
    ExecuteCommand(*window, CCmd_ORDER::kId, 5);
    EXPECT_EQ(order(), (std::vector<DrDbEntity*>{b, c, a}));
    SelectEntity(*model, b, true);
    // With a selection present no pick is needed: b goes to the end of the list at once and the
    // selection is emptied.
    ExecuteCommand(*window, CCmd_ORDER::kId, 1);
    EXPECT_EQ(order(), (std::vector<DrDbEntity*>{c, a, b}));
    EXPECT_EQ(Selected(), 0);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(order(), (std::vector<DrDbEntity*>{b, c, a}));
}

TEST_F(ModifyCommandsTest, JoinAndExplodeInOneUndoStepEach) {
    using Path = std::vector<std::pair<double, double>>;
    auto polylines = [&] {
        std::vector<DrDbPolyline*> out;
        for (DrDbEntity* e = model->GetFirstEntity(); e; e = e->Next())
            if (auto* p = dynamic_cast<DrDbPolyline*>(e); p && !e->IsErased()) out.push_back(p);
        return out;
    };
    auto path = [](const DrDbPolyline& p) {
        Path out;
        for (const DrVertex* v = p.GetFirstVertex(); v; v = v->Next()) out.push_back({v->x, v->y});
        return out;
    };
    auto segments = [&] {
        std::vector<Path> out;
        for (const DrDbLine* l : Lines())
            out.push_back({{l->Start().x, l->Start().y}, {l->End().x, l->End().y}});
        return out;
    };
    Line({0, 0}, {10, 0});
    Line({10, 0}, {10, 10});
    ExecuteCommand(*window, CCmd_JOIN::kId, 0);
    // The two lines meet at (10, 0): one open polyline through the three
    // corners, the lines erased.
    EXPECT_EQ(Lines().size(), 0u);
    ASSERT_EQ(polylines().size(), 1u);
    DrDbPolyline* joined = polylines()[0];
    // The joined polyline may run from either end, so it is turned to begin at x = 0 before the
    // comparison.
    Path corners = path(*joined);
    if (!corners.empty() && corners.front().first != 0) std::reverse(corners.begin(), corners.end());
    EXPECT_EQ(corners, (Path{{0, 0}, {10, 0}, {10, 10}}));
    EXPECT_FALSE(joined->IsClosed());

    // A polyline without arcs explodes only with "explode simple polylines"
    // on; then into its two segments as lines, in one undo step.
    UnselectAll(*model);
    SelectEntity(*model, joined, true);
    ExecuteCommand(*window, CCmd_EXPLODE::kId, 0);
    EXPECT_EQ(polylines().size(), 1u);
    EXPECT_EQ(Lines().size(), 0u);
    drawing.Settings().explodeSimplePolylines = 1;
    SelectEntity(*model, joined, true);
    ExecuteCommand(*window, CCmd_EXPLODE::kId, 0);
    EXPECT_EQ(polylines().size(), 0u);
    std::vector<Path> pieces = segments();
    // Neither the direction nor the order of the exploded pieces matters here, so each piece is
    // turned to begin at its smaller point and the pieces are then sorted.
    for (Path& s : pieces)
        if (s.front() > s.back()) std::swap(s.front(), s.back());
    std::sort(pieces.begin(), pieces.end());
    EXPECT_EQ(pieces, (std::vector<Path>{{{0, 0}, {10, 0}}, {{10, 0}, {10, 10}}}));
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Lines().size(), 0u);
    ASSERT_EQ(polylines().size(), 1u);
    // Undo revives the same object instead of building a new one, so a pointer held from before
    // the explode is valid again.
    EXPECT_EQ(polylines()[0], joined);
    // The refused explode left an empty undo step; then the join's undo
    // brings the lines back.
    ASSERT_TRUE(Undo());
    EXPECT_EQ(polylines().size(), 1u);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(polylines().size(), 0u);
    EXPECT_EQ(segments(), (std::vector<Path>{{{0, 0}, {10, 0}}, {{10, 0}, {10, 10}}}));
    std::u16string text;
    // The restored lines must not be in the selection, or they could be joined once more. The new
    // line alone has no partner, and JOIN answers with its own message instead of the one for an
    // empty selection.
    UnselectAll(*model);
    Line({50, 50}, {60, 50});
    ExpectMessage(u"CMD_JOIN", &text);
    ExecuteCommand(*window, CCmd_JOIN::kId, 0);
    EXPECT_EQ(text, u"JOIN_FAIL");
}

}  // namespace

namespace {

// The frames a preview draws: the first point of each closed polyline.
std::vector<os::Point> FrameCorners(const os::DcRecording& rec) {
    // A frame is four corners plus the return to the first, hence five points. The first one is
    // the image of corners[0], which is enough to tell where a copy stands.
    std::vector<os::Point> out;
    for (const os::DcCall& c : rec.calls)
        if (c.op == os::DcOp::Polyline && c.points.size() == 5) out.push_back(c.points[0]);
    return out;
}

TEST_F(ModifyCommandsTest, ArrayPreviewsDrawEveryCopyAsTheFrame) {
    DrArrayParams params;
    params.columns = 3;
    params.rows = 2;
    DrSelFrame frame;
    frame.corners[0] = {100, 100};
    frame.corners[1] = {100, 102};
    frame.corners[2] = {102, 102};
    frame.corners[3] = {102, 100};
    frame.centre = {101, 101};
    // The recorder is detached before the DC goes, so that the DC holds no pointer to the local
    // recording that is returned.
    auto record = [&](auto draw) {
        os::DcRecording rec;
        os::HDC screen = os::GetDC(nullptr);
        os::HDC mem = os::CreateCompatibleDC(screen);
        mem->SetRecorder(&rec);
        draw(mem);
        mem->SetRecorder(nullptr);
        os::DeleteDC(mem);
        os::ReleaseDC(nullptr, screen);
        return rec;
    };
    const struct {
        double c, r;
    } spacings[] = {{10, 5}, {-10, -5}};
    // Negative spacings make the grid grow to the left and down. The copies keep the same order
    // and the original's cell is still not drawn, so both runs expect five frames at corner (100,
    // 100) plus the offset.
    for (const auto& s : spacings) {
        const auto corners = FrameCorners(record([&](os::HDC dc) { DrawGridPreview(*window, dc, params, frame, s.c, s.r, 0); }));
        ASSERT_EQ(corners.size(), 5u);
        const CGePoint offsets[] = {{1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}};
        for (size_t i = 0; i < 5; ++i) {
            const os::Point want = PixelOf(100 + offsets[i].x * s.c, 100 + offsets[i].y * s.r);
            EXPECT_EQ(corners[i].x, want.x);
            EXPECT_EQ(corners[i].y, want.y);
        }
    }
    // A circular method-2 record without a finite count draws nothing.
    params.polarMode = kPolarStepFill;
    params.centre = {50, 50};
    params.basePoint = {101, 101};
    params.stepAngle = 0.0;
    EXPECT_TRUE(record([&](os::HDC dc) { DrawPolarPreview(*window, dc, params, frame); }).calls.empty());
    params.polarMode = kPolarCountFill;
    // The step angle is still 0 from the case above. It has to be worked out from count and fill
    // before the preview can place its frames.
    NormalizePolarArray(params);
    EXPECT_EQ(FrameCorners(record([&](os::HDC dc) { DrawPolarPreview(*window, dc, params, frame); })).size(), 3u);
}

}  // namespace

TEST_F(ModifyCommandsTest, TheWindowRepaintsCommandsAsTheListWalkPaintsThem) {
    // Crossing lines of two colours, the window painting through its index of
    // the block; after each command and undo its picture is that of a walk
    // over the list, right after the change and once the index is made again.
    std::vector<DrDbLine*> made;
    for (int i = 0; i < 60; ++i) {
        DrDbLine* l = Line({double(i * 6), 10}, {double(380 - i * 5), 280}, false);
        // Neighbouring lines differ in colour so that a wrong paint order shows: where two lines
        // of one colour cross, the pixels are the same whichever is drawn last.
        l->SetColor(i % 2 ? 0x0000FF : 0x00FF00);
        made.push_back(l);
    }
    DrEntityPainter& painter = window->EntityPainter();
    // Paints on a new canvas each time and copies the bytes out, because the canvas and its bits
    // are gone when the lambda returns.
    auto picture = [&] {
        os::testing::Canvas canvas(kWidth, kHeight);
        window->PaintGdi(canvas.dc, 0);
        const auto* bits = static_cast<const uint8_t*>(canvas.surface().Bits());
        return std::vector<uint8_t>(bits, bits + canvas.surface().ByteSize());
    };
    // The reference picture, painted with the index off. It is switched on again at once so that
    // the next paint can use it.
    auto walked = [&] {
        painter.SetPaintIndexOn(false);
        auto bytes = picture();
        painter.SetPaintIndexOn(true);
        return bytes;
    };
    // The index does not have to serve the first paint, so up to five are made until the counter
    // rises. Without this check both pictures could come from the list walk and agree without
    // testing anything.
    auto indexed = [&] {
        const uint64_t before = painter.IndexedPasses();
        for (int i = 0; i < 5 && painter.IndexedPasses() == before; ++i) picture();
        EXPECT_GT(painter.IndexedPasses(), before) << "the index was never used";
    };
    struct Step {
        const char* what;
        std::function<void()> run;
    };
    // The order matters: ERASE takes the two lines that the move leaves selected, undo brings them
    // back, and redo erases them again.
    const Step steps[] = {
        {"move",
         [&] {
             SelectEntity(*model, made[7], true);
             SelectEntity(*model, made[30], true);
             Click(0, 0).Click(40, -30);
             ExecuteCommand(*window, CCmd_MOVE::kId, 0);
         }},
        {"erase", [&] { ExecuteCommand(*window, CCmd_ERASE::kId, 0); }},
        {"undo", [&] { ASSERT_TRUE(Undo()); }},
        {"redo", [&] { ASSERT_TRUE(drawing.GetUndoList()->Redo(model)); }},
    };
    for (const Step& step : steps) {
        // The index is in use before every step, so one that missed the change would show in the
        // first picture after it. The comparison with the picture from before makes sure that the
        // step changed something visible at all.
        indexed();
        const auto before = picture();
        step.run();
        const auto after = picture();
        EXPECT_FALSE(after == before) << step.what << " changed no pixel";
        EXPECT_TRUE(after == walked()) << step.what << ", right after";
        indexed();
        EXPECT_TRUE(picture() == walked()) << step.what << ", index made afresh";
    }
}
