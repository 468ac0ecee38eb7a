// The test dialog under the Qt back-end (offscreen platform): real widgets
// mirror the controls, and a click on the OK widget ends the dialog.

#include <filesystem>
#include <fstream>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QMenu>
#include <QSlider>
#include <QTabBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QTest>
#include <QTimer>

#include "fixture.h"
#include "ui/commdlg.h"
#include "ui/msgbox.h"
#include "ui/menu.h"
#include "ui/qt/native.h"

namespace os::testing {
namespace {

// Drives the layer on its Qt back-end and checks that a control and its widget agree in both
// directions. A test changes a control by messages and reads the widget got from ui::NativeWidget,
// or acts on the widget with QTest and reads back the control's state and the notifications its
// parent recorded. Dialog tests do this inside scripted steps while the modal call is running;
// menu tests use timers that fire inside the popup's loop; tests of plain windows pump both queues
// with PumpBoth. Unlike the headless fixture, this TearDown drops unused answers without reporting
// them.
class QtDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here leaves SetUp and keeps the test body from running, though TearDown
    // still runs.
    ASSERT_TRUE(Initialize(BackendKind::Qt));
    script::Reset();
    script::SetFailureHandler([](const std::string& what) { ADD_FAILURE() << "script: " << what; });
    RegisterTestDialog();
  }
  void TearDown() override {
    script::Reset();
    script::SetFailureHandler(nullptr);
    Shutdown();
  }
};

// Where the picture of the dialog goes for people to look at: the build
// folder of the tests, never the source tree.
QString ScreenshotPath() { return QDir(QStringLiteral(FERRO_UI_SCREENSHOT_DIR)).filePath("ui-test-dialog.png"); }

TEST_F(QtDialogs, WidgetsMirrorTheControlsAndClickingTheOkWidgetEndsWithOne) {
  // Shows that the step below reached its end: an ASSERT inside a lambda leaves only the lambda,
  // and unused answers are not reported by this fixture.
  bool clicked = false;
  // The typing and the check are chained ahead of the run step, so the widgets can be compared
  // with the values they put into the controls.
  script::on(kTestDialog)
      .type(kName, u"Beam 1")
      .check(kSnap)
      .run([&clicked](HWND dlg) {
        auto* name = qobject_cast<QLineEdit*>(ui::NativeWidget(GetDlgItem(dlg, kName)));
        auto* snap = qobject_cast<QCheckBox*>(ui::NativeWidget(GetDlgItem(dlg, kSnap)));
        auto* colour = qobject_cast<QComboBox*>(ui::NativeWidget(GetDlgItem(dlg, kColour)));
        auto* ok = qobject_cast<QPushButton*>(ui::NativeWidget(GetDlgItem(dlg, IDOK)));
        ASSERT_TRUE(name && snap && colour && ok);
        EXPECT_EQ(name->text(), QStringLiteral("Beam 1"));
        EXPECT_TRUE(snap->isChecked());
        EXPECT_EQ(colour->count(), 3);
        EXPECT_EQ(colour->currentText(), QStringLiteral("Red"));
        // The default state comes from BS_DEFPUSHBUTTON in the template.
        EXPECT_TRUE(ok->isDefault());

        QWidget* host = ui::HostWidget(dlg);
        ASSERT_NE(host, nullptr);
        EXPECT_TRUE(host->isVisible());
        const QPixmap shot = host->grab();
        EXPECT_FALSE(shot.isNull());
        EXPECT_TRUE(shot.save(ScreenshotPath()));

        // The click comes last because it ends the dialog; no widget pointer is used after it.
        QTest::mouseClick(ok, Qt::LeftButton);
        clicked = true;
      });
  TestDialogRun run;
  EXPECT_EQ(RunTestDialog(run), IDOK);
  EXPECT_TRUE(clicked);
  EXPECT_EQ(run.name, u"Beam 1");
  EXPECT_TRUE(run.snap);
}

// Dialog boxes and message boxes are dialogs to the desktop, owned or not:
// no minimise or maximise button.
TEST_F(QtDialogs, DialogAndMessageBoxesHaveNoMinimiseOrMaximiseButton) {
  // Runs as a scripted step while the box is open, since the host widget belongs to the open
  // window. One lambda serves the dialog and both message boxes.
  auto dialogKind = [](HWND window) {
    const QWidget* host = ui::HostWidget(window);
    ASSERT_NE(host, nullptr);
    const Qt::WindowFlags flags = host->windowFlags();
    // The mask is needed because Qt's window types share bits: Qt::Dialog contains the Qt::Window
    // bit, so testing single bits would not tell the types apart.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    // No sizing border: a fixed size, so the window manager offers no maximising.
    EXPECT_EQ(host->minimumSize(), host->maximumSize());
  };
  script::on(kTestDialog).run(dialogKind).click(IDCANCEL);
  TestDialogRun run;
  EXPECT_EQ(RunTestDialog(run), IDCANCEL);
  for (const char16_t* caption : {u"Unowned", u"Owned"}) {
    WNDCLASSEX wc;
    wc.lpfnWndProc = &DefWindowProc;
    wc.lpszClassName = u"BoxOwner";
    RegisterClassEx(&wc);
    // The first letter of the caption picks the case: "Owned" creates an owner window, "Unowned"
    // passes null.
    const HWND owner = caption[0] == u'O' ? CreateWindowEx(0, u"BoxOwner", u"Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                                           10, 10, 300, 200, nullptr, nullptr, nullptr, nullptr)
                                          : nullptr;
    script::on(caption).run(dialogKind).click(IDOK);
    MessageBox(owner, u"Saved.", caption, MB_OK);
    if (owner) DestroyWindow(owner);
  }
}

TEST_F(QtDialogs, TypingIntoTheNativeEditReplacesTheSelectionTheProgramSetAndSendsEnChange) {
  script::on(kTestDialog).run([](HWND dlg) {
    auto* name = qobject_cast<QLineEdit*>(ui::NativeWidget(GetDlgItem(dlg, kName)));
    ASSERT_NE(name, nullptr);
    // The dialog starts with "start", and 1 to 3 selects "ta". The x replaces the selection and
    // the y is inserted after it, which gives "s", "xy", "rt".
    SendDlgItemMessage(dlg, kName, EM_SETSEL, 1, 3);
    QTest::keyClicks(name, QStringLiteral("xy"));
    EXPECT_EQ(name->text(), QStringLiteral("sxyrt"));
  }).run([](HWND dlg) {
    auto* cancel = qobject_cast<QPushButton*>(ui::NativeWidget(GetDlgItem(dlg, IDCANCEL)));
    ASSERT_NE(cancel, nullptr);
    QTest::mouseClick(cancel, Qt::LeftButton);
  });
  TestDialogRun run;
  EXPECT_EQ(RunTestDialog(run), IDCANCEL);
  int changes = 0;
  // The comparison adds 0 or 1. Changes made while WM_INITDIALOG filled the edit are not in the
  // log, so only the typing counts.
  for (const Notification& n : run.log) changes += n.id == kName && n.code == EN_CHANGE;
  EXPECT_EQ(changes, 2) << "one EN_CHANGE per typed character";
}

TEST_F(QtDialogs, APopupMenuRunsInTheLayersLoopAndReturnsTheActionTheUserTriggered) {
  WNDCLASS wc;
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = u"QtOwner";
  RegisterClass(&wc);
  HWND owner = CreateWindow(u"QtOwner", u"Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
  HMENU popup = CreatePopupMenu();
  AppendMenu(popup, MF_STRING, 2, u"Set current");
  AppendMenu(popup, MF_STRING | MF_GRAYED, 3, u"New");
  AppendMenu(popup, MF_STRING, 4, u"Delete");
  bool timerRan = false;
  // Started before TrackPopupMenu, which does not return until the popup closes. The timer
  // therefore fires inside that call, which shows that Qt events go on being served there.
  QTimer::singleShot(50, [&timerRan] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 3);
    EXPECT_FALSE(menu->actions()[1]->isEnabled());
    timerRan = true;
    // The action is triggered before the menu is hidden, so the choice is already made when the
    // popup closes.
    menu->actions()[2]->trigger();
    menu->hide();
  });
  // The result is the command id of the third entry, 4, not its index 2.
  EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD | TPM_NONOTIFY, 20, 20, 0, owner, nullptr), 4);
  EXPECT_TRUE(timerRan);
  DestroyMenu(popup);
}

// WM_NULL hands over the vector to fill through lParam. Until then commands go to DefWindowProc
// unrecorded.
LRESULT RecordCommands(HWND h, UINT m, WPARAM w, LPARAM l) {
  static std::vector<WPARAM>* log = nullptr;
  if (m == WM_NULL) log = reinterpret_cast<std::vector<WPARAM>*>(l);
  if (m == WM_COMMAND && log) log->push_back(w);
  return DefWindowProc(h, m, w, l);
}

TEST_F(QtDialogs, TheMenuBarIsShownAboveTheClientAreaAClickOpensItsPopupAndTheKeysAndPointerMoveOn) {
  WNDCLASS wc;
  wc.lpfnWndProc = RecordCommands;
  wc.lpszClassName = u"QtBarOwner";
  RegisterClass(&wc);
  HWND main = CreateWindow(u"QtBarOwner", u"Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 300, 200, nullptr, nullptr, nullptr, nullptr);
  std::vector<WPARAM> commands;
  SendMessage(main, WM_NULL, 0, reinterpret_cast<LPARAM>(&commands));
  RegisterMenuTemplate(110, {{0, u"&File", 0, {{101, u"&New"}, {102, u"E&xit"}}},
                             {0, u"&Edit", 0, {{151, u"&Undo"}}},
                             {0, u"&View", 0, {{201, u"&Rulers"}}}});
  HMENU bar = LoadMenu(nullptr, 110);
  ASSERT_TRUE(SetMenu(main, bar));
  QWidget* host = ui::HostWidget(main);
  ASSERT_NE(host, nullptr);
  // Gives Qt its turn to apply the new bar before the picture is taken.
  QApplication::processEvents();
  const QImage shot = host->grab().toImage();
  // Counts dark pixels in the first 30 columns of the strip, where the text of "File" begins.
  int dark = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 30; ++x) dark += qGray(shot.pixel(x, y)) < 0x80;
  EXPECT_GT(dark, 5) << "the bar's text is drawn in the strip above the client area";

  // While a popup is open the bar goes on working: Right opens the next
  // item's popup, Left from the first goes round to the last, the pointer
  // over another item opens that one's; the choice made there is the command.
  std::vector<QString> shown;
  // Notes which popup is open by the text of its first entry: "&New" stands for File, "&Undo" for
  // Edit and "&Rulers" for View. An empty string is noted when no popup is open, so a step that
  // went wrong shows in the final comparison.
  const auto open = [&shown] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    shown.push_back(menu ? menu->actions().value(0)->text() : QString());
    return menu;
  };
  // Host coordinates include the bar, so (10, 10) lies on "File" itself. The point is kept in
  // screen coordinates because the popup that later receives the move is a window of its own.
  const QPoint file = host->mapToGlobal(QPoint(10, 10));
  // Each timer is started by the step before it, so the 50 milliseconds for the next popup to open
  // count from the key that asked for it. The whole chain is set up before the click, as the
  // popups run in a loop of their own. The lambdas capture by reference, so the locals they use
  // must outlive the last step.
  QTimer::singleShot(50, [&] {
    if (QMenu* menu = open()) QTest::keyClick(menu, Qt::Key_Right);
    QTimer::singleShot(50, [&] {
      if (QMenu* menu = open()) QTest::keyClick(menu, Qt::Key_Left);
      QTimer::singleShot(50, [&] {
        if (QMenu* menu = open()) QTest::keyClick(menu, Qt::Key_Left);
        QTimer::singleShot(50, [&] {
          if (QMenu* menu = open()) {
            // The event is built by hand and sent to the popup, because an open popup receives the
            // pointer's moves even outside its own area. The local position is mapped from the
            // screen point over "File".
            QMouseEvent move(QEvent::MouseMove, menu->mapFromGlobal(QPointF(file)), QPointF(file), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(menu, &move);
          }
          QTimer::singleShot(50, [&] {
            QMenu* menu = open();
            ASSERT_NE(menu, nullptr);
            ASSERT_EQ(menu->actions().size(), 2);
            menu->actions()[1]->trigger();
            menu->hide();
          });
        });
      });
    });
  });
  // Starts the sequence; the timers above do the rest.
  QTest::mouseClick(host, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
  Msg msg;
  // The round limit ends the test with a failed comparison, not a hang, if no command ever
  // arrives.
  for (int i = 0; i < 200 && commands.empty(); ++i)
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  // The second entry of File is 102, so the command comes from the popup reached last, not from
  // the one the click opened.
  EXPECT_EQ(commands, (std::vector<WPARAM>{MAKEWPARAM(102, 0)}));
  // File opens first, Right leads to Edit, Left back to File, Left again wraps round to View, and
  // the pointer returns to File.
  EXPECT_EQ(shown, (std::vector<QString>{"&New", "&Undo", "&New", "&Rulers", "&New"}));
  DestroyMenu(bar);
}

// What the parent of the native controls is told.
std::vector<std::pair<UINT, UINT>>*& ParentLog() {
  static std::vector<std::pair<UINT, UINT>>* log = nullptr;
  return log;
}

LRESULT RecordNotifications(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (auto* log = ParentLog()) {
    // A WM_NOTIFY is kept by its notification code, a scroll message by the request in the low
    // word of wParam; the sender is not recorded.
    if (m == WM_NOTIFY) log->emplace_back(m, reinterpret_cast<const NMHDR*>(l)->code);
    if (m == WM_HSCROLL || m == WM_VSCROLL) log->emplace_back(m, LOWORD(w));
  }
  return DefWindowProc(h, m, w, l);
}

// Lets Qt deliver the user's actions and the layer dispatch what they posted.
void PumpBoth() {
  Msg msg;
  // Several rounds, because a Qt event can post a message to the layer and handling that message
  // can queue new work for Qt.
  for (int i = 0; i < 10; ++i) {
    QApplication::processEvents();
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
}

// Tells whether a pair was seen, not how often or in what order, so extra notifications do not
// disturb the tests.
bool Logged(const std::vector<std::pair<UINT, UINT>>& log, UINT msg, UINT code) {
  return std::find(log.begin(), log.end(), std::pair{msg, code}) != log.end();
}

// A shown window of that size whose notifications go to ParentLog(), with
// the standard controls registered for its children.
HWND ControlsParent(const char16_t* title, int width, int height) {
  // Returns null when the registration fails, so callers assert the handle before creating
  // children.
  if (!RegisterStandardControls()) return nullptr;
  WNDCLASS wc;
  wc.lpfnWndProc = RecordNotifications;
  wc.lpszClassName = u"QtControlsParent";
  RegisterClass(&wc);
  return CreateWindow(u"QtControlsParent", title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, width, height, nullptr,
                      nullptr, nullptr, nullptr);
}

TEST_F(QtDialogs, ListTabTrackbarProgressAndUpDownHaveNativeWidgetsKeptInStepBothWays) {
  HWND parent = ControlsParent(u"Controls", 520, 360);
  ASSERT_NE(parent, nullptr);
  std::vector<std::pair<UINT, UINT>> log;
  // Set before the controls are made, so the log also holds what they send while being filled. The
  // later checks therefore look for single entries and do not compare the whole log.
  ParentLog() = &log;
  // A child window has no menu, so its id travels in the menu parameter by way of ChildId.
  auto make = [parent](const char16_t* cls, DWORD style, int id, int x, int y, int w, int h) {
    return CreateWindow(cls, u"", WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent, ChildId(id), nullptr, nullptr);
  };

  HWND list = make(WC_LISTVIEW, LVS_REPORT | LVS_SINGLESEL, 1, 10, 10, 300, 150);
  LVCOLUMN col;
  col.mask = LVCF_TEXT | LVCF_WIDTH;
  col.cx = 120;
  col.pszText = const_cast<char16_t*>(u"Name");
  SendMessage(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&col));
  for (int i = 0; i < 2; ++i) {
    LVITEM item;
    item.mask = LVIF_TEXT;
    item.iItem = i;
    // The structure's text pointer is not const because it also serves for reading text back;
    // inserting only reads it.
    item.pszText = const_cast<char16_t*>(i == 0 ? u"Beam" : u"Column");
    SendMessage(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
  }
  HWND tabs = make(WC_TABCONTROL, 0, 2, 320, 10, 180, 100);
  for (const char16_t* text : {u"General", u"Display"}) {
    TCITEM tab;
    tab.mask = TCIF_TEXT;
    tab.pszText = const_cast<char16_t*>(text);
    // An index past the end appends, so 9 puts the tabs in the order they are listed.
    SendMessage(tabs, TCM_INSERTITEMW, 9, reinterpret_cast<LPARAM>(&tab));
  }
  HWND track = make(TRACKBAR_CLASS, 0, 3, 10, 180, 200, 30);
  SendMessage(track, TBM_SETRANGE, true, MAKELPARAM(0, 50));
  SendMessage(track, TBM_SETPOS, true, 10);
  HWND progress = make(PROGRESS_CLASS, 0, 4, 10, 220, 200, 20);
  SendMessage(progress, PBM_SETRANGE32, 0, 200);
  SendMessage(progress, PBM_SETPOS, 50, 0);
  // A child of the parent's own window class, so the scroll messages sent to it reach the same
  // procedure and the same log.
  HWND scrolled = make(u"QtControlsParent", WS_BORDER | WS_VSCROLL | WS_HSCROLL, 6, 320, 130, 180, 120);
  SCROLLINFO si;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  si.nMax = 99;
  si.nPage = 25;
  si.nPos = 30;
  SetScrollInfo(scrolled, SB_VERT, &si, true);
  SetScrollInfo(scrolled, SB_HORZ, &si, true);
  HWND spin = make(UPDOWN_CLASS, 0, 5, 220, 180, 20, 40);
  HWND label = make(WC_STATIC, SS_LEFT, 7, 10, 250, 120, 16);
  SetWindowText(label, u"&Name && size:");
  SendMessage(spin, UDM_SETRANGE32, 0, 10);
  // In the middle of the range 0 to 10, so that one step up has room and must give 6.
  SendMessage(spin, UDM_SETPOS32, 0, 5);
  PumpBoth();

  auto* tree = qobject_cast<QTreeWidget*>(ui::NativeWidget(list));
  auto* bar = qobject_cast<QTabBar*>(ui::NativeWidget(tabs));
  auto* slider = qobject_cast<QSlider*>(ui::NativeWidget(track));
  auto* meter = qobject_cast<QProgressBar*>(ui::NativeWidget(progress));
  QWidget* arrows = ui::NativeWidget(spin);
  ASSERT_TRUE(tree && bar && slider && meter && arrows);
  ASSERT_EQ(tree->topLevelItemCount(), 2);
  EXPECT_EQ(tree->topLevelItem(1)->text(0), QStringLiteral("Column"));
  EXPECT_EQ(tree->headerItem()->text(0), QStringLiteral("Name"));
  EXPECT_EQ(tree->columnWidth(0), 120);
  EXPECT_EQ(bar->count(), 2);
  EXPECT_EQ(bar->currentIndex(), 0);
  EXPECT_EQ(slider->maximum(), 50);
  EXPECT_EQ(slider->value(), 10);
  EXPECT_EQ(meter->maximum(), 200);
  EXPECT_EQ(meter->value(), 50);
  auto* text = qobject_cast<QLabel*>(ui::NativeWidget(label));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(), QStringLiteral("Name & size:")) << "the mnemonic's '&' is not shown";

  // What the user does in the widgets comes back as the model's notifications.
  const QRect row = tree->visualItemRect(tree->topLevelItem(1));
  // Item rectangles are in the viewport's coordinates, so the click goes to the viewport and not
  // to the tree itself.
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
  QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(1).center());
  slider->setValue(30);  // as a drag would
  const QList<QToolButton*> buttons = arrows->findChildren<QToolButton*>();
  // The first button is taken to be the up arrow; the position of 6 checked below confirms it.
  ASSERT_EQ(buttons.size(), 2);
  QTest::mouseClick(buttons[0], Qt::LeftButton);
  // The down arrow of the scrolled window's vertical bar (inside its 1-pixel border).
  QTest::mouseClick(ui::HostWidget(scrolled), Qt::LeftButton, Qt::NoModifier, QPoint(1 + 161 + 8, 1 + 101 - 8));
  PumpBoth();
  // The click was at (170, 94). Inside the border 178 by 118 pixels remain, and bars 17 pixels
  // thick leave 161 by 101. The point is thus 8 pixels into the vertical bar and 8 above its lower
  // end, on the down arrow.
  EXPECT_TRUE(Logged(log, WM_VSCROLL, SB_LINEDOWN));
  // Starting from -1 searches from the first row, so the result is the selected row or -1.
  EXPECT_EQ(SendMessage(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 1);
  EXPECT_TRUE(Logged(log, WM_NOTIFY, LVN_ITEMCHANGED));
  EXPECT_TRUE(Logged(log, WM_NOTIFY, NM_CLICK));
  EXPECT_EQ(SendMessage(tabs, TCM_GETCURSEL, 0, 0), 1);
  EXPECT_TRUE(Logged(log, WM_NOTIFY, TCN_SELCHANGE));
  EXPECT_EQ(SendMessage(track, TBM_GETPOS, 0, 0), 30);
  EXPECT_TRUE(Logged(log, WM_HSCROLL, TB_THUMBPOSITION));
  EXPECT_EQ(SendMessage(spin, UDM_GETPOS32, 0, 0), 6) << "the up arrow steps towards the maximum";
  EXPECT_TRUE(Logged(log, WM_NOTIFY, UDN_DELTAPOS));

  // Keys in the list's widget move the list's own selection, which tells its parent.
  SetFocus(list);
  // The click above left row 1 selected, and every key here changes the row: Home to 0, End to 1,
  // Page Up to 0, and C to "Column" at 1. A key that left the row alone would send no change, so
  // the order of the keys matters.
  const std::pair<Qt::Key, int> moves[] = {{Qt::Key_Home, 0}, {Qt::Key_End, 1}, {Qt::Key_PageUp, 0}, {Qt::Key_C, 1}};
  for (const auto& [key, row] : moves) {
    // Emptied for each key, so a notification from an earlier one cannot satisfy the check.
    log.clear();
    QTest::keyClick(tree, key);
    PumpBoth();
    EXPECT_EQ(SendMessage(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), row) << key;
    EXPECT_TRUE(Logged(log, WM_NOTIFY, LVN_ITEMCHANGED)) << key;
    EXPECT_EQ(tree->indexOfTopLevelItem(tree->currentItem()), row) << key;
  }

  // A picture of the controls for people to look at, beside the dialog's.
  EXPECT_TRUE(ui::HostWidget(parent)->grab().save(
      QDir(QStringLiteral(FERRO_UI_SCREENSHOT_DIR)).filePath("ui-test-controls.png")));

  // Changes made in code reach the widgets.
  SendMessage(progress, PBM_SETPOS, 120, 0);
  SendMessage(tabs, TCM_SETCURSEL, 0, 0);
  // Checked without pumping: the widgets must already have followed when SendMessage returns.
  EXPECT_EQ(meter->value(), 120);
  EXPECT_EQ(bar->currentIndex(), 0);
  // The log is about to go out of scope while the parent window still exists.
  ParentLog() = nullptr;
}

// Keys in the widget of a list box of many selections reach the list: in a
// multiple-selection list the arrows move the caret and Space toggles its
// row; in an extended one Shift and the arrows select a range.
TEST_F(QtDialogs, KeysInAListBoxOfManySelectionsMoveItsCaretAndSelectAsItsKindHasIt) {
  HWND parent = ControlsParent(u"Lists", 420, 260);
  ASSERT_NE(parent, nullptr);
  // Each case gives the keys pressed after a click on row 0, then the selection expected in each
  // of the four rows and the row of the caret.
  const struct {
    DWORD style;
    std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;
    std::vector<bool> selected;
    int caret;
  } cases[] = {
      {LBS_MULTIPLESEL, {{Qt::Key_Down, {}}, {Qt::Key_Down, {}}}, {true, false, false, false}, 2},
      {LBS_MULTIPLESEL, {{Qt::Key_Down, {}}, {Qt::Key_Space, {}}, {Qt::Key_End, {}}}, {true, true, false, false}, 3},
      {LBS_EXTENDEDSEL,
       {{Qt::Key_Down, Qt::ShiftModifier}, {Qt::Key_Down, Qt::ShiftModifier}},
       {true, true, true, false},
       2},
      {LBS_EXTENDEDSEL, {{Qt::Key_End, Qt::ShiftModifier}, {Qt::Key_Up, {}}}, {false, false, true, false}, 2},
  };
  // In the first case two Downs move only the caret, so row 0 stays selected. In the second, Space
  // toggles row 1 and End moves the caret on to 3. In the third, Shift and two Downs select rows 0
  // to 2. In the last, Shift and End select every row, and a plain Up then leaves only row 2.
  for (const auto& c : cases) {
    // The distance from the start of the array is the index of the case, shown with any failure
    // inside the loop.
    SCOPED_TRACE(::testing::Message() << "case " << (&c - cases));
    HWND list = CreateWindow(WC_LISTBOX, u"", WS_CHILD | WS_VISIBLE | LBS_NOTIFY | c.style, 10, 10, 200, 200, parent,
                             ChildId(1), nullptr, nullptr);
    for (const char16_t* row : {u"Beam", u"Column", u"Brace", u"Slab"})
      SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row));
    PumpBoth();
    auto* widget = qobject_cast<QListWidget*>(ui::NativeWidget(list));
    ASSERT_NE(widget, nullptr);
    QTest::mouseClick(widget->viewport(), Qt::LeftButton, {}, widget->visualItemRect(widget->item(0)).center());
    PumpBoth();
    // A click selects row 0 in both kinds of list. The expected selections count on this start, so
    // the case stops if it does not hold.
    ASSERT_EQ(SendMessage(list, LB_GETSEL, 0, 0), 1);
    for (const auto& [key, held] : c.keys) {
      QTest::keyClick(widget, key, held);
      PumpBoth();
    }
    for (int row = 0; row < 4; ++row) {
      EXPECT_EQ(SendMessage(list, LB_GETSEL, static_cast<WPARAM>(row), 0),
                c.selected[static_cast<std::size_t>(row)] ? 1 : 0)
          << row;
      // The list's own state and the widget's are compared separately, so a failure shows which of
      // the two went wrong.
      EXPECT_EQ(widget->item(row)->isSelected(), c.selected[static_cast<std::size_t>(row)]) << row;
    }
    EXPECT_EQ(SendMessage(list, LB_GETCARETINDEX, 0, 0), c.caret);
    EXPECT_EQ(widget->currentRow(), c.caret);
    // The next case creates its list with the same id and place, so this one has to go first.
    DestroyWindow(list);
  }
  DestroyWindow(parent);
}

TEST_F(QtDialogs, IpAddressFieldsAndDateTimePickersHaveNativeWidgets) {
  ASSERT_TRUE(RegisterStandardControls());
  WNDCLASS wc;
  wc.lpfnWndProc = RecordNotifications;
  wc.lpszClassName = u"QtPickerParent";
  RegisterClass(&wc);
  HWND parent = CreateWindow(u"QtPickerParent", u"Pickers", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 300, 120,
                             nullptr, nullptr, nullptr, nullptr);
  std::vector<std::pair<UINT, UINT>> log;
  ParentLog() = &log;
  HWND ip = CreateWindow(WC_IPADDRESS, u"", WS_CHILD | WS_VISIBLE, 10, 10, 140, 22, parent, ChildId(1), nullptr, nullptr);
  HWND date = CreateWindow(DATETIMEPICK_CLASS, u"", WS_CHILD | WS_VISIBLE, 10, 40, 140, 22, parent, ChildId(2), nullptr,
                           nullptr);
  // The address is packed into one number; the last field, 7, is the one looked up below.
  SendMessage(ip, IPM_SETADDRESS, 0, static_cast<LPARAM>(MAKEIPADDRESS(10, 0, 0, 7)));
  SYSTEMTIME t;
  t.wYear = 2026, t.wMonth = 12, t.wDay = 14;
  SendMessage(date, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&t));
  PumpBoth();

  // The address control is made of child edits with ids of their own. Id 4 is the last field, and
  // it has its own native widget.
  auto* last = qobject_cast<QLineEdit*>(ui::NativeWidget(GetDlgItem(ip, 4)));
  auto* picker = qobject_cast<QDateTimeEdit*>(ui::NativeWidget(date));
  ASSERT_TRUE(last && picker);
  EXPECT_EQ(last->text(), QStringLiteral("7"));
  EXPECT_EQ(picker->date(), QDate(2026, 12, 14));
  EXPECT_EQ(picker->text(), QStringLiteral("12/14/2026"));

  // The change starts in the widget, so the control learns of it through Qt. The pump lets the
  // notification reach the parent before the log is checked.
  picker->setDate(QDate(2027, 1, 2));  // as the user's spin would
  PumpBoth();
  SendMessage(date, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&t));
  EXPECT_EQ(t.wYear, 2027);
  EXPECT_EQ(t.wDay, 2);
  EXPECT_TRUE(Logged(log, WM_NOTIFY, DTN_DATETIMECHANGE));
  ParentLog() = nullptr;
}

TEST_F(QtDialogs, AGroupBoxLiesBeneathTheControlsItFrames) {
  ASSERT_TRUE(RegisterStandardControls());
  HWND parent = CreateWindow(u"STATIC", u"Group", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 300, 160, nullptr,
                             nullptr, nullptr, nullptr);
  // One control made before the group box and one after it, both inside.
  HWND before = CreateWindow(WC_COMBOBOX, u"", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 20, 30, 120, 200, parent,
                             ChildId(1), nullptr, nullptr);
  CreateWindow(WC_BUTTON, u"Frame", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 10, 10, 280, 140, parent, ChildId(2),
               nullptr, nullptr);
  HWND after = CreateWindow(WC_BUTTON, u"Press", WS_CHILD | WS_VISIBLE, 20, 80, 120, 24, parent, ChildId(3), nullptr,
                            nullptr);
  PumpBoth();
  QWidget* host = ui::HostWidget(parent);
  ASSERT_TRUE(host);
  for (HWND control : {before, after}) {
    // A point of the combo box's field and of the button.
    QWidget* top = host->childAt(ui::HostWidget(control)->geometry().topLeft() + QPoint(10, 8));
    // childAt returns the topmost widget at the point, which may be a part inside the control's
    // host, so a descendant counts too. A group box lying on top would be returned in its place
    // and fail the check.
    EXPECT_TRUE(top == ui::HostWidget(control) || ui::HostWidget(control)->isAncestorOf(top));
  }
}

// Keys pressed in the open dialog's list widget move the list's selection
// as the dialog hears it: each file reached fills the name box (the
// arrows, End, Page Up, the letters of a name), and Enter opens it.
TEST_F(QtDialogs, KeysInTheFileListPickTheFileAndEnterOpensIt) {
  namespace fs = std::filesystem;
  // The process id keeps test processes running side by side out of each other's folder, and what
  // an earlier run left there is removed first.
  const fs::path dir = fs::temp_directory_path() / ("ui-qt-keys-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "sub");
  for (const char* name : {"a.qdt", "b.qdt", "c.qdt", "d.qdt"}) std::ofstream(dir / name) << "x";
  // The generic form uses forward slashes, which the path compared at the end needs.
  const std::u16string folder = dir.generic_u16string();
  // A key (or, key 0, the first letter of the name) pressed in the list
  // widget, then, once the dialog has taken what it caused, the name the
  // name box shows.
  auto press = [](script::Answer& answer, int key, std::u16string named) -> script::Answer& {
    // Both lambdas copy the key and the name, because they run later, inside GetOpenFileName, when
    // the list they came from is gone.
    return answer
        .run([key, named](HWND dlg) {
          QWidget* list = ui::NativeWidget(GetDlgItem(dlg, kFileList));
          ASSERT_NE(list, nullptr);
          // Set through the layer before each key, so the layer and Qt agree on which control the
          // key is meant for.
          SetFocus(GetDlgItem(dlg, kFileList));
          if (key) QTest::keyClick(list, static_cast<Qt::Key>(key));
          else QTest::keyClicks(list, QString::fromUtf16(named.data(), 1));
        })
        .run([key, named](HWND dlg) {
          EXPECT_EQ(GetDlgItemTextString(dlg, kFileNameEdit), named) << "after key " << key;
          // The widget shows every row and the row the model selected.
          auto* list = qobject_cast<QListWidget*>(ui::NativeWidget(GetDlgItem(dlg, kFileList)));
          EXPECT_EQ(list->count(), SendDlgItemMessage(dlg, kFileList, LB_GETCOUNT, 0, 0));
          EXPECT_EQ(list->currentRow(), SendDlgItemMessage(dlg, kFileList, LB_GETCURSEL, 0, 0)) << "after key " << key;
        });
  };
  // The list: "../", "sub/", then the files; a folder reached leaves the name box as it was.
  script::Answer& answer = script::on(kOpenFileTemplate);
  // Nothing is selected at first, so the first Down reaches "../" and the second "sub/", and the
  // name box stays empty. The third reaches a.qdt, End goes to d.qdt and Up to c.qdt. The last
  // entry types the letter b, which must go round past the end of the list to find b.qdt.
  for (const auto& [key, named] : std::vector<std::pair<int, std::u16string>>{{Qt::Key_Down, u""},
                                                                              {Qt::Key_Down, u""},
                                                                              {Qt::Key_Down, u"a.qdt"},
                                                                              {Qt::Key_End, u"d.qdt"},
                                                                              {Qt::Key_Up, u"c.qdt"},
                                                                              {0, u"b.qdt"}})
    press(answer, key, named);
  answer.run([](HWND dlg) { QTest::keyClick(ui::NativeWidget(GetDlgItem(dlg, kFileList)), Qt::Key_Return); })
      .run([](HWND dlg) {
        // Reached only if Enter did not close the dialog. It then fails the test and ends the
        // dialog, so the modal call still returns.
        ADD_FAILURE() << "Enter left the dialog open";
        EndDialog(dlg, IDCANCEL);
      });
  char16_t file[1024] = {};
  OPENFILENAME ofn;
  // The filter is a list of pairs of label and pattern, ended by an empty string; the literal's
  // own terminator supplies the last null.
  ofn.lpstrFilter = u"Drawings\0*.qdt\0";
  // Empty at the start, so the name box begins empty, as the first two steps expect.
  ofn.lpstrFile = file;
  ofn.nMaxFile = 1024;
  ofn.lpstrInitialDir = folder.c_str();
  EXPECT_TRUE(GetOpenFileName(&ofn));
  EXPECT_EQ(std::u16string(file), folder + u"/b.qdt");
  fs::remove_all(dir);
}

TEST_F(QtDialogs, ALabelWithAnEdgeShowsItsFrameAroundTheText) {
  ASSERT_TRUE(RegisterStandardControls());
  HWND parent = CreateWindow(u"STATIC", u"Edges", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 300, 160, nullptr, nullptr,
                             nullptr, nullptr);
  HWND framed = CreateWindowEx(WS_EX_STATICEDGE, u"STATIC", u"Preview", WS_CHILD | WS_VISIBLE | SS_CENTER, 10, 10, 120,
                               100, parent, ChildId(1), nullptr, nullptr);
  HWND plain = CreateWindow(u"STATIC", u"Plain", WS_CHILD | WS_VISIBLE | SS_CENTER, 150, 10, 120, 100, parent,
                            ChildId(2), nullptr, nullptr);
  PumpBoth();
  // Built channel by channel, because a COLORREF keeps red in its low byte while Qt's packed
  // colours keep blue there.
  const QColor shadow(GetRValue(GetSysColor(COLOR_BTNSHADOW)), GetGValue(GetSysColor(COLOR_BTNSHADOW)),
                      GetBValue(GetSysColor(COLOR_BTNSHADOW)));
  const QColor face(GetRValue(GetSysColor(COLOR_BTNFACE)), GetGValue(GetSysColor(COLOR_BTNFACE)),
                    GetBValue(GetSysColor(COLOR_BTNFACE)));
  // If the two colours were equal, the pixel checks could not tell a frame from the background.
  ASSERT_NE(shadow, face);
  for (HWND control : {framed, plain}) {
    QWidget* host = ui::HostWidget(control);
    ASSERT_TRUE(host);
    const QImage shot = host->grab().toImage();
    // The points below are fixed for this size: the last column is 119 and the last row 99.
    ASSERT_EQ(shot.size(), QSize(120, 100));
    // The corners and the middle of each side, then a point just inside them.
    const QPoint edge[] = {{0, 0}, {119, 0}, {0, 99}, {119, 99}, {60, 0}, {60, 99}, {0, 50}, {119, 50}};
    // One pixel in from the edge, to show that the frame is a single pixel thick. No point is
    // taken under the middle of the top side, where the centred text lies.
    const QPoint inside[] = {{1, 1}, {118, 1}, {1, 98}, {118, 98}, {1, 50}, {118, 50}, {60, 98}};
    // The plain label goes through the same points and must show the face colour there, so a frame
    // drawn on every label would fail.
    for (const QPoint& p : edge)
      EXPECT_EQ(shot.pixelColor(p), control == framed ? shadow : face) << p.x() << "," << p.y();
    for (const QPoint& p : inside) EXPECT_EQ(shot.pixelColor(p), face) << p.x() << "," << p.y();
  }
}

}  // namespace
}  // namespace os::testing
