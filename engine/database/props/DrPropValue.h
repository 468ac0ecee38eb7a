// A property value as it travels between an object and whoever asks it: a
// put names its kind and fills the field of that kind; a get fills the
// fields of what it answers (several, where one value has several forms:
// a record's handle and name, an id as text and number).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

enum DrPropKind : int {
    kPropBool = 1,
    kPropInt = 2,
    kPropInt64 = 3,
    kPropHandle = 4,
    kPropDouble = 5,
    kPropString = 6,
};

struct DrPropValue {
    // Texts keep at most 7999 characters, as the API's string slot does.
    static constexpr size_t kStringCapacity = 8000;

    int kind = 0;  // the DrPropKind a put names; gets leave it alone
    bool boolValue = false;
    int32_t intValue = 0;
    int64_t int64Value = 0;
    void* handleValue = nullptr;
    double doubleValue = 0.0;
    std::u16string stringValue;

    // Every field but the kind to false, 0, null or the empty text.
    void Clear();
    // The text, cut at 7999 characters; null for none is the empty text.
    void SetString(std::u16string_view text);
    void SetString(const char16_t* text);
    const char16_t* Text() const { return stringValue.c_str(); }

    // The values of a put of each kind (a yes/no also fills the integer).
    static DrPropValue Bool(bool value);
    static DrPropValue Int(int32_t value);
    static DrPropValue Int64(int64_t value);
    static DrPropValue Handle(void* value);
    static DrPropValue Double(double value);
    static DrPropValue String(std::u16string_view value);
};

// Reading a put by the kind it names: yes/no and integers take the bool
// and int kinds, doubles the double and int kinds, texts and handles only
// their own. False when the kind does not fit.
inline bool PutBool(const DrPropValue& v, bool& out) {
    if (v.kind == kPropBool)
        out = v.boolValue;
    else if (v.kind == kPropInt)
        out = v.intValue != 0;
    else
        return false;
    return true;
}
inline bool PutInt(const DrPropValue& v, int32_t& out) {
    if (v.kind != kPropBool && v.kind != kPropInt) return false;
    out = v.intValue;
    return true;
}
inline bool PutDouble(const DrPropValue& v, double& out) {
    if (v.kind == kPropDouble)
        out = v.doubleValue;
    else if (v.kind == kPropInt)
        out = double(v.intValue);
    else
        return false;
    return true;
}
