// The plug-in interfaces: one object per interface of a plug-in library,
// made when the library is discovered (DrPlugHost.h). A plug-in is a library
// Plugin_*.so in the engine folder that exports the marker object
// DrPlug_Marker ("DRAFTEL_PLUGIN") and entry points named DrPlug_*; each
// interface imports one family of file types, exports one, or loads pictures.
// The object keeps the library loaded while it lives.
#pragma once

#include <cstdint>
#include <string>

#include "base/CWvObject.h"
#include "core/types.h"

// The entry points of the plug-in contract. Texts the engine receives are
// narrow strings in the system code page.
namespace drplug {
using CountIfacesFn = int32_t (*)();
using GetITypeFn = int32_t (*)(int32_t iface);
using GetINameFn = int32_t (*)(int32_t iface, char name[64], char description[256], char author[64]);
using LoadOptionsFn = int32_t (*)(const char16_t* configFolder);
using GetFileExtFn = int32_t (*)(int32_t iface, char extensions[16], char description[64]);
using GetPreviewFn = int32_t (*)(const char16_t* fileName, void* buffer, int32_t capacity);
using DlgOptionsFn = int32_t (*)(int32_t iface, os::HWND parent, uint8_t settingsWritable);
using SetOptionFn = int32_t (*)(const char16_t* name, const char16_t* value, bool flag);
using GetOptionFn = int32_t (*)(const char16_t* name, char16_t* buffer);

inline constexpr char kMarkerSymbol[] = "DrPlug_Marker";
inline constexpr char kMarkerText[] = "DRAFTEL_PLUGIN";
inline constexpr size_t kMarkerLimit = 31;
inline constexpr char kFilePrefix[] = "Plugin_";
// The capacity of the buffer a preview is written into.
inline constexpr int32_t kPreviewCapacity = 512000;
}  // namespace drplug

class DrPlugin : public CWvObject {
public:
    static constexpr size_t kFileNameLimit = 15;
    static constexpr size_t kNameLimit = 62;
    static constexpr size_t kDescriptionLimit = 254;
    static constexpr size_t kAuthorLimit = 62;
    static constexpr size_t kVersionTextLimit = 63;  // copyright and company texts

    // Loads the library at path (kept until the object goes) and asks it
    // for the interface's name, description and author.
    DrPlugin(uint64_t serial, int32_t kind, int32_t iface, const std::u16string& path);
    ~DrPlugin() override;

    // The library's entry point, null when it lacks it or did not load.
    template <class Function>
    Function Entry(const char* name) const {
        return reinterpret_cast<Function>(EntryAddress(name));
    }
    bool IsFileInterface() const { return kind >= 2 && kind <= 4; }

    uint64_t Serial() const { return m_id; }

    int32_t kind = 0;
    int32_t iface = 0;
    std::u16string fileName;   // without folder and extension
    std::u16string path;       // the library file
    os::HMODULE library = nullptr;
    uint16_t version[4] = {};  // most significant part first
    uint64_t fileTime = 0;     // last write, UTC file time
    uint32_t fileSize = 0;
    std::u16string copyright;
    std::u16string name;
    std::u16string description;
    std::u16string author;
    uint8_t enabled = 1;
    uint8_t hasOptions = 0;

protected:
    void* EntryAddress(const char* entry) const;
};

// An interface with file extensions and the filter text of its file type.
class DrPlugFileIO : public DrPlugin {
public:
    static constexpr size_t kExtensionsLimit = 14;
    static constexpr size_t kFilterLimit = 62;

    DrPlugFileIO(uint64_t serial, int32_t kind, int32_t iface, const std::u16string& path);

    // The extension (without the dot) is in the comma-separated list,
    // ignoring case.
    bool HasExtension(const char16_t* ext) const;

    std::u16string extensions;  // comma-separated, no dots
    std::u16string filterText;  // "title|pattern|"
};

class DrPlugImport : public DrPlugFileIO {
public:
    DrPlugImport(uint64_t serial, int32_t iface, const std::u16string& path);
};

class DrPlugExport : public DrPlugFileIO {
public:
    DrPlugExport(uint64_t serial, int32_t iface, const std::u16string& path);
};

// Picture loading: discovered, listed and switched like the others; no
// engine operation calls it.
class DrPlugLoadImage : public DrPlugFileIO {
public:
    DrPlugLoadImage(uint64_t serial, int32_t iface, const std::u16string& path);
};

// Narrow text of a plug-in (system code page, cut at the first zero or at
// size bytes) as UTF-16 of at most limit units.
std::u16string PlugText(const char* text, size_t size, size_t limit);
