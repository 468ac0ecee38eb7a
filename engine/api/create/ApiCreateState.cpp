/*
 * Keeps what the creation calls must remember from one call to the next, each piece in a
 * function-local static that is made on first use and shared by the whole process. Objects that
 * can die are remembered by address only, and they are looked up again through ApiEntity before
 * use, so a deleted entity reads as none. A mark set by SetShapeMark holds until it is cleared or
 * set again; reading it does not use it up.
 */
#include "api/create/ApiCreateState.h"

#include <unordered_set>

#include "api/DrApiError.h"
#include "api/DrApiHandles.h"
#include "database/entity/DrDbBlock.h"
#include "database/tables/DrTableType.h"
#include "entities/basic/DrDbPolyline.h"
#include "entities/shapes/DrDbBezier.h"

namespace {

struct ShapeMark {
    bool set = false;
    const void* block = nullptr;
    const void* entity = nullptr;
    // Tells the marked entity from a later one that was given the same address.
    uint64_t entityId = 0;
};

ShapeMark& Mark() {
    static ShapeMark mark;
    return mark;
}

const void*& Building() {
    static const void* polyline = nullptr;
    return polyline;
}

std::unordered_set<const void*>& BeziersBegun() {
    static std::unordered_set<const void*> set;
    return set;
}

}  // namespace

const void*& ApiLastBlockHandle() {
    static const void* handle = nullptr;
    return handle;
}

DrDbBlock* ApiCreatorBlock(const void* handle) {
    // Stored before the check, so a bad handle is remembered too.
    ApiLastBlockHandle() = handle;
    DrDbTableRecord* record = ApiTableRecord(handle, kTableBlock);
    if (!record) {
        DrApiError::SetCode(1);
        return nullptr;
    }
    DrApiError::SetCode(0);
    return static_cast<DrDbBlock*>(record);
}

DrDbPolyline& PendingVertices() {
    // Lives as long as the library; kept outside every block.
    static DrDbPolyline buffer(nullptr, 0);
    return buffer;
}

void ClearPendingVertices() {
    DrDbPolyline& buffer = PendingVertices();
    buffer.ClearVertices();
    buffer.SetClosed(false);
}

DrDbPolyline* PolylineBeingBuilt() {
    // The type filter is what makes the cast sound. A polyline that is gone or finished is also
    // forgotten here, so later calls find nothing at once.
    auto* pline = static_cast<DrDbPolyline*>(ApiEntity(Building(), kEntPolyline));
    if (!pline || !pline->IsBuilding()) {
        Building() = nullptr;
        return nullptr;
    }
    return pline;
}

void SetPolylineBeingBuilt(DrDbPolyline* polyline) { Building() = polyline; }

void BezierBegun(DrDbBezier* bezier) {
    auto& set = BeziersBegun();
    // Now and then forget curves that have gone meanwhile.
    if (set.size() >= 256)
        for (auto it = set.begin(); it != set.end();) it = ApiEntity(*it, kEntBezier) ? std::next(it) : set.erase(it);
    set.insert(bezier);
}

bool TakeBezierBegun(DrDbBezier* bezier) { return BeziersBegun().erase(bezier) != 0; }

void SetShapeMark(DrDbBlock* block, DrDbEntity* last) {
    ShapeMark& m = Mark();
    m.set = true;
    m.block = block;
    m.entity = last;
    m.entityId = last ? last->m_id : 0;
}

void ClearShapeMark() { Mark() = ShapeMark{}; }

int ShapeMarkFor(DrDbBlock* block, DrDbEntity*& mark) {
    mark = nullptr;
    const ShapeMark& m = Mark();
    if (!m.set) return 0;
    if (m.block != block) return -1;
    if (!m.entity) return 1;
    DrDbEntity* entity = ApiEntity(m.entity);
    // A live handle is not enough: the entity must still be in this block and carry the id it had
    // when marked.
    if (!entity || entity->GetBlock() != block || entity->m_id != m.entityId) return -1;
    mark = entity;
    return 1;
}
