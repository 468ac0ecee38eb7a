// Deterministic mutations of settings and language files through the
// readers' fuzz entry points: bit flips, byte stores and truncations must
// read or fail cleanly, never crash or trip a sanitizer.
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
#include "fuzz/EnvReaderFuzz.h"
#include "EnvTestSupport.h"
#include "base/tests/ByteMutations.h"

namespace {

class ReaderFuzz : public EnvFolderTest {};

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
    MruList().Reset();
    MruList().Load(Path("seed.mru").c_str());
    const std::string picture(2000, 'q');
    for (const char16_t* name : {u"/d/one.qdt", u"/d/two.dxf", u"/d/three.qdt"}) {
        MruList().AddFile(name, true);
        MruList().SetImage(name, picture.data(), int32_t(picture.size()));
        MruList().SetViewRect(name, 1, 2, 3, 4);
    }
    ASSERT_TRUE(MruList().Save());
    MruList().Reset();
    const std::string bytes = Read(dir / "seed.mru");
    FeedMutations(std::vector<uint8_t>(bytes.begin(), bytes.end()), 41, 1500,
           [](const std::vector<uint8_t>& m) { FuzzRecentFilesReader(m.data(), m.size()); });
}

TEST_F(ReaderFuzz, MutatedPluginLibrariesReadTheMarkerWithinTheFile) {
    std::ifstream in(std::string(FERRO_TEST_PLUGIN_DIR) + "/Plugin_TestIO.so", std::ios::binary);
    const std::vector<uint8_t> seed((std::istreambuf_iterator<char>(in)), {});
    ASSERT_GT(seed.size(), 4096u);
    FuzzPluginMarkerReader(seed.data(), seed.size());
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
        FuzzPluginMarkerReader(m.data(), m.size());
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
    FeedMutations(seed, 59, 1500, [](const std::vector<uint8_t>& m) { FuzzNativePreviewReader(m.data(), m.size()); });
}

TEST_F(ReaderFuzz, MutatedFontMapsAndPluginStatesReadCleanly) {
    const std::string map = "Arial;Helvetica\nTimes New Roman;Liberation Serif;Bold\nCourier;Mono\n";
    FeedMutations(std::vector<uint8_t>(map.begin(), map.end()), 61, 1500,
           [](const std::vector<uint8_t>& m) { FuzzFontMapReader(m.data(), m.size()); });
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
