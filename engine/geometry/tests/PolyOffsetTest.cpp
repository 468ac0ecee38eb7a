// Distances along vertex lists, parts, division, mitred offsets, crossing
// splits and wide outlines.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "CurveTestSupport.h"
#include "geometry/CItemPline.h"
#include "geometry/PolyOffset.h"
#include "geometry/TessBuffer.h"

namespace {

using PolyOffset = CurveKernelTest;

// A part sink with room for a given number of parts.
class PartRecorder : public CGePartSink {
public:
    // The default room is far above the few parts these tests make; a small number makes the sink
    // fill up on purpose.
    explicit PartRecorder(size_t room = 1000) : m_room(room) {}
    void RestartParts() override { parts.clear(); }
    bool AddPart(const CGePoint* points, uint64_t n, uint8_t kind) override {
        // A refused part is not stored, and the false result tells the outline code that the sink
        // is full.
        if (parts.size() >= m_room) return false;
        parts.push_back({std::vector<CGePoint>(points, points + n), kind});
        return true;
    }
    struct Part {
        std::vector<CGePoint> points;
        uint8_t kind;
    };
    std::vector<Part> parts;

private:
    size_t m_room;
};

// The outline functions take no points as arguments; they read the centre line from the shared
// tessellation buffer, so this has to run first. The outline calls leave the buffer as it is, and
// several tests draw the same line again without refilling it.
void SetCentreLine(std::initializer_list<CGePoint> points) {
    CGeTessBuffer& buffer = TessBuffer();
    buffer.count = 0;
    for (const CGePoint& p : points) buffer.points[buffer.count++] = p;
}

// The casts require a list of CItemPline objects only. The points are copied, so the pieces do not
// depend on the list afterwards.
std::vector<std::vector<CGePoint>> Pieces(const CWvList& list) {
    std::vector<std::vector<CGePoint>> pieces;
    for (const CWvObject* item = list.GetHead(); item; item = item->m_next) {
        pieces.push_back(ListPoints(static_cast<const CItemPline*>(item)->m_pline));
    }
    return pieces;
}

TEST_F(PolyOffset, OffsetMitresCornersToTheRight) {
    CGePolyline list;
    FillList(list, {{0, 0}, {10, 0}, {10, 10}});
    EXPECT_TRUE(OffsetPolyline(list, 1));
    // The right side of the first segment is y = -1 and that of the second is x = 11, and they
    // meet at (11, -1). The open ends are just moved at right angles.
    ExpectPoints(ListPoints(list), {{0, -1}, {11, -1}, {11, 10}}, 1e-12);

    CGePolyline sharp;
    // The segments meet at about 5.7 degrees, where a full mitre would reach about 20 from the
    // corner. It is cut to 10, ten times the offset, along the same direction.
    FillList(sharp, {{0, 0}, {10, 0}, {0.05, 0.998}});
    EXPECT_TRUE(OffsetPolyline(sharp, 1));
    EXPECT_TRUE(Near(ListPoints(sharp)[1], {19.99, -0.50}, 0.01));
    EXPECT_NEAR(PointDistance(ListPoints(sharp)[1], {10, 0}), 10.0, 1e-9);

    CGePolyline reversal;
    // At an angle of about 0.001 the path practically turns back. The corner then gets no mitre
    // but the plain right-hand offset of the first segment, (10, -1).
    FillList(reversal, {{0, 0}, {10, 0}, {0, 0.01}});
    EXPECT_TRUE(OffsetPolyline(reversal, 1));
    EXPECT_TRUE(Near(ListPoints(reversal)[1], {10, -1}, 1e-9));

    CGePolyline square;
    FillList(square, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
    EXPECT_TRUE(OffsetPolyline(square, 1));
    // The square runs counter-clockwise, so its right side is the outside and it grows. Being
    // closed, it has mitres at its first and last vertices too.
    ExpectPoints(ListPoints(square), {{-1, -1}, {11, -1}, {11, 11}, {-1, 11}}, 1e-12);
    EXPECT_TRUE(square.m_closed);

    CGePolyline single;
    FillList(single, {{1, 1}});
    EXPECT_FALSE(OffsetPolyline(single, 1));
}

TEST_F(PolyOffset, DistanceNearestPointAndLengthAlong) {
    CGePolyline line;
    FillList(line, {{0, 0}, {10, 0}});
    CGePoint nearest;
    double along = -1;
    EXPECT_DOUBLE_EQ(GetPolylineDistance(line, {5, 3}, &nearest, &along), 3.0);
    EXPECT_TRUE(Near(nearest, {5, 0}));
    EXPECT_DOUBLE_EQ(along, 5.0);
    // The point lies behind the start, so the nearest point is the end of the segment and not its
    // foot on the extended line.
    EXPECT_DOUBLE_EQ(GetPolylineDistance(line, {-2, 0}, &nearest, &along), 2.0);
    EXPECT_TRUE(Near(nearest, {0, 0}));
    EXPECT_DOUBLE_EQ(along, 0.0);

    CGePolyline corner;
    FillList(corner, {{0, 0}, {10, 0}, {10, 10}}, true);
    EXPECT_DOUBLE_EQ(GetPolylineDistance(corner, {12, 5}, &nearest, &along), 2.0);
    // The nearest point is (10, 5): 10 along the first segment plus 5 up the second.
    EXPECT_DOUBLE_EQ(along, 15.0);
    // No closing segment: the point near it measures to the open ends.
    EXPECT_NEAR(GetPolylineDistance(corner, {4, 6}, nullptr, nullptr), 6.0, 1e-12);

    CGePolyline one;
    FillList(one, {{1, 1}});
    nearest = {7, 7};
    // With fewer than two points the result is 0 and the nearest point is left untouched, so a
    // zero alone does not mean that it was set.
    EXPECT_EQ(GetPolylineDistance(one, {5, 3}, &nearest, &along), 0.0);
    EXPECT_TRUE(Near(nearest, {7, 7}));
}

TEST_F(PolyOffset, SignedOffsetAndPerpendicularFoot) {
    CGePolyline line;
    FillList(line, {{0, 0}, {10, 0}});
    EXPECT_DOUBLE_EQ(GetPolylineSignedOffset(line, {5, 3}), -3.0);
    EXPECT_DOUBLE_EQ(GetPolylineSignedOffset(line, {5, -3}), 3.0);
    // The foot at x = 15 is past the end, which gives 0. A caller cannot tell this from a point
    // lying on the line.
    EXPECT_DOUBLE_EQ(GetPolylineSignedOffset(line, {15, 3}), 0.0);

    CGePolyline triangle;
    FillList(triangle, {{0, 0}, {10, 0}, {10, 10}}, true);
    // Here the closing side from (10, 10) back to (0, 0) does take part, and (2, 4) lies to its
    // right, hence the positive sign.
    EXPECT_NEAR(GetPolylineSignedOffset(triangle, {2, 4}), std::sqrt(2.0), 1e-12);  // the closing side

    CGePolyline corner;
    FillList(corner, {{0, 0}, {10, 0}, {10, 10}});
    CGePoint foot;
    // From (5, 5) there are two feet, (10, 5) and (5, 0). The second point chooses between them:
    // the foot nearer to it is returned.
    EXPECT_TRUE(GetPolylinePerpendicularFoot(corner, {5, 5}, {10, 6}, 0.0, &foot));
    EXPECT_TRUE(Near(foot, {10, 5}));
    EXPECT_TRUE(GetPolylinePerpendicularFoot(corner, {5, 5}, {5, -1}, 0.0, &foot));
    EXPECT_TRUE(Near(foot, {5, 0}));
    // Feet beyond the segments count only within the margin; a point on a
    // segment's line gives no foot there.
    EXPECT_FALSE(GetPolylinePerpendicularFoot(corner, {13, -3}, {0, 0}, 1.0, &foot));
    EXPECT_TRUE(GetPolylinePerpendicularFoot(corner, {13, -3}, {0, 0}, 4.0, &foot));
    EXPECT_FALSE(GetPolylinePerpendicularFoot(line, {5, 0}, {0, 0}, 0.0, &foot));
}

TEST_F(PolyOffset, PartBetweenTwoLengths) {
    CGePolyline list;
    FillList(list, {{0, 0}, {10, 0}, {10, 10}});
    // The part is cut by the lengths stored in the vertices, so they have to be filled in before
    // the call.
    list.GetFirst()->Next()->distance = 10;
    list.GetLast()->distance = 20;
    CGePolyline part;
    EXPECT_TRUE(GetPolylinePart(list, 5, 15, part));
    ExpectPoints(ListPoints(part), {{5, 0}, {10, 0}, {10, 5}});
    // An end that falls on a vertex is not added twice.
    EXPECT_TRUE(GetPolylinePart(list, 0, 10, part));
    ExpectPoints(ListPoints(part), {{0, 0}, {10, 0}});
    // The list is only 20 long. The part still runs to the last vertex, but the result is false; a
    // start beyond the end leaves the part empty.
    EXPECT_FALSE(GetPolylinePart(list, 5, 25, part));
    ExpectPoints(ListPoints(part), {{5, 0}, {10, 0}, {10, 10}});
    EXPECT_FALSE(GetPolylinePart(list, 30, 40, part));
    EXPECT_EQ(part.m_count, 0u);
}

TEST_F(PolyOffset, DivideCutsEqualPieces) {
    CGePolyline line;
    FillList(line, {{0, 0}, {12, 0}});
    CWvList out;
    EXPECT_EQ(DividePolyline(line, 3, out), 3u);
    const auto pieces = Pieces(out);
    ASSERT_EQ(pieces.size(), 3u);
    ExpectPoints(pieces[0], {{0, 0}, {4, 0}});
    ExpectPoints(pieces[1], {{4, 0}, {8, 0}});
    ExpectPoints(pieces[2], {{8, 0}, {12, 0}});

    CGePolyline corner;
    FillList(corner, {{0, 0}, {3, 0}, {3, 3}});
    out.RemoveAll();
    // The cut falls exactly on the corner, and neither piece gets a doubled point there.
    EXPECT_EQ(DividePolyline(corner, 2, out), 2u);
    ExpectPoints(Pieces(out)[0], {{0, 0}, {3, 0}});
    ExpectPoints(Pieces(out)[1], {{3, 0}, {3, 3}});
    out.RemoveAll();
    // Each piece is 6 / 7 long, measured along the list. The fourth runs from about 2.57 to 3.43
    // and so bends round the corner at 3.
    EXPECT_EQ(DividePolyline(corner, 7, out), 7u);
    for (const auto& piece : Pieces(out)) {
        double length = 0.0;
        for (size_t i = 1; i < piece.size(); ++i) length += PointDistance(piece[i - 1], piece[i]);
        EXPECT_NEAR(length, 6.0 / 7.0, 1e-12);
    }

    out.RemoveAll();
    // One piece and 1001 pieces are both outside the accepted range, and nothing is added.
    EXPECT_EQ(DividePolyline(line, 1, out), 0u);
    EXPECT_EQ(DividePolyline(line, 1001, out), 0u);
    CGePolyline point;
    FillList(point, {{1, 1}});
    // With suppression on, the repeated point could be dropped. Switching it off gives a list with
    // two vertices but zero length.
    VertexListSettings().suppressDuplicates = false;
    point.AddVertex({1, 1}, 0, 0.0, nullptr);
    EXPECT_EQ(DividePolyline(point, 5, out), 0u);  // no length to divide
    EXPECT_TRUE(out.IsEmpty());
}

TEST_F(PolyOffset, RunWithinToleranceMeasuresInnerVertices) {
    CGePolyline list;
    FillList(list, {{0, 0}, {5, 0.05}, {10, 0}, {10, 10}});
    const CGeVertex* first = list.GetFirst();
    const CGeVertex* third = first->Next()->Next();
    // The middle vertex is 0.05 away from the chord between the ends, which lies between the two
    // tolerances. Neighbouring vertices have nothing between them and pass even with a tolerance
    // of 0.
    EXPECT_TRUE(IsRunWithinTolerance(first, third, 0.1));
    EXPECT_FALSE(IsRunWithinTolerance(first, third, 0.01));
    EXPECT_TRUE(IsRunWithinTolerance(first, first->Next(), 0.0));
    // The chord now runs to (10, 10), and the vertex at (10, 0) is about 7.07 away from it.
    EXPECT_FALSE(IsRunWithinTolerance(first, list.GetLast(), 1.0));
}

TEST_F(PolyOffset, SplitAtCrossingsCutsTheBowTie) {
    CGePolyline bowTie;
    FillList(bowTie, {{0, 0}, {10, 10}, {10, 0}, {0, 10}}, true);
    CWvList out;
    // The two diagonals cross at (5, 5) and give four halves; the two vertical sides, one of them
    // the closing side, stay whole: 4 + 2 = 6.
    EXPECT_EQ(SplitSegmentsAtCrossings(bowTie, out), 6u);
    int atCentre = 0;
    for (const auto& piece : Pieces(out)) {
        ASSERT_EQ(piece.size(), 2u);
        for (const CGePoint& p : piece) atCentre += Near(p, {5, 5}) ? 1 : 0;
    }
    EXPECT_EQ(atCentre, 4);
    CGePolyline triangle;
    FillList(triangle, {{0, 0}, {10, 0}, {5, 5}}, true);
    EXPECT_EQ(SplitSegmentsAtCrossings(triangle, out), 0u);
}

TEST_F(PolyOffset, CutAtCrossingsKeepsTheRunsBetweenThem) {
    struct Case {
        const char* name;
        std::vector<CGePoint> points;
        bool closed;
        std::vector<std::vector<CGePoint>> runs;
    };
    // In the zigzag the third segment crosses y = 0 at x = 7.5 and the fourth at 2.5, so the first
    // segment meets them in the opposite order to the list. Its cuts must be sorted by their place
    // along it.
    const Case cases[] = {
        {"open eight", {{0, 0}, {10, 10}, {10, 0}, {0, 10}, {-5, 10}}, false,
         {{{0, 0}, {5, 5}}, {{5, 5}, {10, 10}, {10, 0}, {5, 5}}, {{5, 5}, {0, 10}, {-5, 10}}}},
        // The run through the first point of a closed list is one piece.
        {"closed bow tie", {{0, 0}, {10, 10}, {10, 0}, {0, 10}}, true,
         {{{5, 5}, {10, 10}, {10, 0}, {5, 5}}, {{5, 5}, {0, 10}, {0, 0}, {5, 5}}}},
        // Two crossings on one segment come in order along it.
        {"zigzag", {{0, 0}, {10, 0}, {10, 4}, {5, -4}, {0, 4}}, false,
         {{{0, 0}, {2.5, 0}}, {{2.5, 0}, {7.5, 0}}, {{7.5, 0}, {10, 0}, {10, 4}, {7.5, 0}},
          {{7.5, 0}, {5, -4}, {2.5, 0}}, {{2.5, 0}, {0, 4}}}},
        {"square", {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 5}}, true, {}},
    };
    for (const Case& c : cases) {
        CGePolyline list;
        for (const CGePoint& p : c.points) list.AddPoint(p.x, p.y, 0.0);
        list.m_closed = c.closed;
        CWvList out;
        // A list without crossings gives no runs at all, not one run holding the whole list, as
        // the square shows.
        EXPECT_EQ(CutAtCrossings(list, out), c.runs.size()) << c.name;
        const auto runs = Pieces(out);
        // This has to stop the test on a mismatch, because the loop below indexes the expected
        // runs by the same number.
        ASSERT_EQ(runs.size(), c.runs.size()) << c.name;
        for (size_t i = 0; i < runs.size(); ++i) {
            ASSERT_EQ(runs[i].size(), c.runs[i].size()) << c.name << " run " << i;
            for (size_t k = 0; k < runs[i].size(); ++k)
                EXPECT_TRUE(Near(runs[i][k], c.runs[i][k])) << c.name << " run " << i << " point " << k;
        }
    }
}

TEST_F(PolyOffset, ConstantWidthOutlineIsOneQuadPerSegment) {
    SetCentreLine({{0, 0}, {10, 0}});
    PartRecorder sink;
    sink.parts.push_back({{{99, 99}}, 0});  // the outline restarts the parts
    AddConstantWidthOutline(sink, false, 2, nullptr, 0.0);
    ASSERT_EQ(sink.parts.size(), 1u);
    EXPECT_EQ(sink.parts[0].kind, kGeOutlineQuadKind);
    // Half the width goes to each side of the centre line. A quad starts on the right at the first
    // point, crosses to the left, follows it and comes back on the right.
    ExpectPoints(sink.parts[0].points, {{0, -1}, {0, 1}, {10, 1}, {10, -1}});

    SetCentreLine({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    AddConstantWidthOutline(sink, true, 2, nullptr, 0.0);
    ASSERT_EQ(sink.parts.size(), 4u);
    // Corners are mitred: the quad's ends slant from the outer (-1, -1) to the inner (1, 1) and
    // from (9, 1) to (11, -1), so that neighbouring quads can meet without a gap.
    ExpectPoints(sink.parts[0].points, {{-1, -1}, {1, 1}, {9, 1}, {11, -1}}, 1e-12);

    // Thinner than two pixels: the centre line itself.
    AddConstantWidthOutline(sink, true, 2, nullptr, 1.0);
    ASSERT_EQ(sink.parts.size(), 1u);
    // The closed part holds the four centre points once; its kind stands for the closing side, and
    // no repeated first point is added.
    EXPECT_EQ(sink.parts[0].points.size(), 4u);
    EXPECT_EQ(sink.parts[0].kind, kGePartClosed);

    // Parts that do not fit end the outline.
    PartRecorder small(2);
    AddConstantWidthOutline(small, true, 2, nullptr, 0.0);
    // Two of the four quads were stored before the sink refused the third, and they stay there.
    EXPECT_EQ(small.parts.size(), 2u);
}

TEST_F(PolyOffset, VariableWidthOutlineTapersAndCollapses) {
    SetCentreLine({{0, 0}, {10, 0}, {20, 0}});
    // An entry gives the start and end width of the segment after its point: 2 to 4 means 1 either
    // side at x = 0 and 2 at x = 10. The second segment has no width and collapses to an open
    // centre line. The third entry has no segment after it, since the outline is open.
    const CGeSegmentWidth tapered[] = {{2, 4}, {0, 0}, {0, 0}};
    PartRecorder sink;
    AddVariableWidthOutline(sink, false, tapered, 3, nullptr, 0.0);
    ASSERT_EQ(sink.parts.size(), 2u);
    ExpectPoints(sink.parts[0].points, {{0, -1}, {0, 1}, {10, 2}, {10, -2}});
    EXPECT_EQ(sink.parts[1].kind, 0);
    ExpectPoints(sink.parts[1].points, {{10, 0}, {20, 0}});

    // Fewer widths than centre points: only the points with a width count.
    AddVariableWidthOutline(sink, false, tapered, 2, nullptr, 0.0);
    // Two widths leave two centre points, so just the tapered segment is drawn.
    EXPECT_EQ(sink.parts.size(), 1u);
}

}  // namespace
