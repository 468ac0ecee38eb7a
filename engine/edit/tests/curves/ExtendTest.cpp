/*
 * Checks ExtendEntity, which replaces a picked line, open polyline, arc or elliptic arc with a
 * longer one that reaches the nearest selected boundary on the picked side. Tests select vertical
 * boundary lines, draw a curve, and extend it through a wrapper that opens an undo group. The
 * longer curve is a new entity appended to the block and the original is erased, so tests note the
 * last entity beforehand and examine what follows it. A refusal returns false and leaves the
 * original in place.
 */
#include <cmath>

#include "CurveTestSupport.h"
#include "edit/curves/CurveExtend.h"
#include "geometry/GeAngle.h"

namespace {

class ExtendTest : public CurveFixture {
public:
    DrDbLine* Boundary(double x) {
        DrDbLine* l = Line(x, -20, x, 20);
        // Being selected is what makes the line a boundary; clearing the selection set retires it.
        Select(l);
        return l;
    }
    bool Extend(DrDbEntity* e, CGePoint pick, double aperture = 0.5) {
        // The group joins the new entity and the erased original into one undo step.
        Undo().BeginGroup();
        const bool ok = ExtendEntity(block, *e, pick, aperture);
        Undo().EndGroup();
        return ok;
    }
};

TEST_F(ExtendTest, LineToTheNearestBoundaryBeyondThePickedEnd) {
    struct Case {
        double pick, x1, x2;
    };
    Boundary(-3);
    Boundary(-1);
    Boundary(5);  // between the ends: ignored
    Boundary(12);
    DrDbLine* last = Boundary(15);
    // Pick 9 is nearer the end, which grows from 10 to 12 and not on to 15; pick 1 moves the start
    // to -1, not -3. Pick 5 is the exact middle, and the tie goes to the end.
    for (const Case& c : {Case{9, 0, 12}, Case{1, -1, 10}, Case{5, 0, 12}}) {
        SCOPED_TRACE(c.pick);
        DrDbLine* line = Line(0, 0, 10, 0);
        line->SetStartZ(1.0);
        line->SetEndWidth(3.0);
        line->SetColor(4);
        // The worked line is the newest entity at this point, so After(mark) holds just what the
        // extend made.
        DrDbEntity* mark = block.GetLastEntity();
        ASSERT_TRUE(Extend(line, {c.pick, 0}));
        std::vector<DrDbEntity*> made = After(mark);
        ASSERT_EQ(made.size(), 1u);
        auto* longer = As<DrDbLine>(made[0]);
        ASSERT_NE(longer, nullptr);
        EXPECT_POINT(longer->Start(), c.x1, 0);
        EXPECT_POINT(longer->End(), c.x2, 0);
        // The new line takes the colour but not the height and width set above.
        EXPECT_EQ(longer->GetStartZ(), 0.0);
        EXPECT_EQ(longer->GetEndWidth(), 0.0);
        EXPECT_EQ(longer->GetColor(), 4);
        EXPECT_TRUE(line->IsErased());
    }
    (void)last;
}

TEST_F(ExtendTest, NothingBeyondThePickedEndIsRefused) {
    Boundary(-3);
    Boundary(-1);
    DrDbLine* line = Line(0, 0, 10, 0);
    EXPECT_FALSE(Extend(line, {9, 0}));
    EXPECT_FALSE(line->IsErased());
    // A swap would have left an explode record, so zero shows that none was begun.
    EXPECT_EQ(CountRecords(kUndoExplode), 0);

    // Circles, rectangles and full ellipses are never extended.
    for (DrDbEntity* e : std::initializer_list<DrDbEntity*>{Circle(0, 0, 5), Rect(0, 0, 4, 2), Ellipse(0, 0, 4, 2, 0)}) {
        EXPECT_FALSE(Extend(e, {0, 2}));
        EXPECT_FALSE(e->IsErased());
    }
}

TEST_F(ExtendTest, PolylineEndsByThePickedEndSegment) {
    Boundary(-4);
    Boundary(25);
    // Three vertices, the last beyond x = 20; a copy keeps bulges, z, widths.
    DrDbPolyline* p = Add(new DrDbPolyline(&block, 0));
    p->AddVertex({0, 0}, 0.5, 1.0, 2.0)->z = 7.0;
    p->AddVertex({10, 0}, 0.0, 0.0, 0.0);
    p->AddVertex({20, 0}, 0.0, 0.0, 0.0);
    p->Regen();
    DrDbEntity* mark = block.GetLastEntity();
    // The pick is 0.2 off the last segment, within the aperture of 0.5, so the last vertex moves
    // from 20 to 25.
    ASSERT_TRUE(Extend(p, {15, 0.2}));
    std::vector<DrDbEntity*> made = After(mark);
    ASSERT_EQ(made.size(), 1u);
    auto* longer = As<DrDbPolyline>(made[0]);
    ASSERT_NE(longer, nullptr);
    std::vector<CGePoint> v = Vertices(*longer);
    ASSERT_EQ(v.size(), 3u);
    EXPECT_POINT(v[0], 0, 0);
    EXPECT_POINT(v[2], 25, 0);
    EXPECT_EQ(longer->GetFirstVertex()->arc, 0.5);
    EXPECT_EQ(longer->GetFirstVertex()->z, 7.0);
    EXPECT_EQ(longer->GetFirstVertex()->endWidth, 2.0);
    // The vertex is moved in the copy, so the original gets no vertex record.
    EXPECT_EQ(CountRecords(kUndoPlineVer), 0);

    // Its first segment picked, nothing beyond the first vertex: refused,
    // although a boundary lies beyond the last vertex.
    block.GetSelSet().Clear();
    Boundary(25);
    DrDbPolyline* q = Pline({{0, 10}, {10, 10}, {20, 10}});
    EXPECT_FALSE(Extend(q, {5, 10}));
    // Picked farther from the end segment than the aperture: refused.
    EXPECT_FALSE(Extend(q, {15, 11}, 0.5));
    EXPECT_FALSE(q->IsErased());

    // Two vertices with boundaries beyond both ends: the start goes.
    Boundary(-4);
    DrDbPolyline* two = Pline({{0, 20}, {10, 20}});
    mark = block.GetLastEntity();
    // The only segment is both first and last. The start wins even though the pick at x = 9 is
    // nearer the other end and x = 25 lies beyond it.
    ASSERT_TRUE(Extend(two, {9, 20}));
    made = After(mark);
    ASSERT_EQ(made.size(), 1u);
    v = Vertices(*As<DrDbPolyline>(made[0]));
    EXPECT_POINT(v[0], -4, 20);
    EXPECT_POINT(v[1], 10, 20);

    // Closed polylines are refused.
    DrDbPolyline* closed = Pline({{0, 30}, {10, 30}, {10, 35}}, true);
    EXPECT_FALSE(Extend(closed, {5, 30}));
}

TEST_F(ExtendTest, ArcAlongItsCircleToTheCrossingOnThePickedSide) {
    // Quarter arc of radius 10; x = -5 crosses its circle at 2pi/3 and 4pi/3.
    Boundary(-5);
    struct Case {
        double pickAngle, start, included;
    };
    // The new arc overshoots by a length of 1e-4 at both ends; divided by the radius this is 1e-5
    // rad. The start therefore moves back by d and the sweep grows by 2d.
    const double d = 1e-4 / 10.0;
    // Pick 1.4 is nearer the end at pi/2, which runs on to 2pi/3. Pick 0.2 is nearer the start,
    // which runs backwards from 0 to 4pi/3, adding 2pi/3 to the original pi/2.
    for (const Case& c : {Case{1.4, 2 * kGePi - d, 2 * kGePi / 3 + 2 * d}, Case{0.2, 4 * kGePi / 3 - d, 2 * kGePi / 3 + kGePi / 2 + 2 * d}}) {
        SCOPED_TRACE(c.pickAngle);
        DrDbArc* arc = Arc(0, 0, 10, 0.0, kGePi / 2);
        DrDbEntity* mark = block.GetLastEntity();
        ASSERT_TRUE(Extend(arc, {10 * std::cos(c.pickAngle), 10 * std::sin(c.pickAngle)}));
        std::vector<DrDbEntity*> made = After(mark);
        ASSERT_EQ(made.size(), 1u);
        auto* longer = As<DrDbArc>(made[0]);
        ASSERT_NE(longer, nullptr);
        EXPECT_NEAR(longer->start, c.start, 1e-9);
        EXPECT_NEAR(longer->included, c.included, 1e-9);
    }
}

TEST_F(ExtendTest, EllipticArcPastItsEndAndOneUndoStepReverts) {
    Boundary(-5);
    DrDbEllipse* e = Ellipse(0, 0, 10, 5, 0.0);
    e->start = 0.0;
    e->included = kGePi / 2;
    e->Regen();
    DrDbEntity* mark = block.GetLastEntity();
    ASSERT_TRUE(Extend(e, {0.5, 5}));
    std::vector<DrDbEntity*> made = After(mark);
    ASSERT_EQ(made.size(), 1u);
    auto* longer = As<DrDbEllipse>(made[0]);
    ASSERT_NE(longer, nullptr);
    // For an ellipse the overshoot is divided by the mean of the half axes, (10 + 5) / 2 = 7.5.
    const double d = 1e-4 / 7.5;
    EXPECT_NEAR(longer->start, 2 * kGePi - d, 1e-9);
    // The end chord, continued, meets x = -5 a little above y = 5.
    EXPECT_NEAR(longer->included, 3 * kGePi / 4, 0.05);
    // The curve itself has x = -5 at y = 4.33, a direction of about 2.43 rad, which the 0.05
    // tolerance around 3pi/4 = 2.356 shuts out.
    EXPECT_GT(longer->included, kGePi / 2 + 0.5);
    EXPECT_EQ(longer->a, 10.0);
    EXPECT_EQ(longer->b, 5.0);

    ASSERT_TRUE(Undo().Undo(&block));
    EXPECT_FALSE(e->IsErased());
    EXPECT_TRUE(longer->IsErased());
}

}  // namespace
