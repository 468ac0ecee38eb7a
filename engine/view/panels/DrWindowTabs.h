// DrWindowTabs: the layout tabs of a CAD window made with them: one tab for
// model space and each layout of the shown drawing, a click shows its block
// (or asks the host when no block is shown), the menu runs the layouts
// manager. One belongs to each window (DrWindow::Tabs()) and owns the strip
// of a window made with tabs.
#pragma once

#include <cstdint>

#include "core/types.h"

class CWvBaseTab;
class CWndTabs;
class DrWindow;

class DrWindowTabs {
public:
    explicit DrWindowTabs(DrWindow& window) : m_w(window) {}
    DrWindowTabs(const DrWindowTabs&) = delete;
    DrWindowTabs& operator=(const DrWindowTabs&) = delete;

    // The strip (null for a window made without tabs), its making, and its
    // window made along the bottom of x, y, width, height.
    const CWndTabs* Strip() const { return m_strip; }
    void MakeStrip();
    void CreateTabs(int x, int y, int width, int height);
    // The strip's height in pixels, 0 without one.
    int StripHeight() const;
    void ResizeStrip(int x, int y, int width);
    void InvalidateStrip();
    // The strip's tabs, window and object go.
    void DestroyStrip();
    bool OnTabSelect(CWvBaseTab* tab);
    bool OnTabMenu(CWvBaseTab* tab, os::Point point);
    bool RebuildTabs();
    bool AddTab(int64_t id, const char16_t* caption, const char16_t* tooltip, void* user);
    bool SelectTabById(int64_t id);
    void ClearTabs();

private:
    DrWindow& m_w;
    CWndTabs* m_strip = nullptr;
    // Tests reach the strip itself (view/tests/WindowTestAccess.h).
    friend struct DrWindowTestAccess;
};
