// Pictures of blocks as the picture tests read them: the packed-bitmap
// export as pixels, the ink of a picture and how well two inks agree, the
// SVG export and its rendering through QtSvg.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "DraftelCore.h"

struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> rgb;  // 0xRRGGBB, top row first
    uint32_t At(int x, int y) const { return rgb[size_t(y) * size_t(width) + size_t(x)]; }
};

struct Rect {
    double x1, y1, x2, y2;
};

// The pixels of a packed 24-bit bottom-up bitmap (40-byte info header).
inline Picture FromPacked(const std::vector<uint8_t>& bytes) {
    Picture p;
    if (bytes.size() <= 40) return p;
    std::memcpy(&p.width, bytes.data() + 4, 4);
    std::memcpy(&p.height, bytes.data() + 8, 4);
    const size_t stride = (size_t(p.width) * 3 + 3) & ~size_t(3);
    if (bytes.size() < 40 + stride * size_t(p.height)) return Picture{};
    p.rgb.resize(size_t(p.width) * size_t(p.height));
    for (int y = 0; y < p.height; ++y) {
        const uint8_t* row = bytes.data() + 40 + stride * size_t(p.height - 1 - y);
        for (int x = 0; x < p.width; ++x)
            p.rgb[size_t(y) * size_t(p.width) + size_t(x)] =
                uint32_t(row[3 * x + 2]) << 16 | uint32_t(row[3 * x + 1]) << 8 | row[3 * x];
    }
    return p;
}

// The block's picture of r through the packed-bitmap export, `scale` pixels
// per drawing unit.
inline Picture Rasterize(DrHandle block, const Rect& r, double scale) {
    const int32_t w = int32_t((r.x2 - r.x1) * scale), h = int32_t((r.y2 - r.y1) * scale);
    const int32_t size = drBlockRasterizeMem(block, nullptr, r.x1, r.y1, r.x2, r.y2, w, h);
    if (size <= 40) return {};
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (drBlockRasterizeMem(block, bytes.data(), r.x1, r.y1, r.x2, r.y2, w, h) != size) return {};
    return FromPacked(bytes);
}

// The SVG text of the block's picture of r in the render mode, empty on
// failure.
inline std::string SvgText(DrHandle block, const Rect& r, int32_t width, int32_t height, int32_t renderMode) {
    if (drBlockRasterizeKWRenM(block, "Do_Not_Save", r.x1, r.y1, r.x2, r.y2, width, height, renderMode, 1, 1.0) <= 0)
        return {};
    std::vector<char> text(size_t(std::max(drBlockGetSVGText(nullptr), 1)));
    if (drBlockGetSVGText(text.data()) != 1) return {};
    return text.data();
}

// How often part occurs in text.
inline int Occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

inline QImage ToImage(const Picture& p) {
    QImage out(p.width, p.height, QImage::Format_RGB32);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) out.setPixel(x, y, 0xFF000000u | p.At(x, y));
    return out;
}

// The SVG drawn by QtSvg on a white page of the given size.
inline QImage RenderSvg(const std::string& svg, int width, int height) {
    QSvgRenderer renderer(QByteArray(svg.data(), int(svg.size())));
    QImage out(width, height, QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter painter(&out);
    renderer.render(&painter);
    return out;
}

// How far two colours lie apart, the largest of the channel differences.
inline int Distance(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// Pictures to look at, kept as PNG files when the variable names a folder.
inline void KeepPicture(const QImage& picture, const char* variable, const std::string& name) {
    if (const char* folder = std::getenv(variable)) picture.save(QString(folder) + "/" + QString::fromStdString(name));
}

// The pixels unlike the background, cut to their bounding box.
struct Ink {
    int width = 0, height = 0;
    std::vector<uint8_t> on;
    size_t Count() const { return size_t(std::count(on.begin(), on.end(), 1)); }
    bool At(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height && on[size_t(y) * size_t(width) + size_t(x)];
    }
};

inline Ink InkOf(const Picture& p) {
    Ink ink;
    if (p.rgb.empty()) return ink;
    const uint32_t background = p.At(0, 0);
    int x0 = p.width, y0 = p.height, x1 = -1, y1 = -1;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (p.At(x, y) != background) {
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
    if (x1 < 0) return ink;
    ink.width = x1 - x0 + 1;
    ink.height = y1 - y0 + 1;
    ink.on.resize(size_t(ink.width) * size_t(ink.height));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            ink.on[size_t(y - y0) * size_t(ink.width) + size_t(x - x0)] = p.At(x, y) != background;
    return ink;
}

// The share of a's ink that b has within one pixel, and the other way round
// (the smaller of the two); 0 when either is empty.
inline double Agreement(const Ink& a, const Ink& b) {
    auto covered = [](const Ink& from, const Ink& in) {
        size_t hit = 0, total = 0;
        for (int y = 0; y < from.height; ++y)
            for (int x = 0; x < from.width; ++x) {
                if (!from.At(x, y)) continue;
                ++total;
                bool near = false;
                for (int dy = -1; dy <= 1 && !near; ++dy)
                    for (int dx = -1; dx <= 1 && !near; ++dx) near = in.At(x + dx, y + dy);
                hit += near;
            }
        return total ? double(hit) / double(total) : 0.0;
    };
    return std::min(covered(a, b), covered(b, a));
}
