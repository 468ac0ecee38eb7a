// The named-colour sheet: cells of two rectangles and a label each, in the
// entry's colour, over the text styles of the eight sample fonts.
#include "TextStyleSample.h"

#include <cstdint>
#include <string>

#include "graphics/media/WindowText.h"

namespace {

void Colour(DrHandle entity, uint32_t rgb) {
    drPropPutInt(entity, 5005, int32_t(rgb));
    drPropPutInt(entity, 5014, int32_t(rgb));
    drPropPutFloat(entity, 5023, double(rgb));
}

}  // namespace

void DrawTextStyleSample(DrHandle window) {
    DrHandle drawing = drPropGetHandle(window, 324);
    DrHandle block = drPropGetHandle(window, 323);
    if (!drawing || !block) return;
    drPropPutInt(drawing, 3031, 0xFFFFFF);
    drPropPutInt(drawing, 3033, 0x8CE6F0);
    drPropPutInt(drawing, 3081, 255);
    int k = 0;
    for (const char16_t* font : kSampleFonts) {
        const std::u16string name = std::u16string(u"Sample ") + font;
        DrHandle style = drDrwAddTextStyle(drawing, name.c_str(), font, k < kSampleStrokeFonts ? 0 : 1);
        if (k == 0 && style) drPropPutHandle(drawing, 3054, style);
        ++k;
    }
    for (int r = 0; r < kSampleRows; ++r) {
        for (int c = 0; c < kSampleColumns; ++c) {
            const int n = kSampleColumns * r + c;
            const double x = 120 + 224 * c, y = 24420 - 132 * r;
            uint8_t red = 0, green = 0, blue = 0;
            std::string colourName;
            const uint32_t rgb = PaletteColourToRgb(n, &red, &green, &blue, &colourName);
            std::u16string label;
            for (char ch : std::to_string(n) + ": " + colourName) label += char16_t(static_cast<unsigned char>(ch));
            Colour(drBlockAddRect(block, x, y, 200, 100, 0, 0), rgb);
            Colour(drBlockAddRect(block, x, y, 184, 84, 0, 1), rgb);
            DrHandle text = drBlockAddText2(block, label.c_str(), x, double(int(y - 62)), 4, 9, 1, 0, 0);
            drPropPutInt(text, 5005, int32_t(rgb));
        }
    }
    drBlockUpdate(block, 1, nullptr);
    drWndExeCommand(window, 403, 0);
}
