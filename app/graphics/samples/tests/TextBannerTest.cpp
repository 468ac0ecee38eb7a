// The text banners: the plotting steps they take, their files and their
// pixels. The pictures are saved beside the test program for people to look
// at (banner_text.png, banner_list.png).
#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/headless.h"
#include "core/surface.h"
#include "gdi/gdi.h"
#include "graphics/samples/SampleFolders.h"
#include "graphics/samples/TextBanner.h"
#include "graphics/svg/PictureImport.h"
#include "plot/plot.h"

namespace {

namespace fs = std::filesystem;

// Packs the colour as 0x00BBGGRR, the order BannerItem and BannerItemList use; each part must lie
// in 0 to 255. Rgb(200, 0, 100) gives 0x006400C8.
constexpr std::uint32_t Rgb(int r, int g, int b) { return std::uint32_t(r | g << 8 | b << 16); }

// The list the shell fills for the design information window.
BannerItemList ShellList() {
    BannerItemList list;
    list.count = 5;
    // Red is the low byte here, so this page reads back from a bitmap surface as 0xF0F8FF.
    list.background = 0x00FFF8F0;
    const struct {
        const char* text;
        std::uint32_t colour;
        double x, y;
    } items[] = {{"$\\overline{x} = \\frac{1}{n} \\sum_{i=1}^n x_i$", Rgb(200, 0, 100), 25, 60},
                 {"$\\cos \\phi = \\frac{x}{\\sqrt{x^2 + y^2}}$", Rgb(0, 100, 100), 25, 240},
                 {"$\\lim_{x \\to \\infty} (1 + \\frac{1}{x})^x = e$", Rgb(10, 0, 240), 25, 420},
                 {"$\\int \\frac{dx}{\\sqrt{1+x^2}} = {\\rm arsinh} x + C$", Rgb(200, 150, 0), 50, 600},
                 {"$\\overline{P_1P_2} = \\sqrt{(x_2-x_1)^2 + (y_2-y_1)^2}$", Rgb(0, 150, 100), 25, 780}};
    for (const auto& i : items) list.items.push_back({i.text, i.colour, 40, i.x, i.y});
    return list;
}

// Stands in for RasterizeSvg through BannerRasterizerHook(). It leaves width and height untouched,
// so a caller must test the pointer before using either.
std::uint8_t* FailingRasterizer(char*, int*, int*, float) { return nullptr; }

// Records every plotting step in `steps` while a test runs. The data folder, the step observer and
// the rasteriser hook are shared by the whole process, so SetUp sets the first two and TearDown
// puts the hook back.
class TextBannerTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::path(::testing::TempDir()) / "samples_banner";
        fs::create_directories(folder);
        SampleFolders().data = folder.string();
        plot::SetStepObserver([this](const plot::Step& s) { steps.push_back(s); });
    }
    void TearDown() override {
        // The observer holds this fixture's address, so it must be gone before the fixture is
        // destroyed.
        plot::SetStepObserver(nullptr);
        BannerRasterizerHook() = &RasterizeSvg;
        fs::remove_all(folder);
    }
    // The steps of one banner, the file name step left out.
    std::vector<plot::Step> StepsOf(os::HBITMAP bitmap) {
        // The banner was already rendered when the argument was evaluated, so its steps are
        // recorded by now and the bitmap itself is no longer needed. A null bitmap is accepted.
        if (bitmap) os::DeleteObject(bitmap);
        std::vector<plot::Step> out;
        for (const auto& s : steps)
            if (s.name != "setfil") out.push_back(s);
        // Without this the next call would return this banner's steps as well.
        steps.clear();
        return out;
    }
    // `nth` counts from 0 and goes down only on a matching name, so Find(all, "height", 1) skips
    // one height step. The pointer aims into `all` and lasts no longer than that vector; it is
    // null when there are too few matches.
    const plot::Step* Find(const std::vector<plot::Step>& all, const std::string& name, int nth = 0) {
        for (const auto& s : all)
            if (s.name == name && nth-- == 0) return &s;
        return nullptr;
    }

    os::headless::Session session;
    fs::path folder;
    std::vector<plot::Step> steps;
};

// Numbers are compared exactly, which suits two runs that compute them the same way.
bool SameSteps(const std::vector<plot::Step>& a, const std::vector<plot::Step>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].name != b[i].name || a[i].text != b[i].text || a[i].numbers != b[i].numbers) return false;
    return true;
}

// Get returns 0x00RRGGBB, so only the opaque alpha byte has to be added for QImage. The bitmap
// stays the caller's to delete.
void SavePicture(os::HBITMAP bitmap, const char* name) {
    auto surface = os::GetBitmapSurface(bitmap);
    QImage image(surface->Width(), surface->Height(), QImage::Format_RGB32);
    for (int y = 0; y < surface->Height(); ++y)
        for (int x = 0; x < surface->Width(); ++x) image.setPixel(x, y, 0xFF000000u | surface->Get(x, y));
    image.save(QString::fromStdString((fs::path(SAMPLES_PICTURES) / name).string()));
}

TEST_F(TextBannerTest, SingleTextAndNullListTakeTheSameSteps) {
    const auto text = StepsOf(RenderTextBannerBitmap("$x^2$"));
    const auto list = StepsOf(RenderBannerBitmap("$x^2$", nullptr));
    EXPECT_TRUE(SameSteps(text, list));
    std::vector<std::string> names;
    for (const auto& s : text) names.push_back(s.name);
    // Height appears twice: once in the common set-up and once just before the message, after the
    // colour is set.
    EXPECT_EQ(names, (std::vector<std::string>{"metafl", "memory", "clear", "disini", "units", "page", "pagfll",
                                               "hwfont", "complx", "height", "color", "texmod", "setrgb", "height",
                                               "messag", "disfin", "copy"}));
    EXPECT_EQ(Find(text, "memory")->numbers, (std::vector<double>{2048000, 1}));
    EXPECT_EQ(Find(text, "page")->numbers, (std::vector<double>{2000, 800}));
    // The page constant is stored as 0x00FBF5EB with red lowest; the plot's colour number has red
    // highest.
    EXPECT_EQ(Find(text, "pagfll")->numbers[0], double(0xEBF5FB));
    EXPECT_EQ(Find(text, "height", 0)->numbers[0], 40);
    EXPECT_EQ(Find(text, "height", 1)->numbers[0], 40);
    const auto& rgb = Find(text, "setrgb")->numbers;
    // The colour travels as float fractions such as 211 / 255, hence the tolerance.
    EXPECT_NEAR(rgb[0] * 255, 211, 1e-3);
    EXPECT_NEAR(rgb[1] * 255, 84, 1e-3);
    EXPECT_EQ(rgb[2], 0);
    EXPECT_EQ(Find(text, "messag")->text, "$x^2$");
    EXPECT_EQ(Find(text, "messag")->numbers, (std::vector<double>{50, 60}));
    EXPECT_EQ(Find(text, "texmod")->text, "on");
    EXPECT_EQ(Find(text, "units")->text, "CM");
}

TEST_F(TextBannerTest, ListItemsAreTruncatedBoundedAndTheTextIgnored) {
    BannerItemList list;
    list.count = 3;  // more than the list holds: only the one item is drawn
    list.background = Rgb(1, 2, 3);
    list.items.push_back({"A", Rgb(10, 20, 30), 39.9, 25.7, 60.2});
    const auto first = StepsOf(RenderBannerBitmap("one", &list));
    const auto second = StepsOf(RenderBannerBitmap("another", &list));
    EXPECT_TRUE(SameSteps(first, second));
    // The set-up height for lists, replaced by the item's 39.9 truncated to 39 before its message.
    EXPECT_EQ(Find(first, "height", 0)->numbers[0], 50);
    EXPECT_EQ(Find(first, "height", 1)->numbers[0], 39);
    EXPECT_EQ(Find(first, "messag")->numbers, (std::vector<double>{25, 60}));
    // This also relies on the page not growing, since each larger page would repeat the message
    // step.
    EXPECT_EQ(Find(first, "messag", 1), nullptr);
    EXPECT_EQ(Find(first, "pagfll")->numbers[0], double(0x010203));
    // Heights and positions beyond the int range are held at its ends.
    list.items[0] = {"A", 0, NAN, -1e300, 1e300};
    const auto huge = StepsOf(RenderBannerBitmap("", &list));
    EXPECT_EQ(Find(huge, "height", 1)->numbers[0], 0);
    EXPECT_EQ(Find(huge, "messag")->numbers, (std::vector<double>{-2147483648.0, 2147483647.0}));
}

TEST_F(TextBannerTest, EmptyListIsThePageColourOnly) {
    BannerItemList list = ShellList();
    // The five items stay in the vector; the count alone keeps them from being drawn.
    list.count = 0;
    os::HBITMAP bitmap = RenderBannerBitmap("Dummy String", &list);
    ASSERT_NE(bitmap, nullptr);
    auto surface = os::GetBitmapSurface(bitmap);
    // 2000 x 800 units become 700 x 280 pixels, 0.35 pixels per unit. The bottom row holds no ink,
    // so the page keeps its first height.
    EXPECT_EQ(surface->Width(), 700);
    EXPECT_EQ(surface->Height(), 280);
    int other = 0;
    for (int y = 0; y < surface->Height(); ++y)
        for (int x = 0; x < surface->Width(); ++x) other += surface->Get(x, y) != 0xF0F8FFu;
    EXPECT_EQ(other, 0);
    os::DeleteObject(bitmap);
}

TEST_F(TextBannerTest, TextBannerShowsTheTextInItsColourOnThePage) {
    os::HBITMAP bitmap = RenderTextBannerBitmap("$\\cos \\phi = \\frac{x}{\\sqrt{x^2 + y^2}}$");
    ASSERT_NE(bitmap, nullptr);
    SavePicture(bitmap, "banner_text.png");
    auto surface = os::GetBitmapSurface(bitmap);
    EXPECT_EQ(surface->Get(0, 0), 0xEBF5FBu);
    // The text's pixels: the formula's strokes in (211, 84, 0), all of them
    // in its line at the top left.
    int ink = 0, outside = 0;
    for (int y = 0; y < surface->Height(); ++y)
        for (int x = 0; x < surface->Width(); ++x) {
            const std::uint32_t c = surface->Get(x, y);
            const int r = int(c >> 16), g = int(c >> 8 & 0xFF), b = int(c & 0xFF);
            // The tolerance of 12 takes in nearly solid stroke pixels; edge pixels blended further
            // toward the page colour count as neither ink nor outside.
            if (std::abs(r - 211) <= 12 && std::abs(g - 84) <= 12 && b <= 12) (x < 400 && y < 60 ? ink : outside)++;
        }
    EXPECT_GT(ink, 80);
    EXPECT_EQ(outside, 0);
    os::DeleteObject(bitmap);
}

TEST_F(TextBannerTest, ShellListDrawsEachFormulaInItsColour) {
    const BannerItemList list = ShellList();
    os::HBITMAP bitmap = RenderBannerBitmap("Dummy String", &list);
    ASSERT_NE(bitmap, nullptr);
    SavePicture(bitmap, "banner_list.png");
    auto surface = os::GetBitmapSurface(bitmap);
    EXPECT_EQ(surface->Get(0, 0), 0xF0F8FFu);
    // Each formula's colour appears in its own band of the 400-pixel-wide
    // left part; the fifth begins at y 780 of the 800-unit page, which grows
    // until it holds that formula whole: its bottom row is the page colour.
    EXPECT_EQ(surface->Width(), 700);
    EXPECT_GT(surface->Height(), 280);
    // The tallest page, 1600 units, is 560 pixels high at 0.35 pixels per unit.
    EXPECT_LE(surface->Height(), 560);
    for (int x = 0; x < surface->Width(); ++x) ASSERT_EQ(surface->Get(x, surface->Height() - 1), 0xF0F8FFu) << x;
    for (size_t i = 0; i < 5; ++i) {
        const std::uint32_t want = list.items[i].colour;
        // Bands are 40 pixels high and start 10 above the item's y: y 240 lies at pixel 84, so its
        // band runs from 74 to 113. Items stand 180 units, or 63 pixels, apart, so the bands do
        // not overlap.
        const int top = int(list.items[i].y * plot::kSvgPixelsPerUnit) - 10;
        int found = 0;
        for (int y = std::max(0, top); y < std::min(surface->Height(), top + 40); ++y)
            for (int x = 0; x < 400; ++x) {
                const std::uint32_t c = surface->Get(x, y);
                // The channels are compared crosswise because the item's colour has red in the low
                // byte and the surface has it in the high one.
                found += int(c >> 16) == int(want & 0xFF) && int(c >> 8 & 0xFF) == int(want >> 8 & 0xFF) &&
                         int(c & 0xFF) == int(want >> 16);
            }
        EXPECT_GT(found, 30) << list.items[i].text;
    }
    os::DeleteObject(bitmap);
}

TEST_F(TextBannerTest, OutputFileIsDeletedFirstAndAFailingRasterizerGivesNull) {
    // Must match the single text's file name in TextBanner.cpp, as only that file is deleted
    // before plotting.
    const fs::path file = folder / "DisSVG_RZT31122020.svg";
    std::FILE* f = std::fopen(file.c_str(), "wb");
    std::fputs("old", f);
    std::fclose(f);
    BannerRasterizerHook() = &FailingRasterizer;
    // Null pixels make Render return before the red and blue exchange and the bitmap's creation.
    EXPECT_EQ(RenderTextBannerBitmap("x"), nullptr);
    EXPECT_FALSE(fs::exists(file));
}

}  // namespace
