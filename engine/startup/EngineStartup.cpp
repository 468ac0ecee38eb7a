#include "startup/EngineStartup.h"

// One include and one call per layer that has hooks to install.
#include "api/DrApiStartup.h"
#include "base/DrLiveHandlesRelease.h"
#include "base/win32/EngineClasses.h"
#include "commands/DrCommandLayer.h"
#include "dialogs/DrEngineDialogs.h"
#include "edit/EditLayer.h"
#include "entities/EntityClasses.h"
#include "environment/DrEnvHooks.h"
#include "environment/DrEnvStartup.h"
#include "tin/TinFiles.h"
#include "view/panels/ViewPanels.h"
// The platform's hook the view installs.
#include "sys/print.h"

void StartEngine() {
    RegisterEntityClasses();
    RegisterEditLayer();
    RegisterViewPanels();
    RegisterCommandLayer();
    RegisterEnvironmentHooks();
    RegisterEngineDialogs();
    RegisterApiHooks();
    RegisterTinLayer();
}

void StopEngine() {
    ReleaseApiObjects();
    UnloadEnvironment();
    // The platform outlives the engine: no class of it may point at its
    // code, nor its writer of PDF files.
    UnregisterEngineClasses();
    os::SetPdfOutputOpener(nullptr);
    // Last: everything above may still look handles up.
    ReleaseLiveHandles();
}
