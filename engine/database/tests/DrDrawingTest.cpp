// The drawing document: a new drawing's records, the setters' limits and
// change reports, clearing, ids and regeneration of nested blocks.
#include <gtest/gtest.h>

#include <string>

#include "database/props/Color.h"
#include "database/entity/DrDbBlock.h"
#include "database/tables/DrDbBlockTable.h"
#include "database/styles/DrDbDimStyleTable.h"
#include "database/styles/DrDbFilling.h"
#include "database/styles/DrDbFillingTable.h"
#include "database/tables/DrDbImageTable.h"
#include "database/tables/DrDbLayer.h"
#include "database/tables/DrDbLayerTable.h"
#include "database/styles/DrDbLinetype.h"
#include "database/styles/DrDbLinetypeTable.h"
#include "database/styles/DrDbMlineStyleTable.h"
#include "database/styles/DrDbPntStyleTable.h"
#include "database/styles/DrDbTextStyleTable.h"
#include "database/drawing/DrDrawing.h"
#include "database/undo/DrEvents.h"
#include "database/undo/DrUndoList.h"
#include "database/tests/EntityTestSupport.h"

namespace {

// Checks the drawing through its own methods rather than through property ids. Each test starts
// from a Reset drawing that already holds the standard records and default values, and many
// expectations compare against those. Event records are reached through free functions and not
// through the drawing, so TearDown resets them to keep a callback set by one test from firing in
// the next.
class DrawingTest : public ::testing::Test {
protected:
    void SetUp() override { drawing.Reset(); }
    void TearDown() override { ResetEventRecords(); }
    DrDrawing drawing;
};

TEST_F(DrawingTest, NewDrawingHoldsTheStandardRecords) {
    EXPECT_TRUE(drawing.IsValid());
    EXPECT_EQ(drawing.GetBlockTable()->GetCount(), 1);
    ASSERT_NE(drawing.GetModelSpace(), nullptr);
    EXPECT_EQ(drawing.GetLinetypeTable()->GetCount(), 3);
    auto* current = static_cast<DrDbLinetype*>(drawing.GetLinetypeTable()->GetCurrentRecord());
    ASSERT_NE(current, nullptr);
    // The current linetype must be the ByLayer one.
    EXPECT_TRUE(current->IsByLayer());
    ASSERT_NE(drawing.GetLayerTable()->GetCurrentRecord(), nullptr);
    EXPECT_EQ(std::u16string(drawing.GetLayerTable()->GetCurrentRecord()->GetName()), u"0");
    EXPECT_EQ(drawing.GetLayerTable()->GetCount(), 1);
    ASSERT_NE(drawing.GetTextStyleTable()->GetCurrentRecord(), nullptr);
    EXPECT_EQ(std::u16string(drawing.GetTextStyleTable()->GetCurrentRecord()->GetName()), u"Standard");
    EXPECT_EQ(drawing.GetPntStyleTable()->GetCount(), 1);
    EXPECT_EQ(drawing.GetDimStyleTable()->GetCount(), 1);
    EXPECT_EQ(drawing.GetMlineStyleTable()->GetCount(), 1);
    EXPECT_EQ(std::u16string(drawing.GetMlineStyleTable()->GetFirstRecord()->GetName()), u"Standard");
    EXPECT_EQ(drawing.GetFillingTable()->GetCount(), 1);
    EXPECT_EQ(drawing.GetImageTable()->GetCount(), 0);
    // Reset creates records, yet a new drawing must not count as modified.
    EXPECT_FALSE(drawing.IsModified());
    EXPECT_EQ(drawing.GetUsedColors()->GetCount(), 10);
    // Every id handed out is above every id present.
    const uint64_t next = drawing.GetNextId();
    drawing.RecomputeNextId(0);
    EXPECT_EQ(drawing.GetNextId(), next);
    // NewId raises the counter and returns the result, so GetNextId gives the last id handed out,
    // not the one that comes next.
    EXPECT_EQ(drawing.NewId(), next + 1);
}

TEST_F(DrawingTest, DefaultsOfTheCurrentValues) {
    // Other tests rely on these defaults to notice an ignored value: a width still at -1 or 250
    // after a put means that nothing was stored.
    EXPECT_EQ(drawing.GetCurrentColor(), kColorByLayer);
    EXPECT_EQ(drawing.GetCurrentFillColor(), kColorByLayer);
    EXPECT_EQ(drawing.GetCurrentLineWidth(), -1);
    EXPECT_EQ(drawing.GetDefaultLineWidth(), 250);
    EXPECT_DOUBLE_EQ(drawing.GetWidthScale(), 0.2);
    EXPECT_EQ(drawing.GetWidthDisplayMode(), 2);
    EXPECT_DOUBLE_EQ(drawing.GetMinPixelSize(), 0.0001);
    EXPECT_TRUE(drawing.GetExtentsWithHiddenLayers());
    EXPECT_EQ(drawing.GetRecentFilesFlag(), 1);
}

TEST_F(DrawingTest, FileNameGetsTheDrawingExtensionOnlyWhenItHasNone) {
    const struct {
        const char16_t* in;
        const char16_t* out;
    } cases[] = {
        {u"/tmp/plan", u"/tmp/plan.drd"},
        {u"/tmp/plan.", u"/tmp/plan.drd"},
        {u"/tmp/plan.qdt", u"/tmp/plan.qdt"},
        {u"/tmp/plan.dxf", u"/tmp/plan.dxf"},
        {u"/tmp/v1.2/plan", u"/tmp/v1.2/plan"},
        {u"", u""},
    };
    // A trailing dot counts as no extension and is not doubled, so "/tmp/plan." becomes
    // "/tmp/plan.drd". An extension already present is kept, even a different one such as ".dxf".
    for (const auto& c : cases) {
        drawing.SetFileName(c.in);
        // The name is narrowed character by character for the failure message, which works because
        // these names are plain ASCII.
        EXPECT_EQ(std::u16string(drawing.GetFileName()), c.out) << std::string(c.in, c.in + std::u16string(c.in).size());
    }
    // A long name is cut to 250 characters, leaving room for ".drd".
    const std::u16string longName(400, u'a');
    drawing.SetFileName(longName.c_str());
    // 400 characters are cut to 250, and the 4 of the extension bring the name to 254.
    EXPECT_EQ(std::u16string(drawing.GetFileName()), std::u16string(250, u'a') + u".drd");
}

TEST_F(DrawingTest, SettersKeepTheirLimits) {
    // Values outside the limits are ignored without a report, not clamped: 301 and -4 leave -1 in
    // place. The accepted edges are 300 and -3.
    drawing.SetCurrentWidth(301);
    drawing.SetCurrentWidth(-4);
    EXPECT_EQ(drawing.GetCurrentLineWidth(), -1);
    drawing.SetCurrentWidth(300);
    EXPECT_EQ(drawing.GetCurrentLineWidth(), 300);
    drawing.SetCurrentWidth(-3);
    EXPECT_EQ(drawing.GetCurrentLineWidth(), -3);

    drawing.SetDefaultWidth(32501);
    EXPECT_EQ(drawing.GetDefaultLineWidth(), 250);
    drawing.SetDefaultWidth(32500);
    EXPECT_EQ(drawing.GetDefaultLineWidth(), 32500);

    // 0.0009 falls below the lower limit and leaves the scale at 1.0, while 1000 is still
    // accepted.
    drawing.SetLinetypeScale(0.0009);
    EXPECT_DOUBLE_EQ(drawing.GetCurrentLinetypeScale(), 1.0);
    drawing.SetLinetypeScale(1000);
    EXPECT_DOUBLE_EQ(drawing.GetCurrentLinetypeScale(), 1000.0);

    EXPECT_FALSE(drawing.SetGripsMode(3));
    EXPECT_TRUE(drawing.SetGripsMode(2));
    EXPECT_FALSE(drawing.SetBlobSize(0));
    // The limit is widened to 64 bits before 1 is added, so the sum cannot wrap in a narrower
    // type.
    EXPECT_FALSE(drawing.SetBlobSize(int64_t(DrDrawing::kMaxBlobSize) + 1));
    EXPECT_TRUE(drawing.SetBlobSize(3));
    EXPECT_EQ(drawing.GetBlobSize(), 3u);

    drawing.SetColorIndex(1, 3);
    EXPECT_EQ(drawing.GetCurrentColor(), int32_t(0x80000003u));
    // Index 300 and the unknown colour text below both leave the last good colour, 0x80000003,
    // untouched.
    drawing.SetColorIndex(1, 300);
    EXPECT_EQ(drawing.GetCurrentColor(), int32_t(0x80000003u));
    EXPECT_FALSE(drawing.SetColorText(u"no colour"));
    EXPECT_EQ(drawing.GetCurrentColor(), int32_t(0x80000003u));
}

TEST_F(DrawingTest, WidthScaleReportsOnlyRealChanges) {
    drawing.SetModified(false);
    // The group is opened so that the undo records of the following calls are collected and can be
    // counted.
    drawing.GetUndoList()->BeginGroup();
    // 0.2 is already the current value, and zero and negative scales are rejected, so none of
    // these three calls may mark the drawing as modified.
    drawing.SetWidthScale(0.2);
    drawing.SetWidthScale(0.0);
    drawing.SetWidthScale(-1.0);
    EXPECT_FALSE(drawing.IsModified());
    drawing.SetWidthScale(0.5);
    EXPECT_TRUE(drawing.IsModified());
    drawing.GetUndoList()->EndGroup();
    int drwProps = 0;
    // Records are linked through m_next. Counting by kind keeps other records in the list from
    // affecting the result, and only the change to 0.5 may have left one.
    for (CWvObject* r = drawing.GetUndoList()->GetRecords().GetHead(); r; r = r->m_next)
        if (static_cast<CUndoRecord*>(r)->Kind() == kUndoDrwProp) ++drwProps;
    EXPECT_EQ(drwProps, 1);
}

TEST_F(DrawingTest, ClearAllEmptiesEveryTableOnlyWithItsFlag) {
    drawing.ClearAll(false);
    EXPECT_EQ(drawing.GetLayerTable()->GetCount(), 1);
    drawing.ClearAll(true);
    for (int type : {1, 2, 3, 4, 5, 6, 8, 9, 10}) EXPECT_TRUE(drawing.GetTable(type)->IsEmpty()) << type;
    // The id counter goes back to zero with the records, and no current layer may remain once its
    // record is gone.
    EXPECT_EQ(drawing.GetNextId(), 0u);
    EXPECT_EQ(drawing.GetLayerTable()->GetCurrentRecord(), nullptr);
}

TEST_F(DrawingTest, RecomputeNextIdNeverLowersTheCounter) {
    const uint64_t next = drawing.GetNextId();
    // Passing the value the counter already has changes nothing and answers false. Only a higher
    // one raises it, and ReleaseLastId then steps back by one, from next + 10 to next + 9.
    EXPECT_FALSE(drawing.RecomputeNextId(next));
    EXPECT_EQ(drawing.GetNextId(), next);
    EXPECT_TRUE(drawing.RecomputeNextId(next + 10));
    EXPECT_EQ(drawing.GetNextId(), next + 10);
    EXPECT_EQ(drawing.ReleaseLastId(), next + 9);
}

TEST_F(DrawingTest, UsageCountsTakeLayersAndLinetypesOfEntities) {
    DrDbBlock* model = drawing.GetModelSpace();
    auto* layer = drawing.GetLayerTable()->GetFirstRecord();
    for (int i = 0; i < 3; ++i) {
        auto* e = new TestEntity(model);
        model->AddEntity(e);
        // The third entity is erased after it was added, so it is still handed to the block but
        // must not be counted: three entities give a layer count of 2.
        if (i == 2) e->SetFlag(kEntFlagErased, true);
    }
    drawing.CountRecordUses();
    EXPECT_EQ(layer->GetUsageCount(), 2);
    // The layer's own linetype counts once more.
    auto* linetype = static_cast<DrDbLayer*>(layer)->GetLinetype();
    ASSERT_NE(linetype, nullptr);
    EXPECT_GE(linetype->GetUsageCount(), 1);
    // Fillings count their entities too, so a filling in use is not deleted.
    DrDbTableRecord* filling = drawing.GetFillingTable()->AddFilling(u"Bricks", 0);
    static_cast<DrDbEntity*>(model->GetFirstEntity())->SetFilling(filling);
    // The 7 is a stale count planted on purpose. The result must be 1, not 8, which shows that
    // counting starts afresh on each call.
    filling->SetUsageCount(7);
    drawing.CountRecordUses();
    EXPECT_EQ(filling->GetUsageCount(), 1);
}

// An entity that never settles: it stays marked for regeneration.
class RestlessEntity : public TestEntity {
public:
    using TestEntity::TestEntity;
    // Marking itself again inside Regen leaves the entity due on the next pass too, so regens ends
    // up equal to the number of passes made.
    double Regen() override {
        ++regens;
        MarkRegen();
        return 0.0;
    }
    int regens = 0;
};

TEST_F(DrawingTest, RegenAllBlocksGivesUpAfterItsPasses) {
    DrDbBlock* model = drawing.GetModelSpace();
    auto* restless = new RestlessEntity(model);
    model->AppendEntity(restless);
    auto* calm = new TestEntity(model);
    calm->b = {2, 3};
    model->AppendEntity(calm);
    drawing.RegenAllBlocks();
    // Without a limit on passes this entity would keep the loop running forever. The calm entity
    // shows that the block's extents are still worked out when the limit is reached: its b of 2
    // and 3 gives an xmax of 2.
    EXPECT_EQ(restless->regens, DrDrawing::kMaxRegenPasses);
    EXPECT_DOUBLE_EQ(model->GetExtents().xmax, 2.0);
}

TEST_F(DrawingTest, CurrentBlockAndLayoutTakeOnlyTheirKinds) {
    DrDbBlockTable* blocks = drawing.GetBlockTable();
    DrDbBlock* block = blocks->AddBlock(u"B", nullptr);
    DrDbBlock* layout = blocks->AddLayout(u"L");
    ASSERT_NE(block, nullptr);
    ASSERT_NE(layout, nullptr);
    // Layouts and ordinary blocks come from the same table, so the setters must tell them apart:
    // each refuses the other's kind and returns false.
    EXPECT_FALSE(drawing.SetCurrentBlock(layout));
    EXPECT_TRUE(drawing.SetCurrentBlock(block));
    EXPECT_EQ(drawing.GetCurrentBlock(), block);
    EXPECT_FALSE(drawing.SetCurrentLayout(block, true));
    EXPECT_TRUE(drawing.SetCurrentLayout(layout, true));
    EXPECT_EQ(drawing.GetCurrentLayout(), layout);
    DrDrawing other;
    other.Reset();
    // A block that belongs to another drawing is refused as well.
    EXPECT_FALSE(drawing.SetCurrentLayout(other.GetModelSpace(), true));
}

TEST_F(DrawingTest, ResetRaisesNoEventAndRestoresTheSwitch) {
    int calls = 0;
    // A lambda used as a plain callback cannot capture the local count, so it reaches it through
    // this static pointer. The pointer is assigned separately because a static initializer runs
    // only once, while calls is a new variable in each run.
    static int* counter = nullptr;
    counter = &calls;
    GetEventRecord(303)->SetProc([](DrEventRecord*) -> int32_t { return ++*counter, 0; }, 0, nullptr);
    // Events are switched on first, so that the check after Reset shows the switch was put back
    // and not merely left off.
    SetEventsEnabled(true);
    drawing.Reset();
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(EventsEnabled());
    // The direct ClearAll raises event 303 once. This proves that the callback was live and that
    // the zero after Reset came from events being held back.
    drawing.ClearAll(true);
    EXPECT_EQ(calls, 1);
}

}  // namespace

namespace {

TEST_F(DrawingTest, PickingOnLockedLayersFollowsTheDrawing) {
    DrDbBlock* model = drawing.GetModelSpace();
    auto* e = new TestEntity(model);
    e->b = {1, 1};
    model->AddEntity(e);
    e->Regen();
    auto* layer = static_cast<DrDbLayer*>(drawing.GetLayerTable()->GetCurrentRecord());
    layer->SetLocked(true);
    // The rectangle reaches from -1 to 2 and encloses the entity's box, so a miss can only come
    // from the locked layer.
    const CGeRect all{-1, -1, 2, 2};
    EXPECT_EQ(model->PickByRect(all, false, false), 0);
    // Only the drawing's setting changes between the two picks. The layer stays locked, and the
    // same call now finds the entity.
    drawing.SetPickOnLockedLayers(true);
    EXPECT_EQ(model->PickByRect(all, false, false), 1);
}

}  // namespace
