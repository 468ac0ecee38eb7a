// The aligned dimension: line from the definition points, text snapping,
// arrowhead fit, grips, records and rows.
#include <cmath>

#include "DimTestSupport.h"
#include "database/props/DrPropRowDef.h"
#include "entities/dims/DrDbDimAli.h"
#include "geometry/GeAngle.h"

namespace {

// Tests the aligned dimension through its drawn output, grips, transforms, record and property
// rows. The helpers here walk a display buffer part by part, keeping a running offset because the
// points of all parts lie in one array. The fixture builds a dimension from two definition points
// and a text point with events held back, regenerates it and clears the report log, so a test sees
// only the reports of its own changes. Segment matches depend on direction: the first point given
// must be the first point of the part.
bool HasSegment(const CDispBuffer& b, CGePoint a, CGePoint c, double tol = 1e-9) {
    int64_t first = 0;
    for (int64_t i = 0; i < b.m_partCount; first += int64_t(b.m_partSizes[i]), ++i) {
        if (b.m_partSizes[i] != 2 || b.m_partKinds[i] != 0) continue;
        const CGePoint& p = b.m_points[size_t(first)];
        const CGePoint& q = b.m_points[size_t(first + 1)];
        if (std::hypot(p.x - a.x, p.y - a.y) < tol && std::hypot(q.x - c.x, q.y - c.y) < tol) return true;
    }
    return false;
}

// Looks only at the start of two-point parts, for lines whose other end depends on the text size.
bool StartsAt(const CDispBuffer& b, CGePoint a) {
    int64_t first = 0;
    for (int64_t i = 0; i < b.m_partCount; first += int64_t(b.m_partSizes[i]), ++i) {
        const CGePoint& p = b.m_points[size_t(first)];
        if (b.m_partSizes[i] == 2 && std::hypot(p.x - a.x, p.y - a.y) < 1e-9) return true;
    }
    return false;
}

// The tips' neighbours of the filled arrowheads (kind 22), in order.
std::vector<std::vector<CGePoint>> Arrows(const CDispBuffer& b) {
    // Keeps the buffer's order, so index 0 is the first arrowhead drawn; the fit test relies on
    // that.
    std::vector<std::vector<CGePoint>> out;
    int64_t first = 0;
    for (int64_t i = 0; i < b.m_partCount; first += int64_t(b.m_partSizes[i]), ++i)
        if (b.m_partKinds[i] == kDimArrowFilledKind)
            out.emplace_back(b.m_points.get() + first, b.m_points.get() + first + int64_t(b.m_partSizes[i]));
    return out;
}

}  // namespace

class DimAliTest : public DimFixture {
protected:
    // Snap distance 0 keeps the text exactly where the test puts it. Regen runs after the last
    // setter, so the line ends and the text belong to the final points.
    DrDbDimAli* Dim(CGePoint a, CGePoint b, CGePoint t) {
        auto* d = AddDim<DrDbDimAli>();
        block.SetEventsSuppressed(true);
        d->SetDefPoint1(a);
        d->SetDefPoint2(b);
        d->SetTextPoint(t, 0.0, false);
        block.SetEventsSuppressed(false);
        d->Regen();
        reporter.log.clear();
        return d;
    }
};

TEST_F(DimAliTest, LineFromTheDefinitionPoints) {
    DrDbDimAli* d = Dim({0, 0}, {10, 0}, {5, 3});
    EXPECT_NEAR(d->GetLineStart().x, 0.0, 1e-12);
    EXPECT_NEAR(d->GetLineStart().y, 3.0, 1e-12);
    EXPECT_NEAR(d->GetLineEnd().x, 10.0, 1e-12);
    EXPECT_NEAR(d->GetLineEnd().y, 3.0, 1e-12);
    EXPECT_DOUBLE_EQ(d->GetMeasurement(), 10.0);
    EXPECT_EQ(d->GetDisplayText(), u"10");
    CDispBuffer& b = TestBuffer();
    d->Tessellate(b);
    // The extension line starts 0.625 from the definition point and runs 1.25 past the dimension
    // line at y 3, so it ends at 4.25.
    EXPECT_TRUE(HasSegment(b, {0, 0.625}, {0, 3 + 1.25}));
    EXPECT_TRUE(HasSegment(b, {10, 0.625}, {10, 3 + 1.25}));

    // Slanted: the true distance, the line parallel to the points.
    DrDbDimAli* s = Dim({0, 0}, {30, 40}, {-4, 53});
    // A 3-4-5 triangle times ten. The line's normal is (-0.8, 0.6), so the text point lies 4 * 0.8
    // + 53 * 0.6 = 35 off the line, which gives the shift (-28, 21).
    EXPECT_NEAR(s->GetMeasurement(), 50.0, 1e-9);
    EXPECT_NEAR(s->GetAngle(), std::atan2(40.0, 30.0), 1e-12);
    // The text point lies 35 off the points' line: (-28, 21) + (30, 40).
    EXPECT_NEAR(s->GetLineStart().x, -28.0, 1e-9);
    EXPECT_NEAR(s->GetLineStart().y, 21.0, 1e-9);
    EXPECT_NEAR(s->GetLineEnd().x, 2.0, 1e-9);
    EXPECT_NEAR(s->GetLineEnd().y, 61.0, 1e-9);

    // Vertical: the text turns with the line, or stays upright.
    DrDbDimAli* v = Dim({0, 0}, {0, 10}, {-5, 5});
    EXPECT_DOUBLE_EQ(v->GetAngle(), kGePi / 2);
    EXPECT_DOUBLE_EQ(v->GetLineAngle(), kGePi / 2);
    DrDimTextLayout t;
    v->TessellateText(v->GetDisplayText(), v->GetTextPoint(), v->GetAngle(), nullptr, 0.0, 1, t);
    EXPECT_NEAR(t.box[1].y - t.box[0].y, 0.0, 1e-9);  // the box's height runs along x
}

TEST_F(DimAliTest, ArrowFitLimit) {
    // Makes the text so small that the arrowheads alone decide the fit.
    style->SetTextHeight(0.0001);
    auto firstArrowX = [&](double length) {
        DrDbDimAli* d = Dim({0, 0}, {length, 0}, {length / 2, 10});
        CDispBuffer& b = TestBuffer();
        d->Tessellate(b);
        const auto arrows = Arrows(b);
        // The tip is at x 0, so the next point tells the side: 2.5 for an arrowhead inside, -2.5
        // for one outside. Without exactly two arrowheads the large value makes the check fail.
        return arrows.size() == 2 ? arrows[0][1].x : 1e9;
    };
    // (2.5 + 2.5) * 1.15 = 5.75.
    EXPECT_NEAR(firstArrowX(5.8), 2.5, 1e-9);
    EXPECT_NEAR(firstArrowX(5.7), -2.5, 1e-9);
    DrDbDimAli* d = Dim({0, 0}, {5.7, 0}, {2.85, 10});
    CDispBuffer& b = TestBuffer();
    d->Tessellate(b);
    // An outside arrowhead takes up x -2.5 to 0, and its tail line goes on from -5 to -2.5; the
    // other end mirrors this.
    EXPECT_TRUE(HasSegment(b, {-5, 10}, {-2.5, 10}, 1e-6));
    EXPECT_TRUE(StartsAt(b, {0, 10}));  // the line between the tips, cut at the text
    EXPECT_TRUE(HasSegment(b, {5.7 + 2.5, 10}, {5.7 + 5, 10}, 1e-6));

    // Arrowheads of kind none never go outside.
    style->SetFirstArrowKind(19);
    style->SetSecondArrowKind(19);
    // Even a length of 0.001, far too short for real arrowheads, keeps them inside.
    EXPECT_FALSE(d->ArrowsOutside(0.001, 1.15));
    // The style changed after the dimension was built, so it has to be regenerated before it is
    // drawn again.
    d->Regen();
    CDispBuffer& n = TestBuffer();
    d->Tessellate(n);
    EXPECT_TRUE(StartsAt(n, {0, 10}));  // no arrowhead: the line runs to the tip
    EXPECT_TRUE(Arrows(n).empty());
}

TEST_F(DimAliTest, LineRunsOnToTextBeyondTheExtensionLine) {
    DrDbDimAli* d = Dim({0, 0}, {100, 0}, {130, 20});
    DrDimTextLayout t;
    // Run only for the width of the text box, from which the expected end of the line is worked
    // out.
    d->TessellateText(d->GetDisplayText(), d->GetTextPoint(), 0.0, nullptr, 0.0, -1, t);
    // The line runs on from the end towards the text (its far edge with
    // aligned text, its middle with horizontal text) and stops where it
    // enters the box grown by 0.003 of the gap.
    const double left = 130 - t.boxWidth / 2 - 0.003 * 0.625;
    // All four mixes of placement and alignment must end the line at the same point.
    for (int placement : {1, 0}) {
        style->SetVerticalPlacement(placement);
        for (int horizontal : {0, 1}) {
            style->SetTextAlignment(horizontal);
            d->Regen();
            CDispBuffer& b = TestBuffer();
            d->Tessellate(b);
            EXPECT_TRUE(HasSegment(b, {100, 20}, {left, 20}, 1e-9)) << placement << horizontal;
            // Nothing starts again at the far side of the box: the line ends at the text and does
            // not pass through it.
            EXPECT_FALSE(StartsAt(b, {130 + t.boxWidth / 2 + 0.003 * 0.625, 20}));
        }
    }
}

TEST_F(DimAliTest, TextSnappingAndCentring) {
    DrDbDimAli* d = Dim({0, 0}, {100, 0}, {30, 20});
    // The middle is x 50 and the line still runs at y 20 from the former text point, so the new
    // point is 0.5 and 0.1 off and snaps to (50, 20). A distance of -1 still snaps, whereas 0 at
    // the end of this test does not.
    d->SetTextPoint({50.5, 20.1}, -1.0, false);
    EXPECT_TRUE(d->IsTextCentred());
    EXPECT_DOUBLE_EQ(d->GetTextPoint().x, 50.0);
    EXPECT_DOUBLE_EQ(d->GetTextPoint().y, 20.0);
    reporter.log.clear();
    // Centred text follows the new middle, 200 / 2 = 100. Only the two x coordinates that changed
    // are reported.
    d->SetDefPoint2({200, 0});
    EXPECT_TRUE(d->IsTextCentred());
    EXPECT_DOUBLE_EQ(d->GetTextPoint().x, 100.0);
    EXPECT_EQ(reporter.Ids(), (std::vector<int32_t>{6053, 6055}));
    // Farther than the snap distance from the line: as given.
    d->SetTextPoint({99, 30}, -1.0, false);
    EXPECT_FALSE(d->IsTextCentred());
    EXPECT_DOUBLE_EQ(d->GetTextPoint().y, 30.0);
    // Centre-only: the height stays, the position along the line snaps.
    d->SetTextPoint({101, 70}, -1.0, true);
    EXPECT_TRUE(d->IsTextCentred());
    EXPECT_DOUBLE_EQ(d->GetTextPoint().x, 100.0);
    EXPECT_DOUBLE_EQ(d->GetTextPoint().y, 70.0);
    // Exactly on the middle, but with snap distance 0 the text is not marked as centred.
    d->SetTextPoint({100, 70}, 0.0, false);
    EXPECT_FALSE(d->IsTextCentred());
}

TEST_F(DimAliTest, GripsMoveTheLineParallel) {
    DrDbDimAli* d = Dim({0, 0}, {10, 0}, {4, 3});
    DrGrip g;
    ASSERT_TRUE(d->GetGripPoint(3, g));
    EXPECT_NEAR(g.point.x, 0.0, 1e-12);
    EXPECT_NEAR(g.point.y, 3.0, 1e-12);
    ASSERT_TRUE(d->GetGripPoint(4, g));
    EXPECT_NEAR(g.point.x, 10.0, 1e-12);
    EXPECT_FALSE(d->GetGripPoint(5, g));
    // Grips 3 and 4 are the line's ends. Only the part of the move across the line counts: the
    // text goes from y 3 to 7 and keeps x 4, and the x 12 of the target has no effect.
    ASSERT_TRUE(d->MoveGrip(4, {12, 7}, 0));
    EXPECT_NEAR(d->GetTextPoint().x, 4.0, 1e-12);
    EXPECT_NEAR(d->GetTextPoint().y, 7.0, 1e-12);
    EXPECT_NEAR(d->GetLineEnd().y, 7.0, 1e-12);
    EXPECT_FALSE(d->MoveGrip(5, {0, 0}, 0));
    // Grip 1 is the second definition point; moving it to (0, 10) turns the dimension upright with
    // length 10.
    ASSERT_TRUE(d->MoveGrip(1, {0, 10}, 0));
    EXPECT_DOUBLE_EQ(d->GetAngle(), kGePi / 2);
    EXPECT_NEAR(d->GetMeasurement(), 10.0, 1e-12);
}

TEST_F(DimAliTest, TransformsReportCoordinates) {
    DrDbDimAli* d = Dim({0, 0}, {10, 0}, {5, 5});
    d->Move(1, 2);
    // The move changes both x and y, so each of the six point coordinates is reported once, in id
    // order; the zero move below reports nothing.
    EXPECT_EQ(reporter.Ids(), (std::vector<int32_t>{6051, 6052, 6053, 6054, 6055, 6056}));
    reporter.log.clear();
    d->Move(0, 0);
    EXPECT_TRUE(reporter.log.empty());
    d->Rotate(nullptr, kGePi / 2);
    EXPECT_NEAR(d->GetAngle(), kGePi / 2, 1e-12);
    EXPECT_NEAR(d->GetLineAngle(), kGePi / 2, 1e-12);
    d->Mirror(CGeLine{0, 0, 1, 0});
    // Mirroring at the x axis turns 90 degrees into -90, which is kept as 270.
    EXPECT_NEAR(d->GetAngle(), 1.5 * kGePi, 1e-9);
    d->Scale(nullptr, 2, 2);
    EXPECT_NEAR(d->GetMeasurement(), 20.0, 1e-9);
}

TEST_F(DimAliTest, RecordLayoutVersionsAndLimits) {
    DrDbDimAli* d = Dim({1, 2}, {3, 4}, {5, 6});
    d->SetTextOverride(u"A");
    Bytes want;
    want.U64(style->m_id).I32(0).F64(1).F64(2).F64(3).F64(4).F64(5).F64(6).Str(u"A");
    EXPECT_EQ(ClassBytes(*d), want.v);

    // Builds a record by hand. Versions before 54 carry one more double ahead of the override,
    // which is read as the elevation; leaving it out would shift the string that follows.
    auto record = [&](int32_t version, uint64_t styleId, size_t overrideLength) {
        Bytes b = BaseRecord(version);
        b.U64(styleId).I32(1).F64(0).F64(0).F64(0).F64(10).F64(5).F64(6);
        if (version < 54) b.F64(9.0);
        b.Str(std::u16string(overrideLength, u'o'));
        return b.v;
    };
    // The two versions on either side of the layout change, with the longest override the reader
    // takes, 251 characters.
    for (int32_t version : {53, 54}) {
        DrDbDimAli r(&block, 0);
        ASSERT_TRUE(ReadBytes(r, record(version, style->m_id, 251), version)) << version;
        EXPECT_EQ(r.GetElevation(), version < 54 ? 9.0 : 0.0);
        EXPECT_DOUBLE_EQ(r.GetAngle(), kGePi / 2);
        EXPECT_EQ(r.GetTextOverride().size(), 251u);
        EXPECT_TRUE(r.HasFlag(DrDbDim::kEntFlagDimension));
    }
    DrDbDimAli bad(&block, 0);
    // Two ways to fail: a style id the drawing lacks, and an override one character over the
    // limit.
    EXPECT_FALSE(ReadBytes(bad, record(54, 999, 0), 54));
    EXPECT_FALSE(ReadBytes(bad, record(54, style->m_id, 252), 54));

    // A long override is cut where the reader stops, so it reads back.
    d->SetTextOverride(std::u16string(400, u'x').c_str());
    DrDbDimAli back(&block, 0);
    ASSERT_TRUE(ReadBytes(back, RecordBytes(*d), 130));
    EXPECT_EQ(back.GetTextOverride(), d->GetTextOverride());

    auto* c = static_cast<DrDbDimAli*>(d->CloneInto(&block));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetDefPoint2().x, 3.0);
    EXPECT_EQ(c->GetMeasurement(), d->GetMeasurement());
    EXPECT_EQ(c->GetTextOverride(), d->GetTextOverride());
}

TEST_F(DimAliTest, PropertyRows) {
    DrDbDimAli* d = Dim({0, 0}, {10, 0}, {5, 5});
    EXPECT_EQ(d->GetPropCount(), 10);
    const int ids[10] = {0, 6001, 6051, 6052, 6053, 6054, 6055, 6056, 6003, 6004};
    // Starts at row 1; the first entry of the id list only fills the place of row 0.
    for (int row = 1; row < 10; ++row) {
        DrPropRowDef def;
        ASSERT_TRUE(d->GetPropRow(row, def));
        EXPECT_EQ(def.id, ids[row]);
        // Row 8, id 6003, is the read-only one, and setting it further down returns 0.
        EXPECT_EQ(def.readOnly, row == 8 ? 1 : 0);
    }
    DrPropRowDef def;
    EXPECT_FALSE(d->GetPropRow(10, def));
    EXPECT_TRUE(d->SetPropText(6053, u"20"));
    EXPECT_EQ(d->GetDefPoint2().x, 20.0);
    EXPECT_EQ(d->GetDefPoint2().y, 0.0);
    EXPECT_EQ(d->GetDefPoint1().x, 0.0);
    // The text was placed with snap distance 0 and is not centred, so it stays put and only the
    // changed coordinate is reported.
    EXPECT_EQ(reporter.Ids(), (std::vector<int32_t>{6053}));
    EXPECT_EQ(d->SetPropValue(6003, DrPropValue::Double(4.0)), 0);
    char16_t text[64];
    ASSERT_TRUE(d->GetPropText(6053, text, 64));
    // Only the leading digits are compared, so the test does not depend on how many decimals the
    // row shows.
    EXPECT_EQ(std::u16string(text).substr(0, 2), u"20");
}
