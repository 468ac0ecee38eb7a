#include "commands/framework/DrCommandLine.h"

#include "view/DrWindow.h"

void AttachCommandWindow(DrWindow& window, DrCommandLineLink* link) { window.m_pCmdwin = link; }

DrCommandLineLink* GetCommandWindow(const DrWindow& window) {
    return static_cast<DrCommandLineLink*>(window.m_pCmdwin);
}

void SetPrompt(DrWindow& window, const char16_t* text) {
    if (DrCommandLineLink* link = GetCommandWindow(window)) link->SetPrompt(text);
}
