#include <cmath>

#include "CurveTestSupport.h"
#include "database/props/DrPropValue.h"
#include "entities/curves/DrDbSpiral.h"
#include "geometry/CGePolyline.h"
#include "geometry/GeAngle.h"
#include "database/entity/DrEntityCreate.h"

namespace {

class SpiralTest : public CurveFixture {
protected:
    DrDbSpiral* NewSpiral() {
        auto* s = static_cast<DrDbSpiral*>(AddEntityToBlock(&block, DrDbSpiral::Create(&block)));
        s->Regen();
        reporter.log.clear();
        return s;
    }
    static std::vector<CGePoint> Points(const DrDbSpiral& s, int perTurn) {
        std::vector<CGePoint> p(s.GetPointCount(perTurn));
        p.resize(s.GetPoints(p.data(), perTurn, p.size()));
        return p;
    }
};

TEST_F(SpiralTest, PointCountsAndTheOuterCircle) {
    DrDbSpiral* s = NewSpiral();
    ASSERT_TRUE(s->SetTurns(2.5));
    s->SetOuterCircle(false);
    EXPECT_EQ(Points(*s, 64).size(), 161u);
    s->SetOuterCircle(true);
    auto p = Points(*s, 64);
    ASSERT_EQ(p.size(), 161u + 64u);
    EXPECT_NEAR(p[160].x, p.back().x, 1e-9);  // one full turn back onto the spiral's end
    EXPECT_NEAR(p[160].y, p.back().y, 1e-9);
    EXPECT_NEAR(std::hypot(p[160].x, p[160].y), 1.0, 1e-12);
    EXPECT_NEAR(p[160].x, -1.0, 1e-9);  // 2.5 turns end opposite the start direction

    s->SetTurns(0);
    s->SetOuterCircle(false);
    EXPECT_EQ(Points(*s, 64).size(), 1u);

    EXPECT_TRUE(s->SetTurns(100));
    EXPECT_FALSE(s->SetTurns(100.5));
    EXPECT_FALSE(s->SetTurns(-1));
    EXPECT_TRUE(s->SetRatio(0));
    EXPECT_EQ(s->GetRatio(), 1.0);
    EXPECT_FALSE(s->SetRatio(-0.5));
}

TEST_F(SpiralTest, RecordAndAReaderThatKeepsTheRanges) {
    DrDbSpiral* s = NewSpiral();
    s->SetCenter({1, 2});
    Bytes want;
    want.F64(1).F64(2).F64(1).F64(1).F64(0).F64(3).F64(0).U8(0).U8(1);
    EXPECT_EQ(ClassBytes(*s), want.v);

    Bytes b = BaseRecord(157);
    b.F64(0).F64(0).F64(-2).F64(0).F64(0).F64(1e6).F64(0).U8(1).U8(1);
    DrDbSpiral r(&block, 0);
    ASSERT_TRUE(ReadBytes(r, b, 157));
    EXPECT_EQ(r.GetRadius(), 1.0);
    EXPECT_EQ(r.GetRatio(), 1.0);
    EXPECT_EQ(r.GetTurns(), 100.0);
    EXPECT_TRUE(r.IsClockwise());
}

TEST_F(SpiralTest, OutlineStaysWithinTheDisplayBuffer) {
    DrDbSpiral* s = NewSpiral();
    s->SetTurns(100);
    CDispBuffer& b = TestBuffer();
    b.m_curveResolution = 1000;  // 100,001 points would pass the 64,000 the buffer holds
    s->Tessellate(b);
    ASSERT_EQ(b.m_partCount, 1);
    EXPECT_LE(b.m_pointCount, b.m_pointCapacity);
    EXPECT_GT(b.m_pointCount, 30000);
    EXPECT_NEAR(std::hypot(b.m_points[size_t(b.m_pointCount - 1)].x, b.m_points[size_t(b.m_pointCount - 1)].y), 1.0,
                1e-9);

    CDispBuffer& small = TestBuffer();
    small.m_viewScale = 0.05;  // radius 1 spans 20 steps: a 16-point circle
    s->Tessellate(small);
    EXPECT_EQ(small.m_pointCount, 16);
    CDispBuffer& few = TestBuffer();
    few.m_viewScale = 1.0 / 22;  // 22 steps: 16 points per turn
    s->Tessellate(few);
    EXPECT_EQ(few.m_pointCount, int64_t(s->GetPointCount(16)));
    EXPECT_EQ(few.m_partKinds[0], 0);
}

TEST_F(SpiralTest, SenseRatioAndRotation) {
    DrDbSpiral* ccw = NewSpiral();
    DrDbSpiral* cw = NewSpiral();
    ccw->SetRotation(0.7);
    cw->SetRotation(0.7);
    cw->SetClockwise(true);
    auto a = Points(*ccw, 32), b = Points(*cw, 32);
    ASSERT_EQ(a.size(), b.size());
    const CGeLine axis{0, 0, std::cos(0.7), std::sin(0.7)};
    for (size_t i = 0; i < a.size(); i += 7) {
        CGePoint m = a[i];
        MirrorPoint(m, axis);
        EXPECT_NEAR(m.x, b[i].x, 1e-9);
        EXPECT_NEAR(m.y, b[i].y, 1e-9);
    }

    DrDbSpiral* e = NewSpiral();
    e->SetRatio(0.5);
    e->SetRotation(kGePi / 2);
    e->SetTurns(0);
    auto o = Points(*e, 64);
    double maxY = 0, maxX = 0;
    for (const CGePoint& p : o) {
        maxY = std::fmax(maxY, std::fabs(p.y));
        maxX = std::fmax(maxX, std::fabs(p.x));
    }
    EXPECT_NEAR(maxY, 1.0, 1e-9);  // long axis along the rotation
    EXPECT_NEAR(maxX, 0.5, 1e-9);
}

TEST_F(SpiralTest, GripsWithAndWithoutCtrl) {
    DrDbSpiral* s = NewSpiral();
    s->SetRatio(0.5);
    DrGrip g;
    ASSERT_TRUE(s->GetGripPoint(4, g));
    EXPECT_NEAR(g.point.y, 0.5, 1e-12);
    EXPECT_FALSE(s->GetGripPoint(6, g));
    EXPECT_TRUE(s->MoveGrip(4, {0, 1.0}, 0));
    EXPECT_NEAR(s->GetRadius(), 2.0, 1e-12);
    EXPECT_NEAR(s->GetRatio(), 0.5, 1e-12);
    EXPECT_TRUE(s->MoveGrip(4, {0, 2.0}, kGripKeyCtrl));
    EXPECT_NEAR(s->GetRadius(), 2.0, 1e-12);
    EXPECT_NEAR(s->GetRatio(), 1.0, 1e-12);
    EXPECT_TRUE(s->MoveGrip(2, {4, 0}, kGripKeyCtrl));  // radius 4, second radius kept at 2
    EXPECT_NEAR(s->GetRatio(), 0.5, 1e-12);
}

TEST_F(SpiralTest, TransformsReportOnlyGeometry) {
    DrDbSpiral* s = NewSpiral();
    s->SetTurns(4.5);
    s->SetClockwise(true);
    reporter.log.clear();
    s->Rotate(nullptr, 1.0);
    s->Scale(nullptr, 2, 2);
    s->Mirror(CGeLine{0, 1, 1, 1});
    for (int32_t id : reporter.Ids()) EXPECT_TRUE(id != 5827 && id != 5829) << id;
    EXPECT_EQ(s->GetTurns(), 4.5);
    EXPECT_TRUE(s->IsClockwise());
    EXPECT_NEAR(s->GetRotation(), NormalizeAngle(-1.0), 1e-12);

    CGePolyline list;
    s->ToVertexList(list);
    EXPECT_EQ(list.m_count, s->GetPointCount(128));
}

}  // namespace
