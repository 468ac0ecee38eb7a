// The exported colour functions: the palette and its fixed entries, the
// palette file (round trip, an unterminated last line, the open dialog and
// mutated files) and the parts of colour texts.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ApiTestSupport.h"
#include "api/color/PaletteFile.h"
#include "support/testing/ByteMutations.h"
#include "database/props/Color.h"
#include "ui/commdlg.h"
#include "ui/script.h"
#include "sys/tests/temp_folder.h"

// Drives the exported colour functions and the palette reader and writer against one palette that
// lives outside the tests. The fixture resets that palette before and after each test, so a
// changed entry cannot leak into the next one. The file tests fill the palette with computed
// colours, write it out, reset it and read it back, so a match can only come from the file.
// Entries 0 and 7 are the exceptions throughout: the setter and the reader both refuse them. The
// mutation test feeds the same damaged bytes to the reader and to the fuzz entry point declared
// here.
int FuzzPaletteReader(const uint8_t* data, size_t size);

namespace {

class PaletteApi : public ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        ResetPalette();
    }
    void TearDown() override {
        ResetPalette();
        // Removing a file that does not exist is no error for std::filesystem, so tests that write
        // no palette file need no check.
        std::filesystem::remove(file);
        ApiTest::TearDown();
    }
    // The channels start at -1, which is no colour value, so an output the function leaves
    // unwritten shows up in the comparison. The return value is dropped here; tests that need it
    // call the function directly.
    std::vector<int32_t> Rgb(int32_t index) {
        int32_t r = -1, g = -1, b = -1;
        drColorGetPalette(index, &r, &g, &b);
        return {r, g, b};
    }

    os::testing::TempFolder temp;
    // Built from temp, so it must stay declared after it: members are initialised in the order of
    // their declaration.
    std::filesystem::path file = temp / "ferro_api_palette.drp";
};

using V = std::vector<int32_t>;

TEST_F(PaletteApi, DefaultPaletteAndItsFixedEntries) {
    EXPECT_EQ(Rgb(20), (V{255, 63, 0}));
    EXPECT_EQ(Rgb(40), (V{255, 191, 0}));
    EXPECT_EQ(Rgb(241), (V{255, 127, 159}));
    EXPECT_EQ(Rgb(249), (V{76, 38, 47}));
    EXPECT_EQ(Rgb(148), (V{0, 51, 76}));
    const int32_t greys[6] = {51, 91, 132, 173, 214, 255};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Rgb(250 + i), (V{greys[i], greys[i], greys[i]}));
    // 0 and 7 lie inside the index range but are refused just like 256 and -1. The call accepts
    // null outputs, and when it fails it still writes zeros to those it is given.
    for (int32_t bad : {0, 7, 256, -1}) {
        EXPECT_EQ(drColorGetPalette(bad, nullptr, nullptr, nullptr), 0);
        EXPECT_EQ(Rgb(bad), (V{0, 0, 0})) << bad;
    }
    EXPECT_EQ(drColorSetPalette(7, 1, 2, 3), 0);
    EXPECT_EQ(drColorSetPalette(0, 1, 2, 3), 0);
    EXPECT_EQ(drColorSetPalette(256, 1, 2, 3), 0);
    EXPECT_EQ(drColorSetPalette(9, 257, -1, 3), 1);  // modulo 256
    // Channels wrap instead of being clamped: 257 becomes 1 and -1 becomes 255.
    EXPECT_EQ(Rgb(9), (V{1, 255, 3}));
    // The refused write above left the foreground alone. GetPaletteEntry shows its stored colour,
    // while drColorGetPalette answers zeros for index 7.
    EXPECT_EQ(GetPaletteEntry(7), MakeRGB(200, 0, 0));
}

TEST_F(PaletteApi, FileRoundTripKeepsEveryChangeableEntry) {
    // Gives each changeable entry a colour computed from its index, so a swapped line or channel
    // is noticed. Entry 9 becomes 9, 246 and 63, as 9 * 7 = 63.
    for (int i = 1; i < 256; ++i)
        if (i != 7) drColorSetPalette(i, i, 255 - i, (i * 7) % 256);
    const std::u16string name = file.u16string();
    ASSERT_EQ(drColorSavePalette(name.c_str(), nullptr), 1);
    EXPECT_EQ(ResultText(), name);
    std::vector<std::string> lines;
    {
        std::ifstream in(file);
        for (std::string l; std::getline(in, l);) lines.push_back(l);
    }
    // The fixed entries are written as well, so a line's position equals its index. Their zeros do
    // no harm on loading, because the reader skips indices 0 and 7.
    ASSERT_EQ(lines.size(), 256u);
    EXPECT_EQ(lines[0], "  0   0   0   0 ByBlock");
    EXPECT_EQ(lines[7], "  0   0   0   0 Foreground");
    EXPECT_EQ(lines[9], "  9   9 246  63 9");

    // Puts the built-in colours back first; otherwise the load below could do nothing and the
    // comparison would still hold.
    EXPECT_EQ(drColorLoadPalette(u"<default>", nullptr), 1);
    EXPECT_EQ(Rgb(20), (V{255, 63, 0}));
    ASSERT_EQ(drColorLoadPalette(name.c_str(), nullptr), 1);
    EXPECT_EQ(ResultText(), name);
    for (int i = 1; i < 256; ++i) {
        if (i != 7) {
            EXPECT_EQ(Rgb(i), (V{i, 255 - i, (i * 7) % 256})) << i;
        }
    }
    EXPECT_EQ(GetPaletteEntry(7), MakeRGB(200, 0, 0));
    EXPECT_EQ(drColorLoadPalette(u"/nonexistent/folder/x.drp", nullptr), 0);
    // A failed load empties the result text, so the name from the earlier success does not linger.
    EXPECT_EQ(ResultText(), u"");
}

TEST_F(PaletteApi, ReaderUsesOnlyTerminatedLinesOfFourIntegers) {
    const std::string text =
        "  1  10  20  30 1\n"
        "7 1 1 1\n"           // the foreground is fixed
        "0 1 1 1\n"           // so is by block
        "3 x 1 1\n"           // not four integers
        "4 260 -1 5 extra\r\n"
        "5 1 2 3";            // no line break: ignored
    // The two lines that count are those for 1 and 4. In the latter 260 wraps to 4 and -1 to 255,
    // and the trailing word and carriage return are ignored.
    EXPECT_EQ(PaletteFile::Read(reinterpret_cast<const uint8_t*>(text.data()), text.size()), 2);
    EXPECT_EQ(Rgb(1), (V{10, 20, 30}));
    EXPECT_EQ(Rgb(4), (V{4, 255, 5}));
    // Entries 5 and 3 still have their default blue and green, so the rejected lines changed
    // nothing.
    EXPECT_EQ(Rgb(5), (V{0, 0, 255}));
    EXPECT_EQ(Rgb(3), (V{0, 255, 0}));
    // Only 256 lines are read.
    std::string many;
    // Empty lines use up the limit too, which leaves the valid line after them as number 257.
    for (int i = 0; i < 256; ++i) many += "\n";
    many += "6 1 2 3\n";
    EXPECT_EQ(PaletteFile::Read(reinterpret_cast<const uint8_t*>(many.data()), many.size()), 0);
}

TEST_F(PaletteApi, MutatedPaletteFilesReadSafely) {
    // A palette of its own, so that a read that sets nothing shows.
    for (int i = 1; i < kPaletteSize; ++i)
        if (i != 7) drColorSetPalette(i, (i * 7) % 256, (i * 13) % 256, (i * 29) % 256);
    const std::string seed = PaletteFile::Write();
    ResetPalette();
    // 254 is the 256 written lines less those of entries 0 and 7.
    ASSERT_EQ(PaletteFile::Read(reinterpret_cast<const uint8_t*>(seed.data()), seed.size()), 254);
    // Works out to 120, 40 and 168: 1400, 2600 and 5800 modulo 256.
    EXPECT_EQ(Rgb(200), (V{200 * 7 % 256, 200 * 13 % 256, 200 * 29 % 256}));
    ResetPalette();
    // Whatever is read: at most one entry per line break within the first
    // 256 lines, 0 and 7 never change, each entry a colour of 24 bits.
    FeedMutations(std::vector<uint8_t>(seed.begin(), seed.end()), 1191, 300, [](const std::vector<uint8_t>& m) {
        const int set = PaletteFile::Read(m.data(), m.size());
        const auto breaks = std::count(m.begin(), m.end(), uint8_t('\n'));
        EXPECT_GE(set, 0);
        EXPECT_LE(set, std::min<int>(int(breaks), int(PaletteFile::kMaxLines)));
        EXPECT_EQ(GetPaletteEntry(0), 0);
        EXPECT_EQ(GetPaletteEntry(7), int32_t(MakeRGB(200, 0, 0)));
        for (int i = 0; i < kPaletteSize; ++i) EXPECT_EQ(GetPaletteEntry(i) & ~0xFFFFFF, 0) << i;
        // The next mutation has to start from the default palette, or entries set by this one
        // would carry over.
        ResetPalette();
        FuzzPaletteReader(m.data(), m.size());
    });
    FuzzPaletteReader(nullptr, 0);
}

TEST_F(PaletteApi, EmptyNamesAskForTheFile) {
    os::headless::Session session;
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the load reads it.
    std::ofstream(file) << "12 1 2 3\n";
    const std::u16string name = file.u16string();
    // The answer has to be queued before the call that opens the dialog.
    os::script::on(os::kOpenFileTemplate).type(os::kFileNameEdit, name).click(os::IDOK);
    EXPECT_EQ(drColorLoadPalette(u"", nullptr), 1);
    EXPECT_EQ(Rgb(12), (V{1, 2, 3}));
    EXPECT_EQ(ResultText(), name);
    os::script::on(os::kOpenFileTemplate).click(os::IDCANCEL);
    EXPECT_EQ(drColorLoadPalette(nullptr, nullptr), 0);
    // A handle that is no window: code 1, the active window owns the dialog.
    int bogus = 0;
    os::script::on(os::kSaveFileTemplate).click(os::IDCANCEL);
    EXPECT_EQ(drColorSavePalette(nullptr, &bogus), 0);
    EXPECT_EQ(drGetErrorCode(), 1);
}

TEST_F(PaletteApi, PartsOfColourTexts) {
    EXPECT_EQ(drColorGetIndex(u"255,0,0"), 1);
    // Here ByLayer gives 7, the same answer as for unreadable or null text, whereas drColorToVal
    // below reports it as index 256.
    EXPECT_EQ(drColorGetIndex(u"ByLayer"), 7);
    EXPECT_EQ(drColorGetIndex(u"5"), 5);
    EXPECT_EQ(drColorGetIndex(u"nonsense"), 7);
    EXPECT_EQ(drColorGetIndex(nullptr), 7);
    int32_t isRgb = -1, index = -1, r = -1, g = -1, b = -1;
    ASSERT_EQ(drColorToVal(u"ByLayer", &isRgb, &index, &r, &g, &b), 1);
    // The resolved colour holds red in the low byte, then green, then blue, which is why the
    // expected channels are shifted out by 0, 8 and 16 bits.
    const int32_t fg = ResolveColorRGB(kColorForeground, nullptr);
    EXPECT_EQ((V{isRgb, index, r, g, b}), (V{0, 256, fg & 0xFF, (fg >> 8) & 0xFF, (fg >> 16) & 0xFF}));
    ASSERT_EQ(drColorToVal(u"10,20,30", &isRgb, &index, &r, &g, &b), 1);
    EXPECT_EQ((V{isRgb, index, r, g, b}), (V{1, 0, 10, 20, 30}));
    ASSERT_EQ(drColorToVal(u"blue", &isRgb, &index, nullptr, nullptr, &b), 1);
    EXPECT_EQ((V{isRgb, index, b}), (V{0, 5, 255}));
    // 9 is a marker: a text that cannot be parsed must leave the outputs as they were.
    isRgb = 9;
    EXPECT_EQ(drColorToVal(u"x", &isRgb, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(isRgb, 9);
    EXPECT_EQ(drColorGetRed(u"0,128,255"), 0);
    EXPECT_EQ(drColorGetGreen(u"0,128,255"), 128);
    EXPECT_EQ(drColorGetBlue(u"0,128,255"), 255);
    // The channel getters read just the three-number form; a colour name gives 0 even for red's
    // own channel.
    EXPECT_EQ(drColorGetRed(u"red"), 0);
    EXPECT_EQ(drColorIsRGB(u"1,2,3"), 1);
    EXPECT_EQ(drColorIsRGB(u"3"), 0);
}

}  // namespace
