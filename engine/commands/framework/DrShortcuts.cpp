#include "commands/framework/DrShortcuts.h"

#include <array>
#include <cstddef>

#include "commands/framework/DrCommandRun.h"
#include "commands/framework/DrPlainCommandTable.h"
#include "core/constants.h"

namespace {

struct ShortcutTable {
    std::array<DrShortcut, kMaxShortcuts> entries{};
    int count = 0;
};

ShortcutTable& Table() {
    static ShortcutTable table;
    return table;
}

bool SetEntry(int32_t key, uint8_t isChar, int32_t modifiers, int32_t commandId) {
    ShortcutTable& t = Table();
    for (int i = 0; i < t.count; ++i) {
        DrShortcut& e = t.entries[size_t(i)];
        if (e.key == key && e.isChar == isChar && e.modifiers == modifiers) {
            e.commandId = commandId;
            e.param = 0;
            return true;
        }
    }
    if (t.count >= kMaxShortcuts) return false;
    t.entries[size_t(t.count++)] = {commandId, 0, key, isChar, modifiers};
    return true;
}

}  // namespace

bool FindShortcut(int32_t key, bool isChar, int32_t modifiers, int32_t& commandId, int32_t& param) {
    const ShortcutTable& t = Table();
    for (int i = 0; i < t.count; ++i) {
        const DrShortcut& e = t.entries[size_t(i)];
        if (e.key == key && (e.isChar != 0) == isChar && e.modifiers == modifiers) {
            commandId = e.commandId;
            param = e.param;
            return true;
        }
    }
    return false;
}

bool SetKeyShortcut(int32_t modifiers, int32_t virtualKey, int32_t commandId) {
    return SetEntry(virtualKey, 0, modifiers, commandId);
}

bool SetCharShortcut(int32_t character, int32_t commandId) {
    return SetEntry(character, 1, kShortcutCtrl, commandId);
}

void ClearShortcuts() { Table().count = 0; }

void SetDefaultShortcuts() {
    SetCharShortcut('E', kCmdZoomExtents);
    SetCharShortcut('W', 421);  // zoom window
    SetKeyShortcut(0, os::VK_F1, 1001);
    SetKeyShortcut(0, os::VK_F2, kCmdToggleOrtho);
    SetKeyShortcut(0, os::VK_F3, kCmdToggleObjectSnap);
    SetKeyShortcut(0, os::VK_F7, kCmdToggleGrid);
    SetKeyShortcut(0, os::VK_F8, kCmdTogglePolarTracking);
    SetKeyShortcut(0, os::VK_F9, kCmdToggleSnap);
    SetKeyShortcut(0, os::VK_HOME, kCmdModelSpace);
    SetKeyShortcut(0, os::VK_NEXT, kCmdNextLayout);
    SetKeyShortcut(0, os::VK_PRIOR, kCmdPreviousLayout);
    SetKeyShortcut(0, os::VK_DELETE, 307);  // erase
    SetCharShortcut('Z', kCmdUndo);
    SetCharShortcut('Y', kCmdRedo);
    SetCharShortcut('X', kCmdClipboardCut);
    SetCharShortcut('C', kCmdClipboardCopy);
    SetCharShortcut('V', 303);  // paste
    SetKeyShortcut(kShortcutShift, os::VK_INSERT, 303);
}

int CountShortcuts() { return Table().count; }

const DrShortcut* GetShortcut(int index) {
    return index >= 0 && index < Table().count ? &Table().entries[size_t(index)] : nullptr;
}
