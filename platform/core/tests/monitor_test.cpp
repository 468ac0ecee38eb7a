// Monitors on the headless back-end: its one screen of the screen size, or
// the screens a test sets; the desktop's frame around a shown window.
#include <gtest/gtest.h>

#include <cstdint>

#include "core/constants.h"
#include "core/headless.h"
#include "core/platform.h"
#include "core/window.h"

namespace {

using namespace os;

// Takes the handle found at the centre of the screen as the reference, then checks every later
// lookup by comparing its result with that handle.
TEST(Monitors, TheHeadlessScreenIsTheOnePrimaryMonitor) {
  headless::Session session;
  headless::Reset();
  headless::SetScreenSize(Size{1600, 900});
  // With MONITOR_DEFAULTTONULL a miss gives null instead of a fallback monitor, so a non-null
  // handle proves the point really lies on the screen.
  const HMONITOR inside = MonitorFromPoint(Point{800, 450}, MONITOR_DEFAULTTONULL);
  ASSERT_TRUE(inside);
  MONITORINFO info;
  ASSERT_TRUE(GetMonitorInfo(inside, &info));
  EXPECT_EQ(info.rcMonitor.right, 1600);
  EXPECT_EQ(info.rcMonitor.bottom, 900);
  EXPECT_EQ(info.rcWork.right, 1600);
  EXPECT_EQ(info.dwFlags, MONITORINFOF_PRIMARY);

  struct Case {
    Point point;
    DWORD flags;
    // Whether the lookup must return the reference handle; false only demands some other result,
    // which includes null.
    bool found;
  };
  // The right edge is exclusive: on a screen 1600 wide the last column is 1599, so x = 1600
  // misses. The two points far off the screen still find it, because their flags ask for a
  // fallback.
  for (const Case& c : {Case{{1600, 10}, MONITOR_DEFAULTTONULL, false}, Case{{-5, -5}, MONITOR_DEFAULTTONEAREST, true},
                        Case{{5000, 10}, MONITOR_DEFAULTTOPRIMARY, true}, Case{{0, 0}, MONITOR_DEFAULTTONULL, true}})
    EXPECT_EQ(MonitorFromPoint(c.point, c.flags) == inside, c.found) << c.point.x << "," << c.point.y;

  // A rectangle's monitor: any overlap counts, even one reaching past every
  // edge by the whole range of the coordinates.
  struct RectCase {
    Rect rect;
    DWORD flags;
    bool found;
  };
  // The first rectangle overlaps the screen by only 10 by 10 pixels. The second is 2^32 - 1 wide,
  // which overflows a signed 32-bit subtraction. The third and fourth merely touch an edge or a
  // corner, which is no overlap, and the last has zero width, so it covers nothing although it
  // lies inside.
  for (const RectCase& c : {RectCase{{1590, 890, 1700, 1000}, MONITOR_DEFAULTTONULL, true},
                            RectCase{{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, MONITOR_DEFAULTTONULL, true},
                            RectCase{{1600, 0, 2400, 600}, MONITOR_DEFAULTTONULL, false},
                            RectCase{{-900, -700, 0, 0}, MONITOR_DEFAULTTONULL, false},
                            RectCase{{5000, 5000, 5800, 5600}, MONITOR_DEFAULTTONEAREST, true},
                            RectCase{{100, 100, 100, 500}, MONITOR_DEFAULTTONULL, false}})
    EXPECT_EQ(MonitorFromRect(c.rect, c.flags) == inside, c.found) << c.rect.left << "," << c.rect.top;

  // The size field must match the structure: 8 is refused, while info, whose cbSize this test
  // never sets, was accepted above.
  MONITORINFO wrongSize;
  wrongSize.cbSize = 8;
  EXPECT_FALSE(GetMonitorInfo(inside, &wrongSize));
  EXPECT_FALSE(GetMonitorInfo(reinterpret_cast<HMONITOR>(std::uintptr_t{7}), &info)) << "an unknown monitor";
  EXPECT_FALSE(GetMonitorInfo(nullptr, &info));
  EXPECT_FALSE(GetMonitorInfo(inside, nullptr));
}

// Two screens, the primary with a panel: a rectangle's monitor is the one
// holding most of it, its work area the screen's less the panel.
TEST(Monitors, ARectangleOnTwoScreensBelongsToTheOneHoldingMostOfIt) {
  headless::Session session;
  // Each entry pairs a screen's full rectangle with its work area; the first entry becomes the
  // primary. Its panel takes the bottom 40 rows, 1040 to 1080.
  headless::SetScreens(
      {{Rect{0, 0, 1920, 1080}, Rect{0, 0, 1920, 1040}}, {Rect{1920, 0, 3200, 1024}, Rect{1920, 0, 3200, 1024}}});
  const HMONITOR primary = MonitorFromPoint(Point{10, 10}, MONITOR_DEFAULTTONULL);
  // x = 1920 is the primary's exclusive right edge and the second screen's first column, so the
  // point belongs to the right one alone.
  const HMONITOR right = MonitorFromPoint(Point{1920, 10}, MONITOR_DEFAULTTONULL);
  ASSERT_TRUE(primary && right && primary != right);
  MONITORINFO info;
  ASSERT_TRUE(GetMonitorInfo(primary, &info));
  EXPECT_EQ(info.rcWork, (Rect{0, 0, 1920, 1040}));
  EXPECT_EQ(info.dwFlags, MONITORINFOF_PRIMARY);
  ASSERT_TRUE(GetMonitorInfo(right, &info));
  EXPECT_EQ(info.rcMonitor, (Rect{1920, 0, 3200, 1024}));
  EXPECT_EQ(info.dwFlags, 0u);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920) << "the primary screen";
  // Split at x = 1920, this rectangle has 420 columns on the primary and 580 on the right screen;
  // the next has 920 and 80, so the answer flips.
  EXPECT_EQ(MonitorFromRect(Rect{1500, 100, 2500, 700}, MONITOR_DEFAULTTONULL), right);
  EXPECT_EQ(MonitorFromRect(Rect{1000, 100, 2000, 700}, MONITOR_DEFAULTTONULL), primary);
  // Only rows 1000 to 1024 overlap the right screen, yet that is enough, since the primary holds
  // none of it.
  EXPECT_EQ(MonitorFromRect(Rect{2000, 1000, 2100, 1100}, MONITOR_DEFAULTTONULL), right)
      << "only the right one holds it";
  EXPECT_EQ(MonitorFromRect(Rect{3300, 100, 3400, 200}, MONITOR_DEFAULTTONEAREST), right) << "off both: the nearest";
  // The handle taken earlier must stay valid after this call.
  headless::SetScreens({});
  EXPECT_TRUE(GetMonitorInfo(right, &info)) << "an empty list changes nothing";
}

// A shown top-level window's frame bounds hold the frame the desktop draws;
// a hidden window's and a child's are their rectangles.
TEST(Monitors, AShownWindowsFrameBoundsHoldTheDesktopsFrame) {
  headless::Session session;
  // The widths run left, top, right, bottom, as the bounds expected after showing confirm.
  headless::SetWindowFrame(1, 22, 1, 1);
  WNDCLASSEX wc;
  wc.lpfnWndProc = &DefWindowProc;
  wc.lpszClassName = u"Framed";
  ASSERT_TRUE(RegisterClassEx(&wc));
  // The style lacks WS_VISIBLE, so the window starts hidden and its first bounds are the plain
  // rectangle: 100 + 400 = 500 and 50 + 300 = 350.
  const HWND top =
      CreateWindowEx(0, u"Framed", u"", WS_OVERLAPPEDWINDOW, 100, 50, 400, 300, nullptr, nullptr, nullptr, nullptr);
  // The child is created with WS_VISIBLE, so it is being a child, not being hidden, that keeps the
  // frame out of its bounds.
  const HWND child =
      CreateWindowEx(0, u"Framed", u"", WS_CHILD | WS_VISIBLE, 10, 10, 50, 40, top, nullptr, nullptr, nullptr);
  ASSERT_TRUE(top && child);
  Rect bounds, window;
  ASSERT_EQ(DwmGetWindowAttribute(top, DWMWA_EXTENDED_FRAME_BOUNDS, &bounds, sizeof bounds), S_OK);
  EXPECT_EQ(bounds, (Rect{100, 50, 500, 350})) << "hidden";
  ShowWindow(top, SW_SHOW);
  ASSERT_EQ(DwmGetWindowAttribute(top, DWMWA_EXTENDED_FRAME_BOUNDS, &bounds, sizeof bounds), S_OK);
  // The frame grows the rectangle outwards: 100 - 1, 50 - 22, 500 + 1 and 350 + 1.
  EXPECT_EQ(bounds, (Rect{99, 28, 501, 351}));
  ASSERT_EQ(DwmGetWindowAttribute(child, DWMWA_EXTENDED_FRAME_BOUNDS, &bounds, sizeof bounds), S_OK);
  GetWindowRect(child, &window);
  EXPECT_EQ(bounds, window);
  // Each of these calls spoils one argument of a call that succeeded above: the attribute, the
  // buffer size by one byte, the buffer, then the window.
  EXPECT_EQ(DwmGetWindowAttribute(top, DWMWA_EXTENDED_FRAME_BOUNDS + 1, &bounds, sizeof bounds), E_INVALIDARG);
  EXPECT_EQ(DwmGetWindowAttribute(top, DWMWA_EXTENDED_FRAME_BOUNDS, &bounds, sizeof bounds - 1), E_INVALIDARG);
  EXPECT_EQ(DwmGetWindowAttribute(top, DWMWA_EXTENDED_FRAME_BOUNDS, nullptr, sizeof bounds), E_INVALIDARG);
  EXPECT_EQ(DwmGetWindowAttribute(nullptr, DWMWA_EXTENDED_FRAME_BOUNDS, &bounds, sizeof bounds), E_INVALIDARG);
}

}  // namespace
