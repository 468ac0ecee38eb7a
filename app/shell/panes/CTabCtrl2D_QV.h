// The tools pane's tab strip: the shared strip with the program's answers
// to its six questions, a selection callback and the strip's control id and
// name. A user's choice of a tab reports (tab id, control id) to the owner;
// SelectTab brings a tab to the front without reporting.
#pragma once

#include <functional>
#include <string>

#include "tabstrip/CWvCtrlTabs.h"

class CTabCtrl2D_QV : public CWvCtrlTabs {
public:
    // The control id SetControlName gives the strip.
    static constexpr int kControlId = 234;

    // Tabs stand on the strip's bottom line and have no close button.
    CTabCtrl2D_QV();

    void OnRemoveTab(CWvBaseTab* tab) override;
    bool OnCloseTab(CWvBaseTab* tab) override;
    // Reports the tab to onSelect when one is bound; always lets it become
    // current.
    bool OnSelectTab(CWvBaseTab* tab) override;
    bool OnCloseButton(CWvBaseTab* tab) override;
    void OnTabMenu(CWvBaseTab* tab, os::Point screenPoint) override;
    void OnCommand(int id) override;

    // The strip's name; its control id becomes kControlId.
    void SetControlName(const std::string& name);
    // Makes the tab with this id current without asking or reporting; false
    // when no tab has it.
    bool SelectTab(int id);

    std::function<int(int tabId, int controlId)> onSelect;
    int m_TabWndIntID = 0;
    std::string m_TabWndTxtID;
};
