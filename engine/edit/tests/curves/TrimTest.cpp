/*
 * Checks TrimEntity, which removes the stretch of a curve around the pick, bounded by its
 * crossings with the selected edges. What remains is made as new entities and the original is
 * erased, so a test draws its edges last and reads the pieces that follow the final edge. Open
 * curves can leave two pieces, closed ones leave a single open piece. Pieces of circles, arcs and
 * ellipses overshoot their cuts slightly, which the expected angles include. When no usable piece
 * would remain or the pick is ambiguous, the call returns false and the original stays.
 */
#include <cmath>

#include "CurveTestSupport.h"
#include "edit/curves/CurveTrim.h"
#include "geometry/GeAngle.h"

namespace {

class TrimTest : public CurveFixture {
public:
    // A radial edge from the centre out through the circle at the direction.
    DrDbLine* Ray(double cx, double cy, double angle, double length) {
        // With a length greater than the radius the ray crosses the circle once, at exactly the
        // given angle, so expected arc angles can be read off the test.
        DrDbLine* l = Line(cx, cy, cx + length * std::cos(angle), cy + length * std::sin(angle));
        Select(l);
        return l;
    }
    DrDbLine* Edge(double x1, double y1, double x2, double y2) {
        DrDbLine* l = Line(x1, y1, x2, y2);
        // Selection makes the line a cutting edge; an unselected line cuts nothing.
        Select(l);
        return l;
    }
    bool Trim(DrDbEntity* e, CGePoint pick) {
        // One group per trim lets a single undo restore the original and erase its pieces.
        Undo().BeginGroup();
        const bool ok = TrimEntity(block, *e, pick);
        Undo().EndGroup();
        return ok;
    }
};

TEST_F(TrimTest, LineKeepsTheStretchesOutsideThePickedOneWithTheirHeights) {
    struct Piece {
        double x1, z1, x2, z2;
    };
    struct Case {
        double pick;
        std::vector<Piece> pieces;
    };
    // The cuts are at x = 4 and x = 6. Pick 5 removes the middle and leaves two pieces; pick 8
    // removes 6 to 10, and the cut at 4 does not split what remains. The height rises from 0 to 10
    // along the line, so at each cut it equals x.
    const Case cases[] = {
        {5.0, {{0, 0, 4, 4}, {6, 6, 10, 10}}},
        {8.0, {{0, 0, 6, 6}}},
        {2.0, {{4, 4, 10, 10}}},
    };
    double y = 0.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pick);
        // Each case has its own row, and clearing the selection drops the edges of the row before.
        y += 10.0;
        DrDbLine* line = Line(0, y, 10, y);
        line->SetStartZ(0.0);
        line->SetEndZ(10.0);
        line->SetStartWidth(2.0);
        block.GetSelSet().Clear();
        Edge(4, y - 1, 4, y + 1);
        DrDbLine* last = Edge(6, y - 1, 6, y + 1);
        ASSERT_TRUE(Trim(line, {c.pick, y}));
        EXPECT_TRUE(line->IsErased());
        // The line was drawn before its edges, so the last edge is the mark after which the pieces
        // appear.
        std::vector<DrDbEntity*> made = After(last);
        ASSERT_EQ(made.size(), c.pieces.size());
        for (size_t i = 0; i < made.size(); ++i) {
            auto* piece = As<DrDbLine>(made[i]);
            ASSERT_NE(piece, nullptr);
            EXPECT_POINT(piece->Start(), c.pieces[i].x1, y);
            EXPECT_POINT(piece->End(), c.pieces[i].x2, y);
            EXPECT_NEAR(piece->GetStartZ(), c.pieces[i].z1, 1e-12);
            EXPECT_NEAR(piece->GetEndZ(), c.pieces[i].z2, 1e-12);
            // Heights are interpolated, but the width set on the original is not passed on.
            EXPECT_EQ(piece->GetStartWidth(), 0.0);
        }
    }
}

TEST_F(TrimTest, RefusalsChangeNothing) {
    DrDbLine* line = Line(0, 0, 10, 0);
    // No cut at all; then a pick exactly on the cut.
    EXPECT_FALSE(Trim(line, {5, 0}));
    Edge(4, -1, 4, 1);
    // A pick on the cut itself belongs to neither side, so there is no stretch to remove.
    EXPECT_FALSE(Trim(line, {4, 0}));
    EXPECT_FALSE(line->IsErased());

    // A circle crossed once.
    DrDbCircle* circle = Circle(20, 0, 5);
    Ray(20, 0, 1.0, 10);
    // One crossing does not bound a stretch on a closed curve; two are needed.
    EXPECT_FALSE(Trim(circle, {20, -5}));
    EXPECT_FALSE(circle->IsErased());
    EXPECT_EQ(CountRecords(kUndoExplode), 0);

    // The worked entity, itself selected, is not its own edge.
    block.GetSelSet().Clear();
    DrDbLine* crossing = Edge(-5, -5, 5, 5);
    DrDbLine* selected = Edge(-5, 5, 5, -5);
    (void)crossing;
    EXPECT_TRUE(Trim(selected, {-4, 4}));
}

TEST_F(TrimTest, CircleLeavesTheArcAwayFromThePickWithItsOvershoot) {
    struct Case {
        double pick, start, included;
    };
    // The overshoot is a length of 1e-4, which at radius 5 is 2e-5 rad at either end.
    const double d = 1e-4 / 5.0;
    // The cuts are at 0.5 and 2.0 rad. Pick 1.0 lies between them, so the arc from 2.0 round to
    // 0.5 remains, 2pi - 1.5 long; pick 3.0 lies outside and leaves the 1.5 rad between them.
    for (const Case& c : {Case{1.0, 2.0 - d, 2 * kGePi - 1.5 + 2 * d}, Case{3.0, 0.5 - d, 1.5 + 2 * d}}) {
        SCOPED_TRACE(c.pick);
        block.GetSelSet().Clear();
        DrDbCircle* circle = Circle(0, 0, 5);
        Ray(0, 0, 0.5, 10);
        DrDbLine* last = Ray(0, 0, 2.0, 10);
        ASSERT_TRUE(Trim(circle, {5 * std::cos(c.pick), 5 * std::sin(c.pick)}));
        std::vector<DrDbEntity*> made = After(last);
        ASSERT_EQ(made.size(), 1u);
        auto* arc = As<DrDbArc>(made[0]);
        ASSERT_NE(arc, nullptr);
        EXPECT_NEAR(arc->start, c.start, 1e-9);
        EXPECT_NEAR(arc->included, c.included, 1e-9);
        EXPECT_EQ(arc->radius, 5.0);
    }
}

TEST_F(TrimTest, ArcAndEllipticArcPiecesReachPastTheirEnds) {
    // Clockwise arc from 2 rad to 0 rad, cut at 1 rad, picked near its end.
    DrDbArc* arc = Arc(0, 0, 10, 2.0, -2.0);
    DrDbLine* ray = Ray(0, 0, 1.0, 20);
    ASSERT_TRUE(Trim(arc, {10 * std::cos(0.5), 10 * std::sin(0.5)}));
    std::vector<DrDbEntity*> made = After(ray);
    ASSERT_EQ(made.size(), 1u);
    auto* piece = As<DrDbArc>(made[0]);
    ASSERT_NE(piece, nullptr);
    // The arc runs clockwise, so overshooting its start means a larger angle. The piece from 2 to
    // 1 rad gains 1e-4 / 10 = 1e-5 at both ends, and its sweep stays negative.
    EXPECT_NEAR(piece->start, 2.0 + 1e-5, 1e-9);
    EXPECT_NEAR(piece->included, -(1.0 + 2e-5), 1e-9);

    // Elliptic arc over the upper half, cut at the top, picked on the right.
    block.GetSelSet().Clear();
    DrDbEllipse* e = Ellipse(50, 0, 10, 5, 0.0);
    e->start = 0.0;
    e->included = kGePi;
    e->Regen();
    DrDbLine* edge = Edge(50, -10, 50, 10);
    ASSERT_TRUE(Trim(e, {50 + 10 * std::cos(0.3), 5 * std::sin(0.3)}));
    made = After(edge);
    ASSERT_EQ(made.size(), 1u);
    auto* half = As<DrDbEllipse>(made[0]);
    ASSERT_NE(half, nullptr);
    // Elliptic pieces overshoot by a length of 0.01, not 1e-4, divided by the mean half axis of
    // 7.5.
    const double d = 0.01 / 7.5;
    EXPECT_NEAR(half->start, kGePi / 2 - d, 1e-6);
    EXPECT_NEAR(half->included, kGePi / 2 + 2 * d, 1e-6);
    EXPECT_EQ(half->a, 10.0);

    // A full ellipse cut at its top and bottom, picked on the right: the
    // left half remains, counter-clockwise from the top.
    block.GetSelSet().Clear();
    DrDbEllipse* full = Ellipse(100, 0, 10, 5, 0.0);
    DrDbLine* cut = Edge(100, -10, 100, 10);
    ASSERT_TRUE(Trim(full, {110, 0.1}));
    made = After(cut);
    ASSERT_EQ(made.size(), 1u);
    auto* left = As<DrDbEllipse>(made[0]);
    ASSERT_NE(left, nullptr);
    EXPECT_NEAR(left->start, kGePi / 2 - d, 1e-6);
    EXPECT_NEAR(left->included, kGePi + 2 * d, 1e-6);
}

TEST_F(TrimTest, ATinyArcPieceIsLeftOutNeverUsed) {
    // The only piece would be below 1e-4 rad: nothing changes.
    DrDbArc* arc = Arc(0, 0, 10, 0.0, 2.0);
    Ray(0, 0, 5e-5, 20);
    // The pick at 1.0 removes everything after the cut, which leaves only 5e-5 rad in front of it.
    // The trim is refused, so the arc is not erased without a successor.
    EXPECT_FALSE(Trim(arc, {10 * std::cos(1.0), 10 * std::sin(1.0)}));
    EXPECT_FALSE(arc->IsErased());

    // With a second cut the other piece is made alone.
    DrDbLine* ray = Ray(0, 0, 1.0, 20);
    // The pick now lies between the cuts at 5e-5 and 1.0. The tiny piece in front is dropped and
    // the stretch from 1.0 to 2.0 becomes the only one.
    ASSERT_TRUE(Trim(arc, {10 * std::cos(0.5), 10 * std::sin(0.5)}));
    std::vector<DrDbEntity*> made = After(ray);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_NEAR(As<DrDbArc>(made[0])->start, 1.0 - 1e-5, 1e-9);
    EXPECT_TRUE(arc->IsErased());
}

TEST_F(TrimTest, ClosedOutlinesLeaveOneOpenPolylineThroughTheirStart) {
    DrDbPolyline* p = Pline({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
    p->SetElevation(4.0);
    Edge(5, -1, 5, 1);
    DrDbLine* last = Edge(5, 9, 5, 11);
    // Picked on the right side, between the two cuts in path order.
    ASSERT_TRUE(Trim(p, {10, 5}));
    std::vector<DrDbEntity*> made = After(last);
    ASSERT_EQ(made.size(), 1u);
    auto* piece = As<DrDbPolyline>(made[0]);
    ASSERT_NE(piece, nullptr);
    EXPECT_FALSE(piece->IsClosed());
    const std::vector<CGePoint> v = Vertices(*piece);
    ASSERT_EQ(v.size(), 4u);
    EXPECT_POINT(v[0], 5, 10);
    EXPECT_POINT(v[1], 0, 10);
    EXPECT_POINT(v[2], 0, 0);
    EXPECT_POINT(v[3], 5, 0);
    // A piece of a closed outline keeps the elevation on the entity, with its vertex heights at 0.
    EXPECT_EQ(piece->GetFirstVertex()->z, 0.0);
    EXPECT_EQ(piece->GetElevation(), 4.0);

    // A rounded rectangle crossed twice: its outline with tessellated corners.
    block.GetSelSet().Clear();
    DrDbRect* r = Rect(50, 0, 20, 10, 2.0);
    Edge(50, -10, 50, 10);
    DrDbLine* edge = Edge(40, 0, 60, 0);
    // The two edges meet the outline at the middle of its four sides, and the pick removes the
    // lower left quarter.
    ASSERT_TRUE(Trim(r, {45, -5}));
    made = After(edge);
    ASSERT_EQ(made.size(), 1u);
    auto* outline = As<DrDbPolyline>(made[0]);
    ASSERT_NE(outline, nullptr);
    EXPECT_GT(outline->GetVertexCount(), 10u);
    // Three quarters of the rounded outline, about 42.42; the tolerance allows for corners made of
    // short chords, which are slightly shorter than true arcs.
    EXPECT_NEAR(outline->GetLength(), 0.75 * (2 * (20 + 10) - 8 * 2 + 2 * kGePi * 2), 0.05);
}

TEST_F(TrimTest, OpenPolylinePiecesTakeItsElevationAndOneUndoRestores) {
    DrDbPolyline* p = Add(new DrDbPolyline(&block, 0));
    p->AddVertex({0, 0}, 1.0, 0.0, 0.0);  // half circle below, centre (5, 0)
    p->AddVertex({10, 0}, 0.0, 0.0, 0.0);
    p->SetElevation(2.5);
    p->Regen();
    DrDbLine* edge = Edge(5, 1, 5, -10);
    // The edge crosses the half circle at its lowest point (5, -5), and the pick is on the left
    // quarter, so the right quarter remains.
    ASSERT_TRUE(Trim(p, {1, -3}));
    std::vector<DrDbEntity*> made = After(edge);
    ASSERT_EQ(made.size(), 1u);
    auto* piece = As<DrDbPolyline>(made[0]);
    ASSERT_NE(piece, nullptr);
    EXPECT_GT(piece->GetVertexCount(), 3u);
    for (DrVertex* v = piece->GetFirstVertex(); v; v = v->Next()) {
        // The arc comes back as straight segments: bulges are 0, vertices stay within 0.01 of the
        // circle, and here the elevation is written into each vertex height.
        EXPECT_EQ(v->arc, 0.0);
        EXPECT_EQ(v->z, 2.5);
        EXPECT_GE(v->x, 5.0 - 1e-9);
        EXPECT_NEAR(PointDistance(v->GetPoint(), {5, 0}), 5.0, 0.01);
    }
    ASSERT_TRUE(Undo().Undo(&block));
    EXPECT_FALSE(p->IsErased());
    EXPECT_TRUE(piece->IsErased());
}

}  // namespace
