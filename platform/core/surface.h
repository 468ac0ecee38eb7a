// Surface: a rectangle of pixels in the byte order of Windows device-
// independent bitmaps (blue, green, red and, for 32 bits, a fourth byte that
// the layer writes as 0 and never reads). Window back buffers, memory bitmaps
// and DIB sections are surfaces; os::Dc draws on them. Rows may run top-down
// or bottom-up in memory; 24-bit rows are padded to 4 bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/types.h"

namespace os {

class Surface {
 public:
  // The largest surface the layer allocates: a side of 16384 pixels and 2^26
  // pixels in all (256 MB at 32 bits). Larger requests fail.
  static constexpr int kMaxSide = 16384;
  static constexpr std::int64_t kMaxPixels = std::int64_t{1} << 26;

  // Row length in bytes of a DIB row: width x bits rounded up to 4 bytes.
  static std::int64_t StrideFor(int width, int bitsPerPixel);
  static bool SizeAllowed(int width, int height);

  // Allocates a zeroed surface of 24 or 32 bits; null when the size is
  // refused or the depth is not 24 or 32.
  static std::shared_ptr<Surface> Create(int width, int height, int bitsPerPixel = 32,
                                         bool bottomUp = false);
  // A surface over memory the caller owns and keeps alive; null when the
  // arguments do not describe a 24- or 32-bit image.
  static std::shared_ptr<Surface> Wrap(void* bits, int width, int height, int bitsPerPixel,
                                       bool bottomUp);

  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;
  ~Surface();

  int Width() const { return width_; }
  int Height() const { return height_; }
  int BitsPerPixel() const { return bpp_; }
  bool BottomUp() const { return bottomUp_; }
  std::int64_t Stride() const { return stride_; }  // bytes from one memory row to the next
  std::uint8_t* Bits() { return bits_; }           // the first byte in memory
  const std::uint8_t* Bits() const { return bits_; }
  std::size_t ByteSize() const { return static_cast<std::size_t>(stride_) * static_cast<std::size_t>(height_); }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  // Row y counted from the top of the picture.
  std::uint8_t* Row(int y) { return bits_ + RowOffset(y); }
  const std::uint8_t* Row(int y) const { return bits_ + RowOffset(y); }

  // Pixels as 0x00RRGGBB (the low three bytes in memory order blue, green,
  // red). No bounds check: callers clip first.
  std::uint32_t Get(int x, int y) const {
    const std::uint8_t* p = Row(y) + static_cast<std::ptrdiff_t>(x) * (bpp_ / 8);
    return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16);
  }
  void Set(int x, int y, std::uint32_t rgb) {
    std::uint8_t* p = Row(y) + static_cast<std::ptrdiff_t>(x) * (bpp_ / 8);
    p[0] = static_cast<std::uint8_t>(rgb);
    p[1] = static_cast<std::uint8_t>(rgb >> 8);
    p[2] = static_cast<std::uint8_t>(rgb >> 16);
    if (bpp_ == 32) p[3] = 0;
  }

  // Sets the pixels x0 <= x < x1 of row y to rgb, as Set would one by one.
  // No bounds check: callers clip first.
  void FillSpan(int y, int x0, int x1, std::uint32_t rgb);
  void Fill(std::uint32_t rgb);
  // Copies the overlapping top-left part of another surface.
  void CopyFrom(const Surface& other);

 private:
  Surface() = default;
  std::ptrdiff_t RowOffset(int y) const {
    const int memoryRow = bottomUp_ ? height_ - 1 - y : y;
    return static_cast<std::ptrdiff_t>(memoryRow) * static_cast<std::ptrdiff_t>(stride_);
  }

  int width_ = 0;
  int height_ = 0;
  int bpp_ = 32;
  bool bottomUp_ = false;
  std::int64_t stride_ = 0;
  std::uint8_t* bits_ = nullptr;
  std::unique_ptr<std::uint8_t[]> owned_;
};

// Colour conversions between COLORREF (0x00BBGGRR) and surface pixels
// (0x00RRGGBB).
constexpr std::uint32_t ColorToPixel(COLORREF c) {
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
constexpr COLORREF PixelToColor(std::uint32_t p) {
  return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
}

}  // namespace os
