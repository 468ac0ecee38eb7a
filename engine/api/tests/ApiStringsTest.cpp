// The UI string table through the exported functions: look-ups, changes and
// the language files they write and read.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "ApiTestSupport.h"
#include "base/CWvLangTable.h"
#include "environment/DrDefaultStringTable.h"
#include "environment/DrDefaultStrings.h"
#include "environment/DrEnvFolders.h"
#include "sys/tests/temp_folder.h"

namespace {

// Reads the table directly, so a look-up here doesn't disturb the shared result buffer.
std::u16string Text(const char16_t* key) { return LangTable().GetText(key); }

// The built-in strings in a fresh folder that serves as the string-table
// folder.
class StringFunctions : public ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        ASSERT_FALSE(temp.path().empty());
        dir = temp.path();
        // The folders are engine-wide, so they are copied before being redirected and put back in
        // TearDown.
        saved = EnvFolders();
        EnvFolders().config = EnvFolders().strings = dir.u16string();
        SetDefaultStrings();
    }
    void TearDown() override {
        EnvFolders() = saved;
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the tear-down.
        std::filesystem::remove_all(dir, ec);
        ApiTest::TearDown();
    }
    void Write(const std::string& name, const std::string& content) const {
        std::ofstream(dir / name, std::ios::binary) << content;
    }
    static std::string Read(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    os::testing::TempFolder temp;
    std::filesystem::path dir;
    DrEnvFolders saved;
};

TEST_F(StringFunctions, GetAddAndSet) {
    // Setting needs an existing key, while adding one that exists answers 1 and leaves its text
    // alone: DG_OK stays "OK" after the add of "x".
    EXPECT_EQ(drStrSet(u"NO_SUCH_KEY", u"x"), 0);
    EXPECT_EQ(drGetErrorCode(), DR_ERR_STRING_TAG);
    // Cleared so that the check for 0 further down speaks for the add, set and get calls in
    // between.
    DrApiError::SetCode(0);
    EXPECT_EQ(drStrAdd(u"DG_OK", u"x"), 1);
    EXPECT_EQ(std::u16string(drStrGet(u"DG_OK")), u"OK");
    EXPECT_EQ(drStrSet(u"DG_OK", u"Okay"), 1);
    EXPECT_EQ(std::u16string(drStrGet(u"DG_OK")), u"Okay");
    EXPECT_EQ(drGetErrorCode(), 0);
    // Null arguments count as the empty text.
    EXPECT_EQ(std::u16string(drStrGet(nullptr)), u"");
    EXPECT_EQ(drStrAdd(nullptr, nullptr), 1);
    EXPECT_EQ(drStrSet(u"DG_OK", nullptr), 1);
    EXPECT_EQ(std::u16string(drStrGet(u"DG_OK")), u"");
    // Long texts come back cut to the buffer.
    const std::u16string longText(9000, u'a');
    drStrAdd(u"LONG_KEY", longText.c_str());
    EXPECT_EQ(std::u16string(drStrGet(u"LONG_KEY")).size(), size_t(DR_RESULT_CAPACITY - 1));
    // Texts leave through the one result buffer.
    EXPECT_EQ(drStrGet(u"DG_OK"), PropSlots().stringValue);
}

TEST_F(StringFunctions, SavedTableLoadsBackChangingOnlyTheDoubledKeys) {
    ASSERT_EQ(drStrFileSave(u"DR_original.lng", u"English"), 1);
    EXPECT_EQ(std::u16string(LangTable().GetName()), u"English");
    const std::string bytes = Read(dir / "DR_original.lng");
    ASSERT_GT(bytes.size(), 16u);
    // Seven UTF-16 units, low byte first, spell DRLNG01. The literal is split because a digit
    // straight after \0 would be read as part of the octal escape.
    EXPECT_EQ(bytes.substr(0, 14), std::string("D\0R\0L\0N\0G\0" "0\0" "1\0", 14));
    // The marker is one little-endian unit: 0x65 + 0x7A * 256 = 101 + 31232 = 31333.
    EXPECT_EQ(bytes.substr(bytes.size() - 2), std::string("\x65\x7a", 2));  // 31333

    // Count the pairs in the file: header, name, pairs, end marker.
    size_t at = 16, pairs = 0;
    auto count = [&] { return size_t(uint8_t(bytes[at]) | (uint8_t(bytes[at + 1]) << 8)); };
    // Skips the name: a two-byte length, then two bytes a unit. "English" has 7 units, so this
    // moves from 16 to 32, where the first pair begins.
    at += 2 + 2 * count();
    // The marker stands where the next key's length would be, so a length of 31333 ends the walk.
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
        // The round trip may change these two keys; their resulting texts are pinned above. All
        // other keys must still match the built-in list.
        if (key == u"PROP_BLKATT" || key == u"TIN_NOPOINTS") continue;
        if (Text(key.c_str()) != kDefaultStrings[i].text) ADD_FAILURE() << i;
    }
    // A name with forward slashes only is still joined to the folder.
    std::filesystem::create_directory(dir / "sub");
    EXPECT_EQ(drStrFileSave(u"sub/copy.lng", u"English"), 1);
    EXPECT_TRUE(std::filesystem::exists(dir / "sub" / "copy.lng"));
    // Saving named the shared table, which outlives this test, so the name is cleared again.
    LangTable().SetName(u"");
}

// A language file written by hand: number, name, pairs; end marker when asked.
std::string LanguageFile(int number, const std::u16string& name,
                         std::initializer_list<std::pair<std::u16string, std::u16string>> pairs, bool end) {
    std::string out;
    const std::string tag = "DRLNG" + std::string(number < 10 ? "0" : "") + std::to_string(number);
    // Pads the tag to eight units, 16 bytes: number 3 gives "DRLNG03" and one zero unit. The
    // braces build a string of two characters; parentheses would mean a count and a fill
    // character.
    for (size_t i = 0; i < 8; ++i) out += i < tag.size() ? std::string{tag[i], '\0'} : std::string(2, '\0');
    auto put = [&](const std::u16string& s) {
        // The length counts UTF-16 units, not bytes, and is stored low byte first.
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

TEST_F(StringFunctions, DamagedLanguageFilesKeepWhatTheyReplaced) {
    // Without the end marker the load answers 0, yet the pairs read before the end of the file
    // stay in the table and no file name is recorded.
    Write("cut.lng", LanguageFile(3, u"Test", {{u"DG_OK", u"Gut"}, {u"DG_CANCEL", u"Abbruch"}}, false));
    EXPECT_EQ(drStrFileLoad(u"cut.lng"), 0);
    EXPECT_EQ(Text(u"DG_OK"), u"Gut");
    EXPECT_EQ(Text(u"DG_CANCEL"), u"Abbruch");
    EXPECT_EQ(LangTable().GetFileName()[0], 0);

    // An empty name stops the load after the number is taken but before the pairs: the number
    // becomes 7 while DG_YES keeps its text.
    Write("noname.lng", LanguageFile(7, u"", {{u"DG_YES", u"Ja"}}, true));
    EXPECT_EQ(drStrFileLoad(u"noname.lng"), 0);
    EXPECT_EQ(LangTable().GetNumber(), 7);
    EXPECT_EQ(Text(u"DG_YES"), u"Yes");

    // Neither pair changes anything, yet the load succeeds: an unknown key is not added, and an
    // empty text doesn't replace "No". Looking up a missing key gives the key itself.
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
