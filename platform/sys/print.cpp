// Print devices: a memory DC on a page bitmap at the device's resolution,
// whose pages go to a PDF file (QPdfWriter) or a printer (QPrinter) as
// vectors and text, the pictures on them as pictures (sys/print_vectors.h).
// A PDF's bytes go to a PdfOutput, which replaces the file only when whole.

#include "sys/print.h"

#include <QIODevice>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "core/model.h"
#include "core/surface.h"
#include "gdi/dc.h"
#include "gdi/gdi.h"
#include "sys/error.h"
#include "sys/print_vectors.h"

namespace os {

namespace {

// Runs print jobs in which drawing on a memory DC is passed on to a painter on a PDF writer or a
// printer. CreatePdf and CreatePrinter check the setup and fix the pixel geometry; StartDoc opens
// the output, StartPage hooks a recorder into the DC, EndPage unhooks it, and EndDoc or AbortDoc
// closes the job. Impl holds the state, and its stage rejects calls out of order. A PDF's bytes
// run from the writer through OutputDevice to a PdfOutput, and one failed write makes the job
// finish as not whole.
constexpr int kMinDpi = 72;
constexpr int kMaxDpi = 1200;
// Five metres a side; at 1200 dpi that is 236220 pixels, well inside an int.
constexpr double kMaxPaperMm = 5000.0;
constexpr double kMmPerInch = 25.4;

int ToPixels(double mm, int dpi) { return static_cast<int>(std::lround(mm * dpi / kMmPerInch)); }

bool Plausible(double mm) { return std::isfinite(mm) && mm > 0 && mm <= kMaxPaperMm; }

// A PDF file through Qt's own replacing writer, when the program installs
// none.
class SaveFileOutput final : public PdfOutput {
 public:
  explicit SaveFileOutput(const QString& path) : file_(path) {}
  bool Open() { return file_.open(QIODevice::WriteOnly); }
  bool Write(const char* data, size_t n) override { return file_.write(data, qint64(n)) == qint64(n); }
  // cancelWriting makes the commit after it discard the temporary file and leave the target as it
  // was, so a document that is not whole reports false.
  bool Finish(bool whole) override {
    if (whole) return file_.commit();
    file_.cancelWriting();
    file_.commit();
    return false;
  }

 private:
  QSaveFile file_;
};

std::unique_ptr<PdfOutput> OpenSaveFileOutput(std::u16string_view path) {
  auto output = std::make_unique<SaveFileOutput>(QString::fromStdU16String(std::u16string(path)));
  return output->Open() ? std::move(output) : nullptr;
}

// A static inside a function is ready however early SetPdfOutputOpener is called. StartDoc reads
// it, so a change holds from the next job on.
PdfOutputOpener& Opener() {
  static PdfOutputOpener opener = &OpenSaveFileOutput;
  return opener;
}

// The writer's way into a PdfOutput; after a failed write it takes no more.
class OutputDevice final : public QIODevice {
 public:
  explicit OutputDevice(PdfOutput& output) : output_(output) {}
  bool Failed() const { return failed_; }

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  // The first failure sticks, because a later write that worked would leave a hole in the
  // document. EndJob asks Failed() before it calls the output whole.
  qint64 writeData(const char* data, qint64 n) override {
    if (failed_ || n < 0 || !output_.Write(data, size_t(n))) {
      failed_ = true;
      return -1;
    }
    return n;
  }

 private:
  PdfOutput& output_;
  bool failed_ = false;
};

}  // namespace

void SetPdfOutputOpener(PdfOutputOpener opener) { Opener() = opener ? opener : &OpenSaveFileOutput; }

// The order of the members matters, since they are destroyed from last to first: the vectors
// before the painter they draw with, the painter before its writer or printer, the writer before
// its device, and the device before the output it refers to.
struct PrintDevice::Impl {
  bool pdf = true;
  std::u16string name;
  PageSetup setup;
  PageGeometry g;

  HDC dc = nullptr;
  HBITMAP page = nullptr;
  HGDIOBJ initialBitmap = nullptr;
  // StartDoc goes from Idle to Document, StartPage on to Page, EndPage back to Document, and
  // EndJob from any stage to Idle.
  enum class Stage { Idle, Document, Page } stage = Stage::Idle;
  int pagesDone = 0;

  std::unique_ptr<PdfOutput> output;     // the PDF file's bytes
  std::unique_ptr<OutputDevice> device;  // the writer's way into them
  std::unique_ptr<QPdfWriter> writer;
  bool committed = false;  // the last PDF job's file holds its document
  std::unique_ptr<QPrinter> printer;
  std::unique_ptr<QPainter> painter;
  std::unique_ptr<detail::PageVectors> vectors;  // while a page is open
  DcRecorder* callerRecorder = nullptr;          // the DC's recorder before the page

  ~Impl() {
    // The DC's first bitmap goes back in so that the page bitmap is not deleted while it is
    // selected.
    if (dc && initialBitmap) dc->SelectObject(initialBitmap);
    if (dc) DeleteDC(dc);
    if (page) DeleteObject(page);
  }

  // Fixes the pixel geometry for a resolution; false when the printable area
  // has no pixels. The resolution drops until the page bitmap is allowed.
  bool Layout(int wanted, double widthMm, double heightMm, double left, double top, double right,
              double bottom) {
    int& dpi = g.dpi;
    // Each round takes off a tenth in whole numbers: 600, 540, 486, 437 and so on. A width of 210
    // mm is 4961 pixels at 600 dpi; margins of 10 mm take 236 on each side and leave 4489. The
    // loop works on g.dpi itself, so the value it stops at is the one the job uses.
    for (dpi = std::clamp(wanted, kMinDpi, kMaxDpi); dpi >= kMinDpi; dpi = dpi * 9 / 10) {
      g.pageWidth = ToPixels(widthMm, dpi);
      g.pageHeight = ToPixels(heightMm, dpi);
      g.offsetX = ToPixels(left, dpi);
      g.offsetY = ToPixels(top, dpi);
      g.printWidth = g.pageWidth - g.offsetX - ToPixels(right, dpi);
      g.printHeight = g.pageHeight - g.offsetY - ToPixels(bottom, dpi);
      // A lower resolution cannot make room, so margins that use up the sheet fail at once.
      if (g.printWidth <= 0 || g.printHeight <= 0) return false;
      if (Surface::SizeAllowed(g.printWidth, g.printHeight)) break;
    }
    if (dpi < kMinDpi) return false;
    g.printWidthMm = widthMm - left - right;
    g.printHeightMm = heightMm - top - bottom;
    return true;
  }

  void ReleasePage() {
    if (!page) return;
    dc->SelectObject(initialBitmap);
    DeleteObject(page);
    page = nullptr;
  }

  // The page's calls go to the output as they are made.
  void BeginVectors() {
    // Kept so that EndVectors, or EndJob when the page is dropped, can put it back.
    callerRecorder = dc->GetRecorder();
    painter->save();
    // The DC's origin is the corner of the printable area, while the painter's is the corner of
    // the sheet.
    painter->translate(g.offsetX, g.offsetY);
    vectors = std::make_unique<detail::PageVectors>(*painter, dc, callerRecorder);
    dc->SetRecorder(vectors.get());
  }

  void EndVectors() {
    if (!vectors) return;
    // The flush comes while the painter still has the page's offset; the restore below undoes the
    // save in BeginVectors.
    vectors->Flush();
    dc->SetRecorder(callerRecorder);
    vectors.reset();
    painter->restore();
  }

  // Takes a job down from whatever point it has reached. A page still open is dropped without a
  // flush, and its recorder comes off the DC before it is destroyed, so the DC is not left with a
  // dangling pointer.
  void EndJob(bool keepOutput) {
    if (vectors) {
      dc->SetRecorder(callerRecorder);
      vectors.reset();
    }
    if (painter && painter->isActive()) {
      // The abort comes before end, which would otherwise complete the job for the printer.
      if (!keepOutput && printer) printer->abort();
      painter->end();
    }
    painter.reset();
    if (pdf) {
      // The painter has ended by now, so the bytes that end writes count in Failed() too. Writer,
      // device and output go in this order because each uses the next, and the verdict is taken
      // while the device still exists.
      writer.reset();
      // The file is replaced only by a whole document.
      const bool whole = keepOutput && device && !device->Failed();
      device.reset();
      committed = output && output->Finish(whole);
      output.reset();
    }
    ReleasePage();
    stage = Stage::Idle;
  }
};

namespace {

// Returns 0, the failure value of the job calls, so that they can set the error and leave in one
// statement.
int Fail(DWORD code) {
  SetLastError(code);
  return 0;
}

// The resolution is not checked because it is clamped later. Margins have no upper limit here; for
// a PDF, Layout refuses those that leave no room.
bool SetupValid(const PageSetup& s) {
  const double margins[] = {s.marginLeftMm, s.marginTopMm, s.marginRightMm, s.marginBottomMm};
  return Plausible(s.paperWidthMm) && Plausible(s.paperHeightMm) &&
         std::all_of(std::begin(margins), std::end(margins), [](double m) { return std::isfinite(m) && m >= 0; });
}

// The paper size is given upright and the orientation turns it. The margins are 0 because the
// painter's offset in BeginVectors already accounts for them.
QPageLayout PageLayoutOf(const PageSetup& s) {
  const QPageSize size(QSizeF(s.paperWidthMm, s.paperHeightMm), QPageSize::Millimeter, QString(),
                       QPageSize::ExactMatch);
  return QPageLayout(size, s.landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                     QPageLayout::Millimeter);
}

}  // namespace

// The callback keeps this object's address, which stays put because the create functions hand the
// device out on the heap.
PrintDevice::PrintDevice(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {
  // The DC answers for the device, so code that is handed only the DC reads
  // the printer's resolution and page.
  SetDeviceCapsSource(impl_->dc, [this](int index) { return GetDeviceCaps(index); });
}

// A job still open is dropped, not finished: only EndDoc can complete a document.
PrintDevice::~PrintDevice() {
  if (impl_->stage != Impl::Stage::Idle) impl_->EndJob(false);
}

std::unique_ptr<PrintDevice> PrintDevice::CreatePdf(std::u16string_view path, const PageSetup& setup) {
  if (path.empty() || !SetupValid(setup)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  detail::EnsureQtApplication();
  auto d = std::make_unique<Impl>();
  d->pdf = true;
  d->name = path;
  // Layout wants the sheet as it is printed: paper of 210 by 297 mm in landscape is 297 wide and
  // 210 high. The output itself is not opened before StartDoc.
  const double w = setup.landscape ? setup.paperHeightMm : setup.paperWidthMm;
  const double h = setup.landscape ? setup.paperWidthMm : setup.paperHeightMm;
  if (!d->Layout(setup.dpi, w, h, setup.marginLeftMm, setup.marginTopMm, setup.marginRightMm,
              setup.marginBottomMm)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  d->setup = setup;
  d->dc = CreateCompatibleDC(nullptr);
  d->initialBitmap = d->dc->GetCurrentObject(OBJ_BITMAP);
  return std::unique_ptr<PrintDevice>(new PrintDevice(std::move(d)));
}

std::unique_ptr<PrintDevice> PrintDevice::CreatePrinter(std::u16string_view printerName, const PageSetup& setup) {
  if (!SetupValid(setup)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Printers are Qt's GUI application's.
  if (!detail::EnsureQtApplication()) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return nullptr;
  }
  const QString wanted = printerName.empty() ? QPrinterInfo::defaultPrinterName()
                                             : QString::fromStdU16String(std::u16string(printerName));
  const QPrinterInfo info = QPrinterInfo::printerInfo(wanted);
  if (wanted.isEmpty() || info.isNull()) {
    SetLastError(ERROR_INVALID_PRINTER_NAME);
    return nullptr;
  }
  auto d = std::make_unique<Impl>();
  d->pdf = false;
  d->name = wanted.toStdU16String();
  d->printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
  // With the full page on, the painter's origin is the corner of the sheet, as BeginVectors
  // expects.
  d->printer->setFullPage(true);
  d->printer->setPageLayout(PageLayoutOf(setup));
  d->printer->setResolution(std::clamp(setup.dpi, kMinDpi, kMaxDpi));
  QPageLayout layout = d->printer->pageLayout();
  layout.setUnits(QPageLayout::Millimeter);
  // The printer's own smallest margins set the printable area here, not those of the setup, and
  // the sheet size is read back with the orientation applied.
  const QMarginsF margins = layout.minimumMargins();
  const QSizeF sheet = layout.fullRect(QPageLayout::Millimeter).size();
  if (!d->Layout(d->printer->resolution(), sheet.width(), sheet.height(), margins.left(), margins.top(),
              margins.right(), margins.bottom())) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Layout may have lowered the resolution to get a page bitmap that is allowed. The printer has
  // to follow, or the DC's pixels would not match its own.
  d->printer->setResolution(d->g.dpi);
  d->printer->setCopyCount(std::max(1, setup.copies));
  d->dc = CreateCompatibleDC(nullptr);
  d->initialBitmap = d->dc->GetCurrentObject(OBJ_BITMAP);
  return std::unique_ptr<PrintDevice>(new PrintDevice(std::move(d)));
}

HDC PrintDevice::Dc() const { return impl_->dc; }

std::u16string PrintDevice::Name() const { return impl_->name; }

int PrintDevice::GetDeviceCaps(int index) const { return PrinterDeviceCaps(impl_->g, index); }

bool PrintDevice::IsPdf() const { return impl_->pdf; }

void PrintDevice::KeepAsPicture(const Rect& area) {
  // The area is in DC pixels and counts for the open page only; between pages the call does
  // nothing.
  if (impl_->vectors) impl_->vectors->KeepAsPicture(QRect(area.left, area.top, area.Width(), area.Height()));
}

// HORZRES and VERTRES give the printable area, PHYSICALWIDTH and PHYSICALHEIGHT the whole sheet,
// in the same pixels. The sizes in millimetres are rounded, so code that needs an exact scale
// should use LOGPIXELSX. An unknown index gives 0.
int PrinterDeviceCaps(const PageGeometry& g, int index) {
  switch (index) {
    case DRIVERVERSION: return 0x0400;
    case TECHNOLOGY: return DT_RASPRINTER;
    case HORZSIZE: return static_cast<int>(std::lround(g.printWidthMm));
    case VERTSIZE: return static_cast<int>(std::lround(g.printHeightMm));
    case HORZRES: return g.printWidth;
    case VERTRES: return g.printHeight;
    case BITSPIXEL: return 24;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case COLORRES: return 24;
    case POLYGONALCAPS:
      return PC_POLYGON | PC_RECTANGLE | PC_WINDPOLYGON | PC_SCANLINE | PC_WIDE | PC_STYLED | PC_WIDESTYLED |
             PC_INTERIORS;
    case RASTERCAPS:
      return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;
    case LOGPIXELSX:
    case LOGPIXELSY: return g.dpi;
    case PHYSICALWIDTH: return g.pageWidth;
    case PHYSICALHEIGHT: return g.pageHeight;
    case PHYSICALOFFSETX: return g.offsetX;
    case PHYSICALOFFSETY: return g.offsetY;
    default: return 0;
  }
}

int PrintDevice::StartDoc(const char16_t* documentName) {
  // Counts the jobs of all devices together, so a number is above 0 and a failed start uses none
  // up.
  static int jobs = 0;
  Impl& d = *impl_;
  if (d.stage != Impl::Stage::Idle) return Fail(ERROR_INVALID_PARAMETER);
  const QString title = documentName ? QString::fromUtf16(documentName) : QString();
  d.painter = std::make_unique<QPainter>();
  bool started = false;
  if (d.pdf) {
    d.output = Opener()(d.name);
    if (!d.output) {
      d.painter.reset();
      return Fail(ERROR_ACCESS_DENIED);
    }
    d.device = std::make_unique<OutputDevice>(*d.output);
    // Unbuffered, so the writer's bytes reach writeData directly and a failure is known by the
    // time EndJob asks.
    d.device->open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    d.writer = std::make_unique<QPdfWriter>(d.device.get());
    d.writer->setCreator(QStringLiteral("Ferrolux"));
    d.writer->setTitle(title);
    d.writer->setResolution(d.g.dpi);
    d.writer->setPageLayout(PageLayoutOf(d.setup));
    started = d.painter->begin(d.writer.get());
  } else {
    d.printer->setDocName(title);
    started = d.painter->begin(d.printer.get());
  }
  if (!started) {
    d.painter.reset();
    // The stage is still Idle, so the destructor would not call EndJob; the writer, device and
    // output are taken down here instead.
    if (d.pdf) d.EndJob(false);
    return Fail(d.pdf ? ERROR_ACCESS_DENIED : ERROR_INVALID_PRINTER_NAME);
  }
  d.stage = Impl::Stage::Document;
  d.pagesDone = 0;
  return ++jobs;
}

int PrintDevice::StartPage() {
  Impl& d = *impl_;
  if (d.stage != Impl::Stage::Document) return Fail(ERROR_INVALID_PARAMETER);
  // begin has already opened the first page, so a new one is asked for only from the second on.
  if (d.pagesDone > 0) {
    const bool next = d.pdf ? d.writer->newPage() : d.printer->newPage();
    if (!next) {
      d.EndJob(false);
      return Fail(ERROR_WRITE_FAULT);
    }
  }
  // One bitmap serves all pages of a job; EndJob releases it.
  if (!d.page) {
    d.page = CreateCompatibleBitmap(d.dc, d.g.printWidth, d.g.printHeight);
    if (!d.page) return Fail(ERROR_NOT_ENOUGH_MEMORY);
    d.dc->SelectObject(d.page);
  }
  const Rect all{0, 0, d.g.printWidth, d.g.printHeight};
  // The fill wipes the previous page's pixels. It comes before BeginVectors, so it does not land
  // on the output.
  d.dc->FillRect(&all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  d.BeginVectors();
  d.stage = Impl::Stage::Page;
  return 1;
}

int PrintDevice::EndPage() {
  Impl& d = *impl_;
  if (d.stage != Impl::Stage::Page) return Fail(ERROR_INVALID_PARAMETER);
  if (!d.dc->GetSurface()) return Fail(ERROR_INVALID_HANDLE);
  d.EndVectors();
  ++d.pagesDone;
  d.stage = Impl::Stage::Document;
  return 1;
}

int PrintDevice::EndDoc() {
  Impl& d = *impl_;
  // An open page is ended first; if that fails, the job stays open and the error set by EndPage
  // stands.
  if (d.stage == Impl::Stage::Page && EndPage() <= 0) return 0;
  if (d.stage != Impl::Stage::Document) return Fail(ERROR_INVALID_PARAMETER);
  // A document without pages leaves no output.
  const bool keep = d.pagesDone > 0;
  d.EndJob(keep);
  // A job without pages is dropped and still returns 1. Only a PDF that has pages but whose output
  // could not be completed reports a write fault.
  if (keep && d.pdf && !d.committed) return Fail(ERROR_WRITE_FAULT);
  return 1;
}

int PrintDevice::AbortDoc() {
  Impl& d = *impl_;
  if (d.stage == Impl::Stage::Idle) return Fail(ERROR_INVALID_PARAMETER);
  d.EndJob(false);
  return 1;
}

// Looks for signs of CUPS, namely a server in the environment, a socket or a client file, without
// connecting to anything. The two functions below ask here first, so where there is no such sign
// Qt is neither started nor asked.
bool PrintSystemReachable() {
  const char* server = std::getenv("CUPS_SERVER");
  if (server && *server) return true;
  std::vector<std::string> paths = {"/run/cups/cups.sock", "/var/run/cups/cups.sock", "/etc/cups/client.conf"};
  if (const char* home = std::getenv("HOME")) paths.push_back(std::string(home) + "/.cups/client.conf");
  return std::any_of(paths.begin(), paths.end(), [](const std::string& p) { return access(p.c_str(), F_OK) == 0; });
}

std::vector<std::u16string> ListPrinters() {
  if (!PrintSystemReachable() || !detail::EnsureQtApplication()) return {};
  std::vector<std::u16string> names;
  for (const QString& n : QPrinterInfo::availablePrinterNames()) names.push_back(n.toStdU16String());
  return names;
}

std::u16string GetDefaultPrinterName() {
  if (!PrintSystemReachable() || !detail::EnsureQtApplication()) return {};
  // Also empty when there is a print system but no default printer.
  return QPrinterInfo::defaultPrinterName().toStdU16String();
}

}  // namespace os
