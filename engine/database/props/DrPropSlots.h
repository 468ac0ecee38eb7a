// The engine-wide property value slots: one per value kind. A property put
// stores its value in the slot of its kind and names the kind; a get clears
// every slot and the property code fills the slot of the value it answers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "database/props/DrPropValue.h"

struct DrPropSlots {
    // The string slot holds at most 7999 characters and its terminator.
    static constexpr size_t kStringCapacity = 8000;

    bool boolValue = false;
    int32_t intValue = 0;
    int64_t int64Value = 0;
    void* handleValue = nullptr;
    double doubleValue = 0.0;
    char16_t stringValue[kStringCapacity] = {};

    // Every slot to false, 0, null or the empty text.
    void Clear();
    // Copies at most 7999 characters of text into the string slot.
    void SetString(std::u16string_view text);
    // The text of a NUL-terminated string (null for none), cut like SetString.
    void SetString(const char16_t* text);

    // What a put of this kind hands its object: every slot, as a value.
    DrPropValue Value(int kind) const;
    // A get's answer into the slots: every field of the value.
    void Take(const DrPropValue& value);
};

// The one set of slots of the engine (GUI thread only); only the API's
// property functions fill and read them.
DrPropSlots& PropSlots();
// Their string slot, which is also the engine's one buffer for texts
// returned by pointer (environment/DrStringResult.h); the text is copied in
// as SetString cuts it.
char16_t* StringSlot();
const char16_t* CopyToStringSlot(const char16_t* text);
