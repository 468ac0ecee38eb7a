// The single-line text: display codes, setters, layout, transforms, drawing,
// grips, explode and its file record.
#include <gtest/gtest.h>

#include "TextTestSupport.h"
#include "database/props/DrPropValue.h"
#include "database/entity/DrSelSet.h"
#include "entities/basic/DrDbPolyline.h"
#include "entities/fonts/DrFontCatalogue.h"
#include "entities/text/DrDbText.h"
#include "geometry/CGeLine.h"
#include "geometry/GeAngle.h"

using namespace texttest;

namespace {

// Exercises single-line text from the decoding of its contents to its file record. NewText fills
// in style, height and contents, lays the text out with Regen and clears the change log, so later
// reports belong to the test's own calls. Most geometric checks set properties, call Regen and
// then compare points worked out from square test glyphs, 0.6 wide with an advance of 0.8 at
// height 1. Alignment and the sign of the height steer much of the behaviour: two alignments
// stretch the text between two points, a height of 0 defers to the style, and a negative one makes
// a text measured in pixels.
class TextTest : public TextFixture {
protected:
    // The preview bracket stops the setters from recording. Regen has to follow, because lengths
    // and points are read from the layout it computes.
    DrDbText* NewText(const char16_t* contents, double h = 2.5) {
        auto* t = static_cast<DrDbText*>(block.AddEntity(DrDbText::Create(&block)));
        BeginPreview();
        t->SetTextStyle(style);
        t->SetHeight(h);
        t->SetText(contents);
        EndPreview();
        t->Regen();
        recorder.log.clear();
        return t;
    }
};

TEST(TextDisplay, PercentCodesAndEscapes) {
    // A code that cannot be decoded stays as typed: 000 and 256 lie outside the usable character
    // numbers, and "\U+" lacks its digits. The overline and underline switches vanish from the
    // displayed text, and three digits name a character, so 065 is A.
    struct Case { std::u16string in, out; };
    const Case cases[] = {
        {u"90%%d", u"90\u00B0"},
        {u"%%p0.1", u"\u00B10.1"},
        {u"%%c50", u"\u220550"},
        {u"100%%%", u"100%"},
        {u"%%o%%uWord", u"Word"},
        {u"%%065", u"A"},
        {u"%%000", u"%%000"},
        {u"%%256", u"%%256"},
        {u"\\U+00B0", u"\u00B0"},
        {u"ab\\U+", u"ab\\U+"},
        {u"%%", u"%%"},
    };
    // The inputs are plain ASCII, so narrowing them char by char gives a readable failure message.
    for (const Case& c : cases) EXPECT_EQ(TextDisplayOf(c.in), c.out) << std::string(c.in.begin(), c.in.end());
}

TEST_F(TextTest, SetTextDropsControlsAndKeepsWhatTheReaderAccepts) {
    DrDbText* t = NewText(u"");
    // Tab, carriage return and line feed are removed rather than replaced by blanks, and the whole
    // call makes one report.
    t->SetText(u"A\tB\r\n");
    EXPECT_EQ(t->GetText(), u"AB");
    ASSERT_EQ(recorder.log.size(), 1u);
    EXPECT_EQ(recorder.log[0].id, 5402);

    // Longer contents are cut at the reader's room, so they read back.
    const std::u16string longText(5000, u'x');
    t->SetText(longText.c_str());
    EXPECT_EQ(t->GetText().size(), DrDbText::kMaxContents);
    DrDbText back(&block, 0);
    ASSERT_TRUE(RoundTrip(*t, back, 150));
    EXPECT_EQ(back.GetText(), t->GetText());
}

TEST_F(TextTest, SetterRanges) {
    DrDbText* t = NewText(u"A");
    // The alignment values have a gap at 9 and 10, while 12 is valid again. That fits the 11
    // choices the property row offers: 0 to 8, 11 and 12.
    EXPECT_FALSE(t->SetAlign(9));
    EXPECT_FALSE(t->SetAlign(10));
    EXPECT_TRUE(t->SetAlign(12));
    // Negative heights count pixels, and -50 is the last value accepted. Not-a-number must be
    // refused explicitly or by a test it cannot pass, since every ordered comparison with it is
    // false.
    EXPECT_TRUE(t->SetHeight(-50));
    EXPECT_FALSE(t->SetHeight(-50.5));
    EXPECT_FALSE(t->SetHeight(std::nan("")));
    EXPECT_TRUE(t->SetWidthFactor(0));
    EXPECT_FALSE(t->SetWidthFactor(0.04));
    EXPECT_FALSE(t->SetWidthFactor(20.5));
    // Obliquing is allowed up to 70 degrees either way; 71 is refused.
    EXPECT_FALSE(t->SetOblique(71.0 * kGePi / 180.0));
    EXPECT_TRUE(t->SetOblique(-70.0 * kGePi / 180.0));
    EXPECT_FALSE(t->SetCharSpacing(3.5));
    EXPECT_FALSE(t->SetPixelOffsetX(51));
    t->SetRotation(-kGePi / 2);
    // Rotations are stored within one positive turn, so -pi/2 becomes 1.5 pi.
    EXPECT_DOUBLE_EQ(t->GetRotation(), 1.5 * kGePi);
    // The refused calls above must not have touched the stored values.
    EXPECT_EQ(t->GetAlign(), 12);
    EXPECT_DOUBLE_EQ(t->GetHeight(), -50);
    EXPECT_DOUBLE_EQ(t->GetWidthFactor(), style->GetWidthFactor());  // 0: by style
}

TEST_F(TextTest, AlignmentPoints) {
    // "AB" at height 2.5: ink end 2.5 * (0.8 + 0.6) = 3.5.
    DrDbText* t = NewText(u"AB");
    t->SetPosition({10, 5});
    t->Regen();
    EXPECT_DOUBLE_EQ(t->GetTextLength(), 3.5);
    EXPECT_PT(t->GetAlignPoint(), 10, 5);
    EXPECT_PT(t->GetSecondPoint(), 13.5, 5);
    t->SetAlign(kTextRightTop);
    t->Regen();
    // Right top moves the start left by the length, 10 - 3.5 = 6.5, and down by the height, 5 -
    // 2.5 = 2.5.
    EXPECT_PT(t->GetAlignPoint(), 6.5, 2.5);
    t->SetAlign(kTextCenter);
    t->Regen();
    // Centring takes half of each: 10 - 1.75 = 8.25 and 5 - 1.25 = 3.75.
    EXPECT_PT(t->GetAlignPoint(), 8.25, 3.75);
    t->SetAlign(kTextRightBottom);
    t->SetBackward(true);
    t->Regen();
    // Without the backward flag the start would be at 6.5. Running backward reflects it about the
    // insertion point's x, from 3.5 before 10 to 3.5 after it.
    EXPECT_PT(t->GetAlignPoint(), 13.5, 5);
    // Rotated: the alignment point turns about the insertion point.
    t->SetBackward(false);
    t->SetRotation(kGePi / 2);
    t->Regen();
    EXPECT_NEAR(t->GetAlignPoint().x, 10, 1e-12);
    // The offset (-3.5, 0) turned by a quarter becomes (0, -3.5), and 5 - 3.5 = 1.5.
    EXPECT_NEAR(t->GetAlignPoint().y, 1.5, 1e-12);
}

TEST_F(TextTest, AlignedAndFitStretchBetweenTwoPoints) {
    DrDbText* t = NewText(u"AB", 2.0);
    t->SetAlign(kTextAligned);
    // The offset is the second point relative to the insertion point. Its direction gives the
    // rotation and its length, 10, the length the text has to fill.
    t->SetAlignOffset({0, 10});
    t->Regen();
    // N = W * (0.8 + 0.6) = 1.4 with width factor 1.
    EXPECT_DOUBLE_EQ(t->GetRotation(), kGePi / 2);
    // Aligned text scales its height to fill the distance, about 7.14 here, and keeps its
    // proportions.
    EXPECT_DOUBLE_EQ(t->GetHeight(), 10 / 1.4);
    EXPECT_DOUBLE_EQ(t->GetTextLength(), 10);

    DrDbText* f = NewText(u"AB", 2.0);
    f->SetAlign(kTextFit);
    f->SetAlignOffset({0, 10});
    f->Regen();
    EXPECT_DOUBLE_EQ(f->GetHeight(), 2.0);
    // Fitted text keeps its height of 2 and stretches the width factor instead: 10 / 2.8, about
    // 3.57.
    EXPECT_DOUBLE_EQ(f->GetWidthFactor(), 10 / (2.0 * 1.4));

    // Glyphs without ink give no natural length: height and width stay.
    DrDbText* e = NewText(u" ", 2.0);
    e->SetAlign(kTextAligned);
    e->SetAlignOffset({5, 0});
    e->Regen();
    EXPECT_DOUBLE_EQ(e->GetHeight(), 2.0);
    e->SetAlign(kTextFit);
    e->Regen();
    EXPECT_DOUBLE_EQ(e->GetWidthFactor(), 1.0);
}

TEST_F(TextTest, MirrorTogglesUpsideDownAndPreviewsRecordNothing) {
    DrDbText* t = NewText(u"A");
    const CGeLine yAxis{0, 0, 0, 1};
    BeginPreview();
    t->Mirror(yAxis);
    EndPreview();
    EXPECT_TRUE(recorder.log.empty());
    EXPECT_TRUE(t->IsUpsideDown());
    // Reflection in the y axis is expressed as upside down plus half a turn. Multiline text solves
    // the same case with a mirror flag and an unchanged rotation.
    EXPECT_NEAR(t->GetRotation(), kGePi, 1e-12);
    t->Mirror(yAxis);
    EXPECT_FALSE(t->IsUpsideDown());
    EXPECT_NEAR(t->GetRotation(), 0, 1e-12);
    ASSERT_FALSE(recorder.log.empty());
    // The flag is reported first, going from 1 to 0, and the rotation last.
    EXPECT_EQ(recorder.log[0], (Report{'b', 5421, 1, 0}));
    EXPECT_EQ(recorder.log.back().id, 5413);
}

TEST_F(TextTest, StyleAndFlagSettersRecordNothingInPreviews) {
    DrDbText* t = NewText(u"A");
    DrDbTextStyle* other = AddStyle(u"Other", SquareFontImage());
    BeginPreview();
    t->SetTextStyle(other);
    t->SetUpsideDown(true);
    t->SetBackward(true);
    EndPreview();
    EXPECT_TRUE(recorder.log.empty());
    EXPECT_EQ(t->GetTextStyle(), other);
    t->SetTextStyle(style);
    // A style change is reported with the old and new record ids in the numeric fields. The old id
    // is that of the style set during the preview, since the preview did change the text.
    EXPECT_EQ(recorder.log, (std::vector<Report>{{'r', 5401, double(other->m_id), double(style->m_id)}}));
}

TEST_F(TextTest, TrueTypeStyleClearsTheMirrorFlags) {
    DrFontCatalogue::Get().Init();
    BuildFontCatalogue();
    auto* tt = new DrDbTextStyle(&drawing);
    tt->SetId(drawing.NewId());
    tt->SetName(u"TT");
    if (!tt->SetFont(u"DejaVu Sans", true) || !tt->IsWindowsFont()) {
        // The style has not been added to a table yet, so the test still has to free it. After Add
        // below, it must not.
        delete tt;
        GTEST_SKIP() << "no TrueType font installed";
    }
    drawing.GetTable(kTableTextStyle)->Add(tt);
    DrDbText* t = NewText(u"A");
    t->SetUpsideDown(true);
    t->SetBackward(true);
    recorder.log.clear();
    t->SetTextStyle(tt);
    EXPECT_FALSE(t->IsUpsideDown());
    EXPECT_FALSE(t->IsBackward());
    // The flags are cleared and reported ahead of the style. The log was emptied after they were
    // set, so these entries come from the style change alone.
    EXPECT_EQ(recorder.Ids(), (std::vector<int32_t>{5421, 5422, 5401}));
    DrFontCatalogue::Get().Init();
}

TEST_F(TextTest, TransformsReportTheirChanges) {
    DrDbText* t = NewText(u"A", 2.0);
    t->Scale(nullptr, 2, 3);
    // Height follows the first factor, 2 times 2, and ignores the 3. The text stands at the
    // origin, so no position change is reported.
    EXPECT_DOUBLE_EQ(t->GetHeight(), 4.0);
    EXPECT_EQ(recorder.Ids(), (std::vector<int32_t>{5406}));
    DrDbText* byStyle = NewText(u"A", 0.0);
    byStyle->Scale(nullptr, 2, 2);
    // The argument true asks for the stored value, which stays 0: by-style text keeps following
    // its style after scaling.
    EXPECT_DOUBLE_EQ(byStyle->GetHeight(true), 0.0);

    recorder.log.clear();
    t->SetAlign(kTextFit);
    t->SetAlignOffset({4, 0});
    recorder.log.clear();
    t->Move(1, 2);
    // A fitted text moves both of its points, so four coordinates are reported. The second point
    // goes from (4, 0) to (5, 2).
    EXPECT_EQ(recorder.Ids(), (std::vector<int32_t>{5407, 5408, 5419, 5420}));
    EXPECT_PT(t->GetSecondPoint(), 5, 2);
    recorder.log.clear();
    t->Rotate(nullptr, kGePi / 2);
    // A quarter turn about the origin takes (1, 2) to (-2, 1).
    EXPECT_NEAR(t->GetPosition().x, -2, 1e-12);
    EXPECT_NEAR(t->GetPosition().y, 1, 1e-12);
    EXPECT_DOUBLE_EQ(t->GetRotation(), kGePi / 2);
}

TEST_F(TextTest, TessellateDrawsAtMostFiveHundredCharacters) {
    DrDbText* t = NewText(std::u16string(600, u'A').c_str());
    CDispBuffer& b = ItemBuffer();
    b.m_curveResolution = 2;
    t->Tessellate(b);
    // The 600 characters are cut at 500 when drawn; the stored contents are not shortened by this.
    EXPECT_EQ(b.m_itemCount, 500);
    EXPECT_EQ(b.SubBuffer(0).m_partCount, 1);
    EXPECT_EQ(b.m_outlineParts, 500);
    // The first character's square starts at the alignment point.
    EXPECT_PT(b.SubBuffer(0).m_points[0], t->GetAlignPoint().x, t->GetAlignPoint().y);
    // In fixed mode every character is its ink box.
    CDispBuffer& f = ItemBuffer();
    f.m_resolutionMode = 1;
    t->Tessellate(f);
    EXPECT_EQ(f.SubBuffer(1).m_pointCount, 4);
    EXPECT_NEAR(f.SubBuffer(1).m_points[0].x, 2.0, 1e-12);  // 2.5 * 0.8
}

TEST_F(TextTest, BlankAndPixelTexts) {
    DrDbText* blank = NewText(u"   ", 2.0);
    blank->SetPosition({1, 1});
    blank->Regen();
    // A blank text gets a box as wide and high as its height, centred on the insertion point: 1 -
    // 1 = 0 and 1 + 1 = 2.
    EXPECT_EQ(blank->GetExtents().xmin, 0.0);
    EXPECT_EQ(blank->GetExtents().ymax, 2.0);

    DrDbText* px = NewText(u"Label", -12);
    px->SetPixelOffsetX(3);
    px->SetPosition({4, 5});
    px->Regen();
    // A pixel text has no fixed size in drawing units, so its extents shrink to the insertion
    // point. The pixel offset of 3 does not shift them either.
    EXPECT_EQ(px->GetExtents().xmin, 4.0);
    EXPECT_EQ(px->GetExtents().ymax, 5.0);
    DrGrip g;
    EXPECT_TRUE(px->GetGripPoint(0, g));
    EXPECT_FALSE(px->GetGripPoint(1, g));
    CDispBuffer& b = ItemBuffer();
    px->Tessellate(b);
    // Tessellation leaves pixel texts out altogether.
    EXPECT_EQ(b.m_itemCount, 0);
    DrDbText back(&block, 0);
    ASSERT_TRUE(RoundTrip(*px, back, 150));
    EXPECT_EQ(back.GetPixelOffsetX(), 3);
    // Before version 140 a pixel text's record has no offsets.
    Bytes v139;
    v139.U64(style->m_id).F64(0).F64(0).F64(-12).F64(1).F64(0).F64(0).F64(0).U8(0).U8(0).Str(u"L");
    DrDbText old(&block, 0);
    ASSERT_TRUE(ReadRecord(old, v139, 139));
    EXPECT_EQ(old.GetPixelOffsetX(), 0);
    EXPECT_EQ(old.GetText(), u"L");
}

TEST_F(TextTest, RecordLayout) {
    DrDbText* t = NewText(u"Hi", 2.0);
    t->SetAlign(kTextFit);
    t->SetAlignOffset({3, 4});
    t->SetUpsideDown(true);
    Bytes want;
    // The alignment byte 12 is followed by the offset 3, 4, a pair that the records with alignment
    // 0 in these tests do not have. The next byte holds the flags, where upside down is 4.
    want.U64(style->m_id).F64(0).F64(0).F64(2.0).F64(1.0).F64(0.0).F64(0.0).F64(0.0).U8(12).F64(3).F64(4).U8(4);
    want.Str(u"Hi");
    EXPECT_EQ(ClassBytes(*t), want.v);

    // Version 34: three legacy values and an elevation, no spacing.
    Bytes v34;
    // The three 9s are skipped by the reader. The distinct values 1, 2, 7 and 3 after them would
    // land in the wrong property if it skipped one field too many or too few.
    v34.U64(style->m_id).F64(9).F64(9).F64(9).F64(1).F64(2).F64(7).F64(3).F64(1).F64(0).F64(0).U8(0).U8(0).Str(u"x");
    DrDbText r(&block, 0);
    ASSERT_TRUE(ReadRecord(r, v34, 34));
    EXPECT_DOUBLE_EQ(r.GetCharSpacing(), 0.0);
    EXPECT_PT(r.GetPosition(), 1, 2);
    EXPECT_DOUBLE_EQ(r.GetElevation(), 7.0);
    EXPECT_DOUBLE_EQ(r.GetHeight(), 3.0);

    Bytes bad;
    bad.U64(999).F64(1).F64(2);
    EXPECT_FALSE(ReadRecord(r, bad, 150));
}

TEST_F(TextTest, ContentsLongerThanTheReaderAcceptsFailTheRead) {
    Bytes rec;
    rec.U64(style->m_id).F64(0).F64(0).F64(1).F64(1).F64(0).F64(0).F64(0).U8(0).U8(0);
    rec.Str(std::u16string(4090, u'x'));
    DrDbText r(&block, 0);
    // The reader refuses overlong contents instead of cutting them, which is why the setter has to
    // cut them beforehand.
    EXPECT_FALSE(ReadRecord(r, rec, 150));
}

TEST_F(TextTest, GripsAndGripDrags) {
    DrDbText* t = NewText(u"AB", 2.0);  // length 2.8
    DrGrip g;
    ASSERT_TRUE(t->GetGripPoint(1, g));
    EXPECT_EQ(g.kind, kGripRotation);
    ASSERT_TRUE(t->GetGripPoint(6, g));
    // Grip 6 is the top right corner: the length 0.8 * 2 + 0.6 * 2 = 2.8 and the height 2. Grip
    // numbers end at 9, so 10 is refused below.
    EXPECT_NEAR(g.point.x, 2.8, 1e-12);
    EXPECT_NEAR(g.point.y, 2.0, 1e-12);
    EXPECT_FALSE(t->GetGripPoint(10, g));
    // Dragging the top midpoint to twice its height doubles the height and
    // halves the width factor: the length stays.
    ASSERT_TRUE(t->MoveGrip(5, {1.4, 4.0}, 0));
    EXPECT_DOUBLE_EQ(t->GetHeight(), 4.0);
    EXPECT_DOUBLE_EQ(t->GetWidthFactor(), 0.5);
    EXPECT_NEAR(t->GetTextLength(), 2.8, 1e-12);
    // The bottom midpoint lies on the baseline axis: it cannot be dragged.
    EXPECT_FALSE(t->MoveGrip(9, {1.4, -3.0}, 0));
}

TEST_F(TextTest, HitTestPicksCharacters) {
    DrDbText* t = NewText(u"A A", 1.0);  // squares at x 0..0.6 and 1.3..1.9
    // A stroke glyph is hit where the pick touches its strokes.
    EXPECT_TRUE(t->HitRect({0.55, 0.4, 0.65, 0.5}, true, true));
    // This pick lies inside the square between its strokes. The glyph has no filled area, so it
    // misses whichever value the third argument has.
    EXPECT_FALSE(t->HitRect({0.2, 0.4, 0.3, 0.5}, true, true));
    EXPECT_TRUE(t->HitRect({0.2, 0.4, 0.3, 0.5}, true, false) == false);
    EXPECT_FALSE(t->HitRect({0.9, 0.4, 1.0, 0.5}, true, true));  // in the blank
    // With the second argument false, a rectangle that merely touches a stroke fails. The last one
    // encloses the text and succeeds.
    EXPECT_FALSE(t->HitRect({0.55, 0.4, 0.65, 0.5}, false, true));
    EXPECT_TRUE(t->HitRect({1.85, 0.4, 1.95, 0.5}, true, false));
    EXPECT_TRUE(t->HitRect({-1, -1, 5, 5}, false, false));
}

TEST_F(TextTest, ExplodeMakesOnePolylinePerContour) {
    DrDbText* t = NewText(u"A B", 1.0);
    int count = 0;
    DrDbEntity* first = nullptr;
    ASSERT_TRUE(t->ExplodeToPolylines(count, first));
    EXPECT_EQ(count, 2);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetType(), kEntPolyline);
    // The new polyline must not keep the mark of a text entity, as it is now a plain polyline.
    EXPECT_FALSE(first->HasFlag(kEntFlagTextKind));
    const auto* p = static_cast<DrDbPolyline*>(first);
    EXPECT_EQ(p->GetFirstVertex()->x, 0.0);
    const std::vector<int32_t> ids = recorder.Ids();
    // Two reports with id 0 match the two polylines that were created.
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 0), 2);

    // An overline switch alone displays no character, so there is nothing to explode.
    DrDbText* none = NewText(u"%%o");
    EXPECT_FALSE(none->ExplodeToPolylines(count, first));
}

TEST_F(TextTest, PropertyRowsAndTexts) {
    DrPropValue pv;
    DrDbText* t = NewText(u"A", 0.0);
    DrPropRowDef def;
    ASSERT_TRUE(t->GetPropRow(6, def));
    EXPECT_EQ(def.id, 5419);
    // Row 6 is a coordinate of the second point, which the default alignment does not use, so it
    // is disabled.
    EXPECT_EQ(def.disabled, 1);
    ASSERT_TRUE(t->GetPropRow(5, def));
    EXPECT_EQ(def.itemCount, 11);
    EXPECT_FALSE(t->GetPropRow(15, def));
    char16_t out[64];
    ASSERT_TRUE(t->GetPropText(5406, out, 64));
    EXPECT_EQ(std::u16string(out), LangTable().GetText(u"PROP_BYSTYLE"));
    // Angles are typed and shown in degrees with one decimal.
    ASSERT_TRUE(t->SetPropText(5414, u"30"));
    ASSERT_TRUE(t->GetPropText(5414, out, 64));
    EXPECT_EQ(std::u16string(out), u"30.0");
    EXPECT_TRUE(t->SetPropText(5412, u"0.01"));  // refused by the setter, handled
    EXPECT_FALSE(t->GetPropText(5416, out, 64));
    pv.handleValue = style;
    EXPECT_EQ(t->SetPropValue(5401, AsPut(pv, kPropHandle)), 1);
    // The handle now names the text itself, which is not a text style, so the value is refused.
    pv.handleValue = t;
    EXPECT_EQ(t->SetPropValue(5401, AsPut(pv, kPropHandle)), 0);
}

}  // namespace
