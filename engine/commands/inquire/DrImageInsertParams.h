// The image insertion record of the IMAGE command, which the insert-image
// dialog edits in place: the image, whether the dialog gives the insertion
// point and the size (from the resolution), and the border flag. It lives
// as long as the command, so the dialog shows the last values.
#pragma once

#include <cstdint>

#include "geometry/CGePoint.h"

class DrDbImage;

struct DrImageInsertParams {
    DrDbImage* image = nullptr;   // the drawing's current image record
    uint8_t pointGiven = 0;       // 1: the insertion point comes from the dialog
    CGePoint insPoint;            // lower-left corner, drawing units
    uint8_t sizeGiven = 0;        // 1: the size follows from the resolution
    double resolution = 300.0;    // dots per inch
    uint8_t border = 0;
    uint8_t fitByWidth = 0;       // set by the preview: the box is wider than the image
};
