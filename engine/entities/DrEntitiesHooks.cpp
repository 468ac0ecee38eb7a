/*
 * Holds the one hook table, built on the first call.
 */
#include "entities/DrEntitiesHooks.h"

DrEntitiesHooks& EntitiesHooks() {
    static DrEntitiesHooks hooks;
    return hooks;
}
