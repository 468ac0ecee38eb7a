// CBitmapEx: the 32-bit working bitmap of the bilinear drawing routine. It
// takes a BMP image in memory, holds one 0x00RRGGBB word per pixel (rows
// bottom-up) and scales itself with a fixed-point (8.8) bilinear filter.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "entities/raster/DibFormat.h"

namespace os {
struct Bitmap;
}  // namespace os

class CBitmapEx {
public:
    CBitmapEx() = default;
    virtual ~CBitmapEx() = default;

    // Replaces the bitmap by the BMP file image of length bytes converted to
    // 32 bits; nothing for a null image. 8, 16, 24 and 32 bits give pixels;
    // an image shorter than its header promises gives none.
    void LoadBmpMemory(const void* image, size_t length);
    // Replaces the bitmap by a device bitmap's pixels in 32 bits, rows
    // bottom-up; no pixels for a bitmap of 8 bits or fewer per pixel,
    // nothing at all for a null handle.
    void LoadHBitmap(os::Bitmap* bitmap);
    // Replaces the pixels by the picture scaled to max(w, 1) x max(h, 1);
    // false (nothing changed) without pixels. Positions are computed in 64
    // bits, so large pictures do not overflow them.
    bool ScaleBilinear(int32_t newWidth, int32_t newHeight);

    bool HasPixels() const { return !m_pixels.empty(); }
    int32_t GetWidth() const { return m_info.width; }
    int32_t GetHeight() const { return m_info.height; }
    uint32_t GetPixel(int32_t x, int32_t y) const { return m_pixels[size_t(y) * size_t(m_info.width) + size_t(x)]; }
    const uint32_t* GetBits() const { return m_pixels.empty() ? nullptr : m_pixels.data(); }

    uint16_t m_fileType = 0;
    uint32_t m_fileSize = 0;
    uint32_t m_pixelOffset = 0;
    DibInfoHeader m_info;
    int32_t m_paletteCount = 0;
    DibRgbQuad m_palette[kDibPaletteSize];
    uint32_t m_pitch = 0;
    uint32_t m_bytesPerPixel = 0;
    uint32_t m_imageSize = 0;
    std::vector<uint32_t> m_pixels;
    int32_t m_resampleMode = 0;

private:
    void ConvertTo32(const uint8_t* source);
};
