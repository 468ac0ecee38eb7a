// Making and laying out the panes of the main window's row.
#include "PendingSteps.h"

#include <string>

#include "FerroluxApp.h"
#include "panes/ToolPanes.h"

void CreatePanes(os::HINSTANCE instance, os::HWND parent, int top, int paneHeight, int width) {
    theApp.SectionBrowser().Create(instance, parent, top, theApp.BrowserWidth(), paneHeight - theApp.ToolsHeight());
    CPropGridWndAF& input = theApp.InputWindow();
    input.SetRecords(&theApp.DisplayPane().HeaderSettings(), &theApp.DisplayPane().StyleSettings(),
                     &theApp.DisplayPane().BannerItems());
    input.OnInputChanged() = [](int a, int b, int c) { return theApp.OnInputPageChanged(a, b, c); };
    theApp.InputWindow().Create(instance, parent, theApp.BrowserWidth(), top, theApp.InputWidth(),
                                paneHeight - theApp.ToolsHeight());
    CreateToolPanes(instance, parent, top, paneHeight, width);
    // The tools pane knows its height once its strip has its rows: the
    // column is laid out again for it.
    if (theApp.ToolsPane().ExtraStripHeight() != 0) MovePanes(top, paneHeight, width);
}

void MovePanes(int top, int paneHeight, int width) {
    theApp.SectionBrowser().Resize(top, theApp.BrowserWidth(), paneHeight - theApp.ToolsHeight());
    theApp.InputWindow().Resize(theApp.BrowserWidth(), top, theApp.InputWidth(), paneHeight - theApp.ToolsHeight());
    MoveToolPanes(top, paneHeight, width);
}
