#include "api/DrApiStartup.h"

#include <vector>

#include "api/DrApiHooks.h"
#include "database/props/DrPropSlots.h"
#include "commands/framework/DrDialogEntries.h"
#include "core/window.h"

#include "api/paint/CMpgon.h"
#include "api/paint/CPtsBuffer.h"
#include "api/transforms/GridTransforms.h"
#include "view/DrWindow.h"

namespace {

void WindowDeleted(DrWindow& window) { ForgetGridWindow(&window); }

// drDgGetValue's box is the engine's one-value input dialog.
bool InputDialogBox(os::HWND owner, const DrValueBoxPlace& place, const char16_t* caption, const char16_t* prompt,
                    std::u16string& text) {
    os::Point position{-1, -1};
    if (!place.centred) {
        position = place.topLeft;
        // The dialog takes a point of the owner's client area, or a screen
        // point when a coordinate is negative.
        os::Point client = position;
        if (owner && os::ScreenToClient(owner, &client) && client.x >= 0 && client.y >= 0) position = client;
    }
    std::vector<char16_t> buffer(DrPropSlots::kStringCapacity, 0);
    text.copy(buffer.data(), std::min(text.size(), buffer.size() - 1));
    if (!DialogEntries().RunInputDialog(owner, position, caption, prompt, buffer.data(), buffer.size())) return false;
    text = buffer.data();
    return true;
}

}  // namespace

void RegisterApiHooks() {
    DrWindowHostHooks hooks = WindowHostHooks();
    hooks.windowDeleted = &WindowDeleted;
    SetWindowHostHooks(hooks);
    if (!ApiHooks().valueBox) ApiHooks().valueBox = &InputDialogBox;
}

void ReleaseApiObjects() {
    DeleteAllGridTransforms();
    DeleteAllMpgons();
    DeleteAllPtbufs();
}
