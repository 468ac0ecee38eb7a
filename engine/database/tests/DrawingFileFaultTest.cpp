// The native drawing file with its N-th transfer or buffer failing: a failed
// save says so and leaves the old file whole, a failed load says so and leaves
// the drawing as it was, and a fault that never fires changes nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/tests/DrawingFaultChecks.h"
#include "sys/tests/temp_folder.h"

namespace {

// The test drawing with blobs of more than one read piece on a layer and as
// extended data of a line, so the readers grow buffers.
void FillDrawingWithBlobs(DrDrawing& d) {
    FillTestDrawing(d);
    std::vector<uint8_t> blob(70000);
    for (size_t i = 0; i < blob.size(); ++i) blob[i] = uint8_t(i * 7);
    DrDbTableRecord* layer = d.GetLayerTable()->GetFirstRecord();
    ASSERT_TRUE(layer->SetBlobSize(int32_t(blob.size())));
    ASSERT_TRUE(layer->SetBlobData(blob.data()));
    DrDbEntity* line = AddTestLine(d.GetModelSpace(), {2, 2}, {3, 9});
    ASSERT_TRUE(line->AllocXData(5, 6, 100000));
}

class DrawingFileFaults : public ::testing::Test {
protected:
    void TearDown() override { DisarmIoFault(); }
    DrawingFileClasses classes;
    os::testing::TempFolder folder;
};

TEST_F(DrawingFileFaults, FailedSavesSayLeavingTheOldFileWholeAndFailedLoadsChangeNothing) {
    DrDrawing d;
    FillDrawingWithBlobs(d);
    const std::string path = (folder / "plan.qdt").string();
    EXPECT_GT(ExpectFailedSavesKeepTheOldFile(d, path), 100);
    DrDrawing open;
    open.Reset();
    open.SetDescription(u"untouched");
    AddTestLine(open.GetModelSpace(), {0, 0}, {1, 1});
    ExpectFailedLoadsChangeNothing(d, path, SaveToMemory(open));
}

TEST_F(DrawingFileFaults, AFailedMemoryImageIsNoImage) {
    DrDrawing d;
    FillDrawingWithBlobs(d);
    const std::vector<uint8_t> image = SaveToMemory(d);
    std::vector<uint8_t> buffer(image.size() + 8);
    FeedFaults(
        IoFaultKind::kTransfer, [&] { return d.GetNativeSize(buffer.data(), buffer.size()) != 0; },
        [&](uint64_t n, bool ok, bool fired) {
            EXPECT_EQ(ok, !fired) << n;
            if (ok) {
                EXPECT_TRUE(std::vector<uint8_t>(buffer.begin(), buffer.end() - 8) == image) << n;
            }
        });
}

}  // namespace
