// The dimension base through the linear dimension: texts, layout, the line
// ends, arrowheads inside and outside, records and copies.
#include <cmath>

#include "DimTestSupport.h"
#include "database/props/DrPropRowDef.h"
#include "entities/dims/DrDbDimLin.h"
#include "geometry/GeAngle.h"

namespace {

// Points of the parts of kind 0 with two points (the dimension line pieces
// and extension lines).
std::vector<std::pair<CGePoint, CGePoint>> Segments(const CDispBuffer& b) {
    std::vector<std::pair<CGePoint, CGePoint>> out;
    int64_t first = 0;
    for (int64_t i = 0; i < b.m_partCount; ++i) {
        if (b.m_partSizes[i] == 2 && b.m_partKinds[i] == 0)
            out.push_back({b.m_points[size_t(first)], b.m_points[size_t(first + 1)]});
        // The offset moves on for each part, also for those not collected, because the points of
        // all parts lie one after another in a single array.
        first += int64_t(b.m_partSizes[i]);
    }
    return out;
}

// The direction counts: a segment drawn from c to a does not match. The expected points therefore
// also fix the order in which the pieces are drawn.
bool HasSegment(const CDispBuffer& b, CGePoint a, CGePoint c, double tol = 1e-9) {
    for (const auto& s : Segments(b)) {
        if (std::hypot(s.first.x - a.x, s.first.y - a.y) < tol && std::hypot(s.second.x - c.x, s.second.y - c.y) < tol)
            return true;
    }
    return false;
}

}  // namespace

// The builder sets up a dimension with events suppressed and then runs Regen. It does not clear
// the reporter's log, so a test that checks reports clears it first.
class DimLinTest : public DimFixture {
protected:
    DrDbDimLin* Dim(CGePoint a, CGePoint b, double angle, CGePoint t) {
        auto* d = AddDim<DrDbDimLin>();
        BeginPreview();
        d->SetDefPoint1(a);
        d->SetDefPoint2(b);
        d->SetAngle(angle);
        // A snap distance of 0 keeps the text where the test puts it, and false means the distance
        // is not measured along the line only.
        d->SetTextPoint(t, 0.0, false);
        EndPreview();
        d->Regen();
        return d;
    }
    void BeginPreview() { block.SetEventsSuppressed(true); }
    void EndPreview() { block.SetEventsSuppressed(false); }
};

TEST_F(DimLinTest, LineEndsAndMeasurement) {
    // The line runs through the text point at the given angle, here y = 80, and both definition
    // points are projected onto it. The height difference of 50 therefore does not enter the
    // measurement of 100.
    DrDbDimLin* d = Dim({0, 0}, {100, 50}, 0.0, {50, 80});
    EXPECT_NEAR(d->GetLineStart().x, 0.0, 1e-9);
    EXPECT_NEAR(d->GetLineStart().y, 80.0, 1e-9);
    EXPECT_NEAR(d->GetLineEnd().x, 100.0, 1e-9);
    EXPECT_NEAR(d->GetLineEnd().y, 80.0, 1e-9);
    EXPECT_DOUBLE_EQ(d->GetMeasurement(), 100.0);
    EXPECT_EQ(d->GetDisplayText(), u"100");  // precision 2, zeros suppressed

    // The same points at a right angle: the line stands at x = 120 and measures only the
    // difference in y.
    DrDbDimLin* v = Dim({0, 0}, {100, 50}, kGePi / 2, {120, 25});
    EXPECT_NEAR(v->GetLineStart().x, 120.0, 1e-9);
    EXPECT_NEAR(v->GetLineStart().y, 0.0, 1e-9);
    EXPECT_NEAR(v->GetLineEnd().y, 50.0, 1e-9);
    EXPECT_NEAR(v->GetMeasurement(), 50.0, 1e-9);
}

TEST_F(DimLinTest, DisplayTextRule) {
    auto* d = AddDim<DrDbDimLin>();
    // Both definition points of a new dimension coincide, and without a length the text is a star.
    EXPECT_EQ(d->GetDisplayText(), u"*");
    style->SetTextTemplate(u"L=<> m");
    style->SetLinearPrecision(0);
    BeginPreview();
    d->SetDefPoint2({3, 0});
    EndPreview();
    d->Regen();
    EXPECT_EQ(d->GetDisplayText(), u"L=3 m");

    style->SetLinearPrecision(2);
    style->SetLinearFlags(0);
    // An override replaces the whole style template, and its <> is filled with the measurement
    // alone, not with the template's text.
    d->SetTextOverride(u"R<> mm");
    d->SetDefPoint2({12.5, 0});
    // With the flags at 0 the trailing zero stays, and the decimal sign is a comma.
    EXPECT_EQ(d->GetDisplayText(), u"R12,50 mm");

    // An empty override hands the text back to the template, and with an empty template only the
    // number is left.
    d->SetTextOverride(u"");
    style->SetTextTemplate(u"");
    style->SetRounding(0.5);
    style->SetLinearPrecision(1);
    d->SetDefPoint2({12.26, 0});
    // Rounding goes to the nearest step of 0.5: 12.26 is 24.52 steps, so 25 steps or 12,5; 12.24
    // is 24.48 steps, so 24 steps or 12,0.
    EXPECT_EQ(d->GetDisplayText(), u"12,5");
    d->SetDefPoint2({12.24, 0});
    EXPECT_EQ(d->GetDisplayText(), u"12,0");
    style->SetMeasurementScale(0.5);
    // A changed style reaches the text through Regen, while SetDefPoint2 above renews it by
    // itself. The scale comes before the rounding: 12.24 * 0.5 = 6.12, then 6,0.
    d->Regen();
    EXPECT_EQ(d->GetDisplayText(), u"6,0");
}

TEST_F(DimLinTest, OverrideConversionAndLimit) {
    auto* d = AddDim<DrDbDimLin>();
    // Only two percent signs followed by c in either case are converted. In the last entry the
    // first sign is kept as text and the scan finds the code one place later.
    const struct { const char16_t* in; const char16_t* out; } cases[] = {
        {u"%%c25", u"\u220525"}, {u"%%C25", u"\u220525"}, {u"%c25", u"%c25"}, {u"%%x25", u"%%x25"},
        {u"%%%c", u"%\u2205"},
    };
    for (const auto& c : cases) {
        d->SetTextOverride(c.in);
        EXPECT_EQ(d->GetTextOverride(), std::u16string(c.out)) << std::string(c.in, c.in + 5).c_str();
    }
    // An override the reader would refuse is cut where the reader stops.
    d->SetTextOverride(std::u16string(300, u'x').c_str());
    EXPECT_EQ(d->GetTextOverride().size(), DrDbDim::kOverrideMax);
    auto* copy = static_cast<DrDbDimLin*>(block.AddEntity(DrDbDimLin::Create(&block)));
    // The cut text must pass the reader unchanged; otherwise a drawing could be saved that no
    // longer loads.
    ASSERT_TRUE(ReadBytes(*copy, RecordBytes(*d), 130));
    EXPECT_EQ(copy->GetTextOverride(), d->GetTextOverride());
}

TEST_F(DimLinTest, RecordLayoutAndFailures) {
    DrDbDimLin* d = Dim({1, 2}, {3, 4}, 0.5, {5, 6});
    d->SetTextOverride(u"A");
    Bytes want;
    // The angle follows the three points and stands before the override text.
    want.U64(style->m_id).I32(0).F64(1).F64(2).F64(3).F64(4).F64(5).F64(6).F64(0.5).Str(u"A");
    EXPECT_EQ(ClassBytes(*d), want.v);

    auto record = [&](int32_t version, uint64_t styleId, size_t overrideLength) {
        Bytes b = BaseRecord(version);
        b.U64(styleId).I32(1).F64(1).F64(2).F64(3).F64(4).F64(5).F64(6);
        // The older layout has its elevation between the text point and the angle, so a wrong
        // version check would take 9.0 for the angle.
        if (version < 54) b.F64(9.0);
        b.F64(0.25).Str(std::u16string(overrideLength, u'o'));
        return b.v;
    };
    for (int32_t version : {53, 54}) {
        DrDbDimLin r(&block, 0);
        // 251 characters is the longest override the reader takes; 252 below fails the whole read
        // instead of being cut.
        ASSERT_TRUE(ReadBytes(r, record(version, style->m_id, 251), version));
        EXPECT_EQ(r.GetAngle(), 0.25);
        EXPECT_EQ(r.GetElevation(), version < 54 ? 9.0 : 0.0);
        EXPECT_EQ(r.GetDimFlags(), 1);
        EXPECT_EQ(r.GetDimStyle(), style);
        // The reader sets this flag itself; the object here was built directly and not added to
        // the block.
        EXPECT_TRUE(r.HasFlag(DrDbDim::kEntFlagDimension));
    }
    DrDbDimLin bad(&block, 0);
    EXPECT_FALSE(ReadBytes(bad, record(54, 12345, 0), 54));    // a style the drawing lacks
    EXPECT_FALSE(ReadBytes(bad, record(54, style->m_id, 252), 54));  // an override past the limit
    std::vector<uint8_t> shortRecord = record(54, style->m_id, 0);
    shortRecord.resize(shortRecord.size() - 10);
    EXPECT_FALSE(ReadBytes(bad, shortRecord, 54));
}

TEST_F(DimLinTest, ArrowheadsGoOutsideForShortMeasurements) {
    style->SetTextHeight(0.0001);
    // Returns the four points of the first part of kind 22, the arrowhead at the line's start. Its
    // second point lies at the base, so the sign of its x tells the side: 2.5 inside the line,
    // -2.5 outside.
    auto firstArrow = [&](double length) {
        DrDbDimLin* d = Dim({0, 0}, {length, 0}, 0.0, {length / 2, 10});
        CDispBuffer& b = TestBuffer();
        d->Tessellate(b);
        for (int64_t i = 0, first = 0; i < b.m_partCount; first += int64_t(b.m_partSizes[i]), ++i)
            if (b.m_partKinds[i] == 22) return std::vector<CGePoint>(b.m_points.get() + first, b.m_points.get() + first + 4);
        return std::vector<CGePoint>{};
    };
    // l1 = l2 = 2.5: outside below 5.75.
    const auto inside = firstArrow(5.8);
    ASSERT_EQ(inside.size(), 4u);
    EXPECT_NEAR(inside[1].x, 2.5, 1e-9);
    const auto outside = firstArrow(5.7);
    ASSERT_EQ(outside.size(), 4u);
    EXPECT_NEAR(outside[1].x, -2.5, 1e-9);

    // Outside: pieces beyond the ends and the whole line between them.
    DrDbDimLin* d = Dim({0, 0}, {5, 0}, 0.0, {2.5, 10});
    CDispBuffer& b = TestBuffer();
    d->Tessellate(b);
    // The outside arrowhead takes up 0 to -2.5, and the piece goes on for one more arrow length to
    // -5. At the other end the same gives 7.5 to 10.
    EXPECT_TRUE(HasSegment(b, {-5, 10}, {-2.5, 10}, 1e-6));
    EXPECT_TRUE(HasSegment(b, {5 + 2.5, 10}, {5 + 5, 10}, 1e-6));
}

TEST_F(DimLinTest, TextBeyondTheLineAndExtensionLines) {
    style->SetTextAlignment(1);  // horizontal text: pieces end at the text point
    DrDbDimLin* d = Dim({0, 0}, {100, 0}, 0.0, {130, 20});
    CDispBuffer& b = TestBuffer();
    d->Tessellate(b);
    // Arrowheads inside: the line from start to end less the arrowheads,
    // and a piece from the end to the text, cut by the text box.
    EXPECT_TRUE(HasSegment(b, {2.5, 20}, {97.5, 20}, 1e-6));
    bool toText = false;
    for (const auto& s : Segments(b))
        toText = toText || (std::fabs(s.first.x - 100) < 1e-6 && s.first.y == 20 && s.second.x > 110 && s.second.x < 130);
    EXPECT_TRUE(toText);
    // Extension lines from the offset at the point to beyond the line.
    EXPECT_TRUE(HasSegment(b, {0, 0.625}, {0, 21.25}, 1e-9));
    EXPECT_TRUE(HasSegment(b, {100, 0.625}, {100, 21.25}, 1e-9));
}

TEST_F(DimLinTest, TextCentringFollowsTheDefinitionPoints) {
    DrDbDimLin* d = Dim({0, 0}, {100, 0}, 0.0, {30, 20});
    // Half the text height (2.5) is the snap distance.
    d->SetTextPoint({50.5, 21}, -1.0, false);
    EXPECT_TRUE(d->IsTextCentred());
    EXPECT_DOUBLE_EQ(d->GetTextPoint().x, 50.0);
    EXPECT_DOUBLE_EQ(d->GetTextPoint().y, 20.0);
    reporter.log.clear();
    // A centred text is tied to the middle, so it moves from 50 to 100 with the longer line. Only
    // the two x rows are reported, since no y changed.
    d->SetDefPoint2({200, 0});
    EXPECT_TRUE(d->IsTextCentred());
    EXPECT_DOUBLE_EQ(d->GetTextPoint().x, 100.0);
    EXPECT_EQ(reporter.Ids(), (std::vector<int32_t>{6124, 6126}));
    d->SetTextPoint({30, 40}, -1.0, false);
    EXPECT_FALSE(d->IsTextCentred());
    EXPECT_DOUBLE_EQ(d->GetTextPoint().x, 30.0);
    // Along the line: only the distance from the middle counts.
    d->SetTextPoint({99, 70}, -1.0, true);
    EXPECT_TRUE(d->IsTextCentred());
    EXPECT_DOUBLE_EQ(d->GetTextPoint().x, 100.0);
    EXPECT_DOUBLE_EQ(d->GetTextPoint().y, 70.0);
}

TEST_F(DimLinTest, TextLayoutQualityAndReadableAngle) {
    DrDbDimLin* d = Dim({0, 0}, {100, 0}, 0.0, {50, 20});
    DrDimTextLayout t;
    // 2.5 high at 1.25 units a pixel: 2 pixels, the box only.
    d->TessellateText(u"12", {0, 0}, 0.0, nullptr, 1.25, -1, t);
    EXPECT_TRUE(t.boxOnly);
    ASSERT_EQ(t.glyphs.size(), 1u);
    // The text is 3 pixels high, above the limit of 2, so glyphs are drawn.
    EXPECT_EQ(d->ChooseTextQuality(2.5, nullptr, 2.5 / 3, -1, 2), 1);  // no detail levels: 1
    EXPECT_EQ(d->ChooseTextQuality(2.5, nullptr, 0.0, -1, 2), 3);      // the drawing's default
    EXPECT_EQ(d->ChooseTextQuality(2.5, nullptr, 0.01, 5, 2), 5);
    // Boxes by the height itself: 8.4 pixels round to 8 but are drawn.
    EXPECT_EQ(d->ChooseTextQuality(8.0, nullptr, 1.0, -1, 8), 0);
    EXPECT_EQ(d->ChooseTextQuality(8.4, nullptr, 1.0, -1, 8), 1);

    d->TessellateText(u"12 mm", {0, 0}, 0.0, nullptr, 0.0, 1, t);
    EXPECT_FALSE(t.boxOnly);
    EXPECT_GT(t.glyphs.size(), 3u);
    const double withUnit = t.boxWidth;
    d->TessellateText(u"12", {0, 0}, 0.0, nullptr, 0.0, 1, t);
    // More text means a wider box, but the blanks at the end of the third string add nothing.
    EXPECT_GT(withUnit, t.boxWidth + 2.5);
    const double plain = t.boxWidth;
    d->TessellateText(u"12   ", {0, 0}, 0.0, nullptr, 0.0, 1, t);
    EXPECT_DOUBLE_EQ(t.boxWidth, plain);
    // Text above the line: the box bottom at the gap below the text.
    EXPECT_NEAR(std::fmin(t.box[0].y, t.box[3].y), 0.0, 1e-9);
    // The box includes a gap of 0.625 below and above the text, 3.75 in all.
    EXPECT_NEAR(t.box[1].y, 0.625 + 2.5 + 0.625, 1e-9);

    // Centred on the position, above the line, turned with the line.
    d->TessellateText(u"12", {10, 10}, kGePi / 2, nullptr, 0.0, 1, t);
    const CGePoint centre{(t.box[0].x + t.box[2].x) / 2, (t.box[0].y + t.box[2].y) / 2};
    // Turned by 90 degrees, above the line means towards negative x, so the box centre is half of
    // 3.75 to the left, at 8.125.
    EXPECT_NEAR(centre.x, 10 - (2.5 + 2 * 0.625) / 2, 1e-9);
    EXPECT_NEAR(centre.y, 10.0, 1e-9);
    style->SetVerticalPlacement(0);
    d->TessellateText(u"12", {10, 10}, 0.0, nullptr, 0.0, 1, t);
    EXPECT_NEAR((t.box[0].y + t.box[1].y) / 2, 10.0, 1e-9);

    const struct { double in, out; } angles[] = {
        {kGePi, 2 * kGePi}, {1.5 * kGePi, 0.5 * kGePi}, {kGePi / 4, kGePi / 4}, {0.0, 0.0}, {1.7 * kGePi, 1.7 * kGePi}};
    // The turn adds pi without reducing: 3 pi / 2 is drawn at 5 pi / 2.
    for (const auto& a : angles)
        EXPECT_NEAR(std::remainder(DrDbDim::ReadableAngle(a.in) - a.out, 2 * kGePi), 0.0, 1e-12) << a.in;
    // The loop compares by remainder and cannot see a difference of a full turn, so this line
    // fixes the exact value.
    EXPECT_DOUBLE_EQ(DrDbDim::ReadableAngle(kGePi), 2 * kGePi);
}

TEST_F(DimLinTest, CopyIntoAnotherDrawingImportsTheStyle) {
    style->SetTextHeight(7.0);
    DrDbDimLin* d = Dim({0, 0}, {10, 0}, 0.0, {5, 5});
    DrDrawing other;
    other.GetTextStyleTable()->AddStyle(u"Standard", u"simplex", false);
    DrDbBlock* target = other.GetBlockTable()->CreateModelSpace();
    DrDbEntity* copy = d->CopyToDrawing(target);
    ASSERT_NE(copy, nullptr);
    // The copy gets its style in the new drawing in this step, which needs the source entity to
    // look up the old one.
    copy->ResolveRefs(d, &other);
    auto* dim = static_cast<DrDbDimLin*>(copy);
    ASSERT_NE(dim->GetDimStyle(), nullptr);
    EXPECT_EQ(dim->GetDimStyle()->GetDrawing(), &other);
    EXPECT_EQ(dim->GetDimStyle()->GetTextHeight(), 7.0);
    // The lookup ignores case. The imported style keeps its name and its height of 7, and the copy
    // points to the one in its own drawing's table, not to the source's.
    EXPECT_EQ(other.GetDimStyleTable()->FindByName(u"standard"), dim->GetDimStyle());
    EXPECT_DOUBLE_EQ(dim->GetDefPoint2().x, 10.0);
}

TEST_F(DimLinTest, PickingByCrossingRectangle) {
    DrDbDimLin* d = Dim({0, 0}, {100, 0}, 0.0, {50, 20});
    const CGeRect& e = d->GetExtents();
    EXPECT_EQ(e.xmin, 0.0);  // arrowheads inside, extension line at 0
    EXPECT_GT(e.ymax, 20.0);
    // The first flag chooses crossing: without it the rectangle must hold the whole dimension,
    // with it touching a drawn part is enough.
    EXPECT_TRUE(d->HitRect({-10, -10, 110, 40}, false, false));
    EXPECT_TRUE(d->HitRect({20, 19, 22, 21}, true, false));   // across the dimension line
    EXPECT_FALSE(d->HitRect({20, 19, 22, 21}, false, false));
    // Overlapping the extents does not count as a hit; the test goes by the lines that are drawn.
    EXPECT_FALSE(d->HitRect({20, 5, 22, 7}, true, false));    // empty inside the extents
}

TEST_F(DimLinTest, TransformsGripsAndRows) {
    DrDbDimLin* d = Dim({0, 0}, {10, 0}, 0.0, {5, 5});
    reporter.log.clear();
    d->Move(1, 2);
    EXPECT_EQ(reporter.Ids(), (std::vector<int32_t>{6122, 6123, 6124, 6125, 6126, 6127}));
    d->Rotate(nullptr, kGePi / 2);
    EXPECT_DOUBLE_EQ(d->GetAngle(), kGePi / 2);
    // The mirror line is the y axis, and a dimension line parallel to it keeps its angle.
    d->Mirror(CGeLine{0, 0, 0, 10});
    EXPECT_NEAR(d->GetAngle(), kGePi / 2, 1e-9);
    DrGrip g;
    EXPECT_TRUE(d->GetGripPoint(4, g));
    EXPECT_FALSE(d->GetGripPoint(5, g));
    EXPECT_FALSE(d->MoveGrip(5, {0, 0}, 0));
    // This dimension cannot be exploded, and the call says so with false.
    EXPECT_FALSE(d->Explode());

    EXPECT_EQ(d->GetPropCount(), 11);
    DrPropRowDef def;
    ASSERT_TRUE(d->GetPropRow(1, def));
    EXPECT_EQ(def.id, 6001);
    // The style row offers one item per style, and the drawing has a single one until Second is
    // added below.
    EXPECT_EQ(def.itemCount, 1);
    ASSERT_TRUE(d->GetPropRow(9, def));
    EXPECT_EQ(def.id, 6003);
    EXPECT_EQ(def.readOnly, 1);
    EXPECT_TRUE(d->SetPropText(6122, u"4"));
    EXPECT_DOUBLE_EQ(d->GetDefPoint1().x, 4.0);
    char16_t text[64];
    ASSERT_TRUE(d->GetPropText(6004, text, 64));
    EXPECT_TRUE(d->SetPropText(6004, u"%%c<>"));
    EXPECT_EQ(d->GetTextOverride(), u"\u2205<>");

    DrDbDimStyle* second = drawing.GetDimStyleTable()->AddStyle(u"Second");
    // A style can be chosen by name in any case, or, as below, by its serial number written as
    // text.
    EXPECT_EQ(d->SetPropValue(6001, DrPropValue::String(u"SECOND")), 1);
    EXPECT_EQ(d->GetDimStyle(), second);
    // The digits are plain ASCII, so copying them one by one into a 16-bit string is enough.
    const std::string key = std::to_string(style->GetSerial());
    EXPECT_TRUE(d->SetPropText(6001, std::u16string(key.begin(), key.end()).c_str()));
    EXPECT_EQ(d->GetDimStyle(), style);
    // A key that fits no style is refused with false.
    EXPECT_FALSE(d->SetDimStyleByKey(-77));
}
