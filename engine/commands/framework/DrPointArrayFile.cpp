#include "commands/framework/DrPointArrayFile.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include "base/win32/Win32Helpers.h"
#include "commands/framework/DrCommandContext.h"
#include "commands/framework/DrUndoGroup.h"
#include "commands/tools/DrEcwPlacement.h"
#include "database/drawing/DrProgress.h"
#include "database/entity/DrDbBlock.h"
#include "database/undo/DrEntReport.h"
#include "entities/civil/DrDbPtArray.h"
#include "entities/create/DrCivilCreate.h"
#include "view/DrWindowHooks.h"

namespace {

constexpr const char16_t* kPointsArrayFilter = u"Points array (*.txt)|*.txt";
constexpr int32_t kProgressWidth = 300;
constexpr int32_t kProgressHeight = 100;

template <size_t N>
void CopyInto(char16_t (&to)[N], std::u16string_view text) {
    const size_t n = std::min(text.size(), N - 1);
    text.copy(to, n);
    to[n] = 0;
}

}  // namespace

bool ImportPointsArray(DrWindow& window, DrDbPtArray* array) {
    const DrCommandContext w(window);
    DrDbBlock* block = w.GetBlock();
    if (!block) return false;
    char16_t folder[kFileDialogFolderCapacity];
    char16_t file[kFileDialogFileCapacity] = {};
    GetImportStartFolder(folder);
    if (array && array->GetPath()[0]) {
        // The array's own folder and file name.
        const std::u16string_view path = array->GetPath();
        const size_t cut = path.find_last_of(u"/\\");
        if (cut != std::u16string_view::npos) CopyInto(folder, path.substr(0, cut));
        CopyInto(file, array->GetFileName());
    }
    if (!AskOpenFileName(w.Hwnd(), kPointsArrayFilter, u"txt", folder, file, nullptr)) {
        w.TakeFocus();
        return false;
    }
    // The chosen folder is the shared one from now on.
    const std::u16string_view chosen(folder);
    const size_t n = std::min(chosen.size(), kFileDialogFolderCapacity - 1);
    chosen.copy(ImportFolder(), n);
    ImportFolder()[n] = 0;
    const auto caption = WindowHostHooks().engineCaption;
    std::unique_ptr<DrProgressBox> progress =
        OpenProgressBox(w.Hwnd(), kProgressWidth, kProgressHeight, caption ? caption() : u"");
    {
        DrUndoGroup group(block->GetDrawing());
        if (array) {
            array->ReloadPoints(file, progress.get());
        } else if ((array = AddPtArray(block, file, progress.get()))) {
            ReportEntityAdded(*array);
        }
    }
    block->UpdateExtents(nullptr);
    w.ApplyBlockSettings();
    if (array) {
        CGeRect shown = array->GetExtents();
        if (shown.xmin == 0 && shown.ymin == 0 && shown.xmax == 0 && shown.ymax == 0) shown = block->GetExtents();
        w.ZoomRect(shown.xmin, shown.ymin, shown.xmax, shown.ymax);
    }
    w.Invalidate();
    progress.reset();
    w.TakeFocus();
    return true;
}

bool ReloadPointArrayFromFile(DrWindow& window, DrDbEntity* entity) {
    if (!entity || entity->GetType() != kEntPointsArray) return false;
    return ImportPointsArray(window, static_cast<DrDbPtArray*>(entity));
}
