// Scroll bars: the bars of windows with WS_HSCROLL / WS_VSCROLL and the
// "SCROLLBAR" control share one record of range, page and position. A press
// on a window's bar (WM_NCLBUTTONDOWN on HTVSCROLL / HTHSCROLL), or on a
// SCROLLBAR control (its parent is told, lParam the control), runs a loop
// of its own with the mouse captured, sending the window WM_VSCROLL /
// WM_HSCROLL as Win32 does: the arrows SB_LINEUP / SB_LINEDOWN and the track
// beside the thumb SB_PAGEUP / SB_PAGEDOWN, at once and repeated while the
// button is held; dragging the thumb SB_THUMBTRACK with each new position
// and SB_THUMBPOSITION at the release; then SB_ENDSCROLL. The bar itself
// does not move: the window sets its position in answer.

#include <map>

#include "core/backend.h"
#include "core/model.h"
#include "gdi/gdi.h"
#include "ui/standard_controls.h"

namespace os {

namespace {

struct Bar {
  int min = 0, max = 0, pos = 0, track = 0;
  UINT page = 0;
  bool shown = true;
  bool tracking = false;  // the thumb is being dragged: it is drawn at `track`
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

// ---- input on scroll bars -------------------------------------------------------

// The tracking loop's own timer, on the window whose bar is pressed.
constexpr UINT_PTR kRepeatTimer = 0xFFF0;
constexpr UINT kRepeatDelayMs = 400;
constexpr UINT kRepeatRateMs = 50;
constexpr int kMinThumb = 8;

// A bar along its length, in client coordinates of its window (a window's
// bars lie just beyond its client area; a SCROLLBAR control's bar is its
// client area): arrows at both ends, the thumb between.
struct BarLayout {
  int length = 0;
  int arrow = 0;
  bool hasThumb = false;
  int thumbStart = 0;
  int thumbLength = 0;
  int Travel() const { return length - 2 * arrow - thumbLength; }
};

bool IsVertical(HWND hwnd, int bar) {
  return bar == SB_VERT || (bar == SB_CTL && (GetWindowLongPtr(hwnd, GWL_STYLE) & SBS_VERT));
}

BarLayout LayoutOf(HWND hwnd, int bar, const Bar& b) {
  Rect client;
  GetClientRect(hwnd, &client);
  const bool vertical = IsVertical(hwnd, bar);
  BarLayout l;
  l.length = vertical ? client.Height() : client.Width();
  const int arrow = GetSystemMetrics(vertical ? SM_CYVSCROLL : SM_CXHSCROLL);
  l.arrow = std::min(arrow, l.length / 2);
  const int track = l.length - 2 * l.arrow;
  const std::int64_t range = std::int64_t{b.max} - b.min + 1;
  std::int64_t thumb = b.page ? track * std::int64_t{b.page} / range : arrow;
  thumb = std::max<std::int64_t>(thumb, kMinThumb);
  l.hasThumb = thumb < track && MaxPos(b) > b.min;
  if (l.hasThumb) {
    l.thumbLength = static_cast<int>(thumb);
    l.thumbStart = l.arrow + static_cast<int>((std::int64_t{b.pos} - b.min) * l.Travel() / (MaxPos(b) - b.min));
  }
  return l;
}

// The part at a point along the bar: a scroll code, SB_THUMBTRACK for the thumb.
WORD PartAt(const BarLayout& l, int at) {
  if (at < l.arrow) return SB_LINEUP;
  if (at >= l.length - l.arrow) return SB_LINEDOWN;
  if (!l.hasThumb) return at < l.length / 2 ? SB_PAGEUP : SB_PAGEDOWN;
  if (at < l.thumbStart) return SB_PAGEUP;
  if (at >= l.thumbStart + l.thumbLength) return SB_PAGEDOWN;
  return SB_THUMBTRACK;
}

// The position a thumb dragged to `thumbStart` stands for.
int PositionAt(const Bar& b, const BarLayout& l, int thumbStart) {
  const int travel = l.Travel();
  if (travel <= 0) return b.pos;
  const std::int64_t offset = std::clamp(thumbStart - l.arrow, 0, travel);
  return b.min + static_cast<int>((offset * (MaxPos(b) - b.min) + travel / 2) / travel);
}

bool IsPointerInput(UINT m) {
  return (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST && m != WM_MOUSEWHEEL && m != WM_MOUSEHWHEEL) ||
         (m >= WM_NCMOUSEMOVE && m <= WM_NCXBUTTONDBLCLK);
}

// The client point of pointer input: non-client input carries screen points.
Point ClientPointOf(const Msg& m) {
  Point p{GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)};
  if (m.message >= WM_NCMOUSEMOVE && m.message <= WM_NCXBUTTONDBLCLK) ScreenToClient(m.hwnd, &p);
  return p;
}

// The bar shows a change: a window's bar in the view's frame, a control's in
// its client area.
void ShowBar(HWND hwnd, int bar) {
  if (bar == SB_CTL) InvalidateRect(hwnd, nullptr, false);
  else CurrentBackend().FrameChanged(hwnd);
}

// A press on a bar at a client point of its window. A window's bar tells
// the window (lParam 0), a SCROLLBAR control its parent (lParam the control).
void TrackPress(HWND hwnd, int bar, Point pointer) {
  if (!BarOf(hwnd, bar, true)) return;
  const bool vertical = IsVertical(hwnd, bar);
  const UINT scrollMsg = vertical ? WM_VSCROLL : WM_HSCROLL;
  const HWND target = bar == SB_CTL ? GetParent(hwnd) : hwnd;
  const LPARAM from = bar == SB_CTL ? reinterpret_cast<LPARAM>(hwnd) : 0;
  auto tell = [&](WPARAM code) {
    if (IsWindow(target)) SendMessage(target, scrollMsg, code, from);
  };
  auto along = [vertical](Point p) { return vertical ? p.y : p.x; };
  const BarLayout start = LayoutOf(hwnd, bar, *BarOf(hwnd, bar, false));
  const WORD part = PartAt(start, along(pointer));
  const bool thumb = part == SB_THUMBTRACK;
  const int grab = along(pointer) - start.thumbStart;
  int trackPos = BarOf(hwnd, bar, false)->pos;
  if (thumb) {
    Bar* b = BarOf(hwnd, bar, false);
    b->track = trackPos;
    b->tracking = true;
  } else {
    tell(part);
  }

  SetCapture(hwnd);
  if (!thumb) SetTimer(hwnd, kRepeatTimer, kRepeatDelayMs, nullptr);
  Msg m;
  while (IsWindow(hwnd) && GetCapture() == hwnd && GetMessage(&m, nullptr, 0, 0) > 0) {
    if (m.hwnd == hwnd && IsPointerInput(m.message)) {
      pointer = ClientPointOf(m);
      if (m.message == WM_LBUTTONUP || m.message == WM_NCLBUTTONUP) break;
      if (thumb && (m.message == WM_MOUSEMOVE || m.message == WM_NCMOUSEMOVE)) {
        Bar* b = BarOf(hwnd, bar, false);
        const int pos = b ? PositionAt(*b, start, along(pointer) - grab) : trackPos;
        if (b && pos != trackPos) {
          trackPos = b->track = pos;
          ShowBar(hwnd, bar);
          tell(MAKEWPARAM(SB_THUMBTRACK, static_cast<WORD>(pos)));
        }
      }
      continue;
    }
    if (m.hwnd == hwnd && m.message == WM_TIMER && m.wParam == kRepeatTimer) {
      SetTimer(hwnd, kRepeatTimer, kRepeatRateMs, nullptr);
      // Paging stops once the thumb has reached the pointer.
      if (const Bar* b = BarOf(hwnd, bar, false); b && PartAt(LayoutOf(hwnd, bar, *b), along(pointer)) == part)
        tell(part);
      continue;
    }
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
  if (!IsWindow(hwnd)) return;
  if (Bar* b = BarOf(hwnd, bar, false)) b->tracking = false;
  ShowBar(hwnd, bar);
  KillTimer(hwnd, kRepeatTimer);
  if (GetCapture() == hwnd) ReleaseCapture();
  if (thumb) tell(MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(trackPos)));
  tell(SB_ENDSCROLL);
}

void PressWindowScrollBar(HWND hwnd, int bar, Point screen) {
  ScreenToClient(hwnd, &screen);
  TrackPress(hwnd, bar, screen);
}

// ---- pictures of window scroll bars -------------------------------------------------


// One bar drawn along its length into a width x height area at the DC's
// origin: arrows at both ends, the track and the thumb (where it is dragged
// to while it is dragged).
void DrawBar(Dc& dc, HWND hwnd, int bar, int width, int height) {
  const Bar* found = BarOf(hwnd, bar, false);
  Bar b = found ? *found : Bar{};
  if (b.tracking) b.pos = b.track;
  const bool vertical = IsVertical(hwnd, bar);
  const BarLayout l = LayoutOf(hwnd, bar, b);
  auto part = [vertical, width, height](int from, int to) {
    return vertical ? Rect{0, from, width, to} : Rect{from, 0, to, height};
  };
  ui::FillSolid(dc, Rect{0, 0, width, height}, GetSysColor(COLOR_SCROLLBAR));
  const bool enabled = MaxPos(b) > b.min && IsWindowEnabled(hwnd);
  for (const Rect& r : {part(0, l.arrow), part(l.length - l.arrow, l.length)}) {
    ui::FillSolid(dc, r, GetSysColor(COLOR_BTNFACE));
    ui::DrawEdge3d(dc, r, false);
  }
  ui::DrawArrow(dc, part(0, l.arrow), vertical ? 0 : 2, enabled);
  ui::DrawArrow(dc, part(l.length - l.arrow, l.length), vertical ? 1 : 3, enabled);
  if (l.hasThumb) {
    const Rect thumb = part(l.thumbStart, l.thumbStart + l.thumbLength);
    ui::FillSolid(dc, thumb, GetSysColor(COLOR_BTNFACE));
    ui::DrawEdge3d(dc, thumb, false);
  }
}

std::shared_ptr<Surface> PaintBar(HWND hwnd, int bar, int width, int height) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
  if (!bitmap) {
    DeleteDC(dc);
    return nullptr;
  }
  HGDIOBJ old = dc->SelectObject(bitmap);
  DrawBar(*dc, hwnd, bar, width, height);
  dc->SelectObject(old);
  DeleteDC(dc);
  std::shared_ptr<Surface> pixels = GetBitmapSurface(bitmap);
  DeleteObject(bitmap);
  return pixels;
}

std::vector<detail::FramePiece> PaintWindowScrollBars(HWND hwnd) {
  std::vector<detail::FramePiece> pieces;
  const DWORD style = static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE));
  Rect client, window;
  GetClientRect(hwnd, &client);
  GetWindowRect(hwnd, &window);
  Point origin{0, 0};
  ClientToScreen(hwnd, &origin);
  const int left = origin.x - window.left, top = origin.y - window.top;
  const int cw = client.Width(), ch = client.Height();
  const int vw = GetSystemMetrics(SM_CXVSCROLL), hh = GetSystemMetrics(SM_CYHSCROLL);
  if ((style & WS_VSCROLL) && ch > 0)
    pieces.push_back({Rect{left + cw, top, left + cw + vw, top + ch}, PaintBar(hwnd, SB_VERT, vw, ch)});
  if ((style & WS_HSCROLL) && cw > 0)
    pieces.push_back({Rect{left, top + ch, left + cw, top + ch + hh}, PaintBar(hwnd, SB_HORZ, cw, hh)});
  return pieces;
}

// The view shows a bar's new state.
void ShowBarChange(HWND hwnd, int bar, BOOL redraw) {
  if (redraw) ShowBar(hwnd, bar);
}

}  // namespace

namespace ui {

void DrawArrow(Dc& dc, const Rect& box, int direction, bool enabled) {
  const int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
  Point p[3];
  switch (direction) {
    case 0:
      p[0] = {cx - 4, cy + 2};
      p[1] = {cx + 4, cy + 2};
      p[2] = {cx, cy - 2};
      break;
    case 1:
      p[0] = {cx - 4, cy - 2};
      p[1] = {cx + 4, cy - 2};
      p[2] = {cx, cy + 2};
      break;
    case 2:
      p[0] = {cx + 2, cy - 4};
      p[1] = {cx + 2, cy + 4};
      p[2] = {cx - 2, cy};
      break;
    default:
      p[0] = {cx - 2, cy - 4};
      p[1] = {cx - 2, cy + 4};
      p[2] = {cx + 2, cy};
      break;
  }
  const COLORREF c = GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
  HBRUSH brush = CreateSolidBrush(c);
  HPEN pen = CreatePen(PS_SOLID, 1, c);
  HGDIOBJ oldBrush = dc.SelectObject(brush);
  HGDIOBJ oldPen = dc.SelectObject(pen);
  dc.Polygon(p, 3);
  dc.SelectObject(oldBrush);
  dc.SelectObject(oldPen);
  DeleteObject(brush);
  DeleteObject(pen);
}

void InstallScrollBarInput() {
  detail::SetScrollBarPress(PressWindowScrollBar);
  detail::SetFramePainter(PaintWindowScrollBars);
}

}  // namespace ui

int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO* info, BOOL redraw) {
  ui::InstallScrollBarInput();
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
  ShowBarChange(hwnd, bar, redraw);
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
  ui::InstallScrollBarInput();
  Bar* b = BarOf(hwnd, bar, true);
  if (!b) return 0;
  const int old = b->pos;
  b->pos = pos;
  Clamp(*b);
  if (redraw) InvalidateRect(hwnd, nullptr, false);
  ShowBarChange(hwnd, bar, redraw);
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
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (IsWindowEnabled(hwnd_)) TrackPress(hwnd_, SB_CTL, Point{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
      return 0;
    default:
      return Control::Proc(msg, wp, lp);
  }
}

void ScrollBar::Paint(Dc& dc, const Rect& client) { DrawBar(dc, hwnd_, SB_CTL, client.Width(), client.Height()); }

LRESULT ScrollBarProc(HWND h, UINT m, WPARAM w, LPARAM l) { return ControlProc<ScrollBar>(h, m, w, l); }

}  // namespace os::ui
