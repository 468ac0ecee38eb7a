// The window settings file read into the application object and written
// back, the path settings file, and the per-user data folder.
#include <gtest/gtest.h>

#include "AppSettings.h"
#include "ShellFixture.h"
#include "support/CWvCfgFile.h"
#include "support/testing/ByteMutations.h"
#include "support/testing/LocaleScope.h"
#include "ui/dialog.h"
#include "ui/msgbox.h"

namespace shelltest {
namespace {

using SettingsTest = ShellTest;

// Checks how settings travel between disk and the global theApp: a test writes raw bytes to the
// settings file, has theApp load them, looks at its members, saves, and compares the bytes now on
// disk. Two further tests follow a path settings file into the engine's properties and the making
// of the data folder from environment variables. The fixture gives each test its own folders and
// rebuilds theApp afterwards, but within one test the same object lives on through repeated loads
// and saves. The text below is the baseline from which the expected saved file is built.
constexpr char kDefaultFile[] =
    "MAXIMIZED=0\nAPPRECTLEF=0\nAPPRECTTOP=0\nAPPRECTRIG=800\nAPPRECTBOT=600\nWNDRULERS=0\nMAG_ON=0\nMAG_W=0\n"
    "MAG_H=0\nMAG_ZOOM=-1\nMAG_FLAGS=-1\nNAV_ON=0\nNAV_L=0\nNAV_T=0\nNAV_W=400\nNAV_H=300\nWNDPROPS=0\n"
    "PROPWNDWIDTH=250\nPROPWNDDIV=0.00000\nORIGINAL_LNG=0\nLANGUAGE=\n";

TEST_F(SettingsTest, KeysReadIntoTheMembersAndWrittenBackInOrder) {
    WriteText(SettingsFile(),
              "APPRECTTOP=20\r\nAPPRECTLEF=10\r\nWNDRULERS=1\r\nWNDPROPS=1\r\nMAG_ON=1\r\nNAV_ON=1\r\nNAV_W=512\r\n"
              "ORIGINAL_LNG=1\r\nLANGUAGE=Deutsch\r\nAPPRECTLEF=99\r\n");
    theApp.LoadSettings();
    EXPECT_EQ(theApp.SavedRect().left, 10);  // the first of two lines counts
    EXPECT_EQ(theApp.SavedRect().top, 20);
    // The file has no APPRECTRIG or APPRECTBOT line, so 800 and 600 are the defaults that a load
    // fills in for absent keys.
    EXPECT_EQ(theApp.SavedRect().right, 800);
    EXPECT_EQ(theApp.SavedRect().bottom, 600);
    EXPECT_TRUE(theApp.RulersOn());
    EXPECT_TRUE(theApp.PropPanelShown());
    EXPECT_TRUE(theApp.MagnifierOn());
    EXPECT_TRUE(theApp.NavigatorOn());
    EXPECT_TRUE(theApp.SaveDefaultStrings());
    EXPECT_EQ(std::u16string(theApp.Language()), u"Deutsch");
    theApp.SaveSettings();
    // The switches are written as 0; lines end in '\n' alone.
    std::string expected = kDefaultFile;
    // The count is the length of the old text, here 12 for "APPRECTLEF=0"; the new text may be
    // longer because find searches afresh for each key.
    expected.replace(expected.find("APPRECTLEF=0"), 12, "APPRECTLEF=10");
    expected.replace(expected.find("APPRECTTOP=0"), 12, "APPRECTTOP=20");
    expected.replace(expected.find("NAV_W=400"), 9, "NAV_W=512");
    expected.replace(expected.find("LANGUAGE="), 9, "LANGUAGE=Deutsch");
    EXPECT_EQ(ReadText(SettingsFile()), expected);
}

TEST_F(SettingsTest, TheDividerIsWrittenAndReadBackWithAPointUnderEveryLocale) {
    // The C library's number functions take the decimal mark from the locale: with a comma, 0.375
    // would be read as 0 and written as 0,37500.
    for (const char* name : kCommaLocales) {
        LocaleScope locale(name);
        ASSERT_TRUE(locale.ok()) << name << " is missing: run scripts/deps.sh";
        WriteText(SettingsFile(), "PROPWNDDIV=0.375\n");
        theApp.LoadSettings();
        ASSERT_TRUE(theApp.HeldDivider()) << name;
        // 0.375 is 3/8, exact in binary and within five decimals, so plain equality holds even
        // after the round trip.
        EXPECT_EQ(*theApp.HeldDivider(), 0.375);
        theApp.SaveSettings();
        const std::string written = ReadText(SettingsFile());
        EXPECT_NE(written.find("\nPROPWNDDIV=0.37500\n"), std::string::npos) << name << ":\n" << written;
        theApp.LoadSettings();
        EXPECT_EQ(theApp.HeldDivider().value_or(0.0), 0.375);
    }
}

TEST_F(SettingsTest, TheFileIsReplacedWholeThroughALinkAndKeptWhenAWriteFails) {
    // Ferrolux.cfg a link to a file elsewhere: the link stays, its target
    // takes the new settings.
    const fs::path target = root / "elsewhere.cfg";
    WriteText(target.string(), "MAXIMIZED=1\n");
    // create_symlink throws if the name exists; it works here because SetUp makes the
    // configuration folder but no settings file.
    fs::create_symlink(target, SettingsFile());
    EXPECT_TRUE(theApp.SaveSettings());
    EXPECT_TRUE(fs::is_symlink(SettingsFile()));
    EXPECT_EQ(ReadText(target.string()).substr(0, 12), "MAXIMIZED=0\n");
    // A write that fails (a full disk) leaves the old file byte for byte.
    FeedWriteFaults(IoFaultKind::kTransfer, target.string(), "MAXIMIZED=1\nAPPRECTLEF=7\n",
                    [] { return theApp.SaveSettings(); });
}

TEST_F(SettingsTest, AMissingOrDamagedFileGivesTheDefaults) {
    theApp.LoadSettings();
    EXPECT_EQ(theApp.SavedRect().right, 0);  // no file: the constructor's 0, 0, 0, 0
    // The literal is split after \x7f because a hex escape takes in all hex digits that follow,
    // and the E would become part of it.
    static constexpr char kDamaged[] =
        "\x7f"
        "ELF\0\0\xff\xfe=\n\n==\nMAXIMIZED\nAPPRECTRIG=abc\n";
    // The explicit length keeps the embedded zero bytes, where a plain C string would end at the
    // first. NAV_H comes after the 5000-character line to show that reading goes on past it: its
    // "-" gives 0, not the default 300.
    WriteText(SettingsFile(), std::string(kDamaged, sizeof kDamaged - 1) + std::string(5000, 'x') + "\nNAV_H=-\n");
    theApp.LoadSettings();
    EXPECT_FALSE(theApp.Maximized());
    EXPECT_EQ(theApp.SavedRect().right, 0);  // not a number: 0, as the reader gives
    // An absent key takes its default, 600, unlike APPRECTRIG above, which is present but
    // unreadable and gives 0.
    EXPECT_EQ(theApp.SavedRect().bottom, 600);
    EXPECT_EQ(theApp.NavigatorPlace().height, 0);
    EXPECT_FALSE(theApp.HeldDivider());
}

// A file the program cannot read as its settings (garbage text, random
// bytes, a line of megabytes, a last line cut short) is kept as
// "Ferrolux.cfg.bad" when the close replaces it; one read whole is replaced.
TEST_F(SettingsTest, AFileThatIsNoSettingsIsKeptAsBadWhenItIsReplaced) {
    const fs::path bad = SettingsFile().string() + ".bad";
    MutationRng rng{154};
    std::string noise;
    for (int i = 0; i < 4096; ++i) noise.push_back(char(rng.Next()));
    const std::string cases[] = {"this is no settings file\nbut a letter\n", noise, std::string(3 << 20, 'x') + "\n",
                                 "APPRECTLEF=7\nMAXIMIZ"};
    for (const std::string& content : cases) {
        // Only the first 24 characters go into the trace, as one case is 3 MB long.
        SCOPED_TRACE(content.substr(0, 24));
        // A copy left by the previous case must not satisfy the check below; on the first pass
        // there is nothing to remove, which is no error.
        fs::remove(bad);
        WriteText(SettingsFile(), content);
        theApp.LoadSettings();
        ASSERT_TRUE(theApp.SaveSettings());
        // Compared inside EXPECT_TRUE so that a failure does not print megabytes of content.
        EXPECT_TRUE(ReadText(bad) == content);
        EXPECT_EQ(ReadText(SettingsFile()).substr(0, 12), "MAXIMIZED=0\n");
    }
    fs::remove(bad);
    // The counterpart: a blank line and mixed line endings still count as settings, so no .bad
    // file may appear.
    WriteText(SettingsFile(), "MAXIMIZED=1\n\nAPPRECTLEF=7\r\n");
    theApp.LoadSettings();
    ASSERT_TRUE(theApp.SaveSettings());
    EXPECT_FALSE(fs::exists(bad));
    EXPECT_NE(ReadText(SettingsFile()).find("\nAPPRECTLEF=7\n"), std::string::npos);
}

TEST_F(SettingsTest, LanguageIsCutToThirtyCharactersAndWrittenInTheAnsiCodePage) {
    WriteText(SettingsFile(), "LANGUAGE=" + std::string(40, 'L') + "\n");
    theApp.LoadSettings();
    EXPECT_EQ(std::u16string(theApp.Language()), std::u16string(30, u'L'));
    // The \xe7 is a single byte, and the literal is split after it because the following "a" is a
    // hex digit too.
    WriteText(SettingsFile(),
              "LANGUAGE=Fran\xe7"
              "ais\n");  // Windows-1252
    theApp.LoadSettings();
    EXPECT_EQ(std::u16string(theApp.Language()), u"Fran\u00e7ais");
    theApp.SaveSettings();
    // In UTF-8 the letter would take two bytes, C3 A7, and this search would find nothing.
    EXPECT_NE(ReadText(SettingsFile())
                  .find("LANGUAGE=Fran\xe7"
                        "ais\n"),
              std::string::npos);
}

TEST_F(SettingsTest, PathSettingsGoToTheEngineWhenPresent) {
    const std::string fonts = (root / "fonts").string();
    fs::create_directories(root / "fonts");
    WriteText(programFolder / "Ferrolux.ini", "PATHFONTS=" + fonts + "\n");
    CWvCfgFile file;
    ASSERT_TRUE(file.Load(PathSettingsFilePath(programFolder.u16string()).c_str()));
    // Taken before the call as the value to compare with; SetUp has pointed this property at the
    // test's own configuration folder.
    const std::u16string configBefore = drPropGetStr(nullptr, DR_PROP_CONFIG_FOLDER);
    ApplyPathSettings(file);
    EXPECT_EQ(std::u16string(drPropGetStr(nullptr, DR_PROP_FONTS_FOLDER)), fs::path(fonts).u16string());
    EXPECT_EQ(std::u16string(drPropGetStr(nullptr, DR_PROP_CONFIG_FOLDER)), configBefore);  // no PATHCFG: left alone
}

TEST_F(SettingsTest, TheDataFolderIsMadeFolderByFolderAndAFailureStopsWithItsMessage) {
    // The first level already exists, so the call must accept it and make only the two folders
    // below it.
    fs::create_directories(root / "data" / "Quorvant");
    Prepare_AppData_Save_Dir(theApp, "Quorvant", "Ferrolux", "V115");
    EXPECT_EQ(theApp.DataFolder(), DataFolder().u16string());
    EXPECT_TRUE(fs::is_directory(DataFolder()));

    // A file where the product folder should be: that folder fails, the
    // version folder is not tried, the path is stored all the same.
    WriteText(root / "data" / "Maker" / "Product", "not a folder");
    // The answer is registered before the call that opens the box. TearDown expects no unused
    // script, so a box that never appears fails the test as well.
    os::script::on(u"Prepare_AppData_Save_Dir")
        .run([](os::HWND box) {
            EXPECT_EQ(os::GetDlgItemTextString(box, os::kMessageBoxText), u"Unable to Create dirPathApp AppData");
        })
        .click(os::IDOK);
    Prepare_AppData_Save_Dir(theApp, "Maker", "Product", "V1");
    EXPECT_EQ(theApp.DataFolder(), (root / "data" / "Maker" / "Product" / "V1").u16string());

    // Both variables have to go: without XDG_DATA_HOME, the XDG convention falls back to a folder
    // under HOME.
    unsetenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // Copied into a string because the pointer from getenv may not outlive the unsetenv below.
    const std::string savedHome = home ? home : "";
    unsetenv("HOME");
    // Clears the path stored by the Maker call, which would otherwise still be there for the final
    // check.
    theApp.SetDataFolder(u"");
    os::script::on(u"Prepare_AppData_Save_Dir")
        .run([](os::HWND box) {
            EXPECT_EQ(os::GetDlgItemTextString(box, os::kMessageBoxText),
                      u"Unable to prepare Save Directory in AppData");
        })
        .click(os::IDOK);
    Prepare_AppData_Save_Dir(theApp, "Quorvant", "Ferrolux", "V115");
    EXPECT_TRUE(theApp.DataFolder().empty());
    // HOME belongs to the whole process and SetUp does not set it, unlike XDG_DATA_HOME, so it is
    // put back here for the tests that follow.
    if (!savedHome.empty()) setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace
}  // namespace shelltest
