// The program's life cycle headless: the data modules deciphered in memory,
// the start-up's failure paths, the main window's rectangle, its layout and
// caption, and shutdown writing the settings.
#include <gtest/gtest.h>

#include <vector>

#include "MainWindow.h"
#include "ShellFixture.h"
#include "gdi/gdi.h"
#include "sys/resources.h"
#include "ui/dialog.h"
#include "ui/msgbox.h"

namespace shelltest {
namespace {

using StartupTest = ShellTest;

// Gives the window a client area of that size.
void SetClientSize(os::HWND hwnd, int width, int height) {
    os::Rect outer, client;
    os::GetWindowRect(hwnd, &outer);
    os::GetClientRect(hwnd, &client);
    os::MoveWindow(hwnd, outer.left, outer.top, width + outer.Width() - client.Width(),
                   height + outer.Height() - client.Height(), true);
}

void ExpectMessage(const char16_t* caption, const char16_t* text) {
    os::script::on(caption)
        .run([text](os::HWND box) { EXPECT_EQ(os::GetDlgItemTextString(box, os::kMessageBoxText), text); })
        .click(os::IDOK);
}

TEST_F(StartupTest, DataModulesAreDecipheredInMemoryAndClosingWritesTheSettings) {
    WritePathSettings();
    bool ran = false;
    EXPECT_EQ(Run([&](os::HWND) {
                  ran = true;
                  for (os::HMODULE module : theApp.ResourceModules()) {
                      os::VersionInfo info;
                      ASSERT_TRUE(os::GetModuleVersionInfo(module, &info));
                      EXPECT_EQ(info.productName, u"Ferrolux");
                  }
                  EXPECT_EQ(ResourceModule, theApp.ResourceModules()[2]);
                  for (int bulb : {682, 683}) {  // the solvers' light bulb, off and on
                      const os::HBITMAP picture = os::LoadBitmap(ResourceModule, bulb);
                      os::BITMAP size{};
                      ASSERT_TRUE(picture) << bulb;
                      os::GetObject(picture, sizeof size, &size);
                      EXPECT_EQ(size.bmWidth, 32);
                      EXPECT_EQ(size.bmHeight, 32);
                      os::DeleteObject(picture);
                  }
                  EXPECT_EQ(theApp.DataFolder(), DataFolder().u16string());
                  EXPECT_TRUE(fs::is_empty(DataFolder()));  // nothing deciphered on disk
              }),
              0);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(fs::exists(SettingsFile()));
    EXPECT_TRUE(fs::is_empty(DataFolder()));
}

// A configuration folder that is not there is made when the program closes:
// one PATHCFG names (with the folders above it), and one removed while the
// program ran.
TEST_F(StartupTest, TheConfigurationFolderIsMadeWhenTheProgramCloses) {
    const fs::path named = root / "shared" / "settings" / "ferrolux";
    WriteText(programFolder / "Ferrolux.ini", "PATHCFG=" + named.string() + "\n");
    EXPECT_EQ(Run([&](os::HWND) {
                  EXPECT_EQ(std::u16string(drPropGetStr(nullptr, DR_PROP_CONFIG_FOLDER)), named.u16string());
              }),
              0);
    for (const char* file : {"Ferrolux.cfg", "Draft.cfg"}) EXPECT_TRUE(fs::is_regular_file(named / file)) << file;
    NextRun();
    WritePathSettings();
    EXPECT_EQ(Run([&](os::HWND) { fs::remove_all(ConfigFolder()); }), 0);
    for (const char* file : {"Ferrolux.cfg", "Draft.cfg"})
        EXPECT_TRUE(fs::is_regular_file(ConfigFolder() / file)) << file;
}

TEST_F(StartupTest, AMissingDataFileIsReportedAndStartUpGoesOnToAnEmptyLoop) {
    WritePathSettings();
    RemoveDataFile(1);
    WriteText(SettingsFile(), std::string("APPRECTLEF=\xff\xfe\0\n\nMAXIMIZED=7x", 25));
    ExpectMessage(u"Error", u"Unable to load QVData11.dt1");
    EXPECT_EQ(Run([](os::HWND) { ADD_FAILURE() << "the loop should end at the quit message"; }), 0);
    EXPECT_NE(theApp.ResourceModules()[0], nullptr);
    EXPECT_EQ(theApp.ResourceModules()[1], nullptr);
    EXPECT_NE(theApp.MainWindow(), nullptr);  // start-up went on
    EXPECT_TRUE(fs::is_empty(DataFolder()));
    EXPECT_TRUE(fs::exists(SettingsFile()));
}

TEST_F(StartupTest, AnotherPassPhraseInThePathSettingsReadsNoModule) {
    WritePathSettings("RESOURCE_PASS_PHRASE=not the build's\n");
    for (const char16_t* text :
         {u"Unable to load QVData00.dt0", u"Unable to load QVData11.dt1", u"Unable to load QVData22.dt2"})
        ExpectMessage(u"Error", text);
    // Without the splash's pictures: one message, and start-up goes on.
    ExpectMessage(u"Failed", u"Failed to load Image File");
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(ResourceModule, nullptr);
    EXPECT_NE(theApp.MainWindow(), nullptr);
}

TEST_F(StartupTest, AnEngineThatRefusesToStartGivesNoWindowAndNoSettings) {
    WritePathSettings();
    ASSERT_EQ(drInitialize(), 1);
    ExpectMessage(u"Ferrolux", u"Can not initialize DraftelCore DLL");
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(theApp.StartFailed(), 1);
    EXPECT_EQ(theApp.MainWindow(), nullptr);
    EXPECT_FALSE(fs::exists(SettingsFile()));
    drUninitialize(0);
}

TEST_F(StartupTest, TheSavedRectangleOpensTheWindowUnlessASideIsTooSmallOrItDoesNotFitItsScreen) {
    // The default place: a cascade three quarters of the primary 1920 x 1080 screen.
    const os::Rect kDefault{0, 0, 1440, 810};
    // Two screens: the primary with a panel along its bottom, and a smaller
    // one at its right.
    const std::vector<os::Backend::Screen> kTwoScreens{{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}},
                                                       {{1920, 0, 3200, 1024}, {1920, 0, 3200, 1024}}};
    // A frame of a window manager: a border of a pixel and a title bar.
    const os::Rect kFrame{1, 22, 1, 1};
    const struct {
        const char* settings;
        bool useDefault;
        os::Rect window;  // left, top, right (exclusive), bottom
        std::vector<os::Backend::Screen> screens = {};  // none: the one 1920 x 1080 screen
        os::Rect frame = {};                            // the width of each side of the desktop's frame
    } cases[] = {
        {"APPRECTLEF=10\nAPPRECTTOP=20\n", false, {10, 20, 801, 601}},
        {"APPRECTLEF=100\nAPPRECTTOP=100\nAPPRECTRIG=108\nAPPRECTBOT=108\n", true, {}},
        // One side below a usable size (one edge on the other, or a value
        // that reads as 0) is as damaged as both: the default place.
        {"APPRECTLEF=100\nAPPRECTTOP=100\nAPPRECTRIG=109\nAPPRECTBOT=104\n", true, {}},
        {"APPRECTLEF=100\nAPPRECTTOP=0\nAPPRECTRIG=100\nAPPRECTBOT=600\n", true, {}},
        {"APPRECTLEF=100\nAPPRECTTOP=50\nAPPRECTRIG=900\nAPPRECTBOT=abc\n", true, {}},
        {"APPRECTLEF=100\nAPPRECTTOP=50\nAPPRECTRIG=900\nAPPRECTBOT=148\n", true, {}},
        {"APPRECTLEF=100\nAPPRECTTOP=50\nAPPRECTRIG=198\nAPPRECTBOT=700\n", true, {}},
        {"APPRECTLEF=100\nAPPRECTTOP=50\nAPPRECTRIG=199\nAPPRECTBOT=149\n", false, {100, 50, 200, 150}},
        {"APPRECTLEF=5000\nAPPRECTTOP=100\nAPPRECTRIG=5800\nAPPRECTBOT=700\n", true, {}},
        {"APPRECTLEF=-900\nAPPRECTTOP=-700\nAPPRECTRIG=-100\nAPPRECTBOT=-100\n", true, {}},
        // Larger than the screen in either side, which the desktop cannot
        // show whole: the default place, also when the edges' difference
        // leaves the int range, or a side is negative. The whole screen is
        // kept; reaching past an edge, it is moved onto the screen.
        {"APPRECTLEF=0\nAPPRECTTOP=0\nAPPRECTRIG=2000000000\nAPPRECTBOT=2000000000\n", true, {}},
        {"APPRECTLEF=-2000000000\nAPPRECTTOP=-2000000000\nAPPRECTRIG=2000000000\nAPPRECTBOT=300\n", true, {}},
        {"APPRECTLEF=500\nAPPRECTTOP=300\nAPPRECTRIG=300\nAPPRECTBOT=900\n", true, {}},
        {"APPRECTLEF=-300\nAPPRECTTOP=900\nAPPRECTRIG=2099\nAPPRECTBOT=2099\n", true, {}},
        {"APPRECTLEF=0\nAPPRECTTOP=100\nAPPRECTRIG=1920\nAPPRECTBOT=699\n", true, {}},
        {"APPRECTLEF=100\nAPPRECTTOP=0\nAPPRECTRIG=899\nAPPRECTBOT=1080\n", true, {}},
        {"APPRECTLEF=0\nAPPRECTTOP=0\nAPPRECTRIG=1919\nAPPRECTBOT=1079\n", false, {0, 0, 1920, 1080}},
        {"APPRECTLEF=1500\nAPPRECTTOP=900\nAPPRECTRIG=2299\nAPPRECTBOT=1499\n", false, {1120, 480, 1920, 1080}},
        {"APPRECTLEF=-300\nAPPRECTTOP=-40\nAPPRECTRIG=499\nAPPRECTBOT=559\n", false, {0, 0, 800, 600}},
        // On two screens the screen holding most of the rectangle decides,
        // by its work area: too wide for the smaller screen, too tall above
        // the panel; one that fits moved onto the screen holding most of it.
        {"APPRECTLEF=2000\nAPPRECTTOP=50\nAPPRECTRIG=3499\nAPPRECTBOT=949\n", true, {}, kTwoScreens},
        {"APPRECTLEF=100\nAPPRECTTOP=0\nAPPRECTRIG=1999\nAPPRECTBOT=1059\n", true, {}, kTwoScreens},
        {"APPRECTLEF=2100\nAPPRECTTOP=100\nAPPRECTRIG=3299\nAPPRECTBOT=1099\n",
         false,
         {2000, 24, 3200, 1024},
         kTwoScreens},
        {"APPRECTLEF=1500\nAPPRECTTOP=100\nAPPRECTRIG=2499\nAPPRECTBOT=699\n",
         false,
         {1920, 100, 2920, 700},
         kTwoScreens},
        {"APPRECTLEF=300\nAPPRECTTOP=600\nAPPRECTRIG=1499\nAPPRECTBOT=1099\n",
         false,
         {300, 540, 1500, 1040},
         kTwoScreens},
        // With the desktop's frame around it: the screen's size takes the
        // default place, one whose title bar is off the screen is moved
        // down, one whose frame is the work area is kept.
        {"APPRECTLEF=0\nAPPRECTTOP=0\nAPPRECTRIG=1919\nAPPRECTBOT=1079\n", true, {}, {}, kFrame},
        {"APPRECTLEF=0\nAPPRECTTOP=0\nAPPRECTRIG=799\nAPPRECTBOT=599\n", false, {1, 22, 801, 622}, {}, kFrame},
        {"APPRECTLEF=1\nAPPRECTTOP=22\nAPPRECTRIG=1918\nAPPRECTBOT=1078\n", false, {1, 22, 1919, 1079}, {}, kFrame},
        {"APPRECTLEF=300\nAPPRECTTOP=600\nAPPRECTRIG=1499\nAPPRECTBOT=1099\n",
         false,
         {300, 539, 1500, 1039},
         kTwoScreens,
         kFrame},
    };
    WritePathSettings();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        WriteText(SettingsFile(), c.settings);
        os::headless::SetScreens(c.screens);
        os::headless::SetWindowFrame(c.frame.left, c.frame.top, c.frame.right, c.frame.bottom);
        os::Rect shown{};
        EXPECT_EQ(Run([&](os::HWND main) { os::GetWindowRect(main, &shown); }), 0);
        if (c.useDefault) {
            EXPECT_EQ(shown.Width(), kDefault.Width());
            EXPECT_EQ(shown.Height(), kDefault.Height());
        } else {
            EXPECT_EQ(shown, c.window);
            // Closing stores it so that the next start opens it the same.
            const std::string saved = ReadText(SettingsFile());
            EXPECT_NE(saved.find("APPRECTRIG=" + std::to_string(c.window.right - 1) + "\n"), std::string::npos);
            EXPECT_NE(saved.find("APPRECTBOT=" + std::to_string(c.window.bottom - 1) + "\n"), std::string::npos);
        }
        // What is stored is the place shown, never the damaged one.
        const std::string saved = ReadText(SettingsFile());
        for (const auto& [key, value] :
             {std::pair{"APPRECTLEF=", shown.left}, std::pair{"APPRECTTOP=", shown.top},
              std::pair{"APPRECTRIG=", shown.right - 1}, std::pair{"APPRECTBOT=", shown.bottom - 1}})
            EXPECT_NE(saved.find(key + std::to_string(value) + "\n"), std::string::npos) << key << saved;
        NextRun();
    }
    // Closed maximised, it stores the default place it took.
    WriteText(SettingsFile(), "MAXIMIZED=1\nAPPRECTLEF=0\nAPPRECTTOP=0\nAPPRECTRIG=2000000000\nAPPRECTBOT=600\n");
    EXPECT_EQ(Run([](os::HWND main) { EXPECT_TRUE(os::IsZoomed(main)); }), 0);
    const std::string saved = ReadText(SettingsFile());
    auto value = [&](const std::string& key) {
        const size_t at = saved.find(key + "=");
        return at == std::string::npos ? -1 : std::stoi(saved.substr(at + key.size() + 1));
    };
    EXPECT_NE(saved.find("MAXIMIZED=1\n"), std::string::npos);
    EXPECT_EQ(value("APPRECTRIG") - value("APPRECTLEF") + 1, kDefault.Width()) << saved;
    EXPECT_EQ(value("APPRECTBOT") - value("APPRECTTOP") + 1, kDefault.Height()) << saved;
    // Opened maximised, the desktop's frame leaves the saved place as it is.
    NextRun();
    os::headless::SetWindowFrame(kFrame.left, kFrame.top, kFrame.right, kFrame.bottom);
    WriteText(SettingsFile(), "MAXIMIZED=1\nAPPRECTLEF=0\nAPPRECTTOP=0\nAPPRECTRIG=1919\nAPPRECTBOT=1079\n");
    EXPECT_EQ(Run([](os::HWND main) { EXPECT_TRUE(os::IsZoomed(main)); }), 0);
    EXPECT_NE(
        ReadText(SettingsFile()).find("MAXIMIZED=1\nAPPRECTLEF=0\nAPPRECTTOP=0\nAPPRECTRIG=1919\nAPPRECTBOT=1079\n"),
        std::string::npos);
}

TEST_F(StartupTest, ThePanesFillTheClientAreaAndFollowItsSize) {
    WritePathSettings();
    std::vector<std::string> layouts;
    EXPECT_EQ(Run([&](os::HWND main) {
                  SetClientSize(main, 1600, 880);
                  os::headless::PumpMessages();
                  ExpectLayoutOf1600x880(main);

                  // A paint lays out again with the last size and settles.
                  os::InvalidateRect(main, nullptr, true);
                  EXPECT_GT(os::headless::PumpMessages(), 0);
                  EXPECT_EQ(os::headless::PumpMessages(), 0);

                  // Minimising keeps the layout and the last client size.
                  os::SendMessage(main, os::WM_SIZE, os::SIZE_MINIMIZED, 0);
                  EXPECT_EQ(theApp.LastClientWidth(), 1600);
                  EXPECT_EQ(PlaceOf(main, theApp.CadViewWindow()), (Placed{586, 26, 1014, 828}));

                  SetClientSize(main, 1200, 700);
                  EXPECT_EQ(PlaceOf(main, theApp.CadViewWindow()), (Placed{586, 26, 614, 648}));
                  EXPECT_EQ(PlaceOf(main, theApp.ToolsPane().TabStrip().GetWindow()), (Placed{0, 331, 586, 46}));
                  EXPECT_EQ(PlaceOf(main, theApp.ToolsPane().GenSecProps().Window()), (Placed{0, 377, 586, 297}));
                  EXPECT_EQ(PlaceOf(main, theApp.BottomBar().Window()),
                            (Placed{StatusBarCells().edges[4], 674, 1200 - StatusBarCells().edges[4], 27}));
              }),
              0);
}

TEST_F(StartupTest, AMaximisedWindowKeepsItsFlagThroughPaintsAndItsNormalRectangle) {
    WritePathSettings();
    WriteText(SettingsFile(), "APPRECTLEF=40\nAPPRECTTOP=30\nAPPRECTRIG=1039\nAPPRECTBOT=729\n");
    EXPECT_EQ(Run([](os::HWND main) {
                  os::ShowWindow(main, os::SW_MAXIMIZE);
                  os::headless::PumpMessages();
                  EXPECT_TRUE(theApp.Maximized());
                  os::InvalidateRect(main, nullptr, true);
                  os::headless::PumpMessages();
                  EXPECT_TRUE(theApp.Maximized());
              }),
              0);
    const std::string saved = ReadText(SettingsFile());
    EXPECT_NE(saved.find("MAXIMIZED=1\nAPPRECTLEF=40\nAPPRECTTOP=30\nAPPRECTRIG=1039\nAPPRECTBOT=729\n"),
              std::string::npos);
    NextRun();
    // The next start opens maximised.
    EXPECT_EQ(Run([](os::HWND main) {
                  EXPECT_TRUE(theApp.Maximized());
                  EXPECT_TRUE(os::IsZoomed(main));
              }),
              0);
}

TEST_F(StartupTest, RulersAndPropertyPanelStartOffAndTheDividerReachesThePanel) {
    WritePathSettings();
    WriteText(SettingsFile(), "WNDRULERS=1\nWNDPROPS=1\nPROPWNDDIV=0.25\n");
    EXPECT_EQ(Run([](os::HWND) {
                  EXPECT_FALSE(theApp.RulersOn());
                  EXPECT_FALSE(drPropGetBool(theApp.CadWindow(), DR_PROP_WND_RULERS));
                  EXPECT_FALSE(drPropGetBool(theApp.PropPanel(), DR_PROP_PANEL_SHOWN));
                  EXPECT_DOUBLE_EQ(drPropGetFloat(theApp.PropPanel(), DR_PROP_PANEL_DIVIDER), 0.25);
              }),
              0);
    const std::string saved = ReadText(SettingsFile());
    EXPECT_NE(saved.find("\nWNDRULERS=0\n"), std::string::npos);
    EXPECT_NE(saved.find("\nWNDPROPS=0\n"), std::string::npos);
    EXPECT_NE(saved.find("\nPROPWNDDIV=0.25000\n"), std::string::npos);
}

TEST_F(StartupTest, TheCaptionNamesAnUntitledDrawingAndMarksAChange) {
    WritePathSettings();
    EXPECT_EQ(Run([](os::HWND main) {
                  EXPECT_EQ(os::GetWindowTextString(main), u"Ferrolux (x64) - [UnTitled]");
                  drPropPutBool(theApp.Drawing(), DR_PROP_DRW_MODIFIED, 1);
                  theApp.UpdateCaption();
                  EXPECT_EQ(os::GetWindowTextString(main), u"Ferrolux (x64) - [UnTitled]*");
                  os::script::on(u"Ferrolux").click(os::IDNO);  // the save question at closing
              }),
              0);
}

TEST_F(StartupTest, ALongDrawingPathIsShortenedInTheCaption) {
    WritePathSettings();
    const fs::path folder = root / std::string(70, 'd') / std::string(70, 'e');
    fs::create_directories(folder);
    const fs::path file = folder / "plan.qdt";
    EXPECT_EQ(Run([&](os::HWND main) {
                  ASSERT_EQ(drDrwSave(theApp.Drawing(), file.u16string().c_str(), 0, theApp.CadWindow()), 1);
                  theApp.UpdateCaption();
                  const std::u16string caption = os::GetWindowTextString(main);
                  EXPECT_NE(caption.find(u"/.../plan.qdt]"), std::u16string::npos) << fs::path(caption).string();
                  EXPECT_LE(caption.size(), std::u16string(u"Ferrolux (x64) - []").size() + 120);
              }),
              0);
}

}  // namespace
}  // namespace shelltest
