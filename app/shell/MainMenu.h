// The main menu (resource 109): its registration, the record of its items
// with their caption keys, and their captions from the UI string table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/types.h"
#include "tools/CWvList.h"

// Captions are built in 64 units: at most 63 characters are shown.
inline constexpr size_t kMenuTextCapacity = 64;

// One recorded menu item: its identifier as the menu reports it (for a
// popup, the identifier the menu gives it) and its caption key.
class CMenuTag : public CWvObject {
public:
    CMenuTag(uint32_t id, const char16_t* key);
    uint32_t Id() const { return m_id; }
    const std::u16string& Key() const { return m_key; }
    void SetKey(const std::u16string& key) { m_key = key; }

private:
    uint32_t m_id;
    std::u16string m_key;
};

// Every item of the main menu with a non-zero identifier, depth first, as
// the last tagging recorded them.
CWvList& MenuTagList();

// Registers menu template 109 and accelerator table 109: the shortcuts the
// captions show, but for the application's own Ctrl+N and Ctrl+O.
void RegisterMainMenu();
// Offers a key press in a window of the main window to accelerator table 109
// (FerroluxApp::Accelerators); true when it became the menu item's WM_COMMAND
// to the main window. A window that uses a key itself keeps it: the CAD view
// every key (RunDrawingShortcut serves those it leaves to its host), a
// control that takes typed text Delete and the clipboard and undo keys.
bool TranslateMenuShortcut(const os::Msg& msg);
// A key the CAD view leaves to its host (event 111): the menu item of its
// shortcut runs as from the menu; true when the key has one.
bool RunDrawingShortcut(uint32_t key);
// Appends one CMenuTag per item of the menu and, recursively, its popups.
void TagMenuItems(os::HMENU menu);
// The caption of a key: the UI string (the key itself without one); for
// MI_ABOUT "<text> Ferrolux...". Cut to 63 characters, the product name
// kept whole.
std::u16string MenuCaption(const std::u16string& key);
// Re-records the main window's menu and applies the current captions.
void RelocalizeMainMenu();
