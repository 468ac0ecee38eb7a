// Menus, popup menus and accelerator tables. Menus are kept by the layer
// (items with ids, texts, check and gray states, sub-menus); menu resources
// are our own templates registered by id. TrackPopupMenu shows a Qt menu in
// the Qt back-end; in headless mode the choice comes from the script driver
// (script::ChooseFromNextMenu), and a popup with no answer is a failure.
#pragma once

#include <string>
#include <vector>

#include "core/types.h"

namespace os {

inline constexpr UINT MF_INSERT = 0x0000;
inline constexpr UINT MF_CHANGE = 0x0080;
inline constexpr UINT MF_APPEND = 0x0100;
inline constexpr UINT MF_DELETE = 0x0200;
inline constexpr UINT MF_REMOVE = 0x1000;
inline constexpr UINT MF_BYCOMMAND = 0x0000;
inline constexpr UINT MF_BYPOSITION = 0x0400;
inline constexpr UINT MF_SEPARATOR = 0x0800;
inline constexpr UINT MF_ENABLED = 0x0000;
inline constexpr UINT MF_GRAYED = 0x0001;
inline constexpr UINT MF_DISABLED = 0x0002;
inline constexpr UINT MF_UNCHECKED = 0x0000;
inline constexpr UINT MF_CHECKED = 0x0008;
inline constexpr UINT MF_STRING = 0x0000;
inline constexpr UINT MF_BITMAP = 0x0004;
inline constexpr UINT MF_OWNERDRAW = 0x0100;
inline constexpr UINT MF_POPUP = 0x0010;
inline constexpr UINT MF_MENUBARBREAK = 0x0020;
inline constexpr UINT MF_MENUBREAK = 0x0040;
inline constexpr UINT MF_HILITE = 0x0080;
inline constexpr UINT MF_DEFAULT = 0x1000;
inline constexpr UINT MF_RIGHTJUSTIFY = 0x4000;
inline constexpr UINT MFT_STRING = MF_STRING;
inline constexpr UINT MFT_SEPARATOR = MF_SEPARATOR;
inline constexpr UINT MFT_RADIOCHECK = 0x0200;
inline constexpr UINT MFS_ENABLED = 0x0000;
inline constexpr UINT MFS_GRAYED = 0x0003;
inline constexpr UINT MFS_DISABLED = MFS_GRAYED;
inline constexpr UINT MFS_CHECKED = MF_CHECKED;
inline constexpr UINT MFS_HILITE = MF_HILITE;
inline constexpr UINT MFS_DEFAULT = MF_DEFAULT;
inline constexpr UINT MIIM_STATE = 0x0001;
inline constexpr UINT MIIM_ID = 0x0002;
inline constexpr UINT MIIM_SUBMENU = 0x0004;
inline constexpr UINT MIIM_CHECKMARKS = 0x0008;
inline constexpr UINT MIIM_TYPE = 0x0010;
inline constexpr UINT MIIM_DATA = 0x0020;
inline constexpr UINT MIIM_STRING = 0x0040;
inline constexpr UINT MIIM_BITMAP = 0x0080;
inline constexpr UINT MIIM_FTYPE = 0x0100;
inline constexpr UINT TPM_LEFTBUTTON = 0x0000;
inline constexpr UINT TPM_RIGHTBUTTON = 0x0002;
inline constexpr UINT TPM_LEFTALIGN = 0x0000;
inline constexpr UINT TPM_CENTERALIGN = 0x0004;
inline constexpr UINT TPM_RIGHTALIGN = 0x0008;
inline constexpr UINT TPM_TOPALIGN = 0x0000;
inline constexpr UINT TPM_VCENTERALIGN = 0x0010;
inline constexpr UINT TPM_BOTTOMALIGN = 0x0020;
inline constexpr UINT TPM_NONOTIFY = 0x0080;
inline constexpr UINT TPM_RETURNCMD = 0x0100;

struct MENUITEMINFO {
  UINT cbSize = sizeof(MENUITEMINFO);
  UINT fMask = 0;
  UINT fType = 0;
  UINT fState = 0;
  UINT wID = 0;
  HMENU hSubMenu = nullptr;
  HBITMAP hbmpChecked = nullptr;
  HBITMAP hbmpUnchecked = nullptr;
  std::uintptr_t dwItemData = 0;
  char16_t* dwTypeData = nullptr;  // text in and out; cch is the capacity when reading
  UINT cch = 0;
  HBITMAP hbmpItem = nullptr;
};

// The longest item text a menu keeps.
inline constexpr std::size_t kMaxMenuText = 1024;

HMENU CreateMenu();
HMENU CreatePopupMenu();
BOOL DestroyMenu(HMENU menu);  // with its sub-menus
BOOL IsMenu(HMENU menu);
// `item` is the command id, or for MF_POPUP the sub-menu handle.
BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR item, const char16_t* text);
BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR item, const char16_t* text);
BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR item, const char16_t* text);
BOOL InsertMenuItem(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFO* info);
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);  // keeps a sub-menu alive
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);  // destroys a sub-menu
int GetMenuItemCount(HMENU menu);  // -1 for a bad menu
UINT GetMenuItemID(HMENU menu, int position);  // 0xFFFFFFFF for a sub-menu or a bad position
HMENU GetSubMenu(HMENU menu, int position);
UINT GetMenuState(HMENU menu, UINT item, UINT flags);  // 0xFFFFFFFF when not found
int GetMenuString(HMENU menu, UINT item, char16_t* buffer, int maxCount, UINT flags);
BOOL GetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, MENUITEMINFO* info);
BOOL SetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFO* info);
// The previous state (MF_CHECKED / MF_UNCHECKED), 0xFFFFFFFF when not found.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags);
// The previous state (MF_ENABLED, MF_GRAYED, MF_DISABLED), -1 when not found.
BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags);
BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags);
// Searches sub-menus too when `item` is a command id.
BOOL SetMenu(HWND hwnd, HMENU menu);
HMENU GetMenu(HWND hwnd);
BOOL DrawMenuBar(HWND hwnd);
// Shows a popup menu at a screen point. With TPM_RETURNCMD the chosen id (0
// for none); otherwise WM_COMMAND goes to `owner` (unless TPM_NONOTIFY) and
// the result is whether an item was chosen. WM_INITMENUPOPUP reaches the
// owner first unless TPM_NONOTIFY is given.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const Rect* rect);
BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, const void* params);

// Menu resources: our own description, registered by id.
struct MenuTemplateItem {
  UINT id = 0;  // 0 with an empty text: a separator
  std::u16string text;
  UINT flags = 0;  // MF_GRAYED, MF_CHECKED, ...
  std::vector<MenuTemplateItem> popup = {};  // a sub-menu when not empty
};
void RegisterMenuTemplate(int id, std::vector<MenuTemplateItem> items);
HMENU LoadMenu(HINSTANCE instance, int id);

// Accelerator tables.
struct AcceleratorTable {};
using HACCEL = AcceleratorTable*;
inline constexpr BYTE FVIRTKEY = 0x01;
inline constexpr BYTE FNOINVERT = 0x02;
inline constexpr BYTE FSHIFT = 0x04;
inline constexpr BYTE FCONTROL = 0x08;
inline constexpr BYTE FALT = 0x10;
struct ACCEL {
  BYTE fVirt = 0;
  WORD key = 0;
  WORD cmd = 0;
};
inline constexpr int kMaxAccelerators = 4096;
HACCEL CreateAcceleratorTable(const ACCEL* entries, int count);
BOOL DestroyAcceleratorTable(HACCEL table);
void RegisterAcceleratorTemplate(int id, std::vector<ACCEL> entries);
HACCEL LoadAccelerators(HINSTANCE instance, int id);
// Turns a key message that matches an entry into WM_COMMAND (high word 1)
// sent to `hwnd`; true when it did.
int TranslateAccelerator(HWND hwnd, HACCEL table, const Msg* msg);

}  // namespace os

namespace os::script {
// Answers the next popup menu with the item `id` (0: the user dismisses it).
void ChooseFromNextMenu(UINT id);
// Chooses command `id` from the window's menu bar as a user would: queues a
// click on the bar item that holds it and answers its popup with `id`; run
// a loop (or headless::PumpMessages) to deliver it. A failure (and false)
// when the bar has no such item.
bool ChooseFromMenuBar(HWND hwnd, UINT id);
}  // namespace os::script
