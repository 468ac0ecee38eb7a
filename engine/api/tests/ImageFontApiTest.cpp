// Image records' pixels, palettes, quadrilateral copies and loading; the
// font table functions (the memory image fed mutated); the camera functions
// without the capture library.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "CreateTestSupport.h"
#include "support/testing/ByteMutations.h"
#include "database/tables/DrDbImageTable.h"
#include "entities/fonts/DrFontCatalogue.h"
#include "entities/fonts/FontResources.h"
#include "entities/raster/CWvDib.h"
#include "entities/raster/DrDbImage.h"
#include "sys/tests/temp_folder.h"

namespace {

class ImageFontApiTest : public CreateApiTest {
protected:
    // Makes an image record with known bytes. Rows are padded, so the buffer is sized by stride
    // times height, not by width: 6 pixels of 24 bits need 18 bytes but take 20. The cast gives
    // null if no image record was made, so callers check the result before they use it.
    DrDbImage* Picture(const char16_t* name, int32_t w, int32_t h, int32_t bits) {
        std::vector<uint8_t> pixels(size_t(DibStride(uint32_t(w), uint32_t(bits))) * size_t(h));
        // The values step by 7 and wrap at 256, so neighbouring bytes differ and a shifted row or
        // column shows up in a comparison.
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i * 7 + 1);
        return dynamic_cast<DrDbImage*>(
            drawing->GetImageTable()->AddImageFromPixels(name, w, h, bits, pixels.data(), false));
    }
};

TEST_F(ImageFontApiTest, PixelsAndPalettesByDepth) {
    DrDbImage* grey = Picture(u"grey", 4, 3, 8);
    DrDbImage* rgb = Picture(u"rgb", 4, 3, 24);
    DrDbImage* nibble = Picture(u"nibble", 4, 3, 4);
    ASSERT_TRUE(grey && rgb && nibble);
    int32_t r = -1, g = -1, b = -1, i = -1;
    // The colour functions refuse a picture with a palette, and the index functions refuse one of
    // 24 bits, as the rgb checks below show.
    EXPECT_EQ(drImageGetPixelRGB(grey, 0, 0, &r, &g, &b), 0);
    // Valid columns run from 0 to width - 1, here 0 to 3.
    EXPECT_EQ(drImageGetPixelI(grey, 4, 0, &i), 0);  // x = width
    EXPECT_EQ(drImageGetPixelI(grey, -1, 0, &i), 0);
    ASSERT_EQ(drImageSetPixelI(grey, 3, 2, 200), 1);
    ASSERT_EQ(drImageGetPixelI(grey, 3, 2, &i), 1);
    EXPECT_EQ(i, 200);
    ASSERT_EQ(drImageSetPixelRGB(rgb, 1, 1, 10, 20, 30), 1);
    ASSERT_EQ(drImageGetPixelRGB(rgb, 1, 1, &r, &g, &b), 1);
    // Packs the three channels into one number, 10 * 10000 + 20 * 100 + 30 = 102030, so a swapped
    // channel is caught too. This works because each value is below 100.
    EXPECT_EQ(r * 10000 + g * 100 + b, 102030);
    EXPECT_EQ(drImageGetPixelI(rgb, 0, 0, &i), 0);
    EXPECT_EQ(drImageGetPalColor(rgb, 0, &r, &g, &b), 0);
    // Four bits give 16 palette entries, 0 to 15, so 16 is the first index refused.
    EXPECT_EQ(drImageGetPalColor(nibble, 16, &r, &g, &b), 0);
    ASSERT_EQ(drImageSetPalColor(nibble, 15, 1, 2, 3), 1);
    ASSERT_EQ(drImageGetPalColor(nibble, 15, &r, &g, &b), 1);
    EXPECT_EQ(r * 10000 + g * 100 + b, 10203);
    // Not an image record.
    EXPECT_EQ(drImageGetPixelI(model, 0, 0, &i), 0);
    EXPECT_EQ(drImageProc(model, 1), 0);

    // drImageProc answers 0 even when it did its work.
    EXPECT_EQ(drImageProc(rgb, 1), 0);
    // The answer says nothing about success, so the depth is checked instead: it has gone from 24
    // to 8 bits.
    EXPECT_EQ(rgb->GetDib()->GetBitCount(), 8);
    EXPECT_EQ(drImageProc(rgb, 99), 0);
}

TEST_F(ImageFontApiTest, QuadCopiesAndLoading) {
    DrDbImage* src = Picture(u"src", 6, 4, 24);
    DrDbImage* dst = Picture(u"dst", 2, 2, 8);
    // The four corners are those of the whole 6 x 4 source and the wanted size is 6 x 4 too, so
    // the result must equal the source. The target gives up its own 2 x 2 size and 8 bits.
    EXPECT_EQ(drImageCopyQuad(dst, src, 6, 4, 0, 0, 6, 0, 6, 4, 0, 4), 1);
    const CWvDib& a = *src->GetDib();
    const CWvDib& c = *dst->GetDib();
    ASSERT_EQ(c.GetWidth(), 6);
    ASSERT_EQ(c.GetBitCount(), 24);
    // Compares 6 * 3 = 18 bytes of each row and leaves out the padding, which carries no picture
    // data.
    for (uint32_t r = 0; r < 4; ++r)
        EXPECT_EQ(std::memcmp(a.GetBits() + r * a.m_stride, c.GetBits() + r * c.m_stride, 18), 0) << r;
    EXPECT_TRUE(dst->HasFlag(kImageChanged));
    // A width of 1 is refused, and so is the 8 bit source in the next call; the quadrilateral copy
    // wants 24 bits there.
    EXPECT_EQ(drImageCopyQuad(dst, src, 1, 4, 0, 0, 6, 0, 6, 4, 0, 4), 0);
    EXPECT_EQ(drImageCopyQuad(src, Picture(u"eight", 4, 4, 8), 4, 4, 0, 0, 4, 0, 4, 4, 0, 4), 0);

    CWvDib dib;
    ASSERT_TRUE(dib.Create(3, 3, 24, nullptr, false));
    EXPECT_EQ(drImageLoadDIB(dst, &dib), 1);
    EXPECT_EQ(dst->GetDib()->GetWidth(), 3);
    EXPECT_EQ(drImageLoadDIB(dst, nullptr), 0);
    EXPECT_EQ(drImageLoadCamera(dst), 0);  // no camera

    const os::testing::TempFolder temp;
    const std::string path = (temp / "image_api.bmp").string();
    // The path is widened byte by byte here and below, which is right only for plain ASCII paths.
    ASSERT_TRUE(a.SaveFile(std::u16string(path.begin(), path.end()).c_str()));
    // A record is made even though its file does not exist, so the later load can give it both a
    // picture and a new path.
    auto* linked = dynamic_cast<DrDbImage*>(drawing->GetImageTable()->AddImage(u"linked", u"/no/such.bmp"));
    ASSERT_NE(linked, nullptr);
    // A code of 5 is planted beforehand to show that a successful load leaves the error code
    // alone.
    DrApiError::SetCode(5);
    EXPECT_EQ(drImageLoad(linked, std::u16string(path.begin(), path.end()).c_str(), nullptr), 1);
    EXPECT_EQ(DrApiError::Code(), 5);
    ASSERT_NE(linked->GetDib(), nullptr);
    EXPECT_EQ(linked->GetDib()->GetWidth(), 6);
    EXPECT_EQ(std::u16string(linked->GetPath()), std::u16string(path.begin(), path.end()));
    // No name: the picture dialog (none installed here) is cancelled.
    int bogus = 0;
    EXPECT_EQ(drImageLoad(linked, nullptr, &bogus), 0);
    // The cancelled load must keep the picture that was there, still 6 pixels wide.
    EXPECT_EQ(linked->GetDib()->GetWidth(), 6);
    std::filesystem::remove(path);
}

TEST_F(ImageFontApiTest, FontTable) {
    // The catalogue is one object shared by the whole process. Each test that initialises it has
    // to destroy it at its end, or its fonts would be there for the next test.
    DrFontCatalogue::Get().Init();
    ASSERT_TRUE(LoadBuiltInFonts());
    const std::span<const uint8_t> image = GetFontResource(101);
    void* mine = drFontAddBin(u"mine", image.data(), int64_t(image.size()));
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(DrFontCatalogue::Get().m_loadedCount, 4);
    // Adding a name again gives back the same font, and the count stays at 4, so the name
    // identifies the slot.
    EXPECT_EQ(drFontAddBin(u"mine", image.data(), int64_t(image.size())), mine);
    EXPECT_EQ(DrFontCatalogue::Get().m_loadedCount, 4);
    EXPECT_NE(drFontGetChar(mine, u'A'), nullptr);
    EXPECT_EQ(drFontGetChar(model, u'A'), nullptr);
    // Not a font, or short of its own length: NULL, the table as it was.
    const uint8_t junk[64] = {1, 2, 3};
    EXPECT_EQ(drFontAddBin(u"junk", junk, sizeof junk), nullptr);
    // Half of a valid image starts like a font but ends early, so the length has to be checked
    // against the data as well as the start.
    EXPECT_EQ(drFontAddBin(u"cut", image.data(), int64_t(image.size() / 2)), nullptr);
    EXPECT_EQ(drFontAddBin(u"", image.data(), int64_t(image.size())), nullptr);
    EXPECT_EQ(DrFontCatalogue::Get().m_loadedCount, 4);
    EXPECT_NE(drFontAddRes(u"res", nullptr, 102), nullptr);

    const os::testing::TempFolder temp;
    const std::string path = (temp / "font_api.drf").string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(image.data()), long(image.size()));
    const std::u16string wide(path.begin(), path.end());
    EXPECT_EQ(drFontAddFile(u"mine", wide.c_str()), mine);  // reloads the slot
    EXPECT_EQ(DrFontCatalogue::Get().m_loadedCount, 5);
    EXPECT_NE(std::u16string(drFontGetName(wide.c_str())), u"");
    // Cut to 99 bytes, the file no longer yields a font name, though it can still be opened.
    std::filesystem::resize_file(path, 99);
    EXPECT_EQ(std::u16string(drFontGetName(wide.c_str())), u"");
    std::filesystem::remove(path);

    // Mutated images load or are refused cleanly.
    FeedMutations(std::vector<uint8_t>(image.begin(), image.end()), 6395, 200, [](const std::vector<uint8_t>& m) {
        // The result is ignored because a mutated image may still be a usable font. What counts is
        // that each call returns.
        drFontAddBin(u"fuzz", m.data(), int64_t(m.size()));
    });
    DrFontCatalogue::Get().Destroy();
}

TEST_F(ImageFontApiTest, CameraWithoutTheCaptureLibrary) {
    // Closing before any start and again after a failed start answers 0 each time.
    EXPECT_EQ(drTIS_CloseLibrary(), 0);
    EXPECT_EQ(drTIS_InitLibrary(nullptr, 0), 0);
    EXPECT_EQ(drCameraConnect(u""), 0);
    EXPECT_EQ(drCameraShot(), 0);
    EXPECT_EQ(drCameraDisconnect(), 0);
    EXPECT_EQ(drTIS_CloseLibrary(), 0);
}

}  // namespace
