// Glyph metrics and outlines of the plot's faces, read with FreeType from the
// DejaVu files opened by path (sys/faces.h). Sizes are in ems: a glyph drawn at size
// s covers s times its em measures. A character a face lacks is taken from
// DejaVu Sans; one no face has is absent (metrics all 0, nothing drawn).
#pragma once

#include <string>

namespace plot {

enum class Face { Sans, Serif, SerifItalic };

struct GlyphMetrics {
    double advance = 0;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;  // ink box, y upwards
    bool present = false;
};

GlyphMetrics MeasureGlyph(Face face, char32_t code);

// Appends the glyph's outline as SVG path data, its origin at (x, y) of a
// y-down page, sx and sy the horizontal and vertical size in page units.
void AppendGlyphPath(std::string& out, Face face, char32_t code, double x, double y, double sx, double sy);

// A coordinate as SVG text with at most one decimal, independent of locale.
void AppendNumber(std::string& out, double value);

}  // namespace plot
