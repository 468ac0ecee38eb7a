// Files and folders over POSIX: program path, XDG folders, wildcard search,
// attributes, times, copy, folder creation and deletion.

#include "sys/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "sys/error.h"
#include "sys/internal.h"

namespace os {

using namespace sys;

// The state behind an HFIND. FindFirstFile collects every match up front, so later changes to the
// folder do not affect a running search; `next` is the index of the entry FindNextFile gives out
// next.
struct FindSearch {
  std::vector<FIND_DATA> matches;
  std::size_t next = 0;
};

namespace {

// 134774 days of 86400 seconds.
constexpr std::int64_t kSecondsFrom1601To1970 = 11644473600;

// Codes without a counterpart become ERROR_ACCESS_DENIED, so a failure is not reported as success.
DWORD ErrorFromErrno(int e) {
  switch (e) {
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: case ENAMETOOLONG: return ERROR_PATH_NOT_FOUND;
    case EACCES: case EPERM: case EROFS: case EISDIR: return ERROR_ACCESS_DENIED;
    case EEXIST: return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case ENOSPC: case EIO: return ERROR_WRITE_FAULT;
    default: return ERROR_ACCESS_DENIED;
  }
}

// Returns false in every case, so that a caller can set the code and leave in one statement.
BOOL Fail(DWORD code) {
  SetLastError(code);
  return false;
}

struct Stat {
  DWORD attributes = 0;
  FileTimes times;
  std::uint64_t size = 0;
};

// `name` is the last part of the path and serves only the hidden test. On failure *out is
// untouched and errno still holds the reason, which callers translate at once.
bool StatPath(const std::string& path, std::string_view name, Stat* out) {
  struct statx sx {};
  // statx can report a creation time, which plain stat does not. Symbolic links are followed, so a
  // dangling link fails as a missing file.
  if (::statx(AT_FDCWD, path.c_str(), AT_STATX_SYNC_AS_STAT, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0)
    return false;
  DWORD a = 0;
  if (S_ISDIR(sx.stx_mode)) a |= FILE_ATTRIBUTE_DIRECTORY;
  // Asks whether this process may write, rather than decoding mode bits. ENOENT is left out
  // because it means the file went away after statx, not that it is read-only.
  if (::access(path.c_str(), W_OK) != 0 && errno != ENOENT) a |= FILE_ATTRIBUTE_READONLY;
  if (!name.empty() && name.front() == '.') a |= FILE_ATTRIBUTE_HIDDEN;
  // FILE_ATTRIBUTE_NORMAL stands alone: it is given only when no other attribute is set.
  out->attributes = a ? a : FILE_ATTRIBUTE_NORMAL;
  out->size = S_ISDIR(sx.stx_mode) ? 0 : sx.stx_size;
  out->times.lastWrite = FileTimeFromUnix(sx.stx_mtime.tv_sec, sx.stx_mtime.tv_nsec);
  out->times.lastAccess = FileTimeFromUnix(sx.stx_atime.tv_sec, sx.stx_atime.tv_nsec);
  // Not every file system records a creation time; the mask tells whether this one did, and the
  // last write stands in otherwise.
  out->times.creation = (sx.stx_mask & STATX_BTIME)
                            ? FileTimeFromUnix(sx.stx_btime.tv_sec, sx.stx_btime.tv_nsec)
                            : out->times.lastWrite;
  return true;
}

std::string_view BaseName(std::string_view path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// '*' any run, '?' one unit, other units equal ignoring ASCII case.
bool WildcardMatch(std::u16string_view pattern, std::u16string_view name) {
  std::size_t p = 0, n = 0;
  std::size_t starP = std::u16string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == u'?' || AsciiLower(pattern[p]) == AsciiLower(name[n]))) {
      ++p, ++n;
    } else if (p < pattern.size() && pattern[p] == u'*') {
      // A star first matches nothing; its place and the name position are kept so that the match
      // can be retried.
      starP = p++;
      starN = n;
    } else if (starP != std::u16string_view::npos) {
      // After a mismatch the latest star takes one unit more and matching restarts behind it. For
      // "*.txt" and "a.b.txt" it grows to "a", fails at "b", and ends as "a.b". Earlier stars need
      // no retry.
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == u'*') ++p;
  return p == pattern.size();
}

// False means that the entry should be left out: its name is too long for the record or its
// attributes could not be read.
bool FillFindData(const std::string& folder, const std::string& name, FIND_DATA* out) {
  const std::u16string wide = PathText(name);
  // One unit must remain for the terminator, which the copy below does not write; it comes from
  // clearing the record first.
  if (wide.size() >= MAX_PATH) return false;
  Stat st;
  if (!StatPath(folder + "/" + name, name, &st)) return false;
  *out = FIND_DATA{};
  out->dwFileAttributes = st.attributes;
  out->ftCreationTime = st.times.creation;
  out->ftLastAccessTime = st.times.lastAccess;
  out->ftLastWriteTime = st.times.lastWrite;
  out->nFileSize = st.size;
  std::copy(wide.begin(), wide.end(), out->cFileName);
  return true;
}

}  // namespace

// Counts 100-nanosecond units since 1601, so the Unix epoch becomes 116444736000000000. Times
// before 1601 give 0.
FileTime FileTimeFromUnix(std::int64_t seconds, std::int64_t nanoseconds) {
  const std::int64_t since1601 = seconds + kSecondsFrom1601To1970;
  if (since1601 < 0) return 0;
  return static_cast<FileTime>(since1601) * 10'000'000u + static_cast<FileTime>(nanoseconds / 100);
}

std::u16string GetProgramPath() {
  std::vector<char> buffer(4096);
  const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
  // readlink cuts a long path without an error, so a completely filled buffer is treated as a
  // failure. It adds no terminator either, hence the explicit length below.
  if (n <= 0 || static_cast<std::size_t>(n) >= buffer.size()) return {};
  return PathText(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
}

std::u16string GetProgramFolder() {
  const std::u16string path = GetProgramPath();
  const auto slash = path.find_last_of(u'/');
  if (slash == std::u16string::npos) return {};
  // The slash is dropped except for the root: "/opt/x/app" gives "/opt/x" and "/app" gives "/".
  return path.substr(0, slash == 0 ? 1 : slash);
}

std::u16string GetCurrentDirectory() {
  std::error_code ec;
  const std::filesystem::path p = std::filesystem::current_path(ec);
  return ec ? std::u16string() : PathText(p.string());
}

namespace {

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  // A relative HOME would depend on the current directory, so it counts as missing.
  if (!home || home[0] != '/') return {};
  std::string h = home;
  while (h.size() > 1 && h.back() == '/') h.pop_back();
  return h;
}

// XDG_DOCUMENTS_DIR="$HOME/..." or an absolute path, from user-dirs.dirs.
std::string UserDocumentsFolder() {
  const std::string home = HomeFolder();
  // GetUserFolder calls back into this function for Documents only, so asking it for Config does
  // not recurse.
  const std::u16string config = GetUserFolder(UserFolder::Config);
  std::string found;
  if (!config.empty()) {
    std::ifstream in(NativePath((config + u"/user-dirs.dirs").c_str()));
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      const std::string key = "XDG_DOCUMENTS_DIR=\"";
      // The key is 19 characters long and ends with the opening quote. Requiring at least 20 keeps
      // that quote from being taken for the closing one.
      if (line.rfind(key, 0) != 0 || line.size() < key.size() + 1 || line.back() != '"') continue;
      std::string value = line.substr(key.size(), line.size() - key.size() - 1);
      if (value.rfind("$HOME", 0) == 0) {
        if (home.empty()) continue;
        // "$HOME/Docs" with a home of "/home/u" becomes "/home/u/Docs"; 5 is the length of
        // "$HOME".
        value = home + value.substr(5);
      }
      // A later valid line replaces an earlier one, as assignments in a shell would.
      if (!value.empty() && value[0] == '/') found = value;
    }
  }
  std::error_code ec;
  // A configured folder that does not exist is passed over in favour of Documents under the home
  // folder, then the home folder itself.
  if (!found.empty() && std::filesystem::is_directory(found, ec)) return found;
  if (home.empty()) return {};
  if (std::filesystem::is_directory(home + "/Documents", ec)) return home + "/Documents";
  return home;
}

}  // namespace

// Gives a path or an empty string. The Config and Data folders are not created or checked for
// existence, so a caller that writes there must see to that.
std::u16string GetUserFolder(UserFolder folder) {
  if (folder == UserFolder::Documents) return FromUtf8(UserDocumentsFolder());
  const char* variable = folder == UserFolder::Config ? "XDG_CONFIG_HOME" : "XDG_DATA_HOME";
  const char* fallback = folder == UserFolder::Config ? "/.config" : "/.local/share";
  const char* value = std::getenv(variable);
  // The XDG rules require absolute paths; a relative value is ignored and the default used.
  if (value && value[0] == '/') {
    std::string v = value;
    while (v.size() > 1 && v.back() == '/') v.pop_back();
    return FromUtf8(v);
  }
  const char* home = std::getenv("HOME");
  if (!home || home[0] != '/') return {};
  std::string h = home;
  while (!h.empty() && h.back() == '/') h.pop_back();
  // All trailing slashes were removed, even for a home of "/", so that case gives "/.config" and
  // not "//.config".
  return FromUtf8(h + fallback);
}

DWORD GetFileAttributes(const char16_t* path) {
  const std::string native = NativePath(path);
  if (native.empty()) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_FILE_ATTRIBUTES;
  }
  Stat st;
  if (!StatPath(native, BaseName(native), &st)) {
    SetLastError(ErrorFromErrno(errno));
    return INVALID_FILE_ATTRIBUTES;
  }
  return st.attributes;
}

BOOL CreateDirectory(const char16_t* path) {
  const std::string native = NativePath(path);
  if (native.empty()) return Fail(ERROR_PATH_NOT_FOUND);
  // mkdir reports ENOENT when a parent folder is missing, hence the path error in place of the
  // file error. Parents are not created.
  if (::mkdir(native.c_str(), 0777) != 0) return Fail(errno == ENOENT ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(errno));
  return true;
}

BOOL DeleteFile(const char16_t* path) {
  const std::string native = NativePath(path);
  if (native.empty()) return Fail(ERROR_FILE_NOT_FOUND);
  if (::unlink(native.c_str()) != 0) return Fail(ErrorFromErrno(errno));
  return true;
}

BOOL CopyFile(const char16_t* from, const char16_t* to, BOOL failIfExists) {
  const std::string source = NativePath(from), target = NativePath(to);
  if (source.empty() || target.empty()) return Fail(ERROR_FILE_NOT_FOUND);
  namespace fs = std::filesystem;
  std::error_code ec;
  // A source that exists but is not a regular file, such as a folder, leaves `ec` clear and is
  // reported as access denied.
  if (!fs::is_regular_file(source, ec)) return Fail(ec ? ErrorFromErrno(ec.value()) : ERROR_ACCESS_DENIED);
  if (fs::exists(target, ec)) {
    if (failIfExists) return Fail(ERROR_FILE_EXISTS);
    // Detects two names for the same file, for instance through a link, which a comparison of the
    // strings would miss.
    if (fs::equivalent(source, target, ec)) return Fail(ERROR_ACCESS_DENIED);
  }
  // Without the overwrite option copy_file itself refuses an existing target, so failIfExists
  // still holds if the target appears after the check above.
  const auto options = failIfExists ? fs::copy_options::none : fs::copy_options::overwrite_existing;
  if (!fs::copy_file(source, target, options, ec)) return Fail(ec ? ErrorFromErrno(ec.value()) : ERROR_ACCESS_DENIED);
  return true;
}

BOOL GetFileTimes(const char16_t* path, FileTimes* times) {
  const std::string native = NativePath(path);
  Stat st;
  if (native.empty() || !times) return Fail(ERROR_INVALID_PARAMETER);
  if (!StatPath(native, BaseName(native), &st)) return Fail(ErrorFromErrno(errno));
  *times = st.times;
  return true;
}

HFIND FindFirstFile(const char16_t* pattern, FIND_DATA* data) {
  const std::string native = NativePath(pattern);
  if (native.empty() || !data) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const auto slash = native.find_last_of('/');
  // "*.txt" searches ".", "/x*" searches "/" and "/a/b*" searches "/a". Wildcards count only in
  // the last part of the path; the folder is opened as written.
  const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : native.substr(0, slash));
  const std::string namePattern = slash == std::string::npos ? native : native.substr(slash + 1);
  std::u16string wildcard = PathText(namePattern);
  if (wildcard.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  // In Win32 "*.*" matches every name; taken literally it would miss names without a dot, such as
  // "Makefile".
  if (wildcard == u"*.*") wildcard = u"*";
  const bool literal = wildcard.find_first_of(u"*?") == std::u16string::npos;

  auto search = std::make_unique<FindSearch>();
  FIND_DATA entry;
  // A name without wildcards is looked up directly first, so the exact spelling leads the results
  // and is found even in a folder that cannot be listed.
  if (literal && FillFindData(folder, namePattern, &entry)) search->matches.push_back(entry);

  std::vector<std::string> names;
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (const dirent* e = ::readdir(dir)) {
      const std::string name = e->d_name;
      // The exact name is already in the matches and must not appear twice. The scan still runs
      // for literal names to find other spellings: "Readme.txt" also finds "README.TXT".
      if (name == "." || name == ".." || (literal && name == namePattern)) continue;
      if (WildcardMatch(wildcard, PathText(name))) names.push_back(name);
    }
    ::closedir(dir);
  } else if (search->matches.empty()) {
    // Reached only when the folder cannot be opened and the direct lookup found nothing.
    SetLastError(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(errno));
    return nullptr;
  }
  // readdir gives names in no fixed order; sorting makes the result repeatable.
  std::sort(names.begin(), names.end());
  for (const std::string& name : names)
    if (FillFindData(folder, name, &entry)) search->matches.push_back(entry);

  // This may happen although names matched, since FillFindData drops entries it cannot describe.
  if (search->matches.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  *data = search->matches[0];
  search->next = 1;
  // Ownership passes to the caller, who must give the handle to FindClose.
  return search.release();
}

BOOL FindNextFile(HFIND search, FIND_DATA* data) {
  if (!search || !data) return Fail(ERROR_INVALID_HANDLE);
  // The normal end of a search is also a false return; ERROR_NO_MORE_FILES is what tells it from a
  // bad handle, and *data keeps its old contents.
  if (search->next >= search->matches.size()) return Fail(ERROR_NO_MORE_FILES);
  *data = search->matches[search->next++];
  return true;
}

// Frees the stored matches, so the handle must not be used or closed again. Records already copied
// out to the caller stay valid.
BOOL FindClose(HFIND search) {
  if (!search) return Fail(ERROR_INVALID_HANDLE);
  delete search;
  return true;
}

}  // namespace os
