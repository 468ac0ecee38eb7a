// The CAD window's input switch: what reaches the running command, the host
// events with their values and vetoes, and the idle handling (rectangle
// selection, panning, the double-click zoom, the wheel).
#include "CommandTestSupport.h"

#include "commands/input/DrInputDispatch.h"
#include "commands/input/DrPicking.h"
#include "commands/input/DrWindowInput.h"
#include "database/aids/DrSelSettings.h"
#include "database/tables/DrDbBlockTable.h"
#include "entities/create/DrViewCreate.h"
#include "entities/viewport/DrActVport.h"
#include "entities/viewport/DrDbViewport.h"
#include "ui/dialog.h"
#include "ui/msgbox.h"
#include "view/DrWindowHooks.h"
#include "view/tests/WindowTestAccess.h"
#include "commands/framework/DrCommandsHooks.h"

namespace {

// Press, Release and MoveTo send a window message and return once it has been handled, so a test
// can check state right after them. Click, Move, Check and Hold from the base class are queued
// instead and play while ExecuteCommand runs, which is why they stand before that call. The
// message helpers take window pixels with y running down; PixelOf turns a drawing point into such
// a pixel.
class InputDispatchTest : public CommandTest {
protected:
    // The id given here is the one later passed to ExecuteCommand. The returned pointer stays
    // usable after the command has ended, and the tests read the recorded clicks, moves and
    // counters through it.
    TestCmd* Add(int32_t id) {
        auto* cmd = new TestCmd(window, id);
        window->AddCommand(cmd);
        return cmd;
    }
    // The flags travel as the message's wParam, so a held key such as MK_SHIFT is reported without
    // touching the keyboard state.
    void Press(int x, int y, uint32_t flags = 0) {
        os::SendMessage(window->Frame().hwnd, os::WM_LBUTTONDOWN, flags, os::MAKELPARAM(x, y));
    }
    void Release(int x, int y) { os::SendMessage(window->Frame().hwnd, os::WM_LBUTTONUP, 0, os::MAKELPARAM(x, y)); }
    void MoveTo(int x, int y) { os::SendMessage(window->Frame().hwnd, os::WM_MOUSEMOVE, 0, os::MAKELPARAM(x, y)); }
};

}  // namespace

TEST_F(InputDispatchTest, APressWithinTheRepeatWidthMissesOnPoint) {
    TestCmd* cmd = Add(9201);
    cmd->points = 3;
    // The first press of a run is never a repeat, even on the last click of
    // the previous run. A repeat (1.41 pixel widths) still becomes the last
    // click, so the next press is measured from it.
    DrWindowTestAccess::View(*window).lastInput = {100, 100};
    // The second press is 1.41 from (100, 100) and is dropped. The third is measured from that
    // dropped press at (101, 101): 2 across and 1 down give 2.24, which is far enough to count.
    // Four presses therefore give the three points the command waits for.
    Click(100, 100).Click(101, 101).Click(103, 100).Click(150, 100);
    EXPECT_TRUE(ExecuteCommand(*window, 9201, 0));
    ASSERT_EQ(cmd->clicks.size(), 3u);
    EXPECT_EQ(cmd->clicks[0].x, 100.0);
    EXPECT_EQ(cmd->clicks[1].x, 103.0);
    EXPECT_EQ(cmd->clicks[2].x, 150.0);
}

TEST_F(InputDispatchTest, TheCommandsAdjustedPointIsTheClickAndItsPixel) {
    TestCmd* cmd = Add(9201);
    cmd->points = 1;
    const CGePoint snapped{40, 50};
    // The command keeps the address of the point, so the point must outlive ExecuteCommand.
    cmd->adjustTo = &snapped;
    Click(10, 10);
    EXPECT_TRUE(ExecuteCommand(*window, 9201, 0));
    ASSERT_EQ(cmd->clicks.size(), 1u);
    EXPECT_EQ(cmd->clicks[0].x, 40.0);
    EXPECT_EQ(cmd->pixels[0].x, 40);
    // Pixel rows count down from the top while drawing y counts up, so y = 50 lies 50 rows above
    // the bottom edge. The pixel is worked out again from the adjusted point and is not that of
    // the press at (10, 10).
    EXPECT_EQ(cmd->pixels[0].y, int(window->PixelHeight()) - 50);
    EXPECT_EQ(cmd->adjustedClicks, 1);
    // The repeat check of the next press thus starts from the adjusted point and not from where
    // the mouse was.
    EXPECT_EQ(window->View().lastInput.x, 40.0);
}

TEST_F(InputDispatchTest, TheRubberBandFollowsMovesAwayFromTheLastClick) {
    TestCmd* cmd = Add(9201);
    cmd->points = 2;
    Click(50, 50).Move(50.5, 50).Move(80, 50).Click(80, 50);
    EXPECT_TRUE(ExecuteCommand(*window, 9201, 0));
    ASSERT_FALSE(cmd->moves.empty());
    EXPECT_EQ(cmd->moves.back().x, 80.0);
    // One pixel width from the last click is not a move of the band.
    for (const CGePoint& p : cmd->moves) EXPECT_NE(p.x, 51.0);
}

TEST_F(InputDispatchTest, ThePressEventCarriesThePointAndItsVetoStopsIdleHandling) {
    Listen({kEventLButtonDown, kEventMouseMove});
    // The entry is what the listener returns for this event; 1 tells the window that the host has
    // dealt with the press.
    Answers()[kEventLButtonDown] = 1;
    const os::Point p = PixelOf(30, 40);
    Press(p.x, p.y, os::MK_SHIFT);
    ASSERT_EQ(Count(kEventLButtonDown), 1);
    const DrEventRecord::Data& d = Log().back().data;
    EXPECT_EQ(d.window, window);
    EXPECT_EQ(d.block, model);
    EXPECT_EQ(d.drawing, &drawing);
    // Slots 1 and 2 hold the same position twice: as drawing coordinates in the doubles and as
    // window pixels in the ints. Slot 3 of the ints is 1 because MK_SHIFT was sent.
    EXPECT_EQ(d.doubles[1], 30.0);
    EXPECT_EQ(d.doubles[2], 40.0);
    EXPECT_EQ(d.ints[1], p.x);
    EXPECT_EQ(d.ints[2], p.y);
    EXPECT_EQ(d.ints[3], 1);
    EXPECT_EQ(d.ints[4], 0);
    // No rectangle was started, but the press is remembered.
    EXPECT_EQ(window->Commands().pickMode, 1);
    EXPECT_EQ(window->View().lastInput.x, 30.0);
    MoveTo(p.x + 5, p.y);
    ASSERT_EQ(Count(kEventMouseMove), 1);
    EXPECT_EQ(Log().back().data.doubles[3], window->ScaleX());
}

TEST_F(InputDispatchTest, AClickThatClosesAMenuDoesNothingElse) {
    Listen({kEventLButtonDown});
    InputOf(*window).swallowClick = true;
    // A marker well away from (30, 30): if it is unchanged afterwards, the press was dropped
    // before it could be stored as the last click.
    DrWindowTestAccess::View(*window).lastInput = {1, 1};
    Press(30, 30);
    // The flag works once. The press that finds it set also clears it, so the following press is
    // handled normally.
    EXPECT_FALSE(InputOf(*window).swallowClick);
    EXPECT_EQ(Count(kEventLButtonDown), 0);
    EXPECT_EQ(window->View().lastInput.x, 1.0);
}

TEST_F(InputDispatchTest, PrintPreviewIgnoresPressesAndPrintsOnRightPressAndDoubleClick) {
    auto* print = ReplaceCommand(new TestCmd(window, 3, u"CMD_PRINT", false));
    Listen({kEventLButtonDown});
    DrWindowTestAccess::Paper(*window).printPreview = true;
    Press(30, 30);
    EXPECT_EQ(Count(kEventLButtonDown), 0);
    os::SendMessage(window->Frame().hwnd, os::WM_RBUTTONDOWN, 0, os::MAKELPARAM(30, 30));
    os::SendMessage(window->Frame().hwnd, os::WM_LBUTTONDBLCLK, 0, os::MAKELPARAM(30, 30));
    // One start comes from the right press and one from the double click; the plain left press
    // before them added none and did not reach the host either.
    EXPECT_EQ(print->starts, 2);
}

TEST_F(InputDispatchTest, RectangleSelectionStatesAndTheSmallRectangleRule) {
    // The settings are shared by all windows, so the test begins from the defaults and puts them
    // back at the end; otherwise a changed pickDrag would leak into other tests.
    SelSettings() = DrSelSettings{};
    ASSERT_TRUE(SelSettings().pickDrag);
    Press(100, 100);
    // With pickDrag on, the press opens the rectangle (state 2) and the release closes it.
    EXPECT_EQ(window->Commands().pickMode, 2);
    EXPECT_EQ(window->Cursor().selectionStart.x, 100.0);
    // At most 2 pixel widths each way: nothing selected, state back to 1.
    Release(102, 98);
    EXPECT_EQ(window->Commands().pickMode, 1);

    SelSettings().pickDrag = false;
    // With pickDrag off no release is needed: the first press opens the rectangle and the second
    // one closes it.
    Press(100, 100);
    EXPECT_EQ(window->Commands().pickMode, 2);
    Press(150, 150);
    EXPECT_EQ(window->Commands().pickMode, 1);
    SelSettings() = DrSelSettings{};
}

TEST_F(InputDispatchTest, AHostThatDestroysTheWindowInARectanglePickEndsThePress) {
    // Without a block the host picks; the press that closes the rectangle
    // stops once the host's answer destroyed the window.
    window->SetBlock(nullptr, true);
    SelSettings() = DrSelSettings{};
    SelSettings().pickDrag = false;
    Press(100, 100);
    ASSERT_EQ(window->Commands().pickMode, 2);
    // The event procedure is a lambda without captures, so it can reach the window only through a
    // static. The assignment is separate from the initialisation because a static is initialised
    // only once, while each run has a new window.
    static DrWindow* dying = nullptr;
    dying = window;
    GetEventRecord(kEventPickRect)
        ->SetProc([](DrEventRecord*) { return int32_t(DrWindow::Delete(dying)); }, 0, nullptr);
    Press(150, 150);
    // The pointer dangles from here on. It may be handed to IsValid as a value but must not be
    // dereferenced.
    EXPECT_FALSE(DrWindow::IsValid(window));
    SelSettings() = DrSelSettings{};
}

TEST_F(InputDispatchTest, ViewModeDragsPanAndDoubleClicksToggleAZoom) {
    // With selectMode off an idle left press begins a pan instead of a selection rectangle.
    DrWindowTestAccess::Commands(*window).selectMode = false;
    const CGeRect before = window->VisibleRect();
    Press(100, 100);
    EXPECT_TRUE(window->Cursor().panning);
    // The capture keeps the moves and the release coming to this window even when the pointer
    // leaves it during the drag.
    EXPECT_EQ(os::GetCapture(), window->Frame().hwnd);
    // A shift of 2 pixels stays below the default pan threshold of 3, so the view must not move
    // yet.
    MoveTo(102, 100);  // within the threshold
    EXPECT_EQ(window->VisibleRect().xmin, before.xmin);
    MoveTo(120, 90);
    // The shift is counted from the press and not from where the threshold was passed: 120 - 100
    // gives the full 20. In y the pointer rose 10 pixels, so the picture moves up and the lower
    // edge of the view drops by 10.
    EXPECT_NEAR(window->VisibleRect().xmin, before.xmin - 20.0, 1e-9);
    EXPECT_NEAR(window->VisibleRect().ymin, before.ymin - 10.0, 1e-9);
    Release(120, 90);
    EXPECT_FALSE(window->Cursor().panning);
    EXPECT_EQ(os::GetCapture(), nullptr);

    const CGeRect panned = window->VisibleRect();
    os::SendMessage(window->Frame().hwnd, os::WM_LBUTTONDBLCLK, 0, os::MAKELPARAM(200, 150));
    // The first double click shows a tenth of the width, and the next one returns to the earlier
    // width.
    EXPECT_NEAR(window->VisibleRect().GetWidth(), panned.GetWidth() / 10.0, 1e-6);
    os::SendMessage(window->Frame().hwnd, os::WM_LBUTTONDBLCLK, 0, os::MAKELPARAM(200, 150));
    EXPECT_NEAR(window->VisibleRect().GetWidth(), panned.GetWidth(), 1e-6);
}

TEST_F(InputDispatchTest, TheWheelZoomsOnlyOverTheDrawingArea) {
    const double width = window->VisibleRect().GetWidth();
    os::Point inside{100, 100}, outside{int(window->PixelWidth()) + 5, 100};
    // Wheel messages carry screen coordinates, unlike the button messages, so both points must be
    // converted before they are sent.
    os::ClientToScreen(window->Frame().hwnd, &inside);
    os::ClientToScreen(window->Frame().hwnd, &outside);
    os::SendMessage(window->Frame().hwnd, os::WM_MOUSEWHEEL, os::MAKEWPARAM(0, 120),
                    os::MAKELPARAM(outside.x, outside.y));
    EXPECT_EQ(window->VisibleRect().GetWidth(), width);
    os::SendMessage(window->Frame().hwnd, os::WM_MOUSEWHEEL, os::MAKEWPARAM(0, 120),
                    os::MAKELPARAM(inside.x, inside.y));
    // One wheel step (120) forward divides the visible width by 1.3.
    EXPECT_NEAR(window->VisibleRect().GetWidth(), width / 1.3, 1e-6);
}

TEST_F(InputDispatchTest, APassiveWindowIgnoresInput) {
    Listen({kEventLButtonDown});
    window->SetInputDisabled(true);
    // The handler is called directly here so that its return value can be checked. Disabled input
    // gives 0 for a press and for a focus change alike, and the host hears nothing.
    EXPECT_EQ(HandleInputMessage(*window, window->Frame().hwnd, os::WM_LBUTTONDOWN, 0, os::MAKELPARAM(5, 5)), 0);
    EXPECT_EQ(HandleInputMessage(*window, window->Frame().hwnd, os::WM_SETFOCUS, 0, 0), 0);
    EXPECT_EQ(Count(kEventLButtonDown), 0);
    window->SetInputDisabled(false);
    // Input is enabled again, yet a message for a window handle other than the frame's own is
    // still answered with 0.
    EXPECT_EQ(HandleInputMessage(*window, host, os::WM_LBUTTONDOWN, 0, os::MAKELPARAM(5, 5)), 0);
}

TEST_F(InputDispatchTest, CtrlShiftReleaseInTheCornerShowsTheVersionAndGoesOn) {
    TestCmd* cmd = Add(9201);
    bool shown = false;
    // The answer to the box has to be set up before the command runs, because the box appears in
    // the middle of the release's handling and must be closed for the script to go on.
    os::script::on(os::kMessageBoxTemplate).run([&](os::HWND box) {
        shown = os::GetDlgItemTextString(box, os::kMessageBoxText).find(u"ver.") != std::u16string::npos;
    }).click(os::IDOK);
    // The keys are held in the script so that both are down when the button goes up at pixel (3,
    // 3), close to the corner. The command ends itself last, after the release has been counted.
    Hold(os::VK_SHIFT)
        .Hold(os::VK_CONTROL)
        .Check([&] { os::headless::MouseUp(window->Frame().hwnd, 3, 3); })
        .Release(os::VK_CONTROL)
        .Release(os::VK_SHIFT)
        .Check([&] { cmd->Exit(); });
    EXPECT_TRUE(ExecuteCommand(*window, 9201, 0));
    EXPECT_TRUE(shown);
    // Showing the box does not use up the release: the running command still receives it.
    EXPECT_EQ(cmd->buttonUps, 1);
}

TEST_F(InputDispatchTest, FocusSetsTheSelectionStateAndTheFocusedWindow) {
    os::SetFocus(host);
    EXPECT_EQ(window->Commands().pickMode, 0);
    EXPECT_EQ(GetEventFocusWindow(), nullptr);
    os::SetFocus(window->Frame().hwnd);
    EXPECT_EQ(window->Commands().pickMode, 1);
    EXPECT_EQ(GetEventFocusWindow(), window);
    // Without the focus a move only sets the cursor.
    Listen({kEventMouseMove});
    os::SetFocus(host);
    MoveTo(50, 50);
    EXPECT_EQ(Count(kEventMouseMove), 0);
}

TEST_F(InputDispatchTest, RightButtonsGoToTheCommandOrTheHost) {
    TestCmd* cmd = Add(9201);
    Listen({kEventRButtonDown, kEventRButtonUp});
    // While a command runs, the right press goes to it and the host's listener is not called, as
    // the count of 0 below shows.
    RightClick(20, 20).Check([&] { cmd->Exit(); });
    EXPECT_TRUE(ExecuteCommand(*window, 9201, 0));
    EXPECT_EQ(cmd->rightPresses, 1);
    EXPECT_EQ(Count(kEventRButtonDown), 0);
    // The command has ended by now, so both right button events go to the host, which takes the
    // press by answering 1.
    Answers()[kEventRButtonDown] = 1;
    os::SendMessage(window->Frame().hwnd, os::WM_RBUTTONDOWN, 0, os::MAKELPARAM(30, 30));
    os::SendMessage(window->Frame().hwnd, os::WM_RBUTTONUP, 0, os::MAKELPARAM(30, 30));
    EXPECT_EQ(Count(kEventRButtonDown), 1);
    EXPECT_EQ(Count(kEventRButtonUp), 1);
    // The flag stays clear, so the next left press would be handled and not swallowed.
    EXPECT_FALSE(InputOf(*window).swallowClick);
}

TEST_F(InputDispatchTest, HostBufferModeRaisesTheButtonAndWheelEvents) {
    window->SetRenderingParameters(100, false);
    DrWindowTestAccess::PaintOptions(*window).renderMode = 100;
    Listen({kEventLButtonDown, kEventMButtonDown, kEventWheel});
    Press(30, 40);
    ASSERT_EQ(Count(kEventLButtonDown), 1);
    // In this mode the event has no drawing, whereas the ordinary press event names the window's
    // drawing.
    EXPECT_EQ(Log().back().data.drawing, nullptr);
    os::SendMessage(window->Frame().hwnd, os::WM_MBUTTONDOWN, 0, os::MAKELPARAM(10, 10));
    EXPECT_EQ(Count(kEventMButtonDown), 1);
    EXPECT_FALSE(window->Cursor().panning);
    // The point lies 5 pixels right of the drawing area. The ordinary wheel zoom ignores such a
    // position, but in this mode the event is raised all the same, with the wheel's own delta of
    // 240.
    os::Point outside{int(window->PixelWidth()) + 5, 10};
    os::ClientToScreen(window->Frame().hwnd, &outside);
    os::SendMessage(window->Frame().hwnd, os::WM_MOUSEWHEEL, os::MAKEWPARAM(0, 240),
                    os::MAKELPARAM(outside.x, outside.y));
    ASSERT_EQ(Count(kEventWheel), 1);
    EXPECT_EQ(Log().back().data.ints[5], 240);
}

TEST_F(InputDispatchTest, ThePanThresholdRange) {
    EXPECT_EQ(GetPanThreshold(), 3);
    EXPECT_FALSE(SetPanThreshold(21));
    EXPECT_FALSE(SetPanThreshold(-1));
    EXPECT_TRUE(SetPanThreshold(0));
    EXPECT_EQ(GetPanThreshold(), 0);
    // The threshold belongs to no window, so the default must come back: the pan test relies on 2
    // pixels being too little.
    EXPECT_TRUE(SetPanThreshold(3));
}

TEST_F(InputDispatchTest, MenuChoicesRunTheirCommands) {
    auto* edit = new TestCmd(window, 32101, u"CMD_TEST", false);
    auto* other = new TestCmd(window, 32201, u"CMD_TEST", false);
    for (TestCmd* c : {edit, other}) window->AddCommand(c);
    // The dialog entry is a lambda without captures and can count only in a static, which is set
    // to 0 apart from its declaration so that a repeated run starts afresh.
    static int colorDialogs;
    colorDialogs = 0;
    DrDialogEntries entries;
    // The comparison is false for every count reached here, so the call is counted while the
    // dialog reports that no colour was chosen.
    entries.RunColorDialog = [](os::HWND, DrWindow*, uint32_t*, bool) { return ++colorDialogs < 0; };
    CommandsHooks().dialogEntries = entries;
    // A direct edit action that does not run goes on as a command.
    EXPECT_EQ(os::SendMessage(window->Frame().hwnd, os::WM_COMMAND, 32101, 0), 0);
    EXPECT_EQ(edit->starts, 1);
    // 32201 is the colour command when there is one.
    os::SendMessage(window->Frame().hwnd, os::WM_COMMAND, 32201, 0);
    EXPECT_EQ(colorDialogs, 1);
    // Although the dialog returned false, the command with the same id is not started: having a
    // colour dialog is enough to take the choice.
    EXPECT_EQ(other->starts, 0);
    // 503 opens the colour dialog too and is reported as handled with 1; 777, which nothing here
    // answers to, gives 0.
    EXPECT_EQ(HandleInputMessage(*window, window->Frame().hwnd, os::WM_COMMAND, 503, 0), 1);
    EXPECT_EQ(colorDialogs, 2);
    EXPECT_EQ(HandleInputMessage(*window, window->Frame().hwnd, os::WM_COMMAND, 777, 0), 0);
}

TEST_F(InputDispatchTest, ScrollBarsAndTheMiddleButtonMoveTheView) {
    const CGeRect before = window->VisibleRect();
    os::SendMessage(window->Frame().hwnd, os::WM_VSCROLL, os::SB_LINEDOWN, 0);
    EXPECT_LT(window->VisibleRect().ymin, before.ymin);
    EXPECT_GT(window->ViewHistoryCount(), 0);

    os::SendMessage(window->Frame().hwnd, os::WM_MBUTTONDOWN, 0, os::MAKELPARAM(100, 100));
    EXPECT_TRUE(window->Cursor().panning);
    os::SendMessage(window->Frame().hwnd, os::WM_MBUTTONUP, 0, os::MAKELPARAM(100, 100));
    EXPECT_FALSE(window->Cursor().panning);

    // The double click with the middle button fits these extents with a little room: a width of 10
    // becomes 10 * 1.01 = 10.1.
    window->SetExtents({0, 0, 10, 10}, false);
    os::SendMessage(window->Frame().hwnd, os::WM_MBUTTONDBLCLK, 0, os::MAKELPARAM(100, 100));
    EXPECT_NEAR(window->ViewRect().GetWidth(), 10.1, 1e-9);
}

TEST_F(InputDispatchTest, TheCommonTailResetsTheOneShotAids) {
    static int updates = 0;
    static bool rebuilt = false;
    updates = 0;
    DrWindowHostHooks hooks;
    hooks.updatePropWnd = [](void*, bool rebuild) {
        ++updates;
        rebuilt = rebuild;
    };
    ViewHooks().host = hooks;
    // Only the address of this local is used, as a non-null stand for a property window and for
    // the menu's viewport.
    int propWnd = 0;
    DrWindowTestAccess::Frame(*window).propWnd = &propWnd;
    // An object snap override, a polar segment and a menu viewport are set before the command,
    // since each of them is meant to last for one command only.
    window->Change().Osnap()->SetOverride(DrOsnap::kEndpoint);
    window->Change().Polar()->SetSegment({0, 0}, {10, 0});
    InputOf(*window).menuViewport = &propWnd;
    auto* cmd = new TestCmd(window, 9202, u"CMD_TEST", false);
    window->AddCommand(cmd);
    EXPECT_TRUE(ExecuteCommand(*window, 9202, 0));
    EXPECT_EQ(window->Aids().osnap->GetOverride(), 0);
    CGePoint a, b;
    // The segment is not lost but moved: the current one is gone and comes back as the previous
    // one, still ending at x = 10.
    EXPECT_FALSE(window->Aids().polar->GetSegment(a, b));
    EXPECT_TRUE(window->Aids().polar->GetPreviousSegment(a, b));
    EXPECT_EQ(b.x, 10.0);
    EXPECT_EQ(InputOf(*window).menuViewport, nullptr);
    EXPECT_GE(updates, 1);
    EXPECT_TRUE(rebuilt);
    // The pointer refers to a local of this test and must be taken out before that local goes
    // away; the hooks are shared and are emptied for the same reason.
    DrWindowTestAccess::Frame(*window).propWnd = nullptr;
    ViewHooks().host = {};
}

TEST_F(InputDispatchTest, ClearingTheSelectionInTheBlockEditorAsksToLeaveIt) {
    bool existed = false;
    DrDbBlock* def = drawing.GetBlockTable()->AddBlock(u"Door", &existed);
    ASSERT_TRUE(window->BlockEdit().BeginBlockEdit(def));
    std::u16string asked;
    // The first answer is No, so the question is asked but the window stays in the block. The
    // second answer, Yes, brings it back to model space.
    os::script::on(os::kMessageBoxTemplate).run([&](os::HWND box) {
        asked = os::GetDlgItemTextString(box, os::kMessageBoxText);
    }).click(os::IDNO);
    ClearSelection(*window, true);
    EXPECT_EQ(asked, u"EDITBLOCK_EXIT");
    EXPECT_EQ(window->GetBlock(), def);
    os::script::on(os::kMessageBoxTemplate).click(os::IDYES);
    ClearSelection(*window, true);
    EXPECT_EQ(window->GetBlock(), model);
    // Without asking nothing is shown.
    ClearSelection(*window, false);
}

TEST_F(InputDispatchTest, ADoubleClickOnAPaperViewportActivatesItAndAPressEditsItsFrame) {
    DrDbBlock* layout = drawing.GetBlockTable()->AddLayout(u"Sheet");
    ASSERT_NE(layout, nullptr);
    DrDbViewport* vp = AddViewport(layout, {10, 10, 110, 110}, {500, 500}, 1.0, 0.0);
    ASSERT_NE(vp, nullptr);
    window->SetBlock(layout, true);
    // A view as large as the window in pixels makes one drawing unit one pixel, with the origin in
    // the lower left corner. The view is set this way again below whenever a step has changed it.
    window->SetView({0.0, 0.0, double(window->PixelWidth()), double(window->PixelHeight())}, true);
    os::Point p = PixelOf(50, 50);
    os::SendMessage(window->Frame().hwnd, os::WM_MOUSEMOVE, 0, os::MAKELPARAM(p.x, p.y));
    os::SendMessage(window->Frame().hwnd, os::WM_LBUTTONDBLCLK, 0, os::MAKELPARAM(p.x, p.y));
    ASSERT_TRUE(vp->IsActive());
    // Activating the viewport puts a frame for it into the model's block; the frame is looked up
    // there by its paper viewport.
    DrActVport* frame = FindActVport(*model, vp);
    ASSERT_NE(frame, nullptr);
    CGeRect shown;
    vp->GetFrame(shown);
    EXPECT_NEAR(window->ViewRect().GetWidth(), shown.GetWidth() * 1.5, 1e-6);

    // In model space the first press picks the frame whose handle is chosen,
    // the second moves it there.
    window->SetBlock(model, true);
    window->SetView({0.0, 0.0, double(window->PixelWidth()), double(window->PixelHeight())}, true);
    frame->SetActiveHandle(0);
    p = PixelOf(120, 130);
    os::SendMessage(window->Frame().hwnd, os::WM_LBUTTONDOWN, 0, os::MAKELPARAM(p.x, p.y));
    EXPECT_EQ(InputOf(*window).editViewport, frame);
    // State 0 shows that the press was taken for the frame and opened no selection rectangle.
    EXPECT_EQ(window->Commands().pickMode, 0);
    os::SendMessage(window->Frame().hwnd, os::WM_LBUTTONDOWN, 0, os::MAKELPARAM(p.x, p.y));
    EXPECT_EQ(InputOf(*window).editViewport, nullptr);
    EXPECT_EQ(frame->GetActiveHandle(), -1);
    EXPECT_NEAR(frame->GetPoint(0).x, 120.0, 1e-6);
    EXPECT_NEAR(frame->GetPoint(0).y, 130.0, 1e-6);

    // A double click inside the frame in model space shows the layout at
    // the viewport's paper rectangle enlarged 1.5 times.
    const CGePoint inside = frame->GetExtents().GetCenter();
    p = PixelOf(inside.x, inside.y);
    os::SendMessage(window->Frame().hwnd, os::WM_MOUSEMOVE, 0, os::MAKELPARAM(p.x, p.y));
    os::SendMessage(window->Frame().hwnd, os::WM_LBUTTONDBLCLK, 0, os::MAKELPARAM(p.x, p.y));
    EXPECT_EQ(window->GetBlock(), layout);
    // The paper rectangle runs from 10 to 110, so its width of 100 becomes 150.
    EXPECT_NEAR(window->ViewRect().GetWidth(), 150.0, 1e-6);

    // A second double click on the layout makes it inactive again.
    window->SetBlock(layout, true);
    window->SetView({0.0, 0.0, double(window->PixelWidth()), double(window->PixelHeight())}, true);
    p = PixelOf(50, 50);
    os::SendMessage(window->Frame().hwnd, os::WM_MOUSEMOVE, 0, os::MAKELPARAM(p.x, p.y));
    os::SendMessage(window->Frame().hwnd, os::WM_LBUTTONDBLCLK, 0, os::MAKELPARAM(p.x, p.y));
    EXPECT_FALSE(vp->IsActive());
    // Making the viewport inactive also removes its frame from model space.
    EXPECT_FALSE(HasActVports(*model));
}

TEST_F(InputDispatchTest, TheTerrainHeightFollowsTheCursor) {
    // A terrain whose height is a quarter of x and which has no height from x = 100 on. At x = 50
    // this gives 12.5, shown with three decimals.
    struct Tin : DrTinModelLink {
        uint32_t GetTag() const override { return kTag; }
        CGeRect GetExtents() const override { return {0, 0, 100, 100}; }
        bool ShowsHeights() const override { return true; }
        bool HeightAt(const CGePoint& p, double& z) const override {
            z = p.x / 4.0;
            return p.x < 100.0;
        }
    } tin;
    DrWindowTestAccess::Aids(*window).tin = &tin;
    const os::Point p = PixelOf(50, 50);
    MoveTo(p.x, p.y);
    EXPECT_EQ(std::u16string(window->Cursor().hover), u"Z=12.500");
    // The text stands 8 pixels right of the pointer and 8 above it; the minus sign is upward
    // because pixel rows count down.
    EXPECT_EQ(window->Cursor().hoverX, p.x + 8);
    EXPECT_EQ(window->Cursor().hoverY, p.y - 8);
    const os::Point off = PixelOf(150, 50);
    MoveTo(off.x, off.y);
    // Outside the terrain the text is emptied, so the last height does not stay beside the
    // pointer.
    EXPECT_EQ(window->Cursor().hover[0], 0);
    // The terrain lives on the stack, so the window must let go of it before the test returns.
    DrWindowTestAccess::Aids(*window).tin = nullptr;
}

TEST_F(InputDispatchTest, TheAntiAliasedPictureTracksWithoutOverlays) {
    DrWindowTestAccess::PaintOptions(*window).renderMode = 10;
    TestCmd* cmd = Add(9201);
    cmd->points = 1;
    const CGePoint snapped{40, 50};
    cmd->adjustTo = &snapped;
    Listen({kEventMouseMove});
    // The check comes before the click because the command needs a single point and ends with it.
    Move(10, 10).Move(20, 20).Check([&] {
        ASSERT_GE(Count(kEventMouseMove), 2);
        const DrEventRecord::Data& d = Log().back().data;
        // The moves went to (10, 10) and (20, 20), but the event carries the command's adjusted
        // point, both as drawing coordinates and as the matching pixel.
        EXPECT_EQ(d.doubles[1], 40.0);
        EXPECT_EQ(d.ints[1], 40);
        EXPECT_EQ(d.ints[2], int(window->PixelHeight()) - 50);
    }).Click(30, 30);
    EXPECT_TRUE(ExecuteCommand(*window, 9201, 0));
    // The command's rubber band is not drawn over the anti-aliased picture.
    EXPECT_TRUE(cmd->moves.empty());
    EXPECT_EQ(cmd->clicks.size(), 1u);
}
