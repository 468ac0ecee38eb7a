/*
 * Implements trimming and extending as one command with two steps, the texts member telling the
 * twins apart. Start clears the selection so that it can collect the edges, a right click moves on
 * to the entities, and Finish clears it again and restores the grips.
 */
#include "commands/modify/CCmd_TRIM.h"

#include "commands/framework/DrNumberText.h"
#include "commands/input/DrPicking.h"
#include "database/entity/DrDbBlock.h"
#include "database/entity/DrDbEntity.h"
#include "edit/curves/CurveExtend.h"
#include "edit/curves/CurveTrim.h"
#include "edit/selection/DrSelection.h"
#include "view/DrWindowPointer.h"

bool DrTrimExtendCmd::Start(uint32_t) {
    GoTo(Step::Edges);
    SetCommandTitle(*Window(), texts.runningPrompt);
    HideCrossHair();
    block = Context().GetBlock();
    if (block) UnselectAll(*block);
    grips.Save();
    Context().Invalidate();
    return true;
}

void DrTrimExtendCmd::Finish() {
    grips.Restore();
    if (block) UnselectAll(*block);
    RestoreCrossHair();
}

void DrTrimExtendCmd::OnPoint(const CGePoint& point, os::Point, bool shift, bool) {
    DrDbEntity* e = block ? PickAt(*Window(), point) : nullptr;
    if (!e) return;
    if (At(Step::Edges)) {
        if (!HasTypeIn(*e, kCurveEdgeTypes)) return;
        SelectEntity(*block, e, true);
        Context().Invalidate();
        return;
    }
    // Selected entities are the edges themselves, so they are not cut or lengthened.
    if (!At(Step::Entities) || e->IsSelected()) return;
    // Shift flips the twin's own operation: for TRIM, true != false trims and true != true
    // extends; for EXTEND it is the other way round.
    const bool trim = texts.trims != shift;
    const bool done =
        trim ? TrimEntity(*block, *e, point) : ExtendEntity(*block, *e, point, Context().Pointer().GetPickBoxSize());
    if (done) Context().Invalidate();
}

void DrTrimExtendCmd::OnRButton(const CGePoint&, os::Point, bool, bool) {
    // Without an edge there is nothing to work against, so a right click then exits.
    if (At(Step::Edges) && SelectionCount(*Window()) > 0) {
        GoTo(Step::Entities);
        Context().Invalidate();
        return;
    }
    Exit();
}

void DrTrimExtendCmd::OnMouseMove(os::HDC dc, const CGePoint& point, os::Point, bool, bool, os::COLORREF) {
    SetCursorText(*Window(), At(Step::Edges) ? texts.edgesHint : texts.entityHint);
    DrawPickBoxAt(*Window(), dc, point, At(Step::Edges) ? 0 : 1);
}
