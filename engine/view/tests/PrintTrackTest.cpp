// Printing to PDF files read back with poppler's tools, the printer
// settings and set-up, the print preview frame, and cursor tracking of the
// anti-aliased and host-buffer modes.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "ViewTestSupport.h"
#include "sys/tests/run_command.h"
#include "sys/tests/temp_folder.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "entities/EntityClasses.h"
#include "entities/basic/DrDbLine.h"
#include "entities/basic/DrDbPolyline.h"
#include "entities/create/DrBlockCreate.h"
#include "entities/create/DrRefTextCreate.h"
#include "entities/raster/CWvDib.h"
#include "gdi/recorder.h"
#include "gdi/tests/canvas.h"
#include "sys/print.h"
#include "ui/commdlg.h"
#include "view/DrPrinter.h"
#include "view/DrWindowHooks.h"
#include "view/tests/WindowTestAccess.h"

namespace {

using os::testing::RunCommand;

// The first page in grey at 72 dpi.
struct Grey {
    int width = 0, height = 0;
    std::vector<unsigned char> pixels;
    // Pixels lie row by row from the top with no padding, so on a page 595 wide At(300, 421) reads
    // byte 421 * 595 + 300 = 250795. There is no range check: callers first assert the page width.
    int At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};
// Has pdftoppm write the page as a binary PGM beside the PDF, reads it back and deletes it. With
// -singlefile the output is named exactly stem + ".pgm", with no page number added, which is the
// name opened below.
Grey RenderPage(const std::filesystem::path& pdf) {
    Grey g;
    const std::filesystem::path stem = pdf.parent_path() / "render4_page";
    RunCommand("pdftoppm -r 72 -gray -singlefile '" + pdf.string() + "' '" + stem.string() + "'");
    std::ifstream in(stem.string() + ".pgm", std::ios::binary);
    std::string magic;
    int maxValue = 0;
    in >> magic >> g.width >> g.height >> maxValue;
    // One whitespace byte separates the header from the pixels, and >> leaves it unread. Without
    // this get() the picture would be shifted by one byte.
    in.get();
    // If the tool wrote nothing, the extractions fail and magic stays empty. The empty Grey has
    // width 0, so a caller's check for 595 stops the test before At() touches the missing pixels.
    if (magic != "P5" || g.width <= 0 || g.height <= 0) return Grey{};
    g.pixels.resize(size_t(g.width) * size_t(g.height));
    in.read(reinterpret_cast<char*>(g.pixels.data()), std::streamsize(g.pixels.size()));
    std::filesystem::remove(stem.string() + ".pgm");
    return g;
}

// At 72 dpi a device pixel is one PDF point, so millimetres turn into pixels of the rendered page
// by mm / 25.4 * 72: 210 mm gives 595.
os::PageSetup A4At72() {
    os::PageSetup s;
    s.dpi = 72;
    return s;
}

class PrintTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        RegisterEntityClasses();
        // The printer settings are shared by the whole process. They are reset here and again in
        // TearDown, so that the raster option or margins set by one test do not reach the next.
        InitPrinterSettings();
        drawing.Reset();
        model = drawing.GetModelSpace();
        window = DrWindow::Create(host, 0, 0, 0, 200, 100, 0);
        window->SetBlock(model, false);
        DrWindowTestAccess::PaintOptions(*window).showBasePoint = false;
        window->SetView({0, 0, 200, 100}, true);
        folder = temp.path();
        // The print rectangle is in drawing units. At scale 1 it fills an upright A4 sheet, so
        // drawing coordinates can be read as millimetres from the page's lower left corner.
        params.m_rcPrint = {0, 0, 210, 297};
        params.m_dScale = 1.0;  // a millimetre of paper per unit
    }
    void TearDown() override {
        // The window shows a block of the drawing, so it goes first; the drawing is a member and
        // lives until the fixture itself is destroyed.
        DrWindow::Delete(window);
        InitPrinterSettings();
        ViewTest::TearDown();
    }
    // The job number the next document of any device gets.
    int NextJob() {
        // The probe takes a job number itself, even though it is aborted. Two calls with n
        // documents between them therefore differ by n + 1, which callers have to allow for.
        auto probe = os::PrintDevice::CreatePdf((folder / "probe.pdf").u16string(), A4At72());
        const int job = probe->StartDoc(u"probe");
        probe->AbortDoc();
        return job;
    }

    DrDrawing drawing;
    DrDbBlock* model = nullptr;
    DrWindow* window = nullptr;
    os::testing::TempFolder temp;  // one of this process's own: shards run side by side
    std::filesystem::path folder;
    DrPrintParams params;
};

}  // namespace

TEST_F(PrintTest, APrintedLineLiesAtItsPlaceOnTheA4Page) {
    AddLine(model, {20, 148.5}, {190, 148.5});
    for (bool raster : {false, true}) {
        PrinterSettings().rasterOn = raster;
        const std::filesystem::path pdf = folder / (raster ? "raster.pdf" : "vector.pdf");
        auto device = os::PrintDevice::CreatePdf(pdf.u16string(), A4At72());
        ASSERT_TRUE(device);
        const CGeRect view = window->VisibleRect();
        ASSERT_TRUE(window->Printing().Print(*device, params)) << raster;
        // The device is released before the tools open the file, so they read it only once the
        // printer has let go of it.
        device.reset();
        const std::string info = RunCommand("pdfinfo '" + pdf.string() + "'");
        EXPECT_NE(info.find("595 x 842 pts"), std::string::npos) << info;
        const Grey page = RenderPage(pdf);
        ASSERT_EQ(page.width, 595);
        // y = 148.5 mm from the bottom of 297 is the middle row, x 20-190 mm.
        int darkest = 255, row = -1;
        // The row is searched for, not assumed: (297 - 148.5) / 25.4 * 72 = 420.9, and rounding
        // may move the line by a row or so. The comma keeps both assignments under the if, so row
        // always belongs to the darkest value.
        for (int y = 400; y < 440; ++y)
            if (page.At(300, y) < darkest) darkest = page.At(300, y), row = y;
        EXPECT_LT(darkest, 128) << raster;
        EXPECT_NEAR(row, 421, 2) << raster;
        EXPECT_GT(page.At(30, row), 200) << raster;  // left of the line's start at 57
        EXPECT_LT(page.At(70, row), 128) << raster;
        // The window shows what it showed.
        EXPECT_EQ(window->VisibleRect().xmax, view.xmax);
        EXPECT_EQ(window->PixelWidth(), 200u);
        EXPECT_FALSE(window->Paint().printing);
    }
}

TEST_F(PrintTest, APrintedBulgeIsAnArc) {
    // (20, 148.5) to (190, 148.5) with bulge 0.5: the arc passes 42.5 mm
    // below the chord's middle, at (105, 106), pixel (298, 541) at 72 dpi.
    DrDbPolyline* pl = NewPolyline(model, 0, false, nullptr);
    // A bulge belongs to the segment that starts at its vertex, so the last vertex has 0. The
    // arc's height is bulge times half the chord, 0.5 * 85 = 42.5, and a positive bulge turns
    // counter-clockwise, which from left to right runs below the chord.
    pl->AddVertex({20, 148.5}, 0.5, 0, 0);
    pl->AddVertex({190, 148.5}, 0, 0, 0);
    pl->SetBuilding(false);
    for (bool raster : {false, true}) {
        PrinterSettings().rasterOn = raster;
        const std::filesystem::path pdf = folder / (raster ? "arc_raster.pdf" : "arc_vector.pdf");
        auto device = os::PrintDevice::CreatePdf(pdf.u16string(), A4At72());
        ASSERT_TRUE(device);
        ASSERT_TRUE(window->Printing().Print(*device, params)) << raster;
        device.reset();
        const Grey page = RenderPage(pdf);
        ASSERT_EQ(page.width, 595);
        int darkest = 255;
        // Eleven rows around 541 are searched in one column, which leaves room for rounding and
        // pen width while staying far from the chord's row 421.
        for (int y = 536; y <= 546; ++y) darkest = std::min(darkest, page.At(298, y));
        EXPECT_LT(darkest, 128) << raster;
        EXPECT_GT(page.At(298, 421), 200) << raster;  // no chord
    }
}

// A PDF file holds the drawing as vectors, whatever the raster option: its
// window texts as text that can be searched, its lines as stroked paths, no
// picture of the page.
TEST_F(PrintTest, APdfHoldsTheTextsAsTextAndTheLinesAsPaths) {
    AddLine(model, {20, 148.5}, {190, 148.5});
    ASSERT_NE(AddTextWin2(model, u"Column C12", {20, 200}, 0, 10, 1, 0), nullptr);
    for (bool raster : {false, true}) {
        PrinterSettings().rasterOn = raster;
        const std::filesystem::path pdf = folder / "texts.pdf";
        auto device = os::PrintDevice::CreatePdf(pdf.u16string(), os::PageSetup{});
        ASSERT_TRUE(device);
        ASSERT_TRUE(window->Printing().Print(*device, params)) << raster;
        device.reset();
        const std::string text = RunCommand("pdftotext '" + pdf.string() + "' -");
        EXPECT_NE(text.find("Column C12"), std::string::npos) << raster << ": " << text;
        // The SVG conversion shows how the page is built: a page printed as a bitmap would turn up
        // as an <image> element, a drawn line as a path with a stroke colour.
        const std::string svg = RunCommand("pdftocairo -svg '" + pdf.string() + "' -");
        ASSERT_NE(svg.find("<svg"), std::string::npos);
        EXPECT_EQ(svg.find("<image"), std::string::npos) << raster;
        EXPECT_NE(svg.find("stroke:rgb(0%,0%,0%)"), std::string::npos) << raster << ": the line as a black stroke";
        const Grey page = RenderPage(pdf);
        ASSERT_EQ(page.width, 595);
        EXPECT_LT(page.At(300, 421), 128) << raster;
    }
}

TEST_F(PrintTest, CopiesAreJobsOfTheirOwnAndFailuresPutTheViewBack) {
    PrinterSettings().rasterOn = false;
    auto device = os::PrintDevice::CreatePdf((folder / "copies.pdf").u16string(), A4At72());
    struct Case {
        int32_t copies;
        int jobs;
    };
    // A count outside the accepted range prints once: 0 and 101 both give one job.
    for (const Case c : {Case{3, 3}, Case{0, 1}, Case{101, 1}, Case{100, 100}}) {
        if (c.copies == 100) break;  // the bound itself, without a hundred files
        params.m_nCopies = c.copies;
        const int before = NextJob();
        ASSERT_TRUE(window->Printing().Print(*device, params));
        // The first probe took number before, the copies take the next c.jobs numbers and the
        // second probe the one after. With before = 5 and three copies, the jobs are 6, 7 and 8
        // and the probe gets 9, which is 5 + 1 + 3.
        EXPECT_EQ(NextJob(), before + 1 + c.jobs) << c.copies;
    }

    // A job that cannot start: false, the view as it was, nothing kept.
    ASSERT_GT(device->StartDoc(u"busy"), 0);
    const CGeRect view = window->VisibleRect();
    params.m_nCopies = 1;
    EXPECT_FALSE(window->Printing().Print(*device, params));
    EXPECT_EQ(window->VisibleRect().ymax, view.ymax);
    EXPECT_EQ(window->PixelHeight(), 100u);
    EXPECT_TRUE(window->SaveState());  // no saved copy was left behind
    window->RestoreState();
    // The second way to fail: the device's output file lies in a folder that does not exist.
    auto nowhere = os::PrintDevice::CreatePdf(u"/no/such/folder/x.pdf", A4At72());
    EXPECT_FALSE(window->Printing().Print(*nowhere, params));
    EXPECT_EQ(window->PixelWidth(), 200u);
}

// The page's view is no view change: the host hears of none and the shown
// block keeps its stored view rectangle, raster or not.
TEST_F(PrintTest, APrintIsNoViewChange) {
    for (const bool raster : {false, true}) {
        PrinterSettings().rasterOn = raster;
        auto device = os::PrintDevice::CreatePdf((folder / "quiet.pdf").u16string(), A4At72());
        Listen({kEventViewChanged});
        Log().clear();
        // A rectangle unlike any view used here serves as a marker. Had the print stored the
        // page's view in the block, xmax would no longer be 3.
        model->SetViewRect({1, 2, 3, 4});
        ASSERT_TRUE(window->Printing().Print(*device, params)) << raster;
        EXPECT_EQ(Count(kEventViewChanged), 0) << raster;
        EXPECT_EQ(model->GetViewRect().xmax, 3.0) << raster;
        // A real zoom must be counted, which proves that the listener works and that the zero
        // above is not just a deaf one.
        window->ZoomAt(2.0, true, 0, 0);
        EXPECT_GT(Count(kEventViewChanged), 0) << "after the print, view changes are heard again";
    }
}

TEST_F(PrintTest, TheRasterBitmapIsTwoPixelsLarger) {
    CWvDib picture;
    // 25.4 mm at scale 1 and 100 dpi is 100 pixels, and 12.7 mm is 50. With the two extra pixels
    // each way the bitmap is 102 by 52.
    ASSERT_TRUE(window->Printing().RenderForPrint({0, 0, 25.4, 12.7}, 1.0, 100, 100, picture));
    EXPECT_EQ(picture.GetWidth(), 102);
    EXPECT_EQ(picture.GetRowCount(), 52u);
}

TEST_F(PrintTest, CapabilitiesGiveThePaperAndMarginsAndTheSetUpCanBeCancelled) {
    os::PageSetup setup = A4At72();
    setup.landscape = true;
    setup.marginLeftMm = setup.marginRightMm = 10;
    setup.marginTopMm = 5;
    setup.marginBottomMm = 8;
    auto device = os::PrintDevice::CreatePdf((folder / "caps.pdf").u16string(), setup);
    ReadPrinterCaps(device->Dc());
    const DrPrinterSettings& s = PrinterSettings();
    EXPECT_TRUE(IsPrinterLandscape());
    EXPECT_EQ(s.paper.id, kPaperA4);
    double m[4];
    GetPrinterMargins(m);
    // The margins come in the order left, top, right, bottom. They are whole device pixels turned
    // back into millimetres, and a pixel at 72 dpi is 0.35 mm, hence the tolerance of 0.4 and
    // twice that for the width, which has two margins in it.
    EXPECT_NEAR(m[0], 10, 0.4);
    EXPECT_NEAR(m[1], 5, 0.4);
    EXPECT_NEAR(m[2], 10, 0.4);
    EXPECT_NEAR(m[3], 8, 0.4);
    EXPECT_NEAR(GetPrintableWidth(), 297 - 20, 0.8);

    // Without a printer system there is no default printer: the PDF file
    // printer's page and resolution stand in.
    if (os::GetDefaultPrinterName().empty()) {
        InitPrinterSettings();
        EXPECT_FALSE(QueryDefaultPrinter());
        EXPECT_TRUE(PrinterSettings().noPrinter);
        EXPECT_EQ(PrinterSettings().caps.logPixelsX, 300);
        EXPECT_EQ(PrinterSettings().caps.logPixelsY, 300);
        EXPECT_EQ(PrinterSettings().paper.id, kPaperA4);
    }

    PrinterSettings().print.pdfFile = u"/tmp/kept.pdf";
    // The click is scripted before the dialog is opened, because ShowPrintDialog returns only
    // after the dialog has been answered.
    os::script::on(os::kPrintTemplate).click(os::IDCANCEL);
    // A cancelled dialog returns 2 and leaves the settings alone. The 0 below means that it was
    // refused, for want of an owner window or because the settings are marked busy.
    EXPECT_EQ(ShowPrintDialog(host), 2);
    EXPECT_EQ(PrinterSettings().print.pdfFile, u"/tmp/kept.pdf");
    EXPECT_EQ(ShowPrintDialog(nullptr), 0);
    PrinterSettings().busy = true;
    EXPECT_EQ(ShowPrintDialog(host), 0);
    PrinterSettings().busy = false;
    EXPECT_TRUE(os::script::Unused().empty());
}

TEST_F(PrintTest, ThePreviewFrameShowsPaperPrintableAreaAndPrintRectangle) {
    // This points into the shared settings, so the next line changes the margins that the preview
    // frame reads.
    double* m = PrinterSettings().margins;
    m[0] = m[1] = m[2] = m[3] = 10;
    DrWindowTestAccess::Paper(*window).print.m_rcPrint = {50, 50, 100, 100};
    DrWindowTestAccess::Paper(*window).print.m_dScale = 1.0;
    window->SetView({-10, -10, 310, 310}, true);
    os::testing::Canvas canvas(200, 100);
    os::DcRecording calls;
    canvas.dc->SetRecorder(&calls);
    window->Printing().DrawPrintPreviewFrame(canvas.dc, true);
    // The recorder is a local that dies before the canvas, so the canvas must let go of it here.
    canvas.dc->SetRecorder(nullptr);
    const auto lines = calls.Of(os::DcOp::Polyline);
    ASSERT_EQ(lines.size(), 3u);
    // Colours are stored as 0x00BBGGRR: the sheet is red, the printable area dotted green and the
    // print rectangle blue. The indices rely on that drawing order.
    EXPECT_EQ(lines[0]->pen.lopnColor, 0x0000FFu);
    EXPECT_EQ(lines[0]->pen.lopnWidth.x, 3);
    EXPECT_EQ(lines[1]->pen.lopnStyle, os::UINT(os::PS_DOT));
    EXPECT_EQ(lines[1]->pen.lopnColor, 0x00FF00u);
    EXPECT_EQ(lines[2]->pen.lopnColor, 0xFF0000u);
    EXPECT_EQ(lines[2]->pen.lopnWidth.x, 2);
    // The print rectangle's corner is the printable area's (no offsets), the
    // sheet 10 mm beyond it.
    EXPECT_EQ(lines[0]->points[0].x, window->ToPixel(40, 0).x);
    EXPECT_EQ(lines[1]->points[0].x, window->ToPixel(50, 0).x);
    EXPECT_EQ(lines[2]->points[0].x, window->ToPixel(50, 0).x);
    const auto texts = calls.Of(os::DcOp::TextOut);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->text, u" Print preview mode,  Esc - exit,  Enter - 'Print' dialog ");

    window->Printing().SetPrintPreview(true, nullptr);
    EXPECT_TRUE(window->Paper().printPreview);
    window->Printing().SetPrintPreview(false, nullptr);
    EXPECT_FALSE(window->Paper().printPreview);
}

// ---- Cursor tracking ----

namespace {

// A command that accepts snapped points but declines to adjust them. It counts how often it is
// asked, so a test can tell that tracking consulted it and then kept the snapped point.
class DecliningCommand : public DrWindowCommand {
public:
    int32_t GetCommandId() const override { return 9999; }
    void SetFinishing(bool) override {}
    bool TakesSnap() const override { return true; }
    void CutShort(int32_t) override {}
    void OnMouseMove(os::HDC, const CGePoint&, os::Point, bool, bool, os::COLORREF) override {}
    bool AdjustPoint(const CGePoint&, CGePoint&, int32_t) override {
        ++asked;
        return false;
    }
    int asked = 0;
};

}  // namespace

TEST_F(PrintTest, ADragPansOnlyBeyondTheThreshold) {
    window->SetRenderingParameters(10, false);
    Listen({105});
    DrWindowTestAccess::Cursor(*window).panning = true;
    DrWindowTestAccess::View(*window).panStartPx = {50, 50};
    const double xmin = window->VisibleRect().xmin;
    // Three pixels from the start at 50 do not pan yet; four do, and then by the full four.
    // Dragging right uncovers what lies to the left, so xmin falls by 4 * ScaleX().
    window->Pointer().TrackCursor(0, 53, 50, false);
    EXPECT_EQ(window->VisibleRect().xmin, xmin);
    window->Pointer().TrackCursor(0, 54, 50, false);
    EXPECT_DOUBLE_EQ(window->VisibleRect().xmin, xmin - 4 * window->ScaleX());
    // The start moves along to the point reached, so the next move is measured from 54 and the
    // same distance is not panned twice.
    EXPECT_EQ(window->View().panStartPx.x, 54);
    EXPECT_EQ(Count(105), 0);
    DrWindowTestAccess::Cursor(*window).panning = false;

    window->Pointer().TrackCursor(0, 20, 30, false);
    // A position outside the window is dropped: the stored cursor stays at 20 and event 105 is not
    // raised again.
    window->Pointer().TrackCursor(0, -1, 10, false);
    EXPECT_EQ(window->View().cursorPx, 20);
    EXPECT_EQ(Count(105), 1);
}

TEST_F(PrintTest, EventOneHundredFiveReportsTheSnappedPoint) {
    window->SetRenderingParameters(10, false);
    DrWindowCommandHooks hooks;
    // The hook snaps every point to (10, 20), far from the cursor at pixel (77, 33), so a report
    // of the raw position could not pass for the snapped one.
    hooks.snapPoint = [](DrWindow&, const CGePoint&, CGePoint& out) {
        out = {10, 20};
        return true;
    };
    ViewHooks().commands = hooks;
    DecliningCommand command;
    DrWindowTestAccess::Commands(*window).current = &command;
    Listen({105});
    window->Pointer().TrackCursor(os::MK_SHIFT, 77, 33, false);
    // The window holds a bare pointer to a local command, so it is cleared before the command goes
    // out of scope.
    DrWindowTestAccess::Commands(*window).current = nullptr;
    EXPECT_EQ(command.asked, 1);
    ASSERT_EQ(Count(105), 1);
    const DrEventRecord::Data& d = Log().back().data;
    EXPECT_EQ(d.doubles[1], 10.0);
    EXPECT_EQ(d.doubles[2], 20.0);
    const os::Point p = window->ToPixel(10, 20);
    EXPECT_EQ(d.ints[1], p.x);
    EXPECT_EQ(d.ints[2], p.y);
    EXPECT_EQ(d.ints[3], 1);
    EXPECT_EQ(d.ints[5], 0);

    // The host-buffer mode reports the raw point and the buttons.
    window->Pointer().RaiseMouseMove(os::MK_LBUTTON | os::MK_MBUTTON, 5, 6);
    EXPECT_EQ(Log().back().data.ints[1], 5);
    // The event carries button codes of its own, not the mouse message's mask: MK_LBUTTON is 1 and
    // MK_MBUTTON 16, which would give 17, but 5 is reported.
    EXPECT_EQ(Log().back().data.ints[5], 5);
    window->Pointer().RaiseMouseMove(0, 200, 6);  // beyond the last column
    // The window is 200 pixels wide, so its columns run from 0 to 199 and x = 200 raises nothing.
    // The two events are the tracked move and the first raw one.
    EXPECT_EQ(Count(105), 2);
}
