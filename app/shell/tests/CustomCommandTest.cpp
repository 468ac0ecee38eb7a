// The custom commands run in the program's CAD window: mouse input comes
// from the idle handler while drWndExeCommand waits for the run to end.
#include <cmath>
#include <deque>
#include <functional>
#include <memory>

#include "CustomCommands.h"
#include "ShellFixture.h"

namespace shelltest {
namespace {

// One step of a test: a start waits until no command runs (a run that
// ended itself leaves its loop only at the next message).
struct Action {
    template <class F>
    Action(F f, bool startsRun = false) : run(std::move(f)), start(startsRun) {}
    std::function<void()> run;
    bool start;
};
template <class F>
Action Start(F f) {
    return Action(std::move(f), true);
}

// drWndExeCommand, counted while it waits for its run.
int runsWaiting = 0;  // a start waits while it is above 0
int32_t Execute(DrHandle window, int32_t id) {
    ++runsWaiting;
    const int32_t result = drWndExeCommand(window, id, 0);
    --runsWaiting;
    return result;
}

class CustomCommandTest : public ShellTest {
protected:
    // Runs the program; each idle turn takes the next action (taken off the
    // queue first, so an action may wait in a command's loop while the
    // following ones run); the last closes the window without saving.
    void RunActions(std::deque<Action> queued) {
        actions = std::move(queued);
        actions.push_back(Start([] {
            drPropPutBool(theApp.Drawing(), DR_PROP_DRW_MODIFIED, 0);
            os::PostMessage(theApp.MainWindow(), os::WM_CLOSE, 0, 0);
        }));
        WritePathSettings();
        os::headless::SetIdleHandler([this] {
            if (!theApp.MainWindow() || actions.empty()) return false;
            if (actions.front().start && runsWaiting > 0) {
                // The ended run leaves its loop at the next message.
                os::PostMessage(theApp.MainWindow(), os::WM_NULL, 0, 0);
                return true;
            }
            const std::function<void()> next = std::move(actions.front().run);
            actions.pop_front();
            next();
            return true;
        });
        EXPECT_EQ(RunFerrolux(os::GetModuleHandle(nullptr), programFolder.u16string(), os::SW_SHOWNORMAL), 0);
        os::headless::SetIdleHandler(nullptr);
    }

    // One drawing unit per pixel around (0, 0).
    static void ViewAtOrigin() { drWndZoomPos(theApp.CadWindow(), 0, 0, 1); }
    static os::Point PixelOf(double x, double y) {
        const double size = drPropGetFloat(theApp.CadWindow(), DR_PROP_WND_SCALE);
        return os::Point{int(std::lround((x - drPropGetFloat(theApp.CadWindow(), DR_PROP_WND_VIEW_XMIN)) / size)),
                         int(std::lround((drPropGetFloat(theApp.CadWindow(), DR_PROP_WND_VIEW_YMAX) - y) / size))};
    }
    static Action ClickAt(double x, double y, os::input::Button button = os::input::Button::Left) {
        return Action([=] {
            const os::Point p = PixelOf(x, y);
            // Apart in time: two clicks at one place are no double click.
            os::headless::AdvanceClock(1000);
            os::headless::Click(theApp.CadViewWindow(), p.x, p.y, button);
        });
    }
    static DrHandle Block() { return drPropGetHandle(theApp.CadWindow(), DR_PROP_WND_BLOCK); }
    static int EntityCount() {
        int n = 0;
        for (DrHandle e = drBlockGetFirstEnt(Block()); e; e = drBlockGetNextEnt(Block(), e)) ++n;
        return n;
    }

    std::deque<Action> actions;
};

TEST_F(CustomCommandTest, CalibClassKeepsTheDistanceOfTwoClicksAndLeavesNoMarks) {
    struct Case {
        double x1, y1, x2, y2, distance;
    };
    std::deque<Action> runs;
    for (const Case c : {Case{0, 0, 3, 4, 5}, Case{-2, 1, 4, -7, 10}}) {
        runs.push_back(Start([c] {
            SCOPED_TRACE(c.distance);
            ViewAtOrigin();
            const int before = EntityCount();
            theApp.SetMeasuredDistance(99);
            EXPECT_EQ(Execute(theApp.CadWindow(), kCmdCalibClass), 1);
            EXPECT_NEAR(theApp.MeasuredDistance(), c.distance, 1e-9);
            EXPECT_EQ(EntityCount(), before);
        }));
        runs.push_back(ClickAt(c.x1, c.y1));
        runs.push_back(ClickAt(c.x2, c.y2));
    }
    RunActions(std::move(runs));
}

// A run ended after its first click takes its marker away again and keeps
// the previous distance; a right click does not end it.
TEST_F(CustomCommandTest, ACancelledCalibrationLeavesTheBlockAsItWas) {
    std::deque<Action> runs;
    for (const int32_t id : {kCmdCalibClass, kCmdCalibrate}) {
        auto before = std::make_shared<int>(-1);
        runs.push_back(Start([id, before] {
            SCOPED_TRACE(id);
            ViewAtOrigin();
            *before = EntityCount();
            theApp.SetMeasuredDistance(7);
            Execute(theApp.CadWindow(), id);
            EXPECT_EQ(EntityCount(), *before);
            EXPECT_EQ(theApp.MeasuredDistance(), 7);
        }));
        runs.push_back(ClickAt(1, 1));
        runs.push_back(ClickAt(2, 2, os::input::Button::Right));
        runs.push_back([id, before] {
            EXPECT_EQ(EntityCount(), *before + 1) << "the first marker while the run waits";
            EXPECT_EQ(drPropGetInt(theApp.CadWindow(), DR_PROP_WND_COMMAND), id) << "still running after a right click";
            os::SetFocus(theApp.CadViewWindow());
            os::headless::KeyPress(os::VK_ESCAPE);
        });
    }
    RunActions(std::move(runs));
}

TEST_F(CustomCommandTest, ASketchPressAndReleaseInPlaceAddsAOneVertexPolyline) {
    RunActions({Start([&] {
                    ViewAtOrigin();
                    const int before = EntityCount();
                    EXPECT_EQ(Execute(theApp.CadWindow(), kCmdSketch), 1);
                    ASSERT_EQ(EntityCount(), before + 1);
                    DrHandle polyline = drBlockGetLastEnt(Block());
                    int vertices = 0;
                    for (DrHandle v = drPlineGetFirstVer(polyline); v; v = drPlineGetNextVer(polyline, v)) ++vertices;
                    EXPECT_EQ(vertices, 1);
                }),
                ClickAt(5, 5), ClickAt(6, 6, os::input::Button::Right)});
}

TEST_F(CustomCommandTest, ExplodIgnoresLeftClicksAndTheRightButtonEndsItWithTheCrossHairBack) {
    RunActions({Start([&] {
                    ViewAtOrigin();
                    const int before = EntityCount();
                    EXPECT_TRUE(drPropGetBool(theApp.CadWindow(), DR_PROP_WND_CROSSHAIR));
                    EXPECT_EQ(Execute(theApp.CadWindow(), kCmdExplod), 1);
                    EXPECT_EQ(EntityCount(), before);
                    EXPECT_TRUE(drPropGetBool(theApp.CadWindow(), DR_PROP_WND_CROSSHAIR));
                }),
                ClickAt(5, 5),
                [&] {
                    EXPECT_EQ(drPropGetInt(theApp.CadWindow(), DR_PROP_WND_COMMAND), kCmdExplod);
                    EXPECT_FALSE(drPropGetBool(theApp.CadWindow(), DR_PROP_WND_CROSSHAIR));
                },
                ClickAt(6, 6, os::input::Button::Right)});
}

// Each window's commands have their own states: a second window's runs and
// its destruction leave the main window's commands whole (under the
// sanitizer a shared point buffer freed with the second window would be
// reported at the main window's next run).
TEST_F(CustomCommandTest, ASecondWindowHasItsOwnCommandStates) {
    DrHandle second = nullptr;
    DrHandle secondDrawing = nullptr;
    RunActions({Start([&] {
                    second = drCreateWindow(theApp.MainWindow(), 0, 0, 0, 300, 200, 0, 0);
                    ASSERT_NE(second, nullptr);
                    secondDrawing = drCreateDrawing();
                    drDrwNew(secondDrawing, u"", second);
                    drWndZoomPos(second, 0, 0, 1);
                    EXPECT_EQ(Execute(second, kCmdSketch), 1);
                }),
                [&] {
                    DrHandle running = drPropGetHandle(second, DR_PROP_WND_COMMAND);
                    ASSERT_NE(running, nullptr);
                    EXPECT_NE(drPropGetHandle(running, DR_PROP_CMD_HANDLE1), nullptr);
                    os::headless::Click(static_cast<os::HWND>(drPropGetHandle(second, DR_PROP_WND_NATIVE)), 10, 10,
                                        os::input::Button::Right);
                },
                Start([&] {
                    drDeleteWindow(second);
                    drDeleteDrawing(secondDrawing);
                    ViewAtOrigin();
                    EXPECT_EQ(Execute(theApp.CadWindow(), kCmdCalibClass), 1);
                    EXPECT_NEAR(theApp.MeasuredDistance(), 5, 1e-9);
                }),
                ClickAt(0, 0), ClickAt(3, 4)});
}

}  // namespace
}  // namespace shelltest
