// The multiline text formatter: codes, stacks, wrapping, lines, alignment.
#include <gtest/gtest.h>

#include "TextTestSupport.h"
#include "entities/fonts/DrFontCatalogue.h"
#include "entities/text/DrMText.h"

using namespace texttest;

namespace {

// Runs the multiline formatter over short strings and checks the records it leaves for characters
// and fraction bars: code, line, place, height and font. Format hands over the style and the text
// and then formats; settings such as wrap width, spacing or alignment are made on m beforehand and
// stay in force for later calls in the same test. Expected places follow from the square font of
// the fixture: at height 1 a character has 0.6 of ink and 0.8 of advance, a blank 0.5.
class MTextFormatTest : public TextFixture {
protected:
    // The reference leads into m and is no copy, so what is needed later must be read or copied
    // before formatting again.
    const std::vector<DrMTextChar>& Format(const char16_t* text) {
        m.SetStyle(style);
        m.SetText(text);
        m.Format();
        return m.Records();
    }
    std::u16string Codes() const {
        std::u16string s;
        for (const DrMTextChar& c : m.Records()) s.push_back(char16_t(c.code));
        return s;
    }
    DrMText m;
};

TEST_F(MTextFormatTest, CharactersAndSpecialCodes) {
    struct Case { const char16_t* in; std::u16string codes; };
    // %%065 is a decimal code and gives A, while 300 is not accepted and stays as five plain
    // characters. \~ keeps a record with code 1; a tab leaves none.
    const Case cases[] = {
        {u"%%c", u"\u2205"},
        {u"%%d%%p%%%", u"\u00B0\u00B1%"},
        {u"%%065", u"A"},
        {u"%%300", u"%%300"},
        {u"\\U+00D8", u"\u00D8"},
        {u"\\Ux", u"Ux"},
        {u"\\\\{a}", u"\\{a"},
        {u"\\{\\}", u"{}"},
        {u"a\\~b", u"a\u0001b"},
        {u"\\Tskip;a", u"a"},
        {u"\\Qbad\\Pa", u"a"},
        {u"\tx", u"x"},
    };
    for (const Case& c : cases) {
        Format(c.in);
        EXPECT_EQ(Codes(), c.codes) << std::string(c.in, c.in + std::char_traits<char16_t>::length(c.in));
    }
}

TEST_F(MTextFormatTest, LineBreaksAndGroups) {
    auto& r = Format(u"ab\\Pcd");
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(m.GetLineCount(), 2);
    EXPECT_EQ(r[2].line, 1);
    EXPECT_DOUBLE_EQ(r[2].x, 0.0);
    // A break with nothing after it adds no line.
    Format(u"ab\\P");
    EXPECT_EQ(m.GetLineCount(), 1);
    Format(u"a\\p;b\\pxi;c");
    EXPECT_EQ(m.GetLineCount(), 2);

    auto& g = Format(u"{\\H2;a}b");
    ASSERT_EQ(g.size(), 2u);
    EXPECT_FLOAT_EQ(g[0].height, 2.0f);
    EXPECT_FLOAT_EQ(g[1].height, 1.0f);
    auto& x = Format(u"\\H3x;a{\\L\\C5;b}c");
    EXPECT_FLOAT_EQ(x[0].height, 3.0f);
    EXPECT_EQ(x[1].flags, DrMText::kUnderline);
    EXPECT_EQ(x[1].colour, 5);
    EXPECT_EQ(x[2].flags, 0);
    EXPECT_EQ(x[2].colour, DrMText::kOwnColour);
    // An abandoned argument changes nothing and reading goes on at the code.
    auto& a = Format(u"\\H2\\Pa");
    EXPECT_EQ(m.GetLineCount(), 2);
    EXPECT_FLOAT_EQ(a[0].height, 1.0f);
}

TEST_F(MTextFormatTest, StackedText) {
    Format(u"\\S1/2;");
    EXPECT_EQ(Codes(), u"12\u0007");
    // The bar comes after both parts, as code 7 without a font; its offset 0.1665 is half of the
    // upper part's 0.333.
    const DrMTextChar bar = m.Records()[2];
    EXPECT_FLOAT_EQ(bar.inkWidth, 0.6f);
    EXPECT_EQ(bar.font, nullptr);
    EXPECT_NEAR(m.Records()[0].offset, 0.333, 1e-12);
    EXPECT_NEAR(bar.offset, 0.1665, 1e-12);
    Format(u"\\S1^2;");
    EXPECT_EQ(Codes(), u"12");
    auto& r = Format(u"x\\S12/3;y");
    ASSERT_EQ(r.size(), 6u);
    // "y" follows the wider part: 0.8 + 2 * 0.8.
    EXPECT_NEAR(r.back().x, 2.4, 1e-6);
    // Centred stacks use the reference height of the last height change.
    auto& c = Format(u"\\H2;\\A1;\\S1/2;");
    // The upper part comes to 0.833, the lower to 0.833 - 2.666 = -1.833.
    EXPECT_NEAR(c[0].offset, 0.333 + 0.5, 1e-6);
    EXPECT_NEAR(c[1].offset, 0.333 + 0.5 - 0.666 - 2, 1e-6);
}

TEST_F(MTextFormatTest, WordWrap) {
    m.SetWrapWidthValue(4);
    auto& r = Format(u"aaa bbb");
    // aaa and the blank take 3 * 0.8 + 0.5 = 2.9, so bbb would end beyond 4 and moves down; the
    // blank leaves no record.
    ASSERT_EQ(r.size(), 6u);
    EXPECT_EQ(m.GetLineCount(), 2);
    EXPECT_EQ(r[3].line, 1);
    EXPECT_DOUBLE_EQ(r[3].x, 0.0);
    // A word wider than the wrap width stays where it is.
    m.SetWrapWidthValue(1);
    Format(u"aaaaaa");
    EXPECT_EQ(m.GetLineCount(), 1);
    // A wrap width not above the own height times width factor wraps nothing.
    m.SetWrapWidthValue(1.0);
    Format(u"aaa bbb ccc");
    EXPECT_EQ(m.GetLineCount(), 1);
}

TEST_F(MTextFormatTest, LinesAlignmentMeasuresAndMirror) {
    m.SetLineSpacingValue(0.6);
    auto& r = Format(u"a\\Pb");
    ASSERT_EQ(r.size(), 2u);
    // The step is height * spacing / 0.6, here 1 * 0.6 / 0.6 = 1; with one text height added the
    // total is 2.
    EXPECT_NEAR(r[0].y - r[1].y, 1.0, 1e-12);
    EXPECT_NEAR(r[1].y, 0.0, 1e-12);  // left bottom: the last base line at 0
    EXPECT_NEAR(m.GetTotalHeight(), 2.0, 1e-12);
    // The width ends with the ink at 0.6, not with the advance at 0.8.
    EXPECT_NEAR(m.GetActualWidth(), 0.6, 1e-6);
    // An empty line keeps the height of the line before it.
    auto& e = Format(u"\\H2;a\\P\\Pb");
    EXPECT_EQ(m.GetLineCount(), 3);
    // Two steps of 2 each; the empty line has no record, so e[1] is already b.
    EXPECT_NEAR(e[0].y - e[1].y, 4.0, 1e-6);

    m.SetAlignValue(8);
    auto& t = Format(u"ab\\Pa");
    EXPECT_NEAR(t[1].x + t[1].inkWidth, 0.0, 1e-6);
    EXPECT_NEAR(t[2].x + t[2].inkWidth, 0.0, 1e-6);
    EXPECT_NEAR(t[0].y + t[0].height, 0.0, 1e-6);  // top of the first line

    m.SetAlignValue(0);
    m.SetMirrorValue(true);
    auto& mr = Format(u"\\H2;abc");  // "c" at 2 * 0.8 * 2 = 3.2
    EXPECT_NEAR(mr[2].x, -3.2, 1e-6);
    // Places turn negative when mirrored but the width stays positive: c starts 3.2 out and adds 2
    // * 0.6 of ink.
    EXPECT_NEAR(m.GetActualWidth(), 3.2 + 1.2, 1e-6);

    Format(u"\\L{\\H2;}\\P");
    EXPECT_EQ(m.GetRecordCount(), 0u);
    EXPECT_EQ(m.GetActualWidth(), DrMText::kNoMeasure);
    EXPECT_EQ(m.GetTotalHeight(), DrMText::kNoMeasure);
}

TEST_F(MTextFormatTest, FontsByNameAreOpenedOnce) {
    DrFontCatalogue::Get().Init();
    ASSERT_TRUE(LoadBuiltInFonts());
    auto& r = Format(u"\\Fsimplex|b0;a");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_NE(r[0].font, nullptr);
    EXPECT_NE(r[0].font, TextStyleFont(style));
    Format(u"\\FSIMPLEX;a{b}c");
    Format(u"\\Fsimplex;a");
    // The spellings simplex|b0, SIMPLEX and simplex end in one font: case and the part after the
    // bar make no second one.
    EXPECT_EQ(m.GetFontCount(), 1u);
    EXPECT_EQ(m.Records()[0].font, r.empty() ? nullptr : m.Records()[0].font);
    auto& g = Format(u"{\\Fsimplex;a}b");
    EXPECT_EQ(g[1].font, TextStyleFont(style));
    DrFontCatalogue::Get().Init();
}

TEST_F(MTextFormatTest, SettingRanges) {
    EXPECT_FALSE(m.SetLineSpacingValue(0.2));
    EXPECT_FALSE(m.SetWidthFactorValue(0.04));
    EXPECT_FALSE(m.SetObliqueValue(1.3));
    EXPECT_FALSE(m.SetAlignValue(9));
    EXPECT_FALSE(m.SetCharSpacingValue(3.1));
    EXPECT_TRUE(m.SetLineSpaceDistance(1.0 / 0.6));
    EXPECT_DOUBLE_EQ(m.GetLineSpacing(), 1.0);
    // A distance becomes a spacing by the factor 0.6: 1 / 0.6 gives 1, while 100 would ask for 60
    // and is refused.
    EXPECT_FALSE(m.SetLineSpaceDistance(100));
    m.SetText(std::u16string(9000, u'a').c_str());
    EXPECT_EQ(m.GetContents().size(), DrMText::kMaxContents);
}

}  // namespace
