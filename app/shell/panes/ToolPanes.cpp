// The tools pane and the display pane in the main window.

#include "panes/ToolPanes.h"

#include "FerroluxApp.h"

namespace {

int LeftColumnWidth() { return theApp.browserWidth + theApp.inputWidth; }

}  // namespace

void CreateToolPanes(os::HINSTANCE instance, os::HWND parent, int top, int paneHeight, int width) {
    FerroluxApp& app = theApp;
    app.BindToolCallbacks();
    // Kept by the browser, which calls it nowhere.
    app.sectionBrowser.pageChangedCallback = [&app](int32_t first, int32_t flag, int32_t page) {
        return app.OnSectionPageChanged(first, flag, page);
    };
    CDispWndAF& display = app.displayPane;
    display.cadWindow = app.cadWindow;
    display.cadViewWindow = app.cadViewWindow;
    const int left = LeftColumnWidth();
    display.Create(instance, parent, left, top, width - left, paneHeight);
    CToolsWndAF& tools = app.toolsPane;
    tools.inflArea.input = &display.inflAreaInput;
    tools.inflArea.pictureModule = app.resourceModules[0];
    for (CurveData** storage : {&tools.eqnGraph.curveStorage, &tools.eqnContour.curveStorage,
                                &tools.eqnSurface.curveStorage, &tools.curveFit.curveStorage,
                                &tools.funcIntegrate.curveStorage, &tools.desInfo.curveStorage})
        *storage = &display.curves;
    tools.nonLinSolver.resourceModule = ResourceModule;
    tools.linSolver.system = &display.linearSystem;
    tools.polySolver.resourceModule = ResourceModule;
    tools.viewWindows = {app.cadViewWindow, display.viewerWindow, display.gridWindow, display.panelWindow};
    tools.CreateToolWindows(instance, parent, 0, top + paneHeight - app.toolsHeight, left, app.toolsHeight);
    tools.inflArea.engineWindow = app.cadWindow;
}

void MoveToolPanes(int top, int paneHeight, int width) {
    FerroluxApp& app = theApp;
    const int left = LeftColumnWidth();
    app.toolsPane.Resize(0, top + paneHeight - app.toolsHeight, left, app.toolsHeight);
    app.displayPane.Resize(left, top, width - left, paneHeight);
}
