// Menus, popup menus, accelerators and message boxes.

#include "core/model.h"
#include "core/surface.h"
#include "fixture.h"
#include "gdi/dc.h"
#include "gdi/gdi.h"
#include "ui/menu.h"
#include "ui/msgbox.h"

namespace os::testing {
namespace {

using Menus = UiTest;

// Checks menus, popup tracking, accelerators and message boxes by installing a scripted answer
// first and then making the modal call, or simulating the input, that uses it up. Window
// procedures report to a log on the test's stack through a static pointer that the test sets once
// the window exists. Simulated clicks and keys are followed by a message pump before the log is
// compared. Tests that provoke script failures swap in a handler that collects the texts, since
// the fixture's own handler would fail the test.
HWND MakeOwner(WNDPROC proc = DefWindowProc) {
  WNDCLASS wc;
  wc.lpfnWndProc = proc;
  wc.lpszClassName = u"MenuOwner";
  RegisterClass(&wc);
  return CreateWindow(u"MenuOwner", u"Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480, nullptr, nullptr, nullptr, nullptr);
}

TEST_F(Menus, TemplatesBuildMenusWhoseItemsCanBeReadCheckedGrayedAndRenamed) {
  // An entry is id, text, flags and children. The empty entry is the separator, and an entry with
  // children opens a popup.
  RegisterMenuTemplate(109, {{0, u"MI_FILE", 0, {{32818, u"MI_NEW"}, {}, {105, u"MI_EXIT"}}},
                             {0, u"MI_VIEW", 0, {{32771, u"MI_RULERS", MF_CHECKED}, {32790, u"MI_GRID", MF_GRAYED}}}});
  HMENU bar = LoadMenu(nullptr, 109);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(GetMenuItemCount(bar), 2);
  HMENU file = GetSubMenu(bar, 0);
  EXPECT_EQ(GetMenuItemCount(file), 3);
  EXPECT_EQ(GetMenuItemID(file, 1), 0u) << "a separator";
  EXPECT_EQ(GetMenuItemID(bar, 0), 0xFFFFFFFFu) << "a popup item";

  char16_t text[8];
  MENUITEMINFO info;
  info.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_STRING;
  info.dwTypeData = text;
  // The capacity includes the terminator, so 5 leaves room for four characters of "MI_EXIT".
  info.cch = 5;
  // True means by position: 2 is the third entry, after the separator.
  ASSERT_TRUE(GetMenuItemInfo(file, 2, true, &info));
  EXPECT_EQ(info.wID, 105u);
  EXPECT_EQ(std::u16string(text), u"MI_E") << "the text is cut to the capacity";

  MENUITEMINFO rename;
  rename.fMask = MIIM_STRING;
  rename.dwTypeData = const_cast<char16_t*>(u"E&xit");
  EXPECT_TRUE(SetMenuItemInfo(bar, 105, false, &rename)) << "by command, searching sub-menus";
  char16_t back[16];
  GetMenuString(file, 105, back, 16, MF_BYCOMMAND);
  EXPECT_EQ(std::u16string(back), u"E&xit");

  // CheckMenuItem and EnableMenuItem return the state before the change, or -1 for an unknown id,
  // so these lines check the old state and the next ones the new.
  EXPECT_EQ(CheckMenuItem(bar, 32771, MF_UNCHECKED), MF_CHECKED);
  EXPECT_EQ(GetMenuState(bar, 32771, MF_BYCOMMAND) & MF_CHECKED, 0u);
  EXPECT_EQ(EnableMenuItem(bar, 32790, MF_ENABLED), static_cast<BOOL>(MFS_GRAYED));
  EXPECT_EQ(EnableMenuItem(bar, 4242, MF_ENABLED), -1);

  HWND owner = MakeOwner();
  EXPECT_TRUE(SetMenu(owner, bar));
  EXPECT_EQ(GetMenu(owner), bar);
  // Destroyed while still attached, to check that the window forgets the handle as well.
  EXPECT_TRUE(DestroyMenu(bar));
  EXPECT_FALSE(IsMenu(file)) << "sub-menus go with their menu";
  EXPECT_EQ(GetMenu(owner), nullptr);
}

TEST_F(Menus, PopupMenusReturnTheScriptedChoiceAndRefuseGrayedItems) {
  HWND owner = MakeOwner();
  HMENU popup = CreatePopupMenu();
  AppendMenu(popup, MF_STRING, 2, u"Set current");
  AppendMenu(popup, MF_STRING | MF_GRAYED, 3, u"New");
  AppendMenu(popup, MF_SEPARATOR, 0, nullptr);
  AppendMenu(popup, MF_STRING | MF_CHECKED, 4, u"Delete");

  // The answer is a command id, not a position: id 4 sits at position 3.
  script::ChooseFromNextMenu(4);
  EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, 10, 10, 0, owner, nullptr), 4);
  script::ChooseFromNextMenu(0);
  EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, 10, 10, 0, owner, nullptr), 0) << "dismissed";

  std::vector<std::string> seen;
  script::SetFailureHandler([&seen](const std::string& what) { seen.push_back(what); });
  // Two failures are expected: the first call uses up the answer 3 and finds that item grayed, the
  // second finds no answer at all. Both return 0 just as a dismissal does, so only the count of
  // failures tells them apart.
  script::ChooseFromNextMenu(3);
  EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, 10, 10, 0, owner, nullptr), 0);
  EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, 10, 10, 0, owner, nullptr), 0) << "no answer";
  EXPECT_EQ(seen.size(), 2u);
  DestroyMenu(popup);
}

// What a window with a menu bar is told: commands, the menu messages and sizes.
struct BarLog {
  // The second value depends on the message: wParam for WM_COMMAND, the packed client size for
  // WM_SIZE, and 0 for the two menu messages.
  std::vector<std::pair<UINT, WPARAM>> messages;
};
BarLog*& CurrentBarLog() {
  static BarLog* log = nullptr;
  return log;
}

LRESULT BarWindowProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  // With no log set, messages pass straight through, so those sent while the window is created are
  // not recorded.
  if (BarLog* log = CurrentBarLog()) {
    if (m == WM_COMMAND || m == WM_SIZE) log->messages.emplace_back(m, m == WM_SIZE ? static_cast<WPARAM>(l) : w);
    if (m == WM_INITMENU || m == WM_INITMENUPOPUP) log->messages.emplace_back(m, 0);
  }
  return DefWindowProc(h, m, w, l);
}

TEST_F(Menus, TheMenuBarTakesItsStripAboveTheClientAreaAndOpensItsPopupsForClicksAndAltKeys) {
  RegisterMenuTemplate(109, {{0, u"&File", 0, {{101, u"&New"}, {102, u"E&xit"}}},
                             {0, u"&View", 0, {{201, u"&Rulers", MF_CHECKED}}},
                             {301, u"&Help"},
                             {302, u"&Off", MF_GRAYED}});
  HMENU bar = LoadMenu(nullptr, 109);
  HWND main = MakeOwner(BarWindowProc);
  BarLog log;
  // Set after the window exists, so the one WM_SIZE expected below is the one SetMenu causes.
  CurrentBarLog() = &log;
  ASSERT_TRUE(SetMenu(main, bar));
  Rect client;
  GetClientRect(main, &client);
  // The headless window has no frame, so the client area is the full 640 by 480 less the 20 rows
  // of the bar: 480 - 20 = 460.
  EXPECT_EQ(client, (Rect{0, 0, 640, 460}));
  EXPECT_EQ(log.messages, (std::vector<std::pair<UINT, WPARAM>>{{WM_SIZE, MAKELPARAM(640, 460)}}));
  Point origin{0, 0};
  ClientToScreen(main, &origin);
  EXPECT_EQ(origin.y, 20) << "the bar is 20 pixels high";
  // The hit test takes screen coordinates; with the window at the origin, y 10 lies in the strip
  // of rows 0 to 19.
  EXPECT_EQ(SendMessage(main, WM_NCHITTEST, 0, MAKELPARAM(5, 10)), HTMENU);

  // The bar is drawn: dark text pixels on the menu colour in the first item.
  const std::shared_ptr<Surface> pixels = detail::Find(main)->menuBarPixels;
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(pixels->Height(), 20);
  int dark = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20 && x < pixels->Width(); ++x) dark += (pixels->Get(x, y) & 0xFF) < 0x80;
  // A low count is enough to show that text was drawn without tying the test to exact glyph
  // shapes.
  EXPECT_GT(dark, 5);

  // Clicking "File" (at x 10, above the client area) opens its popup.
  log.messages.clear();
  // The answer has to be waiting before the click, because the popup asks for it while the click
  // is being handled.
  script::ChooseFromNextMenu(101);
  // Click takes client coordinates, so y -10 is 10 pixels above the client area, the middle of the
  // bar.
  headless::Click(main, 10, -10);
  headless::PumpMessages();
  EXPECT_EQ(log.messages, (std::vector<std::pair<UINT, WPARAM>>{{WM_INITMENU, 0}, {WM_INITMENUPOPUP, 0}, {WM_COMMAND, MAKEWPARAM(101, 0)}}));

  // Alt+V opens "View"; a plain bar item is a command of its own; a grayed one does nothing.
  log.messages.clear();
  // One answer serves all three key strokes: only "View" opens a popup. Had "Help" or "Off" opened
  // one, it would have found no answer and failed the test.
  script::ChooseFromNextMenu(201);
  headless::KeyDown(VK_MENU);
  headless::KeyPress('V');
  headless::KeyUp(VK_MENU);
  headless::KeyDown(VK_MENU);
  headless::KeyPress('H');
  headless::KeyUp(VK_MENU);
  headless::KeyDown(VK_MENU);
  headless::KeyPress('O');
  headless::KeyUp(VK_MENU);
  headless::PumpMessages();
  // Alt+V gives all three messages, Alt+H gives WM_INITMENU and its command without a popup
  // message, and Alt+O adds nothing.
  EXPECT_EQ(log.messages, (std::vector<std::pair<UINT, WPARAM>>{{WM_INITMENU, 0}, {WM_INITMENUPOPUP, 0}, {WM_COMMAND, MAKEWPARAM(201, 0)},
                                                               {WM_INITMENU, 0}, {WM_COMMAND, MAKEWPARAM(301, 0)}}));

  // The script driver picks a command from the bar by its id, through the same click.
  log.messages.clear();
  EXPECT_TRUE(script::ChooseFromMenuBar(main, 102));
  headless::PumpMessages();
  EXPECT_EQ(log.messages, (std::vector<std::pair<UINT, WPARAM>>{{WM_INITMENU, 0}, {WM_INITMENUPOPUP, 0}, {WM_COMMAND, MAKEWPARAM(102, 0)}}));
  std::vector<std::string> seen;
  // Picking an id that is not in the bar is meant to fail, so the failure is collected here.
  script::SetFailureHandler([&seen](const std::string& what) { seen.push_back(what); });
  EXPECT_FALSE(script::ChooseFromMenuBar(main, 999));
  EXPECT_EQ(seen.size(), 1u);

  log.messages.clear();
  // Detaching does not destroy the menu, so the test still has to call DestroyMenu itself.
  SetMenu(main, nullptr);
  GetClientRect(main, &client);
  EXPECT_EQ(client, (Rect{0, 0, 640, 480})) << "without a bar the client area takes the strip back";
  EXPECT_EQ(detail::Find(main)->menuBarPixels, nullptr);
  // The window lives on until TearDown, and its later messages must not reach a log that has gone
  // out of scope.
  CurrentBarLog() = nullptr;
  DestroyMenu(bar);
}

// WM_NULL serves as a private channel: its lParam is the address of the vector to fill, and 0
// disconnects it. The test must send it before any command it wants recorded.
LRESULT CommandRecorder(HWND h, UINT m, WPARAM w, LPARAM l) {
  static std::vector<WPARAM>* log = nullptr;
  if (m == WM_NULL) log = reinterpret_cast<std::vector<WPARAM>*>(l);
  if (m == WM_COMMAND && log) log->push_back(w);
  return DefWindowProc(h, m, w, l);
}

TEST_F(Menus, ABarWithoutPrefixesOpensByFirstLettersAndF10OpensItsFirstItem) {
  RegisterMenuTemplate(
      111,
      {{0, u"File", 0, {{101, u"New"}}}, {0, u"Format", 0, {{151, u"Colors"}}}, {0, u"View", 0, {{201, u"Rulers"}}}});
  HMENU bar = LoadMenu(nullptr, 111);
  HWND main = MakeOwner(CommandRecorder);
  std::vector<WPARAM> commands;
  SendMessage(main, WM_NULL, 0, reinterpret_cast<LPARAM>(&commands));
  ASSERT_TRUE(SetMenu(main, bar));
  std::vector<std::string> failures;
  // An answer that names an item the opened popup lacks is a script failure, so an empty list
  // shows that the right popup opened each time.
  script::SetFailureHandler([&failures](const std::string& what) { failures.push_back(what); });
  const auto alt = [](UINT vk) {
    headless::KeyDown(VK_MENU);
    headless::KeyPress(vk);
    headless::KeyUp(VK_MENU);
  };
  // Each answer names an item of the popup that must open.
  script::ChooseFromNextMenu(201);
  alt('V');
  // Both File and Format begin with F, but only File holds 101. If Format opened, the answer would
  // not match.
  script::ChooseFromNextMenu(101);
  alt('F');  // the first of File and Format
  script::ChooseFromNextMenu(101);
  headless::KeyPress(VK_F10);
  headless::PumpMessages();
  // The message is evaluated only when the expectation fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(failures.empty()) << failures.front();
  EXPECT_EQ(commands, (std::vector<WPARAM>{MAKEWPARAM(201, 0), MAKEWPARAM(101, 0), MAKEWPARAM(101, 0)}));
  SendMessage(main, WM_NULL, 0, 0);
  DestroyMenu(bar);
}

TEST_F(Menus, PopupWithoutReturnCmdPostsTheCommandAndAcceleratorsSendIt) {
  std::vector<WPARAM> commands;
  HWND owner = MakeOwner(CommandRecorder);
  SendMessage(owner, WM_NULL, 0, reinterpret_cast<LPARAM>(&commands));
  HMENU popup = CreatePopupMenu();
  AppendMenu(popup, MF_STRING, 2, u"Set current");
  script::ChooseFromNextMenu(2);
  // Without TPM_RETURNCMD the result only says that the call worked. The id travels in a posted
  // WM_COMMAND, which arrives with the pump.
  EXPECT_TRUE(TrackPopupMenu(popup, 0, 0, 0, 0, owner, nullptr));
  headless::PumpMessages();
  EXPECT_EQ(commands, (std::vector<WPARAM>{MAKEWPARAM(2, 0)}));

  RegisterAcceleratorTemplate(109, {{FVIRTKEY | FCONTROL, 'N', 32818}, {FVIRTKEY, VK_DELETE, 32861}});
  HACCEL table = LoadAccelerators(nullptr, 109);
  ASSERT_NE(table, nullptr);
  // Keys go to the focused window, so the owner needs the focus before they are pressed.
  SetFocus(owner);
  headless::KeyDown(VK_CONTROL);
  headless::KeyPress('N');
  headless::KeyUp(VK_CONTROL);
  headless::KeyPress('N');
  headless::KeyPress(VK_DELETE);
  // The loop is written out because TranslateAccelerator must see each message before it is
  // dispatched. Ctrl+N becomes 32818, the plain N goes on to DispatchMessage, and Delete becomes
  // 32861.
  Msg msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
    if (!TranslateAccelerator(owner, table, &msg)) DispatchMessage(&msg);
  // The high word tells the source: 0 for a menu choice, 1 for an accelerator.
  EXPECT_EQ(commands, (std::vector<WPARAM>{MAKEWPARAM(2, 0), MAKEWPARAM(32818, 1), MAKEWPARAM(32861, 1)}))
      << "plain N is no accelerator";
  EXPECT_TRUE(DestroyAcceleratorTable(table));
  DestroyMenu(popup);
}

using MessageBoxes = UiTest;

TEST_F(MessageBoxes, TheAnswerPressesAButtonAndTheBoxShowsTextAndButtons) {
  // Steps run in the order they are chained, so the checks see the box before the click closes it.
  script::on(u"Ferrolux").run([](HWND box) {
    EXPECT_EQ(GetDlgItemTextString(box, kMessageBoxText), u"Delete the layer?");
    EXPECT_NE(GetDlgItem(box, IDYES), nullptr);
    EXPECT_NE(GetDlgItem(box, IDNO), nullptr);
    EXPECT_EQ(GetDlgItem(box, IDCANCEL), nullptr);
    EXPECT_EQ(GetFocus(), GetDlgItem(box, IDNO)) << "MB_DEFBUTTON2 focuses the second button";
  }).click(IDYES);
  EXPECT_EQ(MessageBox(nullptr, u"Delete the layer?", u"Ferrolux", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2), IDYES);
}

// Each icon kind shows its picture: the shape's colour and its sign's at
// known places, the face colour around the shape.
TEST_F(MessageBoxes, TheIconShowsItsPicture) {
  constexpr COLORREF kWhite = RGB(255, 255, 255), kRed = RGB(204, 41, 31), kBlue = RGB(31, 107, 199),
                     kYellow = RGB(250, 204, 26), kBlack = RGB(20, 20, 20);
  // Both points are offsets inside the 32 by 32 picture, not positions in the control.
  struct Case {
    UINT type;
    Point sign;
    COLORREF signColour;
    Point shape;
    COLORREF shapeColour;
  };
  const Case cases[] = {
      {MB_ICONERROR, {16, 16}, kWhite, {16, 4}, kRed},
      {MB_ICONQUESTION, {16, 24}, kWhite, {8, 22}, kBlue},
      {MB_ICONWARNING, {16, 24}, kBlack, {20, 24}, kYellow},
      {MB_ICONINFORMATION, {16, 20}, kWhite, {8, 16}, kBlue},
  };
  for (const Case& c : cases) {
    script::on(kMessageBoxTemplate)
        .run([&c](HWND box) {
          const HWND icon = GetDlgItem(box, kMessageBoxIcon);
          ASSERT_NE(icon, nullptr);
          EXPECT_EQ(GetWindowTextString(icon), u"");
          // Paints now, because the pixels are read straight afterwards.
          UpdateWindow(icon);
          Rect r;
          GetClientRect(icon, &r);
          // The picture is centred in the control. In one 40 pixels wide x0 is 4, and a sign at x
          // 16 is read at 20.
          const int x0 = (r.Width() - 32) / 2, y0 = (r.Height() - 32) / 2;
          HDC dc = GetDC(icon);
          EXPECT_EQ(dc->GetPixel(x0 + c.sign.x, y0 + c.sign.y), c.signColour) << c.type;
          EXPECT_EQ(dc->GetPixel(x0 + c.shape.x, y0 + c.shape.y), c.shapeColour) << c.type;
          // The corner of the picture lies outside all four shapes.
          EXPECT_EQ(dc->GetPixel(x0, y0), GetSysColor(COLOR_BTNFACE)) << c.type;
          ReleaseDC(icon, dc);
        })
        .click(IDOK);
    EXPECT_EQ(MessageBox(nullptr, u"text", u"caption", MB_OK | c.type), IDOK);
  }
  script::on(kMessageBoxTemplate)
      .run([](HWND box) { EXPECT_EQ(GetDlgItem(box, kMessageBoxIcon), nullptr); })
      .click(IDOK);
  EXPECT_EQ(MessageBox(nullptr, u"text", u"caption", MB_OK), IDOK);
}

TEST_F(MessageBoxes, EnterEscapeAndTheCloseBoxFollowTheButtons) {
  struct Case {
    UINT type;
    UINT key;
    int expected;
  };
  // Escape gives Cancel where there is such a button, No in a yes/no box and OK in a box with OK
  // alone. Enter presses the default button, which MB_DEFBUTTON3 moves to Cancel.
  const Case cases[] = {
      {MB_OK, VK_ESCAPE, IDOK},           {MB_OKCANCEL, VK_ESCAPE, IDCANCEL},
      {MB_YESNOCANCEL, VK_RETURN, IDYES}, {MB_YESNOCANCEL | MB_DEFBUTTON3, VK_RETURN, IDCANCEL},
      {MB_YESNO, VK_ESCAPE, IDNO},        {MB_YESNOCANCEL, VK_ESCAPE, IDCANCEL},
  };
  for (const Case& c : cases) {
    script::on(kMessageBoxTemplate).key(c.key);
    EXPECT_EQ(MessageBox(nullptr, u"text", u"caption", c.type), c.expected) << c.type;
  }
  // A yes/no box closed by its close box says No; a retry/cancel box Cancel.
  script::on(u"Question").close();
  // Yes is the default button here, so getting No shows that closing does not simply press the
  // default.
  EXPECT_EQ(MessageBox(nullptr, u"text", u"Question", MB_YESNO | MB_DEFBUTTON1), IDNO);
  script::on(u"Question").close();
  EXPECT_EQ(MessageBox(nullptr, u"text", u"Question", MB_RETRYCANCEL), IDCANCEL);
}

TEST_F(MessageBoxes, AnUnansweredBoxFailsAndGivesZero) {
  std::vector<std::string> seen;
  script::SetFailureHandler([&seen](const std::string& what) { seen.push_back(what); });
  // No button has the id 0, so a caller can tell an unanswered box from any choice.
  EXPECT_EQ(MessageBox(nullptr, u"File not found", u"Ferrolux", MB_OK | MB_ICONERROR), 0);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_NE(seen[0].find("message box"), std::string::npos);
}

// Where answers are not required (a host without a display), nobody answers:
// a box gives the answer that goes no further and is told to the listener; a
// popup menu closes with nothing chosen; an installed answer still counts.
TEST_F(MessageBoxes, BoxesAndMenusNobodyAnswersAreDeclined) {
  // Static so that the listener, which captures nothing, can reach it, and cleared because a
  // static keeps its contents if the test runs again.
  static std::vector<std::u16string> told;
  told.clear();
  script::SetUnattendedMessageListener([](const char16_t* caption, const char16_t* text) {
    told.push_back(std::u16string(caption) + u"|" + text);
  });
  script::RequireAnswers(false);
  const std::pair<UINT, int> cases[] = {
      {MB_OK | MB_ICONERROR, IDOK}, {MB_OKCANCEL, IDCANCEL},     {MB_YESNOCANCEL, IDCANCEL},
      {MB_YESNO, IDNO},             {MB_RETRYCANCEL, IDCANCEL}, {MB_ABORTRETRYIGNORE, IDABORT},
  };
  for (const auto& [type, expected] : cases)
    EXPECT_EQ(MessageBox(nullptr, u"File not found", u"Ferrolux", type), expected) << type;
  EXPECT_EQ(told.size(), std::size(cases));
  EXPECT_EQ(told[0], u"Ferrolux|File not found");
  script::on(u"Ferrolux").click(IDYES);
  // The scripted Yes wins over the No that an unattended yes/no box would give, and the listener
  // is not told, so its count stays at six.
  EXPECT_EQ(MessageBox(nullptr, u"Replace?", u"Ferrolux", MB_YESNO), IDYES);
  EXPECT_EQ(told.size(), std::size(cases));

  HWND owner = MakeOwner();
  HMENU popup = CreatePopupMenu();
  AppendMenu(popup, MF_STRING, 2, u"Set current");
  // The fixture's failure handler is still installed, so this also shows that an unanswered menu
  // is no script failure in this mode.
  EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, 10, 10, 0, owner, nullptr), 0);
  DestroyMenu(popup);
  // The setting is changed back so that later tests again fail on unanswered boxes.
  script::RequireAnswers(true);
  script::SetUnattendedMessageListener(nullptr);
}

}  // namespace
}  // namespace os::testing
