// Lays out one text of a plot as placed glyphs and rules: plain text, or the
// TeX subset the program's formulas use ($...$, \frac, \sqrt, ^ and _
// scripts, \overline, \sum, \int, \lim, \to, \infty, \cos and the other
// function names, \rm, Greek letters, braces and the small spaces).
#pragma once

#include <string>
#include <vector>

#include "plot/glyph_outlines.h"

namespace plot {

// Positions are relative to the box's origin on its baseline, y upwards.
struct PlacedGlyph {
    Face face;
    char32_t code;
    double x, y;
    double sx, sy;  // horizontal and vertical size (em) in page units
};
struct PlacedRule {
    double x, y;  // lower-left corner
    double width, height;
};
struct TexBox {
    double width = 0, ascent = 0, descent = 0;
    std::vector<PlacedGlyph> glyphs;
    std::vector<PlacedRule> rules;
    int unknown = 0;  // commands that are not in the subset
};

// Texts are cut at this many bytes and groups nested deeper than
// kMaxTexDepth are left out, so no text can exhaust the stack or the page.
inline constexpr std::size_t kMaxTextBytes = 8192;
inline constexpr int kMaxTexDepth = 32;

// The text at em size `em` (page units): TeX when `tex`, else plain; text
// outside $...$ uses textFace.
TexBox LayoutText(const std::string& text, double em, bool tex, Face textFace);

}  // namespace plot
