// "ToolbarWindow32": a row of buttons drawn from image lists, with check
// and check-group buttons, separators, wrapping (TBSTYLE_WRAPABLE) and
// tooltips (TBSTYLE_TOOLTIPS: the toolbar's parent answers
// TTN_GETDISPINFOW with the command id in idFrom). A click sends
// WM_COMMAND (command id, BN_CLICKED) to the parent.

#include "ui/standard_controls.h"

namespace os::ui {

namespace {
// Keeps the buttons in one ordered vector and derives positions from it on demand, so drawing, hit
// testing and tooltips share the same geometry. Messages address a button either by command id,
// resolved through IndexOf, or by its index. Mouse clicks and view events both end in UserClick,
// which updates the check state and then notifies the parent. A change that can move buttons must
// go through Layout, which refreshes the tooltip's rectangles and redraws; other changes need only
// Changed.
constexpr int kSeparatorWidth = 8;
// Upper limit for the vector, tested before a batch is inserted.
constexpr std::size_t kMaxButtons = 4096;
}  // namespace

Toolbar::Toolbar(HWND hwnd, const CREATESTRUCT& cs) : Control(hwnd, cs) {}

// Separators are skipped, so one that shares a command id with a button is never found. With
// duplicate ids the first button wins; an unknown id gives -1.
int Toolbar::IndexOf(int command) const {
  for (std::size_t i = 0; i < buttons.size(); ++i)
    if (buttons[i].command == command && !(buttons[i].style & TBSTYLE_SEP)) return static_cast<int>(i);
  return -1;
}

// Walks the row from the first button on each call, as nothing is cached. Hidden buttons take no
// room and yield an empty rectangle, as does an index out of range.
Rect Toolbar::ButtonRect(int index) const {
  Rect client;
  GetClientRect(hwnd_, &client);
  int x = indent_, y = 2;
  const bool wrap = (Style() & TBSTYLE_WRAPABLE) != 0;
  for (int i = 0; i < static_cast<int>(buttons.size()); ++i) {
    const ToolbarButton& b = buttons[static_cast<std::size_t>(i)];
    if (b.state & TBSTATE_HIDDEN) {
      if (i == index) return Rect{};
      continue;
    }
    const int w = (b.style & TBSTYLE_SEP) ? kSeparatorWidth : buttonWidth_;
    // The test x > indent_ keeps a button wider than the client from wrapping endlessly onto new
    // rows. With indent 0, width 23 and a client of 50, two buttons end at 46; the third would end
    // at 69 and starts the next row.
    if (wrap && x > indent_ && x + w > client.right) {
      x = indent_;
      y += buttonHeight_;
    }
    if (i == index) return Rect{x, y, x + w, y + buttonHeight_};
    x += w;
  }
  return Rect{};
}

// Right and bottom edges are exclusive, so neighbouring buttons never both match. A separator can
// be returned; UserClick is what turns it away.
int Toolbar::ButtonAt(Point p) const {
  for (int i = 0; i < static_cast<int>(buttons.size()); ++i) {
    const Rect r = ButtonRect(i);
    if (!r.IsEmpty() && p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom) return i;
  }
  return -1;
}

// The index must be valid. The tool is keyed by command id and registered with the toolbar as its
// window, so the text callback arrives in this control's WM_NOTIFY.
void Toolbar::AddTool(int index) {
  if (!tooltip_ || buttons[static_cast<std::size_t>(index)].style & TBSTYLE_SEP) return;
  TOOLINFO info;
  info.hwnd = hwnd_;
  info.uId = static_cast<UINT_PTR>(buttons[static_cast<std::size_t>(index)].command);
  info.rect = ButtonRect(index);
  info.lpszText = LPSTR_TEXTCALLBACK;
  SendMessage(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
}

// Hidden buttons pass an empty rectangle here, which leaves their tooltips no area to appear over.
void Toolbar::Layout() {
  if (tooltip_) {
    for (int i = 0; i < static_cast<int>(buttons.size()); ++i) {
      TOOLINFO info;
      info.hwnd = hwnd_;
      info.uId = static_cast<UINT_PTR>(buttons[static_cast<std::size_t>(i)].command);
      info.rect = ButtonRect(i);
      SendMessage(tooltip_, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&info));
    }
  }
  Changed();
}

// Accepts -1 from IndexOf and ButtonAt and ignores it, along with separators and disabled or
// hidden buttons.
void Toolbar::UserClick(int index) {
  if (index < 0 || index >= static_cast<int>(buttons.size())) return;
  ToolbarButton& b = buttons[static_cast<std::size_t>(index)];
  if ((b.style & TBSTYLE_SEP) || !(b.state & TBSTATE_ENABLED) || (b.state & TBSTATE_HIDDEN)) return;
  // TBSTYLE_CHECKGROUP combines two style bits, so it is compared whole; testing for any bit would
  // also catch plain check buttons.
  if ((b.style & TBSTYLE_CHECKGROUP) == TBSTYLE_CHECKGROUP) {
    // The buttons of a group are the adjacent check-group buttons.
    int first = index, last = index;
    while (first > 0 && (buttons[static_cast<std::size_t>(first - 1)].style & TBSTYLE_CHECKGROUP) == TBSTYLE_CHECKGROUP) --first;
    while (last + 1 < static_cast<int>(buttons.size()) && (buttons[static_cast<std::size_t>(last + 1)].style & TBSTYLE_CHECKGROUP) == TBSTYLE_CHECKGROUP) ++last;
    // The whole run is cleared before the clicked button is set, so clicking the checked one
    // leaves it checked. If buttons 1 to 3 are a group and 4 is a separator, clicking 2 clears 1
    // to 3 and checks 2.
    for (int i = first; i <= last; ++i) buttons[static_cast<std::size_t>(i)].state &= static_cast<BYTE>(~TBSTATE_CHECKED);
    buttons[static_cast<std::size_t>(index)].state |= TBSTATE_CHECKED;
  } else if (b.style & TBSTYLE_CHECK) {
    b.state ^= TBSTATE_CHECKED;
  }
  // The parent may change or destroy the toolbar while handling the command, so the id is copied
  // first and nothing touches a member after the send.
  const int command = buttons[static_cast<std::size_t>(index)].command;
  Changed();
  if (HWND parent = Parent()) SendMessage(parent, WM_COMMAND, MAKEWPARAM(command, BN_CLICKED), reinterpret_cast<LPARAM>(hwnd_));
}

LRESULT Toolbar::Proc(UINT msg, WPARAM wp, LPARAM lp) {
  const auto byCommand = [this](WPARAM cmd) -> ToolbarButton* {
    const int i = IndexOf(static_cast<int>(cmd));
    return i >= 0 ? &buttons[static_cast<std::size_t>(i)] : nullptr;
  };
  // Sets or clears one state bit without sending a command. Only hiding shifts other buttons, so
  // only that needs Layout. An unknown command returns false.
  const auto setState = [this, &byCommand](WPARAM cmd, BYTE bit, bool on) -> LRESULT {
    ToolbarButton* b = byCommand(cmd);
    if (!b) return false;
    b->state = on ? static_cast<BYTE>(b->state | bit) : static_cast<BYTE>(b->state & ~bit);
    if (bit == TBSTATE_HIDDEN) Layout();
    else Changed();
    return true;
  };
  switch (msg) {
    case WM_CREATE:
      if (Style() & TBSTYLE_TOOLTIPS) {
        // The style is looked at only here, so setting TBSTYLE_TOOLTIPS later creates no tooltip.
        tooltip_ = CreateWindowEx(WS_EX_TOPMOST, TOOLTIPS_CLASS, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                                  CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr, nullptr, nullptr);
      }
      return 0;
    case WM_NOTIFY: {
      // The tooltip asks the toolbar; the toolbar's parent answers.
      auto* hdr = reinterpret_cast<NMHDR*>(lp);
      if (hdr && hdr->hwndFrom == tooltip_)
        if (HWND parent = Parent()) return SendMessage(parent, WM_NOTIFY, wp, lp);
      return 0;
    }
    case TB_BUTTONSTRUCTSIZE: return 0;
    case TB_ADDBUTTONSW:
    case TB_INSERTBUTTONW: {
      const auto* table = reinterpret_cast<const TBBUTTON*>(lp);
      if (!table) return false;
      // For adding, wParam is the number of entries in the table; for inserting, it is the
      // position and the table holds one entry.
      const std::size_t count = msg == TB_ADDBUTTONSW ? static_cast<std::size_t>(wp) : 1;
      // The batch is refused as a whole: with 4090 buttons, six more fit and seven are turned
      // down.
      if (buttons.size() + count > kMaxButtons) return false;
      // An insert position past the end appends.
      std::size_t at = msg == TB_ADDBUTTONSW ? buttons.size() : std::min<std::size_t>(wp, buttons.size());
      for (std::size_t i = 0; i < count; ++i, ++at) {
        ToolbarButton b;
        b.image = table[i].iBitmap;
        b.command = table[i].idCommand;
        b.state = table[i].fsState;
        b.style = table[i].fsStyle;
        b.data = table[i].dwData;
        // Only values above 0xFFFF are taken as string pointers. The value -1 means no text and
        // needs its own test, since it becomes a huge number once cast to unsigned.
        if (table[i].iString != 0 && table[i].iString != -1 && static_cast<std::uintptr_t>(table[i].iString) > 0xFFFF)
          b.text = reinterpret_cast<const char16_t*>(table[i].iString);
        buttons.insert(buttons.begin() + static_cast<std::ptrdiff_t>(at), std::move(b));
        AddTool(static_cast<int>(at));
      }
      // Inserting in the middle moves the buttons behind, so their tool rectangles are renewed
      // once the batch is in.
      Layout();
      return true;
    }
    case TB_DELETEBUTTON: {
      if (wp >= buttons.size()) return false;
      // The tool must go before the erase, because its id is read from the button's entry.
      if (tooltip_) {
        TOOLINFO info;
        info.hwnd = hwnd_;
        info.uId = static_cast<UINT_PTR>(buttons[wp].command);
        SendMessage(tooltip_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&info));
      }
      buttons.erase(buttons.begin() + static_cast<std::ptrdiff_t>(wp));
      Layout();
      return true;
    }
    case TB_BUTTONCOUNT: return static_cast<LRESULT>(buttons.size());
    case TB_GETBUTTON: {
      auto* out = reinterpret_cast<TBBUTTON*>(lp);
      if (!out || wp >= buttons.size()) return false;
      const ToolbarButton& b = buttons[wp];
      *out = TBBUTTON{};
      out->iBitmap = b.image;
      out->idCommand = b.command;
      out->fsState = b.state;
      out->fsStyle = b.style;
      out->dwData = b.data;
      // The pointer leads into the toolbar's own text, so the caller must copy it before the
      // buttons change.
      out->iString = b.text.empty() ? -1 : reinterpret_cast<INT_PTR>(b.text.c_str());
      return true;
    }
    case TB_COMMANDTOINDEX: return IndexOf(static_cast<int>(wp));
    case TB_ENABLEBUTTON: return setState(wp, TBSTATE_ENABLED, LOWORD(static_cast<std::uint64_t>(lp)) != 0);
    case TB_CHECKBUTTON: return setState(wp, TBSTATE_CHECKED, LOWORD(static_cast<std::uint64_t>(lp)) != 0);
    case TB_PRESSBUTTON: return setState(wp, TBSTATE_PRESSED, LOWORD(static_cast<std::uint64_t>(lp)) != 0);
    case TB_HIDEBUTTON: return setState(wp, TBSTATE_HIDDEN, LOWORD(static_cast<std::uint64_t>(lp)) != 0);
    // These four queries return 0 for an unknown command as well as for a cleared bit; TB_GETSTATE
    // tells them apart with -1.
    case TB_ISBUTTONENABLED: { ToolbarButton* b = byCommand(wp); return b && (b->state & TBSTATE_ENABLED); }
    case TB_ISBUTTONCHECKED: { ToolbarButton* b = byCommand(wp); return b && (b->state & TBSTATE_CHECKED); }
    case TB_ISBUTTONPRESSED: { ToolbarButton* b = byCommand(wp); return b && (b->state & TBSTATE_PRESSED); }
    case TB_ISBUTTONHIDDEN: { ToolbarButton* b = byCommand(wp); return b && (b->state & TBSTATE_HIDDEN); }
    case TB_SETSTATE: {
      ToolbarButton* b = byCommand(wp);
      if (!b) return false;
      // Replaces every bit, so a value without TBSTATE_ENABLED disables the button. Visibility may
      // change too, hence the Layout.
      b->state = static_cast<BYTE>(LOWORD(static_cast<std::uint64_t>(lp)));
      Layout();
      return true;
    }
    case TB_GETSTATE: { ToolbarButton* b = byCommand(wp); return b ? b->state : -1; }
    case TB_GETITEMRECT: {
      auto* r = reinterpret_cast<Rect*>(lp);
      // wParam is an index here, not a command id. A hidden button still succeeds, with an empty
      // rectangle.
      if (!r || wp >= buttons.size()) return false;
      *r = ButtonRect(static_cast<int>(wp));
      return true;
    }
    case TB_SETBUTTONSIZE:
      buttonWidth_ = std::max(1, static_cast<int>(LOWORD(static_cast<std::uint64_t>(lp))));
      // At least 1, because TB_AUTOSIZE divides by the height.
      buttonHeight_ = std::max(1, static_cast<int>(HIWORD(static_cast<std::uint64_t>(lp))));
      Layout();
      return true;
    case TB_GETBUTTONSIZE: return MAKELPARAM(buttonWidth_, buttonHeight_);
    case TB_SETBITMAPSIZE:
      bitmapWidth_ = LOWORD(static_cast<std::uint64_t>(lp));
      bitmapHeight_ = HIWORD(static_cast<std::uint64_t>(lp));
      return true;
    case TB_SETINDENT: indent_ = static_cast<int>(wp); Layout(); return true;
    case TB_SETIMAGELIST: {
      // The previous list is handed back and not destroyed here.
      const auto old = reinterpret_cast<LRESULT>(images_);
      images_ = reinterpret_cast<HIMAGELIST>(lp);
      Changed();
      return old;
    }
    case TB_GETIMAGELIST: return reinterpret_cast<LRESULT>(images_);
    case TB_SETDISABLEDIMAGELIST: {
      const auto old = reinterpret_cast<LRESULT>(disabledImages_);
      disabledImages_ = reinterpret_cast<HIMAGELIST>(lp);
      Changed();
      return old;
    }
    case TB_GETDISABLEDIMAGELIST: return reinterpret_cast<LRESULT>(disabledImages_);
    case TB_GETTOOLTIPS: return reinterpret_cast<LRESULT>(tooltip_);
    case TB_SETTOOLTIPS: tooltip_ = reinterpret_cast<HWND>(wp); return 0;
    case TB_AUTOSIZE: {
      // The bar takes its parent's width and the height of its rows.
      HWND parent = Parent();
      Rect pr;
      if (!parent || !GetClientRect(parent, &pr)) return 0;
      int rows = 1;
      // Rows are counted from the button tops: with height 22, top 2 is row 1 and top 24 gives 22
      // / 22 + 1 = 2, so the bar becomes 2 * 22 + 6 = 50 high. Hidden buttons report top 0 and
      // cannot lower the count below 1.
      for (int i = 0; i < static_cast<int>(buttons.size()); ++i) rows = std::max(rows, (ButtonRect(i).top - 2) / buttonHeight_ + 1);
      if (!(Style() & CCS_NORESIZE)) MoveWindow(hwnd_, 0, 0, pr.Width(), rows * buttonHeight_ + 6, true);
      Layout();
      return 0;
    }
    case TB_HITTEST: {
      const auto* p = reinterpret_cast<const Point*>(lp);
      return p ? ButtonAt(*p) : -1;
    }
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP: {
      if (tooltip_) {
        Msg m;
        m.hwnd = hwnd_;
        m.message = msg;
        m.wParam = wp;
        m.lParam = lp;
        SendMessage(tooltip_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&m));
      }
      // The signed macros matter: during capture the pointer may lie left of or above the bar,
      // giving negative coordinates.
      const int at = ButtonAt(Point{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
      if (msg == WM_LBUTTONDOWN) {
        pressed_ = at;
        // Capture brings the button-up here even if the pointer has left the toolbar; otherwise
        // pressed_ would stay set.
        if (at >= 0) SetCapture(hwnd_);
        InvalidateRect(hwnd_, nullptr, false);
      } else if (msg == WM_LBUTTONUP && pressed_ >= 0) {
        const int was = pressed_;
        // The press is cleared and capture released before the click is reported, so the parent's
        // handler, which may open a dialog, does not run with the mouse still held.
        pressed_ = -1;
        ReleaseCapture();
        // The owner may destroy the toolbar in the click's command: then only
        // the copy of the handle is read.
        const HWND self = hwnd_;
        // Releasing over another button or outside cancels the click.
        if (at == was) UserClick(at);
        if (!IsWindow(self)) return 0;
        InvalidateRect(self, nullptr, false);
      }
      return 0;
    }
    case WM_SIZE:
      // Without wrapping, positions do not depend on the width.
      if (Style() & TBSTYLE_WRAPABLE) Layout();
      return 0;
    case WM_DESTROY:
      // This destroys whichever tooltip is current, including one set by TB_SETTOOLTIPS. It may
      // already be gone, hence the IsWindow test.
      if (IsWindow(tooltip_)) DestroyWindow(tooltip_);
      tooltip_ = nullptr;
      return 0;
    default:
      return Control::Proc(msg, wp, lp);
  }
}

// The value is a command id; an unknown one becomes -1 and is ignored.
void Toolbar::OnViewInput(ViewEvent e, LPARAM value) {
  if (e == ViewEvent::Clicked) UserClick(IndexOf(static_cast<int>(value)));
}

void Toolbar::Paint(Dc& dc, const Rect& client) {
  FillSolid(dc, client, GetSysColor(COLOR_BTNFACE));
  for (int i = 0; i < static_cast<int>(buttons.size()); ++i) {
    const ToolbarButton& b = buttons[static_cast<std::size_t>(i)];
    const Rect r = ButtonRect(i);
    if (r.IsEmpty()) continue;
    if (b.style & TBSTYLE_SEP) {
      // A two-pixel line near the middle of the eight-pixel slot, from 3 to 5.
      DrawEdge3d(dc, Rect{r.left + 3, r.top + 2, r.left + 5, r.bottom - 2}, true);
      continue;
    }
    const bool enabled = (b.state & TBSTATE_ENABLED) != 0;
    if ((b.state & (TBSTATE_CHECKED | TBSTATE_PRESSED)) || pressed_ == i) DrawEdge3d(dc, r, true);
    // Without a list for disabled buttons, they are drawn with the normal images.
    HIMAGELIST list = !enabled && disabledImages_ ? disabledImages_ : images_;
    int cx = bitmapWidth_, cy = bitmapHeight_;
    // The list's own image size takes the place of the TB_SETBITMAPSIZE values, and the image is
    // centred with it: 16 in a button 24 wide starts 4 from the left.
    ImageList_GetIconSize(list, &cx, &cy);
    if (list) ImageList_Draw(list, b.image, &dc, r.left + (r.Width() - cx) / 2, r.top + (r.Height() - cy) / 2, ILD_TRANSPARENT);
  }
}

LRESULT ToolbarProc(HWND h, UINT m, WPARAM w, LPARAM l) { return ControlProc<Toolbar>(h, m, w, l); }

}  // namespace os::ui
