#include "database/props/DrPropSlots.h"

#include <algorithm>

void DrPropSlots::Clear() {
    boolValue = false;
    intValue = 0;
    int64Value = 0;
    handleValue = nullptr;
    doubleValue = 0.0;
    stringValue[0] = 0;
}

void DrPropSlots::SetString(std::u16string_view text) {
    const size_t n = std::min(text.size(), kStringCapacity - 1);
    std::copy_n(text.data(), n, stringValue);
    stringValue[n] = 0;
}

void DrPropSlots::SetString(const char16_t* text) {
    SetString(text ? std::u16string_view(text) : std::u16string_view());
}

DrPropValue DrPropSlots::Value(int kind) const {
    DrPropValue v;
    v.kind = kind;
    v.boolValue = boolValue;
    v.intValue = intValue;
    v.int64Value = int64Value;
    v.handleValue = handleValue;
    v.doubleValue = doubleValue;
    v.stringValue = stringValue;
    return v;
}

void DrPropSlots::Take(const DrPropValue& value) {
    boolValue = value.boolValue;
    intValue = value.intValue;
    int64Value = value.int64Value;
    handleValue = value.handleValue;
    doubleValue = value.doubleValue;
    SetString(value.Text());
}

char16_t* StringSlot() { return PropSlots().stringValue; }

const char16_t* CopyToStringSlot(const char16_t* text) {
    PropSlots().SetString(text);
    return StringSlot();
}

DrPropSlots& PropSlots() {
    static DrPropSlots slots;
    return slots;
}
