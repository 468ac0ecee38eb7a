/*
 * Places a block reference, either with values from a dialog or by repeating the previous
 * insertion. Start chooses the block, creates the reference and sets finishAction, which tells
 * Finish whether to keep the reference or take it out. If BeginSteps reports nothing to ask, the
 * commit is already decided in Start. Commit stores the final values in InsertDefaults, where the
 * repeating mode picks them up, and leaves either the reference or its exploded entities in the
 * drawing.
 */
#include "commands/inquire/CCmd_INSERT.h"

#include "base/CWvLangTable.h"
#include "commands/draw/DrDrawCommand.h"
#include "commands/framework/DrDialogEntries.h"
#include "commands/inquire/DrInsertDefaults.h"
#include "core/constants.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "database/tables/DrDbBlockTable.h"
#include "entities/refs/DrDbBlockRef.h"
#include "ui/msgbox.h"
#include "database/undo/DrEntReport.h"

namespace {

bool Insertable(const DrDbBlock* block) { return block && block->IsOrdinary() && !block->IsDeleted(); }

// The block to insert: the table's current record when it is an ordinary
// block, else the first ordinary block, which becomes current.
DrDbBlock* BlockToInsert(DrDrawing& drawing) {
    DrDbBlockTable* table = drawing.GetBlockTable();
    if (!table) return nullptr;
    auto* current = static_cast<DrDbBlock*>(table->GetCurrentRecord());
    // Contains is asked before Insertable, so a record that is not in the table is never read.
    if (current && table->Contains(current) && Insertable(current)) return current;
    for (DrDbBlock* b = table->FirstBlock(); b; b = DrDbBlockTable::Next(b))
        if (Insertable(b)) {
            drawing.SetCurrentBlock(b);
            return b;
        }
    return nullptr;
}

}  // namespace

bool CCmd_INSERT::Start(uint32_t mode) {
    if (!CheckActiveLayer()) return false;
    if (mode == 3) {
        insertMode = 0;
        return false;
    }
    // Modes 1 and 2 become 0 and 1. Any other value keeps the insertMode of the previous run.
    if (mode == 1 || mode == 2) insertMode = int32_t(mode) - 1;
    DrDrawing* drawing = Context().GetDrawing();
    DrDbBlock* shown = Context().GetBlock();
    if (!drawing || !shown) return false;
    // While an ordinary block is itself on display, nothing may be inserted into it.
    if (shown->IsOrdinary()) {
        Context().MessageBox(LangTable().GetText(u"EDITBLOCK_NOCMD"), os::MB_OK | os::MB_ICONSTOP);
        return false;
    }
    // Until the reference exists there is nothing to commit or to drop.
    finishAction = kFinishNothing;
    DrInsertDefaults& defaults = InsertDefaults();
    if (insertMode == 1) {
        DrDbBlockTable* table = drawing->GetBlockTable();
        // The remembered block may no longer be in this drawing's table. In that case the current
        // record stays, and BlockToInsert decides.
        if (defaults.block && table && table->Contains(defaults.block)) drawing->SetCurrentBlock(defaults.block);
        insPoint = defaults.point;
        xScale = defaults.xScale;
        yScale = defaults.yScale;
        angle = defaults.angle;
    }
    DrDbBlock* block = BlockToInsert(*drawing);
    if (!block) {
        Context().MessageBox(LangTable().GetText(u"BLK_NOBLOCKS"), os::MB_OK | os::MB_ICONSTOP);
        return false;
    }
    if (!MakeReference(block)) return false;
    // From here on a reference exists, so a cancelled dialog must lead to its removal.
    finishAction = kFinishDrop;
    if (insertMode == 0) {
        if (RunInsertBlockDialog(Window(), reference) == 0) return false;
    } else if (!defaults.block) {
        defaults.block = block;
    }
    // The reference was made before the dialog ran. It is set to the table's current block again,
    // in case that is now a different one.
    if (DrDbBlockTable* table = drawing->GetBlockTable()) {
        auto* current = static_cast<DrDbBlock*>(table->GetCurrentRecord());
        if (current && table->Contains(current) && Insertable(current)) reference->SetRefBlock(current);
    }
    if (!BeginSteps()) {
        // No step is left to ask on screen, so the reference is kept with the values it has.
        finishAction = kFinishCommit;
        return false;
    }
    return true;
}

void CCmd_INSERT::Commit() {
    DrInsertDefaults& defaults = InsertDefaults();
    reference->SetFlag(kEntFlagHidden, false);
    defaults.lastReference = reference;
    // These values are stored before the explode test, so repeating works the same whether the
    // reference stays or is broken up.
    defaults.block = reference->GetRefBlock();
    RememberValues();
    defaults.point = insPoint;
    defaults.xScale = xScale;
    defaults.yScale = yScale;
    defaults.angle = angle;
    if (!defaults.switches.explode) {
        CommitTempEntity(*Window(), reference);
        return;
    }
    // Only the block's entities remain, each an undo step of its own; the
    // erased reference was never reported, so it records nothing.
    int count = 0;
    DrDbEntity* first = nullptr;
    DrDbBlock* owner = reference->GetBlock();
    // If the block cannot be exploded, the reference itself is kept.
    if (!reference->ExplodeInto(count, first)) {
        CommitTempEntity(*Window(), reference);
        return;
    }
    reference->SetErased(true);
    // count limits the walk to the new entities, since Next could lead on to others in the block.
    for (DrDbEntity* e = first; e && count > 0; e = e->Next(), --count) {
        e->Regen();
        owner->UpdateExtents(e);
        ReportEntityAdded(*e, {.ownGroup = true});
    }
    Context().ApplyBlockSettings();
}

void CCmd_INSERT::Finish() {
    if (reference) {
        // An interruption is tested first and wins even over a pending commit. Unlike the ordinary
        // drop, it leaves lastReference unchanged.
        if (IsInterrupted()) {
            DropReference();
        } else if (finishAction == kFinishCommit) {
            Commit();
        } else {
            InsertDefaults().lastReference = nullptr;
            DropReference();
        }
    }
    EndPlacement();
}
