// The program's own helpers: number and path texts, the message with one
// text, the settings reader, the owning list, the replacing writer under the
// fault seam and an outline's label point.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/CWvCfgFile.h"
#include "support/IoFile.h"
#include "support/OutlineCentroid.h"
#include "support/TextForms.h"
#include "support/testing/ByteMutations.h"
#include "sys/tests/temp_folder.h"

using std::u16string;

TEST(TextForms, NumberTexts) {
    struct Case {
        double x;
        int decimals;
        bool trim;
        bool keepPointZero;
        const char16_t* text;
    } cases[] = {
        {2.5, 2, false, false, u"2.50"},
        {3.0, 3, true, true, u"3.0"},
        {3.0, 3, true, false, u"3"},
        {1.5, 4, true, false, u"1.5"},
        {-0.5, 0, true, false, u"-1"},  // half away from zero
        {2.5, 0, false, false, u"3"},
        {1.0 / 3.0, 11, false, false, u"0.33333333"},  // at most 8 decimals
        {-1.23456789012, 11, true, true, u"-1.23456789"},
        {0.1256, 3, false, false, u"0.126"},
    };
    char16_t out[64];
    for (const Case& c : cases) {
        const int n = FormatDouble(c.x, out, 64, c.decimals, c.trim, c.keepPointZero);
        EXPECT_EQ(u16string(out), c.text) << c.x << " " << c.decimals;
        EXPECT_EQ(n, int(u16string(c.text).size()));
    }
    EXPECT_EQ(FormatNumber(2.0, out, 64, 4, true), 3);
    EXPECT_EQ(u16string(out), u"2.0");
    // Output never passes the capacity and is always terminated.
    char16_t small[5] = {9, 9, 9, 9, 9};
    EXPECT_EQ(FormatNumber(123.456, small, 4, 3, false), 3);
    EXPECT_EQ(u16string(small), u"123");
    EXPECT_EQ(small[4], 9);
    EXPECT_EQ(FormatNumber(1e300, out, 64, 2, false), 63);
}

TEST(TextForms, SignificantAndResultForms) {
    // The start of a long value, with an exponent where the digits would run on.
    EXPECT_EQ(FormatSignificant(405041958.65979719, 10), u"405041958.7");
    EXPECT_EQ(FormatSignificant(0.3048, 10), u"0.3048");
    EXPECT_EQ(FormatSignificant(1.234e-9, 10), u"1.234e-09");
    EXPECT_EQ(FormatSignificant(-1.2345678912345e20, 10), u"-1.234567891e+20");
    EXPECT_EQ(FormatSignificant(HUGE_VAL, 10), u"inf");
    struct Case {
        double x;
        int decimals;
        const char16_t* text;
    };
    const Case cases[] = {
        {0.8, 4, u"0.8"},
        {2.0, 4, u"2.0"},
        {0.0, 8, u"0.0"},
        {-0.00123, 4, u"-0.0012"},
        {1.1102230246251565e-16, 8, u"1.11022302e-16"},
        {std::ldexp(1.0, 1000), 4, u"1.0715e+301"},
        {5e-9, 8, u"5.0e-09"},
        {123456789.25, 4, u"123456789.25"},
        {1e9, 4, u"1.0e+09"},
        {-std::nan(""), 4, u"nan"},
        {std::sqrt(-1.0), 8, u"nan"},
        {-HUGE_VAL, 4, u"-inf"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatResultNumber(c.x, c.decimals), c.text) << c.x;
}

TEST(TextForms, PathsAndExtensions) {
    const char16_t* path = u"C:\\projects\\tower\\levels\\plan.qdt";  // 34 characters
    EXPECT_EQ(ShortenPathForDisplay(path, 34), path);
    EXPECT_EQ(ShortenPathForDisplay(path, 30), u"C:\\projects\\tower\\...\\plan.qdt");
    EXPECT_EQ(ShortenPathForDisplay(path, 22), u"C:\\projects\\...\\plan.qdt");
    // Nothing fits: the cut nearest the beginning is used.
    EXPECT_EQ(ShortenPathForDisplay(path, 5), u"C:\\projects\\...\\plan.qdt");
    EXPECT_EQ(ShortenPathForDisplay(u"/srv/drawings/site/plan.qdt", 20), u"/srv/.../plan.qdt");
    EXPECT_EQ(ShortenPathForDisplay(u"averyveryverylongname.qdt", 5), u"averyveryverylongname.qdt");
    EXPECT_EQ(ShortenPathForDisplay(u16string(5000, u'a'), 5000).size(), kShortPathLength);
    // Two results live side by side: nothing is shared between calls.
    const u16string a = ShortenPathForDisplay(path, 30), b = ShortenPathForDisplay(path, 22);
    EXPECT_NE(a, b);

    char native[32];
    EXPECT_TRUE(PathToNative(u"C:\\a\\\u00e9.qdt", native, sizeof native));
    EXPECT_STREQ(native, "C:/a/\xC3\xA9.qdt");
    EXPECT_FALSE(PathToNative(u"/a/long/path", native, 5));
    EXPECT_STREQ(native, "");

    EXPECT_EQ(FileExtension(u"C:\\x\\Plan.QDT"), u"qdt");
    EXPECT_EQ(FileExtension(u"sheet.Workbook"), u"workb");
    EXPECT_EQ(FileExtension(u"noext"), u"");
    EXPECT_EQ(FileExtension(u".a"), u"");
    EXPECT_TRUE(SameTextIgnoringCase(u"Tool Tip", u"tOOL tIP"));
    EXPECT_FALSE(SameTextIgnoringCase(u"Tool", u"Tools"));
    EXPECT_DOUBLE_EQ(ParseLeadingDouble(u"  +1.25e1 mm"), 12.5);
    EXPECT_DOUBLE_EQ(ParseLeadingDouble(u"mm"), 0.0);
}

// A long path's message keeps its other lines whole: the path gives up its
// middle.
TEST(TextForms, TheLongestLineGivesWay) {
    const u16string path = u"/srv/" + u16string(300, u'p') + u"/plan.qdt";
    const u16string message = u"Can not save the file\n" + path + u"\nFile name too long.";
    const u16string shown = ShortenLongestLine(message, 254);
    EXPECT_EQ(shown.size(), 254u);
    EXPECT_EQ(shown.substr(0, 27), u"Can not save the file\n/srv/");
    EXPECT_NE(shown.find(u"p...p"), u16string::npos);
    EXPECT_EQ(shown.substr(shown.size() - 29), u"/plan.qdt\nFile name too long.");
    EXPECT_EQ(ShortenLongestLine(message, 1000), message);
    // One line, or other lines that take the room alone: cut at the end.
    EXPECT_EQ(ShortenLongestLine(path, 20), path.substr(0, 20));
    EXPECT_EQ(ShortenLongestLine(u"ab\ncd\nef", 5), u"ab\ncd");
}

TEST(TextForms, MessageWithOneText) {
    struct Case {
        const char16_t* format;
        bool takesOneText;
        const char16_t* text;  // with "plan.qdt"
    } cases[] = {
        {u"Save %s?", true, u"Save plan.qdt?"},
        {u"100%% sure: %ls", true, u"100% sure: plan.qdt"},
        {u"[%10s]", true, u"[  plan.qdt]"},
        {u"[%-10.4s]", true, u"[plan      ]"},
        {u"%s and %s", false, nullptr},
        {u"%d files", false, nullptr},
        {u"%hs", false, nullptr},
        {u"%*s", false, nullptr},
        {u"no conversion", false, nullptr},
        {u"cut %", false, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TakesOneText(c.format), c.takesOneText) << int(&c - cases);
        if (c.text) {
            EXPECT_EQ(FormatOneText(c.format, u"plan.qdt"), c.text);
        }
    }
}

TEST(CfgFile, ReadsKeysOfWindows1252Lines) {
    const os::testing::TempFolder folder;
    const std::string path = (folder / "support_cfg.ini").string();
    std::string body =
        "PATHCFG=C:\\Caf\xE9\\\x80\r\nWIDTH= 42 \nflag=0\nLONG=" + std::string(400, 'x') + "\nSCALE=2.5\nLAST=1";
    std::ofstream(path, std::ios::binary) << body;
    CWvCfgFile file;
    ASSERT_TRUE(file.Load(std::u16string(path.begin(), path.end()).c_str()));
    EXPECT_EQ(file.GetCount(), 4);  // the long line and the unended last one are not taken
    char16_t value[64];
    ASSERT_TRUE(file.GetValue(u"pathcfg", value, 64));
    EXPECT_EQ(u16string(value), u"C:\\Caf\u00e9\\\u20ac");
    EXPECT_EQ(file.GetInt(u"WIDTH", 7, 0, 0), 42);
    EXPECT_EQ(file.GetInt(u"WIDTH", 7, 0, 10), 7);  // outside the range
    EXPECT_FALSE(file.GetBool(u"FLAG", true));
    EXPECT_TRUE(file.GetBool(u"MISSING", true));
    EXPECT_DOUBLE_EQ(file.GetDouble(u"SCALE", 1.0, 0.0, 0.0), 2.5);
    EXPECT_FALSE(file.GetValue(u"LONG", value, 64));
    EXPECT_FALSE(file.GetValue(u"WIDTH", value, 3));
    EXPECT_FALSE(file.Load(os::testing::EnginePath(folder / "missing.ini").c_str()));
    EXPECT_EQ(file.GetCount(), 0);
}

// Each transfer of a replacing write failing in turn: the old file stays
// whole and no temporary file is left.
TEST(IoFile, FailedReplacementsKeepTheOldFile) {
    const os::testing::TempFolder folder;
    const std::string path = (folder / "support_replace.bin").string();
    const std::string fresh(100000, 'n');
    const std::string saved = FeedWriteFaults(IoFaultKind::kTransfer, path, "old", [&] {
        IoFile file;
        const bool written = OpenReplacementOf(path, file) && file.Write(fresh.data(), fresh.size());
        return CommitReplacementOf(path, file, written);
    });
    EXPECT_EQ(saved, fresh);
    std::vector<uint8_t> bytes;
    EXPECT_EQ(ReadWholeFile(path.c_str(), 10, bytes), FileReadResult::kTooLarge);
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(ReadWholeFile(path.c_str(), fresh.size(), bytes), FileReadResult::kRead);
    EXPECT_EQ(bytes.size(), fresh.size());
    std::filesystem::remove(path);
    EXPECT_EQ(ReadWholeFile(path.c_str(), 10, bytes), FileReadResult::kCannotOpen);
}

TEST(OutlineCentroid, WeighsEdgesByLength) {
    struct Case {
        std::vector<double> x, y;
        double cx, cy;
    } cases[] = {
        {{0, 4, 4, 0}, {0, 0, 2, 2}, 2, 1},               // a rectangle: its centre
        {{0, 3, 0}, {0, 0, 4}, 1.0, 1.5},                 // a 3-4-5 triangle: not its area centre
        {{0, 4, 4, 4, 0}, {0, 0, 2, 2 + 1e-9, 2}, 2, 1},  // a repeated point is left out
        {{5, 6}, {7, 8}, 5, 7},                           // fewer than three points: the first
        {{1, 1, 1}, {2, 2, 2}, 1, 2},                     // all coincide: the first
    };
    for (const Case& c : cases) {
        double cx = -1, cy = -1;
        OutlineCentroid(c.x.data(), c.y.data(), c.x.size(), cx, cy);
        EXPECT_NEAR(cx, c.cx, 1e-9);
        EXPECT_NEAR(cy, c.cy, 1e-9);
    }
    double cx = 3, cy = 4;
    OutlineCentroid(nullptr, nullptr, 0, cx, cy);
    EXPECT_EQ(cx, 3);
    EXPECT_EQ(cy, 4);
}
