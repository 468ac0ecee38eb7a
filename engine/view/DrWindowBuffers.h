// The pictures a CAD window keeps: the two back buffers of render mode 0 (the
// second, where the cursor overlays are drawn over a copy of the first, made
// at the first overlay), the 32-bit picture of render modes 10 and 100 (the
// host's pixels too; made while the window is in one of those modes), the bitmap of a raster print, the raster surface
// of one paint, the host's display buffer of the external-picture mode and the background image. A value held by the
// window (DrWindow::Buffers()).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/types.h"
#include "gdi/gdi.h"
#include "view/DrWindowView.h"

class CWvDib;

struct DrWindowBuffers {
    os::HBITMAP back = nullptr;
    os::HBITMAP back2 = nullptr;
    os::BITMAPINFO backInfo{};
    // The picture of render modes 10 and 100 (a bottom-up 32-bit DIB section),
    // which also takes the host's pixels.
    os::HBITMAP aaDib = nullptr;
    uint8_t* aaDibBits = nullptr;
    int32_t aaStride = 0;
    std::unique_ptr<CWvDib> printPicture;  // the bitmap of a raster print
    // The raster surface of one paint.
    os::HDC rasterDC = nullptr;
    os::HBITMAP rasterDib = nullptr;
    os::HBITMAP rasterPrev = nullptr;
    uint8_t* rasterBits = nullptr;
    // The host's display buffer (32-bit BGRA rows, top-down) of the
    // external-picture mode.
    std::vector<uint8_t> hostPixels;
    int32_t hostPixelsWidth = 0;
    int32_t hostPixelsHeight = 0;
    // The background image, its file and whether it is shown.
    bool backImageShown = false;
    std::unique_ptr<CWvDib> backImage;
    char16_t backImagePath[kDrWindowTextCapacity] = {};

    // The host's picture, width x height pixels of 4 bytes, rows in the
    // order given.
    uint8_t* SetHostPixels(int32_t width, int32_t height) {
        hostPixels.resize(size_t(width) * 4 * size_t(height));
        hostPixelsWidth = width;
        hostPixelsHeight = height;
        return hostPixels.data();
    }
};
