// The tools pane and the display pane in the main window.

#include "panes/ToolPanes.h"

#include <initializer_list>

#include "FerroluxApp.h"

namespace {

int LeftColumnWidth() { return theApp.BrowserWidth() + theApp.InputWidth(); }

}  // namespace

void CreateToolPanes(os::HINSTANCE instance, os::HWND parent, int top, int paneHeight, int width) {
    FerroluxApp& app = theApp;
    app.BindToolCallbacks();
    // Kept by the browser, which calls it nowhere.
    app.SectionBrowser().PageChangedCallback() = [&app](int32_t first, int32_t flag, int32_t page) {
        return app.OnSectionPageChanged(first, flag, page);
    };
    CDispWndAF& display = app.DisplayPane();
    display.SetCadWindows(app.CadWindow(), app.CadViewWindow());
    const int left = LeftColumnWidth();
    display.Create(instance, parent, left, top, width - left, paneHeight);
    CToolsWndAF& tools = app.ToolsPane();
    tools.InflArea().SetInput(&display.InflAreaRecord());
    tools.InflArea().SetPictureModule(app.ResourceModules()[0]);
    for (CEqnToolWnd* tool : std::initializer_list<CEqnToolWnd*>{
             &tools.EqnGraph(), &tools.EqnContour(), &tools.EqnSurface(), &tools.CurveFit(), &tools.FuncIntegrate()})
        tool->SetCurveStorage(&display.Curves());
    tools.DesInfo().SetCurveStorage(&display.Curves());
    tools.NonLinSolver().SetResourceModule(ResourceModule);
    tools.LinSolver().SetSystem(&display.System());
    tools.PolySolver().SetResourceModule(ResourceModule);
    tools.SetViewWindows({app.CadViewWindow(), display.ViewerWindow(), display.GridWindow(), display.PanelWindow()});
    tools.CreateToolWindows(instance, parent, 0, top + paneHeight - app.ToolsHeight(), left, app.ToolsHeight());
    tools.InflArea().SetEngineWindow(app.CadWindow());
}

void MoveToolPanes(int top, int paneHeight, int width) {
    FerroluxApp& app = theApp;
    const int left = LeftColumnWidth();
    app.ToolsPane().Resize(0, top + paneHeight - app.ToolsHeight(), left, app.ToolsHeight());
    app.DisplayPane().Resize(left, top, width - left, paneHeight);
}
