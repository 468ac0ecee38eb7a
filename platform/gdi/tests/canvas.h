// A memory device context on a 32-bit bitmap for pixel tests, with exact
// access to the bytes of each pixel (blue, green, red, fourth byte).
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "core/headless.h"
#include "gdi/dc.h"
#include "gdi/gdi.h"

namespace os::testing {

class Canvas {
 public:
  Canvas(int width, int height, COLORREF background = RGB(255, 255, 255)) {
    dc = CreateCompatibleDC(nullptr);
    bitmap = CreateCompatibleBitmap(dc, width, height);
    old = dc->SelectObject(bitmap);
    HBRUSH b = CreateSolidBrush(background);
    const Rect all{0, 0, width, height};
    dc->FillRect(&all, b);
    DeleteObject(b);
  }
  ~Canvas() {
    dc->SelectObject(old);
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  Surface& surface() const { return *dc->GetSurface(); }
  int width() const { return surface().Width(); }
  int height() const { return surface().Height(); }

  // The four bytes of a pixel as a little-endian word: 0xXXRRGGBB.
  std::uint32_t Raw(int x, int y) const {
    std::uint32_t v;
    std::memcpy(&v, surface().Row(y) + 4 * x, 4);
    return v;
  }
  static std::uint32_t Bgrx(COLORREF c) { return ColorToPixel(c); }

  // Rows of '#' (pixel equals ink) and '.' (anything else), for readable diffs.
  std::string Picture(COLORREF ink, int w = -1, int h = -1) const {
    if (w < 0) w = width();
    if (h < 0) h = height();
    std::string s;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) s += Raw(x, y) == Bgrx(ink) ? '#' : '.';
      s += '\n';
    }
    return s;
  }

  int Count(COLORREF color) const {
    int n = 0;
    for (int y = 0; y < height(); ++y)
      for (int x = 0; x < width(); ++x) n += Raw(x, y) == Bgrx(color);
    return n;
  }

  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ old = nullptr;
};

}  // namespace os::testing
