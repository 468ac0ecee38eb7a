/*
 * Exercises a drawing's block table: model space, paper layouts, ordinary blocks, their naming and
 * the current block. Each test gets a fresh drawing from the fixture and builds up its table step
 * by step, with model space first. Expected names, numbers and counts rest on the lines before
 * them, so an added or moved step shifts later results.
 */
#include "EntityTestSupport.h"
#include "database/tables/DrDbBlockTable.h"
#include "database/props/DrPropValue.h"

namespace {

struct BlockTableFixture : LangTableFixture {
    DrDrawing drawing;
    // Bound from the drawing, which must therefore stay declared before it.
    DrDbBlockTable& table = *drawing.GetBlockTable();
    // Gives the word that generated display names start with, as in Layout1.
    void SetUp() override { AddText(u"BLK_LAYOUT", u"Layout"); }
    // Null gives "(none)", so a failed call shows as a mismatch, not a crash.
    static std::u16string Name(const DrDbBlock* b) { return b ? b->GetName() : u"(none)"; }
    static std::u16string Shown(const DrDbBlock* b) { return b ? b->GetLayoutName() : u"(none)"; }
};

}  // namespace

TEST_F(BlockTableFixture, ModelSpaceAndLayoutNaming) {
    EXPECT_EQ(table.AddLayout(nullptr), nullptr);  // no model space yet
    DrDbBlock* model = table.CreateModelSpace();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(Name(model), u"*Model_Space");
    EXPECT_EQ(table.GetCurrentRecord(), model);
    EXPECT_NE(model->m_id, 0u);
    EXPECT_EQ(table.CreateModelSpace(), nullptr);

    DrDbBlock* first = table.AddLayout(nullptr);
    DrDbBlock* second = table.AddLayout(nullptr);
    // Internal names count one behind the display names: none, then 0, then 1.
    EXPECT_EQ(Name(first), u"*Paper_Space");
    EXPECT_EQ(Shown(first), u"Layout1");
    EXPECT_EQ(Name(second), u"*Paper_Space0");
    EXPECT_EQ(Shown(second), u"Layout2");
    EXPECT_EQ(first->GetLayoutInfo()->layoutNumber, 1);
    EXPECT_EQ(second->GetLayoutInfo()->layoutNumber, 2);
    EXPECT_EQ(table.MaxLayoutNumber(), 2);

    EXPECT_EQ(table.AddLayout(u"Layout1"), nullptr);  // display names compare exactly
    DrDbBlock* lower = table.AddLayout(u"layout1");
    ASSERT_NE(lower, nullptr);
    EXPECT_EQ(Name(lower), u"*Paper_Space1");
    // A name in the internal form is kept as the internal name, compared without case, and the
    // display name is generated.
    DrDbBlock* internal = table.AddLayout(u"*paper_space7");
    ASSERT_NE(internal, nullptr);
    EXPECT_EQ(Name(internal), u"*paper_space7");
    EXPECT_EQ(Shown(internal), u"Layout3");
    EXPECT_EQ(table.AddLayout(u"*PAPER_SPACE7"), nullptr);
    EXPECT_EQ(table.FindLayoutByName(u"layout1"), lower);

    // Model space and four layouts; passing true to FirstLayout skips model space.
    EXPECT_EQ(table.CountLayouts(false), 5);
    EXPECT_EQ(table.FirstLayout(true), first);
    EXPECT_EQ(DrDbBlockTable::NextLayout(first), second);
    EXPECT_EQ(DrDbBlockTable::PrevLayout(first), model);
}

TEST_F(BlockTableFixture, BlockNamesAndCurrentBlock) {
    DrPropValue pv;
    DrDbBlock* model = table.CreateModelSpace();
    DrDbBlock* layout = table.AddLayout(nullptr);
    bool existed = true;
    DrDbBlock* b1 = table.AddBlock(nullptr, &existed);
    EXPECT_FALSE(existed);
    DrDbBlock* b2 = table.AddBlock(nullptr, &existed);
    EXPECT_EQ(Name(b1), u"Block 1");
    EXPECT_EQ(Name(b2), u"Block 2");
    DrDbBlock* b3 = table.AddEmptyBlock();
    EXPECT_EQ(b3->m_id, 0u);
    EXPECT_TRUE(table.SetBlockName(b3, nullptr));
    EXPECT_EQ(Name(b3), u"Block 3");
    EXPECT_FALSE(table.SetBlockName(b3, u"block 1"));
    EXPECT_EQ(table.AddBlock(u"BLOCK 2", &existed), b2);
    EXPECT_TRUE(existed);
    // Without a flag to report it, an existing name gives null instead of the block found.
    EXPECT_EQ(table.AddBlock(u"Block 2", nullptr), nullptr);

    pv.SetString(u"Block 1");
    EXPECT_FALSE(b3->SetPropValue(4002, AsPut(pv, kPropString)));  // rename keeps names unique
    pv.SetString(u"Door");
    EXPECT_TRUE(b3->SetPropValue(4002, AsPut(pv, kPropString)));
    EXPECT_EQ(Name(b3), u"Door");

    EXPECT_TRUE(table.SetCurrent(b1));
    EXPECT_FALSE(table.SetCurrent(layout));
    EXPECT_EQ(table.GetCurrentRecord(), b1);
    EXPECT_FALSE(table.SetCurrent(model));
    EXPECT_TRUE(table.SetCurrentByName(u"door"));
    EXPECT_EQ(table.GetCurrentRecord(), b3);

    b2->SetDeleted(true);
    EXPECT_FALSE(table.SetCurrent(b2));
    // b1 and b3 remain; with model space and the layout, four are saved.
    EXPECT_EQ(table.CountOrdinaryBlocks(), 2);
    EXPECT_EQ(table.CountSaved(), 4);
    table.SetCurrent(b2 == nullptr ? nullptr : b1);
    table.PurgeDeleted();
    EXPECT_EQ(table.GetCount(), 4);
    EXPECT_TRUE(table.RemoveBlock(b1));
    // Removing the current block leaves none current.
    EXPECT_EQ(table.GetCurrentRecord(), nullptr);
    table.Clear();
    EXPECT_TRUE(table.IsEmpty());
}

TEST_F(BlockTableFixture, EntityCountsAndIds) {
    DrDbBlock* model = table.CreateModelSpace();
    DrDbBlock* block = table.AddBlock(u"B", nullptr);
    AddSegment(*model, 0, 0, 1, 1)->SetId(70);
    AddSegment(*block, 0, 0, 1, 1)->SetId(90);
    AddSegment(*block, 0, 0, 1, 1)->SetErased(true);
    // The erased segment is not counted, which leaves one in each block.
    EXPECT_EQ(table.CountEntitiesToSave(), 2);
    EXPECT_EQ(table.GetMaxEntityId(), 90u);
    block->SetDeleted(true);
    EXPECT_EQ(table.CountEntitiesToSave(), 1);
}
