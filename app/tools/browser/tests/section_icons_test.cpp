// The family icons: the outline stroked into the DIB section's own bytes
// (background, stroke colour, orientation), the three image lists with their
// representative sections, and a sheet of all 49 icons saved as
// browser-icons.png in the test build folder for people to look at.
#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>
#include <cstring>
#include <utility>

#include "core/headless.h"
#include "core/os.h"
#include "core/surface.h"
#include "gdi/gdi.h"
#include "tools/browser/SectionIcons.h"
#include "tools/browser/SectionModel.h"

namespace {

SectionModel FittedLoad(int standard, int family, int section) {
    SectionModel m;
    m.standardCode = standard;
    m.familyIndex = family;
    m.sectionIndex = section;
    m.fitToIconBox = true;
    m.LoadFamily();
    return m;
}

// The bytes of a picture as it shows, row 0 at the top.
struct Icon {
    std::shared_ptr<os::Surface> surface;
    const std::uint8_t* At(int x, int y) const { return surface->Row(y) + 4 * x; }
    bool Background(int x, int y) const {
        const std::uint8_t* p = At(x, y);
        return p[0] == 255 && p[1] == 255 && p[2] == 240;
    }
};

Icon Render(SectionModel& m) {
    const os::HBITMAP bitmap = m.RenderOutlineBitmap();
    EXPECT_TRUE(bitmap);
    Icon icon{os::GetBitmapSurface(bitmap)};
    os::DeleteObject(bitmap);  // the surface lives on with the test's reference
    return icon;
}

// Horizontal span of the outline's pixels in rows [from, to).
int Span(const Icon& icon, int from, int to) {
    int left = 68, right = -1;
    for (int y = from; y < to; ++y)
        for (int x = 0; x < 68; ++x)
            if (!icon.Background(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return right < 0 ? 0 : right - left + 1;
}

TEST(SectionIcons, TheOutlineIsStrokedInItsColourOverTheClearedBottomUpBitmap) {
    os::headless::Session session;
    SectionModel tee = FittedLoad(0, 7, 0);
    const Icon icon = Render(tee);
    ASSERT_TRUE(icon.surface);
    EXPECT_EQ(icon.surface->Width(), 68);
    EXPECT_EQ(icon.surface->Height(), 68);
    EXPECT_TRUE(icon.surface->BottomUp());
    EXPECT_EQ(icon.surface->Stride(), 272);
    int stroked = 0;
    for (int y = 0; y < 68; ++y)
        for (int x = 0; x < 68; ++x) {
            const std::uint8_t* p = icon.At(x, y);
            EXPECT_EQ(p[3], 255);
            if (icon.Background(x, y)) continue;
            ++stroked;
            // Every drawn pixel lies between the background and the line colour
            // (red 255, green 20, blue 147), by one coverage in all channels.
            const double a = (255.0 - p[1]) / 235.0;
            EXPECT_NEAR(p[2], 240 + 15 * a, 2.5) << x << "," << y;
            EXPECT_NEAR(p[0], 255 - 108 * a, 2.5) << x << "," << y;
        }
    EXPECT_GT(stroked, 150);
    for (int i = 0; i < 68; ++i) {
        EXPECT_TRUE(icon.Background(i, 0) && icon.Background(i, 67) && icon.Background(0, i) && icon.Background(67, i));
    }
    // The tee shows its flange at the top and its stem below it.
    EXPECT_GT(Span(icon, 0, 20), 40);
    EXPECT_LT(Span(icon, 48, 68), 15);
    const std::uint8_t* fullyCovered = nullptr;
    for (int y = 0; y < 68 && !fullyCovered; ++y)
        for (int x = 0; x < 68; ++x)
            if (icon.At(x, y)[1] < 60) fullyCovered = icon.At(x, y);
    ASSERT_NE(fullyCovered, nullptr);
    EXPECT_GE(fullyCovered[2], 250);
    EXPECT_LE(fullyCovered[0], 175);
}

TEST(SectionIcons, ASectionWithoutAnOutlineShowsTheBackgroundOnly) {
    os::headless::Session session;
    SectionModel m = FittedLoad(0, 0, 0);
    m.symbolValues[kSymbolD] = m.symbolValues[kSymbolTft] = 0;
    m.BuildOutline();
    m.ExpandOutline();
    const Icon icon = Render(m);
    for (int y = 0; y < 68; ++y)
        for (int x = 0; x < 68; ++x) ASSERT_TRUE(icon.Background(x, y)) << x << "," << y;
}

TEST(SectionIcons, ABitmapThatCannotBeMadeGivesNoIcon) {
    os::headless::Session session;
    SectionModel m = FittedLoad(0, 0, 0);
    for (const auto& [width, height] : {std::pair{0, 68}, {68, -68}, {1 << 20, 1 << 20}}) {
        m.iconWidth = width;
        m.iconHeight = height;
        EXPECT_EQ(m.RenderOutlineBitmap(), nullptr) << width << " x " << height;
    }
}

bool SamePicture(os::HIMAGELIST list, int index, SectionModel& m) {
    const std::shared_ptr<os::Surface> listed = os::ui::ImageListPicture(list, index, nullptr);
    const Icon rendered = Render(m);
    if (!listed || !rendered.surface) return false;
    for (int y = 0; y < 68; ++y)
        for (int x = 0; x < 68; ++x)
            if (listed->Get(x, y) != rendered.surface->Get(x, y)) return false;
    return true;
}

TEST(SectionIcons, EveryCatalogueGetsOneIconPerFamily) {
    os::headless::Session session;
    SectionModel model;
    const SectionIconLists lists = BuildSectionIconLists(model);
    EXPECT_EQ(os::ImageList_GetImageCount(lists[0]), 14);
    EXPECT_EQ(os::ImageList_GetImageCount(lists[1]), 14);
    EXPECT_EQ(os::ImageList_GetImageCount(lists[2]), 21);
    EXPECT_TRUE(model.fitToIconBox);
    EXPECT_EQ(model.standardCode, 33);
    EXPECT_EQ(model.familyIndex, 20);
    EXPECT_EQ(model.sectionIndex, 0);

    const struct {
        int list, standard, family, section;
        const char* designation;
    } shown[] = {{0, 0, 0, 4, "W40X655"},      {0, 0, 1, 5, "M10X9"},      {0, 0, 13, 0, "Pipe26STD"},
                 {1, 36, 0, 4, "W1000X976"},   {1, 36, 1, 5, "M250X13.4"}, {2, 33, 0, 4, "W1000x883"},
                 {2, 33, 4, 0, "WWF2000x732"}, {2, 33, 20, 0, "HA406x13"}};
    for (const auto& s : shown) {
        SectionModel m = FittedLoad(s.standard, s.family, s.section);
        EXPECT_EQ(m.designations[static_cast<std::size_t>(s.section)], s.designation);
        EXPECT_TRUE(SamePicture(lists[static_cast<std::size_t>(s.list)], s.family, m)) << s.designation;
    }

    // A second build makes new lists.
    const SectionIconLists again = BuildSectionIconLists(model);
    for (int i = 0; i < kSectionIconListCount; ++i)
        EXPECT_NE(again[static_cast<std::size_t>(i)], lists[static_cast<std::size_t>(i)]);

    QImage sheet(21 * 70, 3 * 70, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    for (int i = 0; i < kSectionIconListCount; ++i)
        for (int j = 0; j < os::ImageList_GetImageCount(lists[static_cast<std::size_t>(i)]); ++j) {
            const auto picture = os::ui::ImageListPicture(lists[static_cast<std::size_t>(i)], j, nullptr);
            for (int y = 0; y < 68; ++y)
                for (int x = 0; x < 68; ++x)
                    sheet.setPixel(j * 70 + 1 + x, i * 70 + 1 + y, 0xFF000000 | picture->Get(x, y));
        }
    EXPECT_TRUE(sheet.save(FERRO_BROWSER_PICTURE_DIR "/browser-icons.png"));
}

}  // namespace
