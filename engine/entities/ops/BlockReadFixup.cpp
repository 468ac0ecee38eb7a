/*
 * Hands polylines to SplitPolylineToShape and ellipses to ReplaceEllipse, and passes on their null
 * when there is nothing to convert.
 */
#include "entities/ops/BlockReadFixup.h"

#include "database/DrDatabaseHooks.h"
#include "database/entity/DrDbBlock.h"
#include "entities/basic/DrDbPolyline.h"
#include "entities/curves/DrDbEllipse.h"
#include "entities/ops/BlockShapes.h"
#include "entities/shapes/DrDbShape.h"

DrDbEntity* FixUpReadEntity(DrDbBlock& block, DrDbEntity& entity) {
    // Both conversions clear the erased flag on what they make, so without this test an erased
    // entity would come back as a live one.
    if (entity.IsErased()) return nullptr;
    switch (entity.GetType()) {
    case kEntPolyline:
        if (auto* pline = dynamic_cast<DrDbPolyline*>(&entity)) return SplitPolylineToShape(&block, pline);
        return nullptr;
    case kEntEllipse:
        if (auto* ellipse = dynamic_cast<DrDbEllipse*>(&entity)) {
            int kind = 0;
            return ReplaceEllipse(&block, ellipse, kind);
        }
        return nullptr;
    default:
        return nullptr;
    }
}

void RegisterBlockReadFixups() { DatabaseHooks().entityReadFixup = &FixUpReadEntity; }
