// The named-colour sheet: cells of two rectangles and a label each, in the
// entry's colour, over the text styles of the eight sample fonts.
#include "TextStyleSample.h"

#include <cstdint>
#include <string>

#include "graphics/window/WindowText.h"

namespace {

void Colour(DrHandle entity, uint32_t rgb) {
    drPropPutInt(entity, DR_PROP_COLOR_RGB, int32_t(rgb));
    drPropPutInt(entity, DR_PROP_FCOLOR_RGB, int32_t(rgb));
    drPropPutFloat(entity, DR_PROP_LWIDTH, double(rgb));
}

}  // namespace

void DrawTextStyleSample(DrHandle window) {
    DrHandle drawing = drPropGetHandle(window, DR_PROP_WND_DRAWING);
    DrHandle block = drPropGetHandle(window, DR_PROP_WND_BLOCK);
    if (!drawing || !block) return;
    drPropPutInt(drawing, DR_PROP_DRW_MODEL_BACKGROUND, 0xFFFFFF);
    drPropPutInt(drawing, DR_PROP_DRW_MODEL_FOREGROUND, 0x8CE6F0);
    drPropPutInt(drawing, DR_PROP_DRW_COLOR, 255);
    int k = 0;
    for (const char16_t* font : kSampleFonts) {
        const std::u16string name = std::u16string(u"Sample ") + font;
        DrHandle style = drDrwAddTextStyle(drawing, name.c_str(), font, k < kSampleStrokeFonts ? 0 : 1);
        if (k == 0 && style) drPropPutHandle(drawing, DR_PROP_DRW_TEXT_STYLE, style);
        ++k;
    }
    for (int r = 0; r < kSampleRows; ++r) {
        for (int c = 0; c < kSampleColumns; ++c) {
            const int n = kSampleColumns * r + c;
            const double x = 120 + 224 * c, y = 24420 - 132 * r;
            uint8_t red = 0, green = 0, blue = 0;
            std::string colourName;
            const uint32_t rgb = PaletteColourToRgb(n, &red, &green, &blue, &colourName);
            const std::u16string label = Utf8ToWide(std::to_string(n) + ": " + colourName);
            Colour(drBlockAddRect(block, x, y, 200, 100, 0, 0), rgb);
            Colour(drBlockAddRect(block, x, y, 184, 84, 0, 1), rgb);
            DrHandle text = drBlockAddText2(block, label.c_str(), x, double(int(y - 62)), 4, 9, 1, 0, 0);
            drPropPutInt(text, DR_PROP_COLOR_RGB, int32_t(rgb));
        }
    }
    drBlockUpdate(block, 1, nullptr);
    drWndExeCommand(window, DR_CMD_ZOOM_EXTENTS, 0);
}
