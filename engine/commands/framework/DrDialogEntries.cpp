#include "commands/framework/DrDialogEntries.h"

namespace {

DrDialogEntries& Entries() {
    static DrDialogEntries entries;
    return entries;
}

}  // namespace

void SetDialogEntries(const DrDialogEntries& entries) { Entries() = entries; }
const DrDialogEntries& DialogEntries() { return Entries(); }

#define DR_DIALOG_DEFINE(result, name, cancelled, params, args)                                                       \
    result name params {                                                                                              \
        const auto entry = Entries().name;                                                                            \
        return entry ? entry args : result(cancelled);                                                                \
    }
#define DR_DIALOG_DEFINE_VOID(name, params, args)                                                                     \
    void name params {                                                                                                \
        if (const auto entry = Entries().name) entry args;                                                            \
    }
DR_DIALOG_ENTRIES(DR_DIALOG_DEFINE)
DR_DIALOG_ENTRIES_VOID(DR_DIALOG_DEFINE_VOID)
