// Text banners: short texts, TeX formulas among them, rendered through the
// plotting layer (platform/plot) into 32-bit bitmaps that windows show as
// pictures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/types.h"

// One coloured text of a banner.
struct BannerItem {
    std::string text;          // TeX mark-up allowed
    std::uint32_t colour = 0;  // 0x00BBGGRR
    double textHeight = 0;     // plot units, truncated toward zero when used
    double x = 0;              // plot position, truncated toward zero
    double y = 0;
};

// The texts a banner draws in place of its single text.
struct BannerItemList {
    std::int32_t count = 0;         // items drawn, from the front of `items`
    std::uint32_t background = 0;   // page colour 0x00BBGGRR (top byte ignored)
    std::vector<BannerItem> items;  // at least `count` of them are meant to be there
};

// The banner's SVG buffer, the size given to the plotting layer as well.
inline constexpr std::size_t kBannerSvgBytes = 2048000;

// The list when `items` is not null (the text is then not used), else the
// text as RenderTextBannerBitmap draws it. Null when the SVG could not be
// rasterised. The caller deletes the bitmap.
os::HBITMAP RenderBannerBitmap(std::string text, const BannerItemList* items);
os::HBITMAP RenderTextBannerBitmap(std::string text);

// The rasteriser the banners use (RasterizeSvg unless a test replaces it).
using BannerRasterizer = std::uint8_t* (*)(char* svg, int* width, int* height, float scale);
BannerRasterizer& BannerRasterizerHook();
