// Fuzz entries of the 3D view's readers: the scene fonts. Built into the
// view's tests, which feed them deterministic mutations; with
// FERRO_FUZZ_TARGET one of them is a libFuzzer program.
#include <cstddef>
#include <cstdint>

#include "SceneFonts.h"

int FuzzSceneFont(const uint8_t* data, size_t size) {
    StrokeFont font;
    font.units = -1;
    if (ReadStrokeFont(data, size, font)) {
        if (font.units <= 0) __builtin_trap();
        // One glyph per index entry at most; a stroke holds at most 255 points.
        if (font.glyphs.size() * 6 > size) __builtin_trap();
        for (const auto& [code, glyph] : font.glyphs)
            for (const auto& stroke : glyph.strokes)
                if (stroke.size() > 255) __builtin_trap();
        LayoutSceneText(font, {1, 100, 30, 0, 50}, "Ag\r\n\x01\xff");
    } else if (font.units != -1 || !font.glyphs.empty()) {
        __builtin_trap();
    }
    return 0;
}

#if defined(FERRO_FUZZ_TARGET)
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return FERRO_FUZZ_TARGET(data, size); }
#endif
