#include "commands/framework/CCmd_CMD1.h"

#include "commands/framework/DrPlainCommands.h"

bool CCmd_CMD1::Start(uint32_t mode) {
    result = DispatchPlainCommand(*window, id, mode) ? 1 : 0;
    return false;
}
