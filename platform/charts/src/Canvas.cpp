// The drawing stage: AGG's scanline rasterizer over 32-bit BGRA rows, solid
// colours through the solid renderer and made colours (gradients, patterns,
// metal shades) through a span generator of ours.
#include "Canvas.h"

#include <agg_conv_dash.h>
#include <agg_conv_stroke.h>
#include <agg_path_storage.h>
#include <agg_pixfmt_rgba.h>
#include <agg_rasterizer_scanline_aa.h>
#include <agg_renderer_base.h>
#include <agg_renderer_scanline.h>
#include <agg_rendering_buffer.h>
#include <agg_rounded_rect.h>
#include <agg_scanline_u.h>
#include <agg_span_allocator.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace charts {

namespace {

using PixFmt = agg::pixfmt_bgra32;
using RendererBase = agg::renderer_base<PixFmt>;

// A pixel holds opacity in its top byte (255 is opaque), then red, green and blue. A Color counts
// the other way, with 0xFF on top for fully transparent, so a Color has to pass through ToPixel
// before it comes here.
agg::rgba8 ToAgg(std::uint32_t pixel) {
    return agg::rgba8((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF, pixel >> 24);
}

// Blends the four channels one by one, a at t = 0 and b at t = 1; 0x00 and 0xFF at t = 0.5 give
// 127.5, rounded to 0x80. Keep t within 0..1: a channel result outside 0..255 would spill into its
// neighbours, as nothing is masked after the shift.
std::uint32_t Mix(std::uint32_t a, std::uint32_t b, double t) {
    auto ch = [&](int s) {
        const double va = (a >> s) & 0xFF, vb = (b >> s) & 0xFF;
        return std::uint32_t(std::lround(va + (vb - va) * t)) << s;
    };
    return ch(24) | ch(16) | ch(8) | ch(0);
}

// Colours of made fills, pixel by pixel.
class PaintSpan {
public:
    // Keeps a reference, so the table entry must stay in place while the span is in use; render
    // uses it within a single call.
    explicit PaintSpan(const ColorTable::Entry& e) : e_(e) {}
    // Required by AGG's span generator interface; there is nothing to set up, since each pixel is
    // computed from its position alone.
    void prepare() {}
    void generate(agg::rgba8* span, int x, int y, unsigned len) {
        for (unsigned i = 0; i < len; ++i) span[i] = ToAgg(at(x + int(i), y));
    }

private:
    std::uint32_t at(int x, int y) const {
        switch (e_.kind) {
        case ColorTable::Kind::Gradient: {
            const double dx = e_.x1 - e_.x0, dy = e_.y1 - e_.y0;
            const double len2 = dx * dx + dy * dy;
            // Projects the pixel's centre onto the line from the start to the end point: 0 at the
            // start, 1 at the end. Coinciding points would divide by zero, so they give the base
            // colour throughout.
            double t = len2 > 0 ? ((x + 0.5 - e_.x0) * dx + (y + 0.5 - e_.y0) * dy) / len2 : 0;
            if (e_.periodic) {
                // Folds t into a wave that runs 0 to 1 and back over a period of 2, so repeats
                // meet without a jump: 1.25 becomes 0.75, and -0.25 becomes 1.75, then 0.25.
                t = t - std::floor(t / 2) * 2;
                if (t > 1) t = 2 - t;
            }
            t = std::clamp(t, 0.0, 1.0);
            return Mix(ToPixel(e_.base), ToPixel(e_.c1), t);
        }
        case ColorTable::Kind::Pattern: {
            if (e_.pw <= 0 || e_.ph <= 0) return 0;
            // The remainder of a negative number is negative in C++, hence the second step: with a
            // tile 8 wide, x = -1 gives -1, then 7. Tiles are anchored at the canvas origin, not
            // at the shape being filled.
            const int px = ((x % e_.pw) + e_.pw) % e_.pw, py = ((y % e_.ph) + e_.ph) % e_.ph;
            return e_.pixels[std::size_t(py) * std::size_t(e_.pw) + std::size_t(px)];
        }
        case ColorTable::Kind::Metal: {
            // Broad soft bands of lighter and darker shades of the colour.
            const double t = 0.5 + 0.5 * std::cos(2 * 3.14159265358979 * y / 400.0);
            // Depends on y only, with a period of 400 rows: row 0 has the lighter shade (45%
            // towards white), row 200 the darker one (12% towards black).
            return Mix(Mix(ToPixel(e_.base), 0xFF000000, 0.12), Mix(ToPixel(e_.base), 0xFFFFFFFF, 0.45), t);
        }
        case ColorTable::Kind::Dash: break;
        }
        return ToPixel(e_.base);
    }
    const ColorTable::Entry& e_;
};

}  // namespace

// Returns a handle that travels as an ordinary Color, with the entry's index added to kMadeBase.
// Once the table is full the caller gets the flat base colour instead, so drawing goes on without
// the made fill.
Color ColorTable::add(Entry e) {
    if (entries_.size() >= kMaxEntries) return e.base;
    entries_.push_back(std::move(e));
    return kMadeBase + Color(entries_.size() - 1);
}

Color ColorTable::dash(Color color, std::uint32_t pattern) {
    Entry e;
    e.kind = Kind::Dash;
    // Resolved now, so the entry holds a concrete colour: DefaultColor becomes the line colour,
    // and a made colour is reduced to its base.
    e.base = resolve(color, LineColor);
    e.dash = pattern;
    return add(std::move(e));
}

// Null means the colour is not a made one, or its index lies beyond the entries; callers then
// treat it as a plain colour.
const ColorTable::Entry* ColorTable::find(Color c) const {
    if ((c & 0xFFFF0000) != kMadeBase) return nullptr;
    const std::size_t i = c & 0xFFFF;
    return i < entries_.size() ? &entries_[i] : nullptr;
}

Color ColorTable::dataColor(int index) {
    static const Color kData[] = {0xFF3333, 0x33FF33, 0x6666FF, 0xFFFF00, 0xFF66FF, 0x99FFFF,
                                  0xFFCC33, 0xCCCCCC, 0xCC9999, 0x339966, 0x999933, 0xCC3300};
    // The unsigned cast keeps a negative index inside the table; index 12 wraps round to the first
    // colour.
    return kData[unsigned(index) % (sizeof kData / sizeof kData[0])];
}

// Reduces a colour to one that can be drawn solid. The recursion goes one level deep at most: a
// default fallback ends in Transparent at once, and another fallback is not DefaultColor when it
// is resolved in turn.
Color ColorTable::resolve(Color c, Color fallback) const {
    if (c == DefaultColor) return fallback == DefaultColor ? Transparent : resolve(fallback, Transparent);
    if (const Entry* e = find(c)) return e->base;
    // Symbolic palette colours: the low byte selects the entry, and data colours start at 3, so
    // 0xFFFF0005 is dataColor(2), 0x6666FF.
    if ((c & 0xFFFFFF00) == 0xFFFF0000) {
        switch (c & 0xFF) {
        case 0: return 0xFFFFFF;  // background
        case 1: return 0x000000;  // line
        case 2: return 0x000000;  // text
        default: return dataColor(int(c & 0xFF) - 3);
        }
    }
    return c;
}

// Starts opaque white with the clip on the whole canvas. Negative sizes become 0, which leaves no
// pixels and an empty clip.
Canvas::Canvas(int w, int h, const ColorTable* colors)
    : w_(std::max(w, 0)),
      h_(std::max(h, 0)),
      px_(std::size_t(w_) * std::size_t(h_), 0xFFFFFFFF),
      colors_(colors),
      cx1_(w_ - 1),
      cy1_(h_ - 1) {}

// Bounds are inclusive and replace the former clip rather than narrowing it. Cutting them to the
// canvas matters beyond looks: image() writes straight to px_ and relies on the clip alone to stay
// inside the buffer.
void Canvas::setClip(int x0, int y0, int x1, int y1) {
    cx0_ = std::max(0, x0), cy0_ = std::max(0, y0), cx1_ = std::min(w_ - 1, x1), cy1_ = std::min(h_ - 1, y1);
}

void Canvas::resetClip() { cx0_ = 0, cy0_ = 0, cx1_ = w_ - 1, cy1_ = h_ - 1; }

struct CanvasAccess {
    // Renders what the rasterizer holds in the colour (solid or made).
    static void render(Canvas& c, Color color) {
        agg::rasterizer_scanline_aa<>& ras = c.ras_;
        agg::scanline_u8& sl = c.sl_;
        if (c.w_ <= 0 || c.h_ <= 0) return;
        // Wraps px_ without copying, so AGG draws directly into the canvas; a row is four bytes
        // per pixel.
        agg::rendering_buffer buf(reinterpret_cast<agg::int8u*>(c.px_.data()), unsigned(c.w_), unsigned(c.h_),
                                  c.w_ * 4);
        PixFmt pf(buf);
        RendererBase rb(pf);
        rb.clip_box(c.cx0_, c.cy0_, c.cx1_, c.cy1_);
        const ColorTable::Entry* e = c.colors_ ? c.colors_->find(color) : nullptr;
        // A dash colour matters only to strokePolyline, which cuts the path up; as a fill it drops
        // through to its solid base below.
        if (e && e->kind != ColorTable::Kind::Dash) {
            PaintSpan span(*e);
            agg::span_allocator<agg::rgba8> alloc;
            agg::render_scanlines_aa(ras, sl, rb, alloc, span);
            return;
        }
        const Color plain = c.colors_ ? c.colors_->resolve(color, Transparent) : color;
        if ((plain >> 24) == 0xFF) return;
        agg::render_scanlines_aa_solid(ras, sl, rb, ToAgg(ToPixel(plain)));
    }
};

// Clears the shared rasterizer before handing it out, so shapes from an earlier call are not
// painted again. The order is rasterizer(), add paths, then fill().
agg::rasterizer_scanline_aa<>& Canvas::rasterizer() {
    ras_.reset();
    return ras_;
}

void Canvas::fill(Color color) { CanvasAccess::render(*this, color); }

void Canvas::fillPolygon(const std::vector<PointD>& pts, Color fill) {
    if (pts.size() < 3 || fill == Transparent || fill == DefaultColor) return;
    agg::path_storage path;
    path.move_to(pts[0].x, pts[0].y);
    for (std::size_t i = 1; i < pts.size(); ++i) path.line_to(pts[i].x, pts[i].y);
    path.close_polygon();
    rasterizer().add_path(path);
    CanvasAccess::render(*this, fill);
}

void Canvas::strokePolyline(const std::vector<PointD>& pts, bool closed, Color color, double width) {
    if (pts.size() < 2 || color == Transparent || color == DefaultColor || width <= 0) return;
    agg::path_storage path;
    path.move_to(pts[0].x, pts[0].y);
    for (std::size_t i = 1; i < pts.size(); ++i) path.line_to(pts[i].x, pts[i].y);
    if (closed) path.close_polygon();
    agg::rasterizer_scanline_aa<>& ras = rasterizer();
    const ColorTable::Entry* e = colors_ ? colors_->find(color) : nullptr;
    // A pattern of 0 is skipped here and stroked as a solid line in the base colour. A nonzero
    // pattern has at least one nonzero byte, so the loop below adds at least one dash.
    if (e && e->kind == ColorTable::Kind::Dash && e->dash != 0) {
        agg::conv_dash<agg::path_storage> dash(path);
        // Bytes from the lowest: on, off, on, off pixels.
        for (int i = 0; i < 4; i += 2) {
            // With 0x0402 the first pair is 2 on, 4 off, and the second is 0 and 0 and is left
            // out. An on length of 0 is raised to half a pixel so that it still shows as a dot.
            const double on = (e->dash >> (8 * i)) & 0xFF, off = (e->dash >> (8 * (i + 1))) & 0xFF;
            if (on + off > 0) dash.add_dash(std::max(on, 0.5), off);
        }
        agg::conv_stroke<agg::conv_dash<agg::path_storage>> stroke(dash);
        stroke.width(width);
        ras.add_path(stroke);
        CanvasAccess::render(*this, e->base);
        return;
    }
    agg::conv_stroke<agg::path_storage> stroke(path);
    stroke.width(width);
    ras.add_path(stroke);
    CanvasAccess::render(*this, color);
}

void Canvas::fillRect(double x0, double y0, double x1, double y1, Color fill) {
    fillPolygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, fill);
}

void Canvas::strokeRect(double x0, double y0, double x1, double y1, Color color, double width) {
    // Moves the centre line inwards by half the width so the stroke stays inside the rectangle.
    // From 0 to 10 at width 1 it runs from 0.5 to 9.5 and fills pixels 0 and 9 exactly, without
    // blurring into neighbours.
    const double h = width / 2;
    strokePolyline({{x0 + h, y0 + h}, {x1 - h, y0 + h}, {x1 - h, y1 - h}, {x0 + h, y1 - h}}, true, color, width);
}

// Paints fill, then bevel, then edge, so the edge stays on top. A positive radius takes its own
// path, in which raised has no effect.
void Canvas::box(double x0, double y0, double x1, double y1, Color fill, Color edge, int raised, int radius) {
    if (x1 <= x0 || y1 <= y0) return;
    if (radius > 0) {
        agg::rounded_rect rr(x0, y0, x1, y1, radius);
        rr.normalize_radius();
        rasterizer().add_path(rr);
        CanvasAccess::render(*this, fill);
        if (edge != Transparent && edge != DefaultColor) {
            agg::rounded_rect re(x0 + 0.5, y0 + 0.5, x1 - 0.5, y1 - 0.5, radius);
            re.normalize_radius();
            agg::conv_stroke<agg::rounded_rect> st(re);
            st.width(1);
            rasterizer().add_path(st);
            CanvasAccess::render(*this, edge);
        }
        return;
    }
    fillRect(x0, y0, x1, y1, fill);
    if (raised > 0) {
        // A light top-left and a dark bottom-right border.
        const int r = std::min<int>(raised, int(std::min(x1 - x0, y1 - y0) / 2));
        fillPolygon({{x0, y0}, {x1, y0}, {x1 - r, y0 + r}, {x0 + r, y0 + r}, {x0 + r, y1 - r}, {x0, y1}}, 0x7FFFFFFF);
        fillPolygon({{x1, y1}, {x0, y1}, {x0 + r, y1 - r}, {x1 - r, y1 - r}, {x1 - r, y0 + r}, {x1, y0}}, 0x7F000000);
    }
    if (edge != Transparent && edge != DefaultColor) strokeRect(x0, y0, x1, y1, edge, 1);
}

void Canvas::ellipse(double cx, double cy, double rx, double ry, Color edge, Color fill, double lineWidth) {
    // Written as !(rx > 0) so that NaN is rejected along with zero and negatives; the upper limit
    // keeps the conversion to int below in range.
    if (!(rx > 0) || !(ry > 0) || rx > 1e5 || ry > 1e5) return;
    // A polygon fine enough that its sides do not show.
    const int n = std::clamp(int((rx + ry) * 1.5), 16, 4096);
    std::vector<PointD> pts(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double a = 2 * 3.14159265358979323846 * i / n;
        pts[std::size_t(i)] = {cx + rx * std::cos(a), cy + ry * std::sin(a)};
    }
    fillPolygon(pts, fill);
    strokePolyline(pts, true, edge, lineWidth);
}

void Canvas::line(double x1, double y1, double x2, double y2, Color color, double width) {
    strokePolyline({{x1, y1}, {x2, y2}}, false, color, width);
}

// Blends by the source pixel's opacity, clipping pixel by pixel. The source is made opaque before
// mixing so that its alpha acts only as the weight: black at alpha 128 over opaque white gives
// grey 127, still opaque.
void Canvas::image(const Image& img, int x, int y) {
    for (int r = 0; r < img.h; ++r) {
        const int ty = y + r;
        if (ty < cy0_ || ty > cy1_) continue;
        for (int c = 0; c < img.w; ++c) {
            const int tx = x + c;
            if (tx < cx0_ || tx > cx1_) continue;
            const std::uint32_t s = img.px[std::size_t(r) * std::size_t(img.w) + std::size_t(c)];
            std::uint32_t& d = px_[std::size_t(ty) * std::size_t(w_) + std::size_t(tx)];
            d = Mix(d, s | 0xFF000000, (s >> 24) / 255.0);
        }
    }
}

void Canvas::tile(const Image& img) {
    // A zero step would keep the loops below from ever ending.
    if (img.w <= 0 || img.h <= 0) return;
    for (int y = 0; y < h_; y += img.h)
        for (int x = 0; x < w_; x += img.w) image(img, x, y);
}

// The low 12 bits of the code choose the shape, and the bits above them set the arm width of the
// crosses. Size is the full extent, so shapes reach size / 2 from the centre.
void DrawSymbol(Canvas& canvas, int code, double cx, double cy, int size, Color fill, Color edge, int lineWidth) {
    if (code <= 0 || size <= 0) return;
    const int shape = code & 0xFFF;
    const double r = size / 2.0;
    std::vector<PointD> pts;
    auto regular = [&](int n, double start, double radius) {
        for (int i = 0; i < n; ++i) {
            const double a = start + i * 2 * 3.14159265358979 / n;
            // Subtracts the sine because y grows downwards on the canvas, so an angle of pi / 2
            // points up.
            pts.push_back({cx + radius * std::cos(a), cy - radius * std::sin(a)});
        }
    };
    const double pi = 3.14159265358979;
    switch (shape) {
    case 1: pts = {{cx - r, cy - r}, {cx + r, cy - r}, {cx + r, cy + r}, {cx - r, cy + r}}; break;
    case 2: pts = {{cx, cy - r}, {cx + r, cy}, {cx, cy + r}, {cx - r, cy}}; break;
    case 3: pts = {{cx, cy - r}, {cx + r, cy + r}, {cx - r, cy + r}}; break;
    case 4: pts = {{cx - r, cy - r}, {cx + r, cy}, {cx - r, cy + r}}; break;
    case 5: pts = {{cx + r, cy - r}, {cx - r, cy}, {cx + r, cy + r}}; break;
    case 6: pts = {{cx - r, cy - r}, {cx + r, cy - r}, {cx, cy + r}}; break;
    case 8:
    case 9: {
        const unsigned widthCode = unsigned(code) >> 12;
        // Half the arm's width: a third of the radius when no width is coded, else that share of
        // 4095. At size 12, code 8 gives 2, and so does a width of 1365. The floor of 0.5 keeps
        // thin arms at least one pixel wide.
        const double half = widthCode ? std::max(0.5, r * widthCode / 4095.0) : r / 3;
        const PointD arm[12] = {{-half, -r}, {half, -r}, {half, -half}, {r, -half}, {r, half},   {half, half},
                                {half, r},   {-half, r}, {-half, half}, {-r, half}, {-r, -half}, {-half, -half}};
        // Shape 9 is the same upright cross turned by 45 degrees.
        const double a = shape == 9 ? pi / 4 : 0;
        for (const PointD& p : arm)
            pts.push_back({cx + p.x * std::cos(a) - p.y * std::sin(a), cy + p.x * std::sin(a) + p.y * std::cos(a)});
        break;
    }
    case 11: regular(5, pi / 2, r); break;
    case 12: regular(5, -pi / 2, r); break;
    case 13:
        for (int i = 0; i < 10; ++i) {
            // Ten points alternate between the full radius and 0.4 of it, starting at the top,
            // which makes a five-pointed star.
            const double a = pi / 2 + i * pi / 5, rr = (i % 2) ? r * 0.4 : r;
            pts.push_back({cx + rr * std::cos(a), cy - rr * std::sin(a)});
        }
        break;
    case 18:
        pts = {{cx, cy - r},         {cx + r, cy},     {cx + r / 3, cy}, {cx + r / 3, cy + r},
               {cx - r / 3, cy + r}, {cx - r / 3, cy}, {cx - r, cy}};
        break;
    // Codes without a case become circles. ellipse() paints both fill and edge, so this returns
    // before the polygon calls, which would have no points.
    default: canvas.ellipse(cx, cy, r, r, edge, fill, lineWidth); return;
    }
    canvas.fillPolygon(pts, fill);
    canvas.strokePolyline(pts, true, edge, lineWidth);
}

}  // namespace charts
