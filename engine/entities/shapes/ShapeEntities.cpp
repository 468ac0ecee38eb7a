/*
 * Registers the five shape entity classes by calling their registration functions in turn, so
 * start-up needs a single call.
 */
#include "entities/shapes/ShapeEntities.h"

#include "entities/shapes/DrDbBezier.h"
#include "entities/shapes/DrDbMline.h"
#include "entities/shapes/DrDbPoint.h"
#include "entities/shapes/DrDbRect.h"
#include "entities/shapes/DrDbShape.h"

void RegisterShapeEntities() {
    RegisterRectClass();
    RegisterBezierClass();
    RegisterPointClass();
    RegisterShapeClass();
    RegisterMlineClass();
}
