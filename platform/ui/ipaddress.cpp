// "SysIPAddress32": four edit fields of up to three digits with dots between
// them. A field above 255 is set back to 255; '.' or a blank moves to the
// next field, and so does a third digit. IPM_GETADDRESS answers how many
// fields are filled, so a caller can tell a whole address from a partial one.

#include <string>

#include "ui/standard_controls.h"

namespace os::ui {

namespace {

// The width of the dot between two fields.
inline constexpr int kDotWidth = 6;

int FieldValue(HWND field) {
  char16_t text[8] = {};
  const int n = GetWindowText(field, text, 8);
  if (n <= 0) return -1;
  int value = 0;
  for (int i = 0; i < n; ++i) value = value * 10 + (text[i] - u'0');
  return value;
}

}  // namespace

IpAddress::IpAddress(HWND hwnd, const CREATESTRUCT& cs) : Control(hwnd, cs) {}

int IpAddress::IndexOf(HWND field) const {
  for (int i = 0; i < 4; ++i)
    if (fields_[i] == field) return i;
  return -1;
}

void IpAddress::FocusField(int index) {
  if (index < 0 || index > 3) return;
  SetFocus(fields_[index]);
  SendMessage(fields_[index], EM_SETSEL, 0, -1);
}

int IpAddress::Read(DWORD* address) const {
  int filled = 0;
  DWORD a = 0;
  for (int i = 0; i < 4; ++i) {
    const int v = FieldValue(fields_[i]);
    if (v >= 0) ++filled;
    a = (a << 8) | static_cast<DWORD>(std::clamp(v, 0, 255));
  }
  if (address) *address = a;
  return filled;
}

std::u16string IpAddress::Joined() const {
  std::u16string text;
  for (int i = 0; i < 4; ++i) {
    if (i) text += u'.';
    char16_t field[8] = {};
    GetWindowText(fields_[i], field, 8);
    text += field;
  }
  return text;
}

void IpAddress::Layout() {
  Rect client;
  GetClientRect(hwnd_, &client);
  const int width = std::max(0, (client.Width() - 3 * kDotWidth) / 4);
  for (int i = 0; i < 4; ++i)
    MoveWindow(fields_[i], i * (width + kDotWidth), 0, width, client.Height(), true);
}

LRESULT IpAddress::FieldProc(HWND field, UINT msg, WPARAM wp, LPARAM lp) {
  auto* ip = FindControlAs<IpAddress>(GetParent(field));
  if (!ip || !ip->editProc_) return DefWindowProc(field, msg, wp, lp);
  const WNDPROC edit = ip->editProc_;
  const int index = ip->IndexOf(field);
  if (msg == WM_CHAR && (wp == u'.' || wp == u' ')) {
    if (GetWindowTextLength(field) > 0) ip->FocusField(index + 1);
    return 0;
  }
  const LRESULT r = CallWindowProc(edit, field, msg, wp, lp);
  if (msg == WM_CHAR && wp >= u'0' && wp <= u'9' && GetWindowTextLength(field) == 3) ip->FocusField(index + 1);
  return r;
}

LRESULT IpAddress::Proc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CREATE:
      for (int i = 0; i < 4; ++i) {
        fields_[i] = CreateWindowEx(0, WC_EDIT, u"", WS_CHILD | WS_VISIBLE | ES_CENTER | ES_NUMBER, 0, 0, 0, 0,
                                    hwnd_, ChildId(i + 1), nullptr, nullptr);
        if (!fields_[i]) return -1;
        SendMessage(fields_[i], EM_LIMITTEXT, 3, 0);
        editProc_ = reinterpret_cast<WNDPROC>(
            SetWindowLongPtr(fields_[i], GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&IpAddress::FieldProc)));
      }
      Layout();
      return 0;
    case WM_SIZE:
      Layout();
      return 0;
    case WM_SETFONT:
      for (HWND f : fields_) SendMessage(f, WM_SETFONT, wp, lp);
      return Control::Proc(msg, wp, lp);
    case WM_SETFOCUS:
      FocusField(0);
      return 0;
    case WM_GETTEXT: return CopyOut(Joined(), reinterpret_cast<char16_t*>(lp), static_cast<std::size_t>(wp));
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(Joined().size());
    case WM_COMMAND:
      if (HIWORD(wp) == EN_CHANGE && IndexOf(reinterpret_cast<HWND>(lp)) >= 0) {
        const HWND field = reinterpret_cast<HWND>(lp);
        if (FieldValue(field) > 255) SetWindowText(field, u"255");
        else Command(EN_CHANGE);
      }
      return 0;
    case IPM_CLEARADDRESS:
      for (HWND f : fields_) SetWindowText(f, u"");
      return 0;
    case IPM_SETADDRESS: {
      const DWORD a = static_cast<DWORD>(lp);
      const int parts[4] = {FIRST_IPADDRESS(a), SECOND_IPADDRESS(a), THIRD_IPADDRESS(a), FOURTH_IPADDRESS(a)};
      for (int i = 0; i < 4; ++i) {
        const std::string digits = std::to_string(parts[i]);
        SetWindowText(fields_[i], std::u16string(digits.begin(), digits.end()).c_str());
      }
      return 1;
    }
    case IPM_GETADDRESS: {
      DWORD a = 0;
      const int filled = Read(&a);
      if (auto* out = reinterpret_cast<DWORD*>(lp)) *out = a;
      return filled;
    }
    case IPM_SETFOCUS:
      FocusField(wp > 3 ? 0 : static_cast<int>(wp));
      return 0;
    case IPM_ISBLANK: return Read(nullptr) == 0;
    default:
      return Control::Proc(msg, wp, lp);
  }
}

void IpAddress::Paint(Dc& dc, const Rect& client) {
  FillSolid(dc, client, GetSysColor(COLOR_WINDOW));
  const int width = std::max(0, (client.Width() - 3 * kDotWidth) / 4);
  for (int i = 1; i < 4; ++i) {
    const int x = i * (width + kDotWidth) - kDotWidth;
    DrawControlText(dc, *this, u".", Rect{x, client.top, x + kDotWidth, client.bottom},
                    DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, IsWindowEnabled(hwnd_));
  }
}

LRESULT IpAddressProc(HWND h, UINT m, WPARAM w, LPARAM l) { return ControlProc<IpAddress>(h, m, w, l); }

}  // namespace os::ui
