// DrPaintOptions: the engine-wide settings the paint functions read when
// they draw: point-buffer and multipolygon clearing and the barcode options.
// The paint text settings (141-150) are the view layer's
// (ViewOptions().paintText), which its text painter reads; the properties
// here read and write them. One record, GUI thread only.
#pragma once

#include <cstdint>

#include "entities/fonts/CWvTextParams.h"

// The barcode options the engine-wide properties 161-169 hold.
struct PaintBarcodeOptions {
    bool centred = false;       // the position is the barcode's centre
    double rotation = 0.0;      // radians, also the caption direction
    double guardShare = 0.0;    // EAN guard bar extension, share of the height
    double quietZone = 0.0;
    bool addCheck = false;
    int32_t ecLevel = 1;
    bool invert = false;
    double wideRatio = 2.5;
    double barReduction = 0.0;
};

struct DrPaintOptions {
    bool clearPtbufAfterDraw = false;  // 132
    bool clearMpgonAfterDraw = false;  // 133

    bool barcodeCentred = false;       // 161
    double barcodeAngle = 0.0;         // 162
    double barcodeGuardExtension = 0;  // 163: 0 to 0.5 of the height
    double barcodeQuietZone = 0.0;     // 164
    bool barcodeChecksum = false;      // 165
    int32_t barcodeEccLevel = 1;       // 166: 0 to 3
    bool barcodeInverted = false;      // 167
    double barcodeWideRatio = 2.5;     // 168: 2 to 3
    double barcodeReduction = 0.0;     // 169

    // The text settings 142-148 as glyph layout parameters (base point 0, 0)
    // and the barcode options 161-169 as the barcode builder takes them.
    CWvTextParams TextParams() const;
    PaintBarcodeOptions BarcodeOptions() const;

    // Engine-wide properties 131-169 (131 is the point buffers' last-added
    // count) to and from the value slots; false for
    // another id, a refused value or a kind the id does not take.
    bool GetProp(int id) const;
    bool SetProp(int id, int kind);
};

DrPaintOptions& PaintOptions();
