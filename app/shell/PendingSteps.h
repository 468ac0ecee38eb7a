// The panes of the main window's row: made once with the window, laid out
// again with it.
#pragma once

#include <cstdint>

#include "DraftelCore.h"
#include "core/types.h"

// The section browser, the design-input window, the tools pane and the
// display pane.
void CreatePanes(os::HINSTANCE instance, os::HWND parent, int top, int paneHeight, int width);
void MovePanes(int top, int paneHeight, int width);
