// The selection options dialog: the grip limit's range, the dependent check
// boxes, the inverted every-pick-adds option, the grip preview and Cancel.
#include "tests/DialogTestSupport.h"
#include "database/aids/DrSelSettings.h"
#include "database/drawing/DrDrawing.h"
#include "dialogs/frame/DrDialogFrame.h"
#include "dialogs/settings/DrSelectionOptionsDialog.h"
#include "gdi/dc.h"
#include "gdi/gdi.h"
#include "ui/commdlg.h"
#include "view/DrWindow.h"

namespace {

// Scripted runs of the selection options dialog, which edits one set of selection settings shared
// by the whole process. The tests change controls, end the dialog with OK or Cancel and compare
// the shared settings afterwards. The grip preview is checked by having the dialog paint into a
// bitmap and counting pixels of a colour. Because the settings are global, the fixture puts the
// defaults back both before and after a test.
enum { kGripPreview = 112, kGripBar = 113, kByRect = 123, kDrag = 124, kShiftAdds = 125, kLimit = 149 };

class SelectionOptionsDialogTest : public DrawingDialogTest {
protected:
    void SetUp() override {
        DrawingDialogTest::SetUp();
        SelSettings() = DrSelSettings{};
        dlg::ResetSelectionOptionsState();
        OpenWindow();
    }
    void TearDown() override {
        CloseWindow();
        SelSettings() = DrSelSettings{};
        DrawingDialogTest::TearDown();
    }
    static bool Enabled(os::HWND d, int id) { return os::IsWindowEnabled(os::GetDlgItem(d, id)) != 0; }
};

// Draws an owner-drawn item into a 40 x 40 picture and answers the width of
// the run of colour c through the middle row.
int RunWidth(os::HWND d, int id, os::COLORREF c) {
    os::HDC dc = os::CreateCompatibleDC(nullptr);
    // One plane of 32 bits, so that the colours drawn can be read back unchanged and compared
    // exactly.
    os::HBITMAP target = os::CreateBitmap(40, 40, 1, 32, nullptr);
    os::HGDIOBJ old = dc->SelectObject(target);
    os::DRAWITEMSTRUCT item;
    item.CtlType = os::ODT_STATIC;
    item.CtlID = os::UINT(id);
    item.itemAction = os::ODA_DRAWENTIRE;
    item.hwndItem = os::GetDlgItem(d, id);
    item.hDC = dc;
    item.rcItem = {0, 0, 40, 40};
    // Sent to the dialog itself, since the parent window is the one that paints an owner-drawn
    // control. SendMessage returns after the painting, so the local item can be passed by address.
    os::SendMessage(d, os::WM_DRAWITEM, os::WPARAM(id), reinterpret_cast<os::LPARAM>(&item));
    int width = 0;
    // Counts all matching pixels of row 20, whether they touch or not. That is why a border on the
    // left and right adds up to 2.
    for (int x = 0; x < 40; ++x) width += dc->GetPixel(x, 20) == c;
    // The bitmap has to leave the device context before it is deleted, because GDI does not delete
    // a bitmap that is still selected.
    dc->SelectObject(old);
    os::DeleteObject(target);
    os::DeleteDC(dc);
    return width;
}

}  // namespace

TEST_F(SelectionOptionsDialogTest, GripLimitRange) {
    struct Case {
        const char16_t* typed;
        int32_t want;
    };
    // Starts from the default of 10. 0 and 51 are refused and keep it, 1 and 50 are accepted as
    // the two ends, and q keeps the 50 of the case before.
    for (const Case& c : {Case{u"0", 10}, Case{u"51", 10}, Case{u"1", 1}, Case{u"50", 50}, Case{u"q", 50}}) {
        os::script::on(kSelectionOptionsTemplate).type(kLimit, c.typed).click(kDlgOk);
        EXPECT_TRUE(RunSelectionOptionsDialog(window));
        EXPECT_EQ(SelSettings().gripEntityLimit, c.want);
    }
}

TEST_F(SelectionOptionsDialogTest, DependentBoxesAndTheInvertedAddOption) {
    // Switched off before the run, so that the dialog opens with the drag box disabled and has to
    // enable it when the rectangle box is checked.
    SelSettings().pickByRect = false;
    os::script::on(kSelectionOptionsTemplate)
        .run([](os::HWND d) {
            EXPECT_FALSE(Enabled(d, kDrag));
            // The box means the opposite of pickAdd: it is checked while pickAdd is false, and
            // unchecking it further down makes pickAdd true after OK.
            EXPECT_TRUE(os::IsDlgButtonChecked(d, kShiftAdds));
            EXPECT_FALSE(os::IsWindowVisible(os::GetDlgItem(d, 122)));
        })
        .check(kByRect)
        .run([](os::HWND d) { EXPECT_TRUE(Enabled(d, kDrag)); })
        .check(kShiftAdds, false)
        .check(127)
        .click(kDlgOk);
    EXPECT_TRUE(RunSelectionOptionsDialog(window));
    EXPECT_TRUE(SelSettings().pickByRect);
    EXPECT_TRUE(SelSettings().pickAdd);
    EXPECT_TRUE(SelSettings().pickInPolygon);
}

TEST_F(SelectionOptionsDialogTest, GripPreviewAtSize15AndCancelKeepsEverything) {
    // This colour script waits for the click on 145, which comes after the preview checks. The
    // preview is therefore still drawn in the default colours.
    os::script::on(os::kColorTemplate)
        .run([](os::HWND d) {
            os::SetDlgItemInt(d, os::kColorRed, 9, false);
            os::SetDlgItemInt(d, os::kColorGreen, 8, false);
            os::SetDlgItemInt(d, os::kColorBlue, 7, false);
        })
        .click(os::IDOK);
    // End moves the focused size bar to its maximum of 15, and the preview follows before OK: a
    // square of 2 * 15 + 1 = 31 pixels.
    os::script::on(kSelectionOptionsTemplate)
        .run([](os::HWND d) { os::SetFocus(os::GetDlgItem(d, kGripBar)); })
        .key(os::VK_END)
        .run([](os::HWND d) {
            const DrSelSettings s;
            // A filled square of 31 pixels: 29 inside, the border on both sides.
            EXPECT_EQ(RunWidth(d, kGripPreview, os::COLORREF(s.gripColorF)), 29);
            EXPECT_EQ(RunWidth(d, kGripPreview, os::COLORREF(s.gripColorB)), 2);
        })
        .click(145)
        .type(kLimit, u"20")
        .check(kByRect, false)
        .click(kDlgCancel);
    // The size, a colour, the limit and a check box were all changed in the run, and Cancel must
    // leave the shared settings as they were.
    EXPECT_FALSE(RunSelectionOptionsDialog(window));
    const DrSelSettings defaults;
    EXPECT_EQ(SelSettings().gripSize, defaults.gripSize);
    EXPECT_EQ(SelSettings().gripColorF, defaults.gripColorF);
    EXPECT_EQ(SelSettings().gripEntityLimit, defaults.gripEntityLimit);
    EXPECT_TRUE(SelSettings().pickByRect);
}
