// The grid and snap and the object snap dialogs: ranges that keep the old
// values, one event per changed value after OK and none after Cancel, the
// object snap's mode words, and its marker settings acting at once.
#include <vector>

#include "tests/DialogTestSupport.h"
#include "database/aids/DrGridSnap.h"
#include "database/aids/DrOsnap.h"
#include "database/drawing/DrDrawing.h"
#include "dialogs/frame/DrDialogFrame.h"
#include "dialogs/settings/DrSnapDialogs.h"
#include "gdi/dc.h"
#include "ui/commdlg.h"
#include "view/DrViewOptions.h"
#include "view/DrWindow.h"
#include "view/DrWindowAids.h"
#include "view/DrWindowChanges.h"

namespace {

// Runs the grid and snap dialog and the object snap dialog on a window and records the events 118
// and 119 they raise. The event procedure appends a Heard entry to one shared log, which also
// notes whether events were enabled at that moment. Tests clear the log after their own
// preparations, so that what remains comes from the dialog. Grid values and snap modes go into the
// window's aid records on OK, while the marker settings go straight into the global view options.
struct Heard {
    int32_t id;
    int32_t int0;
    int32_t int1;
    bool eventsOn;
};
// A function-local static, because the event procedure is a plain function and has no fixture to
// write to. It lives on between tests, so SetUp clears it.
std::vector<Heard>& Log() {
    static std::vector<Heard> log;
    return log;
}
int32_t Record(DrEventRecord* r) {
    // Copies the values out during the call, so the log does not depend on the event record
    // afterwards.
    Log().push_back({r->eventId, r->data.int0, r->data.ints[1], EventsEnabled()});
    return 0;
}

class SnapDialogsTest : public DrawingDialogTest {
protected:
    void SetUp() override {
        DrawingDialogTest::SetUp();
        // The view options are global and the marker settings stay changed even after Cancel, so
        // they are reset before and after a test.
        ResetViewOptions();
        OpenWindow();
        Log().clear();
        for (int32_t id : {118, 119}) GetEventRecord(id)->SetProc(&Record, 0, nullptr);
    }
    void TearDown() override {
        CloseWindow();
        ResetViewOptions();
        DrawingDialogTest::TearDown();
    }
    // Fetched from the window on each call, so the checks after a run read the record the window
    // uses then.
    DrGridSnap& Grid() { return *window->Change().Grid(); }
    DrOsnap& Osnap() { return *window->Change().Osnap(); }
    // Queues the answer to the next colour dialog. It has to be called before the run whose script
    // clicks a colour button.
    static void PickColor(os::COLORREF c) {
        os::script::on(os::kColorTemplate)
            .run([c](os::HWND d) {
                os::SetDlgItemInt(d, os::kColorRed, os::GetRValue(c), false);
                os::SetDlgItemInt(d, os::kColorGreen, os::GetGValue(c), false);
                os::SetDlgItemInt(d, os::kColorBlue, os::GetBValue(c), false);
            })
            .click(os::IDOK);
    }
};

}  // namespace

TEST_F(SnapDialogsTest, GridRangesKeepTheOldValues) {
    // The window must use the drawing's own grid record and not a copy, or the later checks would
    // not speak for the drawing.
    ASSERT_EQ(window->Aids().grid, &drawing.GetGridSnap());
    struct Case {
        const char16_t* spacing;
        const char16_t* bold;
        double wantSpacing;
        int32_t wantBold;
    };
    // Refused values keep those of the case before. For the spacing, 0, -2 and x are refused. For
    // the bold step, 4, 101 and 123456 are refused, while 5 and 100 are the accepted ends.
    for (const Case& c : {Case{u"0", u"4", 1.0, 10}, Case{u"-2", u"101", 1.0, 10}, Case{u"0.5", u"5", 0.5, 5},
                          Case{u"3", u"100", 3.0, 100}, Case{u"x", u"123456", 3.0, 100}}) {
        os::script::on(kGridSnapTemplate)
            .type(122, c.spacing)
            .type(124, c.spacing)
            .type(132, c.bold)
            .type(134, c.bold)
            .type(112, u"abc")
            .type(114, u"2.5")
            .check(102)
            .click(kDlgOk);
        EXPECT_TRUE(RunGridSnapDialog(window));
        EXPECT_EQ(Grid().GetSpacingX(), c.wantSpacing);
        EXPECT_EQ(Grid().GetSpacingY(), c.wantSpacing);
        EXPECT_EQ(Grid().GetBoldStepX(), c.wantBold);
        EXPECT_EQ(Grid().GetBoldStepY(), c.wantBold);
        // The abc typed as the X origin leaves 0, while the 2.5 for Y is taken in the same run. A
        // refused field does not hold back the others.
        EXPECT_EQ(Grid().GetOriginX(), 0.0);
        EXPECT_EQ(Grid().GetOriginY(), 2.5);
        EXPECT_TRUE(Grid().IsGridOn());
    }
}

TEST_F(SnapDialogsTest, GridEventsOnlyForChangedValuesAfterOk) {
    os::script::on(kGridSnapTemplate)
        .run([](os::HWND d) {
            EXPECT_EQ(ItemText(d, 122), u"1.0");
            EXPECT_EQ(ItemText(d, 132), u"10");
            // Without a help procedure Cancel ends where Help ended.
            EXPECT_FALSE(os::IsWindowVisible(os::GetDlgItem(d, kDlgHelp)));
        })
        .click(kDlgOk);
    // OK with nothing changed writes nothing that raises an event, so the log stays empty.
    EXPECT_TRUE(RunGridSnapDialog(window));
    EXPECT_TRUE(Log().empty());

    PickColor(os::RGB(10, 20, 30));
    os::script::on(kGridSnapTemplate).click(153).click(kDlgOk);
    EXPECT_TRUE(RunGridSnapDialog(window));
    // One changed colour gives exactly one event, with 380 in its first value to tell which
    // setting changed. The fields left alone add none.
    ASSERT_EQ(Log().size(), 1u);
    EXPECT_EQ(Log()[0].id, 118);
    EXPECT_EQ(Log()[0].int0, 380);
    EXPECT_EQ(Grid().GetBoldLinesColor(), int32_t(os::RGB(10, 20, 30)));

    Log().clear();
    PickColor(os::RGB(1, 2, 3));
    // A new line colour and the snap switch are both set in the dialog. Cancel drops them
    // together, with no event and with the old colour 0x402020 still in place.
    os::script::on(kGridSnapTemplate).click(143).check(101).click(kDlgCancel);
    EXPECT_FALSE(RunGridSnapDialog(window));
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(Grid().GetLinesColor(), 0x402020);
    EXPECT_FALSE(Grid().IsSnapOn());
}

TEST_F(SnapDialogsTest, GridSwatchIsFilledWithItsColour) {
    Grid().SetLinesColor(int32_t(os::RGB(200, 0, 0)));
    os::script::on(kGridSnapTemplate)
        .run([](os::HWND d) {
            os::HDC dc = os::CreateCompatibleDC(nullptr);
            os::HBITMAP target = os::CreateBitmap(20, 10, 1, 32, nullptr);
            os::HGDIOBJ old = dc->SelectObject(target);
            os::DRAWITEMSTRUCT item;
            item.CtlType = os::ODT_STATIC;
            item.CtlID = 142;
            item.itemAction = os::ODA_DRAWENTIRE;
            item.hwndItem = os::GetDlgItem(d, 142);
            item.hDC = dc;
            item.rcItem = {0, 0, 20, 10};
            // Asks the dialog to paint control 142 into the bitmap, as Windows does for an
            // owner-drawn child.
            os::SendMessage(d, os::WM_DRAWITEM, 142, reinterpret_cast<os::LPARAM>(&item));
            // The sample lies well inside the 20 x 10 picture, clear of any edge drawn around the
            // swatch.
            EXPECT_EQ(dc->GetPixel(5, 5), os::RGB(200, 0, 0));
            // The old bitmap goes back in first, since GDI does not delete one that is still
            // selected.
            dc->SelectObject(old);
            os::DeleteObject(target);
            os::DeleteDC(dc);
        })
        .click(kDlgCancel);
    EXPECT_FALSE(RunGridSnapDialog(window));
}

TEST_F(SnapDialogsTest, OsnapModesAndTheEventAfterOk) {
    // An override is set so that the check after OK can show it reset to 0. Clearing the log next
    // keeps this preparation out of the event count.
    Osnap().SetOverride(4);
    Log().clear();
    os::script::on(kOsnapTemplate).click(103).click(kDlgOk);
    EXPECT_TRUE(RunOsnapDialog(window));
    // Button 103 turns on all ten modes: 1023 is ten bits set.
    EXPECT_EQ(Osnap().GetModes(), 1023);
    EXPECT_EQ(Osnap().GetOverride(), 0);
    ASSERT_EQ(Log().size(), 1u);
    EXPECT_EQ(Log()[0].id, 119);
    // The procedure noted the state while it was being called, so this proves that events were
    // already enabled again when 119 was raised.
    EXPECT_TRUE(Log()[0].eventsOn);

    // Button 102 clears the modes before box 120 sets its own, so 0x10 is left alone out of the
    // 1023 stored by the run before.
    os::script::on(kOsnapTemplate).click(102).check(120).check(101).click(kDlgOk);
    EXPECT_TRUE(RunOsnapDialog(window));
    EXPECT_EQ(Osnap().GetModes(), 0x10);
    EXPECT_TRUE(Osnap().IsOn());
}

TEST_F(SnapDialogsTest, OsnapMarkerSettingsActAtOnceAndSurviveCancel) {
    // A known mode word, so that the box checked before Cancel can be seen to leave no trace in
    // it.
    Osnap().SetModes(0x2);
    Log().clear();
    PickColor(os::RGB(0, 128, 0));
    // End takes the marker size from 6 to its maximum of 15, and Home takes the aperture to its
    // minimum of 1. The keys reach whichever bar has the focus, so the focus is set before each
    // key.
    os::script::on(kOsnapTemplate)
        .run([](os::HWND d) {
            EXPECT_EQ(os::SendDlgItemMessage(d, 223, os::TBM_GETPOS, 0, 0), 6);
            os::SetFocus(os::GetDlgItem(d, 223));
        })
        .key(os::VK_END)
        .run([](os::HWND d) { os::SetFocus(os::GetDlgItem(d, 233)); })
        .key(os::VK_HOME)
        .click(212)
        .check(115)
        .click(kDlgCancel);
    EXPECT_FALSE(RunOsnapDialog(window));
    EXPECT_EQ(ViewOptions().snapMarkerSize, 15);
    EXPECT_EQ(ViewOptions().apertureSize, 1);
    EXPECT_EQ(ViewOptions().snapMarkerColor, os::RGB(0, 128, 0));
    // The mode box 115 waits for OK, unlike the marker settings in the same dialog, so Cancel
    // leaves the modes at 0x2.
    EXPECT_EQ(Osnap().GetModes(), 0x2);
    EXPECT_TRUE(Log().empty());

    // Help must leave the dialog open, as the script still has to close it. Closing the window
    // counts as Cancel and returns false.
    ListenForHelp();
    os::script::on(kOsnapTemplate).click(kDlgHelp).close();
    EXPECT_FALSE(RunOsnapDialog(window));
    ASSERT_EQ(HelpLog().size(), 1u);
    EXPECT_EQ(HelpLog()[0].topic, 63);
}
