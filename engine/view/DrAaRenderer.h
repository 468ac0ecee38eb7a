// DrAaRenderer: the engine's one anti-aliased renderer, a small front over
// AGG's scanline rasterizer. It draws on the 32-bit surface of the picture
// being painted (in that surface's row order) and keeps one current path of
// several contours, filled even-odd and stroked with the current settings.
// No AGG type appears here; painters above it work in pixels and COLORREF.
#pragma once

#include <cstdint>
#include <memory>

#include "core/types.h"

namespace os {
class Surface;
}
class CWvDib;

class DrAaRenderer {
public:
    enum DrawFlag { kFillOnly = 0, kStrokeOnly = 1, kFillAndStroke = 2 };
    static constexpr double kGamma = 1.4;

    DrAaRenderer();
    ~DrAaRenderer();
    DrAaRenderer(const DrAaRenderer&) = delete;
    DrAaRenderer& operator=(const DrAaRenderer&) = delete;

    // The one renderer of the engine.
    static DrAaRenderer& Engine();

    // Draws on the surface from now on (32 bits only; false otherwise);
    // applies the start settings: gamma 1.4, bilinear image filter.
    bool Attach(os::Surface* surface);
    void Detach();
    os::Surface* GetSurface() const { return m_surface; }
    void ClearAll(os::COLORREF color);

    void ResetPath();
    void MoveTo(double x, double y);
    void LineTo(double x, double y);
    void ClosePolygon();
    // The fill colour at alpha (255 opaque).
    void FillColor(os::COLORREF color, int alpha = 255);
    void NoFill();
    void LineColor(os::COLORREF color);
    void LineWidth(double width);
    // Draws the current path (kept for the next draw) by the flag.
    void DrawPath(DrawFlag flag);
    // The picture over the pixel rectangle (left, top)-(right, bottom), rows
    // resampled bilinearly; the picture's first row is its top row. With a
    // clip polygon (pixels) only what lies inside it (even-odd) and inside
    // the rectangle is drawn; one of fewer than three points hides it all.
    void TransformImage(const CWvDib& dib, double left, double top, double right, double bottom,
                        const os::Point* clip = nullptr, int clipCount = 0);

    bool HasFill() const { return m_hasFill; }
    os::COLORREF GetFillColor() const { return m_fill; }
    os::COLORREF GetLineColor() const { return m_line; }
    double GetLineWidth() const { return m_width; }

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    os::Surface* m_surface = nullptr;
    os::COLORREF m_fill = 0;
    int m_fillAlpha = 255;
    os::COLORREF m_line = 0;
    double m_width = 1.0;
    bool m_hasFill = true;
};

// The back-end operations of the painters. AaAddPath: mode 0 starts a new
// path, 10 adds the contour to the path being built, other modes do
// nothing. AaDrawPath: kinds 0-2 set the fill colour, 3 clears it; 1 fills
// and strokes, 2 fills, 3 strokes; 0 and others only set the colours and
// the width.
bool AaAddPath(const os::Point* points, int count, bool close, int mode);
bool AaDrawPath(int kind, os::COLORREF lineColor, os::COLORREF fillColor, double width);
