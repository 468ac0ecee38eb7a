// DrWindowNavigation: the window's side of the navigator (the overview
// window of the whole drawing) and the magnifier (a box in the bottom-right
// corner of the drawing area showing the cursor's surroundings enlarged),
// with the events that tell the host about them. One belongs to each window
// (DrWindow::Navigation()).
#pragma once

#include "core/types.h"

class DrWindow;

class DrWindowNavigation {
public:
    explicit DrWindowNavigation(DrWindow& window) : m_w(window) {}
    DrWindowNavigation(const DrWindowNavigation&) = delete;
    DrWindowNavigation& operator=(const DrWindowNavigation&) = delete;

    // Window property 331: makes or closes the navigator, then notifies.
    void ShowNavigator(bool on);
    void NotifyNavigator();
    // Sides of 50-500 pixels and zoom steps 0-5 are taken, others kept.
    void SetMagnifier(bool on, int width, int height, int zoomIndex, int options);
    void NotifyMagnifier();
    void PaintMagnifier(os::HDC dc);

private:
    DrWindow& m_w;
};
