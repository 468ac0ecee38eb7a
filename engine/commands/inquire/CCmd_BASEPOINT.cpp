/*
 * Waits for one point, stores it as the base point of the shown block and ends itself. Typed text
 * is handed on to be treated as a click, so OnPoint is the one place that changes the block and
 * records the undo step. Without a block the click just ends the command.
 */
#include "commands/inquire/CCmd_BASEPOINT.h"

#include "commands/draw/DrDrawCommand.h"
#include "commands/framework/DrNumberText.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "database/undo/DrUndoList.h"
#include "view/DrWindowChanges.h"
#include "view/DrWindowPaintOptions.h"

bool CCmd_BASEPOINT::Start(uint32_t) {
    SetCommandTitle(*Window(), u"CMD_BASEPOINT");
    // Nothing in this command switches the option off again, so the base point stays visible
    // afterwards.
    Context().Change().SetOption(&DrWindowPaintOptions::showBasePoint, true);
    GoTo(Step::BasePoint);
    return true;
}

void CCmd_BASEPOINT::OnPoint(const CGePoint& point, os::Point, bool, bool) {
    if (DrDbBlock* block = Context().GetBlock()) {
        // Read before the change, because the undo record needs the replaced value.
        const CGePoint old = block->GetBasePoint();
        block->SetBasePoint(point);
        // One undo step puts the old base point back.
        DrDrawing* drawing = block->GetDrawing();
        // Without a recording undo list the new base point still applies, just with no undo step.
        if (DrUndoList* undo = drawing ? drawing->GetUndoList() : nullptr; undo && undo->IsRecording()) {
            undo->BeginGroup();
            undo->RecordBlockBasePoint(block, old);
            undo->EndGroup();
        }
    }
    Context().Invalidate();
    Exit();
}

void CCmd_BASEPOINT::OnText(const char16_t* text) { TypedPointAsClick(*this, text); }

void CCmd_BASEPOINT::OnMouseMove(os::HDC, const CGePoint& point, os::Point, bool, bool, os::COLORREF) {
    if (!At(Step::BasePoint)) return;
    const DrDrawingSettings& s = TextSettings(*Window());
    SetCursorText(*Window(), u"%s, %s", NumberText(s, point.x), NumberText(s, point.y));
}
