// Test support for the barcode generator: an even-odd rasteriser for
// polyline lists, a PGM writer and a runner for the zbarimg decoder.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CWvList;

struct BarcodeRaster {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // 0 black, 255 white, row 0 at the top

    bool IsDark(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)] == 0; }
};

// Fills the polylines of list (even-odd rule, pixel centres) at
// pixelsPerUnit over their extents, with a white margin of margin pixels
// around. Inside is black, or white with insideWhite (inverted symbols,
// whose polylines cover the light parts).
BarcodeRaster RasterisePolylines(const CWvList& list, double pixelsPerUnit, int margin,
                                 bool insideWhite = false);

// True when the zbarimg program can be run.
bool HaveZbarimg();

// Decodes the raster with zbarimg restricted to one symbology (its zbar
// name: "qrcode", "code39", "code93", "code128", "ean13", "ean8", "i25"),
// plus further -S settings; the decoded text of the first symbol, or none.
std::optional<std::string> DecodeWithZbar(const BarcodeRaster& raster, const std::string& symbology,
                                          const std::vector<std::string>& settings = {});

// UTF-8 of a UTF-16 text, for comparing decoded texts.
std::string ToUtf8(const std::u16string& text);
