// A small Micro QR reader for the tests, working from a rasterised symbol:
// it checks the finder and timing patterns, reads and checks the format
// information, removes the mask, reads the codewords in placement order,
// checks them with the Reed-Solomon syndromes and decodes the bit stream.
#pragma once

#include <string>

struct BarcodeRaster;

struct MicroQrReading {
    std::string failure;  // empty when the symbol was read
    int version = 0;
    int level = 0;
    int mask = 0;
    std::string text;     // bytes of a byte segment as they are
};

// The raster holds the symbol with square modules of pixelsPerModule
// pixels, starting margin pixels from the top-left corner.
MicroQrReading ReadMicroQr(const BarcodeRaster& raster, int pixelsPerModule, int margin);
