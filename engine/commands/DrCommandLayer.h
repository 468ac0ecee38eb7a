// The commands layer's start-up: the CAD window's message handler, command
// ending and selection clearing, and the table of built-in commands every
// new window builds its command objects from.
#pragma once

#include <cstddef>

#include "view/DrWindowCommand.h"

void RegisterCommandLayer();

// The factory of a table row: a command class constructed with the window.
template <class Command>
DrWindowCommand* MakeTableCommand(DrWindow& window, const DrCommandTableEntry&) {
    return new Command(&window);
}

// The row of a command class, from the id, name and prompt key the class holds.
template <class Command>
constexpr DrCommandTableEntry TableRow() {
    return {Command::kId, Command::kName, Command::kPrompt, &MakeTableCommand<Command>};
}

// Rows of a layer above (the terrain commands) after the built-in ones;
// ids already in the table are skipped. The rows must outlive the engine.
void AddCommandTableRows(const DrCommandTableEntry* rows, size_t count);
