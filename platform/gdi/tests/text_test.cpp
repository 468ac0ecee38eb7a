// Fonts and text: heights, metrics and extents, alignment to the reference
// point, background modes, escapement and clipping, the faces that draw a name.

#include <gtest/gtest.h>

#include "canvas.h"

namespace os {
namespace {

using testing::Canvas;

// Draws text on small canvases and judges it by the pixels left behind, next to what the metrics
// and extent calls report. InkOf reduces a canvas to the bounding box and count of one colour, and
// the tests compare that box with the reference point, the measured cell or the clip rectangle.
// Limits are exact where the layout fixes them and loose where they depend on glyph shapes. Fonts
// are selected out of a canvas's DC, by selecting a stock font, before they are deleted.
constexpr COLORREF kInk = RGB(0, 0, 0);

// The edges start beyond any canvas so that the first matching pixel replaces all four. They are
// inclusive, and mean nothing while count is 0.
struct Ink {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1, count = 0;
};

// Pixels must match the colour exactly. That works for text because the fonts are drawn without
// antialiasing, which leaves no blended edge pixels to miss.
Ink InkOf(const Canvas& c, COLORREF ink = kInk) {
  Ink r;
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x)
      if (c.Raw(x, y) == Canvas::Bgrx(ink)) {
        r.left = std::min(r.left, x);
        r.top = std::min(r.top, y);
        r.right = std::max(r.right, x);
        r.bottom = std::max(r.bottom, y);
        ++r.count;
      }
  return r;
}

// The test framework builds a new fixture for each test, so each gets its own session, opened
// before its canvases and closed after them.
class Text : public ::testing::Test {
 protected:
  headless::Session session;
};

TEST_F(Text, HeightsMetricsAndExtents) {
  Canvas canvas(10, 10);
  // A negative height asks for the character height and a positive one, as in the next font, for
  // the whole cell including internal leading.
  HFONT em20 = CreateFont(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_TT_ONLY_PRECIS, 0, 0, 0, u"Arial");
  HFONT cell20 = CreateFont(20, 0, 0, 0, FW_BOLD, 1, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"Arial");
  TEXTMETRIC tm;
  canvas.dc->SelectObject(em20);
  ASSERT_TRUE(canvas.dc->GetTextMetrics(&tm));
  // Internal leading is what the cell has beyond the character height, so subtracting it must
  // return exactly the 20 asked for.
  EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 20);
  EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
  EXPECT_GT(tm.tmAveCharWidth, 0);
  EXPECT_GE(tm.tmMaxCharWidth, tm.tmAveCharWidth);
  EXPECT_EQ(tm.tmWeight, FW_NORMAL);
  Size one, two;
  ASSERT_TRUE(canvas.dc->GetTextExtentPoint32(u"Wide", 4, &one));
  ASSERT_TRUE(canvas.dc->GetTextExtentPoint32(u"WideWide", 8, &two));
  EXPECT_EQ(one.cy, tm.tmHeight);
  EXPECT_GT(one.cx, 20);
  // Doubling the text need not double the width exactly, since rounding and the join between the
  // two words can shift it by a pixel or so.
  EXPECT_NEAR(two.cx, 2 * one.cx, 2);
  char16_t face[32];
  // The result counts the characters copied without the terminator, five for "Arial".
  EXPECT_EQ(canvas.dc->GetTextFace(32, face), 5);
  EXPECT_EQ(std::u16string(face), u"Arial");

  canvas.dc->SelectObject(cell20);
  ASSERT_TRUE(canvas.dc->GetTextMetrics(&tm));
  // The character height is a whole number of pixels, so the cell it yields can miss the requested
  // 20 by one.
  EXPECT_NEAR(tm.tmHeight, 20, 1);
  EXPECT_EQ(tm.tmWeight, FW_BOLD);
  EXPECT_EQ(tm.tmItalic, 1);
  EXPECT_TRUE(tm.tmPitchAndFamily & TMPF_TRUETYPE);

  LOGFONT lf;
  ASSERT_EQ(GetObject(cell20, sizeof lf, &lf), static_cast<int>(sizeof lf));
  EXPECT_EQ(lf.lfHeight, 20);
  canvas.dc->SelectObject(static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
  DeleteObject(em20);
  DeleteObject(cell20);
}

TEST_F(Text, AlignmentPlacesTheTextAroundTheReferencePoint) {
  HFONT font = CreateFont(-24, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, u"");
  // Says on which sides of the point (60, 40) ink is expected. Column 60 and row 40 themselves
  // count as right and below.
  struct Case {
    UINT align;
    bool inkAboveY, inkBelowY, inkLeftOfX, inkRightOfX;
  };
  const Case cases[] = {
      {TA_LEFT | TA_TOP, false, true, false, true},
      {TA_LEFT | TA_BASELINE, true, false, false, true},  // "HI" has no descenders
      {TA_RIGHT | TA_BOTTOM, true, false, true, false},
      {TA_CENTER | TA_BASELINE, true, false, true, true},
  };
  for (const Case& c : cases) {
    // A fresh canvas for each case keeps the ink of earlier alignments out of the box.
    Canvas canvas(120, 80);
    canvas.dc->SelectObject(font);
    canvas.dc->SetBkMode(TRANSPARENT);
    canvas.dc->SetTextAlign(c.align);
    ASSERT_TRUE(canvas.dc->TextOut(60, 40, u"HI", 2));
    const Ink ink = InkOf(canvas);
    // Without ink the box keeps its starting values and the four comparisons below would be
    // meaningless, so this has to stop the test.
    ASSERT_GT(ink.count, 20);
    EXPECT_EQ(ink.top < 40, c.inkAboveY) << c.align;
    EXPECT_EQ(ink.bottom >= 40, c.inkBelowY) << c.align;
    EXPECT_EQ(ink.left < 60, c.inkLeftOfX) << c.align;
    EXPECT_EQ(ink.right >= 60, c.inkRightOfX) << c.align;
    canvas.dc->SelectObject(static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
  }
  DeleteObject(font);
}

TEST_F(Text, BackgroundModeEscapementAndClipping) {
  HFONT font = CreateFont(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, u"DejaVu Sans");
  const COLORREF bk = RGB(0, 200, 0);
  Canvas opaque(100, 40);
  opaque.dc->SelectObject(font);
  opaque.dc->SetBkColor(bk);
  opaque.dc->SetTextColor(RGB(0, 0, 255));
  opaque.dc->TextOut(5, 5, u"Text", 4);
  Size size;
  opaque.dc->GetTextExtentPoint32(u"Text", 4, &size);
  const Ink cell = InkOf(opaque, bk);
  EXPECT_EQ(cell.left, 5);
  EXPECT_EQ(cell.top, 5);
  // The cell starts at 5 and the box edge is inclusive, so a width of 30 would end at 5 + 30 - 1 =
  // 34. The filled background must match the measured extent to the pixel.
  EXPECT_EQ(cell.right, 5 + size.cx - 1);
  EXPECT_EQ(cell.bottom, 5 + size.cy - 1);
  EXPECT_GT(InkOf(opaque, RGB(0, 0, 255)).count, 10);
  // Text ignores the pen's raster operation.
  opaque.dc->SetROP2(R2_NOP);
  opaque.dc->SetBkMode(TRANSPARENT);
  opaque.dc->TextOut(5, 22, u"Text", 4);
  EXPECT_GT(InkOf(opaque, RGB(0, 0, 255)).count, 20);

  // 90 degrees of escapement writes upwards from the reference point.
  Canvas turned(60, 120);
  turned.dc->SelectObject(font);
  turned.dc->SetBkMode(TRANSPARENT);
  turned.dc->SetTextAlign(TA_LEFT | TA_BASELINE);
  // Angles are in tenths of a degree, so 900 is 90 degrees.
  HFONT up = CreateFont(-16, 0, 900, 900, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, u"DejaVu Sans");
  turned.dc->SelectObject(up);
  turned.dc->TextOut(30, 110, u"HIGHER", 6);  // no descenders: all ink left of the baseline
  const Ink ink = InkOf(turned);
  // Six letters in a row are much wider than high; turned upright, the ink must be more than twice
  // as high as it is wide.
  EXPECT_GT(ink.bottom - ink.top, 2 * (ink.right - ink.left));
  EXPECT_LE(ink.bottom, 110);
  EXPECT_LT(ink.right, 31);

  // ETO_CLIPPED keeps the ink inside the rectangle; ETO_OPAQUE fills it.
  Canvas clipped(100, 30);
  clipped.dc->SelectObject(font);
  clipped.dc->SetBkMode(TRANSPARENT);
  clipped.dc->SetBkColor(bk);
  const Rect r{10, 0, 30, 30};
  // The text starts at x 0, left of the rectangle, and is cut at both sides. The fill comes from
  // ETO_OPAQUE, as the background mode is TRANSPARENT.
  clipped.dc->ExtTextOut(0, 5, ETO_CLIPPED | ETO_OPAQUE, &r, u"Clipped text", 12, nullptr);
  const Ink inside = InkOf(clipped);
  EXPECT_GE(inside.left, 10);
  EXPECT_LE(inside.right, 29);
  // Each of the 600 pixels in the rectangle must be either background or ink. Background outside
  // it, or an unpainted pixel inside it, would change the sum.
  EXPECT_EQ(InkOf(clipped, bk).count + inside.count, 20 * 30);

  turned.dc->SelectObject(static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
  opaque.dc->SelectObject(static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
  clipped.dc->SelectObject(static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
  DeleteObject(up);
  DeleteObject(font);
}

TEST_F(Text, DrawTextLaysOutLinesInTheRectangle) {
  Canvas canvas(200, 100);
  canvas.dc->SelectObject(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
  TEXTMETRIC tm;
  canvas.dc->GetTextMetrics(&tm);
  // An empty rectangle will do for measuring: DT_CALCRECT keeps left and top and sets the other
  // two edges from the text.
  Rect calc{0, 0, 0, 0};
  EXPECT_EQ(canvas.dc->DrawText(u"one\ntwo lines", -1, &calc, DT_CALCRECT), 2 * tm.tmHeight);
  EXPECT_EQ(calc.bottom, 2 * tm.tmHeight);
  Size wide;
  canvas.dc->GetTextExtentPoint32(u"two lines", 9, &wide);
  // The longer of the two lines decides the width, and with left at 0 the right edge equals it.
  EXPECT_EQ(calc.right, wide.cx);
  Rect box{0, 0, 200, 100};
  canvas.dc->SetBkMode(TRANSPARENT);
  canvas.dc->DrawText(u"&Mid", -1, &box, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
  const Ink ink = InkOf(canvas);
  // The cell is centred, not the ink. Side bearings and the unused room above and below the
  // letters move the ink slightly, hence the tolerances.
  EXPECT_NEAR((ink.left + ink.right) / 2, 100, 3);
  EXPECT_NEAR((ink.top + ink.bottom) / 2, 50, 4);
}

// Whatever a machine's fontconfig answers for a family name, the name draws
// with one of the project's DejaVu faces: the same pixels as that face asked
// for by its own name, while GetTextFace keeps the name asked for.
TEST_F(Text, FaceNamesDrawWithTheProjectsDejaVuFaces) {
  // Draws a sample in the given face and returns its ink as a string, so two faces can be compared
  // with one equality. It also checks on every call that GetTextFace returns the name passed in.
  const auto picture = [](const char16_t* face, BYTE pitchAndFamily, int weight, DWORD italic) {
    Canvas canvas(160, 40);
    HFONT font = CreateFont(-22, 0, 0, 0, weight, italic, 0, 0, 0, 0, 0, 0, pitchAndFamily, face);
    canvas.dc->SelectObject(font);
    canvas.dc->SetBkMode(TRANSPARENT);
    canvas.dc->TextOut(2, 2, u"Raqfj 1.5", 9);
    char16_t name[40] = {};
    canvas.dc->GetTextFace(40, name);
    EXPECT_EQ(std::u16string(name), face);
    std::string ink = canvas.Picture(kInk);
    canvas.dc->SelectObject(static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
    DeleteObject(font);
    return ink;
  };
  struct Case {
    const char16_t* asked;
    BYTE pitchAndFamily;
    int weight;
    DWORD italic;
    const char16_t* drawnWith;
  };
  // The two "Unknown Face" rows differ only in the family bits, so they show those bits choosing
  // the face when the name says nothing.
  const Case cases[] = {
      {u"Times New Roman", 0, FW_NORMAL, 0, u"DejaVu Serif"},
      {u"Times New Roman", 0, FW_BOLD, 1, u"DejaVu Serif"},
      {u"Arial", 0, FW_NORMAL, 0, u"DejaVu Sans"},
      {u"Helvetica", 0, FW_BOLD, 0, u"DejaVu Sans"},
      {u"Courier New", 0, FW_NORMAL, 0, u"DejaVu Sans Mono"},
      {u"Nimbus Roman", 0, FW_NORMAL, 1, u"DejaVu Serif"},
      {u"Liberation Sans", 0, FW_NORMAL, 0, u"DejaVu Sans"},
      {u"Noto Sans", 0, FW_NORMAL, 0, u"DejaVu Sans"},
      {u"Sans Serif", 0, FW_NORMAL, 0, u"DejaVu Sans"},
      {u"MS Shell Dlg", 0, FW_NORMAL, 0, u"DejaVu Sans"},
      {u"Fixedsys", FIXED_PITCH, FW_NORMAL, 0, u"DejaVu Sans Mono"},
      {u"Unknown Face", FF_ROMAN, FW_NORMAL, 0, u"DejaVu Serif"},
      {u"Unknown Face", FF_MODERN, FW_NORMAL, 0, u"DejaVu Sans Mono"},
  };
  for (const Case& c : cases) {
    // Puts the requested name into any failure message; the names are plain ASCII, so narrowing
    // each character loses nothing.
    SCOPED_TRACE(std::string(c.asked, c.asked + std::char_traits<char16_t>::length(c.asked)));
    // Both sides get the same pitch, weight and italic, leaving the face name as the only
    // difference.
    EXPECT_EQ(picture(c.asked, c.pitchAndFamily, c.weight, c.italic),
              picture(c.drawnWith, c.pitchAndFamily, c.weight, c.italic));
  }
  // The three faces and the styles differ, so the comparisons above tell them apart.
  const std::string sans = picture(u"DejaVu Sans", 0, FW_NORMAL, 0);
  EXPECT_NE(sans, picture(u"DejaVu Serif", 0, FW_NORMAL, 0));
  EXPECT_NE(sans, picture(u"DejaVu Sans Mono", 0, FW_NORMAL, 0));
  EXPECT_NE(sans, picture(u"DejaVu Sans", 0, FW_BOLD, 0));
  EXPECT_NE(sans, picture(u"DejaVu Sans", 0, FW_NORMAL, 1));
}

}  // namespace
}  // namespace os
