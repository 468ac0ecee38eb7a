// MD5 (RFC 1321) of bytes and of UTF-16 texts: the digest that keys the
// resource data files' cipher.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

struct Md5Context {
    uint32_t started = 0;
    uint32_t state[4] = {};
    uint32_t bitCount[2] = {};  // low, high
    uint8_t block[64] = {};
    uint8_t digest[16] = {};
    char hex[33] = {};  // the digest in upper-case hexadecimal

    void Start();
    // False for a negative length.
    bool Update(const void* bytes, ptrdiff_t length);
    // The text's UTF-16 units as little-endian byte pairs, no terminator.
    // False for a text of 2^30 units or more.
    bool Update(std::u16string_view text);
    // End marker, bit count and digest; false when nothing was started.
    bool Finish();
    // Start, Update and Finish of one text, the hexadecimal text included.
    bool Digest(std::u16string_view text);
};
