// Drawings of real entity classes through the native file: a round trip
// gives identical bytes, and mutated images load or fail without a crash or
// a sanitizer report.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "database/entity/DrDbBlock.h"
#include "database/tables/DrDbLayerTable.h"
#include "database/tables/DrDbTableRecord.h"
#include "database/drawing/DrDrawing.h"
#include "startup/EngineStartup.h"
#include "entities/basic/DrBasicCreate.h"
#include "entities/create/DrBlockCreate.h"
#include "entities/curves/CurveSupport.h"
#include "entities/shapes/ShapeEntities.h"

namespace {

std::vector<uint8_t> Save(DrDrawing& d) {
    std::vector<uint8_t> bytes(d.GetNativeSize(nullptr, 0));
    EXPECT_EQ(d.GetNativeSize(bytes.data(), bytes.size()), bytes.size());
    bytes.resize(bytes.size() - 8);
    return bytes;
}

class DrawingFileEntities : public ::testing::Test {
protected:
    void SetUp() override {
        StartEngine();
        drawing.Reset();
        DrDbBlock* m = drawing.GetModelSpace();
        AddLine(m, {0, 0}, {10, 5});
        AddCircle(m, {3, 3}, 2);
        AddArc(m, {1, 1}, 4, 0.5, 2.0);
        AddEllipse(m, {5, 5}, 4, 2, 0.3, 0, 0);
        AddXline(m, {1, 2}, 0.7, true);
        AddRect(m, {4, 4}, 6, 3, 0.2, 0.5, false);
        AddSpiral(m, {0, 0}, 3, 2.5, false, 0, 1);
        AddPoint2(m, {7, 7}, 3, 0.5);
        const CGePoint pts[] = {{0, 0}, {2, 1}, {3, 4}, {-1, 2}};
        AddPolylineFromPoints(m, pts, 4, true);
        AddArrow(m, {0, 0}, {5, 0});
        drawing.RegenAllBlocks();
        // The reader numbers layers 10, 20, ... in file order; so does this drawing.
        drawing.GetLayerTable()->GetFirstRecord()->SetStatus(10);
    }
    DrDrawing drawing;
};

TEST_F(DrawingFileEntities, RoundTripGivesIdenticalBytes) {
    const std::vector<uint8_t> first = Save(drawing);
    DrDrawing back;
    ASSERT_TRUE(back.LoadMem(first.data(), first.size()));
    EXPECT_EQ(back.GetModelSpace()->CountEntities(), drawing.GetModelSpace()->CountEntities());
    const std::vector<uint8_t> second = Save(back);
    ASSERT_EQ(second.size(), first.size());
    size_t at = 0;
    while (at < first.size() && first[at] == second[at]) ++at;
    EXPECT_EQ(at, first.size());
}

TEST_F(DrawingFileEntities, MutatedImagesLoadOrFail) {
    const std::vector<uint8_t> seed = Save(drawing);
    uint64_t state = 157;
    auto next = [&] {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return uint32_t(state >> 33);
    };
    int inputs = 0;
    for (int i = 0; i < 2500; ++i, ++inputs) {
        std::vector<uint8_t> m = seed;
        for (int k = 0, n = 1 + int(next() % 3); k < n; ++k) {
            const size_t at = next() % m.size();
            m[at] = (next() & 1) ? uint8_t(m[at] ^ (1u << (next() % 8))) : uint8_t(next());
        }
        DrDrawing d;
        d.LoadMem(m.data(), m.size());
    }
    for (size_t cut = 0; cut < seed.size(); cut += 1 + seed.size() / 300, ++inputs) {
        DrDrawing d;
        d.LoadMem(seed.data(), cut);
    }
    EXPECT_GT(inputs, 2500);
}

}  // namespace
