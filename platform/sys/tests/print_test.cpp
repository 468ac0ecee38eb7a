// Print devices: the capabilities of a page set-up, the order of the job
// calls, and PDF files checked from the outside (page size and count with
// pdfinfo, the drawn pixels with pdftoppm).

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/headless.h"
#include "gdi/dc.h"
#include "gdi/gdi.h"
#include "sys/error.h"
#include "sys/print.h"
#include "run_command.h"
#include "temp_folder.h"

namespace os {
namespace {

using testing::TempFolder;

bool Have(const std::string& program) { return !program.empty() && program.find("NOTFOUND") == std::string::npos; }

using os::testing::RunCommand;

struct PdfFacts {
  int pages = 0;
  double width = 0, height = 0;  // points
};

// The number after `label` in a text, or 0.
double NumberAfter(const std::string& text, const std::string& label, std::size_t* end = nullptr) {
  const std::size_t at = text.find(label);
  if (at == std::string::npos) return 0;
  std::size_t used = 0;
  const double value = std::stod(text.substr(at + label.size(), 32), &used);
  if (end) *end = at + label.size() + used;
  return value;
}

// pdfinfo's answer, or the media box and page objects of the file when it is missing.
PdfFacts Inspect(const std::filesystem::path& pdf) {
  PdfFacts f;
  if (Have(FERRO_PDFINFO)) {
    const std::string info = RunCommand(std::string(FERRO_PDFINFO) + " '" + pdf.string() + "'");
    f.pages = static_cast<int>(NumberAfter(info, "Pages:"));
    std::size_t end = 0;
    f.width = NumberAfter(info, "Page size:", &end);
    if (end) f.height = NumberAfter(info.substr(end), " x ");
    return f;
  }
  std::ifstream in(pdf, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  const std::size_t box = text.find("/MediaBox");
  if (box != std::string::npos) std::sscanf(text.c_str() + box, "/MediaBox [%*f %*f %lf %lf", &f.width, &f.height);
  for (std::size_t at = text.find("/Type /Page\n"); at != std::string::npos; at = text.find("/Type /Page\n", at + 1))
    ++f.pages;
  return f;
}

// The first page rendered in grey at `dpi` (a binary PGM read back).
struct Grey {
  int width = 0, height = 0;
  std::vector<unsigned char> pixels;
  int At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};
Grey Render(const std::filesystem::path& pdf, int dpi) {
  Grey g;
  const std::filesystem::path stem = pdf.parent_path() / "page";
  RunCommand(std::string(FERRO_PDFTOPPM) + " -r " + std::to_string(dpi) + " -gray -singlefile '" + pdf.string() + "' '" +
      stem.string() + "'");
  std::ifstream in(stem.string() + ".pgm", std::ios::binary);
  std::string magic;
  int maxValue = 0;
  in >> magic >> g.width >> g.height >> maxValue;
  in.get();
  if (magic != "P5" || g.width <= 0 || g.height <= 0) return Grey{};
  g.pixels.resize(static_cast<std::size_t>(g.width) * g.height);
  in.read(reinterpret_cast<char*>(g.pixels.data()), static_cast<std::streamsize>(g.pixels.size()));
  return g;
}

PageSetup A4WithMargins() {
  PageSetup s;
  s.dpi = 300;
  s.marginLeftMm = 10;
  s.marginTopMm = 5;
  s.marginRightMm = 10;
  s.marginBottomMm = 5;
  return s;
}

TEST(PrintDevice, ReportsTheCapabilitiesOfItsPage) {
  TempFolder t;
  auto device = PrintDevice::CreatePdf((t / "caps.pdf").u16string(), A4WithMargins());
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->GetDeviceCaps(TECHNOLOGY), DT_RASPRINTER);
  EXPECT_EQ(device->GetDeviceCaps(LOGPIXELSX), 300);
  EXPECT_EQ(device->GetDeviceCaps(LOGPIXELSY), 300);
  EXPECT_EQ(device->GetDeviceCaps(PHYSICALWIDTH), 2480);   // 210 mm
  EXPECT_EQ(device->GetDeviceCaps(PHYSICALHEIGHT), 3508);  // 297 mm
  EXPECT_EQ(device->GetDeviceCaps(PHYSICALOFFSETX), 118);  // 10 mm
  EXPECT_EQ(device->GetDeviceCaps(PHYSICALOFFSETY), 59);   // 5 mm
  EXPECT_EQ(device->GetDeviceCaps(HORZRES), 2480 - 2 * 118);
  EXPECT_EQ(device->GetDeviceCaps(VERTRES), 3508 - 2 * 59);
  EXPECT_EQ(device->GetDeviceCaps(HORZSIZE), 190);
  EXPECT_EQ(device->GetDeviceCaps(VERTSIZE), 287);
  EXPECT_NE(device->GetDeviceCaps(RASTERCAPS) & RC_STRETCHDIB, 0);
  EXPECT_EQ(device->GetDeviceCaps(RASTERCAPS) & RC_FLOODFILL, 0);
  ASSERT_NE(device->Dc(), nullptr);
  // Code that is handed only the DC reads the same capabilities from it.
  for (int index : {TECHNOLOGY, LOGPIXELSX, HORZRES, VERTRES, PHYSICALWIDTH, PHYSICALOFFSETX, HORZSIZE})
    EXPECT_EQ(device->Dc()->GetDeviceCaps(index), device->GetDeviceCaps(index)) << index;

  PageSetup landscape = A4WithMargins();
  landscape.landscape = true;
  auto turned = PrintDevice::CreatePdf((t / "turned.pdf").u16string(), landscape);
  ASSERT_NE(turned, nullptr);
  EXPECT_EQ(turned->GetDeviceCaps(PHYSICALWIDTH), 3508);
  EXPECT_EQ(turned->GetDeviceCaps(PHYSICALHEIGHT), 2480);
}

TEST(PrintDevice, LowersTheResolutionOfPagesBeyondTheBitmapLimits) {
  PageSetup a0;
  a0.paperWidthMm = 841;
  a0.paperHeightMm = 1189;
  a0.dpi = 1200;
  TempFolder t;
  auto device = PrintDevice::CreatePdf((t / "a0.pdf").u16string(), a0);
  ASSERT_NE(device, nullptr);
  const int dpi = device->GetDeviceCaps(LOGPIXELSX);
  EXPECT_LT(dpi, 1200);
  EXPECT_GE(dpi, 72);
  EXPECT_TRUE(Surface::SizeAllowed(device->GetDeviceCaps(HORZRES), device->GetDeviceCaps(VERTRES)));
}

TEST(PrintDevice, RefusesPagesWithoutAPrintableArea) {
  TempFolder t;
  const std::u16string path = (t / "x.pdf").u16string();
  PageSetup s;
  s.paperWidthMm = 0;
  EXPECT_EQ(PrintDevice::CreatePdf(path, s), nullptr);
  s = PageSetup{};
  s.marginLeftMm = 150;
  s.marginRightMm = 60;
  EXPECT_EQ(PrintDevice::CreatePdf(path, s), nullptr);
  s = PageSetup{};
  s.marginTopMm = -1;
  EXPECT_EQ(PrintDevice::CreatePdf(path, s), nullptr);
  s = PageSetup{};
  s.paperHeightMm = 1e9;
  EXPECT_EQ(PrintDevice::CreatePdf(path, s), nullptr);
  EXPECT_EQ(PrintDevice::CreatePdf(u"", PageSetup{}), nullptr);
  SetLastError(0);
  EXPECT_EQ(PrintDevice::CreatePrinter(u"No Such Printer", PageSetup{}), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PRINTER_NAME);
}

TEST(PrintDevice, PrintsAOnePagePdfOfThePageSizeWithTheDrawing) {
  headless::Session session;
  TempFolder t;
  const auto pdf = t / "sheet.pdf";
  auto device = PrintDevice::CreatePdf(pdf.u16string(), A4WithMargins());
  ASSERT_NE(device, nullptr);
  ASSERT_GT(device->StartDoc(u"Sheet 1"), 0);
  ASSERT_GT(device->StartPage(), 0);
  // A black block from 1 to 3 inches across and 1 to 2 inches down the printable area.
  HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  const Rect block{300, 300, 900, 600};
  device->Dc()->FillRect(&block, black);
  ASSERT_GT(device->EndPage(), 0);
  ASSERT_GT(device->EndDoc(), 0);
  ASSERT_TRUE(std::filesystem::exists(pdf));

  const PdfFacts facts = Inspect(pdf);
  EXPECT_EQ(facts.pages, 1);
  // 210 x 297 mm is 595.28 x 841.89 points; Qt writes whole points.
  EXPECT_NEAR(facts.width, 595.28, 0.5);
  EXPECT_NEAR(facts.height, 841.89, 0.5);

  if (!Have(FERRO_PDFTOPPM)) GTEST_SKIP() << "pdftoppm is not installed";
  const Grey page = Render(pdf, 30);
  ASSERT_EQ(page.width, 248);
  ASSERT_EQ(page.height, 351);
  // The block's middle, shifted by the margins (118 and 59 pixels at 300 dpi).
  EXPECT_LT(page.At((118 + 600) / 10, (59 + 450) / 10), 64);
  EXPECT_GT(page.At((118 + 100) / 10, (59 + 450) / 10), 192);
  EXPECT_GT(page.At(5, 5), 192);
}

// A page goes out as vectors: its text can be found in the file, its lines
// are paths, and a picture blitted onto it stays one picture of its own size.
TEST(PrintDevice, APdfPageKeepsTextsAsTextAndPicturesAsPictures) {
  headless::Session session;
  TempFolder t;
  const auto pdf = t / "vectors.pdf";
  auto device = PrintDevice::CreatePdf(pdf.u16string(), A4WithMargins());
  ASSERT_NE(device, nullptr);
  ASSERT_GT(device->StartDoc(u"Vectors"), 0);
  ASSERT_GT(device->StartPage(), 0);
  HDC dc = device->Dc();
  const Point line[] = {{300, 300}, {1800, 300}, {1800, 900}};
  dc->Polyline(line, 3);
  dc->SetBkMode(TRANSPARENT);
  dc->TextOut(300, 1200, u"Beam B7 HEA 200", -1);
  HDC memory = CreateCompatibleDC(dc);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 40, 30);
  HGDIOBJ old = memory->SelectObject(bitmap);
  const Rect all{0, 0, 40, 30};
  memory->FillRect(&all, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
  dc->BitBlt(600, 1500, 40, 30, memory, 0, 0, SRCCOPY);
  memory->SelectObject(old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ASSERT_GT(device->EndPage(), 0);
  ASSERT_GT(device->EndDoc(), 0);

  if (!Have(FERRO_PDFTOPPM)) GTEST_SKIP() << "poppler's tools are not installed";
  const std::string bin = std::filesystem::path(FERRO_PDFTOPPM).parent_path().string() + "/";
  EXPECT_NE(RunCommand(bin + "pdftotext '" + pdf.string() + "' -").find("Beam B7 HEA 200"), std::string::npos);
  const std::string svg = RunCommand(bin + "pdftocairo -svg '" + pdf.string() + "' -");
  EXPECT_NE(svg.find("stroke:rgb(0%,0%,0%)"), std::string::npos) << "the polyline as a stroked path";
  // pdfimages -list: two heading lines, then one line per picture with its size.
  const std::string images = RunCommand(bin + "pdfimages -list '" + pdf.string() + "'");
  std::size_t lines = 0;
  for (char c : images) lines += c == '\n';
  EXPECT_EQ(lines, 3u) << images;
  EXPECT_NE(images.find("    40    30"), std::string::npos) << images;
}

TEST(PrintDevice, EachPageOfTheDocumentIsWritten) {
  headless::Session session;
  TempFolder t;
  const auto pdf = t / "three.pdf";
  PageSetup s;
  s.dpi = 72;
  auto device = PrintDevice::CreatePdf(pdf.u16string(), s);
  ASSERT_NE(device, nullptr);
  ASSERT_GT(device->StartDoc(u"Three"), 0);
  for (int i = 0; i < 3; ++i) {
    ASSERT_GT(device->StartPage(), 0);
    ASSERT_GT(device->EndPage(), 0);
  }
  ASSERT_GT(device->EndDoc(), 0);
  EXPECT_EQ(Inspect(pdf).pages, 3);
}

TEST(PrintDevice, JobCallsOutOfOrderFailAndAbortLeavesNoFile) {
  headless::Session session;
  TempFolder t;
  const auto pdf = t / "dropped.pdf";
  PageSetup s;
  s.dpi = 72;
  auto device = PrintDevice::CreatePdf(pdf.u16string(), s);
  ASSERT_NE(device, nullptr);
  EXPECT_LE(device->StartPage(), 0);
  EXPECT_LE(device->EndPage(), 0);
  EXPECT_LE(device->EndDoc(), 0);
  EXPECT_LE(device->AbortDoc(), 0);
  ASSERT_GT(device->StartDoc(u"Dropped"), 0);
  EXPECT_LE(device->StartDoc(u"Again"), 0);
  EXPECT_LE(device->EndPage(), 0);
  ASSERT_GT(device->StartPage(), 0);
  EXPECT_LE(device->StartPage(), 0);
  ASSERT_GT(device->EndPage(), 0);
  ASSERT_GT(device->AbortDoc(), 0);
  EXPECT_FALSE(std::filesystem::exists(pdf));

  // A document without pages writes nothing either; the device can print again.
  ASSERT_GT(device->StartDoc(u"Empty"), 0);
  ASSERT_GT(device->EndDoc(), 0);
  EXPECT_FALSE(std::filesystem::exists(pdf));
  ASSERT_GT(device->StartDoc(u"Again"), 0);
  ASSERT_GT(device->StartPage(), 0);
  ASSERT_GT(device->EndDoc(), 0);  // ends the open page first
  EXPECT_EQ(Inspect(pdf).pages, 1);
}

TEST(PrintDevice, AFileThatCannotBeWrittenFailsStartDoc) {
  headless::Session session;
  TempFolder t;
  auto device = PrintDevice::CreatePdf((t / "no/such/folder/x.pdf").u16string(), PageSetup{});
  ASSERT_NE(device, nullptr);
  EXPECT_LE(device->StartDoc(u"Nowhere"), 0);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

// A named CUPS server is always asked; without any scheduler to ask there are
// no printers, answered without Qt's printing.
TEST(Printers, NoneWithoutASchedulerToAsk) {
  const char* old = std::getenv("CUPS_SERVER");
  const std::string saved = old ? old : "";
  setenv("CUPS_SERVER", "printhost.invalid", 1);
  EXPECT_TRUE(PrintSystemReachable());
  unsetenv("CUPS_SERVER");
  if (!PrintSystemReachable()) {
    EXPECT_TRUE(ListPrinters().empty());
    EXPECT_EQ(GetDefaultPrinterName(), u"");
  }
  if (old) setenv("CUPS_SERVER", saved.c_str(), 1);
}

}  // namespace
}  // namespace os
