#include "commands/modify/CCmd_ERASE.h"

#include "base/CWvLangTable.h"
#include "commands/draw/DrDrawCommand.h"
#include "commands/framework/DrNumberText.h"
#include "commands/input/DrWindowInput.h"
#include "commands/modify/DrModifyCommand.h"
#include "commands/tools/DrClipboard.h"
#include "database/entity/DrDbBlock.h"
#include "edit/selection/DrSelTransform.h"
#include "core/constants.h"
#include "ui/msgbox.h"
#include "database/undo/DrUndoList.h"
#include "view/DrWindow.h"

bool CCmd_ERASE::Start(uint32_t) {
    if (!RequireSelection(*this)) return false;
    if (DrDbBlock* block = window->GetBlock()) {
        DrUndoGroupScope group(window->GetDrawing());
        SelErase(*block);
        window->ApplyBlockSettings();
    }
    return false;
}

bool CCmd_PASTE::Start(uint32_t) {
    if (!CanPaste(*window)) {
        window->MessageBox(LangTable().GetText(u"PASTE_NODATA"), os::MB_OK | os::MB_ICONWARNING);
        return false;
    }
    step = 1;
    SetCommandTitle(*window, u"CMD_CBPASTE");
    window->Invalidate();
    return true;
}

void CCmd_PASTE::Finish() {
    window->Invalidate();
    window->TakeFocus();
}

void CCmd_PASTE::OnPoint(const CGePoint& point, os::Point, bool, bool) {
    if (PasteFromClipboard(*window, &point)) Exit();
}

void CCmd_PASTE::OnText(const char16_t* text) { TypedPointAsClick(*this, text); }

void CCmd_PASTE::OnRButton(const CGePoint&, os::Point, bool, bool) {
    const uint32_t chosen =
        TrackCommandMenu(*window, {{2, u"CMD_MENU_RESUME", false}, {0, nullptr, false}, {3, u"CMD_MENU_EXIT", false}});
    if (chosen == 2)
        InputOf(*window).swallowClick = false;
    else if (chosen == 3)
        Exit();
}

void CCmd_PASTE::OnMouseMove(os::HDC, const CGePoint& point, os::Point, bool, bool, os::COLORREF) {
    const DrDrawingSettings& s = TextSettings(*window);
    if (step == 1) SetCursorText(*window, u"%s, %s", NumberText(s, point.x), NumberText(s, point.y));
}
