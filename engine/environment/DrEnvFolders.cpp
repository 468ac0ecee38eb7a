#include "environment/DrEnvFolders.h"

#include "base/Win32Files.h"  // MakeFolders
#include "sys/files.h"
#include "sys/library.h"

namespace {

constexpr char16_t kConfigSubfolder[] = u"Draftel";

bool IsVisibleFolder(const std::u16string& path) {
    const os::DWORD a = os::GetFileAttributes(path.c_str());
    return a != os::INVALID_FILE_ATTRIBUTES && (a & os::FILE_ATTRIBUTE_DIRECTORY) &&
           !(a & os::FILE_ATTRIBUTE_HIDDEN);
}

bool IsWritableFolder(const std::u16string& path) {
    return IsVisibleFolder(path) && !(os::GetFileAttributes(path.c_str()) & os::FILE_ATTRIBUTE_READONLY);
}

std::u16string SubfolderOr(const std::u16string& base, const char16_t* name) {
    const std::u16string sub = base + u"/" + name;
    return IsVisibleFolder(sub) ? sub : base;
}

std::u16string LibraryFolder() {
    std::u16string path = os::GetModuleFilePath(EngineModule());
    if (path.empty()) return os::GetProgramFolder();
    const size_t slash = path.find_last_of(u"/\\");
    return slash == std::u16string::npos ? os::GetProgramFolder() : path.substr(0, slash);
}

}  // namespace

os::HMODULE EngineModule() {
    static const int anchor = 0;
    return os::GetModuleHandleFromAddress(&anchor);
}

DrEnvFolders& EnvFolders() {
    static DrEnvFolders folders;
    return folders;
}

void InitEnvFolders() {
    DrEnvFolders& f = EnvFolders();
    f.engine = LibraryFolder();
    f.fonts = SubfolderOr(f.engine, u"Fonts");
    f.templates = SubfolderOr(f.engine, u"Templates");
    f.config.clear();
    const std::u16string user = os::GetUserFolder(os::UserFolder::Config);
    if (!user.empty()) {
        const std::u16string config = user + u"/" + kConfigSubfolder;
        if (!IsVisibleFolder(config)) MakeFolders(config);
        if (IsWritableFolder(config)) f.config = config;
    }
    f.writable = !f.config.empty() || IsWritableFolder(f.engine);
    if (f.config.empty()) f.config = f.engine;
    f.strings = f.config;
}

std::u16string ConfigFilePath(const char16_t* name) {
    return EnvFolders().config + u"/" + (name ? name : u"");
}
