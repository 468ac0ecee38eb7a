// Internal to the system services: path and text conversions at the
// operating-system boundary, the module table shared by the library loader
// and the resource reader, and the packed-DIB checks of the bitmap readers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/types.h"

namespace os::sys {

// UTF-16 and UTF-8 (malformed input becomes U+FFFD).
std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view text);

// An engine path as a file-system path: UTF-8 with '/' separators; and a
// file-system path as a path text. A name that is no UTF-8 keeps its bytes
// both ways (support/PathBytes.h).
std::string NativePath(const char16_t* path);
std::u16string PathText(std::string_view native);
bool EqualsIgnoringAsciiCase(std::u16string_view a, std::u16string_view b);
char16_t AsciiLower(char16_t c);

// Reads up to `size` bytes at `offset` of a file; false when the file is
// shorter or cannot be read.
bool ReadFileRange(int fd, std::uint64_t offset, void* out, std::size_t size);

// ---- embedded resources -------------------------------------------------------

struct ResourceEntry {
  std::uint32_t typeNumber = 0;
  std::uint32_t idNumber = 0;
  std::u16string typeName;  // when typeNumber is 0
  std::u16string idName;    // when idNumber is 0
  std::size_t offset = 0;   // into ResourceTable::bytes
  std::size_t size = 0;
};

struct ResourceTable {
  std::vector<std::uint8_t> bytes;  // the resource section as read from the file
  std::vector<ResourceEntry> entries;
};

// The named limit of a resource section the reader accepts.
inline constexpr std::uint64_t kMaxResourceSection = std::uint64_t{512} << 20;

// Reads the resource section of an ELF file. An empty table when the file has
// none; nullopt when the file is not a 64-bit little-endian ELF file or its
// headers contradict its size.
std::optional<ResourceTable> ReadResourceSection(const std::string& nativePath);
// The same from an open regular file (also an in-memory one).
std::optional<ResourceTable> ReadResourceSection(int fd);
// The bytes (at most maxBytes) of the exported data object `name` of an ELF
// library, read from its dynamic symbol table and the section that holds the
// object; nullopt when the file has no such object or its bytes are not in
// the file.
std::optional<std::string> ReadExportedObject(const std::string& nativePath, std::string_view name,
                                              std::size_t maxBytes);
// Parses the entries of a section; stops at the first malformed entry.
std::vector<ResourceEntry> ParseResourceEntries(const std::uint8_t* bytes, std::size_t size);

// ---- modules ------------------------------------------------------------------

struct ModuleRecord {
  HMODULE handle = nullptr;
  std::string path;        // native path of the file
  void* dl = nullptr;      // dlopen handle while loaded as code by LoadLibrary
  const void* base = nullptr;  // load address of a code module
  bool dataOnly = false;
  int loads = 0;       // LoadLibrary calls not yet freed
  bool pinned = false;  // known by address (the program, linked libraries): never forgotten
  std::optional<ResourceTable> resources;  // read on first use
};

ModuleRecord* FindModule(HMODULE module);  // null module: the program
const ResourceTable* ModuleResources(HMODULE module);

// ---- packed DIBs ----------------------------------------------------------------

// Where the parts of a packed DIB (header, colour table or masks, bits) lie
// in a block of `size` bytes; nullopt unless the header is one the device
// contexts accept and the block holds every byte the header describes. A
// block that starts with a "BM" file header is accepted as well.
struct PackedDib {
  std::size_t headerOffset = 0;
  std::size_t bitsOffset = 0;
  std::size_t bitsSize = 0;
};
std::optional<PackedDib> CheckPackedDib(const std::uint8_t* data, std::size_t size);
// A 32-bit bitmap of a packed DIB that passes the checks; null otherwise.
HBITMAP BitmapFromPackedDib(const std::uint8_t* data, std::size_t size);

}  // namespace os::sys
