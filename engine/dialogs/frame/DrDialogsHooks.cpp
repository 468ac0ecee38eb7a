/*
 * Keeps the one hooks table, built on the first call.
 */
#include "dialogs/frame/DrDialogsHooks.h"

DrDialogsHooks& DialogsHooks() {
    static DrDialogsHooks hooks;
    return hooks;
}
