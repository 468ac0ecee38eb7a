// DrSelSettings: the engine-wide selection settings (SEL_* keys of the
// engine settings file), read by picking, grips and the CAD window.
#pragma once

#include <cstdint>

struct DrSelSettings {
    int32_t pickBoxSize = 4;
    bool pickByRect = true;
    bool pickDrag = true;
    bool pickAdd = false;
    bool pickByLayer = false;
    bool pickInPolygon = false;
    bool pickInFilledPolygonOnly = true;
    bool pickInImage = true;
    int32_t lineColor1 = 0x00FF00FF;
    int32_t lineColor2 = 0x0078F0F0;
    int32_t fillColor = 0x00FA14FA;
    bool hatchFill = true;
    bool enableGrips = true;
    int32_t gripSize = 4;
    int32_t gripColorF = 0x00FF3F00;
    int32_t gripColorB = 0x00FAFA78;
    int32_t gripEntityLimit = 10;
    bool gripNumbers = true;
};

// The one record of the engine (GUI thread only).
DrSelSettings& SelSettings();
