// The progress box headless: sizes, ranges and steps, the picture, its
// owner's focus, and the factory the lower layers open boxes with.
#include <gtest/gtest.h>

#include "core/headless.h"
#include "core/os.h"
#include "database/DrDatabaseHooks.h"
#include "database/drawing/DrProgress.h"
#include "environment/ProgressBox.h"
#include "gdi/dc.h"
#include "gdi/gdi.h"
#include "ui/controls.h"

namespace {

// These tests open a progress box over a visible 801 by 601 owner window in a headless session,
// either directly or through the registered factory. The fixture creates the owner and gives it
// the focus, so a test can see the focus come back when the box closes. Painting is checked by
// drawing the box into a memory bitmap and reading single pixels. The numbers rest on two rules of
// the box: both ends of a range count in its size, and percentages are rounded to the nearest
// whole number.
class ProgressBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        os::WNDCLASSEX wc;
        wc.lpfnWndProc = &os::DefWindowProc;
        wc.lpszClassName = u"ProgressOwner";
        os::RegisterClassEx(&wc);
        owner = os::CreateWindowEx(0, u"ProgressOwner", u"Owner", os::WS_OVERLAPPEDWINDOW | os::WS_VISIBLE, 100, 50,
                                   801, 601, nullptr, nullptr, nullptr, nullptr);
        os::SetFocus(owner);
    }
    // The box's picture of its client area, with the colour at (x, y).
    os::COLORREF Pixel(int x, int y) {
        os::Rect c{};
        os::GetClientRect(box.Window(), &c);
        os::HBITMAP bitmap = os::CreateCompatibleBitmap(nullptr, c.right, c.bottom);
        os::HDC dc = os::CreateCompatibleDC(nullptr);
        dc->SelectObject(bitmap);
        box.Paint(dc);
        // Negative coordinates count back from the right or bottom edge: in a client area 90 high,
        // y = -20 reads row 70.
        const os::COLORREF pixel = dc->GetPixel(x < 0 ? c.right + x : x, y < 0 ? c.bottom + y : y);
        // The bitmap is still selected into the context, so the context has to go first.
        os::DeleteDC(dc);
        os::DeleteObject(bitmap);
        return pixel;
    }
    int ClientWidth() {
        os::Rect c{};
        os::GetClientRect(box.Window(), &c);
        return c.right;
    }

    // Members are destroyed in reverse order, so the session outlives the box declared below it.
    os::headless::Session session;
    os::HWND owner = nullptr;
    ProgressBox box;
};

TEST_F(ProgressBoxTest, IsClampedAndCentredOnItsOwnerAndGivesTheFocusBack) {
    ASSERT_TRUE(box.Create(nullptr, owner, 100, 600, u"Saving"));
    EXPECT_FALSE(box.Create(nullptr, owner, 300, 100, u"Again"));  // one box per object
    // The width asked for, 100, is raised to 150, and the height, 600, is cut to 500.
    EXPECT_EQ(box.Width(), 150);
    EXPECT_EQ(box.Height(), 500);
    os::Rect r{};
    os::GetWindowRect(box.Window(), &r);
    EXPECT_EQ(r.right - r.left, 150);
    EXPECT_EQ(r.bottom - r.top, 500);
    // The spare space plus one is halved: (801 - 150 + 1) >> 1 = 326 puts the left edge at 426,
    // and (601 - 500 + 1) >> 1 = 51 puts the top at 101.
    EXPECT_EQ(r.left, 100 + ((801 - 150 + 1) >> 1));
    EXPECT_EQ(r.top, 50 + ((601 - 500 + 1) >> 1));
    EXPECT_EQ(os::GetWindowTextString(box.Window()), u"Saving");
    // Mouse input lands nowhere.
    EXPECT_EQ(os::SendMessage(box.Window(), os::WM_NCHITTEST, 0, 0), os::HTNOWHERE);

    os::SetFocus(box.Window());
    // Copied before closing, so that the window itself can still be asked about afterwards.
    const os::HWND window = box.Window();
    EXPECT_TRUE(box.Close());
    EXPECT_FALSE(os::IsWindow(window));
    EXPECT_EQ(os::GetFocus(), owner);
    EXPECT_FALSE(box.Close());
    EXPECT_FALSE(box.Step());
}

TEST_F(ProgressBoxTest, RangesStepsAndTheNumberShown) {
    ASSERT_TRUE(box.Create(nullptr, owner, 300, 90, u""));
    // Equal ends make the box count instead of showing a percentage; 0 to 0 counts in ones.
    box.SetRange(0, 0);
    EXPECT_TRUE(box.Counting());
    EXPECT_EQ(box.CountFactor(), 1);

    // Ends given in the wrong order are swapped. 0 to 10 has size 11, so it takes eleven steps to
    // reach 100%.
    box.SetRange(10, 0);
    EXPECT_FALSE(box.Counting());
    EXPECT_EQ(box.RangeStart(), 0);
    EXPECT_EQ(box.RangeEnd(), 10);
    EXPECT_EQ(box.RangeSize(), 11);
    EXPECT_EQ(box.Position(), 0);
    for (int i = 0; i < 11; ++i) box.Step();
    EXPECT_EQ(box.Percent(), 100);
    EXPECT_EQ(box.NumberText(), u"100%");

    // The common end is the count factor: three steps show 3 * 5 = 15.
    box.SetRange(5, 5);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(box.Step());  // counting repaints every step
    EXPECT_EQ(box.NumberText(), u"15");

    // Of 1000 steps, four make 0.4%, which still rounds to 0, and the fifth makes 0.5%, which
    // rounds up to 1. Outside counting, Step returns true here only when the percentage changes.
    box.SetRange(0, 999);
    for (int i = 1; i <= 4; ++i) EXPECT_FALSE(box.Step()) << i;
    EXPECT_TRUE(box.Step());
    EXPECT_EQ(box.Percent(), 1);

    box.SetRange(0, 100);
    EXPECT_FALSE(box.SetPos(100));  // the range end is outside
    EXPECT_FALSE(box.SetPos(-1));
    // The size is 101, so position 50 is about 49.5% and rounds to 50.
    EXPECT_TRUE(box.SetPos(50));
    EXPECT_EQ(box.Position(), 50);
    EXPECT_EQ(box.Percent(), 50);

    box.SetText(std::u16string(100, u'x').c_str());
    EXPECT_EQ(box.Title().size(), 80u);
}

TEST_F(ProgressBoxTest, PaintsFillFrameAndBar) {
    ASSERT_TRUE(box.Create(nullptr, owner, 300, 90, u"Box"));
    const int w = ClientWidth();
    box.SetRange(0, 99);  // size 100: one percent a step
    EXPECT_EQ(Pixel(3, 3), os::RGB(200, 200, 200));
    EXPECT_EQ(Pixel(10, -20), os::RGB(128, 0, 0));       // the frame's left edge
    EXPECT_EQ(Pixel(14, -20), os::RGB(190, 190, 190));   // no bar at 0%
    for (int i = 0; i < 99; ++i) box.Step();
    ASSERT_EQ(box.Percent(), 99);
    EXPECT_EQ(Pixel(14, -20), os::RGB(128, 255, 255));
    EXPECT_EQ(Pixel(w - 13, -28), os::RGB(128, 255, 255));  // the bar reaches W - 12
    EXPECT_EQ(Pixel(w - 12, -28), os::RGB(190, 190, 190));
}

TEST_F(ProgressBoxTest, TheFactoryOpensABoxThatClosesWhenDeleted) {
    // Without a factory the call returns null. The hook is global, so the test clears it again at
    // its end.
    DatabaseHooks().progressBoxes = nullptr;
    EXPECT_EQ(OpenProgressBox(owner, 300, 90, u"x"), nullptr);
    RegisterProgressBoxFactory();
    std::unique_ptr<DrProgressBox> opened = OpenProgressBox(owner, 300, 90, u"Loading");
    ASSERT_NE(opened, nullptr);
    const os::HWND window = static_cast<ProgressBox*>(opened.get())->Window();
    EXPECT_TRUE(os::IsWindow(window));
    opened->SetRange(0, 10);
    EXPECT_TRUE(opened->Step());
    opened.reset();
    EXPECT_FALSE(os::IsWindow(window));
    DatabaseHooks().progressBoxes = nullptr;
}

}  // namespace
