// File helpers of the engine's loaders: finding a file along the engine's
// search path and reading a file's last-write time.
//
// Paths are engine paths ('\' and '/' both separate); the paths these helpers
// build use '/'. File names are matched ignoring ASCII case, so a name finds
// the file however the file system spells it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "support/IoFile.h"

// Where FindFileInSearchPath found a file.
enum FileSearchPlace : int {
    kFileNotFound = -1,
    kFoundAsGiven = 0,
    kFoundInCurrentFolder = 1,
    kFoundInProgramFolder = 2,
    kFoundInWindowsFolder = 3,  // there is none on Linux: never answered
    kFoundInSystemFolder = 4,   // likewise
    kFoundInExtraFolder = 5,
    kFoundInProgramSubfolder = 6,
    kFoundOnPath = 7,
};

// The number of PATH characters searched.
constexpr size_t kSearchPathVariableLimit = 510;

// Looks for a file: the name as given (found = its folder and the name as the
// file system spells it, or that bare name when the given name has no
// folder); else the name's file part in the current folder, the program's
// folder, the extra folder (when given and not empty), each subfolder of the
// program's folder (in name order) and each folder of PATH (its first 510
// characters, split at ':'). found (capacity units with the terminator, may
// be null) receives "<folder>/<name>"; a place whose path would not fit is
// passed over. Returns the place, or kFileNotFound with found empty; a null
// or empty name is not found. Folders are not files.
int FindFileInSearchPath(const char16_t* name, char16_t* found, size_t foundCapacity,
                         const char16_t* extraFolder);

// Opens the file for reading and gives its last-write time as a file time
// (100-nanosecond intervals since 1601, UTC). False, time untouched, when it
// cannot be opened or is a folder.
bool GetFileWriteTime(const char16_t* path, uint64_t* time);

// Begins replacing an engine path (support/IoFile.h's FileReplacement, which
// tells the rules): the file the writer fills, as an engine path; empty when
// the file must not be replaced. replacement.Commit puts it in place.
std::u16string BeginReplacement(FileReplacement& replacement, const std::u16string& path);
// The native path forms are support/IoFile.h's.

// MakeFolders and CanMakeFolders of support/IoFile.h for an engine path.
bool MakeFolders(const std::u16string& path);
bool CanMakeFolders(const std::u16string& path);

// The reason of support/IoFile.h's LastFileError as engine text; empty when
// no call failed.
std::u16string LastFileErrorText();
// The line that says a file was not written, and why: 'The file "<path>"
// could not be written.' and LastFileErrorText.
std::u16string FileNotWrittenText(const std::u16string& path);

// support/IoFile.h's NewFilesLike for an engine path: while it lives, the
// files replaced take that file's owner, group and mode (the exports of a
// drawing, its own); an empty path (a drawing not saved yet) changes
// nothing.
class NewFilesLikeFile : public NewFilesLike {
public:
    explicit NewFilesLikeFile(const char16_t* path);
};

// Before a settings file is replaced: one that is there but was not read as
// text (support/IoFile.h's IsDamagedTextFile) is renamed "<path>.bad", so
// what it held is kept.
void SetDamagedSettingsFileAside(const std::u16string& path);

// Whether an engine path names a regular file (IsRegularFile of
// support/IoFile.h).
bool IsRegularFile(const char16_t* path);

// The replacing writer of support/IoFile.h for an engine path:
// OpenReplacementOf opens the temporary file of path, CommitReplacementOf
// closes it and commits it; answers whether path now holds the new file.
bool OpenReplacementOf(const std::u16string& path, IoFile& file, const char* mode = "wb");
bool CommitReplacementOf(const std::u16string& path, IoFile& file, bool written);
