#include "commands/modify/CCmd_TRIM.h"

#include "commands/framework/DrNumberText.h"
#include "commands/input/DrPicking.h"
#include "database/entity/DrDbBlock.h"
#include "database/entity/DrDbEntity.h"
#include "edit/curves/CurveExtend.h"
#include "edit/curves/CurveTrim.h"
#include "edit/selection/DrSelection.h"
#include "view/DrWindow.h"
#include "view/DrWindowPointer.h"

bool DrTrimExtendCmd::Start(uint32_t) {
    step = 1;
    SetCommandTitle(*window, texts.runningPrompt);
    HideCrossHair();
    block = window->GetBlock();
    if (block) UnselectAll(*block);
    grips.Save();
    window->Invalidate();
    return true;
}

void DrTrimExtendCmd::Finish() {
    grips.Restore();
    if (block) UnselectAll(*block);
    RestoreCrossHair();
}

void DrTrimExtendCmd::OnPoint(const CGePoint& point, os::Point, bool shift, bool) {
    DrDbEntity* e = block ? PickAt(*window, point) : nullptr;
    if (!e) return;
    if (step == 1) {
        if (!HasTypeIn(*e, kCurveEdgeTypes)) return;
        SelectEntity(*block, e, true);
        window->Invalidate();
        return;
    }
    if (step != 2 || e->IsSelected()) return;
    const bool trim = texts.trims != shift;
    const bool done =
        trim ? TrimEntity(*block, *e, point) : ExtendEntity(*block, *e, point, window->Pointer().GetPickBoxSize());
    if (done) window->Invalidate();
}

void DrTrimExtendCmd::OnRButton(const CGePoint&, os::Point, bool, bool) {
    if (step == 1 && SelectionCount(*window) > 0) {
        step = 2;
        window->Invalidate();
        return;
    }
    Exit();
}

void DrTrimExtendCmd::OnMouseMove(os::HDC dc, const CGePoint& point, os::Point, bool, bool, os::COLORREF) {
    SetCursorText(*window, step == 1 ? texts.edgesHint : texts.entityHint);
    DrawPickBoxAt(*window, dc, point, step == 1 ? 0 : 1);
}
