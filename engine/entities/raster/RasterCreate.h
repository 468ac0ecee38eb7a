// The typed creators of a block for the picture entities: image references
// (framed, placed at a screen scale, host placeholders, sized by
// resolution), clip rectangles and ECW images. Bare creators (New...) add an
// entity with its class defaults and report nothing; complete ones check
// their arguments first, set the entity up and report it once, finished, as
// the creation context says (by default event 132 and an undo record inside
// an open group). Null when a check fails or the entity cannot be added.
#pragma once

#include <cstdint>

#include "database/entity/DrCreateContext.h"
#include "geometry/CGePoint.h"

class DrDbBlock;
class DrDbClipRect;
class DrDbECW;
class DrDbImage;
class DrDbImageRef;

DrDbImageRef* NewImageRef(DrDbBlock* block);
// A frame with its lower-left corner at corner; a side of 0 follows from
// the other through the picture's proportions.
DrDbImageRef* AddImageRef(const DrCreateContext& at, DrDbImage* image, const CGePoint& corner, double width,
                          double height, bool border);
// The placed form: drawn at scale screen pixels per picture pixel (0 or less
// means 1), anchored at point by alignment 0-4 (others give 0).
DrDbImageRef* AddImageRefScaled(const DrCreateContext& at, DrDbImage* image, const CGePoint& point, double scale,
                                int32_t alignment, bool border);
// A host placeholder: refused for number 0 or a side not above 0.
DrDbImageRef* AddImagePlace(const DrCreateContext& at, int32_t number, const CGePoint& corner, double width,
                            double height, bool border);
// A frame in millimetres from the picture's pixels at dpi dots per inch.
DrDbImageRef* AddImageRefPixels(const DrCreateContext& at, DrDbImage* image, double dpi, const CGePoint& corner,
                                bool border);

// Model space only: the drawing's clip colour, the first standard layer
// (record flag 0x80), line width 0.
DrDbClipRect* NewClipRect(DrDbBlock* block);

DrDbECW* NewECW(DrDbBlock* block);
// Needs the usable ECW library and a file it opens; not reported.
// extra goes unchanged to the library's file-view opening call.
DrDbECW* AddECW(DrDbBlock* block, const char16_t* path, void* extra = nullptr);
