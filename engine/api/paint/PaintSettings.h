// Engine-wide paint settings that the buffer, multipolygon and painting
// functions read: clearing after drawing (properties 132, 133), the paint
// text settings (142-148) and the barcode options (161-169). The property
// functions read and write them here. GUI-thread state.
#pragma once

#include "api/paint/CMpgon.h"
#include "entities/fonts/CWvTextParams.h"

struct PaintSettings {
    bool clearPtbufAfterDraw = false;  // 132
    bool clearMpgonAfterDraw = false;  // 133
    CWvTextParams text;                // 142-148: height, width factor, spacing, angle, oblique, flags
    PaintBarcodeOptions barcode;       // 161-169
};
PaintSettings& GetPaintSettings();
