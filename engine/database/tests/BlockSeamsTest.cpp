// The block's seams to the layers above: the reader's fix-up, the
// intersection in an aperture, the model-space extents hook, and the entity
// length behind property 5060.
#include <cmath>
#include <vector>

#include "EntityTestSupport.h"
#include "database/DrDatabaseHooks.h"
#include "database/props/DrPropValue.h"

namespace {

DrDbEntity* CreateTestEntity(DrDbBlock* block) { return new TestEntity(block); }

// A segment that answers its length, whatever its type code.
class MeasuredEntity : public TestEntity {
public:
    using TestEntity::TestEntity;
    double GetCurveLength() const override { return std::hypot(b.x - a.x, b.y - a.y); }
};

struct SeamsFixture : DrawingFixture {
    void SetUp() override {
        AddRecord(kTableLayer, u"0");
        AddRecord(kTableLinetype, u"Continuous", 1);
        RegisterEntityClass(kEntLine, &CreateTestEntity);
    }
    void TearDown() override {
        RegisterEntityClass(kEntLine, nullptr);
        DatabaseHooks().entityReadFixup = nullptr;
        DatabaseHooks().entityIntersector = nullptr;
    }
};

// Replaces every segment that starts at x = 5 by a fresh copy moved up by 1.
DrDbEntity* MoveUpFixup(DrDbBlock& block, DrDbEntity& e) {
    auto& t = static_cast<TestEntity&>(e);
    if (t.a.x != 5.0) return nullptr;
    auto* copy = new TestEntity(&block);
    copy->SetId(block.GetDrawing()->NewId());
    copy->a = {t.a.x, t.a.y + 1};
    copy->b = {t.b.x, t.b.y + 1};
    block.AppendEntity(copy);
    t.SetErased(true);
    return copy;
}

}  // namespace

TEST_F(SeamsFixture, ReaderFixupReplacementKeepsTheRecordIdentity) {
    DrDbBlock block(&drawing, kBlockOrdinary);
    AddSegment(block, 0, 0, 1, 1)->SetKey(1);
    TestEntity* fixed = AddSegment(block, 5, 0, 6, 0);
    fixed->SetKey(77);
    const uint64_t fixedId = fixed->GetId();
    AddSegment(block, 2, 2, 3, 3)->SetKey(3);
    std::vector<uint8_t> bytes = WriteToMemory([&](CWvStream& s) { block.WriteToStream(s); });

    DatabaseHooks().entityReadFixup = &MoveUpFixup;
    DrDbBlock back(&drawing, kBlockOrdinary);
    CWvStream s;
    OpenForReading(s, bytes, 157);
    ASSERT_TRUE(back.ReadFromStream(s));
    // The entity read is gone; its replacement stands in its place in the
    // order, with the record's id and key.
    ASSERT_EQ(back.GetEntityList().GetCount(), 3);
    auto* second = static_cast<TestEntity*>(back.GetFirstEntity()->Next());
    EXPECT_EQ(second->a.y, 1.0);
    EXPECT_EQ(second->GetId(), fixedId);
    EXPECT_EQ(second->GetKey(), 77);
    EXPECT_FALSE(second->IsErased());
    EXPECT_EQ(back.FindEntityById(fixedId), second);
    EXPECT_EQ(static_cast<TestEntity*>(back.GetLastEntity())->GetKey(), 3);
}

namespace {

// Each entity meets the segment at the centre of its extents.
class CentreIntersector : public DrEntityIntersector {
public:
    int Intersect(const DrDbEntity&, const DrDbEntity&, int) override { return 0; }
    bool IntersectWithSegment(const DrDbEntity& e, const CGeLine&, const CGeRect& rect, CGePoint& out) override {
        ++asked;
        const CGePoint c = e.GetExtents().GetCenter();
        if (!(c.x > rect.xmin && c.x < rect.xmax && c.y > rect.ymin && c.y < rect.ymax)) return false;
        out = c;
        return true;
    }
    int asked = 0;
};

}  // namespace

TEST_F(SeamsFixture, NearestIntersectionInApertureTakesThePointNearestTheCentre) {
    DrDbBlock block(&drawing, kBlockModel);
    const CGeRect aperture{0, 0, 10, 10};
    const CGeLine segment{0, 5, 10, 5};
    CGePoint p{-1, -1};
    AddSegment(block, 1, 1, 3, 3);  // meets at (2, 2)
    EXPECT_FALSE(block.NearestIntersectionInAperture(segment, aperture, p));  // no intersector

    CentreIntersector intersector;
    DatabaseHooks().entityIntersector = &intersector;
    AddSegment(block, 5, 5, 7, 7);               // (6, 6): nearest, but hidden
    block.GetLastEntity()->SetFlag(kEntFlagHidden, true);
    AddSegment(block, 4, 4, 6, 6)->SetErased(true);  // (5, 5): erased
    AddSegment(block, 6, 3, 8, 5);               // (7, 4): the nearest that counts
    AddSegment(block, 40, 40, 42, 42);           // outside the aperture
    ASSERT_TRUE(block.NearestIntersectionInAperture(segment, aperture, p));
    EXPECT_EQ(p.x, 7.0);
    EXPECT_EQ(p.y, 4.0);
    EXPECT_EQ(intersector.asked, 2);  // hidden, erased and far entities are not asked

    DrDbBlock empty(&drawing, kBlockModel);
    EXPECT_FALSE(empty.NearestIntersectionInAperture(segment, aperture, p));
}

TEST_F(SeamsFixture, LengthAnswersOnlyForTheMeasuredTypes) {
    DrPropValue pv;
    DrDbBlock block(&drawing, kBlockModel);
    struct Case {
        int16_t type;
        double length;
    };
    const Case cases[] = {{kEntLine, 5}, {kEntPolyline, 5}, {kEntCircle, 5}, {kEntArc, 5}, {kEntEllipse, 5},
                          {kEntRectangle, 5}, {kEntText, 0}, {kEntBezier, 0}, {kEntArrow, 0}, {kEntSpiral, 0}};
    for (const Case& c : cases) {
        auto* e = new MeasuredEntity(&block, c.type);
        e->a = {0, 0};
        e->b = {3, 4};
        block.AppendEntity(e);
        EXPECT_EQ(e->GetLength(), c.length) << c.type;
        pv.doubleValue = -1;
        ASSERT_TRUE(e->GetBaseProp(5060, pv));
        EXPECT_EQ(pv.doubleValue, c.length) << c.type;
        pv.doubleValue = 1;
        EXPECT_EQ(e->SetBaseProp(5060, AsPut(pv, kPropDouble)), 0);
    }
}
