// Steps of start-up, layout and closing whose parts of the shell are not
// built yet. Each keeps the main window whole until its part replaces it;
// a part that lands takes its step out of here.
#pragma once

#include <cstdint>

#include "DraftelCore.h"
#include "core/types.h"

// FerroluxApp::OnCommand, OnKeyDown and SetLineWidthMode are defined with
// these steps too.

// The engine's event procedure and the custom commands' procedure.
int32_t CadEventProc(DrHandle event);
int32_t CustomCommandProc(DrHandle event);

// The framework toolbar's buttons (FerroluxApp::BuildFullToolbar and
// FerroluxApp::FillToolbar, defined with these steps, come with it).
void BuildMainToolbar();
// The framework toolbar's window.
void CreateFrameworkToolbar(os::HINSTANCE instance, os::HWND parent);
// The toolbar row's height: the framework toolbar's current height.
int ToolbarHeight();

// The menu bar's captions from the UI strings.
void RelocalizeMainMenu();
// The top and bottom control bars.
void CreateTopBar(os::HINSTANCE instance, os::HWND parent);
void CreateBottomBar(os::HINSTANCE instance, os::HWND parent);
// The start-up splash.
void ShowStartupSplash();
// The section browser, the design-input window and the tools pane.
void CreatePanes(os::HINSTANCE instance, os::HWND parent, int top, int paneHeight, int width);
void MovePanes(int top, int paneHeight);
// The CAD window's first drawing.
void DrawSamplePolygonArea(DrHandle cadWindow);
// Whether the main window may close (the save prompt comes later).
bool CloseMainDrawing();
