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
#include "view/DrWindow.h"

namespace {

bool Near(const CGePoint& a, const CGePoint& b, double tolerance) {
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance;
}

}  // namespace

CBlockPlacement::CBlockPlacement(DrWindow* window, int32_t id, const char16_t* name, const char16_t* promptKey,
                                 bool insertForm)
    : CDefaultCmd(window, id, name, promptKey), insertForm(insertForm) {}

double CBlockPlacement::BlockSize(const DrDbBlock* block) {
    if (!block) return 100.0;
    const CGeRect& e = block->GetExtents();
    if (e.xmin == 0.0 && e.ymin == 0.0 && e.xmax == 0.0 && e.ymax == 0.0) return 100.0;
    return std::max(e.xmax - e.xmin, e.ymax - e.ymin);
}

DrDbBlockRef* CBlockPlacement::MakeReference(DrDbBlock* block) {
    DrDbBlock* owner = window->GetBlock();
    if (!owner || !block) return nullptr;
    // The creator reports nothing: the reference is reported when committed.
    reference = AddBlockRef(Unreported(owner), block, insPoint, xScale, yScale, angle);
    if (!reference) return nullptr;
    HideTemp(reference);
    SetConstruction(*window, true);
    return reference;
}

bool CBlockPlacement::BeginSteps() {
    const DrInsertSwitches& s = InsertDefaults().switches;
    if (!s.pointOnScreen && !s.scaleOnScreen && !s.rotationOnScreen) return false;
    window->Invalidate();
    window->TakeFocus();
    blockSize = BlockSize(reference ? reference->GetRefBlock() : nullptr);
    if (s.pointOnScreen) {
        step = 1;
        ClearSnapPoints(*window);
    } else {
        step = s.scaleOnScreen ? 2 : 3;
    }
    return true;
}

void CBlockPlacement::RememberValues() {
    if (!reference) return;
    insPoint = reference->GetInsPoint();
    xScale = reference->GetScaleX();
    yScale = reference->GetScaleY();
    angle = reference->GetAngle();
}

void CBlockPlacement::DropReference() { DropTemp(*window, reference); }

void CBlockPlacement::EndPlacement() {
    reference = nullptr;
    window->Invalidate();
    window->TakeFocus();
    SetConstruction(*window, false);
    ClearSnapPoints(*window);
}

void CBlockPlacement::Done() {
    finishAction = kFinishCommit;
    Exit();
}

void CBlockPlacement::OnMouseMove(os::HDC dc, const CGePoint& point, os::Point, bool, bool, os::COLORREF) {
    if (!reference) return;
    const DrDrawingSettings& s = TextSettings(*window);
    const CGePoint base = reference->GetInsPoint();
    switch (step) {
    case 1:
        reference->SetInsPoint(point, false);
        if (insertForm) SetCursorText(*window, u"%s, %s", NumberText(s, point.x), NumberText(s, point.y));
        break;
    case 2: {
        if (Near(point, base, window->ScaleX())) return;
        const double scale = PointDistance(base, point) / blockSize;
        reference->SetScaleUniform(scale);
        window->DrawLine(dc, base, point);
        window->DrawCross(dc, base, 2);
        if (insertForm) SetCursorText(*window, u"S=%s", NumberText(s, scale));
        break;
    }
    case 3: {
        if (Near(point, base, kGeTolerance)) return;
        const double a = GetAngle(base, point);
        reference->SetAngle(a);
        window->DrawLine(dc, base, point);
        window->DrawCross(dc, base, 2);
        if (insertForm) SetCursorText(*window, u"A=%s", AngleText(s, DirectionToUser(s, a)));
        break;
    }
    default: return;
    }
    if (insertForm) reference->Regen();
    DrawTempEntity(*window, dc, reference);
}

void CBlockPlacement::OnPoint(const CGePoint& point, os::Point, bool, bool) {
    if (!reference) return;
    const DrInsertSwitches& s = InsertDefaults().switches;
    const CGePoint base = reference->GetInsPoint();
    const double t = window->ScaleX();
    switch (step) {
    case 1: {
        // References of a single-grip block are placed by their point alone.
        const DrDbBlock* block = reference->GetRefBlock();
        if (insertForm && block && block->GetSavedFlag()) {
            if (reference->SetInsPoint(point, true)) Done();
            break;
        }
        reference->SetInsPoint(point, insertForm);
        if (s.scaleOnScreen) {
            step = 2;
            if (insertForm) window->ShowBackBuffer();
        } else if (s.rotationOnScreen) {
            step = 3;
        } else {
            Done();
        }
        break;
    }
    case 2:
        if (Near(point, base, t)) return;
        reference->SetScaleUniform(PointDistance(base, point) / blockSize);
        if (s.rotationOnScreen) {
            step = 3;
            window->ShowBackBuffer();
        } else {
            Done();
        }
        break;
    case 3:
        if (Near(point, base, t)) return;
        reference->SetAngle(GetAngle(base, point));
        Done();
        break;
    default: break;
    }
}

void CBlockPlacement::OnRButton(const CGePoint&, os::Point, bool, bool) { Exit(); }
