// Bitmaps, DIB sections and DIB transfers, and the device contexts of
// windows: back buffers, BeginPaint clipping and background erasing.

#include <gtest/gtest.h>

#include <vector>

#include "canvas.h"
#include "core/os.h"
#include "gdi/dibtable.h"

namespace os {
namespace {

using testing::Canvas;

class Bitmaps : public ::testing::Test {
 protected:
  headless::Session session;
};

BITMAPINFO Header(int w, int h, int bpp) {
  BITMAPINFO bi{};
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = h;
  bi.bmiHeader.biBitCount = static_cast<WORD>(bpp);
  return bi;
}

TEST_F(Bitmaps, DibSectionsKeepTheirRowOrderAndShareTheirPixels) {
  BITMAPINFO bi = Header(3, 2, 24);  // bottom-up, rows of 9 bytes padded to 12
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_TRUE(dib);
  ASSERT_TRUE(bits);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = dc->SelectObject(dib);
  dc->SetPixel(0, 1, RGB(1, 2, 3));  // the bottom row comes first in memory
  dc->SetPixel(2, 0, RGB(4, 5, 6));
  const auto* b = static_cast<const std::uint8_t*>(bits);
  EXPECT_EQ(b[0], 3);
  EXPECT_EQ(b[1], 2);
  EXPECT_EQ(b[2], 1);
  EXPECT_EQ(b[12 + 6], 6);
  EXPECT_EQ(b[12 + 8], 4);
  static_cast<std::uint8_t*>(bits)[3] = 200;  // (1, 1) blue, written by the caller
  EXPECT_EQ(dc->GetPixel(1, 1), RGB(0, 0, 200));
  DIBSECTION ds;
  ASSERT_EQ(GetObject(dib, sizeof ds, &ds), static_cast<int>(sizeof ds));
  EXPECT_EQ(ds.dsBm.bmBits, bits);
  EXPECT_EQ(ds.dsBmih.biHeight, 2);
  EXPECT_EQ(ds.dsBm.bmWidthBytes, 12);
  dc->SelectObject(old);
  DeleteDC(dc);
  DeleteObject(dib);
}

TEST_F(Bitmaps, GetDIBitsDescribesAndCopiesRowsBottomUp) {
  Canvas canvas(5, 3);
  canvas.dc->SetPixel(4, 0, RGB(10, 20, 30));
  BITMAPINFO bi{};
  ASSERT_EQ(GetDIBits(canvas.dc, canvas.bitmap, 0, 3, nullptr, &bi, DIB_RGB_COLORS), 3);
  EXPECT_EQ(bi.bmiHeader.biWidth, 5);
  EXPECT_EQ(bi.bmiHeader.biHeight, 3);
  EXPECT_EQ(bi.bmiHeader.biBitCount, 32);
  EXPECT_EQ(bi.bmiHeader.biSizeImage, 60u);
  std::vector<std::uint8_t> pixels(bi.bmiHeader.biSizeImage);
  ASSERT_EQ(GetDIBits(canvas.dc, canvas.bitmap, 0, 3, pixels.data(), &bi, DIB_RGB_COLORS), 3);
  // Top row, last pixel: the last row in memory.
  EXPECT_EQ(pixels[2 * 20 + 16], 30);
  EXPECT_EQ(pixels[2 * 20 + 18], 10);

  // 24 bits, top-down; SetDIBits takes the same layout back.
  BITMAPINFO top = Header(5, -3, 24);
  std::vector<std::uint8_t> rgb(16 * 3);
  ASSERT_EQ(GetDIBits(canvas.dc, canvas.bitmap, 0, 3, rgb.data(), &top, DIB_RGB_COLORS), 3);
  EXPECT_EQ(rgb[12], 30);
  rgb[0] = 99;
  ASSERT_EQ(SetDIBits(canvas.dc, canvas.bitmap, 0, 3, rgb.data(), &top, DIB_RGB_COLORS), 3);
  EXPECT_EQ(canvas.dc->GetPixel(0, 0), RGB(255, 255, 99));
  EXPECT_EQ(canvas.dc->GetPixel(4, 0), RGB(10, 20, 30));
}

TEST_F(Bitmaps, GetDIBitsOfA24BitPictureCopiesItsRowsAndZeroesThePadding) {
  BITMAPINFO bi = Header(3, 2, 24);  // rows of 9 bytes padded to 12
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_TRUE(dib && bits);
  auto* b = static_cast<std::uint8_t*>(bits);
  for (int i = 0; i < 24; ++i) b[i] = static_cast<std::uint8_t>(i + 1);  // padding bytes too
  HDC dc = CreateCompatibleDC(nullptr);
  // Top-down and bottom-up reads into buffers full of another value.
  for (const int height : {-2, 2}) {
    BITMAPINFO to = Header(3, height, 24);
    std::vector<std::uint8_t> out(24, 0xAA);
    ASSERT_EQ(GetDIBits(dc, dib, 0, 2, out.data(), &to, DIB_RGB_COLORS), 2);
    for (int row = 0; row < 2; ++row) {
      // The section is bottom-up: its top row is its second in memory.
      const int from = height < 0 ? 1 - row : row;
      for (int i = 0; i < 9; ++i) EXPECT_EQ(out[12 * row + i], b[12 * from + i]) << height << " " << row << " " << i;
      for (int i = 9; i < 12; ++i) EXPECT_EQ(out[12 * row + i], 0) << height << " " << row << " " << i;
    }
  }
  BITMAPINFO to32 = Header(3, -2, 32);
  std::vector<std::uint8_t> out32(24, 0xAA);
  ASSERT_EQ(GetDIBits(dc, dib, 0, 2, out32.data(), &to32, DIB_RGB_COLORS), 2);
  EXPECT_EQ(out32[0], b[12]);
  EXPECT_EQ(out32[3], 0);
  DeleteDC(dc);
  DeleteObject(dib);
}

TEST_F(Bitmaps, StretchDIBitsReadsPalettesFromTheLowerLeftCorner) {
  // A 4 x 2 bottom-up 8-bit picture: bottom row colour 1, top row colour 2.
  struct {
    BITMAPINFOHEADER h;
    RGBQUAD colors[3];
  } bi{};
  bi.h.biWidth = 4;
  bi.h.biHeight = 2;
  bi.h.biBitCount = 8;
  bi.h.biClrUsed = 3;
  bi.colors[1] = RGBQUAD{0, 0, 255, 0};
  bi.colors[2] = RGBQUAD{255, 0, 0, 0};
  const std::uint8_t pixels[8] = {1, 1, 1, 1, 2, 2, 2, 7};  // 7: beyond the table
  Canvas canvas(8, 4);
  const auto* info = reinterpret_cast<const BITMAPINFO*>(&bi);
  ASSERT_EQ(canvas.dc->StretchDIBits(0, 0, 8, 4, 0, 0, 4, 2, pixels, info, DIB_RGB_COLORS, SRCCOPY), 2);
  EXPECT_EQ(canvas.dc->GetPixel(0, 0), RGB(0, 0, 255));
  EXPECT_EQ(canvas.dc->GetPixel(7, 3), RGB(255, 0, 0));
  EXPECT_EQ(canvas.dc->GetPixel(7, 0), RGB(0, 0, 0));
  // One row from the origin: the bottom row.
  Canvas one(4, 1);
  one.dc->StretchDIBits(0, 0, 4, 1, 0, 0, 4, 1, pixels, info, DIB_RGB_COLORS, SRCCOPY);
  EXPECT_EQ(one.dc->GetPixel(0, 0), RGB(255, 0, 0));
  // SetDIBitsToDevice with only the top row passed (start scan 1).
  Canvas partial(4, 1);
  EXPECT_EQ(partial.dc->SetDIBitsToDevice(0, 0, 4, 1, 0, 1, 1, 1, pixels + 4, info, DIB_RGB_COLORS), 1);
  EXPECT_EQ(partial.dc->GetPixel(1, 0), RGB(0, 0, 255));
}

TEST_F(Bitmaps, ColourCountsFollowOneRuleInEveryTransfer) {
  // A 4 x 1 8-bit picture with a full grey table; entry i is (i, i, i).
  struct {
    BITMAPINFOHEADER h;
    RGBQUAD colors[256];
  } bi{};
  bi.h.biWidth = 4;
  bi.h.biHeight = 1;
  bi.h.biBitCount = 8;
  for (int i = 0; i < 256; ++i) bi.colors[i] = RGBQUAD{BYTE(i), BYTE(i), BYTE(i), 0};
  const std::uint8_t pixels[4] = {0, 1, 200, 255};
  const auto* info = reinterpret_cast<const BITMAPINFO*>(&bi);
  struct Case {
    DWORD used;
    COLORREF at2;  // pixel value 200
  } cases[] = {{0, RGB(200, 200, 200)},          {0x80000000u, RGB(200, 200, 200)},
               {0xFFFFFFFFu, RGB(200, 200, 200)}, {300, RGB(200, 200, 200)},
               {100, RGB(0, 0, 0)}};
  for (const Case& c : cases) {
    bi.h.biClrUsed = c.used;
    const DibColorTable table = GetDibColorTable(bi.h);
    EXPECT_LE(table.entries, 256u) << c.used;
    Canvas device(4, 1);
    EXPECT_EQ(device.dc->SetDIBitsToDevice(0, 0, 4, 1, 0, 0, 0, 1, pixels, info, DIB_RGB_COLORS), 1) << c.used;
    EXPECT_EQ(device.dc->GetPixel(2, 0), c.at2) << c.used;
    Canvas bitmap(4, 1);
    EXPECT_EQ(SetDIBits(bitmap.dc, bitmap.bitmap, 0, 1, pixels, info, DIB_RGB_COLORS), 1) << c.used;
    EXPECT_EQ(bitmap.dc->GetPixel(2, 0), c.at2) << c.used;
    Canvas stretched(4, 1);
    EXPECT_EQ(stretched.dc->StretchDIBits(0, 0, 4, 1, 0, 0, 4, 1, pixels, info, DIB_RGB_COLORS, SRCCOPY), 1);
    EXPECT_EQ(stretched.dc->GetPixel(2, 0), c.at2) << c.used;
  }
  // A 1-bit picture indexes two entries whatever its colours used say.
  bi.h.biBitCount = 1;
  bi.h.biClrUsed = 256;
  EXPECT_EQ(GetDibColorTable(bi.h).indexed, 2u);
  EXPECT_EQ(GetDibColorTable(bi.h).Bytes(), 1024u);
  BITMAPINFOHEADER masked{};
  masked.biBitCount = 32;
  masked.biCompression = BI_BITFIELDS;
  masked.biClrUsed = 2;
  EXPECT_EQ(GetDibColorTable(masked).Bytes(), 20u);  // three masks, then two colours
  EXPECT_EQ(GetDibColorTable(masked).indexed, 0u);
}

TEST_F(Bitmaps, MalformedHeadersAreRefused) {
  const std::uint8_t pixels[64] = {};
  const BITMAPINFO bad[] = {Header(0, 2, 24),        Header(2, 0, 24),       Header(-2, 2, 24),
                            Header(2, 2, 7),         Header(100000, 1, 32),  Header(16384, 16384, 32),
                            Header(2, INT32_MIN, 24)};
  Canvas canvas(4, 4);
  for (const BITMAPINFO& bi : bad) {
    EXPECT_EQ(canvas.dc->StretchDIBits(0, 0, 2, 2, 0, 0, 2, 2, pixels, &bi, DIB_RGB_COLORS, SRCCOPY), 0);
    EXPECT_EQ(CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, nullptr, nullptr, 0), nullptr);
  }
  BITMAPINFO rle = Header(2, 2, 8);
  rle.bmiHeader.biCompression = BI_RLE8;
  EXPECT_EQ(canvas.dc->StretchDIBits(0, 0, 2, 2, 0, 0, 2, 2, pixels, &rle, DIB_RGB_COLORS, SRCCOPY), 0);
  EXPECT_EQ(CreateCompatibleBitmap(nullptr, Surface::kMaxSide + 1, 1), nullptr);
  EXPECT_EQ(CreateCompatibleBitmap(nullptr, -1, 1), nullptr);
}

// A window procedure that paints its client blue in WM_PAINT and counts
// the erases.
int g_erases = 0;
LRESULT PaintBlue(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_ERASEBKGND) ++g_erases;
  if (msg != WM_PAINT) return DefWindowProc(hwnd, msg, wp, lp);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  Rect all;
  GetClientRect(hwnd, &all);
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  dc->FillRect(&all, blue);
  DeleteObject(blue);
  EndPaint(hwnd, &ps);
  return 0;
}

TEST_F(Bitmaps, WindowDCsPaintTheBackBufferInsideTheUpdateArea) {
  g_erases = 0;
  WNDCLASS wc;
  wc.lpfnWndProc = &PaintBlue;
  wc.lpszClassName = u"Blue";
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
  ASSERT_TRUE(RegisterClass(&wc));
  HWND w = CreateWindowEx(0, u"Blue", u"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 20, 10, nullptr, nullptr,
                          nullptr, nullptr);
  ASSERT_TRUE(w);
  headless::PumpMessages();
  EXPECT_EQ(g_erases, 1);
  HDC look = GetDC(w);
  EXPECT_EQ(look->GetPixel(19, 9), RGB(0, 0, 255));

  // Paint only what was invalidated; erasing uses the class brush.
  look->SetPixel(0, 0, RGB(255, 0, 0));
  const Rect part{10, 0, 20, 10};
  InvalidateRect(w, &part, false);
  headless::PumpMessages();
  EXPECT_EQ(look->GetPixel(0, 0), RGB(255, 0, 0));
  EXPECT_EQ(g_erases, 1);
  InvalidateRect(w, nullptr, true);
  // The default procedure erases with the class brush and validates.
  SetWindowLongPtr(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DefWindowProc));
  headless::PumpMessages();
  EXPECT_EQ(look->GetPixel(0, 0), GetSysColor(COLOR_WINDOW));
  Rect update;
  EXPECT_FALSE(GetUpdateRect(w, &update, false));
  EXPECT_EQ(ReleaseDC(w, look), 1);
  EXPECT_EQ(ReleaseDC(w, look), 0);

  // Resizing keeps the pixels that remain and the screen DC measures the screen.
  MoveWindow(w, 0, 0, 30, 10, true);
  look = GetDC(w);
  EXPECT_EQ(look->GetSurface()->Width(), 30);
  EXPECT_EQ(look->GetPixel(5, 5), GetSysColor(COLOR_WINDOW));
  ReleaseDC(w, look);
  HDC screen = GetDC(nullptr);
  EXPECT_EQ(screen->GetDeviceCaps(HORZRES), GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(screen->GetDeviceCaps(LOGPIXELSY), 96);
  ReleaseDC(nullptr, screen);
  EXPECT_EQ(GetDC(reinterpret_cast<HWND>(12345)), nullptr);
}

TEST_F(Bitmaps, ABackBufferResizedOnTheWayKeepsWhatEverySizeOnTheWayKept) {
  WNDCLASS wc;
  wc.lpfnWndProc = &DefWindowProc;
  wc.lpszClassName = u"Plain";
  ASSERT_TRUE(RegisterClass(&wc));
  HWND w = CreateWindowEx(0, u"Plain", u"", WS_POPUP | WS_VISIBLE, 0, 0, 20, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(w);
  headless::PumpMessages();
  HDC look = GetDC(w);
  for (const Point p : {Point{3, 3}, Point{15, 2}, Point{3, 8}, Point{19, 9}}) look->SetPixel(p.x, p.y, RGB(255, 0, 0));
  ReleaseDC(w, look);
  // No read between the sizes: 8 x 10 cuts x 8 and beyond, 30 x 4 y 4 and
  // beyond, and the last size is the first again.
  MoveWindow(w, 0, 0, 8, 10, false);
  MoveWindow(w, 0, 0, 30, 4, false);
  MoveWindow(w, 0, 0, 20, 10, false);
  look = GetDC(w);
  EXPECT_EQ(look->GetSurface()->Width(), 20);
  EXPECT_EQ(look->GetPixel(3, 3), RGB(255, 0, 0));
  for (const Point p : {Point{15, 2}, Point{3, 8}, Point{19, 9}})
    EXPECT_EQ(look->GetPixel(p.x, p.y), RGB(255, 255, 255));
  ReleaseDC(w, look);
  // A size read at once keeps all it can.
  look = GetDC(w);
  look->SetPixel(15, 2, RGB(255, 0, 0));
  ReleaseDC(w, look);
  MoveWindow(w, 0, 0, 25, 12, false);
  look = GetDC(w);
  EXPECT_EQ(look->GetPixel(15, 2), RGB(255, 0, 0));
  EXPECT_EQ(look->GetPixel(24, 11), RGB(255, 255, 255));
  ReleaseDC(w, look);
  DestroyWindow(w);
}

}  // namespace
}  // namespace os
