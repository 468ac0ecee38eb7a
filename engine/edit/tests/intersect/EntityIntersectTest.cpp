/*
 * Builds pairs of entities in the fixture's model space, intersects them, and checks the returned
 * count together with the points left in the shared intersection buffer. Some tests call a pair
 * function such as IntersectLinePolyline directly, others go through the entity's own Intersect,
 * which depends on the installed hook. The mode is a pair of bits that follow argument order: 1
 * extends the first entity, 2 the second, so swapping the entities means swapping the bits. Points
 * have to be read before the next intersection, because a call replaces what the buffer held.
 */
#include <cmath>
#include <functional>

#include "IntersectTestSupport.h"
#include "database/DrDatabaseHooks.h"
#include "database/tests/EntityTestSupport.h"
#include "geometry/GeAngle.h"

namespace {


using EntityIntersectTest = IntersectFixture;

// The first line ends at x = 1 and the second stands at x = 5. Mode 1 carries the first on to (5,
// 0); mode 2 lengthens only the upright one, which still misses the first.
TEST_F(EntityIntersectTest, LinesCrossingBeyondTheFirstLineOnlyWhenItIsExtended) {
    DrDbLine* a = Line(0, 0, 1, 0);
    DrDbLine* b = Line(5, -1, 5, 1);
    EXPECT_EQ(IntersectLineLine(*a, *b, 0), 0);
    EXPECT_EQ(IntersectLineLine(*a, *b, 1), 1);
    EXPECT_POINT(IntersectBuffer().points[0], 5, 0);
    EXPECT_EQ(IntersectLineLine(*a, *b, 2), 0);
    // The same through the entity base.
    EXPECT_EQ(a->Intersect(*b, 1), 1);
    EXPECT_EQ(a->Intersect(*b, 2), 0);
}

// An overlap, here from x = 5 to 10, has no single crossing and counts as 0. Lines that merely
// touch end to end give the shared point.
TEST_F(EntityIntersectTest, CollinearLinesMeetOnlyAtASharedEnd) {
    EXPECT_EQ(IntersectLineLine(*Line(0, 0, 10, 0), *Line(5, 0, 15, 0), 0), 0);
    EXPECT_EQ(IntersectLineLine(*Line(0, 0, 10, 0), *Line(10, 0, 20, 0), 0), 1);
    EXPECT_POINT(IntersectBuffer().points[0], 10, 0);
}

// Both segments of the open polyline contain (5, 5), so the line finds it twice in a row and the
// repeat is dropped.
TEST_F(EntityIntersectTest, LineThroughAPolylineVertexGivesItOnce) {
    DrDbPolyline* p = Pline({{0, 0}, {5, 5}, {10, 0}});
    DrDbLine* l = Line(5, 0, 5, 10);
    ASSERT_EQ(IntersectLinePolyline(*l, *p, 0), 1);
    EXPECT_POINT(IntersectBuffer().points[0], 5, 5);
    EXPECT_EQ(IntersectTessellated(*p, *l, 0), 1);

    // Only consecutive repeats are dropped: the closing segment finds the
    // first point again after another point.
    DrDbPolyline* square = Pline({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
    // In segment order the diagonal finds (0, 0), then (10, 10) on two sides in succession, then
    // (0, 0) on the closing side. Dropping the one consecutive repeat leaves three points.
    ASSERT_EQ(IntersectLinePolyline(*Line(-1, -1, 11, 11), *square, 0), 3);
    EXPECT_POINT(IntersectBuffer().points[0], 0, 0);
    EXPECT_POINT(IntersectBuffer().points[1], 10, 10);
    EXPECT_POINT(IntersectBuffer().points[2], 0, 0);
}

// Two segments on each side make four pairs, and each pair touches at (5, 5). Unlike line against
// polyline, repeats are kept here.
TEST_F(EntityIntersectTest, PolylinesCrossingAtVerticesOfBothGiveThePointPerSegmentPair) {
    DrDbPolyline* a = Pline({{0, 0}, {5, 5}, {10, 0}});
    DrDbPolyline* b = Pline({{5, 10}, {5, 5}, {5, 0}});
    ASSERT_EQ(IntersectPolylinePolyline(*a, *b, 0), 4);
    for (const CGePoint& p : Points()) EXPECT_POINT(p, 5, 5);
}

TEST_F(EntityIntersectTest, ClosedFiguresIgnoreTheirExtensionBit) {
    DrDbLine* far = Line(20, -1, 20, 1);
    DrDbPolyline* open = Pline({{0, 0}, {10, 0}, {10, 10}});
    DrDbPolyline* closed = Pline({{0, 0}, {10, 0}, {10, 10}}, true);
    // The open polyline's first segment runs along y = 0, so its extension reaches (20, 0). Its
    // last segment is parallel to the far line and adds nothing.
    ASSERT_EQ(IntersectLinePolyline(*far, *open, 2), 1);
    EXPECT_POINT(IntersectBuffer().points[0], 20, 0);
    EXPECT_EQ(IntersectLinePolyline(*far, *closed, 2), 0);
    EXPECT_EQ(IntersectTessellated(*closed, *far, 1), 0);
    // Only the line's own bit changes the result.
    DrDbLine* shortLine = Line(12, 5, 14, 5);
    EXPECT_EQ(IntersectLinePolyline(*shortLine, *closed, 0), 0);
    // Extended along y = 5, the short line crosses the side at x = 10 and the closing diagonal at
    // (5, 5).
    EXPECT_EQ(IntersectLinePolyline(*shortLine, *closed, 1), 2);
    DrDbRect* r = Rect(0, 0, 10, 10);
    EXPECT_EQ(IntersectLineRect(*Line(20, 4, 30, 4), *r, 0), 0);
    // The rectangle spans -5 to 5. If its sides were extended they would meet x = 20 at y = -5 and
    // y = 5, so the 0 shows that its bit has no effect.
    EXPECT_EQ(IntersectPolylineRect(*Pline({{20, -10}, {20, 10}}), *r, 3), 0);
}

TEST_F(EntityIntersectTest, OnlyTheEndSegmentsOfAnOpenPolylineAreExtended) {
    DrDbPolyline* p = Pline({{0, 0}, {10, 0}, {10, 10}, {20, 10}});
    struct Case {
        CGeLine line;
        int64_t count;
        CGePoint point;
    };
    // Each probe line misses the polyline itself, so a hit can come only from an extension. The
    // last probe crosses x = 10 at y = 50, where only the inner segment's line passes.
    const Case cases[] = {
        {{30, -1, 30, 1}, 1, {30, 0}},   // first segment's line beyond its end
        {{-5, -1, -5, 1}, 1, {-5, 0}},   // ... and behind its start
        {{-5, 9, -5, 11}, 1, {-5, 10}},  // last segment's line behind its start
        {{5, 50, 15, 50}, 0, {}},        // an inner segment's line beyond it
    };
    for (const Case& c : cases) {
        DrDbLine* l = Line(c.line.x1, c.line.y1, c.line.x2, c.line.y2);
        ASSERT_EQ(IntersectLinePolyline(*l, *p, 2), c.count) << c.line.x1 << "," << c.line.y1;
        if (c.count) EXPECT_POINT(IntersectBuffer().points[0], c.point.x, c.point.y);
        // Without the polyline's bit the same probe finds nothing.
        EXPECT_EQ(IntersectLinePolyline(*l, *p, 0), 0);
    }
}

// The arc sweeps from 45 to 90 degrees around (-10, 0), while the line y = 0 meets its circle at
// (-12, 0) and (-8, 0), outside that sweep. With the arc's bit both points count although the ray
// points the other way, so the ray's base does not limit the result.
TEST_F(EntityIntersectTest, RayBehindItsBaseMeetsAnArcOnlyAsItsWholeCircle) {
    DrDbXline* ray = Xline(0, 0, 0.0, true);
    DrDbArc* arc = Arc(-10, 0, 2, kGePi / 4, kGePi / 4);
    EXPECT_EQ(IntersectXlineArc(*ray, *arc, 0), 0);
    EXPECT_EQ(IntersectXlineArc(*ray, *arc, 1), 0);
    ASSERT_EQ(IntersectXlineArc(*ray, *arc, 2), 2);
    auto pts = Points();
    EXPECT_NEAR(std::fabs(pts[0].x + 10), 2, 1e-9);
    EXPECT_NEAR(std::fabs(pts[1].x + 10), 2, 1e-9);
    EXPECT_EQ(IntersectArcXline(*arc, *ray, 1), 2);
    EXPECT_EQ(IntersectArcXline(*arc, *ray, 2), 0);
    // A construction line through the arc's sweep counts without extension.
    EXPECT_EQ(IntersectXlineArc(*Xline(-10, 0, kGePi / 3), *arc, 0), 1);
}

TEST_F(EntityIntersectTest, OverlappingRectanglesGiveTheCrossingsOfTheirOutlines) {
    ASSERT_EQ(IntersectRectRect(*Rect(0, 0, 10, 10), *Rect(5, 5, 10, 10)), 2);
    auto pts = Points();
    // Sorting by x keeps the check independent of the order in which the sides are visited.
    std::sort(pts.begin(), pts.end(), [](const CGePoint& a, const CGePoint& b) { return a.x < b.x; });
    EXPECT_POINT(pts[0], 0, 5);
    EXPECT_POINT(pts[1], 5, 0);
    // The other square's corner lies in the rounded corner (centre (3, 3),
    // radius 2): both crossings lie on its tessellation, not on the edges.
    ASSERT_EQ(IntersectRectRect(*Rect(0, 0, 10, 10, 2), *Rect(6, 6, 4, 4)), 2);
    // On the corner circle x = 4 gives (4 - 3)^2 + (y - 3)^2 = 4, so y = 3 + sqrt(3), about 4.732;
    // the other crossing mirrors it.
    const double onArc = 3 + std::sqrt(3.0);
    for (const CGePoint& p : Points()) {
        // One coordinate lies on the square's edge at 4; the other is compared loosely, since
        // chords stand in for the arc.
        const double along = std::fabs(p.x - 4) < 1e-9 ? p.y : p.x;
        EXPECT_TRUE(std::fabs(p.x - 4) < 1e-9 || std::fabs(p.y - 4) < 1e-9);
        EXPECT_NEAR(along, onArc, 0.01);
    }
}

// The zigzag has 1500 segments, each crossing y = 0 halfway, at i + 0.5. The buffer stops at 1000
// points, so the last one kept is at x = 999.5.
TEST_F(EntityIntersectTest, MoreThanAThousandCrossingsGiveTheFirstThousandInLoopOrder) {
    std::vector<CGePoint> zigzag;
    for (int i = 0; i <= 1500; ++i) zigzag.push_back({double(i), i % 2 ? 1.0 : -1.0});
    DrDbPolyline* a = Pline({{-1, 0}, {2000, 0}});
    DrDbPolyline* b = Pline(zigzag);
    ASSERT_EQ(IntersectPolylinePolyline(*a, *b, 0), 1000);
    EXPECT_EQ(IntersectBuffer().count, 1000u);
    EXPECT_POINT(IntersectBuffer().points[0], 0.5, 0);
    EXPECT_POINT(IntersectBuffer().points[999], 999.5, 0);
    EXPECT_EQ(IntersectPolylineXline(*b, *Xline(0, 0, 0.0), 0), 1000);
}

// One vertex makes no segment, so there is nothing to meet or extend, even though the line passes
// through (5, 5).
TEST_F(EntityIntersectTest, ASinglePointPolylineMeetsNothing) {
    DrDbPolyline* dot = Pline({{5, 5}});
    EXPECT_EQ(IntersectLinePolyline(*Line(0, 0, 10, 10), *dot, 3), 0);
    EXPECT_EQ(IntersectPolylinePolyline(*dot, *Pline({{0, 0}, {10, 10}}), 3), 0);
    EXPECT_EQ(dot->Intersect(*Circle(5, 5, 1), 0), 0);
}

// One row of the pair table: the entities, the caller's mode, the count.
struct PairCase {
    const char* name;
    // Builders rather than entities, so that a row creates its pair in the fixture of the running
    // test.
    std::function<DrDbEntity*(IntersectFixture&)> first;
    std::function<DrDbEntity*(IntersectFixture&)> second;
    int mode;
    int count;
};

using Maker = std::function<DrDbEntity*(IntersectFixture&)>;

TEST_F(EntityIntersectTest, PairTableModesReachTheRightEntity) {
    // The short line and the construction line run along y = 3 inside the
    // circle, the ellipse and the rectangle around the origin; the arc is
    // the circle's lower half.
    Maker shortLine = [](IntersectFixture& f) -> DrDbEntity* { return f.Line(0, 3, 1, 3); };
    Maker pline = [](IntersectFixture& f) -> DrDbEntity* { return f.Pline({{0, 3}, {1, 3}}); };
    Maker xline = [](IntersectFixture& f) -> DrDbEntity* { return f.Xline(0, 3, 0.0); };
    Maker circle = [](IntersectFixture& f) -> DrDbEntity* { return f.Circle(0, 0, 5); };
    Maker lowerArc = [](IntersectFixture& f) -> DrDbEntity* { return f.Arc(0, 0, 5, kGePi, kGePi); };
    // At y = 3 the ellipse is crossed near x = -3.31 and 3.31, beyond the short line's 0 to 1.
    Maker ellipse = [](IntersectFixture& f) -> DrDbEntity* { return f.Ellipse(0, 0, 5, 4, 0.0); };
    Maker rect = [](IntersectFixture& f) -> DrDbEntity* { return f.Rect(0, 0, 10, 10); };
    // Radius 6 passes the sides at distance 5 but not the corners at about 7.07, so each side is
    // cut twice, giving 8.
    Maker bigCircle = [](IntersectFixture& f) -> DrDbEntity* { return f.Circle(0, 0, 6); };
    Maker sideCircle = [](IntersectFixture& f) -> DrDbEntity* { return f.Circle(8, 0, 5); };
    Maker upright = [](IntersectFixture& f) -> DrDbEntity* { return f.Xline(4, 0, kGePi / 2); };
    Maker point = [](IntersectFixture& f) -> DrDbEntity* { return f.Add(new TestEntity(&f.block, kEntPoint)); };
    // Reports the line kind without being a DrDbLine; its row expects 0, so the kind alone does
    // not make a pair.
    Maker fakeLine = [](IntersectFixture& f) -> DrDbEntity* { return f.Add(new TestEntity(&f.block, kEntLine)); };
    // With the line's bit set, the line-arc rows count both crossings, (-4, 3) and (4, 3),
    // although the arc is the lower half; the xline rows count them only with the arc's bit.
    // Entity order matters for rectangles too: line-rect extends the line, rect-line does not. The
    // horizontal xline is collinear with the short line, hence 0 even when extended.
    const PairCase cases[] = {
        {"line-circle limited", shortLine, circle, 0, 0},
        {"line-circle line extended", shortLine, circle, 1, 2},
        {"circle-line line extended", circle, shortLine, 2, 2},
        {"circle-line circle bit", circle, shortLine, 1, 0},
        {"line-arc extended", shortLine, lowerArc, 1, 2},
        {"arc-line line bit swapped", lowerArc, shortLine, 2, 2},
        {"xline-arc sweep", xline, lowerArc, 0, 0},
        {"xline-arc whole circle", xline, lowerArc, 2, 2},
        {"arc-xline whole circle", lowerArc, xline, 1, 2},
        {"circle-xline", circle, xline, 3, 2},
        {"pline-circle extended", pline, circle, 1, 2},
        {"circle-pline extended", circle, pline, 2, 2},
        {"circle-pline circle bit", circle, pline, 1, 0},
        {"arc-pline extended", lowerArc, pline, 2, 2},
        {"line-ellipse extended", shortLine, ellipse, 1, 2},
        {"ellipse-line extended", ellipse, shortLine, 2, 2},
        {"ellipse-pline extended", ellipse, pline, 2, 2},
        {"xline-ellipse", xline, ellipse, 0, 2},
        {"rect-line ignores the mode", rect, shortLine, 3, 0},
        {"line-rect extended", shortLine, rect, 1, 2},
        {"rect-circle", rect, bigCircle, 3, 8},
        {"circle-rect", bigCircle, rect, 3, 8},
        {"circle-circle", circle, sideCircle, 0, 2},
        {"xline-xline", xline, upright, 0, 1},
        {"xline-line", xline, shortLine, 0, 0},
        {"xline-line line extended", xline, shortLine, 2, 0},
        {"upright-line line extended", upright, shortLine, 2, 1},
        {"line-point entity", shortLine, point, 3, 0},
        {"fake line class", fakeLine, shortLine, 3, 0},
    };
    for (const PairCase& c : cases) {
        DrDbEntity* a = c.first(*this);
        DrDbEntity* b = c.second(*this);
        EXPECT_EQ(a->Intersect(*b, c.mode), c.count) << c.name;
        // The buffer must agree with the returned count, so a row expecting 0 also proves that the
        // previous row's points are gone.
        EXPECT_EQ(IntersectBuffer().count, uint64_t(c.count)) << c.name;
    }
}

TEST_F(EntityIntersectTest, ArcAndEllipseEachTakeTheirOwnExtensionBit) {
    // The ellipse crosses the arc's circle only outside the arc's sweep.
    DrDbArc* arc = Arc(0, 0, 5, 0, kGePi / 2);
    // The ellipse lies between x = -6 and -4, left of the quarter arc, so only the arc's bit
    // brings in the two crossings.
    DrDbEllipse* ellipse = Ellipse(-5, 0, 1, 3, 0.0);
    EXPECT_EQ(arc->Intersect(*ellipse, 0), 0);
    EXPECT_EQ(arc->Intersect(*ellipse, 1), 2);
    EXPECT_EQ(arc->Intersect(*ellipse, 2), 0);
    EXPECT_EQ(ellipse->Intersect(*arc, 2), 2);
    EXPECT_EQ(ellipse->Intersect(*arc, 1), 0);
    for (const CGePoint& p : Points()) EXPECT_NEAR(PointDistance(p, {0, 0}), 5, 0.01);
}

TEST_F(EntityIntersectTest, EveryCallRestartsTheBuffer) {
    DrDbLine* a = Line(0, 0, 10, 10);
    EXPECT_EQ(a->Intersect(*Line(0, 10, 10, 0), 0), 1);
    // With no intersector installed the count is 0, and the buffer must still be emptied;
    // otherwise the crossing at (5, 5) from the first call would remain.
    DatabaseHooks().entityIntersector = nullptr;
    EXPECT_EQ(a->Intersect(*Line(0, 10, 10, 0), 0), 0);
    EXPECT_EQ(IntersectBuffer().count, 0u);
}

}  // namespace
