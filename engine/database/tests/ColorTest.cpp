/*
 * Checks colours packed into 32 bits: an RGB value with red in the lowest byte, a palette index
 * with the top bit set (0x80000001 is index 1), or one of a few special values such as by layer
 * and background. The tests take these through file texts, display texts, index numbers, the
 * palette and the stored bytes, and finally resolve them to plain RGB with or without a drawing.
 * The palette is global and can be changed, so the fixture resets it before and after each test.
 * Conversions that fail are expected to leave their output untouched.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/props/Color.h"
#include "database/tables/DrDbLayerTable.h"
#include "database/tests/DatabaseTestSupport.h"
#include "database/tests/DrawingFixture.h"

namespace {

class ColorTest : public LangTableFixture {
protected:
    void SetUp() override { ResetPalette(); }
    void TearDown() override {
        ResetPalette();
        LangTableFixture::TearDown();
    }
};

// Preloaded into output arguments. No case expects it as a real result, so finding it afterwards
// proves the call wrote nothing.
constexpr int32_t kUnchanged = 0x123456;

TEST_F(ColorTest, ParseTexts) {
    struct Case {
        const char16_t* text;
        // Whether by layer and by block are accepted, as names or as the numbers 256 and 0.
        bool allow;
        bool ok;
        int32_t color;
    };
    // Three numbers from 0 to 255 make an RGB value, red lowest, so 1,2,3 gives 0x00030201. A text
    // that does not have that form is read as a leading index: "1,2" gives index 1. A triple with
    // a number out of range fails outright.
    const Case cases[] = {
        {u"ByLayer", true, true, kColorByLayer},
        {u"bylayer", false, false, kUnchanged},
        {u"256", true, true, kColorByLayer},
        {u"256", false, false, kUnchanged},
        {u"BYBLOCK", true, true, kColorByBlock},
        {u"0", true, true, kColorByBlock},
        {u"0", false, false, kUnchanged},
        {u"7", false, true, kColorForeground},
        {u"Red", false, true, int32_t(0x80000001u)},
        {u"LtGray", false, true, int32_t(0x80000009u)},
        {u"foreground", false, true, kColorForeground},
        {u"255,0,0", false, true, 0x000000FF},
        {u"255, 0, 0", false, true, 0x000000FF},
        {u" 1,2,3 trailing", false, true, 0x00030201},
        {u"0,0,256", false, false, kUnchanged},  // the index step is not tried
        {u"-1,0,0", false, false, kUnchanged},
        {u"12 ,0,0", false, true, int32_t(0x8000000Cu)},  // not a triple: the leading integer
        {u"1,2", false, true, int32_t(0x80000001u)},
        {u"255", false, true, int32_t(0x800000FFu)},
        {u" 42abc", false, true, int32_t(0x8000002Au)},
        {u"300", true, false, kUnchanged},
        {u"-5", true, false, kUnchanged},
        {u"purple", true, false, kUnchanged},
        {u"", true, false, kUnchanged},
        {u"99999999999999999999,0,0", false, false, kUnchanged},
    };
    for (const Case& c : cases) {
        int32_t color = kUnchanged;
        EXPECT_EQ(ParseColor(c.text, c.allow, color), c.ok) << std::string(c.text, c.text + std::u16string(c.text).size());
        // Compared for failing texts too, since a failed parse must not touch the output.
        EXPECT_EQ(color, c.color) << std::string(c.text, c.text + std::u16string(c.text).size());
    }
    int32_t color = kUnchanged;
    EXPECT_FALSE(ParseColor(nullptr, true, color));
    // Any failure becomes the foreground colour, including a by layer text where that is not
    // allowed.
    EXPECT_EQ(ParseColorOrForeground(u"nonsense", true), kColorForeground);
    EXPECT_EQ(ParseColorOrForeground(u"ByLayer", true), kColorByLayer);
    EXPECT_EQ(ParseColorOrForeground(u"ByLayer", false), kColorForeground);
}

std::u16string ToString(int32_t color) {
    char16_t text[kColorTextCapacity];
    ColorToString(color, text, kColorTextCapacity);
    return text;
}

TEST_F(ColorTest, FileTextsParseBack) {
    // The file form puts a space after each comma, which ParseColor accepts when reading it back.
    EXPECT_EQ(ToString(0x00FFFFFF), u"255, 255, 255");
    EXPECT_EQ(ToString(0x00030201), u"1, 2, 3");
    EXPECT_EQ(ToString(kColorForeground), u"7");
    EXPECT_EQ(ToString(int32_t(0x800000FFu)), u"255");
    EXPECT_EQ(ToString(kColorByBlock), u"ByBlock");
    EXPECT_EQ(ToString(kColorByLayer), u"ByLayer");
    // Background and by colour have no file text, so they are left out of the round trip below.
    EXPECT_EQ(ToString(kColorBackground), u"");
    EXPECT_EQ(ToString(kColorByColor), u"");
    for (int32_t color : {0x00000000, 0x00FFFFFF, 0x0080FF01, int32_t(0x80000001u), kColorForeground,
                          int32_t(0x800000FFu), kColorByBlock, kColorByLayer}) {
        int32_t back = kUnchanged;
        // The special colours must be allowed here, or by block and by layer would not parse.
        EXPECT_TRUE(ParseColor(ToString(color).c_str(), true, back));
        EXPECT_EQ(back, color);
    }
    char16_t small[4];
    // Four units hold three characters and the terminator. The result is the length written, 3,
    // not the 13 of the full text.
    EXPECT_EQ(ColorToString(0x00FFFFFF, small, 4), 3);  // cut to the buffer
    EXPECT_EQ(std::u16string(small), u"255");
}

TEST_F(ColorTest, DisplayTextsComeFromTheUiTable) {
    // Without texts the keys show.
    EXPECT_EQ(std::u16string(ColorToDisplayText(kColorBackground)), u"COLOR_BACKG");
    AddText(u"PROP_BYLAYER", u"ByLayer");
    AddText(u"PROP_BYBLOCK", u"ByBlock");
    AddText(u"COLOR_BYCOLOR", u"ByColor");
    AddText(u"COLOR_BACKG", u"Background");
    AddText(u"COLOR_RED", u"Red");
    AddText(u"COLOR_FORE", u"Foreground");
    AddText(u"COLOR_LTGREY", u"Light Grey");
    struct Case {
        int32_t color;
        const char16_t* shown;
    };
    // Display texts differ from file texts: RGB has no spaces, the foreground shows its name
    // instead of 7, and indexes without a name, such as 10, show their number.
    const Case cases[] = {
        {0x00030201, u"1,2,3"},          {kColorByLayer, u"ByLayer"},
        {kColorByBlock, u"ByBlock"},     {kColorByColor, u"ByColor"},
        {kColorBackground, u"Background"}, {int32_t(0x80000001u), u"Red"},
        {kColorForeground, u"Foreground"}, {int32_t(0x80000009u), u"Light Grey"},
        {int32_t(0x8000000Au), u"10"},    {int32_t(0x800000FFu), u"255"},
    };
    for (const Case& c : cases) EXPECT_EQ(std::u16string(ColorToDisplayText(c.color)), c.shown);
}

TEST_F(ColorTest, IndexConversions) {
    struct Case {
        int index;
        int32_t color;
    };
    // 0, 256 and 259 stand for special colours. 257 and 258 lie between them but are refused like
    // any number out of range, leaving the output as it was.
    const Case cases[] = {{0, kColorByBlock},       {1, int32_t(0x80000001u)}, {255, int32_t(0x800000FFu)},
                          {256, kColorByLayer},     {259, kColorBackground},   {257, kUnchanged},
                          {258, kUnchanged},        {-1, kUnchanged},          {1000, kUnchanged}};
    for (const Case& c : cases) {
        int32_t color = kUnchanged;
        IndexToColor(c.index, color);
        EXPECT_EQ(color, c.color) << c.index;
    }
    EXPECT_EQ(ColorToIndex(kColorByLayer), 256);
    EXPECT_EQ(ColorToIndex(int32_t(0x80000011u)), 17);
    EXPECT_EQ(ColorToIndex(kColorByBlock), 0);
    // Not the reverse of IndexToColor: 259 gives the background, but the background gives 0.
    EXPECT_EQ(ColorToIndex(kColorBackground), 0);
    // An RGB value has no index and also gives 0, so that result alone does not mean by block.
    EXPECT_EQ(ColorToIndex(0x00FF00FF), 0);

    int32_t color = kUnchanged;
    // As RGB the top byte is dropped, so 0xFF010203 becomes 0x00010203 and cannot be taken for an
    // index or special colour.
    FromIndexOrRGB(false, int32_t(0xFF010203u), color);
    EXPECT_EQ(color, 0x00010203);
    FromIndexOrRGB(true, 5, color);
    EXPECT_EQ(color, int32_t(0x80000005u));
    EXPECT_EQ(MakeRGB(1, 2, 3), 0x00030201);
    // Each component keeps its low eight bits: 257 becomes 1, -1 becomes 255 and 512 becomes 0.
    EXPECT_EQ(MakeRGB(256 + 1, -1, 512), 0x0000FF01);
}

TEST_F(ColorTest, Classification) {
    struct Case {
        int32_t color;
        bool index;
        bool special;
    };
    // The two tests overlap and do not cover everything: the foreground is both an index and
    // special, while the background is neither even though its top bit is set.
    const Case cases[] = {
        {0x00000000, false, false},       {0x00FFFFFF, false, false},
        {kColorByBlock, false, true},     {int32_t(0x80000001u), true, false},
        {kColorForeground, true, true},   {int32_t(0x800000FFu), true, false},
        {kColorByLayer, false, true},     {kColorByColor, false, true},
        {kColorBackground, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsIndexColor(c.color), c.index) << std::hex << c.color;
        EXPECT_EQ(IsSpecialColor(c.color), c.special) << std::hex << c.color;
    }
}

TEST_F(ColorTest, DefaultPaletteAndItsExceptions) {
    struct Case {
        int index;
        int r, g, b;
    };
    // Samples the fixed low entries, the computed colours and the greys at the end. Entry 7 holds
    // 200,0,0 although index 7 as a colour means the foreground.
    const Case cases[] = {
        {0, 0, 0, 0},         {1, 255, 0, 0},       {6, 255, 0, 255},     {7, 200, 0, 0},
        {8, 152, 152, 152},   {9, 192, 192, 192},   {10, 255, 0, 0},      {11, 255, 127, 127},
        {12, 204, 0, 0},      {18, 76, 0, 0},       {19, 76, 38, 38},     {20, 255, 63, 0},
        {21, 255, 159, 127},  {30, 255, 127, 0},    {50, 255, 255, 0},    {53, 204, 204, 102},
        {90, 0, 255, 0},      {130, 0, 255, 255},   {134, 0, 153, 153},   {170, 0, 0, 255},
        {210, 255, 0, 255},   {240, 255, 0, 63},    {249, 76, 38, 47},
        {148, 0, 51, 76},     {155, 78, 114, 153},  {165, 78, 95, 153},   {189, 37, 38, 76},
        {208, 37, 0, 76},     {250, 51, 51, 51},    {251, 91, 91, 91},    {252, 132, 132, 132},
        {253, 173, 173, 173}, {254, 214, 214, 214}, {255, 255, 255, 255},
    };
    for (const Case& c : cases) EXPECT_EQ(GetPaletteEntry(c.index), MakeRGB(c.r, c.g, c.b)) << c.index;
    // An index outside the palette reads as 0, the same value as black in entry 0.
    EXPECT_EQ(GetPaletteEntry(256), 0);
    EXPECT_EQ(GetPaletteEntry(-1), 0);
}

TEST_F(ColorTest, PaletteEntriesAndReset) {
    // Entries 0 and 7 are fixed, and indexes outside the palette are refused as well; the check of
    // entry 7 below confirms that nothing was written.
    EXPECT_FALSE(SetPaletteEntry(0, 0x111111));
    EXPECT_FALSE(SetPaletteEntry(7, 0x111111));
    EXPECT_FALSE(SetPaletteEntry(256, 0x111111));
    EXPECT_FALSE(SetPaletteEntry(-3, 0x111111));
    EXPECT_EQ(GetPaletteEntry(7), MakeRGB(200, 0, 0));
    EXPECT_TRUE(SetPaletteEntry(1, 0x112233));
    EXPECT_EQ(GetPaletteEntry(1), 0x112233);
    // An index colour is looked up in the palette as it stands and needs no drawing.
    EXPECT_EQ(ResolveColorRGB(int32_t(0x80000001u), nullptr), 0x112233);
    ResetPalette();
    EXPECT_EQ(GetPaletteEntry(1), MakeRGB(255, 0, 0));
}

TEST_F(ColorTest, NearestPaletteIndex) {
    struct Case {
        int32_t color;
        int index;
    };
    // Black goes to 18 rather than to the grey 51,51,51 in entry 250: that grey is closer in red
    // but about 88 away in a straight line, against 76. Index and special colours skip the search
    // and give the same number as ColorToIndex.
    const Case cases[] = {
        {MakeRGB(0, 0, 0), 18},        // 76, 0, 0 at distance 76; never 0 or 7
        {MakeRGB(255, 0, 0), 1},       // entries 1 and 10 both hold it: the lower wins
        {MakeRGB(200, 0, 0), 12},      // the value of entry 7, which is never a candidate
        {MakeRGB(0, 51, 76), 148},     // an exception entry
        {MakeRGB(254, 254, 254), 255},
        {MakeRGB(152, 152, 152), 8},
        {kColorByLayer, 256},
        {int32_t(0x80000011u), 17},
        {kColorBackground, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(NearestPaletteIndex(c.color), c.index) << std::hex << c.color;

    // The search follows the palette as it stands.
    SetPaletteEntry(250, MakeRGB(1, 1, 1));
    // The changed entry is now less than 2 away from black and beats entry 18.
    EXPECT_EQ(NearestPaletteIndex(MakeRGB(0, 0, 0)), 250);
}

TEST_F(ColorTest, ResolveToRGB) {
    EXPECT_EQ(ResolveColorRGB(0x00ABCDEF, nullptr), 0x00ABCDEF);
    EXPECT_EQ(ResolveColorRGB(int32_t(0x80000005u), nullptr), MakeRGB(0, 0, 255));
    // These colours depend on a drawing, so without one they all fall back to the same default.
    // That includes the foreground, although it is also an index colour.
    for (int32_t special : {kColorByBlock, kColorForeground, kColorByLayer, kColorByColor, kColorBackground})
        EXPECT_EQ(ResolveColorRGB(special, nullptr), kDefaultColorRGB);

    DrDrawing drawing;
    // The two settings differ from each other and from the palette colours used here, so each
    // result shows where it came from.
    drawing.Settings().modelForegroundColor = 0x0000F0;
    drawing.Settings().modelBackgroundColor = 0x0B0000;
    EXPECT_EQ(ResolveColorRGB(kColorBackground, &drawing), 0x0B0000);
    EXPECT_EQ(ResolveColorRGB(kColorByBlock, &drawing), 0x0000F0);
    EXPECT_EQ(ResolveColorRGB(kColorForeground, &drawing), 0x0000F0);
    EXPECT_EQ(ResolveColorRGB(kColorByColor, &drawing), 0x0000F0);
    EXPECT_EQ(ResolveColorRGB(int32_t(0x80000003u), &drawing), MakeRGB(0, 255, 0));

    EXPECT_EQ(ResolveColorRGB(kColorByLayer, &drawing), 0x0000F0);  // no current layer
    DrDbLayer* layer = NewLayer(drawing, u"0", int32_t(0x80000002u));
    // By layer means the drawing's current layer here, since no entity is passed; creating the
    // layer is not enough.
    drawing.GetLayerTable()->SetCurrent(layer);
    EXPECT_EQ(ResolveColorRGB(kColorByLayer, &drawing), MakeRGB(255, 255, 0));
    layer->SetColor(kColorBackground);
    // The layer's own colour is resolved in turn, so a layer set to the background gives the
    // drawing's background colour.
    EXPECT_EQ(ResolveColorRGB(kColorByLayer, &drawing), 0x0B0000);
    // A layer takes no colour by layer (that would resolve forever): it shows
    // the foreground.
    layer->SetColor(kColorByLayer);
    EXPECT_EQ(ResolveColorRGB(kColorByLayer, &drawing), 0x0000F0);
}

TEST_F(ColorTest, StoredAsInt32) {
    const std::vector<uint8_t> bytes = WriteToMemory([](CWvStream& s) { WriteColor(s, kColorBackground); });
    // The value 0x80000103 is stored lowest byte first.
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0x03, 0x01, 0x00, 0x80}));
    // The expected bytes are const, so reading works on a copy.
    std::vector<uint8_t> in = bytes;
    CWvStream s;
    OpenForReading(s, in, 157);
    EXPECT_EQ(ReadColor(s), kColorBackground);
}

}  // namespace
