// printf-style formatting of UTF-16 texts.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "base/TextFormat.h"

namespace {

// Formats into 256 units and checks along the way that the returned count is the length of the
// terminated text, without the terminator.
template <class... Args>
std::u16string F(const char16_t* format, Args... args) {
    char16_t out[256];
    const int n = FormatText(out, 256, format, args...);
    EXPECT_EQ(size_t(n), std::u16string(out).size());
    return out;
}

TEST(FormatText, ConversionsOfTheEnginesFormatTexts) {
    EXPECT_EQ(F(u"%s %d .%s", u"C:\\pics\\clip", 3, u"png"), u"C:\\pics\\clip 3 .png");
    EXPECT_EQ(F(u"%d.%d.%d.%d", 1, 15, -2, 65535), u"1.15.-2.65535");
    EXPECT_EQ(F(u"%5d|%-5d|%05d|%+d", 42, 42, 42, 42), u"   42|42   |00042|+42");
    EXPECT_EQ(F(u"%x %X %#o %u", 255u, 255u, 8u, 4000000000u), u"ff FF 010 4000000000");
    EXPECT_EQ(F(u"%lld %I64d %llu", LLONG_MIN, 1234567890123LL, ULLONG_MAX),
              u"-9223372036854775808 1234567890123 18446744073709551615");
    // Length prefixes narrow the value: 70000 - 65536 = 4464 for %hd and 300 - 256 = 44 for %hhu.
    EXPECT_EQ(F(u"%hd %hhu %zu %ld", 70000, 300, size_t(7), -5L), u"4464 44 7 -5");
    EXPECT_EQ(F(u"%.3f %e %g %8.2f", 3.14159, 1500.0, 0.0001, -2.5), u"3.142 1.500000e+03 0.0001    -2.50");
    // A star takes an int argument of its own ahead of the value, so 4 is the width of 7, and 2
    // cuts "wxyz" to "wx".
    EXPECT_EQ(F(u"%*d|%-*s|%.*s", 4, 7, 3, u"ab", 2, u"wxyz"), u"   7|ab |wx");
    EXPECT_EQ(F(u"%c%lc%C%hc", u'\u00E9', u'Z', 'q', 'r'), u"\u00E9Zqr");
    // Both conversions take byte strings. The literal is split because the e would otherwise be
    // read as a third hex digit of \xDF.
    EXPECT_EQ(F(u"%hs|%S", "Gr\xF6\xDF" "e", "abc"), u"Größe|abc");
    EXPECT_EQ(F(u"Größe %s", u"\u20AC"), u"Größe \u20AC");
    EXPECT_EQ(F(u"100%% %s", static_cast<const char16_t*>(nullptr)), u"100% (null)");
}

TEST(FormatText, OddDirectivesAreHarmless) {
    int count = 0;
    // %n prints nothing and stores nothing through its argument.
    EXPECT_EQ(F(u"a%nb", &count), u"ab");
    EXPECT_EQ(count, 0);
    // An unknown conversion is copied as it stands and takes no argument, so the 5 is still there
    // for %d.
    EXPECT_EQ(F(u"%q %d", 5), u"%q 5");
    EXPECT_EQ(F(u"end %"), u"end %");
    // A width far beyond any buffer is cut, not allocated.
    EXPECT_EQ(F(u"%999999999d", 1).size(), 255u);
}

TEST(FormatText, CutsAtTheCapacity) {
    char16_t out[6];
    // The full text has 8 characters. The result is the 5 that were stored, where the standard
    // snprintf would return 8.
    EXPECT_EQ(FormatText(out, 6, u"%s-%d", u"abcd", 123), 5);
    EXPECT_EQ(std::u16string(out), u"abcd-");
    EXPECT_EQ(FormatText(out, 1, u"abc"), 0);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(FormatText(nullptr, 0, u"abc"), 0);
    EXPECT_EQ(FormatText(out, 6, nullptr), 0);
}

}  // namespace

// Flags and widths do not count, but the number, order and types of the arguments do. A star takes
// one more int, %% takes nothing, and an unfinished or unknown conversion does not even match
// itself.
TEST(TextFormat, ConversionsCompareByWhatTheyTake) {
    struct Case {
        const char16_t* text;
        const char16_t* reference;
        bool same;
    };
    for (const Case& c : {Case{u"%d of %s", u"%5d de %-10s", true}, Case{u"%s", u"%ls", true},
                          Case{u"100%% %d", u"%d", true}, Case{u"%s", u"%d", false},
                          Case{u"%d %s", u"%s %d", false}, Case{u"%d", u"%d %d", false},
                          Case{u"%*d", u"%d", false}, Case{u"%I64d", u"%I64d", true},
                          Case{u"%I64d", u"%d", false}, Case{u"%", u"%", false}, Case{u"%q", u"%q", false},
                          Case{u"no conversions", u"", true}}) {
        EXPECT_EQ(SameConversions(c.text, c.reference), c.same);
    }
}
