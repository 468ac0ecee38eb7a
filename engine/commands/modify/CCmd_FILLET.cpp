/*
 * Rounds or sharpens the corner between two entities, pair after pair, until the command ends.
 * OnPoint first tries to take both entities from one click through PickIntersection, and otherwise
 * collects them over two steps. Either way MakeFillet then asks for the radius, makes the fillet
 * in an undo group and returns to the first step. The selection serves only to show what has been
 * picked, so Start and Finish both clear it.
 */
#include "commands/modify/CCmd_FILLET.h"

#include <cmath>

#include "base/CWvLangTable.h"
#include "commands/framework/DrCommandText.h"
#include "commands/framework/DrNumberText.h"
#include "commands/framework/DrTypedInput.h"
#include "commands/input/DrPicking.h"
#include "core/constants.h"
#include "database/entity/DrDbBlock.h"
#include "database/entity/DrDbEntity.h"
#include "edit/curves/CurveFillet.h"
#include "edit/selection/DrSelection.h"
#include "ui/msgbox.h"
#include "database/undo/DrUndoList.h"
#include "view/DrWindowView.h"

namespace {

// PickByRect leaves its hits marked with this flag, so it is cleared throughout the block once the
// hits have been read.
void ClearPicks(DrDbBlock& block) {
    for (DrDbEntity* e = block.GetFirstEntity(); e; e = e->Next()) e->SetFlag(kEntFlagPicked, false);
}

}  // namespace

bool CCmd_FILLET::Start(uint32_t) {
    GoTo(Step::FirstEntity);
    SetCommandTitle(*Window(), u"CMD_FILLET");
    HideCrossHair();
    first = second = nullptr;
    block = Context().GetBlock();
    if (block) UnselectAll(*block);
    // Paired with the Restore in Finish, which puts the user's grips setting back.
    grips.Save();
    Context().Invalidate();
    return true;
}

void CCmd_FILLET::Finish() {
    grips.Restore();
    if (block) UnselectAll(*block);
    RestoreCrossHair();
}

bool CCmd_FILLET::PickIntersection(const CGePoint& point) {
    const CGeRect square = PickSquare(*Window(), point);
    // Anything but exactly two hits goes back to OnPoint as false, to be handled as a pick of one
    // entity.
    if (block->PickByRect(square, true, false) != 2) {
        ClearPicks(*block);
        return false;
    }
    // One click stands for both picks, so the two pick points are the same.
    firstPick = secondPick = point;
    first = nullptr;
    for (DrDbEntity* e = block->GetFirstEntity(); e; e = e->Next()) {
        if (!e->HasFlag(kEntFlagPicked)) continue;
        if (!first) {
            // Leaving the loop here still returns true below: the click counts as used, and
            // OnPoint does not try it again as a single pick.
            if (!IsFilletable(*e)) break;
            SelectEntity(*block, e, true);
            first = e;
            continue;
        }
        ClearPicks(*block);
        if (!IsFilletable(*e)) return true;
        SelectEntity(*block, e, true);
        second = e;
        Context().Invalidate();
        MakeFillet();
        return true;
    }
    ClearPicks(*block);
    return true;
}

void CCmd_FILLET::OnPoint(const CGePoint& point, os::Point, bool, bool) {
    if (!block || PickIntersection(point)) return;
    DrDbEntity* e = PickAt(*Window(), point);
    if (!e) return;
    if (At(Step::FirstEntity)) {
        if (!IsFilletable(*e)) return;
        SelectEntity(*block, e, true);
        first = e;
        firstPick = point;
        Context().Invalidate();
        GoTo(Step::SecondEntity);
    } else if (At(Step::SecondEntity)) {
        secondPick = point;
        // An entity that cannot be filleted is passed over, and the step keeps waiting for a
        // second one.
        if (!IsFilletable(*e) || !first) return;
        SelectEntity(*block, e, true);
        second = e;
        Context().Invalidate();
        MakeFillet();
    }
}

void CCmd_FILLET::MakeFillet() {
    // The box opens with the radius used last, which is 0 on the first run.
    std::u16string text = ValueText(radius);
    if (!AskValue(*Window(), LangTable().GetText(u"CMD_FILLET"), u"RADIUS_VAL", text, true)) return;
    // A negative radius, or a text reading as no finite number, is refused.
    const double value = ReadTypedNumber(text.c_str());
    if (!std::isfinite(value) || value < 0.0) return;
    radius = value;
    bool made = false;
    {
        // The inner block closes the undo group before any failure message is shown.
        DrUndoGroupScope group(Context().GetDrawing());
        made = first && second && Fillet(*block, *first, *second, firstPick, secondPick, radius, nullptr);
    }
    UnselectAll(*block);
    first = second = nullptr;
    if (!made) {
        char16_t message[kDrWindowTextCapacity];
        FormatLangText(message, kDrWindowTextCapacity, u"FILLET_ERR", ValueText(radius).c_str());
        Context().MessageBox(message, os::MB_OK | os::MB_ICONSTOP);
        Context().TakeFocus();
    }
    // Reached after success and failure alike, so the next pair starts afresh with the same radius
    // on offer.
    GoTo(Step::FirstEntity);
    Context().Invalidate();
}

void CCmd_FILLET::OnMouseMove(os::HDC dc, const CGePoint& point, os::Point, bool, bool, os::COLORREF) {
    SetCursorText(*Window(), At(Step::FirstEntity) ? u"FILLET_ENT1" : u"FILLET_ENT2");
    DrawPickBoxAt(*Window(), dc, point, 0);
}
