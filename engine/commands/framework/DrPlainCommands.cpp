#include "commands/framework/DrPlainCommands.h"

namespace {
DrWindowDialogHook g_pluginsDialog = nullptr;
}  // namespace

void SetPluginsDialogHook(DrWindowDialogHook hook) { g_pluginsDialog = hook; }

// Only the plug-ins dialog is built yet; every other number answers that
// nothing ran.
bool DispatchPlainCommand(DrWindow& window, int32_t id, uint32_t) {
    if (id == kPlainCommandPlugins && g_pluginsDialog) {
        g_pluginsDialog(window);
        return true;
    }
    return false;
}
