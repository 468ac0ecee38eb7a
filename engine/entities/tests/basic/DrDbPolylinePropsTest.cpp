// Polyline property rows per fit kind, texts of the polyline, its current
// vertex and segment, values through the shared slots, and the segment arcs
// of a vertex.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "BasicTestSupport.h"
#include "database/props/DrPropRowDef.h"
#include "database/props/DrPropValue.h"
#include "entities/basic/DrDbPolyline.h"
#include "geometry/GeAngle.h"

namespace {


// Checks the property side of a polyline: rows listed per kind, texts read and written by property
// id, and typed values passed in a DrPropValue. NewPline puts a regenerated polyline into the
// fixture's block; the tests then edit it by id and read the effect back from its vertices.
// Property 1 picks the current vertex, and the segment and vertex texts act on that choice, so it
// is set before them. The vertex tests skip the current vertex and call DrVertex directly.
struct PolylinePropsTest : public BasicFixture {
    DrDbPolyline* NewPline(std::initializer_list<CGePoint> pts, bool closed = false, int kind = 0) {
        auto* pl = static_cast<DrDbPolyline*>(block.AddEntity(new DrDbPolyline(&block, 0)));
        pl->SetFitType(kind);
        for (const CGePoint& p : pts) pl->AddVertex(p, 0, 0, 0);
        pl->SetClosed(closed);
        pl->Regen();
        return pl;
    }
    std::u16string Text(DrDbPolyline& pl, int id) {
        char16_t buf[128];
        EXPECT_TRUE(pl.GetPropText(id, buf, 128)) << id;
        return buf;
    }
};

TEST_F(PolylinePropsTest, RowCountsAndTablesPerKind) {
    struct Case { int kind; int count; int lastId; };
    // The last id pins the end of a table as well as its length: for kind 0, row 26 has to be id
    // 10013 and row 27 has to be refused.
    const Case cases[] = {{0, 27, 10013}, {5, 13, 10002}, {6, 13, 10002}, {7, 14, 10008},
                          {99, 18, 10002}, {101, 16, 21}, {102, 14, 10006}};
    for (const Case& c : cases) {
        DrDbPolyline* pl = NewPline({{0, 0}, {1, 0}, {1, 1}}, false, c.kind);
        EXPECT_EQ(pl->GetPropCount(), c.count) << c.kind;
        DrPropRowDef row;
        ASSERT_TRUE(pl->GetPropRow(c.count - 1, row)) << c.kind;
        EXPECT_EQ(row.id, c.lastId) << c.kind;
        row.Init();
        EXPECT_FALSE(pl->GetPropRow(c.count, row)) << c.kind;
    }
    DrDbPolyline* pl = NewPline({{0, 0}, {1, 0}});
    DrPropRowDef fit;
    ASSERT_TRUE(pl->GetPropRow(1, fit));
    EXPECT_EQ(fit.id, 5301);
    EXPECT_EQ(fit.itemCount, 7);
    EXPECT_EQ(fit.flag2, 1);

    DrDbPolyline* spline = NewPline({{0, 0}, {1, 1}, {2, 0}}, false, kPlineFitSpline);
    DrPropRowDef angle;
    ASSERT_TRUE(spline->GetPropRow(9, angle));
    EXPECT_EQ(angle.id, 5317);
    EXPECT_EQ(angle.disabled, 1);
    // The buffer starts with an x so that an empty text proves a terminator was written. The read
    // succeeds with an empty text, while writing the same property is refused.
    char16_t buf[16] = {u'x'};
    EXPECT_TRUE(spline->GetPropText(5313, buf, 16));
    EXPECT_EQ(buf[0], 0);
    EXPECT_FALSE(spline->SetPropText(5313, u"20"));
}

TEST_F(PolylinePropsTest, CurrentVertexAndSegmentTexts) {
    // The vertex added last is the current one, index 4 of five. The polyline is open, so no
    // segment starts there.
    DrDbPolyline* pl = NewPline({{0, 0}, {4, 0}, {4, 3}, {0, 3}, {1, 1}});
    EXPECT_EQ(Text(*pl, 1), u"4");
    EXPECT_EQ(Text(*pl, 11), u"No segment");
    // An index outside 0 to 4 is accepted as a call but leaves the current vertex where it was.
    for (const char16_t* bad : {u"5", u"-1"}) {
        EXPECT_TRUE(pl->SetPropText(1, bad));
        EXPECT_EQ(Text(*pl, 1), u"4");
    }
    EXPECT_TRUE(pl->SetPropText(1, u"0"));
    EXPECT_EQ(Text(*pl, 11), u"0 - 1");
    EXPECT_EQ(Text(*pl, 10017), u"4.0");
    EXPECT_EQ(Text(*pl, 10016), u"0.0");
    // The segment runs from (0,0) to (4,0); a new length of 8 keeps its start and moves vertex 1
    // to x = 8.
    EXPECT_TRUE(pl->SetPropText(10017, u"8"));
    EXPECT_EQ(pl->GetVertex(1)->x, 8.0);
    EXPECT_TRUE(pl->SetPropText(10014, u"-2"));
    EXPECT_EQ(pl->GetVertex(1)->x, -2.0);
    EXPECT_TRUE(pl->SetPropText(10002, u"0.5"));
    EXPECT_EQ(pl->GetFirstVertex()->y, 0.5);

    DrDbPolyline* sq = NewPline({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, true);
    // On a closed polyline the last vertex has a segment too, which wraps round to vertex 0.
    EXPECT_EQ(Text(*sq, 11), u"3 - 0");

    sq->SetConstantWidth(1);
    EXPECT_EQ(Text(*sq, 5305), u"1.0");
    // Changing one vertex's width makes the widths differ, and the shared property then reads as a
    // star. The elevation does the same below until one value is written for the whole polyline.
    sq->SetPropText(1, u"1");
    EXPECT_TRUE(sq->SetPropText(10012, u"2"));
    EXPECT_EQ(Text(*sq, 5305), u"*");
    sq->GetFirstVertex()->z = 3;
    EXPECT_EQ(Text(*sq, 5310), u"*");
    EXPECT_TRUE(sq->SetPropText(5310, u"2"));
    EXPECT_EQ(Text(*sq, 5310), u"2.0");
}

TEST_F(PolylinePropsTest, SegmentArcs) {
    DrDbPolyline* pl = NewPline({{0, 0}, {4, 0}});
    DrVertex* v = pl->GetFirstVertex();
    v->arc = -0.2;
    // A height of 1 over half the chord, 2, gives 0.5. The sign comes from the arc value already
    // there, so the segment keeps bulging to the same side.
    ASSERT_TRUE(v->SetSegArcHeight(1));
    EXPECT_DOUBLE_EQ(v->arc, -0.5);
    v->arc = 1.0;  // half circle over a chord of 4
    EXPECT_NEAR(v->GetSegArcRadius(), 2.0, 1e-12);
    EXPECT_NEAR(v->GetSegArcLength(), 2 * kGePi, 1e-12);
    EXPECT_NEAR(v->GetSegArcAngle(), kGePi, 1e-12);
    EXPECT_FALSE(v->SetSegArcRadius(1.0));  // no arc of radius 1 spans 4
    EXPECT_EQ(v->arc, 1.0);
    // The arc value is the tangent of a quarter of the swept angle: a quarter turn gives tan(pi /
    // 8), about 0.414.
    ASSERT_TRUE(v->SetSegArcAngle(kGePi / 2));
    EXPECT_NEAR(v->arc, std::tan(kGePi / 8), 1e-12);
    // An angle of 7.0 exceeds a full turn of about 6.283. Unlike the refused radius, this failure
    // also straightens the segment.
    EXPECT_FALSE(v->SetSegArcAngle(7.0));
    EXPECT_EQ(v->arc, 0.0);
    EXPECT_EQ(pl->GetLastVertex()->GetSegmentEnd(), nullptr);
    EXPECT_EQ(pl->GetLastVertex()->GetIndex(), 1);
}

TEST_F(PolylinePropsTest, VertexHandleProperties) {
    DrPropValue pv;
    DrDbPolyline* pl = NewPline({{0, 0}, {4, 0}, {4, 3}}, true);
    DrPropValue& slots = pv;
    DrVertex* last = pl->GetLastVertex();
    ASSERT_TRUE(last->GetProp(10011, pv));
    EXPECT_TRUE(slots.boolValue);  // no next vertex, though its segment runs on to the first
    // The closing segment from (4,3) back to (0,0) has length 5.
    ASSERT_TRUE(last->GetProp(10017, pv));
    EXPECT_DOUBLE_EQ(slots.doubleValue, 5.0);
    ASSERT_TRUE(last->GetProp(10009, pv));
    EXPECT_EQ(slots.intValue, 2);
    slots.doubleValue = 10;
    ASSERT_TRUE(pl->GetFirstVertex()->SetProp(10017, AsPut(pv, kPropDouble)));
    EXPECT_DOUBLE_EQ(pl->GetVertex(1)->x, 10.0);
    // A zero length is refused.
    slots.doubleValue = 0;
    EXPECT_FALSE(pl->GetFirstVertex()->SetProp(10017, AsPut(pv, kPropDouble)));
    EXPECT_FALSE(pl->GetFirstVertex()->GetProp(10099, pv));
    EXPECT_TRUE(DrVertex::IsVertex(last));
    EXPECT_FALSE(DrVertex::IsVertex(pl));
}

TEST_F(PolylinePropsTest, RoundCornerTangentAndBisector) {
    DrDbPolyline* pl = NewPline({{0, 0}, {10, 0}, {10, 10}}, false, kPlineFitRound);
    pl->SetPropText(1, u"1");
    // For this kind the vertex's arc field holds the corner radius, not a bulge.
    EXPECT_TRUE(pl->SetPropText(10007, u"2"));
    EXPECT_EQ(Text(*pl, 20), u"2.0");  // a right angle: tangent = radius
    // The distance from the corner to the arc is r * (sqrt(2) - 1) at a right angle, so 0.8284 for
    // radius 2.
    EXPECT_EQ(Text(*pl, 21), u"0.8284");
    EXPECT_TRUE(pl->SetPropText(20, u"3"));
    EXPECT_NEAR(pl->GetVertex(1)->arc, 3.0, 1e-9);
}

TEST_F(PolylinePropsTest, ValuesThroughTheSlots) {
    DrPropValue pv;
    DrDbPolyline* pl = NewPline({{0, 0}, {0, 10}, {10, 10}, {10, 0}}, true);
    DrPropValue& slots = pv;
    ASSERT_TRUE(pl->GetPropValue(5307, pv));
    EXPECT_DOUBLE_EQ(slots.doubleValue, 100.0);
    ASSERT_TRUE(pl->GetPropValue(5308, pv));
    EXPECT_TRUE(slots.boolValue);
    ASSERT_TRUE(pl->GetPropValue(5309, pv));
    EXPECT_FALSE(slots.boolValue);
    slots.intValue = 99;
    // SetPropValue answers 1 for a value it took and 0 for one it refused, as for 5303 below. The
    // number 99 is the fit spline's kind.
    EXPECT_EQ(pl->SetPropValue(5301, AsPut(pv, kPropInt)), 1);
    EXPECT_EQ(pl->GetFitKind(), kPlineFitSpline);
    slots.boolValue = true;
    EXPECT_EQ(pl->SetPropValue(5325, AsPut(pv, kPropBool)), 1);
    EXPECT_TRUE(pl->IsMask());
    slots.doubleValue = 1.5;
    EXPECT_EQ(pl->SetPropValue(5305, AsPut(pv, kPropDouble)), 1);
    EXPECT_EQ(pl->GetConstantWidth(), 1.5);
    EXPECT_EQ(pl->SetPropValue(5303, AsPut(pv, kPropInt)), 0);
    EXPECT_FALSE(pl->GetPropValue(5399, pv));
}

}  // namespace
