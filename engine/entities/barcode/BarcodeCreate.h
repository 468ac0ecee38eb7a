// The block creators of the barcode entity: the seeded one gives the new
// barcode the drawing's current text style; the complete one also sets its
// box, type, code text and quiet zone, regenerates it and reports it as
// added as the creation context says. Null when a check fails or the entity cannot be added.
#pragma once

#include <cstdint>

#include "database/entity/DrCreateContext.h"
#include "geometry/CGePoint.h"

class DrDbBarcode;
class DrDbBlock;

DrDbBarcode* NewBarcode(DrDbBlock* block);
// The type must be a code of the barcode type table; width and height are
// taken above 1e-5.
DrDbBarcode* AddBarcode(const DrCreateContext& at, const CGePoint& centre, double width, double height, double rotation,
                        int32_t type, const char16_t* text);
