// The terrain model's picture in a CAD window (GDI). DrawTin is what the
// window's paint and the paint primitive of the API call; the parts are
// there for them and for tests.
#pragma once

#include <cstdint>

#include "core/types.h"

struct CGeRect;
class CTinModel;
class CTinTileSet;
class CWvDib;
class DrWindow;
struct DrPaintContext;

// Visible points and triangles of the last drawing.
struct TinDrawCounts {
    int64_t points = 0;
    int64_t triangles = 0;
};
const TinDrawCounts& LastTinDrawCounts();

// Fill tiles when given (null: none), triangles, grid, isolines, points,
// boundary or the step state, as the model's switches choose.
void DrawTin(const DrPaintContext& pc, os::HDC dc, DrWindow& window, CTinModel& model, const CTinTileSet* tiles);
void DrawTinTriangles(os::HDC dc, DrWindow& window, CTinModel& model);
void DrawTinIsolines(os::HDC dc, DrWindow& window, CTinModel& model);
void DrawTinPoints(os::HDC dc, DrWindow& window, CTinModel& model);
void DrawTinBoundary(os::HDC dc, DrWindow& window, CTinModel& model);
void DrawTinStepTriangles(os::HDC dc, DrWindow& window, CTinModel& model);
void DrawTinFronts(os::HDC dc, DrWindow& window, CTinModel& model);
// One fill tile into its world rectangle; its frame (shrunk by half a
// pixel of the tile set) while frames are on.
void DrawTinTile(const DrPaintContext& pc, os::HDC dc, const CWvDib& tile, const CGeRect& world, bool frames,
                 DrWindow& window, double pixelSize);
