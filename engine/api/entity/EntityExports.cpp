// Exported functions on one entity of any kind: erasing, the transforms and
// regeneration; offset, explode, split, break and extend (a line or a
// polyline up to a line); the draw order; grips; copying the common
// properties; extended data; reversing; the points where two entities meet
// (and the point an extension reached), kept in the engine-wide intersection
// list that drInterGetPoint reads; and the two containment tests, which
// answer 0. Each sets the error code from the entity it works on (1 for a bad
// handle, else 0) and forwards to the entity's operations or the editing
// layer.
#include <cmath>

#include "DraftelCore.h"
#include "api/DrApiError.h"
#include "api/DrApiFrame.h"
#include "api/DrApiHandles.h"
#include "api/create/CreateFlow.h"
#include "api/entity/EntityApiState.h"
#include "api/window/WindowProps.h"
#include "base/CWvList.h"
#include "core/os.h"
#include "database/aids/DrSelSettings.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "database/entity/DrDbEntity.h"
#include "database/entity/DrSelSet.h"
#include "edit/curves/CurveBreak.h"
#include "edit/curves/CurveExtend.h"
#include "edit/intersect/EntityEdit.h"
#include "edit/selection/DrSelection.h"
#include "entities/basic/DrDbLine.h"
#include "entities/basic/DrDbPolyline.h"
#include "entities/curves/DrDbArc.h"
#include "entities/curves/DrDbCircle.h"
#include "entities/shapes/DrDbShape.h"
#include "geometry/CGeLine.h"
#include "geometry/GeTransform.h"
#include "geometry/IntersectBuffer.h"
#include "database/entity/DrEntityTraits.h"

namespace {

// The entity of a handle with the error code set: 0 when it is one, else 1.
DrDbEntity* EntityArg(const void* handle, int32_t type = -1) {
    DrDbEntity* e = ApiEntity(handle);
    DrApiError::SetCode(e ? 0 : 1);
    if (e && type >= 0 && e->GetType() != type) return nullptr;
    return e;
}

// Runs body on a checked entity; 1 when it answers true.
template <class Body>
int32_t OnEntity(DrHandle hEnt, Body body) {
    return ApiCall<int32_t>(0, [&]() -> int32_t {
        DrDbEntity* e = EntityArg(hEnt);
        return e && body(*e) ? 1 : 0;
    });
}

// Runs a transform on a checked entity and regenerates it, so that its
// extents follow at once; 1 when the transform answers true.
template <class Body>
int32_t TransformEntity(DrHandle hEnt, Body body) {
    return OnEntity(hEnt, [&](DrDbEntity& e) {
        if (!body(e)) return false;
        e.Regen();
        return true;
    });
}

// Whether e is an entity of the list (not, say, a shape's member).
bool InList(DrDbBlock* block, const DrDbEntity* e) { return block && block->GetEntityList().Contains(e); }

// Moves the entity just after (or before) the reference. Both must be in the
// one list: moving next to an entity of another list would splice the two.
int32_t MoveNextTo(DrHandle hEnt, DrHandle hRef, bool after) {
    return OnEntity(hEnt, [=](DrDbEntity& e) {
        DrDbEntity* ref = ApiEntity(hRef);
        DrDbBlock* block = e.GetBlock();
        if (!ref || ref == &e || !InList(block, &e) || !InList(block, ref)) return false;
        if (after) block->GetEntityList().MoveAfter(&e, ref);
        else block->GetEntityList().MoveBefore(&e, ref);
        return true;
    });
}

}  // namespace

void DrIntersectionList::Add(const CGePoint& p) {
    if (count >= kCapacity) return;
    if (count > 0 && PointDistance(points[count - 1], p) < 1e-7) return;
    points[count++] = p;
}

DrIntersectionList& IntersectionList() {
    static DrIntersectionList list;
    return list;
}

extern "C" {

// ---- Erasing and transforms ----

int32_t drEntErase(DrHandle hEnt, int32_t erase) {
    return OnEntity(hEnt, [=](DrDbEntity& e) { return e.SetErased(erase != 0); });
}

int32_t drEntMove(DrHandle hEnt, double dx, double dy) {
    return TransformEntity(hEnt, [=](DrDbEntity& e) {
        e.Move(dx, dy);
        return true;
    });
}

int32_t drEntScale(DrHandle hEnt, double x, double y, double factor) {
    return TransformEntity(hEnt, [=](DrDbEntity& e) {
        const CGePoint base{x, y};
        e.Scale(&base, factor, factor);
        return true;
    });
}

int32_t drEntRotate(DrHandle hEnt, double x, double y, double angle) {
    return TransformEntity(hEnt, [=](DrDbEntity& e) {
        const CGePoint base{x, y};
        e.Rotate(&base, angle);
        return true;
    });
}

int32_t drEntMirror(DrHandle hEnt, double x1, double y1, double x2, double y2) {
    return TransformEntity(hEnt, [=](DrDbEntity& e) {
        e.Mirror(CGeLine{x1, y1, x2, y2});
        return true;
    });
}

int32_t drEntAlign(DrHandle hEnt, int32_t mode, double x, double y) {
    return TransformEntity(hEnt, [=](DrDbEntity& e) { return e.AlignTo(mode, x, y); });
}

int32_t drEntTransform(DrHandle hEnt, const double* matrices, int32_t count) {
    return TransformEntity(hEnt, [=](DrDbEntity& e) {
        if (!EntityTypeHas(e.GetType(), kTraitShape) || !matrices || count <= 0) return true;
        auto* shape = dynamic_cast<DrDbShape*>(&e);
        if (!shape) return true;
        CWvList chain;
        for (int32_t i = 0; i < count; ++i) {
            const double* m = matrices + 6 * size_t(i);
            chain.Add(new CGeAffineItem(m[0], m[3], m[1], m[4], m[2], m[5]));
        }
        shape->Transform(chain);
        return true;
    });
}

int32_t drEntUpdate(DrHandle hEnt) {
    return OnEntity(hEnt, [](DrDbEntity& e) {
        e.Regen();
        return true;
    });
}

// ---- Entities made from an entity ----

int32_t drEntOffset(DrHandle hEnt, double distance) {
    return OnEntity(hEnt, [=](DrDbEntity& e) {
        int count = 0;
        DrDbEntity* made = nullptr;
        return e.Offset(distance, count, made) && count > 0;
    });
}

int32_t drEntExplode(DrHandle hEnt, int32_t select, int32_t erase) {
    return OnEntity(hEnt, [=](DrDbEntity& e) {
        DrDbBlock* block = e.GetBlock();
        return block && ExplodeOneEntity(*block, e, select != 0, erase != 0);
    });
}

DrHandle drEntSplit(DrHandle hEnt, int32_t pieces, int32_t, int32_t erase) {
    return ApiCall<DrHandle>(nullptr, [=]() -> DrHandle {
        DrDbEntity* e = EntityArg(hEnt);
        if (!e) return nullptr;
        DrDbBlock* block = e->GetBlock();
        if (!InList(block, e)) return nullptr;
        int count = 0;
        DrDbEntity* first = nullptr;
        if (!e->Split(pieces, count, first) || !first || !InList(block, first)) return nullptr;
        // The pieces were appended: they now follow the source.
        block->GetEntityList().MoveRunAfter(first, e);
        if (erase) e->SetErased(true);
        return count == pieces ? first : nullptr;
    });
}

DrHandle drEntBreak(DrHandle hEnt, double x, double y, double aperture, int32_t select, int32_t erase) {
    return ApiCall<DrHandle>(nullptr, [=]() -> DrHandle {
        DrDbEntity* e = EntityArg(hEnt);
        if (!e) return nullptr;
        DrDbBlock* block = e->GetBlock();
        if (!InList(block, e)) return nullptr;
        DrDbEntity* last = block->GetLastEntity();
        const CGePoint at{x, y};
        if (!BreakEntity(*block, *e, &at, 1, aperture, erase == 0)) return nullptr;
        DrDbEntity* first = last ? last->Next() : block->GetFirstEntity();
        // A closed outline with a single break point stays whole: there is
        // nothing to replace it with.
        if (erase && first) {
            e->SetErased(true);
            UnselectAll(*block);
        }
        if (select) {
            if (!erase) UnselectAll(*block);
            for (DrDbEntity* p = first; p; p = p->Next()) SelectEntity(*block, p, true);
        }
        return first;
    });
}

int32_t drEntExtend(DrHandle hEnt, DrHandle hLine, int32_t unbounded) {
    return OnEntity(hEnt, [=](DrDbEntity& e) {
        DrDbEntity* boundaryEntity = ApiEntity(hLine);
        CGeLine boundary;
        if (!boundaryEntity || !EntityTypeHas(boundaryEntity->GetType(), kTraitLine) ||
            !boundaryEntity->GetSegment(boundary))
            return false;
        const int mode = unbounded ? kGeOnlyFirstLimited : kGeBothLimited;
        DrIntersectionList& list = IntersectionList();
        list.Clear();
        CGePoint hit;
        if (!ExtendToLine(e, boundary, mode, hit)) return false;
        list.Add(hit);
        e.Regen();
        return true;
    });
}

// ---- Draw order ----

int32_t drEntToTop(DrHandle hEnt) {
    return OnEntity(hEnt, [](DrDbEntity& e) {
        DrDbBlock* block = e.GetBlock();
        if (!InList(block, &e)) return false;
        block->GetEntityList().MoveToTail(&e);
        return true;
    });
}

int32_t drEntToBottom(DrHandle hEnt) {
    return OnEntity(hEnt, [](DrDbEntity& e) {
        DrDbBlock* block = e.GetBlock();
        if (!InList(block, &e)) return false;
        block->GetEntityList().MoveToHead(&e);
        return true;
    });
}

int32_t drEntToAbove(DrHandle hEnt, DrHandle hRef) { return MoveNextTo(hEnt, hRef, true); }

int32_t drEntToUnder(DrHandle hEnt, DrHandle hRef) { return MoveNextTo(hEnt, hRef, false); }

// ---- Grips ----

int32_t drEntGetGrip(DrHandle hEnt, int32_t index, double* x, double* y) {
    if (x) *x = 0.0;
    if (y) *y = 0.0;
    return OnEntity(hEnt, [=](DrDbEntity& e) {
        DrGrip grip;
        if (!x || !y || !e.GetGripPoint(index, grip)) return false;
        const CGePoint at = grip.GetMarkerPos(ApiGripWindowScale(), double(SelSettings().gripSize));
        *x = at.x;
        *y = at.y;
        return true;
    });
}

int32_t drEntPutGrip(DrHandle hEnt, int32_t index, double x, double y) {
    return OnEntity(hEnt, [=](DrDbEntity& e) {
        DrGrip grip;
        if (!e.GetGripPoint(index, grip)) return false;
        uint32_t keys = 0;
        if (os::GetKeyState(os::VK_CONTROL) < 0) keys |= kGripKeyCtrl;
        if (os::GetKeyState(os::VK_SHIFT) < 0) keys |= kGripKeyShift;
        // A rotation grip turns to the direction from its centre to the
        // point: MoveGrip takes that angle from the point itself.
        if (!e.MoveGrip(index, {x, y}, keys)) return false;
        e.Regen();
        return true;
    });
}

// ---- Common properties and extended data ----

int32_t drEntCopyBase(DrHandle hTarget, DrHandle hSource) {
    return ApiCall<int32_t>(0, [=]() -> int32_t {
        DrDbEntity* source = EntityArg(hSource);
        DrDbEntity* target = ApiEntity(hTarget);
        if (!source || !target) return 0;
        // The target's own selection marks stay: its selection set still
        // lists it. So do the bits that describe its own class.
        constexpr uint32_t kOwnBits = kEntFlagHighlight | kEntFlagSelected | kEntFlagPicked | kEntFlagTextKind |
                                      kEntFlagClassMask;
        const uint32_t own = target->GetFlags() & kOwnBits;
        target->CopyBaseFrom(*source, true, true);
        target->SetFlags((target->GetFlags() & ~kOwnBits) | own);
        DrDrawing* drawing = target->GetDrawing();
        if (drawing && source->GetDrawing() != drawing) AdoptRecords(*target, *source, drawing);
        return 1;
    });
}

int32_t drEntXData(DrHandle hEnt, int32_t tag1, int32_t tag2, int32_t size) {
    return OnEntity(hEnt, [=](DrDbEntity& e) {
        if (tag1 > 10000 || size <= 0) return false;
        return e.AllocXData(int16_t(tag1), int16_t(tag2), uint32_t(size));
    });
}

int32_t drEntReverse(DrHandle hEnt) {
    return OnEntity(hEnt, [](DrDbEntity& e) { return e.ReverseDirection(); });
}

// ---- Intersections ----

int32_t drIntersection(DrHandle hEnt1, DrHandle hEnt2, int32_t mode) {
    return ApiCall<int32_t>(0, [=]() -> int32_t {
        DrDbEntity* second = EntityArg(hEnt2);
        DrDbEntity* first = ApiEntity(hEnt1);
        DrIntersectionList& list = IntersectionList();
        list.Clear();
        if (!first || !second) return 0;
        const int n = first->Intersect(*second, mode & 3);
        const CGeIntersectBuffer& found = IntersectBuffer();
        for (int i = 0; i < n && uint64_t(i) < found.count && uint64_t(i) < CGeIntersectBuffer::kCapacity; ++i)
            list.Add(found.points[i]);
        return list.count;
    });
}

int32_t drInterGetPoint(int32_t index, double* x, double* y) {
    const DrIntersectionList& list = IntersectionList();
    const bool ok = index >= 0 && index < list.count;
    if (x) *x = ok ? list.points[index].x : 0.0;
    if (y) *y = ok ? list.points[index].y : 0.0;
    return ok ? 1 : 0;
}

int32_t drEntCrossEnt(DrHandle, DrHandle) { return 0; }
int32_t drEntContainEnt(DrHandle, DrHandle) { return 0; }

}  // extern "C"
