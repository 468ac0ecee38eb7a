/*
 * Zooms to a picked rectangle; the old view is pushed to the history before ZoomRect replaces it.
 */
#include "commands/inquire/CCmd_ZOOM.h"

#include "view/CCoordSpace.h"

bool CCmd_ZOOM::Start(uint32_t) {
    GoTo(Step::FirstCorner);
    SetPromptText(u"CMD_ZOOM");
    Context().Invalidate();
    return true;
}

void CCmd_ZOOM::OnRectangle(const CGePoint& first, const CGePoint& second) {
    Context().Space().PushViewHistory(kHistoryViewCommand);
    Context().ZoomRect(first.x, first.y, second.x, second.y);
    Exit();
}
