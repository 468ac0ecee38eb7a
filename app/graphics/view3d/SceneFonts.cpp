// Stroke fonts of the 3D view's texts: a bounded reader of KTFONT02 images
// and the layout of a text into line segments.
#include "SceneFonts.h"

#include <cmath>
#include <fstream>
#include <numbers>

#include "graphics/samples/SampleFolders.h"

namespace {

// Header: magic, name, glyph count, units, a reserved word, the offset of
// the glyph data, the point form (1: two 16-bit coordinates), padding; then
// one index entry (code, offset into the data) per glyph.
constexpr size_t kHeaderSize = 100, kIndexEntry = 6, kGlyphHeader = 8;
constexpr size_t kCountAt = 56, kUnitsAt = 58, kDataAt = 64, kFormAt = 68;

// Assembled byte by byte, so neither the alignment of the data nor the machine's byte order
// matters: 34 12 reads as 0x1234.
uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
// Reinterprets the upper half of the range as negative, so 0xFFFF becomes -1; strokes may reach
// left of or below the origin.
int16_t S16(const uint8_t* p) { return int16_t(U16(p)); }
uint32_t U32(const uint8_t* p) {
    // The casts come before the shifts, since shifting a promoted int by 24 could run into its
    // sign bit.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The two fonts of a run, built on first use; nothing else reaches them.
struct LoadedFonts {
    StrokeFont fonts[2];
    bool loaded = false;
};

LoadedFonts& Loaded() {
    static LoadedFonts holder;
    return holder;
}

bool LoadFontFile(const std::string& path, StrokeFont& font) {
    if (path.empty()) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    // A font image is small; anything beyond 4 MB is no font of ours.
    std::vector<uint8_t> bytes;
    bytes.reserve(1 << 16);
    char buffer[1 << 14];
    // The last, partial block makes read() fail but still has a count, so the second test keeps
    // it. A file of 20000 bytes arrives as 16384 and then 3616.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        bytes.insert(bytes.end(), buffer, buffer + in.gcount());
        if (bytes.size() > (size_t(4) << 20)) return false;
    }
    return ReadStrokeFont(bytes.data(), bytes.size(), font);
}

}  // namespace

bool ReadStrokeFont(const uint8_t* data, size_t size, StrokeFont& font) {
    // The length test must come first, because the comparison reads eight bytes.
    if (!data || size < kHeaderSize || std::string(reinterpret_cast<const char*>(data), 8) != "KTFONT02") return false;
    const size_t count = U16(data + kCountAt);
    const int units = U16(data + kUnitsAt);
    const size_t dataOffset = U32(data + kDataAt);
    if (units <= 0 || data[kFormAt] != 1) return false;
    // The glyph data must start behind the index: with two glyphs, at 100 + 2 * 6 = 112 or later.
    if (kHeaderSize + count * kIndexEntry > size || dataOffset > size || dataOffset < kHeaderSize + count * kIndexEntry)
        return false;
    StrokeFont out;
    out.units = units;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* entry = data + kHeaderSize + i * kIndexEntry;
        const uint32_t code = U16(entry);
        const size_t at = U32(entry + 2);
        // Compares by subtraction, so a huge offset can't wrap a sum past the limit. The first
        // test makes the second subtraction valid, which in turn guarantees the eight header bytes
        // read below.
        if (at > size - dataOffset || size - dataOffset - at < kGlyphHeader) return false;
        const uint8_t* glyph = data + dataOffset + at;
        const size_t room = size - dataOffset - at;
        StrokeGlyph g;
        g.advance = U16(glyph + 2);
        const size_t contours = glyph[6];
        // One byte per contour, its point count, sits between the glyph header and the
        // coordinates.
        if (kGlyphHeader + contours > room) return false;
        size_t pointsAt = kGlyphHeader + contours;
        for (size_t c = 0; c < contours; ++c) {
            const size_t points = glyph[kGlyphHeader + c];
            // pointsAt starts within `room` and grows by amounts checked here, so the difference
            // can't go below zero.
            if (points * 4 > room - pointsAt) return false;
            std::vector<std::pair<int, int>> stroke;
            for (size_t k = 0; k < points; ++k, pointsAt += 4)
                stroke.emplace_back(S16(glyph + pointsAt), S16(glyph + pointsAt + 2));
            g.strokes.push_back(std::move(stroke));
        }
        // A code listed twice keeps its later glyph.
        out.glyphs[code] = std::move(g);
    }
    font = std::move(out);
    return true;
}

bool LoadSceneFonts() {
    LoadedFonts& held = Loaded();
    if (held.loaded) return true;
    StrokeFont txt, italic;
    // Both fonts are read into locals first, so the holder stays empty unless both succeed.
    if (!LoadFontFile(ProgramFile("TXT.SHX"), txt) || !LoadFontFile(ProgramFile("ITALIC.SHX"), italic)) return false;
    held.fonts[0] = std::move(txt);
    held.fonts[1] = std::move(italic);
    held.loaded = true;
    return true;
}

const StrokeFont* SceneFont(int index) {
    const LoadedFonts& held = Loaded();
    // The pointer stays valid afterwards, because LoadSceneFonts doesn't replace fonts once they
    // are loaded.
    return held.loaded && (index == 0 || index == 1) ? &held.fonts[index] : nullptr;
}

std::vector<double> LayoutSceneText(const StrokeFont& font, const SceneTextStyle& style, const std::string& text) {
    std::vector<double> out;
    const double scale = style.height / font.units;
    const double wide = style.widthPercent / 100;
    const double slant = std::tan(style.slantDegrees * std::numbers::pi / 180);
    const double gap = style.height * style.letterSpacing / 100;
    // The extra spacing comes on top of one height: at 50 percent lines lie 1.5 heights apart.
    const double lineStep = style.height * (1 + style.lineSpacing / 100);
    const auto space = font.glyphs.find(' ');
    const int spaceAdvance = space != font.glyphs.end() ? space->second.advance : font.units / 2;
    double x = 0, y = 0;
    // Taken as unsigned so that bytes above 127 look up codes 128-255 instead of turning into
    // negative numbers.
    for (unsigned char ch : text) {
        if (ch == '\r') continue;
        if (ch == '\n') {
            x = 0;
            y -= lineStep;
            continue;
        }
        const auto found = font.glyphs.find(ch);
        // A character without a glyph leaves a blank as wide as a space.
        if (found == font.glyphs.end()) {
            x += spaceAdvance * scale * wide + gap;
            continue;
        }
        for (const auto& stroke : found->second.strokes) {
            // A stroke of n points gives n - 1 segments, its inner points written twice; with
            // fewer than two points it draws nothing.
            for (size_t k = 0; k + 1 < stroke.size(); ++k) {
                for (size_t e = k; e <= k + 1; ++e) {
                    const double gy = stroke[e].second * scale;
                    // The slant is added before the width factor, so narrowing reduces the lean
                    // too. At 45 degrees and 50 percent, a point 10 above the base line moves
                    // right by 5.
                    out.push_back(x + (stroke[e].first * scale + gy * slant) * wide);
                    out.push_back(y + gy);
                    out.push_back(0);
                }
            }
        }
        // The width factor applies to the advance but not to the letter gap.
        x += found->second.advance * scale * wide + gap;
    }
    return out;
}
