// Small builders of BMP images in memory for the raster tests.
#pragma once

#include <cstdint>
#include <vector>

#include "entities/raster/DibFormat.h"

// A BMP file image (or packed DIB without the file header) with the given
// header fields, colour table entries and pixel bytes.
inline std::vector<uint8_t> MakeBmp(int32_t width, int32_t height, uint16_t bits, uint32_t clrUsed,
                                    const std::vector<DibRgbQuad>& table, const std::vector<uint8_t>& pixels,
                                    bool fileHeader = true, uint32_t compression = 0) {
    std::vector<uint8_t> out(fileHeader ? kBmpFileHeaderSize : 0);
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
    const size_t at = out.size();
    out.resize(at + kDibInfoHeaderSize);
    WriteDibInfoHeader(out.data() + at, h);
    if (compression == 3) out.resize(out.size() + 12, 0);
    for (const DibRgbQuad& q : table) {
        const size_t p = out.size();
        out.resize(p + 4);
        WriteRgbQuad(out.data() + p, q);
    }
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}
