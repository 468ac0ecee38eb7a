// The linear encoders: check characters and digits, the rewritten code
// texts, module counts and limits, guard bars and inversion.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BarcodeRaster.h"
#include "entities/barcode/CGeBarcode.h"
#include "geometry/CGeRect.h"
#include "geometry/CItemPline.h"

namespace {

// Extents of one drawn outline. The tests compare just these four values, so they would not notice
// a shape that is not a rectangle.
struct Bar {
    double x0, x1, y0, y1;
};

// Each object is cast to CItemPline without a check, so the list must hold nothing but polylines.
// List order is kept, and the tests rely on it running from left to right when they use front(),
// back() or an index.
std::vector<Bar> Bars(const CWvList& list) {
    std::vector<Bar> out;
    for (const CWvObject* obj = list.GetHead(); obj; obj = obj->m_next) {
        CGeRect r;
        static_cast<const CItemPline*>(obj)->m_pline.GetExtents(r);
        out.push_back({r.xmin, r.xmax, r.ymin, r.ymax});
    }
    return out;
}

// Generates into the own list with a box of the given width, height 10
// and no quiet zone.
bool Generate(CGeBarcode& b, int64_t type, const std::u16string& text, double width = 100.0) {
    // Quiet zone, check character, guard extension and inversion are not touched here, so a test
    // sets them on b before the call.
    b.SetCode(text);
    b.SetWidth(width);
    b.SetHeight(10.0);
    return b.Generate(type, nullptr, kBarcodeModeDraw);
}

}  // namespace

TEST(LinearSymbologies, CheckDigitsRewriteTheCode) {
    struct Case {
        int64_t type;
        std::u16string text;
        std::u16string encoded;
    };
    // Short EAN texts are filled with zeros on the right, while ITF gains a leading zero to reach
    // an even length. For "1234567" that gives 01234567, then the last place is overwritten:
    // 0123456 weighted 3, 1, 3, ... sums to 45, so the check digit is 5.
    const Case cases[] = {
        {kBarcodeEan13, u"400638133393", u"4006381333931"},
        {kBarcodeEan13, u"4006381333939", u"4006381333931"},  // a given check digit is recomputed
        {kBarcodeEan13, u"123", u"1230000000000"},
        {kBarcodeEan8, u"9638507", u"96385074"},
        {kBarcodeEan8, u"12", u"12000005"},
        {kBarcodeItf, u"1234567", u"01234565"},
        {kBarcodeItf, u"12", u"17"},
        {kBarcodeItf, u"123a", u"1236"},  // the last place is the check digit's
    };
    for (const Case& c : cases) {
        CGeBarcode b;
        ASSERT_TRUE(Generate(b, c.type, c.text)) << ToUtf8(c.text);
        EXPECT_EQ(b.code, c.encoded) << ToUtf8(c.text);
        // The length follows the rewritten code, not the entered text: "12" as EAN-8 ends with a
        // length of 8.
        EXPECT_EQ(b.codeLength, int64_t(c.encoded.size()));
    }
}

TEST(LinearSymbologies, TextsThatCannotBeEncoded) {
    struct Case {
        int64_t type;
        std::u16string text;
    };
    // Code 39 has no lower case, and '*' is its start and stop character. ITF drops a bad
    // character just in the last place, so "12a45" fails here although "123a" is accepted above.
    const Case cases[] = {
        {kBarcodeCode39, u"CODE39a"},       {kBarcodeCode39, u"A*B"},
        {kBarcodeCode93, u"caf\u00e9"},     {kBarcodeCode128, u"tab\there"},
        {kBarcodeCode128, u"\u00e9t\u00e9"}, {kBarcodeEan13, u"12345678901X"},
        {kBarcodeEan8, u"96x"},             {kBarcodeItf, u"1"},
        {kBarcodeItf, std::u16string(30, u'1')}, {kBarcodeItf, u"12a45"},
    };
    for (const Case& c : cases) {
        CGeBarcode b;
        EXPECT_FALSE(Generate(b, c.type, c.text)) << ToUtf8(c.text);
        // A refused text is reported by the return value alone; the error field stays at none and
        // the entered code is left as it was.
        EXPECT_EQ(b.error, kBarcodeErrorNone);
        EXPECT_EQ(b.code, c.text) << ToUtf8(c.text);
    }
    CGeBarcode upper;
    EXPECT_TRUE(Generate(upper, kBarcodeCode39, u"CODE39A"));
    CGeBarcode longest;
    // The ITF limit applies to the entered text: 29 digits pass and are padded to 30, while 30
    // entered digits are refused above.
    EXPECT_TRUE(Generate(longest, kBarcodeItf, std::u16string(29, u'1')));
    EXPECT_EQ(longest.codeLength, 30);
}

TEST(LinearSymbologies, ModuleCountsAndBars) {
    struct Case {
        int64_t type;
        std::u16string text;
        double modules;
        int64_t bars;
    };
    // Code 128 symbols take 11 modules and 3 bars, the stop 13 and 4. "12345" needs six symbols
    // before the stop: 6 * 11 + 13 = 79 modules and 6 * 3 + 4 = 22 bars. An ITF digit pair takes
    // 16 modules because a wide element is 2.5 narrow ones.
    const Case cases[] = {
        {kBarcodeCode128, u"12345", 79, 22},     // Start C, 12, 34, Code A, 5, check, stop
        {kBarcodeCode128, u"123456", 68, 19},    // Start C and three pairs
        {kBarcodeCode128, u"Ab1", 68, 19},       // Start B for all three
        {kBarcodeCode93, u"a", 55, 19},          // start, (+), A, C, K, stop, termination bar
        {kBarcodeCode93, u"CODE93", 9 * 10 + 1, 31},
        {kBarcodeEan13, u"400638133393", 95, 30},
        {kBarcodeEan8, u"9638507", 67, 22},
        {kBarcodeItf, u"1234567", 4 + 4 * 16 + 4.5, 24},
    };
    for (const Case& c : cases) {
        CGeBarcode b;
        ASSERT_TRUE(Generate(b, c.type, c.text, 200.0)) << ToUtf8(c.text);
        EXPECT_DOUBLE_EQ(b.moduleSize, 200.0 / c.modules) << ToUtf8(c.text);
        // For these linear types columns counts bars, not modules.
        EXPECT_EQ(b.columns, c.bars) << ToUtf8(c.text);
        EXPECT_EQ(b.ownList.GetCount(), c.bars);
        const std::vector<Bar> bars = Bars(b.ownList);
        EXPECT_NEAR(bars.front().x0, 0.0, 1e-9);
        EXPECT_NEAR(bars.back().x1, 200.0, 1e-9);
    }
}

TEST(LinearSymbologies, Code39CheckCharacterAndGeometry) {
    CGeBarcode b;
    b.SetAddCheck(true);
    b.SetQuietZone(5.0);
    ASSERT_TRUE(Generate(b, kBarcodeCode39, u"CODE39", 130.0));
    // The values 12, 24, 13, 14, 3 and 9 of the characters sum to 75, and 75 mod 43 is 32, which
    // is W. Unlike the EAN and ITF digits, it is kept apart from the code.
    EXPECT_EQ(b.checkChar, u'W');
    EXPECT_EQ(b.code, u"CODE39");
    // Start, six characters, check and stop of 13.5 narrow widths each, and
    // eight gaps of 1.1.
    EXPECT_DOUBLE_EQ(b.moduleSize, 120.0 / (9 * 13.5 + 8 * 1.1));
    // Nine characters, counting start, check and stop, have five bars each.
    EXPECT_EQ(b.columns, 45);
    const std::vector<Bar> bars = Bars(b.ownList);
    EXPECT_NEAR(bars.front().x0, 5.0, 1e-9);
    EXPECT_NEAR(bars.back().x1, 125.0, 1e-9);
}

TEST(LinearSymbologies, OverlongTextsEncodeTheirFirstPart) {
    struct Case {
        int64_t type;
        std::u16string text;
        double modules;
    };
    // Code 93 adds start, two checks and stop to its 100 symbols. A lower case letter takes two
    // symbols and is not split, so 99 letters plus "a" give 101. Code 128 stops at 166 symbols, or
    // 332 digits in pairs; with 331 digits, 165 pairs are followed by a code change and the single
    // digit, which makes 167.
    const Case cases[] = {
        {kBarcodeCode93, std::u16string(150, u'A'), 9 * (100 + 4) + 1},
        {kBarcodeCode93, std::u16string(99, u'A') + u"a", 9 * (101 + 4) + 1},
        {kBarcodeCode128, std::u16string(200, u'A'), (1 + 166 + 1) * 11 + 13},
        {kBarcodeCode128, std::u16string(400, u'1'), (1 + 166 + 1) * 11 + 13},
        {kBarcodeCode128, std::u16string(333, u'1'), (1 + 166 + 1) * 11 + 13},
        {kBarcodeCode128, std::u16string(331, u'1'), (1 + 165 + 2 + 1) * 11 + 13},
    };
    for (const Case& c : cases) {
        CGeBarcode b;
        ASSERT_TRUE(Generate(b, c.type, c.text, 1000.0)) << c.text.size();
        // Cutting the text is not an error, so the module size is what shows how many symbols were
        // encoded.
        EXPECT_DOUBLE_EQ(b.moduleSize, 1000.0 / c.modules) << c.text.size();
    }
}

TEST(LinearSymbologies, EanGuardBarsReachBelowTheBox) {
    CGeBarcode b;
    b.SetGuardExtension(2.0);
    ASSERT_TRUE(Generate(b, kBarcodeEan13, u"400638133393", 95.0));
    int guards = 0;
    // The box spans y from 0 to 10 with y pointing up, so an extension of 2 puts the lower end of
    // a guard bar at -2.
    for (const Bar& bar : Bars(b.ownList)) {
        EXPECT_EQ(bar.y1, 10.0);
        if (bar.y0 == -2.0) ++guards;
        else EXPECT_EQ(bar.y0, 0.0);
    }
    // Two bars each for the left, centre and right guards.
    EXPECT_EQ(guards, 6);

    b.SetInvert(true);
    // The second run must replace the own list rather than append to it, or the count below would
    // be 60. Inversion also drops the guard extension.
    ASSERT_TRUE(b.Regenerate(kBarcodeModeDraw));
    EXPECT_EQ(b.ownList.GetCount(), 30);  // EAN keeps its bars
    for (const Bar& bar : Bars(b.ownList)) EXPECT_EQ(bar.y0, 0.0);
}

TEST(LinearSymbologies, InversionDrawsTheLightAreas) {
    for (int64_t type : {kBarcodeCode39, kBarcodeCode93, kBarcodeCode128}) {
        CGeBarcode plain;
        // A quiet zone gives the first and last light areas a width of their own beside the outer
        // bars.
        plain.SetQuietZone(10.0);
        ASSERT_TRUE(Generate(plain, type, u"INVERT", 150.0));
        const std::vector<Bar> bars = Bars(plain.ownList);

        CGeBarcode inverted;
        inverted.SetQuietZone(10.0);
        inverted.SetInvert(true);
        ASSERT_TRUE(Generate(inverted, type, u"INVERT", 150.0));
        // The column count still describes the bars, although the inverted list holds one object
        // more.
        EXPECT_EQ(inverted.columns, plain.columns);
        const std::vector<Bar> light = Bars(inverted.ownList);
        // n bars leave n + 1 light areas. The size has to be asserted before the loop, which
        // indexes the bars by the position of the light area.
        ASSERT_EQ(light.size(), bars.size() + 1);
        // Each light area runs from the previous bar (or the box edge) to
        // the next bar; the last one to the box's right edge.
        for (size_t i = 0; i < light.size(); ++i) {
            EXPECT_NEAR(light[i].x0, i == 0 ? 0.0 : bars[i - 1].x1, 1e-9);
            EXPECT_NEAR(light[i].x1, i < bars.size() ? bars[i].x0 : 150.0, 1e-9);
            EXPECT_EQ(light[i].y0, 0.0);
            EXPECT_EQ(light[i].y1, 10.0);
        }
    }
}
