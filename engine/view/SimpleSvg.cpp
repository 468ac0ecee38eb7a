// simple_svg: element texts, the document text and saving.
#include "view/SimpleSvg.h"

#include <charconv>
#include <cstdio>
#include <vector>

#include "support/IoFile.h"
#include "base/Win32Files.h"  // OpenReplacementOf for an engine path
#include "base/TextHelpers.h"

namespace simple_svg {

// The offset is added before scaling, so it is in element units, while width is in picture units.
// With offset 5, scale 2 and width 100, x = 10 maps to 30, or to 70 when the origin is on the
// right.
double SvgLayout::MapX(double x) const {
    const double v = (x + offset.x) * scale;
    return origin == kTopRight || origin == kBottomRight ? width - v : v;
}

// Bottom origins flip the axis, because SVG's y grows downward: with height 100, scale 1 and no
// offset, y = 30 comes out as 70.
double SvgLayout::MapY(double y) const {
    const double v = (y + offset.y) * scale;
    return origin == kBottomLeft || origin == kBottomRight ? height - v : v;
}

std::string FormatNumber(double v) {
    char text[64];
    // Six significant digits in the shorter of fixed and exponent form, as
    // a default stream writes them; to_chars never reads the locale.
    const auto result = std::to_chars(text, text + sizeof text, v, std::chars_format::general, 6);
    // On failure the number becomes "0", so the attribute or point list around it stays well
    // formed.
    if (result.ec != std::errc()) return "0";
    return std::string(text, result.ptr);
}

// The value is copied without escaping, so it must already be legal between double quotes.
std::string Attribute(const char* name, const std::string& value, const char* unit) {
    std::string s(name);
    s += "=\"";
    s += value;
    s += unit;
    s += "\" ";
    return s;
}

std::string Color::Text(const SvgLayout&) const {
    // Transparency wins over the channels, whatever they hold.
    if (transparent) return "none";
    return "rgb(" + std::to_string(red) + "," + std::to_string(green) + "," + std::to_string(blue) + ")";
}

std::string Fill::Text(const SvgLayout& layout) const { return Attribute("fill", color.Text(layout)); }

std::string Stroke::Text(const SvgLayout& layout) const {
    // Only a negative width drops the stroke; a width of zero still writes all its attributes.
    if (width < 0.0) return {};
    std::string s = Attribute("stroke-width", FormatNumber(width * layout.scale));
    s += Attribute("stroke", color.Text(layout));
    if (nonScalingStroke) s += Attribute("vector-effect", "non-scaling-stroke");
    if (round) {
        s += Attribute("stroke-linecap", "round");
        s += Attribute("stroke-linejoin", "round");
    }
    if (!dashes.empty()) {
        std::string list;
        // Dashes scale like the width and are parted by single spaces: 2 and 1 at scale 3 give "6
        // 3".
        for (double d : dashes) list += (list.empty() ? "" : " ") + FormatNumber(d * layout.scale);
        s += Attribute("stroke-dasharray", list);
    }
    return s;
}

namespace {

// The trailing space parts this point from the next, so callers simply append one after another.
void AppendPoint(std::string& s, const SvgLayout& layout, const SvgPoint& p) {
    s += FormatNumber(layout.MapX(p.x));
    s += ',';
    s += FormatNumber(layout.MapY(p.y));
    s += ' ';
}

}  // namespace

std::string Polyline::Text(const SvgLayout& layout) const {
    std::string s = "\t<polyline ";
    s += "points=\"";
    for (const SvgPoint& p : points) AppendPoint(s, layout, p);
    s += "\" ";
    s += fill.Text(layout);
    s += stroke.Text(layout);
    s += "/>\n";
    return s;
}

// Moves the element coordinates, before any layout is applied. Text already added to a document
// does not follow.
void Polyline::Offset(double dx, double dy) {
    for (SvgPoint& p : points) {
        p.x += dx;
        p.y += dy;
    }
}

void Path::AddPoint(const SvgPoint& p) {
    // The first point opens a contour by itself, since back() on an empty vector is undefined.
    if (contours.empty()) StartContour();
    contours.back().push_back(p);
}

std::string Path::Text(const SvgLayout& layout) const {
    std::string s = "\t<path ";
    s += "d=\"";
    for (const auto& contour : contours) {
        // An M without coordinates would be invalid path data.
        if (contour.empty()) continue;
        // One M serves the whole contour, because SVG reads the pairs after the first as lines:
        // "M0,0 10,0 10,10 z " is a closed triangle.
        s += 'M';
        for (const SvgPoint& p : contour) AppendPoint(s, layout, p);
        s += "z ";
    }
    s += "\" ";
    // With even-odd filling a contour inside another is a hole, whichever way either runs.
    s += Attribute("fill-rule", "evenodd");
    s += fill.Text(layout);
    s += stroke.Text(layout);
    s += "/>\n";
    return s;
}

void Path::Offset(double dx, double dy) {
    for (auto& contour : contours)
        for (SvgPoint& p : contour) {
            p.x += dx;
            p.y += dy;
        }
}

// Must come before Add, which serialises each element at once with the layout set here.
void SvgDocument::Reset(const std::string& name, const SvgLayout& l) {
    fileName = name;
    layout = l;
    body.clear();
}

std::string SvgDocument::Text() const {
    std::string s;
    // The body is most of it: one allocation for the whole text.
    s.reserve(body.size() + 512);
    s += "<?xml ";
    s += Attribute("version", "1.0");
    s += Attribute("standalone", "no");
    s += "?>\n";
    s += "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" \"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\n";
    s += "<svg ";
    s += Attribute("width", FormatNumber(layout.width), "px");
    s += Attribute("height", FormatNumber(layout.height), "px");
    s += Attribute("xmlns", "http://www.w3.org/2000/svg");
    s += Attribute("version", "1.1");
    s += ">\n";
    s += body;
    s += "</svg>\n";
    return s;
}

bool SvgDocument::Save(const std::string& text) const {
    // Written beside an old file, which it replaces only when whole.
    IoFile f;
    bool ok = OpenReplacementOf(fileName, f);
    // Written in pieces, so a large document is not held twice.
    std::string out;
    out.reserve(size_t(1) << 16);
    for (size_t i = 0; i < text.size() && ok; ++i) {
        if (text[i] == '\n') out += '\r';
        out += text[i];
        // A pass adds at most two characters, so a piece is written at 65534 or 65535 and never
        // outgrows the reserved 65536.
        if (out.size() >= (size_t(1) << 16) - 2) {
            ok = f.Write(out);
            out.clear();
        }
    }
    if (ok && !out.empty()) ok = f.Write(out);
    // Reached after a failure too, with ok telling whether the new text is whole.
    return CommitReplacementOf(fileName, f, ok);
}

// Created on the first call and shared by all callers, so a new picture has to begin with Reset.
SvgDocument& EngineDocument() {
    static SvgDocument document;
    return document;
}

}  // namespace simple_svg
