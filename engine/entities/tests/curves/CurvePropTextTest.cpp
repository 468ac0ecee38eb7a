// Property texts of the curve entities: lengths, angles with the drawing's
// base and direction, yes/no values and the rows' refusals.
#include <cmath>
#include <string>

#include "CurveTestSupport.h"
#include "database/entity/DrEntityCreate.h"
#include "entities/curves/DrDbArc.h"
#include "entities/curves/DrDbArrow.h"
#include "entities/curves/DrDbCircle.h"
#include "entities/curves/DrDbEllipse.h"
#include "entities/curves/DrDbSpiral.h"
#include "entities/curves/DrDbXline.h"

namespace {

// Writes and reads properties of curve entities as text, by row id, and checks the stored value,
// the returned text and the row descriptions. Angle texts pass through the drawing's base and
// direction settings, so a test sets those before it touches an angle. A true result from
// SetPropText means that the row answered, not that the value was accepted; the stored value has
// to be checked separately.
class CurvePropText : public CurveFixture {
protected:
    std::u16string Text(DrDbEntity& e, int id) {
        char16_t out[64] = {};
        if (!e.GetPropText(id, out, 64)) return u"<none>";
        return out;
    }
};

TEST_F(CurvePropText, CircleTakesDiameterAndRefusesLengthsBelowTheLimit) {
    DrDbCircle* c = AddCircleTo(&block, {0, 0}, 1);
    EXPECT_TRUE(c->SetPropText(5205, u"10"));
    // Row 5205 takes a diameter: the text 10 is stored as radius 5.
    EXPECT_EQ(c->radius, 5);
    EXPECT_TRUE(c->SetPropText(5206, u"0"));  // refused, still answered
    EXPECT_EQ(c->radius, 5);
    EXPECT_EQ(Text(*c, 5204), u"5.0");
    EXPECT_EQ(Text(*c, 5208), u"<none>");
    EXPECT_FALSE(c->SetPropText(5208, u"1"));
}

TEST_F(CurvePropText, AnglesFollowBaseAndDirection) {
    drawing.Settings().angleBase = kGePi / 2;
    drawing.Settings().angleDirection = 1;  // clockwise
    DrDbArc* arc = AddArcTo(&block, {0, 0}, 1, 0, kGePi / 2);
    EXPECT_EQ(Text(*arc, 5235), u"90.0");  // base - value
    // Reading and writing use the same rule: 90 - 45 gives 45 degrees, stored as pi / 4.
    EXPECT_TRUE(arc->SetPropText(5235, u"45"));
    EXPECT_NEAR(arc->start, kGePi / 4, 1e-12);
    EXPECT_EQ(Text(*arc, 5250), u"0");
    EXPECT_TRUE(arc->SetPropText(5250, u"1"));
    EXPECT_TRUE(arc->sector);
    EXPECT_FALSE(arc->SetPropText(5237, u"10"));  // read-only row

    DrDbXline* x = AddXlineTo(&block, {0, 0}, 0, false);
    EXPECT_TRUE(x->SetPropText(5154, u"30"));
    // 90 - 30 leaves 60 degrees.
    EXPECT_NEAR(x->angle, kGePi / 2 - kGePi / 6, 1e-12);
    EXPECT_FALSE(x->SetPropText(5155, u"1"));
}

TEST_F(CurvePropText, ArrowTagRowStoresWithoutReport) {
    auto* a = static_cast<DrDbArrow*>(AddEntityToBlock(&block, DrDbArrow::Create(&block)));
    reporter.log.clear();
    EXPECT_TRUE(a->SetPropText(5810, u"-3"));
    EXPECT_EQ(a->GetTag(), 0);
    EXPECT_TRUE(a->SetPropText(5810, u"4"));
    EXPECT_EQ(a->GetTag(), 4);
    // The recorder drops reports of kind 't', so an empty log speaks only for the other kinds.
    EXPECT_TRUE(reporter.log.empty());
    EXPECT_EQ(Text(*a, 5810), u"4");
    EXPECT_TRUE(a->SetPropText(5807, u"0.9"));  // refused factor, still answered
    EXPECT_EQ(a->GetWidth(), DrDbArrow::kDefaultWidth);
}

TEST_F(CurvePropText, SpiralAndEllipseRows) {
    auto* s = static_cast<DrDbSpiral*>(AddEntityToBlock(&block, DrDbSpiral::Create(&block)));
    s->SetTurns(4);
    // This row is derived, radius divided by turns: 1 / 4 gives 0.25. It can be read but not set.
    EXPECT_EQ(Text(*s, 5831), u"0.25");
    EXPECT_FALSE(s->SetPropText(5831, u"1"));
    // A turn count of 101 is turned down with false, unlike the refused circle radius and arrow
    // width, which still answer true.
    EXPECT_FALSE(s->SetPropText(5827, u"101"));
    s->SetTurns(0);
    EXPECT_NE(Text(*s, 5831), u"<none>");  // radius divided by 0 still renders
    DrPropRowDef row;
    ASSERT_TRUE(s->GetPropRow(8, row));
    EXPECT_EQ(row.readOnly, 1);

    DrDbEllipse* e = AddEllipseTo(&block, {0, 0}, 2, 1, 0, 0, 0);
    ASSERT_TRUE(e->GetPropRow(16, row));
    EXPECT_EQ(row.readOnly, 1);  // no sector for a full ellipse
    // A sweep of 0 stands for the full ellipse. Giving it 90 degrees makes it an arc, which
    // unlocks the sector row.
    EXPECT_TRUE(e->SetPropText(5269, u"90"));
    ASSERT_TRUE(e->GetPropRow(16, row));
    EXPECT_EQ(row.readOnly, 0);
    EXPECT_EQ(Text(*e, 5266), u"0.5");
    EXPECT_FALSE(e->SetPropText(5276, u"3"));
}

}  // namespace

#include "base/CWvLangTable.h"
#include "database/props/DrPropRowDef.h"
#include "geometry/GeAngle.h"

namespace {

TEST_F(CurvePropText, RowsCarryLocalisedLabelsAndChoices) {
    // The labels must be in the table before the rows are asked for, as the rows take their texts
    // from it.
    LangTable().Add(u"PROP_ARC", u"Arc");
    LangTable().Add(u"PROP_SECTOR", u"Sector");
    LangTable().Add(u"PROP_NO", u"No");
    LangTable().Add(u"PROP_YES", u"Yes");
    LangTable().Add(u"PROP_ANGEND", u"End angle");
    DrDbArc* arc = AddArcTo(&block, {0, 0}, 1, 0, 1);
    EXPECT_EQ(arc->GetPropCount(), 15);
    DrPropRowDef row;
    ASSERT_TRUE(arc->GetPropRow(0, row));
    EXPECT_EQ(row.kind, DrPropRowDef::kHeading);
    EXPECT_EQ(std::u16string(row.label), u"Arc");
    ASSERT_TRUE(arc->GetPropRow(14, row));
    EXPECT_EQ(row.id, 5250);
    EXPECT_EQ(row.kind, DrPropRowDef::kChoice);
    EXPECT_EQ(std::u16string(row.label), u"Sector");
    EXPECT_EQ(std::u16string(row.choice[0]), u"No");
    EXPECT_EQ(std::u16string(row.choice[1]), u"Yes");
    ASSERT_TRUE(arc->GetPropRow(10, row));
    EXPECT_EQ(row.readOnly, 1);
    EXPECT_FALSE(arc->GetPropRow(15, row));
    // The table outlives this test, so its entries are removed again. The checks below look only
    // at row counts, not labels.
    LangTable().Clear();

    struct Case {
        DrDbEntity* e;
        int count;
    };
    const Case classes[] = {
        {AddCircleTo(&block, {0, 0}, 1), 7},
        {AddXlineTo(&block, {0, 0}, 0, false), 7},
        {AddEllipseTo(&block, {0, 0}, 2, 1, 0, 0, 0), 17},
        {AddEntityToBlock(&block, DrDbSpiral::Create(&block)), 11},
        {AddEntityToBlock(&block, DrDbArrow::Create(&block)), 11},
    };
    // Rows are numbered from 0, so count - 1 is the last one answered and count the first refused.
    for (const auto& c : classes) {
        EXPECT_EQ(c.e->GetPropCount(), c.count);
        EXPECT_TRUE(c.e->GetPropRow(c.count - 1, row));
        EXPECT_FALSE(c.e->GetPropRow(c.count, row));
    }
}

}  // namespace
