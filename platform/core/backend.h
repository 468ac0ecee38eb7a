// The interface between the window model and a back-end (headless or Qt),
// and the input entry points through which a back-end, or a test, feeds
// mouse and keyboard input into the model. Input is translated into
// messages here, in one place, so both back-ends produce the same messages.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/types.h"

namespace os {

class Backend {
 public:
  virtual ~Backend() = default;

  virtual std::uint64_t NowMs() = 0;
  virtual Size ScreenSize() = 0;
  // The screens: each one's rectangle and work area in desktop coordinates,
  // the primary first. One screen of ScreenSize() unless the back-end knows more.
  struct Screen {
    Rect area, work;
  };
  virtual std::vector<Screen> Screens() {
    const Size s = ScreenSize();
    const Rect all{0, 0, s.cx, s.cy};
    return {Screen{all, all}};
  }
  // A shown top-level window's rectangle on the screen (`window`, as the
  // model has it) with the frame the desktop draws around it; nothing when
  // the desktop has not framed it in a short while.
  virtual std::optional<Rect> FrameBounds(HWND, const Rect& window) { return window; }
  // Handles pending native events without blocking.
  virtual void Pump() {}
  // Blocks until native events arrive or the deadline (a NowMs value) passes.
  // False when the back-end cannot wait (headless: nothing will ever arrive).
  virtual bool Wait(std::optional<std::uint64_t> deadlineMs) = 0;

  // Notifications of model changes the view must follow.
  virtual void WindowCreated(HWND) {}
  virtual void WindowDestroyed(HWND) {}
  virtual void WindowGeometryChanged(HWND) {}
  virtual void WindowVisibilityChanged(HWND) {}
  virtual void WindowTextChanged(HWND) {}
  // The window's icons changed (WM_SETICON); a new window takes its class's.
  virtual void WindowIconChanged(HWND) {}
  virtual void WindowActivated(HWND) {}
  virtual void FocusChanged(HWND) {}
  virtual void CaptureChanged(HWND) {}
  virtual void CursorChanged(HCURSOR) {}
  // The program moved the pointer to a screen point (SetCursorPos).
  virtual void CursorMoved(Point) {}
  // Pixels of the window's back buffer inside `client` changed: show them.
  virtual void Present(HWND, const Rect& client) { (void)client; }
  // What the window shows outside its client area (its menu bar) changed.
  virtual void FrameChanged(HWND) {}
};

// The running back-end (starting the headless one when none runs).
Backend& CurrentBackend();

namespace input {

enum class Button { Left, Right, Middle, X1, X2 };
enum class Action { Move, Down, Up, DoubleClick };

// Mouse input at a client point of the window under the pointer. The model
// routes it to the capture window when one is set, drops it for disabled
// windows, ends mouse-leave tracking of the window the pointer left, and
// queues the message (WM_MOUSEMOVE, WM_xBUTTONDOWN/UP, WM_xBUTTONDBLCLK when
// the class has CS_DBLCLKS, else a second WM_xBUTTONDOWN).
void Mouse(HWND under, Point client, Action action, Button button = Button::Left);
// Wheel input (delta in WHEEL_DELTA units); goes to the focus window, or the
// window under the pointer when no window has the focus.
void Wheel(HWND under, Point client, int delta, bool horizontal = false);
// The pointer left a window (the view saw it go).
void Leave(HWND hwnd);
// Key input for the focus window (the active window when no window has the
// focus). `ch` is the character the key typed, 0 for none; TranslateMessage
// turns it into WM_CHAR. Alt held makes it WM_SYSKEYDOWN/UP. `sentTo`, when
// given, is the window the key was sent to by name (another client's
// synthetic key): it goes to the focus only when the focus is in that
// window's top-level window, else to the child of it that had the focus
// last, or to the top-level window itself; never to another window's.
void Key(UINT vk, bool down, char16_t ch = 0, bool autoRepeat = false, UINT scanCode = 0, bool extended = false,
         HWND sentTo = nullptr);
// Sets the state of Shift, Ctrl and Alt as the view reports them with a
// mouse event, so that the flags of the next mouse message are right.
void SyncModifiers(bool shift, bool ctrl, bool alt);

}  // namespace input

namespace detail {
// Called by a back-end when the view changed a top-level window's geometry
// (the user moved or resized it): updates the model and sends WM_MOVE and
// WM_SIZE as needed.
void HostMovedWindow(HWND hwnd, const Rect& screenClientRect);
// The view activated a top-level window (the user clicked it).
void HostActivatedWindow(HWND hwnd);
// The user asked to close a top-level window: queues WM_CLOSE.
void HostCloseRequested(HWND hwnd);
}  // namespace detail

}  // namespace os
