// The tools pane's tab strip.

#include "panes/CTabCtrl2D_QV.h"

#include "tabstrip/CWvBaseTab.h"

// Passes the user's tab choice to onSelect together with m_TabWndIntID, which stays 0 until
// SetControlName runs, while SelectTab goes straight to the base strip.
CTabCtrl2D_QV::CTabCtrl2D_QV() {
    m_tabsBelow = 1;
    m_closeButtonShown = 0;
}

void CTabCtrl2D_QV::OnRemoveTab(CWvBaseTab*) {}

bool CTabCtrl2D_QV::OnCloseTab(CWvBaseTab*) { return false; }

bool CTabCtrl2D_QV::OnSelectTab(CWvBaseTab* tab) {
    if (onSelect) onSelect(static_cast<int>(tab->m_id), m_TabWndIntID);
    return true;
}

bool CTabCtrl2D_QV::OnCloseButton(CWvBaseTab*) { return false; }

void CTabCtrl2D_QV::OnTabMenu(CWvBaseTab*, os::Point) {}

void CTabCtrl2D_QV::OnCommand(int) {}

void CTabCtrl2D_QV::SetControlName(const std::string& name) {
    m_TabWndTxtID = name;
    m_TabWndIntID = kControlId;
}

bool CTabCtrl2D_QV::SelectTab(int id) {
    // The id is sign-extended, so -1 looks for a tab whose 64-bit id is all ones.
    return Select(FindTab(static_cast<uint64_t>(static_cast<int64_t>(id))), false);
}
