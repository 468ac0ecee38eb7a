#include "UndoTestSupport.h"
#include "database/entity/DrEntityCreate.h"

namespace {

int g_added = 0;
int g_propEvents = 0;
int32_t CountAdded(DrEventRecord*) { ++g_added; return 0; }
int32_t CountProps(DrEventRecord*) { ++g_propEvents; return 0; }

class EntityCreate : public EventsFixture {
protected:
    void SetUp() override {
        EventsFixture::SetUp();
        // New entities keep their own fill colour unless a test sets one.
        drawing.SetFillColor(kColorByBlock);
        g_added = 0;
        g_propEvents = 0;
        GetEventRecord(kEventEntityAdded)->SetProc(CountAdded, 0, nullptr);
        GetEventRecord(kEventEntPropChanged)->SetProc(CountProps, 0, nullptr);
    }
    DrDrawing drawing;
    DrDbBlock block{&drawing, kBlockOrdinary};
};

}  // namespace

TEST_F(EntityCreate, AddEntityStampsTheCurrentValues) {
    auto* layer = NewRecord(drawing, kTableLayer, u"Walls");
    auto* ltype = NewRecord(drawing, kTableLinetype, u"Dash");
    drawing.GetTable(kTableLayer)->SetCurrentRecord(layer);
    drawing.GetTable(kTableLinetype)->SetCurrentRecord(ltype);
    drawing.SetColor(3);
    drawing.SetFillColor(4);
    drawing.SetLinetypeScale(2.5);
    drawing.SetCurrentWidth(50);
    drawing.GetUndoList()->BeginGroup();
    DrDbEntity* a = block.AddEntity(new TestEntity(&block));
    DrDbEntity* b = block.AddEntity(new TestEntity(&block));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(b->GetId(), a->GetId() + 1);
    EXPECT_EQ(block.GetLastEntity(), b);
    EXPECT_EQ(a->GetLayer(), layer);
    EXPECT_EQ(a->GetLinetype(), ltype);
    EXPECT_EQ(a->GetLinetypeScale(), 2.5f);
    EXPECT_EQ(a->GetColor(), 3);
    EXPECT_EQ(a->GetFillColor(), 4);
    EXPECT_EQ(a->GetWidth(), 50);
    EXPECT_TRUE(a->NeedsRegen());
    // Events were off; the colours were recorded (the group would erase the entity anyway).
    EXPECT_EQ(g_propEvents, 0);
    EXPECT_TRUE(EventsEnabled());
    EXPECT_EQ(Kinds(*drawing.GetUndoList()), (std::vector<int>{kUndoBegin, kUndoEntProp, kUndoEntProp, kUndoEntProp, kUndoEntProp}));
    EXPECT_EQ(g_added, 0);
    EXPECT_EQ(block.GetFlags() & (kBlockFlag40 | kBlockFlagAttributes), 0u);

    // The drawing refuses out-of-range current values: new entities take the
    // values it kept.
    drawing.SetLinetypeScale(5000.0);
    drawing.SetCurrentWidth(32501);
    DrDbEntity* c = block.AddEntity(new TestEntity(&block, kEntBlockRef));
    EXPECT_EQ(c->GetLinetypeScale(), 2.5f);
    EXPECT_EQ(c->GetWidth(), 50);
    EXPECT_EQ(block.GetFlags() & kBlockFlag40, kBlockFlag40);
    block.AddEntity(new TestEntity(&block, kEntAttDef));
    EXPECT_EQ(block.GetFlags() & kBlockFlagAttributes, kBlockFlagAttributes);
    SetEventsEnabled(false);
    block.AddEntity(new TestEntity(&block));
    EXPECT_FALSE(EventsEnabled());  // the previous state comes back
    SetEventsEnabled(true);
}

TEST_F(EntityCreate, SetupBracketReportsOnceAsItsContextSays) {
    drawing.GetUndoList()->BeginGroup();
    {
        DrCreateSetup setup(&block, new TestEntity(&block));
        ASSERT_NE(setup.Entity(), nullptr);
        EXPECT_FALSE(EventsEnabled());
        EXPECT_FALSE(drawing.GetUndoList()->IsRecording());
        setup.Entity()->SetColor(9);  // the class setup: nothing recorded
        DrDbEntity* e = setup.Finish();
        EXPECT_EQ(e, setup.Entity());
    }
    EXPECT_TRUE(EventsEnabled());
    EXPECT_TRUE(drawing.GetUndoList()->IsRecording());
    EXPECT_EQ(g_added, 1);
    EXPECT_EQ(g_propEvents, 0);
    EXPECT_EQ(Kinds(*drawing.GetUndoList()), (std::vector<int>{kUndoBegin, kUndoAddEntity}));

    // The context decides: unreported makes neither event nor record; a
    // report without the host event still writes the undo record.
    DrCreateSetup(Unreported(&block), new TestEntity(&block)).Finish();
    EXPECT_EQ(g_added, 1);
    EXPECT_EQ(drawing.GetUndoList()->GetRecords().GetCount(), 2);
    DrCreateSetup({&block, true, {.hostEvent = false}}, new TestEntity(&block)).Finish();
    EXPECT_EQ(g_added, 1);
    EXPECT_EQ(Kinds(*drawing.GetUndoList()), (std::vector<int>{kUndoBegin, kUndoAddEntity, kUndoAddEntity}));

    // Not reported; a bracket left without Finish still restores.
    DrCreateSetup(&block, new TestEntity(&block)).Finish(false);
    { DrCreateSetup left(&block, new TestEntity(&block), false); EXPECT_TRUE(drawing.GetUndoList()->IsRecording()); }
    EXPECT_TRUE(EventsEnabled());
    EXPECT_EQ(g_added, 1);
    drawing.GetUndoList()->EndGroup();
    EXPECT_EQ(block.GetEntityList().GetCount(), 5);

    // Undoing the group erases the reported entity.
    ASSERT_TRUE(drawing.GetUndoList()->Undo(&block));
    EXPECT_TRUE(block.GetFirstEntity()->IsErased());
}
