/*
 * Keeps one shared set of flags, created on first use.
 */
#include "commands/framework/DrArcTextOnScreen.h"

DrArcTextOnScreen& ArcTextOnScreenFlags() {
    static DrArcTextOnScreen flags;
    return flags;
}
