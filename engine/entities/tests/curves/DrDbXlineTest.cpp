#include <cmath>

#include "CurveTestSupport.h"
#include "entities/curves/DrDbXline.h"
#include "geometry/GeAngle.h"

namespace {

class XlineTest : public CurveFixture {
protected:
    DrDbXline* NewXline(double x, double y, double angle, bool ray) {
        DrDbXline* l = AddXlineTo(&block, {x, y}, angle, ray);
        l->Regen();
        reporter.log.clear();
        return l;
    }
};

TEST_F(XlineTest, RecordAndOlderVersions) {
    DrDbXline l(&block, 0);
    EXPECT_EQ(l.angle, 0.0);
    EXPECT_FALSE(l.ray);
    l.x = 1;
    l.ray = true;
    Bytes want;
    want.F64(1).F64(0).F64(0).U8(1);
    EXPECT_EQ(ClassBytes(l), want.v);

    struct Case { int32_t version; double dx, dy, angle; bool ray; };
    for (Case k : {Case{50, 0, -3, 3 * kGePi / 2, true}, Case{50, 0, 0, 0, true}, Case{50, -2, 0, kGePi, true},
                   Case{37, 1, 1, kGePi / 4, false}}) {
        Bytes b = BaseRecord(k.version);
        b.F64(4).F64(5).F64(7.5).F64(k.dx).F64(k.dy).F64(0);
        if (k.version >= 38) b.U8(1);
        DrDbXline r(&block, 0);
        ASSERT_TRUE(ReadBytes(r, b, k.version));
        EXPECT_EQ(r.x, 4);
        EXPECT_EQ(r.GetElevation(), 7.5);
        EXPECT_NEAR(r.angle, k.angle, 1e-12) << k.dx << "," << k.dy;
        EXPECT_EQ(r.ray, k.ray);
    }
}

TEST_F(XlineTest, AngleNormalisationAndReports) {
    DrDbXline* l = NewXline(0, 0, 1.0, false);
    EXPECT_TRUE(l->SetAngle(-kGePi / 2));
    EXPECT_NEAR(l->angle, 3 * kGePi / 2, 1e-12);
    EXPECT_TRUE(l->SetAngle(2 * kGePi));
    EXPECT_EQ(l->angle, 0.0);
    EXPECT_FALSE(l->SetAngle(2 * kGePi));
    EXPECT_EQ(reporter.Ids(), (std::vector<int32_t>{5154, 5154}));
    EXPECT_FALSE(l->NeedsRegen());  // construction lines never mark themselves
}

TEST_F(XlineTest, TransformsKeepOrTurnTheAngle) {
    DrDbXline* l = NewXline(1, 1, kGePi / 4, false);
    l->Scale(nullptr, -1, 1);
    EXPECT_EQ(l->x, -1);
    EXPECT_EQ(l->y, 1);
    EXPECT_NEAR(l->angle, kGePi / 4, 1e-12);
    EXPECT_EQ(reporter.Ids(), (std::vector<int32_t>{5151}));

    DrDbXline* m = NewXline(0, 0, kGePi / 4, false);
    m->Mirror(CGeLine{0, 0, 1, 0});
    EXPECT_NEAR(m->angle, 7 * kGePi / 4, 1e-12);
    m->Rotate(nullptr, kGePi / 2);
    EXPECT_NEAR(m->angle, kGePi / 4, 1e-12);
}

TEST_F(XlineTest, SnapsOntoTheLine) {
    DrDbXline* ray = NewXline(0, 0, 0, true);
    DrSnapRequest q;
    q.modes = kSnapNearest;
    q.cursor = {-5, 1};
    ASSERT_TRUE(ray->GetSnap(q));
    EXPECT_NEAR(q.resultPoint.x, 0, 1e-12);
    EXPECT_NEAR(q.resultPoint.y, 0, 1e-12);
    q.modes = kSnapNearest | kSnapEnd;
    q.aperture = 10;
    ASSERT_TRUE(ray->GetSnap(q));
    EXPECT_EQ(q.resultMode, kSnapEnd);

    DrDbXline* line = NewXline(0, 0, 0, false);
    DrSnapRequest p;
    p.modes = kSnapPerpendicular;
    p.hasBase = true;
    p.base = {3, 4};
    p.cursor = {3, 1};
    ASSERT_TRUE(line->GetSnap(p));
    EXPECT_NEAR(p.resultPoint.x, 3, 1e-12);
    EXPECT_NEAR(p.resultPoint.y, 0, 1e-12);
    p.base = {3, 0.00005};
    EXPECT_FALSE(line->GetSnap(p));
    p.hasBase = false;
    EXPECT_FALSE(line->GetSnap(p));
}

TEST_F(XlineTest, PickingAWindowThatCrossesTheLine) {
    DrDbXline* far = NewXline(1e7, 1e7, kGePi / 4, true);
    SetXlinePickUnitsPerPixel(100.0);
    const double at = 1e7 + 5e6;
    EXPECT_TRUE(far->HitRect(CGeRect{at - 1, at - 1, at + 1, at + 1}, false, false));
    EXPECT_FALSE(far->HitRect(CGeRect{at - 1, at + 10, at + 1, at + 12}, false, false));
    EXPECT_FALSE(far->HitRect(CGeRect{0, 0, 2, 2}, false, false));  // behind the ray's start
    SetXlinePickUnitsPerPixel(0.0);
    DrDbXline* line = NewXline(0, 0, 0, false);
    EXPECT_TRUE(line->HitRect(CGeRect{-100, -1, -99, 1}, false, false));
}

TEST_F(XlineTest, OffsetsToTheRightAndRespectsLocks) {
    DrDbXline* l = NewXline(0, 0, 0, true);
    int count = 0;
    DrDbEntity* made = nullptr;
    ASSERT_TRUE(l->Offset(2, count, made));
    auto* o = static_cast<DrDbXline*>(made);
    EXPECT_NEAR(o->y, -2, 1e-12);
    EXPECT_TRUE(o->ray);
    ASSERT_TRUE(l->Offset(-2, count, made));
    EXPECT_NEAR(static_cast<DrDbXline*>(made)->y, 2, 1e-12);
    drawing.SetReadOnly(true);
    EXPECT_FALSE(l->Offset(1, count, made));
    EXPECT_EQ(made, nullptr);
    drawing.SetReadOnly(false);
    layer->SetFlags(0x2);
    l->SetLayer(layer);
    EXPECT_FALSE(l->Offset(1, count, made));
    layer->SetFlags(0);
    DrDbEntity* copy = l->CloneInto(&block);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(static_cast<DrDbXline*>(copy)->ray);
}

TEST_F(XlineTest, RotationGripTakesTheDragDirection) {
    DrDbXline* l = NewXline(1, 1, 0, false);
    DrGrip g;
    ASSERT_TRUE(l->GetGripPoint(1, g));
    EXPECT_EQ(g.kind, 1);
    EXPECT_FALSE(l->GetGripPoint(2, g));
    EXPECT_TRUE(l->MoveGrip(1, {1, 5}, 0));
    EXPECT_NEAR(l->angle, kGePi / 2, 1e-12);
    EXPECT_TRUE(l->MoveGrip(0, {3, 3}, 0));
    EXPECT_EQ(reporter.Ids(), (std::vector<int32_t>{5154, 5151, 5152}));
}

}  // namespace
