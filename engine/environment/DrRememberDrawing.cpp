#include "environment/DrRememberDrawing.h"

#include "commands/framework/DrCommandContext.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "environment/DrEnvironmentHooks.h"
#include "environment/DrMruList.h"
#include "view/CCoordSpace.h"

DrEnvironmentHooks& EnvironmentHooks() {
    static DrEnvironmentHooks hooks;
    return hooks;
}

int RememberDrawingInRecentFiles(DrWindow* window, bool force) {
    if (!window) return 0;
    const DrCommandContext c(*window);
    DrDbBlock* block = c.GetBlock();
    DrDrawing* drawing = block ? c.GetDrawing() : nullptr;
    const char16_t* name = drawing ? drawing->GetFileName() : nullptr;
    if (!name || !name[0]) return 0;
    DrMruList& list = MruList();
    if (drawing->GetRecentFilesFlag() && !force && list.HasImage(name)) return 0;
    if (const DrWindowPictureFn render = EnvironmentHooks().windowPicture) {
        // Rendering moves the block's view; the block keeps the one it had.
        const CGeRect blockView = block->GetViewRect();
        const std::vector<uint8_t> picture = render(c.Window(), kRecentPictureWidth, kRecentPictureHeight);
        block->SetViewRect(blockView);
        if (!picture.empty()) list.SetImage(name, picture.data(), int32_t(picture.size()));
    }
    const CGeRect& view = c.Space().ViewRect();
    list.SetViewRect(name, view.xmin, view.ymin, view.xmax, view.ymax);
    return 1;
}
