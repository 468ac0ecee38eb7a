// The 56 property symbols under which the section model lists every section,
// and the map from each catalogue family's value columns onto them.
#pragma once

#include <cstdint>

// A symbol's index is its slot in the section model and its place in the
// property list, nine to a line as the symbols are listed.
// clang-format off
enum SectionPropertySymbol : int32_t {
    kSymbolMass, kSymbolD, kSymbolBft, kSymbolBfb, kSymbolTft, kSymbolTfb, kSymbolTw, kSymbolT1, kSymbolT2,
    kSymbolHt, kSymbolH, kSymbolBt, kSymbolB, kSymbolOD, kSymbolID, kSymbolTnom, kSymbolTdes, kSymbolTangle,
    kSymbolK, kSymbolK1, kSymbolAlpha, kSymbolTanAlpha, kSymbolArea, kSymbolXbar, kSymbolYbar, kSymbolEo, kSymbolRo,
    kSymbolXp, kSymbolYp, kSymbolXo, kSymbolYo, kSymbolXop, kSymbolYop, kSymbolRxp, kSymbolRyp, kSymbolIxx,
    kSymbolRxx, kSymbolSxx, kSymbolZxx, kSymbolIyy, kSymbolRyy, kSymbolSyy, kSymbolZyy, kSymbolIz, kSymbolRzz,
    kSymbolSzA, kSymbolSzB, kSymbolSzC, kSymbolIw, kSymbolSwA, kSymbolSwB, kSymbolSwC, kSymbolJ, kSymbolCw,
    kSymbolC, kSymbolWno,
};
// clang-format on

inline constexpr int kSectionPropertySymbolCount = 56;

// The name the browser shows for a symbol; null outside 0 .. 55.
const char* SectionPropertyName(int symbol);

// Entry value of a symbol that a family lacks.
inline constexpr uint8_t kPropertyAbsent = 99;

// The 56 entries of one family of one catalogue: entry s is the value-column
// index (the family's columns without its text columns) that feeds symbol s,
// or kPropertyAbsent. Null for a code that names no catalogue or a family
// outside it.
const uint8_t* PropertyColumnMap(int standard, int family);
