#include "environment/DrEnvHooks.h"

#include "environment/DrEnvironmentHooks.h"

#include "commands/framework/DrCommandContext.h"
#include "commands/framework/DrPlainCommands.h"
#include "commands/framework/DrSettingsReach.h"
#include "commands/input/DrKeyInput.h"
#include "database/DrDatabaseHooks.h"
#include "database/drawing/DrDrawingLinks.h"
#include "environment/DrBuiltInText.h"
#include "environment/DrEngineSettings.h"
#include "environment/DrEnvFolders.h"
#include "environment/DrEnvStartup.h"
#include "environment/DrEnvironment.h"
#include "environment/DrMruList.h"
#include "environment/DrPlugHost.h"
#include "environment/DrPluginsDialog.h"
#include "environment/DrRememberDrawing.h"
#include "environment/ProgressBox.h"
#include "environment/panels/DrPropWnd.h"
#include "view/DrWindowHooks.h"
#include "view/DrWindowPictures.h"
#include "commands/framework/DrCommandsHooks.h"

void RegisterEnvironmentHooks() {
    LoadEnvironment();
    RegisterPlugHost();
    RegisterBuiltInTexts();
    RegisterProgressBoxFactory();
    RegisterPropWndHooks();
    CommandsHooks().pluginsDialog = &RunPluginsDialogOn;
    DrPlainCommandEnvironment plain;
    plain.engineFolder = [] { return EnvFolders().engine.c_str(); };
    plain.undoMessages = [] { return Environment().undoMessages; };
    CommandsHooks().plainEnvironment = plain;
    // Message boxes of the windows carry the engine caption (the host's
    // application name once it sets one).
    DrWindowHostHooks& host = ViewHooks().host;
    if (!host.engineCaption) host.engineCaption = [] { return Environment().messageCaption.c_str(); };
    CommandsHooks().tabInput = [] { return Environment().tabPointEntry; };
    DrEngineSettings& settings = EngineSettings();
    CommandsHooks().settingsReach = DrSettingsReach{&settings.lastDir, &settings.pointsDir, &settings.clipPictureBase,
                                                    &settings.clipPictureExt, &settings.clipPictureNumber};
    // Previews and recent-files pictures: the window's view as a BMP image,
    // the shown block's stored view kept.
    EnvironmentHooks().windowPicture = [](DrWindow& window, int32_t width, int32_t height) {
        return DrCommandContext(window).Pictures().RenderToBmpKeepView(width, height);
    };
    DatabaseHooks().recentFile = [](const char16_t* fileName, uint8_t flag) { MruList().AddFile(fileName, flag != 0); };
}
