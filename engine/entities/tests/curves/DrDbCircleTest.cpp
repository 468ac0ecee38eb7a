#include <algorithm>
#include <cmath>

#include "CurveTestSupport.h"
#include "database/props/DrPropValue.h"
#include "database/aids/DrSelSettings.h"
#include "entities/curves/DrDbArc.h"
#include "entities/curves/DrDbCircle.h"
#include "geometry/GeAngle.h"

namespace {

class CircleTest : public CurveFixture {
protected:
    DrDbCircle* NewCircle(double x, double y, double r) {
        DrDbCircle* c = AddCircleTo(&block, {x, y}, r);
        c->Regen();
        reporter.log.clear();
        return c;
    }
    static void SetStart(DrDbCircle& c, double a, bool clockwise) {
        c.SetPropValue(5208, DrPropValue::Double(a));
        c.SetPropValue(5209, DrPropValue::Bool(clockwise));
    }
};

TEST_F(CircleTest, RecordAndOlderVersions) {
    DrDbCircle c(&block, 0);
    EXPECT_EQ(c.radius, 1.0);
    EXPECT_TRUE(c.HasFlag(kEntFlagClosed));
    c.cx = 4;
    SetStart(c, 7.0, true);
    EXPECT_NEAR(c.GetStartAngle(), 7 - 2 * kGePi, 1e-12);
    Bytes want;
    want.F64(4).F64(0).F64(1).F64(c.GetStartAngle()).U8(1);
    EXPECT_EQ(ClassBytes(c), want.v);

    struct Case { int32_t version; double storedRadius; double radius; double elevation; };
    for (Case k : {Case{99, 2, 2, 0}, Case{50, 3, 3, 6.5}, Case{40, 0, 1, 6.5}, Case{99, -5, 1, 0}}) {
        Bytes b = BaseRecord(k.version);
        if (k.version < 41) b.F64(9).F64(9).F64(9);
        b.F64(1).F64(2);
        if (k.version < 54) b.F64(6.5);
        b.F64(k.storedRadius);
        DrDbCircle r(&block, 0);
        SetStart(r, 1.0, true);
        ASSERT_TRUE(ReadBytes(r, b, k.version)) << k.version;
        EXPECT_EQ(r.cx, 1);
        EXPECT_EQ(r.cy, 2);
        EXPECT_EQ(r.radius, k.radius) << k.version;
        EXPECT_EQ(r.GetElevation(), k.elevation);
        EXPECT_EQ(r.GetStartAngle(), 0.0);
        EXPECT_FALSE(r.IsClockwise());
    }
}

TEST_F(CircleTest, DerivedSettersAndRefusals) {
    DrDbCircle* c = NewCircle(0, 0, 1);
    EXPECT_FALSE(c->SetRadius(1e-7));
    EXPECT_FALSE(c->SetRadius(1.0));
    EXPECT_TRUE(c->SetLength(2 * kGePi * 5));
    EXPECT_NEAR(c->radius, 5, 1e-12);
    EXPECT_TRUE(c->SetArea(kGePi * 4));
    EXPECT_NEAR(c->radius, 2, 1e-12);
    EXPECT_EQ(c->SetPropValue(5205, DrPropValue::Double(10)), 1);
    EXPECT_EQ(c->radius, 5);
    EXPECT_EQ(reporter.Ids(), (std::vector<int32_t>{5204, 5204, 5204}));
}

TEST_F(CircleTest, ScaleKeepsTheParametrisation) {
    struct Case { double sx, sy, cx, cy, r; };
    for (Case k : {Case{3, -1, 3, -2, 2}, Case{-2, -2, -2, -4, 4}, Case{0, 5, 1, 2, 2}}) {
        DrDbCircle* c = NewCircle(1, 2, 2);
        SetStart(*c, kGePi / 2, true);
        c->Scale(nullptr, k.sx, k.sy);
        EXPECT_DOUBLE_EQ(c->cx, k.cx);
        EXPECT_DOUBLE_EQ(c->cy, k.cy);
        EXPECT_DOUBLE_EQ(c->radius, k.r);
        EXPECT_EQ(c->GetStartAngle(), kGePi / 2);
        EXPECT_TRUE(c->IsClockwise());
    }
    DrDbCircle* c = NewCircle(1, 2, 2);
    c->Mirror(CGeLine{0, 0, 1, 0});
    EXPECT_EQ(c->cy, -2);
    EXPECT_EQ(reporter.Ids(), (std::vector<int32_t>{5202}));
}

TEST_F(CircleTest, OutlineStartsAtTheStartAngle) {
    DrDbCircle* c = NewCircle(0, 0, 1);
    SetStart(*c, kGePi / 2, true);
    CDispBuffer& b = TestBuffer();
    b.m_curveResolution = 8;
    c->Tessellate(b);
    ASSERT_EQ(b.m_partCount, 1);
    EXPECT_EQ(b.m_pointCount, 8);
    EXPECT_EQ(b.m_partKinds[0], 1);
    EXPECT_NEAR(b.m_points[0].y, 1, 1e-12);
    EXPECT_GT(b.m_points[1].x, 0.5);  // clockwise from the top
    c->SetFlag(kEntFlagFilled, true);
    c->SetWidthRaw(5);
    CDispBuffer& f = TestBuffer();
    f.m_viewScale = 1.0;  // automatic: radius 1 is one step, 8 points
    c->Tessellate(f);
    EXPECT_EQ(f.m_pointCount, 8);
    EXPECT_EQ(f.m_partKinds[0], 15);
}

// How far, in pixels, the outline's chords come inside the circle.
double ChordDepthPixels(const CDispBuffer& b, double cx, double cy, double r, double pixel, bool closed) {
    double depth = 0.0;
    const int64_t n = b.m_pointCount;
    for (int64_t i = 0; i + (closed ? 0 : 1) < n; ++i) {
        const CGePoint& p = b.m_points[size_t(i)];
        const CGePoint& q = b.m_points[size_t((i + 1) % n)];
        depth = std::max(depth, (r - std::hypot((p.x + q.x) / 2 - cx, (p.y + q.y) / 2 - cy)) / pixel);
    }
    return depth;
}

// Zoomed in, a circle and an arc far larger than the view keep every chord
// within a quarter pixel of the curve; where the counts of 512 points and
// fewer do that, they are kept.
TEST_F(CircleTest, ZoomedInCurvesStayRound) {
    struct Case {
        double radiusPixels;
        int64_t circlePoints;  // 0: as many as the quarter pixel needs
    };
    for (const Case& k : {Case{1000, 256}, Case{10000, 512}, Case{1e5, 0}, Case{3e6, 0}}) {
        const double pixel = 10.0 / k.radiusPixels;
        DrDbCircle* c = NewCircle(3, 4, 10);
        CDispBuffer& b = TestBuffer();
        b.m_viewScale = pixel;
        c->Tessellate(b);
        ASSERT_EQ(b.m_partCount, 1);
        if (k.circlePoints)
            EXPECT_EQ(b.m_pointCount, k.circlePoints) << k.radiusPixels;
        else
            EXPECT_GT(b.m_pointCount, 512) << k.radiusPixels;
        EXPECT_LE(ChordDepthPixels(b, 3, 4, 10, pixel, true), k.circlePoints ? 1.0 : 0.25) << k.radiusPixels;

        DrDbArc* a = AddArcTo(&block, {3, 4}, 10, 0.5, -kGePi);
        a->Regen();
        CDispBuffer& ab = TestBuffer();
        ab.m_viewScale = pixel;
        a->Tessellate(ab);
        ASSERT_EQ(ab.m_partCount, 1);
        EXPECT_LE(ChordDepthPixels(ab, 3, 4, 10, pixel, false), k.circlePoints ? 1.0 : 0.25) << k.radiusPixels;
        const CGePoint& last = ab.m_points[size_t(ab.m_pointCount - 1)];
        EXPECT_NEAR(last.x, 3 + 10 * std::cos(0.5 - kGePi), 1e-9);
        EXPECT_NEAR(last.y, 4 + 10 * std::sin(0.5 - kGePi), 1e-9);
    }
}

TEST_F(CircleTest, SplitFollowsTheSense) {
    for (bool clockwise : {false, true}) {
        DrDbCircle* c = NewCircle(0, 0, 2);
        SetStart(*c, 0, clockwise);
        int count = 0;
        DrDbEntity* first = nullptr;
        ASSERT_TRUE(c->Split(4, count, first));
        ASSERT_EQ(count, 4);
        const double starts[2][4] = {{0, kGePi / 2, kGePi, 3 * kGePi / 2}, {0, 3 * kGePi / 2, kGePi, kGePi / 2}};
        auto* a = static_cast<DrDbArc*>(first);
        for (int i = 0; i < 4; ++i, a = static_cast<DrDbArc*>(a->Next())) {
            EXPECT_NEAR(a->start, starts[clockwise][i], 1e-9);
            EXPECT_NEAR(a->included, clockwise ? -kGePi / 2 : kGePi / 2, 1e-9);
        }
        EXPECT_FALSE(c->Split(1, count, first));
        EXPECT_EQ(count, 0);
    }
}

TEST_F(CircleTest, Offsets) {
    DrDbCircle* c = NewCircle(1, 1, 5);
    int count = 0;
    DrDbEntity* made = nullptr;
    EXPECT_FALSE(c->Offset(-5, count, made));
    EXPECT_FALSE(c->Offset(-7, count, made));
    drawing.SetReadOnly(true);
    EXPECT_FALSE(c->Offset(-2, count, made));
    drawing.SetReadOnly(false);
    ASSERT_TRUE(c->Offset(-2, count, made));
    auto* o = static_cast<DrDbCircle*>(made);
    EXPECT_EQ(o->radius, 3);
    EXPECT_EQ(o->cx, 1);
    EXPECT_EQ(reporter.log, (std::vector<Report>{{'a', 0, 0, 0, o}}));
}

TEST_F(CircleTest, SnapsNearestAheadOfQuadrantAndTangents) {
    DrDbCircle* c = NewCircle(0, 0, 10);
    DrSnapRequest q;
    q.modes = kSnapQuadrant | kSnapNearest;
    q.cursor = {10, 1};
    ASSERT_TRUE(c->GetSnap(q));
    EXPECT_EQ(q.resultMode, kSnapNearest);
    EXPECT_NEAR(q.resultPoint.x, 9.950, 1e-3);
    EXPECT_NEAR(q.resultDistance, 0.05, 1e-3);

    DrSnapRequest t;
    t.modes = kSnapTangent;
    t.hasBase = true;
    t.base = {20, 0};
    t.cursor = {5, 8};
    ASSERT_TRUE(c->GetSnap(t));
    EXPECT_NEAR(t.resultPoint.x, 5, 1e-9);
    EXPECT_NEAR(t.resultPoint.y, 8.660254, 1e-6);
    t.base = {5, 0};
    EXPECT_FALSE(c->GetSnap(t));
}

TEST_F(CircleTest, PickInsideNeedsTheSetting) {
    DrDbCircle* c = NewCircle(0, 0, 10);
    const CGeRect pick{-0.5, -0.5, 0.5, 0.5};
    DrSelSettings saved = SelSettings();
    SelSettings().pickInPolygon = false;
    EXPECT_FALSE(c->HitRect(pick, true, true));
    SelSettings().pickInPolygon = true;
    SelSettings().pickInFilledPolygonOnly = true;
    EXPECT_FALSE(c->HitRect(pick, true, true));
    SelSettings().pickInFilledPolygonOnly = false;
    EXPECT_TRUE(c->HitRect(pick, true, true));
    SelSettings() = saved;
    EXPECT_TRUE(c->HitRect(CGeRect{9.5, -0.5, 10.5, 0.5}, true, true));
}

}  // namespace
