/*
 * Checks the built-in strings twice: as the raw array kDefaultStrings, and through the shared
 * LangTable() once SetDefaultStrings has loaded them. The fixture rebuilds that table before each
 * of its tests, so pairs added by one test are gone in the next, but the language name survives a
 * rebuild and has to be cleared by hand. A lookup that finds nothing answers with the key itself,
 * which is how the tests tell a missing text from a present one. Building also raises an event,
 * whose records are shared too and are reset before and after each test.
 */
#include <gtest/gtest.h>

#include <QString>

#include <map>
#include <set>
#include <string>

#include "base/CWvLangTable.h"
#include "database/props/DrPropRowDef.h"
#include "database/undo/DrEvents.h"
#include "entities/EntityClasses.h"
#include "entities/tests/EachEntityClass.h"
#include "environment/DrDefaultStringTable.h"
#include "environment/DrDefaultStrings.h"
#include "environment/DrStringResult.h"
#include "EnvTestSupport.h"

namespace {

// Returns a string object so that EXPECT_EQ compares characters and not addresses.
std::u16string Text(const char16_t* key) { return LangTable().GetText(key); }

TEST(DefaultStringTable, CountsPairsKeysAndFamilies) {
    std::set<std::u16string> keys;
    std::map<std::u16string, int> families;
    for (size_t i = 0; i < kDefaultStringCount; ++i) {
        const std::u16string key = kDefaultStrings[i].key, text = kDefaultStrings[i].text;
        keys.insert(key);
        // The family is the key up to and including its first underscore: for PROP_BLKATT find
        // gives 4, so the prefix is the first 5 characters, PROP_. The count goes up per pair, so
        // a doubled key counts twice.
        families[key.substr(0, key.find(u'_') + 1)]++;
        SCOPED_TRACE(std::string(key.begin(), key.end()));
        EXPECT_GE(key.size(), 5u);
        EXPECT_LE(key.size(), 23u);
        // One key is allowed a blank, and it stands at the end. Looking it up without that blank
        // misses it, as LookUpsAfterBuilding shows for TT_SNAPGRID.
        for (char16_t c : key)
            EXPECT_TRUE((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' ||
                        (c == u' ' && key == u"TT_SNAPGRID "));
        EXPECT_GE(text.size(), 1u);
        EXPECT_LE(text.size(), 153u);
    }
    // The built-in table: 2122 pairs, 2120 keys (PROP_BLKATT and
    // TIN_NOPOINTS have two pairs each). Keys the engine looks up without a
    // built-in pair, such as TIN_NOBNDR2, are not in it.
    EXPECT_EQ(kDefaultStringCount, 2122u);
    EXPECT_EQ(keys.size(), 2120u);
    EXPECT_EQ(keys.count(u"TIN_NOBNDR2"), 0u);
    // Fixed positions pin the order of the table: a pair inserted or removed earlier shifts these
    // indexes, even where the totals still agree.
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
    // A prefix that no key has reads as 0 here, because operator[] adds the missing entry. Taking
    // four units for the message stays inside the shortest literal, DG_, whose fourth unit is the
    // terminator.
    for (const auto& [prefix, count] : counts) EXPECT_EQ(families[prefix], count) << std::string(prefix, prefix + 4);
}

class DefaultStrings : public EnvFolderTest {
protected:
    void SetUp() override {
        EnvFolderTest::SetUp();
        // Comes before the build, since SetDefaultStrings raises kEventStringsBuilt and a handler
        // left registered would add its own pairs to the table.
        ResetEventRecords();
        SetDefaultStrings();
    }
    void TearDown() override {
        ResetEventRecords();
        EnvFolderTest::TearDown();
    }
};

TEST_F(DefaultStrings, LookUpsAfterBuilding) {
    // Every built-in pair is appended, both pairs of a doubled key too.
    EXPECT_EQ(LangTable().GetStrings().GetCount(), 2122);
    EXPECT_EQ(Text(u"PROP_BLKATT"), u"Block Attributes");
    EXPECT_EQ(Text(u"TIN_NOPOINTS"), u"There are no TIN points");
    EXPECT_EQ(Text(u"DG_OK"), u"OK");
    EXPECT_EQ(Text(u"MRU_NORECENT"), u"MRU files list is empty");
    EXPECT_EQ(Text(u"TT_SNAPGRID"), u"TT_SNAPGRID");
    // No built-in text: the key shows unless a language file gives one.
    EXPECT_EQ(Text(u"TIN_NOBNDR2"), u"TIN_NOBNDR2");
    // Keys are matched with their case, so the lower-case form of DG_OK is not found.
    EXPECT_EQ(Text(u"dg_ok"), u"dg_ok");
    EXPECT_EQ(LangTable().GetNumber(), 1);
}

TEST_F(DefaultStrings, BuildingClearsEarlierPairsButKeepsLanguage) {
    LangTable().Add(u"HOST_KEY", u"Host");
    LangTable().SetName(u"Deutsch");
    SetDefaultStrings();
    EXPECT_EQ(Text(u"HOST_KEY"), u"HOST_KEY");
    EXPECT_EQ(std::u16string(LangTable().GetName()), u"Deutsch");
    EXPECT_EQ(LangTable().GetFileName()[0], 0);
    LangTable().SetName(u"");
}

TEST_F(DefaultStrings, ResolvesNumberSignReferences) {
    EXPECT_EQ(std::u16string(ResolveKeyReference(u"#DG_CANCEL")), u"Cancel");
    // A lone number sign gives an empty text, and an unknown key comes back without its sign.
    EXPECT_EQ(std::u16string(ResolveKeyReference(u"#")), u"");
    EXPECT_EQ(std::u16string(ResolveKeyReference(u"#NO_SUCH")), u"NO_SUCH");
    const char16_t* plain = u"Plain text";
    // Text without the sign is returned as the same pointer, uncopied. A resolved reference lies
    // in the string result buffer instead, so a caller that needs it for longer should copy it.
    EXPECT_EQ(ResolveKeyReference(plain), plain);
    EXPECT_EQ(ResolveKeyReference(nullptr), nullptr);
    EXPECT_EQ(ResolveKeyReference(u"#DG_OK"), GetStringResultBuffer());
}

// The event procedure is a plain function and can't capture, so it reports to the test through
// these globals.
int32_t g_pairsSeen = 0;
int32_t g_ownKeyFound = 0;

// Runs inside SetDefaultStrings. The count is taken before the Add, otherwise it would be one more
// than the built-in 2122.
int32_t OnStringsBuilt(DrEventRecord*) {
    g_pairsSeen = LangTable().GetStrings().GetCount();
    LangTable().Add(u"HOST_MENU_FILE", u"&File");
    g_ownKeyFound = Text(u"HOST_MENU_FILE") == u"&File";
    return 0;
}

TEST_F(DefaultStrings, EventSeesEveryPairAndFindsItsOwnKey) {
    // SetUp has already built the table once without this handler, so a second build is needed to
    // call it.
    GetEventRecord(kEventStringsBuilt)->SetProc(OnStringsBuilt, 0, nullptr);
    SetDefaultStrings();
    EXPECT_EQ(g_pairsSeen, 2122);  // the built-in pairs, none added by the host yet
    EXPECT_EQ(g_ownKeyFound, 1);
    EXPECT_EQ(Text(u"HOST_MENU_FILE"), u"&File");
}

// The property window shows each entity's rows by their labels: every
// heading and name is a text of the table, never a key left untranslated.
// PROP_ENT_Z alone has no built-in text: a language table may supply one.
TEST_F(DefaultStrings, EveryEntityRowShowsATextNotAKey) {
    RegisterEntityClasses();
    ForEachEntityClass([](int16_t type, DrDbEntity& e) {
        DrPropRowDef row;
        for (int r = 0; r < e.GetPropCount(); ++r) {
            // An index for which GetPropRow reports no row is skipped, because row would not hold
            // a label for it.
            if (!e.GetPropRow(r, row)) continue;
            const std::u16string label(row.label);
            if (label == u"PROP_ENT_Z") continue;
            EXPECT_NE(label.substr(0, 5), u"PROP_")
                << "entity type " << type << " row " << r << ": " << QString::fromStdU16String(label).toStdString();
        }
    });
}

}  // namespace
