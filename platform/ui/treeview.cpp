// "SysTreeView32": items with texts, item data, images and children, shown
// as indented rows with optional lines and expand buttons. Selecting an item,
// by the user or in code (TVM_SELECTITEM), sends TVN_SELCHANGING (a non-zero
// answer refuses) and TVN_SELCHANGED with the action (TVC_BYMOUSE,
// TVC_BYKEYBOARD, TVC_UNKNOWN for code); expanding and collapsing send
// TVN_ITEMEXPANDING and TVN_ITEMEXPANDED; every deleted item
// TVN_DELETEITEM; every key TVN_KEYDOWN before the tree reacts to it.
// Deleting the selected item, or an item above it, first selects the deleted
// item's next sibling, else the previous one, else its parent; deleting all items leaves no selection and sends no
// selection change.

#include <algorithm>
#include <cstring>

#include "ui/standard_controls.h"

namespace os::ui {

namespace {
// The space between an item's image and its label. ItemRect, HitTest and Paint have to agree on
// it, or clicks would miss what is drawn.
constexpr int kImageGap = 3;
constexpr int kButtonBox = 9;

// Folds only a to z; other characters compare by their code units, whatever the locale.
char16_t FoldCase(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

bool LessNoCase(const std::u16string& a, const std::u16string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char16_t x, char16_t y) { return FoldCase(x) < FoldCase(y); });
}
}  // namespace

TreeView::TreeView(HWND hwnd, const CREATESTRUCT& cs) : Control(hwnd, cs) {}

// Handles are numbers from a counter and not addresses, so a stale one is simply not found. Code
// that has notified the parent relies on this to ask whether an item still exists.
const TreeNode* TreeView::Node(HTREEITEM item) const {
  const auto it = nodes_.find(item);
  return it == nodes_.end() ? nullptr : &it->second;
}

// A null parent stands for the top level. Any other parent must exist, as at() throws for an
// unknown handle.
std::vector<HTREEITEM>& TreeView::Siblings(HTREEITEM parent) {
  return parent ? nodes_.at(parent).children : roots_;
}

// Lists parents before their children, in display order, whether expanded or not. Children go onto
// the stack in reverse so that the first one comes off first: A with children B and C, followed by
// D, gives A, B, C, D.
std::vector<HTREEITEM> TreeView::AllItems() const {
  std::vector<HTREEITEM> out;
  std::vector<HTREEITEM> stack(roots_.rbegin(), roots_.rend());
  while (!stack.empty()) {
    const HTREEITEM item = stack.back();
    stack.pop_back();
    out.push_back(item);
    const TreeNode& n = nodes_.at(item);
    stack.insert(stack.end(), n.children.rbegin(), n.children.rend());
  }
  return out;
}

// The same walk, but entering only expanded items. An index into this list is the row number that
// top_, HitTest and Paint use; rows scrolled out of the window are included.
std::vector<HTREEITEM> TreeView::VisibleRows() const {
  std::vector<HTREEITEM> out;
  std::vector<HTREEITEM> stack(roots_.rbegin(), roots_.rend());
  while (!stack.empty()) {
    const HTREEITEM item = stack.back();
    stack.pop_back();
    out.push_back(item);
    const TreeNode& n = nodes_.at(item);
    if (n.state & TVIS_EXPANDED) stack.insert(stack.end(), n.children.rbegin(), n.children.rend());
  }
  return out;
}

int TreeView::Depth(HTREEITEM item) const {
  int depth = 0;
  for (const TreeNode* n = Node(item); n && n->parent; n = Node(n->parent)) ++depth;
  return depth;
}

// A positive childrenFlag gives a button to an item that has no children yet, so the parent can
// insert them when TVN_ITEMEXPANDING arrives. Top-level items also need TVS_LINESATROOT.
bool TreeView::HasButton(HTREEITEM item) const {
  const TreeNode* n = Node(item);
  if (!n || !(Style() & TVS_HASBUTTONS)) return false;
  if (!n->parent && !(Style() & TVS_LINESATROOT)) return false;
  return !n->children.empty() || n->childrenFlag > 0;
}

HTREEITEM TreeView::Insert(const TVINSERTSTRUCT& in) {
  HTREEITEM parent = in.hParent == TVI_ROOT ? nullptr : in.hParent;
  if (parent && !Node(parent)) return nullptr;
  const auto handle = reinterpret_cast<HTREEITEM>(nextHandle_++);
  TreeNode node;
  node.parent = parent;
  const TVITEM& item = in.item;
  if ((item.mask & TVIF_TEXT) && item.pszText) node.text = item.pszText;
  if (item.mask & TVIF_PARAM) node.param = item.lParam;
  if (item.mask & TVIF_IMAGE) node.image = item.iImage;
  if (item.mask & TVIF_SELECTEDIMAGE) node.selectedImage = item.iSelectedImage;
  if (item.mask & TVIF_CHILDREN) node.childrenFlag = item.cChildren;
  // Selection is held in selected_ alone, so the bit is kept out of the stored state and added
  // when a state is reported.
  if (item.mask & TVIF_STATE) node.state = item.state & item.stateMask & ~TVIS_SELECTED;
  std::vector<HTREEITEM>& siblings = Siblings(parent);
  // The end is the fallback, used for TVI_LAST and also when hInsertAfter is not one of these
  // siblings.
  auto at = siblings.end();
  if (in.hInsertAfter == TVI_FIRST) {
    at = siblings.begin();
  } else if (in.hInsertAfter == TVI_SORT) {
    // Goes before the first sibling with a greater text, so equal texts keep their order of
    // insertion. The result is sorted only if the siblings already were.
    at = std::find_if(siblings.begin(), siblings.end(),
                      [&](HTREEITEM s) { return LessNoCase(node.text, nodes_.at(s).text); });
  } else if (auto it = std::find(siblings.begin(), siblings.end(), in.hInsertAfter); it != siblings.end()) {
    at = it + 1;
  }
  siblings.insert(at, handle);
  nodes_.emplace(handle, std::move(node));
  Changed();
  return handle;
}

// Climbs from the item through its parents. An item counts as within itself, and an unknown item
// is within nothing.
bool TreeView::Within(HTREEITEM item, HTREEITEM root) const {
  for (const TreeNode* n = Node(item); n; item = n->parent, n = Node(item))
    if (item == root) return true;
  return false;
}

void TreeView::Delete(HTREEITEM item) {
  const TreeNode* n = Node(item);
  if (!n) return;
  if (selected_ && Within(selected_, item)) {
    // The selection moves out of the subtree, once, before it goes.
    const std::vector<HTREEITEM>& siblings = Siblings(n->parent);
    const auto it = std::find(siblings.begin(), siblings.end(), item);
    HTREEITEM next = nullptr;
    // With siblings A, B and C, deleting B picks C and deleting C picks B; an only child gives way
    // to its parent.
    if (it + 1 != siblings.end()) next = *(it + 1);
    else if (it != siblings.begin()) next = *(it - 1);
    else next = n->parent;
    // The parent may refuse the change, or its handler may select something inside the subtree
    // again. The selection is then dropped without a notification, so that it does not name an
    // item about to go.
    if (!next || !Select(next, TVC_UNKNOWN) || Within(selected_, item)) selected_ = nullptr;
  }
  RemoveSubtree(item);
  const int rows = static_cast<int>(VisibleRows().size());
  // Fewer rows may be left than were scrolled past; top_ is brought back to an existing row, or to
  // 0 for an empty tree.
  top_ = std::clamp(top_, 0, std::max(0, rows - 1));
  Changed();
}

void TreeView::RemoveSubtree(HTREEITEM item) {
  const TreeNode* n = Node(item);
  if (!n) return;
  // Children go first, so the parent window hears of them before the item above them. The list is
  // copied because each call erases its item from the original.
  for (HTREEITEM child : std::vector<HTREEITEM>(n->children)) RemoveSubtree(child);
  // Sent while the node still exists, so the notification can carry its item data and the handler
  // can still query the item.
  NotifyTree(TVN_DELETEITEM, 0, item, nullptr);
  n = Node(item);
  if (!n) return;  // the parent deleted it while it was told
  std::erase(Siblings(n->parent), item);
  nodes_.erase(item);
  if (selected_ == item) selected_ = nullptr;
}

// Gives the handle, item data and state only, and the mask says so; a handler that needs the text
// has to ask with TVM_GETITEMW.
void TreeView::FillItem(HTREEITEM item, TVITEM& out) const {
  out.hItem = item;
  const TreeNode* n = Node(item);
  if (!n) return;
  out.mask = TVIF_HANDLE | TVIF_PARAM | TVIF_STATE;
  out.lParam = n->param;
  out.state = n->state | (item == selected_ ? TVIS_SELECTED : 0);
}

LRESULT TreeView::NotifyTree(UINT code, UINT action, HTREEITEM oldItem, HTREEITEM newItem) {
  NMTREEVIEW nm;
  nm.action = action;
  if (oldItem) FillItem(oldItem, nm.itemOld);
  if (newItem) FillItem(newItem, nm.itemNew);
  return Notify(nm.hdr, code);
}

// A null item clears the selection, and choosing the current item succeeds without notifications.
// During TVN_SELCHANGING the old selection is still in place; by TVN_SELCHANGED the new one is set
// and scrolled into view.
bool TreeView::Select(HTREEITEM item, UINT action) {
  if (item && !Node(item)) return false;
  if (item == selected_) return true;
  const HTREEITEM old = selected_;
  if (NotifyTree(TVN_SELCHANGING, action, old, item)) return false;
  if (item && !Node(item)) return false;  // deleted while the parent was asked
  selected_ = item;
  if (item) EnsureVisible(item);
  Changed();
  // The old item may have been deleted by the TVN_SELCHANGING handler, in which case it is
  // reported as none.
  NotifyTree(TVN_SELCHANGED, action, Node(old) ? old : nullptr, item);
  return true;
}

// The entry for keys and the mouse, which a disabled window ignores; TVM_SELECTITEM calls Select
// directly and works regardless.
bool TreeView::UserSelect(HTREEITEM item, UINT action) {
  if (!IsWindowEnabled(hwnd_) || !Node(item)) return false;
  return Select(item, action);
}

bool TreeView::Expand(HTREEITEM item, UINT code) {
  TreeNode* n = Node(item) ? &nodes_.at(item) : nullptr;
  if (!n) return false;
  const bool expanded = (n->state & TVIS_EXPANDED) != 0;
  // Keeps the two bits that hold collapse (1), expand (2) or toggle (3) and drops modifier flags.
  code &= TVE_TOGGLE;
  const bool expand = code == TVE_TOGGLE ? !expanded : code == TVE_EXPAND;
  // Asking for the state the item already has returns false and notifies nobody.
  if (code == 0 || expand == expanded) return false;
  const UINT action = expand ? TVE_EXPAND : TVE_COLLAPSE;
  if (NotifyTree(TVN_ITEMEXPANDING, action, nullptr, item)) return false;
  // Looked up again because the handler may have inserted children or deleted the item itself.
  n = Node(item) ? &nodes_.at(item) : nullptr;
  if (!n) return false;
  n->state = expand ? (n->state | TVIS_EXPANDED) : (n->state & ~TVIS_EXPANDED);
  // Collapsing over the selection moves it to the collapsed item.
  if (!expand && selected_)
    for (const TreeNode* p = Node(Node(selected_)->parent); p; p = Node(p->parent))
      if (p == n) {
        // Select makes the item visible by expanding its ancestors, not the item, so it stays
        // collapsed.
        Select(item, TVC_UNKNOWN);
        break;
      }
  Changed();
  NotifyTree(TVN_ITEMEXPANDED, action, nullptr, item);
  return true;
}

// The item must exist. Scrolls no further than needed and leaves repainting to the callers, which
// call Changed afterwards.
void TreeView::EnsureVisible(HTREEITEM item) {
  // Ancestors are opened by setting the state bit directly, so no expand notifications are sent
  // for them.
  for (HTREEITEM p = Node(item)->parent; p; p = nodes_.at(p).parent) nodes_.at(p).state |= TVIS_EXPANDED;
  const std::vector<HTREEITEM> rows = VisibleRows();
  const int row = static_cast<int>(std::find(rows.begin(), rows.end(), item) - rows.begin());
  Rect client;
  GetClientRect(hwnd_, &client);
  const int visible = std::max(1, client.Height() / itemHeight_);
  // With top_ at 0 and five rows fitting, row 7 moves top_ to 3, which makes it the last whole row
  // in view.
  if (row < top_) top_ = row;
  else if (row >= top_ + visible) top_ = row - visible + 1;
}

// Fails for an item beneath a collapsed one. A row scrolled off the top still succeeds, with
// negative coordinates.
bool TreeView::ItemRect(HTREEITEM item, bool textOnly, Rect* rect) const {
  const std::vector<HTREEITEM> rows = VisibleRows();
  const auto it = std::find(rows.begin(), rows.end(), item);
  if (it == rows.end()) return false;
  const int row = static_cast<int>(it - rows.begin()) - top_;
  Rect client;
  GetClientRect(hwnd_, &client);
  Rect r{0, row * itemHeight_, client.right, (row + 1) * itemHeight_};
  if (textOnly) {
    // One indent per level, plus one for the top level's own lines and buttons: at depth 1 with
    // TVS_LINESATROOT and an indent of 20, x is 40 before any image.
    int x = (Depth(item) + ((Style() & TVS_LINESATROOT) ? 1 : 0)) * indent_;
    int cx = 0, cy = 0;
    if (images_[TVSIL_NORMAL] && ImageList_GetIconSize(images_[TVSIL_NORMAL], &cx, &cy)) x += cx + kImageGap;
    // An estimate that stands only if the text cannot be measured below.
    int width = static_cast<int>(Node(item)->text.size()) * 6;
    // Measured on the screen DC, which shows nothing when released.
    if (HDC dc = GetDC(nullptr)) {
      HGDIOBJ old = dc->SelectObject(ControlFont(*this));
      Size s;
      const std::u16string& text = Node(item)->text;
      if (dc->GetTextExtentPoint32(text.c_str(), static_cast<int>(text.size()), &s)) width = s.cx;
      dc->SelectObject(old);
      ReleaseDC(nullptr, dc);
    }
    r.left = x;
    // The 4 extra pixels leave room for the text, which Paint starts 2 pixels inside the label.
    r.right = x + width + 4;
  }
  *rect = r;
  return true;
}

HTREEITEM TreeView::HitTest(Point p, UINT* flags) const {
  *flags = TVHT_NOWHERE;
  if (p.y < 0 || p.x < 0) return nullptr;
  const std::vector<HTREEITEM> rows = VisibleRows();
  const int row = top_ + p.y / itemHeight_;
  if (row >= static_cast<int>(rows.size())) return nullptr;
  const HTREEITEM item = rows[static_cast<std::size_t>(row)];
  Rect label;
  ItemRect(item, true, &label);
  int imageWidth = 0, cy = 0;
  if (images_[TVSIL_NORMAL]) ImageList_GetIconSize(images_[TVSIL_NORMAL], &imageWidth, &cy);
  // The left edge of the image, or of the label when there is none. The tests below run from right
  // to left, so each needs only its own left bound. With no image, an indent of 20 and a label at
  // 40, a button is hit from 20 to 39.
  const int start = label.left - (imageWidth ? imageWidth + kImageGap : 0);
  if (p.x >= label.right) *flags = TVHT_ONITEMRIGHT;
  else if (p.x >= label.left) *flags = TVHT_ONITEMLABEL;
  else if (p.x >= start) *flags = TVHT_ONITEMICON;
  else if (p.x >= start - indent_ && HasButton(item)) *flags = TVHT_ONITEMBUTTON;
  else *flags = TVHT_ONITEMINDENT;
  return item;
}

HTREEITEM TreeView::Next(HTREEITEM item, WPARAM relation) const {
  const TreeNode* n = Node(item);
  auto sibling = [&](int step) -> HTREEITEM {
    if (!n) return nullptr;
    const std::vector<HTREEITEM>& siblings = n->parent ? nodes_.at(n->parent).children : roots_;
    const auto it = std::find(siblings.begin(), siblings.end(), item);
    const auto at = (it - siblings.begin()) + step;
    return at >= 0 && at < static_cast<std::ptrdiff_t>(siblings.size()) ? siblings[static_cast<std::size_t>(at)] : nullptr;
  };
  // Steps through the displayed rows and so crosses levels, unlike sibling. An item hidden by a
  // collapsed ancestor has no row and gives null.
  auto visible = [&](int step) -> HTREEITEM {
    const std::vector<HTREEITEM> rows = VisibleRows();
    const auto it = std::find(rows.begin(), rows.end(), item);
    if (it == rows.end()) return nullptr;
    const auto at = (it - rows.begin()) + step;
    return at >= 0 && at < static_cast<std::ptrdiff_t>(rows.size()) ? rows[static_cast<std::size_t>(at)] : nullptr;
  };
  switch (relation) {
    case TVGN_ROOT: return roots_.empty() ? nullptr : roots_.front();
    case TVGN_NEXT: return sibling(1);
    case TVGN_PREVIOUS: return sibling(-1);
    case TVGN_PARENT: return n ? n->parent : nullptr;
    case TVGN_CHILD:
      if (!item || item == TVI_ROOT) return roots_.empty() ? nullptr : roots_.front();
      return n && !n->children.empty() ? n->children.front() : nullptr;
    // This is the row at the top of the window, whereas TVGN_LASTVISIBLE below gives the last
    // displayed row even if it is scrolled out of view.
    case TVGN_FIRSTVISIBLE: {
      const std::vector<HTREEITEM> rows = VisibleRows();
      return top_ < static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(top_)] : nullptr;
    }
    case TVGN_NEXTVISIBLE: return visible(1);
    case TVGN_PREVIOUSVISIBLE: return visible(-1);
    case TVGN_LASTVISIBLE: {
      const std::vector<HTREEITEM> rows = VisibleRows();
      return rows.empty() ? nullptr : rows.back();
    }
    case TVGN_CARET: return selected_;
    default: return nullptr;
  }
}

void TreeView::KeyDown(UINT vk) {
  NMTVKEYDOWN kd;
  kd.wVKey = static_cast<WORD>(vk);
  Notify(kd.hdr, TVN_KEYDOWN);
  if (!IsWindow(hwnd_)) return;
  // Read after TVN_KEYDOWN, whose handler may have changed the selection.
  const HTREEITEM cur = selected_;
  const TreeNode* n = Node(cur);
  HTREEITEM target = nullptr;
  switch (vk) {
    // Without a selection, up and down both start at the first top-level item.
    case VK_UP: target = cur ? Next(cur, TVGN_PREVIOUSVISIBLE) : Next(nullptr, TVGN_ROOT); break;
    case VK_DOWN: target = cur ? Next(cur, TVGN_NEXTVISIBLE) : Next(nullptr, TVGN_ROOT); break;
    case VK_HOME: target = Next(nullptr, TVGN_ROOT); break;
    case VK_END: target = Next(nullptr, TVGN_LASTVISIBLE); break;
    // The first press closes an open item and the next one moves to its parent; an item that is
    // closed or has no children goes straight to the parent.
    case VK_LEFT:
      if (n && (n->state & TVIS_EXPANDED) && !n->children.empty()) Expand(cur, TVE_COLLAPSE);
      else if (n) target = n->parent;
      break;
    case VK_RIGHT:
      // An item with only a positive childrenFlag is expanded too, which gives the parent window
      // its chance to fill it.
      if (n && !(n->state & TVIS_EXPANDED) && (!n->children.empty() || n->childrenFlag > 0)) Expand(cur, TVE_EXPAND);
      else if (n && !n->children.empty()) target = n->children.front();
      break;
    case VK_ADD:
      if (cur) Expand(cur, TVE_EXPAND);
      break;
    case VK_SUBTRACT:
      if (cur) Expand(cur, TVE_COLLAPSE);
      break;
    default: break;
  }
  // Target stays null at either end of the list and after an expand or collapse, and the selection
  // then remains where it is.
  if (target) UserSelect(target, TVC_BYKEYBOARD);
}

LRESULT TreeView::Proc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case TVM_INSERTITEMW: {
      const auto* in = reinterpret_cast<const TVINSERTSTRUCT*>(lp);
      return in ? reinterpret_cast<LRESULT>(Insert(*in)) : 0;
    }
    case TVM_DELETEITEM: {
      const auto item = reinterpret_cast<HTREEITEM>(lp);
      if (!item || item == TVI_ROOT) {
        // Cleared first, so that Delete does not hand the selection from one top-level item to the
        // next with notifications each time.
        selected_ = nullptr;
        for (HTREEITEM root : std::vector<HTREEITEM>(roots_)) Delete(root);
        top_ = 0;
        return true;
      }
      if (!Node(item)) return false;
      Delete(item);
      return true;
    }
    case TVM_GETCOUNT: return static_cast<LRESULT>(nodes_.size());
    case TVM_GETITEMW:
    case TVM_SETITEMW: {
      auto* item = reinterpret_cast<TVITEM*>(lp);
      if (!item || !Node(item->hItem)) return false;
      TreeNode& n = nodes_.at(item->hItem);
      if (msg == TVM_SETITEMW) {
        if ((item->mask & TVIF_TEXT) && item->pszText) n.text = item->pszText;
        if (item->mask & TVIF_PARAM) n.param = item->lParam;
        if (item->mask & TVIF_IMAGE) n.image = item->iImage;
        if (item->mask & TVIF_SELECTEDIMAGE) n.selectedImage = item->iSelectedImage;
        if (item->mask & TVIF_CHILDREN) n.childrenFlag = item->cChildren;
        if (item->mask & TVIF_STATE) {
          // Only bits named in stateMask change, and the selected bit is not among them. Setting
          // TVIS_EXPANDED this way opens or closes the item without notifications.
          const UINT mask = item->stateMask & ~TVIS_SELECTED;
          n.state = (n.state & ~mask) | (item->state & mask);
        }
        Changed();
      } else {
        if ((item->mask & TVIF_TEXT) && item->pszText && item->cchTextMax > 0)
          CopyOut(n.text, item->pszText, static_cast<std::size_t>(item->cchTextMax));
        if (item->mask & TVIF_PARAM) item->lParam = n.param;
        if (item->mask & TVIF_IMAGE) item->iImage = n.image;
        if (item->mask & TVIF_SELECTEDIMAGE) item->iSelectedImage = n.selectedImage;
        // Real children are reported as 1 whatever the flag says; the flag counts only while there
        // are none.
        if (item->mask & TVIF_CHILDREN) item->cChildren = n.children.empty() ? n.childrenFlag : 1;
        if (item->mask & TVIF_STATE)
          item->state = (n.state | (item->hItem == selected_ ? TVIS_SELECTED : 0)) & item->stateMask;
      }
      return true;
    }
    case TVM_GETITEMSTATE: {
      const TreeNode* n = Node(reinterpret_cast<HTREEITEM>(wp));
      if (!n) return 0;
      return (n->state | (reinterpret_cast<HTREEITEM>(wp) == selected_ ? TVIS_SELECTED : 0)) & static_cast<UINT>(lp);
    }
    case TVM_GETNEXTITEM: return reinterpret_cast<LRESULT>(Next(reinterpret_cast<HTREEITEM>(lp), wp));
    case TVM_SELECTITEM: {
      const auto item = reinterpret_cast<HTREEITEM>(lp);
      if (wp == TVGN_CARET) return Select(item, TVC_UNKNOWN);
      if (wp == TVGN_FIRSTVISIBLE && Node(item)) {
        EnsureVisible(item);
        const std::vector<HTREEITEM> rows = VisibleRows();
        // EnsureVisible has opened the ancestors, so the item now has a row, and that row becomes
        // the top one.
        top_ = static_cast<int>(std::find(rows.begin(), rows.end(), item) - rows.begin());
        Changed();
        return true;
      }
      return false;
    }
    case TVM_EXPAND: return Expand(reinterpret_cast<HTREEITEM>(lp), static_cast<UINT>(wp));
    case TVM_ENSUREVISIBLE: {
      const auto item = reinterpret_cast<HTREEITEM>(lp);
      if (!Node(item)) return false;
      EnsureVisible(item);
      Changed();
      return true;
    }
    case TVM_GETITEMRECT: {
      // The item's handle comes in the rectangle's first bytes, as in Win32.
      auto* r = reinterpret_cast<Rect*>(lp);
      if (!r) return false;
      HTREEITEM item = nullptr;
      // The handle is copied out before ItemRect writes its result over the same memory.
      std::memcpy(&item, r, sizeof item);
      return Node(item) && ItemRect(item, wp != 0, r);
    }
    case TVM_HITTEST: {
      auto* info = reinterpret_cast<TVHITTESTINFO*>(lp);
      if (!info) return 0;
      info->hItem = HitTest(info->pt, &info->flags);
      return reinterpret_cast<LRESULT>(info->hItem);
    }
    case TVM_GETVISIBLECOUNT: {
      Rect client;
      GetClientRect(hwnd_, &client);
      return client.Height() / itemHeight_;
    }
    case TVM_GETITEMHEIGHT: return itemHeight_;
    case TVM_SETITEMHEIGHT: {
      const int old = itemHeight_;
      // Zero and negative heights are ignored, because the item height is a divisor in HitTest and
      // EnsureVisible.
      if (static_cast<int>(wp) > 0) itemHeight_ = static_cast<int>(wp);
      Changed();
      return old;
    }
    case TVM_GETINDENT: return indent_;
    case TVM_SETINDENT:
      indent_ = std::max(static_cast<int>(wp), 5);
      Changed();
      return true;
    case TVM_SETIMAGELIST: {
      // Checked first because wp is used as an index into images_. The previous list is returned
      // to the caller and not destroyed.
      if (wp != TVSIL_NORMAL && wp != TVSIL_STATE) return 0;
      HIMAGELIST old = images_[wp];
      images_[wp] = reinterpret_cast<HIMAGELIST>(lp);
      Changed();
      return reinterpret_cast<LRESULT>(old);
    }
    case TVM_GETIMAGELIST: return wp == TVSIL_NORMAL || wp == TVSIL_STATE ? reinterpret_cast<LRESULT>(images_[wp]) : 0;
    case TVM_SORTCHILDREN: {
      const auto parent = reinterpret_cast<HTREEITEM>(lp);
      if (parent && parent != TVI_ROOT && !Node(parent)) return false;
      std::vector<HTREEITEM>& list = Siblings(parent == TVI_ROOT ? nullptr : parent);
      // Sorts only the direct children, not deeper levels. Being stable, it keeps items whose
      // texts differ only in case in their present order.
      std::stable_sort(list.begin(), list.end(),
                       [this](HTREEITEM a, HTREEITEM b) { return LessNoCase(nodes_.at(a).text, nodes_.at(b).text); });
      Changed();
      return true;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN: {
      SetFocus(hwnd_);
      UINT flags = 0;
      const HTREEITEM item = HitTest(Point{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}, &flags);
      NMHDR hdr;
      // A right click is only reported; it does not move the selection.
      if (msg == WM_RBUTTONDOWN) {
        Notify(hdr, NM_RCLICK);
      } else if (item && (flags & TVHT_ONITEMBUTTON)) {
        Expand(item, TVE_TOGGLE);
      } else if (item && (flags & (TVHT_ONITEM | TVHT_ONITEMRIGHT))) {
        UserSelect(item, TVC_BYMOUSE);
        if (msg == WM_LBUTTONDBLCLK) {
          // The parent can answer NM_DBLCLK with non-zero to keep the item from expanding or
          // collapsing.
          if (Notify(hdr, NM_DBLCLK) == 0 && IsWindow(hwnd_)) Expand(item, TVE_TOGGLE);
        } else {
          Notify(hdr, NM_CLICK);
        }
      }
      return 0;
    }
    case WM_KEYDOWN:
      KeyDown(static_cast<UINT>(wp));
      return 0;
    case WM_SETFOCUS:
    // The selection's colours depend on the focus, so gaining or losing it calls for a repaint.
    case WM_KILLFOCUS:
      Changed();
      return 0;
    default:
      return Control::Proc(msg, wp, lp);
  }
}

void TreeView::Paint(Dc& dc, const Rect& client) {
  const bool enabled = IsWindowEnabled(hwnd_) != 0;
  FillSolid(dc, client, GetSysColor(COLOR_WINDOW));
  HGDIOBJ oldFont = dc.SelectObject(ControlFont(*this));
  dc.SetBkMode(TRANSPARENT);
  HPEN line = CreatePen(PS_DOT, 1, GetSysColor(COLOR_GRAYTEXT));
  HPEN box = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
  HPEN text = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_WINDOWTEXT));
  HGDIOBJ oldPen = dc.SelectObject(line);
  const std::vector<HTREEITEM> rows = VisibleRows();
  // Without the focus the selection is drawn only under TVS_SHOWSELALWAYS, and then in the button
  // colour.
  const bool showSelection = GetFocus() == hwnd_ || (Style() & TVS_SHOWSELALWAYS);
  for (int row = top_; row < static_cast<int>(rows.size()); ++row) {
    const int y = (row - top_) * itemHeight_;
    if (y >= client.bottom) break;
    const HTREEITEM item = rows[static_cast<std::size_t>(row)];
    const TreeNode& n = nodes_.at(item);
    Rect label;
    ItemRect(item, true, &label);
    const int mid = y + itemHeight_ / 2;
    int imageWidth = 0, imageHeight = 0;
    if (images_[TVSIL_NORMAL]) ImageList_GetIconSize(images_[TVSIL_NORMAL], &imageWidth, &imageHeight);
    const int start = label.left - (imageWidth ? imageWidth + kImageGap : 0);
    // The middle of the indent column left of the image or label, where the lines meet and the
    // button sits.
    const int centre = start - indent_ / 2;
    if ((Style() & TVS_HASLINES) && (n.parent || (Style() & TVS_LINESATROOT))) {
      dc.SelectObject(line);
      dc.MoveToEx(centre, mid, nullptr);
      dc.LineTo(start, mid);
      const std::vector<HTREEITEM>& siblings = n.parent ? nodes_.at(n.parent).children : roots_;
      const bool last = siblings.back() == item;
      const bool first = !n.parent && siblings.front() == item;
      // The vertical line starts at the middle for the first top-level item and stops there for a
      // last sibling. With a row at 32 of height 16, a last child's line runs from 32 up to, but
      // not including, 41.
      dc.MoveToEx(centre, first ? mid : y, nullptr);
      dc.LineTo(centre, last ? mid + 1 : y + itemHeight_);
      // The lines of ancestors that have siblings below pass through this row.
      int x = centre - indent_;
      // Each step climbs one level and moves one indent to the left.
      for (HTREEITEM p = n.parent; p; p = nodes_.at(p).parent, x -= indent_) {
        const TreeNode& pn = nodes_.at(p);
        const std::vector<HTREEITEM>& ps = pn.parent ? nodes_.at(pn.parent).children : roots_;
        if (ps.back() != p && (pn.parent || (Style() & TVS_LINESATROOT))) {
          dc.MoveToEx(x, y, nullptr);
          dc.LineTo(x, y + itemHeight_);
        }
      }
    }
    if (HasButton(item)) {
      // The right and bottom edges are exclusive, hence the + 1: a centre of 30 gives 26 to 35,
      // which is 9 pixels wide.
      const Rect b{centre - kButtonBox / 2, mid - kButtonBox / 2, centre + kButtonBox / 2 + 1, mid + kButtonBox / 2 + 1};
      // Covers the lines already drawn through the button's place.
      FillSolid(dc, b, GetSysColor(COLOR_WINDOW));
      dc.SelectObject(box);
      dc.SelectObject(static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)));
      dc.Rectangle(b.left, b.top, b.right, b.bottom);
      dc.SelectObject(text);
      dc.MoveToEx(b.left + 2, mid, nullptr);
      dc.LineTo(b.right - 2, mid);
      // The upright stroke turns the minus of an expanded item into the plus of a collapsed one.
      if (!(n.state & TVIS_EXPANDED)) {
        dc.MoveToEx(centre, b.top + 2, nullptr);
        dc.LineTo(centre, b.bottom - 2);
      }
    }
    const bool selected = item == selected_ && showSelection;
    if (images_[TVSIL_NORMAL])
      ImageList_Draw(images_[TVSIL_NORMAL], item == selected_ ? n.selectedImage : n.image, &dc, start,
                     y + (itemHeight_ - imageHeight) / 2, 0);
    if (selected) FillSolid(dc, label, GetSysColor(GetFocus() == hwnd_ ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
    dc.SetTextColor(GetSysColor(!enabled ? COLOR_GRAYTEXT
                                : selected && GetFocus() == hwnd_ ? COLOR_HIGHLIGHTTEXT
                                                                  : COLOR_WINDOWTEXT));
    Rect r{label.left + 2, label.top, label.right, label.bottom};
    dc.DrawText(n.text.c_str(), static_cast<int>(n.text.size()), &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  // The earlier pen goes back first, since a pen must not be deleted while it is selected into a
  // DC.
  dc.SelectObject(oldPen);
  dc.SelectObject(oldFont);
  DeleteObject(line);
  DeleteObject(box);
  DeleteObject(text);
}

LRESULT TreeViewProc(HWND h, UINT m, WPARAM w, LPARAM l) { return ControlProc<TreeView>(h, m, w, l); }

}  // namespace os::ui
