// Button faces of DrawFrameControl, pixel by pixel, and DrawTextEx's margins.

#include <gtest/gtest.h>

#include "canvas.h"
#include "core/constants.h"
#include "core/platform.h"
#include "gdi/recorder.h"

namespace os {
namespace {

using testing::Canvas;

// Draws button faces with DrawFrameControl on small memory canvases and compares each result with
// a picture made of letters. The canvases start in a background colour that none of the expected
// faces uses, so a pixel the call left alone shows up as such. Faces turns a canvas into that
// picture, and the expected strings are written in the same alphabet. The last two tests attach a
// recorder instead, to check which calls are reported and with what rectangle, and they detach it
// before it goes out of scope.
constexpr COLORREF kBackground = RGB(1, 2, 3);

// One letter per system colour the faces use: highlight and window (both
// white, 'W'), shadow, button face, window text, grey text; '.' is the
// untouched background.
std::string Faces(const Canvas& c) {
  // Order decides when two system colours are equal: the first match wins, so window white is
  // reported as 'W' through the highlight entry.
  const std::pair<int, char> keys[] = {{COLOR_BTNHIGHLIGHT, 'W'}, {COLOR_BTNSHADOW, 'D'}, {COLOR_BTNFACE, 'f'},
                                       {COLOR_WINDOWTEXT, 'X'}, {COLOR_GRAYTEXT, 'g'}};
  std::string s;
  for (int y = 0; y < c.height(); ++y) {
    for (int x = 0; x < c.width(); ++x) {
      // A colour outside the table stays '?', which no expected picture contains, so a stray shade
      // fails the comparison.
      char ch = c.Raw(x, y) == Canvas::Bgrx(kBackground) ? '.' : '?';
      for (auto [index, key] : keys)
        if (ch == '?' && c.Raw(x, y) == Canvas::Bgrx(GetSysColor(index))) ch = key;
      s += ch;
    }
    s += '\n';
  }
  return s;
}

class FrameControl : public ::testing::Test {
 protected:
  // Set up before each test body and destroyed after it, so it outlives the canvases and fonts the
  // body creates.
  headless::Session session;
};

TEST_F(FrameControl, PushFaceIsRaisedAndSinksWhenPushedOrChecked) {
  // Right and bottom are exclusive: columns 1 to 6 and rows 1 to 4 are painted, and the ring of
  // '.' shows that nothing spills outside.
  const Rect r{1, 1, 7, 5};
  const std::string raised =
      "........\n"
      ".WWWWWD.\n"
      ".WffffD.\n"
      ".WffffD.\n"
      ".WDDDDD.\n"
      "........\n";
  const std::string sunken =
      "........\n"
      ".DDDDDW.\n"
      ".DffffW.\n"
      ".DffffW.\n"
      ".DWWWWW.\n"
      "........\n";
  // Only the first element names its type; the loop deduces the list's type from it and the braced
  // ones convert to it.
  for (auto [state, expected] : {std::pair<UINT, std::string>{DFCS_BUTTONPUSH, raised},
                                 {DFCS_BUTTONPUSH | DFCS_PUSHED, sunken},
                                 {DFCS_BUTTONPUSH | DFCS_CHECKED, sunken}}) {
    Canvas canvas(8, 6, kBackground);
    EXPECT_TRUE(canvas.dc->DrawFrameControl(&r, DFC_BUTTON, state));
    EXPECT_EQ(Faces(canvas), expected) << "state " << state;
  }
}

TEST_F(FrameControl, CheckBoxIsTheCentredSquareTickedWhenChecked) {
  const Rect r{0, 1, 12, 9};  // 12 x 8: an 8 x 8 box at x 2
  // The right and bottom edges are white like the fill, so they can't be told apart here; the grey
  // fill of the inactive box below makes them visible.
  const std::string unchecked =
      "............\n"
      "..DDDDDDDW..\n"
      "..DWWWWWWW..\n"
      "..DWWWWWWW..\n"
      "..DWWWWWWW..\n"
      "..DWWWWWWW..\n"
      "..DWWWWWWW..\n"
      "..DWWWWWWW..\n"
      "..DWWWWWWW..\n"
      "............\n";
  // The tick is one pixel high in each of four columns: (4, 5), (5, 6), (6, 5), (7, 4), one step
  // down and two up.
  const std::string checked =
      "............\n"
      "..DDDDDDDW..\n"
      "..DWWWWWWW..\n"
      "..DWWWWWWW..\n"
      "..DWWWWXWW..\n"
      "..DWXWXWWW..\n"
      "..DWWXWWWW..\n"
      "..DWWWWWWW..\n"
      "..DWWWWWWW..\n"
      "............\n";
  const std::string inactive =
      "............\n"
      "..DDDDDDDW..\n"
      "..DffffffW..\n"
      "..DffffffW..\n"
      "..DffffgfW..\n"
      "..DfgfgffW..\n"
      "..DffgfffW..\n"
      "..DffffffW..\n"
      "..DWWWWWWW..\n"
      "............\n";
  for (auto [state, expected] : {std::pair<UINT, std::string>{DFCS_BUTTONCHECK, unchecked},
                                 {DFCS_BUTTONCHECK | DFCS_CHECKED, checked},
                                 {DFCS_BUTTONCHECK | DFCS_CHECKED | DFCS_INACTIVE, inactive}}) {
    Canvas canvas(12, 10, kBackground);
    EXPECT_TRUE(canvas.dc->DrawFrameControl(&r, DFC_BUTTON, state));
    EXPECT_EQ(Faces(canvas), expected) << "state " << state;
  }
}

TEST_F(FrameControl, CheckedBoxOfThirteenPixelsShowsTheThreePixelTick) {
  // The rectangle is already square, so the box fills it and no background remains.
  const Rect r{0, 0, 13, 13};
  Canvas canvas(13, 13, kBackground);
  EXPECT_TRUE(canvas.dc->DrawFrameControl(&r, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED));
  // Each of the seven tick columns, 3 to 9, holds three pixels: column 3 has rows 5 to 7, column 5
  // the lowest, rows 7 to 9, and column 9 rows 3 to 5.
  EXPECT_EQ(Faces(canvas),
            "DDDDDDDDDDDDW\n"
            "DWWWWWWWWWWWW\n"
            "DWWWWWWWWWWWW\n"
            "DWWWWWWWWXWWW\n"
            "DWWWWWWWXXWWW\n"
            "DWWXWWWXXXWWW\n"
            "DWWXXWXXXWWWW\n"
            "DWWXXXXXWWWWW\n"
            "DWWWXXXWWWWWW\n"
            "DWWWWXWWWWWWW\n"
            "DWWWWWWWWWWWW\n"
            "DWWWWWWWWWWWW\n"
            "DWWWWWWWWWWWW\n");
}

TEST_F(FrameControl, ReportsOneCallAndRefusesOtherKinds) {
  Canvas canvas(20, 10, kBackground);
  DcRecording rec;
  canvas.dc->SetRecorder(&rec);
  const Rect r{0, 0, 20, 10};
  EXPECT_FALSE(canvas.dc->DrawFrameControl(&r, 3, DFCS_BUTTONPUSH)) << "not a button";
  EXPECT_FALSE(canvas.dc->DrawFrameControl(&r, DFC_BUTTON, 0x0004)) << "a radio button";
  EXPECT_FALSE(canvas.dc->DrawFrameControl(nullptr, DFC_BUTTON, DFCS_BUTTONPUSH));
  // All 20 x 10 pixels are still background, so the refused calls drew nothing.
  EXPECT_EQ(canvas.Count(kBackground), 200);
  // The width, INT32_MAX - INT32_MIN, doesn't fit in 32 signed bits; the call must still succeed.
  const Rect huge{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
  EXPECT_TRUE(canvas.dc->DrawFrameControl(&huge, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED));
  EXPECT_TRUE(canvas.dc->DrawFrameControl(&r, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED));
  ASSERT_EQ(rec.calls.size(), 2u) << "the edges and fills inside are not reported";
  EXPECT_EQ(rec.calls[1].op, DcOp::DrawFrameControl);
  EXPECT_EQ(rec.calls[1].rect, r);
  EXPECT_EQ(rec.calls[1].counts, std::vector<int>{static_cast<int>(DFC_BUTTON)});
  EXPECT_EQ(rec.calls[1].flags, DFCS_BUTTONPUSH | DFCS_PUSHED);
  // The recorder is destroyed before the canvas, whose destructor still uses the DC, so the DC
  // must not keep the pointer.
  canvas.dc->SetRecorder(nullptr);
}

TEST_F(FrameControl, DrawTextExKeepsTextInsideItsMargins) {
  Canvas canvas(120, 20);
  HFONT font = CreateFont(16, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"Arial");
  HGDIOBJ old = canvas.dc->SelectObject(font);
  DcRecording rec;
  canvas.dc->SetRecorder(&rec);

  // Starting at 10 rather than 0 shows that the measured right edge is counted from the
  // rectangle's own left.
  Rect measured{10, 0, 10, 0};
  DRAWTEXTPARAMS params;
  params.iLeftMargin = 5;
  params.iRightMargin = 7;
  // With left and top at 0, right and bottom become the bare text width and height. A width of 50
  // would make the expected right edge below 10 + 5 + 50 + 7 = 72.
  Rect plain{0, 0, 0, 0};
  canvas.dc->DrawText(u"Caption", -1, &plain, DT_CALCRECT | DT_SINGLELINE);
  EXPECT_EQ(canvas.dc->DrawTextEx(u"Caption", -1, &measured, DT_CALCRECT | DT_SINGLELINE, &params), plain.bottom);
  EXPECT_EQ(measured, (Rect{10, 0, 10 + 5 + plain.right + 7, plain.bottom})) << "the margins are measured too";
  EXPECT_EQ(params.uiLengthDrawn, 7u);

  Rect box{0, 0, 120, 20};
  params.iLeftMargin = 60;
  params.iRightMargin = 0;
  EXPECT_GT(canvas.dc->DrawTextEx(u"Caption", 7, &box, DT_SINGLELINE | DT_VCENTER, &params), 0);
  // The two measuring calls above left no record, so the drawing call is the first.
  ASSERT_EQ(rec.calls.size(), 1u);
  EXPECT_EQ(rec.calls[0].op, DcOp::DrawText);
  EXPECT_EQ(rec.calls[0].rect, (Rect{60, 0, 120, 20}));
  // Starts one past the last column, so a canvas without ink fails the upper bound below.
  int inkLeft = 120;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 120; ++x)
      if (canvas.Raw(x, y) != Canvas::Bgrx(RGB(255, 255, 255))) inkLeft = std::min(inkLeft, x);
  EXPECT_GE(inkLeft, 60);
  // Leaves a few pixels for the blank space before the first letter, while text placed further
  // right fails.
  EXPECT_LT(inkLeft, 64);

  DRAWTEXTPARAMS wrongSize;
  wrongSize.cbSize = 4;
  EXPECT_EQ(canvas.dc->DrawTextEx(u"x", 1, &box, DT_SINGLELINE, &wrongSize), 0);
  // The text differs from the one measured, but the height of a single line comes from the font,
  // so it equals plain.bottom.
  EXPECT_EQ(canvas.dc->DrawTextEx(u"x", 1, &box, DT_SINGLELINE, nullptr), plain.bottom) << "no params: DrawText";
  canvas.dc->SetRecorder(nullptr);
  // The font must be out of the DC before it is deleted.
  canvas.dc->SelectObject(old);
  DeleteObject(font);
}

}  // namespace
}  // namespace os
