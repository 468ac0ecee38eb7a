/*
 * Lets the user pick an ECW or JPEG 2000 file, opens it through the library binding and puts the
 * picture in the current block as one undo step. PlaceEcwImage runs the dialog and hands the path
 * to PlaceEcwFile, which can also be called alone and so checks the block and binding again. The
 * dialog folder lives in one static buffer that callers write through ImportFolder().
 */
#include "commands/tools/DrEcwPlacement.h"

#include "base/CWvLangTable.h"
#include "base/win32/Win32Helpers.h"
#include "commands/framework/DrCommandContext.h"
#include "commands/framework/DrCommandText.h"
#include "commands/framework/DrSettingsReach.h"
#include "core/os.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "database/undo/DrEntReport.h"
#include "database/undo/DrUndoList.h"
#include "entities/raster/DrDbECW.h"
#include "entities/raster/EcwLibrary.h"
#include "entities/raster/RasterCreate.h"

namespace {

constexpr const char16_t* kEcwFilter =
    u"All supported file types (*.ecw;*.jp2)|*.ecw;*.jp2|Enhanced Compression Wavelet (*.ecw)|*.ecw|"
    u"JPEG 2000 (*.jp2)|*.jp2";
// The placed picture is shown with this margin.
constexpr double kZoomMargin = 1.05;
constexpr size_t kMessageCapacity = 1024;

void ShowError(DrWindow& w, const char16_t* text) {
    DrCommandContext(w).MessageBox(text, os::MB_OK | os::MB_ICONERROR);
}

}  // namespace

char16_t* ImportFolder() {
    static char16_t folder[kFileDialogFolderCapacity] = {};
    return folder;
}

void GetImportStartFolder(char16_t (&folder)[kFileDialogFolderCapacity]) {
    const std::u16string_view own(ImportFolder());
    const std::u16string_view start = own.empty() ? std::u16string_view(LastFolder()) : own;
    // Cuts a longer folder to leave room for the terminator, which copy() does not write.
    const size_t n = std::min(start.size(), kFileDialogFolderCapacity - 1);
    start.copy(folder, n);
    folder[n] = 0;
}

bool PlaceEcwImage(DrWindow& w) {
    const DrCommandContext c(w);
    if (!c.GetBlock()) return false;
    if (!IsEcwUsable()) {
        ShowError(w, EcwNotSupportedText());
        return false;
    }
    char16_t folder[kFileDialogFolderCapacity];
    GetImportStartFolder(folder);
    char16_t file[kFileDialogFileCapacity] = {};
    const bool chosen = AskOpenFileName(c.Hwnd(), kEcwFilter, u"ecw", folder, file, nullptr);
    bool placed = false;
    if (chosen) {
        // The folder is stored only after a choice, so a cancelled dialog keeps the old one. It is
        // stored before placing, so it is remembered even when the picture fails to open.
        std::u16string_view(folder).copy(ImportFolder(), kFileDialogFolderCapacity - 1);
        ImportFolder()[std::min(std::u16string_view(folder).size(), kFileDialogFolderCapacity - 1)] = 0;
        placed = PlaceEcwFile(w, file);
    }
    c.TakeFocus();
    return placed;
}

bool PlaceEcwFile(DrWindow& w, const char16_t* path) {
    const DrCommandContext context(w);
    DrDbBlock* block = context.GetBlock();
    const EcwBinding& binding = GetEcwBinding();
    if (!block || !path || !binding.usable) return false;
    void* view = nullptr;
    // Success needs both a zero result and a view that is not null.
    if (binding.openFileView(path, &view, nullptr, nullptr) != 0 || !view) return false;
    DrDbECW* ecw = NewECW(block);
    if (!ecw) {
        // No entity has taken the view yet, so it has to be closed here; after OpenView the entity
        // does that.
        binding.closeFileView(view, 0);
        return false;
    }
    if (!ecw->OpenView(path, view)) {
        // The entity holds the view and closes it as it goes.
        DropTempEntity(block, ecw);
        char16_t text[kMessageCapacity];
        FormatLangText(text, kMessageCapacity, u"ECW_CANTOPEN", path);
        ShowError(w, text);
        return false;
    }
    // A block outside a drawing has no undo list, and the picture is then placed without a group.
    DrUndoList* undo = block->GetDrawing() ? block->GetDrawing()->GetUndoList() : nullptr;
    if (undo) undo->BeginGroup();
    ecw->Regen();
    block->UpdateExtents(nullptr);
    ReportEntityAdded(*ecw);
    if (undo) undo->EndGroup();
    context.ApplyBlockSettings();
    const CGeRect& e = ecw->GetExtents();
    const CGePoint c = e.GetCenter();
    // Half sizes around the centre: a picture 200 wide gives hw = 105, so 210 units are shown
    // across.
    const double hw = e.GetWidth() * kZoomMargin / 2.0, hh = e.GetHeight() * kZoomMargin / 2.0;
    context.ZoomRect(c.x - hw, c.y - hh, c.x + hw, c.y + hh);
    return true;
}
