/*
 * Carries one uncommitted block reference through up to three clicks and writes each value
 * straight into it, so every step builds on what the last one fixed. MakeReference has to come
 * first; BeginSteps then measures the block and picks the first step, OnMouseMove previews a value
 * and OnPoint fixes it and moves on. The derived command's Finish learns the outcome from
 * finishAction, and it has to call EndPlacement to clear the state set up here.
 */
#include "commands/inquire/CBlockPlacement.h"

#include <cmath>

#include "commands/draw/DrDrawCommand.h"
#include "commands/framework/DrNumberText.h"
#include "commands/inquire/DrInsertDefaults.h"
#include "commands/input/DrObjectSnap.h"
#include "database/entity/DrDbBlock.h"
#include "entities/create/DrRefTextCreate.h"
#include "entities/refs/DrDbBlockRef.h"
#include "geometry/GeAngle.h"
#include "view/CCoordSpace.h"

namespace {

// Each axis is tested by itself, so the tolerance spans a square around b: with tolerance 1, an
// offset of (0.9, 0.9) still counts as near although the distance is about 1.27.
bool Near(const CGePoint& a, const CGePoint& b, double tolerance) {
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance;
}

}  // namespace

CBlockPlacement::CBlockPlacement(DrWindow* window, int32_t id, const char16_t* name, const char16_t* promptKey,
                                 bool insertForm)
    : CDefaultCmd(window, id, name, promptKey), insertForm(insertForm) {}

// The result is the divisor of the scale step: a block 40 wide and 25 high gives 40, so a click 80
// away from the insertion point means scale 2. A null block also gives 100, so callers need not
// test for it.
double CBlockPlacement::BlockSize(const DrDbBlock* block) {
    if (!block) return 100.0;
    const CGeRect& e = block->GetExtents();
    if (e.xmin == 0.0 && e.ymin == 0.0 && e.xmax == 0.0 && e.ymax == 0.0) return 100.0;
    return std::max(e.xmax - e.xmin, e.ymax - e.ymin);
}

DrDbBlockRef* CBlockPlacement::MakeReference(DrDbBlock* block) {
    DrDbBlock* owner = Context().GetBlock();
    if (!owner || !block) return nullptr;
    // The creator reports nothing: the reference is reported when committed.
    reference = AddBlockRef(Unreported(owner), block, insPoint, xScale, yScale, angle);
    // Nothing has been hidden or flagged yet, so this return leaves nothing to take back.
    if (!reference) return nullptr;
    HideTemp(reference);
    // The flag stays on until EndPlacement switches it off, so every successful call must end
    // there.
    SetConstruction(*Window(), true);
    return reference;
}

bool CBlockPlacement::BeginSteps() {
    const DrInsertSwitches& s = InsertDefaults().switches;
    // With all three switches off no step is entered; the caller has to choose the finish action
    // itself.
    if (!s.pointOnScreen && !s.scaleOnScreen && !s.rotationOnScreen) return false;
    Context().Invalidate();
    Context().TakeFocus();
    // Measured here and not in MakeReference, because the dialog in between may have given the
    // reference another block.
    blockSize = BlockSize(reference ? reference->GetRefBlock() : nullptr);
    if (s.pointOnScreen) {
        GoTo(Step::InsertionPoint);
        ClearSnapPoints(*Window());
    } else {
        // The test at the top leaves rotation as the only possibility when point and scale are
        // both off.
        GoTo(s.scaleOnScreen ? Step::Scale : Step::Rotation);
    }
    return true;
}

// Must run before EndPlacement sets reference to null. The next MakeReference starts from these
// values.
void CBlockPlacement::RememberValues() {
    if (!reference) return;
    insPoint = reference->GetInsPoint();
    xScale = reference->GetScaleX();
    yScale = reference->GetScaleY();
    angle = reference->GetAngle();
}

void CBlockPlacement::DropReference() { DropTemp(*Window(), reference); }

void CBlockPlacement::EndPlacement() {
    // Only the pointer is forgotten; by now Finish has committed the entity or dropped it.
    reference = nullptr;
    Context().Invalidate();
    Context().TakeFocus();
    SetConstruction(*Window(), false);
    ClearSnapPoints(*Window());
}

void CBlockPlacement::Done() {
    // Set before Exit, because Finish decides by this value whether the reference stays.
    finishAction = kFinishCommit;
    Exit();
}

void CBlockPlacement::OnMouseMove(os::HDC dc, const CGePoint& point, os::Point, bool, bool, os::COLORREF) {
    if (!reference) return;
    const DrDrawingSettings& s = TextSettings(*Window());
    const CGePoint base = reference->GetInsPoint();
    switch (StepAs<Step>()) {
    case Step::InsertionPoint:
        reference->SetInsPoint(point, false);
        if (insertForm) SetCursorText(*Window(), u"%s, %s", NumberText(s, point.x), NumberText(s, point.y));
        break;
    case Step::Scale: {
        // This close to the base the scale would shrink towards 0, so the reference keeps its last
        // scale and nothing is drawn.
        if (Near(point, base, Context().Space().ScaleX())) return;
        const double scale = PointDistance(base, point) / blockSize;
        reference->SetScaleUniform(scale);
        Context().Space().DrawLine(dc, base, point);
        Context().Space().DrawCross(dc, base, 2);
        if (insertForm) SetCursorText(*Window(), u"S=%s", NumberText(s, scale));
        break;
    }
    case Step::Rotation: {
        // The preview only needs a point distinct from the base to have a direction; OnPoint asks
        // for a wider gap before it accepts the click.
        if (Near(point, base, kGeTolerance)) return;
        const double a = GetAngle(base, point);
        reference->SetAngle(a);
        Context().Space().DrawLine(dc, base, point);
        Context().Space().DrawCross(dc, base, 2);
        if (insertForm) SetCursorText(*Window(), u"A=%s", AngleText(s, DirectionToUser(s, a)));
        break;
    }
    default: return;
    }
    if (insertForm) reference->Regen();
    DrawTempEntity(*Window(), dc, reference);
}

void CBlockPlacement::OnPoint(const CGePoint& point, os::Point, bool, bool) {
    if (!reference) return;
    const DrInsertSwitches& s = InsertDefaults().switches;
    const CGePoint base = reference->GetInsPoint();
    const double t = Context().Space().ScaleX();
    switch (StepAs<Step>()) {
    case Step::InsertionPoint: {
        // References of a single-grip block are placed by their point alone.
        const DrDbBlock* block = reference->GetRefBlock();
        if (insertForm && block && block->GetSavedFlag()) {
            // When the point is not accepted, the step stays as it is and the next click tries
            // again.
            if (reference->SetInsPoint(point, true)) Done();
            break;
        }
        reference->SetInsPoint(point, insertForm);
        if (s.scaleOnScreen) {
            GoTo(Step::Scale);
            if (insertForm) Context().ShowBackBuffer();
        } else if (s.rotationOnScreen) {
            GoTo(Step::Rotation);
        } else {
            Done();
        }
        break;
    }
    case Step::Scale:
        // A click too near the base is ignored and the step waits for another one, which keeps a
        // scale of almost 0 out of the reference.
        if (Near(point, base, t)) return;
        reference->SetScaleUniform(PointDistance(base, point) / blockSize);
        if (s.rotationOnScreen) {
            GoTo(Step::Rotation);
            Context().ShowBackBuffer();
        } else {
            Done();
        }
        break;
    case Step::Rotation:
        if (Near(point, base, t)) return;
        reference->SetAngle(GetAngle(base, point));
        Done();
        break;
    default: break;
    }
}

// finishAction is left alone, so the value set before the steps decides; CCmd_BLOCKS sets
// kFinishDrop there, which makes a right click discard the reference.
void CBlockPlacement::OnRButton(const CGePoint&, os::Point, bool, bool) { Exit(); }
