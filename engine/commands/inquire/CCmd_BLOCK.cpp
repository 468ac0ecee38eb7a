/*
 * Runs the create-block dialog in a loop with base-point picking until the user confirms or
 * cancels. DialogPass is the hub: Start, a click and a right click all lead to it, and its answer
 * either enters the picking step or ends the command. The values travel in params, which lives as
 * long as the command object.
 */
#include "commands/inquire/CCmd_BLOCK.h"

#include "commands/framework/DrDialogEntries.h"
#include "commands/framework/DrNumberText.h"
#include "core/constants.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "database/undo/DrUndoList.h"
#include "edit/selection/DrSelection.h"
#include "ui/msgbox.h"

CCmd_BLOCK::CCmd_BLOCK(DrWindow* window) : CDefaultCmd(window, kId, kName, kPrompt) {
    SetNoRepeat(true);
    params.mode = kMakeBlockInsert;
}

bool CCmd_BLOCK::Start(uint32_t) {
    DrDbBlock* block = Context().GetBlock();
    if (!block || block->GetSelSet().GetCount() == 0) {
        Message(u"NOSELENTS", os::MB_OK | os::MB_ICONSTOP);
        Context().TakeFocus();
        return false;
    }
    CGeRect bounds;
    // A selection spanning (0,0) to (10,4) starts at (5,2). If no bounds can be found, the
    // previous base point stays.
    if (GetSelBounds(*block, bounds))
        params.basePoint = {(bounds.xmin + bounds.xmax) / 2.0, (bounds.ymin + bounds.ymax) / 2.0};
    return DialogPass();
}

bool CCmd_BLOCK::DialogPass() {
    // params outlives each pass, so a block found in an earlier one must not carry over.
    params.existing = nullptr;
    // The dialog shows a preview block of copies of the selection with host
    // events off, and takes it out again by identity.
    const int32_t answer = RunBlockDefinitionDialog(Window(), &params);
    if (answer == kDialogConfirmed) {
        DrDbBlock* block = Context().GetBlock();
        DrDrawing* drawing = Context().GetDrawing();
        DrUndoList* undo = drawing ? drawing->GetUndoList() : nullptr;
        // The group makes the whole conversion one undo step, and it has to be closed on the same
        // list.
        if (undo) undo->BeginGroup();
        if (block) SelMakeBlock(*block, params, nullptr, true);
        if (undo) undo->EndGroup();
    }
    Context().Invalidate();
    Context().TakeFocus();
    if (answer == kDialogPickPoint) {
        GoTo(Step::BasePoint);
        return true;
    }
    // Reached after confirming as well as after cancelling; the false result tells Start that no
    // step is pending.
    Exit();
    return false;
}

void CCmd_BLOCK::Finish() {
    // The selection is dropped however the command ends, a cancelled dialog included.
    if (DrDbBlock* block = Context().GetBlock()) UnselectAll(*block);
}

void CCmd_BLOCK::OnPoint(const CGePoint& point, os::Point, bool, bool) {
    if (!At(Step::BasePoint)) return;
    params.basePoint = point;
    DialogPass();
}

void CCmd_BLOCK::OnRButton(const CGePoint&, os::Point, bool, bool) { DialogPass(); }

void CCmd_BLOCK::OnMouseMove(os::HDC, const CGePoint& point, os::Point, bool, bool, os::COLORREF) {
    if (!At(Step::BasePoint)) return;
    const DrDrawingSettings& s = TextSettings(*Window());
    SetCursorText(*Window(), u"%s, %s", NumberText(s, point.x), NumberText(s, point.y));
}
