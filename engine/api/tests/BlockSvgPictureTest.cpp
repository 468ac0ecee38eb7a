// The SVG picture of a block as a user sees it: one block with every kind of
// filled shape, a wide and a thin line, a picture and a window-font text,
// exported as SVG in both render modes, the text checked for its elements
// and the SVG, rendered by QtSvg, compared with the raster picture.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "CreateTestSupport.h"
#include "PictureTestSupport.h"
#include "database/entity/DrEntPropIds.h"
#include "database/styles/DrDbTextStyleTable.h"

namespace {

constexpr int kWidth = 400, kHeight = 300;  // 2 pixels per unit over 200 x 150
constexpr double kCapHeight = 5.0;           // of the window-font text, in units
// DejaVu Sans: cap height 1493 of 2048 font units per em.
constexpr double kDejaVuCapPerEm = 1493.0 / 2048.0;

class BlockSvgPicture : public DrawingWindowTest {
protected:
    void SetUp() override {
        DrawingWindowTest::SetUp();
        ClearPendingVertices();
        BuildGallery();
    }
    void TearDown() override {
        ClearPendingVertices();
        DrawingWindowTest::TearDown();
    }

    static void Colour(DrHandle e, uint32_t rgb) { ASSERT_EQ(drPropPutInt(e, kEntPropColorRgb, int32_t(rgb)), 1); }
    static void Fill(DrHandle e, uint32_t rgb) {
        ASSERT_EQ(drPropPutInt(e, kEntPropFillColorRgb, int32_t(rgb)), 1);
    }

    void BuildGallery() {
        DrHandle circle = drBlockAddCircle(model, 25, 120, 15, 1);
        Colour(circle, 0x0000FF);
        Fill(circle, 0x0000FF);

        drPlineAddVer(nullptr, DR_VERTEX_CLEAR, 0, 0);
        drPlineAddVer(nullptr, nullptr, 55, 105);
        drPlineAddVer(nullptr, nullptr, 95, 105);
        drPlineAddVer(nullptr, nullptr, 75, 140);
        DrHandle pline = drBlockAddPolyline(model, 0, 1, 1);
        ASSERT_NE(pline, nullptr);
        Colour(pline, 0x00FF00);
        Fill(pline, 0x00FF00);

        DrHandle face = drBlockAddFace4(model, 0, 105, 105, 0, 140, 105, 0, 140, 140, 0, 105, 140, 0);
        ASSERT_NE(face, nullptr);
        Colour(face, 0xFF0000);
        Fill(face, 0xFF0000);
        ASSERT_EQ(drPropPutBool(face, kEntPropFilled, 1), 1);
        drEntUpdate(face);

        DrHandle rect = drBlockAddRect(model, 172, 122, 30, 30, 0, 1);
        Colour(rect, 0xFF00FF);
        Fill(rect, 0xFF00FF);

        DrHandle hatch = drBlockAddHatch(model, nullptr, u"SOLID", 1, 0);
        ASSERT_NE(hatch, nullptr);
        ASSERT_EQ(drHatchBoundStart(hatch), 1);
        for (const auto& p : {std::pair{10.0, 55.0}, {40.0, 55.0}, {40.0, 85.0}, {10.0, 85.0}})
            drHatchBoundPoint(hatch, p.first, p.second);
        drHatchBoundEndLoop(hatch);
        ASSERT_EQ(drHatchBoundEnd(hatch), 1);
        Colour(hatch, 0x00FFFF);
        Fill(hatch, 0x00FFFF);

        dim = drBlockAddDimHor(model, 55, 60, 100, 60, 80, nullptr);
        ASSERT_NE(dim, nullptr);
        Colour(dim, 0x00C0FF);

        DrHandle code = drBlockAddBarcode(model, 0, 115, 55, 70, 30, u"12345");
        ASSERT_NE(code, nullptr);
        Colour(code, 0xC0C0C0);
        Fill(code, 0xC0C0C0);

        std::vector<uint8_t> pixels(size_t(4 * 3) * 4);
        for (size_t i = 0; i < pixels.size(); i += 3) {
            pixels[i] = 0x20;      // blue
            pixels[i + 1] = 0x80;  // green
            pixels[i + 2] = 0xF0;  // red
        }
        DrHandle image = drDrwAddImage2(drawing.get(), u"Swatch", 4, 4, 24, pixels.data(), 0);
        ASSERT_NE(image, nullptr);
        ASSERT_NE(drBlockAddImageRef(model, image, 10, 10, 40, 30, 0), nullptr);

        DrHandle wide = drBlockAddLine(model, 60, 20, 190, 20);
        Colour(wide, 0xFFFFFF);
        drPropPutInt(wide, kEntPropWidth, 1000);  // 1 mm
        DrHandle thin = drBlockAddLine(model, 60, 35, 190, 35);
        Colour(thin, 0xFFFFFF);
        drPropPutInt(thin, kEntPropWidth, 0);  // a hairline

        auto* sans = static_cast<DrDbTableRecord*>(drDrwAddTextStyle(drawing.get(), u"Sans", u"DejaVu Sans", 1));
        ASSERT_NE(sans, nullptr);
        drawing->GetTextStyleTable()->SetCurrentRecord(sans);
        text = drBlockAddTextWin2(model, u"Hx", 60, 42, 0, kCapHeight, 1, 0);
        ASSERT_NE(text, nullptr);
        Colour(text, 0xFFFFFF);
    }

    QImage Raster() { return ToImage(Rasterize(model, {0, 0, 200, 150}, 2)); }
    std::string Svg(int32_t renderMode) { return SvgText(model, {0, 0, 200, 150}, kWidth, kHeight, renderMode); }

    DrHandle dim = nullptr;
    DrHandle text = nullptr;
};

QImage Rendered(const std::string& svg) { return RenderSvg(svg, kWidth, kHeight); }

// Pictures to look at, kept when FERRO_SVG_PICTURES names a folder.
void Keep(const QImage& picture, const char* name) { KeepPicture(picture, "FERRO_SVG_PICTURES", name); }

// The share of the region's pixels that are not black.
double LitShare(const QImage& picture, QRect region) {
    int lit = 0;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x) lit += Distance(picture.pixel(x, y), qRgb(0, 0, 0)) > 60;
    return double(lit) / (region.width() * region.height());
}

// The bounds of the region's bright pixels.
QRect LitBox(const QImage& picture, QRect region) {
    QRect box;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            if (Distance(picture.pixel(x, y), qRgb(0, 0, 0)) > 128) box |= QRect(x, y, 1, 1);
    return box;
}

}  // namespace

TEST_F(BlockSvgPicture, TheElementsCarryTheFillsWidthsBackgroundAndFontSize) {
    for (int mode : {0, 10}) {
        SCOPED_TRACE(mode);
        const std::string svg = Svg(mode);
        ASSERT_FALSE(svg.empty());
        // The window's background first, so white lines show on any page.
        const size_t body = svg.find(">\n\t") + 2;
        const std::string background = "\t<rect x=\"0\" y=\"0\" width=\"400\" height=\"300\" fill=\"rgb(0,0,0)\" />\n";
        EXPECT_EQ(svg.compare(body, background.size(), background), 0) << svg.substr(body, 80);
        // Circle, polyline, face, rectangle, hatch, the two arrowheads and
        // the barcode's bars are filled paths in their fill colours.
        for (const char* fill : {"rgb(255,0,0)", "rgb(0,255,0)", "rgb(0,0,255)", "rgb(255,0,255)", "rgb(255,255,0)",
                                 "rgb(192,192,192)"})
            EXPECT_GE(Occurrences(svg, std::string("fill-rule=\"evenodd\" fill=\"") + fill + "\""), 1) << fill;
        EXPECT_EQ(Occurrences(svg, "fill-rule=\"evenodd\" fill=\"rgb(255,192,0)\""), 2);
        EXPECT_EQ(Occurrences(svg, "<image "), 1);
        // 1 mm at the drawing's 0.2 mm per pixel is 5 pixels; the hairline
        // keeps the thinnest stroke.
        EXPECT_EQ(Occurrences(svg, "points=\"120,260 380,260 \" fill=\"none\" stroke-width=\"5\" stroke=\"rgb(255,255,255)\""),
                  1);
        EXPECT_EQ(Occurrences(svg, "points=\"120,230 380,230 \" fill=\"none\" stroke-width=\"0.5\" stroke=\"rgb(255,255,255)\""),
                  1);
        // The text's em size, from its cap height of 10 pixels.
        std::smatch size;
        ASSERT_TRUE(std::regex_search(svg, size, std::regex("font-family=\"DejaVu Sans\" font-size=\"([0-9.]+)px\"")));
        EXPECT_NEAR(std::stod(size[1]), 2 * kCapHeight / kDejaVuCapPerEm, 1.0);
    }
}

TEST_F(BlockSvgPicture, TheRenderedSvgShowsWhatTheRasterShows) {
    const QImage raster = Raster();
    Keep(raster, "raster.png");
    struct Sample {
        const char* what;
        QPoint at;
        QRgb colour;
    };
    const Sample samples[] = {
        {"background", {10, 10}, qRgb(0, 0, 0)},        {"circle", {50, 60}, qRgb(255, 0, 0)},
        {"polyline", {150, 68}, qRgb(0, 255, 0)},       {"face", {245, 55}, qRgb(0, 0, 255)},
        {"rectangle", {344, 56}, qRgb(255, 0, 255)},    {"hatch", {50, 160}, qRgb(255, 255, 0)},
        {"picture", {60, 250}, qRgb(0xF0, 0x80, 0x20)}, {"wide line", {250, 260}, qRgb(255, 255, 255)},
    };
    const QRect barcode(172, 162, 116, 40), label(116, 196, 30, 24);
    const QRect letters = LitBox(raster, label);
    ASSERT_GE(letters.height(), 9);  // the cap height of 10 pixels
    for (const Sample& s : samples) EXPECT_LE(Distance(raster.pixel(s.at), s.colour), 8) << s.what;
    for (int mode : {0, 10}) {
        SCOPED_TRACE(mode);
        const QImage svg = Rendered(Svg(mode));
        Keep(svg, mode == 0 ? "svg-mode0.png" : "svg-mode10.png");
        for (const Sample& s : samples) EXPECT_LE(Distance(svg.pixel(s.at), s.colour), 8) << s.what;
        // In render mode 10 the bars carry the thin outline of every path.
        EXPECT_NEAR(LitShare(svg, barcode), LitShare(raster, barcode), mode == 0 ? 0.03 : 0.15);
        const QRect drawn = LitBox(svg, label);
        EXPECT_LE(std::abs(drawn.top() - letters.top()), 1);
        EXPECT_LE(std::abs(drawn.bottom() - letters.bottom()), 1);
        EXPECT_LE(std::abs(drawn.left() - letters.left()), 1);
        EXPECT_LE(std::abs(drawn.right() - letters.right()), 2);
    }
}
