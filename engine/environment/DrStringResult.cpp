#include "environment/DrStringResult.h"

const char16_t* CopyToStringResult(const char16_t* text) {
    PropSlots().SetString(text);
    return PropSlots().stringValue;
}

char16_t* GetStringResultBuffer() { return PropSlots().stringValue; }
