/*
 * Finds plug-in libraries in a folder, keeps one entry for each usable interface and picks the
 * entry that serves a file type, an option call or a preview. Discover fills the list;
 * ReadStateFile then switches listed entries on or off, so it has to run after it.
 * BuildFileDialogFilters copies what is enabled at that moment and must run again after a change.
 * RegisterPlugHost lets the database layer reach the same list for loading and saving by file
 * name. The native format is handled here without a plug-in.
 */
#include "environment/DrPlugHost.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "base/CWvStream.h"
#include "base/CWvStreamBlock.h"
#include "base/TextHelpers.h"
#include "base/ZlibBuffer.h"
#include "database/DrDatabaseHooks.h"
#include "database/drawing/DrDrawingFileFormat.h"
#include "database/drawing/DrDrawingLinks.h"
#include "environment/DrEnvFolders.h"
#include "environment/DrEnvironment.h"
#include "environment/DrEnvFiles.h"
#include "environment/DrPlugin.h"
#include "support/CNumbers.h"
#include "sys/codepage.h"
#include "sys/files.h"
#include "sys/library.h"

namespace {

constexpr char16_t kNativeFilter[] = u"Quorvant Design Data  (*.qdt)|*.qdt|";
// The largest stored preview a native file may announce.
constexpr int32_t kMaxStoredPreview = 512000;

bool StartsWith(std::u16string_view text, const char* prefix) {
    const size_t n = std::strlen(prefix);
    if (text.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (text[i] != char16_t(prefix[i])) return false;
    return true;
}

// Discover calls this before LoadLibrary, so a library without the right marker isn't loaded. Both
// texts count up to their first zero byte and must agree in length as well as in content.
bool HasMarker(const std::u16string& path) {
    std::string marker;
    if (!os::ReadLibraryData(path.c_str(), drplug::kMarkerSymbol, &marker, drplug::kMarkerLimit)) return false;
    return std::strncmp(marker.c_str(), drplug::kMarkerText, drplug::kMarkerLimit) == 0 &&
           std::strlen(marker.c_str()) == std::strlen(drplug::kMarkerText);
}

// The caller takes over the new object. Other kinds give null, so Discover checks the range before
// it calls this and uses the result untested.
DrPlugin* MakeInterface(int32_t kind, uint64_t serial, int32_t iface, const std::u16string& path) {
    switch (kind) {
        case kPlugImport: return new DrPlugImport(serial, iface, path);
        case kPlugExport: return new DrPlugExport(serial, iface, path);
        case kPlugPicture: return new DrPlugLoadImage(serial, iface, path);
        default: return nullptr;
    }
}

std::string Narrow(const std::u16string& text) {
    // Leaves room for two bytes per unit and one more; a conversion that returns 0 gives an empty
    // text.
    std::string out(text.size() * 2 + 1, '\0');
    const int n = os::WideCharToMultiByte(os::CP_ACP, 0, text.c_str(), int(text.size()), out.data(),
                                          int(out.size()), nullptr, nullptr);
    out.resize(n > 0 ? size_t(n) : 0);
    return out;
}

// What load and save by file name ask of the host.
class HostRegistry : public DrPlugFileRegistry {
public:
    bool Find(int32_t kind, const char16_t* ext, DrPlugFileInterface& out) override {
        DrPlugFileIO* p = PlugHost().FindFileInterface(kind, ext);
        if (!p) return false;
        out.index = p->iface;
        // At most one of the two functions is set, the one that fits the kind. The answer is true
        // as soon as an interface is found, so the caller has to check the pointer itself.
        out.importFn = kind == kPlugImport ? p->Entry<DrPlugImportFn>("DrPlug_Import") : nullptr;
        out.exportFn = kind == kPlugExport ? p->Entry<DrPlugExportFn>("DrPlug_Export") : nullptr;
        return true;
    }
};

}  // namespace

DrPlugHost& PlugHost() {
    static DrPlugHost host;
    return host;
}

void RegisterPlugHost() {
    // The hook keeps a bare pointer, so the registry must live as long as the program.
    static HostRegistry registry;
    DatabaseHooks().plugFiles = &registry;
}

// Lets Discover run again over the same folder without doubling entries. A library of the same
// name in another folder counts as listed too, since the folder isn't compared.
bool DrPlugHost::IsListed(const std::u16string& fileName, int32_t iface) const {
    for (const CWvObject* o = m_plugins.GetHead(); o; o = o->m_next) {
        const auto* p = static_cast<const DrPlugin*>(o);
        if (p->iface == iface && SameTextIgnoringCase(p->fileName, fileName)) return true;
    }
    return false;
}

int DrPlugHost::Discover(const char16_t* folder) {
    const std::u16string dir = folder ? folder : EnvFolders().engine.c_str();
    if (dir.empty()) return 0;
    const std::u16string pattern = dir + u"/*.so";
    os::FIND_DATA found;
    os::HFIND search = os::FindFirstFile(pattern.c_str(), &found);
    if (!search) return 0;
    int added = 0;
    do {
        // In this loop continue goes on to the FindNextFile test, so a skipped file still moves
        // the search forward.
        if (found.dwFileAttributes & os::FILE_ATTRIBUTE_DIRECTORY) continue;
        const std::u16string name = found.cFileName;
        // The search ignores case; plug-ins keep the prefix's exact case.
        if (!StartsWith(name, drplug::kFilePrefix)) continue;
        const std::u16string path = dir + u"/" + name;
        if (!HasMarker(path)) continue;
        // This handle serves to ask for the interfaces and is released once they are listed.
        const os::HMODULE library = os::LoadLibrary(path.c_str());
        if (!library) continue;
        const auto count = os::GetProcAddressAs<drplug::CountIfacesFn>(library, "DrPlug_CountIfaces");
        const auto type = os::GetProcAddressAs<drplug::GetITypeFn>(library, "DrPlug_GetIType");
        // A library without DrPlug_CountIfaces has no interfaces and adds nothing.
        const int32_t n = count ? count() : 0;
        std::u16string base = GetFileNamePart(path.c_str(), false);
        // Shortened before the loop, so that IsListed compares a name no longer than the limit set
        // for entries.
        if (base.size() > DrPlugin::kFileNameLimit) base.resize(DrPlugin::kFileNameLimit);
        for (int32_t i = 0; i < n; ++i) {
            const int32_t kind = type ? type(i) : 0;
            // A skipped interface uses up no serial, but the others keep their own index. In a new
            // host, if the second of three interfaces is skipped, serials 1 and 2 go to indexes 0
            // and 2.
            if (kind < kPlugImport || kind > kPlugPicture || IsListed(base, i)) continue;
            DrPlugin* p = MakeInterface(kind, m_lastSerial + 1, i, path);
            ++m_lastSerial;
            p->fileTime = found.ftLastWriteTime;
            p->fileSize = uint32_t(found.nFileSize);
            m_plugins.Add(p);
            ++added;
        }
        os::FreeLibrary(library);
    } while (os::FindNextFile(search, &found));
    os::FindClose(search);
    return added;
}

void DrPlugHost::AddFilters(int32_t kind, std::vector<DrFileFilter>& list) const {
    list.clear();
    // The native format comes first in both lists, whatever plug-ins there are.
    list.push_back({kNativeExtension, kNativeFilter});
    for (const CWvObject* o = m_plugins.GetHead(); o; o = o->m_next) {
        const auto* p = static_cast<const DrPlugin*>(o);
        if (p->kind != kind || !p->enabled) continue;
        // The cast relies on the kind: BuildFileDialogFilters asks for import and export
        // interfaces only.
        const auto* io = static_cast<const DrPlugFileIO*>(p);
        size_t start = 0;
        // Each extension gets its own filter with the interface's full text. "dxf,,dxb" gives the
        // pieces at 0 and 5; the empty piece at 4 is dropped, and start 9 lies past the length 8
        // and ends the loop.
        while (!io->extensions.empty() && start <= io->extensions.size()) {
            size_t end = io->extensions.find(u',', start);
            if (end == std::u16string::npos) end = io->extensions.size();
            // A full list ends the whole search, so the remaining plug-ins get no filter.
            if (list.size() >= kMaxFilters) return;
            if (end > start) list.push_back({io->extensions.substr(start, end - start), io->filterText});
            start = end + 1;
        }
    }
}

void DrPlugHost::BuildFileDialogFilters() {
    AddFilters(kPlugImport, m_open);
    AddFilters(kPlugExport, m_save);
}

DrPlugin* DrPlugHost::FindBySerial(uint64_t serial) const {
    for (CWvObject* o = m_plugins.GetHead(); o; o = o->m_next)
        if (o->m_id == serial) return static_cast<DrPlugin*>(o);
    return nullptr;
}

// Gives the first listed interface of the library, enabled or not. Callers that need a certain
// kind must use FindFileInterface.
DrPlugin* DrPlugHost::FindByFileName(const char16_t* fileName) const {
    if (!fileName) return nullptr;
    for (CWvObject* o = m_plugins.GetHead(); o; o = o->m_next) {
        auto* p = static_cast<DrPlugin*>(o);
        if (SameTextIgnoringCase(p->fileName, fileName)) return p;
    }
    return nullptr;
}

DrPlugFileIO* DrPlugHost::FindFileInterface(int32_t kind, const char16_t* ext) const {
    if (!ext) return nullptr;
    for (CWvObject* o = m_plugins.GetHead(); o; o = o->m_next) {
        auto* p = static_cast<DrPlugin*>(o);
        // The cast below needs a file interface, so that is tested first. Among several that take
        // the extension, the first in the list wins.
        if (p->kind != kind || !p->enabled || !p->IsFileInterface()) continue;
        auto* io = static_cast<DrPlugFileIO*>(p);
        if (io->HasExtension(ext)) return io;
    }
    return nullptr;
}

int32_t DrPlugHost::ReadFilePreview(const char16_t* fileName, void* buffer, int32_t capacity) const {
    if (!fileName || !buffer || capacity <= 0) return 0;
    // A FIFO or a device would keep the dialog waiting.
    if (!IsRegularFile(fileName)) return 0;
    const char16_t* ext = GetFileExt(fileName);
    // The native extension is read from the environment record at each call, so a changed setting
    // takes effect at once.
    if (ext && SameTextIgnoringCase(ext, Environment().nativeExtension))
        return ReadNativePreview(fileName, buffer, capacity);
    DrPlugFileIO* p = FindFileInterface(kPlugImport, ext);
    if (!p) return 0;
    auto preview = p->Entry<drplug::GetPreviewFn>("DrPlug_GetPreview");
    if (!preview) return 0;
    const int32_t n = preview(fileName, buffer, capacity);
    // The plug-in's answer is accepted only if it fits the buffer; a negative or larger number
    // counts as no preview.
    return n > 0 && n <= capacity ? n : 0;
}

int32_t ReadNativePreview(const char16_t* fileName, void* buffer, int32_t capacity) {
    if (!fileName || !buffer || capacity <= 0) return 0;
    CWvStream s;
    if (!s.OpenRead(fileName)) return 0;
    char tag[kNativeTagSize] = {};
    if (!s.Read(tag, sizeof tag) || std::memcmp(tag, "DRD", 3) != 0) return 0;
    int version = 0;
    // The four characters after "DRD" must all be digits: "DRD0012" gives version 12.
    for (int i = 3; i < 7; ++i) {
        if (tag[i] < '0' || tag[i] > '9') return 0;
        version = version * 10 + (tag[i] - '0');
    }
    if (version < 1 || version > kNativeVersion) return 0;
    const int32_t size = s.ReadInt32();
    // The announced size is bounded before anything is allocated; a file
    // shorter than it fails the read.
    if (s.HasError() || size <= 0 || size > kMaxStoredPreview) return 0;
    std::vector<uint8_t> packed;
    if (!ReadStreamBlock(s, packed, uint64_t(size))) return 0;
    // Unpacks straight into the caller's buffer, with capacity as the limit, and returns the
    // number of bytes unpacked.
    const int64_t n = UncompressBuffer(buffer, size_t(capacity), packed.data(), packed.size());
    return n > 0 ? int32_t(n) : 0;
}

bool DrPlugHost::ReadStateFile(const char16_t* path) {
    if (!path) return false;
    std::vector<char> native(4 * std::char_traits<char16_t>::length(path) + 8);
    if (!PathToNative(path, native.data(), native.size())) return false;
    FILE* f = OpenFileAtOnce(native.data(), "r");
    if (!f) return false;
    char line[kStateLineLimit + 1];
    while (std::fgets(line, sizeof line, f)) {
        // fgets keeps the line end, which is cut off here for Windows and Unix files alike.
        line[std::strcspn(line, "\r\n")] = 0;
        // The name is bounded; a longer one fails the parse and skips the line.
        char name[kStateNameLimit + 1] = {};
        int iface = 0, flag = 0;
        // A line holds name, interface index and switch: "Plugin_DXF 0 1" enables interface 0 of
        // that library. Lines without all three are passed over.
        if (CScan(line, "%63s %d %d", name, &iface, &flag) != 3) continue;
        if (std::strlen(name) == kStateNameLimit) {
            // A name of 63 bytes may be the head of a longer one.
            const char* rest = line + std::strspn(line, " \t") + kStateNameLimit;
            if (*rest && *rest != ' ' && *rest != '\t') continue;
        }
        const std::u16string wide = PlugText(name, sizeof name, kStateNameLimit);
        // Entries the file doesn't name keep their state, and lines for plug-ins that aren't
        // listed have no effect.
        for (CWvObject* o = m_plugins.GetHead(); o; o = o->m_next) {
            auto* p = static_cast<DrPlugin*>(o);
            if (p->iface == iface && SameTextIgnoringCase(p->fileName, wide)) {
                p->enabled = flag != 0;
                break;
            }
        }
    }
    std::fclose(f);
    return true;
}

bool DrPlugHost::WriteStateFile(const char16_t* path) const {
    if (!path) return false;
    std::string text;
    for (const CWvObject* o = m_plugins.GetHead(); o; o = o->m_next) {
        const auto* p = static_cast<const DrPlugin*>(o);
        char tail[32];
        // Written in the order ReadStateFile expects. Even the longest index leaves room in the 32
        // bytes.
        std::snprintf(tail, sizeof tail, " %d %d\n", p->iface, p->enabled ? 1 : 0);
        text += Narrow(p->fileName) + tail;
    }
    // The text is complete before the file is touched, and it replaces the whole content, so lines
    // for plug-ins no longer listed disappear.
    return ReplaceFileContents(path, text);
}

void DrPlugHost::Reset() {
    m_plugins.RemoveAll();
    // Serials start at 1 again, so a serial kept from before may later name a different interface.
    m_lastSerial = 0;
    m_open.clear();
    m_save.clear();
}
