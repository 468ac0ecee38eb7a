#include "commands/annotate/DrTextCommand.h"

#include "commands/draw/DrDrawCommand.h"
#include "database/entity/DrDbEntity.h"
#include "view/DrWindow.h"

void DrTextCommand::Finish() {
    if (temp) {
        if (!IsInterrupted() && commit && !TempIsBlank()) {
            CommitTempEntity(*window, temp);
            temp = nullptr;
        } else {
            DropTemp(*window, temp);
            window->Invalidate();
        }
        window->TakeFocus();
    }
    SetConstruction(*window, false);
}

void DrTextCommand::Complete() {
    commit = 1;
    Exit();
}
