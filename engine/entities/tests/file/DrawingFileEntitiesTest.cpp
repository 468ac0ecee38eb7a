// Drawings of real entity classes through the native file: a round trip
// gives identical bytes, and mutated images load or fail without a crash or
// a sanitizer report.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "database/drawing/DrDrawing.h"
#include "database/tests/DrawingFaultChecks.h"
#include "database/entity/DrDbBlock.h"
#include "database/tables/DrDbImageTable.h"
#include "database/tables/DrDbLayerTable.h"
#include "database/tables/DrDbTableRecord.h"
#include "entities/basic/DrBasicCreate.h"
#include "entities/create/DrBlockCreate.h"
#include "entities/EntityClasses.h"
#include "entities/curves/CurveSupport.h"
#include "entities/hatch/DrDbHatch.h"
#include "entities/raster/CWvDib.h"
#include "entities/shapes/ShapeEntities.h"
#include "sys/tests/temp_folder.h"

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
        RegisterEntityClasses();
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

// The real entity classes, a hatch, extended data and an embedded picture
// through the fault loops of the native file.
TEST_F(DrawingFileEntities, FailedSavesKeepTheOldFileAndFailedLoadsChangeNothing) {
    CWvDib dib;
    const std::vector<uint8_t> pixels(8 * 6, 7);
    dib.Create(8, 6, 8, pixels.data(), false);
    std::vector<uint8_t> bmp(dib.SaveBmpMemory(nullptr, false));
    dib.SaveBmpMemory(bmp.data(), false);
    ASSERT_NE(drawing.GetImageTable()->AddImageFromBmp(u"plan", bmp.data(), bmp.size()), nullptr);
    DrDbBlock* m = drawing.GetModelSpace();
    auto* h = static_cast<DrDbHatch*>(m->AddEntity(DrDbHatch::Create(m)));
    h->BeginBoundary();
    for (CGePoint q : {CGePoint{0, 0}, CGePoint{10, 0}, CGePoint{10, 10}, CGePoint{0, 10}}) h->AddBoundaryPoint(q);
    h->EndBoundaryLoop();
    h->EndBoundary();
    h->Regen();
    ASSERT_TRUE(m->GetFirstEntity()->AllocXData(1, 2, 70000));
    os::testing::TempFolder folder;
    const std::string path = (folder / "entities.qdt").string();
    EXPECT_GT(ExpectFailedSavesKeepTheOldFile(drawing, path), 50);
    DrDrawing open;
    open.Reset();
    AddLine(open.GetModelSpace(), {0, 0}, {1, 1});
    ExpectFailedLoadsChangeNothing(drawing, path, Save(open));
    DisarmIoFault();
}

// Where needle occurs in bytes; fails the test unless exactly once.
size_t FindOnce(const std::vector<uint8_t>& bytes, const std::vector<uint8_t>& needle) {
    auto at = std::search(bytes.begin(), bytes.end(), needle.begin(), needle.end());
    EXPECT_NE(at, bytes.end());
    if (at == bytes.end()) return 0;
    EXPECT_EQ(std::search(at + 1, bytes.end(), needle.begin(), needle.end()), bytes.end());
    return size_t(at - bytes.begin());
}

std::vector<uint8_t> DoubleBytes(double v) {
    std::vector<uint8_t> b(8);
    std::memcpy(b.data(), &v, 8);
    return b;
}

DrDbHatch* AddSquareHatch(DrDbBlock* m, const char16_t* pattern, double scale) {
    auto* h = static_cast<DrDbHatch*>(m->AddEntity(DrDbHatch::Create(m)));
    h->BeginBoundary();
    for (CGePoint q : {CGePoint{0, 0}, CGePoint{10, 0}, CGePoint{10, 10}, CGePoint{0, 10}}) h->AddBoundaryPoint(q);
    h->EndBoundaryLoop();
    h->EndBoundary();
    h->ParsePattern(pattern);
    h->SetScale(scale);
    h->Regen();
    return h;
}

const DrDbHatch* FirstHatch(DrDrawing& d) {
    for (DrDbEntity* e = d.GetModelSpace()->GetFirstEntity(); e; e = e->Next())
        if (auto* h = dynamic_cast<DrDbHatch*>(e)) return h;
    return nullptr;
}

// Damaged drawings that once made the reader allocate gigabytes or run for
// seconds: each loads or fails at once, and a failed load keeps the open
// drawing.
class DamagedDrawingFiles : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterEntityClasses(); }
    void TearDown() override { std::remove(path.c_str()); }

    // Loads bytes through memory, a file and an insert into an open drawing.
    void Load(const std::vector<uint8_t>& bytes, bool loads, const char* what) {
        DrDrawing open;
        open.Reset();
        AddLine(open.GetModelSpace(), {0, 0}, {1, 1});
        EXPECT_EQ(open.LoadMem(bytes.data(), bytes.size()), loads) << what;
        if (!loads) {
            EXPECT_EQ(open.GetModelSpace()->CountEntities(), 1) << what;
        }
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        const std::u16string name(path.begin(), path.end());
        char16_t text[DrDrawing::kErrorTextCapacity] = {};
        DrDrawing byFile;
        byFile.Reset();
        EXPECT_EQ(byFile.LoadFile(name.c_str(), text, nullptr, false), loads) << what;
        DrDrawing target;
        target.Reset();
        AddLine(target.GetModelSpace(), {0, 0}, {1, 1});
        EXPECT_EQ(target.InsertFile(name.c_str(), text, 0, nullptr, nullptr), loads) << what;
        if (!loads) {
            EXPECT_EQ(target.GetModelSpace()->CountEntities(), 1) << what;
        }
    }

    os::testing::TempFolder folder;
    std::string path = (folder / "damaged.qdt").string();
};

TEST_F(DamagedDrawingFiles, CreatedPictureSizesBeyondThePictureLimitsAreRefused) {
    DrDrawing d;
    d.Reset();
    const std::vector<uint8_t> pixels(8 * 6, 7);
    ASSERT_NE(d.GetImageTable()->AddImageFromPixels(u"plan", 8, 6, 8, pixels.data(), false), nullptr);
    const std::vector<uint8_t> bytes = Save(d);
    Load(bytes, true, "sound");
    const size_t at = FindOnce(bytes, {8, 0, 6, 0, 8});
    struct Case {
        const char* what;
        std::vector<uint8_t> sizes;
    } cases[] = {
        {"32767 x 32767 x 24", {0xFF, 0x7F, 0xFF, 0x7F, 0x18}},
        {"32767 x 32767 x 8", {0xFF, 0x7F, 0xFF, 0x7F, 0x08}},
        {"16385 x 2", {0x01, 0x40, 0x02, 0x00, 0x08}},
        {"negative width", {0x00, 0x80, 0x06, 0x00, 0x08}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> damaged = bytes;
        std::copy(c.sizes.begin(), c.sizes.end(), damaged.begin() + ptrdiff_t(at));
        Load(damaged, false, c.what);
    }
}

TEST_F(DamagedDrawingFiles, HatchesTooDenseToDrawLoadAndSaySo) {
    DrDrawing d;
    d.Reset();
    AddSquareHatch(d.GetModelSpace(), u"0, 0,0, 0,1, 0.1,-0.1", 0.75);
    ASSERT_FALSE(FirstHatch(d)->IsTooDense());
    const std::vector<uint8_t> bytes = Save(d);
    // The stored scale made as small as a double goes.
    std::vector<uint8_t> tiny = bytes;
    const std::vector<uint8_t> denormal = DoubleBytes(5e-324);
    std::copy(denormal.begin(), denormal.end(), tiny.begin() + ptrdiff_t(FindOnce(bytes, DoubleBytes(0.75))));
    Load(tiny, true, "scale 5e-324");
    DrDrawing back;
    back.Reset();
    ASSERT_TRUE(back.LoadMem(tiny.data(), tiny.size()));
    ASSERT_NE(FirstHatch(back), nullptr);
    EXPECT_TRUE(FirstHatch(back)->IsTooDense());
    EXPECT_EQ(FirstHatch(back)->GetDashCount(), 0);

    DrDrawing brick;
    brick.Reset();
    AddSquareHatch(brick.GetModelSpace(), u"0, 0,0, 0,0.002, 0.002,-0.002\n0, 0,0, 0,10", 1.0);
    EXPECT_TRUE(FirstHatch(brick)->IsTooDense());
    const std::vector<uint8_t> dense = Save(brick);
    Load(dense, true, "dense brick");
    DrDrawing brickBack;
    brickBack.Reset();
    ASSERT_TRUE(brickBack.LoadMem(dense.data(), dense.size()));
    EXPECT_TRUE(FirstHatch(brickBack)->IsTooDense());
}

// A file of a few KB whose hatches each stay within their own budget but
// together hold many times what a drawing may: the drawing keeps at most its
// drawing-wide count, draws the rest reduced (their boundary), and gives the
// room back when a hatch drops its dashes. Scaled down by the drawing's
// count: at the default count, 24 hatches of about 125,000 dashes each in an
// 8 KB file held 3,000,000 dashes.
TEST_F(DamagedDrawingFiles, ManyDenseHatchesHoldABoundedCountOfDashes) {
    constexpr int kHatches = 24;
    constexpr uint64_t kDrawingDashes = 10000;
    const uint64_t before = SetHatchDrawingDashes(kDrawingDashes);
    DrDrawing d;
    d.Reset();
    DrDbBlock* m = d.GetModelSpace();
    for (int i = 0; i < kHatches; ++i) {
        // 50 rows of 25 dashes on a 10 x 10 square: about 1,250 dashes each.
        auto* h = static_cast<DrDbHatch*>(m->AddEntity(DrDbHatch::Create(m)));
        h->BeginBoundary();
        for (CGePoint q : {CGePoint{0, 0}, CGePoint{10, 0}, CGePoint{10, 10}, CGePoint{0, 10}}) h->AddBoundaryPoint(q);
        h->EndBoundaryLoop();
        h->EndBoundary();
        ASSERT_TRUE(h->ParsePattern(u"0, 0,0, 0,0.2, 0.2,-0.2"));
    }
    const std::vector<uint8_t> bytes = Save(d);
    EXPECT_LT(bytes.size(), 10000u);

    DrDrawing back;
    back.Reset();
    ASSERT_TRUE(back.LoadMem(bytes.data(), bytes.size()));
    const int full = FirstHatch(back)->GetDashCount();
    EXPECT_GT(full, 1200);
    auto tally = [&](int& drawn, int& reduced) {
        uint64_t total = 0;
        drawn = reduced = 0;
        for (DrDbEntity* e = back.GetModelSpace()->GetFirstEntity(); e; e = e->Next()) {
            auto* h = dynamic_cast<DrDbHatch*>(e);
            if (!h) continue;
            total += uint64_t(h->GetDashCount());
            if (h->GetDashCount() == full) ++drawn;
            if (h->IsTooDense() && h->GetDashCount() == 0) ++reduced;
        }
        return total;
    };
    int drawn = 0, reduced = 0;
    EXPECT_LE(tally(drawn, reduced), kDrawingDashes);
    EXPECT_EQ(drawn, int(kDrawingDashes / uint64_t(full)));
    EXPECT_EQ(drawn + reduced, kHatches);
    // Regenerating everything keeps the bound and the same hatches drawn,
    // with the very dashes laid while reading.
    const int drawnAtLoad = drawn;
    std::vector<const DrHatchDash*> laid;
    for (DrDbEntity* e = back.GetModelSpace()->GetFirstEntity(); e; e = e->Next())
        if (auto* h = dynamic_cast<DrDbHatch*>(e)) laid.push_back(h->GetFirstDash());
    back.RegenAllBlocks();
    EXPECT_LE(tally(drawn, reduced), kDrawingDashes);
    EXPECT_EQ(drawn, drawnAtLoad);
    std::vector<const DrHatchDash*> kept;
    for (DrDbEntity* e = back.GetModelSpace()->GetFirstEntity(); e; e = e->Next())
        if (auto* h = dynamic_cast<DrDbHatch*>(e)) kept.push_back(h->GetFirstDash());
    EXPECT_EQ(kept, laid);
    // Loading again into the full drawing: the loaded hatches count on their
    // own, the replaced ones give their room back.
    ASSERT_TRUE(back.LoadMem(bytes.data(), bytes.size()));
    EXPECT_LE(tally(drawn, reduced), kDrawingDashes);
    EXPECT_EQ(drawn, drawnAtLoad);

    // A reduced hatch made coarser fits in the room left; a drawn hatch made
    // solid gives its room to a reduced one.
    std::vector<DrDbHatch*> hatches;
    for (DrDbEntity* e = back.GetModelSpace()->GetFirstEntity(); e; e = e->Next())
        if (auto* h = dynamic_cast<DrDbHatch*>(e)) hatches.push_back(h);
    ASSERT_EQ(hatches.size(), size_t(kHatches));
    DrDbHatch* first = hatches.front();
    DrDbHatch* last = hatches.back();
    DrDbHatch* coarse = hatches[hatches.size() - 2];
    ASSERT_TRUE(last->IsTooDense() && coarse->IsTooDense());
    const uint64_t held = tally(drawn, reduced);
    ASSERT_LT(held + uint64_t(full) / 20, kDrawingDashes);
    coarse->SetScale(5.0);
    coarse->Regen();
    EXPECT_FALSE(coarse->IsTooDense());
    EXPECT_GT(coarse->GetDashCount(), 3);
    EXPECT_LT(coarse->GetDashCount(), full / 20);
    coarse->SetSolid();
    coarse->Regen();
    first->SetSolid();
    first->Regen();
    EXPECT_EQ(first->GetDashCount(), 0);
    last->Regen();
    EXPECT_FALSE(last->IsTooDense());
    EXPECT_EQ(last->GetDashCount(), full);
    EXPECT_LE(tally(drawn, reduced), kDrawingDashes);
    SetHatchDrawingDashes(before);
}

}  // namespace
