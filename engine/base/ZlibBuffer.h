// Inflation of one zlib stream into a caller's buffer.
#pragma once

#include <cstddef>
#include <cstdint>

// Returns the number of bytes produced when the stream ended properly, else
// -1 (damaged data, or a destination that is too small). A capacity of 0
// inflates into a one-byte scratch area and returns 0 or -1.
int64_t UncompressBuffer(void* destination, size_t capacity, const void* source,
                         size_t sourceLength);

// The engine-wide scratch buffer of 512,000 bytes several callers inflate into.
constexpr size_t kInflateScratchSize = 512000;
uint8_t* InflateScratchBuffer();
