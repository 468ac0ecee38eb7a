// The window's paint by render mode with the cursor overlay after it, the
// command-start timer and the pen cache reset.
#include "CommandTestSupport.h"

#include "commands/input/DrInputDispatch.h"
#include "commands/input/DrWindowPaintInput.h"
#include "view/tests/WindowTestAccess.h"
#include "view/DrWindowDefs.h"

namespace {

using PaintTimerTest = CommandTest;

}  // namespace

// Moves the mouse while a command runs and lets the clock fire the timer. A point on the border, x
// = 0, raises nothing. The two clock advances at (20, 20) bring one event between them, not one
// each.
TEST_F(PaintTimerTest, TimerTicksRaiseTheCursorEventOnlyStrictlyInside) {
    auto* cmd = new TestCmd(window, 9201);
    window->AddCommand(cmd);
    Listen({kEventCursorInWindow});
    // Starts at -1 so that a step that never ran cannot pass for a count of zero.
    int onBorder = -1;
    Check([&] {
        os::headless::MouseMove(window->Frame().hwnd, 0, 20);
        os::headless::AdvanceClock(60);
    })
        .Check([&] {
            onBorder = Count(kEventCursorInWindow);
            os::headless::MouseMove(window->Frame().hwnd, 20, 20);
            os::headless::AdvanceClock(60);
        })
        .Check([&] { os::headless::AdvanceClock(60); })
        .Check([&] { cmd->Exit(); });
    // The steps above run inside this call, and the last one exits the command so that it can
    // return.
    EXPECT_TRUE(ExecuteCommand(*window, 9201, 0));
    EXPECT_EQ(onBorder, 0);
    ASSERT_EQ(Count(kEventCursorInWindow), 1);
    EXPECT_EQ(Log().back().data.window, window);
}

TEST_F(PaintTimerTest, APaintEndsWithTheCursorOverlayUnlessTheMouseLeft) {
    Listen({kEventMouseMove});
    os::headless::MouseMove(window->Frame().hwnd, 50, 60);
    os::headless::PumpMessages();
    // Drops the event the move itself raised, so the count of 1 below comes from the paint alone.
    Log().clear();
    window->Invalidate();
    os::headless::PumpMessages();
    ASSERT_EQ(Count(kEventMouseMove), 1);
    EXPECT_EQ(Log().back().data.ints[1], 50);
    // After the leave message a paint adds no further event, so the count stays at 1.
    os::SendMessage(window->Frame().hwnd, os::WM_MOUSELEAVE, 0, 0);
    window->Invalidate();
    os::headless::PumpMessages();
    EXPECT_EQ(Count(kEventMouseMove), 1);
}

TEST_F(PaintTimerTest, TheResidentMeasurementsPaintWhenNoCommandRuns) {
    TestCmd dist(window, 111), area(window, 112), other(window, 201);
    DrWindowTestAccess::Commands(*window).distance = &dist;
    DrWindowTestAccess::Commands(*window).area = &area;
    window->Invalidate();
    os::headless::PumpMessages();
    EXPECT_EQ(dist.paints, 1);
    EXPECT_EQ(area.paints, 1);
    // With a current command set, the paint goes to it and the resident ones are passed over: dist
    // stays at 1.
    DrWindowTestAccess::Commands(*window).current = &other;
    window->Invalidate();
    os::headless::PumpMessages();
    DrWindowTestAccess::Commands(*window).current = nullptr;
    EXPECT_EQ(other.paints, 1);
    EXPECT_EQ(dist.paints, 1);
    // The commands live on this function's stack, so the window must let go of them before they
    // are destroyed.
    DrWindowTestAccess::Commands(*window).distance = DrWindowTestAccess::Commands(*window).area = nullptr;
}

TEST_F(PaintTimerTest, HostBufferPaintRaisesThePaintEventKeepingTheRecord) {
    DrWindowTestAccess::PaintOptions(*window).renderMode = 100;
    Listen({kEventPaint});
    // Plants a value in the shared record. The paint sets ints[1] but must leave ints[2] alone, so
    // the 7 has to come through.
    GetEventRecord(kEventPaint)->data.ints[2] = 7;
    window->Invalidate();
    os::headless::PumpMessages();
    ASSERT_EQ(Count(kEventPaint), 1);
    EXPECT_EQ(Log().back().data.ints[1], 1);
    EXPECT_EQ(Log().back().data.ints[2], 7);
}

TEST_F(PaintTimerTest, ThePenCacheResetLeavesMarksNoPenHas) {
    // Gives the key ordinary values first, so the checks below can tell that the reset really
    // overwrote them.
    DrWindowTestAccess::Paint(*window).penKeyColor = 0x123456;
    DrWindowTestAccess::Paint(*window).penKeyWidth = 3;
    DrWindowTestAccess::Paint(*window).penKeyStyle = 1;
    DrWindowTestAccess::PaintOptions(*window).foregroundColor = 0x00FF00;
    window->Pens().ResetPenCache();
    EXPECT_EQ(window->Paint().penKeyColor, 0xAABBCCDDu);
    EXPECT_EQ(window->Paint().penKeyWidth, 1000000);
    EXPECT_EQ(window->Paint().penKeyStyle, 11);
    // The reset also takes the by-block colour from the foreground colour of the paint options.
    EXPECT_EQ(window->Paint().byBlockColor, 0x00FF00u);
    EXPECT_EQ(window->Paint().cachePen, nullptr);
}

TEST_F(PaintTimerTest, AViewChangeTellsTheHostAndTheBlockUnlessSuspended) {
    Listen({kEventViewChanged});
    window->SetView({0, 0, 200, 150}, true);
    ASSERT_EQ(Count(kEventViewChanged), 1);
    EXPECT_EQ(Log().back().data.window, window);
    EXPECT_EQ(model->GetViewRect().xmax, window->VisibleRect().xmax);
    // While this flag is set, the second SetView raises no event, and the count stays at 1.
    DrWindowTestAccess::View(*window).noViewNotify = true;
    window->SetView({0, 0, 100, 75}, true);
    DrWindowTestAccess::View(*window).noViewNotify = false;
    EXPECT_EQ(Count(kEventViewChanged), 1);
}

TEST_F(PaintTimerTest, TheCameraTimerStopsAndAsksForAPaint) {
    os::headless::PumpMessages();
    os::SetTimer(window->Frame().hwnd, kTimerCamera, 40, nullptr);
    // 50 is past the first due time of 40 but short of a second one at 80.
    os::headless::AdvanceClock(50);
    os::headless::PumpMessages();
    // Killed by its tick: a second one is not due.
    EXPECT_FALSE(os::KillTimer(window->Frame().hwnd, kTimerCamera));
    // A timer id the window does not know is answered with 0.
    EXPECT_EQ(HandleInputMessage(*window, window->Frame().hwnd, os::WM_TIMER, 4711, 0), 0);
}
