// "BUTTON": push and default push buttons, check boxes (two and three
// states, automatic or not), radio buttons, group boxes and owner-drawn
// buttons. Automatic check boxes and radio buttons change their state before
// BN_CLICKED goes to the parent; BM_SETCHECK changes it without notifying.

#include "ui/standard_controls.h"

namespace os::ui {

Button::Button(HWND hwnd, const CREATESTRUCT& cs) : Control(hwnd, cs) {}

DWORD Button::Kind() const { return Style() & BS_TYPEMASK; }

bool Button::IsCheckKind() const {
  switch (Kind()) {
    case BS_CHECKBOX: case BS_AUTOCHECKBOX: case BS_3STATE: case BS_AUTO3STATE:
    case BS_RADIOBUTTON: case BS_AUTORADIOBUTTON:
      return true;
    default:
      return false;
  }
}

bool Button::IsRadio() const { return Kind() == BS_RADIOBUTTON || Kind() == BS_AUTORADIOBUTTON; }
bool Button::IsPush() const { return Kind() == BS_PUSHBUTTON || Kind() == BS_DEFPUSHBUTTON; }

void Button::SetCheck(UINT state) {
  if (!IsCheckKind()) return;
  const UINT next = (Kind() == BS_3STATE || Kind() == BS_AUTO3STATE) ? std::min(state, BST_INDETERMINATE)
                                                                      : (state ? BST_CHECKED : BST_UNCHECKED);
  if (next == check_) return;
  check_ = next;
  Changed();
}

void Button::Click() {
  if (!IsWindowEnabled(hwnd_) || Kind() == BS_GROUPBOX) return;
  switch (Kind()) {
    case BS_AUTOCHECKBOX: SetCheck(check_ == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED); break;
    case BS_AUTO3STATE: SetCheck((check_ + 1) % 3); break;
    case BS_AUTORADIOBUTTON:
      for (HWND other : GroupOf(hwnd_))
        if (Button* b = FindControlAs<Button>(other); b && b != this && b->Kind() == BS_AUTORADIOBUTTON)
          b->SetCheck(BST_UNCHECKED);
      SetCheck(BST_CHECKED);
      break;
    default:
      break;
  }
  Command(BN_CLICKED);
}

void Button::SetPushed(bool pushed) {
  if (pushed_ == pushed) return;
  pushed_ = pushed;
  if (IsWindow(hwnd_)) InvalidateRect(hwnd_, nullptr, false);
}

LRESULT Button::DialogCode() const {
  switch (Kind()) {
    case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_PUSHBUTTON: case BS_OWNERDRAW: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_RADIOBUTTON: case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case BS_GROUPBOX: return DLGC_STATIC;
    default: return DLGC_BUTTON;
  }
}

LRESULT Button::Proc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case BM_GETCHECK: return check_;
    case BM_SETCHECK: SetCheck(static_cast<UINT>(wp)); return 0;
    case BM_GETSTATE: return check_ | (pushed_ ? BST_PUSHED : 0) | (GetFocus() == hwnd_ ? BST_FOCUS : 0);
    case BM_SETSTATE: SetPushed(wp != 0); return 0;
    case BM_SETSTYLE: {
      const DWORD style = (Style() & ~0xFFFFu) | LOWORD(wp);
      SetWindowLongPtr(hwnd_, GWL_STYLE, static_cast<LONG_PTR>(style));
      if (LOWORD(static_cast<std::uint64_t>(lp))) Changed();
      else if (view) view->Sync();
      return 0;
    }
    case BM_CLICK: Click(); return 0;
    case WM_NCHITTEST:
      // A group box frames its controls and leaves the mouse to them and to
      // the dialog beneath.
      if (Kind() == BS_GROUPBOX) return HTTRANSPARENT;
      return Control::Proc(msg, wp, lp);
    case BM_SETIMAGE: {
      const LRESULT old = reinterpret_cast<LRESULT>(image_);
      image_ = reinterpret_cast<HANDLE>(lp);
      Changed();
      return old;
    }
    case BM_GETIMAGE: return reinterpret_cast<LRESULT>(image_);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (msg == WM_LBUTTONDBLCLK && (IsRadio() || Kind() == BS_OWNERDRAW || (Style() & BS_NOTIFY))) {
        Command(BN_DOUBLECLICKED);
        return 0;
      }
      if (Kind() == BS_GROUPBOX) return 0;
      SetFocus(hwnd_);
      SetCapture(hwnd_);
      SetPushed(true);
      return 0;
    case WM_MOUSEMOVE:
      if (GetCapture() == hwnd_) {
        Rect r;
        GetClientRect(hwnd_, &r);
        const int x = GET_X_LPARAM(lp), y = GET_Y_LPARAM(lp);
        SetPushed(x >= 0 && y >= 0 && x < r.right && y < r.bottom);
      }
      return 0;
    case WM_LBUTTONUP:
      if (GetCapture() == hwnd_) {
        const bool inside = pushed_;
        SetPushed(false);
        ReleaseCapture();
        if (inside) Click();
      }
      return 0;
    case WM_KEYDOWN:
      if (wp == VK_SPACE && Kind() != BS_GROUPBOX) SetPushed(true);
      return 0;
    case WM_KEYUP:
      if (wp == VK_SPACE && pushed_) {
        SetPushed(false);
        Click();
      }
      return 0;
    case WM_SETFOCUS:
      if (Style() & BS_NOTIFY) Command(BN_SETFOCUS);
      InvalidateRect(hwnd_, nullptr, false);
      return 0;
    case WM_KILLFOCUS:
      if (Style() & BS_NOTIFY) Command(BN_KILLFOCUS);
      if (pushed_ && GetCapture() != hwnd_) SetPushed(false);
      InvalidateRect(hwnd_, nullptr, false);
      return 0;
    case WM_CAPTURECHANGED:
      if (reinterpret_cast<HWND>(lp) != hwnd_) SetPushed(false);
      return 0;
    default:
      return Control::Proc(msg, wp, lp);
  }
}

void Button::OnViewInput(ViewEvent e, LPARAM) {
  if (e == ViewEvent::Clicked) Click();
  else if (e == ViewEvent::Focused && GetFocus() != hwnd_) SetFocus(hwnd_);
}

void Button::Paint(Dc& dc, const Rect& client) {
  const bool enabled = IsWindowEnabled(hwnd_) != 0;
  if (Kind() == BS_OWNERDRAW) {
    UINT state = 0;
    if (pushed_) state |= ODS_SELECTED;
    if (GetFocus() == hwnd_) state |= ODS_FOCUS;
    if (!enabled) state |= ODS_DISABLED;
    SendDrawItem(*this, ODT_BUTTON, 0, ODA_DRAWENTIRE, state, client, 0, &dc);
    return;
  }
  const std::u16string text = Text();
  if (Kind() == BS_GROUPBOX) {
    Rect frame = client;
    frame.top += 7;
    DrawEdge3d(dc, frame, true);
    Rect label{client.left + 8, client.top, client.right - 8, client.top + 14};
    DrawControlText(dc, *this, text, label, DT_LEFT | DT_SINGLELINE, enabled);
    return;
  }
  if (IsPush() || (Style() & BS_PUSHLIKE)) {
    FillSolid(dc, client, GetSysColor(COLOR_BTNFACE));
    DrawEdge3d(dc, client, pushed_ || check_ == BST_CHECKED);
    if (Kind() == BS_DEFPUSHBUTTON) {
      HBRUSH frame = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
      dc.FrameRect(&client, frame);
    }
    if (const std::shared_ptr<Surface> picture = Picture() ? GetBitmapSurface(Picture()) : nullptr) {
      HDC source = CreateCompatibleDC(nullptr);
      HGDIOBJ old = source->SelectObject(Picture());
      const int shift = pushed_ ? 1 : 0;
      dc.BitBlt(client.left + (client.Width() - picture->Width()) / 2 + shift,
                client.top + (client.Height() - picture->Height()) / 2 + shift, picture->Width(), picture->Height(),
                source, 0, 0, SRCCOPY);
      source->SelectObject(old);
      DeleteDC(source);
      return;
    }
    DrawControlText(dc, *this, text, client, DT_CENTER | DT_VCENTER | DT_SINGLELINE, enabled);
    return;
  }
  // Check box or radio button: a 13 x 13 box at the left, the text beside it.
  const int top = client.top + (client.Height() - 13) / 2;
  const Rect box{client.left, top, client.left + 13, top + 13};
  FillSolid(dc, box, GetSysColor(enabled ? COLOR_WINDOW : COLOR_BTNFACE));
  DrawEdge3d(dc, box, true);
  if (check_ != BST_UNCHECKED) {
    const Rect mark{box.left + 3, box.top + 3, box.right - 3, box.bottom - 3};
    FillSolid(dc, mark, GetSysColor(check_ == BST_INDETERMINATE ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
  }
  const Rect label{client.left + 17, client.top, client.right, client.bottom};
  DrawControlText(dc, *this, text, label, DT_LEFT | DT_VCENTER | DT_SINGLELINE, enabled);
}

LRESULT ButtonProc(HWND h, UINT m, WPARAM w, LPARAM l) { return ControlProc<Button>(h, m, w, l); }

}  // namespace os::ui
