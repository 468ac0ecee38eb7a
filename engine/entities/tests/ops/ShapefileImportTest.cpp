/*
 * Builds shapefiles in memory and checks what the importer makes of them: points, polylines, a
 * point style named after the file, and the layer. ShapeWriter collects records in a body, and
 * Bytes puts the file header in front. Most tests hand these bytes straight to
 * ImportShapefileBytes, while the first also goes through a real file. Expected coordinates are
 * 1000 times those written, and the importer's return value is the number of entities added.
 * Damaged input must end the import but keep the entities of the records before the damage.
 */
#include <algorithm>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "OpsTestSupport.h"
#include "support/testing/ByteMutations.h"
#include "database/styles/DrDbPntStyle.h"
#include "entities/basic/DrDbPolyline.h"
#include "entities/ops/ShapefileImport.h"
#include "entities/shapes/DrDbPoint.h"
#include "sys/tests/temp_folder.h"

namespace {

// Builds a main shapefile: header, then records of (number, content).
class ShapeWriter {
public:
    // This type goes into the file header alone. Records carry a type of their own, so a test can
    // mix kinds under one header.
    explicit ShapeWriter(int32_t type) : m_type(type) {}

    void Point(double x, double y) {
        std::vector<uint8_t> c;
        Le32(c, 1);
        Dbl(c, x);
        Dbl(c, y);
        Record(c);
    }
    // Content is the type, a bounding box of four doubles, the point count and the points. The box
    // stays zero, and the tests expect the import to work regardless.
    void Multipoint(const std::vector<std::pair<double, double>>& pts) {
        std::vector<uint8_t> c;
        Le32(c, 8);
        for (int i = 0; i < 4; ++i) Dbl(c, 0.0);
        Le32(c, int32_t(pts.size()));
        for (auto& p : pts) { Dbl(c, p.first); Dbl(c, p.second); }
        Record(c);
    }
    // The fixed part takes 4 + 32 + 4 + 4 = 44 bytes, followed by 4 bytes for each part and 16 for
    // each point. One part of 3 points is 44 + 4 + 48 = 96 bytes; the damage test computes its
    // offsets from this layout.
    void Poly(int32_t type, const std::vector<std::vector<std::pair<double, double>>>& parts) {
        std::vector<uint8_t> c;
        Le32(c, type);
        for (int i = 0; i < 4; ++i) Dbl(c, 0.0);
        int32_t total = 0;
        for (auto& p : parts) total += int32_t(p.size());
        Le32(c, int32_t(parts.size()));
        Le32(c, total);
        int32_t start = 0;
        // A start is a point index counted over the whole record, not a byte offset: parts of 4
        // and 3 points start at 0 and 4.
        for (auto& p : parts) { Le32(c, start); start += int32_t(p.size()); }
        for (auto& p : parts)
            for (auto& q : p) { Dbl(c, q.first); Dbl(c, q.second); }
        Record(c);
    }
    // Takes content as it is, for record types that have no method here. The length should be
    // even, since Record stores it in 16-bit words.
    void Raw(const std::vector<uint8_t>& content) { Record(content); }

    // The format mixes byte orders: the file code and the length are big-endian, the version and
    // the type little-endian. The length counts 16-bit words and includes the header, so two point
    // records give 100 + 2 * 28 = 156 bytes, or 78 words.
    std::vector<uint8_t> Bytes(int64_t lengthOverride = -1) const {
        std::vector<uint8_t> out(100, 0);
        Put32BE(out, 0, 9994);
        // A value below zero means the true length, so a negative length cannot be asked for here;
        // the damage test patches the byte instead.
        const int64_t words = lengthOverride >= 0 ? lengthOverride : int64_t(100 + m_body.size()) / 2;
        Put32BE(out, 24, int32_t(words));
        out[28] = 0xE8; out[29] = 0x03;  // version 1000
        // One byte is enough for the types used here; a type above 255 would be cut.
        out[32] = uint8_t(m_type);
        out.resize(100 + m_body.size());
        std::copy(m_body.begin(), m_body.end(), out.begin() + 100);
        return out;
    }

private:
    static void Le32(std::vector<uint8_t>& v, int32_t x) {
        // Shifting the unsigned value writes the low byte first whatever the host's byte order,
        // and is well defined for negative numbers.
        for (int i = 0; i < 4; ++i) v.push_back(uint8_t(uint32_t(x) >> (8 * i)));
    }
    static void Dbl(std::vector<uint8_t>& v, double d) {
        uint64_t b;
        // Copying the bytes is the permitted way to get at the bits of a double; a pointer cast
        // would break the aliasing rules.
        std::memcpy(&b, &d, 8);
        for (int i = 0; i < 8; ++i) v.push_back(uint8_t(b >> (8 * i)));
    }
    // Overwrites four bytes in place, so the vector must already reach at + 4.
    static void Put32BE(std::vector<uint8_t>& v, size_t at, int32_t x) {
        for (int i = 0; i < 4; ++i) v[at + i] = uint8_t(uint32_t(x) >> (24 - 8 * i));
    }
    // A record starts with its number and its content length, both big-endian. The length is in
    // 16-bit words and leaves out these 8 bytes: a point's 20 bytes are written as 10. Numbers
    // start at 1 and come back as the keys of the imported entities.
    void Record(const std::vector<uint8_t>& c) {
        const size_t at = m_body.size();
        m_body.resize(at + 8);
        ++m_number;
        for (int i = 0; i < 4; ++i) m_body[at + i] = uint8_t(uint32_t(m_number) >> (24 - 8 * i));
        const uint32_t words = uint32_t(c.size() / 2);
        for (int i = 0; i < 4; ++i) m_body[at + 4 + i] = uint8_t(words >> (24 - 8 * i));
        m_body.insert(m_body.end(), c.begin(), c.end());
    }

    int32_t m_type;
    int32_t m_number = 0;
    std::vector<uint8_t> m_body;
};

// The points lie one unit apart from x = 0, so after scaling a vertex's x divided by 1000 is its
// index in the part.
std::vector<std::pair<double, double>> Straight(int n, double y = 0.0) {
    std::vector<std::pair<double, double>> pts;
    for (int i = 0; i < n; ++i) pts.push_back({double(i), y});
    return pts;
}

class ShapefileImportTest : public OpsFixture {};

TEST_F(ShapefileImportTest, PointFileMakesItsPointStyleAndScaledPoints) {
    ShapeWriter w(1);
    w.Point(1.5, -2.0);
    w.Point(3.0, 4.0);
    const auto bytes = w.Bytes();
    const os::testing::TempFolder folder;
    const std::string path = (folder / "wells_1.shp").string();
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    // Widens byte by byte, which is right for plain ASCII paths.
    std::u16string name(path.begin(), path.end());

    EXPECT_EQ(ImportShapefile(block.get(), name.c_str(), nullptr), 2);
    std::remove(path.c_str());
    const std::u16string styleName = u"wells_1";  // the file's name without its extension
    auto* style = pointStyles.FindByName(styleName.c_str());
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(pointStyles.GetCurrentRecord(), style);
    auto points = EntitiesOf<DrDbPoint>();
    ASSERT_EQ(points.size(), 2u);
    EXPECT_DOUBLE_EQ(points[0]->GetPosition().x, 1500.0);
    EXPECT_DOUBLE_EQ(points[0]->GetPosition().y, -2000.0);
    EXPECT_EQ(points[0]->GetKey(), 1);
    EXPECT_EQ(points[1]->GetKey(), 2);
    EXPECT_EQ(points[0]->GetStyle(), style);

    // A second import reuses the style.
    const int stylesBefore = pointStyles.GetCount();
    // The file is gone by now: the data comes from memory and the name serves to find the style.
    EXPECT_EQ(ImportShapefileBytes(block.get(), bytes.data(), bytes.size(), name.c_str(), nullptr), 2);
    EXPECT_EQ(pointStyles.GetCount(), stylesBefore);
}

TEST_F(ShapefileImportTest, MultipointAndPointZ) {
    ShapeWriter w(8);
    w.Multipoint({{0, 0}, {1, 1}, {2, 2}});
    auto bytes = w.Bytes();
    EXPECT_EQ(ImportShapefileBytes(block.get(), bytes.data(), bytes.size(), u"m.shp", nullptr), 3);
    EXPECT_EQ(EntitiesOf<DrDbPoint>().size(), 3u);

    // Point Z records are skipped, but the file still gets its style.
    ShapeWriter z(11);
    // 36 bytes are the type and four doubles, a full point Z record, so it is skipped for its type
    // and not for its size.
    std::vector<uint8_t> content(36, 0);
    content[0] = 11;
    z.Raw(content);
    bytes = z.Bytes();
    EXPECT_EQ(ImportShapefileBytes(block.get(), bytes.data(), bytes.size(), u"/x/zz.shp", nullptr), 0);
    EXPECT_NE(pointStyles.FindByName(u"zz"), nullptr);
    EXPECT_EQ(EntitiesOf<DrDbPoint>().size(), 3u);
}

TEST_F(ShapefileImportTest, PolygonDropsItsClosingPointAndDuplicates) {
    ShapeWriter w(5);
    // Of the five points, the repeated (1,0) and the final (0,0) are dropped, leaving (0,0), (1,0)
    // and (1,1). The closed flag stands in for the point removed at the end.
    w.Poly(5, {{{0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 0}}});
    const auto bytes = w.Bytes();
    EXPECT_EQ(ImportShapefileBytes(block.get(), bytes.data(), bytes.size(), u"a.shp", nullptr), 1);
    auto plines = EntitiesOf<DrDbPolyline>();
    ASSERT_EQ(plines.size(), 1u);
    EXPECT_TRUE(plines[0]->IsClosed());
    ASSERT_EQ(plines[0]->GetVertexCount(), 3u);
    EXPECT_DOUBLE_EQ(plines[0]->GetVertex(1)->x, 1000.0);
    EXPECT_DOUBLE_EQ(plines[0]->GetVertex(2)->y, 1000.0);
    EXPECT_EQ(plines[0]->GetKey(), 1);
}

TEST_F(ShapefileImportTest, LongPartsAreSplitIntoChainedPolylines) {
    ShapeWriter w(3);
    // The pieces take points 0 to 14999, 14999 to 29999 and 29999 to 30000. Each joint is stored
    // twice, so 30001 points become 15000 + 15001 + 2 = 30003 vertices.
    w.Poly(3, {Straight(30001)});
    auto bytes = w.Bytes();
    EXPECT_EQ(ImportShapefileBytes(block.get(), bytes.data(), bytes.size(), u"a.shp", nullptr), 3);
    auto plines = EntitiesOf<DrDbPolyline>();
    ASSERT_EQ(plines.size(), 3u);
    EXPECT_EQ(plines[0]->GetVertexCount(), 15000u);
    EXPECT_EQ(plines[1]->GetVertexCount(), 15001u);
    EXPECT_EQ(plines[2]->GetVertexCount(), 2u);
    for (auto* p : plines) EXPECT_FALSE(p->IsClosed());
    // Each later piece starts where the one before ended.
    EXPECT_DOUBLE_EQ(plines[1]->GetFirstVertex()->x, plines[0]->GetLastVertex()->x);
    EXPECT_DOUBLE_EQ(plines[2]->GetFirstVertex()->x, plines[1]->GetLastVertex()->x);
    EXPECT_DOUBLE_EQ(plines[2]->GetLastVertex()->x, 30000000.0);

    // A polygon of 20001 points: two open pieces, the last ending at the
    // part's first point.
    block->DeleteEntities();
    auto ring = Straight(20000);
    ring.push_back(ring.front());
    ShapeWriter g(5);
    g.Poly(5, {ring});
    bytes = g.Bytes();
    EXPECT_EQ(ImportShapefileBytes(block.get(), bytes.data(), bytes.size(), u"a.shp", nullptr), 2);
    // The pointers gathered before belong to deleted entities, so the list has to be filled again.
    plines = EntitiesOf<DrDbPolyline>();
    ASSERT_EQ(plines.size(), 2u);
    EXPECT_FALSE(plines[0]->IsClosed());
    EXPECT_FALSE(plines[1]->IsClosed());
    // Points 14999 to 20000 are 5002. The closing point is kept here, unlike in a short polygon,
    // because an open piece needs it to get back to the start.
    EXPECT_EQ(plines[1]->GetVertexCount(), 5002u);
    EXPECT_DOUBLE_EQ(plines[1]->GetLastVertex()->x, 0.0);
}

TEST_F(ShapefileImportTest, DamagedFilesAreRefusedOrStopCleanly) {
    ShapeWriter w(3);
    w.Poly(3, {Straight(3)});
    w.Poly(3, {Straight(4)});
    const auto good = w.Bytes();

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int expected;
    };
    std::vector<Case> cases;
    // 60 bytes end inside the 100-byte header.
    cases.push_back({"short header", std::vector<uint8_t>(good.begin(), good.begin() + 60), 0});
    auto badCode = good;
    // The code 9994 is 0x270A; clearing its low byte makes it 0x2700.
    badCode[3] = 0;
    cases.push_back({"wrong file code", badCode, 0});
    // The header's length only bounds the records: a huge one reads the file
    // as it is, one below zero or below a record's size takes nothing.
    cases.push_back({"huge length", w.Bytes(0x7FFFFFFF), 2});
    auto neg = w.Bytes();
    // Sets the top byte of the big-endian length, which makes it negative as a signed number.
    neg[24] = 0xFF;
    cases.push_back({"length below zero", neg, 0});
    // 20 words are 40 bytes, less than the header itself.
    cases.push_back({"length below the records", w.Bytes(20), 0});
    cases.push_back({"length larger than the file", w.Bytes(int64_t(good.size()) / 2 + 100), 2});
    // Cut inside the second record: the first stays.
    cases.push_back({"truncated", std::vector<uint8_t>(good.begin(), good.end() - 10), 1});
    // A point count beyond the record ends the import after the first record.
    auto counts = good;
    // Offset of the second record's content: file header, first record header, 96 bytes of first
    // content, second record header, 212 in all. From there the point count is at 40 and the first
    // part's start at 44.
    const size_t second = 100 + 8 + (44 + 4 + 3 * 16) + 8;
    counts[second + 40] = 0xFF;
    counts[second + 41] = 0xFF;
    cases.push_back({"count beyond content", counts, 1});
    auto parts = good;
    parts[second + 44] = 9;  // a part starting past the points
    cases.push_back({"part start beyond points", parts, 1});

    for (const auto& c : cases) {
        // Emptied for each case so that the block's count can be compared with that case's result
        // alone.
        block->DeleteEntities();
        EXPECT_EQ(ImportShapefileBytes(block.get(), c.bytes.data(), c.bytes.size(), u"a.shp", nullptr), c.expected)
            << c.what;
        EXPECT_EQ(block->CountEntities(), c.expected) << c.what;
    }
    EXPECT_EQ(ImportShapefile(block.get(), u"/nonexistent/none.shp", nullptr), 0);
}

TEST_F(ShapefileImportTest, MutatedFilesImportOrStopCleanly) {
    ShapeWriter w(5);
    w.Point(1, 2);
    w.Multipoint({{1, 1}, {2, 2}});
    w.Poly(5, {{{0, 0}, {1, 0}, {1, 1}, {0, 0}}, Straight(3, 5.0)});
    // Together with the records above, this puts points, a multipoint, a polygon and a polyline
    // under one header of type 5, so the mutations reach the code for several record kinds.
    w.Poly(3, {Straight(4)});
    FeedMutations(w.Bytes(), 2184, 400, [&](const std::vector<uint8_t>& m) {
        block->DeleteEntities();
        const int added = ImportShapefileBytes(block.get(), m.data(), m.size(), u"m.shp", nullptr);
        // Whatever the damage, the returned number must agree with what is in the block, so an
        // entity left behind by an abandoned record would show.
        EXPECT_EQ(added, block->CountEntities());
    });
}

TEST_F(ShapefileImportTest, GivenLayerBecomesCurrentAndIsTaken) {
    auto* other = layers.AddLayer(u"Roads", 1, nullptr, 0);
    ASSERT_NE(other, nullptr);
    ShapeWriter w(3);
    w.Poly(3, {Straight(2)});
    const auto bytes = w.Bytes();
    EXPECT_EQ(ImportShapefileBytes(block.get(), bytes.data(), bytes.size(), u"a.shp", static_cast<DrDbTableRecord*>(other)), 1);
    // The import leaves the given layer current and does not switch back to the one before.
    EXPECT_EQ(layers.GetCurrentRecord(), static_cast<DrDbTableRecord*>(other));
    EXPECT_EQ(EntitiesOf<DrDbPolyline>()[0]->GetLayer(), static_cast<DrDbTableRecord*>(other));
}

}  // namespace
