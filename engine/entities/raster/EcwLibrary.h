// The run-time binding of the ECW reader library, which opens ECW and
// JPEG 2000 files and delivers a window of cells at a requested output size
// as BGR lines. The library is opened by name and its five functions are
// looked up by name; ECW images are usable only when all five were found.
#pragma once

#include <cstdint>

// The file information record the library hands out.
struct EcwFileInfo {
    uint32_t sizeX = 0;  // columns
    uint32_t sizeY = 0;  // rows
    uint16_t bands = 0;
    uint16_t compressionRate = 0;
    int32_t cellSizeUnits = 0;
    double cellIncrementX = 0.0;
    double cellIncrementY = 0.0;
    double originX = 0.0;
    double originY = 0.0;
    const char* datum = nullptr;       // 8-bit texts, may be null
    const char* projection = nullptr;
};

// The library's functions; 0 answers success.
// The fourth argument is the caller's, handed to the library unchanged.
using EcwOpenFileViewFn = int32_t (*)(const char16_t* path, void** view, void* refreshCallback, void* extra);
using EcwCloseFileViewFn = int32_t (*)(void* view, int32_t freeCachedFile);
using EcwGetViewFileInfoFn = int32_t (*)(void* view, EcwFileInfo** info);
using EcwSetFileViewFn = int32_t (*)(void* view, uint32_t bandCount, const uint32_t* bands, uint32_t firstColumn,
                                     uint32_t firstRow, uint32_t lastColumn, uint32_t lastRow, uint32_t width,
                                     uint32_t height);
using EcwReadViewLineBgrFn = int32_t (*)(void* view, uint8_t* line);

struct EcwBinding {
    void* handle = nullptr;
    EcwOpenFileViewFn openFileView = nullptr;
    EcwCloseFileViewFn closeFileView = nullptr;
    EcwGetViewFileInfoFn getViewFileInfo = nullptr;
    EcwSetFileViewFn setFileView = nullptr;
    EcwReadViewLineBgrFn readViewLineBgr = nullptr;
    bool usable = false;
};

// The library's file name in the engine's folder.
inline constexpr const char* kEcwLibraryName = "libNCSEcw.so";

// Unless a library is already held: opens it (a failed open shows nothing)
// and looks the five functions up; at the first one missing the message
// "Can't find function '...'" is shown and the binding stays unusable
// (the library stays open). True when usable.
bool BindEcwLibrary(const char* path);
// The library of kEcwLibraryName in folder (UTF-8).
bool BindEcwLibraryInFolder(const char* folder);
// Closes the library and clears the usable flag.
void UnbindEcwLibrary();
const EcwBinding& GetEcwBinding();
bool IsEcwUsable();

// The text of the command's message when ECW is not usable (ECW_NOINIT).
const char16_t* EcwNotSupportedText();
