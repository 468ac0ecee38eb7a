// "COMBOBOX": drop-down lists (CBS_DROPDOWNLIST: the text is the selected
// entry's) and drop-downs (CBS_DROPDOWN: an edit field of its own), sorted
// or not, owner-drawn with fixed or variable heights. CB_SETCURSEL and
// CB_SELECTSTRING send no notification; a user's pick does.
//
// Without a native view the dropped list is a window of its own ("ComboLBox",
// an owned popup below the field, above every other window): its entries are
// drawn by the owner (WM_DRAWITEM) or as texts, it holds the mouse while it is
// shown, and a click on an entry picks it. While it is shown the arrows move
// its highlight, Enter picks, Escape or a click outside closes it; the keys
// that close it go no further.

#include <algorithm>

#include "core/platform.h"
#include "ui/standard_controls.h"

namespace os::ui {

namespace {

constexpr const char16_t* kListClass = u"ComboLBox";

LRESULT DropListProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  const auto owner = reinterpret_cast<HWND>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
  if (ComboBox* combo = owner ? FindControlAs<ComboBox>(owner) : nullptr) return combo->ListProc(hwnd, msg, wp, lp);
  return DefWindowProc(hwnd, msg, wp, lp);
}

}  // namespace

ComboBox::ComboBox(HWND hwnd, const CREATESTRUCT& cs) : Control(hwnd, cs) {
  list.sorted = (cs.style & CBS_SORT) != 0;
  list.hasStrings = !(cs.style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) || (cs.style & CBS_HASSTRINGS);
}

LRESULT ComboBox::DialogCode() const {
  // An open list takes Enter and Escape from the dialog.
  return DLGC_WANTARROWS | DLGC_WANTCHARS | (DropList() ? 0 : DLGC_HASSETSEL) | (ListWindow() ? DLGC_WANTALLKEYS : 0);
}

void ComboBox::Select(int index) {
  cur_ = list.Valid(static_cast<WPARAM>(index)) ? index : -1;
  const std::u16string text = cur_ >= 0 && list.hasStrings ? list.items[static_cast<std::size_t>(cur_)].text : std::u16string();
  DefWindowProc(hwnd_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  Changed();
}

// The owner may destroy the control in any notification: after one only a
// copy of the handle is read until it proved alive.
void ComboBox::ShowDropDown(bool show, bool showList) {
  if (dropped_ == show) return;
  const HWND self = hwnd_;
  if (show) Command(CBN_DROPDOWN);
  if (!IsWindow(self)) return;
  dropped_ = show;
  if (!ViewShows() && (showList || !show)) ShowList(show);
  Changed();
  if (!show) Command(CBN_CLOSEUP);
}

void ComboBox::ShowList(bool show) {
  if (!show) {
    if (listWindow_ && GetCapture() == listWindow_) ReleaseCapture();
    if (listWindow_) ShowWindow(listWindow_, SW_HIDE);
    return;
  }
  if (!listWindow_ || !IsWindow(listWindow_)) {
    RegisterControlClass(kListClass, DropListProc, 0, COLOR_WINDOW);
    listWindow_ = CreateWindowEx(WS_EX_TOPMOST, kListClass, u"", WS_POPUP | WS_BORDER, 0, 0, 0, 0,
                                 GetAncestor(hwnd_, GA_ROOT), nullptr, nullptr, nullptr);
    if (!listWindow_) return;
    SetWindowLongPtr(listWindow_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(hwnd_));
  }
  // Below the field, as many entries as the window's dropped height holds
  // (above the field when there is no room below it on the screen).
  Rect r;
  GetWindowRect(hwnd_, &r);
  const int fieldBottom = r.top + std::min(r.Height(), FieldHeight());
  rows_ = std::clamp((r.bottom - fieldBottom) / std::max(1, itemHeight_), 1, std::max(1, list.Count()));
  const int width = std::max(droppedWidth_, r.Width());
  const int height = rows_ * itemHeight_ + 2;
  int y = fieldBottom;
  if (y + height > GetSystemMetrics(SM_CYSCREEN) && r.top - height >= 0) y = r.top - height;
  hot_ = cur_;
  top_ = std::clamp(cur_ - rows_ + 1, 0, std::max(0, list.Count() - rows_));
  SetWindowPos(listWindow_, HWND_TOPMOST, r.left, y, width, height, SWP_NOACTIVATE);
  ShowWindow(listWindow_, SW_SHOWNA);
  InvalidateRect(listWindow_, nullptr, false);
  SetCapture(listWindow_);
}

// Closes the shown list: with pick the highlighted entry becomes the
// selection (CBN_SELCHANGE when it changed, CBN_SELENDOK), else nothing
// changes (CBN_SELENDCANCEL).
void ComboBox::CloseList(bool pick) {
  const HWND self = hwnd_;
  if (pick && list.Valid(static_cast<WPARAM>(hot_))) {
    const bool changed = hot_ != cur_;
    Select(hot_);
    if (changed) Command(CBN_SELCHANGE);
    if (!IsWindow(self)) return;
    Command(CBN_SELENDOK);
  } else {
    Command(CBN_SELENDCANCEL);
  }
  if (IsWindow(self)) ShowDropDown(false);
}

void ComboBox::SetHot(int index) {
  if (list.Count() == 0) return;
  hot_ = std::clamp(index, 0, list.Count() - 1);
  if (hot_ < top_) top_ = hot_;
  if (hot_ >= top_ + rows_) top_ = hot_ - rows_ + 1;
  if (listWindow_) InvalidateRect(listWindow_, nullptr, false);
}

int ComboBox::ListItemAt(Point client) const {
  Rect r;
  GetClientRect(listWindow_, &r);
  if (client.x < 0 || client.y < 0 || client.x >= r.right || client.y >= r.bottom) return -1;
  const int index = top_ + client.y / std::max(1, itemHeight_);
  return list.Valid(static_cast<WPARAM>(index)) ? index : -1;
}

LRESULT ComboBox::ListProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  const Point at{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      if (dc) {
        Rect client;
        GetClientRect(hwnd, &client);
        FillSolid(*dc, client, GetSysColor(COLOR_WINDOW));
        HGDIOBJ oldFont = dc->SelectObject(ControlFont(*this));
        for (int i = top_, y = 0; i < list.Count() && y < client.bottom; ++i, y += itemHeight_) {
          const Rect r{0, y, client.right, y + itemHeight_};
          const std::uintptr_t data = list.items[static_cast<std::size_t>(i)].data;
          if (OwnerDraw()) {
            SendDrawItem(*this, ODT_COMBOBOX, static_cast<UINT>(i), ODA_DRAWENTIRE, i == hot_ ? ODS_SELECTED : 0, r,
                         data, dc);
          } else {
            FillSolid(*dc, r, GetSysColor(i == hot_ ? COLOR_HIGHLIGHT : COLOR_WINDOW));
            dc->SetTextColor(GetSysColor(i == hot_ ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
            dc->SetBkMode(TRANSPARENT);
            Rect text = r;
            text.left += 2;
            dc->DrawText(list.items[static_cast<std::size_t>(i)].text.c_str(), -1, &text,
                         DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
          }
        }
        dc->SelectObject(oldFont);
      }
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (const int index = ListItemAt(at); index >= 0 && index != hot_) SetHot(index);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: {
      // A press outside the list closes it; on the field too (which opened it).
      if (ListItemAt(at) < 0) CloseList(false);
      return 0;
    }
    case WM_LBUTTONUP: {
      // The release that follows the press on the field keeps the list open.
      if (const int index = ListItemAt(at); index >= 0) {
        hot_ = index;
        CloseList(true);
      }
      return 0;
    }
    case WM_MOUSEWHEEL: {
      const int step = static_cast<short>(HIWORD(wp)) > 0 ? -1 : 1;
      top_ = std::clamp(top_ + step, 0, std::max(0, list.Count() - rows_));
      InvalidateRect(hwnd, nullptr, false);
      return 0;
    }
    case WM_CAPTURECHANGED:
      // Another window took the mouse: the list closes as by a press outside.
      if (dropped_ && reinterpret_cast<HWND>(lp) != hwnd && GetCapture() != hwnd) CloseList(false);
      return 0;
    default: return DefWindowProc(hwnd, msg, wp, lp);
  }
}

void ComboBox::UserPick(int index) {
  if (!list.Valid(static_cast<WPARAM>(index)) || !IsWindowEnabled(hwnd_)) return;
  const HWND self = hwnd_;
  ShowDropDown(true, false);
  if (!IsWindow(self)) return;
  const bool changed = index != cur_;
  Select(index);
  if (changed) Command(CBN_SELCHANGE);
  if (!IsWindow(self)) return;
  Command(CBN_SELENDOK);
  if (IsWindow(self)) ShowDropDown(false);
}

void ComboBox::UserType(std::u16string_view typed) {
  if (DropList()) {
    const int index = list.Find(cur_, typed, false);
    if (index >= 0 && index != cur_) {
      Select(index);
      Command(CBN_SELCHANGE);
    }
    return;
  }
  std::u16string text(typed.substr(0, std::min(typed.size(), limit_)));
  if (text == Text()) return;
  DefWindowProc(hwnd_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  cur_ = list.Find(-1, text, true);
  Changed();
  Command(CBN_EDITUPDATE);
  Command(CBN_EDITCHANGE);
}

void ComboBox::TypeChar(char16_t c) {
  if (DropList()) {
    if (c >= 0x20) UserType(std::u16string(1, c));
  } else if (c == u'\b') {
    std::u16string t = Text();
    if (!t.empty()) t.pop_back();
    UserType(t);
  } else if (c >= 0x20) {
    UserType(Text() + c);
  }
}

void ComboBox::DeleteItemData(int index) {
  if (!OwnerDraw() || list.hasStrings || !list.Valid(static_cast<WPARAM>(index))) return;
  DELETEITEMSTRUCT dis;
  dis.CtlType = ODT_COMBOBOX;
  dis.CtlID = static_cast<UINT>(Id());
  dis.itemID = static_cast<UINT>(index);
  dis.hwndItem = hwnd_;
  dis.itemData = list.items[static_cast<std::size_t>(index)].data;
  if (HWND p = Parent()) SendMessage(p, WM_DELETEITEM, static_cast<WPARAM>(Id()), reinterpret_cast<LPARAM>(&dis));
}

LRESULT ComboBox::Proc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CREATE:
      if (OwnerDraw()) {
        // Its scroll styles are its list's: the field the layer paints has
        // no bar of its own beside it.
        if (Style() & (WS_VSCROLL | WS_HSCROLL)) ShowScrollBar(hwnd_, SB_BOTH, false);
        fieldHeight_ = static_cast<int>(SendMeasureItem(*this, ODT_COMBOBOX, 0xFFFFFFFFu, 18, 0));
        itemHeight_ = static_cast<int>(SendMeasureItem(*this, ODT_COMBOBOX, 0, 16, 0));
      }
      return 0;
    case CB_ADDSTRING:
    case CB_INSERTSTRING: {
      std::u16string text = list.hasStrings ? FromBuffer(lp) : std::u16string();
      const int index = list.Insert(msg == CB_ADDSTRING ? -1 : static_cast<int>(static_cast<std::int32_t>(wp)),
                                    std::move(text), list.hasStrings ? 0 : static_cast<std::uintptr_t>(lp));
      if (index < 0) return CB_ERR;
      if (Style() & CBS_OWNERDRAWVARIABLE)
        list.items[static_cast<std::size_t>(index)].height =
            SendMeasureItem(*this, ODT_COMBOBOX, static_cast<UINT>(index), 16, list.items[static_cast<std::size_t>(index)].data);
      if (cur_ >= index) ++cur_;
      Changed();
      return index;
    }
    case CB_DELETESTRING: {
      if (!list.Valid(wp)) return CB_ERR;
      const int index = static_cast<int>(wp);
      DeleteItemData(index);
      list.items.erase(list.items.begin() + index);
      if (cur_ == index) Select(-1);
      else if (cur_ > index) --cur_;
      Changed();
      return list.Count();
    }
    case CB_RESETCONTENT:
      for (int i = 0; i < list.Count(); ++i) DeleteItemData(i);
      list.items.clear();
      cur_ = -1;
      if (DropList()) DefWindowProc(hwnd_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u""));
      Changed();
      return CB_OKAY;
    case CB_GETCOUNT: return list.Count();
    case CB_GETCURSEL: return cur_ >= 0 ? cur_ : CB_ERR;
    case CB_SETCURSEL: {
      const int index = static_cast<int>(static_cast<std::int32_t>(wp));
      Select(index);
      return list.Valid(static_cast<WPARAM>(index)) ? index : CB_ERR;
    }
    case CB_GETLBTEXT:
      if (!list.Valid(wp)) return CB_ERR;
      if (!list.hasStrings) {
        if (auto* p = reinterpret_cast<std::uintptr_t*>(lp)) *p = list.items[wp].data;
        return sizeof(std::uintptr_t);
      }
      return CopyOut(list.items[wp].text, reinterpret_cast<char16_t*>(lp), list.items[wp].text.size() + 1);
    case CB_GETLBTEXTLEN:
      if (!list.Valid(wp)) return CB_ERR;
      return list.hasStrings ? static_cast<LRESULT>(list.items[wp].text.size()) : static_cast<LRESULT>(sizeof(std::uintptr_t));
    case CB_GETITEMDATA:
      if (!list.Valid(wp)) return CB_ERR;
      return static_cast<LRESULT>(list.items[wp].data);
    case CB_SETITEMDATA:
      if (!list.Valid(wp)) return CB_ERR;
      list.items[wp].data = static_cast<std::uintptr_t>(lp);
      return CB_OKAY;
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT:
      return list.Find(static_cast<int>(static_cast<std::int32_t>(wp)), FromBuffer(lp), msg == CB_FINDSTRINGEXACT);
    case CB_SELECTSTRING: {
      const int index = list.Find(static_cast<int>(static_cast<std::int32_t>(wp)), FromBuffer(lp), false);
      if (index >= 0) Select(index);
      return index >= 0 ? index : CB_ERR;
    }
    case CB_SHOWDROPDOWN: ShowDropDown(wp != 0); return true;
    case CB_GETDROPPEDSTATE: return dropped_;
    case CB_GETDROPPEDCONTROLRECT:
      if (auto* r = reinterpret_cast<Rect*>(lp)) {
        GetWindowRect(hwnd_, r);
        r->bottom = r->top + fieldHeight_ + itemHeight_ * std::clamp(list.Count(), 1, 30) + 2;
        if (droppedWidth_ > r->Width()) r->right = r->left + droppedWidth_;
      }
      return true;
    case CB_SETDROPPEDWIDTH: droppedWidth_ = static_cast<int>(wp); return droppedWidth_;
    case CB_GETDROPPEDWIDTH: {
      Rect r;
      GetClientRect(hwnd_, &r);
      return std::max(droppedWidth_, r.Width());
    }
    case CB_SETITEMHEIGHT: {
      const int h = std::clamp(static_cast<int>(static_cast<std::int32_t>(lp)), 1, 255);
      if (static_cast<std::int32_t>(wp) == -1) fieldHeight_ = h;
      else if ((Style() & CBS_OWNERDRAWVARIABLE) && list.Valid(wp)) list.items[wp].height = static_cast<UINT>(h);
      else itemHeight_ = h;
      Changed();
      return 0;
    }
    case CB_GETITEMHEIGHT:
      if (static_cast<std::int32_t>(wp) == -1) return fieldHeight_;
      if ((Style() & CBS_OWNERDRAWVARIABLE) && list.Valid(wp)) return list.items[wp].height;
      return itemHeight_;
    case CB_LIMITTEXT: limit_ = wp == 0 ? 0x7FFFFFFE : static_cast<std::size_t>(wp); return true;
    case CB_GETEDITSEL:
      if (auto* p = reinterpret_cast<DWORD*>(wp)) *p = LOWORD(editSel_);
      if (auto* p = reinterpret_cast<DWORD*>(lp)) *p = HIWORD(editSel_);
      return editSel_;
    case CB_SETEDITSEL:
      if (DropList()) return CB_ERR;
      editSel_ = static_cast<DWORD>(lp);
      return true;
    case CB_GETTOPINDEX: return 0;
    case CB_SETTOPINDEX: return list.Valid(wp) ? 0 : CB_ERR;
    case WM_SETTEXT: {
      const std::u16string text = FromBuffer(lp);
      if (DropList()) {
        const int index = list.Find(-1, text, true);
        if (index < 0) return CB_ERR;
        Select(index);
        return true;
      }
      DefWindowProc(hwnd_, WM_SETTEXT, 0, lp);
      cur_ = list.Find(-1, text, true);
      Changed();
      return true;
    }
    case WM_NCHITTEST: {
      // Below the field lies the dropped list's room: it takes no input.
      Rect r;
      GetWindowRect(hwnd_, &r);
      if (GET_Y_LPARAM(lp) >= r.top + FieldHeight()) return HTTRANSPARENT;
      return Control::Proc(msg, wp, lp);
    }
    case WM_LBUTTONDOWN:
      SetFocus(hwnd_);
      ShowDropDown(!dropped_);
      return 0;
    case WM_SYSKEYDOWN:
      if (wp != VK_DOWN && wp != VK_UP) return Control::Proc(msg, wp, lp);
      if (ListWindow()) CloseList(true);
      else ShowDropDown(true);
      return 0;
    case WM_KEYDOWN: {
      if (ListWindow()) {
        switch (wp) {
          case VK_UP: SetHot(hot_ - 1); break;
          case VK_DOWN: SetHot(hot_ + 1); break;
          case VK_PRIOR: SetHot(hot_ - rows_); break;
          case VK_NEXT: SetHot(hot_ + rows_); break;
          case VK_HOME: SetHot(0); break;
          case VK_END: SetHot(list.Count() - 1); break;
          case VK_RETURN:
          case VK_F4: CloseList(true); break;
          case VK_ESCAPE: CloseList(false); break;
          default: break;
        }
        return 0;
      }
      if (wp == VK_F4) {
        ShowDropDown(!dropped_);
        return 0;
      }
      int index = cur_;
      if (wp == VK_UP) index = std::max(0, cur_ - 1);
      else if (wp == VK_DOWN) index = std::min(list.Count() - 1, cur_ + 1);
      else if (wp == VK_RETURN && dropped_) {
        Command(CBN_SELENDOK);
        ShowDropDown(false);
        return 0;
      } else return 0;
      if (index >= 0 && index != cur_) {
        Select(index);
        Command(CBN_SELCHANGE);
      }
      return 0;
    }
    case WM_CHAR:
      // The Enter and Escape that closed the list end here.
      if (wp == u'\r' || wp == 0x1B) return 0;
      TypeChar(static_cast<char16_t>(wp));
      return 0;
    case WM_SETFOCUS: Command(CBN_SETFOCUS); return 0;
    case WM_KILLFOCUS: {
      const HWND self = hwnd_;
      if (dropped_) {
        Command(CBN_SELENDCANCEL);
        if (!IsWindow(self)) return 0;
        ShowDropDown(false);
      }
      if (IsWindow(self)) Command(CBN_KILLFOCUS);
      return 0;
    }
    case WM_DESTROY:
      if (listWindow_ && IsWindow(listWindow_)) {
        if (GetCapture() == listWindow_) ReleaseCapture();
        DestroyWindow(listWindow_);
      }
      listWindow_ = nullptr;
      dropped_ = false;
      return Control::Proc(msg, wp, lp);
    default:
      return Control::Proc(msg, wp, lp);
  }
}

void ComboBox::OnViewInput(ViewEvent e, LPARAM value) {
  switch (e) {
    case ViewEvent::Selected: UserPick(static_cast<int>(value)); break;
    case ViewEvent::TextEdited: UserType(TakePendingText()); break;
    case ViewEvent::Focused:
      if (GetFocus() != hwnd_) SetFocus(hwnd_);
      break;
    default: break;
  }
}

void ComboBox::Paint(Dc& dc, const Rect& client) {
  const bool enabled = IsWindowEnabled(hwnd_) != 0;
  const Rect field{client.left, client.top, client.right, client.top + std::min(client.Height(), fieldHeight_ + 4)};
  FillSolid(dc, field, GetSysColor(enabled ? COLOR_WINDOW : COLOR_BTNFACE));
  DrawEdge3d(dc, field, true);
  const Rect arrow{field.right - 17, field.top + 1, field.right - 1, field.bottom - 1};
  FillSolid(dc, arrow, GetSysColor(COLOR_BTNFACE));
  DrawEdge3d(dc, arrow, false);
  DrawArrow(dc, arrow, 1, enabled);
  const Rect inner{field.left + 2, field.top + 2, arrow.left - 1, field.bottom - 2};
  if (OwnerDraw()) {
    UINT state = ODS_COMBOBOXEDIT | (enabled ? 0 : ODS_DISABLED);
    if (GetFocus() == hwnd_) state |= ODS_SELECTED | ODS_FOCUS;
    SendDrawItem(*this, ODT_COMBOBOX, cur_ >= 0 ? static_cast<UINT>(cur_) : 0xFFFFFFFFu, ODA_DRAWENTIRE, state, inner,
                 cur_ >= 0 ? list.items[static_cast<std::size_t>(cur_)].data : 0, &dc);
  } else {
    const std::u16string text = Text();
    DrawControlText(dc, *this, text, inner, DT_LEFT | DT_VCENTER | DT_SINGLELINE, enabled);
  }
}

LRESULT ComboBoxProc(HWND h, UINT m, WPARAM w, LPARAM l) { return ControlProc<ComboBox>(h, m, w, l); }

}  // namespace os::ui
