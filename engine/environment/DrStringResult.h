// The string-result buffer through which texts leave the engine: one
// engine-wide buffer of 8000 UTF-16 units, always terminated. A returned
// pointer stays valid until the next text is copied in.
#pragma once

#include <cstddef>

constexpr size_t kStringResultCapacity = 8000;

// Copies at most 7999 units of text (null gives the empty text) into the
// buffer and returns the buffer.
const char16_t* CopyToStringResult(const char16_t* text);

// The buffer the engine's exports share. Until a buffer is installed the
// environment keeps its own. The installed buffer holds at least
// kStringResultCapacity units; null puts the environment's own back.
void SetStringResultBuffer(char16_t* buffer);
char16_t* GetStringResultBuffer();
