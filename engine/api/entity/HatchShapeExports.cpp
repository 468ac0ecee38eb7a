// Exported hatch and shape functions: building a hatch's boundary and
// pattern in steps, its pattern from a file or a definition, reading its
// boundary back and walking its boundary links; adding members to a shape
// and walking them. Bad handles give 0 or NULL and leave the error code,
// except drHatchBoundEntity, whose code tells of the entity.
#include "DraftelCore.h"
#include "api/DrApiError.h"
#include "api/DrApiFrame.h"
#include "api/DrApiHandles.h"
#include "database/entity/DrDbEntity.h"
#include "entities/hatch/DrDbHatch.h"
#include "entities/shapes/DrDbShape.h"

namespace {

// Wraps each call on a hatch or shape in a handle lookup for the exact entity kind, which is what
// makes the casts valid, and passes the work to the entity. A boundary is built by a start call,
// then points or entities with loop ends, then an end call that regenerates the hatch; pattern
// lines have a start and an end call of their own. Shapes collect copies of entities and are
// regenerated by drShapeEnd. The one state kept here between calls is the cursor that walks a
// hatch's boundary links.
DrDbHatch* Hatch(const void* handle) { return static_cast<DrDbHatch*>(ApiEntity(handle, kEntHatch)); }
DrDbShape* Shape(const void* handle) { return static_cast<DrDbShape*>(ApiEntity(handle, kEntShape)); }

// The boundary-link cursor of drHatchGetEnt. It belongs to one hatch and
// holds a position, not a link: a hatch whose links were changed since (a
// different count, or a new boundary begun) ends the walk.
struct LinkCursor {
    // Only compared with the hatch of the current call, never followed, so it may outlive the
    // hatch it names.
    const DrDbHatch* hatch = nullptr;
    // -1 means that no walk is under way.
    int index = -1;
    // The number of links when the walk began, used to notice a change.
    int count = 0;
};

LinkCursor& Cursor() {
    static LinkCursor cursor;
    return cursor;
}

// The live entity of the hatch's link at index, or null.
DrHandle LinkedEntity(const DrDbHatch& hatch, int index) {
    // The stored link passes through the same lookup as a caller's handle, so a link that no
    // longer leads to an entity comes back as null.
    return ApiEntity(hatch.GetLinkedEntity(index));
}

template <class Body>
int32_t OnHatch(DrHandle hHatch, Body body) {
    // The body runs only with a valid hatch, and its bool becomes the 1 or 0 returned. A bad
    // handle and a refusal by the hatch therefore look alike to the caller.
    return ApiCall<int32_t>(0, [&]() -> int32_t {
        DrDbHatch* hatch = Hatch(hHatch);
        return hatch && body(*hatch) ? 1 : 0;
    });
}

}  // namespace

extern "C" {

// ---- Boundary ----

int32_t drHatchBoundStart(DrHandle hHatch) {
    return OnHatch(hHatch, [](DrDbHatch& hatch) {
        hatch.BeginBoundary();
        // A new boundary could end up with the same number of links as the old one, which the
        // count check in drHatchGetEnt can't notice, so a walk on this hatch is ended here. Walks
        // on other hatches go on.
        if (Cursor().hatch == &hatch) Cursor() = LinkCursor{};
        return true;
    });
}

int32_t drHatchBoundPoint(DrHandle hHatch, double x, double y) {
    return OnHatch(hHatch, [=](DrDbHatch& hatch) { return hatch.AddBoundaryPoint({x, y}); });
}

int32_t drHatchBoundEntity(DrHandle hHatch, DrHandle hEnt) {
    return ApiCall<int32_t>(0, [=]() -> int32_t {
        DrDbEntity* entity = ApiEntity(hEnt);
        // Set before the hatch is looked up, so the code speaks of the entity even when the hatch
        // handle is the bad one.
        DrApiError::SetCode(entity ? 0 : 1);
        DrDbHatch* hatch = Hatch(hHatch);
        // A hatch can't serve as its own boundary.
        if (!hatch || !entity || entity == hatch) return 0;
        return hatch->AddBoundaryGeometry(entity) ? 1 : 0;
    });
}

int32_t drHatchBoundEndLoop(DrHandle hHatch) {
    return OnHatch(hHatch, [](DrDbHatch& hatch) { return hatch.EndBoundaryLoop(); });
}

int32_t drHatchBoundEnd(DrHandle hHatch) {
    return OnHatch(hHatch, [](DrDbHatch& hatch) {
        hatch.EndBoundary();
        // Adding points and entities doesn't regenerate the hatch here, so the finished boundary
        // is worked into it once, at the end.
        hatch.Regen();
        return true;
    });
}

int32_t drHatchGetPoint(DrHandle hHatch, int32_t index, double* x, double* y) {
    return OnHatch(hHatch, [=](DrDbHatch& hatch) {
        CGePoint p;
        // On a bad index the caller's outputs keep their values; each output may be null.
        if (!hatch.GetBoundaryPoint(index, p)) return false;
        if (x) *x = p.x;
        if (y) *y = p.y;
        return true;
    });
}

int32_t drHatchGetLoopSize(DrHandle hHatch, int32_t loop) {
    return ApiCall<int32_t>(0, [=]() -> int32_t {
        DrDbHatch* hatch = Hatch(hHatch);
        // A bad handle gives 0, just as a loop reported as empty would.
        return hatch ? hatch->GetLoopSize(loop) : 0;
    });
}

// Call with next 0 for the first link, then nonzero for each following one. A link whose entity is
// gone also gives null, but the position has moved, so the next call goes on with the link after
// it; drHatchGetEnt alone doesn't tell this from the end.
DrHandle drHatchGetEnt(DrHandle hHatch, int32_t next) {
    return ApiCall<DrHandle>(nullptr, [=]() -> DrHandle {
        DrDbHatch* hatch = Hatch(hHatch);
        LinkCursor& c = Cursor();
        if (!hatch) return nullptr;
        const int count = hatch->GetLinkCount();
        if (!next) {
            c = LinkCursor{hatch, 0, count};
        } else {
            // A walk started on another hatch, or one begun with 3 links when there are now 2, is
            // dropped. After that each further step gives null until a call with next 0 starts
            // again.
            if (c.hatch != hatch || c.count != count || c.index < 0) {
                c = LinkCursor{};
                return nullptr;
            }
            ++c.index;
        }
        if (c.index >= count) {
            // Parks the position at the end, so repeated calls past it don't let the index grow.
            c.index = count;
            return nullptr;
        }
        return LinkedEntity(*hatch, c.index);
    });
}

// ---- Pattern ----

int32_t drHatchPatStart(DrHandle hHatch) {
    return OnHatch(hHatch, [](DrDbHatch& hatch) {
        hatch.BeginPatternLines();
        return true;
    });
}

int32_t drHatchPatLine(DrHandle hHatch, double angle, double x, double y, double dx, double dy, int32_t dashCount,
                       double d1, double d2, double d3, double d4, double d5, double d6, double d7, double d8) {
    return OnHatch(hHatch, [=](DrDbHatch& hatch) {
        // The eight separate arguments are gathered into an array; the hatch receives the full
        // array along with dashCount.
        const double dashes[8] = {d1, d2, d3, d4, d5, d6, d7, d8};
        return hatch.AddPatternLine(angle, x, y, dx, dy, dashCount, dashes);
    });
}

int32_t drHatchPatEnd(DrHandle hHatch) {
    return OnHatch(hHatch, [](DrDbHatch& hatch) { return hatch.EndPatternLines(); });
}

int32_t drHatchSetPattern(DrHandle hHatch, const char16_t* file, const char16_t* pattern, double scale,
                          double angle) {
    return OnHatch(hHatch, [=](DrDbHatch& hatch) { return hatch.SetPattern(file, pattern, scale, angle); });
}

// ---- Shapes ----

int32_t drShapeAddEnt(DrHandle hShape, DrHandle hEnt, int32_t eraseSource) {
    return ApiCall<int32_t>(0, [=]() -> int32_t {
        DrDbShape* shape = Shape(hShape);
        DrDbEntity* entity = ApiEntity(hEnt);
        // A shape can't become a member of itself.
        if (!shape || !entity || entity == shape) return 0;
        shape->AddEntityCopy(entity);
        // Comes after the copy, so the copy is taken while the source is still unerased.
        if (eraseSource) entity->SetErased(true);
        return 1;
    });
}

int32_t drShapeEnd(DrHandle hShape) {
    return ApiCall<int32_t>(0, [=]() -> int32_t {
        DrDbShape* shape = Shape(hShape);
        if (!shape) return 0;
        shape->Regen();
        shape->InitBasePoint();
        return 1;
    });
}

DrHandle drShapeGetFirstEnt(DrHandle hShape) {
    return ApiCall<DrHandle>(nullptr, [=]() -> DrHandle {
        DrDbShape* shape = Shape(hShape);
        // An existing shape without members and a bad handle both give null.
        return shape ? shape->GetMembers().GetHead() : nullptr;
    });
}

DrHandle drShapeGetLastEnt(DrHandle hShape) {
    return ApiCall<DrHandle>(nullptr, [=]() -> DrHandle {
        DrDbShape* shape = Shape(hShape);
        return shape ? shape->GetMembers().GetTail() : nullptr;
    });
}

DrHandle drShapeGetNextEnt(DrHandle hShape, DrHandle hEnt) {
    return ApiCall<DrHandle>(nullptr, [=]() -> DrHandle {
        DrDbShape* shape = Shape(hShape);
        DrDbEntity* member = ApiEntity(hEnt);
        // Every entity has neighbours in whatever list holds it, so without the membership test an
        // entity from elsewhere would lead the walk out of this shape.
        if (!shape || !member || !shape->GetMembers().Contains(member)) return nullptr;
        return member->Next();
    });
}

DrHandle drShapeGetPrevEnt(DrHandle hShape, DrHandle hEnt) {
    return ApiCall<DrHandle>(nullptr, [=]() -> DrHandle {
        DrDbShape* shape = Shape(hShape);
        DrDbEntity* member = ApiEntity(hEnt);
        // The same membership test as in drShapeGetNextEnt, for walking backwards from
        // drShapeGetLastEnt.
        if (!shape || !member || !shape->GetMembers().Contains(member)) return nullptr;
        return member->Prev();
    });
}

}  // extern "C"
