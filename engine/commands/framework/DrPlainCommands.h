// The plain commands: actions that run at once by command number (settings
// and table dialogs, find, undo and redo, layouts, tools, toggles, terrain
// actions). Every call reports the command to the host with event 212.
#pragma once

#include <cstdint>

#include "commands/framework/DrPlainCommandTable.h"
#include "core/types.h"

class DrWindow;

inline constexpr int32_t kPlainCommandPlugins = kCmdPlugins;
// Host event after every plain command: 12004 window, 12021 id, 12022 mode.
inline constexpr int32_t kEventPlainCommand = 212;

// The plug-ins dialog of command 141, which the environment fills at start-up.
using DrWindowDialogHook = void (*)(DrWindow& window);

// What the plain commands ask of the environment, filled at start-up: the
// engine folder (SAVESTR writes there) and whether undo and redo with
// nothing to do say so (engine property 40). Unset: the current folder,
// and the messages are shown.
struct DrPlainCommandEnvironment {
    const char16_t* (*engineFolder)() = nullptr;
    bool (*undoMessages)() = nullptr;
};

// The terrain layer's window operations, which it fills at start-up: the
// plain commands 251-273, and the keys of step-by-step triangulation (true:
// the key is consumed; the window's key handling asks it first).
using DrTerrainCommandHook = bool (*)(DrWindow& window, int32_t id);
using DrTerrainKeyHook = bool (*)(DrWindow& window, os::UINT key, bool shift, bool ctrl);
bool TerrainKey(DrWindow& window, os::UINT key);
// The terrain command hook with an id (the context menu's terrain items);
// false without a hook.
bool RunTerrainCommand(DrWindow& window, int32_t id);

// Runs the plain command id with its mode, then raises event 212. The
// result is 1 for a confirmed settings dialog (101-104) and for a find that
// found something (105), else 0.
uint8_t DispatchPlainCommand(DrWindow& window, int32_t id, uint32_t mode);
