// The PDF import through the engine's C interface, with the stand-in
// renderer library; and what it does without the library.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "DraftelCore.h"
#include "core/constants.h"
#include "core/headless.h"
#include "core/window.h"
#include "graphics/cipher/Md5Context.h"
#include "graphics/pdfimport/PdfImport.h"
#include "graphics/svg/PictureImport.h"
#include "graphics/testing/CadWindowHost.h"
#include "graphics/window/WindowText.h"
#include "pdf/pdf_library.h"
#include "support/CNumbers.h"
#include "sys/library.h"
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

class PdfImportTest : public ::testing::Test, protected CadWindowHost {
protected:
    void SetUp() override {
        Open(u"PdfImportHost", 500, 400);
        folder = fs::path(::testing::TempDir()) / "media_pdf";
        fs::create_directories(folder);
        settings = PdfImportSettings{};
        settings.library = Utf8ToWide(FAKE_PDF_LIBRARY);
    }
    void TearDown() override {
        fs::remove_all(folder);
        Close();
    }
    PdfImportSettings settings;
    std::u16string Write(const char* name, const std::string& bytes) {
        const fs::path p = folder / name;
        std::FILE* f = std::fopen(p.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        return Utf8ToWide(p.string());
    }
    int Entities() {
        DrHandle block = drPropGetHandle(window, DR_PROP_WND_BLOCK);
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
    fs::path folder;
};

TEST_F(PdfImportTest, EachPageIsPlacedAtItsSizeAsARecordOfItsOwn) {
    EXPECT_TRUE(ImportPdfPage(window, Write("a.pdf", OnePagePdf(144, 72)), settings));
    DrHandle first = drDrwGetObjectByName(drawing, 6, u"Sample image");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(drPropGetInt(first, DR_PROP_IMAGE_WIDTH), 300);  // 2 in at 150 dpi
    EXPECT_EQ(drPropGetInt(first, DR_PROP_IMAGE_HEIGHT), 150);
    EXPECT_EQ(Entities(), 1);
    // A second file gets its own record: its own page, not the first again.
    EXPECT_TRUE(ImportPdfPage(window, Write("b.pdf", OnePagePdf(72, 36)), settings));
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
        EXPECT_FALSE(ImportPdfPage(window, Write(c.file, c.bytes), settings)) << c.file;
    }
    // The password is a setting: a refused one opens nothing.
    settings.password = "wrong";
    ExpectMessage(u"The PDF file could not be opened.");
    EXPECT_FALSE(ImportPdfPage(window, Write("a.pdf", OnePagePdf(144, 72)), settings));
    // Without the library.
    settings = PdfImportSettings{};
    ExpectMessage(u"The PDF library could not be loaded.");
    EXPECT_FALSE(ImportPdfPage(window, Write("a.pdf", OnePagePdf(144, 72)), settings));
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
    DrHandle block = drPropGetHandle(window, DR_PROP_WND_BLOCK);
    ASSERT_EQ(Entities(), 1);
    DrHandle ref = drBlockGetFirstEnt(block);
    DrHandle layer = drPropGetHandle(drawing, DR_PROP_DRW_STANDARD_LAYER);
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(drPropGetBool(layer, DR_PROP_LAYER_LOCKED));
    EXPECT_EQ(drPropGetHandle(ref, DR_PROP_LAYER), layer);
    EXPECT_NE(drDrwGetObjectByName(drawing, 1, u"Quad"), nullptr);
    DrHandle image = drDrwGetObjectByName(drawing, 6, u"SourceImg");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(drPropGetInt(image, DR_PROP_IMAGE_WIDTH), 7);
    EXPECT_EQ(drPropGetInt(image, DR_PROP_IMAGE_HEIGHT), 5);
}

// The renderer itself, the library the program loads.

// A PDF of numbered objects with its cross-reference table; the first is the
// catalog.
std::string PdfOf(const std::vector<std::string>& objects, const std::string& trailer = "") {
    std::string out = "%PDF-1.4\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(out.size());
        out += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const size_t xref = out.size();
    out += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t at : offsets) {
        char line[24];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", at);
        out += line;
    }
    out += "trailer\n<</Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R" + trailer + ">>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return out;
}

// One page of w x h points drawing the content stream.
std::string DrawnPdf(double w, double h, const std::string& content, const std::string& trailer = "") {
    return PdfOf({"<</Type /Catalog /Pages 2 0 R>>", "<</Type /Pages /Kids [3 0 R] /Count 1>>",
                  "<</Type /Page /Parent 2 0 R /MediaBox [0 0 " + CFormatString("%f %f", w, h) +
                      "] /Contents 4 0 R>>",
                  "<</Length " + std::to_string(content.size()) + ">>\nstream\n" + content + "\nendstream"},
                 trailer);
}

std::string Rc4(const std::string& key, const std::string& data) {
    unsigned char s[256];
    for (int i = 0; i < 256; ++i) s[i] = static_cast<unsigned char>(i);
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + s[i] + static_cast<unsigned char>(key[i % key.size()])) & 255;
        std::swap(s[i], s[j]);
    }
    std::string out = data;
    for (size_t n = 0, i = 0, j = 0; n < out.size(); ++n) {
        i = (i + 1) & 255;
        j = (j + s[i]) & 255;
        std::swap(s[i], s[j]);
        out[n] = char(static_cast<unsigned char>(out[n]) ^ s[(s[i] + s[j]) & 255]);
    }
    return out;
}

std::string Md5(const std::string& bytes) {
    Md5Context md5;
    md5.Start();
    md5.Update(bytes.data(), ptrdiff_t(bytes.size()));
    md5.Finish();
    return std::string(reinterpret_cast<const char*>(md5.digest), 16);
}

std::string Hex(const std::string& bytes) {
    std::string out;
    char two[3];
    for (unsigned char c : bytes) std::snprintf(two, sizeof two, "%02x", c), out += two;
    return out;
}

// A blank page under the standard security handler (RC4, 40-bit key) with
// the open password; it holds no string or stream to encipher.
std::string EncryptedPdf(const std::string& password) {
    static const unsigned char pad[32] = {0x28, 0xBF, 0x4E, 0x5E, 0x4E, 0x75, 0x8A, 0x41, 0x64, 0x00, 0x4E,
                                          0x56, 0xFF, 0xFA, 0x01, 0x08, 0x2E, 0x2E, 0x00, 0xB6, 0xD0, 0x68,
                                          0x3E, 0x80, 0x2F, 0x0C, 0xA9, 0xFE, 0x64, 0x53, 0x69, 0x7A};
    auto padded = [](std::string p) {
        p.resize(std::min<size_t>(p.size(), 32));
        return p + std::string(reinterpret_cast<const char*>(pad), 32 - p.size());
    };
    const std::string id = "0123456789abcdef", permissions("\xfc\xff\xff\xff", 4);  // P = -4
    const std::string owner = Rc4(Md5(padded("owner")).substr(0, 5), padded(password));
    const std::string key = Md5(padded(password) + owner + permissions + id).substr(0, 5);
    const std::string user = Rc4(key, std::string(reinterpret_cast<const char*>(pad), 32));
    return PdfOf({"<</Type /Catalog /Pages 2 0 R>>", "<</Type /Pages /Kids [3 0 R] /Count 1>>",
                  "<</Type /Page /Parent 2 0 R /MediaBox [0 0 72 72]>>",
                  "<</Filter /Standard /V 1 /R 2 /P -4 /O <" + Hex(owner) + "> /U <" + Hex(user) + ">>>"},
                 " /Encrypt 4 0 R /ID [<" + Hex(id) + "> <" + Hex(id) + ">]");
}

// The import with the renderer built beside the program, loaded by its name.
class PdfRendererTest : public PdfImportTest {
protected:
    void SetUp() override {
        PdfImportTest::SetUp();
        settings.library = Utf8ToWide(FERRO_PDF_LIBRARY);
    }
    // The library's PNG of the page at 150 dpi, decoded; the bytes are saved
    // beside the test's other files for people to look at.
    int Render(const std::u16string& path, std::vector<std::uint8_t>& pixels, int* w, int* h, int page = 1) {
        os::HMODULE library = os::LoadLibrary(settings.library.c_str());
        if (!library) return -1;
        auto render = os::GetProcAddressAs<FerroPdfRenderPageFn>(library, kFerroPdfRenderPage);
        auto release = os::GetProcAddressAs<FerroPdfFreeFn>(library, kFerroPdfFree);
        unsigned char* png = nullptr;
        size_t size = 0;
        const int result = render(WideToUtf8String(path).c_str(), "byyklco3008", page, 150.0, &png, &size);
        if (png) {
            if (std::FILE* f = std::fopen(FERRO_PDF_PICTURE, "wb")) {
                std::fwrite(png, 1, size, f);
                std::fclose(f);
            }
            EXPECT_EQ(DecodePngToRgba(pixels, w, h, png, size), 0);
            release(png);
        }
        os::FreeLibrary(library);
        return result;
    }
};

TEST_F(PdfRendererTest, PageOneIsPlacedAtItsSizeWithItsDrawing) {
    // 2 x 1 in with a black 0.5 x 0.25 in rectangle 0.5 in from the left and
    // 0.25 in from the bottom; the width, 300.6 pixels, rounds to the nearest.
    const std::u16string path = Write("drawn.pdf", DrawnPdf(144.3, 72, "0 0 0 rg 36 18 36 18 re f"));
    EXPECT_TRUE(ImportPdfPage(window, path, settings));
    DrHandle image = drDrwGetObjectByName(drawing, 6, u"Sample image");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(drPropGetInt(image, DR_PROP_IMAGE_WIDTH), 301);
    EXPECT_EQ(drPropGetInt(image, DR_PROP_IMAGE_HEIGHT), 150);
    EXPECT_EQ(Entities(), 1);

    std::vector<std::uint8_t> pixels;
    int w = 0, h = 0;
    ASSERT_EQ(Render(path, pixels, &w, &h), kFerroPdfOk);
    ASSERT_EQ(w, 301);
    ASSERT_EQ(h, 150);
    auto at = [&](int x, int y) { return &pixels[(size_t(y) * size_t(w) + size_t(x)) * 4]; };
    // The rectangle covers x 75-150 and, the first row on top, y 75-112.
    int black = 0, white = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* p = at(x, y);
            const bool inside = x >= 76 && x < 149 && y >= 76 && y < 112;
            const bool outside = x < 74 || x > 151 || y < 74 || y > 113;
            if (inside) black += p[0] == 0 && p[1] == 0 && p[2] == 0 && p[3] == 255;
            if (outside) white += p[0] == 255 && p[1] == 255 && p[2] == 255 && p[3] == 255;
        }
    EXPECT_EQ(black, 73 * 36);
    EXPECT_EQ(white, 301 * 150 - 78 * 40);
}

TEST_F(PdfRendererTest, AnOpenPasswordIsPassedAndChecked) {
    const std::u16string path = Write("locked.pdf", EncryptedPdf("byyklco3008"));
    EXPECT_TRUE(ImportPdfPage(window, path, settings));
    EXPECT_EQ(drPropGetInt(drDrwGetObjectByName(drawing, 6, u"Sample image"), DR_PROP_IMAGE_WIDTH), 150);
    settings.password = "wrong";
    ExpectMessage(u"The PDF file could not be opened.");
    EXPECT_FALSE(ImportPdfPage(window, path, settings));
    EXPECT_EQ(Entities(), 1);
}

TEST_F(PdfRendererTest, EveryFailureShowsOneMessageAndPlacesNothing) {
    const std::string drawn = DrawnPdf(144, 72, "0 0 0 rg 36 18 36 18 re f");
    const struct {
        const char* file;
        std::string bytes;
        const char16_t* message;
    } cases[] = {
        {"text.pdf", "no pdf at all", u"The PDF file could not be opened."},
        {"damaged.pdf", drawn.substr(0, 40) + std::string(200, '\x7f'), u"The PDF file could not be opened."},
        {"nopage.pdf", PdfOf({"<</Type /Catalog /Pages 2 0 R>>", "<</Type /Pages /Kids [] /Count 0>>"}),
         u"The PDF file has no page 1."},
        // 200 x 200 in: 9 * 10^8 pixels at 150 dpi, beyond the bound.
        {"huge.pdf", DrawnPdf(14400, 14400, ""), u"The PDF page could not be read."},
    };
    for (const auto& c : cases) {
        ExpectMessage(c.message);
        EXPECT_FALSE(ImportPdfPage(window, Write(c.file, c.bytes), settings)) << c.file;
    }
    EXPECT_EQ(Entities(), 0);
    EXPECT_EQ(drDrwCountObjects(drawing, 6), 0);
    // A missing file, and no page 2 of a one-page file, straight from the library.
    std::vector<std::uint8_t> pixels;
    int w = 0, h = 0;
    EXPECT_EQ(Render(u"/nonexistent/x.pdf", pixels, &w, &h), kFerroPdfOpenFailed);
    EXPECT_EQ(Render(Write("drawn.pdf", drawn), pixels, &w, &h, 2), kFerroPdfNoPage);
    EXPECT_TRUE(pixels.empty());
}

}  // namespace
