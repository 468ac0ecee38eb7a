/*
 * Forwards a start to the dispatcher and reports the run as over.
 */
#include "commands/framework/CCmd_CMD1.h"

#include "commands/framework/DrPlainCommands.h"

bool CCmd_CMD1::Start(uint32_t mode) {
    SetResult(DispatchPlainCommand(*Window(), GetCommandId(), mode));
    return false;
}
