#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "base/CWvLangTable.h"
#include "database/undo/DrEvents.h"
#include "environment/DrDefaultStringTable.h"
#include "environment/DrDefaultStrings.h"
#include "environment/DrStringFunctions.h"
#include "environment/DrStringResult.h"
#include "EnvTestSupport.h"

namespace {

std::u16string Text(const char16_t* key) { return LangTable().GetText(key); }

TEST(DefaultStringTable, CountsPairsKeysAndFamilies) {
    std::set<std::u16string> keys;
    std::map<std::u16string, int> families;
    for (size_t i = 0; i < kDefaultStringCount; ++i) {
        const std::u16string key = kDefaultStrings[i].key, text = kDefaultStrings[i].text;
        keys.insert(key);
        families[key.substr(0, key.find(u'_') + 1)]++;
        SCOPED_TRACE(std::string(key.begin(), key.end()));
        EXPECT_GE(key.size(), 5u);
        EXPECT_LE(key.size(), 23u);
        for (char16_t c : key)
            EXPECT_TRUE((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' ||
                        (c == u' ' && key == u"TT_SNAPGRID "));
        EXPECT_GE(text.size(), 1u);
        EXPECT_LE(text.size(), 153u);
    }
    EXPECT_EQ(keys.size(), 2120u);
    EXPECT_EQ(std::u16string(kDefaultStrings[82].key), u"PROP_BLKATT");
    EXPECT_EQ(std::u16string(kDefaultStrings[256].key), u"PROP_BLKATT");
    EXPECT_EQ(std::u16string(kDefaultStrings[568].key), u"TIN_NOPOINTS");
    EXPECT_EQ(std::u16string(kDefaultStrings[597].key), u"TIN_NOPOINTS");
    EXPECT_EQ(std::u16string(kDefaultStrings[2038].key), u"TT_SNAPGRID ");
    EXPECT_EQ(std::u16string(kDefaultStrings[2121].key), u"MRU_DG_PREVIEW");
    const std::pair<const char16_t*, int> counts[] = {
        {u"PROP_", 458}, {u"LMI_", 91}, {u"CMD_", 99}, {u"DG_", 966}, {u"TT_", 104}, {u"MRU_", 10},
        {u"DIMS_", 37},  {u"PAPER_", 32}, {u"COLOR_", 11}, {u"GBR_", 10}, {u"LTT_", 3}, {u"MLINE_", 3},
    };
    for (const auto& [prefix, count] : counts) EXPECT_EQ(families[prefix], count) << std::string(prefix, prefix + 4);
}

class DefaultStrings : public EnvFolderTest {
protected:
    void SetUp() override {
        EnvFolderTest::SetUp();
        ResetEventRecords();
        SetDefaultStrings();
    }
    void TearDown() override {
        ResetEventRecords();
        EnvFolderTest::TearDown();
    }
};

TEST_F(DefaultStrings, LookUpsAfterBuilding) {
    EXPECT_EQ(LangTable().GetStrings().GetCount(), 2122);
    EXPECT_EQ(Text(u"PROP_BLKATT"), u"Block Attributes");
    EXPECT_EQ(Text(u"TIN_NOPOINTS"), u"There are no TIN points");
    EXPECT_EQ(Text(u"DG_OK"), u"OK");
    EXPECT_EQ(Text(u"MRU_NORECENT"), u"MRU files list is empty");
    EXPECT_EQ(Text(u"TT_SNAPGRID"), u"TT_SNAPGRID");
    EXPECT_EQ(Text(u"dg_ok"), u"dg_ok");
    EXPECT_EQ(LangTable().GetNumber(), 1);
}

TEST_F(DefaultStrings, BuildingClearsEarlierPairsButKeepsLanguage) {
    drStrAdd(u"HOST_KEY", u"Host");
    LangTable().SetName(u"Deutsch");
    SetDefaultStrings();
    EXPECT_EQ(Text(u"HOST_KEY"), u"HOST_KEY");
    EXPECT_EQ(std::u16string(LangTable().GetName()), u"Deutsch");
    EXPECT_EQ(LangTable().GetFileName()[0], 0);
    LangTable().SetName(u"");
}

TEST_F(DefaultStrings, ResolvesNumberSignReferences) {
    EXPECT_EQ(std::u16string(ResolveKeyReference(u"#DG_CANCEL")), u"Cancel");
    EXPECT_EQ(std::u16string(ResolveKeyReference(u"#")), u"");
    EXPECT_EQ(std::u16string(ResolveKeyReference(u"#NO_SUCH")), u"NO_SUCH");
    const char16_t* plain = u"Plain text";
    EXPECT_EQ(ResolveKeyReference(plain), plain);
    EXPECT_EQ(ResolveKeyReference(nullptr), nullptr);
    EXPECT_EQ(ResolveKeyReference(u"#DG_OK"), GetStringResultBuffer());
}

int32_t g_pairsSeen = 0;
int32_t g_ownKeyFound = 0;

int32_t OnStringsBuilt(DrEventRecord*) {
    g_pairsSeen = LangTable().GetStrings().GetCount();
    drStrAdd(u"HOST_MENU_FILE", u"&File");
    g_ownKeyFound = std::u16string(drStrGet(u"HOST_MENU_FILE")) == u"&File";
    return 0;
}

TEST_F(DefaultStrings, EventSeesEveryPairAndFindsItsOwnKey) {
    GetEventRecord(kEventStringsBuilt)->SetProc(OnStringsBuilt, 0, nullptr);
    SetDefaultStrings();
    EXPECT_EQ(g_pairsSeen, 2122);
    EXPECT_EQ(g_ownKeyFound, 1);
    EXPECT_EQ(Text(u"HOST_MENU_FILE"), u"&File");
}

int32_t g_lastError = 0;
void RecordError(int32_t code) { g_lastError = code; }

TEST_F(DefaultStrings, GetAddAndSet) {
    SetStringErrorSink(RecordError);
    g_lastError = 0;
    EXPECT_EQ(drStrSet(u"NO_SUCH_KEY", u"x"), 0);
    EXPECT_EQ(g_lastError, kStrErrorTagNotFound);
    EXPECT_EQ(drStrAdd(u"DG_OK", u"x"), 1);
    EXPECT_EQ(std::u16string(drStrGet(u"DG_OK")), u"OK");
    g_lastError = 0;
    EXPECT_EQ(drStrSet(u"DG_OK", u"Okay"), 1);
    EXPECT_EQ(std::u16string(drStrGet(u"DG_OK")), u"Okay");
    EXPECT_EQ(g_lastError, 0);
    // Null arguments count as the empty text.
    EXPECT_EQ(std::u16string(drStrGet(nullptr)), u"");
    EXPECT_EQ(drStrAdd(nullptr, nullptr), 1);
    EXPECT_EQ(drStrSet(u"DG_OK", nullptr), 1);
    EXPECT_EQ(std::u16string(drStrGet(u"DG_OK")), u"");
    // Long texts come back cut to the buffer.
    const std::u16string longText(9000, u'a');
    drStrAdd(u"LONG_KEY", longText.c_str());
    EXPECT_EQ(std::u16string(drStrGet(u"LONG_KEY")).size(), kStringResultCapacity - 1);
    SetStringErrorSink(nullptr);
}

TEST_F(DefaultStrings, SavedTableLoadsBackChangingOnlyTheDoubledKeys) {
    ASSERT_EQ(drStrFileSave(u"DR_original.lng", u"English"), 1);
    EXPECT_EQ(std::u16string(LangTable().GetName()), u"English");
    const std::string bytes = Read(dir / "DR_original.lng");
    ASSERT_GT(bytes.size(), 16u);
    EXPECT_EQ(bytes.substr(0, 14), std::string("D\0R\0L\0N\0G\0" "0\0" "1\0", 14));
    EXPECT_EQ(bytes.substr(bytes.size() - 2), std::string("\x65\x7a", 2));  // 31333

    // Count the pairs in the file: header, name, pairs, end marker.
    size_t at = 16, pairs = 0;
    auto count = [&] { return size_t(uint8_t(bytes[at]) | (uint8_t(bytes[at + 1]) << 8)); };
    at += 2 + 2 * count();
    for (; count() != 31333; ++pairs) {
        const size_t keyUnits = count();
        if (pairs == 0) {
            EXPECT_EQ(bytes.substr(at + 2, 2 * keyUnits), std::string("P\0R\0O\0P\0_\0A\0L\0L\0", 16));
        }
        at += 2 + 2 * keyUnits;
        at += 2 + 2 * count();
    }
    EXPECT_EQ(pairs, 2122u);

    ASSERT_EQ(drStrFileLoad(u"DR_original.lng"), 1);
    EXPECT_EQ(Text(u"PROP_BLKATT"), u"Attributes");
    EXPECT_EQ(Text(u"TIN_NOPOINTS"), u"There are no points");
    for (size_t i = 0; i < kDefaultStringCount; ++i) {
        const std::u16string key = kDefaultStrings[i].key;
        if (key == u"PROP_BLKATT" || key == u"TIN_NOPOINTS") continue;
        if (Text(key.c_str()) != kDefaultStrings[i].text) ADD_FAILURE() << i;
    }
    // A name with forward slashes only is still joined to the folder.
    std::filesystem::create_directory(dir / "sub");
    EXPECT_EQ(drStrFileSave(u"sub/copy.lng", u"English"), 1);
    EXPECT_TRUE(std::filesystem::exists(dir / "sub" / "copy.lng"));
    LangTable().SetName(u"");
}

// A language file written by hand: number, name, pairs; end marker when asked.
std::string LanguageFile(int number, const std::u16string& name,
                         std::initializer_list<std::pair<std::u16string, std::u16string>> pairs, bool end) {
    std::string out;
    const std::string tag = "DRLNG" + std::string(number < 10 ? "0" : "") + std::to_string(number);
    for (size_t i = 0; i < 8; ++i) out += i < tag.size() ? std::string{tag[i], '\0'} : std::string(2, '\0');
    auto put = [&](const std::u16string& s) {
        out += char(s.size() & 0xFF);
        out += char(s.size() >> 8);
        for (char16_t c : s) out += {char(c & 0xFF), char(c >> 8)};
    };
    put(name);
    for (const auto& [k, t] : pairs) {
        put(k);
        put(t);
    }
    if (end) out += std::string("\x65\x7a", 2);
    return out;
}

TEST_F(DefaultStrings, DamagedLanguageFilesKeepWhatTheyReplaced) {
    Write("cut.lng", LanguageFile(3, u"Test", {{u"DG_OK", u"Gut"}, {u"DG_CANCEL", u"Abbruch"}}, false));
    EXPECT_EQ(drStrFileLoad(u"cut.lng"), 0);
    EXPECT_EQ(Text(u"DG_OK"), u"Gut");
    EXPECT_EQ(Text(u"DG_CANCEL"), u"Abbruch");
    EXPECT_EQ(LangTable().GetFileName()[0], 0);

    Write("noname.lng", LanguageFile(7, u"", {{u"DG_YES", u"Ja"}}, true));
    EXPECT_EQ(drStrFileLoad(u"noname.lng"), 0);
    EXPECT_EQ(LangTable().GetNumber(), 7);
    EXPECT_EQ(Text(u"DG_YES"), u"Yes");

    Write("unknown.lng", LanguageFile(1, u"Test", {{u"NOT_A_KEY", u"x"}, {u"DG_NO", u""}}, true));
    EXPECT_EQ(drStrFileLoad(u"unknown.lng"), 1);
    EXPECT_EQ(Text(u"NOT_A_KEY"), u"NOT_A_KEY");
    EXPECT_EQ(Text(u"DG_NO"), u"No");

    EXPECT_EQ(drStrFileLoad(u""), 0);
    EXPECT_EQ(drStrFileLoad(nullptr), 0);
    EXPECT_EQ(drStrFileLoad(u"missing.lng"), 0);
    EXPECT_EQ(drStrFileSave(nullptr, u"x"), 0);
    // A failed save still names the language.
    EXPECT_EQ(drStrFileSave(u"no_such_folder\\x.lng", u"Polski"), 0);
    EXPECT_EQ(std::u16string(LangTable().GetName()), u"Polski");
    LangTable().SetName(u"");
}

}  // namespace
