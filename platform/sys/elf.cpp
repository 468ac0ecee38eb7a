// The reader of embedded resources: finds the ".ferro_res" section in a
// 64-bit little-endian ELF file and splits it into entries (the layout is in
// cmake/Resources.cmake). Files are outside input: every offset and count is
// checked against what the file holds.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "sys/internal.h"

namespace os::sys {

namespace {

constexpr std::size_t kElfHeaderSize = 64;
constexpr std::size_t kSectionHeaderSize = 64;
constexpr std::uint64_t kMaxSections = 1 << 16;
constexpr std::uint64_t kMaxNameTable = 16 << 20;
constexpr std::uint32_t kSectionNoBits = 8;
constexpr char kSectionName[] = ".ferro_res";
constexpr std::size_t kEntryHeaderSize = 32;

std::uint16_t Le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t Le32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
}
std::uint64_t Le64(const std::uint8_t* p) { return Le32(p) | (std::uint64_t{Le32(p + 4)} << 32); }

bool Within(std::uint64_t offset, std::uint64_t size, std::uint64_t total) {
  return offset <= total && size <= total - offset;
}

class File {
 public:
  explicit File(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
  ~File() {
    if (fd_ >= 0) ::close(fd_);
  }
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

std::u16string Ascii(const std::uint8_t* p, std::size_t n) {
  std::u16string s;
  for (std::size_t i = 0; i < n; ++i) s += static_cast<char16_t>(p[i]);
  return s;
}

}  // namespace

std::vector<ResourceEntry> ParseResourceEntries(const std::uint8_t* bytes, std::size_t size) {
  std::vector<ResourceEntry> entries;
  std::size_t pos = 0;
  while (size - pos >= kEntryHeaderSize) {
    const std::uint8_t* e = bytes + pos;
    if (std::memcmp(e, "FRES", 4) != 0) {
      // Padding the linker may leave between the pieces of the section.
      static constexpr std::uint8_t kZero[8] = {};
      if (std::memcmp(e, kZero, 8) != 0) break;
      pos += 8;
      continue;
    }
    const std::uint32_t entrySize = Le32(e + 4);
    const std::uint16_t typeLength = Le16(e + 16), idLength = Le16(e + 18);
    const std::uint32_t dataSize = Le32(e + 20), dataOffset = Le32(e + 24);
    const std::uint64_t namesEnd = kEntryHeaderSize + std::uint64_t{typeLength} + idLength;
    if (entrySize < kEntryHeaderSize || entrySize % 8 != 0 || entrySize > size - pos) break;
    if (namesEnd > dataOffset || std::uint64_t{dataOffset} + dataSize > entrySize) break;
    ResourceEntry r;
    r.typeNumber = Le32(e + 8);
    r.idNumber = Le32(e + 12);
    if (r.typeNumber > 0xFFFF || r.idNumber > 0xFFFF) break;
    if ((r.typeNumber == 0 && typeLength == 0) || (r.idNumber == 0 && idLength == 0)) break;
    if (r.typeNumber == 0) r.typeName = Ascii(e + kEntryHeaderSize, typeLength);
    if (r.idNumber == 0) r.idName = Ascii(e + kEntryHeaderSize + typeLength, idLength);
    r.offset = pos + dataOffset;
    r.size = dataSize;
    entries.push_back(std::move(r));
    pos += entrySize;
  }
  return entries;
}

std::optional<ResourceTable> ReadResourceSection(const std::string& nativePath) {
  File file(nativePath);
  if (file.fd() < 0) return std::nullopt;
  struct stat st {};
  if (::fstat(file.fd(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  const auto fileSize = static_cast<std::uint64_t>(st.st_size);

  std::uint8_t h[kElfHeaderSize];
  if (fileSize < kElfHeaderSize || !ReadFileRange(file.fd(), 0, h, sizeof h)) return std::nullopt;
  if (std::memcmp(h, "\x7f" "ELF", 4) != 0 || h[4] != 2 || h[5] != 1) return std::nullopt;
  const std::uint64_t sectionsAt = Le64(h + 0x28);
  const std::uint16_t entrySize = Le16(h + 0x3A);
  std::uint64_t count = Le16(h + 0x3C);
  std::uint32_t namesIndex = Le16(h + 0x3E);
  ResourceTable table;
  if (sectionsAt == 0) return table;
  if (entrySize < kSectionHeaderSize) return std::nullopt;

  std::uint8_t first[kSectionHeaderSize];
  if (!Within(sectionsAt, entrySize, fileSize) || !ReadFileRange(file.fd(), sectionsAt, first, sizeof first))
    return std::nullopt;
  if (count == 0) count = Le64(first + 0x20);  // more sections than the header's field holds
  if (namesIndex == 0xFFFF) namesIndex = Le32(first + 0x28);
  if (count == 0 || count > kMaxSections || !Within(sectionsAt, count * entrySize, fileSize) ||
      namesIndex >= count)
    return std::nullopt;

  std::vector<std::uint8_t> headers(count * entrySize);
  if (!ReadFileRange(file.fd(), sectionsAt, headers.data(), headers.size())) return std::nullopt;
  const std::uint8_t* names = headers.data() + std::uint64_t{namesIndex} * entrySize;
  const std::uint64_t namesAt = Le64(names + 0x18), namesSize = Le64(names + 0x20);
  if (namesSize > kMaxNameTable || !Within(namesAt, namesSize, fileSize)) return std::nullopt;
  std::vector<std::uint8_t> nameTable(namesSize);
  if (namesSize && !ReadFileRange(file.fd(), namesAt, nameTable.data(), nameTable.size())) return std::nullopt;

  for (std::uint64_t i = 0; i < count; ++i) {
    const std::uint8_t* s = headers.data() + i * entrySize;
    const std::uint32_t nameAt = Le32(s);
    if (nameAt >= namesSize || namesSize - nameAt < sizeof kSectionName ||
        std::memcmp(nameTable.data() + nameAt, kSectionName, sizeof kSectionName) != 0)
      continue;
    if (Le32(s + 4) == kSectionNoBits) continue;
    const std::uint64_t at = Le64(s + 0x18), size = Le64(s + 0x20);
    if (!Within(at, size, fileSize) || size > kMaxResourceSection - table.bytes.size()) return std::nullopt;
    const std::size_t start = table.bytes.size();
    table.bytes.resize(start + size + (8 - size % 8) % 8);
    if (size && !ReadFileRange(file.fd(), at, table.bytes.data() + start, size)) return std::nullopt;
  }
  table.entries = ParseResourceEntries(table.bytes.data(), table.bytes.size());
  return table;
}

}  // namespace os::sys
