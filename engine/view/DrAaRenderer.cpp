// The anti-aliased renderer over AGG: an even-odd scanline rasterizer with
// gamma 1.4, conv_stroke for outlines and a bilinear image filter, drawing
// through pixfmt_bgrx32 on the attached surface.
#include "view/DrAaRenderer.h"

#include <algorithm>
#include <vector>

#include <agg_conv_stroke.h>
#include <agg_gamma_functions.h>
#include <agg_image_accessors.h>
#include <agg_path_storage.h>
#include <agg_pixfmt_rgb.h>
#include <agg_rasterizer_scanline_aa.h>
#include <agg_renderer_base.h>
#include <agg_renderer_scanline.h>
#include <agg_rendering_buffer.h>
#include <agg_scanline_u.h>
#include <agg_span_allocator.h>
#include <agg_span_image_filter_rgb.h>
#include <agg_span_interpolator_linear.h>
#include <agg_trans_affine.h>

#include "core/surface.h"
#include "entities/raster/CWvDib.h"

namespace {

agg::rgba8 ToAgg(os::COLORREF c) {
    return agg::rgba8(os::GetRValue(c), os::GetGValue(c), os::GetBValue(c), 255);
}

// The picture as 32-bit rows, top row first: the rows are put in picture
// order here, so no flipping helper of the raster library is needed.
bool ToTopDownBgrx(const CWvDib& dib, std::vector<uint8_t>& out) {
    const int w = dib.GetWidth();
    const int h = int(dib.GetRowCount());
    const int bits = dib.GetBitCount();
    const uint8_t* src = dib.GetBits();
    if (!src || w <= 0 || h <= 0) return false;
    // The rows must fit the stated image size, though a stated size of 0 skips the test. The
    // 64-bit product keeps a large picture from wrapping.
    const uint64_t need = uint64_t(dib.m_stride) * uint64_t(h);
    if (need > dib.GetImageSize() && dib.GetImageSize() != 0) return false;
    out.resize(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y) {
        // A bottom-up picture is read from its last memory row: with h = 3, output row 0 comes
        // from memory row 2.
        const int memoryRow = dib.IsTopDown() ? y : h - 1 - y;
        const uint8_t* row = src + uint64_t(memoryRow) * dib.m_stride;
        uint8_t* dst = out.data() + size_t(y) * size_t(w) * 4;
        for (int x = 0; x < w; ++x, dst += 4) {
            uint8_t b = 0, g = 0, r = 0;
            if (bits == 24 || bits == 32) {
                const uint8_t* p = row + size_t(x) * size_t(bits / 8);
                b = p[0];
                g = p[1];
                r = p[2];
            } else if (bits == 8 || bits == 4 || bits == 1) {
                unsigned index = 0;
                // Packed pixels start at the high bits: a 4-bit byte 0xA3 gives index 10 for x = 0
                // and 3 for x = 1, and a 1-bit row takes x = 0 from bit 7. A bit count outside
                // these branches leaves the pixel black.
                if (bits == 8) index = row[x];
                else if (bits == 4) index = (row[x / 2] >> ((x & 1) ? 0 : 4)) & 0xF;
                else index = (row[x / 8] >> (7 - (x & 7))) & 1;
                const DibRgbQuad& q = dib.m_palette[index % kDibPaletteSize];
                b = q.blue;
                g = q.green;
                r = q.red;
            }
            dst[0] = b;
            dst[1] = g;
            dst[2] = r;
            // The bilinear RGB filter ignores this byte and gives opaque spans, so zero does not
            // make the picture transparent.
            dst[3] = 0;
        }
    }
    return true;
}

}  // namespace

// The declaration order must stay: pixels is built on buffer, and base on pixels. The objects live
// as long as the renderer, and Attach only points them at new memory.
struct DrAaRenderer::Impl {
    agg::rendering_buffer buffer;
    agg::pixfmt_bgrx32 pixels{buffer};
    agg::renderer_base<agg::pixfmt_bgrx32> base{pixels};
    agg::rasterizer_scanline_aa<> rasterizer;
    agg::scanline_u8 scanline;
    agg::path_storage path;
    std::vector<uint8_t> image;  // kept for the next picture
};

DrAaRenderer::DrAaRenderer() : m_impl(std::make_unique<Impl>()) {}
DrAaRenderer::~DrAaRenderer() = default;

DrAaRenderer& DrAaRenderer::Engine() {
    static DrAaRenderer renderer;
    return renderer;
}

bool DrAaRenderer::Attach(os::Surface* surface) {
    // Cleared first, so a refused surface leaves the renderer detached instead of still drawing on
    // the previous one.
    m_surface = nullptr;
    if (!surface || surface->BitsPerPixel() != 32) return false;
    // AGG's first row is the picture's top row: a bottom-up surface is
    // walked with a negative stride.
    const int stride = int(surface->Stride());
    m_impl->buffer.attach(surface->Bits(), unsigned(surface->Width()), unsigned(surface->Height()),
                          surface->BottomUp() ? -stride : stride);
    m_impl->pixels.attach(m_impl->buffer);
    m_impl->base.attach(m_impl->pixels);
    m_impl->base.reset_clipping(true);
    // The curve acts on the edge coverage of fills, strokes and pictures alike: half coverage
    // becomes 0.5^1.4, about 0.38. The path is emptied next, but colours, line width and the fill
    // switch carry over from the previous surface.
    m_impl->rasterizer.gamma(agg::gamma_power(kGamma));
    m_impl->path.remove_all();
    m_surface = surface;
    return true;
}

// The AGG buffer keeps the old address; the null m_surface is what stops ClearAll, DrawPath and
// TransformImage from writing there, so detach before the surface is freed.
void DrAaRenderer::Detach() { m_surface = nullptr; }

void DrAaRenderer::ClearAll(os::COLORREF color) {
    if (m_surface) m_impl->base.clear(ToAgg(color));
}

void DrAaRenderer::ResetPath() { m_impl->path.remove_all(); }
void DrAaRenderer::MoveTo(double x, double y) { m_impl->path.move_to(x, y); }
void DrAaRenderer::LineTo(double x, double y) { m_impl->path.line_to(x, y); }
void DrAaRenderer::ClosePolygon() { m_impl->path.close_polygon(); }

void DrAaRenderer::FillColor(os::COLORREF color, int alpha) {
    m_fill = color;
    m_fillAlpha = std::clamp(alpha, 0, 255);
    m_hasFill = true;
}

void DrAaRenderer::NoFill() { m_hasFill = false; }
void DrAaRenderer::LineColor(os::COLORREF color) { m_line = color; }
void DrAaRenderer::LineWidth(double width) { m_width = width; }

void DrAaRenderer::DrawPath(DrawFlag flag) {
    if (!m_surface) return;
    Impl& d = *m_impl;
    // The fill goes first so that the stroke lies over its edge.
    if (flag != kStrokeOnly && m_hasFill) {
        d.rasterizer.reset();
        d.rasterizer.filling_rule(agg::fill_even_odd);
        d.path.rewind(0);
        d.rasterizer.add_path(d.path);
        agg::rgba8 fill = ToAgg(m_fill);
        fill.a = agg::int8u(m_fillAlpha);
        agg::render_scanlines_aa_solid(d.rasterizer, d.scanline, d.base, fill);
    }
    if (flag != kFillOnly && m_width > 0.0) {
        agg::conv_stroke<agg::path_storage> stroke(d.path);
        stroke.width(m_width);
        d.rasterizer.reset();
        // A stroke's outline can overlap itself at joins and crossings, where even-odd would leave
        // holes.
        d.rasterizer.filling_rule(agg::fill_non_zero);
        d.rasterizer.add_path(stroke);
        agg::render_scanlines_aa_solid(d.rasterizer, d.scanline, d.base, ToAgg(m_line));
    }
}

void DrAaRenderer::TransformImage(const CWvDib& dib, double left, double top, double right, double bottom,
                                  const os::Point* clip, int clipCount) {
    // An empty or reversed rectangle draws nothing, so pictures are never mirrored; the negated
    // tests also turn away NaN.
    if (!m_surface || !(right > left) || !(bottom > top)) return;
    Impl& d = *m_impl;
    if (!ToTopDownBgrx(dib, d.image)) return;
    const int w = dib.GetWidth(), h = int(dib.GetRowCount());
    agg::rendering_buffer source(d.image.data(), unsigned(w), unsigned(h), w * 4);
    agg::pixfmt_bgrx32 sourcePixels(source);
    using Accessor = agg::image_accessor_clone<agg::pixfmt_bgrx32>;
    Accessor accessor(sourcePixels);
    // Picture pixels to the destination rectangle, inverted for the
    // interpolator (destination to source).
    agg::trans_affine mtx = agg::trans_affine_scaling((right - left) / w, (bottom - top) / h);
    // Scaling must come before the shift. A 100 x 50 picture over (10,20)-(210,120) is scaled by 2
    // and moved by (10,20); inverted, destination (110,70) reads source (50,25).
    mtx *= agg::trans_affine_translation(left, top);
    mtx.invert();
    using Interpolator = agg::span_interpolator_linear<>;
    Interpolator interpolator(mtx);
    agg::span_image_filter_rgb_bilinear<Accessor, Interpolator> filter(accessor, interpolator);
    agg::span_allocator<agg::rgba8> spans;
    d.rasterizer.reset();
    if (clip) {
        if (clipCount < 3) return;  // an empty clip, as GDI's region of it
        d.rasterizer.filling_rule(agg::fill_even_odd);
        // Setting the clip box resets the rasterizer, so it must come before the first point. It
        // cuts the polygon to the rectangle; reset_clipping at the end removes it, or later
        // DrawPath calls on the same rasterizer would be cut too.
        d.rasterizer.clip_box(left, top, right, bottom);
        d.rasterizer.move_to_d(clip[0].x, clip[0].y);
        for (int i = 1; i < clipCount; ++i) d.rasterizer.line_to_d(clip[i].x, clip[i].y);
    } else {
        d.rasterizer.filling_rule(agg::fill_non_zero);
        d.rasterizer.move_to_d(left, top);
        d.rasterizer.line_to_d(right, top);
        d.rasterizer.line_to_d(right, bottom);
        d.rasterizer.line_to_d(left, bottom);
    }
    agg::render_scanlines_aa(d.rasterizer, d.scanline, d.base, spans, filter);
    d.rasterizer.reset_clipping();
}

bool AaAddPath(const os::Point* points, int count, bool close, int mode) {
    DrAaRenderer& r = DrAaRenderer::Engine();
    // Mode 0 empties the path even when there are no points to add. An outer square added with
    // mode 0 and an inner one with mode 10 fill as a frame, since DrawPath fills even-odd.
    if (mode == 0) r.ResetPath();
    else if (mode != 10) return true;
    if (!points || count <= 0) return true;
    r.MoveTo(points[0].x, points[0].y);
    for (int i = 1; i < count; ++i) r.LineTo(points[i].x, points[i].y);
    if (close) r.ClosePolygon();
    return true;
}

bool AaDrawPath(int kind, os::COLORREF lineColor, os::COLORREF fillColor, double width) {
    DrAaRenderer& r = DrAaRenderer::Engine();
    // These settings stay on the shared renderer for later calls. The fill is set opaque, and kind
    // 3 leaves it off until the next FillColor.
    if (kind == 0 || kind == 1 || kind == 2) r.FillColor(fillColor);
    else if (kind == 3) r.NoFill();
    r.LineColor(lineColor);
    r.LineWidth(width);
    if (kind == 1) r.DrawPath(DrAaRenderer::kFillAndStroke);
    else if (kind == 2) r.DrawPath(DrAaRenderer::kFillOnly);
    else if (kind == 3) r.DrawPath(DrAaRenderer::kStrokeOnly);
    return true;
}
