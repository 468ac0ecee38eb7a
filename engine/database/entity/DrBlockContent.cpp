// Block operations on many entities at once: copies between blocks and
// drawings, deletion and purging.
#include <vector>

#include "database/DrDatabaseHooks.h"
#include "database/entity/DrDbBlock.h"
#include "database/tables/DrDbBlockTable.h"
#include "database/entity/DrDbEntity.h"
#include "database/drawing/DrDrawing.h"
#include "database/tables/DrTableType.h"
#include "database/entity/DrEntityTraits.h"

namespace {


// Destroys every entity for which the predicate holds. Grips of a destroyed
// selected entity would point at freed memory: they are built again.
template <class Pred>
void DestroyIf(DrDbBlock& block, Pred pred) {
    DrSelSet& sel = block.GetSelSet();
    bool selectedGone = false;
    for (DrDbEntity* e = block.GetFirstEntity(); e;) {
        DrDbEntity* next = e->Next();
        if (pred(e)) {
            selectedGone = sel.SetSelected(e, false) || selectedGone;
            block.GetEntityList().Delete(e);
        }
        e = next;
    }
    if (selectedGone && sel.GetGripCount() > 0) sel.BuildGrips(sel.IsBoxMode());
}

}  // namespace

void DrDbBlock::TakeOverClone(DrDbEntity& clone, const DrDbEntity& source) {
    clone.CopyBaseFrom(source, true, true);
    clone.SetFlag(kEntFlagHatchBoundary, false);
    clone.SetFlag(kEntFlagXData, clone.GetXData() != nullptr);
    clone.MarkRegen();
    clone.SetExtents(source.GetExtents());
}

void DrDbBlock::ClearSelectionMarks() {
    for (DrDbEntity* e = GetFirstEntity(); e; e = e->Next()) {
        if (e->IsSelected()) {
            e->SetFlag(kEntFlagHighlight, false);
            e->SetFlag(kEntFlagSelected, false);
        }
    }
    GetSelSet().Init();
}

bool AskReloadBlock(void* window, const char16_t* blockName) {
    const DrAskReloadBlock ask = DatabaseHooks().askReloadBlock;
    return ask && ask(window, blockName);
}

int DrDbBlock::CopyFrom(DrDbBlock* source) {
    if (!source || source == this) return 0;
    ClearSelectionMarks();
    DeleteEntities();
    UpdateExtents(nullptr);
    int count = 0;
    for (DrDbEntity* e = source->GetFirstEntity(); e; e = e->Next()) {
        if (e->IsErased()) continue;
        if (DrDbEntity* clone = e->CloneInto(this)) TakeOverClone(*clone, *e);
        ++count;
    }
    SetBasePoint(source->GetBasePoint());
    SetInsUnits(source->GetInsUnits());
    SetEventsSuppressed(false);
    return count;
}

int DrDbBlock::CopyEntitiesFrom(DrDbBlock* source, bool clearFirst, bool onlyMarked, int reloadMode, void* window) {
    if (!source || source == this) return 0;
    DrDrawing* target = GetDrawing();
    const bool sameDrawing = source->GetDrawing() == target;
    // Two drawings of one identity (the same file loaded twice) keep their
    // blocks.
    if (sameDrawing || (target && source->GetDrawing() && source->GetDrawing()->GetUid() == target->GetUid()))
        reloadMode = 0;
    if (clearFirst) DeleteEntities(nullptr);
    auto* blocks = target ? dynamic_cast<DrDbBlockTable*>(target->GetTable(kTableBlock)) : nullptr;
    int count = 0;
    for (DrDbEntity* e = source->GetFirstEntity(); e; e = e->Next()) {
        if (e->IsErased()) continue;
        if (onlyMarked && !e->HasFlag(kEntFlagCopyMark)) continue;
        DrDbEntity* copy = nullptr;
        if (sameDrawing) {
            copy = e->CloneTransformed(this, nullptr);
        } else if (!EntityTypeHas(e->GetType(), kTraitBlockRef)) {
            copy = e->CopyToDrawing(this);
        } else {
            DrDbBlock* used =
                DatabaseHooks().blockRefAccess.getBlock ? DatabaseHooks().blockRefAccess.getBlock(e) : nullptr;
            DrDbBlock* found = nullptr;
            if (used && blocks) {
                bool existed = false;
                found = blocks->AddBlock(used->GetName(), &existed);
                bool fill = false;
                if (found && !existed) {
                    fill = true;
                } else if (found) if (!(found->GetFlags() & kBlockFlagNoReload)) {
                    if (reloadMode == 1) fill = true;
                    else if (reloadMode == 2)
                        fill = AskReloadBlock(window, used->GetName());
                }
                if (fill && found != this && found != used)
                    found->CopyEntitiesFrom(used, true, false, reloadMode, window);
            }
            copy = e->CopyToDrawing(this);
            if (copy && found && DatabaseHooks().blockRefAccess.setBlock)
                DatabaseHooks().blockRefAccess.setBlock(copy, found);
        }
        if (copy && !sameDrawing && onlyMarked) GetSelSet().SetSelected(copy, true);
        ++count;
    }
    SetBasePoint(source->GetBasePoint());
    SetInsUnits(source->GetInsUnits());
    SetEventsSuppressed(false);
    CopyBase(*source);
    SetFlags(GetFlags() | kBlockFlagNoReload | kBlockFlagChanged);
    for (DrEntPtr* p = GetSelSet().GetFirst(); p; p = p->Next())
        if (p->entity) p->entity->SetFlag(kEntFlagCopyMark, false);
    SetFlags(GetFlags() & ~uint32_t(kBlockFlag8));
    if (const DrRefilledBlockHook refilled = DatabaseHooks().refilledBlock; clearFirst && refilled) refilled(*this);
    return count;
}

void DrDbBlock::DeleteEntities(DrDbTableRecord* layer) {
    ClearSelectionMarks();
    if (!layer) DeleteEntities();
    else DestroyIf(*this, [layer](DrDbEntity* e) { return e->GetLayer() == layer; });
    UpdateExtents(nullptr);
}

void DrDbBlock::PurgeErased() {
    DestroyIf(*this, [](DrDbEntity* e) { return e->IsErased(); });
}

void DrDbBlock::DeletePicked() {
    DestroyIf(*this, [](DrDbEntity* e) { return e->HasFlag(kEntFlagPicked); });
}

uint64_t DrDbBlock::DropLastEntity() {
    if (DrDbEntity* last = GetLastEntity()) {
        GetSelSet().SetSelected(last, false);
        GetEntityList().Delete(last);
    }
    DrDrawing* drawing = GetDrawing();
    return drawing ? drawing->ReleaseLastId() : 0;
}

DrDbEntity* DrDbBlock::CloneEntity(DrDbEntity* entity) {
    return entity ? entity->CloneTransformed(this, nullptr) : nullptr;
}

int DrDbBlock::CopyLayerEntities(DrDbTableRecord* from, DrDbTableRecord* to) {
    if (from == to) return 0;
    std::vector<DrDbEntity*> sources;
    for (DrDbEntity* e = GetFirstEntity(); e; e = e->Next())
        if (e->GetLayer() == from) sources.push_back(e);
    int count = 0;
    for (DrDbEntity* e : sources) {
        DrDbEntity* clone = e->CloneTransformed(this, nullptr);
        if (!clone) continue;
        clone->SetLayer(to);
        ++count;
    }
    return count;
}

