// The test dialog under the Qt back-end (offscreen platform): real widgets
// mirror the controls, and a click on the OK widget ends the dialog.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include "fixture.h"
#include "ui/menu.h"
#include "ui/qt/native.h"

namespace os::testing {
namespace {

class QtDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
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
  bool clicked = false;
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
        EXPECT_TRUE(ok->isDefault());

        QWidget* host = ui::HostWidget(dlg);
        ASSERT_NE(host, nullptr);
        EXPECT_TRUE(host->isVisible());
        const QPixmap shot = host->grab();
        EXPECT_FALSE(shot.isNull());
        EXPECT_TRUE(shot.save(ScreenshotPath()));

        QTest::mouseClick(ok, Qt::LeftButton);
        clicked = true;
      });
  TestDialogRun run;
  EXPECT_EQ(RunTestDialog(run), IDOK);
  EXPECT_TRUE(clicked);
  EXPECT_EQ(run.name, u"Beam 1");
  EXPECT_TRUE(run.snap);
}

TEST_F(QtDialogs, TypingIntoTheNativeEditSendsEnChangeToTheProcedure) {
  script::on(kTestDialog).run([](HWND dlg) {
    auto* name = qobject_cast<QLineEdit*>(ui::NativeWidget(GetDlgItem(dlg, kName)));
    ASSERT_NE(name, nullptr);
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("xy"));
  }).run([](HWND dlg) {
    auto* cancel = qobject_cast<QPushButton*>(ui::NativeWidget(GetDlgItem(dlg, IDCANCEL)));
    ASSERT_NE(cancel, nullptr);
    QTest::mouseClick(cancel, Qt::LeftButton);
  });
  TestDialogRun run;
  EXPECT_EQ(RunTestDialog(run), IDCANCEL);
  int changes = 0;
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
  QTimer::singleShot(50, [&timerRan] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 3);
    EXPECT_FALSE(menu->actions()[1]->isEnabled());
    timerRan = true;
    menu->actions()[2]->trigger();
    menu->hide();
  });
  EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD | TPM_NONOTIFY, 20, 20, 0, owner, nullptr), 4);
  EXPECT_TRUE(timerRan);
  DestroyMenu(popup);
}

LRESULT RecordCommands(HWND h, UINT m, WPARAM w, LPARAM l) {
  static std::vector<WPARAM>* log = nullptr;
  if (m == WM_NULL) log = reinterpret_cast<std::vector<WPARAM>*>(l);
  if (m == WM_COMMAND && log) log->push_back(w);
  return DefWindowProc(h, m, w, l);
}

TEST_F(QtDialogs, TheMenuBarIsShownAboveTheClientAreaAndAClickOnItOpensItsPopup) {
  WNDCLASS wc;
  wc.lpfnWndProc = RecordCommands;
  wc.lpszClassName = u"QtBarOwner";
  RegisterClass(&wc);
  HWND main = CreateWindow(u"QtBarOwner", u"Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 300, 200, nullptr, nullptr, nullptr, nullptr);
  std::vector<WPARAM> commands;
  SendMessage(main, WM_NULL, 0, reinterpret_cast<LPARAM>(&commands));
  RegisterMenuTemplate(110, {{0, u"&File", 0, {{101, u"&New"}, {102, u"E&xit"}}}});
  HMENU bar = LoadMenu(nullptr, 110);
  ASSERT_TRUE(SetMenu(main, bar));
  QWidget* host = ui::HostWidget(main);
  ASSERT_NE(host, nullptr);
  QApplication::processEvents();
  const QImage shot = host->grab().toImage();
  int dark = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 30; ++x) dark += qGray(shot.pixel(x, y)) < 0x80;
  EXPECT_GT(dark, 5) << "the bar's text is drawn in the strip above the client area";

  QTimer::singleShot(50, [] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 2);
    menu->actions()[1]->trigger();
    menu->hide();
  });
  QTest::mouseClick(host, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
  Msg msg;
  for (int i = 0; i < 200 && commands.empty(); ++i)
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  EXPECT_EQ(commands, (std::vector<WPARAM>{MAKEWPARAM(102, 0)}));
  DestroyMenu(bar);
}

}  // namespace
}  // namespace os::testing
