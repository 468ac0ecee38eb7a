// "msctls_updown32": two arrows that step a position through a range (the
// range may run downwards, as the default 100..0 does), optionally writing
// it into a buddy window's text (UDS_SETBUDDYINT) and wrapping (UDS_WRAP).

#include <string>

#include "ui/standard_controls.h"

namespace os::ui {

UpDown::UpDown(HWND hwnd, const CREATESTRUCT& cs) : Control(hwnd, cs) {}

// Called on every SetPos, so it rechecks the buddy each time: the window may have been destroyed
// since it was attached.
void UpDown::UpdateBuddy() {
  if (!(Style() & UDS_SETBUDDYINT) || !IsWindow(buddy_)) return;
  std::string digits = std::to_string(pos_);
  // Commas go in from the right so that earlier insertions don't shift the later indexes. The
  // lower bound skips a minus sign: -123456 gets a comma at index 4, then i is 1 and the loop
  // stops, giving "-123,456" and not "-,123,456".
  if (!(Style() & UDS_NOTHOUSANDS) && std::abs(pos_) >= 1000)
    for (int i = static_cast<int>(digits.size()) - 3; i > (pos_ < 0 ? 1 : 0); i -= 3) digits.insert(static_cast<std::size_t>(i), ",");
  SetWindowText(buddy_, std::u16string(digits.begin(), digits.end()).c_str());
}

// The ends are sorted first because std::clamp needs lo <= hi, while min_ may exceed max_.
void UpDown::SetPos(int pos) {
  const int lo = std::min(min_, max_), hi = std::max(min_, max_);
  pos_ = std::clamp(pos, lo, hi);
  UpdateBuddy();
  Changed();
}

void UpDown::AttachBuddy(HWND buddy) {
  // A handle that is not a live window detaches the current buddy.
  buddy_ = IsWindow(buddy) ? buddy : nullptr;
  if (!buddy_ || !(Style() & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT))) return;
  // An aligned up-down sits against its buddy, which gives up the room.
  Rect b;
  GetWindowRect(buddy_, &b);
  Point origin{b.left, b.top};
  // GetWindowRect gives screen coordinates, but MoveWindow places a child relative to its parent's
  // client area.
  ScreenToClient(GetParent(buddy_), &origin);
  Rect own;
  GetClientRect(hwnd_, &own);
  const int w = own.Width() > 0 ? own.Width() : 16;
  if (Style() & UDS_ALIGNRIGHT) {
    MoveWindow(buddy_, origin.x, origin.y, b.Width() - w, b.Height(), true);
    // b still holds the buddy's size from before it was narrowed, so this lands on its old right
    // edge.
    MoveWindow(hwnd_, origin.x + b.Width() - w, origin.y, w, b.Height(), true);
  } else {
    MoveWindow(buddy_, origin.x + w, origin.y, b.Width() - w, b.Height(), true);
    MoveWindow(hwnd_, origin.x, origin.y, w, b.Height(), true);
  }
}

void UpDown::UserStep(int delta) {
  if (!IsWindowEnabled(hwnd_) || delta == 0) return;
  // The arrow pointing up (or right) moves towards max_.
  const int step = max_ >= min_ ? delta : -delta;
  NMUPDOWN nm;
  nm.iPos = pos_;
  nm.iDelta = step;
  // A nonzero reply from the parent cancels the step. The delta is read back from nm below, so a
  // handler may also change it.
  if (Notify(nm.hdr, UDN_DELTAPOS)) return;
  const int lo = std::min(min_, max_), hi = std::max(min_, max_);
  int next = pos_ + nm.iDelta;
  // Wrapping drops the overshoot: in 0..10 with UDS_WRAP, 9 plus 3 lands on 0, not 1.
  if (next > hi) next = (Style() & UDS_WRAP) ? lo : hi;
  if (next < lo) next = (Style() & UDS_WRAP) ? hi : lo;
  SetPos(next);
  // Sent after SetPos so the parent sees the new position. The message carries only its low 16
  // bits.
  if (HWND parent = Parent())
    SendMessage(parent, (Style() & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, pos_),
                reinterpret_cast<LPARAM>(hwnd_));
}

LRESULT UpDown::Proc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CREATE:
      if (Style() & UDS_AUTOBUDDY) {
        // The buddy is the sibling made just before the control.
        const std::vector<HWND> siblings = ChildrenInOrder(Parent());
        // Starts at 1 because the first sibling has none before it.
        for (std::size_t i = 1; i < siblings.size(); ++i)
          if (siblings[i] == hwnd_) AttachBuddy(siblings[i - 1]);
      }
      return 0;
    case UDM_SETRANGE:
      // The maximum is in the low word and the minimum in the high one. The int16_t casts keep the
      // sign, so 0xFFFF reads as -1.
      max_ = static_cast<std::int16_t>(LOWORD(static_cast<std::uint64_t>(lp)));
      min_ = static_cast<std::int16_t>(HIWORD(static_cast<std::uint64_t>(lp)));
      // Clamps the current position into the new range: 50 becomes 10 under 0..10.
      SetPos(pos_);
      return 0;
    case UDM_SETRANGE32:
      min_ = static_cast<int>(static_cast<std::int32_t>(wp));
      max_ = static_cast<int>(static_cast<std::int32_t>(lp));
      SetPos(pos_);
      return 0;
    case UDM_GETRANGE: return MAKELPARAM(max_, min_);
    case UDM_GETRANGE32:
      if (auto* p = reinterpret_cast<int*>(wp)) *p = min_;
      if (auto* p = reinterpret_cast<int*>(lp)) *p = max_;
      return 0;
    case UDM_SETPOS:
    case UDM_SETPOS32: {
      // Saved first because the reply is the previous position.
      const int old = pos_;
      SetPos(msg == UDM_SETPOS ? static_cast<std::int16_t>(LOWORD(static_cast<std::uint64_t>(lp))) : static_cast<int>(static_cast<std::int32_t>(lp)));
      return old;
    }
    case UDM_GETPOS: return MAKELPARAM(pos_, 0);
    case UDM_GETPOS32:
      // The optional flag reports an error, so false means success.
      if (auto* p = reinterpret_cast<BOOL*>(lp)) *p = false;
      return pos_;
    case UDM_SETBUDDY: {
      const HWND old = buddy_;
      AttachBuddy(reinterpret_cast<HWND>(wp));
      return reinterpret_cast<LRESULT>(old);
    }
    case UDM_GETBUDDY: return reinterpret_cast<LRESULT>(buddy_);
    case WM_LBUTTONDOWN: {
      Rect r;
      GetClientRect(hwnd_, &r);
      const bool first = (Style() & UDS_HORZ) ? GET_X_LPARAM(lp) < r.Width() / 2 : GET_Y_LPARAM(lp) < r.Height() / 2;
      // The upper (or right) half steps up.
      UserStep((Style() & UDS_HORZ) ? (first ? -1 : 1) : (first ? 1 : -1));
      return 0;
    }
    default:
      return Control::Proc(msg, wp, lp);
  }
}

void UpDown::OnViewInput(ViewEvent e, LPARAM value) {
  // Takes the same path as a mouse click, including the parent's veto.
  if (e == ViewEvent::Step) UserStep(static_cast<int>(value));
}

void UpDown::Paint(Dc& dc, const Rect& client) {
  Rect a = client, b = client;
  // Both halves share one edge; a width of 17 splits into 8 and 9, matching the hit test in
  // WM_LBUTTONDOWN.
  if (Style() & UDS_HORZ) a.right = b.left = client.left + client.Width() / 2;
  else a.bottom = b.top = client.top + client.Height() / 2;
  for (const Rect& r : {a, b}) {
    FillSolid(dc, r, GetSysColor(COLOR_BTNFACE));
    DrawEdge3d(dc, r, false);
  }
}

LRESULT UpDownProc(HWND h, UINT m, WPARAM w, LPARAM l) { return ControlProc<UpDown>(h, m, w, l); }

}  // namespace os::ui
