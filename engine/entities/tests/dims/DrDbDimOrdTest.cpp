// The ordinate dimension: datum, leader jog, text alignment, records, rows.
#include <cmath>

#include "DimTestSupport.h"
#include "database/props/DrPropRowDef.h"
#include "entities/dims/DrDbDimOrd.h"
#include "geometry/GeAngle.h"

// Checks an ordinate dimension, which measures one coordinate of a feature point and draws a
// leader from that point to its text. Dim builds a regenerated dimension with an empty event log,
// so a test sees only the events it causes itself, and Leader tessellates it and returns the
// leader's points. The tests move the feature, text or datum and then compare the leader,
// measurement and reported property ids. Record bytes are built by hand and read back. Geometry is
// checked after Regen, while alignment and measurement are read straight after the setters.
class DimOrdTest : public DimFixture {
protected:
    DrDbDimOrd* Dim(CGePoint feature, CGePoint text, bool x) {
        auto* d = AddDim<DrDbDimOrd>();
        block.SetEventsSuppressed(true);
        d->SetXAxis(x);
        d->SetDefPoint(feature);
        // The text point goes last because moving the feature carries aligned text along; set
        // earlier, the text could end up somewhere other than asked.
        d->SetTextPoint(text, -1.0);
        block.SetEventsSuppressed(false);
        d->Regen();
        reporter.log.clear();
        return d;
    }
    // The leader: the first part of more than one point.
    static std::vector<CGePoint> Leader(DrDbDimOrd* d) {
        CDispBuffer& b = TestBuffer();
        d->Tessellate(b);
        EXPECT_EQ(b.m_partSizes[0], 1u);
        return Part(b, 1);
    }
};

TEST_F(DimOrdTest, LeaderStraightAndJogged) {
    DrDbDimOrd* d = Dim({12.5, 40}, {12.5, 60}, true);
    EXPECT_DOUBLE_EQ(d->GetMeasurement(), 12.5);
    EXPECT_TRUE(d->IsTextAligned());
    DrDimTextLayout t;
    // Laid out turned by a quarter, so the box width runs along y and half of it, g, is the
    // distance from the text point to the box's lower edge.
    d->TessellateText(d->GetDisplayText(), d->GetTextPoint(), kGePi / 2, nullptr, 0.0, -1, t);
    const double g = t.boxWidth / 2;
    // Straight up from the offset to the lower edge of the (turned) box.
    std::vector<CGePoint> l = Leader(d);
    ASSERT_EQ(l.size(), 4u);
    EXPECT_NEAR(l[0].x, 12.5, 1e-12);
    EXPECT_NEAR(l[0].y, 40.625, 1e-12);
    EXPECT_NEAR(l[1].y, 40.625 + 5.0, 1e-12);
    EXPECT_NEAR(l[2].y, 60 - g - 2.5, 1e-12);
    EXPECT_NEAR(l[3].x, 12.5, 1e-12);
    // The end stops 0.001875 short of the box edge, while the point before it is 2.5 short.
    EXPECT_NEAR(l[3].y, 60 - g - 0.003 * 0.625, 1e-9);

    // Off to the side: the jog from above the feature to below the text.
    d->SetTextPoint({20, 60}, -1.0);
    // The text is now 7.5 from the feature's x, too far to snap. The measurement is still 12.5, so
    // the text and g stay valid below.
    EXPECT_FALSE(d->IsTextAligned());
    d->Regen();
    l = Leader(d);
    ASSERT_EQ(l.size(), 4u);
    EXPECT_NEAR(l[1].x, 12.5, 1e-12);
    EXPECT_NEAR(l[1].y, 45.625, 1e-12);
    EXPECT_NEAR(l[2].x, 20.0, 1e-12);
    EXPECT_NEAR(l[2].y, 60 - g - 2.5, 1e-12);

    // Text below the feature point: the leader runs down.
    d->SetTextPoint({20, 10}, -1.0);
    d->Regen();
    l = Leader(d);
    EXPECT_NEAR(l[0].y, 40 - 0.625, 1e-12);
    EXPECT_NEAR(l[2].y, 10 + g + 2.5, 1e-12);

    // Y datum with horizontal text: along x, the measurement is y.
    DrDbDimOrd* y = Dim({5, 7}, {30, 9}, false);
    EXPECT_DOUBLE_EQ(y->GetMeasurement(), 7.0);
    // Refills t for the text of this dimension, unturned, so half the width is now taken off along
    // x.
    y->TessellateText(y->GetDisplayText(), y->GetTextPoint(), 0.0, nullptr, 0.0, -1, t);
    l = Leader(y);
    ASSERT_EQ(l.size(), 4u);
    EXPECT_NEAR(l[0].x, 5.625, 1e-12);
    EXPECT_NEAR(l[1].x, 10.625, 1e-12);
    EXPECT_NEAR(l[1].y, 7.0, 1e-12);
    EXPECT_NEAR(l[2].x, 30 - t.boxWidth / 2 - 2.5, 1e-12);
    EXPECT_NEAR(l[2].y, 9.0, 1e-12);
}

TEST_F(DimOrdTest, TextAlignmentFollowsTheFeature) {
    DrPropValue pv;
    DrDbDimOrd* d = Dim({10, 0}, {30, 20}, true);
    d->SetTextPoint({11.2, 20}, -1.0);  // within 1.25 of the feature x
    EXPECT_TRUE(d->IsTextAligned());
    EXPECT_DOUBLE_EQ(d->GetTextPoint().x, 10.0);
    reporter.log.clear();
    d->SetDefPoint({15, 3});
    EXPECT_DOUBLE_EQ(d->GetTextPoint().x, 15.0);
    EXPECT_DOUBLE_EQ(d->GetTextPoint().y, 20.0);
    EXPECT_DOUBLE_EQ(d->GetMeasurement(), 15.0);
    // The feature goes from (10, 0) to (15, 3) and takes the text's x along. The text's y stays at
    // 20, so 6105 is not reported.
    EXPECT_EQ(reporter.Ids(), (std::vector<int32_t>{6102, 6103, 6104}));
    // 1.3 from the feature's x of 15, just past the 1.25 within which text snaps.
    d->SetTextPoint({16.3, 20}, -1.0);
    EXPECT_FALSE(d->IsTextAligned());

    // Switching the datum measures the other coordinate; only a real change
    // is reported.
    reporter.log.clear();
    d->SetXAxis(true);
    EXPECT_TRUE(reporter.log.empty());
    d->SetXAxis(false);
    EXPECT_DOUBLE_EQ(d->GetMeasurement(), 3.0);
    EXPECT_EQ(reporter.Ids(), (std::vector<int32_t>{6101}));
    pv.boolValue = true;
    EXPECT_EQ(d->SetPropValue(6101, AsPut(pv, kPropBool)), 1);
    EXPECT_TRUE(d->IsXAxis());
    ASSERT_TRUE(d->GetPropValue(6101, pv));
    EXPECT_TRUE(pv.boolValue);
}

TEST_F(DimOrdTest, RecordAndRows) {
    DrDbDimOrd* d = Dim({1, 2}, {3, 4}, true);
    Bytes want;
    // The class part holds the style id, the flags, the feature point, the text point and the
    // override. The flags value 2 goes with the x datum: the records below use it too and measure
    // 8, the feature's x.
    want.U64(style->m_id).I32(2).F64(1).F64(2).F64(3).F64(4).Str(u"");
    EXPECT_EQ(ClassBytes(*d), want.v);
    for (int32_t version : {53, 54}) {
        Bytes b = BaseRecord(version);
        b.U64(style->m_id).I32(2).F64(8).F64(9).F64(3).F64(4);
        // Version 53 has one more double before the override, read as the elevation; version 54
        // has none there, and the elevation stays 0.
        if (version < 54) b.F64(6.0);
        b.Str(u"x%%c");
        DrDbDimOrd r(&block, 0);
        ASSERT_TRUE(ReadBytes(r, b.v, version)) << version;
        EXPECT_DOUBLE_EQ(r.GetMeasurement(), 8.0);
        EXPECT_EQ(r.GetElevation(), version < 54 ? 6.0 : 0.0);
        EXPECT_EQ(r.GetTextOverride(), u"x\u2205");
        // Two bytes less leave the closing string incomplete, and the read must fail.
        b.v.resize(b.v.size() - 2);
        DrDbDimOrd cut(&block, 0);
        EXPECT_FALSE(ReadBytes(cut, b.v, version));
    }

    EXPECT_EQ(d->GetPropCount(), 9);
    // The loop starts at row 1, so the leading 0 is a filler that is never compared.
    const int ids[9] = {0, 6001, 6102, 6103, 6104, 6105, 5051, 6003, 6004};
    for (int row = 1; row < 9; ++row) {
        DrPropRowDef def;
        ASSERT_TRUE(d->GetPropRow(row, def));
        EXPECT_EQ(def.id, ids[row]);
    }
    EXPECT_TRUE(d->SetPropText(5051, u"4.5"));
    EXPECT_EQ(d->GetElevation(), 4.5);
    EXPECT_TRUE(d->SetPropText(6103, u"-2"));
    EXPECT_EQ(d->GetDefPoint().y, -2.0);
    DrGrip g;
    EXPECT_TRUE(d->GetGripPoint(1, g));
    EXPECT_FALSE(d->GetGripPoint(2, g));
    EXPECT_FALSE(d->MoveGrip(2, {0, 0}, 0));
    reporter.log.clear();
    d->Rotate(nullptr, kGePi / 2);
    // A quarter turn changes both coordinates of both points, which gives four reports and none
    // for the datum.
    EXPECT_EQ(reporter.Ids().size(), 4u);
    EXPECT_TRUE(d->IsXAxis());  // the datum stays the drawing's x axis
}
