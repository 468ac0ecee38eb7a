/*
 * Registers the three picture entity classes by calling each class's own registration function.
 */
#include "entities/raster/RasterEntities.h"

#include "entities/raster/DrDbClipRect.h"
#include "entities/raster/DrDbECW.h"
#include "entities/raster/DrDbImageRef.h"

void RegisterRasterEntities() {
    RegisterImageRefClass();
    RegisterClipRectClass();
    RegisterEcwClass();
}
