// Blits: BitBlt and StretchBlt with ternary raster operations, AlphaBlend,
// TransparentBlt and the DIB transfers. All of them walk destination pixels
// inside the clip and sample the source by nearest neighbour (HALFTONE
// averages the source box when shrinking).

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <initializer_list>

#include "gdi/internal.h"

namespace os {

using namespace gdi;

namespace {

struct Span {
  int start;   // first pixel
  int length;  // > 0
  bool flip;
};

Span Normalize(int start, int length) {
  if (length < 0) return Span{start + length + 1, -length, true};
  return Span{start, length, false};
}

// The source index for destination index i of n, over a source span of m.
int SourceIndex(int i, int n, int m, bool flip) {
  int k = static_cast<int>((static_cast<std::int64_t>(2 * i + 1) * m) / (2 * static_cast<std::int64_t>(n)));
  k = std::clamp(k, 0, m - 1);
  return flip ? m - 1 - k : k;
}

// Calls fn(dx, dy, sx, sy) for every destination pixel inside the clip whose
// source pixel lies on the source surface.
// Extents and origins beyond 2^28 describe no real blit; they are refused
// before any arithmetic can overflow.
bool Reasonable(std::initializer_list<std::int64_t> values) {
  constexpr std::int64_t kLimit = std::int64_t{1} << 28;
  for (std::int64_t v : values)
    if (v > kLimit || v < -kLimit) return false;
  return true;
}

template <typename Fn>
void ForEachMapped(DcState& dst, int x, int y, int w, int h, const Surface* src, int sx, int sy, int sw,
                   int sh, Fn&& fn) {
  if (!dst.Target() || w == 0 || h == 0 || sw == 0 || sh == 0) return;
  if (!Reasonable({x, y, w, h, sx, sy, sw, sh})) return;
  const Span dxs = Normalize(x, w), dys = Normalize(y, h);
  const Span sxs = Normalize(sx, sw), sys = Normalize(sy, sh);
  const bool flipX = dxs.flip != sxs.flip;
  const bool flipY = dys.flip != sys.flip;
  const QRegion area = dst.Clip() & QRect(dxs.start, dys.start, dxs.length, dys.length);
  for (const QRect& r : area)
    for (int py = r.top(); py <= r.bottom(); ++py) {
      const int srcY = sys.start + SourceIndex(py - dys.start, dys.length, sys.length, flipY);
      if (src && (srcY < 0 || srcY >= src->Height())) continue;
      for (int px = r.left(); px <= r.right(); ++px) {
        const int srcX = sxs.start + SourceIndex(px - dxs.start, dxs.length, sxs.length, flipX);
        if (src && (srcX < 0 || srcX >= src->Width())) continue;
        fn(px, py, srcX, srcY);
      }
    }
}

bool UsesSource(DWORD rop) {
  const unsigned t = (rop >> 16) & 0xFF;
  return ((t >> 2) & 0x33) != (t & 0x33);
}

bool UsesPattern(DWORD rop) {
  const unsigned t = (rop >> 16) & 0xFF;
  return (t >> 4) != (t & 0x0F);
}

// The average of the source pixels a destination pixel covers (HALFTONE).
std::uint32_t BoxAverage(const Surface& src, int sx0, int sy0, int sx1, int sy1) {
  sx0 = std::clamp(sx0, 0, src.Width() - 1);
  sx1 = std::clamp(sx1, sx0 + 1, src.Width());
  sy0 = std::clamp(sy0, 0, src.Height() - 1);
  sy1 = std::clamp(sy1, sy0 + 1, src.Height());
  std::uint64_t r = 0, g = 0, b = 0, n = 0;
  for (int y = sy0; y < sy1; ++y)
    for (int x = sx0; x < sx1; ++x) {
      const std::uint32_t p = src.Get(x, y);
      r += (p >> 16) & 0xFF;
      g += (p >> 8) & 0xFF;
      b += p & 0xFF;
      ++n;
    }
  return static_cast<std::uint32_t>(((r + n / 2) / n) << 16 | ((g + n / 2) / n) << 8 | ((b + n / 2) / n));
}

// The blue, green and red bytes of a 32-bit pixel read as one word.
constexpr std::uint32_t kColourBytes = std::endian::native == std::endian::little ? 0x00FFFFFFu : 0xFFFFFF00u;

bool MemoryOverlaps(const Surface& a, const Surface& b) {
  const std::uint8_t* a0 = a.Bits();
  const std::uint8_t* b0 = b.Bits();
  return std::less<const std::uint8_t*>()(a0, b0 + b.ByteSize()) &&
         std::less<const std::uint8_t*>()(b0, a0 + a.ByteSize());
}

// A same-size SRCCOPY between surfaces of one depth inside a rectangular
// clip: whole rows moved with memmove, the pixels the general walk would set.
// Rows are taken in the order that reads each source row before it is
// overwritten when source and destination are one surface. False when the
// copy is not of that kind; the general walk then does it.
bool CopyRows(DcState& dst, int x, int y, int w, int h, const Surface* src, int sx, int sy, int sw, int sh, DWORD rop) {
  Surface* out = dst.Target();
  if (rop != SRCCOPY || !src || !out || w <= 0 || h <= 0 || w != sw || h != sh) return false;
  if (src->BitsPerPixel() != out->BitsPerPixel()) return false;
  const bool same = src == out;
  if (!same && MemoryOverlaps(*src, *out)) return false;
  QRect clip;
  if (!dst.ClipRect(clip)) return false;
  // Destination pixels inside the clip whose source pixel is on the source.
  const QRect area = clip & QRect(x, y, w, h) & QRect(x - sx, y - sy, src->Width(), src->Height());
  if (area.isEmpty()) return true;
  const int bytes = out->BitsPerPixel() / 8;
  const std::size_t length = static_cast<std::size_t>(area.width()) * static_cast<std::size_t>(bytes);
  const int dx = sx - x, dy = sy - y;
  const bool bottomFirst = same && dy < 0;
  for (int i = 0; i < area.height(); ++i) {
    const int py = bottomFirst ? area.bottom() - i : area.top() + i;
    std::uint8_t* to = out->Row(py) + static_cast<std::ptrdiff_t>(area.left()) * bytes;
    const std::uint8_t* from = src->Row(py + dy) + static_cast<std::ptrdiff_t>(area.left() + dx) * bytes;
    if (bytes == 3) {
      std::memmove(to, from, length);
    } else if (!same || dy != 0) {
      // Rows apart: one pass that also writes the fourth byte as 0, as
      // Surface::Set does.
      for (std::size_t k = 0; k < length; k += 4) {
        std::uint32_t v;
        std::memcpy(&v, from + k, 4);
        v &= kColourBytes;
        std::memcpy(to + k, &v, 4);
      }
    } else {
      std::memmove(to, from, length);
      for (std::size_t k = 3; k < length; k += 4) to[k] = 0;
    }
  }
  return true;
}

bool Stretch(DcState& dst, int x, int y, int w, int h, const Surface* src, int sx, int sy, int sw, int sh,
             DWORD rop) {
  Surface* out = dst.Target();
  if (!out || !Reasonable({x, y, w, h, sx, sy, sw, sh})) return false;
  const bool needsSource = UsesSource(rop);
  if (needsSource && !src) return false;
  if (CopyRows(dst, x, y, w, h, src, sx, sy, sw, sh, rop)) return true;
  // A source sharing memory with the destination is read from a copy taken
  // first, so that pixels already written are not read again as source.
  std::shared_ptr<Surface> before;
  if (needsSource && MemoryOverlaps(*src, *out)) {
    before = Surface::Create(src->Width(), src->Height(), src->BitsPerPixel(), src->BottomUp());
    if (!before) return false;
    std::memcpy(before->Bits(), src->Bits(), std::min(before->ByteSize(), src->ByteSize()));
    src = before.get();
  }
  const BrushObject* brush = UsesPattern(rop) ? LookupBrush(dst.a.brush) : nullptr;
  const bool average = needsSource && dst.a.stretchMode == HALFTONE && (std::abs(sw) > std::abs(w) || std::abs(sh) > std::abs(h));
  const Span sxs = Normalize(sx, sw), sys = Normalize(sy, sh);
  const Span dxs = Normalize(x, w), dys = Normalize(y, h);
  const bool flipX = dxs.flip != sxs.flip;
  const bool flipY = dys.flip != sys.flip;
  ForEachMapped(dst, x, y, w, h, needsSource ? src : nullptr, sx, sy, sw, sh, [&](int px, int py, int srcX, int srcY) {
    std::uint32_t s = 0;
    if (needsSource) {
      if (average) {
        int i = px - dxs.start, j = py - dys.start;
        if (flipX) i = dxs.length - 1 - i;
        if (flipY) j = dys.length - 1 - j;
        const int x0 = sxs.start + static_cast<int>(static_cast<std::int64_t>(i) * sxs.length / dxs.length);
        const int x1 = sxs.start + static_cast<int>(static_cast<std::int64_t>(i + 1) * sxs.length / dxs.length);
        const int y0 = sys.start + static_cast<int>(static_cast<std::int64_t>(j) * sys.length / dys.length);
        const int y1 = sys.start + static_cast<int>(static_cast<std::int64_t>(j + 1) * sys.length / dys.length);
        s = BoxAverage(*src, x0, y0, x1, y1);
      } else {
        s = src->Get(srcX, srcY);
      }
    }
    std::uint32_t p = 0;
    if (brush && !PatternPixel(dst, brush, px, py, &p)) return;
    out->Set(px, py, ApplyRop3(rop, p, s, out->Get(px, py)));
  });
  return true;
}

const Surface* SourceOf(HDC src) { return src ? src->State().Target() : nullptr; }

void ReportBlit(DcState& s, DcOp op, int x, int y, int width, int height, int xSrc, int ySrc, int wSrc, int hSrc,
                DWORD flags, COLORREF color = 0) {
  Report(s, op, [&](DcCall& c) {
    c.points = {Point{x, y}};
    c.rect = Rect{x, y, x + width, y + height};
    c.source = Rect{xSrc, ySrc, xSrc + wSrc, ySrc + hSrc};
    c.flags = flags;
    c.color = color;
  });
}

}  // namespace

BOOL Dc::BitBlt(int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop) {
  if (width < 0 || height < 0) return false;
  ReportBlit(*state_, DcOp::BitBlt, x, y, width, height, xSrc, ySrc, width, height, rop);
  return Stretch(*state_, x, y, width, height, SourceOf(src), xSrc, ySrc, width, height, rop);
}

BOOL Dc::StretchBlt(int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int wSrc, int hSrc,
                    DWORD rop) {
  ReportBlit(*state_, DcOp::StretchBlt, x, y, width, height, xSrc, ySrc, wSrc, hSrc, rop);
  return Stretch(*state_, x, y, width, height, SourceOf(src), xSrc, ySrc, wSrc, hSrc, rop);
}

BOOL Dc::AlphaBlend(int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int wSrc, int hSrc,
                    BLENDFUNCTION blend) {
  DcState& s = *state_;
  const Surface* in = SourceOf(src);
  Surface* out = s.Target();
  if (!in || !out || width < 0 || height < 0 || wSrc < 0 || hSrc < 0) return false;
  if (blend.BlendOp != AC_SRC_OVER) return false;
  ReportBlit(s, DcOp::AlphaBlend, x, y, width, height, xSrc, ySrc, wSrc, hSrc, blend.SourceConstantAlpha);
  const std::uint32_t a = blend.SourceConstantAlpha;
  const bool perPixel = (blend.AlphaFormat & AC_SRC_ALPHA) != 0;
  ForEachMapped(s, x, y, width, height, in, xSrc, ySrc, wSrc, hSrc, [&](int px, int py, int sx, int sy) {
    const std::uint32_t sp = in->Get(sx, sy);
    const std::uint32_t dp = out->Get(px, py);
    std::uint32_t result = 0;
    if (!perPixel) {
      for (int shift = 0; shift <= 16; shift += 8) {
        const std::uint32_t sc = (sp >> shift) & 0xFF, dc = (dp >> shift) & 0xFF;
        result |= ((sc * a + dc * (255 - a) + 127) / 255) << shift;
      }
    } else {
      // Premultiplied source with its own alpha in the fourth byte.
      const std::uint32_t srcAlpha = in->BitsPerPixel() == 32 ? in->Row(sy)[sx * 4 + 3] : 255;
      const std::uint32_t effective = (srcAlpha * a + 127) / 255;
      for (int shift = 0; shift <= 16; shift += 8) {
        const std::uint32_t sc = (((sp >> shift) & 0xFF) * a + 127) / 255, dc = (dp >> shift) & 0xFF;
        result |= std::min<std::uint32_t>(255, sc + (dc * (255 - effective) + 127) / 255) << shift;
      }
    }
    out->Set(px, py, result);
  });
  return true;
}

BOOL Dc::TransparentBlt(int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int wSrc, int hSrc,
                        UINT transparent) {
  DcState& s = *state_;
  const Surface* in = SourceOf(src);
  Surface* out = s.Target();
  if (!in || !out || width < 0 || height < 0 || wSrc < 0 || hSrc < 0) return false;
  ReportBlit(s, DcOp::TransparentBlt, x, y, width, height, xSrc, ySrc, wSrc, hSrc, 0, transparent & 0xFFFFFF);
  const std::uint32_t key = ColorToPixel(transparent);
  ForEachMapped(s, x, y, width, height, in, xSrc, ySrc, wSrc, hSrc, [&](int px, int py, int sx, int sy) {
    const std::uint32_t sp = in->Get(sx, sy);
    if (sp != key) out->Set(px, py, sp);
  });
  return true;
}

int Dc::StretchDIBits(int xDest, int yDest, int wDest, int hDest, int xSrc, int ySrc, int wSrc, int hSrc,
                      const void* bits, const BITMAPINFO* bmi, UINT, DWORD rop) {
  if (!bmi || !bits || !Reasonable({xDest, yDest, wDest, hDest, xSrc, ySrc, wSrc, hSrc})) return 0;
  const std::shared_ptr<Surface> src = DibSurface(bmi, bits);
  if (!src) return 0;
  ReportBlit(*state_, DcOp::StretchDIBits, xDest, yDest, wDest, hDest, xSrc, ySrc, wSrc, hSrc, rop);
  // For a bottom-up DIB the source origin is its lower-left corner.
  int top = ySrc;
  if (bmi->bmiHeader.biHeight > 0) top = src->Height() - ySrc - hSrc;
  if (!Stretch(*state_, xDest, yDest, wDest, hDest, src.get(), xSrc, top, wSrc, hSrc, rop)) return 0;
  return std::abs(hSrc);
}

int Dc::SetDIBitsToDevice(int xDest, int yDest, DWORD width, DWORD height, int xSrc, int ySrc, UINT startScan,
                          UINT lines, const void* bits, const BITMAPINFO* bmi, UINT) {
  if (!bmi || !bits || lines == 0 || !Reasonable({xDest, yDest, xSrc, ySrc})) return 0;
  const BITMAPINFOHEADER& h = bmi->bmiHeader;
  if (!DibHeaderValid(h)) return 0;
  const int fullRows = std::abs(h.biHeight);
  if (startScan >= static_cast<UINT>(fullRows)) return 0;
  lines = std::min<UINT>(lines, static_cast<UINT>(fullRows) - startScan);
  if (width > static_cast<DWORD>(Surface::kMaxSide) || height > static_cast<DWORD>(Surface::kMaxSide)) return 0;
  const std::shared_ptr<Surface> src = PartialDibSurface(bmi, bits, lines);
  if (!src) return 0;
  const int w = static_cast<int>(width), hh = static_cast<int>(height);
  ReportBlit(*state_, DcOp::SetDIBitsToDevice, xDest, yDest, w, hh, xSrc, ySrc, w, hh, SRCCOPY);
  const int L = static_cast<int>(lines);
  const int top = h.biHeight > 0 ? L - (ySrc - static_cast<int>(startScan)) - hh : ySrc - static_cast<int>(startScan);
  if (!Stretch(*state_, xDest, yDest, w, hh, src.get(), xSrc, top, w, hh, SRCCOPY)) return 0;
  return L;
}

}  // namespace os
