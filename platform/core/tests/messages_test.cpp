// Headless tests of the window layer: the order of the messages a window
// receives, nested loops and the quit request, timers on the test clock,
// the stall report, destruction, capture, mouse-leave tracking, focus and
// key state.

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <vector>

#include "core/headless.h"
#include "core/os.h"
#include "core/signals.h"
#include "core/start_hooks.h"
#include "testing/recorder.h"

namespace os {
namespace {

using testing::Recorder;

// Each test runs on a freshly reset layer with the Recorder class registered. The recorder is
// shared by all tests, so it is reset before and after each one.
class Headless : public ::testing::Test {
 protected:
  // Reset has to come before Register, because every start forgets the window classes. Stalls are
  // collected rather than ending the test, so a test can check how many there were.
  void SetUp() override {
    headless::Reset();
    headless::SetStallHandler([this](const std::string& what) { stalls.push_back(what); });
    Recorder::Get().Reset();
    Recorder::Register();
  }
  void TearDown() override {
    Recorder::Get().Reset();
    Shutdown();
  }

  // The default position and size come back in the expected values below: WM_MOVE carries 10, 20
  // and WM_SIZE 100, 80.
  HWND Top(DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE, int x = 10, int y = 20, int w = 100, int h = 80) {
    return CreateWindowEx(0, u"Recorder", u"top", style, x, y, w, h, nullptr, nullptr, nullptr, nullptr);
  }
  // A child has no menu, so its id travels in the menu argument; GetDlgItem finds the child by it.
  HWND Child(HWND parent, int id, int x, int y, int w, int h, DWORD style = WS_CHILD | WS_VISIBLE) {
    return CreateWindowEx(0, u"Recorder", u"", style, x, y, w, h, parent, ChildId(id), nullptr, nullptr);
  }

  std::vector<std::string> stalls;
};

TEST_F(Headless, CreateShowPaintMouseAndKeysArriveInWin32Order) {
  Recorder& rec = Recorder::Get();
  HWND w = Top();
  ASSERT_TRUE(w);
  headless::PumpMessages();
  headless::KeyDown(VK_SHIFT);
  headless::Click(w, 5, 6);
  headless::KeyUp(VK_SHIFT);
  headless::KeyPress('A');
  headless::PumpMessages();

  // The first seven messages come from creating and showing the window; the paint follows once the
  // loop runs. WM_ERASEBKGND comes after WM_PAINT, as in Win32, where BeginPaint sends it. Each
  // button message has its own WM_SETCURSOR before it, and WM_CHAR falls between the key's down
  // and up.
  const std::vector<UINT> expected{
      WM_NCCREATE, WM_CREATE,   WM_SIZE,      WM_MOVE,       WM_SHOWWINDOW,   WM_ACTIVATE,
      WM_SETFOCUS, WM_PAINT,    WM_ERASEBKGND, WM_KEYDOWN,   WM_SETCURSOR,    WM_LBUTTONDOWN,
      WM_SETCURSOR, WM_LBUTTONUP, WM_KEYUP,   WM_KEYDOWN,    WM_CHAR,         WM_KEYUP};
  EXPECT_EQ(rec.Messages(), expected);

  // Finds the nth message of one kind, counted from 0. nth goes down only on a match, because &&
  // skips the decrement for other messages; nth = 1 therefore passes over one match and returns
  // the second.
  auto find = [&](UINT msg, int nth = 0) -> const testing::Received& {
    for (const auto& r : rec.log)
      if (r.msg == msg && nth-- == 0) return r;
    ADD_FAILURE() << "no message " << msg;
    return rec.log.front();
  };
  EXPECT_EQ(find(WM_SIZE).wParam, SIZE_RESTORED);
  EXPECT_EQ(find(WM_SIZE).lParam, MAKELPARAM(100, 80));
  EXPECT_EQ(find(WM_MOVE).lParam, MAKELPARAM(10, 20));
  EXPECT_EQ(find(WM_ACTIVATE).wParam, WA_ACTIVE);
  // The low word is the hit-test code, the high word the mouse message that caused it.
  EXPECT_EQ(find(WM_SETCURSOR).lParam, MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));
  const auto& down = find(WM_LBUTTONDOWN);
  // Shift was pressed before the click and released after it, so both button messages carry
  // MK_SHIFT. MK_LBUTTON is in the press only: by the release the button is already up.
  EXPECT_EQ(down.wParam, WPARAM{MK_LBUTTON | MK_SHIFT});
  EXPECT_EQ(down.lParam, MAKELPARAM(5, 6));
  EXPECT_TRUE(down.shiftDown);
  EXPECT_EQ(find(WM_LBUTTONUP).wParam, WPARAM{MK_SHIFT});
  // The first WM_KEYDOWN is Shift's own, so the letter is number 1.
  EXPECT_EQ(find(WM_KEYDOWN, 1).wParam, WPARAM{'A'});
  // Shift was up again before the letter was pressed, hence the small 'a'.
  EXPECT_EQ(find(WM_CHAR).wParam, WPARAM{'a'});
  EXPECT_FALSE(find(WM_CHAR).shiftDown);
  EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_ARROW));
}

// All input is queued before the loop runs, so the two key states can disagree: GetAsyncKeyState
// already sees Shift released, while the handler of the first click must still see it held.
TEST_F(Headless, KeyStateFollowsTheMessageBeingHandledNotTheLatestInput) {
  HWND w = Top();
  headless::PumpMessages();
  Recorder& rec = Recorder::Get();
  rec.Reset();
  headless::KeyDown(VK_SHIFT);
  headless::Click(w, 1, 1);
  headless::KeyUp(VK_SHIFT);
  headless::Click(w, 2, 2);
  EXPECT_FALSE(GetAsyncKeyState(VK_SHIFT) & 0x8000);
  headless::PumpMessages();
  std::vector<bool> shiftAtDown;
  for (const auto& r : rec.log)
    if (r.msg == WM_LBUTTONDOWN) shiftAtDown.push_back(r.shiftDown);
  // The first click was made with Shift held, the second after its release, though both are
  // handled later in one go.
  EXPECT_EQ(shiftAtDown, (std::vector<bool>{true, false}));

  // Caps Lock toggles with each press; letters follow it.
  rec.Reset();
  headless::KeyPress(VK_CAPITAL);
  headless::KeyPress('Q');
  headless::PumpMessages();
  // The low bit of the key state is the toggle; the high bit would mean the key is held down.
  EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 1);
  std::vector<WPARAM> chars;
  for (const auto& r : rec.log)
    if (r.msg == WM_CHAR) chars.push_back(r.wParam);
  EXPECT_EQ(chars, std::vector<WPARAM>{'Q'});
}

// Queues work for two nested loops, one ended by its own message and one by the quit request. The
// first nested loop takes kWork and stops at kLeaveLoop. The outer loop takes the next kWork and
// then enters the second nested loop, which handles kQuit and the last kWork before GetMessage
// returns 0. The outer loop then sees the same quit.
TEST_F(Headless, NestedLoopEndsOnItsOwnConditionAndQuitReachesTheOuterLoop) {
  constexpr UINT kEnterLoop = WM_USER + 1;
  constexpr UINT kLeaveLoop = WM_USER + 2;
  constexpr UINT kWork = WM_USER + 3;
  constexpr UINT kQuit = WM_USER + 4;
  HWND w = Top();
  int worked = 0;
  int nestedExits = 0;
  bool nestedSawQuit = false;
  // This handler is entered again while it runs: the nested loop's DispatchMessage calls the
  // window procedure, which calls it for kWork and kQuit. Returning false leaves a message to the
  // usual handling; only kEnterLoop is reported as handled.
  Recorder::Get().handler = [&](HWND hwnd, UINT msg, WPARAM, LPARAM, LRESULT&) {
    if (msg == kWork) ++worked;
    if (msg == kQuit) PostQuitMessage(7);
    if (msg != kEnterLoop) return false;
    Msg m;
    for (;;) {
      if (!GetMessage(&m, nullptr, 0, 0)) {
        nestedSawQuit = true;
        break;
      }
      // The end message is checked before it is dispatched, so it ends the loop without reaching
      // the window procedure.
      if (m.message == kLeaveLoop && m.hwnd == hwnd) break;
      TranslateMessage(&m);
      DispatchMessage(&m);
    }
    ++nestedExits;
    return true;
  };

  PostMessage(w, kEnterLoop, 0, 0);
  PostMessage(w, kWork, 0, 0);
  PostMessage(w, kLeaveLoop, 0, 0);
  PostMessage(w, kWork, 0, 0);      // handled by the outer loop
  PostMessage(w, kEnterLoop, 0, 0);  // a second nested loop, ended by quit
  PostMessage(w, kQuit, 0, 0);
  PostMessage(w, kWork, 0, 0);  // still delivered: posted messages come before the quit

  Msg m;
  int outerDispatched = 0;
  while (GetMessage(&m, nullptr, 0, 0)) {
    TranslateMessage(&m);
    DispatchMessage(&m);
    ++outerDispatched;
    // Ends the test if the quit never arrives, instead of looping forever.
    ASSERT_LT(outerDispatched, 100);
  }
  EXPECT_EQ(m.message, WM_QUIT);
  // The exit code given to PostQuitMessage survives the nested loop that saw the quit first.
  EXPECT_EQ(m.wParam, 7u);
  // One kWork is handled in the first nested loop, one in the outer loop and one in the second
  // nested loop, after the quit was asked for.
  EXPECT_EQ(worked, 3);
  EXPECT_EQ(nestedExits, 2);
  EXPECT_TRUE(nestedSawQuit);
  EXPECT_TRUE(IsQuitPending());
  // The quit stays pending, yet PeekMessage does not hand it out as a message. Another message,
  // such as a paint, may still come, so only WM_QUIT is ruled out.
  EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE) && m.message == WM_QUIT);
  EXPECT_TRUE(stalls.empty());
}

// A caught SIGTERM or SIGINT reaches the handler on the loop's thread, once
// each and before the next message; without a handler both end the process
// again (not tried here).
TEST_F(Headless, TerminationSignalsRunTheHandlerInTheMessageLoop) {
  HWND w = Top();
  std::vector<int> caught;
  // Each signal posts a WM_CLOSE, so GetMessage below has something to return once the handler has
  // run.
  SetTerminationHandler([&](int sig) {
    caught.push_back(sig);
    PostMessage(w, WM_CLOSE, 0, 0);
  });
  std::raise(SIGTERM);
  std::raise(SIGINT);
  // raise has already run the signal handler, but that only wrote a byte to the pipe; the function
  // above runs when the message loop reads it.
  EXPECT_TRUE(caught.empty());
  Msg m;
  ASSERT_EQ(GetMessage(&m, nullptr, 0, 0), 1);
  // One GetMessage call empties the pipe, and the bytes come out in the order the signals were
  // raised.
  EXPECT_EQ(caught, (std::vector<int>{SIGTERM, SIGINT}));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_CLOSE));
  // The handler refers to local variables of this test, so it has to be taken out before they go.
  SetTerminationHandler(nullptr);
}

// The clock moves only when the test advances it, so every expiry is exact. Timer 350 has a period
// of 50 ms and timer 349 one of 500 ms; both start at 0.
TEST_F(Headless, TimersFireOnTheTestClockOncePerExpiry) {
  HWND w = Top();
  headless::PumpMessages();
  Recorder& rec = Recorder::Get();
  rec.Reset();
  // Returns the timer ids logged since the last call and clears the log, so each check sees only
  // its own step.
  auto timerIds = [&] {
    std::vector<WPARAM> ids;
    for (const auto& r : rec.log)
      if (r.msg == WM_TIMER) ids.push_back(r.wParam);
    rec.Reset();
    return ids;
  };

  ASSERT_EQ(SetTimer(w, 350, 50, nullptr), 350u);
  ASSERT_EQ(SetTimer(w, 349, 500, nullptr), 349u);
  headless::AdvanceClock(49);
  headless::PumpMessages();
  EXPECT_TRUE(timerIds().empty());
  headless::AdvanceClock(1);
  headless::PumpMessages();
  EXPECT_EQ(timerIds(), std::vector<WPARAM>{350});
  // A late timer fires once, not once per missed period.
  headless::AdvanceClock(1000);
  headless::PumpMessages();
  // The clock stands at 1050: timer 350 has missed many periods and timer 349 has passed 500, yet
  // each gives one message.
  EXPECT_EQ(timerIds(), (std::vector<WPARAM>{350, 349}));
  EXPECT_TRUE(KillTimer(w, 350));
  // The second call fails because the timer is already gone.
  EXPECT_FALSE(KillTimer(w, 350));
  headless::AdvanceClock(500);
  headless::PumpMessages();
  EXPECT_EQ(timerIds(), std::vector<WPARAM>{349});

  // Thread timers call their procedure; a window's timers die with it.
  static int calls;
  calls = 0;
  // With no window and an id of 0, the layer picks the id and returns it.
  const UINT_PTR id = SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR, DWORD) { ++calls; });
  EXPECT_NE(id, 0u);
  headless::AdvanceClock(10);
  headless::PumpMessages();
  EXPECT_EQ(calls, 1);
  DestroyWindow(w);
  headless::AdvanceClock(1000);
  headless::PumpMessages();
  // The thread timer fires once more, late by many periods, while timer 349 went with its window.
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(timerIds().empty());
  // The sum of all steps: 49 + 1 + 1000 + 500 + 10 + 1000 = 2560.
  EXPECT_EQ(GetTickCount64(), 2560u);
}

TEST_F(Headless, GetMessageOnAnIdleQueueReportsTheStallInsteadOfHanging) {
  HWND w = Top();
  headless::PumpMessages();
  SetTimer(w, 1, 100, nullptr);
  Msg m;
  // The queue is empty and the timer is due at 100, but nothing moves the test clock while
  // GetMessage waits. It therefore reports the stall and returns 0, as it would for a quit.
  EXPECT_EQ(GetMessage(&m, nullptr, 0, 0), 0);
  ASSERT_EQ(stalls.size(), 1u);
  EXPECT_NE(stalls[0].find("next timer is due at 100 ms"), std::string::npos) << stalls[0];
  // Every loop above unwinds too.
  EXPECT_EQ(GetMessage(&m, nullptr, 0, 0), 0);
  // The second call returns 0 without reporting again.
  EXPECT_EQ(stalls.size(), 1u);

  // An idle handler can keep a loop going by acting like a user.
  headless::Reset();
  stalls.clear();
  headless::SetStallHandler([this](const std::string& what) { stalls.push_back(what); });
  Recorder::Register();
  w = Top();
  int idleCalls = 0;
  // Returning true asks the loop to look again, false lets the stall be reported. The first call
  // moves the clock to 100, which makes the timer due; the second gives up, and the loop below
  // ends.
  headless::SetIdleHandler([&] {
    if (++idleCalls == 1) {
      headless::AdvanceClock(100);
      return true;
    }
    return false;
  });
  SetTimer(w, 5, 100, nullptr);
  int timers = 0;
  while (GetMessage(&m, nullptr, 0, 0)) {
    if (m.message == WM_TIMER) ++timers;
    DispatchMessage(&m);
  }
  EXPECT_EQ(timers, 1);
  EXPECT_EQ(stalls.size(), 1u);
}

TEST_F(Headless, DestroyWindowTearsDownTheTreeAndForgetsItsMessages) {
  HWND parent = Top();
  HWND child = Child(parent, 101, 0, 0, 10, 10);
  HWND grandchild = Child(child, 102, 0, 0, 5, 5);
  // The popup is created with a child as its parent argument, but an owner has to be a top-level
  // window, so the layer goes up from child to parent.
  HWND owned = CreateWindowEx(0, u"Recorder", u"owned", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, child, nullptr,
                              nullptr, nullptr);
  ASSERT_TRUE(owned);
  EXPECT_EQ(GetParent(owned), parent);  // the owner is the top-level window
  EXPECT_EQ(GetDlgItem(parent, 101), child);
  EXPECT_EQ(GetDlgCtrlID(grandchild), 102);
  headless::PumpMessages();
  // A queued message, a timer and the focus are placed inside the tree, so the checks after the
  // destruction can show that each of them is dropped.
  PostMessage(child, WM_USER, 0, 0);
  SetTimer(grandchild, 1, 10, nullptr);
  SetFocus(grandchild);
  Recorder& rec = Recorder::Get();
  rec.Reset();

  ASSERT_TRUE(DestroyWindow(parent));
  std::vector<std::pair<HWND, UINT>> got;
  for (const auto& r : rec.log) got.emplace_back(r.hwnd, r.msg);
  // The owned window goes first, completely. Then the focus leaves the tree, WM_DESTROY runs from
  // the parent down while the children still exist, and WM_NCDESTROY runs from the innermost child
  // up.
  const std::vector<std::pair<HWND, UINT>> expected{
      {owned, WM_DESTROY},       {owned, WM_NCDESTROY},     {grandchild, WM_KILLFOCUS},
      {parent, WM_DESTROY},      {child, WM_DESTROY},       {grandchild, WM_DESTROY},
      {grandchild, WM_NCDESTROY}, {child, WM_NCDESTROY},    {parent, WM_NCDESTROY}};
  EXPECT_EQ(got, expected);
  for (HWND h : {parent, child, grandchild, owned}) EXPECT_FALSE(IsWindow(h));
  EXPECT_EQ(GetFocus(), nullptr);
  EXPECT_FALSE(DestroyWindow(parent));
  // A send to a destroyed window answers 0, a post reports failure; neither reaches the procedure.
  EXPECT_EQ(SendMessage(child, WM_USER, 0, 0), 0);
  EXPECT_FALSE(PostMessage(child, WM_USER, 0, 0));
  headless::AdvanceClock(100);
  rec.Reset();
  // The timer was due after 10 ms and a message was still queued for child, yet there is nothing
  // left to pump.
  EXPECT_EQ(headless::PumpMessages(), 0);
}

// An answer of -1 to WM_CREATE refuses the window. WM_DESTROY and WM_NCDESTROY still arrive, so a
// procedure can release what it set up before refusing, and the caller gets null.
TEST_F(Headless, CreationRefusedByTheProcedureLeavesNoWindow) {
  Recorder::Get().handler = [](HWND, UINT msg, WPARAM, LPARAM, LRESULT& result) {
    if (msg != WM_CREATE) return false;
    result = -1;
    return true;
  };
  EXPECT_EQ(Top(), nullptr);
  const std::vector<UINT> expected{WM_NCCREATE, WM_CREATE, WM_DESTROY, WM_NCDESTROY};
  EXPECT_EQ(Recorder::Get().Messages(), expected);
  EXPECT_EQ(CreateWindowEx(0, u"NoSuchClass", u"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
  // A child needs a parent.
  EXPECT_EQ(CreateWindowEx(0, u"Recorder", u"", WS_CHILD, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
}

// Two children lie side by side in top, a from x = 0 and b from x = 100, so a point in b can be
// checked in the coordinates of a.
TEST_F(Headless, CaptureRoutesTheMouseAndLeaveIsReportedOnce) {
  HWND top = Top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100);
  HWND a = Child(top, 1, 0, 0, 100, 100);
  HWND b = Child(top, 2, 100, 0, 100, 100);
  headless::PumpMessages();
  Recorder& rec = Recorder::Get();

  SetCapture(a);
  rec.Reset();
  headless::MouseMove(b, 5, 7);
  headless::PumpMessages();
  // While the mouse is captured the move arrives without a WM_SETCURSOR.
  ASSERT_EQ(rec.Messages(), std::vector<UINT>{WM_MOUSEMOVE});
  EXPECT_EQ(rec.log[0].hwnd, a);
  // Point 5, 7 of b lies 100 pixels further right in a, which holds the capture: 105, 7.
  EXPECT_EQ(rec.log[0].lParam, MAKELPARAM(105, 7));
  ReleaseCapture();
  // No loop has run since ReleaseCapture, so the message was sent directly to the old holder.
  EXPECT_EQ(rec.Messages(a).back(), WM_CAPTURECHANGED);

  // The pointer is brought into a first, so the tracking below starts with the pointer already
  // inside.
  headless::MouseMove(a, 10, 10);
  headless::PumpMessages();
  TRACKMOUSEEVENT tme;
  tme.dwFlags = TME_LEAVE;
  tme.hwndTrack = a;
  ASSERT_TRUE(TrackMouseEvent(&tme));
  rec.Reset();
  headless::MouseMove(a, 20, 20);
  headless::MouseMove(b, 1, 1);
  headless::MouseMove(b, 2, 2);
  headless::PumpMessages();
  std::vector<std::pair<HWND, UINT>> got;
  for (const auto& r : rec.log)
    if (r.msg != WM_SETCURSOR) got.emplace_back(r.hwnd, r.msg);
  // One request gives one WM_MOUSELEAVE, sent before the move that b receives.
  const std::vector<std::pair<HWND, UINT>> expected{
      {a, WM_MOUSEMOVE}, {a, WM_MOUSELEAVE}, {b, WM_MOUSEMOVE}};  // b's two moves collapse into one
  EXPECT_EQ(got, expected);
}

TEST_F(Headless, SetCursorPosMovesThePointerOnTheScreenAndTellsTheWindowUnderIt) {
  headless::SetScreenSize(Size{800, 600});
  HWND top = Top(WS_POPUP | WS_VISIBLE, 10, 20, 100, 80);
  headless::PumpMessages();
  Recorder& rec = Recorder::Get();
  rec.Reset();
  ASSERT_TRUE(SetCursorPos(60, 50));
  Point at;
  ASSERT_TRUE(GetCursorPos(&at));
  EXPECT_EQ(at.x, 60);
  EXPECT_EQ(at.y, 50);
  headless::PumpMessages();
  std::vector<LPARAM> moves;
  for (const auto& r : rec.log)
    if (r.hwnd == top && r.msg == WM_MOUSEMOVE) moves.push_back(r.lParam);
  // The popup has no frame and stands at 10, 20, so screen point 60, 50 is 50, 30 in its client
  // area.
  EXPECT_EQ(moves, std::vector<LPARAM>{MAKELPARAM(50, 30)});

  // Off the screen it stays on the screen; over no window nothing is sent.
  rec.Reset();
  // Each coordinate is limited on its own: -5 becomes 0, and 5000 becomes 599, the last row of a
  // screen 600 high.
  SetCursorPos(-5, 5000);
  GetCursorPos(&at);
  EXPECT_EQ(at.x, 0);
  EXPECT_EQ(at.y, 599);
  headless::PumpMessages();
  EXPECT_TRUE(rec.Messages(top).empty() || rec.Messages(top).back() != WM_MOUSEMOVE);
}

TEST_F(Headless, ClipCursorKeepsThePointerInsideForInputAndSetCursorPos) {
  headless::SetScreenSize(Size{800, 600});
  HWND top = Top(WS_POPUP | WS_VISIBLE, 0, 0, 400, 300);
  headless::PumpMessages();
  SetCapture(top);
  // The right and bottom edges lie outside the box, so the pointer can reach 199 and 149 at most.
  const Rect box{100, 50, 200, 150};
  ASSERT_TRUE(ClipCursor(&box));
  Point at;
  GetCursorPos(&at);
  EXPECT_EQ(at.x, 100) << "a pointer outside is moved in at once";
  EXPECT_EQ(at.y, 50);

  Recorder& rec = Recorder::Get();
  rec.Reset();
  // 350 is right of the box and 10 above it, which leaves the pointer at 199, 50.
  headless::MouseMove(top, 350, 10);
  headless::PumpMessages();
  GetCursorPos(&at);
  EXPECT_EQ(at.x, 199);
  EXPECT_EQ(at.y, 50);
  std::vector<LPARAM> moves;
  for (const auto& r : rec.log)
    if (r.msg == WM_MOUSEMOVE) moves.push_back(r.lParam);
  EXPECT_EQ(moves, std::vector<LPARAM>{MAKELPARAM(199, 50)}) << "the window hears the kept position";

  SetCursorPos(500, 500);
  GetCursorPos(&at);
  EXPECT_EQ(at.x, 199);
  EXPECT_EQ(at.y, 149);
  Rect clip;
  GetClipCursor(&clip);
  EXPECT_EQ(clip, box);

  ClipCursor(nullptr);
  SetCursorPos(500, 500);
  GetCursorPos(&at);
  EXPECT_EQ(at.x, 500);
  GetClipCursor(&clip);
  // Without a clip the rectangle reported is the whole screen, not an empty one.
  EXPECT_EQ(clip, (Rect{0, 0, 800, 600}));
  ReleaseCapture();
}

// The same two clicks go to a window of each class. Without CS_DBLCLKS the second press is an
// ordinary WM_LBUTTONDOWN; with it, that press becomes WM_LBUTTONDBLCLK. The releases are the same
// for both.
TEST_F(Headless, DoubleClicksNeedTheClassStyle) {
  Recorder::Register(u"Clicky", CS_DBLCLKS);
  HWND plain = Top();
  HWND clicky = CreateWindowEx(0, u"clicky", u"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 50, 50, nullptr,
                               nullptr, nullptr, nullptr);
  ASSERT_TRUE(clicky);  // class names compare without case
  headless::PumpMessages();
  Recorder& rec = Recorder::Get();
  rec.Reset();
  headless::DoubleClick(plain, 3, 3);
  headless::DoubleClick(clicky, 3, 3);
  headless::PumpMessages();
  auto buttons = [&](HWND h) {
    std::vector<UINT> out;
    for (UINT m : rec.Messages(h))
      if (m != WM_SETCURSOR) out.push_back(m);
    return out;
  };
  EXPECT_EQ(buttons(plain), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}));
  EXPECT_EQ(buttons(clicky), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}));
}

TEST_F(Headless, FocusMovesWithMessagesAndDisabledWindowsTakeNoInput) {
  HWND top = Top();
  HWND a = Child(top, 1, 0, 0, 10, 10);
  HWND b = Child(top, 2, 10, 0, 10, 10);
  headless::PumpMessages();
  Recorder& rec = Recorder::Get();
  SetFocus(a);
  rec.Reset();
  // SetFocus returns the window that had the focus. Both messages are in the log before any loop
  // runs: the loser hears first, and each wParam names the other window.
  EXPECT_EQ(SetFocus(b), a);
  ASSERT_EQ(rec.log.size(), 2u);
  EXPECT_EQ(rec.log[0].hwnd, a);
  EXPECT_EQ(rec.log[0].msg, WM_KILLFOCUS);
  EXPECT_EQ(rec.log[0].wParam, reinterpret_cast<WPARAM>(b));
  EXPECT_EQ(rec.log[1].hwnd, b);
  EXPECT_EQ(rec.log[1].msg, WM_SETFOCUS);
  EXPECT_EQ(rec.log[1].wParam, reinterpret_cast<WPARAM>(a));

  EXPECT_FALSE(EnableWindow(b, false));  // it was enabled
  EXPECT_EQ(GetFocus(), nullptr);         // disabling took the focus away
  // A disabled window is refused the focus, and null is returned.
  EXPECT_EQ(SetFocus(b), nullptr);
  EXPECT_EQ(GetFocus(), nullptr);
  rec.Reset();
  headless::Click(b, 1, 1);
  headless::PumpMessages();
  // The log is empty for all windows, so the click is not passed to the parent either.
  EXPECT_TRUE(rec.log.empty());
  EXPECT_TRUE(EnableWindow(b, true));
  // WM_ENABLE is the only message b gets: enabling it does not bring the focus back, which is why
  // the test sets it again.
  EXPECT_EQ(rec.Messages(b), std::vector<UINT>{WM_ENABLE});

  // Keys go to the focus window, the wheel to the window under the pointer.
  SetFocus(a);
  rec.Reset();
  headless::KeyPress(VK_RETURN);
  headless::Wheel(b, 1, 1, -WHEEL_DELTA);
  headless::PumpMessages();
  EXPECT_EQ(rec.Messages(a), (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_KEYUP}));
  EXPECT_EQ(rec.Messages(b), std::vector<UINT>{WM_MOUSEWHEEL});
  // The wheel distance sits in the high word and has to be read as a signed number, or a turn
  // towards the user would come out as a large positive value.
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(rec.log.back().wParam), -WHEEL_DELTA);
}

TEST_F(Headless, AWindowActivatedAgainGivesTheFocusBackToTheChildThatHadIt) {
  HWND top = Top();
  HWND a = Child(top, 1, 0, 0, 10, 10);
  Child(top, 2, 10, 0, 10, 10);
  SetFocus(a);
  // An owned tool window takes the activation and the focus, then goes.
  HWND tool = CreateWindowEx(WS_EX_TOOLWINDOW, u"Recorder", u"tool", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 50, 50,
                             top, nullptr, nullptr, nullptr);
  // The tool window has no focused child to return to, so activating it gives the focus to the
  // window itself.
  SetActiveWindow(tool);
  EXPECT_EQ(GetFocus(), tool);
  DestroyWindow(tool);
  // Destroying the active tool window hands the activation to its owner, and the owner passes the
  // focus on to the child it remembered.
  EXPECT_EQ(GetActiveWindow(), top);
  EXPECT_EQ(GetFocus(), a);

  // A child that went meanwhile leaves the focus to the window itself.
  tool = CreateWindowEx(WS_EX_TOOLWINDOW, u"Recorder", u"tool", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 50, 50, top,
                        nullptr, nullptr, nullptr);
  SetActiveWindow(tool);
  // The remembered child dies while top is not the active window, so top has to drop it rather
  // than give the focus to a dead handle.
  DestroyWindow(a);
  DestroyWindow(tool);
  EXPECT_EQ(GetFocus(), top);
}

// A key another client sent to a window by name goes to that window's
// focused child, never to the focus in another window (the drawing of a
// main window the desktop activated while a box of no owner was up).
TEST_F(Headless, AKeySentToAWindowByNameStaysInThatWindow) {
  HWND box = Top(WS_POPUP | WS_CAPTION | WS_VISIBLE);
  HWND ok = Child(box, 1, 0, 0, 10, 10);
  HWND other = Top(WS_POPUP | WS_CAPTION | WS_VISIBLE);
  HWND main = Top();
  HWND drawing = Child(main, 2, 0, 0, 10, 10);
  // Each window is activated and then given a focused child, so box remembers ok after main takes
  // over. At the end main is active with the focus in drawing, and other has had neither call.
  SetActiveWindow(box);
  SetFocus(ok);
  SetActiveWindow(main);
  SetFocus(drawing);
  headless::PumpMessages();
  Recorder& rec = Recorder::Get();
  rec.Reset();
  // The last argument names the window the key is meant for; a press with its character and then a
  // release are queued.
  const auto send = [](HWND to) {
    input::Key(VK_RETURN, true, u'\r', false, 0, false, to);
    input::Key(VK_RETURN, false, 0, false, 0, false, to);
  };
  send(box);
  send(drawing);  // to the main window: its focus
  send(other);    // a window that never had a focused child takes it itself
  headless::PumpMessages();
  // box is not the active window here, yet its key reaches ok and not drawing, which holds the
  // focus.
  EXPECT_EQ(rec.Messages(ok), (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_KEYUP}));
  EXPECT_EQ(rec.Messages(drawing), (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_KEYUP}));
  EXPECT_EQ(rec.Messages(other), (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_KEYUP}));
}

TEST_F(Headless, GeometryFollowsStylesAndMovesSendMoveThenSize) {
  HWND top = Top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 50, 400, 300);
  HWND child = CreateWindowEx(WS_EX_CLIENTEDGE, u"Recorder", u"", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL,
                              19, 19, 200, 100, top, ChildId(7), nullptr, nullptr);
  Rect r;
  GetClientRect(child, &r);
  // The client edge takes 2 pixels and the border 1, so 3 on each side. The width also loses the
  // vertical scroll bar; the height is 100 - 6 = 94.
  EXPECT_EQ(r, (Rect{0, 0, 200 - 6 - GetSystemMetrics(SM_CXVSCROLL), 94}));
  Point p{0, 0};
  ClientToScreen(child, &p);
  EXPECT_EQ(p, (Point{100 + 19 + 3, 50 + 19 + 3}));
  // The child starts at 119, 69 on the screen and is 200 by 100, so 130, 80 lies inside it.
  EXPECT_EQ(WindowFromPoint(Point{130, 80}), child);
  // No child covers 5, 5, so the answer is the parent itself and not null.
  EXPECT_EQ(ChildWindowFromPoint(top, Point{5, 5}), top);
  headless::PumpMessages();

  Recorder& rec = Recorder::Get();
  rec.Reset();
  MoveWindow(child, 0, 0, 300, 100, true);
  EXPECT_EQ(rec.Messages(), (std::vector<UINT>{WM_MOVE, WM_SIZE}));
  EXPECT_EQ(rec.log[0].lParam, MAKELPARAM(3, 3));  // the client origin in the parent
  rec.Reset();
  MoveWindow(child, 0, 0, 300, 100, true);
  // A move to the same place and size sends nothing.
  EXPECT_TRUE(rec.log.empty());

  // Growing without CS_HREDRAW repaints the new strip only.
  Rect update;
  GetUpdateRect(child, &update, false);
  // The client width grows from 177 to 277, so only the columns from 177 up to 277 need painting,
  // over the full height of 94.
  EXPECT_EQ(update, (Rect{200 - 6 - 17, 0, 300 - 6 - 17, 94}));
}

// Two modules may register the same local class name; each creates windows
// of its own class, and a global class serves every module.
TEST_F(Headless, LocalClassesAreKeyedByModuleInstance) {
  // The handles are made-up numbers that serve only to tell the two modules apart.
  const auto moduleA = reinterpret_cast<HINSTANCE>(0x100);
  const auto moduleB = reinterpret_cast<HINSTANCE>(0x200);
  // The window procedures cannot capture anything, so they count in static variables, which are
  // cleared for repeated runs.
  static int procA = 0, procB = 0;
  procA = procB = 0;
  WNDCLASS wc;
  wc.lpszClassName = u"Strip";
  wc.hInstance = moduleA;
  wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT { ++procA; return DefWindowProc(h, m, w, l); };
  ASSERT_NE(RegisterClass(&wc), 0);
  EXPECT_EQ(RegisterClass(&wc), 0);  // the same module twice
  wc.hInstance = moduleB;
  wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT { ++procB; return DefWindowProc(h, m, w, l); };
  ASSERT_NE(RegisterClass(&wc), 0);

  WNDCLASS info;
  ASSERT_TRUE(GetClassInfo(moduleB, u"strip", &info));
  EXPECT_EQ(info.hInstance, moduleB);
  // A lookup without a module does not find a local class, and creating a window without one fails
  // for the same reason.
  EXPECT_FALSE(GetClassInfo(nullptr, u"Strip", &info));
  EXPECT_EQ(CreateWindowEx(0, u"Strip", u"", WS_OVERLAPPED, 0, 0, 5, 5, nullptr, nullptr, nullptr, nullptr), nullptr);
  ASSERT_TRUE(CreateWindowEx(0, u"Strip", u"", WS_OVERLAPPED, 0, 0, 5, 5, nullptr, nullptr, moduleA, nullptr));
  EXPECT_GT(procA, 0);
  // Only the procedure of module A ran, though B registered the same name later.
  EXPECT_EQ(procB, 0);
  ASSERT_TRUE(UnregisterClass(u"Strip", moduleB));
  EXPECT_FALSE(GetClassInfo(moduleB, u"Strip", &info));
  // Removing the class of one module leaves the other's in place.
  EXPECT_TRUE(GetClassInfo(moduleA, u"Strip", &info));

  wc.lpszClassName = u"Shared";
  wc.hInstance = nullptr;
  wc.style = CS_GLOBALCLASS;
  ASSERT_NE(RegisterClass(&wc), 0);
  EXPECT_EQ(RegisterClass(&wc), 0);
  // The global class was registered without a module, yet module A can create a window of it.
  EXPECT_TRUE(CreateWindowEx(0, u"Shared", u"", WS_OVERLAPPED, 0, 0, 5, 5, nullptr, nullptr, moduleA, nullptr));
}

TEST_F(Headless, ClassesTextLongsAndProperties) {
  WNDCLASS wc;
  wc.lpfnWndProc = &Recorder::Proc;
  wc.lpszClassName = u"RECORDER";
  EXPECT_EQ(RegisterClass(&wc), 0);  // taken, whatever the case
  wc.lpszClassName = u"WithExtra";
  wc.cbWndExtra = 16;
  ASSERT_NE(RegisterClass(&wc), 0);
  WNDCLASS info;
  ASSERT_TRUE(GetClassInfo(nullptr, u"withextra", &info));
  EXPECT_EQ(info.cbWndExtra, 16);
  // One byte over the limit makes the whole registration fail; the count is not cut down.
  wc.cbWndExtra = kMaxExtraBytes + 1;
  wc.lpszClassName = u"TooMuch";
  EXPECT_EQ(RegisterClass(&wc), 0);

  HWND w = CreateWindowEx(0, u"WithExtra", u"Hello", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(w);
  EXPECT_FALSE(UnregisterClass(u"WithExtra", nullptr));  // windows still use it
  EXPECT_EQ(GetWindowTextString(w), u"Hello");
  char16_t small[4];
  // The buffer holds 4 characters, so 3 are copied and the NUL takes the last place; the NUL is
  // not counted.
  EXPECT_EQ(GetWindowText(w, small, 4), 3);
  EXPECT_EQ(std::u16string(small), u"Hel");
  SetWindowText(w, u"Bye");
  EXPECT_EQ(GetWindowTextLength(w), 3);

  // The call returns the previous value, and the extra bytes start as zero.
  EXPECT_EQ(SetWindowLongPtr(w, 8, 1234), 0);
  EXPECT_EQ(GetWindowLongPtr(w, 8), 1234);
  // A value takes 8 bytes: from offset 8 it ends exactly at byte 16, from offset 9 it would need
  // byte 17.
  EXPECT_EQ(SetWindowLongPtr(w, 9, 1), 0);  // would run past the extra bytes
  EXPECT_EQ(GetWindowLongPtr(w, 9), 0);
  SetWindowLongPtr(w, GWLP_USERDATA, 77);
  EXPECT_EQ(GetWindowLongPtr(w, GWLP_USERDATA), 77);
  // Property names compare without case, so the three spellings below mean one entry.
  EXPECT_TRUE(SetProp(w, u"Wprc", reinterpret_cast<HANDLE>(5)));
  EXPECT_EQ(GetProp(w, u"WPRC"), reinterpret_cast<HANDLE>(5));
  EXPECT_EQ(RemoveProp(w, u"wprc"), reinterpret_cast<HANDLE>(5));
  EXPECT_EQ(GetProp(w, u"Wprc"), nullptr);
}

// Stays outside the fixture because it has to begin with a layer that is not running, while the
// fixture's SetUp starts one.
TEST(StartHooks, EveryStartRunsThemAgainAfterClassesWereForgotten) {
  static int runs = 0;
  runs = 0;
  const StartHook hook = [] {
    ++runs;
    WNDCLASS wc;
    wc.style = CS_GLOBALCLASS;
    wc.lpfnWndProc = &DefWindowProc;
    wc.lpszClassName = u"HookedClass";
    RegisterClass(&wc);
  };
  Shutdown();
  AddStartHook(hook);
  EXPECT_EQ(runs, 0);  // nothing runs yet
  WNDCLASS info;
  EXPECT_TRUE(GetClassInfo(nullptr, u"hookedclass", &info));  // the first call started the layer
  EXPECT_EQ(runs, 1);
  AddStartHook(hook);  // once only
  headless::Reset();
  // The second AddStartHook neither ran the hook nor stored it twice; either would have made the
  // count higher than 2.
  EXPECT_EQ(runs, 2);
  EXPECT_TRUE(GetClassInfo(nullptr, u"HookedClass", &info));
  RemoveStartHook(hook);
  headless::Reset();
  EXPECT_EQ(runs, 2);
  // With the hook gone the new start leaves the class unknown, which shows that it was the hook
  // that brought it back before.
  EXPECT_FALSE(GetClassInfo(nullptr, u"HookedClass", &info));
  AddStartHook(hook);  // a running layer runs it at once
  EXPECT_EQ(runs, 3);
  // The list of hooks outlasts a start, so a hook left in it would run in the tests that follow.
  RemoveStartHook(hook);
  Shutdown();
}

TEST_F(Headless, InvalidationPaintsVisibleWindowsOnlyAndUpdateWindowPaintsNow) {
  HWND hidden = Top(WS_OVERLAPPEDWINDOW);
  HWND shown = Top();
  headless::PumpMessages();
  Recorder& rec = Recorder::Get();
  EXPECT_TRUE(rec.Messages(hidden).size() > 0);
  for (UINT m : rec.Messages(hidden)) EXPECT_NE(m, WM_PAINT);
  rec.Reset();
  const Rect r{1, 2, 3, 4};
  InvalidateRect(shown, &r, false);
  // InvalidateRect only marks the area; nothing is sent until UpdateWindow or a loop paints it.
  EXPECT_TRUE(rec.log.empty());
  UpdateWindow(shown);
  // The area was marked without asking for an erase, so no WM_ERASEBKGND follows.
  EXPECT_EQ(rec.Messages(), std::vector<UINT>{WM_PAINT});
  rec.Reset();
  UpdateWindow(shown);  // nothing left to paint
  EXPECT_TRUE(rec.log.empty());
  // SW_SHOWNA shows the window without activating it, so no WM_ACTIVATE or WM_SETFOCUS is expected
  // below.
  ShowWindow(hidden, SW_SHOWNA);
  headless::PumpMessages();
  EXPECT_EQ(rec.Messages(hidden), (std::vector<UINT>{WM_SHOWWINDOW, WM_PAINT, WM_ERASEBKGND}));
}

}  // namespace
}  // namespace os

namespace os {
namespace {

// The keyboard hooks of an in-place editor: the newest keeps Tab, the older
// one sees what is passed on.
struct HookLog {
  std::vector<WPARAM> newest;
  std::vector<WPARAM> older;
  // The newest hook passes its own handle to CallNextHookEx, so this must be set before the first
  // key arrives.
  HHOOK newestHook = nullptr;
};
// A hook procedure gets no pointer of the caller's, so the hooks find the test's log here. It
// points to a local variable of the test and has to be set for as long as a hook is installed.
HookLog*& CurrentHookLog() {
  static HookLog* log = nullptr;
  return log;
}

LRESULT OlderHook(int code, WPARAM vk, LPARAM lp) {
  CurrentHookLog()->older.push_back(vk);
  return CallNextHookEx(nullptr, code, vk, lp);
}

LRESULT NewestHook(int code, WPARAM vk, LPARAM lp) {
  HookLog& log = *CurrentHookLog();
  log.newest.push_back(vk);
  // A non-zero answer keeps the key: neither the older hook nor the window gets it. Every other
  // key is passed on.
  if (code == HC_ACTION && vk == VK_TAB) return 1;
  return CallNextHookEx(log.newestHook, code, vk, lp);
}

TEST(KeyboardHooks, TheNewestHookSeesKeysFirstAndKeepsWhatItAnswersWithNonZero) {
  headless::Session session;
  testing::Recorder::Get().Reset();
  testing::Recorder::Register();
  HWND w = CreateWindowEx(0, u"Recorder", u"editor", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 80, nullptr, nullptr,
                          nullptr, nullptr);
  SetFocus(w);
  headless::PumpMessages();
  HookLog log;
  CurrentHookLog() = &log;
  EXPECT_EQ(SetWindowsHookEx(99, OlderHook, nullptr, GetCurrentThreadId()), nullptr) << "only keyboard hooks";
  HHOOK older = SetWindowsHookEx(WH_KEYBOARD, OlderHook, nullptr, GetCurrentThreadId());
  // Installed second, so it is called first.
  log.newestHook = SetWindowsHookEx(WH_KEYBOARD, NewestHook, nullptr, GetCurrentThreadId());
  ASSERT_TRUE(older && log.newestHook);
  testing::Recorder::Get().Reset();
  headless::KeyPress(VK_TAB);
  headless::KeyPress('A');
  headless::PumpMessages();
  // A key press passes the hooks twice, once going down and once coming up.
  EXPECT_EQ(log.newest, (std::vector<WPARAM>{VK_TAB, VK_TAB, 'A', 'A'}));
  EXPECT_EQ(log.older, (std::vector<WPARAM>{'A', 'A'}));
  std::vector<std::pair<UINT, WPARAM>> keys;
  for (const auto& r : testing::Recorder::Get().log)
    if (r.msg == WM_KEYDOWN || r.msg == WM_KEYUP || r.msg == WM_CHAR) keys.emplace_back(r.msg, r.wParam);
  EXPECT_EQ(keys, (std::vector<std::pair<UINT, WPARAM>>{{WM_KEYDOWN, 'A'}, {WM_CHAR, 'a'}, {WM_KEYUP, 'A'}}))
      << "the kept Tab never reaches the window";

  EXPECT_TRUE(UnhookWindowsHookEx(log.newestHook));
  EXPECT_FALSE(UnhookWindowsHookEx(log.newestHook));
  testing::Recorder::Get().Reset();
  headless::KeyPress(VK_TAB);
  headless::PumpMessages();
  // Two calls for 'A' from before, and now two for Tab, which no newer hook keeps any more.
  EXPECT_EQ(log.older.size(), 4u);
  bool tabReached = false;
  for (const auto& r : testing::Recorder::Get().log) tabReached |= r.msg == WM_KEYDOWN && r.wParam == VK_TAB;
  EXPECT_TRUE(tabReached);
  EXPECT_TRUE(UnhookWindowsHookEx(older));
  // Cleared only after both hooks are removed, because a hook called now would follow a null
  // pointer.
  CurrentHookLog() = nullptr;
  testing::Recorder::Get().Reset();
}


TEST_F(Headless, CreatedCursorsKeepTheirMasksUntilDestroyed) {
  // Mask rows hold one bit per pixel and are padded to 16 bits: 9 pixels take 2 bytes, and 3 rows
  // make 6.
  std::uint8_t andMask[2 * 3], xorMask[2 * 3];
  std::fill(std::begin(andMask), std::end(andMask), 0xFF);
  std::fill(std::begin(xorMask), std::end(xorMask), 0x00);
  // Byte 2 begins row 1, and the highest bit is the leftmost pixel. A 0 in the AND mask with a 0
  // in the XOR mask gives black; a 1 with a 0 leaves the screen as it is.
  andMask[2] = 0x7F;  // row 1, pixel 0: black
  const HCURSOR c = CreateCursor(nullptr, 1, 2, 9, 3, andMask, xorMask);
  ASSERT_NE(c, nullptr);
  CursorPicture p;
  ASSERT_TRUE(GetCursorPicture(c, &p));
  EXPECT_EQ(p.width, 9);
  EXPECT_EQ(p.hotX, 1);
  EXPECT_EQ(p.hotY, 2);
  EXPECT_EQ(p.andMask.size(), 6u);
  EXPECT_EQ(p.andMask[2], 0x7F);
  EXPECT_EQ(CursorStandardId(c), IDC_ARROW);
  SetCursor(c);
  EXPECT_EQ(GetCursor(), c);
  EXPECT_TRUE(DestroyCursor(c));
  // Destroying the cursor in use leaves no current cursor, so GetCursor does not return a dead
  // handle.
  EXPECT_EQ(GetCursor(), nullptr);
  EXPECT_FALSE(GetCursorPicture(c, &p));
  EXPECT_FALSE(DestroyCursor(c));
  // The hot spot has to lie inside the picture: with a width of 9 the last valid column is 8.
  EXPECT_EQ(CreateCursor(nullptr, 9, 0, 9, 3, andMask, xorMask), nullptr);
  EXPECT_EQ(CreateCursor(nullptr, 0, 0, 300, 3, andMask, xorMask), nullptr);
  EXPECT_EQ(CreateCursor(nullptr, 0, 0, 9, 3, nullptr, xorMask), nullptr);
}

}  // namespace
}  // namespace os
