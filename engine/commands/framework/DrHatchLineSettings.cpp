/*
 * Hatches the selected shapes of a block in two passes, first collecting them and then making one
 * hatch per shape with the distance and angle shared by the whole process.
 */
#include "commands/framework/DrHatchLineSettings.h"

#include <vector>

#include "database/entity/DrDbBlock.h"
#include "database/entity/DrDbEntity.h"
#include "database/undo/DrEntReport.h"
#include "entities/ops/BlockShapes.h"
#include "entities/shapes/DrDbShape.h"
#include "database/entity/DrEntityTraits.h"

DrHatchLineSettings& HatchLineSettings() {
    static DrHatchLineSettings settings;
    return settings;
}

int HatchSelectedShapes(DrDbBlock& block, int mode) {
    // The shapes are taken first: hatching adds entities to the block.
    std::vector<DrDbShape*> shapes;
    // The trait test must come before the cast, as the block also holds entities that are not
    // shapes.
    for (DrDbEntity* e = block.GetFirstEntity(); e; e = e->Next())
        if (e->IsSelected() && !e->IsErased() && EntityTypeHas(e->GetType(), kTraitShape))
            shapes.push_back(static_cast<DrDbShape*>(e));
    const DrHatchLineSettings& s = HatchLineSettings();
    int made = 0;
    for (DrDbShape* shape : shapes) {
        DrDbShape* hatch = HatchShapes(&block, shape, s.distance, s.angle, mode);
        // A shape that yields no hatch is skipped, neither reported nor counted.
        if (!hatch) continue;
        ReportEntityAdded(*hatch);
        ++made;
    }
    return made;
}
