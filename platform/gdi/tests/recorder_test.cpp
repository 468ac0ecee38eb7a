// Recording a DC's drawing calls: arguments, the state in force at each call,
// inner calls reported once, and drawing that still happens.

#include <gtest/gtest.h>

#include "canvas.h"
#include "core/headless.h"
#include "core/os.h"
#include "gdi/dc.h"
#include "gdi/gdi.h"
#include "gdi/recorder.h"

namespace os {
namespace {

using testing::Canvas;

// Draws on DCs that have a recorder attached, then compares the DcCall entries it gathered with
// the calls made. Entries are read by index, so adding, dropping or reordering a drawing call in a
// test shifts the numbers its expectations use. The recorder goes in through SetRecorder for one
// DC, or through SetRecorderForNewDcs for DCs created later, and has to be in place before the
// drawing. Pixels are read back as well, to show that recording does not replace drawing. The last
// test covers a different hook, which substitutes a DC's device capabilities.
TEST(DcRecorder, ReportsEachCallWithItsArgumentsAndTheStateInForce) {
  headless::Session session;
  Canvas canvas(40, 30);
  HDC dc = canvas.dc;
  DcRecording rec;
  dc->SetRecorder(&rec);
  EXPECT_EQ(dc->GetRecorder(), &rec);

  HPEN red = CreatePen(PS_DOT, 1, RGB(255, 0, 0));
  HPEN oldPen = dc->SelectObject(red);
  dc->MoveToEx(2, 3, nullptr);
  dc->LineTo(20, 3);
  HBRUSH hatch = CreateHatchBrush(HS_CROSS, RGB(0, 0, 255));
  HBRUSH oldBrush = dc->SelectObject(hatch);
  dc->SetBkMode(TRANSPARENT);
  dc->Rectangle(1, 5, 11, 15);
  const Point tri[] = {{0, 0}, {10, 0}, {5, 8}};
  dc->Polygon(tri, 3);
  // This brush is handed to FillRect and never selected, so the DC's own brush stays the hatch and
  // entry 4 can show which of the two gets recorded.
  HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
  const Rect cell{12, 12, 30, 20};
  dc->FillRect(&cell, green);
  dc->SetTextColor(RGB(1, 2, 3));
  dc->SetTextAlign(TA_CENTER | TA_BASELINE);
  // A count of -1 means the text runs to its terminator, so the entry has to hold exactly the two
  // characters.
  dc->TextOut(20, 25, u"Ab", -1);
  dc->SetPixelV(1, 1, RGB(9, 8, 7));

  // The seven are MoveToEx, LineTo, Rectangle, Polygon, FillRect, TextOut and SetPixelV. Selecting
  // objects and setting colours or modes adds no entry; those show up as state inside later
  // entries. The ASSERT stops the test before a short list is indexed.
  ASSERT_EQ(rec.calls.size(), 7u);
  const DcCall& line = rec.calls[1];
  EXPECT_EQ(line.op, DcOp::LineTo);
  EXPECT_EQ(line.points, (std::vector<Point>{{20, 3}}));
  EXPECT_EQ(line.position, (Point{2, 3})) << "the current position before the call";
  EXPECT_EQ(line.pen.lopnStyle, static_cast<UINT>(PS_DOT));
  EXPECT_EQ(line.pen.lopnColor, RGB(255, 0, 0));

  const DcCall& rect = rec.calls[2];
  EXPECT_EQ(rect.op, DcOp::Rectangle);
  EXPECT_EQ(rect.rect, (Rect{1, 5, 11, 15}));
  EXPECT_EQ(rect.brush.lbStyle, static_cast<UINT>(BS_HATCHED));
  EXPECT_EQ(rect.brush.lbHatch, static_cast<UINT_PTR>(HS_CROSS));
  EXPECT_EQ(rect.bkMode, TRANSPARENT);

  EXPECT_EQ(rec.calls[3].op, DcOp::Polygon);
  EXPECT_EQ(rec.calls[3].points.size(), 3u);

  const DcCall& fill = rec.calls[4];
  EXPECT_EQ(fill.op, DcOp::FillRect);
  EXPECT_EQ(fill.rect, cell);
  EXPECT_EQ(fill.brush.lbColor, RGB(0, 255, 0)) << "the brush given, not the DC's";

  const DcCall& text = rec.calls[5];
  EXPECT_EQ(text.op, DcOp::TextOut) << "reported once, not again as ExtTextOut";
  EXPECT_EQ(text.text, u"Ab");
  EXPECT_EQ(text.points, (std::vector<Point>{{20, 25}}));
  EXPECT_EQ(text.textColor, RGB(1, 2, 3));
  EXPECT_EQ(text.textAlign, static_cast<UINT>(TA_CENTER | TA_BASELINE));

  EXPECT_EQ(rec.calls[6].op, DcOp::SetPixel) << "SetPixelV reports as SetPixel";
  EXPECT_EQ(rec.calls[6].color, RGB(9, 8, 7));

  // The DC still draws.
  EXPECT_EQ(dc->GetPixel(1, 1), RGB(9, 8, 7));
  // Pixel (13, 13) is inside the filled cell, which starts at (12, 12), and outside the rectangle
  // ending at (11, 15), so the green can only come from FillRect.
  EXPECT_EQ(dc->GetPixel(13, 13), RGB(0, 255, 0));

  dc->SetRecorder(nullptr);
  dc->LineTo(0, 0);
  EXPECT_EQ(rec.calls.size(), 7u);

  // The pen and hatch brush must leave the DC before they are deleted, because GDI objects may not
  // be deleted while selected.
  dc->SelectObject(oldPen);
  dc->SelectObject(oldBrush);
  DeleteObject(red);
  DeleteObject(hatch);
  DeleteObject(green);
}

TEST(DcRecorder, TextBlitsAndPathsAreRecordedAndMeasuringIsNot) {
  headless::Session session;
  HDC dc = CreateCompatibleDC(nullptr);  // the 1 x 1 bitmap: a recording DC that draws almost nothing
  Canvas source(8, 8);
  DcRecording rec;
  dc->SetRecorder(&rec);

  LOGFONT lf;
  lf.lfHeight = -20;
  lf.lfWeight = FW_BOLD;
  std::u16string_view face = u"DejaVu Sans";
  // The copy writes 11 characters and no terminator; the name ends at the zeros already in the
  // rest of lfFaceName.
  face.copy(lf.lfFaceName, face.size());
  HFONT font = CreateFontIndirect(&lf);
  HFONT oldFont = dc->SelectObject(font);
  Rect box{0, 0, 100, 20};
  dc->DrawText(u"&Name", -1, &box, DT_CALCRECT);
  EXPECT_TRUE(rec.calls.empty()) << "measuring draws nothing";
  // DT_CALCRECT overwrites the right and bottom edges, so the box is set again before the call
  // whose rectangle is compared.
  box = Rect{0, 0, 100, 20};
  dc->DrawText(u"&Name", -1, &box, DT_RIGHT | DT_SINGLELINE);
  const int dx[] = {5, 6};
  const Rect clip{1, 2, 30, 40};
  dc->ExtTextOut(3, 4, ETO_CLIPPED, &clip, u"xy", 2, dx);
  dc->StretchBlt(10, 20, 16, 16, source.dc, 1, 2, 8, 4, SRCAND);
  dc->TransparentBlt(0, 0, 8, 8, source.dc, 0, 0, 8, 8, RGB(255, 0, 255));

  // Calls between BeginPath and EndPath are recorded with inPath set. StrokePath comes after
  // EndPath, so its own entry has it clear.
  dc->BeginPath();
  dc->MoveToEx(0, 0, nullptr);
  dc->LineTo(5, 5);
  dc->EndPath();
  dc->StrokePath();
  dc->LineTo(9, 9);

  // In order: DrawText, ExtTextOut, StretchBlt, TransparentBlt, MoveToEx, LineTo, StrokePath,
  // LineTo. BeginPath and EndPath leave no entry.
  ASSERT_EQ(rec.calls.size(), 8u);
  const DcCall& drawn = rec.calls[0];
  EXPECT_EQ(drawn.op, DcOp::DrawText);
  EXPECT_EQ(drawn.text, u"&Name") << "the text as given";
  EXPECT_EQ(drawn.flags, static_cast<DWORD>(DT_RIGHT | DT_SINGLELINE));
  EXPECT_EQ(drawn.rect, (Rect{0, 0, 100, 20}));
  EXPECT_EQ(drawn.font.lfHeight, -20);
  EXPECT_EQ(drawn.font.lfWeight, FW_BOLD);
  EXPECT_EQ(std::u16string(drawn.font.lfFaceName), u"DejaVu Sans");

  const DcCall& ext = rec.calls[1];
  EXPECT_EQ(ext.op, DcOp::ExtTextOut);
  EXPECT_EQ(ext.rect, clip);
  EXPECT_EQ(ext.flags, static_cast<DWORD>(ETO_CLIPPED));
  EXPECT_EQ(ext.counts, (std::vector<int>{5, 6}));

  const DcCall& blit = rec.calls[2];
  EXPECT_EQ(blit.op, DcOp::StretchBlt);
  // Position and size are recorded as edges: 10 + 16 = 26 and 20 + 16 = 36 for the target, 1 + 8 =
  // 9 and 2 + 4 = 6 for the source.
  EXPECT_EQ(blit.rect, (Rect{10, 20, 26, 36}));
  EXPECT_EQ(blit.source, (Rect{1, 2, 9, 6}));
  EXPECT_EQ(blit.flags, static_cast<DWORD>(SRCAND));
  EXPECT_EQ(rec.calls[3].op, DcOp::TransparentBlt);
  EXPECT_EQ(rec.calls[3].color, RGB(255, 0, 255));

  EXPECT_EQ(rec.calls[4].op, DcOp::MoveToEx);
  EXPECT_TRUE(rec.calls[4].inPath);
  EXPECT_TRUE(rec.calls[5].inPath);
  EXPECT_EQ(rec.calls[6].op, DcOp::StrokePath);
  EXPECT_FALSE(rec.calls[6].inPath);
  ASSERT_EQ(rec.Of(DcOp::LineTo).size(), 2u);
  EXPECT_FALSE(rec.Of(DcOp::LineTo)[1]->inPath) << "the path was used up, drawing goes on";

  dc->SelectObject(oldFont);
  DeleteObject(font);
  DeleteDC(dc);
}

// A recorder that draws on the DC it watches is not told of its own calls.
TEST(DcRecorder, DrawingFromInsideTheRecorderIsNotReportedAgain) {
  headless::Session session;
  Canvas canvas(10, 10);
  // Record draws on the DC that is calling it, so if that inner call were reported too, the two
  // would call each other without end.
  struct Marker : DcRecorder {
    HDC dc = nullptr;
    int seen = 0;
    void Record(const DcCall&) override {
      ++seen;
      dc->SetPixelV(0, 0, RGB(255, 0, 0));
    }
  } marker;
  // Record dereferences dc, so it is filled in before the recorder is attached.
  marker.dc = canvas.dc;
  canvas.dc->SetRecorder(&marker);
  canvas.dc->SetPixelV(5, 5, RGB(0, 0, 0));
  EXPECT_EQ(marker.seen, 1);
  // The inner SetPixelV went unreported but still has to reach the bitmap.
  EXPECT_EQ(canvas.dc->GetPixel(0, 0), RGB(255, 0, 0));
}

// Window procedure that draws one line on the DC from BeginPaint. EndPaint must follow on the same
// PAINTSTRUCT, and everything except WM_PAINT goes to the default handling.
LRESULT PaintsADiagonal(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m != WM_PAINT) return DefWindowProc(h, m, w, l);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(h, &ps);
  dc->MoveToEx(0, 0, nullptr);
  dc->LineTo(30, 20);
  EndPaint(h, &ps);
  return 0;
}

TEST(DcRecorder, DrawingInAWindowsPaintIsRecordedForNewDcs) {
  headless::Session session;
  WNDCLASS wc;
  wc.lpfnWndProc = PaintsADiagonal;
  wc.lpszClassName = u"Diagonal";
  ASSERT_TRUE(RegisterClass(&wc));
  HWND w = CreateWindow(u"Diagonal", u"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 60, 40, nullptr, nullptr, nullptr,
                        nullptr);
  DcRecording rec;
  // Set before the messages are pumped, so that the DC made for WM_PAINT picks it up, and cleared
  // right afterwards because rec is a local that later DCs must not point to.
  SetRecorderForNewDcs(&rec);
  headless::PumpMessages();
  SetRecorderForNewDcs(nullptr);
  const std::vector<const DcCall*> lines = rec.Of(DcOp::LineTo);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]->hwnd, w);
  EXPECT_EQ(lines[0]->points, (std::vector<Point>{{30, 20}}));
  EXPECT_EQ(lines[0]->position, (Point{0, 0}));
  HDC later = CreateCompatibleDC(nullptr);
  EXPECT_EQ(later->GetRecorder(), nullptr) << "DCs made after it stopped do not report";
  DeleteDC(later);
}

TEST(DeviceCapsSource, AStandInDcAnswersForItsDeviceUntilCleared) {
  headless::Session session;
  HDC dc = CreateCompatibleDC(nullptr);
  EXPECT_EQ(dc->GetDeviceCaps(LOGPIXELSX), 96);
  // The function answers for any index, 600 for LOGPIXELSX and 7 for the rest, so HORZRES shows
  // that other queries go through it too.
  ASSERT_TRUE(SetDeviceCapsSource(dc, [](int index) { return index == LOGPIXELSX ? 600 : 7; }));
  EXPECT_EQ(dc->GetDeviceCaps(LOGPIXELSX), 600);
  EXPECT_EQ(dc->GetDeviceCaps(HORZRES), 7);
  ASSERT_TRUE(SetDeviceCapsSource(dc, nullptr));
  EXPECT_EQ(dc->GetDeviceCaps(LOGPIXELSX), 96);
  DeleteDC(dc);
  EXPECT_FALSE(SetDeviceCapsSource(dc, nullptr)) << "a released DC";
}

}  // namespace
}  // namespace os
