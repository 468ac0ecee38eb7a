// Embedded resources of modules: binary resources by type and id, string
// resources, bitmaps and version information. Resources are placed into a
// library or program by the build (cmake/Resources.cmake: ferro_add_resource,
// ferro_add_string_resource, ferro_add_version_resource) and read from the
// module's file, also for modules loaded as data only. A null module is the
// program.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "core/types.h"

namespace os {

inline constexpr UINT RT_CURSOR = 1;
inline constexpr UINT RT_BITMAP = 2;
inline constexpr UINT RT_ICON = 3;
inline constexpr UINT RT_MENU = 4;
inline constexpr UINT RT_DIALOG = 5;
inline constexpr UINT RT_STRING = 6;
inline constexpr UINT RT_RCDATA = 10;
inline constexpr UINT RT_VERSION = 16;

// A resource type or id: a number (1..65535) or a name, compared ignoring
// ASCII case; the name "#123" is the number 123, as in resource scripts.
class ResourceKey {
 public:
  ResourceKey(int number) : number_(number > 0 && number <= 0xFFFF ? static_cast<std::uint32_t>(number) : 0) {}
  ResourceKey(const char16_t* name);
  bool IsNumber() const { return number_ != 0; }
  std::uint32_t Number() const { return number_; }
  const std::u16string& Name() const { return name_; }

 private:
  std::uint32_t number_ = 0;
  std::u16string name_;
};

namespace sys {
struct ResourceEntry;
}
using HRSRC = const sys::ResourceEntry*;

// Null (ERROR_RESOURCE_TYPE_NOT_FOUND, ERROR_RESOURCE_NAME_NOT_FOUND) when the
// module holds no such resource.
HRSRC FindResource(HMODULE module, ResourceKey name, ResourceKey type);
DWORD SizeofResource(HMODULE module, HRSRC resource);
// The resource's bytes, valid while the module stays loaded.
const void* LoadResource(HMODULE module, HRSRC resource);
// FindResource and LoadResource together; empty when there is none.
std::span<const std::uint8_t> FindResourceBytes(HMODULE module, ResourceKey name, ResourceKey type);

// String resource `id` (UTF-8 in the module) as UTF-16, cut to maxCount - 1
// units and terminated; returns the units copied, 0 when there is none.
int LoadString(HINSTANCE instance, UINT id, char16_t* buffer, int maxCount);
// A bitmap resource (a BMP file or a packed DIB, 1 to 32 bits per pixel) as a
// 32-bit bitmap; null when it is missing or malformed.
HBITMAP LoadBitmap(HINSTANCE instance, ResourceKey name);

// The version information of a module: file and product versions as four
// 16-bit parts each (major first) and the texts that stand beside them.
struct VersionInfo {
  WORD fileVersion[4] = {};
  WORD productVersion[4] = {};
  std::u16string companyName;
  std::u16string legalCopyright;
  std::u16string fileDescription;
  std::u16string productName;
  // The two 32-bit words of the file version: major << 16 | minor, build << 16 | revision.
  DWORD FileVersionMS() const { return (DWORD{fileVersion[0]} << 16) | fileVersion[1]; }
  DWORD FileVersionLS() const { return (DWORD{fileVersion[2]} << 16) | fileVersion[3]; }
};
// False when the module has no version resource or it is malformed.
bool GetModuleVersionInfo(HMODULE module, VersionInfo* info);
// The same for a library file, read as data (no code is loaded).
bool GetFileVersionInfo(const char16_t* path, VersionInfo* info);

}  // namespace os
