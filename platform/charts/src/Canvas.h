// The drawing stage under every chart: 32-bit pixels (0xAARRGGBB, alpha 255
// opaque, top row first) filled and stroked through AGG's anti-aliasing
// rasterizer, with the chart's colour table resolving special colours.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <agg_rasterizer_scanline_aa.h>
#include <agg_scanline_u.h>

#include "charts/Chart.h"

namespace charts {

// Colours made by a chart: dash, gradient, pattern and metal colours, kept as
// 0xFFFE0000 + index.
class ColorTable {
public:
    enum class Kind { Dash, Gradient, Pattern, Metal };
    struct Entry {
        Kind kind = Kind::Dash;
        Color base = 0;
        std::uint32_t dash = 0;
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        Color c1 = 0;
        bool periodic = false;
        int pw = 0, ph = 0;
        std::vector<std::uint32_t> pixels;  // pattern, 0xAARRGGBB as drawn (alpha 255 opaque)
    };
    static constexpr Color kMadeBase = 0xFFFE0000;
    static constexpr std::size_t kMaxEntries = 0x8000;
    Color add(Entry e);
    // A dash colour: the plain colour drawn with the pattern's bytes (from the
    // lowest: on, off, on, off pixels).
    Color dash(Color color, std::uint32_t pattern);
    const Entry* find(Color c) const;
    // The plain colour a special value stands for, `fallback` for DefaultColor.
    Color resolve(Color c, Color fallback) const;
    // An automatic data colour by index.
    static Color dataColor(int index);

private:
    std::vector<Entry> entries_;
};

// 0xAARRGGBB of the library (alpha counts transparency) to drawn pixels.
inline std::uint32_t ToPixel(Color c) {
    const std::uint32_t a = 255u - (c >> 24);
    return (a << 24) | (c & 0xFFFFFF);
}

// A decoded picture (stb_image), 0xAARRGGBB pixels with alpha 255 opaque.
struct Image {
    int w = 0, h = 0;
    std::vector<std::uint32_t> px;
};
// The picture at that path ('\' and '/' both accepted); empty when it cannot
// be read. Decoded pictures are kept for the life of the process.
const Image& LoadImage(const std::string& path);

class Canvas {
public:
    Canvas(int w, int h, const ColorTable* colors);
    int width() const { return w_; }
    int height() const { return h_; }
    std::vector<std::uint32_t>& pixels() { return px_; }
    const ColorTable* colors() const { return colors_; }

    void setClip(int x0, int y0, int x1, int y1);
    void resetClip();

    // Fills a polygon; fill may be a gradient, pattern or metal colour.
    void fillPolygon(const std::vector<PointD>& pts, Color fill);
    // Strokes a polyline; a dash colour strokes dashed.
    void strokePolyline(const std::vector<PointD>& pts, bool closed, Color color, double width);
    void fillRect(double x0, double y0, double x1, double y1, Color fill);
    void strokeRect(double x0, double y0, double x1, double y1, Color color, double width = 1);
    // A box with rounded corners (radius 0 is square), fill, edge and a raised
    // border of `raised` pixels.
    void box(double x0, double y0, double x1, double y1, Color fill, Color edge, int raised, int radius);
    void ellipse(double cx, double cy, double rx, double ry, Color edge, Color fill, double lineWidth = 1);
    void line(double x1, double y1, double x2, double y2, Color color, double width = 1);
    void image(const Image& img, int x, int y);
    void tile(const Image& img);
    // The canvas' one rasterizer, emptied: callers add a path and fill it.
    // (A rasterizer allocates its cell blocks once; one per shape was the
    // slowest part of drawing a chart.)
    agg::rasterizer_scanline_aa<>& rasterizer();
    // Renders what the rasterizer holds in the colour (solid or made).
    void fill(Color color);

private:
    int w_, h_;
    std::vector<std::uint32_t> px_;
    const ColorTable* colors_;
    int cx0_ = 0, cy0_ = 0, cx1_, cy1_;
    agg::rasterizer_scanline_aa<> ras_;
    agg::scanline_u8 sl_;
    friend struct CanvasAccess;
};

// Symbols of data sets (code as DataSet::setDataSymbol takes it).
void DrawSymbol(Canvas& canvas, int code, double cx, double cy, int size, Color fill, Color edge, int lineWidth);

}  // namespace charts
