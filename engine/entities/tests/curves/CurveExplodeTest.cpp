// Explode of circles, arcs, spirals and arrows into polylines.
#include <cmath>

#include "CurveTestSupport.h"
#include "database/entity/DrEntityCreate.h"
#include "database/props/DrPropValue.h"
#include "entities/basic/DrDbPolyline.h"
#include "entities/curves/DrDbArc.h"
#include "entities/curves/DrDbArrow.h"
#include "entities/curves/DrDbCircle.h"
#include "entities/curves/DrDbSpiral.h"

namespace {

// Turns circles, arcs, spirals and arrows into polylines and checks the result through one shared
// helper. Each source entity is put on the fixture's layer first, because the helper expects the
// polyline to inherit it. The later tests use the same fixture for two other ways of making
// entities: through the class registry and by cloning into a shape under assembly.
class CurveExplode : public CurveFixture {
protected:
    // Takes the results of ExplodeToPolyline as they came back and returns the polyline for
    // further checks, or null if none was made. The cast is unchecked, so the type is compared
    // right after it.
    DrDbPolyline* Check(bool ok, int count, DrDbEntity* made, uint32_t vertices, bool closed) {
        EXPECT_TRUE(ok);
        EXPECT_EQ(count, 1);
        auto* p = static_cast<DrDbPolyline*>(made);
        if (!p) return nullptr;
        EXPECT_EQ(p->GetType(), kEntPolyline);
        EXPECT_EQ(p->GetVertexCount(), vertices);
        EXPECT_EQ(p->IsClosed(), closed);
        // Later vertex edits of the polyline are undo steps again.
        EXPECT_FALSE(p->IsBuilding());
        EXPECT_EQ(p->GetLayer(), layer);
        // The recorder stores an added entity with zeros for id and values. Being last in the log
        // also shows that nothing was reported after the polyline was added.
        EXPECT_EQ(reporter.log.back(), (Report{'a', 0, 0, 0, p}));
        return p;
    }
};

TEST_F(CurveExplode, CircleFromItsStartAngleOnlyWhenAllowed) {
    DrPropValue pv;
    DrDbCircle* c = AddCircleTo(&block, {0, 0}, 2);
    c->SetLayer(layer);
    pv.doubleValue = kGePi / 2;
    c->SetPropValue(5208, AsPut(pv, kPropDouble));
    pv.boolValue = true;
    c->SetPropValue(5209, AsPut(pv, kPropBool));
    drawing.Settings().circleResolution = 16;
    int count = 0;
    DrDbEntity* made = nullptr;
    // With explodeArcs at 0 the circle must refuse and leave the result null; the same call
    // succeeds once the setting is 1.
    drawing.Settings().explodeArcs = 0;
    EXPECT_FALSE(c->ExplodeToPolyline(count, made));
    EXPECT_EQ(made, nullptr);
    drawing.Settings().explodeArcs = 1;
    const bool ok = c->ExplodeToPolyline(count, made);
    DrDbPolyline* p = Check(ok, count, made, 16, true);
    ASSERT_NE(p, nullptr);
    // The start angle of 90 degrees on radius 2 puts the first vertex at (0, 2). A positive x at
    // the next one means the walk goes clockwise.
    EXPECT_NEAR(p->GetFirstVertex()->y, 2, 1e-12);
    EXPECT_GT(static_cast<DrVertex*>(p->GetFirstVertex()->m_next)->x, 0);  // clockwise
}

TEST_F(CurveExplode, SectorEndsAtTheCentre) {
    DrDbArc* a = AddArcTo(&block, {1, 1}, 1, 0, kGePi / 2);
    a->SetLayer(layer);
    a->SetSector(true);
    drawing.Settings().circleResolution = 64;
    int count = 0;
    DrDbEntity* made = nullptr;
    const bool ok = a->ExplodeToPolyline(count, made);
    // A full turn has 64 steps here, so the quarter turn has 16 and 15 points lie between its
    // ends.
    DrDbPolyline* p = Check(ok, count, made, 18, true);  // start, 15 table points, end, centre
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetLastVertex()->GetPoint().x, 1);
    EXPECT_EQ(p->GetLastVertex()->GetPoint().y, 1);
    EXPECT_TRUE(a->Explode());
}

TEST_F(CurveExplode, SpiralAndArrow) {
    auto* s = static_cast<DrDbSpiral*>(AddEntityToBlock(&block, DrDbSpiral::Create(&block)));
    s->SetLayer(layer);
    int count = 0;
    DrDbEntity* made = nullptr;
    bool ok = s->ExplodeToPolyline(count, made);
    // The expected count is asked from the spiral itself, so it follows the spiral's own point
    // rule and not a fixed number.
    Check(ok, count, made, uint32_t(s->GetPointCount(128)), false);

    auto* a = static_cast<DrDbArrow*>(AddEntityToBlock(&block, DrDbArrow::Create(&block)));
    a->SetLayer(layer);
    a->SetEnd({10, 0});
    a->SetSharpStart(true);
    ok = a->ExplodeToPolyline(count, made);
    Check(ok, count, made, 6, true);
}

}  // namespace

namespace {

TEST_F(CurveExplode, ClassesAreRegisteredForTheReader) {
    RegisterCurveEntities();
    const int16_t types[] = {kEntArc, kEntCircle, kEntXLine, kEntEllipse, kEntSpiral, kEntArrow};
    const char16_t* names[] = {u"Arc", u"Circle", u"Xline", u"Ellipse", u"Spiral", u"Arrow"};
    for (int i = 0; i < 6; ++i) {
        // Types and names are parallel tables, so a new class needs an entry at the same index in
        // both. The created entity is deleted by the test.
        DrEntityCreator make = FindEntityClass(types[i]);
        ASSERT_NE(make, nullptr) << types[i];
        DrDbEntity* e = make(&block);
        EXPECT_EQ(e->GetType(), types[i]);
        EXPECT_EQ(std::u16string(e->GetTypeName()), names[i]);
        delete e;
    }
}

}  // namespace

#include "entities/shapes/ShapeEntityKit.h"
#include "geometry/GeAngle.h"

namespace {

TEST_F(CurveExplode, ClonesJoinTheShapeBeingAssembled) {
    DrDbArc* arc = AddArcTo(&block, {0, 0}, 2, 0, 1);
    DrDbBlock shapeOwner(&drawing, kBlockOrdinary);
    CWvList members;
    const int before = block.CountEntities();
    DrDbEntity* copy = arc->CloneInto(IntoShape(&block, &members, &shapeOwner));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetBlock(), &shapeOwner);
    EXPECT_TRUE(members.Contains(copy));
    EXPECT_EQ(block.CountEntities(), before);
    // The list has to let go of the copy before the copy is deleted.
    members.DetachAll();
    delete copy;
}

}  // namespace
