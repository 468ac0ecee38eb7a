// 64-bit object ids: comparison, stream forms, new ids and their texts.
#pragma once

#include <cstddef>
#include <cstdint>

class CWvStream;

inline bool IdLess(uint64_t a, uint64_t b) { return a < b; }
inline bool IdGreater(uint64_t a, uint64_t b) { return a > b; }
inline uint64_t IdValue(uint64_t id) { return id; }

void WriteObjectId(CWvStream& stream, uint64_t id);
uint64_t ReadObjectId(CWvStream& stream);

// A new id of four 15-bit pseudo-random parts at bits 48, 32, 16 and 0.
uint64_t NewObjectId();

// Lower-case hexadecimal without leading zeros in a static buffer that the
// next call overwrites; the empty text for 0.
const char16_t* IdToText(uint64_t id);

// Upper-case hexadecimal without leading zeros ("0" for 0) into buffer,
// which holds at least kIdTextCapacity units.
constexpr size_t kIdTextCapacity = 17;
void FormatIdText(uint64_t id, char16_t* buffer);

// Parses at most 16 hexadecimal digits, right-aligned; a character that is
// no hexadecimal digit counts as 0. Returns 8, or the text's length when it
// is empty or longer than 16 (nothing parsed, id 0).
int ParseHexId(const char16_t* text, uint64_t* id);
uint64_t ParseIdText(const char16_t* text);
