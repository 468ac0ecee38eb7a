// Reading the named-colour table by index.
#include "tools/NamedColourTable.h"

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return 0;
}

std::uint8_t Component(const char* digits) { return std::uint8_t(HexDigit(digits[0]) * 16 + HexDigit(digits[1])); }

}  // namespace

NamedColour NamedColourAt(int index) {
    const int entry = (index % kNamedColourCount + kNamedColourCount) % kNamedColourCount;
    const char* value = NamedColourTable[2 * entry + 1];
    return NamedColour{NamedColourTable[2 * entry], value, Component(value + 1), Component(value + 3),
                       Component(value + 5)};
}
