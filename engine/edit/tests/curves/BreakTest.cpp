/*
 * Checks BreakEntity on lines, circles, arcs, ellipses, polylines and rectangles: which pieces
 * come out, in what order and direction, and when nothing is changed. Pieces are appended to the
 * end of the block's list, so a test breaks an entity and reads what follows it with After. That
 * works while the entity was the last one before the break, so a further case in the same test
 * adds a new entity and uses that as its mark. The last test covers the place of the pieces in the
 * list, undo and redo.
 */
#include <cmath>

#include "CurveTestSupport.h"
#include "edit/curves/CurveBreak.h"
#include "geometry/GeAngle.h"

namespace {

class BreakTest : public CurveFixture {
public:
    // Holds an undo group open around the call, as an editing command would. A test that counts
    // the records of BreakEntity's own group has to call BreakEntity directly.
    bool Break(DrDbEntity* e, std::vector<CGePoint> pts, double aperture = 0.01) {
        Undo().BeginGroup();
        const bool ok = BreakEntity(block, *e, pts.data(), int(pts.size()), aperture);
        Undo().EndGroup();
        return ok;
    }
    // The circle is centred on the origin; curves placed elsewhere need their offset added by
    // hand.
    static CGePoint OnCircle(double r, double angle) { return {r * std::cos(angle), r * std::sin(angle)}; }
};

TEST_F(BreakTest, LineIntoPiecesAtTheFeetOfItsPoints) {
    DrDbLine* line = Line(0, 0, 10, 0);
    line->SetColor(3);
    line->SetStartZ(2.0);
    // The point lies 0.005 off the line, inside the aperture of 0.01, and the cut falls on its
    // foot (4, 0).
    ASSERT_TRUE(Break(line, {{4, 0.005}}));
    std::vector<DrDbEntity*> pieces = After(line);
    ASSERT_EQ(pieces.size(), 2u);
    auto* a = As<DrDbLine>(pieces[0]);
    auto* b = As<DrDbLine>(pieces[1]);
    ASSERT_TRUE(a && b);
    EXPECT_POINT(a->Start(), 0, 0);
    EXPECT_POINT(a->End(), 4, 0);
    EXPECT_POINT(b->Start(), 4, 0);
    EXPECT_POINT(b->End(), 10, 0);
    EXPECT_EQ(a->GetColor(), 3);
    // The colour passes to the pieces, but the start Z of 2.0 does not.
    EXPECT_EQ(a->GetStartZ(), 0.0);
    EXPECT_TRUE(line->IsErased());

    // Two points with one foot give two lines, not three.
    DrDbLine* other = Line(0, 5, 10, 5);
    // The points lie 0.005 above and below the line, and both have the foot (6, 5).
    ASSERT_TRUE(Break(other, {{6, 5.005}, {6, 4.995}}));
    EXPECT_EQ(After(other).size(), 2u);

    // Only beyond the end, within the aperture: unchanged.
    DrDbLine* third = Line(0, 9, 10, 9);
    EXPECT_FALSE(Break(third, {{10.005, 9}}));
    EXPECT_TRUE(After(third).empty());
    EXPECT_FALSE(third->IsErased());
}

TEST_F(BreakTest, NoTouchingPointOpensNoUndoGroup) {
    DrDbLine* line = Line(0, 0, 10, 0);
    // The point is 3 away from the line, far outside the aperture; the second call passes a count
    // of 0 instead.
    const CGePoint far{5, 3};
    EXPECT_FALSE(BreakEntity(block, *line, &far, 1, 0.01));
    EXPECT_FALSE(BreakEntity(block, *line, &far, 0, 0.01));
    EXPECT_EQ(CountAllRecords(), 0);
    // A kind that cannot be broken still gets its (empty) group.
    DrDbXline* x = Xline(0, 0, 0);
    const CGePoint on{5, 0};
    EXPECT_FALSE(BreakEntity(block, *x, &on, 1, 0.01));
    EXPECT_EQ(CountRecords(kUndoEnd), 1);
}

TEST_F(BreakTest, CircleIntoArcsInItsDirection) {
    struct Case {
        bool clockwise;
        double start0, included0, start1, included1;
    };
    // The sign of included carries the direction. Counterclockwise, the arc from 1 to 2 rad spans
    // 1 and the rest 2 pi - 1. Clockwise, the way from 1 to 2 rad is the long one, so the first
    // piece takes -(2 pi - 1) and the second -1.
    for (const Case& c : {Case{false, 1.0, 1.0, 2.0, 2 * kGePi - 1.0}, Case{true, 1.0, -(2 * kGePi - 1.0), 2.0, -1.0}}) {
        SCOPED_TRACE(c.clockwise);
        DrDbCircle* circle = Circle(0, 0, 5);
        circle->SetClockwise(c.clockwise);
        ASSERT_TRUE(Break(circle, {OnCircle(5, 1.0), OnCircle(5, 2.0)}));
        std::vector<DrDbEntity*> pieces = After(circle);
        ASSERT_EQ(pieces.size(), 2u);
        auto* a = As<DrDbArc>(pieces[0]);
        auto* b = As<DrDbArc>(pieces[1]);
        ASSERT_TRUE(a && b);
        EXPECT_NEAR(a->start, c.start0, 1e-9);
        EXPECT_NEAR(a->included, c.included0, 1e-9);
        EXPECT_NEAR(b->start, c.start1, 1e-9);
        EXPECT_NEAR(b->included, c.included1, 1e-9);
        EXPECT_NEAR(a->radius, 5.0, 1e-12);
    }
    // One point gives nothing.
    DrDbCircle* circle = Circle(20, 0, 5);
    EXPECT_FALSE(Break(circle, {{25, 0}}));
    EXPECT_FALSE(circle->IsErased());
}

TEST_F(BreakTest, ArcIntoThreeArcsAndPointsPastItsEndsCountAsTheEnds) {
    DrDbArc* arc = Arc(0, 0, 10, 0.0, 2.0);
    // The points are given against the arc's direction, yet the pieces must come in order along
    // it: cuts at 0.5 and 1.5 divide 0 to 2 into 0.5, 1.0 and 0.5.
    ASSERT_TRUE(Break(arc, {OnCircle(10, 1.5), OnCircle(10, 0.5)}));
    std::vector<DrDbEntity*> pieces = After(arc);
    ASSERT_EQ(pieces.size(), 3u);
    const double expected[3][2] = {{0.0, 0.5}, {0.5, 1.0}, {1.5, 0.5}};
    for (int i = 0; i < 3; ++i) {
        auto* a = As<DrDbArc>(pieces[i]);
        ASSERT_NE(a, nullptr);
        EXPECT_NEAR(a->start, expected[i][0], 1e-9);
        EXPECT_NEAR(a->included, expected[i][1], 1e-9);
    }

    // A point just past the end (within the aperture) and one just before
    // the start: no piece leaves the arc.
    DrDbArc* cw = Arc(30, 0, 10, 2.0, -2.0);  // clockwise from 2 to 0 rad
    // At radius 10 an overshoot of 0.0005 rad is 0.005 in length, within the aperture of 0.05.
    // Both outer points fall on the ends, which leaves the cut at 1 rad and two pieces.
    const double past = -0.0005, before = 2.0005;
    ASSERT_TRUE(Break(cw, {{30 + 10 * std::cos(past), 10 * std::sin(past)}, {30 + 10 * std::cos(1.0), 10 * std::sin(1.0)},
                           {30 + 10 * std::cos(before), 10 * std::sin(before)}},
                      0.05));
    pieces = After(cw);
    ASSERT_EQ(pieces.size(), 2u);
    auto* a = As<DrDbArc>(pieces[0]);
    auto* b = As<DrDbArc>(pieces[1]);
    EXPECT_NEAR(a->start, 2.0, 1e-9);
    EXPECT_NEAR(a->included, -1.0, 1e-9);
    EXPECT_NEAR(b->start, 1.0, 1e-9);
    EXPECT_NEAR(b->included, -1.0, 1e-9);
}

TEST_F(BreakTest, FullEllipseIntoTwoArcsCoveringIt) {
    DrDbEllipse* e = Ellipse(0, 0, 10, 5, 0.0);
    ASSERT_TRUE(Break(e, {{0, 5}, {0, -5}}, 0.05));
    std::vector<DrDbEntity*> pieces = After(e);
    ASSERT_EQ(pieces.size(), 2u);
    auto* a = As<DrDbEllipse>(pieces[0]);
    auto* b = As<DrDbEllipse>(pieces[1]);
    ASSERT_TRUE(a && b);
    // The cuts lie on the short axis, at pi/2 and 3 pi/2. The second piece runs from 3 pi/2
    // through 0 back to pi/2, and the two spans add up to a full turn.
    EXPECT_NEAR(a->start, kGePi / 2, 1e-6);
    EXPECT_NEAR(a->included, kGePi, 1e-6);
    EXPECT_NEAR(b->start, 3 * kGePi / 2, 1e-6);
    EXPECT_NEAR(b->included, kGePi, 1e-6);
    EXPECT_EQ(a->a, 10.0);
    EXPECT_EQ(a->b, 5.0);

    // One point on a full ellipse: nothing.
    DrDbEllipse* f = Ellipse(40, 0, 10, 5, 0.0);
    EXPECT_FALSE(Break(f, {{40, 5}}, 0.05));

    // A clockwise elliptic arc over the upper half, from pi to 0, broken at
    // its top: two clockwise quarters in its direction.
    DrDbEllipse* g = Ellipse(80, 0, 10, 5, 0.0);
    g->start = kGePi;
    g->included = -kGePi;
    g->Regen();
    ASSERT_TRUE(Break(g, {{80, 5}}, 0.05));
    pieces = After(g);
    ASSERT_EQ(pieces.size(), 2u);
    a = As<DrDbEllipse>(pieces[0]);
    b = As<DrDbEllipse>(pieces[1]);
    EXPECT_NEAR(a->start, kGePi, 1e-6);
    EXPECT_NEAR(a->included, -kGePi / 2, 1e-6);
    EXPECT_NEAR(b->start, kGePi / 2, 1e-6);
    EXPECT_NEAR(b->included, -kGePi / 2, 1e-6);
}

TEST_F(BreakTest, ClosedPolylineIntoTheStretchBetweenThenTheWrapAround) {
    DrDbPolyline* p = Pline({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
    // The cuts lie on the right and top sides. The first piece runs between them over the corner
    // (10, 10); the second takes the other three corners. Each cut point ends one piece and starts
    // the other, so four corners become 3 + 5 vertices.
    ASSERT_TRUE(Break(p, {{10, 5}, {5, 10}}));
    std::vector<DrDbEntity*> pieces = After(p);
    ASSERT_EQ(pieces.size(), 2u);
    auto* a = As<DrDbPolyline>(pieces[0]);
    auto* b = As<DrDbPolyline>(pieces[1]);
    ASSERT_TRUE(a && b);
    EXPECT_FALSE(a->IsClosed());
    const std::vector<CGePoint> va = Vertices(*a), vb = Vertices(*b);
    ASSERT_EQ(va.size(), 3u);
    EXPECT_POINT(va[0], 10, 5);
    EXPECT_POINT(va[1], 10, 10);
    EXPECT_POINT(va[2], 5, 10);
    ASSERT_EQ(vb.size(), 5u);
    EXPECT_POINT(vb[0], 5, 10);
    EXPECT_POINT(vb[1], 0, 10);
    EXPECT_POINT(vb[2], 0, 0);
    EXPECT_POINT(vb[3], 10, 0);
    EXPECT_POINT(vb[4], 10, 5);
    // Vertex additions of the pieces are no undo steps.
    EXPECT_EQ(CountRecords(kUndoPlineVer), 0);

    // One usable point: true, and nothing changes.
    DrDbPolyline* q = Pline({{20, 0}, {30, 0}, {30, 10}}, true);
    // Drops the records of the first break, so that the count below covers this call alone.
    Undo().Clear();
    // Here true does not mean that something was broken; a circle with a single point returns
    // false instead.
    ASSERT_TRUE(Break(q, {{30, 5}}));
    EXPECT_TRUE(After(q).empty());
    EXPECT_FALSE(q->IsErased());
    EXPECT_EQ(CountRecords(kUndoExplode), 0);

    // The same for a rectangle.
    DrDbRect* r = Rect(50, 0, 10, 4);
    ASSERT_TRUE(Break(r, {{55, 1}}));
    EXPECT_TRUE(After(r).empty());
    EXPECT_FALSE(r->IsErased());
    // The first call left the rectangle whole, so it can be broken again, now with a point on each
    // of two opposite sides.
    ASSERT_TRUE(Break(r, {{55, 1}, {45, -1}}));
    EXPECT_EQ(After(r).size(), 2u);
}

TEST_F(BreakTest, BulgedPolylineIntoStraightChains) {
    DrDbPolyline* p = Add(new DrDbPolyline(&block, 0));
    p->AddVertex({0, 0}, 1.0, 0.0, 0.0);  // a half circle up to (10, 0)
    p->AddVertex({10, 0}, 0.0, 0.0, 0.0);
    p->Regen();
    ASSERT_TRUE(Break(p, {{5, -5}}, 0.05));
    std::vector<DrDbEntity*> pieces = After(p);
    ASSERT_EQ(pieces.size(), 2u);
    for (DrDbEntity* e : pieces) {
        auto* piece = As<DrDbPolyline>(e);
        ASSERT_NE(piece, nullptr);
        // A bare chord would have two vertices. More than three, all within 0.01 of the circle of
        // radius 5 about (5, 0), show that the chain follows the former curve.
        EXPECT_GT(piece->GetVertexCount(), 3u);
        for (DrVertex* v = piece->GetFirstVertex(); v; v = v->Next()) {
            EXPECT_EQ(v->arc, 0.0);
            EXPECT_NEAR(PointDistance(v->GetPoint(), {5, 0}), 5.0, 0.01);
        }
    }
}

TEST_F(BreakTest, FirstPieceFollowsTheFormerLastEntityAndOneUndoStepReverts) {
    DrDbArc* arc = Arc(0, 0, 10, 0.0, 3.0);
    DrDbLine* last = Line(100, 100, 110, 100);
    ASSERT_TRUE(Break(arc, {OnCircle(10, 1.0)}));
    // The mark is the line added after the arc, which shows that the pieces go to the end of the
    // list and not next to the arc they replace.
    std::vector<DrDbEntity*> pieces = After(last);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(last->Next(), pieces[0]);
    EXPECT_NEAR(As<DrDbArc>(pieces[0])->start, 0.0, 1e-12);
    EXPECT_EQ(CountRecords(kUndoExplode), 1);

    // Undo marks the pieces as erased and leaves them in memory, so the pointers in pieces can
    // still be checked after it and after the redo.
    ASSERT_TRUE(Undo().Undo(&block));
    EXPECT_FALSE(arc->IsErased());
    EXPECT_TRUE(pieces[0]->IsErased());
    EXPECT_TRUE(pieces[1]->IsErased());
    ASSERT_TRUE(Undo().Redo(&block));
    EXPECT_TRUE(arc->IsErased());
    EXPECT_FALSE(pieces[1]->IsErased());
}

}  // namespace
