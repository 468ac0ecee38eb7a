// The design information window: no controls, the caption and, below it, the
// picture the shell hands over each time its tab is chosen. The window owns
// one picture at a time.
#pragma once

#include <functional>

#include "charts/ChartCurveSet.h"
#include "core/types.h"
#include "tools/ToolWindow.h"
#include "tools/ToolWndFrame.h"

inline constexpr int kDesInfoToolIndex = 12;

class CDesInfoWndAF : public ToolWindowOf<CDesInfoWndAF> {
public:
    CDesInfoWndAF() = default;
    ~CDesInfoWndAF() { Destroy(); }
    CDesInfoWndAF(const CDesInfoWndAF&) = delete;
    CDesInfoWndAF& operator=(const CDesInfoWndAF&) = delete;

    // The tools pane's interface.
    Callback& Reporter() override { return toolCallback; }

    os::HWND Create(os::HINSTANCE instance, os::HWND parent, int top, int width, int height);
    void SetTitle();
    void Resize(int top, int width, int height) { ResizeToolWindow(frame, top, width, height); }
    // Takes the bitmap, releases the one it replaces; draws its top-left
    // width x height (400 x 280 unless given).
    void SetPicture(os::HBITMAP bitmap, int width = kDefaultPictureWidth, int height = kDefaultPictureHeight);
    // That part of the picture at (20, 32) of the paint buffer, shrunk with
    // its shape kept where the window is too small for it.
    void DrawPicture();
    static constexpr int kDefaultPictureWidth = 400, kDefaultPictureHeight = 280;
    // Releases the picture and the callback.
    void Destroy();

    os::LRESULT WndProc(os::UINT msg, os::WPARAM wParam, os::LPARAM lParam);
    static os::LRESULT StaticWndProc(os::HWND hwnd, os::UINT msg, os::WPARAM wParam, os::LPARAM lParam);

    // The picture shown, null before the first.
    os::HBITMAP Picture() const { return picture; }
    void SetCurveStorage(CurveData* curves) { curveStorage = curves; }

private:
    os::HBITMAP picture = nullptr;
    int pictureWidth = 400;
    int pictureHeight = 280;
    CurveData* curveStorage = nullptr;  // wired like the chart tools'; not used here
    std::function<int(int tool, int kind)> toolCallback;
};
