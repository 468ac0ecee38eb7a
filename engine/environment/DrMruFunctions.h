// The exported functions of the recent-files list. None touches the error
// code.
#pragma once

#include <cstdint>

#include "core/types.h"

#define DR_MRU_EXPORT extern "C" __attribute__((visibility("default")))

// Always 1 for a name; 0 for a null or empty one.
DR_MRU_EXPORT int32_t drMru_AddFile(const char16_t* fileName, int32_t flag);
// Writes to the path of the last load; the argument is not used.
DR_MRU_EXPORT int32_t drMru_Save(const char16_t* fileName);
DR_MRU_EXPORT int32_t drMru_Load(const char16_t* fileName);
DR_MRU_EXPORT int32_t drMru_EnableFileExt(const char16_t* ext);
DR_MRU_EXPORT int32_t drMru_SetViewRect(const char16_t* fileName, double x1, double y1, double x2, double y2);
DR_MRU_EXPORT int32_t drMru_GetViewRect(const char16_t* fileName, double* x1, double* y1, double* x2, double* y2);
DR_MRU_EXPORT int32_t drMru_HasImage(const char16_t* fileName);
DR_MRU_EXPORT int32_t drMru_SetImage(const char16_t* fileName, const void* bytes, int32_t size);
// Runs the recent-files dialog and copies the chosen path into buffer
// (capacity units with the terminator); 0 and an empty buffer when nothing
// was chosen or the path does not fit.
DR_MRU_EXPORT int32_t drMru_Dialog(os::HWND parent, int32_t unused, char16_t* buffer, int32_t capacity);
