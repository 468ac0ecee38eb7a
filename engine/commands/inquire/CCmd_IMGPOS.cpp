/*
 * Fits a selected image reference to the drawing by matching two points on it with two target
 * points. Start accepts exactly one selected entity and remembers it in image; OnPoint then
 * collects source1, source2, target1 and target2 in that order. The last click, or the menu item
 * once both sources are known, calls Apply, which calculates a move, a scale and a rotation and
 * carries them out through the block's selection. Finish drops the pointer, which is valid for one
 * run only.
 */
#include "commands/inquire/CCmd_IMGPOS.h"

#include <string>

#include "commands/draw/DrDrawCommand.h"
#include "commands/framework/DrCommandRun.h"
#include "commands/framework/DrDialogEntries.h"
#include "commands/framework/DrNumberText.h"
#include "commands/input/DrWindowInput.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "database/undo/DrUndoList.h"
#include "edit/selection/DrSelTransform.h"
#include "edit/selection/DrSelection.h"
#include "entities/raster/DrDbImageRef.h"
#include "geometry/GeAngle.h"
#include "view/CCoordSpace.h"
#include "database/entity/DrEntityTraits.h"

namespace {
enum : uint32_t { kItemEnterPoints = 1, kItemResume = 2, kItemExit = 3 };
}  // namespace

bool CCmd_IMGPOS::Start(uint32_t) {
    // Cleared first, so that a refused start leaves no entity from an earlier run.
    image = nullptr;
    DrDbBlock* block = Context().GetBlock();
    if (!block || block->GetSelSet().GetCount() != 1) return false;
    DrDbEntity* e = block->GetSelSet().GetFirst() ? block->GetSelSet().GetFirst()->entity : nullptr;
    // The trait is tested before the cast to DrDbImageRef further down.
    if (!e || !EntityTypeHas(e->GetType(), kTraitPictureRef)) return false;
    // The dialog may be opened before any target is clicked and would otherwise offer those of the
    // last run. The sources need no reset, as both are clicked before Apply can be reached.
    target1 = target2 = {};
    image = static_cast<DrDbImageRef*>(e);
    GoTo(Step::Source1);
    UnselectAll(*block);
    Context().Invalidate();
    Context().SetHintText(u"CMD_IMGPOS");
    return true;
}

void CCmd_IMGPOS::Finish() {
    image = nullptr;
    Context().Invalidate();
    Context().TakeFocus();
}

void CCmd_IMGPOS::OnMouseMove(os::HDC dc, const CGePoint& point, os::Point, bool, bool, os::COLORREF) {
    const DrDrawingSettings& s = TextSettings(*Window());
    // The text begins with the step number, 1 to 4, telling the user which point is due. The mask
    // keeps the value to a single digit.
    SetCursorText(*Window(), u"%s: %s, %s", std::u16string(1, char16_t(u'0' + (CurrentStep() & 7))),
                  NumberText(s, point.x), NumberText(s, point.y));
    // Only the second point of a pair has a partner to draw the line from.
    const CGePoint* from = At(Step::Source2) ? &source1 : At(Step::Target2) ? &target1 : nullptr;
    if (!from) return;
    Context().Space().DrawCross(dc, *from, 2);
    Context().Space().DrawLine(dc, *from, point);
}

void CCmd_IMGPOS::OnPoint(const CGePoint& point, os::Point, bool, bool) {
    switch (StepAs<Step>()) {
    case Step::Source1:
        source1 = point;
        GoTo(Step::Source2);
        break;
    case Step::Source2:
        source2 = point;
        GoTo(Step::Target1);
        break;
    case Step::Target1:
        target1 = point;
        GoTo(Step::Target2);
        break;
    case Step::Target2:
        target2 = point;
        Apply(false);
        ResetLastClick(*Window());
        Exit();
        break;
    default: break;
    }
}

void CCmd_IMGPOS::OnText(const char16_t* text) { TypedPointAsClick(*this, text); }

void CCmd_IMGPOS::OnRButton(const CGePoint&, os::Point, bool, bool) {
    // From Target1 on both source points are known, which Apply needs; before that the menu has no
    // entry for typing the targets.
    const bool targets = At(Step::Target1) || At(Step::Target2);
    uint32_t chosen = 0;
    if (targets)
        chosen = TrackCommandMenu(*Window(), {{kItemEnterPoints, u"IMGPOS_MENU", false},
                                              {kItemResume, u"CMD_MENU_RESUME", false},
                                              {0, nullptr, false},
                                              {kItemExit, u"CMD_MENU_EXIT", false}});
    else
        chosen = TrackCommandMenu(
            *Window(),
            {{kItemResume, u"CMD_MENU_RESUME", false}, {0, nullptr, false}, {kItemExit, u"CMD_MENU_EXIT", false}});
    switch (chosen) {
    case kItemEnterPoints:
        // The command ends afterwards even if the dialog is cancelled; Apply then changes nothing.
        Apply(true);
        ResetLastClick(*Window());
        Exit();
        break;
    case kItemResume: InputOf(*Window()).swallowClick = false; break;
    case kItemExit: Exit(); break;
    default: break;
    }
}

void CCmd_IMGPOS::Apply(bool withDialog) {
    if (!image) return;
    if (withDialog) {
        // Works on copies, so cancelling leaves the clicked targets as they were. A target not yet
        // clicked appears as the reset value from Start.
        CGePoint first = target1, second = target2;
        if (!RunImagePositionDialog(Context().Hwnd(), &first, &second)) return;
        target1 = first;
        target2 = second;
    }
    const double from = PointDistance(source1, source2), to = PointDistance(target1, target2);
    // Coincident points give no scale: the image stays as it is.
    if (!(from > 0.0) || !(to > 0.0)) return;
    DrDbBlock* block = image->GetBlock();
    if (!block) return;
    const double factor = to / from;
    // The difference between the two directions; it may be negative.
    const double turn = GetAngle(target1, target2) - GetAngle(source1, source2);
    DrDrawing* drawing = block->GetDrawing();
    DrUndoList* undo = drawing ? drawing->GetUndoList() : nullptr;
    // Opened only after the last early return, so the group is always closed again below.
    if (undo) undo->BeginGroup();
    // The selection transforms record the three changes for undo.
    SelectEntity(*block, image, true);
    // The move has to come first: it brings source1 onto target1, which then stays fixed while the
    // image is scaled and turned about it. For sources (0, 0) and (10, 0) and targets (5, 5) and
    // (5, 25), the second point goes to (15, 5), with factor 2 to (25, 5), and after a quarter
    // turn to (5, 25).
    SelMove(*block, target1.x - source1.x, target1.y - source1.y, false, false);
    SelScale(*block, target1, factor, false, false);
    SelRotate(*block, target1, turn, false, false);
    UnselectAll(*block);
    if (undo) undo->EndGroup();
    image->Regen();
    block->UpdateExtents(nullptr);
    Context().ApplyBlockSettings();
}
