/*
 * Holds one process-wide hooks table, built on first call and shared.
 */
#include "commands/framework/DrCommandsHooks.h"

DrCommandsHooks& CommandsHooks() {
    static DrCommandsHooks hooks;
    return hooks;
}
