// Texts with mark-up, measured and drawn with the FreeType font engine.
//
// Mark-up tags are written <*tag*>: "font=FILE", "size=N", "color=RRGGBB",
// "bgColor=RRGGBB" (alone or joined by commas, "font" alone keeps the font)
// change the style until the matching "/font" or "/*"; "block" (with
// "valign=", "bgColor=", "edgeColor=", "margin=") starts a box laid out beside
// what precedes it until "/*"; "img=PATH" places a picture; "super" and "sub"
// raise and lower the text until "/super" or "/sub"; "br" and '\n' break the
// line. Unknown tags are ignored; a text without tags is drawn as it is.
#pragma once

#include <memory>
#include <string>

#include "Canvas.h"

namespace charts {

struct TextStyle {
    std::string font = "arial.ttf";
    double size = 8;
    Color color = TextColor;
};

struct TextBlock;

class LaidOutText {
public:
    LaidOutText(const std::string& markup, const TextStyle& style);
    ~LaidOutText();
    LaidOutText(LaidOutText&&) noexcept;
    int width() const;
    int height() const;
    // Draws the text with its reference point (by alignment) at (x, y),
    // turned by angle degrees counter-clockwise about that point.
    void draw(Canvas& canvas, double x, double y, int alignment, double angle = 0) const;

private:
    std::unique_ptr<TextBlock> root_;
};

// The font file a name stands for ("arialbd.ttf" -> DejaVu Sans Bold).
std::string FontPath(const std::string& font);

// Where the reference point of an alignment lies in a w x h box (dx, dy from
// the top-left corner).
void AlignOffset(int alignment, double w, double h, double* dx, double* dy);

}  // namespace charts
