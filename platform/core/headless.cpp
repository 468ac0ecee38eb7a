// The headless back-end: no display, a clock that only tests move, and the
// simulated input and pumping helpers of core/headless.h.

#include "core/headless.h"

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "core/constants.h"
#include "core/message.h"
#include "core/model.h"
#include "core/platform.h"
#include "core/threads.h"

namespace os {
namespace detail {

namespace {

// Stands in for a display and lets tests drive the layer. The back-end answers questions about
// time, screens and window frames from values that the setters change through Headless().
// Simulated input goes through the input functions, which update the key state at once but only
// queue the messages; PumpMessages or another loop delivers them. A modifier must therefore go
// down before the key it alters and up after it.
class HeadlessBackend final : public Backend {
 public:
  HeadlessBackend() { StartSharedClock(true); }
  std::uint64_t NowMs() override { return SharedClockMs(); }
  Size ScreenSize() override { return Size{screens.front().area.Width(), screens.front().area.Height()}; }
  std::vector<Screen> Screens() override { return screens; }
  // There is no outside source of input to wait for, so this returns at once whatever time is
  // passed.
  bool Wait(std::optional<std::uint64_t>) override { return false; }
  // Widens the rectangle outwards by the frame: with widths 8, 0, 8, 8 the window 100, 100, 300,
  // 200 gives 92, 100, 308, 208.
  std::optional<Rect> FrameBounds(HWND, const Rect& w) override {
    return Rect{w.left - frame.left, w.top - frame.top, w.right + frame.right, w.bottom + frame.bottom};
  }

  // The primary first; never empty.
  std::vector<Screen> screens{Screen{Rect{0, 0, 1920, 1080}, Rect{0, 0, 1920, 1080}}};
  Rect frame{0, 0, 0, 0};  // each side's width
};

// The cast is not checked at run time, so `kind` must match the object in `backend`. For another
// kind the result is null, and the clock, screen and frame setters then do nothing.
HeadlessBackend* Headless() {
  State& s = S();
  return s.kind == BackendKind::Headless ? static_cast<HeadlessBackend*>(s.backend.get()) : nullptr;
}

}  // namespace

std::unique_ptr<Backend> CreateHeadlessBackend() { return std::make_unique<HeadlessBackend>(); }

}  // namespace detail

namespace headless {

using namespace detail;

void Reset() { Initialize(BackendKind::Headless); }

Session::~Session() { Shutdown(); }

void AdvanceClock(std::uint64_t ms) {
  if (Headless()) AdvanceSharedTestClock(ms);
}

void SetScreenSize(Size size) {
  const Rect all{0, 0, size.cx, size.cy};
  SetScreens({Backend::Screen{all, all}});
}

void SetScreens(std::vector<Backend::Screen> screens) {
  // An empty list is dropped because ScreenSize reads the first element without a test.
  if (auto* h = Headless(); h && !screens.empty()) h->screens = std::move(screens);
}

void SetWindowFrame(int left, int top, int right, int bottom) {
  if (auto* h = Headless()) h->frame = Rect{left, top, right, bottom};
}

void SetIdleHandler(std::function<bool()> handler) { S().idleHandler = std::move(handler); }
void SetStallHandler(std::function<void(const std::string&)> handler) { S().stallHandler = std::move(handler); }

void MouseMove(HWND hwnd, int x, int y) { input::Mouse(hwnd, Point{x, y}, input::Action::Move); }
void MouseDown(HWND hwnd, int x, int y, input::Button b) { input::Mouse(hwnd, Point{x, y}, input::Action::Down, b); }
void MouseUp(HWND hwnd, int x, int y, input::Button b) { input::Mouse(hwnd, Point{x, y}, input::Action::Up, b); }

void Click(HWND hwnd, int x, int y, input::Button b) {
  MouseDown(hwnd, x, y, b);
  MouseUp(hwnd, x, y, b);
}

void DoubleClick(HWND hwnd, int x, int y, input::Button b) {
  Click(hwnd, x, y, b);
  // The second press goes in as a double click; input::Mouse turns it into a plain button-down for
  // a class without CS_DBLCLKS.
  input::Mouse(hwnd, Point{x, y}, input::Action::DoubleClick, b);
  MouseUp(hwnd, x, y, b);
}

// Queues WM_MOUSELEAVE only if this window is the tracked one.
void MouseLeave(HWND hwnd) { input::Leave(hwnd); }

void Wheel(HWND hwnd, int x, int y, int delta) { input::Wheel(hwnd, Point{x, y}, delta); }

namespace {

bool Held(UINT vk) { return (GetAsyncKeyState(static_cast<int>(vk)) & 0x8000) != 0; }

// The character a key types on a US layout, 0 for none.
char16_t TypedChar(UINT vk) {
  const bool shift = Held(VK_SHIFT);
  const bool ctrl = Held(VK_CONTROL);
  // The low bit is the toggle, whether Caps Lock is on; Held tests the high bit, whether a key is
  // down.
  const bool caps = (GetAsyncKeyState(VK_CAPITAL) & 1) != 0;
  if (vk >= 'A' && vk <= 'Z') {
    // Ctrl with a letter types the control codes 1 to 26: Ctrl+C gives 'C' - 'A' + 1 = 3.
    if (ctrl) return static_cast<char16_t>(vk - 'A' + 1);
    // Shift and Caps Lock cancel each other, so both together type a small letter.
    return static_cast<char16_t>((shift != caps) ? vk : vk - 'A' + 'a');
  }
  // Must follow the letters: with Ctrl held no other key types a character, not even Enter or Tab.
  if (ctrl) return 0;
  // The string is in the order of the digit keys from 0, so Shift+2 picks index 2, '@'.
  if (vk >= '0' && vk <= '9') return shift ? u")!@#$%^&*("[vk - '0'] : static_cast<char16_t>(vk);
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return static_cast<char16_t>(u'0' + (vk - VK_NUMPAD0));
  switch (vk) {
    case VK_SPACE: return u' ';
    case VK_RETURN: return u'\r';
    case VK_TAB: return u'\t';
    case VK_BACK: return u'\b';
    case VK_ESCAPE: return 0x1B;
    case VK_ADD: return u'+';
    case VK_SUBTRACT: return u'-';
    case VK_MULTIPLY: return u'*';
    case VK_DIVIDE: return u'/';
    case VK_DECIMAL: return u'.';
    case VK_OEM_1: return shift ? u':' : u';';
    case VK_OEM_PLUS: return shift ? u'+' : u'=';
    case VK_OEM_COMMA: return shift ? u'<' : u',';
    case VK_OEM_MINUS: return shift ? u'_' : u'-';
    case VK_OEM_PERIOD: return shift ? u'>' : u'.';
    case VK_OEM_2: return shift ? u'?' : u'/';
    case VK_OEM_3: return shift ? u'~' : u'`';
    case VK_OEM_4: return shift ? u'{' : u'[';
    case VK_OEM_5: return shift ? u'|' : u'\\';
    case VK_OEM_6: return shift ? u'}' : u']';
    case VK_OEM_7: return shift ? u'"' : u'\'';
    default: return 0;
  }
}

// The answer ends up as bit 24 of the key message's lParam.
bool IsExtendedKey(UINT vk) {
  switch (vk) {
    case VK_PRIOR: case VK_NEXT: case VK_END: case VK_HOME: case VK_LEFT: case VK_UP:
    case VK_RIGHT: case VK_DOWN: case VK_INSERT: case VK_DELETE: case VK_DIVIDE:
    case VK_RCONTROL: case VK_RMENU:
      return true;
    default:
      return false;
  }
}

}  // namespace

void KeyDown(UINT vk) {
  // Read before input::Key marks the key as down, or every press would look like a repeat. A
  // second KeyDown without a KeyUp between them counts as one.
  const bool repeat = Held(vk);
  input::Key(vk, true, TypedChar(vk), repeat, 0, IsExtendedKey(vk));
}

void KeyUp(UINT vk) { input::Key(vk, false, 0, false, 0, IsExtendedKey(vk)); }

void KeyPress(UINT vk) {
  KeyDown(vk);
  KeyUp(vk);
}

int PumpMessages() {
  constexpr int kRunaway = 100000;
  int count = 0;
  Msg msg;
  // The quit test comes first, so a pending quit stays for the loop that has to end. This loop
  // never waits.
  while (!IsQuitPending() && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    // Posts the character message of a key press, which a later turn dispatches and counts as
    // well.
    TranslateMessage(&msg);
    DispatchMessage(&msg);
    // Tested after the dispatch, so a runaway returns exactly 100000 and what is still pending
    // stays queued.
    if (++count == kRunaway) {
      const std::string what = "PumpMessages: messages keep coming (the last one " +
                               std::to_string(msg.message) + " for " + Describe(msg.hwnd) +
                               "; a window that never validates its WM_PAINT?)";
      State& s = S();
      if (s.stallHandler) {
        // Set before the handler runs and not cleared here afterwards; the path without a handler
        // leaves the flag alone.
        s.stalled = true;
        s.stallHandler(what);
      } else {
        std::fprintf(stderr, "platform: %s\n", what.c_str());
        // Where no answer is required, the loop just ends and the caller gets the count.
        if (StallIsFailure()) std::abort();
      }
      break;
    }
  }
  return count;
}

}  // namespace headless
}  // namespace os
