// Small builders of BMP images in memory for the raster tests.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "entities/raster/DibFormat.h"

// A BMP file image (or packed DIB without the file header) with the given
// header fields, colour table entries and pixel bytes.
inline std::vector<uint8_t> MakeBmp(int32_t width, int32_t height, uint16_t bits, uint32_t clrUsed,
                                    const std::vector<DibRgbQuad>& table, const std::vector<uint8_t>& pixels,
                                    bool fileHeader = true, uint32_t compression = 0) {
    // Sized once: growing the vector piece by piece trips a false array-bounds
    // warning of GCC 12 in optimised builds.
    const size_t head = fileHeader ? kBmpFileHeaderSize : 0;
    const size_t masks = compression == 3 ? 12 : 0;
    std::vector<uint8_t> out(head + kDibInfoHeaderSize + masks + 4 * table.size() + pixels.size(), 0);
    if (fileHeader) {
        out[0] = 'B';
        out[1] = 'M';
    }
    DibInfoHeader h;
    h.size = 40;
    h.width = width;
    h.height = height;
    h.planes = 1;
    h.bitCount = bits;
    h.compression = compression;
    h.clrUsed = clrUsed;
    WriteDibInfoHeader(out.data() + head, h);
    size_t at = head + kDibInfoHeaderSize + masks;
    for (const DibRgbQuad& q : table) {
        WriteRgbQuad(out.data() + at, q);
        at += 4;
    }
    std::copy(pixels.begin(), pixels.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
    return out;
}
