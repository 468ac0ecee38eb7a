/*
 * Erases the selection in one go, or places the clipboard's entities at a point the user gives.
 * Erasing finishes inside Start and returns false, as no pick follows. Pasting returns true from
 * Start and waits at its single step until OnPoint manages to paste.
 */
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

bool CCmd_ERASE::Start(uint32_t) {
    if (!RequireSelection(*this)) return false;
    if (DrDbBlock* block = Context().GetBlock()) {
        DrUndoGroupScope group(Context().GetDrawing());
        SelErase(*block);
        Context().ApplyBlockSettings();
    }
    return false;
}

bool CCmd_PASTE::Start(uint32_t) {
    // Checked before the step is set, so the user is never asked for a point when there is nothing
    // to place.
    if (!CanPaste(*Window())) {
        Context().MessageBox(LangTable().GetText(u"PASTE_NODATA"), os::MB_OK | os::MB_ICONWARNING);
        return false;
    }
    GoTo(Step::Point);
    SetCommandTitle(*Window(), u"CMD_CBPASTE");
    Context().Invalidate();
    return true;
}

void CCmd_PASTE::Finish() {
    Context().Invalidate();
    Context().TakeFocus();
}

void CCmd_PASTE::OnPoint(const CGePoint& point, os::Point, bool, bool) {
    // A paste that returns false leaves the step as it is, and another point can be given.
    if (PasteFromClipboard(*Window(), &point)) Exit();
}

void CCmd_PASTE::OnText(const char16_t* text) { TypedPointAsClick(*this, text); }

void CCmd_PASTE::OnRButton(const CGePoint&, os::Point, bool, bool) {
    // Any result other than 2 or 3 changes nothing, and the run goes on waiting for its point.
    const uint32_t chosen = TrackCommandMenu(
        *Window(), {{2, u"CMD_MENU_RESUME", false}, {0, nullptr, false}, {3, u"CMD_MENU_EXIT", false}});
    if (chosen == 2)
        InputOf(*Window()).swallowClick = false;
    else if (chosen == 3)
        Exit();
}

void CCmd_PASTE::OnMouseMove(os::HDC, const CGePoint& point, os::Point, bool, bool, os::COLORREF) {
    const DrDrawingSettings& s = TextSettings(*Window());
    if (At(Step::Point)) SetCursorText(*Window(), u"%s, %s", NumberText(s, point.x), NumberText(s, point.y));
}
