// "COMBOBOX": drop-down lists (CBS_DROPDOWNLIST: the text is the selected
// entry's) and drop-downs (CBS_DROPDOWN: an edit field of its own), sorted
// or not, owner-drawn with fixed or variable heights. CB_SETCURSEL and
// CB_SELECTSTRING send no notification; a user's pick does.

#include <algorithm>

#include "ui/standard_controls.h"

namespace os::ui {

ComboBox::ComboBox(HWND hwnd, const CREATESTRUCT& cs) : Control(hwnd, cs) {
  list.sorted = (cs.style & CBS_SORT) != 0;
  list.hasStrings = !(cs.style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) || (cs.style & CBS_HASSTRINGS);
}

LRESULT ComboBox::DialogCode() const {
  return DLGC_WANTARROWS | DLGC_WANTCHARS | (DropList() ? 0 : DLGC_HASSETSEL);
}

void ComboBox::Select(int index) {
  cur_ = list.Valid(static_cast<WPARAM>(index)) ? index : -1;
  const std::u16string text = cur_ >= 0 && list.hasStrings ? list.items[static_cast<std::size_t>(cur_)].text : std::u16string();
  DefWindowProc(hwnd_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  Changed();
}

void ComboBox::ShowDropDown(bool show) {
  if (dropped_ == show) return;
  if (show) Command(CBN_DROPDOWN);
  dropped_ = show;
  Changed();
  if (!show) Command(CBN_CLOSEUP);
}

void ComboBox::UserPick(int index) {
  if (!list.Valid(static_cast<WPARAM>(index)) || !IsWindowEnabled(hwnd_)) return;
  ShowDropDown(true);
  const bool changed = index != cur_;
  Select(index);
  if (changed) Command(CBN_SELCHANGE);
  Command(CBN_SELENDOK);
  ShowDropDown(false);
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
    case WM_LBUTTONDOWN:
      SetFocus(hwnd_);
      ShowDropDown(!dropped_);
      return 0;
    case WM_KEYDOWN: {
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
    case WM_CHAR: {
      const auto c = static_cast<char16_t>(wp);
      if (DropList()) {
        if (c >= 0x20) UserType(std::u16string(1, c));
      } else if (c == u'\b') {
        std::u16string t = Text();
        if (!t.empty()) t.pop_back();
        UserType(t);
      } else if (c >= 0x20) {
        UserType(Text() + c);
      }
      return 0;
    }
    case WM_SETFOCUS: Command(CBN_SETFOCUS); return 0;
    case WM_KILLFOCUS:
      if (dropped_) {
        Command(CBN_SELENDCANCEL);
        ShowDropDown(false);
      }
      Command(CBN_KILLFOCUS);
      return 0;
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
  if (!dropped_) return;
  // The open list below the field, inside the control's own area.
  int y = field.bottom;
  for (int i = 0; i < list.Count() && y < client.bottom; ++i) {
    const Rect r{client.left, y, client.right, y + itemHeight_};
    const std::uintptr_t data = list.items[static_cast<std::size_t>(i)].data;
    if (OwnerDraw()) {
      SendDrawItem(*this, ODT_COMBOBOX, static_cast<UINT>(i), ODA_DRAWENTIRE, i == cur_ ? ODS_SELECTED : 0, r, data, &dc);
    } else {
      FillSolid(dc, r, GetSysColor(i == cur_ ? COLOR_HIGHLIGHT : COLOR_WINDOW));
      DrawControlText(dc, *this, list.items[static_cast<std::size_t>(i)].text, r, DT_LEFT | DT_VCENTER | DT_SINGLELINE, true);
    }
    y += itemHeight_;
  }
}

LRESULT ComboBoxProc(HWND h, UINT m, WPARAM w, LPARAM l) { return ControlProc<ComboBox>(h, m, w, l); }

}  // namespace os::ui
