// DrCanvas: the last stage of every picture. Painters above it work in
// device pixels (int32) and COLORREF and hand it pen polylines, filled
// paths of several contours (even-odd, with alpha and an outline), pixels,
// text and images; a writer puts them on the picture's one 32-bit surface.
// DrDcCanvas is the raster writer over an os::Dc with the device's pixel
// rules; the anti-aliased and SVG writers implement the same interface.
#pragma once

#include <cstdint>

#include "core/types.h"

class CWvDib;

class DrCanvas {
public:
    virtual ~DrCanvas() = default;
    // The pen of the following polylines and outlines: width in pixels, a
    // PS_ style.
    virtual void SetPen(os::COLORREF color, int width, int style) = 0;
    virtual void Polyline(const os::Point* points, int count) = 0;
    // contours[k] points each, one after the other in points; filled
    // even-odd with fill at alpha (255 opaque), then outlined with the pen
    // when outline is set.
    virtual void FillPath(const os::Point* points, const int* contours, int contourCount, os::COLORREF fill,
                          int alpha, bool outline) = 0;
    virtual void SetPixel(int x, int y, os::COLORREF color) = 0;
    // Text of count units (-1: to its terminator) at a reference point placed
    // by TA_ flags, in the given font.
    virtual void Text(int x, int y, const char16_t* text, int count, os::UINT align, os::HFONT font,
                      os::COLORREF color) = 0;
    // The picture over the pixel rectangle whose lower-left corner is (x, y).
    virtual void Image(const CWvDib& dib, int x, int y, int width, int height) = 0;
};

class DrDcCanvas : public DrCanvas {
public:
    explicit DrDcCanvas(os::HDC dc);
    ~DrDcCanvas() override;
    DrDcCanvas(const DrDcCanvas&) = delete;
    DrDcCanvas& operator=(const DrDcCanvas&) = delete;

    void SetPen(os::COLORREF color, int width, int style) override;
    void Polyline(const os::Point* points, int count) override;
    void FillPath(const os::Point* points, const int* contours, int contourCount, os::COLORREF fill, int alpha,
                  bool outline) override;
    void SetPixel(int x, int y, os::COLORREF color) override;
    void Text(int x, int y, const char16_t* text, int count, os::UINT align, os::HFONT font,
              os::COLORREF color) override;
    void Image(const CWvDib& dib, int x, int y, int width, int height) override;

private:
    os::HDC m_dc;
    os::HPEN m_pen = nullptr;
    os::HPEN m_oldPen = nullptr;
};
