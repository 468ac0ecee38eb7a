// Polyline queries and end-vertex edits, and the kind-101 explode.
#include <cmath>
#include <vector>

#include "BasicTestSupport.h"
#include "entities/basic/DrDbLine.h"
#include "entities/basic/DrDbPolyline.h"
#include "entities/curves/DrDbArc.h"
#include "geometry/CGePolyline.h"

namespace {

// Checks geometric questions put to a polyline, edits of its ends, Bezier handles, perpendicular
// snaps and the break-up of rounded corners into lines and arcs. NewPline adds a regenerated
// polyline to the fixture's block. Made then walks the block's entity list behind a given entity
// to collect the pieces an explode appended. Tests that write a vertex's arc field directly call
// Regen before they query the shape. The preview test also reads the rubber band, which belongs to
// the block and not to the polyline.
struct PolylineQueryTest : BasicFixture {
    DrDbPolyline* NewPline(std::initializer_list<CGePoint> pts, bool closed = false, int32_t kind = 0) {
        auto* pl = static_cast<DrDbPolyline*>(block.AddEntity(new DrDbPolyline(&block, 0)));
        if (kind) pl->SetFitType(kind);
        for (const CGePoint& p : pts) pl->AddVertex(p, 0, 0, 0);
        pl->SetClosed(closed);
        pl->Regen();
        return pl;
    }
    // Collects the entities of type T that follow the given one, which is itself left out. This
    // relies on an explode adding its pieces behind the entity passed in.
    template <class T>
    std::vector<T*> Made(DrDbEntity* after) {
        std::vector<T*> out;
        for (DrDbEntity* e = after->Next(); e; e = e->Next())
            if (auto* t = dynamic_cast<T*>(e)) out.push_back(t);
        return out;
    }
};

TEST_F(PolylineQueryTest, RoundedCornersExplodeIntoLinesAndArcs) {
    drawing.Settings().explodeBulgePolylines = 1;
    // An open L with a radius-2 corner: line, arc, line.
    DrDbPolyline* open = NewPline({{0, 0}, {10, 0}, {10, 10}}, false, kPlineFitRound);
    // For the rounded kind the arc field is the corner radius. It is written directly here, so
    // Regen follows.
    open->GetVertex(1)->arc = 2.0;
    open->Regen();
    ASSERT_TRUE(open->Explode());
    auto lines = Made<DrDbLine>(open);
    auto arcs = Made<DrDbArc>(open);
    ASSERT_EQ(lines.size(), 2u);
    ASSERT_EQ(arcs.size(), 1u);
    // At a right angle the rounding takes its radius off both sides: the first line ends at (8,0),
    // the second starts at (10,2), and the arc's centre is (8,2).
    EXPECT_NEAR(lines[0]->x2, 8.0, 1e-9);
    EXPECT_NEAR(lines[1]->y1, 2.0, 1e-9);
    EXPECT_NEAR(arcs[0]->radius, 2.0, 1e-9);
    EXPECT_NEAR(arcs[0]->cx, 8.0, 1e-9);
    EXPECT_NEAR(arcs[0]->cy, 2.0, 1e-9);

    // A closed square with two rounded corners: four lines and two arcs; with
    // the chamfer flag the corners become lines.
    DrDbEntity* before = block.GetLastEntity();
    DrDbPolyline* square = NewPline({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true, kPlineFitRound);
    square->GetVertex(0)->arc = 1.0;
    square->GetVertex(2)->arc = 1.0;
    square->Regen();
    ASSERT_TRUE(square->Explode());
    // Counting from the square leaves out the pieces of the L, which stand before it in the block.
    EXPECT_EQ(Made<DrDbLine>(square).size(), 4u);
    EXPECT_EQ(Made<DrDbArc>(square).size(), 2u);
    // The square is exploded twice, so the second count starts behind the last piece of the first.
    // Four sides and two chamfers then make six lines.
    DrDbEntity* mark = block.GetLastEntity();
    square->SetChamfer(true);
    ASSERT_TRUE(square->Explode());
    EXPECT_EQ(Made<DrDbLine>(mark).size(), 6u);
    EXPECT_EQ(Made<DrDbArc>(mark).size(), 0u);
    (void)before;
}

TEST_F(PolylineQueryTest, DistancesOppositePointsAndFilletLimits) {
    DrDbPolyline* square = NewPline({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
    CGePoint nearest;
    double along = 0.0;
    EXPECT_NEAR(square->GetDistanceTo({5, -3}, &nearest, &along), 3.0, 1e-9);
    EXPECT_NEAR(nearest.x, 5.0, 1e-9);
    EXPECT_NEAR(along, 5.0, 1e-9);
    // The point lies 2 to the right of the second side, level with its middle: 10 for the bottom
    // edge plus 5 gives 15 along. The nearest point may be left out by passing null.
    EXPECT_NEAR(square->GetDistanceTo({12, 5}, nullptr, &along), 2.0, 1e-9);
    EXPECT_NEAR(along, 15.0, 1e-9);

    // Across the square from the middle of its bottom edge, whichever way it
    // runs.
    CGePoint across, start;
    // The first number is the distance along the outline and the second the reach. A reach of 0
    // sets no limit, so the side 10 away is found, whereas a reach of 5 below fails.
    ASSERT_TRUE(square->GetOppositePoint(5.0, 0.0, across, start));
    EXPECT_NEAR(start.x, 5.0, 1e-9);
    EXPECT_NEAR(across.x, 5.0, 1e-9);
    EXPECT_NEAR(across.y, 10.0, 1e-9);
    square->Reverse();
    square->Regen();
    ASSERT_TRUE(square->GetOppositePoint(5.0, 0.0, across, start));
    // Distance 5 need not fall on the bottom edge after reversing, so the test compares the gap
    // between the two points instead of their coordinates.
    EXPECT_NEAR(std::hypot(across.x - start.x, across.y - start.y), 10.0, 1e-9);
    EXPECT_FALSE(square->GetOppositePoint(5.0, 5.0, across, start));  // reach too short
    EXPECT_FALSE(square->GetOppositePoint(-1.0, 0.0, across, start));

    DrDbPolyline* corner = NewPline({{0, 0}, {10, 0}, {10, 4}});
    double r = 0.0;
    ASSERT_TRUE(corner->GetMaxFilletRadius(corner->GetVertex(1), r));
    EXPECT_GT(r, 0.0);
    // At a right angle a fillet uses up its own radius on both sides, so the shorter side of 4
    // limits it.
    EXPECT_LE(r, 4.0);
    // The first vertex of an open polyline has one side and so no corner to fillet. Three points
    // in a line, below, have no corner either.
    EXPECT_FALSE(corner->GetMaxFilletRadius(corner->GetVertex(0), r));
    DrDbPolyline* straight = NewPline({{0, 0}, {5, 0}, {10, 0}});
    EXPECT_FALSE(straight->GetMaxFilletRadius(straight->GetVertex(1), r));
}

TEST_F(PolylineQueryTest, FindSegmentByTheSquareAroundAPoint) {
    DrDbPolyline* pl = NewPline({{0, 0}, {10, 0}, {10, 10}});
    pl->GetVertex(1)->arc = 1.0;  // a half circle bulging to the right of (10,0)-(10,10)
    pl->Regen();
    DrVertex* v = nullptr;
    // The segment found is reported through its start vertex.
    ASSERT_TRUE(pl->FindSegment({5, 0.1}, 0.5, v));
    EXPECT_EQ(v, pl->GetVertex(0));
    // The half circle has its centre at (10,5) and radius 5, so it passes through (15,5).
    ASSERT_TRUE(pl->FindSegment({15, 5}, 0.5, v));  // on the arc, far from its chord
    EXPECT_EQ(v, pl->GetVertex(1));
    EXPECT_FALSE(pl->FindSegment({10, 5}, 0.5, v));  // the chord is not drawn
    EXPECT_FALSE(pl->FindSegment({50, 50}, 1.0, v));

    DrDbPolyline* spline = NewPline({{0, 0}, {10, 0}, {20, 0}, {30, 0}}, false, kPlineFitCubic);
    // The control points lie evenly on a straight line, so x = 25 belongs to the stretch that
    // starts at vertex 2.
    ASSERT_TRUE(spline->FindSegment({25, 0}, 0.5, v));
    EXPECT_EQ(v, spline->GetVertex(2));
}

TEST_F(PolylineQueryTest, PointListsAndEndVertexEdits) {
    CGePolyline list;
    list.AddPoint(0, 0, 0);
    list.AddPoint(5, 0, 0);
    list.AddPoint(5, 5, 0);
    list.m_closed = true;
    DrDbPolyline* pl = NewPline({{1, 1}});
    ASSERT_TRUE(pl->SetFromPointList(list));
    EXPECT_EQ(pl->GetVertexCount(), 3u);
    EXPECT_TRUE(pl->IsClosed());
    CGePolyline empty;
    // An empty list is refused before the old vertices are touched: the three from the first list
    // remain.
    EXPECT_FALSE(pl->SetFromPointList(empty));
    EXPECT_EQ(pl->GetVertexCount(), 3u);
    // Appending keeps the existing vertices and returns how many points were added, so 3 and 3
    // give 6.
    EXPECT_EQ(pl->AppendPoints(list), 3);
    EXPECT_EQ(pl->GetVertexCount(), 6u);

    DrDbPolyline* two = NewPline({{0, 0}, {4, 0}}, true);
    // A single vertex cannot form a closed outline, so removing the second one also opens the
    // polyline. The last remaining vertex cannot be removed.
    ASSERT_TRUE(two->DeleteLastVertex());
    EXPECT_EQ(two->GetVertexCount(), 1u);
    EXPECT_FALSE(two->IsClosed());
    EXPECT_FALSE(two->DeleteLastVertex());

    DrDbPolyline* line = NewPline({{0, 0}, {10, 0}});
    // The flag chooses the end: true moves the last vertex, false the first.
    line->SetEndVertexPoint(true, {12, 1});
    EXPECT_DOUBLE_EQ(line->GetLastVertex()->x, 12.0);
    line->SetEndVertexPoint(false, {-1, 0});
    EXPECT_DOUBLE_EQ(line->GetFirstVertex()->x, -1.0);
    // (20, 3) lies nearer to the line of the end segment than (15, -0.5)? No:
    // the second point is nearer.
    DrDbPolyline* flat = NewPline({{0, 0}, {10, 0}});
    // The end segment lies on y = 0, so the candidates are 3 and 0.5 away from its line.
    flat->MoveEndToNearer(true, {20, 3}, {15, -0.5});
    EXPECT_DOUBLE_EQ(flat->GetLastVertex()->x, 15.0);
}

TEST_F(PolylineQueryTest, BezierHandlesJoinControlPointsToTheirAnchors) {
    DrDbPolyline* bz = NewPline({{0, 0}, {1, 2}, {3, 2}, {4, 0}, {5, -2}, {7, -2}}, true, kPlineFitBezier);
    CGeLine h;
    // Anchors sit at indices 0 and 3, with two control points after each. Index 1 belongs to the
    // anchor before it and index 2 to the one after. The handle's ends follow vertex order, so the
    // anchor comes first for index 1 and second for index 2.
    EXPECT_FALSE(bz->GetBezierHandle(0, h));
    EXPECT_FALSE(bz->GetBezierHandle(3, h));
    ASSERT_TRUE(bz->GetBezierHandle(1, h));
    EXPECT_DOUBLE_EQ(h.x1, 0.0);
    EXPECT_DOUBLE_EQ(h.x2, 1.0);
    ASSERT_TRUE(bz->GetBezierHandle(2, h));
    EXPECT_DOUBLE_EQ(h.x1, 3.0);
    EXPECT_DOUBLE_EQ(h.x2, 4.0);
    ASSERT_TRUE(bz->GetBezierHandle(5, h));  // closed: to the first vertex
    EXPECT_DOUBLE_EQ(h.x2, 0.0);
    EXPECT_FALSE(bz->GetBezierHandle(6, h));
    DrDbPolyline* plain = NewPline({{0, 0}, {1, 1}});
    EXPECT_FALSE(plain->GetBezierHandle(1, h));
}

TEST_F(PolylineQueryTest, DraggedControlPointsShowTheirHandleInPreviews) {
    DrDbPolyline* bz = NewPline({{0, 0}, {1, 2}, {3, 2}, {4, 0}}, false, kPlineFitBezier);
    DrDbBlock::RubberBand& band = block.GetRubberBand();
    ASSERT_TRUE(bz->MoveGrip(1, {1, 3}, 0));  // a final drag shows nothing
    EXPECT_FALSE(band.shown);
    // Suppressed events mark a drag as a preview, and a preview is what fills the block's rubber
    // band.
    block.SetEventsSuppressed(true);
    ASSERT_TRUE(bz->MoveGrip(1, {1, 4}, 0));
    EXPECT_TRUE(band.shown);
    EXPECT_DOUBLE_EQ(band.from.x, 0.0);
    EXPECT_DOUBLE_EQ(band.to.y, 4.0);
    ASSERT_TRUE(bz->MoveGrip(2, {3, 5}, 0));
    EXPECT_DOUBLE_EQ(band.from.x, 4.0);  // the anchor after a second control point
    EXPECT_DOUBLE_EQ(band.to.y, 5.0);
    // The flag is still set from the previous drag and is cleared by hand, so that the anchor's
    // drag can be seen to leave it alone.
    band.shown = false;
    ASSERT_TRUE(bz->MoveGrip(3, {5, 0}, 0));  // an anchor has no handle
    EXPECT_FALSE(band.shown);
    block.SetEventsSuppressed(false);
}

TEST_F(PolylineQueryTest, PerpendicularSnapsOnArcsAndCurves) {
    // A half circle of radius 5 about (5, 0) bulging below (0,0)-(10,0).
    DrDbPolyline* arc = NewPline({{0, 0}, {10, 0}});
    arc->GetFirstVertex()->arc = 1.0;
    arc->Regen();
    DrSnapRequest q;
    q.modes = kSnapPerpendicular;
    q.hasBase = true;
    q.base = {5, -20};
    // The cursor has to be near the foot, not near the base: it is about 0.22 from (5,-5), within
    // the aperture of 0.5.
    q.cursor = {5.2, -5.1};
    q.aperture = 0.5;
    ASSERT_TRUE(arc->GetSnap(q));
    EXPECT_EQ(q.resultMode, kSnapPerpendicular);
    EXPECT_NEAR(q.resultPoint.x, 5.0, 1e-9);
    EXPECT_NEAR(q.resultPoint.y, -5.0, 1e-9);
    // From a point inside the circle the point towards it is off the sweep:
    // the opposite point of the circle answers.
    q.base = {5, 3};
    ASSERT_TRUE(arc->GetSnap(q));
    EXPECT_NEAR(q.resultPoint.y, -5.0, 1e-9);
    q.cursor = {40, 40};
    EXPECT_FALSE(arc->GetSnap(q));

    // A cubic spline along the x axis: the foot straight below the base.
    DrDbPolyline* spline = NewPline({{0, 0}, {10, 0}, {20, 0}, {30, 0}}, false, kPlineFitCubic);
    DrSnapRequest s;
    s.modes = kSnapPerpendicular;
    s.hasBase = true;
    s.base = {14, 8};
    s.cursor = {14.2, 0.3};
    s.aperture = 1.0;
    ASSERT_TRUE(spline->GetSnap(s));
    EXPECT_NEAR(s.resultPoint.x, 14.0, 1e-6);
    EXPECT_NEAR(s.resultPoint.y, 0.0, 1e-6);
    // The foot stays at (14,0), now 11 away from the cursor, so there is no snap although the
    // cursor lies on the curve.
    s.cursor = {25, 0};
    EXPECT_FALSE(spline->GetSnap(s));
}

}  // namespace
