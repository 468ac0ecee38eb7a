// Block reference hit test and snap: windows and crossings over arrays,
// picking inside closed entities, attribute values, nested references,
// insertion and intersection snaps, and references whose block is gone.
#include "RefsTestSupport.h"
#include "database/aids/DrSelSettings.h"
#include "entities/shapes/DrDbRect.h"
#include "entities/text/DrDbMText.h"
#include "entities/text/DrDbText.h"

namespace {

// Picks and snaps against references to a small block whose two diagonals cross at (5, 5). The
// reference positions are round numbers, so a point in the drawing is easily taken back to the
// definition.
class BlockRefPickTest : public RefsFixture {
protected:
    void SetUp() override {
        RefsFixture::SetUp();
        // The selection settings are shared by the whole process. They are copied here and put
        // back in TearDown, so that a changed option does not reach other tests.
        savedSel = SelSettings();
        block = AddBlock(kBlockOrdinary, u"B");
        // An X of two lines over a 10 x 10 cell.
        AddLine(block, 0, 0, 10, 10);
        AddLine(block, 0, 10, 10, 0);
    }
    void TearDown() override {
        SelSettings() = savedSel;
        RefsFixture::TearDown();
    }
    // Nine cells of 10 x 10 at a step of 20 start at x = 100, 120 and 140 and at y = 0, 20 and 40,
    // so the whole array covers 100 to 150 by 0 to 50. The block is listed before the model
    // because the reference's box is built from the block's.
    DrDbBlockRef* Array3x3() {
        DrDbBlockRef* ref = AddRef(model, block, {100.0, 0.0});
        ref->SetArrayCols(3);
        ref->SetArrayRows(3);
        ref->SetArrayColStep(20.0);
        ref->SetArrayRowStep(20.0);
        Settle({block, model});
        return ref;
    }
    static DrSnapRequest Query(int32_t modes, CGePoint cursor, double aperture) {
        DrSnapRequest q;
        q.modes = modes;
        q.cursor = cursor;
        q.aperture = aperture;
        return q;
    }

    DrDbBlock* block = nullptr;
    DrSelSettings savedSel;
};

TEST_F(BlockRefPickTest, WindowsAndCrossingsOverAnArray) {
    // The middle cell starts at (120, 20). The crossing of 124 to 126 by 24 to 26 lies around (5,
    // 5) of the definition, where the lines meet. The one of 121 to 122 covers 1 to 2 by 4 to 6,
    // where the lines pass below and above it.
    DrDbBlockRef* ref = Array3x3();
    EXPECT_TRUE(ref->HitRect({99.0, -1.0, 151.0, 51.0}, false, false));
    // A window around the first instance only selects nothing.
    EXPECT_FALSE(ref->HitRect({99.0, -1.0, 111.0, 11.0}, false, false));
    // A crossing through one instance of the middle row selects it.
    EXPECT_TRUE(ref->HitRect({124.0, 24.0, 126.0, 26.0}, true, false));
    // Between the lines of an instance nothing is hit.
    EXPECT_FALSE(ref->HitRect({121.0, 24.0, 122.0, 26.0}, true, false));
}

TEST_F(BlockRefPickTest, PickInsideClosedEntitiesFollowsTheSelectionOption) {
    DrDbBlock* filled = AddBlock(kBlockOrdinary, u"F");
    auto* rect = static_cast<DrDbRect*>(filled->AddEntity(new DrDbRect(filled, 0)));
    // The first argument is the centre, so the square covers 0 to 10 in both directions.
    rect->SetParams({5.0, 5.0}, 10.0, 10.0, 0.0, 0.0, false, false);
    rect->SetFlag(kEntFlagFilled, true);
    rect->Regen();
    DrDbBlockRef* ref = AddRef(model, filled);
    Settle({filled, model});
    // A box of 0.2 around the centre stays clear of the outline, so only the filled area can be
    // hit.
    const CGeRect inside{4.9, 4.9, 5.1, 5.1};
    SelSettings().pickInPolygon = false;
    EXPECT_FALSE(ref->HitRect(inside, true, true));
    SelSettings().pickInPolygon = true;
    EXPECT_TRUE(ref->HitRect(inside, true, true));
    // Without the fill the same pick misses although the option is still on: both are needed. The
    // flag counts at once, with no new Settle.
    rect->SetFlag(kEntFlagFilled, false);
    EXPECT_FALSE(ref->HitRect(inside, true, true));
}

TEST_F(BlockRefPickTest, ValuesOfInvisibleDefinitionsAreNotPicked) {
    DrDbBlock* b = AddBlock(kBlockOrdinary, u"T");
    DrDbAttdef* def = AddAttdef(b, u"NAME", u"WWWW", {0.0, 0.0});
    DrDbBlockRef* ref = AddRef(model, b, {50.0, 0.0});
    Settle({b, model});
    const CGeRect box = ref->GetExtents();
    // The reference stands at x = 50, so this makes sure that the value really widens the box.
    // With an empty box the miss expected below would prove nothing.
    ASSERT_GT(box.xmax, 51.0);
    // The band is 0.1 high, runs at half the height of the value and sticks out by 1 on both
    // sides, so it must cross the strokes of the letters.
    const CGeRect through{box.xmin - 1.0, (box.ymin + box.ymax) / 2.0 - 0.05, box.xmax + 1.0,
                          (box.ymin + box.ymax) / 2.0 + 0.05};
    EXPECT_TRUE(ref->HitRect(through, true, false));
    // The definition is shared by all references to its block, so no value of this reference may
    // be left in it after the hit test.
    EXPECT_EQ(def->GetSubstitutedValue(), nullptr);
    def->SetModeFlags(kAttModeInvisible);
    EXPECT_FALSE(ref->HitRect(through, true, false));
}

TEST_F(BlockRefPickTest, TextsAreHitCharacterByCharacterThroughTheLevel) {
    DrDbBlock* b = AddBlock(kBlockOrdinary, u"Texts");
    auto* text = static_cast<DrDbText*>(b->AddEntity(new DrDbText(b, 0)));
    text->SetTextStyle(style);
    text->SetHeight(10.0);
    text->SetText(u"I I");
    text->Regen();
    auto* mtext = static_cast<DrDbMText*>(b->AddEntity(new DrDbMText(b, 0)));
    mtext->SetTextStyle(style);
    mtext->SetCharHeight(10.0);
    // The second text lies well below the first, so a band across one cannot touch the other.
    mtext->SetPosition({0.0, -30.0});
    mtext->SetText(u"I I");
    mtext->Regen();
    DrDbBlockRef* ref = AddRef(model, b, {500.0, 0.0});
    Settle({b, model});
    const CGeRect t = text->GetExtents();
    const CGeRect m = mtext->GetExtents();
    ASSERT_GT(t.GetWidth(), 5.0);
    ASSERT_GT(m.GetWidth(), 5.0);
    // The stem of the first "I" is hit in the reference, the gap between
    // the letters is not, and nothing is hit where the definition lies.
    auto band = [](const CGeRect& r, double x0, double x1) {
        const double y = (r.ymin + r.ymax) / 2.0;
        return CGeRect{x0, y - 0.5, x1, y + 0.5};
    };
    // 15 percent of the width is taken as the place of the first letter; the band starts 1 unit
    // left of the text and ends just behind it.
    const double stem = t.xmin + 0.15 * t.GetWidth();
    EXPECT_TRUE(ref->HitRect(band(t, 500.0 + t.xmin - 1.0, 500.0 + stem + 0.5), true, false));
    EXPECT_FALSE(ref->HitRect(band(t, t.xmin - 1.0, stem + 0.5), true, false));
    // The middle of the box falls on the blank between the two letters. A test against the text
    // box alone would report a hit here.
    const double gap = (t.xmin + t.xmax) / 2.0;
    EXPECT_FALSE(ref->HitRect(band(t, 500.0 + gap - 0.3, 500.0 + gap + 0.3), true, true));
    const double mstem = m.xmin + 0.15 * m.GetWidth();
    EXPECT_TRUE(ref->HitRect(band(m, 500.0 + m.xmin - 1.0, 500.0 + mstem + 0.5), true, false));
    EXPECT_TRUE(ref->HitRect(band(m, 500.0 + m.xmin - 1.0, 500.0 + mstem + 0.5), true, true));
    const double mgap = (m.xmin + m.xmax) / 2.0;
    EXPECT_FALSE(ref->HitRect(band(m, 500.0 + mgap - 0.3, 500.0 + mgap + 0.3), true, true));
}

TEST_F(BlockRefPickTest, NestedReferencesHitThroughTheirLevel) {
    DrDbBlock* outer = AddBlock(kBlockOrdinary, u"Outer");
    DrDbBlockRef* inner = AddRef(outer, block, {100.0, 0.0});
    inner->SetScale(2.0, 2.0);
    DrDbBlockRef* ref = AddRef(model, outer, {0.0, 50.0});
    // The blocks are listed from the innermost outwards, because each box depends on those of the
    // blocks it refers to.
    Settle({block, outer, model});
    EXPECT_DOUBLE_EQ(ref->GetExtents().xmax, 120.0);
    // The crossing point (5, 5) is doubled to (10, 10), moved by 100 to (110, 10) and then by 50
    // to (110, 60).
    EXPECT_TRUE(ref->HitRect({109.0, 59.0, 111.0, 61.0}, true, false));
    EXPECT_FALSE(ref->HitRect({101.0, 59.0, 102.0, 61.0}, true, false));
}

TEST_F(BlockRefPickTest, InsertionThenIntersectionBeforeEndPoints) {
    DrDbBlockRef* ref = AddRef(model, block, {100.0, 0.0});
    Settle({block, model});
    // The insertion point (100, 0) is also the end of a line, so several modes fit the cursor. The
    // result must name 0x200, which goes first.
    DrSnapRequest q = Query(0x200 | 0x20 | 0x2, {100.5, 0.5}, 1.0);
    ASSERT_TRUE(ref->GetSnap(q));
    EXPECT_EQ(q.resultMode, 0x200);
    EXPECT_DOUBLE_EQ(q.resultPoint.x, 100.0);

    q = Query(0x20 | 0x2, {105.2, 4.9}, 1.0);
    ASSERT_TRUE(ref->GetSnap(q));
    EXPECT_EQ(q.resultMode, 0x20);
    EXPECT_NEAR(q.resultPoint.x, 105.0, 1e-9);
    EXPECT_NEAR(q.resultPoint.y, 5.0, 1e-9);

    q = Query(0x2, {109.8, 9.9}, 1.0);
    ASSERT_TRUE(ref->GetSnap(q));
    EXPECT_EQ(q.resultMode, 0x2);
    EXPECT_NEAR(q.resultPoint.x, 110.0, 1e-9);
    // The snap reports the reference as the entity found, not the line inside its block.
    EXPECT_EQ(q.resultEntity, ref);
}

TEST_F(BlockRefPickTest, TheApertureCountsInDefinitionUnits) {
    DrDbBlockRef* ref = AddRef(model, block, {0.0, 0.0});
    // The cursor is taken back into the definition but the aperture is not scaled along. Counted
    // in drawing units, the first query below would miss, since 5 is more than 1.
    ref->SetScale(10.0, 10.0);
    Settle({block, model});
    // 5 drawing units from the end (100, 100) is 0.5 in the definition.
    DrSnapRequest q = Query(0x2, {95.0, 100.0}, 1.0);
    ASSERT_TRUE(ref->GetSnap(q));
    EXPECT_NEAR(q.resultPoint.x, 100.0, 1e-9);
    // Nothing of the definition lies within 1 unit of (8.5, 5).
    q = Query(0x2, {85.0, 50.0}, 1.0);
    EXPECT_FALSE(ref->GetSnap(q));
}

TEST_F(BlockRefPickTest, ReferencesWithoutTheirBlockAreEmpty) {
    DrDbBlockRef* ref = AddRef(model, block, {0.0, 0.0});
    Settle({block, model});
    ASSERT_TRUE(ref->HitRect({4.0, 4.0, 6.0, 6.0}, true, false));
    // The reference stays in the model after its block is deleted and gives null for it instead of
    // an old pointer.
    drawing.GetTable(kTableBlock)->Delete(block);
    EXPECT_EQ(ref->GetRefBlock(), nullptr);
    EXPECT_FALSE(ref->HitRect({4.0, 4.0, 6.0, 6.0}, true, false));
    DrSnapRequest q = Query(0x2 | 0x20, {0.1, 0.1}, 1.0);
    EXPECT_FALSE(ref->GetSnap(q));
    // The insertion point belongs to the reference itself, so this snap and grip 0 still work
    // without the block.
    q.modes = 0x200;
    EXPECT_TRUE(ref->GetSnap(q));
    DrGrip g;
    EXPECT_TRUE(ref->GetGripPoint(0, g));
    EXPECT_FALSE(ref->GetGripPoint(1, g));
    EXPECT_FALSE(ref->Explode());
    ref->MarkRegen();
    ref->Regen();
    // Without a block there is nothing to build a box from, so Regen leaves the reference marked.
    EXPECT_TRUE(ref->NeedsRegen());
}

}  // namespace
