// Points, segments, rectangles, insertion transforms and point sets.
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/CGeInsXform.h"
#include "geometry/CGeLine.h"
#include "geometry/CGePointSet.h"
#include "geometry/CGePolyline.h"
#include "geometry/CGeRect.h"
#include "geometry/GeAngle.h"

namespace {

constexpr double kEps = 1e-9;

CGeLine Seg(double x1, double y1, double x2, double y2) { return {x1, y1, x2, y2}; }

class PointsSegments : public ::testing::Test {
protected:
    // The sine and cosine cache and the vertex settings are shared state outside the fixture, so
    // they are reset before each test to keep one test's changes from reaching the next.
    void SetUp() override {
        ResetSinCosCache();
        VertexListSettings() = GeVertexSettings{};
    }
};

// The point counts only for cases that hit; misses leave it empty and it is not compared.
struct IntersectCase {
    CGeLine a;
    CGeLine b;
    int mode;
    bool hit;
    CGePoint point;
};

TEST_F(PointsSegments, IntersectSegmentsModesAndTolerances) {
    // In the first group the crossing at x = 3 is at parameter 1.5 of a segment of length 2, so it
    // counts only when the first segment is unlimited. In the slack cases the overshoot is 5e-6,
    // inside 1e-5, and then 2e-5, outside it.
    const IntersectCase cases[] = {
        {Seg(0, 0, 2, 0), Seg(1, -1, 1, 1), kGeBothLimited, true, {1, 0}},
        // The crossing lies beyond the first segment's end.
        {Seg(0, 0, 2, 0), Seg(3, -1, 3, 1), kGeBothLimited, false, {}},
        {Seg(0, 0, 2, 0), Seg(3, -1, 3, 1), kGeOnlyFirstLimited, false, {}},
        {Seg(0, 0, 2, 0), Seg(3, -1, 3, 1), kGeOnlySecondLimited, true, {3, 0}},
        {Seg(0, 0, 2, 0), Seg(3, -1, 3, 1), kGeBothUnlimited, true, {3, 0}},
        // The crossing lies beyond the second segment: only the second limits.
        {Seg(0, 0, 2, 0), Seg(1, 1, 1, 2), kGeOnlySecondLimited, false, {}},
        {Seg(0, 0, 2, 0), Seg(1, 1, 1, 2), kGeOnlyFirstLimited, true, {1, 0}},
        // Parameter slack of 1e-5 beyond the ends.
        {Seg(0, 0, 1, 0), Seg(1.000005, -1, 1.000005, 1), kGeBothLimited, true, {1.000005, 0}},
        {Seg(0, 0, 1, 0), Seg(1.00002, -1, 1.00002, 1), kGeBothLimited, false, {}},
        // Collinear: overlapping gives nothing, touching gives the shared end.
        {Seg(0, 0, 2, 0), Seg(1, 0, 3, 0), kGeBothLimited, false, {}},
        {Seg(0, 0, 1, 0), Seg(1, 0, 2, 0), kGeBothLimited, true, {1, 0}},
        {Seg(0, 0, 1, 0), Seg(0, 0, 1, 0), kGeBothLimited, false, {}},
        {Seg(0, 0, 1, 0), Seg(1, 0, 0, 0), kGeBothUnlimited, false, {}},
        // Parallel apart.
        {Seg(0, 0, 1, 0), Seg(0, 1, 1, 1), kGeBothUnlimited, false, {}},
    };
    for (const IntersectCase& c : cases) {
        // No case expects -99, so a hit that forgot to write its point would show up in the
        // comparison.
        CGePoint out{-99, -99};
        const bool hit = IntersectSegments(c.a, c.b, out, c.mode);
        EXPECT_EQ(hit, c.hit) << c.a.x1 << "," << c.a.y1 << " mode " << c.mode << " b.x1 " << c.b.x1;
        if (hit && c.hit) {
            EXPECT_NEAR(out.x, c.point.x, kEps);
            EXPECT_NEAR(out.y, c.point.y, kEps);
        }
    }
}

TEST_F(PointsSegments, LinesAndRangedIntersection) {
    double t = 0;
    // The result tells three situations apart: 2 for a crossing, 1 for parallel lines that are
    // apart, 0 for the same line. The parameter is a fraction of the first segment: x = 1 of 4
    // gives 0.25.
    EXPECT_EQ(IntersectLinesParam(Seg(0, 0, 4, 0), Seg(1, -1, 1, 1), &t), 2);
    EXPECT_NEAR(t, 0.25, kEps);
    EXPECT_EQ(IntersectLinesParam(Seg(0, 0, 4, 0), Seg(0, 1, 4, 1), &t), 1);
    EXPECT_EQ(IntersectLinesParam(Seg(0, 0, 4, 0), Seg(5, 0, 9, 0), &t), 0);

    CGeSegmentRange range;
    CGePoint out;
    EXPECT_EQ(IntersectSegmentsRanged(Seg(0, 0, 4, 0), Seg(1, -1, 1, 1), &out, range), kGeRangedHit);
    EXPECT_NEAR(out.x, 1, kEps);
    EXPECT_NEAR(range.t, 0.25, kEps);
    // The crossing at x = 6 is past the first segment. In the next call it is at (1, 0), within
    // the first but before the second one starts at y = 1; both give the same code.
    EXPECT_EQ(IntersectSegmentsRanged(Seg(0, 0, 4, 0), Seg(6, -1, 6, 1), &out, range), kGeRangedOutside);
    EXPECT_EQ(IntersectSegmentsRanged(Seg(0, 0, 4, 0), Seg(1, 1, 1, 2), &out, range), kGeRangedOutside);
    EXPECT_EQ(IntersectSegmentsRanged(Seg(0, 0, 4, 0), Seg(0, 1, 4, 1), &out, range), kGeRangedParallel);
    // The hit above left 1 in out.x, so a zero here shows that the point has been overwritten
    // since and does not hold the old crossing.
    EXPECT_EQ(out.x, 0.0);
    // A shared end: a turn is a hit, going straight on too, turning back not.
    EXPECT_EQ(IntersectSegmentsRanged(Seg(0, 0, 4, 0), Seg(4, 0, 4, 3), &out, range), kGeRangedHit);
    EXPECT_EQ(IntersectSegmentsRanged(Seg(0, 0, 4, 0), Seg(4, 0, 8, 0), &out, range), kGeRangedHit);
    EXPECT_EQ(IntersectSegmentsRanged(Seg(0, 0, 4, 0), Seg(4, 0, 2, 0), &out, range), kGeRangedNone);
    // A gap between two pieces of one line gives the same code as doubling back, and not the one
    // for parallel lines.
    EXPECT_EQ(IntersectSegmentsRanged(Seg(0, 0, 4, 0), Seg(5, 0, 8, 0), &out, range), kGeRangedNone);
}

TEST_F(PointsSegments, ClassificationCodes) {
    const CGeLine s = Seg(0, 0, 2, 0);
    const struct {
        CGePoint p;
        int code;
    } cases[] = {{{1, 0}, kGeBetween},   {{3, 0}, kGeBeyondEnd}, {{-1, 0}, kGeBehindStart},
                 {{1, 1}, kGeLeft},      {{1, -1}, kGeRight},   {{0, 0}, kGeAtStart},
                 {{2, 0.00000005}, kGeAtEnd}};
    // The last case is 5e-8 off the line and the side tolerance is zero, yet it counts as the end:
    // end points have a tolerance of their own, and it takes precedence over the side.
    for (const auto& c : cases) EXPECT_EQ(ClassifyPointToSegment(s, c.p, 0.0), c.code) << c.p.x << "," << c.p.y;
    // A side tolerance widens the line.
    EXPECT_EQ(ClassifyPointToSegment(s, {1, 0.1}, 0.5), kGeBetween);

    // The copy command's classification: reversed codes on the line, exact
    // comparisons.
    const CGePoint ref{0, 0};
    // The middle argument is the point being classified, between the reference start and the end.
    // Codes 0 and 1 are left and right, 2 is beyond the end, 3 behind the start and 4 between.
    EXPECT_EQ(ClassifyPointToReference(ref, {1, 1}, {2, 0}), 0);
    EXPECT_EQ(ClassifyPointToReference(ref, {1, -1}, {2, 0}), 1);
    EXPECT_EQ(ClassifyPointToReference(ref, {3, 0}, {2, 0}), 2);
    EXPECT_EQ(ClassifyPointToReference(ref, {-1, 0}, {2, 0}), 3);
    EXPECT_EQ(ClassifyPointToReference(ref, {1, 0}, {2, 0}), 4);
    // The start shares code 4 with the points between, while the end has its own code 6. Code 5
    // stands for start, point and end all coinciding.
    EXPECT_EQ(ClassifyPointToReference(ref, {0, 0}, {2, 0}), 4);
    EXPECT_EQ(ClassifyPointToReference(ref, {2, 0}, {2, 0}), 6);
    EXPECT_EQ(ClassifyPointToReference(ref, {0, 0}, {0, 0}), 5);
}

TEST_F(PointsSegments, DistancesMirrorExtendSplit) {
    // The sign is positive to the right of the segment's direction and negative to the left. A
    // segment without length has no sides, so the plain distance is returned: from (1, 1) to (4,
    // 5) is 5.
    EXPECT_DOUBLE_EQ(Seg(0, 0, 1, 0).SignedDistance({0, -2}), 2.0);
    EXPECT_DOUBLE_EQ(Seg(0, 0, 1, 0).SignedDistance({0, 3}), -3.0);
    EXPECT_DOUBLE_EQ(Seg(1, 1, 1, 1).SignedDistance({4, 5}), 5.0);
    EXPECT_NEAR(DistPointToLine({3, 4}, Seg(0, 0, 10, 0)), 4.0, 1e-6);
    // The distance to the diagonal is 2 / sqrt(2) = sqrt(2).
    EXPECT_NEAR(DistPointToLine({0, 2}, Seg(0, 0, 1, 1)), std::sqrt(2.0), 1e-6);
    EXPECT_DOUBLE_EQ(DistPointToLine({3, 4}, Seg(0, 0, 0, 0)), 5.0);

    CGePoint p{3, 1};
    // Mirroring in the line y = x swaps the coordinates. For the vertical line at x = 2, 3 becomes
    // 2 * 2 - 3 = 1; for the horizontal one at y = 2, 1 becomes 3.
    MirrorPoint(p, Seg(0, 0, 1, 1));
    EXPECT_NEAR(p.x, 1, kEps);
    EXPECT_NEAR(p.y, 3, kEps);
    p = {3, 1};
    MirrorPoint(p, Seg(2, 0, 2, 5));
    EXPECT_DOUBLE_EQ(p.x, 1.0);
    p = {3, 1};
    MirrorPoint(p, Seg(0, 2, 5, 2));
    EXPECT_DOUBLE_EQ(p.y, 3.0);

    CGeLine e = Seg(0, 0, 10, 0);
    // A positive amount lengthens its end and a negative one shortens it: the start moves from 0
    // to -2, the end from 10 to 7.
    e.Extend(2, -3);
    EXPECT_NEAR(e.x1, -2, kEps);
    EXPECT_NEAR(e.x2, 7, kEps);

    CGeLine first;
    CGeLine second;
    // The point is 0.0005 off the segment and still accepted, and the parts of length 4 and 6 both
    // exceed the minimum of 1. At 0.01 off, as below, the split is refused.
    ASSERT_TRUE(Seg(0, 0, 10, 0).SplitAt({4, 0.0005}, 1.0, first, second));
    EXPECT_DOUBLE_EQ(first.x2, 4.0);
    EXPECT_DOUBLE_EQ(second.x1, 4.0);
    EXPECT_FALSE(Seg(0, 0, 10, 0).SplitAt({0.0005, 0}, 0.0, first, second));  // at the start
    EXPECT_FALSE(Seg(0, 0, 10, 0).SplitAt({4, 0.01}, 0.0, first, second));    // off the segment
    EXPECT_FALSE(Seg(0, 0, 10, 0).SplitAt({12, 0}, 0.0, first, second));      // beyond the end
    EXPECT_FALSE(Seg(0, 0, 10, 0).SplitAt({1, 0}, 2.0, first, second));       // a part too short
}

TEST_F(PointsSegments, ChainSegmentsGrowsBothEndsAndCloses) {
    // Pieces of a square, out of order and partly reversed, plus one stray.
    CWvList segments;
    segments.Add(new CItemLine(Seg(10, 0, 10, 10)));
    segments.Add(new CItemLine(Seg(50, 50, 60, 60)));
    segments.Add(new CItemLine(Seg(0, 10, 10, 10)));
    segments.Add(new CItemLine(Seg(0, 0, 10, 0)));
    // The ends of this side miss their neighbours by 0.0001, which the joining tolerance of 0.001
    // bridges.
    segments.Add(new CItemLine(Seg(0, 10.0001, 0, 0.0001)));
    CGePolyline chain;
    uint64_t count = 0;
    // Segments that join the chain are taken out of the list, so repeated calls pick up the
    // remaining chains. The result is true only when the chain closes.
    EXPECT_TRUE(ChainSegments(segments, chain, 0.001, count));
    EXPECT_EQ(segments.GetCount(), 1);  // the stray is left for another chain
    // The count still includes the point that returned to the start, so for a closed chain it is
    // one more than the vertices kept.
    EXPECT_EQ(count, 5u);
    EXPECT_TRUE(chain.m_closed);
    EXPECT_EQ(chain.m_count, 4u);  // the point that met the start again is dropped

    CGePolyline stray;
    EXPECT_FALSE(ChainSegments(segments, stray, 0.001, count));
    EXPECT_EQ(count, 2u);
    EXPECT_FALSE(stray.m_closed);

    // An open chain grown from its middle segment in both directions.
    segments.Add(new CItemLine(Seg(1, 0, 2, 0)));
    segments.Add(new CItemLine(Seg(0, 0, 1, 0)));
    segments.Add(new CItemLine(Seg(3, 0, 2, 0)));
    CGePolyline line;
    EXPECT_FALSE(ChainSegments(segments, line, 1e-6, count));
    ASSERT_EQ(line.m_count, 4u);
    // The finished chain runs from x = 3 down to 0, against the direction of the middle segment,
    // so callers cannot rely on a piece's original direction.
    EXPECT_EQ(line.GetFirst()->x, 3.0);
    EXPECT_EQ(line.GetLast()->x, 0.0);
}

TEST_F(PointsSegments, RotateSegmentsAndSortByValue) {
    CWvList segments;
    segments.Add(new CItemLine(Seg(1, 0, 2, 0)));
    // The turn is counter-clockwise about the origin: (1, 0) goes to (0, 1) and (2, 0) to (0, 2).
    RotateSegments(segments, kGeHalfPi);
    const CGeLine& l = static_cast<CItemLine*>(segments.GetHead())->m_line;
    EXPECT_NEAR(l.x1, 0, kEps);
    EXPECT_NEAR(l.y1, 1, kEps);
    EXPECT_NEAR(l.y2, 2, kEps);

    CGePolyline list;
    for (double v : {3.0, 1.0, 2.0, 1.0}) list.AddPoint(v * 10, 0, v);
    // This is the first of the two vertices with value 1. Finding the same address at the head
    // afterwards shows that sorting moves the vertices themselves and does not swap their
    // contents, so pointers to them stay valid.
    CGeVertex* firstOne = list.GetFirst()->Next();
    list.Sort(CompareVertexValue);
    const double expected[] = {1, 1, 2, 3};
    int i = 0;
    for (CGeVertex* v = list.GetFirst(); v; v = v->Next()) EXPECT_EQ(v->value, expected[i++]);
    EXPECT_EQ(list.GetFirst(), firstOne);  // equal values keep their order
}

TEST_F(PointsSegments, RectangleTests) {
    CGeRect r;
    r.SetFromCorners(10, 0, 0, 10);
    EXPECT_EQ(r.xmin, 0);
    EXPECT_EQ(r.ymax, 10);
    EXPECT_FALSE(CGeRect{}.IsNonZero());
    // A rectangle without width still counts as non-zero; one coordinate other than zero is enough
    // here.
    EXPECT_TRUE((CGeRect{0, 0, 0, 1}).IsNonZero());
    EXPECT_TRUE(r.Overlaps({10, 10, 20, 20}));  // touching
    EXPECT_FALSE(r.Overlaps({10.1, 0, 20, 20}));
    // Nearness is judged per axis and includes the limit: the offsets are exactly 0.5 each,
    // although the straight distance is about 0.71.
    EXPECT_TRUE(IsPointNear({1, 1}, {1.5, 0.5}, 0.5));
    EXPECT_FALSE(IsPointNear({1, 1}, {1.6, 1}, 0.5));

    // The corner case needs more than comparing extents: the segment from (9, 12) to (12, 9)
    // overlaps the rectangle's extents, but it follows x + y = 21 while the corner has a sum of
    // 20.
    const struct {
        CGeLine s;
        bool hit;
    } cases[] = {
        {Seg(1, 1, 2, 2), false},      // oblique, inside: meets no edge
        {Seg(1, 1, 2, 1), true},       // horizontal inside counts
        {Seg(5, 2, 5, 3), true},       // vertical inside counts
        {Seg(-5, 5, 5, 6), true},      // crosses the left edge
        {Seg(-5, -5, 20, 30), true},   // crosses through
        {Seg(9, 12, 12, 9), false},    // passes outside the corner
        {Seg(10, 10, 12, 14), true},   // touches a corner
        {Seg(-1, 11, 11, 11), false},  // horizontal above
        {Seg(11, -1, 11, 11), false},  // vertical right of it
    };
    for (const auto& c : cases) EXPECT_EQ(r.IntersectsSegment(c.s), c.hit) << c.s.x1 << "," << c.s.y1;

    CGePolyline around;
    // The open path goes up at x = -2, across at y = 20 and down at x = 12, clear of the
    // rectangle. Closing it adds a segment at y = 5 from x = 12 to -2.
    around.AddPoint(-2, 5, 0);
    around.AddPoint(-2, 20, 0);
    around.AddPoint(12, 20, 0);
    around.AddPoint(12, 5, 0);
    EXPECT_FALSE(r.IntersectsPolyline(around));
    around.m_closed = true;  // the closing segment runs through the rectangle
    EXPECT_TRUE(r.IntersectsPolyline(around));

    CGeRect s{0, 0, 4, 2};
    // A factor of 0 leaves the rectangle as it was. A factor of 0.5 works about the centre (2, 1),
    // so x becomes 1 to 3 and y starts at 0.5.
    s.Scale(0);
    EXPECT_EQ(s.xmax, 4);
    s.Scale(0.5);
    EXPECT_DOUBLE_EQ(s.xmin, 1.0);
    EXPECT_DOUBLE_EQ(s.xmax, 3.0);
    EXPECT_DOUBLE_EQ(s.ymin, 0.5);

    CGePolyline rectList;
    rectList.SetRect({1, 2, 3, 4});
    ASSERT_EQ(rectList.m_count, 4u);
    EXPECT_TRUE(rectList.m_closed);
    // The second vertex is already at the upper y and the last one at the right x, which fixes the
    // order in which the corners are listed.
    EXPECT_EQ(rectList.GetFirst()->Next()->y, 4);
    EXPECT_EQ(rectList.GetLast()->x, 3);
}

TEST_F(PointsSegments, InsertionTransformChain) {
    // Inner level: base (1, 1), scale 2 x 3, turned 90 degrees, inserted at
    // (10, 0); outer level: shifted by (0, 100).
    CGeInsXform outer;
    outer.insertion = {0, 100};
    CGeInsXform inner;
    inner.base = {1, 1};
    inner.insertion = {10, 0};
    inner.sx = 2;
    inner.sy = 3;
    inner.cosA = 0;
    inner.sinA = 1;
    inner.outer = &outer;
    CGePoint p{2, 2};
    // Inner level first: (2, 2) minus the base is (1, 1), scaled (2, 3), turned (-3, 2), inserted
    // (7, 2). The outer level then adds 100 to y, giving (7, 102).
    ApplyInsXform(p, &inner);
    EXPECT_DOUBLE_EQ(p.x, 10 - 3);
    EXPECT_DOUBLE_EQ(p.y, 100 + 2);
    CGePoint q{2, 2};
    // A null transform is the end of a chain and leaves the point alone.
    ApplyInsXform(q, nullptr);
    EXPECT_EQ(q.x, 2);

    CGeRect box;
    // Corner (1, 1) is the base and lands on (10, 100); corner (3, 2) becomes (2, 1), (4, 3), (-3,
    // 4) and lands on (7, 104). The turn swaps which corner has the smaller x, so the extents must
    // be sorted again.
    CGeRect{1, 1, 3, 2}.GetTransformedExtents(&inner, box);
    EXPECT_DOUBLE_EQ(box.xmin, 7);
    EXPECT_DOUBLE_EQ(box.xmax, 10);
    EXPECT_DOUBLE_EQ(box.ymin, 100);
    EXPECT_DOUBLE_EQ(box.ymax, 104);
}

TEST_F(PointsSegments, PointSetGrid) {
    CGePointSet set;
    set.AddPoint({0, 0});
    set.AddPointXYZ(10, 2.5, 0);
    set.UpdateExtents();
    EXPECT_EQ(set.m_pointCount, 2u);
    EXPECT_FALSE(set.BuildGrid(1.0));  // 2.5 rows are too few
    EXPECT_FALSE(set.BuildGrid(0.0));

    set.Clear();
    EXPECT_EQ(set.m_pointCount, 0u);
    EXPECT_EQ(set.m_extents.xmax, 10);  // the extents survive Clear
    set.AddPointXYZ(0, 0, 7);
    set.AddPointXYZ(10, 10, 8);
    set.AddPointXYZ(5.8, 5.8, 3);   // cell (2, 2), inside its centre half
    set.AddPointXYZ(6.4, 6.4, 4);   // nearer that cell's centre
    set.AddPointXYZ(4.5, 4.5, 9);   // cell (1, 1), outside its centre half
    set.UpdateExtents();
    // Extents of 10 need four cells of 3, which is 12; the extra 2 is split between both sides, so
    // the grid runs from -1 to 11. Cell (2, 2) covers 5 to 8 with its centre half from 5.75 to
    // 7.25.
    ASSERT_TRUE(set.BuildGrid(3.0));
    EXPECT_EQ(set.m_columns, 4u);
    EXPECT_EQ(set.m_rows, 4u);
    EXPECT_EQ(set.m_cellCount, 16u);
    EXPECT_DOUBLE_EQ(set.m_grid.xmin, -1.0);
    EXPECT_DOUBLE_EQ(set.m_grid.ymax, 11.0);

    const CGePointCell* centre = set.GetCell(2, 2);
    ASSERT_NE(centre, nullptr);
    EXPECT_EQ(centre->pointCount, 2u);
    EXPECT_DOUBLE_EQ(centre->centre.x, 6.5);
    // Both points lie in the centre half. The one at 6.4 is 0.1 per axis from the centre at 6.5,
    // the one at 5.8 is 0.7, so the nearer one's value 4 wins over 3.
    EXPECT_EQ(centre->value, 4);
    // Cell (1, 1) covers 2 to 5 and its centre half ends at 4.25, so the point at 4.5 is counted
    // but gives the cell no value.
    EXPECT_EQ(set.GetCell(1, 1)->pointCount, 1u);
    EXPECT_EQ(set.GetCell(1, 1)->value, 0);
    EXPECT_EQ(set.GetCell(3, 3)->pointCount, 1u);  // the extents' top-right corner
    EXPECT_EQ(set.GetCell(3, 3)->value, 8);
    // The cells with a value are (0, 0), (2, 2) and (3, 3).
    EXPECT_EQ(set.m_valuedCells, 3u);

    // A failed build keeps the old grid.
    EXPECT_FALSE(set.BuildGrid(-1));
    EXPECT_EQ(set.m_cellCount, 16u);
    // A grid far too fine for its extents is refused rather than allocated.
    set.AddPointXYZ(1e9, 10, 0);
    set.UpdateExtents();
    // A width of 1e9 at 0.1 would need about 1e10 columns by 100 rows.
    EXPECT_FALSE(set.BuildGrid(0.1));
}

}  // namespace
