// Internal to the control layer: the classes behind the standard controls,
// as the controls' sources, the dialog manager and the Qt views see them.
#pragma once

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "ui/control.h"
#include "ui/imagelist.h"

namespace os::ui {

class Button final : public Control {
 public:
  Button(HWND hwnd, const CREATESTRUCT& cs);
  LRESULT Proc(UINT msg, WPARAM wp, LPARAM lp) override;
  void OnViewInput(ViewEvent e, LPARAM value) override;
  LRESULT DialogCode() const override;
  void Paint(Dc& dc, const Rect& client) override;
  bool WantsNativeView() const override { return Kind() != BS_OWNERDRAW; }

  DWORD Kind() const;
  bool IsCheckKind() const;
  bool IsRadio() const;
  bool IsPush() const;
  UINT Check() const { return check_; }
  bool Pushed() const { return pushed_; }
  // A BS_BITMAP button shows the bitmap BM_SETIMAGE gave it in place of its
  // text (null when it has none, or is no picture button).
  HBITMAP Picture() const { return (Style() & BS_BITMAP) ? static_cast<HBITMAP>(image_) : nullptr; }
  void SetCheck(UINT state);
  // What a user's click does: toggles automatic kinds, then BN_CLICKED.
  void Click();

 private:
  void SetPushed(bool pushed);
  UINT check_ = BST_UNCHECKED;
  bool pushed_ = false;
  HANDLE image_ = nullptr;
};

class Edit final : public Control {
 public:
  Edit(HWND hwnd, const CREATESTRUCT& cs);
  LRESULT Proc(UINT msg, WPARAM wp, LPARAM lp) override;
  void OnViewInput(ViewEvent e, LPARAM value) override;
  LRESULT DialogCode() const override;
  void Paint(Dc& dc, const Rect& client) override;

  bool Multiline() const { return (Style() & ES_MULTILINE) != 0; }
  bool ReadOnly() const { return (Style() & ES_READONLY) != 0; }
  std::size_t Limit() const { return limit_; }
  // Where the caret stands: the selection's active end (0 after WM_SETTEXT).
  std::size_t Caret() const { return selEnd_; }
  // What typing does: replaces the selection, then EN_UPDATE and EN_CHANGE.
  void ReplaceSelection(std::u16string_view text, bool byUser);
  // Replaces the whole text as a user would (select all, type).
  void UserSetText(std::u16string_view text);
  // The selection a program set (EM_SETSEL) that a view has not shown yet, as
  // start and end; a view shows it once and then keeps the selection the
  // user makes in it.
  bool TakeSelectionToShow(std::size_t& start, std::size_t& end);

 private:
  void SetText(std::u16string text, bool notify);
  std::u16string Filter(std::u16string_view typed) const;
  std::vector<std::size_t> LineStarts() const;
  // The clipboard (WM_COPY, WM_CUT, WM_PASTE and their keys).
  void CopySelection() const;
  void Paste();
  std::size_t selStart_ = 0;
  std::size_t selEnd_ = 0;
  bool selectionToShow_ = false;
  std::size_t limit_ = 0x7FFFFFFE;
  bool modified_ = false;
  std::u16string undo_;
  bool canUndo_ = false;
  int firstLine_ = 0;
};

class Static final : public Control {
 public:
  Static(HWND hwnd, const CREATESTRUCT& cs);
  LRESULT Proc(UINT msg, WPARAM wp, LPARAM lp) override;
  LRESULT DialogCode() const override { return DLGC_STATIC; }
  void Paint(Dc& dc, const Rect& client) override;
  bool WantsNativeView() const override;
  DWORD Kind() const { return Style() & SS_TYPEMASK; }

 private:
  HANDLE image_ = nullptr;
  UINT imageType_ = IMAGE_BITMAP;
};

// The items of a list box or combo box.
struct ListItem {
  std::u16string text;
  std::uintptr_t data = 0;
  UINT height = 0;
  bool selected = false;
};

class ItemList {
 public:
  bool sorted = false;
  bool hasStrings = true;
  std::vector<ListItem> items;

  int Count() const { return static_cast<int>(items.size()); }
  bool Valid(WPARAM index) const { return static_cast<std::int64_t>(index) >= 0 && index < items.size(); }
  // Inserts at `index` (-1: the end, or the sorted place); the index used.
  int Insert(int index, std::u16string text, std::uintptr_t data);
  // The first item after `start` (-1: from the beginning) whose text begins
  // with `prefix` (or equals it), ignoring case, wrapping round; -1 when none.
  int Find(int start, std::u16string_view prefix, bool exact) const;
  // The first item after `start` whose item data is `data` (lists without
  // strings), wrapping round; -1 when none.
  int FindData(int start, std::uintptr_t data) const;
};

// The first pixel column shown after a WM_HSCROLL request of `wp`, from
// `left`, with `page` pixels shown of `extent`; the caller clamps it.
int ScrolledLeft(WPARAM wp, int left, int page, int extent);
// Keeps `*left` within the rows' `extent` and, when the bar is `shown`, the
// window's horizontal bar over that extent.
void SyncHorizontalScrollBar(HWND hwnd, int* left, int extent, bool shown);

class ListBox final : public Control {
 public:
  ListBox(HWND hwnd, const CREATESTRUCT& cs);
  LRESULT Proc(UINT msg, WPARAM wp, LPARAM lp) override;
  void OnViewInput(ViewEvent e, LPARAM value) override;
  LRESULT DialogCode() const override { return DLGC_WANTARROWS | DLGC_WANTCHARS; }
  void Paint(Dc& dc, const Rect& client) override;
  bool WantsNativeView() const override { return !OwnerDraw(); }

  bool OwnerDraw() const { return (Style() & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }
  bool NoData() const { return (Style() & LBS_NODATA) != 0; }
  bool Multiple() const { return (Style() & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }
  int Count() const { return NoData() ? noDataCount_ : list.Count(); }
  int CurSel() const { return cur_; }
  int TopIndex() const { return top_; }
  int ItemHeight() const { return itemHeight_; }
  bool IsSelected(int index) const;
  // What a click on an item does: selects it, then LBN_SELCHANGE.
  void UserSelect(int index);
  // A key pressed in the list (WM_KEYDOWN): moves the caret, and the
  // selection as the list's kind has it.
  void KeyDown(UINT key);
  Rect ItemRect(int index) const;
  ItemList list;

 private:
  void Select(int index, bool redrawOwner);
  // An extended list's rows from the anchor to `index` alone selected, the
  // caret on `index`.
  void SelectRange(int index);
  void DeleteItemData(int index);
  void SendDeleteItems(int from, int to);
  int ItemAt(int y) const;
  // Scrolls the fewest rows that show the whole row (or, taller than the
  // list, its top).
  void ScrollIntoView(int index);
  int ItemBottomFrom(int top, int index) const;  // the row's bottom with `top` the first row shown
  // With WS_HSCROLL: the horizontal bar over the rows' width, and the
  // first pixel column shown kept within it.
  void SyncHorizontalBar();
  int left_ = 0;
  int cur_ = -1;
  int anchor_ = -1;  // where an extended list's Shift range starts
  int top_ = 0;
  int itemHeight_ = 16;
  int noDataCount_ = 0;
  int horizontalExtent_ = 0;
};

class ComboBox final : public Control {
 public:
  ComboBox(HWND hwnd, const CREATESTRUCT& cs);
  LRESULT Proc(UINT msg, WPARAM wp, LPARAM lp) override;
  void OnViewInput(ViewEvent e, LPARAM value) override;
  LRESULT DialogCode() const override;
  void Paint(Dc& dc, const Rect& client) override;
  // Owner-drawn combo boxes get a view too, which shows only their field;
  // the field itself is painted by the model.
  bool ViewShows() const override { return view && !OwnerDraw(); }

  bool OwnerDraw() const { return (Style() & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0; }
  bool DropList() const { return (Style() & 0x3) == CBS_DROPDOWNLIST; }
  int CurSel() const { return cur_; }
  bool Dropped() const { return dropped_; }
  // The field's height: the window below it belongs to the dropped list.
  int FieldHeight() const { return fieldHeight_ + 4; }
  // The layer's own window of the dropped list (null while none is shown;
  // a native view shows its own).
  HWND ListWindow() const { return dropped_ ? listWindow_ : nullptr; }
  // What picking an entry from the open list does: CBN_DROPDOWN (when the
  // list was closed), CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP.
  void UserPick(int index);
  // What typing into the edit field does: CBN_EDITUPDATE, CBN_EDITCHANGE.
  void UserType(std::u16string_view text);
  // The dropped list window's messages.
  LRESULT ListProc(HWND list, UINT msg, WPARAM wp, LPARAM lp);
  ItemList list;

 private:
  void Select(int index);
  void ShowDropDown(bool show, bool showList = true);
  void ShowList(bool show);
  void CloseList(bool pick);
  void SetHot(int index);
  int ListItemAt(Point client) const;
  void TypeChar(char16_t c);
  void DeleteItemData(int index);
  int cur_ = -1;
  bool dropped_ = false;
  HWND listWindow_ = nullptr;
  int hot_ = -1;  // the highlighted entry of the dropped list
  int top_ = 0;   // its first shown entry
  int rows_ = 1;  // its shown entries
  int itemHeight_ = 16;
  int fieldHeight_ = 18;
  int droppedWidth_ = 0;
  std::size_t limit_ = 0x7FFFFFFE;
  DWORD editSel_ = 0;
};

class ScrollBar final : public Control {
 public:
  ScrollBar(HWND hwnd, const CREATESTRUCT& cs);
  LRESULT Proc(UINT msg, WPARAM wp, LPARAM lp) override;
  void Paint(Dc& dc, const Rect& client) override;
  bool WantsNativeView() const override { return false; }
};

struct ListViewColumn {
  std::u16string text;
  int width = 0;
  int fmt = LVCFMT_LEFT;
  int subItem = 0;
  // The heading's own format bits beyond the justification (HDF_BITMAP,
  // HDF_BITMAP_ON_RIGHT, ...), its bitmap and data (HDM_SETITEMW).
  int headerFormat = HDF_STRING;
  HBITMAP headerBitmap = nullptr;
  LPARAM headerParam = 0;
};

struct ListViewItem {
  std::vector<std::u16string> texts;  // one per column; entry 0 is the item's label
  UINT state = 0;
  LPARAM param = 0;
  int image = 0;
};

class ListView final : public Control {
 public:
  ListView(HWND hwnd, const CREATESTRUCT& cs);
  LRESULT Proc(UINT msg, WPARAM wp, LPARAM lp) override;
  void OnViewInput(ViewEvent e, LPARAM value) override;
  LRESULT DialogCode() const override { return DLGC_WANTARROWS | DLGC_WANTCHARS; }
  void Paint(Dc& dc, const Rect& client) override;
  bool WantsNativeView() const override { return !OwnerDraw(); }

  bool OwnerDraw() const { return (Style() & LVS_OWNERDRAWFIXED) != 0; }
  bool SingleSel() const { return (Style() & LVS_SINGLESEL) != 0; }
  bool CheckBoxes() const { return (exStyle_ & LVS_EX_CHECKBOXES) != 0; }
  int HeaderHeight() const;
  int RowHeight() const { return rowHeight_; }
  int TopIndex() const { return top_; }
  HWND Header() const { return header_; }
  Rect SubItemRect(int item, int sub, int code) const;
  // What a click on an item does: selection (LVN_ITEMCHANGING/CHANGED),
  // then NM_CLICK; a click on the check box toggles it first. The clicked
  // item is asked first: when its change is refused, no item changes.
  void UserClick(int item, int sub, bool onCheckBox, bool rightButton);
  void UserDoubleClick(int item, int sub);
  void UserColumnClick(int column);
  bool IsChecked(int item) const;
  // The first pixel column shown: the rows and the header scroll left by it.
  int Left() const { return left_; }
  // After a change of the columns or the size: a list painted by the layer
  // shows the horizontal bar while its columns are wider than its client
  // area, as a report view does, and keeps the scrolled offset within them.
  void SyncColumns();

  std::vector<ListViewColumn> columns;
  std::vector<ListViewItem> items;

 private:
  // The LVN_ITEMCHANGING/LVN_ITEMCHANGED notice of a state change.
  NMLISTVIEW StateNotice(int item, UINT next) const;
  // Changes an item's state; `asked` when LVN_ITEMCHANGING was answered already.
  bool ChangeState(int item, UINT state, UINT mask, bool asked = false);
  // After a change in code: only one item keeps the focus, and in a
  // single-selection list only one the selection.
  void KeepExclusive(int item, UINT gained);
  int HitTest(Point p, int* sub, UINT* flags) const;
  int NextItem(int start, UINT flags) const;
  HWND header_ = nullptr;
  DWORD exStyle_ = 0;
  int ColumnsWidth() const;
  int rowHeight_ = 17;
  int top_ = 0;
  int left_ = 0;
  int selectionMark_ = -1;
  HIMAGELIST images_[3] = {};
  COLORREF background_ = 0xFFFFFFFF;
  COLORREF textColor_ = 0xFFFFFFFF;
  COLORREF textBackground_ = 0xFFFFFFFF;
};

class Header final : public Control {
 public:
  Header(HWND hwnd, const CREATESTRUCT& cs);
  LRESULT Proc(UINT msg, WPARAM wp, LPARAM lp) override;
  void Paint(Dc& dc, const Rect& client) override;
  bool WantsNativeView() const override { return false; }
  ListView* owner = nullptr;
};

struct TabItem {
  std::u16string text;
  int image = -1;
  LPARAM param = 0;
};

class TabControl final : public Control {
 public:
  TabControl(HWND hwnd, const CREATESTRUCT& cs);
  LRESULT Proc(UINT msg, WPARAM wp, LPARAM lp) override;
  void OnViewInput(ViewEvent e, LPARAM value) override;
  LRESULT DialogCode() const override { return DLGC_WANTARROWS; }
  void Paint(Dc& dc, const Rect& client) override;

  int CurSel() const { return cur_; }
  Rect TabRect(int index) const;
  // What a click on a tab does: TCN_SELCHANGING (a non-zero answer keeps the
  // old tab), the change, TCN_SELCHANGE.
  void UserSelect(int index);
  std::vector<TabItem> tabs;

 private:
  int cur_ = -1;
  HIMAGELIST images_ = nullptr;
};

struct TreeNode {
  HTREEITEM parent = nullptr;  // null for a top-level item
  std::vector<HTREEITEM> children;
  std::u16string text;
  LPARAM param = 0;
  int image = 0;
  int selectedImage = 0;
  int childrenFlag = 0;  // TVITEM::cChildren: 1 shows a button before children exist
  UINT state = 0;        // TVIS_* (TVIS_SELECTED follows the selection)
};

class TreeView final : public Control {
 public:
  TreeView(HWND hwnd, const CREATESTRUCT& cs);
  LRESULT Proc(UINT msg, WPARAM wp, LPARAM lp) override;
  LRESULT DialogCode() const override { return DLGC_WANTARROWS | DLGC_WANTCHARS; }
  void Paint(Dc& dc, const Rect& client) override;
  bool WantsNativeView() const override { return false; }

  // Every item, parents before their children, siblings in order.
  std::vector<HTREEITEM> AllItems() const;
  const TreeNode* Node(HTREEITEM item) const;
  HTREEITEM Selection() const { return selected_; }
  // What a user's pick does: the item is made visible and selected with
  // TVN_SELCHANGING (a non-zero answer refuses) and TVN_SELCHANGED.
  bool UserSelect(HTREEITEM item, UINT action);

 private:
  HTREEITEM Insert(const TVINSERTSTRUCT& in);
  void Delete(HTREEITEM item);
  void RemoveSubtree(HTREEITEM item);
  bool Within(HTREEITEM item, HTREEITEM root) const;  // the item or one of its descendants
  bool Select(HTREEITEM item, UINT action);
  bool Expand(HTREEITEM item, UINT code);
  void EnsureVisible(HTREEITEM item);
  std::vector<HTREEITEM>& Siblings(HTREEITEM parent);
  std::vector<HTREEITEM> VisibleRows() const;
  int Depth(HTREEITEM item) const;
  bool HasButton(HTREEITEM item) const;
  // The row rectangle of a visible item and the parts of it (client
  // coordinates); false when the item is not shown.
  bool ItemRect(HTREEITEM item, bool textOnly, Rect* rect) const;
  HTREEITEM HitTest(Point p, UINT* flags) const;
  HTREEITEM Next(HTREEITEM item, WPARAM relation) const;
  LRESULT NotifyTree(UINT code, UINT action, HTREEITEM oldItem, HTREEITEM newItem);
  void FillItem(HTREEITEM item, TVITEM& out) const;
  void KeyDown(UINT vk);

  std::unordered_map<HTREEITEM, TreeNode> nodes_;
  std::vector<HTREEITEM> roots_;
  std::uintptr_t nextHandle_ = 1;
  HTREEITEM selected_ = nullptr;
  int top_ = 0;  // the first visible row
  int itemHeight_ = 18;
  int indent_ = 19;
  HIMAGELIST images_[3] = {};
};

class Trackbar final : public Control {
 public:
  Trackbar(HWND hwnd, const CREATESTRUCT& cs);
  LRESULT Proc(UINT msg, WPARAM wp, LPARAM lp) override;
  void OnViewInput(ViewEvent e, LPARAM value) override;
  LRESULT DialogCode() const override { return DLGC_WANTARROWS; }
  void Paint(Dc& dc, const Rect& client) override;

  int Min() const { return min_; }
  int Max() const { return max_; }
  int Pos() const { return pos_; }
  bool Vertical() const { return (Style() & TBS_VERT) != 0; }
  // What dragging the thumb to `pos` does: TB_THUMBTRACK, TB_THUMBPOSITION,
  // TB_ENDTRACK in WM_HSCROLL (WM_VSCROLL when vertical), then
  // NM_RELEASEDCAPTURE.
  void UserSetPos(int pos);

 private:
  void Scroll(WORD code);
  int Clamp(int v) const { return std::clamp(v, min_, std::max(min_, max_)); }
  int min_ = 0;
  int max_ = 100;
  int pos_ = 0;
  int page_ = 20;
  int line_ = 1;
};

class UpDown final : public Control {
 public:
  UpDown(HWND hwnd, const CREATESTRUCT& cs);
  LRESULT Proc(UINT msg, WPARAM wp, LPARAM lp) override;
  void OnViewInput(ViewEvent e, LPARAM value) override;
  void Paint(Dc& dc, const Rect& client) override;
  // What a click on an arrow does: UDN_DELTAPOS (a non-zero answer refuses
  // the step), the new position (and the buddy's text), then WM_VSCROLL
  // (WM_HSCROLL with UDS_HORZ) with SB_THUMBPOSITION.
  void UserStep(int delta);
  int Pos() const { return pos_; }

 private:
  void SetPos(int pos);
  void UpdateBuddy();
  void AttachBuddy(HWND buddy);
  int min_ = 100;
  int max_ = 0;
  int pos_ = 0;
  HWND buddy_ = nullptr;
};

class Progress final : public Control {
 public:
  Progress(HWND hwnd, const CREATESTRUCT& cs);
  LRESULT Proc(UINT msg, WPARAM wp, LPARAM lp) override;
  void Paint(Dc& dc, const Rect& client) override;
  int Min() const { return min_; }
  int Max() const { return max_; }
  int Pos() const { return pos_; }
  // The program chose the bar's or the background's colour (PBM_SETBARCOLOR,
  // PBM_SETBKCOLOR): the layer draws the bar itself in those colours.
  bool OwnColours() const { return bar_ != 0xFF000000 || background_ != 0xFF000000; }
  bool ViewShows() const override { return view && !OwnColours(); }

 private:
  int SetPos(int pos);
  int min_ = 0;
  int max_ = 100;
  int pos_ = 0;
  int step_ = 10;
  COLORREF bar_ = 0xFF000000;
  COLORREF background_ = 0xFF000000;
};

struct ToolbarButton {
  int image = 0;
  int command = 0;
  BYTE state = 0;
  BYTE style = 0;
  std::uintptr_t data = 0;
  std::u16string text;
};

class Toolbar final : public Control {
 public:
  Toolbar(HWND hwnd, const CREATESTRUCT& cs);
  LRESULT Proc(UINT msg, WPARAM wp, LPARAM lp) override;
  void OnViewInput(ViewEvent e, LPARAM value) override;
  void Paint(Dc& dc, const Rect& client) override;
  bool WantsNativeView() const override { return false; }
  Rect ButtonRect(int index) const;
  // What a click on a button does: check buttons toggle (group buttons
  // check themselves and clear their group), then WM_COMMAND with the
  // button's command id to the parent.
  void UserClick(int index);
  std::vector<ToolbarButton> buttons;

 private:
  int IndexOf(int command) const;
  void Layout();
  void AddTool(int index);
  int ButtonAt(Point p) const;
  HIMAGELIST images_ = nullptr;
  HIMAGELIST disabledImages_ = nullptr;
  int buttonWidth_ = 24;
  int buttonHeight_ = 22;
  int bitmapWidth_ = 16;
  int bitmapHeight_ = 15;
  int indent_ = 0;
  int pressed_ = -1;
  HWND tooltip_ = nullptr;
};

struct Tool {
  UINT flags = 0;
  HWND hwnd = nullptr;
  UINT_PTR id = 0;
  Rect rect;
  HINSTANCE instance = nullptr;
  std::u16string text;
  bool callback = false;
  LPARAM param = 0;
};

class Tooltip final : public Control {
 public:
  Tooltip(HWND hwnd, const CREATESTRUCT& cs);
  ~Tooltip() override;
  LRESULT Proc(UINT msg, WPARAM wp, LPARAM lp) override;
  void Paint(Dc& dc, const Rect& client) override;
  bool WantsNativeView() const override { return false; }
  // A mouse message of a tool's window (relayed or seen by the subclass).
  void Relay(const Msg& msg);
  const std::u16string& Shown() const { return shownText_; }
  std::vector<Tool> tools;

 private:
  int ToolAt(HWND hwnd, Point client) const;
  std::u16string TextOf(int tool);
  void Show(int tool);
  void Pop();
  bool active_ = true;
  int hot_ = -1;
  int shown_ = -1;
  std::u16string shownText_;
  UINT initialDelay_ = 500;
  UINT autoPop_ = 5000;
};

class IpAddress final : public Control {
 public:
  IpAddress(HWND hwnd, const CREATESTRUCT& cs);
  LRESULT Proc(UINT msg, WPARAM wp, LPARAM lp) override;
  void Paint(Dc& dc, const Rect& client) override;
  bool WantsNativeView() const override { return false; }
  HWND Field(int index) const { return fields_[index]; }

 private:
  static LRESULT FieldProc(HWND field, UINT msg, WPARAM wp, LPARAM lp);
  void Layout();
  void FocusField(int index);
  int IndexOf(HWND field) const;
  // The address of the fields and how many are not empty.
  int Read(DWORD* address) const;
  std::u16string Joined() const;
  HWND fields_[4] = {};
  WNDPROC editProc_ = nullptr;
};

class DateTimePick final : public Control {
 public:
  DateTimePick(HWND hwnd, const CREATESTRUCT& cs);
  LRESULT Proc(UINT msg, WPARAM wp, LPARAM lp) override;
  void OnViewInput(ViewEvent e, LPARAM value) override;
  LRESULT DialogCode() const override { return DLGC_WANTARROWS | DLGC_WANTCHARS; }
  void Paint(Dc& dc, const Rect& client) override;

  bool TimeFormat() const { return (Style() & DTS_TIMEFORMAT) == DTS_TIMEFORMAT; }
  const SYSTEMTIME& Time() const { return time_; }
  // The text shown: the date or the time of the picker.
  std::u16string Shown() const;
  // What a user's change does: the new time, then DTN_DATETIMECHANGE.
  void UserSetTime(const SYSTEMTIME& time);

 private:
  void Step(int delta);
  SYSTEMTIME time_;
  int field_ = 0;  // the field Up and Down step: month, day, year or hour, minute, second, half
};

}  // namespace os::ui
