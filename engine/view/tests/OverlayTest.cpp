// Cursor overlays, the drawing grid, the coordinate read-out, the hover text
// and the text box.
#include "ViewTestSupport.h"
#include "gdi/recorder.h"
#include "gdi/tests/canvas.h"
#include "view/DrWindowHooks.h"
#include "view/tests/WindowTestAccess.h"

namespace {

// Gives every test a window of 800 by 600 pixels whose view is 800 by 600 units, so one unit is
// one pixel and unit y lies on pixel row 600 - y. Most tests draw into a canvas of the same size
// with a recorder attached and then compare the recorded device calls. The recorder is a local
// object that the device context only points to, so it is detached before the results are read and
// before it goes out of scope.
class OverlayTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        window = DrWindow::Create(host, 0, 0, 0, 800, 600, 0);
        // The view has the size of the window, which lets the tests write expected pixels straight
        // from unit coordinates.
        window->SetView({0, 0, 800, 600}, true);
    }
    void TearDown() override {
        // The window goes first, while what the base fixture set up for it still exists.
        DrWindow::Delete(window);
        ViewTest::TearDown();
    }
    DrWindow* window = nullptr;
};

}  // namespace

TEST_F(OverlayTest, CrosshairHalfLengthsBySize) {
    struct Case {
        int32_t size;
        int half;
    };
    // Size 50 gives 200 pixels to each side, half of 50 percent of the width 800, and the vertical
    // hair uses the same length although the view is only 600 high. Size 100 gives 800 rather than
    // the 400 of that rule, so the hairs cross the whole view wherever the cursor stands. A
    // negative size is a length in pixels: -20 gives 20.
    for (const Case& c : {Case{100, 800}, Case{50, 200}, Case{-20, 20}}) {
        DrWindowTestAccess::PaintOptions(*window).crosshairSize = c.size;
        os::testing::Canvas canvas(800, 600);
        os::DcRecording rec;
        canvas.dc->SetRecorder(&rec);
        window->Overlays().DrawOverlays(canvas.dc, 400, 300, 0, 0xFF);
        canvas.dc->SetRecorder(nullptr);
        const auto lines = rec.Of(os::DcOp::Polyline);
        // Only the first two polylines are the hairs, horizontal before vertical; further ones are
        // allowed.
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[0]->points, (std::vector<os::Point>{{400 - c.half, 300}, {400 + c.half, 300}}));
        EXPECT_EQ(lines[1]->points, (std::vector<os::Point>{{400, 300 - c.half}, {400, 300 + c.half}}));
    }
    // A horizontal tracking line takes the horizontal hair away.
    DrWindowTestAccess::Aids(*window).ownPolar.SetOn(true);
    // Both ends have y 100, which makes the tracking line horizontal.
    DrWindowTestAccess::Aids(*window).ownPolar.SetSegment({0, 100}, {50, 100});
    os::testing::Canvas canvas(800, 600);
    os::DcRecording rec;
    canvas.dc->SetRecorder(&rec);
    // DrawCrosshair takes no position. It draws where the last DrawOverlays call put the cursor,
    // hence the x of 400 expected below.
    window->Overlays().DrawCrosshair(canvas.dc);
    canvas.dc->SetRecorder(nullptr);
    ASSERT_EQ(rec.Of(os::DcOp::Polyline).size(), 1u);
    EXPECT_EQ(rec.Of(os::DcOp::Polyline)[0]->points[0].x, 400);
}

TEST_F(OverlayTest, AFineGridDrawsOnlyItsBoldLinesWithTheMinorPen) {
    DrGridSnap& g = DrWindowTestAccess::Aids(*window).ownGrid;
    g.SetSpacingX(10);
    g.SetSpacingY(10);
    g.SetBoldStepX(10);
    g.SetBoldStepY(10);
    g.SetLinesColor(0x111111);
    g.SetBoldLinesColor(0x222222);
    os::testing::Canvas canvas(800, 600);
    os::DcRecording rec;
    canvas.dc->SetRecorder(&rec);
    window->Overlays().DrawGridLines(canvas.dc);
    canvas.dc->SetRecorder(nullptr);
    std::vector<int> rows, columns;
    for (const os::DcCall* c : rec.Of(os::DcOp::LineTo)) {
        EXPECT_EQ(c->pen.lopnColor, 0x111111u);
        // The recorded position is where the line starts and points[0] where it ends, so equal y
        // values mean a horizontal line.
        if (c->position.y == c->points[0].y) rows.push_back(c->points[0].y);
        else columns.push_back(c->points[0].x);
    }
    // Lines every 100 units; the one on the bottom edge (y 0) is left out,
    // the one on the top edge (y 600, pixel row 0) is drawn.
    EXPECT_EQ(rows, (std::vector<int>{500, 400, 300, 200, 100, 0}));
    // The columns mirror the rows: the line on the left edge (x 0) is left out, the one at x 800
    // is drawn.
    EXPECT_EQ(columns, (std::vector<int>{100, 200, 300, 400, 500, 600, 700, 800}));

    // Spacing 30 draws minor and bold lines.
    g.SetSpacingX(30);
    // Bold lines now fall every 300 units and minor lines every 30, far enough apart for both
    // kinds to be drawn.
    g.SetSpacingY(30);
    // The lines of the first pass must go, or their minor colour would satisfy the check below.
    rec.Clear();
    canvas.dc->SetRecorder(&rec);
    window->Overlays().DrawGridLines(canvas.dc);
    canvas.dc->SetRecorder(nullptr);
    bool minor = false, bold = false;
    for (const os::DcCall* c : rec.Of(os::DcOp::LineTo)) {
        minor |= c->pen.lopnColor == 0x111111u;
        bold |= c->pen.lopnColor == 0x222222u;
    }
    EXPECT_TRUE(minor && bold);
}

TEST_F(OverlayTest, CoordinateReadOutKeepsOneDecimal) {
    DrWindowTestAccess::Cursor(*window).coordReadout = true;
    DrWindowTestAccess::PaintOptions(*window).crosshair = false;
    struct Case {
        CGePoint p;
        const char16_t* text;
    };
    // Up to three decimals are shown and trailing zeros are dropped down to one decimal: 0.12345
    // becomes 0.123, while -2 becomes -2.0.
    for (const Case& c : {Case{{1.5, -2}, u" X=1.5  Y=-2.0 "}, Case{{0.12345, 3}, u" X=0.123  Y=3.0 "}}) {
        // The read-out takes its numbers from this stored point, not from the pixel (10, 10)
        // passed to DrawOverlays, which would read X=10 and Y=590.
        DrWindowTestAccess::View(*window).cursor = c.p;
        os::testing::Canvas canvas(800, 600);
        os::DcRecording rec;
        canvas.dc->SetRecorder(&rec);
        window->Overlays().DrawOverlays(canvas.dc, 10, 10, 0, 0xFF);
        canvas.dc->SetRecorder(nullptr);
        const auto texts = rec.Of(os::DcOp::TextOut);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0]->text, c.text);
        // The box stands on (3, height - 3).
        const auto box = rec.Of(os::DcOp::Polygon);
        ASSERT_EQ(box.size(), 1u);
        EXPECT_EQ(box[0]->points[0], (os::Point{3, 597}));
    }
}

TEST_F(OverlayTest, HoverTextIsCutAndClearedOnce) {
    const std::u16string longText(100, u'h');
    window->Overlays().SetHoverText(longText.c_str(), 20, 30, 7);
    // The stored text is cut to 63 characters and still ends with a null, since it is read back
    // here as a C string.
    EXPECT_EQ(std::u16string(window->Cursor().hover), std::u16string(63, u'h'));
    EXPECT_EQ(window->Cursor().hoverAlign, os::TA_TOP | os::TA_CENTER);
    os::testing::Canvas canvas(800, 600);
    os::DcRecording rec;
    canvas.dc->SetRecorder(&rec);
    window->Overlays().DrawHoverText(canvas.dc);
    canvas.dc->SetRecorder(nullptr);
    ASSERT_EQ(rec.Of(os::DcOp::TextOut).size(), 1u);
    EXPECT_EQ(rec.Of(os::DcOp::TextOut)[0]->textAlign, os::TA_TOP | os::TA_CENTER);
    EXPECT_EQ(rec.Of(os::DcOp::TextOut)[0]->bkMode, os::OPAQUE);

    window->Overlays().SetHoverText(nullptr, 0, 0, 0);
    EXPECT_EQ(window->Cursor().hover[0], 0);
    // Handles any repaint that clearing the text asked for, so that the update region tells only
    // about the next call.
    os::headless::PumpMessages();
    window->Overlays().SetHoverText(u"", 0, 0, 0);  // nothing stored: no repaint asked
    os::Rect update;
    EXPECT_FALSE(os::GetUpdateRect(window->Frame().hwnd, &update, false));
}

TEST_F(OverlayTest, ATopAnchoredTextBoxHangsFromItsPoint) {
    os::testing::Canvas canvas(800, 600);
    os::DcRecording rec;
    canvas.dc->SetRecorder(&rec);
    window->Overlays().DrawTextBox(canvas.dc, 3, 3, true, u"Pick a point");
    canvas.dc->SetRecorder(nullptr);
    // The expected box is built from the text's own extent in the stock GUI font, so the test does
    // not depend on the font's metrics.
    os::Size size;
    canvas.dc->SelectObject(static_cast<os::HFONT>(os::GetStockObject(os::DEFAULT_GUI_FONT)));
    canvas.dc->GetTextExtentPoint32(u"Pick a point", 12, &size);
    const auto box = rec.Of(os::DcOp::Polygon);
    ASSERT_EQ(box.size(), 1u);
    // The corners run from bottom left to bottom right, top right and top left. The box is 6
    // pixels wider and 4 higher than the text, with its top edge on the y of 3 that was passed in.
    EXPECT_EQ(box[0]->points,
              (std::vector<os::Point>{{3, 3 + size.cy + 4}, {9 + size.cx, 3 + size.cy + 4}, {9 + size.cx, 3}, {3, 3}}));
    const auto text = rec.Of(os::DcOp::TextOut);
    ASSERT_EQ(text.size(), 1u);
    // The text is aligned by its bottom, 3 pixels in from the left edge and 2 above the lower one.
    EXPECT_EQ(text[0]->points[0], (os::Point{6, 3 + size.cy + 2}));
    EXPECT_EQ(text[0]->textAlign, os::TA_BOTTOM);
}

TEST_F(OverlayTest, AHostAnswerToTheCursorEventKeepsOnlyTheCrosshairAndTexts) {
    // The hook is a lambda without captures, so it can reach the counter only because that is
    // static. A static keeps its value between runs, hence the reset on the next line.
    static int corners = 0;
    corners = 0;
    DrWindowCommandHooks hooks;
    hooks.drawCornerMarks = [](os::HDC, os::Point, int) { ++corners; };
    ViewHooks().commands = hooks;
    DrWindowTestAccess::Aids(*window).ownOsnap.SetOn(true);
    DrWindowTestAccess::Aids(*window).ownOsnap.SetModes(1);
    DrWindowTestAccess::Aids(*window).ownPolar.SetOn(true);
    DrWindowTestAccess::Aids(*window).ownPolar.SetSegment({0, 100}, {50, 100});
    // Pointing, as while a command runs: the cursor marks are drawn.
    DrWindowTestAccess::Commands(*window).pickMode = 0;
    // The line break splits the text: A and B come out as two separate calls, each padded with a
    // space on both sides.
    DrWindowTestAccess::Cursor(*window).text[0] = u'A';
    DrWindowTestAccess::Cursor(*window).text[1] = u'\n';
    DrWindowTestAccess::Cursor(*window).text[2] = u'B';
    DrWindowTestAccess::Cursor(*window).text[3] = 0;
    Listen({kEventCursorMarks});
    // The same picture is drawn with and without the host's answer. With 1 the corner marks and
    // tracking dots are missing; with 0 both appear.
    for (int answer : {1, 0}) {
        Answers()[kEventCursorMarks] = answer;
        corners = 0;
        os::testing::Canvas canvas(800, 600);
        os::DcRecording rec;
        canvas.dc->SetRecorder(&rec);
        window->Overlays().DrawOverlays(canvas.dc, 400, 300, 0, 0xFF);
        canvas.dc->SetRecorder(nullptr);
        EXPECT_EQ(corners, answer ? 0 : 1);
        // The tracking line's dots appear only without the host's answer.
        EXPECT_EQ(rec.Of(os::DcOp::SetPixel).empty(), answer == 1);
        // The horizontal tracking segment removes the horizontal hair in both passes, even when
        // its own dots are not drawn.
        EXPECT_EQ(rec.Of(os::DcOp::Polyline).size(), 1u);  // the vertical hair
        const auto texts = rec.Of(os::DcOp::TextOut);
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[0]->text, u" A ");
        EXPECT_EQ(texts[1]->text, u" B ");
        // The text starts 16 pixels right of and below the cursor at (400, 300).
        EXPECT_EQ(texts[0]->points[0], (os::Point{416, 316}));
        EXPECT_GT(texts[1]->points[0].y, 316);
        // The next pass needs the horizontal segment again, or the count of one hair would not
        // hold.
        DrWindowTestAccess::Aids(*window).ownPolar.SetSegment({0, 100}, {50, 100});
    }
    ASSERT_EQ(Count(kEventCursorMarks), 2);
    EXPECT_EQ(Log()[0].data.ints[1], 400);
    EXPECT_EQ(Log()[0].data.dc != nullptr, true);
}

// The cursor text stays whole inside the view: beside the right or bottom
// edge it goes left of or above the cursor.
TEST_F(OverlayTest, TheCursorTextStaysInsideTheView) {
    const std::u16string said = u"Opposite corner";
    // The copy member of a string writes no terminating null, so the next line adds it.
    said.copy(DrWindowTestAccess::Cursor(*window).text, said.size());
    DrWindowTestAccess::Cursor(*window).text[said.size()] = 0;
    struct Case {
        os::Point cursor;
        bool left, above;
    };
    // The two directions are decided separately: at (790, 300) the text moves left but stays below
    // the cursor, at (400, 595) it moves up but stays to the right, and near the corner it does
    // both.
    for (const Case& c : {Case{{400, 300}, false, false}, Case{{790, 300}, true, false}, Case{{400, 595}, false, true},
                          Case{{795, 598}, true, true}}) {
        os::testing::Canvas canvas(800, 600);
        os::DcRecording rec;
        canvas.dc->SetRecorder(&rec);
        window->Overlays().DrawOverlays(canvas.dc, c.cursor.x, c.cursor.y, 0, 0xFF);
        canvas.dc->SetRecorder(nullptr);
        const auto texts = rec.Of(os::DcOp::TextOut);
        ASSERT_EQ(texts.size(), 1u);
        os::Size extent;
        // The extent is measured in the stock GUI font, and the previous font is put back before
        // the canvas is used further.
        os::HGDIOBJ old = canvas.dc->SelectObject(os::GetStockObject(os::DEFAULT_GUI_FONT));
        canvas.dc->GetTextExtentPoint32(texts[0]->text.c_str(), int(texts[0]->text.size()), &extent);
        canvas.dc->SelectObject(old);
        const os::Point at = texts[0]->points[0];
        // The recorded point is the text's top left corner, so adding the extent gives its right
        // and bottom ends.
        EXPECT_LE(at.x + extent.cx, 800) << c.cursor.x;
        EXPECT_LE(at.y + extent.cy, 600) << c.cursor.y;
        EXPECT_EQ(at.x < c.cursor.x, c.left) << c.cursor.x;
        EXPECT_EQ(at.y < c.cursor.y, c.above) << c.cursor.y;
    }
}

TEST_F(OverlayTest, AMouseMoveDrawsOverTheLastPictureWithoutRepainting) {
    static int paints = 0;
    paints = 0;
    DrWindowPainters painters;
    painters.paintBlock = [](DrWindow&, os::HDC) { ++paints; };
    ViewHooks().painters = painters;
    // The painter hook is called even when no block is set, which is what makes the count below 1.
    DrWindowTestAccess::View(*window).block = nullptr;
    window->Invalidate();
    os::headless::PumpMessages();
    ASSERT_EQ(paints, 1);
    window->Overlays().ShowCursorOverlays(100, 100, 0);
    os::HDC dc = os::GetDC(window->Frame().hwnd);
    // Pixel (100, 50) lies on the vertical hair through x 100, while (50, 50) lies on neither
    // hair.
    EXPECT_EQ(dc->GetPixel(100, 50), window->PaintOptions().cursorColor);
    EXPECT_EQ(dc->GetPixel(50, 50), window->PaintOptions().backgroundColor);
    os::ReleaseDC(window->Frame().hwnd, dc);
    window->Overlays().ShowCursorOverlays(300, 300, 0);  // the old hairs are gone
    dc = os::GetDC(window->Frame().hwnd);
    EXPECT_EQ(dc->GetPixel(100, 50), window->PaintOptions().backgroundColor);
    os::ReleaseDC(window->Frame().hwnd, dc);
    // Both cursor moves, including the removal of the old hairs, left the block painter alone.
    EXPECT_EQ(paints, 1);
    ViewHooks().painters = {};
}
