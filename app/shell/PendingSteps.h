// Steps of start-up, layout and closing whose parts of the shell are not
// built yet. Each keeps the main window whole until its part replaces it;
// a part that lands takes its step out of here.
#pragma once

#include <cstdint>

#include "DraftelCore.h"
#include "core/types.h"

// The custom commands' procedure.
int32_t CustomCommandProc(DrHandle event);

// The framework toolbar's buttons (FerroluxApp::BuildFullToolbar and
// FerroluxApp::FillToolbar, defined with these steps, come with it).
void BuildMainToolbar();
// The framework toolbar's window.
void CreateFrameworkToolbar(os::HINSTANCE instance, os::HWND parent);
// The toolbar row's height: the framework toolbar's current height.
int ToolbarHeight();

// The start-up splash.
void ShowStartupSplash();
// The section browser, the design-input window and the tools pane.
void CreatePanes(os::HINSTANCE instance, os::HWND parent, int top, int paneHeight, int width);
void MovePanes(int top, int paneHeight, int width);
// The CAD window's first drawing.
void DrawSamplePolygonArea(DrHandle cadWindow);
