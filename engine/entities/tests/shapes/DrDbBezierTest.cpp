/*
 * Checks a Bezier curve entity from its vertices through drawing, transforms, properties and
 * storage. Each vertex carries an incoming handle, index 0, and an outgoing one, index 1, both
 * held as a length and an angle. The fixture appends an empty curve to a block, and the tests add
 * vertices and inspect the result. Tessellated points arrive in the shared TessBuffer(), so they
 * have to be read before the next GetPoints call. Changes reported by the curve are collected in
 * the fixture's sink.
 */
#include <cmath>

#include "ShapesTestSupport.h"
#include "database/entity/CDispBuffer.h"
#include "database/props/DrPropValue.h"
#include "database/entity/DrSelSet.h"
#include "entities/shapes/DrDbBezier.h"
#include "geometry/TessBuffer.h"
#include "geometry/GeAngle.h"

namespace {

class BezierTest : public ShapesFixture {
protected:
    DrDbBezier* curve = nullptr;
    void SetUp() override {
        ShapesFixture::SetUp();
        curve = new DrDbBezier(block.get(), 0);
        block->AppendEntity(curve);
    }
};

// The handles facing a span decide its kind: none gives a straight line, one a quadratic and two a
// cubic. A straight span yields its 2 end points whatever the step count, while a curved one with
// 8 steps yields 7 interior points and 2 ends, 9 in all.
TEST_F(BezierTest, SpanKindsByHandles) {
    DrBezVertex* a = curve->AddVertex({0, 0}, 0, 0, 0, 0);
    DrBezVertex* b = curve->AddVertex({10, 0}, 0, 0, 0, 0);
    EXPECT_EQ(curve->GetPoints(nullptr, 8, 0.0), 2u);
    // Absent handles: length 0 or negative.
    a->SetHandle(1, -1.0, 0.0);
    EXPECT_EQ(curve->GetPoints(nullptr, 8, 0.0), 2u);
    // Quadratic: n - 1 interior points, on the parabola.
    a->SetHandle(1, 5.0, kGePi / 2);
    ASSERT_EQ(curve->GetPoints(nullptr, 8, 0.0), 9u);
    const CGePoint p0{0, 0}, p1{0, 5}, p2{10, 0};
    // Point 4 of 8 steps lies at t = 0.5. With the control point at (0, 5) that is x = 0.25 * 10 =
    // 2.5 and y = 0.5 * 5 = 2.5.
    const double t = 0.5;
    const CGePoint mid = TessBuffer().points[4];
    EXPECT_NEAR(mid.x, (1 - t) * (1 - t) * p0.x + 2 * t * (1 - t) * p1.x + t * t * p2.x, 1e-9);
    EXPECT_NEAR(mid.y, (1 - t) * (1 - t) * p0.y + 2 * t * (1 - t) * p1.y + t * t * p2.y, 1e-9);
    EXPECT_EQ(TessBuffer().points[8].x, 10.0);
    // Cubic with both handles.
    b->SetHandle(0, 5.0, kGePi / 2);
    ASSERT_EQ(curve->GetPoints(nullptr, 8, 0.0), 9u);
    // Both control points are 5 high and the ends are at 0, so the middle is (3/8 + 3/8) * 5 =
    // 3.75.
    EXPECT_NEAR(TessBuffer().points[4].y, 0.75 * 5.0, 1e-9);
    b->SetHandle(2, 99.0, 0.0);  // neither handle
    EXPECT_EQ(b->inLength, 5.0);
}

// A closed outline is one part of kind 1, and turns into kind 7 once it is filled with zero width.
// The closing point is not repeated, so the triangle has 3 points.
TEST_F(BezierTest, ClosedFilledTriangleIsMode7) {
    curve->AddVertex({0, 0}, 0, 0, 0, 0);
    curve->AddVertex({4, 0}, 0, 0, 0, 0);
    curve->AddVertex({0, 3}, 0, 0, 0, 0);
    curve->SetClosed(true);
    EXPECT_TRUE(curve->HasFlag(kEntFlagClosed));
    CDispBuffer buffer;
    buffer.Init();
    curve->Tessellate(buffer);
    ASSERT_EQ(buffer.m_partCount, 1);
    EXPECT_EQ(buffer.m_partKinds[0], 1);
    EXPECT_EQ(buffer.m_pointCount, 3);
    curve->SetFlag(kEntFlagFilled, true);
    curve->SetWidthRaw(0);
    buffer.Clear();
    curve->Tessellate(buffer);
    EXPECT_EQ(buffer.m_partKinds[0], 7);
    // Length and area are read after Regen. The 3-4-5 triangle gives 3 + 4 + 5 = 12 and 3 * 4 / 2
    // = 6, and its vertices run counter-clockwise.
    curve->Regen();
    EXPECT_NEAR(curve->GetLength(), 12.0, 1e-9);
    EXPECT_NEAR(curve->GetCurveArea(), 6.0, 1e-9);
    EXPECT_FALSE(curve->IsClockwise());
}

// The vertex added last is current. Deleting the current one passes the role to its predecessor,
// or to its successor if it was the first. A curve reduced to one vertex opens, and that last
// vertex cannot be deleted.
TEST_F(BezierTest, DeletingVerticesMovesTheCurrentAndOpensTheCurve) {
    DrBezVertex* a = curve->AddVertex({0, 0}, 0, 0, 0, 0);
    DrBezVertex* b = curve->AddVertex({1, 0}, 0, 0, 0, 0);
    DrBezVertex* c = curve->AddVertex({1, 1}, 0, 0, 0, 0);
    curve->SetClosed(true);
    EXPECT_EQ(curve->GetCurrent(), c);
    ASSERT_TRUE(curve->DeleteVertex(c));
    EXPECT_EQ(curve->GetCurrent(), b);
    EXPECT_TRUE(curve->IsClosed());
    // InsertVertex puts the new vertex in front of the one given, so the order becomes d, a, b and
    // d is now the first.
    DrBezVertex* d = curve->InsertVertex(a, {-1, 0}, 0, 0, 0, 0);
    EXPECT_EQ(curve->GetCurrent(), d);
    ASSERT_TRUE(curve->DeleteVertex(d));
    EXPECT_EQ(curve->GetCurrent(), a);  // the first: its successor
    ASSERT_TRUE(curve->DeleteVertex(b));
    EXPECT_FALSE(curve->IsClosed());
    EXPECT_FALSE(curve->HasFlag(kEntFlagClosed));
    EXPECT_FALSE(curve->DeleteVertex(a));
    EXPECT_EQ(curve->GetVertexCount(), 1u);
}

TEST_F(BezierTest, TransformsMoveHandlesWithTheCurve) {
    curve->AddVertex({1, 0}, 0, 0, 2.0, 0.0);
    DrBezVertex* b = curve->AddVertex({3, 0}, 1.0, kGePi, 0, 0);
    const CGePoint base{1, 0};
    // A quarter turn about (1, 0) takes (3, 0) to (1, 2). Handle angles are absolute, so they turn
    // as well: the incoming one goes from pi to three halves of pi.
    curve->Rotate(&base, kGePi / 2);
    EXPECT_NEAR(b->point.x, 1.0, 1e-12);
    EXPECT_NEAR(b->point.y, 2.0, 1e-12);
    EXPECT_NEAR(b->inAngle, 3 * kGePi / 2, 1e-12);
    EXPECT_NEAR(curve->GetFirstVertex()->outAngle, kGePi / 2, 1e-12);
    // Scaling has to reach the handle lengths too, or the curve would change shape: 2 becomes 4
    // and 1 becomes 2.
    curve->Scale(nullptr, 2, 2);
    EXPECT_EQ(curve->GetFirstVertex()->outLength, 4.0);
    EXPECT_EQ(b->inLength, 2.0);
}

TEST_F(BezierTest, MirrorReflectsPointsAndHandles) {
    curve->AddVertex({0, 1}, 0, 0, 1.0, kGePi / 4);
    DrBezVertex* b = curve->AddVertex({4, 1}, 1.0, 3 * kGePi / 4, 0, 0);
    // The control point is compared as well as the angle, since it combines point, length and
    // angle into the position that shapes the curve.
    const CGePoint before = b->InControl();
    curve->Mirror(CGeLine{0, 0, 1, 0});
    EXPECT_NEAR(b->point.y, -1.0, 1e-12);
    const CGePoint after = b->InControl();
    EXPECT_NEAR(after.x, before.x, 1e-12);
    EXPECT_NEAR(after.y, -before.y, 1e-12);
    // Reflection in the x axis turns pi/4 into minus pi/4, which is kept as the positive angle 7/4
    // pi.
    EXPECT_NEAR(curve->GetFirstVertex()->outAngle, 7 * kGePi / 4, 1e-12);
}

TEST_F(BezierTest, GripReportsTheChangedCoordinateWithTheVertexIndex) {
    curve->AddVertex({0, 0}, 0, 0, 0, 0);
    curve->AddVertex({1, 0}, 0, 0, 0, 0);
    // The move from (1, 0) to (1, 5) changes y alone, so a single report is expected, with id
    // 10002 and the vertex index 1. Grip 2 is refused because two vertices have grips 0 and 1.
    ASSERT_TRUE(curve->MoveGrip(1, {1, 5}, 0));
    ASSERT_EQ(sink.reports.size(), 1u);
    EXPECT_EQ(sink.reports[0].id, 10002);
    EXPECT_EQ(sink.reports[0].index, 1);
    EXPECT_FALSE(curve->MoveGrip(2, {0, 0}, 0));
}

TEST_F(BezierTest, PropertiesAndSnapshot) {
    DrPropValue pv;
    curve->AddVertex({0, 0}, 0, 0, 1.5, 0.25);
    curve->AddVertex({1, 2}, 0.5, 3.0, 0, 0);
    // The curve lists no property rows, yet its values can still be read by id.
    EXPECT_EQ(curve->GetPropCount(), 0);
    curve->SetClosed(true);
    ASSERT_TRUE(curve->GetPropValue(5302, pv));
    EXPECT_TRUE(pv.boolValue);
    // Putting back the value just read answers 0.
    EXPECT_EQ(curve->SetPropValue(5302, AsPut(pv, kPropBool)), 0);
    // The snapshot takes 48 bytes a vertex, six doubles for the point and the two handles, so two
    // vertices make 96. The buffer must have that size before GetGeometry fills it.
    ASSERT_EQ(curve->GetGeometrySize(), 96);
    std::vector<uint8_t> snap(96);
    curve->GetGeometry(snap.data());
    curve->Move(5, 5);
    curve->Scale(nullptr, 3, 3);
    // Restoring must undo both the move and the scaling, so a handle length and a coordinate are
    // checked.
    curve->SetGeometry(snap.data());
    EXPECT_EQ(curve->GetFirstVertex()->outLength, 1.5);
    EXPECT_EQ(curve->GetFirstVertex()->Next()->point.y, 2.0);
}

TEST_F(BezierTest, CloneIsNeverTakenIntoAShape) {
    curve->AddVertex({0, 0}, 0, 0, 0, 0);
    curve->AddVertex({1, 0}, 0, 0, 0, 0);
    CWvList members;
    // The target offers a member list, but the copy is appended to the block and the list stays
    // empty.
    DrDbEntity* copy = curve->CloneInto(IntoShape(block.get(), &members, block.get()));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(members.GetCount(), 0);
    EXPECT_EQ(block->GetLastEntity(), copy);
    EXPECT_EQ(static_cast<DrDbBezier*>(copy)->GetVertexCount(), 2u);
    for (const auto& r : sink.reports) EXPECT_NE(r.kind, 'a');  // the caller's to report
}

TEST_F(BezierTest, RecordRoundTripAndDamagedCounts) {
    curve->AddVertex({0, 0}, 0, 0, 1.5, 0.25);
    curve->AddVertex({1, 2}, 0.5, 3.0, 0, 0);
    curve->SetClosed(true);
    auto bytes = ShapesWrite([&](CWvStream& s) { curve->WriteToStream(s); });
    auto read = [&](std::vector<uint8_t>& b, DrDbBezier& into) {
        CWvStream s;
        s.OpenMemory(b.data(), b.size());
        s.m_fileVersion = 157;
        return into.ReadFromStream(s);
    };
    {
        DrDbBezier back(block.get(), 0);
        ASSERT_TRUE(read(bytes, back));
        EXPECT_EQ(back.GetVertexCount(), 2u);
        EXPECT_EQ(back.GetCurveFlags(), 1);
        EXPECT_EQ(back.GetFirstVertex()->outAngle, 0.25);
        EXPECT_FALSE(back.IsErased());
    }
    // The vertices end the record at 48 bytes each, and the four-byte count stands directly before
    // them, so its place is found by counting back from the end.
    const size_t countAt = bytes.size() - 2 * 48 - 4;
    auto withCount = [&](int32_t n) {
        std::vector<uint8_t> b = bytes;
        // Writes the count with the lowest byte first.
        for (int i = 0; i < 4; ++i) b[countAt + i] = uint8_t(uint32_t(n) >> (8 * i));
        return b;
    };
    {
        // One vertex: read, and the curve is erased.
        std::vector<uint8_t> b = withCount(1);
        // Drops the second vertex so that the data agrees with a count of 1. The read then
        // succeeds, and the curve is erased for having too few vertices.
        b.resize(b.size() - 48);
        DrDbBezier back(block.get(), 0);
        ASSERT_TRUE(read(b, back));
        EXPECT_TRUE(back.IsErased());
        EXPECT_EQ(back.GetVertexCount(), 1u);
    }
    // Tries a negative count, one vertex more than the data holds and a huge number. The read must
    // fail, and no more vertices may be left than the record really contains.
    for (int32_t n : {-1, 3, 2000000000}) {
        std::vector<uint8_t> b = withCount(n);
        DrDbBezier back(block.get(), 0);
        EXPECT_FALSE(read(b, back)) << n;
        EXPECT_LE(back.GetVertexCount(), 2u) << n;
    }
}
}  // namespace
