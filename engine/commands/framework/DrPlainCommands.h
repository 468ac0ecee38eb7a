// The plain commands: actions that run at once by command number (settings
// and table dialogs, view pages, tools, toggles, terrain actions).
#pragma once

#include <cstdint>

class DrWindow;

// Runs the plain command id with its mode; true when it did something.
bool DispatchPlainCommand(DrWindow& window, int32_t id, uint32_t mode);
