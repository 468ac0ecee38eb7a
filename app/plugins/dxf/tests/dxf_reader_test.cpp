// The DXF reader on files made here: sections, layers, each entity kind,
// flattened block references, texts, and files that are no ASCII DXF or are
// damaged, cut or mutated.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "DxfReader.h"
#include "base/tests/ByteMutations.h"
#include "fuzz/DxfReaderFuzz.h"

namespace {

// Group-code pairs, one "code\nvalue\n" each.
std::string Pairs(std::initializer_list<std::pair<int, const char*>> pairs) {
    std::string out;
    for (const auto& [code, value] : pairs) out += std::to_string(code) + "\n" + value + "\n";
    return out;
}

std::string Section(const char* name, const std::string& body) {
    return Pairs({{0, "SECTION"}, {2, name}}) + body + Pairs({{0, "ENDSEC"}});
}

const std::string kSample =
    Section("HEADER", Pairs({{9, "$ACADVER"}, {1, "AC1015"}, {9, "$INSUNITS"}, {70, "4"}})) +
    Section("TABLES", Pairs({{0, "TABLE"}, {2, "LAYER"}, {70, "2"},
                             {0, "LAYER"}, {2, "NODES"}, {70, "0"}, {62, "1"}, {6, "CONTINUOUS"},
                             {0, "LAYER"}, {2, "LINES"}, {70, "0"}, {62, "-3"},
                             {0, "ENDTAB"}})) +
    Section("BLOCKS", Pairs({{0, "BLOCK"}, {8, "0"}, {2, "COL"}, {70, "0"}, {10, "1"}, {20, "1"},
                             {0, "POINT"}, {8, "0"}, {62, "0"}, {10, "1"}, {20, "1"},
                             {0, "LINE"}, {8, "LINES"}, {10, "1"}, {20, "1"}, {11, "2"}, {21, "1"},
                             {0, "ENDBLK"}, {8, "0"}})) +
    Section("ENTITIES", Pairs({{0, "POINT"}, {8, "NODES"}, {10, "100.5"}, {20, "-20"}, {30, "0"},
                               {0, "LINE"}, {8, "LINES"}, {62, "5"}, {10, "0"}, {20, "0"}, {11, "10"}, {21, "0"},
                               {0, "LWPOLYLINE"}, {8, "BOUNDARY"}, {90, "3"}, {70, "1"},
                               {10, "0"}, {20, "0"}, {10, "10"}, {20, "0"}, {42, "0.5"}, {10, "10"}, {20, "10"},
                               {0, "POLYLINE"}, {8, "BOUNDARY"}, {66, "1"}, {70, "0"},
                               {0, "VERTEX"}, {8, "BOUNDARY"}, {10, "1"}, {20, "2"},
                               {0, "VERTEX"}, {8, "BOUNDARY"}, {10, "3"}, {20, "4"}, {42, "-1"},
                               {0, "SEQEND"}, {8, "BOUNDARY"},
                               {0, "CIRCLE"}, {8, "0"}, {10, "5"}, {20, "6"}, {40, "2"},
                               {0, "ARC"}, {10, "0"}, {20, "0"}, {40, "3"}, {50, "90"}, {51, "180"},
                               {0, "TEXT"}, {8, "NODES"}, {10, "1"}, {20, "1"}, {40, "2.5"}, {1, "C1 %%d \\U+00E9"},
                               {50, "30"}, {72, "1"}, {73, "3"}, {11, "7"}, {21, "8"},
                               {0, "INSERT"}, {8, "NODES"}, {62, "3"}, {2, "COL"}, {10, "100"}, {20, "200"},
                               {41, "2"}, {42, "2"}, {50, "90"},
                               {0, "HATCH"}, {8, "0"}, {10, "0"}, {20, "0"}})) +
    Pairs({{0, "EOF"}});

dxf::Document Read(const std::string& text) {
    dxf::Document doc;
    std::string error;
    EXPECT_TRUE(dxf::ReadDxf(text.data(), text.size(), doc, error)) << error;
    return doc;
}

TEST(DxfReader, LayersEntitiesAndUnits) {
    const dxf::Document doc = Read(kSample);
    EXPECT_EQ(doc.insUnits, 4);
    ASSERT_EQ(doc.layers.size(), 2u);
    EXPECT_EQ(doc.layers[0].name, "NODES");
    EXPECT_EQ(doc.layers[0].colour, 1);
    EXPECT_FALSE(doc.layers[0].off);
    EXPECT_EQ(doc.layers[1].colour, 3);
    EXPECT_TRUE(doc.layers[1].off);

    // Seven entities of ENTITIES (the hatch is skipped), then the block's two.
    ASSERT_EQ(doc.entities.size(), 9u);
    const dxf::Entity& point = doc.entities[0];
    EXPECT_EQ(point.kind, dxf::Kind::Point);
    EXPECT_EQ(point.layer, "NODES");
    EXPECT_EQ(point.vertices[0].x, 100.5);
    EXPECT_EQ(point.vertices[0].y, -20);
    const dxf::Entity& line = doc.entities[1];
    EXPECT_EQ(line.kind, dxf::Kind::Line);
    EXPECT_EQ(line.colour, 5);
    EXPECT_EQ(line.vertices[1].x, 10);
    const dxf::Entity& lw = doc.entities[2];
    EXPECT_EQ(lw.kind, dxf::Kind::Polyline);
    EXPECT_TRUE(lw.closed);
    ASSERT_EQ(lw.vertices.size(), 3u);
    EXPECT_EQ(lw.vertices[1].bulge, 0.5);
    EXPECT_EQ(lw.vertices[2].y, 10);
    const dxf::Entity& heavy = doc.entities[3];
    EXPECT_FALSE(heavy.closed);
    ASSERT_EQ(heavy.vertices.size(), 2u);
    EXPECT_EQ(heavy.vertices[1].x, 3);
    EXPECT_EQ(heavy.vertices[1].bulge, -1);
    EXPECT_EQ(doc.entities[4].kind, dxf::Kind::Circle);
    EXPECT_EQ(doc.entities[4].radius, 2);
    EXPECT_EQ(doc.entities[5].kind, dxf::Kind::Arc);
    EXPECT_EQ(doc.entities[5].startDeg, 90);
    EXPECT_EQ(doc.entities[5].endDeg, 180);
    EXPECT_EQ(doc.entities[5].layer, "0");
    const dxf::Entity& text = doc.entities[6];
    EXPECT_EQ(text.kind, dxf::Kind::Text);
    EXPECT_EQ(text.text, "C1 \u00b0 \u00e9");
    EXPECT_EQ(text.alignment, 7);  // top centre, at the alignment point
    EXPECT_EQ(text.vertices[0].x, 7);
    EXPECT_EQ(text.height, 2.5);
    EXPECT_EQ(text.rotationDeg, 30);
}

TEST(DxfReader, FacesAndHeightsIn3d) {
    // A triangle face (its fourth corner the third again), a quad and a line
    // with its heights.
    const std::string text =
        Section(
            "ENTITIES",
            Pairs({{0, "3DFACE"}, {8, "0"},    {62, "3"}, {10, "0"}, {20, "0"}, {30, "1"}, {11, "1"}, {21, "0"},
                   {31, "2"},     {12, "1"},   {22, "1"}, {32, "3"}, {13, "1"}, {23, "1"}, {33, "3"}, {0, "3DFACE"},
                   {10, "0"},     {20, "0"},   {11, "1"}, {21, "0"}, {12, "1"}, {22, "1"}, {13, "0"}, {23, "1"},
                   {33, "-4.5"},  {0, "LINE"}, {10, "0"}, {20, "0"}, {30, "7"}, {11, "1"}, {21, "1"}, {31, "-7"}})) +
        Pairs({{0, "EOF"}});
    dxf::Document doc;
    std::string error;
    ASSERT_TRUE(dxf::ReadDxf(text.data(), text.size(), doc, error)) << error;
    ASSERT_EQ(doc.entities.size(), 3u);
    const dxf::Entity& triangle = doc.entities[0];
    EXPECT_EQ(triangle.kind, dxf::Kind::Face);
    EXPECT_EQ(triangle.colour, 3);
    ASSERT_EQ(triangle.vertices.size(), 4u);
    EXPECT_EQ(triangle.vertices[1].z, 2);
    EXPECT_EQ(triangle.vertices[2].x, 1);
    EXPECT_EQ(triangle.vertices[3].z, 3);
    EXPECT_EQ(doc.entities[1].vertices[3].z, -4.5);
    EXPECT_EQ(doc.entities[1].vertices[3].x, 0);
    EXPECT_EQ(doc.entities[2].vertices[0].z, 7);
    EXPECT_EQ(doc.entities[2].vertices[1].z, -7);
}

TEST(DxfReader, BlockReferencesAreFlattened) {
    const dxf::Document doc = Read(kSample);
    // The block's base (1, 1) goes to (100, 200); scale 2, turned 90 degrees.
    const dxf::Entity& point = doc.entities[7];
    EXPECT_EQ(point.kind, dxf::Kind::Point);
    EXPECT_EQ(point.layer, "NODES");  // layer 0 takes the reference's
    EXPECT_EQ(point.colour, 3);       // by block takes the reference's
    EXPECT_NEAR(point.vertices[0].x, 100, 1e-9);
    EXPECT_NEAR(point.vertices[0].y, 200, 1e-9);
    const dxf::Entity& line = doc.entities[8];
    EXPECT_EQ(line.layer, "LINES");
    EXPECT_NEAR(line.vertices[1].x, 100, 1e-9);
    EXPECT_NEAR(line.vertices[1].y, 202, 1e-9);

    // References nested past the depth limit, and a block that holds itself,
    // stop; a reference fan that would exceed the entity limit is refused.
    std::string self = Section("BLOCKS", Pairs({{0, "BLOCK"}, {2, "A"}, {0, "POINT"}, {10, "0"}, {20, "0"},
                                                {0, "INSERT"}, {2, "A"}, {10, "1"}, {20, "0"}, {0, "ENDBLK"}})) +
                       Section("ENTITIES", Pairs({{0, "INSERT"}, {2, "A"}})) + Pairs({{0, "EOF"}});
    EXPECT_EQ(Read(self).entities.size(), size_t(dxf::kMaxInsertDepth));
    std::string fan;
    for (int level = 0; level < 8; ++level) {
        std::string body = Pairs({{0, "BLOCK"}, {2, std::to_string(level).c_str()}});
        for (int k = 0; k < 10; ++k)
            body += level == 0 ? Pairs({{0, "POINT"}, {10, "0"}, {20, "0"}})
                               : Pairs({{0, "INSERT"}, {2, std::to_string(level - 1).c_str()}});
        fan += body + Pairs({{0, "ENDBLK"}});
    }
    const std::string bomb = Section("BLOCKS", fan) + Section("ENTITIES", Pairs({{0, "INSERT"}, {2, "7"}}));
    dxf::Document doc2;
    std::string error;
    EXPECT_FALSE(dxf::ReadDxf(bomb.data(), bomb.size(), doc2, error));
    EXPECT_EQ(error, "The DXF file has too many entities.");
    EXPECT_TRUE(doc2.entities.empty());
}

TEST(DxfReader, FilesThatAreNoAsciiDxfOrAreDamagedSaySo) {
    struct Case {
        std::string bytes;
        const char* error;
    };
    const Case cases[] = {
        {std::string("AutoCAD Binary DXF\r\n\x1a\0\0\0", 25), "The file is a binary DXF file; only ASCII DXF files can be read."},
        {std::string("0\nSECTION\0\n", 11), "The file is no ASCII DXF file."},
        {"", "The file holds no DXF sections."},
        {"hello\nworld\n", "The DXF file is damaged (line 1)."},
        {Pairs({{0, "SECTION"}, {2, "ENTITIES"}, {0, "LINE"}}) + "10\n", "The DXF file is damaged (line 7)."},
        {Section("ENTITIES", Pairs({{0, "LINE"}, {10, "1e999"}})), "The DXF file is damaged (line 8)."},
        {Section("ENTITIES", Pairs({{0, "POINT"}, {10, "abc"}})), "The DXF file is damaged (line 8)."},
        {"0\n" + std::string(dxf::kMaxLineBytes + 1, 'x') + "\n", "The DXF file is damaged (line 2)."},
    };
    for (const Case& c : cases) {
        dxf::Document doc;
        std::string error;
        EXPECT_FALSE(dxf::ReadDxf(c.bytes.data(), c.bytes.size(), doc, error)) << c.error;
        EXPECT_EQ(error, c.error);
        EXPECT_TRUE(doc.entities.empty() && doc.layers.empty());
    }
    // Windows line ends, blanks around codes and no EOF read the same.
    std::string crlf;
    for (char ch : Section("ENTITIES", Pairs({{0, "POINT"}, {10, "1"}, {20, "2"}}))) {
        if (ch == '\n') crlf += "\r";
        crlf += ch;
    }
    crlf.replace(0, 1, "  0");
    EXPECT_EQ(Read(crlf).entities.size(), 1u);
}

// Each read of a file of several pieces, and each growth of its buffer,
// failing in turn: the read says why and leaves the document empty.
TEST(DxfReader, FailedFileReadsSaySoAndLeaveTheDocumentEmpty) {
    std::string body;
    for (int i = 0; i < 3000; ++i) body += Pairs({{0, "POINT"}, {8, "0"}, {10, std::to_string(i).c_str()}, {20, "1"}});
    const std::string path = ::testing::TempDir() + "dxf_faults.dxf";
    std::ofstream(path, std::ios::binary) << Section("ENTITIES", body);
    for (IoFaultKind kind : {IoFaultKind::kTransfer, IoFaultKind::kBuffer}) {
        dxf::Document doc;
        std::string error;
        const uint64_t events = FeedFaults(
            kind,
            [&] {
                error.clear();
                return dxf::ReadDxfFile(path, doc, error);
            },
            [&](uint64_t n, bool ok, bool fired) {
                EXPECT_EQ(ok, !fired) << n;
                EXPECT_EQ(doc.entities.size(), ok ? 3000u : 0u) << n;
                if (!ok) {
                    EXPECT_TRUE(error == "The file cannot be opened." || error == "The file cannot be read." ||
                                error == "The DXF file is too large to read.")
                        << n << " " << error;
                }
            });
        EXPECT_GT(events, 1u);
    }
    std::remove(path.c_str());
}

TEST(DxfReader, MutatedFilesReadOrAreRefusedCleanly) {
    const std::vector<uint8_t> seed(kSample.begin(), kSample.end());
    FeedMutations(seed, 0xD1F, 3000, [](const std::vector<uint8_t>& bytes) { FuzzDxfReader(bytes.data(), bytes.size()); });
}

}  // namespace
