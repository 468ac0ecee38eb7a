// DrWindowRulers: the rulers of a CAD window made with them, above and left
// of the drawing area, their ticks and labels at the view's scale, and the
// corner box that shows the engine's version. One belongs to each window
// (DrWindow::Rulers()); the frames they sit in are the window's.
#pragma once

#include "core/types.h"

class DrWindow;

class DrWindowRulers {
public:
    explicit DrWindowRulers(DrWindow& window) : m_w(window) {}
    DrWindowRulers(const DrWindowRulers&) = delete;
    DrWindowRulers& operator=(const DrWindowRulers&) = delete;

    // Window property 320: lays the window out again and raises event 133.
    void ShowRulers(bool on);
    void InvalidateRulers();
    void PaintTopRuler(os::HDC dc);
    void PaintLeftRuler(os::HDC dc);
    // The left frame's corner box was clicked.
    void OnRulerCorner();
    void ShowVersionInfo();

private:
    DrWindow& m_w;
};
