// The command-line window: its prompt line, history box, size and shown
// state, driven headless as the CAD window and the host would.
#include <gtest/gtest.h>

#include <string>

#include "core/headless.h"
#include "core/os.h"
#include "environment/DrDefaultStrings.h"
#include "environment/panels/DrCmdwin.h"
#include "gdi/dc.h"
#include "gdi/recorder.h"
#include "ui/controls.h"

namespace {

// The session is declared before cmdwin, so it is constructed first and destroyed last, and the
// window object never exists without a headless session around it.
class CmdwinTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetDefaultStrings();
        os::WNDCLASSEX wc;
        wc.lpfnWndProc = &os::DefWindowProc;
        wc.lpszClassName = u"CmdwinHost";
        os::RegisterClassEx(&wc);
        host = os::CreateWindowEx(0, u"CmdwinHost", u"Host", os::WS_OVERLAPPEDWINDOW | os::WS_VISIBLE, 0, 0, 600, 400,
                                  nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(cmdwin.Create(10, 300, 500, 80, host));
        // Handles the messages that creation queued, so a test starts from a settled window.
        os::headless::PumpMessages();
    }
    // GetWindowRect answers in screen coordinates while Create and Move take positions inside the
    // host. Subtracting the host's client origin makes the two comparable: after Move(20, 200,
    // 400, 90) the result has left 20 and top 200.
    os::Rect FrameRect() const {
        os::Rect r;
        os::GetWindowRect(cmdwin.m_hFrame, &r);
        os::Point origin{0, 0};
        os::ClientToScreen(host, &origin);
        return {r.left - origin.x, r.top - origin.y, r.right - origin.x, r.bottom - origin.y};
    }

    os::headless::Session session;
    os::HWND host = nullptr;
    DrCmdwin cmdwin;
};

}  // namespace

TEST_F(CmdwinTest, TheLineShowsThePromptAndTheTypedTextAfterOneBlank) {
    // With neither prompt nor typed text the joining blank is still there. A null prompt then
    // selects the default one.
    EXPECT_EQ(cmdwin.GetLineText(), u" ");
    cmdwin.SetPrompt(nullptr);
    EXPECT_EQ(cmdwin.GetLineText(), u"Command: ");
    cmdwin.SetTypedText(u"LINE");
    EXPECT_EQ(cmdwin.GetLineText(), u"Command: LINE");
    // A new prompt clears what was typed; texts are cut at 250.
    const std::u16string longer(300, u'p');
    cmdwin.SetPrompt(longer.c_str());
    EXPECT_EQ(std::u16string(cmdwin.GetPrompt()), longer.substr(0, 250));
    EXPECT_EQ(std::u16string(cmdwin.GetTypedText()), u"");
    cmdwin.SetTypedText(longer.c_str());
    EXPECT_EQ(std::u16string(cmdwin.GetTypedText()).size(), 250u);

    // The frame's paint draws the line into the prompt window.
    cmdwin.SetPrompt(nullptr);
    os::DcRecording recording;
    // Set after the prompt change and before the pump, so the DC that the paint creates gets the
    // recorder. It is taken away again at once because the recording is a local object.
    os::SetRecorderForNewDcs(&recording);
    os::headless::PumpMessages();
    os::SetRecorderForNewDcs(nullptr);
    bool drawn = false;
    // Other windows may draw text during the same pump, so one call must match both the text and
    // the prompt window's handle.
    for (const os::DcCall* c : recording.Of(os::DcOp::DrawText)) drawn |= c->text == u"Command: " && c->hwnd == cmdwin.m_hLine;
    EXPECT_TRUE(drawn);
}

TEST_F(CmdwinTest, TheHistoryBoxTakesTheWholeHistory) {
    cmdwin.SetHistory(u"Command: LINE\r\nFirst point:");
    char16_t text[64] = {};
    os::GetWindowText(cmdwin.m_hHistory, text, 64);
    EXPECT_EQ(std::u16string(text), u"Command: LINE\r\nFirst point:");
    // The mask drops whatever widening to LONG_PTR put above the 32 style bits.
    EXPECT_EQ(os::GetWindowLongPtr(cmdwin.m_hHistory, os::GWL_STYLE) & 0xFFFFFFFF, os::LONG_PTR(DrCmdwin::kHistoryStyle));
}

TEST_F(CmdwinTest, SizesOfZeroAndMovesWhileHiddenChangeNothing) {
    os::Rect line;
    os::GetWindowRect(cmdwin.m_hLine, &line);
    // WM_SIZE carries the width in the low word and the height in the high word, so these two
    // messages have a zero width and then a zero height. Neither may move the line or change its
    // width.
    os::SendMessage(cmdwin.m_hFrame, os::WM_SIZE, 0, os::MAKELPARAM(0, 50));
    os::SendMessage(cmdwin.m_hFrame, os::WM_SIZE, 0, os::MAKELPARAM(300, 0));
    os::Rect after;
    os::GetWindowRect(cmdwin.m_hLine, &after);
    EXPECT_EQ(after.left, line.left);
    EXPECT_EQ(after.top, line.top);
    EXPECT_EQ(after.Width(), line.Width());

    cmdwin.Move(20, 200, 400, 90);
    const os::Rect moved = FrameRect();
    EXPECT_EQ(moved.left, 20);
    EXPECT_EQ(moved.top, 200);
    EXPECT_EQ(moved.Width(), 400);
    cmdwin.Show(false);
    EXPECT_FALSE(os::IsWindowVisible(cmdwin.m_hFrame));
    // A move while hidden is dropped, not postponed: after Show(true) the frame is back at 20, 200
    // with width 400, not at 0, 0 with width 100. A prompt set while hidden is kept.
    cmdwin.Move(0, 0, 100, 30);
    cmdwin.SetPrompt(u"Pick:");  // stored while hidden
    cmdwin.Show(true);
    EXPECT_TRUE(os::IsWindowVisible(cmdwin.m_hFrame));
    const os::Rect back = FrameRect();
    EXPECT_EQ(back.left, 20);
    EXPECT_EQ(back.top, 200);
    EXPECT_EQ(back.Width(), 400);
    EXPECT_EQ(cmdwin.GetLineText(), u"Pick: ");
}
