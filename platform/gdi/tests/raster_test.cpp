// Pixel tests of the device context's drawing rules: lines, fills,
// rectangles, ellipses and arcs, dashes and hatches, raster operations,
// blits and alpha blending, clipping and paths.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <utility>
#include <vector>

#include "canvas.h"
#include "gdi/recorder.h"
#include "gdi/thin_runs.h"

namespace os {
namespace {

using testing::Canvas;

// A DIB section of that size (a negative height: top-down) and depth, every
// byte set to pad; null when it could not be made.
HBITMAP PaddedDib(int width, int height, int bpp, std::uint8_t pad, void** bits) {
  // Braces zero the members that the lines below leave unset.
  BITMAPINFO bi{};
  bi.bmiHeader.biWidth = width;
  bi.bmiHeader.biHeight = height;
  bi.bmiHeader.biBitCount = static_cast<WORD>(bpp);
  *bits = nullptr;
  HBITMAP dib = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, bits, nullptr, 0);
  // Callers need both the handle and the memory, so the lack of either counts as a failure.
  if (!dib || !*bits) return nullptr;
  // The stride takes in the padding at the end of a row, so that holds the pad value too and a
  // stray write there shows. The height's sign tells only the row order; its absolute value gives
  // the size.
  std::memset(*bits, pad,
              static_cast<std::size_t>(Surface::StrideFor(width, bpp)) * static_cast<std::size_t>(std::abs(height)));
  return dib;
}

// A repeatable sequence of whole numbers below a range.
class Random {
 public:
  explicit Random(std::uint32_t seed) : seed_(seed) {}
  // The range must be above 0, as the remainder divides by it; results run from 0 to range - 1.
  int operator()(int range) {
    // Unsigned arithmetic wraps modulo 2^32, so a seed gives the same numbers on each run and a
    // failure can be repeated.
    seed_ = seed_ * 1103515245u + 12345u;
    // The low eight bits are dropped because they repeat after short periods in a generator of
    // this kind. Seed 12345 steps to 3554416254; shifted that is 13884438, so a first call with
    // range 340 gives 198.
    return static_cast<int>((seed_ >> 8) % static_cast<std::uint32_t>(range));
  }

 private:
  std::uint32_t seed_;
};

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
// A COLORREF has red in its low byte, a pixel has blue there. Raw pixels are therefore compared
// with Canvas::Bgrx of a colour; black and white read the same both ways.
constexpr COLORREF kRed = RGB(255, 0, 0);

class Raster : public ::testing::Test {
 protected:
  // A fresh fixture is made for each test, so the session exists before the body starts and
  // outlives the canvases local to it.
  headless::Session session;
};

// Writes the expected pixels in the form of Canvas::Picture, so that a failed comparison shows two
// drawings. Points outside the w by h box are ignored and repeated ones count once: a 3 by 1 box
// with {1, 0} gives ".#." and a line end.
std::string PictureOf(int w, int h, const std::vector<Point>& on) {
  std::string s;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      bool hit = false;
      for (const Point& p : on) hit = hit || (p.x == x && p.y == y);
      s += hit ? '#' : '.';
    }
    s += '\n';
  }
  return s;
}

// Compares whole pictures, so a pixel too many fails as surely as a missing one. The second half
// checks that LineTo calls joined by the current position give the same shape as a polyline.
TEST_F(Raster, PolylinesLeaveOutTheirLastPixel) {
  struct Case {
    std::vector<Point> points;
    std::vector<Point> pixels;
  };
  // An inner corner appears once, as the first pixel of the segment that leaves it. In the last
  // case the line is halfway between two rows at x = 1 and stays on the upper one, the row nearer
  // its start.
  const std::vector<Case> cases{
      {{{5, 5}, {6, 6}}, {{5, 5}}},
      {{{2, 2}, {7, 2}}, {{2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}}},
      {{{3, 8}, {3, 5}}, {{3, 8}, {3, 7}, {3, 6}}},
      {{{1, 1}, {1, 1}}, {}},
      {{{0, 0}, {2, 0}, {2, 2}}, {{0, 0}, {1, 0}, {2, 0}, {2, 1}}},
      {{{0, 0}, {4, 2}}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
  };
  for (const Case& c : cases) {
    Canvas canvas(10, 10);
    ASSERT_TRUE(canvas.dc->Polyline(c.points.data(), static_cast<int>(c.points.size())));
    EXPECT_EQ(canvas.Picture(kBlack), PictureOf(10, 10, c.pixels));
    // The fourth byte of drawn and filled pixels is 0, as in Windows DIBs.
    EXPECT_EQ(canvas.Raw(9, 9), 0x00FFFFFFu);
  }
  Canvas canvas(10, 10);
  const Point one{1, 1};
  // One point makes no segment, so the call is refused.
  EXPECT_FALSE(canvas.dc->Polyline(&one, 1));
  canvas.dc->MoveToEx(1, 1, nullptr);
  canvas.dc->LineTo(4, 1);
  canvas.dc->LineTo(4, 3);
  Point pos;
  canvas.dc->GetCurrentPositionEx(&pos);
  // The position is the end point asked for, although its pixel is not drawn.
  EXPECT_EQ(pos, (Point{4, 3}));
  // The corner (4, 1) is left out by the first LineTo and drawn by the second, which starts there.
  EXPECT_EQ(canvas.Picture(kBlack, 6, 5), PictureOf(6, 5, {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {4, 2}}));
}

// Draws the same dashed lines with and without a clip. Inside the clip the pixels must agree, so
// the dash pattern has to be counted from a segment's real start and not from where it enters the
// clip.
TEST_F(Raster, ClippedLinesKeepTheirPixelsAndDashes) {
  HPEN dash = CreatePen(PS_DASHDOT, 1, kBlack);
  const Point diagonal[] = {{-50, -20}, {250, 130}, {-40, 95}};
  Canvas whole(200, 100);
  whole.dc->SelectObject(dash);
  whole.dc->Polyline(diagonal, 3);
  Canvas clipped(200, 100);
  clipped.dc->SelectObject(dash);
  clipped.dc->IntersectClipRect(60, 30, 120, 70);
  clipped.dc->Polyline(diagonal, 3);
  int inked = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 200; ++x) {
      const bool inside = x >= 60 && x < 120 && y >= 30 && y < 70;
      // Outside the clip the canvas must still have its white ground.
      ASSERT_EQ(clipped.Raw(x, y), inside ? whole.Raw(x, y) : 0x00FFFFFFu) << x << "," << y;
      // Counts black pixels inside the clip, because two blank canvases would pass the comparison
      // as well.
      inked += inside && whole.Raw(x, y) == 0;
    }
  EXPECT_GT(inked, 20);
  // The dashed pen is replaced in both DCs before it is deleted, since a selected object stays in
  // use.
  whole.dc->SelectObject(static_cast<HPEN>(GetStockObject(BLACK_PEN)));
  clipped.dc->SelectObject(static_cast<HPEN>(GetStockObject(BLACK_PEN)));
  DeleteObject(dash);

  // Far-away end points cost only the visible pixels.
  Canvas far(50, 50);
  // The end points fit in an int, but their distance of 4000000000 does not, so the walk needs
  // wider arithmetic.
  far.dc->MoveToEx(-2000000000, 10, nullptr);
  far.dc->LineTo(2000000000, 12);
  // One pixel in each of the 50 columns.
  EXPECT_EQ(far.Count(kBlack), 50);
  // Near x = 0 the line is half way through its rise of 2, so the visible part lies on row 11.
  EXPECT_EQ(far.Raw(25, 11), 0u);
}

// The pixels of the thin line a-b without b, as the walk defines them: step
// i of n moves the minor coordinate floor((2 i m + n - 1) / (2 n)) times.
std::vector<Point> LinePixels(Point a, Point b) {
  // Widened before subtracting, so that far-apart end points do not overflow.
  const std::int64_t dx = std::int64_t{b.x} - a.x, dy = std::int64_t{b.y} - a.y;
  const std::int64_t n = std::max(std::abs(dx), std::abs(dy)), m = std::min(std::abs(dx), std::abs(dy));
  const bool xMajor = std::abs(dx) >= std::abs(dy);
  std::vector<Point> out;
  // Equal end points give n = 0: the loop does not run, the result is empty and the division by 2
  // n is not reached.
  for (std::int64_t i = 0; i < n; ++i) {
    // Rounds i m / n to the nearest whole number, with halves going down. From (10, 10) to (50,
    // 17), n is 40 and m is 7: step 2 gives 67 / 80 = 0, step 3 gives 81 / 80 = 1, so the row
    // changes at x = 13.
    const std::int64_t major = i, minor = (2 * i * m + n - 1) / (2 * n);
    const std::int64_t ox = xMajor ? major : minor, oy = xMajor ? minor : major;
    // The sign is put on after rounding, so halves lean towards a in both directions and a line
    // drawn backwards can differ. At x = 31, (30, 5) to (40, 10) has y = 5, the reverse has y = 6.
    out.push_back(Point{static_cast<int>(a.x + (dx < 0 ? -ox : ox)), static_cast<int>(a.y + (dy < 0 ? -oy : oy))});
  }
  return out;
}

// Builds the expected picture from LinePixels alone, then draws the same shapes through two pens
// that must both give it. A change to the rounding rule has to be made in LinePixels too.
TEST_F(Raster, SolidThinLinesFollowTheWalkWhateverTheRasterOperation) {
  // Every octant, ties, points on and off the clip's edges, lines that cross
  // it from far away and lines that miss it; one polyline and one rectangle
  // outline (the closing segment).
  const std::vector<std::pair<Point, Point>> segments{{{10, 10}, {50, 17}},
                                                      {{50, 17}, {10, 10}},
                                                      {{12, 40}, {20, 2}},
                                                      {{20, 2}, {12, 40}},
                                                      {{0, 0}, {63, 47}},
                                                      {{63, 0}, {0, 47}},
                                                      {{30, 5}, {40, 10}},
                                                      {{40, 10}, {30, 5}},
                                                      {{2, 20}, {62, 20}},
                                                      {{33, 0}, {33, 47}},
                                                      {{5, 3}, {58, 40}},
                                                      {{-900, -650}, {900, 700}},
                                                      {{-20000, 7}, {20000, 39}},
                                                      {{31, -50000}, {34, 50000}},
                                                      {{0, 45}, {63, 46}},
                                                      {{60, 0}, {63, 47}},
                                                      {{-20, -20}, {4, 60}},
                                                      {{7, 7}, {8, 8}},
                                                      {{9, 9}, {9, 9}}};
  const Point poly[] = {{6, 30}, {25, 44}, {57, 4}, {61, 33}, {6, 30}};
  const Rect frame{14, 8, 47, 29};
  const Rect clip{5, 3, 59, 41};

  std::vector<std::uint32_t> want(64 * 48, Canvas::Bgrx(kWhite));
  auto mark = [&](const std::vector<Point>& pixels) {
    // The clip test also guards the index, as the long lines yield points with negative
    // coordinates or far beyond the picture.
    for (const Point& p : pixels)
      if (p.x >= clip.left && p.x < clip.right && p.y >= clip.top && p.y < clip.bottom) want[p.y * 64 + p.x] = 0;
  };
  for (const auto& [a, b] : segments) mark(LinePixels(a, b));
  // Neighbouring points form the segments; poly ends where it began, so no extra closing segment
  // is needed.
  for (std::size_t i = 0; i + 1 < std::size(poly); ++i) mark(LinePixels(poly[i], poly[i + 1]));
  // The right and bottom of a Rectangle are exclusive, so the outline's corners lie at x = 46 and
  // y = 28.
  const Point corners[] = {{frame.left, frame.top},
                           {frame.right - 1, frame.top},
                           {frame.right - 1, frame.bottom - 1},
                           {frame.left, frame.bottom - 1}};
  // A side leaves out its last pixel and the next one starts with it. The remainder leads from the
  // fourth corner back to the first, which closes the outline.
  for (int i = 0; i < 4; ++i) mark(LinePixels(corners[i], corners[(i + 1) % 4]));

  // A black pen that copies takes the direct walk; a white pen under
  // NOTCOPYPEN the general one. Both give the same black pixels.
  HPEN white = CreatePen(PS_SOLID, 1, kWhite);
  for (const bool direct : {true, false}) {
    Canvas canvas(64, 48);
    canvas.dc->IntersectClipRect(clip.left, clip.top, clip.right, clip.bottom);
    if (!direct) {
      canvas.dc->SelectObject(white);
      // This operation writes the inverse of the pen colour, so white comes out as black.
      canvas.dc->SetROP2(R2_NOTCOPYPEN);
    }
    for (const auto& [a, b] : segments) {
      // Moving to each start keeps the segments independent of the one drawn before.
      canvas.dc->MoveToEx(a.x, a.y, nullptr);
      canvas.dc->LineTo(b.x, b.y);
    }
    canvas.dc->Polyline(poly, static_cast<int>(std::size(poly)));
    // Without a fill, the lines that pass through the frame's inside stay visible.
    canvas.dc->SelectObject(static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)));
    canvas.dc->Rectangle(frame.left, frame.top, frame.right, frame.bottom);
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x) ASSERT_EQ(canvas.Raw(x, y), want[y * 64 + x]) << direct << " " << x << "," << y;
    // Takes the white pen out of the DC, so that it can be deleted after the loop.
    canvas.dc->SelectObject(static_cast<HPEN>(GetStockObject(BLACK_PEN)));
  }
  DeleteObject(white);
}

// Draws one list of segments in a single call and again one at a time, then compares the memory of
// the two surfaces. Since later segments cover earlier ones, a bulk painter that splits the work
// must still keep the list's order at each pixel.
TEST_F(Raster, ThinSegmentsInBulkSetThePixelsOfOneByOnePolylines) {
  // Enough segments for the banded threads, overlapping in many colours (a
  // later one covers an earlier one), dots, lines reaching far outside, and
  // a clip rectangle: the pixels of Polyline and SetPixel one by one.
  std::vector<Dc::ThinSegment> segments;
  Random next(12345);
  for (int i = 0; i < 30000; ++i) {
    // Starts run from -20 to 319 and from -20 to 239, so many lie off the 300 by 240 canvas.
    // Braced values are evaluated left to right, which fixes the order of the random numbers.
    const Point a{next(340) - 20, next(260) - 20};
    const bool dot = i % 5 == 0, far = i % 97 == 0;
    // A step of one pixel down and right covers just its start, which makes it a dot. Dots are
    // chosen first: i = 485 is divisible by both 5 and 97 and becomes a dot, not a far line.
    const Point b = dot   ? Point{a.x + 1, a.y + 1}
                    : far ? Point{a.x + next(40000) - 20000, a.y + next(40000) - 20000}
                          : Point{a.x + next(41) - 20, a.y + next(41) - 20};
    segments.push_back({a, b, RGB(next(256), next(256), i % 7 == 0 ? 0 : 200)});
  }
  const Rect clip{3, 5, 297, 231};
  Canvas bulk(300, 240), single(300, 240);
  for (Canvas* c : {&bulk, &single}) c->dc->IntersectClipRect(clip.left, clip.top, clip.right, clip.bottom);
  ASSERT_TRUE(bulk.dc->DrawThinSegments(segments.data(), segments.size()));
  for (const Dc::ThinSegment& g : segments) {
    // Judged by the end points, not by i, so a random offset that happens to be (1, 1) is drawn as
    // a dot too. SetPixel gives the same single pixel that the line would.
    if (g.b.x == g.a.x + 1 && g.b.y == g.a.y + 1) {
      single.dc->SetPixel(g.a.x, g.a.y, g.color);
      continue;
    }
    HPEN pen = CreatePen(PS_SOLID, 1, g.color);
    // The old pen goes back before the new one is deleted; with thousands of pens in this loop,
    // one left selected would stay alive.
    HPEN old = single.dc->SelectObject(pen);
    const Point line[2] = {g.a, g.b};
    single.dc->Polyline(line, 2);
    single.dc->SelectObject(old);
    DeleteObject(pen);
  }
  // Compares the fourth bytes along with the colours.
  ASSERT_EQ(std::memcmp(bulk.surface().Bits(), single.surface().Bits(), bulk.surface().ByteSize()), 0);

  // The DCs that must draw call by call refuse, with nothing drawn; with no
  // segments the call only answers.
  const Dc::ThinSegment across{{0, 0}, {299, 239}, kRed};
  // Takes a fresh canvas, lets prepare change its DC, and answers true when the call returned 0
  // and left no red pixel. A refusal after part of the line was drawn therefore fails.
  auto refuses = [&](auto prepare) {
    Canvas c(300, 240);
    prepare(c);
    const bool drawn = c.dc->DrawThinSegments(&across, 1) != 0;
    return !drawn && c.Count(kRed) == 0;
  };
  // Declared outside the lambda, so it outlives the canvas whose DC refers to it and can be
  // examined after the refusals.
  DcRecording recording;
  EXPECT_TRUE(refuses([&](Canvas& c) { c.dc->SetRecorder(&recording); }));
  EXPECT_TRUE(refuses([](Canvas& c) { c.dc->BeginPath(); }));
  EXPECT_TRUE(refuses([](Canvas& c) { c.dc->SetROP2(R2_XORPEN); }));
  // Cutting a hole leaves a clip that is no longer one rectangle.
  EXPECT_TRUE(refuses([](Canvas& c) { c.dc->ExcludeClipRect(100, 100, 120, 120); }));
  // The refused call must leave no trace in the recording either, or the caller's own drawing
  // afterwards would be recorded on top of it.
  EXPECT_TRUE(recording.calls.empty());
  Canvas plain(300, 240);
  // A count of 0 succeeds, even with a null pointer.
  EXPECT_TRUE(plain.dc->DrawThinSegments(nullptr, 0));
  EXPECT_EQ(plain.Count(kRed), 0);
}

// Makes each picture twice, first with the bulk call and then pixel by pixel, and compares the raw
// bytes. The pad value is both ground and sentinel: bytes outside the clip and in the row padding
// must still hold it.
TEST_F(Raster, ThinSegmentsWrittenInMemoryMatchTheGeneralPixelPath) {
  // 32- and 24-bit pictures, top-down and bottom-up, 24-bit rows with
  // padding, a clip narrower and lower than the picture, and enough
  // segments for every band: lines in many colours crossing the bands'
  // edges and the clip's, steep and flat, both directions, and dots. The
  // reference is the pixel path of a pen under R2_NOTCOPYPEN (each pixel
  // through the surface's general setter) with the inverse colour.
  constexpr int kW = 203, kH = 157;
  constexpr std::uint8_t kPad = 0xAB;
  const Rect clip{41, 9, 170, 150};
  std::vector<Dc::ThinSegment> segments;
  Random next(777);
  for (int i = 0; i < 40000; ++i) {
    const Point a{next(kW + 40) - 20, next(kH + 40) - 20};
    // Dots take a sixth of the list. Odd numbers, half of it, give steep lines of up to 4 across
    // and 40 down; the remaining third is flat, up to 60 across and 3 down.
    const Point b = i % 6 == 0 ? Point{a.x + 1, a.y + 1}
                    : i % 2    ? Point{a.x + next(9) - 4, a.y + next(81) - 40}
                               : Point{a.x + next(121) - 60, a.y + next(7) - 3};
    segments.push_back({a, b, RGB(next(256), next(256), next(256))});
  }
  for (const int bpp : {32, 24})
    for (const int height : {kH, -kH}) {
      std::vector<std::vector<std::uint8_t>> pictures;
      for (const bool bulk : {true, false}) {
        void* bits = nullptr;
        // 203 pixels of 3 bytes make 609, rounded up to 612, so a 24-bit row ends in 3 bytes of
        // padding.
        const std::size_t stride = Surface::StrideFor(kW, bpp);
        HBITMAP dib = PaddedDib(kW, height, bpp, kPad, &bits);
        ASSERT_TRUE(dib);
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = dc->SelectObject(dib);
        dc->IntersectClipRect(clip.left, clip.top, clip.right, clip.bottom);
        if (bulk) {
          ASSERT_TRUE(dc->DrawThinSegments(segments.data(), segments.size()));
        } else {
          // Set before the loop for the pens below. SetPixel does not go through the pen's raster
          // operation, so dots are given their colour as it is.
          dc->SetROP2(R2_NOTCOPYPEN);
          for (const Dc::ThinSegment& g : segments) {
            if (g.b.x == g.a.x + 1 && g.b.y == g.a.y + 1) {
              dc->SetPixel(g.a.x, g.a.y, g.color);
              continue;
            }
            // The inverse colour is inverted once more by the raster operation and lands as
            // g.color. The mask clears the top byte, which holds no colour in a COLORREF.
            HPEN pen = CreatePen(PS_SOLID, 1, ~g.color & 0xFFFFFF);
            HGDIOBJ oldPen = dc->SelectObject(pen);
            const Point line[2] = {g.a, g.b};
            dc->Polyline(line, 2);
            dc->SelectObject(oldPen);
            DeleteObject(pen);
          }
        }
        const auto* b = static_cast<const std::uint8_t*>(bits);
        // Copies the bytes out, because the bitmap is deleted before the two pictures are
        // compared.
        pictures.emplace_back(b, b + stride * kH);
        // Nothing outside the clip, nor in a row's padding.
        for (int y = 0; y < kH; ++y) {
          // With a positive height the bottom row comes first in memory: picture row 0 is then row
          // 156 of the bytes.
          const std::uint8_t* row = b + stride * (height > 0 ? kH - 1 - y : y);
          for (int x = 0; x < kW; ++x) {
            if (x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom) continue;
            // Looks at each byte of the pixel, so a cleared fourth byte outside the clip is found
            // in 32-bit pictures.
            for (int k = 0; k < bpp / 8; ++k) ASSERT_EQ(row[x * (bpp / 8) + k], kPad) << x << "," << y;
          }
          for (std::size_t i = kW * (bpp / 8); i < stride; ++i) ASSERT_EQ(row[i], kPad) << "padding of row " << y;
        }
        // The bitmap leaves the DC first, then both can be deleted.
        dc->SelectObject(old);
        DeleteDC(dc);
        DeleteObject(dib);
      }
      // Comparing to a bool keeps a failure from printing two whole pictures.
      EXPECT_TRUE(pictures[0] == pictures[1]) << bpp << " bits, height " << height;
    }
}

// As in the test before, the bulk picture comes first and the reference second. Here the pen, the
// background colour and the background mode set the pixels, so the same segments serve for each
// style.
TEST_F(Raster, PenSegmentsInBulkSetThePixelsOfOneByOnePolylines) {
  // Segments of every length crossing the bands' and the clip's edges, dots
  // among them, overlapping one another, drawn with the DC's pen in bulk
  // and one Polyline each (the pattern begun afresh at every segment): thin
  // pens of every dash style with opaque and transparent gaps, a solid one,
  // a null one, in 32- and 24-bit pictures. A wide pen is refused.
  constexpr int kW = 260, kH = 190;
  const Rect clip{7, 4, 251, 183};
  std::vector<Dc::ThinSegment> segments;
  Random next(4242);
  for (int i = 0; i < 30000; ++i) {
    const Point a{next(kW + 40) - 20, next(kH + 40) - 20};
    // A dot every seventh, a far line of up to 1500 pixels either way for the multiples of 101
    // that are left, and otherwise up to 30 pixels either way.
    const Point b = i % 7 == 0     ? Point{a.x + 1, a.y + 1}
                    : i % 101 == 0 ? Point{a.x + next(3000) - 1500, a.y + next(3000) - 1500}
                                   : Point{a.x + next(61) - 30, a.y + next(61) - 30};
    segments.push_back({a, b, RGB(next(256), 0, 0)});  // the colours are not used
  }
  struct Case {
    int style, width, bkMode;
  };
  // Width 0 counts as thin like width 1. The null pen must be accepted by the bulk call, with the
  // same picture as its Polylines.
  const Case cases[] = {{PS_DOT, 1, OPAQUE},     {PS_DOT, 1, TRANSPARENT},        {PS_DASH, 1, OPAQUE},
                        {PS_DASHDOT, 0, OPAQUE}, {PS_DASHDOTDOT, 1, TRANSPARENT}, {PS_SOLID, 1, OPAQUE},
                        {PS_NULL, 1, OPAQUE}};
  for (const int bpp : {32, 24})
    for (const Case& c : cases) {
      std::vector<std::vector<std::uint8_t>> pictures;
      for (const bool bulk : {true, false}) {
        void* bits = nullptr;
        HBITMAP dib = PaddedDib(kW, kH, bpp, 0x35, &bits);
        ASSERT_TRUE(dib);
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = dc->SelectObject(dib);
        dc->IntersectClipRect(clip.left, clip.top, clip.right, clip.bottom);
        HPEN pen = CreatePen(c.style, c.width, RGB(250, 20, 90));
        HGDIOBJ oldPen = dc->SelectObject(pen);
        // This colour shows in the gaps under OPAQUE; TRANSPARENT leaves the pad value there.
        dc->SetBkColor(RGB(30, 200, 240));
        dc->SetBkMode(c.bkMode);
        if (bulk) {
          ASSERT_TRUE(dc->DrawPenSegments(segments.data(), segments.size()));
        } else {
          for (const Dc::ThinSegment& g : segments) {
            // A separate call for each segment starts the dash pattern anew, which is the rule the
            // bulk call has to follow. Joining segments into longer polylines would carry the
            // pattern over.
            const Point line[2] = {g.a, g.b};
            dc->Polyline(line, 2);
          }
        }
        const auto* b = static_cast<const std::uint8_t*>(bits);
        pictures.emplace_back(b, b + Surface::StrideFor(kW, bpp) * kH);
        dc->SelectObject(oldPen);
        DeleteObject(pen);
        dc->SelectObject(old);
        DeleteDC(dc);
        DeleteObject(dib);
      }
      EXPECT_TRUE(pictures[0] == pictures[1]) << bpp << " bits, style " << c.style << ", mode " << c.bkMode;
    }
  Canvas wide(kW, kH);
  // Width 3 needs more than the one-pixel walk. The call must say no before it draws, so that a
  // caller can fall back to other calls without painting twice.
  HPEN thick = CreatePen(PS_SOLID, 3, kRed);
  wide.dc->SelectObject(thick);
  EXPECT_FALSE(wide.dc->DrawPenSegments(segments.data(), segments.size()));
  EXPECT_EQ(wide.Count(kRed), 0);
  wide.dc->SelectObject(static_cast<HPEN>(GetStockObject(BLACK_PEN)));
  DeleteObject(thick);
}

// Uses ThinSegmentRuns for one canvas and separate bulk calls for the other. As the runs overlap
// on the canvas, both the contents of a run and the order of the runs matter for the final bytes.
TEST_F(Raster, RunsPaintedInTurnSetThePixelsOfEachRunDrawnInTurn) {
  // Runs of falling and rising sizes, taken from all over the segments,
  // painted one after another on the workers sort their bands in the same
  // buffers, and the calls one by one in those the thread keeps after
  // them: each run's pixels must be its own alone (none of a run before
  // it, nor of segments no run holds), solid and with a dotted pen, as
  // DrawThinSegments and DrawPenSegments draw each run in turn.
  std::vector<Dc::ThinSegment> segments;
  Random next(5151);
  for (int i = 0; i < 60000; ++i) {
    const Point a{next(300), next(240)};
    const Point b = i % 9 == 0 ? Point{a.x + 1, a.y + 1} : Point{a.x + next(41) - 20, a.y + next(41) - 20};
    segments.push_back({a, b, RGB(next(256), next(256), i % 3 == 0 ? 0 : 150)});
  }
  struct Run {
    std::size_t from, count;
  };
  // The first run ends exactly at segment 60000. Segments 3000 to 4999, 17000 to 25999 and 35000
  // to 39999 are in no run, so their pixels would reveal a wrong range.
  const Run runs[] = {{40000, 20000}, {0, 3000}, {26000, 9000}, {5000, 12000}};
  for (const bool withPen : {false, true}) {
    Canvas inRuns(300, 240), inTurn(300, 240);
    HPEN pen = CreatePen(PS_DOT, 1, RGB(20, 240, 60));
    for (Canvas* c : {&inRuns, &inTurn}) {
      // Both DCs get the same clip and pen before any drawing, since a difference in state would
      // look like a painting error.
      c->dc->IntersectClipRect(2, 3, 296, 233);
      if (withPen) c->dc->SelectObject(pen);
    }
    {
      // The painter has a scope of its own and is finished inside it, so its work is complete
      // before the surface is read and before the pen is taken out.
      ThinSegmentRuns painter(inRuns.dc);
      for (const Run& r : runs) ASSERT_TRUE(painter.Start(segments.data() + r.from, r.count, withPen));
      painter.Finish();
    }
    // The reference draws in the order of the table, so a later run covers an earlier one here as
    // it must there.
    for (const Run& r : runs)
      ASSERT_TRUE(withPen ? inTurn.dc->DrawPenSegments(segments.data() + r.from, r.count)
                          : inTurn.dc->DrawThinSegments(segments.data() + r.from, r.count));
    EXPECT_EQ(std::memcmp(inRuns.surface().Bits(), inTurn.surface().Bits(), inRuns.surface().ByteSize()), 0)
        << "with pen " << withPen;
    for (Canvas* c : {&inRuns, &inTurn}) c->dc->SelectObject(static_cast<HPEN>(GetStockObject(BLACK_PEN)));
    DeleteObject(pen);
  }
}

// Keeps a model of the picture in want and applies to it the part of each call that should land.
// In the end colours, fourth bytes and row padding are checked against the model, so a write in
// the wrong place shows as well as a missing one.
TEST_F(Raster, SolidFillsOfOddRectanglesInClipRegions) {
  // 32-bit and 24-bit pictures, top-down and bottom-up (the 24-bit rows of
  // 7 pixels have 3 bytes of padding, which no fill may touch), a clip of
  // two rectangles, rectangles partly outside, empty and given backwards.
  constexpr int kW = 7, kH = 9;
  constexpr std::uint8_t kPad = 0xAB;
  // In turn: inside, over the left and bottom edges, over the top and right edges, zero wide,
  // backwards, and exactly the last row.
  const std::vector<Rect> rects{{1, 1, 4, 3}, {-5, 6, 3, 20}, {5, -2, 40, 4}, {2, 2, 2, 8}, {6, 5, 3, 3}, {0, 8, 7, 9}};
  const COLORREF ink = RGB(10, 200, 77);
  // The two rectangles leave column 4 free, and columns 5 and 6 are open just on rows 1 to 6.
  HRGN left = CreateRectRgn(0, 0, 4, 9), right = CreateRectRgn(5, 1, 7, 7);
  // CombineRgn writes into a region that exists already, so an empty one is made for the result.
  HRGN both = CreateRectRgn(0, 0, 0, 0);
  CombineRgn(both, left, right, RGN_OR);
  // The same shape as the combined region, written by hand so that the model does not rest on the
  // region code under test.
  auto inClip = [](int x, int y) { return (x < 4) || (x >= 5 && y >= 1 && y < 7); };
  auto inRect = [](const Rect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; };

  for (const int bpp : {32, 24})
    for (const int height : {kH, -kH}) {
      void* bits = nullptr;
      const std::size_t stride = Surface::StrideFor(kW, bpp);
      HBITMAP dib = PaddedDib(kW, height, bpp, kPad, &bits);
      ASSERT_TRUE(dib);
      HDC dc = CreateCompatibleDC(nullptr);
      HGDIOBJ old = dc->SelectObject(dib);
      dc->SelectClipRgn(both);
      HBRUSH brush = CreateSolidBrush(ink);
      HGDIOBJ oldBrush = dc->SelectObject(brush);
      // A drawn pixel has a fourth byte of 0, so this marker cannot be mistaken for one, not even
      // for white.
      std::vector<std::uint32_t> want(kW * kH, 0xFFFFFFFFu);  // untouched
      auto expect = [&](const Rect& r, std::uint32_t pixel) {
        const Rect n{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
                     std::max(r.top, r.bottom)};
        for (int y = 0; y < kH; ++y)
          for (int x = 0; x < kW; ++x)
            if (inClip(x, y) && inRect(n, x, y)) want[y * kW + x] = pixel;
      };
      for (const Rect& r : rects) {
        dc->FillRect(&r, brush);
        // FillRect draws nothing for an empty or backwards rectangle: {6, 5, 3, 3} changes no
        // pixel, unlike a PatBlt with negative extents.
        if (r.left < r.right && r.top < r.bottom) expect(r, ColorToPixel(ink));
      }
      // A negative height runs up from y: 7 - 6 = 1, so rows 1 to 6 turn white, in columns 3 and 5
      // since the clip leaves out column 4.
      dc->PatBlt(3, 7, 3, -6, WHITENESS);
      expect(Rect{3, 1, 6, 7}, 0xFFFFFF);
      dc->PatBlt(4, 0, 1, 9, BLACKNESS);  // between the clip's rectangles: nothing
      // Both extents are negative: columns 0 to 5 and rows 6 and 7, in the selected brush's
      // colour.
      dc->PatBlt(6, 8, -6, -2, PATCOPY);
      expect(Rect{0, 6, 6, 8}, ColorToPixel(ink));
      dc->PatBlt(0, 0, 2, 2, BLACKNESS);
      expect(Rect{0, 0, 2, 2}, 0);
      // An operation that reads the destination keeps the pixel path.
      dc->PatBlt(0, 0, 1, 9, DSTINVERT);
      // Column 0 lies within the clip on all nine rows, so each of its pixels is inverted.
      // Untouched ones go from 0xABABAB to 0x545454 and count as drawn from here on.
      for (int y = 0; y < kH; ++y) {
        std::uint32_t& w = want[y * kW];
        w = w == 0xFFFFFFFFu ? (~0xABABABu & 0xFFFFFF) : (~w & 0xFFFFFF);
      }

      const auto* b = static_cast<const std::uint8_t*>(bits);
      for (int y = 0; y < kH; ++y) {
        const std::uint8_t* row = b + stride * (height > 0 ? kH - 1 - y : y);
        for (int x = 0; x < kW; ++x) {
          const std::uint8_t* p = row + x * (bpp / 8);
          const std::uint32_t w = want[y * kW + x];
          // Puts the bytes together with blue lowest, the order of ColorToPixel, in the same way
          // for both depths.
          const std::uint32_t got = p[0] | (p[1] << 8) | (p[2] << 16);
          if (w == 0xFFFFFFFFu) {
            EXPECT_EQ(got, 0xABABABu) << bpp << " " << height << " " << x << "," << y;
            if (bpp == 32) {
              EXPECT_EQ(p[3], kPad);
            }
          } else {
            EXPECT_EQ(got, w) << bpp << " " << height << " " << x << "," << y;
            if (bpp == 32) {
              EXPECT_EQ(p[3], 0);  // the fourth byte of a drawn pixel
            }
          }
        }
        // For 24 bits these are bytes 21 to 23 of a row; a 32-bit row has 28 bytes without
        // padding, so the loop does not run.
        for (std::size_t i = kW * (bpp / 8); i < stride; ++i) EXPECT_EQ(row[i], kPad) << "padding of row " << y;
      }
      dc->SelectObject(oldBrush);
      DeleteObject(brush);
      dc->SelectObject(old);
      DeleteDC(dc);
      DeleteObject(dib);
    }
  DeleteObject(left);
  DeleteObject(right);
  DeleteObject(both);
}

// Sends coordinates near the limits of an int to fills, shapes, blits and regions. Drawing is
// clipped to the canvas, while a blit whose box cannot be expressed in ints is refused.
TEST_F(Raster, ExtremeCoordinatesAreClippedOrRefused) {
  // Fits in 32 bits by itself, but a box from -kFar to kFar is 4000000000 wide and does not.
  constexpr int kFar = 2000000000;
  Canvas canvas(8, 8);
  canvas.dc->SelectObject(static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  const Rect huge{-kFar, -kFar, kFar, kFar};
  canvas.dc->FillRect(&huge, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(canvas.Count(kBlack), 64);
  Canvas shapes(8, 8);
  shapes.dc->SelectObject(static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  // The outline is far outside the canvas, so the 64 black pixels come from the fill.
  shapes.dc->Rectangle(-kFar, -kFar, kFar, kFar);
  EXPECT_EQ(shapes.Count(kBlack), 64);
  // Nothing is checked for these two shapes beyond their return: the work has to be bounded by the
  // canvas, not by the size of the box.
  shapes.dc->Ellipse(-kFar, -kFar, kFar, kFar);
  shapes.dc->Arc(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, 0, 0, 1, 1);
  shapes.dc->SelectObject(static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  canvas.dc->SelectObject(static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  Canvas src(2, 2);
  // The smallest int has no positive counterpart in 32 bits, so this mirrored width cannot be
  // turned round.
  EXPECT_FALSE(canvas.dc->StretchBlt(0, 0, INT32_MIN, 4, src.dc, 0, 0, 2, 2, SRCCOPY));
  // Here the width is small, but left plus width passes the largest int.
  EXPECT_FALSE(canvas.dc->StretchBlt(INT32_MAX, 0, 4, 4, src.dc, 0, 0, 2, 2, SRCCOPY));
  HRGN r = CreateRectRgn(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX);
  EXPECT_TRUE(PtInRegion(r, 0, 0));
  DeleteObject(r);
}

TEST_F(Raster, PolyPolygonFillModesOnNestedSquares) {
  // Both squares run in the same direction. A point in the inner one is enclosed twice: an even
  // count leaves it empty under ALTERNATE, a winding number of 2 fills it under WINDING.
  const Point pts[] = {{2, 2}, {18, 2}, {18, 18}, {2, 18}, {6, 6}, {14, 6}, {14, 14}, {6, 14}};
  const int counts[] = {4, 4};
  for (int mode : {ALTERNATE, WINDING}) {
    Canvas canvas(20, 20);
    // With no outline, the edges seen are those of the fill: columns and rows 2 to 17, without 18.
    canvas.dc->SelectObject(static_cast<HPEN>(GetStockObject(NULL_PEN)));
    canvas.dc->SelectObject(static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    canvas.dc->SetPolyFillMode(mode);
    ASSERT_TRUE(canvas.dc->PolyPolygon(pts, counts, 2));
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x) {
        const bool outer = x >= 2 && x < 18 && y >= 2 && y < 18;
        const bool inner = x >= 6 && x < 14 && y >= 6 && y < 14;
        const bool filled = mode == ALTERNATE ? outer && !inner : outer;
        ASSERT_EQ(canvas.Raw(x, y) == 0, filled) << "mode " << mode << " at " << x << "," << y;
      }
  }
}

TEST_F(Raster, RectangleOutlinesTheInclusiveExclusiveBox) {
  Canvas canvas(10, 8);
  HBRUSH red = CreateSolidBrush(kRed);
  canvas.dc->SelectObject(red);
  // Covers columns 1 to 6 and rows 1 to 4. The black outline surrounds a red inside of 4 by 2, the
  // 8 pixels counted below.
  canvas.dc->Rectangle(1, 1, 7, 5);
  EXPECT_EQ(canvas.Picture(kBlack),
            "..........\n"
            ".######...\n"
            ".#....#...\n"
            ".#....#...\n"
            ".######...\n"
            "..........\n"
            "..........\n"
            "..........\n");
  EXPECT_EQ(canvas.Count(kRed), 8);
  // With the null pen the fill is a pixel smaller on the right and bottom.
  Canvas hollow(10, 8);
  hollow.dc->SelectObject(red);
  hollow.dc->SelectObject(static_cast<HPEN>(GetStockObject(NULL_PEN)));
  // The same box without a pen fills columns 1 to 5 and rows 1 to 3.
  hollow.dc->Rectangle(1, 1, 7, 5);
  EXPECT_EQ(hollow.Picture(kRed, 8, 6),
            "........\n"
            ".#####..\n"
            ".#####..\n"
            ".#####..\n"
            "........\n"
            "........\n");
  canvas.dc->SelectObject(static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  hollow.dc->SelectObject(static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  DeleteObject(red);
}

TEST_F(Raster, EllipsesStayInsideTheirBoxAndArcsRunCounterClockwise) {
  Canvas canvas(13, 13);
  canvas.dc->SelectObject(static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  // The box holds columns and rows 1 to 11, centred on 6, so x mirrors to 12 - x.
  canvas.dc->Ellipse(1, 1, 12, 12);
  for (int y = 0; y < 13; ++y)
    for (int x = 0; x < 13; ++x) {
      const bool ink = canvas.Raw(x, y) == 0;
      if (x < 1 || x > 11 || y < 1 || y > 11) {
        EXPECT_FALSE(ink) << x << "," << y;
      }
      // Checks both mirror images, which catches rounding that favours one side.
      EXPECT_EQ(ink, canvas.Raw(12 - x, y) == 0) << "mirror " << x << "," << y;
      EXPECT_EQ(ink, canvas.Raw(x, 12 - y) == 0) << "mirror " << x << "," << y;
    }
  EXPECT_EQ(canvas.Raw(6, 6), 0u);
  EXPECT_EQ(canvas.Raw(6, 1), 0u);
  EXPECT_EQ(canvas.Raw(1, 1), 0x00FFFFFFu);

  // From three o'clock to twelve o'clock: the upper right quarter only.
  Canvas arc(21, 21);
  // The last four numbers are points that give the directions of start and end from the centre
  // (10, 10): right first, then up.
  arc.dc->Arc(0, 0, 21, 21, 20, 10, 10, 0);
  int ink = 0;
  for (int y = 0; y < 21; ++y)
    for (int x = 0; x < 21; ++x)
      if (arc.Raw(x, y) == 0) {
        ++ink;
        EXPECT_TRUE(x >= 10 && y <= 10) << x << "," << y;
      }
  // An arc that draws nothing would pass the loop above.
  EXPECT_GT(ink, 10);
  arc.dc->SetArcDirection(AD_CLOCKWISE);
  arc.dc->Arc(0, 0, 21, 21, 10, 0, 20, 10);  // the same quarter the other way round
  // Walking the other way may round a few pixels differently, so up to two fewer are accepted.
  EXPECT_GT(arc.Count(kBlack), ink - 3);
}

// Draws over a red ground with white as the background colour, so ink, painted gap and untouched
// gap can be told apart.
TEST_F(Raster, DashPatternsAndTheirGaps) {
  struct Case {
    int style;
    const char* ink;  // 30 pixels of a horizontal line
  };
  // The strings are made of units of 3 pixels. A dash is 18 on and 6 off; dash-dot is 9, 6, 3, 6
  // and so repeats after 24, which leaves 6 pixels of the next dash at the end.
  const Case cases[] = {
      {PS_DOT, "###...###...###...###...###..."},
      {PS_DASH, "##################......######"},
      {PS_DASHDOT, "#########......###......######"},
      {PS_DASHDOTDOT, "#########...###...###...######"},
  };
  for (const Case& c : cases) {
    for (int mode : {TRANSPARENT, OPAQUE}) {
      Canvas canvas(31, 1, kRed);
      HPEN pen = CreatePen(c.style, 1, kBlack);
      canvas.dc->SelectObject(pen);
      canvas.dc->SetBkMode(mode);
      canvas.dc->SetBkColor(kWhite);
      canvas.dc->MoveToEx(0, 0, nullptr);
      canvas.dc->LineTo(30, 0);
      std::string got;
      for (int x = 0; x < 30; ++x) {
        const std::uint32_t px = canvas.Raw(x, 0);
        // Black is ink, white a gap painted in the background colour, and anything else counts as
        // left alone.
        got += px == 0 ? '#' : px == Canvas::Bgrx(kWhite) ? '-' : '.';
      }
      std::string want = c.ink;
      // Turns the expected gaps into painted ones; the ink is the same in both modes.
      if (mode == OPAQUE)
        for (char& ch : want) ch = ch == '.' ? '-' : ch;
      EXPECT_EQ(got, want) << "style " << c.style << " mode " << mode;
      // The line ends before x = 30, whatever the pattern.
      EXPECT_EQ(canvas.Raw(30, 0), Canvas::Bgrx(kRed));
      canvas.dc->SelectObject(static_cast<HPEN>(GetStockObject(BLACK_PEN)));
      DeleteObject(pen);
    }
  }
  // A dash pattern runs on across LineTo calls and restarts at MoveToEx.
  Canvas canvas(12, 2);
  HPEN dot = CreatePen(PS_DOT, 0, kBlack);
  canvas.dc->SelectObject(dot);
  canvas.dc->SetBkMode(TRANSPARENT);
  canvas.dc->MoveToEx(0, 0, nullptr);
  canvas.dc->LineTo(4, 0);
  // Goes on with the fifth pixel of the pattern, a gap, so the upper row reads like one line of
  // 12.
  canvas.dc->LineTo(12, 0);
  // Starts the pattern afresh at x = 4, which is why the lower row begins there with three pixels
  // of ink.
  canvas.dc->MoveToEx(4, 1, nullptr);
  canvas.dc->LineTo(12, 1);
  EXPECT_EQ(canvas.Picture(kBlack), "###...###...\n....###...##\n");
  canvas.dc->SelectObject(static_cast<HPEN>(GetStockObject(BLACK_PEN)));
  DeleteObject(dot);
}

TEST_F(Raster, HatchBrushesFollowTheBrushOrigin) {
  Canvas canvas(12, 12, kRed);
  HBRUSH cross = CreateHatchBrush(HS_CROSS, kBlack);
  canvas.dc->SetBkColor(kWhite);
  canvas.dc->SetBrushOrgEx(2, 1, nullptr);
  const Rect all{0, 0, 12, 12};
  canvas.dc->FillRect(&all, cross);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) {
      // The pattern repeats every 8 pixels from the origin (2, 1), so lines lie on columns 2 and
      // 10 and rows 1 and 9. Masking with 7 also works for the negative differences left of and
      // above the origin.
      const bool line = ((x - 2) & 7) == 0 || ((y - 1) & 7) == 0;
      ASSERT_EQ(canvas.Raw(x, y), line ? 0u : Canvas::Bgrx(kWhite)) << x << "," << y;
    }
  // Shapes leave hatch gaps alone in transparent mode.
  Canvas shape(12, 12, kRed);
  HBRUSH diag = CreateHatchBrush(HS_FDIAGONAL, kBlack);
  shape.dc->SelectObject(diag);
  shape.dc->SelectObject(static_cast<HPEN>(GetStockObject(NULL_PEN)));
  shape.dc->SetBkMode(TRANSPARENT);
  // With the null pen a rectangle loses its last column and row, so 13 is needed to reach all 12.
  shape.dc->Rectangle(0, 0, 13, 13);
  // The diagonal runs down to the right, through the pixels whose x - y is a multiple of 8.
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x)
      ASSERT_EQ(shape.Raw(x, y), ((x - y) & 7) == 0 ? 0u : Canvas::Bgrx(kRed)) << x << "," << y;
  shape.dc->SelectObject(static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  DeleteObject(cross);
  DeleteObject(diag);
}

// A background whose pixels all differ, so that any change shows.
void Paint(Canvas& c) {
  // x * 37 + y * 91 repeats only when x differs by a multiple of 91, more than the 40 columns used
  // here. Multiplying by an odd number keeps the values distinct in the low 24 bits and spreads
  // them.
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x) c.surface().Set(x, y, static_cast<std::uint32_t>((x * 37 + y * 91) * 2654435761u) & 0xFFFFFF);
}

// Drawing with ~(P ^ D) twice gives D again: for a byte 0x33 and pen 0x0A, the first pass leaves
// 0xC6 and the second 0x33. This holds if both passes touch the same pixels equally often.
TEST_F(Raster, NotXorPenDrawnTwiceRestoresThePixels) {
  Canvas canvas(40, 30);
  Paint(canvas);
  std::vector<std::uint32_t> before;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) before.push_back(canvas.Raw(x, y));

  HPEN dashed = CreatePen(PS_DASH, 1, RGB(10, 200, 30));
  HPEN wide = CreatePen(PS_SOLID, 3, RGB(200, 10, 30));
  HBRUSH fill = CreateSolidBrush(RGB(1, 2, 3));
  // Both passes must run from the same DC state. The first rectangle uses the black pen, so the
  // end of the lambda selects it again; the brush is set anew at the top.
  auto rubberBand = [&] {
    canvas.dc->SetROP2(R2_NOTXORPEN);
    canvas.dc->SelectObject(static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)));
    canvas.dc->Rectangle(3, 3, 30, 20);
    canvas.dc->SelectObject(dashed);
    const Point band[] = {{0, 0}, {39, 29}, {39, 0}, {0, 29}};
    canvas.dc->Polyline(band, 4);
    canvas.dc->SelectObject(wide);
    canvas.dc->MoveToEx(5, 25, nullptr);
    canvas.dc->LineTo(35, 10);
    canvas.dc->SelectObject(fill);
    canvas.dc->Ellipse(10, 5, 30, 25);
    canvas.dc->SelectObject(static_cast<HPEN>(GetStockObject(BLACK_PEN)));
  };
  rubberBand();
  int changed = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) changed += canvas.Raw(x, y) != before[static_cast<std::size_t>(y * 40 + x)];
  // Shows that the first pass did draw, as an empty one would restore the picture trivially.
  EXPECT_GT(changed, 200);
  rubberBand();
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x)
      ASSERT_EQ(canvas.Raw(x, y), before[static_cast<std::size_t>(y * 40 + x)]) << x << "," << y;

  // One pass touches each pixel of a filled shape once: black NOT-XOR white
  // is black everywhere in the box, outline and fill alike.
  Canvas once(10, 10);
  // A pixel touched twice would turn black and then white again, so the 36 black pixels of the 6
  // by 6 box prove that outline and fill do not overlap.
  once.dc->SetROP2(R2_NOTXORPEN);
  once.dc->SelectObject(static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  once.dc->Rectangle(2, 2, 8, 8);
  EXPECT_EQ(once.Count(kBlack), 36);
  once.dc->SelectObject(static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  DeleteObject(dashed);
  DeleteObject(wide);
  DeleteObject(fill);
}

// Works each operation out with plain bit arithmetic and compares it with one drawn pixel, first
// for pens and then for blits with a brush selected.
TEST_F(Raster, RasterOperationsOfPensAndBlits) {
  // P is the pen or brush pixel, D the destination, and M keeps inverted results to 24 bits. The
  // top bytes 0xF0 and 0x33 already pair their bits in all four ways, so no two of the sixteen pen
  // operations give the same result.
  const std::uint32_t P = 0x00F0CC0F, D = 0x003355AA, M = 0xFFFFFF;
  const std::pair<int, std::uint32_t> rop2[] = {
      {R2_BLACK, 0},           {R2_NOTMERGEPEN, ~(P | D) & M}, {R2_MASKNOTPEN, ~P & D},
      {R2_NOTCOPYPEN, ~P & M}, {R2_MASKPENNOT, P & ~D},        {R2_NOT, ~D & M},
      {R2_XORPEN, P ^ D},      {R2_NOTMASKPEN, ~(P & D) & M},  {R2_MASKPEN, P & D},
      {R2_NOTXORPEN, ~(P ^ D) & M}, {R2_NOP, D},              {R2_MERGENOTPEN, (~P | D) & M},
      {R2_COPYPEN, P},         {R2_MERGEPENNOT, (P | ~D) & M}, {R2_MERGEPEN, P | D},
      {R2_WHITE, M}};
  for (const auto& [rop, want] : rop2) {
    // The canvas takes a COLORREF, so the pixel value is converted first. Its second pixel is the
    // line's end and must keep D.
    Canvas c(2, 1, PixelToColor(D));
    HPEN pen = CreatePen(PS_SOLID, 1, PixelToColor(P));
    c.dc->SelectObject(pen);
    c.dc->SetROP2(rop);
    c.dc->MoveToEx(0, 0, nullptr);
    c.dc->LineTo(1, 0);
    EXPECT_EQ(c.Raw(0, 0), want) << "ROP2 " << rop;
    EXPECT_EQ(c.Raw(1, 0), D);
    c.dc->SelectObject(static_cast<HPEN>(GetStockObject(BLACK_PEN)));
    DeleteObject(pen);
  }
  const std::uint32_t S = 0x000FF00F;
  // Operations without a pattern must ignore the brush, which is selected for all of them;
  // PATINVERT ignores the source and MERGECOPY the destination.
  const std::pair<DWORD, std::uint32_t> rop3[] = {
      {SRCCOPY, S},        {SRCAND, S & D},          {SRCPAINT, S | D},      {SRCINVERT, S ^ D},
      {NOTSRCCOPY, ~S & M}, {SRCERASE, S & ~D & M},  {MERGEPAINT, (~S | D) & M},
      {DSTINVERT, ~D & M}, {PATINVERT, P ^ D},       {MERGECOPY, P & S},     {BLACKNESS, 0}};
  Canvas src(1, 1, PixelToColor(S));
  for (const auto& [rop, want] : rop3) {
    Canvas c(1, 1, PixelToColor(D));
    HBRUSH b = CreateSolidBrush(PixelToColor(P));
    c.dc->SelectObject(b);
    c.dc->BitBlt(0, 0, 1, 1, src.dc, 0, 0, rop);
    EXPECT_EQ(c.Raw(0, 0), want) << std::hex << "ROP3 " << rop;
    c.dc->SelectObject(static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    DeleteObject(b);
  }
}

TEST_F(Raster, ConstantAlphaBlendArithmetic) {
  struct Case {
    COLORREF src, dst;
    BYTE alpha;
    COLORREF want;
  };
  // The result is (src * alpha + dst * (255 - alpha)) / 255, rounded to nearest. Green of the
  // first case: 100 * 64 + 50 * 191 = 15950, over 255 is 62.5 and a bit, so 63. Alpha 0 and 255
  // must give back exactly one side.
  const Case cases[] = {
      {RGB(200, 100, 0), RGB(0, 50, 255), 64, RGB(50, 63, 191)},
      {RGB(255, 255, 255), RGB(0, 0, 0), 128, RGB(128, 128, 128)},
      {RGB(10, 20, 30), RGB(40, 50, 60), 0, RGB(40, 50, 60)},
      {RGB(10, 20, 30), RGB(40, 50, 60), 255, RGB(10, 20, 30)},
      {RGB(0, 0, 0), RGB(255, 255, 255), 1, RGB(254, 254, 254)},
  };
  for (const Case& c : cases) {
    Canvas src(4, 4, c.src);
    Canvas dst(6, 6, c.dst);
    BLENDFUNCTION bf;
    bf.SourceConstantAlpha = c.alpha;
    ASSERT_TRUE(dst.dc->AlphaBlend(1, 1, 4, 4, src.dc, 0, 0, 4, 4, bf));
    // The blended box covers pixels 1 to 4 both ways, so its two corners are checked here and the
    // pixels just outside it below. The braces make the alpha print as a number instead of a
    // character.
    EXPECT_EQ(dst.Raw(1, 1), Canvas::Bgrx(c.want)) << int{c.alpha};
    EXPECT_EQ(dst.Raw(4, 4), Canvas::Bgrx(c.want));
    EXPECT_EQ(dst.Raw(0, 0), Canvas::Bgrx(c.dst));
    EXPECT_EQ(dst.Raw(5, 5), Canvas::Bgrx(c.dst));
  }
}

TEST_F(Raster, BlitsCopyStretchAndSkipTheTransparentColour) {
  Canvas src(2, 2);
  // The source has red at the upper left, black at the lower right and white in the two other
  // pixels.
  src.dc->SetPixel(0, 0, kRed);
  src.dc->SetPixel(1, 1, kBlack);
  Canvas dst(6, 6, RGB(0, 0, 255));
  ASSERT_TRUE(dst.dc->StretchBlt(0, 0, 4, 4, src.dc, 0, 0, 2, 2, SRCCOPY));
  EXPECT_EQ(dst.Picture(kRed, 4, 4), "##..\n##..\n....\n....\n");
  EXPECT_EQ(dst.Picture(kBlack, 4, 4), "....\n....\n..##\n..##\n");
  // Negative extents mirror.
  ASSERT_TRUE(dst.dc->StretchBlt(1, 0, -2, 2, src.dc, 0, 0, 2, 2, SRCCOPY));
  // A width of -2 from x = 1 covers columns 1 and 0, so the source's left column lands on the
  // right.
  EXPECT_EQ(dst.Raw(1, 0), Canvas::Bgrx(kRed));
  EXPECT_EQ(dst.Raw(0, 0), Canvas::Bgrx(kWhite));
  // Source pixels outside the source are left out.
  Canvas edge(4, 1, RGB(0, 0, 255));
  // Reading starts at the source's last pixel: just the first of four has a source, and the rest
  // keep their blue.
  edge.dc->BitBlt(0, 0, 4, 1, src.dc, 1, 1, SRCCOPY);
  EXPECT_EQ(edge.Raw(0, 0), 0u);
  EXPECT_EQ(edge.Raw(1, 0), Canvas::Bgrx(RGB(0, 0, 255)));

  Canvas keyed(2, 2, RGB(0, 0, 255));
  ASSERT_TRUE(keyed.dc->TransparentBlt(0, 0, 2, 2, src.dc, 0, 0, 2, 2, kWhite));
  EXPECT_EQ(keyed.Raw(0, 0), Canvas::Bgrx(kRed));
  // The white source pixel is the key colour, so the blue beneath it stays.
  EXPECT_EQ(keyed.Raw(1, 0), Canvas::Bgrx(RGB(0, 0, 255)));
  EXPECT_EQ(keyed.Raw(1, 1), 0u);
}

TEST_F(Raster, ClipRegionsCombineByAndAndComeBackWithRestoreDC) {
  Canvas canvas(10, 10);
  HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  const Rect all{0, 0, 10, 10};
  // Saved before any clip is set, so restoring this level removes the clip altogether.
  const int saved = canvas.dc->SaveDC();
  HRGN a = CreateRectRgn(0, 0, 6, 6);
  HRGN b = CreateRectRgn(3, 3, 10, 10);
  EXPECT_EQ(canvas.dc->SelectClipRgn(a), SIMPLEREGION);
  EXPECT_EQ(canvas.dc->ExtSelectClipRgn(b, RGN_AND), SIMPLEREGION);
  canvas.dc->FillRect(&all, black);
  // The regions share columns and rows 3 to 5, which is 9 pixels.
  EXPECT_EQ(canvas.Count(kBlack), 9);
  EXPECT_EQ(canvas.Raw(3, 3), 0u);
  EXPECT_EQ(canvas.Raw(6, 6), Canvas::Bgrx(kWhite));
  Rect box;
  EXPECT_EQ(canvas.dc->GetClipBox(&box), SIMPLEREGION);
  EXPECT_EQ(box, (Rect{3, 3, 6, 6}));
  // The regions were copied: changing them later does not move the clip.
  SetRectRgn(a, 0, 0, 10, 10);
  // This pixel lies in the enlarged region but outside the clip, so the write is dropped and the
  // read below answers CLR_INVALID.
  canvas.dc->SetPixel(0, 0, kRed);
  EXPECT_EQ(canvas.dc->GetPixel(0, 0), CLR_INVALID);
  EXPECT_EQ(canvas.Raw(0, 0), Canvas::Bgrx(kWhite));

  ASSERT_TRUE(canvas.dc->RestoreDC(saved));
  // Zero says that no clip region is set, as before SaveDC.
  EXPECT_EQ(canvas.dc->GetClipRgn(a), 0);
  canvas.dc->FillRect(&all, black);
  EXPECT_EQ(canvas.Count(kBlack), 100);
  // Restoring used the saved level up, so it cannot be restored again.
  EXPECT_FALSE(canvas.dc->RestoreDC(saved));

  // Excluding makes a complex clip; drawing honours its shape.
  Canvas holed(6, 6);
  holed.dc->ExcludeClipRect(2, 2, 4, 4);
  const Rect six{0, 0, 6, 6};
  holed.dc->FillRect(&six, black);
  // 36 pixels less the hole of 4.
  EXPECT_EQ(holed.Count(kBlack), 32);
  EXPECT_EQ(holed.dc->GetClipBox(&box), COMPLEXREGION);
  DeleteObject(a);
  DeleteObject(b);
}

TEST_F(Raster, PathsRecordFiguresAndFillOrBecomeRegions) {
  Canvas canvas(12, 12);
  ASSERT_TRUE(canvas.dc->BeginPath());
  canvas.dc->MoveToEx(1, 1, nullptr);
  canvas.dc->LineTo(9, 1);
  canvas.dc->LineTo(9, 9);
  canvas.dc->CloseFigure();
  const Point tri[] = {{1, 10}, {4, 10}, {1, 7}};
  canvas.dc->Polygon(tri, 3);
  ASSERT_TRUE(canvas.dc->EndPath());
  EXPECT_EQ(canvas.Count(kBlack), 0);  // recording draws nothing
  // Without a buffer the call gives the number of points: three from the open figure and three
  // from the polygon. Closing a figure marks its last point and adds none.
  ASSERT_EQ(canvas.dc->GetPath(nullptr, nullptr, 0), 6);
  Point pts[6];
  BYTE types[6];
  ASSERT_EQ(canvas.dc->GetPath(pts, types, 6), 6);
  const BYTE want[] = {PT_MOVETO, PT_LINETO, PT_LINETO | PT_CLOSEFIGURE, PT_MOVETO, PT_LINETO,
                       PT_LINETO | PT_CLOSEFIGURE};
  EXPECT_TRUE(std::equal(types, types + 6, want));
  EXPECT_EQ(pts[4], (Point{4, 10}));
  BYTE few[2];
  // A buffer that is too small gives -1 instead of a part of the path.
  EXPECT_EQ(canvas.dc->GetPath(pts, few, 2), -1);

  canvas.dc->SelectObject(static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  ASSERT_TRUE(canvas.dc->FillPath());
  EXPECT_EQ(canvas.Raw(8, 2), 0u);   // inside the upper triangle
  EXPECT_EQ(canvas.Raw(3, 7), Canvas::Bgrx(kWhite));  // in neither
  EXPECT_EQ(canvas.Raw(1, 9), 0u);   // the lower one
  EXPECT_FALSE(canvas.dc->FillPath());  // the path is used up

  canvas.dc->BeginPath();
  // No pen is involved in a path to region, yet the rectangle recorded here ends at 5 and not at
  // 6.
  canvas.dc->Rectangle(2, 2, 6, 6);
  canvas.dc->EndPath();
  // The region belongs to the caller, who deletes it at the end.
  HRGN r = canvas.dc->PathToRegion();
  ASSERT_TRUE(r);
  Rect box;
  EXPECT_EQ(GetRgnBox(r, &box), SIMPLEREGION);
  EXPECT_EQ(box, (Rect{2, 2, 5, 5}));
  EXPECT_TRUE(PtInRegion(r, 4, 4));
  EXPECT_FALSE(PtInRegion(r, 5, 5));
  HRGN poly = CreatePolygonRgn(tri, 3, ALTERNATE);
  EXPECT_TRUE(PtInRegion(poly, 1, 9));
  // The slanted side runs from (1, 7) to (4, 10), and (3, 8) lies above it.
  EXPECT_FALSE(PtInRegion(poly, 3, 8));
  canvas.dc->SelectObject(static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  DeleteObject(r);
  DeleteObject(poly);
}

// Follows one pen through deletion while selected, saving, restoring and deselecting. The handle
// is refused for new use from the deletion on, but the DC that has it selected goes on drawing
// with it.
TEST_F(Raster, SelectedObjectsOutliveDeleteObjectUntilDeselected) {
  Canvas canvas(4, 1);
  HPEN red = CreatePen(PS_SOLID, 1, kRed);
  HGDIOBJ old = canvas.dc->SelectObject(red);
  EXPECT_EQ(old, GetStockObject(BLACK_PEN));
  EXPECT_TRUE(DeleteObject(red));
  EXPECT_EQ(GetObjectType(red), 0u);  // gone for new use
  canvas.dc->MoveToEx(0, 0, nullptr);
  canvas.dc->LineTo(4, 0);
  EXPECT_EQ(canvas.Count(kRed), 4);  // but still drawing where it is selected
  // The saved level holds on to the deleted pen while the white one is selected, so RestoreDC can
  // bring it back.
  const int level = canvas.dc->SaveDC();
  canvas.dc->SelectObject(static_cast<HPEN>(GetStockObject(WHITE_PEN)));
  canvas.dc->RestoreDC(level);
  EXPECT_EQ(canvas.dc->GetCurrentObject(OBJ_PEN), red);
  canvas.dc->SelectObject(old);
  // Once it is out of the DC, nothing keeps the pen, and selecting it anew fails.
  EXPECT_EQ(canvas.dc->SelectObject(red), nullptr);
  // Deleting a stock object reports success but has no effect, as the next line shows.
  EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_PEN)));
  EXPECT_EQ(GetObjectType(GetStockObject(BLACK_PEN)), OBJ_PEN);
  // A bitmap lives in one memory DC at a time.
  HDC other = CreateCompatibleDC(nullptr);
  // The canvas's own DC still holds the bitmap, so this one is refused it.
  EXPECT_EQ(other->SelectObject(canvas.bitmap), nullptr);
  DeleteDC(other);
  EXPECT_FALSE(DeleteDC(other));
}

}  // namespace
}  // namespace os
