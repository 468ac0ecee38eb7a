// QR code and Micro QR code: codewords against the worked examples, mode,
// version and level choice, function patterns, format and version
// information, masks, and symbols read back (zbarimg for QR, the test
// reader for Micro QR).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "BarcodeRaster.h"
#include "MicroQrReader.h"
#include "entities/barcode/CGeBarcode.h"
#include "entities/barcode/MatrixSymbol.h"
#include "entities/barcode/QrSymbol.h"
#include "geometry/GeAngle.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Builds a symbol and leaves the version to the builder; mask -1 leaves the mask to it as well.
// The check is an EXPECT because a fatal gtest assertion can't be used in a function that returns
// a value.
QrSymbol Qr(const std::u16string& text, int level, int mask = -1) {
    QrSymbol s;
    EXPECT_TRUE(BuildQrSymbol(text.c_str(), text.size(), level, mask, s));
    return s;
}

// The Micro QR counterpart of Qr, with no way to force a mask.
QrSymbol MicroQr(const std::u16string& text, int level) {
    QrSymbol s;
    EXPECT_TRUE(BuildMicroQrSymbol(text.c_str(), text.size(), level, s));
    return s;
}

// The grid is row by row with one byte of flags per module, so the function and dark flags can be
// tested independently.
bool IsFunction(const QrSymbol& s, int r, int c) {
    return (s.grid[size_t(r) * size_t(s.side) + size_t(c)] & kModuleFunction) != 0;
}
bool IsDark(const QrSymbol& s, int r, int c) {
    return (s.grid[size_t(r) * size_t(s.side) + size_t(c)] & kModuleDark) != 0;
}

// A text of n lower-case letters (byte mode).
std::u16string Letters(size_t n) {
    // Lower-case letters are outside the alphanumeric set, which is what forces byte mode; each
    // takes one byte.
    std::u16string t;
    for (size_t i = 0; i < n; ++i) t.push_back(char16_t(u'a' + i % 26));
    return t;
}

}  // namespace

TEST(QrSymbol, Version1MWorkedExample) {
    // Eight digits take 4 mode bits, 10 count bits and 10 + 10 + 7 data bits, 41 in all. With the
    // terminator they fill six of the 16 data codewords, and the alternating 0xEC and 0x11 fill
    // the other ten.
    const QrSymbol s = Qr(u"01234567", kQrLevelM);
    EXPECT_EQ(s.version, 1);
    EXPECT_EQ(s.mode, kQrModeNumeric);
    EXPECT_EQ(s.dataCodewords, (Bytes{0x10, 0x20, 0x0C, 0x56, 0x61, 0x80, 0xEC, 0x11, 0xEC, 0x11, 0xEC, 0x11,
                                      0xEC, 0x11, 0xEC, 0x11}));
    // Version 1-M is a single block, so the ten error correction codewords follow the 16 data
    // codewords without interleaving.
    EXPECT_EQ(Bytes(s.codewords.begin() + 16, s.codewords.end()),
              (Bytes{0xA5, 0x24, 0xD4, 0xC1, 0xED, 0x36, 0xC7, 0x87, 0x2C, 0x55}));
    EXPECT_EQ(s.padCodewords, 10);
    // padBits counts what follows the 41 message bits, terminator included, whereas padCodewords
    // counts whole codewords.
    EXPECT_EQ(s.padBits, 128 - 41);
}

TEST(QrSymbol, CapacitiesOfTheStandard) {
    struct Row {
        int version, level, numeric, alphanumeric, bytes;
    };
    // 1-L shows how a limit arises: 19 data codewords are 152 bits, less 14 for mode and count
    // leaves 138, and 41 digits need 137.
    const Row rows[] = {{1, kQrLevelL, 41, 25, 17},     {1, kQrLevelH, 17, 10, 7},
                        {5, kQrLevelQ, 144, 87, 60},    {10, kQrLevelM, 513, 311, 213},
                        {40, kQrLevelL, 7089, 4296, 2953}, {40, kQrLevelH, 3057, 1852, 1273}};
    for (const Row& r : rows) {
        EXPECT_EQ(QrCapacity(r.version, r.level, kQrModeNumeric), r.numeric) << r.version;
        EXPECT_EQ(QrCapacity(r.version, r.level, kQrModeAlphanumeric), r.alphanumeric) << r.version;
        EXPECT_EQ(QrCapacity(r.version, r.level, kQrModeByte), r.bytes) << r.version;
    }
    // A 0 marks a mode the version lacks, such as bytes in M2, or a level it lacks, such as M in
    // M1. M1 fits five digits exactly: 3 count bits and 17 data bits make 20.
    const Row micro[] = {{1, kQrLevelL, 5, 0, 0},    {2, kQrLevelL, 10, 6, 0},  {2, kQrLevelM, 8, 5, 0},
                         {3, kQrLevelL, 23, 14, 9},  {3, kQrLevelM, 18, 11, 7}, {4, kQrLevelL, 35, 21, 15},
                         {4, kQrLevelM, 30, 18, 13}, {4, kQrLevelQ, 21, 13, 9}, {1, kQrLevelM, 0, 0, 0}};
    for (const Row& r : micro) {
        EXPECT_EQ(MicroQrCapacity(r.version, r.level, kQrModeNumeric), r.numeric) << "M" << r.version;
        EXPECT_EQ(MicroQrCapacity(r.version, r.level, kQrModeAlphanumeric), r.alphanumeric) << "M" << r.version;
        EXPECT_EQ(MicroQrCapacity(r.version, r.level, kQrModeByte), r.bytes) << "M" << r.version;
    }
}

TEST(QrSymbol, FunctionPatternsLeaveTheStandardDataModules) {
    // Non-function modules = 8 x total codewords + remainder bits, for every
    // version: the finder, timing, alignment, format and version areas are
    // all where they belong.
    const int remainder[41] = {0, 0, 7, 7, 7, 7, 7, 0, 0, 0, 0, 0, 0, 0, 3, 3, 3, 3, 3, 3, 3, 4,
                               4, 4, 4, 4, 4, 4, 3, 3, 3, 3, 3, 3, 3, 0, 0, 0, 0, 0, 0};
    const int totalCodewords[41] = {0,    26,   44,   70,   100,  134,  172,  196,  242,  292,  346,
                                    404,  466,  532,  581,  655,  733,  815,  901,  991,  1085, 1156,
                                    1258, 1364, 1474, 1588, 1706, 1828, 1921, 2051, 2185, 2323, 2465,
                                    2611, 2761, 2876, 3034, 3196, 3362, 3532, 3706};
    for (int v = 1; v <= kQrMaxVersion; ++v) {
        // Filling a version to its byte capacity at level L makes the builder land on that very
        // version, since one version lower can't hold the text.
        const QrSymbol s = Qr(Letters(size_t(QrCapacity(v, kQrLevelL, kQrModeByte))), kQrLevelL);
        // A wrong version would make the table lookups below meaningless, hence the fatal check.
        ASSERT_EQ(s.version, v);
        int free = 0;
        for (uint8_t m : s.grid) free += (m & kModuleFunction) ? 0 : 1;
        // Version 1 has 441 modules, of which 208 = 8 x 26 must be free and 233 belong to function
        // patterns.
        EXPECT_EQ(free, 8 * totalCodewords[v] + remainder[v]) << v;
        EXPECT_EQ(int(s.codewords.size()), totalCodewords[v]) << v;
        // A full symbol has no room for padding: in 1-L, 17 bytes take 148 bits, and the 4-bit
        // terminator completes 152.
        EXPECT_EQ(s.padCodewords, 0) << v;
    }
}

TEST(QrSymbol, AlignmentPatternsOnRowAndColumnSixAreDrawn) {
    // Version 7 has alignment centres at 6, 22 and 38; those at (6, 22) and
    // (22, 6) sit on the timing patterns.
    const QrSymbol s = Qr(Letters(size_t(QrCapacity(7, kQrLevelL, kQrModeByte))), kQrLevelL);
    ASSERT_EQ(s.version, 7);
    for (const auto& [r0, c0] : {std::pair{6, 22}, std::pair{22, 6}, std::pair{22, 22}, std::pair{38, 22}}) {
        for (int dr = -2; dr <= 2; ++dr) {
            for (int dc = -2; dc <= 2; ++dc) {
                // The 5 x 5 pattern has a dark centre, a light ring at distance 1 and a dark ring
                // at distance 2. Where it crosses a timing line the two agree, because even
                // positions such as 20, 22 and 24 are dark in both.
                const bool ring1 = std::max(std::abs(dr), std::abs(dc)) == 1;
                // The function flag matters as much as the colour: without it data would be placed
                // over the pattern.
                EXPECT_TRUE(IsFunction(s, r0 + dr, c0 + dc)) << r0 << "," << c0;
                EXPECT_EQ(IsDark(s, r0 + dr, c0 + dc), !ring1) << r0 + dr << "," << c0 + dc;
            }
        }
    }
}

TEST(QrSymbol, FormatAndVersionInformation) {
    EXPECT_EQ(QrFormatBits(kQrLevelL, 0), 0x77C4u);
    // Level M with mask 0 has five zero data bits, so the result is the bare XOR constant.
    EXPECT_EQ(QrFormatBits(kQrLevelM, 0), 0x5412u);
    EXPECT_EQ(QrFormatBits(kQrLevelQ, 0), 0x355Fu);
    EXPECT_EQ(QrFormatBits(kQrLevelH, 7), 0x083Bu);
    // The top six of the 18 bits are the version itself: 0x07C94 >> 12 is 7, and 0x28C69 >> 12 is
    // 40.
    EXPECT_EQ(QrVersionBits(7), 0x07C94u);
    EXPECT_EQ(QrVersionBits(40), 0x28C69u);
    // The first argument is the symbol number that ReadMicroQr uses as its table index. Number 0
    // with mask 0 gives the bare constant 0x4445 that the reader removes.
    EXPECT_EQ(MicroQrFormatBits(0, 0), 0x4445u);
    EXPECT_EQ(MicroQrFormatBits(1, 0), 0x55AEu);
    EXPECT_EQ(MicroQrFormatBits(7, 0), 0x34E3u);
    // With the constant removed this word is 0x7FFF: number 7, mask 3 and ten set check bits.
    EXPECT_EQ(MicroQrFormatBits(7, 3), 0x3BBAu);
}

TEST(QrSymbol, AutomaticMaskHasTheLowestPenalty) {
    const std::u16string text = u"Mask choice 0123456789";
    const QrSymbol chosen = Qr(text, kQrLevelQ);
    // The penalty is recomputed from the finished grid, so it covers the format modules as drawn
    // for the chosen mask.
    const int64_t best = QrMaskPenalty(chosen.grid.data(), chosen.side);
    for (int m = 0; m < 8; ++m) {
        const QrSymbol forced = Qr(text, kQrLevelQ, m);
        EXPECT_EQ(forced.mask, m);
        const int64_t penalty = QrMaskPenalty(forced.grid.data(), forced.side);
        // Ties go to the lowest mask number: a mask below the chosen one must be strictly worse,
        // while a later one may be equal.
        if (m < chosen.mask) {
            EXPECT_GT(penalty, best) << m;
        } else {
            EXPECT_GE(penalty, best) << m;
        }
    }
}

TEST(QrSymbol, PenaltyOfPlainGrids) {
    // All light 10 x 10: runs 20 x 8, blocks 81 x 3, balance 100.
    std::vector<uint8_t> light(100, 0);
    // Each of the 20 rows and columns is a run of ten costing 3 + 5 = 8, each of the 9 x 9
    // overlapping 2 x 2 blocks costs 3, and a dark share 50 points off balance costs 100.
    EXPECT_EQ(QrMaskPenalty(light.data(), 10), 160 + 243 + 100);
    std::vector<uint8_t> checker(100);
    // Alternating modules have no long run and no 2 x 2 block, and half of them are dark, so no
    // rule adds anything.
    for (int i = 0; i < 100; ++i) checker[size_t(i)] = uint8_t((i / 10 + i % 10) % 2);
    EXPECT_EQ(QrMaskPenalty(checker.data(), 10), 0);
}

TEST(QrSymbol, MicroM2LWorkedExample) {
    // One mode bit, four count bits and 27 data bits make 32, exactly the first four codewords.
    // The terminator and zero bits give the fifth, 0x00.
    const QrSymbol s = MicroQr(u"01234567", kQrLevelL);
    EXPECT_EQ(s.version, 2);
    EXPECT_EQ(s.level, kQrLevelL);
    EXPECT_EQ(s.dataCodewords, (Bytes{0x40, 0x18, 0xAC, 0xC3, 0x00}));
    // The five data codewords of M2-L are skipped to reach the error correction codewords.
    EXPECT_EQ(Bytes(s.codewords.begin() + 5, s.codewords.end()), (Bytes{0x86, 0x0D, 0x22, 0xAE, 0x30}));
}

TEST(QrSymbol, MicroFourBitCodewordIsPaddedWithZeros) {
    // M3-L: 11 data codewords, the last one of 4 bits. Four bytes take 38
    // bits, the terminator 7: six codewords used, four pad codewords, and
    // the 4-bit one stays 0.
    const QrSymbol m3 = MicroQr(u"abcd", kQrLevelL);
    ASSERT_EQ(m3.version, 3);
    ASSERT_EQ(m3.dataCodewords.size(), 11u);
    EXPECT_EQ(Bytes(m3.dataCodewords.begin() + 6, m3.dataCodewords.end()), (Bytes{236, 17, 236, 17, 0}));
    // The count of 5 includes the 4-bit codeword along with the four pad codewords.
    EXPECT_EQ(m3.padCodewords, 5);
    // M1: "1" takes 7 bits and a 3-bit terminator; nothing reaches the
    // 4-bit codeword.
    const QrSymbol m1 = MicroQr(u"1", kQrLevelL);
    ASSERT_EQ(m1.version, 1);
    // The count 001, the digit 0001 and the first terminator bit form 0x22; the rest is zero.
    EXPECT_EQ(m1.dataCodewords, (Bytes{0x22, 0x00, 0x00}));
}

TEST(QrCode, GeneratorResultsAndChoices) {
    struct Case {
        std::u16string text;
        int64_t level;
        int64_t version;
        int64_t mode;
    };
    // The lengths sit on capacity edges. Seventeen digits fill 1-H and 26 need version 2. The
    // accented letter takes two UTF-8 bytes, so eight of them fit the 17 bytes of 1-L and nine
    // don't.
    const Case cases[] = {
        {u"HELLO WORLD", kQrLevelM, 1, kQrModeAlphanumeric},
        {std::u16string(17, u'7'), kQrLevelH, 1, kQrModeNumeric},
        {std::u16string(26, u'7'), kQrLevelH, 2, kQrModeNumeric},
        {u"HELLO WORLd", kQrLevelM, 1, kQrModeByte},          // one lower-case letter
        {std::u16string(8, u'\u00e9'), kQrLevelL, 1, kQrModeByte},  // 16 bytes
        {std::u16string(9, u'\u00e9'), kQrLevelL, 2, kQrModeByte},  // 18 bytes
        {Letters(2953), kQrLevelL, 40, kQrModeByte},
    };
    for (const Case& c : cases) {
        CGeBarcode b;
        b.SetCode(c.text);
        b.SetEcLevel(c.level);
        b.SetWidth(30.0);
        b.SetQuietZone(2.0);
        ASSERT_TRUE(b.Generate(kBarcodeQr, nullptr, kBarcodeModeDraw)) << ToUtf8(c.text);
        EXPECT_EQ(b.sizeIndex, c.version) << ToUtf8(c.text);
        EXPECT_EQ(b.dataMode, c.mode) << ToUtf8(c.text);
        // The side grows by four modules per version, from 21 at version 1.
        EXPECT_EQ(b.columns, 4 * c.version + 17);
        EXPECT_EQ(b.rows, 4 * c.version + 17);
        // No height was set; a square symbol takes it from the width.
        EXPECT_DOUBLE_EQ(b.height, 30.0);
        // The quiet zone of 2 on both sides comes out of the width of 30, leaving 26 to share
        // among the modules.
        EXPECT_DOUBLE_EQ(b.moduleSize, 26.0 / double(4 * c.version + 17));
    }
}

TEST(QrCode, TooMuchDataAndLevelFallback) {
    CGeBarcode b;
    // One byte more than version 40-L holds, the largest symbol at the weakest level.
    b.SetCode(Letters(2954));
    b.SetEcLevel(kQrLevelL);
    EXPECT_FALSE(b.Generate(kBarcodeQr, nullptr, 2));
    EXPECT_EQ(b.error, kBarcodeErrorTooLong);
    // A failed run must leave no geometry behind, not just an error code.
    EXPECT_TRUE(b.ownList.IsEmpty());

    b.SetCode(u"1");
    // Level 7 is none of the four levels; generation goes on with L and stores the level it used.
    b.SetEcLevel(7);
    ASSERT_TRUE(b.Generate(kBarcodeQr, nullptr, kBarcodeModeDraw));
    EXPECT_EQ(b.ecLevel, kQrLevelL);

    // The forced mask is a plain field, so it takes effect at the next Regenerate, which works
    // from the code already set.
    b.maskForced = 5;
    ASSERT_TRUE(b.Regenerate(kBarcodeModeDraw));
    EXPECT_EQ(b.maskUsed, 5);
}

TEST(MicroQrCode, VersionAndLevelChoice) {
    struct Case {
        std::u16string text;
        int64_t level;
        int64_t version;
        int64_t levelUsed;
    };
    // A level a version lacks pushes the choice upwards: five digits fit M1, but M1 has no level
    // M, so M2 is used. Level Q exists in M4 alone, where it holds 13 alphanumeric characters; 14
    // letters fall back to level M instead of failing.
    const Case cases[] = {
        {u"12345", kQrLevelL, 1, kQrLevelL},
        {u"12345", kQrLevelM, 2, kQrLevelM},
        {u"ABCDEFGH", kQrLevelQ, 4, kQrLevelQ},
        {u"ABCDEFGHIJKLMN", kQrLevelQ, 4, kQrLevelM},
        {u"abcd", kQrLevelL, 3, kQrLevelL},
        {u"12345", kQrLevelH, 4, kQrLevelQ},  // level H is taken as Q
        {u"12345", 9, 1, kQrLevelL},          // an unknown level as L
    };
    for (const Case& c : cases) {
        CGeBarcode b;
        b.SetCode(c.text);
        b.SetEcLevel(c.level);
        b.SetWidth(20.0);
        ASSERT_TRUE(b.Generate(kBarcodeMicroQr, nullptr, kBarcodeModeDraw)) << ToUtf8(c.text);
        EXPECT_EQ(b.sizeIndex, c.version) << ToUtf8(c.text);
        EXPECT_EQ(b.ecLevel, c.levelUsed) << ToUtf8(c.text);
        // The side grows by two modules per version, from 11 for M1 to 17 for M4.
        EXPECT_EQ(b.columns, 2 * c.version + 9);
        // The full width of 20 is shared among the modules here, with no quiet zone taken off.
        EXPECT_DOUBLE_EQ(b.moduleSize, 20.0 / double(2 * c.version + 9));
    }
    CGeBarcode tooLong;
    // M4-L holds 35 digits, so 36 is the first length that fits no Micro QR symbol.
    tooLong.SetCode(std::u16string(36, u'1'));
    tooLong.SetEcLevel(kQrLevelL);
    EXPECT_FALSE(tooLong.Generate(kBarcodeMicroQr, nullptr, 2));
    EXPECT_EQ(tooLong.error, kBarcodeErrorTooLong);
}

TEST(QrCode, EveryVersionReadsBack) {
    // The reader is an external program; where it is absent the test is reported as skipped rather
    // than passed or failed.
    if (!HaveZbarimg()) GTEST_SKIP() << "zbarimg is not installed";
    // Each version filled to its byte capacity at a level that cycles
    // through L, M, Q, H; a few numeric and alphanumeric symbols; an inverted
    // and a rotated one.
    struct Case {
        std::u16string text;
        int64_t level;
        bool invert;
        double rotation;
        // Version 0 means that the test doesn't check which version was chosen.
        int64_t version;
    };
    std::vector<Case> cases;
    for (int v = 1; v <= kQrMaxVersion; ++v) {
        const int level = v % 4;
        // The capacity is taken at the same level the symbol is built with; otherwise the text
        // could fall into another version.
        cases.push_back({Letters(size_t(QrCapacity(v, level, kQrModeByte))), level, false, 0.0, v});
    }
    cases.push_back({std::u16string(size_t(QrCapacity(9, kQrLevelH, kQrModeNumeric)), u'9'), kQrLevelH, false, 0.0, 9});
    cases.push_back({u"ALPHANUMERIC $%*+-./: 0123456789", kQrLevelQ, false, 0.0, 0});
    cases.push_back({u"Inverted symbol", kQrLevelM, true, 0.0, 0});
    cases.push_back({u"Rotated symbol", kQrLevelM, false, kGeHalfPi, 0});
    for (const Case& c : cases) {
        CGeBarcode b;
        b.SetCode(c.text);
        b.SetEcLevel(c.level);
        b.SetInvert(c.invert);
        b.SetRotation(c.rotation);
        b.SetWidth(100.0);
        // The raster adds its own 16-pixel margin, so the symbol needs no quiet zone.
        b.SetQuietZone(0.0);
        ASSERT_TRUE(b.Generate(kBarcodeQr, nullptr, kBarcodeModeDraw)) << c.version;
        if (c.version) {
            EXPECT_EQ(b.sizeIndex, c.version);
        }
        // Scaling by 4 / moduleSize makes a module 4 pixels wide in each version, although modules
        // shrink as the fixed width of 100 is divided more finely. The invert flag is passed on so
        // that the raster matches the inverted drawing.
        const BarcodeRaster r = RasterisePolylines(b.ownList, 4.0 / b.moduleSize, 16, c.invert);
        EXPECT_EQ(DecodeWithZbar(r, "qrcode", {"qrcode.binary=1"}).value_or("<none>"), ToUtf8(c.text))
            << "version " << b.sizeIndex << " level " << c.level;
    }
}

TEST(MicroQrCode, EverySymbolReadsBack) {
    struct Case {
        std::u16string text;
        int64_t level;
        int version;
        int levelUsed;
        bool invert;
    };
    // Several texts fill their symbol exactly: five digits in M1, five alphanumeric characters in
    // M2-M, 14 in M3-L, 35 digits in M4-L and 30 in M4-M. The accented text takes 3 + 2 + 1 + 3 =
    // 9 bytes, the byte limit of M3-L.
    const Case cases[] = {
        {u"12345", kQrLevelL, 1, kQrLevelL, false},
        {u"01234567", kQrLevelL, 2, kQrLevelL, false},
        {u"AB-12", kQrLevelM, 2, kQrLevelM, false},
        {u"micro", kQrLevelL, 3, kQrLevelL, false},
        {u"HELLO WORLD 12", kQrLevelL, 3, kQrLevelL, false},
        {u"12345678901234567", kQrLevelM, 3, kQrLevelM, false},
        {std::u16string(35, u'5'), kQrLevelL, 4, kQrLevelL, false},
        {std::u16string(30, u'3'), kQrLevelM, 4, kQrLevelM, false},
        {u"MICRO QR Q", kQrLevelQ, 4, kQrLevelQ, false},
        {u"Caf\u00e9 \u20ac", kQrLevelL, 3, kQrLevelL, false},  // 9 bytes
        {u"INVERTED", kQrLevelM, 3, kQrLevelM, true},
    };
    for (const Case& c : cases) {
        CGeBarcode b;
        b.SetCode(c.text);
        b.SetEcLevel(c.level);
        b.SetInvert(c.invert);
        b.SetWidth(50.0);
        ASSERT_TRUE(b.Generate(kBarcodeMicroQr, nullptr, kBarcodeModeDraw)) << ToUtf8(c.text);
        const int ppm = 6;
        // The scale makes a module exactly ppm pixels wide. The margin must be the one given to
        // the reader, which derives the side from it: M1 gives 66 + 24 = 90 pixels, and (90 - 24)
        // / 6 = 11.
        const BarcodeRaster r = RasterisePolylines(b.ownList, ppm / b.moduleSize, 2 * ppm, c.invert);
        const MicroQrReading read = ReadMicroQr(r, ppm, 2 * ppm);
        // The failure text names the check that stopped the reader, so it is compared before the
        // decoded values.
        EXPECT_EQ(read.failure, "") << ToUtf8(c.text);
        EXPECT_EQ(read.text, ToUtf8(c.text));
        EXPECT_EQ(read.version, c.version) << ToUtf8(c.text);
        EXPECT_EQ(read.level, c.levelUsed) << ToUtf8(c.text);
        // The reader takes the mask from the format information, so this ties the drawn format
        // bits to the mask the generator says it used.
        EXPECT_EQ(read.mask, b.maskUsed) << ToUtf8(c.text);
    }
}
