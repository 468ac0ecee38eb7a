// MD5 as RFC 1321 gives it: 64-byte blocks, little-endian words.
#include "graphics/cipher/Md5Context.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr uint32_t kMaxTextUnits = 1u << 30;

constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

constexpr uint8_t kShift[64] = {7,  12, 17, 22, 7,  12, 17, 22, 7,  12, 17, 22, 7,  12, 17, 22, 5,  9,  14, 20, 5,  9,
                                14, 20, 5,  9,  14, 20, 5,  9,  14, 20, 4,  11, 16, 23, 4,  11, 16, 23, 4,  11, 16, 23,
                                4,  11, 16, 23, 6,  10, 15, 21, 6,  10, 15, 21, 6,  10, 15, 21, 6,  10, 15, 21};

uint32_t Rotate(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

void Transform(uint32_t state[4], const uint8_t block[64]) {
    uint32_t m[16];
    for (int i = 0; i < 16; ++i) {
        m[i] = uint32_t(block[4 * i]) | uint32_t(block[4 * i + 1]) << 8 | uint32_t(block[4 * i + 2]) << 16 |
               uint32_t(block[4 * i + 3]) << 24;
    }
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    for (int i = 0; i < 64; ++i) {
        uint32_t f;
        int g;
        if (i < 16) {
            f = (b & c) | (~b & d);
            g = i;
        } else if (i < 32) {
            f = (d & b) | (~d & c);
            g = (5 * i + 1) % 16;
        } else if (i < 48) {
            f = b ^ c ^ d;
            g = (3 * i + 5) % 16;
        } else {
            f = c ^ (b | ~d);
            g = (7 * i) % 16;
        }
        const uint32_t next = b + Rotate(a + f + kSine[i] + m[g], kShift[i]);
        a = d;
        d = c;
        c = b;
        b = next;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

}  // namespace

void Md5Context::Start() {
    *this = Md5Context{};
    started = 1;
    state[0] = 0x67452301;
    state[1] = 0xefcdab89;
    state[2] = 0x98badcfe;
    state[3] = 0x10325476;
}

bool Md5Context::Update(const void* bytes, ptrdiff_t length) {
    if (length < 0 || (length > 0 && !bytes)) return false;
    const uint8_t* in = static_cast<const uint8_t*>(bytes);
    size_t used = (bitCount[0] >> 3) & 63;
    const uint64_t bits = (uint64_t(bitCount[1]) << 32 | bitCount[0]) + (uint64_t(length) << 3);
    bitCount[0] = uint32_t(bits);
    bitCount[1] = uint32_t(bits >> 32);
    size_t left = size_t(length);
    while (left > 0) {
        const size_t take = left < 64 - used ? left : 64 - used;
        std::memcpy(block + used, in, take);
        used += take;
        in += take;
        left -= take;
        if (used == 64) {
            Transform(state, block);
            used = 0;
        }
    }
    return true;
}

bool Md5Context::Update(std::u16string_view text) {
    if (text.size() >= kMaxTextUnits) return false;
    for (char16_t unit : text) {
        const uint8_t pair[2] = {uint8_t(unit), uint8_t(unit >> 8)};
        Update(pair, 2);
    }
    return true;
}

bool Md5Context::Finish() {
    if (!started) return false;
    uint8_t length[8];
    for (int i = 0; i < 4; ++i) {
        length[i] = uint8_t(bitCount[0] >> (8 * i));
        length[4 + i] = uint8_t(bitCount[1] >> (8 * i));
    }
    const uint8_t marker = 0x80;
    Update(&marker, 1);
    const uint8_t zero[64] = {};
    const size_t used = (bitCount[0] >> 3) & 63;
    Update(zero, ptrdiff_t(used <= 56 ? 56 - used : 120 - used));
    Update(length, 8);
    for (int i = 0; i < 16; ++i) digest[i] = uint8_t(state[i / 4] >> (8 * (i % 4)));
    for (int i = 0; i < 16; ++i) std::snprintf(hex + 2 * i, 3, "%02X", digest[i]);
    started = 0;
    return true;
}

bool Md5Context::Digest(std::u16string_view text) {
    Start();
    return Update(text) && Finish();
}
