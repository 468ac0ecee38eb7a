// Printing: a print device gives a device context (os::Dc) for the pages of a
// document, sent to a printer through Qt or written to a PDF file. Pages are
// drawn at the device's resolution into a page bitmap with the layer's GDI
// rules; each drawing call goes to the output as well, lines and figures as
// paths, texts as text, and what has no such form (blits, DIB transfers,
// paths, formatted text, raster operations other than copying) as the
// picture the page bitmap shows under it.
//
// As on a Win32 printer DC, the DC's origin is the top-left corner of the
// printable area and HORZRES x VERTRES pixels are printable; the device's
// capabilities come from PrintDevice::GetDeviceCaps, and the DC's own
// GetDeviceCaps gives the same answers.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/types.h"

namespace os {

// GetDeviceCaps indexes and answers of print devices beyond those in gdi/gdi.h.
inline constexpr int POLYGONALCAPS = 32;
inline constexpr int COLORRES = 108;
inline constexpr int DT_RASDISPLAY = 1;
inline constexpr int DT_RASPRINTER = 2;
inline constexpr int RC_BITBLT = 0x0001;
inline constexpr int RC_BANDING = 0x0002;
inline constexpr int RC_BITMAP64 = 0x0008;
inline constexpr int RC_DI_BITMAP = 0x0080;
inline constexpr int RC_DIBTODEV = 0x0200;
inline constexpr int RC_STRETCHBLT = 0x0800;
inline constexpr int RC_FLOODFILL = 0x1000;
inline constexpr int RC_STRETCHDIB = 0x2000;
inline constexpr int PC_POLYGON = 0x0001;
inline constexpr int PC_RECTANGLE = 0x0002;
inline constexpr int PC_WINDPOLYGON = 0x0004;
inline constexpr int PC_SCANLINE = 0x0008;
inline constexpr int PC_WIDE = 0x0010;
inline constexpr int PC_STYLED = 0x0020;
inline constexpr int PC_WIDESTYLED = 0x0040;
inline constexpr int PC_INTERIORS = 0x0080;

struct PageSetup {
  // The sheet in portrait position, in millimetres (A4 by default).
  double paperWidthMm = 210.0;
  double paperHeightMm = 297.0;
  bool landscape = false;
  // Pixels per inch of the page bitmap, 72 to 1200; lowered when a page
  // would exceed the layer's bitmap limits.
  int dpi = 300;
  // The unprintable border of a PDF page; a printer reports its own.
  double marginLeftMm = 0, marginTopMm = 0, marginRightMm = 0, marginBottomMm = 0;
  // The copies a printer makes of the document; a PDF file holds one.
  int copies = 1;
};

// A printed sheet in pixels at a resolution: the whole sheet and its
// printable area.
struct PageGeometry {
  int dpi = 300;
  int pageWidth = 0, pageHeight = 0;    // the whole sheet
  int offsetX = 0, offsetY = 0;         // the printable area's corner on the sheet
  int printWidth = 0, printHeight = 0;  // the printable area
  double printWidthMm = 0, printHeightMm = 0;
};

// The GetDeviceCaps answers of a raster printer with that sheet, for DCs that
// stand for one (SetDeviceCapsSource).
int PrinterDeviceCaps(const PageGeometry& page, int index);

// Where a PDF file's bytes go: Write takes each piece in turn (false: it
// takes no more), Finish puts the file in place when whole is true and
// answers whether the file now holds the new document; else the old file
// stays as it was. The program installs its own replacing writer
// (SetPdfOutputOpener), whose opener answers null (with the reason kept
// where its failures are) when the file must not be written; without one a
// PDF goes through a QSaveFile.
class PdfOutput {
 public:
  virtual ~PdfOutput() = default;
  virtual bool Write(const char* data, size_t n) = 0;
  virtual bool Finish(bool whole) = 0;
};
using PdfOutputOpener = std::unique_ptr<PdfOutput> (*)(std::u16string_view path);
void SetPdfOutputOpener(PdfOutputOpener opener);

class PrintDevice {
 public:
  // A device writing a PDF file; null for a page that has no printable area.
  static std::unique_ptr<PrintDevice> CreatePdf(std::u16string_view path, const PageSetup& setup);
  // A device for an installed printer (the default one for an empty name);
  // null (ERROR_INVALID_PRINTER_NAME) when there is no such printer, and
  // (ERROR_NOT_SUPPORTED) where Qt runs without a GUI application.
  static std::unique_ptr<PrintDevice> CreatePrinter(std::u16string_view printerName, const PageSetup& setup);
  ~PrintDevice();
  PrintDevice(const PrintDevice&) = delete;
  PrintDevice& operator=(const PrintDevice&) = delete;

  // The device context; it lives as long as the device. Drawing lands on a
  // page between StartPage and EndPage.
  HDC Dc() const;
  int GetDeviceCaps(int index) const;
  std::u16string Name() const;  // the printer's name, or the PDF file's path
  bool IsPdf() const;           // a PDF file, not a printer
  // The page bitmap's pixels in `area` (page pixels) go out as a picture, as
  // they are at the end of the page: for drawing that writes the page's
  // pixels without a DC call. Nothing outside a page.
  void KeepAsPicture(const Rect& area);

  // The job, with Win32's results: StartDoc a job number > 0, the others
  // > 0; <= 0 on failure (with the last error): out of order, a page bitmap
  // that cannot be allocated, output that cannot be written. AbortDoc drops
  // the job. A PDF file that was there keeps its old content unless the
  // new document was written whole.
  int StartDoc(const char16_t* documentName);
  int StartPage();
  int EndPage();
  int EndDoc();
  int AbortDoc();

 private:
  struct Impl;
  explicit PrintDevice(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// Whether a CUPS scheduler can be asked: a server named by CUPS_SERVER or a
// client.conf, or the local scheduler's socket. Without one there are no
// printers, and the two functions below answer so without starting Qt's
// printing (which costs a Qt application and the CUPS libraries: about
// 9 MB and 40 ms of a host's start-up).
bool PrintSystemReachable();
// The installed printers through Qt (CUPS); empty when there are none or Qt
// runs without a GUI application.
std::vector<std::u16string> ListPrinters();
std::u16string GetDefaultPrinterName();

}  // namespace os
