#include "commands/framework/DrPlainCommands.h"

#include "commands/framework/DrCurrentColor.h"
#include "commands/framework/DrDialogEntries.h"

namespace {
DrWindowDialogHook g_pluginsDialog = nullptr;
}  // namespace

void SetPluginsDialogHook(DrWindowDialogHook hook) { g_pluginsDialog = hook; }

// Numbers without an action answer that nothing ran.
bool DispatchPlainCommand(DrWindow& window, int32_t id, uint32_t) {
    switch (id) {
        case kPlainCommandPlugins:
            if (!g_pluginsDialog) return false;
            g_pluginsDialog(window);
            return true;
        case 501: RunLayersDialog(&window, nullptr); return true;
        case 503: EditCurrentColor(window, kPropCurrentColor); return true;
        case 504: EditCurrentColor(window, kPropCurrentFillColor); return true;
        case 507: RunTextStylesDialog(&window); return true;
        case 517: RunXrefsDialog(&window); return true;
        default: return false;
    }
}
