// Stand-ins for the tool windows not yet in the tools pane (the linear and
// polynomial solvers): a plain tool frame with its class name and the
// caption band whose recompute reports (tool, 0) through the bound callback.
// A tool that lands takes the place of its stand-in in CToolsWndAF.
#pragma once

#include <functional>

#include "core/types.h"
#include "tools/ToolWndFrame.h"

class CPendingToolWndAF {
public:
    CPendingToolWndAF(int tool, const char16_t* className);
    ~CPendingToolWndAF();
    CPendingToolWndAF(const CPendingToolWndAF&) = delete;
    CPendingToolWndAF& operator=(const CPendingToolWndAF&) = delete;

    // Creates the window at (0, y, width, height) unless it exists; the
    // window or null.
    os::HWND Create(os::HINSTANCE instance, os::HWND parent, int y, int width, int height);
    void Resize(int y, int width, int height);
    // The tool's recompute: reports the tool's chart selection through the
    // bound callback, as the tool does after computing.
    void Update(int tabId);

    os::LRESULT WndProc(os::UINT msg, os::WPARAM wParam, os::LPARAM lParam);
    static os::LRESULT StaticWndProc(os::HWND hwnd, os::UINT msg, os::WPARAM wParam, os::LPARAM lParam);

    ToolWndFrame frame;
    std::function<int(int tool, int kind)> selectionCallback;
    const int tool;
    const char16_t* const className;
};
