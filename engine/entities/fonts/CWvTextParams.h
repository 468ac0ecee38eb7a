// CWvTextParams: where and how one glyph is placed: base point, height,
// width factor, rotation, slant, mirroring, character spacing and an extra
// rotation and shift used for display-buffer output.
#pragma once

#include <cstdint>

#include "geometry/CGePoint.h"

struct CWvTextParams {
    double baseX = 0.0;
    double baseY = 0.0;
    double height = 1.0;
    double widthFactor = 1.0;
    double rotation = 0.0;     // radians, about the base point
    double obliquing = 0.0;    // radians
    uint8_t upsideDown = 0;
    uint8_t backward = 0;
    double charSpacing = 0.0;  // extra advance per character, in heights
    uint8_t extraTransform = 0;
    double centreX = 0.0;
    double centreY = 0.0;
    double angle = 0.0;
    double dx = 0.0;
    double dy = 0.0;
};

// The target of CWvFont::AddTextToDispBuffer: a display-buffer item's point
// array and part arrays with their capacities and counts. Parts that would not
// fit are not written.
struct CWvDispTarget {
    CGePoint* points = nullptr;
    int32_t pointCapacity = 0;
    int32_t pointCount = 0;
    int32_t* partSizes = nullptr;
    uint8_t* partKinds = nullptr;
    int32_t partCapacity = 0;
    int32_t partCount = 0;
};

// Display-buffer capacities: one item, and the buffer's main arrays.
constexpr int32_t kDispItemPoints = 2000;
constexpr int32_t kDispItemParts = 100;
constexpr int32_t kDispMainPoints = 64000;
constexpr int32_t kDispMainParts = 30000;

// Quality level 0-7 for a text of the given on-screen height in pixels;
// minimum is the smallest height drawn as more than its ink box.
int TextQualityForPixels(int pixels, int minimum);
