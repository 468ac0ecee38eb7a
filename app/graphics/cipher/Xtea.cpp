/*
 * Runs the two words of a block through 32 cycles, each changing w0 from w1 and then w1 from the
 * new w0, with key words picked by a running sum. Deciphering undoes these steps in reverse order,
 * so the two loops must stay mirror images.
 */
#include "graphics/cipher/Xtea.h"

namespace {

constexpr uint32_t kDelta = 0x9E3779B9;
constexpr int kCycles = 32;

// Assembled byte by byte, so the result depends on neither the host's byte order nor the alignment
// of p.
uint32_t LoadWord(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void StoreWord(uint32_t w, uint8_t* p) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(w >> (8 * i));
}

}  // namespace

void XteaEncipherBlock(const uint32_t key[4], const uint8_t in[8], uint8_t out[8]) {
    uint32_t w0 = LoadWord(in), w1 = LoadWord(in + 4), sum = 0;
    for (int i = 0; i < kCycles; ++i) {
        w0 += (((w1 << 4) ^ (w1 >> 5)) + w1) ^ (sum + key[sum & 3]);
        sum += kDelta;
        w1 += (((w0 << 4) ^ (w0 >> 5)) + w0) ^ (sum + key[(sum >> 11) & 3]);
    }
    StoreWord(w0, out);
    StoreWord(w1, out + 4);
}

void XteaDecipherBlock(const uint32_t key[4], const uint8_t in[8], uint8_t out[8]) {
    // Starts from the sum that enciphering ends with, 32 * kDelta modulo 2^32 = 0xC6EF3720; the
    // last cycle brings it back to 0.
    uint32_t w0 = LoadWord(in), w1 = LoadWord(in + 4), sum = kDelta * kCycles;
    for (int i = 0; i < kCycles; ++i) {
        w1 -= (((w0 << 4) ^ (w0 >> 5)) + w0) ^ (sum + key[(sum >> 11) & 3]);
        sum -= kDelta;
        w0 -= (((w1 << 4) ^ (w1 >> 5)) + w1) ^ (sum + key[sum & 3]);
    }
    StoreWord(w0, out);
    StoreWord(w1, out + 4);
}
