/*
 * Searches a block's entity list for one entity a command needs. The three curve lookups share one
 * template that walks backwards from the newest entity and stops at the first match. The attribute
 * lookup walks forwards, goes from each reference to the block it inserts, and can change the
 * selection on its way. Erased entities are passed over in both directions, and null arguments
 * give null.
 */
#include "entities/ops/BlockFind.h"

#include <string>

#include "database/entity/DrDbBlock.h"
#include "entities/basic/DrDbPolyline.h"
#include "entities/refs/DrAttrib.h"
#include "entities/refs/DrDbBlockRef.h"
#include "entities/shapes/DrDbBezier.h"
#include "entities/shapes/DrDbMline.h"
#include "database/entity/DrEntityTraits.h"

namespace {

// T has to be the class that entities of this type number have: the number filters first, the cast
// then confirms it.
template <class T>
T* FindLastOpen(DrDbBlock* block, int16_t type) {
    if (!block) return nullptr;
    for (DrDbEntity* e = block->GetLastEntity(); e; e = e->Prev()) {
        if (e->IsErased() || e->GetType() != type) continue;
        auto* curve = dynamic_cast<T*>(e);
        if (curve && !curve->IsClosed() && curve->GetVertexCount() >= 2) return curve;
    }
    return nullptr;
}

}  // namespace

DrDbPolyline* FindLastPolyline(DrDbBlock* block) { return FindLastOpen<DrDbPolyline>(block, kEntPolyline); }
DrDbMline* FindLastMline(DrDbBlock* block) { return FindLastOpen<DrDbMline>(block, kEntMline); }
DrDbBezier* FindLastBezier(DrDbBlock* block) { return FindLastOpen<DrDbBezier>(block, kEntBezier); }

DrDbBlockRef* FindBlockRefByAttribute(DrDbBlock* block, const char16_t* tag, const char16_t* value, bool select,
                                      DrSelectRef selectRef) {
    if (!block || !tag || !value) return nullptr;
    // Held as a string so that the comparison below is by content, not by pointer.
    const std::u16string wanted(value);
    DrDbBlockRef* first = nullptr;
    for (DrDbEntity* e = block->GetFirstEntity(); e; e = e->Next()) {
        if (e->IsErased() || !EntityTypeHas(e->GetType(), kTraitBlockRef)) continue;
        auto* ref = dynamic_cast<DrDbBlockRef*>(e);
        DrDbBlock* inserted = ref ? ref->GetRefBlock() : nullptr;
        if (!inserted || !(inserted->GetFlags() & kBlockFlagAttributes)) continue;
        const DrAttrib* attrib = ref->FindAttrib(tag);
        if (!attrib || attrib->GetValue() != wanted) continue;
        if (!first) first = ref;
        // With select the walk runs on to the end of the list, while first keeps the earliest
        // match.
        if (!select) break;
        if (selectRef) selectRef(*block, ref);
        else block->GetSelSet().SetSelected(ref, true);
    }
    return first;
}
