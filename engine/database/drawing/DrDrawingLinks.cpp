// The registries behind DrDrawingLinks.h, each kept behind a function.
#include "database/drawing/DrDrawingLinks.h"

#include <unordered_map>

#include "database/drawing/DrDrawing.h"
#include "database/drawing/DrDrawingSettings.h"
#include "database/drawing/DrProgress.h"

namespace {

std::unordered_map<int16_t, DrEntityLinks>& EntityLinks() {
    static std::unordered_map<int16_t, DrEntityLinks> links;
    return links;
}

DrExplodeServices& Explode() {
    static DrExplodeServices services;
    return services;
}

bool (*g_barcodeKindCheck)(int32_t) = nullptr;
DrXrefCache* g_xrefCache = nullptr;
DrTerrainSection* g_terrain = nullptr;
DrPlugFileRegistry* g_plugins = nullptr;
DrRecentFileHook g_recentFiles = nullptr;
DrProgressBoxFactory g_progressBoxes = nullptr;
DrLayerListener g_layerListener = nullptr;

}  // namespace

void RegisterEntityLinks(int16_t type, const DrEntityLinks& links) { EntityLinks()[type] = links; }

const DrEntityLinks* FindEntityLinks(int16_t type) {
    auto& all = EntityLinks();
    auto it = all.find(type);
    return it == all.end() ? nullptr : &it->second;
}

void SetExplodeServices(const DrExplodeServices& services) { Explode() = services; }
const DrExplodeServices& GetExplodeServices() { return Explode(); }

void SetBarcodeKindCheck(bool (*isKind)(int32_t)) { g_barcodeKindCheck = isKind; }
bool IsBarcodeKind(int32_t kind) { return g_barcodeKindCheck ? g_barcodeKindCheck(kind) : kind == 0; }

void SetXrefCache(DrXrefCache* cache) { g_xrefCache = cache; }
DrXrefCache* GetXrefCache() { return g_xrefCache; }

void SetTerrainSection(DrTerrainSection* section) { g_terrain = section; }
DrTerrainSection* GetTerrainSection() { return g_terrain; }

void SetPlugFileRegistry(DrPlugFileRegistry* registry) { g_plugins = registry; }
DrPlugFileRegistry* GetPlugFileRegistry() { return g_plugins; }

void SetRecentFileHook(DrRecentFileHook hook) { g_recentFiles = hook; }
DrRecentFileHook GetRecentFileHook() { return g_recentFiles; }

void SetProgressBoxFactory(DrProgressBoxFactory factory) { g_progressBoxes = factory; }
std::unique_ptr<DrProgressBox> OpenProgressBox(void* owner, int32_t width, int32_t height, const char16_t* caption) {
    return g_progressBoxes ? g_progressBoxes(owner, width, height, caption) : nullptr;
}

void SetLayerListener(DrLayerListener listener) { g_layerListener = listener; }
DrLayerListener GetLayerListener() { return g_layerListener; }

DrDrawingSettings& EngineDrawingSettings() {
    static DrDrawingSettings settings;
    return settings;
}

int32_t PlugProgressCallback(int32_t code, int64_t value, DrDrawing* drawing) {
    if (!drawing) return 0;
    if (code == 2 || code == 3) drawing->ReportProgress(code, value, nullptr);
    return 0;
}
