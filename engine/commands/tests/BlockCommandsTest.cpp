// Block commands through ExecuteCommand with the event script: the insert
// command's on-screen steps, repeat and explode, the create-block dialog
// pass, the base point with its undo, and the block manager's insertion.
// Dialogs are answered through their entry points.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "commands/inquire/CCmd_BASEPOINT.h"
#include "commands/inquire/CCmd_BLOCK.h"
#include "commands/inquire/CCmd_BLOCKS.h"
#include "commands/inquire/CCmd_INSERT.h"
#include "commands/inquire/DrInsertDefaults.h"
#include "commands/tests/CommandTestSupport.h"
#include "database/tables/DrDbBlockTable.h"
#include "database/undo/DrUndoList.h"
#include "edit/selection/DrSelection.h"
#include "entities/basic/DrDbLine.h"
#include "entities/create/DrBlockCreate.h"
#include "entities/refs/DrDbBlockRef.h"
#include "view/tests/WindowTestAccess.h"
#include "commands/framework/DrCommandsHooks.h"

namespace {

// The dialog entries are lambdas without captures, so their call counter and their answer have to
// live outside the fixture. SetUp resets both for each test.
int g_dialogs = 0;
// An answer of 1 confirms the insert dialog and 0 cancels it.
int32_t g_answer = 1;
CGePoint g_basePoint;

class BlockCommandsTest : public CommandTest {
public:
    void SetUp() override {
        CommandTest::SetUp();
        UseEngineCaption();
        // The insert defaults are shared by the whole process. They are reset before and after
        // each test, so that no switch, scale or lastReference pointer from one drawing reaches
        // the next test.
        InsertDefaults() = DrInsertDefaults{};
        g_dialogs = 0;
        g_answer = 1;
        DrDialogEntries entries;
        entries.RunInsertBlockDialog = [](DrWindow*, DrDbBlockRef*) -> int32_t {
            ++g_dialogs;
            return g_answer;
        };
        // The whole set of entries is replaced. A test that needs another dialog installs its own
        // set and has to supply every entry it relies on.
        CommandsHooks().dialogEntries = entries;
    }
    void TearDown() override {
        InsertDefaults() = DrInsertDefaults{};
        CommandTest::TearDown();
    }
    // An ordinary block holding a line from (0, 0) to (10, 5).
    DrDbBlock* MakeBlock(const char16_t* name) {
        DrDbBlock* block = drawing.GetBlockTable()->AddBlock(name, nullptr);
        AddLine(block, {0, 0}, {10, 5})->Regen();
        // The extents must be current before a block is inserted, because the on-screen scale
        // divides by the block size taken from them: 10 for this line, but 100 for a block with
        // empty extents.
        block->UpdateExtents(nullptr);
        return block;
    }
    // All four switches are written on each call, so leaving out explode also turns off one set
    // earlier.
    void Switches(bool point, bool scale, bool rotation, bool explode = false) {
        DrInsertSwitches& s = InsertDefaults().switches;
        s.pointOnScreen = point;
        s.scaleOnScreen = scale;
        s.rotationOnScreen = rotation;
        s.explode = explode;
    }
    // Erased references are skipped, since undo and explode leave them in the entity list. Hidden
    // ones are still returned, which is why some tests check IsHidden as well.
    std::vector<DrDbBlockRef*> References() {
        std::vector<DrDbBlockRef*> out;
        for (DrDbEntity* e = model->GetFirstEntity(); e; e = e->Next())
            if (e->GetType() == kEntBlockRef && !e->IsErased()) out.push_back(static_cast<DrDbBlockRef*>(e));
        return out;
    }
    std::u16string CursorText() const { return window->Cursor().text; }
};

TEST_F(BlockCommandsTest, InsertTakesPointScaleAndRotationFromThreeClicks) {
    // The three clicks answer the three on-screen steps in order: insertion point, scale,
    // rotation. They are queued here and used up by the single ExecuteCommand below.
    DrDbBlock* block = MakeBlock(u"Door");
    Switches(true, true, true);
    Listen({kEventEntityAdded});
    Move(100, 100).Check([&] { EXPECT_EQ(CursorText(), u"100.0, 100.0"); });
    Click(100, 100);
    // Block size 10: a distance of 20 is scale 2.
    Move(120, 100).Check([&] { EXPECT_EQ(CursorText(), u"S=2.0"); });
    // A second click on the insertion point itself is ignored.
    Click(100, 100).Check([&] { EXPECT_EQ(GetRunningCommand(*window)->CurrentStep(), 2); });
    Click(120, 100);
    // (100, 150) lies straight above the insertion point. The cursor text shows the angle as 90
    // degrees, while the reference stores it in radians as pi / 2.
    Move(100, 150).Check([&] { EXPECT_EQ(CursorText(), u"A=90.0"); });
    Click(100, 150);
    ASSERT_TRUE(ExecuteCommand(*window, CCmd_INSERT::kId, 1));
    // Mode 1 opens the dialog once, and the on-screen steps follow its confirmation.
    EXPECT_EQ(g_dialogs, 1);
    const auto refs = References();
    ASSERT_EQ(refs.size(), 1u);
    DrDbBlockRef* ref = refs[0];
    EXPECT_FALSE(ref->IsHidden());
    EXPECT_EQ(ref->GetRefBlock(), block);
    EXPECT_DOUBLE_EQ(ref->GetInsPoint().x, 100.0);
    EXPECT_DOUBLE_EQ(ref->GetInsPoint().y, 100.0);
    EXPECT_DOUBLE_EQ(ref->GetScaleX(), 2.0);
    EXPECT_DOUBLE_EQ(ref->GetScaleY(), 2.0);
    EXPECT_NEAR(ref->GetAngle(), std::numbers::pi / 2, 1e-12);
    // The reference already exists while the dialog and the steps run, yet its creation must be
    // reported exactly once.
    EXPECT_EQ(Count(kEventEntityAdded), 1);
    const DrInsertDefaults& d = InsertDefaults();
    // A finished insertion writes its values back to the defaults, where the repeat mode finds
    // them.
    EXPECT_EQ(d.lastReference, ref);
    EXPECT_EQ(d.block, block);
    EXPECT_DOUBLE_EQ(d.xScale, 2.0);
    EXPECT_DOUBLE_EQ(d.point.x, 100.0);
    EXPECT_FALSE(model->GetEventsSuppressed());
    // One undo takes the insertion back.
    ASSERT_TRUE(drawing.GetUndoList()->Undo(model));
    EXPECT_TRUE(References().empty());
}

TEST_F(BlockCommandsTest, EscapeOrACancelledDialogLeavesNoTraceAndNoIdGap) {
    MakeBlock(u"Door");
    Switches(true, true, false);
    // The next id and the entity count are taken before the runs. An abandoned insertion must give
    // its id back as well as remove its reference.
    const uint64_t nextId = drawing.GetNextId();
    const int entities = model->CountEntities();
    Listen({kEventEntityAdded});
    Click(50, 50).Move(60, 60).Key(os::VK_ESCAPE);
    ExecuteCommand(*window, CCmd_INSERT::kId, 1);
    EXPECT_EQ(model->CountEntities(), entities);
    EXPECT_EQ(drawing.GetNextId(), nextId);
    EXPECT_EQ(Count(kEventEntityAdded), 0);
    EXPECT_FALSE(model->GetEventsSuppressed());

    // The second way out is cancelling in the dialog itself, before any on-screen step. It must
    // restore the same state and leave no last reference.
    g_answer = 0;
    ExecuteCommand(*window, CCmd_INSERT::kId, 1);
    EXPECT_EQ(model->CountEntities(), entities);
    EXPECT_EQ(drawing.GetNextId(), nextId);
    EXPECT_EQ(InsertDefaults().lastReference, nullptr);
}

TEST_F(BlockCommandsTest, RepeatModeInsertsTheSameBlockWithoutTheDialog) {
    DrDbBlock* first = MakeBlock(u"A");
    DrDbBlock* second = MakeBlock(u"B");
    Switches(false, false, false);
    // The first repeat run inserts the current block, here B, at the point and scale held in the
    // defaults.
    drawing.SetCurrentBlock(second);
    InsertDefaults().point = {7, 8};
    InsertDefaults().xScale = InsertDefaults().yScale = 3.0;
    ExecuteCommand(*window, CCmd_INSERT::kId, 2);
    EXPECT_EQ(g_dialogs, 0);
    // Making A current between the runs shows that the second insertion goes by the remembered
    // block: both references must refer to B.
    drawing.SetCurrentBlock(first);
    ExecuteCommand(*window, CCmd_INSERT::kId, 0);  // stays in repeat mode
    EXPECT_EQ(g_dialogs, 0);
    const auto refs = References();
    ASSERT_EQ(refs.size(), 2u);
    for (DrDbBlockRef* r : refs) {
        EXPECT_EQ(r->GetRefBlock(), second);
        EXPECT_DOUBLE_EQ(r->GetInsPoint().x, 7.0);
        EXPECT_DOUBLE_EQ(r->GetScaleY(), 3.0);
    }
    // Mode 3 changes nothing but the mode.
    const int entities = model->CountEntities();
    ExecuteCommand(*window, CCmd_INSERT::kId, 3);
    EXPECT_EQ(model->CountEntities(), entities);
    // Mode 0 keeps the mode of the run before. After mode 3 it opens the dialog again, which
    // proves that the repeat mode was left.
    ExecuteCommand(*window, CCmd_INSERT::kId, 0);
    EXPECT_EQ(g_dialogs, 1);
}

TEST_F(BlockCommandsTest, ExplodeLeavesTheBlockEntitiesEachItsOwnUndoStep) {
    DrDbBlock* block = MakeBlock(u"Two");
    // A second line lets the test tell one undo step for each entity from a single step for the
    // whole explosion.
    AddLine(block, {0, 0}, {0, 5})->Regen();
    block->UpdateExtents(nullptr);
    Switches(false, false, false, true);
    Listen({kEventEntityAdded});
    ExecuteCommand(*window, CCmd_INSERT::kId, 1);
    EXPECT_TRUE(References().empty());
    // The two lines are reported, while the reference that was exploded must not be.
    EXPECT_EQ(Count(kEventEntityAdded), 2);
    DrDbEntity* last = InsertDefaults().lastReference;
    ASSERT_NE(last, nullptr);
    // The exploded reference is erased but not destroyed, so the pointer in the defaults can still
    // be read.
    EXPECT_TRUE(last->IsErased());
    int lines = 0;
    for (DrDbEntity* e = model->GetFirstEntity(); e; e = e->Next()) lines += e->GetType() == kEntLine && !e->IsErased();
    EXPECT_EQ(lines, 2);
    // One undo takes back only one of the two lines, so the count falls from 2 to 1.
    ASSERT_TRUE(drawing.GetUndoList()->Undo(model));
    lines = 0;
    for (DrDbEntity* e = model->GetFirstEntity(); e; e = e->Next()) lines += e->GetType() == kEntLine && !e->IsErased();
    EXPECT_EQ(lines, 1);
}

TEST_F(BlockCommandsTest, InsertRefusals) {
    AnswerMessageBox();
    // The call returns true even though the command refuses. The refusal shows only in the message
    // and in the dialog counter staying at 0.
    EXPECT_TRUE(ExecuteCommand(*window, CCmd_INSERT::kId, 1));
    EXPECT_EQ(lastMessage, u"BLK_NOBLOCKS");
    // With a block in the drawing the first refusal no longer applies, so the next message can
    // only come from the block being edited.
    DrDbBlock* block = MakeBlock(u"Door");
    window->BlockEdit().BeginBlockEdit(block);
    AnswerMessageBox();
    ExecuteCommand(*window, CCmd_INSERT::kId, 1);
    EXPECT_EQ(lastMessage, u"EDITBLOCK_NOCMD");
    EXPECT_EQ(g_dialogs, 0);
}

TEST_F(BlockCommandsTest, BlockSizeOfEmptyExtentsIs100) {
    DrDbBlock* block = drawing.GetBlockTable()->AddBlock(u"Empty", nullptr);
    EXPECT_DOUBLE_EQ(CBlockPlacement::BlockSize(block), 100.0);
    // The size of the 10 x 5 line is 10, its longer side, and not its diagonal of about 11.18.
    EXPECT_DOUBLE_EQ(CBlockPlacement::BlockSize(MakeBlock(u"Door")), 10.0);
}

// ---- Create Block ----

TEST_F(BlockCommandsTest, CreateBlockPicksTheBasePointBetweenTwoDialogs) {
    // The lambda below cannot capture, so both lists are static. They outlive the test and are
    // therefore refilled here in case it is run more than once.
    static std::vector<CGePoint> shown;
    static std::vector<int32_t> answers;
    shown.clear();
    // The dialog's answers in order: 2 asks for a point on screen and 1 confirms. Two picks and
    // one OK make three dialogs.
    answers = {2, 2, 1};
    DrDialogEntries entries;
    entries.RunBlockDefinitionDialog = [](DrWindow*, DrMakeBlockParams* p) -> int32_t {
        shown.push_back(p->basePoint);
        const int32_t a = answers.front();
        answers.erase(answers.begin());
        // copy writes the five letters without a terminator, so the text ends correctly only
        // because the rest of name is still zero.
        if (a == 1) std::u16string(u"Frame").copy(p->name, 5);
        return a;
    };
    CommandsHooks().dialogEntries = entries;

    // Captioned with the command's title.
    os::script::on(u"CMD_BLOCK")
        .run([this](os::HWND box) { lastMessage = os::GetDlgItemTextString(box, os::kMessageBoxText); })
        .click(os::IDOK);
    // With nothing selected the command refuses before any dialog opens, so the three answers are
    // still there for the second run.
    ExecuteCommand(*window, CCmd_BLOCK::kId, 0);
    EXPECT_EQ(lastMessage, u"NOSELENTS");
    EXPECT_TRUE(shown.empty());

    DrDbEntity* line = AddLine(model, {0, 0}, {20, 10});
    line->Regen();
    SelectEntity(*model, line, true);
    // Pick point, click (30, 40); pick point again, right click keeps it; OK.
    Click(30, 40).Check([&] { EXPECT_EQ(shown.size(), 2u); }).RightClick(70, 70);
    ExecuteCommand(*window, CCmd_BLOCK::kId, 0);
    ASSERT_EQ(shown.size(), 3u);
    // The first dialog offers the centre of the selection: the line from (0, 0) to (20, 10) gives
    // (10, 5).
    EXPECT_DOUBLE_EQ(shown[0].x, 10.0);
    EXPECT_DOUBLE_EQ(shown[0].y, 5.0);
    EXPECT_DOUBLE_EQ(shown[1].x, 30.0);
    // The right click ended the second pick without a new point, so the third dialog still shows
    // (30, 40) and not (70, 70).
    EXPECT_DOUBLE_EQ(shown[2].y, 40.0);
    auto* frame = drawing.GetBlockTable()->FindBlock(u"Frame");
    ASSERT_NE(frame, nullptr);
    EXPECT_DOUBLE_EQ(frame->GetBasePoint().x, 30.0);
    EXPECT_EQ(frame->CountEntities(), 1);
    // Convert mode: the line became a reference of the new block; one undo
    // takes it back.
    EXPECT_EQ(References().size(), 1u);
    EXPECT_EQ(model->GetSelSet().GetCount(), 0);
    ASSERT_TRUE(drawing.GetUndoList()->Undo(model));
    EXPECT_TRUE(References().empty());
    // The undo must bring the original line back as well as remove the reference that replaced it.
    EXPECT_FALSE(line->IsErased());
    // The name survives into the next run.
    auto* cmd = dynamic_cast<CCmd_BLOCK*>(window->FindCommand(CCmd_BLOCK::kId));
    EXPECT_EQ(std::u16string(cmd->params.name), u"Frame");
}

// ---- Base point ----

TEST_F(BlockCommandsTest, BasePointIsSetAsOneUndoStep) {
    // The display of the base point starts switched off, so the check after the run shows that the
    // command itself turns it on.
    DrWindowTestAccess::PaintOptions(*window).showBasePoint = false;
    model->SetBasePoint({1, 2});
    // The command's only step takes the click as the new base point, and the cursor text follows
    // the pointer before it.
    Move(40, 30).Check([&] { EXPECT_EQ(CursorText(), u"40.0, 30.0"); }).Click(40, 30);
    ExecuteCommand(*window, CCmd_BASEPOINT::kId, 0);
    EXPECT_DOUBLE_EQ(model->GetBasePoint().x, 40.0);
    EXPECT_TRUE(window->PaintOptions().showBasePoint);
    ASSERT_TRUE(drawing.GetUndoList()->Undo(model));
    EXPECT_DOUBLE_EQ(model->GetBasePoint().x, 1.0);
    EXPECT_DOUBLE_EQ(model->GetBasePoint().y, 2.0);
    // Redo must return to (40, 30), so the undo step has to hold the new point as well as the old
    // one.
    ASSERT_TRUE(drawing.GetUndoList()->Redo(model));
    EXPECT_DOUBLE_EQ(model->GetBasePoint().y, 30.0);
    // A typed point; a right click ends without change.
    Type(u"5,6");
    ExecuteCommand(*window, CCmd_BASEPOINT::kId, 0);
    EXPECT_DOUBLE_EQ(model->GetBasePoint().x, 5.0);
    // The right click at (80, 80) ends the command, and its position must not be taken as a point.
    RightClick(80, 80);
    ExecuteCommand(*window, CCmd_BASEPOINT::kId, 0);
    EXPECT_DOUBLE_EQ(model->GetBasePoint().x, 5.0);
}

// ---- Block manager ----

TEST_F(BlockCommandsTest, ManagerInsertionWithoutOnScreenOptionsEndsAtOnce) {
    DrDbBlock* block = MakeBlock(u"Door");
    DrDialogEntries entries;
    // This result makes the command leave the manager and carry on with an insertion.
    entries.RunBlocksDialog = [](DrWindow*, os::HWND) -> int32_t { return CCmd_BLOCKS::kManagerInsert; };
    entries.RunInsertBlockDialog = [](DrWindow*, DrDbBlockRef* r) -> int32_t {
        // No step is on screen in the first run, so the dialog has to supply the insertion point
        // itself.
        r->SetInsPoint({3, 4}, true);
        return 1;
    };
    CommandsHooks().dialogEntries = entries;
    // The block to insert is handed over as the drawing's current block.
    drawing.SetCurrentBlock(block);
    Switches(false, false, false);
    Listen({kEventEntityAdded});
    ExecuteCommand(*window, CCmd_BLOCKS::kId, 0);
    const auto refs = References();
    ASSERT_EQ(refs.size(), 1u);
    EXPECT_DOUBLE_EQ(refs[0]->GetInsPoint().y, 4.0);
    EXPECT_FALSE(refs[0]->IsHidden());
    EXPECT_EQ(Count(kEventEntityAdded), 1);
    auto* cmd = dynamic_cast<CCmd_BLOCKS*>(window->FindCommand(CCmd_BLOCKS::kId));
    // The command keeps the point set in the dialog in its own insPoint.
    EXPECT_DOUBLE_EQ(cmd->insPoint.x, 3.0);

    // With the point on screen, a right click drops the reference again.
    Switches(true, false, false);
    // Read after the first insertion, so the comparison below covers only the reference that is
    // dropped.
    const uint64_t nextId = drawing.GetNextId();
    RightClick(9, 9);
    ExecuteCommand(*window, CCmd_BLOCKS::kId, 0);
    EXPECT_EQ(References().size(), 1u);
    // The dropped reference must give its id back, just as a cancelled INSERT does.
    EXPECT_EQ(drawing.GetNextId(), nextId);
}

TEST_F(BlockCommandsTest, ManagerClosedDuringBlockEditingShowsTheFirstBlock) {
    DrDbBlock* block = MakeBlock(u"Door");
    window->BlockEdit().BeginBlockEdit(block);
    DrDialogEntries entries;
    // A result of 0 closes the manager without any action.
    entries.RunBlocksDialog = [](DrWindow*, os::HWND) -> int32_t { return 0; };
    CommandsHooks().dialogEntries = entries;
    AnswerMessageBox();
    ExecuteCommand(*window, CCmd_BLOCKS::kId, 0);
    EXPECT_EQ(lastMessage, u"EDITBLOCK_NOCMD");
    // The refused command must not switch the window away from Door, the block being edited.
    EXPECT_EQ(window->GetBlock(), block);
}

}  // namespace
