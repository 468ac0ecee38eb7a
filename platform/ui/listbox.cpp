// "LISTBOX": single, multiple and extended selection, sorted lists, owner-
// drawn lists (fixed or variable heights, WM_MEASUREITEM before the first
// WM_DRAWITEM) and lists without data (LBS_NODATA: LB_SETCOUNT rows that the
// owner draws by number; LB_ADDSTRING and LB_INSERTSTRING count a row and
// drop its data). LB_SETCURSEL and LB_SETSEL send no notification; a
// click or a move by the keyboard (the arrows, Home, End, Page Up, Page
// Down; Space and Shift or Ctrl in lists of more than one selection)
// selects and sends LBN_SELCHANGE when the list has LBS_NOTIFY. Rows
// are LB_SETHORIZONTALEXTENT wide; with WS_HSCROLL the horizontal bar
// scrolls them.

#include <algorithm>

#include "ui/standard_controls.h"

namespace os::ui {

// The most rows a list without data accepts.
inline constexpr int kMaxNoDataRows = 1 << 24;
// Pixels one arrow of the horizontal bar scrolls.
inline constexpr int kHorizontalLine = 8;

int ScrolledLeft(WPARAM wp, int left, int page, int extent) {
  switch (LOWORD(wp)) {
    case SB_LINELEFT: return left - kHorizontalLine;
    case SB_LINERIGHT: return left + kHorizontalLine;
    case SB_PAGELEFT: return left - page;
    case SB_PAGERIGHT: return left + page;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: return HIWORD(wp);
    case SB_LEFT: return 0;
    case SB_RIGHT: return extent;
    default: return left;
  }
}

void SyncHorizontalScrollBar(HWND hwnd, int* left, int extent, bool shown) {
  Rect client;
  GetClientRect(hwnd, &client);
  *left = std::clamp(*left, 0, std::max(0, extent - client.Width()));
  if (!shown) return;
  SCROLLINFO si;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
  si.nMax = std::max(0, extent - 1);
  si.nPage = static_cast<UINT>(std::max(0, client.Width()));
  si.nPos = *left;
  SetScrollInfo(hwnd, SB_HORZ, &si, true);
}

int ItemList::Insert(int index, std::u16string text, std::uintptr_t data) {
  ListItem item{std::move(text), data, 0, false};
  std::size_t at = items.size();
  if (sorted && index < 0 && hasStrings) {
    at = static_cast<std::size_t>(
        std::upper_bound(items.begin(), items.end(), item,
                         [](const ListItem& a, const ListItem& b) {
                           const std::size_t n = std::min(a.text.size(), b.text.size());
                           for (std::size_t i = 0; i < n; ++i) {
                             const char16_t x = a.text[i] >= u'a' && a.text[i] <= u'z' ? a.text[i] - 32 : a.text[i];
                             const char16_t y = b.text[i] >= u'a' && b.text[i] <= u'z' ? b.text[i] - 32 : b.text[i];
                             if (x != y) return x < y;
                           }
                           return a.text.size() < b.text.size();
                         }) -
        items.begin());
  } else if (index >= 0) {
    if (static_cast<std::size_t>(index) > items.size()) return -1;
    at = static_cast<std::size_t>(index);
  }
  items.insert(items.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
  return static_cast<int>(at);
}

int ItemList::Find(int start, std::u16string_view prefix, bool exact) const {
  const int n = Count();
  if (n == 0) return -1;
  const int first = (start < 0 || start >= n) ? 0 : start + 1;
  for (int k = 0; k < n; ++k) {
    const int i = (first + k) % n;
    const std::u16string& t = items[static_cast<std::size_t>(i)].text;
    if (exact ? EqualsNoCase(t, prefix) : StartsWithNoCase(t, prefix)) return i;
  }
  return -1;
}

int ItemList::FindData(int start, std::uintptr_t data) const {
  const int n = Count();
  const int first = (start < 0 || start >= n) ? 0 : start + 1;
  for (int k = 0; k < n; ++k) {
    const int i = (first + k) % n;
    if (items[static_cast<std::size_t>(i)].data == data) return i;
  }
  return -1;
}

ListBox::ListBox(HWND hwnd, const CREATESTRUCT& cs) : Control(hwnd, cs) {
  list.sorted = (cs.style & LBS_SORT) != 0;
  list.hasStrings = !(cs.style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) || (cs.style & LBS_HASSTRINGS);
}

bool ListBox::IsSelected(int index) const {
  if (index < 0 || index >= Count()) return false;
  if (Multiple() && !NoData()) return list.items[static_cast<std::size_t>(index)].selected;
  return index == cur_;
}

Rect ListBox::ItemRect(int index) const {
  Rect client;
  GetClientRect(hwnd_, &client);
  int y = 0;
  if (index >= top_) {
    for (int i = top_; i < index; ++i)
      y += (Style() & LBS_OWNERDRAWVARIABLE) && list.Valid(static_cast<WPARAM>(i))
               ? static_cast<int>(list.items[static_cast<std::size_t>(i)].height)
               : itemHeight_;
  } else {
    y = (index - top_) * itemHeight_;
  }
  const int h = (Style() & LBS_OWNERDRAWVARIABLE) && list.Valid(static_cast<WPARAM>(index))
                    ? static_cast<int>(list.items[static_cast<std::size_t>(index)].height)
                    : itemHeight_;
  return Rect{-left_, y, std::max(client.right, horizontalExtent_) - left_, y + h};
}

int ListBox::ItemAt(int y) const {
  for (int i = top_; i < Count(); ++i) {
    const Rect r = ItemRect(i);
    if (y >= r.top && y < r.bottom) return i;
    if (r.top > y) break;
  }
  return -1;
}

void ListBox::Select(int index, bool redrawOwner) {
  const int old = cur_;
  cur_ = index;
  if (Multiple() && !NoData() && list.Valid(static_cast<WPARAM>(index))) {
    if (!(Style() & LBS_MULTIPLESEL))
      for (auto& item : list.items) item.selected = false;
    list.items[static_cast<std::size_t>(index)].selected = true;
  }
  if (redrawOwner && OwnerDraw() && old != index) {
    // The owner redraws the two rows whose selection changed at once.
    auto redraw = [this](int i, bool selected) {
      if (i < 0 || i >= Count()) return;
      const std::uintptr_t data = NoData() ? 0 : list.items[static_cast<std::size_t>(i)].data;
      SendDrawItem(*this, ODT_LISTBOX, static_cast<UINT>(i), ODA_SELECT,
                   (selected ? ODS_SELECTED : 0) | (selected && GetFocus() == hwnd_ ? ODS_FOCUS : 0),
                   ItemRect(i), data);
    };
    redraw(old, false);
    redraw(index, true);
  }
  Changed();
}

void ListBox::UserSelect(int index) {
  if (index < 0 || index >= Count() || (Style() & LBS_NOSEL)) return;
  if ((Style() & LBS_MULTIPLESEL) && !NoData()) {
    ListItem& item = list.items[static_cast<std::size_t>(index)];
    item.selected = !item.selected;
    cur_ = index;
    Changed();
  } else {
    anchor_ = index;
    if (index == cur_) return;
    Select(index, true);
  }
  if (Style() & LBS_NOTIFY) Command(LBN_SELCHANGE);
}

void ListBox::SelectRange(int index) {
  const int anchor = anchor_ >= 0 && anchor_ < Count() ? anchor_ : std::max(cur_, 0);
  const int low = std::min(anchor, index), high = std::max(anchor, index);
  for (int i = 0; i < list.Count(); ++i) list.items[static_cast<std::size_t>(i)].selected = i >= low && i <= high;
  anchor_ = anchor;
  cur_ = index;
  Changed();
}

// Single selection: the row reached is selected. Multiple selection: the
// keys move the caret alone and Space toggles its row. Extended selection:
// the row reached alone is selected and becomes the anchor; with Shift the
// rows from the anchor to it; with Ctrl the caret moves alone, and
// Ctrl+Space toggles its row.
void ListBox::KeyDown(UINT key) {
  const int count = Count();
  if (count == 0 || (Style() & LBS_NOSEL)) return;
  // Page Up and Page Down move by the rows the list shows, less one.
  const int page = std::max(1, [this] {
    Rect r;
    GetClientRect(hwnd_, &r);
    return r.Height() / std::max(1, itemHeight_);
  }() - 1);
  const int caret = std::clamp(cur_, 0, count - 1);
  int index = caret;
  switch (key) {
    case VK_UP: index = cur_ < 0 ? 0 : std::max(0, cur_ - 1); break;
    case VK_DOWN: index = std::min(count - 1, cur_ + 1); break;
    case VK_PRIOR: index = std::max(0, cur_ - page); break;
    case VK_NEXT: index = std::min(count - 1, cur_ + page); break;
    case VK_HOME: index = 0; break;
    case VK_END: index = count - 1; break;
    case VK_SPACE: break;
    default: return;
  }
  const bool space = key == VK_SPACE;
  const bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
  const bool notify = (Style() & LBS_NOTIFY) != 0;
  if (!Multiple() || NoData()) {
    if (!space && index != cur_) UserSelect(index);
  } else if (Style() & LBS_MULTIPLESEL) {
    if (space) {
      UserSelect(caret);
    } else if (index != cur_) {
      cur_ = index;
      Changed();
    }
  } else if (shift) {
    SelectRange(index);
    if (notify) Command(LBN_SELCHANGE);
  } else if (ctrl) {
    cur_ = index;
    if (space) {
      ListItem& item = list.items[static_cast<std::size_t>(index)];
      item.selected = !item.selected;
      anchor_ = index;
    }
    Changed();
    if (space && notify) Command(LBN_SELCHANGE);
  } else if (index != cur_ || !IsSelected(index) || space) {
    Select(index, true);
    anchor_ = index;
    if (notify) Command(LBN_SELCHANGE);
  }
  ScrollIntoView(cur_);
}

void ListBox::ScrollIntoView(int index) {
  if (index < 0 || index >= Count()) return;
  Rect client;
  GetClientRect(hwnd_, &client);
  int top = std::min(top_, index);
  // The first row from which the whole row `index` shows (at least the row itself).
  while (top < index && ItemBottomFrom(top, index) > client.bottom) ++top;
  if (top == top_) return;
  top_ = top;
  Changed();
}

int ListBox::ItemBottomFrom(int top, int index) const {
  int y = 0;
  for (int i = top; i <= index; ++i)
    y += (Style() & LBS_OWNERDRAWVARIABLE) && list.Valid(static_cast<WPARAM>(i))
             ? static_cast<int>(list.items[static_cast<std::size_t>(i)].height)
             : itemHeight_;
  return y;
}

void ListBox::DeleteItemData(int index) {
  if (!OwnerDraw() || list.hasStrings || !list.Valid(static_cast<WPARAM>(index))) return;
  DELETEITEMSTRUCT dis;
  dis.CtlType = ODT_LISTBOX;
  dis.CtlID = static_cast<UINT>(Id());
  dis.itemID = static_cast<UINT>(index);
  dis.hwndItem = hwnd_;
  dis.itemData = list.items[static_cast<std::size_t>(index)].data;
  if (HWND p = Parent()) SendMessage(p, WM_DELETEITEM, static_cast<WPARAM>(Id()), reinterpret_cast<LPARAM>(&dis));
}

void ListBox::SendDeleteItems(int from, int to) {
  for (int i = from; i < to; ++i) DeleteItemData(i);
}

LRESULT ListBox::Proc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CREATE:
      if (OwnerDraw()) itemHeight_ = static_cast<int>(SendMeasureItem(*this, ODT_LISTBOX, 0, 16, 0));
      return 0;
    case LB_ADDSTRING:
    case LB_INSERTSTRING: {
      if (NoData()) {
        // A list without data counts the row and drops what came with it.
        const int at = msg == LB_ADDSTRING ? noDataCount_ : static_cast<int>(static_cast<std::int32_t>(wp));
        if (noDataCount_ >= kMaxNoDataRows || at > noDataCount_) return LB_ERR;
        const int index = at < 0 ? noDataCount_ : at;
        ++noDataCount_;
        if (cur_ >= index) ++cur_;
        Changed();
        return index;
      }
      const bool strings = list.hasStrings;
      std::u16string text = strings ? FromBuffer(lp) : std::u16string();
      const int index = list.Insert(msg == LB_ADDSTRING ? -1 : static_cast<int>(static_cast<std::int32_t>(wp)),
                                    std::move(text), strings ? 0 : static_cast<std::uintptr_t>(lp));
      if (index < 0) return LB_ERR;
      if (Style() & LBS_OWNERDRAWVARIABLE)
        list.items[static_cast<std::size_t>(index)].height =
            SendMeasureItem(*this, ODT_LISTBOX, static_cast<UINT>(index), 16, list.items[static_cast<std::size_t>(index)].data);
      if (cur_ >= index) ++cur_;
      Changed();
      return index;
    }
    case LB_DELETESTRING: {
      if (!list.Valid(wp)) return LB_ERR;
      const int index = static_cast<int>(wp);
      DeleteItemData(index);
      list.items.erase(list.items.begin() + index);
      if (cur_ == index) cur_ = -1;
      else if (cur_ > index) --cur_;
      top_ = std::min(top_, std::max(0, list.Count() - 1));
      Changed();
      return list.Count();
    }
    case LB_RESETCONTENT:
      SendDeleteItems(0, list.Count());
      list.items.clear();
      noDataCount_ = 0;
      cur_ = anchor_ = -1;
      top_ = 0;
      Changed();
      return 0;
    case LB_SETCOUNT:
      if (!NoData()) return LB_ERR;
      noDataCount_ = std::clamp(static_cast<int>(static_cast<std::int32_t>(wp)), 0, kMaxNoDataRows);
      if (cur_ >= noDataCount_) cur_ = -1;
      top_ = std::min(top_, std::max(0, noDataCount_ - 1));
      Changed();
      return 0;
    case LB_GETCOUNT: return Count();
    case LB_GETCURSEL: return Multiple() && !(Style() & LBS_EXTENDEDSEL) ? (cur_ >= 0 ? cur_ : LB_ERR) : (cur_ >= 0 ? cur_ : LB_ERR);
    case LB_SETCURSEL: {
      const int index = static_cast<int>(static_cast<std::int32_t>(wp));
      if (index < -1 || index >= Count()) {
        Select(-1, true);
        return LB_ERR;
      }
      Select(index, true);
      return index < 0 ? LB_ERR : index;
    }
    case LB_GETSEL: return static_cast<std::int32_t>(wp) >= 0 && static_cast<int>(wp) < Count() ? (IsSelected(static_cast<int>(wp)) ? 1 : 0) : LB_ERR;
    case LB_SETSEL: {
      if (!Multiple() || NoData()) return LB_ERR;
      const int index = static_cast<int>(static_cast<std::int32_t>(lp));
      if (index == -1) {
        for (auto& item : list.items) item.selected = wp != 0;
      } else if (list.Valid(static_cast<WPARAM>(index))) {
        list.items[static_cast<std::size_t>(index)].selected = wp != 0;
      } else {
        return LB_ERR;
      }
      Changed();
      return 0;
    }
    case LB_GETSELCOUNT: {
      if (!Multiple()) return LB_ERR;
      return std::count_if(list.items.begin(), list.items.end(), [](const ListItem& i) { return i.selected; });
    }
    case LB_GETSELITEMS: {
      if (!Multiple()) return LB_ERR;
      auto* out = reinterpret_cast<int*>(lp);
      int n = 0;
      for (int i = 0; i < list.Count() && out && static_cast<WPARAM>(n) < wp; ++i)
        if (list.items[static_cast<std::size_t>(i)].selected) out[n++] = i;
      return n;
    }
    case LB_GETTEXT:
      if (!list.Valid(wp)) return LB_ERR;
      if (!list.hasStrings) {
        if (auto* p = reinterpret_cast<std::uintptr_t*>(lp)) *p = list.items[wp].data;
        return sizeof(std::uintptr_t);
      }
      return CopyOut(list.items[wp].text, reinterpret_cast<char16_t*>(lp), list.items[wp].text.size() + 1);
    case LB_GETTEXTLEN:
      if (!list.Valid(wp)) return LB_ERR;
      return list.hasStrings ? static_cast<LRESULT>(list.items[wp].text.size()) : static_cast<LRESULT>(sizeof(std::uintptr_t));
    case LB_GETITEMDATA:
      if (!list.Valid(wp)) return LB_ERR;
      return static_cast<LRESULT>(list.items[wp].data);
    case LB_SETITEMDATA:
      if (!list.Valid(wp)) return LB_ERR;
      list.items[wp].data = static_cast<std::uintptr_t>(lp);
      return 0;
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
      // A list without strings holds item data: both find the item whose data is lParam.
      if (!list.hasStrings) return list.FindData(static_cast<int>(static_cast<std::int32_t>(wp)), static_cast<std::uintptr_t>(lp));
      return list.Find(static_cast<int>(static_cast<std::int32_t>(wp)), FromBuffer(lp), msg == LB_FINDSTRINGEXACT);
    case LB_SELECTSTRING: {
      const int index = list.Find(static_cast<int>(static_cast<std::int32_t>(wp)), FromBuffer(lp), false);
      if (index >= 0) Select(index, true);
      return index;
    }
    case LB_GETTOPINDEX: return top_;
    case LB_SETTOPINDEX:
      if (static_cast<int>(wp) >= std::max(1, Count())) return LB_ERR;
      top_ = static_cast<int>(wp);
      Changed();
      return 0;
    case LB_GETITEMHEIGHT:
      if ((Style() & LBS_OWNERDRAWVARIABLE) && list.Valid(wp)) return list.items[wp].height;
      return itemHeight_;
    case LB_SETITEMHEIGHT: {
      const int h = std::clamp(static_cast<int>(LOWORD(static_cast<std::uint64_t>(lp))), 1, 255);
      if ((Style() & LBS_OWNERDRAWVARIABLE) && list.Valid(wp)) list.items[wp].height = static_cast<UINT>(h);
      else itemHeight_ = h;
      Changed();
      return 0;
    }
    case LB_GETITEMRECT: {
      auto* r = reinterpret_cast<Rect*>(lp);
      if (!r || static_cast<std::int32_t>(wp) < 0 || static_cast<int>(wp) >= std::max(1, Count())) return LB_ERR;
      *r = ItemRect(static_cast<int>(wp));
      return 1;
    }
    case LB_ITEMFROMPOINT: {
      // Low word: the nearest row; high word 1 when the point is outside the rows.
      const int y = GET_Y_LPARAM(lp);
      const int x = GET_X_LPARAM(lp);
      Rect client;
      GetClientRect(hwnd_, &client);
      int index = ItemAt(y);
      const bool outside = index < 0 || x < 0 || x >= client.right;
      if (index < 0) index = Count() == 0 ? 0 : (y < 0 ? top_ : Count() - 1);
      return MAKELPARAM(index, outside ? 1 : 0);
    }
    case LB_GETCARETINDEX: return cur_ >= 0 ? cur_ : 0;
    case LB_SETCARETINDEX:
      if (static_cast<int>(wp) >= Count()) return LB_ERR;
      cur_ = static_cast<int>(wp);
      Changed();
      return 0;
    case LB_GETHORIZONTALEXTENT: return horizontalExtent_;
    case LB_SETHORIZONTALEXTENT:
      horizontalExtent_ = static_cast<int>(std::min<WPARAM>(wp, 1 << 20));
      SyncHorizontalBar();
      Changed();
      return 0;
    case WM_LBUTTONDOWN: {
      SetFocus(hwnd_);
      const int index = ItemAt(GET_Y_LPARAM(lp));
      if (index >= 0) UserSelect(index);
      return 0;
    }
    case WM_LBUTTONDBLCLK: {
      const int index = ItemAt(GET_Y_LPARAM(lp));
      if (index >= 0 && (Style() & LBS_NOTIFY)) Command(LBN_DBLCLK);
      return 0;
    }
    case WM_KEYDOWN: KeyDown(static_cast<UINT>(wp)); return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      if (Style() & LBS_NOTIFY) Command(msg == WM_SETFOCUS ? LBN_SETFOCUS : LBN_KILLFOCUS);
      if (OwnerDraw() && cur_ >= 0 && cur_ < Count())
        SendDrawItem(*this, ODT_LISTBOX, static_cast<UINT>(cur_), ODA_FOCUS,
                     (IsSelected(cur_) ? ODS_SELECTED : 0) | (msg == WM_SETFOCUS ? ODS_FOCUS : 0),
                     ItemRect(cur_), NoData() ? 0 : list.items[static_cast<std::size_t>(cur_)].data);
      return 0;
    case WM_VSCROLL: {
      const int page = std::max(1, [this] { Rect r; GetClientRect(hwnd_, &r); return r.Height() / std::max(1, itemHeight_); }());
      int top = top_;
      switch (LOWORD(wp)) {
        case SB_LINEUP: --top; break;
        case SB_LINEDOWN: ++top; break;
        case SB_PAGEUP: top -= page; break;
        case SB_PAGEDOWN: top += page; break;
        case SB_THUMBPOSITION: case SB_THUMBTRACK: top = HIWORD(wp); break;
        case SB_TOP: top = 0; break;
        case SB_BOTTOM: top = Count(); break;
        default: break;
      }
      top_ = std::clamp(top, 0, std::max(0, Count() - 1));
      Changed();
      return 0;
    }
    case WM_HSCROLL: {
      Rect client;
      GetClientRect(hwnd_, &client);
      left_ = ScrolledLeft(wp, left_, client.Width(), horizontalExtent_);
      SyncHorizontalBar();
      Changed();
      return 0;
    }
    case WM_SIZE: SyncHorizontalBar(); return Control::Proc(msg, wp, lp);
    case WM_MOUSEWHEEL:
      top_ = std::clamp(top_ - GET_WHEEL_DELTA_WPARAM(wp) / WHEEL_DELTA * 3, 0, std::max(0, Count() - 1));
      Changed();
      return 0;
    default:
      return Control::Proc(msg, wp, lp);
  }
}

void ListBox::SyncHorizontalBar() {
  SyncHorizontalScrollBar(hwnd_, &left_, horizontalExtent_, (Style() & WS_HSCROLL) != 0);
}

void ListBox::OnViewInput(ViewEvent e, LPARAM value) {
  switch (e) {
    case ViewEvent::Selected: UserSelect(static_cast<int>(value)); break;
    case ViewEvent::DoubleClicked:
      if (Style() & LBS_NOTIFY) Command(LBN_DBLCLK);
      break;
    case ViewEvent::Focused:
      if (GetFocus() != hwnd_) SetFocus(hwnd_);
      break;
    default: break;
  }
}

void ListBox::Paint(Dc& dc, const Rect& client) {
  COLORREF text = GetSysColor(COLOR_WINDOWTEXT), back = GetSysColor(COLOR_WINDOW);
  QueryControlColors(*this, WM_CTLCOLORLISTBOX, &text, &back);
  if (!OwnerDraw()) FillSolid(dc, client, back);
  const bool focused = GetFocus() == hwnd_;
  for (int i = top_; i < Count(); ++i) {
    const Rect r = ItemRect(i);
    if (r.top >= client.bottom) break;
    const bool selected = IsSelected(i);
    if (OwnerDraw()) {
      SendDrawItem(*this, ODT_LISTBOX, static_cast<UINT>(i), ODA_DRAWENTIRE,
                   (selected ? ODS_SELECTED : 0) | (focused && i == cur_ ? ODS_FOCUS : 0), r,
                   NoData() ? 0 : list.items[static_cast<std::size_t>(i)].data, &dc);
      continue;
    }
    if (selected) FillSolid(dc, r, GetSysColor(COLOR_HIGHLIGHT));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : text);
    Rect tr{r.left + 2, r.top, r.right, r.bottom};
    const std::u16string& t = list.items[static_cast<std::size_t>(i)].text;
    dc.DrawText(t.c_str(), static_cast<int>(t.size()), &tr, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
}

LRESULT ListBoxProc(HWND h, UINT m, WPARAM w, LPARAM l) { return ControlProc<ListBox>(h, m, w, l); }

}  // namespace os::ui
