#include "database/props/DrPropValue.h"

#include <algorithm>

void DrPropValue::Clear() {
    boolValue = false;
    intValue = 0;
    int64Value = 0;
    handleValue = nullptr;
    doubleValue = 0.0;
    stringValue.clear();
}

void DrPropValue::SetString(std::u16string_view text) {
    stringValue.assign(text.substr(0, std::min(text.size(), kStringCapacity - 1)));
}

void DrPropValue::SetString(const char16_t* text) {
    SetString(text ? std::u16string_view(text) : std::u16string_view());
}

DrPropValue DrPropValue::Bool(bool value) {
    DrPropValue v;
    v.kind = kPropBool;
    v.boolValue = value;
    v.intValue = value ? 1 : 0;
    return v;
}

DrPropValue DrPropValue::Int(int32_t value) {
    DrPropValue v;
    v.kind = kPropInt;
    v.intValue = value;
    return v;
}

DrPropValue DrPropValue::Int64(int64_t value) {
    DrPropValue v;
    v.kind = kPropInt64;
    v.int64Value = value;
    return v;
}

DrPropValue DrPropValue::Handle(void* value) {
    DrPropValue v;
    v.kind = kPropHandle;
    v.handleValue = value;
    return v;
}

DrPropValue DrPropValue::Double(double value) {
    DrPropValue v;
    v.kind = kPropDouble;
    v.doubleValue = value;
    return v;
}

DrPropValue DrPropValue::String(std::u16string_view value) {
    DrPropValue v;
    v.kind = kPropString;
    v.SetString(value);
    return v;
}
