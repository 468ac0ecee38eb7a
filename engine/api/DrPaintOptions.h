// DrPaintOptions: the engine-wide settings the paint functions read when
// they draw: point-buffer and multipolygon clearing, the paint text
// parameters and the barcode options. One record, GUI thread only.
#pragma once

#include <cstdint>

struct DrPaintOptions {
    int32_t lastShapePoints = 0;       // 131: points the last shape function added
    bool clearPtbufAfterDraw = false;  // 132
    bool clearMpgonAfterDraw = false;  // 133

    int32_t textAlign = 0;             // 141: 0 to 12
    double textHeight = 3.0;           // 142
    double textWidthFactor = 1.0;      // 143
    double textSpacing = 0.0;          // 144
    double textAngle = 0.0;            // 145, 0 to 2 pi
    double textOblique = 0.0;          // 146, within +-70 degrees
    bool textUpsideDown = false;       // 147
    bool textBackward = false;         // 148
    bool textFilled = false;           // 149
    bool textBorder = false;           // 150

    bool barcodeCentred = false;       // 161
    double barcodeAngle = 0.0;         // 162
    double barcodeGuardExtension = 0;  // 163: 0 to 0.5 of the height
    double barcodeQuietZone = 0.0;     // 164
    bool barcodeChecksum = false;      // 165
    int32_t barcodeEccLevel = 1;       // 166: 0 to 3
    bool barcodeInverted = false;      // 167
    double barcodeWideRatio = 2.5;     // 168: 2 to 3
    double barcodeReduction = 0.0;     // 169

    // Engine-wide properties 131-169 to and from the value slots; false for
    // another id, a refused value or a kind the id does not take.
    bool GetProp(int id) const;
    bool SetProp(int id, int kind);
};

DrPaintOptions& PaintOptions();
