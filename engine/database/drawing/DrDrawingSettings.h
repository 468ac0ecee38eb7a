// DrDrawingSettings: a drawing's units, resolutions, view colours and explode
// options, with their defaults. Colours here are plain RGB (0x00BBGGRR).
#pragma once

#include <cstdint>

class DrDbEntity;

struct DrDrawingSettings {
    int32_t linearUnits = 2;          // number format of lengths, 1-5
    int32_t linearPrecision = 4;      // decimals of lengths, 0-8
    int32_t insertionUnits = 4;       // unit code 0-20 (4 millimetres)
    int32_t angularUnits = 0;         // 0 degrees, 1 deg/min/sec, 2 grads, 3 radians, 4 degrees
    double angleBase = 0.0;           // direction of angle 0, radians
    int32_t angleDirection = 0;       // 1 clockwise, 0 counter-clockwise
    int32_t angularPrecision = 2;     // decimals of angles, 0-8
    int32_t pointDisplayMode = 3;
    double pointSize = -0.5;          // negative: relative to the view
    int32_t mlineJustification = 1;   // 0-2
    double mlineScale = 1.0;
    // The signs written after degrees, minutes and seconds.
    char16_t angleSymbols[4] = {u'd', u'\'', u'"', 0};
    double spiralRadius = 1.0;
    uint8_t spiralRadiusOnScreen = 1;
    double spiralTurns = 3.0;
    uint8_t spiralClockwise = 0;
    uint8_t spiralOuterCircle = 1;
    int32_t textCurveResolution = 3;  // 1-10
    int32_t circleResolution = 128;   // 16, 32, 64, 128, 256 or 512
    int32_t splineResolution = 20;    // 3-50
    int32_t modelCursorColor = 0x96DCDC;
    int32_t modelForegroundColor = 0xFFFFFF;
    int32_t modelBackgroundColor = 0x000000;
    int32_t paperCursorColor = 0x000000;
    int32_t paperForegroundColor = 0x000000;
    int32_t paperSheetColor = 0xFFFFFF;
    int32_t paperBackgroundColor = 0xA9A9A9;
    int32_t paperShadowColor = 0x3C3C3C;
    int32_t clipColor = 0x0000FF;
    double furtherValue = 0.2;        // kept and stored only
    uint8_t layoutViewsLinked = 0;
    uint8_t explodeArcs = 1;
    uint8_t explodeBulgePolylines = 1;
    uint8_t explodeSimplePolylines = 0;
    uint8_t explodeTrueTypeText = 0;
    int32_t blockRefGripMode = 0;     // 1 one grip, 2 two, otherwise ten (0-2)
};

// The settings of the entity's drawing; the defaults for a null entity or
// one outside every drawing.
const DrDrawingSettings& SettingsOf(const DrDbEntity* e);
inline const DrDrawingSettings& SettingsOf(const DrDbEntity& e) { return SettingsOf(&e); }
