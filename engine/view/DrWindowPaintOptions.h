// The paint options of a CAD window: how its pictures are made (the render
// mode and its switches, the image and raster switches), its colours, the
// cursor's cross-hair, the pixel widths of entity weights and the line-type
// view limits, the block paint's switches, the grid transform shown and the
// SVG settings. The window holds one (DrWindow::PaintOptions()); hosts set it
// through the window properties and functions, the painters read it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/types.h"

class DrGridTrans;

// What an SVG picture of the window is written with: the file (none, or
// "Do_Not_Save", or a name of 5 characters or fewer writes none), the
// picture size, the scale of the numbers and the pixel origin.
struct DrSvgSettings {
    std::string fileName;
    double width = 0.0;
    double height = 0.0;
    double scale = 1.0;
    double xOffset = 0.0;
    // The export's first corner as it was asked for (kept, not applied:
    // the picture's pixels already start at the rectangle's left edge).
    double xOrigin = 0.0;
    double yOrigin = 0.0;
};

struct DrWindowPaintOptions {
    // Render mode: 0 GDI, 10 anti-aliased, 100 the host's pixels.
    int32_t renderMode = 0;
    bool svgRequest = false;    // block paints also write the SVG picture
    bool renderOption = false;  // anti-aliased polylines filled green, outlined red
    // Pictures: resampled (with the mode, parameter and stretch mode), and
    // drawn through the raster surface (set while the block holds alpha fills).
    bool dibResample = false;
    int32_t dibResampleModes[3] = {1, 1, 2};
    bool rasterImageDib = false;
    // Colours.
    os::COLORREF backgroundColor = 0x646464;
    os::COLORREF cursorColor = 0xDB9834;
    os::COLORREF foregroundColor = 0x227EE6;
    os::COLORREF paperColor = 0xFFFFFF;
    os::COLORREF paperBorderColor = 0xFFFFFF;
    os::COLORREF textBackColor = 0xC8FFFF;  // the text box beside the cursor
    os::COLORREF textBorderColor = 0;
    os::COLORREF textColor = 0;
    // The cursor: the system cursor shown, the cross-hair and its size.
    bool systemCursor = true;
    bool crosshair = true;
    int32_t crosshairSize = 100;
    // Pixel widths of line weights: mode 0 one pixel, 1 the weight at the
    // view's pixel size, 2 the weight over penWidthUnit millimetres a pixel.
    double penWidthUnit = 0.2;
    int32_t penWidthMode = 2;
    // Line-type patterns are drawn while one repeat is this many pixels long.
    int32_t ltViewMin = 10;
    int32_t ltViewMax = 3000;
    // What the block paint shows besides the entities: hidden entities, the
    // base point, the block-edit frame, the paper, switch 359, line jumps.
    bool showHidden = false;
    bool showBasePoint = true;
    bool showEditFrame = true;
    bool showPaper = true;
    bool switch359 = false;
    bool showJumps = false;
    // The grid transform shown (drGridSetView): display kind 2 shows its
    // destination nodes.
    const DrGridTrans* gridView = nullptr;
    int32_t gridViewKind = 0;
    os::COLORREF gridViewColor = 0xFFFFFF;
    os::COLORREF gridLabelColor = 0xFFFFFF;
    DrSvgSettings svg;

    void SetDibResampling(bool on, int32_t mode, int32_t parameter, int32_t stretch) {
        dibResample = on;
        dibResampleModes[0] = mode;
        dibResampleModes[1] = parameter;
        dibResampleModes[2] = stretch;
    }
    // Block paints also write the SVG picture, with these settings.
    void RequestSvg(const DrSvgSettings& settings) {
        svgRequest = true;
        svg = settings;
    }
    void ToggleJumps() { showJumps = !showJumps; }
    // The grid transform shown (null: none) and how; kind 0 without one.
    void ShowGridView(const DrGridTrans* grid, int32_t kind) {
        gridView = grid;
        gridViewKind = grid ? kind : 0;
    }
    // The line-type view limits, also the engine-wide ones: the lower at
    // least 1 and under half the upper; false, nothing changed, otherwise.
    bool SetLtViewMin(int32_t value);
    bool SetLtViewMax(int32_t value);
    // "%d - %d" of the limits; ParseLtView takes two digit groups.
    void FormatLtView(char16_t* out, size_t capacity) const;
    bool ParseLtView(const char16_t* text);
};
