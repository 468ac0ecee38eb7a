// Scroll bars: the bars of windows with WS_HSCROLL / WS_VSCROLL and the
// "SCROLLBAR" control share one record of range, page and position. The
// control sends WM_HSCROLL / WM_VSCROLL to its parent when clicked; the
// window bars have no input of their own here (their owners scroll on the
// messages they get from elsewhere, such as the wheel).

#include <map>

#include "ui/standard_controls.h"

namespace os {

namespace {

struct Bar {
  int min = 0, max = 0, pos = 0, track = 0;
  UINT page = 0;
  bool shown = true;
};

std::map<std::pair<HWND, int>, Bar>& Bars() {
  static std::map<std::pair<HWND, int>, Bar> bars;
  return bars;
}

Bar* BarOf(HWND hwnd, int bar, bool create) {
  if (!IsWindow(hwnd) || bar < SB_HORZ || bar > SB_CTL) return nullptr;
  if (create) {
    std::erase_if(Bars(), [](const auto& e) { return !IsWindow(e.first.first); });
    return &Bars()[{hwnd, bar}];
  }
  auto it = Bars().find({hwnd, bar});
  return it == Bars().end() ? nullptr : &it->second;
}

int MaxPos(const Bar& b) { return b.max - std::max<int>(static_cast<int>(b.page) - 1, 0); }

void Clamp(Bar& b) { b.pos = std::clamp(b.pos, b.min, std::max(b.min, MaxPos(b))); }

}  // namespace

int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO* info, BOOL redraw) {
  Bar* b = BarOf(hwnd, bar, true);
  if (!b || !info) return 0;
  if (info->fMask & SIF_RANGE) {
    b->min = info->nMin;
    b->max = std::max(info->nMin, info->nMax);
  }
  if (info->fMask & SIF_PAGE) b->page = std::min<UINT>(info->nPage, static_cast<UINT>(b->max - b->min + 1));
  if (info->fMask & SIF_POS) b->pos = info->nPos;
  Clamp(*b);
  if (redraw) InvalidateRect(hwnd, nullptr, false);
  return b->pos;
}

BOOL GetScrollInfo(HWND hwnd, int bar, SCROLLINFO* info) {
  if (!info || !IsWindow(hwnd)) return false;
  const Bar* b = BarOf(hwnd, bar, false);
  const Bar none;
  if (!b) b = &none;
  if (info->fMask & SIF_RANGE) {
    info->nMin = b->min;
    info->nMax = b->max;
  }
  if (info->fMask & SIF_PAGE) info->nPage = b->page;
  if (info->fMask & SIF_POS) info->nPos = b->pos;
  if (info->fMask & SIF_TRACKPOS) info->nTrackPos = b->track;
  return true;
}

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
  Bar* b = BarOf(hwnd, bar, true);
  if (!b) return 0;
  const int old = b->pos;
  b->pos = pos;
  Clamp(*b);
  if (redraw) InvalidateRect(hwnd, nullptr, false);
  return old;
}

int GetScrollPos(HWND hwnd, int bar) {
  const Bar* b = BarOf(hwnd, bar, false);
  return b ? b->pos : 0;
}

BOOL SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw) {
  SCROLLINFO si;
  si.fMask = SIF_RANGE;
  si.nMin = minPos;
  si.nMax = maxPos;
  return IsWindow(hwnd) && (SetScrollInfo(hwnd, bar, &si, redraw), true);
}

BOOL GetScrollRange(HWND hwnd, int bar, int* minPos, int* maxPos) {
  SCROLLINFO si;
  si.fMask = SIF_RANGE;
  if (!GetScrollInfo(hwnd, bar, &si)) return false;
  if (minPos) *minPos = si.nMin;
  if (maxPos) *maxPos = si.nMax;
  return true;
}

BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show) {
  if (!IsWindow(hwnd)) return false;
  if (bar == SB_CTL) return ShowWindow(hwnd, show ? SW_SHOW : SW_HIDE), true;
  DWORD style = static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE));
  const DWORD bits = bar == SB_BOTH ? (WS_HSCROLL | WS_VSCROLL) : bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL;
  style = show ? (style | bits) : (style & ~bits);
  SetWindowLongPtr(hwnd, GWL_STYLE, static_cast<LONG_PTR>(style));
  SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
  return true;
}

BOOL EnableScrollBar(HWND hwnd, int bar, UINT arrows) {
  if (bar == SB_CTL) return EnableWindow(hwnd, arrows != ESB_DISABLE_BOTH), true;
  return IsWindow(hwnd);
}

}  // namespace os

namespace os::ui {

ScrollBar::ScrollBar(HWND hwnd, const CREATESTRUCT& cs) : Control(hwnd, cs) {}

LRESULT ScrollBar::Proc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case SBM_SETPOS: return SetScrollPos(hwnd_, SB_CTL, static_cast<int>(static_cast<std::int32_t>(wp)), lp != 0);
    case SBM_GETPOS: return GetScrollPos(hwnd_, SB_CTL);
    case SBM_SETRANGE: return SetScrollRange(hwnd_, SB_CTL, static_cast<int>(static_cast<std::int32_t>(wp)), static_cast<int>(lp), false);
    case SBM_GETRANGE: return GetScrollRange(hwnd_, SB_CTL, reinterpret_cast<int*>(wp), reinterpret_cast<int*>(lp));
    case SBM_SETSCROLLINFO: return SetScrollInfo(hwnd_, SB_CTL, reinterpret_cast<const SCROLLINFO*>(lp), wp != 0);
    case SBM_GETSCROLLINFO: return GetScrollInfo(hwnd_, SB_CTL, reinterpret_cast<SCROLLINFO*>(lp));
    case WM_LBUTTONDOWN: {
      // The first and last 16 pixels are the arrows; between them, pages.
      Rect r;
      GetClientRect(hwnd_, &r);
      const bool vertical = (Style() & SBS_VERT) != 0;
      const int at = vertical ? GET_Y_LPARAM(lp) : GET_X_LPARAM(lp);
      const int extent = vertical ? r.Height() : r.Width();
      const WORD code = at < 16 ? SB_LINEUP : at >= extent - 16 ? SB_LINEDOWN : at < extent / 2 ? SB_PAGEUP : SB_PAGEDOWN;
      if (HWND parent = Parent()) {
        SendMessage(parent, vertical ? WM_VSCROLL : WM_HSCROLL, code, reinterpret_cast<LPARAM>(hwnd_));
        SendMessage(parent, vertical ? WM_VSCROLL : WM_HSCROLL, SB_ENDSCROLL, reinterpret_cast<LPARAM>(hwnd_));
      }
      return 0;
    }
    default:
      return Control::Proc(msg, wp, lp);
  }
}

void ScrollBar::Paint(Dc& dc, const Rect& client) {
  FillSolid(dc, client, GetSysColor(COLOR_SCROLLBAR));
  DrawEdge3d(dc, client, true);
}

LRESULT ScrollBarProc(HWND h, UINT m, WPARAM w, LPARAM l) { return ControlProc<ScrollBar>(h, m, w, l); }

}  // namespace os::ui
