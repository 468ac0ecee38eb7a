// Menus, menu resources, popup menus and accelerator tables.

#include "ui/menu.h"

#include <algorithm>
#include <deque>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>

#include <QAction>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QObject>
#include <QTimer>

#include "core/headless.h"
#include "core/model.h"
#include "core/os.h"
#include "gdi/dc.h"
#include "gdi/gdi.h"
#include "ui/controls.h"
#include "ui/script.h"

namespace os {

namespace {

// One entry of a menu. A non-null sub makes it a popup entry; otherwise it is a separator or a
// command, told apart by the MFT_SEPARATOR bit in type. A sub handle may outlive the menu it
// names, so code that follows it looks it up again with Find.
struct MenuItem {
  UINT id = 0;
  UINT type = MFT_STRING;  // MFT_SEPARATOR, MFT_RADIOCHECK
  UINT state = 0;          // MFS_GRAYED, MFS_CHECKED, MFS_DEFAULT
  std::u16string text;
  HMENU sub = nullptr;
  std::uintptr_t data = 0;
};

// popup records whether the menu came from CreatePopupMenu or CreateMenu. The order of items is
// the order on screen, and an index into the vector is what MF_BYPOSITION means.
struct MenuData {
  bool popup = false;
  std::vector<MenuItem> items;
};

// The state shared by the whole menu layer. Handles are keys into these maps rather than addresses
// of objects, so a stale handle simply fails its lookup. Templates are the registered descriptions
// from which LoadMenu and LoadAccelerators build fresh live objects.
struct Menus {
  std::unordered_map<HMENU, MenuData> menus;
  // Maps a window to its menu bar. An entry can go stale when the window or the menu dies, and
  // GetMenu removes it on the next query.
  std::unordered_map<HWND, HMENU> bars;
  // The next handle value, shared by menus and accelerator tables so that the two kinds do not get
  // equal values. It starts above zero, which keeps handles distinct from null.
  std::uintptr_t next = 0x40000;
  std::map<int, std::vector<MenuTemplateItem>> templates;
  std::map<int, std::vector<ACCEL>> accelTemplates;
  std::unordered_map<HACCEL, std::vector<ACCEL>> accels;
  // Scripted choices, oldest first. One is taken for each popup answered by ChooseFromScript, and
  // 0 stands for closing the popup without a choice.
  std::deque<UINT> answers;
};

// A function-local static is built on first use, so templates can be registered even while other
// static objects are still being initialised.
Menus& M() {
  static Menus menus;
  return menus;
}

// Returns null for an unknown or destroyed handle. The pointer stays valid while other menus are
// added, because unordered_map does not move its elements on a rehash; erasing this menu ends its
// life.
MenuData* Find(HMENU menu) {
  auto& all = M().menus;
  const auto it = all.find(menu);
  return it == all.end() ? nullptr : &it->second;
}

// Handles go up in steps of 4: the first is 0x40000, the next 0x40004. The index operator creates
// the empty MenuData as a side effect of setting popup.
HMENU NewMenu(bool popup) {
  Menus& m = M();
  auto* handle = reinterpret_cast<HMENU>(m.next);
  m.next += 4;
  m.menus[handle].popup = popup;
  return handle;
}

// Copies the caller's text so that the item does not depend on the caller's buffer. Null gives an
// empty string, and longer text is cut to kMaxMenuText characters.
std::u16string Text(const char16_t* s) {
  std::u16string t = s ? std::u16string(s) : std::u16string();
  if (t.size() > kMaxMenuText) t.resize(kMaxMenuText);
  return t;
}

// The item by position or by command id (searching sub-menus); the menu
// that holds it comes back in `owner`.
MenuItem* Locate(HMENU menu, UINT item, UINT flags, HMENU* owner = nullptr) {
  // The returned pointer goes into the owning vector, so it is good only until that vector is
  // changed. A dead sub-menu handle ends the search of that branch here.
  MenuData* data = Find(menu);
  if (!data) return nullptr;
  // A position counts within the given menu alone; sub-menus are not entered.
  if (flags & MF_BYPOSITION) {
    if (item >= data->items.size()) return nullptr;
    if (owner) *owner = menu;
    return &data->items[item];
  }
  // Commands are matched before popup entries, going down into sub-menus in item order. A popup's
  // id may be just the low bits of its handle, so a command with the same number has to win.
  // Separators are skipped because their id is normally 0 and would match a search for 0.
  for (MenuItem& i : data->items) {
    if (!i.sub && i.id == item && !(i.type & MFT_SEPARATOR)) {
      if (owner) *owner = menu;
      return &i;
    }
    if (i.sub)
      if (MenuItem* found = Locate(i.sub, item, flags, owner)) return found;
  }
  // A popup entry itself matches by id only when no command in this menu or below it did.
  for (MenuItem& i : data->items)
    if (i.sub && i.id == item) {
      if (owner) *owner = menu;
      return &i;
    }
  return nullptr;
}

// Turns the MF_ flags of the older calls into the stored type and state. A separator returns early
// and drops id, text and state. MF_GRAYED and MF_DISABLED both end up as MFS_GRAYED, so the two
// cannot be told apart afterwards.
MenuItem FromFlags(UINT flags, UINT_PTR item, const char16_t* text) {
  MenuItem i;
  if (flags & MF_SEPARATOR) {
    i.type = MFT_SEPARATOR;
    return i;
  }
  i.state = (flags & (MF_GRAYED | MF_DISABLED)) ? MFS_GRAYED : 0;
  if (flags & MF_CHECKED) i.state |= MFS_CHECKED;
  if (flags & MF_DEFAULT) i.state |= MFS_DEFAULT;
  if (flags & MF_POPUP) {
    // With MF_POPUP the item argument is a menu handle. If that menu does not exist, sub stays
    // null and the entry acts as an ordinary command whose id is the low 32 bits of the value.
    i.sub = Find(reinterpret_cast<HMENU>(item)) ? reinterpret_cast<HMENU>(item) : nullptr;
    i.id = static_cast<UINT>(item);
  } else {
    i.id = static_cast<UINT>(item);
  }
  i.text = Text(text);
  return i;
}

void DestroyTree(HMENU menu) {
  MenuData* data = Find(menu);
  if (!data) return;
  // The items are copied because erasing the menu frees the vector they live in. Erasing before
  // the descent also means that a menu which is reached again is no longer found, so the recursion
  // stops there.
  const std::vector<MenuItem> items = data->items;
  M().menus.erase(menu);
  for (const MenuItem& i : items)
    if (i.sub) DestroyTree(i.sub);
}

// Builds sub-menus first, since AppendMenu accepts a popup handle only if the menu already exists.
// An entry with a non-empty popup list becomes a popup, one with id 0 and no text becomes a
// separator, and the rest become commands.
HMENU Build(const std::vector<MenuTemplateItem>& items, bool popup) {
  HMENU menu = NewMenu(popup);
  for (const MenuTemplateItem& t : items) {
    if (!t.popup.empty()) {
      HMENU sub = Build(t.popup, true);
      AppendMenu(menu, MF_POPUP | t.flags, reinterpret_cast<UINT_PTR>(sub), t.text.c_str());
    } else if (t.id == 0 && t.text.empty()) {
      AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    } else {
      AppendMenu(menu, MF_STRING | t.flags, t.id, t.text.c_str());
    }
  }
  return menu;
}

// An item's text for Qt, which also reads '&' as the mnemonic and a tab as
// the start of the shortcut text.
QString Caption(const std::u16string& text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// Mirrors the menu into Qt objects as it stands now; later changes to the menu do not reach an
// open QMenu. The sub-menus become children of q and go away with it.
void FillQMenu(QMenu& q, HMENU menu) {
  const MenuData* data = Find(menu);
  if (!data) return;
  for (const MenuItem& i : data->items) {
    if (i.type & MFT_SEPARATOR) {
      q.addSeparator();
    } else if (i.sub) {
      QMenu* sub = q.addMenu(Caption(i.text));
      sub->setEnabled(!(i.state & MFS_GRAYED));
      FillQMenu(*sub, i.sub);
    } else {
      QAction* a = q.addAction(Caption(i.text));
      // The command id travels in the action's data, from which ChooseWithQt reads it back when
      // the action is triggered.
      a->setData(static_cast<uint>(i.id));
      a->setEnabled(!(i.state & MFS_GRAYED));
      // Checkable has to be set first, because Qt ignores setChecked on an action that is not
      // checkable.
      a->setCheckable((i.state & MFS_CHECKED) != 0);
      a->setChecked((i.state & MFS_CHECKED) != 0);
    }
  }
}

// Shows a Qt menu and waits for it in the layer's own loop, so the layer's
// timers and messages go on while the menu is open. A filter, when given,
// watches the menu and its sub-menus.
UINT ChooseWithQt(HMENU menu, int x, int y, QObject* filter = nullptr) {
  QMenu q;
  FillQMenu(q, menu);
  if (filter) {
    q.installEventFilter(filter);
    // findChildren searches recursively, so nested sub-menus get the filter too. This has to come
    // after FillQMenu, which creates them.
    for (QMenu* sub : q.findChildren<QMenu*>()) sub->installEventFilter(filter);
  }
  UINT chosen = 0;
  bool closed = false;
  QObject::connect(&q, &QMenu::triggered, [&chosen](QAction* a) { chosen = a->data().toUInt(); });
  // Queued, so that the chosen action (triggered after the menu hides) is known first.
  QObject::connect(&q, &QMenu::aboutToHide, &q, [&closed] {
    closed = true;
    // GetMessage blocks until there is a message. This empty one wakes the loop below so that it
    // sees closed and ends.
    PostMessage(nullptr, WM_NULL, 0, 0);
  }, Qt::QueuedConnection);
  q.popup(QPoint(x, y));
  Msg msg;
  // A result of 0 or less from GetMessage also ends the wait, and chosen is then still 0 unless an
  // action was triggered before.
  while (!closed && GetMessage(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return chosen;
}

// Takes the next scripted answer in place of a user. The answer is removed before it is checked,
// so a wrong one does not stay behind for the next popup. An id that is absent, names a popup
// entry or is grayed is reported through script::Fail and counts as no choice.
UINT ChooseFromScript(HMENU menu) {
  Menus& m = M();
  if (m.answers.empty()) {
    if (ActiveBackend() == BackendKind::Headless) {
      // Nobody chooses: the menu closes with nothing chosen.
      if (script::AnswersRequired()) script::Fail("a popup menu opened with no answer installed");
      return 0;
    }
    return ChooseWithQt(menu, GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2);
  }
  const UINT id = m.answers.front();
  m.answers.pop_front();
  if (id == 0) return 0;
  MenuItem* item = Locate(menu, id, MF_BYCOMMAND);
  if (!item || item->sub) {
    script::Fail("the popup menu has no item " + std::to_string(id));
    return 0;
  }
  if (item->state & MFS_GRAYED) {
    script::Fail("the popup menu item " + std::to_string(id) + " is grayed");
    return 0;
  }
  return id;
}

}  // namespace

HMENU CreateMenu() { return NewMenu(false); }
HMENU CreatePopupMenu() { return NewMenu(true); }

// Destroys the menu together with its sub-menus, then forgets the windows that used it as their
// bar. Bars that named one of the nested menus are left to GetMenu, which drops them when asked.
BOOL DestroyMenu(HMENU menu) {
  if (!Find(menu)) return false;
  DestroyTree(menu);
  std::erase_if(M().bars, [menu](const auto& e) { return e.second == menu; });
  return true;
}

BOOL IsMenu(HMENU menu) { return Find(menu) != nullptr; }

BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR item, const char16_t* text) {
  MenuData* data = Find(menu);
  if (!data) return false;
  data->items.push_back(FromFlags(flags, item, text));
  return true;
}

// Inserts before the given entry. By position, 0xFFFFFFFF appends and larger values are clamped:
// position 9 in a menu of 3 items inserts at 3. By command, only this menu's own items are
// searched, not its sub-menus, and an unknown id fails.
BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR item, const char16_t* text) {
  MenuData* data = Find(menu);
  if (!data) return false;
  std::size_t at = data->items.size();
  if (flags & MF_BYPOSITION) {
    if (position != 0xFFFFFFFFu) at = std::min<std::size_t>(position, data->items.size());
  } else {
    const auto it = std::find_if(data->items.begin(), data->items.end(), [position](const MenuItem& i) { return i.id == position; });
    if (it == data->items.end()) return false;
    at = static_cast<std::size_t>(it - data->items.begin());
  }
  data->items.insert(data->items.begin() + static_cast<std::ptrdiff_t>(at), FromFlags(flags, item, text));
  return true;
}

// Replaces the whole entry instead of merging into it: type, state and text come from the
// arguments, and the item's data value returns to 0.
BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR item, const char16_t* text) {
  MenuItem* i = Locate(menu, position, flags);
  if (!i) return false;
  *i = FromFlags(flags, item, text);
  return true;
}

// Puts in a blank item and lets SetMenuItemInfo fill the fields named in fMask, so fields left out
// keep their defaults. Unlike InsertMenu, an unknown command id appends instead of failing.
BOOL InsertMenuItem(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFO* info) {
  MenuData* data = Find(menu);
  if (!data || !info) return false;
  std::size_t at = data->items.size();
  if (byPosition) {
    if (item != 0xFFFFFFFFu) at = std::min<std::size_t>(item, data->items.size());
  } else {
    const auto it = std::find_if(data->items.begin(), data->items.end(), [item](const MenuItem& i) { return i.id == item; });
    if (it != data->items.end()) at = static_cast<std::size_t>(it - data->items.begin());
  }
  data->items.insert(data->items.begin() + static_cast<std::ptrdiff_t>(at), MenuItem{});
  return SetMenuItemInfo(menu, static_cast<UINT>(at), true, info);
}

// Takes the entry out but leaves its sub-menu alive, so the handle can be attached elsewhere.
// DeleteMenu is the variant that destroys the sub-menu as well.
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) {
  HMENU owner = nullptr;
  MenuItem* i = Locate(menu, position, flags, &owner);
  if (!i) return false;
  // The item may sit in a nested menu, so the erase has to go through the owner reported by
  // Locate; the pointer arithmetic holds only for that menu's vector.
  MenuData* data = Find(owner);
  data->items.erase(data->items.begin() + (i - data->items.data()));
  return true;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) {
  HMENU owner = nullptr;
  MenuItem* i = Locate(menu, position, flags, &owner);
  if (!i) return false;
  // Read before the erase, after which i no longer points to this item.
  const HMENU sub = i->sub;
  MenuData* data = Find(owner);
  data->items.erase(data->items.begin() + (i - data->items.data()));
  if (sub) DestroyMenu(sub);
  return true;
}

int GetMenuItemCount(HMENU menu) {
  const MenuData* data = Find(menu);
  return data ? static_cast<int>(data->items.size()) : -1;
}

// Popup entries report 0xFFFFFFFF, the same as a bad position, although they do store an id. Use
// GetSubMenu to tell the two apart.
UINT GetMenuItemID(HMENU menu, int position) {
  const MenuData* data = Find(menu);
  if (!data || position < 0 || static_cast<std::size_t>(position) >= data->items.size()) return 0xFFFFFFFFu;
  const MenuItem& i = data->items[static_cast<std::size_t>(position)];
  return i.sub ? 0xFFFFFFFFu : i.id;
}

HMENU GetSubMenu(HMENU menu, int position) {
  const MenuData* data = Find(menu);
  if (!data || position < 0 || static_cast<std::size_t>(position) >= data->items.size()) return nullptr;
  return data->items[static_cast<std::size_t>(position)].sub;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  const MenuItem* i = Locate(menu, item, flags);
  if (!i) return 0xFFFFFFFFu;
  UINT state = i->state | (i->type & MFT_SEPARATOR);
  // For a popup entry the item count of its sub-menu goes into the bits from 8 up: three items add
  // 0x300 to the state.
  if (i->sub) state |= MF_POPUP | (static_cast<UINT>(GetMenuItemCount(i->sub)) << 8);
  return state;
}

int GetMenuString(HMENU menu, UINT item, char16_t* buffer, int maxCount, UINT flags) {
  const MenuItem* i = Locate(menu, item, flags);
  if (!i) return 0;
  // Without a usable buffer the full length is returned, without the terminator, so a caller can
  // ask for the size first.
  if (!buffer || maxCount <= 0) return static_cast<int>(i->text.size());
  // One place is kept for the terminator. A buffer of 4 receives "Fil" from "File" and the result
  // is 3.
  const int n = std::min(static_cast<int>(i->text.size()), maxCount - 1);
  std::copy_n(i->text.data(), n, buffer);
  buffer[n] = 0;
  return n;
}

// Fills in just the fields that fMask asks for. MIIM_TYPE is the older combined request and
// delivers both the type and the text.
BOOL GetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, MENUITEMINFO* info) {
  const MenuItem* i = Locate(menu, item, byPosition ? MF_BYPOSITION : MF_BYCOMMAND);
  if (!i || !info) return false;
  if (info->fMask & (MIIM_FTYPE | MIIM_TYPE)) info->fType = i->type;
  if (info->fMask & MIIM_STATE) info->fState = i->state;
  if (info->fMask & MIIM_ID) info->wID = i->id;
  if (info->fMask & MIIM_SUBMENU) info->hSubMenu = i->sub;
  if (info->fMask & MIIM_DATA) info->dwItemData = i->data;
  if (info->fMask & (MIIM_STRING | MIIM_TYPE)) {
    // cch is the capacity with the terminator; it comes back as the length.
    if (info->dwTypeData && info->cch > 0) {
      const std::size_t n = std::min<std::size_t>(i->text.size(), info->cch - 1);
      std::copy_n(i->text.data(), n, info->dwTypeData);
      info->dwTypeData[n] = 0;
      info->cch = static_cast<UINT>(n);
    } else {
      // With no buffer, cch returns the length without the terminator, so the buffer for a second
      // call needs one character more.
      info->cch = static_cast<UINT>(i->text.size());
    }
  }
  return true;
}

// Changes just the fields named in fMask. Type and state are masked to the bits this layer keeps,
// and a sub-menu handle that does not exist is stored as null. MIIM_TYPE also sets the text, so a
// null dwTypeData then clears it.
BOOL SetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFO* info) {
  MenuItem* i = Locate(menu, item, byPosition ? MF_BYPOSITION : MF_BYCOMMAND);
  if (!i || !info) return false;
  if (info->fMask & (MIIM_FTYPE | MIIM_TYPE)) i->type = info->fType & (MFT_SEPARATOR | MFT_RADIOCHECK);
  if (info->fMask & MIIM_STATE) i->state = info->fState & (MFS_GRAYED | MFS_CHECKED | MFS_DEFAULT | MFS_HILITE);
  if (info->fMask & MIIM_ID) i->id = info->wID;
  if (info->fMask & MIIM_SUBMENU) i->sub = Find(info->hSubMenu) ? info->hSubMenu : nullptr;
  if (info->fMask & MIIM_DATA) i->data = info->dwItemData;
  if (info->fMask & (MIIM_STRING | MIIM_TYPE)) i->text = Text(info->dwTypeData);
  return true;
}

// Returns the previous check bit, or 0xFFFFFFFF if there is no such item. Without MF_CHECKED in
// flags the mark is removed.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags) {
  MenuItem* i = Locate(menu, item, flags);
  if (!i) return 0xFFFFFFFFu;
  const DWORD old = i->state & MFS_CHECKED;
  i->state = (flags & MF_CHECKED) ? (i->state | MFS_CHECKED) : (i->state & ~MFS_CHECKED);
  return old;
}

// The result has three outcomes: -1 for no such item, 0 if it was enabled and MFS_GRAYED if it was
// grayed. A plain truth test would take a missing item for a grayed one.
BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags) {
  MenuItem* i = Locate(menu, item, flags);
  if (!i) return -1;
  const BOOL old = static_cast<BOOL>(i->state & MFS_GRAYED);
  i->state = (flags & (MF_GRAYED | MF_DISABLED)) ? (i->state | MFS_GRAYED) : (i->state & ~MFS_GRAYED);
  return old;
}

// Checks one item of a range and unchecks the others. With first 10, last 12 and check 11, items
// 10 and 12 lose their mark and 11 gets it along with the radio type. If check is not found, the
// range has still been unchecked and the result is false.
BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags) {
  MenuData* data = Find(menu);
  if (!data) return false;
  bool found = false;
  for (std::size_t k = 0; k < data->items.size(); ++k) {
    MenuItem& i = data->items[k];
    const UINT key = (flags & MF_BYPOSITION) ? static_cast<UINT>(k) : i.id;
    if (key < first || key > last || i.sub) continue;
    const bool on = key == check;
    found |= on;
    i.state = on ? (i.state | MFS_CHECKED) : (i.state & ~MFS_CHECKED);
    if (on) i.type |= MFT_RADIOCHECK;
  }
  return found;
}

namespace {

// ---- the menu bar ------------------------------------------------------------------

// The bar's items side by side from the window's left edge, each its text's
// width plus padding on both sides.
constexpr int kBarPadding = 7;

// Horizontal extent in pixels from the window's left edge. right is exclusive and equals the next
// slot's left, so a point on the border belongs to one slot.
struct BarSlot {
  int left = 0;
  int right = 0;
};

// Gives the text as the bar shows it: the mark '&' is dropped, "&&" gives one '&', and the
// shortcut after a tab is cut off. "&Open\tCtrl+O" becomes "Open". An '&' at the very end is kept.
std::u16string WithoutPrefixes(std::u16string_view text) {
  std::u16string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'&' && i + 1 < text.size()) ++i;
    if (text[i] == u'\t') break;
    out += text[i];
  }
  return out;
}

// Yields one slot per item, separators included, so slot and item indexes match. A text 30 pixels
// wide takes 30 + 2 * 7 = 44, so the first slot is 0 to 44 and the next starts at 44. Painting and
// hit testing both use this layout and therefore agree.
std::vector<BarSlot> BarLayout(HMENU bar) {
  std::vector<BarSlot> cells;
  const MenuData* data = Find(bar);
  if (!data) return cells;
  HDC screen = GetDC(nullptr);
  HGDIOBJ old = screen->SelectObject(GetStockObject(DEFAULT_GUI_FONT));
  int x = 0;
  for (const MenuItem& item : data->items) {
    Size size{0, 0};
    const std::u16string shown = WithoutPrefixes(item.text);
    if (!(item.type & MFT_SEPARATOR)) screen->GetTextExtentPoint32(shown.c_str(), static_cast<int>(shown.size()), &size);
    const int width = (item.type & MFT_SEPARATOR) ? kBarPadding : size.cx + 2 * kBarPadding;
    cells.push_back({x, x + width});
    x += width;
  }
  screen->SelectObject(old);
  ReleaseDC(nullptr, screen);
  return cells;
}

// Draws the bar into the pixels the view shows above the client area.
void PaintBar(HWND hwnd, HMENU bar) {
  const MenuData* data = Find(bar);
  if (!data) return;
  const std::vector<BarSlot> cells = BarLayout(bar);
  const int height = GetSystemMetrics(SM_CYMENU);
  // An empty bar still gets a bitmap one pixel wide, since a width of 0 would leave nothing to
  // create.
  const int width = std::max(1, cells.empty() ? 1 : cells.back().right);
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
  if (!bitmap) {
    DeleteDC(dc);
    return;
  }
  HGDIOBJ oldBitmap = dc->SelectObject(bitmap);
  HGDIOBJ oldFont = dc->SelectObject(GetStockObject(DEFAULT_GUI_FONT));
  const Rect all{0, 0, width, height};
  dc->FillRect(&all, GetSysColorBrush(COLOR_MENU));
  dc->SetBkMode(TRANSPARENT);
  for (std::size_t i = 0; i < cells.size() && i < data->items.size(); ++i) {
    const MenuItem& item = data->items[i];
    if (item.type & MFT_SEPARATOR) continue;
    dc->SetTextColor(GetSysColor((item.state & MFS_GRAYED) ? COLOR_GRAYTEXT : COLOR_MENUTEXT));
    Rect r{cells[i].left, 0, cells[i].right, height};
    const std::u16string shown = WithoutPrefixes(item.text);
    dc->DrawText(shown.c_str(), static_cast<int>(shown.size()), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  // The old objects go back into the DC before it is deleted, and the bitmap is deleted only after
  // its surface has been handed on.
  dc->SelectObject(oldFont);
  dc->SelectObject(oldBitmap);
  DeleteDC(dc);
  detail::SetMenuBarPixels(hwnd, GetBitmapSurface(bitmap));
  DeleteObject(bitmap);
}

// The screen point below the left end of an item, where its popup opens.
Point BelowSlot(HWND hwnd, const BarSlot& slot) {
  Rect r;
  GetWindowRect(hwnd, &r);
  Point p{0, 0};
  ClientToScreen(hwnd, &p);
  // x comes from the window's edge, as the slots do, while y is the top of the client area, which
  // is where the bar ends.
  return Point{r.left + slot.left, p.y};
}

// An item of the bar a user can open: a popup that is not grayed.
bool Openable(HMENU bar, std::size_t index) {
  const MenuData* data = Find(bar);
  if (!data || index >= data->items.size()) return false;
  const MenuItem& item = data->items[index];
  return !(item.type & MFT_SEPARATOR) && !(item.state & MFS_GRAYED) && item.sub && Find(item.sub);
}

// The openable bar item under a screen point, if any.
std::optional<std::size_t> BarItemAt(HWND hwnd, HMENU bar, Point screen) {
  Rect r;
  Point client{0, 0};
  if (!GetWindowRect(hwnd, &r) || !ClientToScreen(hwnd, &client)) return std::nullopt;
  // The bar is the strip of SM_CYMENU rows directly above the client area. With a client top at
  // 120 and a height of 20, rows 100 to 119 count.
  if (screen.y < client.y - GetSystemMetrics(SM_CYMENU) || screen.y >= client.y) return std::nullopt;
  const std::vector<BarSlot> cells = BarLayout(bar);
  for (std::size_t i = 0; i < cells.size(); ++i)
    if (screen.x - r.left >= cells[i].left && screen.x - r.left < cells[i].right && Openable(bar, i)) return i;
  return std::nullopt;
}

// The next openable bar item from `index` in the direction of `step`,
// round the bar's ends.
std::size_t NextBarItem(HMENU bar, std::size_t index, int step) {
  const MenuData* data = Find(bar);
  const std::size_t n = data ? data->items.size() : 0;
  for (std::size_t k = 1; k <= n; ++k) {
    // Wraps in both directions. With 3 items, Right from 2 gives (2 + 1) % 3 = 0 and Left from 0
    // gives (0 + 3 - 1) % 3 = 2. The last round, k equal to n, comes back to index itself.
    const std::size_t i = step > 0 ? (index + k) % n : (index + n - k % n) % n;
    if (Openable(bar, i)) return i;
  }
  return index;
}

// While a popup of the bar is open the bar goes on working, as a desktop
// menu bar does: the pointer over another item, a press on one, Left, or
// Right on an item without a sub-menu close the popup and name the item
// whose popup opens next; a press on the open item closes it.
class BarNavigator : public QObject {
 public:
  // `followPointer`: the pointer opened this popup; where it went on to
  // while the popup opened (no popup had it then) counts at once.
  BarNavigator(HWND hwnd, HMENU bar, std::size_t index, bool followPointer)
      : hwnd_(hwnd), bar_(bar), index_(index), followPointer_(followPointer) {}
  // Read by OpenBarItem once the popup has closed. Empty means that the menu loop ends instead of
  // moving on to another item.
  std::optional<std::size_t> next;
  bool byPointer = false;  // the pointer named `next`

  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* menu = qobject_cast<QMenu*>(watched);
    if (!menu) return false;
    // Only the top popup is handled, recognised by having no QMenu as its parent. The check of the
    // pointer waits for the next turn of the event loop, and with menu as context it is dropped if
    // the menu is destroyed first.
    if (event->type() == QEvent::Show && followPointer_ && !qobject_cast<QMenu*>(menu->parentWidget())) {
      QTimer::singleShot(0, menu, [this, menu] {
        const QPoint at = QCursor::pos();
        const std::optional<std::size_t> item = BarItemAt(hwnd_, bar_, Point{at.x(), at.y()});
        if (!item || *item == index_ || !menu->isVisible()) return;
        next = *item;
        byPointer = true;
        Close(*menu);
      });
      return false;
    }
    if (!menu->isVisible()) return false;
    switch (event->type()) {
      case QEvent::MouseMove:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick: {
        const QPoint at = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        const std::optional<std::size_t> item = BarItemAt(hwnd_, bar_, Point{at.x(), at.y()});
        if (!item) return false;
        const bool press = event->type() != QEvent::MouseMove;
        // Movement over the item that is already open is swallowed and changes nothing. A press
        // there goes on to close the popup with next left empty.
        if (*item == index_ && !press) return true;
        if (*item != index_) next = *item;
        byPointer = true;
        Close(*menu);
        return true;
      }
      case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const QAction* active = menu->activeAction();
        const bool top = !qobject_cast<QMenu*>(menu->parentWidget());
        const bool opensSub = active && active->menu() && active->isEnabled();
        // Left inside a sub-menu and Right on an entry with an enabled sub-menu are left to Qt,
        // which moves between the menu levels itself.
        if ((key == Qt::Key_Left && top) || (key == Qt::Key_Right && !opensSub)) {
          byPointer = false;
          next = NextBarItem(bar_, index_, key == Qt::Key_Left ? -1 : 1);
          // Getting the same index back means no other item can open. Without the reset
          // OpenBarItem would open the same popup again.
          if (*next == index_) next.reset();
          Close(*menu);
          return true;
        }
        return false;
      }
      default: return false;
    }
  }

 private:
  // Closes the whole popup, not only the sub-menu the event came to; the
  // event that closed it is not handed to the window below.
  static void Close(QMenu& menu) {
    QMenu* top = &menu;
    while (auto* parent = qobject_cast<QMenu*>(top->parentWidget())) top = parent;
    top->setAttribute(Qt::WA_NoMouseReplay);
    top->close();
  }

  HWND hwnd_;
  HMENU bar_;
  std::size_t index_;
  bool followPointer_;
};

// A user opens item `index` of the bar: WM_INITMENU, for a popup
// WM_INITMENUPOPUP and the popup below the item, then the chosen command
// (or the item's own) as WM_COMMAND. On the desktop the user may go on to
// the popups of other items before choosing, all in one menu loop.
void OpenBarItem(HWND hwnd, HMENU bar, std::size_t index) {
  const MenuData* data = Find(bar);
  if (!data || index >= data->items.size()) return;
  // A copy, because the handlers of the messages sent below may change or destroy the menu and
  // leave a pointer into it dangling.
  const MenuItem first = data->items[index];
  if ((first.type & MFT_SEPARATOR) || (first.state & MFS_GRAYED)) return;
  SendMessage(hwnd, WM_ENTERMENULOOP, false, 0);
  SendMessage(hwnd, WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
  // Serves items without a sub-menu: the loop below stops at once and this id is posted. For a
  // popup the user's choice replaces it.
  UINT id = first.id;
  bool byPointer = false;
  // The bar item whose menu opens next; none once a menu closes without
  // moving on.
  constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
  for (std::size_t at = index; at != kNone && IsWindow(hwnd);) {
    // The bar is looked up afresh on each round, since window code has run in between through
    // SendMessage or the popup's message loop.
    const MenuData* now = Find(bar);
    if (!now || at >= now->items.size() || !now->items[at].sub || !Find(now->items[at].sub)) break;
    const HMENU sub = now->items[at].sub;
    // Sent before the popup is filled, so the window can still update its entries. The layout is
    // also computed after this, which takes in changes to the bar.
    SendMessage(hwnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(sub), MAKELPARAM(static_cast<int>(at), 0));
    if (!M().answers.empty() || ActiveBackend() == BackendKind::Headless) {
      id = ChooseFromScript(sub);
      at = kNone;
    } else {
      const std::vector<BarSlot> cells = BarLayout(bar);
      const Point below = at < cells.size() ? BelowSlot(hwnd, cells[at]) : Point{0, 0};
      BarNavigator navigator(hwnd, bar, at, byPointer);
      id = ChooseWithQt(sub, below.x, below.y, &navigator);
      at = navigator.next.value_or(kNone);
      byPointer = navigator.byPointer;
    }
    SendMessage(hwnd, WM_UNINITMENUPOPUP, reinterpret_cast<WPARAM>(sub), 0);
  }
  SendMessage(hwnd, WM_EXITMENULOOP, false, 0);
  // Posted rather than sent, so the command runs after the menu loop has been announced as over.
  // The window may have been destroyed meanwhile.
  if (id && IsWindow(hwnd)) PostMessage(hwnd, WM_COMMAND, MAKEWPARAM(static_cast<int>(id), 0), 0);
}

// Finds the slot by x alone; y is not tested here. A press to the right of the last slot does
// nothing.
void PressMenuBar(HWND hwnd, Point screen) {
  const HMENU bar = GetMenu(hwnd);
  if (!bar) return;
  Rect r;
  GetWindowRect(hwnd, &r);
  const std::vector<BarSlot> cells = BarLayout(bar);
  for (std::size_t i = 0; i < cells.size(); ++i)
    if (screen.x - r.left >= cells[i].left && screen.x - r.left < cells[i].right) return OpenBarItem(hwnd, bar, i);
}

// Folds ASCII letters only; other characters are compared exactly as they are.
char16_t Upper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

// Alt+letter opens the bar item whose text underlines the letter, or else
// the first whose text starts with it (a bar without prefixes, as menus
// take an item's first letter); 0 (F10) opens the first item there is.
bool MenuBarKey(HWND hwnd, char16_t ch) {
  const HMENU bar = GetMenu(hwnd);
  const MenuData* data = bar ? Find(bar) : nullptr;
  // Control characters and the space are turned down, apart from 0, which has its own meaning
  // below.
  if (!data || (ch != 0 && ch <= u' ')) return false;
  const auto opens = [&](auto&& matches) {
    for (std::size_t i = 0; i < data->items.size(); ++i) {
      const MenuItem& item = data->items[i];
      if ((item.type & MFT_SEPARATOR) || (item.state & MFS_GRAYED) || !matches(item.text)) continue;
      OpenBarItem(hwnd, bar, i);
      // Leaves at once because OpenBarItem runs window code that may have changed the menu, after
      // which data and item must not be used.
      return true;
    }
    return false;
  };
  if (ch == 0) return opens([](const std::u16string&) { return true; });
  // The search for marked letters covers the whole bar before first letters are tried. With "File"
  // and "&Format", the letter f opens Format although File comes first.
  return opens([ch](const std::u16string& text) {
           const std::size_t at = text.find(u'&');
           return at != std::u16string::npos && at + 1 < text.size() && Upper(text[at + 1]) == Upper(ch);
         }) ||
         opens([ch](const std::u16string& text) {
           return text.find(u'&') == std::u16string::npos && !text.empty() && Upper(text[0]) == Upper(ch);
         });
}

}  // namespace

// A null menu takes the bar away. For a child window the handle is merely stored, as bar height
// and painting apply to top-level windows. The menu that was set before is not destroyed.
BOOL SetMenu(HWND hwnd, HMENU menu) {
  if (!IsWindow(hwnd) || (menu && !Find(menu))) return false;
  if (menu) M().bars[hwnd] = menu;
  else M().bars.erase(hwnd);
  // A top-level window shows its bar above the client area, which shrinks.
  if (!(GetWindowLongPtr(hwnd, GWL_STYLE) & WS_CHILD)) {
    detail::SetMenuBarHandlers(PressMenuBar, MenuBarKey);
    detail::SetMenuBarHeight(hwnd, menu ? GetSystemMetrics(SM_CYMENU) : 0);
    if (menu) PaintBar(hwnd, menu);
  }
  return true;
}

HMENU GetMenu(HWND hwnd) {
  auto& bars = M().bars;
  const auto it = bars.find(hwnd);
  if (it == bars.end()) return nullptr;
  // Drops the entry when the window or menu is gone, so callers get either null or a live menu.
  if (!IsWindow(hwnd) || !Find(it->second)) {
    bars.erase(it);
    return nullptr;
  }
  return it->second;
}

// Repaints the bar from the current items. Calls such as AppendMenu or EnableMenuItem change just
// the stored data, so a bar on display needs this call afterwards to show the change.
BOOL DrawMenuBar(HWND hwnd) {
  if (!IsWindow(hwnd)) return false;
  if (const HMENU bar = GetMenu(hwnd); bar && !(GetWindowLongPtr(hwnd, GWL_STYLE) & WS_CHILD)) PaintBar(hwnd, bar);
  return true;
}

// Brackets the choice with the menu loop messages and returns after the popup has closed.
// TPM_NONOTIFY suppresses those messages and the WM_COMMAND as well.
BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, const void*) {
  if (!Find(menu) || !IsWindow(owner)) return false;
  const bool notify = !(flags & TPM_NONOTIFY);
  if (notify) {
    SendMessage(owner, WM_ENTERMENULOOP, true, 0);
    SendMessage(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
  }
  UINT id = 0;
  if (!M().answers.empty() || ActiveBackend() == BackendKind::Headless) id = ChooseFromScript(menu);
  else id = ChooseWithQt(menu, x, y);
  if (notify) {
    SendMessage(owner, WM_UNINITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
    SendMessage(owner, WM_EXITMENULOOP, true, 0);
  }
  // With TPM_RETURNCMD the result is the chosen id itself and no WM_COMMAND is posted; otherwise
  // the result just tells whether something was chosen.
  if (flags & TPM_RETURNCMD) return static_cast<BOOL>(id);
  if (id && notify) PostMessage(owner, WM_COMMAND, MAKEWPARAM(static_cast<int>(id), 0), 0);
  return id != 0;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const Rect*) {
  return TrackPopupMenuEx(menu, flags, x, y, owner, nullptr);
}

// Replaces an earlier template with the same id. Menus already built from it keep their items.
void RegisterMenuTemplate(int id, std::vector<MenuTemplateItem> items) { M().templates[id] = std::move(items); }

// Builds a new, independent menu on each call, so changes to one do not show in another. An
// unknown id gives null.
HMENU LoadMenu(HINSTANCE, int id) {
  const auto it = M().templates.find(id);
  return it == M().templates.end() ? nullptr : Build(it->second, false);
}

// The entries are copied, so the caller's array may go away afterwards. A null array, a count of 0
// or less, or one above kMaxAccelerators gives null.
HACCEL CreateAcceleratorTable(const ACCEL* entries, int count) {
  if (!entries || count <= 0 || count > kMaxAccelerators) return nullptr;
  Menus& m = M();
  auto* handle = reinterpret_cast<HACCEL>(m.next);
  m.next += 4;
  m.accels[handle].assign(entries, entries + count);
  return handle;
}

BOOL DestroyAcceleratorTable(HACCEL table) { return M().accels.erase(table) > 0; }

void RegisterAcceleratorTemplate(int id, std::vector<ACCEL> entries) {
  // Cut to the limit here because CreateAcceleratorTable refuses a larger count outright, which
  // would make the whole template fail to load.
  if (entries.size() > static_cast<std::size_t>(kMaxAccelerators)) entries.resize(kMaxAccelerators);
  M().accelTemplates[id] = std::move(entries);
}

HACCEL LoadAccelerators(HINSTANCE, int id) {
  const auto it = M().accelTemplates.find(id);
  if (it == M().accelTemplates.end() || it->second.empty()) return nullptr;
  return CreateAcceleratorTable(it->second.data(), static_cast<int>(it->second.size()));
}

int TranslateAccelerator(HWND hwnd, HACCEL table, const Msg* msg) {
  const auto it = M().accels.find(table);
  if (!msg || !IsWindow(hwnd) || it == M().accels.end()) return 0;
  const bool keyDown = msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN;
  const bool character = msg->message == WM_CHAR || msg->message == WM_SYSCHAR;
  if (!keyDown && !character) return 0;
  const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  const bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
  const bool alt = (GetKeyState(VK_MENU) & 0x8000) != 0;
  for (const ACCEL& a : it->second) {
    const bool virt = (a.fVirt & FVIRTKEY) != 0;
    // Entries with FVIRTKEY match key-down messages and the others match character messages, so
    // one keystroke that produces both does not match the same entry twice.
    if (virt != keyDown || a.key != msg->wParam) continue;
    // Modifiers must match exactly: an entry for Ctrl+S does not fire on Ctrl+Shift+S. Character
    // entries skip this test because the character already reflects Shift and Ctrl; Alt is
    // compared for both kinds.
    if (virt && (((a.fVirt & FSHIFT) != 0) != shift || ((a.fVirt & FCONTROL) != 0) != ctrl)) continue;
    if (((a.fVirt & FALT) != 0) != alt) continue;
    // The high word 1 marks the command as coming from an accelerator, where menu choices carry 0:
    // command 101 arrives as 0x10065. Returning straight after keeps the loop from touching the
    // table, which the handler may have destroyed.
    SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(a.cmd, 1), 0);
    return 1;
  }
  return 0;
}

}  // namespace os

namespace os::script {
// Answers queue up, so two calls before a popup opens serve two popups in that order. A queued
// answer is used even where a Qt menu would otherwise be shown.
void ChooseFromNextMenu(UINT id) { M().answers.push_back(id); }

// Acts out a user's choice by clicking the bar item that is the command or whose sub-menu contains
// it. Id 0 is not searched for and is reported as missing.
bool ChooseFromMenuBar(HWND hwnd, UINT id) {
  const HMENU bar = GetMenu(hwnd);
  const MenuData* data = bar ? Find(bar) : nullptr;
  const std::vector<BarSlot> cells = bar ? BarLayout(bar) : std::vector<BarSlot>{};
  if (data && id)
    for (std::size_t i = 0; i < data->items.size() && i < cells.size(); ++i) {
      const MenuItem& item = data->items[i];
      if (item.sub ? !Locate(item.sub, id, MF_BYCOMMAND) : item.id != id) continue;
      // Queued before the click, because the popup that the click opens takes it. A plain command
      // opens no popup, and its answer would be left over for a later one.
      if (item.sub) M().answers.push_back(id);
      // A click in the middle of the item, in the strip above the client area.
      Rect window;
      GetWindowRect(hwnd, &window);
      // A slot from 44 to 100 is clicked at 72. The bar lies above the client area, so after
      // ScreenToClient y is negative: -10 for a bar 20 high.
      Point at{window.left + (cells[i].left + cells[i].right) / 2, 0};
      Point origin{0, 0};
      ClientToScreen(hwnd, &origin);
      at.y = origin.y - GetSystemMetrics(SM_CYMENU) / 2;
      ScreenToClient(hwnd, &at);
      headless::Click(hwnd, at.x, at.y);
      return true;
    }
  Fail("the menu bar has no item " + std::to_string(id));
  return false;
}
}  // namespace os::script

namespace os::ui {
// Discards unused answers, which would otherwise be taken by the next popup to open.
void ResetMenuAnswers() { M().answers.clear(); }
}  // namespace os::ui
