// The window (TrueType) text: measuring, cells, transforms and its record.
#include <gtest/gtest.h>

#include "TextTestSupport.h"
#include "database/entity/DrSelSet.h"
#include "entities/text/DrDbTextWin.h"
#include "geometry/CGeLine.h"
#include "geometry/GeAngle.h"

using namespace texttest;

namespace {

// Checks the window text entity against a measurer that answers a set width, so that lengths and
// cells come out as plain arithmetic. The fixture installs this fake before a test and puts the
// former measurer back after it. Tests set the style's font metrics, call Regen, then read the
// length, the corners and the hit results; what the fake was asked stays in its fields for
// checking. The rest covers scaling, change reports, grips, the stored record and the measurer
// that was installed beforehand.
class FakeMeasurer : public DrWinTextMeasurer {
public:
    // w is filled even when ok is false, so a caller that ignored the return value would show up
    // by a length made from width.
    bool Measure(const DrWinTextFont& f, const char16_t*, size_t count, double& w) override {
        font = f;
        counted = count;
        w = width;
        return ok;
    }
    DrWinTextFont font;
    size_t counted = 0;
    double width = 500;
    bool ok = true;
};

class TextWinTest : public TextFixture {
protected:
    void SetUp() override {
        TextFixture::SetUp();
        previous = SetWinTextMeasurer(&measurer);
    }
    void TearDown() override {
        // The former measurer goes back while the fake still exists: the fake is a member of this
        // fixture, and its pointer must not outlive it.
        SetWinTextMeasurer(previous);
        TextFixture::TearDown();
    }
    DrDbTextWin* NewText(const char16_t* contents, double h) {
        auto* t = static_cast<DrDbTextWin*>(block.AddEntity(DrDbTextWin::Create(&block)));
        t->SetTextStyle(style);
        t->SetHeight(h);
        t->SetText(contents);
        // Drops the reports of the setup above, and with them those of texts made earlier in the
        // same test.
        recorder.log.clear();
        return t;
    }
    FakeMeasurer measurer;
    DrWinTextMeasurer* previous = nullptr;
};

TEST_F(TextWinTest, MeasuredLengthFromTheStyleMetrics) {
    style->SetFontMetrics(0.7, 0.45);
    DrDbTextWin* t = NewText(u"Hello", 2.5);
    t->Regen();
    // 100 / 0.7 = 142.86 rounds to 143, and 143 * 0.45 = 64.35 gives the width 64.
    EXPECT_EQ(measurer.font.height, 143);
    EXPECT_EQ(measurer.font.width, 64);
    EXPECT_EQ(measurer.font.weight, 400);
    EXPECT_EQ(measurer.counted, 5u);
    EXPECT_DOUBLE_EQ(t->GetTextLength(), 500 / 0.7 / 143 * 2.5);
    EXPECT_FALSE(t->HasFlag(kEntFlagTextKind));
}

TEST_F(TextWinTest, CellByAlignment) {
    style->SetFontMetrics(1.0, 1.0);  // font height 100: 500 units are 5 heights
    DrDbTextWin* t = NewText(u"x", 2.0);
    ASSERT_TRUE(t->SetAlign(4));
    t->Regen();
    EXPECT_DOUBLE_EQ(t->GetTextLength(), 10.0);
    const CGePoint* c = t->GetCorners();
    EXPECT_PT(c[0], -5, -1);
    EXPECT_PT(c[1], 5, -1);
    EXPECT_PT(c[2], 5, 1);
    EXPECT_PT(c[3], -5, 1);
    EXPECT_PT(t->GetBasePoint(), -5, -1);
    EXPECT_FALSE(t->SetAlign(11));
    EXPECT_FALSE(t->SetAlign(12));
    // Rotated a quarter turn about the insertion point.
    t->SetAlign(0);
    t->SetRotation(kGePi / 2);
    t->Regen();
    // The corner at (10, 0) turns to (0, 10).
    EXPECT_PT(t->GetCorners()[1], 0, 10);

    // A failed measure leaves the length at the height and the cell as it was.
    measurer.ok = false;
    t->SetHeight(3.0);
    t->Regen();
    EXPECT_DOUBLE_EQ(t->GetTextLength(), 3.0);
    EXPECT_PT(t->GetCorners()[1], 0, 10);
}

TEST_F(TextWinTest, HitTestsOnTheCell) {
    style->SetFontMetrics(1.0, 1.0);
    DrDbTextWin* t = NewText(u"x", 2.0);
    t->Regen();  // cell 0..10 x 0..2
    // This rectangle lies inside the cell and touches no edge, so the last argument alone decides;
    // the one from x 9.9 to 10.1 crosses an edge and hits without it.
    EXPECT_TRUE(t->HitRect({4, 0.9, 4.2, 1.1}, false, true));
    EXPECT_FALSE(t->HitRect({4, 0.9, 4.2, 1.1}, false, false));
    EXPECT_TRUE(t->HitRect({9.9, 0.5, 10.1, 0.7}, true, false));
    EXPECT_FALSE(t->HitRect({11, 0.5, 12, 0.7}, true, true));
    CDispBuffer& b = ItemBuffer();
    t->Tessellate(b);
    EXPECT_EQ(b.m_partCount, 1);
    EXPECT_EQ(b.m_pointCount, 4);
    EXPECT_EQ(b.m_outlineParts, 1);
}

TEST_F(TextWinTest, TransformsOnlyMarkForRegeneration) {
    DrDbTextWin* byStyle = NewText(u"x", 0.0);
    byStyle->Scale(nullptr, 1, 1);
    EXPECT_DOUBLE_EQ(byStyle->GetHeight(true), style->GetHeight());
    DrDbTextWin* px = NewText(u"x", -12);
    px->Scale(nullptr, 2, 2);
    // Twice the style height of 2.0, so 4; the 12 does not enter the result.
    EXPECT_DOUBLE_EQ(px->GetHeight(true), 2 * style->GetHeight());
    DrDbTextWin* t = NewText(u"x", 1.0);
    t->Mirror(CGeLine{0, 0, 0, 1});
    // Mirroring at the y axis takes 0 to pi, and the half turn after it comes back to 0, not to 2
    // pi.
    EXPECT_NEAR(t->GetRotation(), kGePi, 1e-12);
    t->Rotate(nullptr, kGePi);
    EXPECT_NEAR(t->GetRotation(), 0, 1e-12);
    EXPECT_TRUE(recorder.log.empty());
    EXPECT_TRUE(t->NeedsRegen());
    // Only the height reports, and not in a preview.
    BeginPreview();
    t->SetHeight(4.0);
    EndPreview();
    t->SetHeight(5.0);
    // The old value is 4.0: the preview did change the height and only kept the report back.
    EXPECT_EQ(recorder.log, (std::vector<Report>{{'d', 5438, 4.0, 5.0}}));
    DrGrip g;
    EXPECT_TRUE(px->GetGripPoint(1, g));
    EXPECT_EQ(g.kind, kGripRotation);
    EXPECT_FALSE(px->GetGripPoint(2, g));
}

TEST_F(TextWinTest, LongContentsAreCutToWhatTheRecordReadsBack) {
    DrDbTextWin* t = NewText(std::u16string(3000, u'w').c_str(), 1.0);
    EXPECT_EQ(t->GetText().size(), DrDbTextWin::kMaxContents);
    DrDbTextWin back(&block, 0);
    ASSERT_TRUE(RoundTrip(*t, back, 150));
    EXPECT_EQ(back.GetText(), t->GetText());

    DrDbTextWin* px = NewText(u"ab", -10);
    px->SetPixelOffsetY(-7);
    Bytes want;
    want.U64(style->m_id).F64(0).F64(0).F64(-10).F64(1).F64(0).U8(0).I16(0).I16(-7).Str(u"ab");
    EXPECT_EQ(ClassBytes(*px), want.v);
    DrDbTextWin r(&block, 0);
    ASSERT_TRUE(RoundTrip(*px, r, 150));
    EXPECT_EQ(r.GetPixelOffsetY(), -7);

    Bytes tooLong;
    tooLong.U64(style->m_id).F64(0).F64(0).F64(1).F64(1).F64(0).U8(0).Str(std::u16string(2046, u'w'));
    EXPECT_FALSE(ReadRecord(r, tooLong, 150));
}

TEST_F(TextWinTest, TrueTypeMeasurerMeasuresInstalledFaces) {
    SetWinTextMeasurer(previous);
    DrWinTextFont f;
    f.faceName = u"DejaVu Sans";
    f.height = 100;
    double one = 0, two = 0;
    // A skip leaves the test here, before the fake is put back; TearDown restores the former
    // measurer either way.
    if (!GetWinTextMeasurer()->Measure(f, u"MM", 1, one)) GTEST_SKIP() << "no TrueType face";
    ASSERT_TRUE(GetWinTextMeasurer()->Measure(f, u"MM", 2, two));
    EXPECT_GT(one, 10.0);
    EXPECT_NEAR(two, 2 * one, 1e-9);
    SetWinTextMeasurer(&measurer);
}

}  // namespace
