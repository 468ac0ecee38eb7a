// The exported block selection functions: the cursor and its invalidation,
// selecting, the selection transforms, making blocks from the selection and
// copying layers.
#include <vector>

#include "CreateTestSupport.h"
#include "database/tables/DrDbBlockTable.h"
#include "database/tables/DrDbLayer.h"
#include "database/tables/DrDbLayerTable.h"
#include "entities/refs/DrDbBlockRef.h"
#include "database/tables/DrDbSymbolTable.h"
#include "database/tables/DrTableType.h"
#include "entities/basic/DrDbLine.h"
#include "entities/create/DrBlockCreate.h"
#include "entities/create/DrRefTextCreate.h"

namespace {

std::vector<int32_t> g_events;
int32_t OnEvent(DrHandle event) {
    g_events.push_back(drPropGetInt(event, DR_PROP_EVENT_ID));
    return 0;
}

class BlockSel : public CreateApiTest {
protected:
    void SetUp() override {
        CreateApiTest::SetUp();
        a = AddLine(model, {0, 0}, {1, 0});
        b = AddLine(model, {0, 1}, {1, 1});
        c = AddLine(model, {0, 2}, {1, 2});
        g_events.clear();
        drEventSetProc(151, OnEvent, 0, nullptr);
        drEventSetProc(132, OnEvent, 0, nullptr);
        drEventsEnable(1);
    }
    void TearDown() override {
        drEventSetProc(151, nullptr, 0, nullptr);
        drEventSetProc(132, nullptr, 0, nullptr);
        drBlockGetFirstSel(nullptr);  // leaves the cursor clear
        CreateApiTest::TearDown();
    }
    DrDbBlockTable* Blocks() { return dynamic_cast<DrDbBlockTable*>(drawing->GetTable(kTableBlock)); }
    std::vector<DrHandle> Walk(DrHandle first, DrHandle next) {
        std::vector<DrHandle> out;
        for (DrHandle e = drBlockGetFirstSel(first); e; e = drBlockGetNextSel(next)) out.push_back(e);
        return out;
    }

    DrDbLine* a = nullptr;
    DrDbLine* b = nullptr;
    DrDbLine* c = nullptr;
};

TEST_F(BlockSel, CursorWalksTheSelectionOfItsBlock) {
    // Before any walk: NULL, the code untouched even for a bad block.
    DrApiError::SetCode(5);
    EXPECT_EQ(drBlockGetNextSel(nullptr), nullptr);
    EXPECT_EQ(drGetErrorCode(), 5);

    // Select all on an empty selection; unselect on an empty one raises nothing.
    EXPECT_EQ(drBlockSelectEnt(model, nullptr, 0), 1);
    EXPECT_TRUE(g_events.empty());
    EXPECT_EQ(drBlockSelectEnt(model, c, 1), 1);
    EXPECT_EQ(drBlockSelectEnt(model, a, 1), 1);
    EXPECT_EQ(g_events, (std::vector<int32_t>{151, 151}));
    EXPECT_EQ(Walk(model, model), (std::vector<DrHandle>{c, a}));

    // On another block the walk goes on through the first one's selection.
    DrDbBlock* other = Blocks()->AddBlock(u"OTHER", nullptr);
    EXPECT_EQ(drBlockGetFirstSel(model), c);
    EXPECT_EQ(drBlockGetNextSel(other), a);
    EXPECT_EQ(drBlockGetNextSel(other), nullptr);

    // Any change of the walked list ends the walk.
    EXPECT_EQ(drBlockGetFirstSel(model), c);
    EXPECT_EQ(drBlockSelectEnt(model, a, 0), 1);
    EXPECT_EQ(drBlockGetNextSel(model), nullptr);
    EXPECT_EQ(drBlockGetFirstSel(model), c);
    drBlockSelectEnt(model, b, 1);
    EXPECT_EQ(drBlockGetNextSel(model), nullptr);

    // A bad block clears the cursor with code 1.
    EXPECT_EQ(drBlockGetFirstSel(model), c);
    EXPECT_EQ(drBlockGetNextSel(a), nullptr);
    EXPECT_EQ(drGetErrorCode(), 1);
    EXPECT_EQ(drBlockGetNextSel(model), nullptr);

    // An entity of another block or a non-entity is refused.
    EXPECT_EQ(drBlockSelectEnt(model, other, 1), 0);
    EXPECT_EQ(drGetErrorCode(), 0);
    EXPECT_EQ(drBlockUnselect(model), 1);
    EXPECT_EQ(model->GetSelSet().GetCount(), 0);
}

TEST_F(BlockSel, TransformsOnTheSelection) {
    drBlockSelectEnt(model, a, 1);
    drBlockSelectEnt(model, b, 1);
    g_events.clear();
    EXPECT_EQ(drBlockSelMove(model, 10, 0, 1, 1), 1);
    EXPECT_DOUBLE_EQ(a->x1, 0.0);
    EXPECT_FALSE(a->IsSelected());
    EXPECT_FALSE(b->IsSelected());
    std::vector<DrHandle> copies = Walk(model, model);
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_DOUBLE_EQ(static_cast<DrDbLine*>(copies[0])->x1, 10.0);

    const int before = model->CountEntities();
    EXPECT_EQ(drBlockSelSplit(model, 1), 1);
    EXPECT_EQ(drBlockSelSplit(model, 1001), 1);
    EXPECT_EQ(model->CountEntities(), before);
    EXPECT_EQ(drBlockSelAlign(model, 8, 100, 100), 1);
    EXPECT_DOUBLE_EQ(static_cast<DrDbLine*>(copies[0])->x1, 10.0);
    EXPECT_EQ(drBlockSelErase(model), 1);
    EXPECT_TRUE(static_cast<DrDbEntity*>(copies[0])->IsErased());
    EXPECT_EQ(model->GetSelSet().GetCount(), 0);
    EXPECT_EQ(drBlockSelMove(nullptr, 1, 1, 0, 0), 0);
    EXPECT_EQ(drGetErrorCode(), 1);
}

TEST_F(BlockSel, BlocksFromTheSelection) {
    DrDbBlock* existing = Blocks()->AddBlock(u"PART", nullptr);
    DrDbLine* old = AddLine(existing, {5, 5}, {6, 6});
    (void)old;
    EXPECT_EQ(drBlockSelBlock(model, u"part", 0, 0, 0, 0), nullptr);  // empty selection
    drBlockSelectEnt(model, a, 1);
    EXPECT_EQ(drBlockSelBlock(model, u"part", 0, 0, 0, 0), nullptr);
    EXPECT_TRUE(a->IsSelected());
    EXPECT_EQ(drBlockSelBlock(model, u"part", 0, 0, 0, 1), existing);
    EXPECT_EQ(existing->CountEntities(), 1);
    EXPECT_EQ(static_cast<DrDbLine*>(existing->GetFirstEntity())->y1, 0.0);

    // A selected reference to PART made into PART, directly or nested: refused.
    DrDbBlock* holder = Blocks()->AddBlock(u"HOLDER", nullptr);
    AddBlockRefUniform(holder, existing, {0, 0}, 1, 0);
    DrDbEntity* direct = AddBlockRefUniform(model, existing, {0, 0}, 1, 0);
    DrDbEntity* nested = AddBlockRefUniform(model, holder, {0, 0}, 1, 0);
    for (DrDbEntity* ref : {direct, nested}) {
        drBlockUnselect(model);
        drBlockSelectEnt(model, ref, 1);
        EXPECT_EQ(drBlockSelBlock(model, u"PART", 0, 0, 0, 1), nullptr);
        EXPECT_EQ(existing->CountEntities(), 1);
        EXPECT_TRUE(ref->IsSelected());
    }
    // Refilling the very block whose selection is copied: refused.
    drBlockUnselect(model);
    drBlockSelectEnt(holder, holder->GetFirstEntity(), 1);
    EXPECT_EQ(drBlockSelBlock(holder, u"HOLDER", 0, 0, 0, 1), nullptr);
    EXPECT_EQ(holder->CountEntities(), 1);

    // Mode 1: a reference in place of the erased selection.
    drBlockUnselect(holder);
    drBlockSelectEnt(model, b, 1);
    DrHandle ref = drBlockSelBlock(model, u"NEW", 2, 3, 1, 0);
    ASSERT_NE(ref, nullptr);
    EXPECT_EQ(static_cast<DrDbEntity*>(ref)->GetType(), kEntBlockRef);
    EXPECT_TRUE(b->IsErased());
}

TEST_F(BlockSel, CopyLayer) {
    DrDbSymbolTable* layers = drawing->GetTable(kTableLayer);
    DrDbTableRecord* layer = layers->GetCurrentRecord();
    EXPECT_EQ(drBlockCopyLayer(model, layer, layer), 0);
    EXPECT_EQ(drBlockCopyLayer(model, layer, model), 0);
    EXPECT_EQ(drGetErrorCode(), 0);
    auto* table = dynamic_cast<DrDbLayerTable*>(layers);
    ASSERT_NE(table, nullptr);
    DrDbTableRecord* walls = table->AddLayer(u"Walls", 1, nullptr, 0);
    ASSERT_NE(walls, nullptr);
    b->SetErased(true);
    const auto before = model->GetEntityList().GetCount();
    EXPECT_EQ(drBlockCopyLayer(model, layer, walls), 3);  // erased ones too
    EXPECT_EQ(model->GetEntityList().GetCount(), before + 3);
    EXPECT_EQ(model->GetLastEntity()->GetLayer(), walls);
}

}  // namespace
