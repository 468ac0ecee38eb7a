// DrViewOptions: the engine-wide display options the window painters read
// (engine properties with a null handle, the engine-wide window properties
// 400-404 and the linetype view limits of the engine settings), with their
// defaults. One record for the whole engine, GUI thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/types.h"

struct DrPropValue;

// The paint-text settings (engine properties 141-150) host texts and the
// watermark are drawn with.
// The paint text settings (engine-wide properties 141-150): what the host's
// texts of a paint pass are drawn with. The text painter (DrPaintText.h) and
// the watermark read them; the API's properties write them.
struct DrPaintTextSettings {
    int32_t alignment = 0;      // 141: 0..12 (9-12 act like 0); 4 centred both ways
    double height = 3.0;        // 142: drawing units, above 0
    double widthFactor = 1.0;   // 143: 0.1..10
    double spacing = 0.0;       // 144: 0..3, in units of height times width factor
    double angle = 0.0;         // 145: radians, 0..2 pi
    double oblique = 0.0;       // 146: radians, within +-70 degrees
    bool upsideDown = false;    // 147
    bool backward = false;      // 148
    bool filled = false;        // 149: fill closed glyph outlines
    bool border = false;        // 150: outline around filled glyphs
};

struct DrViewOptions {
    static constexpr size_t kWatermarkCapacity = 32;  // 31 characters
    static constexpr int32_t kMinMarkSize = 1;
    static constexpr int32_t kMaxMarkSize = 15;
    static constexpr int32_t kMinWatermarkHeight = 10;
    static constexpr int32_t kMaxWatermarkHeight = 100;
    static constexpr int32_t kMaxDragThreshold = 20;
    static constexpr int32_t kMinNavigatorSize = 150;

    bool pointSizeInPixels = false;                // 29
    char16_t watermarkText[kWatermarkCapacity] = {};  // 36
    int32_t watermarkHeight = 50;                  // 37, pixels
    os::COLORREF watermarkColor = 0x0000FF;        // 38
    bool coarseWhileDragging = false;              // 42
    bool extentsOutlines = false;                  // 43
    // 191-196: node-marker colours; 191-193 centre, inner, outer of the
    // second marker kind, 194-196 of the first.
    os::COLORREF nodeColors[6] = {0xFFD2D2, 0xFFD2D2, 0x0000FF, 0x0000FF, 0x00FF00, 0x00FF00};
    int32_t navigatorLeft = 0;                     // 201, screen x
    int32_t navigatorTop = 0;                      // 202, screen y
    int32_t navigatorWidth = 400;                  // 203, at least 150
    int32_t navigatorHeight = 300;                 // 204, at least 150
    bool snapMarkerOn = true;                      // 226
    bool apertureOn = true;                        // 227
    int32_t snapMarkerSize = 6;                    // 228
    int32_t apertureSize = 8;                      // 229
    os::COLORREF snapMarkerColor = 0x7FBFFF;       // 230
    bool rasterNotFast = true;                     // 250
    bool rasterKeepsColors = true;                 // 251
    bool rasterSkipsNonPrinting = false;           // 252
    int32_t dragThreshold = 3;                     // 400
    bool panKeepsLineWidths = false;               // 401
    bool panSuppressesEcw = false;                 // 402
    bool panUnfilledMpgons = true;                 // 403
    bool panCoarseTexts = true;                    // 404
    int32_t ltViewMin = 10;                        // LTYPEVIEWMIN
    int32_t ltViewMax = 3000;                      // LTYPEVIEWMAX
    // Reference height of percent-sized point marks instead of the window's
    // pixel height (0: none); the point-style preview sets it.
    int32_t pointReferenceHeight = 0;
    DrPaintTextSettings paintText;

    // Engine-wide properties 29-252 and 400-404; false for another id or a
    // refused value.
    bool GetPropValue(int id, DrPropValue& value) const;
    bool SetPropValue(int id, const DrPropValue& value);
};

// The one record of the engine.
DrViewOptions& ViewOptions();
// Back to the defaults (engine unload; tests).
void ResetViewOptions();
