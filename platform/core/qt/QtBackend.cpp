// The Qt 6 back-end: every window of the model is a QWidget (top-level
// windows are Qt windows, child windows child widgets), painted from the
// window's back buffer; Qt input is translated into the model's input and
// queued in order; GetMessage waits in Qt's event loop, woken by a Qt timer
// at the next timer deadline.

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QBitmap>
#include <QCloseEvent>
#include <QCursor>
#include <QAbstractEventDispatcher>
#include <QFontMetrics>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QPointingDevice>
#include <QPainter>
#include <QScreen>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "core/backend.h"
#include "core/constants.h"
#include "core/message.h"
#include "core/model.h"
#include "core/signals.h"
#include "core/threads.h"
#include "core/workers.h"
#include "core/window.h"
#include "gdi/faces_qt.h"

namespace os::detail {

namespace {

int g_handlerDepth = 0;  // model code running inside a Qt event handler

// The X window a key that another client sent (SendEvent, as `xdotool key
// --window` does) was sent to. Qt hands every key to the window that has its
// focus; the layer gives such a key to the window it was meant for.
class SentKeyFilter final : public QAbstractNativeEventFilter {
 public:
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t" || !message) return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const std::uint8_t kind = event->response_type & 0x7F;
    if (kind == XCB_KEY_PRESS || kind == XCB_KEY_RELEASE)
      window = (event->response_type & 0x80) ? static_cast<const xcb_key_press_event_t*>(message)->event : 0;
    return false;
  }
  std::uint32_t window = 0;
};

// Never destroyed: its destructor would ask the event dispatcher, which has
// gone with the application at exit.
SentKeyFilter& SentKeys() {
  static auto* filter = new SentKeyFilter;
  return *filter;
}

struct HandlerScope {
  HandlerScope() { ++g_handlerDepth; }
  ~HandlerScope() { --g_handlerDepth; }
};

char g_arg0[] = "ferrolux";
char g_argPlatform[] = "-platform";

QApplication* MakeApplication(bool offscreen) {
  static int argc = 0;
  static char* argv[4] = {};
  // The offscreen platform, with the options QT_QPA_PLATFORM gives it when
  // it names that platform (such as a file of its screens).
  static std::string platform;
  argc = 0;
  argv[argc++] = g_arg0;
  if (offscreen) {
    const char* named = std::getenv("QT_QPA_PLATFORM");
    platform = named && std::string_view(named).starts_with("offscreen:") ? named : "offscreen";
    argv[argc++] = g_argPlatform;
    argv[argc++] = platform.data();
  }
  argv[argc] = nullptr;
  auto* app = new QApplication(argc, argv);
  app->installNativeEventFilter(&SentKeys());
  // Widgets draw with the pictures' sans face at the theme's size, not with
  // what fontconfig makes of the theme's family.
  QFont font = gdi::PictureFont(u"");
  const QFont theme = QGuiApplication::font();
  if (theme.pixelSize() > 0) font.setPixelSize(theme.pixelSize());
  else font.setPointSizeF(theme.pointSizeF() > 0 ? theme.pointSizeF() : 9);
  QApplication::setFont(font);
  // The application goes at exit, so that Qt hands its font configuration
  // back. What its destruction uses must outlive it: made now, it is torn
  // down after the handler registered below has run. That is Qt's
  // input-device registry, the per-thread store of the current GL context,
  // which every native window asks while it goes, and the font cache. Hiding
  // a window under the pointer (a dialog without an owner sits at the
  // screen's origin) makes Qt's hidden desktop widget, which only the
  // application's destruction deletes; with the store made later it was gone
  // by then and that last window crashed the exit.
  QPointingDevice::primaryPointingDevice();
  QInputDevice::primaryKeyboard();
  QOpenGLContext::currentContext();
  QFontMetrics(QGuiApplication::font()).height();
  std::atexit([] { delete QCoreApplication::instance(); });
  return app;
}

Qt::CursorShape ShapeFor(UINT id) {
  switch (id) {
    case 0: return Qt::BlankCursor;
    case IDC_IBEAM: return Qt::IBeamCursor;
    case IDC_WAIT: return Qt::WaitCursor;
    case IDC_CROSS: return Qt::CrossCursor;
    case IDC_UPARROW: return Qt::UpArrowCursor;
    case IDC_SIZE:
    case IDC_SIZEALL: return Qt::SizeAllCursor;
    case IDC_SIZENWSE: return Qt::SizeFDiagCursor;
    case IDC_SIZENESW: return Qt::SizeBDiagCursor;
    case IDC_SIZEWE: return Qt::SizeHorCursor;
    case IDC_SIZENS: return Qt::SizeVerCursor;
    case IDC_NO: return Qt::ForbiddenCursor;
    case IDC_HAND: return Qt::PointingHandCursor;
    case IDC_APPSTARTING: return Qt::BusyCursor;
    case IDC_HELP: return Qt::WhatsThisCursor;
    default: return Qt::ArrowCursor;
  }
}

// The virtual key of a character key by its place on the keyboard (the X
// server's key code, as the evdev driver numbers the keys), as a US layout
// names it: a layout of another script (Cyrillic, Greek, ...) keeps the
// Latin keys' codes, so Ctrl+S is the same key on every layout.
UINT VirtualKeyAtPlace(quint32 keycode) {
  static constexpr struct {
    quint32 first;
    std::string_view keys;
  } kRows[] = {{10, "1234567890"}, {24, "QWERTYUIOP"}, {38, "ASDFGHJKL"}, {52, "ZXCVBNM"}};
  for (const auto& row : kRows)
    if (keycode >= row.first && keycode - row.first < row.keys.size())
      return static_cast<UINT>(row.keys[keycode - row.first]);
  switch (keycode) {
    case 20: return VK_OEM_MINUS;
    case 21: return VK_OEM_PLUS;
    case 34: return VK_OEM_4;
    case 35: return VK_OEM_6;
    case 47: return VK_OEM_1;
    case 48: return VK_OEM_7;
    case 49: return VK_OEM_3;
    case 51: return VK_OEM_5;
    case 59: return VK_OEM_COMMA;
    case 60: return VK_OEM_PERIOD;
    case 61: return VK_OEM_2;
    default: return 0;
  }
}

// Qt keys to virtual keys, on a US layout; shifted symbols map back to the
// key that types them. A letter of a script without Latin letters takes the
// virtual key of its place.
UINT VirtualKey(const QKeyEvent& e) {
  const int k = e.key();
  const bool keypad = e.modifiers() & Qt::KeypadModifier;
  if (keypad) {
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return VK_NUMPAD0 + static_cast<UINT>(k - Qt::Key_0);
    switch (k) {
      case Qt::Key_Plus: return VK_ADD;
      case Qt::Key_Minus: return VK_SUBTRACT;
      case Qt::Key_Asterisk: return VK_MULTIPLY;
      case Qt::Key_Slash: return VK_DIVIDE;
      case Qt::Key_Period:
      case Qt::Key_Comma: return VK_DECIMAL;
      case Qt::Key_Enter: return VK_RETURN;
      default: break;
    }
  }
  if (k >= Qt::Key_A && k <= Qt::Key_Z) return static_cast<UINT>('A' + (k - Qt::Key_A));
  if (k >= Qt::Key_0 && k <= Qt::Key_9) return static_cast<UINT>('0' + (k - Qt::Key_0));
  if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return VK_F1 + static_cast<UINT>(k - Qt::Key_F1);
  switch (k) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    // AltGr (Qt::Key_AltGr) has none: it picks the characters of a layout's
    // third level and is no Alt, which would make the keys it types menu keys.
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Pause: return VK_PAUSE;
    case Qt::Key_CapsLock: return VK_CAPITAL;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Print: return VK_SNAPSHOT;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Help: return VK_HELP;
    case Qt::Key_Meta: return VK_LWIN;
    case Qt::Key_Menu: return VK_APPS;
    case Qt::Key_NumLock: return VK_NUMLOCK;
    case Qt::Key_ScrollLock: return VK_SCROLL;
    case Qt::Key_Exclam: return '1';
    case Qt::Key_At: return '2';
    case Qt::Key_NumberSign: return '3';
    case Qt::Key_Dollar: return '4';
    case Qt::Key_Percent: return '5';
    case Qt::Key_AsciiCircum: return '6';
    case Qt::Key_Ampersand: return '7';
    case Qt::Key_Asterisk: return '8';
    case Qt::Key_ParenLeft: return '9';
    case Qt::Key_ParenRight: return '0';
    case Qt::Key_Semicolon:
    case Qt::Key_Colon: return VK_OEM_1;
    case Qt::Key_Equal:
    case Qt::Key_Plus: return VK_OEM_PLUS;
    case Qt::Key_Comma:
    case Qt::Key_Less: return VK_OEM_COMMA;
    case Qt::Key_Minus:
    case Qt::Key_Underscore: return VK_OEM_MINUS;
    case Qt::Key_Period:
    case Qt::Key_Greater: return VK_OEM_PERIOD;
    case Qt::Key_Slash:
    case Qt::Key_Question: return VK_OEM_2;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde: return VK_OEM_3;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft: return VK_OEM_4;
    case Qt::Key_Backslash:
    case Qt::Key_Bar: return VK_OEM_5;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight: return VK_OEM_6;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl: return VK_OEM_7;
    default: break;
  }
  if (k > 0xFF && k < 0x10000 && QChar(char16_t(k)).isLetter()) return VirtualKeyAtPlace(e.nativeScanCode());
  return 0;
}

bool IsExtended(UINT vk) {
  switch (vk) {
    case VK_PRIOR: case VK_NEXT: case VK_END: case VK_HOME: case VK_LEFT: case VK_UP:
    case VK_RIGHT: case VK_DOWN: case VK_INSERT: case VK_DELETE: case VK_DIVIDE:
      return true;
    default:
      return false;
  }
}

input::Button ButtonOf(Qt::MouseButton b) {
  switch (b) {
    case Qt::RightButton: return input::Button::Right;
    case Qt::MiddleButton: return input::Button::Middle;
    case Qt::BackButton: return input::Button::X1;
    case Qt::ForwardButton: return input::Button::X2;
    default: return input::Button::Left;
  }
}

// Rows y0 <= y < y1 of area (within the surface) as opaque pixels, row y
// at to + y * stride (the layer keeps 0 in the fourth byte).
void OpaqueRows(const Surface& s, const QRect& area, uchar* to, qsizetype stride, int y0, int y1) {
  for (int y = y0; y < y1; ++y) {
    auto* row = reinterpret_cast<QRgb*>(to + stride * y);
    const int sy = area.top() + y, sx = area.left();
    if (s.BitsPerPixel() == 32) {
      const std::uint8_t* from = s.Row(sy) + std::size_t(sx) * 4;
      for (int x = 0; x < area.width(); ++x) {
        std::uint32_t v;
        std::memcpy(&v, from + std::size_t(x) * 4, 4);
        row[x] = 0xFF000000u | (v & 0x00FFFFFFu);
      }
    } else {
      for (int x = 0; x < area.width(); ++x) row[x] = 0xFF000000u | s.Get(sx + x, sy);
    }
  }
}

// The pixels of the surface as an opaque image.
QImage OpaqueImage(const Surface& s) {
  QImage img(s.Width(), s.Height(), QImage::Format_RGB32);
  OpaqueRows(s, QRect(0, 0, s.Width(), s.Height()), img.bits(), img.bytesPerLine(), 0, s.Height());
  return img;
}

// The pixels of area (within the surface) made opaque at the same place of
// image, which is kept at the surface's size from one paint to the next: a
// window's picture is not allocated (and its pages faulted in) anew at each
// paint. A large area is converted in bands of rows on the workers.
void OpaqueInto(const Surface& s, const QRect& area, QImage& image) {
  if (image.width() != s.Width() || image.height() != s.Height() || image.format() != QImage::Format_RGB32)
    image = QImage(s.Width(), s.Height(), QImage::Format_RGB32);
  const qsizetype stride = image.bytesPerLine();
  uchar* to = image.bits() + stride * area.top() + qsizetype(area.left()) * 4;
  constexpr std::int64_t kPixelsPerBand = 1 << 17;
  const int bands = int(std::clamp<std::int64_t>(std::int64_t(area.width()) * area.height() / kPixelsPerBand, 1, 16));
  const int rows = (area.height() + bands - 1) / bands;
  ParallelFor(std::size_t(bands), [&](std::size_t k) {
    const int y0 = int(k) * rows;
    OpaqueRows(s, area, to, stride, y0, std::min(area.height(), y0 + rows));
  });
}

QColor SysColor(int index) {
  const COLORREF c = GetSysColor(index);
  return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

class HostWidget final : public QWidget {
 public:
  HostWidget(HWND h, QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags), hwnd(h) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
    setFocusPolicy(parent && !(flags & Qt::Window) ? Qt::NoFocus : Qt::StrongFocus);
  }

  HWND hwnd;
  bool applying = false;  // the model is setting the geometry

 protected:
  bool focusNextPrevChild(bool) override { return false; }

  void paintEvent(QPaintEvent* e) override {
    WindowData* w = Find(hwnd);
    if (!w) return;
    // A window already inside its own paint is only shown, not painted again.
    if (!w->update.IsEmpty() && !painting_ && w->painting == 0) {
      HandlerScope scope;
      painting_ = true;
      SendMessage(hwnd, WM_PAINT, 0, 0);
      painting_ = false;
      if (!(w = Find(hwnd))) return;
    }
    QPainter p(this);
    const Insets in = w->insets;
    if (in.left || in.top || in.right || in.bottom) {
      p.fillRect(rect(), SysColor(COLOR_BTNFACE));
      p.setPen(SysColor(COLOR_BTNSHADOW));
      p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    // Only what this paint shows is converted: a whole window's pixels each
    // time cost milliseconds a frame where a strip or the cursor changed.
    if (const std::shared_ptr<Surface> back = BackBuffer(hwnd)) {
      const QRect area = e->rect().translated(-in.left, -in.top) & QRect(0, 0, back->Width(), back->Height());
      if (!area.isEmpty()) {
        OpaqueInto(*back, area, shown_);
        p.drawImage(QPoint(in.left + area.left(), in.top + area.top()), shown_, area);
      }
    }
    if (w->menuBarPixels) p.drawImage(QPoint(in.left, in.top - w->menuBarHeight), OpaqueImage(*w->menuBarPixels));
    if ((w->style & (WS_VSCROLL | WS_HSCROLL)) && !painting_)
      for (const FramePiece& piece : PaintFrame(hwnd))
        if (piece.pixels) p.drawImage(QPoint(piece.rect.left, piece.rect.top), OpaqueImage(*piece.pixels));
  }

  void mousePressEvent(QMouseEvent* e) override { Mouse(e, input::Action::Down); }
  void mouseReleaseEvent(QMouseEvent* e) override { Mouse(e, input::Action::Up); }
  void mouseDoubleClickEvent(QMouseEvent* e) override { Mouse(e, input::Action::DoubleClick); }
  void mouseMoveEvent(QMouseEvent* e) override { Mouse(e, input::Action::Move); }

  void wheelEvent(QWheelEvent* e) override {
    const QPoint d = e->angleDelta();
    const Point screen = ModelScreen(e->position().toPoint());
    const HWND under = UnderPointer(screen);
    Point client = screen;
    ScreenToClient(under, &client);
    input::SyncModifiers(e->modifiers() & Qt::ShiftModifier, e->modifiers() & Qt::ControlModifier,
                         e->modifiers() & Qt::AltModifier);
    if (d.y()) input::Wheel(under, client, d.y(), false);
    if (d.x()) input::Wheel(under, client, -d.x(), true);
    e->accept();
  }

  void keyPressEvent(QKeyEvent* e) override { Key(e, true); }
  void keyReleaseEvent(QKeyEvent* e) override { Key(e, false); }

  void leaveEvent(QEvent*) override { input::Leave(hwnd); }

  void resizeEvent(QResizeEvent*) override { HostGeometry(); }
  void moveEvent(QMoveEvent*) override { HostGeometry(); }

  void closeEvent(QCloseEvent* e) override {
    e->ignore();
    HostCloseRequested(hwnd);
  }

  void changeEvent(QEvent* e) override {
    if (e->type() == QEvent::ActivationChange && isWindow() && isActiveWindow()) {
      HandlerScope scope;
      HostActivatedWindow(hwnd);
    }
    QWidget::changeEvent(e);
  }

 private:
  // A widget position on the model's screen (the desktop's frame around a
  // top-level window is not part of the model).
  Point ModelScreen(QPoint local) const {
    Point p{local.x(), local.y()};
    if (const WindowData* w = Find(hwnd)) {
      const Point o = WindowOriginOnScreen(*w);
      p.x += o.x;
      p.y += o.y;
    }
    return p;
  }

  HWND UnderPointer(Point screen) const {
    if (GetCapture()) return GetCapture();
    const HWND h = WindowFromPoint(screen);
    return h && GetAncestor(h, GA_ROOT) == GetAncestor(hwnd, GA_ROOT) ? h : hwnd;
  }

  void Mouse(QMouseEvent* e, input::Action action) {
    const Point screen = ModelScreen(e->position().toPoint());
    const HWND under = UnderPointer(screen);
    Point client = screen;
    ScreenToClient(under, &client);
    input::SyncModifiers(e->modifiers() & Qt::ShiftModifier, e->modifiers() & Qt::ControlModifier,
                         e->modifiers() & Qt::AltModifier);
    input::Mouse(under, client, action, ButtonOf(e->button()));
    e->accept();
  }

  void Key(QKeyEvent* e, bool down) {
    // A key the table does not name still types its text.
    const QString text = e->text();
    UINT vk = VirtualKey(*e);
    if (!vk && text.size() == 1 && text.at(0).isPrint()) vk = VK_PACKET;
    if (!vk) return;
    const char16_t ch = down && text.size() == 1 ? static_cast<char16_t>(text.at(0).unicode()) : 0;
    // Shift and Ctrl as the desktop holds them: a release that a native
    // widget took (an edit takes the keys typed into it) leaves no key held
    // for the next window's keys.
    const Qt::KeyboardModifiers held = e->modifiers();
    input::SyncModifiers(vk == VK_SHIFT ? down : bool(held & Qt::ShiftModifier),
                         vk == VK_CONTROL ? down : bool(held & Qt::ControlModifier), GetAsyncKeyState(VK_MENU) < 0);
    input::Key(vk, down, ch, e->isAutoRepeat(), e->nativeScanCode() & 0xFF, IsExtended(vk), SentTo());
    e->accept();
  }

  // The top-level window a key sent by another client was meant for, if it
  // is one of the layer's.
  static HWND SentTo() {
    const std::uint32_t window = std::exchange(SentKeys().window, 0);
    if (!window) return nullptr;
    const auto* widget = dynamic_cast<const HostWidget*>(QWidget::find(static_cast<WId>(window)));
    return widget ? widget->hwnd : nullptr;
  }

  void HostGeometry() {
    if (applying || !isWindow()) return;
    WindowData* w = Find(hwnd);
    if (!w || w->show == ShowState::Minimized) return;
    const QRect g = geometry();
    HandlerScope scope;
    HostMovedWindow(hwnd, Rect{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()});
  }

  bool painting_ = false;
  QImage shown_;  // the back buffer's pixels as last shown, kept for the next paint
};

// The desktop's kind of a top-level window. An owned window is a transient
// of its owner's window (the window manager keeps it above the owner): a
// dialog box or a captioned popup is a dialog, a tool window a utility
// window, a caption-less popup (a tip, a drop-down) is shown by the server
// alone, above everything, and never takes the focus. Qt writes
// WM_TRANSIENT_FOR only for those kinds, so a plain owned window is a dialog
// too. A dialog box (a message box among them) is a dialog even without an
// owner: the window manager gives it no minimise or maximise button unless
// its style asks for them.
Qt::WindowFlags TopLevelFlags(const WindowData& w, bool owned) {
  const bool captioned = (w.style & WS_CAPTION) == WS_CAPTION;
  const bool popup = (w.style & WS_POPUP) != 0;
  const bool dialogBox = w.cls && w.cls->key == u"#32770";
  Qt::WindowFlags flags = Qt::Window;
  if (w.exStyle & WS_EX_TOOLWINDOW) flags = Qt::Tool;
  else if (owned && popup && !captioned) flags = Qt::ToolTip;
  else if (owned || dialogBox) flags = Qt::Dialog;
  if (popup && !captioned) flags |= Qt::FramelessWindowHint;
  if (flags != Qt::ToolTip && (flags & Qt::Dialog) == Qt::Dialog) {
    flags |= Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (w.style & WS_MINIMIZEBOX) flags |= Qt::WindowMinimizeButtonHint;
    if (w.style & WS_MAXIMIZEBOX) flags |= Qt::WindowMaximizeButtonHint;
  }
  if (w.exStyle & WS_EX_TOPMOST) flags |= Qt::WindowStaysOnTopHint;
  return flags;
}

// The window's widget; none once the application is gone: its widgets went
// with it, as when the display's connection breaks and the process exits
// with windows still open.
HostWidget* View(HWND hwnd) {
  WindowData* w = Find(hwnd);
  return w && QCoreApplication::instance() ? static_cast<HostWidget*>(w->view) : nullptr;
}

class QtBackend final : public Backend {
 public:
  QtBackend() {
    StartSharedClock(false);
    // A post from another thread wakes the GUI thread's wait.
    QThread* gui = QCoreApplication::instance()->thread();
    SetGuiWake([gui] {
      if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(gui)) dispatcher->wakeUp();
    });
    wake_.setSingleShot(true);
    QObject::connect(&wake_, &QTimer::timeout, [] {});
  }

  ~QtBackend() override {
    SetGuiWake(nullptr);
    FlushDeletes();
  }

  std::uint64_t NowMs() override { return SharedClockMs(); }

  Size ScreenSize() override {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return Size{1920, 1080};
    const QSize s = screen->geometry().size();
    return Size{s.width(), s.height()};
  }

  std::vector<Screen> Screens() override {
    std::vector<Screen> out;
    auto rectOf = [](const QRect& r) { return Rect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; };
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (primary) out.push_back({rectOf(primary->geometry()), rectOf(primary->availableGeometry())});
    for (const QScreen* screen : QGuiApplication::screens())
      if (screen && screen != primary) out.push_back({rectOf(screen->geometry()), rectOf(screen->availableGeometry())});
    if (out.empty()) return Backend::Screens();
    return out;
  }

  // The window manager frames a window when it maps it; Qt knows the frame
  // once the window is exposed. Until then the events of the desktop (not
  // the user's input) are handled, for a short while at most.
  std::optional<Rect> FrameBounds(HWND hwnd, const Rect&) override {
    constexpr std::uint64_t kFrameWaitMs = 2000;
    const std::uint64_t deadline = NowMs() + kFrameWaitMs;
    // A timer of its own: the call may come from inside a wait of Wait's.
    QTimer wake;
    wake.setSingleShot(true);
    QObject::connect(&wake, &QTimer::timeout, [] {});
    for (;;) {
      HostWidget* widget = View(hwnd);
      if (!widget || !widget->isVisible() || widget->isMinimized()) return std::nullopt;
      if (widget->windowHandle() && widget->windowHandle()->isExposed()) {
        const QRect f = widget->frameGeometry();
        return Rect{f.left(), f.top(), f.left() + f.width(), f.top() + f.height()};
      }
      const std::uint64_t now = NowMs();
      if (now >= deadline) return std::nullopt;
      wake.start(static_cast<int>(deadline - now));
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
    }
  }

  void Pump() override {
    FlushDeletes();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  }

  bool Wait(std::optional<std::uint64_t> deadline) override {
    FlushDeletes();
    WatchSignals();
    if (deadline) {
      const std::uint64_t now = NowMs();
      wake_.start(static_cast<int>(std::min<std::uint64_t>(*deadline > now ? *deadline - now : 0, 1u << 30)));
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    wake_.stop();
    return true;
  }

  void WindowCreated(HWND hwnd) override {
    WindowData* w = Find(hwnd);
    QWidget* parent = nullptr;
    Qt::WindowFlags flags;
    if (w->parent) {
      parent = View(w->parent);
    } else {
      parent = w->owner ? View(w->owner) : nullptr;
      flags = TopLevelFlags(*w, parent != nullptr);
    }
    auto* widget = new HostWidget(hwnd, parent, flags);
    w->view = widget;
    // A child made without WS_VISIBLE stays hidden when its parent shows
    // (Qt shows the children of a shown widget unless told otherwise).
    if (w->parent && !(w->style & WS_VISIBLE)) widget->hide();
    Place(hwnd);
    WindowIconChanged(hwnd);
  }

  // A top-level window shows its own icons (WM_SETICON), else its class's.
  void WindowIconChanged(HWND hwnd) override {
    WindowData* w = Find(hwnd);
    HostWidget* widget = View(hwnd);
    if (!w || !widget || w->parent) return;
    QIcon icon;
    for (const HICON h : {w->iconSmall ? w->iconSmall : w->cls->iconSmall, w->iconBig ? w->iconBig : w->cls->icon}) {
      int width = 0, height = 0;
      std::vector<std::uint32_t> pixels;
      if (!h || !GetIconPixels(h, &width, &height, &pixels) || width <= 0 || height <= 0) continue;
      QImage picture(width, height, QImage::Format_ARGB32);
      for (int y = 0; y < height; ++y)
        std::copy_n(pixels.data() + std::size_t(y) * std::size_t(width), width,
                    reinterpret_cast<QRgb*>(picture.scanLine(y)));
      icon.addPixmap(QPixmap::fromImage(picture));
    }
    if (!icon.isNull()) widget->setWindowIcon(icon);
  }

  void WindowDestroyed(HWND hwnd) override {
    HostWidget* widget = View(hwnd);
    if (!widget) return;
    Find(hwnd)->view = nullptr;
    widget->hwnd = nullptr;
    if (widget->mouseGrabber() == widget) widget->releaseMouse();
    widget->hide();
    widget->setParent(nullptr);
    widget->deleteLater();
  }

  void WindowGeometryChanged(HWND hwnd) override { Place(hwnd); }

  void WindowVisibilityChanged(HWND hwnd) override {
    WindowData* w = Find(hwnd);
    HostWidget* widget = View(hwnd);
    if (!w || !widget) return;
    if (!(w->style & WS_VISIBLE)) {
      widget->hide();
      return;
    }
    if (w->parent) widget->show();
    else if (w->show == ShowState::Minimized) widget->showMinimized();
    else if (w->show == ShowState::Maximized) widget->showMaximized();
    else widget->show();
  }

  void WindowTextChanged(HWND hwnd) override {
    WindowData* w = Find(hwnd);
    HostWidget* widget = View(hwnd);
    if (w && widget && !w->parent)
      widget->setWindowTitle(QString::fromUtf16(w->text.data(), static_cast<qsizetype>(w->text.size())));
  }

  void WindowActivated(HWND hwnd) override {
    HostWidget* widget = View(hwnd);
    if (widget && widget->isVisible() && !widget->isActiveWindow()) {
      widget->raise();
      widget->activateWindow();
    }
  }

  void CaptureChanged(HWND hwnd) override {
    if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
    HostWidget* widget = View(hwnd);
    if (widget && widget->isVisible()) widget->grabMouse();
  }

  void CursorChanged(HCURSOR cursor) override {
    const HWND target = S().capture ? S().capture : S().mouseWindow;
    HostWidget* widget = View(target);
    if (!widget) return;
    CursorPicture p;
    if (!GetCursorPicture(cursor, &p)) {
      widget->setCursor(QCursor(ShapeFor(CursorStandardId(cursor))));
      return;
    }
    // Qt's bitmap is black where set, its mask opaque where set.
    QImage bits(p.width, p.height, QImage::Format_Mono), mask(p.width, p.height, QImage::Format_Mono);
    const int stride = (p.width + 15) / 16 * 2;
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) {
        const std::size_t at = std::size_t(y * stride + x / 8);
        const int bit = 7 - (x & 7);
        const bool andBit = (p.andMask[at] >> bit) & 1, xorBit = (p.xorMask[at] >> bit) & 1;
        bits.setPixel(x, y, andBit == xorBit ? 1 : 0);
        mask.setPixel(x, y, (!andBit || xorBit) ? 1 : 0);
      }
    widget->setCursor(QCursor(QBitmap::fromImage(bits), QBitmap::fromImage(mask), p.hotX, p.hotY));
  }

  void CursorMoved(Point screen) override { QCursor::setPos(screen.x, screen.y); }

  // Qt's keyboard focus follows the model's: a control's native widget (the
  // focus proxy of its window's widget) takes it, any other window leaves it
  // with its top-level widget, which hands the keys to the model. A window
  // that is not active yet remembers the widget for when it is.
  void FocusChanged(HWND hwnd) override {
    HostWidget* widget = View(hwnd);
    if (!widget) return;
    QWidget* target = widget->focusProxy() ? widget->focusProxy() : widget->window();
    if (target->isEnabled() && QApplication::focusWidget() != target) target->setFocus(Qt::OtherFocusReason);
  }

  void FrameChanged(HWND hwnd) override {
    if (HostWidget* widget = View(hwnd)) widget->update();
  }

  void Present(HWND hwnd, const Rect& client) override {
    WindowData* w = Find(hwnd);
    HostWidget* widget = View(hwnd);
    if (!w || !widget) return;
    widget->update(QRect(client.left + w->insets.left, client.top + w->insets.top, client.Width(), client.Height()));
  }

 private:
  static void FlushDeletes() {
    if (g_handlerDepth == 0) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  static void Place(HWND hwnd) {
    WindowData* w = Find(hwnd);
    HostWidget* widget = View(hwnd);
    if (!w || !widget) return;
    QRect r(w->rect.left, w->rect.top, w->rect.Width(), w->rect.Height());
    if (w->parent)
      if (WindowData* p = Find(w->parent)) r.translate(p->insets.left, p->insets.top);
    if (w->show != ShowState::Normal && !w->parent) return;
    widget->applying = true;
    // A dialog without a sizing border keeps its size: the window manager
    // then offers no maximise button and no resizing of its frame.
    if (!w->parent && !(w->style & WS_THICKFRAME) && (widget->windowFlags() & Qt::WindowType_Mask) == Qt::Dialog)
      widget->setFixedSize(r.size());
    widget->setGeometry(r);
    widget->applying = false;
  }

  // A caught termination signal wakes the wait; GetMessage delivers it.
  void WatchSignals() {
    const int fd = detail::SignalWakeDescriptor();
    if (fd < 0 || signals_) return;
    signals_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    QObject::connect(signals_.get(), &QSocketNotifier::activated, [] {});
  }

  QTimer wake_;
  std::unique_ptr<QSocketNotifier> signals_;
};

}  // namespace

bool EnsureQtApplication() {
  if (!QCoreApplication::instance()) MakeApplication(true);
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

std::unique_ptr<Backend> CreateQtBackend() {
  if (QCoreApplication::instance()) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
  } else {
    MakeApplication(false);
  }
  return std::make_unique<QtBackend>();
}

}  // namespace os::detail
