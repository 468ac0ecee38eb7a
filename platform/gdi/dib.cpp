// Device-independent bitmaps: header checks, reading DIB pixels of every
// depth into surfaces, bitmap creation and the GetDIBits/SetDIBits
// transfers.

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "core/mapped_surface.h"
#include "gdi/dibtable.h"
#include "gdi/internal.h"

namespace os {

using namespace gdi;

// Separates the colours the header declares (`entries`) from those a pixel value can reach
// (`indexed`). A 4-bit header with biClrUsed 40 gives entries 40 and indexed 16; with biClrUsed 0
// both are 16. A 24-bit header with biClrUsed 10 gives entries 10 and indexed 0.
DibColorTable GetDibColorTable(const BITMAPINFOHEADER& h) {
  DibColorTable t;
  const bool palette = h.biBitCount >= 1 && h.biBitCount <= 8;
  const DWORD natural = palette ? DWORD{1} << h.biBitCount : 0;
  t.masks = h.biCompression == BI_BITFIELDS ? 3 : 0;
  t.entries = h.biClrUsed ? std::min<DWORD>(h.biClrUsed, 256) : natural;
  t.indexed = palette ? std::min(t.entries, natural) : 0;
  return t;
}

namespace gdi {

bool DibHeaderValid(const BITMAPINFOHEADER& h) {
  // biSize is later used as the byte offset from the header to the masks or colours, so it is
  // bounded before anything reads past the header.
  if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biSize > 1024) return false;
  // INT32_MIN has no positive counterpart in 32 bits, so it must be refused before std::abs is
  // applied to the height, here and in the callers that rely on this check.
  if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT32_MIN) return false;
  if (!Surface::SizeAllowed(h.biWidth, std::abs(h.biHeight))) return false;
  switch (h.biBitCount) {
    case 1: case 4: case 8: case 24:
      return h.biCompression == BI_RGB;
    case 16: case 32:
      return h.biCompression == BI_RGB || h.biCompression == BI_BITFIELDS;
    default:
      return false;
  }
}

namespace {

// Scales a masked field to 8 bits.
std::uint32_t Channel(std::uint32_t value, std::uint32_t mask) {
  // With an empty mask the loop below would find no set bit to stop at.
  if (!mask) return 0;
  int shift = 0;
  while (!((mask >> shift) & 1)) ++shift;
  const std::uint32_t max = mask >> shift;
  // Scales so that a full field gives 255: with mask 0x7C00 the shift is 10 and max is 31, so a
  // field of 16 becomes 16 * 255 / 31 = 131.
  return ((value & mask) >> shift) * 255 / max;
}

}  // namespace

// Plain 24- and 32-bit pixels go straight to Surface::Wrap with their row order; other depths and
// masked formats are decoded pixel by pixel into a new surface whose row 0 is the top of the
// picture. Null means a missing argument, a refused header or a surface that could not be made.
std::shared_ptr<Surface> DibSurface(const BITMAPINFO* bmi, const void* bits) {
  if (!bmi || !bits) return nullptr;
  const BITMAPINFOHEADER& h = bmi->bmiHeader;
  if (!DibHeaderValid(h)) return nullptr;
  const int w = h.biWidth;
  const int rows = std::abs(h.biHeight);
  const bool bottomUp = h.biHeight > 0;
  if ((h.biBitCount == 24 || h.biBitCount == 32) && h.biCompression == BI_RGB)
    return Surface::Wrap(const_cast<void*>(bits), w, rows, h.biBitCount, bottomUp);

  auto out = Surface::Create(w, rows);
  if (!out) return nullptr;
  // Masks or colours begin biSize bytes in, so headers longer than BITMAPINFOHEADER are stepped
  // over whole.
  const auto* table = reinterpret_cast<const std::uint8_t*>(bmi) + h.biSize;
  const std::int64_t stride = Surface::StrideFor(w, h.biBitCount);
  const auto* base = static_cast<const std::uint8_t*>(bits);
  std::uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};
  if (h.biBitCount == 32) {
    masks[0] = 0xFF0000;
    masks[1] = 0xFF00;
    masks[2] = 0xFF;
  }
  // The stored masks come in the order red, green, blue, which is why masks[0] ends up in bits 16
  // to 23 of each pixel below.
  if (h.biCompression == BI_BITFIELDS) std::memcpy(masks, table, sizeof masks);
  const DWORD entries = GetDibColorTable(h).indexed;
  auto paletteColor = [&](unsigned index) -> std::uint32_t {
    // A pixel may hold an index beyond a shortened colour table; it turns black instead of reading
    // past the table.
    if (index >= entries) return 0;
    const std::uint8_t* q = table + 4 * index;
    return std::uint32_t{q[0]} | (std::uint32_t{q[1]} << 8) | (std::uint32_t{q[2]} << 16);
  };
  for (int y = 0; y < rows; ++y) {
    // Bottom-up images store the lowest row first: with 3 rows, y = 0 reads stored row 2.
    const std::uint8_t* row = base + static_cast<std::ptrdiff_t>(bottomUp ? rows - 1 - y : y) * stride;
    for (int x = 0; x < w; ++x) {
      std::uint32_t px = 0;
      switch (h.biBitCount) {
        // The leftmost pixel is the highest bit of its byte: x = 10 reads byte 1 shifted right by
        // 5.
        case 1: px = paletteColor((row[x >> 3] >> (7 - (x & 7))) & 1); break;
        // Even x takes the high four bits of the byte, odd x the low four.
        case 4: px = paletteColor((row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF); break;
        case 8: px = paletteColor(row[x]); break;
        case 16: {
          const std::uint32_t v = std::uint32_t{row[2 * x]} | (std::uint32_t{row[2 * x + 1]} << 8);
          px = (Channel(v, masks[0]) << 16) | (Channel(v, masks[1]) << 8) | Channel(v, masks[2]);
          break;
        }
        case 32: {
          std::uint32_t v;
          std::memcpy(&v, row + 4 * x, 4);
          px = (Channel(v, masks[0]) << 16) | (Channel(v, masks[1]) << 8) | Channel(v, masks[2]);
          break;
        }
        default: break;
      }
      out->Set(x, y, px);
    }
  }
  return out;
}

// Reads a buffer that holds just `lines` rows of a taller picture. It hands DibSurface a copy of
// the header with the height cut down, so that row addressing, above all the bottom-up flip, is
// computed from the rows really present.
std::shared_ptr<Surface> PartialDibSurface(const BITMAPINFO* bmi, const void* bits, UINT lines) {
  if (!bmi || !bits || !DibHeaderValid(bmi->bmiHeader)) return nullptr;
  const BITMAPINFOHEADER& h = bmi->bmiHeader;
  if (lines == 0 || lines > static_cast<UINT>(std::abs(h.biHeight))) return nullptr;
  // The colours directly follow the header, the layout DibSurface expects when it looks for the
  // table at biSize.
  struct {
    BITMAPINFOHEADER header;
    RGBQUAD colors[256];
  } part{};
  part.header = h;
  // The table is copied right behind a plain header, so a longer source biSize must not be kept:
  // DibSurface would look for the colours too far on.
  part.header.biSize = sizeof(BITMAPINFOHEADER);
  // The sign carries the row order and has to survive the change of height.
  part.header.biHeight = h.biHeight > 0 ? static_cast<std::int32_t>(lines) : -static_cast<std::int32_t>(lines);
  // The masks or the colours the pixels index: all DibSurface reads.
  const DibColorTable table = GetDibColorTable(h);
  // This fits in 256 slots: masks come with 16 or 32 bits per pixel, where `indexed` is 0, and
  // `indexed` is at most 256 otherwise.
  std::memcpy(part.colors, reinterpret_cast<const std::uint8_t*>(bmi) + h.biSize,
              std::size_t{4} * (table.masks + table.indexed));
  return DibSurface(reinterpret_cast<const BITMAPINFO*>(&part), bits);
}

}  // namespace gdi

namespace {

// Accepts null so that callers can pass on the result of a surface creation unchecked.
HBITMAP InsertBitmap(std::shared_ptr<Surface> surface, bool dib) {
  if (!surface) return nullptr;
  auto b = std::make_unique<BitmapObject>();
  b->surface = std::move(surface);
  b->dibSection = dib;
  return static_cast<HBITMAP>(Insert(std::move(b)));
}

}  // namespace

HBITMAP CreateCompatibleBitmap(HDC, int width, int height) {
  if (width < 0 || height < 0) return nullptr;
  // Either dimension being zero gives a 1 x 1 bitmap, so 0 x 50 does not become 1 x 50.
  if (width == 0 || height == 0) width = height = 1;
  return InsertBitmap(NewMappedSurface(width, height), false);
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  if (width <= 0 || height <= 0 || planes != 1) return nullptr;
  if (bitsPerPixel != 1 && bitsPerPixel != 24 && bitsPerPixel != 32) return nullptr;
  auto s = Surface::Create(width, height);
  if (!s) return nullptr;
  if (bits) {
    // Device bitmap rows are padded to 2 bytes.
    const std::int64_t stride = ((static_cast<std::int64_t>(width) * bitsPerPixel + 15) / 16) * 2;
    const auto* p = static_cast<const std::uint8_t*>(bits);
    for (int y = 0; y < height; ++y) {
      // For example, 3 pixels of 24 bits are 72 bits, so the stride is (72 + 15) / 16 * 2 = 10
      // bytes. Rows are taken from the top down.
      const std::uint8_t* row = p + y * stride;
      for (int x = 0; x < width; ++x) {
        if (bitsPerPixel == 1) {
          s->Set(x, y, ((row[x >> 3] >> (7 - (x & 7))) & 1) ? 0xFFFFFF : 0);
        } else {
          const std::uint8_t* q = row + x * static_cast<int>(bitsPerPixel / 8);
          s->Set(x, y, std::uint32_t{q[0]} | (std::uint32_t{q[1]} << 8) | (std::uint32_t{q[2]} << 16));
        }
      }
    }
  }
  return InsertBitmap(std::move(s), false);
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* bmi, UINT, void** bits, HANDLE, DWORD) {
  // Cleared first, so each failure return below leaves the caller with a null pointer.
  if (bits) *bits = nullptr;
  if (!bmi || !DibHeaderValid(bmi->bmiHeader)) return nullptr;
  const BITMAPINFOHEADER& h = bmi->bmiHeader;
  // The caller writes pixels directly into the surface's memory, with no decoding step in between,
  // so palette and 16-bit formats are refused.
  if (h.biBitCount != 24 && h.biBitCount != 32) return nullptr;
  if (h.biCompression == BI_BITFIELDS) {
    DWORD masks[3];
    std::memcpy(masks, reinterpret_cast<const std::uint8_t*>(bmi) + h.biSize, sizeof masks);
    // Explicit masks pass only when they describe the same channel order as the surface itself,
    // since nothing would rearrange the bytes.
    if (h.biBitCount != 32 || masks[0] != 0xFF0000 || masks[1] != 0xFF00 || masks[2] != 0xFF) return nullptr;
  }
  auto s = NewMappedSurface(h.biWidth, std::abs(h.biHeight), h.biBitCount, h.biHeight > 0);
  if (!s) return nullptr;
  // Must be read before `s` is moved into the bitmap object, which then holds the surface behind
  // this pointer.
  if (bits) *bits = s->Bits();
  return InsertBitmap(std::move(s), true);
}

HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* bmi, UINT usage) {
  if (!header || header->biWidth <= 0 || header->biHeight == 0 || header->biHeight == INT32_MIN) return nullptr;
  HBITMAP b = CreateCompatibleBitmap(dc, header->biWidth, std::abs(header->biHeight));
  // The size comes from `header` but the pixels are described by `bmi`. The result of SetDIBits is
  // not looked at: the bitmap is returned even if no row was copied.
  if (b && (init & CBM_INIT) && bits && bmi)
    SetDIBits(dc, b, 0, static_cast<UINT>(std::abs(bmi->bmiHeader.biHeight)), bits, bmi, usage);
  return b;
}

int GetDIBits(HDC, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* bmi, UINT) {
  BitmapObject* b = LookupBitmap(bitmap);
  if (!b || !bmi) return 0;
  const Surface& s = *b->surface;
  BITMAPINFOHEADER& h = bmi->bmiHeader;
  // Without a buffer this is a query. A bit count of 0 asks for the bitmap's own size, reported as
  // 32-bit bottom-up; otherwise the caller's dimensions are kept and biSizeImage is computed from
  // them.
  if (!bits) {
    if (h.biBitCount == 0) {
      h = BITMAPINFOHEADER{};
      h.biWidth = s.Width();
      h.biHeight = s.Height();
      h.biBitCount = 32;
    }
    if (h.biBitCount != 24 && h.biBitCount != 32) return 0;
    h.biSizeImage = static_cast<DWORD>(Surface::StrideFor(h.biWidth, h.biBitCount) * std::abs(h.biHeight));
    return s.Height();
  }
  if (h.biSize < sizeof(BITMAPINFOHEADER) || (h.biBitCount != 24 && h.biBitCount != 32) ||
      h.biCompression != BI_RGB || h.biWidth != s.Width() || h.biHeight == 0 || h.biHeight == INT32_MIN)
    return 0;
  // Past the checks, the height serves for its sign alone; the number of rows comes from the
  // bitmap and `lines`.
  const bool bottomUp = h.biHeight > 0;
  if (start >= static_cast<UINT>(s.Height())) return 0;
  lines = std::min<UINT>(lines, static_cast<UINT>(s.Height()) - start);
  const std::int64_t stride = Surface::StrideFor(s.Width(), h.biBitCount);
  const int bpp = h.biBitCount / 8;
  auto* out = static_cast<std::uint8_t*>(bits);
  for (UINT k = 0; k < lines; ++k) {
    // `start` counts from the picture's first stored row: in a bottom-up copy of a 10-row bitmap,
    // start 2 reads row 7 first. Output begins at the front of the buffer whatever `start` is.
    const int y = bottomUp ? s.Height() - 1 - static_cast<int>(start + k) : static_cast<int>(start + k);
    std::uint8_t* row = out + static_cast<std::ptrdiff_t>(k) * stride;
    const std::uint8_t* from = s.Row(y);
    const int fromBytes = s.BitsPerPixel() / 8;
    if (fromBytes == bpp && bpp == 3) {
      // The same layout: the row's pixels at once, then the padding.
      const std::size_t pixels = static_cast<std::size_t>(s.Width()) * 3;
      std::memcpy(row, from, pixels);
      std::memset(row + pixels, 0, static_cast<std::size_t>(stride) - pixels);
      continue;
    }
    std::memset(row, 0, static_cast<std::size_t>(stride));
    // Blue, green and red of each pixel in memory order; the fourth byte of
    // 32-bit rows stays 0.
    for (int x = 0; x < s.Width(); ++x) {
      std::uint8_t* to = row + x * bpp;
      const std::uint8_t* p = from + x * fromBytes;
      to[0] = p[0];
      to[1] = p[1];
      to[2] = p[2];
    }
  }
  return static_cast<int>(lines);
}

int SetDIBits(HDC, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* bmi, UINT) {
  BitmapObject* b = LookupBitmap(bitmap);
  if (!b || !bmi || !bits || lines == 0) return 0;
  const BITMAPINFOHEADER& h = bmi->bmiHeader;
  if (!DibHeaderValid(h)) return 0;
  const int rows = std::abs(h.biHeight);
  if (start >= static_cast<UINT>(rows)) return 0;
  // Rows asked for beyond the picture's end are dropped, which also keeps `lines` within what
  // PartialDibSurface accepts.
  lines = std::min<UINT>(lines, static_cast<UINT>(rows) - start);
  const std::shared_ptr<Surface> src = PartialDibSurface(bmi, bits, lines);
  if (!src) return 0;
  Surface& dst = *b->surface;
  const bool bottomUp = h.biHeight > 0;
  const int w = std::min(dst.Width(), src->Width());
  const int n = static_cast<int>(lines);
  for (int k = 0; k < n; ++k) {
    // Row start + k of the picture, counted from the bottom for bottom-up
    // pictures and from the top for top-down ones; the bitmap is aligned
    // the same way.
    const int fromEdge = static_cast<int>(start) + k;
    // `src` is top-down and holds just these rows, so a bottom-up transfer starts at its last row.
    // With 4 lines from start 2, k = 0 takes source row 3 to the third row from the bitmap's
    // bottom.
    const int srcY = bottomUp ? n - 1 - k : k;
    const int dstY = bottomUp ? dst.Height() - 1 - fromEdge : fromEdge;
    // A picture taller than the bitmap has rows with no place in it; they are skipped but still
    // counted in the return value.
    if (dstY < 0 || dstY >= dst.Height()) continue;
    for (int x = 0; x < w; ++x) dst.Set(x, dstY, src->Get(x, srcY));
  }
  return static_cast<int>(lines);
}

}  // namespace os
