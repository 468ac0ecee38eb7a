// The exported block functions: walking with and without erased entities,
// lookups, purge and clear (handles dying, undo after both), the whole-block
// transforms, the update, a layout's paper and the view rectangles.
#include <vector>

#include "CreateTestSupport.h"
#include "database/drawing/DrPaperSize.h"
#include "database/styles/DrDbLinetype.h"
#include "database/styles/DrDbLinetypeTable.h"
#include "database/tables/DrDbBlockTable.h"
#include "database/tables/DrDbLayer.h"
#include "database/tables/DrDbLayerTable.h"
#include "database/tables/DrTableType.h"
#include "entities/basic/DrDbLine.h"
#include "entities/create/DrBlockCreate.h"
#include "entities/refs/DrDbBlockRef.h"
#include "environment/DrEnvironment.h"

namespace {

// A free function and a global because the event hook takes a plain function pointer. The test
// that counts zeroes this before it registers the callback.
int g_selectionEvents = 0;
int32_t OnSelection(DrHandle) {
    ++g_selectionEvents;
    return 0;
}

class BlockWalk : public CreateApiTest {
protected:
    // Two of the tests end with property 30 still at 1, and the environment outlives the fixture,
    // so erased entities have to be skipped again before the next test starts.
    void TearDown() override {
        Environment().skipErased = true;
        CreateApiTest::TearDown();
    }
    // A horizontal line from (0, y) to (1, y), so x2 starts at 1 in the transform arithmetic
    // further down.
    DrDbLine* Line(double y) { return AddLine(model, {0, y}, {1, y}); }
    DrDbBlockTable* Blocks() { return drawing->GetBlockTable(); }
};

TEST_F(BlockWalk, WalksPassOverErasedEntitiesUnlessPropertyThirtyIsSet) {
    // With its only entity erased, the block looks empty from both ends. The same line reappears
    // as soon as property 30 is 1, which shows that erasing leaves it in the list.
    DrDbLine* only = Line(0);
    only->SetErased(true);
    EXPECT_EQ(drBlockGetFirstEnt(model), nullptr);
    EXPECT_EQ(drBlockGetLastEnt(model), nullptr);
    // A null handle addresses the engine-wide properties rather than those of one object.
    EXPECT_EQ(drPropPutBool(nullptr, 30, 1), 1);
    EXPECT_EQ(drBlockGetFirstEnt(model), only);
    EXPECT_EQ(drPropPutBool(nullptr, 30, 0), 1);

    // a, (b erased), c: both directions skip b; the ends give NULL.
    only->SetErased(false);
    DrDbLine* b = Line(1);
    DrDbLine* c = Line(2);
    b->SetErased(true);
    EXPECT_EQ(drBlockGetNextEnt(model, only), c);
    EXPECT_EQ(drBlockGetPrevEnt(model, c), only);
    EXPECT_EQ(drBlockGetNextEnt(model, c), nullptr);
    EXPECT_EQ(drBlockGetPrevEnt(model, only), nullptr);
    EXPECT_EQ(drBlockGetLastEnt(model), c);
    drPropPutBool(nullptr, 30, 1);
    EXPECT_EQ(drBlockGetNextEnt(model, only), b);
    EXPECT_EQ(drBlockGetPrevEnt(model, c), b);

    // A bad entity: NULL with code 0; a bad block: NULL with code 1.
    EXPECT_EQ(drBlockGetNextEnt(model, model), nullptr);
    EXPECT_EQ(drGetErrorCode(), 0);
    EXPECT_EQ(drBlockGetFirstEnt(only), nullptr);
    EXPECT_EQ(drGetErrorCode(), 1);
}

TEST_F(BlockWalk, LookupsByKeyAndId) {
    DrDbLine* a = Line(0);
    DrDbLine* b = Line(1);
    // Both lines carry key 7, so the answer shows the order of the search: a while it is alive,
    // then b, then NULL once both are erased.
    a->SetKey(7);
    b->SetKey(7);
    // Property 5001 is the entity's id. 26 is hexadecimal 1A, the text the IDH lookups use below,
    // in either letter case.
    ASSERT_EQ(drPropPutInt(b, 5001, 26), 1);
    EXPECT_EQ(drBlockGetEntByKey(model, 7), a);
    // Erased entities are never found by key, whatever property 30 says.
    a->SetErased(true);
    drPropPutBool(nullptr, 30, 1);
    EXPECT_EQ(drBlockGetEntByKey(model, 7), b);
    b->SetErased(true);
    EXPECT_EQ(drBlockGetEntByKey(model, 7), nullptr);
    // By id erased ones are found.
    EXPECT_EQ(drBlockGetEntByID(model, 26), b);
    EXPECT_EQ(drBlockGetEntByIDH(model, u"1a"), b);
    EXPECT_EQ(drBlockGetEntByIDH(model, u"1A"), b);
    // No entity has this id yet. The same call finds a at the end, after its id has been set to
    // all ones.
    EXPECT_EQ(drBlockGetEntByID(model, -1), nullptr);
    EXPECT_EQ(drBlockGetEntByIDH(model, u""), nullptr);
    EXPECT_EQ(drBlockGetEntByIDH(model, nullptr), nullptr);
    EXPECT_EQ(drBlockGetEntByIDH(model, u"00000000000000001a"), nullptr);  // too long
    // Finding nothing, even from an empty, null or overlong text, is an answer and not an error.
    EXPECT_EQ(drGetErrorCode(), 0);
    // The id is widened with its sign.
    ASSERT_EQ(drPropPutStr(a, 5001, u"FFFFFFFFFFFFFFFF"), 1);
    EXPECT_EQ(drBlockGetEntByID(model, -1), a);
}

TEST_F(BlockWalk, ReferenceByAttributeSelectsEveryMatchThroughTheSelection) {
    bool existed = false;
    DrDbBlock* tagged = Blocks()->AddBlock(u"TAGGED", &existed);
    tagged->SetFlags(tagged->GetFlags() | kBlockFlagAttributes);
    std::vector<DrDbBlockRef*> refs;
    // D1 appears first and last with D2 between them, so a search that stopped at the first match,
    // or selected every reference, would show up.
    for (const char16_t* value : {u"D1", u"D2", u"D1"}) {
        auto* r = static_cast<DrDbBlockRef*>(model->AddEntity(DrDbBlockRef::Create(model)));
        r->SetRefBlock(tagged);
        r->AddAttrib(u"Mark", value);
        refs.push_back(r);
    }
    g_selectionEvents = 0;
    drEventSetProc(151, OnSelection, 0, nullptr);
    drEventsEnable(1);
    // With a last argument of 0 the call only searches: the first match comes back and no
    // selection event fires. The tag is stored as Mark and found as MARK, so its case does not
    // count.
    EXPECT_EQ(drBlockGetBlkRefByTag(model, u"MARK", u"D1", 0), refs[0]);
    EXPECT_EQ(g_selectionEvents, 0);
    // With 1 it still returns the first match but selects both D1 references, which gives one
    // event for each of the two.
    EXPECT_EQ(drBlockGetBlkRefByTag(model, u"mark", u"D1", 1), refs[0]);
    EXPECT_EQ(g_selectionEvents, 2);
    EXPECT_TRUE(refs[0]->IsSelected() && refs[2]->IsSelected() && !refs[1]->IsSelected());
    EXPECT_EQ(model->GetSelSet().GetCount(), 2);
    EXPECT_EQ(drBlockGetBlkRefByTag(model, u"Mark", u"d1", 0), nullptr);  // values compare exactly
    // Unhooks the callback so that selections in later tests no longer reach it.
    drEventSetProc(151, nullptr, 0, nullptr);
}

TEST_F(BlockWalk, PurgeAndClearFreeEntitiesWhoseHandlesThenFailAndUndoStaysSafe) {
    DrDbLayer* layer = drawing->GetLayerTable()->AddLayer(u"L1", 1, nullptr, -1);
    // The calls with 0 and 1 bracket one undo step. The three additions form the first step and
    // the erasure of a the second.
    drDrwUndoRecord(drawing.get(), 0);
    DrHandle a = drBlockAddLine(model, 0, 0, 1, 0);
    DrHandle b = drBlockAddLine(model, 0, 1, 1, 1);
    DrHandle c = drBlockAddLine(model, 0, 2, 1, 2);
    drDrwUndoRecord(drawing.get(), 1);
    // Puts c alone on L1, so that clearing by layer further down has exactly one entity to take.
    static_cast<DrDbEntity*>(c)->SetLayer(layer);
    // Selected before it is erased, so the purge also has to drop a from the selection set and
    // leave no pointer to a freed line there.
    drBlockSelectEnt(model, a, 1);
    drDrwUndoRecord(drawing.get(), 0);
    EXPECT_EQ(drEntErase(a, 1), 1);
    drDrwUndoRecord(drawing.get(), 1);

    // Frees the erased a and leaves two of the three lines. Its old handle must then be refused
    // with code 1 instead of being followed.
    EXPECT_EQ(drBlockPurge(model), 1);
    EXPECT_EQ(model->GetEntityList().GetCount(), 2);
    EXPECT_EQ(model->GetSelSet().GetCount(), 0);
    EXPECT_EQ(drEntMove(a, 1, 1), 0);
    EXPECT_EQ(drGetErrorCode(), 1);
    drDrwUndo(drawing.get(), 0);  // the erase names the purged line
    drDrwUndo(drawing.get(), 0);  // the additions, one of them purged
    drDrwUndo(drawing.get(), 1);

    // A record that is no layer clears nothing; a layer only its entities.
    DrHandle linetype = drawing->GetLinetypeTable()->FindContinuous();
    ASSERT_NE(linetype, nullptr);
    // Counted afresh, because the undo calls above may have changed the list.
    const int before = model->GetEntityList().GetCount();
    EXPECT_EQ(drBlockClear(model, linetype), 0);
    EXPECT_EQ(model->GetEntityList().GetCount(), before);
    EXPECT_EQ(drBlockClear(model, layer), 1);
    EXPECT_EQ(drEntMove(c, 1, 1), 0);
    EXPECT_EQ(drGetErrorCode(), 1);
    // A null layer means no filter, so the whole block is emptied and b's handle dies as c's did.
    EXPECT_EQ(drBlockClear(model, nullptr), 1);
    EXPECT_TRUE(model->GetEntityList().IsEmpty());
    EXPECT_EQ(drEntMove(b, 1, 1), 0);
    // The undo steps still refer to lines that the clear has freed. Nothing is expected of the
    // result, only that the calls get through.
    drDrwUndo(drawing.get(), 0);
    drDrwUndo(drawing.get(), 1);
    EXPECT_EQ(drBlockPurge(nullptr), 0);
    EXPECT_EQ(drGetErrorCode(), 1);
}

TEST_F(BlockWalk, WholeBlockTransformsSkipErasedAndRefusedValuesChangeNothing) {
    DrDbLine* a = Line(0);
    DrDbLine* b = Line(1);
    b->SetErased(true);
    // Moves a to (2, 3)-(3, 3), while the erased b keeps its place.
    EXPECT_EQ(drBlockMove(model, 2, 3, 1), 1);
    EXPECT_DOUBLE_EQ(a->x1, 2.0);
    EXPECT_DOUBLE_EQ(a->y1, 3.0);
    EXPECT_DOUBLE_EQ(b->x1, 0.0);
    // Factors that are negative or zero are refused silently: the call answers 1, yet x2 stays 3.
    EXPECT_EQ(drBlockScale(model, 0, 0, -2, 1), 1);
    EXPECT_EQ(drBlockScale(model, 0, 0, 0, 0), 1);
    EXPECT_DOUBLE_EQ(a->x2, 3.0);
    // Scaling by 2 about (2, 3) gives x2 = 2 + (3 - 2) * 2 = 4.
    EXPECT_EQ(drBlockScale(model, 2, 3, 2, 0), 1);
    EXPECT_DOUBLE_EQ(a->x2, 4.0);
    EXPECT_EQ(drBlockRotate(model, 2, 3, 0, 0), 1);
    EXPECT_DOUBLE_EQ(a->x2, 4.0);
    // The axis runs through (0, 0) and (0, 1), so x changes its sign and 4 becomes -4. The erased
    // b still ends at 1.
    EXPECT_EQ(drBlockMirror(model, 0, 0, 0, 1, 1), 1);
    EXPECT_DOUBLE_EQ(a->x2, -4.0);
    EXPECT_DOUBLE_EQ(b->x2, 1.0);
    EXPECT_EQ(drBlockMove(a, 1, 1, 0), 0);
    EXPECT_EQ(drGetErrorCode(), 1);
}

TEST_F(BlockWalk, UpdateWithoutEntityLeavesCodeOneAndStillUpdates) {
    DrDbLine* a = Line(0);
    // Changed on the object itself, so the extents have to come from the update: xmax reaches 10
    // even though no entity was named.
    a->SetEnd({10, 5});
    EXPECT_EQ(drBlockUpdate(model, 1, nullptr), 1);
    EXPECT_EQ(drGetErrorCode(), 1);
    EXPECT_DOUBLE_EQ(model->GetExtents().xmax, 10.0);
    drBlockSelectEnt(model, a, 1);
    EXPECT_EQ(drBlockUpdate(model, 1, a), 1);
    EXPECT_EQ(drGetErrorCode(), 0);
    EXPECT_GT(model->GetSelSet().GetGripCount(), 0);
}

TEST_F(BlockWalk, PaperSizeOfLayoutsOnlyAndViewRectangles) {
    DrDbBlock* layout = Blocks()->AddLayout(u"Sheet");
    ASSERT_NE(layout, nullptr);
    // A reference into the layout, so the checks below see what each call stored.
    DrPaperSize& paper = layout->GetLayoutInfo()->paper;
    // Model space is no layout: the call answers 0 but sets no error code.
    EXPECT_EQ(drBlockSetPaperSize(model, 5, 0, 0, 0), 0);
    EXPECT_EQ(drGetErrorCode(), 0);
    const double w = paper.width, h = paper.height;
    // Id 100 is stored alone. The 500 x 400 is ignored and the previous width and height stay.
    EXPECT_EQ(drBlockSetPaperSize(layout, 100, 0, 500, 400), 1);
    EXPECT_EQ(paper.id, 100);
    EXPECT_DOUBLE_EQ(paper.width, w);
    EXPECT_DOUBLE_EQ(paper.height, h);
    // 297 x 210 is recognised as A4 lying on its side. The sheet is stored upright as 210 x 297
    // with orientation 1, although the call passed 0.
    EXPECT_EQ(drBlockSetPaperSize(layout, 3, 0, 297, 210), 1);
    EXPECT_EQ(paper.id, kPaperA4);  // by size, whatever the id
    EXPECT_EQ(paper.orientation, 1);
    EXPECT_DOUBLE_EQ(paper.width, 210.0);
    EXPECT_DOUBLE_EQ(paper.height, 297.0);
    EXPECT_EQ(drBlockSetPaperSize(layout, 4, 1, 0, 0), 1);  // A3 by id
    EXPECT_EQ(paper.id, 4);
    EXPECT_DOUBLE_EQ(paper.height, 420.0);
    EXPECT_TRUE(paper.IsLandscape());
    // An unknown id without a size is refused, and the A3 set before stays.
    EXPECT_EQ(drBlockSetPaperSize(layout, 99, 0, 0, 0), 0);
    EXPECT_EQ(paper.id, 4);

    // Two opposite corners in any order: (5, 6) and (1, 2) are sorted into minimum and maximum.
    EXPECT_EQ(drBlockSetViewRect2(model, 5, 6, 1, 2), 1);
    const CGeRect& r = model->GetViewRect();
    EXPECT_EQ((std::vector<double>{r.xmin, r.ymin, r.xmax, r.ymax}), (std::vector<double>{1, 2, 5, 6}));
    // Centre, width and height, taken without sorting: a width of -4 gives xmin = 10 + 2 = 12 and
    // xmax = 10 - 2 = 8.
    EXPECT_EQ(drBlockSetViewRect(model, 10, 10, -4, 2), 1);
    EXPECT_EQ((std::vector<double>{r.xmin, r.ymin, r.xmax, r.ymax}), (std::vector<double>{12, 9, 8, 11}));
}

}  // namespace
