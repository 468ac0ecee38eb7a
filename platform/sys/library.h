// Dynamic libraries and modules. The engine names libraries as on Windows;
// MapLibraryName turns those names into Linux file names:
//   "NCSEcw.dll"          -> "libNCSEcw.so"
//   "Plugin_Dxf.dll"      -> "Plugin_Dxf.so"   (plug-ins keep their name)
//   "hhctrl.ocx"          -> "libhhctrl.so"
//   "%s\tisgrabber.dll"   -> "<folder>/libtisgrabber.so"
//   "libz.so.1", "x.so"   -> unchanged
// A name without a folder is looked for in the program's folder first, then
// along the system's library search path.
//
// Module handles are identities that are never reused. The program and the
// libraries it was linked with are modules too (GetModuleHandle,
// GetModuleHandleFromAddress); their resources are read from their files.
// Failures set the last error: ERROR_MOD_NOT_FOUND for a library that is
// missing or cannot be loaded, ERROR_PROC_NOT_FOUND for a missing function,
// ERROR_BAD_EXE_FORMAT for a data file that is not a library.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/types.h"

namespace os {

using FARPROC = void (*)();

// LoadLibraryEx flags: read the library's resources only; no code is loaded
// or run, and GetProcAddress fails.
inline constexpr DWORD LOAD_LIBRARY_AS_DATAFILE = 0x00000002;
inline constexpr DWORD LOAD_LIBRARY_AS_IMAGE_RESOURCE = 0x00000020;

std::u16string MapLibraryName(std::u16string_view name);

HMODULE LoadLibrary(const char16_t* name);
HMODULE LoadLibraryEx(const char16_t* name, DWORD flags);
// A data-only module (as LOAD_LIBRARY_AS_DATAFILE) from the bytes of a
// library file held in memory, such as a resource module deciphered at
// start-up; nothing is written to disk. `name` is the file name the module
// reports (GetModuleFileName). Null with ERROR_BAD_EXE_FORMAT when the bytes
// are no library, ERROR_INVALID_PARAMETER for no bytes.
HMODULE LoadLibraryFromBytes(std::span<const std::uint8_t> bytes, const char16_t* name);
// Each successful load is freed once; the module goes at its last free.
BOOL FreeLibrary(HMODULE module);
FARPROC GetProcAddress(HMODULE module, const char* name);

template <class Function>
Function GetProcAddressAs(HMODULE module, const char* name) {
  return reinterpret_cast<Function>(GetProcAddress(module, name));
}

// Null: the program. A name: a module loaded by LoadLibrary whose file name
// equals the mapped name (ignoring ASCII case).
HMODULE GetModuleHandle(const char16_t* name);
// The module (program or shared library) whose code or data holds the address.
HMODULE GetModuleHandleFromAddress(const void* address);
// The module's file path, cut to size - 1 units; returns the units written
// (size when cut, with ERROR_INSUFFICIENT_BUFFER), 0 for an unknown module.
DWORD GetModuleFileName(HMODULE module, char16_t* buffer, DWORD size);
std::u16string GetModuleFilePath(HMODULE module);

// The bytes of an exported data object of a library file (at most maxBytes),
// read from the file's dynamic symbol table without loading it, so none of
// the library's code runs. False when there is no such object
// (ERROR_PROC_NOT_FOUND) or the file is no readable library
// (ERROR_BAD_EXE_FORMAT).
bool ReadLibraryData(const char16_t* path, const char* name, std::string* out, std::size_t maxBytes);

// A library bound for one feature: opened by name, functions looked up by
// name, closed with the object. A missing library or function leaves the
// object usable for the functions that were found; the caller disables what
// needs the others.
class DynamicLibrary {
 public:
  DynamicLibrary() = default;
  explicit DynamicLibrary(std::u16string_view name) { Open(name); }
  ~DynamicLibrary() { Close(); }
  DynamicLibrary(DynamicLibrary&& other) noexcept;
  DynamicLibrary& operator=(DynamicLibrary&& other) noexcept;
  DynamicLibrary(const DynamicLibrary&) = delete;
  DynamicLibrary& operator=(const DynamicLibrary&) = delete;

  bool Open(std::u16string_view name);
  void Close();
  bool IsOpen() const { return module_ != nullptr; }
  HMODULE Module() const { return module_; }

  // Null when the library is not open or lacks the function; the name is
  // then added to Missing().
  template <class Function>
  Function Bind(const char* name) {
    return reinterpret_cast<Function>(Find(name));
  }
  FARPROC Find(const char* name);
  const std::vector<std::string>& Missing() const { return missing_; }

 private:
  HMODULE module_ = nullptr;
  std::vector<std::string> missing_;
};

}  // namespace os
