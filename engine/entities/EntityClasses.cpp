/*
 * Runs the registrations of the entity layer in a fixed sequence: font link and image record
 * maker, then the entity families, then the block hooks, read fix-ups, record links and explode
 * services. It keeps no state of its own and looks at no result.
 */
#include "entities/EntityClasses.h"

#include "entities/barcode/DrDbBarcode.h"
#include "entities/basic/DrBasicCreate.h"
#include "entities/civil/CivilEntities.h"
#include "entities/curves/CurveSupport.h"
#include "entities/dims/DrDbDimLin.h"
#include "entities/fonts/CWvStyleFont.h"
#include "entities/hatch/DrDbHatch.h"
#include "entities/ops/BlockReadFixup.h"
#include "entities/ops/BlockShapes.h"
#include "entities/raster/DrImageRecordMaker.h"
#include "entities/raster/RasterEntities.h"
#include "entities/refs/RefEntities.h"
#include "entities/shapes/ShapeEntities.h"
#include "entities/text/TextKit.h"
#include "entities/viewport/DrDbViewport.h"

// Nothing here discovers classes by itself, so a new entity family needs its own call in this
// list.
void RegisterEntityClasses() {
    RegisterStyleFontLink();
    RegisterImageRecordMaker();
    RegisterBasicEntities();
    RegisterCurveEntities();
    RegisterShapeEntities();
    RegisterTextEntities();
    DrDbHatch::Register();
    RegisterDimEntities();
    RegisterRefEntities();
    RegisterCivilEntities();
    RegisterRasterEntities();
    RegisterViewportEntities();
    RegisterBarcodeEntities();
    RegisterBlockContentHooks();
    RegisterBlockReadFixups();
    RegisterEntityRecordLinks();
    RegisterExplodeServices();
}
