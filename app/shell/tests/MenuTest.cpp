// The main menu's captions from the UI string table, the application's
// default strings and the language files.
#include <gtest/gtest.h>

#include "MainMenu.h"
#include "ShellFixture.h"
#include "ui/menu.h"

namespace shelltest {
namespace {

using MenuTest = ShellTest;

std::u16string ItemText(os::HWND main, os::UINT id) {
    char16_t text[256] = {};
    os::GetMenuString(os::GetMenu(main), id, text, 256, os::MF_BYCOMMAND);
    return text;
}
std::u16string BarText(os::HWND main, int position) {
    char16_t text[256] = {};
    os::GetMenuString(os::GetMenu(main), position, text, 256, os::MF_BYPOSITION);
    return text;
}

TEST_F(MenuTest, TheDefaultsCaptionTheMenuAndTextsThatAreNoKeysStayAsTheyAre) {
    WritePathSettings();
    EXPECT_EQ(Run([](os::HWND main) {
                  EXPECT_EQ(BarText(main, 0), u"File");
                  EXPECT_EQ(ItemText(main, 32792), u"Open...\tCtrl+O");
                  EXPECT_EQ(ItemText(main, 32964), u"ECW && Jpeg2000 image...");
                  EXPECT_EQ(ItemText(main, 104), u"About Ferrolux...");
                  EXPECT_EQ(ItemText(main, 1151), u"Code 39");
                  EXPECT_EQ(ItemText(main, 32974), u"Data Matrix (rectangle)");
                  EXPECT_EQ(BarText(main, 7), u"MI_LOAD_CALCS");
                  EXPECT_EQ(ItemText(main, 5332), u"MI_LOAD_CALCS_ADD1");
                  EXPECT_EQ(ItemText(main, 5327), u"MI_LOAD_CALCS_ADD2 ");
                  EXPECT_EQ(BarText(main, 8), u"Help");
                  // Keys the menu does not use are in the table all the same.
                  EXPECT_EQ(std::u16string(drStrGet(u"MI_EMULPRM")), u"Parameters...");
                  EXPECT_EQ(std::u16string(drStrGet(u"MI_BREAKPNT")), u"Breakpoints");
                  // Every item with an identifier is recorded, popups too.
                  int tags = 0;
                  for (CWvObject* item = MenuTagList().GetHead(); item; item = item->m_next) ++tags;
                  EXPECT_EQ(tags, 167 + 22);  // the commands and the popups
              }),
              0);
    EXPECT_EQ(DefaultStringCount(), 180u);
}

// A text as the language files store it: UTF-16 little-endian.
std::string Utf16Bytes(const std::string& ascii) {
    std::string out;
    for (char c : ascii) out += std::string{c, '\0'};
    return out;
}

TEST_F(MenuTest, TheReferenceFileHoldsTheDefaultsAndTheLanguageFileTranslates) {
    const fs::path languages = root / "languages";
    fs::create_directories(languages);
    WritePathSettings();
    drPropPutStr(nullptr, DR_PROP_STRINGS_FOLDER, languages.u16string().c_str());
    WriteText(SettingsFile(), "ORIGINAL_LNG=1\n");
    // The user's language: the table with MI_ABOUT as "Info".
    EXPECT_EQ(Run([](os::HWND) {
                  drStrSet(u"MI_ABOUT", u"Info");
                  EXPECT_EQ(drStrFileSave(u"Deutsch.lng", u"Deutsch"), 1);
              }),
              0);
    const std::string reference = ReadText(languages / "DR_original.lng");
    EXPECT_NE(reference.find(Utf16Bytes("English")), std::string::npos);
    EXPECT_NE(reference.find(Utf16Bytes("MI_EMULPRM")), std::string::npos);
    EXPECT_NE(reference.find(Utf16Bytes("About")), std::string::npos);
    EXPECT_EQ(reference.find(Utf16Bytes("Info")), std::string::npos);

    WriteText(SettingsFile(), "ORIGINAL_LNG=1\nLANGUAGE=Deutsch.lng\n");
    NextRun();
    drPropPutStr(nullptr, DR_PROP_STRINGS_FOLDER, languages.u16string().c_str());
    EXPECT_EQ(Run([](os::HWND main) { EXPECT_EQ(ItemText(main, 104), u"Info Ferrolux..."); }), 0);
    EXPECT_EQ(ReadText(languages / "DR_original.lng"), reference);  // the defaults, never the translation
}

TEST_F(MenuTest, LongCaptionsAreCutAtTheBufferAndTheProductNameStays) {
    WritePathSettings();
    EXPECT_EQ(Run([](os::HWND main) {
                  const std::u16string longText(100, u'x');
                  drStrSet(u"MI_FILE", longText.c_str());
                  drStrSet(u"MI_ABOUT", longText.c_str());
                  RelocalizeMainMenu();
                  EXPECT_EQ(BarText(main, 0), std::u16string(63, u'x'));
                  EXPECT_EQ(ItemText(main, 104), std::u16string(51, u'x') + u" Ferrolux...");
              }),
              0);
}

}  // namespace
}  // namespace shelltest
