// The arc text: placement between the radii, angles, transforms, explode and
// its record.
#include <gtest/gtest.h>

#include <cmath>

#include "TextTestSupport.h"
#include "entities/basic/DrDbPolyline.h"
#include "entities/fonts/DrFontCatalogue.h"
#include "entities/text/DrDbArcText.h"
#include "geometry/CGeLine.h"
#include "geometry/GeAngle.h"

using namespace texttest;

namespace {

// Exercises text bent along a circle, from glyph placement to the stored record. NewText builds an
// entity on the shared block, lays it out and empties the change log, so a test sees the reports
// of its own calls. Setters change the inputs and Regen recomputes the layout, which is why tests
// call it before they read angles or tessellate. The expected numbers come from a simple test font
// whose characters are squares 0.6 wide with an advance of 0.8 at height 1.
class ArcTextTest : public TextFixture {
protected:
    // The preview bracket keeps the setters from recording changes, and the log is cleared after
    // Regen as well. The returned entity was added to the block, so callers do not delete it.
    DrDbArcText* NewText(const char16_t* contents, double r = 10.0, bool clockwise = false) {
        auto* t = static_cast<DrDbArcText*>(block.AddEntity(DrDbArcText::Create(&block)));
        BeginPreview();
        t->SetTextStyle(style);
        t->SetRadius(r);
        t->SetClockwise(clockwise);
        t->SetText(contents);
        EndPreview();
        t->Regen();
        recorder.log.clear();
        return t;
    }
    static double Dist(const CGePoint& p, const CGePoint& c) { return std::hypot(p.x - c.x, p.y - c.y); }
};

TEST_F(ArcTextTest, GlyphsLieBetweenTheRadii) {
    for (bool clockwise : {false, true}) {
        DrDbArcText* t = NewText(u"ABCDE", 10.0, clockwise);
        t->SetCenter({3, 4});
        t->Regen();
        CDispBuffer& b = ItemBuffer();
        b.m_resolutionMode = 1;  // ink boxes: base start, top start, top end, base end
        t->Tessellate(b);
        ASSERT_EQ(b.m_itemCount, 5);
        for (int i = 0; i < 5; ++i) {
            const CDispPartBuffer& item = b.SubBuffer(i);
            ASSERT_EQ(item.m_pointCount, 4);
            // The ring runs from the radius, 10, to the radius plus the text height, 11. Both
            // directions stay inside it; they differ in which edge carries the base line.
            for (int k = 0; k < 4; ++k) {
                EXPECT_GE(Dist(item.m_points[k], {3, 4}), 10.0 - 1e-9);
                EXPECT_LE(Dist(item.m_points[k], {3, 4}), 11.0 + 0.01);
            }
            const double base = Dist(item.m_points[0], {3, 4}), top = Dist(item.m_points[1], {3, 4});
            // Counter-clockwise text has its tops toward the centre.
            if (clockwise) EXPECT_GT(top, base); else EXPECT_LT(top, base);
        }
        // The span is the text length over the radius: 5 * 0.8 - 0.2 = 3.8.
        EXPECT_DOUBLE_EQ(t->GetTextLength(), 3.8);
        // The subtraction follows the reading direction, and normalizing handles a span that
        // crosses angle 0. The length 3.8 over the radius 10 gives 0.38.
        const double span = NormalizeAngle(clockwise ? t->GetStartAngle() - t->GetEndAngle()
                                                     : t->GetEndAngle() - t->GetStartAngle());
        EXPECT_NEAR(span, 0.38, 1e-12);
    }
}

TEST_F(ArcTextTest, CentredTextIsSymmetricAboutTheAnchor) {
    DrDbArcText* t = NewText(u"ABC");
    t->SetAngle(kGePi / 2);
    t->SetAlign(1);
    t->Regen();
    // Symmetry about the anchor means that start and end average to pi/2, so their sum is pi.
    EXPECT_NEAR(t->GetStartAngle() + t->GetEndAngle(), kGePi, 1e-12);
    EXPECT_LT(t->GetStartAngle(), kGePi / 2);
    // Text starting at the anchor: the first glyph begins on the anchor's ray.
    t->SetAlign(0);
    t->Regen();
    CDispBuffer& b = ItemBuffer();
    b.m_resolutionMode = 1;
    t->Tessellate(b);
    // The anchor's ray at pi/2 is the positive y axis, where x is 0.
    EXPECT_NEAR(b.SubBuffer(0).m_points[0].x, 0.0, 1e-3);
}

TEST_F(ArcTextTest, BlankTextHasTheCircleAsExtents) {
    DrDbArcText* t = NewText(u"   ", 5.0);
    EXPECT_EQ(t->GetExtents().xmin, -5.0);
    EXPECT_EQ(t->GetExtents().ymax, 5.0);
    CDispBuffer& b = ItemBuffer();
    t->Tessellate(b);
    EXPECT_EQ(b.m_outlineParts, 0);
    // While a grip is dragged the guide circle is one more item.
    TextGripDragActive() = true;
    CDispBuffer& g = ItemBuffer();
    t->Tessellate(g);
    TextGripDragActive() = false;
    // Three blanks still take three items without outlines, which makes the guide circle item 3.
    EXPECT_EQ(g.m_itemCount, 4);
    EXPECT_EQ(g.SubBuffer(3).m_pointCount, 32);
}

TEST_F(ArcTextTest, SettersAndTransforms) {
    DrDbArcText* t = NewText(u"A");
    EXPECT_FALSE(t->SetWidthFactor(0.04));
    EXPECT_FALSE(t->SetWidthFactor(21));
    // Zero is accepted although 0.04 is too small, so it stands apart from the normal range.
    EXPECT_TRUE(t->SetWidthFactor(0));
    EXPECT_FALSE(t->SetCharSpacing(10.5));
    EXPECT_FALSE(t->SetRadius(0.0000005));
    EXPECT_FALSE(t->SetHeight(-1));
    EXPECT_FALSE(t->SetAlign(3));
    recorder.log.clear();

    t->SetHeight(1.5);
    // The first factor alone drives the result: radius 10 becomes 20 and height 1.5 becomes 3,
    // while the 3 has no effect. A factor of 0 leaves the radius as it was.
    t->Scale(nullptr, 2, 3);
    EXPECT_DOUBLE_EQ(t->GetRadius(), 20.0);
    EXPECT_DOUBLE_EQ(t->GetHeight(), 3.0);
    t->Scale(nullptr, 0, 3);
    EXPECT_DOUBLE_EQ(t->GetRadius(), 20.0);

    t->SetAngle(0.5);
    recorder.log.clear();
    // Reflection in the y axis turns the angle 0.5 into pi - 0.5 and reverses the reading
    // direction. The centre lies on the axis and stays put.
    t->Mirror(CGeLine{0, 0, 0, 1});
    EXPECT_TRUE(t->IsClockwise());
    EXPECT_NEAR(t->GetAngle(), kGePi - 0.5, 1e-12);
    EXPECT_TRUE(recorder.log.empty());  // centre and radius unchanged
    t->Move(1, 0);
    // A move along x reports the centre's x alone, because y did not change. The preview that
    // follows adds nothing, so the log still holds one entry.
    EXPECT_EQ(recorder.Ids(), (std::vector<int32_t>{5485}));
    BeginPreview();
    t->Move(1, 0);
    t->SetRadius(3);
    EndPreview();
    EXPECT_EQ(recorder.log.size(), 1u);
}

TEST_F(ArcTextTest, ContentsAreCutToWhatTheReaderAccepts) {
    DrDbArcText* t = NewText(std::u16string(2000, u'a').c_str());
    EXPECT_EQ(t->GetText().size(), DrDbArcText::kMaxContents);
    DrDbArcText back(&block, 0);
    ASSERT_TRUE(RoundTrip(*t, back, 150));
    EXPECT_EQ(back.GetText(), t->GetText());
    EXPECT_FALSE(back.IsClockwise());
}

TEST_F(ArcTextTest, RecordByVersion) {
    DrDbArcText* t = NewText(u"Hi");
    t->SetAlign(2);
    Bytes want;
    // The order is centre x and y, radius, angle, direction, style id, three doubles, alignment
    // and contents.
    want.F64(0).F64(0).F64(10).F64(0).U8(0).U64(style->m_id).F64(1).F64(1).F64(0).U8(2).Str(u"Hi");
    EXPECT_EQ(ClassBytes(*t), want.v);

    Bytes v53;
    // Version 53 has one more double after the centre, the elevation 7.5. Version 54 lacks it, and
    // the elevation then reads as 0.
    v53.F64(1).F64(2).F64(7.5).F64(3).F64(0).U8(1).U64(style->m_id).F64(1).F64(1).F64(0).U8(0).Str(u"x");
    DrDbArcText r(&block, 0);
    ASSERT_TRUE(ReadRecord(r, v53, 53));
    EXPECT_DOUBLE_EQ(r.GetElevation(), 7.5);
    EXPECT_DOUBLE_EQ(r.GetRadius(), 3.0);
    Bytes v54;
    v54.F64(1).F64(2).F64(3).F64(0).U8(1).U64(style->m_id).F64(1).F64(1).F64(0).U8(0).Str(u"x");
    DrDbArcText r54(&block, 0);
    ASSERT_TRUE(ReadRecord(r54, v54, 54));
    EXPECT_DOUBLE_EQ(r54.GetElevation(), 0.0);
    Bytes bad = v54;
    // Four doubles take 32 bytes and the direction byte one more, so offset 33 is the low byte of
    // the style id. Flipping a bit there names a style the drawing does not have, and the read
    // fails.
    bad.v[33] ^= 0x40;  // the style id
    EXPECT_FALSE(ReadRecord(r54, bad, 54));
}

TEST_F(ArcTextTest, ExplodeGivesOnePolylinePerVisibleCharacter) {
    DrDbArcText* t = NewText(u"A B");
    int count = 0;
    DrDbEntity* first = nullptr;
    ASSERT_TRUE(t->ExplodeToPolylines(count, first));
    EXPECT_EQ(count, 2);
    ASSERT_NE(first, nullptr);
    const auto* p = static_cast<DrDbPolyline*>(first);
    // The blank yields no polyline, so "A B" gives two. Five vertices are the four corners of the
    // square with the first repeated to close it.
    EXPECT_EQ(p->GetFitKind(), 102);
    EXPECT_EQ(p->GetVertexCount(), 5u);
    // Its first vertex is the glyph's placed origin on the baseline circle.
    EXPECT_NEAR(std::hypot(p->GetFirstVertex()->x, p->GetFirstVertex()->y), 11.0, 0.01);

    // The catalogue is shared by the whole process, so Init is called again at the end of the
    // test, once the fonts loaded here have been used.
    DrFontCatalogue::Get().Init();
    BuildFontCatalogue();
    auto* tt = new DrDbTextStyle(&drawing);
    tt->SetId(drawing.NewId());
    tt->SetName(u"TT");
    const bool haveTrueType = tt->SetFont(u"DejaVu Sans", true) && tt->IsWindowsFont();
    drawing.GetTable(kTableTextStyle)->Add(tt);
    // This part depends on an installed font. Without it the refusal to explode TrueType text goes
    // unchecked and the test still passes.
    if (haveTrueType) {
        t->SetTextStyle(tt);
        EXPECT_FALSE(t->ExplodeToPolylines(count, first));
    }
    DrFontCatalogue::Get().Init();
}

}  // namespace
