// DrLeaderText: the multiline text of a leader and its laid-out characters.
// The multiline-text formatter lays the contents out; until the formatter
// installs its layout (SetLeaderTextLayout), a plain layout puts all
// characters on one line in the style's font.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "geometry/CGePoint.h"

class CWvFont;
class DrDbTextStyle;

// One laid-out character; its position is relative to the insertion point.
struct DrLeaderChar {
    char16_t code = 0;
    CGePoint position;
    CWvFont* font = nullptr;
    double height = 1.0;
    double widthFactor = 1.0;
    double oblique = 0.0;
};

class DrLeaderText {
public:
    // What the formatter keeps of a text: characters below 32 are dropped.
    static constexpr size_t kMaxContents = 7996;
    // Alignment codes the leader uses: middle left, centre and right.
    static constexpr int32_t kAlignMiddleLeft = 3;
    static constexpr int32_t kAlignMiddleCentre = 4;
    static constexpr int32_t kAlignMiddleRight = 5;

    // Stores the text without characters below 32, at most kMaxContents.
    void SetText(const char16_t* text);
    const std::u16string& GetText() const { return contents; }
    // Lays the contents out (the installed layout, or the plain one).
    void Layout();

    DrDbTextStyle* textStyle = nullptr;
    double charHeight = 1.0;
    double rotation = 0.0;
    double widthFactor = 1.0;
    int32_t align = kAlignMiddleCentre;
    std::u16string contents;
    std::vector<DrLeaderChar> chars;
    double width = 0.0;
    double height = 0.0;
};

// The font a text style draws with, or the built-in stroke font.
CWvFont& DimTextStyleFont(const DrDbTextStyle* style);

// The layout the multiline-text formatter installs; null: the plain one.
using DrLeaderLayoutFn = void (*)(DrLeaderText& text);
DrLeaderLayoutFn SetLeaderTextLayout(DrLeaderLayoutFn fn);
