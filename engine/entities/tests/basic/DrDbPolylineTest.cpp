// Polyline entity: vertex list, closing and fit kinds, record forms and
// damaged records, regen measures, transforms with their reports, snapshots,
// picks, snaps and grips, undo of vertex edits.
#include <gtest/gtest.h>

#include <cmath>

#include "BasicTestSupport.h"
#include "base/CWvStream.h"
#include "database/entity/DrSelSet.h"
#include "database/aids/DrSelSettings.h"
#include "database/undo/DrUndoList.h"
#include "entities/basic/DrDbPolyline.h"
#include "geometry/GeAngle.h"

namespace {


// Covers the polyline entity itself, from its vertex list and stored record to measuring,
// transforming, picking, snapping and dragging. NewPline builds a polyline in the fixture's block
// and then empties the report list, so a test sees reports of its own edits and not of the set-up.
// Record tests compare exact bytes or feed hand-made ones through the reader, including old
// versions and damaged counts. Where a test writes an arc value directly and then measures the
// shape, it calls Regen in between. The grip test compares the selection set's grips with those
// the polyline answers one by one.
struct PolylineTest : public BasicFixture {
    // The kind is set before the vertices and closing comes after them, because closing a fit
    // spline compares its ends and may add a vertex.
    DrDbPolyline* NewPline(std::initializer_list<CGePoint> pts, bool closed = false, int kind = 0) {
        auto* pl = static_cast<DrDbPolyline*>(block.AddEntity(new DrDbPolyline(&block, 0)));
        pl->SetFitType(kind);
        for (const CGePoint& p : pts) pl->AddVertex(p, 0, 0, 0);
        pl->SetClosed(closed);
        pl->Regen();
        spy.reports.clear();
        return pl;
    }
    std::vector<uint8_t> Record(DrDbPolyline& pl) { return ClassBytes(pl); }
};

TEST_F(PolylineTest, VertexListAndCurrentVertex) {
    DrDbPolyline* pl = NewPline({{0, 0}, {1, 0}, {1, 1}});
    EXPECT_EQ(pl->GetVertexCount(), 3u);
    EXPECT_EQ(pl->GetCurrentVertex(), pl->GetLastVertex());
    DrVertex* mid = pl->GetVertex(1);
    // The new vertex goes in front of the one passed, taking its index 1, and becomes the current
    // vertex.
    DrVertex* ins = pl->InsertVertex(mid, {0.5, 0}, 0, 0, 0);
    EXPECT_EQ(pl->IndexOf(ins), 1);
    EXPECT_EQ(pl->GetCurrentVertex(), ins);
    EXPECT_TRUE(pl->DeleteVertex(ins));
    // Deleting the current vertex must not leave the polyline pointing at it; vertex 0, the one
    // before it, takes over.
    EXPECT_EQ(pl->GetCurrentVertex(), pl->GetFirstVertex());
    DrVertex foreign;
    // A vertex that is not in this polyline's list is refused.
    EXPECT_FALSE(pl->DeleteVertex(&foreign));
    DrDbPolyline* two = NewPline({{0, 0}, {2, 0}}, true);
    // Going down to one vertex opens the polyline, since one point has no closing segment.
    EXPECT_TRUE(two->DeleteVertex(two->GetLastVertex()));
    EXPECT_FALSE(two->IsClosed());
    EXPECT_FALSE(two->DeleteVertex(two->GetFirstVertex()));  // the only, current vertex stays

    DrDbPolyline* wide = NewPline({});
    wide->SetConstantWidth(2);
    // Widths equal to the constant width of 2 keep the constant-width flag. The next vertex starts
    // at 1, which drops that flag and marks the widths as stored per vertex.
    wide->AddVertex({0, 0}, 0, 2, 2);
    EXPECT_TRUE(wide->GetPlineFlags() & kPlineConstWidth);
    wide->AddVertex({1, 0}, 0, 1, 2);
    EXPECT_FALSE(wide->GetPlineFlags() & kPlineConstWidth);
    EXPECT_TRUE(wide->GetPlineFlags() & kPlineWidths);
}

TEST_F(PolylineTest, ClosingFitSplinesAndSwitchingKinds) {
    struct Case { double gap; uint32_t count; };
    // The last vertex misses the first by the gap in x and in y. At 5e-5 the ends count as the
    // same point and the four vertices stay; at 2e-4 closing adds a fifth.
    for (const Case c : {Case{5e-5, 4u}, Case{2e-4, 5u}}) {
        DrDbPolyline* pl = NewPline({{0, 0}, {5, 0}, {5, 5}, {c.gap, c.gap}}, false, kPlineFitSpline);
        pl->SetStartVectorAngle(1.25);
        pl->SetClosed(true);
        EXPECT_EQ(pl->GetVertexCount(), c.count) << c.gap;
        // The ends meet once the spline is closed, so the end vector takes over the start vector's
        // angle.
        EXPECT_EQ(pl->GetEndVectorAngle(), 1.25);
        EXPECT_TRUE(pl->HasFlag(kEntFlagClosed));
    }
    DrDbPolyline* round = NewPline({{0, 0}, {5, 0}, {5, 5}}, false, kPlineFitRound);
    round->SetCommonRadius(1.5);
    round->SetFitType(kPlineFitQuad);
    // The common radius is in the vertices after the change to the quadratic kind. Changing back
    // to the rounded kind clears the field, where the number would again be read as a radius.
    EXPECT_EQ(round->GetVertex(1)->arc, 1.5);
    round->SetFitType(kPlineFitRound);
    EXPECT_EQ(round->GetVertex(1)->arc, 0.0);
    // An unknown kind is ignored and the old one stays.
    round->SetFitType(42);
    EXPECT_EQ(round->GetFitKind(), kPlineFitRound);

    DrDbPolyline* bulged = NewPline({{0, 0}, {5, 0}}, true);
    bulged->GetLastVertex()->arc = 0.5;
    // The last vertex's bulge shapes the closing segment, so opening the polyline clears it.
    bulged->SetClosed(false);
    EXPECT_EQ(bulged->GetLastVertex()->arc, 0.0);
}

TEST_F(PolylineTest, RecordBytesAndRoundTrip) {
    DrDbPolyline* pl = NewPline({{1, 2}, {3, 4}});
    // The plain form is the flag word, the kind byte, the vertex count and then x, y, z per
    // vertex. Optional values follow only where the flags announce them.
    EXPECT_EQ(Record(*pl), Bytes().I32(0).U8(0).I32(2).F64(1).F64(2).F64(0).F64(3).F64(4).F64(0).v);
    pl->GetFirstVertex()->arc = 0.5;
    pl->GetFirstVertex()->startWidth = 1;
    pl->SetFitType(kPlineFitBulge);
    pl->AddVertex({5, 6}, 0, 0.25, 0.75);
    const auto bytes = Record(*pl);
    // Arc value and widths add three doubles to x, y and z. With the 9 leading bytes, three
    // vertices of 48 bytes make 153.
    EXPECT_EQ(bytes.size(), 4u + 1 + 4 + 3 * 6 * 8);
    auto all = WriteToMemory([&](CWvStream& s) { pl->WriteToStream(s); });
    DrDbPolyline back(&block, 0);
    CWvStream s;
    OpenForReading(s, all, 150);
    // The reader gets the whole stream, base part included, with the version it was written for.
    ASSERT_TRUE(back.ReadFromStream(s));
    ASSERT_EQ(back.GetVertexCount(), 3u);
    EXPECT_EQ(back.GetFirstVertex()->arc, 0.5);
    EXPECT_EQ(back.GetLastVertex()->endWidth, 0.75);
    EXPECT_TRUE(back.GetPlineFlags() & kPlineArcValues);

    DrDbPolyline* spline = NewPline({{0, 0}, {1, 1}, {2, 0}}, false, kPlineFitSpline);
    spline->SetHasStartVector(true);
    spline->SetStartVectorAngle(0.5);
    spline->SetConstantWidth(0.2);
    // Constant width and start angle are written once, ahead of the count, so the vertices store
    // no widths of their own.
    EXPECT_EQ(Record(*spline), Bytes().I32(0x424).U8(99).F64(0.2).F64(0.5).I32(3)
                                   .F64(0).F64(0).F64(0).F64(1).F64(1).F64(0).F64(2).F64(0).F64(0).v);
}

TEST_F(PolylineTest, OlderAndOddRecords) {
    // Puts a hand-written polyline part behind a base record of the same version, so that both
    // halves are read by the same version's rules.
    auto read = [&](int version, const Bytes& tail, DrDbPolyline& pl) {
        Bytes b = BaseRecord(version);
        b.v.insert(b.v.end(), tail.v.begin(), tail.v.end());
        return ReadBytes(pl, b, version);
    };
    {   // A version-61 closed fit spline gains its closing vertex.
        DrDbPolyline pl(&block, 0);
        // The last point (1,1) is away from the first, so the closed flag alone does not join the
        // ends.
        Bytes t = Bytes().I32(1).U8(99).I32(4);
        for (CGePoint p : {CGePoint{0, 0}, CGePoint{4, 0}, CGePoint{4, 4}, CGePoint{1, 1}}) t.F64(p.x).F64(p.y).F64(0);
        ASSERT_TRUE(read(61, t, pl));
        EXPECT_EQ(pl.GetVertexCount(), 5u);
        EXPECT_TRUE(pl.IsClosed());
    }
    {   // A closed two-vertex polyline without arc values opens.
        DrDbPolyline pl(&block, 0);
        ASSERT_TRUE(read(150, Bytes().I32(1).U8(0).I32(2).F64(0).F64(0).F64(0).F64(1).F64(0).F64(0), pl));
        // Without arcs, two vertices would close along the same line and enclose nothing, so the
        // closed flag is dropped. The second record has an arc value of 1 on its first vertex and
        // stays closed.
        EXPECT_FALSE(pl.IsClosed());
        DrDbPolyline arc(&block, 0);
        ASSERT_TRUE(read(150, Bytes().I32(0x81).U8(0).I32(2).F64(0).F64(0).F64(0).F64(1).F64(1).F64(0).F64(0).F64(0), arc));
        EXPECT_TRUE(arc.IsClosed());
    }
    {   // Tiny stored bulges vanish for kind 0, not for kind 5.
        DrDbPolyline k0(&block, 0), k5(&block, 0);
        // Flag 0x80 adds an arc value after each z; here the first vertex has 5e-5 and the second
        // 0.
        ASSERT_TRUE(read(150, Bytes().I32(0x80).U8(0).I32(2).F64(0).F64(0).F64(0).F64(5e-5).F64(1).F64(0).F64(0).F64(0), k0));
        ASSERT_TRUE(read(150, Bytes().I32(0x80).U8(5).I32(2).F64(0).F64(0).F64(0).F64(5e-5).F64(1).F64(0).F64(0).F64(0), k5));
        EXPECT_EQ(k0.GetFirstVertex()->arc, 0.0);
        EXPECT_EQ(k5.GetFirstVertex()->arc, 5e-5);
    }
    {   // Old files: a dropped header, the elevation, no z, vertex marks.
        DrDbPolyline pl(&block, 0);
        Bytes t = Bytes().I32(0x100).U8(0).F64(9).F64(9).F64(9).F64(3.5).I32(2).F64(1).F64(1).U8(1).F64(2).F64(2).U8(0);
        ASSERT_TRUE(read(40, t, pl));
        // The three nines are skipped and the 3.5 after them is kept. Each vertex is then x, y and
        // one mark byte, which ends up in its flags.
        EXPECT_EQ(pl.GetElevation(), 3.5);
        EXPECT_EQ(pl.GetFirstVertex()->flags, 1);
        EXPECT_EQ(pl.GetLastVertex()->x, 2.0);
    }
    {   // Fewer than two vertices: erased but read.
        DrDbPolyline pl(&block, 0);
        ASSERT_TRUE(read(150, Bytes().I32(0).U8(0).I32(1).F64(1).F64(1).F64(0), pl));
        EXPECT_TRUE(pl.IsErased());
    }
}

TEST_F(PolylineTest, DamagedCountsFailWithinTheBytes) {
    // The bytes hold two vertices. A negative count, a count one too high and a huge count all
    // have to fail, and the number of vertices created must follow the bytes, not the count.
    for (int32_t n : {-5, 3, 1000000000}) {
        Bytes b = BaseRecord(150);
        b.I32(0).U8(0).I32(n).F64(0).F64(0).F64(0).F64(1).F64(0).F64(0);
        DrDbPolyline pl(&block, 0);
        EXPECT_FALSE(ReadBytes(pl, b, 150)) << n;
        EXPECT_LE(pl.GetVertexCount(), 2u);
    }
    Bytes full = BaseRecord(150);
    full.I32(0x480).U8(0).I32(2).F64(0).F64(0).F64(0).F64(0.5).F64(0).F64(0).F64(1).F64(0).F64(0).F64(0).F64(0).F64(0);
    const size_t base = BaseRecord(150).v.size();
    // The polyline part is 105 bytes long, 9 plus two vertices of 48. Cutting it at 0, 5 and so on
    // up to 100 ends the data in the header as well as inside vertices, and each cut has to fail.
    for (size_t cut = base; cut < full.v.size(); cut += 5) {
        Bytes part;
        part.v.assign(full.v.begin(), full.v.begin() + std::ptrdiff_t(cut));
        DrDbPolyline pl(&block, 0);
        EXPECT_FALSE(ReadBytes(pl, part, 150)) << cut;
    }
}

TEST_F(PolylineTest, RegenMeasuresLengthAreaAndExtents) {
    DrDbPolyline* empty = NewPline({});
    // A polyline without vertices measures zero and refuses snaps, grips and exploding, so callers
    // need no check of their own.
    EXPECT_EQ(empty->Regen(), 0.0);
    EXPECT_TRUE(empty->GetExtents().IsZero());
    DrSnapRequest q;
    q.modes = 0xFFFF;
    EXPECT_FALSE(empty->GetSnap(q));
    DrGrip g;
    EXPECT_FALSE(empty->GetGripPoint(0, g));
    EXPECT_FALSE(empty->Explode());

    DrDbPolyline* square = NewPline({{0, 0}, {0, 10}, {10, 10}, {10, 0}}, true);
    EXPECT_DOUBLE_EQ(square->GetLength(), 40.0);
    // The area comes out positive although the outline runs clockwise; the direction is kept apart
    // from it. The size is the diagonal of the extents.
    EXPECT_DOUBLE_EQ(square->GetArea(), 100.0);
    EXPECT_TRUE(square->GetClockwiseByte());
    EXPECT_NEAR(square->GetSize(), std::sqrt(200.0), 1e-12);

    // A half circle bulge on the first side bulges out of the square.
    square->GetFirstVertex()->arc = -1.0;
    square->Regen();
    // Three straight sides give 30 and a half circle of radius 5 gives 5 pi. Its half disc of 12.5
    // pi is added to the area, because a negative arc bulges outwards on a clockwise outline.
    EXPECT_NEAR(square->GetLength(), 30.0 + 5.0 * kGePi, 1e-9);
    EXPECT_NEAR(square->GetArea(), 100.0 + 12.5 * kGePi, 1e-9);
    square->GetFirstVertex()->arc = 1.0;  // cutting into it
    square->Regen();
    EXPECT_NEAR(square->GetArea(), 100.0 - 12.5 * kGePi, 1e-9);

    DrDbPolyline* open = NewPline({{0, 0}, {10, 0}});
    open->GetLastVertex()->arc = 1.0;  // the open end's bulge still counts as closing the outline
    open->Regen();
    EXPECT_NEAR(open->GetArea(), 12.5 * kGePi, 1e-9);
    // The length leaves out the closing segment that the area counts.
    EXPECT_DOUBLE_EQ(open->GetLength(), 10.0);
}

TEST_F(PolylineTest, TransformsReportVerticesAndBulges) {
    DrDbPolyline* pl = NewPline({{0, 0}, {10, 0}, {10, 10}});
    pl->GetFirstVertex()->arc = 0.5;
    pl->GetFirstVertex()->z = 2;
    // A null base point scales about the origin. Flipping one axis mirrors the shape, so the bulge
    // changes sign.
    pl->Scale(nullptr, -1, 1);
    EXPECT_EQ(pl->GetFirstVertex()->arc, -0.5);
    // Per vertex x, y, then a bulge whose sign changed; x = 0 stays 0.
    ASSERT_EQ(spy.reports.size(), 3u);
    EXPECT_EQ(spy.reports[0].id, kPropVertexBulge);
    EXPECT_EQ(spy.reports[0].oldValue, 0.5);
    EXPECT_EQ(spy.reports[0].newValue, -0.5);
    EXPECT_EQ(spy.reports[1].id, kPropVertexX);
    EXPECT_EQ(spy.reports[1].index, 1);
    EXPECT_EQ(spy.reports[2].id, kPropVertexX);
    EXPECT_EQ(spy.reports[2].index, 2);
    spy.reports.clear();
    // A bulge is a ratio of height to half chord, so an even scale leaves it alone; z is not
    // scaled either.
    pl->Scale(nullptr, 2, 2);
    EXPECT_EQ(pl->GetFirstVertex()->arc, -0.5);
    EXPECT_EQ(pl->GetFirstVertex()->z, 2.0);
    EXPECT_EQ(pl->GetLastVertex()->x, -20.0);
    // The mirror line is the y axis: x goes from -20 to 20 and the bulge changes sign again.
    pl->Mirror(CGeLine{0, 0, 0, 1});
    EXPECT_EQ(pl->GetFirstVertex()->arc, 0.5);
    EXPECT_EQ(pl->GetLastVertex()->x, 20.0);

    DrDbPolyline* spline = NewPline({{0, 0}, {5, 5}, {10, 0}}, false, kPlineFitSpline);
    spline->SetHasStartVector(true);
    spline->SetStartVectorAngle(0.0);
    spline->Rotate(nullptr, kGePi / 2);
    EXPECT_NEAR(spline->GetStartVectorAngle(), kGePi / 2, 1e-12);
    spline->Mirror(CGeLine{0, 0, 1, 0});
    // Mirroring in the x axis turns a quarter turn into minus a quarter turn, which is stored as 3
    // pi / 2.
    EXPECT_NEAR(spline->GetStartVectorAngle(), 3 * kGePi / 2, 1e-9);

    block.SetEventsSuppressed(true);
    spy.reports.clear();
    pl->Move(1, 1);
    // While events are suppressed the setter returns false and sends no report, yet the new x is
    // stored.
    EXPECT_FALSE(pl->SetVertexX(pl->GetFirstVertex(), 42, 0));
    EXPECT_EQ(pl->GetFirstVertex()->x, 42.0);
    EXPECT_TRUE(spy.reports.empty());
    block.SetEventsSuppressed(false);
}

TEST_F(PolylineTest, GeometrySnapshots) {
    DrDbPolyline* pl = NewPline({{0, 0}, {1, 0}, {2, 2}});
    // Three vertices of three doubles. The caller supplies a buffer of this size, as GetGeometry
    // is given no length.
    EXPECT_EQ(pl->GetGeometrySize(), 72);
    std::vector<uint8_t> snap(size_t(pl->GetGeometrySize()));
    pl->GetGeometry(snap.data());
    pl->Move(5, 5);
    pl->SetGeometry(snap.data());
    EXPECT_EQ(pl->GetLastVertex()->x, 2.0);
    DrDbPolyline* spline = NewPline({{0, 0}, {1, 0}}, false, kPlineFitSpline);
    // Two vertices need 48 bytes; the fit spline's snapshot has 16 more.
    EXPECT_EQ(spline->GetGeometrySize(), 64);
}

TEST_F(PolylineTest, PicksAndInsideTest) {
    DrDbPolyline* square = NewPline({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
    // With the second argument false the box has to enclose the outline. With it true, crossing an
    // edge is enough, but a box wholly inside still misses.
    EXPECT_TRUE(square->HitRect({-1, -1, 11, 11}, false, false));
    EXPECT_FALSE(square->HitRect({4, 4, 6, 6}, false, false));
    EXPECT_FALSE(square->HitRect({4, 4, 6, 6}, true, false));
    EXPECT_TRUE(square->HitRect({9, 4, 11, 6}, true, false));
    DrSelSettings& sel = SelSettings();
    // The selection settings are shared, so they are copied here and put back before the test
    // ends.
    const DrSelSettings saved = sel;
    sel.pickInPolygon = true;
    sel.pickInFilledPolygonOnly = false;
    // With the third argument true, the settings decide whether a box inside the outline counts.
    // Limiting this to filled polygons makes the same box miss until the polyline is marked as
    // filled.
    EXPECT_TRUE(square->HitRect({4, 4, 6, 6}, true, true));
    sel.pickInFilledPolygonOnly = true;
    EXPECT_FALSE(square->HitRect({4, 4, 6, 6}, true, true));
    square->SetFlag(kEntFlagFilled, true);
    EXPECT_TRUE(square->HitRect({4, 4, 6, 6}, true, true));
    sel = saved;
    // The answer has three values: 1 inside, 0 outside and 2 on the outline itself.
    EXPECT_EQ(square->ContainsPoint({5, 5}), 1);
    EXPECT_EQ(square->ContainsPoint({15, 5}), 0);
    EXPECT_EQ(square->ContainsPoint({10, 5}), 2);
}

TEST_F(PolylineTest, SnapsOfBulgesAndOtherKinds) {
    DrDbPolyline* pl = NewPline({{0, 0}, {10, 0}, {10, 10}});
    pl->GetFirstVertex()->arc = 1.0;  // half circle right of (below) the first side
    pl->Regen();
    DrSnapRequest q;
    q.modes = kSnapMiddle;
    q.cursor = {5, -4};
    ASSERT_TRUE(pl->GetSnap(q));
    EXPECT_NEAR(q.resultPoint.x, 5, 1e-9);
    // The middle is that of the drawn half circle, 5 below its chord, not that of the chord.
    EXPECT_NEAR(q.resultPoint.y, -5, 1e-9);
    q.modes = kSnapNearest;
    q.cursor = {5, -7};
    ASSERT_TRUE(pl->GetSnap(q));
    EXPECT_NEAR(q.resultPoint.y, -5, 1e-9);
    q.modes = kSnapEnd;
    q.cursor = {9, 9};
    ASSERT_TRUE(pl->GetSnap(q));
    EXPECT_EQ(q.resultPoint.y, 10.0);

    DrDbPolyline* quad = NewPline({{0, 0}, {5, 5}, {10, 0}}, true, kPlineFitQuad);
    q.modes = kSnapEnd;
    // A closed quadratic polyline has no ends to snap to; opening it brings them back.
    EXPECT_FALSE(quad->GetSnap(q));
    quad->SetClosed(false);
    ASSERT_TRUE(quad->GetSnap(q));

    DrSnapRequest perp;
    perp.modes = kSnapPerpendicular;
    perp.hasBase = true;
    perp.base = {15, 5};
    perp.cursor = {10, 4};
    perp.aperture = 1;
    // The foot of (15,5) on the side x = 10 is (10,5), one unit from the cursor.
    ASSERT_TRUE(pl->GetSnap(perp));
    EXPECT_NEAR(perp.resultPoint.x, 10, 1e-12);
    EXPECT_NEAR(perp.resultPoint.y, 5, 1e-12);
}

TEST_F(PolylineTest, BulgeAndVectorGrips) {
    DrDbPolyline* open = NewPline({{0, 0}, {10, 0}});
    open->GetLastVertex()->arc = 1.0;
    DrGrip g;
    // Grips are numbered with the vertices first and the bulges after them, so index 2 would be
    // the first bulge of a two-vertex polyline.
    EXPECT_FALSE(open->GetGripPoint(2, g));  // the open end's bulge has no grip
    open->SetClosed(true);
    open->GetLastVertex()->arc = 1.0;
    ASSERT_TRUE(open->GetGripPoint(2, g));
    EXPECT_NEAR(g.point.x, 5, 1e-9);
    EXPECT_NEAR(std::fabs(g.point.y), 5, 1e-9);

    DrDbPolyline* pl = NewPline({{0, 0}, {10, 0}, {10, 10}});
    pl->GetFirstVertex()->arc = 0.5;
    // Index 3 follows the three vertices and is the first segment's bulge. A point on the chord
    // has height 0, which makes the segment straight and reports the change.
    ASSERT_TRUE(pl->MoveGrip(3, {5, 0}, 0));  // onto the chord
    EXPECT_EQ(pl->GetFirstVertex()->arc, 0.0);
    EXPECT_EQ(spy.reports.back().id, kPropVertexBulge);
    pl->GetFirstVertex()->arc = 0.5;
    ASSERT_TRUE(pl->MoveGrip(3, {5, -5}, 0));
    // The grip is dragged 5 away from a chord of 10, so height over half chord is 1.
    EXPECT_NEAR(std::fabs(pl->GetFirstVertex()->arc), 1.0, 1e-9);
    ASSERT_TRUE(pl->MoveGrip(0, {-1, -1}, 0));
    EXPECT_EQ(pl->GetFirstVertex()->x, -1.0);

    DrDbPolyline* spline = NewPline({{0, 0}, {5, 5}, {10, 0}, {0, 0}}, true, kPlineFitSpline);
    spline->SetHasStartVector(true);
    // The spline's four vertices take grips 0 to 3, and the start vector's grip follows them.
    ASSERT_TRUE(spline->GetGripPoint(4, g));
    EXPECT_EQ(g.kind, 3);
    ASSERT_TRUE(spline->MoveGrip(4, {0, -5}, 0));
    // The angle runs from the grip to the start point: from (0,-5) up to (0,0) is a quarter turn.
    // The polyline is closed, so the end vector gets the same angle and its flag is set.
    EXPECT_NEAR(spline->GetStartVectorAngle(), kGePi / 2, 1e-12);
    EXPECT_NEAR(spline->GetEndVectorAngle(), kGePi / 2, 1e-12);
    EXPECT_TRUE(spline->GetPlineFlags() & kPlineEndVector);
}

// A long polyline's grips are built from its vertex list where only its
// vertices have grips, and are the ones GetGripPoint answers either way.
TEST_F(PolylineTest, LongPolylineGripsAreTheGripPointsOfEachKind) {
    struct Case {
        const char* what;
        int kind;
        int bulgeAt;  // vertex given a bulge, -1 for none
        bool straight;
    };
    // One vertex more than the selection set's limit, so that the grips are built the way long
    // polylines have them.
    const int n = int(DrSelSet::kPlainGripVertexCount) + 1;
    // The last field says whether GetStraightVertices should accept the polyline. A bulge on the
    // open end is not drawn and a corner radius has no grip, so both still count as straight.
    const Case cases[] = {
        {"straight", kPlineFitBulge, -1, true},
        {"bulge", kPlineFitBulge, 7, false},
        {"open end's bulge", kPlineFitBulge, n - 1, true},
        {"rounded", kPlineFitRound, 7, true},
        {"linear-quadratic", kPlineFitLinQuad, -1, true},
        {"Bezier", kPlineFitBezier, -1, false},
        {"spline", kPlineFitSpline, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* pl = static_cast<DrDbPolyline*>(block.AddEntity(new DrDbPolyline(&block, 0)));
        pl->SetFitType(c.kind);
        pl->SetBuilding(true);
        // A zigzag with y alternating between 0 and 1, so vertex 5 is at (5,1) and a mixed-up
        // order would show.
        for (int i = 0; i < n; ++i) pl->AddVertex({double(i), double(i % 2)}, 0, 0, 0);
        pl->SetBuilding(false);
        if (c.bulgeAt >= 0) pl->GetVertex(c.bulgeAt)->arc = 0.5;
        // The start vector gives the spline a grip beyond those of its vertices.
        if (c.kind == kPlineFitSpline) pl->SetHasStartVector(true);
        pl->Regen();

        std::vector<CGePoint> points;
        ASSERT_EQ(pl->GetStraightVertices(points), c.straight);
        if (c.straight) {
            ASSERT_EQ(points.size(), size_t(n));
            EXPECT_EQ(points[5].x, 5.0);
            EXPECT_EQ(points[5].y, 1.0);
        }

        DrSelSet& set = block.GetSelSet();
        set.Clear();
        // The polyline is the only entity selected, so the set's grips can be matched with it one
        // to one.
        set.SetSelected(pl, true);
        set.BuildGrips(false);
        const DrGrip* built = set.GetFirstGrip();
        int i = 0;
        // Both lists advance together until GetGripPoint refuses an index. Coordinates are
        // compared exactly, since both ways have to give the same numbers.
        for (DrGrip want; pl->GetGripPoint(i, want); ++i, built = built->Next()) {
            ASSERT_NE(built, nullptr) << i;
            ASSERT_EQ(built->entity, pl);
            ASSERT_EQ(built->index, i);
            ASSERT_EQ(built->point.x, want.point.x);
            ASSERT_EQ(built->point.y, want.point.y);
            ASSERT_EQ(built->refPoint.x, want.refPoint.x);
            ASSERT_EQ(built->refPoint.y, want.refPoint.y);
            ASSERT_EQ(built->kind, want.kind);
            ASSERT_EQ(built->angle, want.angle);
        }
        // The set must have run out at the same moment, so it holds no extra grips.
        EXPECT_EQ(built, nullptr);
        EXPECT_EQ(set.GetGripCount(), i);
        // At least one grip per vertex, which also rules out a loop that ended early.
        EXPECT_GE(i, n);
        set.Clear();
    }
}

}  // namespace

namespace {

TEST_F(PolylineTest, RoundedCornersInLengthAndArea) {
    DrDbPolyline* sq = NewPline({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true, kPlineFitRound);
    sq->SetHasCommonRadius(true);
    sq->SetCommonRadius(2);
    sq->Regen();
    // Rounding takes 2 off both ends of four sides, 16 in all, and adds four quarter circles that
    // make one full circle of radius 2.
    EXPECT_NEAR(sq->GetLength(), 40 - 16 + 2 * kGePi * 2, 1e-9);
    // Each corner loses a 2 by 2 square and gets a quarter disc back, together one disc of 4 pi.
    EXPECT_NEAR(sq->GetArea(), 100 - 4 * 4 + kGePi * 4, 1e-9);
    sq->SetChamfer(true);
    sq->Regen();
    // A chamfer joins the same cut points with a straight line of sqrt(8), and each corner loses a
    // triangle of area 2.
    EXPECT_NEAR(sq->GetLength(), 24 + 4 * std::sqrt(8.0), 1e-9);
    EXPECT_NEAR(sq->GetArea(), 100 - 4 * 2, 1e-9);
}

}  // namespace
