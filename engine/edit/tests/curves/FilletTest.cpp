/*
 * Checks Fillet and FilletWithoutPicks, which join two curves with an arc of a given radius, or
 * bring them to a common corner when the radius is 0. The curves are edited in place and only the
 * arc is a new entity, so tests compare the original pointers' coordinates. The picks choose
 * between several possible arcs, and two identical picks ask for all of them. A counter fed by the
 * property event, together with the undo records, shows that a failed fillet leaves no trace.
 */
#include <cmath>

#include "CurveTestSupport.h"
#include "edit/curves/CurveFillet.h"
#include "geometry/GeAngle.h"

namespace {

// The event handler is a plain function without access to the fixture, so the count lives in a
// static that SetUp must reset for each test.
int& PropEvents() {
    static int count = 0;
    return count;
}

int32_t CountProp(DrEventRecord*) {
    ++PropEvents();
    return 0;
}

class FilletTest : public CurveFixture {
public:
    void SetUp() override {
        CurveFixture::SetUp();
        PropEvents() = 0;
        GetEventRecord(kEventEntPropChanged)->SetProc(CountProp, 0, nullptr);
    }
    // Pass a null arc pointer when the new arc is of no interest; the return value still tells
    // success from refusal.
    bool Run(DrDbEntity* a, DrDbEntity* b, CGePoint p1, CGePoint p2, double r, DrDbArc** arc) {
        Undo().BeginGroup();
        const bool ok = Fillet(block, *a, *b, p1, p2, r, arc);
        Undo().EndGroup();
        return ok;
    }
};

TEST_F(FilletTest, CrossingLinesWithRadiusZeroMeetAtTheCornerOnly) {
    DrDbLine* a = Line(0, 0, 10, 0);
    DrDbLine* b = Line(5, -5, 5, 3);
    // A non-null start value, never dereferenced, shows that the call itself writes null when no
    // arc is made.
    DrDbArc* arc = reinterpret_cast<DrDbArc*>(a);
    // The lines cross at (5, 0) and the picked parts stay: the first keeps x = 0 to 5, the second
    // y = -5 to 0.
    ASSERT_TRUE(Run(a, b, {2, 0}, {5, -2}, 0.0, &arc));
    EXPECT_EQ(arc, nullptr);
    EXPECT_POINT(a->Start(), 0, 0);
    EXPECT_POINT(a->End(), 5, 0);
    EXPECT_POINT(b->Start(), 5, -5);
    EXPECT_POINT(b->End(), 5, 0);
    EXPECT_EQ(block.GetLastEntity(), b);
    EXPECT_EQ(CountRecords(kUndoAddEntity), 0);
    // One change report and one record per moved coordinate.
    EXPECT_EQ(PropEvents(), 2);
    EXPECT_EQ(CountRecords(kUndoEntProp), 2);
}

TEST_F(FilletTest, AFailedFilletChangesNothing) {
    // Parallel lines, radius 0.
    DrDbLine* a = Line(0, 0, 10, 0);
    DrDbLine* b = Line(0, 5, 10, 5);
    EXPECT_FALSE(Run(a, b, {1, 0}, {1, 5}, 0.0, nullptr));
    // Lines with a corner beyond their ends, but a radius too large for
    // them: the corner step is not kept.
    DrDbLine* c = Line(20, 0, 28, 0);
    DrDbLine* d = Line(30, 2, 30, 10);
    EXPECT_FALSE(Run(c, d, {24, 0}, {30, 6}, 100.0, nullptr));
    EXPECT_POINT(c->End(), 28, 0);
    EXPECT_POINT(d->Start(), 30, 2);
    EXPECT_EQ(PropEvents(), 0);
    // Both refused runs leave nothing in the undo list but their group markers.
    EXPECT_EQ(CountAllRecords(), CountRecords(kUndoBegin) + CountRecords(kUndoEnd));
    // Two circles with radius 0, the same entity twice, a closed polyline
    // and a sector arc.
    DrDbCircle* e = Circle(0, 20, 2);
    DrDbCircle* f = Circle(5, 20, 2);
    EXPECT_FALSE(Run(e, f, {2, 20}, {3, 20}, 0.0, nullptr));
    EXPECT_FALSE(Run(a, a, {1, 0}, {2, 0}, 1.0, nullptr));
    DrDbPolyline* closed = Pline({{0, 30}, {10, 30}, {10, 40}}, true);
    DrDbArc* sector = Arc(0, 50, 5, 0.0, 1.0);
    // The sector flag alone bars this arc; plain arcs are accepted in later tests.
    sector->sector = true;
    EXPECT_FALSE(IsFilletable(*closed));
    EXPECT_FALSE(IsFilletable(*sector));
    EXPECT_FALSE(Run(a, closed, {1, 0}, {5, 30}, 1.0, nullptr));
    EXPECT_FALSE(Run(sector, a, {5, 50}, {1, 0}, 1.0, nullptr));
    EXPECT_FALSE(a->IsErased());
}

TEST_F(FilletTest, LinesMeetingBeyondTheirEndsGetOneArcReportedOnce) {
    DrDbTableRecord* layer = AddRecord(kTableLayer, u"Steel");
    DrDbLine* a = Line(0, 0, 8, 0);
    a->SetLayer(layer);
    a->SetColor(6);
    DrDbLine* b = Line(10, 2, 10, 10);
    DrDbArc* arc = nullptr;
    // The corner is (10, 0), so radius 2 touches the lines at (8, 0) and (10, 2), exactly their
    // present ends, and both lines finish where they began.
    ASSERT_TRUE(Run(a, b, {4, 0}, {10, 6}, 2.0, &arc));
    ASSERT_NE(arc, nullptr);
    EXPECT_EQ(block.GetLastEntity(), arc);
    EXPECT_NEAR(arc->radius, 2.0, 1e-12);
    EXPECT_NEAR_POINT(arc->GetCenter(), 8, 2, 1e-9);
    // Seen from the centre (8, 2), the touching point (8, 0) lies at 3pi/2, and a quarter turn
    // counter-clockwise leads to (10, 2).
    EXPECT_NEAR(arc->start, 3 * kGePi / 2, 1e-9);
    EXPECT_NEAR(arc->included, kGePi / 2, 1e-9);
    // With two lines, layer and colour come from the first one passed.
    EXPECT_EQ(arc->GetLayer(), layer);
    EXPECT_EQ(arc->GetColor(), 6);
    EXPECT_NEAR_POINT(a->Start(), 0, 0, 1e-9);
    EXPECT_NEAR_POINT(a->End(), 8, 0, 1e-9);
    EXPECT_NEAR_POINT(b->Start(), 10, 2, 1e-9);
    EXPECT_NEAR_POINT(b->End(), 10, 10, 1e-9);
    EXPECT_EQ(Added(), std::vector<DrDbEntity*>{arc});
    EXPECT_EQ(CountRecords(kUndoAddEntity), 1);

    // Outside an undo group the arc's addition is an undo step of its own.
    DrDbLine* c = Line(20, 0, 28, 0);
    DrDbLine* d = Line(30, 2, 30, 10);
    // Clearing drops the first arc's record, so the count of 1 below belongs to the second arc
    // alone. Added() is not cleared and holds both.
    Undo().Clear();
    ASSERT_TRUE(Fillet(block, *c, *d, {24, 0}, {30, 6}, 2.0, &arc));
    EXPECT_EQ(CountRecords(kUndoAddEntity), 1);
    EXPECT_EQ(Added().size(), 2u);
}

TEST_F(FilletTest, PicksChooseAmongCandidatesAndIdenticalPicksMakeThemAll) {
    // A line below a circle it does not touch: two candidates of radius 1,
    // centred at (-sqrt 5, 1) and (sqrt 5, 1).
    const double s5 = std::sqrt(5.0);
    struct Case {
        CGePoint p1, p2;
        double cx, lineStart, lineEnd;
    };
    // The centre is 1 above the line and 2 + 1 = 3 from (0, 3), so x squared is 9 - 4 = 5. Picks
    // left of the middle take -sqrt 5 and keep the line's left part; picks on the right mirror
    // this.
    for (const Case& c : {Case{{-3, 0}, {-1, 2}, -s5, -20, -s5}, Case{{3, 0}, {1, 2}, s5, s5, 20}}) {
        SCOPED_TRACE(c.cx);
        DrDbLine* line = Line(-20, 0, 20, 0);
        DrDbCircle* circle = Circle(0, 3, 2);
        DrDbArc* arc = nullptr;
        ASSERT_TRUE(Run(circle, line, c.p1, c.p2, 1.0, &arc));
        ASSERT_NE(arc, nullptr);
        EXPECT_NEAR_POINT(arc->GetCenter(), c.cx, 1, 1e-9);
        EXPECT_NEAR(line->x1, c.lineStart, 1e-9);
        EXPECT_NEAR(line->x2, c.lineEnd, 1e-9);
        // A full circle is not cut by the fillet; only the line is shortened.
        EXPECT_EQ(circle->radius, 2.0);
        EXPECT_NEAR_POINT(circle->GetCenter(), 0, 3, 0);
    }

    DrDbLine* line = Line(-20, 0, 20, 0);
    DrDbCircle* circle = Circle(0, 3, 2);
    // The loop above already reported two arcs, which would spoil the comparison with the new
    // ones.
    Added().clear();
    DrDbArc* arc = reinterpret_cast<DrDbArc*>(line);
    ASSERT_TRUE(Run(line, circle, {0, 0}, {0, 0}, 1.0, &arc));
    // With several arcs made there is no single one to hand back, so the pointer becomes null, and
    // neither curve is trimmed.
    EXPECT_EQ(arc, nullptr);
    std::vector<DrDbEntity*> made = After(circle);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(Added(), made);
    EXPECT_POINT(line->Start(), -20, 0);
    EXPECT_POINT(line->End(), 20, 0);
}

TEST_F(FilletTest, AShortArcOutsideTheCandidatesIsRefused) {
    DrDbLine* line = Line(-20, 0, 20, 0);
    DrDbArc* arc = Arc(0, 3, 2, kGePi / 4, kGePi / 2);  // top quarter only
    // Both candidates would touch the circle at y = 5/3, below its centre, while this arc covers
    // only 45 to 135 degrees.
    EXPECT_FALSE(Run(line, arc, {-3, 0}, {-1, 4}, 1.0, nullptr));
    EXPECT_TRUE(After(arc).empty());

    // Two arcs crossing, radius 0: both nearer ends move to the crossing
    // nearer the picks.
    DrDbArc* a = Arc(0, 0, 5, 0.0, kGePi / 2);
    DrDbArc* b = Arc(8, 0, 5, kGePi / 2, kGePi / 2);
    // The circles cross at (4, 3) and (4, -3), and the picks are nearer the first. Each arc loses
    // its shorter side, 0.64 rad against 0.93, although the picks lie on those sides.
    ASSERT_TRUE(Run(a, b, {4.5, 2}, {3.5, 2}, 0.0, nullptr));
    EXPECT_NEAR(a->start, std::atan2(3.0, 4.0), 1e-9);
    EXPECT_NEAR(a->included, kGePi / 2 - std::atan2(3.0, 4.0), 1e-9);
    EXPECT_NEAR(b->start, kGePi / 2, 1e-9);
    EXPECT_NEAR(b->included, std::atan2(3.0, -4.0) - kGePi / 2, 1e-9);
}

TEST_F(FilletTest, PolylineMovesTheEndVertexNearThePicks) {
    // Radius 0: only the end nearer the picks moves.
    DrDbPolyline* p = Pline({{0, 10}, {0, 0}, {10, 0}});
    DrDbLine* line = Line(12, -5, 12, 5);
    // The last segment, continued, meets x = 12 at (12, 0), so the last vertex moves there from
    // (10, 0).
    ASSERT_TRUE(Run(line, p, {12, 3}, {5, 0}, 0.0, nullptr));
    std::vector<CGePoint> v = Vertices(*p);
    EXPECT_POINT(v[0], 0, 10);
    EXPECT_POINT(v[1], 0, 0);
    EXPECT_POINT(v[2], 12, 0);
    EXPECT_POINT(line->End(), 12, 0);

    DrDbPolyline* q = Pline({{40, 0}, {50, 0}, {50, 10}});
    DrDbLine* l2 = Line(35, 2, 35, 8);
    // Here the pick is on the first segment, so the first vertex moves back from 40 to 35.
    ASSERT_TRUE(Run(q, l2, {45, 0.1}, {35, 5}, 0.0, nullptr));
    v = Vertices(*q);
    EXPECT_POINT(v[0], 35, 0);
    EXPECT_POINT(v[1], 50, 0);
    EXPECT_POINT(v[2], 50, 10);
}

TEST_F(FilletTest, LineAndPolylineArcTakesThePolylinesPropertiesEitherWay) {
    for (bool lineFirst : {true, false}) {
        SCOPED_TRACE(lineFirst);
        DrDbPolyline* p = Pline({{0, 10}, {0, 0}, {10, 0}});
        p->SetColor(2);
        DrDbLine* line = Line(12, -5, 12, 5);
        line->SetColor(7);
        DrDbArc* arc = nullptr;
        // The pick at y = -3 keeps the lower part of the line. With the corner at (12, 0) and
        // radius 1, the polyline grows to x = 11 and the line now ends at y = -1, whichever is
        // passed first.
        ASSERT_TRUE(lineFirst ? Run(line, p, {12, -3}, {5, 0}, 1.0, &arc) : Run(p, line, {5, 0}, {12, -3}, 1.0, &arc));
        ASSERT_NE(arc, nullptr);
        EXPECT_EQ(arc->GetColor(), 2);
        EXPECT_NEAR_POINT(arc->GetCenter(), 11, -1, 1e-9);
        EXPECT_NEAR_POINT(p->GetLastVertex()->GetPoint(), 11, 0, 1e-9);
        EXPECT_NEAR_POINT(p->GetFirstVertex()->GetPoint(), 0, 10, 0);
        EXPECT_NEAR_POINT(line->Start(), 12, -5, 1e-9);
        EXPECT_NEAR_POINT(line->End(), 12, -1, 1e-9);
    }
}

TEST_F(FilletTest, WithoutPicksTheLinesAreFilletedAtTheirNearestEnds) {
    DrDbLine* a = Line(0, 0, 10, 0);
    DrDbLine* b = Line(0, 0, 0, 10);
    DrDbArc* arc = nullptr;
    Undo().BeginGroup();
    // The two starts coincide at the origin, so they form the corner and each is cut back by the
    // radius of 2.
    ASSERT_TRUE(FilletWithoutPicks(block, *a, *b, 2.0, &arc));
    Undo().EndGroup();
    ASSERT_NE(arc, nullptr);
    EXPECT_NEAR_POINT(arc->GetCenter(), 2, 2, 1e-9);
    EXPECT_NEAR_POINT(a->Start(), 2, 0, 1e-9);
    EXPECT_NEAR_POINT(b->Start(), 0, 2, 1e-9);

    DrDbCircle* c = Circle(50, 50, 3);
    EXPECT_FALSE(FilletWithoutPicks(block, *a, *c, 1.0, &arc));
    // The pointer still held the earlier arc, so a refusal must also reset it.
    EXPECT_EQ(arc, nullptr);
    DrDbLine* far = Line(2e9, 0, 2e9 + 10, 5);
    // The nearest ends are about 2e9 apart, too far to be taken as a corner.
    EXPECT_FALSE(FilletWithoutPicks(block, *a, *far, 1.0, nullptr));
}

}  // namespace
