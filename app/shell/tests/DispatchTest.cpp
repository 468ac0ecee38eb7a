// The command dispatch: the table, message 1026, the file keys with the
// save question, exit, the line-width mode and scale, and the toggles.
#include <gtest/gtest.h>

#include "AppStartup.h"
#include "CommandDispatch.h"
#include "MainWindow.h"
#include "ShellFixture.h"
#include "panes/CToolsWndAF.h"
#include "commandids/CommandIds.h"
#include "core/headless.h"
#include "gdi/dc.h"
#include "testing/qt_test.h"
#include "ui/commdlg.h"
#include "ui/dialog.h"
#include "ui/menu.h"
#include "ui/msgbox.h"

namespace shelltest {
namespace {

using DispatchTest = ShellTest;

// Needs no running program, so it uses no fixture. An identifier has one of three outcomes: an
// entry with an engine command and parameter, an entry without an engine call, or no entry at all.
TEST(CommandTable, IdentifiersMapToTheirEngineCommands) {
    const struct {
        uint32_t id;
        int32_t command, parameter;
    } cases[] = {
        {32818, 5, 0},     {32822, 2, 0},   {32787, 3, 0},    {32834, 403, 0}, {32790, 101, 0}, {1020, 203, 1001},
        {1030, 203, 1000}, {1050, 208, 0},  {1053, 208, 3},   {1076, 210, 6},  {1150, 217, 0},  {1157, 217, 7},
        {1158, 217, 8},    {1159, 217, 9},  {32974, 217, 10}, {1140, 510, 0},  {32863, 306, 0}, {32944, 306, 1},
        {32953, 306, 6},   {32887, 316, 0}, {32938, 316, 5},  {32991, 318, 1}, {32997, 318, 7}, {33087, 268, 0},
        {33054, 258, 0},   {33095, 141, 0}, {32788, 4, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(EngineCallOf(c.id), (EngineCall{c.command, c.parameter}));
    }
    // Handlers have entries of their own; the command line and the load
    // calculation items have none.
    for (const uint32_t id : {105u, 32809u, 33016u, 33032u, 32771u, 32781u, 32783u, 32785u}) {
        // The entry must exist before its missing engine call means anything, because an unknown
        // identifier has no engine call to show either.
        ASSERT_NE(FindCommand(id), nullptr) << id;
        EXPECT_FALSE(EngineCallOf(id)) << id;
    }
    // Some of these lie just past a run of known identifiers: 1154 + 6 is 1160, one after 1159
    // with parameter 9, and 32998 follows 32997 with parameter 7.
    for (const uint32_t id : {32810u, 5321u, 5336u, 5327u, 104u, 1154u + 6u, 32998u})
        EXPECT_EQ(FindCommand(id), nullptr) << id;
}

TEST_F(DispatchTest, AToolbarMessageRunsTheMenuItemsCommandAndUnknownIdsGoOn) {
    WritePathSettings();
    EXPECT_EQ(Run([](os::HWND main) {
                  // False tells the caller that the command was not handled here, so it can be
                  // passed on. Neither identifier has an entry in the table.
                  EXPECT_FALSE(theApp.OnCommand(32810));
                  EXPECT_FALSE(theApp.OnCommand(5321));
                  const DrHandle block = drPropGetHandle(theApp.CadWindow(), DR_PROP_WND_BLOCK);
                  // Only the line: without the start-up sample.
                  drBlockClear(block, nullptr);
                  drBlockPurge(block);
                  // With this line as the sole content, its extents run from 5000 to 6000 on both
                  // axes. A view fitted to them is centred on 5500, which is what the checks below
                  // look for.
                  drBlockAddLine(block, 5000, 5000, 6000, 6000);
                  // The identifier travels in the first message parameter. 32834 is engine command
                  // 403 in the table, and its effect on the view shows that the message reached
                  // the engine.
                  EXPECT_EQ(os::SendMessage(main, kToolbarCommandMessage, 32834, 0), 0);
                  EXPECT_NEAR(drPropGetFloat(theApp.CadWindow(), DR_PROP_WND_VIEW_CX), 5500.0, 1.0);
                  EXPECT_NEAR(drPropGetFloat(theApp.CadWindow(), DR_PROP_WND_VIEW_CY), 5500.0, 1.0);
                  os::script::on(u"Ferrolux").click(os::IDNO);  // the question at closing
              }),
              0);
}

TEST_F(DispatchTest, CtrlOOnAModifiedDrawingAsksFirst) {
    WritePathSettings();
    EXPECT_EQ(Run([](os::HWND main) {
                  drPropPutBool(theApp.Drawing(), DR_PROP_DRW_MODIFIED, 1);
                  // Brings the caption in line with the modified flag before it is saved for
                  // comparison. Otherwise a later refresh could change it although nothing else
                  // had happened.
                  theApp.UpdateCaption();
                  const std::u16string caption = os::GetWindowTextString(main);
                  os::SetFocus(main);
                  // Answers are set up before the key is pressed, because a modal box runs inside
                  // the message pump and must find its answer there.
                  os::script::on(u"Ferrolux").click(os::IDCANCEL);
                  os::headless::KeyDown(os::VK_CONTROL);
                  os::headless::KeyPress('O');
                  os::headless::KeyUp(os::VK_CONTROL);
                  os::headless::PumpMessages();
                  // Cancel at the question gives up the whole command: the drawing keeps its
                  // changes and its caption, and no open dialog is answered here because none
                  // should appear.
                  EXPECT_TRUE(drPropGetBool(theApp.Drawing(), DR_PROP_DRW_MODIFIED));
                  EXPECT_EQ(os::GetWindowTextString(main), caption);

                  // No: the engine's open dialog; cancelled, it shows no
                  // message and the caption is refreshed all the same.
                  os::SetWindowText(main, u"stale");
                  // This time both boxes come up in one key press, so both answers are prepared.
                  // The stale caption set above can turn back into the saved one only if the
                  // program writes it again.
                  os::script::on(u"Ferrolux").click(os::IDNO);
                  os::script::on(os::kOpenFileTemplate).click(os::IDCANCEL);
                  os::SetFocus(main);
                  os::headless::KeyDown(os::VK_CONTROL);
                  os::headless::KeyPress('O');
                  os::headless::KeyUp(os::VK_CONTROL);
                  os::headless::PumpMessages();
                  EXPECT_EQ(os::GetWindowTextString(main), caption);
                  EXPECT_FALSE(theApp.OnKeyDown('O'));          // without Ctrl
                  os::script::on(u"Ferrolux").click(os::IDNO);  // the question at closing
              }),
              0);
}

// The Format menu's dialogs left with Escape leave a fresh drawing
// unmodified, so closing asks nothing (their dialog templates by number).
TEST_F(DispatchTest, FormatMenuDialogsLeftWithEscapeChangeNothing) {
    WritePathSettings();
    EXPECT_EQ(Run([](os::HWND) {
                  const struct {
                      uint32_t id;
                      int dialogTemplate;
                  } managers[] = {{ID_COLORS, 1921},  {ID_LAYERS, 1922},    {ID_LINETYPES, 1924}, {ID_TSTYLES, 1927},
                                  {ID_PSTYLES, 1931}, {ID_DIMSTYLES, 2006}, {ID_MLSTYLES, 2015},  {ID_IMAGES, 1961},
                                  {ID_LAYOUTS, 1941}, {ID_BLOCKS, 1937},    {ID_XREFS, 1991},     {ID_DRWPROPS, 1945},
                                  {ID_SELOPTS, 1947}};
                  for (const auto& m : managers) {
                      // Cleared in each round, so a dialog that does mark the drawing is reported
                      // under its own identifier and does not spoil the rounds after it.
                      drPropPutBool(theApp.Drawing(), DR_PROP_DRW_MODIFIED, 0);
                      os::script::on(m.dialogTemplate).key(os::VK_ESCAPE);
                      EXPECT_TRUE(theApp.OnCommand(m.id));
                      // An answer is used up when its dialog appears. One left over would mean
                      // that the command returned true without opening the expected template.
                      EXPECT_TRUE(os::script::Unused().empty()) << m.id;
                      EXPECT_FALSE(drPropGetBool(theApp.Drawing(), DR_PROP_DRW_MODIFIED)) << m.id;
                  }
              }),
              0);
}

// Ctrl+O acts wherever the focus is inside the main window (the panes do
// not pass keys on), and only there.
TEST_F(DispatchTest, CtrlOFromAPaneOfTheMainWindowOpens) {
    WritePathSettings();
    EXPECT_EQ(Run([](os::HWND main) {
                  // The first child stands for any pane. The key message is built by hand and
                  // passed straight to the translator, so its target window and message kind can
                  // be varied one at a time.
                  const os::HWND pane = os::GetWindow(main, os::GW_CHILD);
                  ASSERT_NE(pane, nullptr);
                  const os::HWND outside = os::testing::CreateHostWindow(u"Outside", 0, 0, 100, 100);
                  os::Msg key{};
                  key.message = os::WM_KEYDOWN;
                  key.wParam = 'O';
                  key.hwnd = pane;
                  EXPECT_FALSE(TranslateMainWindowKey(key)) << "without Ctrl";
                  os::headless::KeyDown(os::VK_CONTROL);
                  // The message itself does not say whether Ctrl is held; that comes from the
                  // keyboard state. Pumping lets the key press take effect before the translator
                  // is called.
                  os::headless::PumpMessages();
                  // One answer is enough, since the drawing is unmodified and no save question
                  // comes before the open dialog.
                  os::script::on(os::kOpenFileTemplate).click(os::IDCANCEL);
                  EXPECT_TRUE(TranslateMainWindowKey(key));
                  EXPECT_TRUE(os::script::Unused().empty()) << "the open dialog was shown";
                  key.hwnd = outside;
                  EXPECT_FALSE(TranslateMainWindowKey(key)) << "a window outside the main window";
                  key.hwnd = pane;
                  // Ctrl is still held and the target is the pane again, so the message kind is
                  // the one thing that differs from the accepted case.
                  key.message = os::WM_KEYUP;
                  EXPECT_FALSE(TranslateMainWindowKey(key));
                  // Ctrl is released before the step ends, so the closing of the program does not
                  // run with the key still held.
                  os::headless::KeyUp(os::VK_CONTROL);
                  os::headless::PumpMessages();
                  os::DestroyWindow(outside);
              }),
              0);
}

TEST_F(DispatchTest, ATranslatedSaveQuestionWithOtherConversionsGivesWayToTheDefault) {
    WritePathSettings();
    EXPECT_EQ(Run([](os::HWND) {
                  // The replacement text asks for conversions beyond a single %s. Filling it with
                  // one name would leave the others without arguments, so the program must use its
                  // built-in question.
                  drStrSet(u"APP_SAVECHANGES", u"Save %s? %d %n");
                  drPropPutBool(theApp.Drawing(), DR_PROP_DRW_MODIFIED, 1);
                  // The expected text is built now and captured by value, because the box appears
                  // when the program closes, after this function has returned. An unsaved drawing
                  // appears under the text for "no name".
                  const std::u16string expected =
                      u"Save changes to the file?\n" + std::u16string(drStrGet(u"APP_NONAME"));
                  os::script::on(u"Ferrolux")
                      .run([expected](os::HWND box) {
                          EXPECT_EQ(os::GetDlgItemTextString(box, os::kMessageBoxText), expected);
                      })
                      .click(os::IDNO);
              }),
              0);
}

// A message box's title and its icon's pixels.
struct BoxLook {
    std::u16string title;
    std::vector<os::COLORREF> icon;
    bool operator==(const BoxLook&) const = default;
};

// Found by the test library when a comparison fails. It prints the number of pixels rather than
// their values, and narrows the title unit by unit, which suits plain ASCII titles.
void PrintTo(const BoxLook& look, std::ostream* out) {
    *out << std::string(look.title.begin(), look.title.end()) << " with " << look.icon.size() << " icon pixels";
}

// Has to run while the box is open. A box without an icon gives an empty pixel list.
BoxLook LookOf(os::HWND box) {
    BoxLook look{os::GetWindowTextString(box), {}};
    if (const os::HWND icon = os::GetDlgItem(box, os::kMessageBoxIcon)) {
        // Paints the icon at once if painting is still pending; otherwise the pixels read below
        // could be those from before it was drawn.
        os::UpdateWindow(icon);
        os::HDC dc = os::GetDC(icon);
        // Takes every second pixel in both directions of a 32 by 32 icon, 16 times 16 or 256
        // samples.
        for (int y = 0; y < 32; y += 2)
            for (int x = 0; x < 32; x += 2) look.icon.push_back(dc->GetPixel(x, y));
        os::ReleaseDC(icon, dc);
    }
    return look;
}

// The save question looks the same wherever it comes from: File > New (the
// engine's command), Ctrl+N (the program's own question) and the
// influence-area tool's Open DXF, each titled with the program's name and
// showing the question icon.
TEST_F(DispatchTest, TheSaveQuestionHasOneTitleAndIconWhereverItComesFrom) {
    WritePathSettings();
    const fs::path plan = root / "plan.dxf";
    // A drawing file with an empty entities section: enough to be a plan that can be chosen, with
    // nothing in it to draw.
    WriteText(plan, "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n");
    EXPECT_EQ(Run([&](os::HWND) {
                  BoxLook question;
                  // The reference is a box shown directly with the expected title and flags.
                  // Comparing with it avoids fixed pixel values, which would depend on how the
                  // layer draws its icons.
                  os::script::on(os::kMessageBoxTemplate)
                      .run([&](os::HWND box) { question = LookOf(box); })
                      .click(os::IDCANCEL);
                  os::MessageBox(nullptr, u"?", u"Ferrolux", os::MB_YESNOCANCEL | os::MB_ICONQUESTION);
                  // Without an icon in the reference, boxes that lack one would compare equal and
                  // the test would pass for the wrong reason.
                  ASSERT_FALSE(question.icon.empty());
                  std::vector<BoxLook> seen;
                  // Called before each of the three commands, since one answer serves one box and
                  // the flag must be set for the question to come. Cancel ends each command at its
                  // question.
                  const auto asked = [&] {
                      drPropPutBool(theApp.Drawing(), DR_PROP_DRW_MODIFIED, 1);
                      os::script::on(os::kMessageBoxTemplate)
                          .run([&](os::HWND box) { seen.push_back(LookOf(box)); })
                          .click(os::IDCANCEL);
                  };
                  asked();
                  theApp.OnCommand(ID_NEW);
                  asked();
                  theApp.NewDrawing();
                  asked();
                  // This route also has a file dialog, answered with the plan's path; the other
                  // two need no file.
                  os::script::on(os::kOpenFileTemplate).type(os::kFileNameEdit, plan.u16string()).click(os::IDOK);
                  theApp.ToolsPane().InflArea().RunToolbarCommand(kIaCmdOpenDxf);
                  // The vector comparison checks the number as well: a command that skipped its
                  // question would leave fewer than three looks.
                  EXPECT_EQ(seen, std::vector<BoxLook>(3, question));
                  // Clears the flag so that closing the program asks nothing, as no answer is
                  // prepared for it.
                  drPropPutBool(theApp.Drawing(), DR_PROP_DRW_MODIFIED, 0);
              }),
              0);
}

TEST_F(DispatchTest, ExitKeepsTheSavedRectangleWhenMaximisedAndOnlyEndsARunningCommandFirst) {
    WritePathSettings();
    // Written before the program starts, so these are the bounds it reads at start-up and must
    // still hold at the end.
    WriteText(SettingsFile(), "APPRECTLEF=40\nAPPRECTTOP=30\nAPPRECTRIG=1039\nAPPRECTBOT=729\n");
    bool stillOpen = false;
    // The work is split into two steps because the first exit ends the waiting command and nothing
    // more. The second step then runs in a window that is still open and sends the exit that
    // counts.
    EXPECT_EQ(RunSteps({[](os::HWND main) {
                            os::ShowWindow(main, os::SW_MAXIMIZE);
                            // A line command waits for its points; Exit comes meanwhile.
                            os::PostMessage(main, os::WM_COMMAND, 1010, 0);
                            // Both messages are posted, so they are handled in order: command 1010
                            // enters its own loop, and 105 is taken from the queue while that loop
                            // waits for points.
                            os::PostMessage(main, os::WM_COMMAND, 105, 0);
                        },
                        [&](os::HWND main) {
                            stillOpen = os::IsWindow(main);
                            // The cancelled command left the drawing modified.
                            os::script::on(u"Ferrolux").click(os::IDNO);
                            os::PostMessage(main, os::WM_COMMAND, 105, 0);
                        }}),
              0);
    EXPECT_TRUE(stillOpen);
    // The window was maximised when it closed, yet the saved rectangle is the normal one, so a
    // later return from the maximised state has a size to go back to.
    EXPECT_EQ(theApp.SavedRect(), (os::Rect{40, 30, 1039, 729}));
    // The maximised state is stored as a line of its own directly before the rectangle.
    EXPECT_NE(ReadText(SettingsFile()).find("MAXIMIZED=1\nAPPRECTLEF=40\n"), std::string::npos);
}

TEST_F(DispatchTest, LineWidthModesMarkTheirItemsAndThePixelScaleIsReadBounded) {
    WritePathSettings();
    EXPECT_EQ(Run([](os::HWND main) {
                  const os::HMENU menu = os::GetMenu(main);
                  // 32785 opens the scale dialog. Its item is available in mode 2, which 32783
                  // sets, and grey after 32781.
                  auto grayed = [&] { return (os::GetMenuState(menu, 32785, os::MF_BYCOMMAND) & os::MF_GRAYED) != 0; };
                  auto checked = [&](os::UINT id) {
                      return (os::GetMenuState(menu, id, os::MF_BYCOMMAND) & os::MF_CHECKED) != 0;
                  };
                  EXPECT_TRUE(grayed());
                  EXPECT_TRUE(theApp.OnCommand(32783));
                  EXPECT_EQ(drPropGetInt(theApp.Drawing(), DR_PROP_DRW_WIDTH_MODE), 2);
                  EXPECT_FALSE(grayed());
                  EXPECT_TRUE(checked(32783));
                  EXPECT_TRUE(theApp.OnCommand(32781));
                  // Switching back must undo both effects of the earlier choice: the scale item
                  // turns grey again and the mark moves from 32783 to 32781.
                  EXPECT_TRUE(grayed());
                  EXPECT_TRUE(checked(32781));
                  EXPECT_FALSE(checked(32783));
                  // A mode below the range is brought to 0 rather than stored as it is.
                  theApp.SetLineWidthMode(-1);
                  EXPECT_EQ(drPropGetInt(theApp.Drawing(), DR_PROP_DRW_WIDTH_MODE), 0);

                  // Kept to show that leaving the dialog with Cancel stores nothing.
                  const double scale = drPropGetFloat(theApp.Drawing(), DR_PROP_DRW_WIDTH_SCALE);
                  os::script::on(1901).click(os::IDCANCEL);
                  theApp.OnCommand(32785);
                  EXPECT_EQ(drPropGetFloat(theApp.Drawing(), DR_PROP_DRW_WIDTH_SCALE), scale);
                  // A text far longer than the buffer: its first 31 units count.
                  os::script::on(1901).type(102, u"2.25" + std::u16string(5000, u'0')).click(os::IDOK);
                  theApp.OnCommand(32785);
                  // The typed text has 5004 units. Its first 31 are 2.25 followed by 27 zeros,
                  // which still read as 2.25, so the cut changes nothing here while the length
                  // tests the buffer's limit.
                  EXPECT_DOUBLE_EQ(drPropGetFloat(theApp.Drawing(), DR_PROP_DRW_WIDTH_SCALE), 2.25);
                  // The answer is prepared only if the question will come, so none is left unused
                  // at the end.
                  if (drPropGetBool(theApp.Drawing(), DR_PROP_DRW_MODIFIED))
                      os::script::on(u"Ferrolux").click(os::IDNO);
              }),
              0);
}

// Global because the engine takes a plain function as its event procedure, which cannot capture a
// counter. The test sets it to 0 before use.
int g_rulerEvents = 0;
int32_t CountRulerEvent(DrHandle) {
    ++g_rulerEvents;
    return 0;
}

TEST_F(DispatchTest, TogglesPutTheirPropertyWithoutAnEchoAndMarkTheirItem) {
    WritePathSettings();
    EXPECT_EQ(Run([](os::HWND main) {
                  drEventSetProc(DR_EVENT_RULERS, &CountRulerEvent, 0, &theApp);
                  g_rulerEvents = 0;
                  EXPECT_TRUE(theApp.OnCommand(32771));
                  EXPECT_TRUE(drPropGetBool(theApp.CadWindow(), DR_PROP_WND_RULERS));
                  EXPECT_TRUE(theApp.RulersOn());
                  // The command puts the property with events off. An echo would call the program
                  // back about a change it made itself.
                  EXPECT_EQ(g_rulerEvents, 0);
                  EXPECT_TRUE(os::GetMenuState(os::GetMenu(main), 32771, os::MF_BYCOMMAND) & os::MF_CHECKED);
                  drPropPutBool(theApp.CadWindow(), DR_PROP_WND_RULERS, 0);  // a put with events on does come back
                  // Proves that the counter is connected, so the 0 above means a silent put and
                  // not a procedure that was never registered.
                  EXPECT_EQ(g_rulerEvents, 1);

                  // Taken before the panel is shown, as the measure for both the narrowed view and
                  // its return.
                  const Placed view = PlaceOf(main, theApp.CadViewWindow());
                  EXPECT_TRUE(theApp.OnCommand(32809));
                  EXPECT_TRUE(drPropGetBool(theApp.PropPanel(), DR_PROP_PANEL_SHOWN));
                  EXPECT_TRUE(os::GetMenuState(os::GetMenu(main), 32809, os::MF_BYCOMMAND) & os::MF_CHECKED);
                  // The panel docks at the right edge: the CAD view gives it its width.
                  const Placed narrowed = PlaceOf(main, theApp.CadViewWindow());
                  // The width is lost on the right: the left edge and the height stay as they
                  // were.
                  EXPECT_EQ(narrowed.width, view.width - theApp.PropPanelWidth());
                  EXPECT_EQ(narrowed.x, view.x);
                  EXPECT_EQ(narrowed.height, view.height);
                  EXPECT_TRUE(theApp.OnCommand(32809));
                  // Hiding the panel must give back the exact placement, so repeated toggling does
                  // not let the view shrink or drift.
                  EXPECT_EQ(PlaceOf(main, theApp.CadViewWindow()), view);
                  // The panel is shown once more, so the magnifier is switched on and off with the
                  // panel open.
                  EXPECT_TRUE(theApp.OnCommand(32809));
                  EXPECT_TRUE(theApp.OnCommand(33016));
                  EXPECT_TRUE(theApp.MagnifierOn());
                  EXPECT_TRUE(theApp.OnCommand(33016));
                  EXPECT_FALSE(theApp.MagnifierOn());
              }),
              0);
}

// Hatch with a circle selected opens the hatch dialog on the pattern file
// shipped beside the engine: no file is asked for first.
TEST_F(DispatchTest, HatchOpensOnTheShippedPatternFile) {
    WritePathSettings();
    // The answers run while the command's dialog is open, after the step.
    std::u16string file;
    // These results live outside the steps because the dialog's answer writes to them by reference
    // while the program runs, and they are checked after it has ended.
    int patterns = 0;
    os::script::on(1971)
        .run([&](os::HWND d) {
            // The dialog has to be read before Cancel closes it, so this runs ahead of the click.
            file = os::GetWindowTextString(os::GetDlgItem(d, 101));
            patterns = int(os::SendDlgItemMessage(d, 105, os::CB_GETCOUNT, 0, 0));
        })
        .click(os::IDCANCEL);
    // The circle is a change: the close asks whether to save it.
    os::script::on(u"Ferrolux").click(os::IDNO);
    EXPECT_EQ(RunSteps({[](os::HWND) {
                            DrHandle block = drPropGetHandle(theApp.CadWindow(), DR_PROP_WND_BLOCK);
                            DrHandle circle = drBlockAddCircle(block, 100, 100, 50, 0);
                            ASSERT_TRUE(circle);
                            // The command works on the selection, so the circle must be selected
                            // before 32960 is sent.
                            drBlockSelectEnt(block, circle, 1);
                            EXPECT_TRUE(theApp.OnCommand(32960));
                        },
                        [](os::HWND) {}}),
              0);
    // The file name is 11 units long. If the dialog never opened, the text would be empty and the
    // subtraction below would wrap around to a huge start position, making substr throw.
    ASSERT_GE(file.size(), 11u) << "the hatch dialog opened";
    // Only the end of the path is compared, since the folder depends on where the program is run.
    EXPECT_EQ(file.substr(file.size() - 11), u"hatches.pat") << "the shipped patterns";
    EXPECT_GT(patterns, 3) << "the solid entry and the file's patterns";
}

}  // namespace
}  // namespace shelltest
