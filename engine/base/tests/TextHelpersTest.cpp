/*
 * Runs the text helpers through tables of inputs and expected texts: path splitting and joining,
 * number formatting, UTF-8, code pages, and a few array and byte routines. Many cases sit at a
 * capacity limit, where a helper either cuts its result or refuses and empties the output, and
 * which of the two applies differs by helper. Several path helpers return pointers into static
 * buffers, so results are copied into strings before they are compared. Small functions at the top
 * turn texts and bytes into printable forms for failure messages.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/TextHelpers.h"

namespace {

using std::u16string;

// A null result turns into a visible text, so it fails a comparison instead of crashing the test.
u16string Str(const char16_t* text) { return text ? u16string(text) : u16string(u"<null>"); }
u16string Str(const u16string& text) { return text; }

// A text for failure messages.
std::string Narrow(const char16_t* text) {
    std::string out;
    for (const char16_t* p = text ? text : u"<null>"; *p; ++p) out.push_back(*p < 0x80 ? char(*p) : '?');
    return out;
}

std::string Hex(const std::string& bytes) {
    std::string out;
    char b[4];
    // Read as unsigned: a negative char would be widened to eight hex digits and overflow the
    // three that fit in b.
    for (unsigned char c : bytes) {
        std::snprintf(b, sizeof b, "%02X", c);
        out += b;
    }
    return out;
}

// Spells out the code units, so characters that look alike or do not print can be told apart in a
// failure.
std::string Units(const u16string& text) {
    std::string out;
    char b[8];
    for (char16_t c : text) {
        std::snprintf(b, sizeof b, "%04X ", unsigned(c));
        out += b;
    }
    return out;
}

TEST(PathHelpers, FileNameDirAndExtension) {
    // The extension comes back in lower case and without its dot.
    EXPECT_EQ(Str(GetFileExt(u"C:\\a\\b.TXT")), u"txt");
    EXPECT_EQ(Str(GetFileExt(u"C:\\a.b\\file")), u"b\\fil");  // the last dot of the whole path
    EXPECT_EQ(GetFileExt(u"C:\\noext"), nullptr);
    EXPECT_EQ(GetFileExt(u".a"), nullptr);                   // too short
    char16_t out[3] = u"xx";
    // The capacity of 3 limits the caller's copy to two characters and a terminator; the returned
    // text is still whole.
    EXPECT_EQ(Str(GetFileExt(u"/x/y.Dwg", out, 3)), u"dwg");
    EXPECT_EQ(u16string(out), u"dw");                        // cut to the caller's capacity

    struct Case {
        const char16_t* path;
        bool withExt;
        const char16_t* name;
    } names[] = {
        {u"C:\\dir\\name.tar.gz", false, u"name.tar"},
        {u"/home/u/plan.qdt", false, u"plan"},
        {u"/home/u/plan.qdt", true, u"plan.qdt"},
        {u"readme.textfile", false, u"readme.textfile"},  // no dot among the last five
        {u"readme.txt", false, u"readme"},
        {u"C:\\dir\\", true, u""},
    };
    for (const Case& c : names) EXPECT_EQ(Str(GetFileNamePart(c.path, c.withExt)), c.name) << Narrow(c.path);

    // The flag decides whether the closing separator stays. The separators keep the style of the
    // input, and a path without a folder gives an empty text, not null.
    EXPECT_EQ(Str(GetDirPart(u"C:\\a\\b.txt", false)), u"C:\\a");
    EXPECT_EQ(Str(GetDirPart(u"C:/a/b.txt", true)), u"C:/a/");
    EXPECT_EQ(Str(GetDirPart(u"b.txt", true)), u"");
    EXPECT_EQ(Str(GetDirPart(u"\\", true)), u"");
}

TEST(PathHelpers, LongPathsStayInsideTheStaticBuffers) {
    const u16string longName(1000, u'n');
    const u16string path = u"C:\\" + longName + u".ext";
    EXPECT_EQ(Str(GetFileNamePart(path.c_str(), true)).size(), kFileNamePartCapacity - 1);
    EXPECT_EQ(Str(GetFileNamePart(longName.c_str(), false)).size(), kFileNamePartCapacity - 1);
    // A folder that does not fit is not cut into another folder's name.
    EXPECT_EQ(Str(GetDirPart((u"C:\\" + longName + u"\\x").c_str(), true)), u"");
    EXPECT_EQ(Str(GetFileExt(path.c_str())), u"ext");
    // The path has 1007 characters, well within the limit of 5000, so it is the static buffer that
    // cuts it here.
    EXPECT_EQ(Str(ShortenPathForDisplay(path.c_str(), 5000)).size(), kShortPathCapacity - 1);
}

TEST(PathHelpers, ReplaceFileExt) {
    char16_t path[32];
    // Fills the buffer with 0xAB before copying the start text with its terminator, so a write
    // past the result shows up as changed filler. Returns the answer together with the text left
    // in the buffer, since a refusal must leave the path as it was.
    auto replace = [&](const char16_t* start, size_t capacity, const char16_t* ext) {
        std::memset(path, 0xAB, sizeof path);
        std::memcpy(path, start, (std::char_traits<char16_t>::length(start) + 1) * 2);
        const bool ok = ReplaceFileExt(path, capacity, ext);
        return std::make_pair(ok, u16string(path));
    };
    // The capacity counts the terminator: 11 characters need 12 units.
    EXPECT_EQ(replace(u"drawing.old", 12, u"new"), std::make_pair(true, u16string(u"drawing.new")));
    EXPECT_EQ(replace(u"drawing.old", 11, u"new"), std::make_pair(false, u16string(u"drawing.old")));
    EXPECT_EQ(path[12], char16_t(0xABAB));  // nothing past the result was touched
    EXPECT_EQ(replace(u"a.b", 32, u"qdt"), std::make_pair(true, u16string(u"a.qdt")));
    EXPECT_EQ(replace(u"ab", 32, u"qdt").first, false);
    EXPECT_EQ(replace(u".profile", 32, u"qdt").first, false);  // a dot at position 0 does not count
    // A dot in a folder name is no extension.
    EXPECT_EQ(replace(u"C:\\v1.2\\plan", 32, u"qdt"), std::make_pair(false, u16string(u"C:\\v1.2\\plan")));
    EXPECT_EQ(replace(u"/v1.2/plan.x", 32, u"qdt"), std::make_pair(true, u16string(u"/v1.2/plan.qdt")));
}

TEST(PathHelpers, ParentAndResolve) {
    char16_t out[64];
    EXPECT_TRUE(GetParentPath(u"C:\\a\\b\\", out, 64));
    EXPECT_EQ(u16string(out), u"C:\\a");
    // Two failures leave different outputs: a name without a parent is copied as it is, while a
    // parent that does not fit leaves an empty text.
    EXPECT_FALSE(GetParentPath(u"name", out, 64));
    EXPECT_EQ(u16string(out), u"name");
    EXPECT_FALSE(GetParentPath(u"C:\\long\\path", out, 4));  // does not fit
    EXPECT_EQ(u16string(out), u"");

    struct Case {
        const char16_t* name;
        const char16_t* base;
        const char16_t* result;  // null: fails
    } cases[] = {
        {u"..\\x.qdt", u"C:\\a\\b", u"C:\\a\\x.qdt"},
        {u"x.qdt", u"C:\\a\\", u"C:\\a\\x.qdt"},
        {u"x.qdt", u"C:\\a", u"C:\\a\\x.qdt"},
        {u"x.qdt", u"/home/u/fonts", u"/home/u/fonts/x.qdt"},  // the base's own separator
        {u".\\x.qdt", u"C:\\a", u"C:\\a\\x.qdt"},
        {u".", u"C:\\a", u"C:\\a"},
        {u"../x", u"/srv/data/", u"/srv/x"},
        {u"sub/x.qdt", u"C:\\a", u"sub/x.qdt"},  // a name with a separator stands as it is
        {u"x.qdt", u"", u"x.qdt"},
        {u".x", u"C:\\a", nullptr},
        {u"...", u"C:\\a", nullptr},
        {u"..\\x", u"C:", nullptr},  // the base has no parent
        {u"", u"C:\\a", nullptr},
        {nullptr, u"C:\\a", nullptr},
    };
    for (const Case& c : cases) {
        const bool ok = ResolvePath(c.name, c.base, out, 64);
        EXPECT_EQ(ok, c.result != nullptr) << Narrow(c.name);
        // A failure also clears the output, so the result of the case before cannot be mistaken
        // for this one.
        EXPECT_EQ(u16string(out), c.result ? c.result : u"") << Narrow(c.name);
    }
    // C:\folder\x.qdt has 15 characters and would need 16 units.
    EXPECT_FALSE(ResolvePath(u"x.qdt", u"C:\\folder", out, 10));  // result would not fit
}

TEST(PathHelpers, SamePathAndShortening) {
    EXPECT_TRUE(IsSamePath(u"C:/Data/X.qdt", u"c:\\data\\x.QDT"));
    EXPECT_FALSE(IsSamePath(u"C:/Data/X.qdt", u"C:/Data/X.qdt2"));
    EXPECT_FALSE(IsSamePath(u"C:/Data/X.qdt", u"C:/Data/Y.qdt"));
    // At this length even two identical paths count as different, so a false answer does not prove
    // that the paths differ.
    const u16string longPath(319, u'a');
    EXPECT_FALSE(IsSamePath(longPath.c_str(), longPath.c_str()));

    const char16_t* path = u"C:\\projects\\tower\\levels\\plan.qdt";  // 34 characters
    EXPECT_EQ(Str(ShortenPathForDisplay(path, 34)), path);
    // Keeping two folders gives exactly 30 characters. Keeping one gives 24, which is over the
    // limit of 22 below, yet it is returned as the shortest cut tried: the result can be longer
    // than asked, and a buffer must not be sized by the limit.
    EXPECT_EQ(Str(ShortenPathForDisplay(path, 30)), u"C:\\projects\\tower\\...\\plan.qdt");
    EXPECT_EQ(Str(ShortenPathForDisplay(path, 22)), u"C:\\projects\\...\\plan.qdt");
    // Nothing fits: the cut nearest the beginning is used.
    EXPECT_EQ(Str(ShortenPathForDisplay(path, 5)), u"C:\\projects\\...\\plan.qdt");
    EXPECT_EQ(Str(ShortenPathForDisplay(u"/srv/drawings/site/plan.qdt", 20)), u"/srv/.../plan.qdt");
    // Without a folder there is nothing to leave out, so the name stays whole whatever the limit.
    EXPECT_EQ(Str(ShortenPathForDisplay(u"averyveryverylongname.qdt", 5)), u"averyveryverylongname.qdt");
}

TEST(PathHelpers, NativePathAndTrim) {
    char native[32];
    // Backslashes become slashes and the text becomes UTF-8, so the accented letter takes two
    // bytes.
    EXPECT_TRUE(PathToNative(u"C:\\a\\\u00e9.qdt", native, sizeof native));
    EXPECT_STREQ(native, "C:/a/\xC3\xA9.qdt");
    // Refused and emptied, not cut: a shortened path could name another file.
    EXPECT_FALSE(PathToNative(u"/a/long/path", native, 5));
    EXPECT_STREQ(native, "");

    char16_t text[] = u"abc \t ";
    // Trims in place and returns the last character left, or 0 when nothing remains.
    EXPECT_EQ(TrimTrailingSpaces(text), u'c');
    EXPECT_EQ(u16string(text), u"abc");
    char16_t blank[] = u"   ";
    EXPECT_EQ(TrimTrailingSpaces(blank), 0);
    EXPECT_EQ(u16string(blank), u"");
}

TEST(NumberText, FormatDoubleAndNumber) {
    // With no decimals a tie goes away from zero, so 2.5 gives 3. With one decimal the exact tie
    // 12.25 gives 12.2, as printf rounds it. Trimming drops zeros at the end, and keepPointZero
    // leaves one after the point, so 3.000 becomes 3.0 and not 3.
    struct Case {
        double x;
        int decimals;
        bool trim;
        bool keepPointZero;
        char16_t separator;
        char conversion;
        const char16_t* text;
    } cases[] = {
        {2.5, 2, false, false, u',', 'f', u"2,50"},
        {3.0, 3, true, true, u'.', 'f', u"3.0"},
        {3.0, 3, true, false, u'.', 'f', u"3"},
        {1.5, 4, true, false, u'.', 'f', u"1.5"},
        {-0.5, 0, true, false, u',', 'f', u"-1"},  // half away from zero; no separator
        {2.5, 0, false, false, u'.', 'f', u"3"},
        {1.0 / 3.0, 11, false, false, u'.', 'f', u"0.33333333"},  // at most 8 decimals
        {1.5, 4, true, false, u'.', 'e', u"1.5e+00"},  // the exponent keeps its zeros
        {100.0, 4, true, false, u'.', 'g', u"100"},
        {1e6, 3, true, false, u'.', 'e', u"1e+06"},
        {12.25, 1, false, false, u'.', 'x', u"12.2"},  // an unknown letter prints as f
    };
    char16_t out[64];
    for (const Case& c : cases) {
        const int n = FormatDouble(c.x, out, 64, c.decimals, c.trim, c.keepPointZero, c.separator, c.conversion);
        EXPECT_EQ(u16string(out), c.text) << c.x << " " << c.decimals;
        EXPECT_EQ(n, int(u16string(c.text).size()));
    }
    EXPECT_EQ(FormatNumber(2.0, out, 64, 4, true), 3);
    EXPECT_EQ(u16string(out), u"2.0");
    FormatNumber(-1.23456789012, out, 64, 11, true);
    EXPECT_EQ(u16string(out), u"-1.23456789");

    // Output never passes the capacity and is always terminated.
    char16_t small[5] = {9, 9, 9, 9, 9};
    // Capacity 4 holds three digits and the terminator; small[4] lies behind it and must keep its
    // 9.
    EXPECT_EQ(FormatNumber(123.456, small, 4, 3, false), 3);
    EXPECT_EQ(u16string(small), u"123");
    EXPECT_EQ(small[4], 9);
    FormatNumber(-1e300, out, 64, 0, false);  // beyond 64-bit integers
    EXPECT_EQ(out[0], u'-');
    // Far more digits than fit: the text is cut to 63 characters, and the result counts those
    // stored.
    EXPECT_EQ(FormatNumber(1e300, out, 64, 2, false), 63);
    // The lowest 64-bit value has no positive counterpart, so simply negating it before taking
    // digits would overflow. It is written as a subtraction because its digits alone do not fit a
    // long long literal.
    EXPECT_EQ(IntToText(-9223372036854775807LL - 1, out, 64), 20);
    EXPECT_EQ(u16string(out), u"-9223372036854775808");
}

TEST(Utf8, SurrogatePairsRoundTrip) {
    // The characters take 1, 2, 3, 4 and 1 bytes, 11 in all. Back in UTF-16 there are 6 units, as
    // the fourth needs a surrogate pair.
    const char16_t* text = u"a\u00e9\u20ac\U0001F600z";
    char bytes[32];
    const int n = WideToUtf8(text, bytes, sizeof bytes);
    EXPECT_EQ(Hex(bytes), "61C3A9E282ACF09F98807A");
    EXPECT_EQ(n, 11);
    char16_t back[32];
    EXPECT_EQ(Utf8ToWide(bytes, back, 32), 6);
    EXPECT_EQ(u16string(back), text);

    // A character that does not fit ends the output.
    EXPECT_EQ(WideToUtf8(u"a\U0001F600", bytes, 5), 1);
    EXPECT_EQ(Hex(bytes), "61");
    EXPECT_EQ(WideToUtf8(u"a\U0001F600", bytes, 6), 5);
    EXPECT_EQ(WideToUtf8(u"abc", bytes, 2), 0);
    // A lone surrogate becomes U+FFFD.
    WideToUtf8(u"\xD800x\xDC00", bytes, sizeof bytes);
    EXPECT_EQ(Hex(bytes), "EFBFBD78EFBFBD");
}

TEST(Utf8, DecodingMalformedInput) {
    // Broken sequences are dropped without a replacement character, and decoding goes on after
    // them. The capacity limits the bytes read as well: at 5, four bytes are read and the last
    // character loses its final one, while at 6 it is complete.
    struct Case {
        const char* bytes;
        size_t capacity;
        const char16_t* text;
    } cases[] = {
        {"ab\xC3", 32, u"ab"},                     // cut sequence
        {"\xE2\x82" "A", 32, u"A"},                // broken continuation
        {"\xC0\x80x", 32, u"x"},                   // overlong form
        {"\xF8\x88\x80\x80\x80y", 32, u"y"},       // no such lead byte
        {"\xF4\x90\x80\x80q", 32, u"q"},           // beyond U+10FFFF
        {"\xED\xA0\xBD\xED\xB8\x80", 32, u"\U0001F600"},  // a pair written unit by unit
        {"abcdef", 4, u"abc"},                     // at most capacity - 1 bytes are read
        {"a\xF0\x9F\x98\x80", 5, u"a"},            // the 4-byte sequence is cut by the limit
        {"a\xF0\x9F\x98\x80", 6, u"a\U0001F600"},
    };
    for (const Case& c : cases) {
        // The buffer is exactly as large as the capacity and filled with non-zero units, so the
        // decoder has to supply the terminator itself.
        std::vector<char16_t> out(c.capacity, 0x7777);
        Utf8ToWide(c.bytes, out.data(), c.capacity);
        EXPECT_EQ(u16string(out.data()), c.text) << Hex(c.bytes);
    }
}

TEST(Utf8, UnitsReadAsWindows1252DecodeBack) {
    // A UTF-8 path in a settings file is read as Windows-1252 text first;
    // "\xE2\x82\xAC" (the euro sign) reads as U+00E2 U+201A U+00AC.
    char16_t units[32];
    MultiByteToWideCodePage("C:\\\xE2\x82\xAC\\\xC3\xA9\x81", units, 32, 0);
    char16_t out[32];
    // Six characters come back: the three units of the euro sign and the two of the accented
    // letter fold into one each, and the stray 0x81 at the end is dropped.
    EXPECT_EQ(Utf8UnitsToWide(units, out, 32), 6);
    EXPECT_EQ(u16string(out), u"C:\\\u20ac\\\u00e9");
    // The same text gives nothing at capacity 4 but is cut to four units at 5, so a result of 0
    // does not mean the input was empty.
    EXPECT_EQ(Utf8UnitsToWide(u"abcdef", out, 4), 0);
    EXPECT_EQ(Utf8UnitsToWide(u"abcdef", out, 5), 4);
    EXPECT_EQ(u16string(out), u"abcd");
}

TEST(CodePages, SingleBytePages) {
    // An undefined byte ends the text, and what came before it is kept. Index 10 remaps plain
    // ASCII too: a, b, c and the comma turn into Hebrew letters, while q stays.
    struct Case {
        int index;
        const char* bytes;
        const char16_t* text;
    } cases[] = {
        {2, "\x80", u"\u0402"},
        {1, "a\x81" "b", u"a"},              // undefined in Windows-1250: ends the text
        {1, "\x8A\xB9", u"\u0160\u0105"},
        {0, "\x80\x81\xE9", u"\u20ac\u0081\u00e9"},  // the system page maps every byte
        {3, "\x80\xE9", u"\u20ac\u00e9"},
        {3, "\x81", u""},
        {4, "\xC1", u"\u0391"},
        {5, "\xD0", u"\u011e"},
        {6, "\xE0\xC8", u"\u05d0\u05b8"},     // Hebrew marks are not composed
        {7, "\xC7", u"\u0627"},
        {8, "\xC0", u"\u0104"},
        {9, "\x80", u"\u05d0"},
        {10, "abc,q\xE9", u"\u05e9\u05e0\u05d1\u05eaq\u00e9"},
        {11, "\xA1\xDB", u"\u0e01"},          // 0xDB is undefined in Windows-874
    };
    char16_t out[16];
    for (const Case& c : cases) {
        const int n = MultiByteToWideCodePage(c.bytes, out, 16, c.index);
        EXPECT_EQ(Units(out), Units(c.text)) << "page " << c.index;
        EXPECT_EQ(n, int(u16string(c.text).size()));
    }
    // For an index without a page the result is the index less one, so 12 gives 11. That is not a
    // length, and the emptied output is what tells the failure.
    for (int index : {12, 17, -1}) {
        out[0] = u'x';
        EXPECT_EQ(MultiByteToWideCodePage("abc", out, 16, index), index - 1);
        EXPECT_EQ(out[0], 0);
    }
    char16_t small[4] = {1, 1, 1, 1};
    // Four characters into three units: two are stored, then the terminator, and the unit past the
    // capacity stays 1.
    EXPECT_EQ(MultiByteToWideCodePage("\xE9\xE9\xE9\xE9", small, 3, 3), 2);
    EXPECT_EQ(small[2], 0);
    EXPECT_EQ(small[3], 1);
}

TEST(CodePages, DoubleBytePages) {
    // Bad input is treated in two ways: a byte that is neither a character nor a lead is skipped,
    // while a lead with a wrong or absent trail ends the text.
    struct Case {
        int index;
        const char* bytes;
        const char16_t* text;
    } cases[] = {
        {13, "\x82\xA0" "a\xB1", u"\u3042a\uff71"},  // pair, ASCII, half-width single byte
        {13, "\xA0" "A", u"A"},                     // neither character nor lead: skipped
        {13, "x\x82\x20y", u"x"},                   // a trail the lead does not hold ends
        {13, "x\x82", u"x"},                        // a lead at the end
        {14, "\xC4\xE3\x80", u"\u4f60\u20ac"},
        {15, "\xB0\xA1", u"\uac00"},
        {16, "\xA4\x40\xA3\xE1", u"\u4e00\u20ac"},
    };
    char16_t out[16];
    for (const Case& c : cases) {
        const int n = MultiByteToWideCodePage(c.bytes, out, 16, c.index);
        EXPECT_EQ(Units(out), Units(c.text)) << "page " << c.index;
        EXPECT_EQ(n, int(u16string(c.text).size()));
    }
    char16_t small[3] = {1, 1, 1};
    // The capacity counts units written, not bytes read: one character of two bytes and the
    // terminator fill it, and the third unit is untouched.
    EXPECT_EQ(MultiByteToWideCodePage("\x82\xA0\x82\xA2", small, 2, 13), 1);
    EXPECT_EQ(Units(u16string(small, 3)), "3042 0000 0001 ");
}

TEST(ArrayAndBytes, GapsByteOrderAndGalois) {
    int values[5] = {1, 2, 3, 0, 0};
    int count = 3;
    // Opens a gap at index 1 by moving 2 and 3 up, and raises count itself. The element in the gap
    // is not checked, as filling it is left to the caller.
    EXPECT_TRUE(InsertArrayGap(values, sizeof(int), count, 1, 5));
    EXPECT_EQ(count, 4);
    EXPECT_EQ(values[0], 1);
    EXPECT_EQ(values[2], 2);
    EXPECT_EQ(values[3], 3);
    EXPECT_FALSE(InsertArrayGap(values, sizeof(int), count, 4, 5));  // no gap at the end
    EXPECT_TRUE(InsertArrayGap(values, sizeof(int), count, 0, 5));
    // With count equal to the capacity the call is refused and count stays at 5.
    EXPECT_FALSE(InsertArrayGap(values, sizeof(int), count, 0, 5));  // full
    EXPECT_EQ(count, 5);

    uint8_t bytes[8] = {};
    EXPECT_TRUE(StoreInt32BigEndian(0x01020304, bytes, 4));
    EXPECT_EQ((std::vector<uint8_t>(bytes, bytes + 4)), (std::vector<uint8_t>{1, 2, 3, 4}));
    // A double needs eight bytes, so room for seven is refused.
    EXPECT_FALSE(StoreDoubleBigEndian(1.0, bytes, 7));
    EXPECT_TRUE(StoreDoubleBigEndian(1.0, bytes, 8));
    EXPECT_EQ((std::vector<uint8_t>(bytes, bytes + 8)), (std::vector<uint8_t>{0x3F, 0xF0, 0, 0, 0, 0, 0, 0}));

    // GF(256) with the QR polynomial 0x11D against carry-less multiplication.
    std::vector<int> log(256), antilog(256);
    // Doubling x runs through all 255 non-zero values, which fills both tables. Zero has no
    // logarithm, so log[0] keeps its initial 0 and means nothing.
    for (int i = 0, x = 1; i < 255; ++i) {
        antilog[i] = x;
        log[x] = i;
        x <<= 1;
        if (x & 0x100) x ^= 0x11D;
    }
    // Multiplies by shifting and adding without the tables, as an independent reference: 2 times 3
    // is 2 ^ 4 = 6.
    auto slow = [](int a, int b) {
        int r = 0;
        for (; b; b >>= 1, a = (a << 1) & 0x100 ? ((a << 1) ^ 0x11D) : a << 1)
            if (b & 1) r ^= a;
        return r;
    };
    // In 255 times 255 both logarithms are 175, and their sum of 350 has to wrap by 255 to stay
    // inside the tables.
    for (auto [a, b] : {std::pair{2, 3}, {0x53, 0xCA}, {255, 255}, {1, 77}})
        EXPECT_EQ(GaloisMultiply(a, b, log, antilog, 256), slow(a, b)) << a << "*" << b;
    // Zero needs its own branch: looked up, it would pass for the logarithm of 1 and give 5.
    EXPECT_EQ(GaloisMultiply(0, 5, log, antilog, 256), 0);
    EXPECT_EQ(GaloisMultiply(300, 5, log, antilog, 256), 0);  // outside the tables
}

}  // namespace
