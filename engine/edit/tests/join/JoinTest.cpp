// Joining curves into polylines: the chain builder, the selection and block
// joins with their join records, the rectangle fallback, and the block-wide
// joiner with circles, long chains, undo and redo.
#include <gtest/gtest.h>

#include <cmath>

#include "edit/join/DrJoin.h"
#include "edit/tests/selection/SelectionTestSupport.h"
#include "entities/curves/DrDbArc.h"
#include "entities/shapes/DrDbRect.h"
#include "geometry/GeAngle.h"

namespace {


// SelJoin works on the selected curves, JoinBlockCurves and JoinAll on the whole block. Tests that
// look at records or undo wrap the join in BeginGroup and EndGroup, so that everything it does
// forms one step.
struct Join : public SelectionFixture {
    // Angles are in radians and included is the signed sweep; a negative one runs clockwise from
    // start.
    DrDbArc* Arc(double cx, double cy, double r, double start, double included) {
        auto* a = static_cast<DrDbArc*>(model.AddEntity(new DrDbArc(&model, 0)));
        a->SetCenter({cx, cy});
        a->SetRadius(r);
        a->SetStartAngle(start);
        a->SetArcAngle(included);
        a->SetLayer(layer);
        a->Regen();
        return a;
    }
    std::vector<CGePoint> Points(const DrDbPolyline& p) {
        std::vector<CGePoint> out;
        for (DrVertex* v = p.GetFirstVertex(); v; v = v->Next()) out.push_back(v->GetPoint());
        return out;
    }
    // Returns the first join record of the last group, or null if there is none. Records of other
    // kinds, such as the erasure of a tiny line, are passed over.
    CUndoJoin* OnlyJoinRecord() {
        const auto group = LastGroup();
        for (CUndoRecord* r : group)
            if (r->Kind() == kUndoJoin) return static_cast<CUndoJoin*>(r);
        return nullptr;
    }
    template <class T>
    std::vector<T*> Live() {
        std::vector<T*> out;
        for (DrDbEntity* e : Entities())
            if (!e->IsErased())
                if (auto* t = dynamic_cast<T*>(e)) out.push_back(t);
        return out;
    }
};

TEST_F(Join, SquareOfFourLinesBecomesOneClosedPolylineListedFirstInTheRecord) {
    DrDbLine* a = Line(0, 0, 10, 0);
    DrDbLine* c = Line(10, 10, 0, 10);
    DrDbLine* b = Line(10, 0, 10, 10);
    DrDbLine* d = Line(0, 0, 0, 10);  // points the other way
    // The order matters: the chain starts with c and then follows matching ends, not the
    // selection, so d comes next, turned round, then a and b.
    Select({c, a, d, b});
    Undo().BeginGroup();
    DrDbPolyline* pl = nullptr;
    ASSERT_TRUE(SelJoin(model, 0.001, pl));
    Undo().EndGroup();

    ASSERT_NE(pl, nullptr);
    EXPECT_TRUE(pl->IsClosed());
    // Four lines in a row have five points. The last falls on the first, so it is left out and the
    // closed flag supplies the final side.
    ASSERT_EQ(pl->GetVertexCount(), 4u);
    const auto pts = Points(*pl);
    // Every run has both ends linked: the chain starts with the first selected.
    ExpectNear(pts[0], 10, 10);
    ExpectNear(pts[1], 0, 10);
    ExpectNear(pts[2], 0, 0);
    ExpectNear(pts[3], 10, 0);
    for (DrDbEntity* e : {static_cast<DrDbEntity*>(a), static_cast<DrDbEntity*>(b), static_cast<DrDbEntity*>(c),
                          static_cast<DrDbEntity*>(d)})
        EXPECT_TRUE(e->IsErased());
    EXPECT_TRUE(Selected().empty());
    EXPECT_EQ(pl->GetLayer(), c->GetLayer());

    const auto group = LastGroup();
    ASSERT_EQ(group.size(), 1u);  // the erasures and setters recorded nothing
    auto* r = OnlyJoinRecord();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->mode, 0);
    // The new polyline comes first, then the sources in chain order, which differs from the order
    // of selection.
    EXPECT_EQ(r->ids, (std::vector<uint64_t>{pl->GetId(), c->GetId(), d->GetId(), a->GetId(), b->GetId()}));
    ASSERT_EQ(Events(132).size(), 1u);
    EXPECT_EQ(Events(132)[0].entity, pl);
    // The join must leave recording switched on, or later edits would be missing from the undo
    // history.
    EXPECT_TRUE(Undo().IsRecording());

    // The single join record is enough to erase the polyline and bring back the four lines.
    ASSERT_TRUE(Undo().Undo(&model));
    EXPECT_TRUE(pl->IsErased());
    EXPECT_FALSE(a->IsErased());
    EXPECT_FALSE(d->IsErased());
}

// The middle line runs from (2, 0) to (1, 0), so its points are reversed to continue from the
// first line. The distant line does not make the join fail; it is simply not used.
TEST_F(Join, ReversedMiddleRunIsTurnedAndAFarLineStaysOut) {
    DrDbLine* a = Line(0, 0, 1, 0);
    DrDbLine* b = Line(2, 0, 1, 0);
    DrDbLine* c = Line(2, 0, 3, 1);
    DrDbLine* far = Line(50, 50, 60, 50);
    Select({a, b, c, far});
    DrDbPolyline* pl = nullptr;
    ASSERT_TRUE(SelJoin(model, 0.001, pl));
    EXPECT_FALSE(pl->IsClosed());
    const auto pts = Points(*pl);
    ASSERT_EQ(pts.size(), 4u);
    ExpectNear(pts[0], 0, 0);
    ExpectNear(pts[1], 1, 0);
    ExpectNear(pts[2], 2, 0);
    ExpectNear(pts[3], 3, 1);
    EXPECT_FALSE(far->IsErased());
}

TEST_F(Join, TinySelectedLineIsErasedWithItsOwnRecordAndLeftOutOfTheJoin) {
    DrDbLine* a = Line(0, 0, 5, 0);
    // Its length of 0.0001 is below the tolerance of 0.01. The lines on either side meet at (5, 0)
    // without it, so the chain has three vertices.
    DrDbLine* tiny = Line(5, 0, 5.0001, 0);
    DrDbLine* b = Line(5, 0, 5, 5);
    Select({a, tiny, b});
    Undo().BeginGroup();
    DrDbPolyline* pl = nullptr;
    ASSERT_TRUE(SelJoin(model, 0.01, pl));
    Undo().EndGroup();

    EXPECT_TRUE(tiny->IsErased());
    EXPECT_EQ(pl->GetVertexCount(), 3u);
    auto* r = OnlyJoinRecord();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->ids, (std::vector<uint64_t>{pl->GetId(), a->GetId(), b->GetId()}));

    ASSERT_TRUE(Undo().Undo(&model));
    EXPECT_FALSE(tiny->IsErased());  // its erasure is part of the same step
    EXPECT_FALSE(a->IsErased());
    EXPECT_TRUE(pl->IsErased());
}

// The tolerance applies to x and y separately: an offset of (t, -t) still meets, while 1.1 t along
// one axis does not.
TEST_F(Join, EndsMeetInsideTheToleranceBox) {
    const double t = 0.01;
    struct Case {
        double dx, dy;
        bool meet;
    };
    for (const Case& k : {Case{0.9 * t, 0.9 * t, true}, Case{t, -t, true}, Case{1.1 * t, 0, false},
                          Case{0, -1.1 * t, false}}) {
        DrDbLine* a = Line(0, 0, 10, 0);
        DrDbLine* b = Line(10 + k.dx, k.dy, 20, 5);
        Select({a, b});
        DrDbPolyline* pl = nullptr;
        // Succeeds even when the ends do not meet: the first selected line then becomes a polyline
        // of two vertices on its own.
        ASSERT_TRUE(SelJoin(model, t, pl));
        // A curve the chain does not come to stays out of it.
        EXPECT_EQ(pl->GetVertexCount(), k.meet ? 3u : 2u) << k.dx << " " << k.dy;
        EXPECT_EQ(b->IsErased(), k.meet);
        // A line that did not join is still selected, and would otherwise enter the next case.
        UnselectAll(model);
    }
    // 0.9 t in both directions is farther than t, yet inside the box.
    EXPECT_GT(std::hypot(0.9 * t, 0.9 * t), t);
}

// The bulge is the tangent of a quarter of the sweep: for 90 degrees, tan(pi/8), about 0.414. It
// sits on the vertex where the arc starts. The joint at (0, 1) is stored once, so two arc ends and
// three polyline vertices give four.
TEST_F(Join, ArcsKeepTheirBulgeAndPolylinesTheirVertices) {
    Arc(0, 0, 1, 0, kGePi / 2);       // (1, 0) to (0, 1), bulge tan(pi/8)
    DrDbPolyline* p = Pline({{0, 1}, {-1, 1}, {-1, 3}});
    Select({Entities()[0], p});
    DrDbPolyline* pl = nullptr;
    ASSERT_TRUE(SelJoin(model, 1e-6, pl));
    ASSERT_EQ(pl->GetVertexCount(), 4u);
    EXPECT_NEAR(pl->GetVertex(0)->arc, std::tan(kGePi / 8), 1e-12);
    ExpectNear(pl->GetVertex(1)->GetPoint(), 0, 1, 1e-12);
    EXPECT_EQ(pl->GetVertex(1)->arc, 0.0);
    ExpectNear(pl->GetVertex(3)->GetPoint(), -1, 3);
    EXPECT_EQ(pl->GetFitKind(), kPlineFitBulge);
}

TEST_F(Join, ReversingARunCarriesBulgesAndWidthsWithTheirSegments) {
    DrJoinChain run;
    // Bulge and widths belong to the segment leaving a vertex. Reversed, the segment from (0, 1)
    // to (2, 2) leaves from (2, 2), so its data moves there: bulge -0.25 becomes 0.25 and widths
    // 3, 4 become 4, 3. Position and z stay with their own vertex, and the new last vertex carries
    // no segment.
    run.vertices = {{0.5, 1, 0, 0, 7, 1, 2}, {-0.25, 0, 1, 0, 8, 3, 4}, {0.0, 2, 2, 0, 9, 0, 0}};
    run.Reverse();
    ASSERT_EQ(run.count(), 3);
    EXPECT_EQ(run.vertices[0].x, 2);
    EXPECT_EQ(run.vertices[0].flags, 2);
    EXPECT_EQ(run.vertices[0].z, 9);
    EXPECT_EQ(run.vertices[0].bulge, 0.25);
    EXPECT_EQ(run.vertices[0].startWidth, 4);
    EXPECT_EQ(run.vertices[0].endWidth, 3);
    EXPECT_EQ(run.vertices[1].bulge, -0.5);
    EXPECT_EQ(run.vertices[1].startWidth, 2);
    EXPECT_EQ(run.vertices[2].bulge, 0.0);
    EXPECT_EQ(run.vertices[2].endWidth, 0.0);
}

TEST_F(Join, RoundVertexRunKeepsEachCornerRadiusWithItsVertexWhenTurned) {
    DrDbPolyline* rounded = Pline({{0, 0}, {5, 0}, {5, 5}});
    rounded->SetFitType(kPlineFitRound);
    // With this fit type arc holds a corner radius, which belongs to the vertex and not to a
    // segment. Turning the run must neither move nor negate it; handled like a bulge, the 2 would
    // land on vertex 0 as -2.
    rounded->GetVertex(1)->arc = 2;
    DrDbLine* line = Line(-5, 0, 0, 0);  // meets the polyline's start
    Select({rounded, line});
    DrDbPolyline* pl = nullptr;
    ASSERT_TRUE(SelJoin(model, 1e-6, pl));
    EXPECT_EQ(pl->GetFitKind(), kPlineFitRound);
    // The polyline's start is linked, its end free: the chain runs it
    // backwards and then the line.
    ASSERT_EQ(pl->GetVertexCount(), 4u);
    ExpectNear(pl->GetVertex(0)->GetPoint(), 5, 5);
    ExpectNear(pl->GetVertex(1)->GetPoint(), 5, 0);
    ExpectNear(pl->GetVertex(3)->GetPoint(), -5, 0);
    EXPECT_EQ(pl->GetVertex(0)->arc, 0.0);
    EXPECT_EQ(pl->GetVertex(1)->arc, 2.0);
    EXPECT_EQ(pl->GetVertex(2)->arc, 0.0);
}

TEST_F(Join, ChainBuilderNeedsTwoCurvesAndSkipsErasedHiddenAndClosedOnes) {
    DrDbLine* a = Line(0, 0, 1, 0);
    DrDbLine* hidden = Line(1, 0, 2, 0);
    hidden->SetHidden(true);
    DrDbPolyline* closedPl = Pline({{1, 0}, {2, 0}, {2, 1}});
    closedPl->SetClosed(true);
    DrDbCircle* circle = Circle(1, 0, 1);
    CWvList items;
    for (DrDbEntity* e : std::initializer_list<DrDbEntity*>{a, hidden, closedPl, circle}) items.Add(new DrEntPtr(e));
    std::vector<DrJoinChain> chains;
    // The starting values are deliberately wrong, so the checks show that the call writes both
    // outputs.
    int64_t count = -1;
    bool closed = true;
    EXPECT_FALSE(JoinChains(static_cast<DrEntPtr*>(items.GetHead()), chains, count, closed, 0.01, false));
    EXPECT_EQ(count, 0);

    // Only the open line was usable before. The arc starts at that line's end, which gives the two
    // curves a chain needs.
    items.Add(new DrEntPtr(Arc(0, 0, 1, 0, kGePi / 2)));  // (1, 0) to (0, 1)
    items.Add(new DrEntPtr(Line(50, 0, 51, 0)));         // reaches nothing
    // The last argument asks for arcs as points, so the arc's run has more than two vertices and
    // no bulges.
    ASSERT_TRUE(JoinChains(static_cast<DrEntPtr*>(items.GetHead()), chains, count, closed, 0.01, true));
    ASSERT_EQ(count, 2);
    EXPECT_FALSE(closed);
    EXPECT_EQ(chains[0].entity, a);
    EXPECT_GT(chains[1].count(), 2);  // the arc taken as points
    for (const DrJoinVertex& v : chains[1].vertices) EXPECT_EQ(v.bulge, 0.0);
    ExpectNear(chains[1].End(), 0, 1, 1e-12);
}

TEST_F(Join, SingleRectangularPolylineBecomesARectangleOnTheCurrentLayer) {
    DrDbTableRecord* current = AddRecord(kTableLayer, u"Current");
    // Makes the current layer differ from the source's, so the layer check shows which of the two
    // the rectangle takes.
    drawing.GetTable(kTableLayer)->SetCurrentRecord(current);
    DrDbPolyline* p = Pline({{0, 0}, {0, 4}, {6, 4}, {6, 0}});
    p->SetClosed(true);
    p->SetColor(5);
    p->SetFlag(kEntFlagFilled, true);
    DrDbPolyline* bulged = Pline({{10, 0}, {10, 4}, {16, 4}, {16, 0}});
    // One bulged side rules this polyline out, which leaves p as the single candidate for the
    // rectangle.
    bulged->GetFirstVertex()->arc = 0.5;
    bulged->SetClosed(true);
    Select({p, bulged});
    Undo().BeginGroup();
    DrDbPolyline* pl = nullptr;
    EXPECT_TRUE(SelJoin(model, 0.001, pl));
    Undo().EndGroup();

    // The output pointer is for polylines only. The rectangle has to be found in the block,
    // although the call returned true.
    EXPECT_EQ(pl, nullptr);
    const auto rects = Live<DrDbRect>();
    ASSERT_EQ(rects.size(), 1u);
    DrDbRect* r = rects[0];
    ExpectNear(r->GetCenter(), 3, 2);
    EXPECT_NEAR(r->GetWidth(), 6, 1e-12);
    EXPECT_NEAR(r->GetHeight(), 4, 1e-12);
    EXPECT_NEAR(r->GetAngle(), 0, 1e-12);
    EXPECT_EQ(r->GetLayer(), current);
    EXPECT_EQ(r->GetColor(), 5);
    EXPECT_TRUE(r->HasFlag(kEntFlagFilled));
    EXPECT_TRUE(p->IsErased());
    EXPECT_FALSE(bulged->IsErased());  // arcs are no rectangle
    auto* rec = OnlyJoinRecord();
    ASSERT_NE(rec, nullptr);
    // Mode 1 marks a replacement, as opposed to mode 0 for a joined chain; the ids again list the
    // new entity before its source.
    EXPECT_EQ(rec->mode, 1);
    EXPECT_EQ(rec->ids, (std::vector<uint64_t>{r->GetId(), p->GetId()}));

    ASSERT_TRUE(Undo().Undo(&model));
    EXPECT_TRUE(r->IsErased());
    EXPECT_FALSE(p->IsErased());
}

TEST_F(Join, BlockCurvesJoinWithAllPropertiesAndKeepTheSelection) {
    DrDbLine* a = Line(0, 0, 1, 0);
    a->SetColor(3);
    a->SetElevation(2.5);
    a->SetXDataText(u"tag");
    DrDbLine* b = Line(1, 0, 1, 1);
    DrDbCircle* c = Circle(5, 5, 1);
    // The selected circle cannot take part in a chain. Selecting it shows that the block join
    // neither limits itself to the selection nor changes it.
    Select({c});
    Undo().BeginGroup();
    DrDbPolyline* pl = nullptr;
    ASSERT_TRUE(JoinBlockCurves(model, 0.001, pl));
    Undo().EndGroup();
    // Colour, elevation and extended data come from the first line; the second has none of these
    // set.
    EXPECT_EQ(pl->GetColor(), 3);
    EXPECT_EQ(pl->GetElevation(), 2.5);
    EXPECT_TRUE(pl->HasXDataText());
    EXPECT_EQ(Selected(), (std::vector<DrDbEntity*>{c}));
    EXPECT_TRUE(a->IsErased() && b->IsErased());
    EXPECT_EQ(OnlyJoinRecord()->ids, (std::vector<uint64_t>{pl->GetId(), a->GetId(), b->GetId()}));

    // Nothing left to join: an empty record of the replacement kind.
    Undo().BeginGroup();
    // The circle and the new polyline give no further chain. The call returns false, resets the
    // pointer left by the first join, and still adds a record.
    EXPECT_FALSE(JoinBlockCurves(model, 0.001, pl));
    Undo().EndGroup();
    EXPECT_EQ(pl, nullptr);
    ASSERT_NE(OnlyJoinRecord(), nullptr);
    EXPECT_EQ(OnlyJoinRecord()->mode, 1);
    EXPECT_TRUE(OnlyJoinRecord()->ids.empty());
}

// ---- JoinAll ----

TEST_F(Join, JoinAllTurnsArcsOfOneCircleIntoACircle) {
    struct Case {
        std::vector<std::pair<double, double>> arcs;  // start, included
        double radius;
    };
    // Two halves, then four quarters added out of angular order: 0, 180, 90 and 270 degrees. The
    // circle must not depend on the arcs being listed in sequence.
    for (const Case& k : {Case{{{0, kGePi}, {kGePi, kGePi}}, 2.0},
                          Case{{{0, kGePi / 2}, {kGePi, kGePi / 2}, {kGePi / 2, kGePi / 2}, {3 * kGePi / 2, kGePi / 2}}, 3.0}}) {
        // Clears the previous case, whose circle would otherwise be counted again.
        model.DeleteEntities();
        for (const auto& [start, included] : k.arcs) Arc(1, 1, k.radius, start, included);
        int64_t joined = 0, made = 0;
        // Returns false here although a circle was made, so the result is read from the counters:
        // joined counts source curves, made counts new entities.
        EXPECT_FALSE(JoinAll(model, 1e-6, joined, made));
        EXPECT_EQ(joined, int64_t(k.arcs.size()));
        EXPECT_EQ(made, 1);
        const auto circles = Live<DrDbCircle>();
        ASSERT_EQ(circles.size(), 1u);
        EXPECT_NEAR(circles[0]->radius, k.radius, 1e-12);
        ExpectNear(circles[0]->GetCenter(), 1, 1);
        EXPECT_TRUE(Live<DrDbArc>().empty());
    }
}

TEST_F(Join, JoinAllHalfCirclesGiveTheRadiusOfTheSecondArc) {
    Arc(0, 0, 2, 0, kGePi);
    // The radii differ by 0.000001, well inside the tolerance of 0.0001. The exact comparison
    // below shows that the second value is taken over, not averaged.
    Arc(0, 0, 2.000001, kGePi, kGePi);
    int64_t joined = 0, made = 0;
    JoinAll(model, 1e-4, joined, made);
    const auto circles = Live<DrDbCircle>();
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_EQ(circles[0]->radius, 2.000001);
}

TEST_F(Join, JoinAllKeepsTheJointVertexOfAPolylineAfterAnotherCurve) {
    Line(0, 0, 1, 0);
    Pline({{1, 0}, {2, 0}, {2, 1}});
    Line(2, 1, 3, 1);
    Line(40, 40, 41, 40);  // alone
    int64_t joined = 0, made = 0;
    JoinAll(model, 1e-6, joined, made);
    // The separate line is not counted as joined and is the one live line left at the end.
    EXPECT_EQ(joined, 3);
    EXPECT_EQ(made, 1);
    const auto plines = Live<DrDbPolyline>();
    ASSERT_EQ(plines.size(), 1u);
    const auto pts = Points(*plines[0]);
    // Grown forward, then backward from the first line: the polyline comes
    // after the last line and repeats the joint.
    ASSERT_EQ(pts.size(), 6u);
    ExpectNear(pts[0], 3, 1);
    ExpectNear(pts[1], 2, 1);
    ExpectNear(pts[2], 2, 1);
    ExpectNear(pts[3], 2, 0);
    ExpectNear(pts[4], 1, 0);
    ExpectNear(pts[5], 0, 0);
    EXPECT_EQ(Live<DrDbLine>().size(), 1u);
}

TEST_F(Join, JoinAllOfAClosedLoopRunsTheOtherWayAndTurnsArcs) {
    Line(0, 0, 10, 0);
    Arc(10, 5, 5, -kGePi / 2, kGePi);  // (10, 0) round to (10, 10)
    // Runs from (0, 10) to (10, 10), against the direction of the loop, so it has to be turned
    // before it can follow the arc.
    Line(0, 10, 10, 10);           // end to end with the arc's end
    Line(0, 10, 0, 0);
    int64_t joined = 0, made = 0;
    JoinAll(model, 1e-6, joined, made);
    EXPECT_EQ(joined, 4);
    const auto plines = Live<DrDbPolyline>();
    ASSERT_EQ(plines.size(), 1u);
    DrDbPolyline& p = *plines[0];
    EXPECT_TRUE(p.IsClosed());
    ASSERT_EQ(p.GetVertexCount(), 4u);
    // Built (0,0) (10,0) (10,10) (0,10), then reversed.
    const auto pts = Points(p);
    ExpectNear(pts[0], 0, 10, 1e-9);
    ExpectNear(pts[1], 10, 10, 1e-9);
    ExpectNear(pts[2], 10, 0, 1e-9);
    ExpectNear(pts[3], 0, 0, 1e-9);
    // A half circle has bulge tan(pi/4) = 1, and the final reversal makes it -1 and moves it to
    // the vertex at (10, 10).
    EXPECT_NEAR(p.GetVertex(1)->arc, -1.0, 1e-9);  // the arc run clockwise
    // Three sides of 10 and a half circle of radius 5, so the reversal has kept the arc on the
    // right segment.
    EXPECT_NEAR(p.GetLength(), 30 + 5 * kGePi, 1e-6);
}

TEST_F(Join, JoinAllIsUndoneAndRedone) {
    DrDbLine* a = Line(0, 0, 1, 0);
    DrDbLine* b = Line(1, 0, 1, 1);
    // Shorter than the tolerance of 0.001: it is erased and later restored with the others, but
    // not counted among the four joined.
    DrDbLine* tiny = Line(5, 5, 5, 5.00001);
    DrDbLine* c = Line(10, 0, 11, 0);
    DrDbLine* d = Line(11, 0, 11, 1);
    Undo().BeginGroup();
    int64_t joined = 0, made = 0;
    JoinAll(model, 0.001, joined, made);
    Undo().EndGroup();
    EXPECT_EQ(joined, 4);
    EXPECT_EQ(made, 2);
    const auto plines = Live<DrDbPolyline>();
    ASSERT_EQ(plines.size(), 2u);
    EXPECT_EQ(Events(132).size(), 2u);
    for (DrDbLine* l : {a, b, tiny, c, d}) EXPECT_TRUE(l->IsErased());
    // The sources stay in the block, erased, so the records can find them.
    EXPECT_EQ(Entities().size(), 7u);

    ASSERT_TRUE(Undo().Undo(&model));
    for (DrDbLine* l : {a, b, tiny, c, d}) EXPECT_FALSE(l->IsErased());
    for (DrDbPolyline* p : plines) EXPECT_TRUE(p->IsErased());
    ExpectNear(a->Start(), 0, 0);
    ExpectNear(a->End(), 1, 0);

    // Redo swaps the erased state back on the same entities, so the pointers taken before the undo
    // remain usable.
    ASSERT_TRUE(Undo().Redo(&model));
    for (DrDbLine* l : {a, b, tiny, c, d}) EXPECT_TRUE(l->IsErased());
    for (DrDbPolyline* p : plines) EXPECT_FALSE(p->IsErased());
}

// Both curves end at (1, 0), so one of them has to be run backwards in the chain. That must happen
// on a copy: undo brings the sources back, and a turned bulge or sweep would come back with them.
TEST_F(Join, JoinAllLeavesReversedSourcesUnchanged) {
    DrDbPolyline* p = Pline({{5, 0}, {2, 0}, {1, 0}});
    p->GetFirstVertex()->arc = 0.25;
    DrDbArc* arc = Arc(0, 0, 1, kGePi, -kGePi);  // clockwise, (-1, 0) to (1, 0)
    Undo().BeginGroup();
    int64_t joined = 0, made = 0;
    JoinAll(model, 1e-6, joined, made);
    Undo().EndGroup();
    EXPECT_EQ(joined, 2);
    // A tolerance of 0 demands the exact original value.
    EXPECT_NEAR(p->GetFirstVertex()->arc, 0.25, 0);
    ExpectNear(p->GetFirstVertex()->GetPoint(), 5, 0);
    EXPECT_EQ(arc->included, -kGePi);
    EXPECT_EQ(arc->start, kGePi);
}

TEST_F(Join, JoinAllGrowsChainsBeyondAFixedWorkList) {
    const int n = 20000;
    // Each line starts exactly where the one before ends, so all 20000 form one chain with 20001
    // vertices.
    for (int i = 0; i < n; ++i) Line(i, 0, i + 1, 0);
    int64_t joined = 0, made = 0;
    JoinAll(model, 1e-6, joined, made);
    EXPECT_EQ(joined, n);
    EXPECT_EQ(made, 1);
    const auto plines = Live<DrDbPolyline>();
    ASSERT_EQ(plines.size(), 1u);
    EXPECT_EQ(plines[0]->GetVertexCount(), uint32_t(n + 1));
}

TEST_F(Join, JoinAllToleranceComesFromTheExtents) {
    // An empty model yields the diagonal of a 100 by 100 area divided by 200000, about 0.0007.
    EXPECT_NEAR(JoinAllTolerance(model), std::hypot(100.0, 100.0) / 200000, 1e-15);
    Line(0, 0, 30, 40);
    // Brings the extents up to date with the new line, whose 30 by 40 box has a diagonal of 50 and
    // so gives 0.00025.
    model.UpdateExtents(nullptr);
    EXPECT_NEAR(JoinAllTolerance(model), 50.0 / 200000, 1e-15);
}

}  // namespace
