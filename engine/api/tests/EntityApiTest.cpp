// The exported entity functions: transforms and their refusals, split,
// break, extend, offset and explode, the draw order, grips, copying common
// properties across drawings, extended data, measuring along entities, the
// intersection list and the exported-geometry list.
#include <cmath>
#include <memory>
#include <vector>

#include "CreateTestSupport.h"
#include "api/entity/EntityApiState.h"
#include "api/window/WindowProps.h"
#include "database/styles/DrDbFilling.h"
#include "database/styles/DrDbLinetype.h"
#include "database/styles/DrDbLinetypeTable.h"
#include "database/tables/DrDbBlockTable.h"
#include "database/tables/DrDbLayer.h"
#include "database/tables/DrDbLayerTable.h"
#include "database/tables/DrDbSymbolTable.h"
#include "database/tables/DrTableType.h"
#include "edit/intersect/EntityIntersect.h"
#include "edit/join/PolylineOffset.h"
#include "entities/basic/DrDbLine.h"
#include "entities/basic/DrDbPolyline.h"
#include "entities/create/DrBlockCreate.h"
#include "entities/curves/DrDbCircle.h"
#include "entities/shapes/DrDbRect.h"
#include "entities/shapes/DrDbShape.h"
#include "geometry/GeAngle.h"

namespace {

constexpr double kTol = 1e-9;

// Fixture for the entity functions. The grip scale, the intersection list and the export list are
// shared state outside the drawing, so they are reset both before and after each test; otherwise
// one test could read the points or the scale left by another.
class EntityApi : public CreateApiTest {
protected:
    void SetUp() override {
        CreateApiTest::SetUp();
        // The intersector and the polyline offset are plugged in by registration, so this comes
        // before any entity function is called.
        RegisterEditIntersector();
        RegisterPolylineOffset();
        Reset();
    }
    void TearDown() override {
        Reset();
        CreateApiTest::TearDown();
    }
    static void Reset() {
        ApiGripWindowScale() = 0.0;
        IntersectionList().Clear();
        ClearExportList();
    }
    DrDbLine* Line(double x1, double y1, double x2, double y2) {
        return static_cast<DrDbLine*>(drBlockAddLine(model, x1, y1, x2, y2));
    }
    // Lists the block from bottom to top by following the links. Erased entities stay linked and
    // are listed too, which the split test relies on.
    std::vector<DrDbEntity*> Order() {
        std::vector<DrDbEntity*> out;
        for (DrDbEntity* e = model->GetFirstEntity(); e; e = e->Next()) out.push_back(e);
        return out;
    }
    // The vertices are added with null handles, before any polyline exists, and the following
    // drBlockAddPolyline takes them up. Nothing else may add vertices in between.
    DrHandle Polyline(std::vector<CGePoint> points, bool closed = false) {
        for (const CGePoint& p : points) drPlineAddVer(nullptr, nullptr, p.x, p.y);
        return drBlockAddPolyline(model, 0, closed ? 1 : 0, 0);
    }
};

TEST_F(EntityApi, TransformsCheckTheHandleAndRefuseDegenerateAlignment) {
    DrDbLine* l = Line(0, 0, 2, 0);
    // The line is followed through the chain: the move gives (1, 1)-(3, 1), the quarter turn about
    // (1, 1) gives (1, 1)-(1, 3), doubling about the same point gives (1, 1)-(1, 5), and the
    // mirror in the y axis gives (-1, 1)-(-1, 5).
    EXPECT_EQ(drEntMove(l, 1, 1), 1);
    EXPECT_EQ(drEntRotate(l, 1, 1, kGePi / 2), 1);
    EXPECT_NEAR(l->x2, 1.0, kTol);
    EXPECT_NEAR(l->y2, 3.0, kTol);
    EXPECT_EQ(drEntScale(l, 1, 1, 2), 1);
    EXPECT_NEAR(l->y2, 5.0, kTol);
    EXPECT_EQ(drEntMirror(l, 0, 0, 0, 1), 1);
    EXPECT_NEAR(l->x2, -1.0, kTol);
    // Each transform regenerates: the extents are those of (-1, 1)-(-1, 5).
    EXPECT_NEAR(l->GetExtents().xmin, -1.0, kTol);
    EXPECT_NEAR(l->GetExtents().ymin, 1.0, kTol);
    EXPECT_NEAR(l->GetExtents().ymax, 5.0, kTol);
    EXPECT_EQ(drEntAlign(l, 4, 0, 10), 1);  // bottom to y 10
    EXPECT_NEAR(l->y1, 10.0, kTol);
    // The line now spans y 10 to 14, so its top goes to 0 by a shift of -14 and its bottom ends at
    // -4. Extents left from before the first alignment would give another shift.
    EXPECT_EQ(drEntAlign(l, 2, 0, 0), 1);  // then its top to y 0, measured anew
    EXPECT_NEAR(l->y2, 0.0, kTol);
    EXPECT_NEAR(l->GetExtents().ymin, -4.0, kTol);
    EXPECT_EQ(drEntAlign(l, 8, 0, 0), 0);
    DrHandle point = drBlockAddPoint(model, 3, 3);
    EXPECT_EQ(drEntAlign(point, 1, 0, 0), 0);  // extents without size
    EXPECT_EQ(drGetErrorCode(), 0);
    // A block is not an entity, so this is a handle error with code 1, while the refused
    // alignments above leave the code at 0.
    EXPECT_EQ(drEntMove(model, 1, 1), 0);
    EXPECT_EQ(drGetErrorCode(), 1);
}

TEST_F(EntityApi, ShapeTransformChainMovesLinesPolylinesArcsAndItsPoints) {
    DrDbShape* shape = NewShape(model);
    ASSERT_NE(shape, nullptr);
    DrDbLine* source = Line(0, 0, 1, 0);
    // The shape holds copies, so the source line stays as it is and serves below as an entity of
    // another kind.
    shape->AddEntityCopy(source);
    DrDbPolyline* pline = static_cast<DrDbPolyline*>(Polyline({{0, 0}, {0, 1}}));
    shape->AddEntityCopy(pline);
    shape->InitBasePoint();
    const CGePoint base = shape->GetBasePoint();
    // Translate by (10, 0) after a scale by 2: the last matrix acts first.
    const double chain[] = {1, 0, 10, 0, 1, 0, 2, 0, 0, 0, 2, 0};
    // Each matrix is two rows of three: x' = ax + by + c, y' = dx + ey + f. The line's end x goes
    // 1, 2, 12; in the opposite order it would be (1 + 10) * 2 = 22. The polyline's last vertex
    // (0, 1) becomes (0, 2) and then (10, 2).
    EXPECT_EQ(drEntTransform(shape, chain, 2), 1);
    // Members keep the order in which they were added: the line first, then the polyline.
    auto* line = static_cast<DrDbLine*>(shape->GetMembers().GetHead());
    EXPECT_NEAR(line->x2, 12.0, kTol);
    auto* member = static_cast<DrDbPolyline*>(line->Next());
    EXPECT_NEAR(member->GetLastVertex()->y, 2.0, kTol);
    EXPECT_NEAR(member->GetLastVertex()->x, 10.0, kTol);
    EXPECT_NEAR(shape->GetBasePoint().x, 2 * base.x + 10, kTol);
    // Other kinds and empty chains change nothing and still give 1.
    EXPECT_EQ(drEntTransform(source, chain, 2), 1);
    EXPECT_NEAR(source->x2, 1.0, kTol);
    // A null chain is accepted even with a count of 3.
    EXPECT_EQ(drEntTransform(shape, nullptr, 3), 1);
}

TEST_F(EntityApi, PointAlongAndDistanceFromLinesCirclesAndArcs) {
    DrDbLine* l = Line(0, 0, 4, 0);
    double x = -1, y = -1, a = -1, along = -1;
    // The line is 4 long. Values beyond either end give 0, while exactly 4.0 is still on it.
    EXPECT_EQ(drEntGetPoint(l, 4.5, &x, &y, &a), 0);
    EXPECT_EQ(drEntGetPoint(l, -0.1, &x, &y, &a), 0);
    EXPECT_EQ(drEntGetPoint(l, 4.0, &x, &y, &a), 1);
    EXPECT_NEAR(x, 4.0, kTol);
    // Each output is optional: with three nulls the call just tells whether the point exists.
    EXPECT_EQ(drEntGetPoint(l, 1.0, nullptr, nullptr, nullptr), 1);
    // The foot of (-3, 4) would fall before the start, so the nearest point is the start itself:
    // distance sqrt(9 + 16) = 5, and 0 along.
    EXPECT_NEAR(drEntGetDist(l, -3, 4, &x, &y, &along), 5.0, kTol);
    EXPECT_NEAR(x, 0.0, kTol);
    EXPECT_NEAR(along, 0.0, kTol);
    EXPECT_NEAR(drEntGetDist(l, 2, -1, &x, &y, &along), 1.0, kTol);
    EXPECT_NEAR(along, 2.0, kTol);

    // A clockwise circle: a quarter along, then the distance from there
    // measures three quarters (the other way round).
    auto* c = static_cast<DrDbCircle*>(drBlockAddCircle(model, 0, 0, 2, 0));
    ASSERT_NE(c, nullptr);
    c->SetClockwise(true);
    const double quarter = kGePi;  // 2 pi r / 4 with r = 2
    // Running clockwise from (2, 0), a quarter ends at (0, -2). The direction there is the radius
    // angle -pi/2 less another pi/2, so -pi, pointing left; it is not brought into 0 to 2 pi.
    ASSERT_EQ(drEntGetPoint(c, quarter, &x, &y, &a), 1);
    EXPECT_NEAR(x, 0.0, kTol);
    EXPECT_NEAR(y, -2.0, kTol);
    EXPECT_NEAR(a, -kGePi / 2 - kGePi / 2, kTol);
    EXPECT_NEAR(drEntGetDist(c, x, y, nullptr, nullptr, &along), 0.0, kTol);
    // The distance call measures counter-clockwise whatever the circle's own direction: from angle
    // 0 round to 3 pi / 2 is 3 pi with radius 2, that is three quarters.
    EXPECT_NEAR(along, 3.0 * quarter, 1e-9);
    EXPECT_EQ(drEntGetPoint(c, 4 * quarter + 0.01, &x, &y, &a), 0);

    // With radius 1 the length equals the angle: pi / 2 along is the end (0, 1), where the arc
    // heads left, at angle pi.
    DrHandle arc = drBlockAddArc(model, 0, 0, 1, 0, kGePi / 2);
    ASSERT_EQ(drEntGetPoint(arc, kGePi / 2, &x, &y, &a), 1);
    EXPECT_NEAR(y, 1.0, kTol);
    EXPECT_NEAR(a, kGePi, kTol);
    EXPECT_EQ(drEntGetPoint(arc, kGePi / 2 + 0.01, &x, &y, &a), 0);
    // The point (2, 2) is 2 * sqrt(2) from the centre; less the radius 1 that is the distance. The
    // nearest point is at 45 degrees, pi / 4 along.
    EXPECT_NEAR(drEntGetDist(arc, 2, 2, &x, &y, &along), std::sqrt(2.0) * 2 - 1, kTol);
    EXPECT_NEAR(along, kGePi / 4, kTol);

    DrHandle rect = drBlockAddRect(model, 0, 0, 4, 2, 0, 0);
    ASSERT_EQ(drEntGetPoint(rect, 5.0, &x, &y, &a), 1);
    // The outline is 2 * (4 + 2) = 12 long, so 12.5 is past its end.
    EXPECT_EQ(drEntGetPoint(rect, 12.5, &x, &y, &a), 0);

    // Unsupported kinds: -1 and code 0, outputs untouched.
    DrHandle ellipse = drBlockAddEllipse(model, 0, 0, 3, 1, 0, 0, 0);
    // A marker value, to show that an unsupported kind leaves the output alone.
    x = 7;
    EXPECT_EQ(drEntGetDist(ellipse, 1, 1, &x, nullptr, nullptr), -1.0);
    EXPECT_EQ(drGetErrorCode(), 0);
    EXPECT_EQ(x, 7.0);
    // The result is -1 here as well; only the error code tells a bad handle (1) from an
    // unsupported kind (0).
    EXPECT_EQ(drEntGetDist(model, 1, 1, nullptr, nullptr, nullptr), -1.0);
    EXPECT_EQ(drGetErrorCode(), 1);
}

TEST_F(EntityApi, PointAlongAndDistanceFromPolylinesAndRectangles) {
    // Legs of 4 and 3: 5 along lies 1 up the second leg.
    DrHandle pline = Polyline({{0, 0}, {4, 0}, {4, 3}});
    double x = -1, y = -1, a = -1, along = -1;
    ASSERT_EQ(drEntGetPoint(pline, 5.0, &x, &y, &a), 1);
    EXPECT_NEAR(x, 4.0, kTol);
    EXPECT_NEAR(y, 1.0, kTol);
    EXPECT_NEAR(a, kGePi / 2, kTol);
    // The two legs are 7 long together.
    EXPECT_EQ(drEntGetPoint(pline, 7.5, &x, &y, &a), 0);
    // The nearest point to (6, 1) is (4, 1) on the second leg: the whole first leg of 4 and 1 more
    // make 5 along.
    EXPECT_NEAR(drEntGetDist(pline, 6, 1, &x, &y, &along), 2.0, kTol);
    EXPECT_NEAR(x, 4.0, kTol);
    EXPECT_NEAR(y, 1.0, kTol);
    EXPECT_NEAR(along, 5.0, kTol);

    // A rectangle answers a point along its outline, but no distance. It runs
    // clockwise from its lower left corner: 2 up, then 3 to the right.
    DrHandle rect = drBlockAddRect(model, 0, 0, 4, 2, 0, 0);
    // The rectangle is centred on (0, 0), so it starts at (-2, -1). After 2 up it is at (-2, 1),
    // and 3 to the right leads to (1, 1).
    ASSERT_EQ(drEntGetPoint(rect, 5.0, &x, &y, &a), 1);
    EXPECT_NEAR(x, 1.0, kTol);
    EXPECT_NEAR(y, 1.0, kTol);
    EXPECT_NEAR(a, 0.0, kTol);
    x = 7;
    EXPECT_EQ(drEntGetDist(rect, 0, 0, &x, nullptr, nullptr), -1.0);
    EXPECT_EQ(x, 7.0);
}

TEST_F(EntityApi, LinePointsOnAndBeside) {
    DrDbLine* l = Line(0, 0, 4, 0);
    double x = 0, y = 0;
    // Flag 1 reads the value as a share of the length: 0.5 of 4 is 2. Flag 2 steps off the line at
    // right angles, to the right of its direction, from the start, from the end with 4, or from
    // the middle with 8. The last case joins them: 0.25 of 4 is 1, below the middle (2, 0).
    struct Case {
        uint32_t flags;
        double value, x, y;
    } cases[] = {{0, 1, 1, 0}, {1, 0.5, 2, 0}, {2, 1, 0, -1}, {2 | 4, 1, 4, -1}, {2 | 8 | 1, 0.25, 2, -1}};
    for (const Case& c : cases) {
        ASSERT_EQ(drLineGetPoint(l, c.flags, c.value, &x, &y), 1) << c.flags;
        EXPECT_NEAR(x, c.x, kTol) << c.flags;
        EXPECT_NEAR(y, c.y, kTol) << c.flags;
    }
    DrApiError::SetCode(7);
    EXPECT_EQ(drLineGetPoint(drBlockAddCircle(model, 0, 0, 1, 0), 0, 1, &x, &y), 0);
    // Unlike drEntGetPoint, this call needs both outputs and gives 0 when one is null.
    EXPECT_EQ(drLineGetPoint(l, 0, 1, nullptr, &y), 0);
}

TEST_F(EntityApi, SplitPiecesFollowTheSourceInDrawOrder) {
    DrDbLine* src = Line(0, 0, 3, 0);
    DrDbLine* after = Line(0, 5, 1, 5);
    DrHandle first = drEntSplit(src, 3, 0, 1);
    ASSERT_NE(first, nullptr);
    const std::vector<DrDbEntity*> order = Order();
    // The erased source, its three pieces and the untouched line make five. The pieces are linked
    // in right after the source, so the later line is still drawn last.
    ASSERT_EQ(order.size(), 5u);
    EXPECT_EQ(order[0], src);
    EXPECT_EQ(order[1], first);
    EXPECT_EQ(order[4], after);
    EXPECT_TRUE(src->IsErased());
    // The last of the three pieces ends where the source ended.
    EXPECT_NEAR(static_cast<DrDbLine*>(order[3])->x2, 3.0, kTol);
    EXPECT_EQ(drEntSplit(after, 1, 0, 0), nullptr);  // fewer than 2 pieces
    EXPECT_EQ(drEntSplit(drBlockAddEllipse(model, 0, 0, 3, 1, 0, 0, 0), 2, 0, 0), nullptr);
    EXPECT_EQ(drGetErrorCode(), 0);
}

TEST_F(EntityApi, ExtendToABoundaryAndTheIntersectionList) {
    DrDbLine* boundary = Line(5, -10, 5, 10);
    DrDbLine* crossing = Line(0, 0, 8, 0);
    // The lines cross at (5, 0), inside the line, so extending also trims: the end moves back from
    // 8 to 5. The meeting point is left in the intersection list.
    EXPECT_EQ(drEntExtend(crossing, boundary, 0), 1);
    EXPECT_NEAR(crossing->x2, 5.0, kTol);  // shorter: it ends on the boundary
    double x = 0, y = 0;
    EXPECT_EQ(drInterGetPoint(0, &x, &y), 1);
    EXPECT_NEAR(x, 5.0, kTol);
    // Backwards, from the start.
    DrDbLine* behind = Line(9, 1, 7, 1);
    // The line runs from x 9 to x 7, so going on past its end in the same direction reaches 5.
    EXPECT_EQ(drEntExtend(behind, boundary, 0), 1);
    EXPECT_NEAR(behind->x2, 5.0, kTol);
    // A short boundary reaches only as unbounded.
    DrDbLine* shortBoundary = Line(20, 5, 20, 6);
    DrDbLine* below = Line(0, 0, 10, 0);
    EXPECT_EQ(drEntExtend(below, shortBoundary, 0), 0);
    // A failed extension leaves the list empty, not with the point of the call before.
    EXPECT_EQ(drInterGetPoint(0, &x, &y), 0);
    EXPECT_EQ(drEntExtend(below, shortBoundary, 1), 1);
    EXPECT_NEAR(below->x2, 20.0, kTol);
    // A polyline's first vertex moves.
    auto* pline = static_cast<DrDbPolyline*>(Polyline({{7, 3}, {8, 3}, {8, 4}}));
    // The last leg is vertical and parallel to the boundary, so it can never meet it. The first
    // leg, carried back beyond (7, 3), does so at (5, 3).
    EXPECT_EQ(drEntExtend(pline, boundary, 0), 1);
    EXPECT_NEAR(pline->GetFirstVertex()->x, 5.0, kTol);
    // The line does cross this circle, at (1, 0), so the 0 comes from the kind of boundary and not
    // from a miss.
    EXPECT_EQ(drEntExtend(crossing, drBlockAddCircle(model, 0, 0, 1, 0), 0), 0);

    // Parallel lines: nothing, and reading point 0 gives zeros.
    DrDbLine* p1 = Line(0, 0, 1, 0);
    DrDbLine* p2 = Line(0, 1, 1, 1);
    EXPECT_EQ(drIntersection(p1, p2, 0), 0);
    x = y = 3;
    EXPECT_EQ(drInterGetPoint(0, &x, &y), 0);
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(y, 0.0);
    // Unbounded first entity reaches the boundary.
    EXPECT_EQ(drIntersection(p1, boundary, 0), 0);
    // The line ends at x 1. Only when it is taken as endless does it meet the boundary, in the
    // single point (5, 0), so index 1 below has nothing.
    EXPECT_EQ(drIntersection(p1, boundary, 1), 1);
    EXPECT_EQ(drInterGetPoint(0, &x, &y), 1);
    EXPECT_NEAR(x, 5.0, kTol);
    EXPECT_EQ(drInterGetPoint(1, &x, &y), 0);
    // The code tells only of the second handle.
    EXPECT_EQ(drIntersection(model, p1, 0), 0);
    EXPECT_EQ(drGetErrorCode(), 0);
    EXPECT_EQ(drIntersection(p1, model, 0), 0);
    EXPECT_EQ(drGetErrorCode(), 1);
}

TEST_F(EntityApi, OffsetExplodeBreakAndReverse) {
    DrDbLine* l = Line(0, 0, 10, 0);
    // The offset is a new entity next to the source, which makes two in the block.
    EXPECT_EQ(drEntOffset(l, 1.0), 1);
    EXPECT_EQ(model->GetEntityList().GetCount(), 2);
    DrHandle rect = drBlockAddRect(model, 50, 50, 4, 2, 0, 0);
    // The rectangle is erased and something is left selected in the model, while a plain line
    // cannot be exploded and gives 0.
    EXPECT_EQ(drEntExplode(rect, 1, 1), 1);
    EXPECT_TRUE(static_cast<DrDbEntity*>(rect)->IsErased());
    EXPECT_GT(model->GetSelSet().GetCount(), 0);
    EXPECT_EQ(drEntExplode(l, 0, 0), 0);

    // A null entity empties the selection, so that the count below holds just the pieces of the
    // break.
    drBlockSelectEnt(model, nullptr, 0);
    ASSERT_TRUE(drawing->SetCurrentLayout(model, true));
    // The break at x 4 gives the pieces 0 to 4 and 4 to 10. The first one is returned, and both
    // become selected.
    DrHandle first = drEntBreak(l, 4, 0, 0.1, 1, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_NEAR(static_cast<DrDbLine*>(first)->x2, 4.0, kTol);
    EXPECT_EQ(model->GetSelSet().GetCount(), 2);
    EXPECT_FALSE(l->IsErased());  // kept without the erase flag
    // The point lies far outside the tolerance of 0.1 around the piece.
    EXPECT_EQ(drEntBreak(first, 30, 30, 0.1, 0, 0), nullptr);  // not on it
    // One undo step takes the pieces back and leaves the source.
    EXPECT_EQ(drDrwUndo(drawing.get(), 0), 1);
    EXPECT_TRUE(static_cast<DrDbEntity*>(first)->IsErased());
    EXPECT_TRUE(static_cast<DrDbEntity*>(first)->Next()->IsErased());
    EXPECT_FALSE(l->IsErased());
    EXPECT_EQ(drDrwUndo(drawing.get(), 1), 1);
    EXPECT_FALSE(static_cast<DrDbEntity*>(first)->IsErased());
    EXPECT_FALSE(l->IsErased());

    DrDbLine* erased = Line(0, 5, 10, 5);
    ASSERT_NE(drEntBreak(erased, 5, 5, 0.1, 0, 1), nullptr);
    EXPECT_TRUE(erased->IsErased());
    // A closed outline with one break point stays whole, erase flag or not.
    DrHandle square = Polyline({{20, 0}, {30, 0}, {30, 10}, {20, 10}}, true);
    EXPECT_EQ(drEntBreak(square, 25, 0, 0.1, 0, 1), nullptr);
    EXPECT_FALSE(static_cast<DrDbEntity*>(square)->IsErased());

    DrDbLine* r = Line(0, 0, 1, 2);
    // The ends change places: the line now starts at (1, 2). A point has no direction to reverse
    // and gives 0.
    EXPECT_EQ(drEntReverse(r), 1);
    EXPECT_NEAR(r->x1, 1.0, kTol);
    EXPECT_EQ(drEntReverse(drBlockAddPoint(model, 0, 0)), 0);
}

TEST_F(EntityApi, DrawOrderStaysWithinOneBlock) {
    DrDbLine* a = Line(0, 0, 1, 0);
    DrDbLine* b = Line(0, 1, 1, 1);
    DrDbLine* c = Line(0, 2, 1, 2);
    // The front of the list is the bottom of the drawing, so c moves ahead of a and b.
    EXPECT_EQ(drEntToBottom(c), 1);
    EXPECT_EQ(Order(), (std::vector<DrDbEntity*>{c, a, b}));
    EXPECT_EQ(drEntToTop(c), 1);
    // The order is a, b, c again at this point; placing a just above b swaps the two and leaves c
    // on top.
    EXPECT_EQ(drEntToAbove(a, b), 1);
    EXPECT_EQ(Order(), (std::vector<DrDbEntity*>{b, a, c}));
    EXPECT_EQ(drEntToUnder(c, b), 1);
    EXPECT_EQ(Order(), (std::vector<DrDbEntity*>{c, b, a}));
    // A reference in another block would splice two lists: refused.
    bool existed = false;
    DrDbBlock* other = drawing->GetBlockTable()->AddBlock(u"OTHER", &existed);
    DrDbLine* elsewhere = AddLine(other, {0, 0}, {1, 1});
    EXPECT_EQ(drEntToAbove(a, elsewhere), 0);
    EXPECT_EQ(drEntToUnder(a, elsewhere), 0);
    // An entity cannot be placed relative to itself. After the three refusals both blocks must
    // still be as they were.
    EXPECT_EQ(drEntToAbove(a, a), 0);
    EXPECT_EQ(Order(), (std::vector<DrDbEntity*>{c, b, a}));
    EXPECT_EQ(other->GetEntityList().GetCount(), 1);
}

TEST_F(EntityApi, GripHandlesUseTheWindowScaleOnceRead) {
    DrHandle rect = drBlockAddRect(model, 10, 20, 4, 2, 0, 0);
    double x = -1, y = -1;
    // While the scale is 0 the rotation grip has no known distance in drawing units, so it is
    // reported at the centre of the rectangle.
    ASSERT_EQ(drEntGetGrip(rect, 1, &x, &y), 1);  // the rotation grip
    EXPECT_NEAR(x, 10.0, kTol);
    EXPECT_NEAR(y, 20.0, kTol);
    ApiGripWindowScale() = 0.5;
    ASSERT_EQ(drEntGetGrip(rect, 1, &x, &y), 1);
    // The centre x 10 and 32 * 0.5 = 16 make 26.
    EXPECT_NEAR(x, 26.0, kTol);  // 32 pixels of half a unit
    ASSERT_EQ(drEntGetGrip(rect, 2, &x, &y), 1);
    // Half the width to the left of the centre: 10 - 4 / 2 = 8. The window scale plays no part.
    EXPECT_NEAR(x, 8.0, kTol);  // a corner grip: its own position
    x = y = 5;
    // An index with no grip gives 0 and clears the outputs, so the 5 put in before does not
    // survive.
    EXPECT_EQ(drEntGetGrip(rect, 99, &x, &y), 0);
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(drEntGetGrip(model, 0, &x, &y), 0);
    EXPECT_EQ(drGetErrorCode(), 1);

    DrDbLine* l = Line(0, 0, 1, 0);
    // Grip 1 of a line is its end, which moves to (5, 5). An index the line does not have gives 0.
    EXPECT_EQ(drEntPutGrip(l, 1, 5, 5), 1);
    EXPECT_NEAR(l->x2, 5.0, kTol);
    EXPECT_NEAR(l->GetExtents().ymax, 5.0, kTol);  // regenerated
    EXPECT_EQ(drEntPutGrip(l, 9, 5, 5), 0);

    // The rotation grip turns the rectangle to the direction from its centre
    // to the point, in [0, 2 pi): straight down is 3 pi / 2, left is pi.
    auto* r = static_cast<DrDbRect*>(rect);
    // The centre is (10, 20), so (10, 10) is straight below it. A turn of 3 pi / 2 swaps the
    // extents: 2 wide and 4 high.
    EXPECT_EQ(drEntPutGrip(rect, 1, 10, 10), 1);
    EXPECT_NEAR(r->GetAngle(), 1.5 * kGePi, kTol);
    EXPECT_NEAR(r->GetExtents().xmax - r->GetExtents().xmin, 2.0, 1e-6);
    EXPECT_NEAR(r->GetExtents().ymax - r->GetExtents().ymin, 4.0, 1e-6);
    // The new angle comes from the point alone and is not added to the former one.
    EXPECT_EQ(drEntPutGrip(rect, 1, 3, 20), 1);
    EXPECT_NEAR(r->GetAngle(), kGePi, kTol);
}

TEST_F(EntityApi, CopyBaseFromAnotherDrawingTakesTheTargetsRecords) {
    DrDbLayerTable& layers = *drawing->GetLayerTable();
    // The two layers differ in case only, so the copy has to match names without regard to case.
    DrDbLayer* same = layers.AddLayer(u"SHARED", 1, nullptr, -1);
    auto other = std::make_unique<DrDrawing>();
    other->Reset();
    DrDbBlock* otherModel = other->GetModelSpace();
    DrDbLine* source = AddLine(otherModel, {0, 0}, {1, 1});
    source->SetLayer(other->GetLayerTable()->AddLayer(u"Shared", 1, nullptr, -1));
    source->SetColor(0x0000FF);
    source->SetKey(9);
    // This filling exists in the source's drawing only. The target must end up with none, never
    // with a record that belongs to another drawing.
    source->SetFilling(static_cast<DrDbTableRecord*>(drDrwAddFilling(other.get(), u"F")));
    ASSERT_NE(source->GetFilling(), nullptr);
    ASSERT_EQ(drEntXData(source, 5, 6, 16), 1);

    DrDbLine* target = Line(0, 0, 2, 2);
    // Source and target get different keys, 9 and 4, because the copy must leave neither of them:
    // the target's key becomes 0.
    target->SetKey(4);
    // The target is selected first, to show that copying the properties does not drop its
    // selection state.
    drBlockSelectEnt(model, target, 1);
    EXPECT_EQ(drEntCopyBase(target, source), 1);
    EXPECT_EQ(target->GetLayer(), same);
    ASSERT_NE(source->GetLinetype(), nullptr);
    // The linetype is looked up by name in the target's own table, just like the layer.
    EXPECT_EQ(target->GetLinetype(), drawing->GetLinetypeTable()->FindByName(source->GetLinetype()->GetName()));
    EXPECT_EQ(target->GetFilling(), nullptr);
    EXPECT_EQ(target->GetColor(), 0x0000FF);
    EXPECT_EQ(target->GetKey(), 0);
    EXPECT_EQ(target->GetXDataSize(), 16u);
    EXPECT_TRUE(target->IsSelected());  // still in its selection set

    // No layer of that name: the current layer.
    source->SetLayer(other->GetLayerTable()->AddLayer(u"ONLY THERE", 1, nullptr, -1));
    EXPECT_EQ(drEntCopyBase(target, source), 1);
    EXPECT_EQ(target->GetLayer(), layers.GetCurrentLayer());
    // A source without extended data frees the target's.
    source->FreeXData();
    EXPECT_EQ(drEntCopyBase(target, source), 1);
    EXPECT_FALSE(target->HasFlag(kEntFlagXData));

    // As with drIntersection, just the second handle sets the code: a bad source gives 1, a bad
    // target 0.
    EXPECT_EQ(drEntCopyBase(target, model), 0);
    EXPECT_EQ(drGetErrorCode(), 1);
    EXPECT_EQ(drEntCopyBase(model, source), 0);
    EXPECT_EQ(drGetErrorCode(), 0);
}

TEST_F(EntityApi, ExtendedDataAndPlaceholders) {
    DrDbLine* l = Line(0, 0, 1, 0);
    // The first number may go up to 10000, and the size must be above 0. One step beyond either
    // limit is refused.
    EXPECT_EQ(drEntXData(l, 10001, 0, 4), 0);
    EXPECT_EQ(drEntXData(l, 1, 0, 0), 0);
    EXPECT_EQ(drEntXData(l, 1, 0, -5), 0);
    EXPECT_EQ(drEntXData(l, 10000, 3, 8), 1);
    EXPECT_TRUE(l->HasFlag(kEntFlagXData));
    // The new block of 8 bytes starts zeroed; this is its last byte.
    EXPECT_EQ(l->GetXDataBytes()[7], 0);
    EXPECT_EQ(drEntCrossEnt(l, l), 0);
    EXPECT_EQ(drEntContainEnt(l, l), 0);
}

TEST_F(EntityApi, ExportedGeometryAndItsReduction) {
    EXPECT_EQ(drExpEntity(Line(0, 0, 1, 0), 0), 0);
    DrHandle pline = Polyline({{0, 0}, {1, 0}, {2, 0}});
    // The second argument chooses the parts: 1 open, 2 closed, 3 both. The result is the number of
    // polylines put on the list.
    EXPECT_EQ(drExpEntity(pline, 2), 0);  // closed parts only
    ASSERT_EQ(drExpEntity(pline, 1), 1);
    // Each call moves on to the next polyline and gives its vertex count. At the end of the list
    // it gives 0, and does so again when repeated.
    EXPECT_EQ(drExpGetPline(0.0), 3);
    EXPECT_EQ(drExpGetPline(0.0), 0);
    EXPECT_EQ(drExpGetPline(0.0), 0);
    ASSERT_EQ(drExpEntity(pline, 3), 1);
    // The middle vertex (1, 0) lies on the straight line between its neighbours, so a tolerance of
    // 0.01 drops it and two remain. With 0.0 above all three were kept.
    EXPECT_EQ(drExpGetPline(0.01), 2);
    double x = -1, y = -1;
    std::vector<double> xs;
    while (drExpGetVertex(&x, &y)) xs.push_back(x);
    EXPECT_EQ(xs, (std::vector<double>{0, 2}));
    // The call that ends the loop clears the outputs, so x is 0 and not the last vertex's 2.
    EXPECT_EQ(x, 0.0);

    // A closed outline repeats its first vertex; its filling adds lines.
    DrHandle rect = drBlockAddRect(model, 0, 0, 4, 4, 0, 0);
    ASSERT_EQ(drExpEntity(rect, 2), 1);
    // Four corners and the first one again.
    EXPECT_EQ(drExpGetPline(0.0), 5);
    EXPECT_EQ(drExpGetVertex(&x, &y), 1);
    const double fx = x, fy = y;
    // One vertex has been read, so four more reads lead to the closing one.
    for (int i = 0; i < 4; ++i) drExpGetVertex(&x, &y);
    EXPECT_EQ(x, fx);
    EXPECT_EQ(y, fy);
    DrHandle filling = drDrwAddFilling(drawing.get(), u"Lines");
    // Rows 1.0 apart at angle 0, keeping 0.5 from the outline.
    ASSERT_EQ(drFillSetLine(filling, 0, 1.0, 0.0, 0.5), 1);
    static_cast<DrDbEntity*>(rect)->SetFilling(static_cast<DrDbTableRecord*>(filling));
    // The third value is the border gap the lines keep from the outline
    // (-2..2 square): rows one spacing and the gap above the bottom, at
    // -0.5, 0.5 and 1.5, each from -1.5 to 1.5 (in alternating directions).
    ASSERT_EQ(drExpEntity(rect, 2), 1 + 3);
    EXPECT_EQ(drExpGetPline(0.0), 5);  // the outline first
    // A fourth row would be at 2.5, above the upper limit of 2 - 0.5 = 1.5, so three rows are
    // expected.
    for (double row : {-0.5, 0.5, 1.5}) {
        ASSERT_EQ(drExpGetPline(0.0), 2) << row;
        double x2 = 0, y2 = 0;
        ASSERT_EQ(drExpGetVertex(&x, &y), 1);
        ASSERT_EQ(drExpGetVertex(&x2, &y2), 1);
        EXPECT_NEAR(y, row, kTol);
        EXPECT_NEAR(y2, row, kTol);
        // Neighbouring rows may run either way, so the ends are compared as smallest and largest
        // x.
        EXPECT_NEAR(std::fmin(x, x2), -1.5, kTol) << row;
        EXPECT_NEAR(std::fmax(x, x2), 1.5, kTol) << row;
    }
    EXPECT_EQ(drExpGetPline(0.0), 0);
    // With open parts only, the closed outline is left out and its filling lines are not exported
    // either.
    EXPECT_EQ(drExpEntity(rect, 1), 0);
    EXPECT_EQ(drExpEntity(model, 3), 0);
    EXPECT_EQ(drGetErrorCode(), 1);
    // A refused export leaves no polylines from earlier calls to be read.
    EXPECT_EQ(drExpGetPline(0.0), 0);
}

}  // namespace
