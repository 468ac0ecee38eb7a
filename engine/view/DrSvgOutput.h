// The SVG back-end of the painters: while the engine's SVG output switch is
// on, lines, paths, marks, texts and pictures become elements of the
// engine's SVG document instead of being drawn. Pixel points are written as
// (x - x offset, y reference - y), which the document's bottom-left layout
// turns back into picture rows. A line is as wide as the pen that draws it
// in the raster picture; hairlines (pens of 0 or 1 pixel) and the outlines
// of filled paths have stroke width 0.5.
#pragma once

#include <cstdint>
#include <memory>

#include "core/types.h"

class CWvDib;
namespace os {
class DcRecorder;
}

struct DrSvgState {
    bool on = false;
    double xOffset = 0.0;
    double yReference = 0.0;
};

// The engine-wide state (GUI thread only).
DrSvgState& SvgState();

// The stroke width of a pen penWidth pixels wide.
double SvgStrokeWidth(int penWidth);

// A polyline element in the colour, fill none, as wide as the pen; a thin
// pen of a dashed style writes its dashes.
bool SvgAddPolyline(const os::Point* points, int count, os::COLORREF color, int penWidth = 1,
                    int penStyle = 0 /* PS_SOLID */);
// A one-contour path element (closed, even-odd) with the stroke and fill
// colours; no points write an empty d attribute.
bool SvgAddPath(const os::Point* points, int count, os::COLORREF stroke, os::COLORREF fill);
// Several contours (contours[k] points each) as one path element; a
// negative stroke width writes the fill alone.
bool SvgAddMultiPath(const os::Point* points, const int* contours, int contourCount, os::COLORREF stroke,
                     os::COLORREF fill, double strokeWidth = 0.5);
// The font of a text element: family, em size in pixels, weight (700 and
// above is bold), italic.
struct DrSvgFont {
    const char16_t* family = nullptr;
    double sizePx = 12.0;
    int weight = 400;
    bool italic = false;
};

// A text element whose baseline starts at a pixel point: its font, fill
// colour, rotation in degrees counter-clockwise and the TA_ alignment flags
// (the horizontal ones).
bool SvgAddText(double x, double y, const char16_t* text, int count, const DrSvgFont& font, os::COLORREF color,
                double degrees, os::UINT align);
// The picture's background: a rectangle over the whole document.
bool SvgAddBackground(os::COLORREF color);
// An image element over the pixel rectangle whose top-left corner is
// (x, y), carrying the picture as PNG data.
bool SvgAddImage(const CWvDib& dib, int x, int y, int width, int height);

// A recorder that writes every drawing call made on a DC as elements, as
// the raster picture shows it: lines and arcs as polylines as wide as the
// pen, filled paths, polygons and rectangles with their solid brush, texts
// at their baseline with the font's em size; then passes the call on to
// next (may be null).
std::unique_ptr<os::DcRecorder> MakeSvgCallWriter(os::DcRecorder* next);
