// The design-input window on the headless layer: the records it fills at
// creation, its two pages and the page rule, and edits made in the grid
// written back into the design header.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "charts/ChartSettings.h"
#include "core/headless.h"
#include "core/os.h"
#include "graphics/samples/TextBanner.h"
#include "panes/CPropGridWndAF.h"
#include "propgrid/PropGrid.h"
#include "sys/library.h"
#include "ui/controls.h"

namespace {

using namespace os;

// The zeroed buffer keeps the result terminated even if the call writes nothing, in which case the
// text is empty.
std::u16string ClassOf(HWND hwnd) {
    char16_t name[64] = {};
    GetClassName(hwnd, name, 64);
    return name;
}

// The arguments of one OnInputChanged callback. The defaulted equality lets a test compare the
// whole list of calls at once, covering both their number and their contents.
struct Call {
    int a, b, c;
    bool operator==(const Call&) const = default;
};

// Every test starts with the design-input window created inside a plain host window, its records
// already filled and no callback counted yet.
class DesignInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears what an earlier test left in the headless layer, before any window or class is
        // made.
        headless::Reset();
        INITCOMMONCONTROLSEX controls;  // as start-up does before any window
        InitCommonControlsEx(&controls);
        // Loaded before input.Create makes the grid child, and held until TearDown has destroyed
        // the windows.
        grid = LoadLibrary(u"ZeeGridx64.dll");
        ASSERT_TRUE(grid);
        WNDCLASS wc;
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = u"DesignInputHost";
        RegisterClass(&wc);
        host = CreateWindow(u"DesignInputHost", u"Host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 700, nullptr,
                            nullptr, nullptr, nullptr);
        ASSERT_TRUE(host);
        // The records must be known before Create, because creation writes the starting values
        // into them. Later edits go to the same objects.
        input.SetRecords(&header, &style, &banner);
        input.OnInputChanged() = [this](int a, int b, int c) {
            calls.push_back({a, b, c});
            return 1;
        };
        ASSERT_TRUE(input.Create(nullptr, host, 306, 26, 280, 508));
        headless::PumpMessages();
    }
    // TearDown also runs when an assertion stops SetUp half way, so each handle is tested first.
    // The host goes first and takes its child windows along, then the grid's library can be freed,
    // and the layer shuts down last.
    void TearDown() override {
        if (IsWindow(host)) DestroyWindow(host);
        if (grid) FreeLibrary(grid);
        Shutdown();
    }
    // The grid answers with the address of its own entry, not with a copy. The edit test therefore
    // copies the entry before changing it and hands it back through SetEntry. The index must name
    // an existing row.
    const PropGridEntry& Entry(int index) {
        const LRESULT r = SendMessage(input.PropGridWindow(), LB_GETITEMDATA, static_cast<WPARAM>(index), 0);
        EXPECT_NE(r, LB_ERR);
        return *reinterpret_cast<const PropGridEntry*>(r);
    }
    // Fits only rows whose value is the address of a text. Flag and colour rows keep the number
    // itself there, and the file row points to a PropGridFileSpec.
    std::u16string Text(int index) { return reinterpret_cast<const char16_t*>(Entry(index).value); }
    // Types the text into the row's edit box and commits it with Enter, as the user does.
    void EditRow(int index, const std::u16string& text) {
        SendMessage(input.PropGridWindow(), LB_SETCURSEL, static_cast<WPARAM>(index), 0);
        headless::PumpMessages();
        headless::KeyPress(VK_TAB);
        headless::PumpMessages();
        // The edit box must be a child of the grid's list. This check stops the test if Tab left
        // the focus elsewhere, before any text is written to the wrong window.
        const HWND list = GetDlgItem(input.PropGridWindow(), 2000);
        const HWND edit = GetFocus();
        ASSERT_TRUE(edit);
        ASSERT_EQ(GetParent(edit), list);
        SetWindowText(edit, text.c_str());
        headless::KeyPress(VK_RETURN);
        headless::PumpMessages();
    }
    // The grid's own notification of a changed entry, as its choosers send it.
    void Notify(int index) {
        // The message goes to the design-input window, the receiver of the grid's notifications,
        // and is sent rather than posted. The header is therefore up to date when Notify returns,
        // and the local structure outlives its use.
        PropGridNotify n;
        n.hdr.hwndFrom = input.PropGridWindow();
        n.hdr.code = PGN_ITEMCHANGED;
        n.index = index;
        SendMessage(input.Window(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&n));
    }
    // Changes the stored entry without telling the application: five pairs of SetEntry and Notify
    // in the edit test count five calls, not ten.
    void SetEntry(int index, PropGridEntry e) {
        ASSERT_NE(SendMessage(input.PropGridWindow(), LB_SETITEMDATA, static_cast<WPARAM>(index),
                              reinterpret_cast<LPARAM>(&e)),
                  LB_ERR);
    }

    HMODULE grid = nullptr;
    HWND host = nullptr;
    // The three records are declared before input, which works on them by address. Members are
    // destroyed in reverse order, so the records outlive the window object.
    DesignHeaderSettings header;
    ChartStyleSettings style;
    BannerItemList banner;
    CPropGridWndAF input;
    std::vector<Call> calls;
};

TEST_F(DesignInputTest, CreationFillsTheRecordsTheRowsAndBothPages) {
    EXPECT_EQ(header.designCode, "ACI");
    EXPECT_EQ(header.designUnit, "Metric");
    EXPECT_EQ(header.floorLevel, "$\\Gamma(x) = \\int_0^\\infty e^{-t}t^{x-1}dt$");
    EXPECT_DOUBLE_EQ(header.pierWidth, 3000.31);
    EXPECT_DOUBLE_EQ(header.pierThickness, 350.25);
    EXPECT_EQ(header.colours[0], 0x6400C8);
    EXPECT_TRUE(header.showSymbols1 && header.showSymbols2 && header.showSet2);
    EXPECT_FALSE(header.showComboPoints || header.showSet1);
    // The expected chart style comes from the same defaults function, so the test follows a change
    // of the defaults instead of repeating their numbers.
    ChartStyleSettings defaults;
    SetChartStyleDefaults(defaults);
    EXPECT_EQ(style.set1LineStyle, defaults.set1LineStyle);
    EXPECT_EQ(style.chartWidth, defaults.chartWidth);

    // The count and the vector's size are separate values that must agree. Both assertions stop
    // the test before items are read by index.
    ASSERT_EQ(banner.count, 5);
    ASSERT_EQ(banner.items.size(), 5u);
    EXPECT_EQ(banner.background, 0xFFF8F0u);
    EXPECT_EQ(banner.items[1].text, "$\\cos \\phi = \\frac{x}{\\sqrt{x^2 + y^2}}$");
    EXPECT_EQ(banner.items[3].colour, 0x0096C8u);
    EXPECT_EQ(banner.items[3].x, 50);
    EXPECT_EQ(banner.items[4].y, 780);

    // The eleven rows in store order, with their values.
    EXPECT_EQ(SendMessage(input.PropGridWindow(), LB_GETCOUNT, 0, 0), kDesignInputRows);
    // The position in this array is the row index, so a new row needs its label at the same place
    // here, and the array must hold at least kDesignInputRows labels.
    const char16_t* labels[] = {u"Pier Width",   u"Pier Thickness", u"Design Code", u"Design Unit",
                                u"PierID",       u"Static Field",   u"Show Set1",   u"Show Set2",
                                u"Show Symbol2", u"Choose color",   u"Choose file"};
    for (int i = 0; i < kDesignInputRows; ++i) EXPECT_EQ(std::u16string(Entry(i).label), labels[i]) << i;
    EXPECT_EQ(Text(kRowPierWidth), u"3000.31");
    EXPECT_EQ(Text(kRowPierThickness), u"350.25");
    EXPECT_EQ(Text(kRowDesignCode), u"ACI");
    EXPECT_EQ(Entry(kRowDesignUnit).kind, PGK_EDITCOMBO);
    EXPECT_EQ(Entry(kRowShowSet1).value, 0u);
    EXPECT_EQ(Entry(kRowShowSymbol2).value, 1u);
    EXPECT_EQ(Entry(kRowColour).value, 0x6400C8u);
    const auto* file = reinterpret_cast<const PropGridFileSpec*>(Entry(kRowImageFile).value);
    EXPECT_EQ(std::u16string(file->title), u"Choose Image File");
    EXPECT_EQ(std::u16string(file->path), u"Image_Resource\\Quorvant\\Logo_Name_QV_V0TS_120x50.png");
    EXPECT_EQ(std::u16string(file->defaultExtension), u"png");

    ASSERT_TRUE(input.InputGroupWindow());
    EXPECT_EQ(GetDlgItem(input.Window(), kInputGroupId), input.InputGroupWindow());
    EXPECT_EQ(GetDlgItem(input.Window(), kCoordGridId), input.CoordGridWindow());
    ASSERT_TRUE(input.CoordGridWindow());
    EXPECT_EQ(ClassOf(input.Window()), u"PropGridWndAF");
    EXPECT_EQ(input.Create(nullptr, host, 0, 0, 10, 10), input.Window()) << "a second Create keeps the window";
}

TEST_F(DesignInputTest, TheSelectedToolPicksThePageAtTheNextLayout) {
    struct Case {
        int tool;
        bool gridShown;
    };
    // The order crosses from one page to the other in both directions and also goes from tool 2 to
    // tool 3, where the page stays the same.
    for (const Case c : {Case{0, false}, Case{2, true}, Case{3, true}, Case{12, false}, Case{1, false}}) {
        input.SetInputPage(c.tool);
        input.Resize(306, 26, 280, 508);
        EXPECT_EQ(IsWindowVisible(input.PropGridWindow()) != 0, c.gridShown) << c.tool;
        EXPECT_EQ(IsWindowVisible(input.CoordGridWindow()) != 0, !c.gridShown) << c.tool;
        Rect r;
        GetWindowRect(c.gridShown ? input.PropGridWindow() : input.CoordGridWindow(), &r);
        // Both pages are 253 wide, but their heights differ: 474 for the property grid and 469 for
        // the coordinate grid.
        EXPECT_EQ(r.Width(), 280 - 27) << c.tool;
        EXPECT_EQ(r.Height(), c.gridShown ? 508 - 34 : 508 - 39) << c.tool;
    }
    // The group around the pages is measured after the last case and comes to 265 by 495.
    Rect group;
    GetWindowRect(input.InputGroupWindow(), &group);
    EXPECT_EQ(group.Width(), 280 - 15);
    EXPECT_EQ(group.Height(), 508 - 13);
}

TEST_F(DesignInputTest, EditsAreStoredAndEachCallsTheApplicationOnce) {
    // Tool 2 brings up the property grid page, where EditRow then types.
    input.SetInputPage(2);
    input.Resize(306, 26, 280, 508);
    EditRow(kRowPierWidth, u"2500");
    EXPECT_DOUBLE_EQ(header.pierWidth, 2500);
    EXPECT_EQ(calls, (std::vector<Call>{{0, 0, 0}}));
    EditRow(kRowPierThickness, u"400");
    EXPECT_DOUBLE_EQ(header.pierThickness, 400);
    EXPECT_EQ(calls.size(), 2u);
    EditRow(kRowPierWidth, u"wide");
    EXPECT_EQ(header.pierWidth, 0) << "a text that is no number stores 0";

    // Texts, flags, colour and file as the grid's choosers hand them back.
    calls.clear();
    PropGridEntry e = Entry(kRowDesignUnit);
    e.value = reinterpret_cast<std::uintptr_t>(u"Système métrique");
    SetEntry(kRowDesignUnit, e);
    Notify(kRowDesignUnit);
    // The grid holds UTF-16 and the header UTF-8, so each accented letter becomes two bytes: è is
    // C3 A8 and é is C3 A9.
    EXPECT_EQ(header.designUnit, "Syst\xC3\xA8me m\xC3\xA9trique");
    e = Entry(kRowDesignCode);
    e.value = reinterpret_cast<std::uintptr_t>(u"Item3");
    SetEntry(kRowDesignCode, e);
    Notify(kRowDesignCode);
    EXPECT_EQ(header.designCode, "Item3");
    e = Entry(kRowShowSet1);
    e.value = 1;
    SetEntry(kRowShowSet1, e);
    Notify(kRowShowSet1);
    EXPECT_TRUE(header.showSet1);
    e = Entry(kRowColour);
    e.value = 0x123456;
    SetEntry(kRowColour, e);
    Notify(kRowColour);
    EXPECT_EQ(header.colours[0], 0x123456);
    // The filter is a list of texts separated by zero units, a description and then its pattern.
    // The literal's own terminator adds the second zero that ends the list.
    PropGridFileSpec desc{u"Choose Image File", u"/pictures/logo.png", u"PNG files (*.png)\0*.png\0", u"png"};
    e = Entry(kRowImageFile);
    e.value = reinterpret_cast<std::uintptr_t>(&desc);
    SetEntry(kRowImageFile, e);
    Notify(kRowImageFile);
    EXPECT_EQ(header.imagePaths[2], "/pictures/logo.png");
    EXPECT_EQ(calls.size(), 5u);

    // Static rows and unknown indices store nothing but still reach the application.
    const DesignHeaderSettings before = header;
    // Index 42 lies past the eleven rows and -1 before them. The three notifications raise the
    // count from 5 to 8.
    Notify(kRowPierId);
    Notify(42);
    Notify(-1);
    EXPECT_EQ(header.pierId, before.pierId);
    EXPECT_EQ(header.pierWidth, before.pierWidth);
    EXPECT_EQ(calls.size(), 8u);
}

TEST_F(DesignInputTest, RefillingEmptiesTheGridInsteadOfMakingAnother) {
    const HWND first = input.PropGridWindow();
    // Writing to the record leaves the grid's row as it was. The refill below is what carries
    // 1234.5 into the text.
    header.pierWidth = 1234.5;
    input.FillDesignInputs();
    EXPECT_EQ(input.PropGridWindow(), first);
    EXPECT_EQ(SendMessage(first, LB_GETCOUNT, 0, 0), kDesignInputRows);
    EXPECT_EQ(Text(kRowPierWidth), u"1234.5");
    int grids = 0;
    // Walks the direct children and counts by class name, so a second grid left behind would be
    // found even if it were hidden.
    for (HWND child = GetWindow(input.Window(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (ClassOf(child) == u"PropGridCtl") ++grids;
    EXPECT_EQ(grids, 1);
    input.OnInputChanged() = nullptr;
    Notify(kRowPierWidth);
    EXPECT_TRUE(calls.empty()) << "no callback once released";
    // The handle was kept from before, since the window object is of no use for asking about a
    // grid that is gone.
    input.Destroy();
    EXPECT_FALSE(IsWindow(first)) << "the grid goes with the window";
}

}  // namespace
