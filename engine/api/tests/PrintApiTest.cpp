// The printing functions into the engine's PDF printer: the job names, the
// block and layout checks, a negative width printing the same page as the
// moved corner, and a cancelled set-up keeping the printer.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "CreateTestSupport.h"
#include "database/tables/DrDbBlockTable.h"
#include "entities/basic/DrDbLine.h"
#include "entities/create/DrBlockCreate.h"
#include "sys/tests/run_command.h"
#include "sys/tests/temp_folder.h"
#include "ui/commdlg.h"
#include "ui/script.h"
#include "view/DrPrinter.h"

namespace {

using os::testing::RunCommand;

// The first page's grey pixels at 36 dpi.
std::vector<char> PagePixels(const std::filesystem::path& pdf) {
    const std::filesystem::path stem = pdf.parent_path() / (pdf.stem().string() + "_page");
    // With -singlefile the tool adds just the extension to the stem, without a page number, so the
    // name opened below is known in advance.
    RunCommand("pdftoppm -r 36 -gray -singlefile '" + pdf.string() + "' '" + stem.string() + "'");
    // If the conversion wrote no file, the stream fails to open and the result is an empty vector,
    // which callers have to check for.
    std::ifstream in(stem.string() + ".pgm", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Prints from a drawing with one line in the block Plan. The printer settings are shared by the
// whole process, so they are initialised before each test and again after it.
class PrintApi : public ApiWindowTest {
protected:
    void SetUp() override {
        ApiWindowTest::SetUp();
        RegisterEntityClasses();
        InitPrinterSettings();
        DrPrinterSettings& s = PrinterSettings();
        s.noPrinter = false;
        s.rasterOn = false;
        s.print.printer.clear();
        s.print.dpi = 72;
        drawing = std::make_unique<DrDrawing>();
        drawing->Reset();
        model = drawing->GetModelSpace();
        // The drawing owns both blocks; model and plan are valid until drawing is reset in
        // TearDown.
        plan = drawing->GetBlockTable()->AddBlock(u"Plan", nullptr);
        AddLine(plan, {10, 10}, {150, 100});
        os::script::Reset();
        // Turns a failure reported by the dialog script into a failure of the running test.
        os::script::SetFailureHandler([](const std::string& what) { ADD_FAILURE() << what; });
    }
    void TearDown() override {
        // An answer left over means an expected dialog did not open. This has to be checked before
        // the reset below discards the script.
        EXPECT_TRUE(os::script::Unused().empty());
        os::script::Reset();
        drawing.reset();
        InitPrinterSettings();
        ApiWindowTest::TearDown();
    }
    // Chooses the file for the next job and prints nothing itself, so call it before the printing
    // function.
    std::filesystem::path PrintTo(const char* name) {
        const std::filesystem::path pdf = temp.path() / name;
        PrinterSettings().print.pdfFile = pdf.u16string();
        return pdf;
    }

    os::testing::TempFolder temp;
    std::unique_ptr<DrDrawing> drawing;
    DrDbBlock* model = nullptr;
    DrDbBlock* plan = nullptr;
};

}  // namespace

TEST_F(PrintApi, JobNamesCarryTheDrawingsFileName) {
    PrintTo("plain.pdf");
    ASSERT_EQ(drPrintBlock(plan, 0, 0, 160, 110, 1.0, 0, 0, 0), 1);
    EXPECT_EQ(drGetErrorCode(), 0);
    // A drawing without a file name gives the block's name alone.
    EXPECT_EQ(GetPrintDocName(), u"Plan");
    drawing->SetFileName((temp.path() / "site" / "house.qdt").u16string().c_str());
    PrintTo("named.pdf");
    ASSERT_EQ(drPrintBlock(plan, 0, 0, 160, 110, 1.0, 0, 0, 3), 1);
    // The folder part is dropped from the job name. Neither the folder nor the drawing file exists
    // here; the name is all that is used.
    EXPECT_EQ(GetPrintDocName(), u"house.qdt - Plan");
}

TEST_F(PrintApi, ANegativeWidthPrintsTheSamePageAsTheMovedCorner) {
    const std::filesystem::path a = PrintTo("forward.pdf");
    ASSERT_EQ(drPrintBlock(plan, 0, 0, 160, 110, 1.0, 10, 10, 0), 1);
    const std::filesystem::path b = PrintTo("backward.pdf");
    // Starting at 160 with a width of -160 covers the same span, 0 to 160, as the job above.
    ASSERT_EQ(drPrintBlock(plan, 160, 0, -160, 110, 1.0, 10, 10, 0), 1);
    const std::vector<char> first = PagePixels(a), second = PagePixels(b);
    // Two failed conversions would both be empty and compare equal, so the first result must hold
    // real data.
    ASSERT_GT(first.size(), 100u);
    EXPECT_EQ(first, second);
}

TEST_F(PrintApi, ChecksOfTheBlockAndThePrinter) {
    int notABlock = 0;
    EXPECT_EQ(drPrintBlock(&notABlock, 0, 0, 10, 10, 1, 0, 0, 0), 0);
    EXPECT_EQ(drGetErrorCode(), 1);
    EXPECT_EQ(drPrintLayout(&notABlock), 0);
    EXPECT_EQ(drGetErrorCode(), 1);
    PrintTo("model.pdf");
    // Model space is a genuine block but no layout. It is refused with error code 0, unlike the
    // pointer above that is no block and gives 1.
    EXPECT_EQ(drPrintLayout(model), 0);
    EXPECT_EQ(drGetErrorCode(), 0);
    PrinterSettings().noPrinter = true;
    EXPECT_EQ(drPrintBlock(plan, 0, 0, 10, 10, 1, 0, 0, 0), 0);
    // A missing printer also fails without an error code, so the return value is what tells a
    // caller that nothing was printed.
    EXPECT_EQ(drGetErrorCode(), 0);
    EXPECT_EQ(drPrintSetup(window), 0);
}

TEST_F(PrintApi, ACancelledSetUpKeepsThePrinter) {
    PrinterSettings().print.pdfFile = u"/tmp/kept.pdf";
    os::script::on(os::kPrintTemplate).click(2);
    // The result is the number of the button that closed the dialog, here the 2 clicked by the
    // script.
    EXPECT_EQ(drPrintSetup(window), 2);
    EXPECT_EQ(drGetErrorCode(), 0);
    EXPECT_EQ(PrinterSettings().print.pdfFile, u"/tmp/kept.pdf");
    // No window is refused with code 1. No answer is queued for this call, so no dialog is
    // expected to open.
    EXPECT_EQ(drPrintSetup(nullptr), 0);
    EXPECT_EQ(drGetErrorCode(), 1);
}

TEST_F(PrintApi, ALayoutPrintsItsPaperOnThePrintersPage) {
    DrDbBlock* sheet = drawing->GetBlockTable()->AddLayout(u"Sheet");
    ASSERT_NE(sheet, nullptr);
    AddLine(sheet, {20, 20}, {190, 277});
    const std::filesystem::path pdf = PrintTo("sheet.pdf");
    EXPECT_EQ(drPrintLayout(sheet), 1);
    EXPECT_EQ(drGetErrorCode(), 0);
    EXPECT_EQ(GetPrintDocName(), u"Sheet");
    const std::string info = RunCommand("pdfinfo '" + pdf.string() + "'");
    // 595 x 842 points is A4: 210 mm / 25.4 * 72 is about 595, and 297 mm gives about 842.
    EXPECT_NE(info.find("595 x 842 pts"), std::string::npos) << info;
    const size_t pages = info.find("Pages:");
    ASSERT_NE(pages, std::string::npos) << info;
    // Skips the six characters of the label; std::stoi passes over the blanks before the number.
    EXPECT_EQ(std::stoi(info.substr(pages + 6)), 1) << info;
}
