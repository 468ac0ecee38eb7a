// Resources of modules: lookup by type and id in the table read from the
// module's file, string resources, bitmaps and version information.

#include "sys/resources.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "gdi/gdi.h"
#include "sys/error.h"
#include "sys/internal.h"
#include "sys/library.h"

namespace os {

using namespace sys;

namespace {

constexpr std::size_t kMaxVersionText = 64 * 1024;

bool KeyMatches(const ResourceKey& key, std::uint32_t number, const std::u16string& name) {
  if (key.IsNumber()) return number == key.Number();
  return number == 0 && !key.Name().empty() && EqualsIgnoringAsciiCase(name, key.Name());
}

const ResourceTable* TableOf(HMODULE module, HRSRC resource) {
  const ResourceTable* table = ModuleResources(module);
  if (!table || !resource) return nullptr;
  const auto* first = table->entries.data();
  if (resource < first || resource >= first + table->entries.size()) return nullptr;
  return table;
}

// "1.2.3.4" into four 16-bit parts; false for anything else.
bool ParseVersion(std::string_view text, WORD out[4]) {
  std::size_t pos = 0;
  for (int i = 0; i < 4; ++i) {
    std::uint32_t value = 0;
    std::size_t digits = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && digits < 6) {
      value = value * 10 + static_cast<std::uint32_t>(text[pos++] - '0');
      ++digits;
    }
    if (digits == 0 || value > 0xFFFF) return false;
    out[i] = static_cast<WORD>(value);
    if (i < 3) {
      if (pos >= text.size() || text[pos] != '.') return false;
      ++pos;
    }
  }
  return pos == text.size();
}

bool ParseVersionText(std::span<const std::uint8_t> bytes, VersionInfo* info) {
  if (bytes.empty() || bytes.size() > kMaxVersionText) return false;
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  VersionInfo v;
  bool haveFile = false;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    const std::string_view key = line.substr(0, eq), value = line.substr(eq + 1);
    if (key == "FileVersion") {
      if (!ParseVersion(value, v.fileVersion)) return false;
      haveFile = true;
    } else if (key == "ProductVersion") {
      if (!ParseVersion(value, v.productVersion)) return false;
    } else if (key == "CompanyName") {
      v.companyName = FromUtf8(value);
    } else if (key == "LegalCopyright") {
      v.legalCopyright = FromUtf8(value);
    } else if (key == "FileDescription") {
      v.fileDescription = FromUtf8(value);
    } else if (key == "ProductName") {
      v.productName = FromUtf8(value);
    }
  }
  if (!haveFile) return false;
  if (info) *info = std::move(v);
  return true;
}

}  // namespace

ResourceKey::ResourceKey(const char16_t* name) {
  if (!name) return;
  std::u16string_view n(name);
  if (n.size() > 1 && n[0] == u'#') {
    std::uint32_t value = 0;
    for (std::size_t i = 1; i < n.size() && value <= 0xFFFF; ++i) {
      if (n[i] < u'0' || n[i] > u'9') {
        value = 0;
        break;
      }
      value = value * 10 + static_cast<std::uint32_t>(n[i] - u'0');
    }
    if (value >= 1 && value <= 0xFFFF) {
      number_ = value;
      return;
    }
  }
  name_ = n;
}

HRSRC FindResource(HMODULE module, ResourceKey name, ResourceKey type) {
  const ResourceTable* table = ModuleResources(module);
  if (!table) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  bool typeFound = false;
  for (const ResourceEntry& e : table->entries) {
    if (!KeyMatches(type, e.typeNumber, e.typeName)) continue;
    typeFound = true;
    if (KeyMatches(name, e.idNumber, e.idName)) return &e;
  }
  SetLastError(typeFound ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND);
  return nullptr;
}

DWORD SizeofResource(HMODULE module, HRSRC resource) {
  return TableOf(module, resource) ? static_cast<DWORD>(resource->size) : 0;
}

const void* LoadResource(HMODULE module, HRSRC resource) {
  const ResourceTable* table = TableOf(module, resource);
  if (!table) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return nullptr;
  }
  return table->bytes.data() + resource->offset;
}

std::span<const std::uint8_t> FindResourceBytes(HMODULE module, ResourceKey name, ResourceKey type) {
  const HRSRC r = FindResource(module, std::move(name), std::move(type));
  if (!r) return {};
  const auto* data = static_cast<const std::uint8_t*>(LoadResource(module, r));
  return data ? std::span<const std::uint8_t>(data, r->size) : std::span<const std::uint8_t>();
}

int LoadString(HINSTANCE instance, UINT id, char16_t* buffer, int maxCount) {
  if (!buffer || maxCount <= 0) return 0;
  buffer[0] = 0;
  const std::span<const std::uint8_t> bytes = FindResourceBytes(instance, static_cast<int>(id), RT_STRING);
  if (bytes.empty()) return 0;
  const std::u16string text = FromUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  const std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(maxCount) - 1);
  std::copy_n(text.begin(), n, buffer);
  buffer[n] = 0;
  return static_cast<int>(n);
}

HBITMAP LoadBitmap(HINSTANCE instance, ResourceKey name) {
  const std::span<const std::uint8_t> bytes = FindResourceBytes(instance, std::move(name), RT_BITMAP);
  return BitmapFromPackedDib(bytes.data(), bytes.size());
}

bool GetModuleVersionInfo(HMODULE module, VersionInfo* info) {
  return ParseVersionText(FindResourceBytes(module, 1, RT_VERSION), info);
}

bool GetFileVersionInfo(const char16_t* path, VersionInfo* info) {
  const HMODULE module = LoadLibraryEx(path, LOAD_LIBRARY_AS_DATAFILE);
  if (!module) return false;
  const bool ok = GetModuleVersionInfo(module, info);
  FreeLibrary(module);
  return ok;
}

}  // namespace os
