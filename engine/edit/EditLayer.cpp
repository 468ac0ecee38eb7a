/*
 * Registers the edit layer's intersector, polyline offset and hatch chaining with one call.
 */
#include "edit/EditLayer.h"

#include "edit/intersect/EntityIntersect.h"
#include "edit/join/DrJoin.h"
#include "edit/join/PolylineOffset.h"

void RegisterEditLayer() {
    RegisterEditIntersector();
    RegisterPolylineOffset();
    RegisterHatchChaining();
}
