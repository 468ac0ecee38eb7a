// Start-up and shutdown, the back-end choice, the clock, system metrics and
// system colours.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/constants.h"
#include "core/model.h"
#include "core/platform.h"
#include "core/screen.h"
#include "core/start_hooks.h"
#include "core/threads.h"

namespace os {
namespace detail {

namespace {
// Holds the layer's single state and answers for it: start-up, clock, metrics, colours and
// monitors. RawState hands the state out as it stands, while S starts the headless back-end first
// if none runs, so calls that need a back-end go through S or CurrentBackend, and those that must
// not start one use RawState. Initialize replaces the running back-end by way of Shutdown and then
// runs the start hooks. The monitor functions ask the back-end for its screens on each call and
// keep no list of their own.
State& RawState() {
  static State state;
  return state;
}

// A function-local static is built on first use, so AddStartHook works even from another file's
// static initialiser.
std::vector<StartHook>& StartHooks() {
  static std::vector<StartHook> hooks;
  return hooks;
}

// A copy, so that a hook may add or remove hooks.
void RunStartHooks() {
  const std::vector<StartHook> hooks = StartHooks();
  for (StartHook hook : hooks) hook();
}
}  // namespace

// The back-end and its kind are set before the hooks run, so a hook that calls back into S finds a
// back-end and does not start a second one. This implicit start leaves Initialized false, so
// InitializeOnScreen may still replace it while no window or class exists.
State& S() {
  State& s = RawState();
  if (!s.backend) {
    SetGuiThread();
    s.backend = CreateHeadlessBackend();
    s.kind = BackendKind::Headless;
    RunStartHooks();
  }
  return s;
}

// The map owns the data, so the pointer is good only while the window's entry exists; look it up
// again after running code that may destroy the window.
WindowData* Find(HWND hwnd) {
  if (!hwnd) return nullptr;
  auto& windows = RawState().windows;
  const auto it = windows.find(hwnd);
  return it == windows.end() ? nullptr : it->second.get();
}

}  // namespace detail

using namespace detail;

Backend& CurrentBackend() { return *S().backend; }

namespace {
bool HasDisplay() {
  for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* v = std::getenv(var);
    // A variable set to an empty string counts as unset.
    if (v && *v) return true;
  }
  return false;
}

// Set by the first Initialize: from then on the program has chosen.
bool& Initialized() {
  static bool initialized = false;
  return initialized;
}
}  // namespace

bool HasScreen() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (platform && *platform && std::string(platform) != "xcb") return false;
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) return false;
  std::string name = display;
  // "unix:0" becomes ":0".
  if (name.rfind("unix:", 0) == 0) name.erase(0, 4);
  if (name[0] != ':') return true;  // a remote server: only a connection can tell
  // Takes the digits between the colon and the screen suffix: in ":0.0" the dot is at 2, so one
  // character, "0", is taken and the socket looked for is X0. Without a dot the count is huge and
  // substr stops at the end of the name.
  const std::string number = name.substr(1, name.find('.') - 1);
  std::error_code ec;
  return !number.empty() && std::filesystem::exists("/tmp/.X11-unix/X" + number, ec);
}

bool InitializeOnScreen() {
  const State& s = RawState();
  // Initialize shuts the layer down first, which would drop existing windows and classes, so this
  // gives way once there are any.
  if (Initialized() || !s.windows.empty() || !s.classes.empty() || !HasScreen()) return false;
  return Initialize(BackendKind::Qt);
}

bool Initialize(BackendKind kind) {
  // Set before anything can fail, and never cleared, so even a failed Initialize stops a later
  // InitializeOnScreen.
  Initialized() = true;
  Shutdown();
  if (kind == BackendKind::Auto) kind = HasDisplay() ? BackendKind::Qt : BackendKind::Headless;
  State& s = RawState();
  SetGuiThread();
  if (kind == BackendKind::Qt) {
    s.backend = CreateQtBackend();
    // The old back-end is already gone and no hook has run; the next call to S starts the headless
    // one.
    if (!s.backend) return false;
  } else {
    s.backend = CreateHeadlessBackend();
  }
  s.kind = kind;
  RunStartHooks();
  return true;
}

void AddStartHook(StartHook hook) {
  auto& hooks = StartHooks();
  if (!hook || std::find(hooks.begin(), hooks.end(), hook) != hooks.end()) return;
  hooks.push_back(hook);
  // With the layer running, the hook has missed this start and is called at once; it stays listed
  // for later starts too. The same holds for a hook added by another hook, which is not in the
  // copy being run.
  if (RawState().backend) hook();
}

void RemoveStartHook(StartHook hook) { std::erase(StartHooks(), hook); }

void Shutdown() {
  State& s = RawState();
  if (!s.backend) return;
  // Views go before the model, without messages: the objects behind the
  // window procedures may already be gone.
  for (auto& [hwnd, data] : s.windows) s.backend->WindowDestroyed(hwnd);
  // Only after the loop: the Qt back-end finds a window's widget through its entry in the model.
  ClearModel();
  // A null back-end marks the layer as stopped. The Qt one still has work in its destructor,
  // deleting the widgets that WindowDestroyed left for later.
  s.backend.reset();
}

BackendKind ActiveBackend() { return S().kind; }

DWORD GetTickCount() { return static_cast<DWORD>(GetTickCount64()); }
std::uint64_t GetTickCount64() {
  // Other threads read the shared clock alone: the model is the GUI thread's.
  if (OnGuiThread()) S();
  return SharedClockMs();
}

int GetSystemMetrics(int index) {
  const Size screen = S().backend->ScreenSize();
  switch (index) {
    case SM_CXSCREEN: case SM_CXFULLSCREEN: case SM_CXVIRTUALSCREEN: return screen.cx;
    case SM_CYSCREEN: case SM_CYVIRTUALSCREEN: return screen.cy;
    // The screen less one caption, so 1080 gives 1057; keep the 23 in step with SM_CYCAPTION.
    case SM_CYFULLSCREEN: return screen.cy - 23;
    case SM_CXVSCROLL: case SM_CYHSCROLL: case SM_CYVSCROLL: case SM_CXHSCROLL: return 17;
    case SM_CYVTHUMB: case SM_CXHTHUMB: return 17;
    case SM_CYCAPTION: return 23;
    case SM_CXBORDER: case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME: case SM_CYDLGFRAME: return 3;
    case SM_CXEDGE: case SM_CYEDGE: return 2;
    case SM_CXFRAME: case SM_CYFRAME: return 4;
    case SM_CXICON: case SM_CYICON: case SM_CXCURSOR: case SM_CYCURSOR: return 32;
    case SM_CXSMICON: case SM_CYSMICON: return 16;
    case SM_CYMENU: return 20;
    case SM_CXMIN: return 136;
    case SM_CYMIN: return 39;
    case SM_CXDOUBLECLK: case SM_CYDOUBLECLK: case SM_CXDRAG: case SM_CYDRAG: return 4;
    case SM_CMONITORS: return 1;
    default: return 0;
  }
}

COLORREF GetSysColor(int index) {
  // The position is the index, so the unused entry at 25 must stay to keep COLOR_HOTLIGHT at 26.
  static constexpr COLORREF kColors[] = {
      RGB(200, 200, 200),  // COLOR_SCROLLBAR
      RGB(0, 0, 0),        // COLOR_BACKGROUND
      RGB(153, 180, 209),  // COLOR_ACTIVECAPTION
      RGB(191, 205, 219),  // COLOR_INACTIVECAPTION
      RGB(240, 240, 240),  // COLOR_MENU
      RGB(255, 255, 255),  // COLOR_WINDOW
      RGB(100, 100, 100),  // COLOR_WINDOWFRAME
      RGB(0, 0, 0),        // COLOR_MENUTEXT
      RGB(0, 0, 0),        // COLOR_WINDOWTEXT
      RGB(0, 0, 0),        // COLOR_CAPTIONTEXT
      RGB(180, 180, 180),  // COLOR_ACTIVEBORDER
      RGB(244, 247, 252),  // COLOR_INACTIVEBORDER
      RGB(171, 171, 171),  // COLOR_APPWORKSPACE
      RGB(0, 120, 215),    // COLOR_HIGHLIGHT
      RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
      RGB(240, 240, 240),  // COLOR_BTNFACE
      RGB(160, 160, 160),  // COLOR_BTNSHADOW
      RGB(109, 109, 109),  // COLOR_GRAYTEXT
      RGB(0, 0, 0),        // COLOR_BTNTEXT
      RGB(0, 0, 0),        // COLOR_INACTIVECAPTIONTEXT
      RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
      RGB(105, 105, 105),  // COLOR_3DDKSHADOW
      RGB(227, 227, 227),  // COLOR_3DLIGHT
      RGB(0, 0, 0),        // COLOR_INFOTEXT
      RGB(255, 255, 225),  // COLOR_INFOBK
      RGB(0, 0, 0),        // (unused)
      RGB(0, 102, 204),    // COLOR_HOTLIGHT
      RGB(185, 209, 234),  // COLOR_GRADIENTACTIVECAPTION
      RGB(215, 228, 242),  // COLOR_GRADIENTINACTIVECAPTION
      RGB(0, 120, 215),    // COLOR_MENUHILIGHT
      RGB(240, 240, 240),  // COLOR_MENUBAR
  };
  // An unknown index gives 0, which is also black.
  if (index < 0 || index >= static_cast<int>(std::size(kColors))) return 0;
  return kColors[index];
}

}  // namespace os

namespace os {
namespace {

// A monitor's handle is its place in the back-end's screen list plus one.
HMONITOR MonitorHandle(std::size_t index) { return reinterpret_cast<HMONITOR>(static_cast<std::uintptr_t>(index + 1)); }

// Right and bottom are outside, so of two screens meeting at x = 1920 only the right-hand one
// holds that column.
bool Holds(const Rect& r, Point p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// Squared distance from the point to the rectangle (0 inside).
std::int64_t DistanceSquared(const Rect& r, Point p) {
  // The last column inside is right - 1, so x = 1920 is at distance 1 from a screen spanning 0 to
  // 1920.
  const std::int64_t dx = p.x < r.left ? r.left - p.x : (p.x >= r.right ? p.x - (r.right - 1) : 0);
  const std::int64_t dy = p.y < r.top ? r.top - p.y : (p.y >= r.bottom ? p.y - (r.bottom - 1) : 0);
  return dx * dx + dy * dy;
}

}  // namespace

HMONITOR MonitorFromPoint(Point point, DWORD flags) {
  const std::vector<Backend::Screen> screens = CurrentBackend().Screens();
  if (screens.empty()) return nullptr;
  for (std::size_t i = 0; i < screens.size(); ++i)
    if (Holds(screens[i].area, point)) return MonitorHandle(i);
  if (flags == MONITOR_DEFAULTTOPRIMARY) return MonitorHandle(0);
  if (flags != MONITOR_DEFAULTTONEAREST) return nullptr;
  std::size_t nearest = 0;
  // The strict comparison below keeps the earlier screen on a tie.
  for (std::size_t i = 1; i < screens.size(); ++i)
    if (DistanceSquared(screens[i].area, point) < DistanceSquared(screens[nearest].area, point)) nearest = i;
  return MonitorHandle(nearest);
}

HMONITOR MonitorFromRect(const Rect& rect, DWORD flags) {
  const std::vector<Backend::Screen> screens = CurrentBackend().Screens();
  std::int64_t most = 0;
  std::size_t best = 0;
  for (std::size_t i = 0; i < screens.size(); ++i) {
    const Rect& a = screens[i].area;
    // Negative when the two lie apart, so both sides are tested before multiplying: two negatives
    // would give a positive area. A rectangle from x = 1900 to 2020, 100 high, shares 2000 with a
    // screen ending at 1920 and 10000 with the next, which wins.
    const std::int64_t w = std::int64_t{std::min(a.right, rect.right)} - std::max(a.left, rect.left);
    const std::int64_t h = std::int64_t{std::min(a.bottom, rect.bottom)} - std::max(a.top, rect.top);
    if (w > 0 && h > 0 && w * h > most) most = w * h, best = i;
  }
  if (most > 0) return MonitorHandle(best);
  // Summed in 64 bits, as two large coordinates could overflow 32.
  const Point centre{static_cast<std::int32_t>((std::int64_t{rect.left} + rect.right) / 2),
                     static_cast<std::int32_t>((std::int64_t{rect.top} + rect.bottom) / 2)};
  // Null is settled here because an empty rectangle shares no area, yet its centre may lie on a
  // monitor that MonitorFromPoint would return.
  return flags == MONITOR_DEFAULTTONULL ? nullptr : MonitorFromPoint(centre, flags);
}

BOOL GetMonitorInfo(HMONITOR monitor, MONITORINFO* info) {
  if (!info || info->cbSize != sizeof(MONITORINFO) || !monitor) return false;
  const std::vector<Backend::Screen> screens = CurrentBackend().Screens();
  // Handle 2 is index 1. The handle is only a place in the list, so one kept while the screens
  // change names whichever screen is there now.
  const std::uintptr_t index = reinterpret_cast<std::uintptr_t>(monitor) - 1;
  if (index >= screens.size()) return false;
  info->rcMonitor = screens[index].area;
  info->rcWork = screens[index].work;
  info->dwFlags = index == 0 ? MONITORINFOF_PRIMARY : 0;
  return true;
}

}  // namespace os
