// Deterministic mutations of the environment's files: bit flips, byte
// stores and truncations must read or fail cleanly, never crash or trip a
// sanitizer, and whatever a reader accepts stays within its limits.
#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/CWvLangTable.h"
#include "database/undo/DrEvents.h"
#include "database/aids/DrSelSettings.h"
#include "environment/DrDefaultStrings.h"
#include "environment/DrEngineSettings.h"
#include "environment/DrMruList.h"
#include "environment/DrPlugHost.h"
#include "environment/DrPlugin.h"
#include "entities/fonts/DrFontCatalogue.h"
#include "sys/library.h"
#include "fuzz/EnvReaderFuzz.h"
#include "EnvTestSupport.h"
#include "support/testing/ByteMutations.h"

namespace {

class ReaderFuzz : public EnvFolderTest {
protected:
    // The bytes as a file of the test folder.
    std::u16string Scratch(const std::vector<uint8_t>& m, const char* name) const {
        return Write(name, std::string(m.begin(), m.end()));
    }
};

// What a recent-files list may hold after any load: at most 50 entries,
// names of at most 254 units each listed once, previews within the bound,
// sorted view corners and the numbers 1, 2, ... from the oldest entry.
void ExpectBoundedList(const DrMruList& list) {
    EXPECT_LE(list.Count(), DrMruList::kMaxSavedEntries);
    uint64_t number = uint64_t(list.Count());
    for (const CWvObject* o = list.Entries().GetHead(); o; o = o->m_next, --number) {
        const auto* item = static_cast<const CItemFile*>(o);
        EXPECT_LE(item->fileName.size(), DrMruList::kMaxNameLength);
        EXPECT_LE(item->preview.size(), DrMruList::kMaxPreviewBytes);
        EXPECT_EQ(list.Find(item->fileName.c_str()), item);
        EXPECT_EQ(list.FindByNumber(number), item);
        EXPECT_FALSE(item->viewRect[0] > item->viewRect[2]);
        EXPECT_FALSE(item->viewRect[1] > item->viewRect[3]);
    }
}

TEST_F(ReaderFuzz, MutatedSettingsReadWithinRanges) {
    DrEngineSettings s;
    s.lastDir = u"/home/\u00e4";
    s.clipPictureNumber = 2;
    s.clipPictureBase = u"clip";
    s.clipPictureExt = u"bmp";
    const std::string text = s.Format();
    FeedMutations(std::vector<uint8_t>(text.begin(), text.end()), 17, 1500, [](const std::vector<uint8_t>& m) {
        SelSettings() = DrSelSettings();
        FuzzSettingsReader(m.data(), m.size());
        const DrSelSettings& sel = SelSettings();
        EXPECT_TRUE(sel.pickBoxSize >= 2 && sel.pickBoxSize <= 15);
        EXPECT_TRUE(sel.gripSize >= 2 && sel.gripSize <= 15);
        EXPECT_TRUE(sel.gripEntityLimit >= 1 && sel.gripEntityLimit <= 50);
    });
    SelSettings() = DrSelSettings();
}

TEST_F(ReaderFuzz, MutatedLanguageFilesNeverAddKeys) {
    ResetEventRecords();
    SetDefaultStrings();
    LangTable().SetName(u"English");
    ASSERT_TRUE(LangTable().SaveFile(Path("seed.lng").c_str()));
    const std::string bytes = Read(dir / "seed.lng");
    // A smaller seed keeps the run short: header, name and the first pairs.
    std::vector<uint8_t> seed(bytes.begin(), bytes.begin() + 2000);
    seed.push_back(0x65);
    seed.push_back(0x7a);
    FeedMutations(seed, 29, 1500, [](const std::vector<uint8_t>& m) {
        FuzzLanguageReader(m.data(), m.size());
        // Text-replacing loads keep the 2122 built-in pairs, adding none.
        EXPECT_EQ(LangTable().GetStrings().GetCount(), 2122);
    });
    for (const CWvObject* o = LangTable().GetStrings().GetHead(); o; o = o->m_next)
        EXPECT_LE(std::u16string(static_cast<const CWvLangStr*>(o)->GetText()).size(), 250u);
    SetDefaultStrings();
    LangTable().SetName(u"");
}

TEST_F(ReaderFuzz, MutatedRecentFilesListsKeepTheirBounds) {
    // A full list, so that a mutated count can ask for more than 50.
    MruList().Reset();
    MruList().Load(Path("seed.mru").c_str());
    const std::string picture(2000, 'q');
    for (int i = 0; i < DrMruList::kMaxSavedEntries; ++i) {
        const std::u16string name = u"/d/" + std::u16string(1, char16_t(u'a' + i % 26)) + char16_t(u'0' + i / 26) + u".qdt";
        MruList().AddFile(name.c_str(), i % 2);
        if (i % 10 == 0) MruList().SetImage(name.c_str(), picture.data(), int32_t(picture.size()));
        MruList().SetViewRect(name.c_str(), 3, 4, 1, 2);
    }
    ASSERT_TRUE(MruList().Save());
    MruList().Reset();
    const std::string bytes = Read(dir / "seed.mru");
    DrMruList seed;
    ASSERT_TRUE(seed.Load(Path("seed.mru").c_str()));
    ASSERT_EQ(seed.Count(), 50);
    ExpectBoundedList(seed);
    FeedMutations(std::vector<uint8_t>(bytes.begin(), bytes.end()), 41, 1500, [this](const std::vector<uint8_t>& m) {
        DrMruList list;
        list.Load(Scratch(m, "mutated.mru").c_str());
        ExpectBoundedList(list);
    });
}

TEST_F(ReaderFuzz, MutatedPluginLibrariesReadTheMarkerWithinTheFile) {
    std::ifstream in(std::string(FERRO_TEST_PLUGIN_DIR) + "/Plugin_TestIO.so", std::ios::binary);
    const std::vector<uint8_t> seed((std::istreambuf_iterator<char>(in)), {});
    ASSERT_GT(seed.size(), 4096u);
    FuzzPluginMarkerReader(seed.data(), seed.size());
    // A marker read is at most the limit and lies inside the file's bytes.
    auto expectWithin = [this](const std::vector<uint8_t>& m) {
        std::string marker;
        if (!os::ReadLibraryData(Scratch(m, "mutated.so").c_str(), drplug::kMarkerSymbol, &marker, drplug::kMarkerLimit))
            return;
        EXPECT_LE(marker.size(), drplug::kMarkerLimit);
        EXPECT_NE(std::search(m.begin(), m.end(), marker.begin(), marker.end()), m.end());
    };
    std::string marker;
    ASSERT_TRUE(os::ReadLibraryData(Scratch(seed, "seed.so").c_str(), drplug::kMarkerSymbol, &marker, drplug::kMarkerLimit));
    EXPECT_FALSE(marker.empty());
    expectWithin(seed);
    // The ELF header and, at the end of the file, the section headers and
    // symbol tables are what the reader walks.
    MutationRng rng{53};
    for (int i = 0; i < 400; ++i) {
        std::vector<uint8_t> m = seed;
        for (int k = 1 + int(rng.Below(4)); k > 0; --k) {
            const size_t at = rng.Next() & 1 ? rng.Below(64) : m.size() - 1 - rng.Below(std::min<size_t>(8192, m.size()));
            m[at] = uint8_t(rng.Next());
        }
        if (i % 4 == 0) m.resize(rng.Below(m.size()));
        expectWithin(m);
    }
}

TEST_F(ReaderFuzz, MutatedNativePreviewsInflateWithinTheBuffer) {
    const std::string picture(3000, 'r');
    uLongf n = compressBound(picture.size());
    std::vector<uint8_t> packed(n);
    compress2(packed.data(), &n, reinterpret_cast<const Bytef*>(picture.data()), picture.size(), 6);
    std::vector<uint8_t> seed = {'D', 'R', 'D', '0', '1', '5', '7', 0};
    for (int i = 0; i < 4; ++i) seed.push_back(uint8_t(n >> (8 * i)));
    seed.insert(seed.end(), packed.begin(), packed.begin() + n);
    // The picture fills at most the capacity given; the bytes behind it are
    // never written.
    constexpr size_t kGuard = 64;
    auto read = [](const std::u16string& file, int32_t capacity, std::vector<uint8_t>& out) {
        out.assign(size_t(capacity) + kGuard, 0xA5);
        const int32_t got = ReadNativePreview(file.c_str(), out.data(), capacity);
        EXPECT_GE(got, 0);
        EXPECT_LE(got, capacity);
        EXPECT_TRUE(std::all_of(out.begin() + capacity, out.end(), [](uint8_t b) { return b == 0xA5; }));
        return got;
    };
    std::vector<uint8_t> out;
    const std::u16string file = Scratch(seed, "seed.qdt");
    ASSERT_EQ(read(file, 4000, out), 3000);
    EXPECT_EQ(std::string(out.begin(), out.begin() + 3000), picture);
    EXPECT_EQ(read(file, 1000, out), 0);  // a picture larger than the buffer is refused
    FeedMutations(seed, 59, 1500, [&](const std::vector<uint8_t>& m) {
        const std::u16string mutated = Scratch(m, "mutated.qdt");
        read(mutated, 1000, out);
        read(mutated, 4000, out);
    });
    // A failed transfer or buffer gives no picture, never part of one.
    for (IoFaultKind kind : {IoFaultKind::kTransfer, IoFaultKind::kBuffer}) {
        FeedFaults(
            kind, [&] { return read(file, 4000, out) == 3000; },
            [&](uint64_t n, bool ok, bool fired) { EXPECT_EQ(ok, !fired) << n; });
    }
    DisarmIoFault();
}

TEST_F(ReaderFuzz, MutatedFontMapsAndPluginStatesReadCleanly) {
    const std::string map = "Arial;Helvetica\nTimes New Roman;Liberation Serif;Bold\nCourier;Mono\n";
    // Each entry read has both names, no semicolon in them, fits a line of
    // 249 bytes and takes at least "a;b" of the file.
    FeedMutations(std::vector<uint8_t>(map.begin(), map.end()), 61, 1500, [this](const std::vector<uint8_t>& m) {
        ReadReplacementMap(Scratch(m, "mutated.fmp"));
        int entries = 0;
        for (const CWvObject* o = DrFontCatalogue::Get().m_replacements.GetHead(); o; o = o->m_next, ++entries) {
            const auto* rep = static_cast<const DrRepFont*>(o);
            EXPECT_FALSE(rep->m_fontName.empty());
            EXPECT_FALSE(rep->m_replacement.empty());
            EXPECT_EQ(rep->m_fontName.find(u';'), std::u16string::npos);
            EXPECT_EQ(rep->m_replacement.find(u';'), std::u16string::npos);
            EXPECT_LE(rep->m_fontName.size() + rep->m_replacement.size(), 248u);
        }
        EXPECT_LE(size_t(entries) * 3, m.size());
        ClearReplacementFonts();
    });
    ReadReplacementMap(Write("seed.fmp", map));
    std::vector<std::pair<std::u16string, std::u16string>> seedEntries;
    for (const CWvObject* o = DrFontCatalogue::Get().m_replacements.GetHead(); o; o = o->m_next) {
        const auto* rep = static_cast<const DrRepFont*>(o);
        seedEntries.push_back({rep->m_fontName, rep->m_replacement});
    }
    ClearReplacementFonts();
    EXPECT_EQ(seedEntries, (std::vector<std::pair<std::u16string, std::u16string>>{
                               {u"Arial", u"Helvetica"},
                               {u"Times New Roman", u"Liberation SerifBold"},
                               {u"Courier", u"Mono"}}));
    // The state lines switch the test plug-ins; a long name must never overrun the parse.
    const std::string folder = FERRO_TEST_PLUGIN_DIR;
    EnvFolders().engine.assign(folder.begin(), folder.end());
    PlugHost().Reset();
    PlugHost().Discover();
    const std::string state = "Plugin_TestIO 0 1\nPlugin_TestIO 2 0\n" + std::string(200, 'P') + " 0 1\nPlugin_Zone 0 0\n";
    FeedMutations(std::vector<uint8_t>(state.begin(), state.end()), 67, 1500, [](const std::vector<uint8_t>& m) {
        FuzzPluginStateReader(m.data(), m.size());
        EXPECT_EQ(PlugHost().Plugins().GetCount(), 3);
    });
    PlugHost().Reset();
}

}  // namespace
