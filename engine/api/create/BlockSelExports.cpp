// Exported block selection functions: the selection cursor, selecting and
// unselecting, and the selection operations of the editing layer. The
// cursor remembers the block whose list it walks and that list's change
// count: a block that has gone or a list that has changed since ends the
// walk, so the cursor never reads a removed link.
#include "DraftelCore.h"
#include "api/DrApiError.h"
#include "api/DrApiFrame.h"
#include "api/DrApiHandles.h"
#include "api/create/ApiCreateState.h"
#include "api/create/CreateFlow.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "database/tables/DrDbBlockTable.h"
#include "database/tables/DrTableType.h"
#include "edit/join/DrJoin.h"
#include "edit/selection/DrSelTransform.h"
#include "edit/selection/DrSelection.h"
#include "entities/basic/DrDbPolyline.h"
#include "entities/refs/DrDbBlockRef.h"
#include "database/entity/DrEntityTraits.h"

namespace {

// One walk's state, filled in one go by drBlockGetFirstSel. The block is kept as an untyped
// pointer because it may no longer exist: CursorLink looks it up as a block record before anything
// is read through it. A null link means no walk is running.
struct SelCursor {
    const void* block = nullptr;
    DrEntPtr* link = nullptr;
    uint64_t changes = 0;
};

// A single cursor serves every caller, so only one walk exists at a time: starting one on a second
// block drops the position held in the first.
SelCursor& Cursor() {
    static SelCursor cursor;
    return cursor;
}

void ClearCursor() { Cursor() = SelCursor{}; }

// The link under the cursor while its block lives and its list is unchanged.
DrEntPtr* CursorLink() {
    SelCursor& c = Cursor();
    // The stored pointer is resolved again on each step, and GetSelSet is reached only when that
    // lookup succeeds.
    auto* block = static_cast<DrDbBlock*>(ApiTableRecord(c.block, kTableBlock));
    // A walk begun at change count 7 ends here once the list stands at 8, even if the link itself
    // is still in the list. The tests run left to right, so a null block is caught before its
    // selection is read.
    if (!c.link || !block || block->GetSelSet().GetChangeCount() != c.changes) {
        ClearCursor();
        return nullptr;
    }
    return c.link;
}

// Runs a selection operation on a checked block; 1 unless the block is bad.
template <class Op>
int32_t OnSelection(DrHandle hBlock, Op op) {
    // The result of op is not looked at, so 1 says that the operation ran, not that it changed
    // anything: drBlockSelMove on a block with nothing selected also gives 1.
    return ApiCall<int32_t>(0, [&]() -> int32_t {
        DrDbBlock* block = ApiCreatorBlock(hBlock);
        if (!block) return 0;
        op(*block);
        return 1;
    });
}

// Whether a selected reference inserts target, directly or nested.
bool SelectionInserts(DrDbBlock& block, const DrDbBlock* target) {
    for (DrEntPtr* p = block.GetSelSet().GetFirst(); p; p = p->Next()) {
        // The type trait is tested first because the static_cast below does no check of its own.
        // Links without an entity are passed over.
        if (!p->entity || !EntityTypeHas(p->entity->GetType(), kTraitBlockRef)) continue;
        const DrDbBlock* used = static_cast<const DrDbBlockRef*>(p->entity)->GetRefBlock();
        // Both tests are needed, since BlockHolds looks only at what lies inside used. With a
        // selected reference to A, and A holding a reference to B, target A is found by the
        // comparison and target B by BlockHolds.
        if (used == target || BlockHolds(used, target)) return true;
    }
    return false;
}

DrHandle Polyline(DrDbPolyline* p) { return p; }

}  // namespace

extern "C" {

DrHandle drBlockGetFirstSel(DrHandle hBlock) {
    return ApiCall<DrHandle>(nullptr, [=]() -> DrHandle {
        // Clearing comes before the checks, so a bad handle or an empty selection also ends the
        // earlier walk instead of leaving it to be continued.
        ClearCursor();
        DrDbBlock* block = ApiCreatorBlock(hBlock);
        if (!block) return nullptr;
        DrEntPtr* first = block->GetSelSet().GetFirst();
        if (!first) return nullptr;
        Cursor() = SelCursor{block, first, block->GetSelSet().GetChangeCount()};
        return first->entity;
    });
}

// Steps the walk begun by drBlockGetFirstSel. With A and B selected, the first call there gives A,
// this gives B, then null, and it stays null until a new walk is started.
DrHandle drBlockGetNextSel(DrHandle hBlock) {
    return ApiCall<DrHandle>(nullptr, [=]() -> DrHandle {
        if (!Cursor().link) return nullptr;
        // hBlock only has to be a good block; it is not compared with the cursor's block. A bad
        // one ends the walk for later calls too.
        if (!ApiCreatorBlock(hBlock)) {
            ClearCursor();
            return nullptr;
        }
        // The walk goes on through the list the cursor came from.
        DrEntPtr* link = CursorLink();
        DrEntPtr* next = link ? link->Next() : nullptr;
        if (!next) {
            ClearCursor();
            return nullptr;
        }
        // Only the link moves. The block and change count stay as they were at the start, so any
        // later change of the list is still noticed.
        Cursor().link = next;
        return next->entity;
    });
}

// With an entity, selects or unselects just that one, and refuses it if it lies in another block.
// With a null hEnt the whole block is meant, so a caller must not pass a failed lookup's null by
// accident.
int32_t drBlockSelectEnt(DrHandle hBlock, DrHandle hEnt, int32_t select) {
    return ApiCall<int32_t>(0, [=]() -> int32_t {
        DrDbBlock* block = ApiCreatorBlock(hBlock);
        if (!block) return 0;
        if (hEnt) {
            DrDbEntity* entity = ApiEntity(hEnt);
            if (!entity || entity->GetBlock() != block) return 0;
            SelectEntity(*block, entity, select != 0);
            return 1;
        }
        if (select) SelectAll(*block);
        else UnselectAll(*block);
        // The cursor is dropped here whichever block it was walking.
        ClearCursor();
        return 1;
    });
}

int32_t drBlockUnselect(DrHandle hBlock) {
    return OnSelection(hBlock, [](DrDbBlock& block) {
        UnselectAll(block);
        ClearCursor();
    });
}

int32_t drBlockSelMove(DrHandle hBlock, double dx, double dy, int32_t copy, int32_t selectCopies) {
    return OnSelection(hBlock, [&](DrDbBlock& block) { SelMove(block, dx, dy, copy != 0, selectCopies != 0); });
}

int32_t drBlockSelRotate(DrHandle hBlock, double x, double y, double angle, int32_t copy, int32_t selectCopies) {
    return OnSelection(hBlock,
                       [&](DrDbBlock& block) { SelRotate(block, {x, y}, angle, copy != 0, selectCopies != 0); });
}

int32_t drBlockSelScale(DrHandle hBlock, double x, double y, double factor, int32_t copy, int32_t selectCopies) {
    return OnSelection(hBlock,
                       [&](DrDbBlock& block) { SelScale(block, {x, y}, factor, copy != 0, selectCopies != 0); });
}

int32_t drBlockSelMirror(DrHandle hBlock, double x1, double y1, double x2, double y2, int32_t copy,
                         int32_t selectCopies) {
    return OnSelection(hBlock, [&](DrDbBlock& block) {
        SelMirror(block, CGeLine{x1, y1, x2, y2}, copy != 0, selectCopies != 0);
    });
}

int32_t drBlockSelErase(DrHandle hBlock) {
    return OnSelection(hBlock, [](DrDbBlock& block) { SelErase(block); });
}

int32_t drBlockSelExplode(DrHandle hBlock) {
    return OnSelection(hBlock, [](DrDbBlock& block) { SelExplode(block); });
}

int32_t drBlockSelSplit(DrHandle hBlock, int32_t parts) {
    return OnSelection(hBlock, [=](DrDbBlock& block) { SelSplit(block, parts); });
}

int32_t drBlockSelAlign(DrHandle hBlock, int32_t mode, double x, double y) {
    return OnSelection(hBlock, [&](DrDbBlock& block) { SelAlign(block, mode, {x, y}); });
}

DrHandle drBlockSelJoin(DrHandle hBlock, double tolerance) {
    return ApiCall<DrHandle>(nullptr, [=]() -> DrHandle {
        DrDbBlock* block = ApiCreatorBlock(hBlock);
        if (!block) return nullptr;
        DrDbPolyline* made = nullptr;
        // Success takes both a true result and a polyline. On failure the function returns before
        // UnselectAll, so it does not itself clear the selection.
        if (!SelJoin(*block, tolerance, made) || !made) return nullptr;
        UnselectAll(*block);
        return Polyline(made);
    });
}

// Works on the block's curves rather than on its selection, and so makes no UnselectAll call as
// drBlockSelJoin does.
DrHandle drBlockJoinAll(DrHandle hBlock, double tolerance) {
    return ApiCall<DrHandle>(nullptr, [=]() -> DrHandle {
        DrDbBlock* block = ApiCreatorBlock(hBlock);
        if (!block) return nullptr;
        DrDbPolyline* made = nullptr;
        return JoinBlockCurves(*block, tolerance, made) ? Polyline(made) : nullptr;
    });
}

// Makes a block from the selection, or refills an existing one when overwrite is nonzero. All
// refusals come before SelMakeBlock, so a refused call changes nothing.
DrHandle drBlockSelBlock(DrHandle hBlock, const char16_t* name, double x, double y, int32_t mode,
                         int32_t overwrite) {
    return ApiCall<DrHandle>(nullptr, [=]() -> DrHandle {
        DrDbBlock* block = ApiCreatorBlock(hBlock);
        if (!block || block->GetSelSet().GetCount() == 0 || !name || !*name) return nullptr;
        DrDrawing* drawing = block->GetDrawing();
        auto* table = drawing ? dynamic_cast<DrDbBlockTable*>(drawing->GetTable(kTableBlock)) : nullptr;
        if (!table) return nullptr;
        DrMakeBlockParams params;
        // The name is kept up to 254 characters.
        for (size_t i = 0; i < 254 && name[i]; ++i) params.name[i] = name[i];
        params.basePoint = {x, y};
        params.mode = mode;
        // The search uses the shortened name, so two long names that agree in their first 254
        // characters mean the same block.
        params.existing = table->FindBlock(params.name);
        if (params.existing) {
            if (!overwrite) return nullptr;
            // Refilling the block whose selection is copied, or one that a
            // selected reference inserts, would make a block hold itself.
            if (params.existing == block || SelectionInserts(*block, params.existing)) return nullptr;
        }
        DrDbEntity* reference = nullptr;
        DrDbBlock* made = SelMakeBlock(*block, params, &reference, true);
        if (!made) return nullptr;
        // The kind of handle depends on mode: the inserted reference for kMakeBlockInsert,
        // otherwise the block itself.
        return mode == kMakeBlockInsert ? static_cast<DrHandle>(reference) : static_cast<DrHandle>(made);
    });
}

int32_t drBlockCopyLayer(DrHandle hBlock, DrHandle hLayerFrom, DrHandle hLayerTo) {
    return ApiCall<int32_t>(0, [=]() -> int32_t {
        DrDbBlock* block = ApiCreatorBlock(hBlock);
        if (!block) return 0;
        DrDbTableRecord* from = ApiTableRecord(hLayerFrom, kTableLayer);
        DrDbTableRecord* to = ApiTableRecord(hLayerTo, kTableLayer);
        // The target layer must differ from the source and belong to the block's own drawing, or
        // the copies would point at another drawing's record.
        if (!from || !to || from == to || to->GetDrawing() != block->GetDrawing()) return 0;
        return block->CopyLayerEntities(from, to);
    });
}

}  // extern "C"
