/*
 * Opens the block manager and acts on its answer: insert goes on to the placement steps of the
 * base class, edit puts the window into the chosen block, and any other answer leaves a block
 * being edited. The choice comes back as the current record of the block table, which is therefore
 * read again after each dialog. Start returns true only while clicks are still needed, and Finish
 * commits or drops the reference by finishAction.
 */
#include "commands/inquire/CCmd_BLOCKS.h"

#include "base/CWvLangTable.h"
#include "commands/draw/DrDrawCommand.h"
#include "commands/framework/DrDialogEntries.h"
#include "core/constants.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "database/entity/DrDbEntity.h"
#include "database/tables/DrDbBlockTable.h"
#include "entities/refs/DrDbBlockRef.h"
#include "ui/msgbox.h"
#include "view/CCoordSpace.h"
#include "view/DrWindowBlockEdit.h"
#include "database/entity/DrEntityTraits.h"

namespace {

DrDbBlock* CurrentBlockRecord(DrDrawing& drawing) {
    DrDbBlockTable* table = drawing.GetBlockTable();
    auto* current = table ? static_cast<DrDbBlock*>(table->GetCurrentRecord()) : nullptr;
    // The pointer is looked up in the table before it is used, so a record no longer there yields
    // null, as does a deleted or non-ordinary one.
    return current && table->Contains(current) && current->IsOrdinary() && !current->IsDeleted() ? current
                                                                                                    : nullptr;
}

// After the manager closed while a block was edited: the references of that
// block are regenerated everywhere and the window shows the first block.
void LeaveBlockEditing(const DrCommandContext& c, DrDbBlock* edited) {
    DrDrawing* drawing = c.GetDrawing();
    DrDbBlockTable* table = drawing ? drawing->GetBlockTable() : nullptr;
    if (!table) return;
    // All blocks are walked, not just the first, because a reference to the edited block may sit
    // inside another block.
    for (DrDbBlock* b = table->FirstBlock(); b; b = DrDbBlockTable::Next(b))
        for (DrDbEntity* e = b->GetFirstEntity(); e; e = e->Next())
            if (EntityTypeHas(e->GetType(), kTraitBlockRef) && !e->IsErased() &&
                static_cast<DrDbBlockRef*>(e)->GetRefBlock() == edited)
                e->Regen();
    // The block is switched first so that the zoom fits the new contents; the view history goes
    // last because its views belong to the edited block.
    c.SetBlock(table->FirstBlock(), true);
    c.Space().ZoomExtents();
    c.Space().ClearViewHistory();
}

}  // namespace

bool CCmd_BLOCKS::Start(uint32_t) {
    DrDrawing* drawing = Context().GetDrawing();
    if (!drawing) return false;
    if (Context().GetBlock() && Context().GetBlock()->IsOrdinary()) {
        Context().MessageBox(LangTable().GetText(u"EDITBLOCK_NOCMD"), os::MB_OK | os::MB_ICONSTOP);
        return false;
    }
    finishAction = kFinishNothing;
    const int32_t answer = RunBlocksDialog(Window(), nullptr);
    if (answer == kManagerInsert) {
        DrDbBlock* block = CurrentBlockRecord(*drawing);
        if (!MakeReference(block)) return false;
        // From here on dropping is the default, so a cancelled dialog or a right click during the
        // steps removes the reference.
        finishAction = kFinishDrop;
        if (RunInsertBlockDialog(Window(), reference) == 0) return false;
        // The insert dialog may have changed the current record. The reference must take it over
        // before BeginSteps, which measures the block for the scale step.
        if (DrDbBlock* chosen = CurrentBlockRecord(*drawing)) reference->SetRefBlock(chosen);
        if (!BeginSteps()) {
            // No switch asks for the screen, so the dialog's values are final and Finish can
            // commit at once.
            finishAction = kFinishCommit;
            return false;
        }
        return true;
    }
    // Read after the dialog: at the start the window showed no ordinary block, so finding one now
    // means that the manager switched to it.
    DrDbBlock* shown = Context().GetBlock();
    if (answer == kManagerEdit) {
        // The manager has put the window into editing of the chosen block.
        DrDbBlock* chosen = CurrentBlockRecord(*drawing);
        if (chosen && shown != chosen) Context().BlockEdit().BeginBlockEdit(chosen);
        return false;
    }
    if (shown && shown->IsOrdinary()) LeaveBlockEditing(Context(), shown);
    return false;
}

void CCmd_BLOCKS::Finish() {
    if (reference) {
        // An interruption overrides a commit that was already decided, and the reference is
        // dropped.
        if (finishAction == kFinishCommit && !IsInterrupted()) {
            RememberValues();
            CommitTempEntity(*Window(), reference);
        } else {
            DropReference();
        }
    }
    // Runs without a reference too, so focus and the construction flag are reset on every way out.
    EndPlacement();
}
