/*
 * Holds the process's one hook table, built on first use.
 */
#include "database/DrDatabaseHooks.h"

DrDatabaseHooks& DatabaseHooks() {
    static DrDatabaseHooks hooks;
    return hooks;
}
