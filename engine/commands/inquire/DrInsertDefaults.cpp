/*
 * Builds the shared record on the first call and returns that same one afterwards.
 */
#include "commands/inquire/DrInsertDefaults.h"

DrInsertDefaults& InsertDefaults() {
    static DrInsertDefaults defaults;
    return defaults;
}
