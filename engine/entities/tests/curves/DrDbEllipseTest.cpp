#include <cmath>

#include "CurveTestSupport.h"
#include "database/props/DrPropValue.h"
#include "entities/curves/DrDbEllipse.h"
#include "geometry/GeAngle.h"

namespace {

class EllipseTest : public CurveFixture {
protected:
    DrDbEllipse* NewEllipse(double r1, double r2, double rot, double start, double sweep) {
        DrDbEllipse* e = AddEllipseTo(&block, {1, 2}, r1, r2, rot, start, sweep);
        e->Regen();
        reporter.log.clear();
        return e;
    }
};

TEST_F(EllipseTest, RecordAndOlderVersions) {
    DrDbEllipse* e = NewEllipse(3, 2, 0.5, 1, 2);
    e->SetSector(true);
    Bytes want;
    want.F64(1).F64(2).F64(3).F64(2).F64(0.5).F64(1).F64(2).U8(1);
    EXPECT_EQ(ClassBytes(*e), want.v);

    {  // Version 50: elevation after the centre; a zero radius keeps 1 and 1.
        Bytes b = BaseRecord(50);
        b.F64(4).F64(5).F64(2.5).F64(3).F64(0).F64(7).F64(0).F64(0.5).U8(1);
        DrDbEllipse r(&block, 0);
        ASSERT_TRUE(ReadBytes(r, b, 50));
        EXPECT_EQ(r.GetElevation(), 2.5);
        EXPECT_EQ(r.a, 1);
        EXPECT_EQ(r.b, 1);
        EXPECT_NEAR(r.rotation, 7 - 2 * kGePi, 1e-12);
        EXPECT_TRUE(r.sector);
        EXPECT_TRUE(r.HasFlag(kEntFlagClosed));
    }
    {  // Version 40: three legacy doubles first; an open arc clears the closed flag.
        Bytes b = BaseRecord(40);
        b.F64(9).F64(9).F64(9).F64(4).F64(5).F64(0).F64(3).F64(2).F64(0).F64(0).F64(1).U8(0);
        DrDbEllipse r(&block, 0);
        ASSERT_TRUE(ReadBytes(r, b, 40));
        EXPECT_EQ(r.cx, 4);
        EXPECT_EQ(r.a, 3);
        EXPECT_EQ(r.included, 1);
        EXPECT_FALSE(r.HasFlag(kEntFlagClosed));
    }
}

TEST_F(EllipseTest, SweepRules) {
    struct Case { double in, out; };
    for (Case k : {Case{0.0005, 0}, Case{-0.0005, 0}, Case{2 * kGePi - 0.0005, 0}, Case{7.0, 7.0 - 2 * kGePi},
                   Case{-7.0, -(7.0 - 2 * kGePi)}}) {
        DrDbEllipse* e = NewEllipse(2, 1, 0, 1, 1);
        e->SetSector(true);
        e->SetArcAngle(k.in);
        EXPECT_NEAR(e->included, k.out, 1e-12) << k.in;
        if (k.out == 0) {
            EXPECT_EQ(e->start, 0);
            EXPECT_FALSE(e->sector);
        }
        EXPECT_TRUE(e->HasFlag(kEntFlagClosed));
    }
    DrDbEllipse* e = NewEllipse(2, 1, 0, 1, 1);
    EXPECT_FALSE(e->HasFlag(kEntFlagClosed));
}

TEST_F(EllipseTest, RatioAndPolarStart) {
    DrPropValue pv;
    DrDbEllipse* e = NewEllipse(2, 1, 0, 0, 0);
    EXPECT_TRUE(e->SetRatio(2.5));
    EXPECT_EQ(e->b, 5);
    EXPECT_TRUE(e->SetRatio(0));
    EXPECT_EQ(e->b, 2);
    e->SetRadius2(1);
    reporter.log.clear();
    EXPECT_FALSE(e->SetRatio(-1));
    EXPECT_FALSE(e->SetRadius1(0));
    EXPECT_TRUE(reporter.log.empty());

    DrDbEllipse* arc = NewEllipse(2, 1, 0, kGePi / 4, 1);
    pv.Clear();
    ASSERT_TRUE(arc->GetPropValue(5271, pv));
    EXPECT_NEAR(pv.doubleValue - 1, 0.894427, 1e-6);
    arc->GetPropValue(5277, pv);
    EXPECT_EQ(pv.doubleValue, 0);
    e->GetPropValue(5277, pv);
    EXPECT_NEAR(pv.doubleValue, 2 * kGePi, 1e-12);
}

TEST_F(EllipseTest, TransformsAndTheirReports) {
    DrDbEllipse* e = NewEllipse(2, 1, 0.3, 0, 0);
    e->Scale(nullptr, 2, 3);
    EXPECT_EQ(e->a, 4);
    EXPECT_EQ(e->b, 2);
    EXPECT_EQ(reporter.Ids(), (std::vector<int32_t>{5261, 5262, 5264, 5265}));
    e->Scale(nullptr, -1, -1);
    EXPECT_EQ(e->cx, -2);
    EXPECT_EQ(e->a, 4);
    EXPECT_EQ(e->rotation, 0.3);

    DrDbEllipse* arc = NewEllipse(2, 1, 0.3, 0.5, 1.2);
    const CGeEllipse before = *arc;
    const CGePoint s0 = arc->GetPointAt(arc->start);
    arc->Mirror(CGeLine{0, 0, 1, 1});
    EXPECT_NEAR(arc->included, -1.2, 1e-12);
    const CGePoint s1 = arc->GetPointAt(arc->start);
    EXPECT_NEAR(s1.x, s0.y, 1e-9);  // the start point is the mirror image
    EXPECT_NEAR(s1.y, s0.x, 1e-9);
    arc->Mirror(CGeLine{0, 0, 1, 1});
    EXPECT_NEAR(arc->start, before.start, 1e-9);
    EXPECT_NEAR(arc->rotation, before.rotation, 1e-9);
    EXPECT_NEAR(arc->included, 1.2, 1e-12);
}

TEST_F(EllipseTest, OutlineKinds) {
    struct Case { double sweep; bool sector, filled; int16_t width; uint8_t kind; };
    for (Case k : {Case{0, false, true, 0, 7}, Case{0, false, true, 5, 15}, Case{0, false, false, 0, 1},
                   Case{1, false, true, 0, 0}, Case{1, true, true, 0, 7}, Case{1, true, false, 0, 1}}) {
        DrDbEllipse* e = NewEllipse(2, 1, 0, 0, k.sweep);
        e->SetSector(k.sector);
        e->SetFlag(kEntFlagFilled, k.filled);
        e->SetWidthRaw(k.width);
        CDispBuffer& b = TestBuffer();
        b.m_curveResolution = 32;
        e->Tessellate(b);
        ASSERT_EQ(b.m_partCount, 1);
        EXPECT_EQ(b.m_partKinds[0], k.kind) << k.sweep << k.sector << k.filled << k.width;
    }
}

TEST_F(EllipseTest, SnapsAndOffsets) {
    DrDbEllipse* arc = NewEllipse(2, 1, 0, 0, kGePi / 2);
    DrSnapRequest q;
    q.modes = kSnapNearest;
    q.cursor = {1 - 3, 2 - 3};
    q.aperture = 0.5;
    EXPECT_FALSE(arc->GetSnap(q));
    q.cursor = {1 + 2.3, 2 - 0.2};
    q.aperture = 1;
    ASSERT_TRUE(arc->GetSnap(q));
    EXPECT_NEAR(q.resultPoint.x, 3, 1e-9);  // the start point, within the aperture

    DrDbEllipse* e = NewEllipse(2, 1, 0, 0, 0);
    int count = 0;
    DrDbEntity* made = nullptr;
    EXPECT_FALSE(e->Offset(-2, count, made));
    EXPECT_FALSE(e->Offset(-3, count, made));
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(count, 0);
    ASSERT_TRUE(e->Offset(2, count, made));
    auto* o = static_cast<DrDbEllipse*>(made);
    EXPECT_EQ(o->a, 4);
    EXPECT_EQ(o->b, 2);
    EXPECT_EQ(reporter.log.back().kind, 'a');
}

TEST_F(EllipseTest, EndGripsKeepTheOtherEnd) {
    DrDbEllipse* arc = NewEllipse(2, 1, 0, 0, kGePi / 2);
    DrGrip g;
    ASSERT_TRUE(arc->GetGripPoint(7, g));
    EXPECT_EQ(g.kind, 3);
    EXPECT_FALSE(arc->GetGripPoint(8, g));
    EXPECT_TRUE(arc->MoveGrip(7, {1 - 1, 2}, 0));
    EXPECT_NEAR(arc->included, kGePi, 1e-12);
    EXPECT_TRUE(arc->MoveGrip(6, {1, 2 - 1}, 0));
    EXPECT_NEAR(arc->start, 3 * kGePi / 2, 1e-12);
    EXPECT_NEAR(arc->included, 3 * kGePi / 2, 1e-12);
}

}  // namespace
