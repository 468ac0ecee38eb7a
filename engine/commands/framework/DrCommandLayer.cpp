#include "commands/framework/DrCommandLayer.h"

#include "commands/framework/DrCommandRun.h"
#include "commands/input/DrInputDispatch.h"
#include "view/DrWindow.h"

namespace {

bool HandleMessage(DrWindow& window, os::UINT message, os::WPARAM wParam, os::LPARAM lParam) {
    return HandleInputMessage(window, window.m_hWnd, message, wParam, lParam) != 0;
}

void EndCommand(DrWindow& window, int32_t code) { AbortCommand(window, code, false); }

void ClearWindowSelection(DrWindow& window, int32_t code) { ClearSelection(window, code != 0); }

}  // namespace

void RegisterCommandLayer() {
    DrWindowCommandHooks hooks;
    hooks.handleMessage = &HandleMessage;
    hooks.endCommand = &EndCommand;
    hooks.clearSelection = &ClearWindowSelection;
    SetWindowCommandHooks(hooks);
}
