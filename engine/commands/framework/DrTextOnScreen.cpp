/*
 * Each function builds its own flag set on first use and shares it by reference.
 */
#include "commands/framework/DrTextOnScreen.h"

DrTextOnScreen& TextOnScreenFlags() {
    static DrTextOnScreen flags;
    return flags;
}

DrTextOnScreen& TextWinOnScreenFlags() {
    static DrTextOnScreen flags;
    return flags;
}
