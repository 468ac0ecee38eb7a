// DrWindowDraw: the draw primitives a CAD window offers its painters, its
// commands and the host: point marks, pictures with their frames and
// placeholders, multipolygons with path and alpha fills, the grid transform,
// the drawing-order path, the raster surface of a paint and the display
// patterns of linetypes. One belongs to
// each window (DrWindow::Primitives()) and draws in its coordinate space
// with its paint state and options.
#pragma once

#include <cstdint>

#include "core/types.h"

class CGePolyline;
class CWvDib;
class CWvList;
class DrDrawing;
class DrGridTrans;
class DrLtPattern;
class DrWindow;
struct CGePoint;
struct DrPaintContext;

class DrWindowDraw {
public:
    explicit DrWindowDraw(DrWindow& window) : m_w(window) {}
    DrWindowDraw(const DrWindowDraw&) = delete;
    DrWindowDraw& operator=(const DrWindowDraw&) = delete;

    // A point mark sized as the display options say (size 0: their default).
    void DrawPointMark(const DrPaintContext& pc, os::HDC dc, const CGePoint& p, int32_t mode, double size);
    // A point mark whose negative size is in pixels whatever the options say.
    void DrawPixelPointMark(const DrPaintContext& pc, os::HDC dc, const CGePoint& p, int32_t mode, double size);
    void DrawImage(const DrPaintContext& pc, os::HDC dc, const CWvDib* dib, const CGePoint& ins, double width,
                   double height, const CGePolyline* clip, os::HRGN restoreClip);
    void DrawImageByMode(const DrPaintContext& pc, os::HDC dc, const CWvDib* dib, const CGePoint& ins, double width,
                         double height, const CGePolyline* clip, os::HRGN restoreClip);
    // The picture through the anti-aliased renderer (rows in picture order,
    // resampled bilinearly, inside the clip polygon), or as an SVG image
    // while SVG output is on; frames as DrawImage draws them.
    void DrawImageAA(os::HDC dc, const CWvDib* dib, const CGePoint& ins, double width, double height,
                     const CGePolyline* clip = nullptr);
    // The frame of a picture: the clip polygon's outline (with its diagonals
    // when there is no picture and it has four corners), else the rectangle.
    void DrawImageFrame(os::HDC dc, const CWvDib* dib, const CGePoint& ins, double width, double height,
                        const CGePolyline* clip);
    void DrawDibZoomed(const DrPaintContext& pc, os::HDC dc, const CWvDib* dib, const CGePoint& p, double zoom);
    void DrawImagePlaceholder(os::HDC dc, const CGePoint& centre, double width, double height, double angle);
    // A multipolygon: a list of CItemPline items.
    void DrawMpgon(const DrPaintContext& pc, os::HDC dc, const CWvList& mpgon, bool filled, bool border);
    void FillPathAlpha(os::HDC dc, os::HRGN restoreClip, os::COLORREF color, int32_t alpha, bool border);
    void DrawMeshGrid(os::HDC dc, const DrGridTrans& grid, bool destination, os::COLORREF lineColor,
                      os::COLORREF labelColor);
    void DrawJumps(os::HDC dc);
    // The 32-bit raster surface of the drawing area's size the alpha fills
    // blend from, compatible with reference.
    bool CreateRasterDC(os::HDC reference);
    void FreeRasterDC();

    // Frees the previous patterns; with build on makes one per linetype of
    // the drawing (table order) and links each linetype to its own, with
    // build off unlinks them all.
    void BuildLinetypePatterns(DrDrawing* drawing, bool build);
    // Draws a world polyline with the pattern at the linetype scale; a
    // pattern that cannot be walked draws the plain polyline.
    void DrawPatternPolyline(os::HDC dc, DrLtPattern& pattern, double scale, const CGePoint* points, int64_t count,
                             bool closed) const;
    int64_t GetLinetypePatternCount() const;

private:
    DrWindow& m_w;

    void DrawMark(const DrPaintContext& pc, os::HDC dc, const CGePoint& point, int32_t mode, double size, bool pixels);
};
