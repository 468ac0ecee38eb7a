/*
 * Tests the wrapper that loads the image library at run time, and the picture operations that
 * depend on it: file filters, loading, saving, flips, rotations and rescaling. Whether the library
 * is loaded is state shared by the whole process, so the fixture unloads it before and after each
 * test, and tests that need it load it first. Without it, operations are expected to fail cleanly
 * and the filters to offer bitmaps only. Written files go to a temporary folder.
 */
#include "entities/raster/ImageLibrary.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "entities/raster/CWvDib.h"
#include "sys/tests/temp_folder.h"

namespace {

// Widens each char by itself, which is right only for ASCII names.
std::u16string Wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }

class ImageLibraryTest : public ::testing::Test {
protected:
    void SetUp() override { UnloadImageLibrary(); }
    void TearDown() override { UnloadImageLibrary(); }

    void RequireLibrary() {
        if (!LoadImageLibrary()) GTEST_SKIP() << "libfreeimage3 is not installed";
    }

    // Also sets m_dir, so a test has to call this before it builds other names from that folder.
    std::string TempName(const char* suffix) {
        EXPECT_FALSE(m_temp.path().empty());
        m_dir = m_temp.path().string();
        return m_dir + "/picture" + suffix;
    }

    os::testing::TempFolder m_temp;
    std::string m_dir;
};

// The extension is matched whole and without regard to case: "jpg2" and "tiffxx" are unknown
// although they begin with known ones. A name that is nothing but an extension, such as ".png", is
// unknown too.
TEST_F(ImageLibraryTest, SaveFormatByExtension) {
    struct Case {
        const char16_t* name;
        ImageFileFormat format;
    } cases[] = {
        {u"plan.JPEG", kImageFormatJpeg}, {u"plan.jpg", kImageFormatJpeg}, {u"a.jif", kImageFormatJpeg},
        {u"a.Jpe", kImageFormatJpeg},     {u"plan.png", kImageFormatPng},  {u"plan.GIF", kImageFormatGif},
        {u"x.tif", kImageFormatTiff},     {u"x.tiff", kImageFormatTiff},   {u"x.bmp", kImageFormatBmp},
        {u"plan.jpg2", kImageFormatUnknown}, {u"plan", kImageFormatUnknown}, {u".png", kImageFormatUnknown},
        {u"ab", kImageFormatUnknown},     {u".p", kImageFormatUnknown},    {u"a.tiffxx", kImageFormatUnknown},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ImageSaveFormatFromName(c.name), c.format) << int(c.format);
    }
}

TEST_F(ImageLibraryTest, WithoutTheLibrary) {
    const std::u16string bmpOnly = u"Windows bitmap  (*.bmp)|*.bmp";
    EXPECT_EQ(GetImageOpenFilter(), bmpOnly);
    EXPECT_EQ(GetImageSaveFilter(), bmpOnly);

    CWvDib dib;
    ASSERT_TRUE(dib.Create(4, 4, 24, nullptr, false));
    CWvDib out;
    EXPECT_FALSE(dib.FlipVertical());
    EXPECT_FALSE(dib.FlipHorizontal());
    EXPECT_FALSE(out.Rotate180(dib));
    EXPECT_FALSE(out.Rotate(dib, 1.0));
    EXPECT_FALSE(dib.RotateSelf(0.3));
    // An angle of 0 leaves nothing to turn, so it succeeds even without the library.
    EXPECT_TRUE(dib.RotateSelf(0.0));
    EXPECT_FALSE(out.RescaleWithLibrary(dib, 8, 8, 2));
    EXPECT_FALSE(dib.SaveFileWithLibrary(u"/tmp/never.png"));
    EXPECT_FALSE(out.LoadFileWithLibrary(u"/tmp/never.png"));
    // False means that no library was loaded to begin with.
    EXPECT_FALSE(UnloadImageLibrary());
}

TEST_F(ImageLibraryTest, ALoadLeftToTheFirstUseRunsThereOrIsCancelled) {
    RequireLibrary();
    ASSERT_TRUE(UnloadImageLibrary());
    // RTLD_NOLOAD yields a handle only if the library is already mapped, so asking does not load
    // it. A handle obtained this way adds a reference and must be closed at once, or the library
    // would stay mapped after the unload.
    const auto mapped = [] {
        void* handle = dlopen(kImageLibraryName, RTLD_NOW | RTLD_NOLOAD);
        if (handle) dlclose(handle);
        return handle != nullptr;
    };
    LoadImageLibraryOnUse();
    EXPECT_FALSE(mapped());
    // Asking for the filter is the first use, and it runs the pending load before the text is
    // built.
    EXPECT_NE(std::u16string(GetImageSaveFilter()).find(u"*.png"), std::u16string::npos);
    EXPECT_TRUE(mapped());
    ASSERT_TRUE(UnloadImageLibrary());
    LoadImageLibraryOnUse();
    EXPECT_FALSE(UnloadImageLibrary());  // nothing loaded: the pending load is dropped
    EXPECT_FALSE(IsImageLibraryLoaded());
    EXPECT_FALSE(mapped());
}

TEST_F(ImageLibraryTest, FilterTextsWithTheLibrary) {
    RequireLibrary();
    const std::u16string save = GetImageSaveFilter();
    // With the library the text ends in a bar, unlike the bitmap-only text.
    EXPECT_EQ(save, u"Windows bitmap  (*.bmp)|*.bmp|Portable Network Graphics (*.PNG)|*.png|"
                    u"Graphics Interchange Format (*.GIF)|*.gif|"
                    u"JPEG (*.JPG, *.JIF, *.JPEG, *.JPE)|*.jpg;*.jpeg;*.jif;*.jpe|"
                    u"Tagged Image File Format (*.TIF, *.TIFF)|*.tif;*.tiff|");
    const std::u16string open = GetImageOpenFilter();
    // The 31 spaces are part of the expected pattern list, between "*.lbm;" and "*.j2k;".
    const std::u16string gap(31, u' ');
    const std::u16string head = u"All image files|*.bmp;*.cut;*.dds;*.exr;*.g3;*.gif;*.hdr;*.ico;*.iff;*.lbm;" + gap +
                                u"*.j2k;";
    EXPECT_EQ(open.substr(0, head.size()), head);
    EXPECT_NE(open.find(u"*.xbm;*.xpm|Windows or OS/2 Bitmap File (*.BMP)|*.bmp|Dr. Halo (*.CUT)|"), std::u16string::npos);
    const std::u16string tail = u"X11 Pixmap Format (*.XPM)|*.xpm|";
    EXPECT_EQ(open.substr(open.size() - tail.size()), tail);
    size_t separators = 0;
    for (char16_t c : open) separators += c == u'|';
    // Each entry is a label and a pattern, both closed by a bar: 2 for "All image files" and 2 for
    // each of 35 formats, 72 in all.
    EXPECT_EQ(separators, 2u + 2u * 35u);
}

TEST_F(ImageLibraryTest, PngWrittenAndReadBack) {
    RequireLibrary();
    CWvDib dib;
    ASSERT_TRUE(dib.Create(5, 3, 24, nullptr, true));
    for (uint32_t i = 0; i < dib.GetImageSize(); ++i) dib.GetBits()[i] = uint8_t(i * 13);
    // The upper-case extension has to select PNG as well.
    const std::u16string name = Wide(TempName(".PNG"));
    ASSERT_TRUE(dib.SaveFileWithLibrary(name.c_str()));
    CWvDib back;
    ASSERT_TRUE(back.LoadFileWithLibrary(name.c_str()));
    ASSERT_EQ(back.GetWidth(), 5);
    ASSERT_EQ(back.GetRowCount(), 3u);
    ASSERT_EQ(back.GetBitCount(), 24);
    // The library keeps rows bottom-up; the saved picture was top-down.
    for (uint32_t r = 0; r < 3; ++r) {
        // Row r read back is row 2 - r of the source. Only the 15 bytes of 5 pixels are compared,
        // which leaves out the padding at the row end.
        EXPECT_EQ(std::memcmp(back.GetBits() + r * back.m_stride, dib.GetBits() + (2 - r) * dib.m_stride, 15), 0) << r;
    }
}

TEST_F(ImageLibraryTest, GifFilesKeepAnEightBitPaletteAndQuantiseOthers) {
    RequireLibrary();
    CWvDib dib;
    ASSERT_TRUE(dib.Create(4, 2, 8, nullptr, false));
    dib.m_palette[1] = DibRgbQuad{10, 20, 30, 0};
    dib.GetBits()[0] = 1;
    const std::u16string gif = Wide(TempName(".gif"));
    ASSERT_TRUE(dib.SaveFileWithLibrary(gif.c_str()));
    CWvDib back;
    ASSERT_TRUE(back.LoadFileWithLibrary(gif.c_str()));
    EXPECT_EQ(back.GetBitCount(), 8);
    // The colour is looked up through the index read back, so the check holds even if the file
    // stores the palette in another order.
    EXPECT_EQ(back.m_palette[back.GetBits()[0]].red, 30);

    CWvDib colour;
    ASSERT_TRUE(colour.Create(4, 2, 24, nullptr, false));
    // GIF holds at most 256 colours, so the 24-bit picture has to be reduced before it can be
    // saved.
    ASSERT_TRUE(colour.SaveFileWithLibrary(Wide(m_dir + "/quantised.gif").c_str()));
    EXPECT_FALSE(colour.SaveFileWithLibrary(Wide(m_dir + "/plan.jpg2").c_str()));
    EXPECT_FALSE(back.LoadFileWithLibrary(Wide(m_dir + "/missing.png").c_str()));
}

TEST_F(ImageLibraryTest, FlipsRotationsAndRescaling) {
    RequireLibrary();
    CWvDib dib;
    ASSERT_TRUE(dib.Create(3, 2, 24, nullptr, true));
    dib.GetBits()[0] = 200;  // top-left blue
    CWvDib bottomUp;
    ASSERT_TRUE(bottomUp.Create(3, 2, 24, nullptr, false));
    // In a bottom-up picture of two rows the top row is the second in memory, so its first byte
    // lies one stride in.
    bottomUp.GetBits()[bottomUp.m_stride] = 200;  // the same picture bottom-up

    CWvDib turned, turnedTwin;
    ASSERT_TRUE(turned.Rotate180(dib));
    ASSERT_TRUE(turnedTwin.Rotate180(bottomUp));
    ASSERT_EQ(turned.GetWidth(), 3);
    // Equal bytes show that the result does not depend on the row order of the source.
    EXPECT_EQ(std::memcmp(turned.GetBits(), turnedTwin.GetBits(), turned.GetImageSize()), 0);
    // Byte 6 is the blue of pixel 2 in the first stored row. The result is bottom-up, so that row
    // is the bottom one.
    EXPECT_EQ(turned.GetBits()[6], 200);  // top-left went to bottom-right

    ASSERT_TRUE(dib.FlipHorizontal());
    // The flip works inside the row: pixel 0 moves to pixel 2, from byte 0 to byte 6. The vertical
    // flip then moves it to the other row, one stride further.
    EXPECT_EQ(dib.GetBits()[6], 200);
    ASSERT_TRUE(dib.FlipVertical());
    EXPECT_EQ(dib.GetBits()[dib.m_stride + 6], 200);

    CWvDib copy;
    // Filter 7 does not rescale: the call succeeds, but the result keeps the source's width of 3
    // instead of 9.
    ASSERT_TRUE(copy.RescaleWithLibrary(dib, 9, 9, 7));
    EXPECT_EQ(copy.GetWidth(), 3);
    ASSERT_TRUE(copy.Resize(dib, 6, 4, 2));
    EXPECT_EQ(copy.GetWidth(), 6);
    EXPECT_EQ(copy.GetRowCount(), 4u);
    // A target width of 1 is refused.
    EXPECT_FALSE(copy.Resize(dib, 1, 4, 2));
}

TEST_F(ImageLibraryTest, RescalingAPalettePictureKeepsItsColours) {
    RequireLibrary();
    CWvDib dib;
    ASSERT_TRUE(dib.Create(4, 4, 8, nullptr, false));
    // The new pixels are all index 0, so this one entry colours the whole picture.
    dib.m_palette[0] = DibRgbQuad{0, 0, 255, 0};  // every pixel red
    CWvDib out;
    ASSERT_TRUE(out.Resize(dib, 8, 8, 0));
    // The result is 24-bit because blending has to work on colours; a mean of two palette indices
    // would name an unrelated entry.
    ASSERT_EQ(out.GetBitCount(), 24);
    for (uint32_t r = 0; r < 8; ++r) {
        const uint8_t* p = out.GetBits() + r * out.m_stride;
        for (int c = 0; c < 8; ++c) {
            EXPECT_EQ(p[3 * c + 2], 255);
            EXPECT_EQ(p[3 * c], 0);
        }
    }
}

#ifdef FAKE_IMAGE_LIBRARY
// The library behind a watching stand-in (tests/raster/FakeImageLibrary.c).
TEST_F(ImageLibraryTest, APictureBeyondTheLimitsIsRefusedFromItsHeaderBeforeAnyPixels) {
    RequireLibrary();  // the stand-in passes the calls on to it
    // GTEST_SKIP inside RequireLibrary returns from that helper alone, so the test body has to
    // stop itself here.
    if (IsSkipped()) return;
    ASSERT_TRUE(UnloadImageLibrary());
    ASSERT_TRUE(LoadImageLibrary(FAKE_IMAGE_LIBRARY));
    // Gets the instance already loaded by the engine, so the counters read below are the ones its
    // calls changed.
    void* fake = dlopen(FAKE_IMAGE_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(fake, nullptr);
    auto* loads = reinterpret_cast<void (*)(int*, int*)>(dlsym(fake, "FakeImageLoads"));
    ASSERT_NE(loads, nullptr);
    // A 54-byte BMP of 40,000 x 40,000 pixels at 24 bits under a .png name:
    // its pixels would take 4.8 GB.
    const uint8_t huge[54] = {0x42, 0x4d, 0x36, 0, 0, 0, 0, 0, 0, 0, 0x36, 0, 0, 0, 0x28, 0, 0, 0,
                              0x40, 0x9c, 0, 0, 0x40, 0x9c, 0, 0, 1, 0, 0x18, 0};
    const std::string name = TempName(".png");
    FILE* f = std::fopen(name.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(huge, 1, sizeof huge, f);
    std::fclose(f);
    CWvDib dib;
    EXPECT_FALSE(dib.LoadFileWithLibrary(Wide(name).c_str()));
    // LoadFile has to refuse the picture as well, not just the direct library call.
    EXPECT_FALSE(dib.LoadFile(Wide(name).c_str()));
    int pixelLoads = -1, oversized = -1;
    loads(&pixelLoads, &oversized);
    EXPECT_EQ(oversized, 0);
    EXPECT_EQ(pixelLoads, 0);

    // A picture within the limits: header, then pixels.
    CWvDib small;
    ASSERT_TRUE(small.Create(2048, 8, 24, nullptr, false));
    small.GetBits()[0] = 9;
    const std::u16string png = Wide(m_dir + "/small.png");
    ASSERT_TRUE(small.SaveFileWithLibrary(png.c_str()));
    ASSERT_TRUE(dib.LoadFile(png.c_str()));
    EXPECT_EQ(dib.GetWidth(), 2048);
    EXPECT_EQ(dib.GetBits()[0], 9);
    loads(&pixelLoads, &oversized);
    // Only the load with pixels counts; the header-only load before it does not.
    EXPECT_EQ(pixelLoads, 1);
    dlclose(fake);
}
#endif

}  // namespace
