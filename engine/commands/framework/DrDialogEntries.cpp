/*
 * Turns the header's two dialog lists into the free functions that callers use. Each function
 * reads its slot in the hooks table at call time, so an entry filled later is used from the next
 * call on.
 */
#include "commands/framework/DrDialogEntries.h"

#include "commands/framework/DrCommandsHooks.h"

namespace {}  // namespace

const DrDialogEntries& DialogEntries() { return CommandsHooks().dialogEntries; }

// The cancelled answer is converted to the result type: an unfilled AskYesNoAll returns
// kAnswerEscape as 2.
#define DR_DIALOG_DEFINE(result, name, cancelled, params, args) \
    result name params {                                        \
        const auto entry = CommandsHooks().dialogEntries.name;  \
        return entry ? entry args : result(cancelled);          \
    }
#define DR_DIALOG_DEFINE_VOID(name, params, args)                              \
    void name params {                                                         \
        if (const auto entry = CommandsHooks().dialogEntries.name) entry args; \
    }
DR_DIALOG_ENTRIES(DR_DIALOG_DEFINE)
DR_DIALOG_ENTRIES_VOID(DR_DIALOG_DEFINE_VOID)
