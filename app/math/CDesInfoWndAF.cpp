// The design information window: its one owned picture and its paint.
#include "math/CDesInfoWndAF.h"

#include <algorithm>

#include "core/os.h"
#include "gdi/gdi.h"
#include "graphics/window/BitmapUtilities.h"

namespace {

constexpr int kPictureLeft = 20, kPictureTop = 32;

}  // namespace

os::HWND CDesInfoWndAF::Create(os::HINSTANCE instance, os::HWND parent, int top, int width, int height) {
    if (CreateToolWindow(frame, instance, u"DesInfoWndAF", &StaticWndProc, parent, 0, top, width, height, this))
        os::ShowWindow(frame.window, os::SW_SHOW);
    return frame.window;
}

void CDesInfoWndAF::SetTitle() { SetToolTitle(frame, u"DESIGN INFORMATIO"); }

void CDesInfoWndAF::SetPicture(os::HBITMAP bitmap, int width, int height) {
    if (picture && picture != bitmap) os::DeleteObject(picture);
    picture = bitmap;
    pictureWidth = std::max(width, 1);
    pictureHeight = std::max(height, 1);
}

// At its own size where it fits below the caption, else shrunk (keeping its
// shape) until it does, so that no part of the banner is cut off.
void CDesInfoWndAF::DrawPicture() {
    if (!picture || !frame.paintDC) return;
    const double shrink = std::max({1.0, double(pictureHeight) / std::max(1, frame.height - kPictureTop - 4),
                                    double(pictureWidth) / std::max(1, frame.width - kPictureLeft - 4)});
    StretchDrawBitmap(frame.paintDC, picture, shrink, kPictureLeft, kPictureTop, pictureWidth, pictureHeight);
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
