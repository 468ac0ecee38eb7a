#include "api/objects/ObjectProps.h"
#include "api/DrApiStartup.h"

#include <algorithm>
#include <string>
#include <vector>

#include "api/DrApiHooks.h"
#include "api/color/PaletteFile.h"
#include "api/image/ApiCamera.h"
#include "database/props/DrPropSlots.h"
#include "commands/framework/DrDialogEntries.h"
#include "core/window.h"
#include "environment/DrRecentFilesDialog.h"
#include "ui/script.h"

#include "api/paint/CMpgon.h"
#include "api/paint/CPtsBuffer.h"
#include "api/transforms/GridTransforms.h"
#include "api/window/WindowProps.h"
#include "api/DrApiError.h"
#include "tin/TinWindowOps.h"
#include "view/DrWindowHooks.h"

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
    if (!RunInputDialog(owner, position, caption, prompt, buffer.data(), buffer.size())) return false;
    text = buffer.data();
    return true;
}

// The open and save dialogs of the drawing file functions: room for any
// path, so the reader and writer refuse a long one and say why.
constexpr size_t kFileNameCapacity = 4096;

bool OpenDrawingDialog(os::HWND owner, std::u16string& fileName) {
    char16_t buffer[kFileNameCapacity] = {};
    if (!RunOpenDrawingDialog(owner, buffer, kFileNameCapacity)) return false;
    fileName = buffer;
    return true;
}

bool SaveDrawingDialog(os::HWND owner, const char16_t* currentName, std::u16string& fileName) {
    char16_t buffer[kFileNameCapacity] = {};
    const std::u16string seed = currentName ? currentName : u"";
    seed.copy(buffer, std::min(seed.size(), kFileNameCapacity - 1));
    if (!RunSaveDrawingDialog(owner, buffer, kFileNameCapacity, currentName ? currentName : u"")) return false;
    fileName = buffer;
    return true;
}

// The recent-files dialog of a load from "<Recent>".
bool RecentFileDialog(os::HWND owner, std::u16string& fileName) {
    char16_t buffer[kFileNameCapacity] = {};
    if (!RunRecentFilesDialog(owner, 0, buffer, kFileNameCapacity)) return false;
    fileName = buffer;
    return true;
}

// A message box nobody answered (a host without a display) leaves its text
// as the error text the host reads.
void MessageUnattended(const char16_t*, const char16_t* text) { DrApiError::SetCustomText(text); }

}  // namespace

void RegisterApiHooks() {
    RegisterObjectProps();
    RegisterPanelHooks();
    ViewHooks().host.windowDeleted = &WindowDeleted;
    if (!ApiHooks().valueBox) ApiHooks().valueBox = &InputDialogBox;
    if (!ApiHooks().openDrawing) ApiHooks().openDrawing = &OpenDrawingDialog;
    if (!ApiHooks().saveDrawing) ApiHooks().saveDrawing = &SaveDrawingDialog;
    if (!ApiHooks().recentFile) ApiHooks().recentFile = &RecentFileDialog;
    RegisterWindowProps();
    RegisterCameraProps();
    TinWindowHooks().cancelled = [] { DrApiError::SetCode(3); };
    RegisterPaletteFileHooks();
    os::script::SetUnattendedMessageListener(&MessageUnattended);
}

void ReleaseApiObjects() {
    DeleteAllGridTransforms();
    DeleteAllMpgons();
    DeleteAllPtbufs();
}
