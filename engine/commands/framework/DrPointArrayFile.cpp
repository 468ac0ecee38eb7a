#include "commands/framework/DrPointArrayFile.h"

#include <algorithm>

#include "base/win32/Win32Helpers.h"
#include "entities/civil/DrDbPtArray.h"
#include "view/DrWindow.h"

bool ReloadPointArrayFromFile(DrWindow& window, DrDbEntity* entity) {
    if (!entity || entity->GetType() != kEntPointsArray) return false;
    auto* array = static_cast<DrDbPtArray*>(entity);
    char16_t file[kFileDialogFileCapacity] = {};
    const std::u16string_view current = array->GetPath();
    current.copy(file, std::min(current.size(), kFileDialogFileCapacity - 1));
    if (!AskOpenFileName(window.m_hWnd, u"Points  (*.txt)|*.txt|", u"txt", nullptr, file, nullptr)) return false;
    const bool loaded = array->LoadPoints(file, nullptr);
    window.Invalidate();
    return loaded;
}
