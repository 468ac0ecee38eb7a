// The tools pane: its strip, the creation of the tool windows, switching
// between tools and resizing.

#include "panes/CToolsWndAF.h"

#include <algorithm>
#include <iterator>

#include "base/win32/CWvBaseTab.h"
#include "core/os.h"
#include "ui/controls.h"
#include "ui/dialog.h"

namespace {

struct TabItem {
    const char16_t* caption;
    const char16_t* tooltip;
};

// In ToolIndex order; the id of a tab is its index.
constexpr TabItem kTabs[kToolCount] = {
    {u"SecProps", u"Calculate Section Properties"},
    {u"InflArea", u"Calculate Influence Areas"},
    {u"Convert", u"Unit Conversion"},
    {u"Calculator", u"Function Calculator"},
    {u"EqnGraph", u"Display Equation in Graph"},
    {u"EqnContour", u"Display Equation in Contour Chart"},
    {u"EqnSurface", u"Display Equation as Surface Chart"},
    {u"Solver", u"Solver for Set of Linear Equations "},
    {u"PolySolver", u"Solving Polynomial Equations"},
    {u"NLSolver", u"Solving Nonlinear Equations"},
    {u"CurveFit", u"Curve Fitting"},
    {u"Integrate", u"Function Integration"},
    {u"Info", u"Additional Design Information"},
};

constexpr const char16_t* kTitles[kToolCount] = {
    u"PROPERTIES OF GENERAL SECTION", u"INFLUENCE AREA", u"CONVERT UNIT",      u"CALCULATOR",
    u"EQUATION GRAPH",                u"EQUATION CONTOUR", u"EQUATION SURFACE", u"LINEAR SOLVER",
    u"POLYNOMIAL SOLVER",             u"NON-LINEAR SOLVER", u"CURVE FITTING",   u"FUNCTION INTEGRATION",
    u"DESIGN INFORMATIO",
};

constexpr int kViews[kToolCount] = {kViewCad,   kViewCad,   kViewPanel, kViewPanel, kViewChart, kViewChart, kViewChart,
                                    kViewGrid,  kViewPanel, kViewPanel, kViewChart, kViewChart, kViewPanel};

constexpr char kStripName[] = "DispWndTab";

bool IsTool(int tool) { return tool >= 0 && tool < kToolCount; }

void Show(os::HWND window, int command) {
    if (window) os::ShowWindow(window, command);
}

}  // namespace

CToolsWndAF::CToolsWndAF() { genSecProps.InitLists(); }

int CToolsWndAF::ViewOf(int tool) { return IsTool(tool) ? kViews[tool] : kViewCad; }

ToolWndFrame* CToolsWndAF::Frame(int tool) {
    switch (tool) {
    case kToolGenSecProps: return &genSecProps.frame;
    case kToolInflArea: return &inflArea.frame;
    case kToolUnitConvert: return &unitConvert.frame;
    case kToolCalculator: return &calculator.frame;
    case kToolEqnGraph: return &eqnGraph.frame;
    case kToolEqnContour: return &eqnContour.frame;
    case kToolEqnSurface: return &eqnSurface.frame;
    case kToolLinSolver: return &linSolver.frame;
    case kToolPolySolver: return &polySolver.frame;
    case kToolNonLinSolver: return &nonLinSolver.frame;
    case kToolCurveFit: return &curveFit.frame;
    case kToolFuncIntegrate: return &funcIntegrate.frame;
    case kToolDesInfo: return &desInfo.frame;
    default: return nullptr;
    }
}

CToolsWndAF::ToolCallback* CToolsWndAF::Callback(int tool) {
    switch (tool) {
    case kToolGenSecProps: return &genSecProps.selectionCallback;
    case kToolInflArea: return &inflArea.toolSelected;
    case kToolUnitConvert: return &unitConvert.selectionCallback;
    case kToolCalculator: return &calculator.toolCallback;
    case kToolEqnGraph: return &eqnGraph.toolCallback;
    case kToolEqnContour: return &eqnContour.toolCallback;
    case kToolEqnSurface: return &eqnSurface.toolCallback;
    case kToolLinSolver: return &linSolver.toolCallback;
    case kToolPolySolver: return &polySolver.toolCallback;
    case kToolNonLinSolver: return &nonLinSolver.toolCallback;
    case kToolCurveFit: return &curveFit.toolCallback;
    case kToolFuncIntegrate: return &funcIntegrate.toolCallback;
    case kToolDesInfo: return &desInfo.toolCallback;
    default: return nullptr;
    }
}

bool CToolsWndAF::CreateToolWindows(os::HINSTANCE inst, os::HWND parentWindow, int, int y, int width, int height) {
    instance = inst;
    parent = parentWindow;
    BuildTabStrip(y, width);
    stripHeight = tabStrip.StripHeight();
    for (int tool = 0; tool < kToolCount; ++tool) Frame(tool)->captionHeight = kToolCaptionHeight;
    for (int tool = 0; tool < kToolCount; ++tool) {
        CreateTool(tool, y + stripHeight, width, height - stripHeight);
        SetToolTitle(*Frame(tool), kTitles[tool]);
    }
    toolTop = y + stripHeight;
    toolWidth = width;
    toolHeight = height - stripHeight;
    laidOut.fill(true);
    currentTab = 0;
    wantedTool = wantedView = shownTool = shownView = 0;
    Show(Frame(0)->window, os::SW_SHOW);
    for (int tool = 1; tool < kToolCount; ++tool) Show(Frame(tool)->window, os::SW_HIDE);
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
    tabStrip.SetControlName(kStripName);
    tabStrip.onSelect = [this](int tabId, int controlId) { return OnTabChanged(tabId, controlId); };
    for (int id = 0; id < kToolCount; ++id) {
        CWvBaseTab* tab = tabStrip.AddTab(new CWvBaseTab(id, kTabs[id].caption, kTabs[id].tooltip, nullptr));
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
    for (CWvObject* o = tabStrip.Tabs().GetHead(); o; o = o->m_next)
        static_cast<CWvBaseTab*>(o)->MeasureText(tabStrip.m_face, tabStrip.m_fontHeight, tabStrip.m_selectedExtra);
    tabStrip.Resize(0, y, width);
    tabStrip.Layout();
    tabStrip.SelectTab(0);
}

void CToolsWndAF::CreateTool(int tool, int y, int width, int height) {
    switch (tool) {
    case kToolGenSecProps: genSecProps.Create(instance, parent, y, width, height); break;
    case kToolInflArea: inflArea.Create(instance, parent, y, width, height); break;
    case kToolUnitConvert: unitConvert.Create(instance, parent, y, width, height); break;
    case kToolCalculator: calculator.Create(instance, parent, y, width, height); break;
    case kToolEqnGraph: eqnGraph.Create(instance, parent, y, width, height); break;
    case kToolEqnContour: eqnContour.Create(instance, parent, y, width, height); break;
    case kToolEqnSurface: eqnSurface.Create(instance, parent, y, width, height); break;
    case kToolLinSolver: linSolver.Create(instance, parent, y, width, height); break;
    case kToolPolySolver: polySolver.Create(instance, parent, y, width, height); break;
    case kToolNonLinSolver: nonLinSolver.Create(instance, parent, y, width, height); break;
    case kToolCurveFit: curveFit.Create(instance, parent, y, width, height); break;
    case kToolFuncIntegrate: funcIntegrate.Create(instance, parent, y, width, height); break;
    case kToolDesInfo: desInfo.Create(instance, parent, y, width, height); break;
    default: break;
    }
}

void CToolsWndAF::ResizeTool(int tool, int y, int width, int height) {
    switch (tool) {
    case kToolGenSecProps:
        if (ResizeToolWindow(genSecProps.frame, y, width, height)) genSecProps.LayoutControls();
        break;
    case kToolUnitConvert: unitConvert.Resize(y, width, height); break;
    case kToolInflArea: inflArea.Resize(y, width, height); break;
    case kToolCalculator: calculator.Resize(y, width, height); break;
    case kToolEqnGraph: eqnGraph.Resize(y, width, height); break;
    case kToolEqnContour: eqnContour.Resize(y, width, height); break;
    case kToolEqnSurface: eqnSurface.Resize(y, width, height); break;
    case kToolLinSolver: linSolver.Resize(y, width, height); break;
    case kToolPolySolver: polySolver.Resize(y, width, height); break;
    case kToolNonLinSolver: nonLinSolver.Resize(y, width, height); break;
    case kToolCurveFit: curveFit.Resize(y, width, height); break;
    case kToolFuncIntegrate: funcIntegrate.Resize(y, width, height); break;
    case kToolDesInfo: desInfo.Resize(y, width, height); break;
    default: break;
    }
}

void CToolsWndAF::Report(int tool, int kind) {
    ToolCallback* callback = Callback(tool);
    if (callback && *callback) (*callback)(tool, kind);
}

void CToolsWndAF::RunToolAction(int tool) {
    switch (tool) {
    case kToolInflArea:
        if (inflArea.frame.window)
            os::CheckRadioButton(inflArea.frame.window, kIaTable, kIaImage, kIaImage);
        Report(tool, 1);
        break;
    case kToolEqnGraph: eqnGraph.Update(tool); break;
    case kToolEqnContour: eqnContour.Update(tool); break;
    case kToolEqnSurface: eqnSurface.Update(tool); break;
    // The polynomial solver solves the user's polynomial and lists its
    // roots; its defaults are set once, when its window is made.
    case kToolPolySolver: polySolver.Update(tool); break;
    case kToolNonLinSolver: nonLinSolver.Update(tool); break;
    case kToolCurveFit: curveFit.Update(tool); break;
    case kToolFuncIntegrate: funcIntegrate.Update(tool); break;
    default: Report(tool, 0); break;
    }
}

int CToolsWndAF::OnTabChanged(int tabId, int) {
    currentTab = tabId;
    if (!IsTool(tabId)) return 1;
    ShowTool(tabId, ViewOf(tabId));
    RunToolAction(tabId);
    return 1;
}

void CToolsWndAF::ShowTool(int tool, int view) {
    wantedTool = tool;
    wantedView = view;
    if (wantedTool != shownTool) {
        // A tool hidden through a resize takes the pane's area before it
        // is seen.
        PlaceTool(wantedTool);
        if (ToolWndFrame* f = Frame(wantedTool)) Show(f->window, os::SW_SHOW);
        if (ToolWndFrame* f = Frame(shownTool)) Show(f->window, os::SW_HIDE);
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
    ResizeTool(tool, toolTop, toolWidth, toolHeight);
}

// The tool shown is moved, which is the current tab's unless the shown tool
// was chosen without the strip (the design-input change shows the design
// information); the others are moved when they are next shown.
void CToolsWndAF::Resize(int, int y, int width, int height) {
    tabStrip.Resize(0, y, width);
    tabStrip.Layout();
    toolTop = y + stripHeight;
    toolWidth = width;
    toolHeight = height - stripHeight;
    laidOut.fill(false);
    PlaceTool(shownTool);
}

void CToolsWndAF::Destroy() {
    desInfo.Destroy();
    for (int tool = kToolCount - 1; tool >= 0; --tool) *Callback(tool) = nullptr;
    inflArea.calibrate = nullptr;
    tabStrip.onSelect = nullptr;
}
