// The main window: its procedure, its content and the layout of its rows
// and panes.
#pragma once

#include "core/types.h"
#include "tools/CWvCtrlToolbar.h"  // kToolbarCommandMessage: a toolbar button's command

inline constexpr char16_t kMainWindowClass[] = u"DraftelMainWindow";
// The main menu and the accelerator table.
inline constexpr int kMainMenuId = 109;

os::LRESULT MainWndProc(os::HWND hwnd, os::UINT msg, os::WPARAM wParam, os::LPARAM lParam);
// Builds the content once the window exists; may turn the show command into
// SW_MAXIMIZE. Always true.
bool CreateMainWindowContent(os::HWND mainWindow, int& showCommand);
// Whether a window is the main window or lies inside it.
bool IsInMainWindow(os::HWND hwnd);
void LayoutMainWindow(int sizeType, int width, int height, bool updateMaximized);
void ResizePanes(int width, int height, int top, int statusBarHeight);

// The status bar's cells: the left edge of each of the four and, last, the
// bar's width. Each cell holds its text whole at its widest (coordinates of
// five digits before the point) in the bar's font, and is never narrower than
// the fixed cells of 65, 65, 120 and 450 pixels; the bottom bar starts where
// the status bar ends.
struct StatusBarLayout {
    int edges[5];
};
const StatusBarLayout& StatusBarCells();
