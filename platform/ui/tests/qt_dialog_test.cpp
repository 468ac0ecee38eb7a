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

}  // namespace
}  // namespace os::testing
