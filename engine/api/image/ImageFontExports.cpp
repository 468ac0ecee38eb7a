// Exported image-record and font functions: pixels and palettes of a
// drawing's pictures, quadrilateral copies, simple processing and loading;
// the engine's font table and font catalogue. Only drImageLoad touches the
// last-error code (when it asks for a file on behalf of a CAD window).
#include "DraftelCore.h"

#include <cstring>
#include <span>
#include <string>

#include "api/DrApiError.h"
#include "api/DrApiFrame.h"
#include "api/DrApiHandles.h"
#include "api/image/ApiCamera.h"
#include "commands/framework/DrDialogEntries.h"
#include "core/message.h"
#include "core/window.h"
#include "entities/fonts/CWvFont.h"
#include "entities/fonts/CWvGlyph.h"
#include "entities/fonts/DrFontCatalogue.h"
#include "entities/raster/CWvDib.h"
#include "entities/raster/DrDbImage.h"
#include "environment/DrEnvFolders.h"
#include "sys/resources.h"

namespace {

// Reads and changes the pictures held by image records, and loads and looks up fonts in the
// engine's tables. Functions that work on existing pixels go through WithPicture, while those that
// bring in a new picture need only ImageRecord, since an empty record may receive one. Processing
// works in place on the record's own bitmap, but a quadrilateral copy is built apart and then
// handed over. The font loaders share one path: load under a name, then find the table entry by
// that name and return it.
constexpr int32_t kImageTableType = 6;

// The table type narrows the lookup, and the dynamic cast gives null for a record of another
// class.
DrDbImage* ImageRecord(const void* handle) {
    return dynamic_cast<DrDbImage*>(ApiTableRecord(handle, kImageTableType));
}

// A record with a picture, else null.
DrDbImage* WithPicture(const void* handle) {
    // Both steps matter: a record may have no bitmap, or a bitmap that holds no pixels yet.
    DrDbImage* image = ImageRecord(handle);
    return image && image->GetDib() && image->GetDib()->HasPixels() ? image : nullptr;
}

// Widens a byte to the caller's type and skips outputs passed as null.
template <class T>
void Out(T* target, uint8_t value) {
    if (target) *target = value;
}

// The table's font of name after a load (names are kept to 62 characters).
void* Added(const std::u16string& name, bool loaded) {
    // The name is cut to the same length as the table's own, or a longer name would load and then
    // not be found.
    return loaded ? FindLoadedFont(name.substr(0, CWvFont::kTableNameChars)) : nullptr;
}

bool Named(const char16_t* name) { return name && *name; }

}  // namespace

extern "C" {

int32_t drImageGetPalColor(void* hImage, int32_t index, int32_t* red, int32_t* green, int32_t* blue) {
    return ApiCall(0, [&] {
        DrDbImage* image = WithPicture(hImage);
        uint8_t r, g, b;
        // The three bytes hold values only after success, so the outputs are written below this
        // check and stay untouched on failure.
        if (!image || !image->GetPalColor(index, r, g, b)) return 0;
        Out(red, r);
        Out(green, g);
        Out(blue, b);
        return 1;
    });
}

int32_t drImageSetPalColor(void* hImage, int32_t index, int32_t red, int32_t green, int32_t blue) {
    return ApiCall(0, [&] {
        DrDbImage* image = WithPicture(hImage);
        // The conversions keep the low eight bits of each component: 256 becomes 0 and 300 becomes
        // 44.
        return image && image->SetPalColor(index, uint8_t(red), uint8_t(green), uint8_t(blue)) ? 1 : 0;
    });
}

int32_t drImageGetPixelI(void* hImage, int32_t x, int32_t y, int32_t* index) {
    return ApiCall(0, [&] {
        DrDbImage* image = WithPicture(hImage);
        uint8_t v;
        // Gives the palette index of the pixel; drImageGetPixelRGB gives its colour.
        if (!image || !image->GetPixelI(x, y, v)) return 0;
        Out(index, v);
        return 1;
    });
}

int32_t drImageGetPixelRGB(void* hImage, int32_t x, int32_t y, int32_t* red, int32_t* green, int32_t* blue) {
    return ApiCall(0, [&] {
        DrDbImage* image = WithPicture(hImage);
        uint8_t r, g, b;
        if (!image || !image->GetPixelRGB(x, y, r, g, b)) return 0;
        Out(red, r);
        Out(green, g);
        Out(blue, b);
        return 1;
    });
}

int32_t drImageSetPixelI(void* hImage, int32_t x, int32_t y, int32_t index) {
    return ApiCall(0, [&] {
        DrDbImage* image = WithPicture(hImage);
        // As with the palette, only the low eight bits of the index are used.
        return image && image->SetPixelI(x, y, uint8_t(index)) ? 1 : 0;
    });
}

int32_t drImageSetPixelRGB(void* hImage, int32_t x, int32_t y, int32_t red, int32_t green, int32_t blue) {
    return ApiCall(0, [&] {
        DrDbImage* image = WithPicture(hImage);
        return image && image->SetPixelRGB(x, y, uint8_t(red), uint8_t(green), uint8_t(blue)) ? 1 : 0;
    });
}

int32_t drImageCopyQuad(void* hDst, void* hSrc, int32_t width, int32_t height, double x1, double y1, double x2,
                        double y2, double x3, double y3, double x4, double y4) {
    return ApiCall(0, [&] {
        DrDbImage* dst = ImageRecord(hDst);
        DrDbImage* src = WithPicture(hSrc);
        // The target needs only to exist, as its picture is replaced; the source must have pixels.
        // Sizes below 2 in either direction are refused.
        if (!dst || !src || width < 2 || height < 2) return 0;
        const int bits = src->GetDib()->GetBitCount();
        // Only pictures that store colours directly, at 24 or 32 bits, are copied; palette
        // pictures are refused.
        if (bits != 24 && bits != 32) return 0;
        const double corners[8] = {x1, y1, x2, y2, x3, y3, x4, y4};
        // Collecting the result in a bitmap of its own lets source and target be the same record,
        // because the source has been read in full before the target changes.
        CWvDib copy;
        if (!copy.CopyQuad(*src->GetDib(), width, height, corners)) return 0;
        return dst->SetFromDib(copy) ? 1 : 0;
    });
}

// Answers 0 whether or not anything was done, so the result says nothing about success. Unknown
// operation numbers leave the picture alone.
int32_t drImageProc(void* hImage, int32_t operation) {
    ApiCallVoid([&] {
        DrDbImage* image = WithPicture(hImage);
        if (!image) return;
        CWvDib& dib = *image->GetDib();
        switch (operation) {
        case 1: dib.ToGray(); break;
        case 2: dib.FlipHorizontal(); break;
        case 3: dib.FlipVertical(); break;
        // The rotation reads from a second bitmap while it writes into this one. If that copy
        // can't be made, the picture stays as it was.
        case 4: {
            CWvDib copy;
            if (copy.Copy(dib)) dib.Rotate180(copy);
            break;
        }
        default: break;
        }
    });
    return 0;
}

int32_t drImageLoadCamera(void* hImage) {
    return ApiCall(0, [&] {
        DrDbImage* image = ImageRecord(hImage);
        // Null unless a device is open and has delivered pixels, so a shot must have been taken
        // first.
        const CWvDib* picture = CameraPicture();
        return image && picture && picture->HasPixels() && image->SetFromDib(*picture) ? 1 : 0;
    });
}

int32_t drImageLoadDIB(void* hImage, void* hDib) {
    return ApiCall(0, [&] {
        DrDbImage* image = ImageRecord(hImage);
        if (!image || !hDib) return 0;
        // The bitmap pointer is used as it comes, without the lookup the record handle gets, so
        // the caller must pass a bitmap that still exists.
        return image->SetFromDib(*static_cast<const CWvDib*>(hDib)) ? 1 : 0;
    });
}

// Takes the given file name, or asks the user for one when it is null or empty. The owner matters
// only for the dialog.
int32_t drImageLoad(void* hImage, const char16_t* fileName, void* owner) {
    return ApiCall(0, [&] {
        DrDbImage* image = ImageRecord(hImage);
        if (!image) return 0;
        // Zeroed at the start, so the copied name stays terminated even when it is cut.
        char16_t name[DrDbImage::kPathCapacity] = {};
        if (Named(fileName)) {
            size_t n = 0;
            // Stops one character short of the capacity to leave room for the terminating zero; a
            // longer name is cut without an error.
            while (fileName[n] && n + 1 < DrDbImage::kPathCapacity) {
                name[n] = fileName[n];
                ++n;
            }
        } else {
            os::HWND parent = os::GetActiveWindow();
            // An owner that is a system window is used directly and the error code isn't touched.
            // Otherwise it is taken as a CAD window handle, and the code tells whether that
            // worked.
            if (owner && os::IsWindow(static_cast<os::HWND>(owner))) {
                parent = static_cast<os::HWND>(owner);
            } else if (owner) {
                const os::HWND area = ApiWindowHwnd(owner);
                DrApiError::SetCode(area ? DR_ERR_NONE : DR_ERR_WRONG_OBJECT);
                // If the owner can't be resolved, the dialog still opens, over the active window.
                if (area) parent = area;
            }
            // A cancelled dialog ends here, before the record's path is changed.
            if (!AskImageFileName(parent, name, DrDbImage::kPathCapacity)) return 0;
        }
        // The path is set before loading and stays set when the load fails.
        image->SetPath(name);
        return image->LoadFile() ? 1 : 0;
    });
}

void* drFontGetFirst(void) {
    return ApiCall<void*>(nullptr, [&]() -> void* { return GetFirstAvailableFont(); });
}

void* drFontGetNext(void* hAvaFont) {
    return ApiCall<void*>(nullptr, [&]() -> void* {
        // The tag check refuses handles that aren't catalogue entries, so a wrong handle ends the
        // walk with null.
        auto* entry = static_cast<DrAvaFont*>(ApiClassObject(hAvaFont, DrAvaFont::kTag));
        return entry ? GetNextAvailableFont(entry) : nullptr;
    });
}

const char16_t* drFontGetName(const char16_t* fileName) {
    // One buffer serves every call, so the next call overwrites the text returned by this one.
    static char16_t buffer[256];
    return ApiCall<const char16_t*>(buffer, [&]() -> const char16_t* {
        buffer[0] = 0;
        std::u16string name;
        if (Named(fileName) && ReadFontFileName(fileName, name)) {
            // Leaves room for the terminating zero in the 256 characters; a font file that can't
            // be read gives an empty string, not null.
            const size_t n = std::min<size_t>(name.size(), 255);
            std::memcpy(buffer, name.data(), n * sizeof(char16_t));
            buffer[n] = 0;
        }
        return buffer;
    });
}

void* drFontGetChar(void* hFont, int32_t code) {
    return ApiCall<void*>(nullptr, [&]() -> void* {
        auto* font = static_cast<CWvFont*>(ApiClassObject(hFont, CWvFont::kTag));
        // The range is checked before the cast to 16 bits, which would otherwise turn 0x10041 into
        // 0x41 and return the wrong glyph.
        if (!font || code < 0 || code > 0xFFFF) return nullptr;
        return const_cast<CWvGlyph*>(font->GetGlyph(uint16_t(code), false));
    });
}

void* drFontAddBin(const char16_t* name, const void* data, int64_t size) {
    return ApiCall<void*>(nullptr, [&]() -> void* {
        // The size is signed here, so zero and negative sizes are refused before the conversion to
        // size_t could make a negative one huge.
        if (!Named(name) || !data || size <= 0) return nullptr;
        const std::u16string n(name);
        return Added(n, LoadFontMemory(n, {static_cast<const uint8_t*>(data), size_t(size)}));
    });
}

void* drFontAddFile(const char16_t* name, const char16_t* filePath) {
    return ApiCall<void*>(nullptr, [&]() -> void* {
        if (!Named(name) || !Named(filePath)) return nullptr;
        const std::u16string n(name);
        // A failed load gives null without a search of the table, so an older font of the same
        // name isn't returned in its place.
        return Added(n, LoadFontFile(n, filePath));
    });
}

void* drFontAddRes(const char16_t* name, void* hModule, int32_t resourceId) {
    return ApiCall<void*>(nullptr, [&]() -> void* {
        if (!Named(name)) return nullptr;
        const std::u16string n(name);
        const auto module = static_cast<os::HMODULE>(hModule);
        // The module's own resources are tried first, whichever module it is.
        const std::span<const uint8_t> bytes = os::FindResourceBytes(module, resourceId, u"BINARY");
        if (!bytes.empty()) return Added(n, LoadFontMemory(n, bytes));
        // The engine's own stroke fonts are built in rather than module resources.
        if (!module || module == EngineModule()) return Added(n, LoadFontResource(n, module, resourceId, false));
        return nullptr;
    });
}

}  // extern "C"
