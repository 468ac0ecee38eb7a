// Command objects and their runs: the command list, ExecuteCommand with its
// view ids, cutting a running command short, the recent-commands list, the
// last point, and a window destroyed while its command runs.
#include "CommandTestSupport.h"

#include "base/CWvLangTable.h"
#include "commands/framework/DrCommandText.h"
#include "commands/input/DrWindowInput.h"
#include "database/entity/DrDbEntity.h"
#include "database/tables/DrDbLayer.h"
#include "entities/basic/DrDbLine.h"
#include "entities/create/DrBlockCreate.h"
#include "gdi/recorder.h"
#include "database/tables/DrDbLayerTable.h"
#include "ui/dialog.h"
#include "ui/msgbox.h"
#include "view/tests/WindowTestAccess.h"
#include "view/DrWindowDefs.h"
#include "commands/framework/DrCommandsHooks.h"

namespace {

// Command objects are added to a window and run by id, and the tests watch what each run leaves
// behind: the current command, the finish records, the recent list, the view and the prompts.
// ExecuteCommand does not return until the command's loop ends, so whatever must happen during a
// run is queued beforehand with Click or Check. A check may call ExecuteCommand again, which is
// how nested and interrupted runs arise. Some tests delete the window in the middle of a run.
class CommandRunTest : public CommandTest {
protected:
    // With interactive false the command's Start declines, so a run ends at once without queued
    // input. The window owns the command after AddCommand, so tests never delete it.
    TestCmd* Add(int32_t id, const char16_t* key = u"CMD_TEST", bool interactive = true) {
        auto* cmd = new TestCmd(window, id, key, interactive);
        EXPECT_EQ(window->AddCommand(cmd), cmd);
        return cmd;
    }
};

}  // namespace

TEST_F(CommandRunTest, TheCommandObjectStartsAsItsFieldsSay) {
    TestCmd cmd(window, 7, nullptr);
    EXPECT_EQ(cmd.m_tag, CBaseCmd::kTag);
    EXPECT_EQ(int16_t(cmd.m_tag), -14413);
    EXPECT_EQ(cmd.m_type, 0);
    EXPECT_TRUE(CBaseCmd::IsCommand(&cmd));
    EXPECT_FALSE(CBaseCmd::IsCommand(&drawing));
    EXPECT_EQ(cmd.PromptKey(), u"");
    EXPECT_TRUE(cmd.TakesSnap());
    cmd.SetPromptKey(u"CMD_TEST");
    EXPECT_TRUE(cmd.IsRecordable());
    cmd.SetPromptKey(nullptr);
    // The six values are added so that one check covers them; when it fails, it does not tell
    // which one is off.
    EXPECT_EQ(
        cmd.CurrentStep() + cmd.IsNoRepeat() + cmd.IsInterrupted() + cmd.EndCode() + cmd.IsFinished() + cmd.Result(),
        0);
    cmd.SetName(nullptr);
    EXPECT_EQ(cmd.Name(), u"");
}

TEST_F(CommandRunTest, ASecondCommandWithAnIdIsDeleted) {
    auto* first = new TestCmd(window, 30001);
    EXPECT_EQ(window->AddCommand(first), first);
    auto* second = new TestCmd(window, 30001);
    // The rejected object is already deleted here, so the pointer second must not be used again.
    EXPECT_EQ(window->AddCommand(second), nullptr);
    EXPECT_EQ(window->FindCommand(30001), first);
    EXPECT_EQ(AddPlainCommand(*window, 30001, u"X", u"CMD_X"), nullptr);
    CBaseCmd* plain = AddPlainCommand(*window, 30002, u"X", u"CMD_X");
    ASSERT_NE(plain, nullptr);
    // A plain command is done at once and still counts as a run.
    EXPECT_TRUE(ExecuteCommand(*window, 30002, 0));
    EXPECT_EQ(window->Commands().current, nullptr);
}

TEST_F(CommandRunTest, AnInteractiveCommandRunsItsLoopUntilItFinishes) {
    TestCmd* cmd = Add(9201);
    cmd->points = 2;
    Click(10, 20).Click(50, 60);
    EXPECT_TRUE(ExecuteCommand(*window, 9201, 5));
    EXPECT_EQ(cmd->startMode, 5u);
    ASSERT_EQ(cmd->clicks.size(), 2u);
    EXPECT_EQ(cmd->clicks[1].x, 50.0);
    EXPECT_EQ(cmd->clicks[1].y, 60.0);
    EXPECT_EQ(cmd->pixels[1].x, 50);
    // Pixel rows count from the top and drawing y from the bottom. At one unit per pixel, y = 60
    // lies 60 rows above the lower edge.
    EXPECT_EQ(cmd->pixels[1].y, int(window->PixelHeight()) - 60);
    ASSERT_EQ(cmd->finishes.size(), 1u);
    EXPECT_EQ(cmd->finishes[0].interrupted, 0);
    EXPECT_EQ(window->Commands().current, nullptr);
    EXPECT_EQ(window->Commands().pickMode, 1);
    EXPECT_EQ(commandLine.prompts.back(), u"<idle>");
}

// Declining the start is not a failure: Finish still runs once and ExecuteCommand answers true.
TEST_F(CommandRunTest, AStartThatDeclinesStillFinishesAndCounts) {
    TestCmd* cmd = Add(9202, u"CMD_TEST", false);
    EXPECT_TRUE(ExecuteCommand(*window, 9202, 0));
    EXPECT_EQ(cmd->finishes.size(), 1u);
    EXPECT_EQ(window->Commands().current, nullptr);
}

TEST_F(CommandRunTest, AViewIdInsideACommandKeepsItsStepAndAddsOneHistoryEntry) {
    TestCmd* cmd = Add(9201);
    cmd->points = 1;
    int history = 0;
    // Starting at -1, which is not the expected step, shows that the check really ran.
    int32_t stepDuring = -1;
    Check([&] {
        history = window->ViewHistoryCount();
        window->SetView({0, 0, 50, 50}, true);
        EXPECT_TRUE(ExecuteCommand(*window, 403, 0));
        stepDuring = cmd->CurrentStep();
        // The count was taken before SetView, so the view change and id 403 together add one entry
        // and not two.
        EXPECT_EQ(window->ViewHistoryCount(), history + 1);
        EXPECT_EQ(window->Commands().current, cmd);
    }).Click(20, 20);
    EXPECT_TRUE(ExecuteCommand(*window, 9201, 0));
    EXPECT_EQ(stepDuring, 1);
    EXPECT_EQ(cmd->finishes.size(), 1u);
}

TEST_F(CommandRunTest, AnotherCommandCutsTheRunningOneShort) {
    TestCmd* line = Add(9201);
    TestCmd* erase = Add(9301, u"CMD_ERASE", false);
    bool inner = false;
    // The inner call finishes the running command as interrupted, then runs its own to the end,
    // all while the outer loop is still on the stack.
    Check([&] { inner = ExecuteCommand(*window, 9301, 0); });
    // The outer loop finds its command gone and answers false.
    EXPECT_FALSE(ExecuteCommand(*window, 9201, 0));
    EXPECT_TRUE(inner);
    ASSERT_EQ(line->finishes.size(), 1u);
    EXPECT_EQ(line->finishes[0].interrupted, 1);
    // Being cut short by another command and being ended by Escape both set interrupted; only
    // endByEscape tells them apart.
    EXPECT_EQ(line->finishes[0].endByEscape, 0);
    // Finish saw the flag as 1, and it is back to 0 afterwards, so the same object can be run
    // again.
    EXPECT_EQ(line->IsInterrupted(), 0);
    EXPECT_EQ(erase->starts, 1);
    EXPECT_EQ(window->Commands().current, nullptr);
}

TEST_F(CommandRunTest, AnUnknownIdCutsShortAndFailsTheOwnIdRestarts) {
    TestCmd* line = Add(9201);
    bool unknown = true;
    // The running command is cut short even though the id turns out to be unknown, so a failed
    // call does not leave it running.
    Check([&] { unknown = ExecuteCommand(*window, 9999, 0); });
    EXPECT_FALSE(ExecuteCommand(*window, 9201, 0));
    EXPECT_FALSE(unknown);
    EXPECT_EQ(line->finishes.size(), 1u);

    line->finishes.clear();
    line->points = 1;
    // Running the command's own id interrupts it and starts the same object again. The click at
    // (5, 5) goes to the inner run, which ends normally, while the outer call answers false.
    Check([&] { EXPECT_TRUE(ExecuteCommand(*window, 9201, 0)); }).Click(5, 5);
    EXPECT_FALSE(ExecuteCommand(*window, 9201, 0));
    // One start comes from the unknown-id part and two from the restart; the finish records were
    // cleared in between, so they number two.
    EXPECT_EQ(line->starts, 3);
    ASSERT_EQ(line->finishes.size(), 2u);
    EXPECT_EQ(line->finishes[0].interrupted, 1);
    EXPECT_EQ(line->finishes[1].interrupted, 0);
}

TEST_F(CommandRunTest, EscapeEndsTheCommandWithItsCode) {
    TestCmd* cmd = Add(9201);
    // Escape counts as an interruption with its own end code, and it also empties the stored
    // prompt.
    Check([&] { window->Escape(1, true); });
    EXPECT_FALSE(ExecuteCommand(*window, 9201, 0));
    ASSERT_EQ(cmd->finishes.size(), 1u);
    EXPECT_EQ(cmd->finishes[0].interrupted, 1);
    EXPECT_EQ(cmd->finishes[0].endByEscape, 1);
    EXPECT_EQ(window->Commands().prompt[0], 0);
}

TEST_F(CommandRunTest, RecentCommandsKeepEachIdOnceNewestFirst) {
    for (int32_t id : {9101, 9102, 9103}) Add(id, u"CMD_TEST", false);
    Add(9104, u"", false);
    TestCmd* noRepeat = Add(9105, u"CMD_TEST", false);
    noRepeat->SetNoRepeat(true);
    // After the first four runs the list is 9103, 9101, 9102, because running 9101 again moves it
    // forward. 9104 has an empty prompt key and 9105 is marked no-repeat, so neither is recorded.
    for (int32_t id : {9101, 9102, 9101, 9103, 9104, 9105}) ExecuteCommand(*window, id, 0);
    EXPECT_EQ(InputOf(*window).recentCommands[0], 9103);
    EXPECT_EQ(InputOf(*window).recentCommands[1], 9101);
    EXPECT_EQ(InputOf(*window).recentCommands[2], 9102);
    EXPECT_EQ(InputOf(*window).recentCommands[3], 0);
    std::u16string name, prompt;
    EXPECT_EQ(GetRecentCommand(*window, 1, &name, &prompt), 9101);
    EXPECT_EQ(name, u"TEST");
    EXPECT_EQ(prompt, u"CMD_TEST");
    // Slot 3 is unused, so the id is 0 and the name left over from the call before is emptied.
    EXPECT_EQ(GetRecentCommand(*window, 3, &name, nullptr), 0);
    EXPECT_EQ(name, u"");
    // An index past the last slot gives 0, and both outputs may be null.
    EXPECT_EQ(GetRecentCommand(*window, 20, nullptr, nullptr), 0);

    // 25 ids go into 20 slots: 124 comes first, 124 - 19 = 105 last, and 100 to 104 drop out
    // together with the earlier entries.
    for (int32_t id = 100; id < 125; ++id) PushRecentCommand(*window, id);
    EXPECT_EQ(InputOf(*window).recentCommands[0], 124);
    EXPECT_EQ(InputOf(*window).recentCommands[19], 105);
}

TEST_F(CommandRunTest, ViewIdsActOnTheView) {
    window->SetExtents({0, 0, 1000, 1000}, false);
    const double width = window->VisibleRect().GetWidth();
    EXPECT_TRUE(ExecuteCommand(*window, 401, 0));
    // Id 401 zooms in, so the visible width shrinks by the factor 1.3.
    EXPECT_NEAR(window->VisibleRect().GetWidth(), width / 1.3, 1e-6);
    const CGeRect before = window->VisibleRect();
    EXPECT_TRUE(ExecuteCommand(*window, 408, 0));
    // Id 408 shifts the view right by a third of its width, and 405 then takes that step back
    // through the view history.
    EXPECT_NEAR(window->VisibleRect().xmin - before.xmin, before.GetWidth() * 0.333, 1e-6);
    EXPECT_TRUE(ExecuteCommand(*window, 405, 0));
    EXPECT_NEAR(window->VisibleRect().xmin, before.xmin, 1e-6);
    // An empty history and a model-space page change nothing.
    window->ClearViewHistory();
    const CGeRect now = window->VisibleRect();
    EXPECT_TRUE(ExecuteCommand(*window, 405, 0));
    EXPECT_TRUE(ExecuteCommand(*window, 404, 0));
    EXPECT_NEAR(window->VisibleRect().xmin, now.xmin, 1e-9);
    EXPECT_NEAR(window->VisibleRect().GetWidth(), now.GetWidth(), 1e-9);
}

TEST_F(CommandRunTest, PrintPreviewRefusesAllButPrintAndCancel) {
    Add(9201);
    DrWindowTestAccess::Paper(*window).printPreview = true;
    std::u16string shown;
    // The box opens inside ExecuteCommand, so its answer must be scripted first; the text is read
    // before OK closes it.
    os::script::on(os::kMessageBoxTemplate).run([&](os::HWND box) {
        shown = os::GetDlgItemTextString(box, os::kMessageBoxText);
    }).click(os::IDOK);
    EXPECT_FALSE(ExecuteCommand(*window, 9201, 0));
    EXPECT_EQ(shown, u"NOCMD_PRNPREVIEW");
    EXPECT_TRUE(window->Paper().printPreview);
    // Cancel, id 1003, is let through during print preview and ends it.
    EXPECT_TRUE(ExecuteCommand(*window, 1003, 0));
    EXPECT_FALSE(window->Paper().printPreview);
}

TEST_F(CommandRunTest, CancelWithoutACommandClearsTheSelection) {
    // The state is disturbed first, so that the checks show cancel resetting it and not merely
    // finding defaults.
    DrWindowTestAccess::Commands(*window).inputState = 0;
    DrWindowTestAccess::Cursor(*window).text[0] = u'x';
    DrWindowTestAccess::Cursor(*window).gripDrag = true;
    EXPECT_TRUE(ExecuteCommand(*window, 1003, 0));
    EXPECT_EQ(window->Cursor().text[0], 0);
    EXPECT_FALSE(window->Cursor().gripDrag);
    EXPECT_EQ(window->Commands().pickMode, 1);
}

TEST_F(CommandRunTest, APassiveWindowRunsNothing) {
    TestCmd* cmd = Add(9201);
    window->SetInputDisabled(true);
    EXPECT_FALSE(ExecuteCommand(*window, 9201, 0));
    // Even cancel is refused while input is disabled.
    EXPECT_FALSE(ExecuteCommand(*window, 1003, 0));
    EXPECT_EQ(cmd->starts, 0);
}

TEST_F(CommandRunTest, TheActiveLayerQuestion) {
    TestCmd cmd(window, 7);
    EXPECT_TRUE(cmd.CheckActiveLayer());
    // The question is asked only when the current layer is off, so the first call needed no
    // scripted answer. The layer stays off after Yes, which merely lets the command go on.
    drawing.GetLayerTable()->GetCurrentLayer()->SetOn(false);
    os::script::on(os::kMessageBoxTemplate).click(os::IDNO);
    EXPECT_FALSE(cmd.CheckActiveLayer());
    os::script::on(os::kMessageBoxTemplate).click(os::IDYES);
    EXPECT_TRUE(cmd.CheckActiveLayer());
}

TEST_F(CommandRunTest, TheLastPointKeepsThePreviousOne) {
    CGePoint p;
    EXPECT_FALSE(GetLastPoint(*window, p));
    const CGePoint a{1, 2}, b{3, 4};
    SetLastPoint(*window, &a);
    // The first point has nothing before it; only the second moves {1, 2} into the previous place.
    EXPECT_FALSE(window->View().hasPreviousBasePoint);
    SetLastPoint(*window, &b);
    EXPECT_TRUE(GetLastPoint(*window, p));
    EXPECT_EQ(p.x, 3.0);
    EXPECT_TRUE(window->View().hasPreviousBasePoint);
    EXPECT_EQ(window->View().previousBasePoint.x, 1.0);
    // Null clears the last point and the previous one together.
    SetLastPoint(*window, nullptr);
    EXPECT_FALSE(HasLastPoint(*window));
    EXPECT_FALSE(window->View().hasPreviousBasePoint);
}

TEST_F(CommandRunTest, CrossHairHidingRestoresTheSavedFlag) {
    TestCmd cmd(window, 7);
    DrWindowTestAccess::PaintOptions(*window).crosshair = true;
    cmd.HideCrossHair();
    // The second call must not save the flag again: it would store the hidden state, and restoring
    // would then leave the cross hair off.
    cmd.HideCrossHair();
    EXPECT_FALSE(window->PaintOptions().crosshair);
    cmd.RestoreCrossHair();
    EXPECT_TRUE(window->PaintOptions().crosshair);
    EXPECT_EQ(cmd.IsCrossHairHidden(), 0);
}

TEST_F(CommandRunTest, AWindowDestroyedWhileItsCommandRunsEndsTheLoopSafely) {
    int finishes = 0;
    struct DyingCmd : TestCmd {
        using TestCmd::TestCmd;
        // The count lives in the test, since the command goes away with its window and cannot be
        // read afterwards.
        int* finishes = nullptr;
        void Finish() override {
            ++*finishes;
            EXPECT_EQ(IsInterrupted(), 1);
        }
    };
    auto* cmd = new DyingCmd(window, 9201);
    cmd->finishes = &finishes;
    window->AddCommand(cmd);
    // The event takes a plain function, so the lambda cannot capture; a static local can be used
    // without a capture.
    static DrWindow* dying = nullptr;
    dying = window;
    // The window is deleted from within an event, with the command's loop still on the stack. The
    // loop has to notice this, and Finish must have run exactly once, marked as interrupted.
    GetEventRecord(106)->SetProc([](DrEventRecord*) { return int32_t(DrWindow::Delete(dying)); }, 0, nullptr);
    Click(30, 30);
    EXPECT_FALSE(ExecuteCommand(*window, 9201, 0));
    EXPECT_FALSE(DrWindow::IsValid(window));
    EXPECT_EQ(finishes, 1);
}

TEST_F(CommandRunTest, AWindowDestroyedWhileItsCommandStartsIsNotTouchedAgain) {
    static DrWindow* dying = nullptr;
    dying = window;
    struct DyingStart : TestCmd {
        using TestCmd::TestCmd;
        // Only the static pointer is used here, and no member is touched after the delete.
        // ExecuteCommand in turn must check the window before it uses it again.
        bool Start(uint32_t) override { return DrWindow::Delete(dying); }
    };
    window->AddCommand(new DyingStart(window, 9201));
    EXPECT_FALSE(ExecuteCommand(*window, 9201, 0));
    EXPECT_FALSE(DrWindow::IsValid(window));
}

TEST_F(CommandRunTest, AQuitRequestEndsTheLoopAndStaysPending) {
    TestCmd* cmd = Add(9201);
    // A quit request ends the loop like a normal finish, and it stays pending so that an outer
    // message loop can still see it.
    Check([] { os::PostQuitMessage(3); });
    EXPECT_TRUE(ExecuteCommand(*window, 9201, 0));
    EXPECT_EQ(cmd->finishes.size(), 1u);
    EXPECT_TRUE(os::IsQuitPending());
}

TEST_F(CommandRunTest, SharedRoutinesFeedPointsAndTexts) {
    TestCmd cmd(window, 7, u"CMD_TEST");
    cmd.SimulatePoint({25.4, 30.6});
    ASSERT_EQ(cmd.pixels.size(), 1u);
    EXPECT_EQ(cmd.pixels[0].x, 25);
    // Coordinates are rounded to the nearest pixel: 25.4 gives 25 and 30.6 gives 31, counted from
    // the lower edge.
    EXPECT_EQ(cmd.pixels[0].y, int(window->PixelHeight()) - 31);
    EXPECT_FALSE(cmd.lastShift || cmd.lastCtrl);

    std::u16string caption;
    os::script::on(u"CMD_TEST").run([&](os::HWND box) {
        caption = os::GetDlgItemTextString(box, os::kMessageBoxText);
    }).click(os::IDOK);
    EXPECT_EQ(cmd.Message(u"NOSELENTS", os::MB_OK | os::MB_ICONSTOP), os::IDOK);
    // No text is loaded for this key, so the box shows the key itself.
    EXPECT_EQ(caption, u"NOSELENTS");
    EXPECT_EQ(os::GetFocus(), window->Frame().hwnd);

    CommandsHooks().builtInText = [](const char16_t* key) -> const char16_t* {
        return std::u16string(key) == u"CMD_PICK" ? u"Pick %s:" : nullptr;
    };
    // The translation has %d where the built-in text has %s, so it is passed over and the built-in
    // text is used. Formatting a string with %d would be wrong.
    LangTable().Add(u"CMD_PICK", u"Choose %d");
    cmd.SetPromptLine(u"CMD_PICK", u"a point");
    EXPECT_EQ(commandLine.prompts.back(), u"Pick a point:");
    LangTable().SetText(u"CMD_PICK", u"Choose %s!");
    cmd.SetPromptLine(u"CMD_PICK", u"a point");
    EXPECT_EQ(commandLine.prompts.back(), u"Choose a point!");
    // Without an argument the text is shown unformatted, with its mark still in it.
    cmd.SetPromptLine(u"CMD_PICK", nullptr);
    EXPECT_EQ(commandLine.prompts.back(), u"Choose %s!");
    // The hook and the language table are shared by the whole program and must not reach the next
    // test.
    CommandsHooks().builtInText = nullptr;
    LangTable().Clear();
}

TEST_F(CommandRunTest, MagnifierIdsSwitchItSetTheZoomAndTellTheHost) {
    Listen({kEventMagnifier});
    TestCmd* cmd = Add(9201);
    // Magnifier ids work like view ids: they act while the command stays current. Each of the two
    // raises one event, and the last one carries mode 4.
    Check([&] {
        EXPECT_TRUE(ExecuteCommand(*window, 431, 0));
        EXPECT_TRUE(ExecuteCommand(*window, 438, 0));
        EXPECT_EQ(window->Commands().current, cmd);
    }).Check([&] { cmd->Exit(); });
    EXPECT_TRUE(ExecuteCommand(*window, 9201, 0));
    EXPECT_TRUE(window->Magnifier().shown);
    EXPECT_EQ(window->Magnifier().mode, 4);
    ASSERT_EQ(Count(kEventMagnifier), 2);
    EXPECT_EQ(Log().back().data.ints[4], 4);
    // The parameters dialog applies what it is given; without one nothing changes.
    EXPECT_TRUE(ExecuteCommand(*window, 433, 0));
    EXPECT_TRUE(ExecuteCommand(*window, 432, 0));
    EXPECT_FALSE(window->Magnifier().shown);
    // Ids 433 and 432 together bring the count from 2 to 4.
    EXPECT_EQ(Count(kEventMagnifier), 4);
}

TEST_F(CommandRunTest, ATemporaryEntityIsDrawnAndStaysHidden) {
    DrDbEntity* line = AddLine(model, {10, 10}, {100, 10});
    ASSERT_NE(line, nullptr);
    // The flag would normally keep the line from being drawn; DrawTempEntity has to draw it anyway
    // and leave it hidden afterwards.
    line->SetFlag(kEntFlagHidden, true);
    TestCmd cmd(window, 7);
    os::HDC screen = os::GetDC(nullptr);
    os::HDC mem = os::CreateCompatibleDC(screen);
    os::HBITMAP bitmap = os::CreateCompatibleBitmap(screen, 200, 200);
    os::HBITMAP old = mem->SelectObject(bitmap);
    os::DcRecording rec;
    mem->SetRecorder(&rec);
    cmd.DrawTempEntity(*window, mem, line);
    // The recorder is a local object, so it is detached before the device context is used further.
    mem->SetRecorder(nullptr);
    EXPECT_FALSE(rec.calls.empty());
    EXPECT_TRUE(line->IsHidden());
    // The old bitmap goes back first, because a bitmap must not be deleted while it is selected
    // into a device context.
    mem->SelectObject(old);
    os::DeleteObject(bitmap);
    os::DeleteDC(mem);
    os::ReleaseDC(nullptr, screen);
}
