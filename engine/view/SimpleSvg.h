// simple_svg: the engine's small SVG writer. Elements serialise themselves
// to SVG text through a layout that maps element coordinates to the
// picture; the document wraps the element text in the SVG prolog and root
// element. Numbers are written as a default stream writes a double ("%g"
// in the C locale), whatever the process locale; every attribute is
// followed by one space.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace simple_svg {

struct SvgPoint {
    double x = 0.0;
    double y = 0.0;
};

struct SvgLayout {
    enum Origin : int32_t { kTopLeft = 0, kBottomLeft = 1, kTopRight = 2, kBottomRight = 3 };
    double width = 0.0;
    double height = 0.0;
    double scale = 1.0;
    int32_t origin = kTopLeft;
    SvgPoint offset;

    double MapX(double x) const;
    double MapY(double y) const;
};

// "%g" in the C locale.
std::string FormatNumber(double v);
// name="value<unit>" and one space.
std::string Attribute(const char* name, const std::string& value, const char* unit = "");

class Serializeable {
public:
    virtual ~Serializeable() = default;
    virtual std::string Text(const SvgLayout& layout) const = 0;
};

class Color : public Serializeable {
public:
    Color() = default;
    Color(int32_t r, int32_t g, int32_t b) : red(r), green(g), blue(b) {}
    // A COLORREF 0x00BBGGRR.
    static Color FromColorRef(uint32_t c) { return Color(int32_t(c & 0xFF), int32_t((c >> 8) & 0xFF), int32_t((c >> 16) & 0xFF)); }
    static Color None() {
        Color c;
        c.transparent = true;
        return c;
    }
    std::string Text(const SvgLayout& layout) const override;

    bool transparent = false;
    int32_t red = 0;
    int32_t green = 0;
    int32_t blue = 0;
};

class Fill : public Serializeable {
public:
    Fill() : color(Color::None()) {}
    explicit Fill(const Color& c) : color(c) {}
    std::string Text(const SvgLayout& layout) const override;
    Color color;
};

class Stroke : public Serializeable {
public:
    Stroke() = default;
    Stroke(double w, const Color& c, bool nonScaling = false) : width(w), color(c), nonScalingStroke(nonScaling) {}
    std::string Text(const SvgLayout& layout) const override;
    double width = -1.0;  // negative: no stroke
    Color color;
    bool nonScalingStroke = false;
    // Round line ends and joins, as a wide pen draws them.
    bool round = false;
    // On and off lengths of a dashed stroke; empty: solid.
    std::vector<double> dashes;
};

class Shape : public Serializeable {
public:
    Shape(const Fill& f, const Stroke& s) : fill(f), stroke(s) {}
    virtual void Offset(double dx, double dy) = 0;
    Fill fill;
    Stroke stroke;
};

class Polyline : public Shape {
public:
    Polyline(const Fill& f, const Stroke& s) : Shape(f, s) {}
    std::string Text(const SvgLayout& layout) const override;
    void Offset(double dx, double dy) override;
    std::vector<SvgPoint> points;
};

class Path : public Shape {
public:
    Path(const Fill& f, const Stroke& s) : Shape(f, s) {}
    std::string Text(const SvgLayout& layout) const override;
    void Offset(double dx, double dy) override;
    // Starts a new contour; points go to the last one.
    void StartContour() { contours.emplace_back(); }
    void AddPoint(const SvgPoint& p);
    std::vector<std::vector<SvgPoint>> contours;
};

class SvgDocument {
public:
    void Reset(const std::string& fileName, const SvgLayout& layout);
    void Add(const Serializeable& element) { body += element.Text(layout); }
    // Appends element text that is already serialised.
    void AddText(const std::string& text) { body += text; }
    std::string Text() const;
    // Writes the text with each line feed as CR LF; false when the file
    // cannot be opened or written.
    bool Save() const { return Save(Text()); }
    bool Save(const std::string& text) const;
    // Frees the elements once their text has been taken.
    void ReleaseBody() { std::string().swap(body); }

    std::string fileName;
    SvgLayout layout;
    std::string body;
};

// The engine's one document.
SvgDocument& EngineDocument();

}  // namespace simple_svg
