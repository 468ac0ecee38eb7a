// The SVG writer's text, character by character, the SVG back-end's
// mapping of pixels, and the anti-aliased renderer's paths and pictures by
// their pixels.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/IoFile.h"
#include "support/testing/ByteMutations.h"
#include "core/headless.h"
#include "entities/raster/CWvDib.h"
#include "gdi/tests/canvas.h"
#include "view/DrAaRenderer.h"
#include "view/DrSvgOutput.h"
#include "view/SimpleSvg.h"

using namespace simple_svg;

namespace {

// Checks SVG output as exact text and anti-aliased drawing as pixels read back from a canvas. The
// SVG tests share one document and one back-end state: the SvgAdd calls append elements to the
// document's body, which a test compares and then clears before its next step, while Text and Save
// work on the whole document. The anti-aliased tests attach the shared renderer to their own
// canvas, gather contours with AaAddPath, paint them with AaDrawPath and detach at the end.
const char* const kProlog =
    "<?xml version=\"1.0\" standalone=\"no\" ?>\n"
    "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" \"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\n";

class SvgTest : public ::testing::Test {
protected:
    // The state and the document outlive a test, so offsets or a layout left behind would shift
    // the coordinates that the next test expects.
    void TearDown() override {
        SvgState() = DrSvgState{};
        EngineDocument().Reset("", SvgLayout{});
    }
};

}  // namespace

TEST_F(SvgTest, PathsAndPolylinesAreWrittenExactly) {
    SvgLayout layout;
    Path path(Fill(Color(1, 2, 3)), Stroke(0.5, Color(4, 5, 6)));
    // The three points are given without repeating the first; the contour is closed by the "z" in
    // the text.
    path.StartContour();
    for (SvgPoint p : {SvgPoint{0, 0}, SvgPoint{10, 0}, SvgPoint{10, 10}}) path.AddPoint(p);
    EXPECT_EQ(path.Text(layout),
              "\t<path d=\"M0,0 10,0 10,10 z \" fill-rule=\"evenodd\" fill=\"rgb(1,2,3)\" stroke-width=\"0.5\" "
              "stroke=\"rgb(4,5,6)\" />\n");

    // A negative width leaves out every stroke attribute, and a contour without points writes
    // neither "M" nor "z", only an empty d.
    Path empty(Fill(Color(1, 2, 3)), Stroke(-1, Color()));
    empty.StartContour();
    EXPECT_EQ(empty.Text(layout), "\t<path d=\"\" fill-rule=\"evenodd\" fill=\"rgb(1,2,3)\" />\n");

    Polyline line(Fill(), Stroke(0.5, Color(255, 0, 0), true));
    // Numbers keep six significant digits: 1234567 becomes 1.23457e+06, so large coordinates lose
    // their last units.
    line.points = {{1.5, 2}, {1234567, 0.00001}};
    EXPECT_EQ(line.Text(layout),
              "\t<polyline points=\"1.5,2 1.23457e+06,1e-05 \" fill=\"none\" stroke-width=\"0.5\" stroke=\"rgb(255,0,0)\" "
              "vector-effect=\"non-scaling-stroke\" />\n");
    // The transparent flag wins over the colour's components.
    Color none(9, 9, 9);
    none.transparent = true;
    EXPECT_EQ(none.Text(layout), "none");
}

TEST_F(SvgTest, TheLayoutMapsOriginsScalesAndOffsets) {
    struct Case {
        int32_t origin;
        double x, y, X, Y;
    };
    // Bit 0 of the origin flips y and bit 1 flips x: origin 1 gives 600 - 100 = 500, origin 2
    // gives 800 - 5 = 795, and origin 3 does both.
    const Case cases[] = {{0, 5, 100, 5, 100}, {1, 5, 100, 5, 500}, {2, 5, 100, 795, 100}, {3, 5, 100, 795, 500}};
    for (const Case& c : cases) {
        SvgLayout l;
        l.width = 800;
        l.height = 600;
        l.origin = c.origin;
        EXPECT_DOUBLE_EQ(l.MapX(c.x), c.X) << c.origin;
        EXPECT_DOUBLE_EQ(l.MapY(c.y), c.Y) << c.origin;
    }
    SvgLayout scaled;
    scaled.scale = 2;
    scaled.offset = {1, 1};
    // The offset is added before scaling: (4 + 1) * 2 = 10, where scaling first would give 9.
    // Stroke widths are scaled without the offset, so 0.5 becomes 1.
    EXPECT_DOUBLE_EQ(scaled.MapX(4), 10);
    EXPECT_EQ(Stroke(0.5, Color()).Text(scaled), "stroke-width=\"1\" stroke=\"rgb(0,0,0)\" ");
}

TEST_F(SvgTest, AnEmptyDocumentHasItsPrologRootAndEnd) {
    SvgLayout l;
    l.width = 800;
    l.height = 600;
    EngineDocument().Reset("x", l);
    // In memory the lines end in a plain "\n"; the carriage returns appear only in the saved file.
    EXPECT_EQ(EngineDocument().Text(), std::string(kProlog) +
                                           "<svg width=\"800px\" height=\"600px\" xmlns=\"http://www.w3.org/2000/svg\" "
                                           "version=\"1.1\" >\n</svg>\n");
}

TEST_F(SvgTest, NumbersIgnoreTheLocale) {
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // A later setlocale call may overwrite the string returned by the query, so the name is copied
    // before the locale changes.
    const std::string saved = old ? old : "C";
    // scripts/deps.sh makes the locale.
    ASSERT_TRUE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) << "no de_DE.UTF-8 locale: run scripts/deps.sh";
    // The locale writes a decimal comma, which the SVG numbers must not.
    EXPECT_STREQ(std::localeconv()->decimal_point, ",");
    EXPECT_EQ(FormatNumber(0.5), "0.5");
    EXPECT_EQ(FormatNumber(-1234.25), "-1234.25");
    // The locale belongs to the whole process, so later tests would inherit the decimal comma.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST_F(SvgTest, SavingWritesCrLfAndAMissingFolderFails) {
    const std::string path = ::testing::TempDir() + "svg_save_test.svg";
    EngineDocument().Reset(path, SvgLayout{});
    ASSERT_TRUE(EngineDocument().Save());
    // Binary mode keeps the stream from translating the line ends under test.
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    EXPECT_NE(bytes.str().find("?>\r\n<!DOCTYPE"), std::string::npos);
    // A bare line feed before the first CRLF would be found earlier and break this equality.
    EXPECT_EQ(bytes.str().find("\n<"), bytes.str().find("\r\n<") + 1);
    std::remove(path.c_str());
    EngineDocument().fileName = "/nonexistent-folder/x.svg";
    EXPECT_FALSE(EngineDocument().Save());
}

// Each write of a save failing in turn keeps the old file byte for byte,
// with no temporary file beside it.
TEST_F(SvgTest, FailedSavesKeepTheOldFile) {
    const std::string path = ::testing::TempDir() + "svg_faults.svg";
    EngineDocument().Reset(path, SvgLayout{});
    const std::string text = EngineDocument().Text() + std::string(200000, ' ');  // four pieces
    uint64_t events = 0;
    const std::string saved = FeedWriteFaults(
        IoFaultKind::kTransfer, path, "the old picture", [&] { return EngineDocument().Save(text); }, &events);
    // Guards against an empty run in which hardly any write was made to fail. The length below
    // shows that the result is the long new text, not the short old one.
    EXPECT_GT(events, 5u);
    EXPECT_GT(saved.size(), 200000u);
    std::remove(path.c_str());
}

// The document's file name is a native path: a backslash in it is part of
// the name, not a folder separator.
TEST_F(SvgTest, ANativeFileNameIsWrittenAsItStands) {
    const std::string path = ::testing::TempDir() + "svg\\name.svg";
    EngineDocument().Reset(path, SvgLayout{});
    ASSERT_TRUE(EngineDocument().Save());
    EXPECT_TRUE(std::filesystem::is_regular_file(path));
    EXPECT_TRUE(TemporaryFilesBeside(path).empty());
    std::remove(path.c_str());
}

TEST_F(SvgTest, TheBackEndWritesPixelsFromTheSvgOrigin) {
    SvgState().xOffset = 10;
    SvgState().yReference = 600;
    // x loses the offset, 110 - 10 = 100, and y is taken from the reference, 600 - 100 = 500.
    // Colours carry red in the low byte, so 0x0000FF is written as rgb(255,0,0).
    const os::Point pts[2] = {{110, 100}, {120, 100}};
    SvgAddPolyline(pts, 2, 0x0000FF);
    EXPECT_EQ(EngineDocument().body,
              "\t<polyline points=\"100,500 110,500 \" fill=\"none\" stroke-width=\"0.5\" stroke=\"rgb(255,0,0)\" />\n");
    EngineDocument().body.clear();
    // No points and a null pointer still write an element; only its first 17 characters are
    // compared.
    SvgAddPath(nullptr, 0, 0, 0);
    EXPECT_EQ(EngineDocument().body.substr(0, 17), "\t<path d=\"\" fill-");
    EngineDocument().body.clear();
    // The anchor is mapped like any point and is also the centre of rotation. The angle changes
    // sign because SVG turns clockwise for positive angles. Weight 700 becomes bold, and "<" must
    // be escaped to keep the XML well formed.
    SvgAddText(110, 100, u"a<b", 3, DrSvgFont{u"Arial", 12, 700, true}, 0x00FF00, 90, 6 | 24 /* TA_CENTER | TA_BASELINE */);
    EXPECT_EQ(EngineDocument().body,
              "\t<text x=\"100\" y=\"500\" font-family=\"Arial\" font-size=\"12px\" font-weight=\"bold\" "
              "font-style=\"italic\" fill=\"rgb(0,255,0)\" text-anchor=\"middle\" transform=\"rotate(-90,100,500)\" "
              ">a&lt;b</text>\n");
    EngineDocument().body.clear();
    // A pen wider than a pixel gives its width; hairlines keep 0.5.
    SvgAddPolyline(pts, 2, 0, 5);
    // Both lines are now in the body, so each is searched for. The closing "/>" straight after the
    // hairline's colour shows that it gets no cap or join attributes.
    SvgAddPolyline(pts, 2, 0, 0);
    EXPECT_NE(EngineDocument().body.find("stroke-width=\"5\" stroke=\"rgb(0,0,0)\" stroke-linecap=\"round\" "
                                         "stroke-linejoin=\"round\" />"),
              std::string::npos);
    EXPECT_NE(EngineDocument().body.find("stroke-width=\"0.5\" stroke=\"rgb(0,0,0)\" />"), std::string::npos);
    EngineDocument().body.clear();
    EngineDocument().layout.width = 800;
    EngineDocument().layout.height = 600;
    // The size comes from the layout, and the offsets set above do not move the rectangle.
    // 0x102030 splits into blue 16, green 32 and red 48.
    SvgAddBackground(0x102030);
    EXPECT_EQ(EngineDocument().body, "\t<rect x=\"0\" y=\"0\" width=\"800\" height=\"600\" fill=\"rgb(48,32,16)\" />\n");
}

TEST_F(SvgTest, PicturesAreWrittenAsPngData) {
    CWvDib dib;
    ASSERT_TRUE(dib.Create(2, 2, 24, nullptr, false));
    ASSERT_TRUE(SvgAddImage(dib, 0, 0, 20, 10));
    // The element declares the xlink namespace itself, since the root declares only the SVG one.
    EXPECT_NE(EngineDocument().body.find("xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                                         "xlink:href=\"data:image/png;base64,iVBORw0KGgo"),
              std::string::npos);
    // The size is the requested one, not the bitmap's 2 x 2 pixels.
    EXPECT_NE(EngineDocument().body.find("width=\"20\" height=\"10\""), std::string::npos);
}

// ---- The anti-aliased renderer ----

namespace {

class AaTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(DrAaRenderer::Engine().Attach(&canvas.surface())); }
    void TearDown() override { DrAaRenderer::Engine().Detach(); }
    // Members are destroyed in reverse order, so the session outlives the canvas. TearDown runs
    // before either goes, which detaches the renderer while its surface still exists.
    os::headless::Session session;
    os::testing::Canvas canvas{100, 100, 0xFFFFFF};
};

}  // namespace

TEST_F(AaTest, ASquareInASquareLeavesItsHoleAndStrokingKeepsTheFill) {
    const os::Point outer[4] = {{10, 10}, {90, 10}, {90, 90}, {10, 90}};
    const os::Point inner[4] = {{40, 40}, {60, 40}, {60, 60}, {40, 60}};
    AaAddPath(outer, 4, true, 0);
    // Both squares are listed in the same direction, so the hole depends on even-odd filling; a
    // nonzero rule would fill it.
    AaAddPath(inner, 4, true, 10);
    AaDrawPath(2, 0x000000, 0x0000FF, 1.0);
    EXPECT_EQ(canvas.Raw(20, 20), os::testing::Canvas::Bgrx(0x0000FF));
    EXPECT_EQ(canvas.Raw(50, 50), os::testing::Canvas::Bgrx(0xFFFFFF));
    // No contour is added again: mode 3 strokes the path kept from the mode 2 draw and ignores the
    // fill colour. A width of 2 covers x from 9 to 11, so pixel 10 is pure green, not a blend.
    AaDrawPath(3, 0x00FF00, 0xFF0000, 2.0);
    EXPECT_EQ(canvas.Raw(20, 20), os::testing::Canvas::Bgrx(0x0000FF));  // no new fill
    EXPECT_EQ(canvas.Raw(50, 50), os::testing::Canvas::Bgrx(0xFFFFFF));
    EXPECT_EQ(canvas.Raw(10, 50), os::testing::Canvas::Bgrx(0x00FF00));  // the outline
    // Other modes and kinds draw nothing.
    AaAddPath(outer, 4, true, 3);
    AaDrawPath(0, 0x123456, 0x123456, 1.0);
    EXPECT_EQ(canvas.Raw(20, 20), os::testing::Canvas::Bgrx(0x0000FF));
}

TEST_F(AaTest, PicturesKeepTheirRowsUpright) {
    // A bottom-up picture: its first stored row is its bottom row.
    const uint8_t rows[2][8] = {{255, 0, 0, 255, 0, 0, 0, 0}, {0, 0, 255, 0, 0, 255, 0, 0}};
    CWvDib dib;
    // Two 24-bit pixels take 6 bytes, padded to 8 because rows align to 4. Bytes run blue, green,
    // red, so the first stored row is blue.
    ASSERT_TRUE(dib.Create(2, 2, 24, rows, false));
    DrAaRenderer::Engine().TransformImage(dib, 0, 0, 100, 100);
    // Each source row covers 50 pixels of height, so y = 10 and y = 90 lie well away from the
    // blended seam.
    EXPECT_EQ(canvas.Raw(50, 10), os::testing::Canvas::Bgrx(0x0000FF));  // top: red
    EXPECT_EQ(canvas.Raw(50, 90), os::testing::Canvas::Bgrx(0xFF0000));  // bottom: blue
}

TEST_F(AaTest, AClipPolygonLimitsThePicture) {
    const uint8_t rows[2][8] = {{0, 0, 255, 0, 0, 255, 0, 0}, {0, 0, 255, 0, 0, 255, 0, 0}};
    CWvDib dib;
    // Both rows are red, so a drawn pixel is red whichever row it came from.
    ASSERT_TRUE(dib.Create(2, 2, 24, rows, false));
    // A triangle over the lower left half of the picture's square.
    const os::Point triangle[3] = {{0, 0}, {100, 100}, {0, 100}};
    // A degenerate clip shows nothing.
    DrAaRenderer::Engine().TransformImage(dib, 0, 0, 100, 100, triangle, 2);
    // Two points must not count as having no clip, which would paint the whole rectangle.
    EXPECT_EQ(canvas.Raw(10, 80), os::testing::Canvas::Bgrx(0xFFFFFF));
    DrAaRenderer::Engine().TransformImage(dib, 0, 0, 100, 100, triangle, 3);
    EXPECT_EQ(canvas.Raw(10, 80), os::testing::Canvas::Bgrx(0x0000FF));
    // The triangle holds the points with y at least x: (10, 80) is inside, (80, 10) outside.
    EXPECT_EQ(canvas.Raw(80, 10), os::testing::Canvas::Bgrx(0xFFFFFF));
    // A clip reaching past the rectangle draws only inside the rectangle.
    const os::Point wide[4] = {{-50, 20}, {150, 20}, {150, 40}, {-50, 40}};
    DrAaRenderer::Engine().TransformImage(dib, 60, 0, 100, 100, wide, 4);
    // This pixel lay outside the triangle, so its red comes from the last call. (50, 30) is inside
    // the wide clip but left of the rectangle's edge at x = 60.
    EXPECT_EQ(canvas.Raw(80, 30), os::testing::Canvas::Bgrx(0x0000FF));
    EXPECT_EQ(canvas.Raw(50, 30), os::testing::Canvas::Bgrx(0xFFFFFF));
}
