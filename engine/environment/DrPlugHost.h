// The plug-in host: the engine's list of plug-in interfaces, their discovery
// in the engine folder, the file-type filter lists of the open and save
// dialogs, previews of files, the plug-in state file, and the registry
// through which load and save by file name find an interface.
//
// Discovery looks at the files Plugin_*.so (exact prefix case) in the engine
// folder only and reads the marker from each file before loading it, so no
// code of a foreign library runs. Discovering again adds only interfaces not
// yet listed: one object per library and interface, serials kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/CWvList.h"

class DrPlugin;
class DrPlugFileIO;

struct DrFileFilter {
    std::u16string ext;   // without the dot
    std::u16string text;  // "title|pattern|"
};

class DrPlugHost {
public:
    static constexpr size_t kMaxFilters = 30;
    static constexpr size_t kStateLineLimit = 309;
    static constexpr size_t kStateNameLimit = 63;

    // Discovers the plug-ins of folder (the engine folder when null); returns
    // the number of interfaces added.
    int Discover(const char16_t* folder = nullptr);

    // Rebuilds both filter lists: entry 0 the native type, then one entry per
    // extension of every enabled import (open list) or export (save list)
    // interface, in list order, at most kMaxFilters entries each.
    void BuildFileDialogFilters();
    const std::vector<DrFileFilter>& OpenFilters() const { return m_open; }
    const std::vector<DrFileFilter>& SaveFilters() const { return m_save; }

    // The preview of a file into buffer (capacity bytes): a foreign file
    // through the first enabled import interface of its extension, a native
    // drawing from the zlib picture in its header. Returns the bytes written,
    // 0 when there is none.
    int32_t ReadFilePreview(const char16_t* fileName, void* buffer, int32_t capacity) const;

    // The plug-in state file: one line "<file name> <interface> <0/1>" per
    // interface. Reading switches the interfaces it names (file names ignore
    // case); a missing file changes nothing.
    bool ReadStateFile(const char16_t* path);
    bool WriteStateFile(const char16_t* path) const;

    // Interfaces in discovery order.
    const CWvList& Plugins() const { return m_plugins; }
    DrPlugin* FindBySerial(uint64_t serial) const;
    // The first interface of the library named fileName (ignoring case).
    DrPlugin* FindByFileName(const char16_t* fileName) const;
    // The first enabled file interface of kind whose extensions hold ext.
    DrPlugFileIO* FindFileInterface(int32_t kind, const char16_t* ext) const;

    // Drops every interface and the filter lists (engine unload; tests).
    void Reset();

private:
    bool IsListed(const std::u16string& fileName, int32_t iface) const;
    void AddFilters(int32_t kind, std::vector<DrFileFilter>& list) const;

    CWvList m_plugins;
    uint64_t m_lastSerial = 0;
    std::vector<DrFileFilter> m_open;
    std::vector<DrFileFilter> m_save;
};

// The engine's one host (GUI thread only).
DrPlugHost& PlugHost();

// Installs the host as the plug-in registry of load and save by file name.
void RegisterPlugHost();

// The preview reader of native drawing files: the picture stored in the
// header of a file whose tag is "DRD" with a version 1 to 157, inflated into
// buffer; 0 on any failure.
int32_t ReadNativePreview(const char16_t* fileName, void* buffer, int32_t capacity);
