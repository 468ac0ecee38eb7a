/*
 * Converts info headers and colour table entries between bytes and structs at fixed offsets, the
 * read and write functions mirroring each other so that a header survives a round trip. Callers
 * provide the full 40 or 4 bytes, as no length is checked.
 */
#include "entities/raster/DibFormat.h"

DibInfoHeader ReadDibInfoHeader(const uint8_t* p) {
    DibInfoHeader h;
    h.size = GetLe32(p);
    h.width = int32_t(GetLe32(p + 4));
    // The cast keeps the bits, so a stored 0xFFFFFF10 reads as -240, a top-down picture.
    h.height = int32_t(GetLe32(p + 8));
    h.planes = GetLe16(p + 12);
    h.bitCount = GetLe16(p + 14);
    h.compression = GetLe32(p + 16);
    h.sizeImage = GetLe32(p + 20);
    h.xPelsPerMeter = int32_t(GetLe32(p + 24));
    h.yPelsPerMeter = int32_t(GetLe32(p + 28));
    h.clrUsed = GetLe32(p + 32);
    h.clrImportant = GetLe32(p + 36);
    return h;
}

void WriteDibInfoHeader(uint8_t* p, const DibInfoHeader& h) {
    PutLe32(p, h.size);
    PutLe32(p + 4, uint32_t(h.width));
    PutLe32(p + 8, uint32_t(h.height));
    PutLe16(p + 12, h.planes);
    PutLe16(p + 14, h.bitCount);
    PutLe32(p + 16, h.compression);
    PutLe32(p + 20, h.sizeImage);
    PutLe32(p + 24, uint32_t(h.xPelsPerMeter));
    PutLe32(p + 28, uint32_t(h.yPelsPerMeter));
    PutLe32(p + 32, h.clrUsed);
    PutLe32(p + 36, h.clrImportant);
}

DibRgbQuad ReadRgbQuad(const uint8_t* p) { return DibRgbQuad{p[0], p[1], p[2], p[3]}; }

void WriteRgbQuad(uint8_t* p, const DibRgbQuad& q) {
    p[0] = q.blue;
    p[1] = q.green;
    p[2] = q.red;
    p[3] = q.reserved;
}
