#include "commands/framework/DrCommandLayer.h"

#include <vector>

#include "commands/framework/CBaseCmd.h"
#include "commands/framework/DrCommandRun.h"
#include "commands/input/DrInputDispatch.h"
#include "commands/input/DrObjectSnap.h"
#include "commands/input/DrPicking.h"
#include "view/DrWindow.h"

namespace {

bool HandleMessage(DrWindow& window, os::UINT message, os::WPARAM wParam, os::LPARAM lParam) {
    return HandleInputMessage(window, window.m_hWnd, message, wParam, lParam) != 0;
}

void EndCommand(DrWindow& window, int32_t code) { AbortCommand(window, code, false); }

void ClearWindowSelection(DrWindow& window, int32_t code) { ClearSelection(window, code != 0); }

// The factory of a table row: a command class constructed with the window.
template <class Command>
DrWindowCommand* MakeCommand(DrWindow& window, const DrCommandTableEntry&) {
    return new Command(&window);
}

// The built-in commands, in the order every new window makes them: one row
// (id, name, prompt key, &MakeCommand<CCmd_X>) per command class.
const std::vector<DrCommandTableEntry>& BuiltInCommands() {
    static const std::vector<DrCommandTableEntry> rows = {};
    return rows;
}

}  // namespace

void RegisterCommandLayer() {
    DrWindowCommandHooks hooks;
    hooks.handleMessage = &HandleMessage;
    hooks.endCommand = &EndCommand;
    hooks.clearSelection = &ClearWindowSelection;
    hooks.executeCommand = [](DrWindow& window, int32_t id, int64_t parameter) {
        ExecuteCommand(window, id, uint32_t(parameter));
    };
    hooks.drawSelectionWindow = &DrawSelectionRect;
    hooks.drawCornerMarks = &DrawCornerMarks;
    hooks.drawSnapMarker = [](os::HDC dc, os::Point pixel, int32_t kind, int32_t size, os::COLORREF color,
                              int32_t flag) { DrawSnapMarker(dc, pixel, kind, size, color, flag != 0); };
    SetWindowCommandHooks(hooks);
    SetWindowCommandTable(BuiltInCommands().data(), BuiltInCommands().size());
}
