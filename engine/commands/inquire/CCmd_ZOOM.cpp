#include "commands/inquire/CCmd_ZOOM.h"

#include "view/DrWindow.h"

bool CCmd_ZOOM::Start(uint32_t) {
    step = 1;
    SetPromptText(u"CMD_ZOOM");
    window->Invalidate();
    return true;
}

void CCmd_ZOOM::OnRectangle(const CGePoint& first, const CGePoint& second) {
    window->PushViewHistory(kHistoryViewCommand);
    window->ZoomRect(first.x, first.y, second.x, second.y);
    Exit();
}
