// Attribute definitions: text rules, setter ranges, copies, layout and box,
// transforms and the stored record.
#include <cmath>
#include <string>

#include "RefsTestSupport.h"
#include "base/CWvStream.h"
#include "database/entity/CDispBuffer.h"
#include "geometry/CGeLine.h"
#include "geometry/GeAngle.h"

namespace {

class AttdefTest : public RefsFixture {};

TEST_F(AttdefTest, TagsAreUpperCaseWithUnderscoresAndCutAt2046) {
    DrDbAttdef* def = AddAttdef(model, u"part no", u"x");
    EXPECT_EQ(def->GetTag(), u"PART_NO");
    def->SetTag(u"a b");
    EXPECT_EQ(def->GetTag(), u"A_B");
    // A null tag empties the tag, while a null value is refused through the return value.
    def->SetTag(nullptr);
    EXPECT_EQ(def->GetTag(), u"");
    EXPECT_FALSE(def->SetValue(nullptr));

    // 3000 characters exceed the limit, and the setters cut such a text instead of refusing it.
    const std::u16string longText(3000, u'v');
    def->SetTag(longText.c_str());
    def->SetValue(longText.c_str());
    def->SetPrompt(longText.c_str());
    EXPECT_EQ(def->GetTag().size(), kAttribTextMax);
    EXPECT_EQ(def->GetDefaultValue().size(), kAttribTextMax);
    EXPECT_EQ(def->GetPrompt().size(), kAttribTextMax);

    // What was stored reads back whole.
    auto bytes = WriteToMemory([&](CWvStream& s) { def->WriteToStream(s); });
    DrDbAttdef back(model, 0);
    CWvStream s;
    OpenForReading(s, bytes, 157);
    ASSERT_TRUE(back.ReadFromStream(s));
    EXPECT_EQ(back.GetTag(), std::u16string(kAttribTextMax, u'V'));
    EXPECT_EQ(back.GetDefaultValue().size(), kAttribTextMax);
}

TEST_F(AttdefTest, SetterRanges) {
    DrDbAttdef def(model, 0);
    // The accepted codes have a gap: 9 and 10 are refused although 8, 11 and 12 are valid, so a
    // plain check for 0 to 12 would let too much through.
    for (int code : {9, 10, 13, -1}) EXPECT_FALSE(def.SetAlign(code)) << code;
    for (int code : {0, 8, 11, 12}) EXPECT_TRUE(def.SetAlign(code)) << code;
    EXPECT_FALSE(def.SetWidthFactor(0.04));
    // Zero is accepted as a special case outside the normal range: 0.04 is refused and 0.05 is
    // accepted again.
    EXPECT_TRUE(def.SetWidthFactor(0.0));
    EXPECT_TRUE(def.SetWidthFactor(0.05));
    EXPECT_FALSE(def.SetWidthFactor(20.01));
    // The setter takes radians. 71 degrees is too steep, while 70 degrees is allowed, also to the
    // negative side.
    EXPECT_FALSE(def.SetOblique(71.0 * kGePi / 180.0));
    EXPECT_TRUE(def.SetOblique(-70.0 * kGePi / 180.0));
    EXPECT_FALSE(def.SetHeight(-1.0));
    def.SetAngle(-kGePi / 2.0);
    // A negative angle is stored with a full turn added: -pi/2 becomes 3*pi/2.
    EXPECT_NEAR(def.GetAngle(), 1.5 * kGePi, 1e-12);
}

TEST_F(AttdefTest, CopiesInTheSameBlockTakeTheFirstFreeTag) {
    DrDbBlock* block = AddBlock(kBlockOrdinary, u"B");
    AddAttdef(block, u"tag1", u"");
    AddAttdef(block, u"Tag2", u"");
    DrDbAttdef* source = AddAttdef(block, u"size", u"10");
    // The clone would repeat the tag SIZE in its own block, so it gets a numbered one. TAG1 and
    // TAG2 are taken, the latter because "Tag2" was stored in upper case, which leaves TAG3.
    auto* copy = static_cast<DrDbAttdef*>(source->CloneInto(block));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetTag(), u"TAG3");
    EXPECT_EQ(copy->GetDefaultValue(), u"10");
    DrDbBlock* other = AddBlock(kBlockOrdinary, u"C");
    auto* moved = static_cast<DrDbAttdef*>(source->CloneInto(other));
    // The other block has no SIZE yet, so the tag is kept. Cloning also marks the receiving block
    // as one that has attributes.
    EXPECT_EQ(moved->GetTag(), u"SIZE");
    EXPECT_EQ(other->GetFlags() & kBlockFlagAttributes, kBlockFlagAttributes);
}

TEST_F(AttdefTest, LayoutAndBox) {
    DrDbAttdef* def = AddAttdef(model, u"ABC", u"");
    def->SetHeight(2.0);
    def->Regen();
    const CGeRect left = def->GetExtents();
    // Regen puts the align point of a left-aligned text at its far end, so this difference is the
    // text length that the centred case below is measured against.
    const double length = def->GetAlignPoint().x - def->GetLayoutStart().x;
    EXPECT_GT(length, 2.0);
    EXPECT_NEAR(left.xmin, 0.0, 0.5);
    EXPECT_NEAR(left.ymax, 2.0, 0.2);

    // Centre alignment with backwards text starts half the length right.
    def->SetAlign(1);
    def->SetBackward(true);
    def->Regen();
    EXPECT_NEAR(def->GetLayoutStart().x, length / 2.0, 1e-9);
    // Backwards text runs to the left from its start, so the start is also the right edge of the
    // box.
    EXPECT_NEAR(def->GetExtents().xmax, length / 2.0, 0.2);

    // An empty text is the square of the height around the position.
    def->SetTag(u"");
    def->SetPosition({10.0, 10.0});
    def->Regen();
    const CGeRect e = def->GetExtents();
    // Half the height of 2 on each side of 10 gives 9 to 11.
    EXPECT_DOUBLE_EQ(e.xmin, 9.0);
    EXPECT_DOUBLE_EQ(e.ymin, 9.0);
    EXPECT_DOUBLE_EQ(e.xmax, 11.0);
    EXPECT_DOUBLE_EQ(e.ymax, 11.0);
}

TEST_F(AttdefTest, LongTagsDrawHundredCharactersButBoxTheWholeTag) {
    const std::u16string tag(150, u'W');
    DrDbAttdef* def = AddAttdef(model, tag.c_str(), u"");
    def->Regen();
    CDispBuffer& b = RefScratchBuffer();
    // The buffer comes from outside this test, so it is emptied first; otherwise earlier shapes
    // could widen the measured box.
    b.Clear();
    b.m_curveResolution = 1;
    def->Tessellate(b);
    CGeRect drawn;
    b.GetExtents(drawn);
    // All letters are the same, so the full length divided by 150 is the advance of one. The
    // strokes should then end near 100 advances and the box near 150, each within one letter.
    const double perChar = (def->GetAlignPoint().x - def->GetLayoutStart().x) / 150.0;
    EXPECT_NEAR(drawn.xmax, 100.0 * perChar, perChar);
    EXPECT_NEAR(def->GetExtents().xmax, 150.0 * perChar, perChar);
}

TEST_F(AttdefTest, MirrorTwiceRestoresAndTransformsMoveThePosition) {
    DrDbAttdef* def = AddAttdef(model, u"T", u"", {3.0, 4.0});
    const CGeLine axis{0.0, 0.0, 1.0, 0.0};
    // Mirroring at the x axis moves (3, 4) to (3, -4) and marks the text as upside down. The
    // second mirror must clear the mark again instead of setting it once more.
    def->Mirror(axis);
    EXPECT_TRUE(def->IsUpsideDown());
    EXPECT_DOUBLE_EQ(def->GetPosition().y, -4.0);
    def->Mirror(axis);
    EXPECT_FALSE(def->IsUpsideDown());
    EXPECT_NEAR(def->GetAngle(), 0.0, 1e-9);

    const CGePoint origin{0.0, 0.0};
    // The position (3, 4) becomes (6, 12). The quarter turn below takes that to (-12, 6), which is
    // why the snap finds y = 6.
    def->Scale(&origin, 2.0, 3.0);
    EXPECT_DOUBLE_EQ(def->GetPosition().x, 6.0);
    EXPECT_DOUBLE_EQ(def->GetHeight(), 7.5);
    def->Rotate(&origin, kGePi / 2.0);
    EXPECT_NEAR(def->GetPosition().x, -12.0, 1e-9);
    EXPECT_NEAR(def->GetAngle(), kGePi / 2.0, 1e-12);

    DrSnapRequest q;
    q.modes = 0x200;
    ASSERT_TRUE(def->GetSnap(q));
    EXPECT_NEAR(q.resultPoint.y, 6.0, 1e-9);
    // Mode 0x200 is answered with the position, but a definition offers no point for mode 0x2.
    q.modes = 0x2;
    EXPECT_FALSE(def->GetSnap(q));
}

TEST_F(AttdefTest, StoredRecordByteForByteAndLowerCaseTagsRead) {
    DrDbAttdef* def = AddAttdef(model, u"T", u"v", {1.0, 2.0});
    def->SetModeFlags(kAttModeInvisible | kAttModeLockPosition);
    def->SetAlign(kAttAlignFit);
    def->SetAlignPoint({5.0, 2.0});
    auto all = WriteToMemory([&](CWvStream& s) { def->WriteToStream(s); });
    // The common entity part is written on its own only to learn its length; the comparison starts
    // behind it and covers the definition's own fields.
    auto base = WriteToMemory([&](CWvStream& s) { def->WriteBase(s); });
    Bytes expected;
    expected.I16(0x11).U64(style->m_id).F64(1.0).F64(2.0).F64(def->GetHeight()).F64(def->GetWidthFactor());
    // Byte 12 is the fit alignment, followed by the align point (5, 2). The texts are stored in
    // the order tag, prompt, default value.
    expected.F64(def->GetAngle()).F64(def->GetOblique()).U8(12).F64(5.0).F64(2.0).U8(0);
    expected.Str(u"T").Str(u"").Str(u"v");
    EXPECT_EQ(std::vector<uint8_t>(all.begin() + std::ptrdiff_t(base.size()), all.end()), expected.v);

    // A record of an old version: legacy values, z, a lower-case tag and an
    // unknown style id (the table's first style is taken).
    Bytes old = BaseRecord(40);
    // After the mode flags and the style id come three legacy doubles that are read past. The next
    // three are x, y and z, and z = 9 ends up as the elevation.
    old.I16(1).U64(99).F64(0).F64(0).F64(0).F64(7.0).F64(8.0).F64(9.0);
    old.F64(2.0).F64(1.0).F64(0.0).F64(0.0).U8(0).U8(0).Str(u"lower case").Str(u"p").Str(u"d");
    DrDbAttdef back(model, 0);
    CWvStream s;
    OpenForReading(s, old.v, 40);
    ASSERT_TRUE(back.ReadFromStream(s));
    EXPECT_EQ(back.GetTag(), u"LOWER_CASE");
    EXPECT_EQ(back.GetTextStyle(), style);
    EXPECT_DOUBLE_EQ(back.GetElevation(), 9.0);
    EXPECT_DOUBLE_EQ(back.GetPosition().x, 7.0);

    // A truncated record fails.
    old.v.resize(old.v.size() - 3);
    // The missing three bytes come off the end, where the default value is stored, so reading has
    // to fail even though the fields before it are complete.
    DrDbAttdef cut(model, 0);
    CWvStream t;
    OpenForReading(t, old.v, 40);
    EXPECT_FALSE(cut.ReadFromStream(t));
}

}  // namespace
