// The plain commands: actions that run at once by command number (settings
// and table dialogs, view pages, tools, toggles, terrain actions).
#pragma once

#include <cstdint>

class DrWindow;

inline constexpr int32_t kPlainCommandPlugins = 141;

// The plug-ins dialog of command 141, which the environment fills at start-up.
using DrWindowDialogHook = void (*)(DrWindow& window);
void SetPluginsDialogHook(DrWindowDialogHook hook);

// Runs the plain command id with its mode; true when it did something.
bool DispatchPlainCommand(DrWindow& window, int32_t id, uint32_t mode);
