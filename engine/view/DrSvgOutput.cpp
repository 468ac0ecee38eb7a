// The SVG back-end: elements of the engine's SVG document from pixel
// geometry, texts and pictures.
#include "view/DrSvgOutput.h"

#include <algorithm>
#include <cmath>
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
#include "gdi/dc.h"
#include "gdi/gdi.h"
#include "gdi/pen_dashes.h"
#include "gdi/recorder.h"
#include "geometry/GeAngle.h"
#include "view/PixelRun.h"
#include "view/SimpleSvg.h"

using namespace simple_svg;

namespace {

// Also the default stroke of the two shared elements below, until a caller sets its own.
constexpr double kStrokeWidth = 0.5;
// Pens up to this width draw one-pixel lines in the raster picture.
constexpr int kHairlinePen = 1;

// Turns y upwards: with xOffset 10 and yReference 600, pixel (30, 100) becomes (20, 500). The
// state is read on each call, so the offsets must be set before the first element is added.
SvgPoint ToElement(double x, double y) {
    const DrSvgState& s = SvgState();
    return {x - s.xOffset, s.yReference - y};
}

SvgPoint ToElement(const os::Point& p) { return ToElement(double(p.x), double(p.y)); }

// The element objects are kept and refilled, so writing allocates only
// while the point arrays grow.
Polyline& SharedPolyline() {
    // One object serves each call and still holds the last polyline, so the caller must reset
    // points, fill and stroke before adding it to the document.
    static Polyline line(Fill(), Stroke(kStrokeWidth, Color()));
    return line;
}

Path& SharedPath() {
    static Path path(Fill(), Stroke(kStrokeWidth, Color()));
    return path;
}

// A negative count means the text is null-terminated. One UTF-16 unit needs at most three UTF-8
// bytes (a surrogate pair needs four for its two units), so the buffer holds the whole text and
// its end mark. Escaping byte by byte is sound because the four markup characters are ASCII and
// never occur inside a multi-byte sequence.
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

// The write callback of stb_image_write: context is the vector passed to stbi_write_png_to_func.
// It only appends, so the PNG may arrive in several pieces and the caller must empty the vector
// first.
void AppendPng(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

// Packs three bytes into 24 bits and writes them as four 6-bit digits. Missing bytes at the end
// count as zero and their digits become '='; the single byte 0x4D gives "TQ==".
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
    // The rows must fit the stated image size before any is read; the product is taken in 64 bits
    // so that large dimensions cannot wrap. An image size of 0 states nothing, so the check is
    // skipped.
    if (dib.GetImageSize() != 0 && uint64_t(dib.m_stride) * uint64_t(h) > dib.GetImageSize()) return false;
    out.resize(size_t(w) * size_t(h) * 3);
    for (int y = 0; y < h; ++y) {
        // A bottom-up bitmap stores its last row first: with h = 10, output row 0 comes from
        // stored row 9.
        const uint8_t* row = src + uint64_t(dib.IsTopDown() ? y : h - 1 - y) * dib.m_stride;
        uint8_t* dst = out.data() + size_t(y) * size_t(w) * 3;
        for (int x = 0; x < w; ++x, dst += 3) {
            if (bits == 24 || bits == 32) {
                // A DIB pixel is stored blue, green, red; a fourth byte at 32 bits is ignored.
                const uint8_t* p = row + size_t(x) * size_t(bits / 8);
                dst[0] = p[2];
                dst[1] = p[1];
                dst[2] = p[0];
                continue;
            }
            unsigned index = 0;
            // In the small depths the leftmost pixel sits in the highest bits. At 4 bits x = 5 is
            // the low half of byte 2; at 1 bit x = 10 is byte 1 shifted right by 5.
            if (bits == 8) index = row[x];
            else if (bits == 4) index = (row[x / 2] >> ((x & 1) ? 0 : 4)) & 0xF;
            else if (bits == 1) index = (row[x / 8] >> (7 - (x & 7))) & 1;
            // The remainder keeps the index inside m_palette.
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

double SvgStrokeWidth(int penWidth) { return penWidth > kHairlinePen ? double(penWidth) : kStrokeWidth; }

bool SvgAddPolyline(const os::Point* points, int count, os::COLORREF color, int penWidth, int penStyle) {
    Polyline& line = SharedPolyline();
    line.points.clear();
    for (int i = 0; i < count; ++i) line.points.push_back(ToElement(points[i]));
    line.fill = Fill();
    // The whole stroke is rebuilt, not patched, because dashes are assigned further down only for
    // thin dashed pens and those of an earlier polyline must not stay.
    line.stroke = Stroke(SvgStrokeWidth(penWidth), Color::FromColorRef(color));
    line.stroke.round = penWidth > kHairlinePen;
    // Thin pens draw their style's dashes; wider ones draw solid.
    if (const os::PenDashes* d = penWidth <= kHairlinePen ? os::PenDashPattern(penStyle) : nullptr)
        line.stroke.dashes.assign(d->lengths, d->lengths + d->count);
    EngineDocument().Add(line);
    return true;
}

bool SvgAddMultiPath(const os::Point* points, const int* contours, int contourCount, os::COLORREF stroke,
                     os::COLORREF fill, double strokeWidth) {
    Path& path = SharedPath();
    // Even without contours one empty contour is kept, so the element is still written.
    path.contours.resize(size_t(std::max(contourCount, 1)));
    // Resizing keeps the points of contours that were already there, so each is emptied; clearing
    // also keeps their memory for reuse.
    for (auto& c : path.contours) c.clear();
    // Runs on across the contours, whose points lie back to back: counts {4, 3} take points 0-3,
    // then 4-6. Nothing here checks the sum, so the caller must supply that many points.
    int k = 0;
    for (int c = 0; c < contourCount; ++c)
        for (int i = 0; i < contours[c]; ++i) path.contours[size_t(c)].push_back(ToElement(points[k++]));
    path.fill = Fill(Color::FromColorRef(fill));
    path.stroke = Stroke(strokeWidth, Color::FromColorRef(stroke));
    EngineDocument().Add(path);
    return true;
}

bool SvgAddPath(const os::Point* points, int count, os::COLORREF stroke, os::COLORREF fill) {
    const int contours[1] = {std::max(count, 0)};
    return SvgAddMultiPath(points, contours, 1, stroke, fill);
}

bool SvgAddText(double x, double y, const char16_t* text, int count, const DrSvgFont& font, os::COLORREF color,
                double degrees, os::UINT align) {
    if (!text) return false;
    const SvgDocument& doc = EngineDocument();
    const SvgPoint p = ToElement(x, y);
    // Text goes into the document as finished markup, so the layout's mapping and scale are
    // applied here, unlike for the polyline and path objects.
    const double X = doc.layout.MapX(p.x), Y = doc.layout.MapY(p.y);
    // TA_CENTER contains the bit of TA_RIGHT, so both are masked out together and compared as a
    // whole; testing the TA_RIGHT bit alone would also match centred text.
    const os::UINT h = align & (os::TA_CENTER | os::TA_RIGHT);
    const char* anchor = h == os::TA_CENTER ? "middle" : h == os::TA_RIGHT ? "end" : "start";
    std::string s = "\t<text ";
    s += Attribute("x", FormatNumber(X));
    s += Attribute("y", FormatNumber(Y));
    s += Attribute("font-family", Escaped(font.family && font.family[0] ? font.family : u"sans-serif", -1));
    s += Attribute("font-size", FormatNumber(font.sizePx * doc.layout.scale), "px");
    if (font.weight >= 700) s += Attribute("font-weight", "bold");
    if (font.italic) s += Attribute("font-style", "italic");
    s += Attribute("fill", Color::FromColorRef(color).Text(doc.layout));
    s += Attribute("text-anchor", anchor);
    // SVG turns clockwise for positive angles, hence the minus sign. Turning about (X, Y) keeps
    // the anchor point in place.
    if (degrees != 0.0)
        s += Attribute("transform",
                       "rotate(" + FormatNumber(-degrees) + "," + FormatNumber(X) + "," + FormatNumber(Y) + ")");
    s += ">" + Escaped(text, count) + "</text>\n";
    EngineDocument().AddText(s);
    return true;
}

// SVG paints elements in document order, so the background must be added before whatever should
// lie on top of it.
bool SvgAddBackground(os::COLORREF color) {
    const SvgDocument& doc = EngineDocument();
    std::string s = "\t<rect ";
    s += Attribute("x", "0");
    s += Attribute("y", "0");
    s += Attribute("width", FormatNumber(doc.layout.width));
    s += Attribute("height", FormatNumber(doc.layout.height));
    s += Attribute("fill", Color::FromColorRef(color).Text(doc.layout));
    s += "/>\n";
    EngineDocument().AddText(s);
    return true;
}

bool SvgAddImage(const CWvDib& dib, int x, int y, int width, int height) {
    // Kept between calls to reuse their memory, which makes the function unfit for use from two
    // threads at once.
    static std::vector<uint8_t> rows, png;
    if (width <= 0 || height <= 0 || !ToRgbRows(dib, rows)) return false;
    // AppendPng adds to what is there, so the previous picture must go first.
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
    // Stretches the picture to the rectangle exactly; by default SVG would keep its proportions
    // and leave part of the rectangle empty.
    s += Attribute("preserveAspectRatio", "none");
    // SVG 1.1 names the data by the xlink attribute; its namespace is
    // declared on the element, the root element staying as it is.
    s += Attribute("xmlns:xlink", "http://www.w3.org/1999/xlink");
    s += Attribute("xlink:href", "data:image/png;base64," + Base64(png));
    s += "/>\n";
    EngineDocument().AddText(s);
    return true;
}

namespace {

// Counted in characters, with the terminating zero included.
constexpr int kFaceCapacity = int(sizeof(os::LOGFONT::lfFaceName) / sizeof(char16_t));

bool Drawn(const os::LOGPEN& pen) { return pen.lopnStyle != os::UINT(os::PS_NULL); }
// Hatched, pattern and null brushes fail this test, so shapes drawn with them get no fill element.
bool Solid(const os::LOGBRUSH& brush) { return brush.lbStyle == os::BS_SOLID; }

// Calls inside a path only collect contours in m_path; the later fill or stroke call, itself
// outside the path, turns them into elements. Other drawing calls are written at once. Each call
// then goes on to the next recorder, whether or not it gave an element.
class SvgCallWriter : public os::DcRecorder {
public:
    explicit SvgCallWriter(os::DcRecorder* next) : m_next(next) {}
    void Record(const os::DcCall& c) override {
        if (c.inPath) {
            AddToPath(c);
        } else {
            // Ends the run but leaves m_path filled, since this very call may be the one that
            // fills or strokes it.
            m_pathCalls = false;
            Write(c);
        }
        if (m_next) m_next->Record(c);
    }

private:
    // Consecutive calls inside a path build one path; the first of a run
    // starts it afresh (an aborted path leaves nothing behind).
    void AddToPath(const os::DcCall& c) {
        if (!m_pathCalls) m_path.Clear();
        m_pathCalls = true;
        switch (c.op) {
        case os::DcOp::MoveToEx:
            if (!c.points.empty()) m_path.Start(c.points[0]);
            break;
        case os::DcOp::LineTo:
            if (!c.points.empty()) m_path.Continue(c.position, c.points[0]);
            break;
        case os::DcOp::PolylineTo:
            for (const os::Point& p : c.points) m_path.Continue(c.position, p);
            break;
        case os::DcOp::Polyline:
        case os::DcOp::Polygon: m_path.Add(c.points.data(), int(c.points.size())); break;
        case os::DcOp::PolyPolygon: {
            size_t k = 0;
            for (int n : c.counts) {
                // Leaves only the loop: with counts {4, 3} and 6 points the first contour is kept
                // and the second is dropped.
                if (n < 0 || k + size_t(n) > c.points.size()) break;
                m_path.Add(c.points.data() + k, n);
                k += size_t(n);
            }
            break;
        }
        case os::DcOp::Ellipse: m_path.Add(c.outline.data(), int(c.outline.size())); break;
        case os::DcOp::Rectangle: {
            const os::Rect& r = c.rect;
            const os::Point box[4] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
            m_path.Add(box, 4);
            break;
        }
        default: break;
        }
    }

    // Copies the points into m_ring because closing may need one more: a triangle is written as
    // four points, the last equal to the first. A ring that is already closed gets no duplicate.
    void Line(const os::Point* points, int n, const os::LOGPEN& pen, bool close) {
        if (n < 2 || !Drawn(pen)) return;
        m_ring.assign(points, points + n);
        if (close && !(m_ring.back() == m_ring.front())) m_ring.push_back(m_ring.front());
        SvgAddPolyline(m_ring.data(), int(m_ring.size()), pen.lopnColor, pen.lopnWidth.x,
                       int(pen.lopnStyle & os::PS_STYLE_MASK));
    }

    // A fill has no outline of its own: it covers what the raster fills.
    void Filled(const os::Point* points, const int* sizes, int contours, const os::LOGBRUSH& brush) {
        if (contours > 0 && Solid(brush)) SvgAddMultiPath(points, sizes, contours, brush.lbColor, brush.lbColor, -1.0);
    }

    // Each contour becomes a closed polyline of its own, so no line joins one contour to the next.
    void Outlined(const os::Point* points, const int* sizes, int contours, const os::LOGPEN& pen) {
        size_t k = 0;
        for (int i = 0; i < contours; ++i) {
            Line(points + k, sizes[i], pen, true);
            k += size_t(sizes[i]);
        }
    }

    // The fill is written first so that the outline lies over it. The path is then emptied, as GDI
    // also discards a path once it is filled or stroked.
    void PathEnd(const os::DcCall& c, bool fill, bool stroke) {
        if (fill) Filled(m_path.points.data(), m_path.sizes.data(), int(m_path.sizes.size()), c.brush);
        if (stroke) Outlined(m_path.points.data(), m_path.sizes.data(), int(m_path.sizes.size()), c.pen);
        m_path.Clear();
    }

    // Needs at least one point, which Write checks. The metrics and face name come from the DC, so
    // its font must still be selected when the call is recorded.
    void Text(const os::DcCall& c) {
        os::TEXTMETRIC tm;
        const bool measured = c.dc && c.dc->GetTextMetrics(&tm);
        char16_t face[kFaceCapacity] = {};
        // The fallback copies one character less than the capacity, leaving the final zero of the
        // array in place.
        if (!c.dc || c.dc->GetTextFace(kFaceCapacity, face) <= 0) std::copy_n(c.font.lfFaceName, kFaceCapacity - 1, face);
        DrSvgFont font;
        font.family = face;
        // The em size is the cell height without internal leading: 16 less 3 gives 13. Without
        // metrics the size of lfHeight is used whatever its sign, or 12 when it is 0.
        font.sizePx = measured ? double(tm.tmHeight - tm.tmInternalLeading)
                               : (c.font.lfHeight == 0 ? 12.0 : std::fabs(double(c.font.lfHeight)));
        font.weight = c.font.lfWeight;
        font.italic = c.font.lfItalic != 0;
        // The reference point moves to the baseline, across the text's
        // direction.
        const os::UINT v = c.textAlign & (os::TA_BASELINE | os::TA_BOTTOM);
        // The distance from the reference point down to the baseline: an ascent of 12 moves
        // top-aligned text down by 12, a descent of 3 moves bottom-aligned text up by 3.
        const double down = !measured || v == os::TA_BASELINE ? 0.0 : v == os::TA_BOTTOM ? -tm.tmDescent : tm.tmAscent;
        const double degrees = c.font.lfEscapement / 10.0;
        const double a = degrees * kGeDegToRad;
        const os::Point at = c.points[0];
        // For text turned by 90 degrees (lfEscapement 900) a distance of 12 becomes a step of 12
        // to the right, which is "down" for text running upwards.
        SvgAddText(at.x + down * std::sin(a), at.y + down * std::cos(a), c.text.c_str(), int(c.text.size()), font,
                   c.textColor, degrees, c.textAlign);
    }

    void Write(const os::DcCall& c) {
        switch (c.op) {
        // A move draws nothing, and each LineTo brings its own start in c.position.
        case os::DcOp::MoveToEx: break;
        case os::DcOp::LineTo:
            if (!c.points.empty()) {
                const os::Point seg[2] = {c.position, c.points[0]};
                Line(seg, 2, c.pen, false);
            }
            break;
        case os::DcOp::Polyline: Line(c.points.data(), int(c.points.size()), c.pen, false); break;
        case os::DcOp::Polygon: {
            const int n = int(c.points.size());
            Filled(c.points.data(), &n, 1, c.brush);
            Line(c.points.data(), n, c.pen, true);
            break;
        }
        case os::DcOp::PolyPolygon: {
            int total = 0;
            for (int n : c.counts) total += std::max(n, 0);
            // Counts that ask for more points than were recorded drop the whole call before Filled
            // and Outlined could read past the array.
            if (total > int(c.points.size())) break;
            Filled(c.points.data(), c.counts.data(), int(c.counts.size()), c.brush);
            Outlined(c.points.data(), c.counts.data(), int(c.counts.size()), c.pen);
            break;
        }
        case os::DcOp::Rectangle:
        case os::DcOp::FillRect: {
            const os::Rect& r = c.rect;
            const os::Point box[4] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
            const int n = 4;
            Filled(box, &n, 1, c.brush);
            // FillRect has no outline; only Rectangle uses the pen.
            if (c.op == os::DcOp::Rectangle) Line(box, 4, c.pen, true);
            break;
        }
        case os::DcOp::Ellipse: {
            // Circle marks: the fill, then the ring.
            const int n = int(c.outline.size());
            Filled(c.outline.data(), &n, 1, c.brush);
            Line(c.outline.data(), n, c.pen, true);
            break;
        }
        case os::DcOp::Arc: Line(c.outline.data(), int(c.outline.size()), c.pen, false); break;
        case os::DcOp::FillPath: PathEnd(c, true, false); break;
        case os::DcOp::StrokePath: PathEnd(c, false, true); break;
        case os::DcOp::StrokeAndFillPath: PathEnd(c, true, true); break;
        case os::DcOp::SetPixel: {
            const os::Point p = c.points.empty() ? os::Point{} : c.points[0];
            // A single point would give a line without length, so the pixel is drawn as a short
            // diagonal, from (5, 5) to (6, 6) for instance.
            const os::Point dot[2] = {p, {p.x + 1, p.y + 1}};
            SvgAddPolyline(dot, 2, c.color);
            break;
        }
        case os::DcOp::TextOut:
        case os::DcOp::ExtTextOut:
            if (!c.points.empty()) Text(c);
            break;
        default: break;
        }
    }

    // Not owned: it must outlive this writer. May be null.
    os::DcRecorder* m_next;
    PixelContours m_path;  // the path being built on the DC
    bool m_pathCalls = false;
    // Working space of Line, kept to reuse its memory.
    std::vector<os::Point> m_ring;
};

}  // namespace

std::unique_ptr<os::DcRecorder> MakeSvgCallWriter(os::DcRecorder* next) {
    return std::make_unique<SvgCallWriter>(next);
}
