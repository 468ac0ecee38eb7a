// The leader: landing and attachment, its line, transforms, records and rows.
#include <cmath>
#include <memory>

#include "DimTestSupport.h"
#include "database/props/DrPropRowDef.h"
#include "entities/dims/DrDbDimLin.h"
#include "entities/dims/DrDbLeader.h"
#include "geometry/GeAngle.h"

namespace {

// A block of 30 by 10 whatever the contents (none: an empty block).
void FixedLayout(DrLeaderText& t) {
    // No characters means no glyph strokes, so tests can count parts exactly. About the text point
    // (50, 20) the block covers x 35 to 65 and y 15 to 25.
    t.chars.clear();
    t.width = t.contents.empty() ? 0.0 : 30.0;
    t.height = t.contents.empty() ? 0.0 : 10.0;
}

}  // namespace

// Swaps the leader's text layout for FixedLayout and sets a text offset of 1, so that attachment
// points follow from plain sums instead of glyph widths.
class LeaderTest : public DimFixture {
protected:
    void SetUp() override {
        DimFixture::SetUp();
        // The layout function is shared by all leaders, so the previous one is kept for TearDown.
        before = SetLeaderTextLayout(FixedLayout);
        style->SetTextOffset(1.0);
    }
    void TearDown() override {
        // Without this, later tests on the plain DimFixture would still get the fixed block
        // instead of real characters.
        SetLeaderTextLayout(before);
        DimFixture::TearDown();
    }
    // Ends with Regen because the attachment point and landing end are derived from the values set
    // here. Unlike a setter test, it leaves its own events in the log; clear that before checking
    // ids.
    DrDbLeader* Leader(CGePoint origin, CGePoint text, double landing, int32_t options) {
        auto* l = AddDim<DrDbLeader>();
        l->SetText(u"Note");
        l->SetOriginPoint(origin);
        l->SetTextPoint(text);
        l->SetLandingDist(landing);
        l->SetLandingOptions(options);
        l->Regen();
        return l;
    }
    DrLeaderLayoutFn before = nullptr;
};

TEST_F(LeaderTest, LandingAndAttachment) {
    // The attachment lies 1 outside the block on the side facing the origin: 35 - 1 = 34, and a
    // landing of 5 goes on to 29. From an origin at x 100 it is 65 + 1 = 66 and 71. Option bit 1
    // turns the landing vertical, bit 2 moves the attachment to a corner: with both set and the
    // origin above, it is (34, 26) and the landing ends at y 31.
    const struct {
        CGePoint origin;
        double landing;
        int32_t options;
        CGePoint attach, end;
    } cases[] = {
        {{0, 0}, 5, 0, {34, 20}, {29, 20}},
        {{100, 0}, 5, 0, {66, 20}, {71, 20}},
        {{0, 0}, 5, 2, {34, 14}, {29, 14}},
        {{0, 0}, 0, 0, {34, 20}, {34, 20}},
        {{50, 100}, 5, 1, {50, 26}, {50, 31}},
        {{0, 100}, 5, 3, {34, 26}, {34, 31}},
    };
    for (const auto& c : cases) {
        DrDbLeader* l = Leader(c.origin, {50, 20}, c.landing, c.options);
        EXPECT_NEAR(l->GetAttachPoint().x, c.attach.x, 1e-9);
        EXPECT_NEAR(l->GetAttachPoint().y, c.attach.y, 1e-9);
        EXPECT_NEAR(l->GetLandingEnd().x, c.end.x, 1e-9);
        EXPECT_NEAR(l->GetLandingEnd().y, c.end.y, 1e-9);
        // The angle is taken to the landing end, not to the attachment point; the two agree only
        // when there is no landing.
        EXPECT_DOUBLE_EQ(l->GetLeaderAngle(), GetAngle(c.origin, c.end));
    }
}

TEST_F(LeaderTest, LeaderLineRunsFromTheArrowBaseOverTheLanding) {
    DrDbLeader* l = Leader({0, 0}, {50, 20}, 5, 0);
    CDispBuffer& b = TestBuffer();
    l->Tessellate(b);
    ASSERT_GE(b.m_partCount, 2);
    const auto line = Part(b, 0);
    ASSERT_EQ(line.size(), 3u);
    const double a = l->GetLeaderAngle();
    EXPECT_NEAR(line[0].x, 2.5 * std::cos(a), 1e-9);  // arrow length 2.5 along the leader
    EXPECT_NEAR(line[0].y, 2.5 * std::sin(a), 1e-9);
    EXPECT_EQ(line[1].x, 29.0);
    EXPECT_EQ(line[2].x, 34.0);
    EXPECT_EQ(b.m_partKinds[1], 22);  // the filled arrowhead at the origin
    EXPECT_EQ(Part(b, 1)[0].x, 0.0);

    // No landing: the line ends at the attachment point.
    DrDbLeader* flat = Leader({0, 0}, {50, 20}, 0, 0);
    CDispBuffer& c = TestBuffer();
    flat->Tessellate(c);
    EXPECT_EQ(Part(c, 0).size(), 2u);

    // Empty contents: no gap, the attachment on the side of the empty block.
    l->SetText(u"");
    l->Regen();
    // With the usual gap of 1 this would be 49.
    EXPECT_EQ(l->GetAttachPoint().x, 50.0);

    // A negative text offset frames the block.
    style->SetTextOffset(-1.0);
    l->SetText(u"Note");
    l->Regen();
    CDispBuffer& f = TestBuffer();
    l->Tessellate(f);
    // Leader line, arrowhead and frame; the fixed layout adds no glyph parts.
    ASSERT_EQ(f.m_partCount, 3);
    const auto frame = Part(f, 2);
    EXPECT_EQ(f.m_partKinds[2], kDispPartClosed);
    // The frame lies 0.9999 outside the block, slightly less than the offset of 1: left side at
    // 34.0001, top at 25.9999.
    EXPECT_NEAR(frame[0].x, 35 - 0.9999, 1e-9);
    EXPECT_NEAR(frame[2].y, 25 + 0.9999, 1e-9);
}

TEST_F(LeaderTest, SettersRefuseBadValues) {
    DrDbLeader* l = Leader({0, 0}, {50, 20}, 5, 0);
    reporter.log.clear();
    EXPECT_FALSE(l->SetLandingDist(-1));
    EXPECT_FALSE(l->SetJustify(3));
    EXPECT_TRUE(reporter.log.empty());
    EXPECT_TRUE(l->SetJustify(2));
    l->SetCornerAttach(true);
    // Just the two accepted changes are reported, in call order; the refused calls above left no
    // event.
    EXPECT_EQ(reporter.Ids(), (std::vector<int32_t>{6204, 6215}));
    // Overlong text is cut to kMaxContents and still accepted, whereas the record reader refuses a
    // string that is too long.
    EXPECT_TRUE(l->SetText(std::u16string(3000, u'a').c_str()));
    EXPECT_EQ(l->GetText().size(), DrDbLeader::kMaxContents);
}

TEST_F(LeaderTest, TransformsAndGrips) {
    DrDbLeader* l = Leader({0, 0}, {50, 20}, 5, 0);
    // A null base point means the origin. The landing takes the x factor, 5 * 2 = 10, while the
    // text point scales by both factors.
    l->Scale(nullptr, 2, 3);
    EXPECT_EQ(l->GetLandingDist(), 10.0);
    EXPECT_EQ(l->GetTextPoint().x, 100.0);
    EXPECT_EQ(l->GetTextPoint().y, 60.0);
    l->Rotate(nullptr, kGePi / 2);
    EXPECT_NEAR(l->GetTextPoint().x, -60.0, 1e-9);
    // Turning the leader moves its text point, (100, 60) to (-60, 100), but the text itself stays
    // level.
    EXPECT_EQ(l->TextBlock().rotation, 0.0);
    l->Regen();
    // Grip 1 sets the landing distance from the attachment point.
    DrDbLeader* g = Leader({0, 0}, {50, 20}, 5, 0);
    EXPECT_TRUE(g->MoveGrip(1, {20, 0}, 0));
    // Measured along the landing only: 34 - 20 = 14, with the grip's y ignored.
    EXPECT_EQ(g->GetLandingDist(), 14.0);
    // x 40 is beyond the attachment at 34, on the block's side, so the distance stops at 0 instead
    // of becoming -6.
    EXPECT_TRUE(g->MoveGrip(1, {40, 0}, 0));
    EXPECT_EQ(g->GetLandingDist(), 0.0);
    DrGrip grip;
    EXPECT_TRUE(g->GetGripPoint(2, grip));
    EXPECT_FALSE(g->GetGripPoint(3, grip));
    EXPECT_FALSE(g->MoveGrip(3, {0, 0}, 0));
}

TEST_F(LeaderTest, RecordCloneAndRows) {
    DrPropValue pv;
    DrDbLeader* l = Leader({1, 2}, {50, 20}, 5, 3);
    l->SetJustify(1);
    auto* copy = static_cast<DrDbLeader*>(block.AddEntity(DrDbLeader::Create(&block)));
    ASSERT_TRUE(ReadBytes(*copy, RecordBytes(*l), 130));
    EXPECT_EQ(copy->GetText(), u"Note");
    EXPECT_EQ(copy->GetJustify(), 1);
    EXPECT_TRUE(copy->IsCornerAttach());
    // Comparing the class bytes also covers the points, landing and options, which have no checks
    // of their own here.
    EXPECT_EQ(ClassBytes(*copy), ClassBytes(*l));

    Bytes tooLong = BaseRecord(130);
    tooLong.U64(style->m_id).I32(0).F64(0).F64(0).F64(1).F64(1).F64(0).Str(std::u16string(2046, u'x')).U8(0);
    EXPECT_FALSE(ReadBytes(*copy, tooLong.v, 130));

    DrDbLeader* clone = static_cast<DrDbLeader*>(l->CloneInto(&block));
    EXPECT_EQ(clone->GetJustify(), 1);
    EXPECT_EQ(clone->GetText(), u"Note");
    EXPECT_EQ(clone->GetDimStyle(), style);

    EXPECT_EQ(l->GetPropCount(), 11);
    DrPropRowDef def;
    ASSERT_TRUE(l->GetPropRow(2, def));
    EXPECT_EQ(def.id, 6202);
    ASSERT_TRUE(l->GetPropRow(9, def));
    EXPECT_EQ(def.id, 6214);
    ASSERT_TRUE(l->GetPropValue(6214, pv));
    EXPECT_TRUE(pv.boolValue);
    ASSERT_TRUE(l->GetPropValue(6216, pv));
    // 30 is the width FixedLayout gave the block during Regen.
    EXPECT_EQ(pv.doubleValue, 30.0);
    // A true result does not mean the value changed: -2 is refused and the landing stays 5.
    // SetPropValue shows the refusal by returning 0.
    EXPECT_TRUE(l->SetPropText(6213, u"-2"));
    EXPECT_EQ(l->GetLandingDist(), 5.0);
    pv.doubleValue = -2;
    EXPECT_EQ(l->SetPropValue(6213, AsPut(pv, kPropDouble)), 0);
    pv.SetString(u"nothing");
    // Neither an unknown style name nor a value of the wrong kind changes the style; a name or a
    // handle is expected.
    EXPECT_EQ(l->SetPropValue(6202, AsPut(pv, kPropString)), 0);
    EXPECT_EQ(l->SetPropValue(6202, AsPut(pv, kPropInt)), 0);
    reporter.log.clear();
    DrDbDimStyle* other = drawing.GetDimStyleTable()->AddStyle(u"Other");
    pv.handleValue = other;
    EXPECT_EQ(l->SetPropValue(6202, AsPut(pv, kPropHandle)), 1);
    EXPECT_EQ(l->GetDimStyle(), other);
    EXPECT_EQ(reporter.Ids(), (std::vector<int32_t>{6202}));
}

TEST_F(DimFixture, LeaderPlainLayoutWithoutTheFormatter) {
    auto* l = AddDim<DrDbLeader>();
    // The literal is split because a hex escape takes in every hex digit after it: "\x01C" would
    // be the single character 0x1C.
    l->SetText(u"AB\x01" u"C");
    EXPECT_EQ(l->GetText(), u"ABC");  // control characters are dropped
    l->SetOriginPoint({0, 0});
    l->SetTextPoint({50, 20});
    l->Regen();
    const DrLeaderText& t = l->TextBlock();
    ASSERT_EQ(t.chars.size(), 3u);
    EXPECT_GT(t.width, 2.5);
    EXPECT_EQ(t.height, 2.5);
    // Centred: the block runs from -W/2 to W/2 about the text point.
    EXPECT_NEAR(t.chars[0].position.x, -t.width / 2, 1e-9);
    // This fixture leaves the style's text offset alone, so the gap is 0.625 here, not the 1 of
    // LeaderTest.
    EXPECT_NEAR(l->GetAttachPoint().x, 50 - t.width / 2 - 0.625, 1e-9);
    CDispBuffer& b = TestBuffer();
    l->Tessellate(b);
    EXPECT_GT(b.m_partCount, 4);  // leader line, arrowhead and the glyph strokes
}

TEST_F(LeaderTest, EveryTruncatedRecordFailsCleanly) {
    DrDbLeader* l = Leader({1, 2}, {50, 20}, 5, 1);
    auto* dim = static_cast<DrDbDimLin*>(block.AddEntity(DrDbDimLin::Create(&block)));
    dim->SetDimStyle(style);
    // The override gives this record a string of its own, so cuts inside text are tried for both
    // classes.
    dim->SetTextOverride(u"<> typ.");
    for (DrDbEntity* e : {static_cast<DrDbEntity*>(l), static_cast<DrDbEntity*>(dim)}) {
        const std::vector<uint8_t> full = RecordBytes(*e);
        // Runs from no bytes to one byte short; the full length is left out because that read
        // would succeed.
        for (size_t n = 0; n < full.size(); ++n) {
            // A new object for each length keeps a half-read state from reaching the next read. It
            // is never added to the block, so the unique_ptr owns it.
            std::unique_ptr<DrDbEntity> r(e->GetType() == kEntLeader ? static_cast<DrDbEntity*>(new DrDbLeader(&block, 0))
                                                                     : new DrDbDimLin(&block, 0));
            EXPECT_FALSE(ReadBytes(*r, std::vector<uint8_t>(full.begin(), full.begin() + std::ptrdiff_t(n)), 130)) << n;
        }
    }
}
