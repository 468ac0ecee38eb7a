/*
 * Fits the shared tab strip to a CAD window. The constructor sets font, metrics and scroll values
 * and ends with the look; selection and context menu go on to the window's Tabs(), whose selection
 * result is handed back.
 */
#include "view/panels/CWndTabs.h"

#include "base/CWvLangTable.h"
#include "base/win32/EngineClasses.h"
#include "core/os.h"
#include "view/DrWindowParts.h"

CWndTabs::CWndTabs(DrWindow& window) : m_pWindow(&window) {
    SetFont();
    SetDefaultMetrics();
    m_origin = kLeftOrigin;
    m_scrollStep = 1;
    m_hotButton = kNoButton;
    m_frame = 1;
    m_edge = 1;
    ApplyWindowLook();
}

void CWndTabs::ApplyWindowLook() {
    // The position in this array is the index given to SetColor, so the entries must keep their
    // order.
    static constexpr os::COLORREF kColors[kColorCount] = {
        os::RGB(255, 255, 255), os::RGB(247, 240, 233), os::RGB(40, 40, 40), os::RGB(0, 0, 0),
        os::RGB(240, 240, 240), os::RGB(0, 0, 0),       os::RGB(0, 0, 0)};
    for (int i = 0; i < kColorCount; ++i) SetColor(i, kColors[i]);
    SetDefaultMetrics();
    const CWvLangTable& lang = LangTable();
    SetButtonTips(lang.GetText(u"LTT_SCROLLLEFT"), lang.GetText(u"LTT_SCROLLRIGHT"), lang.GetText(u"LTT_FCLOSE"));
}

bool CWndTabs::OnSelectTab(CWvBaseTab* tab) { return m_pWindow->Tabs().OnTabSelect(tab); }

void CWndTabs::OnTabMenu(CWvBaseTab* tab, os::Point screenPoint) { m_pWindow->Tabs().OnTabMenu(tab, screenPoint); }

bool CWndTabs::RegisterStripClass(const os::WNDCLASS& wc) { return RegisterEngineClass(wc) != 0; }
