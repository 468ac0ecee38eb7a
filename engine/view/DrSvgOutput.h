// The SVG back-end of the painters: while the engine's SVG output switch is
// on, lines, paths, marks, texts and pictures become elements of the
// engine's SVG document instead of being drawn. Pixel points are written as
// (x - x offset, y reference - y), which the document's bottom-left layout
// turns back into picture rows. Every element has stroke width 0.5.
#pragma once

#include <cstdint>

#include "core/types.h"

class CWvDib;

struct DrSvgState {
    bool on = false;
    double xOffset = 0.0;
    double yReference = 0.0;
};

// The engine-wide state (GUI thread only).
DrSvgState& SvgState();

// A polyline element in the colour, fill none.
bool SvgAddPolyline(const os::Point* points, int count, os::COLORREF color);
// A one-contour path element (closed, even-odd) with the stroke and fill
// colours; no points write an empty d attribute.
bool SvgAddPath(const os::Point* points, int count, os::COLORREF stroke, os::COLORREF fill);
// Several contours (contours[k] points each) as one path element.
bool SvgAddMultiPath(const os::Point* points, const int* contours, int contourCount, os::COLORREF stroke,
                     os::COLORREF fill);
// A text element at a pixel point: font family, size in pixels, fill colour,
// rotation in degrees counter-clockwise and the TA_ alignment flags.
bool SvgAddText(int x, int y, const char16_t* text, int count, const char16_t* family, double sizePx,
                os::COLORREF color, double degrees, os::UINT align);
// An image element over the pixel rectangle whose top-left corner is
// (x, y), carrying the picture as PNG data.
bool SvgAddImage(const CWvDib& dib, int x, int y, int width, int height);
