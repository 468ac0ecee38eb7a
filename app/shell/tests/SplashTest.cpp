// The start-up splash: the thread's reaction to its messages and the script
// (stepping stopped by a text, the empty line at 80 %, "Done..." at 100 %),
// the GUI-thread window that shows the thread's state, the cooperative stop,
// the texts that reach no thread, and the composed picture.

#include <gtest/gtest.h>

#include <QImage>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ShellFixture.h"
#include "core/headless.h"
#include "core/os.h"
#include "gdi/gdi.h"
#include "splash/CSplashThread.h"
#include "splash/StartupSplash.h"
#include "testing/qt_test.h"
#include "ui/controls.h"

namespace {

using shelltest::ShellTest;

os::Msg Message(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) {
    os::Msg m;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    return m;
}

os::LPARAM Text(const char16_t* text) { return reinterpret_cast<os::LPARAM>(new std::u16string(text)); }

// Moves the test clock and hands a due thread timer to the splash, as its
// thread's loop would; false when none was due.
bool Tick(CSplashThread& splash, unsigned ms) {
    os::headless::AdvanceClock(ms);
    os::Msg m;
    if (!os::PeekMessage(&m, reinterpret_cast<os::HWND>(-1), os::WM_TIMER, os::WM_TIMER, os::PM_REMOVE)) return false;
    splash.OnThreadMessage(m);
    return true;
}

os::imaging::Picture TestPicture(int width, int height) {
    os::imaging::Picture p;
    p.width = width;
    p.height = height;
    p.pixels.assign(std::size_t(width) * height, 0xFF336699u);
    return p;
}

// Waits for the splash thread to reach a state (at most five seconds).
bool WaitFor(CSplashThread& splash, const std::function<bool(const SplashState&)>& reached) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!reached(splash.State())) {
        if (std::chrono::steady_clock::now() > end) return false;
        splash.WaitForChange(std::chrono::milliseconds(20));
    }
    return true;
}

class SplashTest : public ::testing::Test {
protected:
    void SetUp() override { os::RegisterStandardControls(); }
    os::headless::Session session;
};

TEST_F(SplashTest, TheThreadsMessagesMoveTheBarTextAndStepping) {
    CSplashThread splash;
    // A colour before any text makes the bar, at 0.
    splash.OnThreadMessage(Message(WM_SPLASHBARCOLOR, 0, 0x00E9C185));
    SplashState s = splash.State();
    EXPECT_TRUE(s.barShown);
    EXPECT_EQ(s.barPos, 0);
    EXPECT_EQ(s.barColor, 0x00E9C185u);
    splash.OnThreadMessage(Message(WM_SPLASHTEXT, 30, Text(u"A")));
    splash.OnThreadMessage(Message(WM_SPLASHTEXT, 40, Text(u"A")));
    splash.OnThreadMessage(Message(WM_SPLASHTEXT, 45, 0));
    s = splash.State();
    EXPECT_EQ(s.barPos, 45);
    EXPECT_EQ(s.statusText, u"A") << "no text keeps the text";
    // From 20 to 50 in three steps of 10, one a second, until they run out.
    splash.OnThreadMessage(Message(WM_SPLASHAUTOSTEP, 0x00320014, 3));
    EXPECT_EQ(splash.State().barPos, 20);
    EXPECT_FALSE(Tick(splash, 999));
    std::vector<int> positions;
    while (Tick(splash, 1)) {
        positions.push_back(splash.State().barPos);
        os::headless::AdvanceClock(999);
    }
    EXPECT_EQ(positions, (std::vector<int>{30, 40, 50}));
    EXPECT_EQ(splash.timer, 0u);
    // A zero step count is taken as one step, not a division by zero.
    splash.OnThreadMessage(Message(WM_SPLASHAUTOSTEP, 0x00640000, 0));
    EXPECT_TRUE(Tick(splash, 1000));
    EXPECT_EQ(splash.State().barPos, 100);
    EXPECT_FALSE(Tick(splash, 5000));
}

TEST_F(SplashTest, TheScriptStopsTheSteppingAtStepFiveAndEndsAtDone) {
    CSplashThread splash;
    std::vector<SplashState> after;
    int ticks = 0;
    for (const SplashStep& step : kSplashScript) {
        splash.OnThreadMessage(Message(step.message, step.wParam, step.text ? Text(step.text) : step.lParam));
        after.push_back(splash.State());
        // The pause, with the thread's timer running on.
        for (unsigned waited = 0; waited < step.pauseMs; waited += 100) ticks += Tick(splash, 100);
    }
    EXPECT_EQ(after[1].barPos, 0);
    EXPECT_EQ(after[1].barStep, 10);
    EXPECT_EQ(after[3].barPos, 10) << "one step during the first pause";
    EXPECT_EQ(after[4].barPos, 60);
    EXPECT_EQ(ticks, 1) << "step 5's text stops the stepping";
    EXPECT_EQ(after[4].statusText, u"Now here may be any string...");
    EXPECT_EQ(after[8].barPos, 80);
    EXPECT_EQ(after[8].statusText, u"") << "the status line is empty at 80 %";
    EXPECT_EQ(after[9].barColor, 0x00569B23u);
    EXPECT_EQ(after[10].barPos, 100);
    EXPECT_EQ(after[10].statusText, u"Done...");
}

TEST_F(SplashTest, TheWindowShowsTheThreadsStateAndRepaintsOnlyForANewText) {
    CSplashThread splash;
    splash.picture = TestPicture(300, 200);
    splash.title = u"Wait while application load its data...";
    os::SetCursorPos(100, 100);
    ASSERT_TRUE(splash.StartSplashThread());
    ASSERT_TRUE(os::IsWindow(splash.window));
    os::Rect r;
    os::GetWindowRect(splash.window, &r);
    EXPECT_EQ(r, (os::Rect{810, 440, 1110, 640})) << "centred on the monitor at the picture's size";
    EXPECT_TRUE(os::IsWindowVisible(splash.window));
    EXPECT_NE(os::GetActiveWindow(), splash.window) << "shown without activating it";
    EXPECT_EQ(os::GetWindowLongPtr(splash.window, os::GWL_EXSTYLE) & os::WS_EX_TOOLWINDOW, 0);

    // A colour before any text makes the bar, at 0.
    ASSERT_TRUE(splash.Post(WM_SPLASHBARCOLOR, 0, 0x00E9C185));
    ASSERT_TRUE(WaitFor(splash, [](const SplashState& s) { return s.barShown; }));
    splash.ShowState();
    ASSERT_TRUE(os::IsWindow(splash.progressBar));
    EXPECT_EQ(os::SendMessage(splash.progressBar, os::PBM_GETPOS, 0, 0), 0);
    EXPECT_EQ(os::SendMessage(splash.progressBar, os::PBM_SETBARCOLOR, 0, 0x00E9C185), 0x00E9C185);

    ASSERT_TRUE(splash.PostText(30, new std::u16string(u"Loading")));
    ASSERT_TRUE(WaitFor(splash, [](const SplashState& s) { return s.barPos == 30; }));
    splash.ShowState();
    EXPECT_EQ(splash.shownText, u"Loading");
    const int paints = splash.paints;
    EXPECT_EQ(os::SendMessage(splash.progressBar, os::PBM_GETPOS, 0, 0), 30);
    ASSERT_TRUE(splash.PostText(40, new std::u16string(u"Loading")));
    ASSERT_TRUE(WaitFor(splash, [](const SplashState& s) { return s.barPos == 40; }));
    splash.ShowState();
    EXPECT_EQ(splash.paints, paints) << "the same text only moves the bar";
    EXPECT_EQ(os::SendMessage(splash.progressBar, os::PBM_GETPOS, 0, 0), 40);

    splash.StopSplashThread();
    EXPECT_FALSE(splash.thread.joinable());
    EXPECT_EQ(splash.window, nullptr);
    EXPECT_FALSE(splash.PostText(50, new std::u16string(u"late"))) << "no thread: the text is freed here";
}

TEST_F(SplashTest, TheScriptRunsToDoneOnTheThreadAndTheWindow) {
    CSplashThread splash;
    splash.picture = TestPicture(400, 300);
    RunSplashScript(splash);
    ASSERT_TRUE(WaitFor(splash, [](const SplashState& s) { return s.statusText == u"Done..."; }));
    splash.ShowState();
    EXPECT_EQ(splash.shownText, u"Done...");
    EXPECT_EQ(os::SendMessage(splash.progressBar, os::PBM_GETPOS, 0, 0), 100);
    // An empty title makes a tool window.
    EXPECT_NE(os::GetWindowLongPtr(splash.window, os::GWL_EXSTYLE) & os::WS_EX_TOOLWINDOW, 0);
    splash.StopSplashThread();
}

std::atomic<bool> g_release{false};

// A thread that ignores WM_QUIT and ends only at its stop flag.
std::uint32_t IgnoresQuit(CSplashThread* self) {
    os::Msg m;
    os::PeekMessage(&m, nullptr, 0, 0, os::PM_NOREMOVE);
    self->SignalStarted();
    while (!self->StopRequested())
        if (os::GetMessage(&m, nullptr, 0, 0) == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return 0;
}

// A thread that ends without reading what was posted to it.
std::uint32_t LeavesItsQueue(CSplashThread* self) {
    os::Msg m;
    os::PeekMessage(&m, nullptr, 0, 0, os::PM_NOREMOVE);
    self->SignalStarted();
    while (!g_release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return 0;
}

TEST_F(SplashTest, AThreadThatIgnoresQuitEndsByItsStopFlagAndNothingLeaks) {
    CSplashThread splash;
    splash.picture = TestPicture(50, 50);
    splash.threadProc = &IgnoresQuit;
    splash.stopWait = std::chrono::milliseconds(20);
    ASSERT_TRUE(splash.StartSplashThread());
    ::testing::internal::CaptureStderr();
    splash.StopSplashThread();
    const std::string told = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(splash.thread.joinable());
    EXPECT_NE(told.find("did not end 20 ms after WM_QUIT"), std::string::npos) << told;

    // Texts still queued when a thread ends are freed with its queue (the
    // leak checker sees them otherwise).
    CSplashThread leaving;
    leaving.picture = TestPicture(50, 50);
    leaving.threadProc = &LeavesItsQueue;
    g_release = false;
    ASSERT_TRUE(leaving.StartSplashThread());
    EXPECT_TRUE(leaving.PostText(10, new std::u16string(u"never read")));
    EXPECT_TRUE(leaving.PostText(20, new std::u16string(u"nor this")));
    g_release = true;
    leaving.StopSplashThread();
}

TEST_F(SplashTest, AThreadThatDoesNotComeUpDelaysButDoesNotStopTheScript) {
    CSplashThread splash;  // no picture: the thread returns at once
    splash.startWait = std::chrono::milliseconds(10);
    ::testing::internal::CaptureStderr();
    RunSplashScript(splash);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Error starting SplashThread\n");
    EXPECT_EQ(splash.window, nullptr);
    EXPECT_EQ(splash.State().statusText, u"") << "the posts reached no thread";
    splash.StopSplashThread();
}

class SplashPictureTest : public ShellTest {};

TEST_F(SplashPictureTest, TheComposedPictureHasTheBlendTheTitleTheLogoAndTheFrame) {
    WritePathSettings();
    os::imaging::Picture picture;
    EXPECT_EQ(Run([&](os::HWND) { BuildSplashPicture(picture); }), 0);
    ASSERT_EQ(picture.width, 1000);
    ASSERT_EQ(picture.height, 700);
    const QImage shown(reinterpret_cast<const uchar*>(picture.pixels.data()), 1000, 700, QImage::Format_ARGB32);
    shown.save(QString::fromUtf8(FERRO_SHELL_SCREENSHOT_DIR "/splash_picture.png"));
    auto near = [](std::uint32_t pixel, std::uint32_t rgb, int tolerance) {
        for (int shift : {0, 8, 16})
            if (std::abs(int((pixel >> shift) & 0xFF) - int((rgb >> shift) & 0xFF)) > tolerance) return false;
        return true;
    };
    // The logo's orange web at its centre, 8 pixels in from the corner.
    EXPECT_TRUE(near(picture.At(1000 - 8 - 32, 700 - 8 - 32), 0xEB8C28, 12)) << std::hex << picture.At(960, 660);
    // The title's outline pen, and its fill from near white at the top of
    // the letters to the bright blue at their foot.
    int pen = 0, light = 0, blue = 0;
    for (int y = 20; y < 90; ++y)
        for (int x = 20; x < 420; ++x) {
            pen += near(picture.At(x, y), 0x1F618D, 10);
            light += y < 45 && near(picture.At(x, y), 0xDDEEFF, 34);
            blue += y > 55 && near(picture.At(x, y), 0x4DA6FF, 40);
        }
    EXPECT_GT(pen, 500);
    EXPECT_GT(light, 50);
    EXPECT_GT(blue, 50);
    // The raised frame: the top band lighter than the bottom band.
    auto grey = [](std::uint32_t p) { return ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF); };
    EXPECT_GT(grey(picture.At(500, 1)), grey(picture.At(500, 698)));

    // On a screen: the window shows the picture, the bar in its colour and
    // the status line (splash_window.png beside the tests).
    NextRun();
    ASSERT_TRUE(os::Initialize(os::BackendKind::Qt));
    os::RegisterStandardControls();
    {
        CSplashThread splash;
        splash.picture = picture;
        splash.title = u"Wait while application load its data...";
        ASSERT_TRUE(splash.StartSplashThread());
        splash.Post(WM_SPLASHBARCOLOR, 0, 0x0085A016);
        splash.PostText(70, new std::u16string(u"Text may be set directly..."));
        EXPECT_TRUE(os::testing::PumpUntil(
            [&] {
                splash.ShowState();
                return splash.shownText == u"Text may be set directly...";
            },
            5000));
        os::testing::Pump(200);
        const QImage window = os::testing::GrabTopLevel(QStringLiteral("Wait while application load its data..."));
        ASSERT_FALSE(window.isNull());
        window.save(QString::fromUtf8(FERRO_SHELL_SCREENSHOT_DIR "/splash_window.png"));
        EXPECT_EQ(window.width(), 1000);
        EXPECT_EQ(window.height(), 700);
        // The bar is drawn in the script's colour up to its position (70 of
        // 4 .. 788), the face beyond; the status text is in its own colour.
        EXPECT_EQ(window.pixel(300, 688) & 0xFFFFFF, 0x16A085u);
        EXPECT_EQ(window.pixel(700, 688) & 0xFFFFFF, 0xF0F0F0u);
        EXPECT_EQ(os::SendMessage(splash.progressBar, os::PBM_SETBARCOLOR, 0, 0x0085A016), 0x0085A016);
        EXPECT_EQ(os::SendMessage(splash.progressBar, os::PBM_GETPOS, 0, 0), 70);
        int status = 0;
        for (int y = 650; y < 672; ++y)
            for (int x = 2; x < 260; ++x) status += near(window.pixel(x, y), 0x1A5276, 30);
        EXPECT_GT(status, 40);
        splash.StopSplashThread();
    }
    os::Shutdown();

    NextRun();
    ResourceModule = nullptr;
    BuildSplashPicture(picture);
    EXPECT_TRUE(picture.Empty()) << "no background pictures, no picture";
}

}  // namespace
