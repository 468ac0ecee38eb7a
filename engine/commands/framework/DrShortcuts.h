// The keyboard shortcuts of every CAD window: one engine-wide table of at
// most 100 entries, each binding a key with an exact modifier mask to a
// command id and its parameter. Entries keep their order; a lookup takes
// the first match.
#pragma once

#include <cstdint>

struct DrShortcut {
    int32_t commandId = 0;
    int32_t param = 0;
    int32_t key = 0;      // a virtual-key code, or an upper-case character when isChar is 1
    uint8_t isChar = 0;
    int32_t modifiers = 0;  // 1 Shift, 2 Ctrl, 3 both, 0 none
};

constexpr int kMaxShortcuts = 100;
constexpr int32_t kShortcutShift = 1;
constexpr int32_t kShortcutCtrl = 2;

bool FindShortcut(int32_t key, bool isChar, int32_t modifiers, int32_t& commandId, int32_t& param);
// Overwrites the entry of that virtual key and mask (its parameter becomes
// 0) or appends one; false when the table is full.
bool SetKeyShortcut(int32_t modifiers, int32_t virtualKey, int32_t commandId);
// The same for a character with Ctrl.
bool SetCharShortcut(int32_t character, int32_t commandId);
void ClearShortcuts();
// The engine's default bindings, entered by the same rule (a second call
// changes nothing).
void SetDefaultShortcuts();

int CountShortcuts();
// The entry at index (null beyond the table).
const DrShortcut* GetShortcut(int index);
