// Steps of start-up, layout and closing whose parts of the shell are not
// built yet. Each keeps the main window whole until its part replaces it;
// a part that lands takes its step out of here.
#pragma once

#include <cstdint>

#include "DraftelCore.h"
#include "core/types.h"

// The section browser, the design-input window and the tools pane.
void CreatePanes(os::HINSTANCE instance, os::HWND parent, int top, int paneHeight, int width);
void MovePanes(int top, int paneHeight, int width);
