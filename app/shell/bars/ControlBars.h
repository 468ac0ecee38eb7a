// The main window's two passive strips: the top bar (class "CTopCtrl")
// right of the toolbar and the bottom bar (class "BotCtrl") right of the
// status bar. Each draws a background with one outline and shows the
// tooltip "TT_SB_COORDS" while the mouse rests over its left part; neither
// sends anything to its owner.
#pragma once

#include "core/types.h"
#include "ui/controls.h"

// What tells the two classes apart.
struct ControlBarStyle {
    const char16_t* className;
    os::COLORREF lineColour;
    bool frame;               // a rectangle (bottom bar) or one line at the top (top bar)
    int coordsRight;          // the tooltip region is 3 < x < coordsRight
    int bandTop, bandBottom;  // client y band of the tooltip region, inclusive
};

class ControlBar {
public:
    static constexpr int kTooltipCapacity = 256;

    explicit ControlBar(const ControlBarStyle& style);
    ControlBar(const ControlBar&) = delete;
    ControlBar& operator=(const ControlBar&) = delete;

    // Creates the bar's window and its tooltip once; later calls return the
    // window there is. Null when the window cannot be made.
    os::HWND Create(os::HINSTANCE instance, os::HWND parent);
    os::HWND Window() const { return window_; }
    os::HWND TooltipWindow() const { return tooltip_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

protected:
    // Moves the window, records the size and gives the tooltip tool the
    // client rectangle; nothing while there is no window.
    void Place(int x, int y, int width, int height);

private:
    static os::LRESULT Proc(os::HWND hwnd, os::UINT msg, os::WPARAM wParam, os::LPARAM lParam);
    os::LRESULT Handle(os::HWND hwnd, os::UINT msg, os::WPARAM wParam, os::LPARAM lParam);
    void Paint(os::HWND hwnd);
    void TrackMouse(int x, int y);

    const ControlBarStyle& style_;
    os::HINSTANCE instance_ = nullptr;
    os::HWND parent_ = nullptr;
    os::HWND window_ = nullptr;
    int width_ = 100, height_ = 100;
    os::COLORREF background_;
    os::HWND tooltip_ = nullptr;
    os::TOOLINFO toolInfo_;
    char16_t tooltipText_[kTooltipCapacity] = {};  // what the tooltip shows now
};

// The bottom bar: at (x, y), 27 high, right of the status bar.
class BotCtrl : public ControlBar {
public:
    BotCtrl();
    void Move(int x, int y, int width);
};

// The top bar: at (x, 0).
class CTopCtrl : public ControlBar {
public:
    CTopCtrl();
    void Move(int x, int width, int height);
};

os::HWND CreateBottomBar(BotCtrl& bar, os::HINSTANCE instance, os::HWND parent);
os::HWND CreateTopBar(CTopCtrl& bar, os::HINSTANCE instance, os::HWND parent);
