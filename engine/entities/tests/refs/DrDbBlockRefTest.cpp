// Block references: placement setters and their reports, arrays, transforms,
// attribute values and their sync, boxes, grips, explode and the stored
// record.
#include <cmath>
#include <vector>

#include "RefsTestSupport.h"
#include "base/CWvStream.h"
#include "database/entity/DrSelSet.h"
#include "geometry/CGeLine.h"
#include "geometry/GeAngle.h"

namespace {

// References are tested as objects here: what their setters store and report, and how they behave
// when transformed, dragged, exploded, saved and read.
class BlockRefTest : public RefsFixture {
protected:
    // A block "B" with a 10 x 10 square of lines and its base point at the origin.
    DrDbBlock* SquareBlock(const char16_t* name = u"B") {
        DrDbBlock* b = AddBlock(kBlockOrdinary, name);
        // The edges follow each other round the square from the origin. The explode test relies on
        // the bottom edge being added first.
        AddLine(b, 0, 0, 10, 0);
        AddLine(b, 10, 0, 10, 10);
        AddLine(b, 10, 10, 0, 10);
        AddLine(b, 0, 10, 0, 0);
        return b;
    }
};

TEST_F(BlockRefTest, NewReferenceIsOneByOneAndArraySettersRefuseOutOfRange) {
    DrDbBlockRef ref(model, 0);
    EXPECT_EQ(ref.GetArrayRows(), 1);
    EXPECT_EQ(ref.GetArrayCols(), 1);
    EXPECT_EQ(ref.GetArrayRowStep(), 1.0);
    EXPECT_EQ(ref.GetArrayColStep(), 1.0);
    EXPECT_EQ(ref.GetArrayAngle(), 0.0);
    EXPECT_FALSE(ref.SetArrayCols(0));
    EXPECT_FALSE(ref.SetArrayRows(1001));
    // A step of zero would put all instances on top of each other and is refused. Negative steps
    // are valid and let the array grow the other way.
    EXPECT_FALSE(ref.SetArrayColStep(0.0));
    EXPECT_FALSE(ref.SetArrayRowStep(0.0));
    EXPECT_TRUE(ref.SetArrayRows(1000));
    EXPECT_TRUE(ref.SetArrayColStep(-2.5));
    EXPECT_FALSE(ref.SetArrayColStep(-2.5));  // unchanged
    EXPECT_FALSE(ref.SetScaleX(0.0));
    EXPECT_FALSE(ref.SetScaleX(1e9));
    EXPECT_TRUE(ref.SetScaleX(-1.0));
    // Unlike the array step above, a scale that is set again to the same value still returns true.
    EXPECT_TRUE(ref.SetScaleX(-1.0));
    // One factor out of range is enough to refuse the pair, here the tiny y factor.
    EXPECT_FALSE(ref.SetScale(2.0, 1e-8));
}

TEST_F(BlockRefTest, SettersReportEachChangeOnce) {
    ChangeSpy spy;
    DrDbBlockRef* ref = AddRef(model, SquareBlock());
    // Adding the reference to the model may report changes of its own, so the list is emptied
    // before the setters are counted.
    spy.reports.clear();
    EXPECT_TRUE(ref->SetInsPoint({1.0, 0.0}));
    EXPECT_FALSE(ref->SetInsPoint({1.0, 0.0}));
    EXPECT_TRUE(ref->SetScale(2.0, 1.0));
    ref->SetAngle(kGePi);
    EXPECT_EQ(spy.Ids(), (std::vector<int>{5532, 5535, 5538}));
    model->SetEventsSuppressed(true);
    // While events are suppressed the setter stores the point but returns false and reports
    // nothing. False therefore does not always mean that the value stayed the same.
    EXPECT_FALSE(ref->SetInsPoint({5.0, 5.0}));
    model->SetEventsSuppressed(false);
    EXPECT_EQ(ref->GetInsPoint().x, 5.0);
    EXPECT_EQ(spy.reports.size(), 3u);
}

TEST_F(BlockRefTest, TransformsTurnScaleAndMirror) {
    DrDbBlockRef* ref = AddRef(model, SquareBlock(), {10.0, 0.0});
    ref->SetArrayColStep(5.0);
    // A null base point stands for the origin: (10, 0) turns to (0, 10). The array angle turns
    // along with the reference, whereas SetAngle below changes only the reference's own angle.
    ref->Rotate(nullptr, kGePi / 2.0);
    EXPECT_NEAR(ref->GetInsPoint().y, 10.0, 1e-9);
    EXPECT_NEAR(ref->GetAngle(), kGePi / 2.0, 1e-12);
    EXPECT_NEAR(ref->GetArrayAngle(), kGePi / 2.0, 1e-12);
    ref->SetAngle(0.0);
    EXPECT_NEAR(ref->GetArrayAngle(), kGePi / 2.0, 1e-12);

    const CGePoint origin{0.0, 0.0};
    // The scale factors and the insertion point follow, from y = 10 to 20, but the array step
    // keeps its 5 units.
    ref->Scale(&origin, 2.0, 2.0);
    EXPECT_EQ(ref->GetScaleX(), 2.0);
    EXPECT_EQ(ref->GetScaleY(), 2.0);
    EXPECT_NEAR(ref->GetInsPoint().y, 20.0, 1e-9);
    EXPECT_EQ(ref->GetArrayColStep(), 5.0);

    ref->SetAngle(0.3);
    const CGeLine xAxis{0.0, 0.0, 1.0, 0.0};
    // A mirror at the x axis is stored as a negative y scale together with the opposite angle,
    // 2*pi - 0.3. Doing it twice has to restore both, as well as the insertion point.
    ref->Mirror(xAxis);
    EXPECT_EQ(ref->GetScaleY(), -2.0);
    EXPECT_NEAR(ref->GetAngle(), kGeTwoPi - 0.3, 1e-9);
    ref->Mirror(xAxis);
    EXPECT_EQ(ref->GetScaleY(), 2.0);
    EXPECT_NEAR(ref->GetAngle(), 0.3, 1e-9);
    EXPECT_NEAR(ref->GetInsPoint().y, 20.0, 1e-9);
}

TEST_F(BlockRefTest, ValuesFollowTheDefinitions) {
    DrDbBlock* b = AddBlock(kBlockOrdinary, u"B");
    AddAttdef(b, u"part no", u"P-1");
    AddAttdef(b, u"mass", u"12");
    DrDbBlockRef* ref = AddRef(model, b);
    ASSERT_EQ(ref->CountAttribs(), 2);
    // The definition stored its tag as PART_NO, and the lookup ignores case.
    ASSERT_NE(ref->FindAttrib(u"Part_No"), nullptr);
    EXPECT_EQ(ref->FindAttrib(u"part_no")->GetValue(), u"P-1");
    EXPECT_EQ(ref->FindAttrib(u"colour"), nullptr);

    // Edited values go back to the defaults of a new block; a block without
    // definitions keeps the list, but it is not saved.
    ref->FindAttrib(u"MASS")->SetValue(u"99");
    DrDbBlock* b2 = AddBlock(kBlockOrdinary, u"B2");
    AddAttdef(b2, u"mass", u"7");
    ref->SetRefBlock(b2);
    ASSERT_EQ(ref->CountAttribs(), 1);
    // Both blocks define MASS, yet the edited 99 is not carried over to the new block.
    EXPECT_EQ(ref->FindAttrib(u"MASS")->GetValue(), u"7");
    DrDbBlock* plain = SquareBlock(u"Plain");
    ref->SetRefBlock(plain);
    EXPECT_EQ(ref->CountAttribs(), 1);
    auto all = WriteToMemory([&](CWvStream& s) { ref->WriteToStream(s); });
    // The record ends with the 16-bit count of values, and with a count of zero nothing follows
    // it. Both bytes are therefore zero even though one value is still in the list.
    EXPECT_EQ(all[all.size() - 2], 0);
    EXPECT_EQ(all[all.size() - 1], 0);

    // Added values stay unlinked until a sync, which keeps the first of
    // each tag and drops the rest.
    ref->SetRefBlock(b);
    ref->AddAttrib(u"part no", u"second");
    ref->AddAttrib(u"loose", u"x");
    // Setting the block made two fresh values, and the two added by hand come behind them, at
    // index 2 and 3.
    EXPECT_EQ(ref->CountAttribs(), 4);
    EXPECT_EQ(ref->GetAttribAt(2)->GetDef(), nullptr);
    // PART_NO is now there twice, so the earlier one with P-1 stays. LOOSE has no definition in
    // the block and goes.
    ref->SyncAttribs();
    ASSERT_EQ(ref->CountAttribs(), 2);
    EXPECT_EQ(ref->GetAttribAt(0)->GetValue(), u"P-1");
    EXPECT_NE(ref->GetAttribAt(0)->GetDef(), nullptr);
}

TEST_F(BlockRefTest, BoxesOfInstancesValuesAndEmptyBlocks) {
    DrDbBlock* b = SquareBlock();
    DrDbAttdef* hidden = AddAttdef(b, u"note", u"far away", {100.0, 100.0});
    // Were the definition visible, its text at (100, 100) would stretch the boxes checked below
    // far beyond the square.
    hidden->SetModeFlags(kAttModeInvisible);
    DrDbBlockRef* ref = AddRef(model, b, {5.0, 0.0});
    ref->SetArrayCols(3);
    ref->SetArrayRows(2);
    ref->SetArrayColStep(20.0);
    ref->SetArrayRowStep(30.0);
    Settle({b, model});
    EXPECT_FALSE(ref->NeedsRegen());
    const CGeRect& single = ref->GetSingleBox();
    EXPECT_DOUBLE_EQ(single.xmin, 5.0);
    EXPECT_DOUBLE_EQ(single.xmax, 15.0);
    EXPECT_DOUBLE_EQ(single.ymax, 10.0);
    const CGeRect& all = ref->GetExtents();
    // Three columns add 2 * 20 to the right edge at 15, which gives 55. Two rows add 1 * 30 to the
    // top at 10, which gives 40.
    EXPECT_DOUBLE_EQ(all.xmax, 55.0);
    EXPECT_DOUBLE_EQ(all.ymax, 40.0);
    // The size is the diagonal of a single instance and does not grow with the array.
    EXPECT_NEAR(ref->GetSize(), std::hypot(10.0, 10.0), 1e-9);
    // The invisible definition's value stays and is saved.
    ASSERT_NE(ref->FindAttrib(u"NOTE"), nullptr);

    DrDbBlock* empty = AddBlock(kBlockOrdinary, u"Empty");
    DrDbBlockRef* none = AddRef(model, empty, {3.0, 4.0});
    empty->Regen();
    none->Regen();
    // A block without entities gives a zero box, not one placed at the insertion point.
    EXPECT_TRUE(none->GetExtents().IsZero());
    EXPECT_FALSE(none->LinkBlock());
}

TEST_F(BlockRefTest, GripsByModeAndDrags) {
    DrDbBlock* b = SquareBlock();
    AddAttdef(b, u"A", u"1", {2.0, 3.0});
    DrDbBlockRef* ref = AddRef(model, b, {100.0, 0.0});
    Settle({b, model});
    DrGrip g;
    // GetGripPoint returns false for the first index past the end, so counting up until it fails
    // gives the number of grips.
    int count = 0;
    while (ref->GetGripPoint(count, g)) ++count;
    EXPECT_EQ(count, 11);

    // In this mode two grips are left, and the second is the position of the value: (2, 3) moved
    // by 100. It can be shown but not dragged.
    drawing.Settings().blockRefGripMode = 1;
    ASSERT_TRUE(ref->GetGripPoint(1, g));
    EXPECT_DOUBLE_EQ(g.point.x, 102.0);
    EXPECT_DOUBLE_EQ(g.point.y, 3.0);
    EXPECT_FALSE(ref->GetGripPoint(2, g));
    EXPECT_FALSE(ref->MoveGrip(1, {0.0, 0.0}, 0));
    EXPECT_EQ(ref->GetInsPoint().x, 100.0);

    // A corner drag scales about the opposite corner.
    drawing.Settings().blockRefGripMode = 0;
    // The corner at (110, 10) goes to (120, 20) while (100, 0) stays, so both sides grow from 10
    // to 20 and the scale becomes 2.
    ASSERT_TRUE(ref->MoveGrip(6, {120.0, 20.0}, 0));
    EXPECT_DOUBLE_EQ(ref->GetScaleX(), 2.0);
    EXPECT_DOUBLE_EQ(ref->GetScaleY(), 2.0);
    EXPECT_DOUBLE_EQ(ref->GetInsPoint().x, 100.0);
}

TEST_F(BlockRefTest, ExplodeGivesOneInstanceWithValuesDropped) {
    DrDbBlock* b = SquareBlock();
    AddAttdef(b, u"A", u"1");
    DrDbBlockRef* ref = AddRef(model, b, {50.0, 0.0});
    ref->SetArrayCols(3);
    ref->SetArrayRows(2);
    ref->SetScale(2.0, 2.0);
    const int before = model->CountEntities();
    int count = 0;
    DrDbEntity* first = nullptr;
    ASSERT_TRUE(ref->ExplodeInto(count, first));
    // Four lines and one definition come out, although the array shows six instances. The model
    // grows by exactly these five because ExplodeInto leaves the reference itself in place.
    EXPECT_EQ(count, 5);
    EXPECT_EQ(model->CountEntities(), before + 5);
    ASSERT_EQ(first->GetType(), kEntLine);
    CGeLine seg;
    ASSERT_TRUE(first->GetSegment(seg));
    // The first piece is the bottom edge: 0 to 10, scaled by 2 and moved by 50, runs from 50 to
    // 70.
    EXPECT_DOUBLE_EQ(seg.x1, 50.0);
    EXPECT_DOUBLE_EQ(seg.x2, 70.0);
    EXPECT_EQ(model->GetLastEntity()->GetType(), kEntAttDef);

    // This reference was never given a block, so there is nothing to explode.
    DrDbBlockRef loose(model, 0);
    EXPECT_FALSE(loose.Explode());
}

TEST_F(BlockRefTest, SelfContainingBlockNeitherHangsNorSettles) {
    DrDbBlock* a = SquareBlock(u"A");
    DrDbBlock* b = SquareBlock(u"B2");
    // Two kinds of cycle are built: A contains B2, which contains A again, and A also contains
    // itself.
    DrDbBlockRef* inB = AddRef(a, b, {20.0, 0.0});
    DrDbBlockRef* back = AddRef(b, a, {20.0, 0.0});
    DrDbBlockRef* self = AddRef(a, a, {40.0, 0.0});
    DrDbBlockRef* top = AddRef(model, a);
    EXPECT_TRUE(top->IsCyclic());
    EXPECT_TRUE(inB->IsCyclic());
    Settle({a, b, model});
    for (DrDbBlockRef* r : {inB, back, self, top}) {
        r->MarkRegen();
        r->Regen();
        // A reference in a cycle never gets a settled box, so it stays marked after each Regen.
        // What matters is that the call returns.
        EXPECT_TRUE(r->NeedsRegen());
    }
    EXPECT_TRUE(top->HitRect({4.0, -1.0, 6.0, 1.0}, true, false));
    // A miss is the harder case, since no early hit ends the search through the nested references.
    EXPECT_FALSE(top->HitRect({1000.0, 1000.0, 1001.0, 1001.0}, true, true));
    DrSnapRequest q;
    q.modes = 0x2;
    q.cursor = {10.2, 0.1};
    q.aperture = 0.5;
    EXPECT_TRUE(top->GetSnap(q));
    // Every nested call must undo its step in the depth count. A remainder would make later
    // searches start too deep.
    EXPECT_EQ(RefNestingDepth(), 0);
    int count = 0;
    DrDbEntity* first = nullptr;
    // A holds four lines and two references, six entities. Exploding its own reference adds the
    // copies to the very block being read, so the walk must stop after the original six and not go
    // on into the copies. A then holds twelve.
    const int before = a->CountEntities();
    ASSERT_TRUE(self->ExplodeInto(count, first));
    EXPECT_EQ(count, before);
    EXPECT_EQ(a->CountEntities(), 2 * before);
}

TEST_F(BlockRefTest, StoredRecordRoundTripAndOldLayouts) {
    DrDbBlock* b = AddBlock(kBlockOrdinary, u"B");
    AddAttdef(b, u"A", u"1");
    DrDbBlockRef* ref = AddRef(model, b, {1.0, 2.0});
    ref->SetScale(3.0, 4.0);
    ref->SetAngle(0.5);
    ref->SetArrayRows(2);
    ref->SetArrayCols(3);
    ref->SetArrayRowStep(6.0);
    ref->SetArrayColStep(7.0);
    ref->SetArrayAngle(0.25);
    ref->FindAttrib(u"A")->SetValue(u"xyz");
    auto all = WriteToMemory([&](CWvStream& s) { ref->WriteToStream(s); });
    auto base = WriteToMemory([&](CWvStream& s) { ref->WriteBase(s); });
    Bytes expected;
    // The fields are block id, insertion point, angle, both scales, rows, columns, row step,
    // column step and array angle. Rows and columns differ, as do the steps, so a swapped pair
    // would show.
    expected.U64(b->m_id).F64(1.0).F64(2.0).F64(0.5).F64(3.0).F64(4.0).I32(2).I32(3).F64(6.0).F64(7.0).F64(0.25);
    expected.I16(1).Str(u"A").Str(u"xyz").F64(0.0).F64(0.0).F64(0.0);
    EXPECT_EQ(std::vector<uint8_t>(all.begin() + std::ptrdiff_t(base.size()), all.end()), expected.v);

    DrDbBlockRef back(model, 0);
    CWvStream s;
    OpenForReading(s, all, 157);
    ASSERT_TRUE(back.ReadFromStream(s));
    EXPECT_EQ(back.GetBlockId(), b->m_id);
    // Reading brings in only the id of the block. The pointer stays null until LinkBlock looks the
    // block up.
    EXPECT_EQ(back.GetRefBlock(), nullptr);
    ASSERT_TRUE(back.LinkBlock());
    ASSERT_EQ(back.CountAttribs(), 1);
    // Linking ties the value to its definition but keeps the text that was read, not the default
    // "1".
    EXPECT_EQ(back.GetAttribAt(0)->GetValue(), u"xyz");
    EXPECT_NE(back.GetAttribAt(0)->GetDef(), nullptr);

    // Version 100: array fields and one legacy value record.
    Bytes old = BaseRecord(100);
    old.U64(b->m_id).F64(1.0).F64(2.0).F64(0.0).F64(1.0).F64(1.0);
    old.I32(1).I32(1).F64(1.0).F64(1.0).F64(0.0).I16(1);
    // In this layout a value is a complete entity record with a base part of its own. Only the tag
    // and the last text survive the reading, and the tag is brought to the stored form A_TAG.
    const Bytes valueBase = BaseRecord(100);
    old.v.insert(old.v.end(), valueBase.v.begin(), valueBase.v.end());
    old.I16(0).U64(0).F64(0).F64(0).F64(0).F64(0).F64(0).F64(0);
    old.U8(0).U8(0).Str(u"a tag").Str(u"prompt").Str(u"kept");
    DrDbBlockRef legacy(model, 0);
    CWvStream t;
    OpenForReading(t, old.v, 100);
    ASSERT_TRUE(legacy.ReadFromStream(t));
    ASSERT_EQ(legacy.CountAttribs(), 1);
    EXPECT_EQ(legacy.GetAttribAt(0)->GetTag(), u"A_TAG");
    EXPECT_EQ(legacy.GetAttribAt(0)->GetValue(), u"kept");

    // Version 72: no array fields; the array is 1 x 1.
    Bytes v72 = BaseRecord(72);
    // The count of values follows the scales directly here. A reader that expected array fields
    // would run past the end of the record.
    v72.U64(b->m_id).F64(1.0).F64(2.0).F64(0.0).F64(1.0).F64(1.0).I16(0);
    DrDbBlockRef early(model, 0);
    CWvStream u;
    OpenForReading(u, v72.v, 72);
    ASSERT_TRUE(early.ReadFromStream(u));
    EXPECT_EQ(early.GetArrayRows(), 1);
    EXPECT_EQ(early.GetArrayColStep(), 1.0);

    // A damaged array count never makes a huge array; a short record fails.
    all[base.size() + 48] = 0xFF;
    // The row count begins 48 bytes into the reference's own part, after an 8-byte id and five
    // doubles. With its lowest byte 0xFF and its highest 0x7F it is over two thousand million; the
    // reader falls back to one row and carries on.
    all[base.size() + 51] = 0x7F;
    DrDbBlockRef damaged(model, 0);
    CWvStream w;
    OpenForReading(w, all, 157);
    ASSERT_TRUE(damaged.ReadFromStream(w));
    EXPECT_EQ(damaged.GetArrayRows(), 1);
    // Nine bytes take away the last double and one byte of the double before it.
    all.resize(all.size() - 9);
    DrDbBlockRef cut(model, 0);
    CWvStream x;
    OpenForReading(x, all, 157);
    EXPECT_FALSE(cut.ReadFromStream(x));
}

}  // namespace
