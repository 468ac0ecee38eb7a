// The exported ordering functions: grouping by layer (with the progress box
// from the 10000th entity), sorting by unsigned keys, keys from id pairs,
// the jump length and the reserved tour order.
#include <memory>
#include <vector>

#include "CreateTestSupport.h"
#include "database/DrDatabaseHooks.h"
#include "database/drawing/DrProgress.h"
#include "database/tables/DrDbLayer.h"
#include "database/tables/DrDbLayerTable.h"
#include "entities/basic/DrDbLine.h"
#include "entities/create/DrBlockCreate.h"
#include "core/constants.h"
#include "ui/msgbox.h"
#include "ui/script.h"

namespace {

// These tests build lines in a drawing's model block, call the exported ordering functions on it,
// and compare the block's entity list, return values and error codes with what is expected.
// Progress is observed through a factory installed in the global database hooks, which hands out
// silent boxes and records its findings in these two globals. The count is reset before each test,
// while the range end keeps its last value and means something only after a box has been made.
int g_boxes = 0;
int64_t g_rangeEnd = 0;
struct CountingBox : DrProgressBox {
    void SetTitle(const char16_t*) override {}
    void SetRange(int64_t, int64_t end) override { g_rangeEnd = end; }
    void SetPosition(int64_t) override {}
    void SetCountingMode(bool) override {}
    void Paint() override {}
    bool Step() override { return false; }
};
// Only a box of 300 by 90 is counted, so the test also pins the requested size. A box of another
// size is still supplied, but leaves the count alone.
std::unique_ptr<DrProgressBox> MakeBox(void*, int32_t w, int32_t h, const char16_t*) {
    if (w == 300 && h == 90) ++g_boxes;
    return std::make_unique<CountingBox>();
}

class BlockOrder : public DrawingWindowTest {
protected:
    void SetUp() override {
        DrawingWindowTest::SetUp();
        g_boxes = 0;
    }
    void TearDown() override {
        // The hook is reached through a global accessor, not the fixture, so a factory left here
        // would go on serving later tests.
        DatabaseHooks().progressBoxes = nullptr;
        DrawingWindowTest::TearDown();
    }
    // With a null layer the line stays on the layer AddLine gave it.
    DrDbLine* Line(DrDbLayer* layer, double x = 0) {
        DrDbLine* l = AddLine(model, {x, 0}, {x + 1, 0});
        if (layer) l->SetLayer(layer);
        return l;
    }
    // The walk does not filter erased entities, which lets the grouping test see where an erased
    // line ends up.
    std::vector<DrDbEntity*> Order() {
        std::vector<DrDbEntity*> out;
        for (DrDbEntity* e = model->GetFirstEntity(); e; e = e->Next()) out.push_back(e);
        return out;
    }
};

// The lines are made as b1, a1, b2. Layer A was added before B, so a1 comes first, and b1 stays
// ahead of b2.
TEST_F(BlockOrder, GroupsByLayerInTableOrderKeepingOrderWithinALayer) {
    DrDbLayerTable& t = *drawing->GetLayerTable();
    DrDbLayer* a = t.AddLayer(u"A", 1, nullptr, -1);
    DrDbLayer* b = t.AddLayer(u"B", 1, nullptr, -1);
    DrDbLine* b1 = Line(b);
    DrDbLine* a1 = Line(a);
    DrDbLine* b2 = Line(b);
    b2->SetErased(true);  // erased ones move with their layer
    EXPECT_EQ(drBlockOrderByLayers(model, nullptr), 1);
    EXPECT_EQ(Order(), (std::vector<DrDbEntity*>{a1, b1, b2}));
    // A line is not a block, so the call answers 0 with error code 1.
    EXPECT_EQ(drBlockSortEnts(a1, 1, nullptr), 0);
    EXPECT_EQ(drGetErrorCode(), 1);
}

TEST_F(BlockOrder, ProgressBoxFromTheTenThousandthEntityWithAParent) {
    DatabaseHooks().progressBoxes = &MakeBox;
    for (int i = 0; i < 9999; ++i) Line(nullptr);
    EXPECT_EQ(drBlockSortEnts(model, 1, window), 1);
    EXPECT_EQ(g_boxes, 0);
    Line(nullptr);
    EXPECT_EQ(drBlockSortEnts(model, 1, nullptr), 1);  // no parent, no box
    EXPECT_EQ(g_boxes, 0);
    EXPECT_EQ(drBlockSortEnts(model, 1, window), 1);
    EXPECT_EQ(g_boxes, 1);
    // The range is twice the entity count: 10000 entities give 20000.
    EXPECT_EQ(g_rangeEnd, 20000);
    EXPECT_EQ(model->GetEntityList().GetCount(), 10000);
}

TEST_F(BlockOrder, SortsByUnsignedKeysStably) {
    std::vector<DrDbLine*> lines;
    for (int i = 0; i < 5; ++i) lines.push_back(Line(nullptr, i));
    // Read as unsigned, -1 is 4294967295 and sorts last. The two lines with key 5 keep their
    // creation order, lines[0] before lines[2].
    const int32_t keys[] = {5, 1, 5, 0, -1};
    for (int i = 0; i < 5; ++i) ASSERT_EQ(drPropPutInt(lines[size_t(i)], 5040, keys[i]), 1);
    EXPECT_EQ(drBlockSortEnts(model, 0, window), 1);
    EXPECT_EQ(Order(), (std::vector<DrDbEntity*>{lines[3], lines[1], lines[0], lines[2], lines[4]}));
}

TEST_F(BlockOrder, PairsGiveKeysAndOnlyCountPairsAreRead) {
    std::vector<DrDbLine*> lines;
    for (int i = 0; i < 4; ++i) lines.push_back(Line(nullptr, i));
    lines[0]->SetOrderKey(10);
    lines[1]->SetOrderKey(20);
    lines[2]->SetOrderKey(30);
    lines[3]->SetOrderKey(40);
    // Pairs for two ids only (one matching no entity); the fourth record
    // lies beyond count and must not be read.
    const DrSortPair pairs[] = {{lines[3]->GetId(), 15}, {999999, 1}, {lines[3]->GetId(), 99}, {lines[0]->GetId(), 50}};
    EXPECT_EQ(drBlockSortEnts2(model, pairs, 3), 1);
    EXPECT_EQ(Order(), (std::vector<DrDbEntity*>{lines[0], lines[3], lines[1], lines[2]}));
    // The id of lines[3] occurs twice among the pairs read, and the first key, 15, wins over 99.
    // The keys are then 10, 20, 30 and 15, which puts lines[3] second.
    EXPECT_EQ(lines[3]->GetOrderKey(), 15);
    EXPECT_EQ(lines[0]->GetOrderKey(), 10);
    EXPECT_EQ(drBlockSortEnts2(model, nullptr, 5), 1);
    EXPECT_EQ(drBlockSortEnts2(nullptr, pairs, 1), 0);
}

TEST_F(BlockOrder, JumpLengthBetweenCentresOnOneLayer) {
    DrDbLayerTable& t = *drawing->GetLayerTable();
    DrDbLayer* a = t.AddLayer(u"A", 1, nullptr, -1);
    AddLine(model, {-1, -1}, {1, 1})->SetLayer(a);
    EXPECT_DOUBLE_EQ(drBlockGetJumpsLen(model, a, nullptr), 0.0);
    AddLine(model, {100, 100}, {101, 101});  // on the current layer
    // The centres on layer A are (0, 0) and (3, 4), so the jump is 5. The line near (100, 100)
    // lies on another layer and adds nothing.
    AddLine(model, {2, 3}, {4, 5})->SetLayer(a);
    drBlockUpdate(model, 1, nullptr);
    EXPECT_DOUBLE_EQ(drBlockGetJumpsLen(model, a, nullptr), 5.0);
    EXPECT_DOUBLE_EQ(drBlockGetJumpsLen(model, nullptr, nullptr), 0.0);
    EXPECT_DOUBLE_EQ(drBlockGetJumpsLen(model, model, nullptr), 0.0);  // a block is a record, but holds none
    EXPECT_DOUBLE_EQ(drBlockGetJumpsLen(model, window, nullptr), 0.0);

    // With a window the length is shown.
    std::u16string shown;
    // The script must be in place before the call below, because the message box opens and is
    // answered inside it. The text is copied out before OK is clicked.
    os::script::on(os::kMessageBoxTemplate)
        .run([&](os::HWND box) {
            char16_t text[200] = {};
            os::GetWindowText(os::GetDlgItem(box, os::kMessageBoxText), text, 200);
            shown = text;
        })
        .click(os::IDOK);
    EXPECT_DOUBLE_EQ(drBlockGetJumpsLen(model, a, window), 5.0);
    EXPECT_EQ(shown, u"Jumps Length = 5\nLayer: 'A'");

    // A layer or null is accepted, while a window handle in the layer's place answers 0.
    EXPECT_EQ(drBlockSortTSP(model, a), 1);
    EXPECT_EQ(drBlockSortTSP(model, nullptr), 1);
    EXPECT_EQ(drBlockSortTSP(model, window), 0);
}

}  // namespace
