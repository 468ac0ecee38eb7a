/*
 * Holds the one hooks table, built on the first call.
 */
#include "view/DrWindowHooks.h"

DrViewHooks& ViewHooks() {
    static DrViewHooks hooks;
    return hooks;
}
