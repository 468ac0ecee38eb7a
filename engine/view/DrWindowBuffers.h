// The pictures a CAD window keeps: the two back buffers of render mode 0 (the
// second, where the cursor overlays are drawn over a copy of the first, made
// at the first overlay), the 32-bit picture of render modes 10 and 100 (the
// host's pixels too; made while the window is in one of those modes), the bitmap of a raster print, the raster surface
// of one paint, the host's display buffer of the external-picture mode, the background image and what the first back
// buffer's picture was painted for (DrKeptPicture). A value held by the window (DrWindow::Buffers()).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/types.h"
#include "gdi/gdi.h"
#include "view/DrWindowView.h"

class CWvDib;

// What the back buffer's picture was painted for, so that a pan by whole
// pixels moves it and paints only the strips that came into view
// (view/DrWindowPan.h); and what a paint in progress drew that a moved copy
// could not keep exact.
struct DrKeptPicture {
    // The picture is a whole GDI-mode paint of this view.
    bool valid = false;
    double scale = 0.0, left = 0.0, top = 0.0;
    int32_t width = 0, height = 0;
    const void* block = nullptr;
    bool panning = false;
    // The drawing area's invalidation count the picture answers for: the
    // count after its paint, moved on by the pans since.
    uint64_t invalidations = 0;
    // The widest entity pen of the picture, in pixels.
    int32_t widestPen = 1;
    // Something of the picture is drawn in the panning form (a text as its
    // frame, a curve coarser, a pen thinner): it is no picture of the view
    // once the pan has ended.
    bool panForm = false;
    // The pans in progress (DrPanScope), the count before the outermost and
    // whether something besides the pan asked for a paint meanwhile.
    int32_t panDepth = 0;
    uint64_t panStart = 0;
    bool panSpoiled = false;
    // The paint in progress: its widest entity pen, whether it drew what a
    // moved copy would not keep exact (the host's paint events, a command's
    // overlay: places of the window rather than of the drawing; pictures of
    // raster images, which are cut to the window) and whether navigation
    // input cut its entity pass short.
    int32_t paintWidestPen = 1;
    bool paintNotMovable = false;
    bool paintCut = false;
    bool paintPanForm = false;
    // While a strip is painted: the culling rectangle (drawing units) the
    // paint context is limited to.
    bool stripCull = false;
    double cullXmin = 0.0, cullYmin = 0.0, cullXmax = 0.0, cullYmax = 0.0;

    void StartPaint() {
        paintWidestPen = 1;
        paintNotMovable = false;
        paintCut = false;
        paintPanForm = false;
    }
    void NotePen(int32_t width) {
        if (width > paintWidestPen) paintWidestPen = width;
    }
};

struct DrWindowBuffers {
    os::HBITMAP back = nullptr;
    os::HBITMAP back2 = nullptr;
    // What a GDI-mode paint that may give way to navigation input paints
    // into: it takes the back buffer's place once whole, so that a paint cut
    // short never shows (made for such paints, freed by the next paint that
    // cannot give way).
    os::HBITMAP next = nullptr;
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
    DrKeptPicture kept;

    // The host's picture, width x height pixels of 4 bytes, rows in the
    // order given.
    uint8_t* SetHostPixels(int32_t width, int32_t height) {
        hostPixels.resize(size_t(width) * 4 * size_t(height));
        hostPixelsWidth = width;
        hostPixelsHeight = height;
        return hostPixels.data();
    }
};
