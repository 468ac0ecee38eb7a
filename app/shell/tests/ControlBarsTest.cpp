// The control bars: their tooltip over the coordinates region, its place,
// TTM_UPDATE only on a change of text, a second creation, and the picture
// of their outlines.
#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "bars/ControlBars.h"
#include "gdi/dc.h"
#include "gdi/gdi.h"
#include "testing/qt_test.h"
#include "ui/controls.h"

namespace shelltest {
namespace {

class ControlBarsTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // As start-up does before the main window exists.
        os::INITCOMMONCONTROLSEX controls;
        os::InitCommonControlsEx(&controls);
        host = os::testing::CreateHostWindow(u"Bars", 0, 0, 1600, 900);
    }

    // Counts TTM_UPDATE reaching the tooltip control.
    static os::LRESULT CountingProc(os::HWND hwnd, os::UINT msg, os::WPARAM wp, os::LPARAM lp) {
        if (msg == os::TTM_UPDATE) ++updates;
        return os::CallWindowProc(original, hwnd, msg, wp, lp);
    }
    void CountUpdates(os::HWND tooltip) {
        updates = 0;
        original = reinterpret_cast<os::WNDPROC>(
            os::SetWindowLongPtr(tooltip, os::GWLP_WNDPROC, reinterpret_cast<os::LONG_PTR>(&CountingProc)));
    }
    void MoveTo(os::HWND bar, int x, int y) {
        os::Point screen{x, y};
        os::ClientToScreen(bar, &screen);
        os::SetCursorPos(screen.x, screen.y);
        os::headless::PumpMessages();
    }

    static inline int updates = 0;
    static inline os::WNDPROC original = nullptr;
    os::HWND host = nullptr;
};

TEST_F(ControlBarsTest, TheBottomBarShowsTheCoordinatesTipOverItsLeftPart) {
    BotCtrl bar;
    const os::HWND window = CreateBottomBar(bar, nullptr, host);
    ASSERT_NE(window, nullptr);
    bar.Move(700, 854, 900);
    const os::HWND tooltip = bar.TooltipWindow();
    CountUpdates(tooltip);

    MoveTo(window, 4, 10);
    EXPECT_EQ(updates, 1);
    os::headless::AdvanceClock(499);
    os::headless::PumpMessages();
    EXPECT_FALSE(os::IsWindowVisible(tooltip));
    os::headless::AdvanceClock(1);
    os::headless::PumpMessages();
    ASSERT_TRUE(os::IsWindowVisible(tooltip));
    EXPECT_EQ(os::GetWindowTextString(tooltip), u"TT_SB_COORDS");
    os::Point cursor;
    os::GetCursorPos(&cursor);
    os::Rect tip;
    os::GetWindowRect(tooltip, &tip);
    EXPECT_EQ(tip.left, cursor.x - 20);
    EXPECT_EQ(tip.top, cursor.y - 25);

    MoveTo(window, 200, 12);  // within the region: the text is the same
    EXPECT_EQ(updates, 1);
    MoveTo(window, 100, 17);  // below the band: nothing changes
    EXPECT_EQ(updates, 1);
    MoveTo(window, 3, 10);  // left of the region: the text empties
    EXPECT_EQ(updates, 2);
    MoveTo(window, 100, 10);
    MoveTo(window, 624, 10);  // the region's right end is not in it
    EXPECT_EQ(updates, 4);

    // A second creation keeps the window and its one tooltip.
    EXPECT_EQ(CreateBottomBar(bar, nullptr, host), window);
    EXPECT_EQ(bar.TooltipWindow(), tooltip);
    os::DestroyWindow(window);
}

TEST_F(ControlBarsTest, TheBarsDrawTheirOutlinesOnTheButtonFace) {
    BotCtrl bottom;
    CTopCtrl top;
    ASSERT_NE(CreateBottomBar(bottom, nullptr, host), nullptr);
    ASSERT_NE(CreateTopBar(top, nullptr, host), nullptr);
    bottom.Move(700, 854, 900);
    top.Move(650, 950, 26);
    EXPECT_EQ(top.Width(), 950);
    EXPECT_EQ(bottom.Height(), 27);
    os::headless::PumpMessages();
    const os::COLORREF face = os::GetSysColor(os::COLOR_BTNFACE);
    auto pixel = [](os::HWND w, int x, int y) {
        const os::HDC dc = os::GetDC(w);
        const os::COLORREF c = dc->GetPixel(x, y);
        os::ReleaseDC(w, dc);
        return c;
    };
    const os::HWND b = bottom.Window(), t = top.Window();
    EXPECT_EQ(pixel(b, 10, 1), os::COLORREF(0xB48080));    // the frame's top
    EXPECT_EQ(pixel(b, 897, 10), os::COLORREF(0xB48080));  // its right side at width - 3
    EXPECT_EQ(pixel(b, 10, 24), os::COLORREF(0xB48080));
    EXPECT_EQ(pixel(b, 10, 10), face);
    EXPECT_EQ(pixel(b, 898, 10), face);
    EXPECT_EQ(pixel(t, 100, 0), os::COLORREF(0xADADAD));
    EXPECT_EQ(pixel(t, 100, 1), face);
}

}  // namespace
}  // namespace shelltest
