// Module grid tracing, chaining, collinear removal, Reed-Solomon codewords
// and the UTF-8 units of byte encodations.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "base/CWvList.h"
#include "entities/barcode/MatrixSymbol.h"
#include "entities/barcode/ReedSolomon.h"
#include "geometry/CGeRect.h"
#include "geometry/CItemPline.h"

namespace {

using Points = std::vector<std::pair<double, double>>;

// Vertices come in stored order from the first one, so comparing the result checks the starting
// point and direction as well as the shape.
Points PointsOf(const CWvObject* item) {
    Points out;
    for (const CGeVertex* v = static_cast<const CItemPline*>(item)->m_pline.GetFirst(); v; v = v->Next())
        out.emplace_back(v->x, v->y);
    return out;
}

// Traces and chains a grid given as rows of '#' (dark) and '.' (light).
void Outline(const std::vector<const char*>& rows, CWvList& out, bool invert = false,
             bool removeCollinear = true) {
    // The first row sets the width for the whole grid. A shorter row would be read past its
    // terminator, so rows must have equal length.
    const int columns = int(std::strlen(rows[0]));
    std::vector<uint8_t> grid;
    for (const char* row : rows)
        for (int c = 0; c < columns; ++c) grid.push_back(row[c] == '#' ? kModuleDark : 0);
    std::vector<ModuleEdge> edges;
    TraceModuleOutlines(grid.data(), columns, int(rows.size()), invert, edges);
    // A failed ASSERT leaves this helper but not the calling test, which is why the callers assert
    // the outline count before they use GetHead() or GetTail().
    ASSERT_TRUE(ChainOutlines(edges, out));
    if (removeCollinear) RemoveCollinear(out, nullptr);
}

}  // namespace

TEST(MatrixOutlines, SingleModuleIsOneClockwiseSquare) {
    CWvList out;
    Outline({"#"}, out);
    ASSERT_EQ(out.GetCount(), 1);
    // Rows grow downwards into negative y: module (0, 0) covers x 0 to 1 and y -1 to 0. The
    // outline goes up its left side first, which keeps the dark area on the right.
    EXPECT_EQ(PointsOf(out.GetHead()), (Points{{0, -1}, {0, 0}, {1, 0}, {1, -1}}));
    EXPECT_TRUE(static_cast<CItemPline*>(out.GetHead())->m_pline.m_closed);
    EXPECT_TRUE(static_cast<CItemPline*>(out.GetHead())->m_pline.IsClockwise());
}

TEST(MatrixOutlines, BlockLosesItsStraightRunVertices) {
    CWvList traced;
    Outline({"##", "##"}, traced, false, false);
    ASSERT_EQ(traced.GetCount(), 1);
    // The block has a boundary of eight unit edges, and tracing leaves a vertex at the start of
    // each. The four side midpoints, such as (0, -1), go in the next step.
    EXPECT_EQ(PointsOf(traced.GetHead()).size(), 8u);
    RemoveCollinear(traced, nullptr);
    EXPECT_EQ(PointsOf(traced.GetHead()), (Points{{0, 0}, {2, 0}, {2, -2}, {0, -2}}));
}

TEST(MatrixOutlines, RingGivesOuterBoundaryAndHole) {
    CWvList out;
    Outline({"###", "#.#", "###"}, out);
    // Order matters to the casts below: the outer boundary is the head and the hole the tail.
    // Their opposite directions tell a filled area from a hole.
    ASSERT_EQ(out.GetCount(), 2);
    const CGePolyline& outer = static_cast<CItemPline*>(out.GetHead())->m_pline;
    const CGePolyline& hole = static_cast<CItemPline*>(out.GetTail())->m_pline;
    EXPECT_TRUE(outer.IsClockwise());
    EXPECT_FALSE(hole.IsClockwise());
    EXPECT_EQ(outer.m_count, 4u);
    EXPECT_EQ(hole.m_count, 4u);
    CGeRect r;
    hole.GetExtents(r);
    // The light module sits in column 1, row 1, hence x 1 to 2 and y -2 to -1.
    EXPECT_EQ(r.xmin, 1);
    EXPECT_EQ(r.xmax, 2);
    EXPECT_EQ(r.ymin, -2);
    EXPECT_EQ(r.ymax, -1);
}

TEST(MatrixOutlines, CornerTouchingModulesStaySeparate) {
    // Both diagonals are tried, since at the shared corner (1, -1) two edges arrive and two leave,
    // and chaining must pick the one of the same module. A wrong pick would join both squares into
    // one outline of eight vertices.
    for (const auto& rows : {std::vector<const char*>{"#.", ".#"}, std::vector<const char*>{".#", "#."}}) {
        CWvList out;
        Outline(rows, out);
        ASSERT_EQ(out.GetCount(), 2);
        for (const CWvObject* item = out.GetHead(); item; item = item->m_next) EXPECT_EQ(PointsOf(item).size(), 4u);
    }
}

TEST(MatrixOutlines, InvertOutlinesLightModulesInsideAFrame) {
    CWvList out;
    Outline({"#.", ".."}, out, true);
    // Frame outer boundary first, then the dark module as a hole.
    ASSERT_EQ(out.GetCount(), 2);
    const CGePolyline& frame = static_cast<CItemPline*>(out.GetHead())->m_pline;
    CGeRect r;
    frame.GetExtents(r);
    // The frame is one module wide around the 2 by 2 grid, so x 0 to 2 becomes -1 to 3 and y -2 to
    // 0 becomes -3 to 1. The three light modules merge with it and get no outline of their own.
    EXPECT_EQ(r.xmin, -1);
    EXPECT_EQ(r.xmax, 3);
    EXPECT_EQ(r.ymin, -3);
    EXPECT_EQ(r.ymax, 1);
    EXPECT_TRUE(frame.IsClockwise());
    EXPECT_EQ(PointsOf(out.GetTail()).size(), 4u);
    EXPECT_FALSE(static_cast<CItemPline*>(out.GetTail())->m_pline.IsClockwise());
}

TEST(MatrixOutlines, LargeRandomGridChainsEveryEdgeOnce) {
    // A symbol-sized grid: every traced edge ends up in exactly one closed
    // outline (without collinear removal, one vertex per edge).
    const int side = 177;
    // The fixed seed yields the same grid on every run, so a failure can be repeated.
    std::mt19937 random(27);
    std::vector<uint8_t> grid(size_t(side) * side);
    for (uint8_t& m : grid) m = (random() & 1) ? kModuleDark : 0;
    for (bool invert : {false, true}) {
        std::vector<ModuleEdge> edges;
        const size_t n = TraceModuleOutlines(grid.data(), side, side, invert, edges);
        CWvList out;
        ASSERT_TRUE(ChainOutlines(edges, out));
        uint64_t vertices = 0;
        for (const CWvObject* item = out.GetHead(); item; item = item->m_next)
            vertices += static_cast<const CItemPline*>(item)->m_pline.m_count;
        // A closed outline has as many vertices as edges, so the sum equals the traced count if no
        // edge is lost or used twice.
        EXPECT_EQ(vertices, n);
    }
}

TEST(MatrixOutlines, UnclosableEdgesFail) {
    // The edges lead from (0, -1) to (0, 0) and on to (1, 0), where nothing continues back to the
    // start. The unfinished chain must not leave an outline in the list.
    std::vector<ModuleEdge> edges = {{0, -1, 0, 0, 0}, {0, 0, 1, 0, 0}};
    CWvList out;
    EXPECT_FALSE(ChainOutlines(edges, out));
    EXPECT_EQ(out.GetCount(), 0);
}

TEST(ReedSolomon, QrGeneratorPolynomialExponents) {
    uint8_t g7[7];
    ASSERT_TRUE(GetQrGeneratorExponents(7, g7));
    // Exponents run from the highest power down, without the leading coefficient of 1. The last
    // one is the sum of the root exponents: 0 + 1 + ... + 6 = 21 here, and 45 for ten codewords.
    EXPECT_EQ(std::vector<uint8_t>(g7, g7 + 7), (std::vector<uint8_t>{87, 229, 146, 149, 238, 102, 21}));
    uint8_t g10[10];
    ASSERT_TRUE(GetQrGeneratorExponents(10, g10));
    EXPECT_EQ(std::vector<uint8_t>(g10, g10 + 10),
              (std::vector<uint8_t>{251, 67, 46, 61, 118, 70, 64, 94, 32, 45}));
    uint8_t none[1];
    EXPECT_FALSE(GetQrGeneratorExponents(0, none));
    EXPECT_FALSE(GetQrGeneratorExponents(kMaxEcCodewords + 1, none));
}

TEST(ReedSolomon, QrVersion1MExampleCodewords) {
    const std::vector<uint8_t> data = {0x10, 0x20, 0x0C, 0x56, 0x61, 0x80, 0xEC, 0x11,
                                       0xEC, 0x11, 0xEC, 0x11, 0xEC, 0x11, 0xEC, 0x11};
    // The computation works in place and leaves the codewords at the front, over the data. It
    // therefore gets a copy, with ten bytes of extra room behind the 16 data bytes.
    std::vector<uint8_t> work(data);
    work.resize(data.size() + 10);
    ComputeQrEcCodewords(work.data(), int(data.size()), 10);
    EXPECT_EQ(std::vector<uint8_t>(work.begin(), work.begin() + 10),
              (std::vector<uint8_t>{0xA5, 0x24, 0xD4, 0xC1, 0xED, 0x36, 0xC7, 0x87, 0x2C, 0x55}));
}

TEST(ReedSolomon, DataMatrixExampleCodewords) {
    const uint8_t data[] = {142, 164, 186};
    uint8_t ec[5];
    ASSERT_TRUE(ComputeReedSolomonCodewords(data, 3, 5, ec, kDataMatrixFieldPolynomial));
    EXPECT_EQ(std::vector<uint8_t>(ec, ec + 5), (std::vector<uint8_t>{114, 25, 5, 88, 102}));
    // An unsupported field polynomial and a codeword count of zero are both refused through the
    // return value.
    EXPECT_FALSE(ComputeReedSolomonCodewords(data, 3, 5, ec, 283));
    EXPECT_FALSE(ComputeReedSolomonCodewords(data, 3, 0, ec, kDataMatrixFieldPolynomial));
}

TEST(Utf8Units, SurrogatePairsBecomeOneCharacter) {
    // Each char16_t of the output holds one UTF-8 byte, not a character.
    char16_t out[16];
    // U+00E9, U+20AC and U+1F600 (a surrogate pair): 2 + 3 + 4 bytes.
    EXPECT_EQ(WideToUtf8Units(u"\u00e9\u20ac\U0001F600", out, sizeof out / sizeof out[0]), 9);
    EXPECT_EQ(std::u16string(out), (std::u16string{0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xF0, 0x9F, 0x98, 0x80}));
    EXPECT_EQ(WideToUtf8Units(u"", out, 16), 0);
    // Even an empty text writes its terminator, which the returned count leaves out.
    EXPECT_EQ(out[0], 0);
    // A character that does not fit is left out whole.
    EXPECT_EQ(WideToUtf8Units(u"a\u20ac", out, 4), 1);
    // "a", the three bytes of U+20AC and the terminator would need five units, but four are
    // offered.
    EXPECT_EQ(std::u16string(out), u"a");
}

TEST(Utf8Units, LongTextsUseTheHeapBuffer) {
    const std::u16string text(2000, u'\u00e9');
    // One UTF-16 unit becomes at most three bytes, as a surrogate pair gives four for two units;
    // the rest leaves room for the terminator.
    std::vector<char16_t> out(3 * text.size() + 2);
    EXPECT_EQ(WideToUtf8Units(text.c_str(), out.data(), out.size()), 4000);
    // U+00E9 becomes C3 A9, so 2000 characters fill units 0 to 3999 and the last one is A9.
    EXPECT_EQ(out[3999], 0xA9);
    EXPECT_EQ(out[4000], 0);
}
