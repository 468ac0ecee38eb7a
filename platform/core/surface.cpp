/*
 * Gives a Surface its pixel memory and fills or copies it. Create and Wrap apply the same checks
 * and set the same geometry; they differ in who holds the bytes. owned_ stays empty for a wrapped
 * surface, so destroying it leaves the caller's memory alone. Painting reaches memory through Row,
 * which hides whether rows run top-down or bottom-up.
 */
#include "core/surface.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

namespace os {

std::int64_t Surface::StrideFor(int width, int bitsPerPixel) {
  // At 24 bits a width of 3 takes 72 bits: (72 + 31) / 32 = 3 words, so 12 bytes.
  return ((static_cast<std::int64_t>(width) * bitsPerPixel + 31) / 32) * 4;
}

bool Surface::SizeAllowed(int width, int height) {
  // The side limit alone is not enough: 16384 x 16384 is 2^28 pixels, four times kMaxPixels.
  return width >= 0 && height >= 0 && width <= kMaxSide && height <= kMaxSide &&
         static_cast<std::int64_t>(width) * height <= kMaxPixels;
}

std::shared_ptr<Surface> Surface::Create(int width, int height, int bitsPerPixel, bool bottomUp) {
  if ((bitsPerPixel != 24 && bitsPerPixel != 32) || !SizeAllowed(width, height)) return nullptr;
  std::shared_ptr<Surface> s(new Surface);
  s->width_ = width;
  s->height_ = height;
  s->bpp_ = bitsPerPixel;
  s->bottomUp_ = bottomUp;
  s->stride_ = StrideFor(width, bitsPerPixel);
  // A width or height of 0 is allowed and needs 0 bytes; the minimum of 4 still gives bits_ a real
  // block.
  const std::size_t bytes = std::max<std::size_t>(s->ByteSize(), 4);
  s->owned_.reset(new (std::nothrow) std::uint8_t[bytes]());
  if (!s->owned_) return nullptr;
  s->bits_ = s->owned_.get();
  return s;
}

std::shared_ptr<Surface> Surface::Wrap(void* bits, int width, int height, int bitsPerPixel,
                                       bool bottomUp) {
  if (!bits || (bitsPerPixel != 24 && bitsPerPixel != 32) || !SizeAllowed(width, height)) return nullptr;
  std::shared_ptr<Surface> s(new Surface);
  s->width_ = width;
  s->height_ = height;
  s->bpp_ = bitsPerPixel;
  s->bottomUp_ = bottomUp;
  s->stride_ = StrideFor(width, bitsPerPixel);
  s->bits_ = static_cast<std::uint8_t*>(bits);
  return s;
}

Surface::~Surface() = default;

void Surface::FillSpan(int y, int x0, int x1, std::uint32_t rgb) {
  if (x1 <= x0) return;
  std::uint8_t* p = Row(y) + static_cast<std::ptrdiff_t>(x0) * (bpp_ / 8);
  // Wrapped memory may start at any address, so whole words are written only where p is aligned.
  if (bpp_ == 32 && std::endian::native == std::endian::little && reinterpret_cast<std::uintptr_t>(p) % 4 == 0) {
    // Blue, green, red and a zero fourth byte: the pixel as one word.
    const std::uint32_t word = rgb & 0xFFFFFF;
    std::uint32_t* w = reinterpret_cast<std::uint32_t*>(p);
    std::fill(w, w + (x1 - x0), word);
    return;
  }
  if (bpp_ == 32) {
    for (int x = x0; x < x1; ++x) Set(x, y, rgb);
    return;
  }
  const std::uint8_t b = static_cast<std::uint8_t>(rgb), g = static_cast<std::uint8_t>(rgb >> 8),
                     r = static_cast<std::uint8_t>(rgb >> 16);
  for (int x = x0; x < x1; ++x, p += 3) {
    p[0] = b;
    p[1] = g;
    p[2] = r;
  }
}

void Surface::Fill(std::uint32_t rgb) {
  for (int y = 0; y < height_; ++y) FillSpan(y, 0, width_, rgb);
}

// Going through Get and Set lets the two surfaces differ in depth and row order.
void Surface::CopyFrom(const Surface& other) {
  const int w = std::min(width_, other.width_);
  const int h = std::min(height_, other.height_);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) Set(x, y, other.Get(x, y));
}

}  // namespace os
