// Reading a put's value from the value slots by the kind of the property:
// bools and ints take the bool and int kinds (a bool put also fills the int
// slot), doubles take the double and int kinds, texts and handles only
// their own. False when the put's kind does not fit.
#pragma once

#include <cstdint>
#include <string_view>

#include "database/props/DrPropSlots.h"

// What a put hands the object it reaches: every slot, as a value of the
// put's kind.
inline DrPropValue SlotsPut(int kind) { return PropSlots().Value(kind); }

// A get of an object that answers with a property value: the value starts
// as the slots are (GetProp has cleared them), the object writes over it and
// the value's fields go back into the slots.
template <class Get>
bool SlotsAnswer(Get get) {
    DrPropValue value = PropSlots().Value(0);
    const bool answered = get(value);
    PropSlots().Take(value);
    return answered;
}

inline bool PutBool(int kind, bool& out) {
    const DrPropSlots& v = PropSlots();
    if (kind == kPropBool) out = v.boolValue;
    else if (kind == kPropInt) out = v.intValue != 0;
    else return false;
    return true;
}

inline bool PutInt(int kind, int32_t& out) {
    if (kind != kPropBool && kind != kPropInt) return false;
    out = PropSlots().intValue;
    return true;
}

inline bool PutDouble(int kind, double& out) {
    const DrPropSlots& v = PropSlots();
    if (kind == kPropDouble) out = v.doubleValue;
    else if (kind == kPropInt) out = double(v.intValue);
    else return false;
    return true;
}

inline bool PutText(int kind, std::u16string_view& out) {
    if (kind != kPropString) return false;
    out = PropSlots().stringValue;
    return true;
}

// Getters: bools fill the bool and the int slot.
inline bool GetBool(bool value) {
    PropSlots().boolValue = value;
    PropSlots().intValue = value ? 1 : 0;
    return true;
}
inline bool GetInt(int32_t value) {
    PropSlots().intValue = value;
    return true;
}
inline bool GetDouble(double value) {
    PropSlots().doubleValue = value;
    return true;
}
