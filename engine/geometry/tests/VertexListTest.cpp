// Vertex lists, polyline lists and the clipboard polyline reader.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "geometry/CGeLine.h"
#include "geometry/CGePolyline.h"
#include "geometry/CGeRect.h"
#include "geometry/CItemPline.h"
#include "geometry/GeAngle.h"
#include "geometry/PolylineList.h"

namespace {

// Checks how vertex lists, lists of polyline items and the binary polyline reader behave at their
// limits: duplicates, closing, too few points, coincident points and damaged input. Much of this
// depends on one shared settings object, which decides whether a point equal to its neighbour is
// dropped and how close counts as equal. The fixture puts that object back to its defaults around
// each test, so a test may change the switch halfway. Fill supplies vertices through the ordinary
// adding call, while ClipBlock supplies raw bytes, so that a block can claim more than it holds.
class VertexList : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSinCosCache();
        VertexListSettings() = GeVertexSettings{};
    }
    // Resetting here as well as in SetUp keeps a switch left off, for instance after an ASSERT
    // that returned early, from reaching tests outside this fixture.
    void TearDown() override { VertexListSettings() = GeVertexSettings{}; }
};

// Appends to whatever the list holds and then overwrites its closed flag. The points go through
// AddVertex and so meet the duplicate switch: a caller that wants equal neighbours kept turns
// suppression off first.
CGePolyline& Fill(CGePolyline& list, std::initializer_list<CGePoint> points, bool closed = false) {
    for (const CGePoint& p : points) list.AddVertex(p, 0, 0.0, nullptr);
    list.m_closed = closed;
    return list;
}

TEST_F(VertexList, DuplicateSuppressionFollowsTheSwitch) {
    CGePolyline list;
    // The two points differ by 5e-8 in y, which has to lie within the engine tolerance for the
    // second to be refused. A refused point is reported as a null vertex and leaves the count
    // alone.
    ASSERT_NE(list.AddPoint(1, 1.00000005, 0), nullptr);
    EXPECT_EQ(list.AddPoint(1, 1, 0), nullptr);
    EXPECT_EQ(list.m_count, 1u);
    VertexListSettings().suppressDuplicates = false;
    EXPECT_NE(list.AddPoint(1, 1, 0), nullptr);
    EXPECT_EQ(list.m_count, 2u);

    // A buffer run uses its own tolerance and puts the engine's back.
    VertexListSettings().suppressDuplicates = true;
    // The list ends at (1, 1). With tolerance 0.1, 1.05 and 1.09 lie within 0.1 of it and are
    // dropped, and 2 is added, giving 1. In the second run the end is (1, 2) and the negative
    // tolerance leaves the engine's in force, so the gaps of 0.95, 0.04 and 0.91 all count and 3
    // are added.
    const CGePoint run[] = {{1, 1.05}, {1, 1.09}, {1, 2}};
    EXPECT_EQ(list.AddBufferPoints(run, 3, 0.1), 1u);
    EXPECT_EQ(VertexListSettings().pointTolerance, kGeTolerance);
    EXPECT_EQ(list.AddBufferPoints(run, 3, -1.0), 3u);  // the engine tolerance keeps them apart
}

TEST_F(VertexList, BuildingCopyingAndClosing) {
    const CGePoint pts[] = {{0, 0}, {1, 0}, {1, 1}};
    CGePolyline list;
    // Closing needs three points: with two, the request to close is ignored. A single point
    // empties the list, including the three vertices set just before.
    list.SetPoints(pts, 2, true);
    EXPECT_EQ(list.m_count, 2u);
    EXPECT_FALSE(list.m_closed);
    list.SetPoints(pts, 3, true);
    EXPECT_TRUE(list.m_closed);
    list.SetPoints(pts, 1, true);
    EXPECT_EQ(list.m_count, 0u);

    CGePolyline source;
    Fill(source, {{0, 0}, {2, 0}, {2, 2}}, true);
    source.GetFirst()->kind = 7;
    source.GetFirst()->distance = 4.5;
    source.m_value = 99;
    CGePolyline copy;
    // This vertex must vanish: Copy replaces the contents, so the count below is 3 and not 4.
    // AddVertices, by contrast, appends positions and leaves kind at 0.
    copy.AddPoint(5, 5, 0);
    copy.Copy(source);
    EXPECT_EQ(copy.m_count, 3u);
    EXPECT_TRUE(copy.m_closed);
    EXPECT_EQ(copy.m_value, 99u);
    EXPECT_EQ(copy.GetFirst()->kind, 7);
    EXPECT_EQ(copy.GetFirst()->distance, 4.5);
    CGePolyline plain;
    EXPECT_EQ(plain.AddVertices(source), 3u);
    EXPECT_EQ(plain.GetFirst()->kind, 0);

    // Turns the closed flag into a real vertex on top of the first, so 3 vertices become 4 and the
    // flag is cleared. CloseIfEndsMeet is the way back: it removes that vertex and sets the flag
    // again.
    CGeVertex* closing = copy.CloseExplicitly();
    ASSERT_NE(closing, nullptr);
    EXPECT_EQ(copy.m_count, 4u);
    EXPECT_FALSE(copy.m_closed);
    EXPECT_EQ(copy.CloseExplicitly(), nullptr);  // the ends already meet
    EXPECT_TRUE(copy.CloseIfEndsMeet());
    EXPECT_EQ(copy.m_count, 3u);
    EXPECT_TRUE(copy.m_closed);

    CGePolyline repeated;
    // Each end equals the vertex two places further in: (0, 0) at the start and (2, 2) at the
    // finish. Both ends go, leaving (1, 0), (0, 0), (2, 2), (1, 0), so the first and last x are
    // both 1.
    Fill(repeated, {{0, 0}, {1, 0}, {0, 0}, {2, 2}, {1, 0}, {2, 2}});
    EXPECT_EQ(repeated.TrimRepeatedEnds(), 2);
    EXPECT_EQ(repeated.m_count, 4u);
    EXPECT_EQ(repeated.GetFirst()->x, 1.0);
    EXPECT_EQ(repeated.GetLast()->x, 1.0);
}

TEST_F(VertexList, DeletingEndVertices) {
    CGePolyline one;
    Fill(one, {{0, 0}});
    // The last remaining vertex cannot be deleted this way; null reports the refusal.
    EXPECT_EQ(one.DeleteLastVertex(), nullptr);
    EXPECT_EQ(one.m_count, 1u);

    CGePolyline triangle;
    Fill(triangle, {{0, 0}, {1, 0}, {1, 1}}, true);
    CGeVertex* last = triangle.DeleteLastVertex();
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->x, 1.0);
    EXPECT_EQ(triangle.m_count, 2u);
    // Two vertices may stay closed; the flag is dropped when one is left, as the pair below shows.
    EXPECT_TRUE(triangle.m_closed);

    CGePolyline pair;
    Fill(pair, {{0, 0}, {1, 0}}, true);
    // The result is the new first vertex, (1, 0), not the one removed.
    EXPECT_EQ(pair.DeleteFirstVertex()->x, 1.0);
    EXPECT_EQ(pair.m_count, 1u);
    EXPECT_FALSE(pair.m_closed);
}

TEST_F(VertexList, TransformsAndMeasures) {
    CGePolyline square;
    Fill(square, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    EXPECT_DOUBLE_EQ(square.GetLength(), 30.0);
    square.m_closed = true;
    EXPECT_DOUBLE_EQ(square.GetLength(), 40.0);
    EXPECT_FALSE(square.IsClockwise());
    square.Reverse();
    EXPECT_TRUE(square.IsClockwise());
    // Restores the counter-clockwise order, so that the transforms below start from (0, 0) as the
    // first vertex.
    square.Reverse();

    CGeRect box;
    square.GetExtents(box);
    EXPECT_EQ(box.xmax, 10);
    CGePolyline empty;
    // The box still holds the square's extents, so this shows that an empty list resets its output
    // instead of leaving it untouched.
    empty.GetExtents(box);
    EXPECT_FALSE(box.IsNonZero());

    CGePoint centroid;
    square.GetCentroid(centroid);
    EXPECT_DOUBLE_EQ(centroid.x, 5.0);
    EXPECT_DOUBLE_EQ(centroid.y, 5.0);

    // A quarter turn about (5, 5) takes the offset (-5, -5) to (5, -5), so (0, 0) lands on (10,
    // 0). Mirroring in the line through (0, 0) and (1, 1) then swaps x and y, giving (0, 10).
    square.Rotate({5, 5}, kGeHalfPi);
    EXPECT_NEAR(square.GetFirst()->x, 10, 1e-12);
    EXPECT_NEAR(square.GetFirst()->y, 0, 1e-12);
    square.Mirror(0, 0, 1, 1);
    EXPECT_NEAR(square.GetFirst()->x, 0, 1e-12);
    EXPECT_NEAR(square.GetFirst()->y, 10, 1e-12);
}

TEST_F(VertexList, CentroidOfCoincidentPointsIsThatPoint) {
    CGePolyline stacked;
    // With suppression on, Fill would leave a single vertex, and the case of three vertices
    // enclosing no area would go untested.
    VertexListSettings().suppressDuplicates = false;
    Fill(stacked, {{3, 4}, {3, 4}, {3, 4}});
    CGePoint centroid{-1, -1};
    stacked.GetCentroid(centroid);
    EXPECT_EQ(centroid.x, 3.0);
    EXPECT_EQ(centroid.y, 4.0);
}

TEST_F(VertexList, PointInPolygonEdgeRules) {
    const CGePoint square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const struct {
        CGePoint p;
        // 0 is outside, 1 is inside and 2 is on an edge that is not horizontal. At y = 0 the
        // square's two vertical edges count, so (5, 0) is inside; at y = 10 their spans have
        // ended, so (5, 10) is outside.
        int result;
    } cases[] = {
        {{5, 5}, 1},  {{15, 5}, 0}, {{-5, 5}, 0}, {{10, 5}, 2}, {{0, 5}, 2},
        // Horizontal edges are skipped and spans are half-open.
        {{5, 0}, 1},  {{5, 10}, 0},
        {{10, 0}, 2}, {{5, 10.5}, 0},
    };
    // Not marked closed, yet ContainsPoint has to give the same answers as the array version: the
    // last vertex is joined to the first regardless.
    CGePolyline list;
    for (const CGePoint& p : square) list.AddVertex(p, 0, 0, nullptr);
    for (const auto& c : cases) {
        EXPECT_EQ(PointInPolygon(square, 4, c.p), c.result) << c.p.x << "," << c.p.y;
        EXPECT_EQ(list.ContainsPoint(c.p), c.result) << c.p.x << "," << c.p.y;
    }
    EXPECT_EQ(PointInPolygon(square, 2, {5, 5}), 0);

    // A concave outline: the notch is outside.
    const CGePoint notch[] = {{0, 0}, {10, 0}, {10, 10}, {5, 5}, {0, 10}};
    // At y = 8 the outline is crossed at x = 0, 2, 8 and 10. Two crossings lie on either side of x
    // = 5, an even number, so the point is outside.
    EXPECT_EQ(PointInPolygon(notch, 5, {5, 8}), 0);
    EXPECT_EQ(PointInPolygon(notch, 5, {5, 2}), 1);
    EXPECT_EQ(PointInPolygon(notch, 5, {7.5, 7.5}), 2);
}

TEST_F(VertexList, SegmentsOfListsAndPolylineLists) {
    CGePolyline triangle;
    Fill(triangle, {{0, 0}, {1, 0}, {1, 1}});
    CWvList segments;
    EXPECT_EQ(triangle.ToSegments(segments), 2u);
    triangle.m_closed = true;
    segments.RemoveAll();
    EXPECT_EQ(triangle.ToSegments(segments), 3u);

    CWvList plines;
    CItemPline* open = AddEmptyPolylineItem(plines, 5);
    Fill(open->m_pline, {{0, 0}, {1, 0}, {1, 1}});
    // Items whose ends meet get no closing segment; repeated points none.
    CItemPline* ring = AddEmptyPolylineItem(plines, 0);
    VertexListSettings().suppressDuplicates = false;
    Fill(ring->m_pline, {{5, 5}, {6, 5}, {6, 5}, {5, 5}});
    // Has to be on again for the zero-length segment at the end of this test, which expects its
    // second point to be dropped.
    VertexListSettings().suppressDuplicates = true;
    CWvList out;
    // A leftover line that the conversion must clear: the closing segment is looked up as the
    // third item, which holds only if the output was emptied first.
    out.Add(new CItemLine());
    // The triangle gives 3 although it is not marked closed. The ring gives 2: its repeated (6, 5)
    // yields no segment and its ends already meet.
    EXPECT_EQ(PolylineListToSegments(plines, out), 3u + 2u);
    const CGeLine& closing = static_cast<CItemLine*>(out.GetHead()->m_next->m_next)->m_line;
    EXPECT_EQ(closing.x1, 1.0);
    EXPECT_EQ(closing.y1, 1.0);
    EXPECT_EQ(closing.x2, 0.0);

    EXPECT_EQ(CountPolylineListVertices(plines), 7u);
    // The total of 3 + 4 is also left in the shared settings, not just returned.
    EXPECT_EQ(VertexListSettings().vertexCounter, 7u);
    CGeRect box;
    AddEmptyPolylineItem(plines, 0);  // an empty item adds nothing to the extents
    GetPolylineListExtents(plines, box);
    EXPECT_EQ(box.xmin, 0);
    EXPECT_EQ(box.xmax, 6);
    EXPECT_EQ(box.ymax, 5);

    CWvList copies;
    EXPECT_EQ(CopyPolylineList(copies, plines), 3u);
    EXPECT_EQ(static_cast<CItemPline*>(copies.GetHead())->m_user, 0u);
    EXPECT_EQ(static_cast<CItemPline*>(copies.GetHead())->m_pline.m_count, 3u);

    // No vertex lies in this rectangle; the edge from (1, 0) to (1, 1) passes through it.
    EXPECT_TRUE(PolylineListIntersectsRect(plines, {0.9, 0.4, 2, 0.6}));
    EXPECT_FALSE(PolylineListIntersectsRect(plines, {20, 20, 30, 30}));
    CItemPline* segment = AddSegmentPolylineItem(plines, {0, 0}, {0, 0});
    EXPECT_EQ(segment->m_pline.m_count, 1u);
}

// Builds a clipboard polyline block.
class ClipBlock {
public:
    void Int(int64_t v) { Put(&v, 8); }
    void Real(double v) { Put(&v, 8); }
    // Writes 64 bytes: the polyline count, two more integers and five reals. The second integer,
    // the vertex total, stays 0 even when points follow, so the reader must not reject a block
    // over that mismatch.
    void Header(int64_t n) {
        Int(n);
        Int(0);
        Int(0);
        for (int i = 0; i < 5; ++i) Real(0);
    }
    std::vector<uint8_t> bytes;

private:
    void Put(const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        // Host order, which is little-endian on every platform we build for.
        bytes.insert(bytes.end(), b, b + n);
    }
};

TEST_F(VertexList, ClipboardPolylinesReadBack) {
    ClipBlock block;
    block.Int(2);
    block.Int(5);
    block.Int(-7);
    for (int i = 0; i < 5; ++i) block.Real(i + 0.5);
    block.Int(11);
    block.Int(2);
    block.Real(0), block.Real(0), block.Real(3), block.Real(4);
    block.Int(12);
    block.Int(3);
    block.Real(1), block.Real(1), block.Real(1), block.Real(1), block.Real(9), block.Real(9);
    CPlineList list;
    ASSERT_TRUE(LoadPolylineListFromMemory(list, block.bytes.data(), block.bytes.size()));
    ASSERT_EQ(list.GetCount(), 2);
    // The total is the stored number, not a recount: the list itself ends up with 2 + 2 vertices.
    EXPECT_EQ(list.m_totalVertices, 5);
    EXPECT_EQ(list.m_headerValue, -7);
    EXPECT_EQ(list.m_headerDoubles[4], 4.5);
    const auto* first = static_cast<CItemPline*>(list.GetHead());
    EXPECT_EQ(first->m_user, 11u);
    EXPECT_EQ(first->m_pline.GetLast()->y, 4.0);
    EXPECT_EQ(first->Next()->m_pline.m_count, 2u);  // the repeated point is suppressed
}

TEST_F(VertexList, ClipboardPolylinesBoundedByTheBlock) {
    auto load = [](const ClipBlock& b, CPlineList& list) {
        return LoadPolylineListFromMemory(list, b.bytes.data(), b.bytes.size());
    };
    // Shared by the cases below, so each load has to discard what the previous one left.
    CPlineList list;

    ClipBlock cut;  // the second polyline is cut short
    cut.Header(2);
    cut.Int(1), cut.Int(1), cut.Real(0), cut.Real(0);
    cut.Int(2), cut.Int(3), cut.Real(1), cut.Real(1);
    EXPECT_FALSE(load(cut, list));
    EXPECT_EQ(list.GetCount(), 2);  // what was read stays, the paste checks the result

    ClipBlock hugeCount;  // N far beyond the bytes
    hugeCount.Header(INT64_MAX);
    // This record is complete in itself, yet no item may result: the count is refused before any
    // polyline is read.
    hugeCount.Int(1), hugeCount.Int(0);
    EXPECT_FALSE(load(hugeCount, list));
    EXPECT_EQ(list.GetCount(), 0);

    ClipBlock hugePoints;  // a vertex count far beyond the bytes
    hugePoints.Header(1);
    // At 16 bytes a point, 2^60 points come to 2^64 bytes, which wraps to 0 in 64 bits. A size
    // check that multiplies would let this through, so the count has to be compared with what the
    // remaining bytes can hold.
    hugePoints.Int(1), hugePoints.Int(int64_t{1} << 60), hugePoints.Real(0), hugePoints.Real(0);
    EXPECT_FALSE(load(hugePoints, list));

    ClipBlock negative;
    negative.Header(1);
    negative.Int(1), negative.Int(-1);
    EXPECT_FALSE(load(negative, list));

    ClipBlock negativeN;
    negativeN.Header(-3);
    EXPECT_FALSE(load(negativeN, list));

    ClipBlock shortHeader;
    shortHeader.Int(0);
    EXPECT_FALSE(load(shortHeader, list));
    EXPECT_FALSE(LoadPolylineListFromMemory(list, nullptr, 0));

    ClipBlock empty;  // no polylines at all is a complete block
    empty.Header(0);
    EXPECT_TRUE(load(empty, list));
    EXPECT_EQ(list.GetCount(), 0);

    // Every truncation of a good block fails cleanly.
    ClipBlock good;
    good.Header(2);
    good.Int(1), good.Int(2), good.Real(0), good.Real(0), good.Real(1), good.Real(0);
    good.Int(2), good.Int(1), good.Real(5), good.Real(5);
    // The block is 64 + 48 + 32 = 144 bytes, so the cuts run from 1 to 143. They fall inside
    // values and also on clean borders, such as 112, where the first polyline is whole but the
    // second is absent.
    for (size_t n = 1; n < good.bytes.size(); ++n) {
        EXPECT_FALSE(LoadPolylineListFromMemory(list, good.bytes.data(), n)) << n;
    }
    EXPECT_TRUE(load(good, list));
}

}  // namespace
