// Zoom window, raster export and print commands: the two corners with the
// cross-hair hidden between them, the dialogs answered through their entry
// points, the export and the print written to files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "commands/framework/DrCommandText.h"
#include "commands/framework/DrRasterExportParams.h"
#include "commands/framework/DrSettingsReach.h"
#include "commands/inquire/CCmd_PRINT.h"
#include "commands/inquire/CCmd_RASTERIZE.h"
#include "commands/inquire/CCmd_ZOOM.h"
#include "commands/tests/CommandTestSupport.h"
#include "entities/basic/DrDbLine.h"
#include "entities/create/DrBlockCreate.h"
#include "entities/raster/CWvDib.h"
#include "entities/raster/ImageLibrary.h"
#include "support/testing/ByteMutations.h"
#include "sys/tests/temp_folder.h"
#include "ui/commdlg.h"
#include "view/DrPrinter.h"
#include "view/tests/WindowTestAccess.h"
#include "view/DrWindowDefs.h"
#include "view/DrWindowPrint.h"
#include "commands/framework/DrCommandsHooks.h"

namespace {

namespace fs = std::filesystem;

std::vector<DrRasterExportParams> g_exports;
std::vector<int32_t> g_answers;
std::u16string g_file;
bool g_extentsFromWindow = false;  // the dialog puts the window's extents into the region, as the real one does

int32_t NextAnswer() {
    if (g_answers.empty()) return 0;
    const int32_t a = g_answers.front();
    g_answers.erase(g_answers.begin());
    return a;
}

class OutputCommandsTest : public CommandTest {
public:
    void SetUp() override {
        CommandTest::SetUp();
        UseEngineCaption();
        g_exports.clear();
        g_answers.clear();
        DrDialogEntries entries;
        g_extentsFromWindow = false;
        entries.RunRasterExportDialog = [](DrWindow* w, DrRasterExportParams* p) -> int32_t {
            if (g_extentsFromWindow && p->region == DrRasterExportParams::kExtents) p->rect = w->ExtentsRect();
            g_exports.push_back(*p);
            const int32_t a = NextAnswer();
            if (a == 1) {
                g_file.copy(p->fileName, g_file.size());
                p->fileName[g_file.size()] = 0;
            }
            return a;
        };
        entries.RunPrintDialog = [](DrWindow*) -> int32_t { return NextAnswer(); };
        CommandsHooks().dialogEntries = entries;
        DrWindowTestAccess::PaintOptions(*window).crosshair = true;
        InitPrinterSettings();
    }
    void TearDown() override {
        InitPrinterSettings();
        CommandTest::TearDown();
    }
    os::testing::TempFolder folder;
};

TEST_F(OutputCommandsTest, ZoomWindowHidesTheCrossHairBetweenTheCorners) {
    const int history = window->ViewHistoryCount();
    Click(100, 100).Check([&] { EXPECT_FALSE(window->PaintOptions().crosshair); }).Click(200, 150);
    ASSERT_TRUE(ExecuteCommand(*window, CCmd_ZOOM::kId, 0));
    EXPECT_TRUE(window->PaintOptions().crosshair);
    EXPECT_EQ(window->ViewHistoryCount(), history + 1);
    EXPECT_NEAR(window->VisibleRect().GetCenter().x, 150.0, 1e-9);
    EXPECT_NEAR(window->VisibleRect().GetCenter().y, 125.0, 1e-9);
    EXPECT_LE(window->VisibleRect().xmin, 100.0);
    EXPECT_GE(window->VisibleRect().xmax, 200.0);
    EXPECT_LT(window->VisibleRect().GetWidth(), 200.0);

    // Cut short between the corners: the cross-hair comes back.
    Click(10, 10).Key(os::VK_ESCAPE);
    ExecuteCommand(*window, CCmd_ZOOM::kId, 0);
    EXPECT_TRUE(window->PaintOptions().crosshair);
}

TEST_F(OutputCommandsTest, RasterExportPicksItsRegionAndSavesTheFile) {
    AddLine(model, {0, 0}, {100, 50})->Regen();
    g_file = (folder / "out.bmp").u16string();
    g_answers = {2, 1};
    CommandsHooks().builtInText = [](const char16_t* key) -> const char16_t* {
        return std::u16string(key) == u"RASTER_OK" ? u"Raster image was saved to the file\n%s" : nullptr;
    };
    AnswerMessageBox();
    Click(80, 20).Click(10, 60);
    ExecuteCommand(*window, CCmd_RASTERIZE::kId, 0);
    ASSERT_EQ(g_exports.size(), 2u);
    // The first time the resolution is the screen's: one pixel per pixel.
    EXPECT_DOUBLE_EQ(g_exports[0].pixelsPerUnit, 1.0);
    const CGeRect& r = g_exports[1].rect;
    EXPECT_DOUBLE_EQ(r.xmin, 10.0);
    EXPECT_DOUBLE_EQ(r.ymin, 20.0);
    EXPECT_DOUBLE_EQ(r.xmax, 80.0);
    EXPECT_DOUBLE_EQ(r.ymax, 60.0);
    EXPECT_TRUE(std::filesystem::exists(folder / "out.bmp"));
    EXPECT_EQ(lastMessage, u"Raster image was saved to the file\n" + g_file);
    CommandsHooks().builtInText = nullptr;
    EXPECT_TRUE(window->PaintOptions().crosshair);

    // Pick, then cancel the reopened dialog: nothing is exported.
    std::filesystem::remove(folder / "out.bmp");
    g_answers = {2, 0};
    Click(80, 20).Click(10, 60);
    ExecuteCommand(*window, CCmd_RASTERIZE::kId, 0);
    EXPECT_FALSE(std::filesystem::exists(folder / "out.bmp"));
    // A file that cannot be written gives the error with its reason.
    const std::pair<std::u16string, std::u16string> failures[] = {
        {u"/no/such/folder/x.bmp", u"RASTER_ERROR\nThe folder \"/no/such/folder\" does not exist."},
        {(folder / "plan.svg").u16string(),
         u"RASTER_ERROR\nThe file type of \"" + (folder / "plan.svg").u16string() + u"\" is not a raster image type"},
    };
    for (const auto& [file, said] : failures) {
        g_file = file;
        g_answers = {1};
        AnswerMessageBox();
        ExecuteCommand(*window, CCmd_RASTERIZE::kId, 0);
        EXPECT_EQ(lastMessage.substr(0, said.size()), said);
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "plan.svg"));
}

TEST_F(OutputCommandsTest, TheRasterPictureShowsNoBasePointMarker) {
    AddLine(model, {20, 20}, {40, 40})->Regen();
    DrWindowTestAccess::PaintOptions(*window).showBasePoint = true;
    const std::u16string file = (folder / "aids.bmp").u16string();
    ASSERT_TRUE(window->Pictures().RenderToFile({-30, -30, 50, 50}, 1.0, file.c_str()));
    EXPECT_TRUE(window->PaintOptions().showBasePoint) << "the window keeps its aids";
    CWvDib picture;
    ASSERT_TRUE(picture.LoadFile(file.c_str()));
    ASSERT_EQ(picture.GetBitCount(), 24);
    std::vector<uint8_t> bytes(size_t(picture.GetRowCount()) * ((picture.GetWidth() * 3 + 3) & ~3));
    picture.GetPixels(bytes.data(), false);
    int red = 0;
    for (size_t i = 0; i + 2 < bytes.size(); i += 3)
        if (bytes[i] == 0 && bytes[i + 1] == 0 && bytes[i + 2] == 255) ++red;
    EXPECT_EQ(red, 0) << "the base point's red cross at the origin";
}

std::u16string g_told;  // the last message box that nobody answered

// An export onto a full disk says why, naming the file, and tells no
// success (a link to /dev/full, whose every write fails as a full disk's);
// failing at any write it keeps the user's earlier file whole, no temporary
// file beside it, every write of it checked: the print to a PDF file and
// the raster picture of each type.
TEST_F(OutputCommandsTest, ExportsOntoAFullDiskKeepTheOldFileAndSayWhy) {
    AddLine(model, {0, 0}, {100, 50})->Regen();
    DrWindowTestAccess::Paper(*window).print.m_rcPrint = {0, 0, 100, 50};
    InstallPdfFileWriter();
    CommandsHooks().builtInText = [](const char16_t* key) -> const char16_t* {
        return std::u16string(key) == u"RASTER_OK" ? u"Raster image was saved to the file\n%s" : nullptr;
    };
    os::script::RequireAnswers(false);
    os::script::SetUnattendedMessageListener([](const char16_t*, const char16_t* text) { g_told = text; });
    const auto print = [&](const fs::path& pdf) {
        PrinterSettings().print.pdfFile = pdf.u16string();
        ExecuteCommand(*window, CCmd_PRINT::kId, 1);
        return u"The file \"" + pdf.u16string() + u"\" could not be written. ";
    };
    const auto rasterize = [&](const fs::path& picture) {
        g_file = picture.u16string();
        g_answers = {1};
        ExecuteCommand(*window, CCmd_RASTERIZE::kId, 0);
        return u"RASTER_ERROR\nThe file \"" + picture.u16string() + u"\" could not be written. ";
    };
    struct Export {
        const char* name;
        std::function<std::u16string(const fs::path&)> run;
    };
    std::vector<Export> exports = {{"sheet.pdf", print}, {"plan.bmp", rasterize}};
    if (LoadImageLibrary())
        for (const char* name : {"plan.png", "plan.jpg", "plan.tif", "plan.gif"}) exports.push_back({name, rasterize});
    for (const Export& e : exports) {
        SCOPED_TRACE(e.name);
        const fs::path full = folder / (std::string("full-") + e.name);
        fs::create_symlink("/dev/full", full);
        g_told.clear();
        const std::u16string failed = e.run(full);
        EXPECT_EQ(g_told, failed + u"No space left on device.");

        // A PDF says when it was made: a whole one is a new file that ends
        // as a PDF does.
        const fs::path file = folder / e.name;
        const std::string old = "the user's earlier file";
        const auto read = [&] {
            std::ifstream in(file, std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), {});
        };
        const uint64_t writes = FeedFaults(
            IoFaultKind::kTransfer,
            [&] {
                std::ofstream(file, std::ios::binary) << old;
                g_told.clear();
                const std::u16string failure = e.run(file);
                const bool told = g_told.substr(0, failure.size()) == failure;
                EXPECT_TRUE(told || g_told.empty() || g_told.rfind(u"Raster image was saved", 0) == 0)
                    << fs::path(g_told).string();
                return !told;
            },
            [&](uint64_t n, bool ok, bool fired) {
                EXPECT_EQ(ok, !fired) << n;
                EXPECT_TRUE(TemporaryFilesBeside(file.string()).empty()) << n;
                const std::string now = read();
                const bool whole = now != old && (file.extension() != ".pdf" || now.ends_with("%%EOF\n"));
                EXPECT_TRUE(ok ? whole : now == old) << n;
            });
        EXPECT_GT(writes, 2u);
    }
    PrinterSettings().print.pdfFile.clear();
    CommandsHooks().builtInText = nullptr;
    os::script::SetUnattendedMessageListener(nullptr);
    os::script::RequireAnswers(true);
}

// The picture files say the resolution the export was made at: 150 dots
// an inch are 5906 pixels a metre (PNG's pHYs, BMP's header; JPEG and TIFF
// in dots an inch).
TEST_F(OutputCommandsTest, RasterPicturesCarryTheirResolution) {
    AddLine(model, {0, 0}, {20, 10})->Regen();
    std::vector<const char*> names = {"plan.bmp"};
    if (LoadImageLibrary()) names.insert(names.end(), {"plan.png", "plan.jpg", "plan.tif"});
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const fs::path file = folder / name;
        ASSERT_TRUE(window->Pictures().RenderToFile({0, 0, 20, 10}, 25.4 / 150, file.u16string().c_str()));
        CWvDib picture;
        ASSERT_TRUE(picture.LoadFile(file.u16string().c_str()));
        EXPECT_NEAR(picture.m_header.xPelsPerMeter, 5906, 3);
        EXPECT_NEAR(picture.m_header.yPelsPerMeter, 5906, 3);
    }
    if (names.size() == 1) return;
    std::ifstream in(folder / "plan.png", std::ios::binary);
    const std::string png(std::istreambuf_iterator<char>(in), {});
    const size_t at = png.find("pHYs");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(png.substr(at + 4, 9), std::string("\0\0\x17\x12\0\0\x17\x12\x01", 9));
}

// The ink of a picture: its pixels that differ from the background colour.
int InkPixels(const std::u16string& file) {
    CWvDib picture;
    if (!picture.LoadFile(file.c_str()) || picture.GetBitCount() != 24) return -1;
    const size_t stride = (size_t(picture.GetWidth()) * 3 + 3) & ~size_t(3);
    std::vector<uint8_t> bytes(size_t(picture.GetRowCount()) * stride);
    picture.GetPixels(bytes.data(), false);
    const size_t middle = (picture.GetRowCount() / 2) * stride + size_t(picture.GetWidth() / 2) * 3;
    int ink = 0;
    for (size_t row = 0; row < size_t(picture.GetRowCount()); ++row)
        for (size_t i = row * stride; i < row * stride + size_t(picture.GetWidth()) * 3; i += 3)
            if (!std::equal(bytes.begin() + long(i), bytes.begin() + long(i) + 3, bytes.begin() + long(middle))) ++ink;
    return ink;
}

// The picture of the extents holds every entity whole: a frame drawn on the
// extents' edges shows as many pixels as in a picture with room around it.
TEST_F(OutputCommandsTest, TheExtentsPictureHoldsEntitiesOnItsEdgesWhole) {
    const CGePoint corners[] = {{0, 0}, {40, 0}, {40, 30}, {0, 30}};
    for (int i = 0; i < 4; ++i) AddLine(model, corners[i], corners[(i + 1) % 4])->Regen();
    window->SetExtents(CGeRect{0, 0, 40, 30});
    const std::u16string roomy = (folder / "roomy.bmp").u16string();
    ASSERT_TRUE(window->Pictures().RenderToFile({-10, -10, 50, 40}, 0.25, roomy.c_str()));
    const int whole = InkPixels(roomy);
    ASSERT_GT(whole, 4 * 100);
    g_file = (folder / "extents.bmp").u16string();
    g_answers = {1};
    g_extentsFromWindow = true;
    CCmd_RASTERIZE command(window);
    command.exportParams->region = DrRasterExportParams::kExtents;
    command.exportParams->pixelsPerUnit = 4.0;
    AnswerMessageBox();
    command.Start(0);
    ASSERT_EQ(g_exports.size(), 1u);
    EXPECT_EQ(InkPixels(g_file), whole) << "all four sides";
}

// The BMP file's header gives the resolution the dialog showed, in pixels
// per metre rounded (a drawing unit is a millimetre), byte for byte.
TEST_F(OutputCommandsTest, TheRasterFileSaysTheResolutionTheDialogShowed) {
    AddLine(model, {0, 0}, {100, 50})->Regen();
    const struct {
        double dpi;
        uint8_t perMetre[4];
    } cases[] = {{53.56, {0x3D, 0x08, 0, 0}},   // 2108.66 -> 2109
                 {150.0, {0x12, 0x17, 0, 0}},   // 5905.51 -> 5906
                 {254.0, {0x10, 0x27, 0, 0}}};  // 10000
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dpi);
        g_file = (folder / "resolution.bmp").u16string();
        g_answers = {1};
        CCmd_RASTERIZE command(window);
        command.exportParams->region = DrRasterExportParams::kRectangle;
        command.exportParams->rect = {0, 0, 100, 50};
        command.exportParams->pixelsPerUnit = c.dpi / 25.4;
        AnswerMessageBox();
        command.Start(0);
        std::ifstream in(folder / "resolution.bmp", std::ios::binary);
        std::vector<uint8_t> header(54);
        ASSERT_TRUE(in.read(reinterpret_cast<char*>(header.data()), 54));
        const std::vector<uint8_t> x(header.begin() + 38, header.begin() + 42),
            y(header.begin() + 42, header.end() - 8);
        EXPECT_EQ(x, std::vector<uint8_t>(c.perMetre, c.perMetre + 4));
        EXPECT_EQ(y, x);
    }
}

TEST_F(OutputCommandsTest, RasterExportStartsInTheLastUsedFolder) {
    DrRasterExportParams p;
    p.pixelsPerUnit = 3.0;
    p.region = DrRasterExportParams::kRectangle;
    p.rect = {1, 2, 3, 4};
    LastFolder() = u"/home/u/plans";
    InitRasterExport(p);
    EXPECT_EQ(std::u16string(p.fileName), u"/home/u/plans/Image001.bmp");
    EXPECT_EQ(p.pixelsPerUnit, 0.0);
    EXPECT_EQ(p.region, DrRasterExportParams::kExtents);
    EXPECT_TRUE(p.rect.IsZero());
    // The command takes the folder as it is when the command is made.
    CCmd_RASTERIZE command(window);
    LastFolder().clear();
    EXPECT_EQ(std::u16string(command.exportParams->fileName), u"/home/u/plans/Image001.bmp");
    InitRasterExport(p);
    EXPECT_EQ(std::u16string(p.fileName), u"./Image001.bmp");
}

TEST_F(OutputCommandsTest, PrintModeOnePrintsWithoutTheDialog) {
    AddLine(model, {0, 0}, {100, 50})->Regen();
    DrWindowTestAccess::Paper(*window).print.m_rcPrint = {0, 0, 100, 50};
    PrinterSettings().print.pdfFile = (folder / "sheet.pdf").u16string();
    ExecuteCommand(*window, CCmd_PRINT::kId, 1);
    EXPECT_TRUE(std::filesystem::exists(folder / "sheet.pdf"));
    EXPECT_TRUE(g_answers.empty());

    // Pick the print window, then print from the reopened dialog.
    std::filesystem::remove(folder / "sheet.pdf");
    g_answers = {2, 1};
    Click(60, 40).Click(20, 10);
    ExecuteCommand(*window, CCmd_PRINT::kId, 0);
    EXPECT_DOUBLE_EQ(window->Paper().print.m_rcPrint.xmin, 20.0);
    EXPECT_DOUBLE_EQ(window->Paper().print.m_rcPrint.ymax, 40.0);
    EXPECT_TRUE(std::filesystem::exists(folder / "sheet.pdf"));

    // Without a printer or file the save dialog asks for the file: a name
    // prints to it and stays set, a cancel prints nothing and ends the
    // command.
    std::filesystem::remove(folder / "sheet.pdf");
    PrinterSettings().print.pdfFile.clear();
    os::script::on(os::kSaveFileTemplate).type(os::kFileNameEdit, (folder / "asked.pdf").u16string()).click(os::IDOK);
    ExecuteCommand(*window, CCmd_PRINT::kId, 1);
    EXPECT_TRUE(std::filesystem::exists(folder / "asked.pdf"));
    EXPECT_EQ(PrinterSettings().print.pdfFile, (folder / "asked.pdf").u16string());
    PrinterSettings().print.pdfFile.clear();
    os::script::on(os::kSaveFileTemplate).click(os::IDCANCEL);
    ExecuteCommand(*window, CCmd_PRINT::kId, 1);
    EXPECT_EQ(window->Commands().current, nullptr);
    EXPECT_TRUE(PrinterSettings().print.pdfFile.empty());
}

TEST_F(OutputCommandsTest, PreviewButtonLeavesThePaperZoomedTo80Percent) {
    DrWindowTestAccess::Paper(*window).print.m_rcPrint = {0, 0, 100, 50};
    g_answers = {3};
    ExecuteCommand(*window, CCmd_PRINT::kId, 0);
    ASSERT_TRUE(window->Paper().printPreview);
    CGeRect paper;
    GetPrintPaperRect(window->Paper().print, paper);
    const double aspect = double(window->PixelWidth()) / window->PixelHeight();
    const double fitted = std::max(paper.GetWidth(), paper.GetHeight() * aspect);
    EXPECT_NEAR(window->VisibleRect().GetWidth() * 0.8, fitted, fitted * 1e-9);
    EXPECT_NEAR(window->VisibleRect().GetCenter().x, paper.GetCenter().x, 1e-6);
    EXPECT_NEAR(window->VisibleRect().GetCenter().y, paper.GetCenter().y, 1e-6);
    // Every command but printing is refused now; PRINT leaves the preview.
    g_answers = {0};
    ExecuteCommand(*window, CCmd_PRINT::kId, 0);
    EXPECT_FALSE(window->Paper().printPreview);
}

}  // namespace
