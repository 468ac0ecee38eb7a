// WM_KEYDOWN of a CAD window: the key is offered in a fixed order to the
// Tab input boxes, the terrain model, quick edits of the selection
// (reversing one entity, nudging several), the host (event 111), the grip
// value box, the shortcut table, the typed command line and last the
// window's navigation keys.
#pragma once

#include <cstdint>

#include "core/types.h"

class DrWindow;

constexpr int32_t kEventKeyDown = 111;
constexpr int32_t kCmdPolyline = 205;

void OnKeyDown(DrWindow& window, os::UINT key, os::LPARAM lParam);

// Moves, rotates or scales the selection by the window's keyboard steps
// (Shift ten times, Ctrl a tenth) inside an undo group; true for the eight
// nudge keys whether or not anything changed.
bool NudgeSelection(DrWindow& window, os::UINT key, bool shift, bool ctrl);

// Carries out a shortcut's command id: the drawing-aid switches 1011-1016
// directly, every other id through ExecuteCommand.
void RunShortcutCommand(DrWindow& window, int32_t commandId, int32_t param);

