// DrSelSettings: the engine-wide selection settings (SEL_* keys of the
// engine settings file), read by picking, grips and the CAD window.
#pragma once

#include <cstdint>
#include <string>

class CWvCfgFile;
struct DrPropValue;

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

    // Every SEL_* key through the settings reader, the present value as the
    // default, without range checks; true.
    bool Load(const CWvCfgFile& file);
    // Appends every key as a KEY=value line in the order above; true.
    bool Save(std::string& out) const;

    // Engine-wide properties 51-68. The putters take pick box and grip size
    // only within 2 to 15 and the grip entity limit only within 1 to 50;
    // false for a refused value or another id.
    bool GetPropValue(int id, DrPropValue& value) const;
    bool SetPropValue(int id, const DrPropValue& value);
};

// The one record of the engine (GUI thread only).
DrSelSettings& SelSettings();
