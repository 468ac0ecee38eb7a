// The paint cycle, the host's pens, brushes and grips, and the draw
// primitives, checked by their device calls and pixels.
#include <functional>

#include "CoordSpaceTestAccess.h"
#include "ViewTestSupport.h"
#include "database/entity/DrDbBlock.h"
#include "database/drawing/DrDrawing.h"
#include "database/aids/DrSelSettings.h"
#include "entities/raster/CWvDib.h"
#include "gdi/recorder.h"
#include "gdi/tests/canvas.h"
#include "geometry/CGeCircle.h"
#include "geometry/CItemPline.h"
#include "geometry/DrGridTrans.h"
#include "view/CPaintObjects.h"
#include "view/DrPaintContext.h"
#include "view/DrWindowHooks.h"
#include "view/tests/WindowTestAccess.h"

namespace {

// The host's procedure of event 102, per test.
std::function<void(DrEventRecord*)>& OnPaintEvent() {
    // A function-local static lets PaintProc, which is registered as a plain function pointer,
    // reach a handler that captures the locals of the running test.
    static std::function<void(DrEventRecord*)> f;
    return f;
}

// Logs the event before the handler runs, so the log has every call, even one where the handler
// returns early. The return value stays 0; a handler that wants to answer calls SetEventAnswer.
int32_t PaintProc(DrEventRecord* r) {
    ViewTest::Log().push_back({r->eventId, r->data});
    if (OnPaintEvent()) OnPaintEvent()(r);
    return 0;
}

// Gives every test a window of 200 by 100 pixels at one unit per pixel, so unit y lies on pixel
// row 100 - y. PaintProc is registered for the paint event, and a test hooks into a paint by
// assigning OnPaintEvent. PaintGdi raises that event twice, with ints[1] 0 before the block and 1
// after it, so handlers that should act once test that value. TearDown puts the shared handler and
// selection settings back.
class PaintTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        // Starts without a handler, so creating the window and setting its view cannot run one
        // left by another test.
        OnPaintEvent() = nullptr;
        GetEventRecord(kEventPaint)->SetProc(&PaintProc, 0, nullptr);
        window = DrWindow::Create(host, 0, 0, 0, 200, 100, 0);
        window->SetView({0, 0, 200, 100}, true);  // one unit per pixel
    }
    void TearDown() override {
        // Handlers often capture locals of the test body, which are gone by now, so the handler is
        // dropped before the window is deleted.
        OnPaintEvent() = nullptr;
        DrWindow::Delete(window);
        // The selection settings are shared by all windows, and a test here changes the grip size.
        SelSettings() = DrSelSettings{};
        ViewTest::TearDown();
    }

    // Reads the style, width and colour back from the device pen itself, so the checks see what
    // drawing will use and not only what was asked for.
    os::LOGPEN PenOf(CPaintPen* pen) {
        os::LOGPEN lp;
        os::GetObject(pen->m_hPen, sizeof lp, &lp);
        return lp;
    }

    DrWindow* window = nullptr;
};

std::vector<const os::DcCall*> Polylines(const os::DcRecording& r) { return r.Of(os::DcOp::Polyline); }

}  // namespace

// Each case creates a pen inside a paint. Type 2 is dotted at one pixel, but turns solid once the
// width comes out at 2 pixels. Widths 0.25 and 0.35 give 1 and 2 pixels. A negative width counts
// pixels, so -3 gives 3, yet -11 falls back to 1. When printing, a colour with all three parts at
// 250 becomes black, while a single part of 249 keeps the colour as it is.
TEST_F(PaintTest, PenWidthsAndStylesFollowTheModesAndThePrinter) {
    struct Case {
        double width;
        int32_t type;
        bool printing;
        os::COLORREF color;
        os::UINT style;
        int pixels;
        os::COLORREF drawn;
    };
    const Case cases[] = {
        {0.0, 2, false, 0x123456, os::PS_DOT, 1, 0x123456},
        {0.5, 2, false, 0x123456, os::PS_SOLID, 2, 0x123456},
        {0.25, 0, false, 0x123456, os::PS_SOLID, 1, 0x123456},
        {0.35, 0, false, 0x123456, os::PS_SOLID, 2, 0x123456},
        {-3.0, 0, false, 0x123456, os::PS_SOLID, 3, 0x123456},
        {-11.0, 0, false, 0x123456, os::PS_SOLID, 1, 0x123456},
        {0.0, 0, true, os::RGB(250, 250, 250), os::PS_SOLID, 1, 0},
        {0.0, 0, true, os::RGB(250, 249, 250), os::PS_SOLID, 1, os::RGB(250, 249, 250)},
    };
    EXPECT_EQ(window->Pens().CreatePaintPen(window->MakePaintContext(), 1, 0, 1, 0), nullptr);  // outside a paint
    os::testing::Canvas canvas(200, 100);
    for (const Case& c : cases) {
        DrWindowTestAccess::Paint(*window).printing = c.printing;
        OnPaintEvent() = [&](DrEventRecord* r) {
            // The event comes twice per paint; the pen is wanted once.
            if (r->data.ints[1] != 0) return;
            CPaintPen* pen = window->Pens().CreatePaintPen(window->MakePaintContext(), 7, c.color, c.width, c.type);
            // Inside a lambda a failed ASSERT leaves only the lambda, so the loop still goes on to
            // the next case.
            ASSERT_NE(pen, nullptr);
            const os::LOGPEN lp = PenOf(pen);
            EXPECT_EQ(lp.lopnStyle, c.style) << c.width;
            EXPECT_EQ(lp.lopnWidth.x, c.pixels) << c.width;
            EXPECT_EQ(lp.lopnColor, c.drawn) << c.width;
        };
        window->PaintGdi(canvas.dc, 0);
    }
}

// Paints twice with the same handler. The first paint stores a pen, and the second one finds that
// the pen can no longer be selected, neither by pointer nor by key.
TEST_F(PaintTest, BrushesAndSelectionLiveForOnePaint) {
    os::testing::Canvas canvas(200, 100);
    CPaintPen* kept = nullptr;
    DrWindowTestAccess::Paint(*window).printing = true;
    OnPaintEvent() = [&](DrEventRecord* r) {
        if (r->data.ints[1] != 0) return;
        // When printing, pure white becomes black, but 0xFFFFFE stays. This is narrower than the
        // rule for pens, which already turns a colour with all parts at 250 black.
        EXPECT_EQ(window->Pens().CreatePaintBrush(1, 0xFFFFFF, 0, 0)->m_nColor, 0u);
        EXPECT_EQ(window->Pens().CreatePaintBrush(2, 0xFFFFFE, 0, 0)->m_nColor, 0xFFFFFEu);
        CPaintBrush* opaque = window->Pens().CreatePaintBrush(3, 0x10, 0, 0);
        // The last argument is the alpha. Zero stands for opaque and gives 255, 128 is kept for a
        // solid brush, and a hatched brush ignores it and stays at 255.
        CPaintBrush* half = window->Pens().CreatePaintBrush(4, 0x20, 0, 128);
        CPaintBrush* hatched = window->Pens().CreatePaintBrush(5, 0x30, 2, 128);
        EXPECT_EQ(opaque->m_nAlpha, 255);
        EXPECT_EQ(half->m_nAlpha, 128);
        EXPECT_EQ(hatched->m_nAlpha, 255);
        EXPECT_EQ(hatched->m_nHatch, 2);
        // Selecting a brush copies its alpha and colour into the paint state, from which the fill
        // primitives take them.
        EXPECT_TRUE(window->Pens().SelectPaintBrushByKey(4));
        EXPECT_EQ(window->Paint().fillAlpha, 128);
        EXPECT_EQ(window->Paint().fillColor, 0x20u);
        // The pointer is null only in the first paint, which tells the two calls apart.
        if (!kept) {
            kept = window->Pens().CreatePaintPen(window->MakePaintContext(), 9, 0, 1, 0);
            EXPECT_TRUE(window->Pens().SelectPaintPen(kept));
        } else {
            // A pen of an earlier paint is looked up, not used.
            EXPECT_FALSE(window->Pens().SelectPaintPen(kept));
            EXPECT_FALSE(window->Pens().SelectPaintPenByKey(9));
        }
    };
    window->PaintGdi(canvas.dc, 0);
    window->PaintGdi(canvas.dc, 0);
    // Brush 4 was made in both paints, but after the second one ended its key finds nothing.
    EXPECT_FALSE(window->Pens().SelectPaintBrushByKey(4));
    EXPECT_TRUE(window->Paint().pens.empty());
}

// Turns on everything that surrounds the block (paper, grid and limits), then has the host answer
// the first paint event. Only the block painter may fall out. A second paint with mode 1 shows the
// opposite choice: the block is drawn, the grid and limits are not.
TEST_F(PaintTest, AHostAnswerSkipsOnlyTheBlock) {
    static int blocks = 0;
    blocks = 0;
    DrWindowPainters painters;
    painters.paintBlock = [](DrWindow&, os::HDC) { ++blocks; };
    ViewHooks().painters = painters;
    DrDrawing drawing;
    drawing.Reset();
    // The grid and limits switched on below belong to the drawing, and the window reaches them
    // through this block.
    window->SetBlock(drawing.GetModelSpace(), false);
    window->SetView({0, 0, 200, 100}, true);
    drawing.GetGridSnap().SetGridOn(true);
    drawing.GetGridSnap().SetSpacingX(25);
    drawing.GetGridSnap().SetSpacingY(25);
    drawing.GetRectSnap().SetVisible(true);
    DrWindowTestAccess::Paper(*window).layout = true;
    CCoordSpaceTestAccess::SetPaper(*window, {10, 10, 60, 60});

    os::testing::Canvas canvas(200, 100);
    os::DcRecording rec;
    canvas.dc->SetRecorder(&rec);
    OnPaintEvent() = [](DrEventRecord* r) {
        // Only the first of the two events is answered, so the count of two below shows that the
        // second one comes even when the block was skipped.
        if (r->data.ints[1] == 0) SetEventAnswer(1);
    };
    window->PaintGdi(canvas.dc, 0);
    EXPECT_EQ(blocks, 0);
    EXPECT_EQ(rec.Of(os::DcOp::Polygon).size(), 1u);    // the paper
    EXPECT_FALSE(rec.Of(os::DcOp::LineTo).empty());     // the grid
    EXPECT_EQ(rec.Of(os::DcOp::Rectangle).size(), 1u);  // the limits
    ASSERT_EQ(Count(kEventPaint), 2);
    EXPECT_EQ(Log()[0].data.ints[1], 0);
    EXPECT_EQ(Log()[1].data.ints[1], 1);
    EXPECT_EQ(Log()[0].data.dc, canvas.dc);
    EXPECT_EQ(Log()[0].data.block, drawing.GetModelSpace());

    // The magnifier's picture: the paper, the block, no grid lines, limits
    // or watermark.
    rec.Clear();
    // Without an answer from the host the block painter runs again, which the count of 1 below
    // relies on.
    OnPaintEvent() = nullptr;
    ViewOptions().watermarkText[0] = u'W';
    window->PaintGdi(canvas.dc, 1);
    EXPECT_EQ(rec.Of(os::DcOp::Polygon).size(), 1u);
    EXPECT_TRUE(rec.Of(os::DcOp::LineTo).empty());
    EXPECT_TRUE(rec.Of(os::DcOp::Rectangle).empty());
    EXPECT_EQ(blocks, 1);
    canvas.dc->SetRecorder(nullptr);
    // The drawing is a local and dies before TearDown deletes the window, so the window must let
    // go of its block here.
    window->SetBlock(nullptr, false);
    // The painter hooks are shared and outlive this test's window.
    ViewHooks().painters = {};
}

TEST_F(PaintTest, TheWindowsOwnPaperIsASheetThatHoldsTheGrid) {
    DrDrawing drawing;
    drawing.Reset();
    window->SetBlock(drawing.GetModelSpace(), false);
    window->SetView({0, 0, 200, 100}, true);
    DrGridSnap& grid = drawing.GetGridSnap();
    grid.SetGridOn(true);
    grid.SetSpacingX(25);
    grid.SetSpacingY(25);
    grid.SetLinesColor(0x00FF00);
    // Solid lines colour every pixel along them, so the single pixels read below do not depend on
    // a dot pattern.
    grid.SetLinesDotted(false);
    const os::COLORREF gridInk = 0x00FF00;
    DrWindowTestAccess::Paper(*window).sheetOn = true;
    ASSERT_TRUE(DrWindowTestAccess::Paper(*window).paper.SetBySize(100, 60));  // landscape: 100 wide, 60 high
    DrWindowTestAccess::Paper(*window).sheetPos = {20, 10};
    DrWindowTestAccess::Paper(*window).print.m_dScale = 2.0;  // two millimetres a unit: 50 x 30 units
    DrWindowTestAccess::PaintOptions(*window).paperColor = 0xFFFFFF;
    DrWindowTestAccess::PaintOptions(*window).paperBorderColor = 0x0000FF;

    // The canvas starts at colour 0, so a pixel that still reads 0 was never drawn on.
    os::testing::Canvas canvas(200, 100, 0);
    window->PaintGdi(canvas.dc, 0);
    // The sheet spans x 20..70 and y 10..40: pixel rows 60..90.
    EXPECT_EQ(canvas.dc->GetPixel(30, 80), os::COLORREF(0xFFFFFF));
    EXPECT_EQ(canvas.dc->GetPixel(20, 80), os::COLORREF(0x0000FF));  // its outline
    EXPECT_EQ(canvas.dc->GetPixel(45, 60), os::COLORREF(0x0000FF));
    // This pixel lies to the right of the sheet, and the next one, on row 50 (y 50), above its
    // upper edge at y 40.
    EXPECT_EQ(canvas.dc->GetPixel(80, 80), os::COLORREF(0));
    EXPECT_EQ(canvas.dc->GetPixel(30, 50), os::COLORREF(0));
    // The grid lies on the paper only: x = 25 and 50, y = 25 (row 75).
    EXPECT_EQ(canvas.dc->GetPixel(25, 80), gridInk);
    EXPECT_EQ(canvas.dc->GetPixel(35, 75), gridInk);
    // On the grid line y = 25, but beyond the sheet's right edge at x 70. The next pixel is on the
    // line x = 25, but at y 70, above the sheet.
    EXPECT_EQ(canvas.dc->GetPixel(100, 75), os::COLORREF(0));
    EXPECT_EQ(canvas.dc->GetPixel(25, 30), os::COLORREF(0));

    // The paper-sheet switch off: no sheet, the grid over the whole view.
    DrWindowTestAccess::PaintOptions(*window).showPaper = false;
    // A fresh canvas, so nothing of the first paint can be mistaken for the second.
    os::testing::Canvas bare(200, 100, 0);
    window->PaintGdi(bare.dc, 0);
    EXPECT_EQ(bare.dc->GetPixel(30, 80), os::COLORREF(0));
    EXPECT_EQ(bare.dc->GetPixel(100, 75), gridInk);
    EXPECT_EQ(bare.dc->GetPixel(25, 30), gridInk);
    window->SetBlock(nullptr, false);
}

// A grip of size 0 shrinks to one pixel. Counting the set pixels of the whole canvas proves that
// nothing else was drawn, and the second half shows that an answer from the host suppresses even
// that pixel.
TEST_F(PaintTest, HostGripsAreDrawnByKind) {
    os::testing::Canvas canvas(200, 100, 0);
    SelSettings().gripSize = 0;
    DrWindowTestAccess::HostOptions(*window).hostGrips.push_back(DrHostGrip{0, 1, {50, 50}, {}, 0, 0.0});
    window->PaintGdi(canvas.dc, 0);
    int set = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) set += canvas.dc->GetPixel(x, y) != 0;
    EXPECT_EQ(set, 1);
    EXPECT_EQ(canvas.dc->GetPixel(50, 50), os::COLORREF(SelSettings().gripColorB));

    // The host may draw a grip itself.
    static int asked = 0;
    asked = 0;
    GetEventRecord(kEventHostGrip)->SetProc(
        [](DrEventRecord* r) {
            ++asked;
            EXPECT_EQ(r->data.ints[1], 1);
            // The answer tells the window that the host drew the grip. The host draws nothing
            // here, so the pixel must stay 0.
            SetEventAnswer(1);
            return 0;
        },
        0, nullptr);
    os::testing::Canvas other(200, 100, 0);
    window->PaintGdi(other.dc, 0);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(other.dc->GetPixel(50, 50), 0u);
}

// Covers the point lists that need special care: points that fall on one pixel, a single point, a
// circle asked for with too many points, and a list that is already closed.
TEST_F(PaintTest, PolylinePrimitivesDropRepeatedPixelsAndCapCircles) {
    os::testing::Canvas canvas(200, 100);
    os::DcRecording rec;
    canvas.dc->SetRecorder(&rec);
    // All three points round to pixel (10, 90), for instance 100 - 10.1 = 89.9 to 90. With the
    // repeats dropped no line is left, so nothing is drawn.
    const CGePoint samePixel[3] = {{10.1, 10.1}, {10.2, 10.2}, {10.3, 10.0}};
    window->DrawPolyline(canvas.dc, samePixel, 3, true);
    EXPECT_TRUE(Polylines(rec).empty());
    // A list of exactly one point is drawn after all, as a diagonal one pixel long.
    window->DrawPolyline(canvas.dc, samePixel, 1, false);
    ASSERT_EQ(Polylines(rec).size(), 1u);
    EXPECT_EQ(Polylines(rec)[0]->points, (std::vector<os::Point>{{10, 90}, {11, 91}}));

    rec.Clear();
    CGeCircle circle;
    circle.cx = 100;
    circle.cy = 50;
    circle.radius = 1000;  // every point its own pixel
    window->DrawCircle(canvas.dc, circle, 1000);
    ASSERT_EQ(Polylines(rec).size(), 1u);
    // The 1000 points asked for are capped at 512, and the first point is repeated to close the
    // circle, which makes 513.
    EXPECT_EQ(Polylines(rec)[0]->points.size(), 513u);

    // A closed list whose last vertex is its first gets no second closing point.
    rec.Clear();
    CGePolyline square;
    for (const CGePoint& p : {CGePoint{0, 0}, {10, 0}, {10, 10}, {0, 0}}) square.AddPoint(p.x, p.y, 0);
    window->DrawPtbuf(canvas.dc, square, true);
    ASSERT_EQ(Polylines(rec).size(), 1u);
    // The last vertex already repeats the first, so the four points stay four; another closing
    // point would make five.
    EXPECT_EQ(Polylines(rec)[0]->points.size(), 4u);
    canvas.dc->SetRecorder(nullptr);
}

// Dots fall at offsets 0, 7 and 14 from the start. The next would be 21, past the end at 20, so
// the end point itself gets the last dot.
TEST_F(PaintTest, DottedLinesStepSevenPixelsAndEndOnTheLastPoint) {
    os::testing::Canvas canvas(200, 100);
    window->DrawDottedLinePx(canvas.dc, {10, 20}, {30, 20}, 0x0000FF);
    std::vector<int> set;
    for (int x = 0; x < 200; ++x)
        if (canvas.dc->GetPixel(x, 20) == 0x0000FF) set.push_back(x - 10);
    EXPECT_EQ(set, (std::vector<int>{0, 7, 14, 20}));
}

// The last argument chooses a ray instead of a line without ends. A full line at y 50 is cut to x
// 0..200, while the ray starts at its own point. The call returns false and draws nothing when the
// view is missed: y 150 lies above the top at 100, and a ray from x 250 runs away to the right
// although the full line would cross the view.
TEST_F(PaintTest, ConstructionLinesAreClippedToTheView) {
    os::testing::Canvas canvas(200, 100);
    os::DcRecording rec;
    canvas.dc->SetRecorder(&rec);
    EXPECT_TRUE(window->DrawXline(canvas.dc, {50, 50}, 0.0, false));
    EXPECT_TRUE(window->DrawXline(canvas.dc, {50, 50}, 0.0, true));
    EXPECT_FALSE(window->DrawXline(canvas.dc, {50, 150}, 0.0, false));
    EXPECT_FALSE(window->DrawXline(canvas.dc, {250, 50}, 0.0, true));
    const auto lines = Polylines(rec);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->points, (std::vector<os::Point>{{0, 50}, {200, 50}}));
    EXPECT_EQ(lines[1]->points, (std::vector<os::Point>{{50, 50}, {200, 50}}));
    canvas.dc->SetRecorder(nullptr);
}

TEST_F(PaintTest, PointMarksBySizeAndMode) {
    os::testing::Canvas canvas(200, 100);
    os::DcRecording rec;
    canvas.dc->SetRecorder(&rec);
    // The size given below is taken in pixels: -6 means 6 pixels, 3 to each side of the centre.
    ViewOptions().pointSizeInPixels = true;
    window->Primitives().DrawPointMark(window->MakePaintContext(), canvas.dc, {50, 50}, 0x43, -6);
    const auto lines = Polylines(rec);
    ASSERT_GE(lines.size(), 3u);  // the square's outline, then the two strokes of the X
    // The strokes are counted from the end, since the outline may take more than one polyline.
    // They run from 47 to 54, one past the mark's edge at 53, because GDI leaves the last pixel of
    // a line undrawn.
    EXPECT_EQ(lines[lines.size() - 2]->points, (std::vector<os::Point>{{47, 47}, {54, 54}}));
    EXPECT_EQ(lines.back()->points, (std::vector<os::Point>{{47, 53}, {54, 46}}));
    canvas.dc->SetRecorder(nullptr);

    os::testing::Canvas nodes(200, 100, 0);
    // Mode 10000 draws a small two-coloured dot: red in the centre, green beside it, and nothing
    // two pixels away on the diagonal. Colour values hold red in the lowest byte, so 0x0000FF is
    // red.
    window->Primitives().DrawPointMark(window->MakePaintContext(), nodes.dc, {50, 50}, 10000, 0);
    EXPECT_EQ(nodes.dc->GetPixel(50, 50), 0x0000FFu);
    EXPECT_EQ(nodes.dc->GetPixel(51, 50), 0x00FF00u);
    EXPECT_EQ(nodes.dc->GetPixel(48, 48), 0u);
}

// A path of 3000 vertices is filled half transparent and outlined. The outline has to arrive
// whole, as one polyline of more than 2047 points that returns to its first point.
TEST_F(PaintTest, ATranslucentFillKeepsTheOutlineOfALongPath) {
    os::testing::Canvas canvas(200, 100, 0xFFFFFF);
    // The raster context is made before the translucent fill and released at the end of the test.
    ASSERT_TRUE(window->Primitives().CreateRasterDC(canvas.dc));
    CWvList mpgon;
    auto* item = new CItemPline;
    for (int i = 0; i < 3000; ++i) {
        const double a = i * 2 * M_PI / 3000;
        item->m_pline.AddPoint(100 + 40 * std::cos(a), 50 + 40 * std::sin(a), 0);
    }
    item->m_pline.m_closed = true;
    mpgon.Add(item);
    DrWindowTestAccess::Paint(*window).fillColor = 0x0000FF;
    // Alpha 128 of 255 leaves 127 parts of the white background, so green and blue come out at 127
    // while red stays at 255.
    DrWindowTestAccess::Paint(*window).fillAlpha = 128;
    DrWindowTestAccess::Paint(*window).fillHatch = 0;
    os::DcRecording rec;
    canvas.dc->SetRecorder(&rec);
    window->Primitives().DrawMpgon(window->MakePaintContext(), canvas.dc, mpgon, true, true);
    canvas.dc->SetRecorder(nullptr);
    ASSERT_FALSE(Polylines(rec).empty());
    const os::DcCall* outline = Polylines(rec).back();
    // The outline is a polyline of its own, drawn outside any device path.
    EXPECT_FALSE(outline->inPath);
    EXPECT_GT(outline->points.size(), 2047u);
    EXPECT_EQ(outline->points.front(), outline->points.back());
    // Half red over white inside.
    EXPECT_EQ(canvas.dc->GetPixel(100, 50), os::RGB(255, 127, 127));
    EXPECT_EQ(canvas.dc->GetPixel(5, 5), 0xFFFFFFu);
    window->Primitives().FreeRasterDC();
}

TEST_F(PaintTest, MeshGridsWithFewCellsSampleOnlyTheirNodes) {
    for (int cells : {1, 2, 3, 6}) {
        DrGridTrans grid;
        // The extent grows with the number of cells, so a cell always measures 10 by 10 pixels,
        // whatever the count.
        ASSERT_TRUE(grid.Set(10, 10, 60.0 * cells / 6, 60.0 * cells / 6, cells, cells));
        os::testing::Canvas canvas(200, 100);
        os::DcRecording rec;
        canvas.dc->SetRecorder(&rec);
        window->Primitives().DrawMeshGrid(canvas.dc, grid, false, 0x00FF00, 0xFF0000);
        canvas.dc->SetRecorder(nullptr);
        // Each grid line is drawn cell by cell: 3 cells a side give 4 lines of 3 pieces in both
        // directions, 24 in all.
        EXPECT_EQ(rec.Of(os::DcOp::LineTo).size(), size_t(2 * cells * (cells + 1))) << cells;
        // Cells of 14 pixels' diagonal: no node dots.
        EXPECT_TRUE(rec.Of(os::DcOp::SetPixel).empty()) << cells;
    }
    struct Case {
        double side;
        size_t dots, labels;
    };
    // Cells of about 50 pixels' diagonal get node dots, of 100 and more also labels.
    for (const Case& c : {Case{35, 6, 0}, Case{80, 6, 6}}) {
        DrGridTrans grid;
        // Two cells by one have 3 x 2 = 6 nodes. Side 35 gives a diagonal of about 49 pixels, and
        // side 80 one of about 113; even the larger grid, 160 by 80 from (10, 10), fits the
        // canvas.
        ASSERT_TRUE(grid.Set(10, 10, 2 * c.side, c.side, 2, 1));
        os::testing::Canvas canvas(200, 100);
        os::DcRecording rec;
        canvas.dc->SetRecorder(&rec);
        window->Primitives().DrawMeshGrid(canvas.dc, grid, false, 0x00FF00, 0xFF0000);
        canvas.dc->SetRecorder(nullptr);
        // A node dot covers nine pixels, so six nodes give 54 calls.
        EXPECT_EQ(rec.Of(os::DcOp::SetPixel).size(), c.dots * 9) << c.side;
        const auto labels = rec.Of(os::DcOp::TextOut);
        ASSERT_EQ(labels.size(), c.labels) << c.side;
        if (!labels.empty()) {
            EXPECT_EQ(labels[0]->text, u"0, 0");
        }
    }
}

TEST_F(PaintTest, AnImageWithoutWidthTakesItFromItsAspect) {
    CWvDib dib;
    // Twice as wide as high, so a height of 10 with width 0 must come out 20 wide.
    ASSERT_TRUE(dib.Create(200, 100, 24, nullptr, false));
    os::testing::Canvas canvas(200, 100);
    os::DcRecording rec;
    canvas.dc->SetRecorder(&rec);
    window->Primitives().DrawImage(window->MakePaintContext(), canvas.dc, &dib, {10, 10}, 0, 10, nullptr, nullptr);
    // Without a bitmap: the frame of the rectangle, a missing side taking the other.
    window->Primitives().DrawImage(window->MakePaintContext(), canvas.dc, nullptr, {50, 50}, 0, 10, nullptr, nullptr);
    canvas.dc->SetRecorder(nullptr);
    ASSERT_FALSE(rec.calls.empty());
    // Any of the three ways of copying a bitmap will do; only the target rectangle matters.
    const os::DcCall* blit = nullptr;
    for (const os::DcCall& c : rec.calls)
        if (c.op == os::DcOp::StretchDIBits || c.op == os::DcOp::StretchBlt || c.op == os::DcOp::SetDIBitsToDevice)
            blit = &c;
    ASSERT_NE(blit, nullptr);
    EXPECT_EQ(blit->rect.right - blit->rect.left, 20);
    EXPECT_EQ(blit->rect.bottom - blit->rect.top, 10);
    const auto frame = Polylines(rec);
    ASSERT_EQ(frame.size(), 1u);
    // The width takes over the height of 10. The point (50, 50) is the lower left corner, so the
    // frame reaches up to y 60, pixel row 40.
    EXPECT_EQ(frame[0]->points, (std::vector<os::Point>{{50, 50}, {60, 50}, {60, 40}, {50, 40}, {50, 50}}));
}

// The same triangle is drawn twice, first while panning and then not. Panning gives a plain
// outline of 4 points, the 3 vertices and the closing one, though the item is not marked closed.
// Otherwise the outline is built inside a device path and filled, so exactly one fill is recorded
// over both calls.
TEST_F(PaintTest, MultipolygonsWhilePanningDrawClosedOutlinesOnly) {
    CWvList mpgon;
    auto* item = new CItemPline;
    for (const CGePoint& p : {CGePoint{10, 10}, {50, 10}, {50, 50}}) item->m_pline.AddPoint(p.x, p.y, 0);
    mpgon.Add(item);
    DrWindowTestAccess::Cursor(*window).panning = true;
    os::testing::Canvas canvas(200, 100);
    os::DcRecording rec;
    canvas.dc->SetRecorder(&rec);
    window->Primitives().DrawMpgon(window->MakePaintContext(), canvas.dc, mpgon, true, false);
    DrWindowTestAccess::Cursor(*window).panning = false;
    window->Primitives().DrawMpgon(window->MakePaintContext(), canvas.dc, mpgon, true, false);
    canvas.dc->SetRecorder(nullptr);
    const auto lines = Polylines(rec);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_FALSE(lines[0]->inPath);
    EXPECT_EQ(lines[0]->points.size(), 4u);
    EXPECT_TRUE(lines[1]->inPath);
    EXPECT_EQ(rec.Of(os::DcOp::FillPath).size(), 1u);
}
