// Input translation: mouse, wheel and key input from a back-end or a test
// becomes queued messages with the flags, coordinates and key state of the
// moment the input arrived.

#include "core/backend.h"
#include "core/constants.h"
#include "core/message.h"
#include "core/model.h"
#include "core/window.h"

namespace os {

using namespace detail;

namespace {

UINT ButtonKey(input::Button b) {
  switch (b) {
    case input::Button::Left: return VK_LBUTTON;
    case input::Button::Right: return VK_RBUTTON;
    case input::Button::Middle: return VK_MBUTTON;
    case input::Button::X1: return VK_XBUTTON1;
    case input::Button::X2: return VK_XBUTTON2;
  }
  return VK_LBUTTON;
}

UINT ButtonMessage(input::Button b, input::Action a) {
  // Down, up and double click follow each other in Win32's numbering.
  UINT base = WM_LBUTTONDOWN;
  switch (b) {
    case input::Button::Left: base = WM_LBUTTONDOWN; break;
    case input::Button::Right: base = WM_RBUTTONDOWN; break;
    case input::Button::Middle: base = WM_MBUTTONDOWN; break;
    case input::Button::X1:
    case input::Button::X2: base = WM_XBUTTONDOWN; break;
  }
  switch (a) {
    case input::Action::Down: return base;
    case input::Action::Up: return base + 1;
    case input::Action::DoubleClick: return base + 2;
    case input::Action::Move: break;
  }
  return WM_MOUSEMOVE;
}

bool Down(const State& s, UINT vk) { return (s.asyncKeys[vk] & kKeyDown) != 0; }

WPARAM MouseFlags(const State& s) {
  WPARAM f = 0;
  if (Down(s, VK_LBUTTON)) f |= MK_LBUTTON;
  if (Down(s, VK_RBUTTON)) f |= MK_RBUTTON;
  if (Down(s, VK_SHIFT)) f |= MK_SHIFT;
  if (Down(s, VK_CONTROL)) f |= MK_CONTROL;
  if (Down(s, VK_MBUTTON)) f |= MK_MBUTTON;
  if (Down(s, VK_XBUTTON1)) f |= MK_XBUTTON1;
  if (Down(s, VK_XBUTTON2)) f |= MK_XBUTTON2;
  return f;
}

void SetKey(State& s, UINT vk, bool down) {
  std::uint8_t& k = s.asyncKeys[vk & 0xFF];
  if (down) {
    if (!(k & kKeyDown)) k ^= kKeyToggled;
    k |= kKeyDown;
  } else {
    k &= static_cast<std::uint8_t>(~kKeyDown);
  }
}

// A side-specific modifier also sets the generic one, and the other way round.
void SetKeyWithSides(State& s, UINT vk, bool down) {
  SetKey(s, vk, down);
  switch (vk) {
    case VK_SHIFT: SetKey(s, VK_LSHIFT, down); break;
    case VK_CONTROL: SetKey(s, VK_LCONTROL, down); break;
    case VK_MENU: SetKey(s, VK_LMENU, down); break;
    case VK_LSHIFT: case VK_RSHIFT: SetKey(s, VK_SHIFT, down); break;
    case VK_LCONTROL: case VK_RCONTROL: SetKey(s, VK_CONTROL, down); break;
    case VK_LMENU: case VK_RMENU: SetKey(s, VK_MENU, down); break;
    default: break;
  }
}

void Queue(State& s, HWND hwnd, UINT message, WPARAM wp, LPARAM lp, DWORD ch = 0) {
  InputEntry e;
  e.msg.hwnd = hwnd;
  e.msg.message = message;
  e.msg.wParam = wp;
  e.msg.lParam = lp;
  e.msg.time = static_cast<DWORD>(s.backend->NowMs());
  e.msg.pt = s.cursorPos;
  e.msg.lPrivate = ch;
  e.keys = s.asyncKeys;
  // Successive moves with nothing in between collapse into the latest one.
  if (message == WM_MOUSEMOVE && !s.input.empty()) {
    InputEntry& last = s.input.back();
    if (last.msg.message == WM_MOUSEMOVE && last.msg.hwnd == hwnd && last.msg.wParam == wp) {
      last = e;
      return;
    }
  }
  s.input.push_back(e);
}

void LeaveIfTracked(State& s, HWND under, Point client) {
  if (!s.tracked) return;
  bool inside = false;
  if (under == s.tracked) {
    Rect r;
    GetClientRect(under, &r);
    inside = client.x >= 0 && client.y >= 0 && client.x < r.right && client.y < r.bottom;
  }
  if (!inside) {
    const HWND left = s.tracked;
    s.tracked = nullptr;
    Queue(s, left, WM_MOUSELEAVE, 0, 0);
  }
}

}  // namespace

namespace input {

void Mouse(HWND under, Point client, Action action, Button button) {
  State& s = S();
  Point screen = client;
  if (!ClientToScreen(under, &screen)) return;
  if (s.cursorClipped) {
    // A pointer kept inside a rectangle goes back to its edge, in the view too.
    const Point kept = KeepPointerInside(s, screen);
    if (kept.x != screen.x || kept.y != screen.y) {
      screen = kept;
      s.backend->CursorMoved(kept);
      if (const HWND over = WindowFromPoint(kept)) under = over;
      client = screen;
      ScreenToClient(under, &client);
    }
  }
  s.cursorPos = screen;
  if (action == Action::Down || action == Action::DoubleClick) SetKey(s, ButtonKey(button), true);
  if (action == Action::Up) SetKey(s, ButtonKey(button), false);
  LeaveIfTracked(s, under, client);
  s.mouseWindow = under;

  const HWND target = s.capture ? s.capture : under;
  if (!IsWindow(target) || (!s.capture && !IsEnabledForInput(target))) return;
  Point pt = screen;
  ScreenToClient(target, &pt);

  UINT message = ButtonMessage(button, action);
  if (action == Action::DoubleClick && !(Find(target)->cls->style & CS_DBLCLKS))
    message = ButtonMessage(button, Action::Down);
  WPARAM wp = MouseFlags(s);
  if (button == Button::X1 || button == Button::X2)
    if (action != Action::Move) wp |= static_cast<WPARAM>(button == Button::X1 ? 1 : 2) << 16;
  // Without capture, input over a scroll bar or an edge is non-client input:
  // the part in wParam, the screen point in lParam.
  if (!s.capture)
    if (const int hit = DefaultHitTest(*Find(target), screen); hit != HTCLIENT && hit != HTNOWHERE) {
      Queue(s, target, message - (WM_MOUSEMOVE - WM_NCMOUSEMOVE), (wp & ~WPARAM{0xFFFF}) | static_cast<WPARAM>(hit),
            MAKELPARAM(screen.x, screen.y));
      return;
    }
  Queue(s, target, message, wp, MAKELPARAM(pt.x, pt.y));
}

void Wheel(HWND under, Point client, int delta, bool horizontal) {
  State& s = S();
  Point screen = client;
  if (!ClientToScreen(under, &screen)) return;
  s.cursorPos = screen;
  // The wheel scrolls what is under the pointer (or the capture window), not
  // the focus window.
  const HWND target = s.capture ? s.capture : under;
  if (!IsWindow(target) || !IsEnabledForInput(target)) return;
  Queue(s, target, horizontal ? WM_MOUSEHWHEEL : WM_MOUSEWHEEL,
        MAKEWPARAM(static_cast<int>(MouseFlags(s)), delta), MAKELPARAM(screen.x, screen.y));
}

void Leave(HWND hwnd) {
  State& s = S();
  if (s.mouseWindow == hwnd) s.mouseWindow = nullptr;
  if (s.tracked && s.tracked == hwnd) {
    s.tracked = nullptr;
    Queue(s, hwnd, WM_MOUSELEAVE, 0, 0);
  }
}

void Key(UINT vk, bool down, char16_t ch, bool autoRepeat, UINT scanCode, bool extended, HWND sentTo) {
  State& s = S();
  vk &= 0xFF;
  SetKeyWithSides(s, vk, down);
  HWND target = s.focus ? s.focus : s.active;
  if (sentTo && IsWindow(sentTo)) {
    const HWND root = GetAncestor(sentTo, GA_ROOT);
    if (!target || GetAncestor(target, GA_ROOT) != root) {
      const WindowData* top = Find(root);
      const HWND last = top ? top->lastFocus : nullptr;
      target = last && IsWindow(last) && IsChild(root, last) ? last : root;
    }
  }
  if (!IsWindow(target) || !IsEnabledForInput(target)) return;
  const bool alt = Down(s, VK_MENU) && !Down(s, VK_CONTROL);
  const bool sys = alt || vk == VK_F10;
  UINT message;
  if (down) message = sys ? WM_SYSKEYDOWN : WM_KEYDOWN;
  else message = sys ? WM_SYSKEYUP : WM_KEYUP;
  std::uint32_t lp = 1u | ((scanCode & 0xFFu) << 16);
  if (extended) lp |= 1u << 24;
  if (alt) lp |= 1u << 29;
  if (down) {
    if (autoRepeat) lp |= 1u << 30;
  } else {
    lp |= (1u << 30) | (1u << 31);
  }
  Queue(s, target, message, vk, static_cast<LPARAM>(static_cast<std::int32_t>(lp)), down ? ch : 0);
}

void SyncModifiers(bool shift, bool ctrl, bool alt) {
  State& s = S();
  auto sync = [&s](UINT vk, bool down) {
    if (Down(s, vk) != down) SetKeyWithSides(s, vk, down);
  };
  sync(VK_SHIFT, shift);
  sync(VK_CONTROL, ctrl);
  sync(VK_MENU, alt);
}

}  // namespace input

namespace detail {

void HostActivatedWindow(HWND hwnd) {
  if (!IsWindow(hwnd)) return;
  if (IsEnabledForInput(hwnd)) {
    SetActiveWindow(hwnd);
    return;
  }
  // The desktop activated a disabled window (the owner of a modal dialog, on
  // a click): the activation goes to the newest visible enabled window it
  // owns, which the desktop shows active again.
  State& s = S();
  for (auto it = s.topLevels.rbegin(); it != s.topLevels.rend(); ++it) {
    const HWND t = *it;
    if (t == hwnd || !IsWindowVisible(t) || !IsEnabledForInput(t)) continue;
    const WindowData* w = Find(t);
    while (w && w->owner && w->owner != hwnd) w = Find(w->owner);
    if (!w || w->owner != hwnd) continue;
    if (s.active == t) s.backend->WindowActivated(t);
    else SetActiveWindow(t);
    return;
  }
}

void HostCloseRequested(HWND hwnd) {
  State& s = S();
  if (IsWindow(hwnd)) Queue(s, hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
}

}  // namespace detail

}  // namespace os
