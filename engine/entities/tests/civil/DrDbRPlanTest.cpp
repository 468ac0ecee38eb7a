/*
 * Exercises a road plan entity: a chain of vertices whose inner corners can carry a circular curve
 * with optional clothoids, measured by station along the centre line. The fixture adds a plan to a
 * shared block, appends vertices and calls Regen, which brings lengths and stations up to date;
 * the tests then edit curves or vertices and compare the results with hand-computed geometry. Two
 * rules recur: an edit whose curves would not fit is refused or undone, and loaded or cloned plans
 * hold no stations until Regen has run. Storage, snapshots, CSV lines, drawing and property rows
 * are checked against the same small corner shapes.
 */
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "CivilTestSupport.h"
#include "database/entity/CDispBuffer.h"
#include "database/props/DrPropRowDef.h"
#include "database/props/DrPropValue.h"
#include "database/entity/DrSelSet.h"
#include "entities/civil/DrDbRPlan.h"
#include "geometry/CGeInsXform.h"
#include "geometry/CGePolyline.h"
#include "geometry/GeAngle.h"

namespace {


class RPlanTest : public CivilFixture {
protected:
    // The order of the points is the order of the chain, and the last one added ends up as the
    // current vertex. Regen runs once at the end, so the caller can read lengths straight away.
    DrDbRPlan* MakePlan(std::initializer_list<CGePoint> points) {
        auto* plan = AddRPlan(block.get());
        for (const CGePoint& p : points) plan->AddVertex(p);
        plan->Regen();
        return plan;
    }
    // (0,0) - (100,0) - (100,100) with a circular curve of R 50 at the corner.
    DrDbRPlan* MakeCorner(double R = 50.0) {
        DrDbRPlan* plan = MakePlan({{0, 0}, {100, 0}, {100, 100}});
        // EXPECT is used because the fatal ASSERT macros work only in functions returning void. No
        // Regen follows: tests read stations directly after SetCurve.
        EXPECT_TRUE(plan->GetVertex(1)->SetCurve(R, 0.0, 0.0));
        return plan;
    }
};

TEST_F(RPlanTest, NewPlanDefaults) {
    DrDbRPlan* plan = AddRPlan(block.get());
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(plan->GetType(), kEntRoadPlan);
    EXPECT_EQ(std::u16string(plan->GetTypeName()), u"Road Plan");
    EXPECT_EQ(plan->GetVertexCount(), 0);
    EXPECT_TRUE(plan->GetShowMarkers());
    EXPECT_EQ(plan->GetMarkerSize(), 15.0);
    EXPECT_EQ(plan->GetCurrentVertex(), nullptr);
    EXPECT_EQ(plan->Regen(), 0.0);
    CGePoint p;
    double dir = 0.0;
    int side = 0;
    // Without vertices not even station 0 exists.
    EXPECT_FALSE(plan->GetPointAtStation(0.0, p, dir, side));
    EXPECT_EQ(block->GetFirstEntity(), plan);
}

TEST_F(RPlanTest, TwoVerticesAreAStraightLineWithoutCurves) {
    DrDbRPlan* plan = MakePlan({{1, 2}, {31, 42}});
    EXPECT_TRUE(plan->IsValid());
    // The leg is 30 by 40, so its length is exactly 50.
    EXPECT_DOUBLE_EQ(plan->GetTotalLength(), 50.0);
    // An end vertex has a leg on one side only, hence no deflection to fit a curve into.
    EXPECT_FALSE(plan->GetFirstVertex()->SetCurve(10, 0, 0));
    EXPECT_FALSE(plan->GetLastVertex()->SetCurve(10, 0, 0));
    EXPECT_EQ(plan->GetCurrentVertex(), plan->GetLastVertex());
    EXPECT_EQ(plan->GetExtents().xmax, 31.0);
}

TEST_F(RPlanTest, CircularCornerStationing) {
    DrDbRPlan* plan = MakeCorner();
    const DrRPlanRec* v = plan->GetVertex(1);
    EXPECT_TRUE(plan->IsValid());
    EXPECT_NEAR(plan->GetDeflection(v), kGePi / 2, 1e-12);
    EXPECT_TRUE(v->curve.leftTurn);
    // The tangent length is R * tan(deflection / 2) = 50 * tan(45 degrees) = 50. The curve thus
    // starts at station 100 - 50 = 50, its arc is 50 * pi / 2 = 78.54 long, and the last 50 units
    // of the second leg bring the total to 178.54.
    EXPECT_NEAR(v->curve.t1, 50.0, 1e-9);
    EXPECT_NEAR(v->curve.t2, 50.0, 1e-9);
    EXPECT_NEAR(v->startStation, 50.0, 1e-9);
    EXPECT_NEAR(v->endStation, 50.0 + 25.0 * kGePi, 1e-9);
    EXPECT_NEAR(plan->GetTotalLength(), 100.0 + 25.0 * kGePi, 1e-9);
    EXPECT_NEAR(plan->GetLastVertex()->startStation, 100.0 + 25.0 * kGePi, 1e-9);

    // A radius whose tangents (150) run past the neighbours is refused and
    // changes nothing.
    EXPECT_FALSE(plan->GetVertex(1)->SetCurve(150.0, 0.0, 0.0));
    EXPECT_EQ(v->radius, 50.0);
    EXPECT_NEAR(plan->GetTotalLength(), 100.0 + 25.0 * kGePi, 1e-9);
    // Clothoids beyond the deflection are refused too; radius 0 removes the curve.
    EXPECT_FALSE(plan->GetVertex(1)->SetCurve(20.0, 40.0, 40.0));
    // The refused pair would have turned 40 / (2 * 20) = 1 radian each, 2 together, against a
    // deflection of only 1.57.
    EXPECT_TRUE(plan->GetVertex(1)->SetCurve(0.0, 0.0, 0.0));
    EXPECT_NEAR(plan->GetTotalLength(), 200.0, 1e-9);
}

TEST_F(RPlanTest, PointsAtStations) {
    DrDbRPlan* plan = MakeCorner();
    const double arcEnd = 50.0 + 25.0 * kGePi;
    // Side is 0 on the straight pieces and 1 on a left curve, with TS and ST themselves counted as
    // part of the curve. The middle row is half the arc: 45 degrees round the centre (50, 50),
    // which gives about (85.36, 14.64).
    struct Case {
        double station;
        double x, y, dir;
        int side;
    } cases[] = {
        {0.0, 0, 0, 0, 0},
        {25.0, 25, 0, 0, 0},
        {50.0, 50, 0, 0, 1},                  // TS
        {50.0 + 12.5 * kGePi, 50 + 50 * std::sqrt(0.5), 50 - 50 * std::sqrt(0.5), kGePi / 4, 1},
        {arcEnd, 100, 50, kGePi / 2, 1},        // ST
        {arcEnd + 25.0, 100, 75, kGePi / 2, 0},
        {arcEnd + 50.0, 100, 100, kGePi / 2, 0},
    };
    for (const Case& c : cases) {
        CGePoint p;
        // Neither -1 nor 7 is an expected answer, so an output left unwritten fails the checks
        // below.
        double dir = -1.0;
        int side = 7;
        ASSERT_TRUE(plan->GetPointAtStation(c.station, p, dir, side)) << c.station;
        EXPECT_NEAR(p.x, c.x, 1e-6) << c.station;
        EXPECT_NEAR(p.y, c.y, 1e-6) << c.station;
        EXPECT_NEAR(dir, c.dir, 1e-3) << c.station;
        EXPECT_EQ(side, c.side) << c.station;
    }
    CGePoint p;
    double dir = 0.0;
    int side = 0;
    // The plan ends at arcEnd + 50, which the table accepts; one unit beyond it, or before 0, is
    // refused.
    EXPECT_FALSE(plan->GetPointAtStation(arcEnd + 51.0, p, dir, side));
    EXPECT_FALSE(plan->GetPointAtStation(-1.0, p, dir, side));

    // A right turn answers side -1.
    DrDbRPlan* right = MakePlan({{0, 0}, {100, 0}, {100, -100}});
    ASSERT_TRUE(right->GetVertex(1)->SetCurve(50.0, 10.0, 10.0));
    // 30 units in is past the entry clothoid of 10 and well before the exit one, so the point lies
    // on the arc.
    ASSERT_TRUE(right->GetPointAtStation(right->GetVertex(1)->startStation + 30.0, p, dir, side));
    EXPECT_EQ(side, -1);
}

TEST_F(RPlanTest, StationOfAPointFollowsTheCentreLine) {
    DrDbRPlan* plan = MakeCorner();
    double station = 0.0;
    ASSERT_TRUE(plan->GetStationOfPoint({25, 3}, station));
    EXPECT_NEAR(station, 25.0, 1e-9);
    // The foot of this point is (100, 75), 25 units past ST, so the station is 50 + 78.54 + 25.
    // Summing one-degree chords comes out about 0.001 shorter than the true arc, hence the wide
    // tolerance.
    ASSERT_TRUE(plan->GetStationOfPoint({102, 75}, station));
    // The arc is measured on its drawn chords (one per degree).
    EXPECT_NEAR(station, 75.0 + 25.0 * kGePi, 0.01);
    // A single vertex forms no segment to project onto.
    DrDbRPlan* lone = MakePlan({{5, 5}});
    EXPECT_FALSE(lone->GetStationOfPoint({0, 0}, station));
}

TEST_F(RPlanTest, MoveIntoAnOverlapSnapsBack) {
    DrDbRPlan* plan = MakePlan({{0, 0}, {100, 0}, {100, 100}, {200, 100}});
    ASSERT_TRUE(plan->GetVertex(1)->SetCurve(40.0, 0.0, 0.0));
    ASSERT_TRUE(plan->GetVertex(2)->SetCurve(40.0, 0.0, 0.0));
    const double total = plan->GetTotalLength();
    // At (100, 50) the two curves' tangents (40 + 24.7) overlap on 50 units.
    EXPECT_TRUE(plan->MoveGrip(2, {100, 50}, 0));
    // MoveGrip answered true although the vertex went back to its old place, so its result does
    // not tell whether the move was kept. MoveVertex reports the same refusal as false.
    EXPECT_EQ(plan->GetVertex(2)->point.y, 100.0);
    EXPECT_TRUE(plan->IsValid());
    EXPECT_DOUBLE_EQ(plan->GetTotalLength(), total);
    EXPECT_FALSE(plan->MoveVertex(plan->GetVertex(2), {100, 50}));
    // A move that keeps the curves apart is taken.
    EXPECT_TRUE(plan->MoveVertex(plan->GetVertex(2), {100, 120}));
    // The leg is now 120 long and the tangents take 40 + 48.8 of it, so both curves fit.
    EXPECT_EQ(plan->GetVertex(2)->point.y, 120.0);
    // Grips are numbered like the vertices, 0 to 3 here; index 4 is one past the end.
    EXPECT_FALSE(plan->MoveGrip(4, {0, 0}, 0));
    DrGrip grip;
    ASSERT_TRUE(plan->GetGripPoint(3, grip));
    EXPECT_EQ(grip.point.x, 200.0);
    EXPECT_FALSE(plan->GetGripPoint(4, grip));
}

TEST_F(RPlanTest, SelectionTransformsLeaveThePlan) {
    DrDbRPlan* plan = MakeCorner();
    const CGePoint base{3, 4};
    // These whole-entity transforms change no vertex, unlike MoveVertex and MoveGrip.
    plan->Move(10, 10);
    plan->Scale(&base, 2, 2);
    plan->Rotate(&base, 1.0);
    plan->Mirror(CGeLine{0, 0, 0, 1});
    EXPECT_EQ(plan->GetVertex(1)->point.x, 100.0);
    EXPECT_EQ(plan->GetVertex(2)->point.y, 100.0);
    EXPECT_FALSE(plan->Explode());
}

TEST_F(RPlanTest, DeletingVerticesMovesTheCurrentOneAndDropsCurvesThatNoLongerFit) {
    DrDbRPlan* plan = MakePlan({{0, 0}, {100, 0}, {100, 40}, {0, 40}});
    // Both curves fit at first: their tangents, 30 and 5, share a leg of 40.
    ASSERT_TRUE(plan->GetVertex(1)->SetCurve(30.0, 0.0, 0.0));
    ASSERT_TRUE(plan->GetVertex(2)->SetCurve(5.0, 0.0, 0.0));
    ASSERT_TRUE(plan->SetCurrentVertex(2));
    // Without vertex 2 the corner at vertex 1 turns by 158 degrees and its
    // tangents (155) run past (100): the curve is dropped.
    EXPECT_TRUE(plan->DeleteVertex(plan->GetVertex(2)));
    EXPECT_EQ(plan->GetVertexCount(), 3);
    // The current vertex was the deleted one, so its predecessor takes over.
    EXPECT_EQ(plan->GetCurrentVertex(), plan->GetVertex(1));
    EXPECT_EQ(plan->GetVertex(1)->radius, 0.0);
    // Dropping the curve sets the radius to 0 and leaves no error mark on the vertex, so the plan
    // stays valid.
    EXPECT_EQ(plan->GetVertex(1)->bad, 0);
    plan->Regen();
    EXPECT_TRUE(plan->IsValid());

    // The first vertex, when current, hands over to its successor.
    ASSERT_TRUE(plan->SetCurrentVertex(0));
    EXPECT_TRUE(plan->DeleteVertex(plan->GetVertex(0)));
    // Deleting index 0 shifts the rest down, so the successor that became current now has index 0
    // itself.
    EXPECT_EQ(plan->IndexOf(plan->GetCurrentVertex()), 0);
    EXPECT_TRUE(plan->DeleteVertex(plan->GetVertex(1)));
    EXPECT_EQ(plan->GetVertexCount(), 1);
    // The only vertex, current, is not deleted.
    EXPECT_FALSE(plan->DeleteVertex(plan->GetVertex(0)));
    // DeleteAllVertices does empty the chain, even though DeleteVertex refuses to remove the last
    // one.
    plan->DeleteAllVertices();
    EXPECT_EQ(plan->GetVertexCount(), 0);
    EXPECT_EQ(plan->GetCurrentVertex(), nullptr);
    EXPECT_FALSE(plan->SetCurrentVertex(0));
}

TEST_F(RPlanTest, InsertVertexOnATangent) {
    DrDbRPlan* plan = MakeCorner();
    CGePoint foot;
    // The straight piece before the curve runs from (0, 0) to TS (50, 0).
    EXPECT_EQ(plan->FindTangentAt({25, 0.5}, 1.0, foot), plan->GetVertex(0));
    EXPECT_DOUBLE_EQ(foot.x, 25.0);
    EXPECT_DOUBLE_EQ(foot.y, 0.0);
    EXPECT_EQ(plan->FindTangentAt({75, 0.5}, 1.0, foot), nullptr);  // on the curve's tangent part
    // A miss also clears foot, which still held 25 from the hit before.
    EXPECT_EQ(foot.x, 0.0);
    // The point is 2 units off the line, beyond the tolerance of 1.
    EXPECT_EQ(plan->FindTangentAt({25, 2}, 1.0, foot), nullptr);
    // The result is the vertex where the leg begins; this straight piece runs from ST (100, 50) to
    // the end point.
    EXPECT_EQ(plan->FindTangentAt({100, 75}, 1.0, foot), plan->GetVertex(1));
    EXPECT_DOUBLE_EQ(foot.y, 75.0);

    DrRPlanRec* v = plan->InsertVertexAt({25, 0.5}, 1.0);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(plan->IndexOf(v), 1);
    EXPECT_EQ(plan->GetCurrentVertex(), v);
    EXPECT_EQ(plan->GetVertexCount(), 4);
    EXPECT_TRUE(plan->NeedsRegen());
    plan->Regen();
    EXPECT_TRUE(plan->IsValid());
    // An unchanged length shows that the new vertex sits on the leg itself and not at the picked
    // point, 0.5 beside it.
    EXPECT_NEAR(plan->GetTotalLength(), 100.0 + 25.0 * kGePi, 1e-9);
}

TEST_F(RPlanTest, TessellationDrawsTheCentreLineAndMarkers) {
    DrDbRPlan* plan = MakeCorner();
    CDispBuffer buffer;
    buffer.Alloc(0, 0);
    plan->Tessellate(buffer);
    // The corner point, TS, 90 one-degree steps of the arc, the end point;
    // then a tick and a cross bar at TS and at ST.
    ASSERT_EQ(buffer.m_partCount, 5);
    EXPECT_EQ(buffer.m_partSizes[0], 93u);
    // Indices 0 and 1 are the first vertex and TS, and 92 is the end point; the 90 between them
    // must lie on the circle around (50, 50).
    for (int i = 2; i < 92; ++i) {
        const CGePoint& p = buffer.m_points[i];
        EXPECT_NEAR(std::hypot(p.x - 50, p.y - 50), 50.0, 1e-9);
    }
    // The tick at TS (50, 0) runs from 15 inside to 3 outside the curve.
    const CGePoint* tick = &buffer.m_points[93];
    EXPECT_NEAR(tick[0].x, 50.0, 1e-9);
    EXPECT_NEAR(tick[0].y, 15.0, 1e-9);
    EXPECT_NEAR(tick[1].y, -3.0, 1e-9);
    // Points of all parts lie one after another: the line fills 0 to 92, the tick 93 and 94, the
    // bar 95 and 96. The bar crosses the outer end of the tick.
    const CGePoint* bar = &buffer.m_points[95];
    EXPECT_NEAR(bar[0].x, 48.5, 1e-9);
    EXPECT_NEAR(bar[1].x, 51.5, 1e-9);
    EXPECT_NEAR(bar[1].y, -3.0, 1e-9);

    // Clothoids add a tick at SC and at CS; markers can be switched off.
    ASSERT_TRUE(plan->GetVertex(1)->SetCurve(40.0, 10.0, 20.0));
    // Each call replaces what the buffer held. The 7 parts are the line, four ticks and the two
    // cross bars at TS and ST.
    plan->Tessellate(buffer);
    EXPECT_EQ(buffer.m_partCount, 7);
    plan->SetShowMarkers(false);
    plan->Tessellate(buffer);
    EXPECT_EQ(buffer.m_partCount, 1);

    // The insertion chain places every point.
    CGeInsXform chain;
    chain.insertion = {1000, 0};
    // The buffer keeps a pointer, so the chain has to stay alive while Tessellate uses it.
    buffer.m_chain = &chain;
    plan->Tessellate(buffer);
    EXPECT_EQ(buffer.m_points[0].x, 1000.0);
}

TEST_F(RPlanTest, CrossingPicksTouchTheDrawnLine) {
    DrDbRPlan* plan = MakeCorner();
    // With the second argument false the rectangle must enclose the whole plan; with true,
    // touching the drawn line is enough.
    EXPECT_TRUE(plan->HitRect({-1, -1, 101, 101}, false, false));
    // Inside the corner's extents but away from the line.
    EXPECT_FALSE(plan->HitRect({20, 40, 30, 50}, true, false));
    EXPECT_TRUE(plan->HitRect({20, -1, 30, 1}, true, false));
    EXPECT_FALSE(plan->HitRect({20, -1, 30, 1}, false, false));
}

TEST_F(RPlanTest, StoredRecordByteForByte) {
    DrDbRPlan* plan = MakeCorner();
    plan->GetVertex(1)->SetCurve(50.0, 0.0, 0.0);
    plan->GetVertex(1)->entryLength = 0.0;
    plan->SetSpareValue(77);
    plan->SetMarkerSize(2.5);
    const auto bytes = CivilWrite([&](CWvStream& s) { plan->WriteToStream(s); });
    const size_t base = CivilBaseSize(*plan);
    std::vector<uint8_t> expected;
    // After the common entity data come the spare value (4 bytes), the marker flag (1), the marker
    // size (8) and the vertex count (4). Each vertex then adds five doubles: x, y, radius and the
    // two clothoid lengths. Three vertices make 17 + 3 * 40 = 137 bytes.
    CivilAppendLe(expected, 77, 4);
    expected.push_back(1);
    CivilAppendDouble(expected, 2.5);
    CivilAppendLe(expected, 3, 4);
    for (double d : {0.0, 0.0, 0.0, 0.0, 0.0, 100.0, 0.0, 50.0, 0.0, 0.0, 100.0, 100.0, 0.0, 0.0, 0.0})
        CivilAppendDouble(expected, d);
    // The size is asserted first because the next line steps base bytes into the data.
    ASSERT_EQ(bytes.size(), base + expected.size());
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + long(base), bytes.end()), expected);

    DrDbRPlan copy(block.get(), 0);
    auto mutableBytes = bytes;
    CWvStream in;
    CivilOpenRead(in, mutableBytes);
    ASSERT_TRUE(copy.ReadFromStream(in));
    EXPECT_EQ(copy.GetVertexCount(), 3);
    EXPECT_EQ(copy.GetSpareValue(), 77);
    EXPECT_EQ(copy.GetCurrentVertex(), copy.GetLastVertex());
    // Stations and lengths are not among the stored values, so a plan just read needs Regen before
    // they can be used.
    EXPECT_TRUE(copy.NeedsRegen());
    copy.Regen();
    EXPECT_NEAR(copy.GetTotalLength(), 100.0 + 25.0 * kGePi, 1e-9);
}

TEST_F(RPlanTest, ReaderFailsWhenTheVertexCountDoesNotMatch) {
    DrDbRPlan* plan = MakePlan({{0, 0}, {10, 0}});
    auto bytes = CivilWrite([&](CWvStream& s) { plan->WriteToStream(s); });
    // The count follows the spare value, the marker flag and the marker size, 13 bytes into the
    // plan's own data.
    const size_t countAt = CivilBaseSize(*plan) + 4 + 1 + 8;
    // One vertex more than the stream holds, a negative count, and the largest 32-bit one.
    for (int32_t count : {3, -1, 0x7fffffff}) {
        // Writes the count low byte first, overwriting all four bytes on each pass, so no case
        // leaves traces in the next.
        for (int i = 0; i < 4; ++i) bytes[countAt + size_t(i)] = uint8_t(uint32_t(count) >> (8 * i));
        DrDbRPlan copy(block.get(), 0);
        CWvStream in;
        CivilOpenRead(in, bytes);
        EXPECT_FALSE(copy.ReadFromStream(in)) << count;
        EXPECT_TRUE(in.HasError());
        // Whatever the count claims, no more vertices may appear than the two that were stored.
        EXPECT_LE(copy.GetVertexCount(), 2);
    }
}

TEST_F(RPlanTest, VertexFileLines) {
    DrDbRPlan* plan = MakePlan({{0, 0}, {100.25, -3}, {100, 100.0005}});
    ASSERT_TRUE(plan->GetVertex(1)->SetCurve(20.0, 10.5, 0.0));
    const std::string path = CivilTempPath("rplan.csv");
    ASSERT_TRUE(plan->WriteCSV(CivilWide(path).c_str()));
    // Binary mode keeps the line ends as written, so the comparison covers them too.
    std::ifstream f(path, std::ios::binary);
    std::stringstream text;
    text << f.rdbuf();
    EXPECT_EQ(text.str(),
              "0.000, 0.000, 0.000, 0.000, 0.000\n"
              "100.250, -3.000, 20.000, 10.500, 0.000\n"
              "100.000, 100.001, 0.000, 0.000, 0.000\n");
    std::remove(path.c_str());
    EXPECT_FALSE(plan->WriteCSV(u"/nonexistent-folder/x.csv"));
}

TEST_F(RPlanTest, SnapshotRestoresTheChainAndIgnoresOneOfAnotherLength) {
    DrDbRPlan* plan = MakeCorner();
    // The caller provides the memory: a fixed header plus one record per vertex.
    std::vector<uint8_t> snap(size_t(plan->GetGeometrySize()));
    EXPECT_EQ(snap.size(), size_t(DrDbRPlan::kSnapshotHeaderSize + 3 * DrDbRPlan::kSnapshotRecordSize));
    plan->GetGeometry(snap.data());
    ASSERT_TRUE(plan->MoveVertex(plan->GetVertex(2), {100, 200}));
    ASSERT_TRUE(plan->GetVertex(1)->SetCurve(30.0, 5.0, 5.0));
    plan->SetGeometry(snap.data());
    EXPECT_EQ(plan->GetVertex(2)->point.y, 100.0);
    EXPECT_EQ(plan->GetVertex(1)->radius, 50.0);
    EXPECT_EQ(plan->GetVertex(1)->entryLength, 0.0);
    // The curve values and stations are right again straight after SetGeometry, with no Regen in
    // between.
    EXPECT_NEAR(plan->GetVertex(1)->curve.t1, 50.0, 1e-9);
    EXPECT_NEAR(plan->GetVertex(1)->endStation, 50.0 + 25.0 * kGePi, 1e-9);

    // After a vertex is added the old snapshot no longer matches the chain.
    plan->AddVertex({200, 100});
    plan->MoveVertex(plan->GetVertex(2), {100, 150});
    plan->SetGeometry(snap.data());
    // The snapshot describes three vertices and the chain now has four, so nothing is restored and
    // the move to 150 stands.
    EXPECT_EQ(plan->GetVertex(2)->point.y, 150.0);
    EXPECT_EQ(plan->GetVertex(3)->point.x, 200.0);
}

TEST_F(RPlanTest, CloneCopiesTheChain) {
    DrDbRPlan* plan = MakeCorner();
    plan->SetShowMarkers(false);
    plan->SetMarkerSize(4.0);
    auto* copy = static_cast<DrDbRPlan*>(plan->CloneInto(block.get()));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetVertexCount(), 3);
    EXPECT_EQ(copy->GetVertex(1)->radius, 50.0);
    EXPECT_EQ(copy->GetCurrentVertex(), copy->GetLastVertex());
    EXPECT_FALSE(copy->GetShowMarkers());
    EXPECT_EQ(copy->GetMarkerSize(), 4.0);
    // The clone takes over vertices, radii and marker settings, but its length stays 0 until its
    // own Regen.
    EXPECT_EQ(copy->GetTotalLength(), 0.0);
    copy->Regen();
    EXPECT_NEAR(copy->GetTotalLength(), plan->GetTotalLength(), 1e-12);
    EXPECT_EQ(block->CountEntities(), 2);
}

TEST_F(RPlanTest, PropertyRowsAndValues) {
    DrPropValue pv;
    DrDbRPlan* plan = MakeCorner();
    EXPECT_EQ(plan->GetPropCount(), 26);
    DrPropRowDef def;
    // GetPropRow takes a row index from 0 to 25, whereas the value and text calls below take the
    // row's id.
    ASSERT_TRUE(plan->GetPropRow(2, def));
    EXPECT_EQ(def.id, 6302);
    EXPECT_EQ(def.kind, DrPropRowDef::kChoice);
    EXPECT_EQ(def.readOnly, 0);
    ASSERT_TRUE(plan->GetPropRow(13, def));
    EXPECT_EQ(def.id, 10053);
    EXPECT_EQ(def.readOnly, 1);
    ASSERT_TRUE(plan->GetPropRow(25, def));
    EXPECT_EQ(def.id, 10060);
    EXPECT_FALSE(plan->GetPropRow(26, def));

    // The curve rows describe the current vertex, so the corner has to be selected first.
    ASSERT_TRUE(plan->SetCurrentVertex(1));
    char16_t text[64];
    ASSERT_TRUE(plan->GetPropText(10043, text, 64));
    EXPECT_TRUE(std::u16string(text).ends_with(u" Left")) << std::string(text, text + 8);
    // The distance from the corner to the arc: 50 * (1.4142 - 1) = 20.71.
    ASSERT_TRUE(plan->GetPropValue(10051, pv));
    EXPECT_NEAR(pv.doubleValue, 50.0 * (std::sqrt(2.0) - 1.0), 1e-9);
    // The tangents' excess over the curve: 50 + 50 - a quarter circle of 50.
    ASSERT_TRUE(plan->GetPropValue(10052, pv));
    EXPECT_NEAR(pv.doubleValue, 100.0 - 25.0 * kGePi, 1e-9);
    ASSERT_TRUE(plan->GetPropText(10052, text, 64));
    EXPECT_EQ(std::u16string(text).substr(0, 5), u"21.46");
    ASSERT_TRUE(plan->GetPropValue(10055, pv));
    EXPECT_NEAR(pv.doubleValue, 50.0, 1e-9);
    ASSERT_TRUE(plan->GetPropValue(10058, pv));
    EXPECT_NEAR(pv.doubleValue, 50.0, 1e-9);
    ASSERT_TRUE(plan->GetPropValue(10044, pv));
    EXPECT_NEAR(pv.doubleValue, kGePi / 2, 1e-12);

    // The index row takes only indices of the chain from text.
    EXPECT_TRUE(plan->SetPropText(6312, u"7"));
    // Index 7 is outside the chain: the text call still answers true, but the current vertex stays
    // at 1.
    EXPECT_EQ(plan->IndexOf(plan->GetCurrentVertex()), 1);
    EXPECT_TRUE(plan->SetPropText(6312, u"0"));
    EXPECT_EQ(plan->IndexOf(plan->GetCurrentVertex()), 0);
    ASSERT_TRUE(plan->GetPropText(10043, text, 64));
    // The first vertex has no turn, so its text names no side.
    EXPECT_EQ(std::u16string(text).find(u"Left"), std::u16string::npos);
    EXPECT_TRUE(plan->SetPropText(6303, u"7.5"));
    EXPECT_EQ(plan->GetMarkerSize(), 7.5);
    EXPECT_TRUE(plan->NeedsRegen());
    EXPECT_FALSE(plan->SetPropText(10045, u"20"));
    pv.intValue = 9;
    // Here the index outside the chain is answered with 0, unlike the text call above.
    EXPECT_EQ(plan->SetPropValue(6312, AsPut(pv, kPropInt)), 0);
    EXPECT_EQ(plan->SetPropValue(10041, AsPut(pv, kPropDouble)), 0);

    plan->DeleteAllVertices();
    // On an empty chain this vertex row has no value, while the index row still answers, with -1.
    EXPECT_FALSE(plan->GetPropValue(10041, pv));
    ASSERT_TRUE(plan->GetPropValue(6312, pv));
    EXPECT_EQ(pv.intValue, -1);
}

}  // namespace
