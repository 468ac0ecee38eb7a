// A render's picture written as a 24-bit BMP file a few rows at a time
// (the file replaces the named one only when every row was written).
#pragma once

#include <cstdint>

#include "entities/raster/CWvDib.h"
#include "view/DrWindowPictures.h"

class DrBmpFileSink final : public DrPictureSink {
public:
    // The file's header gives pixelsPerMetre as its resolution.
    explicit DrBmpFileSink(const char16_t* fileName, int32_t pixelsPerMetre = CWvDib::kCreateResolution)
        : m_fileName(fileName), m_pixelsPerMetre(pixelsPerMetre) {}
    bool Take(os::HDC dc, os::HBITMAP bitmap, int width, int height) override;

private:
    struct Rows {
        os::HDC dc;
        os::HBITMAP bitmap;
        int width, height;
        static bool Copy(void* context, uint32_t first, uint32_t count, uint8_t* out);
    };
    const char16_t* m_fileName;
    int32_t m_pixelsPerMetre;
};
