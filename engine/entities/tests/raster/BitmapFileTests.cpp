// Picture files by extension, the own BMP reader and writer, the packed
// camera picture and the mutated inputs of both readers.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "RasterTestUtil.h"
#include "support/testing/ByteMutations.h"
#include "entities/raster/CWvDib.h"
#include "entities/raster/CameraFrame.h"
#include "entities/raster/ImageLibrary.h"
#include "fuzz/RasterReaderFuzz.h"
#include "sys/tests/temp_folder.h"

namespace {

class BitmapFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The tests expect names other than .bmp to fail, which holds only without the library, so
        // it is unloaded in case something earlier loaded it.
        UnloadImageLibrary();
        folder = temp.path();
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    // Widens byte by byte, which is right for ASCII paths.
    std::u16string PathOf(const char* name) {
        const std::string s = (folder / name).string();
        return std::u16string(s.begin(), s.end());
    }
    void Write(const char* name, const std::vector<uint8_t>& bytes) {
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // when Write returns.
        std::ofstream(folder / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                             std::streamsize(bytes.size()));
    }
    // A file that cannot be opened gives an empty vector, not an error.
    std::vector<uint8_t> Read(const char* name) {
        std::ifstream in(folder / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    os::testing::TempFolder temp;
    std::filesystem::path folder;
};

std::vector<uint8_t> Packed(const std::vector<uint8_t>& image, uint32_t declared);

// The extension is what follows the last dot, in lower case and cut to five characters, so
// "JPEG2000" gives "jpeg2". A name that ends in a dot has an empty extension, which differs from
// none; a name that begins with its only dot has none.
TEST(FileExtension, Rule) {
    struct Case {
        const char16_t* name;
        const char16_t* ext;  // null: none
    } cases[] = {
        {u"PICTURE.BMP", u"bmp"}, {u"picture.bmpx", u"bmpx"}, {u"picture", nullptr}, {u"ab.", u""},
        {u"ab", nullptr},         {u".bmp", nullptr},         {u"x.JPEG2000", u"jpeg2"},
        {u"dir.d/pic.Tif", u"tif"},
    };
    for (const Case& c : cases) {
        // Room for five characters and the terminator. The question mark makes an untouched buffer
        // differ from every expected extension.
        char16_t out[6] = {u'?'};
        const char16_t* got = GetFileExtension(c.name, out);
        if (!c.ext) {
            EXPECT_EQ(got, nullptr) << std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name));
            continue;
        }
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(std::u16string(got), c.ext);
        EXPECT_EQ(std::u16string(out), c.ext);
    }
    EXPECT_EQ(GetFileExtension(nullptr, nullptr), nullptr);
}

TEST_F(BitmapFileTest, TheExtensionChoosesTheReader) {
    // A row of two 24-bit pixels is 6 bytes, padded to 8, so two rows take 16.
    const std::vector<uint8_t> image = MakeBmp(2, 2, 24, 0, {}, std::vector<uint8_t>(16, 7));
    Write("PICTURE.BMP", image);
    Write("picture.bmpx", image);
    Write("picture", image);
    CWvDib dib;
    EXPECT_TRUE(dib.LoadFile(PathOf("PICTURE.BMP").c_str()));
    EXPECT_EQ(dib.m_fileSize, image.size());
    // Without the image library the other names fail, leaving no picture.
    EXPECT_FALSE(dib.LoadFile(PathOf("picture.bmpx").c_str()));
    // The picture loaded from PICTURE.BMP is gone: a failed load does not keep the old one.
    EXPECT_FALSE(dib.HasPixels());
    EXPECT_FALSE(dib.LoadFile(PathOf("picture").c_str()));
    EXPECT_FALSE(dib.SaveFile(PathOf("out.bmpx").c_str()));
    // A short file is no bitmap, and no message is shown.
    Write("short.bmp", std::vector<uint8_t>(image.begin(), image.begin() + 20));
    // The short file stops inside the headers, which take 14 + 40 bytes, and this one has no bytes
    // at all.
    Write("empty.bmp", {});
    EXPECT_FALSE(dib.LoadFile(PathOf("short.bmp").c_str()));
    EXPECT_FALSE(dib.LoadFile(PathOf("empty.bmp").c_str()));
}

TEST_F(BitmapFileTest, ColourTableSizesAndPixelPlace) {
    struct Case {
        uint16_t bits;
        uint32_t clrUsed;
        uint32_t entries;
    } cases[] = {{1, 0, 2}, {4, 0, 16}, {8, 16, 16}, {8, 0, 256}};
    // Colours used of 0 means the full table for the depth: 2, 16 or 256 entries. Two pixels take
    // at most 16 bits, so at each of these depths a row is padded to 4 bytes and the same 8 pixel
    // bytes fit every case.
    for (const Case& c : cases) {
        std::vector<DibRgbQuad> table(c.entries);
        // Marks the last entry, so a table read too short is noticed. The members are in the order
        // blue, green, red.
        table.back() = DibRgbQuad{1, 2, 3, 0};
        const std::vector<uint8_t> pixels = {0xA5, 0, 0, 0, 0x5A, 0, 0, 0};
        Write("t.bmp", MakeBmp(2, 2, c.bits, c.clrUsed, table, pixels));
        CWvDib dib;
        ASSERT_TRUE(dib.LoadBmpFile(PathOf("t.bmp").c_str())) << c.bits;
        EXPECT_EQ(dib.m_palette[c.entries - 1].red, 3) << c.bits;
        EXPECT_EQ(dib.GetBits()[0], 0xA5) << c.bits;  // the rows follow the table
        EXPECT_EQ(dib.GetBits()[4], 0x5A) << c.bits;
    }
}

TEST_F(BitmapFileTest, WriterLayoutAndTopDownPictures) {
    CWvDib rgb;
    ASSERT_TRUE(rgb.Create(5, 3, 24, nullptr, true));
    ASSERT_TRUE(rgb.SaveBmpFile(PathOf("rgb.bmp").c_str()));
    std::vector<uint8_t> bytes = Read("rgb.bmp");
    // A row of five 24-bit pixels is 15 bytes, padded to 16, so three rows take 48 and the file
    // 102 bytes.
    ASSERT_EQ(bytes.size(), 54u + rgb.GetImageSize());
    EXPECT_EQ(GetLe32(bytes.data() + 2), bytes.size());
    EXPECT_EQ(GetLe32(bytes.data() + 10), 54u);
    EXPECT_EQ(int32_t(GetLe32(bytes.data() + 22)), -3);  // the negative height is kept
    CWvDib back;
    ASSERT_TRUE(back.LoadFile(PathOf("rgb.bmp").c_str()));
    EXPECT_EQ(back.GetRowCount(), 3u);
    EXPECT_TRUE(back.IsTopDown());
    EXPECT_EQ(back.GetImageSize(), 3u * 16u);

    // An 8-bit picture always gets its 256 entries, and colours used that
    // disagree with them is written as 0.
    CWvDib grey;
    ASSERT_TRUE(grey.Create(4, 2, 8, nullptr, false));
    grey.m_header.clrUsed = 16;
    ASSERT_TRUE(grey.SaveFile(PathOf("grey.bmp").c_str()));
    bytes = Read("grey.bmp");
    // 54 bytes of headers and 256 entries of 4 bytes put the pixels at 1078.
    EXPECT_EQ(GetLe32(bytes.data() + 10), 1078u);
    EXPECT_EQ(bytes.size(), 1078u + 8u);
    // Colours used is at offset 32 of the info header, which follows the 14-byte file header.
    EXPECT_EQ(GetLe32(bytes.data() + 14 + 32), 0u);
    grey.m_header.clrUsed = 256;
    ASSERT_TRUE(grey.SaveFile(PathOf("grey.bmp").c_str()));
    EXPECT_EQ(GetLe32(Read("grey.bmp").data() + 14 + 32), 256u);
    EXPECT_FALSE(CWvDib().SaveBmpFile(PathOf("none.bmp").c_str()));
}

// Lays out the packed form: the inflated size as declared, the length of the zlib stream, both
// little-endian, and then the stream. The declared size is written unchecked so that a test can
// make it wrong, and it does not affect the length of the result.
std::vector<uint8_t> Packed(const std::vector<uint8_t>& image, uint32_t declared) {
    // A stored (uncompressed) zlib stream is enough for the loader.
    std::vector<uint8_t> z = {0x78, 0x01};
    size_t at = 0;
    // A stored block holds at most 65535 bytes, hence the loop. Running the body first gives an
    // empty image its final block too.
    do {
        const size_t n = std::min<size_t>(65535, image.size() - at);
        const bool last = at + n == image.size();
        z.push_back(last ? 1 : 0);
        z.push_back(uint8_t(n));
        z.push_back(uint8_t(n >> 8));
        // The length is repeated with its bits inverted, as the format requires for stored blocks.
        z.push_back(uint8_t(~n));
        z.push_back(uint8_t(~n >> 8));
        z.insert(z.end(), image.begin() + long(at), image.begin() + long(at + n));
        at += n;
    } while (at < image.size());
    // Adler-32 over the uncompressed bytes: a sums the bytes starting from 1, b sums the values of
    // a, both modulo 65521.
    uint32_t a = 1, b = 0;
    for (uint8_t c : image) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    const uint32_t adler = (b << 16) | a;
    // The checksum goes high byte first, unlike the block lengths above.
    for (int s = 24; s >= 0; s -= 8) z.push_back(uint8_t(adler >> s));
    std::vector<uint8_t> out(8);
    PutLe32(out.data(), declared);
    PutLe32(out.data() + 4, uint32_t(z.size()));
    out.insert(out.end(), z.begin(), z.end());
    return out;
}

TEST(PackedBitmap, BuiltInPictureAndDamagedBlocks) {
    const std::span<const uint8_t> builtIn = BuiltInCameraPicture();
    ASSERT_GE(builtIn.size(), 8u);
    // A 320 x 240 picture at 24 bits has rows of 960 bytes, so 54 + 960 * 240 = 230454.
    EXPECT_EQ(GetLe32(builtIn.data()), 230454u);
    ASSERT_TRUE(LoadCameraFrameFromPackedBmp(builtIn.data(), builtIn.size()));
    const CWvDib& frame = DefaultCameraFrame();
    EXPECT_EQ(frame.GetWidth(), 320);
    EXPECT_EQ(frame.GetRowCount(), 240u);
    EXPECT_EQ(frame.GetBitCount(), 24);
    EXPECT_EQ(frame.m_stride, 960u);

    // A stream that inflates to another size than declared leaves the frame empty.
    const std::vector<uint8_t> image = MakeBmp(2, 2, 24, 0, {}, std::vector<uint8_t>(16, 7));
    EXPECT_FALSE(LoadCameraFrameFromPackedBmp(Packed(image, uint32_t(image.size()) + 1).data(),
                                              Packed(image, 0).size()));
    // The built-in picture loaded before is gone too, since both loads go to the same default
    // frame.
    EXPECT_FALSE(DefaultCameraFrame().HasPixels());
    const std::vector<uint8_t> good = Packed(image, uint32_t(image.size()));
    // One byte less than the stream length in the prefix calls for, so the block is refused before
    // the full one is accepted.
    EXPECT_FALSE(LoadCameraFrameFromPackedBmp(good.data(), good.size() - 1));
    EXPECT_TRUE(LoadCameraFrameFromPackedBmp(good.data(), good.size()));

    // The table is the depth's full one whatever colours used says; 32-bit
    // pixels keep their alpha bytes.
    std::vector<DibRgbQuad> table(256);
    table[255] = DibRgbQuad{0, 0, 9, 0};
    // Colours used says 16 while the table has 256 entries. A loader that believed it would take
    // table bytes for pixels, and GetBits()[0] would not be 255.
    const std::vector<uint8_t> eight = MakeBmp(2, 1, 8, 16, table, {255, 0, 0, 0});
    CWvDib dib;
    // Packed is called a second time just for its length, which is the same for any declared size.
    // The first temporary lives until the statement ends, so its data pointer stays valid during
    // the call.
    ASSERT_TRUE(LoadPackedBmp(dib, Packed(eight, uint32_t(eight.size())).data(),
                              Packed(eight, 0).size()));
    EXPECT_EQ(dib.m_palette[255].red, 9);
    EXPECT_EQ(dib.GetBits()[0], 255);
    const std::vector<uint8_t> argb = MakeBmp(1, 2, 32, 0, {}, {1, 2, 3, 0, 4, 5, 6, 0});
    ASSERT_TRUE(LoadPackedBmp(dib, Packed(argb, uint32_t(argb.size())).data(), Packed(argb, 0).size()));
    // The alpha byte of the first pixel stays 0 and is not raised to opaque.
    EXPECT_EQ(dib.GetBits()[3], 0);
}

TEST(RasterReaderFuzz, MutatedInputsLoadOrFail) {
    std::vector<DibRgbQuad> table(16);
    // Five pixels at 4 bits are 20 bits, padded to 4 bytes, so three rows take 12. The negative
    // height brings the top-down path into the mutations.
    const std::vector<uint8_t> bmp = MakeBmp(5, -3, 4, 16, table, std::vector<uint8_t>(12, 0x3C));
    FeedMutations(bmp, 2158, 300, [](const std::vector<uint8_t>& m) { FuzzBmpFile(m.data(), m.size()); });
    const std::vector<uint8_t> bits = MakeBmp(3, 2, 32, 0, {}, std::vector<uint8_t>(24, 1), true, 3);
    FeedMutations(bits, 2165, 200, [](const std::vector<uint8_t>& m) { FuzzBmpFile(m.data(), m.size()); });
    // Mutating the packed form reaches the size prefix, the stream and its checksum as well as the
    // picture inside.
    const std::vector<uint8_t> packed = Packed(bmp, uint32_t(bmp.size()));
    FeedMutations(packed, 104, 300, [](const std::vector<uint8_t>& m) { FuzzPackedBitmap(m.data(), m.size()); });
    const std::span<const uint8_t> builtIn = BuiltInCameraPicture();
    FeedMutations(std::vector<uint8_t>(builtIn.begin(), builtIn.end()), 320, 40,
                  [](const std::vector<uint8_t>& m) { FuzzPackedBitmap(m.data(), m.size()); });
    SUCCEED();
}

}  // namespace
