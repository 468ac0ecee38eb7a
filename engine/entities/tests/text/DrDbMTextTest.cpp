// The multiline text entity: drawing records, frame and grips, transforms,
// explode, record and property texts.
#include <gtest/gtest.h>

#include "TextTestSupport.h"
#include "database/props/DrPropValue.h"
#include "database/entity/DrSelSet.h"
#include "entities/basic/DrDbPolyline.h"
#include "entities/text/DrDbMText.h"
#include "geometry/CGeLine.h"
#include "geometry/GeAngle.h"

using namespace texttest;

namespace {

// Exercises multiline text, whose contents hold inline codes that layout turns into one record per
// drawn item. NewText sets style, height and contents, runs Regen to build the records and clears
// the change log. Drawing, hit testing and exploding work from those records, so a test that
// changes position, rotation, wrap width or alignment calls Regen again before it checks the
// layout. The expected positions rest on square test glyphs 0.6 wide that advance by 0.8 at height
// 1.
class MTextTest : public TextFixture {
protected:
    // A height of 0 means that the style's height is used. The setters run inside a preview, so
    // they record no changes.
    DrDbMText* NewText(const char16_t* contents, double h = 1.0) {
        auto* t = static_cast<DrDbMText*>(block.AddEntity(DrDbMText::Create(&block)));
        BeginPreview();
        t->SetTextStyle(style);
        t->SetCharHeight(h);
        t->SetText(contents);
        EndPreview();
        t->Regen();
        recorder.log.clear();
        return t;
    }
};

TEST_F(MTextTest, DrawCharPlacesRecordsAndSkipsOnlyRecordsWithoutHeight) {
    DrDbMText* t = NewText(u"AB");
    t->SetPosition({10, 5});
    t->SetRotation(kGePi / 2);
    t->Regen();
    CDispBuffer& b = ItemBuffer();
    b.m_curveResolution = 2;
    int colour = 0;
    ASSERT_TRUE(t->DrawChar(1, b, colour));
    EXPECT_EQ(colour, 257);
    ASSERT_EQ(b.m_partCount, 1);
    // "B" starts 0.8 along the rotated base line through the insertion point.
    EXPECT_NEAR(b.m_points[0].x, 10, 1e-6);
    EXPECT_NEAR(b.m_points[0].y, 5.8, 1e-6);
    // Two characters give records 0 and 1, so index 2 is refused.
    EXPECT_FALSE(t->DrawChar(2, b, colour));

    style->SetHeight(0.0);
    // The height code produces no record of its own. "a" falls back on the style's height, now 0,
    // and "b" gets height 2. A record without height adds no part, yet the call still returns
    // true, so a loop over the characters goes on to the next one.
    DrDbMText* z = NewText(u"a\\H2;b", 0.0);
    ASSERT_EQ(z->GetRecordCount(), 2u);
    CDispBuffer& c = ItemBuffer();
    c.m_curveResolution = 2;
    EXPECT_TRUE(z->DrawChar(0, c, colour));
    EXPECT_EQ(c.m_partCount, 0);
    EXPECT_TRUE(z->DrawChar(1, c, colour));
    EXPECT_EQ(c.m_partCount, 1);
}

TEST_F(MTextTest, BarsLinesAndBoxes) {
    DrDbMText* t = NewText(u"\\L\\S1/2;");
    CDispBuffer& b = ItemBuffer();
    b.m_curveResolution = 1;
    int colour = 0;
    ASSERT_TRUE(t->DrawChar(2, b, colour));  // the bar
    // Records 0 and 1 are the two digits. Two points are the bar alone, so the underline switched
    // on before the fraction adds nothing to it.
    ASSERT_EQ(b.m_pointCount, 2);
    EXPECT_NEAR(b.m_points[1].x - b.m_points[0].x, 0.6, 1e-6);
    DrDbMText* u = NewText(u"\\La");
    CDispBuffer& c = ItemBuffer();
    c.m_curveResolution = 1;
    ASSERT_TRUE(u->DrawChar(0, c, colour));
    EXPECT_EQ(c.m_partCount, 2);  // the glyph and its underline
    CDispBuffer& f = ItemBuffer();
    // In this mode the character shrinks to its box, and the underline, a second part before, is
    // left out.
    f.m_resolutionMode = 1;
    ASSERT_TRUE(u->DrawChar(0, f, colour));
    EXPECT_EQ(f.m_partCount, 1);
    EXPECT_EQ(f.m_pointCount, 5);  // the closed ink box
}

TEST_F(MTextTest, FrameGripsAndWrapDrags) {
    DrDbMText* t = NewText(u"aaa bbb");
    DrGrip g;
    // Without a wrap width there is no frame, so its corner grips can be neither read nor moved.
    EXPECT_FALSE(t->GetGripPoint(2, g));
    EXPECT_FALSE(t->MoveGrip(4, {5, 0}, 0));
    t->SetWrapWidth(4);
    t->SetAlign(4);
    t->Regen();
    EXPECT_EQ(t->GetLineCount(), 2);
    CGePoint frame[4];
    ASSERT_TRUE(t->GetFrame(frame));
    const double H = t->GetTotalHeight();
    // Alignment 4 centres the frame on the insertion point in both directions: width 4 runs from
    // -2 to 2, and the height is split evenly.
    EXPECT_PT(frame[0], -2, -H / 2);
    EXPECT_PT(frame[2], 2, H / 2);
    ASSERT_TRUE(t->GetGripPoint(5, g));
    EXPECT_PT(g.point, 2, -H / 2);
    // A centred text takes twice the drag's distance as its wrap width.
    ASSERT_TRUE(t->MoveGrip(4, {3, 1}, 0));
    EXPECT_DOUBLE_EQ(t->GetWrapWidth(), 6.0);
    t->SetAlign(0);
    t->MoveGrip(2, {-9, 0}, 0);
    EXPECT_DOUBLE_EQ(t->GetWrapWidth(), 6.0);  // left corners do not move a left-aligned frame
    // For a left-aligned frame the width is the distance from the insertion point, here 5.
    t->MoveGrip(5, {5, 0}, 0);
    EXPECT_DOUBLE_EQ(t->GetWrapWidth(), 5.0);
}

TEST_F(MTextTest, Transforms) {
    DrDbMText* t = NewText(u"A", 1.0);
    t->SetWrapWidth(3);
    t->SetPosition({1, 1});
    recorder.log.clear();
    // Wrap width and character height follow the first factor alone, 3 to 6 and 1 to 2. The
    // position uses both factors with their signs, from (1, 1) to (2, -3).
    t->Scale(nullptr, 2, -3);
    EXPECT_DOUBLE_EQ(t->GetWrapWidth(), 6.0);
    EXPECT_DOUBLE_EQ(t->GetCharHeight(), 2.0);
    EXPECT_PT(t->GetPosition(), 2, -3);
    EXPECT_EQ(recorder.Ids(), (std::vector<int32_t>{5455, 5456, 5458, 5464}));

    recorder.log.clear();
    BeginPreview();
    t->Mirror(CGeLine{0, 0, 0, 1});
    EndPreview();
    EXPECT_TRUE(recorder.log.empty());
    EXPECT_TRUE(t->GetMirror());
    // Mirrored about the y axis the text runs backward at its rotation.
    EXPECT_NEAR(std::sin(t->GetRotation()), 0.0, 1e-12);
    EXPECT_NEAR(std::cos(t->GetRotation()), 1.0, 1e-12);
    t->Mirror(CGeLine{0, 0, 0, 1});
    EXPECT_FALSE(t->GetMirror());
    EXPECT_PT(t->GetPosition(), 2, -3);
    // The first mirror ran in a preview and left no trace. The second one is recorded, and its
    // first report is the mirror flag going from 1 to 0.
    ASSERT_FALSE(recorder.log.empty());
    EXPECT_EQ(recorder.log[0], (Report{'b', 5467, 1, 0}));

    DrDbMText* s = NewText(u"A", 0.0);
    s->Scale(nullptr, 2, 2);
    // Scaling turns a height taken from the style into a stored one, twice the style's.
    // Single-line text differs here: it stays by style.
    EXPECT_DOUBLE_EQ(s->GetCharHeight(true), 2 * style->GetHeight());
    recorder.log.clear();
    s->Rotate(nullptr, kGePi);
    // The text sits at the origin, the centre of the turn, so its position does not change and
    // only the rotation is reported.
    EXPECT_EQ(recorder.Ids(), (std::vector<int32_t>{5460}));
}

TEST_F(MTextTest, HeightByStyleAndTextsWithoutRecords) {
    DrDbMText* t = NewText(u"A", 0.0);
    char16_t out[64];
    ASSERT_TRUE(t->GetPropText(5458, out, 64));
    // The property shows the by-style wording instead of 0, while the record carries the height
    // that was worked out from the style.
    EXPECT_EQ(std::u16string(out), LangTable().GetText(u"PROP_BYSTYLE"));
    EXPECT_FLOAT_EQ(t->Records()[0].height, float(style->GetHeight()));

    // Codes and a paragraph break leave nothing to draw. The extents then start at the insertion
    // point, and the width keeps the value -2e9 that no real text would have.
    DrDbMText* e = NewText(u"{\\L}\\P");
    EXPECT_EQ(e->GetRecordCount(), 0u);
    EXPECT_EQ(e->GetActualWidth(), -2e9);
    EXPECT_EQ(e->GetExtents().xmin, e->GetPosition().x);
    int colour = 0;
    CDispBuffer& b = ItemBuffer();
    EXPECT_FALSE(e->DrawChar(0, b, colour));
    // Starting at 1 proves that the failing call sets the count to 0 itself.
    int count = 1;
    DrDbEntity* first = nullptr;
    EXPECT_FALSE(e->ExplodeToPolylines(count, first));
    EXPECT_EQ(count, 0);
}

TEST_F(MTextTest, ExplodeWhereTheCharactersAreDrawn) {
    DrDbMText* t = NewText(u"HI");
    t->SetPosition({7, 3});
    t->Regen();
    int count = 0;
    DrDbEntity* first = nullptr;
    ASSERT_TRUE(t->ExplodeToPolylines(count, first));
    EXPECT_EQ(count, 2);
    const auto* p = static_cast<DrDbPolyline*>(first);
    EXPECT_EQ(p->GetFitKind(), 102);
    EXPECT_PT(p->GetFirstVertex()->GetPoint(), 7, 3);  // left bottom: on the insertion point
}

TEST_F(MTextTest, HitTest) {
    DrDbMText* t = NewText(u"A A");
    t->Regen();  // squares at x 0..0.6 and 1.3..1.9 on the base line y 0
    // The pick spans x 0.55 to 0.65 and so crosses the right stroke of the first square at 0.6.
    // The next one, from 0.9 to 1.0, falls into the gap before 1.3.
    EXPECT_TRUE(t->HitRect({0.55, 0.4, 0.65, 0.5}, true, true));
    EXPECT_FALSE(t->HitRect({0.9, 0.4, 1.0, 0.5}, true, true));
    EXPECT_TRUE(t->HitRect({1.85, 0.4, 1.95, 0.5}, true, false));
    // With the second argument false, touching a stroke is not enough; the last rectangle succeeds
    // because it encloses the whole text.
    EXPECT_FALSE(t->HitRect({0.55, 0.4, 0.65, 0.5}, false, true));
    EXPECT_TRUE(t->HitRect({-1, -2, 3, 1}, false, false));
}

TEST_F(MTextTest, RecordByVersion) {
    DrDbMText* t = NewText(u"x\\Py", 2.0);
    t->SetWrapWidth(5);
    t->SetMirror(true);
    Bytes want;
    // After the style id come position, height, rotation, alignment, mirror flag and wrap width,
    // then four more doubles and the raw contents with their codes.
    want.U64(style->m_id).F64(0).F64(0).F64(2).F64(0).U8(0).U8(1).F64(5).F64(1).F64(0).F64(1).F64(0).Str(u"x\\Py");
    EXPECT_EQ(ClassBytes(*t), want.v);
    DrDbMText back(&block, 0);
    ASSERT_TRUE(RoundTrip(*t, back, 150));
    EXPECT_EQ(back.GetContents(), u"x\\Py");
    EXPECT_TRUE(back.GetMirror());

    Bytes v53;
    // The third coordinate, 4.5, is the elevation that version 54 no longer has. Both old layouts
    // also end with two doubles fewer than the current one, and the width factor then takes the
    // value 1.
    v53.U64(style->m_id).F64(1).F64(2).F64(4.5).F64(2).F64(kGePi).U8(3).U8(0).F64(0).F64(1).F64(0).Str(u"a");
    DrDbMText r53(&block, 0);
    ASSERT_TRUE(ReadRecord(r53, v53, 53));
    EXPECT_DOUBLE_EQ(r53.GetElevation(), 4.5);
    EXPECT_DOUBLE_EQ(r53.GetWidthFactorValue(), 1.0);
    EXPECT_EQ(r53.GetAlignValue(), 3);
    Bytes v54;
    v54.U64(style->m_id).F64(1).F64(2).F64(2).F64(0).U8(0).U8(0).F64(0).F64(1).F64(0).Str(u"a");
    DrDbMText r54(&block, 0);
    ASSERT_TRUE(ReadRecord(r54, v54, 54));
    EXPECT_DOUBLE_EQ(r54.GetElevation(), 0.0);
    Bytes bad;
    // This record names an unknown style and also stops after one double.
    bad.U64(12345).F64(1);
    EXPECT_FALSE(ReadRecord(r54, bad, 150));
}

TEST_F(MTextTest, PropertyRowsAndValues) {
    DrDbMText* t = NewText(u"abc");
    DrPropRowDef def;
    ASSERT_TRUE(t->GetPropRow(2, def));
    EXPECT_EQ(def.id, 1);
    EXPECT_EQ(def.readOnly, 1);
    EXPECT_FALSE(t->GetPropRow(18, def));
    char16_t out[64];
    ASSERT_TRUE(t->GetPropText(1, out, 64));
    EXPECT_EQ(std::u16string(out), u"3");
    // The row shows a distance, not the factor: 2 times the height 1 times 5/3 is 3.3333. Typing
    // 100 would need a factor of 60, which is refused, yet the call returns true because the
    // property was handled.
    ASSERT_TRUE(t->SetPropText(2, u"3.3333333333"));  // 2 units at height 1 -> factor 2
    EXPECT_NEAR(t->GetLineSpacing(), 2.0, 1e-6);
    EXPECT_TRUE(t->SetPropText(2, u"100"));  // factor out of range: unchanged
    EXPECT_NEAR(t->GetLineSpacing(), 2.0, 1e-6);
    EXPECT_EQ(t->SetPropValue(5407, DrPropValue::Double(7.5)), 1);  // the single-line id answers too
    EXPECT_DOUBLE_EQ(t->GetPosition().x, 7.5);
    EXPECT_EQ(t->SetPropValue(5465, DrPropValue::Double(5)), 0);
}

}  // namespace
