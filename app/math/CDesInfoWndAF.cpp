// The design information window: its one owned picture and its paint.
#include "math/CDesInfoWndAF.h"

#include "core/os.h"
#include "gdi/gdi.h"
#include "graphics/window/BitmapUtilities.h"

os::HWND CDesInfoWndAF::Create(os::HINSTANCE instance, os::HWND parent, int top, int width, int height) {
    if (CreateToolWindow(frame, instance, u"DesInfoWndAF", &StaticWndProc, parent, 0, top, width, height, this))
        os::ShowWindow(frame.window, os::SW_SHOW);
    return frame.window;
}

void CDesInfoWndAF::SetTitle() { SetToolTitle(frame, u"DESIGN INFORMATIO"); }

void CDesInfoWndAF::SetPicture(os::HBITMAP bitmap) {
    if (picture && picture != bitmap) os::DeleteObject(picture);
    picture = bitmap;
    pictureWidth = 400;
    pictureHeight = 280;
}

void CDesInfoWndAF::DrawPicture() {
    if (picture && frame.paintDC) StretchDrawBitmap(frame.paintDC, picture, 1.0, 20, 32, pictureWidth, pictureHeight);
}

void CDesInfoWndAF::Destroy() {
    if (os::IsWindow(frame.window)) os::SetWindowLongPtr(frame.window, os::GWLP_USERDATA, 0);
    if (picture) os::DeleteObject(picture);
    picture = nullptr;
    toolCallback = nullptr;
}

os::LRESULT CDesInfoWndAF::WndProc(os::UINT msg, os::WPARAM wParam, os::LPARAM lParam) {
    if (msg == os::WM_PAINT) return AnswerToolPaint(frame, [this](os::HDC) { DrawPicture(); });
    return os::DefWindowProc(frame.window, msg, wParam, lParam);
}

os::LRESULT CDesInfoWndAF::StaticWndProc(os::HWND hwnd, os::UINT msg, os::WPARAM wParam, os::LPARAM lParam) {
    return ToolStaticWndProc<CDesInfoWndAF>(hwnd, msg, wParam, lParam);
}
