// Monitors on the headless back-end: its one screen of the screen size.
#include <gtest/gtest.h>

#include <cstdint>

#include "core/headless.h"
#include "core/platform.h"

namespace {

using namespace os;

TEST(Monitors, TheHeadlessScreenIsTheOnePrimaryMonitor) {
  headless::Session session;
  headless::Reset();
  headless::SetScreenSize(Size{1600, 900});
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
    bool found;
  };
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
  for (const RectCase& c : {RectCase{{1590, 890, 1700, 1000}, MONITOR_DEFAULTTONULL, true},
                            RectCase{{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, MONITOR_DEFAULTTONULL, true},
                            RectCase{{1600, 0, 2400, 600}, MONITOR_DEFAULTTONULL, false},
                            RectCase{{-900, -700, 0, 0}, MONITOR_DEFAULTTONULL, false},
                            RectCase{{5000, 5000, 5800, 5600}, MONITOR_DEFAULTTONEAREST, true},
                            RectCase{{100, 100, 100, 500}, MONITOR_DEFAULTTONULL, false}})
    EXPECT_EQ(MonitorFromRect(c.rect, c.flags) == inside, c.found) << c.rect.left << "," << c.rect.top;

  MONITORINFO wrongSize;
  wrongSize.cbSize = 8;
  EXPECT_FALSE(GetMonitorInfo(inside, &wrongSize));
  EXPECT_FALSE(GetMonitorInfo(reinterpret_cast<HMONITOR>(std::uintptr_t{7}), &info)) << "an unknown monitor";
  EXPECT_FALSE(GetMonitorInfo(nullptr, &info));
  EXPECT_FALSE(GetMonitorInfo(inside, nullptr));
}

}  // namespace
