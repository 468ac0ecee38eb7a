#include "environment/DrEnvHooks.h"

#include "commands/framework/DrPlainCommands.h"
#include "database/drawing/DrDrawingLinks.h"
#include "environment/DrBuiltInText.h"
#include "environment/DrEnvStartup.h"
#include "environment/DrMruList.h"
#include "environment/DrPlugHost.h"
#include "environment/DrPluginsDialog.h"
#include "environment/ProgressBox.h"
#include "environment/panels/DrPropWnd.h"

void RegisterEnvironmentHooks() {
    LoadEnvironment();
    RegisterPlugHost();
    RegisterBuiltInTexts();
    RegisterProgressBoxFactory();
    RegisterPropWndHooks();
    SetPluginsDialogHook(&RunPluginsDialogOn);
    SetRecentFileHook([](const char16_t* fileName, uint8_t flag) { MruList().AddFile(fileName, flag != 0); });
}
