#include "view/DrWindowHooks.h"

#include <vector>

namespace {

std::vector<DrCommandTableEntry>& CommandTable() {
    static std::vector<DrCommandTableEntry> table;
    return table;
}

DrWindowCommandHooks& CommandHooks() {
    static DrWindowCommandHooks hooks;
    return hooks;
}

DrWindowHostHooks& HostHooks() {
    static DrWindowHostHooks hooks;
    return hooks;
}

DrWindowPainters& Painters() {
    static DrWindowPainters painters;
    return painters;
}

}  // namespace

void SetWindowCommandTable(const DrCommandTableEntry* entries, size_t count) {
    CommandTable().assign(entries, entries + (entries ? count : 0));
}

void GetWindowCommandTable(const DrCommandTableEntry*& entries, size_t& count) {
    entries = CommandTable().data();
    count = CommandTable().size();
}

void SetWindowCommandHooks(const DrWindowCommandHooks& hooks) { CommandHooks() = hooks; }
const DrWindowCommandHooks& WindowCommandHooks() { return CommandHooks(); }

void SetWindowHostHooks(const DrWindowHostHooks& hooks) { HostHooks() = hooks; }
const DrWindowHostHooks& WindowHostHooks() { return HostHooks(); }

void SetWindowPainters(const DrWindowPainters& painters) { Painters() = painters; }
const DrWindowPainters& WindowPainters() { return Painters(); }
