// Builds small KTFONT images for the font tests, field by field.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Plain values in, font image bytes out: a test fills TestGlyph entries, hangs them on a
// TestFontImage and calls Build, which writes header, directory and glyph records little-endian.
// Counts of contours, points per contour and name characters go into single bytes, so each must
// stay below 256.
struct TestGlyph {
    uint16_t code = 0;
    uint16_t ink = 0;
    uint16_t advance = 0;
    std::string name;
    std::vector<std::vector<std::pair<int16_t, int16_t>>> contours;
    std::vector<uint8_t> flags;  // one per point when the font has flags
};

struct TestFontImage {
    std::string version = "02";
    std::string name = "testfont";
    uint16_t units = 1000;
    uint32_t flags = 0;
    bool pointFlags = false;
    std::vector<TestGlyph> glyphs;

    static void Put16(std::vector<uint8_t>& b, uint16_t v) {
        b.push_back(v & 0xFF);
        b.push_back(v >> 8);
    }
    static void Put32(std::vector<uint8_t>& b, uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back((v >> (8 * i)) & 0xFF);
    }

    std::vector<uint8_t> Build() const {
        // Expects two digits: "02" gives 2. Version 1 gets the short record without advance and
        // name; other values get the long one.
        const int ver = (version[0] - '0') * 10 + (version[1] - '0');
        std::vector<uint8_t> data;
        std::vector<uint32_t> offsets;
        for (const TestGlyph& g : glyphs) {
            // Counted from the start of the glyph data, not of the image; the header stores where
            // that data starts.
            offsets.push_back(static_cast<uint32_t>(data.size()));
            Put16(data, g.ink);
            if (ver == 1) {
                Put16(data, 0);
                data.push_back(static_cast<uint8_t>(g.contours.size()));
            } else {
                Put16(data, g.advance);
                Put16(data, 0);
                data.push_back(static_cast<uint8_t>(g.contours.size()));
                data.push_back(static_cast<uint8_t>(g.name.size()));
                data.insert(data.end(), g.name.begin(), g.name.end());
            }
            // The sizes of all contours come before the first point.
            for (const auto& c : g.contours) data.push_back(static_cast<uint8_t>(c.size()));
            size_t k = 0;
            for (const auto& c : g.contours) {
                for (const auto& [x, y] : c) {
                    Put16(data, static_cast<uint16_t>(x));
                    Put16(data, static_cast<uint16_t>(y));
                    // k runs on across the contours of a glyph. A point without an entry in flags
                    // is written as 1.
                    if (pointFlags) data.push_back(k < g.flags.size() ? g.flags[k] : 1);
                    ++k;
                }
            }
        }
        std::vector<uint8_t> image(100, 0);
        std::memcpy(image.data(), "KTFONT", 6);
        image[6] = static_cast<uint8_t>(version[0]);
        image[7] = static_cast<uint8_t>(version[1]);
        // At most 47 bytes from offset 8, so byte 55 stays 0 behind the longest name.
        std::memcpy(image.data() + 8, name.data(), std::min<size_t>(name.size(), 47));
        const auto n = static_cast<uint16_t>(glyphs.size());
        image[56] = n & 0xFF;
        image[57] = n >> 8;
        image[58] = units & 0xFF;
        image[59] = units >> 8;
        std::vector<uint8_t> tail;
        Put32(tail, flags);
        // Start of the glyph data: two glyphs give 100 + 12 = 112.
        Put32(tail, 100 + 6 * n);
        std::memcpy(image.data() + 60, tail.data(), 8);
        // Inverted: 0 says that the points carry flags.
        image[68] = pointFlags ? 0 : 1;
        for (size_t i = 0; i < glyphs.size(); ++i) {
            Put16(image, glyphs[i].code);
            Put32(image, offsets[i]);
        }
        image.insert(image.end(), data.begin(), data.end());
        return image;
    }
};

// A glyph of one stroke from (0,0) to (ink,units).
inline TestGlyph LineGlyph(uint16_t code, uint16_t ink, uint16_t advance, int16_t top = 1000) {
    TestGlyph g;
    g.code = code;
    g.ink = ink;
    g.advance = advance;
    // The upper end is top, whose default fits the default units of 1000; a font with other units
    // must pass it.
    g.contours = {{{0, 0}, {static_cast<int16_t>(ink), top}}};
    return g;
}
