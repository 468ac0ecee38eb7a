// The frames around the drawing area: their layout, the rulers and the
// corner box, and the layout tab strip.
#include <algorithm>

#include "CoordSpaceTestAccess.h"
#include "ViewTestSupport.h"
#include "base/win32/Win32Helpers.h"
#include "database/entity/DrDbBlock.h"
#include "database/tables/DrDbBlockTable.h"
#include "database/drawing/DrDrawing.h"
#include "entities/EntityClasses.h"
#include "gdi/recorder.h"
#include "tabstrip/CWvBaseTab.h"
#include "view/DrWindowHooks.h"
#include "view/panels/CWndTabs.h"
#include "view/panels/DrFrames.h"
#include "view/tests/WindowTestAccess.h"

namespace {

// Gives a child's rectangle in the client coordinates of its parent, the same coordinates
// DrWindow::Create takes. A null handle gives an empty rectangle, so a window part that was not
// made compares equal to an empty expectation.
os::Rect RectInParent(os::HWND child) {
    if (!child) return {};
    os::Rect r;
    os::GetWindowRect(child, &r);
    os::Point a{r.left, r.top}, b{r.right, r.bottom};
    os::ScreenToClient(os::GetParent(child), &a);
    os::ScreenToClient(os::GetParent(child), &b);
    return {a.x, a.y, b.x, b.y};
}

// Takes a width and height, while the rectangle stores its right and bottom edges.
os::Rect Box(int x, int y, int w, int h) { return {x, y, x + w, y + h}; }

// Leaves the creation of the window to each test, because the flags decide which frames it gets.
// PaintRuler paints one ruler off screen and returns its device calls, and Ticks picks the tick
// lines out of them. The ruler picture and the TransparentBlt binding are shared state that tests
// replace, so TearDown puts both back.
class PanelFramesTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        // Keeps the real binding so that TearDown can restore it.
        blit = BindTransparentBlt();
    }
    void TearDown() override {
        // A test that deletes its window itself must set the pointer to null, or the window would
        // be deleted twice here.
        if (window) DrWindow::Delete(window);
        UseBuiltInRulerCorner();
        SetTransparentBltBinding(blit);
        ViewTest::TearDown();
    }

    // The calls of one ruler paint into a memory DC of the ruler's size.
    os::DcRecording PaintRuler(bool top) {
        os::DcRecording rec;
        os::HDC screen = os::GetDC(nullptr);
        os::HDC dc = os::CreateCompatibleDC(screen);
        // Made from the screen's context, because a bitmap compatible with a fresh memory context
        // would be monochrome.
        os::HBITMAP bm = os::CreateCompatibleBitmap(screen, 800, 800);
        os::HGDIOBJ old = dc->SelectObject(bm);
        os::ReleaseDC(nullptr, screen);
        // The recorder is set after dc was created, so it catches only contexts made while the
        // ruler paints, such as the one it buffers its drawing in.
        os::SetRecorderForNewDcs(&rec);
        if (top)
            window->Rulers().PaintTopRuler(dc);
        else
            window->Rulers().PaintLeftRuler(dc);
        os::SetRecorderForNewDcs(nullptr);
        // A bitmap cannot be deleted while it is selected, so the old one goes back in first.
        dc->SelectObject(old);
        os::DeleteObject(bm);
        os::DeleteDC(dc);
        return rec;
    }

    // The red tick lines as (position along the ruler, far end).
    static std::vector<std::pair<int, int>> Ticks(const os::DcRecording& rec, bool top) {
        std::vector<std::pair<int, int>> out;
        // points[0] is the far end of a tick. On the top ruler its x is the position along the
        // ruler and its y tells how long the tick is; on the left ruler the two change places.
        for (const os::DcCall* c : rec.Of(os::DcOp::LineTo))
            if (c->pen.lopnColor == os::RGB(255, 0, 0))
                out.push_back(top ? std::pair{c->points[0].x, c->points[0].y} : std::pair{c->points[0].y, c->points[0].x});
        return out;
    }

    // Writes the scale and the visible area straight into the window's coordinate state. The scale
    // is units per pixel, so callers must keep the two consistent: 0.25 over 800 pixels needs a
    // width of 200 units.
    void SetView(double scale, double left, double bottom, double right, double top) {
        CCoordSpaceTestAccess::SetScale(*window, scale);
        CCoordSpaceTestAccess::SetVisible(*window, {left, bottom, right, top});
    }

    DrWindow* window = nullptr;
    TransparentBltFunction blit = nullptr;
};

}  // namespace

TEST_F(PanelFramesTest, FramesAndStripFollowTheLayoutTable) {
    // Rulers take 19 pixels at the left and top, leaving 400 - 19 = 381 by 300 - 19 = 281. The tab
    // strip takes 28 off the height, leaving 272, and adds a frame 5 wide at the right: 381 - 5 =
    // 376 wide, 272 - 19 = 253 high. With tabs alone the left and top frames shrink to 5 as well,
    // which gives 390 by 267.
    struct Case {
        uint32_t flags;
        os::Rect area, left, top, right, strip;
    };
    // x 10, y 20, w 400, h 300; the strip is 28 high.
    const Case cases[] = {
        {kWndRulers, Box(29, 39, 381, 281), Box(10, 20, 19, 300), Box(29, 20, 381, 19), {}, {}},
        {kWndTabs | kWndRulers, Box(29, 39, 376, 253), Box(10, 20, 19, 272), Box(29, 20, 381, 19),
         Box(405, 39, 5, 253), Box(10, 292, 400, 28)},
        {kWndTabs, Box(15, 25, 390, 267), Box(10, 20, 5, 272), Box(15, 20, 395, 5), Box(405, 25, 5, 267),
         Box(10, 292, 400, 28)},
    };
    for (const Case& c : cases) {
        window = DrWindow::Create(host, c.flags, 10, 20, 400, 300, 0);
        EXPECT_EQ(RectInParent(window->Frame().hwnd), c.area) << c.flags;
        EXPECT_EQ(RectInParent(window->Frame().frames[0]), c.left) << c.flags;
        EXPECT_EQ(RectInParent(window->Frame().frames[1]), c.top) << c.flags;
        EXPECT_EQ(RectInParent(window->Frame().frames[2]), c.right) << c.flags;
        // Without tabs there is no strip object, so a null handle is passed on and gives the empty
        // rectangle of the first case.
        EXPECT_EQ(
            RectInParent(DrWindowTestAccess::TabStrip(*window) ? DrWindowTestAccess::TabStrip(*window)->GetWindow()
                                                               : nullptr),
            c.strip)
            << c.flags;
        DrWindow::Delete(window);
        // Keeps TearDown from deleting the window again if a later step fails.
        window = nullptr;
    }
    // Rulers switched off in a window with them: the frames shrink to nothing.
    window = DrWindow::Create(host, kWndRulers, 10, 20, 400, 300, 0);
    // The frames stay in place but lose their thickness, and the drawing area takes the full 400
    // by 300.
    window->Rulers().ShowRulers(false);
    EXPECT_EQ(RectInParent(window->Frame().hwnd), Box(10, 20, 400, 300));
    EXPECT_EQ(RectInParent(window->Frame().frames[0]), Box(10, 20, 0, 300));
    EXPECT_EQ(RectInParent(window->Frame().frames[1]), Box(10, 20, 400, 0));
}

TEST_F(PanelFramesTest, ShowRulersRelaysOutAndAnnouncesOnlyChanges) {
    Listen({kEventRulers});
    window = DrWindow::Create(host, 0, 0, 0, 300, 200, 0);
    // The rulers are already off, so this call changes nothing and must raise no event.
    window->Rulers().ShowRulers(false);
    EXPECT_EQ(Count(kEventRulers), 0);
    window->Rulers().ShowRulers(true);
    ASSERT_EQ(Count(kEventRulers), 1);
    EXPECT_EQ(Log()[0].data.window, window);
    EXPECT_EQ(Log()[0].data.ints[1], 320);
    // ints[3] holds the state before the change and ints[4] the state after it; the second event
    // below has them the other way round.
    EXPECT_EQ(Log()[0].data.ints[3], 0);
    EXPECT_EQ(Log()[0].data.ints[4], 1);
    // No frames were made: the drawing area moves all the same.
    EXPECT_EQ(window->Frame().frames[0], nullptr);
    // The area starts at 19 and keeps 300 - 19 = 281 by 200 - 19 = 181, exactly as if the frames
    // existed.
    EXPECT_EQ(RectInParent(window->Frame().hwnd), Box(19, 19, 281, 181));
    window->Rulers().ShowRulers(false);
    EXPECT_EQ(Log()[1].data.ints[3], 1);
    EXPECT_EQ(Log()[1].data.ints[4], 0);
}

TEST_F(PanelFramesTest, TickSpacingLabelsAndDotsFollowTheScale) {
    // The left ruler takes 19 pixels, which leaves a drawing area of 800 by 381, the size the
    // views below are computed for.
    window = DrWindow::Create(host, kWndRulers, 0, 0, 819, 400, 0);
    struct Case {
        double scale;
        size_t labels;  // over 0..800 pixels
        bool dots;
    };
    // Scale 1: majors every 100 pixels, minors 10 apart, the middle one long.
    SetView(1.0, 0.0, 0.0, 800.0, 381.0);
    os::DcRecording rec = PaintRuler(true);
    auto ticks = Ticks(rec, true);
    ASSERT_FALSE(ticks.empty());
    std::vector<int> majors, middles, shorts;
    // The far end tells the kinds apart: a major tick reaches row 0, the middle one row 9, and the
    // rest are short.
    for (auto [x, end] : ticks) (end == 0 ? majors : end == 9 ? middles : shorts).push_back(x);
    EXPECT_EQ(std::vector<int>(majors.begin(), majors.begin() + 3), (std::vector<int>{0, 100, 200}));
    EXPECT_EQ(middles[0], 50);
    EXPECT_EQ(std::vector<int>(shorts.begin(), shorts.begin() + 4), (std::vector<int>{10, 20, 30, 40}));
    auto labels = rec.Of(os::DcOp::TextOut);
    ASSERT_GE(labels.size(), 3u);
    EXPECT_EQ(labels[1]->text, u"100");
    // Right-aligned and one pixel left of its tick, so the label of the tick at 100 ends at 99.
    EXPECT_EQ(labels[1]->points[0], (os::Point{99, 0}));
    EXPECT_EQ(labels[1]->textAlign & os::TA_RIGHT, os::TA_RIGHT);
    // At this scale minor ticks are too close together for labels, and only majors have them.
    for (const os::DcCall* c : labels) EXPECT_NE(c->text, u"50");
    EXPECT_TRUE(rec.Of(os::DcOp::SetPixel).empty());

    // 0.25: every minor tick labelled, still no dots; 0.2: dots.
    SetView(0.25, 0.0, 0.0, 200.0, 95.0);
    rec = PaintRuler(true);
    // The list points into the recording, so it has to be fetched again after each new paint.
    labels = rec.Of(os::DcOp::TextOut);
    ASSERT_GE(labels.size(), 12u);
    // The major labels come first and the minor ones after them: index 1 is 100, indices 2 to 10
    // are 10 to 90.
    EXPECT_EQ(labels[1]->text, u"100");
    EXPECT_EQ(labels[2]->text, u"10");
    // At 0.25 units per pixel the value 10 lies at pixel 40, and the label ends one pixel before
    // it.
    EXPECT_EQ(labels[2]->points[0].x, 39);
    EXPECT_EQ(labels[10]->text, u"90");
    EXPECT_TRUE(rec.Of(os::DcOp::SetPixel).empty());
    SetView(0.2, 0.0, 0.0, 160.0, 76.0);
    // At 0.2 the minor ticks are 50 pixels apart, enough for dots between them. The first dot, at
    // x 55, stands 5 pixels or one unit past the tick at 50 and is two pixels high.
    rec = PaintRuler(true);
    auto dots = rec.Of(os::DcOp::SetPixel);
    ASSERT_FALSE(dots.empty());
    EXPECT_EQ(dots[0]->points[0], (os::Point{55, 15}));  // after x = 50, v = 50
    EXPECT_EQ(dots[1]->points[0], (os::Point{55, 16}));

    // 2.50 shows as 2.5; too coarse a scale: no ticks at all.
    SetView(0.004, 2.4, 0.0, 4.0, 1.0);
    rec = PaintRuler(true);
    bool found = false;
    // The label is looked for by its text, with the trailing zero dropped; its place in the list
    // does not matter.
    for (const os::DcCall* c : rec.Of(os::DcOp::TextOut)) found |= c->text == u"2.5";
    EXPECT_TRUE(found);
    // At 200 units per pixel, 800 pixels cover 160000 units.
    SetView(200.0, 0.0, 0.0, 160000.0, 76000.0);
    EXPECT_TRUE(Ticks(PaintRuler(true), true).empty());
}

TEST_F(PanelFramesTest, LeftRulerRowsMatchTheDrawingArea) {
    // Without border the rows start 19 below the frame top, with it 20.
    for (uint32_t flags : {uint32_t(kWndRulers), uint32_t(kWndRulers | kWndBorder)}) {
        // A height of 419 less the 19 of the top ruler leaves 400 rows, one for each unit of the
        // view set below.
        window = DrWindow::Create(host, flags, 0, 0, 400, 419, 0);
        SetView(1.0, 0.0, 0.0, 381.0, 400.0);
        os::DcRecording rec = PaintRuler(false);
        std::vector<int> majorRows;
        for (auto [row, end] : Ticks(rec, false))
            if (end == 0) majorRows.push_back(row);
        // The left ruler's window also spans the corner box, so its rows are offset by the ruler's
        // thickness, plus one pixel if there is a border.
        const int o = (flags & kWndBorder) ? 20 : 19;
        // y = 0 at the bottom, y = 400 at the area's top row.
        EXPECT_EQ(majorRows.front(), o + 400) << flags;
        // Majors come every 100 units from the bottom up, so the fifth one is y = 400.
        EXPECT_EQ(majorRows[4], o) << flags;
        DrWindow::Delete(window);
        window = nullptr;
    }
}

TEST_F(PanelFramesTest, CornerBoxClicks) {
    window = DrWindow::Create(host, kWndRulers, 0, 0, 400, 300, 0);
    // The corner box belongs to the left frame.
    os::HWND left = window->Frame().frames[0];
    Listen({kEventRulerCorner});
    // The box covers 0 to 18 in both directions, so (18, 18) is its last pixel. The two clicks
    // after it miss by one pixel, one in x and one in y. SendMessage returns only after the click
    // was handled, so the count can be read at once.
    os::SendMessage(left, os::WM_LBUTTONDOWN, 0, os::MAKELPARAM(18, 18));
    ASSERT_EQ(Count(kEventRulerCorner), 1);
    EXPECT_EQ(Log()[0].data.window, window);
    os::SendMessage(left, os::WM_LBUTTONDOWN, 0, os::MAKELPARAM(19, 5));
    os::SendMessage(left, os::WM_LBUTTONDOWN, 0, os::MAKELPARAM(5, 19));
    EXPECT_EQ(Count(kEventRulerCorner), 1);

    // Without a host procedure: the version box with a picture, nothing without.
    ResetEventRecords();
    // Prepares the answer to a message box. That no script entry is left unused afterwards proves
    // the box really came up.
    os::script::on(os::kMessageBoxTemplate).click(os::IDOK);
    os::SendMessage(left, os::WM_LBUTTONDOWN, 0, os::MAKELPARAM(3, 3));
    EXPECT_TRUE(os::script::Unused().empty());
    // Without a picture the click does nothing. A box would appear here without a prepared answer
    // and fail the test.
    SetRulerCornerPicture(nullptr);
    os::SendMessage(left, os::WM_LBUTTONDOWN, 0, os::MAKELPARAM(3, 3));  // no box: no failure
}

TEST_F(PanelFramesTest, CornerPictureIsDrawnWhiteTransparentOrOpaque) {
    ASSERT_NE(GetRulerCornerPicture(), nullptr);  // the built-in picture
    window = DrWindow::Create(host, kWndRulers, 0, 0, 400, 300, 0);
    SetView(1.0, 0.0, 0.0, 381.0, 281.0);
    os::DcRecording first = PaintRuler(false);
    auto blits = first.Of(os::DcOp::TransparentBlt);
    ASSERT_EQ(blits.size(), 1u);
    EXPECT_EQ(blits[0]->color, os::RGB(255, 255, 255));
    // The right and bottom edges are exclusive, so the picture covers 18 by 18 pixels, one pixel
    // in from the corner.
    EXPECT_EQ(blits[0]->rect, (os::Rect{1, 1, 19, 19}));
    // The replacement reports failure, which forces the ruler to fall back on a plain BitBlt of
    // the same rectangle. TearDown puts the real binding back.
    SetTransparentBltBinding([](os::HDC, int, int, int, int, os::HDC, int, int, int, int, os::UINT) -> os::BOOL {
        return 0;
    });
    os::DcRecording rec = PaintRuler(false);
    bool opaque = false;
    for (const os::DcCall* c : rec.Of(os::DcOp::BitBlt)) opaque |= c->rect == os::Rect{1, 1, 19, 19};
    EXPECT_TRUE(opaque);
}

TEST_F(PanelFramesTest, BorderStripsWhenRulersAreOff) {
    window = DrWindow::Create(host, kWndTabs, 0, 0, 400, 300, 0);
    os::DcRecording rec;
    // The frames get their contexts while painting, so the recorder has to be in place for
    // contexts made from now on.
    os::SetRecorderForNewDcs(&rec);
    window->Rulers().InvalidateRulers();
    // UpdateWindow paints an invalid window at once, so the recorded lines come in the order of
    // the frames: left, top, right.
    for (os::HWND f : window->Frame().frames) os::UpdateWindow(f);
    os::SetRecorderForNewDcs(nullptr);
    auto lines = rec.Of(os::DcOp::Polyline);
    ASSERT_EQ(lines.size(), 3u);
    // Each strip draws one line along its outer edges. The left strip, 5 by 272, is marked along
    // its top and left sides, the top one, 395 wide, ends at x 394, and the right one is marked
    // only at x 4, its last column.
    EXPECT_EQ(lines[0]->points, (std::vector<os::Point>{{5, 0}, {0, 0}, {0, 272}}));
    EXPECT_EQ(lines[1]->points, (std::vector<os::Point>{{0, 0}, {394, 0}, {394, 5}}));
    EXPECT_EQ(lines[2]->points, (std::vector<os::Point>{{4, 0}, {4, 267}}));
}

// ---- layout tabs --------------------------------------------------------------

namespace {

// Adds a drawing with a model space, two visible layouts, a hidden layout and an ordinary block,
// and shows the model space in a window with tabs. The drawing is a member, so it outlives the
// window, which TearDown deletes while the window's block still exists.
class LayoutTabsTest : public PanelFramesTest {
protected:
    void SetUp() override {
        PanelFramesTest::SetUp();
        RegisterEntityClasses();
        drawing.Reset();
        model = drawing.GetModelSpace();
        layout1 = drawing.GetBlockTable()->AddLayout(u"Sheet A");
        hidden = drawing.GetBlockTable()->AddLayout(u"Hidden");
        // This flag bit keeps the layout out of the tab strip.
        hidden->SetFlags(hidden->GetFlags() | 0x80000000u);
        block = drawing.GetBlockTable()->AddBlock(u"Part", nullptr);
        layout2 = drawing.GetBlockTable()->AddLayout(u"Sheet B");
        window = DrWindow::Create(host, kWndTabs, 0, 0, 600, 400, 0);
        window->SetBlock(model, true);
    }
    void TearDown() override {
        DrWindow::Delete(window);
        // The base TearDown deletes any window that is still set.
        window = nullptr;
        PanelFramesTest::TearDown();
    }
    // The ids come in strip order, so comparing the lists also checks the order of the tabs.
    std::vector<uint64_t> TabIds() const {
        std::vector<uint64_t> ids;
        for (const CWvBaseTab* tab : DrWindowTestAccess::TabStrip(*window)->Tabs()) ids.push_back(tab->m_id);
        return ids;
    }

    DrDrawing drawing;
    DrDbBlock *model = nullptr, *layout1 = nullptr, *hidden = nullptr, *block = nullptr, *layout2 = nullptr;
};

}  // namespace

TEST_F(LayoutTabsTest, RebuildListsModelAndVisibleLayouts) {
    // The model space comes first and the layouts follow in the order they were added; the hidden
    // layout and the ordinary block are missing.
    EXPECT_EQ(TabIds(), (std::vector<uint64_t>{model->m_id, layout1->m_id, layout2->m_id}));
    ASSERT_NE(DrWindowTestAccess::TabStrip(*window)->GetSelected(), nullptr);
    EXPECT_EQ(DrWindowTestAccess::TabStrip(*window)->GetSelected()->m_id, model->m_id);
    auto* tab = static_cast<CWvBaseTab*>(DrWindowTestAccess::TabStrip(*window)->FindTab(layout1->m_id));
    EXPECT_EQ(std::u16string(tab->GetCaption()), u"Sheet A");
    // The tab carries a pointer to its block besides the id.
    EXPECT_EQ(tab->m_userData, layout1);
    // An id that already has a tab is refused, whatever the caption.
    EXPECT_FALSE(window->Tabs().AddTab(int64_t(layout1->m_id), u"again", nullptr, nullptr));

    // Editing an ordinary block empties the strip.
    window->BlockEdit().BeginBlockEdit(block);
    EXPECT_TRUE(TabIds().empty());
    // Ending the edit brings the tabs back without a separate rebuild.
    window->BlockEdit().EndBlockEdit();
    EXPECT_EQ(TabIds().size(), 3u);
}

TEST_F(LayoutTabsTest, ClickingATabShowsItsBlockAndSelectingByIdDoesNot) {
    CWvCtrlTabs& strip = *DrWindowTestAccess::TabStrip(*window);
    // The tab edges used for the click position are read only after the layout has been computed.
    strip.Layout();
    auto* tab = static_cast<CWvBaseTab*>(strip.FindTab(layout2->m_id));
    // The pointer is moved onto the tab before the button goes down, as with a real mouse.
    os::SendMessage(strip.GetWindow(), os::WM_MOUSEMOVE, 0, os::MAKELPARAM((tab->m_left + tab->m_right) / 2 + 13, 12));
    os::SendMessage(strip.GetWindow(), os::WM_LBUTTONDOWN, 0,
                    os::MAKELPARAM((tab->m_left + tab->m_right) / 2 + 13, 12));
    EXPECT_EQ(window->GetBlock(), layout2);
    EXPECT_EQ(strip.GetSelected(), tab);

    // The tab of the block shown, or of a block that is gone, is refused.
    EXPECT_FALSE(window->Tabs().OnTabSelect(tab));
    // This tab was never in the strip, and its id belongs to no block of the drawing.
    CWvBaseTab stranger(999999, u"gone", nullptr, nullptr);
    EXPECT_FALSE(window->Tabs().OnTabSelect(&stranger));

    // Selecting by id moves only the highlight: the strip shows the model space as chosen while
    // the window keeps showing layout2.
    EXPECT_TRUE(window->Tabs().SelectTabById(int64_t(model->m_id)));
    EXPECT_EQ(strip.GetSelected()->m_id, model->m_id);
    EXPECT_EQ(window->GetBlock(), layout2);
    EXPECT_FALSE(window->Tabs().SelectTabById(424242));

    // The close button never removes a tab.
    EXPECT_FALSE(strip.CloseTab(nullptr));
    EXPECT_EQ(TabIds().size(), 3u);
}

TEST_F(LayoutTabsTest, WithoutABlockTheHostDecides) {
    window->SetBlock(nullptr, false);
    // The tabs stay in the strip when the window loses its block, so there is still one to choose.
    CWvBaseTab* tab = DrWindowTestAccess::TabStrip(*window)->FindTab(layout1->m_id);
    EXPECT_FALSE(window->Tabs().OnTabSelect(tab));  // no procedure
    Listen({kEventTabSelect});
    // A procedure that gives no answer counts as a refusal, the same result as having no
    // procedure.
    EXPECT_FALSE(window->Tabs().OnTabSelect(tab));
    ASSERT_EQ(Count(kEventTabSelect), 1);
    EXPECT_EQ(Log()[0].data.ints[1], int32_t(layout1->m_id));
    Answers()[kEventTabSelect] = 1;
    // With the host's consent the choice is accepted, but the window does not set a block itself;
    // that is left to the host.
    EXPECT_TRUE(window->Tabs().OnTabSelect(tab));
    EXPECT_EQ(window->GetBlock(), nullptr);
    // Without a block there is no drawing whose layouts could be listed.
    EXPECT_FALSE(window->Tabs().RebuildTabs());
}

TEST_F(LayoutTabsTest, TheMenuRunsTheLayoutsCommandAndRebuilds) {
    static int ran = 0;
    ran = 0;
    DrWindowCommandHooks hooks;
    // Only command 516 with parameter 0 is counted, so any other command run by the menu would
    // leave the count at 0.
    hooks.executeCommand = [](DrWindow&, int32_t id, int64_t parameter) {
        if (id == 516 && parameter == 0) ++ran;
    };
    ViewHooks().commands = hooks;
    // The strip is emptied first, so the three tabs at the end can only come from the rebuild
    // after the menu.
    window->Tabs().ClearTabs();
    EXPECT_TRUE(TabIds().empty());
    // The menu works without a tab under the pointer. It returns false even though the command
    // ran, so the result says nothing about success.
    EXPECT_FALSE(window->Tabs().OnTabMenu(nullptr, {}));
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(TabIds().size(), 3u);
}

TEST_F(LayoutTabsTest, DeletingTheWindowDestroysTheStrip) {
    // The handle is read while the strip exists; after the deletion only this value can still be
    // asked about.
    os::HWND strip = DrWindowTestAccess::TabStrip(*window)->GetWindow();
    ASSERT_TRUE(os::IsWindow(strip));
    DrWindow::Delete(window);
    window = nullptr;
    EXPECT_FALSE(os::IsWindow(strip));
    // A window without the flag has no strip: everything answers false.
    window = DrWindow::Create(host, 0, 0, 0, 300, 200, 0);
    // A block is set so that the refusals below come from the missing strip and not from a missing
    // block.
    window->SetBlock(model, true);
    EXPECT_FALSE(window->Tabs().RebuildTabs());
    EXPECT_FALSE(window->Tabs().AddTab(1, u"x", nullptr, nullptr));
    EXPECT_FALSE(window->Tabs().SelectTabById(1));
    // There is no result to check; the call only has to return without a strip to work on.
    window->Tabs().ClearTabs();
}
