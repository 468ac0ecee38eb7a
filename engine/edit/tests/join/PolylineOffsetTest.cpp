// Polyline offset: true offsets of straight and bulged polylines (mitred
// joints, round joins, dropped arcs, spikes), moved vertices of smoothed and
// round-vertex polylines, refusals, the report of the new polyline and the
// kernel's tangency margin.
#include <gtest/gtest.h>

#include <cmath>

#include "edit/join/PolylineOffset.h"
#include "edit/tests/EditLayerSetUp.h"
#include "edit/tests/selection/SelectionTestSupport.h"
#include "entities/DrEntitiesHooks.h"
#include "geometry/CGeArc.h"
#include "geometry/CGeCircle.h"
#include "geometry/GeAngle.h"

namespace {


// Builds straight and bulged polylines in the model block, offsets them by a signed distance and
// compares the new polyline vertex by vertex with coordinates worked out by hand. A positive
// distance goes to the right of the direction of travel, a negative one to the left. Plain
// polylines are checked as offset segments joined anew, smoothed and round-vertex ones as vertices
// moved one by one. The offset is reached through a shared hook, so a test may clear it and the
// tear-down does so too.
struct Offset : public SelectionFixture {
    void SetUp() override {
        SelectionFixture::SetUp();
        StartEditLayers();
    }
    void TearDown() override {
        EntitiesHooks().polylineOffset = nullptr;
        SelectionFixture::TearDown();
    }
    // A polyline with the bulge of each vertex.
    DrDbPolyline* Bulged(std::initializer_list<std::tuple<double, double, double>> vertices, bool closed = false) {
        auto* p = static_cast<DrDbPolyline*>(model.AddEntity(new DrDbPolyline(&model, 0)));
        // A bulge is the tangent of a quarter of the arc's sweep, positive counter-clockwise: 1 is
        // a half circle, 0 a straight segment up to the next vertex.
        for (const auto& [x, y, b] : vertices) p->AddVertex({x, y}, b, 0.0, 0.0);
        p->SetClosed(closed);
        p->SetLayer(layer);
        p->Regen();
        return p;
    }
    DrDbPolyline* OffsetOf(DrDbPolyline& p, double d) {
        int count = -1;
        DrDbEntity* made = nullptr;
        EXPECT_TRUE(p.Offset(d, count, made));
        // The count must agree with the pointer. The offset can succeed with nothing made, so the
        // result may be null.
        EXPECT_EQ(count, made ? 1 : 0);
        return static_cast<DrDbPolyline*>(made);
    }
    static void ExpectVertices(const DrDbPolyline& p, std::initializer_list<std::tuple<double, double, double>> want,
                               double tol = 1e-9) {
        // This must stop on a mismatch: the loop follows the vertex links once per wanted entry
        // and would run past the end of a shorter polyline.
        ASSERT_EQ(p.GetVertexCount(), want.size());
        const DrVertex* v = p.GetFirstVertex();
        int i = 0;
        for (const auto& [x, y, b] : want) {
            EXPECT_NEAR(v->x, x, tol) << "vertex " << i;
            EXPECT_NEAR(v->y, y, tol) << "vertex " << i;
            EXPECT_NEAR(v->arc, b, tol) << "vertex " << i;
            v = v->Next();
            ++i;
        }
    }
};

TEST_F(Offset, CounterClockwiseSquareGrowsToTheRightAndShrinksToTheLeft) {
    DrDbPolyline* sq = Pline({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    sq->SetClosed(true);
    sq->SetColor(4);
    // Only the first offset runs inside a group, so it is still the one to undo after the second.
    Undo().BeginGroup();
    DrDbPolyline* out = OffsetOf(*sq, 1);
    Undo().EndGroup();
    ASSERT_NE(out, nullptr);
    EXPECT_TRUE(out->IsClosed());
    // The first vertex is the joint at the end of the first segment.
    ExpectVertices(*out, {{11, -1, 0}, {11, 11, 0}, {-1, 11, 0}, {-1, -1, 0}});
    EXPECT_EQ(out->GetColor(), 4);
    EXPECT_EQ(out->GetLayer(), layer);
    // Building the source raised no such event, so the one seen belongs to the copy.
    ASSERT_EQ(Events(132).size(), 1u);
    EXPECT_EQ(Events(132)[0].entity, out);

    DrDbPolyline* in = OffsetOf(*sq, -1);
    ASSERT_NE(in, nullptr);
    ExpectVertices(*in, {{9, 1, 0}, {9, 9, 0}, {1, 9, 0}, {1, 1, 0}});

    ASSERT_TRUE(Undo().Undo(&model));  // the first offset
    EXPECT_TRUE(out->IsErased());
    EXPECT_FALSE(sq->IsErased());
}

TEST_F(Offset, OpenCornerIsMitredOutsideAndCutInside) {
    DrDbPolyline* p = Pline({{0, 0}, {10, 0}, {10, 10}});
    DrDbPolyline* out = OffsetOf(*p, 1);
    ExpectVertices(*out, {{0, -1, 0}, {11, -1, 0}, {11, 10, 0}});
    // The mitre tip lies d / sin(half the corner) from the corner: 1 / sin 45 degrees.
    EXPECT_NEAR(PointDistance(out->GetVertex(1)->GetPoint(), {10, 0}), std::sqrt(2.0), 1e-12);
    EXPECT_FALSE(out->IsClosed());
    DrDbPolyline* in = OffsetOf(*p, -1);
    ExpectVertices(*in, {{0, 1, 0}, {9, 1, 0}, {9, 10, 0}});
}

TEST_F(Offset, LineMissingTheOffsetArcGetsARoundJoinAboutTheVertex) {
    // Up from (10, 0), then clockwise over to (13, 0): the offset to the
    // right runs outside the corner and inside the small arc.
    DrDbPolyline* p = Bulged({{0, 0, 0}, {10, 0, -1}, {13, 0, 0}});
    DrDbPolyline* out = OffsetOf(*p, 1);
    // The half circle has centre (11.5, 0) and radius 1.5, which the offset shrinks to 0.5. The
    // offset line y = -1 passes 1 below that centre and cannot meet it, so a quarter circle from
    // (10, -1) to (11, 0) bridges the gap; its bulge is tan(90 / 4 degrees).
    ExpectVertices(*out, {{0, -1, 0}, {10, -1, std::tan(kGePi / 8)}, {11, 0, -1}, {12, 0, 0}});
    CGeArc join;
    ASSERT_TRUE(join.SetStartEndBulge(out->GetVertex(1)->GetPoint(), out->GetVertex(1)->arc,
                                      out->GetVertex(2)->GetPoint()));
    EXPECT_NEAR(join.cx, 10, 1e-9);
    EXPECT_NEAR(join.cy, 0, 1e-9);
    EXPECT_NEAR(join.radius, 1, 1e-9);
}

TEST_F(Offset, ArcWhoseOffsetRadiusIsNotPositiveIsDropped) {
    // A half circle of radius 2 turning counter-clockwise between two lines.
    DrDbPolyline* p = Bulged({{0, 0, 0}, {10, 0, 1}, {14, 0, 0}, {24, 6, 0}});
    // The left is the arc's inner side here: 2 - 3 = -1 leaves no radius to draw.
    DrDbPolyline* out = OffsetOf(*p, -3);
    ASSERT_NE(out, nullptr);
    // The neighbours meet at the crossing of their offset lines.
    ASSERT_EQ(out->GetVertexCount(), 3u);
    for (DrVertex* v = out->GetFirstVertex(); v; v = v->Next()) EXPECT_EQ(v->arc, 0.0);
    ExpectNear(out->GetVertex(0)->GetPoint(), 0, 3);
    EXPECT_NEAR(out->GetVertex(1)->y, 3, 1e-9);
    // Nothing but that arc: no piece, nothing made.
    DrDbPolyline* arcOnly = Bulged({{10, 0, 1}, {14, 0, 0}});
    int count = -1;
    // Preset to a non-null value to prove that the call itself clears it.
    DrDbEntity* made = reinterpret_cast<DrDbEntity*>(1);
    EXPECT_TRUE(arcOnly->Offset(-3, count, made));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(made, nullptr);
}

TEST_F(Offset, BulgedCirclePolylineKeepsItsCentre) {
    DrDbPolyline* c = Bulged({{1, 0, 1}, {-1, 0, 1}}, true);
    // Two half circles of radius 1 run counter-clockwise, so the right is outside and both radii
    // become 1.5. The list starts at (-1.5, 0), the end of the first half.
    DrDbPolyline* out = OffsetOf(*c, 0.5);
    ExpectVertices(*out, {{-1.5, 0, 1}, {1.5, 0, 1}});
    EXPECT_TRUE(out->IsClosed());
    EXPECT_NEAR(out->GetLength(), 2 * kGePi * 1.5, 1e-6);
}

TEST_F(Offset, ZeroLengthSegmentsGiveNoPiece) {
    // The repeated (10, 0) makes a segment without a direction; the result must equal that of the
    // plain square.
    DrDbPolyline* sq = Pline({{0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}});
    sq->SetClosed(true);
    DrDbPolyline* out = OffsetOf(*sq, 1);
    ExpectVertices(*out, {{11, -1, 0}, {11, 11, 0}, {-1, 11, 0}, {-1, -1, 0}});
}

TEST_F(Offset, PathTurningBackOnItselfLosesTheSpike) {
    DrDbPolyline* p = Pline({{0, 0}, {10, 0}, {0, 0.1}});
    // The corner is only about 0.01 radians wide, so a mitre would reach 0.01 / sin(0.005), about
    // 2 units, past it. The joint is left out instead and the two offset ends are connected
    // directly. The wanted end point is rounded, hence the wider tolerance.
    DrDbPolyline* out = OffsetOf(*p, 0.01);
    ExpectVertices(*out, {{0, -0.01, 0}, {1e-4, 0.11, 0}}, 1e-5);
}

TEST_F(Offset, TheKernelKeepsItsTangencyMarginAfterAnOffset) {
    // The line runs into the half circle tangentially: offset by -1, y = 1 just touches the circle
    // of radius 4 about (10, 5). After this the default margin must still miss gaps of 0.00005,
    // which only the explicit wider margin accepts.
    DrDbPolyline* p = Bulged({{0, 0, 0}, {10, 0, 1}, {10, 10, 0}});
    ASSERT_NE(OffsetOf(*p, -1), nullptr);
    const CGeCircle a{1.0, 0.0, 0.0};
    const CGeCircle b{1.0, 2.00005, 0.0};
    EXPECT_EQ(a.IntersectCircle(b), 0);
    EXPECT_EQ(a.IntersectCircle(b, kOffsetTangency), 1);
    const CGeLine line{-5, 1.00005, 5, 1.00005};
    EXPECT_EQ(line.IntersectCircle(a, 0), 0);
    CGePoint hit[2];
    EXPECT_EQ(line.IntersectCircle(a, 0, hit, kOffsetTangency), 1);
}

TEST_F(Offset, SmoothedPolylineCornersAreMitredCappedOrMovedPerpendicular) {
    const double d = 0.5;
    struct Case {
        double cornerDegrees;
        CGePoint want;
    };
    const double half2 = kGePi / 180.0;  // half of a 2 degree corner
    // The mitre factor is 1 / sin(half the corner). At 2 degrees the vertex still moves along the
    // bisector, but only 10 * d = 5 units; at 1 degree it moves by d, square to the incoming
    // segment.
    for (const Case& k : {
             Case{90.0, {10 + d, -d}},                                       // mitre factor sqrt 2
             Case{2.0, {10 + 10 * d * std::cos(half2), -10 * d * std::sin(half2)}},  // factor 57: capped at 10
             Case{1.0, {10, -d}},                                            // factor 115: perpendicular
         }) {
        const double theta = k.cornerDegrees * kGePi / 180.0;
        // The last vertex is set so that the corner between the two segments measures theta; at 90
        // degrees it is (10, 10).
        DrDbPolyline* p = Pline({{0, 0}, {10, 0}, {10 + 10 * std::cos(kGePi - theta), 10 * std::sin(kGePi - theta)}});
        p->SetFitType(kPlineFitCubic);
        p->GetVertex(1)->z = 7;
        DrDbPolyline* out = OffsetOf(*p, d);
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(out->GetFitKind(), kPlineFitCubic);
        ExpectNear(out->GetVertex(1)->GetPoint(), k.want.x, k.want.y, 1e-9);
        EXPECT_EQ(out->GetVertex(1)->z, 7);
        ExpectNear(out->GetVertex(0)->GetPoint(), 0, -d, 1e-12);  // ends: perpendicular
    }
}

TEST_F(Offset, RoundVertexRadiiFollowTheSideAndNeverGoNegative) {
    DrDbPolyline* sq = Pline({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    sq->SetClosed(true);
    sq->SetFitType(kPlineFitRound);
    sq->SetCommonRadius(2);
    sq->SetHasCommonRadius(true);
    for (double d : {3.0, -3.0}) {
        DrDbPolyline* out = OffsetOf(*sq, d);
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(out->GetFitKind(), kPlineFitRound);
        EXPECT_EQ(out->GetPlineFlags() & kPlineCommonRadius, 0u);
        // With this fit the arc field holds a corner radius, not a bulge: 2 + 3 = 5 outwards,
        // while 2 - 3 = -1 is held at 0. Each vertex has its own radius, so the common radius flag
        // must be gone.
        for (DrVertex* v = out->GetFirstVertex(); v; v = v->Next()) EXPECT_EQ(v->arc, d > 0 ? 5.0 : 0.0);
        ExpectNear(out->GetVertex(0)->GetPoint(), -d, -d, 1e-9);
    }
    // The source is left as it was.
    EXPECT_NE(sq->GetPlineFlags() & kPlineCommonRadius, 0u);
}

TEST_F(Offset, LockedShortOrUninstalledOffsetsAreRefused) {
    DrDbPolyline* p = Pline({{0, 0}, {10, 0}});
    DrDbPolyline* one = Pline({{0, 0}});
    int count = -1;
    DrDbEntity* made = nullptr;
    EXPECT_FALSE(one->Offset(1, count, made));
    // Each obstacle is lifted before the next is set, so that every refusal has a single cause.
    p->SetLayer(locked);
    EXPECT_FALSE(p->Offset(1, count, made));
    EXPECT_EQ(made, nullptr);
    p->SetLayer(layer);
    drawing.SetReadOnly(true);
    EXPECT_FALSE(p->Offset(1, count, made));
    drawing.SetReadOnly(false);
    EntitiesHooks().polylineOffset = nullptr;
    EXPECT_FALSE(p->Offset(1, count, made));
    EXPECT_EQ(Entities().size(), 2u);
    EXPECT_TRUE(Events(132).empty());
}

}  // namespace
