/*
 * Explodes or joins the selection at once, or changes where entities stand in the block's entity
 * list, which is their draw order. The first two do all their work in Start, inside one undo
 * group. Ordering does the same when front or back is asked with entities already selected;
 * otherwise it runs on picks, with OnPoint moving between an object step and, for above, under and
 * swap, a second step. Both routes end in Reorder, which changes the list and records the change.
 */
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

namespace {

// Indexed by orderMode - 1, for the title and the menu alike, so the order must match the Mode
// enum and kFirstPicks.
constexpr const char16_t* kOrderKeys[] = {u"ORDER_FRONT", u"ORDER_BACK", u"ORDER_ABOVE", u"ORDER_UNDER", u"ORDER_SWAP"};

// Positions in the entity list. Front is the tail and back is the head, so "above" means After the
// reference and "under" means Before it.
enum class Place { Tail, Head, After, Before, Swap };

using OrderStep = CCmd_ORDER::Step;

// The first pick of each mode, kFront to kSwap.
constexpr OrderStep kFirstPicks[] = {OrderStep::FrontObject, OrderStep::BackObject, OrderStep::AboveObject,
                                     OrderStep::UnderObject, OrderStep::SwapFirst};

// The pick after an object's pick (its reference or the second object).
OrderStep NextPick(OrderStep s) {
    // OnPoint calls this only from AboveObject, UnderObject and SwapFirst, so the last branch
    // stands for SwapFirst alone. A new two-pick mode needs its own branch here and in FirstPick.
    return s == OrderStep::AboveObject   ? OrderStep::AboveReference
           : s == OrderStep::UnderObject ? OrderStep::UnderReference
                                         : OrderStep::SwapSecond;
}

// The object's pick again after a reference's or a second object's.
OrderStep FirstPick(OrderStep s) {
    return s == OrderStep::AboveReference   ? OrderStep::AboveObject
           : s == OrderStep::UnderReference ? OrderStep::UnderObject
                                            : OrderStep::SwapFirst;
}

// Changes the draw order of e (against ref for After, Before and Swap) and
// records the change: in the open undo group, or in one of its own.
void Reorder(DrWindow& w, DrDbBlock& block, DrDbEntity* e, Place place, DrDbEntity* ref = nullptr) {
    CWvList& list = block.GetEntityList();
    // Taken before the move, because moving e changes its m_prev and the undo record needs the old
    // neighbour.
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
    // A move that changed nothing leaves no undo step behind.
    if (!changed || !undo) return;
    // When Start reorders a whole selection the group is already open, and each change joins it. A
    // single pick has no group around it, so one is opened and closed here.
    const bool own = !undo->IsGroupOpen();
    if (own) undo->BeginGroup();
    if (undo->WantsRecords()) {
        // A swap is recorded by its two entities; the other moves by the entity and its former
        // predecessor.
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
    if (DrDbBlock* block = Context().GetBlock()) {
        DrUndoGroupScope group(Context().GetDrawing());
        SelExplode(*block);
        // Inside the group: its walk leaves nothing for the group's end.
        Context().ApplyBlockSettings();
    }
    return false;
}

bool CCmd_JOIN::Start(uint32_t) {
    if (!RequireSelection(*this)) return false;
    if (DrDbBlock* block = Context().GetBlock()) {
        DrUndoGroupScope group(Context().GetDrawing());
        CGeRect r;
        GetSelBounds(*block, r);
        // The gap allowed between ends grows with the selection: a thousandth of the diagonal of
        // its bounds. Bounds 300 wide and 400 high have a diagonal of 500, which gives a tolerance
        // of 0.5.
        const double tolerance = std::hypot(r.xmax - r.xmin, r.ymax - r.ymin) / 1000.0;
        DrDbPolyline* made = nullptr;
        if (!SelJoin(*block, tolerance, made)) Message(u"JOIN_FAIL", os::MB_OK | os::MB_ICONEXCLAMATION);
        Context().ApplyBlockSettings();
    }
    return false;
}

bool CCmd_ORDER::Start(uint32_t mode) {
    // A mode outside 1 to 5 keeps the current orderMode. OnRButton relies on this when it calls
    // Start(0), and it keeps the table indexes below within 0 to 4.
    if (mode >= 1 && mode <= 5) orderMode = int32_t(mode);
    InputOf(*Window()).swallowClick = false;
    firstObject = nullptr;
    GoTo(Step::Selection);
    DrDbBlock* block = Context().GetBlock();
    // Only front and back can act on a selection at once, since the other modes need a second
    // object to work against.
    if (block && (orderMode == kFront || orderMode == kBack) && block->GetSelSet().GetCount() > 0) {
        // The entities are gathered first, so the loop that reorders them does not walk the
        // selection set while the list changes.
        std::vector<DrDbEntity*> selected;
        for (DrEntPtr* p = block->GetSelSet().GetFirst(); p; p = p->Next())
            if (p->entity) selected.push_back(p->entity);
        {
            DrUndoGroupScope group(Context().GetDrawing());
            // Each entity goes to the tail in turn for front, so A, B, C from the selection end up
            // there in that same order.
            for (DrDbEntity* e : selected)
                Reorder(*Window(), *block, e, orderMode == kFront ? Place::Tail : Place::Head);
        }
        UnselectAll(*block);
        Context().Invalidate();
        return false;
    }
    // For example, kUnder is 4, so entry 3 is used and the run begins at UnderObject.
    GoTo(kFirstPicks[orderMode - 1]);
    SetCommandTitle(*Window(), u"CMD_ORDER", kOrderKeys[orderMode - 1]);
    HideCrossHair();
    Context().Invalidate();
    return true;
}

void CCmd_ORDER::OnPoint(const CGePoint& point, os::Point, bool, bool) {
    DrDbBlock* block = Context().GetBlock();
    DrDbEntity* e = block ? PickAt(*Window(), point) : nullptr;
    // A click that hits no entity is ignored and the step stays.
    if (!e) return;
    switch (StepAs<Step>()) {
    case Step::FrontObject:
    // The step does not change here, so every further pick sends another object to the front or
    // back until the user exits or switches mode.
    case Step::BackObject: Reorder(*Window(), *block, e, At(Step::FrontObject) ? Place::Tail : Place::Head); break;
    case Step::AboveObject:
    case Step::UnderObject:
    case Step::SwapFirst:
        // Kept until the second pick; nothing in the list changes yet.
        firstObject = e;
        GoTo(NextPick(StepAs<Step>()));
        break;
    case Step::AboveReference:
    case Step::UnderReference:
    case Step::SwapSecond: {
        // An object cannot be ordered against itself. Picking it again keeps the step, waiting for
        // a different one.
        if (e == firstObject || !firstObject) return;
        const Place place = At(Step::AboveReference)   ? Place::After
                            : At(Step::UnderReference) ? Place::Before
                                                       : Place::Swap;
        // The first object is the one that moves and the one just picked is the reference; a swap
        // moves both.
        Reorder(*Window(), *block, firstObject, place, e);
        firstObject = nullptr;
        // Back to the object step of the same mode, ready for another pair.
        GoTo(FirstPick(StepAs<Step>()));
        break;
    }
    default: return;
    }
    Context().Invalidate();
}

void CCmd_ORDER::OnMouseMove(os::HDC dc, const CGePoint& point, os::Point, bool, bool, os::COLORREF) {
    DrawPickBoxAt(*Window(), dc, point, 0);
    switch (StepAs<Step>()) {
    case Step::FrontObject:
    case Step::BackObject:
    case Step::AboveObject:
    case Step::UnderObject: SetCursorText(*Window(), u"ORDER_OBJECT"); break;
    case Step::AboveReference:
    case Step::UnderReference: SetCursorText(*Window(), u"ORDER_REFOBJECT"); break;
    case Step::SwapFirst: SetCursorText(*Window(), u"ORDER_OBJ1"); break;
    case Step::SwapSecond: SetCursorText(*Window(), u"ORDER_OBJ2"); break;
    default: break;
    }
}

void CCmd_ORDER::OnRButton(const CGePoint&, os::Point, bool, bool) {
    // Item ids 11 to 15 are the modes plus 10, and the flag marks the current mode. Id 14 gives
    // mode 4, kUnder.
    const uint32_t chosen = TrackCommandMenu(*Window(), {{11, kOrderKeys[0], orderMode == kFront},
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
        // Restarting drops firstObject and sets the step, title and cursor for the new mode.
        Start(0);
    }
}
