#include "commands/framework/DrPlainCommands.h"

// No plain command is built yet: every number answers that nothing ran.
bool DispatchPlainCommand(DrWindow&, int32_t, uint32_t) { return false; }
