// The insert block dialog (template 1936): the block, insertion point,
// scale and rotation of a block reference a command is about to place, and
// the five switches that tell the command what to ask on screen. It edits
// the reference directly; Cancel puts the reference back.
#pragma once

#include <cstdint>

#include "commands/inquire/DrInsertDefaults.h"

class DrDbBlockRef;
class DrWindow;

inline constexpr int kInsertBlockTemplate = 1936;

// The switches the insert command reads after the dialog: those of the
// engine-wide insertion defaults.
DrInsertSwitches& InsertSwitches();

namespace dlg {

// 1 after OK, 0 after Cancel or the close box.
int32_t RunInsertBlockDialog(DrWindow* window, DrDbBlockRef* reference);

void ResetInsertBlockDialogState();
void RegisterInsertBlockTemplate();

}  // namespace dlg
