/*
 * Settles at the end of a run whether the temporary text stays in the drawing or is dropped.
 */
#include "commands/annotate/DrTextCommand.h"

#include "commands/draw/DrDrawCommand.h"
#include "database/entity/DrDbEntity.h"

void DrTextCommand::Finish() {
    if (temp) {
        // An interrupted run drops its text even with commit set.
        if (!IsInterrupted() && commit && !TempIsBlank()) {
            CommitTempEntity(*Window(), temp);
            temp = nullptr;
        } else {
            DropTemp(*Window(), temp);
            Context().Invalidate();
        }
        Context().TakeFocus();
    }
    SetConstruction(*Window(), false);
}

void DrTextCommand::Complete() {
    commit = 1;
    Exit();
}
