// DibFormat: the device-independent bitmap layout shared by the engine's
// pictures: the 40-byte info header, colour table entries, the 14-byte file
// header of a BMP image and the row stride rule. The headers are read and
// written field by field, little-endian, never by copying a struct.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/SnapshotBytes.h"

struct DibInfoHeader {
    uint32_t size = 0;
    int32_t width = 0;
    int32_t height = 0;  // negative when the rows are stored top-down
    uint16_t planes = 0;
    uint16_t bitCount = 0;
    uint32_t compression = 0;
    uint32_t sizeImage = 0;
    int32_t xPelsPerMeter = 0;
    int32_t yPelsPerMeter = 0;
    uint32_t clrUsed = 0;
    uint32_t clrImportant = 0;
};

struct DibRgbQuad {
    uint8_t blue = 0;
    uint8_t green = 0;
    uint8_t red = 0;
    uint8_t reserved = 0;
};

constexpr size_t kDibInfoHeaderSize = 40;
constexpr size_t kBmpFileHeaderSize = 14;
constexpr size_t kBmpHeadersSize = kBmpFileHeaderSize + kDibInfoHeaderSize;  // 54
constexpr uint16_t kBmpType = 0x4D42;  // "BM"
constexpr uint32_t kDibRgb = 0;
constexpr uint32_t kDibBitFields = 3;
constexpr int kDibPaletteSize = 256;

// Bytes per row: the row's bits rounded up to whole 32-bit words.
constexpr uint64_t DibStride(uint32_t width, uint32_t bitCount) {
    return (uint64_t(bitCount) * width + 31) / 32 * 4;
}

// Colour table entries implied by a bit count: 2, 16 or 256 for 1, 4 and 8
// bits, none for the other depths.
constexpr uint32_t DibDefaultColours(uint32_t bitCount) {
    return bitCount == 1 ? 2 : bitCount == 4 ? 16 : bitCount == 8 ? 256 : 0;
}

// The 16- and 32-bit fields of the bitmap headers, through the engine's
// little-endian byte encoder.
inline uint16_t GetLe16(const uint8_t* p) { return uint16_t(GetLeBytes(p, 2)); }
inline uint32_t GetLe32(const uint8_t* p) { return uint32_t(GetLeBytes(p, 4)); }
inline void PutLe16(uint8_t* p, uint16_t v) { PutLeBytes(p, v, 2); }
inline void PutLe32(uint8_t* p, uint32_t v) { PutLeBytes(p, v, 4); }

DibInfoHeader ReadDibInfoHeader(const uint8_t* p);      // 40 bytes
void WriteDibInfoHeader(uint8_t* p, const DibInfoHeader& h);
DibRgbQuad ReadRgbQuad(const uint8_t* p);                // 4 bytes
void WriteRgbQuad(uint8_t* p, const DibRgbQuad& q);
