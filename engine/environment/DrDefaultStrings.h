// Building the engine's UI string table from the built-in English texts, and
// number-sign references ("#KEY" stands for the text of KEY).
#pragma once

#include <cstdint>

// Host event raised once the built-in strings are in place.
constexpr int32_t kEventStringsBuilt = 153;

// Clears the string table (pairs and file name; the language number and
// name stay), appends every built-in pair in table order and raises event
// 153 so that the host can add its own pairs or load a language file.
void SetDefaultStrings();

// A text beginning with "#" is looked up by the key after the "#" and the
// result copied into the string-result buffer; any other text (or null) is
// returned unchanged, the same pointer.
const char16_t* ResolveKeyReference(const char16_t* text);
