// Monitors on the headless back-end: its one screen of the screen size.
#include <gtest/gtest.h>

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

  MONITORINFO wrongSize;
  wrongSize.cbSize = 8;
  EXPECT_FALSE(GetMonitorInfo(inside, &wrongSize));
  EXPECT_FALSE(GetMonitorInfo(reinterpret_cast<HMONITOR>(std::uintptr_t{7}), &info)) << "an unknown monitor";
  EXPECT_FALSE(GetMonitorInfo(nullptr, &info));
  EXPECT_FALSE(GetMonitorInfo(inside, nullptr));
}

}  // namespace
