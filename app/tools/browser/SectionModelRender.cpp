// SectionModel: expanding the outline's rounded corners into arc points, and
// stroking the expanded contours with AGG straight into the pixels of a DIB
// section, the picture of a family icon.
#include <agg_conv_stroke.h>
#include <agg_gamma_functions.h>
#include <agg_path_storage.h>
#include <agg_pixfmt_rgba.h>
#include <agg_rasterizer_scanline_aa.h>
#include <agg_renderer_base.h>
#include <agg_renderer_scanline.h>
#include <agg_rendering_buffer.h>
#include <agg_scanline_u.h>

#include <array>
#include <cmath>

#include "gdi/gdi.h"
#include "tools/browser/SectionModel.h"

void SectionModel::ExpandOutline() {
    const auto contours = static_cast<std::size_t>(std::max(contourCount, 0));
    expandedCounts.assign(contours, 0);
    expandedX.assign(contours, {});
    expandedY.assign(contours, {});
    std::array<float, kMaxExpandedPoints> workX, workY;
    const float degree = static_cast<float>(pi / 180);
    for (std::size_t c = 0; c < contours; ++c) {
        int n = 0;
        // Appends a point while the work area has room; later points are dropped.
        const auto append = [&](float x, float y) {
            if (n == kMaxExpandedPoints) return;
            workX[static_cast<std::size_t>(n)] = x;
            workY[static_cast<std::size_t>(n)] = y;
            ++n;
        };
        const std::size_t points = std::min(
            {static_cast<std::size_t>(std::max(contourPointCounts[c], 0)), contourX[c].size(), contourY[c].size()});
        for (std::size_t i = 0; i < points; ++i) {
            const float px = contourX[c][i], py = contourY[c][i];
            if (!hasCornerArcs || i >= contourCorners[c].size() || contourCorners[c][i].radius == 0) {
                append(px, py);
                continue;
            }
            const CornerArc& arc = contourCorners[c][i];
            const float r = arc.radius;
            if (r < 0 || arc.turnAngle == 0) continue;
            const float t = std::fabs(arc.turnAngle);
            // Bounded so that the conversions stay defined; the work area takes at
            // most kMaxExpandedPoints anyway.
            const int steps = static_cast<int>(std::clamp(arc.steps, 0.0f, float{kMaxExpandedPoints + 1}));
            const int q = static_cast<int>(std::clamp(arc.quadrant, -1.0f, 5.0f));
            if (steps <= 0 || q < 1 || q > 4) continue;
            const float v = t / static_cast<float>(steps);
            const double b = r / std::tan(((90 - t) + 90) * (pi / 2) / 180);
            const bool ascending = (arc.turnAngle > 0) == (q == 1 || q == 3);
            const float sx = q == 1 || q == 4 ? -1.0f : 1.0f;
            const float sy = q == 1 || q == 2 ? -1.0f : 1.0f;
            for (int k = 1; k < steps && n < kMaxExpandedPoints; ++k) {
                const float phi =
                    ascending ? static_cast<float>(k) * v * degree : t * degree - static_cast<float>(k) * v * degree;
                append(static_cast<float>(px + sx * r * (1 - std::cos(double{phi}))),
                       static_cast<float>(py + sy * (b - r * std::sin(double{phi}))));
            }
        }
        expandedCounts[c] = n;
        expandedX[c].assign(workX.begin(), workX.begin() + n);
        expandedY[c].assign(workY.begin(), workY.begin() + n);
    }
}

os::HBITMAP SectionModel::RenderOutlineBitmap() {
    // The bitmap is the icon box the outline was fitted into (68 x 68), rows
    // bottom-up: a box without a positive size gives none.
    if (iconWidth <= 0 || iconHeight <= 0) return nullptr;
    os::BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(os::BITMAPINFOHEADER);
    info.bmiHeader.biWidth = iconWidth;
    info.bmiHeader.biHeight = iconHeight;  // bottom-up
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = os::BI_RGB;
    const os::HDC screen = os::GetDC(nullptr);
    const os::HDC memory = os::CreateCompatibleDC(screen);
    void* bits = nullptr;
    const os::HBITMAP bitmap = os::CreateDIBSection(memory, &info, os::DIB_RGB_COLORS, &bits, nullptr, 0);
    if (memory) os::DeleteDC(memory);
    if (screen) os::ReleaseDC(nullptr, screen);
    if (!bitmap || !bits) {
        if (bitmap) os::DeleteObject(bitmap);
        return nullptr;
    }

    // Row 0 of the drawing is the first row in memory, the bitmap's bottom row:
    // the drawing's y axis points up on the icon.
    const auto width = static_cast<unsigned>(iconWidth), height = static_cast<unsigned>(iconHeight);
    agg::rendering_buffer buffer(static_cast<agg::int8u*>(bits), width, height, iconWidth * 4);
    agg::pixfmt_bgra32 pixels(buffer);
    agg::renderer_base<agg::pixfmt_bgra32> base(pixels);
    base.clear(agg::rgba8(240, 255, 255, 255));

    // Clipping in double precision keeps far-away points from overflowing the
    // rasterizer's integer cells.
    agg::rasterizer_scanline_aa<agg::rasterizer_sl_clip_dbl> rasterizer;
    rasterizer.clip_box(0, 0, iconWidth, iconHeight);
    rasterizer.gamma(agg::gamma_power(1.4));
    agg::scanline_u8 scanline;
    const agg::rgba8 line(255, 20, 147, 255);
    for (std::size_t c = 0; c < expandedCounts.size(); ++c) {
        const std::size_t n = std::min(
            {static_cast<std::size_t>(std::max(expandedCounts[c], 0)), expandedX[c].size(), expandedY[c].size()});
        bool finite = n > 0;
        for (std::size_t i = 0; i < n; ++i)
            finite = finite && std::isfinite(expandedX[c][i]) && std::isfinite(expandedY[c][i]);
        if (!finite) continue;
        agg::path_storage path;
        path.move_to(expandedX[c][0], expandedY[c][0]);
        for (std::size_t i = 1; i < n; ++i) path.line_to(expandedX[c][i], expandedY[c][i]);
        path.close_polygon();
        agg::conv_stroke<agg::path_storage> stroke(path);
        stroke.width(1.0);
        stroke.line_join(agg::round_join);
        stroke.line_cap(agg::round_cap);
        rasterizer.reset();
        rasterizer.add_path(stroke);
        agg::render_scanlines_aa_solid(rasterizer, scanline, base, line);
    }
    return bitmap;
}
