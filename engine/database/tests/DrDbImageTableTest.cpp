/*
 * Checks how the image table names, adds, imports, renames and deletes its records, without
 * decoding a real picture. The table obtains its records from a factory registered in the
 * process-wide database hooks; the fixture puts a fake there that notes what it was asked to make,
 * and the table then gives the record its name, id and flags. The hook must be set before an image
 * is added and cleared before the fixture goes away. A last test leaves the hook empty and expects
 * the adders to answer null.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/DrDatabaseHooks.h"
#include "database/tables/DrDbImageTable.h"
#include "database/tables/DrImageRecordFactory.h"
#include "database/tables/DrTableType.h"
#include "database/tests/StyleTestSupport.h"

namespace {

// An image record of the smallest kind: what the factory was asked to make.
class FakeImage : public TestRecord {
public:
    explicit FakeImage(DrDrawing* drawing) : TestRecord(drawing, kTableImage) {}
    std::u16string path;
    std::u16string made;
    // Borrowed and never dereferenced here; the tests compare the address alone.
    const void* picture = nullptr;
};

// Each creator returns a new record with no name or id, since giving those is the table's part.
// Size, pixel data and BMP bytes are ignored.
class FakeImageFactory : public DrImageRecordFactory {
public:
    DrDbTableRecord* CreateFromFile(DrDrawing* d, const char16_t* path) override {
        FakeImage* image = Make(d, u"file");
        image->path = path ? path : u"";
        return image;
    }
    DrDbTableRecord* CreateFromPixels(DrDrawing* d, int32_t, int32_t, int32_t, const void*, bool) override {
        return Make(d, u"pixels");
    }
    DrDbTableRecord* CreateFromBmp(DrDrawing* d, const void*, size_t) override { return Make(d, u"bmp"); }
    DrDbTableRecord* CreateFromPicture(DrDrawing* d, const void* picture) override {
        FakeImage* image = Make(d, u"picture");
        image->picture = picture;
        return image;
    }
    DrDbTableRecord* CreateBlank(DrDrawing* d) override { return Make(d, u"blank"); }
    // The casts are unchecked, so both records must be FakeImage. That holds because the source
    // and the target drawing both get their images from this factory.
    void CopyPicture(DrDbTableRecord& target, const DrDbTableRecord& source) override {
        static_cast<FakeImage&>(target).path = static_cast<const FakeImage&>(source).path;
        static_cast<FakeImage&>(target).picture = static_cast<const FakeImage&>(source).picture;
    }

private:
    FakeImage* Make(DrDrawing* d, const char16_t* how) {
        auto* image = new FakeImage(d);
        image->made = how;
        return image;
    }
};

class ImageTableTest : public ::testing::Test {
protected:
    // The hook is global and keeps a bare pointer to a member of this fixture. TearDown has to
    // reset it, or a later test would call into a destroyed factory.
    void SetUp() override { DatabaseHooks().imageRecords = &factory; }
    void TearDown() override { DatabaseHooks().imageRecords = nullptr; }

    // A failed add shows up as a mismatch against "<null>" instead of a crash on a null pointer.
    static std::u16string Name(const DrDbTableRecord* r) { return r ? r->GetName() : u"<null>"; }

    FakeImageFactory factory;
    DrDrawing drawing;
    // Bound to a table owned by drawing, so it must be declared after it: members are initialised
    // in order of declaration.
    DrDbImageTable& table = *drawing.GetImageTable();
};

// A null and an empty name both ask for a number. Pixel and camera images draw on the same
// sequence, and the first image added becomes current and stays so.
TEST_F(ImageTableTest, UnnamedImagesTakeNumberedNames) {
    const uint8_t pixel[4] = {};
    DrDbTableRecord* first = table.AddImageFromPixels(nullptr, 1, 1, 32, pixel, false);
    DrDbTableRecord* second = table.AddImageFromPixels(u"", 1, 1, 32, pixel, false);
    DrDbTableRecord* third = table.AddCameraImage(nullptr, nullptr);
    EXPECT_EQ(Name(first), u"_01");
    EXPECT_EQ(Name(second), u"_02");
    EXPECT_EQ(Name(third), u"_03");
    EXPECT_EQ(first->GetFlags() & DrDbImageTable::kFlagCreated, DrDbImageTable::kFlagCreated);
    EXPECT_EQ(third->GetFlags() & 0x3u, 0x3u);
    EXPECT_EQ(table.GetCurrentRecord(), first);
    // The drawing's counter holds the id given out last, not the one to come.
    EXPECT_EQ(third->m_id, drawing.GetNextId());

    ASSERT_TRUE(table.DeleteImage(second));
    // The lowest free number is taken, so the gap left by the deleted "_02" is filled before "_04"
    // is used. A BMP without data adds nothing.
    EXPECT_EQ(Name(table.AddImageFromBmp(nullptr, pixel, sizeof pixel)), u"_02");
    EXPECT_EQ(table.AddImageFromBmp(nullptr, nullptr, 0), nullptr);

    char16_t out[256];
    // Finding a name does not reserve it. The loop below therefore starts at 01 again, and must
    // add an image under each name before the next call can move on to the next number.
    ASSERT_TRUE(table.MakeUniqueName(u"Photo", out));
    EXPECT_EQ(std::u16string(out), u"Photo_01");
    for (int i = 1; i <= 99; ++i) {
        ASSERT_TRUE(table.MakeUniqueName(u"photo", out));
        ASSERT_NE(table.AddCameraImage(out, nullptr), nullptr);
    }
    EXPECT_EQ(Name(static_cast<DrDbTableRecord*>(table.GetTail())), u"photo_99");
    // Numbers have two digits and end at 99. As case is ignored, "photo_01" to "photo_99" block
    // "Photo" too; the call fails and leaves an empty string in the buffer.
    EXPECT_FALSE(table.MakeUniqueName(u"Photo", out));
    EXPECT_EQ(out[0], 0);
}

TEST_F(ImageTableTest, FileImagesAreNamedAfterTheFile) {
    DrDbTableRecord* image = table.AddImage(nullptr, u"C:\\scans/site plan.v2.png");
    ASSERT_NE(image, nullptr);
    // The name starts after the last slash of either kind and ends before the last dot, so "site
    // plan.v2.png" keeps its inner ".v2". The stored path stays whole.
    EXPECT_EQ(Name(image), u"site plan.v2");
    EXPECT_EQ(static_cast<FakeImage*>(image)->path, u"C:\\scans/site plan.v2.png");
    // Folder and extension differ, but the derived name is equal apart from case and the add is
    // refused. Giving an explicit name gets the same file in, and refused adds leave the count at
    // 2.
    EXPECT_EQ(table.AddImage(nullptr, u"/other/SITE PLAN.v2.bmp"), nullptr);
    EXPECT_EQ(Name(table.AddImage(u"Plan B", u"/other/site plan.v2.bmp")), u"Plan B");
    EXPECT_EQ(table.AddImage(u"plan b", u"x.png"), nullptr);
    EXPECT_EQ(table.GetCount(), 2);
}

TEST_F(ImageTableTest, ImportRenameAndCurrent) {
    DrDrawing other;
    DrDbImageTable& source = *other.GetImageTable();
    // Serves just as an address that can be recognised after the import.
    int picture = 0;
    DrDbTableRecord* from = source.AddCameraImage(u"Logo", &picture);
    from->SetDescription(u"company logo");

    DrDbTableRecord* imported = table.ImportImage(from);
    ASSERT_NE(imported, nullptr);
    EXPECT_NE(imported, from);
    EXPECT_EQ(Name(imported), u"Logo");
    EXPECT_EQ(std::u16string(imported->GetDescription()), u"company logo");
    EXPECT_EQ(static_cast<FakeImage*>(imported)->picture, &picture);
    // The import makes a new record owned by the receiving drawing. The source record stays in its
    // own table, so the two can change separately.
    EXPECT_EQ(imported->GetDrawing(), &drawing);

    // A second import answers the existing record and copies nothing.
    from->SetDescription(u"changed");
    EXPECT_EQ(table.ImportImage(from), imported);
    EXPECT_EQ(std::u16string(imported->GetDescription()), u"company logo");

    DrDbTableRecord* second = table.AddCameraImage(u"Map", nullptr);
    // Refused names are those of another image, the image's own name in any case, and null. An
    // empty name is accepted.
    EXPECT_FALSE(table.RenameImage(second, u"LOGO"));
    EXPECT_FALSE(table.RenameImage(second, u"map"));
    EXPECT_FALSE(table.RenameImage(second, nullptr));
    EXPECT_TRUE(table.RenameImage(second, u""));
    EXPECT_TRUE(table.RenameImage(second, u"Site map"));
    EXPECT_EQ(Name(second), u"Site map");
    EXPECT_FALSE(second->IsStandard());

    EXPECT_EQ(table.SetCurrent(second), second);
    EXPECT_EQ(table.SetCurrent(nullptr), nullptr);
    EXPECT_TRUE(table.DeleteImage(second));
    // With the second image gone, the current one is the first image of the table.
    EXPECT_EQ(table.GetCurrentRecord(), imported);
    table.ClearAll();
    EXPECT_EQ(table.GetCurrentRecord(), nullptr);

    DrDbTableRecord* blank = table.AddBlankImage();
    ASSERT_NE(blank, nullptr);
    // A blank image skips the steps of the other adders: it has neither id nor name, and the
    // caller has to supply them.
    EXPECT_EQ(blank->m_id, 0u);
    EXPECT_EQ(blank->GetName()[0], 0);
}

TEST(ImageTableWithoutFactory, AddersAnswerNull) {
    // The hook is set to null explicitly, so the outcome does not depend on which tests ran before
    // in the same process.
    DatabaseHooks().imageRecords = nullptr;
    DrDrawing drawing;
    DrDbImageTable& table = *drawing.GetImageTable();
    EXPECT_EQ(table.AddCameraImage(nullptr, nullptr), nullptr);
    EXPECT_EQ(table.AddImage(nullptr, u"a.png"), nullptr);
    EXPECT_EQ(table.AddBlankImage(), nullptr);
}

}  // namespace
