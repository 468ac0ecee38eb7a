// Start-up and shutdown of the platform layer, the choice of back-end, the
// clock and the system metrics and colours.
#pragma once

#include "core/types.h"

namespace os {

enum class BackendKind {
  Auto,      // Qt when a display (DISPLAY, WAYLAND_DISPLAY) or QT_QPA_PLATFORM is set, else headless
  Headless,  // model windows, memory painting, a clock the tests advance
  Qt,        // Qt 6 widgets
};

// Starts the layer with a back-end. Calling it while the layer runs first
// shuts the running one down. Any call into the layer before Initialize
// starts the headless back-end. False when the Qt back-end cannot start.
bool Initialize(BackendKind kind = BackendKind::Auto);
// Destroys every window, forgets classes, timers, queued messages, the quit
// request and the input state, and stops the back-end.
void Shutdown();
BackendKind ActiveBackend();

// Milliseconds of the back-end's clock (the test clock in headless mode).
DWORD GetTickCount();
std::uint64_t GetTickCount64();

int GetSystemMetrics(int index);
COLORREF GetSysColor(int index);

// Monitors: the back-end's screens, the primary first (one headless, of the
// screen size).
struct Monitor {};
using HMONITOR = Monitor*;
inline constexpr DWORD MONITOR_DEFAULTTONULL = 0, MONITOR_DEFAULTTOPRIMARY = 1, MONITOR_DEFAULTTONEAREST = 2;
inline constexpr DWORD MONITORINFOF_PRIMARY = 1;
struct MONITORINFO {
  DWORD cbSize = sizeof(MONITORINFO);
  Rect rcMonitor{0, 0, 0, 0};
  Rect rcWork{0, 0, 0, 0};
  DWORD dwFlags = 0;
};
// The monitor holding the point; else null, the primary or the nearest one.
HMONITOR MonitorFromPoint(Point point, DWORD flags);
// The monitor sharing the most area with the rectangle; if none shares any,
// null, or the primary or nearest one to its centre.
HMONITOR MonitorFromRect(const Rect& rect, DWORD flags);
// False for an unknown monitor or a record whose cbSize is not MONITORINFO's.
BOOL GetMonitorInfo(HMONITOR monitor, MONITORINFO* info);

}  // namespace os
