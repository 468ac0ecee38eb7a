/*
 * Checks that, once the image record maker is registered, an image table can build image records
 * from pixels, from another picture, from a file path and by import from another table. The maker
 * is reached through a process-wide hook, so the fixture sets it before each test and clears it
 * afterwards.
 */
#include "database/DrDatabaseHooks.h"
#include "entities/raster/DrImageRecordMaker.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "database/tables/DrDbImageTable.h"
#include "database/drawing/DrDrawing.h"
#include "database/drawing/DrDrawingSettings.h"
#include "entities/raster/CWvDib.h"
#include "entities/raster/DrDbImage.h"

namespace {

class ImageRecordMakerTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterImageRecordMaker(); }
    // Clearing the hook keeps later tests in the same process from finding this maker.
    void TearDown() override { DatabaseHooks().imageRecords = nullptr; }

    DrDrawing drawing;
    DrDbImageTable table{&drawing};
};

TEST_F(ImageRecordMakerTest, TableMakesImageRecords) {
    // Four bytes for each of 3 x 2 pixels at 32 bits, 24 in all.
    const std::vector<uint8_t> pixels(4 * 3 * 2, 0x7F);
    auto* created = static_cast<DrDbImage*>(table.AddImageFromPixels(nullptr, 3, 2, 32, pixels.data(), false));
    ASSERT_NE(created, nullptr);
    // Without a name the table numbers its records, "_01" then "_02"; a path gives its file name
    // without folder and extension.
    EXPECT_EQ(std::u16string(created->GetName()), u"_01");
    ASSERT_NE(created->GetDib(), nullptr);
    EXPECT_EQ(created->GetDib()->GetWidth(), 3);
    EXPECT_TRUE(created->HasFlag(kImageCreated));

    auto* copy = static_cast<DrDbImage*>(table.AddCameraImage(nullptr, created->GetDib()));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(std::u16string(copy->GetName()), u"_02");
    ASSERT_NE(copy->GetDib(), nullptr);
    EXPECT_NE(copy->GetDib(), created->GetDib());
    EXPECT_TRUE(copy->HasFlag(kImageFound) && copy->HasFlag(kImageLoaded));

    // A file that cannot be read leaves the record without a picture.
    auto* linked = static_cast<DrDbImage*>(table.AddImage(nullptr, u"/nonexistent/folder/plan.png"));
    ASSERT_NE(linked, nullptr);
    EXPECT_EQ(std::u16string(linked->GetName()), u"plan");
    EXPECT_EQ(std::u16string(linked->GetPath()), u"/nonexistent/folder/plan.png");
    EXPECT_EQ(linked->GetDib(), nullptr);

    DrDrawing otherDrawing;
    DrDbImageTable other(&otherDrawing);
    auto* imported = static_cast<DrDbImage*>(other.ImportImage(created));
    ASSERT_NE(imported, nullptr);
    // The import must belong to the drawing of the receiving table, not to that of its source.
    EXPECT_EQ(imported->GetDrawing(), &otherDrawing);
    ASSERT_NE(imported->GetDib(), nullptr);
    EXPECT_EQ(imported->GetDib()->GetRowCount(), 2u);
}

}  // namespace
