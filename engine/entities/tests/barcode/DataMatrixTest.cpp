// Data Matrix: the symbol tables, encodation schemes and their end of data,
// pads and Reed-Solomon codewords, symbol choice of both shapes, the
// generator's result fields, and symbols decoded by dmtxread from a
// rasterised outline.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "base/CWvList.h"
#include "BarcodeRaster.h"
#include "entities/barcode/CGeBarcode.h"
#include "entities/barcode/DataMatrixSymbol.h"

namespace {

using Codewords = std::vector<int>;

Codewords Ints(const std::vector<uint8_t>& bytes) { return Codewords(bytes.begin(), bytes.end()); }

int Count(const CWvList& list) {
    int n = 0;
    for (const CWvObject* o = list.GetHead(); o; o = o->m_next) ++n;
    return n;
}

bool HaveDmtxread() { return std::system("dmtxread --version > /dev/null 2>&1") == 0; }

struct DmtxResult {
    std::string text;
    Codewords codewords;  // as read from the modules, data and EC
};

// Runs dmtxread (error correction off) on the raster: the decoded message
// and the codewords it read, or none when nothing was found.
std::optional<DmtxResult> ReadWithDmtx(const BarcodeRaster& raster, const std::string& shape) {
    static int serial = 0;
    // Test processes run side by side: the process id keeps the names apart.
    const std::string path = ::testing::TempDir() + "datamatrix_" + std::to_string(getpid()) + "_" +
                             std::to_string(++serial) + ".pgm";
    {
        std::ofstream out(path, std::ios::binary);
        out << "P5\n" << raster.width << ' ' << raster.height << "\n255\n";
        out.write(reinterpret_cast<const char*>(raster.pixels.data()), std::streamsize(raster.pixels.size()));
    }
    auto run = [&](const std::string& options) -> std::optional<std::string> {
        const std::string command = "dmtxread -N1 -m 20000 -C 0 -s" + shape + " " + options + " '" + path + "' 2>/dev/null";
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) return std::nullopt;
        std::string text;
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
        if (pclose(pipe) != 0) return std::nullopt;
        return text;
    };
    const auto text = run("");
    const auto listing = run("-c");
    std::remove(path.c_str());
    if (!text || !listing) return std::nullopt;
    DmtxResult result{*text, {}};
    // Lines "<kind>:<value>": d data, p pad, e EC codewords.
    std::istringstream lines(*listing);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.size() < 3 || line[1] != ':' || (line[0] != 'd' && line[0] != 'p' && line[0] != 'e')) continue;
        result.codewords.push_back(std::atoi(line.c_str() + 2));
    }
    return result;
}

// Generates text as a Data Matrix with 6 pixels per module and a quiet zone
// of 4 modules in the raster.
struct Generated {
    CGeBarcode bar;
    BarcodeRaster raster;
    bool ok = false;
};

void Generate(const std::u16string& text, bool rectangular, Generated& g) {
    g.bar.SetCode(text);
    g.bar.SetWidth(100.0);
    g.ok = g.bar.Generate(rectangular ? kBarcodeDataMatrixRect : kBarcodeDataMatrix, nullptr, kBarcodeModeDraw);
    if (g.ok) g.raster = RasterisePolylines(g.bar.ownList, 6.0 / g.bar.moduleSize, 24);
}

}  // namespace

TEST(DataMatrixSizes, TablesAreConsistent) {
    for (bool rectangular : {false, true}) {
        int count = 0;
        const DataMatrixSize* sizes = GetDataMatrixSizes(rectangular, count);
        ASSERT_EQ(count, rectangular ? 6 : 23);
        for (int i = 0; i < count; ++i) {
            const DataMatrixSize& s = sizes[i];
            SCOPED_TRACE(std::to_string(s.rows) + " x " + std::to_string(s.columns));
            EXPECT_EQ(s.mapRows, s.regionRows * s.regionsDown);
            EXPECT_EQ(s.mapColumns, s.regionColumns * s.regionsAcross);
            EXPECT_EQ(s.rows, s.mapRows + 2 * s.regionsDown);
            EXPECT_EQ(s.columns, s.mapColumns + 2 * s.regionsAcross);
            EXPECT_EQ(s.totalCodewords, s.mapRows * s.mapColumns / 8);
            EXPECT_EQ(s.totalCodewords, s.dataCodewords + s.ecCodewords);
            EXPECT_EQ(s.dataCodewords, s.blocks * s.dataPerBlock);
            EXPECT_EQ(s.ecCodewords, s.blocks * s.ecPerBlock);
            if (i > 0) {
                EXPECT_GT(s.dataCodewords, sizes[i - 1].dataCodewords);
            }
        }
        EXPECT_EQ(sizes[count - 1].dataCodewords, rectangular ? 49 : 1304);
    }
    EXPECT_EQ(FindDataMatrixSize(false, 3), 0);
    EXPECT_EQ(FindDataMatrixSize(false, 4), 1);
    EXPECT_EQ(FindDataMatrixSize(false, 1305), -1);
    EXPECT_EQ(FindDataMatrixSize(true, 50), -1);
}

TEST(DataMatrixSymbol, CodewordsOfSmallSymbols) {
    struct Case {
        std::u16string text;
        bool rectangular;
        DataMatrixScheme scheme;
        int rows, columns;
        Codewords codewords;  // the leading ones of the symbol
    };
    const Case cases[] = {
        // Digit pairs, one block of five EC codewords in the field of 301.
        {u"123456", false, kDataMatrixAscii, 10, 10, {142, 164, 186, 114, 25, 5, 88, 102}},
        // The second pad is randomised for position 3.
        {u"A", false, kDataMatrixAscii, 10, 10, {66, 129, 70}},
        {u"A", true, kDataMatrixAscii, 8, 18, {66, 129}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        DataMatrixSymbol s;
        ASSERT_TRUE(BuildDataMatrixSymbol(c.text.data(), c.text.size(), c.rectangular, true, s));
        EXPECT_EQ(s.scheme, c.scheme);
        EXPECT_EQ(s.size->rows, c.rows);
        EXPECT_EQ(s.size->columns, c.columns);
        ASSERT_EQ(int(s.codewords.size()), s.size->totalCodewords);
        Codewords head = Ints(s.codewords);
        head.resize(c.codewords.size());
        EXPECT_EQ(head, c.codewords);
        EXPECT_EQ(s.grid.size(), size_t(c.rows * c.columns));
    }
}

TEST(DataMatrixSymbol, SchemeChoice) {
    struct Case {
        std::u16string text;
        DataMatrixScheme scheme;
        size_t codewords;
    };
    const Case cases[] = {
        // C40 would need latch, triplet and unlatch: 4 against 3.
        {u"XYZ", kDataMatrixAscii, 3},
        // Latch, four triplets, unlatch.
        {u"ABCDEFGHIJKL", kDataMatrixC40, 10},
        {u"abcdefghijkl", kDataMatrixText, 10},
        // A control character rules out C40, TEXT and EDIFACT.
        {u"ABCDEFGHIJK\tL", kDataMatrixAscii, 13},
        {u"<>=?<>=?<>=?", kDataMatrixEdifact, 10},
        // Latch, length, two UTF-8 bytes of the first character, then "bc".
        {u"\u00e9bc", kDataMatrixBase256, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        std::vector<uint8_t> out;
        EXPECT_EQ(ChooseDataMatrixScheme(c.text.data(), c.text.size(), false, out), c.scheme);
        EXPECT_EQ(out.size(), c.codewords);
    }
    // The Base256 codewords after the latch are randomised by position.
    std::vector<uint8_t> out;
    const std::u16string text = u"\u00e9";
    ASSERT_TRUE(EncodeDataMatrixScheme(kDataMatrixBase256, text.data(), text.size(), false, out));
    auto randomised = [](int value, int position) {
        const int v = value + (149 * position) % 255 + 1;
        return v > 255 ? v - 256 : v;
    };
    EXPECT_EQ(Ints(out), (Codewords{231, randomised(2, 2), randomised(0xC3, 3), randomised(0xA9, 4)}));
}

// A partial last group carries the unlatch; the ASCII tail is used only
// when the symbol leaves at most two codewords after the last full group.
TEST(DataMatrixSymbol, EdifactEndOfData) {
    struct Case {
        std::u16string text;
        bool rectangular;
        Codewords codewords;
    };
    const Case cases[] = {
        // Three characters and the unlatch in the last group (14 x 14, 8 data).
        {u"<<<<<<<", false, {240, 0xF3, 0xCF, 0x3C, 0xF3, 0xCF, 0x1F}},
        // Two characters: 14 x 14 leaves four codewords after the group, so
        // they stay in EDIFACT with the unlatch.
        {u"<<<<<<", false, {240, 0xF3, 0xCF, 0x3C, 0xF3, 0xC7, 0xC0}},
        // One character: 12 x 12 leaves one codeword, the character in ASCII.
        {u"<<<<<", false, {240, 0xF3, 0xCF, 0x3C, '<' + 1}},
        // Full groups: 12 x 12 and 14 x 14 leave one codeword, no unlatch.
        {u"<<<<", false, {240, 0xF3, 0xCF, 0x3C}},
        {u"<<<<<<<<", false, {240, 0xF3, 0xCF, 0x3C, 0xF3, 0xCF, 0x3C}},
        // 8 x 32 leaves three: the unlatch and 0 bits up to the codeword end.
        {u"<<<<<<<<", true, {240, 0xF3, 0xCF, 0x3C, 0xF3, 0xCF, 0x3C, 0x7C}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        std::vector<uint8_t> out;
        ASSERT_TRUE(EncodeDataMatrixScheme(kDataMatrixEdifact, c.text.data(), c.text.size(), c.rectangular, out));
        EXPECT_EQ(Ints(out), c.codewords);
    }
    std::vector<uint8_t> out;
    const std::u16string lower = u"abcd";
    EXPECT_FALSE(EncodeDataMatrixScheme(kDataMatrixEdifact, lower.data(), lower.size(), false, out));
}

TEST(DataMatrixGenerator, RectangularSymbolAndMeasuring) {
    CGeBarcode bar;
    bar.SetCode(u"A");
    bar.SetWidth(18.0);
    ASSERT_TRUE(bar.Generate(kBarcodeDataMatrixRect, nullptr, kBarcodeModeDraw));
    EXPECT_EQ(bar.rows, 8);
    EXPECT_EQ(bar.columns, 18);
    EXPECT_EQ(bar.sizeIndex, 1);
    EXPECT_DOUBLE_EQ(bar.moduleSize, 1.0);
    EXPECT_DOUBLE_EQ(bar.height, 8.0);
    EXPECT_EQ(bar.dataMode, kDataMatrixAscii);
    EXPECT_EQ(bar.padCodewords, 4);
    EXPECT_EQ(bar.padBits, 32);
    char16_t text[kBarcodeInfoTextCapacity];
    bar.GetSizeText(text, kBarcodeInfoTextCapacity);
    EXPECT_EQ(std::u16string(text), u"8 x 18");
    EXPECT_GT(Count(bar.ownList), 2);

    // Measuring gives the height of a wider box and draws nothing.
    CGeBarcode measure;
    measure.SetCode(u"0123456789012345678901234567890");
    measure.SetWidth(30.0);
    measure.SetQuietZone(1.0);
    EXPECT_TRUE(measure.Generate(kBarcodeDataMatrixRect, nullptr, kBarcodeModeMeasure));
    EXPECT_EQ(measure.error, kBarcodeErrorNone);
    EXPECT_EQ(measure.rows, 12);
    EXPECT_EQ(measure.columns, 26);
    EXPECT_DOUBLE_EQ(measure.height, 12.0 * 28.0 / 26.0 + 2.0);
    EXPECT_EQ(Count(measure.ownList), 0);

    // A square symbol takes the width as its height.
    CGeBarcode square;
    square.SetCode(u"123456");
    square.SetWidth(12.0);
    square.SetQuietZone(1.0);
    ASSERT_TRUE(square.Generate(kBarcodeDataMatrix, nullptr, kBarcodeModeDraw));
    EXPECT_DOUBLE_EQ(square.height, 12.0);
    EXPECT_DOUBLE_EQ(square.moduleSize, 1.0);
    square.GetSizeText(text, kBarcodeInfoTextCapacity);
    EXPECT_EQ(std::u16string(text), u"10 x 10");
}

TEST(DataMatrixGenerator, TooMuchDataFails) {
    struct Case {
        size_t digits;
        bool rectangular;
        bool fits;
    };
    const Case cases[] = {
        {2608, false, true}, {2609, false, false}, {98, true, true}, {99, true, false}, {100000, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.digits) + (c.rectangular ? " rectangular" : " square"));
        CGeBarcode bar;
        std::u16string text;
        for (size_t i = 0; i < c.digits; ++i) text.push_back(char16_t(u'0' + i % 10));
        bar.SetCode(text);
        const int type = c.rectangular ? kBarcodeDataMatrixRect : kBarcodeDataMatrix;
        EXPECT_EQ(bar.Generate(type, nullptr, kBarcodeModeMeasure), c.fits);
        EXPECT_EQ(bar.error, c.fits ? kBarcodeErrorNone : kBarcodeErrorTooLong);
        if (!c.fits) {
            // Drawing mode shows the failure figure alone.
            EXPECT_FALSE(bar.Generate(type, nullptr, kBarcodeModeDraw));
            EXPECT_EQ(Count(bar.ownList), 13);
        }
    }
    // Base256 counts the UTF-8 bytes.
    CGeBarcode bar;
    bar.SetCode(std::u16string(25, u'\u00e9'));
    EXPECT_FALSE(bar.Generate(kBarcodeDataMatrixRect, nullptr, kBarcodeModeMeasure));
    EXPECT_EQ(bar.error, kBarcodeErrorTooLong);
}

TEST(DataMatrixDecode, EverySchemeReadsBack) {
    if (!HaveDmtxread()) GTEST_SKIP() << "dmtxread is not installed";
    struct Case {
        std::u16string text;
        DataMatrixScheme scheme;
    };
    const Case cases[] = {
        {u"123456", kDataMatrixAscii},
        {u"Hello, world! 2024-05-01", kDataMatrixAscii},
        {u"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", kDataMatrixC40},
        {u"ABCDEFGHIJKLMN", kDataMatrixC40},
        {u"ABCDEFGHIJKLMNO", kDataMatrixC40},
        {u"the quick brown fox jumps", kDataMatrixText},
        {u"the quick brown fox jumps over", kDataMatrixText},
        {u"Gr\u00fc\u00dfe aus K\u00f6ln \u20ac \U0001F600", kDataMatrixBase256},
        {u"<>=?;:<>=?;:<>=?;:<>", kDataMatrixEdifact},
    };
    for (bool rectangular : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(ToUtf8(c.text) + (rectangular ? " rectangular" : " square"));
            Generated g;
            Generate(c.text, rectangular, g);
            ASSERT_TRUE(g.ok);
            EXPECT_EQ(g.bar.dataMode, c.scheme);
            const auto read = ReadWithDmtx(g.raster, rectangular ? "r" : "s");
            ASSERT_TRUE(read.has_value());
            EXPECT_EQ(read->text, ToUtf8(c.text));
            // The modules carry exactly the codewords of the symbol.
            DataMatrixSymbol s;
            ASSERT_TRUE(BuildDataMatrixSymbol(c.text.data(), c.text.size(), rectangular, true, s));
            EXPECT_EQ(read->codewords, Ints(s.codewords));
        }
    }
}

// Every end of an EDIFACT text: groups of four with 0 to 3 characters
// left, symbols full or with room after them, in both shapes.
TEST(DataMatrixDecode, EdifactEndsReadBack) {
    if (!HaveDmtxread()) GTEST_SKIP() << "dmtxread is not installed";
    const std::u16string pattern = u"<>=?;:[]";
    bool restSeen[2][4] = {};
    for (bool rectangular : {false, true}) {
        for (size_t length = 8; length <= (rectangular ? 40u : 36u); ++length) {
            std::u16string text;
            for (size_t i = 0; i < length; ++i) text.push_back(pattern[i % pattern.size()]);
            SCOPED_TRACE(ToUtf8(text) + (rectangular ? " rectangular" : " square"));
            Generated g;
            Generate(text, rectangular, g);
            ASSERT_TRUE(g.ok);
            if (g.bar.dataMode != kDataMatrixEdifact) continue;
            restSeen[rectangular][length % 4] = true;
            const auto read = ReadWithDmtx(g.raster, rectangular ? "r" : "s");
            ASSERT_TRUE(read.has_value());
            EXPECT_EQ(read->text, ToUtf8(text));
        }
    }
    for (bool rectangular : {false, true})
        for (int rest = 0; rest < 4; ++rest) EXPECT_TRUE(restSeen[rectangular][rest]) << rest;
}

// Every size of both lists, filled exactly with digit pairs: multi-region
// symbols, the corner cases of the placement and interleaved blocks.
TEST(DataMatrixDecode, EverySizeReadsBack) {
    if (!HaveDmtxread()) GTEST_SKIP() << "dmtxread is not installed";
    for (bool rectangular : {false, true}) {
        int count = 0;
        const DataMatrixSize* sizes = GetDataMatrixSizes(rectangular, count);
        for (int i = 0; i < count; ++i) {
            const DataMatrixSize& size = sizes[i];
            SCOPED_TRACE(std::to_string(size.rows) + " x " + std::to_string(size.columns));
            std::u16string text;
            for (int k = 0; k < 2 * size.dataCodewords; ++k) text.push_back(char16_t(u'0' + (k * 7 + k / 10) % 10));
            Generated g;
            Generate(text, rectangular, g);
            ASSERT_TRUE(g.ok);
            EXPECT_EQ(g.bar.sizeIndex, i + 1);
            EXPECT_EQ(g.bar.padCodewords, 0);
            EXPECT_EQ(g.bar.rows, size.rows);
            EXPECT_EQ(g.bar.columns, size.columns);
            const auto read = ReadWithDmtx(g.raster, std::to_string(size.rows) + "x" + std::to_string(size.columns));
            ASSERT_TRUE(read.has_value());
            EXPECT_EQ(read->text, ToUtf8(text));
            DataMatrixSymbol s;
            ASSERT_TRUE(BuildDataMatrixSymbol(text.data(), text.size(), rectangular, true, s));
            EXPECT_EQ(read->codewords, Ints(s.codewords));
        }
    }
}

// Inverted, the polylines cover the light modules inside the whole box.
TEST(DataMatrixDecode, InvertedSymbolReadsBack) {
    if (!HaveDmtxread()) GTEST_SKIP() << "dmtxread is not installed";
    for (bool rectangular : {false, true}) {
        SCOPED_TRACE(rectangular ? "rectangular" : "square");
        CGeBarcode bar;
        bar.SetCode(u"INVERTED 42");
        bar.SetWidth(100.0);
        bar.SetQuietZone(10.0);
        bar.SetInvert(true);
        ASSERT_TRUE(bar.Generate(rectangular ? kBarcodeDataMatrixRect : kBarcodeDataMatrix, nullptr, kBarcodeModeDraw));
        const auto read = ReadWithDmtx(RasterisePolylines(bar.ownList, 6.0 / bar.moduleSize, 0, true),
                                       rectangular ? "r" : "s");
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->text, "INVERTED 42");
    }
}

// Every end of a C40 or TEXT text: no value, one or two values pending,
// from one shifted or two plain characters, in both shapes.
TEST(DataMatrixDecode, C40AndTextEndsReadBack) {
    if (!HaveDmtxread()) GTEST_SKIP() << "dmtxread is not installed";
    struct Pattern {
        std::u16string text;
        DataMatrixScheme scheme;
    };
    const Pattern patterns[] = {
        // The shifted character starts a triplet, sits in its middle or
        // has its shift value at the end of one.
        {u"ABCDEF.GHIJKLMNOPQ", kDataMatrixC40},
        {u"ABCDEFG.HIJKLMNOPQ", kDataMatrixC40},
        {u"ABCDEFGH.IJKLMNOPQ", kDataMatrixC40},
        {u"abcdef.ghijklmnopq", kDataMatrixText},
        {u"abcdefg.hijklmnopq", kDataMatrixText},
        {u"abcdefgh.ijklmnopq", kDataMatrixText},
    };
    int checked = 0;
    for (bool rectangular : {false, true}) {
        for (const Pattern& p : patterns) {
            for (size_t length = 6; length <= p.text.size(); ++length) {
                const std::u16string text = p.text.substr(0, length);
                SCOPED_TRACE(ToUtf8(text) + (rectangular ? " rectangular" : " square"));
                Generated g;
                Generate(text, rectangular, g);
                ASSERT_TRUE(g.ok);
                if (g.bar.dataMode != p.scheme) continue;
                ++checked;
                const auto read = ReadWithDmtx(g.raster, rectangular ? "r" : "s");
                ASSERT_TRUE(read.has_value());
                EXPECT_EQ(read->text, ToUtf8(text));
            }
        }
    }
    EXPECT_GT(checked, 80);
}

// Random texts over alphabets that favour each scheme in turn.
TEST(DataMatrixDecode, RandomTextsReadBack) {
    if (!HaveDmtxread()) GTEST_SKIP() << "dmtxread is not installed";
    const std::u16string alphabets[] = {
        u"0123456789", u"ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789.", u"abcdefghijklmnopqrstuvwxyz 0123,",
        u"<>=?;:[]!\"#$%&'()*+-./@^_", u"aB3 ~{}|`\t\r\u00e4\u00df\u20ac",
    };
    std::mt19937 random(20240515);
    bool schemeSeen[6] = {};
    for (int n = 0; n < 60; ++n) {
        const std::u16string& alphabet = alphabets[n % std::size(alphabets)];
        const bool rectangular = n % 3 == 0;
        std::u16string text;
        const int length = 1 + int(random() % (rectangular ? 30 : 80));
        for (int i = 0; i < length; ++i) text.push_back(alphabet[random() % alphabet.size()]);
        SCOPED_TRACE(ToUtf8(text) + (rectangular ? " rectangular" : " square"));
        Generated g;
        Generate(text, rectangular, g);
        if (!g.ok) {
            EXPECT_EQ(g.bar.error, kBarcodeErrorTooLong);
            continue;
        }
        schemeSeen[g.bar.dataMode] = true;
        const auto read = ReadWithDmtx(g.raster, rectangular ? "r" : "s");
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->text, ToUtf8(text));
    }
    for (int scheme = kDataMatrixBase256; scheme <= kDataMatrixEdifact; ++scheme) EXPECT_TRUE(schemeSeen[scheme]) << scheme;
}
