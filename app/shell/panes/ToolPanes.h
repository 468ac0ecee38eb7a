// The tools pane and the display pane in the main window: made once with
// the window's content, placed on every layout.
#pragma once

#include "core/types.h"

// Binds the tools' and the section browser's callbacks, makes the display
// pane beside the left column and the tools pane at the column's bottom,
// and hands the tools their data and the CAD window.
void CreateToolPanes(os::HINSTANCE instance, os::HWND parent, int top, int paneHeight, int width);
// The tools pane at the column's bottom, the display pane's current window
// beside the column.
void MoveToolPanes(int top, int paneHeight, int width);
