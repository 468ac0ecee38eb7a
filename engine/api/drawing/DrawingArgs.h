// Argument checks shared by the drawing functions: every one that takes a
// drawing keeps the last-error code (1 for a bad handle, else 0).
#pragma once

#include "api/DrApiError.h"
#include "api/DrApiHandles.h"

class DrWindow;

// The drawing of a live handle with the error code 0, else null with 1.
inline DrDrawing* DrawingArg(const void* handle) {
    DrDrawing* drawing = ApiDrawing(handle);
    DrApiError::SetCode(drawing ? 0 : 1);
    return drawing;
}

// A live CAD window, else null (a failing handle counts as none).
DrWindow* WindowArg(void* handle);
