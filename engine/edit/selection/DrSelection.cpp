/*
 * Changes which entities of a block are selected and turns a grip drag into transforms of the
 * selection or edits of single entities. The selecting functions change the block's DrSelSet first
 * and raise the event last, so the host is told the state after the change. A drag reads the hot
 * grips of that same set and goes either to the selection transforms or to the entity's own
 * MoveGrip. The transforms write into an undo group their caller holds open, so the drag opens one
 * first and rebuilds the grips after closing it.
 */
#include "edit/selection/DrSelection.h"

#include <cmath>
#include <memory>

#include "database/entity/DrDbBlock.h"
#include "database/entity/DrDbEntity.h"
#include "database/drawing/DrDrawing.h"
#include "database/undo/DrEvents.h"
#include "database/undo/DrNotify.h"
#include "database/entity/DrSelSet.h"
#include "database/undo/DrUndoList.h"
#include "edit/selection/DrSelTransform.h"
#include "geometry/GeAngle.h"
#include "database/undo/DrEntReport.h"

// Call this after the set has changed: the count for ints[3] is read from the set here, not passed
// in.
void RaiseSelectionChanged(DrDbBlock& block, DrDbEntity* entity, bool selected, int64_t changed) {
    DrEventRaise raise(kEventSelectionChanged);
    if (!raise.Active()) return;
    auto& data = raise.Data();
    data.drawing = block.GetDrawing();
    data.block = &block;
    data.entity = entity;
    data.ints[1] = selected ? 1 : 0;
    data.ints[2] = int32_t(changed);
    data.ints[3] = int32_t(block.GetSelSet().GetCount());
    raise.Call();
}

namespace {

// Direction from base to p: exact for axis-parallel directions, else the
// arctangent brought into [0, 2 pi).
double GripDirection(const CGePoint& base, const CGePoint& p) {
    const double dx = p.x - base.x, dy = p.y - base.y;
    if (dx == 0.0 && dy == 0.0) return 0.0;
    if (dx == 0.0) return dy > 0.0 ? kGeHalfPi : 3.0 * kGeHalfPi;
    if (dy == 0.0) return dx > 0.0 ? 0.0 : kGePi;
    // atan2 gives a negative angle below the x axis, so a full turn is added there: dx 1, dy -1
    // gives -pi/4, returned as 7 pi/4.
    double a = std::atan2(dy, dx);
    if (a < 0.0) a += kGeTwoPi;
    return a;
}

// A box grip: move (0), rotate (1) or scale (2-9) the selection.
void ApplyBoxGrip(DrDbBlock& block, const DrGrip& grip, const CGePoint& point, const CGePoint& centre, bool copy) {
    switch (grip.index) {
    case 0:
        SelMove(block, point.x - grip.point.x, point.y - grip.point.y, copy, false);
        break;
    case 1:
        SelRotate(block, grip.refPoint, GetAngle(grip.refPoint, point), copy, false);
        break;
    case 2: case 3: case 4: case 5: case 6: case 7: case 8: case 9: {
        // A grip on the centre itself (an empty box) gives no factor.
        const double from = PointDistance(grip.point, centre);
        // The factor is a ratio of distances from the centre, whatever the direction: a grip 5
        // away dragged to 15 away scales by 3.
        if (from == 0.0) break;
        SelScale(block, centre, PointDistance(point, centre) / from, copy, false);
        break;
    }
    default:
        break;
    }
}

// An entity grip; true when an entity changed.
bool ApplyEntityGrip(const DrGrip& grip, CGePoint point, uint32_t keys, bool keyFlag1, bool keyFlag2, bool copy) {
    DrDbEntity* e = grip.entity;
    DrDbEntity* target = e;
    if (copy) {
        target = e->CloneTransformed(nullptr, nullptr);
        if (!target) return false;
    }
    DrDbBlock* owner = e->GetBlock();
    double angle = GripDirection(grip.refPoint, point);
    bool changed = false;
    // The host is asked before the entity moves, and a skip answer prevents MoveGrip from being
    // called. Both events name the original entity, even when a clone is the one that moves.
    if (RaiseGripMoving(owner, e, grip.index, grip.kind, keyFlag1, keyFlag2, point, angle) != kGripAnswerSkip &&
        target->MoveGrip(grip.index, point, keys)) {
        target->Regen();
        changed = true;
        RaiseGripMoved(owner, e, grip.index, grip.kind, keyFlag1, keyFlag2, point, angle);
    }
    if (copy) ReportEntityAdded(*target);
    return changed;
}

}  // namespace

bool SelectEntity(DrDbBlock& block, DrDbEntity* entity, bool select) {
    DrSelSet& set = block.GetSelSet();
    if (!set.SetSelected(entity, select)) return false;
    set.BuildGrips(false);
    RaiseSelectionChanged(block, entity, select, 1);
    return true;
}

int SelectAll(DrDbBlock& block) {
    UnselectAll(block);
    DrSelSet& set = block.GetSelSet();
    set.SelectFrom(block.GetFirstEntity());
    const int64_t count = set.GetCount();
    RaiseSelectionChanged(block, set.GetFirst() ? set.GetFirst()->entity : nullptr, true, count);
    return int(count);
}

int UnselectAll(DrDbBlock& block) {
    DrSelSet& set = block.GetSelSet();
    if (!set.GetFirst()) return 0;
    const int64_t count = set.GetCount();
    // The entity and the count must be read before Clear empties the list.
    DrDbEntity* only = count == 1 ? set.GetFirst()->entity : nullptr;
    set.Clear();
    RaiseSelectionChanged(block, only, false, count);
    return 0;
}

void ApplyPicks(DrDbBlock& block, bool removeKey, bool addMode) {
    DrSelSet& set = block.GetSelSet();
    const int64_t before = set.GetCount();
    // Neither flag set replaces the selection, exactly one adds to it, and both together remove
    // from it.
    const bool remove = addMode && removeKey;
    if (!addMode && !removeKey) UnselectAll(block);
    DrDbEntity* first = nullptr;
    int64_t changed = 0;
    for (DrDbEntity* e = block.GetFirstEntity(); e; e = e->Next()) {
        if (!e->HasFlag(kEntFlagPicked)) continue;
        e->SetFlag(kEntFlagPicked, false);
        // An entity already in the wanted state loses its mark but is not counted, so picking only
        // such entities raises no event here.
        if (!set.SetSelected(e, !remove)) continue;
        if (!first) first = e;
        ++changed;
    }
    if (changed == 0) return;
    set.BuildGrips(before == 0);
    RaiseSelectionChanged(block, first, !remove, changed);
}

bool GetSelBounds(DrDbBlock& block, CGeRect& rect) {
    rect = CGeRect{};
    for (DrEntPtr* p = block.GetSelSet().GetFirst(); p; p = p->Next()) {
        if (!p->entity) continue;
        const CGeRect& e = p->entity->GetExtents();
        // An all-zero rect means that no extents have been taken yet. Extents 1,1,4,2 and then
        // 3,0,9,5 give 1,0,9,5.
        if (rect.IsZero()) {
            rect = e;
            continue;
        }
        rect.xmin = std::fmin(rect.xmin, e.xmin);
        rect.ymin = std::fmin(rect.ymin, e.ymin);
        rect.xmax = std::fmax(rect.xmax, e.xmax);
        rect.ymax = std::fmax(rect.ymax, e.ymax);
    }
    return !rect.IsZero();
}

DrGrip* FindGripAt(DrDbBlock& block, const CGeRect& rect, double pixelSize, double gripSize, CGePoint* markerOut) {
    for (DrGrip* g = block.GetSelSet().GetFirstGrip(); g; g = g->Next()) {
        const CGePoint m = g->GetMarkerPos(pixelSize, gripSize);
        // The comparisons are strict, so a rect without width or height finds no grip.
        if (m.x > rect.xmin && m.x < rect.xmax && m.y > rect.ymin && m.y < rect.ymax) {
            if (markerOut) *markerOut = m;
            return g;
        }
    }
    return nullptr;
}

void DragGrip(DrDbBlock& block, const CGePoint& point, bool keyFlag1, bool keyFlag2, double gripSize, bool copy) {
    (void)gripSize;  // the markers' offsets matter only to the search
    DrSelSet& set = block.GetSelSet();
    DrGrip* head = set.GetFirstGrip();
    if (!head) return;
    DrUndoList* undo = block.GetDrawing() ? block.GetDrawing()->GetUndoList() : nullptr;
    if (undo) undo->BeginGroup();
    const uint32_t keys = (keyFlag1 ? kGripKeyShift : 0u) | (keyFlag2 ? kGripKeyCtrl : 0u);
    // The first grip of the list supplies the centre for scaling, whichever grip is hot.
    const CGePoint centre = head->point;
    bool changed = false;
    // A box grip transforms the selection, which rebuilds nothing, so the
    // walk over the grip list stays valid; it ends after one box grip.
    for (DrGrip* g = head; g; g = g->Next()) {
        if (!g->flag) continue;
        if (!g->entity) {
            if (set.IsBoxMode()) ApplyBoxGrip(block, *g, point, centre, copy);
            break;
        }
        // ApplyEntityGrip stands before the || so that it still runs for later hot grips once one
        // has changed.
        changed = ApplyEntityGrip(*g, point, keys, keyFlag1, keyFlag2, copy) || changed;
    }
    if (changed) block.UpdateExtents(nullptr);
    if (undo) undo->EndGroup();
    // The rebuild has to wait until the walk over the old grip list is over.
    set.BuildGrips(false);
}
