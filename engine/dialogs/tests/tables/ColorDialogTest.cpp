// The colour dialog: switching between true and index colours, the
// special values and the allow flag, clicks on the painted cells, the text
// field, a read-only drawing and the platform's colour picker.
#include "tests/DialogTestSupport.h"
#include "base/win32/Win32Helpers.h"
#include "commands/framework/DrPlainCommands.h"
#include "database/entity/DrDbBlock.h"
#include "edit/selection/DrSelection.h"
#include "entities/basic/DrDbLine.h"
#include "database/drawing/DrDrawing.h"
#include "database/props/Color.h"
#include "dialogs/tables/DrColorDialog.h"
#include "dialogs/frame/DrDialogFrame.h"
#include "ui/commdlg.h"
#include "view/DrWindow.h"

namespace {

constexpr int kTrue = 101, kIndex = 102, kSelectTrue = 103, kRgbText = 107, kByLayer = 108, kByBlock = 109, kNew = 113;

class ColorDialogTest : public DrawingDialogTest {
protected:
    void SetUp() override {
        DrawingDialogTest::SetUp();
        ResetPalette();
        OpenWindow();
    }
    bool Run(uint32_t& color, bool allow) { return DialogEntries().RunColorDialog(host, window, &color, allow); }
    // A left click at a screen point, on whatever window the pointer is
    // over there (the palette fields lie over the dialog).
    static void ClickAt(os::HWND, os::Point screen) {
        const os::HWND under = os::WindowFromPoint(screen);
        ASSERT_TRUE(under);
        os::ScreenToClient(under, &screen);
        os::headless::Click(under, screen.x, screen.y);
        os::headless::PumpMessages();
    }
    static os::Point Centre(const os::Rect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
};

}  // namespace

TEST_F(ColorDialogTest, IndexColourFromTrueColourStartsAtSeven) {
    uint32_t color = uint32_t(MakeRGB(10, 20, 30));
    os::script::on(kSelectColorTemplate)
        .run([](os::HWND d) {
            EXPECT_EQ(ItemText(d, kNew), u"10, 20, 30");
            EXPECT_EQ(os::IsDlgButtonChecked(d, kTrue), os::BST_CHECKED);
            EXPECT_EQ(ItemText(d, kRgbText), u" ");
        })
        .click(kIndex)
        .run([](os::HWND d) {
            EXPECT_EQ(ItemText(d, kNew), u"7");
            EXPECT_EQ(os::IsDlgButtonChecked(d, kIndex), os::BST_CHECKED);
            EXPECT_FALSE(os::IsWindowEnabled(os::GetDlgItem(d, 103)));
        })
        .click(kDlgOk);
    EXPECT_TRUE(Run(color, true));
    EXPECT_EQ(int32_t(color), kColorForeground);
}

TEST_F(ColorDialogTest, ByLayerToTrueColourIsWhiteAndBack) {
    uint32_t color = uint32_t(kColorByLayer);
    os::script::on(kSelectColorTemplate)
        .run([](os::HWND d) { EXPECT_EQ(ItemText(d, kNew), u"ByLayer"); })
        .click(kTrue)
        .run([](os::HWND d) { EXPECT_EQ(ItemText(d, kNew), u"255, 255, 255"); })
        .click(kIndex)
        .run([](os::HWND d) { EXPECT_EQ(ItemText(d, kNew), u"ByLayer"); })
        .click(kByBlock)
        .click(kDlgOk);
    EXPECT_TRUE(Run(color, true));
    EXPECT_EQ(int32_t(color), kColorByBlock);
}

TEST_F(ColorDialogTest, SelectTrueColourUsesTheSharedCustomColours) {
    uint32_t color = uint32_t(MakeRGB(10, 20, 30));
    os::COLORREF* custom = ColorDialogCustomColors();
    const os::COLORREF saved = custom[0];
    custom[0] = 0;
    int red = -1;
    os::script::on(os::kColorTemplate)
        .run([&](os::HWND d) {
            red = int(os::GetDlgItemInt(d, os::kColorRed, nullptr, false));
            os::SetDlgItemInt(d, os::kColorRed, 9, false);
            os::SetDlgItemInt(d, os::kColorGreen, 8, false);
            os::SetDlgItemInt(d, os::kColorBlue, 7, false);
        })
        .click(os::kColorAdd)
        .click(os::IDOK);
    os::script::on(os::kColorTemplate).click(os::IDCANCEL);
    os::script::on(kSelectColorTemplate)
        .click(kSelectTrue)
        .run([](os::HWND d) { EXPECT_EQ(ItemText(d, kNew), u"9, 8, 7"); })
        .click(kSelectTrue)  // cancelled: the colour stays
        .run([](os::HWND d) { EXPECT_EQ(ItemText(d, kNew), u"9, 8, 7"); })
        .click(kDlgOk);
    EXPECT_TRUE(Run(color, true));
    EXPECT_EQ(red, 10);  // the picker starts at the dialog's colour
    EXPECT_EQ(color, uint32_t(MakeRGB(9, 8, 7)));
    // The colour added in the picker stays among the engine's custom colours.
    EXPECT_EQ(custom[0], os::COLORREF(MakeRGB(9, 8, 7)));
    custom[0] = saved;
}

TEST_F(ColorDialogTest, SpecialValuesRefusedWithoutTheAllowFlag) {
    uint32_t color = uint32_t(MakeRGB(1, 2, 3));
    os::script::on(kSelectColorTemplate)
        .run([](os::HWND d) {
            EXPECT_FALSE(os::IsWindowEnabled(os::GetDlgItem(d, kByLayer)));
            EXPECT_FALSE(os::IsWindowEnabled(os::GetDlgItem(d, kByBlock)));
        })
        .type(kNew, u"ByLayer")
        .click(kDlgOk)  // refused: the dialog stays open
        .type(kNew, u"12")
        .click(kDlgOk);
    os::script::on(os::kMessageBoxTemplate)
        .run([](os::HWND box) { EXPECT_EQ(ItemText(box, os::kMessageBoxText), u"Invalid color value"); })
        .click(os::IDOK);
    EXPECT_TRUE(Run(color, false));
    EXPECT_EQ(int32_t(color), int32_t(0x8000000Cu));
}

TEST_F(ColorDialogTest, ClicksInCellsSelectAndBordersSelectNothing) {
    uint32_t color = uint32_t(kColorForeground);
    os::script::on(kSelectColorTemplate)
        .run([](os::HWND d) {
            os::UpdateWindow(d);
            os::headless::PumpMessages();
            // Column 0 holds 18, 16, ... 10, 11, ... 19 from the top.
            const os::Rect a = dlg::ColorCellRect(18), b = dlg::ColorCellRect(16);
            ASSERT_GT(a.Width(), 0);
            EXPECT_EQ(a.left, b.left);
            EXPECT_LT(a.top, b.top);
            EXPECT_LT(dlg::ColorCellRect(10).top, dlg::ColorCellRect(11).top);
            ClickAt(d, {a.left + 1, a.bottom});  // on the line between 18 and 16
            EXPECT_EQ(ItemText(d, kNew), u"7");
            ClickAt(d, Centre(b));
            EXPECT_EQ(ItemText(d, kNew), u"16");
            EXPECT_EQ(ItemText(d, kRgbText).substr(0, 4), u"RGB:");
            ClickAt(d, Centre(dlg::ColorCellRect(252)));
            EXPECT_EQ(ItemText(d, kNew), u"252");
        })
        .click(kDlgOk);
    EXPECT_TRUE(Run(color, true));
    EXPECT_EQ(int32_t(color), int32_t(0x800000FCu));
}

TEST_F(ColorDialogTest, CancelAndReadOnlyDrawingKeepTheColour) {
    uint32_t color = uint32_t(MakeRGB(9, 9, 9));
    os::script::on(kSelectColorTemplate).type(kNew, u"3").click(kDlgCancel);
    EXPECT_FALSE(Run(color, true));
    os::script::on(kSelectColorTemplate).close();
    EXPECT_FALSE(Run(color, true));
    EXPECT_EQ(int32_t(color), MakeRGB(9, 9, 9));

    drawing.SetReadOnly(true);
    os::script::on(kSelectColorTemplate).type(kNew, u"3").click(kDlgOk);
    EXPECT_TRUE(Run(color, true));
    EXPECT_EQ(int32_t(color), MakeRGB(9, 9, 9));
}

TEST_F(ColorDialogTest, CurrentColourGoesToTheSelectionOrTheDrawing) {
    DrDbBlock* model = drawing.GetModelSpace();
    DrDbLine* lines[4];
    for (DrDbLine*& line : lines) {
        line = new DrDbLine(model, 0);
        model->AddEntity(line);
    }
    lines[0]->SetColor(int32_t(0x80000003u));
    for (int i = 0; i < 3; ++i) SelectEntity(*model, lines[i], true);
    Listen({135});
    os::script::on(kSelectColorTemplate).type(kNew, u"3").click(kDlgOk);
    EXPECT_EQ(DispatchPlainCommand(*window, 503, 0), 0);  // only settings and finds answer 1
    EXPECT_EQ(Count(135), 2);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(lines[i]->GetColor(), int32_t(0x80000003u));
        EXPECT_FALSE(lines[i]->IsSelected());
    }
    EXPECT_NE(lines[3]->GetColor(), int32_t(0x80000003u));

    // Nothing selected: the drawing's current fill colour.
    os::script::on(kSelectColorTemplate).type(kNew, u"200, 100, 50").click(kDlgOk);
    EXPECT_EQ(DispatchPlainCommand(*window, 504, 0), 0);
    EXPECT_EQ(drawing.GetCurrentFillColor(), MakeRGB(200, 100, 50));
    int index = 0;
    EXPECT_TRUE(drawing.GetUsedColors()->Find(MakeRGB(200, 100, 50), index));

    os::script::on(kSelectColorTemplate).click(kDlgCancel);
    EXPECT_EQ(DispatchPlainCommand(*window, 503, 0), 0);
    EXPECT_EQ(drawing.GetCurrentFillColor(), MakeRGB(200, 100, 50));
}

TEST_F(ColorDialogTest, RecentColoursStopAtTheirCapacity) {
    DrUsedColors& recent = *drawing.GetUsedColors();
    for (int i = 0; recent.GetCount() < DrUsedColors::kCapacity; ++i) recent.Add(MakeRGB(i, 0, 1));
    os::script::on(kSelectColorTemplate).type(kNew, u"1, 2, 250").click(kDlgOk);
    EXPECT_EQ(DispatchPlainCommand(*window, 503, 0), 0);
    EXPECT_EQ(recent.GetCount(), DrUsedColors::kCapacity);
    EXPECT_EQ(drawing.GetCurrentColor(), MakeRGB(1, 2, 250));
}
