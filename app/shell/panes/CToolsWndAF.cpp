// The tools pane: its strip, the creation of the tool windows, switching
// between tools and resizing.

#include "panes/CToolsWndAF.h"

#include <algorithm>
#include <iterator>

#include "core/os.h"
#include "tabstrip/CWvBaseTab.h"
#include "ui/controls.h"

namespace {

// What the pane shows of each tool, in ToolIndex order; the id of a tab is
// its index.
struct ToolEntry {
    const char16_t* caption;  // the tab's
    const char16_t* tooltip;
    const char16_t* title;  // the tool window's caption band
    int view;               // the display window shown beside it
};

constexpr ToolEntry kToolEntries[kToolCount] = {
    {u"SecProps", u"Calculate Section Properties", u"PROPERTIES OF GENERAL SECTION", kViewCad},
    {u"InflArea", u"Calculate Influence Areas", u"INFLUENCE AREA", kViewCad},
    {u"Convert", u"Unit Conversion", u"CONVERT UNIT", kViewPanel},
    {u"Calculator", u"Function Calculator", u"CALCULATOR", kViewPanel},
    {u"EqnGraph", u"Display Equation in Graph", u"EQUATION GRAPH", kViewChart},
    {u"EqnContour", u"Display Equation in Contour Chart", u"EQUATION CONTOUR", kViewChart},
    {u"EqnSurface", u"Display Equation as Surface Chart", u"EQUATION SURFACE", kViewChart},
    {u"Solver", u"Solver for Set of Linear Equations ", u"LINEAR SOLVER", kViewGrid},
    {u"PolySolver", u"Solving Polynomial Equations", u"POLYNOMIAL SOLVER", kViewPanel},
    {u"NLSolver", u"Solving Nonlinear Equations", u"NON-LINEAR SOLVER", kViewPanel},
    {u"CurveFit", u"Curve Fitting", u"CURVE FITTING", kViewChart},
    {u"Integrate", u"Function Integration", u"FUNCTION INTEGRATION", kViewChart},
    {u"Info", u"Additional Design Information", u"DESIGN INFORMATIO", kViewPanel},
};

constexpr char kStripName[] = "DispWndTab";

bool IsTool(int tool) { return tool >= 0 && tool < kToolCount; }

void Show(os::HWND window, int command) {
    if (window) os::ShowWindow(window, command);
}

}  // namespace

CToolsWndAF::CToolsWndAF()
    : tools_{&genSecProps, &inflArea,   &unitConvert,  &calculator, &eqnGraph,      &eqnContour, &eqnSurface,
             &linSolver,   &polySolver, &nonLinSolver, &curveFit,   &funcIntegrate, &desInfo} {
    genSecProps.InitLists();
}

int CToolsWndAF::ViewOf(int tool) { return IsTool(tool) ? kToolEntries[tool].view : kViewCad; }

ToolWindow* CToolsWndAF::Tool(int tool) { return IsTool(tool) ? tools_[tool] : nullptr; }

ToolWndFrame* CToolsWndAF::Frame(int tool) { return IsTool(tool) ? &tools_[tool]->Frame() : nullptr; }

CToolsWndAF::ToolCallback* CToolsWndAF::Callback(int tool) {
    return IsTool(tool) ? &tools_[tool]->Reporter() : nullptr;
}

bool CToolsWndAF::CreateToolWindows(os::HINSTANCE inst, os::HWND parentWindow, int, int y, int width, int height) {
    instance = inst;
    parent = parentWindow;
    BuildTabStrip(y, width);
    stripHeight = tabStrip.StripHeight();
    for (ToolWindow* tool : tools_) tool->Frame().captionHeight = kToolCaptionHeight;
    for (int tool = 0; tool < kToolCount; ++tool) {
        tools_[tool]->MakeWindow(instance, parent, y + stripHeight, width, height - stripHeight);
        tools_[tool]->SetCaption(kToolEntries[tool].title);
    }
    toolTop = y + stripHeight;
    toolWidth = width;
    toolHeight = height - stripHeight;
    laidOut.fill(true);
    currentTab = 0;
    wantedTool = wantedView = shownTool = shownView = 0;
    tools_[0]->Show(true);
    for (int tool = 1; tool < kToolCount; ++tool) tools_[tool]->Show(false);
    for (int view = 1; view < kViewCount; ++view) Show(viewWindows[view], os::SW_HIDE);
    return true;
}

void CToolsWndAF::BuildTabStrip(int y, int width) {
    tabStrip.Create(instance, 0, y, width, parent);
    tabStrip.m_margin = 0;
    tabStrip.m_tabHeight = 19;
    tabStrip.m_selectedExtra = 1;
    tabStrip.m_farSpace = 3;
    tabStrip.m_textOffset = 1;
    tabStrip.m_selectedTextOffset = 3;
    tabStrip.m_fontHeight = 15;
    tabStrip.SetFrame(true);
    // The thirteen captions take more than the pane's width: the strip puts
    // them in rows, so that every tool's tab shows without scrolling.
    tabStrip.m_wrap = 1;
    tabStrip.SetControlName(kStripName);
    tabStrip.onSelect = [this](int tabId, int controlId) { return OnTabChanged(tabId, controlId); };
    for (int id = 0; id < kToolCount; ++id) {
        CWvBaseTab* tab =
            tabStrip.AddTab(new CWvBaseTab(id, kToolEntries[id].caption, kToolEntries[id].tooltip, nullptr));
        tabStrip.Select(tab, false);
    }
    // The strip takes seven colours: the style's seventh fills the
    // background, the second draws the lines and the sixth the text; the
    // third has no place of its own.
    const auto& c = stripStyle.colours;
    const os::COLORREF strip[CWvCtrlTabs::kColorCount] = {c[6], c[0], c[1], c[5], c[3], c[4], c[7]};
    for (int i = 0; i < CWvCtrlTabs::kColorCount; ++i) tabStrip.SetColor(i, strip[i]);
    std::copy(std::begin(stripStyle.face), std::end(stripStyle.face), tabStrip.m_face);
    tabStrip.m_fontHeight = stripStyle.fontHeight;
    for (CWvBaseTab* tab : tabStrip.Tabs())
        tab->MeasureText(tabStrip.m_face, tabStrip.m_fontHeight, tabStrip.m_selectedExtra);
    tabStrip.Resize(0, y, width);
    tabStrip.Layout();
    tabStrip.SelectTab(0);
}

int CToolsWndAF::OnTabChanged(int tabId, int) {
    currentTab = tabId;
    if (!IsTool(tabId)) return 1;
    ShowTool(tabId, ViewOf(tabId));
    tools_[tabId]->Chosen(tabId);
    return 1;
}

void CToolsWndAF::ShowFirstTool() {
    tabStrip.SelectTab(kToolGenSecProps);
    ShowTool(kToolGenSecProps, kViewCad);
}

void CToolsWndAF::ShowTool(int tool, int view) {
    wantedTool = tool;
    wantedView = view;
    if (wantedTool != shownTool) {
        // A tool hidden through a resize takes the pane's area before it
        // is seen.
        PlaceTool(wantedTool);
        if (ToolWindow* shown = Tool(wantedTool)) shown->Show(true);
        if (ToolWindow* hidden = Tool(shownTool)) hidden->Show(false);
    }
    if (wantedView != shownView) {
        if (wantedView >= 0 && wantedView < kViewCount) Show(viewWindows[wantedView], os::SW_SHOW);
        if (shownView >= 0 && shownView < kViewCount) Show(viewWindows[shownView], os::SW_HIDE);
    }
    shownTool = wantedTool;
    shownView = wantedView;
}

void CToolsWndAF::PlaceTool(int tool) {
    if (!IsTool(tool) || laidOut[tool]) return;
    laidOut[tool] = true;
    tools_[tool]->Layout(toolTop, toolWidth, toolHeight);
}

// The tool shown is moved, which is the current tab's unless the shown tool
// was chosen without the strip (the design-input change shows the design
// information); the others are moved when they are next shown.
void CToolsWndAF::Resize(int, int y, int width, int height) {
    tabStrip.Resize(0, y, width);
    tabStrip.Layout();
    stripHeight = tabStrip.StripHeight();
    toolTop = y + stripHeight;
    toolWidth = width;
    toolHeight = height - stripHeight;
    laidOut.fill(false);
    PlaceTool(shownTool);
}

void CToolsWndAF::Destroy() {
    desInfo.Destroy();
    for (int tool = kToolCount - 1; tool >= 0; --tool) tools_[tool]->Reporter() = nullptr;
    inflArea.Calibrate() = nullptr;
    tabStrip.onSelect = nullptr;
}
