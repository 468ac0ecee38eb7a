// Text in a host that runs Qt without a GUI application (a QCoreApplication
// made before anything of ours), where Qt ends the process on the first font
// it is asked for. Every path that would measure or draw text refuses and
// tells its caller: SVG pictures with text, the DC's text calls and metrics,
// the anti-aliased text and printers. Pictures without text are still drawn.
// This program has its own process, since the other tests run under the
// layer's own GUI application.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/headless.h"
#include "gdi/graphics.h"
#include "gdi/tests/canvas.h"
#include "graphics/svg/PictureImport.h"
#include "sys/error.h"
#include "sys/print.h"

namespace {

class TextWithoutGui : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "text_without_gui_tests";
        static char* argv[] = {name, nullptr};
        application = new QCoreApplication(argc, argv);
    }
    static void TearDownTestSuite() {
        delete application;
        application = nullptr;
    }

    static inline QCoreApplication* application = nullptr;
    os::headless::Session session;
};

struct Raster {
    std::uint8_t* pixels = nullptr;
    int width = 0, height = 0;
    std::string said;

    explicit Raster(std::string svg) {
        ::testing::internal::CaptureStdout();
        pixels = RasterizeSvg(svg.data(), &width, &height, 1.0f);
        said = ::testing::internal::GetCapturedStdout();
    }
    ~Raster() { std::free(pixels); }
};

TEST_F(TextWithoutGui, SvgWithTextIsRefusedAndShapesAreDrawn) {
    EXPECT_FALSE(os::EnsureFonts());
    // Text anywhere in the picture, also inside a group or as a text area.
    for (const char* body : {"<text x='2' y='10'>Span</text>", "<g><text><tspan>Span</tspan></text></g>",
                             "<textArea width='20' height='10'>Area</textArea>"}) {
        const Raster r(std::string("<svg xmlns='http://www.w3.org/2000/svg' width='24' height='12'>") + body +
                       "</svg>");
        EXPECT_EQ(r.pixels, nullptr) << body;
        EXPECT_EQ(r.said, "Could not draw SVG text without a GUI application.\n") << body;
    }
    std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='8'><text>T</text></svg>";
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(SvgFileToPngDemo(svg.data()));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Could not draw SVG text without a GUI application.\n");

    // A font named on a group holding no text needs no font.
    const Raster shapes(
        "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
        "<g font-family='DejaVu Sans' font-size='8'><rect width='10' height='5' fill='#0000ff'/></g>"
        "</svg>");
    ASSERT_NE(shapes.pixels, nullptr) << shapes.said;
    ASSERT_EQ(shapes.width, 10);
    const std::uint8_t* top = shapes.pixels + (2 * 10 + 5) * 4;
    const std::uint8_t* foot = shapes.pixels + (8 * 10 + 5) * 4;
    EXPECT_EQ(std::vector<int>(top, top + 4), (std::vector<int>{0, 0, 255, 255}));
    EXPECT_EQ(foot[3], 0);
}

TEST_F(TextWithoutGui, TheDcsTextCallsFailAndDrawNothing) {
    os::testing::Canvas canvas(40, 20);
    os::HFONT font = os::CreateFont(-12, 0, 0, 0, os::FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, u"DejaVu Sans");
    os::HGDIOBJ old = canvas.dc->SelectObject(font);
    EXPECT_FALSE(canvas.dc->TextOut(2, 2, u"Text", 4));
    os::Rect opaque{0, 0, 40, 20};
    EXPECT_FALSE(canvas.dc->ExtTextOut(2, 2, os::ETO_OPAQUE, &opaque, u"Text", 4, nullptr));
    os::Rect box{0, 0, 40, 20};
    EXPECT_EQ(canvas.dc->DrawText(u"Text", 4, &box, 0), 0);
    os::TEXTMETRIC tm;
    EXPECT_FALSE(canvas.dc->GetTextMetrics(&tm));
    os::Size size;
    EXPECT_FALSE(canvas.dc->GetTextExtentPoint32(u"Text", 4, &size));
    EXPECT_EQ(canvas.Count(os::RGB(255, 255, 255)), 40 * 20);
    // No text to draw is no failure.
    EXPECT_TRUE(canvas.dc->TextOut(2, 2, u"", 0));
    canvas.dc->SelectObject(old);
    os::DeleteObject(font);
}

TEST_F(TextWithoutGui, AntiAliasedTextFailsAndPicturesAreDrawn) {
    std::vector<std::uint32_t> pixels(32 * 16, 0xFF000000u);
    {
        os::Graphics g(pixels.data(), 32, 16);
        EXPECT_FALSE(g.DrawString(u"Text", os::GraphicsFont{}, 0, 0, 0xFFFFFFFFu));
        EXPECT_FALSE(g.DrawOutlinedText(u"Text", os::GraphicsFont{}, 0, 0, 0xFFFFFFFFu, 2, os::VerticalGradient{}));
        const std::uint32_t white[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
        g.DrawImage(white, 2, 2, 3, 3);
    }
    EXPECT_EQ(pixels[0], 0xFF000000u);
    EXPECT_EQ(pixels[3 * 32 + 3], 0xFFFFFFFFu);
}

TEST_F(TextWithoutGui, PrintersAreNotReached) {
    EXPECT_TRUE(os::ListPrinters().empty());
    EXPECT_TRUE(os::GetDefaultPrinterName().empty());
    os::SetLastError(0);
    EXPECT_EQ(os::PrintDevice::CreatePrinter(u"", os::PageSetup{}), nullptr);
    EXPECT_EQ(os::GetLastError(), os::ERROR_NOT_SUPPORTED);
}

}  // namespace
