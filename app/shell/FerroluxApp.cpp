// The application object's construction and teardown, and the program-wide
// instance `theApp`.
#include "FerroluxApp.h"

#include "ResourceKey.h"
#include "sys/library.h"

FerroluxApp::FerroluxApp()
    : resourcePassPhrase(BuiltInResourcePassPhrase()),
      dataFileNames{u"QVData00.dt0", u"QVData11.dt1", u"QVData22.dt2"} {}

FerroluxApp::~FerroluxApp() {
    inputWindow.Destroy();
    toolsPane.Destroy();
    displayPane.Destroy();
    if (statusBar) drDeleteStatbar(statusBar);
    for (os::HMODULE& module : resourceModules) {
        if (module) os::FreeLibrary(module);
        module = nullptr;
    }
    ResourceModule = nullptr;
    // The deciphered modules live in memory only: no file to delete.
    if (gridLibrary) os::FreeLibrary(gridLibrary);
    gridLibrary = nullptr;
}

os::HMODULE ResourceModule = nullptr;
FerroluxApp theApp;
