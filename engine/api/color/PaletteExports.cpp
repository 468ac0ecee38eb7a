// Exported colour functions: the engine-wide palette (entries 0 and 7 are
// fixed and never set, loaded or read here), its text file with the open
// and save dialogs, and the parts of colour texts. None touches the error
// code except through the owner window of the dialogs.
#include <algorithm>
#include <string>
#include <string_view>

#include "DraftelCore.h"
#include "api/DrApiError.h"
#include "api/DrApiFrame.h"
#include "api/DrApiHandles.h"
#include "api/color/PaletteFile.h"
#include "base/win32/Win32Helpers.h"
#include "core/os.h"
#include "database/props/Color.h"
#include "database/props/DrPropSlots.h"
#include "dialogs/frame/DrDialogsHooks.h"
#include "dialogs/tables/DrColorDialog.h"
#include "environment/DrEnvFolders.h"

namespace {

bool ReadableIndex(int32_t index) { return index >= 1 && index <= 255 && index != 7; }

// The folder the palette dialogs start in: the engine folder at first, then
// the folder of the last file chosen.
char16_t* PaletteFolder() {
    static char16_t folder[kFileDialogFolderCapacity] = {};
    if (!folder[0]) {
        const std::u16string& engine = EnvFolders().engine;
        engine.copy(folder, kFileDialogFolderCapacity - 1);
    }
    return folder;
}

// The owner of a dialog: a native window, the window of a live CAD window
// (code 0), or for anything else the active window (code 1 for a handle that
// is neither).
os::HWND DialogOwner(DrHandle window) {
    if (!window) return os::GetActiveWindow();
    if (const os::HWND area = ApiWindowHwnd(window)) {
        DrApiError::SetCode(0);
        return area;
    }
    auto* hwnd = static_cast<os::HWND>(window);
    if (os::IsWindow(hwnd)) return hwnd;
    DrApiError::SetCode(1);
    return os::GetActiveWindow();
}

// The file name given, or the one chosen in the dialog; false when it was
// cancelled.
bool ChooseFile(const char16_t* name, DrHandle window, bool save, std::u16string& file) {
    if (name && name[0]) {
        file = name;
        return true;
    }
    os::HWND owner = DialogOwner(window);
    char16_t chosen[256] = {};
    const bool ok = save ? AskSaveFileName(owner, nullptr, u"Draftel color palette  (*.drp)|*.drp|", u"drp",
                                           PaletteFolder(), chosen, nullptr)
                         : AskOpenFileName(owner, u"Draftel color palette  (*.drp*.ktp)|*.drp;*.ktp|", u"drp",
                                           PaletteFolder(), chosen, nullptr);
    if (owner) os::SetFocus(owner);
    if (!ok) return false;
    file = chosen;
    return true;
}

void Put(int32_t* out, int32_t v) {
    if (out) *out = v;
}

// An RGB colour of the text (no ByLayer or ByBlock), else false.
bool RgbOf(const char16_t* text, int32_t& rgb) {
    int32_t c = 0;
    if (!text || !ParseColor(text, false, c) || c < 0) return false;
    rgb = c;
    return true;
}

// The load and save behind the exports; the file name goes to the result
// buffer.
bool LoadPalette(const char16_t* name, DrHandle window) {
    PropSlots().SetString(u"");
    if (name && std::u16string_view(name) == u"<default>") {
        ResetPalette();
        return true;
    }
    std::u16string file;
    if (!ChooseFile(name, window, false, file) || !PaletteFile::Load(file.c_str())) return false;
    PropSlots().SetString(file.c_str());
    return true;
}

bool SavePalette(const char16_t* name, DrHandle window) {
    PropSlots().SetString(u"");
    std::u16string file;
    if (!ChooseFile(name, window, true, file) || !PaletteFile::Save(file.c_str())) return false;
    PropSlots().SetString(file.c_str());
    return true;
}

// The colour dialog's palette menu: the same load and save, the file name
// given back in the caller's buffer.
template <bool (*Run)(const char16_t*, DrHandle)>
bool PaletteMenuHook(char16_t* fileName, size_t capacity, os::HWND owner) {
    try {
        if (!Run(fileName, owner)) return false;
        if (fileName && capacity > 0) {
            const std::u16string_view chosen = PropSlots().stringValue;
            const size_t n = std::min(chosen.size(), capacity - 1);
            chosen.copy(fileName, n);
            fileName[n] = u'\0';
        }
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace

void RegisterPaletteFileHooks() {
    DialogsHooks().loadPalette = &PaletteMenuHook<LoadPalette>;
    DialogsHooks().savePalette = &PaletteMenuHook<SavePalette>;
}

extern "C" {

int32_t drColorGetPalette(int32_t index, int32_t* red, int32_t* green, int32_t* blue) {
    const bool ok = ReadableIndex(index);
    const int32_t c = ok ? GetPaletteEntry(index) : 0;
    Put(red, c & 0xFF);
    Put(green, (c >> 8) & 0xFF);
    Put(blue, (c >> 16) & 0xFF);
    return ok ? 1 : 0;
}

int32_t drColorSetPalette(int32_t index, int32_t red, int32_t green, int32_t blue) {
    if (!ReadableIndex(index)) return 0;
    return SetPaletteEntry(index, MakeRGB(int(uint8_t(red)), int(uint8_t(green)), int(uint8_t(blue)))) ? 1 : 0;
}

int32_t drColorLoadPalette(const char16_t* name, DrHandle window) {
    return ApiCall<int32_t>(0, [=]() -> int32_t { return LoadPalette(name, window) ? 1 : 0; });
}

int32_t drColorSavePalette(const char16_t* name, DrHandle window) {
    return ApiCall<int32_t>(0, [=]() -> int32_t { return SavePalette(name, window) ? 1 : 0; });
}

int32_t drColorToVal(const char16_t* text, int32_t* isRGB, int32_t* index, int32_t* red, int32_t* green,
                     int32_t* blue) {
    return ApiCall<int32_t>(0, [=]() -> int32_t {
        int32_t c = 0;
        if (!text || !ParseColor(text, true, c)) return 0;
        int32_t rgb = c;
        if (c >= 0) {
            Put(isRGB, 1);
            Put(index, 0);
        } else {
            const int32_t bits = c & 0x1FF;
            Put(isRGB, 0);
            Put(index, bits <= 256 ? bits : 0);
            // The placeholders are drawn in the foreground colour.
            rgb = IsSpecialColor(c) || c == kColorBackground ? ResolveColorRGB(kColorForeground, nullptr)
                                                             : GetPaletteEntry(bits & 0xFF);
        }
        Put(red, rgb & 0xFF);
        Put(green, (rgb >> 8) & 0xFF);
        Put(blue, (rgb >> 16) & 0xFF);
        return 1;
    });
}

int32_t drColorGetIndex(const char16_t* text) {
    return ApiCall<int32_t>(7, [=]() -> int32_t {
        const int32_t c = ParseColorOrForeground(text ? text : u"", false);
        return c >= 0 ? NearestPaletteIndex(c) : ColorToIndex(c);
    });
}

int32_t drColorGetRed(const char16_t* text) {
    int32_t c = 0;
    return RgbOf(text, c) ? c & 0xFF : 0;
}

int32_t drColorGetGreen(const char16_t* text) {
    int32_t c = 0;
    return RgbOf(text, c) ? (c >> 8) & 0xFF : 0;
}

int32_t drColorGetBlue(const char16_t* text) {
    int32_t c = 0;
    return RgbOf(text, c) ? (c >> 16) & 0xFF : 0;
}

int32_t drColorIsRGB(const char16_t* text) {
    int32_t c = 0;
    return RgbOf(text, c) ? 1 : 0;
}

}  // extern "C"
