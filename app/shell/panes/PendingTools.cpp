// The stand-in tool windows.

#include "panes/PendingTools.h"

#include "core/os.h"
#include "gdi/dc.h"
#include "gdi/gdi.h"

namespace {

// The chart selection each tool's recompute reports.
int ChartSelectionOf(int tool) {
    switch (tool) {
    case 4: return 11;
    case 5: return 31;
    case 6: return 51;
    case 10:
    case 11: return 11;
    default: return 0;
    }
}

}  // namespace

CPendingToolWndAF::CPendingToolWndAF(int toolIndex, const char16_t* name) : tool(toolIndex), className(name) {}

CPendingToolWndAF::~CPendingToolWndAF() {
    if (os::IsWindow(frame.window)) os::SetWindowLongPtr(frame.window, os::GWLP_USERDATA, 0);
}

os::HWND CPendingToolWndAF::Create(os::HINSTANCE instance, os::HWND parent, int y, int width, int height) {
    if (CreateToolWindow(frame, instance, className, &StaticWndProc, parent, 0, y, width, height, this))
        os::ShowWindow(frame.window, os::SW_SHOW);
    return frame.window;
}

void CPendingToolWndAF::Resize(int y, int width, int height) { ResizeToolWindow(frame, y, width, height); }

void CPendingToolWndAF::Update(int) {
    if (selectionCallback) selectionCallback(tool, ChartSelectionOf(tool));
}

os::LRESULT CPendingToolWndAF::WndProc(os::UINT msg, os::WPARAM wParam, os::LPARAM lParam) {
    if (msg == os::WM_PAINT) {
        os::PAINTSTRUCT ps;
        os::HDC dc = os::BeginPaint(frame.window, &ps);
        PaintToolWindow(frame, dc, [this](os::HDC memory) { PaintContent(memory); });
        os::EndPaint(frame.window, &ps);
        return 0;
    }
    return os::DefWindowProc(frame.window, msg, wParam, lParam);
}

os::LRESULT CPendingToolWndAF::StaticWndProc(os::HWND hwnd, os::UINT msg, os::WPARAM wParam, os::LPARAM lParam) {
    return ToolStaticWndProc<CPendingToolWndAF>(hwnd, msg, wParam, lParam);
}

CPendingDesInfoWndAF::CPendingDesInfoWndAF() : CPendingToolWndAF(12, u"DesInfoWndAF") {}

CPendingDesInfoWndAF::~CPendingDesInfoWndAF() {
    if (picture) os::DeleteObject(picture);
}

void CPendingDesInfoWndAF::SetPicture(os::HBITMAP bitmap, int width, int height) {
    if (picture && picture != bitmap) os::DeleteObject(picture);
    picture = bitmap;
    pictureWidth = width;
    pictureHeight = height;
    if (frame.window) os::InvalidateRect(frame.window, nullptr, false);
}

void CPendingDesInfoWndAF::PaintContent(os::HDC dc) {
    if (!picture) return;
    os::HDC source = os::CreateCompatibleDC(dc);
    os::HBITMAP old = source->SelectObject(picture);
    dc->BitBlt(0, frame.captionHeight, pictureWidth, pictureHeight, source, 0, 0, os::SRCCOPY);
    source->SelectObject(old);
    os::DeleteDC(source);
}
