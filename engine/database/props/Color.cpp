/*
 * Converts colours between their int32 value, their texts, their index and a displayable RGB.
 * IndexBits makes the split that most conversions start from: -1 sends a value down the RGB path,
 * anything else is an index. Indices then go through one table of names and one palette, which is
 * built at first use, shared by all drawings and changed by SetPaletteEntry and ResetPalette.
 * ParseColor can read back the texts ColorToString writes, except the empty one.
 */
#include "database/props/Color.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "base/CWvLangTable.h"
#include "base/CWvStream.h"
#include "database/drawing/DrDrawing.h"
#include "database/drawing/DrDrawingSettings.h"
#include "database/tables/RecordCompare.h"

namespace {

constexpr int kIndexByBlock = 0;
constexpr int kIndexForeground = 7;
constexpr int kIndexByLayer = 256;
constexpr int kIndexByColor = 258;
constexpr int kIndexBackground = 259;

// The nine palette colours that have names, by index 1-9.
struct NamedColor {
    // Fixed text matched by ParseColor, while displayKey is looked up in the language table, so
    // the words accepted do not change with the language.
    const char16_t* parsedName;
    const char16_t* displayKey;
};
constexpr NamedColor kNamedColors[9] = {
    {u"red", u"COLOR_RED"},         {u"yellow", u"COLOR_YELLOW"},
    {u"green", u"COLOR_GREEN"},     {u"cyan", u"COLOR_CYAN"},
    {u"blue", u"COLOR_BLUE"},       {u"magenta", u"COLOR_MAGENTA"},
    {u"foreground", u"COLOR_FORE"}, {u"gray", u"COLOR_GREY"},
    {u"ltgray", u"COLOR_LTGREY"},
};

// The low nine bits of an indexed (negative) colour; -1 for RGB.
int IndexBits(int32_t color) { return color < 0 ? int(uint32_t(color) & 0x1FF) : -1; }

int Red(int32_t rgb) { return rgb & 0xFF; }
int Green(int32_t rgb) { return (rgb >> 8) & 0xFF; }
int Blue(int32_t rgb) { return (rgb >> 16) & 0xFF; }

// Hue and shade colours 10-249: 24 hues 15 degrees apart, each in five
// brightnesses at full and half saturation.
int32_t HueShadeEntry(int index) {
    static constexpr int kBrightness[5] = {255, 204, 153, 127, 76};
    // Index 32 gives hue 2, shade 2, 30 degrees and f = 0.5, so c is (1, 0.5, 0); at brightness
    // 204 the entry is (204, 102, 0). Index 33 has the same hue and brightness at half saturation:
    // (204, 153, 102).
    const int hue = (index - 10) / 10;
    const int shade = (index - 10) % 10;
    const int degrees = 15 * hue;
    const double f = (degrees % 60) / 60.0;
    double c[3];
    // In each sixth of the circle one channel is full, one is off and one rises or falls with f.
    // Index 249 gives 345 degrees, so the default is the last sixth.
    switch (degrees / 60) {
        case 0: c[0] = 1; c[1] = f; c[2] = 0; break;
        case 1: c[0] = 1 - f; c[1] = 1; c[2] = 0; break;
        case 2: c[0] = 0; c[1] = 1; c[2] = f; break;
        case 3: c[0] = 0; c[1] = 1 - f; c[2] = 1; break;
        case 4: c[0] = f; c[1] = 0; c[2] = 1; break;
        default: c[0] = 1; c[1] = 0; c[2] = 1 - f; break;
    }
    const double brightness = kBrightness[shade / 2];
    int v[3];
    for (int k = 0; k < 3; ++k) {
        const double component = (shade % 2) ? 0.5 + 0.5 * c[k] : c[k];
        // Cut, not rounded: index 20 has 0.25 * 255 = 63.75 for green and stores 63.
        v[k] = int(component * brightness);
    }
    return MakeRGB(v[0], v[1], v[2]);
}

std::array<int32_t, kPaletteSize> DefaultPalette() {
    std::array<int32_t, kPaletteSize> p{};
    p[0] = MakeRGB(0, 0, 0);
    p[1] = MakeRGB(255, 0, 0);
    p[2] = MakeRGB(255, 255, 0);
    p[3] = MakeRGB(0, 255, 0);
    p[4] = MakeRGB(0, 255, 255);
    p[5] = MakeRGB(0, 0, 255);
    p[6] = MakeRGB(255, 0, 255);
    p[7] = MakeRGB(200, 0, 0);
    p[8] = MakeRGB(152, 152, 152);
    p[9] = MakeRGB(192, 192, 192);
    for (int i = 10; i < 250; ++i) p[size_t(i)] = HueShadeEntry(i);
    // These replace computed entries, so they must follow the loop: 148 comes out of it as (0, 57,
    // 76).
    p[148] = MakeRGB(0, 51, 76);
    p[155] = MakeRGB(78, 114, 153);
    p[165] = MakeRGB(78, 95, 153);
    p[189] = MakeRGB(37, 38, 76);
    p[208] = MakeRGB(37, 0, 76);
    static constexpr int kGreys[6] = {51, 91, 132, 173, 214, 255};
    for (int i = 0; i < 6; ++i) p[size_t(250 + i)] = MakeRGB(kGreys[i], kGreys[i], kGreys[i]);
    return p;
}

std::array<int32_t, kPaletteSize>& Palette() {
    static std::array<int32_t, kPaletteSize> palette = DefaultPalette();
    return palette;
}

bool IsBlank(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

// Reads an optionally signed decimal integer after leading blanks, as the
// C library's %d does; false (p unchanged) without a digit. Huge values are
// held at a bound that every range check refuses.
bool ScanInt(const char16_t*& p, long long& value) {
    const char16_t* s = p;
    while (IsBlank(*s)) ++s;
    bool negative = false;
    if (*s == u'+' || *s == u'-') negative = *s++ == u'-';
    if (*s < u'0' || *s > u'9') return false;
    long long v = 0;
    // Digits past the bound are still consumed, so s ends after the whole number while v stays
    // below 10^13 and cannot overflow.
    for (; *s >= u'0' && *s <= u'9'; ++s)
        if (v < 1000000000000LL) v = v * 10 + (*s - u'0');
    value = negative ? -v : v;
    p = s;
    return true;
}

// "%d,%d,%d": three integers separated by commas.
bool ScanTriple(const char16_t* text, long long v[3]) {
    const char16_t* p = text;
    for (int k = 0; k < 3; ++k) {
        // The comma must follow its number directly, but ScanInt skips blanks after it: "1, 2, 3"
        // is read, "1 ,2,3" is not.
        if (k > 0 && *p++ != u',') return false;
        if (!ScanInt(p, v[k])) return false;
    }
    return true;
}

bool InByteRange(long long v) { return v >= 0 && v <= 255; }

const char16_t* UiText(const char16_t* key) { return LangTable().GetText(key); }

int WriteAscii(const char* text, char16_t* out, size_t capacity) {
    if (capacity == 0) return 0;
    size_t n = 0;
    for (; text[n] && n + 1 < capacity; ++n) out[n] = char16_t(text[n]);
    out[n] = 0;
    return int(n);
}

}  // namespace

bool ParseColor(const char16_t* text, bool allowByLayerBlock, int32_t& color) {
    if (!text) return false;
    if (NamesEqualNoCase(text, u"ByLayer") || NamesEqualNoCase(text, u"256")) {
        if (!allowByLayerBlock) return false;
        color = kColorByLayer;
        return true;
    }
    if (NamesEqualNoCase(text, u"ByBlock") || NamesEqualNoCase(text, u"0")) {
        if (!allowByLayerBlock) return false;
        color = kColorByBlock;
        return true;
    }
    for (int i = 0; i < 9; ++i) {
        if (NamesEqualNoCase(text, kNamedColors[i].parsedName)) {
            // kColorByBlock has just the sign bit set, so adding puts the index into the low bits:
            // "green" is entry 2 and gives 0x80000003.
            color = kColorByBlock + i + 1;
            return true;
        }
    }
    long long v[3];
    // Tried before the single index, which would read "10,20,30" as index 10. For the same reason
    // a triple out of range fails at once.
    if (ScanTriple(text, v)) {
        if (!InByteRange(v[0]) || !InByteRange(v[1]) || !InByteRange(v[2])) return false;
        color = MakeRGB(int(v[0]), int(v[1]), int(v[2]));
        return true;
    }
    const char16_t* p = text;
    long long index = 0;
    if (!ScanInt(p, index) || index < 1 || index > 255) return false;
    color = kColorByBlock + int32_t(index);
    return true;
}

int32_t ParseColorOrForeground(const char16_t* text, bool allowByLayerBlock) {
    int32_t color = kColorForeground;
    ParseColor(text, allowByLayerBlock, color);
    return color;
}

int ColorToString(int32_t color, char16_t* out, size_t capacity) {
    // Stays empty for indices above 256, such as by colour and background, which have no text form
    // here.
    char text[kColorTextCapacity] = "";
    const int index = IndexBits(color);
    if (index < 0)
        std::snprintf(text, sizeof text, "%d, %d, %d", Red(color), Green(color), Blue(color));
    else if (index >= 1 && index <= 255)
        std::snprintf(text, sizeof text, "%d", index);
    else if (index == kIndexByBlock)
        std::snprintf(text, sizeof text, "ByBlock");
    else if (index == kIndexByLayer)
        std::snprintf(text, sizeof text, "ByLayer");
    return WriteAscii(text, out, capacity);
}

const char16_t* ColorToDisplayText(int32_t color) {
    static char16_t buffer[256];
    const int index = IndexBits(color);
    char text[kColorTextCapacity];
    const char16_t* key = nullptr;
    if (index < 0) {
        std::snprintf(text, sizeof text, "%d,%d,%d", Red(color), Green(color), Blue(color));
    } else if (index == kIndexByLayer) {
        key = u"PROP_BYLAYER";
    } else if (index == kIndexByBlock) {
        key = u"PROP_BYBLOCK";
    } else if (index == kIndexByColor) {
        key = u"COLOR_BYCOLOR";
    } else if (index == kIndexBackground) {
        key = u"COLOR_BACKG";
    } else {
        // Index 257 and those from 260 up are reduced to their low byte, as in ResolveColorRGB:
        // 261 shows as 5, the name for blue.
        const int low = index & 0xFF;
        if (low >= 1 && low <= 9)
            key = kNamedColors[low - 1].displayKey;
        else
            std::snprintf(text, sizeof text, "%d", low);
    }
    if (!key) {
        WriteAscii(text, buffer, std::size(buffer));
        return buffer;
    }
    const char16_t* shown = UiText(key);
    size_t n = 0;
    for (; shown[n] && n + 1 < std::size(buffer); ++n) buffer[n] = shown[n];
    buffer[n] = 0;
    return buffer;
}

void IndexToColor(int index, int32_t& color) {
    if (index == kIndexByBlock)
        color = kColorByBlock;
    else if (index >= 1 && index <= 255)
        color = kColorByBlock + index;
    else if (index == kIndexByLayer)
        color = kColorByLayer;
    else if (index == kIndexBackground)
        color = kColorBackground;
}

// 0 is also the index of by block, so a caller that must tell RGB from by block has to look at the
// sign first.
int ColorToIndex(int32_t color) {
    const int index = IndexBits(color);
    return (index >= 0 && index <= kIndexByLayer) ? index : 0;
}

int NearestPaletteIndex(int32_t color) {
    if (color < 0) return ColorToIndex(color);
    const auto& palette = Palette();
    int best = kIndexForeground;
    // Above the largest possible distance, 3 * 255 = 765, so the first entry compared already
    // replaces it.
    int bestDistance = 1000;
    for (int i = 1; i < kPaletteSize; ++i) {
        // Index 7 resolves to the foreground rather than to its palette entry, so it cannot stand
        // for a fixed RGB.
        if (i == kIndexForeground) continue;
        const int32_t e = palette[size_t(i)];
        const int distance = std::abs(Red(e) - Red(color)) + std::abs(Green(e) - Green(color)) +
                             std::abs(Blue(e) - Blue(color));
        // Strictly less, so a tie goes to the lowest index: in the default palette pure red
        // matches entries 1 and 10 and gives 1.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

int32_t ResolveColorRGB(int32_t color, const DrDrawing* drawing) {
    const int index = IndexBits(color);
    if (index < 0) return color & 0xFFFFFF;
    const bool special = index == kIndexByBlock || index == kIndexForeground ||
                         index == kIndexByLayer || index == kIndexByColor || index == kIndexBackground;
    // Ordinary palette indices do not depend on the drawing, so they resolve even when it is null.
    if (!special) return Palette()[size_t(index & 0xFF)];
    if (!drawing) return kDefaultColorRGB;
    const DrDrawingSettings& settings = drawing->GetSettings();
    const int32_t foreground = settings.modelForegroundColor & 0xFFFFFF;
    if (index == kIndexBackground) return settings.modelBackgroundColor & 0xFFFFFF;
    if (index == kIndexByLayer) {
        // A layer colour that is itself by layer would resolve forever: it
        // gives the foreground, as does a drawing without a current layer.
        int32_t layerColor = 0;
        // The test keeps the recursion one level deep: the second call cannot take this branch.
        if (drawing->GetCurrentLayerColor(layerColor) && IndexBits(layerColor) != kIndexByLayer)
            return ResolveColorRGB(layerColor, drawing);
    }
    // By block, foreground and by colour end here too; a by-block colour is not looked up in a
    // block.
    return foreground;
}

bool IsIndexColor(int32_t color) {
    const int index = IndexBits(color);
    return index >= 1 && index <= 255;
}

// Index 7 answers true here and in IsIndexColor; background answers true in neither.
bool IsSpecialColor(int32_t color) {
    const int index = IndexBits(color);
    return index == kIndexByBlock || index == kIndexForeground || index == kIndexByLayer ||
           index == kIndexByColor;
}

int32_t MakeRGB(int red, int green, int blue) {
    // Parts are masked, not clamped: 256 becomes 0. The top byte stays 0, so the result is never
    // negative and cannot be taken for an index.
    return int32_t((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}

void FromIndexOrRGB(bool isIndex, int value, int32_t& color) {
    if (isIndex)
        IndexToColor(value, color);
    else
        color = value & 0xFFFFFF;
}

int32_t ReadColor(CWvStream& stream) { return stream.ReadInt32(); }

void WriteColor(CWvStream& stream, int32_t color) { stream.WriteInt32(color); }

int32_t GetPaletteEntry(int index) {
    return (index >= 0 && index < kPaletteSize) ? Palette()[size_t(index)] : 0;
}

bool SetPaletteEntry(int index, int32_t rgb) {
    // Index 0 means by block and 7 the foreground, and ResolveColorRGB takes neither from the
    // palette, so a value stored there would not show.
    if (index < 1 || index >= kPaletteSize || index == kIndexForeground) return false;
    Palette()[size_t(index)] = rgb & 0xFFFFFF;
    return true;
}

void ResetPalette() { Palette() = DefaultPalette(); }
