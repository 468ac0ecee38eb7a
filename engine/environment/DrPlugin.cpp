/*
 * Loads a plug-in library and turns what it reports about one interface into UTF-16 fields. The
 * base constructor reads the version data, loads the library and asks for the names; the file
 * interface constructor then uses the loaded library to ask for extensions and filter text. The
 * import, export and picture classes just fix the kind. Entry points are looked up by name and may
 * be missing, in which case the fields they would fill keep their defaults or a fallback.
 */
#include "environment/DrPlugin.h"

#include <cstring>

#include "base/TextHelpers.h"
#include "database/drawing/DrDrawingLinks.h"
#include "environment/DrEnvFolders.h"
#include "sys/codepage.h"
#include "sys/library.h"
#include "sys/resources.h"

// Room for n units is enough because a byte yields at most one UTF-16 unit. A failed conversion
// gives an empty text.
std::u16string PlugText(const char* text, size_t size, size_t limit) {
    const size_t n = strnlen(text, size);
    std::u16string out(n, u'\0');
    const int units = n ? os::MultiByteToWideChar(os::CP_ACP, 0, text, int(n), out.data(), int(n)) : 0;
    out.resize(units > 0 ? size_t(units) : 0);
    if (out.size() > limit) out.resize(limit);
    return out;
}

DrPlugin::DrPlugin(uint64_t serial, int32_t kind_, int32_t iface_, const std::u16string& path_)
    : CWvObject(serial, 0, 0), kind(kind_), iface(iface_), path(path_) {
    fileName = GetFileNamePart(path.c_str(), false);
    if (fileName.size() > kFileNameLimit) fileName.resize(kFileNameLimit);
    os::VersionInfo info;
    if (os::GetFileVersionInfo(path.c_str(), &info)) {
        std::memcpy(version, info.fileVersion, sizeof version);
        copyright = info.legalCopyright.substr(0, kVersionTextLimit);
    }
    library = os::LoadLibrary(path.c_str());
    hasOptions = EntryAddress("DrPlug_DlgOptions") != nullptr;
    if (auto getName = Entry<drplug::GetINameFn>("DrPlug_GetIName")) {
        char n[64] = {}, d[256] = {}, a[64] = {};
        getName(iface, n, d, a);
        name = PlugText(n, sizeof n, kNameLimit);
        description = PlugText(d, sizeof d, kDescriptionLimit);
        author = PlugText(a, sizeof a, kAuthorLimit);
    } else {
        // Without the name entry point, the company of the version data stands in as author, and
        // name and description stay empty.
        author = info.companyName.substr(0, kVersionTextLimit);
    }
}

DrPlugin::~DrPlugin() {
    if (library) os::FreeLibrary(library);
}

void* DrPlugin::EntryAddress(const char* entry) const {
    return library ? reinterpret_cast<void*>(os::GetProcAddress(library, entry)) : nullptr;
}

DrPlugFileIO::DrPlugFileIO(uint64_t serial, int32_t kind_, int32_t iface_, const std::u16string& path_)
    : DrPlugin(serial, kind_, iface_, path_) {
    auto getExt = Entry<drplug::GetFileExtFn>("DrPlug_GetFileExt");
    if (!getExt) return;
    // The options are loaded before the extensions are asked for, so that the answer can depend on
    // them.
    if (auto loadOptions = Entry<drplug::LoadOptionsFn>("DrPlug_LoadOptions"))
        loadOptions(EnvFolders().config.c_str());
    char e[16] = {}, d[64] = {};
    getExt(iface, e, d);
    extensions = PlugText(e, sizeof e, kExtensionsLimit);
    filterText = PlugText(d, sizeof d, kFilterLimit);
}

bool DrPlugFileIO::HasExtension(const char16_t* ext) const {
    if (!ext || !*ext) return false;
    const std::u16string_view wanted(ext);
    size_t start = 0;
    // For "dxf,dwg" the first round compares units 0 to 3, the second starts at 4 and runs to the
    // end at 7; start then becomes 8 and the loop ends.
    while (start <= extensions.size() && !extensions.empty()) {
        size_t end = extensions.find(u',', start);
        if (end == std::u16string::npos) end = extensions.size();
        if (SameTextIgnoringCase(std::u16string_view(extensions).substr(start, end - start), wanted)) return true;
        start = end + 1;
    }
    return false;
}

DrPlugImport::DrPlugImport(uint64_t serial, int32_t iface_, const std::u16string& path_)
    : DrPlugFileIO(serial, kPlugImport, iface_, path_) {}

DrPlugExport::DrPlugExport(uint64_t serial, int32_t iface_, const std::u16string& path_)
    : DrPlugFileIO(serial, kPlugExport, iface_, path_) {}

DrPlugLoadImage::DrPlugLoadImage(uint64_t serial, int32_t iface_, const std::u16string& path_)
    : DrPlugFileIO(serial, kPlugPicture, iface_, path_) {}
