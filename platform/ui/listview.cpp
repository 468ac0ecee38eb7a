// "SysListView32" in report view (the other views are shown as reports):
// columns with a header ("SysHeader32"), items with sub-item texts, item
// data, selection and focus states, check boxes (state images 1 and 2),
// sorting by the owner's comparison, and owner-drawn rows (LVS_OWNERDRAWFIXED:
// WM_MEASUREITEM once, then one WM_DRAWITEM per row). State changes send
// LVN_ITEMCHANGING (a non-zero answer refuses them) and LVN_ITEMCHANGED.
// A list the layer paints shows a horizontal bar while its columns are wider
// than its client area; the rows and the header scroll with it.

#include <algorithm>

#include "ui/standard_controls.h"

namespace os::ui {

namespace {
// Row 0 starts this many pixels below the client top when there is a header. HDM_GETITEMRECT
// answers with the same height as a literal 20, so the two have to change together.
constexpr int kHeaderHeight = 20;
// The state image index sits in bits 12 to 15 of an item's state: image 1 is 0x1000 (unchecked),
// image 2 is 0x2000 (checked), and 0 there means no box state has been given yet.
constexpr UINT kUnchecked = INDEXTOSTATEIMAGEMASK(1);
constexpr UINT kChecked = INDEXTOSTATEIMAGEMASK(2);
}  // namespace

ListView::ListView(HWND hwnd, const CREATESTRUCT& cs) : Control(hwnd, cs) {}

// Zero under LVS_NOCOLUMNHEADER, where no header window is made; rows then start at the client
// top.
int ListView::HeaderHeight() const { return header_ ? kHeaderHeight : 0; }

// Accepts an index outside the list, -1 included, and answers false for it.
bool ListView::IsChecked(int item) const {
  return item >= 0 && item < static_cast<int>(items.size()) &&
         (items[static_cast<std::size_t>(item)].state & LVIS_STATEIMAGEMASK) == kChecked;
}

int ListView::ColumnsWidth() const {
  int width = 0;
  for (const ListViewColumn& c : columns) width += c.width;
  return width;
}

// Has to run after a change to the column widths, the client width or left_: it repaints the list,
// brings the horizontal bar in line with the columns and then refreshes the header.
void ListView::SyncColumns() {
  Changed();
  if (ViewShows()) return;  // a native view scrolls itself
  Rect client;
  GetClientRect(hwnd_, &client);
  // The bar takes height, not width: showing it does not change the answer.
  const bool wanted = ColumnsWidth() > client.Width();
  // Asks for a change just when the style bit differs from what is wanted. WM_SIZE runs this
  // method too, so an unconditional call could feed itself.
  if (wanted != ((Style() & WS_HSCROLL) != 0)) ShowScrollBar(hwnd_, SB_HORZ, wanted);
  // left_ goes by address, so the offset may come back changed, for instance when the columns have
  // become narrower.
  SyncHorizontalScrollBar(hwnd_, &left_, ColumnsWidth(), wanted);
  // The header draws from the list's columns and left_, so it is repainted after both are settled.
  if (header_) InvalidateRect(header_, nullptr, true);
}

// Gives client coordinates: top_ shifts rows, left_ shifts columns. With a header, top_ 2 and
// rowHeight_ 17, item 5 starts at y = 20 + 3 * 17 = 71; with left_ 30 and widths 100 and 50,
// sub-item 1 spans x 70 to 120. The item is not checked, and a row above top_ gets a y above the
// first visible row.
Rect ListView::SubItemRect(int item, int sub, int code) const {
  int x = -left_;
  for (int c = 0; c < sub && c < static_cast<int>(columns.size()); ++c) x += columns[static_cast<std::size_t>(c)].width;
  const int y = HeaderHeight() + (item - top_) * rowHeight_;
  // A sub-item beyond the last column gets an empty rectangle at the right end of the columns.
  int width = sub < static_cast<int>(columns.size()) ? columns[static_cast<std::size_t>(sub)].width : 0;
  // For sub-item 0 the bounds mean the entire row; for other sub-items they are just that cell.
  if (sub == 0 && code == LVIR_BOUNDS) width = ColumnsWidth();
  Rect r{x, y, x + width, y + rowHeight_};
  // With check boxes the first 16 pixels of column 0 hold the box and the label takes the rest.
  // Without them the icon and label codes both give the full cell.
  if (sub == 0 && CheckBoxes()) {
    if (code == LVIR_ICON) r.right = r.left + 16;
    if (code == LVIR_LABEL) r.left += 16;
  }
  return r;
}

// Inverse of SubItemRect: the row comes from y and top_, the column from x and left_. Returns the
// item or -1.
int ListView::HitTest(Point p, int* sub, UINT* flags) const {
  *sub = 0;
  *flags = LVHT_NOWHERE;
  if (p.y < HeaderHeight()) return -1;
  // With a header, top_ 2 and rowHeight_ 17, y = 60 gives 2 + 40 / 17 = item 4. Points above the
  // rows have already left, so the division never rounds a negative number; the max keeps a zero
  // row height from dividing by zero.
  const int item = top_ + (p.y - HeaderHeight()) / std::max(1, rowHeight_);
  if (item < 0 || item >= static_cast<int>(items.size())) return -1;
  int x = -left_;
  for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
    const int w = columns[static_cast<std::size_t>(c)].width;
    // The right edge is exclusive: a point on a border belongs to the next column, and a column of
    // width 0 cannot be hit.
    if (p.x >= x && p.x < x + w) {
      *sub = c;
      *flags = (c == 0 && CheckBoxes() && p.x < 16) ? LVHT_ONITEMSTATEICON : LVHT_ONITEMLABEL;
      return item;
    }
    x += w;
  }
  // The point is on a row but beside the columns. In report view that counts as a miss unless
  // LVS_EX_FULLROWSELECT makes the row respond over its whole width.
  return (Style() & LVS_TYPEMASK) == LVS_REPORT && !(exStyle_ & LVS_EX_FULLROWSELECT) ? -1 : item;
}

// Has to be called before the state changes, because it takes the item's present state as the old
// one. The new state is the whole state word, not just the bits that differ. The item must exist.
NMLISTVIEW ListView::StateNotice(int item, UINT next) const {
  const ListViewItem& it = items[static_cast<std::size_t>(item)];
  NMLISTVIEW nm;
  nm.iItem = item;
  nm.uNewState = next;
  nm.uOldState = it.state;
  nm.uChanged = LVIF_STATE;
  nm.lParam = it.param;
  return nm;
}

// Replaces the bits in mask by those of state and leaves the rest: 0x1003 with state 0x2000 and
// mask 0xF000 becomes 0x2003. True means the item now has the wanted state, false that the index
// is invalid or the owner refused. A caller that has already sent LVN_ITEMCHANGING passes asked,
// so that the owner is not asked twice.
bool ListView::ChangeState(int item, UINT state, UINT mask, bool asked) {
  if (item < 0 || item >= static_cast<int>(items.size())) return false;
  ListViewItem& it = items[static_cast<std::size_t>(item)];
  const UINT next = (it.state & ~mask) | (state & mask);
  // Nothing would change, so the owner gets no notices and the call succeeds.
  if (next == it.state) return true;
  NMLISTVIEW nm = StateNotice(item, next);
  if (!asked && Notify(nm.hdr, LVN_ITEMCHANGING)) return false;
  // The owner's handler may have removed rows or moved the vector's storage, so the index is
  // checked again and the item looked up anew instead of through the earlier reference.
  if (item >= static_cast<int>(items.size())) return false;
  items[static_cast<std::size_t>(item)].state = next;
  Changed();
  // The notice still carries the old state, captured before the change.
  Notify(nm.hdr, LVN_ITEMCHANGED);
  return true;
}

// Takes the focus, and in a single-selection list the selection too, away from the other items
// after one item has gained them. With both bits gained, a multiple-selection list clears just the
// focus elsewhere. Bits that were merely cleared do not belong in gained. The other items change
// through ChangeState, so their owner is notified and can refuse.
void ListView::KeepExclusive(int item, UINT gained) {
  UINT exclusive = gained & LVIS_FOCUSED;
  if (SingleSel()) exclusive |= gained & LVIS_SELECTED;
  if (!exclusive) return;
  // The size is read on each pass because the notices run the owner's code, which may remove rows.
  for (int i = 0; i < static_cast<int>(items.size()); ++i)
    if (i != item && (items[static_cast<std::size_t>(i)].state & exclusive)) ChangeState(i, 0, exclusive);
}

// The search begins after start, so -1 includes the first item. When both flags are given an item
// must be selected and focused; with neither, the next item is the answer.
int ListView::NextItem(int start, UINT flags) const {
  for (int i = start + 1; i < static_cast<int>(items.size()); ++i) {
    const UINT s = items[static_cast<std::size_t>(i)].state;
    if ((flags & LVNI_SELECTED) && !(s & LVIS_SELECTED)) continue;
    if ((flags & LVNI_FOCUSED) && !(s & LVIS_FOCUSED)) continue;
    return i;
  }
  return -1;
}

// Common path for mouse buttons, movement keys and input from a native view. The order is check
// box, then selection, then the click notice, so the owner's click handler sees the new state. A
// disabled list ignores the input.
void ListView::UserClick(int item, int sub, bool onCheckBox, bool rightButton) {
  if (!IsWindowEnabled(hwnd_)) return;
  if (item >= 0 && onCheckBox && CheckBoxes())
    ChangeState(item, IsChecked(item) ? kUnchecked : kChecked, LVIS_STATEIMAGEMASK);
  constexpr UINT kSelectedFocused = LVIS_SELECTED | LVIS_FOCUSED;
  // A row that is already selected keeps the present selection as it is, other selected rows
  // included.
  if (item >= 0 && !(items[static_cast<std::size_t>(item)].state & LVIS_SELECTED)) {
    // The owner is asked about the clicked row before any other row is touched, so a refusal
    // leaves the old selection standing.
    NMLISTVIEW ask = StateNotice(item, items[static_cast<std::size_t>(item)].state | kSelectedFocused);
    // The handler may have removed rows, hence the second look at the size.
    if (!Notify(ask.hdr, LVN_ITEMCHANGING) && item < static_cast<int>(items.size())) {
      // A plain click deselects the other rows in multiple-selection lists as well.
      for (int i = 0; i < static_cast<int>(items.size()); ++i)
        if (i != item && (items[static_cast<std::size_t>(i)].state & kSelectedFocused)) ChangeState(i, 0, kSelectedFocused);
      // The owner has agreed above; asked suppresses a second LVN_ITEMCHANGING.
      ChangeState(item, kSelectedFocused, kSelectedFocused, true);
      selectionMark_ = item;
    }
  }
  NMITEMACTIVATE nm;
  nm.iItem = item;
  nm.iSubItem = sub;
  // Keys and native views bring no mouse position, so the point reported is one pixel inside the
  // label's corner.
  if (item >= 0) nm.ptAction = Point{SubItemRect(item, sub, LVIR_LABEL).left + 1, SubItemRect(item, sub, LVIR_LABEL).top + 1};
  // Sent for a miss too, with item -1, so the owner learns of clicks beside the rows.
  Notify(nm.hdr, rightButton ? NM_RCLICK : NM_CLICK);
}

// Reports without changing any state; with the mouse, the button press that begins a double click
// has already gone through UserClick.
void ListView::UserDoubleClick(int item, int sub) {
  NMITEMACTIVATE nm;
  nm.iItem = item;
  nm.iSubItem = sub;
  Notify(nm.hdr, NM_DBLCLK);
}

// The list does not sort by itself: it reports the column, and the owner answers with
// LVM_SORTITEMS if it wants a new order.
void ListView::UserColumnClick(int column) {
  if (column < 0 || column >= static_cast<int>(columns.size())) return;
  NMLISTVIEW nm;
  nm.iItem = -1;
  nm.iSubItem = column;
  Notify(nm.hdr, LVN_COLUMNCLICK);
}

LRESULT ListView::Proc(UINT msg, WPARAM wp, LPARAM lp) {
  // Takes a signed 64-bit value so that a -1 sent as WPARAM turns negative and is rejected instead
  // of passing as a huge index.
  const auto validItem = [this](std::int64_t i) { return i >= 0 && i < static_cast<std::int64_t>(items.size()); };
  switch (msg) {
    case WM_CREATE: {
      // One height serves all rows, so the owner is asked here, before any row exists.
      if (OwnerDraw()) rowHeight_ = static_cast<int>(SendMeasureItem(*this, ODT_LISTVIEW, 0, 17, 0));
      if (!(Style() & LVS_NOCOLUMNHEADER)) {
        Rect r;
        GetClientRect(hwnd_, &r);
        header_ = CreateWindowEx(0, WC_HEADER, u"", WS_CHILD | WS_VISIBLE, 0, 0, r.Width(), kHeaderHeight, hwnd_,
                                 nullptr, nullptr, nullptr);
        // The header keeps no columns of its own; without this pointer it reports no items and
        // paints an empty strip.
        if (auto* h = FindControlAs<os::ui::Header>(header_)) h->owner = this;
      }
      return 0;
    }
    case WM_SIZE:
      if (header_) MoveWindow(header_, 0, 0, LOWORD(static_cast<std::uint64_t>(lp)), kHeaderHeight, true);
      // A new client width can make the horizontal bar necessary or superfluous.
      SyncColumns();
      return 0;
    case WM_HSCROLL: {
      Rect client;
      GetClientRect(hwnd_, &client);
      left_ = ScrolledLeft(wp, left_, client.Width(), ColumnsWidth());
      SyncColumns();
      return 0;
    }
    case LVM_GETHEADER: return reinterpret_cast<LRESULT>(header_);
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
      const DWORD old = exStyle_;
      // A zero mask replaces all the bits. With 0x20 set, mask 4 and value 4 give 0x24, while mask
      // 0 and value 4 give 4.
      const DWORD mask = wp ? static_cast<DWORD>(wp) : 0xFFFFFFFFu;
      exStyle_ = (exStyle_ & ~mask) | (static_cast<DWORD>(lp) & mask);
      // Items inserted while the style was off may have no state image, so they start unchecked.
      // Existing images stay, which means that switching the style off and on again keeps the
      // checks. No notices are sent for this.
      if ((exStyle_ & LVS_EX_CHECKBOXES) && !(old & LVS_EX_CHECKBOXES))
        for (ListViewItem& it : items)
          if (!(it.state & LVIS_STATEIMAGEMASK)) it.state |= kUnchecked;
      Changed();
      return old;
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE: return exStyle_;
    case LVM_INSERTCOLUMNW: {
      const auto* col = reinterpret_cast<const LVCOLUMN*>(lp);
      if (!col) return -1;
      ListViewColumn c;
      if ((col->mask & LVCF_TEXT) && col->pszText) c.text = col->pszText;
      if (col->mask & LVCF_WIDTH) c.width = std::max(0, col->cx);
      if (col->mask & LVCF_FMT) c.fmt = col->fmt;
      // A position past the end appends; the answer is the position really used.
      const std::size_t at = std::min<std::size_t>(wp, columns.size());
      // This number is just handed back to the caller. Cell texts are found by column position,
      // not by subItem.
      c.subItem = (col->mask & LVCF_SUBITEM) ? col->iSubItem : static_cast<int>(at);
      columns.insert(columns.begin() + static_cast<std::ptrdiff_t>(at), c);
      // Keeps the stored texts in line with the columns: {a, b, c} with a column put in at 1
      // becomes {a, "", b, c}. Text 0 belongs to the item itself and stays first. Rows with fewer
      // texts need no gap, since a text that is not there reads as empty.
      for (ListViewItem& it : items)
        if (at > 0 && it.texts.size() >= at) it.texts.insert(it.texts.begin() + static_cast<std::ptrdiff_t>(at), u"");
      SyncColumns();
      return static_cast<LRESULT>(at);
    }
    case LVM_SETCOLUMNW:
    case LVM_GETCOLUMNW: {
      auto* col = reinterpret_cast<LVCOLUMN*>(lp);
      if (!col || wp >= columns.size()) return false;
      ListViewColumn& c = columns[wp];
      if (msg == LVM_SETCOLUMNW) {
        if ((col->mask & LVCF_TEXT) && col->pszText) c.text = col->pszText;
        if (col->mask & LVCF_WIDTH) c.width = std::max(0, col->cx);
        if (col->mask & LVCF_FMT) c.fmt = col->fmt;
        SyncColumns();
      } else {
        if ((col->mask & LVCF_TEXT) && col->pszText && col->cchTextMax > 0)
          CopyOut(c.text, col->pszText, static_cast<std::size_t>(col->cchTextMax));
        if (col->mask & LVCF_WIDTH) col->cx = c.width;
        if (col->mask & LVCF_FMT) col->fmt = c.fmt;
        if (col->mask & LVCF_SUBITEM) col->iSubItem = c.subItem;
      }
      return true;
    }
    case LVM_DELETECOLUMN:
      if (wp >= columns.size()) return false;
      columns.erase(columns.begin() + static_cast<std::ptrdiff_t>(wp));
      // Mirrors the insertion: the cells of the removed column go, but text 0 stays with the item
      // even when column 0 is deleted.
      for (ListViewItem& it : items)
        if (wp < it.texts.size() && wp > 0) it.texts.erase(it.texts.begin() + static_cast<std::ptrdiff_t>(wp));
      SyncColumns();
      return true;
    case LVM_GETCOLUMNWIDTH: return wp < columns.size() ? columns[wp].width : 0;
    case LVM_SETCOLUMNWIDTH:
      if (wp >= columns.size()) return false;
      // The width is the low word read as a signed number, so 0xFFFF means -1 and ends up as 0.
      columns[wp].width = std::max(0, static_cast<int>(static_cast<std::int16_t>(LOWORD(static_cast<std::uint64_t>(lp)))));
      SyncColumns();
      return true;
    case LVM_GETITEMCOUNT: return static_cast<LRESULT>(items.size());
    // Accepted without storing anything; the count follows from the items inserted.
    case LVM_SETITEMCOUNT: return true;
    case LVM_INSERTITEMW: {
      const auto* in = reinterpret_cast<const LVITEM*>(lp);
      if (!in || in->iSubItem != 0) return -1;
      ListViewItem it;
      // A row has at least one text even before the first column exists. Later edits never remove
      // text 0, and LVM_FINDITEMW relies on that when it reads it unchecked.
      it.texts.assign(std::max<std::size_t>(1, columns.size()), u"");
      // LPSTR_TEXTCALLBACK is a marker and not a string; reading through it would fail.
      if ((in->mask & LVIF_TEXT) && in->pszText && in->pszText != LPSTR_TEXTCALLBACK) it.texts[0] = in->pszText;
      if (in->mask & LVIF_PARAM) it.param = in->lParam;
      if (in->mask & LVIF_IMAGE) it.image = in->iImage;
      if (in->mask & LVIF_STATE) it.state = in->state & in->stateMask;
      if (CheckBoxes() && !(it.state & LVIS_STATEIMAGEMASK)) it.state |= kUnchecked;
      // Clamped to the list: with three items, position 10 becomes 3 and a negative position
      // becomes 0.
      const std::size_t at = std::min<std::size_t>(static_cast<std::size_t>(std::max(0, in->iItem)), items.size());
      items.insert(items.begin() + static_cast<std::ptrdiff_t>(at), std::move(it));
      // The mark is an index and has to follow its item: mark 2 becomes 3 when a row goes in at 1.
      // An unset mark of -1 lies below any position and stays.
      if (selectionMark_ >= static_cast<int>(at)) ++selectionMark_;
      Changed();
      NMLISTVIEW nm;
      nm.iItem = static_cast<int>(at);
      Notify(nm.hdr, LVN_INSERTITEM);
      return static_cast<LRESULT>(at);
    }
    case LVM_SETITEMW:
    case LVM_GETITEMW: {
      auto* in = reinterpret_cast<LVITEM*>(lp);
      if (!in || !validItem(in->iItem) || in->iSubItem < 0) return false;
      ListViewItem& it = items[static_cast<std::size_t>(in->iItem)];
      const auto sub = static_cast<std::size_t>(in->iSubItem);
      if (msg == LVM_SETITEMW) {
        if ((in->mask & LVIF_TEXT) && in->pszText && in->pszText != LPSTR_TEXTCALLBACK) {
          // A text may be set before its column exists; the gap is filled with empty texts.
          if (sub >= it.texts.size()) it.texts.resize(sub + 1);
          it.texts[sub] = in->pszText;
        }
        if (in->mask & LVIF_PARAM) it.param = in->lParam;
        if (in->mask & LVIF_IMAGE) it.image = in->iImage;
        Changed();
        // State comes last because its notices run the owner's code, after which the item
        // reference may no longer hold and is not used. If the owner refuses, the answer is false
        // although text, data and image are already stored.
        if (in->mask & LVIF_STATE) {
          const UINT before = it.state;
          if (!ChangeState(in->iItem, in->state, in->stateMask)) return false;
          // Passes on just the bits newly set: state 3 with mask 3 on an item that had 2
          // (selected) gives 1, the focus.
          KeepExclusive(in->iItem, in->state & in->stateMask & ~before);
          return true;
        }
      } else {
        if ((in->mask & LVIF_TEXT) && in->pszText && in->cchTextMax > 0)
          CopyOut(sub < it.texts.size() ? it.texts[sub] : std::u16string(), in->pszText, static_cast<std::size_t>(in->cchTextMax));
        if (in->mask & LVIF_PARAM) in->lParam = it.param;
        if (in->mask & LVIF_IMAGE) in->iImage = it.image;
        // The caller gets the bits it named in stateMask and nothing else.
        if (in->mask & LVIF_STATE) in->state = it.state & in->stateMask;
      }
      return true;
    }
    case LVM_SETITEMTEXTW:
    case LVM_GETITEMTEXTW: {
      auto* in = reinterpret_cast<LVITEM*>(lp);
      // The row comes from wp here; the structure's iItem is not read.
      if (!in || !validItem(static_cast<std::int64_t>(wp)) || in->iSubItem < 0) return msg == LVM_GETITEMTEXTW ? 0 : false;
      ListViewItem& it = items[wp];
      const auto sub = static_cast<std::size_t>(in->iSubItem);
      if (msg == LVM_SETITEMTEXTW) {
        if (sub >= it.texts.size()) it.texts.resize(sub + 1);
        // A null pointer or the callback marker empties the cell.
        it.texts[sub] = in->pszText && in->pszText != LPSTR_TEXTCALLBACK ? in->pszText : u"";
        Changed();
        return true;
      }
      if (!in->pszText || in->cchTextMax <= 0) return 0;
      return CopyOut(sub < it.texts.size() ? it.texts[sub] : std::u16string(), in->pszText, static_cast<std::size_t>(in->cchTextMax));
    }
    case LVM_SETITEMSTATE: {
      const auto* in = reinterpret_cast<const LVITEM*>(lp);
      if (!in) return false;
      // An index of -1 means all items. The cast to 32 bits accepts it whether or not the sender
      // widened it with its sign.
      if (static_cast<std::int32_t>(wp) == -1) {
        bool ok = true;
        // The &= has no short circuit, so a refusal for one row does not keep the following rows
        // from being tried.
        for (int i = 0; i < static_cast<int>(items.size()); ++i) ok &= ChangeState(i, in->state, in->stateMask);
        return ok;
      }
      if (!validItem(static_cast<std::int64_t>(wp))) return false;
      const UINT before = items[wp].state;
      if (!ChangeState(static_cast<int>(wp), in->state, in->stateMask)) return false;
      KeepExclusive(static_cast<int>(wp), in->state & in->stateMask & ~before);
      return true;
    }
    case LVM_GETITEMSTATE:
      return validItem(static_cast<std::int64_t>(wp)) ? static_cast<LRESULT>(items[wp].state & static_cast<UINT>(lp)) : 0;
    case LVM_DELETEITEM: {
      if (!validItem(static_cast<std::int64_t>(wp))) return false;
      NMLISTVIEW nm;
      nm.iItem = static_cast<int>(wp);
      nm.lParam = items[wp].param;
      // Sent while the item is still in the list, so the owner can read it and release what its
      // data refers to.
      Notify(nm.hdr, LVN_DELETEITEM);
      // The handler may itself have deleted rows.
      if (!validItem(static_cast<std::int64_t>(wp))) return false;
      items.erase(items.begin() + static_cast<std::ptrdiff_t>(wp));
      // Deleting row 2 moves mark 4 to 3; deleting the marked row unsets the mark.
      if (selectionMark_ == static_cast<int>(wp)) selectionMark_ = -1;
      else if (selectionMark_ > static_cast<int>(wp)) --selectionMark_;
      // Keeps the top row inside the shorter list; an empty list gives 0.
      top_ = std::min(top_, std::max(0, static_cast<int>(items.size()) - 1));
      Changed();
      return true;
    }
    case LVM_DELETEALLITEMS: {
      NMLISTVIEW nm;
      nm.iItem = -1;
      // A non-zero answer to LVN_DELETEALLITEMS spares the per-item notices.
      if (!Notify(nm.hdr, LVN_DELETEALLITEMS))
        for (int i = 0; i < static_cast<int>(items.size()); ++i) {
          // The items stay in place until all the notices have gone out, so an index in a notice
          // still names its item.
          nm.iItem = i;
          nm.lParam = items[static_cast<std::size_t>(i)].param;
          Notify(nm.hdr, LVN_DELETEITEM);
        }
      items.clear();
      top_ = 0;
      selectionMark_ = -1;
      Changed();
      return true;
    }
    case LVM_GETNEXTITEM: return NextItem(static_cast<int>(static_cast<std::int32_t>(wp)), static_cast<UINT>(lp));
    case LVM_GETSELECTEDCOUNT:
      return std::count_if(items.begin(), items.end(), [](const ListViewItem& i) { return (i.state & LVIS_SELECTED) != 0; });
    case LVM_GETSELECTIONMARK: return selectionMark_;
    case LVM_SETSELECTIONMARK: {
      const int old = selectionMark_;
      selectionMark_ = static_cast<int>(static_cast<std::int32_t>(lp));
      return old;
    }
    case LVM_GETITEMRECT:
    case LVM_GETSUBITEMRECT: {
      auto* r = reinterpret_cast<Rect*>(lp);
      if (!r || !validItem(static_cast<std::int64_t>(wp))) return false;
      // The caller passes its request inside the rectangle, the part code in left and the sub-item
      // in top. Both must be read before the result overwrites them.
      const int code = r->left;
      const int sub = msg == LVM_GETSUBITEMRECT ? r->top : 0;
      // Sub-item 0 is valid even when the list has no columns.
      if (sub < 0 || sub >= std::max<int>(1, static_cast<int>(columns.size()))) return false;
      *r = SubItemRect(static_cast<int>(wp), sub, code);
      return true;
    }
    case LVM_HITTEST:
    case LVM_SUBITEMHITTEST: {
      auto* info = reinterpret_cast<LVHITTESTINFO*>(lp);
      if (!info) return -1;
      int sub = 0;
      info->iItem = HitTest(info->pt, &sub, &info->flags);
      // LVM_HITTEST asks about the row alone and reports sub-item 0.
      info->iSubItem = msg == LVM_SUBITEMHITTEST ? sub : 0;
      return info->iItem;
    }
    case LVM_ENSUREVISIBLE: {
      if (!validItem(static_cast<std::int64_t>(wp))) return false;
      Rect r;
      GetClientRect(hwnd_, &r);
      // Counts whole rows, and at least one, so that a very low window still scrolls sensibly.
      const int perPage = std::max(1, (r.Height() - HeaderHeight()) / std::max(1, rowHeight_));
      const int item = static_cast<int>(wp);
      // Scrolls no further than needed. With five rows to a page and top_ 0, item 7 gives 7 - 5 +
      // 1 = 3, so rows 3 to 7 show and the item is the last of them.
      if (item < top_) top_ = item;
      else if (item >= top_ + perPage) top_ = item - perPage + 1;
      Changed();
      return true;
    }
    case LVM_GETTOPINDEX: return top_;
    case LVM_GETCOUNTPERPAGE: {
      Rect r;
      GetClientRect(hwnd_, &r);
      // Unlike the page size in LVM_ENSUREVISIBLE this may be 0, so a caller that steps by it
      // needs its own minimum.
      return std::max(0, (r.Height() - HeaderHeight()) / std::max(1, rowHeight_));
    }
    case LVM_REDRAWITEMS: InvalidateRect(hwnd_, nullptr, true); return true;
    case LVM_SORTITEMS: {
      const auto compare = reinterpret_cast<PFNLVCOMPARE>(lp);
      if (!compare) return false;
      // The owner's function gets the two items' data values and wp, not indexes or texts, and its
      // order must be consistent, as std::stable_sort requires. Equal items keep their order, so
      // sorting by name and then by type leaves the names sorted within a type. Selection and
      // checks move with their items.
      std::stable_sort(items.begin(), items.end(), [compare, wp](const ListViewItem& a, const ListViewItem& b) {
        return compare(a.param, b.param, static_cast<LPARAM>(wp)) < 0;
      });
      Changed();
      return true;
    }
    case LVM_FINDITEMW: {
      const auto* find = reinterpret_cast<const LVFINDINFO*>(lp);
      if (!find) return -1;
      // Starts after wp, so -1 searches from the first row, and stops at the end without wrapping
      // round.
      for (int i = static_cast<int>(static_cast<std::int32_t>(wp)) + 1; i < static_cast<int>(items.size()); ++i) {
        const ListViewItem& it = items[static_cast<std::size_t>(i)];
        // When both kinds of search are asked for, a match of either one is enough.
        if ((find->flags & LVFI_PARAM) && it.param == find->lParam) return i;
        if ((find->flags & LVFI_STRING) && find->psz) {
          const bool partial = (find->flags & LVFI_PARTIAL) != 0;
          if (partial ? StartsWithNoCase(it.texts[0], find->psz) : EqualsNoCase(it.texts[0], find->psz)) return i;
        }
      }
      return -1;
    }
    case LVM_SETIMAGELIST: {
      if (wp > 2) return 0;
      // The previous handle goes back to the caller.
      const auto old = reinterpret_cast<LRESULT>(images_[wp]);
      images_[wp] = reinterpret_cast<HIMAGELIST>(lp);
      Changed();
      return old;
    }
    case LVM_GETIMAGELIST: return wp <= 2 ? reinterpret_cast<LRESULT>(images_[wp]) : 0;
    case LVM_SETBKCOLOR: background_ = static_cast<COLORREF>(lp); Changed(); return true;
    // 0xFFFFFFFF stands for no colour of its own; the system's window colour is used then, as in
    // Paint.
    case LVM_GETBKCOLOR: return background_ == 0xFFFFFFFF ? GetSysColor(COLOR_WINDOW) : background_;
    case LVM_SETTEXTCOLOR: textColor_ = static_cast<COLORREF>(lp); Changed(); return true;
    case LVM_SETTEXTBKCOLOR: textBackground_ = static_cast<COLORREF>(lp); Changed(); return true;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: {
      SetFocus(hwnd_);
      int sub = 0;
      UINT flags = 0;
      const int item = HitTest(Point{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}, &sub, &flags);
      UserClick(item, sub, flags == LVHT_ONITEMSTATEICON, msg == WM_RBUTTONDOWN);
      return 0;
    }
    case WM_LBUTTONDBLCLK: {
      int sub = 0;
      UINT flags = 0;
      const int item = HitTest(Point{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}, &sub, &flags);
      UserDoubleClick(item, sub);
      return 0;
    }
    case WM_KEYDOWN: {
      NMLVKEYDOWN nm;
      nm.wVKey = static_cast<WORD>(wp);
      Notify(nm.hdr, LVN_KEYDOWN);
      // Read after LVN_KEYDOWN, whose handler may have moved the focus or changed the rows.
      const int focused = NextItem(-1, LVNI_FOCUSED);
      const int last = static_cast<int>(items.size()) - 1;
      // Page Up and Page Down move by the rows the list shows, less one.
      const int page = std::max(1, static_cast<int>(Proc(LVM_GETCOUNTPERPAGE, 0, 0)) - 1);
      // With ten rows, six of them shown and row 3 focused, the page is 5: Page Down goes to row 8
      // and the next one stops at row 9.
      int next = focused;
      if (wp == VK_UP) next = std::max(0, focused - 1);
      else if (wp == VK_DOWN) next = std::min(last, focused + 1);
      else if (wp == VK_PRIOR) next = std::max(0, focused - page);
      else if (wp == VK_NEXT) next = std::min(last, focused + page);
      else if (wp == VK_HOME) next = last >= 0 ? 0 : -1;
      else if (wp == VK_END) next = last;
      else if (wp == VK_SPACE && CheckBoxes() && focused >= 0) {
        // Space flips the box without moving the selection or sending a click notice.
        ChangeState(focused, IsChecked(focused) ? kUnchecked : kChecked, LVIS_STATEIMAGEMASK);
        return 0;
      }
      // A movement key acts as a left click on the new row, so it selects that row alone and sends
      // the same notices, NM_CLICK included.
      if (next >= 0 && next != focused) UserClick(next, 0, false, false);
      if (next >= 0) Proc(LVM_ENSUREVISIBLE, static_cast<WPARAM>(next), 0);
      return 0;
    }
    case WM_VSCROLL:
      if (LOWORD(wp) == SB_LINEDOWN) top_ = std::min(top_ + 1, std::max(0, static_cast<int>(items.size()) - 1));
      if (LOWORD(wp) == SB_LINEUP) top_ = std::max(0, top_ - 1);
      // The thumb position is a row number in the high word; any row down to the last may become
      // the top one.
      if (LOWORD(wp) == SB_THUMBPOSITION) top_ = std::clamp<int>(HIWORD(wp), 0, std::max(0, static_cast<int>(items.size()) - 1));
      Changed();
      return 0;
    default:
      return Control::Proc(msg, wp, lp);
  }
}

// Sends a native view's events down the same paths as mouse input, so the owner sees the same
// notices. The value is a row, or a column for ColumnClicked.
void ListView::OnViewInput(ViewEvent e, LPARAM value) {
  switch (e) {
    case ViewEvent::Selected: UserClick(static_cast<int>(value), 0, false, false); break;
    // UserClick flips the box from the state stored here, so the event means that the box was
    // toggled and carries no new state.
    case ViewEvent::Checked: UserClick(static_cast<int>(value), 0, true, false); break;
    case ViewEvent::DoubleClicked: UserDoubleClick(static_cast<int>(value), 0); break;
    case ViewEvent::ColumnClicked: UserColumnClick(static_cast<int>(value)); break;
    case ViewEvent::Focused:
      // Leaves out the call when the list has the focus already, so that a focus event caused by
      // SetFocus does not start another round.
      if (GetFocus() != hwnd_) SetFocus(hwnd_);
      break;
    default: break;
  }
}

void ListView::Paint(Dc& dc, const Rect& client) {
  const COLORREF back = background_ == 0xFFFFFFFF ? GetSysColor(COLOR_WINDOW) : background_;
  FillSolid(dc, client, back);
  const bool focused = GetFocus() == hwnd_;
  // Starts at the first visible row and stops at the first one that begins below the client area,
  // so the cost depends on the rows shown and not on the length of the list.
  for (int i = top_; i < static_cast<int>(items.size()); ++i) {
    const Rect row = SubItemRect(i, 0, LVIR_BOUNDS);
    if (row.top >= client.bottom) break;
    const ListViewItem& it = items[static_cast<std::size_t>(i)];
    const bool selected = (it.state & LVIS_SELECTED) != 0;
    // The owner paints the complete row, selection and check box included; the default drawing
    // below is skipped.
    if (OwnerDraw()) {
      UINT state = selected ? ODS_SELECTED : 0;
      if (focused && (it.state & LVIS_FOCUSED)) state |= ODS_FOCUS;
      SendDrawItem(*this, ODT_LISTVIEW, static_cast<UINT>(i), ODA_DRAWENTIRE, state, row,
                   static_cast<std::uintptr_t>(it.param), &dc);
      continue;
    }
    // Comes before the box and the texts, which are drawn over it. Without full-row selection just
    // the label of column 0 is highlighted.
    if (selected) FillSolid(dc, (exStyle_ & LVS_EX_FULLROWSELECT) ? row : SubItemRect(i, 0, LVIR_LABEL), GetSysColor(COLOR_HIGHLIGHT));
    if (CheckBoxes()) {
      const Rect box = SubItemRect(i, 0, LVIR_ICON);
      // An 11 by 11 box inside the 16-pixel strip; a check is a filled square 3 pixels in from
      // each side, 5 by 5.
      const Rect mark{box.left + 2, box.top + 2, box.left + 13, box.top + 13};
      FillSolid(dc, mark, GetSysColor(COLOR_WINDOW));
      DrawEdge3d(dc, mark, true);
      if (IsChecked(i)) FillSolid(dc, Rect{mark.left + 3, mark.top + 3, mark.right - 3, mark.bottom - 3}, GetSysColor(COLOR_WINDOWTEXT));
    }
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : textColor_ == 0xFFFFFFFF ? GetSysColor(COLOR_WINDOWTEXT) : textColor_);
    // Both limits are needed: a row can have fewer texts than there are columns, or more when
    // texts were set beyond them.
    for (std::size_t c = 0; c < columns.size() && c < it.texts.size(); ++c) {
      Rect cell = SubItemRect(i, static_cast<int>(c), LVIR_LABEL);
      cell.left += 2;
      const UINT align = columns[c].fmt == LVCFMT_RIGHT ? DT_RIGHT : columns[c].fmt == LVCFMT_CENTER ? DT_CENTER : DT_LEFT;
      // DT_NOPREFIX shows an ampersand in an item's text as it is instead of underlining the next
      // letter.
      dc.DrawText(it.texts[c].c_str(), static_cast<int>(it.texts[c].size()), &cell, align | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
  }
}

Header::Header(HWND hwnd, const CREATESTRUCT& cs) : Control(hwnd, cs) {}

// Works directly on the columns of the owning list, so header messages and the list's column
// messages change the same data. Without an owner the item messages answer 0 or false.
LRESULT Header::Proc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case HDM_GETITEMCOUNT: return owner ? static_cast<LRESULT>(owner->columns.size()) : 0;
    case HDM_GETITEMW:
    case HDM_SETITEMW: {
      auto* item = reinterpret_cast<HDITEM*>(lp);
      if (!owner || !item || wp >= owner->columns.size()) return false;
      ListViewColumn& c = owner->columns[wp];
      if (msg == HDM_SETITEMW) {
        if (item->mask & HDI_WIDTH) c.width = std::max(0, item->cxy);
        if ((item->mask & HDI_TEXT) && item->pszText) c.text = item->pszText;
        if (item->mask & HDI_FORMAT) {
          // The alignment bits are shared with the list, so aligning a heading aligns its cells as
          // well. The remaining format bits concern the heading alone and are kept apart; the
          // getter joins the two again.
          c.fmt = item->fmt & HDF_JUSTIFYMASK;
          c.headerFormat = item->fmt & ~HDF_JUSTIFYMASK;
        }
        if (item->mask & HDI_BITMAP) c.headerBitmap = item->hbm;
        if (item->mask & HDI_LPARAM) c.headerParam = item->lParam;
        // A new width moves the cells and may call for the horizontal bar, which is the list's
        // business.
        owner->SyncColumns();
        Changed();
      } else {
        if (item->mask & HDI_WIDTH) item->cxy = c.width;
        if ((item->mask & HDI_TEXT) && item->pszText && item->cchTextMax > 0)
          CopyOut(c.text, item->pszText, static_cast<std::size_t>(item->cchTextMax));
        if (item->mask & HDI_FORMAT) item->fmt = (c.fmt & HDF_JUSTIFYMASK) | c.headerFormat;
        if (item->mask & HDI_BITMAP) item->hbm = c.headerBitmap;
        if (item->mask & HDI_LPARAM) item->lParam = c.headerParam;
      }
      return true;
    }
    case HDM_GETITEMRECT: {
      auto* r = reinterpret_cast<Rect*>(lp);
      if (!owner || !r || wp >= owner->columns.size()) return false;
      // Matches the list's cells: scrolled by 30 with widths 100 and 50, heading 1 spans x 70 to
      // 120.
      int x = -owner->Left();
      for (std::size_t c = 0; c < wp; ++c) x += owner->columns[c].width;
      *r = Rect{x, 0, x + owner->columns[wp].width, 20};
      return true;
    }
    case WM_LBUTTONDOWN:
      if (owner && !(owner->Style() & LVS_NOSORTHEADER)) {
        // x runs over the right edges of the headings, and the first edge beyond the click
        // decides. Scrolled by 30 with widths 100 and 50 the edges are 70 and 120, so a click at
        // 90 is column 1; one at 130 hits nothing.
        int x = -owner->Left();
        for (std::size_t c = 0; c < owner->columns.size(); ++c) {
          x += owner->columns[c].width;
          if (GET_X_LPARAM(lp) < x) {
            // The list sends the notice, so its owner receives LVN_COLUMNCLICK from the list and
            // not from the header.
            owner->UserColumnClick(static_cast<int>(c));
            break;
          }
        }
      }
      return 0;
    default:
      return Control::Proc(msg, wp, lp);
  }
}

void Header::Paint(Dc& dc, const Rect& client) {
  FillSolid(dc, client, GetSysColor(COLOR_BTNFACE));
  if (!owner) return;
  int x = -owner->Left();
  for (const ListViewColumn& c : owner->columns) {
    const Rect r{x, 0, x + c.width, client.bottom};
    DrawEdge3d(dc, r, false);
    Rect text{r.left + 4, r.top, r.right - 2, r.bottom};
    // A heading's bitmap sits before its text, or after it with HDF_BITMAP_ON_RIGHT.
    BITMAP bm;
    // GetObject returning the full size of a BITMAP shows that the handle really describes a
    // bitmap, so bm is filled before it is used.
    if ((c.headerFormat & HDF_BITMAP) && c.headerBitmap && GetObject(c.headerBitmap, sizeof bm, &bm) == sizeof bm) {
      // DT_CALCRECT overwrites the rectangle it is given, so a copy is measured, with the
      // control's font selected to get the right width.
      Rect measured = text;
      HGDIOBJ oldFont = dc.SelectObject(ControlFont(*this));
      dc.DrawText(c.text.c_str(), static_cast<int>(c.text.size()), &measured, DT_CALCRECT | DT_SINGLELINE);
      dc.SelectObject(oldFont);
      // On the right the bitmap stands 6 pixels after the text but stays 2 pixels inside the
      // column. In a column from 0 to 100 with a bitmap 8 wide, text ending at 40 puts it at 46;
      // text ending at 95 puts it at 90.
      const int bx = (c.headerFormat & HDF_BITMAP_ON_RIGHT) ? std::min(measured.right + 6, r.right - 2 - bm.bmWidth) : text.left;
      // A bitmap on the left pushes the text along by its width and a gap of 4.
      if (!(c.headerFormat & HDF_BITMAP_ON_RIGHT)) text.left += bm.bmWidth + 4;
      HDC source = CreateCompatibleDC(&dc);
      if (HGDIOBJ old = source->SelectObject(c.headerBitmap)) {  // fails while another DC holds it
        dc.BitBlt(bx, (r.top + r.bottom - bm.bmHeight) / 2, bm.bmWidth, bm.bmHeight, source, 0, 0, SRCCOPY);
        // The bitmap has to leave this DC before the DC goes, since it can be selected into one DC
        // at a time.
        source->SelectObject(old);
      }
      DeleteDC(source);
    }
    const UINT align = c.fmt == LVCFMT_RIGHT ? DT_RIGHT : c.fmt == LVCFMT_CENTER ? DT_CENTER : DT_LEFT;
    DrawControlText(dc, *this, c.text, text, align | DT_VCENTER | DT_SINGLELINE, true);
    x += c.width;
  }
}

LRESULT ListViewProc(HWND h, UINT m, WPARAM w, LPARAM l) { return ControlProc<ListView>(h, m, w, l); }
LRESULT HeaderProc(HWND h, UINT m, WPARAM w, LPARAM l) { return ControlProc<Header>(h, m, w, l); }

}  // namespace os::ui
