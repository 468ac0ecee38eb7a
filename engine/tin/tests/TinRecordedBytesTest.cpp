// A fixed model, triangulated and changed the ways the model's passes change
// it, gives the triangles and file bytes recorded here: how the points are
// kept must not show in what is made or written.
#include <cstdio>
#include <string>

#include "TinTestSupport.h"

namespace {

class TinRecordedBytes : public TinFileTest {};

uint64_t Fnv(const std::vector<uint8_t>& bytes, uint64_t h = 1469598103934665603ull) {
    for (uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
    return h;
}

// The triangles in list order as their points' numbers.
uint64_t TriangleDigest(const CTinModel& m) {
    std::vector<uint8_t> bytes;
    for (const TinTriangle& t : m.Trians()) {
        for (const CTinPoint* p : t.p) {
            for (int k = 0; k < 8; ++k) bytes.push_back(uint8_t(uint64_t(p->m_index) >> (8 * k)));
        }
    }
    return Fnv(bytes);
}

std::vector<uint8_t> FileBytes(const std::filesystem::path& path) {
    std::vector<uint8_t> out;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        uint8_t buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
        std::fclose(f);
    }
    return out;
}

// 2,500 points of a fixed generator on a 1/64 lattice (some exactly equal,
// many co-circular), a 12 x 12 grid among them, and texts on every 37th.
void AddFixedPoints(CTinModel& m) {
    uint64_t s = 0x2545F4914F6CDD1Dull;
    auto next = [&s] {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return s;
    };
    for (int i = 0; i < 2500; ++i) {
        const double x = double(next() % 64000) / 64.0, y = double(next() % 64000) / 64.0;
        const double z = double(next() % 10000) / 100.0;
        CTinPoint* p = i % 37 == 0 ? m.AddPoint2(u"P" + std::u16string(1, char16_t(u'A' + i % 26)), x, y, z, i % 3,
                                                 i % 74 == 0 ? u"described" : u"")
                                   : m.AddPoint(x, y, z);
        if (i % 111 == 0) {
            p->SetUserField(i % 10, u"field");
            p->SetFileName(u"photo.jpg");
        }
        if (i % 500 == 0) m.AddPoint(x, y, z + 1.0);  // an exact duplicate
    }
    for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 12; ++j) m.AddPoint(400.0 + 5.0 * i, 300.0 + 5.0 * j, double(i * j));
    m.UpdateExtents();
}

struct Figures {
    uint64_t triangles, stream, landXml;
};

Figures FiguresOf(CTinModel& m, const std::u16string& xml) {
    EXPECT_TRUE(m.FileSave(xml.c_str(), false));
    return {TriangleDigest(m), Fnv(StreamBytes(m)), Fnv(FileBytes(std::filesystem::path(xml)))};
}

void ExpectFigures(const char* what, const Figures& got, const Figures& want) {
    EXPECT_EQ(got.triangles, want.triangles) << what;
    EXPECT_EQ(got.stream, want.stream) << what;
    EXPECT_EQ(got.landXml, want.landXml) << what;
}

}  // namespace

TEST_F(TinRecordedBytes, FixedModelGivesTheRecordedTrianglesAndFiles) {
    AddFixedPoints(M());
    ASSERT_TRUE(M().BndAuto(0.0));
    int64_t used = 0, made = 0;
    ASSERT_TRUE(M().Triangulate(&used, &made, nullptr, 0));
    EXPECT_EQ(made, M().TrianCount());
    ExpectFigures("triangulated", FiguresOf(M(), Path("a.xml")),
                  {0x52c405e7677f1349ull, 0x2ce01ebbad1587fbull, 0x84104b7d700283acull});

    // Deletions: a point and the duplicates; then a new triangulation over
    // what is left with a boundary that walks.
    EXPECT_TRUE(M().DelPoint(M().GetPointI(17)));
    EXPECT_GT(M().DelDupPoints(0.05), 0);
    ExpectFigures("deleted", FiguresOf(M(), Path("b.xml")),
                  {0x01e940e2d5a5bbf8ull, 0x2dead1e98f3970daull, 0x3b005cbf77111cd1ull});
    ASSERT_TRUE(M().BndAuto(60.0));
    ASSERT_TRUE(M().Triangulate(nullptr, nullptr, nullptr, 0));
    ExpectFigures("walked", FiguresOf(M(), Path("c.xml")),
                  {0x20fd80aa0fcca532ull, 0x9d5e86b181d6b0adull, 0xad61f5b4bed7b6f4ull});

    // The inside-only copy, a stream read back into a model that has points,
    // and the boundary-only save.
    CTinModel copy;
    ASSERT_TRUE(M().CopyTo(copy, true));
    ExpectFigures("copied", FiguresOf(copy, Path("d.xml")),
                  {0x20fd80aa0fcca532ull, 0x040ad9e0112a9bf3ull, 0x83152de1e765b79full});
    const std::vector<uint8_t> bytes = StreamBytes(M());
    CTinModel merged;
    merged.AddPoint(1, 2, 3);
    ASSERT_TRUE(ReadBytes(merged, bytes));
    ExpectFigures("merged", FiguresOf(merged, Path("e.xml")),
                  {0xcc5fc8d9cabbb201ull, 0x371efff3c6d80531ull, 0x9c6e52b778385a59ull});
    ASSERT_TRUE(M().FileSave(Path("f.tin").c_str(), true));
    // The boundary-only save writes the inside-only copy.
    EXPECT_EQ(Fnv(FileBytes(m_dir / "f.tin")), 0x040ad9e0112a9bf3ull);
}
