// The sample drawings on a CAD window made with drCreateWindow in a
// headless host, read back by walking the block and reading properties. The
// exported picture is saved, smaller, as engine_sample.png beside the test
// program for people to look at.
#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "DraftelCore.h"
#include "core/headless.h"
#include "graphics/samples/EngineSamples.h"
#include "graphics/samples/SampleFolders.h"
#include "graphics/svg/PictureImport.h"
#include "graphics/testing/CadWindowHost.h"
#include "sys/tests/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// The per-user data folder of the tests, set before anything reads it.
const bool g_dataHome = [] {
    static const os::testing::TempFolder home;
    if (!home.path().empty()) setenv("XDG_DATA_HOME", home.path().c_str(), 1);
    return true;
}();

constexpr double kPi = std::numbers::pi;
// Entity kinds (DR_PROP_ENT_TYPE).
constexpr int kLine = 101, kCircle = 103, kText = 110, kShape = 160;

constexpr std::uint32_t Rgb(int r, int g, int b) { return std::uint32_t(r | g << 8 | b << 16); }

class EngineSamplesTest : public ::testing::Test, protected CadWindowHost {
protected:
    void SetUp() override {
        Open(u"SamplesHost", 800, 600);
        SampleFolders().program = SAMPLES_PROGRAM_FOLDER;
        SampleFolders().data = PictureDataFolder();
        fs::remove_all(SampleFolders().data);
    }
    void TearDown() override { Close(); }

    DrHandle Block() const { return drPropGetHandle(window, DR_PROP_WND_BLOCK); }
    std::vector<DrHandle> Entities(int kind = 0) const {
        std::vector<DrHandle> out;
        for (DrHandle e = drBlockGetFirstEnt(Block()); e; e = drBlockGetNextEnt(Block(), e))
            if (!drPropGetBool(e, DR_PROP_ENT_ERASED) && (kind == 0 || drPropGetInt(e, DR_PROP_ENT_TYPE) == kind))
                out.push_back(e);
        return out;
    }
    std::u16string Str(DrHandle h, int id) const { return drPropGetStr(h, id); }
    // Records of a table whose name is `name`.
    int Records(int table, const std::u16string& name) const {
        int n = 0;
        for (DrHandle r = drDrwGetFirstObject(drawing, table); r; r = drDrwGetNextObject(drawing, r))
            n += Str(r, DR_PROP_REC_NAME) == name;
        return n;
    }

    os::headless::Session session;
};

TEST_F(EngineSamplesTest, AreaSamplesLabelTheirShapeWithItsAreaAtThePerimeterCentre) {
    const struct {
        std::function<void(DrHandle)> draw;
        const char16_t* label;
        double x, y;
        std::uint32_t colour;
    } cases[] = {{DrawSampleShapeWithHoles, u"A=6.4", 50, 50, Rgb(13, 79, 139)},
                 {DrawSamplePolygonArea, u"A=147.73", -0.0015, 272.3999, Rgb(23, 64, 56)}};
    for (const auto& c : cases) {
        drBlockAddLine(Block(), 0, 0, 1, 1);  // cleared by the sample
        c.draw(window);
        ASSERT_EQ(Entities().size(), 2u) << std::string(c.label, c.label + 5);
        ASSERT_EQ(Entities(kShape).size(), 1u);
        DrHandle shape = Entities(kShape)[0];
        EXPECT_TRUE(drPropGetBool(shape, DR_PROP_FILLED));
        EXPECT_EQ(std::uint32_t(drPropGetInt(shape, DR_PROP_FCOLOR_RGB)), Rgb(0, 255, 255));
        const auto texts = Entities(kText);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(Str(texts[0], DR_PROP_TEXT_STRING), c.label);
        EXPECT_NEAR(drPropGetFloat(texts[0], DR_PROP_TEXT_X), c.x, 1e-4);
        EXPECT_NEAR(drPropGetFloat(texts[0], DR_PROP_TEXT_Y), c.y, 1e-4);
        EXPECT_EQ(std::uint32_t(drPropGetInt(texts[0], DR_PROP_COLOR_RGB)), c.colour);
    }
}

TEST_F(EngineSamplesTest, AreaKeepsItsSignAndItsLabelShowsIt) {
    const double x[] = {10, 10, 90, 90}, y[] = {10, 90, 90, 10};
    const double rx[] = {90, 90, 10, 10}, ry[] = {10, 90, 90, 10};
    EXPECT_DOUBLE_EQ(OutlineArea(x, y, 4), 6400);
    EXPECT_DOUBLE_EQ(OutlineArea(rx, ry, 4), -6400);
    EXPECT_EQ(OutlineArea(x, y, 2), 0);
    EXPECT_EQ(AreaLabel(-147730.4), u"A=-147.73");
    EXPECT_EQ(AreaLabel(2000), u"A=2.0");
}

// Where the transform sample puts a point of its shapes.
struct Transformed {
    double x, y;
};
Transformed Transform(double x, double y) {
    y = 200 - y;  // mirrored about y = 100
    x += 72;
    const double t = -0.6108652381980153, dx = x - 101, dy = y - 120;
    const double rx = dx * std::cos(t) - dy * std::sin(t), ry = dx * std::sin(t) + dy * std::cos(t);
    return {101 + 1.4 * rx, 120 + 1.4 * ry};
}

TEST_F(EngineSamplesTest, EngineSampleMakesItsRecordsOnceAndTransformsOnlyTheShapes) {
    DrawEngineSample(window);
    for (const char16_t* layer : {u"FXLayer", u"Isolines", u"Circles", u"Tangent Lines"})
        EXPECT_EQ(Records(1, layer), 1) << std::u16string(layer).size();
    for (const char16_t* style : {u"DimenTxtRZT", u"CourierNewTxtRZT", u"New Style TNR", u"Labels"})
        EXPECT_EQ(Records(3, style), 1);
    for (const char16_t* filling : {u"Hatch 10", u"Hatch 20", u"Hatch 1", u"Hatch 100"})
        EXPECT_EQ(Records(9, filling), 1);
    // The two pictures, loaded from the program folder (the engine names
    // an unnamed image after its file).
    std::vector<int> widths;
    for (DrHandle r = drDrwGetFirstObject(drawing, 6); r; r = drDrwGetNextObject(drawing, r))
        widths.push_back(drPropGetInt(r, DR_PROP_IMAGE_WIDTH));
    EXPECT_EQ(widths, (std::vector<int>{240, 64}));
    EXPECT_EQ(Str(drPropGetHandle(drawing, DR_PROP_DRW_DIM_STYLE), DR_PROP_REC_NAME), u"CourierNewDimenRZT");
    DrHandle style = drDrwGetObjectByName(drawing, 3, u"DimenTxtRZT");
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(Str(style, 4175), u"dim");

    // The transform sample's circles (radii 2, 3, 4 at (35, 78)) stand
    // mirrored, moved, rotated and scaled; its axis line did not move.
    const Transformed centre = Transform(35, 78);
    int moved = 0;
    for (DrHandle c : Entities(kCircle))
        if (std::abs(drPropGetFloat(c, DR_PROP_CIRCLE_X) - centre.x) < 1e-6 &&
            std::abs(drPropGetFloat(c, DR_PROP_CIRCLE_Y) - centre.y) < 1e-6) {
            ++moved;
            const double r = drPropGetFloat(c, DR_PROP_CIRCLE_RADIUS) / 1.4;
            EXPECT_NEAR(r, std::round(r), 1e-9);
        }
    EXPECT_EQ(moved, 3);
    const Transformed start = Transform(6, 73), end = Transform(16, 75);
    int lines = 0, axis = 0;
    for (DrHandle l : Entities(kLine)) {
        const double x1 = drPropGetFloat(l, DR_PROP_LINE_X1), y1 = drPropGetFloat(l, DR_PROP_LINE_Y1);
        const double x2 = drPropGetFloat(l, DR_PROP_LINE_X2), y2 = drPropGetFloat(l, DR_PROP_LINE_Y2);
        lines += std::hypot(x1 - start.x, y1 - start.y) < 1e-6 && std::hypot(x2 - end.x, y2 - end.y) < 1e-6;
        axis += x1 == 50 && y1 == 100 && x2 == 100 && y2 == 100;
    }
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(axis, 1);
    // Its six dimensions stay where they were drawn, left of x 45 and below
    // y 90 (transformed they would stand right of x 75).
    for (const char16_t* text : {u"Hor:L=<>", u"Ver0:<>", u"Ali2:<>", u"R2:R=<>", u"D2:D=<>", u"Ang:<>"}) {
        int inPlace = 0;
        for (DrHandle e : Entities())
            inPlace += Str(e, DR_PROP_DIM_TEXT) == text && drPropGetFloat(e, DR_PROP_XMAX) < 45 &&
                       drPropGetFloat(e, DR_PROP_YMAX) < 90 && drPropGetFloat(e, DR_PROP_YMIN) > 55;
        EXPECT_EQ(inPlace, 1) << std::u16string(text).size();
    }
    // A second run adds none of the records made only when missing.
    DrawEngineSample(window);
    for (const char16_t* layer : {u"FXLayer", u"Circles", u"Tangent Lines"}) EXPECT_EQ(Records(1, layer), 1);
    for (const char16_t* filling : {u"Hatch 10", u"Hatch 20", u"Hatch 1", u"Hatch 100"})
        EXPECT_EQ(Records(9, filling), 1);
}

// The packed bitmap of one text drawn with a text style of that font.
std::vector<std::uint8_t> TextPicture(DrHandle drawing, const char16_t* font) {
    DrHandle block = drPropGetHandle(drawing, DR_PROP_DRW_MODEL_SPACE);
    drBlockClear(block, nullptr);
    drPropPutHandle(drawing, DR_PROP_DRW_TEXT_STYLE, drDrwAddTextStyle(drawing, font, font, 0));
    drBlockAddText2(block, u"Hamburgefonts 90%%d", 0, 0, 0, 8, 1, 0, 0);
    drBlockUpdate(block, 1, nullptr);
    std::vector<std::uint8_t> bytes(size_t(drBlockRasterizeMem(block, nullptr, -1, -3, 100, 10, 400, 0)));
    drBlockRasterizeMem(block, bytes.data(), -1, -3, 100, 10, 400, 0);
    return bytes;
}

TEST_F(EngineSamplesTest, StrokeFontsOfTheTextStylesAreInTheEnginesFontsFolder) {
    const std::u16string folder = drPropGetStr(nullptr, DR_PROP_FONTS_FOLDER);
    for (const char* font : {"dim", "italic", "scripts", "timesou", "gothicg", "GothicE_RegRZT", "SansSerif_RegRZT"})
        EXPECT_TRUE(fs::exists(fs::path(folder) / (std::string(font) + ".drf"))) << font;
    // A font the engine does not find is drawn with the fallback, simplex;
    // "dim" has simplex's strokes, the others their own.
    const auto simplex = TextPicture(drawing, u"simplex");
    ASSERT_FALSE(simplex.empty());
    EXPECT_EQ(TextPicture(drawing, u"no such font"), simplex);
    for (const char16_t* font : {u"italic", u"scripts", u"timesou", u"gothicg", u"GothicE_RegRZT", u"SansSerif_RegRZT"})
        EXPECT_NE(TextPicture(drawing, font), simplex) << std::u16string(font).size();
}

TEST_F(EngineSamplesTest, ExportWritesThePngThreeTimesTheSvgSize) {
    fs::create_directories(SampleFolders().data);
    testing::internal::CaptureStdout();
    ExportEngineSampleSvg(window);
    const std::string out = testing::internal::GetCapturedStdout();
    int w = 0, h = 0;
    ASSERT_EQ(std::sscanf(out.c_str(), "rasterizing image %d x %d", &w, &h), 2) << out;
    EXPECT_NE(out.find("writing svg.png\n"), std::string::npos);
    const fs::path svg = fs::path(SampleFolders().data) / "SVG_Saved" / "Do3161_Sample_RZT19012021_SVG_V0.svg";
    EXPECT_TRUE(fs::exists(svg));
    QImageReader::setAllocationLimit(512);  // the picture is 6000 pixels wide
    QImage png(QString::fromStdString(SavedPngPath()));
    ASSERT_FALSE(png.isNull());
    EXPECT_EQ(png.width(), 3 * w);
    EXPECT_EQ(png.height(), 3 * h);
    // A smaller copy for people to look at.
    png.scaledToWidth(1200, Qt::SmoothTransformation)
        .save(QString::fromStdString((fs::path(SAMPLES_PICTURES) / "engine_sample.png").string()));
}

TEST_F(EngineSamplesTest, KeptSvgTextIsTakenWholeOrNotAtAll) {
    DrHandle layout = drPropGetHandle(drawing, DR_PROP_DRW_MODEL_SPACE);
    drBlockAddCircle(layout, 0, 0, 10, 0);
    drBlockUpdate(layout, 1, nullptr);
    ASSERT_GT(drBlockRasterizeKWRenM(layout, "", -11, -11, 11, 11, 200, 0, 10, 1, 1.0), 0);
    const std::size_t bytes = std::size_t(drBlockGetSVGText(nullptr));
    testing::internal::CaptureStdout();
    EXPECT_EQ(TakeSvgText(bytes - 1), nullptr);  // one byte short of its NUL
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Could not open SVG image.\n");
    auto text = TakeSvgText(bytes);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::strlen(text.get()), bytes - 1);
    EXPECT_NE(std::strstr(text.get(), "</svg>"), nullptr);
    // Taken: nothing is kept any more.
    testing::internal::CaptureStdout();
    EXPECT_EQ(TakeSvgText(bytes), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Could not open SVG image.\n");
}

TEST_F(EngineSamplesTest, ExportOfAnEmptyLayoutWritesNothing) {
    // The window shows a block of its own, so the sample leaves the
    // drawing's layout (its first block) empty.
    fs::create_directories(SampleFolders().data);
    ASSERT_EQ(drWndSetBlock(window, drDrwAddBlock(drawing, u"Other", 0, 0)), 1);
    DrHandle layout = drPropGetHandle(drawing, DR_PROP_DRW_MODEL_SPACE);
    testing::internal::CaptureStdout();
    ExportEngineSampleSvg(window);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(drPropGetFloat(layout, DR_PROP_BLOCK_XMAX) - drPropGetFloat(layout, DR_PROP_BLOCK_XMIN), 0);
    EXPECT_EQ(out, "");
    EXPECT_TRUE(fs::is_empty(SampleFolders().data));
}

}  // namespace
