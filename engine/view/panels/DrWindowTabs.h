// DrWindowTabs: the layout tabs of a CAD window made with them: one tab for
// model space and each layout of the shown drawing, a click shows its block
// (or asks the host when no block is shown), the menu runs the layouts
// manager. One belongs to each window (DrWindow::Tabs()); the strip itself
// is the window's (DrWindow::Frame().tabStrip).
#pragma once

#include <cstdint>

#include "core/types.h"

class CWvBaseTab;
class DrWindow;

class DrWindowTabs {
public:
    explicit DrWindowTabs(DrWindow& window) : m_w(window) {}
    DrWindowTabs(const DrWindowTabs&) = delete;
    DrWindowTabs& operator=(const DrWindowTabs&) = delete;

    // Makes the strip's window along the bottom of x, y, width, height.
    void CreateTabs(int x, int y, int width, int height);
    bool OnTabSelect(CWvBaseTab* tab);
    bool OnTabMenu(CWvBaseTab* tab, os::Point point);
    bool RebuildTabs();
    bool AddTab(int64_t id, const char16_t* caption, const char16_t* tooltip, void* user);
    bool SelectTabById(int64_t id);
    void ClearTabs();

private:
    DrWindow& m_w;
};
