#include "commands/modify/CCmd_EXPLODE.h"

#include <cmath>
#include <vector>

#include "commands/draw/DrDrawCommand.h"
#include "commands/framework/DrNumberText.h"
#include "commands/input/DrPicking.h"
#include "commands/input/DrWindowInput.h"
#include "commands/modify/DrModifyCommand.h"
#include "database/entity/DrDbBlock.h"
#include "database/entity/DrDbEntity.h"
#include "database/entity/DrSelSet.h"
#include "database/undo/DrUndoList.h"
#include "edit/join/DrJoin.h"
#include "edit/selection/DrSelTransform.h"
#include "edit/selection/DrSelection.h"
#include "core/constants.h"
#include "ui/msgbox.h"
#include "view/DrWindow.h"

namespace {

constexpr const char16_t* kOrderKeys[] = {u"ORDER_FRONT", u"ORDER_BACK", u"ORDER_ABOVE", u"ORDER_UNDER", u"ORDER_SWAP"};

enum class Place { Tail, Head, After, Before, Swap };

// Changes the draw order of e (against ref for After, Before and Swap) and
// records the change: in the open undo group, or in one of its own.
void Reorder(DrWindow& w, DrDbBlock& block, DrDbEntity* e, Place place, DrDbEntity* ref = nullptr) {
    CWvList& list = block.GetEntityList();
    auto* oldPrev = static_cast<DrDbEntity*>(e->m_prev);
    bool changed = false;
    switch (place) {
    case Place::Tail: changed = list.MoveToTail(e); break;
    case Place::Head: changed = list.MoveToHead(e); break;
    case Place::After: changed = list.MoveAfter(e, ref); break;
    case Place::Before: changed = list.MoveBefore(e, ref); break;
    case Place::Swap: changed = list.Swap(e, ref); break;
    }
    DrUndoList* undo = WindowUndo(w);
    if (!changed || !undo) return;
    const bool own = !undo->IsGroupOpen();
    if (own) undo->BeginGroup();
    if (undo->WantsRecords()) {
        if (place == Place::Swap)
            undo->RecordDrawSwap(*e, *ref);
        else
            undo->RecordDrawOrder(*e, oldPrev);
    }
    if (own) undo->EndGroup();
}

}  // namespace

bool CCmd_EXPLODE::Start(uint32_t) {
    if (!RequireSelection(*this)) return false;
    if (DrDbBlock* block = window->GetBlock()) {
        DrUndoGroupScope group(window->GetDrawing());
        SelExplode(*block);
        // Inside the group: its walk leaves nothing for the group's end.
        window->ApplyBlockSettings();
    }
    return false;
}

bool CCmd_JOIN::Start(uint32_t) {
    if (!RequireSelection(*this)) return false;
    if (DrDbBlock* block = window->GetBlock()) {
        DrUndoGroupScope group(window->GetDrawing());
        CGeRect r;
        GetSelBounds(*block, r);
        const double tolerance = std::hypot(r.xmax - r.xmin, r.ymax - r.ymin) / 1000.0;
        DrDbPolyline* made = nullptr;
        if (!SelJoin(*block, tolerance, made)) Message(u"JOIN_FAIL", os::MB_OK | os::MB_ICONEXCLAMATION);
        window->ApplyBlockSettings();
    }
    return false;
}

bool CCmd_ORDER::Start(uint32_t mode) {
    if (mode >= 1 && mode <= 5) orderMode = int32_t(mode);
    InputOf(*window).swallowClick = false;
    firstObject = nullptr;
    step = 1;
    DrDbBlock* block = window->GetBlock();
    if (block && (orderMode == kFront || orderMode == kBack) && block->GetSelSet().GetCount() > 0) {
        std::vector<DrDbEntity*> selected;
        for (DrEntPtr* p = block->GetSelSet().GetFirst(); p; p = p->Next())
            if (p->entity) selected.push_back(p->entity);
        {
            DrUndoGroupScope group(window->GetDrawing());
            for (DrDbEntity* e : selected) Reorder(*window, *block, e, orderMode == kFront ? Place::Tail : Place::Head);
        }
        UnselectAll(*block);
        window->Invalidate();
        return false;
    }
    step = orderMode * 10 + 1;
    SetCommandTitle(*window, u"CMD_ORDER", kOrderKeys[orderMode - 1]);
    HideCrossHair();
    window->Invalidate();
    return true;
}

void CCmd_ORDER::OnPoint(const CGePoint& point, os::Point, bool, bool) {
    DrDbBlock* block = window->GetBlock();
    DrDbEntity* e = block ? PickAt(*window, point) : nullptr;
    if (!e) return;
    switch (step) {
    case 11:
    case 21: Reorder(*window, *block, e, step == 11 ? Place::Tail : Place::Head); break;
    case 31:
    case 41:
    case 51:
        firstObject = e;
        ++step;
        break;
    case 32:
    case 42:
    case 52: {
        if (e == firstObject || !firstObject) return;
        Reorder(*window, *block, firstObject, step == 32 ? Place::After : step == 42 ? Place::Before : Place::Swap, e);
        firstObject = nullptr;
        --step;
        break;
    }
    default: return;
    }
    window->Invalidate();
}

void CCmd_ORDER::OnMouseMove(os::HDC dc, const CGePoint& point, os::Point, bool, bool, os::COLORREF) {
    DrawPickBoxAt(*window, dc, point, 0);
    switch (step) {
    case 11:
    case 21:
    case 31:
    case 41: SetCursorText(*window, u"ORDER_OBJECT"); break;
    case 32:
    case 42: SetCursorText(*window, u"ORDER_REFOBJECT"); break;
    case 51: SetCursorText(*window, u"ORDER_OBJ1"); break;
    case 52: SetCursorText(*window, u"ORDER_OBJ2"); break;
    default: break;
    }
}

void CCmd_ORDER::OnRButton(const CGePoint&, os::Point, bool, bool) {
    const uint32_t chosen = TrackCommandMenu(*window, {{11, kOrderKeys[0], orderMode == kFront},
                                                       {12, kOrderKeys[1], orderMode == kBack},
                                                       {13, kOrderKeys[2], orderMode == kAbove},
                                                       {14, kOrderKeys[3], orderMode == kUnder},
                                                       {15, kOrderKeys[4], orderMode == kSwap},
                                                       {0, nullptr, false},
                                                       {1, u"CMD_MENU_EXIT", false}});
    if (chosen == 1) {
        Exit();
    } else if (chosen >= 11 && chosen <= 15 && int32_t(chosen) - 10 != orderMode) {
        orderMode = int32_t(chosen) - 10;
        Start(0);
    }
}
