// The message queue: posting, retrieval in Win32's priority order, dispatch,
// the sticky quit request, timers, focus, activation, capture and cursors.

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <optional>

#include "core/backend.h"
#include "core/constants.h"
#include "core/message.h"
#include "core/model.h"
#include "core/signals.h"
#include "core/threads.h"
#include "core/window.h"

namespace os {

using namespace detail;

namespace {

bool MatchesWindow(HWND filter, HWND h) {
  if (!filter) return true;
  if (filter == reinterpret_cast<HWND>(-1)) return h == nullptr;
  return h == filter;
}

bool MatchesRange(UINT mn, UINT mx, UINT m) { return (mn == 0 && mx == 0) || (m >= mn && m <= mx); }

bool IsMouseMessage(UINT m) { return m >= WM_MOUSEFIRST && m <= WM_MOUSELAST && m != WM_MOUSEWHEEL && m != WM_MOUSEHWHEEL; }
bool IsNonClientMouseMessage(UINT m) { return m >= WM_NCMOUSEMOVE && m <= WM_NCXBUTTONDBLCLK; }
bool IsKeyMessage(UINT m) { return m == WM_KEYDOWN || m == WM_KEYUP || m == WM_SYSKEYDOWN || m == WM_SYSKEYUP; }

// Whether the keyboard hooks let a key message through (the newest decides first).
bool HooksPass(const Msg& m) {
  const auto& hooks = S().keyboardHooks;
  if (!IsKeyMessage(m.message) || hooks.empty()) return true;
  const HOOKPROC newest = hooks.back().second;
  return newest(HC_ACTION, m.wParam, m.lParam) == 0;
}

Msg Stamp(HWND hwnd, UINT message, WPARAM wp, LPARAM lp) {
  State& s = S();
  Msg m;
  m.hwnd = hwnd;
  m.message = message;
  m.wParam = wp;
  m.lParam = lp;
  m.time = static_cast<DWORD>(s.backend->NowMs());
  m.pt = s.cursorPos;
  return m;
}

// A window that wants painting, parents before children, bottom windows
// before the ones above them.
HWND FindPaintTarget(HWND root, HWND filter) {
  WindowData* w = Find(root);
  if (!w || !(w->style & WS_VISIBLE)) return nullptr;
  if (!w->update.IsEmpty() && MatchesWindow(filter, root)) return root;
  for (HWND c : w->children)
    if (HWND t = FindPaintTarget(c, filter)) return t;
  return nullptr;
}

std::optional<std::size_t> DueTimer(HWND filter, std::uint64_t now) {
  const State& s = S();
  std::optional<std::size_t> best;
  for (std::size_t i = 0; i < s.timers.size(); ++i) {
    const TimerData& t = s.timers[i];
    if (t.due > now || !MatchesWindow(filter, t.hwnd)) continue;
    if (!best || t.due < s.timers[*best].due || (t.due == s.timers[*best].due && t.order < s.timers[*best].order))
      best = i;
  }
  return best;
}

std::optional<std::uint64_t> NextDeadline(HWND filter) {
  std::optional<std::uint64_t> next;
  for (const TimerData& t : S().timers)
    if (MatchesWindow(filter, t.hwnd) && (!next || t.due < *next)) next = t.due;
  return next;
}

enum class Got { Nothing, Message, Quit };

Got Retrieve(Msg* out, HWND filter, UINT mn, UINT mx, bool remove, bool forGet) {
  State& s = S();
  TakeGuiThreadPosts(s.posted);
  // A WM_QUIT posted as a message becomes the quit request.
  for (auto it = s.posted.begin(); it != s.posted.end();) {
    if (it->message == WM_QUIT) {
      s.quit = true;
      s.exitCode = static_cast<int>(it->wParam);
      it = s.posted.erase(it);
      continue;
    }
    if (!MatchesWindow(filter, it->hwnd) || !MatchesRange(mn, mx, it->message)) {
      ++it;
      continue;
    }
    *out = *it;
    if (remove) s.posted.erase(it);
    return Got::Message;
  }
  if (s.quit && forGet) return Got::Quit;
  for (auto it = s.input.begin(); it != s.input.end();) {
    if (!MatchesWindow(filter, it->msg.hwnd) || !MatchesRange(mn, mx, it->msg.message)) {
      ++it;
      continue;
    }
    *out = it->msg;
    if (remove) {
      s.syncKeys = it->keys;
      it = s.input.erase(it);
      // A key a hook keeps is gone; the next input is looked at.
      if (!HooksPass(*out)) {
        it = s.input.begin();
        continue;
      }
      if (IsMouseMessage(out->message) && !s.capture && IsWindow(out->hwnd))
        SendMessage(out->hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(out->hwnd),
                    MAKELPARAM(HTCLIENT, static_cast<int>(out->message)));
      else if (IsNonClientMouseMessage(out->message) && !s.capture && IsWindow(out->hwnd))
        SendMessage(out->hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(out->hwnd),
                    MAKELPARAM(static_cast<int>(LOWORD(out->wParam)), static_cast<int>(out->message) + (WM_MOUSEMOVE - WM_NCMOUSEMOVE)));
    }
    return Got::Message;
  }
  if (MatchesRange(mn, mx, WM_PAINT)) {
    for (HWND top : std::vector<HWND>(s.topLevels))
      if (HWND t = FindPaintTarget(top, filter)) {
        *out = Stamp(t, WM_PAINT, 0, 0);
        return Got::Message;
      }
  }
  if (MatchesRange(mn, mx, WM_TIMER)) {
    const std::uint64_t now = s.backend->NowMs();
    if (auto i = DueTimer(filter, now)) {
      TimerData& t = s.timers[*i];
      *out = Stamp(t.hwnd, WM_TIMER, t.id, reinterpret_cast<LPARAM>(t.proc));
      if (remove) t.due = now + t.elapse;
      return Got::Message;
    }
  }
  return Got::Nothing;
}

void FillQuit(Msg* msg) {
  *msg = Stamp(nullptr, WM_QUIT, static_cast<WPARAM>(S().exitCode), 0);
}

std::string StallDescription(HWND filter) {
  State& s = S();
  std::string d = "GetMessage would wait for ever: nothing is queued, no window needs painting and no timer is due";
  if (filter) d += " (filtered on " + Describe(filter) + ")";
  if (auto next = NextDeadline(filter)) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "; the next timer is due at %llu ms, the clock stands at %llu ms",
                  static_cast<unsigned long long>(*next),
                  static_cast<unsigned long long>(s.backend->NowMs()));
    d += buf;
  }
  return d;
}

}  // namespace

namespace detail {
bool& StallIsFailure() {
  static bool failure = false;
  return failure;
}
}  // namespace detail

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  WindowData* w = Find(hwnd);
  if (!w) return 0;
  WNDPROC proc = w->proc;
  return proc ? proc(hwnd, msg, wParam, lParam) : 0;
}

BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (hwnd && !Find(hwnd)) return false;
  S().posted.push_back(Stamp(hwnd, msg, wParam, lParam));
  return true;
}

void PostQuitMessage(int exitCode) {
  if (!OnGuiThread()) return ThreadPostQuitMessage(exitCode);
  State& s = S();
  s.quit = true;
  s.exitCode = exitCode;
}

bool IsQuitPending() { return OnGuiThread() ? S().quit : ThreadIsQuitPending(); }

BOOL GetMessage(Msg* msg, HWND hwnd, UINT msgFilterMin, UINT msgFilterMax) {
  if (!OnGuiThread()) return hwnd ? -1 : ThreadGetMessage(msg, msgFilterMin, msgFilterMax);
  if (!msg || (hwnd && hwnd != reinterpret_cast<HWND>(-1) && !IsWindow(hwnd))) return -1;
  State& s = S();
  for (;;) {
    if (s.stalled) {
      FillQuit(msg);
      return 0;
    }
    s.backend->Pump();
    detail::DeliverCaughtSignals();
    const Got got = Retrieve(msg, hwnd, msgFilterMin, msgFilterMax, true, true);
    if (got == Got::Quit) {
      FillQuit(msg);
      return 0;
    }
    if (got == Got::Message) {
      s.lastMessageTime = msg->time;
      s.lastMessagePos = msg->pt;
      return 1;
    }
    if (s.backend->Wait(NextDeadline(hwnd))) continue;
    if (s.idleHandler && s.idleHandler()) continue;
    const std::string what = StallDescription(hwnd);
    if (!s.stallHandler && !StallIsFailure()) {
      std::fprintf(stderr, "platform: %s\n", what.c_str());
      FillQuit(msg);
      return 0;
    }
    s.stalled = true;
    if (s.stallHandler) {
      s.stallHandler(what);
    } else {
      std::fprintf(stderr, "platform: %s\n", what.c_str());
      std::abort();
    }
  }
}

BOOL PeekMessage(Msg* msg, HWND hwnd, UINT msgFilterMin, UINT msgFilterMax, UINT removeFlags) {
  if (!msg) return false;
  if (!OnGuiThread()) return !hwnd && ThreadPeekMessage(msg, msgFilterMin, msgFilterMax, removeFlags);
  State& s = S();
  s.backend->Pump();
  if (Retrieve(msg, hwnd, msgFilterMin, msgFilterMax, (removeFlags & PM_REMOVE) != 0, false) != Got::Message)
    return false;
  if (removeFlags & PM_REMOVE) {
    s.lastMessageTime = msg->time;
    s.lastMessagePos = msg->pt;
  }
  return true;
}

BOOL TranslateMessage(const Msg* msg) {
  if (!msg || msg->lPrivate == 0) return false;
  if (msg->message == WM_KEYDOWN)
    return PostMessage(msg->hwnd, WM_CHAR, msg->lPrivate, msg->lParam);
  if (msg->message == WM_SYSKEYDOWN)
    return PostMessage(msg->hwnd, WM_SYSCHAR, msg->lPrivate, msg->lParam);
  return false;
}

LRESULT DispatchMessage(const Msg* msg) {
  if (!msg) return 0;
  if (msg->message == WM_TIMER && msg->lParam != 0 && !OnGuiThread()) {
    const auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
    if (!msg->hwnd && ThreadTimerIsLive(msg->wParam, proc)) proc(nullptr, WM_TIMER, msg->wParam, GetTickCount());
    return 0;
  }
  if (msg->message == WM_TIMER && msg->lParam != 0) {
    // Only a callback that a live timer names is called.
    for (const TimerData& t : S().timers)
      if (t.hwnd == msg->hwnd && t.id == msg->wParam && reinterpret_cast<LPARAM>(t.proc) == msg->lParam) {
        TIMERPROC proc = t.proc;
        proc(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
        return 0;
      }
    return 0;
  }
  if (!msg->hwnd || !OnGuiThread()) return 0;
  return SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

DWORD GetMessageTime() { return S().lastMessageTime; }
Point GetMessagePos() { return S().lastMessagePos; }

// ---- timers ------------------------------------------------------------------

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
  if (!OnGuiThread()) return hwnd ? 0 : ThreadSetTimer(id, elapseMs, proc);
  State& s = S();
  if (hwnd && !Find(hwnd)) return 0;
  const UINT elapse = std::clamp(elapseMs, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
  const std::uint64_t due = s.backend->NowMs() + elapse;
  if (!hwnd) {
    const bool known = std::any_of(s.timers.begin(), s.timers.end(),
                                   [id](const TimerData& t) { return !t.hwnd && t.id == id; });
    if (!known || id == 0) id = s.nextThreadTimer++;
  }
  for (TimerData& t : s.timers)
    if (t.hwnd == hwnd && t.id == id) {
      t.elapse = elapse;
      t.proc = proc;
      t.due = due;
      return hwnd ? (id ? id : 1) : id;
    }
  s.timers.push_back(TimerData{hwnd, id, elapse, proc, due, s.timerOrder++});
  return hwnd ? (id ? id : 1) : id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  if (!OnGuiThread()) return !hwnd && ThreadKillTimer(id);
  auto& timers = S().timers;
  const auto n = std::erase_if(timers, [&](const TimerData& t) { return t.hwnd == hwnd && t.id == id; });
  return n > 0;
}

// ---- focus and activation --------------------------------------------------------

HWND SetFocus(HWND hwnd) {
  State& s = S();
  if (hwnd) {
    WindowData* w = Find(hwnd);
    if (!w || !IsEnabledForInput(hwnd)) return nullptr;
    const HWND root = GetAncestor(hwnd, GA_ROOT);
    if (root != s.active) SetActiveWindow(root);
    if (!IsWindow(hwnd)) return nullptr;
  }
  const HWND old = s.focus;
  if (old == hwnd) return old;
  if (old && IsWindow(old)) SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
  if (hwnd && !IsWindow(hwnd)) return nullptr;
  s.focus = hwnd;
  if (hwnd)
    if (WindowData* top = Find(GetAncestor(hwnd, GA_ROOT))) top->lastFocus = hwnd;
  s.backend->FocusChanged(hwnd);
  if (hwnd) SendMessage(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  return IsWindow(old) ? old : nullptr;
}

HWND GetFocus() { return S().focus; }
HWND GetActiveWindow() { return S().active; }

HWND SetActiveWindow(HWND hwnd) {
  State& s = S();
  const HWND root = hwnd ? GetAncestor(hwnd, GA_ROOT) : nullptr;
  if (hwnd && !root) return nullptr;
  const HWND old = s.active;
  if (old == root) return old;
  if (old && IsWindow(old))
    SendMessage(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsIconic(old) ? 1 : 0), reinterpret_cast<LPARAM>(root));
  if (root && !IsWindow(root)) return nullptr;
  s.active = root;
  if (root) {
    s.backend->WindowActivated(root);
    SendMessage(root, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, IsIconic(root) ? 1 : 0), reinterpret_cast<LPARAM>(old));
  } else if (s.focus) {
    SetFocus(nullptr);
  }
  return IsWindow(old) ? old : nullptr;
}

BOOL SetForegroundWindow(HWND hwnd) {
  if (!IsWindow(hwnd)) return false;
  SetActiveWindow(hwnd);
  return true;
}

HWND GetForegroundWindow() { return S().active; }
BOOL AllowSetForegroundWindow(DWORD) { return true; }

// ---- capture and tracking -------------------------------------------------------

HWND SetCapture(HWND hwnd) {
  State& s = S();
  if (!IsWindow(hwnd)) return nullptr;
  const HWND old = s.capture;
  if (old == hwnd) return old;
  s.capture = hwnd;
  s.backend->CaptureChanged(hwnd);
  if (old && IsWindow(old)) SendMessage(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
  return old;
}

BOOL ReleaseCapture() {
  State& s = S();
  const HWND old = s.capture;
  if (!old) return true;
  s.capture = nullptr;
  s.backend->CaptureChanged(nullptr);
  if (IsWindow(old)) SendMessage(old, WM_CAPTURECHANGED, 0, 0);
  return true;
}

HWND GetCapture() { return S().capture; }

BOOL TrackMouseEvent(TRACKMOUSEEVENT* tme) {
  State& s = S();
  if (!tme) return false;
  if (tme->dwFlags & TME_QUERY) {
    tme->dwFlags = s.tracked ? TME_LEAVE : 0;
    tme->hwndTrack = s.tracked;
    return true;
  }
  if (!IsWindow(tme->hwndTrack)) return false;
  if (tme->dwFlags & TME_CANCEL) {
    if ((tme->dwFlags & TME_LEAVE) && s.tracked == tme->hwndTrack) s.tracked = nullptr;
    return true;
  }
  if (tme->dwFlags & TME_LEAVE) {
    // A pointer that is already elsewhere produces the leave at once.
    if (s.mouseWindow != tme->hwndTrack) {
      s.input.push_back(InputEntry{Stamp(tme->hwndTrack, WM_MOUSELEAVE, 0, 0), s.asyncKeys});
      if (s.tracked == tme->hwndTrack) s.tracked = nullptr;
    } else {
      s.tracked = tme->hwndTrack;
    }
  }
  return true;
}

// ---- keys and cursors ----------------------------------------------------------

std::int16_t GetKeyState(int vk) {
  const std::uint8_t k = S().syncKeys[static_cast<std::size_t>(vk) & 0xFF];
  return static_cast<std::int16_t>(((k & kKeyDown) ? 0x8000 : 0) | ((k & kKeyToggled) ? 1 : 0));
}

std::int16_t GetAsyncKeyState(int vk) {
  const std::uint8_t k = S().asyncKeys[static_cast<std::size_t>(vk) & 0xFF];
  return static_cast<std::int16_t>(((k & kKeyDown) ? 0x8000 : 0) | ((k & kKeyToggled) ? 1 : 0));
}

namespace {
constexpr std::uintptr_t kProgramCursorBase = 0x100000;

bool IsStandardCursor(UINT id) {
  switch (id) {
    case IDC_ARROW: case IDC_IBEAM: case IDC_WAIT: case IDC_CROSS: case IDC_UPARROW:
    case IDC_SIZE: case IDC_ICON: case IDC_SIZENWSE: case IDC_SIZENESW: case IDC_SIZEWE:
    case IDC_SIZENS: case IDC_SIZEALL: case IDC_NO: case IDC_HAND: case IDC_APPSTARTING:
    case IDC_HELP:
      return true;
    default:
      return false;
  }
}
}  // namespace

HCURSOR LoadCursor(HINSTANCE instance, UINT id) {
  if (!instance) return IsStandardCursor(id) ? reinterpret_cast<HCURSOR>(static_cast<std::uintptr_t>(id)) : nullptr;
  if (id == 0 || id > 0xFFFF) return nullptr;
  return reinterpret_cast<HCURSOR>(kProgramCursorBase + id);
}

void DefineCursor(HCURSOR cursor, UINT standardId) {
  const auto v = reinterpret_cast<std::uintptr_t>(cursor);
  if (v > kProgramCursorBase && v <= kProgramCursorBase + 0xFFFF && IsStandardCursor(standardId))
    S().cursorLooks[static_cast<UINT>(v - kProgramCursorBase)] = standardId;
}

HICON CreateIconFromPixels(int width, int height, const std::uint32_t* pixels) {
  if (!pixels || width < 1 || height < 1 || width > 256 || height > 256) return nullptr;
  State& s = S();
  const HICON icon = reinterpret_cast<HICON>(s.nextIcon);
  s.nextIcon += 4;
  State::IconData& data = s.icons[icon];
  data.width = width;
  data.height = height;
  data.pixels.assign(pixels, pixels + std::size_t(width) * std::size_t(height));
  return icon;
}

BOOL DestroyIcon(HICON icon) { return S().icons.erase(icon) ? 1 : 0; }

bool GetIconPixels(HICON icon, int* width, int* height, std::vector<std::uint32_t>* pixels) {
  const auto& icons = S().icons;
  const auto it = icons.find(icon);
  if (it == icons.end()) return false;
  if (width) *width = it->second.width;
  if (height) *height = it->second.height;
  if (pixels) *pixels = it->second.pixels;
  return true;
}

UINT CursorStandardId(HCURSOR cursor) {
  const auto v = reinterpret_cast<std::uintptr_t>(cursor);
  if (v == 0) return 0;
  if (v <= 0xFFFF && IsStandardCursor(static_cast<UINT>(v))) return static_cast<UINT>(v);
  if (v > kProgramCursorBase && v <= kProgramCursorBase + 0xFFFF) {
    const auto& looks = S().cursorLooks;
    const auto it = looks.find(static_cast<UINT>(v - kProgramCursorBase));
    return it == looks.end() ? IDC_ARROW : it->second;
  }
  return IDC_ARROW;
}

HCURSOR CreateCursor(HINSTANCE, int xHotSpot, int yHotSpot, int width, int height, const void* andMask,
                     const void* xorMask) {
  if (!andMask || !xorMask || width < 1 || height < 1 || width > 256 || height > 256) return nullptr;
  if (xHotSpot < 0 || yHotSpot < 0 || xHotSpot >= width || yHotSpot >= height) return nullptr;
  State& s = S();
  const HCURSOR cursor = reinterpret_cast<HCURSOR>(s.nextCursor);
  s.nextCursor += 4;
  const std::size_t bytes = std::size_t((width + 15) / 16 * 2) * std::size_t(height);
  CursorPicture& p = s.createdCursors[cursor];
  p.width = width, p.height = height, p.hotX = xHotSpot, p.hotY = yHotSpot;
  p.andMask.assign(static_cast<const std::uint8_t*>(andMask), static_cast<const std::uint8_t*>(andMask) + bytes);
  p.xorMask.assign(static_cast<const std::uint8_t*>(xorMask), static_cast<const std::uint8_t*>(xorMask) + bytes);
  return cursor;
}

BOOL DestroyCursor(HCURSOR cursor) {
  State& s = S();
  if (s.cursor == cursor) SetCursor(nullptr);
  return s.createdCursors.erase(cursor) ? 1 : 0;
}

bool GetCursorPicture(HCURSOR cursor, CursorPicture* picture) {
  const auto& cursors = S().createdCursors;
  const auto it = cursors.find(cursor);
  if (it == cursors.end()) return false;
  if (picture) *picture = it->second;
  return true;
}

HCURSOR SetCursor(HCURSOR cursor) {
  State& s = S();
  const HCURSOR old = s.cursor;
  if (old != cursor) {
    s.cursor = cursor;
    s.backend->CursorChanged(cursor);
  }
  return old;
}

HCURSOR GetCursor() { return S().cursor; }

BOOL GetCursorPos(Point* pt) {
  if (!pt) return false;
  *pt = S().cursorPos;
  return true;
}

Point detail::KeepPointerInside(const State& s, Point p) {
  const Size screen = s.backend->ScreenSize();
  Rect area{0, 0, std::max(1, screen.cx), std::max(1, screen.cy)};
  if (s.cursorClipped) area = s.cursorClip;
  return Point{std::clamp(p.x, area.left, area.right - 1), std::clamp(p.y, area.top, area.bottom - 1)};
}

BOOL ClipCursor(const Rect* rect) {
  State& s = S();
  if (!rect) {
    s.cursorClipped = false;
    return true;
  }
  const Size screen = s.backend->ScreenSize();
  Rect r{std::clamp(std::min(rect->left, rect->right), 0, std::max(0, screen.cx - 1)),
         std::clamp(std::min(rect->top, rect->bottom), 0, std::max(0, screen.cy - 1)), 0, 0};
  r.right = std::clamp(std::max(rect->left, rect->right), r.left + 1, std::max(r.left + 1, screen.cx));
  r.bottom = std::clamp(std::max(rect->top, rect->bottom), r.top + 1, std::max(r.top + 1, screen.cy));
  s.cursorClipped = true;
  s.cursorClip = r;
  const Point kept = KeepPointerInside(s, s.cursorPos);
  if (kept.x != s.cursorPos.x || kept.y != s.cursorPos.y) SetCursorPos(kept.x, kept.y);
  return true;
}

BOOL GetClipCursor(Rect* rect) {
  if (!rect) return false;
  const State& s = S();
  const Size screen = s.backend->ScreenSize();
  *rect = s.cursorClipped ? s.cursorClip : Rect{0, 0, screen.cx, screen.cy};
  return true;
}

BOOL SetCursorPos(int x, int y) {
  State& s = S();
  const Point at = KeepPointerInside(s, Point{x, y});
  s.cursorPos = at;
  s.backend->CursorMoved(at);
  // The window under the new position hears of the move as of a user's.
  if (const HWND under = WindowFromPoint(at)) {
    Point client = at;
    ScreenToClient(under, &client);
    input::Mouse(under, client, input::Action::Move);
  }
  return true;
}

// ---- keyboard hooks ---------------------------------------------------------------

HHOOK SetWindowsHookEx(int idHook, HOOKPROC proc, HINSTANCE, DWORD) {
  if (idHook != WH_KEYBOARD || !proc) return nullptr;
  State& s = S();
  const auto hook = reinterpret_cast<HHOOK>(s.nextHook++);
  s.keyboardHooks.emplace_back(hook, proc);
  return hook;
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
  auto& hooks = S().keyboardHooks;
  const auto it = std::find_if(hooks.begin(), hooks.end(), [hook](const auto& h) { return h.first == hook; });
  if (it == hooks.end()) return false;
  hooks.erase(it);
  return true;
}

LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) {
  const auto& hooks = S().keyboardHooks;
  const auto it = std::find_if(hooks.begin(), hooks.end(), [hook](const auto& h) { return h.first == hook; });
  if (it == hooks.end() || it == hooks.begin()) return 0;
  const HOOKPROC older = std::prev(it)->second;
  return older(code, wParam, lParam);
}

DWORD GetCurrentThreadId() { return static_cast<DWORD>(::gettid()); }

}  // namespace os
