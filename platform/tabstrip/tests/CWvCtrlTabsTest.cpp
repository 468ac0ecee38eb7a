// The tab strip on the headless platform layer, driven by mouse input and
// timers on the test clock, read back from the strip's window pixels. Two
// owners answer as the strip's users do: the CAD window's layout tabs and the
// tools pane.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/headless.h"
#include "core/os.h"
#include "gdi/dc.h"
#include "gdi/gdi.h"
#include "gdi/recorder.h"
#include "tabstrip/CWvCtrlTabs.h"
#include "ui/controls.h"

namespace {

constexpr os::COLORREF kWhite = os::RGB(255, 255, 255);
constexpr os::COLORREF kBlack = os::RGB(0, 0, 0);
// The strip's default fill: neither owner below calls SetColor, so tabs neither hovered nor
// selected show it.
constexpr os::COLORREF kTabFill = os::RGB(245, 241, 211);

// What an owner was asked, in order.
struct Calls {
    // Entries for selecting and for the menu end with the tab's key, as in "select 3", so one
    // comparison checks both the order of the calls and their tabs.
    std::vector<std::string> log;
    CWvBaseTab* menuTab = nullptr;
    os::Point menuPoint;
};

// The CAD window's layout tabs: selecting shows the layout, the close button
// and closing do nothing, a right click opens the layouts menu.
class LayoutTabs : public CWvCtrlTabs {
public:
    // The metrics have to stand before the first AddTab, which measures captions with the font
    // height set here.
    LayoutTabs() {
        SetDefaultMetrics();
        SetFrame(false);
    }
    void OnRemoveTab(CWvBaseTab*) override { calls.log.push_back("remove"); }
    bool OnCloseTab(CWvBaseTab*) override {
        // The question mark keeps this entry apart from "close button". Being asked is logged
        // whether or not the answer allows the close.
        calls.log.push_back("close?");
        return allowClose;
    }
    bool OnSelectTab(CWvBaseTab* tab) override {
        calls.log.push_back("select " + std::to_string(tab->m_id));
        return allowSelect;
    }
    bool OnCloseButton(CWvBaseTab*) override {
        calls.log.push_back("close button");
        // False lets the strip carry on with its own close, so OnCloseTab is asked next.
        return false;
    }
    void OnTabMenu(CWvBaseTab* tab, os::Point p) override {
        calls.log.push_back("menu " + std::to_string(tab->m_id));
        calls.menuTab = tab;
        calls.menuPoint = p;
    }
    void OnCommand(int) override {}

    Calls calls;
    bool allowClose = false;
    bool allowSelect = true;
};

// The program's tools pane: tabs standing on the bottom baseline, no close
// button; selecting records the key.
class ToolTabs : public CWvCtrlTabs {
public:
    // The heights add up to a row of 19 + 1 + 3 = 23 pixels; with no margin that is also the
    // height of a one-row strip.
    ToolTabs() {
        m_margin = 0;
        m_tabHeight = 19;
        m_selectedExtra = 1;
        m_farSpace = 3;
        m_textOffset = 1;
        m_selectedTextOffset = 3;
        m_fontHeight = 15;
        m_tabsBelow = 1;
        m_closeButtonShown = 0;
    }
    void OnRemoveTab(CWvBaseTab*) override {}
    bool OnCloseTab(CWvBaseTab*) override { return true; }
    bool OnSelectTab(CWvBaseTab* tab) override {
        chosenKey = tab->m_id;
        return true;
    }
    bool OnCloseButton(CWvBaseTab*) override { return false; }
    void OnTabMenu(CWvBaseTab*, os::Point) override {}
    void OnCommand(int) override {}

    // Open numbers its tabs from 1, so 0 means that no selection has been asked for yet.
    uint64_t chosenKey = 0;
};

// Gives the tests their own measure of a caption: the face, height and weight are selected into a
// screen DC, and the result has none of the strip's padding.
int TextWidth(const std::u16string& text, int height, int weight) {
    os::LOGFONT lf;
    lf.lfHeight = height;
    lf.lfWeight = weight;
    const std::u16string face = u"Tahoma";
    // copy writes no terminator, so the characters after the six of the name must already be zero
    // in lfFaceName.
    face.copy(lf.lfFaceName, face.size());
    const os::HFONT font = os::CreateFontIndirect(&lf);
    const os::HDC dc = os::GetDC(nullptr);
    const os::HGDIOBJ old = dc->SelectObject(font);
    os::Size size;
    dc->GetTextExtentPoint32(text.c_str(), static_cast<int>(text.size()), &size);
    // The font must leave the DC before it is deleted, as GDI does not delete a font that is still
    // selected.
    dc->SelectObject(old);
    os::ReleaseDC(nullptr, dc);
    os::DeleteObject(font);
    return size.cx;
}

// A parent window with a strip across its top.
class StripTest : public ::testing::Test {
protected:
    void SetUp() override {
        os::WNDCLASS wc;
        wc.lpfnWndProc = os::DefWindowProc;
        wc.lpszClassName = u"StripTestParent";
        os::RegisterClass(&wc);
        parent = os::CreateWindowEx(0, u"StripTestParent", u"", os::WS_OVERLAPPEDWINDOW | os::WS_VISIBLE, 0, 0, 600,
                                    200, nullptr, nullptr, nullptr, nullptr);
    }

    template <class Strip>
    void Open(Strip& strip, int tabs, int width = 400) {
        // Keys run from 1 and captions from "Layout A". After 26 tabs the letters repeat: for tab
        // 27, (27 - 1) % 26 = 0 gives "Layout A" again, so tabs of a long strip must be told apart
        // by key or pointer.
        for (int i = 1; i <= tabs; ++i) {
            const std::u16string caption = u"Layout " + std::u16string(1, u'A' + (i - 1) % 26);
            strip.AddTab(new CWvBaseTab(static_cast<uint64_t>(i), caption.c_str(), u"tip", nullptr));
        }
        // A failed ASSERT returns from Open alone; the calling test goes on.
        ASSERT_NE(strip.Create(module, 10, 20, width, parent), nullptr);
        strip.Layout();
        // Lets the strip paint, so that Pixel has something to read as soon as Open returns.
        os::headless::PumpMessages();
    }

    // The pixel of the strip's window.
    static os::COLORREF Pixel(const CWvCtrlTabs& strip, int x, int y) {
        // x and y are client coordinates. The pixels are those of the last paint, so a change to
        // the strip needs PumpMessages before it can be read here.
        const os::HDC dc = os::GetDC(strip.GetWindow());
        const os::COLORREF c = dc->GetPixel(x, y);
        os::ReleaseDC(strip.GetWindow(), dc);
        return c;
    }

    // Whether the 8 x 9 area at (x, y) shows the glyph: '#' in the glyph
    // colour, everything else the background.
    static void ExpectGlyph(const CWvCtrlTabs& strip, int x, int y, const char* const* rows) {
        // Each row string must hold at least eight characters. Anything but '#' demands a white
        // pixel, so a pattern of dots alone proves that nothing is drawn there.
        for (int r = 0; r < 9; ++r)
            for (int c = 0; c < 8; ++c)
                EXPECT_EQ(Pixel(strip, x + c, y + r), rows[r][c] == '#' ? kBlack : kWhite)
                    << "glyph pixel " << c << ", " << r;
    }

    static int TicksUntil(int ms) {
        // ms is added to the clock and is not a point in time. Timers that fall due are handled in
        // the pump that follows; a step of 10 ms gives the scroll timer one tick.
        os::headless::AdvanceClock(static_cast<uint64_t>(ms));
        return os::headless::PumpMessages();
    }

    // A fixture member, so it outlives the strip, which each test makes as a local of its body.
    os::headless::Session session;
    os::HINSTANCE module = reinterpret_cast<os::HINSTANCE>(0x1000);
    os::HWND parent = nullptr;
};

TEST_F(StripTest, MeasuresCaptionsWithTheDefaultMetrics) {
    // The strip gets no window in this test, so the widths below must come from AddTab alone.
    LayoutTabs strip;
    CWvBaseTab* plain = strip.AddTab(new CWvBaseTab(1, u"Model", nullptr, nullptr));
    auto* modified = new CWvBaseTab(2, u"Sheet", nullptr, nullptr);
    // Set before AddTab because the star counts towards the width measured there.
    modified->m_modified = 1;
    strip.AddTab(modified);
    CWvBaseTab* empty = strip.AddTab(new CWvBaseTab(3, nullptr, nullptr, nullptr));

    // The padding is 16 pixels for the normal font and 21 for the bold one; the bold width is what
    // a tab takes up while it is selected.
    EXPECT_EQ(plain->m_width, TextWidth(u"Model", 13, 400) + 16);
    EXPECT_EQ(plain->m_boldWidth, TextWidth(u"Model", 13, 700) + 21);
    EXPECT_EQ(modified->m_width, TextWidth(u"Sheet*", 13, 400) + 16);
    EXPECT_EQ(modified->m_boldWidth, TextWidth(u"Sheet*", 13, 700) + 21);
    // An empty caption gives 0, not the bare padding of 16 and 21.
    EXPECT_EQ(empty->m_width, 0);
    EXPECT_EQ(empty->m_boldWidth, 0);
}

TEST_F(StripTest, ModifiedTabIsDrawnWithAStar) {
    LayoutTabs strip;
    Open(strip, 2);
    auto* first = strip.Tabs().First();
    first->m_modified = 1;
    strip.Select(first, false);
    os::DcRecording recording;
    // The recorder goes in after Open has painted and before the pump that repaints, so the
    // recording holds only the paint caused by Select.
    os::SetRecorderForNewDcs(&recording);
    os::headless::PumpMessages();
    // Taken out again at once, so that no later DC writes into the local recording.
    os::SetRecorderForNewDcs(nullptr);
    std::vector<std::u16string> texts;
    for (const os::DcCall* c : recording.Of(os::DcOp::TextOut)) texts.push_back(c->text);
    // Last to first in the normal font, then the selected tab in bold on top.
    EXPECT_EQ(texts, (std::vector<std::u16string>{u"Layout B", u"Layout A*", u"Layout A*"}));
    const auto calls = recording.Of(os::DcOp::TextOut);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[2]->font.lfWeight, 700);
    // The selected caption is placed by the middle of its tab, turned into window x by taking off
    // the origin, and 2 pixels further right.
    EXPECT_EQ(calls[2]->points[0].x, (first->m_left + first->m_right) / 2 - strip.m_origin + 2);
    // With the default metrics this is 5 + 3 = 8.
    EXPECT_EQ(calls[2]->points[0].y, strip.m_margin + strip.m_selectedTextOffset);
}

TEST_F(StripTest, CutsLongTextsAndKeepsTextsThatAreNotGiven) {
    // 300 characters exceed both limits, 64 for a caption and 256 for a tooltip.
    const std::u16string longText(300, u'x');
    CWvBaseTab tab(7, longText.c_str(), longText.c_str(), nullptr);
    EXPECT_EQ(std::u16string(tab.GetCaption()).size(), 64u);
    EXPECT_EQ(std::u16string(tab.GetTooltip()).size(), 256u);
    // A width set by hand, so that the 0 expected below can only come from SetTexts dropping the
    // old measure along with the old caption.
    tab.m_width = 40;
    tab.SetTexts(u"Plan", nullptr);
    EXPECT_EQ(std::u16string(tab.GetCaption()), u"Plan");
    EXPECT_EQ(std::u16string(tab.GetTooltip()).size(), 256u);
    EXPECT_EQ(tab.m_width, 0);
}

TEST_F(StripTest, SelectingScrollsTheSelectedTabIntoView) {
    LayoutTabs strip;
    Open(strip, 30);
    // 400 pixels of strip less the 50 of kButtonArea.
    ASSERT_EQ(strip.m_visibleWidth, 350);
    auto* last = strip.Tabs().Last();
    auto* first = strip.Tabs().First();

    ASSERT_TRUE(strip.Select(last, false));
    // Scrolling to a tab on the right leaves a gap of 15 pixels after it: its right edge is drawn
    // at 350 - 15 = 335.
    EXPECT_EQ(last->m_right - strip.m_origin, strip.m_visibleWidth - 15);
    // Selecting widens the tab from m_width to m_boldWidth, so positions read before a Select are
    // stale after it.
    EXPECT_EQ(last->m_right - last->m_left, last->m_boldWidth);
    EXPECT_EQ(strip.m_totalWidth, last->m_right);

    ASSERT_TRUE(strip.Select(first, false));
    // The first tab brings the strip back to kLeftOrigin, not to 0, which keeps the 13 pixels in
    // front of it in view.
    EXPECT_EQ(strip.m_origin, -13);
    EXPECT_TRUE(strip.calls.log.empty());  // no notification asked for

    // This tab lives on the stack and must not be handed to AddTab, whose list deletes its tabs.
    CWvBaseTab stranger(99, u"Other", nullptr, nullptr);
    EXPECT_FALSE(strip.Select(&stranger, true));
    strip.allowSelect = false;
    EXPECT_FALSE(strip.Select(last, true));
    // Neither the unknown tab nor the owner's refusal has moved the selection.
    EXPECT_EQ(strip.GetSelected(), first);
}

TEST_F(StripTest, TabsThatFitShowNoScrollButtonsButTheCloseButton) {
    LayoutTabs strip;
    Open(strip, 2);
    // Makes sure of the case under test: at origin -13 the tabs' total width plus 13 is within the
    // 350 visible pixels.
    ASSERT_FALSE(strip.CanScrollLeft() || strip.CanScrollRight());
    const char* const blank[9] = {"........", "........", "........", "........", "........",
                                  "........", "........", "........", "........"};
    // The glyph starts 3 pixels right of and 2 below the button's corner, here and in the checks
    // that follow.
    ExpectGlyph(strip, strip.m_leftButton.x + 3, strip.m_leftButton.y + 2, blank);
    ExpectGlyph(strip, strip.m_rightButton.x + 3, strip.m_rightButton.y + 2, blank);
    const char* const close[9] = {"........", "##....##", ".##..##.", "..####..", "...##...",
                                  "..####..", ".##..##.", "##....##", "........"};
    ExpectGlyph(strip, strip.m_closeButton.x + 3, strip.m_closeButton.y + 2, close);
}

TEST_F(StripTest, ScrollGlyphsShowWhichWayTheStripCanScroll) {
    LayoutTabs strip;
    Open(strip, 30);
    ASSERT_EQ(strip.m_origin, -13);
    // An outline stands for a direction with nothing to scroll to, a filled triangle for one that
    // can be scrolled. At origin -13 the left button has the outline, while 30 tabs run past the
    // right end.
    const char* const leftDisabled[9] = {".....#..", "....##..", "...#.#..", "..#..#..", ".#...#..",
                                         "..#..#..", "...#.#..", "....##..", ".....#.."};
    const char* const right[9] = {"..#.....", "..##....", "..###...", "..####..", "..#####.",
                                  "..####..", "..###...", "..##....", "..#....."};
    ExpectGlyph(strip, strip.m_leftButton.x + 3, strip.m_leftButton.y + 2, leftDisabled);
    ExpectGlyph(strip, strip.m_rightButton.x + 3, strip.m_rightButton.y + 2, right);
}

TEST_F(StripTest, HoldingScrollRightSpeedsUpAndStopsAtTheLastTab) {
    LayoutTabs strip;
    Open(strip, 120);
    const os::HWND w = strip.GetWindow();
    // The move comes first because a press acts on the button that is already hot.
    os::headless::MouseMove(w, strip.m_rightButton.x + 5, strip.m_rightButton.y + 5);
    os::headless::PumpMessages();
    ASSERT_EQ(strip.m_hotButton, CWvCtrlTabs::kScrollRight);
    os::headless::MouseDown(w, strip.m_rightButton.x + 5, strip.m_rightButton.y + 5);
    os::headless::PumpMessages();

    std::vector<int> steps;
    // The limit of 200 ticks ends the loop should the strip never reach its end; the ASSERT_FALSE
    // after it then reports that.
    for (int tick = 0; tick < 200 && strip.CanScrollRight(); ++tick) {
        const int before = strip.m_origin;
        // The button stays down all through the loop, so each call is one timer tick of the same
        // press.
        TicksUntil(10);
        steps.push_back(strip.m_origin - before);
    }
    ASSERT_FALSE(strip.CanScrollRight());
    // More than 55 steps are needed to see the cap at work: the step reaches 50 on tick 50, so at
    // least six capped steps are compared.
    ASSERT_GT(steps.size(), 55u);
    // Steps run 1, 2, 3 and so on up to 50. The last one is left out, since the end of the strip
    // may cut it short.
    for (size_t i = 0; i + 1 < steps.size(); ++i) EXPECT_EQ(steps[i], std::min<int>(static_cast<int>(i) + 1, 50));
    const int stopped = strip.m_origin;
    // The button is still held, so this tick shows that the end itself stops the movement and not
    // the release.
    TicksUntil(10);
    EXPECT_EQ(strip.m_origin, stopped);

    // The release stops the timer and the next press, after its step of one
    // tab (to the start of the tab cut at the left), starts slowly again.
    os::headless::MouseUp(w, strip.m_rightButton.x + 5, strip.m_rightButton.y + 5);
    os::headless::PumpMessages();
    EXPECT_EQ(strip.m_scrollStep, 1);
    int cut = -13;
    // Tabs come in order from left to right, so the last one to pass the test is the one lying
    // across the left edge of the view.
    for (const CWvBaseTab* tab : strip.Tabs())
        if (tab->m_left < stopped) cut = tab->m_left;
    os::headless::MouseMove(w, strip.m_leftButton.x + 5, strip.m_leftButton.y + 5);
    os::headless::MouseDown(w, strip.m_leftButton.x + 5, strip.m_leftButton.y + 5);
    os::headless::PumpMessages();
    EXPECT_EQ(strip.m_origin, cut);
    TicksUntil(10);
    TicksUntil(10);
    // The press has already moved the origin to cut; the two ticks then take off 1 + 2 = 3 pixels.
    EXPECT_EQ(strip.m_origin, cut - 3);
    os::headless::MouseUp(w, strip.m_leftButton.x + 5, strip.m_leftButton.y + 5);
    os::headless::PumpMessages();
    TicksUntil(10);
    EXPECT_EQ(strip.m_origin, cut - 3);
}

TEST_F(StripTest, AClickOnAScrollButtonOrAWheelNotchScrollsOneTab) {
    LayoutTabs strip;
    Open(strip, 12);
    const os::HWND w = strip.GetWindow();
    std::vector<int> lefts;
    // m_left is in strip coordinates, so these values hold however far the strip is scrolled, as
    // long as no tab is selected and widened.
    for (const CWvBaseTab* tab : strip.Tabs()) lefts.push_back(tab->m_left);
    auto click = [&](os::Point button) {
        // All three inputs are queued before a single pump and the clock stands still, so the only
        // movement is the press's own step of one tab.
        os::headless::MouseMove(w, button.x + 5, button.y + 5);
        os::headless::MouseDown(w, button.x + 5, button.y + 5);
        os::headless::MouseUp(w, button.x + 5, button.y + 5);
        os::headless::PumpMessages();
    };
    click(strip.m_rightButton);  // no timer tick between press and release
    // From -13 the step goes to the second tab, since the first, at x = 0, already shows in full.
    EXPECT_EQ(strip.m_origin, lefts[1]);
    click(strip.m_rightButton);
    EXPECT_EQ(strip.m_origin, lefts[2]);
    click(strip.m_leftButton);
    EXPECT_EQ(strip.m_origin, lefts[1]);

    // The wheel over the strip: towards the user shows the next tabs, away the
    // ones before, down to the start; the end stops at the last tab.
    os::headless::Wheel(w, 20, 5, -2 * os::WHEEL_DELTA);
    os::headless::PumpMessages();
    EXPECT_EQ(strip.m_origin, lefts[3]);
    // Five notches are more than the three tabs to the left, so the start has to hold them back.
    os::headless::Wheel(w, 20, 5, 5 * os::WHEEL_DELTA);
    os::headless::PumpMessages();
    EXPECT_EQ(strip.m_origin, -13);
    os::headless::Wheel(w, 20, 5, -40 * os::WHEEL_DELTA);
    os::headless::PumpMessages();
    EXPECT_FALSE(strip.CanScrollRight());
    // At this origin m_totalWidth - m_origin equals m_visibleWidth, which is just where
    // CanScrollRight turns false.
    EXPECT_EQ(strip.m_origin, strip.m_totalWidth - strip.m_visibleWidth);
}

TEST_F(StripTest, ScrollingLeftStopsAtTheStart) {
    LayoutTabs strip;
    Open(strip, 30);
    strip.Select(strip.Tabs().Last(), false);
    // Only 18 pixels from -13, a distance that the growing steps do not hit exactly.
    strip.m_origin = 5;  // a few pixels right of the start
    const os::HWND w = strip.GetWindow();
    os::headless::MouseMove(w, strip.m_leftButton.x + 5, strip.m_leftButton.y + 5);
    os::headless::MouseDown(w, strip.m_leftButton.x + 5, strip.m_leftButton.y + 5);
    os::headless::PumpMessages();
    // Ten ticks ask for 1 + 2 + ... + 10 = 55 pixels, far more than the 18 there are, even without
    // the press's own step.
    for (int tick = 0; tick < 10; ++tick) TicksUntil(10);
    EXPECT_EQ(strip.m_origin, -13);
}

TEST_F(StripTest, LeftClickSelectsTheTabUnderThePointer) {
    ToolTabs strip;
    Open(strip, 3);
    auto* second = strip.Tabs().At(1);
    // Strip coordinates less the origin give window x: with the origin at -13 the tab is drawn 13
    // pixels to the right of its m_left.
    const int x = (second->m_left + second->m_right) / 2 - strip.m_origin;
    os::headless::MouseMove(strip.GetWindow(), x, 10);
    os::headless::Click(strip.GetWindow(), x, 10);
    os::headless::PumpMessages();
    EXPECT_EQ(strip.GetSelected(), second);
    EXPECT_EQ(strip.chosenKey, 2u);
}

TEST_F(StripTest, RightClickSelectsTheTabThenAsksForTheMenu) {
    LayoutTabs strip;
    Open(strip, 3);
    auto* first = strip.Tabs().First();
    auto* third = strip.Tabs().Last();
    // Done without notice to keep the log empty, and with another tab than the third, so that the
    // right click has a selection to change.
    strip.Select(first, false);
    // Worked out after Select, because the first tab's bold width moves the tabs behind it.
    const int x = (third->m_left + third->m_right) / 2 - strip.m_origin;
    os::headless::MouseMove(strip.GetWindow(), x, 12);
    os::headless::Click(strip.GetWindow(), x, 12, os::input::Button::Right);
    os::headless::PumpMessages();
    EXPECT_EQ(strip.calls.log, (std::vector<std::string>{"select 3", "menu 3"}));
    EXPECT_EQ(strip.calls.menuTab, third);
    // The owner gets the point in screen coordinates, ready for a popup menu, while the click is
    // given in the strip's own.
    os::Point expected{x, 12};
    os::ClientToScreen(strip.GetWindow(), &expected);
    EXPECT_EQ(strip.calls.menuPoint.x, expected.x);
    EXPECT_EQ(strip.calls.menuPoint.y, expected.y);

    // A refused selection still opens the menu, for the tab that stays selected.
    strip.calls.log.clear();
    strip.allowSelect = false;
    // Read anew, since the third tab is now selected and the first is back to its normal width.
    const int firstX = (first->m_left + first->m_right) / 2 - strip.m_origin;
    os::headless::MouseMove(strip.GetWindow(), firstX, 12);
    os::headless::Click(strip.GetWindow(), firstX, 12, os::input::Button::Right);
    os::headless::PumpMessages();
    EXPECT_EQ(strip.calls.log, (std::vector<std::string>{"select 1", "menu 3"}));
}

TEST_F(StripTest, LayoutTabsIgnoreTheCloseButton) {
    LayoutTabs strip;
    Open(strip, 3);
    strip.Select(strip.Tabs().First(), false);
    const os::HWND w = strip.GetWindow();
    os::headless::MouseMove(w, strip.m_closeButton.x + 5, strip.m_closeButton.y + 5);
    os::headless::Click(w, strip.m_closeButton.x + 5, strip.m_closeButton.y + 5);
    os::headless::PumpMessages();
    // The owner is asked twice: its false from OnCloseButton passes the click on to closing the
    // tab, and its false from OnCloseTab then keeps the tab.
    EXPECT_EQ(strip.calls.log, (std::vector<std::string>{"close button", "close?"}));
    EXPECT_EQ(strip.Tabs().Count(), 3);
}

TEST_F(StripTest, ClosingTheSelectedTabSelectsItsNeighbour) {
    LayoutTabs strip;
    strip.allowClose = true;
    Open(strip, 3);
    auto* first = strip.Tabs().First();
    auto* third = strip.Tabs().Last();
    // The middle tab is selected so that it has a neighbour on both sides, and the choice between
    // them shows.
    strip.Select(strip.Tabs().Next(first), false);
    ASSERT_TRUE(strip.CloseTab(nullptr));
    EXPECT_EQ(strip.GetSelected(), third);  // the successor
    ASSERT_TRUE(strip.CloseTab(third));
    EXPECT_EQ(strip.GetSelected(), first);  // the predecessor of the last
    // With no neighbour left there is nothing to select, so refusing selections must not hold up
    // this close.
    strip.allowSelect = false;
    ASSERT_TRUE(strip.CloseTab(first));
    EXPECT_EQ(strip.GetSelected(), nullptr);
    EXPECT_EQ(strip.m_totalWidth, 0);

    strip.allowClose = false;
    strip.AddTab(new CWvBaseTab(8, u"Kept", nullptr, nullptr));
    EXPECT_FALSE(strip.CloseTab(strip.Tabs().First()));
    // Works although allowClose is false: clearing the strip does not depend on OnCloseTab's
    // answer.
    strip.RemoveAllTabs();
    EXPECT_TRUE(strip.Tabs().IsEmpty());
    // The refused CloseTab has put "close?" at the end of the log, so a "remove" after it must
    // come from RemoveAllTabs.
    EXPECT_EQ(strip.calls.log.back(), "remove");
}

TEST_F(StripTest, HoveredTabIsFilledWithTheLighterShade) {
    struct Case {
        os::COLORREF fill, shade;
    };
    // Red, green and blue move by 11, 12 and 13, and stop at 255: 245 + 11 gives 255, 241 + 12 =
    // 253, 211 + 13 = 224. One low component, the 100, is enough for lightening; with all three at
    // 250 the same amounts are taken off, giving 239, 238 and 237.
    for (const Case c : {Case{kTabFill, os::RGB(255, 253, 224)}, Case{os::RGB(100, 250, 250), os::RGB(111, 255, 255)},
                         Case{os::RGB(250, 250, 250), os::RGB(239, 238, 237)}})
        EXPECT_EQ(CWvCtrlTabs::HoverShade(c.fill), c.shade);

    LayoutTabs strip;
    Open(strip, 3);
    auto* second = strip.Tabs().At(1);
    // Four pixels in from the left edge the tab shows its fill, clear of both outline and caption.
    const int x = second->m_left - strip.m_origin + 4;
    const int y = strip.m_margin + 5;
    EXPECT_EQ(Pixel(strip, x, y), kTabFill);
    os::headless::MouseMove(strip.GetWindow(), x, y);
    os::headless::PumpMessages();
    EXPECT_EQ(Pixel(strip, x, y), os::RGB(255, 253, 224));
    // The strip covers the parent only from y = 20 to 48, so this point lies well below it.
    os::headless::MouseMove(parent, 300, 150);  // out of the strip
    os::headless::PumpMessages();
    EXPECT_EQ(second->m_hover, 0);
    EXPECT_EQ(Pixel(strip, x, y), kTabFill);
}

TEST_F(StripTest, TooltipShowsTheTextOfWhatIsUnderThePointer) {
    LayoutTabs strip;
    strip.SetButtonTips(u"Left", u"Right", u"Shut");
    Open(strip, 3);
    auto* first = strip.Tabs().First();
    // Replaces the "tip" given by Open before the pointer arrives, as the strip takes the text
    // when the pointer moves over the tab.
    first->SetTooltip(u"Model space");
    const int x = (first->m_left + first->m_right) / 2 - strip.m_origin;
    os::headless::MouseMove(strip.GetWindow(), x, 10);
    os::headless::PumpMessages();
    EXPECT_EQ(std::u16string(strip.TooltipText()), u"Model space");
    // TooltipText changes with the move itself, but the tooltip window comes up only after the
    // pointer has rested, hence the clock step.
    TicksUntil(500);
    ASSERT_TRUE(os::IsWindowVisible(strip.m_tooltip));
    char16_t shown[64] = {};
    os::GetWindowText(strip.m_tooltip, shown, 64);
    EXPECT_EQ(std::u16string(shown), u"Model space");

    // A button's tip, also after a further move within the button.
    os::headless::MouseMove(strip.GetWindow(), strip.m_closeButton.x + 5, strip.m_closeButton.y + 5);
    os::headless::PumpMessages();
    EXPECT_EQ(std::u16string(strip.TooltipText()), u"Shut");
    // One pixel on, the hot button is the same as before, and the text must not be lost because
    // nothing changed.
    os::headless::MouseMove(strip.GetWindow(), strip.m_closeButton.x + 6, strip.m_closeButton.y + 5);
    os::headless::PumpMessages();
    EXPECT_EQ(std::u16string(strip.TooltipText()), u"Shut");
}

TEST_F(StripTest, StandingTabsSitOnTheBottomBaseline) {
    ToolTabs strip;
    Open(strip, 2);
    // No margin and one row: 0 + 1 * (19 + 1 + 3) = 23.
    ASSERT_EQ(strip.StripHeight(), 23);
    strip.Select(strip.Tabs().First(), false);
    os::headless::PumpMessages();
    auto* second = strip.Tabs().Last();
    // Five pixels in from the left edge, where the top edge runs level and a single y tells where
    // the tab begins.
    const int x = second->m_left - strip.m_origin + 5;
    // baseline b = 22; an unselected tab spans f = 4 up to b, the selected one g = 3.
    EXPECT_EQ(Pixel(strip, x, 22), kBlack);
    EXPECT_EQ(Pixel(strip, x, 4), kBlack);
    EXPECT_EQ(Pixel(strip, x, 6), kTabFill);
    EXPECT_EQ(Pixel(strip, x, 3), kWhite);
    auto* first = strip.Tabs().First();
    // Read after Select, as the other positions are; the selected tab starts one pixel higher, by
    // its m_selectedExtra of 1.
    const int sx = first->m_left - strip.m_origin + 5;
    EXPECT_EQ(Pixel(strip, sx, 3), kBlack);
    // The default selected fill, which sets the raised tab apart from its neighbours.
    EXPECT_EQ(Pixel(strip, sx, 6), os::RGB(200, 200, 200));
}

TEST_F(StripTest, AWrappingStripShowsEveryTabInRowsOfItsWidth) {
    ToolTabs strip;
    strip.m_wrap = 1;
    Open(strip, 13);
    // The whole width given to Open, against the 350 that a one-row strip of the same width has
    // for its tabs.
    ASSERT_EQ(strip.m_visibleWidth, 400);  // no area kept for buttons
    const int rows = strip.Rows();
    ASSERT_GE(rows, 2);
    EXPECT_EQ(strip.StripHeight(), rows * 23);
    os::Rect window;
    os::GetClientRect(strip.GetWindow(), &window);
    // The window has to grow with the rows, or the lower ones would be cut off.
    EXPECT_EQ(window.Height(), strip.StripHeight());
    EXPECT_EQ(strip.Tabs().Last()->m_row, rows - 1);

    // Every tab, selected, stands in the same row without scrolling; a click
    // at its place in that row chooses it; its row's baseline and its raised
    // top are drawn one row height lower for each row above it.
    std::vector<int> rowOf;
    // Taken while no tab is selected. The loop compares against it to show that a wider, bold tab
    // never pushes itself or another tab into a different row.
    for (const CWvBaseTab* tab : strip.Tabs()) rowOf.push_back(tab->m_row);
    for (int i = strip.Tabs().Count() - 1; i >= 0; --i) {
        CWvBaseTab* tab = strip.Tabs().At(i);
        // A row is 23 pixels high and the margin is 0, so a tab in row 1 has top 23 and is clicked
        // at y = 35.
        const int x = (tab->m_left + tab->m_right) / 2 - strip.m_origin, top = tab->m_row * 23;
        os::headless::MouseMove(strip.GetWindow(), x, top + 12);
        os::headless::Click(strip.GetWindow(), x, top + 12);
        os::headless::PumpMessages();
        ASSERT_EQ(strip.GetSelected(), tab) << "tab " << i;
        // A selection in a one-row strip may scroll; here the origin has to stay at the start.
        EXPECT_EQ(strip.m_origin, -13) << "tab " << i;
        EXPECT_LE(tab->m_right - strip.m_origin, strip.m_visibleWidth - 5) << "tab " << i;
        EXPECT_FALSE(strip.CanScrollLeft() || strip.CanScrollRight());
        for (const CWvBaseTab* other : strip.Tabs()) EXPECT_EQ(other->m_row, rowOf[strip.Tabs().IndexOf(other)]);
        const int edge = tab->m_left - strip.m_origin + 5;
        // For row 1 the three pixels are at y = 45 for the baseline, 26 for the raised top and 29
        // for the fill.
        EXPECT_EQ(Pixel(strip, 5, top + 22), kBlack) << "tab " << i;  // left of the row's first tab
        EXPECT_EQ(Pixel(strip, edge, top + 3), kBlack) << "tab " << i;
        EXPECT_EQ(Pixel(strip, edge, top + 6), os::RGB(200, 200, 200)) << "tab " << i;
    }
    // An unselected tab below the first row.
    const CWvBaseTab* below = strip.Tabs().Last();
    // The loop ended with the first tab selected, so the last one is drawn in its plain form
    // again, its top at 4 within the row.
    const int bx = below->m_left - strip.m_origin + 5, by = below->m_row * 23;
    EXPECT_EQ(Pixel(strip, bx, by + 4), kBlack);
    EXPECT_EQ(Pixel(strip, bx, by + 6), kTabFill);

    // Wide enough for one row, the strip is one row high again.
    strip.Resize(10, 20, 2000);
    strip.Layout();
    EXPECT_EQ(strip.Rows(), 1);
    os::GetClientRect(strip.GetWindow(), &window);
    EXPECT_EQ(window.Height(), 23);
}

}  // namespace
