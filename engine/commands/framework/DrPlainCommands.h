// The plain commands: actions that run at once by command number (settings
// and table dialogs, view pages, tools, toggles, terrain actions).
#pragma once

#include <cstdint>

#include "core/types.h"

class DrWindow;

inline constexpr int32_t kPlainCommandPlugins = 141;

// The plug-ins dialog of command 141, which the environment fills at start-up.
using DrWindowDialogHook = void (*)(DrWindow& window);
void SetPluginsDialogHook(DrWindowDialogHook hook);

// The terrain layer's window operations, which it fills at start-up: the
// plain commands 251-273, and the keys of step-by-step triangulation (true:
// the key is consumed; the window's key handling asks it first).
using DrTerrainCommandHook = bool (*)(DrWindow& window, int32_t id);
using DrTerrainKeyHook = bool (*)(DrWindow& window, os::UINT key, bool shift, bool ctrl);
void SetTerrainCommandHook(DrTerrainCommandHook hook);
void SetTerrainKeyHook(DrTerrainKeyHook hook);
bool TerrainKey(DrWindow& window, os::UINT key);

// Runs the plain command id with its mode; true when it did something.
bool DispatchPlainCommand(DrWindow& window, int32_t id, uint32_t mode);
