#include <cmath>

#include "CurveTestSupport.h"
#include "database/props/DrPropValue.h"
#include "entities/curves/DrDbArrow.h"
#include "database/entity/DrEntityCreate.h"

namespace {

class ArrowTest : public CurveFixture {
protected:
    DrDbArrow* NewArrow(CGePoint a, CGePoint b) {
        auto* e = static_cast<DrDbArrow*>(AddEntityToBlock(&block, DrDbArrow::Create(&block)));
        e->SetStart(a);
        e->SetEnd(b);
        e->Regen();
        reporter.log.clear();
        return e;
    }
    static void ExpectOutline(const DrDbArrow& a, std::vector<CGePoint> want) {
        CGePoint got[7];
        const int n = a.GetOutline(got);
        ASSERT_EQ(size_t(n), want.size());
        for (int i = 0; i < n; ++i) {
            EXPECT_NEAR(got[i].x, want[size_t(i)].x, 1e-9) << i;
            EXPECT_NEAR(got[i].y, want[size_t(i)].y, 1e-9) << i;
        }
    }
};

TEST_F(ArrowTest, OutlineOfTheDefaultArrow) {
    DrDbArrow* a = NewArrow({0, 0}, {10, 0});
    EXPECT_TRUE(a->HasFlag(kEntFlagClosed));
    ExpectOutline(*a, {{0, 0.572}, {8.85, 0.572}, {8.85, 1.168}, {10, 0}, {8.85, -1.168}, {8.85, -0.572}, {0, -0.572}});
    a->SetSharpStart(true);
    ExpectOutline(*a, {{0, 0}, {8.85, 0.572}, {8.85, 1.168}, {10, 0}, {8.85, -1.168}, {8.85, -0.572}});
    a->SetSharpStart(false);
    a->SetLength(20);
    ExpectOutline(*a, {{0, 1.144}, {17.7, 1.144}, {17.7, 2.336}, {20, 0}, {17.7, -2.336}, {17.7, -1.144}, {0, -1.144}});
    DrDbArrow* z = NewArrow({3, 4}, {3, 4});
    EXPECT_EQ(z->GetDirection(), 0.0);
    ExpectOutline(*z, std::vector<CGePoint>(7, CGePoint{3, 4}));
}

TEST_F(ArrowTest, FactorRangesAndTag) {
    DrDbArrow* a = NewArrow({0, 0}, {10, 0});
    EXPECT_FALSE(a->SetWidth(0.6));
    EXPECT_FALSE(a->SetSpikeLength(0.04));
    EXPECT_FALSE(a->SetWidth(std::nan("")));
    EXPECT_TRUE(a->SetSpikeWidth(1));
    EXPECT_FALSE(a->SetTag(-3));
    EXPECT_TRUE(a->SetTag(4));
    EXPECT_FALSE(a->SetTag(4));
    EXPECT_EQ(reporter.log, (std::vector<Report>{{'d', 5808, 0.1168, 1.0, a}, {'i', 5810, 0, 4, a}}));
}

TEST_F(ArrowTest, RecordsByVersion) {
    DrDbArrow* a = NewArrow({1, 2}, {3, 4});
    a->SetTag(7);
    a->SetWidth(0.2);
    Bytes want;
    want.F64(1).F64(2).F64(3).F64(4).I32(7).U8(0).F64(0.2).F64(0.1168).F64(0.115);
    EXPECT_EQ(ClassBytes(*a), want.v);

    for (int32_t version : {113, 120}) {
        Bytes b = BaseRecord(version);
        b.F64(0).F64(0).F64(5).F64(0).I32(2);
        if (version >= 114) b.U8(1);
        DrDbArrow r(&block, 0);
        r.SetWidth(0.3);
        ASSERT_TRUE(ReadBytes(r, b, version));
        EXPECT_EQ(r.IsSharpStart(), version >= 114);
        EXPECT_EQ(r.GetWidth(), DrDbArrow::kDefaultWidth);
        EXPECT_EQ(r.GetTag(), 2);
    }
}

TEST_F(ArrowTest, OffsetCloneAndRotationGrip) {
    DrDbArrow* a = NewArrow({0, 0}, {10, 0});
    a->SetWidth(0.3);
    int count = 0;
    DrDbEntity* made = nullptr;
    ASSERT_TRUE(a->Offset(2, count, made));
    auto* o = static_cast<DrDbArrow*>(made);
    EXPECT_NEAR(o->GetStart().x, -2, 1e-12);
    EXPECT_NEAR(o->GetEnd().x, 12, 1e-12);
    EXPECT_EQ(o->GetWidth(), DrDbArrow::kDefaultWidth);
    auto* c = static_cast<DrDbArrow*>(a->CloneInto(&block));
    EXPECT_EQ(c->GetWidth(), 0.3);

    DrGrip g;
    ASSERT_TRUE(a->GetGripPoint(3, g));
    EXPECT_EQ(g.kind, 1);
    EXPECT_FALSE(a->GetGripPoint(4, g));
    EXPECT_TRUE(a->MoveGrip(3, {5, 3}, 0));  // the drag points straight up from the midpoint
    EXPECT_NEAR(a->GetStart().x, 5, 1e-12);
    EXPECT_NEAR(a->GetStart().y, -5, 1e-12);
    EXPECT_NEAR(a->GetEnd().y, 5, 1e-12);
}

TEST_F(ArrowTest, FillKinds) {
    struct Case { bool filled; int16_t width; uint8_t kind; };
    for (Case k : {Case{false, 0, 1}, Case{true, 0, 7}, Case{true, kWidthByLayer, 15}, Case{true, 30, 15}}) {
        DrDbArrow* a = NewArrow({0, 0}, {10, 0});
        a->SetFlag(kEntFlagFilled, k.filled);
        a->SetWidthRaw(k.width);
        CDispBuffer& b = TestBuffer();
        a->Tessellate(b);
        ASSERT_EQ(b.m_partCount, 1);
        EXPECT_EQ(b.m_pointCount, 7);
        EXPECT_EQ(b.m_partKinds[0], k.kind);
    }
    DrDbArrow* a = NewArrow({0, 0}, {10, 0});
    EXPECT_TRUE(a->HitRect(CGeRect{9.9, -0.1, 10.1, 0.1}, true, false));   // the tip
    EXPECT_FALSE(a->HitRect(CGeRect{4.9, -0.1, 5.1, 0.1}, true, false));  // inside the shaft
}

}  // namespace
