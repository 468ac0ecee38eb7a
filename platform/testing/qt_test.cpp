#include "qt_test.h"

#include <algorithm>

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QWidget>

namespace os::testing {

bool PumpUntil(const std::function<bool()>& done, int ms) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < ms) {
    Msg m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&m);
      DispatchMessage(&m);
    }
    if (done && done()) return true;
    QTest::qWait(5);
  }
  return false;
}

void Pump(int ms) { PumpUntil(nullptr, ms); }

HWND CreateHostWindow(const char16_t* title, int x, int y, int width, int height) {
  WNDCLASSEX wc;
  wc.lpfnWndProc = &DefWindowProc;
  wc.lpszClassName = u"FerroTestHost";
  RegisterClassEx(&wc);  // a second registration in the same run changes nothing
  return CreateWindowEx(0, u"FerroTestHost", title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, x, y, width, height, nullptr,
                        nullptr, nullptr, nullptr);
}

QWidget* TopLevel(const QString& title) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->windowTitle() == title && w->isVisible()) return w;
  return nullptr;
}

QImage GrabTopLevel(const QString& title) {
  QWidget* w = TopLevel(title);
  return w ? w->grab().toImage() : QImage();
}

int CountColour(const QImage& image, COLORREF colour, int top, int bottom) {
  const QRgb wanted = qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour)) & 0xFFFFFF;
  if (bottom < 0) bottom = image.height();
  int count = 0;
  for (int y = std::max(top, 0); y < std::min(bottom, image.height()); ++y)
    for (int x = 0; x < image.width(); ++x) count += (image.pixel(x, y) & 0xFFFFFF) == wanted;
  return count;
}

}  // namespace os::testing
