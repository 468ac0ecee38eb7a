// The PDF import through the engine's C interface, with the stand-in
// renderer library; and what it does without the library.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <cstdio>
#include <vector>
#include <filesystem>
#include <string>

#include "DraftelCore.h"
#include "core/constants.h"
#include "core/headless.h"
#include "core/window.h"
#include "graphics/media/PdfImport.h"
#include "graphics/media/WindowText.h"
#include "ui/dialog.h"
#include "ui/msgbox.h"
#include "ui/script.h"

namespace {

namespace fs = std::filesystem;

// A one-page PDF whose page box is w x h points.
std::string OnePagePdf(int w, int h, const std::string& extra = "") {
    return "%PDF-1.4\n" + extra +
           "1 0 obj <</Type /Catalog /Pages 2 0 R>> endobj\n"
           "2 0 obj <</Type /Pages /Kids [3 0 R] /Count 1>> endobj\n"
           "3 0 obj <</Type /Page /Parent 2 0 R /MediaBox [0 0 " +
           std::to_string(w) + " " + std::to_string(h) + "]>> endobj\ntrailer <</Root 1 0 R>>\n%%EOF\n";
}

class PdfImportTest : public ::testing::Test {
protected:
    void SetUp() override {
        os::script::Reset();
        os::script::SetFailureHandler([](const std::string& what) { ADD_FAILURE() << what; });
        ASSERT_GE(drInitialize(), 0);
        os::WNDCLASSEX wc;
        wc.lpfnWndProc = &os::DefWindowProc;
        wc.lpszClassName = u"PdfImportHost";
        os::RegisterClassEx(&wc);
        host = os::CreateWindowEx(0, u"PdfImportHost", u"Host", os::WS_OVERLAPPEDWINDOW | os::WS_VISIBLE, 0, 0, 600,
                                  500, nullptr, nullptr, nullptr, nullptr);
        drawing = drCreateDrawing();
        window = drCreateWindow(host, 0, 0, 0, 500, 400, 0, 0);
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(drWndSetBlock(window, drawing), 1);
        folder = fs::path(::testing::TempDir()) / "media_pdf";
        fs::create_directories(folder);
        PdfImportConfig() = PdfImportSettings{};
        PdfImportConfig().library = Utf8ToWide(FAKE_PDF_LIBRARY);
    }
    void TearDown() override {
        PdfImportConfig() = PdfImportSettings{};
        drDeleteWindow(window);
        drDeleteDrawing(drawing);
        os::DestroyWindow(host);
        drUninitialize(0);
        fs::remove_all(folder);
        EXPECT_TRUE(os::script::Unused().empty());
        os::script::Reset();
    }
    std::u16string Write(const char* name, const std::string& bytes) {
        const fs::path p = folder / name;
        std::FILE* f = std::fopen(p.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        return Utf8ToWide(p.string());
    }
    int Entities() {
        DrHandle block = drPropGetHandle(window, 323);
        int n = 0;
        for (DrHandle e = drBlockGetFirstEnt(block); e; e = drBlockGetNextEnt(block, e)) ++n;
        return n;
    }
    void ExpectMessage(const char16_t* text) {
        os::script::on(kPdfImportCaption)
            .run([text](os::HWND box) { EXPECT_EQ(os::GetDlgItemTextString(box, os::kMessageBoxText), text); })
            .click(os::IDOK);
    }

    os::headless::Session session;
    os::HWND host = nullptr;
    DrHandle drawing = nullptr, window = nullptr;
    fs::path folder;
};

TEST_F(PdfImportTest, EachPageIsPlacedAtItsSizeAsARecordOfItsOwn) {
    EXPECT_TRUE(ImportPdfPage(window, Write("a.pdf", OnePagePdf(144, 72))));
    DrHandle first = drDrwGetObjectByName(drawing, 6, u"Sample image");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(drPropGetInt(first, DR_PROP_IMAGE_WIDTH), 300);  // 2 in at 150 dpi
    EXPECT_EQ(drPropGetInt(first, DR_PROP_IMAGE_HEIGHT), 150);
    EXPECT_EQ(Entities(), 1);
    // A second file gets its own record: its own page, not the first again.
    EXPECT_TRUE(ImportPdfPage(window, Write("b.pdf", OnePagePdf(72, 36))));
    DrHandle second = drDrwGetObjectByName(drawing, 6, u"Sample image 2");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(drPropGetInt(second, DR_PROP_IMAGE_WIDTH), 150);
    EXPECT_EQ(drPropGetInt(second, DR_PROP_IMAGE_HEIGHT), 75);
    EXPECT_EQ(Entities(), 2);
}

TEST_F(PdfImportTest, EveryFailureShowsOneMessageAndPlacesNothing) {
    const struct {
        const char* file;
        std::string bytes;
        const char16_t* message;
    } cases[] = {{"text.pdf", "no pdf at all", u"The PDF file could not be opened."},
                 {"nopage.pdf", "%PDF-1.4\n1 0 obj <</Type /Catalog>> endobj\n", u"The PDF file has no page 1."},
                 {"damaged.pdf", OnePagePdf(72, 72, "%%Damaged\n"), u"The PDF page could not be read."}};
    for (const auto& c : cases) {
        ExpectMessage(c.message);
        EXPECT_FALSE(ImportPdfPage(window, Write(c.file, c.bytes))) << c.file;
    }
    // The password is a setting: a refused one opens nothing.
    PdfImportConfig().password = "wrong";
    ExpectMessage(u"The PDF file could not be opened.");
    EXPECT_FALSE(ImportPdfPage(window, Write("a.pdf", OnePagePdf(144, 72))));
    // Without the library.
    PdfImportConfig() = PdfImportSettings{};
    ExpectMessage(u"The PDF library could not be loaded.");
    EXPECT_FALSE(ImportPdfPage(window, Write("a.pdf", OnePagePdf(144, 72))));
    EXPECT_EQ(Entities(), 0);
    EXPECT_EQ(drDrwCountObjects(drawing, 6), 0);
}

TEST_F(PdfImportTest, SampleImagePixelsReuseTheirRecord) {
    std::uint8_t red[2 * 3 * 4];
    for (size_t i = 0; i < sizeof red; i += 4) red[i] = 255, red[i + 1] = 0, red[i + 2] = 0, red[i + 3] = 255;
    AddSampleImage(window, red, 2, 3, 4, 1);
    AddSampleImage(window, red, 5, 5, 4, 1);
    EXPECT_EQ(drDrwCountObjects(drawing, 6), 1);
    EXPECT_EQ(drPropGetInt(drDrwGetObjectByName(drawing, 6, u"Sample image"), DR_PROP_IMAGE_WIDTH), 2);
    EXPECT_EQ(Entities(), 2);
}

TEST_F(PdfImportTest, AnUnderlayReplacesTheBlockOnTheLockedStandardLayer) {
    std::uint8_t red[2 * 3 * 4] = {};
    AddSampleImage(window, red, 2, 3, 4, 1);
    ASSERT_EQ(Entities(), 1);
    // A 7 x 5 picture file.
    const fs::path png = folder / "under.png";
    {
        std::vector<std::uint8_t> pixels(7 * 5 * 4, 200);
        QImage(pixels.data(), 7, 5, 28, QImage::Format_RGBA8888).save(QString::fromStdString(png.string()));
    }
    AddImageUnderlay(window, Utf8ToWide(png.string()));
    DrHandle block = drPropGetHandle(window, 323);
    ASSERT_EQ(Entities(), 1);
    DrHandle ref = drBlockGetFirstEnt(block);
    DrHandle layer = drPropGetHandle(drawing, 3152);
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(drPropGetBool(layer, 4113));
    EXPECT_EQ(drPropGetHandle(ref, DR_PROP_LAYER), layer);
    EXPECT_NE(drDrwGetObjectByName(drawing, 1, u"Quad"), nullptr);
    DrHandle image = drDrwGetObjectByName(drawing, 6, u"SourceImg");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(drPropGetInt(image, DR_PROP_IMAGE_WIDTH), 7);
    EXPECT_EQ(drPropGetInt(image, DR_PROP_IMAGE_HEIGHT), 5);
}

}  // namespace
