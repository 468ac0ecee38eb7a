/*
 * Checks the edits on single entities: reversing direction, exploding, common tangents of two
 * circles, the crossing of an entity with a segment, and points near the corner of two lines. The
 * geometric functions return a bool and write their results through reference parameters.
 * Selection changes caused by exploding are observed through an event handler that appends to a
 * shared list. SetUp must empty that list and install the handler before each test, since the list
 * outlives the fixture.
 */
#include <functional>
#include <vector>

#include "IntersectTestSupport.h"
#include "edit/intersect/EntityEdit.h"
#include "geometry/GeAngle.h"

namespace {


// One selection report as the handler saw it, copied out so that tests can examine the order
// afterwards.
struct SelectionEvent {
    DrDbEntity* entity;
    int32_t selected;
    int32_t changed;
    int32_t count;
};

// A static list, because the handler is a plain function and cannot reach the fixture object.
std::vector<SelectionEvent>& SelectionEvents() {
    static std::vector<SelectionEvent> events;
    return events;
}

int32_t RecordSelection(DrEventRecord* r) {
    SelectionEvents().push_back({r->data.entity, r->data.ints[1], r->data.ints[2], r->data.ints[3]});
    return 0;
}

class EntityEditTest : public IntersectFixture {
public:
    void SetUp() override {
        IntersectFixture::SetUp();
        SelectionEvents().clear();
        GetEventRecord(151)->SetProc(RecordSelection, 0, nullptr);
    }
};

TEST_F(EntityEditTest, ReverseByKind) {
    DrDbLine* line = Line(1, 2, 3, 4);
    // A reversal swaps the ends, so doing it twice restores the original direction.
    ASSERT_TRUE(line->ReverseDirection());
    EXPECT_POINT(line->Start(), 3, 4);
    EXPECT_POINT(line->End(), 1, 2);
    ASSERT_TRUE(line->ReverseDirection());
    EXPECT_POINT(line->Start(), 1, 2);

    DrDbPolyline* pline = Pline({{0, 0}, {1, 0}, {2, 5}});
    ASSERT_TRUE(pline->ReverseDirection());
    EXPECT_POINT(pline->GetFirstVertex()->GetPoint(), 2, 5);
    EXPECT_POINT(pline->GetLastVertex()->GetPoint(), 0, 0);

    DrDbCircle* circle = Circle(0, 0, 1);
    ASSERT_TRUE(circle->ReverseDirection());
    EXPECT_TRUE(circle->IsClockwise());
    EXPECT_TRUE(circle->NeedsRegen());

    DrDbArc* arc = Arc(0, 0, 1, 0.5, 1.0);
    ASSERT_TRUE(arc->ReverseDirection());
    // The arc now starts at its old end, 0.5 + 1.0 = 1.5, and sweeps back by the same amount; a
    // negative sweep means clockwise.
    EXPECT_DOUBLE_EQ(arc->start, 1.5);
    EXPECT_DOUBLE_EQ(arc->included, -1.0);

    DrDbRect* rect = Rect(0, 0, 4, 2);
    const bool wasClockwise = rect->GetClockwise();
    ASSERT_TRUE(rect->ReverseDirection());
    EXPECT_NE(rect->GetClockwise(), wasClockwise);
    EXPECT_TRUE(rect->NeedsRegen());

    DrDbEllipse* ellipse = Ellipse(0, 0, 4, 2, 0.0);
    // An ellipse refuses to be reversed and must be left as it was.
    EXPECT_FALSE(ellipse->ReverseDirection());
    EXPECT_EQ(ellipse->start, 0.0);
}

// A reversal writes the classes' fields directly: it still counts as a
// change, so the painter's index of the block is made again.
TEST_F(EntityEditTest, ReversingCountsAsAChange) {
    // One entity of each kind that can be reversed; an ellipse is absent because it refuses.
    DrDbEntity* curves[] = {Line(1, 2, 3, 4), Arc(0, 0, 1, 0.5, 1.0), Circle(0, 0, 1), Rect(0, 0, 4, 2),
                            Pline({{0, 0}, {1, 0}})};
    for (DrDbEntity* e : curves) {
        // The counter is shared by all entities, so it is read again right before each reversal
        // and only has to grow.
        const uint64_t before = DrDbEntity::GetChangeCount();
        ASSERT_TRUE(e->ReverseDirection()) << e->GetType();
        EXPECT_GT(DrDbEntity::GetChangeCount(), before) << e->GetType();
    }
}

TEST_F(EntityEditTest, ExplodeOneSelectsEachNewEntityAndErasesTheSource) {
    drawing.Settings().explodeSimplePolylines = 1;
    DrDbPolyline* pline = Pline({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    block.GetSelSet().SetSelected(pline, true);
    ASSERT_TRUE(ExplodeOneEntity(block, *pline, true, true));
    EXPECT_TRUE(pline->IsErased());
    EXPECT_FALSE(pline->IsSelected());
    std::vector<DrDbEntity*> made;
    // The erased polyline keeps its place in the block's list, so its new lines can be reached
    // from it.
    for (DrDbEntity* e = pline->Next(); e; e = e->Next()) made.push_back(e);
    ASSERT_EQ(made.size(), 3u);
    // One report for each of the three lines and one for the source. Selecting the polyline
    // directly above raised none.
    ASSERT_EQ(SelectionEvents().size(), 4u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(made[size_t(i)]->GetType(), kEntLine);
        EXPECT_TRUE(made[size_t(i)]->IsSelected());
        const SelectionEvent& ev = SelectionEvents()[size_t(i)];
        EXPECT_EQ(ev.entity, made[size_t(i)]);
        EXPECT_EQ(ev.selected, 1);
        EXPECT_EQ(ev.changed, 1);
        // The source is still selected while the lines are added, so the counts run 2, 3, 4 and
        // drop to 3 when it leaves.
        EXPECT_EQ(ev.count, i + 2);
    }
    // The source leaves the selection last.
    EXPECT_EQ(SelectionEvents()[3].entity, pline);
    EXPECT_EQ(SelectionEvents()[3].selected, 0);
    EXPECT_EQ(block.GetSelSet().GetCount(), 3);
}

TEST_F(EntityEditTest, ExplodeReportsTheNewEntitiesAndRefusesWhatCannotExplode) {
    DrDbLine* line = Line(0, 0, 1, 0);
    // Start values that differ from the expected ones show that a refusal also resets both
    // results.
    int count = 7;
    DrDbEntity* first = line;
    EXPECT_FALSE(ExplodeEntity(block, *line, true, count, first));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(first, nullptr);
    EXPECT_FALSE(ExplodeOneEntity(block, *line, true, true));
    EXPECT_FALSE(line->IsErased());

    DrDbCircle* circle = Circle(0, 0, 2);
    ASSERT_TRUE(ExplodeEntity(block, *circle, false, count, first));
    EXPECT_EQ(count, 1);
    EXPECT_EQ(first, block.GetLastEntity());
    EXPECT_FALSE(first->IsSelected());
    // Unlike ExplodeOneEntity above, this call leaves erasing the source to its caller; with false
    // it does not select the result either.
    EXPECT_FALSE(circle->IsErased());
    EXPECT_TRUE(SelectionEvents().empty());
}

TEST_F(EntityEditTest, TangentsOfTwoEqualCircles) {
    DrDbCircle* a = Circle(0, 0, 2);
    DrDbCircle* b = Circle(10, 0, 2);
    CGePoint pa, pb;
    std::vector<double> outerSides;
    // Modes 0 and 1 are the two outer tangents. For equal circles they run level at y = 2 and y =
    // -2, but which mode gives which side is left open.
    for (int mode : {0, 1}) {
        ASSERT_TRUE(GetTangentPoints(*a, *b, mode, pa, pb)) << mode;
        EXPECT_NEAR(pa.x, 0, 1e-9);
        EXPECT_NEAR(pb.x, 10, 1e-9);
        EXPECT_NEAR(pa.y, pb.y, 1e-9);  // parallel to the centre line
        EXPECT_NEAR(std::fabs(pa.y), 2, 1e-9);
        outerSides.push_back(pa.y);
    }
    EXPECT_NEAR(outerSides[0], -outerSides[1], 1e-9);
    // Modes 2 and 3 are the inner tangents. With equal radii they pass through the midpoint of the
    // centres, (5, 0).
    for (int mode : {2, 3}) {
        ASSERT_TRUE(GetTangentPoints(*a, *b, mode, pa, pb)) << mode;
        // The inner lines cross between the circles.
        EXPECT_NEAR((pa.x + pb.x) / 2, 5, 1e-9);
        EXPECT_NEAR((pa.y + pb.y) / 2, 0, 1e-9);
        EXPECT_NEAR(PointDistance(pa, {0, 0}), 2, 1e-9);
        EXPECT_NEAR(PointDistance(pb, {10, 0}), 2, 1e-9);
    }
    EXPECT_FALSE(GetTangentPoints(*a, *b, 4, pa, pb));
    EXPECT_FALSE(GetTangentPoints(*a, *b, -1, pa, pb));

    // The centres are 3 apart, less than the radii's sum of 4, so the inner tangents vanish while
    // the outer ones remain.
    DrDbCircle* overlapping = Circle(3, 0, 2);
    EXPECT_TRUE(GetTangentPoints(*a, *overlapping, 0, pa, pb));
    EXPECT_TRUE(GetTangentPoints(*a, *overlapping, 1, pa, pb));
    EXPECT_FALSE(GetTangentPoints(*a, *overlapping, 2, pa, pb));
    EXPECT_FALSE(GetTangentPoints(*a, *overlapping, 3, pa, pb));

    // Nested circles have no common tangent; other kinds none at all.
    EXPECT_FALSE(GetTangentPoints(*Circle(0, 0, 5), *a, 0, pa, pb));
    EXPECT_FALSE(GetTangentPoints(*a, *Line(0, 5, 10, 5), 0, pa, pb));
    // An arc counts as its circle; a radius of 0 as 1.
    EXPECT_TRUE(GetTangentPoints(*Arc(10, 0, 2, 0, 0.1), *a, 2, pa, pb));
    EXPECT_NEAR(PointDistance(pa, {10, 0}), 2, 1e-9);
    ASSERT_TRUE(GetTangentPoints(*Circle(20, 0, 0), *a, 0, pa, pb));
    EXPECT_NEAR(PointDistance(pa, {20, 0}), 1, 1e-9);
}

TEST_F(EntityEditTest, SegmentIntersectionInsideTheRectangle) {
    const CGeLine segment{-10, 0, 10, 0};
    CGePoint p;
    DrDbCircle* circle = Circle(0, 0, 5);
    // The circle crosses the segment at -5 and 5, and this rectangle admits only the second.
    ASSERT_TRUE(IntersectEntityWithSegment(*circle, segment, {4, -1, 6, 1}, p));
    EXPECT_POINT(p, 5, 0);
    // With both crossings inside, the one nearer the segment's start at x = -10 is returned.
    ASSERT_TRUE(IntersectEntityWithSegment(*circle, segment, {-11, -1, 11, 1}, p));
    EXPECT_POINT(p, -5, 0);
    // Strictly inside: a point on the rectangle's edge does not count.
    EXPECT_FALSE(IntersectEntityWithSegment(*circle, segment, {5, -1, 6, 1}, p));

    struct Case {
        const char* name;
        // A function and not an entity, because the entity has to be created in the block of the
        // running fixture.
        std::function<DrDbEntity*(IntersectFixture&)> make;
        bool found;
        CGePoint point;
    };
    const CGeRect wide{-20, -20, 20, 20};
    // The polyline crosses at -3 and 4 and gives the one nearer the start. The arc covers only the
    // right half, so it gives 5 where the full circle gave -5. Ellipses are not handled here, so
    // none is reported.
    const Case cases[] = {
        {"line", [](IntersectFixture& f) -> DrDbEntity* { return f.Line(3, -1, 3, 1); }, true, {3, 0}},
        {"line beyond the segment", [](IntersectFixture& f) -> DrDbEntity* { return f.Line(13, -1, 13, 1); },
         false, {}},
        {"polyline", [](IntersectFixture& f) -> DrDbEntity* { return f.Pline({{-3, 5}, {-3, -5}, {4, -5}, {4, 5}}); },
         true, {-3, 0}},
        {"arc keeps its sweep", [](IntersectFixture& f) -> DrDbEntity* { return f.Arc(0, 0, 5, -kGePi / 2, kGePi); },
         true, {5, 0}},
        {"construction line", [](IntersectFixture& f) -> DrDbEntity* { return f.Xline(-2, 7, kGePi / 2); }, true,
         {-2, 0}},
        {"ellipse", [](IntersectFixture& f) -> DrDbEntity* { return f.Ellipse(0, 0, 5, 3, 0.0); }, false, {}},
    };
    for (const Case& c : cases) {
        CGePoint q{99, 99};
        EXPECT_EQ(IntersectEntityWithSegment(*c.make(*this), segment, wide, q), c.found) << c.name;
        // The point is compared only after a hit; a miss promises nothing about it.
        if (c.found) EXPECT_POINT(q, c.point.x, c.point.y);
    }
}

TEST_F(EntityEditTest, CornerPointsNearTheClosestEnds) {
    DrDbLine* a = Line(0, 0, 10, 0);
    DrDbLine* b = Line(10, 0, 10, 10);
    CGePoint pa, pb;
    // The nearest ends meet at (10, 0). Each point lies a given fraction of its own line away from
    // that end: 0.1 of length 10 is 1 unit.
    ASSERT_TRUE(GetLineCornerPoints(*a, *b, 0.1, 0.1, pa, pb));
    EXPECT_POINT(pa, 9, 0);
    EXPECT_POINT(pb, 10, 1);
    // Start of A against end of B.
    ASSERT_TRUE(GetLineCornerPoints(*a, *Line(0, 10, 0, 1), 0.25, 0.5, pa, pb));
    EXPECT_POINT(pa, 2.5, 0);
    EXPECT_POINT(pb, 0, 5.5);
    // Equal distances keep the earlier pair (start of A with start of B).
    ASSERT_TRUE(GetLineCornerPoints(*Line(0, 0, 1, 0), *Line(0, 1, 1, 1), 0.1, 0.1, pa, pb));
    EXPECT_POINT(pa, 0.1, 0);
    EXPECT_POINT(pb, 0.1, 1);

    // Ends about 2e9 apart are too far to form a corner, and a circle has no ends to compare.
    EXPECT_FALSE(GetLineCornerPoints(*a, *Line(2e9, 0, 3e9, 0), 0.1, 0.1, pa, pb));
    EXPECT_FALSE(GetLineCornerPoints(*a, *Circle(0, 0, 1), 0.1, 0.1, pa, pb));
}

}  // namespace
