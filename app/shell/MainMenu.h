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

// Registers menu template 109 and the (empty) accelerator table 109.
void RegisterMainMenu();
// Appends one CMenuTag per item of the menu and, recursively, its popups.
void TagMenuItems(os::HMENU menu);
// The caption of a key: the UI string (the key itself without one); for
// MI_ABOUT "<text> Ferrolux...". Cut to 63 characters, the product name
// kept whole.
std::u16string MenuCaption(const std::u16string& key);
// Re-records the main window's menu and applies the current captions.
void RelocalizeMainMenu();
