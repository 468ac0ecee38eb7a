// The SVG back-end: elements of the engine's SVG document from pixel
// geometry, texts and pictures.
#include "view/DrSvgOutput.h"

#include <algorithm>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#include "base/TextHelpers.h"
#include "entities/raster/CWvDib.h"
#include "gdi/gdi.h"
#include "view/SimpleSvg.h"

using namespace simple_svg;

namespace {

constexpr double kStrokeWidth = 0.5;

SvgPoint ToElement(const os::Point& p) {
    const DrSvgState& s = SvgState();
    return {double(p.x) - s.xOffset, s.yReference - double(p.y)};
}

// The element objects are kept and refilled, so writing allocates only
// while the point arrays grow.
Polyline& SharedPolyline() {
    static Polyline line(Fill(), Stroke(kStrokeWidth, Color()));
    return line;
}

Path& SharedPath() {
    static Path path(Fill(), Stroke(kStrokeWidth, Color()));
    return path;
}

std::string Escaped(const char16_t* text, int count) {
    std::u16string units(text, count < 0 ? std::char_traits<char16_t>::length(text) : size_t(count));
    std::vector<char> utf8(units.size() * 3 + 4);
    WideToUtf8(units.c_str(), utf8.data(), utf8.size());
    std::string out;
    for (const char* c = utf8.data(); *c; ++c) {
        switch (*c) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        default: out += *c; break;
        }
    }
    return out;
}

void AppendPng(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

std::string Base64(const std::vector<uint8_t>& bytes) {
    static const char* const kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const uint32_t a = bytes[i], b = i + 1 < bytes.size() ? bytes[i + 1] : 0,
                       c = i + 2 < bytes.size() ? bytes[i + 2] : 0;
        const uint32_t v = (a << 16) | (b << 8) | c;
        out += kDigits[(v >> 18) & 63];
        out += kDigits[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? kDigits[(v >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kDigits[v & 63] : '=';
    }
    return out;
}

// RGB rows, top row first, through the colour table of small depths.
bool ToRgbRows(const CWvDib& dib, std::vector<uint8_t>& out) {
    const int w = dib.GetWidth(), h = int(dib.GetRowCount()), bits = dib.GetBitCount();
    const uint8_t* src = dib.GetBits();
    if (!src || w <= 0 || h <= 0) return false;
    if (dib.GetImageSize() != 0 && uint64_t(dib.m_stride) * uint64_t(h) > dib.GetImageSize()) return false;
    out.resize(size_t(w) * size_t(h) * 3);
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = src + uint64_t(dib.IsTopDown() ? y : h - 1 - y) * dib.m_stride;
        uint8_t* dst = out.data() + size_t(y) * size_t(w) * 3;
        for (int x = 0; x < w; ++x, dst += 3) {
            if (bits == 24 || bits == 32) {
                const uint8_t* p = row + size_t(x) * size_t(bits / 8);
                dst[0] = p[2];
                dst[1] = p[1];
                dst[2] = p[0];
                continue;
            }
            unsigned index = 0;
            if (bits == 8) index = row[x];
            else if (bits == 4) index = (row[x / 2] >> ((x & 1) ? 0 : 4)) & 0xF;
            else if (bits == 1) index = (row[x / 8] >> (7 - (x & 7))) & 1;
            const DibRgbQuad& q = dib.m_palette[index % kDibPaletteSize];
            dst[0] = q.red;
            dst[1] = q.green;
            dst[2] = q.blue;
        }
    }
    return true;
}

}  // namespace

DrSvgState& SvgState() {
    static DrSvgState state;
    return state;
}

bool SvgAddPolyline(const os::Point* points, int count, os::COLORREF color) {
    Polyline& line = SharedPolyline();
    line.points.clear();
    for (int i = 0; i < count; ++i) line.points.push_back(ToElement(points[i]));
    line.fill = Fill();
    line.stroke = Stroke(kStrokeWidth, Color::FromColorRef(color));
    EngineDocument().Add(line);
    return true;
}

bool SvgAddMultiPath(const os::Point* points, const int* contours, int contourCount, os::COLORREF stroke,
                     os::COLORREF fill) {
    Path& path = SharedPath();
    path.contours.resize(size_t(std::max(contourCount, 1)));
    for (auto& c : path.contours) c.clear();
    int k = 0;
    for (int c = 0; c < contourCount; ++c)
        for (int i = 0; i < contours[c]; ++i) path.contours[size_t(c)].push_back(ToElement(points[k++]));
    path.fill = Fill(Color::FromColorRef(fill));
    path.stroke = Stroke(kStrokeWidth, Color::FromColorRef(stroke));
    EngineDocument().Add(path);
    return true;
}

bool SvgAddPath(const os::Point* points, int count, os::COLORREF stroke, os::COLORREF fill) {
    const int contours[1] = {std::max(count, 0)};
    return SvgAddMultiPath(points, contours, 1, stroke, fill);
}

bool SvgAddText(int x, int y, const char16_t* text, int count, const char16_t* family, double sizePx,
                os::COLORREF color, double degrees, os::UINT align) {
    if (!text) return false;
    const SvgDocument& doc = EngineDocument();
    const SvgPoint p = ToElement({x, y});
    const double X = doc.layout.MapX(p.x), Y = doc.layout.MapY(p.y);
    const os::UINT h = align & (os::TA_CENTER | os::TA_RIGHT);
    const char* anchor = h == os::TA_CENTER ? "middle" : h == os::TA_RIGHT ? "end" : "start";
    const os::UINT v = align & (os::TA_BASELINE | os::TA_BOTTOM);
    std::string s = "\t<text ";
    s += Attribute("x", FormatNumber(X));
    s += Attribute("y", FormatNumber(Y));
    s += Attribute("font-family", Escaped(family && family[0] ? family : u"sans-serif", -1));
    s += Attribute("font-size", FormatNumber(sizePx * doc.layout.scale), "px");
    s += Attribute("fill", Color::FromColorRef(color).Text(doc.layout));
    s += Attribute("text-anchor", anchor);
    if (v == os::TA_TOP) s += Attribute("dominant-baseline", "hanging");
    else if (v == os::TA_BOTTOM) s += Attribute("dominant-baseline", "text-after-edge");
    if (degrees != 0.0)
        s += Attribute("transform",
                       "rotate(" + FormatNumber(-degrees) + "," + FormatNumber(X) + "," + FormatNumber(Y) + ")");
    s += ">" + Escaped(text, count) + "</text>\n";
    EngineDocument().AddText(s);
    return true;
}

bool SvgAddImage(const CWvDib& dib, int x, int y, int width, int height) {
    static std::vector<uint8_t> rows, png;
    if (width <= 0 || height <= 0 || !ToRgbRows(dib, rows)) return false;
    png.clear();
    if (!stbi_write_png_to_func(&AppendPng, &png, dib.GetWidth(), int(dib.GetRowCount()), 3, rows.data(),
                                dib.GetWidth() * 3))
        return false;
    const SvgDocument& doc = EngineDocument();
    const SvgPoint p = ToElement({x, y});
    std::string s = "\t<image ";
    s += Attribute("x", FormatNumber(doc.layout.MapX(p.x)));
    s += Attribute("y", FormatNumber(doc.layout.MapY(p.y)));
    s += Attribute("width", FormatNumber(width * doc.layout.scale));
    s += Attribute("height", FormatNumber(height * doc.layout.scale));
    s += Attribute("preserveAspectRatio", "none");
    s += Attribute("href", "data:image/png;base64," + Base64(png));
    s += "/>\n";
    EngineDocument().AddText(s);
    return true;
}
