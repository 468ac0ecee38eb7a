// The navigator window and the magnifier.
#include <algorithm>

#include "ViewTestSupport.h"
#include "base/CWvLangTable.h"
#include "database/entity/DrDbBlock.h"
#include "database/drawing/DrDrawing.h"
#include "entities/EntityClasses.h"
#include "entities/basic/DrDbLine.h"
#include "entities/create/DrBlockCreate.h"
#include "gdi/recorder.h"
#include "gdi/tests/canvas.h"
#include "view/DrAaRenderer.h"
#include "view/DrViewOptions.h"
#include "view/DrWindowHooks.h"
#include "view/panels/DrNavigator.h"
#include "view/tests/WindowTestAccess.h"

namespace {

// The block holds one diagonal from (0, 0) to (400, 300) and the window has 400 by 300 pixels. The
// navigator and the magnifier both work on this window's view, and their notices are read from the
// log of the base fixture.
class NavigatorTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        RegisterEntityClasses();
        drawing.Reset();
        model = drawing.GetModelSpace();
        AddLine(model, {0, 0}, {400, 300})->Regen();
        model->UpdateExtents(nullptr);
        window = DrWindow::Create(host, 0, 0, 0, 400, 300, 0);
        window->SetBlock(model, false);
    }
    void TearDown() override {
        // One test deletes the window itself and leaves null here.
        if (window) DrWindow::Delete(window);
        ViewTest::TearDown();
    }
    // Collects the state from each navigator notice in the order raised: 1 for shown, 0 for
    // hidden.
    std::vector<int32_t> NavigatorStates() {
        std::vector<int32_t> out;
        for (const Raised& r : Log())
            if (r.id == kEventNavigator) out.push_back(r.data.ints[1]);
        return out;
    }

    DrDrawing drawing;
    DrDbBlock* model = nullptr;
    DrWindow* window = nullptr;
};

}  // namespace

TEST_F(NavigatorTest, ShowingAndHidingAnnounceTheState) {
    Listen({kEventNavigator});
    window->Navigation().ShowNavigator(true);
    ASSERT_NE(window->Navigation().Navigator(), nullptr);
    // The handle is copied because the navigator object is gone after hiding, while the test still
    // has to ask whether its window exists.
    os::HWND nav = window->Navigation().Navigator()->m_hWnd;
    ASSERT_TRUE(os::IsWindow(nav));
    EXPECT_EQ(NavigatorStates(), (std::vector<int32_t>{1}));
    EXPECT_EQ(Log().back().data.ints[4], 400);
    EXPECT_EQ(Log().back().data.ints[5], 300);
    char16_t title[40] = {};
    os::GetWindowText(nav, title, 40);
    EXPECT_EQ(std::u16string(title), LangTable().GetText(u"NAV_TITLE"));

    Log().clear();
    window->Navigation().ShowNavigator(false);
    // Hiding raises the notice twice, both times with 0, so a listener has to cope with a repeated
    // state.
    EXPECT_EQ(NavigatorStates(), (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(window->Navigation().Navigator(), nullptr);
    EXPECT_FALSE(os::IsWindow(nav));
}

TEST_F(NavigatorTest, ItsWindowAndTheCadWindowTakeItAlong) {
    // Closed by the user: the window forgets it and the object is freed.
    window->Navigation().ShowNavigator(true);
    // This destroys the window directly, without ShowNavigator(false), so the navigator has to
    // clear the CAD window's pointer by itself.
    os::DestroyWindow(window->Navigation().Navigator()->m_hWnd);
    EXPECT_EQ(window->Navigation().Navigator(), nullptr);
    // The CAD window goes first: the navigator's window goes with it.
    window->Navigation().ShowNavigator(true);
    os::HWND nav = window->Navigation().Navigator()->m_hWnd;
    DrWindow::Delete(window);
    window = nullptr;
    EXPECT_FALSE(os::IsWindow(nav));
}

TEST_F(NavigatorTest, SizingStopsAt149) {
    window->Navigation().ShowNavigator(true);
    os::HWND nav = window->Navigation().Navigator()->m_hWnd;
    // At 100 by 50 both sides are too small. The system passes the rectangle by pointer and the
    // handler changes it in place.
    os::Rect r{300, 200, 400, 250};
    os::SendMessage(nav, os::WM_SIZING, os::WMSZ_TOPLEFT, reinterpret_cast<os::LPARAM>(&r));
    // The dragged corner gives way and the opposite one stays: 400 - 149 = 251 and 250 - 149 =
    // 101.
    EXPECT_EQ(r, (os::Rect{251, 101, 400, 250}));
    r = {300, 200, 400, 250};
    os::SendMessage(nav, os::WM_SIZING, os::WMSZ_BOTTOMRIGHT, reinterpret_cast<os::LPARAM>(&r));
    // Here the top left corner stays: 300 + 149 = 449 and 200 + 149 = 349.
    EXPECT_EQ(r, (os::Rect{300, 200, 449, 349}));
}

TEST_F(NavigatorTest, OpensWhereTheLastOneWasLeft) {
    // A reference to the shared options, so the values that the navigator writes back later are
    // seen through it.
    DrViewOptions& o = ViewOptions();
    o.navigatorLeft = 30;
    o.navigatorTop = 40;
    o.navigatorWidth = 250;
    o.navigatorHeight = 200;
    window->Navigation().ShowNavigator(true);
    os::HWND nav = window->Navigation().Navigator()->m_hWnd;
    os::Rect r;
    ASSERT_TRUE(os::GetWindowRect(nav, &r));
    // The options hold a place and a size, the rectangle holds edges: 30 + 250 = 280 and 40 + 200
    // = 240.
    EXPECT_EQ(r, (os::Rect{30, 40, 280, 240}));
    // Moved and sized by the user: the next one opens there.
    os::MoveWindow(nav, 70, 80, 300, 220, true);
    // The options follow the move at once, while the navigator is still open, and not only when it
    // closes.
    EXPECT_EQ(o.navigatorLeft, 70);
    EXPECT_EQ(o.navigatorTop, 80);
    EXPECT_EQ(o.navigatorWidth, 300);
    EXPECT_EQ(o.navigatorHeight, 220);
    window->Navigation().ShowNavigator(false);
    window->Navigation().ShowNavigator(true);
    ASSERT_TRUE(os::GetWindowRect(window->Navigation().Navigator()->m_hWnd, &r));
    EXPECT_EQ(r, (os::Rect{70, 80, 370, 300}));
}

TEST_F(NavigatorTest, DraggingTheRectangleMovesTheViewUnlessLocked) {
    // A view smaller than the drawing, so that its rectangle leaves room in the navigator to be
    // dragged.
    window->SetView({100, 100, 200, 175}, true);
    window->Navigation().ShowNavigator(true);
    DrNavigator& nav = *window->Navigation().Navigator();
    const os::Point c = nav.ViewPixel();
    EXPECT_TRUE(nav.HitView(c.x, c.y));
    EXPECT_FALSE(nav.HitView(1, 1));
    const CGePoint before = window->VisibleRect().GetCenter();
    // The press is at the centre of the rectangle, so the centre of the view can be compared
    // directly with the mouse position.
    os::SendMessage(nav.m_hWnd, os::WM_LBUTTONDOWN, 0, os::MAKELPARAM(c.x, c.y));
    EXPECT_TRUE(nav.m_bDragging);
    os::SendMessage(nav.m_hWnd, os::WM_MOUSEMOVE, 0, os::MAKELPARAM(c.x + 10, c.y));
    CGePoint after = window->VisibleRect().GetCenter();
    // The centre goes to the world point of the pixel, so within a pixel.
    EXPECT_NEAR(after.x - before.x, 10 * nav.m_dScale, nav.m_dScale);
    EXPECT_NEAR(after.y, before.y, nav.m_dScale);
    // The rectangle follows the view.
    EXPECT_NEAR(nav.m_rcView.GetCenter().x, after.x, 1e-9);
    os::SendMessage(nav.m_hWnd, os::WM_LBUTTONUP, 0, os::MAKELPARAM(c.x + 10, c.y));
    EXPECT_FALSE(nav.m_bDragging);

    window->SetViewLock(true);
    // The rectangle has moved, so its centre is asked for again. A press at the old place might
    // miss it and prove nothing about the lock.
    const os::Point c2 = nav.ViewPixel();
    os::SendMessage(nav.m_hWnd, os::WM_LBUTTONDOWN, 0, os::MAKELPARAM(c2.x, c2.y));
    os::SendMessage(nav.m_hWnd, os::WM_MOUSEMOVE, 0, os::MAKELPARAM(c2.x + 20, c2.y));
    EXPECT_NEAR(window->VisibleRect().GetCenter().x, after.x, 1e-9);
}

TEST_F(NavigatorTest, TheWheelZoomsTheWindow) {
    window->Navigation().ShowNavigator(true);
    os::HWND nav = window->Navigation().Navigator()->m_hWnd;
    const double s = window->ScaleX();
    // 120 is one notch of the wheel, passed in the high word. It divides the world units per pixel
    // by 1.3, and the notch back multiplies by 1.3, so the first scale returns.
    os::SendMessage(nav, os::WM_MOUSEWHEEL, os::MAKEWPARAM(0, 120), 0);
    EXPECT_NEAR(window->ScaleX(), s / 1.3, 1e-9);
    // The cast keeps the negative delta within 16 bits, as the high word requires.
    os::SendMessage(nav, os::WM_MOUSEWHEEL, os::MAKEWPARAM(0, uint16_t(-120)), 0);
    EXPECT_NEAR(window->ScaleX(), s, 1e-9);
    EXPECT_GT(window->ViewHistoryCount(), 0);
}

TEST_F(NavigatorTest, PaintsPictureCrossAndRectangle) {
    window->Navigation().ShowNavigator(true);
    DrNavigator& nav = *window->Navigation().Navigator();
    os::DcRecording rec;
    // Painting takes place in a DC that the window obtains itself, so the recorder is attached to
    // new DCs for the length of this one repaint.
    os::SetRecorderForNewDcs(&rec);
    os::InvalidateRect(nav.m_hWnd, nullptr, false);
    os::UpdateWindow(nav.m_hWnd);
    os::SetRecorderForNewDcs(nullptr);
    const os::Point c = nav.ViewPixel();
    ASSERT_EQ(rec.Of(os::DcOp::StretchDIBits).size(), 1u);
    auto boxes = rec.Of(os::DcOp::Polyline);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]->pen.lopnColor, os::RGB(255, 0, 0));
    EXPECT_EQ(boxes[0]->pen.lopnWidth.x, 2);
    // Half the width of the view in navigator pixels, cut to a whole number, is the distance from
    // the centre to the left edge.
    const int hw = int(window->VisibleRect().GetWidth() / 2 / nav.m_dScale);
    // The y value is taken from the recording itself, so only x is really compared.
    EXPECT_EQ(boxes[0]->points[0], (os::Point{c.x - hw, boxes[0]->points[0].y}));
    auto lines = rec.Of(os::DcOp::LineTo);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->points[0], (os::Point{c.x + 3, c.y}));
}

// ---- magnifier -------------------------------------------------------------------

TEST_F(NavigatorTest, MagnifierSettingsKeepOnlyValidValues) {
    window->Navigation().SetMagnifier(true, 300, 250, 5, 0);
    EXPECT_TRUE(window->Magnifier().shown);
    EXPECT_EQ(window->Magnifier().width, 300);
    EXPECT_EQ(window->Magnifier().height, 250);
    EXPECT_EQ(window->Magnifier().mode, 5);
    EXPECT_EQ(window->Magnifier().options, 0);
    // Each value is judged on its own: the width 49, the mode 6 and the option -1 are refused and
    // the former ones stay, while the switch to hidden still takes effect.
    window->Navigation().SetMagnifier(false, 49, 250, 6, -1);
    EXPECT_FALSE(window->Magnifier().shown);
    EXPECT_EQ(window->Magnifier().width, 300);
    EXPECT_EQ(window->Magnifier().mode, 5);
    EXPECT_EQ(window->Magnifier().options, 0);
    Listen({kEventMagnifier});
    window->Navigation().NotifyMagnifier();
    ASSERT_EQ(Count(kEventMagnifier), 1);
    const auto& d = Log()[0].data;
    // The notice carries the switch, width, height, mode and options in places 1 to 5, with the
    // values that were kept.
    EXPECT_EQ(d.ints[1], 0);
    EXPECT_EQ(d.ints[2], 300);
    EXPECT_EQ(d.ints[3], 250);
    EXPECT_EQ(d.ints[4], 5);
    EXPECT_EQ(d.ints[5], 0);
}

TEST_F(NavigatorTest, MagnifierShowsTheCursorSurroundingsEnlarged) {
    // Static, because the paint hook takes a function without captures. The counter is set back
    // below in case the test runs more than once in a process.
    static CGeRect seen;
    static int paints = 0;
    paints = 0;
    DrWindowPainters painters;
    painters.paintBlock = [](DrWindow& w, os::HDC) {
        seen = w.VisibleRect();
        ++paints;
    };
    ViewHooks().painters = painters;
    window->SetScale(0.5);
    DrWindowTestAccess::View(*window).cursor = {120, 80};
    const CGeRect view = window->VisibleRect();
    window->Navigation().SetMagnifier(true, 200, 200, 2, 1);

    os::HDC screen = os::GetDC(nullptr);
    os::HDC dc = os::CreateCompatibleDC(screen);
    // The bitmap is made to match the screen, since a new memory DC holds just a single monochrome
    // pixel.
    os::HBITMAP bm = os::CreateCompatibleBitmap(screen, int(window->PixelWidth()), int(window->PixelHeight()));
    os::HGDIOBJ old = dc->SelectObject(bm);
    os::ReleaseDC(nullptr, screen);
    os::DcRecording rec;
    dc->SetRecorder(&rec);
    // Listening starts only now, so that the notices from setting the scale above are not counted.
    Listen({kEventViewChanged});
    window->Navigation().PaintMagnifier(dc);
    dc->SetRecorder(nullptr);

    ASSERT_EQ(paints, 1);
    // At 0.5 units per pixel a box of 200 pixels would show 100 units. Showing 12.5 means an
    // enlargement of 8.
    EXPECT_NEAR(seen.GetWidth(), 12.5, 1e-9);
    EXPECT_NEAR(seen.GetHeight(), 12.5, 1e-9);
    EXPECT_NEAR(seen.GetCenter().x, 120.0, 1e-9);
    EXPECT_NEAR(seen.GetCenter().y, 80.0, 1e-9);
    EXPECT_EQ(Count(kEventViewChanged), 0);  // no view notice while it paints
    // The window's view is changed for the enlarged picture and must be back afterwards, in both
    // position and scale.
    EXPECT_NEAR(window->VisibleRect().xmin, view.xmin, 1e-9);
    EXPECT_NEAR(window->ScaleX(), 0.5, 1e-12);

    // The box fills the bottom right corner of the window, 200 pixels from each of the two edges.
    const int x = int(window->PixelWidth()) - 200, y = int(window->PixelHeight()) - 200;
    auto blits = rec.Of(os::DcOp::BitBlt);
    ASSERT_EQ(blits.size(), 1u);
    EXPECT_EQ(blits[0]->rect, (os::Rect{x, y, x + 200, y + 200}));
    auto edges = rec.Of(os::DcOp::Polyline);
    ASSERT_EQ(edges.size(), 1u);
    // Just the left and top edges are drawn; the other two sides coincide with the border of the
    // window.
    EXPECT_EQ(edges[0]->points, (std::vector<os::Point>{
                                    {x, int(window->PixelHeight()) - 1}, {x, y}, {int(window->PixelWidth()) - 1, y}}));
    EXPECT_EQ(rec.Of(os::DcOp::LineTo).size(), 4u);  // the centre cross

    // The old bitmap goes back first, because a bitmap cannot be deleted while it is selected into
    // a DC.
    dc->SelectObject(old);
    os::DeleteObject(bm);
    os::DeleteDC(dc);
}

TEST_F(NavigatorTest, TheAntiAliasedModeMagnifiesThroughTheRenderer) {
    // The diagonal line of the fixture runs through the cursor, in red.
    static_cast<DrDbLine*>(model->GetFirstEntity())->SetColor(0x0000FF);
    DrWindowTestAccess::PaintOptions(*window).backgroundColor = 0x000000;
    DrWindowTestAccess::PaintOptions(*window).renderMode = 10;
    // The diagonal passes through (200, 150), its midpoint, so it crosses the centre of the
    // magnified box.
    DrWindowTestAccess::View(*window).cursor = {200, 150};
    window->Navigation().SetMagnifier(true, 100, 100, 0, 0);
    os::testing::Canvas shown(400, 300, 0x000000);
    os::testing::Canvas other(10, 10, 0x000000);
    DrAaRenderer& aa = DrAaRenderer::Engine();
    // The renderer is one shared object that may be drawing elsewhere at the time. It is attached
    // to another surface here to see that the magnifier hands it back.
    ASSERT_TRUE(aa.Attach(&other.surface()));
    window->Navigation().PaintMagnifier(shown.dc);
    EXPECT_EQ(aa.GetSurface(), &other.surface());  // back where it was drawing
    // The surface belongs to a local canvas, so the renderer has to let go of it before the test
    // ends.
    aa.Detach();
    DrWindowTestAccess::PaintOptions(*window).renderMode = 0;
    // The box sits in the bottom-right corner; its centre shows the line
    // (blended, within a pixel).
    uint32_t red = 0;
    // The box covers x from 300 to 400 and y from 200 to 300, with its centre at (350, 250). The
    // strongest red of the nine pixels is taken, as blending may spread the line over neighbours.
    for (int y = 249; y <= 251; ++y)
        for (int x = 349; x <= 351; ++x) red = std::max(red, (shown.Raw(x, y) >> 16) & 0xFF);
    EXPECT_GT(red, 0x80u);
    // The line rises 3 for every 4 to the right, so at x = 330 it runs near y = 265, a few pixels
    // above this point.
    EXPECT_EQ(shown.Raw(330, 270), os::testing::Canvas::Bgrx(0x000000));  // away from the line
}
