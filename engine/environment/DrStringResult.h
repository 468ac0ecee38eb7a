// The string-result buffer through which texts leave the engine: the string
// slot of the property slots (8000 UTF-16 units, always terminated). A
// returned pointer stays valid until the next text is copied in.
#pragma once

#include <cstddef>

#include "database/props/DrPropSlots.h"

constexpr size_t kStringResultCapacity = DrPropSlots::kStringCapacity;

// Copies at most 7999 units of text (null gives the empty text) into the
// buffer and returns the buffer.
const char16_t* CopyToStringResult(const char16_t* text);
char16_t* GetStringResultBuffer();
