// The print dialog on a headless CAD window: the fit scale and the centre
// offsets on portrait and landscape paper, an area without size keeping the
// previous scale, the area kinds, the copies edit and the offsets shown
// while fit to paper is on.
#include "tests/DialogTestSupport.h"
#include "dialogs/frame/DrDialogFrame.h"
#include "dialogs/images/DrPrintDialog.h"
#include "sys/print.h"
#include "view/DrPrinter.h"
#include "view/DrWindow.h"
#include "view/tests/WindowTestAccess.h"

namespace {

constexpr int kName = 103, kResolution = 105, kPaper = 107, kPrintable = 109, kMargins = 111, kArea = 121, kPick = 125, kRatioPaper = 143,
              kRatioDrawing = 144, kFit = 145, kCentre = 152, kOffsetX = 153, kOffsetY = 155, kCopies = 162,
              kPreview = 171;

class PrintDialogTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        dlg::ResetPrintDialogState();
        InitPrinterSettings();
        DrPrinterSettings& s = PrinterSettings();
        s.paper.width = 210;
        s.paper.height = 297;
        s.paper.SetLandscape(false);
        for (double& m : s.margins) m = 5;
        window = DrWindow::Create(host, 0, 0, 0, 400, 300, 0);
        window->SetExtents(CGeRect{0, 0, 100, 50});
    }
    void TearDown() override {
        DrWindow::Delete(window);
        InitPrinterSettings();
        DialogTest::TearDown();
    }
    DrPrintParams& Params() { return DrWindowTestAccess::Paper(*window).print; }
    DrWindow* window = nullptr;
};

}  // namespace

TEST_F(PrintDialogTest, FitToPaperAndCentreOnPortraitPaper) {
    os::script::on(kPrintDialogTemplate)
        .run([](os::HWND d) {
            EXPECT_EQ(os::GetWindowTextString(d), u"Print");
            EXPECT_EQ(ItemText(d, kPaper), u"210.00 x 297.00 mm,  Book");
            EXPECT_EQ(ItemText(d, kPrintable), u"200.00 x 287.00 mm");
            EXPECT_EQ(ItemText(d, kMargins), u"L=5.00  T=5.00  R=5.00  B=5.00");
            EXPECT_EQ(ItemText(d, kArea), u"Extents");
            EXPECT_EQ(ItemText(d, kRatioDrawing), u"0.5");
            EXPECT_EQ(ItemText(d, kOffsetY), u"93.50");
            EXPECT_FALSE(os::IsWindowEnabled(os::GetDlgItem(d, kRatioPaper)));
            EXPECT_FALSE(os::IsWindowEnabled(os::GetDlgItem(d, kOffsetX)));
            EXPECT_FALSE(os::IsWindowEnabled(os::GetDlgItem(d, kPick)));
        })
        .click(kDlgOk);
    EXPECT_EQ(DialogEntries().RunPrintDialog(window), kPrintAccepted);
    EXPECT_EQ(Params().m_nAreaKind, 2);
    EXPECT_DOUBLE_EQ(Params().m_dScale, 2.0);
    EXPECT_DOUBLE_EQ(Params().m_dRatioPaper, 1.0);
    EXPECT_DOUBLE_EQ(Params().m_dRatioDrawing, 0.5);
    EXPECT_DOUBLE_EQ(Params().m_dOffsetX, 0.0);
    EXPECT_DOUBLE_EQ(Params().m_dOffsetY, 93.5);
}

TEST_F(PrintDialogTest, WithoutAPrinterThePdfFilePrinterIsShownWithItsResolution) {
    if (!os::GetDefaultPrinterName().empty()) GTEST_SKIP() << "a printer system answers here";
    InitPrinterSettings();
    QueryDefaultPrinter();
    os::script::on(kPrintDialogTemplate)
        .run([](os::HWND d) {
            EXPECT_EQ(ItemText(d, kName), u"PDF file");
            EXPECT_EQ(ItemText(d, kResolution), u"300 x 300 dpi");
            EXPECT_EQ(ItemText(d, kPaper).substr(0, 15), u"210.00 x 297.00");
        })
        .click(kDlgCancel);
    DialogEntries().RunPrintDialog(window);
    PrinterSettings().print.pdfFile = u"/tmp/sheet.pdf";
    PrinterSettings().noPrinter = false;
    os::script::on(kPrintDialogTemplate)
        .run([](os::HWND d) { EXPECT_EQ(ItemText(d, kName), u"PDF file /tmp/sheet.pdf"); })
        .click(kDlgCancel);
    DialogEntries().RunPrintDialog(window);
}

TEST_F(PrintDialogTest, LandscapePaperMeasuresTheXExtentAgainstThePrintableHeight) {
    PrinterSettings().paper.SetLandscape(true);
    DrPrintParams p;
    p.m_rcPrint = {0, 0, 100, 50};
    ASSERT_TRUE(dlg::FitPrintScale(p, PrinterSettings()));
    EXPECT_DOUBLE_EQ(p.m_dScale, 2.87);  // min(200 / 50, 287 / 100)
    ASSERT_TRUE(dlg::CentrePrintOffsets(p, PrinterSettings()));
    EXPECT_DOUBLE_EQ(p.m_dOffsetY, 0.0);                      // (287 - 287) / 2
    EXPECT_DOUBLE_EQ(p.m_dOffsetX, (200 - 50 * 2.87) / 2.0);  // the y extent across the width
}

TEST_F(PrintDialogTest, AnAreaWithoutSizeKeepsThePreviousScaleAndOffsets) {
    Params().m_nAreaKind = 3;
    Params().m_rcPrint = {5, 5, 5, 5};  // two equal picked corners
    Params().m_dScale = 1.7;
    Params().m_dOffsetY = 12;
    os::script::on(kPrintDialogTemplate)
        .run([](os::HWND d) {
            EXPECT_EQ(ItemText(d, kArea), u"Window");  // picked: the dialog stays open
            EXPECT_TRUE(os::IsWindowEnabled(os::GetDlgItem(d, kPick)));
        })
        .click(kDlgOk);
    EXPECT_EQ(dlg::RunPrintDialog(window), kPrintAccepted);
    EXPECT_DOUBLE_EQ(Params().m_dScale, 1.7);
    EXPECT_DOUBLE_EQ(Params().m_dOffsetY, 12.0);
}

TEST_F(PrintDialogTest, AreaKinds) {
    Params().m_nAreaKind = 4;  // from a layout; the window shows model space
    os::script::on(kPrintDialogTemplate)
        .run([](os::HWND d) {
            EXPECT_EQ(ItemText(d, kArea), u"Extents");
            EXPECT_EQ(os::SendMessage(os::GetDlgItem(d, kArea), os::CB_GETCOUNT, 0, 0), 3);
        })
        .select(kArea, u"Window");
    EXPECT_EQ(dlg::RunPrintDialog(window), kPrintPickWindow);
    EXPECT_EQ(Params().m_nAreaKind, 3);

    window->SetView({10, 10, 30, 20}, true);  // shown 20 wide, 15 high at 4:3
    os::script::on(kPrintDialogTemplate).select(kArea, u"Display").click(kPreview);
    EXPECT_EQ(dlg::RunPrintDialog(window), kPrintPreview);
    EXPECT_DOUBLE_EQ(Params().m_rcPrint.xmax, 30);
    EXPECT_DOUBLE_EQ(Params().m_dScale, 10.0);  // min(200 / 20, 287 / 15)
}

TEST_F(PrintDialogTest, RatioCopiesAndOffsetsTyped) {
    Params().m_bFitToPaper = false;
    Params().m_bCentre = false;
    os::script::on(kPrintDialogTemplate)
        .type(kRatioPaper, u"2")
        .type(kRatioDrawing, u"0")     // ignored
        .type(kRatioDrawing, u"abc")   // ignored
        .type(kOffsetX, u"-3.5")
        .type(kCopies, u"123")
        .click(kDlgOk);
    EXPECT_EQ(dlg::RunPrintDialog(window), kPrintAccepted);
    EXPECT_DOUBLE_EQ(Params().m_dRatioPaper, 2.0);
    EXPECT_DOUBLE_EQ(Params().m_dRatioDrawing, 1.0);
    EXPECT_DOUBLE_EQ(Params().m_dScale, 2.0);
    EXPECT_DOUBLE_EQ(Params().m_dOffsetX, -3.5);
    EXPECT_EQ(Params().m_nCopies, 12);
}

TEST_F(PrintDialogTest, WhileFitIsOnASmallOffsetShowsZeroAndStays) {
    Params().m_bCentre = false;
    Params().m_dOffsetX = 0.5;
    os::script::on(kPrintDialogTemplate)
        .run([](os::HWND d) { EXPECT_EQ(ItemText(d, kOffsetX), u"0.00"); })
        .check(kFit, false)
        .run([](os::HWND d) { EXPECT_EQ(ItemText(d, kOffsetX), u"0.50"); })
        .check(kFit, true)
        .check(kCentre, true)
        .check(kCentre, false)  // centred: 0 and 93.5
        .click(kDlgOk);
    EXPECT_EQ(dlg::RunPrintDialog(window), kPrintAccepted);
    EXPECT_DOUBLE_EQ(Params().m_dOffsetY, 93.5);

    Params().m_dOffsetX = 0.5;
    os::script::on(kPrintDialogTemplate).click(kDlgOk);
    EXPECT_EQ(dlg::RunPrintDialog(window), kPrintAccepted);
    EXPECT_DOUBLE_EQ(Params().m_dOffsetX, 0.5);
}
