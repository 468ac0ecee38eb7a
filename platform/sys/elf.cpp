// Readers of 64-bit little-endian ELF files: the embedded resources (the
// ".ferro_res" section, split into entries; the layout is in
// cmake/Resources.cmake) and the bytes of an exported data object found in
// the dynamic symbol table. Files are outside input: every offset and count is
// checked against what the file holds.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "sys/internal.h"

namespace os::sys {

namespace {

constexpr std::size_t kElfHeaderSize = 64;
// The smallest entry accepted. A file may state a larger one, and SectionHeaders::At steps by the
// stated size.
constexpr std::size_t kSectionHeaderSize = 64;
constexpr std::uint64_t kMaxSections = 1 << 16;
constexpr std::uint64_t kMaxNameTable = 16 << 20;
// Sections of this type take up memory at run time but hold no bytes in the file, so their offset
// and size must not be used for reading.
constexpr std::uint32_t kSectionNoBits = 8;
// An array, so that sizeof counts the terminator (11 bytes) and a comparison of that length
// matches whole names only.
constexpr char kSectionName[] = ".ferro_res";
constexpr std::size_t kEntryHeaderSize = 32;

std::uint16_t Le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t Le32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
}
std::uint64_t Le64(const std::uint8_t* p) { return Le32(p) | (std::uint64_t{Le32(p + 4)} << 32); }

// Written with a subtraction because offset + size could wrap around 64 bits. With a total of 100,
// offset 90 and size 20 fail as 20 > 10; offset 100 with size 0 passes.
bool Within(std::uint64_t offset, std::uint64_t size, std::uint64_t total) {
  return offset <= total && size <= total - offset;
}

// Owns the descriptor and closes it on every return path. Copies are forbidden since two owners
// would close it twice. A failed open leaves a negative descriptor, which the callers test for.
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

// Entries are read until the first malformed one; those before it are kept and no error is
// reported. The offsets stored count from `bytes`, so they stay usable when the buffer moves.
std::vector<ResourceEntry> ParseResourceEntries(const std::uint8_t* bytes, std::size_t size) {
  std::vector<ResourceEntry> entries;
  std::size_t pos = 0;
  // `pos` cannot pass `size`: a padding step of 8 is taken with at least 32 bytes left, and an
  // entry's size is checked against the rest before it is added.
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
    // The minimum size guarantees that the loop advances; an entry size of 0 would otherwise
    // repeat for ever. Multiples of 8 keep entries in step with the padding skip above.
    if (entrySize < kEntryHeaderSize || entrySize % 8 != 0 || entrySize > size - pos) break;
    // The names must end before the data starts, and the data within the entry. With names of 0
    // and 5 bytes namesEnd is 37; data at 40 of 10 bytes ends at 50, so the entry needs at least
    // 56 bytes.
    if (namesEnd > dataOffset || std::uint64_t{dataOffset} + dataSize > entrySize) break;
    ResourceEntry r;
    r.typeNumber = Le32(e + 8);
    r.idNumber = Le32(e + 12);
    if (r.typeNumber > 0xFFFF || r.idNumber > 0xFFFF) break;
    // A number of 0 means that the type or id is given by name, so an empty name would leave it
    // with no identity.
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

namespace {

// The section headers of a 64-bit little-endian ELF file, checked against the
// file's size.
struct SectionHeaders {
  std::uint64_t fileSize = 0;
  std::vector<std::uint8_t> bytes;  // count * entrySize
  std::uint64_t count = 0;
  std::uint16_t entrySize = 0;
  std::uint32_t namesIndex = 0;
  // The caller must keep i below count; nothing is checked here.
  const std::uint8_t* At(std::uint64_t i) const { return bytes.data() + i * entrySize; }
};

// Nullopt when the file is not such an ELF file or its headers contradict its
// size; a file without section headers gives a count of 0.
std::optional<SectionHeaders> ReadSectionHeaders(int fd) {
  struct stat st {};
  // Only a regular file has a size that can bound the offsets read below.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  SectionHeaders out;
  out.fileSize = static_cast<std::uint64_t>(st.st_size);

  std::uint8_t h[kElfHeaderSize];
  if (out.fileSize < kElfHeaderSize || !ReadFileRange(fd, 0, h, sizeof h)) return std::nullopt;
  // Byte 4 is the ELF class, 2 for 64-bit; byte 5 is the byte order, 1 for little-endian.
  if (std::memcmp(h, "\x7f" "ELF", 4) != 0 || h[4] != 2 || h[5] != 1) return std::nullopt;
  const std::uint64_t sectionsAt = Le64(h + 0x28);
  out.entrySize = Le16(h + 0x3A);
  std::uint64_t count = Le16(h + 0x3C);
  std::uint32_t namesIndex = Le16(h + 0x3E);
  if (sectionsAt == 0) return out;
  if (out.entrySize < kSectionHeaderSize) return std::nullopt;

  std::uint8_t first[kSectionHeaderSize];
  // The first section header is read before the count is settled, because it may itself hold the
  // count and the names index.
  if (!Within(sectionsAt, out.entrySize, out.fileSize) || !ReadFileRange(fd, sectionsAt, first, sizeof first))
    return std::nullopt;
  if (count == 0) count = Le64(first + 0x20);  // more sections than the header's field holds
  // 0xFFFF is ELF's mark for an index too large for the 16-bit field; the link field of the first
  // section header then holds it.
  if (namesIndex == 0xFFFF) namesIndex = Le32(first + 0x28);
  // The cap on count is tested before the multiplication: at most 65536 entries of at most 65535
  // bytes cannot overflow 64 bits. It also bounds the allocation below.
  if (count == 0 || count > kMaxSections || !Within(sectionsAt, count * out.entrySize, out.fileSize) ||
      namesIndex >= count)
    return std::nullopt;

  out.bytes.resize(count * out.entrySize);
  if (!ReadFileRange(fd, sectionsAt, out.bytes.data(), out.bytes.size())) return std::nullopt;
  out.count = count;
  out.namesIndex = namesIndex;
  return out;
}

// The bytes of section `index` (at most `limit`); nullopt when they are not
// all in the file or exceed the limit.
std::optional<std::vector<std::uint8_t>> ReadSection(int fd, const SectionHeaders& s, std::uint64_t index,
                                                     std::uint64_t limit) {
  // `index` must be below s.count; the callers check it.
  const std::uint8_t* h = s.At(index);
  const std::uint64_t at = Le64(h + 0x18), size = Le64(h + 0x20);
  // Both tests come before the vector is made, so a false size in the header cannot cause a huge
  // allocation.
  if (size > limit || !Within(at, size, s.fileSize)) return std::nullopt;
  std::vector<std::uint8_t> bytes(size);
  if (size && !ReadFileRange(fd, at, bytes.data(), bytes.size())) return std::nullopt;
  return bytes;
}

constexpr std::uint32_t kSectionDynamicSymbols = 11;
constexpr std::size_t kSymbolSize = 24;
constexpr std::uint64_t kMaxSymbolTable = std::uint64_t{64} << 20;
constexpr std::uint8_t kSymbolObject = 1;

}  // namespace

std::optional<ResourceTable> ReadResourceSection(const std::string& nativePath) {
  File file(nativePath);
  if (file.fd() < 0) return std::nullopt;
  return ReadResourceSection(file.fd());
}

// Nullopt means that the file could not be read as ELF or contradicts itself; a sound ELF file
// without the section gives an empty table. The descriptor stays open and belongs to the caller.
std::optional<ResourceTable> ReadResourceSection(int fd) {
  std::optional<SectionHeaders> headers = ReadSectionHeaders(fd);
  if (!headers) return std::nullopt;
  ResourceTable table;
  if (headers->count == 0) return table;
  const std::optional<std::vector<std::uint8_t>> nameTable =
      ReadSection(fd, *headers, headers->namesIndex, kMaxNameTable);
  if (!nameTable) return std::nullopt;
  const std::uint64_t namesSize = nameTable->size();

  for (std::uint64_t i = 0; i < headers->count; ++i) {
    const std::uint8_t* s = headers->At(i);
    const std::uint32_t nameAt = Le32(s);
    // The comparison takes in the terminator, so ".ferro_resx" does not match. The two size tests
    // before it keep it inside the name table.
    if (nameAt >= namesSize || namesSize - nameAt < sizeof kSectionName ||
        std::memcmp(nameTable->data() + nameAt, kSectionName, sizeof kSectionName) != 0)
      continue;
    if (Le32(s + 4) == kSectionNoBits) continue;
    const std::uint64_t at = Le64(s + 0x18), size = Le64(s + 0x20);
    // The limit applies to all matching sections together, not to each one.
    if (!Within(at, size, headers->fileSize) || size > kMaxResourceSection - table.bytes.size()) return std::nullopt;
    const std::size_t start = table.bytes.size();
    // Each section is padded with zeros to a multiple of 8 (13 bytes get 3 more, 16 get none), so
    // that the next one starts where the parser's steps of 8 can find it.
    table.bytes.resize(start + size + (8 - size % 8) % 8);
    if (size && !ReadFileRange(fd, at, table.bytes.data() + start, size)) return std::nullopt;
  }
  // Parsed once, after all sections are joined, so each entry's offset is an index into
  // table.bytes.
  table.entries = ParseResourceEntries(table.bytes.data(), table.bytes.size());
  return table;
}

// Finds the symbol by name, turns its address into a file offset through its section, and reads at
// most maxBytes from there. A longer object is cut without notice, so a result of exactly maxBytes
// may be incomplete.
std::optional<std::string> ReadExportedObject(const std::string& nativePath, std::string_view name,
                                              std::size_t maxBytes) {
  File file(nativePath);
  if (file.fd() < 0) return std::nullopt;
  const std::optional<SectionHeaders> headers = ReadSectionHeaders(file.fd());
  if (!headers) return std::nullopt;
  for (std::uint64_t i = 0; i < headers->count; ++i) {
    const std::uint8_t* symtab = headers->At(i);
    if (Le32(symtab + 4) != kSectionDynamicSymbols) continue;
    // The link field of a symbol table's header is the index of the string table that holds its
    // names.
    const std::uint32_t strIndex = Le32(symtab + 0x28);
    if (strIndex >= headers->count) return std::nullopt;
    const auto symbols = ReadSection(file.fd(), *headers, i, kMaxSymbolTable);
    const auto strings = ReadSection(file.fd(), *headers, strIndex, kMaxNameTable);
    if (!symbols || !strings) return std::nullopt;
    for (std::size_t at = 0; symbols->size() - at >= kSymbolSize; at += kSymbolSize) {
      const std::uint8_t* sym = symbols->data() + at;
      const std::uint32_t nameAt = Le32(sym);
      const std::uint16_t section = Le16(sym + 6);
      // The low four bits of the info byte are the symbol type. Section 0 marks a symbol that this
      // file refers to but does not define, so there are no bytes to read.
      if ((sym[4] & 0xF) != kSymbolObject || section == 0 || section >= headers->count) continue;
      if (nameAt >= strings->size() || strings->size() - nameAt < name.size() + 1) continue;
      // The name need not be zero-terminated, so its length is compared first and the table's
      // terminator after it; without that, "abc" would match "abcd".
      if (std::memcmp(strings->data() + nameAt, name.data(), name.size()) != 0 ||
          (*strings)[nameAt + name.size()] != 0)
        continue;
      // The symbol's value is an address; its section says where that lies in the file.
      const std::uint8_t* sh = headers->At(section);
      if (Le32(sh + 4) == kSectionNoBits) return std::nullopt;
      const std::uint64_t address = Le64(sh + 0x10), offset = Le64(sh + 0x18), size = Le64(sh + 0x20);
      const std::uint64_t value = Le64(sym + 8), symbolSize = Le64(sym + 16);
      // The first test must come before value - address, which would otherwise wrap. The object
      // has to lie wholly inside its section, and the section inside the file.
      if (value < address || !Within(value - address, symbolSize, size) ||
          !Within(offset, size, headers->fileSize))
        return std::nullopt;
      std::string bytes(static_cast<std::size_t>(std::min<std::uint64_t>(symbolSize, maxBytes)), '\0');
      // With a section at address 0x4000 and file offset 0x3000, a symbol value of 0x4010 is read
      // from 0x3010.
      if (!bytes.empty() && !ReadFileRange(file.fd(), offset + (value - address), bytes.data(), bytes.size()))
        return std::nullopt;
      return bytes;
    }
    // Only the first dynamic symbol table is searched.
    return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace os::sys
