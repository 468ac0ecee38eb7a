// Point buffers through the C functions, with the geometry kernel as the
// reference for the tessellations.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "DraftelCore.h"
#include "api/paint/CPtsBuffer.h"
#include "geometry/CGeArc.h"
#include "geometry/CGePolyline.h"
#include "geometry/GeAngle.h"

namespace {


// Checks point buffers through their C functions: what gets added, which points come out, and when
// a call is refused. The fixture makes one buffer for each test and afterwards deletes every
// buffer, including the extra ones a test creates and leaves behind. Most tests add a shape, then
// read it back with Points or ask PtbufLastAdded how many points the latest add really stored.
// That count belongs to no single buffer, so it has to be read before the next add.
struct Pt {
    double x, y;
};

// Selector 0 reads the first point and 1 the next, until the call returns 0. This moves the
// buffer's read cursor, so a test that depends on the cursor should not call it in between.
std::vector<Pt> Points(void* h) {
    std::vector<Pt> out;
    double x = 0, y = 0;
    for (int which = 0; drPaint_PtbufGetPoint(h, which, &x, &y); which = 1) out.push_back({x, y});
    return out;
}

class PointBufferTest : public ::testing::Test {
protected:
    void SetUp() override { h = drPaint_CreatePtbuf(); }
    void TearDown() override { DeleteAllPtbufs(); }
    void* h = nullptr;
};

TEST_F(PointBufferTest, AddPoint2DecidesByExactEquality) {
    EXPECT_EQ(drPaint_PtbufAddPoint2(h, 1, 2), 1);
    EXPECT_EQ(PtbufLastAdded(), 1);
    // The same coordinates again are refused outright, while the nearly equal point below reports
    // success and is still not stored.
    EXPECT_EQ(drPaint_PtbufAddPoint2(h, 1, 2), 0);
    EXPECT_EQ(PtbufLastAdded(), 0);
    // Within 1e-7: accepted, but the duplicate rule drops it.
    EXPECT_EQ(drPaint_PtbufAddPoint2(h, 1 + 1e-8, 2), 1);
    EXPECT_EQ(Points(h).size(), 1u);
}

TEST_F(PointBufferTest, BadHandlesFailAndResetTheCount) {
    drPaint_PtbufAddPoint2(h, 0, 0);
    int local = 0;
    EXPECT_EQ(drPaint_PtbufAddPoint2(&local, 1, 1), 0);
    // The first add had left the count at 1; a call that fails on its handle sets it back to 0.
    EXPECT_EQ(PtbufLastAdded(), 0);
    EXPECT_EQ(drPaint_PtbufClear(nullptr), 0);
    // A deleted buffer is no longer a buffer.
    EXPECT_EQ(drPaint_DeletePtbuf(h), 1);
    EXPECT_EQ(drPaint_DeletePtbuf(h), 0);
    EXPECT_EQ(drPaint_PtbufAddPoint2(h, 1, 1), 0);
}

TEST_F(PointBufferTest, ArcCountsAndSweeps) {
    // n = 100 tessellates like 64 per turn; 15 is refused.
    EXPECT_EQ(drPaint_PtbufAddArc(h, 0, 0, 10, 0, kGePi, 100), 1);
    CGeArc arc;
    arc.radius = 10;
    arc.included = kGePi;
    CGePolyline ref;
    arc.ToVertexList(ref, 64);
    // A half turn at 64 per turn has 32 segments and so 33 points.
    EXPECT_EQ(Points(h).size(), ref.m_count);
    EXPECT_EQ(drPaint_PtbufAddArc(h, 0, 0, 10, 0, kGePi, 15), 0);
    EXPECT_EQ(PtbufLastAdded(), 0);

    void* b = drPaint_CreatePtbuf();
    // Start and end angle are equal, and an arc without a sweep is refused.
    EXPECT_EQ(drPaint_PtbufAddArcCRAA(b, 0, 0, 1, 0, 0, 0, 64), 0);
    // 0 to pi/2 clockwise runs -3pi/2: through (0, -1) and (-1, 0) to (0, 1).
    EXPECT_EQ(drPaint_PtbufAddArcCRAA(b, 0, 0, 1, 0, kGePi / 2, 1, 64), 1);
    const auto p = Points(b);
    // Three quarters of 64 segments are 48, which makes 49 points. Point 16 ends the first
    // quarter, at (0, -1).
    EXPECT_EQ(p.size(), 49u);
    EXPECT_NEAR(p[16].x, 0, 1e-9);
    EXPECT_NEAR(p[16].y, -1, 1e-9);
    EXPECT_NEAR(p.back().y, 1, 1e-9);
}

TEST_F(PointBufferTest, ArcFromTheLastPointAddsOneFewer) {
    drPaint_PtbufAddPoint2(h, 10, 0);
    EXPECT_EQ(drPaint_PtbufAddArc(h, 0, 0, 10, 0, kGePi, 64), 1);
    // The arc begins at (10, 0), where the buffer already ends. That shared point is not stored
    // twice, so 32 of the arc's 33 points are added.
    EXPECT_EQ(PtbufLastAdded(), 32);
    EXPECT_EQ(Points(h).size(), 33u);
}

TEST_F(PointBufferTest, CircleDirectionsFollowTheCount) {
    EXPECT_EQ(drPaint_PtbufAddCircle(h, 5, 5, 2, 8), 1);
    auto p = Points(h);
    ASSERT_EQ(p.size(), 8u);
    EXPECT_NEAR(p[0].x, 7, 1e-12);
    EXPECT_NEAR(p[0].y, 5, 1e-12);
    // With 8 points the circle runs clockwise from angle 0, so the second point lies below the
    // centre. With 12 points it runs the other way.
    EXPECT_LT(p[1].y, 5);
    drPaint_PtbufClear(h);
    EXPECT_EQ(drPaint_PtbufAddCircle(h, 5, 5, 2, 12), 1);
    p = Points(h);
    ASSERT_EQ(p.size(), 12u);
    EXPECT_GT(p[1].y, 5);
    EXPECT_EQ(drPaint_PtbufAddCircle(h, 5, 5, 2, 7), 0);
    EXPECT_EQ(drPaint_PtbufAddCircle3(h, 0, 0, 1, 1, 2, 0, 1, 16), 0);
    EXPECT_EQ(drPaint_PtbufAddCircle3(h, 0, 0, 1, 1, 2, 2, 0, 16), 0);  // collinear
}

TEST_F(PointBufferTest, RectangleCorners) {
    // Radius 10 on 4 x 4 is clamped to 1.98; chamfers below n = 16.
    EXPECT_EQ(drPaint_PtbufAddRect(h, 0, 0, 4, 4, 0, 10, 8), 1);
    auto p = Points(h);
    ASSERT_EQ(p.size(), 8u);
    // The rectangle is centred on the origin, so its left edge is at -2. The outline starts on the
    // bottom edge, 1.98 further right, at x = -0.02.
    EXPECT_NEAR(p[0].x, 1.98 - 2, 1e-12);
    EXPECT_NEAR(p[0].y, -2, 1e-12);
    drPaint_PtbufClear(h);
    EXPECT_EQ(drPaint_PtbufAddRect(h, 0, 0, 10, 6, 0, 1, 8), 1);
    EXPECT_EQ(PtbufLastAdded(), 8);
    drPaint_PtbufClear(h);
    // Round corners: 4 quarters of 5 points at n = 16, clockwise.
    EXPECT_EQ(drPaint_PtbufAddRect(h, 0, 0, 10, 6, 0, 1, 16), 1);
    p = Points(h);
    ASSERT_EQ(p.size(), 20u);
    // Points 4 and 5 are the two ends of the left edge. The first quarter ends at (-5, -2), one
    // radius above the bottom at -3, and the next one starts at (-5, 2).
    EXPECT_NEAR(p[4].x, -5, 1e-12);
    EXPECT_NEAR(p[4].y, -2, 1e-12);
    EXPECT_NEAR(p[5].x, -5, 1e-12);
    EXPECT_NEAR(p[5].y, 2, 1e-12);
    drPaint_PtbufClear(h);
    EXPECT_EQ(drPaint_PtbufAddRect(h, 0, 0, 0, 6, 0, 1, 16), 0);
}

TEST_F(PointBufferTest, ReadCursorsWalkAndForgetClearedBuffers) {
    drPaint_PtbufAddLine(h, 0, 0, 1, 0);
    double x = -1, y = -1;
    // Selector 2 jumps to the last point and 3 steps back. The failed step forward in between
    // leaves the cursor on the last point, so stepping back reaches the first.
    EXPECT_EQ(drPaint_PtbufGetPoint(h, 2, &x, &y), 1);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(drPaint_PtbufGetPoint(h, 1, &x, &y), 0);
    EXPECT_EQ(drPaint_PtbufGetPoint(h, 3, &x, &y), 1);
    EXPECT_EQ(x, 0);
    // Cleared, rebuilt or deleted: the cursor is gone.
    drPaint_PtbufClear(h);
    drPaint_PtbufAddLine(h, 0, 0, 1, 0);
    // The buffer holds the same two points as before, yet the old position does not come back:
    // reading must start again with selector 0 or 2.
    EXPECT_EQ(drPaint_PtbufGetPoint(h, 1, &x, &y), 0);
    double v = 0;
    intptr_t user = 0;
    int kind = 0;
    EXPECT_EQ(drPaint_PtbufAddPoint(h, 5, 5, 0.5, 77, 3), 1);
    EXPECT_EQ(drPaint_PtbufGetPoint2(h, 2, &x, &y, &v, &user, &kind), 1);
    EXPECT_EQ(v, 0.5);
    EXPECT_EQ(user, 77);
    EXPECT_EQ(kind, 3);
    drPaint_PtbufInterpolate(h, 0, nullptr, 6, 4);
    // Interpolating rebuilds the points, so stepping back from the earlier position fails.
    EXPECT_EQ(drPaint_PtbufGetPoint2(h, 3, &x, &y, nullptr, nullptr, nullptr), 0);
    drPaint_PtbufGetPoint(h, 0, &x, &y);
    drPaint_DeletePtbuf(h);
    // A new buffer may be given the address of the one just deleted, and must not inherit the
    // cursor that was set there.
    void* other = drPaint_CreatePtbuf();
    drPaint_PtbufAddLine(other, 0, 0, 1, 0);
    EXPECT_EQ(drPaint_PtbufGetPoint(other, 1, &x, &y), 0);
    EXPECT_EQ(drPaint_PtbufGetPoint(other, 7, &x, &y), 0);
}

TEST_F(PointBufferTest, InterpolateAndEllipseEdgeCases) {
    drPaint_PtbufAddLine(h, 0, 0, 4, 2);
    EXPECT_EQ(drPaint_PtbufInterpolate(h, 0, nullptr, 6, 8), 1);
    auto p = Points(h);
    // Two points have nothing to smooth between them: the call succeeds and both ends stay as they
    // were.
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[1].x, 4);
    void* e = drPaint_CreatePtbuf();
    // A sweep just beyond a full turn is the full ellipse.
    EXPECT_EQ(drPaint_PtbufAddEllipse(e, 0, 0, 4, 2, 0, 0, 2 * kGePi + 0.0005, 64), 1);
    // A closed ellipse does not repeat its start, so there are 64 points and not 65.
    EXPECT_EQ(Points(e).size(), 64u);
    EXPECT_EQ(drPaint_PtbufAddEllipse(e, 0, 0, 0, 2, 0, 0, 1, 64), 0);
}

TEST_F(PointBufferTest, CopyAddAndTransforms) {
    drPaint_PtbufAddLine(h, 0, 0, 2, 0);
    void* b = drPaint_CreatePtbuf();
    EXPECT_EQ(drPaint_PtbufAddPtbuf(b, h), 1);
    // Appending an empty buffer counts as a failure.
    EXPECT_EQ(drPaint_PtbufAddPtbuf(b, drPaint_CreatePtbuf()), 0);
    // Both points of the mirror line are the same, which gives it no direction.
    EXPECT_EQ(drPaint_PtbufMirror(b, 1, 1, 1, 1), 0);
    EXPECT_EQ(drPaint_PtbufMove(b, 1, 1), 1);
    EXPECT_EQ(drPaint_PtbufScale(b, 1, 1, 2, 2), 1);
    auto p = Points(b);
    ASSERT_EQ(p.size(), 2u);
    // The line's end moves from (2, 0) to (3, 1). Scaling by 2 about (1, 1) then gives x = 1 + 2 *
    // 2 = 5.
    EXPECT_EQ(p[1].x, 5);
    // The source comes first here, whereas drPaint_PtbufAddPtbuf takes the destination first. The
    // copy replaces what b held: two points remain, not four.
    EXPECT_EQ(drPaint_PtbufCopy(h, b), 1);
    EXPECT_EQ(Points(b).size(), 2u);
    EXPECT_EQ(Points(b)[1].x, 2);
}

}  // namespace
