/*
 * Checks a bitmap class that turns BMP images in memory into 32-bit words, 0x00RRGGBB, and
 * rescales them in place. The images come from MakeBmp or from CWvDib::SaveBmpMemory, and the
 * expected words are worked out by hand from the file's blue, green, red byte order. The first
 * test reloads one bitmap again and again, so a refused image must also clear what an earlier load
 * left behind.
 */
#include "entities/raster/CBitmapEx.h"

#include <gtest/gtest.h>

#include <vector>

#include "RasterTestUtil.h"
#include "entities/raster/CWvDib.h"

namespace {

TEST(CBitmapExTest, LoadsEachDepthAsWords) {
    CBitmapEx bitmap;
    std::vector<uint8_t> rgb = MakeBmp(3, 1, 24, 0, {}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0});
    bitmap.LoadBmpMemory(rgb.data(), rgb.size());
    ASSERT_TRUE(bitmap.HasPixels());
    EXPECT_EQ(bitmap.GetPixel(0, 0), 0x00030201u);
    EXPECT_EQ(bitmap.GetPixel(2, 0), 0x00090807u);
    EXPECT_EQ(bitmap.m_pitch, 12u);
    EXPECT_EQ(bitmap.m_info.bitCount, 32);
    EXPECT_EQ(bitmap.m_fileSize, 12u + 54u);

    // The word 0x7FFF sets all three 5-bit fields to 31. They stay 0x1F in their bytes and are not
    // stretched to 255.
    std::vector<uint8_t> sixteen = MakeBmp(2, 1, 16, 0, {}, {0xFF, 0x7F, 0, 0});
    bitmap.LoadBmpMemory(sixteen.data(), sixteen.size());
    EXPECT_EQ(bitmap.GetPixel(0, 0), 0x001F1F1Fu);

    CWvDib grey;
    ASSERT_TRUE(grey.Create(2, 2, 8, nullptr, false));
    grey.GetBits()[0] = 200;
    grey.m_palette[200] = DibRgbQuad{1, 2, 3, 0};
    // With no buffer the call only returns the size needed, here 1078 + 8 bytes; the second call
    // fills the vector.
    std::vector<uint8_t> image(grey.SaveBmpMemory(nullptr, false));
    grey.SaveBmpMemory(image.data(), false);
    bitmap.LoadBmpMemory(image.data(), image.size());
    EXPECT_EQ(bitmap.m_paletteCount, 256);
    EXPECT_EQ(bitmap.GetPixel(0, 0), 0x00030201u);  // pixels from byte 1078

    for (uint16_t bits : {1, 4}) {
        std::vector<uint8_t> low = MakeBmp(2, 2, bits, 0, std::vector<DibRgbQuad>(16), std::vector<uint8_t>(8));
        bitmap.LoadBmpMemory(low.data(), low.size());
        EXPECT_FALSE(bitmap.HasPixels()) << bits;
    }
    std::vector<uint8_t> cut = MakeBmp(4, 4, 24, 0, {}, std::vector<uint8_t>(10));
    bitmap.LoadBmpMemory(cut.data(), cut.size());
    EXPECT_FALSE(bitmap.HasPixels());
    // 0x40000000 entries of four bytes make 2^32, which wraps to 0 in 32 bits, so a size check in
    // that width would accept the table.
    std::vector<uint8_t> table = MakeBmp(2, 2, 8, 0x40000000u, {}, std::vector<uint8_t>(8));
    bitmap.LoadBmpMemory(table.data(), table.size());
    EXPECT_FALSE(bitmap.HasPixels());
}

// Rows are passed as the file stores them, blue first and padded to four bytes. The image vector
// dies on return, so the bitmap must own its words.
CBitmapEx Load(int32_t w, int32_t h, const std::vector<uint8_t>& rgbRows) {
    CBitmapEx bitmap;
    std::vector<uint8_t> image = MakeBmp(w, h, 24, 0, {}, rgbRows);
    bitmap.LoadBmpMemory(image.data(), image.size());
    return bitmap;
}

TEST(CBitmapExTest, ScaleBilinearTwoByOneToFourByOne) {
    // A = (10, 20, 31), B = (50, 60, 70) as red, green, blue.
    CBitmapEx bitmap = Load(2, 1, {31, 20, 10, 70, 60, 50, 0, 0});
    // The source step is 2 / 4 = 0.5, so the columns sample at 0, 0.5, 1 and 1.5. The last one
    // lies beyond the final source column and repeats B.
    ASSERT_TRUE(bitmap.ScaleBilinear(4, 1));
    const uint32_t a = 0x000A141F, b = 0x00323C46, mid = 0x001E2832;
    EXPECT_EQ(bitmap.GetPixel(0, 0), a);
    EXPECT_EQ(bitmap.GetPixel(1, 0), mid);  // (31 + 70) / 2 = 50 truncated
    EXPECT_EQ(bitmap.GetPixel(2, 0), b);
    EXPECT_EQ(bitmap.GetPixel(3, 0), b);
    EXPECT_EQ(bitmap.m_imageSize, 16u);
}

TEST(CBitmapExTest, ScaleToNothingAndByOne) {
    std::vector<uint8_t> rows;
    for (int i = 0; i < 2 * 12; ++i) rows.push_back(uint8_t(i * 9));
    CBitmapEx same = Load(3, 2, rows);
    const std::vector<uint32_t> before = same.m_pixels;
    ASSERT_TRUE(same.ScaleBilinear(3, 2));
    EXPECT_EQ(same.m_pixels, before);

    // A side of 0 is raised to 1, and the single pixel left is the one at the origin.
    ASSERT_TRUE(same.ScaleBilinear(0, 0));
    EXPECT_EQ(same.GetWidth(), 1);
    EXPECT_EQ(same.GetHeight(), 1);
    EXPECT_EQ(same.GetPixel(0, 0), before[0]);

    CBitmapEx empty;
    EXPECT_FALSE(empty.ScaleBilinear(4, 4));
}

TEST(CBitmapExTest, DownscaleStaysInside) {
    // Seven pixels take 21 bytes, padded to 24. A blend of equal values cannot exceed 0x80, though
    // truncation may lower it, so a larger blue byte would point to a read outside the source.
    std::vector<uint8_t> rows(7 * 24, 0x80);
    CBitmapEx bitmap = Load(7, 7, rows);
    ASSERT_TRUE(bitmap.ScaleBilinear(3, 5));
    for (uint32_t word : bitmap.m_pixels) EXPECT_LE(word & 0xFF, 0x80u);
}

}  // namespace
