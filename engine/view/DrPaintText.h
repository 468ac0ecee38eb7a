// The one text painter of the host's paint texts and the watermark: stroke
// and TrueType glyphs laid out with the paint text settings (DrViewOptions),
// plain, fitted between two points, along a circle and as a barcode caption.
// Glyphs are culled one by one against the visible rectangle and drawn at a
// detail level that follows their size in pixels: below 9 pixels each glyph
// is a box, above it its contours; filled glyphs go through the window's
// multipolygon painter, the rest through its polyline-set painter.
#pragma once

#include <cstdint>

#include "core/types.h"
#include "geometry/CGePoint.h"

class CWvFont;
class CWvGlyph;
class CWvList;
class DrWindow;
struct CWvTextParams;
struct DrPaintContext;
struct DrPaintTextSettings;

// Appends one glyph's outlines to items (CItemPline): at level 0 its box,
// closed, at higher levels its contours at that curve resolution.
void LayoutPaintGlyph(const CWvGlyph& glyph, const CWvTextParams& params, int level, CWvList& items);

// The settings as glyph layout parameters at (x, y).
CWvTextParams PaintTextParams(const DrPaintTextSettings& settings, double x, double y);

// Detail level 0-7 of a text height in drawing units in the window: by its
// pixels (the pixel size three times coarser while the window is dragged and
// the context's options coarsen texts); 0 for a window without a pixel size.
int PaintTextLevel(const DrWindow& window, const DrPaintContext& pc, double height);

// The window's paint font, else the first engine font (null when none is loaded).
CWvFont* PaintFontOf(const DrWindow& window);
// The DC text alignment of a placement: 1-2 bottom centre and right, 3-5
// baseline left to right, 6-8 top left to right, any other bottom left.
uint32_t PlacementTextAlign(int32_t placement);
// Takes a font out of every live window (it is being closed).
void ForgetPaintFont(const CWvFont* font);

// The extent of a text laid out with the settings at angle 0 from the origin:
// the largest x and y of its glyph points (0 without visible glyphs).
void MeasurePaintText(CWvFont& font, const DrPaintTextSettings& settings, const char16_t* text, double& width,
                      double& height);

// The texts are drawn with the paint text settings of the context's options.
// A text at (x, y), moved by the alignment code.
void PaintText(DrWindow& window, const DrPaintContext& pc, os::HDC dc, double x, double y, const char16_t* text);
// A text fitted between two points: mode 11 scales the height, 12 the width
// factor, for this one drawing; false (nothing drawn) for another mode,
// coinciding points or a text without extent.
bool PaintTextFitted(DrWindow& window, const DrPaintContext& pc, os::HDC dc, double x1, double y1, double x2, double y2,
                     int32_t mode, const char16_t* text);
// A text along a circle (outside: clockwise over the circle, glyph tops
// outwards; else counter-clockwise inside it). False, nothing drawn, for a
// working radius of 0 or less.
bool PaintArcText(DrWindow& window, const DrPaintContext& pc, os::HDC dc, const char16_t* text, double cx, double cy,
                  double radius, double angle, bool outside, double height, double widthFactor, int32_t align);

// Where the caption of the last barcode goes: its type and five points on its
// base line (EAN 13 and EAN 8: the leading digit's anchor and the spans of
// the two digit groups; others: the caption line's start and end).
struct DrCaptionAnchors {
    int32_t type = 0;
    CGePoint points[5];
};
constexpr int32_t kCaptionEan13 = 7;
constexpr int32_t kCaptionEan8 = 9;
// The caption below the barcode's base line (direction angle), its glyph tops
// gap x height from it; false for a height of 0 or less or align outside 0-2.
bool PaintBarcodeText(DrWindow& window, const DrPaintContext& pc, os::HDC dc, double gap, double height, int32_t align,
                      const char16_t* text, const DrCaptionAnchors& anchors, double angle);

// The watermark's text: alignment 4, the given height, the other settings
// reset, in a temporary copy of the engine font "complex" (or the first one);
// the window has no paint font afterwards. The engine's paint text settings
// are left so (hosts set them again in each paint pass).
void PaintWatermarkText(DrWindow& window, const DrPaintContext& pc, os::HDC dc, double x, double y, double height,
                        const char16_t* text);
