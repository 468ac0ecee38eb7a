// What the chart tests share: reading pixels of a chart's BMP image and
// saving pictures for people to look at.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "charts/Chart.h"

namespace charts::testing {

inline std::uint32_t Read32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
           std::uint32_t(b[at + 3]) << 24;
}

// The pixel (x, y) of a 24-bit bottom-up BMP image as 0xRRGGBB.
inline std::uint32_t BmpPixel(const std::vector<std::uint8_t>& bmp, int x, int y) {
    const std::uint32_t off = Read32(bmp, 10), w = Read32(bmp, 18), h = Read32(bmp, 22);
    const std::uint32_t stride = (w * 3 + 3) & ~3u;
    const std::uint8_t* p = bmp.data() + off + std::size_t(h - 1 - std::uint32_t(y)) * stride + std::size_t(x) * 3;
    return std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
}

// Saves the chart's picture as NAME.png in the tests' output folder.
void SavePicture(BaseChart& chart, const std::string& name);
// Saves 0xRRGGBB pixels, top row first, as NAME.png there.
void SavePixels(const std::vector<std::uint32_t>& px, int w, int h, const std::string& name);

}  // namespace charts::testing
