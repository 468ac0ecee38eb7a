// Same-size SRCCOPY blits between surfaces of one depth: the whole-row copy
// and the per-pixel walk give the same bytes, overlapping copies on one
// surface included.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "core/headless.h"
#include "gdi/dc.h"
#include "gdi/gdi.h"

namespace os {
namespace {

// A DIB section in a memory DC, its bytes (padding and fourth bytes
// included) filled with a pattern that differs from picture to picture.
struct Picture {
  Picture(int w, int h, int bpp, bool topDown, std::uint8_t seed) : width(w), height(h), bits(bpp) {
    BITMAPINFO bi{};
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = topDown ? -h : h;
    bi.bmiHeader.biBitCount = static_cast<WORD>(bpp);
    dc = CreateCompatibleDC(nullptr);
    void* p = nullptr;
    bitmap = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &p, nullptr, 0);
    old = dc->SelectObject(bitmap);
    memory = static_cast<std::uint8_t*>(p);
    stride = (w * bpp / 8 + 3) & ~3;
    this->topDown = topDown;
    for (int i = 0; i < stride * h; ++i) memory[i] = static_cast<std::uint8_t>(i * 7 + seed * 31 + (i >> 5));
  }
  ~Picture() {
    dc->SelectObject(old);
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  std::vector<std::uint8_t> Bytes() const { return {memory, memory + stride * height}; }
  void SetBytes(const std::vector<std::uint8_t>& b) const { std::memcpy(memory, b.data(), b.size()); }
  // Offset of pixel (x, y), y counted from the top of the picture.
  int Offset(int x, int y) const { return (topDown ? y : height - 1 - y) * stride + x * (bits / 8); }

  int width, height, bits, stride = 0;
  bool topDown = false;
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ old = nullptr;
  std::uint8_t* memory = nullptr;
};

// What a blit of w x h pixels at (x, y) from (sx, sy) leaves in the
// destination's bytes: the source read as it was before the copy, only the
// pixels inside the clip and on both surfaces, the fourth byte written as 0.
std::vector<std::uint8_t> Expected(const Picture& to, const std::vector<std::uint8_t>& toBefore, const Picture& from,
                                   const std::vector<std::uint8_t>& fromBefore, int x, int y, int w, int h, int sx,
                                   int sy, const std::optional<Rect>& clip) {
  std::vector<std::uint8_t> out = toBefore;
  for (int py = y; py < y + h; ++py)
    for (int px = x; px < x + w; ++px) {
      const int qx = sx + px - x, qy = sy + py - y;
      if (px < 0 || py < 0 || px >= to.width || py >= to.height) continue;
      if (qx < 0 || qy < 0 || qx >= from.width || qy >= from.height) continue;
      if (clip && (px < clip->left || px >= clip->right || py < clip->top || py >= clip->bottom)) continue;
      const int d = to.Offset(px, py), s = from.Offset(qx, qy);
      for (int k = 0; k < 3; ++k) out[d + k] = fromBefore[s + k];
      if (to.bits == 32) out[d + 3] = 0;
    }
  return out;
}

struct Case {
  const char* name;
  int bits, fromBits;  // fromBits 0: the destination is its own source
  bool topDown, fromTopDown;
  int x, y, w, h, sx, sy;
  std::optional<Rect> clip;
};

class Blits : public ::testing::Test {
 protected:
  headless::Session session;
};

TEST_F(Blits, RowCopiesMatchThePixelWalkByteForByte) {
  constexpr int W = 13, H = 9;  // 24-bit rows of 39 bytes padded to 40
  const Case cases[] = {
      {"same surface down", 32, 0, true, false, 1, 3, 10, 5, 1, 0, {}},
      {"same surface up", 32, 0, true, false, 0, 0, 13, 6, 0, 3, {}},
      {"same surface right", 32, 0, false, false, 2, 1, 11, 7, 0, 1, {}},
      {"same surface left", 24, 0, true, false, 0, 0, 10, 9, 3, 0, {}},
      {"same surface down right, bottom-up", 32, 0, false, false, 2, 2, 11, 7, 0, 0, {}},
      {"same surface up left, clipped", 24, 0, false, false, 0, 0, 12, 8, 1, 1, Rect{2, 1, 9, 6}},
      {"32 bits bottom-up to top-down", 32, 32, true, false, 0, 0, W, H, 0, 0, {}},
      {"24 bits top-down to bottom-up", 24, 24, false, true, 0, 0, W, H, 0, 0, {}},
      {"partly left of and above the destination", 32, 32, true, true, -4, -2, 10, 8, 1, 0, {}},
      {"partly beyond the source", 24, 24, false, false, 1, 1, 12, 8, -3, 4, {}},
      {"clipped", 32, 32, false, true, 0, 0, W, H, 2, 1, Rect{3, 2, 8, 7}},
      {"clip beyond the surface", 24, 24, true, true, 5, 4, 20, 20, 0, 0, Rect{-10, -10, 30, 30}},
      {"wholly outside the source", 32, 32, true, true, 0, 0, 5, 5, 20, 0, {}},
      {"24 bits into 32", 32, 24, true, false, 1, 1, 9, 6, 0, 0, {}},
  };
  // With a stray pixel off the surface added to the clip, the clip is no
  // single rectangle any more and the pixel walk does the copy.
  for (const bool walk : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (walk ? ", pixel walk" : ", row copy"));
      Picture to(W, H, c.bits, c.topDown, 1);
      std::optional<Picture> other;
      if (c.fromBits) other.emplace(W, H, c.fromBits, c.fromTopDown, 2);
      const Picture& from = other ? *other : to;
      const auto toBefore = to.Bytes(), fromBefore = from.Bytes();
      if (c.clip || walk) {
        const Rect r = c.clip.value_or(Rect{0, 0, W, H});
        HRGN rgn = CreateRectRgn(r.left, r.top, r.right, r.bottom);
        if (walk) {
          HRGN stray = CreateRectRgn(-5, -5, -4, -4);
          CombineRgn(rgn, rgn, stray, RGN_OR);
          DeleteObject(stray);
        }
        to.dc->SelectClipRgn(rgn);
        DeleteObject(rgn);
      }
      ASSERT_TRUE(to.dc->BitBlt(c.x, c.y, c.w, c.h, from.dc, c.sx, c.sy, SRCCOPY));
      EXPECT_EQ(to.Bytes(), Expected(to, toBefore, from, fromBefore, c.x, c.y, c.w, c.h, c.sx, c.sy, c.clip));
      if (other) {
        EXPECT_EQ(from.Bytes(), fromBefore);
      }
    }
}

TEST_F(Blits, OverlappingCopiesWithOtherOperationsReadTheSourceAsItWas) {
  // A raster operation that is no plain copy goes through the pixel walk;
  // moved down by one row on its own surface, it must not smear row 0.
  Picture p(4, 3, 32, true, 3);
  const auto before = p.Bytes();
  ASSERT_TRUE(p.dc->BitBlt(0, 1, 4, 2, p.dc, 0, 0, NOTSRCCOPY));
  const auto after = p.Bytes();
  for (int y = 1; y < 3; ++y)
    for (int x = 0; x < 4; ++x)
      for (int k = 0; k < 3; ++k)
        EXPECT_EQ(after[p.Offset(x, y) + k], static_cast<std::uint8_t>(~before[p.Offset(x, y - 1) + k]))
            << x << "," << y;
  EXPECT_EQ(std::vector<std::uint8_t>(after.begin(), after.begin() + p.stride),
            std::vector<std::uint8_t>(before.begin(), before.begin() + p.stride));
}

}  // namespace
}  // namespace os
