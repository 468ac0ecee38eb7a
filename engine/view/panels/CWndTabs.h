// CWndTabs: the layout tab strip of a CAD window, the shared tab strip
// whose answers go to the window: a clicked tab asks DrWindow::OnTabSelect,
// the context menu runs DrWindow::OnTabMenu, and tabs are never closed from
// the strip. Its window class is registered as an engine class, so that
// unloading the engine unregisters it.
#pragma once

#include "tabstrip/CWvCtrlTabs.h"

class DrWindow;

class CWndTabs : public CWvCtrlTabs {
public:
    // Sets the window's look of the strip (font, sizes, scroll values,
    // colours, button tips); the window is made by DrWindow.
    explicit CWndTabs(DrWindow& window);

    void OnRemoveTab(CWvBaseTab*) override {}
    bool OnCloseTab(CWvBaseTab*) override { return false; }
    bool OnSelectTab(CWvBaseTab* tab) override;
    bool OnCloseButton(CWvBaseTab*) override { return false; }
    void OnTabMenu(CWvBaseTab* tab, os::Point screenPoint) override;
    void OnCommand(int) override {}

    // The colours and sizes the window sets once the strip's window exists.
    void ApplyWindowLook();

    DrWindow* m_pWindow;

protected:
    bool RegisterStripClass(const os::WNDCLASS& wc) override;
};
