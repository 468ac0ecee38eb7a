// The steps whose parts of the shell are not built yet (see PendingSteps.h).
#include "PendingSteps.h"

#include <string>

#include "FerroluxApp.h"
#include "panes/ToolPanes.h"

void CreatePanes(os::HINSTANCE instance, os::HWND parent, int top, int paneHeight, int width) {
    theApp.sectionBrowser.Create(instance, parent, top, theApp.browserWidth, paneHeight - theApp.toolsHeight);
    CPropGridWndAF& input = theApp.inputWindow;
    input.headerSettings = &theApp.displayPane.headerSettings;
    input.styleSettings = &theApp.displayPane.styleSettings;
    input.bannerItems = &theApp.displayPane.bannerItems;
    input.onInputChanged = [](int a, int b, int c) { return theApp.OnInputPageChanged(a, b, c); };
    theApp.inputWindow.Create(instance, parent, theApp.browserWidth, top, theApp.inputWidth,
                              paneHeight - theApp.toolsHeight);
    CreateToolPanes(instance, parent, top, paneHeight, width);
}

void MovePanes(int top, int paneHeight, int width) {
    theApp.sectionBrowser.Resize(top, theApp.browserWidth, paneHeight - theApp.toolsHeight);
    theApp.inputWindow.Resize(theApp.browserWidth, top, theApp.inputWidth, paneHeight - theApp.toolsHeight);
    MoveToolPanes(top, paneHeight, width);
}

