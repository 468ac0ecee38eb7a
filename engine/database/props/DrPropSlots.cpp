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

DrPropSlots& PropSlots() {
    static DrPropSlots slots;
    return slots;
}
