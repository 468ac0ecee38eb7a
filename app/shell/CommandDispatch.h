// What a menu item or a toolbar button does: the dispatch table from a
// command identifier to an engine command of the main CAD window or a
// handler of the application, the view toggles, the line-width mode, the
// save-changes prompt and the close check.
#pragma once

#include <cstdint>
#include <optional>

// One entry of the dispatch table: identifiers first..last run the engine
// command with `parameter` (plus id - first for a range marked so), or the
// handler. File commands refresh the caption afterwards.
struct CommandEntry {
    uint32_t first;
    uint32_t last;
    int32_t engineCommand;  // 0: the handler runs
    int32_t parameter;
    bool parameterFromId;  // parameter + (id - first)
    bool refreshesCaption;
    void (*handler)(uint32_t id);
};

// The entry of an identifier, or null when it has none.
const CommandEntry* FindCommand(uint32_t id);

// What an identifier runs in the engine: command and parameter; nothing for
// a handler or an identifier without an entry.
struct EngineCall {
    int32_t command;
    int32_t parameter;
    bool operator==(const EngineCall&) const = default;
};
std::optional<EngineCall> EngineCallOf(uint32_t id);

// True when the main window may close: the engine window agrees (it ends a
// running command first) and a modified drawing was saved or given up.
bool CloseMainDrawing();
// Asks for the pixel scale of line widths (engine property 3064).
void PromptLineWidthScale();
void ToggleRulers();
void ToggleMagnifier();
void ToggleNavigator();
void TogglePropertyPanel();
