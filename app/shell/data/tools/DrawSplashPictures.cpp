// Draws the start-up splash's pictures into a folder: the two background
// pictures (JPEG, 1000 x 700) and the logo (PNG with alpha, 64 x 64).
//   ferro_draw_splash_pictures <folder>
// Picture 698 is a truss bridge over a river, drawn in strong lines so that
// the splash's emboss brings it out in relief; picture 694 is a blueprint
// sheet (deep blue with a grid) that the splash lays over it; the logo is an
// I-beam section in a steel-blue disc.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "gdi/stb_image_writer.h"

namespace {

struct Rgb {
    double r, g, b;
};

Rgb Mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

struct Canvas {
    int w, h;
    std::vector<Rgb> px;
    Canvas(int width, int height) : w(width), h(height), px(std::size_t(width) * height) {}
    Rgb& At(int x, int y) { return px[std::size_t(y) * w + x]; }
    // A line of the given width with a soft one-pixel edge.
    void Line(double x0, double y0, double x1, double y1, double width, Rgb colour) {
        const int left = std::max(0, int(std::min(x0, x1) - width - 2)),
                  right = std::min(w - 1, int(std::max(x0, x1) + width + 2));
        const int top = std::max(0, int(std::min(y0, y1) - width - 2)),
                  bottom = std::min(h - 1, int(std::max(y0, y1) + width + 2));
        const double dx = x1 - x0, dy = y1 - y0, len2 = std::max(1e-9, dx * dx + dy * dy);
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x) {
                const double t = std::clamp(((x - x0) * dx + (y - y0) * dy) / len2, 0.0, 1.0);
                const double d = std::hypot(x - (x0 + t * dx), y - (y0 + t * dy));
                const double cover = std::clamp(width / 2 + 0.5 - d, 0.0, 1.0);
                if (cover > 0) At(x, y) = Mix(At(x, y), colour, cover);
            }
    }
    std::vector<std::uint8_t> Bytes() const {
        std::vector<std::uint8_t> out;
        out.reserve(px.size() * 3);
        for (const Rgb& c : px)
            for (double v : {c.r, c.g, c.b}) out.push_back(std::uint8_t(std::clamp(v, 0.0, 255.0)));
        return out;
    }
};

void DrawBridge(Canvas& c) {
    const Rgb skyTop{120, 160, 200}, skyLow{215, 225, 235}, water{60, 90, 120}, steel{40, 50, 62};
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x)
            c.At(x, y) = y < 520 ? Mix(skyTop, skyLow, y / 520.0) : Mix(water, Rgb{30, 50, 75}, (y - 520) / 180.0);
    // Piers, deck and the two chords of a Warren truss with verticals.
    const double deck = 470, top = 330, left = 60, right = 940;
    const int bays = 11;
    const double bay = (right - left) / bays;
    for (double px : {left, right}) c.Line(px, deck, px, 640, 26, steel);
    c.Line(left - 30, deck, right + 30, deck, 12, steel);
    c.Line(left + bay, top, right - bay, top, 10, steel);
    for (int i = 0; i < bays; ++i) {
        const double x0 = left + i * bay, x1 = x0 + bay;
        const bool end = i == 0 || i == bays - 1;
        if (i == 0)
            c.Line(x0, deck, x1, top, 10, steel);
        else if (i == bays - 1)
            c.Line(x0, top, x1, deck, 10, steel);
        else
            c.Line(i % 2 ? x0 : x1, top, i % 2 ? x1 : x0, deck, 6, steel);
        if (!end) c.Line(x1, top, x1, deck, 4, steel);
    }
    // Ripples on the water.
    for (int i = 0; i < 40; ++i) {
        const double y = 540 + (i * 37) % 150, x = (i * 211) % 960;
        c.Line(x, y, x + 30 + (i % 5) * 8, y, 2, Rgb{150, 175, 200});
    }
}

void DrawBlueprint(Canvas& c) {
    // Dark at the top for the gold notices, lighter towards the foot, where
    // the web address and the credit line are written in dark blue.
    const Rgb top{12, 34, 70}, middle{24, 66, 112}, foot{120, 160, 196}, fine{40, 80, 130}, coarse{70, 115, 165};
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            const double t = (x + y) / double(c.w + c.h);
            c.At(x, y) = t < 0.6 ? Mix(top, middle, t / 0.6) : Mix(middle, foot, (t - 0.6) / 0.4);
        }
    for (int x = 0; x < c.w; x += 20) c.Line(x, 0, x, c.h - 1, x % 100 ? 1 : 2, x % 100 ? fine : coarse);
    for (int y = 0; y < c.h; y += 20) c.Line(0, y, c.w - 1, y, y % 100 ? 1 : 2, y % 100 ? fine : coarse);
}

// The logo, drawn four times larger and averaged down, with alpha.
std::vector<std::uint8_t> DrawLogo(int size) {
    const int k = 4, big = size * k;
    std::vector<std::uint8_t> out(std::size_t(size) * size * 4);
    const double c = big / 2.0, radius = big / 2.0 - 2 * k;
    auto sample = [&](double x, double y, double& a) -> Rgb {
        const double d = std::hypot(x - c, y - c);
        if (d > radius) {
            a = 0;
            return {0, 0, 0};
        }
        a = 1;
        const double u = (x - c) / radius, v = (y - c) / radius;
        const bool flange = std::abs(v) > 0.42 && std::abs(v) < 0.62 && std::abs(u) < 0.5;
        const bool web = std::abs(u) < 0.09 && std::abs(v) <= 0.62;
        if (flange || web) return {235, 140, 40};
        if (d > radius - 3.5 * k) return {220, 230, 240};
        return Mix(Rgb{40, 90, 140}, Rgb{20, 50, 90}, (y / big));
    };
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            double r = 0, g = 0, b = 0, alpha = 0;
            for (int sy = 0; sy < k; ++sy)
                for (int sx = 0; sx < k; ++sx) {
                    double a;
                    const Rgb s = sample(x * k + sx + 0.5, y * k + sy + 0.5, a);
                    r += s.r * a, g += s.g * a, b += s.b * a, alpha += a;
                }
            std::uint8_t* p = out.data() + (std::size_t(y) * size + x) * 4;
            p[0] = std::uint8_t(alpha ? r / alpha : 0);
            p[1] = std::uint8_t(alpha ? g / alpha : 0);
            p[2] = std::uint8_t(alpha ? b / alpha : 0);
            p[3] = std::uint8_t(std::lround(alpha / (k * k) * 255));
        }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: ferro_draw_splash_pictures <folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    Canvas bridge(1000, 700), blueprint(1000, 700);
    DrawBridge(bridge);
    DrawBlueprint(blueprint);
    const std::vector<std::uint8_t> a = bridge.Bytes(), b = blueprint.Bytes(), logo = DrawLogo(64);
    const bool ok = stbi_write_jpg((folder + "/splash_698.jpg").c_str(), 1000, 700, 3, a.data(), 92) &&
                    stbi_write_jpg((folder + "/splash_694.jpg").c_str(), 1000, 700, 3, b.data(), 92) &&
                    stbi_write_png((folder + "/logo_677.png").c_str(), 64, 64, 4, logo.data(), 64 * 4);
    if (!ok) std::fprintf(stderr, "ferro_draw_splash_pictures: cannot write into %s\n", folder.c_str());
    return ok ? 0 : 1;
}
