#include <zlib.h>

#include <cstring>
#include <string>

#include "TinTestSupport.h"
#include "support/testing/ByteMutations.h"
#include "entities/raster/CWvDib.h"
#include "fuzz/TinReaderFuzz.h"
#include "tin/CTinTileSet.h"

namespace {

// Red from x, green from y; the surface is where x < 1900.
bool Ramp(double x, double y, uint8_t rgb[3], void*) {
    if (x >= 1900.0) return false;
    rgb[0] = static_cast<uint8_t>(static_cast<int>(x) % 256);
    rgb[1] = static_cast<uint8_t>(static_cast<int>(y) % 256);
    rgb[2] = 7;
    return true;
}

class Steps : public TinTileProgress {
public:
    void SetRange(int64_t n) override { range = n; }
    void Step() override { ++steps; }
    int64_t range = -1, steps = 0;
};

// A model whose two triangles cover 2000 x 1000 units.
void CoverModel(CTinModel& m) {
    CTinPoint* a = m.AddPoint(0, 0, 0);
    CTinPoint* b = m.AddPoint(0, 1000, 0);
    CTinPoint* c = m.AddPoint(2000, 1000, 0);
    CTinPoint* d = m.AddPoint(2000, 0, 0);
    m.AddTrian(a, b, c);
    m.AddTrian(a, c, d);
    m.UpdateExtents();
}

void ExpectSameTiles(const CTinTileSet& a, const CTinTileSet& b) {
    for (int level = 1; level <= 3; ++level) {
        const auto& la = a.GetLevel(level);
        const auto& lb = b.GetLevel(level);
        ASSERT_EQ(la.cols, lb.cols);
        ASSERT_EQ(la.rows, lb.rows);
        for (int64_t r = 0; r < la.rows; ++r) {
            for (int64_t c = 0; c < la.cols; ++c) {
                const CWvDib* ta = la.At(c, r);
                const CWvDib* tb = lb.At(c, r);
                ASSERT_EQ(ta == nullptr, tb == nullptr) << level << " " << c << " " << r;
                if (ta) {
                    EXPECT_EQ(std::memcmp(ta->GetBits(), tb->GetBits(), CTinTileSet::kTileBytes), 0);
                }
            }
        }
    }
}

class TinTileSetTest : public TinFileTest {
protected:
    // One build for the whole suite: each costs 1 822 500 colour calls a tile.
    static void SetUpTestSuite() {
        ResetTinModel();
        CoverModel(TinModel());
        built = new CTinTileSet;
        Steps steps;
        builtOk = built->Build(CGeRect{0, 0, 2000, 1000}, 1.0, &steps, Ramp, nullptr);
        progressRange = steps.range;
        progressSteps = steps.steps;
    }
    static void TearDownTestSuite() {
        delete built;
        built = nullptr;
    }
    std::vector<uint8_t> Bytes(const char* name) const {
        const std::string s = ReadText(name);
        return {s.begin(), s.end()};
    }
    void Store(const char* name, const std::vector<uint8_t>& b) const { WriteText(name, std::string(b.begin(), b.end())); }

    static inline CTinTileSet* built = nullptr;
    static inline bool builtOk = false;
    static inline int64_t progressRange = 0, progressSteps = 0;
};

}  // namespace

TEST_F(TinTileSetTest, BuildCutsTheExtentsIntoThreeLevels) {
    ASSERT_TRUE(builtOk);
    const CTinTileSet& s = *built;
    EXPECT_EQ(s.m_width, 2000);
    EXPECT_EQ(s.m_height, 1000);
    EXPECT_EQ(s.GetLevel(1).cols, 2);
    EXPECT_EQ(s.GetLevel(1).rows, 1);
    EXPECT_EQ(s.GetLevel(2).cols * s.GetLevel(2).rows, 1);
    EXPECT_EQ(s.GetLevel(3).cols * s.GetLevel(3).rows, 1);
    EXPECT_EQ(progressRange, 2);
    EXPECT_EQ(progressSteps, 2);
    // Pixel (i, j) of tile (1, 0) shows the colour at its centre; rows are
    // bottom-up, pixels blue, green, red.
    const CWvDib* tile = s.GetLevel(1).At(1, 0);
    ASSERT_NE(tile, nullptr);
    const uint8_t* px = tile->GetBits() + 20 * tile->m_stride + 3 * 30;
    EXPECT_EQ(px[0], 7);
    EXPECT_EQ(px[1], 20);
    EXPECT_EQ(px[2], (1350 + 30) % 256);
    // Off the surface: black.
    const uint8_t* off = tile->GetBits() + 20 * tile->m_stride + 3 * 600;
    EXPECT_EQ(off[0] | off[1] | off[2], 0);
    EXPECT_EQ(tile->m_transparency, uint32_t(kDibTransparentColor));
    // Level 2 holds the 450-pixel reductions side by side.
    const CWvDib* two = s.GetLevel(2).At(0, 0);
    ASSERT_NE(two, nullptr);
    const uint8_t* left = two->GetBits() + 10 * two->m_stride + 3 * 100;
    const uint8_t* right = two->GetBits() + 10 * two->m_stride + 3 * 460;
    EXPECT_EQ(left[0], 7);
    EXPECT_EQ(right[0], 7);
    const uint8_t* empty = two->GetBits() + 10 * two->m_stride + 3 * 1000;
    EXPECT_EQ(empty[0] | empty[1] | empty[2], 0);
}

TEST_F(TinTileSetTest, BuildRefusals) {
    CTinTileSet s;
    EXPECT_FALSE(s.Build(CGeRect{0, 0, 7, 100}, 1.0, nullptr, Ramp, nullptr));  // 7 pixels wide
    // No triangle under the tiles: nothing on the surface.
    EXPECT_FALSE(s.Build(CGeRect{5000, 5000, 5100, 5100}, 1.0, nullptr, Ramp, nullptr));
    EXPECT_EQ(s.GetLevel(1).At(0, 0), nullptr);
    // More level-1 tiles than a set holds.
    EXPECT_FALSE(s.Build(CGeRect{0, 0, 1e6, 1e6}, 1.0, nullptr, Ramp, nullptr));
}

TEST_F(TinTileSetTest, WrittenAndReadBack) {
    ASSERT_TRUE(builtOk);
    ASSERT_TRUE(built->Write(Path("f.bri").c_str()));
    const std::vector<uint8_t> file = Bytes("f.bri");
    ASSERT_GT(file.size(), 86u);
    EXPECT_EQ(std::string(file.begin(), file.begin() + 10), std::string(">>BRI0001\0", 10));
    EXPECT_EQ(file[14 + 68], 1);  // compressed
    CTinTileSet back;
    ASSERT_TRUE(back.Read(Path("f.bri").c_str()));
    EXPECT_EQ(back.m_fileName, Path("f.bri"));
    EXPECT_EQ(back.m_width, 2000);
    EXPECT_EQ(back.m_pixelSize, 1.0);
    ExpectSameTiles(*built, back);

    // Refused files leave the set empty.
    struct Store4 {
        size_t at;
        uint32_t value;
    };
    struct Case {
        const char* what;
        std::vector<Store4> stores;
    };
    const Case cases[] = {
        {"compressed size 5472900", {{90, 5472900}}},
        {"raw size of another bitmap", {{86, 1350 * 4050}}},
        {"more tiles than a set holds", {{14 + 40, 1500}, {14 + 48, 500}, {14 + 56, 167}}},
        {"more tile records than the file holds", {{14 + 40, 300}, {14 + 44, 100}, {14 + 48, 100}, {14 + 52, 34},
                                                   {14 + 56, 34}, {14 + 60, 12}}},
        {"level 2 not a third of level 1", {{14 + 48, 2}}},
        {"text longer than the file", {{10, 1000000}}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = file;
        for (const Store4& st : c.stores) {
            for (int i = 0; i < 4; ++i) bad[st.at + size_t(i)] = static_cast<uint8_t>(st.value >> (8 * i));
        }
        Store("bad.bri", bad);
        CTinTileSet s;
        EXPECT_FALSE(s.Read(Path("bad.bri").c_str())) << c.what;
        EXPECT_EQ(s.GetLevel(1).cols, 0) << c.what;
    }
    std::vector<uint8_t> version2 = file;
    version2[8] = '2';
    Store("v2.bri", version2);
    EXPECT_FALSE(back.Read(Path("v2.bri").c_str()));
    Store("cut.bri", std::vector<uint8_t>(file.begin(), file.end() - 10));
    EXPECT_FALSE(back.Read(Path("cut.bri").c_str()));
    EXPECT_EQ(back.GetLevel(1).At(0, 0), nullptr);
    EXPECT_FALSE(back.Read(Path("missing.bri").c_str()));
}

// Each transfer of a tiles file, and each buffer its read sizes by its
// counts, failing in turn: a failed write keeps the old file and leaves no
// temporary file; a failed read answers false with the set empty.
TEST_F(TinTileSetTest, FailedWritesKeepTheOldFileAndFailedReadsLeaveTheSetEmpty) {
    ASSERT_TRUE(builtOk);
    const std::u16string tiles = Path("faults.bri");
    FeedWriteFaults(IoFaultKind::kTransfer, std::string(tiles.begin(), tiles.end()), "the old tiles",
                    [&] { return built->Write(tiles.c_str()); });
    ASSERT_TRUE(built->Write(Path("faults.bri").c_str()));
    CTinTileSet back;
    for (IoFaultKind kind : {IoFaultKind::kTransfer, IoFaultKind::kBuffer}) {
        FeedFaults(
            kind, [&] { return back.Read(Path("faults.bri").c_str()); },
            [&](uint64_t n, bool ok, bool fired) {
                SCOPED_TRACE(n);
                EXPECT_EQ(ok, !fired);
                if (ok) {
                    ExpectSameTiles(*built, back);
                } else {
                    EXPECT_EQ(back.GetLevel(1).cols, 0);
                    EXPECT_EQ(back.GetLevel(1).At(0, 0), nullptr);
                }
            });
    }
}

TEST_F(TinTileSetTest, WhatASetMayHoldBoundsBuildsAndFiles) {
    // Tiles of all three levels for these level-1 columns and rows.
    EXPECT_EQ(CTinTileSet::TileCount(2, 1), 2 + 1 + 1);
    EXPECT_EQ(CTinTileSet::TileCount(12, 12), 144 + 16 + 4);
    EXPECT_EQ(CTinTileSet::TileCount(16, 16), 256 + 36 + 4);
    EXPECT_EQ(CTinTileSet::kMaxSetTiles, 196);  // 1 GiB of 5,470,200-byte tiles
    // A build beyond the bound stops before any tile (the progress never
    // gets its range); one within it goes on (here over no triangle).
    for (const auto& [side, allowed] : {std::pair{12, true}, std::pair{13, false}}) {
        Steps steps;
        CTinTileSet s;
        const double far = 1e6, extent = side * 1350.0 - 1.0;
        EXPECT_FALSE(s.Build(CGeRect{far, far, far + extent, far + extent}, 1.0, &steps, Ramp, nullptr));
        EXPECT_EQ(steps.range, allowed ? side * side : -1) << side;
    }

    // 256 level-1 tiles of one colour pack into 1.37 MB but would unpack to
    // 1,400 MB: the header's sizes alone refuse the file.
    std::vector<uint8_t> file(10 + 4 + 72, 0);
    std::memcpy(file.data(), ">>BRI0001", 10);
    auto put32 = [&file](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) file[at + size_t(i)] = static_cast<uint8_t>(v >> (8 * i));
    };
    file[14 + 16 + 6] = 0xF0;  // pixel size 1.0
    file[14 + 16 + 7] = 0x3F;
    put32(14 + 32, 16 * 1350);
    put32(14 + 36, 16 * 1350);
    for (const auto& [at, count] : {std::pair{40, 16}, {44, 16}, {48, 6}, {52, 6}, {56, 2}, {60, 2}})
        put32(14 + size_t(at), uint32_t(count));
    file[14 + 64] = 1;
    file[14 + 68] = 1;
    const std::vector<uint8_t> colour(CTinTileSet::kTileBytes, 0x40);
    std::vector<uint8_t> packed(CTinTileSet::kCompressCapacity);
    uLongf length = static_cast<uLongf>(packed.size());
    ASSERT_EQ(compress2(packed.data(), &length, colour.data(), colour.size(), 9), Z_OK);
    auto append32 = [&file](uint32_t v) {
        for (int i = 0; i < 4; ++i) file.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    for (int t = 0; t < 256; ++t) {
        append32(CTinTileSet::kTileBytes);
        append32(static_cast<uint32_t>(length));
        file.insert(file.end(), packed.begin(), packed.begin() + long(length));
    }
    for (int t = 0; t < 36 + 4; ++t) append32(0);
    EXPECT_LT(file.size(), 1400000u);
    Store("dense.bri", file);
    CTinTileSet s;
    EXPECT_FALSE(s.Read(Path("dense.bri").c_str()));
    EXPECT_EQ(s.GetLevel(1).cols, 0);
}

TEST_F(TinTileSetTest, DrawTakesTheLevelOfTheZoom) {
    ASSERT_TRUE(builtOk);
    struct Seen {
        int count = 0;
        CGeRect last;
    } seen;
    auto record = [](const CWvDib&, const CGeRect& world, int, void* user) {
        auto* s = static_cast<Seen*>(user);
        ++s->count;
        s->last = world;
    };
    const double t = 1350.0;
    // A view of one tile's area, over tile (1, 0) only.
    EXPECT_EQ(built->Draw(CGeRect{1500, 100, 1500 + t, 100 + t}, record, &seen), 1);
    EXPECT_EQ(seen.count, 1);
    EXPECT_EQ(seen.last.xmin, t);
    EXPECT_EQ(seen.last.xmax, 2 * t);
    // 8 tiles' area: level 2; 80: level 3.
    EXPECT_EQ(built->LevelFor(8 * t, t), 2);
    EXPECT_EQ(built->LevelFor(7.9 * t, t), 1);
    EXPECT_EQ(built->LevelFor(80 * t, t), 3);
    seen = Seen{};
    EXPECT_EQ(built->Draw(CGeRect{0, 0, 10 * t, 10 * t}, record, &seen), 3);
    EXPECT_EQ(seen.count, 1);
    EXPECT_EQ(seen.last.xmax, 9 * t);
    // A view beside every tile draws nothing.
    EXPECT_EQ(built->Draw(CGeRect{-5000, -5000, -4000, -4000}, record, &seen), 0);
}

TEST_F(TinTileSetTest, MutatedTilesFiles) {
    // A file of one tile a level, the first of zeros and compressed, the
    // others empty: small enough that the mutations reach every field.
    std::vector<uint8_t> seed(10 + 4 + 72, 0);
    std::memcpy(seed.data(), ">>BRI0001", 10);
    for (size_t at = 14 + 40; at < 14 + 64; at += 4) seed[at] = 1;
    seed[14 + 16 + 7] = 0x3F;  // pixel size 1.0
    seed[14 + 16 + 6] = 0xF0;
    seed[14 + 64] = 1;
    seed[14 + 68] = 1;
    std::vector<uint8_t> zeros(CTinTileSet::kTileBytes, 0), packed(CTinTileSet::kCompressCapacity);
    uLongf length = static_cast<uLongf>(packed.size());
    ASSERT_EQ(compress2(packed.data(), &length, zeros.data(), zeros.size(), 9), Z_OK);
    auto put32 = [&seed](uint32_t v) {
        for (int i = 0; i < 4; ++i) seed.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    put32(CTinTileSet::kTileBytes);
    put32(static_cast<uint32_t>(length));
    seed.insert(seed.end(), packed.begin(), packed.begin() + long(length));
    put32(0);
    put32(0);
    Store("seed.bri", seed);
    CTinTileSet check;
    ASSERT_TRUE(check.Read(Path("seed.bri").c_str()));
    ASSERT_NE(check.GetLevel(1).At(0, 0), nullptr);
    FeedMutations(seed, 107, 60, [](const std::vector<uint8_t>& m) { FuzzTinTiles(m.data(), m.size()); });
}
