// "tooltips_class32": tools (a rectangle of a window, or a whole window with
// TTF_IDISHWND) with a text or a text asked for by TTN_GETDISPINFOW. A tool
// with TTF_SUBCLASS has its window's mouse messages watched; otherwise the
// owner relays them with TTM_RELAYEVENT. A pointer resting on a tool for the
// initial delay shows the tip (TTN_SHOW, answered non-zero when the owner
// placed the tip itself); leaving the tool, a button press or the auto-pop
// delay hides it (TTN_POP).

#include <unordered_map>

#include "ui/standard_controls.h"

namespace os::ui {

namespace {

// Both timers run on the tooltip's own window and come back to Proc as WM_TIMER with these ids in
// wp. Relay starts kShowTimer when the pointer enters a tool, and its expiry leads to Show; Show
// starts kPopTimer, and its expiry leads to Pop.
constexpr UINT_PTR kShowTimer = 1;
constexpr UINT_PTR kPopTimer = 2;

// The state kept for one watched window: the procedure that SubclassProc replaced and the tooltips
// that want its mouse messages. Tooltips watching the same window share one entry, so the window
// is subclassed once.
struct Subclass {
  WNDPROC original = nullptr;
  std::vector<HWND> tooltips;
};

std::unordered_map<HWND, Subclass>& Subclasses() {
  static std::unordered_map<HWND, Subclass> subclasses;
  return subclasses;
}

// WM_MOUSELEAVE counts too: Relay hides the tip on anything but WM_MOUSEMOVE, so leaving the
// window ends the tip.
bool IsMouseMessage(UINT m) {
  return m == WM_MOUSEMOVE || m == WM_LBUTTONDOWN || m == WM_LBUTTONUP || m == WM_RBUTTONDOWN ||
         m == WM_RBUTTONUP || m == WM_MBUTTONDOWN || m == WM_MBUTTONUP || m == WM_MOUSELEAVE;
}

LRESULT SubclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto it = Subclasses().find(hwnd);
  if (it == Subclasses().end()) return DefWindowProc(hwnd, msg, wp, lp);
  // Taken out before relaying, because Relay can send TTN_POP to the owner, whose handler may
  // change the map.
  const WNDPROC original = it->second.original;
  if (IsMouseMessage(msg)) {
    Msg m;
    m.hwnd = hwnd;
    m.message = msg;
    m.wParam = wp;
    m.lParam = lp;
    // Runs over a copy of the list, since an owner's handler may add or destroy tooltips
    // meanwhile. A handle that no longer finds a Tooltip is skipped.
    for (HWND tip : std::vector<HWND>(it->second.tooltips))
      if (auto* t = FindControlAs<Tooltip>(tip)) t->Relay(m);
  }
  // WM_NCDESTROY is the last message a window gets, so its entry goes now; the original procedure
  // still receives the message below.
  if (msg == WM_NCDESTROY) Subclasses().erase(hwnd);
  return CallWindowProc(original, hwnd, msg, wp, lp);
}

void Watch(HWND window, HWND tooltip) {
  if (!IsWindow(window)) return;
  std::erase_if(Subclasses(), [](const auto& e) { return !IsWindow(e.first); });
  auto [it, added] = Subclasses().try_emplace(window);
  // Only a new entry swaps the procedure. Doing it twice would record SubclassProc as its own
  // original, and CallWindowProc would then recurse without end.
  if (added) {
    it->second.original = reinterpret_cast<WNDPROC>(GetWindowLongPtr(window, GWLP_WNDPROC));
    SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SubclassProc));
  }
  auto& tips = it->second.tooltips;
  // A tooltip may have several tools in one window; listing it twice would relay each message to
  // it twice.
  if (std::find(tips.begin(), tips.end(), tooltip) == tips.end()) tips.push_back(tooltip);
}

// Only the lists are changed. The windows stay subclassed, and with an empty list SubclassProc
// just passes messages on.
void Unwatch(HWND tooltip) {
  for (auto& [window, sub] : Subclasses()) std::erase(sub.tooltips, tooltip);
}

Tool FromInfo(const TOOLINFO& info) {
  Tool t;
  t.flags = info.uFlags;
  t.hwnd = info.hwnd;
  t.id = info.uId;
  t.rect = info.rect;
  t.instance = info.hinst;
  // LPSTR_TEXTCALLBACK is a marker value and not the address of a text, so it must be recognised
  // before the pointer is read.
  t.callback = info.lpszText == LPSTR_TEXTCALLBACK;
  if (!t.callback && info.lpszText) t.text = info.lpszText;
  t.param = info.lParam;
  return t;
}

// The text pointer is written only for a callback tool. Otherwise it keeps the caller's value,
// which may be a buffer.
void ToInfo(const Tool& t, TOOLINFO& info) {
  info.uFlags = t.flags;
  info.hwnd = t.hwnd;
  info.uId = t.id;
  info.rect = t.rect;
  info.hinst = t.instance;
  info.lParam = t.param;
  if (t.callback) info.lpszText = LPSTR_TEXTCALLBACK;
}

}  // namespace

Tooltip::Tooltip(HWND hwnd, const CREATESTRUCT& cs) : Control(hwnd, cs) {}

Tooltip::~Tooltip() { Unwatch(hwnd_); }

// The first matching tool in the list wins, and -1 means none. A TTF_IDISHWND tool matches on the
// window alone, whatever the point; a rectangle leaves out its right and bottom edges, so one from
// 10 to 20 takes 10 to 19.
int Tooltip::ToolAt(HWND hwnd, Point p) const {
  for (std::size_t i = 0; i < tools.size(); ++i) {
    const Tool& t = tools[i];
    if (t.flags & TTF_IDISHWND) {
      if (reinterpret_cast<HWND>(t.id) == hwnd) return static_cast<int>(i);
    } else if (t.hwnd == hwnd && p.x >= t.rect.left && p.x < t.rect.right && p.y >= t.rect.top && p.y < t.rect.bottom) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

std::u16string Tooltip::TextOf(int index) {
  // A copy, because the owner may change the tool list while it answers TTN_GETDISPINFOW.
  const Tool t = tools[static_cast<std::size_t>(index)];
  if (!t.callback) return t.text;
  NMTTDISPINFO info;
  info.hdr.hwndFrom = hwnd_;
  info.hdr.idFrom = t.id;
  info.hdr.code = TTN_GETDISPINFOW;
  info.hinst = t.instance;
  info.uFlags = t.flags;
  info.lParam = t.param;
  SendMessage(t.hwnd, WM_NOTIFY, t.id, reinterpret_cast<LPARAM>(&info));
  // Ends the text at the last of the buffer's 80 characters, in case the owner filled it without a
  // terminator. A pointer set by the owner is preferred to this buffer.
  info.szText[79] = 0;
  if (info.lpszText && info.lpszText != LPSTR_TEXTCALLBACK) return std::u16string(info.lpszText);
  return std::u16string(info.szText);
}

void Tooltip::Show(int index) {
  if (index < 0 || index >= static_cast<int>(tools.size())) return;
  std::u16string text = TextOf(index);
  // The index is checked again because asking for the text may have let the owner delete tools. An
  // empty text shows no tip.
  if (index >= static_cast<int>(tools.size()) || text.empty()) return;
  shown_ = index;
  shownText_ = text;
  DefWindowProc(hwnd_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(shownText_.c_str()));
  HDC dc = GetDC(hwnd_);
  // An estimate for when no DC can be had: four characters give 24 by 13.
  Size s{static_cast<int>(text.size()) * 6, 13};
  if (dc) {
    HGDIOBJ old = dc->SelectObject(ControlFont(*this));
    dc->GetTextExtentPoint32(text.c_str(), static_cast<int>(text.size()), &s);
    dc->SelectObject(old);
    ReleaseDC(hwnd_, dc);
  }
  Point cursor;
  GetCursorPos(&cursor);
  // The extra 8 and 4 are the margins Paint leaves around the text. Placing the window before
  // TTN_SHOW means that a position set by the owner in its handler is not overwritten.
  SetWindowPos(hwnd_, HWND_TOPMOST, cursor.x, cursor.y + 20, s.cx + 8, s.cy + 4, SWP_NOACTIVATE);
  const Tool t = tools[static_cast<std::size_t>(index)];
  NMHDR hdr{hwnd_, t.id, TTN_SHOW};
  SendMessage(t.hwnd, WM_NOTIFY, t.id, reinterpret_cast<LPARAM>(&hdr));
  if (!IsWindow(hwnd_)) return;
  ShowWindow(hwnd_, SW_SHOWNA);
  SetTimer(hwnd_, kPopTimer, autoPop_, nullptr);
}

void Tooltip::Pop() {
  // Stopped even when no tip is up, which cancels one still waiting for its delay.
  KillTimer(hwnd_, kShowTimer);
  if (shown_ < 0) return;
  KillTimer(hwnd_, kPopTimer);
  const int was = shown_;
  // Cleared before the owner hears of it, so a Pop made from the TTN_POP handler returns early.
  shown_ = -1;
  shownText_.clear();
  ShowWindow(hwnd_, SW_HIDE);
  if (was < static_cast<int>(tools.size())) {
    const Tool t = tools[static_cast<std::size_t>(was)];
    NMHDR hdr{hwnd_, t.id, TTN_POP};
    SendMessage(t.hwnd, WM_NOTIFY, t.id, reinterpret_cast<LPARAM>(&hdr));
  }
}

void Tooltip::Relay(const Msg& msg) {
  if (msg.message != WM_MOUSEMOVE) {
    Pop();
    // Forgetting the tool makes the next move onto it count as a fresh entry, which starts the
    // delay again.
    hot_ = -1;
    return;
  }
  const int tool = ToolAt(msg.hwnd, Point{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)});
  // Moves within one tool change nothing. The delay therefore runs from entering the tool, and a
  // tip hidden by the auto-pop timer does not return on further moves there.
  if (tool == hot_) return;
  Pop();
  hot_ = tool;
  if (hot_ >= 0 && active_) SetTimer(hwnd_, kShowTimer, initialDelay_, nullptr);
}

LRESULT Tooltip::Proc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case TTM_ADDTOOLW: {
      const auto* info = reinterpret_cast<const TOOLINFO*>(lp);
      if (!info) return false;
      tools.push_back(FromInfo(*info));
      if (info->uFlags & TTF_SUBCLASS)
        Watch((info->uFlags & TTF_IDISHWND) ? reinterpret_cast<HWND>(info->uId) : info->hwnd, hwnd_);
      return true;
    }
    case TTM_DELTOOLW:
    case TTM_NEWTOOLRECTW:
    case TTM_SETTOOLINFOW:
    case TTM_UPDATETIPTEXTW:
    case TTM_GETTOOLINFOW:
    case TTM_GETTEXTW: {
      auto* info = reinterpret_cast<TOOLINFO*>(lp);
      if (!info) return false;
      // A tool is identified by its window and id together.
      const auto it = std::find_if(tools.begin(), tools.end(), [info](const Tool& t) { return t.hwnd == info->hwnd && t.id == info->uId; });
      if (it == tools.end()) return false;
      const int index = static_cast<int>(it - tools.begin());
      switch (msg) {
        case TTM_DELTOOLW:
          // Pop comes before the erase because it reads the tool to address TTN_POP.
          if (shown_ == index) Pop();
          tools.erase(it);
          // Later tools move down by one, so a remembered index could name another tool; the next
          // move finds it again.
          hot_ = -1;
          break;
        case TTM_NEWTOOLRECTW: it->rect = info->rect; break;
        case TTM_SETTOOLINFOW: *it = FromInfo(*info); break;
        case TTM_UPDATETIPTEXTW:
          it->callback = info->lpszText == LPSTR_TEXTCALLBACK;
          it->text = !it->callback && info->lpszText ? info->lpszText : u"";
          if (shown_ == index) Show(index);
          break;
        case TTM_GETTOOLINFOW: ToInfo(*it, *info); break;
        case TTM_GETTEXTW:
          // wp is the buffer's capacity.
          if (info->lpszText && info->lpszText != LPSTR_TEXTCALLBACK && wp > 0)
            CopyOut(it->callback ? TextOf(index) : it->text, info->lpszText, wp);
          break;
        default: break;
      }
      return true;
    }
    case TTM_ENUMTOOLSW: {
      auto* info = reinterpret_cast<TOOLINFO*>(lp);
      if (!info || wp >= tools.size()) return false;
      // The text too, into a buffer of a tip's 80 characters, as Win32 fills it.
      char16_t* buffer = info->lpszText;
      ToInfo(tools[wp], *info);
      if (buffer && buffer != LPSTR_TEXTCALLBACK && !tools[wp].callback) CopyOut(tools[wp].text, buffer, 80);
      return true;
    }
    case TTM_GETTOOLCOUNT: return static_cast<LRESULT>(tools.size());
    case TTM_ACTIVATE:
      active_ = wp != 0;
      if (!active_) Pop();
      return 0;
    case TTM_SETDELAYTIME: {
      // The low word is read as signed: -1 gives the default of 500, while 1000 stays 1000.
      const UINT ms = static_cast<std::int16_t>(LOWORD(static_cast<std::uint64_t>(lp))) < 0 ? 500u : LOWORD(static_cast<std::uint64_t>(lp));
      if (wp == TTDT_INITIAL || wp == TTDT_AUTOMATIC) initialDelay_ = ms;
      // TTDT_AUTOMATIC derives the auto-pop delay as ten times the initial one, so 500 gives 5000.
      if (wp == TTDT_AUTOPOP || wp == TTDT_AUTOMATIC) autoPop_ = wp == TTDT_AUTOMATIC ? ms * 10 : ms;
      return 0;
    }
    case TTM_RELAYEVENT:
      if (const auto* m = reinterpret_cast<const Msg*>(lp)) Relay(*m);
      return 0;
    case TTM_POP: Pop(); return 0;
    case TTM_UPDATE:
      if (shown_ >= 0) Show(shown_);
      return 0;
    case TTM_SETMAXTIPWIDTH: return -1;
    case WM_TIMER:
      if (wp == kShowTimer) {
        // A window timer repeats until it is killed; this one must fire once per entry.
        KillTimer(hwnd_, kShowTimer);
        if (active_ && hot_ >= 0) Show(hot_);
      } else if (wp == kPopTimer) {
        Pop();
      }
      return 0;
    default:
      return Control::Proc(msg, wp, lp);
  }
}

void Tooltip::Paint(Dc& dc, const Rect& client) {
  FillSolid(dc, client, GetSysColor(COLOR_INFOBK));
  HBRUSH frame = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  dc.FrameRect(&client, frame);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(GetSysColor(COLOR_INFOTEXT));
  Rect r{client.left + 4, client.top + 2, client.right - 4, client.bottom - 2};
  dc.DrawText(shownText_.c_str(), static_cast<int>(shownText_.size()), &r, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
}

LRESULT TooltipProc(HWND h, UINT m, WPARAM w, LPARAM l) { return ControlProc<Tooltip>(h, m, w, l); }

}  // namespace os::ui
