/*
 * Checks how image records are written to and read back from the drawing file, and how their
 * pixels, palette, properties and flags behave in memory. The round trips go through two fixture
 * helpers: one writes a record into a buffer and reports where its own fields begin, the other
 * fills a record from such bytes. Tests of damaged input patch a good buffer at offsets counted
 * from that position and expect the read to fail. Each test gets its own drawing and starts with
 * the image library unloaded.
 */
#include "entities/raster/DrDbImage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "base/CWvStream.h"
#include "base/ZlibBuffer.h"
#include "database/tables/DrDbSymbolTable.h"
#include "database/drawing/DrDrawing.h"
#include "database/drawing/DrDrawingSettings.h"
#include "database/props/DrPropValue.h"
#include "database/tests/DatabaseTestSupport.h"
#include "entities/raster/ImageLibrary.h"

namespace {

constexpr int32_t kVersion = 120;

class DrDbImageTest : public ::testing::Test {
protected:
    // The loaded library is state of the whole process, so one left behind by an earlier test
    // would otherwise carry over.
    void SetUp() override { UnloadImageLibrary(); }

    // The record's stored bytes, and where its own fields start.
    std::vector<uint8_t> Write(DrDbImage& image, size_t* fieldsAt = nullptr) {
        // 4 MiB leaves ample room: the widest picture written here, 16384 x 3 at 8 bits, has 49152
        // bytes of pixels before compression.
        std::vector<uint8_t> buffer(4 << 20);
        CWvStream base;
        base.m_fileVersion = kVersion;
        base.OpenMemory(buffer.data(), buffer.size());
        // The base part is written alone first, only to measure its length. The full record then
        // starts again at the front of the same buffer, so the byte count of this pass is the
        // offset at which the image's own fields begin.
        image.WriteBase(base);
        if (fieldsAt) *fieldsAt = size_t(base.GetByteCount());
        CWvStream s;
        s.m_fileVersion = kVersion;
        s.OpenMemory(buffer.data(), buffer.size());
        EXPECT_TRUE(image.WriteToStream(s));
        buffer.resize(size_t(s.GetByteCount()));
        return buffer;
    }

    // The bytes are taken by value, so the stream works on a private copy and a caller can read
    // the same buffer again.
    bool Read(DrDbImage& image, std::vector<uint8_t> bytes, int32_t version = kVersion) {
        CWvStream s;
        s.m_fileVersion = version;
        s.OpenMemory(bytes.data(), bytes.size());
        return image.ReadFromStream(s);
    }

    DrDrawing drawing;
};

// The palette entries differ from each other in blue, so a shifted or truncated palette shows up
// in a compare. Pixel bytes cycle through 0, 30 .. 180, and the fill runs over the whole image
// size, including any padding at the row ends.
void MakePalettePicture(CWvDib& dib, int32_t width) {
    dib.Create(width, 3, 8, nullptr, false);
    for (int i = 0; i < 256; ++i) dib.m_palette[i] = DibRgbQuad{uint8_t(i), uint8_t(255 - i), uint8_t(i / 2), 0};
    for (uint32_t i = 0; i < dib.GetImageSize(); ++i) dib.GetBits()[i] = uint8_t(i % 7 * 30);
}

TEST_F(DrDbImageTest, EmbeddedPaletteAndPixelsRoundTrip) {
    CWvDib dib;
    MakePalettePicture(dib, 5);
    DrDbImage image(&drawing, &dib);
    image.SetPath(u"plan.bmp");
    image.SetEmbedded(true);
    size_t at = 0;
    const std::vector<uint8_t> bytes = Write(image, &at);

    // Path, int16 width and height, then the two sizes and the zlib stream.
    const uint8_t head[] = {8, 0, 'p', 0, 'l', 0, 'a', 0, 'n', 0, '.', 0, 'b', 0, 'm', 0, 'p', 0, 5, 0, 3, 0};
    // The head is 22 bytes: the int16 character count 8, eight UTF-16 characters, then width 5 and
    // height 3. The 8 added here are the two uint32 sizes.
    ASSERT_GT(bytes.size(), at + sizeof head + 8);
    EXPECT_EQ(std::memcmp(bytes.data() + at, head, sizeof head), 0);
    const uint8_t* sizes = bytes.data() + at + sizeof head;
    // u is the size of the picture once inflated, n the size of the zlib stream that follows.
    const uint32_t u = GetLe32(sizes), n = GetLe32(sizes + 4);
    // With a null target the call only returns the size needed; the second call fills the buffer.
    std::vector<uint8_t> bmp(dib.SaveBmpMemory(nullptr, false));
    dib.SaveBmpMemory(bmp.data(), false);
    EXPECT_EQ(u, bmp.size());
    // Nothing may follow the zlib stream, so the record ends exactly n bytes after the two sizes.
    ASSERT_EQ(bytes.size(), at + sizeof head + 8 + n);
    std::vector<uint8_t> inflated(u);
    ASSERT_EQ(UncompressBuffer(inflated.data(), u, sizes + 8, n), int64_t(u));
    EXPECT_EQ(inflated, bmp);

    // The cast picks the constructor that takes a path; a bare nullptr would fit the picture
    // pointer as well.
    DrDbImage back(&drawing, static_cast<const char16_t*>(nullptr));
    ASSERT_TRUE(Read(back, bytes));
    EXPECT_TRUE(back.HasFlag(kImageFound) && back.HasFlag(kImageLoaded) && back.HasFlag(kImageEmbedded));
    EXPECT_FALSE(back.HasFlag(kImageChanged));
    ASSERT_NE(back.GetDib(), nullptr);
    EXPECT_EQ(std::memcmp(back.GetDib()->m_palette, dib.m_palette, sizeof dib.m_palette), 0);
    ASSERT_EQ(back.GetDib()->GetImageSize(), dib.GetImageSize());
    EXPECT_EQ(std::memcmp(back.GetDib()->GetBits(), dib.GetBits(), dib.GetImageSize()), 0);
    EXPECT_EQ(std::u16string(back.GetPath()), u"plan.bmp");
}

TEST_F(DrDbImageTest, IncompressibleAndWidePicturesRoundTrip) {
    // Random bytes give zlib nothing to shorten, so the stored stream can be longer than its
    // input. The fixed seed keeps the 12288 bytes the same on every run.
    CWvDib noise;
    ASSERT_TRUE(noise.Create(64, 64, 24, nullptr, false));
    std::mt19937 random(7);
    for (uint32_t i = 0; i < noise.GetImageSize(); ++i) noise.GetBits()[i] = uint8_t(random());
    CWvDib wide;
    MakePalettePicture(wide, 16384);  // the longest side a picture may have
    for (const CWvDib* dib : {static_cast<const CWvDib*>(&noise), static_cast<const CWvDib*>(&wide)}) {
        DrDbImage image(&drawing, dib);
        image.SetEmbedded(true);
        DrDbImage back(&drawing, static_cast<const char16_t*>(nullptr));
        ASSERT_TRUE(Read(back, Write(image)));
        EXPECT_EQ(back.GetDib()->GetWidth(), dib->GetWidth());
        EXPECT_EQ(std::memcmp(back.GetDib()->GetBits(), dib->GetBits(), dib->GetImageSize()), 0);
    }
}

TEST_F(DrDbImageTest, CreatedAndLinkedRecords) {
    DrDbImage created(&drawing, 6, 4, 4, nullptr, false);
    created.GetDib()->GetBits()[0] = 0x55;  // pixels of created pictures are not saved
    size_t at = 0;
    std::vector<uint8_t> bytes = Write(created, &at);
    // After the base part come 2 bytes of empty path, 4 bytes of width and height, and one byte
    // with the bit count: 7 in all, with no pixels.
    ASSERT_EQ(bytes.size(), at + 2 + 4 + 1);
    EXPECT_EQ(bytes.back(), 4);
    DrDbImage back(&drawing, static_cast<const char16_t*>(nullptr));
    ASSERT_TRUE(Read(back, bytes));
    ASSERT_TRUE(back.GetDib() && back.GetDib()->HasPixels());
    EXPECT_EQ(back.GetDib()->GetWidth(), 6);
    EXPECT_EQ(back.GetDib()->GetRowCount(), 4u);
    EXPECT_EQ(back.GetDib()->GetBitCount(), 4);
    EXPECT_EQ(back.GetDib()->GetBits()[0], 0);

    // A picture 1 pixel wide is not made, yet its record can still be written and read. The reader
    // then holds a picture object without pixels, which is not treated as damage.
    DrDbImage refused(&drawing, 1, 4, 8, nullptr, false);
    DrDbImage refusedBack(&drawing, static_cast<const char16_t*>(nullptr));
    ASSERT_TRUE(Read(refusedBack, Write(refused)));
    ASSERT_NE(refusedBack.GetDib(), nullptr);
    EXPECT_FALSE(refusedBack.GetDib()->HasPixels());

    // The sizes of a created picture come from the file: beyond what a
    // picture may have, the record is damaged.
    const std::vector<uint8_t> good = Write(created, &at);
    // In order: 32767 x 32767 at 24 and at 8 bits, 16385 x 2 with a side one over 16384, 8192 x
    // 8193 at 1 bit, which is 8192 pixels over 2^26, and width -1. The fourth keeps both sides in
    // range, so only the limit on the pixel count can catch it.
    for (const std::vector<uint8_t>& sizes : std::vector<std::vector<uint8_t>>{
             {0xFF, 0x7F, 0xFF, 0x7F, 0x18}, {0xFF, 0x7F, 0xFF, 0x7F, 0x08}, {0x01, 0x40, 0x02, 0x00, 0x08},
             {0x00, 0x20, 0x01, 0x20, 0x01}, {0xFF, 0xFF, 0x04, 0x00, 0x08}}) {
        std::vector<uint8_t> damaged = good;
        // The last five bytes of a created record are the int16 width, the int16 height and the
        // bit count.
        std::copy(sizes.begin(), sizes.end(), damaged.end() - 5);
        DrDbImage back2(&drawing, static_cast<const char16_t*>(nullptr));
        EXPECT_FALSE(Read(back2, damaged)) << int(sizes[1]) << " " << int(sizes[3]);
        EXPECT_TRUE(!back2.GetDib() || !back2.GetDib()->HasPixels());
    }

    DrDbImage linked(&drawing, u"C:\\plans\\site.png");
    bytes = Write(linked, &at);
    // The path has 17 characters, so 2 + 34 bytes, then 4 for width and height. A linked record
    // has no bit count byte and no picture data.
    EXPECT_EQ(bytes.size(), at + 2 + 2 * 17 + 4);
    // The record still holds the 6 x 4 picture from the read above; reading a linked record into
    // it has to drop that picture.
    ASSERT_TRUE(Read(back, bytes));
    EXPECT_EQ(back.GetDib(), nullptr);
    EXPECT_EQ(std::u16string(back.GetPath()), u"C:\\plans\\site.png");

    // Files of versions 61 to 64 carry a byte and an int32 more.
    bytes.insert(bytes.end(), {1, 2, 3, 4, 5});
    EXPECT_TRUE(Read(back, bytes, 62));
}

TEST_F(DrDbImageTest, EmbeddedWithoutAPictureIsStoredAsLinked) {
    CWvDib dib;
    MakePalettePicture(dib, 4);
    DrDbImage image(&drawing, &dib);
    image.SetEmbedded(true);
    // Unloading removes the picture but leaves the embedded flag set, which is the state this test
    // needs: a record marked embedded with nothing to embed.
    ASSERT_TRUE(image.Unload());
    EXPECT_TRUE(image.HasFlag(kImageEmbedded));
    DrDbImage back(&drawing, static_cast<const char16_t*>(nullptr));
    // The writer has to clear the flag in the stored bytes only. A stored embedded flag would make
    // a reader expect sizes and a zlib stream that are not there.
    ASSERT_TRUE(Read(back, Write(image)));
    EXPECT_FALSE(back.HasFlag(kImageEmbedded));
    EXPECT_TRUE(image.HasFlag(kImageEmbedded));  // the record itself keeps it
}

TEST_F(DrDbImageTest, BadEmbeddedSizesAreRefused) {
    CWvDib dib;
    MakePalettePicture(dib, 4);
    DrDbImage image(&drawing, &dib);
    image.SetEmbedded(true);
    size_t at = 0;
    const std::vector<uint8_t> good = Write(image, &at);
    // No path was set, so the path takes just its 2-byte count. With 4 bytes for width and height,
    // the uncompressed size sits at at + 6, the compressed size at at + 10 and the stream at at +
    // 14.
    const size_t sizes = at + 2 + 4;
    // Returns a copy of the good record with only the two sizes replaced, so a refusal can only
    // come from them.
    auto with = [&](uint32_t u, uint32_t n) {
        std::vector<uint8_t> b = good;
        PutLe32(b.data() + sizes, u);
        PutLe32(b.data() + sizes + 4, n);
        return b;
    };
    const uint32_t u = GetLe32(good.data() + sizes), n = GetLe32(good.data() + sizes + 4);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"uncompressed size 0", with(0, n)},
        {"compressed size -1", with(u, 0xFFFFFFFFu)},
        {"uncompressed size far beyond the data", with(0x7FFFFFFF, n)},
        {"compressed size beyond the data", with(u, 0x7FFFFFF0)},
        {"uncompressed size larger than the stream gives", with(u + 1, n)},
        {"cut short", std::vector<uint8_t>(good.begin(), good.end() - 10)},
    };
    for (const Case& c : cases) {
        // A fresh record for each case, so pixels found afterwards could only come from the failed
        // read.
        DrDbImage back(&drawing, static_cast<const char16_t*>(nullptr));
        EXPECT_FALSE(Read(back, c.bytes)) << c.what;
        EXPECT_TRUE(!back.GetDib() || !back.GetDib()->HasPixels()) << c.what;
    }
    std::vector<uint8_t> damaged = good;
    // Inverts one byte in the middle of the stream. Both sizes still agree with the data, so the
    // damage can only be found while inflating, by the decoder or by the checksum that ends a zlib
    // stream.
    damaged[sizes + 8 + n / 2] ^= 0xFF;
    DrDbImage back(&drawing, static_cast<const char16_t*>(nullptr));
    EXPECT_FALSE(Read(back, damaged));
}

TEST_F(DrDbImageTest, PixelAndPaletteAccessStayInsideThePicture) {
    DrDbImage grey(&drawing, 3, 2, 8, nullptr, false);
    EXPECT_TRUE(grey.SetPixelI(2, 1, 9));
    uint8_t v = 0, r = 0, g = 0, b = 0;
    EXPECT_TRUE(grey.GetPixelI(2, 1, v));
    EXPECT_EQ(v, 9);
    // y counts rows in memory order: pixel (2, 1) lies one stride plus two bytes from the start.
    EXPECT_EQ(grey.GetDib()->GetBits()[grey.GetDib()->m_stride + 2], 9);
    // One step outside each edge of the 3 x 2 picture, then the smallest int. It is written as a
    // difference because 2147483648 does not fit an int.
    const int bad[][2] = {{-1, 0}, {0, -1}, {3, 0}, {0, 2}, {-2147483647 - 1, 1}};
    for (const auto& xy : bad) {
        EXPECT_FALSE(grey.SetPixelI(xy[0], xy[1], 1)) << xy[0] << "," << xy[1];
        EXPECT_FALSE(grey.GetPixelI(xy[0], xy[1], v));
    }
    // An 8-bit picture stores palette indices, so access by RGB is refused.
    EXPECT_FALSE(grey.GetPixelRGB(0, 0, r, g, b));
    EXPECT_TRUE(grey.SetPalColor(255, 1, 2, 3));
    EXPECT_TRUE(grey.GetPalColor(255, r, g, b));
    // Checks three channels at once: 1 + 10 * 2 + 100 * 3 = 321, and swapped channels would give
    // another sum.
    EXPECT_EQ(r + 10 * g + 100 * b, 321);
    EXPECT_FALSE(grey.GetPalColor(256, r, g, b));
    EXPECT_FALSE(grey.GetPalColor(-1, r, g, b));

    DrDbImage rgb(&drawing, 2, 2, 24, nullptr, true);
    EXPECT_TRUE(rgb.SetPixelRGB(1, 1, 10, 20, 30));
    // Pixel 1 of the second row starts 3 bytes into it, and blue is stored first, so the byte
    // there is 30.
    EXPECT_EQ(rgb.GetDib()->GetBits()[rgb.GetDib()->m_stride + 3], 30);
    EXPECT_TRUE(rgb.GetPixelRGB(1, 1, r, g, b));
    EXPECT_EQ(r, 10);
    EXPECT_FALSE(rgb.SetPixelRGB(2, 0, 1, 1, 1));
    EXPECT_FALSE(rgb.GetPalColor(0, r, g, b));

    DrDbImage mono(&drawing, 2, 2, 1, nullptr, false);
    // The palette range follows the bit depth: a 1-bit picture has entries 0 and 1 only.
    EXPECT_TRUE(mono.GetPalColor(1, r, g, b));
    EXPECT_FALSE(mono.GetPalColor(2, r, g, b));
    DrDbImage none(&drawing, u"x.bmp");
    EXPECT_FALSE(none.GetPixelI(0, 0, v));
}

TEST_F(DrDbImageTest, Properties) {
    DrDbSymbolTable table(&drawing, 6);
    auto* first = static_cast<DrDbImage*>(table.Add(new DrDbImage(&drawing, 4, 3, 8, nullptr, false)));
    auto* second = static_cast<DrDbImage*>(table.Add(new DrDbImage(&drawing, u"b.png")));
    first->SetName(u"Site");
    second->SetName(u"Roof");
    DrPropValue pv;
    pv.SetString(u"SITE");
    // Both records are in one table, and names are compared without regard to case, so "SITE"
    // clashes with "Site".
    EXPECT_FALSE(second->SetPropValue(4002, AsPut(pv, kPropString)));
    EXPECT_FALSE(first->SetPropValue(4002, AsPut(pv, kPropString)));  // its own name counts too
    // An empty name is accepted but changes nothing, so the record stays "Roof".
    pv.SetString(u"");
    EXPECT_TRUE(second->SetPropValue(4002, AsPut(pv, kPropString)));
    EXPECT_EQ(std::u16string(second->GetName()), u"Roof");
    pv.SetString(u"Wall");
    EXPECT_TRUE(second->SetPropValue(4002, AsPut(pv, kPropString)));
    EXPECT_EQ(std::u16string(second->GetName()), u"Wall");

    // For the 4 x 3 picture at 8 bits, 4402 gives the 12 bytes of pixels, 4403 the width, 4405 the
    // rows and 4407 the bit count.
    struct Case {
        int id;
        int32_t value;
    } ints[] = {{4402, 12}, {4403, 4}, {4405, 3}, {4407, 8}};
    for (const Case& c : ints) {
        ASSERT_TRUE(first->GetPropValue(c.id, pv));
        EXPECT_EQ(pv.intValue, c.value) << c.id;
    }
    // A record without a picture still answers, with width 0, instead of failing.
    ASSERT_TRUE(second->GetPropValue(4403, pv));
    EXPECT_EQ(pv.intValue, 0);
    ASSERT_TRUE(second->GetPropValue(4408, pv));
    EXPECT_TRUE(pv.boolValue);
    ASSERT_TRUE(first->GetPropValue(4410, pv));
    EXPECT_TRUE(pv.boolValue);
    EXPECT_FALSE(first->GetPropValue(4404, pv));
    EXPECT_FALSE(first->GetPropValue(4406, pv));
    // The sizes and the created flag are read only.
    EXPECT_FALSE(first->SetPropValue(4403, AsPut(pv, kPropInt)));
    EXPECT_FALSE(first->SetPropValue(4410, AsPut(pv, kPropBool)));

    pv.boolValue = true;
    // The call reports success even though the flag stays clear, so the return value does not tell
    // whether the record became embedded.
    ASSERT_TRUE(second->SetPropValue(4409, AsPut(pv, kPropBool)));
    EXPECT_FALSE(second->HasFlag(kImageEmbedded));  // not loaded

    uint8_t palette[1024];
    for (int i = 0; i < 1024; ++i) palette[i] = uint8_t(i);
    // The handle is a bare pointer without a length, so the buffer must cover all 256 entries of 4
    // bytes. Entry 255 starts at byte 1020 and red is its third byte, 1022, stored as 254.
    pv.handleValue = palette;
    ASSERT_TRUE(first->SetPropValue(4411, AsPut(pv, kPropHandle)));
    EXPECT_EQ(first->GetDib()->m_palette[255].red, uint8_t(1022));
    // Rows of 4 pixels at 8 bits need no padding, so 4 x 3 pixels are exactly 12 bytes.
    const uint8_t pixels[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    pv.handleValue = const_cast<uint8_t*>(pixels);
    ASSERT_TRUE(first->SetPropValue(4412, AsPut(pv, kPropHandle)));
    EXPECT_EQ(first->GetDib()->GetBits()[11], 12);
    EXPECT_FALSE(second->SetPropValue(4412, AsPut(pv, kPropHandle)));
    ASSERT_TRUE(first->GetPropValue(4413, pv));
    // The handle is the record's own picture, not a copy.
    EXPECT_EQ(pv.handleValue, first->GetDib());
}

TEST_F(DrDbImageTest, UnloadSetFromDibAndCopy) {
    DrDbImage linked(&drawing, u"missing.png");
    EXPECT_FALSE(linked.Unload());
    CWvDib dib;
    MakePalettePicture(dib, 3);
    ASSERT_TRUE(linked.SetFromDib(dib));
    // The new picture is marked as changed but not as loaded: it did not come from the linked
    // file.
    EXPECT_TRUE(linked.HasFlag(kImageChanged));
    EXPECT_FALSE(linked.HasFlag(kImageLoaded));
    CWvDib empty;
    EXPECT_FALSE(linked.SetFromDib(empty));

    DrDbImage source(&drawing, &dib);
    source.SetPath(u"site.bmp");
    DrDbImage copy(&drawing, static_cast<const CWvDib*>(nullptr));
    copy.CopyFrom(source);
    ASSERT_NE(copy.GetDib(), nullptr);
    // The copy must have a picture object of its own, or unloading the source below would affect
    // both.
    EXPECT_NE(copy.GetDib(), source.GetDib());
    EXPECT_EQ(std::u16string(copy.GetPath()), u"site.bmp");
    EXPECT_EQ(copy.GetFlags(), source.GetFlags());
    EXPECT_TRUE(source.Unload());
    EXPECT_FALSE(source.HasFlag(kImageLoaded));
    // Unloading again still succeeds, although the loaded flag is already gone.
    EXPECT_TRUE(source.Unload());
}

}  // namespace
