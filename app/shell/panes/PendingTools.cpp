// The stand-in tool windows.

#include "panes/PendingTools.h"

#include "core/os.h"
#include "gdi/gdi.h"

// Runs a plain tool window whose messages reach the object through StaticWndProc. Create builds
// the window with this object as its parameter, and WndProc then paints it from the same frame
// that Resize changes. Update computes nothing and only reports.
CPendingToolWndAF::CPendingToolWndAF(int toolIndex, const char16_t* name) : tool(toolIndex), className(name) {}

CPendingToolWndAF::~CPendingToolWndAF() {
    // The window may outlive this object, so its user data is cleared to leave no stale pointer
    // there.
    if (os::IsWindow(frame.window)) os::SetWindowLongPtr(frame.window, os::GWLP_USERDATA, 0);
}

os::HWND CPendingToolWndAF::Create(os::HINSTANCE instance, os::HWND parent, int y, int width, int height) {
    if (CreateToolWindow(frame, instance, className, &StaticWndProc, parent, 0, y, width, height, this))
        os::ShowWindow(frame.window, os::SW_SHOW);
    return frame.window;
}

void CPendingToolWndAF::Resize(int y, int width, int height) { ResizeToolWindow(frame, y, width, height); }

void CPendingToolWndAF::Update(int) {
    // The argument is ignored: tool 7 reports (7, 0) whatever tab id comes in. Calling an empty
    // std::function would throw, hence the test.
    if (selectionCallback) selectionCallback(tool, 0);
}

os::LRESULT CPendingToolWndAF::WndProc(os::UINT msg, os::WPARAM wParam, os::LPARAM lParam) {
    if (msg == os::WM_PAINT) {
        os::PAINTSTRUCT ps;
        os::HDC dc = os::BeginPaint(frame.window, &ps);
        PaintToolWindow(frame, dc);
        os::EndPaint(frame.window, &ps);
        return 0;
    }
    return os::DefWindowProc(frame.window, msg, wParam, lParam);
}

os::LRESULT CPendingToolWndAF::StaticWndProc(os::HWND hwnd, os::UINT msg, os::WPARAM wParam, os::LPARAM lParam) {
    return ToolStaticWndProc<CPendingToolWndAF>(hwnd, msg, wParam, lParam);
}
