// File search along the engine's search path and file write times, over
// POSIX.
#include "base/Win32Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "base/TextHelpers.h"
#include "support/PathBytes.h"

namespace {

constexpr size_t kNativePathCapacity = 4096;
// The 134774 days from the start of 1601 to the start of 1970, times 86400 seconds.
constexpr int64_t kSecondsFrom1601To1970 = 11644473600;

// Converts an engine path through a fixed buffer. No value means PathToNative refused it; each
// caller must test for that before using the string.
std::optional<std::string> Native(const std::u16string& path) {
    std::vector<char> out(kNativePathCapacity);
    if (!PathToNative(path.c_str(), out.data(), out.size())) return std::nullopt;
    return std::string(out.data());
}

// A name that is no UTF-8 keeps its bytes (support/PathBytes.h).
std::u16string Wide(const std::string& native) { return PathTextOfBytes(native); }

// stat follows symbolic links, so a link counts as what it points to and a dangling one is no
// file. Only folders are excluded; a device or a pipe passes.
bool IsFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

// Folds A to Z alone, as in 'A' (65) + 32 = 'a' (97). Bytes of non-ASCII characters must match
// exactly, so equal names have equal byte lengths.
bool SameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// Lists a folder's entries, files and subfolders alike. A folder that cannot be opened gives an
// empty list, which callers treat like an empty folder.
std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str())) {
        while (const dirent* e = ::readdir(dir)) {
            const std::string name = e->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        ::closedir(dir);
    }
    // readdir promises no order. Sorting by bytes makes the choice repeatable when several entries
    // match ignoring case: README comes before Readme.
    std::sort(names.begin(), names.end());
    return names;
}

// "<folder>/<name>"; the bare name for an empty folder.
std::string Join(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// The name of a file in a folder as the file system spells it: the exact
// spelling when it exists, else the first entry equal ignoring case.
std::optional<std::string> Spelling(const std::string& folder, const std::string& name) {
    // The exact spelling goes first, so it wins over a sibling that differs only in case, and the
    // folder need not be listed.
    if (IsFile(Join(folder, name))) return name;
    for (const std::string& entry : Entries(folder))
        if (SameIgnoringCase(entry, name) && IsFile(Join(folder, entry))) return entry;
    return std::nullopt;
}

std::string ProgramFolder() {
    std::vector<char> buffer(kNativePathCapacity);
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    // readlink adds no terminator and cuts a long path silently, so a result that fills the buffer
    // may be incomplete and is refused.
    if (n <= 0 || size_t(n) >= buffer.size()) return {};
    std::string path(buffer.data(), size_t(n));
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string CurrentFolder() {
    std::vector<char> buffer(kNativePathCapacity);
    return ::getcwd(buffer.data(), buffer.size()) ? std::string(buffer.data()) : std::string();
}

// Stores the joined path when it fits.
bool Store(const std::string& folder, const std::string& name, char16_t* found, size_t capacity) {
    const std::u16string path = Wide(Join(folder, name));
    // A null buffer means the caller wants only the place, so the path's length does not matter.
    if (!found) return true;
    // The terminator needs a unit too: "a/b.txt" has 7 units and takes a capacity of 8. False
    // sends the search on to the next place.
    if (path.size() + 1 > capacity) return false;
    std::copy(path.begin(), path.end(), found);
    found[path.size()] = 0;
    return true;
}

}  // namespace

// Splits the name into folder and file part, then tries the places in a fixed order and stops at
// the first that holds the file and whose path fits. The folder part counts only for the first
// attempt; every later place is searched for the file part alone.
int FindFileInSearchPath(const char16_t* name, char16_t* found, size_t foundCapacity,
                         const char16_t* extraFolder) {
    if (found && foundCapacity) found[0] = 0;
    if (!name || !*name) return kFileNotFound;
    const std::optional<std::string> given = Native(name);
    // A trailing slash leaves no file part to look for.
    if (!given || given->back() == '/') return kFileNotFound;
    const size_t slash = given->find_last_of('/');
    const std::string file = slash == std::string::npos ? *given : given->substr(slash + 1);
    // "maps/a.txt" splits into "maps" and "a.txt". For "/a.txt" the folder must be "/", because an
    // empty folder stands for the current one.
    const std::string givenFolder =
        slash == std::string::npos ? std::string() : (slash == 0 ? std::string("/") : given->substr(0, slash));

    const auto tryFolder = [&](const std::string& folder) {
        const std::optional<std::string> spelled = Spelling(folder, file);
        return spelled && Store(folder, *spelled, found, foundCapacity);
    };

    // With an empty folder this already looks in the current directory, so a bare name lying there
    // answers kFoundAsGiven, with no folder in found.
    if (tryFolder(givenFolder)) return kFoundAsGiven;
    const std::string current = CurrentFolder();
    if (!current.empty() && tryFolder(current)) return kFoundInCurrentFolder;
    const std::string program = ProgramFolder();
    if (!program.empty() && tryFolder(program)) return kFoundInProgramFolder;
    if (extraFolder && *extraFolder) {
        const std::optional<std::string> extra = Native(extraFolder);
        if (extra && tryFolder(*extra)) return kFoundInExtraFolder;
    }
    if (!program.empty()) {
        for (const std::string& entry : Entries(program)) {
            const std::string sub = program + "/" + entry;
            struct stat st {};
            // Entries lists plain files as well, so each one is checked to be a folder. The search
            // goes one level down, not deeper.
            if (::stat(sub.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && tryFolder(sub))
                return kFoundInProgramSubfolder;
        }
    }
    if (const char* path = std::getenv("PATH")) {
        const std::string searched = std::string(path).substr(0, kSearchPathVariableLimit);
        size_t start = 0;
        // With "/a:/b" (5 characters) start goes 0, 3, 6 and the loop ends past the size. The <=
        // also admits the empty piece after a trailing colon, which the check for an empty folder
        // skips.
        while (start <= searched.size()) {
            size_t end = searched.find(':', start);
            if (end == std::string::npos) end = searched.size();
            const std::string folder = searched.substr(start, end - start);
            if (!folder.empty() && tryFolder(folder)) return kFoundOnPath;
            start = end + 1;
        }
    }
    if (found && foundCapacity) found[0] = 0;
    return kFileNotFound;
}

bool GetFileWriteTime(const char16_t* path, uint64_t* time) {
    if (!path || !time) return false;
    const std::optional<std::string> native = Native(path);
    if (!native) return false;
    // Opening the file, rather than asking stat by name, makes an unreadable file fail as the
    // header promises. O_CLOEXEC keeps the descriptor out of programs started meanwhile.
    const int fd = ::open(native->c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    const bool ok = ::fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode);
    ::close(fd);
    if (!ok) return false;
    const int64_t seconds = int64_t(st.st_mtim.tv_sec) + kSecondsFrom1601To1970;
    // A time before 1601 has no unsigned file time. As an example of the sum, 1 second and 500
    // nanoseconds after 1970 gives 11644473601 * 10000000 + 5.
    if (seconds < 0) return false;
    *time = uint64_t(seconds) * 10000000u + uint64_t(st.st_mtim.tv_nsec / 100);
    return true;
}

std::u16string BeginReplacement(FileReplacement& replacement, const std::u16string& path) {
    const std::optional<std::string> native = Native(path);
    if (!native) {
        // Records a reason here because no file call was made that could leave one for
        // LastFileErrorText.
        SetLastFileError(ENAMETOOLONG);
        return {};
    }
    const std::string& temporary = replacement.Begin(*native);
    if (temporary.empty()) return {};
    // The caller's own spelling where the names agree (a device).
    return temporary == *native ? path : Wide(temporary);
}

bool MakeFolders(const std::u16string& path) {
    const std::optional<std::string> native = Native(path);
    // The argument is a std::string, so this picks the overload of support/IoFile.h and does not
    // call itself.
    return native && MakeFolders(*native);
}

bool CanMakeFolders(const std::u16string& path) {
    const std::optional<std::string> native = Native(path);
    return native && CanMakeFolders(*native);
}

void SetDamagedSettingsFileAside(const std::u16string& path) {
    // Far more than a settings file holds.
    constexpr size_t kSettingsFileLimit = size_t(1) << 20;
    const std::optional<std::string> native = Native(path);
    if (native && IsDamagedTextFile(native->c_str(), kSettingsFileLimit)) SetFileAside(*native);
}

std::u16string LastFileErrorText() { return Wide(LastFileErrorDescription()); }

std::u16string FileNotWrittenText(const std::u16string& path) {
    const std::u16string reason = LastFileErrorText();
    // An empty reason adds nothing, so the line ends at its full stop without a trailing blank.
    return u"The file \"" + path + u"\" could not be written." + (reason.empty() ? u"" : u" " + reason);
}

// A null path, or one that does not convert, becomes the empty path, which changes nothing.
NewFilesLikeFile::NewFilesLikeFile(const char16_t* path) : NewFilesLike(Native(path ? path : u"").value_or("")) {}

bool IsRegularFile(const char16_t* path) {
    const std::optional<std::string> native = Native(path ? path : u"");
    if (!native) {
        SetLastFileError(ENAMETOOLONG);
        return false;
    }
    return IsRegularFile(native->c_str());
}

bool OpenReplacementOf(const std::u16string& path, IoFile& file, const char* mode) {
    const std::optional<std::string> native = Native(path);
    if (!native) SetLastFileError(ENAMETOOLONG);
    return native && file.OpenReplacement(*native, mode);
}

// The path goes unused: the IoFile that OpenReplacementOf opened carries the replacement through
// to its commit.
bool CommitReplacementOf(const std::u16string&, IoFile& file, bool written) { return file.CommitReplacement(written); }
