// The main menu's captions from the UI string table, the application's
// default strings and the language files.
#include <gtest/gtest.h>

#include "MainMenu.h"
#include "ShellFixture.h"
#include "commandids/CommandIds.h"
#include "sys/clipboard.h"
#include "ui/commdlg.h"
#include "ui/controls.h"
#include "ui/menu.h"

namespace shelltest {
namespace {

using MenuTest = ShellTest;

// Finds the item by its command id at whatever depth it stands. The buffer starts zeroed, so a
// lookup that writes nothing gives an empty string and the caller's comparison fails with a clear
// message.
std::u16string ItemText(os::HWND main, os::UINT id) {
    char16_t text[256] = {};
    os::GetMenuString(os::GetMenu(main), id, text, 256, os::MF_BYCOMMAND);
    return text;
}
// Takes a position on the bar, counted from 0, because the bar's popups are checked by their
// place: 0 is File, 7 the load calculations, 8 Help.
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
                  // A menu caption writes a literal ampersand as two, since a single one marks the
                  // access key. The text is read back as stored, so both are expected here.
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
                  // The recorded tags form a linked list through m_next, so counting means walking
                  // it to the null end. The walk should meet 167 + 22 = 189 tags.
                  for (CWvObject* item = MenuTagList().GetHead(); item; item = item->m_next) ++tags;
                  EXPECT_EQ(tags, 167 + 22);  // the commands and the popups
              }),
              0);
    EXPECT_EQ(DefaultStringCount(), 180u);
}

// A text as the language files store it: UTF-16 little-endian.
std::string Utf16Bytes(const std::string& ascii) {
    // Puts a zero byte after each character, so "Info" becomes eight bytes; this holds for ASCII
    // alone. The braces matter: with parentheses the string would be c copies of the zero
    // character.
    std::string out;
    for (char c : ascii) out += std::string{c, '\0'};
    return out;
}

TEST_F(MenuTest, TheReferenceFileHoldsTheDefaultsAndTheLanguageFileTranslates) {
    const fs::path languages = root / "languages";
    fs::create_directories(languages);
    WritePathSettings();
    // The folder is set before the run starts and again after NextRun, so that both runs read and
    // write their language files in this test's own directory.
    drPropPutStr(nullptr, DR_PROP_STRINGS_FOLDER, languages.u16string().c_str());
    WriteText(SettingsFile(), "ORIGINAL_LNG=1\n");
    // The user's language: the table with MI_ABOUT as "Info".
    EXPECT_EQ(Run([](os::HWND) {
                  // The table is changed while the program runs and then saved under another name.
                  // The checks on DR_original.lng below show that this change does not reach the
                  // reference file.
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
    // The caption is put together from the text of MI_ABOUT and the product name, so translating
    // the one word turns "About Ferrolux..." into "Info Ferrolux...".
    EXPECT_EQ(Run([](os::HWND main) { EXPECT_EQ(ItemText(main, 104), u"Info Ferrolux..."); }), 0);
    EXPECT_EQ(ReadText(languages / "DR_original.lng"), reference);  // the defaults, never the translation
}

TEST_F(MenuTest, LongCaptionsAreCutAtTheBufferAndTheProductNameStays) {
    WritePathSettings();
    EXPECT_EQ(Run([](os::HWND main) {
                  const std::u16string longText(100, u'x');
                  drStrSet(u"MI_FILE", longText.c_str());
                  drStrSet(u"MI_ABOUT", longText.c_str());
                  // The two texts are changed after the menu was built, so the captions have to be
                  // made again from the table before they are read.
                  RelocalizeMainMenu();
                  EXPECT_EQ(BarText(main, 0), std::u16string(63, u'x'));
                  // Both captions end at 63 characters. The product part " Ferrolux..." takes 12
                  // of them, which leaves 63 - 12 = 51 for the translated word; the cut falls on
                  // that word and not on the name.
                  EXPECT_EQ(ItemText(main, 104), std::u16string(51, u'x') + u" Ferrolux...");
              }),
              0);
}

// A shortcut a caption shows after its tab, as the key to press.
struct ShownShortcut {
    uint32_t id;
    // A virtual-key code. For the letters A to Z it equals the capital's character code, which is
    // why CaptionShortcuts can take it straight from the caption.
    os::UINT key;
    bool ctrl;
};

// Walks the tag list and keeps the items whose caption has a tab, in list order. The test presses
// the keys in this order and compares the recorded commands in it, so the order is part of the
// result.
std::vector<ShownShortcut> CaptionShortcuts(os::HWND main) {
    std::vector<ShownShortcut> out;
    for (CWvObject* item = MenuTagList().GetHead(); item; item = item->m_next) {
        const uint32_t id = static_cast<CMenuTag*>(item)->Id();
        const std::u16string caption = ItemText(main, id);
        const size_t tab = caption.find(u'\t');
        if (tab == std::u16string::npos) continue;
        const std::u16string shown = caption.substr(tab + 1);
        if (shown == u"Del")
            out.push_back({id, os::VK_DELETE, false});
        else if (shown.size() == 6 && shown.starts_with(u"Ctrl+") && shown[5] >= u'A' && shown[5] <= u'Z')
            out.push_back({id, os::UINT(shown[5]), true});
        else
            ADD_FAILURE() << "item " << id << " shows a shortcut this test cannot press";
    }
    return out;
}

void Press(const ShownShortcut& s) {
    if (s.ctrl) os::headless::KeyDown(os::VK_CONTROL);
    os::headless::KeyPress(s.key);
    if (s.ctrl) os::headless::KeyUp(os::VK_CONTROL);
}

// The main window's commands (WM_COMMAND from no control), recorded and not
// carried out.
std::vector<uint32_t> g_commands;
// The window's own procedure, kept while RecordCommands stands in its place. Other messages are
// handed on to it, and the last step puts it back.
os::WNDPROC g_mainProc = nullptr;
os::LRESULT RecordCommands(os::HWND hwnd, os::UINT msg, os::WPARAM wParam, os::LPARAM lParam) {
    // A command from a menu or an accelerator has a zero lParam, while a control's notification
    // carries its window there and passes on. The id is the low word; the high word tells an
    // accelerator from a menu.
    if (msg == os::WM_COMMAND && lParam == 0) {
        g_commands.push_back(os::LOWORD(wParam));
        return 0;
    }
    return os::CallWindowProc(g_mainProc, hwnd, msg, wParam, lParam);
}

std::u16string ClipboardText() {
    if (!os::OpenClipboard(nullptr)) return u"(no clipboard)";
    const auto bytes = os::GetClipboardData(os::CF_UNICODETEXT);
    os::CloseClipboard();
    // The data counts bytes and includes the closing zero: "plan" is 10 bytes, and 10 / 2 - 1
    // gives 4 characters. Fewer than 2 bytes would take the subtraction below zero, so that case
    // returns first.
    if (!bytes || bytes->size() < 2) return {};
    return std::u16string(reinterpret_cast<const char16_t*>(bytes->data()), bytes->size() / 2 - 1);
}

// Every shortcut a caption shows runs its item: through the loop's
// accelerators from the main window and its panes, through the drawing's
// host key from the CAD view; Ctrl+N and Ctrl+O are the application's own.
// A text field keeps Delete and the clipboard and undo keys; a list passes
// them all on, the grid control all but its own copy and paste.
TEST_F(MenuTest, EveryShortcutACaptionShowsRunsItsItemWhereverTheKeyIsPressed) {
    WritePathSettings();
    std::vector<ShownShortcut> shown;
    std::vector<uint32_t> items;  // those that come as WM_COMMAND
    os::HWND edit = nullptr, list = nullptr, grid = nullptr;
    // New and Open are left out because they do not arrive as WM_COMMAND. They are pressed singly
    // in later steps, each with an answer ready for its dialog.
    const auto pressItems = [&] {
        for (const ShownShortcut& s : shown)
            if (s.id != ID_NEW && s.id != ID_OPEN) Press(s);
    };
    const auto find = [&](uint32_t id) {
        for (const ShownShortcut& s : shown)
            if (s.id == id) return s;
        ADD_FAILURE() << "no shortcut shown for " << id;
        return ShownShortcut{id, 0, false};
    };
    EXPECT_EQ(
        RunSteps({
            [&](os::HWND main) {
                shown = CaptionShortcuts(main);
                ASSERT_EQ(shown.size(), 11u);
                for (const ShownShortcut& s : shown)
                    if (s.id != ID_NEW && s.id != ID_OPEN) items.push_back(s.id);
                g_commands.clear();
                // Each step checks the keys pressed by the step before it and then moves the focus
                // and presses again. The recorder is put in before the first press, and g_commands
                // is cleared between rounds.
                g_mainProc = os::WNDPROC(os::SetWindowLongPtr(main, os::GWLP_WNDPROC, os::LONG_PTR(&RecordCommands)));
                os::SetFocus(theApp.ToolsPane().TabStrip().GetWindow());
                pressItems();
            },
            [&](os::HWND) {
                EXPECT_EQ(g_commands, items) << "from a pane";
                g_commands.clear();
                os::SetFocus(theApp.CadViewWindow());
                pressItems();
            },
            [&](os::HWND main) {
                EXPECT_EQ(g_commands, items) << "from the drawing";
                g_commands.clear();
                list = os::CreateWindowEx(0, os::WC_LISTBOX, u"", os::WS_CHILD | os::WS_VISIBLE, 0, 0, 100, 60, main,
                                          nullptr, nullptr, nullptr);
                os::SendMessage(list, os::LB_ADDSTRING, 0, os::LPARAM(u"W8X10"));
                os::SetFocus(list);
                pressItems();
            },
            [&](os::HWND main) {
                EXPECT_EQ(g_commands, items) << "from a list";
                g_commands.clear();
                grid = os::CreateWindowEx(0, u"ZEEGRID", u"", os::WS_CHILD | os::WS_VISIBLE, 0, 0, 200, 100, main,
                                          nullptr, nullptr, nullptr);
                ASSERT_NE(grid, nullptr);
                os::SetFocus(grid);
                pressItems();
            },
            [&](os::HWND main) {
                std::vector<uint32_t> passed;
                for (uint32_t id : items)
                    if (id != ID_CBCOPY && id != ID_CBPASTE) passed.push_back(id);
                EXPECT_EQ(g_commands, passed) << "from the grid";
                g_commands.clear();
                edit = os::CreateWindowEx(0, os::WC_EDIT, u"plan", os::WS_CHILD | os::WS_VISIBLE, 0, 0, 100, 20, main,
                                          nullptr, nullptr, nullptr);
                os::SetFocus(edit);
                // The whole text is selected so that Ctrl+X has something to cut; the later check
                // for "plan" then proves both the cut and the paste.
                os::SendMessage(edit, os::EM_SETSEL, 0, -1);
                pressItems();
            },
            [&](os::HWND) {
                // Ctrl+X cut the text and Ctrl+V put it back; Save and
                // the zooms still reach the menu.
                EXPECT_EQ(g_commands, (std::vector<uint32_t>{ID_SAVE, ID_ZOOMEXT, ID_ZOOMWIN})) << "from a text field";
                EXPECT_EQ(os::GetWindowTextString(edit), u"plan");
                EXPECT_EQ(ClipboardText(), u"plan");
                g_commands.clear();
                os::SetFocus(theApp.CadViewWindow());
                // The answer has to be waiting before the key is pressed. If no such dialog came
                // up it would stay unused, which is what the next step looks for.
                os::script::on(os::kOpenFileTemplate).click(os::IDCANCEL);
                Press(find(ID_OPEN));
            },
            [&](os::HWND) {
                EXPECT_TRUE(os::script::Unused().empty()) << "Ctrl+O opens";
                drPropPutBool(theApp.Drawing(), DR_PROP_DRW_MODIFIED, 1);
                os::script::on(u"Ferrolux").click(os::IDCANCEL);  // the application's save question
                Press(find(ID_NEW));
            },
            [&](os::HWND main) {
                EXPECT_TRUE(os::script::Unused().empty()) << "Ctrl+N asks to save first";
                EXPECT_TRUE(g_commands.empty());
                // The steps' changes are undone before the program ends: its own procedure
                // returns, the added controls go, and the cleared flag keeps the closing program
                // from asking about saving.
                os::SetWindowLongPtr(main, os::GWLP_WNDPROC, os::LONG_PTR(g_mainProc));
                os::DestroyWindow(edit);
                os::DestroyWindow(list);
                os::DestroyWindow(grid);
                drPropPutBool(theApp.Drawing(), DR_PROP_DRW_MODIFIED, 0);
            },
        }),
        0);
}

}  // namespace
}  // namespace shelltest
