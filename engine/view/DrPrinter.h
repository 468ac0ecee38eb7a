// The engine's printer settings, one set for the process: the printer the
// print set-up chose (a printer through Qt or a PDF file), its paper and
// margins read from the printer's capabilities, the raster-printing options,
// the no-printer and busy flags, and the document name of print jobs.
// Printing itself goes through the platform's print device.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/types.h"
#include "database/drawing/DrPaperSize.h"
#include "ui/commdlg.h"

namespace os {
class PrintDevice;
}

// The printer DC's capabilities (GetDeviceCaps), with eight raster bits and
// one polygon bit kept as bytes.
struct DrPrinterCaps {
    int32_t technology = 0, horzSize = 0, vertSize = 0, horzRes = 0, vertRes = 0;
    int32_t logPixelsX = 0, logPixelsY = 0, numColors = 0, colorRes = 0;
    int32_t physicalWidth = 0, physicalHeight = 0, physicalOffsetX = 0, physicalOffsetY = 0;
    int32_t rasterCaps = 0, polygonalCaps = 0;
    uint8_t bitBlt = 0, banding = 0, bitmap64 = 0, diBitmap = 0, dibToDev = 0, stretchBlt = 0, stretchDib = 0,
            floodFill = 0, polygon = 0;
};

struct DrPrinterSettings {
    static constexpr size_t kRasterFileMax = 255;
    static constexpr size_t kDocNameMax = 95;

    os::PrintSettings print;  // the print set-up's choice
    DrPaperSize paper;        // A4 portrait by default
    // Millimetres: the smaller of left and right, the smaller of top and
    // bottom, the larger of left and right, the larger of top and bottom.
    double margins[4] = {};
    DrPrinterCaps caps;
    bool rasterOn = true;      // engine property 25
    bool rasterToFile = false;  // engine property 26
    bool rasterThird = true;    // engine property 27
    std::u16string rasterFile;  // engine property 26 as text
    bool noPrinter = false;
    bool busy = false;
};

DrPrinterSettings& PrinterSettings();
// Back to the start state.
void InitPrinterSettings();

// The capabilities of a printer DC and the paper and margins they give;
// nothing when the DC gives none.
void ReadPrinterCaps(os::HDC dc);
// The default printer without a dialog: false (and the no-printer flag)
// when there is none.
bool QueryDefaultPrinter();
// The print set-up: 1 confirmed, 2 cancelled, 0 on an error, while busy or
// without an owner. A cancel keeps the previous printer.
int ShowPrintDialog(os::HWND owner);
// Installs the writer of PDF files: each goes into a new file beside its
// own, every write checked, and replaces it only when whole
// (support/IoFile.h's FileReplacement), so a full disk keeps the old file
// and LastFileErrorText says why.
void InstallPdfFileWriter();
// A device for the chosen printer, or the PDF file when none is chosen;
// null when neither can be opened.
std::unique_ptr<os::PrintDevice> OpenPrintDevice();

double GetPrintableWidth();   // millimetres inside the margins
double GetPrintableHeight();
void GetPrinterMargins(double out[4]);
std::u16string GetPrinterDeviceName();
std::u16string GetPrinterDriverName();
std::u16string GetPrinterPortName();
bool IsPrinterLandscape();
// At most 255 characters are kept.
void SetRasterFileName(const char16_t* name);
// At most 95 characters are kept.
void SetPrintDocName(const char16_t* name);
const std::u16string& GetPrintDocName();
