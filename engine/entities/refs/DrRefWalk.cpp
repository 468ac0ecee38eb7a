/*
 * Walks an entity and whatever it refers to, handing the visitor each drawable entity together
 * with the chain of insertions that places it. WalkEntity sends block and external references to
 * their own walkers, which add a level and call it again for the contents, so nesting is handled
 * by recursion. Levels live on the stack, so a visitor must not keep the chain pointer after Draw
 * returns.
 */
#include "entities/refs/DrRefWalk.h"

#include <cmath>

#include "database/entity/DrDbBlock.h"
#include "entities/refs/DrAttrib.h"
#include "entities/refs/DrDbAttdef.h"
#include "entities/refs/DrDbBlockRef.h"
#include "entities/refs/DrDbXref.h"
#include "entities/refs/DrXrefDrw.h"
#include "entities/refs/RefKit.h"
#include "database/entity/DrEntityTraits.h"

namespace {

bool DrawnInDefinition(const DrDbEntity& e, const DrRefWalkOptions& options) {
    // Erased entities stay out even with showAll, which lifts only the hidden and layer tests.
    if (e.IsErased()) return false;
    if (options.showAll || EntityTypeHas(e.GetType(), kTraitShownOnLayerOff)) return true;
    return !e.IsHidden() && e.IsLayerOn();
}

void WalkDefinitionEntity(DrDbBlockRef& ref, DrDbEntity& e, const CGeInsXform* level,
                          const DrRefWalkOptions& options, DrRefVisitor& visitor) {
    if (!EntityTypeHas(e.GetType(), kTraitAttDef)) {
        WalkEntity(e, level, options, visitor);
        return;
    }
    auto& def = static_cast<DrDbAttdef&>(e);
    DrAttrib* value = ref.FindAttrib(def.GetTag().c_str());
    if (!value || !value->GetDef() || !value->IsVisible()) return;
    // The definition is shared by all references to the block, so it borrows this reference's
    // value just for the drawing. Regen lays it out with that value, and the substitution is
    // cleared even when nothing was drawn.
    def.SetSubstitution(value, &ref);
    if (def.GetSubstitutedValue()) {
        def.Regen();
        visitor.Draw(def, level);
    }
    def.ClearSubstitution();
}

}  // namespace

void WalkBlockRef(DrDbBlockRef& ref, const CGeInsXform* outer, const DrRefWalkOptions& options,
                  DrRefVisitor& visitor) {
    DrDbBlock* block = ref.GetRefBlock();
    if (!block) return;
    // A block that contains itself is not entered a second time, which ends the recursion.
    DrRefNestingScope scope(block);
    if (!scope.Entered()) return;
    // Only a top-level reference repeats: one with 6 instances is walked 6 times there, but once
    // inside another reference.
    const int instances = outer ? 1 : ref.InstanceCount();
    for (int k = 0; k < instances; ++k) {
        const CGeInsXform level = ref.MakeLevel(ref.InstanceInsertion(k), outer);
        for (DrDbEntity* e = block->GetFirstEntity(); e; e = e->Next()) {
            if (DrawnInDefinition(*e, options)) WalkDefinitionEntity(ref, *e, &level, options, visitor);
        }
    }
}

void WalkXref(DrDbXref& xref, const CGeInsXform* outer, const DrRefWalkOptions& options, DrRefVisitor& visitor) {
    DrXrefDrw* record = xref.GetXrefDrw();
    DrDbBlock* model = xref.GetModelSpace();
    if (!record || !model) {
        CGePoint at = xref.GetInsPoint();
        // The insertion point is in the coordinates of the enclosing level, so the marker has to
        // be carried through the outer chain.
        ApplyInsXform(at, outer);
        visitor.DrawXrefMarker(xref, at);
        return;
    }
    DrRefNestingScope scope(record->GetDrawing());
    if (!scope.Entered()) return;
    CGeInsXform level;
    level.base = model->GetBasePoint();
    level.insertion = xref.GetInsPoint();
    level.sx = xref.GetScaleX();
    level.sy = xref.GetScaleY();
    level.cosA = std::cos(xref.GetAngle());
    level.sinA = std::sin(xref.GetAngle());
    level.outer = outer;
    for (DrDbEntity* e = model->GetFirstEntity(); e; e = e->Next()) {
        if (e->IsErased()) continue;
        // showAll is not consulted here; it reaches only block contents further down.
        if (!EntityTypeHas(e->GetType(), kTraitShownOnLayerOff) && (e->IsHidden() || !e->IsLayerOn())) continue;
        WalkEntity(*e, &level, options, visitor);
    }
}

void WalkEntity(DrDbEntity& entity, const CGeInsXform* chain, const DrRefWalkOptions& options,
                DrRefVisitor& visitor) {
    switch (entity.GetType()) {
    case kEntBlockRef: WalkBlockRef(static_cast<DrDbBlockRef&>(entity), chain, options, visitor); return;
    case kEntXRef: WalkXref(static_cast<DrDbXref&>(entity), chain, options, visitor); return;
    default: visitor.Draw(entity, chain); return;
    }
}
