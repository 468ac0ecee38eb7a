// Files and folders: the program's own path, the per-user configuration and
// data folders, file search with wildcards, attributes, times, copying,
// creating folders and deleting files.
//
// Paths are engine paths: UTF-16, '\' and '/' both separate. Results use '/'.
// Every call that fails sets the last error (sys/error.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/types.h"

namespace os {

inline constexpr DWORD MAX_PATH = 260;

inline constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x00000001;
inline constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x00000002;  // names beginning with '.'
inline constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x00000010;
inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x00000080;  // none of the others
inline constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;

// A file time: 100-nanosecond intervals since 1 January 1601 (UTC), the
// 64-bit value that the engine's files store.
using FileTime = std::uint64_t;
FileTime FileTimeFromUnix(std::int64_t seconds, std::int64_t nanoseconds);

// The running program's file (from /proc/self/exe) and its folder, without a
// trailing separator.
std::u16string GetProgramPath();
std::u16string GetProgramFolder();
std::u16string GetCurrentDirectory();

enum class UserFolder {
  Config,  // $XDG_CONFIG_HOME, else ~/.config
  Data,    // $XDG_DATA_HOME, else ~/.local/share
  // The user's documents: XDG_DOCUMENTS_DIR of the user-dirs file in the
  // configuration folder, else ~/Documents when it exists, else $HOME.
  Documents,
};
// The folder (not created); empty when neither the variable (an absolute
// path) nor $HOME is set.
std::u16string GetUserFolder(UserFolder folder);

// INVALID_FILE_ATTRIBUTES when the path does not exist.
DWORD GetFileAttributes(const char16_t* path);
// Creates one folder; fails when it exists (ERROR_ALREADY_EXISTS) or its
// parent does not (ERROR_PATH_NOT_FOUND).
BOOL CreateDirectory(const char16_t* path);
BOOL DeleteFile(const char16_t* path);
// Copies a file with its contents and permissions; with failIfExists an
// existing target fails (ERROR_FILE_EXISTS).
BOOL CopyFile(const char16_t* from, const char16_t* to, BOOL failIfExists);

struct FileTimes {
  FileTime creation = 0;  // the birth time where the file system keeps one, else the last write
  FileTime lastAccess = 0;
  FileTime lastWrite = 0;
};
BOOL GetFileTimes(const char16_t* path, FileTimes* times);

// File search. The pattern is a folder (taken literally) and a name in which
// '*' matches any run of characters and '?' one character; names compare
// ignoring ASCII case, so "*.LIN" finds "acad.lin". A name without wildcards
// finds the file of that name in any case, the exact spelling first. The
// entries "." and ".." are not listed.
struct FIND_DATA {
  DWORD dwFileAttributes = 0;
  FileTime ftCreationTime = 0;
  FileTime ftLastAccessTime = 0;
  FileTime ftLastWriteTime = 0;
  std::uint64_t nFileSize = 0;
  char16_t cFileName[MAX_PATH] = {};  // names that do not fit are skipped
};

struct FindSearch;
using HFIND = FindSearch*;

// The first match, or null (ERROR_FILE_NOT_FOUND) when nothing matches.
HFIND FindFirstFile(const char16_t* pattern, FIND_DATA* data);
// False (ERROR_NO_MORE_FILES) after the last match.
BOOL FindNextFile(HFIND search, FIND_DATA* data);
BOOL FindClose(HFIND search);

}  // namespace os
