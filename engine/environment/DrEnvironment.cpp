/*
 * Fixes the engine's folders, keeps its one settings record and checks the folders a host asks
 * for. The first call of Environment() builds the record, and the constructor sets up the folders
 * if the engine folder is still empty. ResolveFolder reads the engine folder anew on each call,
 * builds a path from the host's text and hands it out only after checking it on disk.
 */
#include "environment/DrEnvironment.h"

#include <string_view>

#include "base/Win32Files.h"  // CanMakeFolders
#include "environment/DrEnvFolders.h"
#include "sys/files.h"
#include "sys/library.h"
#include "sys/resources.h"

namespace {

bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

std::u16string Join(const std::u16string& folder, std::u16string_view name) {
    std::u16string out = folder;
    if (!out.empty() && !IsSeparator(out.back())) out += u'/';
    out += name;
    return out;
}

// The folder above path; false when path has none.
bool ParentOf(const std::u16string& path, std::u16string& out) {
    // Both separators count. "/opt/draft" gives "/opt", while "/opt" has its cut at 0 and gives
    // "/" rather than an empty text.
    const size_t cut = path.find_last_of(u"\\/");
    if (cut == std::u16string::npos) return false;
    if (cut == 0) {
        if (path.size() == 1) return false;  // the root has no parent
        out = path.substr(0, 1);
        return true;
    }
    out = path.substr(0, cut);
    return true;
}

bool IsFolder(const std::u16string& path, bool writable) {
    const os::DWORD a = os::GetFileAttributes(path.c_str());
    if (a == os::INVALID_FILE_ATTRIBUTES || !(a & os::FILE_ATTRIBUTE_DIRECTORY)) return false;
    if (a & os::FILE_ATTRIBUTE_HIDDEN) return false;
    return !(writable && (a & os::FILE_ATTRIBUTE_READONLY));
}

std::u16string VersionText() {
    os::VersionInfo info;
    if (!os::GetModuleVersionInfo(EngineModule(), &info)) return u"?";
    std::u16string text;
    for (int i = 0; i < 4; ++i) {
        if (i) text += u'.';
        // Each part goes through int16_t, so a stored 40000 prints as -25536.
        for (char c : std::to_string(int16_t(info.fileVersion[i]))) text += char16_t(c);
    }
    return text.substr(0, 15);
}

}  // namespace

DrEnvironment::DrEnvironment() {
    if (EnvFolders().engine.empty()) InitEnvFolders();
    versionText = VersionText();
}

bool DrEnvironment::ResolveFolder(const char16_t* text, FolderRule rule, std::u16string& out) const {
    if (!text || !*text) return false;
    const std::u16string_view t(text);
    const std::u16string& engine = EnvFolders().engine;
    std::u16string path;
    if (t[0] == u'.') {
        size_t dots = 1;
        if (t.size() > 1 && t[1] == u'.') dots = 2;
        // Only a separator or the end may follow the dots. The step that takes the rest relies on
        // this when it skips one unit: "./fonts" leaves "fonts", and "./" leaves the engine folder
        // itself.
        if (t.size() > dots && !IsSeparator(t[dots])) return false;  // ".x", "..."
        std::u16string base = engine;
        if (dots == 2 && !ParentOf(engine, base)) return false;
        const std::u16string_view rest = t.size() > dots ? t.substr(dots + 1) : std::u16string_view();
        path = rest.empty() ? base : Join(base, rest);
    } else {
        if (t.size() > kPathLimit - 1) return false;
        path.assign(t);
    }
    if (path.size() > kPathLimit) return false;
    // A configuration folder that is not there yet is made when the engine
    // writes its files into it.
    const bool makeable = rule == FolderRule::Writable &&
                          os::GetFileAttributes(path.c_str()) == os::INVALID_FILE_ATTRIBUTES && CanMakeFolders(path);
    // A makeable path is missing on disk, so IsFolder would refuse it. The caller's out is written
    // only past this point and keeps its value on failure.
    if (!makeable && !IsFolder(path, rule == FolderRule::Writable)) return false;
    out = std::move(path);
    return true;
}

void DrEnvironment::SetAppName(const char16_t* name) {
    appName.assign(std::u16string_view(name ? name : u"").substr(0, kNameLimit));
    messageCaption = appName;
}

DrEnvironment& Environment() {
    static DrEnvironment environment;
    return environment;
}
