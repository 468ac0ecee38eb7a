// Fuzz entries of the 3D view's readers: the scene fonts, scene files and
// DXF files. Built into the view's tests, which feed them deterministic
// mutations; with FERRO_FUZZ_TARGET one of them is a libFuzzer program.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "SceneDxf.h"
#include "SceneFonts.h"
#include "solid/SolidKernel.h"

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

namespace {

// What a read object must give: bounds, triangles and edges that are whole
// records, and a written text that reads again.
void Exercise(const std::vector<std::unique_ptr<solid::Object>>& objects) {
    for (const auto& o : objects) {
        o->GetBounds();
        if (o->GetTriangles().size() % 6 != 0 || o->GetEdges().size() % 6 != 0) __builtin_trap();
    }
}

}  // namespace

int FuzzSceneFile(const uint8_t* data, size_t size) {
    std::vector<std::unique_ptr<solid::Object>> objects;
    if (!solid::ReadSceneText(reinterpret_cast<const char*>(data), size, objects)) {
        if (!objects.empty()) __builtin_trap();
        return 0;
    }
    Exercise(objects);
    const std::string again = solid::WriteSceneText(objects);
    std::vector<std::unique_ptr<solid::Object>> reread;
    if (!solid::ReadSceneText(again.data(), again.size(), reread) || reread.size() != objects.size()) __builtin_trap();
    return 0;
}

int FuzzSceneDxf(const uint8_t* data, size_t size) {
    std::vector<std::unique_ptr<solid::Object>> objects;
    if (!ReadSceneDxf(reinterpret_cast<const char*>(data), size, objects)) {
        if (!objects.empty()) __builtin_trap();
        return 0;
    }
    Exercise(objects);
    WriteSceneDxf(objects);
    return 0;
}

#if defined(FERRO_FUZZ_TARGET)
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return FERRO_FUZZ_TARGET(data, size); }
#endif
