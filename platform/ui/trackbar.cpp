// "msctls_trackbar32": a thumb on a channel between a minimum and a
// maximum. Setting the position in code sends nothing; the user's moves send
// WM_HSCROLL (WM_VSCROLL for TBS_VERT) with the TB_ codes to the parent and
// end with NM_RELEASEDCAPTURE.

#include "ui/standard_controls.h"

namespace os::ui {

Trackbar::Trackbar(HWND hwnd, const CREATESTRUCT& cs) : Control(hwnd, cs) {}

// Only the two thumb codes carry the position, in the high word, so it is cut to 16 bits there; a
// parent with a larger range has to ask with TBM_GETPOS. The window handle in lParam tells the
// parent which control is speaking.
void Trackbar::Scroll(WORD code) {
  const HWND parent = Parent();
  if (!parent) return;
  const WPARAM wp = (code == TB_THUMBTRACK || code == TB_THUMBPOSITION) ? MAKEWPARAM(code, pos_) : code;
  SendMessage(parent, Vertical() ? WM_VSCROLL : WM_HSCROLL, wp, reinterpret_cast<LPARAM>(hwnd_));
}

// Keys, clicks and view input all end here. A move that clamps to the current position, or one in
// a disabled window, sends nothing. Any other is reported as a whole drag in one go, with pos_
// already updated so that TBM_GETPOS gives the new value.
void Trackbar::UserSetPos(int pos) {
  const int next = Clamp(pos);
  if (next == pos_ || !IsWindowEnabled(hwnd_)) return;
  pos_ = next;
  Changed();
  Scroll(TB_THUMBTRACK);
  Scroll(TB_THUMBPOSITION);
  Scroll(TB_ENDTRACK);
  NMHDR hdr;
  Notify(hdr, NM_RELEASEDCAPTURE);
}

LRESULT Trackbar::Proc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case TBM_GETPOS: return pos_;
    case TBM_GETRANGEMIN: return min_;
    case TBM_GETRANGEMAX: return max_;
    case TBM_SETPOS:
      pos_ = Clamp(static_cast<int>(static_cast<std::int32_t>(lp)));
      Changed();
      return 0;
    case TBM_SETRANGE:
      // Both words are signed, so a low word of 0xFFF6 sets a minimum of -10.
      min_ = static_cast<std::int16_t>(LOWORD(static_cast<std::uint64_t>(lp)));
      max_ = static_cast<std::int16_t>(HIWORD(static_cast<std::uint64_t>(lp)));
      // The position is pulled into the new range without telling the parent, as this is a change
      // made in code.
      pos_ = Clamp(pos_);
      Changed();
      return 0;
    case TBM_SETRANGEMIN:
    case TBM_SETRANGEMAX:
      (msg == TBM_SETRANGEMIN ? min_ : max_) = static_cast<int>(static_cast<std::int32_t>(lp));
      pos_ = Clamp(pos_);
      Changed();
      return 0;
    case TBM_SETPAGESIZE: { const int old = page_; page_ = static_cast<int>(lp); return old; }
    case TBM_GETPAGESIZE: return page_;
    case TBM_SETLINESIZE: { const int old = line_; line_ = static_cast<int>(lp); return old; }
    case TBM_GETLINESIZE: return line_;
    case TBM_SETTICFREQ: return 0;
    case WM_KEYDOWN: {
      int next = pos_;
      switch (wp) {
        case VK_LEFT: case VK_UP: next -= line_; break;
        case VK_RIGHT: case VK_DOWN: next += line_; break;
        case VK_PRIOR: next -= page_; break;
        case VK_NEXT: next += page_; break;
        case VK_HOME: next = min_; break;
        case VK_END: next = max_; break;
        default: return 0;
      }
      UserSetPos(next);
      return 0;
    }
    case WM_LBUTTONDOWN: {
      SetFocus(hwnd_);
      Rect r;
      GetClientRect(hwnd_, &r);
      // The channel starts 6 pixels in from either end, as in Paint. With a width of 112 the
      // extent is 100; for a range of 0 to 10, a click at 52 gives (46 * 10 + 50) / 100 = 5, half
      // the extent being added to round. Clicks beyond the channel are clamped by UserSetPos.
      const int extent = std::max(1, (Vertical() ? r.Height() : r.Width()) - 12);
      const int at = (Vertical() ? GET_Y_LPARAM(lp) : GET_X_LPARAM(lp)) - 6;
      UserSetPos(min_ + (at * (max_ - min_) + extent / 2) / extent);
      return 0;
    }
    default:
      return Control::Proc(msg, wp, lp);
  }
}

void Trackbar::OnViewInput(ViewEvent e, LPARAM value) {
  if (e == ViewEvent::Position) UserSetPos(static_cast<int>(value));
  else if (e == ViewEvent::Focused && GetFocus() != hwnd_) SetFocus(hwnd_);
}

void Trackbar::Paint(Dc& dc, const Rect& client) {
  // At least 1, so that an empty range draws the thumb at the start and does not divide by zero.
  const int span = std::max(1, max_ - min_);
  if (Vertical()) {
    const int cx = client.Width() / 2;
    DrawEdge3d(dc, Rect{cx - 2, client.top + 6, cx + 2, client.bottom - 6}, true);
    const int y = client.top + 6 + ((client.Height() - 12) * (pos_ - min_)) / span;
    const Rect thumb{cx - 8, y - 4, cx + 8, y + 4};
    FillSolid(dc, thumb, GetSysColor(COLOR_BTNFACE));
    DrawEdge3d(dc, thumb, false);
  } else {
    const int cy = client.Height() / 2;
    DrawEdge3d(dc, Rect{client.left + 6, cy - 2, client.right - 6, cy + 2}, true);
    const int x = client.left + 6 + ((client.Width() - 12) * (pos_ - min_)) / span;
    const Rect thumb{x - 4, cy - 8, x + 4, cy + 8};
    FillSolid(dc, thumb, GetSysColor(COLOR_BTNFACE));
    DrawEdge3d(dc, thumb, false);
  }
}

LRESULT TrackbarProc(HWND h, UINT m, WPARAM w, LPARAM l) { return ControlProc<Trackbar>(h, m, w, l); }

}  // namespace os::ui
