// The tools pane and the display pane headless, on a host window with four
// plain view windows: the strip's clicks and selection, the state after
// creation, switching tools and views, resizing, the panel's paint; then
// the application's answers inside a running program: tool selection, the
// design-input change and the calibration scale.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "FerroluxApp.h"
#include "ShellFixture.h"
#include "charts/Chart.h"
#include "charts/XYChart.h"
#include "core/headless.h"
#include "core/os.h"
#include "gdi/dc.h"
#include "gdi/gdi.h"
#include "gdi/recorder.h"
#include "panes/CDispWndAF.h"
#include "panes/CPropGridWndAF.h"
#include "panes/CToolsWndAF.h"
#include "tabstrip/CWvBaseTab.h"
#include "ui/controls.h"
#include "ui/dialog.h"

namespace {

using shelltest::Placed;
using shelltest::PlaceOf;

// Together with a strip of two rows these give the numbers used below: the tools start at 100 + 46
// = 146 and are 320 - 46 = 274 high.
constexpr int kPaneTop = 100;
constexpr int kPaneWidth = 586;
constexpr int kPaneHeight = 320;

// Builds both panes on one host window, with the display pane first because the tools pane is
// given its windows and its equation system. The tools' callbacks are replaced by a recorder, so a
// test can see which action ran without the application behind it.
class PaneTest : public ::testing::Test {
protected:
    void SetUp() override {
        os::WNDCLASS host;
        host.lpfnWndProc = &os::DefWindowProc;
        host.lpszClassName = u"PaneHost";
        os::RegisterClass(&host);
        // The grid control's class, as the grid library registers it.
        os::WNDCLASS grid;
        // The default procedure is enough here, as these tests look at the grid window's place,
        // visibility and control id and not at its cells. The class has to exist before the
        // display pane creates its grid.
        grid.lpfnWndProc = &os::DefWindowProc;
        grid.lpszClassName = u"ZEEGRID";
        os::RegisterClass(&grid);
        main = os::CreateWindowEx(0, u"PaneHost", u"", os::WS_VISIBLE, 0, 0, 1600, 900, nullptr, nullptr, nullptr,
                                  nullptr);
        ASSERT_TRUE(main);
        // The CAD view and the display pane's windows get the same rectangle, to the right of the
        // tools: 586 + 1014 = 1600, the host's full width. Showing one in place of another
        // therefore needs no move.
        cadView = os::CreateWindowEx(0, u"PaneHost", u"", os::WS_CHILD | os::WS_VISIBLE, 586, 26, 1014, 828, main,
                                     nullptr, nullptr, nullptr);
        ASSERT_TRUE(display.Create(nullptr, main, 586, 26, 1014, 828));
        // The order counts: CAD view, chart viewer, grid, panel. ViewsShown reports visibility by
        // these positions, so {false, false, true, false} means that the grid alone is shown.
        tools.SetViewWindows({cadView, display.ViewerWindow(), display.GridWindow(), display.PanelWindow()});
        // The solver keeps the address of the display pane's system. The pane is declared before
        // the tools and so outlives them when the fixture is destroyed.
        tools.LinSolver().SetSystem(&display.System());
        // Callback gives the address of a tool's slot, so the assignment fills the slot itself.
        // This happens before the windows are created, so a call made during creation would be
        // recorded too.
        for (int tool = 0; tool < kToolCount; ++tool)
            *tools.Callback(tool) = [this](int t, int kind) {
                calls.emplace_back(t, kind);
                return 1;
            };
        ASSERT_TRUE(tools.CreateToolWindows(nullptr, main, 50, kPaneTop, kPaneWidth, kPaneHeight));
    }
    // Destroying the host destroys its child windows with it, which covers the strip, the tools
    // and the views.
    void TearDown() override { os::DestroyWindow(main); }

    bool Visible(os::HWND w) const { return os::IsWindowVisible(w); }
    std::vector<bool> ViewsShown() const {
        std::vector<bool> shown;
        for (os::HWND w : tools.ViewWindows()) shown.push_back(Visible(w));
        return shown;
    }
    // Returns a list and not one number, so that two tools left visible together, or none at all,
    // show up in the comparison.
    std::vector<int> ToolsShown() {
        std::vector<int> shown;
        for (int tool = 0; tool < kToolCount; ++tool)
            if (Visible(tools.Frame(tool)->window)) shown.push_back(tool);
        return shown;
    }
    // A click in the middle of a tab, in its row, as a user makes it.
    void ClickTab(int id) {
        CWvBaseTab* tab = tools.TabStrip().FindTab(static_cast<uint64_t>(id));
        ASSERT_TRUE(tab);
        // Tab edges are counted along the whole strip, and m_origin is how far it is scrolled; the
        // difference is the place in the window. A tab from 200 to 260 with an origin of 50 is
        // clicked at 230 - 50 = 180.
        const int x = (tab->m_left + tab->m_right) / 2 - tools.TabStrip().m_origin;
        ASSERT_LT(x, tools.TabStrip().m_visibleWidth) << "tab " << id << " is out of sight";
        // The row's top plus 10 falls inside the tab: with rows 23 pixels high, row 1 is clicked
        // at 33. The messages are then pumped, so the click has taken effect when the helper
        // returns.
        os::headless::Click(tools.TabStrip().GetWindow(), x, tab->m_row * tools.TabStrip().RowHeight() + 10);
        os::headless::PumpMessages();
    }
    int Selected() const { return static_cast<int>(tools.TabStrip().GetSelected()->m_id); }

    // Declared first, so it exists before the panes and is destroyed after them; their destructors
    // can still use the windowing layer.
    os::headless::Session session;
    os::HWND main = nullptr;
    os::HWND cadView = nullptr;
    CDispWndAF display;
    CToolsWndAF tools;
    // The tool and kind of each callback, in the order of the calls. Tests clear it before the
    // part they want to look at.
    std::vector<std::pair<int, int>> calls;
};

TEST_F(PaneTest, StartsOnTheFirstToolWithTheCadViewAndNoCallback) {
    EXPECT_EQ(ToolsShown(), std::vector<int>{0});
    EXPECT_EQ(ViewsShown(), (std::vector<bool>{true, false, false, false}));
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(Selected(), 0);
    EXPECT_EQ(std::u16string(tools.TabStrip().GetSelected()->GetCaption()), u"SecProps");
    // The thirteen captions take two rows of 23 pixels at the pane's width,
    // each tab whole and none scrolled out of sight.
    EXPECT_EQ(tools.TabStrip().Rows(), 2);
    EXPECT_EQ(tools.StripHeight(), 46);
    EXPECT_EQ(tools.ExtraStripHeight(), 23);
    EXPECT_EQ(PlaceOf(main, tools.TabStrip().GetWindow()), (Placed{0, kPaneTop, kPaneWidth, 46}));
    // The right edge may reach 586 - 5 = 581 at most. The scroll offset is taken off first, as in
    // ClickTab, so the check is about what is seen in the window.
    for (const CWvBaseTab* tab : tools.TabStrip().Tabs())
        EXPECT_LE(tab->m_right - tools.TabStrip().m_origin, kPaneWidth - 5) << "tab " << tab->m_id;
    EXPECT_FALSE(tools.TabStrip().CanScrollLeft() || tools.TabStrip().CanScrollRight());
    // Hidden tools are checked as well as the shown one: at creation all of them get the area
    // under the strip. The pane was created with x = 50, yet each tool starts at 0.
    for (int tool = 0; tool < kToolCount; ++tool)
        EXPECT_EQ(PlaceOf(main, tools.Frame(tool)->window), (Placed{0, kPaneTop + 46, kPaneWidth, kPaneHeight - 46}))
            << "tool " << tool << ", x is not used";

    EXPECT_EQ(tools.TabStrip().Tabs().Count(), 13);
    EXPECT_EQ(std::u16string(tools.TabStrip().FindTab(7)->GetTooltip()), u"Solver for Set of Linear Equations ");
    EXPECT_EQ(std::u16string(tools.TabStrip().FindTab(12)->GetCaption()), u"Info");

    const std::pair<int, const char16_t*> titles[] = {{0, u"PROPERTIES OF GENERAL SECTION"},
                                                      {1, u"INFLUENCE AREA"},
                                                      {2, u"CONVERT UNIT"},
                                                      {12, u"DESIGN INFORMATIO"}};
    for (auto [tool, title] : titles) EXPECT_EQ(std::u16string(tools.Frame(tool)->title), title);
    char16_t name[64] = {};
    os::GetClassName(tools.Frame(kToolPolySolver)->window, name, 64);
    EXPECT_EQ(std::u16string(name), u"PolynomSolverWndAF");
    for (int tool = 0; tool < kToolCount; ++tool) EXPECT_EQ(tools.Frame(tool)->captionHeight, 24);

    EXPECT_EQ(std::u16string(display.Panel().Frame().title), u"DESIGN INFO");
    EXPECT_EQ(display.Panel().InfoLine().size(), 69u);
    EXPECT_EQ(display.DisplayMode(), 0);
    EXPECT_EQ(os::GetDlgCtrlID(display.GridWindow()), 711);
}

// The strip as it paints itself: its background, every tab in sight as a
// six-point outline standing on its row's bottom line with its caption in
// the strip's face, then the selected tab raised, bold, in its own colours.
// Heights: 19 px tabs, 1 px more for the selected one, 3 px above them, so
// the first row's bottom line is row 22, a tab's top row 4 and the selected
// one's 3; the second row lies 23 pixels lower.
TEST_F(PaneTest, TheStripPaintsItsTabsInTheStylesFaceAndColours) {
    os::DcRecording rec;
    // The recorder attaches to device contexts made while it is set. It goes in just before the
    // repaint and out right after it, so the list holds the strip's drawing alone; UpdateWindow
    // paints before it returns.
    os::SetRecorderForNewDcs(&rec);
    os::InvalidateRect(tools.TabStrip().GetWindow(), nullptr, false);
    os::UpdateWindow(tools.TabStrip().GetWindow());
    os::SetRecorderForNewDcs(nullptr);

    const auto fills = rec.Of(os::DcOp::FillRect);
    ASSERT_FALSE(fills.empty());
    EXPECT_EQ(fills[0]->rect, (os::Rect{0, 0, kPaneWidth, 46}));
    // A COLORREF holds blue, green and red from high to low, so 0xE7F5FE is red FE, green F5 and
    // blue E7. The other colours below read the same way.
    EXPECT_EQ(fills[0]->brush.lbColor, os::COLORREF{0xE7F5FE}) << "the background";

    const auto outlines = rec.Of(os::DcOp::Polygon);
    const auto captions = rec.Of(os::DcOp::TextOut);
    ASSERT_GE(outlines.size(), 3u);
    ASSERT_EQ(captions.size(), outlines.size());
    // All thirteen tabs are in sight and the selected one is drawn a second time, which makes
    // fourteen outlines and puts that second drawing at index 13.
    const std::size_t last = outlines.size() - 1;  // the selected tab, drawn over the others
    for (std::size_t i = 0; i < last; ++i) {
        const os::DcCall& tab = *outlines[i];
        ASSERT_EQ(tab.points.size(), 6u);
        // The tabs are painted from the last to the first, so the index runs backwards: with last
        // = 13, outline 0 belongs to tab 12 and outline 12 to tab 0.
        const int row = tools.TabStrip().Tabs().At(static_cast<int>(last - 1 - i))->m_row;
        // In row 0 a tab stands between 22 and 4, in row 1 between 45 and 27. The row comes from
        // the tab itself, so the check does not depend on where the strip wraps.
        EXPECT_EQ(tab.points[0].y, 22 + 23 * row);
        EXPECT_EQ(tab.points[3].y, 4 + 23 * row);
        EXPECT_EQ(tab.brush.lbColor, os::COLORREF{0xF8EAD6}) << "a tab's fill";
        EXPECT_EQ(tab.pen.lopnColor, os::COLORREF{0x76521A}) << "the lines";
        const os::DcCall& text = *captions[i];
        EXPECT_EQ(text.textColor, os::COLORREF{0x604315});
        EXPECT_EQ(std::u16string(text.font.lfFaceName), u"Tahoma");
        // A font height is negative when it means the character height and positive for the cell
        // height, so the size is compared without its sign.
        EXPECT_EQ(std::abs(text.font.lfHeight), 16);
        EXPECT_EQ(text.font.lfWeight, os::FW_NORMAL);
        // The middle between the outline's first and last points, moved 2 pixels right: for feet
        // at 10 and 70 the caption is centred on 42.
        EXPECT_EQ(text.points[0].x, (tab.points[5].x + tab.points[0].x) / 2 + 2) << "centred on its tab";
    }
    EXPECT_EQ(captions[last - 1]->text, u"SecProps") << "drawn from the last tab in sight to the first";
    const os::DcCall& selected = *outlines[last];
    ASSERT_EQ(selected.points.size(), 8u);
    EXPECT_EQ(selected.points[3].y, 3) << "raised one pixel";
    EXPECT_EQ(selected.brush.lbColor, os::COLORREF{0xE7ECD0});
    EXPECT_EQ(selected.pen.lopnColor, os::COLORREF{0x76521A});
    EXPECT_EQ(captions[last]->text, u"SecProps");
    EXPECT_EQ(captions[last]->textColor, os::COLORREF{0x45530B});
    EXPECT_EQ(captions[last]->font.lfWeight, os::FW_BOLD);
    EXPECT_EQ(std::u16string(captions[last]->font.lfFaceName), u"Tahoma");
}

// The 3D view's mode switch resets the pane: the strip's current tab and
// the tool shown stay one, and no tab change is reported.
TEST_F(PaneTest, BackToTheFirstToolSelectsItsTabToo) {
    ClickTab(5);
    ASSERT_EQ(Selected(), 5);
    ASSERT_EQ(ToolsShown(), std::vector<int>{5});
    const std::size_t reported = calls.size();
    int selections = 0;
    // Replaced after the click on tab 5, which still needed the pane's own handler. From here any
    // report by the strip would raise the counter, and ShowFirstTool must leave it at 0.
    tools.TabStrip().onSelect = [&](int, int) { return ++selections; };
    tools.ShowFirstTool();
    EXPECT_EQ(Selected(), 0);
    EXPECT_EQ(ToolsShown(), std::vector<int>{0});
    EXPECT_EQ(ViewsShown(), (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(selections, 0);
    EXPECT_EQ(calls.size(), reported);
}

TEST_F(PaneTest, AClickOnAnotherTabReportsItOnceAndAClickOnTheCurrentOneNothing) {
    std::vector<std::pair<int, int>> selections;
    // Records the report and hands it on to the pane. Without the forwarding the strip's selection
    // would change, but the pane's CurrentTab would not follow.
    tools.TabStrip().onSelect = [&](int tab, int control) {
        selections.emplace_back(tab, control);
        return tools.OnTabChanged(tab, control);
    };
    ClickTab(5);
    EXPECT_EQ(selections, (std::vector<std::pair<int, int>>{{5, 234}}));
    EXPECT_EQ(Selected(), 5);
    EXPECT_EQ(tools.CurrentTab(), 5);
    ClickTab(5);
    EXPECT_EQ(selections.size(), 1u) << "the current tab calls nothing";

    selections.clear();
    // Selecting by id moves the strip's selection and tells nobody. Code that switches tools
    // itself can therefore keep the strip in step without running the tool's action a second time.
    EXPECT_TRUE(tools.TabStrip().SelectTab(12));
    EXPECT_EQ(Selected(), 12);
    // An id with no tab returns false and keeps the selection; the strip never ends up without a
    // current tab here.
    EXPECT_FALSE(tools.TabStrip().SelectTab(99));
    EXPECT_FALSE(tools.TabStrip().SelectTab(-1));
    EXPECT_EQ(Selected(), 12);
    EXPECT_TRUE(selections.empty()) << "selecting by id reports nothing";

    EXPECT_FALSE(tools.TabStrip().CloseTab(nullptr));
    EXPECT_EQ(tools.TabStrip().m_closeButtonShown, 0);
    EXPECT_EQ(tools.TabStrip().Tabs().Count(), 13) << "no tab closes";

    tools.TabStrip().onSelect = nullptr;
    tools.TabStrip().SelectTab(0);
    ClickTab(2);
    EXPECT_EQ(Selected(), 2) << "without a callback the tab still becomes current";
}

TEST_F(PaneTest, EachToolShowsItsViewAndRunsItsAction) {
    // The pane's handler is called directly, so the strip's own selection plays no part; 234 is
    // the control value the strip passes with a click.
    tools.OnTabChanged(kToolCalculator, 234);
    EXPECT_EQ(ToolsShown(), std::vector<int>{3});
    EXPECT_EQ(ViewsShown(), (std::vector<bool>{false, false, false, true}));
    tools.OnTabChanged(kToolLinSolver, 234);
    EXPECT_EQ(ViewsShown(), (std::vector<bool>{false, false, true, false})) << "the grid in place of the panel";
    tools.OnTabChanged(kToolEqnGraph, 234);
    EXPECT_EQ(ViewsShown(), (std::vector<bool>{false, true, false, false}));
    tools.OnTabChanged(kToolEqnContour, 234);
    EXPECT_EQ(ToolsShown(), std::vector<int>{5});
    EXPECT_EQ(ViewsShown(), (std::vector<bool>{false, true, false, false})) << "only the tools swap";
    tools.OnTabChanged(kToolEqnContour, 234);
    EXPECT_EQ(ToolsShown(), std::vector<int>{5});
    // The five pairs match the five calls above, the contour tool twice. The kind is what the tool
    // hands to the application, such as 11 for the equation graph and 31 for the contour.
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{3, 0}, {7, 0}, {4, 11}, {5, 31}, {5, 31}}))
        << "the shown tool's tab runs its action again";

    calls.clear();
    for (int tool : {0, 2, 6, 8, 9, 10, 11, 12}) tools.OnTabChanged(tool, 234);
    EXPECT_EQ(calls,
              (std::vector<std::pair<int, int>>{{0, 0}, {2, 0}, {6, 51}, {8, 0}, {9, 0}, {10, 11}, {11, 11}, {12, 0}}));

    // The polynomial solver's tab solves the user's polynomial and keeps it.
    tools.PolySolver().SetPolynomial(2, {1, -3, 2});
    // Run twice on purpose: a solver that worked on the stored coefficients would find a different
    // polynomial the second time. They are given from the highest power down, 1, -3, 2.
    tools.OnTabChanged(kToolPolySolver, 234);
    tools.OnTabChanged(kToolPolySolver, 234);
    EXPECT_EQ(tools.PolySolver().Coefficients(), (std::vector<double>{1, -3, 2}));
    EXPECT_EQ(tools.PolySolver().RootCount(), 2) << "x^2 - 3x + 2 has the roots 1 and 2";

    calls.clear();
    // Moves the choice away from Image first, so that finding Image checked afterwards proves the
    // tab change set it. The callback then gets kind 1.
    os::CheckRadioButton(tools.InflArea().Frame().window, kIaTable, kIaImage, kIaDxf);
    tools.OnTabChanged(kToolInflArea, 234);
    EXPECT_EQ(os::SendMessage(tools.InflArea().ImageRadio(), os::BM_GETCHECK, 0, 0), os::BST_CHECKED)
        << "the influence area always starts on Image";
    EXPECT_EQ(os::SendMessage(tools.InflArea().DxfRadio(), os::BM_GETCHECK, 0, 0), os::BST_UNCHECKED);
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{1, 1}}));
    EXPECT_EQ(ViewsShown(), (std::vector<bool>{true, false, false, false}));

    calls.clear();
    // Ids on both sides of the valid range 0 to 12. They return 1 and are stored as the current
    // tab, but no callback runs and the tool on screen stays.
    EXPECT_EQ(tools.OnTabChanged(13, 234), 1);
    EXPECT_EQ(tools.OnTabChanged(-1, 234), 1);
    EXPECT_EQ(tools.CurrentTab(), -1) << "any id becomes the current tab";
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(ToolsShown(), std::vector<int>{1});
    tools.Resize(0, 200, 400, 300);
    // Read after the resize, because the width decides the number of rows. With three rows the
    // strip would be 69 high and the tool would get 300 - 69 = 231.
    const int strip = tools.StripHeight();
    EXPECT_EQ(strip, tools.TabStrip().Rows() * 23) << "narrower, the strip takes more rows";
    EXPECT_GT(strip, 46);
    EXPECT_EQ(PlaceOf(main, tools.TabStrip().GetWindow()), (Placed{0, 200, 400, strip}));
    EXPECT_EQ(PlaceOf(main, tools.InflArea().Frame().window), (Placed{0, 200 + strip, 400, 300 - strip}))
        << "with no tool current the tool still shown fills the pane";

    // A slot left empty does nothing.
    *tools.Callback(kToolUnitConvert) = nullptr;
    *tools.Callback(kToolEqnGraph) = nullptr;
    // The recorder's list was empty before these calls and stays so. The return value is 1 here
    // too, so a caller cannot tell an empty slot from one that ran.
    EXPECT_EQ(tools.OnTabChanged(kToolUnitConvert, 234), 1);
    EXPECT_EQ(tools.OnTabChanged(kToolEqnGraph, 234), 1);
    EXPECT_TRUE(calls.empty());
}

TEST_F(PaneTest, EveryToolShownFillsThePaneAfterAnyResize) {
    // The tools' area below the strip, whose rows follow the pane's width.
    const auto below = [this](int y, int width, int height) {
        // The strip's height is read at the moment of the call, so this must be used after the
        // resize it describes. With a strip of 46, y = 300 and height 400 give a tool at 346, 354
        // high.
        return Placed{0, y + tools.StripHeight(), width, height - tools.StripHeight()};
    };
    tools.OnTabChanged(kToolEqnGraph, 234);
    tools.Resize(0, 300, 500, 400);
    const Placed area = below(300, 500, 400);
    EXPECT_EQ(PlaceOf(main, tools.EqnGraph().Frame().window), area);
    EXPECT_EQ(tools.EqnGraph().Frame().height, area.height);
    EXPECT_EQ(PlaceOf(main, tools.EqnContour().Frame().window),
              (Placed{0, kPaneTop + 46, kPaneWidth, kPaneHeight - 46}))
        << "a hidden tool is not moved";
    // Hidden through the resize: each takes the pane's area when shown.
    tools.OnTabChanged(kToolEqnContour, 234);
    // The contour tool kept its old rectangle through the resize, as checked above. Showing it is
    // what brings it to the current area, so a hidden tool's size must not be relied on.
    EXPECT_EQ(PlaceOf(main, tools.EqnContour().Frame().window), area);
    for (int tool : {kToolUnitConvert, kToolInflArea, kToolEqnGraph}) {
        ClickTab(tool);
        EXPECT_EQ(PlaceOf(main, tools.Frame(tool)->window), area) << "tool " << tool;
        EXPECT_EQ(tools.Frame(tool)->width, 500) << "tool " << tool;
    }
    EXPECT_EQ(PlaceOf(tools.InflArea().Frame().window, tools.InflArea().GroupLeft()).y, 30)
        << "laid out, not as created";

    // Shown without the strip (the design-input change shows the design
    // information while the calculator's tab stays current): the resize
    // moves the tool that is shown.
    ClickTab(kToolCalculator);
    tools.Resize(0, 200, 450, 500);
    // These two calls change the tool and the selected tab but do not pass through OnTabChanged,
    // so CurrentTab still names the calculator. Resize has to go by the tool shown, not by the
    // current tab.
    tools.ShowTool(kToolDesInfo, kViewChart);
    tools.TabStrip().SelectTab(kToolDesInfo);
    EXPECT_EQ(PlaceOf(main, tools.DesInfo().Frame().window), below(200, 450, 500));
    tools.Resize(0, 100, 420, 600);
    EXPECT_EQ(tools.CurrentTab(), kToolCalculator);
    EXPECT_EQ(PlaceOf(main, tools.DesInfo().Frame().window), below(100, 420, 600));
    ClickTab(kToolCalculator);
    EXPECT_EQ(PlaceOf(main, tools.Calculator().Frame().window), below(100, 420, 600));

    ClickTab(kToolGenSecProps);
    // The height handed over depends on the strip's rows, which depend on the width being set. The
    // first call settles the rows at 343 pixels; the second then leaves the tool exactly 400.
    tools.Resize(0, 300, 343, 400 + tools.StripHeight());
    tools.Resize(0, 300, 343, 400 + tools.StripHeight());  // the strip's rows at this width known
    // The button keeps 10 pixels to the right and bottom edges of a tool of 343 by 400: 281 + 52 =
    // 333 and 366 + 24 = 390.
    EXPECT_EQ(PlaceOf(tools.GenSecProps().Window(), tools.GenSecProps().Control(kSecPropsUpdateId)),
              (Placed{281, 366, 52, 24}))
        << "the tool lays its controls out for the new size";
}

TEST_F(PaneTest, TheDisplayPaneMovesOnlyTheWindowOfItsMode) {
    const Placed start{586, 26, 1014, 828};
    // Mode 2 stands for the grid, 1 for the chart viewer, 3 for the panel, and 0 for none of
    // these. Each resize uses a new size, so a window moved in the wrong mode would give itself
    // away.
    display.SetDisplayMode(2);
    display.Resize(586, 26, 800, 600);
    EXPECT_EQ(PlaceOf(main, display.GridWindow()), (Placed{586, 26, 800, 600}));
    EXPECT_EQ(PlaceOf(main, display.ViewerWindow()), start);
    EXPECT_EQ(PlaceOf(main, display.PanelWindow()), start);
    display.SetDisplayMode(1);
    display.SetChartType(31);
    display.Resize(586, 26, 700, 500);
    EXPECT_EQ(PlaceOf(main, display.ViewerWindow()), (Placed{586, 26, 700, 500}));
    EXPECT_EQ(display.ChartCode(), 31) << "the current chart is drawn again";
    display.SetDisplayMode(3);
    display.Resize(586, 26, 600, 400);
    EXPECT_EQ(PlaceOf(main, display.PanelWindow()), (Placed{586, 26, 600, 400}));
    EXPECT_EQ(display.Panel().Frame().width, 600);
    EXPECT_EQ(PlaceOf(main, display.GridWindow()), (Placed{586, 26, 800, 600}));
    display.SetDisplayMode(0);
    // A size no window has had before, so any move in mode 0 would show. The panel keeps the
    // rectangle from its own last resize.
    display.Resize(0, 0, 10, 10);
    EXPECT_EQ(PlaceOf(main, display.PanelWindow()), (Placed{586, 26, 600, 400}));

    // A second Create succeeds and leaves the panel's window where it is, although another
    // rectangle is passed; callers need not check whether the pane exists already.
    EXPECT_TRUE(display.Create(nullptr, main, 0, 0, 50, 50));
    EXPECT_EQ(display.PanelWindow(), display.Panel().Frame().window);
    EXPECT_EQ(PlaceOf(main, display.PanelWindow()), (Placed{586, 26, 600, 400})) << "the panel is made once";
}

TEST_F(PaneTest, TheChartSwitchBuildsAtTheViewersSizeAndCodeZeroKeepsTheChart) {
    display.SetDisplayMode(1);
    display.Resize(586, 26, 900, 700);
    // The space left around the plot differs from chart to chart, so the insets tell that the
    // right chart was built and not just that its code was stored.
    struct Case {
        int code, insetX, insetY;
    };
    for (Case c : {Case{2, 288, 150}, Case{3, 280, 200}, Case{11, 200, 200}, Case{41, 50, 50}}) {
        display.SetChartType(c.code);
        EXPECT_EQ(display.ChartCode(), c.code);
        EXPECT_EQ(display.Chart().chartCode, c.code);
        EXPECT_EQ(display.Chart().plotInsetX, c.insetX) << c.code;
        EXPECT_EQ(display.Chart().plotInsetY, c.insetY) << c.code;
        ASSERT_TRUE(display.Chart().xyChart);
        EXPECT_EQ(display.Chart().xyChart->getWidth(), 900);
        EXPECT_EQ(display.Chart().xyChart->getHeight(), 700);
        // The viewer holds a plain pointer to a chart that the builder owns. It must therefore be
        // given the new chart whenever the builder makes another one.
        EXPECT_EQ(display.Viewer().GetChart(), display.Chart().xyChart.get());
    }
    // Code 0 is stored and leaves the chart shown, also through a resize.
    charts::BaseChart* shown = display.Viewer().GetChart();
    display.SetChartType(0);
    EXPECT_EQ(display.ChartCode(), 0);
    // The pane's code and the builder's part here: the pane stores 0 while the builder still names
    // the last chart it built, 41. Code that needs the chart on screen cannot go by the pane's
    // code alone.
    EXPECT_EQ(display.Chart().chartCode, 41);
    EXPECT_EQ(display.Viewer().GetChart(), shown);
    display.Resize(586, 26, 800, 600);
    EXPECT_EQ(display.Viewer().GetWidth(), 800);
    EXPECT_EQ(display.Viewer().GetChart(), shown) << "nothing new is drawn";
    // Code 1: the multi chart at the new size; the builder keeps its code.
    display.SetChartType(1);
    ASSERT_TRUE(display.Chart().multiChart.chart);
    EXPECT_EQ(display.Viewer().GetChart(), display.Chart().multiChart.chart.get());
    EXPECT_EQ(display.Chart().multiChart.parts[0]->getWidth(), 360);
    EXPECT_EQ(display.Chart().chartCode, 41);
    // The pane's records are the builder's.
    EXPECT_EQ(display.Chart().designHeader, &display.HeaderSettings());
    // The addresses are compared, not the contents: the builder reads the pane's records directly,
    // so a setting changed in the pane counts for the next chart without being copied.
    EXPECT_EQ(display.Chart().chartStyle, &display.StyleSettings());
    EXPECT_FALSE(display.PierChart().chart);
}

TEST_F(PaneTest, ThePanelDrawsItsFrameAndBothLinesLiterallyInItsUpperPart) {
    // The line is UTF-8: the two bytes C2 B5 are the one character U+00B5, which the recorded text
    // shows as a single UTF-16 unit. The braces test that no markup is read out of the text.
    display.Panel().SetInfoLine("{m2}C{m4}(x) = \xc2\xb5");
    os::DcRecording rec;
    // The recorder must be set before the context is created, because a context made earlier would
    // not be recorded. Paint draws into this memory context, so no window message is needed.
    os::SetRecorderForNewDcs(&rec);
    os::HDC dc = os::CreateCompatibleDC(nullptr);
    display.Panel().Paint(dc);
    os::DeleteDC(dc);
    os::SetRecorderForNewDcs(nullptr);

    // The border of 1 and the client edge of 2 take 3 pixels on each side: 1014 - 6 = 1008 and 828
    // - 6 = 822.
    const os::Rect client{0, 0, 1008, 822};  // 1014 x 828 inside the border and client edge
    os::Rect inside;
    os::GetClientRect(display.PanelWindow(), &inside);
    ASSERT_EQ(inside, client);
    const auto lines = rec.Of(os::DcOp::Polyline);
    ASSERT_EQ(lines.size(), 1u);
    // One closed line of five points, 10 pixels inside the client area. The last column is 1007,
    // so the right side is at 1007 - 10 = 997; the foot is at 821 - 10 = 811.
    EXPECT_EQ(lines[0]->points, (std::vector<os::Point>{{10, 10}, {997, 10}, {997, 811}, {10, 811}, {10, 10}}));
    EXPECT_EQ(lines[0]->pen.lopnColor, os::COLORREF{0x8515C7});
    const auto texts = rec.Of(os::DcOp::DrawText);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0]->text, u"DESIGN INFO");
    EXPECT_EQ(texts[1]->text, u"{m2}C{m4}(x) = \u00b5") << "the braces are text";
    for (const os::DcCall* t : texts) {
        EXPECT_EQ(t->textColor, os::COLORREF{0x0054D3});
        EXPECT_EQ(std::u16string(t->font.lfFaceName), u"Arial");
        EXPECT_EQ(t->font.lfHeight, 16);
        EXPECT_EQ(t->flags & (os::DT_SINGLELINE | os::DT_VCENTER | os::DT_CENTER),
                  os::DT_SINGLELINE | os::DT_VCENTER | os::DT_CENTER);
        // The text is centred in its rectangle, so the middle is where it appears. It has to lie
        // below the frame line at 10 and above 822 / 4 = 205.
        const int middle = (t->rect.top + t->rect.bottom) / 2;
        EXPECT_GT(middle, 10);
        EXPECT_LT(middle, client.Height() / 4) << "in the panel's upper part, inside its frame";
    }
    EXPECT_LT((texts[0]->rect.top + texts[0]->rect.bottom) / 2, (texts[1]->rect.top + texts[1]->rect.bottom) / 2);
}

TEST_F(PaneTest, ANewDesignPictureReleasesTheOldOne) {
    os::HDC screen = os::GetDC(nullptr);
    os::HBITMAP first = os::CreateCompatibleBitmap(screen, 4, 4);
    os::HBITMAP second = os::CreateCompatibleBitmap(screen, 4, 4);
    os::ReleaseDC(nullptr, screen);
    os::BITMAP info;
    // The tool takes over the bitmap with this call. The test must not delete either one itself,
    // and a caller must not use a picture again once another has been set.
    tools.DesInfo().SetPicture(first);
    tools.DesInfo().SetPicture(second);
    // GetObject returns 0 for a handle that no longer exists, which makes it a test for release.
    // The second picture gives a non-zero result until Destroy.
    EXPECT_EQ(os::GetObject(first, sizeof info, &info), 0) << "the replaced picture is gone";
    EXPECT_NE(os::GetObject(second, sizeof info, &info), 0);
    // Destroy releases the picture the tool still holds and empties the callback slots, of which
    // the first is checked. Code that wants answers from the tools after this has to fill the
    // slots again.
    tools.Destroy();
    EXPECT_EQ(os::GetObject(second, sizeof info, &info), 0);
    EXPECT_FALSE(*tools.Callback(0));
}

// The application's answers inside a running program.
class ToolCallbackTest : public shelltest::ShellTest {};

TEST_F(ToolCallbackTest, TheApplicationPreparesTheDisplayForEachTool) {
    WritePathSettings();
    EXPECT_EQ(Run([](os::HWND) {
                  FerroluxApp& app = theApp;
                  CDispWndAF& display = app.DisplayPane();
                  const std::string formula = display.Panel().InfoLine();
                  // Both lie outside the tools' range of 0 to 12. The input window takes over even
                  // such a number as its page, while the display mode and the info line stay as
                  // they were.
                  for (int tool : {13, -1}) {
                      EXPECT_EQ(app.OnToolSelected(tool, 0), 1);
                      EXPECT_EQ(app.InputWindow().InputPage(), tool);
                      EXPECT_EQ(display.DisplayMode(), 0);
                      EXPECT_EQ(display.Panel().InfoLine(), formula) << "nothing but the input page changes";
                  }
                  // Goes the whole way: the pane shows the tool and its view, then the slot filled
                  // by the application sets the text, the display mode and the input page. The
                  // calls to OnToolSelected below test the last part alone.
                  app.ToolsPane().OnTabChanged(kToolCalculator, 234);
                  EXPECT_EQ(display.Panel().InfoLine(), "Function Calculator: Help");
                  EXPECT_EQ(display.DisplayMode(), kViewPanel);
                  EXPECT_TRUE(os::IsWindowVisible(display.PanelWindow()));
                  EXPECT_EQ(app.InputWindow().InputPage(), 3);

                  // The surface tool samples its default polynomial over 0 to 5 first.
                  app.ToolsPane().OnTabChanged(kToolEqnSurface, 234);
                  EXPECT_EQ(display.DisplayMode(), kViewChart);
                  EXPECT_EQ(display.ChartCode(), 51);
                  const CTracklabel& chart = display.Chart();
                  EXPECT_EQ(chart.chartCode, 51);
                  EXPECT_EQ(chart.chartTitle, "Equation Surface Title");
                  EXPECT_EQ(chart.xAxisTitle, "X-Axis Title");
                  EXPECT_EQ(chart.yAxisTitle, "Y-Axis Title");
                  EXPECT_EQ(chart.curveCount, 3);
                  // 101 samples from 0 to 5 are 100 steps of 0.05, so index 100 is exactly the end
                  // value 5. The three curves lie side by side in y, the second at 1.
                  ASSERT_EQ(chart.pointsPerCurve, (std::vector<int>{101, 101, 101}));
                  EXPECT_EQ(chart.xValues[0][100], 5.0);
                  EXPECT_EQ(chart.yValues[1][0], 1.0);
                  EXPECT_EQ(chart.zValues[2][50], 0.0);
                  EXPECT_TRUE(chart.surfaceChart) << "the surface is drawn";

                  // The kind makes no difference for this tool: the grid and the help line come
                  // with each of these values.
                  for (int kind : {0, 2, 3}) {
                      EXPECT_EQ(app.OnToolSelected(kToolLinSolver, kind), 1);
                      EXPECT_EQ(display.DisplayMode(), kViewGrid);
                      EXPECT_EQ(display.Panel().InfoLine(), "Linear Eqn. System Solver: Help");
                  }
                  app.OnToolSelected(kToolPolySolver, 0);
                  EXPECT_EQ(display.Panel().InfoLine(), "Polynonial Solver: Help");
                  EXPECT_EQ(display.BannerItems().count, 5) << "the design-input window's formulas";
                  // The count decides, not the list: with 0 the list may still hold the five
                  // formulas, and the old picture stays in place. Choosing the polynomial solver
                  // had filled them in.
                  display.BannerItems().count = 0;
                  const os::HBITMAP before = app.ToolsPane().DesInfo().Picture();
                  app.OnToolSelected(kToolDesInfo, 0);
                  EXPECT_EQ(app.ToolsPane().DesInfo().Picture(), before) << "no banner items, no new picture";
                  // Count and list are set together, as the count says how many entries are used.
                  // One formula fits the smallest page seen here, 400 by 280.
                  display.BannerItems().count = 1;
                  display.BannerItems().items = {BannerItem{"$x^2$", 0x0000FF, 40, 25, 60}};
                  app.OnToolSelected(kToolDesInfo, 0);
                  EXPECT_EQ(display.Panel().InfoLine(), "Additional Design Info.: Help");
                  os::BITMAP picture{};
                  ASSERT_TRUE(app.ToolsPane().DesInfo().Picture()) << "the banner becomes the design picture";
                  os::GetObject(app.ToolsPane().DesInfo().Picture(), sizeof picture, &picture);
                  EXPECT_EQ(picture.bmWidth, 400);
                  EXPECT_EQ(picture.bmHeight, 280);
                  // The design input's five formulas: the page grows below the fifth,
                  // and the picture holds it whole.
                  SetDesignBannerItems(display.BannerItems());
                  app.OnToolSelected(kToolDesInfo, 0);
                  // The picture is asked for again because the new one has replaced the old, and a
                  // handle kept from before would be released by now.
                  os::GetObject(app.ToolsPane().DesInfo().Picture(), sizeof picture, &picture);
                  EXPECT_EQ(picture.bmWidth, 400);
                  EXPECT_GT(picture.bmHeight, 280);
                  const auto pixels = os::GetBitmapSurface(app.ToolsPane().DesInfo().Picture());
                  ASSERT_TRUE(pixels);
                  // The bottom row is compared pixel by pixel with the page colour. A formula cut
                  // off by the picture's edge would leave other colours there, so an even row
                  // shows that the page grew far enough.
                  for (int x = 0; x < pixels->Width(); ++x)
                      ASSERT_EQ(pixels->Get(x, pixels->Height() - 1), 0xF0F8FFu) << "the picture's foot is page, " << x;

                  // Starts from the calculator and its panel, so that the change of the design
                  // input has to replace both the tool and the view.
                  app.ToolsPane().OnTabChanged(kToolCalculator, 234);
                  EXPECT_EQ(app.OnInputPageChanged(0, 0, 0), 1);
                  EXPECT_EQ(app.ToolsPane().ShownTool(), kToolDesInfo);
                  EXPECT_TRUE(os::IsWindowVisible(app.ToolsPane().DesInfo().Frame().window));
                  EXPECT_FALSE(os::IsWindowVisible(app.ToolsPane().Calculator().Frame().window));
                  EXPECT_TRUE(os::IsWindowVisible(display.ViewerWindow()));
                  EXPECT_FALSE(os::IsWindowVisible(display.PanelWindow()));
                  EXPECT_EQ(app.ToolsPane().TabStrip().GetSelected()->m_id, 12u);
                  EXPECT_EQ(display.DisplayMode(), kViewChart);
                  EXPECT_EQ(display.ChartCode(), 2) << "the interaction chart";

                  ASSERT_TRUE(app.SectionBrowser().PageChangedCallback());
                  // Called through the browser's own slot, which also proves that the application
                  // filled it. The second argument is the flag: set to 1 it keeps chart 5 from
                  // being shown, and the 2 remains.
                  EXPECT_EQ(app.SectionBrowser().PageChangedCallback()(0, 1, 5), 1);
                  EXPECT_EQ(display.ChartCode(), 2) << "a set flag does nothing";
                  app.OnSectionPageChanged(0, 0, 7);
                  EXPECT_EQ(display.ChartCode(), 7);
                  // A chart number of 0 means no chart here but the grid, whereas the 7 just
                  // before drew chart 7.
                  app.OnSectionPageChanged(0, 0, 0);
                  EXPECT_EQ(display.DisplayMode(), kViewGrid);
              }),
              0);
}

TEST_F(ToolCallbackTest, CalibrationScalesTheDrawingByTheTypedOverTheMeasuredDistance) {
    WritePathSettings();
    // Each calibration run is cancelled: the distance stays as the test sets it.
    cancelCommandRuns = true;
    EXPECT_EQ(Run([](os::HWND) {
                  FerroluxApp& app = theApp;
                  CInflnceAreaWndAF& tool = app.ToolsPane().InflArea();
                  // The tool must work on the application's engine window and on the display
                  // pane's own record, or the scale would reach another drawing than the one
                  // checked below.
                  EXPECT_EQ(tool.EngineWindow(), app.CadWindow());
                  EXPECT_EQ(tool.Input(), &app.DisplayPane().InflAreaRecord());
                  ASSERT_TRUE(tool.Calibrate());
                  os::SetWindowText(tool.CalibrationEdit(), u"10");
                  DrHandle block = drPropGetHandle(app.CadWindow(), DR_PROP_WND_BLOCK);
                  ASSERT_TRUE(block);
                  // A line from (0, 0) to (3, 0) lies along the x axis, so the x of its far end is
                  // its length and shows the scale directly.
                  DrHandle line = drBlockAddLine(block, 0, 0, 3, 0);
                  ASSERT_TRUE(line);
                  // Reads the end point from the drawing anew at each call; nothing is kept, so it
                  // can be used before and after each scaling.
                  auto end = [&] {
                      double x = 0, y = 0;
                      drEntGetDist(line, 100, 0, &x, &y, nullptr);
                      return x;
                  };
                  // No distance has been measured yet, so there is nothing to divide by. The
                  // callback still returns 1, but the stored scale stays 0 and the line keeps its
                  // length.
                  EXPECT_EQ(tool.Calibrate()(0, 0), 1);
                  EXPECT_DOUBLE_EQ(end(), 3.0) << "before a completed run the drawing stays";
                  EXPECT_DOUBLE_EQ(tool.CalibrationScale(), 0.0);

                  // The distance a finished calibration would leave. The typed 10 over the
                  // measured 5 gives the factor 2, which takes the line's end from 3 to 6.
                  app.SetMeasuredDistance(5);
                  EXPECT_EQ(tool.Calibrate()(0, 0), 1);
                  EXPECT_DOUBLE_EQ(tool.CalibrationScale(), 2.0);
                  EXPECT_DOUBLE_EQ(end(), 6.0);

                  // The measured distance is still 5, so each case depends on the typed text: two
                  // hold no number, -4 would give -0.8, and 1e999 is too large for a double. The
                  // line must stay at 6 through all four.
                  for (const char16_t* typed : {u"abc", u"", u"-4", u"1e999"}) {
                      os::SetWindowText(tool.CalibrationEdit(), typed);
                      app.ApplyCalibrationScale(0, 0);
                      EXPECT_DOUBLE_EQ(end(), 6.0) << "no finite factor above 0";
                  }
                  // Closing asks whether to save the changed drawing.
                  os::script::on(u"Ferrolux").click(os::IDNO);
              }),
              0);
}

}  // namespace
