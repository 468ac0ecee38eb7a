// The 3D view's stroke fonts ("TXT.SHX" font 0, "ITALIC.SHX" font 1 in the
// program folder; KTFONT02 images made by tools/fonts/gen_stroke_fonts.py)
// and the layout of scene texts into lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

struct StrokeGlyph {
    int advance = 0;
    std::vector<std::vector<std::pair<int, int>>> strokes;  // font units, y up from the base line
};

struct StrokeFont {
    int units = 10000;  // one text height
    std::map<uint32_t, StrokeGlyph> glyphs;
};

// Reads a stroke font image. False, with `font` left as it was, when the
// bytes are no complete image: every count and offset is checked against
// the bytes there are.
bool ReadStrokeFont(const uint8_t* data, size_t size, StrokeFont& font);

// Loads the two scene fonts once per run; a success is remembered, a
// failure is tried again at the next call.
bool LoadSceneFonts();
// Font 0 or 1 once loaded, else null.
const StrokeFont* SceneFont(int index);

// A scene text's style: height, width in percent, slant in degrees, extra
// letter spacing and extra line spacing, both in percent of the height.
struct SceneTextStyle {
    double height = 1, widthPercent = 100, slantDegrees = 0, letterSpacing = 0, lineSpacing = 50;
};

// The text's strokes as point pairs (six doubles each) in the XY plane:
// the first line's base line runs along +X from the origin, further lines
// (after a line feed; carriage returns are skipped) lie below it.
std::vector<double> LayoutSceneText(const StrokeFont& font, const SceneTextStyle& style, const std::string& text);
