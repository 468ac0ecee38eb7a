/*
 * Moves the selection settings between the record, the settings file and numbered properties, all
 * driven by one table. Each row ties a key name to a member of the record, so loading, saving and
 * property access are loops or lookups over the same rows. A property id is the row's position
 * plus 51, which makes the row order part of the interface. Range limits apply only when a
 * property is set by id.
 */
#include "database/aids/DrSelSettings.h"

#include <cstdio>

#include "support/CWvCfgFile.h"
#include "database/props/DrPropValue.h"

namespace {

// One table row. isBool decides which member pointer is used; the other one is null and must not
// be dereferenced. The name is held twice, wide for reading and narrow for snprintf.
struct Key {
    const char16_t* name;
    const char* ascii;
    bool isBool;
    int32_t DrSelSettings::*intField;
    bool DrSelSettings::*boolField;
};

// In file order; property ids are 51 onwards in the same order.
const Key kKeys[] = {
    {u"SEL_PICKBOXSIZE", "SEL_PICKBOXSIZE", false, &DrSelSettings::pickBoxSize, nullptr},
    {u"SEL_PICKBYRECT", "SEL_PICKBYRECT", true, nullptr, &DrSelSettings::pickByRect},
    {u"SEL_PICKDRAG", "SEL_PICKDRAG", true, nullptr, &DrSelSettings::pickDrag},
    {u"SEL_PICKADD", "SEL_PICKADD", true, nullptr, &DrSelSettings::pickAdd},
    {u"SEL_PICKBYLAYER", "SEL_PICKBYLAYER", true, nullptr, &DrSelSettings::pickByLayer},
    {u"SEL_PICKINPGON", "SEL_PICKINPGON", true, nullptr, &DrSelSettings::pickInPolygon},
    {u"SEL_PICKINPGONF", "SEL_PICKINPGONF", true, nullptr, &DrSelSettings::pickInFilledPolygonOnly},
    {u"SEL_PICKINIMG", "SEL_PICKINIMG", true, nullptr, &DrSelSettings::pickInImage},
    {u"SEL_COLORL1", "SEL_COLORL1", false, &DrSelSettings::lineColor1, nullptr},
    {u"SEL_COLORL2", "SEL_COLORL2", false, &DrSelSettings::lineColor2, nullptr},
    {u"SEL_COLORF", "SEL_COLORF", false, &DrSelSettings::fillColor, nullptr},
    {u"SEL_HATCHFILL", "SEL_HATCHFILL", true, nullptr, &DrSelSettings::hatchFill},
    {u"SEL_ENABLEGRIPS", "SEL_ENABLEGRIPS", true, nullptr, &DrSelSettings::enableGrips},
    {u"SEL_GRIPSIZE", "SEL_GRIPSIZE", false, &DrSelSettings::gripSize, nullptr},
    {u"SEL_GRIPCOLORF", "SEL_GRIPCOLORF", false, &DrSelSettings::gripColorF, nullptr},
    {u"SEL_GRIPCOLORB", "SEL_GRIPCOLORB", false, &DrSelSettings::gripColorB, nullptr},
    {u"SEL_GRIPENTLIM", "SEL_GRIPENTLIM", false, &DrSelSettings::gripEntityLimit, nullptr},
    {u"SEL_GRIPNUM", "SEL_GRIPNUM", true, nullptr, &DrSelSettings::gripNumbers},
};

constexpr int kFirstPropId = 51;
// Derived from the table's 18 rows, so the valid ids run from 51 to 68. Inserting a row shifts the
// ids after it, including those SetPropValue tests by number.
constexpr int kKeyCount = int(sizeof kKeys / sizeof kKeys[0]);

}  // namespace

// The present value of each field is handed to the getter along with its key, so the record should
// hold its defaults before loading.
bool DrSelSettings::Load(const CWvCfgFile& file) {
    for (const Key& k : kKeys) {
        if (k.isBool)
            this->*k.boolField = file.GetBool(k.name, this->*k.boolField);
        else
            this->*k.intField = file.GetInt(k.name, this->*k.intField, 0, 0);
    }
    return true;
}

bool DrSelSettings::Save(std::string& out) const {
    // The longest line is a 15-character key, the equals sign, up to 11 characters of number and
    // the newline, well within 64.
    char line[64];
    for (const Key& k : kKeys) {
        const int value = k.isBool ? (this->*k.boolField ? 1 : 0) : this->*k.intField;
        std::snprintf(line, sizeof line, "%s=%d\n", k.ascii, value);
        // Lines are appended, so text already in the string stays.
        out += line;
    }
    return true;
}

// Fills only the value member that fits the row's type and leaves kind alone; an unknown id
// changes nothing.
bool DrSelSettings::GetPropValue(int id, DrPropValue& value) const {
    const int i = id - kFirstPropId;
    if (i < 0 || i >= kKeyCount) return false;
    if (kKeys[i].isBool)
        value.boolValue = this->*kKeys[i].boolField;
    else
        value.intValue = this->*kKeys[i].intField;
    return true;
}

bool DrSelSettings::SetPropValue(int id, const DrPropValue& v) {
    const int i = id - kFirstPropId;
    if (i < 0 || i >= kKeyCount) return false;
    if (kKeys[i].isBool) {
        // Integers are accepted for switches, any nonzero one meaning true; the integer rows
        // likewise take a bool as 1 or 0.
        this->*kKeys[i].boolField = v.kind == kPropInt ? v.intValue != 0 : v.boolValue;
        return true;
    }
    const int32_t value = v.kind == kPropBool ? (v.boolValue ? 1 : 0) : v.intValue;
    // Ids 51 and 64 are the pick box and grip sizes, limited to 2..15; id 67 is the grip entity
    // limit, 1..50. A value outside is refused and the old one stays, so 16 for the grip size
    // returns false.
    if (id == 51 || id == 64) {
        if (value < 2 || value > 15) return false;
    } else if (id == 67) {
        if (value < 1 || value > 50) return false;
    }
    this->*kKeys[i].intField = value;
    return true;
}
