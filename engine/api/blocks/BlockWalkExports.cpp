// Exported block functions: walking a block's entity list, finding entities
// by key, id or attribute value, purging and clearing, the whole-block
// transforms, the update after direct changes, a layout's paper and a
// block's view rectangle. Every one checks the block first (code 1 for a bad
// handle, else 0); none records undo.
#include "DraftelCore.h"
#include "api/DrApiError.h"
#include "api/DrApiFrame.h"
#include "api/DrApiHandles.h"
#include "api/create/ApiCreateState.h"
#include "base/ObjectId.h"
#include "database/entity/DrDbBlock.h"
#include "database/entity/DrDbEntity.h"
#include "database/tables/DrTableType.h"
#include "edit/selection/DrSelection.h"
#include "entities/ops/BlockFind.h"
#include "entities/refs/DrDbBlockRef.h"
#include "environment/DrEnvironment.h"

namespace {

// Whether a walk passes over the entity (engine-wide property 30 off).
bool Skipped(const DrDbEntity* e) { return e->IsErased() && Environment().skipErased; }

// Starts at the entity it is given, not at the one after it, so callers pass the list's first
// entity or an already fetched Next(). With skipping on and a list A, B (erased), C, stepping on
// from A hands in B and gives C. Null in, or a tail of skipped entities, gives null.
DrDbEntity* Forward(DrDbEntity* e) {
    while (e && Skipped(e)) e = e->Next();
    return e;
}

// The mirror of Forward along Prev(): the entity passed in is itself a candidate, and running off
// the front of the list gives null.
DrDbEntity* Backward(DrDbEntity* e) {
    while (e && Skipped(e)) e = e->Prev();
    return e;
}

// Runs body on a checked block; its answer, or failure for a bad block.
template <class Result, class Body>
Result OnBlock(DrHandle hBlock, Result failure, Body body) {
    return ApiCall<Result>(failure, [&]() -> Result {
        // The check also stores the handle as the API's last block handle and sets the error code,
        // so even a read-only walk changes that shared state. A body that wants another code must
        // set it after this point.
        DrDbBlock* block = ApiCreatorBlock(hBlock);
        if (!block) return failure;
        return body(*block);
    });
}

// A whole-block transform: the change, then the regeneration when asked.
template <class Change>
int32_t Transform(DrHandle hBlock, int32_t regen, Change change) {
    // The change runs before the regeneration, so the rebuilt graphics show the new geometry. The
    // answer 1 says that the block was accepted and the change was called; the change itself
    // reports nothing back.
    return OnBlock<int32_t>(hBlock, 0, [&](DrDbBlock& block) -> int32_t {
        change(block);
        if (regen) block.Regen();
        return 1;
    });
}

// A plain function, so that its address can be passed to FindBlockRefByAttribute as the selecting
// callback; it fixes the last argument of SelectEntity to true.
void SelectReference(DrDbBlock& block, DrDbBlockRef* ref) { SelectEntity(block, ref, true); }

}  // namespace

extern "C" {

// ---- Walking ----

DrHandle drBlockGetFirstEnt(DrHandle hBlock) {
    return OnBlock<DrHandle>(hBlock, nullptr,
                             [](DrDbBlock& block) -> DrHandle { return Forward(block.GetFirstEntity()); });
}

DrHandle drBlockGetLastEnt(DrHandle hBlock) {
    return OnBlock<DrHandle>(hBlock, nullptr,
                             [](DrDbBlock& block) -> DrHandle { return Backward(block.GetLastEntity()); });
}

DrHandle drBlockGetNextEnt(DrHandle hBlock, DrHandle hEnt) {
    return OnBlock<DrHandle>(hBlock, nullptr, [=](DrDbBlock&) -> DrHandle {
        // The step follows the entity's own links, so the block handle is checked but plays no
        // part in finding the neighbour. Null means either the end of the list or a handle that
        // names no entity.
        DrDbEntity* e = ApiEntity(hEnt);
        return e ? Forward(e->Next()) : nullptr;
    });
}

DrHandle drBlockGetPrevEnt(DrHandle hBlock, DrHandle hEnt) {
    return OnBlock<DrHandle>(hBlock, nullptr, [=](DrDbBlock&) -> DrHandle {
        DrDbEntity* e = ApiEntity(hEnt);
        return e ? Backward(e->Prev()) : nullptr;
    });
}

// ---- Lookup ----

DrHandle drBlockGetEntByKey(DrHandle hBlock, int32_t key) {
    return OnBlock<DrHandle>(hBlock, nullptr,
                             [=](DrDbBlock& block) -> DrHandle { return block.FindEntityByKey(key); });
}

DrHandle drBlockGetEntByID(DrHandle hBlock, int32_t id) {
    return OnBlock<DrHandle>(hBlock, nullptr, [=](DrDbBlock& block) -> DrHandle {
        // The id is widened with its sign: 5 stays 5, but -1 becomes 0xFFFFFFFFFFFFFFFF. An id
        // such as 0x80000000 does not fit a positive int32_t and would turn into
        // 0xFFFFFFFF80000000, so ids above 0x7FFFFFFF have to be looked up as hex text through
        // drBlockGetEntByIDH.
        return block.FindEntityById(uint64_t(int64_t(id)));
    });
}

DrHandle drBlockGetEntByIDH(DrHandle hBlock, const char16_t* idText) {
    return OnBlock<DrHandle>(hBlock, nullptr, [=](DrDbBlock& block) -> DrHandle {
        // A null or empty text is answered before parsing, and id starts at 0, so a text that
        // yields no id ends in the same null answer.
        if (!idText || !idText[0]) return nullptr;
        uint64_t id = 0;
        ParseHexId(idText, &id);
        // An over-long text parses as 0, which no entity has.
        return id ? block.FindEntityById(id) : nullptr;
    });
}

DrHandle drBlockGetBlkRefByTag(DrHandle hBlock, const char16_t* tag, const char16_t* value, int32_t select) {
    return OnBlock<DrHandle>(hBlock, nullptr, [=](DrDbBlock& block) -> DrHandle {
        return FindBlockRefByAttribute(&block, tag, value, select != 0, &SelectReference);
    });
}

// ---- Whole-block changes ----

int32_t drBlockPurge(DrHandle hBlock) {
    return OnBlock<int32_t>(hBlock, 0, [](DrDbBlock& block) -> int32_t {
        block.PurgeErased();
        return 1;
    });
}

int32_t drBlockClear(DrHandle hBlock, DrHandle hLayer) {
    return OnBlock<int32_t>(hBlock, 0, [=](DrDbBlock& block) -> int32_t {
        DrDbTableRecord* layer = nullptr;
        // A null handle keeps layer null, which asks DeleteEntities for no narrowing by layer. A
        // handle that is given must name a layer record, otherwise the call stops before anything
        // is deleted.
        if (hLayer) {
            // Only a layer narrows the clear; anything else clears nothing.
            layer = ApiTableRecord(hLayer, kTableLayer);
            if (!layer) return 0;
        }
        block.DeleteEntities(layer);
        return 1;
    });
}

int32_t drBlockMove(DrHandle hBlock, double dx, double dy, int32_t regen) {
    return Transform(hBlock, regen, [=](DrDbBlock& block) { block.MoveAll(dx, dy); });
}

int32_t drBlockRotate(DrHandle hBlock, double x, double y, double angle, int32_t regen) {
    return Transform(hBlock, regen, [=](DrDbBlock& block) { block.RotateAll({x, y}, angle); });
}

// One factor serves both axes, so the scaling is uniform about (x, y).
int32_t drBlockScale(DrHandle hBlock, double x, double y, double factor, int32_t regen) {
    return Transform(hBlock, regen, [=](DrDbBlock& block) { block.ScaleEntities({x, y}, factor, factor); });
}

int32_t drBlockMirror(DrHandle hBlock, double x1, double y1, double x2, double y2, int32_t regen) {
    return Transform(hBlock, regen, [=](DrDbBlock& block) { block.MirrorAll(CGeLine{x1, y1, x2, y2}); });
}

int32_t drBlockUpdate(DrHandle hBlock, int32_t regen, DrHandle hEnt) {
    return OnBlock<int32_t>(hBlock, 0, [=](DrDbBlock& block) -> int32_t {
        DrDbEntity* entity = ApiEntity(hEnt);
        // Replaces the code 0 set by the block check. Without a live entity the code becomes 1,
        // yet the call goes on for the whole block and still returns 1, so a host that passes null
        // on purpose sees code 1 as well.
        DrApiError::SetCode(entity ? 0 : 1);
        if (regen) {
            if (entity) entity->Regen();
            else block.Regen();
        }
        // Comes after the optional regeneration, so the extents are taken from the rebuilt
        // geometry. The entity may be null here.
        block.UpdateExtents(entity);
        DrSelSet& sel = block.GetSelSet();
        // Grips follow the geometry of the selected entities, so they are rebuilt after a direct
        // change, keeping the box mode the selection already has.
        sel.BuildGrips(sel.IsBoxMode());
        return 1;
    });
}

int32_t drBlockSetPaperSize(DrHandle hBlock, int32_t paperId, int32_t orientation, double width, double height) {
    return OnBlock<int32_t>(hBlock, 0, [=](DrDbBlock& block) -> int32_t {
        // Paper belongs to layouts only; another kind of block gives 0 although its handle is good
        // and the error code is 0.
        if (!block.IsLayout()) return 0;
        return block.SetPaper(paperId, orientation != 0, width, height) ? 1 : 0;
    });
}

int32_t drBlockSetViewRect2(DrHandle hBlock, double x1, double y1, double x2, double y2) {
    return OnBlock<int32_t>(hBlock, 0, [=](DrDbBlock& block) -> int32_t {
        CGeRect r;
        r.SetFromCorners(x1, y1, x2, y2);
        block.SetViewRect(r);
        return 1;
    });
}

int32_t drBlockSetViewRect(DrHandle hBlock, double xc, double yc, double w, double h) {
    return OnBlock<int32_t>(hBlock, 0, [=](DrDbBlock& block) -> int32_t {
        // Turns centre and size into edges: xc = 10 with w = 4 spans 8 to 12, and yc = 5 with h =
        // 2 spans 4 to 6.
        block.SetViewRect(CGeRect{xc - w / 2.0, yc - h / 2.0, xc + w / 2.0, yc + h / 2.0});
        return 1;
    });
}

}  // extern "C"
