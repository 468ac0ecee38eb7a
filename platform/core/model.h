// Internal to the platform layer: the window model's state (classes,
// windows, queues, timers, input state) as the core sources, the GDI window
// device contexts and the back-ends see it. Not for use outside platform/.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/backend.h"
#include "core/message.h"
#include "core/platform.h"
#include "core/surface.h"
#include "core/types.h"

namespace os::detail {

struct ClassData {
  std::u16string name;
  std::u16string key;  // name folded to lower case (ASCII)
  ATOM atom = 0;
  UINT style = 0;
  WNDPROC proc = nullptr;
  HINSTANCE instance = nullptr;
  HICON icon = nullptr;
  HICON iconSmall = nullptr;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
  std::u16string menuName;
  int cbWndExtra = 0;
  std::vector<std::uint8_t> extra;
  int windowCount = 0;
};

// Thickness of the non-client parts around the client area of a window.
struct Insets {
  int left = 0, top = 0, right = 0, bottom = 0;
};

enum class ShowState { Normal, Minimized, Maximized };

struct WindowData {
  HWND handle = nullptr;
  std::shared_ptr<ClassData> cls;
  WNDPROC proc = nullptr;
  HWND parent = nullptr;  // the parent of a child window
  HWND owner = nullptr;   // the owner of a top-level window
  HWND lastFocus = nullptr;    // a top-level window's child that had the focus last
  std::vector<HWND> children;  // bottom of the z-order first
  DWORD style = 0;
  DWORD exStyle = 0;
  Rect rect;  // window rectangle: in the parent's client area, or on the screen
  Insets insets;
  int menuBarHeight = 0;  // the menu bar strip above the client area (top-level windows)
  std::shared_ptr<Surface> menuBarPixels;  // what the view shows in that strip
  std::u16string text;
  LONG_PTR userData = 0;
  INT_PTR id = 0;
  HINSTANCE instance = nullptr;
  std::vector<std::uint8_t> extra;
  std::vector<std::pair<std::u16string, HANDLE>> props;
  bool destroying = false;
  Rect update;  // empty when nothing needs painting
  std::uint64_t invalidations = 0;  // every addition to the update area, counted
  bool erase = false;
  int painting = 0;  // BeginPaint calls not yet ended
  ShowState show = ShowState::Normal;
  Rect restoreRect;
  std::shared_ptr<Surface> backBuffer;  // client-sized when read (BackBuffer), top-down, 32 bits
  // A new client size waits for the next read of the back buffer; until then
  // the least width and height of the sizes passed through, the part of the
  // pixels that a resize at each of them would have kept.
  bool backBufferResizing = false;
  int backBufferKeptWidth = 0;
  int backBufferKeptHeight = 0;
  void* view = nullptr;                 // the back-end's object for the window
  HICON iconSmall = nullptr;            // WM_SETICON
  HICON iconBig = nullptr;

  int ClientWidth() const { return std::max(0, rect.Width() - insets.left - insets.right); }
  int ClientHeight() const { return std::max(0, rect.Height() - insets.top - insets.bottom); }
  bool IsChild() const { return (style & 0x40000000u) != 0; }
};

struct InputEntry {
  Msg msg;
  std::array<std::uint8_t, 256> keys{};  // key state when the input arrived
};

struct TimerData {
  HWND hwnd = nullptr;
  UINT_PTR id = 0;
  UINT elapse = 0;
  TIMERPROC proc = nullptr;
  std::uint64_t due = 0;
  std::uint64_t order = 0;
};

// Key state bits.
inline constexpr std::uint8_t kKeyDown = 0x80;
inline constexpr std::uint8_t kKeyToggled = 0x01;

struct State {
  std::unique_ptr<Backend> backend;
  BackendKind kind = BackendKind::Headless;

  std::unordered_map<HWND, std::unique_ptr<WindowData>> windows;
  std::vector<HWND> topLevels;  // bottom of the z-order first
  std::uint64_t nextHandle = 0x10000;
  std::vector<std::shared_ptr<ClassData>> classes;
  ATOM nextAtom = 0xC000;

  std::deque<Msg> posted;
  std::deque<InputEntry> input;
  bool quit = false;
  int exitCode = 0;
  bool stalled = false;

  std::vector<TimerData> timers;
  std::uint64_t timerOrder = 0;
  UINT_PTR nextThreadTimer = 1;

  HWND focus = nullptr;
  HWND active = nullptr;
  HWND capture = nullptr;
  HWND tracked = nullptr;      // window with a pending mouse-leave request
  HWND mouseWindow = nullptr;  // the window the pointer was last over
  std::array<std::uint8_t, 256> asyncKeys{};
  std::array<std::uint8_t, 256> syncKeys{};
  Point cursorPos;
  bool cursorClipped = false;  // ClipCursor keeps the pointer inside cursorClip
  Rect cursorClip;
  HCURSOR cursor = nullptr;
  std::unordered_map<UINT, UINT> cursorLooks;  // program cursor id -> IDC_ value
  std::unordered_map<HCURSOR, CursorPicture> createdCursors;
  std::uintptr_t nextCursor = 0x200000;  // above the program cursor ids

  struct IconData {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
  };
  std::unordered_map<HICON, IconData> icons;
  std::uintptr_t nextIcon = 0x40000;

  DWORD lastMessageTime = 0;
  Point lastMessagePos;

  std::vector<std::pair<HHOOK, HOOKPROC>> keyboardHooks;  // oldest first
  std::uintptr_t nextHook = 1;

  std::function<bool()> idleHandler;
  std::function<void(const std::string&)> stallHandler;
};

// The model, starting the headless back-end when nothing runs.
State& S();
// The test harness's rule (script::RequireAnswers), kept across start-ups: a
// loop that would wait for ever is a failure. Otherwise (a host) the stall
// is told on stderr and only the loop that would wait gets WM_QUIT.
bool& StallIsFailure();
WindowData* Find(HWND hwnd);
// The screen point nearest `p` that the pointer may reach (ClipCursor).
Point KeepPointerInside(const State& s, Point p);
std::unique_ptr<Backend> CreateHeadlessBackend();
std::unique_ptr<Backend> CreateQtBackend();  // null when Qt cannot start
// Makes sure a Qt application object exists (fonts need one): the Qt back-
// end's, or else one on the offscreen platform, which needs no display.
// True when it is a GUI application; false when the host runs Qt without
// one (a QCoreApplication), where fonts, text and printers are not to be
// touched: Qt ends the process for them.
bool EnsureQtApplication();
// Tears the model down without sending any message.
void ClearModel();

// Geometry helpers.
Point WindowOriginOnScreen(const WindowData& w);
Point ClientOriginOnScreen(const WindowData& w);
Insets ComputeInsets(DWORD style, DWORD exStyle);
// The insets of a window: its edges and scroll bars, and its menu bar.
Insets InsetsOf(const WindowData& w);
bool IsEnabledForInput(HWND hwnd);  // the window and its top-level ancestor are enabled
// The part of a window at a screen point, as DefWindowProc answers
// WM_NCHITTEST: HTCLIENT, HTVSCROLL / HTHSCROLL on the scroll bars of
// WS_VSCROLL / WS_HSCROLL, HTBORDER on other edges, HTNOWHERE outside.
int DefaultHitTest(const WindowData& w, Point screen);

// The layer's reaction to a press on a window's scroll bar (SB_HORZ or
// SB_VERT), run by DefWindowProc(WM_NCLBUTTONDOWN); the control layer
// installs it, since the scroll-bar state lives there.
using ScrollBarPress = void (*)(HWND hwnd, int bar, Point screen);
void SetScrollBarPress(ScrollBarPress handler);

// Pictures of what a window shows of its scroll bars, drawn by the control
// layer for the view: pieces with their rectangles in window coordinates.
struct FramePiece {
  Rect rect;
  std::shared_ptr<Surface> pixels;
};
using FramePainter = std::vector<FramePiece> (*)(HWND hwnd);
void SetFramePainter(FramePainter painter);
std::vector<FramePiece> PaintFrame(HWND hwnd);  // nothing without a painter

// The menu bar of a top-level window, kept by the control layer: the strip
// it takes above the client area (0 for none; the client area shrinks with
// WM_MOVE and WM_SIZE), its pixels for the view, and the reactions to a
// press on it (WM_NCLBUTTONDOWN on HTMENU) and to Alt+letter (WM_SYSCHAR,
// true when an item took it) or F10 (WM_SYSKEYDOWN, given as character 0),
// run by DefWindowProc.
void SetMenuBarHeight(HWND hwnd, int height);
void SetMenuBarPixels(HWND hwnd, std::shared_ptr<Surface> pixels);
using MenuBarPress = void (*)(HWND hwnd, Point screen);
using MenuBarKey = bool (*)(HWND hwnd, char16_t ch);
void SetMenuBarHandlers(MenuBarPress press, MenuBarKey key);

// Painting support for the GDI layer.
bool TakeUpdate(HWND hwnd, Rect* rect, bool* erase);  // validates and returns the update area
std::shared_ptr<Surface> BackBuffer(HWND hwnd);
// Implemented by the GDI layer: the default WM_PAINT (BeginPaint/EndPaint)
// and WM_ERASEBKGND (the class background brush).
void DefaultPaint(HWND hwnd);
LRESULT DefaultEraseBackground(HWND hwnd, HDC dc);

std::string Describe(HWND hwnd);  // "HWND 0x10004 (class NAME)" for diagnostics
std::u16string FoldCase(std::u16string_view s);

}  // namespace os::detail
