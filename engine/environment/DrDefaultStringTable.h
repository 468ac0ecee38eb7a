// The built-in English UI strings: one key and text per pair, in the order
// the string table is built.
#pragma once

#include <cstddef>

struct DrDefaultString {
    const char16_t* key;
    const char16_t* text;
};

constexpr size_t kDefaultStringCount = 2122;
extern const DrDefaultString kDefaultStrings[kDefaultStringCount];
