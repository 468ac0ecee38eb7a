// The tools pane: a tab strip of the thirteen tools over their windows,
// stacked below it in the pane's rectangle with exactly one shown, and the
// choice of which of the four display windows (the CAD view or one of the
// display pane's) is shown beside them.
#pragma once

#include <array>
#include <functional>

#include "core/types.h"
#include "math/CCalculatorWndAF.h"
#include "math/CDesInfoWndAF.h"
#include "math/CEqnToolWnd.h"
#include "math/CLinSolverWndAF.h"
#include "math/CNonLinSolverWndAF.h"
#include "math/CPolynomSolverWndAF.h"
#include "panes/CTabCtrl2D_QV.h"
#include "tools/ToolWindow.h"
#include "tools/inflarea/CInflnceAreaWndAF.h"
#include "tools/secprops/CGenSecPropsWndAF.h"
#include "tools/units/CUnitConvertWndAF.h"

// A tool's index, also its tab id.
enum ToolIndex : int {
    kToolGenSecProps = 0,
    kToolInflArea = 1,
    kToolUnitConvert = 2,
    kToolCalculator = 3,
    kToolEqnGraph = 4,
    kToolEqnContour = 5,
    kToolEqnSurface = 6,
    kToolLinSolver = 7,
    kToolPolySolver = 8,
    kToolNonLinSolver = 9,
    kToolCurveFit = 10,
    kToolFuncIntegrate = 11,
    kToolDesInfo = 12,
    kToolCount = 13
};

// The display window shown beside the tools.
enum PaneView : int { kViewCad = 0, kViewChart = 1, kViewGrid = 2, kViewPanel = 3, kViewCount = 4 };

class CToolsWndAF {
public:
    using ToolCallback = ToolWindow::Callback;

    CToolsWndAF();
    CToolsWndAF(const CToolsWndAF&) = delete;
    CToolsWndAF& operator=(const CToolsWndAF&) = delete;

    // The strip at (0, y) and every tool window below it (x is not used: the
    // pane starts at the parent's left edge); tool 0 and the CAD view shown.
    // Always true.
    bool CreateToolWindows(os::HINSTANCE instance, os::HWND parent, int x, int y, int width, int height);
    // The strip's selection: shows the tool and its view and runs its
    // action. Any id becomes currentTab; one outside the tools does nothing
    // more. Returns 1.
    int OnTabChanged(int tabId, int controlId);
    // Shows `tool` and `view` in place of the shown ones.
    void ShowTool(int tool, int view);
    // Back to the first tool and the CAD view, its tab made current on the
    // strip too, without reporting a tab change.
    void ShowFirstTool();
    // Moves the strip and the tool shown (x is not used); every other tool
    // takes the new area when it is next shown.
    void Resize(int x, int y, int width, int height);
    // Releases what the tools own, the design information first.
    void Destroy();

    // The view shown beside a tool; kViewCad for an id outside the tools.
    static int ViewOf(int tool);
    // A tool's window interface, frame and bound callback; null outside 0-12.
    ToolWindow* Tool(int tool);
    ToolWndFrame* Frame(int tool);
    ToolCallback* Callback(int tool);

    // The four display windows in PaneView order; set before CreateToolWindows.
    void SetViewWindows(const std::array<os::HWND, kViewCount>& windows) { viewWindows = windows; }
    const std::array<os::HWND, kViewCount>& ViewWindows() const { return viewWindows; }
    CTabCtrl2D_QV& TabStrip() { return tabStrip; }
    const CTabCtrl2D_QV& TabStrip() const { return tabStrip; }
    int CurrentTab() const { return currentTab; }
    int StripHeight() const { return stripHeight; }
    // What the strip's rows below its first take: the pane is that much
    // taller than a pane with a one-row strip over the same tools' area.
    int ExtraStripHeight() const { return (tabStrip.Rows() - 1) * tabStrip.RowHeight(); }
    int ShownTool() const { return shownTool; }

    // The thirteen tools.
    CGenSecPropsWndAF& GenSecProps() { return genSecProps; }
    CInflnceAreaWndAF& InflArea() { return inflArea; }
    CUnitConvertWndAF& UnitConvert() { return unitConvert; }
    CCalculatorWndAF& Calculator() { return calculator; }
    CEqnGraphWndAF& EqnGraph() { return eqnGraph; }
    CEqnContourWndAF& EqnContour() { return eqnContour; }
    CEqnSurfaceWndAF& EqnSurface() { return eqnSurface; }
    CLinSolverWndAF& LinSolver() { return linSolver; }
    CPolynomSolverWndAF& PolySolver() { return polySolver; }
    CNonLinSolverWndAF& NonLinSolver() { return nonLinSolver; }
    CCurveFitWndAF& CurveFit() { return curveFit; }
    CFuncIntegrateWndAF& FuncIntegrate() { return funcIntegrate; }
    CDesInfoWndAF& DesInfo() { return desInfo; }

private:
    os::HINSTANCE instance = nullptr;
    os::HWND parent = nullptr;
    std::array<os::HWND, kViewCount> viewWindows{};
    CTabCtrl2D_QV tabStrip;
    struct StripStyle {
        char16_t face[16] = u"Tahoma";
        int fontHeight = 16;
        std::array<os::COLORREF, 8> colours = {0xF8EAD6, 0x76521A, 0x76521A, 0xE7ECD0,
                                               0x76521A, 0x604315, 0xE7F5FE, 0x45530B};
    } stripStyle;
    int currentTab = 0;
    int stripHeight = 0;
    int wantedTool = 0, wantedView = 0;
    int shownTool = 0, shownView = 0;
    // The tools' area below the strip, and which tools are laid out in it.
    int toolTop = 0, toolWidth = 0, toolHeight = 0;
    std::array<bool, kToolCount> laidOut{};

    // The thirteen tools in ToolIndex order.
    CGenSecPropsWndAF genSecProps;
    CInflnceAreaWndAF inflArea;
    CUnitConvertWndAF unitConvert;
    CCalculatorWndAF calculator;
    CEqnGraphWndAF eqnGraph;
    CEqnContourWndAF eqnContour;
    CEqnSurfaceWndAF eqnSurface;
    CLinSolverWndAF linSolver;
    CPolynomSolverWndAF polySolver;
    CNonLinSolverWndAF nonLinSolver;
    CCurveFitWndAF curveFit;
    CFuncIntegrateWndAF funcIntegrate;
    CDesInfoWndAF desInfo;

    void BuildTabStrip(int y, int width);
    // Lays a tool out in the tools' area unless it already is.
    void PlaceTool(int tool);

    // The thirteen tools above behind their one interface, in ToolIndex order.
    std::array<ToolWindow*, kToolCount> tools_;
};
