// The yes/no/all question, the one-value input, the value box and the
// edit-string dialog, answered through the script driver.
#include "tests/DialogTestSupport.h"
#include "dialogs/frame/DrDialogFrame.h"
#include "dialogs/frame/DrQuestionDialogs.h"

namespace {

// Pins down what four small modal dialogs return, what they leave in the caller's buffer and where
// they appear. A test queues an answer for a dialog template and then runs the dialog, which plays
// the steps while it is open; the buffer is checked after it closes. Accepted text is cut to the
// capacity less one unit for the terminator, and a cancelled dialog leaves the buffer alone.
// Remembered state is reset before each test, because the edit-string dialog carries its position
// from one run to the next.
class QuestionDialogsTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        dlg::ResetQuestionDialogState();
    }
};

}  // namespace

TEST_F(QuestionDialogsTest, YesNoAllAnswersAndPlacement) {
    struct Case {
        std::function<void(os::script::Answer&)> act;
        int32_t answer;
    };
    // A clicked button returns its own item id. Escape and the close box return 2 and 16, so a
    // caller can tell them from the buttons and from each other.
    const Case cases[] = {
        {[](os::script::Answer& a) { a.click(902); }, 902},
        {[](os::script::Answer& a) { a.click(903); }, 903},
        {[](os::script::Answer& a) { a.click(904); }, 904},
        {[](os::script::Answer& a) { a.click(905); }, 905},
        {[](os::script::Answer& a) { a.key(os::VK_ESCAPE); }, 2},
        {[](os::script::Answer& a) { a.close(); }, 16},
    };
    const os::Rect owner = WindowRect(host);
    for (const Case& c : cases) {
        // The checks are queued first and the case's closing action is added to the same answer
        // afterwards; the other way round, the window would be gone before it could be measured.
        os::script::Answer& a = os::script::on(kYesNoAllTemplate).run([&](os::HWND d) {
            const os::Rect r = WindowRect(d);
            // The shift rounds down where a division would round towards zero, which matters when
            // the dialog is wider than its owner: -5 >> 1 is -3, but -5 / 2 is -2.
            EXPECT_EQ(r.left, owner.left + ((owner.Width() - r.Width()) >> 1));
            EXPECT_EQ(r.top, owner.top + ((owner.Height() - r.Height()) >> 1));
            EXPECT_EQ(os::GetWindowTextString(d), u"Reload?");
            EXPECT_EQ(ItemText(d, 101), u"Block \"A\" exists");
            EXPECT_EQ(ItemText(d, 903), u"Yes to All");
        });
        c.act(a);
        EXPECT_EQ(DialogEntries().AskYesNoAll(host, u"Reload?", u"Block \"A\" exists"), c.answer);
    }
}

TEST_F(QuestionDialogsTest, InputCentresOverTheOwnerAndCutsToTheCapacity) {
    // Room for ten characters and the terminator, so the sixteen typed below come back as
    // 0123456789.
    char16_t buffer[11] = u"start";
    const os::Rect owner = WindowRect(host);
    os::script::on(kInputTemplate)
        .run([&](os::HWND d) {
            const os::Rect r = WindowRect(d);
            // Here the two halves are taken separately, which can differ by a pixel from halving
            // the difference: for widths 100 and 51 it gives 50 - 25 = 25, not 49 / 2 = 24.
            EXPECT_EQ(r.left, owner.left + owner.Width() / 2 - r.Width() / 2);
            EXPECT_EQ(r.top, owner.top + owner.Height() / 2 - r.Height() / 2);
            EXPECT_EQ(os::GetWindowTextString(d), u"Caption");
            EXPECT_EQ(ItemText(d, 101), u"Prompt");
            EXPECT_EQ(ItemText(d, 102), u"start");
        })
        .type(102, u"0123456789ABCDEF")
        .click(kDlgOk);
    ASSERT_TRUE(dlg::RunInputDialog(host, {-1, -1}, u"Caption", u"Prompt", buffer, 11));
    EXPECT_EQ(std::u16string(buffer), u"0123456789");
    EXPECT_EQ(buffer[10], 0);

    // Cancel, Escape and the close box keep the caller's text.
    for (int way = 0; way < 3; ++way) {
        // Different text is typed before leaving, so an unwanted copy back would show in the
        // buffer.
        os::script::Answer& a = os::script::on(kInputTemplate).type(102, u"other");
        if (way == 0) a.click(kDlgCancel);
        else if (way == 1) a.key(os::VK_ESCAPE);
        else a.close();
        EXPECT_FALSE(dlg::RunInputDialog(host, {-1, -1}, u"C", u"P", buffer, 11));
        EXPECT_EQ(std::u16string(buffer), u"0123456789");
    }
}

TEST_F(QuestionDialogsTest, InputPositionsClientScreenAndHalfNegative) {
    char16_t buffer[16] = u"";
    os::Point client{30, 40};
    // Two coordinates that are not negative are taken in the owner's client area, so the expected
    // place is converted to screen coordinates before the comparison. The pair -1, -1 used in the
    // other tests centres the dialog instead.
    os::ClientToScreen(host, &client);
    os::script::on(kInputTemplate)
        .run([&](os::HWND d) {
            EXPECT_EQ(WindowRect(d).left, client.x);
            EXPECT_EQ(WindowRect(d).top, client.y);
        })
        .click(kDlgCancel);
    dlg::RunInputDialog(host, {30, 40}, u"C", u"P", buffer, 16);
    // One negative coordinate: a screen position, unconverted.
    os::script::on(kInputTemplate)
        .run([](os::HWND d) {
            EXPECT_EQ(WindowRect(d).left, -5);
            EXPECT_EQ(WindowRect(d).top, 70);
        })
        .click(kDlgCancel);
    dlg::RunInputDialog(host, {-5, 70}, u"C", u"P", buffer, 16);
}

TEST_F(QuestionDialogsTest, ValueBoxEnterAcceptsEscapeCancels) {
    char16_t buffer[256] = u"12";
    os::Point at{10, 10};
    // The value box takes its position in the owner's client area too, so the expected point is
    // converted first.
    os::ClientToScreen(host, &at);
    os::script::on(kValueTemplate)
        .run([&](os::HWND d) {
            EXPECT_EQ(WindowRect(d).left, at.x);
            EXPECT_EQ(WindowRect(d).top, at.y);
            EXPECT_EQ(os::GetWindowTextString(d), u"Enter Command");
            EXPECT_EQ(ItemText(d, 101), u"12");
        })
        .type(101, u"LINE")
        .key(os::VK_RETURN);
    ASSERT_TRUE(DialogEntries().RunValueDialog(host, {10, 10}, u"Enter Command", buffer, 256));
    EXPECT_EQ(std::u16string(buffer), u"LINE");
    os::script::on(kValueTemplate).type(101, u"x").key(os::VK_ESCAPE);
    EXPECT_FALSE(DialogEntries().RunValueDialog(host, {10, 10}, u"Enter Command", buffer, 256));
    EXPECT_EQ(std::u16string(buffer), u"LINE");
    // A buffer shorter than the box's 256 units bounds what comes back.
    char16_t small[4] = u"";
    os::script::on(kValueTemplate).type(101, u"abcdef").key(os::VK_RETURN);
    ASSERT_TRUE(DialogEntries().RunValueDialog(host, {0, 0}, u"V", small, 4));
    EXPECT_EQ(std::u16string(small), u"abc");
}

TEST_F(QuestionDialogsTest, EditStringCutsAndTheEnterOption) {
    // The six letters fill the array, so the dialog has to stop at the capacity; reading on to a
    // terminator would run past the end. It shows the first five, leaving one unit for the
    // terminator.
    char16_t text[6] = {u'a', u'b', u'c', u'd', u'e', u'f'};  // no terminator within the capacity
    os::script::on(kEditStringTemplate)
        .run([](os::HWND d) {
            EXPECT_EQ(ItemText(d, 102), u"abcde");
            EXPECT_EQ(os::GetWindowTextString(d), u"Text");
            EXPECT_EQ(os::GetWindowLongPtr(os::GetDlgItem(d, 102), os::GWL_STYLE) & os::ES_WANTRETURN, 0);
        })
        .type(102, u"1234567")
        .key(os::VK_RETURN);  // without the option Enter is OK
    ASSERT_TRUE(DialogEntries().RunEditStringDialog(host, u"Text", text, 6, false));
    EXPECT_EQ(std::u16string(text), u"12345");

    // With the option on, the edit has ES_WANTRETURN and keeps Enter for itself. The Cancel click
    // is therefore needed to end the dialog, and the false result shows that Enter did not accept
    // it.
    os::script::on(kEditStringTemplate)
        .run([](os::HWND d) {
            EXPECT_NE(os::GetWindowLongPtr(os::GetDlgItem(d, 102), os::GWL_STYLE) & os::ES_WANTRETURN, 0);
        })
        .key(os::VK_RETURN)  // a new line, the dialog stays
        .click(kDlgCancel);
    EXPECT_FALSE(DialogEntries().RunEditStringDialog(host, u"Text", text, 6, true));
    EXPECT_EQ(std::u16string(text), u"12345");
}

TEST_F(QuestionDialogsTest, EditStringRemembersWhereItWasMoved) {
    char16_t text[16] = u"x";
    os::Point first;
    os::script::on(kEditStringTemplate)
        .run([&](os::HWND d) {
            const os::Rect r = WindowRect(d);
            EXPECT_EQ(r.left, (os::GetSystemMetrics(os::SM_CXSCREEN) - r.Width()) >> 1);
            first = {r.left, r.top};
            // The move is followed by Cancel, and the next run must still open at 33, 44. The
            // open-file dialog differs here, as it remembers its position only when accepted.
            os::MoveWindow(d, 33, 44, r.Width(), r.Height(), 1);
        })
        .click(kDlgCancel);
    DialogEntries().RunEditStringDialog(host, u"T", text, 16, false);
    os::script::on(kEditStringTemplate)
        .run([](os::HWND d) {
            EXPECT_EQ(WindowRect(d).left, 33);
            EXPECT_EQ(WindowRect(d).top, 44);
        })
        .click(kDlgCancel);
    DialogEntries().RunEditStringDialog(host, u"T", text, 16, false);
}
