// Colours of the drawing database. A colour is one int32: a value from 0 up
// is RGB in COLORREF order (0x00BBGGRR); a negative value is indexed, its low
// nine bits being the index (0 by block, 1-255 palette, 256 by layer), with
// two further special values, by colour and background. Also the engine-wide
// 256-entry palette, colour texts and the resolution to displayable RGB.
#pragma once

#include <cstddef>
#include <cstdint>

class CWvStream;
class DrDrawing;

constexpr int32_t kColorByBlock = int32_t(0x80000000u);
constexpr int32_t kColorForeground = int32_t(0x80000007u);
constexpr int32_t kColorByLayer = int32_t(0x80000100u);
constexpr int32_t kColorByColor = int32_t(0x80000102u);
constexpr int32_t kColorBackground = int32_t(0x80000103u);

// What a colour resolves to when no drawing is at hand (white).
constexpr int32_t kDefaultColorRGB = 0xFFFFFF;

constexpr int kPaletteSize = 256;
// Room for every text ColorToString writes ("255, 255, 255").
constexpr size_t kColorTextCapacity = 16;

// Parses a colour text (see the .cpp for the forms accepted). byLayerBlock
// allows "ByLayer"/"256" and "ByBlock"/"0". A failed parse leaves color
// unchanged and answers false.
bool ParseColor(const char16_t* text, bool allowByLayerBlock, int32_t& color);
// ParseColor, foreground when the text does not parse.
int32_t ParseColorOrForeground(const char16_t* text, bool allowByLayerBlock);

// The file and property form: "r, g, b", a palette index, "ByBlock",
// "ByLayer", or the empty text. Returns the text's length.
int ColorToString(int32_t color, char16_t* out, size_t capacity);
// The localised form, in a buffer that the next call overwrites.
const char16_t* ColorToDisplayText(int32_t color);

// 0 by block, 1-255 palette, 256 by layer, 259 background; any other index
// leaves color unchanged.
void IndexToColor(int index, int32_t& color);
// The index (0-256) of an indexed colour; 0 for RGB and the other specials.
int ColorToIndex(int32_t color);
// The palette index nearest to an RGB colour (never 0 or 7; 7 when nothing
// is near); for a negative value its index.
int NearestPaletteIndex(int32_t color);
// A displayable RGB value; the drawing (or null) gives the special colours.
int32_t ResolveColorRGB(int32_t color, const DrDrawing* drawing);

// A palette colour 1-255.
bool IsIndexColor(int32_t color);
// By block, foreground, by layer or by colour.
bool IsSpecialColor(int32_t color);
int32_t MakeRGB(int red, int green, int blue);
// Without isIndex: value as RGB; with it: IndexToColor of value.
void FromIndexOrRGB(bool isIndex, int value, int32_t& color);

int32_t ReadColor(CWvStream& stream);
void WriteColor(CWvStream& stream, int32_t color);

// The engine-wide palette (GUI thread only).
int32_t GetPaletteEntry(int index);
// Stores entries 1-255 except 7 (the foreground); false otherwise.
bool SetPaletteEntry(int index, int32_t rgb);
void ResetPalette();
