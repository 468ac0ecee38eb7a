/*
 * Exercises pictures as files on disk, first through CWvDib alone and then through the image
 * records of a drawing. The fixture makes a temporary folder before a test body runs and removes
 * it afterwards. Files are written there by SaveFile or by hand and read back through LoadFile.
 * The last test needs no files: it checks which record is current and which ids a drawing sees
 * while a record is read.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "RasterEntityTestSupport.h"
#include "entities/raster/CWvDib.h"
#include "entities/raster/DrDbImage.h"
#include "sys/tests/temp_folder.h"

namespace {

// Each byte becomes one UTF-16 unit, which is right for ASCII paths only.
std::u16string Wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }

class RasterFileTest : public RasterEntityFixture {
protected:
    void SetUp() override {
        RasterEntityFixture::SetUp();
        folder = temp.path();
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        std::filesystem::remove_all(folder);
        RasterEntityFixture::TearDown();
    }
    std::u16string PathOf(const char* name) { return Wide((folder / name).string()); }

    os::testing::TempFolder temp;
    std::filesystem::path folder;
};

TEST_F(RasterFileTest, BmpFilesRoundTripAndOtherTypesNeedTheLibrary) {
    CWvDib dib;
    ASSERT_TRUE(dib.Create(5, 3, 8, nullptr, false));
    for (int i = 0; i < 256; ++i) dib.m_palette[i] = DibRgbQuad{uint8_t(i), 0, uint8_t(255 - i), 0};
    // Rows of five 8-bit pixels are padded to 8 bytes, so the image has 24 bytes and the largest
    // value, 23 * 11 = 253, still fits a byte. The comparison below covers the padding too.
    for (uint32_t i = 0; i < dib.GetImageSize(); ++i) dib.GetBits()[i] = uint8_t(i * 11);
    const std::u16string path = PathOf("plan.BMP");
    ASSERT_TRUE(dib.SaveFile(path.c_str()));
    CWvDib back;
    ASSERT_TRUE(back.LoadFile(path.c_str()));
    EXPECT_EQ(back.GetWidth(), 5);
    EXPECT_EQ(back.GetRowCount(), 3u);
    // 54 is the 14-byte file header plus the 40-byte info header; 1024 is 256 palette entries of 4
    // bytes.
    EXPECT_EQ(back.m_fileSize, 54u + 1024u + dib.GetImageSize());
    EXPECT_EQ(std::memcmp(back.GetBits(), dib.GetBits(), dib.GetImageSize()), 0);
    EXPECT_EQ(back.m_palette[7].red, 248);

    // A failed load also drops the picture that was held before.
    EXPECT_FALSE(back.LoadFile(PathOf("missing.bmp").c_str()));
    EXPECT_FALSE(back.HasPixels());
    EXPECT_FALSE(dib.SaveFile(PathOf("plan.png").c_str()));
    EXPECT_FALSE(back.LoadFile(PathOf("plan.png").c_str()));
    CWvDib empty;
    EXPECT_FALSE(empty.SaveFile(PathOf("empty.bmp").c_str()));
    EXPECT_FALSE(dib.SaveFile(PathOf("no/such/folder/x.bmp").c_str()));

    // A 32-bit picture without alpha reads as opaque.
    CWvDib argb;
    ASSERT_TRUE(argb.Create(2, 2, 32, nullptr, false));
    // Bytes 3 and 7 are the alpha values of the first two pixels. Zero is read back as 255 and 9
    // is kept.
    argb.GetBits()[3] = 0;
    argb.GetBits()[7] = 9;
    ASSERT_TRUE(argb.SaveFile(PathOf("argb.bmp").c_str()));
    ASSERT_TRUE(back.LoadFile(PathOf("argb.bmp").c_str()));
    EXPECT_EQ(back.GetBits()[3], 255);
    EXPECT_EQ(back.GetBits()[7], 9);

    // A truncated file is refused.
    std::filesystem::resize_file(folder / "plan.BMP", 60);
    // 60 bytes hold both headers but only 6 bytes of the palette.
    EXPECT_FALSE(back.LoadFile(path.c_str()));
}

TEST_F(RasterFileTest, LinkedRecordsAreFoundInTheDrawingsFolder) {
    CWvDib dib;
    ASSERT_TRUE(dib.Create(4, 4, 24, nullptr, false));
    ASSERT_TRUE(dib.SaveFile(PathOf("site.bmp").c_str()));
    drawing.SetFileName(PathOf("job.drd").c_str());
    // The stored folder does not exist, so the file is found by its bare name beside job.drd, and
    // the record's path becomes the place where it was found.
    auto* image = dynamic_cast<DrDbImage*>(drawing.GetImageTable()->AddImage(u"site", u"elsewhere/site.bmp"));
    ASSERT_NE(image, nullptr);
    ASSERT_TRUE(image->LoadFile());
    EXPECT_TRUE(image->HasFlag(kImageFound));
    EXPECT_TRUE(image->HasFlag(kImageLoaded));
    EXPECT_TRUE(image->HasFlag(kImageChanged));
    EXPECT_EQ(std::u16string(image->GetPath()), PathOf("site.bmp"));
    ASSERT_NE(image->GetDib(), nullptr);
    EXPECT_EQ(image->GetDib()->GetWidth(), 4);

    image->SetPath(u"gone.bmp");
    EXPECT_FALSE(image->LoadFile());
    EXPECT_FALSE(image->HasFlag(kImageFound));
    EXPECT_EQ(image->GetDib(), nullptr);

    // A found file that does not read leaves the record unloaded.
    std::FILE* f = std::fopen((folder / "bad.bmp").c_str(), "wb");
    std::fputs("not a picture", f);
    std::fclose(f);
    image->SetPath(u"bad.bmp");
    EXPECT_FALSE(image->LoadFile());
    EXPECT_TRUE(image->HasFlag(kImageFound));
    EXPECT_FALSE(image->HasFlag(kImageLoaded));

    // Created records read nothing: true only with pixels (a picture of one
    // column cannot be made).
    DrDbImage* created = AddPicture(u"made", 8, 8);
    EXPECT_TRUE(created->LoadFile());
    EXPECT_NE(created->GetDib(), nullptr);
    DrDbImage* thin = AddPicture(u"thin", 1, 8);
    // The record is made even when its pixels are not, so a non-null record does not prove that
    // there is a picture.
    ASSERT_NE(thin, nullptr);
    EXPECT_FALSE(thin->LoadFile());
    EXPECT_TRUE(thin->HasFlag(kImageCreated));
}

TEST_F(RasterFileTest, CurrentRecordAndIdsSeenWhileReading) {
    DrDbImage* first = AddPicture(u"first", 8, 8);
    DrDbImage* second = AddPicture(u"second", 8, 8);
    EXPECT_TRUE(first->IsCurrent());
    EXPECT_TRUE(second->MakeCurrent());
    EXPECT_TRUE(second->IsCurrent());
    EXPECT_FALSE(first->IsCurrent());
    DrDbImage stray(&drawing, 8, 8, 8, nullptr, false);
    stray.SetId(99999);
    // A record that is not in the drawing's table cannot become current, and the refusal leaves
    // the current one in place.
    EXPECT_FALSE(stray.MakeCurrent());
    EXPECT_TRUE(second->IsCurrent());

    second->SetId(5000);
    std::vector<uint8_t> bytes = RasterWrite([&](CWvStream& s) { second->WriteToStream(s); });
    DrDrawing other;
    // Numbering starts at 100 here, so the 5000 checked below can only come from the record that
    // is read.
    other.RecomputeNextId(100);
    DrDbImage back(&other, static_cast<const char16_t*>(nullptr));
    CWvStream s;
    s.OpenMemory(bytes.data(), bytes.size());
    s.m_fileVersion = 160;
    ASSERT_TRUE(back.ReadFromStream(s));
    EXPECT_EQ(other.GetMaxIdRead(), 5000u);
}

}  // namespace
