#include "qt_test.h"

#include <algorithm>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QRegularExpression>
#include <QTest>
#include <QWidget>

#include "ui/controls.h"
#include "ui/qt/native.h"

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

namespace {

// The text as shown: a single '&' marks the mnemonic.
QString Shown(QString text) {
  text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  text.remove(QLatin1Char('&'));
  text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
  return text;
}

// The room the style leaves a button's label.
int ButtonRoom(const QAbstractButton& b) {
  QStyleOptionButton option;
  option.initFrom(&b);
  option.text = b.text();
  const bool check = qobject_cast<const QCheckBox*>(&b) || qobject_cast<const QRadioButton*>(&b);
  if (!check) {
    const int frame = b.style()->pixelMetric(QStyle::PM_ButtonMargin, &option, &b);
    return b.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &b).width() - frame;
  }
  const auto element =
      qobject_cast<const QCheckBox*>(&b) ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents;
  return b.style()->subElementRect(element, &option, &b).width();
}

}  // namespace

std::vector<std::string> CutTexts(HWND dialog) {
  std::vector<std::string> cuts;
  auto report = [&cuts](HWND control, const QString& text, int need, int room) {
    cuts.push_back("control " + std::to_string(GetDlgCtrlID(control)) + " \"" + text.toStdString() + "\" needs " +
                   std::to_string(need) + " pixels, has " + std::to_string(room));
  };
  for (HWND control = GetWindow(dialog, GW_CHILD); control; control = GetWindow(control, GW_HWNDNEXT)) {
    QWidget* w = ui::NativeWidget(control);
    if (!w || !IsWindowVisible(control)) continue;
    const QFontMetrics fm(w->font());
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
      // A picture button shows its picture, not its text.
      const bool picture = (GetWindowLongPtr(control, GWL_STYLE) & (BS_BITMAP | BS_ICON)) != 0;
      if (b->text().isEmpty() || !b->icon().isNull() || picture) continue;
      const QString text = Shown(b->text());
      const int need = fm.horizontalAdvance(text), room = ButtonRoom(*b);
      if (need > room) report(control, text, need, room);
    } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
      const QString text = Shown(g->title());
      const int need = fm.horizontalAdvance(text), room = g->width() - 2 * fm.horizontalAdvance(QLatin1Char(' '));
      if (!text.isEmpty() && need > room) report(control, text, need, room);
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
      const QString text = l->text();
      const QRect room = l->contentsRect();
      if (text.isEmpty() || room.width() <= 0) continue;
      if (!l->wordWrap()) {
        int need = 0;
        for (const QString& line : text.split(QLatin1Char('\n'))) need = std::max(need, fm.horizontalAdvance(line));
        if (need > room.width()) report(control, text, need, room.width());
        continue;
      }
      int word = 0;
      for (const QString& part : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        word = std::max(word, fm.horizontalAdvance(part));
      const int height = fm.boundingRect(QRect(0, 0, room.width(), 100000), Qt::TextWordWrap, text).height();
      if (word > room.width()) report(control, text, word, room.width());
      else if (height > room.height()) report(control, text + " (height)", height, room.height());
    }
  }
  return cuts;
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
