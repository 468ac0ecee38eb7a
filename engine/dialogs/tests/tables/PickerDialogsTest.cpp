// The linetype and font pickers: what they list, what OK gives back, the
// font rows' order and sizes, and the font picker's smallest size.
#include "tests/DialogTestSupport.h"
#include "base/win32/tests/GridTestDriver.h"
#include "database/drawing/DrDrawing.h"
#include "database/styles/DrDbLinetype.h"
#include "database/styles/DrDbLinetypeTable.h"
#include "database/tables/DrTableType.h"
#include "dialogs/frame/DrDialogFrame.h"
#include "dialogs/tables/DrPickerDialogs.h"
#include "entities/basic/DrDbLine.h"
#include "entities/fonts/DrFontCatalogue.h"
#include "view/DrWindow.h"

namespace {

class PickerDialogsTest : public DrawingDialogTest {
protected:
    void SetUp() override {
        DrawingDialogTest::SetUp();
        dlg::ResetPickerState();
        OpenWindow();
        dashed = linetypes().AddLinetype(u"Dashed", u"A,.5,-.25", u"Dashes");
    }
    void TearDown() override {
        CloseWindow();
        DrFontCatalogue::Get().Init();
        DrawingDialogTest::TearDown();
    }
    DrDbLinetypeTable& linetypes() { return *static_cast<DrDbLinetypeTable*>(drawing.GetTable(kTableLinetype)); }
    static std::vector<std::u16string> Names(CWvCtrlGrid& grid, int32_t column) {
        std::vector<std::u16string> names;
        for (int i = 0; i < grid.m_rowCount; ++i) names.push_back(GridTestDriver(grid).CellText(i, column));
        return names;
    }
    // The catalogue: the three built-in fonts, then catalogue fonts.
    static void Catalogue() {
        DrFontCatalogue& c = DrFontCatalogue::Get();
        c.Init();
        ASSERT_TRUE(LoadBuiltInFonts());
        c.m_available.Add(new DrAvaFont(1, 1, u"Arial", u"arial.ttf", 1536));
        c.m_available.Add(new DrAvaFont(2, 0, u"arial", u"arial.drf", 1535));
        c.m_available.Add(new DrAvaFont(3, 0, u"Bold", u"bold.drf", 0));
    }

    DrDbLinetype* dashed = nullptr;
};

}  // namespace

TEST_F(PickerDialogsTest, LinetypePickerListsNoByLayerOrByBlockAndKeepsTheIncomingOne) {
    DrDbTableRecord* chosen = dashed;
    os::script::on(kSelectLinetypeTemplate)
        .run([](os::HWND) {
            const auto names = Names(dlg::SelectLinetypeGrid(), 0);
            EXPECT_EQ(std::count(names.begin(), names.end(), u"Continuous"), 1);
            EXPECT_EQ(std::count(names.begin(), names.end(), u"Dashed"), 1);
            EXPECT_EQ(std::count(names.begin(), names.end(), u"ByLayer"), 0);
            EXPECT_EQ(std::count(names.begin(), names.end(), u"ByBlock"), 0);
            EXPECT_EQ(dlg::SelectLinetypeGrid().m_currentRow, dlg::SelectLinetypeGrid().GetRowOfItem(
                                                                   GridTestDriver(dlg::SelectLinetypeGrid()).FindItem(0, u"Dashed")));
        })
        .click(kDlgManagerOk);
    EXPECT_TRUE(dlg::RunSelectLinetypeDialog(host, window, &chosen));
    EXPECT_EQ(chosen, dashed);

    os::script::on(kSelectLinetypeTemplate)
        .run([](os::HWND) {
            GridTestDriver grid(dlg::SelectLinetypeGrid());
            grid.Click(grid.FindItem(0, u"Continuous"), 1);
        })
        .click(kDlgCancel);
    EXPECT_FALSE(dlg::RunSelectLinetypeDialog(host, window, &chosen));
    EXPECT_EQ(chosen, dashed);

    os::script::on(kSelectLinetypeTemplate)
        .run([](os::HWND) {
            GridTestDriver grid(dlg::SelectLinetypeGrid());
            grid.Click(grid.FindItem(0, u"Continuous"), 0);
        })
        .click(kDlgManagerOk);
    EXPECT_TRUE(dlg::RunSelectLinetypeDialog(host, window, &chosen));
    EXPECT_EQ(chosen, linetypes().FindContinuous());
}

TEST_F(PickerDialogsTest, SampleLineLength) {
    DrDbTableRecord* chosen = dashed;
    os::script::on(kSelectLinetypeTemplate)
        .run([this](os::HWND) {
            ASSERT_NE(dlg::SelectLinetypeSample(), nullptr);
            EXPECT_DOUBLE_EQ(dlg::SelectLinetypeSample()->x2, 8.0 * 0.75);
            EXPECT_EQ(dlg::SelectLinetypeSample()->GetLinetype(), dashed);
            GridTestDriver grid(dlg::SelectLinetypeGrid());
            grid.Click(grid.FindItem(0, u"Continuous"), 0);
            EXPECT_DOUBLE_EQ(dlg::SelectLinetypeSample()->x2, 1.0);
        })
        .click(kDlgCancel);
    EXPECT_FALSE(dlg::RunSelectLinetypeDialog(host, window, &chosen));
    EXPECT_EQ(dlg::SelectLinetypeSample(), nullptr);

    EXPECT_DOUBLE_EQ(dlg::LinetypeSampleLength(linetypes().FindContinuous()), 1.0);
    EXPECT_DOUBLE_EQ(dlg::LinetypeSampleLength(dashed), 8.0 * 0.75);
    dashed->SetScale(2.0);
    EXPECT_DOUBLE_EQ(dlg::LinetypeSampleLength(dashed), 8.0 * 0.75 * 2.0);
}

TEST_F(PickerDialogsTest, FontSizesRoundToKilobytes) {
    struct Case {
        int32_t bytes;
        const char16_t* text;
    };
    for (const Case& c : {Case{1536, u"2K"}, {1535, u"1K"}, {0, u"0K"}, {512, u"1K"}, {511, u"0K"}}) {
        char16_t text[16];
        dlg::FormatFontFileSize(c.bytes, text, 16);
        EXPECT_EQ(std::u16string(text), c.text) << c.bytes;
    }
}

TEST_F(PickerDialogsTest, RegisteredFontsStayOnTopAndTheWindowsFontIsChosen) {
    Catalogue();
    char16_t name[64] = u"ARIAL";
    bool windowsFont = true;
    os::script::on(kSelectFontTemplate)
        .run([](os::HWND) {
            CWvCtrlGrid& grid = dlg::SelectFontGrid();
            // Registered first, then stroke fonts, then Windows fonts.
            EXPECT_EQ(Names(grid, 0), (std::vector<std::u16string>{u"complex", u"monotxt", u"simplex", u"arial",
                                                                    u"Bold", u"Arial"}));
            EXPECT_EQ(GridTestDriver(grid).CellText(5, 2), u"2K");
            EXPECT_EQ(GridTestDriver(grid).CellText(3, 2), u"1K");
            EXPECT_EQ(GridTestDriver(grid).CellText(0, 1), u"<embedded>");
            EXPECT_EQ(grid.m_currentRow, grid.GetRowOfItem(5));
            GridTestDriver(grid).ClickHeader(0);  // descending
            EXPECT_EQ(Names(grid, 0), (std::vector<std::u16string>{u"Arial", u"Bold", u"arial", u"simplex",
                                                                    u"monotxt", u"complex"}));
        })
        .click(102)  // types no longer kept apart
        .run([](os::HWND) {
            EXPECT_EQ(Names(dlg::SelectFontGrid(), 0).back(), u"complex");
            EXPECT_EQ(Names(dlg::SelectFontGrid(), 0).front(), u"Bold");
        })
        .click(kDlgManagerOk);
    EXPECT_TRUE(dlg::RunSelectFontDialog(window, name, 64, &windowsFont));
    EXPECT_EQ(std::u16string(name), u"Arial");
    EXPECT_TRUE(windowsFont);

    // Without asking for a Windows font the first row of the name is chosen
    // (the types kept apart again).
    dlg::ResetPickerState();
    windowsFont = false;
    os::script::on(kSelectFontTemplate).click(kDlgManagerOk);
    EXPECT_TRUE(dlg::RunSelectFontDialog(window, name, 64, &windowsFont));
    EXPECT_FALSE(windowsFont);
}

TEST_F(PickerDialogsTest, LongCatalogueTextsAreCutToTheRowFields) {
    DrFontCatalogue& c = DrFontCatalogue::Get();
    c.Init();
    c.m_available.Add(new DrAvaFont(1, 1, std::u16string(300, u'n'), std::u16string(100, u'f'), 10));
    char16_t name[400] = u"";
    bool windowsFont = false;
    os::script::on(kSelectFontTemplate)
        .run([](os::HWND) {
            EXPECT_EQ(GridTestDriver(dlg::SelectFontGrid()).CellText(0, 0), std::u16string(159, u'n'));
            EXPECT_EQ(GridTestDriver(dlg::SelectFontGrid()).CellText(0, 1), std::u16string(64, u'f'));
        })
        .click(kDlgManagerOk);
    EXPECT_TRUE(dlg::RunSelectFontDialog(window, name, 400, &windowsFont));
    EXPECT_EQ(std::u16string(name), std::u16string(159, u'n'));
}

TEST_F(PickerDialogsTest, FontPickerStopsAt299Pixels) {
    Catalogue();
    char16_t name[64] = u"";
    bool windowsFont = false;
    os::script::on(kSelectFontTemplate)
        .run([](os::HWND d) {
            const os::Rect r = WindowRect(d);
            EXPECT_EQ(r.Width(), 550);
            EXPECT_EQ(r.Height(), 500);
            os::Rect proposed{r.left, r.top, r.left + 100, r.top + 320};
            os::SendMessage(d, os::WM_SIZING, os::WMSZ_BOTTOMRIGHT, reinterpret_cast<os::LPARAM>(&proposed));
            EXPECT_EQ(proposed.Width(), 299);
            EXPECT_EQ(proposed.Height(), 320);
        })
        .click(kDlgCancel);
    EXPECT_FALSE(dlg::RunSelectFontDialog(window, name, 64, &windowsFont));
}
