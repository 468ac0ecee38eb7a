/*
 * Tests the arc entity from its stored bytes to its editing operations: records of several
 * versions, setters, transforms, splitting, snapping, offsetting, grips and display points. An arc
 * is held as centre, radius, start angle and signed included angle, where a negative sign means
 * clockwise, and many checks are about keeping that sign. Most tests get their arc from NewArc,
 * which leaves it regenerated and the report log empty, so that what follows can be compared
 * exactly.
 */
#include <cmath>

#include "CurveTestSupport.h"
#include "database/props/DrPropValue.h"
#include "entities/curves/DrDbArc.h"
#include "geometry/GeAngle.h"

namespace {

class ArcTest : public CurveFixture {
protected:
    // Regenerates first and clears the log last: the arc then needs no regeneration, and the log
    // holds only what the test itself causes, not the report of adding the arc.
    DrDbArc* NewArc(double cx, double cy, double r, double s, double a) {
        DrDbArc* arc = AddArcTo(&block, {cx, cy}, r, s, a);
        arc->Regen();
        reporter.log.clear();
        return arc;
    }
};

TEST_F(ArcTest, DefaultsAndRecordBytes) {
    DrPropValue pv;
    DrDbArc arc(&block, 0);
    EXPECT_EQ(arc.GetType(), kEntArc);
    EXPECT_EQ(arc.radius, 1.0);
    EXPECT_EQ(arc.included, 1.0);
    EXPECT_FALSE(arc.HasFlag(kEntFlagClosed));
    arc.cx = 2;
    arc.cy = 3;
    arc.sector = true;
    Bytes want;
    // The order in the record is centre x, centre y, radius, start, included angle and the sector
    // byte.
    want.F64(2).F64(3).F64(1).F64(0).F64(1).U8(1);
    EXPECT_EQ(ClassBytes(arc), want.v);
    pv.doubleValue = 2.5;
    EXPECT_EQ(arc.SetPropValue(5240, AsPut(pv, kPropDouble)), 1);
    EXPECT_TRUE(arc.HasFlag(kEntFlagArcElevation));
    // A non-zero elevation sets the flag and appends two doubles, the start and end elevations.
    // Setting it back to 0 clears the flag again.
    want.F64(2.5).F64(0);
    EXPECT_EQ(ClassBytes(arc), want.v);
    pv.doubleValue = 0.0;
    arc.SetPropValue(5240, AsPut(pv, kPropDouble));
    EXPECT_FALSE(arc.HasFlag(kEntFlagArcElevation));

    // Round trip at the current version with elevations.
    arc.SetPropValue(5245, AsPut(pv, kPropDouble));
    pv.doubleValue = -1.5;
    arc.SetPropValue(5245, AsPut(pv, kPropDouble));
    auto all = WriteToMemory([&](CWvStream& s) { arc.WriteToStream(s); });
    DrDbArc back(&block, 0);
    CWvStream s;
    OpenForReading(s, all, 157);
    ASSERT_TRUE(back.ReadFromStream(s));
    EXPECT_EQ(back.cx, 2);
    EXPECT_TRUE(back.sector);
    // The sector field was written directly above, without its setter, so the closed flag seen
    // here was set by the read.
    EXPECT_TRUE(back.HasFlag(kEntFlagClosed));
    EXPECT_EQ(back.GetEndZ(), -1.5f);
}

TEST_F(ArcTest, OlderRecords) {
    {  // 38: no sector byte; 40: three legacy doubles first; below 54 an elevation.
        Bytes b = BaseRecord(38);
        b.F64(9).F64(9).F64(9).F64(1).F64(2).F64(4.5).F64(3).F64(7).F64(0.5);
        DrDbArc arc(&block, 0);
        ASSERT_TRUE(ReadBytes(arc, b, 38));
        EXPECT_EQ(arc.cx, 1);
        EXPECT_EQ(arc.cy, 2);
        EXPECT_EQ(arc.GetElevation(), 4.5);
        EXPECT_EQ(arc.radius, 3);
        // The stored start of 7 radians is more than a full turn and is reduced on reading to
        // about 0.717.
        EXPECT_NEAR(arc.start, 7 - 2 * kGePi, 1e-12);
        EXPECT_EQ(arc.included, 0.5);
        EXPECT_FALSE(arc.sector);
    }
    {  // A stored included angle of 0 keeps the arc's own.
        Bytes b = BaseRecord(120);
        b.F64(0).F64(0).F64(2).F64(0).F64(0).U8(1);
        DrDbArc arc(&block, 0);
        ASSERT_TRUE(ReadBytes(arc, b, 120));
        EXPECT_EQ(arc.included, 1.0);
        EXPECT_TRUE(arc.HasFlag(kEntFlagClosed));
    }
    {  // Cut short: the read fails.
        Bytes b = BaseRecord(120);
        // The record stops after the centre, before the radius.
        b.F64(0).F64(0);
        DrDbArc arc(&block, 0);
        EXPECT_FALSE(ReadBytes(arc, b, 120));
    }
}

TEST_F(ArcTest, SettersNormaliseAndReport) {
    DrDbArc* arc = NewArc(0, 0, 1, 0, 1);
    EXPECT_FALSE(arc->SetArcAngle(0.00005));
    EXPECT_TRUE(arc->SetArcAngle(-7));
    // Whole turns are taken off but the sign stays: -7 becomes about -0.717, still clockwise.
    EXPECT_NEAR(arc->included, -(7 - 2 * kGePi), 1e-12);
    EXPECT_TRUE(arc->SetStartAngle(-kGePi / 2));
    EXPECT_NEAR(arc->start, 3 * kGePi / 2, 1e-12);
    EXPECT_FALSE(arc->SetRadius(1e-7));
    EXPECT_FALSE(arc->SetCenterX(0));
    // Only the two accepted changes are in the log. The angle that is too small, the tiny radius
    // and the unchanged centre returned false and reported nothing.
    EXPECT_EQ(reporter.Ids(), (std::vector<int32_t>{5236, 5235}));
    EXPECT_NEAR(reporter.log[1].newValue, 3 * kGePi / 2, 1e-12);  // the reduced value is reported

    // An equal radius is stored but reports no change.
    reporter.log.clear();
    EXPECT_TRUE(arc->SetRadius(1.0));
    EXPECT_TRUE(reporter.log.empty());
    EXPECT_TRUE(arc->SetRadius(2.0));
    EXPECT_EQ(reporter.log, (std::vector<Report>{{'d', 5234, 1.0, 2.0, arc}}));
}

TEST_F(ArcTest, SectorFollowsClosedFlagAndPreviewsStaySilent) {
    DrDbArc* arc = NewArc(0, 0, 1, 0, 1);
    BeginPreview();
    EXPECT_TRUE(arc->SetSector(true));
    EXPECT_TRUE(arc->HasFlag(kEntFlagClosed));
    // Suppressed events also keep the arc from being marked for regeneration; NewArc had cleared
    // that mark.
    EXPECT_FALSE(arc->NeedsRegen());
    arc->SetCenterX(5);
    arc->Move(1, 1);
    EndPreview();
    EXPECT_TRUE(reporter.log.empty());
    EXPECT_TRUE(arc->SetSector(false));
    EXPECT_FALSE(arc->HasFlag(kEntFlagClosed));
    // The old value is 1 although switching the sector on was never reported: the preview did
    // change the arc.
    EXPECT_EQ(reporter.log, (std::vector<Report>{{'b', 5250, 1, 0, arc}}));
    EXPECT_TRUE(arc->NeedsRegen());
}

TEST_F(ArcTest, MirrorScaleRotateKeepTheSense) {
    struct Case {
        const char* name;
        void (*apply)(DrDbArc&);
        double start, included, radius;
    };
    // The source runs from 0 to 90 degrees. Mirrored in the y axis it starts at 180 and sweeps
    // -90, so it still ends at (0, 1). Two negative factors cancel and keep the sense. With
    // unequal factors 2 and 3 the radius follows the first, and a factor of 0 leaves the arc as it
    // was.
    const Case cases[] = {
        {"mirror y axis", [](DrDbArc& a) { a.Mirror(CGeLine{0, 0, 0, 1}); }, kGePi, -kGePi / 2, 1},
        {"scale -1,1", [](DrDbArc& a) { a.Scale(nullptr, -1, 1); }, kGePi, -kGePi / 2, 1},
        {"scale -1,-1", [](DrDbArc& a) { a.Scale(nullptr, -1, -1); }, kGePi, kGePi / 2, 1},
        {"scale 2,3", [](DrDbArc& a) { a.Scale(nullptr, 2, 3); }, 0, kGePi / 2, 2},
        {"scale 0,3", [](DrDbArc& a) { a.Scale(nullptr, 0, 3); }, 0, kGePi / 2, 1},
        {"rotate", [](DrDbArc& a) { a.Rotate(nullptr, kGePi / 2); }, kGePi / 2, kGePi / 2, 1},
    };
    for (const Case& c : cases) {
        DrDbArc* arc = NewArc(0, 0, 1, 0, kGePi / 2);
        c.apply(*arc);
        EXPECT_NEAR(NormalizeAngle(arc->start), c.start, 1e-9) << c.name;
        EXPECT_NEAR(arc->included, c.included, 1e-9) << c.name;
        EXPECT_NEAR(arc->radius, c.radius, 1e-12) << c.name;
    }
    // A mirror reports start and included angle in their fixed order.
    DrDbArc* arc = NewArc(0, 0, 1, 0, kGePi / 2);
    arc->Mirror(CGeLine{0, 0, 0, 1});
    // The axis passes through the centre, so centre and radius do not change and are not reported.
    EXPECT_EQ(reporter.Ids(), (std::vector<int32_t>{5235, 5236}));
}

TEST_F(ArcTest, SplitIntoEqualPieces) {
    DrDbArc* arc = NewArc(1, 1, 2, kGePi / 4, -kGePi);
    int count = -1;
    DrDbEntity* first = nullptr;
    // 1001 pieces are refused, and the count is set to 0 rather than left at -1.
    EXPECT_FALSE(arc->Split(1001, count, first));
    EXPECT_EQ(count, 0);
    ASSERT_TRUE(arc->Split(3, count, first));
    ASSERT_EQ(count, 3);
    auto* p = static_cast<DrDbArc*>(first);
    EXPECT_NEAR(p->start, kGePi / 4, 1e-9);
    double expectStart = kGePi / 4;
    // The pieces are neighbours in the block, in sweep order. Cutting -180 degrees from 45 into
    // three gives starts at 45, -15 and -75. Cosines are compared because a start may be stored a
    // full turn away.
    for (int i = 0; i < 3; ++i, p = static_cast<DrDbArc*>(p->Next())) {
        ASSERT_NE(p, nullptr);
        EXPECT_NEAR(p->included, -kGePi / 3, 1e-9);
        EXPECT_NEAR(p->radius, 2, 1e-9);
        EXPECT_NEAR(std::cos(p->start), std::cos(expectStart), 1e-9);
        EXPECT_FALSE(p->sector);
        EXPECT_NE(p->GetId(), 0u);
        expectStart -= kGePi / 3;
    }
    EXPECT_EQ(reporter.log.size(), 3u);  // each piece reported once as added
    EXPECT_EQ(arc->included, -kGePi);      // the source stays
}

TEST_F(ArcTest, SnapsWithinTheSweep) {
    DrDbArc* arc = NewArc(0, 0, 1, 0, kGePi / 2);
    DrSnapRequest q;
    q.modes = kSnapQuadrant;
    q.cursor = {0, 1.2};
    ASSERT_TRUE(arc->GetSnap(q));  // (0, 1) lies at the sweep's end: only (1, 0) is offered
    EXPECT_NEAR(q.resultPoint.x, 1, 1e-12);
    EXPECT_NEAR(q.resultPoint.y, 0, 1e-12);

    DrSnapRequest n;
    n.modes = kSnapNearest;
    n.cursor = {-3, -3};
    n.aperture = 0.5;
    // The direction to (-3, -3) is 225 degrees, outside the sweep of 0 to 90. The cursor at (2, 2)
    // is about 1.83 from the arc, more than the aperture, yet it is answered with the point at 45
    // degrees.
    EXPECT_FALSE(arc->GetSnap(n));
    n.cursor = {2, 2};
    ASSERT_TRUE(arc->GetSnap(n));
    EXPECT_NEAR(n.resultPoint.x, std::sqrt(0.5), 1e-12);

    // This is the right half, from 270 degrees through 0 to 90. Tangents from (2, 0) touch the
    // unit circle where the cosine is 1/2, at (0.5, 0.866) and (0.5, -0.866); the cursor chooses
    // between them.
    DrDbArc* half = NewArc(0, 0, 1, 3 * kGePi / 2, kGePi);
    DrSnapRequest t;
    t.modes = kSnapTangent;
    t.hasBase = true;
    t.base = {2, 0};
    t.cursor = {0.5, 0.9};
    ASSERT_TRUE(half->GetSnap(t));
    EXPECT_EQ(t.resultMode, kSnapTangent);
    EXPECT_NEAR(t.resultPoint.x, 0.5, 1e-3);
    EXPECT_NEAR(t.resultPoint.y, 0.866, 1e-3);
    t.cursor = {0.5, -0.9};
    ASSERT_TRUE(half->GetSnap(t));
    EXPECT_NEAR(t.resultPoint.y, -0.866, 1e-3);
}

TEST_F(ArcTest, OffsetsThatFailAndSucceed) {
    DrDbArc* arc = NewArc(0, 0, 3, 0, 1);
    arc->SetSector(true);
    int count = 0;
    DrDbEntity* made = nullptr;
    // An offset of -3 would shrink radius 3 to 0.
    EXPECT_FALSE(arc->Offset(-3, count, made));
    EXPECT_EQ(made, nullptr);
    drawing.SetReadOnly(true);
    EXPECT_FALSE(arc->Offset(1, count, made));
    drawing.SetReadOnly(false);
    layer->SetFlags(0x2);
    arc->SetLayer(layer);
    EXPECT_FALSE(arc->Offset(1, count, made));
    layer->SetFlags(0);
    ASSERT_TRUE(arc->Offset(1, count, made));
    auto* o = static_cast<DrDbArc*>(made);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(o->radius, 4);
    // The new arc takes over the layer but not the sector setting.
    EXPECT_FALSE(o->sector);
    EXPECT_EQ(o->GetLayer(), layer);
}

TEST_F(ArcTest, GripsAndTessellation) {
    DrDbArc* arc = NewArc(0, 0, 1, 0, kGePi / 2);
    DrGrip g;
    ASSERT_TRUE(arc->GetGripPoint(7, g));
    EXPECT_EQ(g.kind, 6);
    EXPECT_EQ(g.value, 1);
    EXPECT_FALSE(arc->GetGripPoint(8, g));
    EXPECT_TRUE(arc->MoveGrip(6, {-1, 0}, 0));  // the end to 180 degrees
    EXPECT_NEAR(arc->included, kGePi, 1e-12);
    EXPECT_TRUE(arc->MoveGrip(7, {0, 3}, 0));
    EXPECT_EQ(arc->radius, 3);
    // After the two moves above the arc runs from (3, 0) to (-3, 0), so (2, 0) is in line with
    // both ends and no circle passes through the three.
    EXPECT_FALSE(arc->MoveGrip(1, {2, 0}, 0));  // three collinear points

    CDispBuffer& b = TestBuffer();
    b.m_curveResolution = 64;
    arc->Tessellate(b);
    ASSERT_EQ(b.m_partCount, 1);
    EXPECT_EQ(b.m_partKinds[0], 0);
    // The count is copied because TestBuffer returns the same buffer each time and resets it, so b
    // and b2 are one object.
    const int64_t n = b.m_pointCount;
    EXPECT_NEAR(b.m_points[size_t(n - 1)].x, -3, 1e-12);
    arc->SetSector(true);
    arc->SetFlag(kEntFlagFilled, true);
    arc->SetWidthRaw(0);
    CDispBuffer& b2 = TestBuffer();
    b2.m_curveResolution = 64;
    arc->Tessellate(b2);
    EXPECT_EQ(b2.m_partKinds[0], 7);
    EXPECT_EQ(b2.m_pointCount, n + 1);  // the centre closes the sector
}

}  // namespace

namespace {

TEST_F(ArcTest, DefiningAndEndMovingOperations) {
    DrDbArc* arc = NewArc(0, 0, 1, 0, kGePi / 2);
    ASSERT_TRUE(arc->SetByCenterStartEnd({0, 0}, {2, 0}, {0, 2}, true));
    EXPECT_EQ(arc->radius, 2);
    // Clockwise from (2, 0) to (0, 2) is the long way round, 270 degrees.
    EXPECT_NEAR(arc->included, -3 * kGePi / 2, 1e-12);
    EXPECT_FALSE(arc->SetBy3Points({0, 0}, {1, 1}, {2, 2}));

    arc = NewArc(0, 0, 1, 0, kGePi / 2);
    arc->MoveClosestEnd({0, -2});  // nearer the start (1, 0): the start moves
    EXPECT_EQ(arc->radius, 2);
    EXPECT_NEAR(arc->start, 3 * kGePi / 2, 1e-12);
    // The end stays at 90 degrees, so the sweep from 270 becomes 180. The radius becomes the
    // distance of the given point from the centre.
    EXPECT_NEAR(arc->included, kGePi, 1e-12);
    EXPECT_EQ(reporter.Ids(), (std::vector<int32_t>{5234, 5235, 5236}));

    arc = NewArc(0, 0, 1, 0, -kGePi / 2);  // clockwise to (0, -1)
    arc->MoveClosestEnd({-1, 0.1});      // nearer the end: it moves to the far side, sense kept
    EXPECT_NEAR(arc->start, 0, 1e-12);
    // The point lies at about 174 degrees. Reached clockwise from 0 that is about -186, just past
    // a half turn.
    EXPECT_LT(arc->included, -kGePi);
    const double before = arc->included;
    arc->MoveClosestEnd({0, 0});  // the centre has no direction: no sweep, nothing happens
    EXPECT_EQ(arc->included, before);
}

}  // namespace
