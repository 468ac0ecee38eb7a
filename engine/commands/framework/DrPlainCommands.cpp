#include "commands/framework/DrPlainCommands.h"

#include "commands/framework/DrCurrentColor.h"
#include "commands/framework/DrDialogEntries.h"
#include "core/os.h"

namespace {
DrWindowDialogHook g_pluginsDialog = nullptr;
DrTerrainCommandHook g_terrainCommand = nullptr;
DrTerrainKeyHook g_terrainKey = nullptr;
constexpr int32_t kFirstTerrainCommand = 251;
constexpr int32_t kLastTerrainCommand = 273;
}  // namespace

void SetPluginsDialogHook(DrWindowDialogHook hook) { g_pluginsDialog = hook; }
void SetTerrainCommandHook(DrTerrainCommandHook hook) { g_terrainCommand = hook; }
void SetTerrainKeyHook(DrTerrainKeyHook hook) { g_terrainKey = hook; }

bool TerrainKey(DrWindow& window, os::UINT key) {
    return g_terrainKey && g_terrainKey(window, key, os::GetKeyState(os::VK_SHIFT) < 0,
                                        os::GetKeyState(os::VK_CONTROL) < 0);
}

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
        case 509: RunBlocksDialog(&window, nullptr); return true;
        case 517: RunXrefsDialog(&window); return true;
        default:
            if (id >= kFirstTerrainCommand && id <= kLastTerrainCommand && g_terrainCommand)
                return g_terrainCommand(window, id);
            return false;
    }
}
