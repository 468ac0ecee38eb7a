// XTEA (32 cycles) on 8-byte blocks of two little-endian 32-bit words, the
// block cipher of the resource data files. Input and output may be the same
// block: both words are read before either is written.
#pragma once

#include <cstdint>

void XteaEncipherBlock(const uint32_t key[4], const uint8_t in[8], uint8_t out[8]);
void XteaDecipherBlock(const uint32_t key[4], const uint8_t in[8], uint8_t out[8]);
