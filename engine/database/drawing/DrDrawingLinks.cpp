// The registries behind DrDrawingLinks.h, each kept behind a function.
#include "database/drawing/DrDrawingLinks.h"

#include "database/DrDatabaseHooks.h"

#include <unordered_map>

#include "database/drawing/DrDrawing.h"
#include "database/drawing/DrDrawingSettings.h"
#include "database/drawing/DrProgress.h"

namespace {

// The map is a static inside the function, built on first use, so a registration made during
// start-up finds it ready whatever order the files are initialised in.
std::unordered_map<int16_t, DrEntityLinks>& EntityLinks() {
    static std::unordered_map<int16_t, DrEntityLinks> links;
    return links;
}

}  // namespace

// Registering a type again replaces its earlier links.
void RegisterEntityLinks(int16_t type, const DrEntityLinks& links) { EntityLinks()[type] = links; }

// The pointer leads into the map itself. Later registrations of other types leave it valid,
// because an unordered_map keeps its elements in place when it grows.
const DrEntityLinks* FindEntityLinks(int16_t type) {
    auto& all = EntityLinks();
    auto it = all.find(type);
    return it == all.end() ? nullptr : &it->second;
}

bool IsBarcodeKind(int32_t kind) {
    const auto isKind = DatabaseHooks().isBarcodeKind;
    return isKind ? isKind(kind) : kind == 0;
}

std::unique_ptr<DrProgressBox> OpenProgressBox(void* owner, int32_t width, int32_t height, const char16_t* caption) {
    const DrProgressBoxFactory open = DatabaseHooks().progressBoxes;
    // Without a factory the result is null, so a caller must be ready to work without a box.
    return open ? open(owner, width, height, caption) : nullptr;
}

DrDrawingSettings& EngineDrawingSettings() {
    static DrDrawingSettings settings;
    return settings;
}

int32_t PlugProgressCallback(int32_t code, int64_t value, DrDrawing* drawing) {
    if (!drawing) return 0;
    if (code == 2 || code == 3) drawing->ReportProgress(code, value, nullptr);
    return 0;
}
