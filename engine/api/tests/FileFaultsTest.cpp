// The API's own file readers and writers with each transfer of the file
// failing in turn: a failed load changes nothing, a failed save keeps the
// old file byte for byte and leaves no temporary file.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CreateTestSupport.h"
#include "api/color/PaletteFile.h"
#include "support/testing/ByteMutations.h"
#include "database/entity/DrDbBlock.h"
#include "database/props/Color.h"
#include "entities/basic/DrDbPolyline.h"
#include "geometry/CGePolyline.h"
#include "sys/tests/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Drives a palette load, a polyline point load and a palette save through the fault helpers, whose
// callbacks make one attempt and, for loads, judge its outcome. The palette lives outside the
// fixture, so every load attempt resets it first and TearDown resets it again. This snapshot of
// all entries lets a failed load be compared as a whole.
std::vector<int32_t> Palette() {
    std::vector<int32_t> entries;
    for (int i = 0; i < kPaletteSize; ++i) entries.push_back(GetPaletteEntry(i));
    return entries;
}

class ApiFileFaults : public CreateApiTest {
protected:
    void TearDown() override {
        ResetPalette();
        CreateApiTest::TearDown();
    }
    os::testing::TempFolder temp;
};

TEST_F(ApiFileFaults, FailedLoadsChangeNothing) {
    const fs::path palette = temp / "faults.drp";
    // The temporary stream closes at the end of the statement, so the file is complete before any
    // load.
    std::ofstream(palette, std::ios::binary) << "  1  10  20  30 1\n  2  40  50  60 2\n";
    const std::vector<int32_t> before = Palette();
    FeedFaults(
        IoFaultKind::kTransfer,
        [&] {
            // Without the reset, colours from a successful attempt would remain and make a later
            // failed one look like a partial load.
            ResetPalette();
            return drColorLoadPalette(palette.u16string().c_str(), nullptr) == 1;
        },
        [&](uint64_t n, bool ok, bool fired) {
            // Fails both when a fault is swallowed and when a load fails without one.
            EXPECT_EQ(ok, !fired) << n;
            EXPECT_EQ(GetPaletteEntry(2), ok ? MakeRGB(40, 50, 60) : before[2]) << n;
            if (!ok) {
                EXPECT_EQ(Palette(), before) << n;
            }
        });

    const fs::path points = temp / "points.txt";
    std::ofstream(points) << "1 2 3\n4,5,6\nnoise\n7 8 9\n10 11 12\n";
    for (double x : {0.0, 10.0}) drPlineAddVer(nullptr, nullptr, x, 0.0);
    auto* line = static_cast<DrDbPolyline*>(drBlockAddPolyline(model, 0, false, 0));
    ASSERT_NE(line, nullptr);
    FeedFaults(
        IoFaultKind::kTransfer,
        [&] {
            // Two points, unlike the file's four, show which list the line holds after each
            // attempt.
            CGePolyline old;
            old.AddPoint(0.0, 0.0, 0.0);
            old.AddPoint(10.0, 0.0, 0.0);
            line->SetFromPointList(old);
            return drPlineFromFile(line, points.u16string().c_str()) == 1;
        },
        [&](uint64_t n, bool ok, bool fired) {
            EXPECT_EQ(ok, !fired) << n;
            // "noise" adds no vertex, so four remain, and vertex 1 comes from "4,5,6". The
            // assertion leaves only this lambda, before GetVertex(1) could run on a short list.
            ASSERT_EQ(line->GetVertexCount(), ok ? 4u : 2u) << n;
            EXPECT_DOUBLE_EQ(line->GetVertex(1)->x, ok ? 4.0 : 10.0) << n;
        });
}

TEST_F(ApiFileFaults, FailedSavesKeepTheOldFile) {
    const fs::path palette = temp / "saved.drp";
    const std::string old = "the old palette\n";
    drColorSetPalette(9, 1, 2, 3);
    const std::string saved = FeedWriteFaults(IoFaultKind::kTransfer, palette.string(), old, [&] {
        return drColorSavePalette(palette.u16string().c_str(), nullptr) == 1;
    });
    // Entry 9 with the colour set above proves that the returned text is the new palette.
    EXPECT_NE(saved.find("  9   1   2   3 9\n"), std::string::npos);
}

}  // namespace
