#include "qt_test.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QRegularExpression>
#include <QHeaderView>
#include <QTest>
#include <QTreeWidget>
#include <QWidget>

#include "gdi/dc.h"
#include "gdi/recorder.h"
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

// The blank a line edit keeps on each side of its text, inside the style's
// contents rectangle (Qt's own, not given by the style).
constexpr int kLineEditMargin = 2;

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

std::string Utf8(std::u16string_view text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())).toStdString();
}

// The dialog's control that holds a window (the window itself for a control).
HWND ControlOf(HWND dialog, HWND window) {
  while (window && GetParent(window) && GetParent(window) != dialog) window = GetParent(window);
  return window;
}

// Texts that the layer's own painting draws cut: each text call of a DC
// whose text runs past its rectangle (DrawText, ExtTextOut with
// ETO_CLIPPED) or past the DC's clip box, measured with the DC's font as
// the call finds it.
class TextCutRecorder final : public DcRecorder {
 public:
  TextCutRecorder(HWND dialog, std::vector<std::string>& cuts) : dialog_(dialog), cuts_(cuts) {}
  // The window being painted: the one a memory DC's text belongs to.
  void Painting(HWND window) { painting_ = window; }

  void Record(const DcCall& c) override {
    if (c.inPath || !c.dc) return;
    if (c.op == DcOp::BitBlt || c.op == DcOp::StretchBlt || c.op == DcOp::AlphaBlend || c.op == DcOp::TransparentBlt ||
        c.op == DcOp::StretchDIBits) {
      // A picture the painting cuts: its destination runs past the clip box.
      Rect room;
      c.dc->GetClipBox(&room);
      const Rect& to = c.rect;
      const int width = std::abs(to.right - to.left), height = std::abs(to.bottom - to.top);
      const int shownWidth =
          std::min(std::max(to.left, to.right), room.right) - std::max(std::min(to.left, to.right), room.left);
      const int shownHeight =
          std::min(std::max(to.top, to.bottom), room.bottom) - std::max(std::min(to.top, to.bottom), room.top);
      // A window's paint buffer put on its window covers the window from its
      // corner; a window that scrolls (a list view's rows) shows a part of a
      // wider picture by design.
      const bool buffer = c.hwnd && to.left <= room.left && to.top <= room.top;
      if (!buffer && !Scrolls(c.hwnd ? c.hwnd : painting_) && width > 0 && height > 0 && shownWidth > 0 &&
          shownHeight > 0 && (shownWidth < width || shownHeight < height))
        Report(c, u"a picture", std::to_string(width) + " x " + std::to_string(height),
               std::to_string(shownWidth) + " x " + std::to_string(shownHeight));
      return;
    }
    if (c.op == DcOp::DrawText) {
      std::u16string text = c.text;
      if (!(c.flags & DT_NOPREFIX)) text = Shown(QString::fromStdU16String(text)).toStdU16String();
      int need = 0;
      std::size_t start = 0;
      for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != u'\n') continue;
        need = std::max(need, Width(c.dc, std::u16string_view(text).substr(start, i - start)));
        start = i + 1;
      }
      Check(c, text, need, c.rect.right - c.rect.left);
      return;
    }
    if (c.op != DcOp::TextOut && c.op != DcOp::ExtTextOut) return;
    if (c.points.empty() || (c.textAlign & TA_UPDATECP) || c.font.lfEscapement != 0) return;
    const int need = Width(c.dc, c.text);
    int left = c.points[0].x;
    if ((c.textAlign & TA_CENTER) == TA_CENTER) left -= need / 2;
    else if (c.textAlign & TA_RIGHT) left -= need;
    Rect room;
    c.dc->GetClipBox(&room);
    ScrolledRoom(c, room);
    if (c.op == DcOp::ExtTextOut && (c.flags & ETO_CLIPPED)) {
      room.left = std::max(room.left, std::min(c.rect.left, c.rect.right));
      room.right = std::min(room.right, std::max(c.rect.left, c.rect.right));
    }
    const int shown = std::min(left + need, room.right) - std::max(left, room.left);
    if (shown < need) Check(c, c.text, need, std::max(0, shown));
  }

 private:
  static int Width(HDC dc, std::u16string_view text) {
    Size size;
    return dc->GetTextExtentPoint32(text.data(), static_cast<int>(text.size()), &size) ? size.cx : 0;
  }
  void Check(const DcCall& c, const std::u16string& text, int need, int room) {
    if (need <= room || text.find_first_not_of(u' ') == std::u16string::npos) return;
    Report(c, u"\"" + text + u"\"", std::to_string(need) + " pixels", std::to_string(room));
  }
  void Report(const DcCall& c, const std::u16string& what, const std::string& need, const std::string& room) {
    const HWND window = c.hwnd ? c.hwnd : painting_;
    const HWND control = ControlOf(dialog_, window);
    char16_t kind[64] = {};
    GetClassName(window, kind, 64);
    cuts_.push_back("control " + std::to_string(GetDlgCtrlID(control)) + " (" + Utf8(kind) + ") " + Utf8(what) +
                    " needs " + need + ", has " + room);
  }
  static bool Scrolls(HWND window) {
    return window &&
           ((GetWindowLongPtr(window, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL)) || IsClass(window, u"SysListView32"));
  }
  static bool IsClass(HWND window, std::u16string_view name) {
    char16_t kind[64] = {};
    return GetClassName(window, kind, 64) && EqualsNoCase(kind, name);
  }
  // A list box with a horizontal bar scrolled sideways shows its rows from
  // the bar's place on: a row's start may lie left of its client area. Its
  // end must lie inside: a user reads what the list shows of a row as the
  // row, so a row that runs past the right edge is cut.
  void ScrolledRoom(const DcCall& c, Rect& room) const {
    const HWND window = c.hwnd ? c.hwnd : painting_;
    if (!window || !IsClass(window, u"LISTBOX") || !(GetWindowLongPtr(window, GWL_STYLE) & WS_HSCROLL)) return;
    SCROLLINFO bar{};
    bar.fMask = SIF_POS;
    const int first = GetScrollInfo(window, SB_HORZ, &bar) ? bar.nPos : 0;
    room.left = std::min(room.left, -first);
  }
  static bool EqualsNoCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(a[i] < 0x80 ? a[i] : 0)) !=
          std::tolower(static_cast<unsigned char>(b[i] < 0x80 ? b[i] : 0)))
        return false;
    return true;
  }

  HWND dialog_;
  HWND painting_ = nullptr;
  std::vector<std::string>& cuts_;
};

BOOL CollectWindow(HWND window, LPARAM list) {
  reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
  return true;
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
    } else if (auto* edit = qobject_cast<QLineEdit*>(w); edit && edit->isReadOnly()) {
      // A result field (a user reads its text as shown, types none) inside
      // the frame and margins the style leaves its text.
      QStyleOptionFrame option;
      option.initFrom(edit);
      option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
      const QMargins margins = edit->textMargins();
      const int room = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit).width() -
                       margins.left() - margins.right() - 2 * kLineEditMargin;
      const int need = fm.horizontalAdvance(edit->text());
      if (!edit->text().isEmpty() && need > room) report(control, edit->text(), need, room);
    } else if (auto* tree = qobject_cast<QTreeWidget*>(w)) {
      // A list view's column headings, inside the style's margins of a section.
      const QHeaderView* header = tree->header();
      const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
      const QFontMetrics hm(header->font());
      for (int i = 0; i < tree->columnCount() && !tree->isHeaderHidden(); ++i) {
        const QString text = tree->headerItem()->text(i);
        const int need = hm.horizontalAdvance(text), room = header->sectionSize(i) - margin;
        if (!text.isEmpty() && need > room) report(control, text, need, room);
      }
    }
  }
  // What the layer paints itself: every window inside the dialog painted
  // once more, its text calls measured.
  std::vector<HWND> windows{dialog};  // what the window paints itself, then its children
  EnumChildWindows(dialog, &CollectWindow, reinterpret_cast<LPARAM>(&windows));
  // A list view the layer paints: columns past its right edge are cut
  // unless its horizontal bar reaches them.
  for (HWND window : windows) {
    char16_t kind[64] = {};
    GetClassName(window, kind, 64);
    if (std::u16string_view(kind) != WC_LISTVIEW || ui::NativeWidget(window) || !IsWindowVisible(window)) continue;
    const auto header = reinterpret_cast<HWND>(SendMessage(window, LVM_GETHEADER, 0, 0));
    const auto count = header ? static_cast<int>(SendMessage(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
    int need = 0;
    for (int i = 0; i < count; ++i)
      need += static_cast<int>(SendMessage(window, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(i), 0));
    Rect client;
    GetClientRect(window, &client);
    if (need > client.Width() && !(GetWindowLongPtr(window, GWL_STYLE) & WS_HSCROLL))
      cuts.push_back("control " + std::to_string(GetDlgCtrlID(ControlOf(dialog, window))) +
                     " (SysListView32) columns need " + std::to_string(need) + " pixels, has " +
                     std::to_string(client.Width()) + " and no horizontal scroll bar");
  }
  TextCutRecorder recorder(dialog, cuts);
  SetRecorderForNewDcs(&recorder);
  for (HWND window : windows) {
    if (!IsWindowVisible(window)) continue;
    recorder.Painting(window);
    InvalidateRect(window, nullptr, true);
    UpdateWindow(window);
  }
  SetRecorderForNewDcs(nullptr);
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
