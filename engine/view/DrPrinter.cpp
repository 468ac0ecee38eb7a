/*
 * Keeps the one set of printer settings and derives from it what printing needs.
 * QueryDefaultPrinter and ShowPrintDialog let the print dialog write into the settings, then pass
 * the DC it returns to ReadPrinterCaps, which works out paper size and margins in millimetres, and
 * delete that DC. OpenPrintDevice and the getters read the stored result, so they reflect the last
 * successful reading. A printer name takes precedence over a PDF file wherever both could apply.
 */
#include "view/DrPrinter.h"

#include <algorithm>

#include "base/Win32Files.h"  // OpenReplacementOf for an engine path
#include "gdi/dc.h"
#include "gdi/gdi.h"
#include "sys/print.h"

namespace {

std::u16string& DocName() {
    static std::u16string name;
    return name;
}

std::u16string Cut(const char16_t* text, size_t max) {
    // Null becomes an empty string, so passing null clears a name; max counts char16_t units.
    std::u16string s = text ? text : u"";
    if (s.size() > max) s.resize(max);
    return s;
}

// The information DC the print set-up gives: the capabilities are read from
// it and it is deleted again. It has no page bitmap (a sheet at print
// resolution is tens of megabytes).
os::HDC ReturnDc(os::PRINTDLG& pd) {
    os::HDC dc = pd.hDC;
    // Cleared so that the DC has a single owner: the caller, who has to delete it.
    pd.hDC = nullptr;
    return dc;
}

}  // namespace

DrPrinterSettings& PrinterSettings() {
    static DrPrinterSettings settings;
    return settings;
}

// The document name is kept outside these settings and survives the reset.
void InitPrinterSettings() { PrinterSettings() = DrPrinterSettings{}; }

void ReadPrinterCaps(os::HDC dc) {
    if (!dc) return;
    auto caps = [dc](int index) { return int32_t(dc->GetDeviceCaps(index)); };
    // Collected in a local first, so that a DC without a usable resolution leaves the previous
    // capabilities, paper and margins in place.
    DrPrinterCaps c;
    c.technology = caps(os::TECHNOLOGY);
    c.horzSize = caps(os::HORZSIZE);
    c.vertSize = caps(os::VERTSIZE);
    c.horzRes = caps(os::HORZRES);
    c.vertRes = caps(os::VERTRES);
    c.logPixelsX = caps(os::LOGPIXELSX);
    c.logPixelsY = caps(os::LOGPIXELSY);
    c.numColors = caps(os::NUMCOLORS);
    c.colorRes = caps(os::COLORRES);
    // The sheet is never taken as smaller than its printable area, which also covers a device that
    // reports 0 for the physical size.
    c.physicalWidth = std::max(caps(os::PHYSICALWIDTH), c.horzRes);
    c.physicalHeight = std::max(caps(os::PHYSICALHEIGHT), c.vertRes);
    c.physicalOffsetX = caps(os::PHYSICALOFFSETX);
    c.physicalOffsetY = caps(os::PHYSICALOFFSETY);
    c.rasterCaps = caps(os::RASTERCAPS);
    c.polygonalCaps = caps(os::POLYGONALCAPS);
    c.bitBlt = (c.rasterCaps & os::RC_BITBLT) != 0;
    c.banding = (c.rasterCaps & os::RC_BANDING) != 0;
    c.bitmap64 = (c.rasterCaps & os::RC_BITMAP64) != 0;
    c.diBitmap = (c.rasterCaps & os::RC_DI_BITMAP) != 0;
    c.dibToDev = (c.rasterCaps & os::RC_DIBTODEV) != 0;
    c.stretchBlt = (c.rasterCaps & os::RC_STRETCHBLT) != 0;
    c.stretchDib = (c.rasterCaps & os::RC_STRETCHDIB) != 0;
    c.floodFill = (c.rasterCaps & os::RC_FLOODFILL) != 0;
    c.polygon = (c.polygonalCaps & os::PC_POLYGON) != 0;
    // The resolutions are divisors below.
    if (c.logPixelsX <= 0 || c.logPixelsY <= 0) return;
    DrPrinterSettings& s = PrinterSettings();
    s.caps = c;
    // Pixels to millimetres: 4960 pixels at 600 dots per inch are 4960 x 25.4 / 600 = 209.97 mm.
    const double width = c.physicalWidth * 25.4 / c.logPixelsX;
    const double height = c.physicalHeight * 25.4 / c.logPixelsY;
    s.paper.SetBySize(width, height);
    const double left = c.physicalOffsetX * 25.4 / c.logPixelsX;
    const double right = width - c.horzRes * 25.4 / c.logPixelsX - left;
    const double top = c.physicalOffsetY * 25.4 / c.logPixelsY;
    const double bottom = height - c.vertRes * 25.4 / c.logPixelsY - top;
    // The smaller margin of each pair goes first: 0 and 2 hold left and right by size, 1 and 3 top
    // and bottom. The sum of a pair, which the printable size uses, is the same in either order.
    s.margins[0] = std::min(left, right);
    s.margins[1] = std::min(top, bottom);
    s.margins[2] = std::max(left, right);
    s.margins[3] = std::max(top, bottom);
}

bool QueryDefaultPrinter() {
    DrPrinterSettings& s = PrinterSettings();
    os::PRINTDLG pd;
    // The call fills the stored settings directly, so the printer name tested below is the one it
    // has just set.
    pd.settings = &s.print;
    pd.Flags = os::PD_RETURNDEFAULT | os::PD_RETURNIC;
    pd.nCopies = 1;
    pd.nFromPage = pd.nToPage = pd.nMinPage = pd.nMaxPage = 1;
    const bool answered = os::PrintDlg(&pd);
    os::HDC dc = ReturnDc(pd);
    // Without a printer system there is no default printer: the PDF file
    // printer stands in with its page and resolution, and printing waits
    // until a file is chosen.
    if (!answered || s.print.printer.empty()) {
        ReadPrinterCaps(dc);
        if (dc) os::DeleteDC(dc);
        s.noPrinter = true;
        return false;
    }
    s.noPrinter = false;
    ReadPrinterCaps(dc);
    if (dc) os::DeleteDC(dc);
    return true;
}

int ShowPrintDialog(os::HWND owner) {
    DrPrinterSettings& s = PrinterSettings();
    // The dialog runs its own message loop, so a command could arrive here again while it is open;
    // busy turns that second call away.
    if (s.busy || !owner) return 0;
    // The dialog edits the live settings, so a copy is needed to undo them when it is not
    // confirmed.
    const os::PrintSettings before = s.print;
    os::PRINTDLG pd;
    pd.hwndOwner = owner;
    pd.settings = &s.print;
    pd.Flags = os::PD_PRINTSETUP | os::PD_RETURNIC;
    s.busy = true;
    const bool confirmed = os::PrintDlg(&pd);
    s.busy = false;
    os::HDC dc = ReturnDc(pd);
    int result = 1;
    if (!confirmed) {
        s.print = before;
        // An unconfirmed dialog was either cancelled, with error code 0 and result 2, or failed,
        // with result 0.
        if (os::CommDlgExtendedError() != 0) {
            if (dc) os::DeleteDC(dc);
            return 0;
        }
        result = 2;
    }
    if (confirmed) s.noPrinter = false;
    ReadPrinterCaps(dc);
    if (dc) os::DeleteDC(dc);
    return result;
}

namespace {

class ReplacingPdfOutput final : public os::PdfOutput {
public:
    explicit ReplacingPdfOutput(std::u16string_view path) : m_path(path) {}
    bool Open() { return OpenReplacementOf(m_path, m_file); }
    bool Write(const char* data, size_t n) override { return m_file.Write(data, n); }
    bool Finish(bool whole) override { return CommitReplacementOf(m_path, m_file, whole); }

private:
    // A copy of its own, since Finish needs the path long after the view given to the constructor
    // may have ended.
    std::u16string m_path;
    IoFile m_file;
};

std::unique_ptr<os::PdfOutput> OpenReplacingPdf(std::u16string_view path) {
    auto output = std::make_unique<ReplacingPdfOutput>(path);
    // A file that cannot be opened gives null instead of an output whose writes would fail.
    return output->Open() ? std::move(output) : nullptr;
}

}  // namespace

void InstallPdfFileWriter() { os::SetPdfOutputOpener(&OpenReplacingPdf); }

std::unique_ptr<os::PrintDevice> OpenPrintDevice() {
    const DrPrinterSettings& s = PrinterSettings();
    os::PageSetup setup;
    setup.paperWidthMm = s.print.paperWidthMm;
    setup.paperHeightMm = s.print.paperHeightMm;
    setup.landscape = s.print.landscape;
    setup.dpi = s.print.dpi;
    // Copies are printed as jobs of their own.
    setup.copies = 1;
    // The printer comes first and the PDF file is used only without one. With neither chosen the
    // result is null, which callers have to expect.
    if (!s.print.printer.empty()) return os::PrintDevice::CreatePrinter(s.print.printer, setup);
    if (!s.print.pdfFile.empty()) return os::PrintDevice::CreatePdf(s.print.pdfFile, setup);
    return nullptr;
}

double GetPrintableWidth() {
    const DrPrinterSettings& s = PrinterSettings();
    // For landscape paper the two sides change places here and in GetPrintableHeight, while the
    // margin pairs stay as stored. A side of 210 with margins 4 and 6 leaves 200.
    const double w = s.paper.IsLandscape() ? s.paper.height : s.paper.width;
    return w - s.margins[0] - s.margins[2];
}

double GetPrintableHeight() {
    const DrPrinterSettings& s = PrinterSettings();
    const double h = s.paper.IsLandscape() ? s.paper.width : s.paper.height;
    return h - s.margins[1] - s.margins[3];
}

// out needs room for four values, in the order ReadPrinterCaps stores them.
void GetPrinterMargins(double out[4]) { std::copy_n(PrinterSettings().margins, 4, out); }

std::u16string GetPrinterDeviceName() {
    const DrPrinterSettings& s = PrinterSettings();
    return s.print.printer.empty() ? s.print.pdfFile : s.print.printer;
}

// Qt prints through CUPS: the driver and port are CUPS's own.
std::u16string GetPrinterDriverName() { return PrinterSettings().print.printer.empty() ? u"PDF" : u"CUPS"; }

std::u16string GetPrinterPortName() {
    const DrPrinterSettings& s = PrinterSettings();
    return s.print.printer.empty() ? s.print.pdfFile : s.print.printer;
}

bool IsPrinterLandscape() { return PrinterSettings().paper.IsLandscape(); }

void SetRasterFileName(const char16_t* name) {
    PrinterSettings().rasterFile = Cut(name, DrPrinterSettings::kRasterFileMax);
}

void SetPrintDocName(const char16_t* name) { DocName() = Cut(name, DrPrinterSettings::kDocNameMax); }

// Returns a reference to the stored name, so a later SetPrintDocName changes what the caller
// holds.
const std::u16string& GetPrintDocName() { return DocName(); }
