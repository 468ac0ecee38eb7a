// The plot's steps and its SVG document. Texts are laid out as they are
// given and kept as path elements; the page fill is the first element. The
// document is bounded by the memory output's size: a text whose paths would
// not fit is left out (and counted), so the document always stays whole.
#include "plot/plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "plot/tex_layout.h"

namespace plot {
namespace {

std::function<void(const Step&)>& Observer() {
    static std::function<void(const Step&)> observer;
    return observer;
}

void Record(const char* name, std::string text = {}, std::vector<double> numbers = {}) {
    if (Observer()) Observer()(Step{name, std::move(text), std::move(numbers)});
}

// Cap height of the DejaVu faces in ems: a text of height h is set at
// h / kCapHeight per em, so its capitals are h tall.
constexpr double kCapHeight = 0.729;

std::string HexColour(int rgb) {
    char text[8];
    std::snprintf(text, sizeof text, "#%06X", unsigned(rgb) & 0xFFFFFFu);
    return text;
}

int Component(float fraction) {
    if (!(fraction > 0)) return 0;  // NaN as 0
    return fraction >= 1 ? 255 : int(std::lround(fraction * 255.0f));
}

const char kFooter[] = "</svg>\n";

}  // namespace

void SetStepObserver(std::function<void(const Step&)> observer) { Observer() = std::move(observer); }

void Plot::SetOutputFormat(const std::string& format) { Record("metafl", format); }

void Plot::SetMemoryOutput(std::size_t bytes, int flag) {
    m_bufferBytes = bytes;
    Record("memory", {}, {double(bytes), double(flag)});
}

void Plot::SetFileName(const std::string& name) { Record("setfil", name); }

void Plot::ClearMemoryOutput() {
    m_svg.clear();
    Record("clear");
}

void Plot::Begin() {
    m_body.clear();
    m_svg.clear();
    m_pageColour = -1;
    m_dropped = m_unknown = 0;
    m_started = true;
    Record("disini");
}

void Plot::SetUnits(const std::string& units) { Record("units", units); }

void Plot::SetPage(int width, int height) {
    if (width > 0 && height > 0) {
        m_pageWidth = width;
        m_pageHeight = height;
    }
    Record("page", {}, {double(width), double(height)});
}

int Plot::ColourNumber(float red, float green, float blue) {
    return Component(red) << 16 | Component(green) << 8 | Component(blue);
}

void Plot::FillPage(int colourNumber) {
    m_pageColour = colourNumber & 0xFFFFFF;
    Record("pagfll", {}, {double(colourNumber)});
}

void Plot::UseHardwareFont() {
    m_serif = false;
    Record("hwfont");
}

void Plot::UseComplexFont() {
    m_serif = true;
    Record("complx");
}

void Plot::SetHeight(int height) {
    if (height > 0) m_height = height;
    Record("height", {}, {double(height)});
}

void Plot::SetColour(const std::string& name) {
    static const struct {
        const char* name;
        int rgb;
    } colours[] = {{"black", 0x000000},  {"white", 0xFFFFFF}, {"red", 0xFF0000},    {"green", 0x00FF00},
                   {"blue", 0x0000FF},   {"cyan", 0x00FFFF},  {"yellow", 0xFFFF00}, {"magenta", 0xFF00FF},
                   {"orange", 0xFFA500}, {"fore", 0x000000}};
    for (const auto& c : colours)
        if (name == c.name) m_colour = c.rgb;
    Record("color", name);
}

void Plot::SetTexMode(const std::string& mode) {
    m_tex = mode == "on";
    Record("texmod", mode);
}

void Plot::SetRgb(float red, float green, float blue) {
    m_colour = ColourNumber(red, green, blue);
    Record("setrgb", {}, {red, green, blue});
}

void Plot::Message(const std::string& text, int x, int y) {
    Record("messag", text, {double(x), double(y)});
    if (!m_started) return;
    const double em = m_height / kCapHeight;
    const TexBox box = LayoutText(text, em, m_tex, m_serif ? Face::Serif : Face::Sans);
    m_unknown += box.unknown;
    if (box.glyphs.empty() && box.rules.empty()) return;
    // (x, y) is the top of the capitals; what stands higher (fractions,
    // overlines) rises above it.
    const double left = x, baseline = double(y) + m_height;
    std::string d;
    for (const PlacedGlyph& g : box.glyphs) AppendGlyphPath(d, g.face, g.code, left + g.x, baseline - g.y, g.sx, g.sy);
    for (const PlacedRule& r : box.rules) {
        d += 'M';
        AppendNumber(d, left + r.x);
        d += ' ';
        AppendNumber(d, baseline - r.y - r.height);
        d += 'h';
        AppendNumber(d, r.width);
        d += 'v';
        AppendNumber(d, r.height);
        d += 'h';
        AppendNumber(d, -r.width);
        d += 'Z';
    }
    std::string element = "<path fill=\"" + HexColour(m_colour) + "\" d=\"" + d + "\"/>\n";
    // The header is at most a few hundred bytes; the document, its NUL
    // included, must fit the memory output.
    constexpr std::size_t kHeaderRoom = 512;
    if (kHeaderRoom + m_body.size() + element.size() + sizeof kFooter > m_bufferBytes) {
        ++m_dropped;
        return;
    }
    m_body += element;
}

void Plot::End() {
    Record("disfin");
    if (!m_started) return;
    m_started = false;
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"";
    AppendNumber(svg, m_pageWidth * kSvgPixelsPerUnit);
    svg += "\" height=\"";
    AppendNumber(svg, m_pageHeight * kSvgPixelsPerUnit);
    svg += "\" viewBox=\"0 0 " + std::to_string(m_pageWidth) + " " + std::to_string(m_pageHeight) + "\">\n";
    if (m_pageColour >= 0)
        svg += "<rect width=\"" + std::to_string(m_pageWidth) + "\" height=\"" + std::to_string(m_pageHeight) +
               "\" fill=\"" + HexColour(m_pageColour) + "\"/>\n";
    svg += m_body;
    svg += kFooter;
    m_body.clear();
    // Only a document that fits whole (NUL included) is kept.
    if (svg.size() < m_bufferBytes) m_svg = std::move(svg);
}

void Plot::CopySvg(char* buffer, std::size_t capacity) const {
    Record("copy", {}, {double(capacity)});
    const std::size_t room = std::min(capacity, m_bufferBytes);
    if (!buffer || room == 0) return;
    const std::size_t n = std::min(m_svg.size(), room - 1);
    std::memcpy(buffer, m_svg.data(), n);
    buffer[n] = '\0';
}

}  // namespace plot
