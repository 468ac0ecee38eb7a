// The program's constant table of named colours, in ascending order of
// value. A name may end in a tag in parentheses naming the colour lists it
// belongs to, in the order Safe, 16, SVG, Hex3. Names are only read out,
// never looked up.
#pragma once

#include <cstdint>

inline constexpr int kNamedColourCount = 1109;

// Names and values alternate: the name of entry i at 2i, its value "#RRGGBB"
// (upper-case digits) at 2i + 1.
extern const char* const NamedColourTable[2 * kNamedColourCount];

struct NamedColour {
    const char* name;   // with its tag
    const char* value;  // "#RRGGBB"
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
};

// Entry (index modulo the entry count); a negative index counts back from the
// end (-1 is the last entry), so no index reads outside the table.
NamedColour NamedColourAt(int index);
