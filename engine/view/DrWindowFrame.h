// The platform side of a CAD window: its handles (the drawing area, the
// three frames, the parent and the module), where the host placed it and
// with which frames, its cursors and the docked property window (the tab
// strip is the tabs part's, DrWindowTabs; the navigator and the magnifier
// the navigation part's, DrWindowNavigation). A value held by the
// window (DrWindow::Frame()).
#pragma once

#include <cstdint>

#include "core/types.h"

struct DrWindowFrame {
    int64_t userValue = 0;  // the host's value (window property 301)
    os::HINSTANCE instance = nullptr;
    os::HWND hwnd = nullptr;  // the drawing area
    os::HWND frames[3] = {};  // top ruler, left ruler, tab frame
    os::HWND parent = nullptr;
    int32_t controlRect[4] = {};  // x, y, width, height the host gave
    bool border = false;
    bool rulers = false;
    bool tabs = false;
    uint32_t style = 0;
    os::HCURSOR handCursor = nullptr;
    os::HCURSOR cursor = nullptr;  // the cursor set by id (window property 338)
    void* propWnd = nullptr;       // the docked property window

    void SetUserValue(int64_t value) { userValue = value; }
    void SetPropWnd(void* wnd) { propWnd = wnd; }
};
