// Polyline vertex editing: reverse, start vertex, regular polygons, removal
// of duplicate and excess vertices, inserting beside a vertex, and what the
// undo history can put back afterwards.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "BasicTestSupport.h"
#include "database/undo/DrUndoList.h"
#include "entities/basic/DrDbLine.h"
#include "entities/basic/DrDbPolyline.h"
#include "entities/shapes/DrDbBezier.h"
#include "geometry/CGePolyline.h"
#include "geometry/GeAngle.h"

namespace {


// Checks polyline edits by building small outlines in the fixture's block, editing them, and
// comparing the vertices that come out. NewPline feeds nearly all tests, ExpectPoints judges
// positions, and WholeState adds z, bulges, widths and flags where a position check would miss a
// loss. Undo tests put the edit between BeginGroup and EndGroup, so that a single Undo call has to
// take it back. Recording is a switch on the shared undo list, so a test that turns it off must
// turn it on again before it relies on the history.
struct PolylineEditTest : public BasicFixture {
    // Vertices start with zero bulge and widths. SetClosed comes after the points are in, so
    // closing acts on the finished outline.
    DrDbPolyline* NewPline(std::initializer_list<CGePoint> pts, bool closed = false) {
        auto* pl = static_cast<DrDbPolyline*>(block.AddEntity(new DrDbPolyline(&block, 0)));
        for (const CGePoint& p : pts) pl->AddVertex(p, 0, 0, 0);
        pl->SetClosed(closed);
        return pl;
    }
    static std::vector<CGePoint> Points(const DrDbPolyline& pl) {
        std::vector<CGePoint> out;
        for (DrVertex* v = pl.GetFirstVertex(); v; v = v->Next()) out.push_back(v->GetPoint());
        return out;
    }
    // Compares x and y alone. An edit that mixes up bulges, widths or z still passes here, so
    // tests that care about those check them separately.
    static void ExpectPoints(const DrDbPolyline& pl, std::vector<CGePoint> expected) {
        const auto got = Points(pl);
        // A failed ASSERT leaves this helper but not the calling test. It keeps the loop from
        // indexing past a shorter expected list.
        ASSERT_EQ(got.size(), expected.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x, expected[i].x, 1e-9) << i;
            EXPECT_NEAR(got[i].y, expected[i].y, 1e-9) << i;
        }
    }
    // Runs an edit inside an undo group, then undoes it.
    template <class Edit>
    void EditAndUndo(Edit edit) {
        // The group makes one Undo call cover however many records the edit leaves.
        Undo().BeginGroup();
        edit();
        Undo().EndGroup();
        ASSERT_TRUE(Undo().Undo(&block));
    }
};

TEST_F(PolylineEditTest, ReverseCarriesBulgesWidthsAndZ) {
    DrDbPolyline* pl = NewPline({{0, 0}, {10, 0}, {5, 8}}, true);
    const double bulges[] = {0.1, 0.2, 0.3};
    int i = 0;
    for (DrVertex* v = pl->GetFirstVertex(); v; v = v->Next(), ++i) {
        // Distinct values per vertex show where each one ends up: widths are 1/10, 2/20 and 3/30,
        // z is 0, 1 and 2.
        v->arc = bulges[i];
        v->startWidth = i + 1;
        v->endWidth = 10 * (i + 1);
        v->z = i;
    }
    pl->Reverse();
    ExpectPoints(*pl, {{5, 8}, {10, 0}, {0, 0}});
    // A vertex holds the bulge of the segment leaving it, and the sign flips with direction. The
    // new first segment, 5,8 to 10,0, is the old second one, so 0.2 becomes -0.2, while the
    // closing segment stays last with -0.3. z belongs to the point, not the segment, so it simply
    // comes out in reverse order.
    const double expected[] = {-0.2, -0.1, -0.3};
    // Each segment keeps its widths, swapped: the new first segment is the
    // old second one run backwards, and so on round the closing segment.
    const double w0[] = {20, 10, 30}, w1[] = {2, 1, 3}, z[] = {2, 1, 0};
    i = 0;
    for (DrVertex* v = pl->GetFirstVertex(); v; v = v->Next(), ++i) {
        EXPECT_DOUBLE_EQ(v->arc, expected[i]) << i;
        EXPECT_EQ(v->startWidth, w0[i]) << i;
        EXPECT_EQ(v->endWidth, w1[i]) << i;
        EXPECT_EQ(v->z, z[i]) << i;
    }
    EXPECT_EQ(pl->GetCurrentVertex(), pl->GetLastVertex());  // the old first vertex

    DrDbPolyline* bez = NewPline({{0, 0}, {1, 1}, {2, 1}, {3, 0}});
    bez->SetFitType(kPlineFitBezier);
    bez->GetVertex(1)->arc = 0.7;
    bez->Reverse();
    // Of four vertices, number 1 becomes number 2 when reversed, so this reads the same point that
    // was given 0.7.
    EXPECT_EQ(bez->GetVertex(2)->arc, 0.0);
}

TEST_F(PolylineEditTest, ReverseRestoresRecordingAndUndoes) {
    DrDbPolyline* pl = NewPline({{0, 0}, {1, 0}, {1, 1}});
    Undo().SetRecording(false);
    pl->Reverse();
    EXPECT_FALSE(Undo().IsRecording());  // put back as it was, not switched on
    Undo().SetRecording(true);
    // The earlier reverse ran with recording off and is not in the history. Undo therefore returns
    // to its result, starting at 1,1, and not to the points as first built.
    EditAndUndo([&] { pl->Reverse(); });
    ExpectPoints(*pl, {{1, 1}, {1, 0}, {0, 0}});
    EXPECT_TRUE(Undo().IsRecording());
}

TEST_F(PolylineEditTest, StartVertexKeepsBulgesAndCanBeUndone) {
    DrDbPolyline* open = NewPline({{0, 0}, {1, 0}});
    // An open polyline refuses a new start vertex, even one of its own.
    EXPECT_FALSE(open->SetStartVertex(open->GetLastVertex()));
    DrDbPolyline* sq = NewPline({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, true);
    sq->GetVertex(2)->arc = 0.4;
    // A vertex that belongs to another polyline is refused too.
    EXPECT_FALSE(sq->SetStartVertex(open->GetFirstVertex()));
    Undo().SetRecording(false);
    ASSERT_TRUE(sq->SetStartVertex(sq->GetVertex(2)));
    EXPECT_FALSE(Undo().IsRecording());
    // The ring is rotated, not reordered: old vertex 2 leads, and old vertices 0 and 1 follow the
    // old last one. The bulge of 0.4 travels with its vertex.
    ExpectPoints(*sq, {{1, 1}, {0, 1}, {0, 0}, {1, 0}});
    EXPECT_EQ(sq->GetFirstVertex()->arc, 0.4);
    EXPECT_EQ(sq->GetCurrentVertex(), sq->GetLastVertex());
    Undo().SetRecording(true);
    // This would make 0,1 the start. Undo has to bring back the rotation made above, which was not
    // recorded itself.
    EditAndUndo([&] { sq->SetStartVertex(sq->GetVertex(1)); });
    ExpectPoints(*sq, {{1, 1}, {0, 1}, {0, 0}, {1, 0}});
}

TEST_F(PolylineEditTest, RegularPolygons) {
    DrDbPolyline* pl = NewPline({});
    ASSERT_TRUE(pl->MakeRegularPolygon({0, 0}, 6, 10, 0, false));
    EXPECT_EQ(pl->GetVertexCount(), 6u);
    EXPECT_TRUE(pl->IsClosed());
    const CGePoint p = pl->GetFirstVertex()->GetPoint();
    // With the last argument false, 10 is the distance from the centre to the middle of a side.
    // The corners lie further out, at 10 / cos(30°), about 11.547, and the first is turned by half
    // a side's angle, 30 degrees.
    EXPECT_NEAR(std::hypot(p.x, p.y), 10 / std::cos(kGePi / 6), 1e-9);
    EXPECT_NEAR(std::atan2(p.y, p.x), kGePi / 6, 1e-12);
    // Too many sides and a zero radius are both refused before the vertices are touched, so the
    // hexagon is still there afterwards.
    EXPECT_FALSE(pl->MakeRegularPolygon({0, 0}, 101, 10, 0, true));
    EXPECT_FALSE(pl->MakeRegularPolygon({0, 0}, 5, 0, 0, true));
    EXPECT_EQ(pl->GetVertexCount(), 6u);
}

TEST_F(PolylineEditTest, DuplicateVerticesAndUndo) {
    DrDbPolyline* pl = NewPline({{0, 0}, {0.005, 0}, {1, 0}});
    Undo().BeginGroup();
    // 0.005 is within the tolerance of 0.01, and the later vertex of the pair goes, so the start
    // point stays put.
    EXPECT_EQ(pl->DeleteDuplicateVertices(0.01), 1);
    Undo().EndGroup();
    ExpectPoints(*pl, {{0, 0}, {1, 0}});
    EXPECT_EQ(pl->GetCurrentVertex(), pl->GetFirstVertex());
    ASSERT_TRUE(Undo().Undo(&block));
    ExpectPoints(*pl, {{0, 0}, {0.005, 0}, {1, 0}});

    // On a closed outline the end is also compared with the start. The last two points lie about
    // 0.0028 apart, and 0.005 and 0.0022 from 0,0. The result counts these matches, not vertices
    // lost: it is 3, though five vertices become three.
    DrDbPolyline* closed = NewPline({{0, 0}, {5, 0}, {5, 5}, {0.003, 0.004}, {0.001, 0.002}}, true);
    EXPECT_EQ(closed->DeleteDuplicateVertices(0.01), 3);  // the last pair, and both ends near the first
    ExpectPoints(*closed, {{0, 0}, {5, 0}, {5, 5}});
}

TEST_F(PolylineEditTest, ReduceKeepsNeededVerticesAndUndoes) {
    DrDbPolyline* pl = NewPline({{0, 0}, {1, 0.001}, {2, 0}, {3, 1}});
    Undo().SetRecording(false);
    // Unlike DeleteDuplicateVertices, this returns how many vertices are left. The point 1,0.001
    // is only 0.001 off the line between its neighbours and goes, while 2,0 is a real corner and
    // stays.
    EXPECT_EQ(pl->ReduceVertices(0.01), 3);
    EXPECT_FALSE(Undo().IsRecording());
    ExpectPoints(*pl, {{0, 0}, {2, 0}, {3, 1}});
    Undo().SetRecording(true);
    DrDbPolyline* again = NewPline({{0, 0}, {1, 0.001}, {2, 0}, {3, 1}});
    EditAndUndo([&] { EXPECT_EQ(again->ReduceVertices(0.01), 3); });
    ExpectPoints(*again, {{0, 0}, {1, 0.001}, {2, 0}, {3, 1}});
    DrDbPolyline* one = NewPline({{1, 1}});
    // A single vertex cannot be reduced, and the result is 0 although the vertex exists.
    EXPECT_EQ(one->ReduceVertices(1), 0);
}

// Every vertex field and the polyline's flags, written exactly.
std::string WholeState(const DrDbPolyline& pl) {
    std::string s = std::to_string(pl.GetPlineFlags()) + ":";
    // A %.17g number takes at most 24 characters, so six of them with five spaces and two brackets
    // need 151 plus the terminator.
    char buf[200];
    for (DrVertex* v = pl.GetFirstVertex(); v; v = v->Next()) {
        std::snprintf(buf, sizeof buf, "(%.17g %.17g %.17g %.17g %.17g %.17g)", v->x, v->y, v->z, v->arc,
                      v->startWidth, v->endWidth);
        s += buf;
    }
    return s;
}

TEST_F(PolylineEditTest, VertexUndoAndRedoGiveBackBulgesWidthsAndZ) {
    struct Case {
        const char* name;
        std::function<void(DrDbPolyline&)> edit;
    };
    const Case cases[] = {
        {"delete middle", [](DrDbPolyline& pl) { EXPECT_TRUE(pl.DeleteVertex(pl.GetVertex(1))); }},
        {"delete first", [](DrDbPolyline& pl) { EXPECT_TRUE(pl.DeleteVertex(pl.GetFirstVertex())); }},
        {"delete last", [](DrDbPolyline& pl) { EXPECT_TRUE(pl.DeleteVertex(pl.GetLastVertex())); }},
        {"insert", [](DrDbPolyline& pl) { pl.InsertVertex(pl.GetVertex(2), {7, 7}, 0.4, 1.5, 2.5)->z = 0; }},
        {"append", [](DrDbPolyline& pl) { pl.AddVertex({9, 9}, -0.2, 3, 4); }},
        {"duplicates", [](DrDbPolyline& pl) { EXPECT_EQ(pl.DeleteDuplicateVertices(2.0), 1); }},
        {"replace", [](DrDbPolyline& pl) {
             CGePolyline list;
             list.AddPoint(0, 0, 0);
             list.AddPoint(3, 3, 0);
             EXPECT_EQ(pl.ReplaceVertices(list), 2);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* pl = static_cast<DrDbPolyline*>(block.AddEntity(new DrDbPolyline(&block, 0)));
        double k = 1;
        // 10,0 and 11,0.5 are about 1.118 apart, the one pair within the 2.0 used by the
        // duplicates case. z is negative and the other fields grow with k, so no two vertices look
        // alike.
        for (CGePoint p : {CGePoint{0, 0}, CGePoint{10, 0}, CGePoint{11, 0.5}, CGePoint{5, 8}}) {
            pl->AddVertex(p, 0.1 * k, k, 10 * k)->z = -k;
            ++k;
        }
        const std::string before = WholeState(*pl);
        Undo().BeginGroup();
        c.edit(*pl);
        Undo().EndGroup();
        const std::string after = WholeState(*pl);
        // Without this, an edit that did nothing would pass the undo and redo checks.
        ASSERT_NE(after, before);
        ASSERT_TRUE(Undo().Undo(&block));
        EXPECT_EQ(WholeState(*pl), before);
        ASSERT_TRUE(Undo().Redo(&block));
        EXPECT_EQ(WholeState(*pl), after);
    }
}

// A spline closed with a geometry record: undo takes the closing vertex off
// the end, so the other vertices keep their widths and z.
TEST_F(PolylineEditTest, GeometryUndoOfClosingKeepsTheOtherVertices) {
    auto* pl = static_cast<DrDbPolyline*>(block.AddEntity(new DrDbPolyline(&block, 0)));
    pl->SetFitType(kPlineFitSpline);
    double k = 1;
    for (CGePoint p : {CGePoint{0, 0}, CGePoint{10, 0}, CGePoint{10, 10}}) {
        pl->AddVertex(p, 0, k, 2 * k)->z = k;
        ++k;
    }
    const std::string before = WholeState(*pl);
    Undo().BeginGroup();
    // The geometry has to be read before closing, because the record made further down must hold
    // the state to go back to.
    std::vector<uint8_t> bytes(size_t(pl->GetGeometrySize()));
    pl->GetGeometry(bytes.data());
    pl->SetClosed(true);
    // Closing a spline appends a vertex, so three become four.
    ASSERT_EQ(pl->GetVertexCount(), 4u);
    Undo().RecordEntGeometry(pl, bytes);
    Undo().EndGroup();
    const std::string after = WholeState(*pl);
    ASSERT_TRUE(Undo().Undo(&block));
    pl->SetClosed(false);  // the closed flag is a property record of its own
    EXPECT_EQ(WholeState(*pl), before);
    ASSERT_TRUE(Undo().Redo(&block));
    // Redo has already brought the fourth vertex back, so setting the flag again must not append a
    // fifth.
    pl->SetClosed(true);
    EXPECT_EQ(WholeState(*pl), after);
}

// A copy is the caller's to report: cloning itself reports nothing and
// leaves no addition record, for polylines and curves as for lines.
TEST_F(PolylineEditTest, ClonesAreNotReportedAsAdded) {
    DrDbPolyline* pl = NewPline({{0, 0}, {10, 0}, {5, 5}});
    auto* bez = static_cast<DrDbBezier*>(block.AddEntity(DrDbBezier::Create(&block)));
    bez->AddVertex({0, 0}, 0, 0, 1, 0);
    bez->AddVertex({4, 0}, 1, 0, 0, 0);
    auto* line = static_cast<DrDbLine*>(block.AddEntity(DrDbLine::Create(&block)));
    for (DrDbEntity* e : std::initializer_list<DrDbEntity*>{pl, bez, line}) {
        ChangeSpy spy;
        Undo().BeginGroup();
        DrDbEntity* copy = e->CloneTransformed(nullptr, nullptr);
        Undo().EndGroup();
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(spy.added, 0) << e->GetType();
        int adds = 0;
        for (CWvObject* o = Undo().GetRecords().GetHead(); o; o = o->m_next)
            if (static_cast<CUndoRecord*>(o)->Kind() == kUndoAddEntity) ++adds;
        EXPECT_EQ(adds, 0) << e->GetType();
        // Emptying the list lets the next pass count its own records alone.
        Undo().Clear();
    }
}

TEST_F(PolylineEditTest, InsertVertexNear) {
    DrDbPolyline* pl = NewPline({{0, 0}, {10, 0}});
    // True inserts after the given vertex, false before it. The step is 50 units per 1 of the
    // second argument; past the end no segment limits it, so x is 10 + 50 = 60.
    DrVertex* v = pl->InsertVertexNear(pl->GetLastVertex(), 1, true);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v, pl->GetLastVertex());
    EXPECT_NEAR(v->x, 60, 1e-12);
    v = pl->InsertVertexNear(pl->GetFirstVertex(), 1, true);
    EXPECT_NEAR(v->x, 5, 1e-12);  // half the segment at most
    // Before the first vertex the line is extended backwards: 0 - 0.01 * 50 = -0.5.
    v = pl->InsertVertexNear(pl->GetFirstVertex(), 0.01, false);
    EXPECT_EQ(v, pl->GetFirstVertex());
    EXPECT_NEAR(v->x, -0.5, 1e-12);
    DrDbPolyline* single = NewPline({{1, 1}});
    // A lone vertex has no segment to give a direction, so the step goes along positive x even
    // with false: 1 + 2 * 50 = 101.
    v = single->InsertVertexNear(single->GetFirstVertex(), 2, false);
    EXPECT_NEAR(v->x, 101, 1e-12);
}

TEST_F(PolylineEditTest, PointArraysAndElevation) {
    DrDbPolyline* pl = NewPline({{7, 7}});
    const CGePoint pts[] = {{0, 0}, {1, 0}, {1, 1}};
    // One point is too few, and the refusal leaves the old vertex in place.
    EXPECT_FALSE(pl->SetFromPointArray(pts, 1, true));
    EXPECT_EQ(pl->GetVertexCount(), 1u);
    ASSERT_TRUE(pl->SetFromPointArray(pts, 3, true));
    EXPECT_TRUE(pl->IsClosed());
    EXPECT_TRUE(pl->IsStraight());
    pl->SetZ(4);
    EXPECT_TRUE(pl->HasUniformZ());
    pl->GetFirstVertex()->z = 1;
    EXPECT_FALSE(pl->HasUniformZ());
}

}  // namespace

namespace {

TEST_F(PolylineEditTest, ExplodeIntoLinesArcsOrOneTessellatedPolyline) {
    DrDbPolyline* straight = NewPline({{0, 0}, {10, 0}, {10, 10}});
    // Without bulges, exploding is refused until explodeSimplePolylines is set.
    EXPECT_FALSE(straight->Explode());
    drawing.Settings().explodeSimplePolylines = 1;
    straight->SetColor(0x00FF00);
    const int before = block.CountEntities();
    ASSERT_TRUE(straight->Explode());
    // Three vertices give two lines, appended in order at the end of the block. The polyline
    // itself stays, hence two more and not one.
    EXPECT_EQ(block.CountEntities(), before + 2);
    DrDbEntity* first = block.GetLastEntity()->Prev();
    EXPECT_EQ(first->GetType(), kEntLine);
    EXPECT_EQ(first->GetColor(), 0x00FF00);

    DrDbPolyline* bulged = NewPline({{0, 0}, {10, 0}, {10, 10}});
    bulged->GetFirstVertex()->arc = 1.0;
    ASSERT_TRUE(bulged->Explode());
    EXPECT_EQ(block.GetLastEntity()->Prev()->GetType(), kEntArc);
    EXPECT_EQ(block.GetLastEntity()->GetType(), kEntLine);

    // With this setting off, the result is one new polyline whose arc is replaced by short
    // straight segments, so it has more than three vertices and no bulges.
    drawing.Settings().explodeBulgePolylines = 0;
    const int count = block.CountEntities();
    ASSERT_TRUE(bulged->Explode());
    EXPECT_EQ(block.CountEntities(), count + 1);
    auto* flat = static_cast<DrDbPolyline*>(block.GetLastEntity());
    EXPECT_GT(flat->GetVertexCount(), 3u);
    EXPECT_FALSE(flat->HasArcValues());
}

}  // namespace

namespace {

TEST_F(PolylineEditTest, PointsAlongTheOutlineAndSplit) {
    DrDbPolyline* pl = NewPline({{0, 0}, {10, 0}, {10, 10}});
    CGePoint p;
    double angle = -1;
    // The first segment uses up 10 of the 15, which leaves 5 up the second, where the direction is
    // 90 degrees.
    ASSERT_TRUE(pl->GetPointAtDistance(15, p, angle));
    EXPECT_NEAR(p.x, 10, 1e-12);
    EXPECT_NEAR(p.y, 5, 1e-12);
    EXPECT_NEAR(angle, kGePi / 2, 1e-12);
    // The full length, 20, still counts as on the outline.
    ASSERT_TRUE(pl->GetPointAtDistance(20, p, angle));
    EXPECT_NEAR(p.y, 10, 1e-12);
    EXPECT_FALSE(pl->GetPointAtDistance(-1, p, angle));
    // The point is overwritten even on failure: x was 10 after the call before.
    EXPECT_EQ(p.x, 0.0);

    int count = 0;
    DrDbEntity* first = nullptr;
    EXPECT_FALSE(pl->Split(1, count, first));
    EXPECT_FALSE(pl->Split(1001, count, first));
    // The length of 20 gives four pieces of 5. They follow one another in the block, so Next()
    // leads from the first to the rest.
    ASSERT_TRUE(pl->Split(4, count, first));
    EXPECT_EQ(count, 4);
    auto* a = static_cast<DrDbPolyline*>(first);
    ExpectPoints(*a, {{0, 0}, {5, 0}});
    auto* b = static_cast<DrDbPolyline*>(first->Next());
    ExpectPoints(*b, {{5, 0}, {10, 0}});
    auto* d = static_cast<DrDbPolyline*>(first->Next()->Next()->Next());
    ExpectPoints(*d, {{10, 5}, {10, 10}});

    DrDbPolyline* sq = NewPline({{0, 0}, {4, 0}, {4, 4}, {0, 4}}, true);
    // The closing side counts, so the length is 16 and each piece gets 8. Corners inside a piece
    // are kept, and the second piece ends back at 0,0.
    ASSERT_TRUE(sq->Split(2, count, first));
    ExpectPoints(*static_cast<DrDbPolyline*>(first), {{0, 0}, {4, 0}, {4, 4}});
    ExpectPoints(*static_cast<DrDbPolyline*>(first->Next()), {{4, 4}, {0, 4}, {0, 0}});
}

}  // namespace

namespace {

TEST_F(PolylineEditTest, ArrowRectangleAndFillet) {
    DrDbPolyline* arrow = NewPline({{0, 0}, {2, 0}, {10, 0}});
    // The three points are tip, head base and tail. Shaft width 0.5 gives y of ±0.25 and head
    // width 2 gives ±1.
    ASSERT_TRUE(arrow->MakeArrow(0.5, 2));
    ExpectPoints(*arrow, {{0, 0}, {2, 1}, {2, 0.25}, {10, 0.25}, {10, -0.25}, {2, -0.25}, {2, -1}});
    EXPECT_TRUE(arrow->IsClosed());
    DrDbPolyline* bent = NewPline({{0, 0}, {2, 1}, {10, 0}});
    // The points must lie on one line; here the middle one is off it.
    EXPECT_FALSE(bent->MakeArrow(0.5, 2));

    DrDbPolyline* rect = NewPline({{0, 0}, {0, 2}, {4, 2}, {4, 0}}, true);
    CGePoint c;
    double w = 0, h = 0, a = -1;
    // Width is measured along x although the first side drawn is the vertical one, so the angle is
    // 0.
    ASSERT_TRUE(rect->GetRectangle(c, w, h, a));
    EXPECT_EQ(c.x, 2.0);
    EXPECT_EQ(w, 4.0);
    EXPECT_EQ(h, 2.0);
    EXPECT_EQ(a, 0.0);
    DrDbPolyline* skew = NewPline({{0, 0}, {1, 2}, {5, 2}, {4, 0}}, true);
    // Opposite sides are parallel here, but the corners are not right angles.
    EXPECT_FALSE(skew->GetRectangle(c, w, h, a));

    DrDbPolyline* corner = NewPline({{0, 0}, {10, 0}, {10, 10}});
    // The first vertex of an open polyline has no segment before it to round into.
    EXPECT_FALSE(corner->FilletVertex(corner->GetFirstVertex(), 2));
    ASSERT_TRUE(corner->FilletVertex(corner->GetVertex(1), 2));
    // For a right angle the arc starts one radius from the corner on both sides, at 8,0 and 10,2.
    // It turns 90 degrees, and a bulge is the tangent of a quarter of that, about 0.414.
    ExpectPoints(*corner, {{0, 0}, {8, 0}, {10, 2}, {10, 10}});
    EXPECT_NEAR(std::fabs(corner->GetVertex(1)->arc), std::tan(kGePi / 8), 1e-9);
    DrDbPolyline* line = NewPline({{0, 0}, {5, 0}, {10, 0}});
    // A vertex on a straight run has no corner to round.
    EXPECT_FALSE(line->FilletVertex(line->GetVertex(1), 1));
}

}  // namespace
