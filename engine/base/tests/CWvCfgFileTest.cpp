#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/CWvCfgFile.h"
#include "support/testing/ByteMutations.h"

namespace {

// Writes bytes to a file in the test's temporary folder; returns its path.
std::u16string WriteFile(const std::string& name, const std::string& bytes) {
    const std::string path = ::testing::TempDir() + "cfg_" + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return std::u16string(path.begin(), path.end());
}

std::u16string Value(const CWvCfgFile& cfg, const char16_t* key, size_t capacity = 400) {
    std::u16string buffer(capacity, u'#');
    if (!cfg.GetValue(key, buffer.data(), capacity)) return u"<missing>";
    return buffer.c_str();
}

TEST(CWvCfgFile, SplitsLinesExactly) {
    const std::u16string path = WriteFile(
        "split",
        "KEY=a=b\n"
        "SPACED =1\r\n"          // the blank stays part of the key
        "crlf=x\r\n"
        "no equals sign\n"
        "Empty=\n"
        "=novalue\n"
        "Latin=caf\xE9\n"       // Windows-1252
        "KEY=second\n"
        "Last=unterminated");
    CWvCfgFile cfg;
    ASSERT_TRUE(cfg.Load(path.c_str()));
    EXPECT_EQ(cfg.GetCount(), 7);
    EXPECT_EQ(Value(cfg, u"key"), u"a=b");  // first match, ignoring case
    EXPECT_EQ(Value(cfg, u"SPACED"), u"<missing>");
    EXPECT_EQ(Value(cfg, u"SPACED "), u"1");
    EXPECT_EQ(Value(cfg, u"CRLF"), u"x");
    EXPECT_EQ(Value(cfg, u"Empty"), u"");
    EXPECT_EQ(Value(cfg, u""), u"novalue");
    EXPECT_EQ(Value(cfg, u"Latin"), u"caf\u00e9");
    EXPECT_EQ(Value(cfg, u"Last"), u"<missing>");  // no line feed: not taken
}

TEST(CWvCfgFile, LookupsFallBackToDefaults) {
    const std::u16string path =
        WriteFile("lookups", "N=50\nNEG=-7x\nWORD=abc\nHUGE=99999999999999999999\nON=2\nOFF=0\nPATH=abcdef\n");
    CWvCfgFile cfg;
    cfg.SetFileName(path.c_str());
    ASSERT_TRUE(cfg.Load());  // the stored file name
    EXPECT_EQ(cfg.GetInt(u"N", 3, 0, 10), 3);  // outside the range
    EXPECT_EQ(cfg.GetInt(u"N", 3, 0, 100), 50);
    EXPECT_EQ(cfg.GetInt(u"N", 3, 0, 0), 50);  // minimum >= maximum: no range
    EXPECT_EQ(cfg.GetInt(u"NEG", 3, 0, 0), -7);
    EXPECT_EQ(cfg.GetInt(u"WORD", 3, 0, 0), 0);
    EXPECT_EQ(cfg.GetInt(u"HUGE", 3, 0, 0), 2147483647);
    EXPECT_EQ(cfg.GetInt(u"MISSING", 3, 0, 10), 3);
    EXPECT_TRUE(cfg.GetBool(u"ON", false));
    EXPECT_FALSE(cfg.GetBool(u"OFF", true));
    EXPECT_TRUE(cfg.GetBool(u"MISSING", true));
    EXPECT_EQ(Value(cfg, u"PATH", 4), u"abc");
    EXPECT_EQ(Value(cfg, u"PATH", 3), u"<missing>");  // a capacity of 3 never answers
    char16_t buffer[3] = {u'x', u'x', 0};
    EXPECT_FALSE(cfg.GetValue(u"PATH", buffer, 3));
    EXPECT_EQ(buffer[0], 0);
}

TEST(CWvCfgFile, DoublesReadWithAPointAndFallBackToDefaults) {
    const std::u16string path = WriteFile("doubles", "DIV=0.25000\nSIGNED= +1.5e2x\nNEG=-0.5\nCOMMA=0,75\n"
                                                     "WORD=abc\nINF=inf\nNAN=nan\n");
    CWvCfgFile cfg;
    ASSERT_TRUE(cfg.Load(path.c_str()));
    const struct {
        const char16_t* key;
        double minimum, maximum, expected;
    } cases[] = {{u"DIV", 0, 0, 0.25},      {u"SIGNED", 0, 0, 150.0}, {u"NEG", 0, 0, -0.5},
                 {u"NEG", 0, 1, 9.0},       {u"COMMA", 0, 0, 0.0},    {u"WORD", 0, 0, 0.0},
                 {u"INF", 0, 0, 9.0},       {u"NAN", 0, 0, 9.0},      {u"MISSING", 0, 0, 9.0}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(cfg.GetDouble(c.key, 9.0, c.minimum, c.maximum), c.expected);
}

TEST(CWvCfgFile, BoundsLinesAndEntries) {
    std::string bytes;
    for (int i = 0; i < 1001; ++i) bytes += "K" + std::to_string(i) + "=v\n";
    const std::u16string many = WriteFile("many", bytes);
    CWvCfgFile cfg;
    ASSERT_TRUE(cfg.Load(many.c_str()));
    EXPECT_EQ(cfg.GetCount(), 1000);
    EXPECT_EQ(Value(cfg, u"K999"), u"v");
    EXPECT_EQ(Value(cfg, u"K1000"), u"<missing>");

    // A line of 308 characters is taken; a longer one is skipped whole, so
    // its tail never turns into an entry of its own.
    const std::string longest = "L=" + std::string(306, 'x');
    const std::string tooLong = "T=" + std::string(400, 'y') + "=tail";
    const std::u16string lines = WriteFile("long", longest + "\r\n" + tooLong + "\nAFTER=1\n");
    ASSERT_TRUE(cfg.Load(lines.c_str()));
    EXPECT_EQ(cfg.GetCount(), 2);
    EXPECT_EQ(Value(cfg, u"L").size(), 306u);
    EXPECT_EQ(Value(cfg, u"T"), u"<missing>");
    EXPECT_EQ(Value(cfg, u"AFTER"), u"1");

    EXPECT_FALSE(cfg.Load(u"/nonexistent/settings.cfg"));
    EXPECT_EQ(cfg.GetCount(), 0);
    CWvCfgFile unnamed;
    EXPECT_FALSE(unnamed.Load());
}

// Each read of a load failing: the load says so and keeps only the entries
// read before the failure, never one the file does not hold.
TEST(CWvCfgFile, FailedReadsSaySoAndKeepOnlyWhatWasRead) {
    const std::u16string path = WriteFile("faults", "A=1\r\nB=2\nC=3\nD=4\n");
    CWvCfgFile cfg;
    const uint64_t events = FeedFaults(
        IoFaultKind::kTransfer, [&] { return cfg.Load(path.c_str()); },
        [&](uint64_t n, bool ok, bool fired) {
            EXPECT_EQ(ok, !fired) << n;
            EXPECT_LE(cfg.GetCount(), 4) << n;
            if (ok) {
                EXPECT_EQ(cfg.GetCount(), 4) << n;
                EXPECT_EQ(Value(cfg, u"D"), u"4") << n;
            }
        });
    EXPECT_GT(events, 4u);
}

}  // namespace
