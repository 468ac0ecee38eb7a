/*
 * Draws barcode polylines into a grey image and has the zbarimg program read it back, so a test
 * can compare the decoded text with the one it encoded. RasterisePolylines builds the
 * BarcodeRaster that DecodeWithZbar writes to a temporary PGM file and passes to zbarimg through a
 * shell pipe. HaveZbarimg tells beforehand whether that program runs, and ToUtf8 brings the
 * expected text into the encoding of the decoder's output.
 */
#include "BarcodeRaster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <unistd.h>

#include "base/CWvList.h"
#include "base/TextHelpers.h"
#include "geometry/CGeRect.h"
#include "geometry/PolylineList.h"

BarcodeRaster RasterisePolylines(const CWvList& list, double pixelsPerUnit, int margin, bool insideWhite) {
    CGeRect extents;
    GetPolylineListExtents(list, extents);
    BarcodeRaster r;
    // Taking off 1e-9 keeps rounding noise from adding a column: 126.0000000001 pixels stay 126
    // instead of becoming 127.
    const int inner = int(std::ceil(extents.GetWidth() * pixelsPerUnit - 1e-9));
    const int innerHigh = int(std::ceil(extents.GetHeight() * pixelsPerUnit - 1e-9));
    r.width = inner + 2 * margin;
    r.height = innerHigh + 2 * margin;
    const uint8_t inside = insideWhite ? 255 : 0;
    const uint8_t outside = insideWhite ? 0 : 255;
    r.pixels.assign(size_t(r.width) * size_t(r.height), 255);
    for (int py = margin; py < margin + innerHigh; ++py)
        std::fill_n(r.pixels.begin() + ptrdiff_t(py) * r.width + margin, inner, outside);

    std::vector<double> crossings;
    for (int py = margin; py < margin + innerHigh; ++py) {
        // Image rows run down while y runs up, so the first inner row samples half a pixel below
        // ymax.
        const double y = extents.ymax - (py - margin + 0.5) / pixelsPerUnit;
        crossings.clear();
        for (const CWvObject* obj = list.GetHead(); obj; obj = obj->m_next) {
            const CGePolyline& p = static_cast<const CItemPline*>(obj)->m_pline;
            for (const CGeVertex* a = p.GetFirst(); a; a = a->Next()) {
                const CGeVertex* b = a->Next() ? a->Next() : p.GetFirst();
                // The half-open test counts a vertex shared by two edges once and skips horizontal
                // edges, which also keeps the division below from dividing by zero.
                if ((a->y <= y && y < b->y) || (b->y <= y && y < a->y))
                    crossings.push_back(a->x + (y - a->y) * (b->x - a->x) / (b->y - a->y));
            }
        }
        // Crossings of all polylines are sorted together, so an outline inside another one cuts a
        // hole.
        std::sort(crossings.begin(), crossings.end());
        // Pixel px is inside a span [c0, c1) when its centre is.
        auto firstPixelFrom = [&](double x) {
            // With 6 pixels per unit and margin 24, x one unit from the left gives ceil(29.5) =
            // 30, the first pixel whose centre is not left of x.
            return std::clamp(int(std::ceil((x - extents.xmin) * pixelsPerUnit + margin - 0.5)), margin,
                              margin + inner);
        };
        for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
            const int from = firstPixelFrom(crossings[i]);
            const int to = firstPixelFrom(crossings[i + 1]);
            if (to > from) std::fill_n(r.pixels.begin() + ptrdiff_t(py) * r.width + from, to - from, inside);
        }
    }
    return r;
}

bool HaveZbarimg() { return std::system("zbarimg --version > /dev/null 2>&1") == 0; }

std::optional<std::string> DecodeWithZbar(const BarcodeRaster& raster, const std::string& symbology,
                                          const std::vector<std::string>& settings) {
    static int serial = 0;
    // Test processes run side by side: the process id keeps the names apart.
    const std::string path = ::testing::TempDir() + "barcode_" + std::to_string(getpid()) + "_" +
                             std::to_string(++serial) + ".pgm";
    {
        // The enclosing block closes the stream, so the file is complete before zbarimg opens it.
        std::ofstream out(path, std::ios::binary);
        out << "P5\n" << raster.width << ' ' << raster.height << "\n255\n";
        out.write(reinterpret_cast<const char*>(raster.pixels.data()), std::streamsize(raster.pixels.size()));
    }
    // Everything is disabled first, then the one symbology enabled; the settings take effect in
    // order.
    std::string command = "zbarimg --raw -q -Sdisable -S" + symbology + ".enable";
    for (const std::string& s : settings) command += " -S" + s;
    command += " '" + path + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return std::nullopt;
    std::string text;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
    const int status = pclose(pipe);
    std::remove(path.c_str());
    if (status != 0) return std::nullopt;
    // One symbol: its text and the newline zbarimg adds.
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

std::string ToUtf8(const std::u16string& text) {
    // A UTF-16 unit needs at most three UTF-8 bytes, and a surrogate pair four for its two units;
    // the extra three leave room for a terminator.
    std::string out(text.size() * 3 + 3, '\0');
    const int n = WideToUtf8(text.c_str(), out.data(), out.size());
    out.resize(size_t(n));
    return out;
}
