// The sample dialog's slot, filled by the program at start-up.

#include "tools/TestDialog.h"

namespace {

void (*&Handler())() {
    static void (*handler)() = nullptr;
    return handler;
}

}  // namespace

void ShowTestDialog() {
    if (Handler()) Handler()();
}

void SetTestDialogHandler(void (*show)()) { Handler() = show; }
