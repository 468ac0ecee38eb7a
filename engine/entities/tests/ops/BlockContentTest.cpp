/*
 * Checks the operations that rework a whole block: replacing entities, selecting chains, gathering
 * entities into shapes, hatching, and copying content between blocks. The first fixture works on
 * the single block of its base fixture; the second needs two full drawings, because copying across
 * drawings has to match referenced blocks by name. Each test fills a block through the creators,
 * runs one operation and then inspects the entity list, the selection and the block's flags.
 * Erased entities stay in the entity list until PurgeErased runs, so the expected list counts
 * include them.
 */
#include <cmath>
#include <vector>

#include "OpsTestSupport.h"
#include "database/DrDatabaseHooks.h"
#include "entities/create/DrBlockCreate.h"
#include "entities/basic/DrDbLine.h"
#include "entities/basic/DrDbPolyline.h"
#include "entities/curves/DrDbArc.h"
#include "entities/curves/DrDbCircle.h"
#include "entities/curves/DrDbEllipse.h"
#include "entities/ops/BlockShapes.h"
#include "entities/refs/DrDbBlockRef.h"
#include "database/tables/DrDbBlockTable.h"
#include "database/drawing/DrDrawing.h"
#include "entities/shapes/DrDbShape.h"

namespace {

class BlockContentTest : public OpsFixture {
protected:
    DrDbPolyline* Pline(const std::vector<CGePoint>& pts, bool closed = false) {
        return AddPolylineFromPoints(block.get(), pts.data(), pts.size(), closed);
    }
};

TEST_F(BlockContentTest, NearlyCircularEllipsesBecomeCirclesOrArcs) {
    struct Case {
        double r1, r2, included;
        int kind;
    };
    // An included angle of 0 stands for the full ellipse. Radii 10 and 10.005 are close enough to
    // make a circle (kind 1), while 10 and 10.03 leave the ellipse alone (kind 0). The third case
    // is as round as the first but sweeps only a quarter turn, so it becomes an arc (kind 2).
    const Case cases[] = {{10, 10.005, 0.0, 1}, {10, 10.03, 0.0, 0}, {10, 10.001, M_PI / 2, 2}};
    for (const auto& c : cases) {
        DrDbEllipse* e = AddEllipse(block.get(), {1, 2}, c.r1, c.r2, 0.25, 0.5, c.included);
        ASSERT_NE(e, nullptr);
        e->SetKey(9);
        // Starts at a value that is no valid kind, so an expected 0 shows that the call wrote the
        // result itself.
        int kind = -1;
        DrDbEntity* made = ReplaceEllipse(block.get(), e, kind);
        EXPECT_EQ(kind, c.kind) << c.r2;
        EXPECT_EQ(made != nullptr, c.kind != 0);
        // The source is only marked erased, which is why e can still be read after the
        // replacement.
        EXPECT_EQ(e->IsErased(), c.kind != 0);
        if (c.kind == 1) {
            auto* circle = dynamic_cast<DrDbCircle*>(made);
            ASSERT_NE(circle, nullptr);
            // The circle takes the first radius as it stands: 10, not the mean 10.0025.
            EXPECT_DOUBLE_EQ(circle->radius, c.r1);
            EXPECT_DOUBLE_EQ(circle->cy, 2.0);
        } else if (c.kind == 2) {
            auto* arc = dynamic_cast<DrDbArc*>(made);
            ASSERT_NE(arc, nullptr);
            // The ellipse's rotation is folded into the arc's start angle: 0.25 + 0.5 = 0.75. The
            // sweep is carried over unchanged.
            EXPECT_NEAR(arc->start, 0.75, 1e-12);
            EXPECT_NEAR(arc->included, M_PI / 2, 1e-12);
        }
    }
}

TEST_F(BlockContentTest, SelectChainNumbersConnectedCurvesInOrder) {
    // Created before a on purpose: the keys expected below follow the chain from the starting
    // line, not the order of the block's list.
    DrDbLine* b = AddLine(block.get(), {10, 0}, {10, 10});
    // Ends 0.005 short of b's start at (10, 0), so the chain has to join ends within a tolerance
    // and not by exact equality.
    DrDbLine* a = AddLine(block.get(), {0, 0}, {10, 0.005});
    DrDbArc* c = AddArc(block.get(), {10, 15}, 5.0, -M_PI / 2, M_PI);  // from (10,10) up to (10,20)
    DrDbLine* loose = AddLine(block.get(), {50, 50}, {60, 60});
    ASSERT_TRUE(a && b && c && loose);
    SelectChain(block.get(), a);
    // Numbering starts at 1 with the entity handed in, and each next curve that touches the chain
    // gets the following number.
    EXPECT_EQ(a->GetKey(), 1);
    EXPECT_EQ(b->GetKey(), 2);
    EXPECT_EQ(c->GetKey(), 3);
    EXPECT_TRUE(a->IsSelected() && b->IsSelected() && c->IsSelected());
    EXPECT_FALSE(loose->IsSelected());
    EXPECT_EQ(block->GetSelSet().GetCount(), 3);
}

TEST_F(BlockContentTest, LayerCopiesDeletionAndPurging) {
    auto* other = layers.AddLayer(u"Other", 1, nullptr, 0);
    DrDbTableRecord* first = layers.GetCurrentRecord();
    DrDbLine* l = AddLine(block.get(), {0, 0}, {1, 1});
    // Moved to the other layer after creation, so each of the two layers holds one entity before
    // the copies.
    AddCircle(block.get(), {0, 0}, 1.0)->SetLayer(other);
    l->SetErased(true);
    // Copying a layer onto itself makes nothing; otherwise each entity of the layer would be
    // doubled in place.
    EXPECT_EQ(block->CopyLayerEntities(first, first), 0);
    EXPECT_EQ(block->CopyLayerEntities(first, other), 1);  // erased ones too
    EXPECT_EQ(block->GetLastEntity()->GetLayer(), static_cast<DrDbTableRecord*>(other));
    // The erased line, the circle and the line's clone: clones are appended and the erased source
    // stays listed.
    EXPECT_EQ(block->GetEntityList().GetCount(), 3);
    block->PurgeErased();
    EXPECT_EQ(block->GetEntityList().GetCount(), 1);  // the clone of an erased line is erased too
    AddLine(block.get(), {0, 0}, {2, 2});
    block->DeleteEntities(static_cast<DrDbTableRecord*>(other));
    // No purge is needed here: DeleteEntities takes the circle out of the list at once, unlike
    // SetErased, and only the new line on the first layer remains.
    ASSERT_EQ(block->GetEntityList().GetCount(), 1);
    EXPECT_EQ(block->GetFirstEntity()->GetLayer(), first);
}

TEST_F(BlockContentTest, MultiPartPolylineBecomesAShapeOfItsParts) {
    // Eight vertices, indexed from 0. With marks on 2 and 4 the parts are 0 to 2, 3 to 4 and 5 to
    // 7, which gives the counts 3, 2 and 3 expected below.
    DrDbPolyline* p = Pline({{0, 0}, {1, 0}, {2, 0}, {5, 5}, {6, 5}, {9, 9}, {9, 10}, {9, 11}});
    ASSERT_NE(p, nullptr);
    p->SetKey(4);
    // Parts end at vertex 2 (three vertices), vertex 4 (two) and the end.
    p->GetVertex(2)->flags = 1;
    p->GetVertex(4)->flags = 1;
    DrDbShape* shape = SplitPolylineToShape(block.get(), p);
    ASSERT_NE(shape, nullptr);
    EXPECT_TRUE(p->IsErased());
    ASSERT_EQ(shape->GetMemberCount(), 3);
    std::vector<uint32_t> counts;
    for (CWvObject* o = shape->GetMembers().GetHead(); o; o = o->m_next) {
        auto* piece = static_cast<DrDbPolyline*>(o);
        counts.push_back(piece->GetVertexCount());
        // The part mark must not survive in the pieces: each is now a polyline of its own, and a
        // leftover mark would make it look like several parts again.
        for (DrVertex* v = piece->GetFirstVertex(); v; v = v->Next()) EXPECT_EQ(v->flags & 1, 0);
    }
    EXPECT_EQ(counts, (std::vector<uint32_t>{3, 2, 3}));
    // The source's key 4 is not handed on to the shape.
    EXPECT_EQ(shape->GetKey(), 0);
    // Only the shape and the erased source remain in the block.
    EXPECT_EQ(block->GetEntityList().GetCount(), 2);

    DrDbPolyline* single = Pline({{0, 0}, {1, 1}});
    // Without a part mark there is nothing to split, and null tells the caller that no shape was
    // made.
    EXPECT_EQ(SplitPolylineToShape(block.get(), single), nullptr);
}

TEST_F(BlockContentTest, SelectionAndRecentEntitiesBecomeShapes) {
    // Never selected, so it has to survive both operations; it also keeps the list from being
    // empty.
    DrDbEntity* mark = AddLine(block.get(), {0, 0}, {1, 0});
    DrDbLine* a = AddLine(block.get(), {0, 0}, {0, 1});
    DrDbCircle* c = AddCircle(block.get(), {3, 3}, 1.0);
    block->GetSelSet().SetSelected(a, true);
    block->GetSelSet().SetSelected(c, true);
    DrDbShape* fromSel = ShapeFromSelection(block.get(), true);
    ASSERT_NE(fromSel, nullptr);
    EXPECT_EQ(fromSel->GetMemberCount(), 2);
    EXPECT_TRUE(a->IsErased() && c->IsErased());
    // The selection is emptied along with the erasing of its sources, so the second call finds
    // nothing to gather and returns null.
    EXPECT_EQ(block->GetSelSet().GetCount(), 0);
    EXPECT_EQ(ShapeFromSelection(block.get(), true), nullptr);

    // Removes the erased a and c, leaving the mark line and the first shape. The shape is
    // therefore the last entity and serves as the starting point below.
    block->PurgeErased();
    DrDbEntity* last = block->GetLastEntity();
    AddLine(block.get(), {5, 5}, {6, 6});
    AddArc(block.get(), {0, 0}, 2.0, 0.0, 1.0);
    // Gathers what was added after last, not last itself: the line and the arc make two members.
    DrDbShape* since = ShapeFromEntitiesSince(block.get(), last);
    ASSERT_NE(since, nullptr);
    EXPECT_EQ(since->GetMemberCount(), 2);
    EXPECT_EQ(block->GetLastEntity(), since);
    // The count is 3 without another purge, so the gathered line and arc have left the block's
    // list. ShapeFromSelection differs: it left its sources there as erased.
    EXPECT_EQ(block->GetEntityList().GetCount(), 3);  // mark, first shape, new shape
    // Nothing follows the newest entity, so no shape is made.
    EXPECT_EQ(ShapeFromEntitiesSince(block.get(), since), nullptr);
    (void)mark;
}

TEST_F(BlockContentTest, HatchingAShapeFillsItsOutline) {
    DrDbPolyline* square = Pline({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
    block->GetSelSet().SetSelected(square, true);
    DrDbShape* shape = ShapeFromSelection(block.get(), true);
    ASSERT_NE(shape, nullptr);
    // The square is 10 high and the spacing is 1, which gives ten rows, the first half a spacing
    // above the lower edge. The last argument picks the kind of result: 1 yields separate lines.
    DrDbShape* lines = HatchShapes(block.get(), shape, 1.0, 0.0, 1);
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(lines->GetMemberCount(), 10);  // rows at 0.5, 1.5, ... 9.5
    for (CWvObject* o = lines->GetMembers().GetHead(); o; o = o->m_next) {
        auto* line = static_cast<DrDbLine*>(o);
        // Compared by absolute value because a row may run in either direction.
        EXPECT_NEAR(std::fabs(line->x2 - line->x1), 10.0, 1e-9);
    }
    // Kind 2 also fills the outline, but how many members it needs is left open, so just one is
    // asked for.
    DrDbShape* paths = HatchShapes(block.get(), shape, 1.0, 0.0, 2);
    ASSERT_NE(paths, nullptr);
    EXPECT_GE(paths->GetMemberCount(), 1);
    // A kind other than those two is refused with null.
    EXPECT_EQ(HatchShapes(block.get(), shape, 1.0, 0.0, 3), nullptr);
}

TEST_F(BlockContentTest, ExportBufferBecomesPolylines) {
    auto* a = new DrExportPline;
    a->m_pline.AddPoint(0, 0, 0);
    a->m_pline.AddPoint(4, 0, 0);
    a->m_pline.AddPoint(4, 3, 0);
    // Closing adds the side from (4, 3) back to the origin, so the length checked at the end is 4
    // + 3 + 5 = 12.
    a->m_pline.m_closed = true;
    a->elevation = 2.5;
    auto* b = new DrExportPline;
    b->m_pline.AddPoint(1, 1, 0);
    b->m_pline.AddPoint(2, 2, 0);
    PolylineExportBuffer().Add(a);
    PolylineExportBuffer().Add(b);
    AddPolylinesFromBuffer(block.get());
    // The buffer is reached through a function and outlives this test, so it is emptied before the
    // checks; entries left in it would turn up in the next user's polylines.
    PolylineExportBuffer().RemoveAll();
    auto plines = EntitiesOf<DrDbPolyline>();
    ASSERT_EQ(plines.size(), 2u);
    EXPECT_EQ(plines[0]->GetVertexCount(), 3u);
    EXPECT_TRUE(plines[0]->IsClosed());
    EXPECT_DOUBLE_EQ(plines[0]->GetElevation(), 2.5);
    EXPECT_FALSE(plines[1]->IsClosed());
    // The polylines arrive finished: a polyline still marked as building would count as under
    // construction.
    EXPECT_FALSE(plines[1]->IsBuilding());
    EXPECT_NEAR(plines[0]->GetLength(), 12.0, 1e-9);
}

TEST_F(BlockContentTest, CopyFromReplacesContentWithClones) {
    DrDbBlock other(&drawing, kBlockOrdinary);
    DrDbLine* l = AddLine(&other, {0, 0}, {2, 2});
    l->SetKey(7);
    AddCircle(&other, {1, 1}, 3.0)->SetErased(true);
    other.SetBasePoint({5, 6});
    AddLine(block.get(), {9, 9}, {8, 8});
    // One clone: the erased circle is skipped, and the line at (9, 9) that the block held before
    // is gone.
    EXPECT_EQ(block->CopyFrom(&other), 1);
    ASSERT_EQ(block->GetEntityList().GetCount(), 1);
    auto* copy = dynamic_cast<DrDbLine*>(block->GetFirstEntity());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, l);
    // The clone starts with key 0, although its source carries 7. Geometry and the block's base
    // point are copied.
    EXPECT_EQ(copy->GetKey(), 0);
    EXPECT_DOUBLE_EQ(copy->x2, 2.0);
    EXPECT_DOUBLE_EQ(block->GetBasePoint().y, 6.0);

    // Within one drawing the marked entities are cloned, not selected.
    l->SetFlag(kEntFlagCopyMark, true);
    AddLine(&other, {3, 3}, {4, 4});
    // The source now has a marked and an unmarked line, and only the marked one is cloned. The
    // clone from CopyFrom gives way to it, so the list again holds one entity.
    EXPECT_EQ(block->CopyEntitiesFrom(&other, true, true, 1, nullptr), 1);
    EXPECT_EQ(block->GetEntityList().GetCount(), 1);
    EXPECT_EQ(block->GetSelSet().GetCount(), 0);
    // A block filled by a copy is flagged against reloading; the test across drawings below has to
    // clear this flag before it can see a refill.
    EXPECT_TRUE(block->GetFlags() & kBlockFlagNoReload);
}

}  // namespace

namespace {

// Two real drawings for the copies across drawings.
class BlockCopyAcrossTest : public ::testing::Test {
protected:
    void SetUp() override {
        source.Reset();
        target.Reset();
        // Copying a reference into another drawing goes through this hook to reach the block it
        // refers to. The hook table is shared, so TearDown clears the entry for the tests that
        // follow.
        RegisterBlockContentHooks();
    }
    void TearDown() override { DatabaseHooks().blockRefAccess = {}; }

    // A block named name in d holding one line to (x, 0), and a reference to
    // it in d's model space.
    DrDbBlockRef* BlockWithRef(DrDrawing& d, const char16_t* name, double x) {
        bool existed = false;
        DrDbBlock* b = d.GetBlockTable()->AddBlock(name, &existed);
        // EXPECT and not ASSERT, because ASSERT macros can only be used in functions that return
        // void.
        EXPECT_NE(b, nullptr);
        AddLine(b, {0, 0}, {x, 0});
        DrDbBlock* model = d.GetModelSpace();
        auto* ref = static_cast<DrDbBlockRef*>(model->AddEntity(DrDbBlockRef::Create(model)));
        ref->SetRefBlock(b);
        return ref;
    }
    // Casts without a check, so it may only be used on a block whose first entity is a line, as
    // BlockWithRef makes them.
    static double LineEnd(DrDbBlock* b) { return static_cast<DrDbLine*>(b->GetFirstEntity())->x2; }

    DrDrawing source;
    DrDrawing target;
};

TEST_F(BlockCopyAcrossTest, ReferencedBlocksAreFoundByNameOrMade) {
    DrDbBlockRef* sourceRef = BlockWithRef(source, u"B", 5.0);
    DrDbBlock* targetModel = target.GetModelSpace();

    // Absent in the target: made there and filled.
    EXPECT_EQ(targetModel->CopyEntitiesFrom(source.GetModelSpace(), false, false, 0, nullptr), 1);
    DrDbBlock* made = target.GetBlockTable()->FindBlock(u"B");
    ASSERT_NE(made, nullptr);
    EXPECT_DOUBLE_EQ(LineEnd(made), 5.0);
    auto* copy = dynamic_cast<DrDbBlockRef*>(targetModel->GetLastEntity());
    ASSERT_NE(copy, nullptr);
    // The copied reference must point at the target's block, and the source's reference must keep
    // its own; a pointer across drawings would dangle once the other drawing goes away.
    EXPECT_EQ(copy->GetRefBlock(), made);
    EXPECT_EQ(sourceRef->GetRefBlock(), source.GetBlockTable()->FindBlock(u"B"));

    // Present: mode 0 keeps it, mode 1 refills it (unless it was filled by a
    // copy already, which marks it as not to be reloaded).
    static_cast<DrDbLine*>(source.GetBlockTable()->FindBlock(u"B")->GetFirstEntity())->x2 = 9.0;
    // With the flag still set, the block would be kept in both modes and the two copies below
    // could not be told apart.
    made->SetFlags(made->GetFlags() & ~uint32_t(kBlockFlagNoReload));
    targetModel->CopyEntitiesFrom(source.GetModelSpace(), true, false, 0, nullptr);
    EXPECT_DOUBLE_EQ(LineEnd(made), 5.0);
    targetModel->CopyEntitiesFrom(source.GetModelSpace(), true, false, 1, nullptr);
    EXPECT_DOUBLE_EQ(LineEnd(made), 9.0);
    // Three copies later there is still a single block B, since each copy finds it by name.
    EXPECT_EQ(target.GetBlockTable()->CountOrdinaryBlocks(), 1);

    // The same identity keeps blocks whatever the mode.
    target.SetUidValue(source.GetUid());
    static_cast<DrDbLine*>(source.GetBlockTable()->FindBlock(u"B")->GetFirstEntity())->x2 = 11.0;
    made->SetFlags(made->GetFlags() & ~uint32_t(kBlockFlagNoReload));
    targetModel->CopyEntitiesFrom(source.GetModelSpace(), true, false, 1, nullptr);
    // Mode 1 would have brought 11.0, but equal identities make both drawings count as the same
    // one, so the earlier 9.0 stays.
    EXPECT_DOUBLE_EQ(LineEnd(made), 9.0);
}

TEST_F(BlockCopyAcrossTest, DroppingTheLastEntityTakesBackItsId) {
    DrDbBlock* model = source.GetModelSpace();
    // A new entity gets the counter's value plus one. If the counter is 20, the line gets 21 and
    // the counter moves to 21; dropping the line sets it back to 20, and the next line gets 21
    // again.
    const uint64_t before = source.GetNextId();
    DrDbLine* line = AddLine(model, {0, 0}, {1, 1});
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(source.GetNextId(), before + 1);
    // Returns the counter after the step back. The dropped line is no longer in the block, so line
    // is not used from here on.
    EXPECT_EQ(model->DropLastEntity(), before);
    EXPECT_EQ(model->GetFirstEntity(), nullptr);
    DrDbLine* again = AddLine(model, {0, 0}, {1, 1});
    EXPECT_EQ(again->GetId(), before + 1);
}

}  // namespace
