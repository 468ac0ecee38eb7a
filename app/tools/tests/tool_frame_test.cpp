// The shared tool-window frame: title, creation, resizing, the caption band
// and the buffered paint (recorded and in pixels), and the folder of a path.

#include <gtest/gtest.h>

#include <string>

#include "core/headless.h"
#include "core/os.h"
#include "gdi/dc.h"
#include "gdi/gdi.h"
#include "gdi/recorder.h"
#include "tools/FileFolder.h"
#include "tools/ToolWndFrame.h"

namespace tools_test {
namespace {

// The smallest tool: the frame first, a paint that draws one square of its own.
struct SampleTool {
    ToolWndFrame frame;
    int messages = 0;
    int erases = 0;

    os::LRESULT WndProc(os::UINT msg, os::WPARAM wp, os::LPARAM lp) {
        ++messages;
        erases += msg == os::WM_ERASEBKGND;
        if (msg == os::WM_PAINT) {
            os::PAINTSTRUCT ps;
            os::HDC dc = os::BeginPaint(frame.window, &ps);
            PaintToolWindow(frame, dc, [this](os::HDC memory) {
                EXPECT_EQ(frame.paintDC, memory);
                const os::Rect square{10, 40, 20, 50};
                os::HBRUSH red = os::CreateSolidBrush(os::RGB(255, 0, 0));
                memory->FillRect(&square, red);
                os::DeleteObject(red);
            });
            os::EndPaint(frame.window, &ps);
            return 0;
        }
        return os::DefWindowProc(frame.window, msg, wp, lp);
    }
};

class ToolFrame : public ::testing::Test {
protected:
    void SetUp() override {
        os::WNDCLASS host;
        host.lpfnWndProc = &os::DefWindowProc;
        host.lpszClassName = u"ToolHost";
        os::RegisterClass(&host);
        parent =
            os::CreateWindowEx(0, u"ToolHost", u"", os::WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(parent);
    }
    bool Create(SampleTool& tool, int width = 200, int height = 100) {
        return CreateToolWindow(tool.frame, nullptr, u"SampleToolWnd", &ToolStaticWndProc<SampleTool>, parent, 0, 23,
                                width, height, &tool);
    }

    os::headless::Session session;
    os::HWND parent = nullptr;
};

TEST_F(ToolFrame, StartsEmptyWithTheToolColoursAndCaptionHeight) {
    const ToolWndFrame frame;
    EXPECT_EQ(frame.window, nullptr);
    EXPECT_EQ(frame.backgroundColour, os::RGB(237, 236, 234));
    EXPECT_EQ(frame.borderColour, 0x8515C7u);
    EXPECT_EQ(frame.captionHeight, 24);
    EXPECT_EQ(frame.title[0], 0);
}

TEST_F(ToolFrame, CreatesOnceRegistersTheClassAndForwardsToTheTool) {
    SampleTool tool;
    ASSERT_TRUE(Create(tool));
    EXPECT_TRUE(os::IsWindow(tool.frame.window));
    EXPECT_EQ(tool.frame.width, 200);
    EXPECT_EQ(tool.frame.height, 100);
    EXPECT_EQ(os::GetWindowLongPtr(tool.frame.window, os::GWLP_USERDATA), reinterpret_cast<os::LONG_PTR>(&tool));
    EXPECT_EQ(os::GetParent(tool.frame.window), parent);
    EXPECT_EQ(static_cast<os::DWORD>(os::GetWindowLongPtr(tool.frame.window, os::GWL_STYLE)) &
                  (os::WS_CHILD | os::WS_VISIBLE | os::WS_BORDER),
              os::WS_CHILD | os::WS_VISIBLE | os::WS_BORDER);
    EXPECT_TRUE(os::GetWindowLongPtr(tool.frame.window, os::GWL_EXSTYLE) & os::WS_EX_CLIENTEDGE);
    os::WNDCLASSEX wc;
    ASSERT_TRUE(os::GetClassInfoEx(nullptr, u"SampleToolWnd", &wc));
    EXPECT_EQ(wc.hbrBackground, nullptr);
    EXPECT_EQ(wc.hCursor, os::LoadCursor(nullptr, os::IDC_ARROW));
    EXPECT_EQ(tool.messages, 0) << "messages during creation go to the default procedure";

    os::SendMessage(tool.frame.window, os::WM_USER, 0, 0);
    EXPECT_EQ(tool.messages, 1);
    const os::HWND first = tool.frame.window;
    EXPECT_FALSE(Create(tool, 50, 50)) << "an existing window is kept";
    EXPECT_EQ(tool.frame.window, first);
    EXPECT_EQ(tool.frame.width, 200);

    SampleTool second;
    ASSERT_TRUE(Create(second)) << "the class is registered once and reused";

    EXPECT_TRUE(ResizeToolWindow(tool.frame, 30, 250, 120));
    os::Rect r;
    os::GetWindowRect(tool.frame.window, &r);
    EXPECT_EQ(tool.frame.width, 250);
    EXPECT_EQ(tool.frame.height, 120);
    EXPECT_EQ(r.Width(), 250);
}

TEST_F(ToolFrame, FailedCreationLeavesNoWindowAndResizeDoesNothing) {
    SampleTool tool;
    tool.frame.width = 5;
    EXPECT_FALSE(CreateToolWindow(tool.frame, nullptr, u"SampleToolWnd", &ToolStaticWndProc<SampleTool>,
                                  reinterpret_cast<os::HWND>(0x7777), 0, 0, 10, 10, &tool));
    EXPECT_EQ(tool.frame.window, nullptr);
    EXPECT_EQ(tool.frame.width, 0);
    EXPECT_FALSE(ResizeToolWindow(tool.frame, 0, 100, 100));
    EXPECT_EQ(tool.frame.width, 0);
    os::ValidateRect(parent, nullptr);
    SetToolTitle(tool.frame, u"STILL SET");
    EXPECT_EQ(std::u16string(tool.frame.title), u"STILL SET");
    os::Rect update;
    EXPECT_FALSE(os::GetUpdateRect(parent, &update, false)) << "no other window is invalidated";
}

TEST_F(ToolFrame, TitleIsCutAt511CharactersAndRepaintsWithoutErasing) {
    SampleTool tool;
    ASSERT_TRUE(Create(tool));
    os::ValidateRect(tool.frame.window, nullptr);
    const std::u16string longText(600, u'A');
    SetToolTitle(tool.frame, longText.c_str());
    EXPECT_EQ(std::u16string(tool.frame.title), longText.substr(0, 511));
    os::Rect update;
    EXPECT_TRUE(os::GetUpdateRect(tool.frame.window, &update, false));
    os::UpdateWindow(tool.frame.window);
    EXPECT_EQ(tool.erases, 0);
    SetToolTitle(tool.frame, nullptr);
    EXPECT_EQ(tool.frame.title[0], 0);
}

TEST_F(ToolFrame, PaintFillsTheBufferDrawsTheCaptionThenTheToolAndCopiesOnce) {
    SampleTool tool;
    ASSERT_TRUE(Create(tool, 300, 120));
    SetToolTitle(tool.frame, u"CONVERT UNIT");
    os::DcRecording rec;
    os::SetRecorderForNewDcs(&rec);
    os::UpdateWindow(tool.frame.window);
    os::SetRecorderForNewDcs(nullptr);

    std::vector<os::DcOp> ops;
    for (const os::DcCall& c : rec.calls) ops.push_back(c.op);
    EXPECT_EQ(ops, (std::vector<os::DcOp>{os::DcOp::PatBlt, os::DcOp::DrawFrameControl, os::DcOp::DrawText,
                                          os::DcOp::FillRect, os::DcOp::BitBlt}));
    ASSERT_EQ(rec.calls.size(), 5u);
    const os::DcCall& fill = rec.calls[0];
    EXPECT_EQ(fill.rect, (os::Rect{0, 0, 300, 120}));
    EXPECT_EQ(fill.flags, os::PATCOPY);
    EXPECT_EQ(fill.brush.lbColor, os::RGB(237, 236, 234));
    os::Rect client;
    os::GetClientRect(tool.frame.window, &client);
    const os::Rect band{0, 0, client.right, 24};
    EXPECT_EQ(rec.calls[1].rect, band);
    EXPECT_EQ(rec.calls[1].counts, std::vector<int>{static_cast<int>(os::DFC_BUTTON)});
    EXPECT_EQ(rec.calls[1].flags, os::DFCS_BUTTONPUSH);
    const os::DcCall& text = rec.calls[2];
    EXPECT_EQ(text.text, u"CONVERT UNIT");
    EXPECT_EQ(text.rect, band);
    EXPECT_EQ(text.flags, os::DT_SINGLELINE | os::DT_VCENTER | os::DT_CENTER);
    EXPECT_EQ(text.textColor, os::RGB(0, 0, 205));
    EXPECT_EQ(text.bkMode, os::TRANSPARENT);
    EXPECT_EQ(std::u16string(text.font.lfFaceName), u"Arial");
    EXPECT_EQ(text.font.lfHeight, 16);
    EXPECT_EQ(text.font.lfWeight, 1);
    EXPECT_EQ(text.font.lfOutPrecision, os::OUT_OUTLINE_PRECIS);
    EXPECT_EQ(text.font.lfQuality, os::ANTIALIASED_QUALITY);
    EXPECT_EQ(text.font.lfPitchAndFamily, os::VARIABLE_PITCH);
    EXPECT_EQ(rec.calls[0].dc, rec.calls[3].dc) << "the tool draws on the buffer";
    const os::DcCall& copy = rec.calls[4];
    EXPECT_NE(copy.dc, rec.calls[0].dc);
    EXPECT_EQ(copy.hwnd, tool.frame.window);
    EXPECT_EQ(copy.rect, (os::Rect{0, 0, 300, 120}));
    EXPECT_EQ(copy.flags, os::SRCCOPY);
    EXPECT_EQ(tool.frame.paintDC, nullptr);

    os::HDC window = os::GetDC(tool.frame.window);
    EXPECT_EQ(window->GetPixel(client.right / 2, 60), os::RGB(237, 236, 234)) << "background";
    EXPECT_EQ(window->GetPixel(15, 45), os::RGB(255, 0, 0)) << "the tool's own drawing";
    EXPECT_EQ(window->GetPixel(5, 5), os::GetSysColor(os::COLOR_BTNFACE)) << "caption face";
    int titleInk = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < client.right; ++x) titleInk += window->GetPixel(x, y) == os::RGB(0, 0, 205);
    EXPECT_GT(titleInk, 20) << "the title in blue";
    os::ReleaseDC(tool.frame.window, window);
}

TEST(FileFolder, KeepsThePathUpToItsLastSeparator) {
    const std::pair<std::u16string, std::u16string> cases[] = {{u"C:\\Data\\plan.png", u"C:\\Data\\"},
                                                               {u"C:/a/b.txt", u"C:/a/"},
                                                               {u"C:\\a/b\\c", u"C:\\a/b\\"},
                                                               {u"plan.png", u""},
                                                               {u"\\x", u""},
                                                               {u"", u""},
                                                               {u"/", u""},
                                                               {u"ab/", u"ab/"}};
    for (const auto& [path, folder] : cases) EXPECT_EQ(std::u16string(GetFileFolder(path.c_str())), folder) << "path";
    EXPECT_EQ(std::u16string(GetFileFolder(nullptr)), u"");
    const std::u16string deep = u"/home/" + std::u16string(400, u'd') + u"/drawing.png";
    EXPECT_EQ(std::u16string(GetFileFolder(deep.c_str())), deep.substr(0, deep.size() - 11)) << "longer than 255";
}

}  // namespace
}  // namespace tools_test
