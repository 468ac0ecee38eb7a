// Controls of the headless back-end for tests: the clock, simulated input,
// and what happens when a message loop would wait for input that can never
// come.
//
// When GetMessage finds nothing to return, the idle handler (when set) runs
// first; it may post messages, simulate input or advance the clock and
// returns true when it did. Otherwise the loop would hang: the stall handler
// is called with a description, and from then on every GetMessage returns 0
// (WM_QUIT) so that all loops unwind, until the layer is initialised again.
// Without a handler the description goes to stderr; where the test harness
// requires answers (script::RequireAnswers) the process then aborts, failing
// the test, else (a host) only the loop that would wait gets WM_QUIT.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/backend.h"
#include "core/types.h"

namespace os::headless {

// Shuts down whatever runs and starts a fresh headless layer.
void Reset();

// RAII: a fresh headless layer for the lifetime of the object.
class Session {
 public:
  Session() { Reset(); }
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
};

void AdvanceClock(std::uint64_t ms);
// One screen of that size, its work area the whole of it.
void SetScreenSize(Size size);
// The screens (each one's rectangle and work area), the primary first; an
// empty list changes nothing.
void SetScreens(std::vector<Backend::Screen> screens);
// The frame the desktop draws around each shown top-level window, by the
// width of each side (none unless set): DwmGetWindowAttribute's bounds.
void SetWindowFrame(int left, int top, int right, int bottom);

void SetIdleHandler(std::function<bool()> handler);
void SetStallHandler(std::function<void(const std::string&)> handler);

// Simulated input at client coordinates of a window, as a user would cause
// it (the messages are queued; run a loop or PumpMessages to deliver them).
void MouseMove(HWND hwnd, int x, int y);
void MouseDown(HWND hwnd, int x, int y, input::Button button = input::Button::Left);
void MouseUp(HWND hwnd, int x, int y, input::Button button = input::Button::Left);
void Click(HWND hwnd, int x, int y, input::Button button = input::Button::Left);
void DoubleClick(HWND hwnd, int x, int y, input::Button button = input::Button::Left);
void MouseLeave(HWND hwnd);
void Wheel(HWND hwnd, int x, int y, int delta);
// A key press; for letters, digits, Space, Enter, Tab, Backspace and Escape
// the typed character follows from Shift, Caps Lock and Ctrl (US layout).
void KeyDown(UINT vk);
void KeyUp(UINT vk);
void KeyPress(UINT vk);

// Dispatches everything that is pending (posted messages, input, paints and
// due timers) until nothing is left; returns the number of messages handled.
// Stops at a pending quit request.
int PumpMessages();

}  // namespace os::headless
