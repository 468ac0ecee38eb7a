// The Qt back-end under the offscreen platform: a shown window gets its
// WM_PAINT and its pixels can be grabbed from the widget; synthetic Qt mouse
// clicks and key presses arrive as the model's messages with the right
// coordinates and flags.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <QCursor>
#include <QTest>
#include <QWidget>

#include "core/os.h"
#include "core/screen.h"
#include "gdi/dc.h"
#include "testing/recorder.h"
#include "testing/qt_test.h"

namespace os {
namespace {

using testing::Recorder;

class QtBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Initialize(BackendKind::Qt));
    ASSERT_EQ(ActiveBackend(), BackendKind::Qt);
    Recorder::Get().Reset();
    Recorder::Register();
    Recorder::Get().handler = [](HWND hwnd, UINT msg, WPARAM, LPARAM, LRESULT&) {
      if (msg != WM_PAINT || GetParent(hwnd)) return false;
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      Rect all;
      GetClientRect(hwnd, &all);
      HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
      HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
      dc->FillRect(&all, red);
      const Rect square{20, 30, 30, 40};
      dc->FillRect(&square, blue);
      DeleteObject(red);
      DeleteObject(blue);
      EndPaint(hwnd, &ps);
      return true;
    };
  }
  void TearDown() override {
    Recorder::Get().Reset();
    Shutdown();
  }

  // Runs the message loop until a message arrives (or five seconds pass).
  bool PumpUntil(UINT message, HWND hwnd = nullptr) {
    return testing::PumpUntil(
        [&] {
          for (const auto& r : Recorder::Get().log)
            if (r.msg == message && (!hwnd || r.hwnd == hwnd)) return true;
          return false;
        },
        5000);
  }

  static QWidget* TopLevel(const QString& title) { return testing::TopLevel(title); }

  // A shown top-level window of the recorder, painted once, and its widget.
  HWND ShownWindow(const char16_t* title, int x, int y, QWidget** widget) {
    HWND w = CreateWindowEx(0, u"Recorder", title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, x, y, 200, 150, nullptr, nullptr,
                            nullptr, nullptr);
    *widget = w && PumpUntil(WM_PAINT, w) ? TopLevel(QString::fromUtf16(title)) : nullptr;
    return *widget ? w : nullptr;
  }

  const testing::Received* Find(UINT msg, HWND hwnd) {
    for (const auto& r : Recorder::Get().log)
      if (r.msg == msg && r.hwnd == hwnd) return &r;
    return nullptr;
  }
};

TEST_F(QtBackendTest, ShownWindowGetsWmPaintAndItsPixelsCanBeGrabbed) {
  HWND w = CreateWindowEx(0, u"Recorder", u"Qt paint", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 160, 120,
                          nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(w);
  ASSERT_TRUE(PumpUntil(WM_PAINT, w));
  QWidget* widget = TopLevel(QStringLiteral("Qt paint"));
  ASSERT_TRUE(widget);
  EXPECT_EQ(widget->size(), QSize(160, 120));
  const QImage image = widget->grab().toImage();
  EXPECT_EQ(image.pixelColor(5, 5), QColor(255, 0, 0));
  EXPECT_EQ(image.pixelColor(25, 35), QColor(0, 0, 255));
  EXPECT_EQ(image.pixelColor(159, 119), QColor(255, 0, 0));
  // A paint of part of the window (rendered to the image's corner) shows that
  // part's pixels and leaves the rest.
  QImage part(160, 120, QImage::Format_RGB32);
  part.fill(QColor(0, 255, 0));
  widget->render(&part, QPoint(), QRegion(20, 30, 10, 10));
  EXPECT_EQ(part.pixelColor(5, 5), QColor(0, 0, 255));
  EXPECT_EQ(part.pixelColor(12, 5), QColor(0, 255, 0));
  EXPECT_EQ(part.pixelColor(25, 35), QColor(0, 255, 0));

  // An invalidation repaints through the model's WM_PAINT again.
  Recorder::Get().Reset();
  Recorder::Get().handler = nullptr;
  InvalidateRect(w, nullptr, false);
  EXPECT_TRUE(PumpUntil(WM_PAINT, w));
}

TEST_F(QtBackendTest, RepaintsOfALargeWindowShowTheirOwnPixels) {
  // A window large enough for the conversion in bands of rows, painted in a
  // colour a row that changes from one paint to the next: each grab shows
  // the pixels of the paint just made in every row, and a window grown
  // shows its new size whole.
  int paints = 0;
  Recorder::Get().handler = [&paints](HWND hwnd, UINT msg, WPARAM, LPARAM, LRESULT&) {
    if (msg != WM_PAINT || GetParent(hwnd)) return false;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    Rect all;
    GetClientRect(hwnd, &all);
    for (int y = 0; y < all.bottom; ++y) {
      HBRUSH b = CreateSolidBrush(RGB(y % 256, paints % 256, (y / 256) * 40));
      const Rect row{0, y, all.right, y + 1};
      dc->FillRect(&row, b);
      DeleteObject(b);
    }
    ++paints;
    EndPaint(hwnd, &ps);
    return true;
  };
  HWND w = CreateWindowEx(0, u"Recorder", u"Qt large paint", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 700, 600,
                          nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(w);
  ASSERT_TRUE(PumpUntil(WM_PAINT, w));
  QWidget* widget = TopLevel(QStringLiteral("Qt large paint"));
  ASSERT_TRUE(widget);
  auto rowsShow = [&](const QImage& image, int paint, int width, int height) {
    for (int y = 0; y < height; ++y)
      for (const int x : {0, width / 2, width - 1})
        if (image.pixelColor(x, y) != QColor(y % 256, paint % 256, (y / 256) * 40)) return false;
    return true;
  };
  for (int round = 0; round < 2; ++round) {
    const int before = paints;
    Recorder::Get().log.clear();
    InvalidateRect(w, nullptr, false);
    ASSERT_TRUE(PumpUntil(WM_PAINT, w));
    ASSERT_GT(paints, before);
    const QImage image = widget->grab().toImage();
    ASSERT_EQ(image.size(), QSize(700, 600));
    EXPECT_TRUE(rowsShow(image, paints - 1, 700, 600)) << "paint " << paints - 1;
  }
  Recorder::Get().log.clear();
  MoveWindow(w, 50, 50, 800, 640, true);
  InvalidateRect(w, nullptr, false);
  ASSERT_TRUE(PumpUntil(WM_PAINT, w));
  const QImage grown = widget->grab().toImage();
  ASSERT_EQ(grown.size(), QSize(800, 640));
  EXPECT_TRUE(rowsShow(grown, paints - 1, 800, 640));
}

TEST_F(QtBackendTest, ChildrenMadeWithoutVisibleStayHiddenUntilShown) {
  // The children are made before their parent shows, as a dialog's controls are.
  HWND w = CreateWindowEx(0, u"Recorder", u"Qt hidden child", WS_OVERLAPPEDWINDOW, 100, 100, 160, 120, nullptr,
                          nullptr, nullptr, nullptr);
  HWND hidden = CreateWindowEx(0, u"Recorder", u"", WS_CHILD, 0, 0, 50, 50, w, nullptr, nullptr, nullptr);
  HWND shown = CreateWindowEx(0, u"Recorder", u"", WS_CHILD | WS_VISIBLE, 60, 0, 50, 50, w, nullptr, nullptr, nullptr);
  ASSERT_TRUE(w && hidden && shown);
  ShowWindow(w, SW_SHOW);
  ASSERT_TRUE(PumpUntil(WM_PAINT, w));
  QWidget* top = TopLevel(QStringLiteral("Qt hidden child"));
  ASSERT_TRUE(top);
  const QList<QWidget*> children = top->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  ASSERT_EQ(children.size(), 2);
  EXPECT_FALSE(children[0]->isVisible());
  EXPECT_TRUE(children[1]->isVisible());
  ShowWindow(hidden, SW_SHOW);
  EXPECT_TRUE(children[0]->isVisible());
}

TEST_F(QtBackendTest, SyntheticClicksAndKeysArriveAsMessages) {
  HWND w = CreateWindowEx(0, u"Recorder", u"Qt input", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 60, 200, 150,
                          nullptr, nullptr, nullptr, nullptr);
  HWND child = CreateWindowEx(0, u"Recorder", u"", WS_CHILD | WS_VISIBLE | WS_BORDER, 100, 20, 80, 60, w,
                              ChildId(5), nullptr, nullptr);
  ASSERT_TRUE(w && child);
  ASSERT_TRUE(PumpUntil(WM_PAINT, w));
  QWidget* widget = TopLevel(QStringLiteral("Qt input"));
  ASSERT_TRUE(widget);
  Recorder::Get().Reset();

  QTest::mouseClick(widget, Qt::LeftButton, Qt::ShiftModifier, QPoint(30, 40));
  ASSERT_TRUE(PumpUntil(WM_LBUTTONUP, w));
  const auto* down = Find(WM_LBUTTONDOWN, w);
  const auto* up = Find(WM_LBUTTONUP, w);
  ASSERT_TRUE(down && up);
  EXPECT_EQ(down->lParam, MAKELPARAM(30, 40));
  EXPECT_EQ(down->wParam, WPARAM{MK_LBUTTON | MK_SHIFT});
  EXPECT_TRUE(down->shiftDown);
  EXPECT_EQ(up->lParam, MAKELPARAM(30, 40));
  EXPECT_EQ(up->wParam, WPARAM{MK_SHIFT});
  EXPECT_LT(down - Recorder::Get().log.data(), up - Recorder::Get().log.data());

  // A click over the child reaches the child, in its client coordinates
  // (inside its one-pixel border).
  Recorder::Get().Reset();
  QTest::mouseClick(widget, Qt::RightButton, Qt::NoModifier, QPoint(111, 31));
  ASSERT_TRUE(PumpUntil(WM_RBUTTONUP, child));
  const auto* right = Find(WM_RBUTTONDOWN, child);
  ASSERT_TRUE(right);
  EXPECT_EQ(right->lParam, MAKELPARAM(10, 10));
  EXPECT_EQ(right->wParam, WPARAM{MK_RBUTTON});

  Recorder::Get().Reset();
  SetFocus(w);
  QTest::keyClick(widget, Qt::Key_A);
  ASSERT_TRUE(PumpUntil(WM_KEYUP, w));
  const auto* key = Find(WM_KEYDOWN, w);
  const auto* ch = Find(WM_CHAR, w);
  ASSERT_TRUE(key && ch);
  EXPECT_EQ(key->wParam, WPARAM{'A'});
  EXPECT_EQ(ch->wParam, WPARAM{'a'});

  // Shift went down, its release went elsewhere (a native edit took it): the
  // next key, which the desktop sends with Ctrl alone, comes without Shift.
  QTest::keyPress(widget, Qt::Key_Shift, Qt::ShiftModifier);
  ASSERT_TRUE(PumpUntil(WM_KEYDOWN, w));
  ASSERT_LT(GetKeyState(VK_SHIFT), 0);
  Recorder::Get().Reset();
  QTest::keyClick(widget, Qt::Key_S, Qt::ControlModifier);
  ASSERT_TRUE(testing::PumpUntil(
      [&] {
        for (const auto& r : Recorder::Get().log)
          if (r.msg == WM_KEYUP && r.wParam == 'S') return true;
        return false;
      },
      5000));
  const testing::Received* withCtrl = nullptr;
  for (const auto& r : Recorder::Get().log)
    if (r.msg == WM_KEYDOWN && r.wParam == 'S') withCtrl = &r;
  ASSERT_TRUE(withCtrl);
  EXPECT_FALSE(withCtrl->shiftDown);
  EXPECT_GE(GetAsyncKeyState(VK_SHIFT), 0);
  // Qt's own record of the held keys lets go of Shift too.
  Recorder::Get().Reset();
  QTest::keyRelease(widget, Qt::Key_Shift, Qt::NoModifier);
  EXPECT_TRUE(PumpUntil(WM_KEYUP, w));
}

// The key and character messages recorded once the last key of a test, a
// VK_PACKET key, is released (system keys among them, which a test wants none of).
std::vector<std::pair<UINT, WPARAM>> KeysUpToThePacketsRelease() {
  std::vector<std::pair<UINT, WPARAM>> got;
  const bool released = testing::PumpUntil(
      [&] {
        for (const auto& r : Recorder::Get().log)
          if (r.msg == WM_KEYUP && r.wParam == VK_PACKET) return true;
        return false;
      },
      5000);
  if (!released) return got;
  for (const auto& r : Recorder::Get().log)
    if (r.msg == WM_KEYDOWN || r.msg == WM_CHAR || r.msg == WM_SYSKEYDOWN || r.msg == WM_SYSCHAR)
      got.emplace_back(r.msg, r.wParam);
  return got;
}

TEST_F(QtBackendTest, KeysTypeTheTextOfTheKeyboardLayout) {
  QWidget* widget = nullptr;
  HWND w = ShownWindow(u"Qt layout", 400, 300, &widget);
  ASSERT_TRUE(w);
  SetFocus(w);
  Recorder::Get().Reset();
  const auto send = [&](QEvent::Type type, Qt::Key key, const QString& text, Qt::KeyboardModifiers held) {
    QTest::sendKeyEvent(type == QEvent::KeyPress ? QTest::Press : QTest::Release, widget, key, text, held);
  };
  // "@" with AltGr (a German layout): AltGr is no Alt, so the key stays a
  // plain key press with the layout's text; then a key whose character the
  // US keys do not have.
  send(QEvent::KeyPress, Qt::Key_AltGr, QString(), Qt::GroupSwitchModifier);
  send(QEvent::KeyPress, Qt::Key_At, QStringLiteral("@"), Qt::GroupSwitchModifier);
  send(QEvent::KeyRelease, Qt::Key_At, QStringLiteral("@"), Qt::NoModifier);
  send(QEvent::KeyRelease, Qt::Key_AltGr, QString(), Qt::NoModifier);
  send(QEvent::KeyPress, Qt::Key_degree, QStringLiteral("\u00B0"), Qt::NoModifier);
  send(QEvent::KeyRelease, Qt::Key_degree, QStringLiteral("\u00B0"), Qt::NoModifier);
  const auto got = KeysUpToThePacketsRelease();
  const std::vector<std::pair<UINT, WPARAM>> want = {
      {WM_KEYDOWN, '2'}, {WM_CHAR, u'@'}, {WM_KEYDOWN, VK_PACKET}, {WM_CHAR, 0xB0}};
  EXPECT_EQ(got, want);
  EXPECT_GE(GetKeyState(VK_MENU), 0);
  DestroyWindow(w);
}

// On a layout of another script the letter keys keep their Latin virtual
// keys by their place (the X key code), as shortcuts expect, and still type
// the layout's letters.
TEST_F(QtBackendTest, LettersOfOtherScriptsKeepTheirKeysPlace) {
  QWidget* widget = nullptr;
  HWND w = ShownWindow(u"Qt cyrillic", 400, 300, &widget);
  ASSERT_TRUE(w);
  SetFocus(w);
  Recorder::Get().Reset();
  const auto send = [&](QEvent::Type type, int key, quint32 keycode, const QString& text, Qt::KeyboardModifiers held) {
    QKeyEvent e(type, key, held, keycode, 0, 0, text);
    QCoreApplication::sendEvent(widget, &e);
  };
  // Ctrl with the key of S on a Russian layout (U+042B), then the key of D
  // alone, which types U+0432; then a letter whose key has no Latin place.
  send(QEvent::KeyPress, Qt::Key_Control, 37, QString(), Qt::ControlModifier);
  send(QEvent::KeyPress, 0x42B, 39, QStringLiteral("\u0013"), Qt::ControlModifier);
  send(QEvent::KeyRelease, 0x42B, 39, QString(), Qt::ControlModifier);
  send(QEvent::KeyRelease, Qt::Key_Control, 37, QString(), Qt::NoModifier);
  send(QEvent::KeyPress, 0x412, 40, QStringLiteral("\u0432"), Qt::NoModifier);
  send(QEvent::KeyRelease, 0x412, 40, QStringLiteral("\u0432"), Qt::NoModifier);
  send(QEvent::KeyPress, 0x416, 200, QStringLiteral("\u0436"), Qt::NoModifier);
  send(QEvent::KeyRelease, 0x416, 200, QStringLiteral("\u0436"), Qt::NoModifier);
  const auto got = KeysUpToThePacketsRelease();
  const std::vector<std::pair<UINT, WPARAM>> want = {
      {WM_KEYDOWN, VK_CONTROL}, {WM_KEYDOWN, 'S'},       {WM_CHAR, 0x13}, {WM_KEYDOWN, 'D'},
      {WM_CHAR, 0x432},         {WM_KEYDOWN, VK_PACKET}, {WM_CHAR, 0x436}};
  EXPECT_EQ(got, want);
  DestroyWindow(w);
}

TEST_F(QtBackendTest, MaximizedWindowsAreMaximizedInQt) {
  HWND w = CreateWindowEx(0, u"Recorder", u"Qt max", WS_OVERLAPPEDWINDOW, 10, 10, 100, 80, nullptr, nullptr,
                          nullptr, nullptr);
  ASSERT_TRUE(w);
  Recorder::Get().Reset();
  ShowWindow(w, SW_SHOWMAXIMIZED);
  EXPECT_TRUE(IsZoomed(w));
  const auto* size = Find(WM_SIZE, w);
  ASSERT_TRUE(size);
  EXPECT_EQ(size->wParam, WPARAM{SIZE_MAXIMIZED});
  QWidget* widget = TopLevel(QStringLiteral("Qt max"));
  ASSERT_TRUE(widget);
  EXPECT_TRUE(widget->windowState() & Qt::WindowMaximized);
}

// A shown window's frame bounds are Qt's frame geometry around it (the
// offscreen platform's frame is a border of two pixels).
TEST_F(QtBackendTest, AShownWindowsFrameBoundsAreQtsFrameAroundIt) {
  QWidget* widget = nullptr;
  HWND w = ShownWindow(u"Qt frame", 70, 80, &widget);
  ASSERT_TRUE(w);
  Rect bounds, window;
  ASSERT_EQ(DwmGetWindowAttribute(w, DWMWA_EXTENDED_FRAME_BOUNDS, &bounds, sizeof bounds), S_OK);
  GetWindowRect(w, &window);
  EXPECT_EQ(window, (Rect{70, 80, 270, 230}));
  const QRect frame = widget->frameGeometry();
  EXPECT_EQ(bounds, (Rect{frame.left(), frame.top(), frame.right() + 1, frame.bottom() + 1}));
  EXPECT_EQ(bounds, (Rect{68, 78, 272, 232}));
}

// A library starts the Qt back-end for its host only on an X display it can
// reach; once a program has initialised the layer it never does.
TEST_F(QtBackendTest, ClipCursorKeepsQtsPointerInside) {
  QWidget* widget = nullptr;
  HWND w = ShownWindow(u"Qt clip", 50, 60, &widget);
  ASSERT_TRUE(w);
  SetCapture(w);
  Rect window;
  GetWindowRect(w, &window);
  const Rect box{window.left + 10, window.top + 10, window.left + 60, window.top + 60};
  ClipCursor(&box);
  Recorder::Get().Reset();
  QTest::mouseMove(widget, QPoint(150, 120));  // outside the box
  ASSERT_TRUE(PumpUntil(WM_MOUSEMOVE, w));
  const auto* move = Find(WM_MOUSEMOVE, w);
  ASSERT_TRUE(move);
  EXPECT_EQ(move->lParam, MAKELPARAM(59, 59)) << "delivered at the box's edge";
  Point at;
  GetCursorPos(&at);
  EXPECT_EQ(at.x, box.right - 1);
  EXPECT_EQ(at.y, box.bottom - 1);
  EXPECT_EQ(QCursor::pos(), QPoint(box.right - 1, box.bottom - 1)) << "Qt's pointer moved back";
  ClipCursor(nullptr);
  ReleaseCapture();
}

TEST(HostScreen, OnlyAReachableXDisplayCounts) {
  ASSERT_TRUE(Initialize(BackendKind::Headless));
  struct Case {
    const char* display;
    const char* platform;
    bool screen;
  };
  const Case cases[] = {
      {nullptr, nullptr, false},          {":987654", nullptr, false},  {"unix:987654.0", nullptr, false},
      {"buildhost:10.0", nullptr, true},  {"buildhost:10", "xcb", true}, {"buildhost:10", "offscreen", false},
  };
  const std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
  const std::string platform = std::getenv("QT_QPA_PLATFORM") ? std::getenv("QT_QPA_PLATFORM") : "";
  for (const Case& c : cases) {
    c.display ? ::setenv("DISPLAY", c.display, 1) : ::unsetenv("DISPLAY");
    c.platform ? ::setenv("QT_QPA_PLATFORM", c.platform, 1) : ::unsetenv("QT_QPA_PLATFORM");
    EXPECT_EQ(HasScreen(), c.screen) << (c.display ? c.display : "(none)");
    EXPECT_FALSE(InitializeOnScreen());
  }
  display.empty() ? ::unsetenv("DISPLAY") : ::setenv("DISPLAY", display.c_str(), 1);
  platform.empty() ? ::unsetenv("QT_QPA_PLATFORM") : ::setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
}

}  // namespace
}  // namespace os

namespace os {
namespace {

TEST_F(QtBackendTest, TheMonitorUnderAPointIsAQtScreen) {
  const HMONITOR primary = MonitorFromPoint(Point{0, 0}, MONITOR_DEFAULTTOPRIMARY);
  MONITORINFO info;
  ASSERT_TRUE(GetMonitorInfo(primary, &info));
  EXPECT_EQ(info.dwFlags, MONITORINFOF_PRIMARY);
  EXPECT_EQ(info.rcMonitor.Width(), GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(info.rcMonitor.Height(), GetSystemMetrics(SM_CYSCREEN));
  EXPECT_GE(info.rcWork.Width(), 1);
}

}  // namespace
}  // namespace os
