// Checks of packed DIBs (bitmap resources and clipboard pictures) before
// their bits go to the device contexts, which trust what a header says.

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/surface.h"
#include "gdi/dibtable.h"
#include "gdi/gdi.h"
#include "sys/internal.h"

namespace os::sys {

namespace {
// A bitmap file puts this header before the packed DIB; resources and clipboard blocks start
// directly with the DIB.
constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kMaxHeaderSize = 1024;

// Assembled byte by byte, so the pointer needs no alignment.
std::uint32_t Le32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
}
std::uint16_t Le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
}  // namespace

// The offsets in the result count from `data`, including a file header if there is one, so
// BitmapFromPackedDib can add them to the same pointer.
std::optional<PackedDib> CheckPackedDib(const std::uint8_t* data, std::size_t size) {
  if (!data) return std::nullopt;
  std::size_t at = 0;
  std::uint64_t fileBitsOffset = 0;
  if (size >= kFileHeaderSize && data[0] == 'B' && data[1] == 'M') {
    at = kFileHeaderSize;
    fileBitsOffset = Le32(data + 10);
  }
  // The subtraction cannot wrap: `at` is 14 only when the block holds at least 14 bytes.
  if (size - at < sizeof(BITMAPINFOHEADER)) return std::nullopt;
  const std::uint8_t* h = data + at;
  const std::uint32_t headerSize = Le32(h);
  const auto width = static_cast<std::int32_t>(Le32(h + 4));
  const auto height = static_cast<std::int32_t>(Le32(h + 8));
  const std::uint16_t bitCount = Le16(h + 14);
  const std::uint32_t compression = Le32(h + 16);
  if (headerSize < sizeof(BITMAPINFOHEADER) || headerSize > kMaxHeaderSize) return std::nullopt;
  // A negative height marks rows stored top-down and is accepted. INT32_MIN has no positive
  // counterpart, so it must go before std::abs is called below.
  if (width <= 0 || height == 0 || height == INT32_MIN) return std::nullopt;
  if (!Surface::SizeAllowed(width, std::abs(height))) return std::nullopt;

  switch (bitCount) {
    case 1: case 4: case 8: case 24:
      if (compression != BI_RGB) return std::nullopt;
      break;
    case 16: case 32:
      if (compression != BI_RGB && compression != BI_BITFIELDS) return std::nullopt;
      break;
    default:
      return std::nullopt;
  }
  BITMAPINFOHEADER header;
  std::memcpy(&header, h, sizeof header);
  const std::uint64_t tableBytes = GetDibColorTable(header).Bytes();
  std::uint64_t bitsOffset = at + std::uint64_t{headerSize} + tableBytes;
  // A file may leave a gap between its colour table and its bits. With a 40-byte header and a
  // 1024-byte table the earliest place is 14 + 40 + 1024 = 1078; a stated offset below that or
  // past the end is ignored and 1078 is used.
  if (at && fileBitsOffset >= bitsOffset && fileBitsOffset <= size) bitsOffset = fileBitsOffset;
  const std::uint64_t bitsSize =
      static_cast<std::uint64_t>(Surface::StrideFor(width, bitCount)) * static_cast<std::uint64_t>(std::abs(height));
  // The first test keeps the subtraction in the second from wrapping.
  if (bitsOffset > size || bitsSize > size - bitsOffset) return std::nullopt;
  return PackedDib{at, static_cast<std::size_t>(bitsOffset), static_cast<std::size_t>(bitsSize)};
}

HBITMAP BitmapFromPackedDib(const std::uint8_t* data, std::size_t size) {
  const std::optional<PackedDib> dib = CheckPackedDib(data, size);
  if (!dib) return nullptr;
  // Aligned copies: the block may place the header at any byte.
  struct {
    BITMAPINFOHEADER header;
    RGBQUAD colors[256];
  } info{};
  std::memcpy(&info.header, data + dib->headerOffset, sizeof info.header);
  // Uses the source's own header size, which may exceed 40 bytes, so it must be read before biSize
  // is overwritten below.
  const std::size_t tableAt = dib->headerOffset + info.header.biSize;
  // Limited to the 256 entries of `colors`; the copy below also stops where the bits begin, and
  // entries not copied stay zero.
  const std::size_t tableBytes = std::min<std::size_t>(GetDibColorTable(info.header).Bytes(), sizeof info.colors);
  if (tableAt < dib->bitsOffset)
    std::memcpy(info.colors, data + tableAt, std::min(dib->bitsOffset - tableAt, tableBytes));
  // The table in `info` follows a plain header directly, so biSize has to say so; the larger
  // source size would place the colours further on.
  info.header.biSize = sizeof(BITMAPINFOHEADER);
  const std::vector<std::uint8_t> bits(data + dib->bitsOffset, data + dib->bitsOffset + dib->bitsSize);
  return CreateDIBitmap(nullptr, &info.header, CBM_INIT, bits.data(), reinterpret_cast<const BITMAPINFO*>(&info),
                        DIB_RGB_COLORS);
}

}  // namespace os::sys
