// DrWindowNavigation: the window's side of the navigator (the overview
// window of the whole drawing) and the magnifier (a box in the bottom-right
// corner of the drawing area showing the cursor's surroundings enlarged),
// with the events that tell the host about them. One belongs to each window
// (DrWindow::Navigation()) and owns the navigator and the magnifier's state.
#pragma once

#include <cstdint>

#include "core/types.h"

class DrNavigator;
class DrWindow;

// The magnifier of a CAD window: shown, zoom step (0-5), options (1: the
// centre marker), its sides in pixels, and its picture (made at its first
// paint, freed when its sides change). A value held by the window's
// navigation part (DrWindow::Magnifier()).
struct DrWindowMagnifier {
    bool shown = false;
    int32_t mode = 2;
    int32_t options = 1;
    int32_t width = 200;
    int32_t height = 200;
    os::HBITMAP bitmap = nullptr;
};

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
    const DrWindowMagnifier& Magnifier() const { return m_magnifier; }

    // The navigator while it is open (an object of its own), else null.
    DrNavigator* Navigator() const { return m_navigator; }
    // The navigator's window was destroyed: it is no longer open.
    void ForgetNavigator() { m_navigator = nullptr; }
    // Frees the navigator and the magnifier's picture with the CAD window.
    void Destroy();

private:
    DrWindow& m_w;
    DrNavigator* m_navigator = nullptr;
    DrWindowMagnifier m_magnifier;
    // Tests set the magnifier directly (view/tests/WindowTestAccess.h).
    friend struct DrWindowTestAccess;
};
