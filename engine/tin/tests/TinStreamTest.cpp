/*
 * Checks the model's stream reader and writer against bytes laid out by hand, so the format is
 * pinned down apart from the code under test. Build turns a StreamContent into the layout of one
 * version, ReadBytes feeds the bytes to the model, and StreamBytes with FirstDifference compares
 * what the model writes back. SmallContent gives a valid starting point that most tests alter
 * before building. The tests share one model through M(), and reading adds to what it already
 * holds, so a test resets it between unrelated streams.
 */
#include <array>
#include <cstring>
#include <optional>
#include <string>

#include "TinTestSupport.h"
#include "geometry/CItemPline.h"

namespace {

// Little-endian bytes of a hand-made stream.
struct Bytes {
    std::vector<uint8_t> b;
    void U8(int v) { b.push_back(static_cast<uint8_t>(v)); }
    // Only the low 16 bits are kept, low byte first: 0x0102 becomes 02 01.
    void I16(int v) {
        for (int i = 0; i < 2; ++i) U8(v >> (8 * i));
    }
    // The 64-bit parameter takes container sizes without narrowing, but just the low 32 bits are
    // written; -1 becomes FF FF FF FF.
    void I32(int64_t v) {
        for (int i = 0; i < 4; ++i) U8(static_cast<int>((v >> (8 * i)) & 0xFF));
    }
    void F64(double d) {
        uint64_t u;
        // Copying the bit pattern into an integer lets the shifts below fix the byte order,
        // whatever order the host uses.
        std::memcpy(&u, &d, 8);
        for (int i = 0; i < 8; ++i) U8(static_cast<int>((u >> (8 * i)) & 0xFF));
    }
    // The length counts UTF-16 units, not bytes, and no terminator follows: u"A" gives 01 00 41
    // 00.
    void Str(const std::u16string& s) {
        I16(static_cast<int>(s.size()));
        for (char16_t c : s) I16(c);
    }
    // An absent string is the single byte 0, while a present but empty one is 01 00 00, so the two
    // stay distinct.
    void Flagged(const std::optional<std::u16string>& s) {
        U8(s ? 1 : 0);
        if (s) Str(*s);
    }
    // Copies exactly eight characters without the terminator, so a shorter tag would read past its
    // end.
    void Tag(const char* t) { b.insert(b.end(), t, t + 8); }
};

// The index is whatever number the stream stores and need not be the point's position. Boundary
// entries refer to this number, triangles to the position.
struct PointRecord {
    int32_t index;
    double x, y, z;
    int colour = 0;
    std::optional<std::u16string> name, description, file, user;
};

struct IsoRecord {
    double height;
    bool bold;
    std::vector<CGePoint> vertices;
};

// The entries of trians are positions in the triangle list, so with two triangles 0 and 1 are
// valid and 2 is not.
struct CellRecord {
    double box[4];
    std::vector<int32_t> trians;
};

// Everything a stream holds, written with the layout of the version.
struct StreamContent {
    // Build writes the tag as it stands and picks the layout from v alone. A test for another
    // version must set both; a test for a refused tag changes just this one.
    const char* tag = "WVTIN016";
    int v = 16;
    std::optional<std::u16string> comment1, comment2, folder = u"folder";
    double rect[4] = {1, 2, 3, 4};
    // Neighbouring values differ, so a reader that is one byte off gets a wrong switch.
    uint8_t switches[13] = {1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1};
    int32_t setting = 7;
    double waterflow = 12.5, isoStep = 2.0, isoBase = 0.5;
    int boldStep = 4;
    double fillDz = 3.0, fillPixel = 0.25;
    int smooth = 1;
    std::vector<int32_t> pointColours = {0x112233, 0x445566};
    int32_t colours[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    double extents[6] = {0, 0, 10, 10, -1, 5};
    std::vector<PointRecord> points;
    std::vector<std::array<int32_t, 4>> trians;  // index, three positions
    std::vector<IsoRecord> isolines;
    double bndDistance = 6.0;
    std::vector<int32_t> bnd;
    std::optional<int32_t> bndCount;  // overrides the count written
    double gridSize = 0.0;
    int32_t gridCols = 0, gridRows = 0;
    std::vector<CellRecord> cells;
};

// The order of the writes is the format, and each version test marks a field that some versions
// lack. Nothing is checked here, so contradictory content goes into the stream as given.
std::vector<uint8_t> Build(const StreamContent& s) {
    Bytes o;
    const int v = s.v;
    o.Tag(s.tag);
    // Up to version 4 the first comment has no presence byte, so an absent one can only be written
    // as an empty string.
    if (v <= 4) {
        o.Str(s.comment1.value_or(u""));
    } else {
        o.Flagged(s.comment1);
    }
    o.Flagged(s.comment2);
    if (v >= 10) o.Flagged(s.folder);
    for (double d : s.rect) o.F64(d);
    for (int i = 0; i < 13; ++i) {
        // Switches a version lacks are left out, not written as zero. Version 10 skips just number
        // 10 and writes 12 bytes; version 6 skips 10, 11 and 12 and writes 10.
        if ((i == 2 && v < 6) || (i == 10 && v < 12) || (i == 11 && v < 7) || (i == 12 && v < 9)) continue;
        o.U8(s.switches[i]);
    }
    o.I32(s.setting);
    o.F64(s.waterflow);
    o.F64(s.isoStep);
    if (v >= 8) {
        o.F64(s.isoBase);
        o.U8(s.boldStep);
    }
    if (v >= 13) {
        // These three bytes have no member in StreamContent. The byte comparison of the version 16
        // test still needs the model to give back 0, 1, 1.
        o.U8(0);
        o.U8(1);
        o.U8(1);
        o.F64(s.fillDz);
    }
    // This field came in with version 16 but stands before the one of version 14, so position in
    // the stream does not follow version order.
    if (v >= 16) o.F64(s.fillPixel);
    if (v >= 14) o.U8(s.smooth);
    // From version 11 a count byte and that many point colours precede ten fixed colours. Older
    // layouts have no point colours and a version-dependent set of the others: eight in version
    // 10, four in version 6.
    if (v >= 11) {
        o.U8(static_cast<int>(s.pointColours.size()));
        for (int32_t c : s.pointColours) o.I32(c);
        for (int32_t c : s.colours) o.I32(c);
    } else {
        // outline, step fill, index, vector, isoline, bold, boundary, marks
        o.I32(s.colours[0]);
        if (v >= 7) o.I32(s.colours[1]);
        o.I32(s.colours[2]);
        o.I32(s.colours[3]);
        o.I32(s.colours[4]);
        if (v >= 8) o.I32(s.colours[5]);
        if (v >= 7) o.I32(s.colours[6]);
        if (v >= 9) o.I32(s.colours[7]);
    }
    for (double d : s.extents) o.F64(d);
    // The record holds strings, so its length varies and a reader has to parse it to find the
    // point count that follows.
    if (v <= 2) {
        o.I32(1);  // one legacy record
        o.I32(0);  // object id (64 bits)
        o.I32(0);
        o.Str(u"legacy");
        o.Flagged(u"x");
        o.I32(1);
        o.I16(2);
        o.I16(3);
        o.I32(4);
    }
    o.I32(static_cast<int64_t>(s.points.size()));
    for (const PointRecord& p : s.points) {
        if (v <= 3) {
            o.I32(0);  // object id (64 bits)
            o.I32(0);
        }
        o.I32(p.index);
        o.F64(p.x);
        o.F64(p.y);
        o.F64(p.z);
        // The colour takes one byte from version 11, four bytes in versions 4 to 10, and is absent
        // before that.
        if (v >= 11) {
            o.U8(p.colour);
        } else if (v >= 4) {
            o.I32(p.colour);
        }
        o.Flagged(p.name);
        o.Flagged(p.description);
        if (v >= 10) {
            o.Flagged(p.file);
            o.Flagged(p.user);
        }
    }
    o.I32(static_cast<int64_t>(s.trians.size()));
    for (const auto& t : s.trians) {
        for (int32_t k : t) o.I32(k);
    }
    if (v >= 15) {
        o.I32(static_cast<int64_t>(s.isolines.size()));
        for (const IsoRecord& iso : s.isolines) {
            o.I32(static_cast<int64_t>(iso.vertices.size()));
            o.F64(iso.height);
            o.U8(iso.bold ? 1 : 0);
            for (const CGePoint& p : iso.vertices) {
                o.F64(p.x);
                o.F64(p.y);
            }
        }
    }
    if (v >= 7) {
        o.F64(s.bndDistance);
        // An override lets the stream announce a count that differs from the indices that follow
        // it.
        o.I32(s.bndCount.value_or(static_cast<int32_t>(s.bnd.size())));
        for (int32_t i : s.bnd) o.I32(i);
    }
    if (v >= 16) {
        o.F64(s.gridSize);
        o.I32(s.gridCols);
        o.I32(s.gridRows);
        // The cell count is stored apart from columns and rows, so the two can contradict each
        // other and the reader has to compare them.
        o.I32(static_cast<int64_t>(s.cells.size()));
        for (const CellRecord& c : s.cells) {
            for (double d : c.box) o.F64(d);
            o.I32(static_cast<int64_t>(c.trians.size()));
            for (int32_t t : c.trians) o.I32(t);
        }
    }
    return o.b;
}

// Four points of a unit square, two triangles, a boundary over all four.
StreamContent SmallContent() {
    StreamContent s;
    s.comment1 = u"first";
    // The indices start at 10 so that they differ from the positions 0 to 3; a reader that mixes
    // up the two kinds of reference cannot pass unnoticed.
    s.points = {{10, 0, 0, 1, 1, u"A", u"corner", u"a.jpg", u"\n\n\n\n\n\n\n\n\n"},
                {11, 0, 1, 2, 0, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
                {12, 1, 1, 3, 0, u"C", std::nullopt, std::nullopt, std::nullopt},
                {13, 1, 0, 4, 0, std::nullopt, std::nullopt, std::nullopt, std::nullopt}};
    // Each entry is an index and three point positions, and both triangles run clockwise: (0,0),
    // (0,1), (1,1) and (0,0), (1,1), (1,0).
    s.trians = {{0, 0, 1, 2}, {1, 0, 2, 3}};
    // The last two vertices are equal. A reader that dropped duplicates would keep two vertices,
    // and the bytes written back would be shorter.
    s.isolines = {{2.5, true, {{0, 0.5}, {0.5, 0.5}, {0.5, 0.5}}}};
    s.bnd = {10, 11, 12, 13};
    return s;
}

// Follows the list links, so an entry's place in the result is the point's position in the model.
std::vector<const CTinPoint*> Points(const CTinModel& m) {
    std::vector<const CTinPoint*> out;
    for (const CTinPoint* p = m.FirstPoint(); p; p = p->Next()) out.push_back(p);
    return out;
}

using TinStreamTest = TinTest;

}  // namespace

TEST_F(TinStreamTest, HandMadeVersion16ReadsFieldByFieldAndWritesTheSameBytes) {
    const StreamContent content = SmallContent();
    const std::vector<uint8_t> bytes = Build(content);
    ASSERT_TRUE(ReadBytes(M(), bytes));
    // Members are compared one by one because a mistake shared by reader and writer, such as two
    // swapped fields, would cancel out in the byte comparison at the end.
    CTinModel& m = M();
    EXPECT_EQ(m.m_fileVersion, 16);
    EXPECT_EQ(m.m_comment1, u"first");
    EXPECT_EQ(m.m_pointFolder, u"folder");
    EXPECT_EQ(m.m_isoStep, 2.0);
    EXPECT_EQ(m.m_isoBase, 0.5);
    EXPECT_EQ(m.m_boldStep, 4);
    EXPECT_EQ(m.m_fillDz, 3.0);
    EXPECT_EQ(m.m_fillPixel, 0.25);
    EXPECT_EQ(m.m_smooth, 1);
    EXPECT_EQ(m.m_colourCount, 2);
    EXPECT_EQ(m.m_pointColours[1], 0x445566u);
    EXPECT_EQ(m.m_colours[9], 10u);
    EXPECT_EQ(m.m_switches[kTinShowNames], 0);
    EXPECT_EQ(m.m_switches[kTinShowBndIndices], 1);
    ASSERT_EQ(m.PointCount(), 4);
    const auto pts = Points(m);
    // The stored indices 10 to 13 are replaced by the positions 0 to 3 on reading.
    for (size_t i = 0; i < pts.size(); ++i) EXPECT_EQ(pts[i]->m_index, static_cast<int64_t>(i));
    EXPECT_EQ(pts[0]->Name(), u"A");
    EXPECT_EQ(pts[0]->Description(), u"corner");
    EXPECT_EQ(pts[0]->FileName(), u"a.jpg");
    EXPECT_EQ(pts[0]->m_colour, 1);
    EXPECT_EQ(m.TrianCount(), 2);
    EXPECT_EQ(m.FirstTrian()->P(2), pts[2]);
    ASSERT_EQ(m.Isolines().GetCount(), 1);
    const auto* iso = static_cast<const CItemPline*>(m.Isolines().GetHead());
    EXPECT_EQ(iso->m_pline.m_count, 3u);  // the repeated vertex stays
    EXPECT_FALSE(iso->m_pline.m_closed);
    EXPECT_EQ(TinIsoHeight(*iso), 2.5);
    EXPECT_TRUE(TinIsoBold(*iso));
    ASSERT_EQ(m.BndCount(), 4);
    // The stream names index 13 here, which belongs to the fourth point.
    EXPECT_EQ(m.GetBndPoint(3), pts[3]);
    EXPECT_EQ(m.m_bndDistance, 6.0);

    // Written back, the indices are the positions; everything else is as read.
    StreamContent again = content;
    for (size_t i = 0; i < again.points.size(); ++i) again.points[i].index = static_cast<int32_t>(i);
    again.bnd = {0, 1, 2, 3};
    EXPECT_EQ(FirstDifference(StreamBytes(m), Build(again)), -1);
}

TEST_F(TinStreamTest, Version16RoundTripOfABigModelGivesTheSameBytes) {
    MakeGrid(M(), 40);  // 3200 triangles: enough for a grid
    CTinModel& m = M();
    m.FirstPoint()->SetName(u"origin");
    m.FirstPoint()->SetUserField(3, u"three");
    ASSERT_TRUE(m.SetColourCount(3));
    m.SetColour(2, 0xABCDEF);
    m.SetComment2(u"second");
    m.SetIsoStep(2.0);
    ASSERT_GT(m.GenIsolines(nullptr, 0), 0);
    CGePolyline bnd;
    // Point (i, j) has index j * 41 + i, so these are the corners (0,0), (0,40), (40,40) and
    // (40,0), in clockwise order.
    for (int64_t i : {0, 40 * 41, 41 * 41 - 1, 40}) bnd.AddVertex({m.GetPointI(i)->x, m.GetPointI(i)->y}, int32_t(i), 0, nullptr);
    ASSERT_TRUE(bnd.IsClockwise());
    ASSERT_TRUE(m.BndSetFromPline(bnd));
    // The grid has to exist before the bytes are taken, or the stream would carry none to read
    // back.
    ASSERT_TRUE(m.BuildTrianGrid());
    const std::vector<uint8_t> first = StreamBytes(m);
    const int isolines = m.Isolines().GetCount();

    // Without the reset the stream would be merged into the model that produced it and double its
    // points.
    ResetTinModel();
    ASSERT_TRUE(ReadBytes(M(), first));
    EXPECT_TRUE(M().HasGrid());
    EXPECT_EQ(M().Isolines().GetCount(), isolines);
    for (auto* item = static_cast<const CItemPline*>(M().Isolines().GetHead()); item; item = item->Next()) {
        EXPECT_FALSE(item->m_pline.m_closed);
    }
    EXPECT_EQ(M().BndCount(), 4);
    EXPECT_EQ(M().m_comment2, u"second");
    double z = 0.0;
    EXPECT_TRUE(M().GetZ(10.25, 20.5, &z));  // found through the grid read
    // MakeGrid gives the height x + 2 y at step 1. This is linear, so interpolation inside a
    // triangle returns it up to rounding: 10.25 + 2 * 20.5 = 51.25.
    EXPECT_NEAR(z, 10.25 + 41.0, 1e-9);
    EXPECT_EQ(FirstDifference(StreamBytes(M()), first), -1);
}

TEST_F(TinStreamTest, OlderVersionsTakeTheirDefaults) {
    // Version 10: no colour table; the point colours stay, the six old
    // colour fields and the two boundary colours are read.
    CTinModel& m = M();
    // Set before reading, because a version 10 stream has no point colours and these three must
    // outlive it. The two in SmallContent are not written for that version.
    ASSERT_TRUE(m.SetColourCount(3));
    m.SetColour(2, 0x123456);
    StreamContent s = SmallContent();
    s.tag = "WVTIN010";
    s.v = 10;
    ASSERT_TRUE(ReadBytes(m, Build(s)));
    EXPECT_EQ(m.m_colourCount, 3);
    EXPECT_EQ(m.m_pointColours[2], 0x123456u);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(m.m_colours[i], uint32_t(i + 1)) << i;
    EXPECT_EQ(m.m_colours[kTinColFront], 0x0000FFu);
    EXPECT_EQ(m.m_fillPixel, 1.0);
    EXPECT_EQ(m.m_smooth, 0);
    EXPECT_EQ(m.Isolines().GetCount(), 0);
    EXPECT_EQ(m.FirstPoint()->m_colour, 0);  // the old colour field is dropped
    EXPECT_EQ(m.BndCount(), 4);

    // Version 6: no boundary; both boundary switches become 1.
    ResetTinModel();
    s.tag = "WVTIN006";
    s.v = 6;
    // Version 6 does not store these two switches. They are zeroed so that the 1 expected below
    // cannot come from the content.
    s.switches[11] = s.switches[12] = 0;
    ASSERT_TRUE(ReadBytes(M(), Build(s)));
    EXPECT_EQ(M().BndCount(), 0);
    EXPECT_EQ(M().m_bndDefined, 0);
    EXPECT_EQ(M().m_switches[kTinShowBoundary], 1);
    EXPECT_EQ(M().m_switches[kTinShowBndIndices], 1);
    EXPECT_EQ(M().m_colours[kTinColBoundary], 0x00FFFFu);
    EXPECT_EQ(M().m_colours[kTinColStepFill], 0x646464u);
    // The content holds 4, but versions below 8 do not store it, so 5 is the default.
    EXPECT_EQ(M().m_boldStep, 5);
    EXPECT_EQ(M().PointCount(), 4);

    // Versions 1-4 carry the older tag; version 2 has the legacy block.
    ResetTinModel();
    s.tag = "DRTIN002";
    s.v = 2;
    s.comment1 = u"old";
    ASSERT_TRUE(ReadBytes(M(), Build(s)));
    EXPECT_EQ(M().m_comment1, u"old");
    // The triangles lie behind the legacy block and the points, so a block skipped by the wrong
    // length would upset this count.
    EXPECT_EQ(M().TrianCount(), 2);
}

TEST_F(TinStreamTest, RefusedTagsAndHostileCounts) {
    struct Case {
        const char* what;
        // Lambdas without captures convert to this pointer type. Each one gets a fresh
        // SmallContent, so changes do not carry over from case to case.
        void (*change)(StreamContent&);
    };
    const Case cases[] = {
        {"tag", [](StreamContent& s) { s.tag = "XXTIN016"; }},
        {"WVTIN with 4", [](StreamContent& s) { s.tag = "WVTIN004"; }},
        {"DRTIN with 5", [](StreamContent& s) { s.tag = "DRTIN005"; }},
        {"version 17", [](StreamContent& s) { s.tag = "WVTIN017"; }},
        {"31 point colours", [](StreamContent& s) { s.pointColours.assign(31, 0); }},
        {"triangle beyond the points", [](StreamContent& s) { s.trians[1][3] = 4; }},
        {"negative triangle position", [](StreamContent& s) { s.trians[0][1] = -1; }},
        {"boundary index of no point", [](StreamContent& s) { s.bnd[2] = 99; }},
        {"boundary above 3003", [](StreamContent& s) { s.bndCount = 3004; }},
        {"isoline of no vertex", [](StreamContent& s) { s.isolines[0].vertices.clear(); }},
        {"comment of 1025", [](StreamContent& s) { s.comment2 = std::u16string(1025, u'c'); }},
        {"name of 511", [](StreamContent& s) { s.points[0].name = std::u16string(511, u'n'); }},
        {"grid cells not columns x rows", [](StreamContent& s) {
             // Two columns by one row call for two cells, but one is supplied.
             s.gridSize = 1;
             s.gridCols = 2;
             s.gridRows = 1;
             s.cells = {{{0, 0, 1, 1}, {0}}};
         }},
        {"grid position beyond the triangles", [](StreamContent& s) {
             s.gridSize = 1;
             // Here the cell count does match, 1 x 1, so what remains wrong is position 2 with
             // just the triangles 0 and 1.
             s.gridCols = s.gridRows = 1;
             s.cells = {{{0, 0, 1, 1}, {0, 2}}};
         }},
    };
    for (const Case& c : cases) {
        ResetTinModel();
        // Gives the model a state of its own, so that a refused read that clears or extends it is
        // noticed.
        M().AddPoint(5, 5, 5);
        M().SetComment1(u"kept");
        StreamContent s = SmallContent();
        c.change(s);
        EXPECT_FALSE(ReadBytes(M(), Build(s))) << c.what;
        // A refused stream leaves the model as it was.
        EXPECT_EQ(M().PointCount(), 1) << c.what;
        EXPECT_EQ(M().m_comment1, u"kept") << c.what;
        // Boundary and grid stand behind the isolines in the stream, so a refusal there must also
        // leave no isolines behind.
        EXPECT_EQ(M().Isolines().GetCount(), 0) << c.what;
    }
    // Names up to 510 units are read; only 1..99 are kept.
    ResetTinModel();
    StreamContent s = SmallContent();
    s.points[0].name = std::u16string(510, u'n');
    ASSERT_TRUE(ReadBytes(M(), Build(s)));
    EXPECT_TRUE(M().FirstPoint()->Name().empty());
}

TEST_F(TinStreamTest, ACutStreamFailsAndLeavesTheModel) {
    MakeGrid(M(), 6);
    M().SetIsoStep(3.0);
    M().GenIsolines(nullptr, 0);
    const std::vector<uint8_t> full = StreamBytes(M());
    ResetTinModel();
    M().AddPoint(1, 2, 3);
    // The step of 97 is no multiple of 4 or 8, so the cuts fall at changing offsets inside the
    // fields. Each prefix is shorter than the full stream and has to fail.
    for (size_t cut = 97; cut < full.size(); cut += 97) {
        EXPECT_FALSE(ReadBytes(M(), std::vector<uint8_t>(full.begin(), full.begin() + long(cut)))) << cut;
        // The model is not reset within the loop; its single point must survive all the failed
        // reads in turn.
        EXPECT_EQ(M().PointCount(), 1);
        EXPECT_EQ(M().TrianCount(), 0);
    }
    // The uncut stream is accepted, which shows that the cut caused the failures above.
    EXPECT_TRUE(ReadBytes(M(), full));
}

TEST_F(TinStreamTest, AMergedStreamKeepsItsBoundaryOnItsOwnPoints) {
    // The model already holds points with the indices the stream uses.
    for (int i = 0; i < 4; ++i) M().AddPoint(100 + i, 100, 0);
    StreamContent s = SmallContent();
    // The order differs from that of the points, so entry 0 must be stream point 12 at (1,1) and
    // entry 2 stream point 10 with height 1.
    s.bnd = {12, 13, 10};
    ASSERT_TRUE(ReadBytes(M(), Build(s)));
    ASSERT_EQ(M().PointCount(), 8);
    ASSERT_EQ(M().BndCount(), 3);
    EXPECT_EQ(M().GetBndPoint(0)->x, 1.0);  // the stream's point 12, not the model's
    EXPECT_EQ(M().GetBndPoint(0)->y, 1.0);
    EXPECT_EQ(M().GetBndPoint(2)->z, 1.0);
    // Every point and triangle renumbered over the whole list.
    EXPECT_EQ(M().GetBndPoint(0)->m_index, 6);
    EXPECT_EQ(M().m_nextPoint, 8);
}

TEST_F(TinStreamTest, AnIsolineAboveTheVertexLimitFailsTheWrite) {
    // A strip of triangles cut once along its length: one isoline of
    // 2 n + 1 vertices.
    const int n = 166500;
    std::vector<CTinPoint*> bottom, top;
    for (int i = 0; i <= n; ++i) {
        bottom.push_back(M().AddPoint(i, 0, 0.25));
        top.push_back(M().AddPoint(i, 1, 0.75));
    }
    for (int i = 0; i < n; ++i) {
        M().AddTrian(bottom[i], top[i], bottom[i + 1]);
        M().AddTrian(top[i], top[i + 1], bottom[i + 1]);
    }
    M().UpdateExtents();
    // With heights from 0.25 to 0.75, a step of 0.5 puts a single level, 0.5, inside the strip.
    M().SetIsoStep(0.5);
    ASSERT_EQ(M().GenIsolines(nullptr, 0), 1);
    const auto* iso = static_cast<const CItemPline*>(M().Isolines().GetHead());
    ASSERT_EQ(iso->m_pline.m_count, 333001u);
    CWvStream count;
    // Opened without a buffer, as in the sizing pass of StreamBytes, so the limit has to be
    // noticed even when no bytes are stored.
    count.OpenMemory(nullptr, 1);
    EXPECT_FALSE(M().WriteStream(count));
    EXPECT_TRUE(count.HasError());
}
