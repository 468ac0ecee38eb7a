/*
 * Gives new entities their common ending and answers questions about block nesting and directions.
 * Both endings pass a null entity through as a null handle and regenerate a real one; the plain
 * ending then reports it, while the notified one relies on the typed creator having done so. Using
 * the wrong ending would therefore report an entity twice or not at all.
 */
#include "api/create/CreateFlow.h"

#include <cmath>
#include <unordered_set>
#include <vector>

#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "database/entity/DrDbEntity.h"
#include "database/tables/DrDbSymbolTable.h"
#include "database/tables/DrTableType.h"
#include "database/undo/DrUndoList.h"
#include "entities/refs/DrDbBlockRef.h"
#include "geometry/GeAngle.h"
#include "database/entity/DrEntityTraits.h"

void RecordAdded(DrDbEntity* entity) { ReportEntityAdded(*entity, kPlainAdded); }

DrHandle FinishPlain(DrDbBlock*, DrDbEntity* entity, bool update) {
    if (!entity) return nullptr;
    // Regenerating comes first, so the report goes out on an up-to-date entity.
    if (update) entity->RegenOnly();
    RecordAdded(entity);
    return entity;
}

DrHandle FinishNotified(DrDbEntity* entity) {
    if (!entity) return nullptr;
    entity->RegenOnly();
    return entity;
}

void SetFilled(DrDbBlock* block, DrDbEntity* entity) {
    entity->SetFlag(kEntFlagFilled, true);
    if (DrDrawing* d = block->GetDrawing()) entity->SetFillColor(d->GetCurrentFillColor());
}

namespace {

DrDbTableRecord* SameNamed(DrDrawing* target, int32_t table, const DrDbTableRecord* record) {
    DrDbSymbolTable* t = record ? target->GetTable(table) : nullptr;
    return t ? t->FindByName(record->GetName()) : nullptr;
}

}  // namespace

void AdoptRecords(DrDbEntity& entity, const DrDbEntity& source, DrDrawing* target) {
    DrDbTableRecord* layer = SameNamed(target, kTableLayer, source.GetLayer());
    if (!layer)
        if (DrDbSymbolTable* layers = target->GetTable(kTableLayer)) layer = layers->GetCurrentRecord();
    entity.SetLayer(layer);
    DrDbTableRecord* linetype = SameNamed(target, kTableLinetype, source.GetLinetype());
    if (!linetype)
        if (DrDbSymbolTable* linetypes = target->GetTable(kTableLinetype))
            linetype = linetypes->FindByName(u"Continuous");
    entity.SetLinetype(linetype);
    entity.SetFilling(SameNamed(target, kTableFilling, source.GetFilling()));
}

double DirectionAngle(double x1, double y1, double x2, double y2) {
    const double dx = x2 - x1, dy = y2 - y1;
    // Vertical directions are settled here, before the division by dx.
    if (dx == 0.0) return dy > 0.0 ? kGePi / 2.0 : dy < 0.0 ? 3.0 * kGePi / 2.0 : 0.0;
    // atan covers only the right half plane, so the result is shifted by quadrant: (-1, -1) gives
    // pi/4 + pi = 5 pi/4, and (1, -1) gives -pi/4 + 2 pi = 7 pi/4.
    double a = std::atan(dy / dx);
    if (dx < 0.0) a += kGePi;
    else if (dy < 0.0) a += 2.0 * kGePi;
    return a;
}


bool BlockHolds(const DrDbBlock* outer, const DrDbBlock* inner) {
    if (!outer || !inner) return false;
    // Each block is opened at most once, so shared or circular nesting still ends. Outer itself
    // counts as inner only if a reference leads back to it.
    std::unordered_set<const DrDbBlock*> seen{outer};
    std::vector<const DrDbBlock*> open{outer};
    while (!open.empty()) {
        const DrDbBlock* b = open.back();
        open.pop_back();
        for (DrDbEntity* e = b->GetFirstEntity(); e; e = e->Next()) {
            if (!EntityTypeHas(e->GetType(), kTraitBlockRef)) continue;
            const DrDbBlock* used = static_cast<const DrDbBlockRef*>(e)->GetRefBlock();
            if (used == inner) return true;
            if (used && seen.insert(used).second) open.push_back(used);
        }
    }
    return false;
}
