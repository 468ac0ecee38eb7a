/*
 * Checks a device-independent bitmap that owns its pixels, header and palette: creating, copying,
 * reading and writing BMP images in memory, grey conversion, resizing and cutting out a
 * quadrilateral. The expected bytes follow the BMP layout, with rows padded to four bytes and
 * colours stored blue first. Failure rules differ between methods: a refused load or copy leaves
 * the object empty, while a refused resize leaves it as it was. The tests share no pictures, but
 * the image library is process state, so the fixture resets it before each one.
 */
#include "entities/raster/CWvDib.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "RasterTestUtil.h"
#include "entities/raster/ImageLibrary.h"

namespace {

class CWvDibTest : public ::testing::Test {
protected:
    // With the library unloaded, the resizing tests exercise the class's own resampler, whose
    // results can be worked out by hand.
    void SetUp() override { UnloadImageLibrary(); }
};

TEST_F(CWvDibTest, CreateRefusesSmallSizesAndOtherDepths) {
    struct Case {
        int32_t w, h, bits;
        // Both sides must be at least 2. Create refuses 16 bits, although LoadBmpMemory below
        // accepts a 16-bit image.
        bool ok;
    } cases[] = {{1, 5, 8, false}, {5, 1, 8, false}, {2, 2, 8, true}, {4, 4, 16, false},
                 {4, 4, 2, false}, {-3, 4, 8, false}, {4, 4, 32, true}};
    for (const Case& c : cases) {
        CWvDib dib;
        EXPECT_EQ(dib.Create(c.w, c.h, c.bits, nullptr, false), c.ok) << c.w << "x" << c.h << "x" << c.bits;
        EXPECT_EQ(dib.HasPixels(), c.ok);
    }
}

TEST_F(CWvDibTest, CreateStridesHeaderAndPalettes) {
    CWvDib one;
    ASSERT_TRUE(one.Create(9, 3, 1, nullptr, false));
    // Nine 1-bit pixels need 2 bytes, padded to 4; three rows make 12.
    EXPECT_EQ(one.m_stride, 4u);
    EXPECT_EQ(one.GetImageSize(), 12u);
    EXPECT_EQ(one.m_palette[1].red, 255);
    EXPECT_EQ(one.m_palette[2].red, 0);

    CWvDib rgb;
    ASSERT_TRUE(rgb.Create(5, 2, 24, nullptr, true));
    EXPECT_EQ(rgb.m_stride, 16u);
    // A top-down picture stores its height as a negative number, so code that wants the number of
    // rows has to use GetRowCount.
    EXPECT_EQ(rgb.m_header.height, -2);
    EXPECT_EQ(rgb.GetRowCount(), 2u);
    EXPECT_EQ(rgb.m_header.xPelsPerMeter, 5905);

    CWvDib four;
    ASSERT_TRUE(four.Create(3, 3, 4, nullptr, false));
    // The 16 entries hold the levels 0 to 15 themselves, so they are all dark and do not spread up
    // to 255.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(four.m_palette[i].green, i);
}

TEST_F(CWvDibTest, CreateKeepsToTheSurfaceLimits) {
    // A side of 16,384 pixels and 2^26 pixels in all, whatever the depth.
    struct Case {
        int32_t w, h, bits;
        bool ok;
    } cases[] = {{16384, 2, 32, true},      {2, 16384, 1, true},       {16385, 2, 8, false},
                 {2, 16385, 8, false},      {8192, 8193, 1, false},    {32767, 32767, 24, false},
                 {32767, 32767, 8, false},  {100, 42001001, 8, false}, {INT32_MAX, 2, 1, false}};
    for (const Case& c : cases) {
        CWvDib dib;
        EXPECT_EQ(dib.Create(c.w, c.h, c.bits, nullptr, false), c.ok) << c.w << "x" << c.h << "x" << c.bits;
        EXPECT_EQ(dib.HasPixels(), c.ok);
    }
}

TEST_F(CWvDibTest, CopyIsDeepAndReportsFailure) {
    CWvDib source;
    const uint8_t data[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    ASSERT_TRUE(source.Create(2, 2, 8, data, false));
    // Values other than the defaults are set so that a field left out of the copy would be
    // noticed.
    source.m_transparency = kDibConstantAlpha;
    source.m_alphaLevel = 7;
    source.m_angle = 0.5;
    source.m_fileSize = 99;
    CWvDib copy;
    ASSERT_TRUE(copy.Copy(source));
    EXPECT_NE(copy.GetBits(), source.GetBits());
    EXPECT_EQ(std::memcmp(copy.GetBits(), data, 8), 0);
    EXPECT_EQ(copy.m_alphaLevel, 7);
    EXPECT_EQ(copy.m_angle, 0.5);
    EXPECT_EQ(copy.m_fileSize, 99u);

    CWvDib empty;
    // A failed copy also drops the pixels that the earlier successful copy put here.
    EXPECT_FALSE(copy.Copy(empty));
    EXPECT_FALSE(copy.HasPixels());
}

TEST_F(CWvDibTest, SetAndGetPixelsReverseRows) {
    CWvDib dib;
    ASSERT_TRUE(dib.Create(4, 2, 8, nullptr, false));
    const uint8_t rows[8] = {1, 1, 1, 1, 2, 2, 2, 2};
    // A nonzero second argument stores the rows in reverse, so the row of twos comes first in the
    // buffer. GetPixels with true reverses them again and returns the original order.
    dib.SetPixels(rows, 1);
    EXPECT_EQ(dib.GetBits()[0], 2);
    EXPECT_EQ(dib.GetBits()[4], 1);
    uint8_t out[8] = {};
    dib.GetPixels(out, true);
    EXPECT_EQ(std::memcmp(out, rows, 8), 0);
}

TEST_F(CWvDibTest, SaveBmpMemoryWritesTheFileImageByteForByte) {
    CWvDib empty;
    EXPECT_EQ(empty.SaveBmpMemory(nullptr, false), 0u);

    CWvDib dib;
    ASSERT_TRUE(dib.Create(3, 2, 8, nullptr, false));
    // The headers alone take 14 + 40 + 256 * 4 = 1078 bytes. Rows of three pixels are padded to
    // four bytes, so two of them add 8.
    EXPECT_EQ(dib.SaveBmpMemory(nullptr, true), 1078u);
    const uint32_t size = dib.SaveBmpMemory(nullptr, false);
    ASSERT_EQ(size, 1078u + 8u);
    std::vector<uint8_t> image(size);
    ASSERT_EQ(dib.SaveBmpMemory(image.data(), false), size);
    // Little-endian fields: 0x043E = 1086 is the whole file, and 0x0436 = 1078 is where the pixels
    // start.
    const uint8_t fileHeader[14] = {'B', 'M', 0x3E, 0x04, 0, 0, 0, 0, 0, 0, 0x36, 0x04, 0, 0};
    EXPECT_EQ(std::memcmp(image.data(), fileHeader, 14), 0);
    const uint8_t info[16] = {40, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 1, 0, 8, 0};
    EXPECT_EQ(std::memcmp(image.data() + 14, info, 16), 0);
    EXPECT_EQ(image[54 + 4 * 200], 200);  // grey ramp entry 200, blue byte
}

TEST_F(CWvDibTest, SaveAndLoadRoundTrip) {
    for (int bits : {1, 4, 8, 24, 32}) {
        CWvDib dib;
        // Only the 24-bit picture is top-down, so that round trip also covers a negative height.
        ASSERT_TRUE(dib.Create(7, 3, bits, nullptr, bits == 24));
        // The pattern also fills the padding bytes, which the final comparison includes.
        for (uint32_t i = 0; i < dib.GetImageSize(); ++i) dib.GetBits()[i] = uint8_t(i * 37 + 1);
        // The last palette entry is changed so that a loader which merely rebuilt the default
        // table would fail. The 24- and 32-bit pictures have no table to change.
        if (dib.GetPaletteCount() != 0) dib.m_palette[dib.GetPaletteCount() - 1] = DibRgbQuad{9, 8, 7, 0};
        std::vector<uint8_t> image(dib.SaveBmpMemory(nullptr, false));
        dib.SaveBmpMemory(image.data(), false);
        CWvDib back;
        // The third argument says that the data starts with the 14-byte file header, the fourth
        // asks for conversion to 24 bits.
        ASSERT_TRUE(back.LoadBmpMemory(image.data(), image.size(), true, false)) << bits;
        EXPECT_EQ(std::memcmp(&back.m_header, &dib.m_header, sizeof(DibInfoHeader)), 0);
        EXPECT_EQ(std::memcmp(back.m_palette, dib.m_palette, 4 * dib.GetPaletteCount()), 0);
        EXPECT_EQ(std::memcmp(back.GetBits(), dib.GetBits(), dib.GetImageSize()), 0);
    }
}

TEST_F(CWvDibTest, LoadBmpMemoryTypeWordAndColourTable) {
    std::vector<DibRgbQuad> table(20);
    table[19] = DibRgbQuad{1, 2, 3, 0};
    // Index 19 is the last of the 20 stored entries, so reading it back shows that the pixels were
    // looked for after 80 bytes of table and not after a full 1024.
    const std::vector<uint8_t> pixels = {19, 0, 0, 0, 5, 0, 0, 0};
    std::vector<uint8_t> image = MakeBmp(2, 2, 8, 20, table, pixels);
    CWvDib dib;
    ASSERT_TRUE(dib.LoadBmpMemory(image.data(), image.size(), true, false));
    EXPECT_EQ(dib.m_palette[19].red, 3);
    EXPECT_EQ(dib.GetBits()[0], 19);  // pixels 80 bytes after the header
    EXPECT_EQ(dib.GetBits()[4], 5);

    image[0] = 'X';
    EXPECT_FALSE(dib.LoadBmpMemory(image.data(), image.size(), true, false));
    // The object held a picture from the load above, so this also shows that a refused image
    // clears it.
    EXPECT_FALSE(dib.HasPixels());
    // Without the file header the type is never looked at.
    std::vector<uint8_t> packed(image.begin() + 14, image.end());
    EXPECT_TRUE(dib.LoadBmpMemory(packed.data(), packed.size(), false, false));
}

TEST_F(CWvDibTest, LoadBmpMemoryBoundsCountsByTheBytesGiven) {
    const std::vector<uint8_t> pixels(8, 1);
    // Colours used above 256: the table keeps 256 entries and the pixels
    // follow the whole stored table.
    std::vector<DibRgbQuad> table(300);
    table[255] = DibRgbQuad{0, 0, 77, 0};
    std::vector<uint8_t> image = MakeBmp(2, 2, 8, 300, table, pixels);
    CWvDib dib;
    ASSERT_TRUE(dib.LoadBmpMemory(image.data(), image.size(), true, false));
    EXPECT_EQ(dib.m_palette[255].red, 77);
    EXPECT_EQ(dib.GetBits()[0], 1);
    // The stored count of 300 is not kept; the header goes back to 0, which in a BMP means the
    // full table for the depth.
    EXPECT_EQ(dib.m_header.clrUsed, 0u);

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } bad[] = {
        {"colours used beyond the data", MakeBmp(2, 2, 8, 0xFFFFFFFFu, {}, pixels)},
        {"pixels cut short", MakeBmp(4, 4, 24, 0, {}, pixels)},
        {"huge height", MakeBmp(4, 0x7FFFFFFF, 24, 0, {}, pixels)},
        {"side beyond the surface limit", MakeBmp(16385, 1, 1, 0, {}, std::vector<uint8_t>(2052, 0))},
        {"width 0", MakeBmp(0, 2, 24, 0, {}, pixels)},
        {"negative width", MakeBmp(-4, 2, 24, 0, {}, pixels)},
        {"other depth", MakeBmp(2, 2, 2, 0, {}, pixels)},
        {"compression 1", MakeBmp(2, 2, 24, 0, {}, pixels, true, 1)},
        {"header only", std::vector<uint8_t>(image.begin(), image.begin() + 30)},
    };
    for (const Case& c : bad) {
        EXPECT_FALSE(dib.LoadBmpMemory(c.bytes.data(), c.bytes.size(), true, false)) << c.what;
        EXPECT_FALSE(dib.HasPixels()) << c.what;
    }
}

TEST_F(CWvDibTest, LoadBmpMemoryReadsThePixelsAtTheFileHeadersOffset) {
    // A 2 x 2 24-bit picture with 6 bytes between the headers and its pixels.
    const std::vector<uint8_t> pixels = {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0};
    std::vector<uint8_t> image = MakeBmp(2, 2, 24, 0, {}, pixels);
    // The filler differs from the first pixel byte, so byte 0 of the loaded rows tells which
    // position was used.
    image.insert(image.begin() + kBmpHeadersSize, {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE});
    auto withOffset = [&](uint32_t offBits) {
        std::vector<uint8_t> b = image;
        // Byte 10 of the file header holds the offset of the pixels. The lambda patches a copy, so
        // the offsets tried do not affect one another.
        PutLe32(b.data() + 10, offBits);
        return b;
    };
    CWvDib dib;
    const std::vector<uint8_t> gap = withOffset(kBmpHeadersSize + 6);
    ASSERT_TRUE(dib.LoadBmpMemory(gap.data(), gap.size(), true, false));
    EXPECT_EQ(std::memcmp(dib.GetBits(), pixels.data(), pixels.size()), 0);
    // Offsets inside the headers or past the end are not taken: the pixels
    // are then read right after the headers.
    for (uint32_t offBits : {0u, 20u, uint32_t(image.size() + 1), 0xFFFFFFFFu}) {
        const std::vector<uint8_t> b = withOffset(offBits);
        ASSERT_TRUE(dib.LoadBmpMemory(b.data(), b.size(), true, false)) << offBits;
        EXPECT_EQ(dib.GetBits()[0], 0xEE) << offBits;
    }
    // An offset that leaves too few bytes for the rows fails.
    const std::vector<uint8_t> late = withOffset(uint32_t(image.size() - 4));
    EXPECT_FALSE(dib.LoadBmpMemory(late.data(), late.size(), true, false));
    EXPECT_FALSE(dib.HasPixels());
}

TEST_F(CWvDibTest, LoadBmpMemoryDepthsAndConversion) {
    std::vector<uint8_t> sixteen = MakeBmp(2, 2, 16, 0, {}, std::vector<uint8_t>(8, 0xFF));
    CWvDib dib;
    ASSERT_TRUE(dib.LoadBmpMemory(sixteen.data(), sixteen.size(), true, false));
    EXPECT_EQ(dib.GetBitCount(), 16);

    std::vector<uint8_t> px;
    for (int i = 0; i < 6; ++i) px.insert(px.end(), {uint8_t(i), uint8_t(10 + i), uint8_t(20 + i), 0xEE});
    // Compression 3 is the bit-field form. Conversion drops the fourth byte, 0xEE, and leaves a
    // plain 24-bit picture with rows of 9 bytes padded to 12.
    std::vector<uint8_t> masked = MakeBmp(3, 2, 32, 0, {}, px, true, 3);
    ASSERT_TRUE(dib.LoadBmpMemory(masked.data(), masked.size(), true, true));
    EXPECT_EQ(dib.GetBitCount(), 24);
    EXPECT_EQ(dib.m_stride, 12u);
    EXPECT_EQ(dib.m_header.compression, 0u);
    // The second row starts with pixel 3, whose bytes are 3, 13 and 23.
    const uint8_t row1[9] = {3, 13, 23, 4, 14, 24, 5, 15, 25};
    EXPECT_EQ(std::memcmp(dib.GetBits() + 12, row1, 9), 0);
}

TEST_F(CWvDibTest, LoadGlobalMemorySkipsALongerHeaderWithinTheBlock) {
    std::vector<uint8_t> block = MakeBmp(2, 2, 8, 2, {{0, 0, 0, 0}, {9, 9, 9, 0}}, {1, 0, 0, 0, 0, 1, 0, 0}, false);
    block[0] = 56;                                         // a 56-byte header
    // Sixteen filler bytes stretch the 40-byte header to the 56 it now claims, so the colour table
    // starts at byte 56 and the pixels at 64.
    block.insert(block.begin() + 40, 16, 0xAB);
    CWvDib dib;
    ASSERT_TRUE(dib.LoadGlobalMemory(block.data(), block.size()));
    EXPECT_EQ(dib.m_palette[1].red, 9);
    EXPECT_EQ(dib.GetBits()[5], 1);
    // The byte taken away is only padding of the last row, yet the block is refused: full rows are
    // required.
    EXPECT_FALSE(dib.LoadGlobalMemory(block.data(), block.size() - 1));
    block[0] = 0xFF;  // header size beyond the block
    EXPECT_FALSE(dib.LoadGlobalMemory(block.data(), block.size()));
}

TEST_F(CWvDibTest, GrayLevels) {
    struct Case {
        // The levels match the usual weights 0.299, 0.587 and 0.114, rounded: 255 * 0.587 = 149.7
        // becomes 150.
        uint8_t r, g, b, grey;
    } cases[] = {{255, 255, 255, 255}, {0, 0, 0, 0}, {255, 0, 0, 76}, {0, 255, 0, 150}, {0, 0, 255, 29}};
    for (const Case& c : cases) {
        // Starting at 1 makes sure that the 0 expected for black was really written.
        uint8_t out = 1;
        CWvDib::GrayLevel(c.r, c.g, c.b, &out);
        EXPECT_EQ(out, c.grey);
    }
}

TEST_F(CWvDibTest, GrayFromEachDepth) {
    CWvDib mono;
    ASSERT_TRUE(mono.Create(9, 2, 1, nullptr, true));
    // By this table a set bit would be black, yet set bits must come out as 255 below: for 1-bit
    // pictures the conversion goes by the bit and ignores the palette.
    mono.m_palette[0] = DibRgbQuad{255, 255, 255, 0};  // inverted table
    mono.m_palette[1] = DibRgbQuad{};
    // The highest bit is the leftmost pixel, so 0x80 sets column 0 here and column 8 in the next
    // byte.
    mono.GetBits()[0] = 0x80;
    mono.GetBits()[1] = 0x80;  // column 8
    CWvDib grey;
    ASSERT_TRUE(grey.GrayFrom(mono));
    EXPECT_TRUE(grey.IsTopDown());
    EXPECT_EQ(grey.GetBits()[0], 255);
    EXPECT_EQ(grey.GetBits()[1], 0);
    EXPECT_EQ(grey.GetBits()[8], 255);

    CWvDib rgb;
    ASSERT_TRUE(rgb.Create(2, 2, 32, nullptr, false));
    rgb.GetBits()[2] = 255;  // red
    // Pixels are four bytes wide, so byte 4 is the blue of the second pixel.
    rgb.GetBits()[4] = 255;  // blue
    ASSERT_TRUE(grey.GrayFrom(rgb));
    EXPECT_EQ(grey.GetBits()[0], 76);
    EXPECT_EQ(grey.GetBits()[1], 29);

    ASSERT_TRUE(rgb.ToGray());
    EXPECT_EQ(rgb.GetBitCount(), 8);
    CWvDib four;
    ASSERT_TRUE(four.Create(2, 2, 4, nullptr, false));
    EXPECT_FALSE(grey.GrayFrom(four));
}

TEST_F(CWvDibTest, OwnResamplerInterpolatesGreyLevels) {
    CWvDib source;
    const uint8_t data[8] = {0, 100, 0, 0, 50, 150, 0, 0};
    ASSERT_TRUE(source.Create(2, 2, 8, data, false));
    CWvDib out;
    ASSERT_TRUE(out.Resize(source, 4, 2, 0));
    ASSERT_EQ(out.GetBitCount(), 8);
    // sx = 1/4, sy = 1/2: row 1 samples halfway between the source rows.
    const uint8_t expected[8] = {0, 25, 50, 75, 25, 50, 75, 100};
    EXPECT_EQ(std::memcmp(out.GetBits(), expected, 4), 0);
    EXPECT_EQ(std::memcmp(out.GetBits() + 4, expected + 4, 4), 0);

    CWvDib rgb;
    ASSERT_TRUE(rgb.Create(2, 2, 24, nullptr, false));
    // The own resampler refuses a 24-bit source, and the earlier result stays in place.
    EXPECT_FALSE(out.Resize(rgb, 3, 3, 0));
    EXPECT_EQ(out.GetWidth(), 4);  // unchanged
}

TEST_F(CWvDibTest, OwnResamplerKeepsTheColoursOfAPalettePicture) {
    CWvDib source;
    const uint8_t data[8] = {1, 2, 0, 0, 1, 2, 0, 0};
    ASSERT_TRUE(source.Create(2, 2, 8, data, false));
    source.m_palette[1] = DibRgbQuad{0, 0, 200, 0};  // red
    source.m_palette[2] = DibRgbQuad{100, 0, 0, 0};  // blue
    ASSERT_TRUE(source.ResizeSelf(4, 2, 0));
    // The colours are blended, not the indices, because a value between indices 1 and 2 would mean
    // nothing. Blends need not be in the palette, so the result becomes 24-bit.
    ASSERT_EQ(source.GetBitCount(), 24);
    // From red 200 to blue 100 in quarter steps: red falls 200, 150, 100, 50 while blue rises 0,
    // 25, 50, 75.
    const uint8_t row[12] = {0, 0, 200, 25, 0, 150, 50, 0, 100, 75, 0, 50};
    EXPECT_EQ(std::memcmp(source.GetBits(), row, 12), 0);
}

TEST_F(CWvDibTest, CopyQuad) {
    CWvDib source;
    ASSERT_TRUE(source.Create(4, 4, 32, nullptr, false));
    for (uint32_t i = 0; i < source.GetImageSize(); ++i) source.GetBits()[i] = uint8_t(i);
    CWvDib out;
    // Corners are x, y pairs going round the quadrilateral. This one covers the whole source at
    // equal size, so the colour bytes must arrive unchanged, less the fourth byte of each pixel.
    const double whole[8] = {0, 0, 4, 0, 4, 4, 0, 4};
    ASSERT_TRUE(out.CopyQuad(source, 4, 4, whole));
    ASSERT_EQ(out.GetBitCount(), 24);
    for (uint32_t r = 0; r < 4; ++r) {
        for (uint32_t c = 0; c < 4; ++c) {
            const uint8_t* s = source.GetBits() + r * source.m_stride + 4 * c;
            const uint8_t* d = out.GetBits() + r * out.m_stride + 3 * c;
            EXPECT_EQ(std::memcmp(s, d, 3), 0) << r << "," << c;
        }
    }
    const double outside[8] = {10, 10, 20, 10, 20, 20, 10, 20};
    ASSERT_TRUE(out.CopyQuad(source, 3, 2, outside));
    // Places outside the source turn white and the call still succeeds. The nine bytes are the
    // three pixels of the first row, without its padding.
    for (uint32_t i = 0; i < 3 * 3; ++i) EXPECT_EQ(out.GetBits()[i], 255);
    // The edges from (0, 0) to (4, 4) and from (4, 0) to (0, 4) cross at (2, 2), and such a shape
    // is refused.
    const double bowTie[8] = {0, 0, 4, 4, 4, 0, 0, 4};
    EXPECT_FALSE(out.CopyQuad(source, 3, 2, bowTie));
}

}  // namespace
