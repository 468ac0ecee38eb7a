// The environment's start and end: the reference count, the files read at
// the first reference and written at the last, and a second start after the
// count went back to 0.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include "base/CWvLangTable.h"
#include "database/undo/DrEvents.h"
#include "entities/fonts/DrFontCatalogue.h"
#include "core/headless.h"
#include "core/message.h"
#include "environment/DrEngineResources.h"
#include "environment/DrEngineSettings.h"
#include "environment/DrEnvStartup.h"
#include "environment/DrEnvironment.h"
#include "environment/DrMruList.h"
#include "environment/DrPlugHost.h"
#include "environment/DrPlugin.h"
#include "gdi/gdi.h"
#include "sys/print.h"
#include "view/DrEngineCursors.h"
#include "view/panels/CLayerWnd.h"
#include "view/panels/DrFrames.h"
#include "EnvTestSupport.h"

namespace {

// The count, the plugin host, the recent list, the font replacements and the event records are
// process-wide, so each test starts and ends by resetting them. Without that, a test that stops at
// a failed ASSERT would hand its references on to the next one.
class EnvStartupTest : public EnvFolderTest {
protected:
    void SetUp() override {
        // Runs first because the base copies EnvFolders() here; the engine folder set below is
        // then undone by the base's TearDown.
        EnvFolderTest::SetUp();
        ResetEventRecords();
        const std::string folder = FERRO_TEST_PLUGIN_DIR;
        EnvFolders().engine.assign(folder.begin(), folder.end());
        PlugHost().Reset();
        MruList().Reset();
        ClearReplacementFonts();
        while (EnvironmentReferences() > 0) UninitializeEnvironment(0);
    }
    // The references are released with flag 0, so that nothing is written, and before the base
    // restores the folders and deletes the test folder.
    void TearDown() override {
        while (EnvironmentReferences() > 0) UninitializeEnvironment(0);
        PlugHost().Reset();
        MruList().Reset();
        ClearReplacementFonts();
        ResetEventRecords();
        EnvFolderTest::TearDown();
    }
    bool Exists(const char* name) const { return std::filesystem::exists(dir / name); }
    static size_t Replacements() {
        size_t n = 0;
        for (const CWvObject* o = DrFontCatalogue::Get().m_replacements.GetHead(); o; o = o->m_next) ++n;
        return n;
    }
};

TEST_F(EnvStartupTest, CountsReferencesAndWritesTheFilesAtTheLastOne) {
    // One entry comes out of these lines: ";Skipped" has no font name and "Empty;" no replacement,
    // so neither counts, and "AfterTheEnd" stands behind the empty line.
    Write("Draft.fmp", "Arial;Helvetica;Narrow\n;Skipped\nEmpty;\n\nAfterTheEnd;X\n");
    EXPECT_EQ(UninitializeEnvironment(1), 0);  // nothing started
    EXPECT_FALSE(Exists("Draft.cfg"));

    // The result is 1 for the reference that does the start and 0 for the second, yet both are
    // counted and both need a release.
    EXPECT_EQ(InitializeEnvironment(), 1);
    EXPECT_EQ(InitializeEnvironment(), 0);
    EXPECT_EQ(EnvironmentReferences(), 2u);
    // The map: the text after the first semicolon joined; an empty line ends it.
    ASSERT_EQ(Replacements(), 1u);
    const auto* rep = static_cast<const DrRepFont*>(DrFontCatalogue::Get().m_replacements.GetHead());
    EXPECT_EQ(rep->m_fontName, u"Arial");
    EXPECT_EQ(rep->m_replacement, u"HelveticaNarrow");
    EXPECT_EQ(EngineSettings().pointsDir, EnvFolders().engine);
    EXPECT_EQ(LangTable().GetStrings().GetCount(), 2122);
    EXPECT_EQ(NoDefaultPrinter(), os::GetDefaultPrinterName().empty());
    // The native type comes first, then abc and xyz of Plugin_TestIO and zon of Plugin_Zone, so
    // the plugins have to be found before the list gets its extensions.
    EXPECT_EQ(MruList().ShownExtensions(), u"qdt;abc;xyz;zon;");
    // The path is set although no such file exists yet. A list with entries but no path cannot be
    // saved at the end.
    EXPECT_EQ(MruList().ListFile(), Path("Draft.mru"));

    MruList().AddFile(u"/d/plan.qdt", true);
    // This takes the count from 2 to 1, so even with the save flag nothing is written; the next
    // release reaches 0 and writes all four files.
    EXPECT_EQ(UninitializeEnvironment(1), 0);
    EXPECT_FALSE(Exists("Draft.cfg"));
    EXPECT_EQ(UninitializeEnvironment(1), 1);
    for (const char* name : {"Draft.cfg", "Draft.fmp", "Draft.plc", "Draft.mru"}) EXPECT_TRUE(Exists(name)) << name;
    // The file is written from the catalogue, not copied: the joined name replaces the two parts,
    // and the lines that gave no entry are gone.
    EXPECT_EQ(Read(dir / "Draft.fmp"), "Arial;HelveticaNarrow\n");
    // Each line holds library name, interface index and enabled flag. Index 1 of Plugin_TestIO is
    // missing because that interface was not accepted.
    EXPECT_EQ(Read(dir / "Draft.plc"), "Plugin_TestIO 0 1\nPlugin_TestIO 2 1\nPlugin_Zone 0 1\n");
    // Eight bytes of tag, then the count 1 with its low byte first. The explicit length 10 keeps
    // the final zero byte, at which a plain literal would end.
    EXPECT_EQ(Read(dir / "Draft.mru").substr(0, 10), std::string("DRMRU003\1\0", 10));
    EXPECT_EQ(UninitializeEnvironment(1), 0);
}

TEST_F(EnvStartupTest, WithoutTheSaveFlagTheLastReferenceWritesNothing) {
    ASSERT_EQ(InitializeEnvironment(), 1);
    EXPECT_EQ(UninitializeEnvironment(0), 1);
    for (const char* name : {"Draft.cfg", "Draft.fmp", "Draft.plc", "Draft.mru"}) EXPECT_FALSE(Exists(name)) << name;

    // A configuration folder that cannot be written is never written.
    ASSERT_EQ(InitializeEnvironment(), 1);
    // Cleared after the start, so the flag is looked at when the last reference goes. The release
    // still reports 1.
    EnvFolders().writable = false;
    EXPECT_EQ(UninitializeEnvironment(1), 1);
    EXPECT_FALSE(Exists("Draft.cfg"));
}

TEST_F(EnvStartupTest, TheStateFileSwitchesInterfacesBeforeTheFiltersAreBuilt) {
    // The name matches in any case. The line with the 100-letter name fits no plugin and must not
    // disturb the start.
    Write("Draft.plc", "PLUGIN_TESTIO 2 0\n" + std::string(100, 'n') + " 0 0\n");
    ASSERT_EQ(InitializeEnvironment(), 1);
    EXPECT_EQ(PlugHost().FindBySerial(2)->enabled, 0);
    // Only qdt is left. Filter lists do not follow a changed enabled flag until they are rebuilt,
    // so reading the state file after building them would leave tio here as well.
    ASSERT_EQ(PlugHost().SaveFilters().size(), 1u);  // the export is off
}

TEST_F(EnvStartupTest, ASecondStartGivesTheStateOfTheFirst) {
    ASSERT_EQ(InitializeEnvironment(), 1);
    const int plugins = PlugHost().Plugins().GetCount();
    const int32_t fonts = DrFontCatalogue::Get().m_loadedCount;
    // Compared again after the second start: plugin objects outlive the last release, and the new
    // start must find them instead of adding others.
    const DrPlugin* first = PlugHost().FindBySerial(1);
    ASSERT_EQ(UninitializeEnvironment(0), 1);

    ASSERT_EQ(InitializeEnvironment(), 1);
    EXPECT_EQ(PlugHost().Plugins().GetCount(), plugins);
    EXPECT_EQ(PlugHost().FindBySerial(1), first);
    EXPECT_EQ(DrFontCatalogue::Get().m_loadedCount, fonts);
    EXPECT_EQ(LangTable().GetStrings().GetCount(), 2122);
    // qdt, abc, xyz and zon; a start that appended to the old lists would give eight.
    EXPECT_EQ(PlugHost().OpenFilters().size(), 4u);
}

// Runs the load stage without the reference count, so load and free are paired by hand here; the
// session is opened first and outlives both.
TEST(EnvLoadStage, MakesTheCursorsCornerPictureAndIconsAndTheUnloadFreesThem) {
    os::headless::Session session;
    LoadEngineResources();
    const std::pair<os::UINT, os::UINT> looks[] = {
        {101, os::IDC_SIZEALL}, {102, os::IDC_CROSS}, {103, os::IDC_CROSS}, {104, os::IDC_HAND}, {105, os::IDC_SIZEALL}};
    for (auto [id, look] : looks) {
        EXPECT_EQ(os::CursorStandardId(os::LoadCursor(EngineModule(), id)), look) << id;
        EXPECT_EQ(EngineCursor(id), os::LoadCursor(EngineModule(), id));
    }
    EXPECT_EQ(EngineCursor(106), nullptr);
    const os::HBITMAP corner = BuiltInRulerCorner();
    ASSERT_NE(corner, nullptr);
    os::BITMAP bm{};
    ASSERT_NE(os::GetObject(corner, sizeof bm, &bm), 0);
    EXPECT_EQ(bm.bmWidth, 18);
    const os::HICON small = EngineIcon(false), big = EngineIcon(true);
    int w = 0, h = 0;
    ASSERT_TRUE(os::GetIconPixels(small, &w, &h, nullptr));
    EXPECT_EQ(std::make_pair(w, h), std::make_pair(16, 16));
    ASSERT_TRUE(os::GetIconPixels(big, &w, &h, nullptr));
    EXPECT_EQ(std::make_pair(w, h), std::make_pair(32, 32));
    EXPECT_EQ(EngineIcon(false), small);  // kept, not drawn again

    FreeEngineResources();
    // These handles were taken before the free. That the queries now fail shows the objects were
    // destroyed and not merely forgotten.
    EXPECT_FALSE(os::GetIconPixels(small, nullptr, nullptr, nullptr));
    EXPECT_FALSE(os::GetIconPixels(big, nullptr, nullptr, nullptr));
    EXPECT_EQ(os::GetObject(corner, sizeof bm, &bm), 0);
}

TEST_F(EnvStartupTest, TheLayerOrderWindowKeepsItsPlaceInTheSettings) {
    CLayerWnd& list = CLayerWnd::Instance();
    // The window is the engine's one: its place is put back afterwards.
    struct Keep {
        CLayerWnd& w;
        // Members are initialized in order of declaration, so w must stay first: the four values
        // are read through it.
        int32_t x = w.m_nX, y = w.m_nY, cw = w.m_nClientWidth, ch = w.m_nClientHeight;
        // Being a destructor, it also runs when an ASSERT leaves the test early.
        ~Keep() {
            w.m_nX = x;
            w.m_nY = y;
            w.m_nClientWidth = cw;
            w.m_nClientHeight = ch;
        }
    } keep{list};
    Write("Draft.cfg", "LAYORD_X=70\nLAYORD_Y=80\nLAYORD_W=120\nLAYORD_H=300\n");
    ASSERT_EQ(InitializeEnvironment(), 1);
    EXPECT_EQ(list.m_nX, 70);
    EXPECT_EQ(list.m_nY, 80);
    EXPECT_EQ(list.m_nClientWidth, 120);
    EXPECT_EQ(list.m_nClientHeight, 300);
    // Where the user left it is written back.
    list.m_nX = 15;
    // Only x and height change, so the saved text must mix the new 15 and 220 with the 80 and 120
    // that were read.
    list.m_nClientHeight = 220;
    ASSERT_EQ(UninitializeEnvironment(1), 1);
    const std::string text = Read(dir / "Draft.cfg");
    // The line end belongs to each pattern; without it "LAYORD_X=15" would also match a value of
    // 150.
    for (const char* line : {"LAYORD_X=15\n", "LAYORD_Y=80\n", "LAYORD_W=120\n", "LAYORD_H=220\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
}

// A 16-bit part of 0xFFFF shows as -1, where an unsigned reading would give 65535.
TEST(EnvVersion, TheVersionTextGivesEachPartAsASignedHalf) {
    EXPECT_EQ(Environment().versionText, u"3.2.-1.7");
}

}  // namespace
